#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, only
# those not yet installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config file
  libgtest-dev libgmock-dev libbenchmark-dev libtinyxml2-dev
  libpng-dev libjpeg62-turbo-dev libstb-dev libcgif-dev libfreetype-dev fonts-dejavu-core
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev xvfb xdotool x11-utils x11-xserver-utils openbox
  xscreensaver xscreensaver-data xsecurelock
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
