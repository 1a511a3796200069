#!/usr/bin/env bash
# Checks that RunUnderOpenbox.sh skips only where a tool it needs is not
# installed: an Xvfb, openbox or test program that fails where they are
# installed fails the run, never counted as skipped (exit 77) nor passed.
# Stand-ins that fail at once take the place of the tools through PATH; the
# case of a failing openbox needs the real Xvfb and xprop, and the run is
# skipped after the other cases where they are not installed.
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

# expect CASE WANTED SAYS PATH ARGUMENTS...: runs the runner with PATH and
# the arguments; WANTED is "skip" (77) or "fail" (non-zero, not 77); its
# output must hold SAYS.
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
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
if [ "$real_tools" -eq 0 ]; then
  echo "Xvfb or xprop is not installed: the failing openbox was not tried, skipped"
  exit 77
fi
