#!/usr/bin/env bash
# Starts the built program RUNS times on a virtual display of its own under
# a window manager (openbox or xfwm4), with the yarn table's and the
# page-layout colour library's folders of an earlier run remembered on two
# shares of the tests' own (slow-file-system) that answer every request
# LATE seconds late, and prints for each start how long the main window
# took to be mapped, how long the windows' thread then took to reach its
# idle wait and was busy at the longest after that (no event answered, the
# window black or stale), and how long it waited on the shares
# (tests/app/watch-a-start.py).
# Needs root (the shares' FUSE), Xvfb, xprop, the window manager, for xfwm4
# dbus-daemon, and python3-xlib. Run from the source folder, in a mount
# table of its own so that nothing else on the machine waits on the shares:
#
#   unshare -m --propagation private bash tests/app/start-beside-a-slow-share.sh openbox 40 20 0.6 [SHOT.png]
#
# With SHOT, the screen of the first run 1 s after the map is kept there
# (ImageMagick's import). LV_BUILD names the build folder (build/test).
set -u
wm=$1; dnum=$2; runs=${3:-5}; late=${4:-0.6}; shot=${5:-}
here=$(dirname "$0")
source "$here/stopped-share-script-tools.sh"
tools="Xvfb xprop $wm"
[ "$wm" = xfwm4 ] && tools="$tools dbus-daemon"
require_tools $tools
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "python3-xlib is not installed"; exit 1; }
export DISPLAY=:$dnum
work=$(mktemp -d /tmp/lorvane-slow-start-XXXXXX)
# Whatever ends the script, what it started goes: the program, the shares'
# servers and their mounts, the window manager, its bus, Xvfb.
xpid= wpid= buspid= s1= s2= ppid=
cleanup() {
  exec 2>/dev/null
  [ -n "$ppid" ] && kill -9 $ppid
  [ -n "$s1$s2" ] && kill -9 $s1 $s2
  umount -l $work/yarns $work/books
  [ -n "$wpid$xpid$buspid" ] && kill $wpid $xpid $buspid
  wait
  rm -rf $work
}
trap cleanup EXIT
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
Xvfb :$dnum -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 & xpid=$!
for i in $(seq 2400); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
case $wm in
  openbox) openbox >/dev/null 2>&1 & wpid=$! ;;
  xfwm4)
    # xfwm4 reads its settings through a session bus and quits without
    # one: a bus of the script's own, ended with it.
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || { echo "no session bus"; exit 1; }
    buspid=$(sed -n 2p <<<"$bus")
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus") NO_AT_BRIDGE=1 xfwm4 --compositor=off --sm-client-disable \
      >/dev/null 2>&1 & wpid=$! ;;
  *) echo "window manager: openbox or xfwm4"; exit 2 ;;
esac
for i in $(seq 2400); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "the window manager did not come up"; exit 1; }

# The shares: a yarn file in one, a colour book in the other. Only their
# being listed and opened matters; the files' bytes need not be good.
head -c 3000 /dev/zero > $work/twill.yan
head -c 3000 /dev/zero > $work/silk.pcl
mkdir -p $work/yarns $work/books
$sfs $work/yarns $work/twill.yan 1000000 answers-late=$late & s1=$!
$sfs $work/books $work/silk.pcl 1000000 answers-late=$late & s2=$!
for i in $(seq 1200); do [ -e $work/yarns/twill.yan ] && [ -e $work/books/silk.pcl ] && break; sleep 0.05; done
[ -e $work/yarns/twill.yan ] && [ -e $work/books/silk.pcl ] || { echo "the shares did not come up"; exit 1; }

for run in $(seq $runs); do
  home=$work/home$run; data=$home/.local/share/Harnick/Lorvane
  mkdir -p $home/.config $data $home/.runtime; chmod 700 $home/.runtime
  printf '[YarnTable]\nDirectoryName=%s\n' $work/yarns > $data/Main.ini
  printf '[PantoneColor]\nDirectoryName=%s\n' $work/books > $data/ColorLibrary.ini
  # What the system keeps of the shares' measures (a second) runs out.
  sleep 1.5
  t0=$(date +%s%3N)
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/.runtime \
    $bin >$work/log$run 2>&1 & ppid=$!
  [ -n "$shot" ] && [ $run = 1 ] && ( sleep 4; import -window root "$shot" ) &
  echo "run $run ($wm, $late s late): $(/usr/bin/python3 "$here/watch-a-start.py" "Lorvane CAD System" $ppid $t0 8 ${MAINWAIT:-60})"
  kill $ppid 2>/dev/null; sleep 0.5; kill -9 $ppid 2>/dev/null; wait $ppid 2>/dev/null; ppid=
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
