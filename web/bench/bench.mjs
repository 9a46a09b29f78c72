// Measures the page against the native programs (./web/bench.sh runs it),
// and prints the tables of docs/performance.md:
// - on the virtual clock, the CPU time a frame of each case in the page
//   (every process of the browser, less its idle rate) and in the native
//   headless program, as a long run less a short one over the frames between;
// - on the real clock, the page at the display's frame rate (drawing in 2D,
//   and in WebGL on SwiftShader) against the native program full screen on
//   Xvfb (program plus X server), in % of a core;
// - where the 2D page's real-time CPU goes: the renderer's main thread, its
//   other threads, the GPU process;
// - both ratios of each case side by side, from this one run;
// - the page's download size compressed, and the time from loading the page
//   to its first frame.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, nativeBuild, site, startServer, tempDir } from '../tests/support.mjs';
import { pidsCpu, placesCpu, spent, spentByPlace, treeCpu } from './cpu.mjs';

const CASES = [
  ['Dripfall 640x480', 'sludger', '640x480x8'],
  ['Dripfall 1920x1080', 'sludger', '1920x1080x8'],
  ['Lumiweave 640x480', 'loomer', '640x480x8'],
  ['Lumiweave 1920x1080', 'loomer', '1920x1080x8'],
];
// This machine's neighbours slow any run by up to half, for seconds or
// minutes: each repeat runs the page and the native program at the same
// time (on cores of their own), so that both see the machine as it was then.
// The figures are the medians of the repeats', and the range of their
// ratios shows how much the machine moved.
const REPEATS = Number(process.env.BENCH_REPEATS || 9);
// Long enough that the engine's compiling of hot code (on its own threads)
// is mostly behind the short run.
const SHORT = process.env.BENCH_SHORT || '400s',
  LONG = process.env.BENCH_LONG || '2000s';
const WARM_MS = 3000,
  MEASURE_MS = Number(process.env.BENCH_SECONDS || 10) * 1000;
const DISPLAY = 201; // the X server of the native real-time runs
const SOFTWARE_GPU = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  '--enable-gpu-compositing',
];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const viewport = (screen) => {
  const [width, height] = screen.split('x').map(Number);
  return { width, height: height + 200 };
};

// Native CPU time (user + system) of a headless run. Its processes are
// left out of the browser's figure (the page may run meanwhile).
const nativePids = new Set();
function nativeCpuMs(program, screen, length) {
  const probe =
    'import resource,subprocess,sys\n' +
    'subprocess.run(sys.argv[1:], check=False)\n' +
    'r=resource.getrusage(resource.RUSAGE_CHILDREN)\nprint((r.ru_utime+r.ru_stime)*1000)\n';
  const child = spawn('python3', ['-c', probe, path.join(nativeBuild, program), '/s'], {
    env: {
      PATH: process.env.PATH,
      W16_DISPLAY: 'headless',
      W16_PROFILE_DIR: tempDir('bench'),
      W16_SCREEN: screen,
      W16_EPOCH: '1000',
      W16_RUN: length,
    },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  nativePids.add(child.pid);
  let out = '';
  child.stdout.on('data', (d) => {
    out += d;
  });
  return new Promise((resolve) => child.on('close', () => resolve(Number(out.trim()))));
}

// The browser's CPU ms a second with a blank page open.
async function idleRate(browser) {
  const context = await browser.newContext({ viewport: viewport('1920x1080') });
  const page = await context.newPage();
  await page.goto('about:blank');
  await sleep(1000);
  const before = treeCpu(process.pid);
  await sleep(4000);
  const rate = spent(before, treeCpu(process.pid)) / 4000;
  await context.close();
  return rate;
}

// One virtual-clock run of a case in the page.
async function pageVirtual(browser, server, index, screen, length) {
  const context = await browser.newContext({ viewport: viewport(screen) });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const before = treeCpu(process.pid, nativePids);
  const t0 = performance.now();
  await page.goto(`${server.url}bench.html?case=${index}&run=${length}`);
  await page.waitForFunction(() => window.benchResults, null, { timeout: 600000 });
  const wallMs = performance.now() - t0;
  const cpuMs = spent(before, treeCpu(process.pid, nativePids));
  const [r] = await page.evaluate(() => window.benchResults);
  const { metrics } = await cdp.send('Performance.getMetrics');
  const taskMs = 1000 * metrics.find((m) => m.name === 'TaskDuration').value;
  await context.close();
  if (r.status !== 124) throw new Error(`the page's run of case ${index} ended with ${r.status}`);
  return { cpuMs, taskMs, wallMs, frames: r.presents };
}

// A case on the real clock in the page: CPU ms a second over MEASURE_MS.
async function pageRealtime(browser, server, index, screen, idle, canvas) {
  const context = await browser.newContext({ viewport: viewport(screen) });
  const page = await context.newPage();
  await page.goto(`${server.url}bench.html?case=${index}&realtime=1&canvas=${canvas}`);
  await page.waitForFunction(() => window.benchRun && window.benchRun.frames > 0, null, {
    timeout: 30000,
  });
  await sleep(WARM_MS);
  const counts = () => page.evaluate(() => [window.benchRun.presents, window.benchRun.frames]);
  const [p0, f0] = await counts();
  const before = treeCpu(process.pid);
  const placesBefore = placesCpu(before.keys());
  await sleep(MEASURE_MS);
  const after = treeCpu(process.pid);
  const cpuMs = spent(before, after);
  const places = spentByPlace(placesBefore, placesCpu(after.keys()));
  const [p1, f1] = await counts();
  await context.close();
  const seconds = MEASURE_MS / 1000;
  const pctOf = (ms) => (ms / MEASURE_MS) * 100;
  return {
    pct: (cpuMs / MEASURE_MS - idle) * 100,
    presents: (p1 - p0) / seconds,
    puts: (f1 - f0) / seconds,
    main: pctOf(places.main),
    renderer: pctOf(places.renderer),
    gpu: pctOf(places.gpu),
  };
}

// What the browser spends just showing a canvas of the screen's size that
// changes one pixel `rate` times a second: the floor under a page's real-time
// figure, whatever it draws. % of a core less the idle rate.
async function canvasFloor(browser, screen, rate, idle) {
  const [w, h] = screen.split('x').map(Number);
  const context = await browser.newContext({ viewport: viewport(screen) });
  const page = await context.newPage();
  await page.setContent(`<body style="margin:0"><canvas width=${w} height=${h}></canvas><script>
    const g = document.querySelector('canvas').getContext('2d'), one = g.createImageData(1, 1);
    let k = 0;
    setInterval(() => { one.data[0] = (k * 37) & 255; one.data[3] = 255; g.putImageData(one, k++ % ${w}, 0); },
                1000 / ${rate});
  </script></body>`);
  await sleep(WARM_MS);
  const before = treeCpu(process.pid);
  await sleep(MEASURE_MS);
  const cpuMs = spent(before, treeCpu(process.pid));
  await context.close();
  return (cpuMs / MEASURE_MS - idle) * 100;
}

// The same case natively, full screen on a private Xvfb of the screen's
// size: program plus X server, CPU ms a second over MEASURE_MS.
async function nativeRealtime(program, screen) {
  const [w, h] = screen.split('x');
  const xvfb = spawn('Xvfb', [`:${DISPLAY}`, '-screen', '0', `${w}x${h}x24`, '-nolisten', 'tcp'], {
    stdio: 'ignore',
  });
  try {
    for (let i = 0; i < 100 && !fs.existsSync(`/tmp/.X11-unix/X${DISPLAY}`); ++i) await sleep(50);
    const saver = spawn(path.join(nativeBuild, program), ['/s'], {
      stdio: 'ignore',
      env: {
        PATH: process.env.PATH,
        DISPLAY: `:${DISPLAY}`,
        W16_DISPLAY: 'x11',
        W16_SCREEN: screen,
        W16_EPOCH: '1000',
        W16_PROFILE_DIR: tempDir('bench-x11'),
      },
    });
    try {
      await sleep(WARM_MS);
      const pids = [xvfb.pid, saver.pid];
      const before = pidsCpu(pids);
      await sleep(MEASURE_MS);
      const pct = (spent(before, pidsCpu(pids)) / MEASURE_MS) * 100;
      // A server or program that did not come up or ended early spent
      // nothing worth comparing: no figure rather than a ratio to zero.
      return xvfb.exitCode === null && saver.exitCode === null && pct > 0 ? pct : null;
    } finally {
      saver.kill();
    }
  } finally {
    xvfb.kill();
    await new Promise((r) => (xvfb.exitCode !== null ? r() : xvfb.once('exit', r)));
  }
}

function compressedSize() {
  let total = 0,
    raw = 0;
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (!e.name.endsWith('.json') && !e.name.endsWith('.hlp') && !e.name.endsWith('.gz')) {
        const bytes = fs.readFileSync(p);
        raw += bytes.length;
        total += zlib.gzipSync(bytes, { level: 9 }).length;
      }
    }
  };
  walk(site);
  return { raw, total };
}

const server = await startServer(tempDir('fixtures'));
const browser = await launch();
const idle = await idleRate(browser);
const virtual = [];
const native = {};
for (const [k, [name, program, screen]] of CASES.entries()) {
  const samples = [];
  for (let i = 0; i < REPEATS; ++i) {
    const both = (length) =>
      Promise.all([
        pageVirtual(browser, server, k, screen, length),
        nativeCpuMs(program, screen, length),
      ]);
    const [[a, aNative], [b, bNative]] = [await both(SHORT), await both(LONG)];
    const frames = b.frames - a.frames;
    // The page's CPU less what the browser spends idling for as long.
    const page = (b.cpuMs - a.cpuMs - idle * (b.wallMs - a.wallMs)) / frames;
    const nativeMs = (bNative - aNative) / frames;
    samples.push({
      frames,
      page,
      mainThread: (b.taskMs - a.taskMs) / frames,
      nativeMs,
      ratio: page / nativeMs,
    });
  }
  const of = (key) => median(samples.map((x) => x[key]));
  const ratios = samples.map((x) => x.ratio);
  virtual.push({
    name,
    frames: samples[0].frames,
    page: of('page'),
    mainThread: of('mainThread'),
    nativeMs: of('nativeMs'),
    ratio: of('ratio'),
    low: Math.min(...ratios),
    high: Math.max(...ratios),
  });
  native[name] = { frameCpuMs: of('nativeMs') };
}
fs.writeFileSync(path.join(site, 'native-bench.json'), JSON.stringify(native, null, 2));

// WebGL is measured as the page would draw on a GPU, here SwiftShader's
// (the page itself draws in 2D where WebGL is drawn in software).
const glBrowser = await launch({ switches: SOFTWARE_GPU });
const glIdle = await idleRate(glBrowser);
const realtime = [];
for (const [k, [name, program, screen]] of process.env.BENCH_REALTIME === '0'
  ? []
  : CASES.entries()) {
  const page = await pageRealtime(browser, server, k, screen, idle, '2d');
  const gl = await pageRealtime(glBrowser, server, k, screen, glIdle, 'webgl');
  const floor = await canvasFloor(browser, screen, Math.max(1, Math.round(page.puts)), idle);
  realtime.push({ name, page, gl, floor, nativePct: await nativeRealtime(program, screen) });
}
await glBrowser.close();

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

console.log(
  `On the virtual clock, ${LONG} less ${SHORT}, medians of ${REPEATS}; the browser idles at ${(idle * 100).toFixed(1)} % of a core, taken off`,
);
console.log(
  '| case | frames | page, CPU ms a frame (all processes) | renderer main thread | native headless | ratio | ratios from, to |',
);
console.log('|---|---|---|---|---|---|---|');
for (const r of virtual) {
  console.log(
    `| ${r.name} | ${r.frames} | ${r.page.toFixed(4)} | ${r.mainThread.toFixed(4)} | ${r.nativeMs.toFixed(4)} | ${r.ratio.toFixed(2)}x | ${r.low.toFixed(2)}x, ${r.high.toFixed(2)}x |`,
  );
}
console.log(
  `\nOn the real clock, CPU in % of a core over ${MEASURE_MS / 1000} s after ${WARM_MS / 1000} s`,
);
console.log(
  '| case | page in 2D (all processes) | ratio | page in WebGL on SwiftShader | ratio | frames / puts a second | native on Xvfb (program + server) | browser showing a one-pixel change as often |',
);
console.log('|---|---|---|---|---|---|---|---|');
for (const r of realtime) {
  const ratio = (pct) => (r.nativePct === null ? '–' : `${(pct / r.nativePct).toFixed(2)}x`);
  const native = r.nativePct === null ? 'did not run' : `${r.nativePct.toFixed(2)} %`;
  console.log(
    `| ${r.name} | ${r.page.pct.toFixed(2)} % | ${ratio(r.page.pct)} | ${r.gl.pct.toFixed(2)} % | ${ratio(r.gl.pct)} | ${r.page.presents.toFixed(0)} / ${r.page.puts.toFixed(0)} | ${native} | ${r.floor.toFixed(2)} % |`,
  );
}
if (realtime.length) {
  console.log(
    "\nWhere the 2D page's real-time CPU goes, in % of a core: the renderer's main thread (script, WebAssembly, painting and commit of the canvas), its other threads (compositing, raster), the GPU process (compositing the browser's frames)",
  );
  console.log(
    '| case | renderer main thread | renderer, other threads | GPU process | browser showing a one-pixel change as often |',
  );
  console.log('|---|---|---|---|---|');
  for (const r of realtime) {
    console.log(
      `| ${r.name} | ${r.page.main.toFixed(2)} % | ${r.page.renderer.toFixed(2)} % | ${r.page.gpu.toFixed(2)} % | ${r.floor.toFixed(2)} % |`,
    );
  }
}

// Both ratios of a case side by side, from this one run.
console.log('\nThe page against native, both clocks, this run');
console.log(
  '| case | virtual clock, CPU ms a frame: page / native | ratio | real time, % of a core: page in 2D / native on Xvfb | ratio |',
);
console.log('|---|---|---|---|---|');
for (const v of virtual) {
  const r = realtime.find((x) => x.name === v.name);
  const real = !r
    ? ['not measured', '–']
    : r.nativePct === null
      ? [`${r.page.pct.toFixed(2)} % / did not run`, '–']
      : [
          `${r.page.pct.toFixed(2)} % / ${r.nativePct.toFixed(2)} %`,
          `${(r.page.pct / r.nativePct).toFixed(2)}x`,
        ];
  console.log(
    `| ${v.name} | ${v.page.toFixed(4)} / ${v.nativeMs.toFixed(4)} | ${v.ratio.toFixed(2)}x | ${real[0]} | ${real[1]} |`,
  );
}

const size = compressedSize();
firstFrames.sort((a, b) => a - b);
console.log(
  `\ndownload: ${(size.total / 1024).toFixed(0)} KiB compressed (gzip -9), ${(size.raw / 1024).toFixed(0)} KiB as files`,
);
console.log(
  `first frame after the page began to load: median ${firstFrames[2]} ms (${firstFrames.join(', ')})`,
);
