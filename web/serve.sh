#!/usr/bin/env bash
# Serves the built page (./web/build.sh) on 127.0.0.1 and prints its address.
#   PORT=N  the port (default 8000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$root/build-web/site"
if [ ! -f "$site/index.html" ]; then
  echo "No page built yet: run ./web/build.sh first." >&2
  exit 1
fi
port="${PORT:-8000}"
echo "Serving the savers at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
