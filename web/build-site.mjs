// Writes the static site: the page (web/site), the library module and its JavaScript
// (bindings/js/tsukihi.js as a classic script), the module's bytes as base64 for file://, and the
// built-in places read from data/places.csv, the file the library's table is written from.
//
//   node web/build-site.mjs --wasm build-web/tsukihi.wasm --root . --out build-web/site
import { copyFileSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

const { values: args } = parseArgs({
  options: { wasm: { type: 'string' }, root: { type: 'string' }, out: { type: 'string' } },
});
for (const name of ['wasm', 'root', 'out']) {
  if (!args[name]) throw new Error(`build-site: --${name} is required`);
}
const fail = (message) => {
  console.error(`build-site: ${message}`);
  process.exit(1);
};

mkdirSync(args.out, { recursive: true });
const siteSources = join(args.root, 'web', 'site');
for (const name of readdirSync(siteSources)) copyFileSync(join(siteSources, name), join(args.out, name));

// The library's JavaScript as a classic script: module scripts do not load from file:// pages.
// The two ES-module lines are replaced (each must be there exactly once) and the rest is
// wrapped in a function scope.
let js = readFileSync(join(args.root, 'bindings', 'js', 'tsukihi.js'), 'utf8');
const replaceOnce = (pattern, replacement, what) => {
  const matches = js.match(new RegExp(pattern.source, 'gm'));
  if (!matches || matches.length !== 1) fail(`bindings/js/tsukihi.js: expected one ${what}`);
  js = js.replace(pattern, replacement);
};
replaceOnce(
  /^const moduleUrl = import\.meta\.url; \/\/ module-url$/m,
  "const moduleUrl = (typeof document !== 'undefined' && document.currentScript && document.currentScript.src) || '';",
  'module-url line',
);
replaceOnce(/^export \{([^}]*)\};\s*$/m, 'globalThis.tsukihi = Object.freeze({$1});\n', 'export list');
if (/^\s*(import|export)\s/m.test(js)) fail('bindings/js/tsukihi.js: a static import or export is left');
writeFileSync(join(args.out, 'tsukihi.js'), `(function () {\n'use strict';\n${js}})();\n`);

// The module, and the same bytes in a script for pages opened from file:// (fetch refuses those).
const wasm = readFileSync(args.wasm);
writeFileSync(join(args.out, 'tsukihi.wasm'), wasm);
writeFileSync(
  join(args.out, 'tsukihi-wasm.js'),
  `// tsukihi.wasm (${wasm.length} bytes) for pages opened from file://\n` +
    `globalThis.TSUKIHI_WASM_BASE64 = '${wasm.toString('base64')}';\n`,
);

// The built-in places, from the project's data/places.csv: the file from which the library's
// table is written too, so that the page offers exactly the program's places with the same
// coordinates (and the library's lookup, which the page uses, finds the same places).
const csv = readFileSync(join(args.root, 'data', 'places.csv'), 'utf8');
const lines = csv.split(/\r?\n/).filter((line) => line.trim() !== '' && !line.startsWith('#'));
const header = 'name,name_ja,prefecture,prefecture_ja,region,region_ja,latitude,longitude,height,capital';
if (lines.shift() !== header) fail(`data/places.csv: the header row must read ${header}`);
const places = lines.map((line) => {
  const f = line.split(',');
  if (f.length !== 10) fail(`data/places.csv: ${f.length} fields, expected 10: ${line}`);
  const numbers = [f[6], f[7], f[8]].map(Number);
  if (numbers.some((n) => !Number.isFinite(n))) fail(`data/places.csv: a number is wrong: ${line}`);
  return {
    id: f[0].toLowerCase(),
    name: f[0],
    nameJa: f[1],
    prefecture: f[2],
    prefectureJa: f[3],
    region: f[4].split('-')[0].toLowerCase(),
    regionJa: f[5],
    regionEn: f[4],
    latitude: numbers[0],
    longitude: numbers[1],
    height: numbers[2],
    capital: f[9] === '1',
  };
});
const capitals = places.filter((p) => p.capital).length;
if (capitals !== 47) fail(`data/places.csv: found ${capitals} prefectural capitals, expected 47`);
writeFileSync(
  join(args.out, 'places.js'),
  `// The built-in places of tsukihi (data/places.csv)\nglobalThis.TSUKIHI_PLACES = ${JSON.stringify(places, null, 1)};\n`,
);
writeFileSync(join(args.out, 'places.json'), `${JSON.stringify(places, null, 1)}\n`);
console.log(`build-site: ${args.out}: ${places.length} places, tsukihi.wasm ${wasm.length} bytes`);
