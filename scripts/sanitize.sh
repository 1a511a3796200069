#!/usr/bin/env bash
# Installs what is missing (clang and its run-time libraries too), builds
# every test with clang under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (in build/asan) and runs the whole suite there. Any report
# stops its test and fails it; the known leaks of the system libraries are
# suppressed by scripts/lsan.supp. Arguments go to ctest (e.g. -R colour).
# CMAKE_BUILD_PARALLEL_LEVEL limits the build and the tests to that many jobs
# (default: every core); ccache is used when it is installed.
# --program as the first argument builds only the program (build/asan/bin/
# lorvane, for the random-input soak, scripts/soak/) and runs no test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" --fuzz
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
build="$root/build/asan"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 with line tables: stack traces name the lines, and the build is about a
# third quicker than with full debug information at -O2.
opt="-O1 -gline-tables-only -DNDEBUG"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The build runs programs of its own (the sample books, the tests' listing):
# they run under the same options as the tests.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DLV_BUILD_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$opt" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
if [ "${1:-}" = "--program" ]; then
  cmake --build "$build" -j "$jobs" --target lorvane
  exit 0
fi
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
