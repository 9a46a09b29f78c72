#!/usr/bin/env bash
# Unpacks the wlroots protocol descriptions the Wayland backend and its tests
# are generated from (layer shell, screen copy, virtual pointer) into a
# folder of the build (default build/wlr-protocols). No -dev package holds
# them; Debian ships them inside a Rust crate's package, which pulls dozens
# of others when installed, so it is downloaded and unpacked instead, as
# scripts/arm64-deps.sh does for the ARM64 libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
dest=$(realpath -m "${1:-build/wlr-protocols}")
package=librust-wayland-protocols-dev
files=(wlr-layer-shell-unstable-v1.xml wlr-screencopy-unstable-v1.xml wlr-virtual-pointer-unstable-v1.xml)

have=1
for f in "${files[@]}"; do [ -f "$dest/$f" ] || have=0; done
[ $have = 1 ] && exit 0

downloads=$(mktemp -d)
trap 'rm -rf "$downloads"' EXIT
chmod 755 "$downloads"  # apt's download user writes there
if ! (cd "$downloads" && apt-get download -qq -o APT::Sandbox::User=root "$package"); then
  echo "wayland-protocols.sh: $package cannot be downloaded; the Wayland backend is left out" >&2
  exit 0
fi
dpkg-deb -x "$downloads"/*.deb "$downloads/x"
mkdir -p "$dest"
for f in "${files[@]}"; do
  found=$(find "$downloads/x" -path "*/wlr-protocols/unstable/$f" | head -n 1)
  [ -n "$found" ] || { echo "wayland-protocols.sh: $package has no $f" >&2; exit 1; }
  cp "$found" "$dest/$f"
done
echo "wlr protocols unpacked into $dest"
