#!/usr/bin/python3
# Follows a starting program's windows' thread (its first) from the start:
# waits up to WAIT seconds for a viewable window whose title holds NAME, and
# from then on, for SECONDS seconds, looks every 2 ms at where the thread
# waits (/proc/PID/wchan). While it is anywhere but the event loop's idle
# wait (poll) the program answers no event: its window stays black or stale
# and does not answer the window manager. Prints, on one line, the
# milliseconds from START (ms since the epoch, the program's start) until
# the window was mapped, from the map until the thread first went idle, the
# longest stretch it was busy after that, and how long it waited on a FUSE
# file system (a share) in all and at the longest. Needs python3-xlib
# (Debian's, hence /usr/bin/python3).
#
#     watch-a-start.py NAME PID START SECONDS [WAIT]
import sys
import time

from Xlib import X, display


def now_ms():
    return time.time() * 1000.0


def title(d, window):
    """The window's title: _NET_WM_NAME, else WM_NAME."""
    net = window.get_full_property(d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"))
    if net is not None:
        value = net.value
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
    name = window.get_wm_name()
    return name.decode("latin-1") if isinstance(name, bytes) else (name or "")


def find(d, window, name):
    """A viewable window whose title holds `name` at or below `window`."""
    try:
        if window.get_attributes().map_state == X.IsViewable and name in title(d, window):
            return window
        for child in window.query_tree().children:
            found = find(d, child, name)
            if found:
                return found
    except Exception:  # a window gone meanwhile
        pass
    return None


def wait_of(pid):
    try:
        with open("/proc/%d/wchan" % pid) as f:
            return f.read().strip()
    except OSError:
        return None


def main():
    name, pid, start, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    wait = float(sys.argv[5]) if len(sys.argv) > 5 else 60
    d = display.Display()
    root = d.screen().root
    until = now_ms() + wait * 1000
    window = None
    while window is None and now_ms() < until:
        window = find(d, root, name)
        if window is None:
            time.sleep(0.01)
    if window is None:
        print("no window whose title holds %r within %g s" % (name, wait))
        return 1
    mapped = now_ms()
    end = mapped + seconds * 1000
    first_idle = None
    busy_since = None
    longest_busy = 0.0
    share_since = None
    share_total = 0.0
    share_longest = 0.0
    last = mapped
    while now_ms() < end:
        where = wait_of(pid)
        t = now_ms()
        if where is None:
            print("the program ended %d ms after the map" % (t - mapped))
            return 1
        idle = where.startswith("poll_schedule_timeout")
        on_share = where == "request_wait_answer" or "fuse" in where
        if idle and first_idle is None:
            first_idle = t
        if first_idle is not None:
            if idle:
                if busy_since is not None:
                    longest_busy = max(longest_busy, t - busy_since)
                busy_since = None
            elif busy_since is None:
                busy_since = t
        if on_share:
            share_total += t - last
            share_since = share_since if share_since is not None else last
            share_longest = max(share_longest, t - share_since)
        else:
            share_since = None
        last = t
        time.sleep(0.002)
    if busy_since is not None:
        longest_busy = max(longest_busy, now_ms() - busy_since)
    print("mapped %d ms; first idle %s; longest busy after %d ms; on a share %d ms (longest %d ms)"
          % (mapped - start, "%d ms after the map" % (first_idle - mapped) if first_idle else "never",
             longest_busy, share_total, share_longest))
    return 0


if __name__ == "__main__":
    sys.exit(main())
