#!/usr/bin/env bash
# Rendering benchmark, in one run: paginates the 10 MB source file and draws
# every sheet into a PDF file (one, two and four pages per sheet), times a
# preview page at 100 %, and paginates with a proportional face beside the
# fixed-pitch default.
#
#   bench/run_render.sh [BUILD_DIR] [DATA_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
data=${2:-/tmp/vellor-bench}
bench=$build/bench/vellor_bench
[ -x "$bench" ] || { echo "build $bench first" >&2; exit 2; }
python3 "$root/bench/generate_files.py" "$data"
[ -f "$data/source10.c" ] || head -c 10000000 "$data/source.c" >"$data/source10.c"
[ -f "$data/log10.txt" ] || head -c 10000000 "$data/log.txt" >"$data/log10.txt"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() { if [ -n "${DISPLAY:-}" ]; then "$bench" "$@"; else xvfb-run -a "$bench" "$@"; fi; }
for layout in 0 1 2; do
  echo "layout $layout: $(run --layout $layout --render "$out/render.pdf" --preview "$data/source10.c")"
  echo "  pdf bytes $(stat -c %s "$out/render.pdf"), fonts: $(pdffonts "$out/render.pdf" | tail -n +3 | wc -l)"
done
for file in source10.c log10.txt; do
  echo "fixed pitch:  $(run "$data/$file")"
  echo "proportional: $(run --face 'DejaVu Sans' "$data/$file")"
done
