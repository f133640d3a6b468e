#!/usr/bin/env bash
# Generates the reproducible files (once), paginates each with vellor_bench
# and converts each with enscript (closest options), one process per file,
# and prints pages, seconds, MB/s, peak memory and the ratio Vellor/enscript.
#
#   bench/run_bench.sh [BUILD_DIR] [DATA_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
data=${2:-/tmp/vellor-bench}
bench=$build/bench/vellor_bench
[ -x "$bench" ] || { echo "build $bench first" >&2; exit 2; }
python3 "$root/bench/generate_files.py" "$data"

run_vellor() {
  if [ -n "${DISPLAY:-}" ]; then "$bench" "$1"; else xvfb-run -a "$bench" "$1"; fi
}

printf '%-10s %8s %8s %7s %9s %9s | %8s %7s %9s %9s | %6s\n' file MB pages s MB/s peakMB \
  ePages es eMB/s ePeakMB ratio
for name in source.c log.txt line.txt random.bin; do
  file=$data/$name
  out=$(run_vellor "$file")
  pages=$(sed -n 's/.*pages \([0-9]*\).*/\1/p' <<<"$out")
  secs=$(sed -n 's/.*seconds \([0-9.]*\).*/\1/p' <<<"$out")
  peak=$(sed -n 's/.*peak_rss_kib \([0-9]*\).*/\1/p' <<<"$out")
  bytes=$(stat -c %s "$file")
  wrap=--word-wrap
  # enscript crashes on random bytes with word wrap.
  [ "$name" = random.bin ] && wrap=
  estats=$( { /usr/bin/time -f 'TIME %e %M' enscript -M Letter -X latin1 -T 4 -f Courier10 -C \
              $wrap -p /dev/null "$file" 2>&1 >/dev/null; } 2>&1 || true)
  epages=$(sed -n 's/.*\[ \([0-9]*\) pages.*/\1/p' <<<"$estats" | head -1)
  esecs=$(sed -n 's/^TIME \([0-9.]*\) .*/\1/p' <<<"$estats")
  epeak=$(sed -n 's/^TIME [0-9.]* \([0-9]*\)/\1/p' <<<"$estats")
  awk -v n="$name" -v b="$bytes" -v p="$pages" -v s="$secs" -v m="$peak" \
      -v ep="${epages:-?}" -v es="$esecs" -v em="$epeak" 'BEGIN {
    mb = b / 1e6
    printf "%-10s %8.1f %8s %7.2f %9.1f %9.1f | %8s %7.2f %9.1f %9.1f | %6.2f\n",
      n, mb, p, s, (s > 0 ? mb / s : 0), m / 1024, ep, es, (es > 0 ? mb / es : 0), em / 1024,
      (es > 0 ? s / es : 0) }'
done
