#!/usr/bin/env bash
# Counts the instructions of each editing operation at 10,000 and 100,000 objects under callgrind
# and prints the ratio (linear = 10). Setup is subtracted by counting a run without the operation.
# usage: bench/edit_instruction_ratios.sh [BUILD_DIR]   (a build with -DQUILLET_BUILD_BENCH=ON)
set -euo pipefail
build=${1:-build/bench}
counts=$build/bench/edit_counts
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$counts" "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
printf '%-8s %16s %16s %7s\n' operation "10000 objects" "100000 objects" ratio
for op in marquee move click clear undo undomove redomove front rotate copy paste repaste undopaste; do
  small=$(( $(count "$op" 10000 1) - $(count "$op" 10000 0) ))
  large=$(( $(count "$op" 100000 1) - $(count "$op" 100000 0) ))
  printf '%-8s %16d %16d %7s\n' "$op" "$small" "$large" "$(awk -v a="$large" -v b="$small" 'BEGIN{printf "%.2f", a/b}')"
done
