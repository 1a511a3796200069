#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test without a screen.
# CMAKE_BUILD_PARALLEL_LEVEL limits the build and the tests to that many jobs
# (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_WERROR=ON
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"
