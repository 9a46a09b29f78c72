// The benchmark page. ./web/bench.sh opens it once a run and measures the
// browser's CPU time from outside; opened by a person it runs every case on
// the virtual clock and shows the wall time a frame, next to the native
// figure when ./web/bench.sh has left one (native-bench.json).
//   ?case=N&run=LENGTH   one case, on the virtual clock, for LENGTH
//   ?case=N&realtime=1   one case on the page's clock, until the page closes
// Results go into the table and window.benchResults.
import { startRun } from './saver-run.js';

export const CASES = [
  { name: 'Dripfall 640x480', program: 'sludger', screen: '640x480x8' },
  { name: 'Dripfall 1920x1080', program: 'sludger', screen: '1920x1080x8' },
  { name: 'Lumiweave 640x480', program: 'loomer', screen: '640x480x8' },
  { name: 'Lumiweave 1920x1080', program: 'loomer', screen: '1920x1080x8' },
];
const RUN = '20s';
const EPOCH = '1000';

async function nativeFigures() {
  try {
    const r = await fetch('native-bench.json', { cache: 'no-store' });
    return r.ok ? await r.json() : {};
  } catch (e) {
    return {};
  }
}

function addRow(cells) {
  const row = document.createElement('tr');
  for (const text of cells) {
    const td = document.createElement('td');
    td.textContent = String(text);
    row.appendChild(td);
  }
  document.querySelector('#results tbody').appendChild(row);
}

async function runCase(c, run, canvas) {
  const env = { W16_SCREEN: c.screen, W16_EPOCH: EPOCH };
  if (run) env.W16_RUN = run;
  const started = await startRun({ program: c.program, canvas, args: '/s', env });
  window.benchRun = started; // the measuring side reads its counts while it runs
  const { status } = await started.finished;
  return {
    name: c.name,
    status,
    presents: started.presents,
    frames: started.frames,
    wallMs: started.endedAt - started.startedAt,
  };
}

async function main() {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('bench-canvas');
  const chosen = params.has('case') ? [CASES[Number(params.get('case'))]] : CASES;
  if (chosen.some((c) => !c)) throw new Error(`no case ${params.get('case')}`);
  const native = await nativeFigures();
  const results = [];
  for (const c of chosen) {
    const r = await runCase(c, params.get('realtime') ? null : params.get('run') || RUN, canvas);
    results.push(r);
    const n = native[c.name];
    const perFrame = r.wallMs / Math.max(1, r.presents);
    const nativePerFrame = n ? n.frameCpuMs : null;
    addRow([
      c.name,
      r.presents,
      perFrame.toFixed(3),
      nativePerFrame === null ? '–' : nativePerFrame.toFixed(3),
    ]);
  }
  window.benchResults = results;
}

main().catch((e) => {
  document.getElementById('w16-message').textContent = `The benchmark failed: ${e.message}`;
});
