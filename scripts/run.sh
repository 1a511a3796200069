#!/usr/bin/env bash
# Installs what is missing, builds a Release build of the program and of the
# tools the README sends a user to (the sample colour books, the page-layout
# book maker) and starts Lorvane.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_TESTS=OFF
cmake --build "$root/build/release" --target lorvane make-sample-books make-pcl-book
exec "$root/build/release/bin/lorvane"
