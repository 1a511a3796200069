#!/usr/bin/python3
"""Random-input soak of the whole program.

Starts the built program on an Xvfb display of its own under a window
manager, as an ordinary user with a scratch home and data folder, drives it
with random input from a seeded generator and watches it for a crash, a
sanitizer report, a freeze, memory that keeps growing and window titles that
show garbage. Every action goes to a log (JSON lines) that `replay` runs
again and `cut` shortens to the fewest actions that still fail.

Run through scripts/soak/soak.sh, which installs what is missing and makes
the user; `soak.sh --help` lists the commands and options.

Whoever runs it, the program never has the caller's files in reach: as root
it runs as the ordinary user given with --user (soak.sh gives lvsoak) in a
network namespace of its own; without root the whole run (the display, the
window manager and the program) goes into a bubblewrap sandbox with no
network, in which the file system is read-only, /tmp, /var/tmp, /run and
/dev/shm are empty and private, and only the run's output folder can be
written.
"""

import argparse
import json
import os
import pwd
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    from Xlib import X, Xatom, display, error, protocol
except ImportError:      # the help and the checks of this script's own logic need no X
    X = None

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILDS = {
    "release": os.path.join(ROOT, "build/release/bin/lorvane"),
    "asan": os.path.join(ROOT, "build/asan/bin/lorvane"),
}
LANGUAGES = ("English", "Korean", "Chinese")
MAIN_TITLE = "Lorvane CAD System"
PING_TIMEOUT = 5.0       # seconds a window may take to answer a ping
RSS_EVERY = 20           # actions between two memory samples
SETTLE = 0.03            # seconds after each action, before its ping

# Texts typed into whatever has the focus: the values a careless or curious
# user types, and the ones a program's number and text handling trips on.
TEXTS = [
    "", "0", "-1", "-99999", "1", "7", "12", "250", "65535", "2147483647", "2147483648",
    "-2147483649", "4294967296", "99999999999999999999", "1e308", "-1e308", "1e309", "1e-320",
    "NaN", "nan", "inf", "-inf", "0x1F", "1,5", "1.5.5", "12abc", "  3  ", "0.0000001",
    "\uff11\uff12\uff13",                       # full-width digits
    "x" * 700, "9" * 700,
    "\ud55c\uad6d\uc5b4 \ub514\uc790\uc778",    # Korean
    "\u4e2d\u6587\u8bbe\u8ba1\u6d4b\u8bd5",    # Chinese
    "\U0001f600\U0001f9f6\U0001f389",           # emoji
    "\u200f\u202eRTL", "\u202e12\u202c",        # right-to-left marks
    "\x01\x07\x1b[2J", "tab\there",
    "1e100", "-1e100", "1e300", "123456789012345678901234567890", "0.000000000000000000001",
    "/", "/etc/passwd", "../../..", "~/x", "C:\\Windows\\x.trc", "a/b:c*d?e", ".", "..",
    "%s%n%x%d", "'\"<>&;|`$(id)", " ", "\u00e9\u00e8\u00fc\u00df", "Z\u0335\u0321a\u0336",
    # Names that exist in the scratch home and the data folder: a save
    # dialog given one of them replaces a file.
    "existing", "existing.trc", "existing.pdf", "~/existing.trc", "fabric.jpg",
]
KEYS = [
    "Return", "Escape", "Tab", "shift+Tab", "Up", "Down", "Left", "Right", "Home", "End",
    "Prior", "Next", "Delete", "BackSpace", "space", "Insert", "Menu",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "ctrl+c", "ctrl+v", "ctrl+x", "ctrl+z", "ctrl+y", "ctrl+a", "ctrl+s", "ctrl+o", "ctrl+n",
    "ctrl+p", "ctrl+f", "ctrl+plus", "ctrl+minus", "shift+Insert", "ctrl+Insert", "shift+Delete",
    "ctrl+Home", "ctrl+End", "shift+Up", "shift+Down", "shift+Left", "shift+Right",
    "ctrl+shift+z", "ctrl+Tab", "ctrl+w",
]
AIMED = ("click", "click2", "rclick", "drag", "wheel", "key", "alt", "close", "type", "paste")
MENU_TOPS = 6            # File, Window, Production, Tool, Environment, About
PALETTE = [("menu", 1, 3), ("at2", "Yarn List", 451, 77)]
# Each stop of the window tour and how to get there from the main window:
# menu walks (top item, steps down, Enter; -1 the bar's own item) and clicks
# at a point of a window named by the start of its title.
TOUR = [
    ("File > New", [("menu", 0, 0)]),
    ("File > Open / Save (file manager)", [("menu", 0, 1)]),
    ("File > Upload", [("menu", 0, 3)]),
    ("File > Print", [("menu", 0, 4)]),
    ("Window 1 (Simulation)", [("menu", 1, 0)]),
    ("Window 2 (Design chart)", [("menu", 1, 1)]),
    ("Window 3 (In/Out)", [("menu", 1, 2)]),
    ("Window 4 (Yarn list)", [("menu", 1, 3)]),
    ("Window 5 (Yarn designer)", [("menu", 1, 4)]),
    ("Window 6 (Treatment)", [("menu", 1, 5)]),
    ("Window 7 (Capture)", [("menu", 1, 6)]),
    ("Production 1 (Properties)", [("menu", 2, 0)]),
    ("Production 2 (Yarn composition)", [("menu", 2, 1)]),
    ("Production 3 (Cost)", [("menu", 2, 2)]),
    ("Tool 1 (Testing)", [("menu", 3, 0)]),
    ("Tool 2 (Trans)", [("menu", 3, 1)]),
    ("Environment", [("menu", 4, -1)]),
    ("About", [("menu", 5, -1)]),
    # The design chart's buttons (a window inside the main one, where a
    # fresh start puts it).
    ("Design View", [("at", MAIN_TITLE, 907, 208)]),
    ("Lapping text editor", [("at", MAIN_TITLE, 1003, 208)]),
    # The palette is the yarn list's colour pick (a double click on Color).
    ("Palette", PALETTE),
    # The palette's own windows: its Library button (77,116) opens the
    # library panel, whose kind buttons (the colour guide, the user colour
    # library at 62,226, the page-layout books at 183,226) choose the book
    # and whose check box (16,455) shows the window; File (107,116) is the
    # palette file manager and Chart (137,116) the colour chart.
    ("Colour library browser", PALETTE + [("at", "Palette", 77, 116), ("at", "Palette", 16, 455)]),
    ("User colour library", PALETTE + [("at", "Palette", 77, 116), ("at", "Palette", 62, 226),
                                       ("at", "Palette", 16, 455)]),
    ("Page-layout colour library", PALETTE + [("at", "Palette", 77, 116), ("at", "Palette", 183, 226),
                                              ("at", "Palette", 16, 455)]),
    ("Colour chart", PALETTE + [("at", "Palette", 137, 116)]),
    ("Palette file manager", PALETTE + [("at", "Palette", 107, 116)]),
    # The yarn designer (inside the main window, where a fresh start puts
    # it): the first ply's "..." is its base yarn window; the Design tab's
    # "P" its print window.
    ("Base yarn", [("menu", 1, 4), ("at", MAIN_TITLE, 300, 285)]),
    ("Yarn print", [("menu", 1, 4), ("at", MAIN_TITLE, 234, 486), ("at", MAIN_TITLE, 285, 568)]),
    # The capture window, open from the start (Window > Capture hides it),
    # plays the pictures of LORVANE_CAPTURE_SOURCE (a picture made in the
    # scratch home) at its camera button's first click; the second grabs.
    ("Capture picture", [("at", MAIN_TITLE, 22, 61), ("at", MAIN_TITLE, 22, 61)]),
    # File > Print's Preview button.
    ("Print preview", [("menu", 0, 4), ("at", "Print", 137, 407)]),
]
# Pastes: what is put on the clipboard (or the primary selection, for the
# middle button) before a paste, under one target each, as a careless user's
# copy elsewhere would offer it. The bytes are fixed, so that an action names
# its paste and a replay offers the same.
PASTES = {
    "long-line": ("UTF8_STRING", b"0123456789abcdef" * 65536),          # 1 MiB, one line
    "many-lines": ("UTF8_STRING", b"".join(b"line %d of many\n" % k for k in range(100000))),
    "nul": ("UTF8_STRING", b"abc\0def\nline2"),
    "gnome-files": ("x-special/gnome-copied-files", b"copy\nfile:///etc/passwd\nfile:///tmp"),
    "files-as-text": ("UTF8_STRING", b"copy\nfile:///etc/passwd\nfile:///tmp"),
    "uri-list": ("text/uri-list", b"file:///etc/passwd\r\nfile:///tmp\r\n"),
    "bad-utf8": ("UTF8_STRING", b"ok \xff\xfe \xc3( \xed\xa0\x80 end"),
}
PASTE_HOW = ("ctrl+v", "shift+Insert", "middle")
# Files the scratch home and the data folder start with, so that a name
# typed into a save dialog meets an existing file.
EXISTING = ("existing.trc", "existing.pdf", "existing.bmp", "existing.txt")
# What a program that cannot be executed at all leaves on its output, in
# place of a start: the launcher's own line, or the dynamic loader's.
CANNOT_RUN = "lorvane-soak: cannot execute"
CANNOT_LOAD = "error while loading shared libraries"
# Without root, the places an ordinary user's programs write into besides
# the home, which the sandbox replaces by empty private ones.
HIDDEN = ("/tmp", "/var/tmp", "/run", "/dev/shm")
SANDBOX_ENV = "LORVANE_SOAK_SANDBOX"
# "Unknown Error in" boxes the program shows by design for what the user did
# (Rename with no file selected, a name taken) or for what the soak's
# machine lacks (a web browser), each with the cause it writes: noted, and
# the run goes on. Every other such line is a failed handler.
DESIGNED_BOXES = (
    "Unknown Error in FileManagerForm: no file is selected to rename",
    "Unknown Error in FileManagerForm: the new name is taken: ",
    "Unknown Error in FileManagerForm: a root the window offers is never thrown away: ",
    "Unknown Error in AboutBox: the web address could not be opened: ",
)
GARBAGE = re.compile("\ufffd|[\u00c2-\u00f4][\u0080-\u00bf]|\\?\\?\\?")


def now():
    return time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime())


class CannotRun(Exception):
    """The program could not be executed at all (a folder on its way the
    user it runs as cannot enter, a library it cannot load): nothing was
    soaked, and no run after it would be either."""


# ---------------------------------------------------------------- whose files

def under(path, top):
    path, top = os.path.abspath(path), os.path.abspath(top)
    return path == top or path.startswith(top.rstrip("/") + "/")


def sandbox_argv(writable, keep=(), hidden=HIDDEN):
    """bubblewrap's arguments for a run without root: the whole file system
    read-only, the usual places for scratch files (hidden) empty and
    private, the folders in keep (the program, when it lies in a hidden
    place) read-only again, the writable folders (the run's output) bound
    as they are, and no network, no way out of its processes (a PID
    namespace, ended with the sandbox) and no new privileges."""
    argv = ["bwrap", "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc"]
    for h in hidden:
        if os.path.isdir(h) and not os.path.islink(h):
            argv += ["--tmpfs", h]
    for k in keep:
        if any(under(k, h) for h in hidden):
            argv += ["--ro-bind", k, k]
    for w in writable:
        argv += ["--bind", w, w]
    return argv + ["--unshare-all", "--die-with-parent", "--setenv", SANDBOX_ENV, "1", "--"]


def launcher(bin_path, user=None):
    """The command that starts the program. As root: in a network namespace
    of its own (no interface up) as the given user, each step exec'ing the
    next so that the pid stays the program's; a program the user cannot
    execute ends the launcher with 127 and the CANNOT_RUN line."""
    if not user:
        return [bin_path]
    pw = pwd.getpwnam(user)
    return ["unshare", "--net", "--", "/usr/bin/python3", "-c",
            "import os,sys,resource\n"
            "resource.setrlimit(resource.RLIMIT_CORE, (-1, -1))\n"
            "os.setgroups([]); os.setgid(%d); os.setuid(%d)\n"
            "try:\n"
            "    os.execv(sys.argv[2], sys.argv[2:])\n"
            "except OSError as e:\n"
            "    sys.stderr.write('%s %%s as %%s: %%s\\n' %% (sys.argv[2], sys.argv[1], e.strerror))\n"
            "    sys.exit(127)\n" % (pw.pw_gid, pw.pw_uid, CANNOT_RUN), user, bin_path]


def cannot_run(rc, output):
    """The line that says the program could not be executed, from a start
    that ended with rc and this output; None for a program that ran."""
    if rc != 127:
        return None
    for line in output.splitlines():
        if CANNOT_RUN in line or CANNOT_LOAD in line:
            return line.strip()
    return None


def check_runnable(bin_path, user=None):
    """Refuses, before any display is started, a program the user it would
    run as cannot execute, saying why and what to do."""
    if user:
        pw = pwd.getpwnam(user)
        r = subprocess.run(["/usr/bin/python3", "-c",
                            "import os,sys; os.setgroups([]); os.setgid(%d); os.setuid(%d); "
                            "sys.exit(0 if os.access(sys.argv[1], os.X_OK) else 1)" % (pw.pw_gid, pw.pw_uid),
                            bin_path])
        ok = r.returncode == 0
    else:
        ok = os.access(bin_path, os.X_OK)
    if not ok:
        who = user or pwd.getpwuid(os.geteuid()).pw_name
        raise CannotRun("%s cannot execute %s: every folder on its way must be open to that user (a "
                        "clone in /root is not; root's home is mode 700). Put the source folder where %s "
                        "can reach it (e.g. under /srv or /home) and run the soak from there."
                        % (who, bin_path, who))


def session_members(sid):
    """The live processes of session sid (field 6 of /proc/PID/stat)."""
    out = []
    for n in os.listdir("/proc"):
        if not n.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % n) as f:
                st = f.read()
        except OSError:
            continue
        fields = st[st.rindex(")") + 2:].split()
        if int(fields[3]) == sid and fields[0] != "Z":
            out.append(int(n))
    return out


def end_session(sid, wait=3.0):
    """Ends every process of a session started for the run, wherever its
    processes went: a session bus's services and the launchers they start
    leave their parent for PID 1 but stay in the session (setsid never
    called). SIGTERM first, SIGKILL to what is left after `wait` seconds."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        pids = session_members(sid)
        if not pids:
            return
        for p in pids:
            try:
                os.kill(p, sig)
            except (ProcessLookupError, PermissionError):
                pass
        until = time.time() + wait
        while time.time() < until and session_members(sid):
            time.sleep(0.05)


# ---------------------------------------------------------------- actions

def make_action(seed, i, mode):
    """Action i of the run with this seed: the same pair always gives the same
    action, so a run can be made again from its seed alone."""
    r = random.Random(f"{seed}/{i}")
    kinds = ["click", "click2", "rclick", "drag", "wheel", "key", "menu", "type", "alt", "close", "paste"]
    weights = [30, 7, 6, 6, 6, 20, 6, 12, 3, 1, 3]
    t = r.choices(kinds, weights)[0]
    a = {"t": t, "w": r.randrange(1000), "ans": r.choice(["Return", "Escape", "Return", None])}
    if t in ("click", "click2", "rclick", "drag", "wheel"):
        # Near the edges more often: that is where the buttons and bars are.
        def coord():
            return round(r.random() if r.random() < 0.7 else r.choice([r.random() * 0.15, 1 - r.random() * 0.15]), 4)
        a["fx"], a["fy"] = coord(), coord()
        if t == "drag":
            a["tx"], a["ty"] = coord(), coord()
            a["b"] = r.choice([1, 1, 1, 3])
        if t == "wheel":
            a["b"] = r.choice([4, 5, 4, 5, 6, 7])
            a["n"] = r.randint(1, 6)
            if r.random() < 0.3:
                a["mod"] = "ctrl"
    elif t == "key":
        a["k"] = r.choice(KEYS)
    elif t == "alt":
        a["k"] = "alt+" + r.choice("abcdefghijklmnopqrstuvwxyz0123456789")
    elif t == "menu":
        a["top"] = r.randrange(MENU_TOPS)
        a["right"] = r.choice([0, 0, 0, 1])
        a["down"] = r.randrange(9)
        a["enter"] = r.random() < 0.8
    elif t == "type":
        a["text"] = r.choice(TEXTS)
        a["sel"] = r.random() < 0.5      # select the field's text first
        a["enter"] = r.random() < 0.4
        a["tab"] = r.random() < 0.3
    elif t == "paste":
        # The clipboard (or the primary selection) first, then the paste:
        # by a key into the focus, or by the middle button at a point.
        a["what"] = r.choice(sorted(PASTES))
        a["how"] = r.choice(PASTE_HOW)
        a["fx"], a["fy"] = round(r.random(), 4), round(r.random(), 4)
        a["enter"] = r.random() < 0.3
    if mode == "tour":
        a["stay"] = r.random() < 0.92    # keep to the window under test
    return a


# ---------------------------------------------------------------- X side

class Screen:
    """The display's windows as the program and the window manager show them."""

    def __init__(self, dname):
        self.d = display.Display(dname)
        self.root = self.d.screen().root
        self.pd = display.Display(dname)   # a connection of its own for pings
        self.proot = self.pd.screen().root
        # The answer comes back to the root window: Qt sends it with
        # StructureNotify and SubstructureRedirect, other toolkits with
        # SubstructureNotify; the redirect is the window manager's.
        self.proot.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
        self.pd.flush()
        a = self.d.intern_atom
        self.A = {n: a(n) for n in (
            "_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING",
            "_NET_ACTIVE_WINDOW", "WM_PROTOCOLS", "_NET_WM_PING", "_NET_WM_WINDOW_TYPE",
            "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_STATE", "_NET_WM_STATE_MODAL", "WM_STATE")}
        self.ts = 0x5a000000

    def prop(self, w, name, typ=X.AnyPropertyType):
        try:
            p = w.get_full_property(self.A.get(name) or self.d.intern_atom(name), typ)
            return p.value if p else None
        except (error.BadWindow, error.BadMatch, error.BadValue):
            return None

    def title(self, w):
        v = self.prop(w, "_NET_WM_NAME", self.A["UTF8_STRING"])
        if v is None:
            try:
                v = w.get_wm_name()
            except error.BadWindow:
                return ""
        if isinstance(v, bytes):
            v = v.decode("utf-8", "replace")
        return v or ""

    def info(self, w):
        try:
            g = w.get_geometry()
            t = w.translate_coords(self.root, 0, 0)
            attrs = w.get_attributes()
        except (error.BadWindow, error.BadDrawable, error.BadMatch):
            return None
        if attrs.map_state != X.IsViewable or g.width < 3 or g.height < 3:
            return None
        types = self.prop(w, "_NET_WM_WINDOW_TYPE") or []
        state = self.prop(w, "_NET_WM_STATE") or []
        return {"id": w.id, "x": -t.x, "y": -t.y, "w": g.width, "h": g.height, "title": self.title(w),
                "dialog": self.A["_NET_WM_WINDOW_TYPE_DIALOG"] in types,
                "modal": self.A["_NET_WM_STATE_MODAL"] in state,
                "popup": bool(attrs.override_redirect)}

    def windows(self, pid):
        """The program's visible windows: its popups (menus, drop-down lists)
        first, then its top-level windows from the bottom of the stack up."""
        out = []
        try:
            kids = self.root.query_tree().children
        except error.BadWindow:
            kids = []
        for w in kids:
            try:
                if not w.get_attributes().override_redirect:
                    continue
            except (error.BadWindow, error.BadDrawable):
                continue
            p = self.prop(w, "_NET_WM_PID")
            if p and p[0] == pid:
                i = self.info(w)
                if i and i["w"] > 8 and i["h"] > 8:
                    out.append(i)
        ids = self.prop(self.root, "_NET_CLIENT_LIST_STACKING") or self.prop(self.root, "_NET_CLIENT_LIST") or []
        for wid in ids:
            w = self.d.create_resource_object("window", wid)
            p = self.prop(w, "_NET_WM_PID")
            if p and p[0] == pid:
                i = self.info(w)
                if i:
                    out.append(i)
        return out

    def active(self):
        v = self.prop(self.root, "_NET_ACTIVE_WINDOW")
        return v[0] if v else 0

    def ping(self, wins, timeout=PING_TIMEOUT):
        """Sends _NET_WM_PING to each window that lists it; returns
        (slowest answer in seconds, windows that did not answer)."""
        while self.pd.pending_events():
            self.pd.next_event()
        pending = {}
        for info in wins:
            if info["popup"]:
                continue
            w = self.pd.create_resource_object("window", info["id"])
            try:
                protos = w.get_wm_protocols()
            except (error.BadWindow, error.BadValue):
                continue
            if self.A["_NET_WM_PING"] not in protos:
                continue
            self.ts += 1
            ev = protocol.event.ClientMessage(window=w, client_type=self.A["WM_PROTOCOLS"],
                                              data=(32, [self.A["_NET_WM_PING"], self.ts, info["id"], 0, 0]))
            try:
                w.send_event(ev, event_mask=0)
            except error.BadWindow:
                continue
            pending[self.ts] = info
        self.pd.flush()
        start = time.time()
        slowest = 0.0
        while pending and time.time() - start < timeout:
            while self.pd.pending_events():
                ev = self.pd.next_event()
                if ev.type == X.ClientMessage and ev.client_type == self.A["WM_PROTOCOLS"]:
                    v = ev.data[1]
                    if v[0] == self.A["_NET_WM_PING"] and v[1] in pending:
                        del pending[v[1]]
                        slowest = max(slowest, time.time() - start)
            time.sleep(0.01)
        # A window that went away meanwhile is not frozen.
        alive = [i for i in pending.values() if self.info(self.d.create_resource_object("window", i["id"]))]
        return slowest, alive


def xdo(dname, *args, timeout=60):
    env = dict(os.environ, DISPLAY=dname)
    try:
        subprocess.run(["xdotool", *[str(a) for a in args]], env=env, timeout=timeout,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        pass


# ---------------------------------------------------------------- the run

class Soak:
    def __init__(self, cfg, out):
        self.cfg = cfg
        self.out = out
        os.makedirs(out, exist_ok=True)
        self.dname = ":%d" % cfg["display"]
        self.procs = []
        self.prog = None
        self.starts = 0
        self.seen_titles = set()
        self.shots = 0
        self.rss = []
        self.slowest_ping = 0.0
        self.notes = []
        self.events = open(os.path.join(out, "events.jsonl"), "a", encoding="utf-8")
        self.user = cfg.get("user")

    # --- bookkeeping
    def event(self, _ev, **kw):
        rec = {"time": now(), "ev": _ev, **kw}
        self.events.write(json.dumps(rec, ensure_ascii=False) + "\n")
        self.events.flush()
        return rec

    # --- the display and the window manager
    def start_display(self):
        d = self.dname
        lock = "/tmp/.X%d-lock" % self.cfg["display"]
        if os.path.exists(lock):
            raise SystemExit(f"display {d} is in use ({lock}); choose another with --display")
        x = subprocess.Popen(["Xvfb", d, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-ac"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(x)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % self.cfg["display"]):
                break
            time.sleep(0.05)
        time.sleep(0.3)
        # The window manager's session (xfconfd, the accessibility bus) keeps
        # its settings and caches in a home of its own, not the caller's.
        self.wm_home = tempfile.mkdtemp(prefix="lvsoak-wm-", dir=self.cfg.get("tmp", "/tmp"))
        env = {k: v for k, v in os.environ.items() if not k.startswith(("DBUS_", "XDG_"))}
        env.update(DISPLAY=d, HOME=self.wm_home, XDG_CONFIG_HOME=self.wm_home + "/.config",
                   XDG_CACHE_HOME=self.wm_home + "/.cache", XDG_DATA_HOME=self.wm_home + "/.local/share")
        wm = self.cfg["wm"]
        # xfwm4 reads its settings over D-Bus (xfconf) and ends without a
        # session bus: it gets one of its own. The bus starts services that
        # outlive dbus-run-session; a session of its own lets the teardown
        # end them all (end_session).
        cmd = {"openbox": ["openbox"],
               "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"]}[wm]
        self.wm = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        self.procs.append(self.wm)
        self.scr = Screen(d)
        for _ in range(100):
            if self.scr.prop(self.scr.root, "_NET_SUPPORTING_WM_CHECK"):
                break
            time.sleep(0.1)
        else:
            raise SystemExit("%s did not start on %s" % (wm, d))
        time.sleep(0.3)

    # --- the scratch home
    def make_home(self):
        # In the sandbox /tmp goes with it: a home to keep goes beside the log.
        tmp = self.out if self.cfg.get("keep_home") and os.environ.get(SANDBOX_ENV) else self.cfg.get("tmp", "/tmp")
        base = tempfile.mkdtemp(prefix="lvsoak-", dir=tmp)
        self.home = os.path.join(base, "home")
        for sub in (".config", ".local/share/Harnick/Lorvane", ".runtime"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        for folder in (self.home, os.path.join(self.home, ".local/share/Harnick/Lorvane")):
            for n in EXISTING:
                with open(os.path.join(folder, n), "w") as f:
                    f.write("an existing file the soak made; a save over it replaces it\n")
        with open(os.path.join(self.home, ".local/share/Harnick/Lorvane/Environment.ini"), "w") as f:
            # The upload box's address starts on this machine, whatever is typed.
            f.write("[Environment]\nLanguage=%s\nUploadHost=127.0.0.1\n" % self.cfg["lang"])
        # The capture window's pictures, for want of a camera.
        self.picture = os.path.join(self.home, "fabric.jpg")
        subprocess.run(["convert", "-size", "640x480", "pattern:checkerboard", "-fill", "navy", "-draw",
                        "circle 320,240 320,100", self.picture], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.san = os.path.join(self.out, "san")
        os.makedirs(self.san, exist_ok=True)
        if self.user:
            pw = pwd.getpwnam(self.user)
            for dirpath, dirs, files in os.walk(base):
                for n in [dirpath] + [os.path.join(dirpath, f) for f in dirs + files]:
                    os.chown(n, pw.pw_uid, pw.pw_gid)
            os.chown(self.san, pw.pw_uid, pw.pw_gid)
        os.chmod(os.path.join(self.home, ".runtime"), 0o700)
        self.base = base

    # --- the program
    def start_program(self):
        h = self.home
        env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": h, "USER": self.user or os.environ.get("USER", ""),
            "XDG_CONFIG_HOME": h + "/.config", "XDG_DATA_HOME": h + "/.local/share",
            "XDG_RUNTIME_DIR": h + "/.runtime", "DISPLAY": self.dname, "LANG": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb", "LORVANE_CAPTURE_SOURCE": self.picture,
            "ASAN_OPTIONS": "halt_on_error=1:detect_leaks=0:abort_on_error=0:log_path=%s/asan" % self.san,
            "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1:log_path=%s/ubsan" % self.san,
        }
        self.starts += 1
        err = open(os.path.join(self.out, "stderr-%d.log" % self.starts), "w")
        # A random walk into File > Upload then sends nothing anywhere: the
        # launcher's network namespace as root, the sandbox's without.
        cmd = launcher(self.cfg["bin"], self.user)
        try:
            self.prog = subprocess.Popen(cmd, env=env, cwd=h, stdout=err, stderr=subprocess.STDOUT,
                                         stdin=subprocess.DEVNULL, start_new_session=True)
        except OSError as e:
            raise CannotRun("cannot execute %s: %s" % (self.cfg["bin"], e.strerror))
        self.errlog = err.name
        self.errpos = 0
        self.event("start", pid=self.prog.pid, n=self.starts)
        deadline = time.time() + self.cfg.get("start_wait", 90)
        while time.time() < deadline:
            rc = self.prog.poll()
            if rc is not None:
                err.flush()
                why = cannot_run(rc, open(self.errlog, errors="replace").read())
                if why:
                    raise CannotRun(why)
                return False
            wins = self.scr.windows(self.prog.pid)
            if any(w["title"].startswith(MAIN_TITLE) and w["w"] > 600 for w in wins):
                # The splash stays on top for a few seconds more: wait for it
                # to go, so that the first actions meet the windows.
                until = time.time() + 15
                while time.time() < until and any(w["title"] == "splash" for w in self.scr.windows(self.prog.pid)):
                    time.sleep(0.2)
                time.sleep(0.3)
                return True
            time.sleep(0.1)
        return False

    def stop_program(self):
        p = self.prog
        if p and p.poll() is None:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        if p:
            # Whatever the program started goes with it.
            end_session(p.pid)
        self.prog = None

    def core_stacks(self, i):
        """The stacks from the core the crash left in the scratch home
        (core_pattern "core", the limit raised for the program), if any."""
        cores = [os.path.join(self.home, n) for n in os.listdir(self.home) if n.startswith("core")]
        if not cores:
            return None
        out = os.path.join(self.out, "crash-%05d-stacks.txt" % i)
        with open(out, "w") as f:
            try:
                subprocess.run(["gdb", "-batch", "-ex", "thread apply all bt", self.cfg["bin"], cores[0]],
                               stdout=f, stderr=subprocess.STDOUT, timeout=180)
            except subprocess.TimeoutExpired:
                pass
        for c in cores:
            os.remove(c)
        return out

    def sanitizer_reports(self):
        out = []
        for n in sorted(os.listdir(self.san)):
            path = os.path.join(self.san, n)
            if os.path.getsize(path) > 0:
                out.append(path)
        return out

    def check_output(self, i):
        """A handler that failed: the program says "Unknown Error in" a
        window in a box, and what failed on its standard error."""
        try:
            with open(self.errlog, errors="replace") as f:
                f.seek(self.errpos)
                new = f.read()
                self.errpos = f.tell()
        except OSError:
            return None
        for line in new.splitlines():
            if line.startswith(DESIGNED_BOXES):
                self.event("designed-box", at=i, what=line.strip())
        return error_box(new, i)

    def check_exit(self, i):
        """None while the program runs; else the fault its end shows, or
        {"ev": "exit"} for an ordinary end."""
        rc = self.prog.poll()
        if rc is None:
            return None
        reps = self.sanitizer_reports()
        text = open(self.errlog, errors="replace").read()
        if reps or "AddressSanitizer" in text or "runtime error:" in text:
            first = open(reps[0], errors="replace").read() if reps else text
            m = re.search(r"(ERROR: \w+Sanitizer: [^\n]*|runtime error: [^\n]*)", first)
            return {"ev": "fault", "kind": "sanitizer", "at": i, "rc": rc,
                    "what": m.group(1) if m else "sanitizer report", "reports": reps}
        if rc < 0:
            return {"ev": "fault", "kind": "crash", "at": i, "signal": -rc,
                    "what": signal.Signals(-rc).name, "tail": text[-2000:], "stacks": self.core_stacks(i)}
        if rc != 0:
            return {"ev": "fault", "kind": "crash", "at": i, "rc": rc, "what": "exit code %d" % rc,
                    "tail": text[-2000:]}
        return {"ev": "exit"}

    # --- choosing where an action goes
    def target(self, a, wins, mode):
        if not wins:
            return None
        pops = [w for w in wins if w["popup"]]
        tops = [w for w in wins if not w["popup"]]
        k = a["w"]
        if pops and k % 10 < 7:
            return pops[-1]
        modal = [w for w in tops if w["modal"]]
        if mode == "tour" and a.get("stay"):
            # A box the window under test raised comes first; then the
            # window the stop's last step opened, even under a modal one
            # (the palette's libraries take input while the palette runs).
            boxes = [w for w in modal if w["id"] not in self.main_ids | self.tour_windows]
            if boxes:
                return boxes[-1]
            last = [w for w in tops if w["id"] in self.tour_last]
            if last and k % 10 < 6:
                return last[-1]
        if modal:
            return modal[-1]
        if mode == "tour" and a.get("stay") and self.tour_windows:
            mine = [w for w in tops if w["id"] in self.tour_windows or w["id"] not in self.main_ids]
            if mine:
                return mine[-1] if k % 10 < 6 else mine[k % len(mine)]
        if mode == "tour" and a.get("stay") and self.tour_region:
            return self.tour_region
        act = self.scr.active()
        for w in tops:
            if w["id"] == act and k % 10 < 7:
                return w
        return wins[k % len(wins)]

    # --- doing an action
    def do(self, a, wins, mode):
        d = self.dname
        t = a["t"]
        if t == "restart":
            self.stop_program()
            return self.start_program()
        if t == "tour":
            return True
        if t == "at":
            # A tour step: a click at a fixed point of a named window, once
            # that window is there.
            for k in range(50):
                tops = [w for w in self.scr.windows(self.prog.pid) if not w["popup"]]
                named = [w for w in tops if w["title"].startswith(a["title"])]
                # The titles are the program's language: in Korean or
                # Chinese the window is the newest one above the main one.
                if not named and k >= 20 and a["title"] != MAIN_TITLE:
                    named = [w for w in tops if not w["title"].startswith(MAIN_TITLE)]
                if named:
                    w = named[-1]
                    xdo(d, "mousemove", w["x"] + a["x"], w["y"] + a["y"], "click", "--repeat", a.get("n", 1), 1)
                    time.sleep(0.7)
                    break
                time.sleep(0.2)
            return True
        if t == "menu":
            self.focus_main(wins)
            self.menu_walk(a["top"], a["down"] if a.get("enter", True) else -2, a.get("right", 0))
            return True
        w = a.get("_w")
        if w is None:
            return True

        def at(fx, fy):
            # Inside the window, a few pixels clear of its border.
            return (w["x"] + 2 + int(fx * max(1, w["w"] - 5)), w["y"] + 2 + int(fy * max(1, w["h"] - 5)))

        if t in ("click", "click2", "rclick"):
            x, y = at(a["fx"], a["fy"])
            b = 3 if t == "rclick" else 1
            rep = 2 if t == "click2" else 1
            xdo(d, "mousemove", x, y, "click", "--repeat", rep, "--delay", 60, b)
        elif t == "drag":
            x, y = at(a["fx"], a["fy"])
            x2, y2 = at(a["tx"], a["ty"])
            xdo(d, "mousemove", x, y, "mousedown", a["b"], "mousemove", (x + x2) // 2, (y + y2) // 2,
                "mousemove", x2, y2, "mouseup", a["b"])
        elif t == "wheel":
            x, y = at(a["fx"], a["fy"])
            args = ["mousemove", x, y]
            if a.get("mod"):
                args += ["keydown", a["mod"]]
            args += ["click", "--repeat", a["n"], "--delay", 20, a["b"]]
            if a.get("mod"):
                args += ["keyup", a["mod"]]
            xdo(d, *args)
        elif t in ("key", "alt"):
            self.keep_focus(w)
            xdo(d, "key", "--clearmodifiers", a["k"])
        elif t == "close":
            if w["title"].startswith(MAIN_TITLE) or w["popup"]:
                xdo(d, "key", "Escape")
            else:
                self.keep_focus(w)
                xdo(d, "key", "alt+F4")
        elif t == "type":
            self.keep_focus(w)
            if a.get("sel"):
                xdo(d, "key", "ctrl+a")
            if a["text"]:
                xdo(d, "type", "--delay", 3, "--", a["text"])
            if a.get("tab"):
                xdo(d, "key", "Tab")
            if a.get("enter"):
                xdo(d, "key", "Return")
        elif t == "paste":
            self.offer(a["what"], "primary" if a["how"] == "middle" else "clipboard")
            if a["how"] == "middle":
                x, y = at(a["fx"], a["fy"])
                xdo(d, "mousemove", x, y, "click", 2)
            else:
                self.keep_focus(w)
                xdo(d, "key", "--clearmodifiers", a["how"])
            if a.get("enter"):
                xdo(d, "key", "Return")
        return True

    def offer(self, what, selection):
        """Puts a paste's bytes on the selection under its one target, with
        xclip serving them until the next offer or the end of the run."""
        self.end_offer()
        target, data = PASTES[what]
        self.clip = subprocess.Popen(["xclip", "-quiet", "-selection", selection, "-t", target, "-i"],
                                     env=dict(os.environ, DISPLAY=self.dname), stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.clip.stdin.write(data)
            self.clip.stdin.close()
        except BrokenPipeError:
            pass
        # xclip owns the selection once it has read its input.
        time.sleep(0.3)

    def end_offer(self):
        c = getattr(self, "clip", None)
        if c and c.poll() is None:
            c.terminate()
            try:
                c.wait(5)
            except subprocess.TimeoutExpired:
                c.kill()
                c.wait()
        self.clip = None

    def aim(self, a, wins, mode):
        """Chooses the window an action goes to and names it in the action
        ("on": its title and its place among the open windows of that
        title, or the region's rectangle), so that a replay finds the same
        window whatever actions before it were dropped. A replayed action
        whose window is not open is skipped: a cut that drops the action
        that opened a window then no longer fails, and keeps it."""
        if a["t"] not in AIMED:
            return
        if "on" in a:
            a["_w"] = self.find(a["on"], wins)
            if a["_w"] is None and a["on"] is not None:
                self.event("skip", at=a.get("i"), on=a["on"])
            return
        w = self.target(a, wins, mode)
        a["_w"] = w
        if w is None:
            a["on"] = None
        elif w["title"].startswith("region of"):
            a["on"] = {"title": w["title"], "region": [w["x"], w["y"], w["w"], w["h"]]}
        else:
            same = [v for v in wins if v["popup"] == w["popup"] and v["title"] == w["title"]]
            a["on"] = {"title": w["title"], "popup": w["popup"], "nth": [v["id"] for v in same].index(w["id"])}

    def find(self, on, wins):
        if on is None:
            return None
        if "region" in on:
            main = [v for v in wins if v["title"].startswith(MAIN_TITLE) and not v["popup"]]
            if not main:
                return None
            x, y, w, h = on["region"]
            return {"id": main[0]["id"], "x": x, "y": y, "w": w, "h": h, "title": on["title"],
                    "popup": False, "dialog": False, "modal": False}
        same = [v for v in wins if v["popup"] == on["popup"] and v["title"] == on["title"]]
        if not same and on["title"].startswith(MAIN_TITLE):
            same = [v for v in wins if v["title"].startswith(MAIN_TITLE) and not v["popup"]]
        return same[min(on["nth"], len(same) - 1)] if same else None

    def keep_focus(self, w):
        """Keys go where the focus is: move it into the program first when it
        has strayed (a click in a window with nothing to focus)."""
        act = self.scr.active()
        if w["popup"]:
            return
        if act != w["id"] and not any(x["id"] == act for x in self.scr.windows(self.prog.pid)):
            xdo(self.dname, "windowfocus", w["id"])

    def focus_main(self, wins):
        main = [w for w in wins if w["title"].startswith(MAIN_TITLE) and not w["popup"]]
        if main and self.scr.active() != main[0]["id"] and not any(w["modal"] for w in wins):
            xdo(self.dname, "windowactivate", main[0]["id"])
            time.sleep(0.1)

    def menu_walk(self, top, down, right=0):
        """Alt alone puts the main window's menu bar in keyboard mode; then
        Right to the item, Down to open its menu (the first entry chosen),
        Down again to the entry, Enter. down -1: the bar's own item; -2: open
        only, then Escape out."""
        d = self.dname
        keys = ["alt"] + ["Right"] * top
        if down == -1:
            keys += ["Return"]
        elif down == -2:
            keys += ["Down", "Down", "Escape", "Escape"]
        else:
            keys += ["Down"] + ["Down"] * down + ["Right"] * right + ["Return"]
        xdo(d, "key", "--delay", 40, *keys)

    def answer_boxes(self, a, wins):
        """A message box (a small modal dialog) is answered by the action's
        own choice: Enter, Escape, or left for the next actions to meet."""
        boxes = [w for w in wins if not w["popup"] and (w["modal"] or w["dialog"]) and w["w"] < 700 and w["h"] < 400]
        if boxes and a.get("ans"):
            time.sleep(0.05)
            xdo(self.dname, "key", a["ans"])
            a["_answered"] = boxes[-1]["title"][:60]

    def look(self, i, wins):
        """New window titles: kept, checked for garbage, and a picture of
        each dialog."""
        found = None
        for w in wins:
            if w["popup"]:
                continue
            key = (w["title"], w["w"], w["h"])
            if key in self.seen_titles:
                continue
            self.seen_titles.add(key)
            self.event("window", at=i, title=w["title"], w=w["w"], h=w["h"], dialog=w["dialog"], modal=w["modal"])
            if GARBAGE.search(w["title"]):
                found = {"ev": "fault", "kind": "garbage", "at": i, "what": "window title %r" % w["title"]}
            if (w["dialog"] or w["modal"]) and self.shots < self.cfg.get("shots", 60):
                self.shots += 1
                os.makedirs(os.path.join(self.out, "shots"), exist_ok=True)
                self.screenshot(os.path.join(self.out, "shots", "%05d-%x.png" % (i, w["id"])), w["id"])
        return found

    def screenshot(self, path, wid="root"):
        subprocess.run(["import", "-display", self.dname, "-window", str(wid), path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def changed_region(self, wins):
        """Where the screen changed since the stop began: the window the
        tour opened inside the main one (the design chart, the yarn
        designer), which X does not see as a window of its own."""
        after = os.path.join(self.out, "tour-after.png")
        self.screenshot(after)
        try:
            r = subprocess.run(["convert", self.tour_before, after, "-compose", "difference", "-composite",
                                "-threshold", "5%", "-format", "%@", "info:"],
                               capture_output=True, text=True, timeout=60).stdout
        except subprocess.TimeoutExpired:
            return None
        m = re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", r.strip())
        if not m:
            return None
        w, h, x, y = map(int, m.groups())
        main = [v for v in wins if v["title"].startswith(MAIN_TITLE) and not v["popup"]]
        if w < 40 or h < 40 or not main:
            return None
        return {"id": main[0]["id"], "x": x, "y": y, "w": w, "h": h, "title": "region of " + main[0]["title"],
                "popup": False, "dialog": False, "modal": False}

    def sample_rss(self, i):
        try:
            with open("/proc/%d/status" % self.prog.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        kb = int(line.split()[1])
                        self.rss.append((i, kb))
                        return kb
        except OSError:
            pass
        return None

    def freeze_check(self, i, wins):
        slow, stuck = self.scr.ping(wins)
        self.slowest_ping = max(self.slowest_ping, slow)
        if not stuck:
            return None
        stacks = os.path.join(self.out, "freeze-%05d-stacks.txt" % i)
        with open(stacks, "w") as f:
            subprocess.run(["gdb", "-p", str(self.prog.pid), "-batch", "-ex", "thread apply all bt"],
                           stdout=f, stderr=subprocess.STDOUT, timeout=120)
        # How long it stays stuck: ask again for up to a minute.
        waited = None
        t0 = time.time()
        while time.time() - t0 < 60:
            s2, still = self.scr.ping(stuck, timeout=5)
            if not still:
                waited = round(time.time() - t0 + PING_TIMEOUT, 1)
                break
        return {"ev": "fault", "kind": "freeze", "at": i, "what": "no answer to _NET_WM_PING within %gs from %s"
                % (PING_TIMEOUT, ", ".join(repr(w["title"]) for w in stuck)), "stacks": stacks,
                "answered_after_s": waited}

    def memory_verdict(self):
        """A steady rise: each quarter of the run higher than the one before
        and the last more than half as much again as the first."""
        v = [kb for _, kb in self.rss]
        # Under AddressSanitizer freed memory waits in its quarantine (256 MB
        # unless told): a steady rise of that size is the sanitizer's own.
        if len(v) < 16 or self.cfg["build"] == "asan":
            return None
        q = len(v) // 4
        med = [sorted(v[k * q:(k + 1) * q])[q // 2] for k in range(4)]
        rising = all(med[k + 1] > med[k] for k in range(3))
        if rising and med[3] > med[0] * 1.5 and med[3] - med[0] > 100 * 1024:
            return {"ev": "fault", "kind": "memory", "at": self.rss[-1][0],
                    "what": "VmRSS quarter medians %s kB" % med}
        return None

    # --- the whole run
    def run(self, actions, mode, log=None):
        """Runs the actions (a list, or a generator of them); returns the
        fault met first, or None."""
        self.tour_windows = set()
        self.tour_last = set()
        self.tour_region = None
        self.main_ids = set()
        self.start_display()
        self.make_home()
        fault = None
        n = 0
        try:
            if not self.start_program():
                fault = self.check_exit(-1) or {"ev": "fault", "kind": "start", "at": -1,
                                                 "what": "main window never came"}
                return fault
            for i, a in actions:
                wins = self.scr.windows(self.prog.pid)
                if a["t"] == "tour":
                    self.main_ids = {w["id"] for w in wins}
                    self.tour_windows = set()
                    self.tour_last = set()
                    self.tour_region = None
                    self.tour_before = os.path.join(self.out, "tour-before.png")
                    self.screenshot(self.tour_before)
                self.aim(a, wins, mode)
                if log:
                    log.write(json.dumps({"i": i, **{k: v for k, v in a.items() if not k.startswith("_")}},
                                         ensure_ascii=False) + "\n")
                    log.flush()
                if not self.do(a, wins, mode):
                    fault = self.check_exit(i) or {"ev": "fault", "kind": "start", "at": i,
                                                    "what": "main window never came after a restart"}
                    if fault.get("ev") == "fault":
                        break
                n += 1
                fw = self.cfg.get("fail_when")
                if fw and a["t"] == "type" and a["text"] == fw[1] and a.get("_w") \
                        and a["_w"]["title"].startswith(fw[0]):
                    fault = {"ev": "fault", "kind": "synthetic", "at": i,
                             "what": "%r typed into %r" % (fw[1], a["_w"]["title"])}
                    break
                time.sleep(SETTLE)
                f = self.check_exit(i)
                if not f:
                    # A ping answered is a barrier: the program has handled
                    # the input sent before it, so the next action meets the
                    # same windows in a replay as in the run, however busy
                    # the machine. No answer: a freeze check proper.
                    slow, stuck = self.scr.ping(self.scr.windows(self.prog.pid))
                    self.slowest_ping = max(self.slowest_ping, slow)
                    if slow > 1.0:
                        self.event("slow", at=i, ping_s=round(slow, 2))
                    if stuck:
                        f = self.freeze_check(i, self.scr.windows(self.prog.pid)) or self.check_exit(i)
                        if f and f["ev"] == "fault":
                            fault = f
                            break
                    f = self.check_exit(i)
                if f and f["ev"] == "fault":
                    fault = f
                    break
                if f:   # an ordinary end (File > Exit): start again
                    self.event("exit", at=i)
                    if not self.start_program():
                        fault = self.check_exit(i) or {"ev": "fault", "kind": "start", "at": i, "what": "no restart"}
                        if fault.get("ev") == "fault":
                            break
                    continue
                f = self.check_output(i)
                if f:
                    fault = f
                    break
                wins = self.scr.windows(self.prog.pid)
                if a.get("open") and mode == "tour":
                    new = [w for w in wins if w["id"] not in self.main_ids and w["id"] not in self.tour_windows]
                    self.tour_windows |= {w["id"] for w in new}
                    if new:
                        self.tour_last = {w["id"] for w in new}
                    if not self.tour_windows:
                        self.tour_region = self.changed_region(wins)
                    self.event("tour", at=i, opened=[w["title"] for w in new], region=self.tour_region)
                    if self.cfg.get("tour_shots"):
                        time.sleep(1.5)
                        os.makedirs(os.path.join(self.out, "shots"), exist_ok=True)
                        self.screenshot(os.path.join(self.out, "shots", "tour-%05d.png" % i))
                g = self.look(i, wins)
                if g:
                    # Garbage in a title is kept and the run goes on.
                    self.notes.append(g)
                    self.event("fault", **{k: v for k, v in g.items() if k != "ev"})
                self.answer_boxes(a, wins)
                if i % RSS_EVERY == 0:
                    self.sample_rss(i)
            if not fault and self.prog and self.prog.poll() is None:
                fault = self.freeze_check(n, self.scr.windows(self.prog.pid)) or self.memory_verdict()
        finally:
            self.actions_done = n
            if fault:
                self.event("fault", **{k: v for k, v in fault.items() if k != "ev"})
            self.stop_program()
            self.event("end", actions=n, slowest_ping_s=round(self.slowest_ping, 3),
                       rss_kb=[kb for _, kb in self.rss][-1:] + [max([kb for _, kb in self.rss] or [0])])
            self.teardown()
        return fault

    def teardown(self):
        self.end_offer()
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
            if p is getattr(self, "wm", None):
                end_session(p.pid)
        self.procs = []
        if getattr(self, "wm_home", None):
            shutil.rmtree(self.wm_home, ignore_errors=True)
        if getattr(self, "base", None) and not self.cfg.get("keep_home"):
            shutil.rmtree(self.base, ignore_errors=True)


def gen_random(seed, count, start=0):
    for i in range(start, start + count):
        yield i, make_action(seed, i, "random")


def gen_tour(seed, per_stop, stops):
    i = 0
    for k, (name, walks) in enumerate(stops):
        if k:
            yield i, {"t": "restart", "stop": name}
            i += 1
        yield i, {"t": "tour", "stop": name}
        i += 1
        for step in walks:
            if step[0] == "menu":
                yield i, {"t": "menu", "top": step[1], "down": step[2], "enter": True, "ans": None, "w": 0,
                          "open": True}
            else:
                yield i, {"t": "at", "title": step[1], "x": step[2], "y": step[3], "ans": None, "w": 0,
                          "n": 2 if step[0] == "at2" else 1, "open": True}
            i += 1
        for _ in range(per_stop):
            yield i, make_action(seed, i, "tour")
            i += 1


def error_box(output, i):
    """The first failed handler in the program's new output: a line
    "Unknown Error in WINDOW: CAUSE" that is not one of the boxes shown by
    design, which go to the events as notes."""
    for line in output.splitlines():
        if line.startswith("Unknown Error in"):
            if line.startswith(DESIGNED_BOXES):
                continue
            return {"ev": "fault", "kind": "error-box", "at": i, "what": line.strip()}
    return None


def build_label(build):
    """The build's name in a run's folder name: release, asan, or a program
    given by its path with the path's separators made plain, so that each
    run has one folder of its own directly in the batch's (where the batch
    looks for its summary)."""
    if build in BUILDS:
        return build
    return re.sub(r"[^A-Za-z0-9._-]+", "_", os.path.abspath(build).strip("/"))


def read_log(path):
    with open(path, encoding="utf-8") as f:
        head = json.loads(f.readline())
        acts = [json.loads(line) for line in f if line.strip()]
    return head, acts


def config_from(args, head=None):
    h = head or {}
    build = getattr(args, "build", None) or h.get("build", "release")
    cfg = {
        "build": build,
        "bin": BUILDS.get(build) or os.path.abspath(build),
        "lang": getattr(args, "lang", None) or h.get("lang", "English"),
        "wm": getattr(args, "wm", None) or h.get("wm", "openbox"),
        "display": args.display,
        "user": args.user if args.user else None,
        "keep_home": args.keep_home,
        "start_wait": 120 if "asan" in build else 60,
        "tour_shots": getattr(args, "tour_shots", False),
    }
    if getattr(args, "fail_when", None):
        title, _, text = args.fail_when.partition(":")
        cfg["fail_when"] = (title, text)
    if not os.path.isfile(cfg["bin"]):
        raise SystemExit("no program at %s: build it first (see docs/testing.md)" % cfg["bin"])
    check_runnable(cfg["bin"], cfg["user"])
    return cfg


def print_fault(f):
    if not f:
        print("no fault")
        return
    print("FAULT %s at action %s: %s" % (f["kind"], f["at"], f["what"]))
    for k in ("reports", "stacks"):
        if f.get(k):
            print("  %s: %s" % (k, f[k]))


def cmd_run(args):
    cfg = config_from(args)
    seed = args.seed if args.seed is not None else random.randrange(1 << 31)
    out = args.out or os.path.join(ROOT, "build/soak", "%s-%s-%s-%s-%d" % (args.mode, build_label(cfg["build"]), cfg["lang"], cfg["wm"], seed))
    os.makedirs(out, exist_ok=True)
    logp = os.path.join(out, "actions.jsonl")
    head = {"seed": seed, "mode": args.mode, "build": cfg["build"], "lang": cfg["lang"], "wm": cfg["wm"],
            "started": now()}
    with open(logp, "w", encoding="utf-8") as log:
        log.write(json.dumps(head) + "\n")
        s = Soak(cfg, out)
        if args.mode == "tour":
            stops = [t for t in TOUR if not args.stops or any(x.lower() in t[0].lower() for x in args.stops)]
            acts = gen_tour(seed, args.actions, stops)
        else:
            acts = gen_random(seed, args.actions)
        t0 = time.time()
        try:
            f = s.run(acts, args.mode, log)
        except KeyboardInterrupt:
            # Stopped from outside: what ran so far still counts.
            f = None
            head["stopped"] = True
    summary = {**head, "actions": s.actions_done, "seconds": round(time.time() - t0), "fault": f, "notes": s.notes,
               "slowest_ping_s": round(s.slowest_ping, 3), "rss_kb_last": s.rss[-1][1] if s.rss else None,
               "rss_kb_max": max([kb for _, kb in s.rss] or [0]), "windows": sorted({t for t, _, _ in s.seen_titles}),
               "log": logp}
    with open(os.path.join(out, "summary.json"), "w", encoding="utf-8") as fo:
        json.dump(summary, fo, ensure_ascii=False, indent=1)
    print("%s: %d actions in %ds, slowest ping %.2fs, VmRSS max %d kB" % (out, s.actions_done, summary["seconds"],
                                                                          s.slowest_ping, summary["rss_kb_max"]))
    print_fault(f)
    return 1 if f else 0


def replay(cfg, head, acts, out):
    s = Soak(cfg, out)
    f = s.run(((a["i"], a) for a in acts), head.get("mode", "random"))
    return f, s


def same_fault(a, b):
    if not a or not b or a["kind"] != b["kind"]:
        return False
    if a["kind"] == "crash":
        return a.get("signal") == b.get("signal") and a.get("rc") == b.get("rc")
    if a["kind"] == "error-box":
        return a["what"] == b["what"]
    if a["kind"] == "sanitizer":
        return a["what"].split(" on ")[0].split(" 0x")[0] == b["what"].split(" on ")[0].split(" 0x")[0]
    return True


def cmd_replay(args):
    head, acts = read_log(args.log)
    if args.upto is not None:
        acts = [a for a in acts if a["i"] <= args.upto]
    cfg = config_from(args, head)
    out = args.out or args.log + ".replay"
    f, s = replay(cfg, head, acts, out)
    print("replayed %d actions (%s, %s, %s)" % (s.actions_done, cfg["build"], cfg["lang"], cfg["wm"]))
    print_fault(f)
    return 1 if f else 0


def cmd_cut(args):
    """Delta debugging (ddmin) over the actions up to the fault: drops ever
    smaller pieces while a replay still meets the same fault."""
    head, acts = read_log(args.log)
    cfg = config_from(args, head)
    base = args.out or args.log + ".cut"
    os.makedirs(base, exist_ok=True)
    tries = [0]

    def fails(subset, note=""):
        tries[0] += 1
        out = os.path.join(base, "try-%03d" % tries[0])
        f, _ = replay(cfg, head, subset, out)
        ok = same_fault(f, target)
        print("try %d: %d actions %s-> %s" % (tries[0], len(subset), note, "fails" if ok else "passes"), flush=True)
        if not ok:
            shutil.rmtree(out, ignore_errors=True)
        return ok

    print("first, the whole log up to its fault")
    target = None
    f, _ = replay(cfg, head, acts, os.path.join(base, "try-000"))
    if not f:
        print("the log does not fail when replayed")
        return 2
    target = f
    print_fault(f)
    cur = [a for a in acts if a["i"] <= f["at"]] if f["at"] >= 0 else acts
    # Tour logs keep their opening steps (restart, the menu walk) ahead of
    # what is cut.
    deadline = time.time() + args.minutes * 60
    # Most faults need only the last few actions: try short tails first.
    for k in (3, 10, 30, 100, 300):
        if k < len(cur) and fails(cur[-k:], "(the last %d) " % k):
            cur = cur[-k:]
            break
    n = 2
    while len(cur) >= 2 and time.time() < deadline and tries[0] < args.max_tries:
        size = len(cur) // n
        chunks = [cur[k * size:(k + 1) * size] if k < n - 1 else cur[k * size:] for k in range(n)]
        reduced = False
        for k, ch in enumerate(chunks):
            comp = [a for j, c in enumerate(chunks) if j != k for a in c]
            if comp and fails(comp, "(without piece %d/%d) " % (k + 1, n)):
                cur = comp
                n = max(n - 1, 2)
                reduced = True
                break
        if not reduced:
            if n >= len(cur):
                break
            n = min(len(cur), n * 2)
    outp = os.path.join(base, "cut.jsonl")
    with open(outp, "w", encoding="utf-8") as fo:
        fo.write(json.dumps({**head, "cut_from": args.log, "fault": target["kind"], "what": target["what"]},
                            ensure_ascii=False) + "\n")
        for a in cur:
            fo.write(json.dumps({k: v for k, v in a.items() if not k.startswith("_")}, ensure_ascii=False) + "\n")
    print("%d actions still fail (%d tries): %s" % (len(cur), tries[0], outp))
    for a in cur:
        print("  " + json.dumps({k: v for k, v in a.items() if not k.startswith("_")}, ensure_ascii=False))
    return 0


def cmd_batch(args):
    """Several runs at once, each on a display of its own, until the time or
    the runs are used up; one line per run in batch.jsonl."""
    builds = args.builds.split(",")
    langs = args.langs.split(",")
    wms = args.wms.split(",")
    # The builds and window managers change fastest, so that a short batch
    # still meets each of them.
    combos = [(b, l, w) for l in langs for w in wms for b in builds]
    for b in builds:
        path = BUILDS.get(b) or os.path.abspath(b)
        if not os.path.isfile(path):
            raise SystemExit("no program at %s: build it first (see docs/testing.md)" % path)
        check_runnable(path, args.user)
    out = args.out or os.path.join(ROOT, "build/soak", "batch-" + time.strftime("%Y%m%d-%H%M%S"))
    os.makedirs(out, exist_ok=True)
    deadline = time.time() + args.minutes * 60
    running = {}
    k = 0
    seed0 = args.seed if args.seed is not None else random.randrange(1 << 30)
    while True:
        while len(running) < args.parallel and time.time() < deadline and (args.runs == 0 or k < args.runs):
            b, l, w = combos[k % len(combos)]
            disp = args.display + len(running)
            used = {d for d, _ in running.values()}
            disp = next(d for d in range(args.display, args.display + 100) if d not in used)
            seed = seed0 + k
            cmd = [sys.executable, os.path.abspath(__file__), "run", "--build", b, "--lang", l, "--wm", w,
                   "--seed", str(seed), "--actions", str(args.actions), "--display", str(disp), "--mode", args.mode,
                   "--out", os.path.join(out, "%03d-%s-%s-%s-%s" % (k, args.mode, build_label(b), l, w))]
            if args.user:
                cmd += ["--user", args.user]
            for st in args.stops or []:
                cmd += ["--stop", st]
            lf = open(os.path.join(out, "%03d.out" % k), "w")
            running[subprocess.Popen(cmd, stdout=lf, stderr=subprocess.STDOUT)] = (disp, k)
            k += 1
        if not running:
            break
        time.sleep(2)
        for p in list(running):
            if p.poll() is not None:
                disp, kk = running.pop(p)
                print(open(os.path.join(out, "%03d.out" % kk)).read().strip(), flush=True)
                if p.returncode == 2:
                    # The program could not be executed: no run after it can.
                    deadline = 0
    total = 0
    faults = []
    with open(os.path.join(out, "batch.jsonl"), "w", encoding="utf-8") as bf:
        for d in sorted(os.listdir(out)):
            sp = os.path.join(out, d, "summary.json")
            if os.path.exists(sp):
                s = json.load(open(sp))
                total += s["actions"]
                if s["fault"]:
                    faults.append((d, s["fault"]["kind"], s["fault"]["what"]))
                bf.write(json.dumps({k2: s[k2] for k2 in ("seed", "mode", "build", "lang", "wm", "actions",
                                                          "seconds", "slowest_ping_s", "rss_kb_max", "fault")},
                                    ensure_ascii=False) + "\n")
    print("batch %s: %d runs, %d actions, %d faults" % (out, k, total, len(faults)))
    for f in faults:
        print("  %s: %s: %s" % f)
    return 0


def cmd_report(args):
    """Adds up the runs below the given folders: runs and actions by build,
    language, window manager and mode, the slowest ping, the largest
    memory, and every fault."""
    rows = []
    for top in args.dirs:
        for dirpath, dirs, files in os.walk(top):
            if "summary.json" in files and not dirpath.endswith((".replay", ".cut")) and "/try-" not in dirpath:
                rows.append(json.load(open(os.path.join(dirpath, "summary.json"))))
    by = {}
    for r in rows:
        for key in (("build", r["build"]), ("lang", r["lang"]), ("wm", r["wm"]), ("mode", r["mode"])):
            c = by.setdefault(key, [0, 0])
            c[0] += 1
            c[1] += r["actions"]
    print("%d runs, %d actions, slowest ping %.2f s, largest VmRSS %d kB" % (
        len(rows), sum(r["actions"] for r in rows), max([r["slowest_ping_s"] for r in rows] or [0]),
        max([r["rss_kb_max"] for r in rows] or [0])))
    for (k, v), (n, a) in sorted(by.items()):
        print("  %s %s: %d runs, %d actions" % (k, v, n, a))
    for r in rows:
        for g in r.get("notes") or []:
            print("  NOTE %s/%s/%s seed %s: %s at %s: %s" % (r["build"], r["lang"], r["wm"], r["seed"], g["kind"],
                                                          g["at"], g["what"]))
        if r["fault"]:
            print("  FAULT %s/%s/%s seed %s: %s at %s: %s (%s)" % (r["build"], r["lang"], r["wm"], r["seed"],
                                                             r["fault"]["kind"], r["fault"]["at"],
                                                             r["fault"]["what"], r["log"]))
    return 0


def output_dir(args):
    """The one folder a command writes into: --out, else the soak's folder
    in the build tree for a run or a batch, else beside the log."""
    if args.out:
        return os.path.abspath(args.out)
    if args.cmd in ("replay", "cut"):
        return os.path.abspath(args.log) + "." + args.cmd
    return os.path.join(ROOT, "build/soak")


def guard(args):
    """Never the program with the caller's files in reach: as root, only as
    another user; without root, only inside the sandbox, which this enters
    (the command again, inside bubblewrap) or says why it cannot."""
    if os.geteuid() == 0:
        if not args.user:
            raise SystemExit("As root the program runs as an ordinary user: give --user, or run "
                             "scripts/soak/soak.sh, which makes lvsoak and gives it.")
        return
    if args.user:
        raise SystemExit("Only root can run the program as another user (--user); without root the "
                         "run goes into a sandbox of its own, whose program runs as you.")
    if os.environ.get(SANDBOX_ENV):
        return
    out = output_dir(args)
    os.makedirs(out, exist_ok=True)
    builds = args.builds.split(",") if args.cmd == "batch" else [args.build or "release"]
    keep = [ROOT] + [os.path.dirname(os.path.abspath(b)) for b in builds if b not in BUILDS]
    argv = sandbox_argv([out], keep)
    bwrap = shutil.which("bwrap")
    how = ("or run it as root (sudo bash scripts/soak/soak.sh ..., or as root: su - -c 'bash %s/scripts/soak/soak.sh "
           "...'), where the program runs as the user lvsoak." % ROOT)
    if not bwrap:
        raise SystemExit("Without root the soak runs inside a sandbox (bubblewrap), which is not installed. "
                         "Install it as root (su - -c 'apt-get install -y --no-install-recommends bubblewrap'), "
                         + how)
    probe = subprocess.run([bwrap] + argv[1:] + ["/bin/true"], capture_output=True, text=True)
    if probe.returncode != 0:
        raise SystemExit("Without root the soak runs inside a sandbox (bubblewrap), which could not be made "
                         "here (%s): user namespaces may be turned off. Nothing was run. Turn them on, %s"
                         % (probe.stderr.strip() or "exit %d" % probe.returncode, how))
    os.execv(bwrap, [bwrap] + argv[1:] + [sys.executable, os.path.abspath(__file__)] + sys.argv[1:])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)

    def common(p, defaults=True):
        p.add_argument("--build", help="release, asan or a path to the program (default: release)")
        p.add_argument("--lang", choices=LANGUAGES, help="the program's language (default: English)")
        p.add_argument("--wm", choices=("openbox", "xfwm4"), help="window manager (default: openbox)")
        p.add_argument("--display", type=int, default=151, help="X display number (default 151)")
        p.add_argument("--user", help="run the program as this user (soak.sh gives lvsoak when root)")
        p.add_argument("--keep-home", action="store_true", help="keep the scratch home afterwards")
        p.add_argument("--out", help="folder for the log and what was found")
        p.add_argument("--fail-when", metavar="TITLE:TEXT",
                       help="a made-up fault: TEXT typed into a window whose title starts with TITLE "
                            "(to try replay and cut)")

    p = sub.add_parser("run", help="one soak run")
    common(p)
    p.add_argument("--seed", type=int)
    p.add_argument("--actions", type=int, default=1000, help="actions (tour: per window)")
    p.add_argument("--mode", choices=("random", "tour"), default="random")
    p.add_argument("--stop", dest="stops", action="append", help="tour: only stops whose name holds this")
    p.add_argument("--tour-shots", action="store_true", help="tour: a picture of the screen at each stop")
    p.set_defaults(fn=cmd_run)

    p = sub.add_parser("replay", help="run a log's actions again")
    common(p)
    p.add_argument("log")
    p.add_argument("--upto", type=int, help="stop after this action number")
    p.set_defaults(fn=cmd_replay)

    p = sub.add_parser("cut", help="cut a failing log down to the fewest actions that still fail")
    common(p)
    p.add_argument("log")
    p.add_argument("--minutes", type=float, default=30, help="time limit (default 30)")
    p.add_argument("--max-tries", type=int, default=200)
    p.set_defaults(fn=cmd_cut)

    p = sub.add_parser("batch", help="many runs, several at once")
    common(p)
    p.add_argument("--builds", default="release")
    p.add_argument("--langs", default=",".join(LANGUAGES))
    p.add_argument("--wms", default="openbox,xfwm4")
    p.add_argument("--parallel", type=int, default=3)
    p.add_argument("--runs", type=int, default=0, help="0: until the time is up")
    p.add_argument("--minutes", type=float, default=60)
    p.add_argument("--actions", type=int, default=1000)
    p.add_argument("--seed", type=int)
    p.add_argument("--mode", choices=("random", "tour"), default="random")
    p.add_argument("--stop", dest="stops", action="append")
    p.set_defaults(fn=cmd_batch)

    p = sub.add_parser("report", help="add up the runs below some folders")
    p.add_argument("dirs", nargs="+")
    p.set_defaults(fn=cmd_report)

    args = ap.parse_args()
    if args.cmd != "report":
        if X is None:
            raise SystemExit("python3-xlib is missing: run scripts/soak/soak.sh, which installs it")
        guard(args)

    # Ended by a signal, a run still takes down its display, its window
    # manager and the program (a job started in the background ignores
    # SIGINT, so SIGTERM is the one to send).
    def stop(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        sys.exit(args.fn(args))
    except CannotRun as e:
        print("The program could not be executed, so nothing was soaked: %s" % e, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
