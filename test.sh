#!/usr/bin/env bash
# Installs what is missing, runs the lint gate (the C++ layout, .clang-format;
# the page's JavaScript, ESLint and Prettier; the shell scripts, shellcheck;
# new commits' subjects), builds, runs clang-tidy (.clang-tidy) and every
# test: once in a normal build, once in a build without X11 (the savers run
# headless there), then the web page's in a browser, the fuzz targets for a
# few seconds each, once built for ARM64 and run under emulation, and once
# under AddressSanitizer and UBSan.
#
# Each part but the first build can be left out, for a quicker run by hand:
#   W16_SKIP_LINT=1        the lint gate and clang-tidy
#   W16_SKIP_NO_X11=1      the build without X11 and its tests
#   W16_SKIP_WEB=1         the web page's build and its browser tests
#   W16_SKIP_FUZZ=1        the fuzz targets' runs (ctest still replays their corpora)
#   W16_SKIP_ARM64=1       the ARM64 build and its tests under emulation
#   W16_SKIP_SANITIZERS=1  the AddressSanitizer and UBSan build and its tests
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

lint=1
[ "${W16_SKIP_LINT:-}" != "1" ] || lint=0
if [ $lint = 1 ]; then
  ./scripts/check-format.sh
  ./scripts/check-web.sh
  ./scripts/check-shell.sh
  ./scripts/check-commits.sh
fi

# CI optimises as developers do (-O2) but without debug information, which
# nothing there reads and which costs a third of this build's time.
build_type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${CI:-}" = "true" ]; then
  build_type=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
fi
# The wlr protocols the Wayland backend is generated from, unpacked into the
# build folder (the other builds find them there too).
./scripts/wayland-protocols.sh build/wlr-protocols
cmake -S . -B build "${build_type[@]}" -DW16_WERROR=$werror
cmake --build build -j"$jobs"
if [ $lint = 1 ]; then ./scripts/check-tidy.sh build; fi
(cd build && ctest --output-on-failure -j"$jobs")
# CI machines are fresh and ours to change: the package must install and
# remove cleanly there.
if [ "${CI:-}" = "true" ]; then ./scripts/check-deb-install.sh build; fi

# Without X11 everything but the X11 backend builds and runs headless; an
# unoptimised build without debug information is the quickest to make.
if [ "${W16_SKIP_NO_X11:-}" != "1" ]; then
  cmake -S . -B build-nox11 -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON -DW16_BENCH=OFF -DW16_WERROR=$werror
  cmake --build build-nox11 -j"$jobs"
  (cd build-nox11 && ctest --output-on-failure -j"$jobs")
fi

# The web page: both programs built as WebAssembly, tested in Debian's
# chromium against this native build.
if [ "${W16_SKIP_WEB:-}" != "1" ]; then
  W16_NATIVE_BUILD="$PWD/build" ./web/build.sh
  (cd web && W16_NATIVE_BUILD="$PWD/../build" node --test tests/)
fi

# The fuzz targets, a few seconds each from their corpora, where clang is
# installed (emscripten brings it; fuzz.sh adds Debian's libFuzzer runtime);
# every corpus input is also replayed by ctest above.
if [ "${W16_SKIP_FUZZ:-}" != "1" ]; then
  ./scripts/fuzz.sh 5
fi

# The same tests built for ARM64 and run under emulation.
if [ "${W16_SKIP_ARM64:-}" != "1" ]; then
  W16_WERROR=$werror NATIVE_BUILD=build ./scripts/test-arm64.sh
fi

if [ "${W16_SKIP_SANITIZERS:-}" != "1" ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DW16_SANITIZE=ON -DW16_BENCH=OFF -DW16_WERROR=$werror
  cmake --build build-asan -j"$jobs"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
fi
