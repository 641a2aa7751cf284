// What the web tests share: the native library's values (native_days, built by make test-web),
// the tsukihi program's, and the paths that the Makefile passes in.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
export const ROOT = process.env.TSUKIHI_ROOT || resolve(here, '..', '..');
export const SITE = process.env.TSUKIHI_SITE || join(ROOT, 'build-web', 'site');
export const ARTIFACTS = process.env.TSUKIHI_ARTIFACTS || join(ROOT, 'build-web', 'artifacts');
export const NATIVE = process.env.TSUKIHI_NATIVE || join(ROOT, 'build-web', 'native_days');
export const TOOL = process.env.TSUKIHI_TOOL || join(ROOT, 'build', 'tools', 'tsukihi');
export const PACKAGE = join(ROOT, 'bindings', 'js');

// The events in the order of tsukihi_day.events.
export const EVENTS = ['sunrise', 'sunset', 'sunTransit', 'morningTwilight', 'eveningTwilight', 'moonrise', 'moonset', 'moonTransit'];
export const STATUSES = ['ok', 'none', 'above', 'below'];
export const TWILIGHTS = ['civilDawn', 'civilDusk', 'nauticalDawn', 'nauticalDusk', 'astronomicalDawn', 'astronomicalDusk'];

/**
 * The native library's days for [{ latitude, longitude, height, year, month, day, utcOffset }]:
 * { code, weekday, events: { sunrise: { status, hours, angle }, ... }, term, phase, ... }.
 */
export function nativeDays(cases) {
  const input = cases
    .map((c) => `${c.latitude} ${c.longitude} ${c.height} ${c.year} ${c.month} ${c.day} ${c.utcOffset}`)
    .join('\n');
  const out = execFileSync(NATIVE, { input: `${input}\n`, encoding: 'utf8', maxBuffer: 64 << 20 });
  return out
    .trim()
    .split('\n')
    .map((line) => {
      const r = JSON.parse(line);
      if (r.code !== 0) return r;
      const events = {};
      EVENTS.forEach((key, i) => {
        const [status, hours, angle] = r.events[i];
        events[key] = { status: STATUSES[status], hours, angle };
      });
      const twilights = {};
      TWILIGHTS.forEach((key, i) => {
        const [status, hours, angle] = r.twilights[i];
        twilights[key] = { status: STATUSES[status], hours, angle };
      });
      return { ...r, events, twilights };
    });
}

/** The minute text of the tsukihi program: hours rounded to the nearest minute, "HH:MM". */
export function hhmm(hours) {
  const minutes = Math.round(hours * 60);
  return `${String(Math.trunc(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
}

/**
 * The tsukihi program's day as { sunrise: { status, time }, ... }, as its JSON gives them.
 */
export function toolDay(c) {
  const args = ['day', c.date, '--format', 'json'];
  if (c.place) args.push('--place', c.place);
  else args.push('--lat', String(c.latitude), '--lon', String(c.longitude), '--height', String(c.height));
  if (c.tz) args.push('--tz', c.tz);
  const json = JSON.parse(execFileSync(TOOL, args, { encoding: 'utf8' }));
  const day = json.days[0];
  const pick = (e) => {
    return { status: e.status, time: e.status === 'ok' ? e.time : null };
  };
  return {
    morningTwilight: pick(day.sun.morning_twilight),
    sunrise: pick(day.sun.rise),
    sunTransit: pick(day.sun.transit),
    sunset: pick(day.sun.set),
    eveningTwilight: pick(day.sun.evening_twilight),
    moonrise: pick(day.moon.rise),
    moonTransit: pick(day.moon.transit),
    moonset: pick(day.moon.set),
  };
}

/** The largest difference seen, kept for the report at the end of a test file. */
export class MaxDiff {
  constructor() {
    this.value = 0;
    this.where = '';
  }
  add(a, b, where) {
    const d = Math.abs(a - b);
    if (d > this.value) {
      this.value = d;
      this.where = where;
    }
    return d;
  }
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

/** A static file server of a folder on 127.0.0.1 (a free port): resolves to the http.Server. */
export function serve(root, port = 0) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^([/\\])+/, '');
    const file = join(root, path || 'index.html');
    if (!file.startsWith(root + sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'content-type': TYPES[extname(file)] || 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

/** Debian's Chromium, headless, with a fresh profile: { browser, close() }. */
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'tsukihi-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
