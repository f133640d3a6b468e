#!/usr/bin/env bash
# A private CUPS server for the tests, beside (never instead of) a CUPS that
# may run on the machine: its own configuration, spool, logs and socket, all
# under one directory.
#
#   private-cups.sh start DIR   starts it; the socket is DIR/cups.sock
#   private-cups.sh stop DIR    stops it by its pid and removes what it added
#
# Queues (Keep is the server's default):
#   Keep   raw queue; each job's document, exactly as spooled, in DIR/out/job-<id>.pdf
#   Other  raw queue like Keep, into DIR/out-other/job-<id>.pdf
#   Margins  like Keep, into DIR/out-margins/job-<id>.pdf, with a PPD whose
#          imageable area leaves margins on the paper
#   PostScript  CUPS's generic PostScript driver: the document goes through the
#          usual filters of a PostScript printer, and the PostScript they make
#          lands in DIR/out-postscript/job-<id>.pdf (PostScript, by its name
#          from the keep backend)
#   PDF    the CUPS PDF driver; its re-rendered output lands in the directory
#          named by DIR/pdf-dir (DIR/pdf when the server could be given its
#          own PDF driver configuration, else the submitting user's ~/PDF)
#   Options  raw queue; each job's document in DIR/out-options/job-<id>.pdf
#          and the options its backend was given in job-<id>.opts beside it
#   TwoSided  like Options, into DIR/out-two-sided, with a PPD of a printer
#          that has a duplexer and a colour model choice and hands its
#          backend the PDF (tests/cups/two-sided-colour.ppd)
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
cmd=$1
R=$(mkdir -p "$2" && cd "$2" && pwd)
export CUPS_SERVER=$R/cups.sock
# The PDF driver reads its configuration for device cups-pdf:/NAME from this
# fixed place only; the name is unique to this server's directory.
pdf_name=vellor-test-$(printf %s "$R" | md5sum | cut -c1-12)
pdf_conf=/etc/cups/cups-pdf-$pdf_name.conf

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
  local tenths=$1; shift
  for _ in $(seq "$tenths"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Succeeds when the scheduler answers on this server's socket. lpstat -r
# exits 0 also when nothing listens there (it then prints "scheduler is not
# running"), so its words are what count.
scheduler_answers() {
  [ -S "$R/cups.sock" ] || return 1
  [ "$(lpstat -h "$R/cups.sock" -r 2>/dev/null)" = "scheduler is running" ]
}

# Ends the wait early when the scheduler has already exited.
scheduler_answers_or_died() {
  scheduler_answers || ! kill -0 "$(cat "$R/pid")" 2>/dev/null
}

write_config() {
  mkdir -p "$R/etc" "$R/spool/tmp" "$R/cache" "$R/state" "$R/log" \
           "$R/out" "$R/out-other" "$R/out-margins" "$R/pdf" "$R/pdf-spool" \
           "$R/bin/backend"
  # Filters and backends run as lp: they must reach the output folders.
  chmod 0755 "$R"
  chmod 0777 "$R/out" "$R/out-other" "$R/out-margins" "$R/pdf"
  cat >"$R/etc/cupsd.conf" <<EOF
Listen $R/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$R/etc/cups-files.conf" <<EOF
ServerRoot $R/etc
RequestRoot $R/spool
TempDir $R/spool/tmp
CacheDir $R/cache
StateDir $R/state
ErrorLog $R/log/error_log
AccessLog $R/log/access_log
PageLog $R/log/page_log
ServerBin $R/bin
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
EOF
  local d b
  for d in /usr/lib/cups/*; do
    [ "$(basename "$d")" = backend ] || ln -sfn "$d" "$R/bin/"
  done
  for b in /usr/lib/cups/backend/*; do ln -sfn "$b" "$R/bin/backend/"; done
  cat >"$R/bin/backend/keep" <<'EOF'
#!/bin/sh
# keep:/DIR writes each job's document, exactly as spooled, to DIR/job-<id>.pdf
# (through a temporary name, so that a reader never sees half a file).
[ $# -eq 0 ] && { echo 'file keep "Unknown" "Keep spooled documents"'; exit 0; }
dir=${DEVICE_URI#keep:}
umask 022
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"$dir/.job-$1.part" || exit 1
mv "$dir/.job-$1.part" "$dir/job-$1.pdf"
EOF
  chmod 0755 "$R/bin/backend/keep"
}

# The PDF driver's own configuration for this server, when /etc/cups can take
# one; otherwise the driver writes where its system configuration says.
write_pdf_config() {
  if [ -w /etc/cups ] && [ -r /etc/cups/cups-pdf.conf ]; then
    { echo "Out $R/pdf"
      echo "AnonDirName $R/pdf"
      echo "Spool $R/pdf-spool"
      echo "Log $R/log"
      echo "UserUMask 0022"
      echo "DecodeHexStrings 1"
    } >"$pdf_conf"
    echo "$R/pdf" >"$R/pdf-dir"
  else
    echo "$(getent passwd "$(id -un)" | cut -d: -f6)/PDF" >"$R/pdf-dir"
  fi
}

# The queues that keep each job's options beside its document, so that a
# test reads what reached the printer of what the print dialog chose.
add_option_queues() {
  mkdir -p "$R/out-options" "$R/out-two-sided"
  chmod 0777 "$R/out-options" "$R/out-two-sided"
  cat >"$R/bin/backend/keepopts" <<'EOF'
#!/bin/sh
# keepopts:/DIR writes each job's options (its fifth argument) to
# DIR/job-<id>.opts, then its document to DIR/job-<id>.pdf.
[ $# -eq 0 ] && { echo 'file keepopts "Unknown" "Keep documents and options"'; exit 0; }
dir=${DEVICE_URI#keepopts:}
umask 022
printf '%s\n' "$5" >"$dir/.job-$1.opts" || exit 1
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"$dir/.job-$1.part" || exit 1
mv "$dir/.job-$1.opts" "$dir/job-$1.opts"
mv "$dir/.job-$1.part" "$dir/job-$1.pdf"
EOF
  chmod 0755 "$R/bin/backend/keepopts"
  lpadmin -p Options -E -v "keepopts:$R/out-options"
  lpadmin -p TwoSided -E -v "keepopts:$R/out-two-sided" \
          -P "$(dirname "$0")/two-sided-colour.ppd" 2>/dev/null
}

start() {
  if [ -f "$R/pid" ] && kill -0 "$(cat "$R/pid")" 2>/dev/null; then
    echo "private CUPS already runs in $R" >&2
    return 0
  fi
  write_config
  write_pdf_config
  /usr/sbin/cupsd -f -c "$R/etc/cupsd.conf" -s "$R/etc/cups-files.conf" \
    >"$R/log/cupsd.out" 2>&1 &
  echo $! >"$R/pid"
  # A loaded machine can take seconds before cupsd listens; lpadmin fails
  # ("Unable to connect to server") when asked earlier.
  wait_for 300 scheduler_answers_or_died || true
  if ! scheduler_answers; then
    echo "private CUPS did not start; see $R/log" >&2
    cat "$R/log/cupsd.out" "$R/log/error_log" 2>/dev/null >&2 || true
    stop
    return 1
  fi
  lpadmin -p Keep -E -v "keep:$R/out"
  lpadmin -p Other -E -v "keep:$R/out-other"
  lpadmin -p PDF -E -v "cups-pdf:/$pdf_name" \
          -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
  # A printer that cannot print the edges of a Letter sheet: a quarter inch
  # left and right, half an inch top and bottom.
  sed 's|^\*ImageableArea Letter/US Letter: .*|*ImageableArea Letter/US Letter: "18 36 594 756"|' \
      /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >"$R/margins.ppd"
  lpadmin -p Margins -E -v "keep:$R/out-margins" -P "$R/margins.ppd" 2>/dev/null
  add_option_queues
  add_postscript_queue
  lpadmin -d Keep
  wait_for 100 lpstat -p PDF
  echo "private CUPS runs in $R (CUPS_SERVER=$R/cups.sock)"
}

# A PostScript printer: the generic PostScript driver's PPD, whose filters
# (pdftopdf, then pdftops) turn the spooled PDF into the PostScript that
# a PostScript printer receives.
add_postscript_queue() {
  mkdir -p "$R/out-postscript"
  chmod 0777 "$R/out-postscript"
  lpadmin -p PostScript -E -v "keep:$R/out-postscript" -m drv:///sample.drv/generic.ppd 2>/dev/null
}

stop() {
  if [ -f "$R/pid" ]; then
    local pid
    pid=$(cat "$R/pid")
    kill "$pid" 2>/dev/null || true
    # cupsd ends within a second or two; do not wait for ever.
    wait_for 100 sh -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null || true
    rm -f "$R/pid"
  fi
  rm -f "$pdf_conf"
}

case $cmd in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
