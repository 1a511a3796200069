#!/usr/bin/env bash
# Runs a window test program on a virtual X display of its own with openbox
# as the window manager: the modal openings against a real window manager.
# Skips (exit 77) where Xvfb, openbox or xprop is not installed, saying
# which, and where every test of the run skipped (below). Where they are
# installed, each must come up: one that quits before it does (Xvfb before
# it takes connections, openbox before it manages the screen) or is not up
# within two minutes, as on a machine busy many times over, fails the run,
# saying which; the table is never run without a window
# manager and reported as passed, nor counted as skipped where it should run.
# A test program's own exit status 77 fails the run too, for ctest would
# count it as skipped. A run whose every test skipped (a test program of
# GoogleTest's that passed no test and skipped one or more, as one whose
# every test needs a FUSE share does where FUSE cannot be mounted) is
# skipped (exit 77), and says what its tests gave as the reason; a run with
# a test passed is passed, and a failure stays a failure. A run in which no
# test ran at all (a filter that matches none) fails, naming the filter:
# it checked nothing. Everything openbox
# writes goes to a temporary folder that is removed afterwards, none of it
# to the runner's home.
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
    echo "$tool is not installed (not found on PATH): skipped"
    exit 77
  fi
done

# How long Xvfb and openbox each may take to come up.
start_seconds=120

scratch=$(mktemp -d)
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
# Ended by a signal, bash runs no exit trap of its own accord: these end
# the script through it (once a command in the foreground has returned).
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# A display number nobody holds; Xvfb's -displayfd tells which it took once
# it takes connections. It takes the first number whose socket no running
# server listens on (one that is going away has closed it already), so the
# connections to that number are its own.
# With -noreset the server keeps its state and its connections when its last
# client leaves. Without it the server starts over then, and drops every
# connection still being set up: the first look for openbox below (xprop)
# ending just as openbox connected made openbox quit, as if the display
# could not be opened, on a busy machine now and then.
fifo=$scratch/display
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
# The read times out (status above 128) while Xvfb is starting; it ends
# empty at once when Xvfb quits, which closes the pipe's other end.
read -r -t "$start_seconds" number <"$fifo"
read_status=$?
if [ -z "${number:-}" ]; then
  if [ "$read_status" -gt 128 ]; then
    echo "Xvfb did not start within $start_seconds s"
  else
    echo "Xvfb quit before it started:"
    cat "$scratch/xvfb.log"
  fi
  exit 1
fi
display=":$number"

# True where the output at $1 is of a GoogleTest program that passed no test
# and skipped one or more.
every_test_skipped() {
  grep -qx '\[  PASSED  \] 0 tests\.' "$1" &&
    ! grep -qE '^\[  PASSED  \] [1-9][0-9]* tests?\.$' "$1" &&
    grep -qE '^\[  SKIPPED \] [1-9][0-9]* tests?, listed below:$' "$1"
}

# True where the output at $1 is of a GoogleTest program that ran no test.
no_test_ran() {
  grep -qE '^\[==========\] Running 0 tests from ' "$1"
}

# The tests the run asked for: the program's --gtest_filter, else
# GoogleTest's GTEST_FILTER, else every test.
filter_of() {
  local filter=${GTEST_FILTER:-} argument
  for argument in "$@"; do
    case $argument in
      --gtest_filter=*) filter=${argument#--gtest_filter=} ;;
    esac
  done
  if [ -n "$filter" ]; then echo "--gtest_filter=$filter"; else echo "no filter (every test)"; fi
}

# Runs the test program on the display, its output shown as it comes; its
# own 77 becomes a failure, a run in which no test ran a failure too, and a
# run whose every test skipped a skip. The window manager's and the X
# server's process ids go to the program, for tests of a window manager
# that answers late and for bounds that leave out the time they stood
# waiting for a processor.
run_program() {
  LV_TEST_X_DISPLAY=$display LV_TEST_X_SERVER_PID=$xvfb LV_TEST_WINDOW_MANAGER_PID=${wm:-} "$@" 2>&1 | tee "$scratch/output"
  local status=${PIPESTATUS[0]}
  if [ "$status" -eq 77 ]; then
    echo "$1 exited with 77, which here means a failure, not a skip"
    exit 1
  fi
  if [ "$status" -eq 0 ] && no_test_ran "$scratch/output"; then
    echo "No test ran, so the run fails: $(filter_of "${@:2}") matches none of the tests of $1"
    exit 1
  fi
  if [ "$status" -eq 0 ] && every_test_skipped "$scratch/output"; then
    # GoogleTest prints a skipped test's reason on the line after its
    # "file:line: Skipped".
    echo "Every test skipped, so the run is skipped. The reasons they gave:"
    awk '/: Skipped$/ { if ((getline reason) > 0) print "  " reason }' "$scratch/output" | sort -u
    exit 77
  fi
  exit "$status"
}

unset XAUTHORITY
if [ -z "$window_manager" ]; then
  run_program "$@"
fi
# openbox's home, configuration, cache and data all lie in the temporary
# folder (it writes ~/.cache/openbox/ otherwise).
DISPLAY=$display HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache \
  XDG_DATA_HOME=$scratch/data openbox >"$scratch/openbox.log" 2>&1 &
wm=$!
# openbox names itself on the root window once it manages the screen.
deadline=$((SECONDS + start_seconds))
until DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "openbox quit before it managed the screen on $display:"
    cat "$scratch/openbox.log"
    exit 1
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "openbox did not manage the screen on $display within $start_seconds s"
    exit 1
  fi
  sleep 0.1
done

run_program "$@"
