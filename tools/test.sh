#!/usr/bin/env bash
# test.sh [ctest arguments]: sets up a fresh Debian 12 machine if needed, builds
# both programs for x86-64 and i686 and runs every test of the x86-64 build
# under Wine on a private display. Meanwhile the i686 tree builds, and the
# window-free libraries are built natively and run under the sanitizers: their
# table tests, then each of their fuzz targets for a fixed, short number of
# executions (tools/fuzz.sh runs them longer). The exit code is 0 only when all
# of it passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"

# The Wine prefix is made while the x86-64 tree builds.
prefix=$root/build/x86_64/wineprefix
mkdir -p "$root/build/x86_64"
"$root/tools/wine-session.sh" "$prefix" true >"$root/build/wine-prefix.log" 2>&1 &
prefix_job=$!
"$root/tools/build.sh" x86_64 || { wait "$prefix_job" || true; exit 1; }
prefix_status=0
wait "$prefix_job" || prefix_status=$?
if [ "$prefix_status" != 0 ]; then
  cat "$root/build/wine-prefix.log"
  exit 1
fi

# The Wine suites mostly wait on their windows, the desktop ones one at a
# time: the other trees take the spare processor time, at a lower priority.
others_log=$root/build/native-run.log
(
  status=0
  nice -n 10 "$root/tools/build.sh" i686 || status=1
  nice -n 10 "$root/tools/build.sh" native fuzz || exit 1
  for native in native fuzz; do
    echo "[test] $native"
    (cd "$root/build/$native" && nice -n 10 ctest --output-on-failure -j "$(nproc)" "$@") || status=1
  done
  exit $status
) >"$others_log" 2>&1 &
others=$!

status=0
cd "$root/build/x86_64"
"$root/tools/wine-session.sh" "$prefix" ctest --output-on-failure -j "$(nproc)" "$@" || status=1
wait "$others" || status=1
cat "$others_log"
exit $status
