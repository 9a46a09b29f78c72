#!/usr/bin/env bash
# Makes the Debian package from a build folder, installs it with apt, checks
# that the savers, their entries and the help are where the screen saver
# daemon and the programs look, then removes it and checks that nothing of it
# is left. Changes the system: test.sh runs it only in CI (CI=true).
#   scripts/check-deb-install.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/dripfall-lumiweave_*.deb)
name=dripfall-lumiweave
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
  echo "check-deb-install: $name is installed already; not touching it" >&2
  exit 1
fi

fail() { echo "check-deb-install: $*" >&2; exit 1; }

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian reports errors in $(basename "$deb")"
fi

$sudo apt-get install -y -qq "$deb" >/dev/null
for f in /usr/libexec/xscreensaver/sludger /usr/libexec/xscreensaver/loomer /usr/bin/saverctl; do
  [ -x "$f" ] || fail "$f is not there after install"
done
for f in /usr/share/xscreensaver/config/sludger.xml /usr/share/xscreensaver/config/loomer.xml \
         /usr/share/dripfall-lumiweave/control.hlp /usr/share/doc/dripfall-lumiweave/README.md \
         /usr/share/doc/dripfall-lumiweave/copyright /usr/share/man/man6/sludger.6.gz; do
  [ -s "$f" ] || fail "$f is not there after install"
done
/usr/bin/sludger -help | grep -q "usage:" || fail "the installed sludger does not run"
saverctl list | grep -q "Lumiweave" || fail "the installed saverctl does not find Lumiweave"
files=$(dpkg -L "$name")

$sudo apt-get remove -y -qq "$name" >/dev/null
dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "installed" && fail "$name is still installed"
left=""
while IFS= read -r f; do
  [ -e "$f" ] && [ ! -d "$f" ] && left+=" $f"
done <<<"$files"
for d in /usr/share/dripfall-lumiweave /usr/share/doc/dripfall-lumiweave; do
  [ -e "$d" ] && left+=" $d"
done
[ -z "$left" ] || fail "left behind after remove:$left"
echo "check-deb-install: $(basename "$deb") installs and removes cleanly"
