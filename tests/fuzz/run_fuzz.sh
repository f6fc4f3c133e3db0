#!/usr/bin/env bash
# Runs one of the libFuzzer targets that the test build makes with clang (in the fuzz/ directory
# of the build) for a fixed time: the design reader on the broken files and the good designs as
# seeds, the performance data reader on the performance data files. Fails on any crash, leak,
# sanitizer report or hang; the input that caused it is kept in the fuzz build's directory.
#   tests/fuzz/run_fuzz.sh fuzz-build-dir design|performance-data seconds
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [ $# -ne 3 ]; then
  echo "usage: $0 fuzz-build-dir design|performance-data seconds" >&2
  exit 2
fi
build=$1
reader=$2
seconds=$3

case "$reader" in
  design)
    target=design_reader_fuzz
    what="design reader"
    seeds=("$here"/tests/data/broken/*.ucm "$here"/tests/data/designs/*.ucm "$here"/tests/data/scenarios/*.ucm)
    ;;
  performance-data)
    target=pfm_reader_fuzz
    what="performance data reader"
    seeds=("$here"/tests/data/pfm/*.pfm)
    ;;
  *)
    echo "run_fuzz: no fuzzer for \"$reader\": design or performance-data" >&2
    exit 2
    ;;
esac

fuzzer="$build/fuzz/$target"
if [ ! -x "$fuzzer" ]; then
  echo "run_fuzz: $fuzzer is missing: the test build makes it with clang (setup.sh installs clang)" >&2
  exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# A scratch corpus: the fuzzer adds to it, the seeds in the tree stay as they are.
corpus="$build/corpus-$target"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "${seeds[@]}" "$corpus"/
# Standard output and error of the reader are closed (its refusals are expected); libFuzzer's own
# report of a fault still appears.
if ! (cd "$build" && "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
      -close_fd_mask=3 -artifact_prefix="$build/" "$corpus" >"$build/$target.log" 2>&1); then
  tail -n 80 "$build/$target.log" >&2
  echo "run_fuzz: the $what failed on an input; see $build/crash-* (or leak-*, timeout-*)" >&2
  exit 1
fi
tail -n 3 "$build/$target.log"
