// Profiles one case of the benchmark page on the virtual clock with the
// browser's own sampling profiler (DevTools' Profiler through a CDP
// session), and prints the functions with the most time of their own:
//
//   node web/bench/profile.mjs [CASE [LENGTH [TOP]]]   (CASE as in bench.mjs, default 2)
//
// With TOP 0 it does not profile, and prints the times alone.
// Also prints the run's wall time and the renderer main thread's time, a
// quick figure to compare builds by (./web/bench.sh is the careful one).
import { launch, startServer, tempDir } from '../tests/support.mjs';

const [index = '2', length = '400s', top = '25'] = process.argv.slice(2);
const server = await startServer(tempDir('fixtures'));
const browser = await launch();
const context = await browser.newContext({ viewport: { width: 1920, height: 1280 } });
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
const profiling = Number(top) > 0;
if (profiling) {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
}
const t0 = performance.now();
await page.goto(`${server.url}bench.html?case=${index}&run=${length}`);
await page.waitForFunction(() => window.benchResults, null, { timeout: 600000 });
const wallMs = performance.now() - t0;
const { profile } = profiling
  ? await cdp.send('Profiler.stop')
  : { profile: { nodes: [], samples: [] } };
const { metrics } = await cdp.send('Performance.getMetrics');
const [result] = await page.evaluate(() => window.benchResults);
await browser.close();
await server.close();

// Self time by function: samples are evenly spaced, so counts are shares.
const self = new Map();
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
for (const id of profile.samples) {
  const { functionName, url } = byId.get(id).callFrame;
  const name = functionName || `(anonymous ${url.split('/').pop()})`;
  self.set(name, (self.get(name) || 0) + 1);
}
const total = profile.samples.length;
const taskMs = 1000 * metrics.find((m) => m.name === 'TaskDuration').value;
console.log(
  `case ${index}, ${length}: ${result.presents} frames, status ${result.status}, ` +
    `wall ${wallMs.toFixed(0)} ms, main thread ${taskMs.toFixed(0)} ms`,
);
for (const [name, n] of [...self].sort((a, b) => b[1] - a[1]).slice(0, Number(top))) {
  console.log(`${((100 * n) / total).toFixed(1).padStart(5)} %  ${name}`);
}
