#!/usr/bin/env bash
# Builds the libFuzzer targets of the design reader and of the performance data reader with clang
# in a build directory of their own and runs each for a bounded time, the design reader on the
# broken files and the good designs as seeds, the performance data reader on the performance data
# files. Fails on any crash, leak, sanitizer report or hang; the input that caused it is kept in
# the build directory.
#   tests/fuzz/run_fuzz.sh [build-dir] [seconds] [performance-data-seconds]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$here/build-fuzz}
seconds=${2:-60}
pfm_seconds=${3:-20}
jobs=$(nproc 2>/dev/null || echo 2)

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "run_fuzz: $tool is not installed (setup.sh installs it)" >&2; exit 1; }
done

mkdir -p "$build"
# -O1 keeps the build short and the fuzzing fast enough.
if ! CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
     -DTARVIK_FUZZ=ON >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  exit 1
fi
if ! cmake --build "$build" -j "$jobs" --target design_reader_fuzz pfm_reader_fuzz >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# fuzz <target> <seconds> <what it reads> <seed files...>
fuzz() {
  local target=$1 time=$2 what=$3
  shift 3
  # A scratch corpus: the fuzzer adds to it, the seeds in the tree stay as they are.
  local corpus="$build/corpus-$target"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "$@" "$corpus"/
  # Standard output and error of the reader are closed (its refusals are expected); libFuzzer's
  # own report of a fault still appears.
  if ! (cd "$build" && "./fuzz/$target" -max_total_time="$time" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
        -close_fd_mask=3 -artifact_prefix="$build/" "$corpus" >"$build/$target.log" 2>&1); then
    tail -n 80 "$build/$target.log" >&2
    echo "run_fuzz: the $what failed on an input; see $build/crash-* (or leak-*, timeout-*)" >&2
    exit 1
  fi
  tail -n 3 "$build/$target.log"
}

fuzz design_reader_fuzz "$seconds" "design reader" "$here"/tests/data/broken/*.ucm "$here"/tests/data/designs/*.ucm \
  "$here"/tests/data/scenarios/*.ucm
fuzz pfm_reader_fuzz "$pfm_seconds" "performance data reader" "$here"/tests/data/pfm/*.pfm
