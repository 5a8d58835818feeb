#!/usr/bin/env bash
# Sets everything up, builds, and runs every test; then builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the tests of the PDF layer, the model, the file tools,
# the shell, the commands and the window chrome again; then builds the layer's libFuzzer
# targets with clang and runs each for 60 s (all at once) on the seed corpus that the tests
# wrote.
#   tools/test.sh
# PDFQ_NO_SANITIZE=1 skips the sanitizer pass, PDFQ_NO_FUZZ=1 the fuzzing;
# PDFQ_FUZZ_SECONDS changes the time of each target. PDFQ_FREE_SPACE=1 (CI sets it) empties
# the sanitizer and fuzz build trees once their pass is green: their programs are several
# gigabytes, and a clean machine's disk may not hold all three trees at once.
# Before the build it refuses any C++ file that drifts from .clang-format
# (tools/format_check.sh --all); PDFQ_NO_FORMAT_CHECK=1 skips that. After the build it refuses
# a blocking wait of ours that does not announce itself to the lock-and-wait check
# (tools/wait_check.py, which reads the files with the build's compile commands).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh"
if [ "${PDFQ_NO_FORMAT_CHECK:-0}" != 1 ]; then
  "$root/tools/format_check.sh" --all
fi
"$root/tools/build.sh" "$root/build"
PDFQ_BUILD_DIR="$root/build" "$root/tools/wait_check.py"
export QT_QPA_PLATFORM=offscreen
# A wait begun on the GUI thread under the engine lock ends the program (model/zuenginelock.h).
export PDFQ_LOCK_WAIT_CHECK=1
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)" --timeout 600
if [ "${PDFQ_NO_SANITIZE:-0}" != 1 ]; then
  bdir="$root/build-asan"
  if [ ! -f "$bdir/build.ninja" ]; then
    cmake -S "$root" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPDFQ_SANITIZE=ON
  fi
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  # Also for the build, which lists the tests of each program by running it; Qt leaves its
  # platform plugin's objects to the process exit, which the leak check would count.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cmake --build "$bdir" -j "$(nproc)" --target pdfq_sanitized_tests
  ctest --test-dir "$bdir" --output-on-failure -j "$(nproc)" --timeout 900 -L '^(pdf|sanitize)$'
  if [ "${PDFQ_FREE_SPACE:-0}" = 1 ]; then
    cmake --build "$bdir" --target clean
  fi
fi
if [ "${PDFQ_NO_FUZZ:-0}" != 1 ]; then
  fdir="$root/build-fuzz"
  if [ ! -f "$fdir/build.ninja" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$fdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DPDFQ_FUZZ=ON
  fi
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  cmake --build "$fdir" -j "$(nproc)" --target pdfq_fuzzers
  "$root/tools/fuzz.sh" "$fdir" "$root/build/fuzz-corpus" "${PDFQ_FUZZ_SECONDS:-60}"
  if [ "${PDFQ_FREE_SPACE:-0}" = 1 ]; then
    cmake --build "$fdir" --target clean
  fi
fi
