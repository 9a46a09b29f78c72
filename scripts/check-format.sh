#!/usr/bin/env bash
# Fails when a C++ file is not laid out the way .clang-format says.
# Files from before .clang-format are listed in scripts/unformatted-files.txt
# and skipped until someone reformats one (in a commit of its own) and takes
# it off the list; every other file, new ones included, is checked.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
list=scripts/unformatted-files.txt
find platform host password savers tests bench tools fuzz -name '*.cpp' -o -name '*.h' | sort |
  grep -vxF -f <(grep -v '^#' "$list" | grep -v '^$') |
  xargs -r -P "$jobs" -n 16 clang-format --dry-run --Werror || {
  echo "Not laid out as .clang-format says: run clang-format -i on the files above." >&2
  exit 1
}
