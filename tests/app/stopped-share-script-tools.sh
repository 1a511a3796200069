# shellcheck shell=bash
# What the scripts that run the built program beside a stopped share start
# with, sourced by them: where the build is (LV_BUILD, build/test by
# default), the program and the tests' share in it, and the check that the
# tools they run are installed.
# shellcheck disable=SC2034 # the scripts that source this use them
build=${LV_BUILD:-build/test}
bin=$build/bin/lorvane
sfs=$build/tests/slow-file-system

# require_tools TOOL...: ends the script, naming the first TOOL that is not
# installed and what installs it.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed (scripts/install-deps.sh --windows)"; exit 1; }
  done
}
