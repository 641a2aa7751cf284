// `npm pack` in bindings/js, the tarball installed into a fresh Node project, the README's
// example run there with the output the README shows, and the types checked by TypeScript.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PACKAGE } from './support.mjs';

const work = mkdtempSync(join(tmpdir(), 'tsukihi-pack-'));
after(() => rmSync(work, { recursive: true, force: true }));
const npm = (args, cwd) =>
  execFileSync('npm', [...args, '--no-audit', '--no-fund', '--loglevel=error'], { cwd, encoding: 'utf8' });

test('the packed package installs into a fresh project and runs the README example', () => {
  const [packed] = JSON.parse(npm(['pack', '--json', '--pack-destination', work], PACKAGE));
  assert.deepEqual(packed.files.map((f) => f.path).sort(), ['README.md', 'package.json', 'tsukihi.d.ts', 'tsukihi.js', 'tsukihi.wasm']);

  const app = join(work, 'app');
  execFileSync('mkdir', ['-p', app]);
  writeFileSync(join(app, 'package.json'), JSON.stringify({ name: 'fresh-app', private: true, version: '0.0.0' }));
  npm(['install', '--offline', join(work, packed.filename)], app);

  // The README's first JavaScript block, and the output block that follows it.
  const readme = readFileSync(join(PACKAGE, 'README.md'), 'utf8');
  const example = /```js\n([\s\S]*?)```/.exec(readme)[1];
  const printed = /prints\n\n```\n([\s\S]*?)```/.exec(readme)[1];
  writeFileSync(join(app, 'example.mjs'), example);
  assert.equal(execFileSync('node', ['example.mjs'], { cwd: app, encoding: 'utf8' }), printed);

  // The declarations describe what the module gives, for a strict TypeScript consumer.
  writeFileSync(
    join(app, 'consumer.mts'),
    `import { load, utcOffsetOf, TsukihiError, type Day, type Status } from 'tsukihi';
const tsukihi = await load();
const day: Day = tsukihi.computeDay({ latitude: 35, longitude: 139, date: '2026-01-01', utcOffset: utcOffsetOf('Asia/Tokyo', 2026, 1, 1) });
const status: Status = day.events.moonrise.status;
const minutes: string | null = day.events.sunrise.time;
const holiday: string | undefined = tsukihi.calendarDays({ year: 2026, month: 1, day: 1 })[0].holiday?.name;
const error: number = new TsukihiError().code;
console.log(status, minutes, holiday, error, tsukihi.yearPhases(2026)[0].key);
const london = { latitude: 51.5074, longitude: -0.1278 };
const rise: Date | null = tsukihi.computeDay({ ...london, date: '2026-06-21', timeZone: 'Europe/London' }).events.sunrise.at;
const days: Day[] = tsukihi.computeDays({ ...london, from: '2026-03-28', to: { year: 2026, month: 3, day: 30 }, utcOffset: 0 });
const term: Date = tsukihi.yearTerms(2026)[0].at;
const zone: string | null = days[0].timeZone;
console.log(rise?.toISOString(), days[0].term?.at.getTime(), term.getTime(), zone);
// @ts-expect-error: one clock, a UTC offset or a time zone, not both
tsukihi.computeDay({ ...london, date: '2026-06-21', timeZone: 'Europe/London', utcOffset: 1 });
`,
  );
  const tsc = join(dirname(fileURLToPath(import.meta.url)), 'node_modules', 'typescript', 'bin', 'tsc');
  const checked = spawnSync('node', [tsc, '--noEmit', '--strict', '--target', 'es2022', '--module', 'nodenext', '--moduleResolution', 'nodenext', 'consumer.mts'], { cwd: app, encoding: 'utf8' });
  assert.equal(checked.status, 0, `tsc:\n${checked.stdout}${checked.stderr}`);
});
