#!/usr/bin/env bash
# Runs a command on a busy machine: three processes that spin for every core
# the command may use, ended when the command ends, however it ends. The
# tests' time bounds hold so, for example
#     bash scripts/busy.sh bash scripts/test.sh
# The command's exit status is the script's.
set -uo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 command [argument...]" >&2
  exit 2
fi
spinners=()
stop() {
  [ ${#spinners[@]} -eq 0 ] || kill "${spinners[@]}" 2>/dev/null
  wait "${spinners[@]}" 2>/dev/null
}
trap stop EXIT
# A background job of a script ignores the keyboard's interrupt: the script
# ends them itself when it is interrupted or ended.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
for _ in $(seq $((3 * $(nproc)))); do
  (while :; do :; done) &
  spinners+=($!)
done
"$@"
status=$?
exit $status
