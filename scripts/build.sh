#!/usr/bin/env bash
# Configures and builds into build/ (or the directory given as $1): every
# target, or only the targets named after the directory.
#
#   scripts/build.sh [BUILD_DIR [TARGET...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
