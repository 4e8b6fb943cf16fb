#!/usr/bin/env bash
# test.sh [ctest arguments]: sets up a fresh Debian 12 machine if needed, builds
# both programs for x86-64 and i686 and runs every test of the x86-64 build
# under Wine on a private display. Meanwhile the window-free libraries are
# built natively and run under the sanitizers: their table tests, then each of
# their fuzz targets for a fixed, short number of executions (tools/fuzz.sh
# runs them longer). The exit code is 0 only when all of it passed.
#
# The Wine suites mostly wait on their windows, and the desktop ones run one at
# a time, so they start as soon as the test program with the longest chain of
# desktop suites (FIRST) is built, and everything else builds beside them: the
# rest of the x86-64 tree first (its suites follow FIRST's), then the i686
# tree, the native and the fuzz builds. The builds run at a much lower priority
# than the suites, whose windows must keep answering on time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
first=orvix_tests
"$root/tools/setup.sh"

# The machine's compiler cache, when it keeps one and no other launcher was chosen.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER+set}" ] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi

# The Wine prefix is made while the first test program builds.
prefix=$root/build/x86_64/wineprefix
mkdir -p "$root/build/x86_64"
"$root/tools/wine-session.sh" "$prefix" true >"$root/build/wine-prefix.log" 2>&1 &
prefix_job=$!
built=0
"$root/tools/build.sh" --target "$first" x86_64 || built=1
prefix_status=0
wait "$prefix_job" || prefix_status=1
if [ "$built$prefix_status" != 00 ]; then
  [ "$prefix_status" = 0 ] || cat "$root/build/wine-prefix.log"
  exit 1
fi

logs=$root/build
(nice -n 10 "$root/tools/build.sh" x86_64) >"$logs/x86_64-rest.log" 2>&1 &
rest=$!
(
  status=0
  nice -n 19 "$root/tools/build.sh" i686 || status=1
  nice -n 19 "$root/tools/build.sh" native fuzz || exit 1
  for native in native fuzz; do
    echo "[test] $native"
    (cd "$root/build/$native" && nice -n 19 ctest --output-on-failure -j "$(nproc)" "$@") || status=1
  done
  exit $status
) >"$logs/native-run.log" 2>&1 &
others=$!

status=0
cd "$root/build/x86_64"
wine_ctest() { "$root/tools/wine-session.sh" "$prefix" ctest --output-on-failure -j "$(nproc)" "$@"; }
wine_ctest -L "^$first\$" "$@" || status=1
if wait "$rest"; then
  wine_ctest -LE "^$first\$" "$@" || status=1
else
  cat "$logs/x86_64-rest.log"
  status=1
fi
wait "$others" || status=1
cat "$logs/native-run.log"
exit $status
