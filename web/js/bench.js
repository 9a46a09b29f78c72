// The benchmark page: CPU time a frame of each saver in the page, next to
// the native figure for the same run (native-bench.json, written by
// ./web/bench.sh). Results go into the table and window.benchResults.
import { startRun } from './saver-run.js';

export const CASES = [
  { name: 'Dripfall 640x480', program: 'sludger', screen: '640x480x8' },
  { name: 'Dripfall 1920x1080', program: 'sludger', screen: '1920x1080x8' },
  { name: 'Lumiweave 640x480', program: 'loomer', screen: '640x480x8' },
  { name: 'Lumiweave 1920x1080', program: 'loomer', screen: '1920x1080x8' },
];
export const RUN = '20s';
export const EPOCH = '1000';

async function nativeFigures() {
  try {
    const r = await fetch('native-bench.json', { cache: 'no-store' });
    return r.ok ? await r.json() : {};
  } catch (e) {
    return {};
  }
}

async function main() {
  const native = await nativeFigures();
  const body = document.querySelector('#results tbody');
  const canvas = document.getElementById('bench-canvas');
  const results = [];
  // From the first frame to the end: what the frames cost, without loading
  // and starting the program.
  for (const c of CASES) {
    const run = await startRun({ program: c.program, canvas, args: '/s',
      env: { W16_SCREEN: c.screen, W16_EPOCH: EPOCH, W16_RUN: RUN } });
    const { status } = await run.finished;
    const frames = Math.max(1, run.presents - 1);
    const perFrame = (run.endedAt - run.firstPresentAt) / frames;
    const n = native[c.name];
    const result = { name: c.name, status, frames, pageMsPerFrame: perFrame,
                     nativeMsPerFrame: n ? n.frameCpuMs / frames : null };
    results.push(result);
    const row = document.createElement('tr');
    const cells = [c.name, frames, perFrame.toFixed(3),
                   result.nativeMsPerFrame === null ? '–' : result.nativeMsPerFrame.toFixed(3),
                   result.nativeMsPerFrame ? `${(perFrame / result.nativeMsPerFrame).toFixed(2)}x` : '–'];
    for (const text of cells) {
      const td = document.createElement('td');
      td.textContent = String(text);
      row.appendChild(td);
    }
    body.appendChild(row);
  }
  window.benchResults = results;
}

main().catch((e) => { document.getElementById('w16-message').textContent = `The benchmark failed: ${e.message}`; });
