#!/usr/bin/env bash
# Benchmarks the page against the native programs: CPU time a frame at
# 640x480 and 1920x1080, the compressed download size, the time to the
# first frame. Builds first (./web/build.sh) when the page is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ -f "$root/build-web/site/index.html" ] || "$root/web/build.sh"
cd "$root/web"
exec node bench/bench.mjs
