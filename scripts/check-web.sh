#!/usr/bin/env bash
# Fails when the page's JavaScript (web/, and the web backend's library in
# platform/display/web/) has a fault ESLint finds (web/eslint.config.js) or
# is not laid out as Prettier says (web/.prettierrc.json). Both come from
# npm, at the versions web/package-lock.json holds (scripts/install-deps.sh
# installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

bin=web/node_modules/.bin
if [ ! -x "$bin/eslint" ] || [ ! -x "$bin/prettier" ]; then
  echo "ESLint and Prettier are not installed in web/node_modules: run scripts/install-deps.sh" >&2
  exit 2
fi
sources=(web/js web/tests web/bench web/eslint.config.js platform/display/web/web_library.js)
"$bin/eslint" -c web/eslint.config.js --max-warnings 0 "${sources[@]}"
"$bin/prettier" --config web/.prettierrc.json --check --log-level warn \
  'web/**/*.{js,mjs}' platform/display/web/web_library.js || {
  echo "Not laid out as Prettier says: run" >&2
  echo "  web/node_modules/.bin/prettier --config web/.prettierrc.json --write 'web/**/*.{js,mjs}' platform/display/web/web_library.js" >&2
  exit 1
}
