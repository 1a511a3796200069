#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test without a screen.
# CMAKE_BUILD_PARALLEL_LEVEL limits the build and the tests to that many jobs
# (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
build="$root/build/test"
# Line tables only (-g1) instead of full debug information: a backtrace of a
# failing test still names every function, file and line, and the build takes
# about a fifth less processor time. The gold linker (part of binutils) links
# the test programs in half the time of the default one.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=gold"
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"
