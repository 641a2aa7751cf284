// The page: reads the place, date and zone from the form and the URL, computes with the library
// (window.tsukihi, the C library as WebAssembly) and shows the day, its month and its year.
(function () {
  'use strict';

  const T = globalThis.tsukihi;
  const PLACES = globalThis.TSUKIHI_PLACES;
  const JST = 'JST'; // UTC+9 all year, the almanac's own clock (Asia/Tokyo kept summer time 1948-51)

  const TEXT = {
    ja: {
      skip: '計算結果へ移動', subtitle: '日と月の暦', place: '場所', placePick: '地点（都道府県庁所在地など）',
      latitude: '緯度（北緯が正）', longitude: '経度（東経が正）', height: '標高（m）',
      coordHelp: '度の10進数（WGS 84）。入力すると地点は「緯度・経度で指定」になります。',
      applyCoords: 'この座標で計算', useLocation: '現在地を使う', dateAndZone: '日付と時間帯', date: '日付',
      prevDay: '前日', today: '今日', nextDay: '翌日', zone: '時間帯', eventsCaption: '日と月の出入り',
      event: '現象', time: '時刻', angle: '方位・高度', monthHelp: '日付を選ぶとその日を表示します。',
      legendDay: '昼', legendTwilight: '薄明', legendNight: '夜', legendFull: '満月',
      about: '計算はすべてこのブラウザの中で、tsukihi ライブラリ（C++ を WebAssembly にしたもの）が行います。時刻は分に丸めています。',
      customPlace: '緯度・経度で指定', capitals: '都道府県庁所在地', otherCities: 'その他の都市',
      jstZone: '日本標準時（JST, UTC+9）', otherZones: 'その他の時間帯（IANA）',
      weekdays: ['日', '月', '火', '水', '木', '金', '土'],
      events: {
        morningTwilight: '薄明開始', sunrise: '日の出', sunTransit: '日の南中', sunset: '日の入り',
        eveningTwilight: '薄明終了', moonrise: '月の出', moonTransit: '月の南中', moonset: '月の入り',
      },
      none: 'この日はなし',
      above: { sun: '終日沈まない（白夜）', twilight: '夜通し薄明', moon: '終日地平線の上' },
      below: { sun: '終日昇らない（極夜）', twilight: '終日暗い（薄明にならない）', moon: '終日地平線の下' },
      shortAbove: '終日上', shortBelow: '終日下',
      altitude: '高度', azimuth: '方位',
      compass: ['北', '北北東', '北東', '東北東', '東', '東南東', '南東', '南南東', '南', '南南西', '南西', '西南西', '西', '西北西', '北西', '北北西'],
      moonAge: '正午月齢', illuminated: '輝面比（正午）', phase: '月相', term: '二十四節気・雑節', nothing: 'なし',
      lunisolar: '旧暦', rokuyo: '六曜', kanshi: '干支', holiday: '祝日', seasonal: '雑節',
      lunisolarText: (l) => `${l.leap ? '閏' : ''}${l.month}月${l.day}日`,
      kanshiText: (day, year) => `${day.name}（日）・${year.name}（年）`,
      name: (n) => n.name,
      dayHeading: (d, w) => `${d.year}年${d.month}月${d.day}日（${w}）`,
      monthHeading: (y, m, place) => `${y}年${m}月　${place}`,
      yearHeading: (y, place) => `${y}年の昼と夜　${place}`,
      zoneText: (name, offset) => (name === JST ? 'JST（UTC+9）' : `${name}（${offsetText(offset)}）`),
      heightText: (h) => `標高 ${h} m`,
      yearTime: (ms) => `1年分（365日余り）の計算 ${ms.toFixed(0)} ms`,
      monthColumns: ['日付', '曜', '薄明', '日の出', '方位', '南中', '高度', '日の入', '方位', '薄明', '月の出', '方位', '月南中', '高度', '月の入', '方位', '月齢', '旧暦', '六曜', '節気・月相・祝日・雑節'],
      chartTitle: (y, place) => `${y}年 ${place} の日の出・日の入り・薄明`,
      chartDesc: '横軸は日付、縦軸は時刻。黄色が昼、青が薄明、紺が夜。丸は満月の日。',
      geoAsking: '位置情報を取得しています…', geoDone: '現在地を使っています。', geoFailed: '位置情報を取得できませんでした: ',
      geoUnavailable: 'このブラウザでは位置情報を使えません。',
      badNumber: (what) => `${what}が数ではありません。`, unknownPlace: (n) => `「${n}」という地点はありません。東京を表示します。`,
      unknownZone: (n) => `「${n}」という時間帯はありません。日本標準時で表示します。`,
      errors: {
        3: '数でない値があります。', 4: '緯度は -90 から 90 の間です。', 5: '経度は -180 から 180 の間です。',
        6: '標高は -500 から 10000 m の間です。', 7: '時差（UTC からのずれ）は -14 から +14 時間の間です。',
        8: 'その日付はありません。', 9: '1901年から2099年の日付を選んでください。',
      },
      version: (v) => `tsukihi ${v}`,
    },
    en: {
      skip: 'Skip to the results', subtitle: 'almanac of the Sun and the Moon', place: 'Place',
      placePick: 'Place (prefectural capitals and other cities)', latitude: 'Latitude (north positive)',
      longitude: 'Longitude (east positive)', height: 'Height (m)',
      coordHelp: 'Decimal degrees (WGS 84). Typing coordinates switches the place to "by latitude and longitude".',
      applyCoords: 'Use these coordinates', useLocation: 'Use my location', dateAndZone: 'Date and time zone',
      date: 'Date', prevDay: 'Previous day', today: 'Today', nextDay: 'Next day', zone: 'Time zone',
      eventsCaption: 'Rising and setting of the Sun and the Moon', event: 'Event', time: 'Time', angle: 'Direction / altitude',
      monthHelp: 'Choose a date to show that day.', legendDay: 'Day', legendTwilight: 'Twilight', legendNight: 'Night',
      legendFull: 'Full moon',
      about: 'Everything is computed in this browser by the tsukihi library (C++ compiled to WebAssembly). Times are rounded to the minute.',
      customPlace: 'By latitude and longitude', capitals: 'Prefectural capitals', otherCities: 'Other cities',
      jstZone: 'Japan Standard Time (JST, UTC+9)', otherZones: 'Other time zones (IANA)',
      weekdays: ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'],
      events: {
        morningTwilight: 'Morning twilight', sunrise: 'Sunrise', sunTransit: 'Sun transit', sunset: 'Sunset',
        eveningTwilight: 'Evening twilight', moonrise: 'Moonrise', moonTransit: 'Moon transit', moonset: 'Moonset',
      },
      none: 'not on this date',
      above: { sun: 'midnight sun (does not set)', twilight: 'twilight all night', moon: 'up all day' },
      below: { sun: 'polar night (does not rise)', twilight: 'dark all day (no twilight)', moon: 'down all day' },
      shortAbove: 'up', shortBelow: 'down',
      altitude: 'altitude', azimuth: 'azimuth',
      compass: ['N', 'NNE', 'NE', 'ENE', 'E', 'ESE', 'SE', 'SSE', 'S', 'SSW', 'SW', 'WSW', 'W', 'WNW', 'NW', 'NNW'],
      moonAge: "Moon's age at noon", illuminated: 'Illuminated (noon)', phase: 'Phase', term: 'Solar term / seasonal day',
      nothing: 'none',
      lunisolar: 'Lunisolar date (旧暦)', rokuyo: 'Rokuyo (六曜)', kanshi: 'Sexagenary day, year (干支)',
      holiday: 'National holiday', seasonal: 'Seasonal days (雑節)',
      lunisolarText: (l) => `${l.leap ? 'leap ' : ''}month ${l.month}, day ${l.day} (${l.leap ? '閏' : ''}${l.month}月${l.day}日)`,
      kanshiText: (day, year) => `${day.nameEn} ${day.name}, ${year.nameEn} ${year.name}`,
      name: (n) => `${n.nameEn} (${n.name})`,
      dayHeading: (d, w) => `${w}, ${d.year}-${pad(d.month)}-${pad(d.day)}`,
      monthHeading: (y, m, place) => `${y}-${pad(m)} — ${place}`,
      yearHeading: (y, place) => `Day and night in ${y} — ${place}`,
      zoneText: (name, offset) => (name === JST ? 'JST (UTC+9)' : `${name} (${offsetText(offset)})`),
      heightText: (h) => `${h} m above sea level`,
      yearTime: (ms) => `A year (365 days and more) computed in ${ms.toFixed(0)} ms`,
      monthColumns: ['date', 'day', 'dawn', 'rise', 'az', 'noon', 'alt', 'set', 'az', 'dusk', 'mrise', 'az', 'mtran', 'alt', 'mset', 'az', 'age', '旧暦', 'rokuyo', 'term, phase, holiday, seasonal day'],
      chartTitle: (y, place) => `Sunrise, sunset and twilight at ${place} in ${y}`,
      chartDesc: 'Dates across, hours of the day down. Yellow is day, blue twilight, dark blue night. Circles mark full moons.',
      geoAsking: 'Asking for your location…', geoDone: 'Using your location.', geoFailed: 'Could not get your location: ',
      geoUnavailable: 'This browser offers no location.',
      badNumber: (what) => `${what} is not a number.`, unknownPlace: (n) => `No place called "${n}"; showing Tokyo.`,
      unknownZone: (n) => `No time zone called "${n}"; showing JST.`,
      errors: {},
      version: (v) => `tsukihi ${v}`,
    },
  };

  // The order of the day, as the tsukihi program prints it.
  const DAY_ORDER = ['morningTwilight', 'sunrise', 'sunTransit', 'sunset', 'eveningTwilight', 'moonrise', 'moonTransit', 'moonset'];
  const TRANSITS = new Set(['sunTransit', 'moonTransit']);

  function pad(n) {
    return String(n).padStart(2, '0');
  }

  function offsetText(offset) {
    const sign = offset < 0 ? '-' : '+';
    const minutes = Math.round(Math.abs(offset) * 60);
    return `UTC${sign}${Math.floor(minutes / 60)}${minutes % 60 ? `:${pad(minutes % 60)}` : ''}`;
  }

  function body(key) {
    return key.startsWith('moon') ? 'moon' : key.endsWith('Twilight') ? 'twilight' : 'sun';
  }

  const $ = (id) => document.getElementById(id);
  let lib = null;
  let lang = 'ja';
  let state = null; // { date, placeId | null, latitude, longitude, height, tz }
  const text = () => TEXT[lang];

  // ---------------------------------------------------------------------------------------
  // Dates

  function addDays(d, n) {
    const t = new Date(Date.UTC(d.year, d.month - 1, d.day + n));
    return { year: t.getUTCFullYear(), month: t.getUTCMonth() + 1, day: t.getUTCDate() };
  }

  function daysInMonth(year, month) {
    return new Date(Date.UTC(year, month, 0)).getUTCDate();
  }

  function offsetOn(tz, d) {
    return tz === JST ? 9 : T.utcOffsetOf(tz, d.year, d.month, d.day);
  }

  function today(tz) {
    if (tz === JST) {
      const t = new Date(Date.now() + 9 * 3600000);
      return { year: t.getUTCFullYear(), month: t.getUTCMonth() + 1, day: t.getUTCDate() };
    }
    return T.todayIn(tz);
  }

  function validZone(tz) {
    if (tz === JST) return true;
    try {
      new Intl.DateTimeFormat('en-US', { timeZone: tz });
      return true;
    } catch {
      return false;
    }
  }

  // ---------------------------------------------------------------------------------------
  // State <-> URL

  // A place of the list by any spelling the tsukihi program's --place accepts (kouchi, 高知,
  // tokyo-to, hakodate-shi, 大阪府): the library's own lookup finds it, and its romaji name is the
  // id of the page's list (both come from the project's data/places.csv).
  function findPlace(name) {
    if (!name) return null;
    const found = lib.findPlace(String(name));
    if (!found) return null;
    const id = found.name.toLowerCase();
    return PLACES.find((p) => p.id === id) || null;
  }

  function placeState(p) {
    return { placeId: p.id, latitude: p.latitude, longitude: p.longitude, height: p.height };
  }

  // Returns [state, warnings]: a URL that names no known place or zone falls back to Tokyo/JST.
  function stateFromUrl(search) {
    const q = new URLSearchParams(search);
    const warnings = [];
    lang = q.get('lang') === 'en' ? 'en' : 'ja';
    let tz = q.get('tz') || JST;
    if (!validZone(tz)) {
      warnings.push(TEXT[lang].unknownZone(tz));
      tz = JST;
    }
    let where;
    if (q.has('lat') || q.has('lon')) {
      where = {
        placeId: null,
        latitude: Number(q.get('lat')),
        longitude: Number(q.get('lon')),
        height: q.has('height') ? Number(q.get('height')) : 0,
      };
    } else {
      const name = q.get('place');
      let p = findPlace(name || 'tokyo');
      if (!p) {
        warnings.push(TEXT[lang].unknownPlace(name));
        p = findPlace('tokyo');
      }
      where = placeState(p);
    }
    const date = T.parseDate(q.get('date') || '') || today(tz);
    return [{ ...where, date, tz }, warnings];
  }

  function urlFromState(s) {
    const q = new URLSearchParams();
    q.set('date', T.formatDate(s.date));
    if (s.placeId) {
      q.set('place', s.placeId);
    } else {
      q.set('lat', String(s.latitude));
      q.set('lon', String(s.longitude));
      q.set('height', String(s.height));
    }
    if (s.tz !== JST) q.set('tz', s.tz);
    if (lang !== 'ja') q.set('lang', lang);
    return `?${q.toString()}`;
  }

  function placeLabel(s) {
    if (s.placeId) {
      const p = PLACES.find((x) => x.id === s.placeId);
      return lang === 'ja' ? p.nameJa : p.name;
    }
    return `${s.latitude}, ${s.longitude}`;
  }

  // ---------------------------------------------------------------------------------------
  // The form

  function fillPlaceOptions() {
    const select = $('place');
    select.textContent = '';
    const t = text();
    const custom = new Option(t.customPlace, '');
    select.add(custom);
    for (const [label, capital] of [[t.capitals, true], [t.otherCities, false]]) {
      const group = document.createElement('optgroup');
      group.label = label;
      for (const p of PLACES.filter((x) => x.capital === capital)) {
        const name = lang === 'ja' ? `${p.nameJa}（${p.prefectureJa}）` : `${p.name} (${p.prefecture})`;
        group.appendChild(new Option(name, p.id));
      }
      select.appendChild(group);
    }
  }

  function fillZoneOptions(current) {
    const select = $('tz');
    select.textContent = '';
    const t = text();
    select.add(new Option(t.jstZone, JST));
    const zones = typeof Intl.supportedValuesOf === 'function' ? Intl.supportedValuesOf('timeZone') : [];
    if (current !== JST && !zones.includes(current)) zones.unshift(current);
    const group = document.createElement('optgroup');
    group.label = t.otherZones;
    for (const z of zones) group.appendChild(new Option(z, z));
    select.appendChild(group);
  }

  function writeForm(s) {
    $('place').value = s.placeId || '';
    $('lat').value = String(s.latitude);
    $('lon').value = String(s.longitude);
    $('height').value = String(s.height);
    $('date').value = T.formatDate(s.date);
    if ($('tz').value !== s.tz) $('tz').value = s.tz;
  }

  function applyLanguage() {
    const t = text();
    document.documentElement.lang = lang;
    for (const el of document.querySelectorAll('[data-i18n]')) {
      const value = t[el.dataset.i18n];
      if (typeof value === 'string') el.textContent = value;
    }
    const button = $('lang');
    button.textContent = lang === 'ja' ? 'English' : '日本語';
    button.lang = lang === 'ja' ? 'en' : 'ja';
    document.title = lang === 'ja' ? '月日 tsukihi — 日の出・日の入り・月の出・月の入り' : 'tsukihi — sunrise, sunset, moonrise and moonset';
    fillPlaceOptions();
    fillZoneOptions(state ? state.tz : JST);
  }

  function showError(message) {
    $('error').textContent = message || '';
  }

  function errorMessage(e) {
    if (e instanceof T.TsukihiError) return text().errors[e.code] || e.message;
    return e && e.message ? e.message : String(e);
  }

  // ---------------------------------------------------------------------------------------
  // Rendering

  function compass(azimuth) {
    return text().compass[Math.round(azimuth / 22.5) % 16];
  }

  function statusWord(key, status) {
    const t = text();
    if (status === 'none') return t.none;
    return t[status][body(key)];
  }

  function cell(tag, content, attrs) {
    const el = document.createElement(tag);
    if (content !== undefined && content !== null) el.textContent = content;
    if (attrs) for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, v);
    return el;
  }

  function renderDay(s, day, offset) {
    const t = text();
    $('day-heading').textContent = `${t.dayHeading(s.date, t.weekdays[day.weekday])}　${placeLabel(s)}`;
    const lat = `${Math.abs(s.latitude).toFixed(4)}°${s.latitude < 0 ? 'S' : 'N'}`;
    const lon = `${Math.abs(s.longitude).toFixed(4)}°${s.longitude < 0 ? 'W' : 'E'}`;
    $('day-where').textContent = `${lat} ${lon}, ${t.heightText(s.height)} · ${t.zoneText(s.tz, offset)}`;
    const tbody = $('events').tBodies[0];
    tbody.textContent = '';
    for (const key of DAY_ORDER) {
      const e = day.events[key];
      const row = cell('tr', null, { 'data-event': key, 'data-status': e.status });
      if (key === 'moonrise') row.className = 'moon-first';
      row.appendChild(cell('th', t.events[key], { scope: 'row' }));
      if (e.status === 'ok') {
        row.setAttribute('data-hours', String(e.hours));
        row.appendChild(cell('td', e.time, { class: 'time' }));
        const angle = TRANSITS.has(key)
          ? `${t.altitude} ${e.angle.toFixed(1)}°`
          : `${compass(e.angle)} ${e.angle.toFixed(1)}°`;
        row.appendChild(cell('td', angle, { class: 'angle' }));
      } else {
        row.appendChild(cell('td', statusWord(key, e.status), { class: 'time status' }));
        row.appendChild(cell('td', '—', { class: 'angle' }));
      }
      tbody.appendChild(row);
    }
    const facts = $('facts');
    facts.textContent = '';
    const add = (term, value, id) => {
      facts.appendChild(cell('dt', term));
      facts.appendChild(cell('dd', value, { id }));
    };
    add(t.moonAge, day.moonAge.toFixed(1), 'fact-age');
    add(t.illuminated, `${Math.round(day.illuminated * 100)}%`, 'fact-illuminated');
    add(t.phase, day.phase ? `${lang === 'ja' ? day.phase.name : day.phase.nameEn} ${day.phase.time}` : t.nothing, 'fact-phase');
    add(t.term, day.term ? `${lang === 'ja' ? day.term.name : `${day.term.nameEn} (${day.term.name})`} ${day.term.time}` : t.nothing, 'fact-term');
    // The Japanese calendar of the date (its dates are Japan's, whatever the zone shown).
    const c = lib.calendarDays({ ...s.date })[0];
    add(t.lunisolar, t.lunisolarText(c.lunisolar), 'fact-lunisolar');
    add(t.rokuyo, t.name(c.rokuyo), 'fact-rokuyo');
    add(t.kanshi, t.kanshiText(c.dayKanshi, c.yearKanshi), 'fact-kanshi');
    add(t.holiday, c.holiday ? t.name(c.holiday) : t.nothing, 'fact-holiday');
    add(t.seasonal, c.seasonal.length ? c.seasonal.map(t.name).join('、') : t.nothing, 'fact-seasonal');
  }

  function monthCell(key, e, withAngle) {
    const cells = [];
    const t = text();
    const attrs = { 'data-event': key, 'data-status': e.status };
    if (e.status === 'ok') {
      attrs['data-hours'] = String(e.hours);
      cells.push(cell('td', e.time, attrs));
    } else {
      attrs.title = statusWord(key, e.status);
      const word = e.status === 'none' ? '--:--' : e.status === 'above' ? t.shortAbove : t.shortBelow;
      cells.push(cell('td', word, attrs));
    }
    if (withAngle) cells.push(cell('td', e.status === 'ok' ? e.angle.toFixed(1) : '', { class: 'num' }));
    return cells;
  }

  function renderMonth(s) {
    const t = text();
    const { year, month } = s.date;
    $('month-heading').textContent = t.monthHeading(year, month, placeLabel(s));
    const table = $('month-table');
    table.textContent = '';
    const head = table.createTHead().insertRow();
    for (const c of t.monthColumns) head.appendChild(cell('th', c, { scope: 'col' }));
    const tbody = table.createTBody();
    const columns = [
      ['morningTwilight', false], ['sunrise', true], ['sunTransit', true], ['sunset', true], ['eveningTwilight', false],
      ['moonrise', true], ['moonTransit', true], ['moonset', true],
    ];
    const calendar = lib.calendarDays({ year, month, day: 1, count: daysInMonth(year, month) });
    for (let d = 1, n = daysInMonth(year, month); d <= n; ++d) {
      const date = { year, month, day: d };
      const c = calendar[d - 1];
      const day = lib.computeDay({ latitude: s.latitude, longitude: s.longitude, height: s.height, ...date, utcOffset: offsetOn(s.tz, date) });
      const row = tbody.insertRow();
      row.setAttribute('data-date', day.date);
      if (d === s.date.day) row.setAttribute('aria-current', 'date');
      if (day.weekday === 0 || c.holiday) row.className = 'holiday';
      const th = cell('th', null, { scope: 'row' });
      const link = cell('a', day.date, { href: urlFromState({ ...s, date }) });
      link.addEventListener('click', (ev) => {
        ev.preventDefault();
        update({ ...state, date }, true);
        $('day').focus();
      });
      th.appendChild(link);
      row.appendChild(th);
      row.appendChild(cell('td', t.weekdays[day.weekday]));
      for (const [key, withAngle] of columns) for (const c of monthCell(key, day.events[key], withAngle)) row.appendChild(c);
      row.appendChild(cell('td', day.moonAge.toFixed(1), { class: 'num' }));
      row.appendChild(cell('td', `${c.lunisolar.leap ? '閏' : ''}${c.lunisolar.month}/${c.lunisolar.day}`, { class: 'num' }));
      row.appendChild(cell('td', lang === 'ja' ? c.rokuyo.name : c.rokuyo.nameEn));
      const notes = [];
      if (day.term) notes.push(`${lang === 'ja' ? day.term.name : day.term.nameEn} ${day.term.time}`);
      if (day.phase) notes.push(`${lang === 'ja' ? day.phase.name : day.phase.nameEn} ${day.phase.time}`);
      if (c.holiday) notes.push(lang === 'ja' ? c.holiday.name : c.holiday.nameEn);
      for (const x of c.seasonal) notes.push(lang === 'ja' ? x.name : x.nameEn);
      row.appendChild(cell('td', notes.join(' · ')));
    }
  }

  const SVG = 'http://www.w3.org/2000/svg';
  function svg(tag, attrs, content) {
    const el = document.createElementNS(SVG, tag);
    for (const [k, v] of Object.entries(attrs || {})) el.setAttribute(k, String(v));
    if (content !== undefined) el.textContent = content;
    return el;
  }

  // The hours of a day between a rising and a setting of one kind, as spans of [0, 24].
  function spans(rise, set) {
    if (rise.status === 'above' || set.status === 'above') return [[0, 24]];
    if (rise.status === 'below' || set.status === 'below') return [];
    const r = rise.status === 'ok' ? rise.hours : null;
    const s = set.status === 'ok' ? set.hours : null;
    if (r === null && s === null) return [];
    if (r === null) return [[0, s]];
    if (s === null) return [[r, 24]];
    return r <= s ? [[r, s]] : [[0, s], [r, 24]];
  }

  // A year of days at one place and zone, computed once and kept while only the date moves.
  let yearCache = { key: '', days: [], elapsed: 0 };
  function yearDays(s) {
    const year = s.date.year;
    const key = JSON.stringify([s.latitude, s.longitude, s.height, s.tz, year]);
    if (yearCache.key !== key) {
      const started = performance.now();
      const days = [];
      for (let d = { year, month: 1, day: 1 }; d.year === year; d = addDays(d, 1)) {
        days.push(lib.computeDay({ latitude: s.latitude, longitude: s.longitude, height: s.height, ...d, utcOffset: offsetOn(s.tz, d) }));
      }
      yearCache = { key, days, elapsed: performance.now() - started };
      document.body.dataset.yearMs = yearCache.elapsed.toFixed(1);
    }
    return yearCache;
  }

  function renderYear(s) {
    const t = text();
    const year = s.date.year;
    const { days, elapsed } = yearDays(s);
    $('year-heading').textContent = t.yearHeading(year, placeLabel(s));

    const left = 28, top = 16, dayWidth = 2, hourHeight = 12;
    const width = left + days.length * dayWidth + 8, height = top + 24 * hourHeight + 22;
    const root = svg('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img', 'aria-labelledby': 'chart-title chart-desc' });
    root.appendChild(svg('title', { id: 'chart-title' }, t.chartTitle(year, placeLabel(s))));
    root.appendChild(svg('desc', { id: 'chart-desc' }, t.chartDesc));
    root.appendChild(svg('rect', { x: left, y: top, width: days.length * dayWidth, height: 24 * hourHeight, fill: '#1f2947' }));
    const layers = [
      ['#7e8fbd', (day) => spans(day.events.morningTwilight, day.events.eveningTwilight)],
      ['#f3cf5b', (day) => spans(day.events.sunrise, day.events.sunset)],
    ];
    for (const [fill, of] of layers) {
      let path = '';
      days.forEach((day, i) => {
        for (const [a, b] of of(day)) {
          const x = left + i * dayWidth, y = top + a * hourHeight;
          path += `M${x} ${y.toFixed(1)}h${dayWidth}v${((b - a) * hourHeight).toFixed(1)}h-${dayWidth}z`;
        }
      });
      root.appendChild(svg('path', { d: path, fill }));
    }
    for (let h = 0; h <= 24; h += 6) {
      const y = top + h * hourHeight;
      root.appendChild(svg('line', { x1: left, x2: left + days.length * dayWidth, y1: y, y2: y, stroke: '#8a8a94', 'stroke-width': 0.5 }));
      root.appendChild(svg('text', { x: left - 4, y: y + 4, 'text-anchor': 'end' }, `${h}`));
    }
    days.forEach((day, i) => {
      const x = left + i * dayWidth;
      if (day.day === 1) {
        root.appendChild(svg('line', { x1: x, x2: x, y1: top, y2: top + 24 * hourHeight, stroke: '#8a8a94', 'stroke-width': 0.5 }));
        root.appendChild(svg('text', { x: x + 2, y: top + 24 * hourHeight + 14 }, lang === 'ja' ? `${day.month}月` : `${day.month}`));
      }
      if (day.phase && day.phase.key === 'full') {
        root.appendChild(svg('circle', { cx: x + 1, cy: top + day.phase.hours * hourHeight, r: 3, fill: '#fffbe6', stroke: '#555' }));
      }
    });
    const i = days.findIndex((d) => d.month === s.date.month && d.day === s.date.day);
    if (i >= 0) {
      const x = left + i * dayWidth + 1;
      root.appendChild(svg('line', { x1: x, x2: x, y1: top - 6, y2: top + 24 * hourHeight, stroke: '#c0162a', 'stroke-width': 1.5 }));
    }
    $('chart').textContent = '';
    $('chart').appendChild(root);
    $('version').textContent = `${t.version(lib.version())} · ${t.yearTime(elapsed)}`;
  }

  function render(s) {
    const offset = offsetOn(s.tz, s.date);
    const day = lib.computeDay({ latitude: s.latitude, longitude: s.longitude, height: s.height, ...s.date, utcOffset: offset });
    renderDay(s, day, offset);
    renderMonth(s);
    renderYear(s);
  }

  function update(next, push, warnings = []) {
    state = next;
    writeForm(state);
    const url = urlFromState(state);
    if (push && url !== location.search) history.pushState(null, '', url);
    else if (!push) history.replaceState(null, '', url);
    try {
      render(state);
      showError(warnings.join(' '));
      document.body.dataset.state = 'ready';
    } catch (e) {
      showError(errorMessage(e));
      document.body.dataset.state = 'error';
    }
  }

  function fromForm() {
    const t = text();
    const read = (id, label) => {
      const v = Number($(id).value.trim());
      if ($(id).value.trim() === '' || !Number.isFinite(v)) throw new Error(t.badNumber(label));
      return v;
    };
    return {
      placeId: null,
      latitude: read('lat', t.latitude),
      longitude: read('lon', t.longitude),
      height: read('height', t.height),
    };
  }

  function wire() {
    $('place').addEventListener('change', () => {
      const p = PLACES.find((x) => x.id === $('place').value);
      if (p) update({ ...state, ...placeState(p) }, true);
    });
    const applyCoords = () => {
      try {
        update({ ...state, ...fromForm() }, true);
      } catch (e) {
        showError(errorMessage(e));
      }
    };
    $('apply-coords').addEventListener('click', applyCoords);
    for (const id of ['lat', 'lon', 'height']) {
      $(id).addEventListener('change', applyCoords);
      $(id).addEventListener('input', () => {
        $('place').value = '';
      });
    }
    $('controls').addEventListener('submit', (ev) => {
      ev.preventDefault();
      applyCoords();
    });
    $('date').addEventListener('change', () => {
      const d = T.parseDate($('date').value);
      if (d) update({ ...state, date: d }, true);
    });
    $('prev').addEventListener('click', () => update({ ...state, date: addDays(state.date, -1) }, true));
    $('next').addEventListener('click', () => update({ ...state, date: addDays(state.date, 1) }, true));
    $('today').addEventListener('click', () => update({ ...state, date: today(state.tz) }, true));
    $('tz').addEventListener('change', () => update({ ...state, tz: $('tz').value }, true));
    $('lang').addEventListener('click', () => {
      lang = lang === 'ja' ? 'en' : 'ja';
      applyLanguage();
      update(state, true);
    });
    $('geo').addEventListener('click', () => {
      const t = text();
      if (!navigator.geolocation) {
        $('geo-status').textContent = t.geoUnavailable;
        return;
      }
      $('geo-status').textContent = t.geoAsking;
      navigator.geolocation.getCurrentPosition(
        (pos) => {
          const round = (x, n) => Number(x.toFixed(n));
          const altitude = pos.coords.altitude;
          update(
            {
              ...state,
              placeId: null,
              latitude: round(pos.coords.latitude, 4),
              longitude: round(pos.coords.longitude, 4),
              height: typeof altitude === 'number' && Number.isFinite(altitude) ? Math.round(altitude) : 0,
            },
            true,
          );
          $('geo-status').textContent = t.geoDone;
        },
        (err) => {
          $('geo-status').textContent = t.geoFailed + err.message;
        },
        { enableHighAccuracy: false, timeout: 15000, maximumAge: 600000 },
      );
    });
    window.addEventListener('popstate', () => {
      const [s, warnings] = stateFromUrl(location.search);
      applyLanguage();
      update(s, false, warnings);
    });
  }

  function base64Bytes(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // Over http(s) the page fetches tsukihi.wasm; fetch refuses file:// URLs, so a page opened
  // from a file loads the same bytes from tsukihi-wasm.js, a classic script, instead.
  function wasmSource() {
    if (location.protocol !== 'file:') return Promise.resolve(new URL('tsukihi.wasm', location.href));
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'tsukihi-wasm.js';
      script.onload = () => resolve(base64Bytes(globalThis.TSUKIHI_WASM_BASE64));
      script.onerror = () => reject(new Error('tsukihi-wasm.js did not load'));
      document.head.appendChild(script);
    });
  }

  // The library is loaded before the URL is read: it finds the place the URL names.
  async function start() {
    lang = new URLSearchParams(location.search).get('lang') === 'en' ? 'en' : 'ja';
    applyLanguage();
    try {
      lib = await T.load({ wasm: await wasmSource() });
    } catch (e) {
      showError(errorMessage(e));
      document.body.dataset.state = 'error';
      return;
    }
    const [s, warnings] = stateFromUrl(location.search);
    state = s;
    applyLanguage();
    wire();
    update(state, false, warnings);
  }

  start();
})();
