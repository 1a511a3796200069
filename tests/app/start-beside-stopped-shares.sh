#!/usr/bin/env bash
# Starts the built program RUNS times on a virtual display of its own under
# a window manager (openbox or xfwm4), with a stopped share of the tests'
# own (slow-file-system) mounted below /mnt and another in the temporary
# folder, and opens File > Open / Save..., the palette file manager and the
# user colour library by xdotool, printing how long each took to be mapped.
# It waits for Xvfb and the window manager to come up (two minutes each at
# most) and opens the main window's menu by its keys (Alt+F, then O) once
# the window manager has given the main window the keyboard, so a slow
# window manager on a busy machine does not turn a click into its own
# menu's.
# It needs root (the shares' FUSE), Xvfb, xprop, xdotool and the window
# manager, and for xfwm4 dbus-daemon; `bash scripts/install-deps.sh
# --windows` installs xdotool, xfwm4 and dbus-daemon, and ImageMagick's
# import for SHOT.png comes with --pictures.
# Run as root from the source folder, in a mount table of its own so that
# nothing else on the machine waits on the stopped shares:
#
#   unshare -m --propagation private bash tests/app/start-beside-stopped-shares.sh openbox 40 5 [SHOT.png]
#
# LV_BUILD names the build folder (build/test).
set -u
wm=$1; dnum=$2; runs=${3:-5}; shot=${4:-}
source "$(dirname "$0")/stopped-share-script-tools.sh"
tools="Xvfb xprop xwininfo xdotool $wm"
[ "$wm" = xfwm4 ] && tools="$tools dbus-daemon"
require_tools $tools
export DISPLAY=:$dnum
work=$(mktemp -d /tmp/lorvane-check-XXXXXX)
# Whatever ends the script, what it started goes: the program, the shares'
# servers and their mounts, the window manager, Xvfb.
xpid= wpid= buspid= s1= s2= ppid= mnt= tmpm=
cleanup() {
  exec 2>/dev/null # no word of the jobs it ends
  [ -n "$ppid" ] && kill -9 $ppid 2>/dev/null
  [ -n "$s1$s2" ] && kill -9 $s1 $s2 2>/dev/null
  [ -n "$mnt" ] && { umount -l $mnt $tmpm 2>/dev/null; rmdir $mnt 2>/dev/null; }
  [ -n "$wpid$xpid$buspid" ] && kill $wpid $xpid $buspid 2>/dev/null
  wait 2>/dev/null
  rm -rf $work
}
trap cleanup EXIT
# Ended by a signal, bash runs no exit trap of its own accord: these end
# the script through it (once a command in the foreground has returned).
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
Xvfb :$dnum -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 & xpid=$!
# up_within SECONDS PID WHAT COMMAND...: waits until COMMAND succeeds; fails
# saying WHAT when PID quits first or the time runs out.
up_within() {
  local deadline=$((SECONDS + $1)) pid=$2 what=$3
  shift 3
  until "$@" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "$what quit before it came up"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "$what did not come up within the time"; exit 1; }
    sleep 0.1
  done
}
up_within 120 $xpid "Xvfb on :$dnum" xprop -root
case $wm in
  openbox) openbox >/dev/null 2>&1 & wpid=$! ;;
  xfwm4)
    # xfwm4 reads its settings through a session bus and quits without
    # one: a bus of the script's own, its child (not a daemon of its own),
    # so that a run ended with every process below it leaves none.
    mkfifo $work/bus
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>$work/bus >/dev/null 2>&1 & buspid=$!
    read -r -t 120 busaddress <$work/bus || { echo "no session bus"; exit 1; }
    DBUS_SESSION_BUS_ADDRESS=$busaddress NO_AT_BRIDGE=1 xfwm4 --compositor=off --sm-client-disable \
      >/dev/null 2>&1 & wpid=$! ;;
  *) echo "unknown window manager: $wm (openbox or xfwm4)"; exit 2 ;;
esac
# A window manager names itself on the root window once it manages the
# screen.
up_within 120 $wpid "$wm" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
echo x > $work/stock.trc
mnt=/mnt/lorvane-check-$$; tmpm=$work/share
mkdir -p $mnt $tmpm
$sfs $mnt $work/stock.trc 1000000 & s1=$!
$sfs $tmpm $work/stock.trc 1000000 & s2=$!
for i in $(seq 100); do [ -e $mnt/stock.trc ] && [ -e $tmpm/stock.trc ] && break; sleep 0.05; done
kill -STOP $s1 $s2
sleep 1.5
echo "shares: $(grep -c "$mnt\|$tmpm" /proc/self/mountinfo) mounted, servers $(ps -o stat= -p $s1 -p $s2 | tr '\n' ' ')"
ms() { date +%s%3N; }
waitwin() { # regex, timeout s, min width -> window id
  local until=$(( $(ms) + $2*1000 ))
  while [ $(ms) -lt $until ]; do
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      local W=0; eval $(xdotool getwindowgeometry --shell $w 2>/dev/null | grep WIDTH)
      [ "${WIDTH:-0}" -ge "${3:-0}" ] && { echo $w; return 0; }
    done
    sleep 0.02
  done
  return 1
}
# The top left of a window's own area on the screen, as X=... Y=...: the
# clicks below lie at fixed places within the program's windows, whatever
# frame the window manager puts around them (xdotool's geometry adds the
# frame's title bar to the window's place once more, 19 px under openbox,
# 24 px under xfwm4).
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print "X=" x " Y=" y }'; }
waitgone() { local until=$(( $(ms) + 10000 )); while [ $(ms) -lt $until ]; do [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0; sleep 0.05; done; return 1; }
for run in $(seq $runs); do
  home=$work/home$run; mkdir -p $home/.config $home/.local/share $home/.runtime; chmod 700 $home/.runtime
  t0=$(ms)
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/.runtime \
    $bin >$work/log$run 2>&1 & ppid=$!
  main=$(waitwin "Lorvane CAD System" ${MAINWAIT:-60} 1000); t1=$(ms)
  [ -z "$main" ] && { echo "run $run: main window never came"; kill -9 $ppid; continue; }
  # The main window with the keyboard, as the window manager gives it.
  timeout 30 xdotool windowactivate --sync $main || echo "  the main window did not take the keyboard within 30 s"
  eval $(origin $main); MX=$X; MY=$Y
  xdotool key alt+f; sleep 0.5
  t2=$(ms); xdotool key o; fm=$(waitwin "^File Manager$" 30); t3=$(ms)
  [ -n "$shot" ] && [ $run = 1 ] && import -window root $shot
  sleep 0.3; xdotool key alt+F4; waitgone "^File Manager$" || echo "  file manager stayed"
  sleep 0.5
  xdotool mousemove $((MX+135)) $((MY+61)) click 1
  pal=$(waitwin "^Palette$" 10); sleep 0.5
  eval $(origin $pal); PX=$X; PY=$Y
  t4=$(ms); xdotool mousemove $((PX+106)) $((PY+114)) click 1; pfm=$(waitwin "^Palette File Manager$" 30); t5=$(ms)
  sleep 0.3; xdotool key alt+F4; waitgone "^Palette File Manager$" || echo "  palette file manager stayed"
  sleep 0.5
  xdotool mousemove $((PX+76)) $((PY+114)) click 1; sleep 0.7
  xdotool mousemove $((PX+61)) $((PY+225)) click 1; sleep 0.5
  t6=$(ms); xdotool mousemove $((PX+14)) $((PY+454)) click 1; ucl=$(waitwin "ucl" 30); t7=$(ms)
  [ -n "$shot" ] && [ $run = 1 ] && import -window root ${shot%.png}-library.png
  echo "run $run ($wm): main window $((t1-t0)) ms; file manager $([ -n "$fm" ] && echo $((t3-t2)) ms || echo never); palette file manager $([ -n "$pfm" ] && echo $((t5-t4)) ms || echo never); user colour library $([ -n "$ucl" ] && echo $((t7-t6)) ms || echo never); alive $(kill -0 $ppid 2>/dev/null && echo yes || echo no)"
  kill $ppid 2>/dev/null; sleep 0.5; kill -9 $ppid 2>/dev/null; wait $ppid 2>/dev/null; ppid=
done
