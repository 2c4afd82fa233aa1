#!/usr/bin/python3
"""What a screen reader finds in the running program, read over AT-SPI.

Usage (as CTest runs it):
    dbus-run-session -- /usr/bin/python3 atspi_main_window.py LUMORIA HISTORY

Starts lumoria against a copy of HISTORY, presses "Load History" and "Quick
Pick" through their accessible actions, and reads the balls, captions, status
bar and lists back as a screen reader would. Exits 77 (skipped) only when
AT-SPI itself cannot run here.
"""

import os
import re
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import SKIP, LumoriaSession, Skip, wait_for  # noqa: E402

MAIN_BALL = r"Ball [1-5]: (\d+)"
LUMO_BALL = r"Lumo Ball: (\d+)"


def ball_numbers(session, window):
    """The six numbers the balls say, once all six say one; else None."""
    mains = session.names("label", MAIN_BALL, window)
    bonus = session.names("label", LUMO_BALL, window)
    if len(mains) != 5 or len(bonus) != 1:
        return None
    by_ball = sorted(mains, key=lambda name: name.split(":")[0])
    return [int(re.fullmatch(MAIN_BALL, name).group(1)) for name in by_ball] + [
        int(re.fullmatch(LUMO_BALL, bonus[0]).group(1))]


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(program, history):
    with LumoriaSession(program, history) as session:
        window = session.main_window()
        # Before a load the balls are empty and say nothing.
        check(session.names("label", r"(Lumo )?Ball.*", window) == [],
              "empty balls should say nothing")
        check(session.find("label", "Click Load History to get started", root=window) is not None,
              "the start caption is not readable")

        session.press("push button", "Load History", window)
        numbers = wait_for("the six balls to say their numbers", lambda: ball_numbers(session, window))
        check(all(1 <= n <= 56 for n in numbers[:5]) and 1 <= numbers[5] <= 52, f"ball numbers {numbers}")
        check(len(set(numbers[:5])) == 5, f"main balls repeat a number: {numbers}")
        print("after Load History the balls say:", sorted(session.names("label", r"(Lumo )?Ball.*", window)))

        games = wait_for("the games caption", lambda: session.find("label", pattern=r"History Games: \d+",
                                                                   root=window))
        first = session.find("label", pattern=r"First Game in History: \S+ ?", root=window)
        last = session.find("label", pattern=r"Last Game in History: \S+ ?", root=window)
        check(first is not None and last is not None, "the status bar panels are not readable")
        print("captions:", games.name, "|", first.name, "|", last.name)

        for list_name, rows in (("Numbers", 56), ("Lumo Balls", 52)):
            tree = session.find("tree", list_name, root=window)
            check(tree is not None, f'no list named "{list_name}"')
            table = tree.queryTable()
            check(table.nRows == rows, f'"{list_name}" has {table.nRows} rows, not {rows}')
            row = [table.getAccessibleAt(0, column).name for column in range(table.nColumns)]
            check(row[0].isdigit() and row[1].isdigit() and row[2], f'first row of "{list_name}": {row}')
            print(f'"{list_name}" first row:', row)

        # A Quick Pick changes every ball's name as it is revealed; a screen
        # reader must hear the new numbers, not the history's.
        session.press("push button", "Quick Pick", window)
        wait_for("the Quick Pick caption", lambda: session.find("label", "Here are your Quick Picks!",
                                                               root=window))
        picked = wait_for("the pick to finish", lambda: session.find(
            "push button", "Quick Pick", root=window).getState().contains(session.pyatspi.STATE_SENSITIVE)
            and ball_numbers(session, window), timeout=30)
        check(len(set(picked[:5])) == 5, f"the pick repeats a number: {picked}")
        numbers_list = session.find("tree", "Numbers", root=window).queryTable()
        listed = {int(numbers_list.getAccessibleAt(r, 0).name) for r in range(numbers_list.nRows)}
        check(listed == set(picked[:5]), f"the list shows {sorted(listed)}, the balls {picked[:5]}")
        print("after Quick Pick the balls say:", sorted(session.names("label", r"(Lumo )?Ball.*", window)))


def on_alarm(*_):
    raise TimeoutError("the test took over 150 s")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    # A hung bus must not hang the test run: the session is torn down on the alarm.
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(150)
    try:
        run(sys.argv[1], sys.argv[2])
    except Skip as reason:
        print(f"SKIP: {reason}")
        return SKIP
    finally:
        signal.alarm(0)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
