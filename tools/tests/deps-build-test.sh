#!/usr/bin/env bash
# deps-build-test.sh PUGIXML_SOURCE_FOLDER: the third-party cache's step
# (tools/deps-build.sh) on one small library, pugixml for x86-64, in a cache
# of its own seeded with that source folder:
# - two runs at once build it once, and both end well;
# - a run stopped while it builds leaves a cache that nothing takes for whole,
#   and the next run says it was left half-built and finishes it.
set -euo pipefail
tools=$(cd "$(dirname "$0")/.." && pwd)
source_folder=$(cd "$1" && pwd)
work=$(mktemp -d)
runs=()
cleanup() {
  local pid
  for pid in "${runs[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export ORVIX_DEPS_CACHE=$work/cache
cache=$ORVIX_DEPS_CACHE
library=$cache/x86_64/lib/libpugixml.a

fail() { echo "FAIL: $*" >&2; exit 1; }
# One run of the step, in a process group of its own, its output in the log named.
start() {
  setsid "$tools/deps-build.sh" --arch x86_64 pugixml >"$work/$1.log" 2>&1 &
  runs+=($!)
}
builds() { cat "$work"/*.log | grep -c 'cross-building pugixml for x86_64-w64-mingw32' || true; }
# The archive holds the library's object: it was written whole.
whole() { x86_64-w64-mingw32-ar t "$library" | grep -qx pugixml.o; }
fresh_cache() {
  rm -rf "$cache" "$work"/*.log
  mkdir -p "$cache/src"
  cp -r "$source_folder" "$cache/src/"
}

echo "two runs at once"
fresh_cache
start first
start second
wait "${runs[0]}" || fail "the first run failed: $(cat "$work/first.log")"
wait "${runs[1]}" || fail "the second run failed: $(cat "$work/second.log")"
runs=()
[ "$(builds)" = 1 ] || fail "pugixml was built $(builds) times: $(cat "$work"/*.log)"
whole || fail "no whole library after both runs"
{ [ -f "$cache/.done" ] && [ ! -f "$cache/.building" ]; } || fail "the cache does not say it is complete"
"$tools/deps-build.sh" --check --arch x86_64 pugixml || fail "--check does not find the cache complete"

echo "a run stopped while it builds"
fresh_cache
start stopped
for _ in $(seq 6000); do
  [ "$(builds)" = 1 ] && break
  kill -0 "${runs[0]}" 2>/dev/null || fail "the run ended before it built: $(cat "$work/stopped.log")"
  sleep 0.1
done
[ "$(builds)" = 1 ] || fail "the run never started building"
kill -TERM -- "-${runs[0]}"
wait "${runs[0]}" && fail "the stopped run ended well"
runs=()
# Whether or not the library made it before the stop, nothing passes for a whole cache.
[ -f "$cache/.building" ] || fail "a half-built cache is not marked"
! "$tools/deps-build.sh" --check --arch x86_64 pugixml || fail "--check takes the half-built cache for complete"
[ ! -f "$library" ] || whole || fail "a library was left half-written"
start resumed
wait "${runs[0]}" || fail "the next run failed: $(cat "$work/resumed.log")"
runs=()
grep -q 'were left half-built (a set-up started .*): going on from there' "$work/resumed.log" ||
  fail "the next run did not say the cache was half-built: $(cat "$work/resumed.log")"
whole || fail "no whole library after the next run"
{ [ -f "$cache/.done" ] && [ ! -f "$cache/.building" ]; } || fail "the cache does not say it is complete"
[ -z "$(find "$cache" -name '*.part' -o -name 'build-*' -o -name '.unpack-*')" ] || fail "scraps left in the cache"
echo "ok"
