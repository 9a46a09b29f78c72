#!/usr/bin/env bash
# Serves the built page (./web/build.sh) on 127.0.0.1 and prints its address,
# each file gzip-compressed where the browser takes it (web/serve.py).
#   PORT=N  the port (default 8000; 0: any free one)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$root/build-web/site"
if [ ! -f "$site/index.html" ]; then
  echo "No page built yet: run ./web/build.sh first." >&2
  exit 1
fi
port="${PORT:-8000}"
exec python3 "$root/web/serve.py" "$site" "$port"
