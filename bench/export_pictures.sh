#!/usr/bin/env bash
# Writes the page drawings and exports each with two builds of the program, then compares the
# pictures pixel by pixel: the proof that a change to the renderer left every pixel as it was.
# usage: bench/export_pictures.sh BEFORE_QUILLET AFTER_QUILLET [BUILD_DIR] [WORK_DIR]
set -euo pipefail
before=$1
after=$2
build=${3:-build/bench}
work=${4:-$(mktemp -d)}
tool=$build/bench/page_drawing
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/runtime}
mkdir -p "$work"
"$tool" write "$work/page100k.qlp" 100000 1
"$tool" write "$work/page10k.qlp" 10000 2
"$tool" write "$work/page1k.qlp" 1000 3
status=0
for case in "page100k 96" "page10k 96" "page10k 300" "page1k 600"; do
  set -- $case
  "$before" --export "$work/$1-$2-before.png" "$work/$1.qlp" --dpi "$2"
  "$after" --export "$work/$1-$2-after.png" "$work/$1.qlp" --dpi "$2"
  printf '%-9s %4s ppi: ' "$1" "$2"
  "$tool" compare "$work/$1-$2-before.png" "$work/$1-$2-after.png" || status=1
done
exit $status
