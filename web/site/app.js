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
      badNumber: (what) => `${what}が数ではありません。`,
      errors: {
        3: '数でない値があります。', 4: '緯度は -90 から 90 の間です。', 5: '経度は -180 から 180 の間です。',
        6: '標高は -500 から 10000 m の間です。', 7: '時差（UTC からのずれ）は -14 から +14 時間の間です。',
        8: 'その日付はありません。', 9: '1901年から2099年の日付を選んでください。',
      },
      version: (v) => `tsukihi ${v}`,
      controlsHeading: '場所・日付を変える', quickNav: '日付を移す', change: '場所・日付を変える', monthTable: '毎日の時刻の表',
      offline: '一度開いたあとは、ネットにつながっていなくても使えます。',
      monthTableCaption: (y, m) => `${y}年${m}月の毎日の時刻`,
      calendarCaption: (y, m) => `${y}年${m}月のこよみ`,
      rise: '出', set: '入', midnightSun: '白夜', polarNight: '極夜',
      yearListHeading: (y) => `${y}年の二十四節気・月相・祝日・雑節・食`,
      yearListColumns: ['日付', '時刻', '種類', '名前'],
      kinds: { term: '節気', phase: '月相', holiday: '祝日', seasonal: '雑節', eclipse: '食' },
      dayLength: (h, m) => `昼の長さ ${h}時間${m}分`,
      dayLengthAll: '昼の長さ 24時間（日が沈まない）', dayLengthNone: '昼の長さ 0（日が昇らない）',
      dayLengthChange: (d) => (d === 0 ? '（前日と同じ）' : `（前日より${d > 0 ? '+' : '−'}${Math.abs(d)}分）`),
      barLabel: '一日の昼・薄明・夜（0時から24時）',
      barText: (parts) => `0時から24時まで: ${parts.join('、')}`,
      barPart: (kind, a, b) => `${kind} ${a}–${b}`,
      moonPicture: (pct, waxing, age) => `月の形: 輝面比 ${pct}%、${waxing ? '満ちていく' : '欠けていく'}月（正午月齢 ${age}）`,
      limbSide: (side) => `、この場所から見て輝いている側は${['上', '右上', '右', '右下', '下', '左下', '左', '左上'][side]}`,
      eclipseHeading: (y, m) => `${y}年${m}月の食`,
      eclipseLine: (name, date, time, visible, today) =>
        `${today ? '今日: ' : ''}${name}、食の最大 ${date} ${time}（${visible ? 'この場所で見える' : 'この場所では見えない'}）`,
      compassLabel: '日と月の出入りの方位',
      compassText: (parts) => `方位（北が上）: ${parts.join('、')}`,
      compassNone: '出入りなし', compassKey: '実線は日、点線は月',
      badDate: (x) => `日付「${x}」は 2026-05-20 のように 年-月-日（YYYY-MM-DD）で書いてください。`,
      noSuchDate: (x) => `${x} という日付はありません。`,
      dateIncomplete: '日付を最後まで入力してください。',
      missing: (what) => `${what}がありません。`,
      badNumberIn: (what, x) => `${what}「${x}」が数ではありません。`,
      unknownPlace: (n) => `「${n}」という地点はありません。`,
      unknownZone: (n) => `「${n}」という時間帯はありません。`,
      unknownLang: (n) => `言語「${n}」はありません（ja か en）。`,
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
      badNumber: (what) => `${what} is not a number.`,
      errors: {
        3: 'A value is not a number.', 4: 'The latitude must lie between -90 and 90.', 5: 'The longitude must lie between -180 and 180.',
        6: 'The height must lie between -500 and 10000 m.', 7: 'The UTC offset must lie between -14 and +14 hours.',
        8: 'That date does not exist.', 9: 'Choose a date from 1901 to 2099.',
      },
      version: (v) => `tsukihi ${v}`,
      controlsHeading: 'Change the place or date', quickNav: 'Move the date', change: 'Change place or date', monthTable: 'The times of every day',
      offline: 'After the first visit the page works without a network.',
      monthTableCaption: (y, m) => `Every day of ${y}-${pad(m)}`,
      calendarCaption: (y, m) => `Calendar of ${y}-${pad(m)}`,
      rise: '↑', set: '↓', midnightSun: 'midnight sun', polarNight: 'polar night',
      yearListHeading: (y) => `Solar terms, phases, holidays, seasonal days and eclipses of ${y}`,
      yearListColumns: ['Date', 'Time', 'Kind', 'Name'],
      kinds: { term: 'Solar term', phase: 'Phase', holiday: 'Holiday', seasonal: 'Seasonal day', eclipse: 'Eclipse' },
      dayLength: (h, m) => `Day length ${h} h ${m} min`,
      dayLengthAll: 'Day length 24 h (the Sun does not set)', dayLengthNone: 'Day length 0 (the Sun does not rise)',
      dayLengthChange: (d) => (d === 0 ? ' (as the day before)' : ` (${d > 0 ? '+' : '−'}${Math.abs(d)} min on the day before)`),
      barLabel: 'Day, twilight and night of the date (0 to 24 h)',
      barText: (parts) => `From 0 to 24 h: ${parts.join(', ')}`,
      barPart: (kind, a, b) => `${kind.toLowerCase()} ${a}–${b}`,
      moonPicture: (pct, waxing, age) => `The Moon: ${pct}% illuminated, ${waxing ? 'waxing' : 'waning'} (age ${age} at noon)`,
      limbSide: (side) => `, lit on the ${['top', 'upper right', 'right', 'lower right', 'bottom', 'lower left', 'left', 'upper left'][side]} as seen from the place`,
      eclipseHeading: (y, m) => `Eclipses of ${y}-${pad(m)}`,
      eclipseLine: (name, date, time, visible, today) =>
        `${today ? 'Today: ' : ''}${name}, greatest ${date} ${time} (${visible ? 'seen from this place' : 'not seen from this place'})`,
      compassLabel: 'Directions of rising and setting',
      compassText: (parts) => `Directions (north up): ${parts.join(', ')}`,
      compassNone: 'no rising or setting', compassKey: 'solid: the Sun; dotted: the Moon',
      badDate: (x) => `The date "${x}" must be written as YYYY-MM-DD, e.g. 2026-05-20.`,
      noSuchDate: (x) => `There is no date ${x}.`,
      dateIncomplete: 'Finish entering the date.',
      missing: (what) => `${what}: missing.`,
      badNumberIn: (what, x) => `${what}: "${x}" is not a number.`,
      unknownPlace: (n) => `No place called "${n}".`,
      unknownZone: (n) => `No time zone called "${n}".`,
      unknownLang: (n) => `No language "${n}" (ja or en).`,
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

  // Short names of the fields for the messages.
  const FIELD = {
    ja: { lat: '緯度', lon: '経度', height: '標高', date: '日付' },
    en: { lat: 'Latitude', lon: 'Longitude', height: 'Height', date: 'Date' },
  };

  // A date as written (YYYY-MM-DD) read and checked: [date, null] or [null, message].
  function checkDate(textValue) {
    const t = text();
    const d = T.parseDate(textValue);
    if (!d) return [null, t.badDate(textValue)];
    const back = addDays(d, 0);
    if (back.month !== d.month || back.day !== d.day || d.month < 1 || d.day < 1) return [null, t.noSuchDate(textValue)];
    if (d.year < 1901 || d.year > 2099) return [null, t.errors[9]];
    return [d, null];
  }

  // A number field as written: [value, null] or [null, message]; ranges as the library's.
  const RANGES = { lat: [-90, 90, 4], lon: [-180, 180, 5], height: [-500, 10000, 6] };
  function checkNumber(id, raw) {
    const t = text();
    const what = FIELD[lang][id];
    if (raw === null || raw.trim() === '') return [null, t.missing(what)];
    const v = Number(raw.trim());
    if (!Number.isFinite(v)) return [null, t.badNumberIn(what, raw)];
    const [lo, hi, code] = RANGES[id];
    if (v < lo || v > hi) return [null, t.errors[code]];
    return [v, null];
  }

  // The state a URL names and every fault found in it: { state, errors, form }. With errors the
  // state is null and form holds what can be shown in the form (the fields as written).
  function stateFromUrl(search) {
    const q = new URLSearchParams(search);
    const errors = [];
    const langParam = q.get('lang');
    lang = langParam === 'en' ? 'en' : 'ja';
    const t = text();
    if (langParam !== null && langParam !== 'en' && langParam !== 'ja') errors.push(t.unknownLang(langParam));
    const form = { placeId: null, lat: '', lon: '', height: '0', date: '', tz: JST };
    let where = null;
    if (q.has('lat') || q.has('lon')) {
      form.lat = q.get('lat') ?? '';
      form.lon = q.get('lon') ?? '';
      form.height = q.get('height') ?? '0';
      const [latitude, e1] = checkNumber('lat', q.get('lat'));
      const [longitude, e2] = checkNumber('lon', q.get('lon'));
      const [height, e3] = checkNumber('height', q.has('height') ? q.get('height') : '0');
      for (const e of [e1, e2, e3]) if (e) errors.push(e);
      if (!e1 && !e2 && !e3) where = { placeId: null, latitude, longitude, height };
    } else {
      const name = q.get('place');
      const p = findPlace(name || 'tokyo');
      if (!p) {
        errors.push(t.unknownPlace(name));
        const tokyo = findPlace('tokyo');
        Object.assign(form, { placeId: tokyo.id, lat: String(tokyo.latitude), lon: String(tokyo.longitude), height: String(tokyo.height) });
      } else {
        where = placeState(p);
        Object.assign(form, { placeId: p.id, lat: String(p.latitude), lon: String(p.longitude), height: String(p.height) });
      }
    }
    let tz = q.get('tz') || JST;
    if (!validZone(tz)) {
      errors.push(t.unknownZone(tz));
      tz = JST;
    }
    form.tz = tz;
    let date = null;
    if (q.has('date')) {
      const [d, e] = checkDate(q.get('date'));
      if (e) errors.push(e);
      date = d;
    } else {
      date = today(tz);
    }
    if (date) form.date = T.formatDate(date);
    if (errors.length || !where || !date) return { state: null, errors, form };
    return { state: { ...where, date, tz }, errors: [], form };
  }

  // The state the form holds and every fault in it: { state, errors }.
  function stateFromForm() {
    const t = text();
    const errors = [];
    let where = null;
    const p = PLACES.find((x) => x.id === $('place').value);
    if (p) {
      where = placeState(p);
    } else {
      const [latitude, e1] = checkNumber('lat', $('lat').value);
      const [longitude, e2] = checkNumber('lon', $('lon').value);
      const [height, e3] = checkNumber('height', $('height').value);
      for (const e of [e1, e2, e3]) if (e) errors.push(e);
      if (!errors.length) where = { placeId: null, latitude, longitude, height };
    }
    let date = null;
    if ($('date').value === '') {
      errors.push(t.dateIncomplete);
    } else {
      const [d, e] = checkDate($('date').value);
      if (e) errors.push(e);
      date = d;
    }
    const tz = $('tz').value || JST;
    if (errors.length) return { state: null, errors };
    return { state: { ...where, date, tz }, errors: [] };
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

  // The form from a state, or from the fields of a URL as written (f: { placeId, lat, lon, height,
  // date, tz } as strings). A field is written only when it differs, so that a field being typed
  // in keeps its caret.
  function writeForm(s) {
    const f = 'latitude' in s
      ? { placeId: s.placeId, lat: String(s.latitude), lon: String(s.longitude), height: String(s.height), date: T.formatDate(s.date), tz: s.tz }
      : s;
    const set = (id, v) => {
      if ($(id).value !== v) $(id).value = v;
    };
    set('place', f.placeId || '');
    set('lat', f.lat);
    set('lon', f.lon);
    set('height', f.height);
    set('date', f.date);
    set('tz', f.tz);
  }

  function applyLanguage() {
    const t = text();
    document.documentElement.lang = lang;
    for (const el of document.querySelectorAll('[data-i18n]')) {
      const value = t[el.dataset.i18n];
      if (typeof value === 'string') el.textContent = value;
    }
    for (const el of document.querySelectorAll('[data-i18n-label]')) el.setAttribute('aria-label', t[el.dataset.i18nLabel]);
    const button = $('lang');
    button.textContent = lang === 'ja' ? 'English' : '日本語';
    button.lang = lang === 'ja' ? 'en' : 'ja';
    document.title = lang === 'ja' ? '月日 tsukihi — 日の出・日の入り・月の出・月の入り' : 'tsukihi — sunrise, sunset, moonrise and moonset';
    fillPlaceOptions();
    fillZoneOptions(state ? state.tz : JST);
  }

  // The faults, each in a paragraph; with any, the almanac is hidden (nothing stale stays).
  function showErrors(messages) {
    const box = $('error');
    box.textContent = '';
    for (const m of messages) box.appendChild(cell('p', m));
    const failed = messages.length > 0;
    for (const id of ['day', 'month', 'year']) $(id).hidden = failed;
    // A day before or after a state that is not shown means nothing: fix the form first.
    $('prev').disabled = failed;
    $('next').disabled = failed;
    document.body.dataset.state = failed ? 'error' : 'ready';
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
    table.appendChild(cell('caption', t.monthTableCaption(year, month), { id: 'month-table-caption' }));
    const head = table.createTHead().insertRow();
    for (const c of t.monthColumns) head.appendChild(cell('th', c, { scope: 'col' }));
    const tbody = table.createTBody();
    const columns = [
      ['morningTwilight', false], ['sunrise', true], ['sunTransit', true], ['sunset', true], ['eveningTwilight', false],
      ['moonrise', true], ['moonTransit', true], ['moonset', true],
    ];
    const calendar = lib.calendarDays({ year, month, day: 1, count: daysInMonth(year, month) });
    const days = [];
    for (let d = 1, n = daysInMonth(year, month); d <= n; ++d) {
      const date = { year, month, day: d };
      const c = calendar[d - 1];
      const day = lib.computeDay({ latitude: s.latitude, longitude: s.longitude, height: s.height, ...date, utcOffset: offsetOn(s.tz, date) });
      days.push(day);
      const row = tbody.insertRow();
      row.setAttribute('data-date', day.date);
      if (d === s.date.day) row.setAttribute('aria-current', 'date');
      if (day.weekday === 0 || c.holiday) row.className = 'holiday';
      const th = cell('th', null, { scope: 'row' });
      const link = cell('a', day.date, { href: urlFromState({ ...s, date }) });
      link.addEventListener('click', (ev) => {
        ev.preventDefault();
        goTo({ ...state, date });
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
      row.appendChild(cell('td', notes.join(' · '), { class: 'notes' }));
    }
    renderCalendar(s, days, calendar);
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

    // Drawn at the width the page gives it, one user unit a CSS pixel, so that its text is 12 px
    // on a phone as on a desktop; a narrow chart labels every other month.
    const available = Math.max(280, $('chart').clientWidth || 760);
    const left = 28, top = 16, hourHeight = 12;
    const dayWidth = Math.min(2, (available - left - 8) / days.length);
    const narrow = dayWidth * 30.5 < 30;
    const width = left + days.length * dayWidth + 8, height = top + 24 * hourHeight + 22;
    const root = svg('svg', { viewBox: `0 0 ${width.toFixed(1)} ${height}`, width: width.toFixed(1), height, role: 'img', 'aria-labelledby': 'chart-title chart-desc' });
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
          path += `M${x.toFixed(2)} ${y.toFixed(1)}h${dayWidth.toFixed(3)}v${((b - a) * hourHeight).toFixed(1)}h-${dayWidth.toFixed(3)}z`;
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
        if (!narrow || day.month % 2 === 1) {
          root.appendChild(svg('text', { x: x + 2, y: top + 24 * hourHeight + 14 }, lang === 'ja' && !narrow ? `${day.month}月` : `${day.month}`));
        }
      }
      if (day.phase && day.phase.key === 'full') {
        root.appendChild(svg('circle', { cx: x + dayWidth / 2, cy: top + day.phase.hours * hourHeight, r: 3, fill: '#fffbe6', stroke: '#555' }));
      }
    });
    const i = days.findIndex((d) => d.month === s.date.month && d.day === s.date.day);
    if (i >= 0) {
      const x = left + i * dayWidth + dayWidth / 2;
      root.appendChild(svg('line', { x1: x, x2: x, y1: top - 6, y2: top + 24 * hourHeight, stroke: '#c0162a', 'stroke-width': 1.5 }));
    }
    $('chart').textContent = '';
    $('chart').appendChild(root);
    $('version').textContent = `${t.version(lib.version())} · ${t.yearTime(elapsed)}`;
  }

  // ---------------------------------------------------------------------------------------
  // Pictures of the day: the day/night bar, the Moon's phase, the compass of rises and sets.

  function hm(hours) {
    return T.formatTime(Math.min(hours, 24 - 1 / 120)) || '';
  }

  // The length of the day (sunrise to sunset) in minutes: 1440 for midnight sun, 0 for polar
  // night, null when the Sun rises or sets on a neighbouring date only.
  function dayMinutes(day) {
    const { sunrise: r, sunset: e } = day.events;
    if (r.status === 'above' || e.status === 'above') return 1440;
    if (r.status === 'below' || e.status === 'below') return 0;
    if (r.status !== 'ok' || e.status !== 'ok' || e.hours <= r.hours) return null;
    return Math.round((e.hours - r.hours) * 60);
  }

  function renderDayLength(s, day) {
    const t = text();
    const before = addDays(s.date, -1);
    let previous = null;
    if (before.year >= 1901) {
      previous = lib.computeDay({ latitude: s.latitude, longitude: s.longitude, height: s.height, ...before, utcOffset: offsetOn(s.tz, before) });
    }
    const now = dayMinutes(day);
    const el = $('day-length');
    if (now === null) {
      el.textContent = '';
      return;
    }
    let words = now === 1440 ? t.dayLengthAll : now === 0 ? t.dayLengthNone : t.dayLength(Math.floor(now / 60), now % 60);
    const then = previous ? dayMinutes(previous) : null;
    if (then !== null && now > 0 && now < 1440) words += t.dayLengthChange(now - then);
    el.textContent = words;
    el.dataset.minutes = String(now);
    if (then !== null) el.dataset.change = String(now - then);
  }

  function renderDayBar(day) {
    const t = text();
    const fig = $('daybar');
    fig.textContent = '';
    const root = svg('svg', { viewBox: '0 0 240 24', preserveAspectRatio: 'none', 'aria-hidden': 'true', focusable: 'false' });
    root.appendChild(svg('rect', { x: 0, y: 0, width: 240, height: 24, fill: '#1f2947' }));
    const parts = [];
    const layers = [
      ['#7e8fbd', spans(day.events.morningTwilight, day.events.eveningTwilight), t.legendTwilight],
      ['#f3cf5b', spans(day.events.sunrise, day.events.sunset), t.legendDay],
    ];
    for (const [fill, list, kind] of layers) {
      for (const [a, b] of list) {
        root.appendChild(svg('rect', { x: (a * 10).toFixed(2), y: 0, width: ((b - a) * 10).toFixed(2), height: 24, fill }));
        parts.push(t.barPart(kind, hm(a), hm(b)));
      }
    }
    const rows = svg('g', { stroke: '#8a8a94', 'stroke-width': 0.5 });
    for (let h = 6; h < 24; h += 6) rows.appendChild(svg('line', { x1: h * 10, x2: h * 10, y1: 0, y2: 24 }));
    root.appendChild(rows);
    const box = cell('div', null, { class: 'bar', role: 'img', 'aria-label': t.barText(parts.length ? parts : [t.legendNight]) });
    box.appendChild(root);
    const ticks = cell('div', null, { class: 'ticks', 'aria-hidden': 'true' });
    for (const h of [0, 6, 12, 18, 24]) ticks.appendChild(cell('span', String(h)));
    fig.appendChild(cell('figcaption', t.barLabel));
    fig.appendChild(box);
    fig.appendChild(ticks);
  }

  // The lit part of the disc from the illuminated fraction: the bright limb is a half circle,
  // the terminator half an ellipse. Unturned, the lit side is the right one (litRight) or the
  // left; `turn` then rotates the figure clockwise on the screen by that many degrees (the
  // points turned and the ellipse's axis with them, so the path itself holds the turned shape).
  function moonPath(cx, cy, r, illuminated, litRight, turn = 0) {
    const k = Math.min(1, Math.max(0, illuminated));
    const rx = Math.abs(1 - 2 * k) * r;
    const limbSweep = litRight ? 1 : 0;
    const crescent = k < 0.5;
    const termSweep = litRight === crescent ? 0 : 1;
    const a = (turn * Math.PI) / 180;
    // The ends of the lit limb: the disc's top and bottom, turned.
    const x1 = (cx + r * Math.sin(a)).toFixed(3), y1 = (cy - r * Math.cos(a)).toFixed(3);
    const x2 = (cx - r * Math.sin(a)).toFixed(3), y2 = (cy + r * Math.cos(a)).toFixed(3);
    const tilt = turn.toFixed(2);
    return `M${x1} ${y1}A${r} ${r} ${tilt} 0 ${limbSweep} ${x2} ${y2}A${rx.toFixed(3)} ${r} ${tilt} 0 ${termSweep} ${x1} ${y1}Z`;
  }

  // The Moon's disc. With `turn` (degrees) the lit side is drawn on the right, turned clockwise
  // by it; without, on the right while the Moon waxes (left while it wanes) as seen from the
  // northern hemisphere, the other way from the southern.
  function moonSvg(size, illuminated, waxing, southern, label, turn) {
    const r = size / 2 - 1;
    const attrs = { viewBox: `0 0 ${size} ${size}`, width: size, height: size, class: 'moon' };
    if (label) Object.assign(attrs, { role: 'img', 'aria-label': label });
    else Object.assign(attrs, { 'aria-hidden': 'true', focusable: 'false' });
    const root = svg('svg', attrs);
    root.appendChild(svg('circle', { cx: size / 2, cy: size / 2, r, fill: '#2c3450', stroke: '#767680', 'stroke-width': 0.75 }));
    if (illuminated > 0.001) {
      const d = turn === undefined
        ? moonPath(size / 2, size / 2, r, illuminated, waxing !== southern)
        : moonPath(size / 2, size / 2, r, illuminated, true, turn);
      root.appendChild(svg('path', { d, fill: '#fff3b0' }));
    }
    return root;
  }

  // The Moon at noon as seen from the place, from the library's position: the bright limb's
  // position angle (from the north point of the disc through east) less the parallactic angle
  // is its angle from the top of the disc as the place sees it (the zenith up), counterclockwise
  // on the sky. Returns the clockwise turn of a disc lit on the right, and the side the lit limb
  // faces (0 top, 1 upper right, ... 7 upper left).
  function moonAsSeen(s, offset) {
    const p = lib.position({ latitude: s.latitude, longitude: s.longitude, height: s.height, ...s.date, hours: 12, utcOffset: offset });
    const fromTop = p.moonBrightLimb - p.moon.parallacticAngle; // counterclockwise
    const clockwise = (((-fromTop) % 360) + 360) % 360;
    return { turn: clockwise - 90, side: Math.round(clockwise / 45) % 8 };
  }

  function waxing(day) {
    return day.moonAge < 29.530589 / 2;
  }

  function renderMoon(s, day, offset) {
    const t = text();
    const fig = $('moon-figure');
    fig.textContent = '';
    const seen = moonAsSeen(s, offset);
    const pct = Math.round(day.illuminated * 100);
    // The lit side is named while the disc shows one: not at a new or a full moon.
    const label = t.moonPicture(pct, waxing(day), day.moonAge.toFixed(1)) + (pct > 0 && pct < 100 ? t.limbSide(seen.side) : '');
    fig.appendChild(moonSvg(72, day.illuminated, waxing(day), s.latitude < 0, label, seen.turn));
    fig.appendChild(cell('figcaption', label, { 'aria-hidden': 'true' }));
  }

  function renderCompass(day) {
    const t = text();
    const fig = $('compass');
    fig.textContent = '';
    const size = 150, c = size / 2, r = 52;
    const parts = [];
    const root = svg('svg', { viewBox: `0 0 ${size} ${size}`, width: size, height: size, role: 'img' });
    root.appendChild(svg('circle', { cx: c, cy: c, r, fill: '#f7f6f1', stroke: '#767680' }));
    const letters = lang === 'ja' ? ['北', '東', '南', '西'] : ['N', 'E', 'S', 'W'];
    letters.forEach((l, i) => {
      const a = (i * 90 * Math.PI) / 180;
      root.appendChild(svg('text', { x: c + (r + 12) * Math.sin(a), y: c - (r + 12) * Math.cos(a) + 5, 'text-anchor': 'middle', class: 'compass-letter' }, l));
    });
    const rays = [
      ['sunrise', '#d98b00', ''], ['sunset', '#b3541e', ''], ['moonrise', '#5a6a9a', '4 3'], ['moonset', '#3f4a6e', '4 3'],
    ];
    for (const [key, color, dash] of rays) {
      const e = day.events[key];
      if (e.status !== 'ok') continue;
      const a = (e.angle * Math.PI) / 180;
      const x = c + r * Math.sin(a), y = c - r * Math.cos(a);
      root.appendChild(svg('line', { x1: c, y1: c, x2: x.toFixed(1), y2: y.toFixed(1), stroke: color, 'stroke-width': 3, 'stroke-dasharray': dash, 'data-event': key, 'data-angle': e.angle }));
      root.appendChild(svg('circle', { cx: x.toFixed(1), cy: y.toFixed(1), r: 4, fill: color }));
      parts.push(`${t.events[key]} ${compass(e.angle)} ${e.angle.toFixed(1)}°`);
    }
    const alt = t.compassText(parts.length ? parts : [t.compassNone]);
    root.insertBefore(svg('title', {}, alt), root.firstChild);
    root.setAttribute('aria-label', alt);
    fig.appendChild(cell('figcaption', t.compassLabel));
    fig.appendChild(root);
    fig.appendChild(cell('p', t.compassKey, { class: 'key', 'aria-hidden': 'true' }));
  }

  // ---------------------------------------------------------------------------------------
  // The month as a calendar: weeks in rows, weekdays in columns.

  function renderCalendar(s, days, calendar) {
    const t = text();
    const table = $('calendar');
    table.textContent = '';
    const { year, month } = s.date;
    table.appendChild(cell('caption', t.calendarCaption(year, month)));
    const head = table.createTHead().insertRow();
    t.weekdays.forEach((w, i) => head.appendChild(cell('th', w, { scope: 'col', class: i === 0 ? 'sun' : i === 6 ? 'sat' : '' })));
    const tbody = table.createTBody();
    let row = tbody.insertRow();
    for (let i = 0; i < days[0].weekday; ++i) row.appendChild(cell('td', null, { class: 'blank' }));
    days.forEach((day, i) => {
      if (day.weekday === 0 && i > 0) row = tbody.insertRow();
      const c = calendar[i];
      const date = { year, month, day: day.day };
      const td = cell('td', null, { 'data-date': day.date });
      if (day.weekday === 0 || c.holiday) td.classList.add('sun');
      else if (day.weekday === 6) td.classList.add('sat');
      if (day.day === s.date.day) td.setAttribute('aria-current', 'date');
      const top = cell('div', null, { class: 'top' });
      const link = cell('a', String(day.day), { href: urlFromState({ ...s, date }), class: 'num' });
      link.addEventListener('click', (ev) => {
        ev.preventDefault();
        goTo({ ...state, date });
        $('day').focus();
      });
      top.appendChild(link);
      top.appendChild(moonSvg(16, day.illuminated, waxing(day), s.latitude < 0, null));
      td.appendChild(top);
      const sun = (key) => {
        const e = day.events[key];
        return e.status === 'ok' ? e.time : '--:--';
      };
      const { sunrise, sunset } = day.events;
      if (sunrise.status === 'above' || sunset.status === 'above') td.appendChild(cell('div', t.midnightSun, { class: 'polar' }));
      else if (sunrise.status === 'below' || sunset.status === 'below') td.appendChild(cell('div', t.polarNight, { class: 'polar' }));
      else {
        td.appendChild(cell('div', `${t.rise}${sun('sunrise')}`, { class: 'sun-time' }));
        td.appendChild(cell('div', `${t.set}${sun('sunset')}`, { class: 'sun-time' }));
      }
      td.appendChild(cell('div', `${c.lunisolar.leap ? '閏' : ''}${c.lunisolar.month}/${c.lunisolar.day}`, { class: 'old' }));
      td.appendChild(cell('div', lang === 'ja' ? c.rokuyo.name : c.rokuyo.nameEn, { class: 'old rokuyo' }));
      const notes = [];
      if (c.holiday) notes.push([lang === 'ja' ? c.holiday.name : c.holiday.nameEn, 'holiday']);
      if (day.term) notes.push([lang === 'ja' ? day.term.name : day.term.nameEn, 'term']);
      if (day.phase) notes.push([lang === 'ja' ? day.phase.name : day.phase.nameEn, 'phase']);
      for (const x of c.seasonal) notes.push([lang === 'ja' ? x.name : x.nameEn, 'seasonal']);
      for (const [n, kind] of notes) td.appendChild(cell('div', n, { class: `note ${kind}` }));
      row.appendChild(td);
    });
    while (row.cells.length < 7) row.appendChild(cell('td', null, { class: 'blank' }));
  }

  // ---------------------------------------------------------------------------------------
  // The eclipses of the year on the page's clock (each on the offset in force at its greatest
  // eclipse), and whether the place sees each; those of the date's month in the day panel.

  let eclipseMemo = { key: '', list: [] };
  function yearEclipses(s) {
    const key = [s.date.year, s.tz, s.latitude, s.longitude, s.height].join(' ');
    if (eclipseMemo.key === key) return eclipseMemo.list;
    const clock = s.tz === JST ? { utcOffset: 9 } : { timeZone: s.tz };
    const list = lib.yearEclipses(s.date.year, clock).map((e) => ({
      ...e,
      visible: lib.localEclipse({ latitude: s.latitude, longitude: s.longitude, height: s.height, eclipse: e, ...clock }).visible,
    }));
    eclipseMemo = { key, list };
    return list;
  }

  function renderEclipses(s) {
    const t = text();
    const box = $('eclipses');
    box.textContent = '';
    const { year, month } = s.date;
    const date = `${year}-${pad(month)}-${pad(s.date.day)}`;
    const list = yearEclipses(s).filter((e) => e.greatest.month === month);
    box.hidden = list.length === 0;
    if (!list.length) return;
    box.appendChild(cell('h3', t.eclipseHeading(year, month)));
    const ul = document.createElement('ul');
    for (const e of list) {
      const today = e.greatest.date === date;
      const li = cell('li', t.eclipseLine(lang === 'ja' ? e.name : e.nameEn, e.greatest.date, e.greatest.time, e.visible, today));
      li.className = `${e.kind}${today ? ' today' : ''}${e.visible ? ' visible' : ''}`;
      ul.appendChild(li);
    }
    box.appendChild(ul);
  }

  // ---------------------------------------------------------------------------------------
  // The year's solar terms, principal phases, holidays, 雑節 and eclipses, in date order.

  function renderYearList(s) {
    const t = text();
    const year = s.date.year;
    $('year-list-heading').textContent = t.yearListHeading(year);
    // The instants in UTC, then each on the clock of its own date in the zone.
    const local = (jdUt) => {
      let at = lib.civilTime(jdUt, 9);
      if (s.tz !== JST) at = lib.civilTime(jdUt, offsetOn(s.tz, at));
      return at;
    };
    const rows = [];
    // The yearly list of terms holds the 雑節 fixed by the Sun's longitude too (土用の入り, 入梅,
    // 半夏生): those are listed with their instants, and the calendar's entry of that date left out.
    const seasonalDates = new Set();
    for (const term of lib.yearTerms(year, 0)) {
      const at = local(term.jdUt);
      const kind = term.degree % 15 === 0 ? 'term' : 'seasonal';
      if (kind === 'seasonal') seasonalDates.add(at.date);
      rows.push({ ...at, kind, name: lang === 'ja' ? term.name : `${term.nameEn} (${term.name})` });
    }
    for (const phase of lib.yearPhases(year, 0)) {
      const at = local(phase.jdUt);
      rows.push({ ...at, kind: 'phase', name: lang === 'ja' ? phase.name : phase.nameEn });
    }
    for (const e of yearEclipses(s)) {
      rows.push({ ...e.greatest, kind: 'eclipse', name: lang === 'ja' ? e.name : `${e.nameEn} (${e.name})` });
    }
    const named = new Set(rows.map((r) => `${r.date} ${r.name}`));
    for (const e of lib.calendarYear(year)) {
      const name = lang === 'ja' ? e.name : `${e.nameEn} (${e.name})`;
      if (named.has(`${e.date} ${name}`) || (e.kind === 'seasonal' && seasonalDates.has(e.date))) continue;
      rows.push({ date: e.date, year: e.year, hours: -1, time: '', kind: e.kind, name });
    }
    const inYear = rows.filter((r) => r.date.startsWith(`${year}-`));
    inYear.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : a.hours - b.hours));
    const table = $('year-list');
    table.textContent = '';
    const head = table.createTHead().insertRow();
    for (const c of t.yearListColumns) head.appendChild(cell('th', c, { scope: 'col' }));
    const tbody = table.createTBody();
    for (const r of inYear) {
      const row = tbody.insertRow();
      row.className = r.kind;
      row.appendChild(cell('td', r.date, { class: 'num' }));
      row.appendChild(cell('td', r.time, { class: 'num' }));
      row.appendChild(cell('td', t.kinds[r.kind]));
      row.appendChild(cell('td', r.name));
    }
  }

  function render(s) {
    const offset = offsetOn(s.tz, s.date);
    const day = lib.computeDay({ latitude: s.latitude, longitude: s.longitude, height: s.height, ...s.date, utcOffset: offset });
    renderDay(s, day, offset);
    renderDayLength(s, day);
    renderDayBar(day);
    renderMoon(s, day, offset);
    renderCompass(day);
    renderEclipses(s);
    renderMonth(s);
    renderYear(s);
    renderYearList(s);
  }

  // ---------------------------------------------------------------------------------------
  // History: an entry is pushed when a value is committed (blur, Enter, a list item chosen, a
  // button); while the user types or steps through a list the entry is replaced. Each entry
  // records whether it is still being edited ({ committed: false }); only valid states enter it.

  function pending() {
    return history.state !== null && typeof history.state === 'object' && history.state.committed === false;
  }

  // Marks the entry being edited as committed: the next change pushes a new one.
  function settle() {
    if (pending()) history.replaceState({ committed: true }, '', location.search || '?');
  }

  function show(next) {
    state = next;
    writeForm(state);
    try {
      showErrors([]);
      render(state);
    } catch (e) {
      showErrors([errorMessage(e)]);
    }
  }

  // mode: 'edit' (typing, stepping through a list), 'commit' (blur, Enter), 'push' (a button,
  // a link), 'replace' (a page opened or returned to).
  function navigate(next, mode) {
    const url = urlFromState(next);
    if (mode === 'replace') {
      history.replaceState({ committed: true }, '', url);
    } else if (mode === 'edit') {
      if (pending()) history.replaceState({ committed: false }, '', url);
      else if (url !== location.search) history.pushState({ committed: false }, '', url);
    } else if (mode === 'commit' && pending()) {
      history.replaceState({ committed: true }, '', url);
    } else {
      settle();
      if (url !== location.search) history.pushState({ committed: true }, '', url);
    }
    show(next);
  }

  function goTo(next) {
    writeForm(next);
    navigate(next, 'push');
  }

  // The form read whole: the state it names is shown, or every fault in it and no almanac.
  // While typing (quiet) faults are not shown: a date half typed is not an error yet.
  function fromForm(mode, quiet = false) {
    const { state: next, errors } = stateFromForm();
    if (errors.length) {
      if (!quiet) showErrors(errors);
      return;
    }
    navigate(next, mode);
  }

  function wire() {
    const commitKeys = (el, onCommit) => {
      el.addEventListener('keydown', (ev) => {
        if (ev.key === 'Enter') {
          ev.preventDefault();
          onCommit();
        }
      });
    };
    // Lists: each change replaces the entry being edited; leaving the list or Enter commits.
    $('place').addEventListener('change', () => {
      const p = PLACES.find((x) => x.id === $('place').value);
      if (!p) return;
      $('lat').value = String(p.latitude);
      $('lon').value = String(p.longitude);
      $('height').value = String(p.height);
      fromForm('edit');
    });
    $('tz').addEventListener('change', () => fromForm('edit'));
    for (const id of ['place', 'tz']) {
      $(id).addEventListener('blur', settle);
      commitKeys($(id), settle);
    }
    // Coordinates: a value is committed when it changes (blur or Enter).
    const applyCoords = () => {
      $('place').value = '';
      fromForm('commit');
    };
    $('apply-coords').addEventListener('click', () => {
      $('place').value = '';
      fromForm('push');
    });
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
    // The date: typing replaces the entry once the date is whole and valid; blur or Enter
    // commits it, or reports what is wrong with it.
    $('date').addEventListener('input', () => fromForm('edit', true));
    const commitDate = () => {
      if (state && $('date').value === T.formatDate(state.date) && document.body.dataset.state === 'ready') settle();
      else fromForm('commit');
    };
    $('date').addEventListener('blur', commitDate);
    commitKeys($('date'), commitDate);
    const moveDate = (date) => {
      const base = state || stateFromForm().state;
      if (!base) return fromForm('push');
      if (date.year < 1901 || date.year > 2099) return showErrors([text().errors[9]]);
      goTo({ ...base, date });
    };
    $('prev').addEventListener('click', () => state && moveDate(addDays(state.date, -1)));
    $('next').addEventListener('click', () => state && moveDate(addDays(state.date, 1)));
    $('today').addEventListener('click', () => {
      $('date').value = T.formatDate(today($('tz').value || JST));
      fromForm('push');
    });
    $('lang').addEventListener('click', () => {
      lang = lang === 'ja' ? 'en' : 'ja';
      applyLanguage();
      if (document.body.dataset.state === 'ready' && state) {
        navigate(state, 'push');
      } else {
        const q = new URLSearchParams(location.search);
        if (lang === 'en') q.set('lang', 'en');
        else q.delete('lang');
        history.replaceState(history.state, '', `?${q}`);
        start2(false);
      }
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
          $('place').value = '';
          $('lat').value = String(round(pos.coords.latitude, 4));
          $('lon').value = String(round(pos.coords.longitude, 4));
          $('height').value = String(typeof altitude === 'number' && Number.isFinite(altitude) ? Math.round(altitude) : 0);
          // The device is where it is: its own zone is the zone of the place (JST for Japan).
          const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
          if (zone && zone !== 'Asia/Tokyo' && validZone(zone)) {
            if (![...$('tz').options].some((o) => o.value === zone)) $('tz').add(new Option(zone, zone));
            $('tz').value = zone;
          } else if (zone === 'Asia/Tokyo') {
            $('tz').value = JST;
          }
          fromForm('push');
          $('geo-status').textContent = t.geoDone;
        },
        (err) => {
          $('geo-status').textContent = t.geoFailed + err.message;
        },
        { enableHighAccuracy: false, timeout: 15000, maximumAge: 600000 },
      );
    });
    window.addEventListener('popstate', () => start2(true));
    // The year chart is drawn to the width it has: redrawn when that changes.
    let width = $('chart').clientWidth;
    new ResizeObserver(() => {
      const w = $('chart').clientWidth;
      if (w !== width && state && document.body.dataset.state === 'ready') {
        width = w;
        renderYear(state);
      }
    }).observe($('chart'));
  }

  // The page from its URL: the state it names, or every fault in it, no almanac, and the URL as
  // it was written (it changes only when the user gives a valid state).
  function start2(returning) {
    const { state: s, errors, form } = stateFromUrl(location.search);
    applyLanguage();
    if (errors.length) {
      state = null;
      writeForm(form);
      showErrors(errors);
      return;
    }
    if (returning) show(s);
    else navigate(s, 'replace');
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
      showErrors([errorMessage(e)]);
      return;
    }
    wire();
    start2(false);
    registerWorker();
  }

  // Offline: a service worker keeps the page and the module after the first visit (pages
  // served over http(s) only; a page opened from a file has no worker).
  // The manifest is linked here too: browsers refuse to read it from a file:// page.
  function registerWorker() {
    if (!/^https?:$/.test(location.protocol)) return;
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  start();
})();
