#!/usr/bin/env bash
# Unpacks Debian's arm64 builds of the libraries the ARM64 build links into
# a folder of its own (default build-arm64/deps), without installing them:
# some, like libcgif-dev, cannot be installed beside their amd64 form, and
# installing them would take the native build's away. The cross compiler
# and the emulator come from scripts/install-deps.sh (W16_ARM64=1).
set -euo pipefail
cd "$(dirname "$0")/.."
dest=$(realpath -m "${1:-build-arm64/deps}")

packages=(
  libpng-dev libpng16-16 zlib1g-dev zlib1g libjpeg62-turbo-dev libjpeg62-turbo libtinyxml2-dev libtinyxml2-9
  libfreetype-dev libfreetype6 libbrotli-dev libbrotli1 libbz2-dev libbz2-1.0
  libcgif-dev libcgif0
  libgtest-dev libgmock-dev
  libx11-dev libx11-6 libxext-dev libxext6 libxcb1-dev libxcb1 libxau-dev libxau6
  libxdmcp-dev libxdmcp6 libbsd0 libmd0 libxinerama-dev libxinerama1
  libxrandr-dev libxrandr2 libxrender-dev libxrender1
)
# Headers that are the same on every architecture.
common=(x11proto-dev)

stamp="$dest/.packages"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${packages[*]} ${common[*]}" ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# apt only fetches arm64 packages once it knows the architecture; this
# installs nothing.
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
  $sudo apt-get update -qq
elif ! apt-cache show libpng-dev:arm64 >/dev/null 2>&1; then
  $sudo apt-get update -qq
fi

downloads=$(mktemp -d)
trap 'rm -rf "$downloads"' EXIT
chmod 755 "$downloads"  # apt's download user writes there
(cd "$downloads" && apt-get download -qq -o APT::Sandbox::User=root "${packages[@]/%/:arm64}" "${common[@]}")
rm -rf "$dest"
mkdir -p "$dest"
for deb in "$downloads"/*.deb; do
  dpkg-deb -x "$deb" "$dest"
done
# Links that name an absolute path point into the folder instead.
find "$dest" -type l -lname '/*' | while read -r link; do
  ln -sfn "$dest$(readlink "$link")" "$link"
done
echo "${packages[*]} ${common[*]}" > "$stamp"
echo "arm64 libraries unpacked into $dest"
