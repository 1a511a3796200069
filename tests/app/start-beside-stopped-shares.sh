#!/usr/bin/env bash
# Starts the built program RUNS times on a virtual display of its own under
# a window manager (openbox or xfwm4), with a stopped share of the tests'
# own (slow-file-system) mounted below /mnt and another in the temporary
# folder, and opens File > Open / Save..., the palette file manager and the
# user colour library by xdotool, printing how long each took to be mapped.
# Run as root from the source folder, in a mount table of its own so that
# nothing else on the machine waits on the stopped shares:
#
#   unshare -m --propagation private bash tests/app/start-beside-stopped-shares.sh openbox 40 5 [SHOT.png]
#
# LV_BUILD names the build folder (build/test).
set -u
wm=$1; dnum=$2; runs=${3:-5}; shot=${4:-}
build=${LV_BUILD:-build/test}
bin=$build/bin/lorvane
sfs=$build/tests/slow-file-system
export DISPLAY=:$dnum
work=$(mktemp -d /tmp/lorvane-check-XXXXXX)
Xvfb :$dnum -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
sleep 1
case $wm in
  openbox) openbox >/dev/null 2>&1 & wpid=$! ;;
  xfwm4) xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 & wpid=$! ;;
esac
sleep 1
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
waitgone() { local until=$(( $(ms) + 10000 )); while [ $(ms) -lt $until ]; do [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0; sleep 0.05; done; return 1; }
for run in $(seq $runs); do
  home=$work/home$run; mkdir -p $home/.config $home/.local/share $home/.runtime; chmod 700 $home/.runtime
  t0=$(ms)
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/.runtime \
    $bin >$work/log$run 2>&1 & ppid=$!
  main=$(waitwin "Lorvane CAD System" ${MAINWAIT:-60} 1000); t1=$(ms)
  [ -z "$main" ] && { echo "run $run: main window never came"; kill -9 $ppid; continue; }
  sleep 1
  eval $(xdotool getwindowgeometry --shell $main); MX=$X; MY=$Y
  xdotool mousemove 20 28 click 1; sleep 0.5
  t2=$(ms); xdotool key o; fm=$(waitwin "^File Manager$" 30); t3=$(ms)
  [ -n "$shot" ] && [ $run = 1 ] && import -window root $shot
  sleep 0.3; xdotool key alt+F4; waitgone "^File Manager$" || echo "  file manager stayed"
  sleep 0.5
  xdotool mousemove $((MX+135)) $((MY+42)) click 1
  pal=$(waitwin "^Palette$" 10); sleep 0.5
  eval $(xdotool getwindowgeometry --shell $pal); PX=$X; PY=$Y
  t4=$(ms); xdotool mousemove $((PX+106)) $((PY+95)) click 1; pfm=$(waitwin "^Palette File Manager$" 30); t5=$(ms)
  sleep 0.3; xdotool key alt+F4; waitgone "^Palette File Manager$" || echo "  palette file manager stayed"
  sleep 0.5
  xdotool mousemove $((PX+76)) $((PY+95)) click 1; sleep 0.7
  xdotool mousemove $((PX+61)) $((PY+206)) click 1; sleep 0.5
  t6=$(ms); xdotool mousemove $((PX+14)) $((PY+435)) click 1; ucl=$(waitwin "ucl" 30); t7=$(ms)
  [ -n "$shot" ] && [ $run = 1 ] && import -window root ${shot%.png}-library.png
  echo "run $run ($wm): main window $((t1-t0)) ms; file manager $([ -n "$fm" ] && echo $((t3-t2)) ms || echo never); palette file manager $([ -n "$pfm" ] && echo $((t5-t4)) ms || echo never); user colour library $([ -n "$ucl" ] && echo $((t7-t6)) ms || echo never); alive $(kill -0 $ppid 2>/dev/null && echo yes || echo no)"
  kill $ppid 2>/dev/null; sleep 0.5; kill -9 $ppid 2>/dev/null; wait $ppid 2>/dev/null
done
kill -9 $s1 $s2; wait $s1 $s2 2>/dev/null
umount -l $mnt $tmpm 2>/dev/null; rmdir $mnt
kill $wpid $xpid; wait 2>/dev/null
rm -rf $work
