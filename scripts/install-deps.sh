#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, only
# those not yet installed, then the npm packages of web/package-lock.json
# (the page's browser tests, ESLint and Prettier) when they are not those.
set -euo pipefail

packages=(
  build-essential cmake pkg-config file clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev libtinyxml2-dev
  libpng-dev libjpeg62-turbo-dev libstb-dev libcgif-dev libfreetype-dev fonts-dejavu-core
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev xvfb xdotool x11-utils x11-xserver-utils openbox
  xscreensaver xscreensaver-data xsecurelock
  libwayland-dev libwayland-bin libxkbcommon-dev wayland-protocols sway grim swayidle swaylock weston
  libxcursor-dev adwaita-icon-theme
  python3 lintian shellcheck nodejs
)
# Debian's npm, unless the installed node brings its own.
command -v npm >/dev/null 2>&1 || packages+=(npm)

# The ARM64 cross build and its emulator (its libraries are unpacked into
# the build's own folder by scripts/arm64-deps.sh, not installed).
if [ "${W16_ARM64:-}" = "1" ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user)
fi

# Asked by package:architecture, so that a package installed only for
# another architecture (which may have replaced ours) counts as missing.
native=$(dpkg --print-architecture)
installed() {
  local p
  for p in "$1:$native" "$1:all"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" && return 0
  done
  return 1
}
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]/%/:$native}"
fi

# The npm packages, exactly as locked; the copy of the lock file beside
# them says which they are.
web="$(cd "$(dirname "$0")/../web" && pwd)"
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.w16-package-lock.json"; then
  echo "Installing the npm packages of web/package-lock.json"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$web/package-lock.json" "$web/node_modules/.w16-package-lock.json"
fi
