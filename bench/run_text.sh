#!/usr/bin/env bash
# Text beyond ASCII, in one run: paginates and renders into a PDF the 10 MB
# of notes in UTF-8 and their ASCII copy (the same pages), and the ASCII
# source, with this build and, when given, an earlier one beside it.
#
#   bench/run_text.sh [BUILD_DIR [EARLIER_BUILD_DIR]] [DATA_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
earlier=${2:-}
data=${3:-/tmp/vellor-bench}
[ -x "$build/bench/vellor_bench" ] || { echo "build $build/bench/vellor_bench first" >&2; exit 2; }
python3 "$root/bench/generate_files.py" "$data"
[ -f "$data/source10.c" ] || head -c 10000000 "$data/source.c" >"$data/source10.c"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a "$@"; fi; }
report() {  # build label file
  local line
  line=$(run "$1/bench/vellor_bench" --render "$out/render.pdf" "$3")
  awk -v label="$2" -v file="$(basename "$3")" '{
    for (i = 2; i <= NF; i += 2) v[$i] = $(i + 1)
    printf "%-8s %-16s pages %6d  paginate %6.3f s  render %6.3f s  %6.0f pages/s\n",
      label, file, v["pages"], v["seconds"], v["render_seconds"], v["pages/s"] }' <<<"$line"
}
for round in 1 2 3; do
  echo "round $round"
  for file in notes-utf8.txt notes-ascii.txt source10.c; do
    report "$build" this "$data/$file"
    [ -n "$earlier" ] && [ "$file" != notes-utf8.txt ] && report "$earlier" earlier "$data/$file"
  done
done
