#!/usr/bin/env bash
# Builds the web page into build-web/site/: every saver's program as WebAssembly
# with the page around them. Installs what is missing first: the native
# build's packages and the npm packages in web/package-lock.json
# (scripts/install-deps.sh), Debian's emscripten and, for the browser tests,
# Debian's chromium.
#
#   W16_NATIVE_BUILD=DIR  use this native build (for its font baker and, in
#                         the tests, its programs) instead of build-web/native
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
out="$root/build-web"
jobs=$(nproc 2>/dev/null || echo 2)

./scripts/install-deps.sh
missing=()
for p in emscripten chromium; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# emcc's JavaScript tools need Debian's node modules when node is not Debian's.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# The native build bakes the dialog font, so the page's text is its text.
native="${W16_NATIVE_BUILD:-$out/native}"
if [ -z "${W16_NATIVE_BUILD:-}" ]; then
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW16_TESTS=OFF -DW16_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j"$jobs" --target w16_bake_font w16_saver_programs
mkdir -p "$out/generated"
"$native/w16_bake_font" "$out/generated/baked_font.cpp.new" >/dev/null
if cmp -s "$out/generated/baked_font.cpp.new" "$out/generated/baked_font.cpp"; then
  rm "$out/generated/baked_font.cpp.new"
else
  mv "$out/generated/baked_font.cpp.new" "$out/generated/baked_font.cpp"
fi

emcmake cmake -S . -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DW16_BAKED_FONT="$out/generated/baked_font.cpp" >/dev/null
cmake --build "$out/wasm" -j"$jobs"

site="$out/site"
rm -rf "$site.new"
mkdir -p "$site.new"
cp -r web/index.html web/style.css web/bench.html web/js "$site.new/"
cp docs/control.hlp "$out"/wasm/site/*.js "$out"/wasm/site/*.wasm "$site.new/"
# The table of programs the build wrote (web/web.cmake).
cp "$out"/wasm/site/js/*.js "$site.new/js/"
# The page's GIF encoder (web/package.json), beside the page's own scripts.
cp web/node_modules/gifenc/dist/gifenc.esm.js web/node_modules/gifenc/LICENSE.md "$site.new/js/"
mv "$site.new/js/LICENSE.md" "$site.new/js/gifenc-LICENSE.md"

# The installed app's icons: Lumiweave's own screen, drawn by the native build.
for size in 192 512; do
  mkdir -p "$out/icon-profile"
  W16_DISPLAY=headless W16_SCREEN=${size}x${size}x24 W16_EPOCH=1000 W16_RUN=8s W16_PROFILE_DIR="$out/icon-profile" \
    W16_SNAPSHOT="$site.new/icon-$size.png" "$native/loomer" /s >/dev/null 2>&1 || [ $? -eq 124 ]
done
cp web/app/manifest.webmanifest web/app/sw.js "$site.new/"
# What the service worker keeps for offline use, and a name for this build.
(
  cd "$site.new"
  files=$(find . -type f ! -name sw.js ! -name '*.gz' | sed 's|^\./||' | LC_ALL=C sort)
  build=$(for f in $files; do cat "$f"; done | sha256sum | cut -c1-16)
  {
    echo "// Written by web/build.sh: the files web/app/sw.js keeps, and this build's name."
    echo "self.W16_BUILD = '$build';"
    echo "self.W16_ASSETS = ['./',"
    for f in $files; do echo "  '$f',"; done
    echo "];"
  } > assets.js
  # Compressed once here, so that the server sends 0.7 MB where the files are 1.9 MB.
  find . -type f \( -name '*.js' -o -name '*.wasm' -o -name '*.html' -o -name '*.css' -o -name '*.hlp' \
    -o -name '*.webmanifest' \) -exec gzip -9 -n -k -f {} +
)
rm -rf "$site"
mv "$site.new" "$site"
echo "The page is in $site; ./web/serve.sh serves it."
