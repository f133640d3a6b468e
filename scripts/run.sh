#!/usr/bin/env bash
# Installs what is missing, builds the program alone (the tests and the
# benchmarks are built by the test command), and starts Vellor from the
# build folder, where main.xrc lies beside the executable (and vellor.ini
# is kept).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" vellor
cd "$root/build"
exec ./vellor
