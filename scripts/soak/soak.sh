#!/usr/bin/env bash
# The random-input soak (docs/testing.md, "The random-input soak"). Installs
# what it needs when missing, makes the ordinary user the program runs as
# (lvsoak) when started as root, and hands its arguments to soak.py:
#
#   bash scripts/soak/soak.sh run --build release --lang Korean --wm xfwm4 --seed 7 --actions 2000
#   bash scripts/soak/soak.sh run --mode tour --actions 300
#   bash scripts/soak/soak.sh batch --builds release,asan --minutes 60 --parallel 3
#   bash scripts/soak/soak.sh replay build/soak/RUN/actions.jsonl
#   bash scripts/soak/soak.sh cut build/soak/RUN/actions.jsonl
#
# The program is built first: build/release (cmake, as scripts/run.sh does)
# or build/asan (scripts/sanitize.sh; --build asan).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
packages=(xvfb xdotool openbox xfwm4 dbus python3-xlib x11-utils imagemagick gdb
  fonts-wqy-microhei qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi
args=()
if [ "$(id -u)" -eq 0 ]; then
  # Root drives the display and may attach gdb to a frozen program; the
  # program itself runs as an ordinary user, so that what it deletes,
  # renames or saves can reach no more than that user's scratch home.
  id lvsoak >/dev/null 2>&1 || useradd -m -s /usr/sbin/nologin lvsoak
  case "${1:-}" in run|replay|cut|batch) args=(--user lvsoak) ;; esac
fi
# Debian's python (with python3-xlib), whatever python3 comes first on PATH.
cmd="${1:-}"; shift || true
if [ -z "$cmd" ] || [ "$cmd" = "-h" ] || [ "$cmd" = "--help" ]; then exec /usr/bin/python3 "$here/soak.py" --help; fi
exec /usr/bin/python3 "$here/soak.py" "$cmd" "${args[@]}" "$@"
