"""Drives the real lumoria program through the AT-SPI accessibility bus.

Meant to run inside a private D-Bus session:
    dbus-run-session -- /usr/bin/python3 <script>
The session starts its own virtual display (Xvfb, on a display number the
server picks itself, so that runs side by side never collide), optionally a
window manager, its own AT-SPI bus launcher and the program; it finds the
program's accessible objects the way a screen reader does, and tears every
process it started down again, whatever happens.
"""

import os
import random
import re
import select
import socket
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # CTest's SKIP_RETURN_CODE


class Skip(Exception):
    """AT-SPI cannot run here: the caller reports a skip with this reason."""


class TimedOut(AssertionError):
    pass


class ProgramEnded(AssertionError):
    """The program under test is gone: waiting longer cannot help."""


def wait_for(what, probe, timeout=30.0, interval=0.2):
    """Calls probe until it returns something true; returns that, or fails after timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except ProgramEnded:
            raise
        except Exception as error:  # an object may vanish while it is read
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise TimedOut(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def _stop_group(process, grace=5.0):
    """Ends a process started in its own session, and everything it started."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait(timeout=grace)


def _bus_launcher():
    for path in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
        if os.access(path, os.X_OK):
            return path
    found = shutil.which("at-spi-bus-launcher")
    if found:
        return found
    raise Skip("at-spi-bus-launcher not found (package at-spi2-core)")


class LumoriaSession:
    """One run of lumoria against a copy of a history file in a fresh folder."""

    def __init__(self, program, history, extra_args=(), extra_env=None, log_dir=None,
                 screen="1280x1024x24", window_manager=False):
        self.program = program
        self.history = history
        self.extra_args = list(extra_args)
        self.extra_env = dict(extra_env or {})
        self.log_dir = log_dir
        self.screen = screen
        self.window_manager = window_manager
        self.folder = None
        self.xvfb = None
        self.openbox = None
        self.launcher = None
        self.process = None
        self.app = None
        self.pyatspi = None

    def __enter__(self):
        try:
            self._start()
        except BaseException as error:
            if not isinstance(error, Skip):
                self.print_logs()
            self.close()
            raise
        return self

    def __exit__(self, exc_type, exc, traceback):
        if exc_type is not None:
            self.print_logs()
        self.close()
        return False

    def print_logs(self):
        """What the program and the bus launcher wrote, to explain a failure."""
        folder = self.log_dir or self.folder
        for name in ("lumoria.out", "at-spi-bus-launcher.log", "xvfb.log"):
            path = os.path.join(folder or "", name)
            if folder and os.path.exists(path):
                with open(path, errors="replace") as log:
                    text = log.read().strip()
                print(f"---- {name} ----\n{text or '(empty)'}", file=sys.stderr)

    def _log(self, name):
        folder = self.log_dir or self.folder
        return open(os.path.join(folder, name), "wb")

    def _start_display(self):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            raise Skip("Xvfb not found (package xvfb)")
        # A display number of its own, far from the usual ones: two servers that
        # choose at the same moment (-displayfd, or xvfb-run -a) have been seen to
        # both take :0, and the program then reached the wrong one. A number
        # already taken makes Xvfb end at once, and the next one is tried.
        chooser = random.Random(os.getpid() ^ time.monotonic_ns())
        for _ in range(8):
            display = str(chooser.randrange(1000, 30000))
            if os.path.exists(f"/tmp/.X{display}-lock"):
                continue
            self.xvfb = subprocess.Popen(
                [xvfb, ":" + display, "-screen", "0", self.screen, "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=self._log("xvfb.log"), start_new_session=True)

            def accepts_clients():
                if self.xvfb.poll() is not None:
                    raise ProgramEnded(f"Xvfb :{display} ended with code {self.xvfb.returncode}")
                probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                try:
                    probe.connect(f"/tmp/.X11-unix/X{display}")
                    return True
                except OSError:
                    return None
                finally:
                    probe.close()

            try:
                wait_for(f"display :{display} to accept clients", accepts_clients, timeout=20)
                break
            except ProgramEnded:
                continue  # taken by another server: try another number
        else:
            raise Skip("Xvfb could not start on any of 8 display numbers")
        # Everything started from here on (the bus launcher, the program) uses it.
        os.environ["DISPLAY"] = ":" + display
        if self.window_manager:
            self.openbox = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL,
                                            stderr=self._log("openbox.log"), start_new_session=True)
            time.sleep(1)

    def _start(self):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise Skip("no D-Bus session (run under dbus-run-session)")
        try:
            import gi

            gi.require_version("Gio", "2.0")
            from gi.repository import Gio, GLib
        except (ImportError, ValueError) as error:
            raise Skip(f"PyGObject is not available ({error}; package python3-gi)")

        self.folder = tempfile.mkdtemp(prefix="lumoria-atspi-")
        self._start_display()
        shutil.copyfile(self.history, os.path.join(self.folder, "NY-Lumo.mdb"))
        sound = os.path.join(os.path.dirname(self.history), "ballpop.wav")
        if os.path.exists(sound):
            shutil.copyfile(sound, os.path.join(self.folder, "ballpop.wav"))

        # Our own bus launcher, so that it goes when we go.
        self.launcher = subprocess.Popen(
            [_bus_launcher(), "--launch-immediately", "--a11y=1"],
            stdout=subprocess.DEVNULL, stderr=self._log("at-spi-bus-launcher.log"),
            start_new_session=True)
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def bus_owned():
            reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                                      None, Gio.DBusCallFlags.NONE, 2000, None)
            return reply.unpack()[0]

        try:
            wait_for("the AT-SPI bus", bus_owned, timeout=10)
        except TimedOut as error:
            raise Skip(f"the AT-SPI bus did not start: {error}")
        # Only now: importing pyatspi connects to the bus, which would
        # otherwise start a launcher of D-Bus's own.
        try:
            import pyatspi
        except ImportError as error:
            raise Skip(f"pyatspi is not available ({error}; package python3-pyatspi)")
        self.pyatspi = pyatspi

        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
        })
        env.update(self.extra_env)

        def registered():
            if self.process.poll() is not None:
                raise ProgramEnded(f"lumoria ended with code {self.process.returncode}")
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == "Lumoria" and app.get_process_id() == self.process.pid:
                    return app
            return None

        # A program that cannot reach a display that has only just come up ends
        # at once; it is started once more before the test gives up.
        for attempt in (1, 2):
            self.process = subprocess.Popen(
                [self.program] + self.extra_args, cwd=self.folder, env=env,
                stdout=self._log("lumoria.out"), stderr=subprocess.STDOUT, start_new_session=True)
            started = time.monotonic()
            try:
                self.app = wait_for("lumoria on the AT-SPI bus", registered, timeout=30)
                return
            except ProgramEnded:
                if attempt == 2 or time.monotonic() - started > 5:
                    raise
                time.sleep(1)

    def close(self):
        _stop_group(self.process)
        _stop_group(self.launcher)
        _stop_group(self.openbox)
        _stop_group(self.xvfb)
        if self.folder and not self.log_dir:
            shutil.rmtree(self.folder, ignore_errors=True)

    # ---- finding things as a screen reader does ----

    def find_all(self, root, predicate, depth=12):
        found = []

        def walk(node, level):
            if node is None or level > depth:
                return
            if predicate(node):
                found.append(node)
            for child in node:
                walk(child, level + 1)

        walk(root, 0)
        return found

    def find(self, role, name=None, pattern=None, root=None, showing=True):
        """The first object of the role whose name equals name or matches pattern."""
        pyatspi = self.pyatspi

        def matches(node):
            if node.getRoleName() != role:
                return False
            if name is not None and node.name != name:
                return False
            if pattern is not None and not re.fullmatch(pattern, node.name):
                return False
            return not showing or node.getState().contains(pyatspi.STATE_SHOWING)

        found = self.find_all(root or self.app, matches)
        return found[0] if found else None

    def main_window(self, timeout=30):
        """The main window (the frame with the menu bar) once the splash has made way for it."""

        def shown():
            for frame in self.find_all(self.app, lambda node: node.getRoleName() == "frame", depth=1):
                if (frame.getState().contains(self.pyatspi.STATE_SHOWING)
                        and any(child is not None and child.getRoleName() == "menu bar" for child in frame)):
                    return frame
            return None

        return wait_for("the main window", shown, timeout)

    def press(self, role, name, root=None, showing=True):
        """Runs the object's "Press" action, as a screen reader user's Enter would."""
        node = wait_for(f'{role} "{name}"', lambda: self.find(role, name, root=root, showing=showing))
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            raise AssertionError(f'{role} "{name}" has no Press action, only {names}')
        action.doAction(names.index("Press"))
        return node

    def names(self, role, pattern, root=None):
        pyatspi = self.pyatspi
        return [node.name for node in self.find_all(
            root or self.app,
            lambda node: node.getRoleName() == role and re.fullmatch(pattern, node.name) is not None
            and node.getState().contains(pyatspi.STATE_SHOWING))]
