#!/usr/bin/env bash
# Installs what is missing, builds a Release build of the program and of the
# tools the README sends a user to (the sample colour books, the page-layout
# book maker) and starts Lorvane.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_TESTS=OFF
cmake --build "$root/build/release" --target lorvane make-sample-books make-pcl-book
# The program's windows need a display. Without one the toolkit aborts with
# advice that does not apply here, so say what to do instead.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  {
    echo "Lorvane is built, but no display is set (DISPLAY is empty), so its windows cannot open."
    echo "On a machine without a screen, run it under a virtual display (see \"Running without a screen\" in README.md):"
    echo "    xvfb-run -a -s \"-screen 0 1280x1024x24\" $root/build/release/bin/lorvane"
  } >&2
  exit 1
fi
exec "$root/build/release/bin/lorvane"
