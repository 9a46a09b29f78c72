#!/usr/bin/env bash
# Measures Lumiweave on two 1920x1080 monitors of one X screen (a private
# Xvfb of 3840x1080 split with xrandr --setmonitor), where the saver runs a
# copy a monitor, beside two attraction windows, one a monitor. The CPU is
# that of every process of the program (the parent and its copies) and of
# the X server, sampled from /proc, in % of one core; each case runs
# MONITOR_REPS times, interleaved, and the medians are printed.
#   scripts/run-monitors.sh            (MONITOR_SECONDS=10 MONITOR_REPS=3)
# Uses display :${MONITOR_DISPLAY:-96}. Needs build/loomer, Xvfb, xrandr and
# the peers' attraction (xscreensaver-data-extra).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${MONITOR_SECONDS:-10}
reps=${MONITOR_REPS:-3}
dpy=${MONITOR_DISPLAY:-96}
hacks=/usr/libexec/xscreensaver
for tool in Xvfb xrandr xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "run-monitors: $tool missing" >&2; exit 2; }
done
[ -x build/loomer ] || { echo "run-monitors: build/loomer missing (build first)" >&2; exit 2; }
[ -x "$hacks/attraction" ] || { echo "run-monitors: no $hacks/attraction (xscreensaver-data-extra)" >&2; exit 2; }

work=$(mktemp -d)
xpid=""
pids=()
stop() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  xpid=""
}
trap 'stop; rm -rf "$work"' EXIT

# Nanoseconds of CPU of a process and its children (the saver's copies).
tree_ns() {
  local total=0 p t a
  for p in "$@" $(for q in "$@"; do pgrep -P "$q" || true; done); do
    for t in /proc/"$p"/task/*/schedstat; do
      read -r a _ < "$t" 2>/dev/null || continue
      total=$((total + a))
    done
  done
  echo "$total"
}

start_x() {
  Xvfb ":$dpy" -screen 0 3840x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 1 50); do DISPLAY=:$dpy xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=:$dpy xrandr --setmonitor left 1920/508x1080/286+0+0 screen >/dev/null
  DISPLAY=:$dpy xrandr --setmonitor right 1920/508x1080/286+1920+0 none >/dev/null
}

# One case: its programs started by start_programs, then the window.
measure() {
  local tag=$1
  start_x
  "start_$tag"
  sleep 3
  local t0 p0 x0 t1 p1 x1
  t0=$(date +%s%N); p0=$(tree_ns "${pids[@]}"); x0=$(tree_ns "$xpid")
  sleep "$seconds"
  t1=$(date +%s%N); p1=$(tree_ns "${pids[@]}"); x1=$(tree_ns "$xpid")
  stop
  awk -v tag="$tag" -v w=$((t1 - t0)) -v p=$((p1 - p0)) -v x=$((x1 - x0)) \
    'BEGIN { printf "%s\t%.3f\t%.3f\t%.3f\n", tag, 100 * p / w, 100 * x / w, 100 * (p + x) / w }'
}

start_lumiweave() {
  mkdir -p "$work/profile"
  DISPLAY=:$dpy W16_DISPLAY=x11 W16_PROFILE_DIR="$work/profile" build/loomer /s >/dev/null 2>&1 &
  pids+=($!)
}
start_attraction() {
  for x in 0 1920; do
    DISPLAY=:$dpy "$hacks/attraction" -points 3 -geometry "1920x1080+$x+0" >/dev/null 2>&1 &
    pids+=($!)
  done
}

out="$work/results.tsv"
for _ in $(seq 1 "$reps"); do
  for tag in lumiweave attraction; do measure "$tag" | tee -a "$out" >&2; done
done
python3 - "$out" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    tag, prog, server, total = line.split("\t")
    rows.setdefault(tag, []).append((float(prog), float(server), float(total)))
med = {k: [statistics.median(c) for c in zip(*v)] for k, v in rows.items()}
print("two 1920x1080 monitors    program   X server   total [runs]")
for tag, name in (("lumiweave", "Lumiweave, a copy each"), ("attraction", "two attraction -points 3")):
    p, x, t = med[tag]
    totals = [r[2] for r in rows[tag]]
    print(f"{name:25} {p:6.2f}%   {x:6.2f}%   {t:6.2f}% [{min(totals):.2f}-{max(totals):.2f}]")
# Run i of the one ran beside run i of the other (interleaved).
r = [a[2] / b[2] for a, b in zip(rows["lumiweave"], rows["attraction"])]
print(f"ratio {statistics.median(r):.2f}x [{min(r):.2f}-{max(r):.2f}] (target <= 1.0x)")
PY
