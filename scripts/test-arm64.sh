#!/usr/bin/env bash
# Builds both savers and the tests for ARM64 with Debian's cross compiler
# and runs the tests under qemu-aarch64, among them the comparison of each
# saver's snapshots with the native build's (NATIVE_BUILD, default build/).
# Skips, saying so, where the cross compiler or the emulator cannot be had.
set -euo pipefail
cd "$(dirname "$0")/.."

native_build=$(realpath -m "${NATIVE_BUILD:-build}")
jobs=$(nproc 2>/dev/null || echo 2)

if [ "$(uname -m)" = "aarch64" ]; then
  echo "SKIPPED: the ARM64 cross build: this machine is ARM64, its own build ran the tests"
  exit 0
fi
if ! W16_ARM64=1 ./scripts/install-deps.sh || ! command -v aarch64-linux-gnu-g++ >/dev/null ||
   ! command -v qemu-aarch64 >/dev/null; then
  echo "SKIPPED: the ARM64 tests: no cross compiler (g++-aarch64-linux-gnu) or qemu-user here"
  exit 0
fi
./scripts/arm64-deps.sh build-arm64/deps

# Optimised as the native tests are (-O2), without their debug information.
# (At -O3 some objects carry their own copies of library string functions,
# and the arm64 libgtest.a then pulls a program's start-up into the tests.)
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DW16_BENCH=OFF -DW16_WERROR="${W16_WERROR:-OFF}" \
  -DW16_NATIVE_BUILD="$native_build"
cmake --build build-arm64 -j"$jobs"
# A test that fails is run once more: the X11 tests wait on the emulated
# programs with timeouts made for native speed, and a real fault fails twice.
(cd build-arm64 && ctest --output-on-failure -j"$jobs" --repeat until-pass:2)
