#!/usr/bin/env bash
# test.sh [ctest arguments]: sets up a fresh Debian 12 machine if needed, builds
# both programs for x86-64 and i686, and runs every test of the x86-64 build
# under Wine on a private display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" all
cd "$root/build/x86_64"
"$root/tools/wine-session.sh" "$root/build/x86_64/wineprefix" \
  ctest --output-on-failure -j "$(nproc)" "$@"
