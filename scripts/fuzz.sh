#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a while
# (SECONDS_EACH, default 5) from its corpus in fuzz/corpus/. Skipped, with a
# note, where clang or its fuzzer runtime is not installed. New inputs go to
# a scratch folder, not into the tree; an input that crashes a target is left
# in build-fuzz/crashes/ and the script fails: add it to the target's corpus,
# where the normal test run replays it (ctest -R FuzzCorpus).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${SECONDS_EACH:-5}}"
out="$root/build-fuzz"

# Debian's clang-N (which emscripten, for the web page, brings along) has
# only the versioned name. (ls sorts nothing here: Debian's compiler names
# are plain, and sort -V picks the newest.)
# shellcheck disable=SC2012
compiler="$(command -v clang++ || ls /usr/bin/clang++-[0-9]* 2>/dev/null | sort -V | tail -n 1 || true)"
if [ -z "$compiler" ]; then
  echo "fuzz.sh: clang++ is not installed; fuzz targets not run"
  exit 0
fi
probe='extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }'
links() { "$compiler" -fsanitize=fuzzer -x c++ - -o /dev/null <<<"$probe" 2>/dev/null; }
if ! links; then
  # Debian keeps libFuzzer in libclang-rt-N-dev, which clang only recommends:
  # a few MB where clang is there already.
  version="$("$compiler" -dumpversion | cut -d. -f1)"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "fuzz.sh: installing libclang-rt-$version-dev"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "libclang-rt-$version-dev" ||
    { $sudo apt-get update -qq || true; DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "libclang-rt-$version-dev"; } ||
    true
  if ! links; then
    echo "fuzz.sh: clang++ cannot link libFuzzer here; fuzz targets not run"
    exit 0
  fi
fi

cmake -S "$root/fuzz" -B "$out" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"$(nproc 2>/dev/null || echo 2)"

mkdir -p "$out/crashes"
failed=0
for target in profile_reader input_script help_file picture host_args platform_settings \
  saver_options gif_round_trip; do
  scratch="$out/scratch/$target"
  mkdir -p "$scratch"
  echo "fuzz.sh: $target for ${seconds}s"
  if ! (cd "$out" && ASAN_OPTIONS=detect_leaks=1 "./${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 \
          -artifact_prefix="$out/crashes/$target-" -print_final_stats=0 "$scratch" "$root/fuzz/corpus/$target" \
          >"$out/$target.log" 2>&1); then
    tail -n 40 "$out/$target.log"
    echo "fuzz.sh: $target failed; the input is in $out/crashes/ (add it to fuzz/corpus/$target/)"
    failed=1
  fi
done
exit "$failed"
