#!/usr/bin/env bash
# Screenshots of every window at scale factors 1, 1.5 and 2 and with a dark
# Fusion palette, on a virtual display with a window manager, for looking at
# by eye:  scripts/screenshots.sh [OUT_DIR]   (default build/screenshots)
# Each picture is the whole screen; a trimmed copy (trim-*.png) shows the
# window alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$root/build/screenshots}")"
program="$root/build/release/bin/lumoria"
[ -x "$program" ] || "$root/scripts/build.sh"
mkdir -p "$out"

shoot() { # prefix, then environment assignments and -- and lumoria options
  local prefix=$1; shift
  local env_vars=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do env_vars+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  env "${env_vars[@]}" dbus-run-session -- /usr/bin/python3 -B "$root/tests/shell/atspi_screenshots.py" "$program" "$root/assets/NY-Lumo.mdb" \
    "$out" "$prefix" "$@"
}

shoot x1 QT_SCALE_FACTOR=1
shoot x1.5 QT_SCALE_FACTOR=1.5
shoot x2 QT_SCALE_FACTOR=2
shoot dark QT_SCALE_FACTOR=1 GTK_THEME=Adwaita:dark -- -style fusion

for shot in "$out"/x*.png "$out"/dark-*.png; do
  convert "$shot" -trim +repage "$out/trim-$(basename "$shot")"
done
echo "Screenshots in $out"
