#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, only
# those not yet installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config file clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev libtinyxml2-dev
  libpng-dev libjpeg62-turbo-dev libstb-dev libcgif-dev libfreetype-dev fonts-dejavu-core
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev xvfb xdotool x11-utils x11-xserver-utils openbox
  xscreensaver xscreensaver-data xsecurelock
  python3 lintian
)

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
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]/%/:$native}"
