#!/usr/bin/env bash
# Checks that RunUnderOpenbox.sh skips only where a tool it needs is not
# installed or where every test of the run skipped: an Xvfb, openbox or test
# program that fails where they are installed fails the run, never counted
# as skipped (exit 77) nor passed, a run in which no test ran fails naming
# its filter, and a run with a test passed is passed.
# Stand-ins that fail at once take the place of the tools through PATH; the
# cases of a failing openbox, of what the test program's tests did (stand-in
# programs that print GoogleTest's summary) and of the display's state
# between its clients need the real Xvfb and xprop, and the run is skipped
# after the other cases where they are not installed.
#
#   RunUnderOpenboxTest.sh PATH_OF_RunUnderOpenbox.sh
set -u
runner=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# stand_in FOLDER NAME: a program NAME in FOLDER that fails at once.
stand_in() {
  mkdir -p "$1"
  printf '#!/bin/sh\necho "stand-in %s fails at once" >&2\nexit 1\n' "$2" >"$1/$2"
  chmod +x "$1/$2"
}

# count N: "1 test" or "N tests", as GoogleTest counts.
count() {
  if [ "$1" -eq 1 ]; then echo "1 test"; else echo "$1 tests"; fi
}

# gtest_stand_in FILE PASSED SKIPPED FAILED: a test program at FILE that
# prints what GoogleTest prints of a run with that many tests passed,
# skipped and failed, and exits with 1 where one failed, else 0.
gtest_stand_in() {
  local file=$1 passed=$2 skipped=$3 failed=$4 i suites="1 test suite"
  [ $((passed + skipped + failed)) -gt 0 ] || suites="0 test suites"
  {
    echo '#!/bin/sh'
    echo "cat <<'EOF'"
    echo "[==========] Running $(count $((passed + skipped + failed))) from $suites."
    for ((i = 1; i <= passed; i++)); do
      printf '[ RUN      ] Shares.Passes%s\n[       OK ] Shares.Passes%s (0 ms)\n' "$i" "$i"
    done
    for ((i = 1; i <= skipped; i++)); do
      printf '[ RUN      ] Shares.Skips%s\nShareTest.cpp:12: Skipped\n%s\n\n[  SKIPPED ] Shares.Skips%s (0 ms)\n' \
        "$i" "FUSE cannot be mounted here (it needs /dev/fuse and root)" "$i"
    done
    for ((i = 1; i <= failed; i++)); do
      printf '[ RUN      ] Shares.Fails%s\nShareTest.cpp:20: Failure\n[  FAILED  ] Shares.Fails%s (0 ms)\n' "$i" "$i"
    done
    echo "[==========] $(count $((passed + skipped + failed))) from $suites ran. (0 ms total)"
    echo "[  PASSED  ] $(count "$passed")."
    if [ "$skipped" -gt 0 ]; then
      echo "[  SKIPPED ] $(count "$skipped"), listed below:"
      for ((i = 1; i <= skipped; i++)); do echo "[  SKIPPED ] Shares.Skips$i"; done
    fi
    if [ "$failed" -gt 0 ]; then
      echo "[  FAILED  ] $(count "$failed"), listed below:"
      for ((i = 1; i <= failed; i++)); do echo "[  FAILED  ] Shares.Fails$i"; done
    fi
    echo "EOF"
    echo "exit $((failed > 0 ? 1 : 0))"
  } >"$file"
  chmod +x "$file"
}

# expect CASE WANTED SAYS PATH ARGUMENTS...: runs the runner with PATH and
# the arguments; WANTED is "skip" (77), "fail" (non-zero, not 77) or "pass"
# (0); its output must hold SAYS.
expect() {
  local name=$1 wanted=$2 says=$3 path=$4
  shift 4
  local output status
  output=$(PATH=$path "$BASH" "$runner" "$@" 2>&1)
  status=$?
  local ok=1
  case $wanted in
    skip) [ "$status" -eq 77 ] || ok=0 ;;
    fail) { [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; } || ok=0 ;;
    pass) [ "$status" -eq 0 ] || ok=0 ;;
  esac
  if ! grep -qF -- "$says" <<<"$output"; then ok=0; fi
  if [ "$ok" -eq 1 ]; then
    echo "ok: $name (exit $status)"
  else
    echo "FAILED: $name: wanted $wanted saying \"$says\", got exit $status:"
    sed 's/^/    /' <<<"$output"
    failures=$((failures + 1))
  fi
}

# Where openbox is not installed the run is skipped, saying so; the other
# tools are stand-ins that are never started.
stand_in "$scratch/no-openbox" Xvfb
stand_in "$scratch/no-openbox" xprop
expect "openbox not installed" skip "openbox is not installed" "$scratch/no-openbox" true

# An Xvfb that quits before it takes connections fails the run, with and
# without a window manager.
stand_in "$scratch/failing-xvfb" Xvfb
stand_in "$scratch/failing-xvfb" openbox
stand_in "$scratch/failing-xvfb" xprop
expect "Xvfb quits at once" fail "Xvfb quit before it started" "$scratch/failing-xvfb:$PATH" true
expect "Xvfb quits at once, no window manager" fail "Xvfb quit before it started" \
  "$scratch/failing-xvfb:$PATH" --without-window-manager true

real_tools=1
for tool in Xvfb xprop; do
  command -v "$tool" >/dev/null 2>&1 || real_tools=0
done
if [ "$real_tools" -eq 1 ]; then
  # An openbox that quits before it manages the screen fails the run.
  stand_in "$scratch/failing-openbox" openbox
  expect "openbox quits at once" fail "openbox quit before it managed the screen" \
    "$scratch/failing-openbox:$PATH" true
  # A test program that exits with 77 fails the run.
  expect "the test program exits with 77" fail "exited with 77" "$PATH" \
    --without-window-manager bash -c 'exit 77'

  # What the test program's tests did: a run whose every test skipped is
  # skipped, saying why; one with a test passed is passed; one with a test
  # failed fails, whatever else skipped; one in which no test ran (its
  # filter matched none) fails, naming the filter.
  while read -r name passed skipped failed wanted says; do
    gtest_stand_in "$scratch/$name" "$passed" "$skipped" "$failed"
    expect "$name: $passed passed, $skipped skipped, $failed failed" "$wanted" "$says" "$PATH" \
      --without-window-manager "$scratch/$name" '--gtest_filter=Shares.*'
  done <<'CASES'
all-skipped   0 2 0 skip FUSE cannot be mounted here
one-skipped   0 1 0 skip Every test skipped
some-passed   1 2 0 pass [  PASSED  ] 1 test.
all-passed    2 0 0 pass [  PASSED  ] 2 tests.
one-failed    0 2 1 fail [  FAILED  ] 1 test, listed below:
none-ran      0 0 0 fail No test ran, so the run fails: --gtest_filter=Shares.* matches none
CASES

  # The display keeps its state between one client and the next: a server
  # that starts over when its last client leaves drops a connection still
  # being set up (a window manager's, while the runner looks for it).
  expect "the display keeps its state between clients" pass "kept" "$PATH" --without-window-manager \
    bash -c 'xprop -display "$LV_TEST_X_DISPLAY" -root -f LV_KEPT 8s -set LV_KEPT kept &&
             xprop -display "$LV_TEST_X_DISPLAY" -root LV_KEPT'
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
if [ "$real_tools" -eq 0 ]; then
  echo "Xvfb or xprop is not installed: the failing openbox was not tried, skipped"
  exit 77
fi
