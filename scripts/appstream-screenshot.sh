#!/usr/bin/env bash
# Takes the screenshot the AppStream metadata names: the main window after
# Load History, at scale 1, on a virtual display with a window manager:
#   scripts/appstream-screenshot.sh     (writes dist/screenshots/main-window.png)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$root/build/release/bin/lumoria"
[ -x "$program" ] || "$root/scripts/build.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

QT_SCALE_FACTOR=1 dbus-run-session -- /usr/bin/python3 -B - "$root/tests/shell" "$program" \
    "$root/assets/NY-Lumo.mdb" "$work/screen.png" <<'EOF'
import subprocess
import sys
import time

sys.path.insert(0, sys.argv[1])
from atspi_session import LumoriaSession, wait_for  # noqa: E402

program, history, path = sys.argv[2:5]
with LumoriaSession(program, history, screen="1600x1200x24", window_manager=True) as session:
    window = session.main_window()
    session.press("push button", "Load History", window)
    wait_for("the balls", lambda: len(session.names("label", r"(Lumo )?Ball.*: \d+", window)) == 6)
    time.sleep(0.5)  # let the last change paint
    subprocess.run(["import", "-window", "root", path], check=True)
EOF
# The window alone (with its frame), without the empty screen around it.
convert "$work/screen.png" -trim +repage -strip "$root/dist/screenshots/main-window.png"
echo "wrote $root/dist/screenshots/main-window.png"
