#!/usr/bin/env bash
# Makes the Debian package from a build folder, installs it with apt, checks
# that the savers, their entries and the help are where the screen saver
# daemon and the programs look, then removes it and checks that nothing of it
# is left. The savers are those BUILD_DIR/savers.list names (the build writes
# it from savers/CMakeLists.txt). Changes the system: test.sh runs it only in
# CI (CI=true).
#   scripts/check-deb-install.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -s "$build/savers.list" ] || { echo "check-deb-install: $build/savers.list is missing: configure $build first" >&2; exit 2; }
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
[ -x /usr/bin/saverctl ] || fail "/usr/bin/saverctl is not there after install"
for f in /usr/share/dripfall-lumiweave/control.hlp /usr/share/doc/dripfall-lumiweave/README.md \
         /usr/share/doc/dripfall-lumiweave/copyright; do
  [ -s "$f" ] || fail "$f is not there after install"
done
# Each saver the build ships (savers/CMakeLists.txt): its program in the
# daemon's folder and on the path, its entry, its manual page, and saverctl
# finding it by its title.
listed=$(saverctl list)
while read -r saver program; do
  [ -x "/usr/libexec/xscreensaver/$program" ] || fail "$program is not in /usr/libexec/xscreensaver after install"
  for f in "/usr/share/xscreensaver/config/$program.xml" "/usr/share/man/man6/$program.6.gz"; do
    [ -s "$f" ] || fail "$f is not there after install"
  done
  "/usr/bin/$program" -help | grep -q "usage:" || fail "the installed $program does not run"
  title=$(sed -n 's/.*<screensaver name="[^"]*" _label="\([^"]*\)".*/\1/p' "savers/$saver/$program.xml")
  grep -q "^$title " <<<"$listed" || fail "the installed saverctl does not list $title: $listed"
done <"$build/savers.list"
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
