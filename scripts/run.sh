#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Lorvane.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_TESTS=OFF
cmake --build "$root/build/release" --target lorvane
exec "$root/build/release/bin/lorvane"
