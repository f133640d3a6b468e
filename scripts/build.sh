#!/usr/bin/env bash
# Configures and builds into build/ (or the directory given as $1): every
# target, or only the targets named after it. With "sanitize" after the
# directory: a debug build with clang, AddressSanitizer (LeakSanitizer on)
# and UndefinedBehaviorSanitizer, and the fuzz targets.
#
#   scripts/build.sh [BUILD_DIR [sanitize] [TARGET...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
if [ "${1:-}" = sanitize ]; then
  shift
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
    -DVELLOR_SANITIZE=ON -DVELLOR_FUZZ=ON -DVELLOR_BUILD_BENCH=OFF >/dev/null
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
