// tsukihi: the almanac of the Sun and the Moon, the C library compiled to WebAssembly.
//
// One ES module for Node (18 and later) and for browsers. load() instantiates tsukihi.wasm, which
// sits beside this file; the module imports nothing, so the bytes are all it needs. Every
// computation is the C library's own (its reentrant API); this file only moves numbers in and out
// of the module's memory and names them.
//
// The site builds a classic-script copy of this file (window.tsukihi), so that the page also runs
// from file://; keep the one `import.meta.url` line and the single export list at the end as they
// are, the build replaces exactly those.

const moduleUrl = import.meta.url; // module-url

// The structs of tsukihi.h as the library lays them out in the module's memory (wasm32:
// little-endian, 4-byte int32_t, doubles aligned to 8 bytes): each struct's size (`sizeof`) and
// the byte offset of each of its fields, under the header's own names. Every offset and size this
// file uses comes from here; tests/layout/check_layout.py compares each number of this block, and
// the constants below it, with the header as the C compiler reads it (sizeof and offsetof).
const LAYOUT = Object.freeze({
  event: Object.freeze({ sizeof: 24, status: 0, reserved: 4, hours: 8, angle: 16 }),
  day: Object.freeze({ sizeof: 400, size: 0, weekday: 4, events: 8, term: 200, phase: 204, term_hours: 208, phase_hours: 216, moon_age: 224, illuminated: 232, twilights: 240, day_length: 384, day_length_change: 392 }),
  instant: Object.freeze({ sizeof: 32, year: 0, month: 4, day: 8, reserved: 12, hours: 16, jd_ut: 24 }),
  phenomenon: Object.freeze({ sizeof: 40, what: 0, reserved: 4, when: 8 }),
  calendar: Object.freeze({ sizeof: 64, lunisolar_year: 0, lunisolar_month: 4, lunisolar_leap: 8, lunisolar_day: 12, rokuyo: 16, day_kanshi: 20, year_kanshi: 24, holiday: 28, seasonal_count: 32, seasonal: 36, reserved: 52 }),
  calendar_entry: Object.freeze({ sizeof: 24, kind: 0, what: 4, year: 8, month: 12, day: 16, reserved: 20 }),
  place_info: Object.freeze({ sizeof: 32, latitude: 0, longitude: 8, height: 16, region: 24, capital: 28 }),
  body_position: Object.freeze({ sizeof: 96, altitude: 0, airless_altitude: 8, azimuth: 16, right_ascension: 24, declination: 32, topocentric_right_ascension: 40, topocentric_declination: 48, hour_angle: 56, parallactic_angle: 64, distance: 72, topocentric_distance: 80, semidiameter: 88 }),
  position: Object.freeze({ sizeof: 264, size: 0, reserved: 4, jd_ut: 8, delta_t: 16, sidereal_time: 24, equation_of_time: 32, sun: 40, moon: 136, moon_elongation: 232, moon_phase_angle: 240, moon_illuminated: 248, moon_bright_limb: 256 }),
  lunar_eclipse: Object.freeze({ sizeof: 256, size: 0, type: 4, penumbral_magnitude: 8, umbral_magnitude: 16, gamma: 24, contacts: 32 }),
  solar_eclipse: Object.freeze({ sizeof: 80, size: 0, type: 4, central: 8, reserved: 12, magnitude: 16, gamma: 24, latitude: 32, longitude: 40, greatest: 48 }),
  eclipse_contact: Object.freeze({ sizeof: 48, status: 0, reserved: 4, altitude: 8, when: 16 }),
  local_eclipse: Object.freeze({ sizeof: 368, size: 0, type: 4, visible: 8, reserved: 12, magnitude: 16, obscuration: 24, contacts: 32 }),
});
const SEASONAL_SLOTS = 4; // the length of tsukihi_calendar.seasonal
const INT32_SIZE = 4;
const DOUBLE_SIZE = 8;
const COUNT_ROOM = 8; // after a list: its int32_t count (8 bytes keep the buffer whole doubles)

// The constants of the header that this file passes or reads.
const MAX_TERMS = 30; // TSUKIHI_TERMS_PER_YEAR
const MAX_PHASES = 52; // TSUKIHI_MAX_PHASES_PER_YEAR
const MAX_ENTRIES = 72; // TSUKIHI_MAX_CALENDAR_ENTRIES
const MAX_CALENDAR_DAYS = 366; // TSUKIHI_MAX_CALENDAR_DAYS
// Kinds of calendar name (TSUKIHI_NAME_*) and of calendar entry (TSUKIHI_ENTRY_*).
const NAME_ROKUYO = 1;
const NAME_KANSHI = 2;
const NAME_HOLIDAY = 3;
const NAME_SEASONAL = 4;
const ENTRY_KINDS = Object.freeze({ 1: 'holiday', 2: 'seasonal' });

// The module's result buffer of computeDay: the day, then (at OUT_OFFSET) the out-parameters of
// the other calls, a tsukihi_instant at most.
// The sizes of tsukihi_day: the first version's (TSUKIHI_DAY_SIZE_V1, the smallest the library
// accepts) and the whole struct's (TSUKIHI_DAY_SIZE_V2, with the twilights and the day length),
// which the module passes; a library that fills only the first version says so in `size`.
const DAY_SIZE = 240;
const DAY_FULL_SIZE = 400;
const OUT_OFFSET = DAY_FULL_SIZE;
const SCRATCH_SIZE = 512;

/** The eight events, in the order of tsukihi_day.events (TSUKIHI_EVENT_*). */
const EVENTS = Object.freeze([
  'sunrise',
  'sunset',
  'sunTransit',
  'morningTwilight',
  'eveningTwilight',
  'moonrise',
  'moonset',
  'moonTransit',
]);

/** The world's twilights, in the order of tsukihi_day.twilights (TSUKIHI_TWILIGHT_*). */
const TWILIGHTS = Object.freeze([
  'civilDawn',
  'civilDusk',
  'nauticalDawn',
  'nauticalDusk',
  'astronomicalDawn',
  'astronomicalDusk',
]);

/** An event's status by its code (TSUKIHI_STATUS_*). */
const STATUSES = Object.freeze(['ok', 'none', 'above', 'below']);

/** The Moon's principal phases by their code (TSUKIHI_PHASE_*). */
const PHASES = Object.freeze(['new', 'firstQuarter', 'full', 'lastQuarter']);

/** A return code of the library other than TSUKIHI_OK, with the library's text for it. */
class TsukihiError extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'TsukihiError';
    this.code = code;
  }
}

/** Hours of the day as "HH:MM", rounded to the nearest minute as the tsukihi program rounds. */
function formatTime(hours) {
  if (typeof hours !== 'number' || !Number.isFinite(hours)) return null;
  const minutes = Math.round(hours * 60);
  const h = Math.trunc(minutes / 60);
  const m = minutes - h * 60;
  return `${String(h).padStart(2, '0')}:${String(m).padStart(2, '0')}`;
}

/** "YYYY-MM-DD" to { year, month, day }; null when the text is not of that form. */
function parseDate(text) {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text));
  if (!match) return null;
  return { year: Number(match[1]), month: Number(match[2]), day: Number(match[3]) };
}

/** { year, month, day } to "YYYY-MM-DD". */
function formatDate({ year, month, day }) {
  return `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

const zoneFormats = new Map();
function zoneFormat(timeZone) {
  let dtf = zoneFormats.get(timeZone);
  if (!dtf) {
    // Throws a RangeError for a name that is not a time zone.
    dtf = new Intl.DateTimeFormat('en-US', {
      timeZone,
      hourCycle: 'h23',
      year: 'numeric',
      month: 'numeric',
      day: 'numeric',
      hour: 'numeric',
      minute: 'numeric',
      second: 'numeric',
    });
    zoneFormats.set(timeZone, dtf);
  }
  return dtf;
}

function zoneFields(timeZone, ms) {
  const fields = {};
  for (const part of zoneFormat(timeZone).formatToParts(new Date(ms))) {
    if (part.type !== 'literal') fields[part.type] = Number(part.value);
  }
  return fields;
}

function offsetAtInstant(timeZone, ms) {
  const f = zoneFields(timeZone, ms);
  const asUtc = Date.UTC(f.year, f.month - 1, f.day, f.hour % 24, f.minute, f.second);
  return (asUtc - Math.floor(ms / 1000) * 1000) / 3600000;
}

/**
 * The UTC offset in hours of an IANA time zone on a civil date: the offset in force at local
 * noon, as the almanac takes one offset for the whole date. Uses the runtime's Intl zone data.
 */
function utcOffsetOf(timeZone, year, month, day) {
  const noon = Date.UTC(year, month - 1, day, 12);
  let offset = offsetAtInstant(timeZone, noon);
  for (let i = 0; i < 3; ++i) {
    const next = offsetAtInstant(timeZone, noon - offset * 3600000);
    if (next === offset) break;
    offset = next;
  }
  return offset;
}

// The eclipses: the kinds by TSUKIHI_ECLIPSE_ code, the contacts by TSUKIHI_CONTACT_ index (of a
// lunar eclipse, and of a solar eclipse seen from a place; null for a slot it does not use), and
// the names the Japanese almanac and the English catalogues give them.
const ECLIPSE_TYPES = Object.freeze(['none', 'penumbral', 'partial', 'annular', 'total', 'hybrid']);
const LUNAR_CONTACTS = Object.freeze(['p1', 'u1', 'u2', 'greatest', 'u3', 'u4', 'p4']);
const SOLAR_CONTACTS = Object.freeze(['first', null, 'second', 'maximum', 'third', null, 'last']);
const CONTACT_GREATEST = 3;
const MAX_ECLIPSES = 5; // TSUKIHI_MAX_ECLIPSES_PER_YEAR
const ECLIPSE_NAMES = Object.freeze({
  'solar partial': ['部分日食', 'Partial solar eclipse'],
  'solar annular': ['金環日食', 'Annular solar eclipse'],
  'solar total': ['皆既日食', 'Total solar eclipse'],
  'solar hybrid': ['金環皆既日食', 'Hybrid solar eclipse'],
  'lunar penumbral': ['半影月食', 'Penumbral lunar eclipse'],
  'lunar partial': ['部分月食', 'Partial lunar eclipse'],
  'lunar total': ['皆既月食', 'Total lunar eclipse'],
});

const MS_PER_HOUR = 3600000;
const MS_PER_DAY = 86400000;
const UNIX_EPOCH_JD = 2440587.5; // the Julian Day of 1970-01-01 0h UTC

/** The instant of an hour of a civil date whose clock is utcOffset hours ahead of UTC, as a Date (to the millisecond, kept within the date). */
function dateAt(year, month, day, hours, utcOffset) {
  const ms = Math.min(Math.round(hours * MS_PER_HOUR), MS_PER_DAY - 1);
  return new Date(Date.UTC(year, month - 1, day) + ms - Math.round(utcOffset * MS_PER_HOUR));
}

/** The instant of a Julian Day (UT) as a Date. */
function dateOfJd(jdUt) {
  return new Date(Math.round((jdUt - UNIX_EPOCH_JD) * MS_PER_DAY));
}

/**
 * The UTC offset in hours of a call's clock on a civil date: options.utcOffset (default 9, JST),
 * or the offset of the IANA zone options.timeZone at local noon of the date, as the tsukihi
 * program's --tz takes it.
 */
function clockOffset(options, year, month, day) {
  const { timeZone, utcOffset } = checkClock(options);
  if (timeZone === undefined) return utcOffset ?? 9;
  return utcOffsetOf(timeZone, year, month, day); // a RangeError for a name that is no zone
}

// The offsets a zone's clock keeps over a year, from those of its ends and its middle (a zone may
// change its offset at New Year): the year's lists are made at each of them.
function yearOffsets(options, year) {
  return [...new Set([[1, 1], [7, 1], [12, 31]].map(([m, d]) => clockOffset(options, year, m, d)))];
}

/** Today's civil date in an IANA time zone (default Asia/Tokyo), as { year, month, day }. */
function todayIn(timeZone = 'Asia/Tokyo', now = Date.now()) {
  const f = zoneFields(timeZone, now);
  return { year: f.year, month: f.month, day: f.day };
}

// Options that name a clock: { utcOffset } or { timeZone } (a string), not both; returned as
// given.
function checkClock(options) {
  if (options === null || typeof options !== 'object') throw new TypeError(`expected { utcOffset } or { timeZone }, got ${options}`);
  const { timeZone, utcOffset } = options;
  if (timeZone !== undefined && utcOffset !== undefined) throw new TypeError('give utcOffset or timeZone, not both');
  if (utcOffset !== undefined) checkNumber('utcOffset', utcOffset);
  if (timeZone !== undefined && typeof timeZone !== 'string') throw new TypeError(`timeZone: expected a string, got ${typeof timeZone}`);
  return options;
}

function checkNumber(name, value) {
  if (typeof value !== 'number') throw new TypeError(`${name}: expected a number, got ${typeof value}`);
}

function checkInteger(name, value) {
  checkNumber(name, value);
  if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647) {
    throw new TypeError(`${name}: expected an integer, got ${value}`);
  }
}

function dateArguments(options) {
  let { year, month, day } = options;
  if (options.date !== undefined) {
    const parsed = typeof options.date === 'string' ? parseDate(options.date) : options.date;
    if (!parsed) throw new TypeError(`date: '${options.date}' is not YYYY-MM-DD`);
    ({ year, month, day } = parsed);
  }
  checkInteger('year', year);
  checkInteger('month', month);
  checkInteger('day', day);
  return { year, month, day };
}

/** The library, instantiated: every method calls the C functions of one module instance. */
class Tsukihi {
  constructor(instance) {
    /** The module's exports: the C functions by their C names, memory, malloc and free. */
    this.raw = instance.exports;
    this.decoder = new TextDecoder('utf-8');
    this.scratch = this.raw.malloc(SCRATCH_SIZE);
    if (!this.scratch) throw new Error('tsukihi: no memory for the result buffer');
  }

  view() {
    // A new view each time: the module's memory cannot grow today, but a view is cheap.
    return new DataView(this.raw.memory.buffer);
  }

  /** A zero-terminated UTF-8 string of the module's memory; null for a null pointer. */
  string(pointer) {
    if (!pointer) return null;
    const bytes = new Uint8Array(this.raw.memory.buffer);
    let end = pointer;
    while (bytes[end] !== 0) ++end;
    return this.decoder.decode(bytes.subarray(pointer, end));
  }

  check(code) {
    if (code !== 0) throw new TsukihiError(code, this.errorText(code));
  }

  /** The library's version, "1.1.0". */
  version() {
    return this.string(this.raw.tsukihi_version());
  }

  /** The library's English text for a return code. */
  errorText(code) {
    checkInteger('code', code);
    return this.string(this.raw.tsukihi_error_text(code));
  }

  /** The name of a solar term or seasonal day by its degree: "立春", or in English; else null. */
  termName(degree, lang = 'ja') {
    checkInteger('degree', degree);
    const fn = lang === 'en' ? this.raw.tsukihi_term_name_en : this.raw.tsukihi_term_name;
    return this.string(fn(degree));
  }

  /** The romanised reading of a solar term or seasonal day by its degree: "Risshun", "Doyō"; else null. */
  termReading(degree) {
    checkInteger('degree', degree);
    return this.string(this.raw.tsukihi_term_reading(degree));
  }

  /**
   * The almanac of one civil date at one place:
   *   { latitude, longitude, height = 0, date: 'YYYY-MM-DD' (or year, month, day),
   *     utcOffset = 9 or timeZone: 'Europe/London' (its offset at local noon of the date) }
   * Throws TsukihiError (with the library's code) for arguments the library refuses.
   */
  computeDay(options) {
    const { latitude, longitude, height = 0 } = options;
    checkNumber('latitude', latitude);
    checkNumber('longitude', longitude);
    checkNumber('height', height);
    const { year, month, day } = dateArguments(options);
    const utcOffset = clockOffset(options, year, month, day);
    const p = this.scratch;
    new Uint8Array(this.raw.memory.buffer, p, DAY_FULL_SIZE).fill(0);
    this.view().setUint32(p + LAYOUT.day.size, DAY_FULL_SIZE, true);
    // A run of one date: the very day that computeDays gives the date in any run.
    this.check(
      this.raw.tsukihi_compute_days(latitude, longitude, height, year, month, day, 1, utcOffset, p),
    );
    return this.readDay(p, { year, month, day }, utcOffset, options.timeZone ?? null);
  }

  // The day that the library wrote at p, for the civil date on the clock utcOffset.
  readDay(p, { year, month, day }, utcOffset, timeZone) {
    const v = this.view();
    const E = LAYOUT.event;
    const readEvents = (names, first) => {
      const events = {};
      names.forEach((key, i) => {
        const at = first + i * E.sizeof;
        const status = STATUSES[v.getInt32(at + E.status, true)];
        const ok = status === 'ok';
        const hours = v.getFloat64(at + E.hours, true);
        events[key] = {
          status,
          hours: ok ? hours : null,
          angle: ok ? v.getFloat64(at + E.angle, true) : null,
          time: ok ? formatTime(hours) : null,
          at: ok ? dateAt(year, month, day, hours, utcOffset) : null,
        };
      });
      return events;
    };
    const events = readEvents(EVENTS, p + LAYOUT.day.events);
    // The twilights and the day length, from a library that filled the second version.
    const full = v.getUint32(p + LAYOUT.day.size, true) >= DAY_FULL_SIZE;
    const termDegree = v.getInt32(p + LAYOUT.day.term, true);
    const phaseIndex = v.getInt32(p + LAYOUT.day.phase, true);
    const termHours = v.getFloat64(p + LAYOUT.day.term_hours, true);
    const phaseHours = v.getFloat64(p + LAYOUT.day.phase_hours, true);
    return {
      year,
      month,
      day,
      date: formatDate({ year, month, day }),
      utcOffset,
      timeZone,
      weekday: v.getInt32(p + LAYOUT.day.weekday, true),
      events,
      term:
        termDegree >= 0
          ? {
              degree: termDegree,
              name: this.termName(termDegree),
              nameEn: this.termName(termDegree, 'en'),
              hours: termHours,
              time: formatTime(termHours),
              at: dateAt(year, month, day, termHours, utcOffset),
            }
          : null,
      phase:
        phaseIndex >= 0 && phaseIndex < PHASES.length
          ? { ...this.phase(phaseIndex), hours: phaseHours, time: formatTime(phaseHours), at: dateAt(year, month, day, phaseHours, utcOffset) }
          : null,
      moonAge: v.getFloat64(p + LAYOUT.day.moon_age, true),
      illuminated: v.getFloat64(p + LAYOUT.day.illuminated, true),
      twilights: full ? readEvents(TWILIGHTS, p + LAYOUT.day.twilights) : null,
      dayLength: full ? v.getFloat64(p + LAYOUT.day.day_length, true) : null,
      dayLengthChange: full ? v.getFloat64(p + LAYOUT.day.day_length_change, true) : null,
    };
  }

  /**
   * The almanac of every date from `from` to `to`, both included, at one place:
   *   { latitude, longitude, height = 0, from, to: 'YYYY-MM-DD' (or { year, month, day }),
   *     utcOffset = 9 or timeZone }
   * On a zone's clock each date takes the offset of its own local noon. `to` before `from`
   * throws a RangeError; a date the library refuses throws its TsukihiError before any day.
   */
  computeDays(options) {
    const { from, to, ...place } = options;
    const [first, last] = [['from', from], ['to', to]].map(([name, value]) => {
      if (value === undefined || value === null) throw new TypeError(`${name}: expected 'YYYY-MM-DD' or { year, month, day }`);
      return dateArguments({ date: value });
    });
    // The library checks both ends (a date that does not exist, a year outside 1901 to 2099).
    for (const end of [first, last]) this.julianDay({ ...end, utcOffset: 0 });
    const start = Date.UTC(first.year, first.month - 1, first.day);
    const count = Math.round((Date.UTC(last.year, last.month - 1, last.day) - start) / MS_PER_DAY) + 1;
    if (count < 1) throw new RangeError(`to (${formatDate(last)}) is before from (${formatDate(first)})`);
    const { latitude, longitude, height = 0 } = place;
    checkNumber('latitude', latitude);
    checkNumber('longitude', longitude);
    checkNumber('height', height);
    const dates = [];
    for (let i = 0; i < count; ++i) {
      const d = new Date(start + i * MS_PER_DAY);
      const date = { year: d.getUTCFullYear(), month: d.getUTCMonth() + 1, day: d.getUTCDate() };
      dates.push({ date, utcOffset: clockOffset(place, date.year, date.month, date.day) });
    }
    // One library call (tsukihi_compute_days) for each run of dates on one offset.
    const days = [];
    for (let i = 0; i < count; ) {
      let n = 1;
      while (i + n < count && n < MAX_CALENDAR_DAYS && dates[i + n].utcOffset === dates[i].utcOffset) ++n;
      const { date, utcOffset } = dates[i];
      this.withBuffer(n * DAY_FULL_SIZE, (p) => {
        for (let k = 0; k < n; ++k) this.view().setUint32(p + k * DAY_FULL_SIZE + LAYOUT.day.size, DAY_FULL_SIZE, true);
        this.check(
          this.raw.tsukihi_compute_days(latitude, longitude, height, date.year, date.month, date.day, n, utcOffset, p),
        );
        for (let k = 0; k < n; ++k) days.push(this.readDay(p + k * DAY_FULL_SIZE, dates[i + k].date, utcOffset, place.timeZone ?? null));
      });
      i += n;
    }
    return days;
  }

  /** The name of a principal phase of the Moon (0 new ... 3 last quarter): "満月"; else null. */
  phaseName(phase, lang = 'ja') {
    checkInteger('phase', phase);
    const fn = lang === 'en' ? this.raw.tsukihi_phase_name_en : this.raw.tsukihi_phase_name;
    return this.string(fn(phase));
  }

  phase(index) {
    return { index, key: PHASES[index], name: this.phaseName(index), nameEn: this.phaseName(index, 'en') };
  }

  /**
   * A name of the Japanese calendar: kind 'rokuyo' (0 大安 ... 5 仏滅), 'kanshi' (0 甲子 ...
   * 59 癸亥), 'holiday' (1 元日 ...) or 'seasonal' (0 節分 ... 10 二百二十日); null when out of range.
   */
  calendarName(kind, value, lang = 'ja') {
    const code = { rokuyo: NAME_ROKUYO, kanshi: NAME_KANSHI, holiday: NAME_HOLIDAY, seasonal: NAME_SEASONAL }[kind];
    if (code === undefined) throw new TypeError(`kind: '${kind}' is not rokuyo, kanshi, holiday or seasonal`);
    checkInteger('value', value);
    return this.string(this.raw.tsukihi_calendar_name(code, value, lang === 'en' ? 1 : 0));
  }

  /**
   * A built-in place by its index (0 to placeCount() - 1): its names in romaji and kanji, its
   * prefecture and region, its position (WGS 84, metres) and whether it is a prefectural capital.
   */
  place(index) {
    checkInteger('index', index);
    const out = this.scratch + DAY_SIZE;
    this.check(this.raw.tsukihi_place(index, out));
    const v = this.view();
    const name = (form) => this.string(this.raw.tsukihi_place_name(index, form));
    // tsukihi_place_info: three doubles, then the region and the capital flag as int32.
    return {
      index,
      name: name(0),
      nameJa: name(1),
      prefecture: name(2),
      prefectureJa: name(3),
      region: name(4),
      regionJa: name(5),
      latitude: v.getFloat64(out + LAYOUT.place_info.latitude, true),
      longitude: v.getFloat64(out + LAYOUT.place_info.longitude, true),
      height: v.getFloat64(out + LAYOUT.place_info.height, true),
      capital: v.getInt32(out + LAYOUT.place_info.capital, true) === 1,
    };
  }

  /** The number of built-in places. */
  placeCount() {
    return this.raw.tsukihi_place_count();
  }

  /**
   * The built-in place a spelling names, as the tsukihi program's --place finds it: romaji in
   * any case with long vowels written out or not (kochi, kouchi, Kōchi), with -to, -do, -fu,
   * -ken or -shi (tokyo-to, hakodate-shi), or kanji (高知, 札幌市, 大阪府); null for none.
   */
  findPlace(spelling) {
    if (typeof spelling !== 'string') throw new TypeError('spelling: expected a string');
    const bytes = new TextEncoder().encode(spelling);
    // No place's name comes near this length; longer text names none.
    if (bytes.length >= SCRATCH_SIZE - DAY_SIZE) return null;
    const at = this.scratch + DAY_SIZE;
    const memory = new Uint8Array(this.raw.memory.buffer);
    memory.set(bytes, at);
    memory[at + bytes.length] = 0;
    const index = this.raw.tsukihi_find_place(at);
    return index < 0 ? null : this.place(index);
  }

  named(kind, index) {
    return { index, name: this.calendarName(kind, index), nameEn: this.calendarName(kind, index, 'en') };
  }

  // Runs fn with a buffer of the module's memory, freed afterwards.
  withBuffer(size, fn) {
    const p = this.raw.malloc(size);
    if (!p) throw new Error('tsukihi: out of memory');
    try {
      new Uint8Array(this.raw.memory.buffer, p, size).fill(0);
      return fn(p);
    } finally {
      this.raw.free(p);
    }
  }

  instant(v, at) {
    const I = LAYOUT.instant;
    const year = v.getInt32(at + I.year, true);
    const month = v.getInt32(at + I.month, true);
    const day = v.getInt32(at + I.day, true);
    const hours = v.getFloat64(at + I.hours, true);
    const jdUt = v.getFloat64(at + I.jd_ut, true);
    return { date: formatDate({ year, month, day }), year, month, day, hours, time: formatTime(hours), jdUt, at: dateOfJd(jdUt) };
  }

  phenomena(fn, year, utcOffset, capacity) {
    checkInteger('year', year);
    checkNumber('utcOffset', utcOffset);
    const P = LAYOUT.phenomenon;
    return this.withBuffer(capacity * P.sizeof + COUNT_ROOM, (p) => {
      const countAt = p + capacity * P.sizeof;
      this.check(fn(year, utcOffset, p, capacity, countAt));
      const v = this.view();
      const count = Math.min(v.getInt32(countAt, true), capacity);
      const out = [];
      for (let i = 0; i < count; ++i) {
        const at = p + i * P.sizeof;
        out.push({ what: v.getInt32(at + P.what, true), ...this.instant(v, at + P.when) });
      }
      return out;
    });
  }

  // The terms or phases of a year on a clock: a UTC offset (a number), or options { utcOffset }
  // or { timeZone }. On a zone's clock an instant is kept where its date, on the offset in force
  // at it, falls in the year, as the tsukihi program lists them.
  phenomenaOnClock(fn, year, clock, capacity) {
    if (clock === undefined || typeof clock === 'number') return this.phenomena(fn, year, clock ?? 9, capacity);
    checkInteger('year', year);
    const options = checkClock(clock);
    if (options.timeZone === undefined) return this.phenomena(fn, year, options.utcOffset ?? 9, capacity);
    const found = [];
    for (const offset of yearOffsets(options, year)) {
      for (const { what, jdUt } of this.phenomena(fn, year, offset, capacity)) {
        if (found.some((f) => f.what === what && Math.abs(f.jdUt - jdUt) < 1)) continue;
        const when = this.civilTime(jdUt, this.offsetAt(options, jdUt));
        if (when.year === year) found.push({ what, ...when });
      }
    }
    return found.sort((a, b) => a.jdUt - b.jdUt);
  }

  /**
   * The solar terms and seasonal days of a year, in order of time, on a clock: a UTC offset
   * (default 9) or options { utcOffset } or { timeZone } (each instant on the offset in force at
   * it).
   */
  yearTerms(year, clock = 9) {
    return this.phenomenaOnClock(this.raw.tsukihi_year_terms, year, clock, MAX_TERMS).map(({ what, ...when }) => ({
      degree: what,
      name: this.termName(what),
      nameEn: this.termName(what, 'en'),
      ...when,
    }));
  }

  /** The principal phases of the Moon of a year, in order of time, on a clock as yearTerms. */
  yearPhases(year, clock = 9) {
    return this.phenomenaOnClock(this.raw.tsukihi_year_phases, year, clock, MAX_PHASES).map(({ what, ...when }) => ({
      ...this.phase(what),
      ...when,
    }));
  }

  // The solar or lunar eclipses of a year at one UTC offset, as the library lists them.
  eclipsesAt(solar, year, utcOffset) {
    const L = solar ? LAYOUT.solar_eclipse : LAYOUT.lunar_eclipse;
    const fn = solar ? this.raw.tsukihi_year_solar_eclipses : this.raw.tsukihi_year_lunar_eclipses;
    return this.withBuffer(MAX_ECLIPSES * L.sizeof + COUNT_ROOM, (p) => {
      const countAt = p + MAX_ECLIPSES * L.sizeof;
      this.view().setUint32(p + L.size, L.sizeof, true);
      this.check(fn(year, utcOffset, p, MAX_ECLIPSES, countAt));
      const v = this.view();
      const count = Math.min(v.getInt32(countAt, true), MAX_ECLIPSES);
      const out = [];
      for (let i = 0; i < count; ++i) {
        const at = p + i * L.sizeof;
        const type = ECLIPSE_TYPES[v.getInt32(at + L.type, true)] ?? 'none';
        const e = { kind: solar ? 'solar' : 'lunar', type, gamma: v.getFloat64(at + L.gamma, true) };
        if (solar) {
          e.jdUt = v.getFloat64(at + L.greatest + LAYOUT.instant.jd_ut, true);
          e.magnitude = v.getFloat64(at + L.magnitude, true);
          e.central = v.getInt32(at + L.central, true) === 1;
          e.latitude = v.getFloat64(at + L.latitude, true);
          e.longitude = v.getFloat64(at + L.longitude, true);
        } else {
          e.umbralMagnitude = v.getFloat64(at + L.umbral_magnitude, true);
          e.penumbralMagnitude = v.getFloat64(at + L.penumbral_magnitude, true);
          e.contactJds = LUNAR_CONTACTS.map((_, k) => v.getFloat64(at + L.contacts + k * LAYOUT.instant.sizeof + LAYOUT.instant.jd_ut, true));
          e.jdUt = e.contactJds[CONTACT_GREATEST];
        }
        out.push(e);
      }
      return out;
    });
  }

  // The offset (hours) of a call's clock at an instant: options.utcOffset (default 9), or the
  // offset of options.timeZone in force at that instant.
  offsetAt(options, jdUt) {
    const { timeZone, utcOffset } = options;
    if (timeZone === undefined) return utcOffset ?? 9;
    return offsetAtInstant(timeZone, Math.floor((jdUt - UNIX_EPOCH_JD) * MS_PER_DAY));
  }

  /**
   * The solar and lunar eclipses whose greatest eclipse falls in the year on a clock, in order of
   * time: options { utcOffset = 9 } or { timeZone } (each instant on the offset in force at it).
   * Each: { kind: 'solar' | 'lunar', type, name, nameEn, greatest (an Instant on the clock), at
   * (the Date of greatest eclipse), jdUt, gamma }, a solar one with magnitude, central, latitude
   * and longitude of greatest eclipse, a lunar one with umbralMagnitude, penumbralMagnitude and
   * contacts { p1, u1, u2, greatest, u3, u4, p4 } (Instants; those its type has).
   */
  yearEclipses(year, options = {}) {
    checkInteger('year', year);
    const { timeZone, utcOffset } = checkClock(options);
    // An eclipse is kept where its date, on the offset in force at its greatest eclipse, falls in
    // the year, as the tsukihi program lists them.
    const offsets = timeZone === undefined ? [utcOffset ?? 9] : yearOffsets({ timeZone }, year);
    const found = [];
    for (const offset of offsets) {
      for (const solar of [true, false]) {
        for (const e of this.eclipsesAt(solar, year, offset)) {
          if (found.some((f) => Math.abs(f.jdUt - e.jdUt) < 1)) continue;
          const greatest = this.civilTime(e.jdUt, this.offsetAt(options, e.jdUt));
          if (greatest.year !== year) continue;
          const [name, nameEn] = ECLIPSE_NAMES[`${e.kind} ${e.type}`] ?? ['', ''];
          const { contactJds, ...rest } = e;
          const eclipse = { ...rest, name, nameEn, greatest, at: greatest.at };
          if (contactJds) {
            eclipse.contacts = {};
            contactJds.forEach((jd, k) => {
              if (jd !== 0) eclipse.contacts[LUNAR_CONTACTS[k]] = this.civilTime(jd, this.offsetAt(options, jd));
            });
          }
          found.push(eclipse);
        }
      }
    }
    return found.sort((a, b) => a.jdUt - b.jdUt);
  }

  /**
   * What a place sees of an eclipse: options { latitude, longitude, height = 0, eclipse (one of
   * yearEclipses) or kind ('solar' | 'lunar') with jdUt or time (a Date) near its new or full
   * moon, utcOffset = 9 or timeZone }. Returns { kind, type (for the Sun as seen there, 'none'
   * when the eclipse misses the place), visible, magnitude, obscuration, contacts } with contacts
   * by name (solar: first, second, maximum, third, last; lunar: p1 ... p4 as yearEclipses), each
   * { altitude, above, and the instant's fields (null for a solar contact with the Sun below the
   * horizon) }, those the eclipse has there.
   */
  localEclipse(options) {
    const { latitude, longitude, height = 0, eclipse } = options;
    checkNumber('latitude', latitude);
    checkNumber('longitude', longitude);
    checkNumber('height', height);
    const kind = eclipse?.kind ?? options.kind;
    if (kind !== 'solar' && kind !== 'lunar') throw new TypeError(`kind: expected 'solar' or 'lunar', got ${kind}`);
    let jdUt = eclipse?.jdUt ?? options.jdUt;
    if (jdUt === undefined && options.time instanceof Date) jdUt = options.time.getTime() / MS_PER_DAY + UNIX_EPOCH_JD;
    checkNumber('jdUt', jdUt);
    const offset = this.offsetAt(options, jdUt);
    checkNumber('utcOffset', offset);
    const L = LAYOUT.local_eclipse;
    const C = LAYOUT.eclipse_contact;
    const solar = kind === 'solar';
    return this.withBuffer(L.sizeof, (p) => {
      this.view().setUint32(p + L.size, L.sizeof, true);
      const fn = solar ? this.raw.tsukihi_local_solar_eclipse : this.raw.tsukihi_local_lunar_eclipse;
      this.check(fn(latitude, longitude, height, jdUt, offset, p));
      const v = this.view();
      const contacts = {};
      (solar ? SOLAR_CONTACTS : LUNAR_CONTACTS).forEach((name, k) => {
        const at = p + L.contacts + k * C.sizeof;
        const status = STATUSES[v.getInt32(at + C.status, true)];
        if (name === null || status === 'none') return;
        const jd = v.getFloat64(at + C.when + LAYOUT.instant.jd_ut, true);
        const when = jd === 0 ? null : this.civilTime(jd, this.offsetAt(options, jd));
        contacts[name] = { ...(when ?? { at: null }), altitude: v.getFloat64(at + C.altitude, true), above: status === 'ok' };
      });
      return {
        kind,
        type: ECLIPSE_TYPES[v.getInt32(p + L.type, true)] ?? 'none',
        visible: v.getInt32(p + L.visible, true) === 1,
        magnitude: v.getFloat64(p + L.magnitude, true),
        obscuration: v.getFloat64(p + L.obscuration, true),
        contacts,
      };
    });
  }

  /** The Julian Day (UT) of an hour of a civil date: { date (or year, month, day), utcOffset = 9, hours = 0 }. */
  julianDay(options) {
    const { utcOffset = 9, hours = 0 } = options;
    checkNumber('utcOffset', utcOffset);
    checkNumber('hours', hours);
    const { year, month, day } = dateArguments(options);
    const out = this.scratch + OUT_OFFSET;
    this.check(this.raw.tsukihi_julian_day(year, month, day, utcOffset, hours, out));
    return this.view().getFloat64(out, true);
  }

  /** The civil date and hour at a UTC offset (default 9) of a Julian Day (UT). */
  civilTime(jdUt, utcOffset = 9) {
    checkNumber('jdUt', jdUt);
    checkNumber('utcOffset', utcOffset);
    const out = this.scratch + OUT_OFFSET;
    this.check(this.raw.tsukihi_civil_time(jdUt, utcOffset, out));
    return this.instant(this.view(), out);
  }

  /**
   * Where the Sun and the Moon stand at an instant for a place:
   *   { latitude, longitude, height = 0, and the instant as jdUt (a Julian Day, UT), or time (a
   *     Date), or date: 'YYYY-MM-DD' (or year, month, day) with hours = 0 and utcOffset = 9 }
   * Returns { jdUt, deltaT, siderealTime, equationOfTime, sun, moon, moonElongation,
   * moonPhaseAngle, moonIlluminated, moonBrightLimb }, each body { altitude, airlessAltitude,
   * azimuth, rightAscension, declination, topocentricRightAscension, topocentricDeclination,
   * hourAngle, parallacticAngle, distance, topocentricDistance, semidiameter } in degrees, the
   * distances in AU for the Sun and km for the Moon.
   */
  position(options) {
    const { latitude, longitude, height = 0 } = options;
    checkNumber('latitude', latitude);
    checkNumber('longitude', longitude);
    checkNumber('height', height);
    const P = LAYOUT.position;
    const p = this.scratch; // the position fits the buffer's room for the day
    new Uint8Array(this.raw.memory.buffer, p, P.sizeof).fill(0);
    this.view().setUint32(p + P.size, P.sizeof, true);
    let jdUt = options.jdUt;
    if (jdUt === undefined && options.time !== undefined) {
      if (!(options.time instanceof Date) || Number.isNaN(options.time.getTime())) {
        throw new TypeError('time: must be a valid Date');
      }
      jdUt = options.time.getTime() / 86400000 + 2440587.5;
    }
    if (jdUt !== undefined) {
      checkNumber('jdUt', jdUt);
      this.check(this.raw.tsukihi_compute_position(latitude, longitude, height, jdUt, p));
    } else {
      const { utcOffset = 9, hours = 0 } = options;
      checkNumber('utcOffset', utcOffset);
      checkNumber('hours', hours);
      const { year, month, day } = dateArguments(options);
      this.check(
        this.raw.tsukihi_compute_position_civil(latitude, longitude, height, year, month, day, utcOffset, hours, p),
      );
    }
    const v = this.view();
    const B = LAYOUT.body_position;
    const body = (at) => ({
      altitude: v.getFloat64(at + B.altitude, true),
      airlessAltitude: v.getFloat64(at + B.airless_altitude, true),
      azimuth: v.getFloat64(at + B.azimuth, true),
      rightAscension: v.getFloat64(at + B.right_ascension, true),
      declination: v.getFloat64(at + B.declination, true),
      topocentricRightAscension: v.getFloat64(at + B.topocentric_right_ascension, true),
      topocentricDeclination: v.getFloat64(at + B.topocentric_declination, true),
      hourAngle: v.getFloat64(at + B.hour_angle, true),
      parallacticAngle: v.getFloat64(at + B.parallactic_angle, true),
      distance: v.getFloat64(at + B.distance, true),
      topocentricDistance: v.getFloat64(at + B.topocentric_distance, true),
      semidiameter: v.getFloat64(at + B.semidiameter, true),
    });
    return {
      jdUt: v.getFloat64(p + P.jd_ut, true),
      deltaT: v.getFloat64(p + P.delta_t, true),
      siderealTime: v.getFloat64(p + P.sidereal_time, true),
      equationOfTime: v.getFloat64(p + P.equation_of_time, true),
      sun: body(p + P.sun),
      moon: body(p + P.moon),
      moonElongation: v.getFloat64(p + P.moon_elongation, true),
      moonPhaseAngle: v.getFloat64(p + P.moon_phase_angle, true),
      moonIlluminated: v.getFloat64(p + P.moon_illuminated, true),
      moonBrightLimb: v.getFloat64(p + P.moon_bright_limb, true),
    };
  }

  /** The Moon's phase at a Julian Day (UT): { elongation, phaseAngle, illuminated }. */
  moonPhase(jdUt) {
    checkNumber('jdUt', jdUt);
    const out = this.scratch + OUT_OFFSET;
    const elongationAt = out;
    const angleAt = elongationAt + DOUBLE_SIZE;
    const illuminatedAt = angleAt + DOUBLE_SIZE;
    this.check(this.raw.tsukihi_moon_phase(jdUt, elongationAt, angleAt, illuminatedAt));
    const v = this.view();
    return { elongation: v.getFloat64(elongationAt, true), phaseAngle: v.getFloat64(angleAt, true), illuminated: v.getFloat64(illuminatedAt, true) };
  }

  /**
   * The Japanese calendar of count dates (1 to 366, default 1) from a date of Japan:
   *   { date (or year, month, day), count = 1 }
   * Each: { date, lunisolar: { year, month, leap, day }, rokuyo, dayKanshi, yearKanshi,
   * holiday (or null), seasonal: [...] }, where a name is { index, name, nameEn }.
   */
  calendarDays(options) {
    const { count = 1 } = options;
    checkInteger('count', count);
    const { year, month, day } = dateArguments(options);
    const C = LAYOUT.calendar;
    const size = Math.max(1, Math.min(count, MAX_CALENDAR_DAYS)) * C.sizeof;
    return this.withBuffer(size, (p) => {
      this.check(this.raw.tsukihi_calendar_days(year, month, day, count, p));
      const v = this.view();
      const out = [];
      const first = Date.UTC(year, month - 1, day);
      for (let i = 0; i < count; ++i) {
        const at = p + i * C.sizeof;
        const int = (offset) => v.getInt32(at + offset, true);
        const d = new Date(first + i * 86400000);
        const holiday = int(C.holiday);
        const seasonal = [];
        for (let k = 0; k < Math.min(int(C.seasonal_count), SEASONAL_SLOTS); ++k) {
          seasonal.push(this.named('seasonal', int(C.seasonal + k * INT32_SIZE)));
        }
        out.push({
          date: formatDate({ year: d.getUTCFullYear(), month: d.getUTCMonth() + 1, day: d.getUTCDate() }),
          lunisolar: { year: int(C.lunisolar_year), month: int(C.lunisolar_month), leap: int(C.lunisolar_leap) === 1, day: int(C.lunisolar_day) },
          rokuyo: this.named('rokuyo', int(C.rokuyo)),
          dayKanshi: this.named('kanshi', int(C.day_kanshi)),
          yearKanshi: this.named('kanshi', int(C.year_kanshi)),
          holiday: holiday > 0 ? this.named('holiday', holiday) : null,
          seasonal,
        });
      }
      return out;
    });
  }

  /** The holidays and 雑節 of a year in date order: [{ kind: 'holiday'|'seasonal', index, name, nameEn, date, ... }]. */
  calendarYear(year) {
    checkInteger('year', year);
    const N = LAYOUT.calendar_entry;
    return this.withBuffer(MAX_ENTRIES * N.sizeof + COUNT_ROOM, (p) => {
      const countAt = p + MAX_ENTRIES * N.sizeof;
      this.check(this.raw.tsukihi_calendar_year(year, p, MAX_ENTRIES, countAt));
      const v = this.view();
      const out = [];
      for (let i = 0; i < Math.min(v.getInt32(countAt, true), MAX_ENTRIES); ++i) {
        const at = p + i * N.sizeof;
        const kind = ENTRY_KINDS[v.getInt32(at + N.kind, true)];
        const y = v.getInt32(at + N.year, true), m = v.getInt32(at + N.month, true), d = v.getInt32(at + N.day, true);
        out.push({ kind, ...this.named(kind, v.getInt32(at + N.what, true)), date: formatDate({ year: y, month: m, day: d }), year: y, month: m, day: d });
      }
      return out;
    });
  }

  /**
   * The Moon's age in days (not rounded) at an hour of a civil date:
   *   { date: 'YYYY-MM-DD' (or year, month, day), utcOffset = 9, hours = 12 }
   */
  moonAge(options) {
    const { utcOffset = 9, hours = 12 } = options;
    checkNumber('utcOffset', utcOffset);
    checkNumber('hours', hours);
    const { year, month, day } = dateArguments(options);
    const out = this.scratch + OUT_OFFSET;
    this.check(this.raw.tsukihi_moon_age(year, month, day, utcOffset, hours, out));
    return this.view().getFloat64(out, true);
  }
}

// The WebAssembly module: instantiated once per source, shared by every load() without options.
let shared = null;

function isNode() {
  return typeof process === 'object' && process !== null && typeof process.versions?.node === 'string';
}

async function bytesFrom(source) {
  const url = source instanceof URL ? source : new URL(String(source), moduleUrl || undefined);
  if (url.protocol === 'file:' && isNode()) {
    const { readFile } = await import('node:fs/promises');
    return readFile(url);
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`tsukihi: ${url.href}: HTTP ${response.status}`);
  return response.arrayBuffer();
}

async function instantiate(source) {
  const imports = {};
  if (source instanceof WebAssembly.Module) return WebAssembly.instantiate(source, imports);
  if (source === undefined || typeof source === 'string' || source instanceof URL) {
    source = await bytesFrom(source ?? 'tsukihi.wasm');
  }
  const { instance } = await WebAssembly.instantiate(source, imports);
  return instance;
}

/**
 * Instantiates the library. Without options it reads tsukihi.wasm beside this module (from the
 * file system in Node, with fetch in a browser) once and shares it. options.wasm may instead be
 * the module's bytes (ArrayBuffer or typed array), a compiled WebAssembly.Module, or a URL.
 */
async function load(options = {}) {
  if (options.wasm === undefined && shared) return shared;
  const created = instantiate(options.wasm).then((instance) => {
    if (typeof instance.exports._initialize === 'function') instance.exports._initialize();
    return new Tsukihi(instance);
  });
  if (options.wasm === undefined) {
    shared = created;
    created.catch(() => {
      shared = null;
    });
  }
  return created;
}

export {
  load,
  Tsukihi,
  TsukihiError,
  EVENTS,
  TWILIGHTS,
  STATUSES,
  PHASES,
  LUNAR_CONTACTS,
  SOLAR_CONTACTS,
  formatTime,
  formatDate,
  parseDate,
  utcOffsetOf,
  todayIn,
};
