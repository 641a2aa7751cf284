// Every eclipse of a range of years from the library (tests/reference/eclipses_driver.cpp)
// against astronomy-engine (npm, its own truncated VSOP87 and a JPL-fitted Moon): the same
// eclipses found, none missed and none extra, and the largest differences of the instants of
// greatest eclipse, the magnitudes, the types, and the local circumstances at one place.
//
// Usage (astronomy-engine installed where Node finds it, e.g. NODE_PATH):
//   eclipses_driver 1901 2099 35.6895 139.6917 40 > lib.txt
//   node compare_eclipses.mjs lib.txt 1901 2099 35.6895 139.6917 40
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
const require = createRequire(import.meta.url);
const A = require("astronomy-engine");

const [file, firstYear, lastYear, lat, lon, height] = process.argv.slice(2);
const J2000 = 2451545.0;
const start = new Date(Date.UTC(Number(firstYear), 0, 1));
const end = new Date(Date.UTC(Number(lastYear) + 1, 0, 1));
const observer = new A.Observer(Number(lat), Number(lon), Number(height));

const lunarTypes = ["none", "penumbral", "partial", "total"];
const solarTypes = ["none", "partial", "annular", "total", "hybrid"];
const lib = { lunar: [], solar: [] };
let lastSolar = null;
for (const line of readFileSync(file, "utf8").split("\n")) {
  const f = line.trim().split(/\s+/);
  if (f[0] === "lunar") {
    lib.lunar.push({
      type: lunarTypes[+f[1]], contacts: f.slice(2, 9).map(Number),
      penumbral: +f[9], umbral: +f[10], gamma: +f[11],
    });
  } else if (f[0] === "solar") {
    lastSolar = {
      type: solarTypes[+f[1]], central: f[2] === "1", greatest: +f[3], magnitude: +f[4],
      gamma: +f[5], latitude: +f[6], longitude: +f[7],
    };
    lib.solar.push(lastSolar);
  } else if (f[0] === "local") {
    lastSolar.local = {
      type: solarTypes[+f[1]], contacts: f.slice(2, 7).map(Number), magnitude: +f[7],
      obscuration: +f[8], visible: f[9] === "1", deltaT: +f[10], altitudes: f.slice(11, 16).map(Number),
    };
  }
}

const seconds = (days) => days * 86400;
const max = {};
function note(key, value, what) {
  const v = Math.abs(value);
  if (!(key in max) || v > max[key].value) max[key] = { value: v, what };
}
const problems = [];
const over = {};  // how many differences exceed a limit, by key
function count(key, value, limit) {
  const k = `${key} over ${limit}`;
  over[k] = (over[k] || 0) + (Math.abs(value) > limit ? 1 : 0);
}
// Delta T: the library's observed table ends in 2026; beyond it the two extrapolations part, and
// with them the Earth's rotation under the shadow, so the places and local instants are split.
const era = (date) => (date.getUTCFullYear() <= 2026 ? "1901-2026" : "2027-2099");

// Lunar eclipses.
let ae = [];
for (let e = A.SearchLunarEclipse(start); e.peak.date < end; e = A.NextLunarEclipse(e.peak)) ae.push(e);
let i = 0;
for (const e of ae) {
  const peak = e.peak.tt + J2000;
  while (i < lib.lunar.length && lib.lunar[i].contacts[3] < peak - 1) {
    problems.push(`lunar extra in library at JD TT ${lib.lunar[i].contacts[3]}`);
    ++i;
  }
  const l = lib.lunar[i];
  if (!l || Math.abs(l.contacts[3] - peak) > 1) { problems.push(`lunar missed: ${e.peak.date.toISOString()} ${e.kind}`); continue; }
  ++i;
  const when = e.peak.date.toISOString().slice(0, 10);
  note("lunar greatest (s)", seconds(l.contacts[3] - peak), when);
  count("lunar greatest (s)", seconds(l.contacts[3] - peak), 5);
  if (l.type !== e.kind) problems.push(`lunar type ${when}: library ${l.type} (umbral ${l.umbral}, penumbral ${l.penumbral}) astronomy-engine ${e.kind}`);
  const semi = { penumbral: e.sd_penum, partial: e.sd_partial, total: e.sd_total };
  const pairs = [["penumbral", 0, 6], ["partial", 1, 5], ["total", 2, 4]];
  for (const [phase, a, b] of pairs) {
    if (!(semi[phase] > 0) || l.contacts[a] === 0) continue;
    // A grazing phase's contacts move by minutes for a kilometre of shadow: those whose half
    // lasts under 20 minutes are counted apart.
    const grazing = semi[phase] < 20 ? " grazing" : "";
    note(`lunar contacts ${phase}${grazing} (s)`, seconds(l.contacts[a] - (peak - semi[phase] / 1440)), when);
    note(`lunar contacts ${phase}${grazing} (s)`, seconds(l.contacts[b] - (peak + semi[phase] / 1440)), when);
    if (!grazing) {
      count("lunar contacts (s)", seconds(l.contacts[a] - (peak - semi[phase] / 1440)), 40);
      count("lunar contacts (s)", seconds(l.contacts[b] - (peak + semi[phase] / 1440)), 40);
    }
  }
  if (l.type === "total" || l.type === "partial") {
    // astronomy-engine gives the covered fraction of the Moon's disc, not the magnitude.
  }
}
for (; i < lib.lunar.length; ++i) problems.push(`lunar extra in library at JD TT ${lib.lunar[i].contacts[3]}`);
const lunarCount = ae.length;

// Solar eclipses, globally.
ae = [];
for (let e = A.SearchGlobalSolarEclipse(start); e.peak.date < end; e = A.NextGlobalSolarEclipse(e.peak)) ae.push(e);
i = 0;
for (const e of ae) {
  const peak = e.peak.tt + J2000;
  while (i < lib.solar.length && lib.solar[i].greatest < peak - 1) {
    problems.push(`solar extra in library at JD TT ${lib.solar[i].greatest}`);
    ++i;
  }
  const s = lib.solar[i];
  if (!s || Math.abs(s.greatest - peak) > 1) { problems.push(`solar missed: ${e.peak.date.toISOString()} ${e.kind}`); continue; }
  ++i;
  const when = e.peak.date.toISOString().slice(0, 10);
  note("solar greatest (s)", seconds(s.greatest - peak), when);
  count("solar greatest (s)", seconds(s.greatest - peak), 5);
  const libType = s.type === "hybrid" ? "total" : s.type;
  if (libType !== e.kind && !(s.type === "hybrid" && e.kind === "annular")) {
    problems.push(`solar type ${when}: library ${s.type}${s.central ? "" : " (non-central)"} gamma ${s.gamma} astronomy-engine ${e.kind}`);
  }
  if (e.kind !== "partial" && s.central) {
    note(`solar place latitude ${era(e.peak.date)} (deg)`, s.latitude - e.latitude, when);
    let dl = s.longitude - e.longitude;
    if (dl > 180) dl -= 360;
    if (dl < -180) dl += 360;
    note(`solar place longitude ${era(e.peak.date)} (deg)`, dl, when);
  }
}
for (; i < lib.solar.length; ++i) problems.push(`solar extra in library at JD TT ${lib.solar[i].greatest}`);
const solarCount = ae.length;

// Local solar eclipses: astronomy-engine lists those with the Sun's refracted centre above the
// horizon at the beginning or the end; the library's visible flag says the Sun is up some time
// between them.
ae = [];
for (let e = A.SearchLocalSolarEclipse(start, observer); e.peak.time.date < end; e = A.NextLocalSolarEclipse(e.peak.time, observer)) ae.push(e);
const libLocal = lib.solar.filter((s) => s.local && s.local.type !== "none" && s.local.visible);
i = 0;
for (const e of ae) {
  const peakUt = e.peak.time.ut + J2000;
  const ut = (s, k) => s.local.contacts[k] - s.local.deltaT / 86400;
  while (i < libLocal.length && ut(libLocal[i], 2) < peakUt - 1) {
    problems.push(`local extra in library at JD TT ${libLocal[i].local.contacts[2]}`);
    ++i;
  }
  const s = libLocal[i];
  if (!s || Math.abs(ut(s, 2) - peakUt) > 1) { problems.push(`local missed: ${e.peak.time.date.toISOString()} ${e.kind}`); continue; }
  ++i;
  const when = e.peak.time.date.toISOString().slice(0, 10);
  const tag = era(e.peak.time.date);
  note(`local maximum (s, UT) ${tag}`, seconds(ut(s, 2) - peakUt), when);
  note(`local first contact (s, UT) ${tag}`, seconds(ut(s, 0) - (e.partial_begin.time.ut + J2000)), when);
  note(`local last contact (s, UT) ${tag}`, seconds(ut(s, 4) - (e.partial_end.time.ut + J2000)), when);
  if (e.total_begin) {
    note(`local second contact (s, UT) ${tag}`, seconds(ut(s, 1) - (e.total_begin.time.ut + J2000)), when);
    note(`local third contact (s, UT) ${tag}`, seconds(ut(s, 3) - (e.total_end.time.ut + J2000)), when);
  }
  note(`local obscuration ${tag}`, s.local.obscuration - e.obscuration, when);
  note(`local altitude at maximum (deg) ${tag}`, s.local.altitudes[2] - e.peak.altitude, when);
  if (s.local.type !== e.kind) problems.push(`local type ${when}: library ${s.local.type} astronomy-engine ${e.kind}`);
}
for (; i < libLocal.length; ++i) problems.push(`local extra in library at JD TT ${libLocal[i].local.contacts[2]}`);

console.log(`lunar eclipses: astronomy-engine ${lunarCount}, library ${lib.lunar.length}`);
console.log(`solar eclipses: astronomy-engine ${solarCount}, library ${lib.solar.length}`);
console.log(`seen from the place: astronomy-engine ${ae.length}, library ${libLocal.length}`);
for (const [k, v] of Object.entries(max)) console.log(`max |${k}|: ${v.value.toFixed(k.includes("(s") ? 1 : 4)} (${v.what})`);
for (const [k, v] of Object.entries(over)) console.log(`${k}: ${v}`);
for (const p of problems) console.log(p);
