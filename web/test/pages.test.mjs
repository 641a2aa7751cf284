// The page as people use it, in headless Chromium: history while typing and choosing, every
// fault of a URL reported, the answer on a phone's first screen, the calendar and the pictures
// against the native library, offline after the first visit, axe-core's accessibility rules,
// and screenshots at three widths into build-web/screenshots/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { PACKAGE, ROOT, SITE, hhmm, launchChromium, nativeDays, serve } from './support.mjs';

const SCREENSHOTS = process.env.TSUKIHI_SCREENSHOTS || join(ROOT, 'build-web', 'screenshots');
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const TOKYO = { latitude: 35.6895, longitude: 139.6917, height: 40 }; // data/places.csv
const TROMSO_WINTER = 'date=2026-12-21&lat=69.6492&lon=18.9553&height=0&tz=Europe%2FOslo';
const TROMSO_SUMMER = 'date=2026-06-21&lat=69.6492&lon=18.9553&height=0&tz=Europe%2FOslo';

let server, base, chromium;
const problems = [];

before(async () => {
  server = await serve(SITE);
  base = `http://127.0.0.1:${server.address().port}/`;
  chromium = await launchChromium();
});
after(async () => {
  await chromium?.close();
  server?.close();
});

async function open(query, { width = 1000, height = 900, at = base } = {}) {
  const page = await chromium.browser.newPage();
  await page.setViewport({ width, height });
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`${query}: console: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`${query}: ${e.message}`));
  await page.goto(`${at}index.html${query ? `?${query}` : ''}`, { waitUntil: 'load' });
  await page.waitForSelector('body:not([data-state="loading"])');
  return page;
}

const search = (page) => page.evaluate(() => location.search);
const historyLength = (page) => page.evaluate(() => history.length);
const bodyState = (page) => page.$eval('body', (b) => b.dataset.state);
const errorTexts = (page) => page.$$eval('#error p', (ps) => ps.map((p) => p.textContent));

describe('history', () => {
  test('typing a date or stepping through a list adds one entry when committed; Back returns', async () => {
    const page = await open('date=2026-05-20&place=tokyo');
    // Any message shown while typing is caught: none may flash.
    await page.evaluate(() => {
      window.shownErrors = [];
      new MutationObserver(() => {
        const t = document.getElementById('error').textContent;
        if (t) window.shownErrors.push(t);
      }).observe(document.getElementById('error'), { childList: true, subtree: true, characterData: true });
    });
    const start = await historyLength(page);

    await page.focus('#date');
    await page.keyboard.type('03202026'); // month, day, year as Chromium's en-US field takes them
    await page.keyboard.press('Tab');
    assert.equal(await search(page), '?date=2026-03-20&place=tokyo');
    assert.equal(await historyLength(page), start + 1);
    assert.deepEqual(await page.evaluate(() => window.shownErrors), []);

    // Stepping through the place list with the arrow keys, then leaving it: one entry.
    await page.focus('#place');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown');
    const stepped = await page.$eval('#place', (s) => s.value);
    assert.notEqual(stepped, 'tokyo');
    assert.equal(await search(page), `?date=2026-03-20&place=${stepped}`);
    await page.keyboard.press('Tab');
    assert.equal(await historyLength(page), start + 2);

    // Enter commits too.
    await page.focus('#date');
    await page.keyboard.type('04012026');
    await page.keyboard.press('Enter');
    assert.equal(await historyLength(page), start + 3);
    assert.equal(await search(page), `?date=2026-04-01&place=${stepped}`);

    // Back: the previous committed states, in order, with the page showing each.
    for (const expected of [`?date=2026-03-20&place=${stepped}`, '?date=2026-03-20&place=tokyo', '?date=2026-05-20&place=tokyo']) {
      await page.goBack();
      await page.waitForFunction((q) => location.search === q && document.getElementById('date').value === new URLSearchParams(q).get('date'), {}, expected);
      assert.equal(await bodyState(page), 'ready');
    }
    assert.match(await page.$eval('#day-heading', (h) => h.textContent), /5月20日.*東京/);
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('a bad value typed into the form is reported, hides the almanac and enters no history', async () => {
    const page = await open('date=2026-05-20&place=tokyo');
    const start = await historyLength(page);
    await page.$eval('#lat', (el) => {
      el.value = '';
    });
    await page.type('#lat', '95');
    await page.$eval('#lon', (el) => {
      el.value = '';
    });
    await page.type('#lon', 'east');
    await page.keyboard.press('Enter');
    assert.equal(await bodyState(page), 'error');
    const errors = await errorTexts(page);
    assert.ok(errors.some((e) => /緯度/.test(e)) && errors.some((e) => /経度「east」/.test(e)), errors.join(' | '));
    assert.equal(await page.$eval('#day', (d) => d.hidden), true);
    assert.equal(await search(page), '?date=2026-05-20&place=tokyo');
    assert.equal(await historyLength(page), start);
    await page.close();
  });
});

describe('the device location', () => {
  test("takes the device's coordinates and its time zone", async () => {
    const context = await chromium.browser.createBrowserContext();
    await context.overridePermissions(base, ['geolocation']);
    const page = await context.newPage();
    await page.emulateTimezone('Europe/Oslo');
    await page.setGeolocation({ latitude: 69.6492, longitude: 18.9553 });
    await page.goto(`${base}index.html?date=2026-06-21&place=tokyo`);
    await page.waitForSelector('body:not([data-state="loading"])');
    await page.click('#geo');
    await page.waitForFunction(() => new URLSearchParams(location.search).has('lat'));
    const q = new URLSearchParams(await search(page));
    assert.deepEqual([q.get('lat'), q.get('lon'), q.get('tz')], ['69.6492', '18.9553', 'Europe/Oslo']);
    assert.equal(await page.$eval('tr[data-event="sunrise"]', (r) => r.dataset.status), 'above');
    await context.close();
  });
});

describe('bad URLs', () => {
  // Each URL: every fault in it is reported at once, in the page's language; no almanac is
  // shown; the URL stays as written.
  const CASES = [
    ['date=2026-6-21&place=tokyo', [/「2026-6-21」.*YYYY-MM-DD/]],
    ['date=20260621&place=tokyo', [/「20260621」/]],
    ['date=2026-02-30&place=tokyo', [/2026-02-30 という日付はありません/]],
    ['date=2100-01-01&place=tokyo', [/1901年から2099年/]],
    ['date=2026-05-20&lon=139', [/緯度がありません/]],
    ['date=2026-05-20&lat=&lon=139', [/緯度がありません/]],
    ['date=2026-05-20&place=atlantis', [/「atlantis」という地点はありません/]],
    ['date=2026-6-21&lat=abc&lon=200&tz=Mars%2FOlympus&lang=en', [/"2026-6-21" must be written as YYYY-MM-DD/, /Latitude: "abc" is not a number/, /longitude must lie between/, /No time zone called "Mars\/Olympus"/]],
  ];
  for (const [query, expected] of CASES) {
    test(query, async () => {
      const page = await open(query);
      assert.equal(await bodyState(page), 'error');
      const errors = await errorTexts(page);
      assert.equal(errors.length, expected.length, errors.join(' | '));
      for (const re of expected) assert.ok(errors.some((e) => re.test(e)), `${re} in ${errors.join(' | ')}`);
      for (const id of ['day', 'month', 'year']) assert.equal(await page.$eval(`#${id}`, (d) => d.hidden), true, id);
      assert.equal(await search(page), `?${query}`);
      await page.close();
    });
  }

  test('a bad URL mended in the form becomes the URL', async () => {
    const page = await open('date=20260621&place=sapporo');
    await page.focus('#date');
    await page.keyboard.type('06212026');
    await page.keyboard.press('Tab');
    assert.equal(await bodyState(page), 'ready');
    assert.equal(await search(page), '?date=2026-06-21&place=sapporo');
    assert.deepEqual(await errorTexts(page), []);
    await page.close();
    assert.deepEqual(problems, []);
  });
});

describe('the answer first, the pictures, the calendar', () => {
  test('a phone shows the day first; the chart text is readable; nothing overflows or breaks a word', async () => {
    const page = await open('date=2026-05-20&place=tokyo', { width: 360, height: 800 });
    const sunrise = await page.$eval('tr[data-event="sunrise"]', (r) => ({ bottom: r.getBoundingClientRect().bottom, name: r.querySelector('th').textContent }));
    assert.equal(sunrise.name, '日の出');
    assert.ok(sunrise.bottom <= 800, `日の出 ends at ${sunrise.bottom} px`);
    assert.ok(await page.$eval('#controls', (f) => f.getBoundingClientRect().top) > 800, 'the form is below the first screen');
    const chartText = await page.$eval('#chart svg', (svg) => {
      const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      return Math.min(...[...svg.querySelectorAll('text')].map((t) => parseFloat(getComputedStyle(t).fontSize) * scale));
    });
    assert.ok(chartText >= 11, `the chart's text is ${chartText} px`);
    const widths = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      calendar: document.getElementById('calendar').getBoundingClientRect().width,
      box: document.getElementById('month').clientWidth,
    }));
    assert.ok(widths.page <= 360 && widths.calendar <= widths.box, JSON.stringify(widths));
    await page.close();

    // No event name or status word is broken inside a word (Tromsø at midwinter, both languages).
    for (const lang of ['ja', 'en']) {
      const polar = await open(`${TROMSO_WINTER}&lang=${lang}`.replace('&lang=ja', ''), { width: 360 });
      const broken = await polar.$$eval('#events th, #events td', (cells) => {
        const out = [];
        for (const c of cells) {
          const node = c.firstChild;
          if (!node || node.nodeType !== Node.TEXT_NODE) continue;
          // A word: a run without spaces, or in Japanese a run between brackets and 中黒.
          for (const m of node.textContent.matchAll(/[^\s（）・]+/g)) {
            const range = document.createRange();
            range.setStart(node, m.index);
            range.setEnd(node, m.index + m[0].length);
            const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
            if (lines.size > 1) out.push(m[0]);
          }
        }
        return out;
      });
      assert.deepEqual(broken, [], lang);
      assert.ok((await polar.evaluate(() => document.documentElement.scrollWidth)) <= 360, lang);
      await polar.close();
    }
    assert.deepEqual(problems, []);
  });

  test('the month table fits its box at 1366 and 1920 px', async () => {
    for (const width of [1366, 1920]) {
      const page = await open('date=2026-05-20&place=tokyo', { width });
      const { table, box } = await page.evaluate(() => ({
        table: document.getElementById('month-table').getBoundingClientRect().width,
        box: document.querySelector('#month .scroll').clientWidth,
      }));
      assert.ok(table <= box, `${width} px: the table is ${table} px in ${box}`);
      await page.close();
    }
  });

  test('day length, its change, the compass and the calendar agree with the native library', async () => {
    const page = await open('date=2026-05-20&place=tokyo');
    const [before, day] = nativeDays([19, 20].map((d) => ({ ...TOKYO, year: 2026, month: 5, day: d, utcOffset: 9 })));
    const minutes = (d) => Math.round((d.events.sunset.hours - d.events.sunrise.hours) * 60);
    const length = await page.$eval('#day-length', (p) => ({ ...p.dataset, text: p.textContent }));
    assert.equal(Number(length.minutes), minutes(day));
    assert.equal(Number(length.change), minutes(day) - minutes(before));
    assert.match(length.text, new RegExp(`${Math.floor(minutes(day) / 60)}時間${minutes(day) % 60}分`));

    const rays = await page.$$eval('#compass line[data-event]', (ls) => ls.map((l) => [l.dataset.event, Number(l.dataset.angle)]));
    assert.deepEqual(rays.map((r) => r[0]), ['sunrise', 'sunset', 'moonrise', 'moonset']);
    for (const [key, angle] of rays) assert.ok(Math.abs(angle - day.events[key].angle) < 1e-9, key);
    const alt = await page.$eval('#compass svg', (s) => s.getAttribute('aria-label'));
    assert.match(alt, /日の出 東北東 64\.4°/);
    assert.match(await page.$eval('#daybar .bar', (b) => b.getAttribute('aria-label')), new RegExp(`昼 ${hhmm(day.events.sunrise.hours)}–${hhmm(day.events.sunset.hours)}`));

    // The calendar: weekdays as columns, every date once, each with its sunrise and sunset.
    const cells = await page.$$eval('#calendar td[data-date]', (tds) => tds.map((td) => ({
      date: td.dataset.date, column: td.cellIndex, times: [...td.querySelectorAll('.sun-time')].map((d) => d.textContent),
      notes: [...td.querySelectorAll('.note')].map((d) => d.textContent), old: td.querySelector('.old').textContent,
    })));
    assert.equal(cells.length, 31);
    const month = nativeDays(cells.map((c, i) => ({ ...TOKYO, year: 2026, month: 5, day: i + 1, utcOffset: 9 })));
    cells.forEach((c, i) => {
      assert.equal(c.column, month[i].weekday, c.date);
      assert.deepEqual(c.times, [`出${hhmm(month[i].events.sunrise.hours)}`, `入${hhmm(month[i].events.sunset.hours)}`], c.date);
    });
    assert.ok(cells[4].notes.includes('こどもの日') && cells[4].notes.includes('立夏'), cells[4].notes.join());
    // The year list: the terms, phases, holidays and 雑節 in date order, the terms with times.
    const list = await page.$$eval('#year-list tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    assert.deepEqual(list.map((r) => r[0]), list.map((r) => r[0]).slice().sort());
    const solstice = list.find((r) => r[3] === '夏至');
    assert.equal(solstice[0], '2026-06-21');
    assert.match(solstice[1], /^\d\d:\d\d$/);
    for (const kind of ['節気', '月相', '祝日', '雑節']) assert.ok(list.some((r) => r[2] === kind), kind);
    await page.close();
  });

  test("the Moon's picture is lit on the right while it waxes and on the left while it wanes", async () => {
    for (const [date, side] of [['2026-05-20', 'right'], ['2026-05-10', 'left']]) {
      const page = await open(`date=${date}&place=tokyo`);
      const box = await page.$eval('#moon-figure svg path', (p) => {
        const b = p.getBBox();
        return { middle: b.x + b.width / 2 };
      });
      assert.equal(box.middle > 36 ? 'right' : 'left', side, date);
      await page.close();
    }
  });

  test("the Moon's picture turns its lit side as the place sees it: the bright limb's position angle less the parallactic angle", async () => {
    // The package's position at noon gives the angle; the lit part's centre lies on that side of
    // the disc's centre (the picture's top is the zenith), and the text names the side.
    const pkg = await import(join(PACKAGE, 'tsukihi.js'));
    const lib = await pkg.load();
    for (const [query, latitude, longitude, height, utcOffset] of [
      ['date=2026-05-20&place=tokyo', 35.6895, 139.6917, 40, 9],
      ['date=2026-05-10&place=tokyo', 35.6895, 139.6917, 40, 9],
      ['date=2026-05-23&lat=-33.87&lon=151.21&height=0&tz=Australia%2FSydney&lang=en', -33.87, 151.21, 0, 10],
    ]) {
      const date = /date=([0-9-]+)/.exec(query)[1];
      const p = lib.position({ latitude, longitude, height, date, hours: 12, utcOffset });
      const fromTop = p.moonBrightLimb - p.moon.parallacticAngle; // counterclockwise on the sky
      const page = await open(query);
      // The point just inside the limb on the lit side is lit, the one opposite is dark (the
      // picture's top is the zenith; screen y grows downwards, so the angle -fromTop clockwise).
      const a = (-fromTop * Math.PI) / 180;
      const picture = await page.$eval('#moon-figure svg', (svg, [dx, dy]) => {
        const path = svg.querySelector('path');
        const at = (x, y) => path.isPointInFill(new DOMPoint(x, y));
        return { lit: at(36 + dx, 36 + dy), opposite: at(36 - dx, 36 - dy), label: svg.getAttribute('aria-label') };
      }, [0.93 * 35 * Math.sin(a), -0.93 * 35 * Math.cos(a)]);
      assert.deepEqual([picture.lit, picture.opposite], [true, false], `${query}: the bright limb ${fromTop.toFixed(1)}° from the top`);
      assert.match(picture.label, /輝いている側は|as seen from the place/, query);
      await page.close();
    }
  });

  test('the eclipses of the month in the day panel and of the year in the list', async () => {
    const page = await open('date=2026-03-03&place=tokyo');
    const items = await page.$$eval('#eclipses li', (li) => li.map((e) => ({ text: e.textContent, today: e.classList.contains('today') })));
    assert.equal(items.length, 1);
    assert.ok(items[0].today);
    assert.match(items[0].text, /皆既月食.*2026-03-03 20:34.*この場所で見える/);
    mkdirSync(SCREENSHOTS, { recursive: true });
    await page.setViewport({ width: 768, height: 1000 });
    await page.screenshot({ path: join(SCREENSHOTS, 'tokyo-eclipse-768-first-screen.png') });
    await page.setViewport({ width: 360, height: 800 });
    await page.screenshot({ path: join(SCREENSHOTS, 'tokyo-eclipse-360.png'), fullPage: true });
    const list = await page.$$eval('#year-list tbody tr.eclipse', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    assert.deepEqual(list.map((r) => [r[0], r[1], r[3]]), [
      ['2026-02-17', '21:12', '金環日食'], ['2026-03-03', '20:34', '皆既月食'],
      ['2026-08-13', '02:46', '皆既日食'], ['2026-08-28', '13:13', '部分月食'],
    ]);
    await page.close();
    // A month without an eclipse shows none.
    const may = await open('date=2026-05-20&place=tokyo');
    assert.equal(await may.$eval('#eclipses', (e) => e.hidden), true);
    await may.close();
  });
});

describe('offline and accessibility', () => {
  test('after the first visit the page reloads with the network cut off', async () => {
    const own = await serve(SITE);
    const at = `http://127.0.0.1:${own.address().port}/`;
    const page = await open('date=2026-05-20&place=tokyo', { at });
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !(await caches.match('tsukihi.wasm')); ++i) await new Promise((r) => setTimeout(r, 50));
    });
    assert.ok(await page.evaluate(async () => Boolean(await caches.match('tsukihi.wasm'))), 'the module is cached');
    const online = await page.$eval('tr[data-event="sunrise"] td.time', (td) => td.textContent);
    own.closeAllConnections();
    await new Promise((r) => own.close(r));
    await page.setOfflineMode(true);
    await page.goto(`${at}index.html?date=2026-05-20&place=tokyo`, { waitUntil: 'load' });
    await page.waitForSelector('body:not([data-state="loading"])');
    assert.equal(await bodyState(page), 'ready');
    assert.equal(await page.$eval('tr[data-event="sunrise"] td.time', (td) => td.textContent), online);
    await page.close();
  });

  test('axe-core finds no violation on the default, a polar and an error page', async () => {
    for (const query of ['', TROMSO_SUMMER, 'date=2026-6-21&lat=&lon=139']) {
      const page = await open(query);
      await page.addScriptTag({ path: AXE });
      const violations = await page.evaluate(async () => {
        const result = await window.axe.run(document);
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      });
      assert.deepEqual(violations, [], `?${query}`);
      await page.close();
    }
    assert.deepEqual(problems, []);
  });

  test('screenshots at 360, 768 and 1366 px', async () => {
    mkdirSync(SCREENSHOTS, { recursive: true });
    for (const [name, query] of [['tokyo-today', 'place=tokyo'], ['tromso-midwinter', TROMSO_WINTER], ['bad-url', 'date=2026-6-21&lat=&lon=139&tz=Mars']]) {
      for (const width of [360, 768, 1366]) {
        const page = await open(query, { width, height: 800 });
        await page.screenshot({ path: join(SCREENSHOTS, `${name}-${width}.png`), fullPage: true });
        await page.screenshot({ path: join(SCREENSHOTS, `${name}-${width}-first-screen.png`) });
        await page.close();
      }
    }
    assert.deepEqual(problems, []);
  });
});
