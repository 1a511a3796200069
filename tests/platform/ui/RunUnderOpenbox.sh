#!/usr/bin/env bash
# Runs a window test program on a virtual X display of its own with openbox
# as the window manager: the modal openings against a real window manager.
# Skips (exit 77) where Xvfb or openbox is not installed.
#
#   RunUnderOpenbox.sh TEST_PROGRAM [ARGUMENTS...]
set -u

for tool in Xvfb openbox; do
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

config=$(mktemp -d)
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$config"
}
trap cleanup EXIT

unset XAUTHORITY
DISPLAY=$display XDG_CONFIG_HOME=$config openbox >/dev/null 2>&1 &
wm=$!
# openbox names itself on the root window once it manages the screen.
command -v xprop >/dev/null 2>&1 || sleep 2
for _ in $(seq 100); do
  command -v xprop >/dev/null 2>&1 || break
  if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    break
  fi
  sleep 0.1
done

LV_TEST_X_DISPLAY=$display "$@"
