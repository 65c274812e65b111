#!/usr/bin/env bash
# Runs every benchmark program of a build folder, one after the other, even when one fails;
# then prints the table of every target the programs report (bench/target_table.h) and the
# programs that failed. Exits 0 when every program ran to its end; a target not met is
# reported, never a failure.
set -uo pipefail
build=${1:-build-bench}
targets=$(mktemp)
trap 'rm -f "$targets"' EXIT
export NORVIA_BENCH_TARGETS=$targets

found=0
failed=()
for bench in "$build"/bench/bench_*; do
  [ -x "$bench" ] || continue
  found=1
  name=$(basename "$bench")
  echo "== $name"
  "$bench" --benchmark_counters_tabular=true ${BENCH_ARGS:-}
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "== $name failed with status $status" >&2
    failed+=("$name ($status)")
  fi
done
if [ "$found" -eq 0 ]; then
  echo "no benchmark programs in $build/bench" >&2
  exit 1
fi

echo
echo "== Targets of all benchmarks"
if [ -s "$targets" ]; then
  { printf 'program\ttarget\tlimit\tmeasured\tresult\n'; cat "$targets"; } | awk -F '\t' '
    { for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
    NF > columns { columns = NF }
    END { for (r = 1; r <= NR; ++r) { line = ""
            for (i = 1; i < columns; ++i) line = line sprintf("%-" width[i] "s  ", cell[r, i])
            print line cell[r, columns] } }'
else
  echo "(no program reported a target)"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
