#!/usr/bin/env bash
# Measures how long File > Reopen of a design on a share that stopped
# answering holds the program's windows. The built program runs RUNS times on
# a virtual display of its own under a window manager (openbox or xfwm4), its
# Reopen list naming a design on a share of the tests' own (slow-file-system)
# in the temporary folder. Once the main window is up, the share is stopped;
# Reopen's first entry is chosen by keyboard (Alt+F, R, Return) and the share
# answers again STOP seconds later. Printed for each run: the time from the
# choice to the program's question ("Open the selected design?"), which it
# asks only once the file was found, and whether the question came before the
# share answered. Escape answers the question. A STOP of 0 lets the share
# answer at once, for the time the same choice takes on a share awake.
#
# Needs root (FUSE), Xvfb, xprop, xdotool, the window manager and, for
# xfwm4, dbus-daemon; `bash scripts/install-deps.sh --windows` installs
# xdotool, xfwm4 and the session bus, and ImageMagick's import for SHOT
# comes with --pictures. Run from the source folder, in a mount table of its
# own so that nothing else on the machine waits on the stopped share:
#
#   unshare -m --propagation private bash tests/app/reopen-from-a-stopped-share.sh openbox 42 5 8 [SHOT.png]
#
# With SHOT, the first run's screen 2 s into the wait is kept there
# (ImageMagick's import).
# LV_BUILD names the build folder (build/test).
set -u
wm=$1; dnum=$2; runs=${3:-5}; stop=${4:-8}; shot=${5:-}
source "$(dirname "$0")/stopped-share-script-tools.sh"
version=$(sed -n 's/.*kVersionText = "\([^"]*\)".*/\1/p' src/common/Common.h)
tools="Xvfb xprop xdotool $wm"
[ "$wm" = xfwm4 ] && tools="$tools dbus-daemon"
require_tools $tools
export DISPLAY=:$dnum
work=$(mktemp -d /tmp/lorvane-reopen-XXXXXX)
ms() { date +%s%3N; }
# Whatever ends the script, what it started goes: the program, the share's
# server (woken first) and its mount, the window manager, its session bus,
# Xvfb. Each is a child of the script (the bus too, not a daemon of its
# own), so that a run ended with every process below it leaves none.
xpid= wpid= buspid= server= ppid= share=
cleanup() {
  exec 2>/dev/null
  [ -n "$ppid" ] && kill -9 $ppid
  [ -n "$server" ] && { kill -CONT $server; kill $server; }
  [ -n "$share" ] && umount -l $share
  [ -n "$wpid$xpid$buspid" ] && kill $wpid $xpid $buspid
  wait
  rm -rf $work
}
trap cleanup EXIT
# Ended by a signal, bash runs no exit trap of its own accord: these end
# the script through it (once a command in the foreground has returned).
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
Xvfb :$dnum -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 & xpid=$!
for i in $(seq 200); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
case $wm in
  openbox) openbox >/dev/null 2>&1 & wpid=$! ;;
  # xfwm4 ends at once without a session bus for its settings: a bus of
  # the script's own (dbus-run-session, ended, leaves its bus running).
  xfwm4)
    mkfifo $work/bus
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>$work/bus >/dev/null 2>&1 & buspid=$!
    read -r -t 120 busaddress <$work/bus || { echo "no session bus"; exit 1; }
    DBUS_SESSION_BUS_ADDRESS=$busaddress NO_AT_BRIDGE=1 xfwm4 --compositor=off --sm-client-disable \
      >/dev/null 2>&1 & wpid=$! ;;
  *) echo "window manager: openbox or xfwm4"; exit 2 ;;
esac
# The window manager is up once it names its check window on the root.
for i in $(seq 600); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "the window manager did not come up"; exit 1; }

# The design the share serves: only its being found matters, as the
# question is answered with Escape before anything is read.
head -c 3000 /dev/zero > $work/design.trc
share=$work/share; mkdir -p $share
$sfs $share $work/design.trc 1000000 & server=$!
for i in $(seq 200); do [ -e $share/design.trc ] && break; sleep 0.05; done
[ -e $share/design.trc ] || { echo "the share did not come up"; exit 1; }

waitwin() { # name regex, timeout s -> window id
  local until=$(( $(ms) + $2*1000 ))
  while [ $(ms) -lt $until ]; do
    local w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo $w; return 0; }
    sleep 0.02
  done
  return 1
}
for run in $(seq $runs); do
  home=$work/home$run; mkdir -p $home/.config/Harnick/Lorvane/$version $home/.local/share $home/.runtime
  chmod 700 $home/.runtime
  printf '[Recent Files]\n0=%s\n' "$share/design.trc" > $home/.config/Harnick/Lorvane/$version/registry.ini
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/.runtime \
    $bin >$work/log$run 2>&1 & ppid=$!
  main=$(waitwin "Lorvane CAD System" ${MAINWAIT:-60})
  [ -z "$main" ] && { echo "run $run: main window never came"; kill -9 $ppid; continue; }
  sleep 1
  xdotool windowactivate --sync $main 2>/dev/null
  # Stopped, and what the system keeps of the share's measures (a second) runs out.
  kill -STOP $server; sleep 1.5
  xdotool key --window $main alt+f; sleep 0.5; xdotool key r; sleep 0.5
  t0=$(ms); xdotool key Return
  ( sleep $stop; kill -CONT $server ) & waker=$!
  [ -n "$shot" ] && [ $run = 1 ] && [ "$stop" -gt 2 ] && ( sleep 2; import -window root "$shot" ) &
  question=$(waitwin "^Warning$" $((stop + 30))); t1=$(ms)
  wait $waker
  if [ -n "$question" ]; then
    held=$((t1 - t0))
    if [ "$stop" = 0 ]; then
      echo "run $run ($wm): the question came $held ms after Reopen, the share awake"
    else
      echo "run $run ($wm): the question came $held ms after Reopen; the share answered after $((stop * 1000)) ms;" \
        "$([ $held -lt $((stop * 1000)) ] && echo "before it" || echo "held until it answered")"
    fi
    xdotool key Escape
  else
    echo "run $run ($wm): no question within $((stop + 30)) s"
  fi
  sleep 0.5
  kill $ppid 2>/dev/null; sleep 0.5; kill -9 $ppid 2>/dev/null; wait $ppid 2>/dev/null; ppid=
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
