// Measures the page against the native programs (./web/bench.sh runs it):
// CPU time a frame of each benchmark case in the page (bench.html) and
// natively, the page's download size compressed, and the time from loading
// the page to its first frame. Prints a table.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, nativeBuild, site, startServer, tempDir } from '../tests/support.mjs';

const CASES = [
  ['Dripfall 640x480', 'sludger', '640x480x8'], ['Dripfall 1920x1080', 'sludger', '1920x1080x8'],
  ['Lumiweave 640x480', 'loomer', '640x480x8'], ['Lumiweave 1920x1080', 'loomer', '1920x1080x8'],
];
const REPEATS = 3;

// Native CPU time (user + system) of a run, the least of a few.
function nativeCpuMs(program, screen, length) {
  const probe = 'import resource,subprocess,sys\n'
    + 'subprocess.run(sys.argv[1:], check=False)\n'
    + 'r=resource.getrusage(resource.RUSAGE_CHILDREN)\nprint((r.ru_utime+r.ru_stime)*1000)\n';
  let best = Infinity;
  for (let i = 0; i < REPEATS; ++i) {
    const dir = tempDir('bench');
    const out = spawnSync('python3', ['-c', probe, path.join(nativeBuild, program), '/s'], {
      env: { PATH: process.env.PATH, W16_DISPLAY: 'headless', W16_PROFILE_DIR: dir, W16_SCREEN: screen,
             W16_EPOCH: '1000', W16_RUN: length }, encoding: 'utf8' });
    best = Math.min(best, Number(out.stdout.trim()));
  }
  return best;
}

function compressedSize() {
  let total = 0, raw = 0;
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (!e.name.endsWith('.json') && !e.name.endsWith('.hlp')) {
        const bytes = fs.readFileSync(p);
        raw += bytes.length;
        total += zlib.gzipSync(bytes, { level: 9 }).length;
      }
    }
  };
  walk(site);
  return { raw, total };
}

const native = {};
// A long run's cost less a short one's, a frame: what the frames cost
// without starting the program. Frames come at a steady rate, so the long
// run has ten times the short one's.
for (const [name, program, screen] of CASES) {
  native[name] = { frameCpuMs: (nativeCpuMs(program, screen, '200s') - nativeCpuMs(program, screen, '20s')) / 9 };
}
fs.writeFileSync(path.join(site, 'native-bench.json'), JSON.stringify(native, null, 2));

const server = await startServer(tempDir('fixtures'));
const browser = await launch();
let best = null;
for (let i = 0; i < REPEATS; ++i) {
  const page = await (await browser.newContext()).newPage();
  await page.goto(`${server.url}bench.html`);
  await page.waitForFunction(() => window.benchResults, null, { timeout: 300000 });
  const results = await page.evaluate(() => window.benchResults);
  best = best ? best.map((b, k) => (results[k].pageMsPerFrame < b.pageMsPerFrame ? results[k] : b)) : results;
  await page.context().close();
}
const firstFrames = [];
for (let i = 0; i < 5; ++i) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => document.body.dataset.firstFrameAt, null, { timeout: 30000 });
  firstFrames.push(Number(await page.evaluate(() => document.body.dataset.firstFrameAt)));
  await context.close();
}
await browser.close();
await server.close();

console.log('| case | frames | page, ms a frame | native, ms a frame | ratio |');
console.log('|---|---|---|---|---|');
for (const r of best) {
  console.log(`| ${r.name} | ${r.frames} | ${r.pageMsPerFrame.toFixed(3)} | ${r.nativeMsPerFrame.toFixed(3)} | ${(r.pageMsPerFrame / r.nativeMsPerFrame).toFixed(2)}x |`);
}
const size = compressedSize();
firstFrames.sort((a, b) => a - b);
console.log(`\ndownload: ${(size.total / 1024).toFixed(0)} KiB compressed (gzip -9), ${(size.raw / 1024).toFixed(0)} KiB as files`);
console.log(`first frame after the page began to load: median ${firstFrames[2]} ms (${firstFrames.join(', ')})`);
