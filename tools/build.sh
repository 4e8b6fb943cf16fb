#!/usr/bin/env bash
# build.sh [--target <name>]... [x86_64|i686|native|fuzz|all]...: installs what is
# missing, configures and builds (only the targets named, when some are).
# Build folders: build/x86_64 (built and tested under Wine), build/i686 (the
# programs and the simulated DLLs only: nothing 32-bit runs here), build/native (the window-free libraries and their table tests, host gcc
# with the sanitizers) and build/fuzz (their fuzz targets, clang and libFuzzer).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
# A compiler cache (CMAKE_CXX_COMPILER_LAUNCHER=ccache) keys sources by their
# paths below the tree, so that every clone and worktree of it shares its objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
# The build's progress: a line as it starts, at each tenth of it, and at least
# every 15 s in between, so that a long first build is seen moving; the whole
# output goes to the build folder's log.
progress() {
  local line finished total step last=-1 shown=0 now
  # Read line by line as ninja writes them (awk would wait for a block of them).
  while IFS= read -r line; do
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    finished=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    step=$((10 * finished / total))
    printf -v now '%(%s)T' -1
    if [ "$step" -gt "$last" ] || [ $((now - shown)) -ge 15 ]; then
      echo "[build] $1 $((100 * finished / total))% ($finished of $total steps)" >&2
      last=$step shown=$now
    fi
  done
}
only=()
while [ "${1:-}" = --target ]; do only+=(--target "$2"); shift 2; done
archs=${*:-all}
[ "$archs" = all ] && archs="x86_64 i686 native fuzz"
for arch in $archs; do
  dir="$root/build/$arch"
  mkdir -p "$dir"
  echo "[build] $arch" >&2
  [ -f "$dir/build.ninja" ] || echo "[build] $arch: configuring" >&2
  targets=("${only[@]}")
  case $arch in
    i686) targets=(--target programs) ;;&
    native) config=(-DORVIX_NATIVE=ON -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++) ;;
    fuzz) config=(-DORVIX_NATIVE=ON -DORVIX_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    *) config=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake"
               -DORVIX_DEPS_CACHE="$("$root/tools/deps-cache")") ;;
  esac
  if { [ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja "${config[@]}"; } >"$dir/build.log" 2>&1 &&
     cmake --build "$dir" "${targets[@]}" 2>&1 | tee -a "$dir/build.log" | progress "$arch"; then
    continue
  fi
  grep -E 'error|Error|FAILED|warning' "$dir/build.log" | head -40 >&2
  echo "[build] $arch failed; the whole log is $dir/build.log" >&2
  exit 1
done
