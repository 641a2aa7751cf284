// The page in headless Chromium (Debian's, driven by puppeteer-core), served from 127.0.0.1 and
// opened from file://: every time it shows against the native library and the tsukihi program,
// the state in the URL, no console error; screenshots of the day and the month as artifacts.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { ARTIFACTS, MaxDiff, PACKAGE, SITE, hhmm, launchChromium, nativeDays, serve, toolDay } from './support.mjs';

const { utcOffsetOf, todayIn } = await import(join(PACKAGE, 'tsukihi.js'));
const PLACES = JSON.parse(readFileSync(join(SITE, 'places.json'), 'utf8'));

// Places and dates: the query the page is opened with is also the URL it must write back.
const CASES = [
  { name: 'tokyo', query: 'date=2026-05-20&place=tokyo', offset: 9 },
  { name: 'sapporo', query: 'date=2026-12-22&place=sapporo', offset: 9 },
  { name: 'naha', query: 'date=2026-06-21&place=naha', offset: 9 },
  { name: 'fuji', query: 'date=2026-01-01&lat=35.3606&lon=138.7274&height=3776', offset: 9 },
  { name: 'tromso-june', query: 'date=2026-06-21&lat=69.6492&lon=18.9553&height=0&tz=Europe%2FOslo', offset: 2 },
  { name: 'tromso-december', query: 'date=2026-12-21&lat=69.6492&lon=18.9553&height=0&tz=Europe%2FOslo', offset: 1 },
];

function describeCase(c) {
  const q = new URLSearchParams(c.query);
  const place = q.get('place') && PLACES.find((p) => p.id === q.get('place'));
  const [year, month, day] = q.get('date').split('-').map(Number);
  return {
    ...c,
    date: q.get('date'),
    year,
    month,
    day,
    place: q.get('place'),
    tz: q.get('tz'),
    latitude: place ? place.latitude : Number(q.get('lat')),
    longitude: place ? place.longitude : Number(q.get('lon')),
    height: place ? place.height : Number(q.get('height')),
  };
}

let server, base, chromium, browser;
const problems = []; // console errors, page errors and failed requests of every page
const hoursDiff = new MaxDiff();
const yearTimes = [];
let minutesChecked = 0;

before(async () => {
  mkdirSync(ARTIFACTS, { recursive: true });
  server = await serve(SITE);
  base = `http://127.0.0.1:${server.address().port}/`;
  chromium = await launchChromium();
  browser = chromium.browser;
});

after(async () => {
  await chromium?.close();
  server?.close();
  console.log(`page vs native: largest difference ${hoursDiff.value.toExponential(2)} h (${hoursDiff.where}); ` +
    `${minutesChecked} displayed minutes checked; a year computed in ${yearTimes.join(', ')} ms`);
});

async function open(url, { width = 1000 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height: 900 });
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`${url}: console: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`${url}: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`${url}: request failed: ${r.url()}`));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body:not([data-state="loading"])');
  return page;
}

async function ready(page) {
  return page.$eval('body', (b) => b.dataset.state);
}

// The day table as the page shows it.
function dayRows(page) {
  return page.$$eval('#events tbody tr', (rows) =>
    rows.map((r) => ({
      event: r.dataset.event,
      status: r.dataset.status,
      hours: r.dataset.hours === undefined ? null : Number(r.dataset.hours),
      text: r.querySelector('td.time').textContent,
    })),
  );
}

function monthRows(page) {
  return page.$$eval('#month-table tbody tr', (rows) =>
    rows.map((r) => ({
      date: r.dataset.date,
      cells: [...r.querySelectorAll('td[data-event]')].map((td) => ({
        event: td.dataset.event,
        status: td.dataset.status,
        hours: td.dataset.hours === undefined ? null : Number(td.dataset.hours),
        text: td.textContent,
      })),
    })),
  );
}

// One shown event against the native library's: status, hours, and the minute shown.
function checkShown(shown, native, where) {
  assert.equal(shown.status, native.status, `${where}: status`);
  if (native.status !== 'ok') return;
  assert.ok(hoursDiff.add(shown.hours, native.hours, where) <= 1e-9, `${where}: ${shown.hours} vs ${native.hours}`);
  assert.equal(shown.text, hhmm(native.hours), `${where}: minute`);
  ++minutesChecked;
}

describe('the page', () => {
  for (const raw of CASES) {
    const c = describeCase(raw);
    test(`${c.name} ${c.date}: the day and its month equal the native library and the tsukihi program`, async (t) => {
      const page = await open(`${base}index.html?${c.query}`);
      assert.equal(await ready(page), 'ready');
      assert.equal(await page.evaluate(() => location.search), `?${c.query}`, 'the URL written back');
      yearTimes.push(await page.$eval('body', (b) => b.dataset.yearMs));

      const shown = await dayRows(page);
      assert.equal(shown.length, 8);
      const [native] = nativeDays([{ ...c, utcOffset: c.offset }]);
      for (const s of shown) checkShown(s, native.events[s.event], `${c.name} ${c.date} ${s.event}`);

      // Every date of the month, each at its own offset (the zone may change it within a month).
      const month = await monthRows(page);
      const dates = month.map((r) => {
        const [year, m, day] = r.date.split('-').map(Number);
        return { ...c, year, month: m, day, utcOffset: c.tz ? utcOffsetOf(c.tz, year, m, day) : 9 };
      });
      assert.equal(dates.find((d) => d.day === c.day).utcOffset, c.offset, 'the zone offset');
      const natives = nativeDays(dates);
      month.forEach((r, i) => {
        assert.equal(r.cells.length, 8);
        for (const cell of r.cells) checkShown(cell, natives[i].events[cell.event], `${c.name} ${r.date} ${cell.event}`);
      });

      // The tsukihi program for the same place and date: the same minute for every time shown.
      {
        const tool = toolDay(c);
        for (const s of shown) {
          const e = tool[s.event];
          const where = `${c.name} ${c.date} ${s.event}: page ${s.text}, tsukihi ${e.time ?? e.status}`;
          assert.equal(s.status, e.status, where);
          if (s.status === 'ok') assert.equal(s.text, e.time, where);
        }
      }

      if (c.name === 'tokyo' || c.name === 'tromso-june') {
        await (await page.$('#day')).screenshot({ path: join(ARTIFACTS, `day-${c.name}.png`) });
        await (await page.$('#month')).screenshot({ path: join(ARTIFACTS, `month-${c.name}.png`) });
      }
      await page.close();
      assert.deepEqual(problems, []);
    });
  }

  test('polar dates show what happens instead of a time', async () => {
    const page = await open(`${base}index.html?${CASES[4].query}`);
    const rows = await dayRows(page);
    const status = Object.fromEntries(rows.map((r) => [r.event, r.status]));
    assert.equal(status.sunrise, 'above');
    assert.equal(status.sunset, 'above');
    assert.match(rows.find((r) => r.event === 'sunrise').text, /白夜/);
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('the state goes into the URL and comes back from it', async () => {
    const page = await open(`${base}index.html?date=2026-05-20&place=tokyo`);
    const search = () => page.evaluate(() => location.search);
    const heading = () => page.$eval('#day-heading', (h) => h.textContent);

    await page.select('#place', 'sapporo');
    assert.equal(await search(), '?date=2026-05-20&place=sapporo');
    assert.match(await heading(), /札幌/);

    await page.click('#next');
    assert.equal(await search(), '?date=2026-05-21&place=sapporo');
    await page.goBack();
    await page.waitForFunction(() => document.getElementById('date').value === '2026-05-20');
    assert.equal(await search(), '?date=2026-05-20&place=sapporo');

    for (const [id, value] of [['#lat', '43.1'], ['#lon', '141.35'], ['#height', '5']]) {
      await page.$eval(id, (el) => {
        el.value = '';
      });
      await page.type(id, value);
    }
    await page.click('#apply-coords');
    assert.equal(await search(), '?date=2026-05-20&lat=43.1&lon=141.35&height=5');
    assert.equal(await page.$eval('#place', (s) => s.value), '');

    await page.select('#tz', 'Asia/Seoul');
    await page.click('#lang');
    const url = await page.url();
    assert.equal(new URL(url).search, '?date=2026-05-20&lat=43.1&lon=141.35&height=5&tz=Asia%2FSeoul&lang=en');
    await page.close();

    // The same URL opened afresh gives the same form and the same words.
    const again = await open(url);
    const form = await again.evaluate(() =>
      ['place', 'lat', 'lon', 'height', 'date', 'tz'].map((id) => document.getElementById(id).value),
    );
    assert.deepEqual(form, ['', '43.1', '141.35', '5', '2026-05-20', 'Asia/Seoul']);
    assert.equal(await again.$eval('html', (h) => h.lang), 'en');
    assert.equal(await again.$eval('tr[data-event="sunrise"] th', (th) => th.textContent), 'Sunrise');
    await again.close();

    // Without a date: today in JST, written into the URL. An unknown place is said, not hidden.
    const today = await open(`${base}index.html?place=naha`);
    const t = todayIn('Asia/Tokyo');
    const expected = `${t.year}-${String(t.month).padStart(2, '0')}-${String(t.day).padStart(2, '0')}`;
    assert.equal(await today.$eval('#date', (d) => d.value), expected);
    assert.equal(await today.evaluate(() => location.search), `?date=${expected}&place=naha`);
    await today.close();
    const unknown = await open(`${base}index.html?date=2026-05-20&place=atlantis`);
    assert.match(await unknown.$eval('#error', (e) => e.textContent), /atlantis/);
    assert.equal(await unknown.$eval('#place', (s) => s.value), 'tokyo');
    await unknown.close();
    // Every spelling the tsukihi program's --place accepts, named in the heading.
    for (const [spelling, id, nameJa] of [['kouchi', 'kochi', '高知'], ['tokyo-to', 'tokyo', '東京'],
      ['hakodate-shi', 'hakodate', '函館'], ['大阪府', 'osaka', '大阪']]) {
      const page = await open(`${base}index.html?date=2026-05-20&place=${encodeURIComponent(spelling)}`);
      assert.equal(await page.$eval('#place', (s) => s.value), id, spelling);
      assert.ok((await page.$eval('#day-heading', (h) => h.textContent)).endsWith(nameJa), spelling);
      await page.close();
    }
    const refused = await open(`${base}index.html?date=2026-05-20&lat=95&lon=0`);
    assert.equal(await ready(refused), 'error');
    assert.match(await refused.$eval('#error', (e) => e.textContent), /緯度/);
    await refused.close();
    assert.deepEqual(problems, []);
  });

  test('fits 360 px, labels every control, and runs from file://', async () => {
    const page = await open(`${base}index.html?date=2026-05-20&place=tokyo`, { width: 360 });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(overflow <= 360, `the page is ${overflow} px wide`);
    const unlabelled = await page.$$eval('input, select', (els) => els.filter((e) => e.labels.length === 0).map((e) => e.id));
    assert.deepEqual(unlabelled, []);
    await page.screenshot({ path: join(ARTIFACTS, 'phone-tokyo.png'), fullPage: true });
    await page.close();

    const file = await open(`${pathToFileURL(join(SITE, 'index.html')).href}?date=2026-05-20&place=tokyo`);
    assert.equal(await ready(file), 'ready');
    const rows = await dayRows(file);
    const [native] = nativeDays([{ ...describeCase(CASES[0]), utcOffset: 9 }]);
    for (const s of rows) checkShown(s, native.events[s.event], `file:// ${s.event}`);
    await file.close();
    assert.deepEqual(problems, []);
  });
});
