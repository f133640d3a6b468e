#!/usr/bin/env bash
# Configures and builds into build/ (or the directory given as $1). With
# "sanitize" as $2: a debug build with clang, AddressSanitizer (LeakSanitizer
# on) and UndefinedBehaviorSanitizer, and the fuzz targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
if [ "${2:-}" = sanitize ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
    -DVELLOR_SANITIZE=ON -DVELLOR_FUZZ=ON -DVELLOR_BUILD_BENCH=OFF >/dev/null
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
