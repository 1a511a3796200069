#!/usr/bin/env bash
# Runs a window test program on a virtual X display of its own with openbox
# as the window manager: the modal openings against a real window manager.
# Skips (exit 77) where Xvfb, openbox or xprop is not installed, or where
# openbox does not come up: the table is never run without a window manager
# and reported as passed. Everything openbox writes goes to a temporary
# folder that is removed afterwards, none of it to the runner's home.
# With --without-window-manager the display has no window manager at all, as
# a bare X session has: the program alone moves the keyboard there.
#
#   RunUnderOpenbox.sh [--without-window-manager] TEST_PROGRAM [ARGUMENTS...]
set -u

window_manager=openbox
if [ "${1:-}" = "--without-window-manager" ]; then
  window_manager=
  shift
fi

for tool in Xvfb $window_manager xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

# A display number nobody holds; Xvfb's -displayfd tells which it took.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
  kill "$xvfb" 2>/dev/null
  echo "Xvfb did not start"
  exit 1
fi
display=":$number"

scratch=$(mktemp -d)
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

unset XAUTHORITY
if [ -z "$window_manager" ]; then
  LV_TEST_X_DISPLAY=$display "$@"
  exit
fi
# openbox's home, configuration, cache and data all lie in the temporary
# folder (it writes ~/.cache/openbox/ otherwise).
DISPLAY=$display HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache \
  XDG_DATA_HOME=$scratch/data openbox >/dev/null 2>&1 &
wm=$!
# openbox names itself on the root window once it manages the screen.
managed=
for _ in $(seq 200); do
  if ! kill -0 "$wm" 2>/dev/null; then
    break
  fi
  if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    managed=1
    break
  fi
  sleep 0.1
done
if [ -z "$managed" ]; then
  echo "openbox did not come up on $display: skipped"
  exit 77
fi

LV_TEST_X_DISPLAY=$display "$@"
