// CPU time of process trees, read from /proc: what the browser's processes
// (browser, renderers, GPU process, all children of this node process) and
// a native program with its X server spend, in ms.
import fs from 'node:fs';

const TICK_MS = 10; // USER_HZ is 100 on Linux

// pid -> { ppid, cpuMs } of every process readable now.
function processes() {
  const all = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'latin1');
    } catch (e) {
      continue;
    }
    // The command may hold spaces and parentheses: the fields follow the last ')'.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    all.set(Number(name), {
      ppid: Number(fields[1]),
      cpuMs: (Number(fields[11]) + Number(fields[12])) * TICK_MS,
    });
  }
  return all;
}

// CPU ms of each process below root (root itself left out), by pid; the
// processes in skip and theirs are not counted.
export function treeCpu(root, skip = new Set()) {
  const all = processes();
  const below = new Map();
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, p] of all) {
      if (skip.has(pid) || below.has(pid)) continue;
      if (p.ppid === root || below.has(p.ppid)) {
        below.set(pid, p.cpuMs);
        grew = true;
      }
    }
  }
  return below;
}

// CPU ms of the given processes.
// Read from each thread's schedstat (nanoseconds on the CPU) where the
// kernel keeps it: a native program with its X server spends a few ticks
// of /proc's 10 ms over a measurement, which the ticks cannot tell apart.
export function pidsCpu(pids) {
  const all = processes();
  const out = new Map();
  for (const pid of pids) {
    const fine = schedMs(pid);
    if (fine !== null) out.set(pid, fine);
    else if (all.has(pid)) out.set(pid, all.get(pid).cpuMs);
  }
  return out;
}

// The ms a process's live threads have been on the CPU, or null.
function schedMs(pid) {
  let ns = 0;
  try {
    for (const tid of fs.readdirSync(`/proc/${pid}/task`))
      ns += Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'latin1').split(' ')[0]);
  } catch (e) {
    return null;
  }
  return Number.isFinite(ns) ? ns / 1e6 : null;
}

// What the processes spent between two readings; a process new since the
// first counts from its start.
export function spent(before, after) {
  let ms = 0;
  for (const [pid, cpu] of after) ms += cpu - (before.get(pid) || 0);
  return ms;
}

// CPU ms of the threads of the given processes, by where the browser does
// the work: 'main' (a renderer's main thread: the page's script and
// WebAssembly, and Blink's painting and commit of the canvas), 'renderer'
// (its other threads: compositing and raster), 'gpu' (the GPU process,
// which composites the browser's frames: Viz) and 'other'.
export function placesCpu(pids) {
  const out = new Map();
  for (const pid of pids) {
    let type;
    try {
      type =
        /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1'))?.[1] ||
        'browser';
    } catch (e) {
      continue;
    }
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch (e) {
      continue;
    }
    for (const tid of tasks) {
      let stat;
      try {
        stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'latin1');
      } catch (e) {
        continue;
      }
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const place =
        type === 'renderer'
          ? Number(tid) === pid
            ? 'main'
            : 'renderer'
          : type === 'gpu-process'
            ? 'gpu'
            : 'other';
      // Keyed by thread, so that spent() counts each thread from its start.
      out.set(`${place}:${tid}`, (Number(fields[11]) + Number(fields[12])) * TICK_MS);
    }
  }
  return out;
}

// What placesCpu's readings say each place spent between them, in ms.
export function spentByPlace(before, after) {
  const by = { main: 0, renderer: 0, gpu: 0, other: 0 };
  for (const [key, cpu] of after) by[key.split(':')[0]] += cpu - (before.get(key) || 0);
  return by;
}
