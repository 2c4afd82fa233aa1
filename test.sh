#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/build.sh"
cd "$root"
export QT_QPA_PLATFORM=offscreen
ctest --preset release -j"$(nproc)" "$@"
