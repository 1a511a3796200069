#!/usr/bin/python3
"""The soak's own safety, without a display: what the sandbox of a run
without root lets the program write, that a program the user cannot
execute stops the run with a clear word instead of counting as a crash,
that ending a session ends the processes that left their parent, and that
an action with a paste is named so that its run replays from the log.

    SoakTest.py PATH_OF_soak.py

Exits 77 (skipped) where nothing could be checked."""

import importlib.util
import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SOAK = os.path.abspath(sys.argv.pop(1))
spec = importlib.util.spec_from_file_location("soak", SOAK)
soak = importlib.util.module_from_spec(spec)
spec.loader.exec_module(soak)

ran = []


class Outcome(unittest.TextTestResult):
    def addSuccess(self, test):
        super().addSuccess(test)
        ran.append(test.id())


def unprivileged():
    """(uid, gid, prefix) of an ordinary user to be: the caller when it is
    one, else nobody through setpriv."""
    if os.geteuid() != 0:
        return os.getuid(), os.getgid(), []
    pw = pwd.getpwnam("nobody")
    setpriv = shutil.which("setpriv")
    if not setpriv:
        return None
    return pw.pw_uid, pw.pw_gid, [setpriv, "--reuid=%d" % pw.pw_uid, "--regid=%d" % pw.pw_gid, "--clear-groups"]


class SandboxArguments(unittest.TestCase):
    def test_places_hidden_kept_and_written(self):
        # (the program's folder, the run's output folder): the program stays
        # reachable read-only even where it lies in a hidden place; the
        # output is bound last so that no tmpfs covers it.
        cases = [
            ("/srv/lorvane", "/srv/lorvane/build/soak"),
            ("/tmp/clone", "/tmp/clone/build/soak"),
            ("/home/ann/lorvane", "/tmp/soak-out"),
            ("/var/tmp/x/lorvane", "/home/ann/out"),
        ]
        hidden = ("/tmp", "/var/tmp", "/run", "/dev/shm")
        for keep, out in cases:
            with self.subTest(keep=keep, out=out):
                argv = soak.sandbox_argv([out], [keep], hidden)
                self.assertEqual(argv[:4], ["bwrap", "--ro-bind", "/", "/"])
                pairs = [(argv[k], argv[k + 1]) for k in range(len(argv) - 1)]
                tmpfs = [k for k, p in enumerate(pairs) if p[0] == "--tmpfs"]
                for h in hidden:
                    if os.path.isdir(h) and not os.path.islink(h):
                        self.assertIn(("--tmpfs", h), pairs)
                binds = [k for k, p in enumerate(pairs) if p == ("--bind", out)]
                self.assertEqual(len(binds), 1, argv)
                self.assertGreater(binds[0], max(tmpfs))
                kept = [k for k, p in enumerate(pairs) if p == ("--ro-bind", keep)]
                if any(soak.under(keep, h) for h in hidden):
                    self.assertEqual(len(kept), 1, argv)
                    self.assertGreater(kept[0], max(tmpfs))
                    self.assertLess(kept[0], binds[0])
                else:
                    self.assertEqual(kept, [])
                self.assertEqual([p for p in pairs if p[0] == "--bind"], [("--bind", out)])
                for flag in ("--unshare-all", "--die-with-parent"):
                    self.assertIn(flag, argv)
                self.assertEqual(argv[-1], "--")


WRITER = r"""
import json, os, sys
res = {"seen": sorted(n for n, p in json.loads(sys.argv[3]).items() if os.path.exists(p))}
for name, path in json.loads(sys.argv[1]).items():
    try:
        with open(path, "w") as f:
            f.write("x")
        res[name] = "written"
    except FileNotFoundError:
        res[name] = "invisible"
    except OSError as e:
        res[name] = "refused: " + e.strerror
for name, path in json.loads(sys.argv[2]).items():
    try:
        os.rename(path, path + ".moved")
        res[name] = "moved"
    except FileNotFoundError:
        res[name] = "invisible"
    except OSError as e:
        res[name] = "refused: " + e.strerror
with open("/proc/self/net/dev") as f:
    res["interfaces"] = sorted(l.split(":")[0].strip() for l in f.readlines()[2:])
res["x-sockets"] = sorted(os.listdir("/tmp/.X11-unix")) if os.path.isdir("/tmp/.X11-unix") else []
print(json.dumps(res))
"""


class SandboxHoldsTheCallersFiles(unittest.TestCase):
    """A writer in the sandbox, as an ordinary user whose own files lie in
    its home, in /tmp and in /dev/shm: it writes only the output folder and
    its own private /tmp, and sees no network but loopback."""

    def test_only_the_output_can_be_written(self):
        who = unprivileged()
        bwrap = shutil.which("bwrap")
        if not who or not bwrap:
            self.skipTest("bubblewrap or setpriv is not installed")
        uid, gid, prefix = who
        # The caller's own files: a home beside the test (not a hidden
        # place), a file of theirs in /tmp and one in /dev/shm.
        top = tempfile.mkdtemp(dir=os.getcwd())
        os.chmod(top, 0o755)
        home = os.path.join(top, "home")
        out = os.path.join(top, "out")
        os.makedirs(home)
        os.makedirs(out)
        canary = os.path.join(home, "canary.txt")
        with open(canary, "w") as f:
            f.write("mine")
        tmp_file = tempfile.mkstemp(prefix="soak-test-callers-", dir="/tmp")[1]
        shm_file = tempfile.mkstemp(prefix="soak-test-callers-", dir="/dev/shm")[1] \
            if os.path.isdir("/dev/shm") else None
        for p in [top, home, out, canary, tmp_file] + ([shm_file] if shm_file else []):
            os.chown(p, uid, gid)
        try:
            reach = subprocess.run(prefix + ["/usr/bin/python3", "-c", "import os,sys; "
                                            "sys.exit(0 if os.access(sys.argv[1], os.W_OK) else 1)", out])
            if reach.returncode != 0:
                self.skipTest("the test's folder %s is out of the ordinary user's reach (a folder on its "
                              "way is closed)" % top)
            probe = subprocess.run(prefix + soak.sandbox_argv([out], [os.path.dirname(SOAK)]) + ["/bin/true"],
                                   capture_output=True, text=True)
            if probe.returncode != 0:
                self.skipTest("no sandbox can be made here: %s" % probe.stderr.strip())
            writes = {"home": os.path.join(home, "new.txt"), "canary": canary,
                      "own tmp": "/tmp/own.txt", "var tmp": "/var/tmp/soak-test.txt",
                      "beside the soak": os.path.join(os.path.dirname(SOAK), "soak-test.txt"),
                      "output": os.path.join(out, "new.txt")}
            moves = {"move canary": canary}
            # The caller's files in the hidden places are not there at all
            # (a write there makes a private file, gone with the sandbox).
            sees = {"home": canary, "tmp file": tmp_file, "X": "/tmp/.X11-unix"}
            if shm_file:
                sees["shm file"] = shm_file
            r = subprocess.run(prefix + soak.sandbox_argv([out], [os.path.dirname(SOAK)]) +
                               ["/usr/bin/python3", "-c", WRITER, json.dumps(writes), json.dumps(moves), json.dumps(sees)],
                               capture_output=True, text=True, timeout=120)
            self.assertEqual(r.returncode, 0, r.stderr)
            res = json.loads(r.stdout)
            want = {"home": "refused", "canary": "refused", "own tmp": "written",
                    "var tmp": "written", "beside the soak": "refused", "output": "written",
                    "move canary": "refused"}
            for name in writes.keys() | moves.keys():
                with self.subTest(place=name):
                    self.assertTrue(res[name].startswith(want[name]), "%s: %s" % (name, res[name]))
            self.assertEqual(res["seen"], ["home"])
            self.assertEqual(res["interfaces"], ["lo"])
            self.assertEqual(res["x-sockets"], [])
            with open(canary) as f:
                self.assertEqual(f.read(), "mine")
            for p in (tmp_file, shm_file):
                if p:
                    with open(p) as f:
                        self.assertEqual(f.read(), "")
            self.assertFalse(os.path.exists("/tmp/own.txt"))
            self.assertFalse(os.path.exists(os.path.join(out, "..", "home", "new.txt")))
        finally:
            shutil.rmtree(top, ignore_errors=True)
            for p in (tmp_file, shm_file):
                if p and os.path.exists(p):
                    os.remove(p)


class ProgramThatCannotBeExecuted(unittest.TestCase):
    def test_what_a_start_that_ended_says(self):
        # (exit code, output, a "could not be executed" line or None): only
        # 127 with the launcher's or the loader's own line stops the soak;
        # any other end of a program that ran stays a fault for the soak.
        cases = [
            (127, "%s /root/x/lorvane as lvsoak: Permission denied\n" % soak.CANNOT_RUN, True),
            (127, "lorvane: error while loading shared libraries: libQt6Core.so.6: cannot open\n", True),
            (127, "a program that ends with 127 for its own reasons\n", False),
            (1, "%s as a quote in its own output\n" % soak.CANNOT_RUN, False),
            (-11, "", False),
            (0, "", False),
        ]
        for rc, output, stops in cases:
            with self.subTest(rc=rc, output=output):
                self.assertEqual(soak.cannot_run(rc, output) is not None, stops)

    def test_a_program_in_a_closed_folder(self):
        # The program in a folder its user cannot enter (a clone in /root,
        # mode 700): refused before the run, and the launcher itself says so
        # with 127 rather than ending as a crash would.
        if os.geteuid() != 0:
            self.skipTest("running the program as another user needs root")
        closed = tempfile.mkdtemp(prefix="soak-test-closed-")
        try:
            os.chmod(closed, 0o700)
            program = os.path.join(closed, "lorvane")
            shutil.copy("/bin/true", program)
            with self.assertRaises(soak.CannotRun) as e:
                soak.check_runnable(program, "nobody")
            self.assertIn("cannot execute %s" % program, str(e.exception))
            soak.check_runnable("/bin/true", "nobody")
            r = subprocess.run(soak.launcher(program, "nobody"), capture_output=True, text=True, timeout=60)
            if "unshare failed" in r.stderr:
                self.skipTest("no network namespace here: %s" % r.stderr.strip())
            self.assertEqual(r.returncode, 127, r.stderr)
            self.assertIsNotNone(soak.cannot_run(r.returncode, r.stderr), r.stderr)
            ok = subprocess.run(soak.launcher("/bin/true", "nobody"), capture_output=True, text=True, timeout=60)
            self.assertEqual(ok.returncode, 0, ok.stderr)
        finally:
            shutil.rmtree(closed, ignore_errors=True)


class EndSession(unittest.TestCase):
    def test_every_process_of_the_session_ends(self):
        # As a session bus's services do: children that leave their parent
        # for PID 1, one that ignores SIGTERM, a new process group.
        scripts = [
            "(sleep 300 &); (sleep 300 &); sleep 300",
            "(trap '' TERM; sleep 300) & (trap '' TERM; exec sleep 301) & sleep 300",
            "(setsid -f true; set -m; sleep 300 &) ; sleep 300",
        ]
        for script in scripts:
            with self.subTest(script=script):
                p = subprocess.Popen(["/bin/sh", "-c", script], start_new_session=True)
                until = time.time() + 10
                while len(soak.session_members(p.pid)) < 3 and time.time() < until:
                    time.sleep(0.05)
                self.assertGreaterEqual(len(soak.session_members(p.pid)), 3)
                soak.end_session(p.pid, wait=1.0)
                p.wait(10)
                self.assertEqual(soak.session_members(p.pid), [])


class RunFolders(unittest.TestCase):
    def test_a_batch_finds_each_runs_summary(self):
        # A batch adds up the summary.json directly in each run's folder: a
        # build given by its path must not make folders within folders.
        cases = ["release", "asan", "/work/main/build/test/bin/lorvane", "../other build/bin/lorvane"]
        for build in cases:
            with self.subTest(build=build):
                label = soak.build_label(build)
                self.assertNotIn("/", label)
                self.assertTrue(label)
                if build in soak.BUILDS:
                    self.assertEqual(label, build)
        self.assertNotEqual(soak.build_label("/a/b/lorvane"), soak.build_label("/a/c/lorvane"))


class RunEndsWhatItStarted(unittest.TestCase):
    def test_teardown_and_stop(self):
        # The window manager (xfwm4 under dbus-run-session: a bus whose
        # services leave for PID 1 when the session's first process ends)
        # and the program, ended by the run's teardown and by a stop.
        script = "(sleep 300 &); (trap '' TERM; sleep 300) & exec sleep 300"
        for role in ("window manager", "program"):
            with self.subTest(role=role):
                p = subprocess.Popen(["/bin/sh", "-c", script], start_new_session=True)
                until = time.time() + 10
                while len(soak.session_members(p.pid)) < 3 and time.time() < until:
                    time.sleep(0.05)
                self.assertGreaterEqual(len(soak.session_members(p.pid)), 3)
                run = soak.Soak.__new__(soak.Soak)
                run.cfg = {"keep_home": True}
                if role == "window manager":
                    run.procs, run.wm = [p], p
                    run.teardown()
                else:
                    run.prog = p
                    run.stop_program()
                self.assertEqual(soak.session_members(p.pid), [])


class FailedHandlers(unittest.TestCase):
    def test_only_a_box_not_shown_by_design_ends_the_run(self):
        # (the program's new output, the fault's line or None): a box the
        # program shows by design for the user's mistake is no failed
        # handler and must not end every run that reaches it.
        cases = [
            ("", None),
            ("Unknown Error in FileManagerForm: no file is selected to rename\n", None),
            ("Unknown Error in FileManagerForm: the new name is taken: /h/a.trc\n", None),
            ("Unknown Error in AboutBox: the web address could not be opened: https://x\n", None),
            ("Unknown Error in FileManagerForm: the file could not be renamed: /h/a to /h/b\n",
             "Unknown Error in FileManagerForm: the file could not be renamed: /h/a to /h/b"),
            ("Unknown Error in FileManagerForm: no file is selected to rename\n"
             "Unknown Error in PFMForm: std::bad_alloc\n", "Unknown Error in PFMForm: std::bad_alloc"),
            ("Unknown Error in ReportPreview: an exception of type int\n",
             "Unknown Error in ReportPreview: an exception of type int"),
            ("qt.qpa.xcb: warning\n", None),
        ]
        for output, fault in cases:
            with self.subTest(output=output):
                f = soak.error_box(output, 7)
                self.assertEqual(f and f["what"], fault)
                if f:
                    self.assertEqual((f["kind"], f["at"]), ("error-box", 7))


class PastesReplay(unittest.TestCase):
    def test_a_logged_paste_names_its_bytes(self):
        # Every action of a seed is the same each time and goes whole
        # through the log; a paste names its bytes, which are fixed.
        seen = set()
        for i in range(3000):
            a = soak.make_action(41, i, "random")
            self.assertEqual(a, soak.make_action(41, i, "random"))
            self.assertEqual(json.loads(json.dumps(a)), a)
            if a["t"] == "paste":
                seen.add(a["what"])
                self.assertIn(a["what"], soak.PASTES)
        self.assertEqual(seen, set(soak.PASTES))
        self.assertEqual(len(soak.PASTES["long-line"][1]), 1 << 20)
        self.assertNotIn(b"\n", soak.PASTES["long-line"][1])
        self.assertIn(b"\0", soak.PASTES["nul"][1])


if __name__ == "__main__":
    r = unittest.main(argv=[sys.argv[0], "-v"], exit=False,
                      testRunner=unittest.TextTestRunner(resultclass=Outcome, verbosity=2)).result
    if not r.wasSuccessful():
        sys.exit(1)
    sys.exit(0 if ran else 77)
