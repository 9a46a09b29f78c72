#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over every source file the build in
# folder $1 (default build) compiles, as it compiles them (its
# compile_commands.json); any warning fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
jobs=$(nproc 2>/dev/null || echo 2)
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure first" >&2; exit 2; }
run-clang-tidy -p "$build" -j "$jobs" -quiet \
  "$PWD/(platform|host|password|savers|tests|bench|tools|fuzz)/" > "$build/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u >&2
  echo "clang-tidy found the faults above (all of it in $build/clang-tidy.log)" >&2
  exit 1
}
