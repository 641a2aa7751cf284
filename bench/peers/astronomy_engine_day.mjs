// The day of the almanac computed with astronomy-engine, for timing beside the library: on each
// date of a year at a place, the Sun's rise, set and the almanac's twilight (SearchAltitude at the
// same target altitudes), both transits (SearchHourAngle), the Moon's rise and set, the azimuth at
// each event (Equator and Horizon), and the Moon's age at noon (SearchMoonPhase back to the new
// moon). Prints the seconds a day of the fastest of the rounds as JSON.
//
//   node astronomy_engine_day.mjs LATITUDE LONGITUDE YEAR UTC_OFFSET ROUNDS
import * as Astronomy from 'astronomy-engine';

const [latitude, longitude, year, offset, rounds] = process.argv.slice(2).map(Number);
const observer = new Astronomy.Observer(latitude, longitude, 0);
// Target altitudes of the centres: the Sun's upper limb on the refracted horizon (35'08" and a
// semi-diameter of 16'), the almanac's twilight (7 deg 21' 40"), the Moon's centre with a mean
// parallax of 57' less the refraction.
const SUN_RISE_SET = -(35 / 60 + 8 / 3600) - 16 / 60;
const TWILIGHT = -(7 + 21 / 60 + 40 / 3600);
const MOON_RISE_SET = 57 / 60 - (35 / 60 + 8 / 3600);

function azimuth(body, time) {
  const eq = Astronomy.Equator(body, time, observer, true, true);
  return Astronomy.Horizon(time, observer, eq.ra, eq.dec, 'normal').azimuth;
}

function event(body, direction, start, altitude) {
  const t = Astronomy.SearchAltitude(body, observer, direction, start, 1, altitude);
  return t === null ? null : [t.ut, azimuth(body, t)];
}

function day(midnight) {
  const start = Astronomy.MakeTime(midnight);
  const noon = Astronomy.MakeTime(new Date(midnight.getTime() + 12 * 3600e3));
  const results = [
    event(Astronomy.Body.Sun, +1, start, SUN_RISE_SET),
    event(Astronomy.Body.Sun, -1, start, SUN_RISE_SET),
    event(Astronomy.Body.Sun, +1, start, TWILIGHT),
    event(Astronomy.Body.Sun, -1, start, TWILIGHT),
    event(Astronomy.Body.Moon, +1, start, MOON_RISE_SET),
    event(Astronomy.Body.Moon, -1, start, MOON_RISE_SET),
    Astronomy.SearchHourAngle(Astronomy.Body.Sun, observer, 0, start).time.ut,
    Astronomy.SearchHourAngle(Astronomy.Body.Moon, observer, 0, start).time.ut,
  ];
  const newMoon = Astronomy.SearchMoonPhase(0, noon, -31);
  results.push(noon.ut - newMoon.ut);
  return results;
}

const dates = [];
for (let d = Date.UTC(year, 0, 1); d < Date.UTC(year + 1, 0, 1); d += 86400e3) {
  dates.push(new Date(d - offset * 3600e3));
}
let best = Infinity;
let sink = 0;
for (let r = 0; r < rounds; ++r) {
  const t0 = process.hrtime.bigint();
  for (const midnight of dates) sink += day(midnight)[8];
  const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  best = Math.min(best, seconds / dates.length);
}
console.log(JSON.stringify({ seconds_per_day: best, days: dates.length, check: sink }));
