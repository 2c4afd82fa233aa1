#!/usr/bin/python3
"""Screenshots of every window of the running program, for looking at by eye.

Usage (scripts/screenshots.sh runs it once per look):
    dbus-run-session -- /usr/bin/python3 atspi_screenshots.py LUMORIA HISTORY OUT_DIR PREFIX [lumoria options...]

Starts a virtual display with a window manager (openbox), then lumoria, and drives it
through its accessible actions: the splash, the main window before and after
Load History, during and after a Quick Pick, while the simulator runs, at its
maximum count and after it, the drawing viewer, the results entry and search windows and the
About window. Each picture is the whole
screen (import -window root), named OUT_DIR/PREFIX-<what>.png.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import LumoriaSession, wait_for  # noqa: E402

RETURN_KEYSYM = 0xFF0D
TAB_KEYSYM = 0xFF09


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    program, history, out_dir, prefix = sys.argv[1:5]
    options = sys.argv[5:]
    os.makedirs(out_dir, exist_ok=True)

    def shot(what):
        path = os.path.join(out_dir, f"{prefix}-{what}.png")
        time.sleep(0.4)  # let the last change paint
        subprocess.run(["import", "-window", "root", path], check=True)
        print("wrote", path)

    with LumoriaSession(program, history, extra_args=options, screen="1600x1200x24",
                        window_manager=True) as session:
        pyatspi = session.pyatspi
        shot("splash")
        window = session.main_window()
        shot("main-start")

        session.press("push button", "Load History", window)
        wait_for("the balls", lambda: len(session.names("label", r"(Lumo )?Ball.*: \d+", window)) == 6)
        shot("main-history")

        session.press("push button", "Quick Pick", window)
        time.sleep(1.3)
        shot("main-quickpick-reveal")
        wait_for("the pick to finish", lambda: session.find("push button", "Quick Pick", root=window)
                 .getState().contains(pyatspi.STATE_SENSITIVE))
        shot("main-quickpick")

        session.press("push button", "Start", window)
        wait_for("the simulator's count", lambda: session.find("label", pattern=r"Simulations: [\d,]+", root=window))
        time.sleep(3)
        shot("main-simulating")
        # Left to run, the simulator stops at its maximum and says so.
        alert = wait_for("the maximum message", lambda: session.find("alert", "Lumoria"), timeout=180)
        shot("main-simulator-maximum")
        session.press("push button", "OK", alert)
        wait_for("the simulated ranking", lambda: session.find("label", "Top Numbers from Simulated Games", root=window))
        shot("main-simulator-stopped")

        # The drawing viewer, from the keyboard: Tab to the Lumo Ball list, Enter on its first row.
        session.press("push button", "Show History", window)
        tree = session.find("tree", "Lumo Balls", root=window)
        for _ in range(15):
            if tree.getState().contains(pyatspi.STATE_FOCUSED):
                break
            pyatspi.Registry.generateKeyboardEvent(TAB_KEYSYM, None, pyatspi.KEY_SYM)
            time.sleep(0.3)
        time.sleep(0.3)

        def viewer_shown():
            # Enter again if the first one came before the list was ready for it.
            pyatspi.Registry.generateKeyboardEvent(RETURN_KEYSYM, None, pyatspi.KEY_SYM)
            return wait_for("the drawing viewer", lambda: session.find("frame", "Drawing Results"), timeout=3)

        viewer = wait_for("the drawing viewer", viewer_shown, timeout=15, interval=0)
        shot("viewer")
        session.press("push button", "Close", viewer)

        session.press("push button", "Enter Results", window)
        entry = wait_for("the entry window", lambda: session.find("frame", "Enter Drawing Results - Lumoria"))
        shot("enter-results")
        session.press("push button", "Cancel", entry)

        session.press("menu item", "Get results for a specific date", window, showing=False)
        wait_for("the search window", lambda: session.find("frame", "Search History for Winners by Date"))
        shot("search")

        session.press("menu item", "About the NY Lottery Quorvex", window, showing=False)
        wait_for("the About window", lambda: session.find("frame", "About The CT Lottery Quorvex"))
        shot("about")
    return 0


if __name__ == "__main__":
    sys.exit(main())
