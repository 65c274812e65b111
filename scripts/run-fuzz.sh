#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer (and ASan and UBSan) in a build
# folder of their own and runs each for SECONDS (default 20), starting from its committed seed
# corpus; new inputs go to <build>/corpus/<target>, faults to <build>/crash-*. Prints how many
# inputs each target ran; exits 1 when a target found a fault.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DNORVIA_FUZZ=ON -DNORVIA_BUILD_GUI=OFF || exit 1
cmake --build "$build" -j "$jobs" --target norvia_fuzz_targets || exit 1

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for seeds in tests/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name, $seconds s"
  "$build/tests/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/" "$corpus" "$seeds" 2>"$build/$name.log"
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
  echo "$name: ${runs:-?} inputs, corpus $(ls "$corpus" | wc -l) files, status $status"
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$build/$name.log" >&2
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Faults found by: ${failed[*]} (inputs in $build/crash-*)" >&2
  exit 1
fi
