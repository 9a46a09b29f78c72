#!/usr/bin/env bash
# Fails when a C++ file is not laid out the way .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
find platform host password savers tests bench tools fuzz -name '*.cpp' -o -name '*.h' | sort |
  xargs -r -P "$jobs" -n 16 clang-format --dry-run --Werror || {
  echo "Not laid out as .clang-format says: run clang-format -i on the files above." >&2
  exit 1
}
