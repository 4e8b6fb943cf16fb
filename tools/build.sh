#!/usr/bin/env bash
# build.sh [x86_64|i686|all]: installs what is missing, configures and builds.
# Build folders: build/x86_64 (built and tested) and build/i686 (built only).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
archs=${1:-all}
[ "$archs" = all ] && archs="x86_64 i686"
for arch in $archs; do
  dir="$root/build/$arch"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" >/dev/null
  fi
  echo "[build] $arch" >&2
  cmake --build "$dir" -- -k 0 | grep -v '^\[[0-9]*/[0-9]*\] ' || true
  test "${PIPESTATUS[0]}" -eq 0
done
