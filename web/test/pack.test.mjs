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

  // An ordinary Node project, as `npm init -y` makes it.
  const app = join(work, 'app');
  execFileSync('mkdir', ['-p', app]);
  npm(['init', '-y'], app);
  npm(['install', '--offline', join(work, packed.filename)], app);

  // The README's first JavaScript block, and the output block that follows it.
  const readme = readFileSync(join(PACKAGE, 'README.md'), 'utf8');
  const example = /```js\n([\s\S]*?)```/.exec(readme)[1];
  const printed = /prints\n\n```\n([\s\S]*?)```/.exec(readme)[1];
  writeFileSync(join(app, 'example.mjs'), example);
  assert.equal(execFileSync('node', ['example.mjs'], { cwd: app, encoding: 'utf8' }), printed);

  // The declarations describe what the module gives, for a strict TypeScript consumer, and need
  // no DOM library: they compile with ES2022 and Node's types alone, and with the DOM's too.
  writeFileSync(
    join(app, 'consumer.mts'),
    `import { load, utcOffsetOf, TsukihiError, type Day, type Status } from 'tsukihi';
const tsukihi = await load();
const day: Day = tsukihi.computeDay({ latitude: 35, longitude: 139, date: '2026-01-01', utcOffset: utcOffsetOf('Asia/Tokyo', 2026, 1, 1) });
const object: Day = tsukihi.computeDay({ latitude: 35, longitude: 139, date: { year: 2026, month: 1, day: 2 } });
const fields: Day = tsukihi.computeDay({ latitude: 35, longitude: 139, year: 2026, month: 1, day: 3 });
const status: Status = day.events.moonrise.status;
const minutes: string | null = day.events.sunrise.time;
const holiday: string | undefined = tsukihi.calendarDays({ year: 2026, month: 1, day: 1 })[0].holiday?.name;
const error = new TsukihiError(8, 'no such date');
const code: number = error.code;
const bytes: number = tsukihi.raw.memory.buffer.byteLength;
const again = await load({ wasm: new URL('../node_modules/tsukihi/tsukihi.wasm', import.meta.url) });
try {
  again.computeDay({ latitude: 35, longitude: 139, date: '2026-02-30' });
} catch (e) {
  if (e instanceof TsukihiError) console.log('refused', e.code, e.message);
}
console.log(status, minutes, holiday, code, bytes > 0, object.date, fields.date, tsukihi.yearPhases(2026)[0].key);
const london = { latitude: 51.5074, longitude: -0.1278 };
const rise: Date | null = tsukihi.computeDay({ ...london, date: '2026-06-21', timeZone: 'Europe/London' }).events.sunrise.at;
const days: Day[] = tsukihi.computeDays({ ...london, from: '2026-03-28', to: { year: 2026, month: 3, day: 30 }, utcOffset: 0 });
const term: Date = tsukihi.yearTerms(2026)[0].at;
const zone: string | null = days[0].timeZone;
console.log(rise?.toISOString(), days[0].term?.at.getTime(), term.getTime(), zone);
// One clock, a UTC offset or a time zone, not both: a type error (and a TypeError if called).
export const both = () =>
  // @ts-expect-error: both clocks given
  tsukihi.computeDay({ ...london, date: '2026-06-21', timeZone: 'Europe/London', utcOffset: 1 });
`,
  );
  const testModules = join(dirname(fileURLToPath(import.meta.url)), 'node_modules');
  const tsc = join(testModules, 'typescript', 'bin', 'tsc');
  const strict = ['--noEmit', '--strict', '--target', 'es2022', '--module', 'nodenext', '--moduleResolution', 'nodenext'];
  const nodeTypes = ['--typeRoots', join(testModules, '@types'), '--types', 'node'];
  for (const lib of [['--lib', 'es2022', ...nodeTypes], ['--lib', 'es2022,dom', ...nodeTypes], ['--lib', 'es2022,dom']]) {
    const checked = spawnSync('node', [tsc, ...strict, ...lib, 'consumer.mts'], { cwd: app, encoding: 'utf8' });
    assert.equal(checked.status, 0, `tsc ${lib.join(' ')}:\n${checked.stdout}${checked.stderr}`);
  }
  // The consumer runs too (TypeScript's output: the types erased).
  const emitted = spawnSync('node', [tsc, ...strict.filter((a) => a !== '--noEmit'), '--lib', 'es2022', ...nodeTypes, '--outDir', 'out', 'consumer.mts'], { cwd: app, encoding: 'utf8' });
  assert.equal(emitted.status, 0, `${emitted.stdout}${emitted.stderr}`);
  const ran = execFileSync('node', [join('out', 'consumer.mjs')], { cwd: app, encoding: 'utf8' });
  assert.match(ran, /^refused 8 .+\nok \d\d:\d\d 元日 8 true 2026-01-02 2026-01-03 (new|firstQuarter|full|lastQuarter)\n2026-06-21T03:4\d:\d\d\.\d+Z .+\n$/);
});

