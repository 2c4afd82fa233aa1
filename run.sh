#!/usr/bin/env bash
# Sets everything up and starts Lumoria with the shipped drawing history.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/build.sh"
exec "$root/build/release/bin/lumoria-cli" history --db "$root/assets/NY-Lumo.mdb"
