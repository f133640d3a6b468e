#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: under a private X
# server (Xvfb) and with a private CUPS server whose queues keep what is
# spooled, both started here and stopped on exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLOR_TEST_BUILD:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build"

cleanup() {
  [ -n "${cups_root:-}" ] && "$root/tests/cups/private-cups.sh" stop "$cups_root" || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# Xvfb picks a free display and tells us which.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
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
