#!/usr/bin/env bash
# Builds what is missing and shows both savers: in a window when a display is
# there, else headless, writing an animated GIF and a snapshot of each.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
# Everything `cmake --install build` installs, so that it can follow.
if [ ! -x build/sludger ] || [ ! -x build/loomer ] || [ ! -x build/saverctl ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target sludger loomer saverctl
fi

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
export W16_PROFILE_DIR="$profile"
cp docs/control.hlp "$profile/"  # the help the Change Password dialog's Help button shows

if [ -n "${DISPLAY:-}" ] && [ "${W16_DISPLAY:-x11}" = "x11" ]; then
  echo "Dripfall in a window for 30 seconds (a key, a click or a mouse move ends it)..."
  W16_DISPLAY=x11 W16_SCREEN=800x600x24 W16_RUN=30s build/sludger /s || true
  echo "Lumiweave in a window for 30 seconds..."
  W16_DISPLAY=x11 W16_SCREEN=800x600x8 W16_RUN=30s build/loomer /s || true
  exit 0
fi

mkdir -p out
echo "No display: running both savers headless for 30 seconds of virtual time each..."
W16_DISPLAY=headless W16_SCREEN=640x480x24 W16_EPOCH=1000000 W16_RUN=30s \
  W16_RECORD=out/dripfall.gif W16_SNAPSHOT=out/dripfall.png build/sludger /s || [ $? -eq 124 ]
W16_DISPLAY=headless W16_SCREEN=640x480x8 W16_RUN=30s \
  W16_RECORD=out/lumiweave.gif W16_SNAPSHOT=out/lumiweave.png build/loomer /s || [ $? -eq 124 ]
echo "Wrote:"
for f in out/dripfall.gif out/dripfall.png out/lumiweave.gif out/lumiweave.png; do
  printf '  %s (%s bytes)\n' "$(pwd)/$f" "$(stat -c %s "$f")"
done
