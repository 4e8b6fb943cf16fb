#!/usr/bin/env bash
# run.sh: sets up a fresh Debian 12 machine if needed, builds, and runs Orvix
# under Wine on the current display (or a private one when there is none).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" x86_64
cd "$root/build/x86_64/bin"
exec "$root/tools/wine-session.sh" "$root/build/x86_64/wineprefix" --display \
  "$root/tools/wine-exec" orvix.exe "$@"
