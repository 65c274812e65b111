#!/usr/bin/env bash
# Builds Norvia with AddressSanitizer and UndefinedBehaviorSanitizer (NORVIA_SANITIZE) in a
# build folder of its own and runs tests under them, offscreen; any fault fails the test that
# meets it. With no argument it builds everything and runs every test; with test program
# names (document_tests codepage_tests ...) it builds and runs only those.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SANITIZE_BUILD:-build-sanitize}
jobs=${JOBS:-$(nproc)}

# The build runs test programs too (to list their tests), so the options hold for both.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVIA_SANITIZE=ON
if [ $# -eq 0 ]; then
  cmake --build "$build" -j "$jobs"
  cd "$build" && ctest --output-on-failure -j "$jobs"
else
  cmake --build "$build" -j "$jobs" --target "$@"
  # Each test carries its program's name as label (norvia_add_gtest).
  labels="^($(IFS='|'; echo "$*"))\$"
  cd "$build" && ctest --output-on-failure -j "$jobs" -L "$labels"
fi
