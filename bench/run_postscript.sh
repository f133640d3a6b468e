#!/usr/bin/env bash
# The way to a PostScript printer, in one run, an earlier program beside
# this build, on the PostScript queue (CUPS's generic PostScript driver) of
# a private CUPS server the script starts and stops:
#
# - seconds from the start of `vellor --print` until the job is complete at
#   the queue's backend (its document written, the job completed), for
#   /usr/include/elf.h and 1 MB of C source, against
#   `enscript -p - FILE | lp -d PostScript` for the same file (three rounds,
#   alternating; the median);
# - what the backend receives for a listing at 1, 2 and 4 pages per sheet,
#   in the page font (elf.h) and with a fallback face (the same lines with
#   Japanese comments): bytes, fonts by type (the PostScript made into a PDF
#   by ps2pdf, read by pdffonts) and pictures (pdfimages);
# - rendering: sheets per second of `vellor --pdf` on 10 MB of source at 1,
#   2 and 4 pages per sheet, and, when the earlier build's benchmark program
#   is given, of `vellor_bench --render` (pagination and drawing alone).
#
#   bench/run_postscript.sh EARLIER_VELLOR [BUILD_DIR] [EARLIER_VELLOR_BENCH]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
earlier=${1:?usage: $0 EARLIER_VELLOR [BUILD_DIR] [EARLIER_VELLOR_BENCH]}
build=$(cd "${2:-$root/build}" && pwd)
earlier_bench=${3:+$(cd "$(dirname "$3")" && pwd)/$(basename "$3")}
this=$build/vellor
[ -x "$this" ] || { echo "build $this first" >&2; exit 2; }
for tool in enscript lp lpstat ps2pdf pdffonts pdfimages pdfinfo python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

work=$(mktemp -d /tmp/vellor-postscript-bench.XXXXXX)
# The server's filters and backends run as lp: they must reach its folder.
chmod 0755 "$work"
server=$work/cups
cleanup() {
  "$root/tests/cups/private-cups.sh" stop "$server" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
"$root/tests/cups/private-cups.sh" start "$server" >/dev/null
export CUPS_SERVER=$server/cups.sock
queue_out=$server/out-postscript
# The program reads vellor.ini in the current folder: none here, so each
# run has the defaults.
cd "$work"

# The inputs: the same bytes on every machine (the benchmark's generator,
# fixed seed).
python3 - "$root/bench" "$work" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import generate_files
generate_files.source(sys.argv[2] + "/source1M.c", 1000000)
generate_files.source(sys.argv[2] + "/source10M.c", 10000000)
EOF
cp /usr/include/elf.h "$work/elf.h"
sed -n '1,400s|$|  /* 日本語の注釈、漢字とかな */|p' /usr/include/elf.h >"$work/elf-cjk.h"

now_ns() { date +%s%N; }

# Waits (at most two minutes) until the queue's backend has written a job
# document that was not in the listing $1, and that job is completed;
# prints the new document's path.
wait_for_job() {
  local before=$1 file id tries=0
  while :; do
    file=$(comm -13 <(printf '%s\n' "$before") <(ls "$queue_out" | sort) | grep '^job-' | head -n 1 || true)
    [ -n "$file" ] && break
    tries=$((tries + 1)); [ "$tries" -lt 24000 ] || { echo "no job arrived" >&2; return 1; }
    sleep 0.005
  done
  id=${file#job-}; id=${id%.pdf}
  until lpstat -W completed -o PostScript 2>/dev/null | grep -q "^PostScript-$id "; do
    tries=$((tries + 1)); [ "$tries" -lt 24000 ] || { echo "job $id never completed" >&2; return 1; }
    sleep 0.005
  done
  echo "$queue_out/$file"
}

# Runs the command "$@" that prints on the PostScript queue and prints the
# seconds until its job is complete, then the document's path.
to_printer() {
  local before start end document
  before=$(ls "$queue_out" | sort)
  start=$(now_ns)
  "$@" >/dev/null 2>&1
  document=$(wait_for_job "$before")
  end=$(now_ns)
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.3f", (e - s) / 1e9}') $document"
}

enscript_lp() { enscript -q -M Letter -p - "$1" | lp -d PostScript; }

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "== seconds until the job is complete at the backend (3 rounds; median) =="
printf '%-12s %-10s %8s %8s %8s   %s\n' file run round1 round2 round3 median
declare -A times
for round in 1 2 3; do
  for file in elf.h source1M.c; do
    for run in earlier this enscript; do
      case $run in
        earlier) result=$(to_printer "$earlier" --print --printer PostScript "$file") ;;
        this) result=$(to_printer "$this" --print --printer PostScript "$file") ;;
        enscript) result=$(to_printer enscript_lp "$file") ;;
      esac
      times[$file.$run]="${times[$file.$run]:-} ${result%% *}"
    done
  done
done
for file in elf.h source1M.c; do
  for run in earlier this enscript; do
    # shellcheck disable=SC2086
    printf '%-12s %-10s %8s %8s %8s   %s\n' "$file" "$run" ${times[$file.$run]} \
      "$(tr ' ' '\n' <<<"${times[$file.$run]}" | grep . | median)"
  done
done

echo
echo "== what the queue's backend receives (bytes; fonts by type after ps2pdf; pictures) =="
printf '%-12s %-8s %-3s %9s %6s  %s\n' file run up bytes images fonts
for file in elf.h elf-cjk.h; do
  for up in 1 2 4; do
    for run in earlier this; do
      binary=$earlier; [ "$run" = this ] && binary=$this
      result=$(to_printer "$binary" --print --printer PostScript --pages-per-sheet "$up" "$file")
      document=${result#* }
      ps2pdf "$document" "$work/again.pdf"
      fonts=$(pdffonts "$work/again.pdf" | tail -n +3 |
              awk '{t = $2; for (i = 3; i <= NF - 6; i++) t = t " " $i; n[t]++}
                   END {for (k in n) {printf "%s%s x%d", sep, k, n[k]; sep = ", "}}')
      images=$(pdfimages -list "$work/again.pdf" | tail -n +3 | wc -l)
      printf '%-12s %-8s %-3s %9s %6s  %s\n' "$file" "$run" "$up" "$(stat -c %s "$document")" \
        "$images" "$fonts"
    done
  done
done

echo
echo "== rendering: sheets per second of --pdf on 10 MB of source =="
printf '%-3s %-8s %7s %8s %8s\n' up run sheets seconds sheets/s
for up in 1 2 4; do
  for run in earlier this; do
    binary=$earlier; [ "$run" = this ] && binary=$this
    start=$(now_ns)
    "$binary" --pdf "$work/render.pdf" --pages-per-sheet "$up" source10M.c >/dev/null 2>&1
    end=$(now_ns)
    sheets=$(pdfinfo "$work/render.pdf" | awk '/^Pages:/ {print $2}')
    awk -v u="$up" -v r="$run" -v n="$sheets" -v s="$start" -v e="$end" \
      'BEGIN {t = (e - s) / 1e9; printf "%-3s %-8s %7d %8.2f %8.0f\n", u, r, n, t, n / t}'
  done
done
if [ -n "$earlier_bench" ] && [ -x "$build/bench/vellor_bench" ]; then
  echo
  echo "== rendering: vellor_bench --render (pagination, then every sheet into a PDF) =="
  run_bench() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a "$@"; fi; }
  for layout in 0 1 2; do
    for run in earlier this; do
      bench=$earlier_bench; [ "$run" = this ] && bench=$build/bench/vellor_bench
      echo "layout $layout $run: $(run_bench "$bench" --layout "$layout" --render "$work/render.pdf" source10M.c)"
    done
  done
fi
echo
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
