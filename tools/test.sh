#!/usr/bin/env bash
# test.sh [ctest arguments]: sets up a fresh Debian 12 machine if needed, builds
# both programs for x86-64 and i686 and the window-free libraries natively, runs
# every test of the x86-64 build under Wine on a private display, then the
# libraries' table tests under the sanitizers and each of their fuzz targets for
# a fixed, short number of executions (tools/fuzz.sh runs them longer).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" all
status=0
cd "$root/build/x86_64"
"$root/tools/wine-session.sh" "$root/build/x86_64/wineprefix" \
  ctest --output-on-failure -j "$(nproc)" "$@" || status=1
for native in native fuzz; do
  echo "[test] $native" >&2
  (cd "$root/build/$native" && ctest --output-on-failure -j "$(nproc)" "$@") || status=1
done
exit $status
