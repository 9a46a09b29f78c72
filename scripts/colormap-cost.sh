#!/usr/bin/env bash
# Measures what the writable colormap saves: each saver full screen with an
# 8-bit emulated screen, shown through the colormap (W16_COLORMAP=auto) and
# converted to true colour (W16_COLORMAP=off), side by side under private
# Xvfb servers. Whole-process CPU (program + X server, % of one core), the
# median over the repetitions. Needs the peer scripts (PEERS=folder of
# run-suite.sh); runs none of the peers' programs.
set -euo pipefail
cd "$(dirname "$0")/.."
peers=${PEERS:-../shared/peers}
[ -x "$peers/run-suite.sh" ] || { echo "colormap-cost: no $peers/run-suite.sh (set PEERS)" >&2; exit 2; }
sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
for p in xvfb imagemagick x11-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    $sudo apt-get install -y -qq "$p"
done
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-3}" --target sludger loomer >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/melt" "$work/after"
printf '[ScreenSaver.Dripfall]\nMelt=0\n' > "$work/after/control.ini"
bin=$(pwd)/build
seconds=${SUITE_SECONDS:-10}
for size in ${SIZES:-1920x1080x24 3840x2160x24}; do
  for colormap in auto off; do
    common="W16_DISPLAY=x11 W16_COLORMAP=$colormap"
    echo "dripfall.melt.$colormap  | $bin/sludger | $size | /s | PEER_FRAMES=$((seconds * 10)) $common W16_PROFILE_DIR=$work/melt"
    echo "dripfall.after.$colormap | $bin/sludger | $size | /s | PEER_FRAMES=$((seconds * 10)) $common W16_PROFILE_DIR=$work/after"
    echo "lumiweave.$colormap      | $bin/loomer  | $size | /s | PEER_FRAMES=$((seconds * 20)) $common W16_PROFILE_DIR=$work/melt"
  done
done > "$work/cases"

out="$work/results.tsv"
SUITE_CASES="$work/cases" SUITE_OUT="$out" SUITE_SECONDS=$seconds SUITE_REPS=${SUITE_REPS:-3} \
  "$peers/run-suite.sh" >&2

python3 - "$out" <<'PY'
import csv, statistics, sys
rows = {}
with open(sys.argv[1]) as f:
    for r in csv.DictReader(f, delimiter="\t"):
        rows.setdefault(r["tag"], []).append(float(r["total_pct"]))
med = {k: statistics.median(v) for k, v in rows.items()}
print("case            screen         colormap   converted   converted / colormap")
for case in ("dripfall.melt", "dripfall.after", "lumiweave"):
    for size in ("1920x1080x24", "3840x2160x24"):
        a, b = med.get(f"{case}.auto@{size}"), med.get(f"{case}.off@{size}")
        if a is None or b is None:
            continue
        print(f"{case:15} {size:13} {a:7.2f}%   {b:7.2f}%    {b / a:5.2f}x")
PY
