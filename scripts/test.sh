#!/bin/sh
# Installs what the tests need, builds from scratch and runs every test: once as a normal build,
# once more under AddressSanitizer and UndefinedBehaviorSanitizer, and once under
# ThreadSanitizer (its suppressions name only uninstrumented system libraries).
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh test
jobs=$(nproc)

run_suite() {
  dir=$1
  shift
  rm -rf "$dir"
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVYK_SANITIZE=ON
TSAN_OPTIONS="suppressions=$(pwd)/tests/tsan.supp" \
  run_suite build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYK_TSAN=ON

# The Windows x64 build: cross-compiled, its tests run under Wine, one screenshot run.
scripts/test-windows.sh
