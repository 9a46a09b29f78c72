#!/usr/bin/env bash
# Measures both savers side by side with the screen hacks a user would pick
# instead, under a private Xvfb: whole-process CPU (program + X server) at the
# default settings. Dripfall is measured in its melt phase and after it (a
# profile with Melt=0). Lumiweave also runs converted (W16_COLORMAP=off: the
# path a compositing manager forces) beside the colormap, and on two monitors
# beside two attraction windows (scripts/run-monitors.sh; MONITORS=0 skips
# it). Needs the peer scripts (PEERS=folder of run-suite.sh); PEER_TASKSET
# (a taskset cpu list) pins each program and its X server there.
set -euo pipefail
cd "$(dirname "$0")/.."
peers=${PEERS:-../shared/peers}
[ -x "$peers/run-suite.sh" ] || { echo "run-peers: no $peers/run-suite.sh (set PEERS)" >&2; exit 2; }

sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
for p in xvfb xscreensaver-data xscreensaver-data-extra imagemagick x11-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    $sudo apt-get install -y -qq "$p"
done
cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-3}" --target sludger loomer >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/melt" "$work/after"
printf '[ScreenSaver.Dripfall]\nMelt=0\n' > "$work/after/control.ini"
bin=$(pwd)/build
cat > "$work/cases" <<CASES
decay.melt    | decayscreen      | 1920x1080x24 | -mode melt -delay 100000 -duration 600
decay.melt    | decayscreen      | 3840x2160x24 | -mode melt -delay 100000 -duration 600
attraction3   | attraction       | 1920x1080x24 | -points 3
attraction3   | attraction       | 3840x2160x24 | -points 3
dripfall.melt | $bin/sludger     | 1920x1080x24 | /s | PEER_FRAMES=$(( ${SUITE_SECONDS:-10} * 10 )) W16_DISPLAY=x11 W16_PROFILE_DIR=$work/melt
dripfall.melt | $bin/sludger     | 3840x2160x24 | /s | PEER_FRAMES=$(( ${SUITE_SECONDS:-10} * 10 )) W16_DISPLAY=x11 W16_PROFILE_DIR=$work/melt
dripfall.after| $bin/sludger     | 1920x1080x24 | /s | PEER_FRAMES=$(( ${SUITE_SECONDS:-10} * 10 )) W16_DISPLAY=x11 W16_PROFILE_DIR=$work/after
dripfall.after| $bin/sludger     | 3840x2160x24 | /s | PEER_FRAMES=$(( ${SUITE_SECONDS:-10} * 10 )) W16_DISPLAY=x11 W16_PROFILE_DIR=$work/after
lumiweave     | $bin/loomer      | 1920x1080x24 | /s | PEER_FRAMES=$(( ${SUITE_SECONDS:-10} * 20 )) W16_DISPLAY=x11 W16_PROFILE_DIR=$work/melt
lumiweave     | $bin/loomer      | 3840x2160x24 | /s | PEER_FRAMES=$(( ${SUITE_SECONDS:-10} * 20 )) W16_DISPLAY=x11 W16_PROFILE_DIR=$work/melt
lumiweave.converted | $bin/loomer | 1920x1080x24 | /s | PEER_FRAMES=$(( ${SUITE_SECONDS:-10} * 20 )) W16_DISPLAY=x11 W16_COLORMAP=off W16_PROFILE_DIR=$work/melt
CASES

out="$work/results.tsv"
SUITE_CASES="$work/cases" SUITE_OUT="$out" SUITE_SECONDS=${SUITE_SECONDS:-10} SUITE_REPS=${SUITE_REPS:-3} \
  "$peers/run-suite.sh" >&2

# Whole-process CPU per second, median over the repetitions, and the ratios.
python3 - "$out" <<'PY'
import csv, statistics, sys
# Each case's runs by round: the cases run interleaved, all once a round,
# so a round starts with the first case; a case that failed in a round
# leaves no run there, and the ratios pair only runs of the same round.
rows, round_, first = {}, -1, None
with open(sys.argv[1]) as f:
    for r in csv.DictReader(f, delimiter="\t"):
        first = first or r["tag"]
        round_ += r["tag"] == first
        rows.setdefault(r["tag"], {})[round_] = float(r["total_pct"])
def spread(v):
    return f"[{min(v):.2f}-{max(v):.2f}]"
def paired(ours, peer):
    return [ours[k] / peer[k] for k in sorted(ours.keys() & peer.keys())]
def ratio(ours, peer, target):
    for size in ("1920x1080x24", "3840x2160x24"):
        a, b = rows.get(f"{ours}@{size}"), rows.get(f"{peer}@{size}")
        if not a or not b:
            continue
        r = paired(a, b)
        a, b = list(a.values()), list(b.values())
        print(f"{ours:15} {size:13} {statistics.median(a):6.2f}% {spread(a):13}  {peer:12} "
              f"{statistics.median(b):6.2f}% {spread(b):13}  {statistics.median(r):5.2f}x {spread(r)}"
              + (f"  (target {target})" if target else ""))
print("case            screen         CPU [runs]             peer           CPU [runs]             ratio [runs]")
ratio("dripfall.melt", "decay.melt", "<= 1.0x")
ratio("dripfall.after", "decay.melt", "<= 0.25x")
ratio("lumiweave", "attraction3", "<= 0.5x at 1080p, <= 1.0x at 4K")
ratio("lumiweave.converted", "attraction3", "")
a, b = rows.get("lumiweave.converted@1920x1080x24"), rows.get("lumiweave@1920x1080x24")
if a and b:
    r = paired(a, b)
    print(f"lumiweave converted / colormap at 1080p: {statistics.median(r):5.2f}x {spread(r)}"
          "  (target <= 1.25x)")
PY
if [ "${MONITORS:-1}" != 0 ]; then
  MONITOR_SECONDS=${SUITE_SECONDS:-10} MONITOR_REPS=${SUITE_REPS:-3} scripts/run-monitors.sh
fi
