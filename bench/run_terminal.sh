#!/usr/bin/env bash
# Printing from a terminal against the usual command-line way to a PDF, in
# one run: `vellor --pdf OUT FILE` (without a display) and
# `enscript -p - FILE | ps2pdf - OUT.pdf` on the 100 MB source file of the
# benchmark, and vellor on its first 10 MB too, to show how memory grows
# with the file. For each: seconds (wall clock), pages, the peak resident
# size (VmHWM, which counts the pages of the mapped file read so far) and,
# for vellor, the peak anonymous memory (RssAnon, sampled every 50 ms),
# which is the program's own. The machine's load is printed first.
#
#   bench/run_terminal.sh [BUILD_DIR] [DATA_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
data=$(mkdir -p "${2:-/tmp/vellor-bench}" && cd "${2:-/tmp/vellor-bench}" && pwd)
vellor=$build/vellor
[ -x "$vellor" ] || { echo "build $vellor first" >&2; exit 2; }
for tool in enscript ps2pdf pdfinfo /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 2; }
done
python3 "$root/bench/generate_files.py" "$data"
[ -f "$data/source10.c" ] || head -c 10000000 "$data/source.c" >"$data/source10.c"
out=$(mktemp -d /tmp/vellor-terminal-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

# Runs "$@" in $out (no vellor.ini there: the defaults) and prints
# "seconds peak_rss_kib peak_anon_kib"; the anonymous peak is sampled from
# the first process of the command.
measure() {
  local start end pid peak_anon=0 anon
  start=$(date +%s.%N)
  (cd "$out" && exec /usr/bin/time -f '%M' -o "$out/time.txt" "$@") &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    for child in $(pgrep -P "$pid" 2>/dev/null); do
      anon=$(awk '/^RssAnon:/ {print $2}' "/proc/$child/status" 2>/dev/null || echo 0)
      [ "${anon:-0}" -gt "$peak_anon" ] && peak_anon=$anon
    done
    sleep 0.05
  done
  wait "$pid" || { echo "failed: $*" >&2; return 1; }
  end=$(date +%s.%N)
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.2f", e - s}') $(cat "$out/time.txt") $peak_anon"
}

pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }

echo "load before: $(uptime)"
printf '%-44s %8s %8s %7s %10s %10s\n' run MB pages s peakMB anonMB
report() {
  local name=$1 file=$2 pdf=$3 figures=$4
  read -r secs rss anon <<<"$figures"
  awk -v n="$name" -v b="$(stat -c %s "$file")" -v p="$(pages "$pdf")" -v s="$secs" \
      -v r="$rss" -v a="$anon" 'BEGIN {
    printf "%-44s %8.1f %8s %7.2f %10.1f %10s\n", n, b / 1e6, p, s, r / 1024,
      (a > 0 ? sprintf("%.1f", a / 1024) : "-") }'
}
for file in source10.c source.c; do
  for layout in 2 1; do
    figures=$(measure env -u DISPLAY -u WAYLAND_DISPLAY "$vellor" --pdf v.pdf \
              --pages-per-sheet "$layout" "$data/$file")
    report "vellor --pdf, $layout per sheet, $file" "$data/$file" "$out/v.pdf" "$figures"
  done
done
figures=$(measure sh -c 'enscript -q -p - "$1" | ps2pdf - e.pdf' sh "$data/source.c")
# The first process of the pipeline is the shell: its own memory says nothing.
figures="${figures% *} 0"
report "enscript -p - | ps2pdf - (1 per sheet), source.c" "$data/source.c" "$out/e.pdf" "$figures"
echo "load after: $(uptime)"
