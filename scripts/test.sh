#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: under a
# private X server (Xvfb) and with a private CUPS server whose queues keep
# what is spooled, both started here. On exit both are stopped and the CUPS
# server's folder (configuration, spool, every spooled document) is
# removed. The desktop tests start a display of their own with a window
# manager, and stop it themselves.
#
# Three kinds of checks run, all by default; VELLOR_CHECKS names a subset:
#   tests      the tests of the normal build (build/, or VELLOR_TEST_BUILD)
#   sanitized  the same tests built with the sanitizers (build-sanitize/, or
#              VELLOR_SANITIZE_BUILD)
#   fuzz       each fuzz target of the sanitizer build for a bounded time
# Arguments go to every ctest run (for example -R to pick tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLOR_TEST_BUILD:-$root/build}
sanitized=${VELLOR_SANITIZE_BUILD:-$root/build-sanitize}
checks=" ${VELLOR_CHECKS:-tests sanitized fuzz} "
wants() { [[ $checks == *" $1 "* ]]; }

"$root/scripts/install-deps.sh"
if wants tests; then
  "$root/scripts/build.sh" "$build"
fi
if wants sanitized || wants fuzz; then
  "$root/scripts/build.sh" "$sanitized" sanitize
fi

cleanup() {
  if [ -n "${cups_root:-}" ]; then
    "$root/tests/cups/private-cups.sh" stop "$cups_root" || true
    rm -rf "$cups_root"
  fi
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE

# No accessibility bus: nothing here reads one, and its bridge would only
# look for a session bus.
export NO_AT_BRIDGE=1

# Xvfb picks a free display and tells us which. Without -noreset it starts
# afresh whenever its last client leaves, and turns away the next test
# program that connects meanwhile.
exec 3< <(exec Xvfb -displayfd 1 -noreset -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3
export DISPLAY=:$display

if [ -x "$root/tests/cups/private-cups.sh" ]; then
  cups_root=$(mktemp -d /tmp/vellor-cups.XXXXXX)
  "$root/tests/cups/private-cups.sh" start "$cups_root"
  export CUPS_SERVER=$cups_root/cups.sock
  export VELLOR_CUPS_ROOT=$cups_root
fi

# A finding of a sanitizer fails the program that made it. Leaks are
# reported except those the suppressions list (system libraries only).
sanitizer_env=(
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
  LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
)

status=0
if wants tests; then
  (cd "$build" && ctest --output-on-failure -j 2 "$@") || status=1
fi
if wants sanitized; then
  (cd "$sanitized" && env "${sanitizer_env[@]}" ctest --output-on-failure -j 2 -LE fuzz "$@") \
    || status=1
fi
if wants fuzz; then
  (cd "$sanitized" && env "${sanitizer_env[@]}" ctest --output-on-failure -j 2 -L fuzz "$@") \
    || status=1
fi
exit $status
