// The npm package (bindings/js) in Node against the native C library: the golden rows of the
// four exports, the reentrant day on places of every continent and inside the polar circles,
// the argument checks, and the zone offsets that the page feeds it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { EVENTS, MaxDiff, PACKAGE, ROOT, SITE, TOOL, TWILIGHTS, nativeDays } from './support.mjs';

const pkg = await import(join(PACKAGE, 'tsukihi.js'));
let lib;
before(async () => {
  lib = await pkg.load();
});

const hoursDiff = new MaxDiff();
const angleDiff = new MaxDiff();
after(() => {
  console.log(`wasm vs native: largest difference ${hoursDiff.value.toExponential(2)} h (${hoursDiff.where}), ` +
    `${angleDiff.value.toExponential(2)}° (${angleDiff.where})`);
});

describe('the module', () => {
  test('imports nothing and exports the tsukihi_ functions that the header declares', () => {
    const module = new WebAssembly.Module(readFileSync(join(PACKAGE, 'tsukihi.wasm')));
    assert.deepEqual(WebAssembly.Module.imports(module), []);
    const header = readFileSync(join(ROOT, 'include', 'tsukihi.h'), 'utf8');
    const declared = [...header.matchAll(/TSUKIHI_CALL (tsukihi_[a-z_0-9]+)\(/g)].map((m) => m[1]);
    const exported = new Set(WebAssembly.Module.exports(module).map((e) => e.name));
    for (const name of [...declared, 'set_data', 'sun_rs', 'moon_rs', 'moon_age']) {
      assert.ok(exported.has(name), `${name} is not exported`);
    }
    const version = /#define TSUKIHI_VERSION_STRING "([^"]+)"/.exec(header)[1];
    assert.equal(lib.version(), version);
    assert.equal(JSON.parse(readFileSync(join(PACKAGE, 'package.json'), 'utf8')).version, version);
  });
});

describe('the four exports in WebAssembly', () => {
  // tests/data/almanac_cases.csv: the native library's values, which must not change in any bit.
  test('reproduce the golden rows', () => {
    const [header, ...rows] = readFileSync(join(ROOT, 'tests', 'data', 'almanac_cases.csv'), 'utf8').trim().split('\n');
    const columns = header.split(',');
    const raw = lib.raw;
    const p = raw.malloc(64);
    const view = () => new DataView(raw.memory.buffer);
    const golden = new MaxDiff();
    for (const line of rows) {
      const r = Object.fromEntries(line.split(',').map((v, i) => [columns[i], v]));
      const where = `${r.label} ${r.year}-${r.month}-${r.day}`;
      const name = raw.set_data(+r.lat, +r.lon, +r.height, +r.year, +r.month, +r.day, p, p + 8);
      assert.equal(view().getInt32(p, true), +r.weekday, where);
      const bytes = [];
      for (let q = name; new Uint8Array(raw.memory.buffer)[q] !== 0; ++q) bytes.push(new Uint8Array(raw.memory.buffer)[q]);
      assert.equal(Buffer.from(bytes).toString('hex').toUpperCase(), r.term_sjis_hex.toUpperCase(), where);
      golden.add(view().getFloat64(p + 8, true), +r.term_hour, `${where} term`);
      for (const [fn, prefix, count] of [[raw.sun_rs, 'sun', 5], [raw.moon_rs, 'moon', 3]]) {
        for (let i = 1; i <= count; ++i) {
          fn(i, p + 16, p + 24);
          golden.add(view().getFloat64(p + 16, true), +r[`${prefix}${i}_time`], `${where} ${prefix}${i} time`);
          angleDiff.add(view().getFloat64(p + 24, true), +r[`${prefix}${i}_angle`], `${where} ${prefix}${i} angle`);
        }
      }
      for (const [hour, column] of [[-1, 'age_m1'], [0, 'age_0'], [12, 'age_12'], [23, 'age_23'], [24, 'age_24']]) {
        raw.moon_age(hour, p + 32);
        assert.equal(view().getFloat64(p + 32, true), +r[column], `${where} age at ${hour}`);
      }
    }
    raw.free(p);
    hoursDiff.add(golden.value, 0, `golden rows: ${golden.where}`);
    assert.ok(golden.value <= 1e-9, `golden rows differ by ${golden.value} h at ${golden.where}`);
    assert.ok(angleDiff.value <= 1e-7, `golden angles differ by ${angleDiff.value}° at ${angleDiff.where}`);
  });
});

// Places on every continent and inside both polar circles, each with its standard UTC offset.
const PLACES = [
  ['Tokyo', 35.6895, 139.6917, 40, 9],
  ['Sapporo', 43.0646, 141.3468, 17, 9],
  ['Naha', 26.2124, 127.6809, 5, 9],
  ['Fuji summit', 35.3606, 138.7274, 3776, 9],
  ['London', 51.5074, -0.1278, 11, 0],
  ['New York', 40.7128, -74.006, 10, -5],
  ['Sao Paulo', -23.5505, -46.6333, 760, -3],
  ['Cape Town', -33.9249, 18.4241, 5, 2],
  ['Delhi', 28.6139, 77.209, 216, 5.5],
  ['Sydney', -33.8688, 151.2093, 3, 10],
  ['Tromso', 69.6492, 18.9553, 0, 1],
  ['Longyearbyen', 78.2232, 15.6267, 0, 1],
  ['McMurdo', -77.8419, 166.6863, 10, 12],
];

// Dates spread over the supported years, the same for every run (a linear congruential walk).
function dates(count, seed) {
  const out = [];
  let x = seed;
  for (let i = 0; i < count; ++i) {
    x = (x * 1103515245 + 12345) % 2147483648;
    const t = Date.UTC(1901, 0, 1) + (x / 2147483648) * (Date.UTC(2099, 11, 31) - Date.UTC(1901, 0, 1));
    const d = new Date(Math.floor(t / 86400000) * 86400000);
    out.push({ year: d.getUTCFullYear(), month: d.getUTCMonth() + 1, day: d.getUTCDate() });
  }
  // The solstices of 2026, where the polar places have no sunrise or no sunset.
  out.push({ year: 2026, month: 6, day: 21 }, { year: 2026, month: 12, day: 21 });
  return out;
}

describe('computeDay', () => {
  test('equals the native library on places of every continent and both polar regions', () => {
    const cases = [];
    PLACES.forEach(([name, latitude, longitude, height, utcOffset], i) => {
      for (const d of dates(24, 7 + i)) cases.push({ name, latitude, longitude, height, utcOffset, ...d });
    });
    const native = nativeDays(cases);
    const statuses = new Set();
    const twilightStatuses = new Set();
    cases.forEach((c, i) => {
      const n = native[i];
      const where = `${c.name} ${c.year}-${c.month}-${c.day}`;
      assert.equal(n.code, 0, where);
      const w = lib.computeDay(c);
      assert.equal(w.weekday, n.weekday, where);
      for (const key of EVENTS) {
        const e = w.events[key];
        assert.equal(e.status, n.events[key].status, `${where} ${key}`);
        statuses.add(e.status);
        if (e.status === 'ok') {
          assert.ok(hoursDiff.add(e.hours, n.events[key].hours, `${where} ${key}`) <= 1e-9, `${where} ${key}`);
          assert.ok(angleDiff.add(e.angle, n.events[key].angle, `${where} ${key}`) <= 1e-7, `${where} ${key}`);
          assert.equal(e.time, pkg.formatTime(n.events[key].hours), `${where} ${key} minute`);
        }
      }
      assert.equal(w.term ? w.term.degree : -1, n.term, where);
      assert.equal(w.phase ? w.phase.index : -1, n.phase, where);
      if (w.term) hoursDiff.add(w.term.hours, n.term_hours, `${where} term`);
      if (w.phase) hoursDiff.add(w.phase.hours, n.phase_hours, `${where} phase`);
      assert.ok(Math.abs(w.moonAge - n.moon_age) <= 1e-9, `${where} moon age`);
      assert.ok(Math.abs(w.illuminated - n.illuminated) <= 1e-9, `${where} illuminated`);
      assert.deepEqual(Object.keys(w.twilights), TWILIGHTS, where);
      for (const key of TWILIGHTS) {
        const e = w.twilights[key];
        assert.equal(e.status, n.twilights[key].status, `${where} ${key}`);
        twilightStatuses.add(e.status);
        if (e.status === 'ok') {
          assert.ok(hoursDiff.add(e.hours, n.twilights[key].hours, `${where} ${key}`) <= 1e-9, `${where} ${key}`);
          assert.ok(angleDiff.add(e.angle, n.twilights[key].angle, `${where} ${key}`) <= 1e-7, `${where} ${key}`);
          assert.equal(e.time, pkg.formatTime(n.twilights[key].hours), `${where} ${key} minute`);
        } else {
          assert.deepEqual([e.hours, e.angle, e.time, e.at], [null, null, null, null], `${where} ${key}`);
        }
      }
      assert.ok(Math.abs(w.dayLength - n.day_length) <= 1e-9, `${where} day length`);
      assert.ok(Math.abs(w.dayLengthChange - n.day_length_change) <= 1e-9, `${where} day length change`);
    });
    assert.ok(hoursDiff.value <= 1e-9, `${hoursDiff.value} h at ${hoursDiff.where}`);
    // The table reaches every status: polar day and night, and events on neighbouring dates.
    assert.deepEqual([...statuses].sort(), ['above', 'below', 'none', 'ok']);
    for (const status of ['above', 'below', 'ok']) assert.ok(twilightStatuses.has(status), `no twilight ${status}`);
  });

  test('gives the civil dawn and dusk that PyEphem and the tsukihi program give', () => {
    // London at the June solstice on British Summer Time. PyEphem 4.1 (the Sun's centre 6 and 12
    // degrees below the horizon, no refraction): civil 03:55:19.7 and 22:09:19.3, nautical
    // 02:40:40.5 and 23:23:58.1; the Sun never sinks 18 degrees.
    const d = lib.computeDay({ latitude: 51.5074, longitude: -0.1278, date: '2026-06-21', timeZone: 'Europe/London' });
    const t = d.twilights;
    const seconds = (e) => e.hours * 3600;
    assert.ok(Math.abs(seconds(t.civilDawn) - (3 * 3600 + 55 * 60 + 19.66)) < 1, String(t.civilDawn.hours));
    assert.ok(Math.abs(seconds(t.civilDusk) - (22 * 3600 + 9 * 60 + 19.32)) < 1, String(t.civilDusk.hours));
    assert.ok(Math.abs(seconds(t.nauticalDawn) - (2 * 3600 + 40 * 60 + 40.47)) < 1, String(t.nauticalDawn.hours));
    assert.ok(Math.abs(seconds(t.nauticalDusk) - (23 * 3600 + 23 * 60 + 58.08)) < 1, String(t.nauticalDusk.hours));
    assert.deepEqual([t.astronomicalDawn.status, t.astronomicalDusk.status], ['above', 'above']);
    assert.equal(t.civilDawn.at.toISOString().slice(0, 19), '2026-06-21T02:55:19');
    // The program's JSON of the same day.
    const tool = JSON.parse(
      execFileSync(TOOL, ['day', '2026-06-21', '--lat', '51.5074', '--lon', '-0.1278', '--tz', 'Europe/London', '--format', 'json'], { encoding: 'utf8' }),
    ).days[0].sun;
    assert.equal(tool.civil_dawn.time, '03:55');
    assert.equal(tool.civil_dusk.time, '22:09');
    assert.ok(Math.abs(tool.civil_dawn.hours - t.civilDawn.hours) < 1e-9);
    assert.ok(Math.abs(tool.day_length_hours - d.dayLength) < 1e-9);
    assert.ok(Math.abs(d.dayLength - (d.events.sunset.hours - d.events.sunrise.hours)) < 1e-9);
  });

  test('lists the terms and phases of a year on a zone\'s clock as the tsukihi program does', () => {
    const csv = (args) => execFileSync(TOOL, args, { encoding: 'utf8' }).trim().split('\n').slice(1).map((l) => l.split(','));
    for (const [list, command, zone] of [['yearTerms', 'terms', 'Europe/London'], ['yearPhases', 'phases', 'America/New_York']]) {
      const mine = lib[list](2026, { timeZone: zone });
      const tool = csv([command, '2026', '--tz', zone, '--format', 'csv']);
      const hoursAt = command === 'terms' ? 7 : 2;
      assert.equal(mine.length, tool.length, list);
      mine.forEach((m, i) => {
        assert.equal(m.date, tool[i][0], `${list} ${i}`);
        assert.ok(Math.abs(m.hours - Number(tool[i][hoursAt])) < 1e-9, `${list} ${m.date}`);
      });
    }
    // London's year holds the same instants as UTC's, a summer one an hour later on the clock.
    const london = lib.yearTerms(2026, { timeZone: 'Europe/London' });
    const utc = lib.yearTerms(2026, 0);
    assert.deepEqual(london.map((m) => m.at.getTime()), utc.map((u) => u.at.getTime()));
    const solstice = london.findIndex((m) => m.degree === 90);
    assert.ok(Math.abs(london[solstice].hours - utc[solstice].hours - 1) < 1e-6);
    assert.throws(() => lib.yearTerms(2026, { timeZone: 'Europe/London', utcOffset: 0 }), TypeError);
    assert.throws(() => lib.yearPhases(2026, '9'), TypeError);
    assert.deepEqual(lib.yearTerms(2026, { utcOffset: 9 }), lib.yearTerms(2026));
  });

  test('names the term and the phase of the date', () => {
    // 2026-03-20 is 春分 (the Sun at 0°); 2026-05-31 has a full moon (JST).
    const equinox = lib.computeDay({ latitude: 35.6895, longitude: 139.6917, date: '2026-03-20' });
    assert.deepEqual([equinox.term.degree, equinox.term.name, equinox.term.nameEn], [0, '春分', lib.termName(0, 'en')]);
    assert.ok(equinox.term.nameEn.length > 0);
    assert.deepEqual([0, 27, 285, 100, 16].map((d) => lib.termReading(d)), ['Shunbun', 'Doyō', 'Shōkan', 'Hange', null]);
    const full = lib.computeDay({ latitude: 35.6895, longitude: 139.6917, date: '2026-05-31' });
    assert.equal(full.phase.key, 'full');
    assert.equal(full.phase.name, '満月');
    // The day starts its search for the new moon from its own track of the Moon, moonAge from the
    // series at the instant: the two ages agree to far under a second (1e-6 day).
    assert.ok(Math.abs(full.moonAge - lib.moonAge({ date: '2026-05-31', hours: 12 })) < 1e-6);
  });

  test('finds a place by every spelling the tsukihi program accepts, as the native library does', () => {
    const cases = [
      ['kouchi', 'Kochi'], ['kochi', 'Kochi'], ['高知', 'Kochi'], ['Kōchi', 'Kochi'], ['tokyo-to', 'Tokyo'],
      ['hakodate-shi', 'Hakodate'], ['大阪府', 'Osaka'], ['hokkai-do', 'Sapporo'], ['  nagoya ', 'Nagoya'],
    ];
    for (const [spelling, name] of cases) assert.equal(lib.findPlace(spelling)?.name, name, spelling);
    for (const spelling of ['', 'tokio', 'atlantis', 'o'.repeat(5000)]) assert.equal(lib.findPlace(spelling), null, spelling);
    const kochi = lib.findPlace('kouchi');
    assert.deepEqual(
      [kochi.nameJa, kochi.prefectureJa, kochi.region, kochi.regionJa, kochi.latitude, kochi.longitude, kochi.height, kochi.capital],
      ['高知', '高知県', 'Shikoku', '四国', 33.5597, 133.5311, 3, true],
    );
    // Every place of the list, by its own names; the list is the page's (data/places.csv).
    const site = JSON.parse(readFileSync(join(SITE, 'places.json'), 'utf8'));
    assert.equal(lib.placeCount(), site.length);
    site.forEach((p, i) => {
      const found = lib.place(i);
      assert.deepEqual([found.name, found.nameJa, found.latitude, found.longitude, found.height, found.capital],
        [p.name, p.nameJa, p.latitude, p.longitude, p.height, p.capital]);
      assert.equal(lib.findPlace(p.nameJa).index, i);
    });
    assert.throws(() => lib.place(site.length), { code: 13 });
  });

  test('refuses what the library refuses, with its code and text', () => {
    const good = { latitude: 35, longitude: 139, height: 0, date: '2026-01-01', utcOffset: 9 };
    const cases = [
      [{ latitude: Number.NaN }, 3],
      [{ latitude: 90.5 }, 4],
      [{ longitude: -181 }, 5],
      [{ height: -501 }, 6],
      [{ utcOffset: 14.5 }, 7],
      [{ date: '2026-02-29' }, 8],
      [{ date: '2026-13-01' }, 8],
      [{ date: '1900-12-31' }, 9],
      [{ date: '2100-01-01' }, 9],
    ];
    for (const [change, code] of cases) {
      assert.throws(() => lib.computeDay({ ...good, ...change }), (e) => {
        assert.ok(e instanceof pkg.TsukihiError, JSON.stringify(change));
        assert.equal(e.code, code, JSON.stringify(change));
        assert.equal(e.message, lib.errorText(code));
        return true;
      });
    }
    assert.throws(() => lib.computeDay({ ...good, latitude: '35' }), TypeError);
    assert.throws(() => lib.computeDay({ ...good, date: '2026-1-1' }), TypeError);
    assert.throws(() => lib.computeDay({ ...good, date: undefined, year: 2026, month: 1.5, day: 1 }), TypeError);
    assert.throws(() => lib.moonAge({ date: '2026-01-01', hours: 73 }), (e) => e.code === 10);
    // A run of calendar dates outside 1 to 366 says so, in the library's words.
    for (const count of [0, 367]) {
      assert.throws(() => lib.calendarDays({ date: '2026-01-01', count }), (e) => {
        assert.equal(e.code, 12);
        assert.equal(e.message, 'capacity below 0, or count of dates outside 1 to 366');
        return true;
      });
    }
    assert.equal(lib.termName(1), null);
  });
});

describe('clocks and instants', () => {
  const london = { latitude: 51.5074, longitude: -0.1278, height: 0 };
  const HOUR = 3600000;

  test('a time zone gives the date its offset at local noon, and every event its instant as a Date', () => {
    const day = lib.computeDay({ ...london, date: '2026-06-21', timeZone: 'Europe/London' });
    assert.equal(day.utcOffset, 1);
    assert.equal(day.timeZone, 'Europe/London');
    const { timeZone, ...same } = day;
    const { timeZone: none, ...fixed } = lib.computeDay({ ...london, date: '2026-06-21', utcOffset: 1 });
    assert.deepEqual([timeZone, none], ['Europe/London', null]);
    assert.deepEqual(same, fixed);
    // The native library's hours on the same clock give the instant to the millisecond; the
    // sunrise is 04:43 BST (published), 03:43 UTC, to the minute.
    const [native] = nativeDays([{ ...london, year: 2026, month: 6, day: 21, utcOffset: 1 }]);
    const rise = day.events.sunrise.at;
    assert.ok(rise instanceof Date);
    assert.ok(Math.abs(rise - (Date.UTC(2026, 5, 21) + (native.events.sunrise.hours - 1) * HOUR)) <= 1);
    assert.ok(Math.abs(rise - Date.UTC(2026, 5, 21, 3, 43)) < 30000, rise.toISOString());
    // An instant does not depend on the clock it is computed on.
    const utc = lib.computeDay({ ...london, date: '2026-06-21', utcOffset: 0 });
    for (const key of ['sunrise', 'sunset', 'sunTransit', 'moonrise']) {
      assert.ok(Math.abs(day.events[key].at - utc.events[key].at) < 10, key);
    }
    // The solstice (published: 08:24 UTC) on the day and in the year's list; the quarter too.
    assert.equal(day.term.name, '夏至');
    assert.equal(day.term.at.toISOString().slice(0, 16), '2026-06-21T08:24');
    const solstice = lib.yearTerms(2026, 1).find((t) => t.degree === 90);
    assert.ok(Math.abs(solstice.at - day.term.at) < 1000);
    assert.ok(Math.abs(solstice.at - (Date.UTC(2026, 5, 21) + (solstice.hours - 1) * HOUR)) <= 1);
    const quarter = lib.yearPhases(2026, 1).find((p) => p.date === '2026-06-21');
    assert.equal(day.phase.key, quarter.key);
    assert.ok(Math.abs(quarter.at - day.phase.at) < 1000);
    assert.ok(Math.abs(lib.civilTime(quarter.jdUt, 1).at - quarter.at) <= 1);
    // Events not on the date have none.
    const polar = lib.computeDay({ latitude: 69.65, longitude: 18.96, date: '2026-06-21', timeZone: 'Europe/Oslo' });
    assert.deepEqual([polar.utcOffset, polar.events.sunrise.status, polar.events.sunrise.at], [2, 'above', null]);
  });

  test('computeDays lists a range, each date on its own clock', () => {
    const days = lib.computeDays({ ...london, from: '2026-03-28', to: { year: 2026, month: 3, day: 30 }, timeZone: 'Europe/London' });
    assert.deepEqual(days.map((d) => [d.date, d.utcOffset, d.events.sunrise.time]), [
      ['2026-03-28', 0, '05:45'],
      ['2026-03-29', 1, '06:43'],
      ['2026-03-30', 1, '06:40'],
    ]);
    days.forEach((d) => assert.deepEqual(d, lib.computeDay({ ...london, date: d.date, timeZone: 'Europe/London' })));
    // The clock jumps an hour; the sunrise itself comes two to three minutes earlier a day.
    for (let i = 1; i < days.length; ++i) {
      const gap = days[i].events.sunrise.at - days[i - 1].events.sunrise.at - 24 * HOUR;
      assert.ok(gap > -180000 && gap < -120000, String(gap));
    }
    // Across a month and a year's end; JST without a clock.
    const turn = lib.computeDays({ ...london, from: '2026-12-30', to: '2027-01-02' });
    assert.deepEqual(turn.map((d) => [d.date, d.utcOffset]), [['2026-12-30', 9], ['2026-12-31', 9], ['2027-01-01', 9], ['2027-01-02', 9]]);
    assert.throws(() => lib.computeDays({ ...london, from: '2026-03-02', to: '2026-03-01' }), RangeError);
    assert.throws(() => lib.computeDays({ ...london, from: '2026-02-30', to: '2026-03-01' }), { code: 8 });
    assert.throws(() => lib.computeDays({ ...london, from: '2099-12-31', to: '2100-01-01' }), { code: 9 });
    assert.throws(() => lib.computeDays({ ...london, to: '2026-03-01' }), TypeError);
    assert.throws(() => lib.computeDay({ ...london, date: '2026-03-01', timeZone: 'Europe/London', utcOffset: 0 }), TypeError);
    assert.throws(() => lib.computeDay({ ...london, date: '2026-03-01', timeZone: 9 }), TypeError);
    assert.throws(() => lib.computeDay({ ...london, date: '2026-03-01', timeZone: 'Mars/Olympus' }), RangeError);
  });
});

describe('helpers', () => {
  test('formatTime rounds to the nearest minute as the tsukihi program does', () => {
    for (const [hours, text] of [[0, '00:00'], [4.52707788650736, '04:32'], [11.99166, '11:59'], [11.99167, '12:00'], [23.9999, '24:00']]) {
      assert.equal(pkg.formatTime(hours), text, String(hours));
    }
    assert.equal(pkg.formatTime(null), null);
  });

  test('utcOffsetOf gives the offset at local noon of the date', () => {
    const cases = [
      ['Asia/Tokyo', '2026-07-01', 9],
      ['Asia/Tokyo', '1949-07-01', 10], // Japan's summer time of 1948-51
      ['Europe/London', '2026-01-15', 0],
      ['Europe/London', '2026-03-29', 1], // summer time from 01:00 UTC that day
      ['America/New_York', '2026-11-01', -5], // back to standard time at 02:00 local
      ['America/St_Johns', '2026-07-01', -2.5],
      ['Asia/Kolkata', '2026-07-01', 5.5],
      ['Australia/Lord_Howe', '2026-07-01', 10.5],
      ['Australia/Lord_Howe', '2026-01-01', 11],
      ['Pacific/Kiritimati', '2026-01-01', 14],
    ];
    for (const [zone, date, offset] of cases) {
      const d = pkg.parseDate(date);
      assert.equal(pkg.utcOffsetOf(zone, d.year, d.month, d.day), offset, `${zone} ${date}`);
    }
    assert.throws(() => pkg.utcOffsetOf('Mars/Olympus', 2026, 1, 1), RangeError);
  });
});

describe('position', () => {
  test('equals the tsukihi program\'s sky, whichever way the instant is given', () => {
    const places = [
      [35.6895, 139.6917, 40],
      [-77.8463, 166.6683, 24],
      [51.5074, -0.1278, 11],
    ];
    for (const [latitude, longitude, height] of places) {
      const csv = execFileSync(TOOL, ['sky', '2026-06-21', '--lat', String(latitude), '--lon', String(longitude),
        '--height', String(height), '--utc-offset', '+09:00', '--every', '3h', '--format', 'csv'], { encoding: 'utf8' });
      const [header, ...rows] = csv.trim().split('\n');
      const columns = header.split(',');
      assert.equal(rows.length, 8);
      for (const row of rows) {
        const v = Object.fromEntries(row.split(',').map((x, i) => [columns[i], x]));
        const hours = Number(v.hours);
        const p = lib.position({ latitude, longitude, height, date: '2026-06-21', hours, utcOffset: 9 });
        const where = `${latitude},${longitude} ${v.time}`;
        for (const [mine, theirs] of [[p.sun.altitude, v.sun_altitude], [p.sun.azimuth, v.sun_azimuth],
          [p.moon.altitude, v.moon_altitude], [p.moon.azimuth, v.moon_azimuth], [p.moonIlluminated, v.moon_illuminated]]) {
          assert.ok(Math.abs(mine - Number(theirs)) <= 1e-9, `${where}: ${mine} against ${theirs}`);
        }
        const byJd = lib.position({ latitude, longitude, height, jdUt: p.jdUt });
        assert.deepEqual(byJd, p);
        const byDate = lib.position({ latitude, longitude, height, time: new Date((p.jdUt - 2440587.5) * 86400000) });
        assert.ok(Math.abs(byDate.sun.altitude - p.sun.altitude) < 1e-6, where);
      }
    }
    assert.throws(() => lib.position({ latitude: 95, longitude: 0, jdUt: 2461213 }), pkg.TsukihiError);
  });
});


describe('eclipses', () => {
  // The ISO text of a Date on a clock utcOffset hours ahead of UTC, to the nearest second, as the
  // tsukihi program prints an instant ('2026-03-03T20:33:42+09:00').
  function isoOn(at, utcOffset) {
    const ms = Math.round(at.getTime() / 1000) * 1000 + utcOffset * 3600000;
    const sign = utcOffset < 0 ? '-' : '+';
    const h = Math.abs(utcOffset);
    const zone = `${sign}${String(Math.floor(h)).padStart(2, '0')}:${String(Math.round((h % 1) * 60)).padStart(2, '0')}`;
    return new Date(ms).toISOString().slice(0, 19) + zone;
  }

  test('the year\'s eclipses and what Tokyo sees equal the tsukihi program\'s eclipses, on every clock', () => {
    const tokyo = { latitude: 35.6895, longitude: 139.6917, height: 40 };
    for (const [year, clock, args] of [
      [2026, {}, []],
      [2026, { timeZone: 'America/New_York' }, ['--tz', 'America/New_York']],
      [2012, { utcOffset: 9 }, []],
      [2028, { utcOffset: -8 }, ['--utc-offset', '-08:00']],
    ]) {
      const csv = execFileSync(TOOL, ['eclipses', String(year), '--lat', '35.6895', '--lon', '139.6917', '--height', '40',
        ...args, '--format', 'csv'], { encoding: 'utf8' });
      const [header, ...rows] = csv.trim().split('\n');
      const columns = header.split(',');
      const mine = lib.yearEclipses(year, clock);
      assert.equal(mine.length, rows.length, `${year} ${JSON.stringify(clock)}`);
      rows.forEach((row, i) => {
        const v = Object.fromEntries(row.split(',').map((x, k) => [columns[k], x]));
        const e = mine[i];
        const where = `${year} ${v.greatest_utc}`;
        const offsetOf = (instant) => Math.round((Date.UTC(instant.year, instant.month - 1, instant.day) + instant.hours * 3600000 - instant.at.getTime()) / 60000) / 60;
        assert.equal(e.kind, v.kind, where);
        assert.equal(e.type, v.type, where);
        assert.equal(isoOn(e.at, 0).slice(0, 19) + 'Z', v.greatest_utc, where);
        assert.equal(isoOn(e.at, offsetOf(e.greatest)), v.greatest_local, where);
        assert.equal(e.greatest.date, v.date, where);
        assert.equal((e.kind === 'solar' ? e.magnitude : e.umbralMagnitude).toFixed(4), v.magnitude, where);
        if (e.kind === 'lunar') {
          for (const name of ['p1', 'u1', 'u2', 'u3', 'u4', 'p4']) {
            const c = e.contacts[name];
            assert.equal(c ? isoOn(c.at, offsetOf(c)) : '', v[`${name}_local`], `${where} ${name}`);
          }
        }
        const seen = lib.localEclipse({ ...tokyo, eclipse: e, ...clock });
        assert.equal(seen.type, v.local_type, where);
        assert.equal(seen.visible ? '1' : '0', v.visible, where);
        const columnsOf = e.kind === 'solar' ? pkg.SOLAR_CONTACTS : pkg.LUNAR_CONTACTS;
        ['first', 'u1', 'second', 'maximum', 'third', 'u4', 'last'].forEach((column, k) => {
          const name = columnsOf[k];
          const c = name === null ? undefined : seen.contacts[name];
          assert.equal(c ? (c.above ? 'above' : 'below') : 'none', v[`${column}_status`], `${where} ${column}`);
          if (c) {
            assert.equal(c.at ? isoOn(c.at, offsetOf(c)) : '', v[`${column}_local`], `${where} ${column}`);
            assert.equal(c.altitude.toFixed(2), v[`${column}_altitude`], `${where} ${column}`);
          }
        });
      });
    }
  });

  test('published figures at Tokyo, and the argument checks', () => {
    const tokyo = { latitude: 35.6895, longitude: 139.6917, height: 40 };
    // The total lunar eclipse of 2026-03-03, greatest 20:33:42 JST.
    const lunar = lib.yearEclipses(2026).find((e) => e.kind === 'lunar');
    assert.equal(lunar.name, '皆既月食');
    assert.ok(Math.abs(lunar.at - new Date('2026-03-03T20:33:42+09:00')) < 5000, lunar.at.toISOString());
    // The partial eclipse of 2030-06-01 found from a time near it: maximum 17:07:53 JST.
    const partial = lib.localEclipse({ ...tokyo, kind: 'solar', time: new Date('2030-06-01T12:00:00+09:00') });
    assert.equal(partial.type, 'partial');
    assert.deepEqual(Object.keys(partial.contacts), ['first', 'maximum', 'last']);
    assert.ok(Math.abs(partial.contacts.maximum.at - new Date('2030-06-01T17:07:53+09:00')) < 5000);
    assert.throws(() => lib.yearEclipses(1900), pkg.TsukihiError);
    assert.throws(() => lib.yearEclipses(2026, { utcOffset: 9, timeZone: 'Asia/Tokyo' }), TypeError);
    assert.throws(() => lib.localEclipse({ ...tokyo, kind: 'moon', jdUt: 2461103 }), TypeError);
    assert.throws(() => lib.localEclipse({ ...tokyo, latitude: 95, kind: 'solar', jdUt: 2461103 }), pkg.TsukihiError);
  });
});
