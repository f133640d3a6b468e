#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: under a
# private X server (Xvfb) and with a private CUPS server whose queues keep
# what is spooled, both started here. On exit both are stopped and the CUPS
# server's folder (configuration, spool, every spooled document) is
# removed. The desktop tests start a display of their own with a window
# manager, and stop it themselves.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLOR_TEST_BUILD:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build"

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

cd "$build"
ctest --output-on-failure -j 2 "$@"
