// CPU time of process trees, read from /proc: what the browser's processes
// (browser, renderers, GPU process, all children of this node process) and
// a native program with its X server spend, in ms.
import fs from 'node:fs';

const TICK_MS = 10;  // USER_HZ is 100 on Linux

// pid -> { ppid, cpuMs } of every process readable now.
function processes() {
  const all = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, 'latin1'); } catch (e) { continue; }
    // The command may hold spaces and parentheses: the fields follow the last ')'.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    all.set(Number(name), { ppid: Number(fields[1]), cpuMs: (Number(fields[11]) + Number(fields[12])) * TICK_MS });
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
      if (p.ppid === root || below.has(p.ppid)) { below.set(pid, p.cpuMs); grew = true; }
    }
  }
  return below;
}

// CPU ms of the given processes.
export function pidsCpu(pids) {
  const all = processes();
  const out = new Map();
  for (const pid of pids) if (all.has(pid)) out.set(pid, all.get(pid).cpuMs);
  return out;
}

// What the processes spent between two readings; a process new since the
// first counts from its start.
export function spent(before, after) {
  let ms = 0;
  for (const [pid, cpu] of after) ms += cpu - (before.get(pid) || 0);
  return ms;
}
