#!/usr/bin/env bash
# Sets everything up and starts Lumoria with the shipped drawing history.
#
# The history file lives in a data folder of the user's own
# (${XDG_DATA_HOME:-~/.local/share}/lumoria): the shipped NY-Lumo.mdb is copied
# there only when none is present, so rebuilding never overwrites entered
# results. Lumoria runs with that folder as its working directory.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/build.sh"

data="${LUMORIA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/lumoria}"
mkdir -p "$data"
# The program finds the file whatever the case of its name, and so does this.
if [ -z "$(find "$data" -maxdepth 1 -iname 'NY-Lumo.mdb' -print -quit)" ]; then
  cp "$root/assets/NY-Lumo.mdb" "$data/NY-Lumo.mdb"
  echo "Copied the sample history to $data/NY-Lumo.mdb"
fi
[ -e "$data/ballpop.wav" ] || cp "$root/assets/ballpop.wav" "$data/ballpop.wav"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  cat >&2 <<MSG
Lumoria is built, but there is no display to show its window on.
  - Run ./run.sh from a desktop session (X11 or Wayland), or
  - start it on a virtual display:  xvfb-run -a ./run.sh
The statistics are also available without a window:
  $root/build/release/bin/lumoria-cli history --db "$data/NY-Lumo.mdb"
MSG
  exit 1
fi

cd "$data"
exec "$root/build/release/bin/lumoria" "$@"
