#!/usr/bin/env bash
# test.sh [ctest arguments]: sets up a fresh Debian 12 machine if needed, builds
# both programs for x86-64 and i686 and runs every test of the x86-64 build
# under Wine on a private display. Meanwhile the window-free libraries are built
# natively and run under the sanitizers: their table tests, then each of their
# fuzz targets for a fixed, short number of executions (tools/fuzz.sh runs them
# longer). The exit code is 0 only when all of it passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" x86_64 i686

# The Wine suites mostly wait on their windows, one at a time: the native work
# takes the spare processor time, at a lower priority.
native_log=$root/build/native-run.log
(
  status=0
  nice -n 10 "$root/tools/build.sh" native fuzz || exit 1
  for native in native fuzz; do
    echo "[test] $native"
    (cd "$root/build/$native" && nice -n 10 ctest --output-on-failure -j "$(nproc)" "$@") || status=1
  done
  exit $status
) >"$native_log" 2>&1 &
native=$!

status=0
cd "$root/build/x86_64"
"$root/tools/wine-session.sh" "$root/build/x86_64/wineprefix" \
  ctest --output-on-failure -j "$(nproc)" "$@" || status=1
wait "$native" || status=1
cat "$native_log"
exit $status
