#!/usr/bin/env bash
# deps-build.sh [--check] [--arch x86_64|i686]... [library]...
# Cross-builds the third-party libraries (SQLite, pugixml, libjpeg-turbo, Mbed
# TLS's crypto library, the ZXing port's PDF417 reader and zint's PDF417
# writer) from Debian's own source packages, for both Windows architectures,
# into the cache outside the source tree that tools/deps-cache names.
# tools/setup.sh runs it once the Debian packages it needs are installed.
# It builds only what is missing: also in a cache made before a library was
# added, or one that a stopped run left half-built, which it says and takes
# up where that run stopped.
#
# Every clone and job on the machine shares the cache, so a run holds its lock
# (flock on <cache>/.lock) from its first look at what is missing to its last
# write, and a second run waits for it, saying so. A source package lands in
# the cache only once unpacked, a library only once built (each in one move),
# and "<cache>/.building" names the run that is building: a stopped run leaves
# nothing that passes for whole.
#
# --check: exits 0 when the cache is complete, 1 otherwise; builds nothing.
# Architectures or libraries named (sqlite3 pugixml jpeg mbedcrypto
# zxingpdf417 zint): only those.
set -euo pipefail
shopt -s inherit_errexit

TOOLS=$(cd "$(dirname "$0")" && pwd)
CACHE=$("$TOOLS/deps-cache")
ARCHS=(x86_64 i686)
LIBS=(sqlite3 pugixml jpeg mbedcrypto zxingpdf417 zint)
JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

log() { printf '[setup] %s\n' "$*" >&2; }

check_only=0
archs=() libs=()
while [ $# -gt 0 ]; do
  case $1 in
    --check) check_only=1 ;;
    --arch) archs+=("$2"); shift ;;
    *) libs+=("$1") ;;
  esac
  shift
done
[ ${#archs[@]} -gt 0 ] && ARCHS=("${archs[@]}")
[ ${#libs[@]} -gt 0 ] && LIBS=("${libs[@]}")

# The cache is complete when no run is building it and every library is there
# for every architecture (and the sqlite3 shell's source beside SQLite's, for
# the browser's benchmark).
complete() {
  [ -f "$CACHE/.done" ] && [ ! -f "$CACHE/.building" ] || return 1
  local arch lib
  for lib in "${LIBS[@]}"; do
    [ "$lib" != sqlite3 ] || [ -f "$CACHE/src/amalgamation/shell.c" ] || return 1
    for arch in "${ARCHS[@]}"; do
      [ -f "$CACHE/$arch/lib/lib$lib.a" ] || return 1
    done
  done
}

if [ "$check_only" = 1 ]; then complete; exit; fi
complete && exit 0

mkdir -p "$CACHE/src"
exec 9>>"$CACHE/.lock"
if ! flock -n 9; then
  log "another set-up is building the third-party libraries in $CACHE: waiting for it"
  flock 9
fi
# That one may have finished what this one came for.
complete && exit 0
if [ -f "$CACHE/.building" ]; then
  log "the third-party libraries in $CACHE were left half-built ($(cat "$CACHE/.building")): going on from there"
fi
printf 'a set-up started %s, process %s on %s\n' "$(date '+%Y-%m-%d %H:%M:%S')" "$$" "$(uname -n)" \
  >"$CACHE/.building"
rm -f "$CACHE/.done"
# Whatever a stopped run was making, under the lock no run is making it now.
rm -rf "$CACHE"/build-* "$CACHE"/src/.unpack-*

cd "$CACHE/src"

# Runs a build step with its output in a log (compilers' notes and all), shown
# only when the step fails.
quietly() { # log file, command...
  local file=$1; shift
  if ! "$@" >>"$file" 2>&1; then
    tail -n 40 "$file" >&2
    log "failed; the whole output is $file"
    return 1
  fi
}

# Unpacks into a folder of its own, then moves the tree into place.
unpacked() { # package, unpack command...
  local into=".unpack-$1"; shift
  rm -rf "$into" && mkdir "$into"
  (cd "$into" && "$@")
  mv "$into"/* . && rmdir "$into"
}
unpack_dsc() { # .dsc file
  dpkg-source -x --skip-patches "../$1" >/dev/null 2>&1 || { rm -rf ./*; dpkg-source -x "../$1" >/dev/null; }
}
fetch() { # package, directory glob
  if ! compgen -G "$2" >/dev/null; then
    log "fetching source package $1"
    quietly "$CACHE/src/fetch.log" apt-get source -qq --download-only "$1"
    unpacked "$1" unpack_dsc "$(ls "$1"_*.dsc | head -n1)"
  fi
  compgen -G "$2" | head -n1
}

# A whole file into its place in one move.
place() { # file, target
  cp "$1" "$2.part" && mv -f "$2.part" "$2"
}

# Each library's source, fetched (and SQLite's amalgamation generated) once for both architectures.
prepare_sqlite3() {
  SQLITE_DIR=$(fetch sqlite3 'sqlite3-3*/')
  local f have=1
  for f in sqlite3.c sqlite3.h shell.c; do [ -f "amalgamation/$f" ] || have=0; done
  [ "$have" = 0 ] || return 0
  log "generating sqlite3.c and shell.c"
  if [ ! -f sqlite-build/Makefile ]; then
    rm -rf sqlite-build && mkdir -p sqlite-build
    ( cd sqlite-build && "$CACHE/src/$SQLITE_DIR/configure" --disable-tcl >/dev/null )
  fi
  mkdir -p amalgamation
  ( cd sqlite-build && make -s sqlite3.c shell.c >/dev/null )
  for f in sqlite3.c sqlite3.h shell.c; do place "sqlite-build/$f" "amalgamation/$f"; done
}
prepare_pugixml() { PUGI_DIR=$(fetch pugixml 'pugixml-1*/'); }
prepare_jpeg() { JPEG_DIR=$(fetch libjpeg-turbo 'libjpeg-turbo-2*/'); }
prepare_mbedcrypto() { TLS_DIR=$(fetch mbedtls 'mbedtls-2*/'); }
# The ZXing C++ port that qzxing carries (its PDF417 reader); only the
# upstream tarball is needed, so a missing Debian packaging tarball is no matter.
prepare_zxingpdf417() {
  if ! compgen -G 'qzxing-3*/' >/dev/null; then
    log "fetching source package qzxing"
    apt-get source -qq --download-only qzxing >/dev/null 2>&1 || true
    unpacked qzxing tar xf "$(ls "$PWD"/qzxing_*.orig.tar.* | head -n1)"
  fi
  QZXING_DIR=$(compgen -G 'qzxing-3*/' | head -n1)
}
prepare_zint() { ZINT_DIR=$(fetch zint 'zint-2*/'); }

# Each library for one architecture: triplet, install folder, scratch folder.
# What it installs ends with its library file, so that the file says it is whole.
build_sqlite3() {
  quietly "$3/sqlite3.log" "$1-gcc-posix" -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
    -c "$CACHE/src/amalgamation/sqlite3.c" -o "$3/sqlite3.o"
  cp "$CACHE/src/amalgamation/sqlite3.h" "$2/include/"
  "$1-ar" rcs "$3/libsqlite3.a" "$3/sqlite3.o"
}
build_pugixml() {
  quietly "$3/pugixml.log" "$1-g++-posix" -O2 -c "$CACHE/src/$PUGI_DIR/src/pugixml.cpp" -o "$3/pugixml.o"
  cp "$CACHE/src/$PUGI_DIR/src/pugixml.hpp" "$CACHE/src/$PUGI_DIR/src/pugiconfig.hpp" "$2/include/"
  "$1-ar" rcs "$3/libpugixml.a" "$3/pugixml.o"
}
# CMake's cross-compiling settings for the triplet, in CROSS.
cross() {
  local proc=AMD64; [ "$1" = i686-w64-mingw32 ] && proc=X86
  CROSS=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="$proc"
    -DCMAKE_C_COMPILER="$1-gcc-posix" -DCMAKE_RC_COMPILER="$1-windres")
}
build_jpeg() {
  cross "$1"
  quietly "$3/jpeg.log" cmake -S "$CACHE/src/$JPEG_DIR" -B "$3/jpeg" "${CROSS[@]}" -DCMAKE_ASM_NASM_COMPILER=nasm \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DCMAKE_INSTALL_PREFIX="$2"
  quietly "$3/jpeg.log" cmake --build "$3/jpeg" --target jpeg-static
  cp "$CACHE/src/$JPEG_DIR/jpeglib.h" "$CACHE/src/$JPEG_DIR/jmorecfg.h" "$CACHE/src/$JPEG_DIR/jerror.h" \
    "$3/jpeg/jconfig.h" "$2/include/"
  mv "$3/jpeg/libjpeg.a" "$3/"
}
build_mbedcrypto() {
  # Only the crypto library (RSA, SHA, the DRBG): no TLS, programs or tests.
  cross "$1"
  quietly "$3/tls.log" cmake -S "$CACHE/src/$TLS_DIR" -B "$3/tls" "${CROSS[@]}" -DENABLE_PROGRAMS=OFF \
    -DENABLE_TESTING=OFF -DMBEDTLS_FATAL_WARNINGS=OFF -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DUSE_SHARED_MBEDTLS_LIBRARY=OFF
  quietly "$3/tls.log" cmake --build "$3/tls" --target mbedcrypto
  rm -rf "$2/include/mbedtls" "$2/include/psa"
  cp -r "$CACHE/src/$TLS_DIR/include/mbedtls" "$CACHE/src/$TLS_DIR/include/psa" "$2/include/"
  mv "$3/tls/library/libmbedcrypto.a" "$3/"
}
# Compiles each file of a list, $JOBS at a time: compiler, flags..., then the list
# and the objects' folder as the last two arguments.
compile_list() {
  local n=$# i=$(($# - 1))
  local list=${!i} objects=${!n}
  # shellcheck disable=SC2016
  xargs -P "$JOBS" -I{} sh -c 'o="$1/$(echo "$2" | md5sum | cut -c1-12).o"; shift 2; "$@" -c "$0" -o "$o"' \
    {} "$objects" {} "${@:1:n-2}" <"$list"
}
build_zxingpdf417() {
  # The port's common core, its PDF417 reader and the big integers of its
  # numeric mode, no other format. It holds its objects in Qt's shared
  # pointer: two small headers stand in for Qt.
  local zx="$CACHE/src/$QZXING_DIR/src/zxing" inc="$2/include/zxingpdf417"
  rm -rf "$inc" && mkdir -p "$inc" "$3/zxing"
  write_qt_stand_in "$inc"
  find "$zx/zxing" -maxdepth 1 -name '*.cpp' ! -name MultiFormatReader.cpp >"$3/zxing.list"
  # The text decoder is built from a mended copy (tools/patches), the rest as it comes.
  local decoder="$zx/zxing/pdf417/decoder/PDF417DecodedBitStreamParser.cpp"
  mkdir -p "$3/zxing-mended"
  patch -s -o "$3/zxing-mended/$(basename "$decoder")" "$decoder" "$TOOLS/patches/qzxing-pdf417-decoder.patch"
  find "$zx/zxing/common" "$zx/zxing/pdf417" -name '*.cpp' ! -name "$(basename "$decoder")" >>"$3/zxing.list"
  echo "$3/zxing-mended/$(basename "$decoder")" >>"$3/zxing.list"
  find "$zx/bigint" -name '*.cc' >>"$3/zxing.list"
  quietly "$3/zxing.log" compile_list "$1-g++-posix" -std=c++17 -O2 -w -I"$inc" -I"$zx" -I"$zx/zxing" \
    "$3/zxing.list" "$3/zxing"
  ( cd "$zx" && find zxing bigint \( -name '*.h' -o -name '*.hh' \) -exec cp --parents {} "$inc/" \; )
  "$1-ar" rcs "$3/libzxingpdf417.a" "$3"/zxing/*.o
}
build_zint() {
  # The tests draw their PDF417 bitmaps with it; no PNG output.
  mkdir -p "$3/zint"
  find "$CACHE/src/$ZINT_DIR/backend" -maxdepth 1 -name '*.c' ! -name dllversion.c >"$3/zint.list"
  quietly "$3/zint.log" compile_list "$1-gcc-posix" -O2 -w -DNO_PNG "$3/zint.list" "$3/zint"
  cp "$CACHE/src/$ZINT_DIR/backend/zint.h" "$CACHE/src/$ZINT_DIR/backend/zintconfig.h" "$2/include/"
  "$1-ar" rcs "$3/libzint.a" "$3"/zint/*.o
}
# Qt's QSharedPointer, as much of it as the ZXing port uses, over std::shared_ptr;
# and the standard headers Qt's own header brought in with it.
write_qt_stand_in() {
  cat >"$1/QSharedPointer" <<'QT'
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
template <class T>
class QSharedPointer : public std::shared_ptr<T> {
public:
    QSharedPointer() = default;
    QSharedPointer(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    explicit QSharedPointer(U* p) : std::shared_ptr<T>(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    QSharedPointer(const QSharedPointer<U>& other) : std::shared_ptr<T>(other) {}
    bool isNull() const { return !*this; }
    T* data() const { return this->get(); }
    void clear() { this->reset(); }
};
QT
  echo '#pragma once' >"$1/qglobal.h"
}

declare -A NAMES=([sqlite3]=SQLite [pugixml]=pugixml [jpeg]=libjpeg-turbo [mbedcrypto]="Mbed TLS crypto"
  [zxingpdf417]="the ZXing PDF417 reader" [zint]=zint)

missing_in() { # architecture, library
  [ ! -f "$CACHE/$1/lib/lib$2.a" ]
}

for lib in "${LIBS[@]}"; do
  for arch in "${ARCHS[@]}"; do
    if missing_in "$arch" "$lib" || { [ "$lib" = sqlite3 ] && [ ! -f amalgamation/shell.c ]; }; then
      "prepare_$lib"
      break
    fi
  done
done

build_arch() { # architecture: builds each library that is missing there
  local tri=$1-w64-mingw32 out="$CACHE/$1" tmp="$CACHE/build-$1" lib
  mkdir -p "$out/lib" "$out/include"
  for lib in "${LIBS[@]}"; do
    missing_in "$1" "$lib" || continue
    log "cross-building ${NAMES[$lib]} for $tri"
    rm -rf "$tmp" && mkdir -p "$tmp"
    "build_$lib" "$tri" "$out" "$tmp"
    mv -f "$tmp/lib$lib.a" "$out/lib/"
  done
  rm -rf "$tmp"
}
pids=()
for arch in "${ARCHS[@]}"; do
  build_arch "$arch" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for arch in "${ARCHS[@]}"; do
  for lib in "${LIBS[@]}"; do
    missing_in "$arch" "$lib" && { log "missing after the build: $arch lib$lib.a"; status=1; }
  done
done
[ "$status" = 0 ] || exit 1
touch "$CACHE/.done"
rm -f "$CACHE/.building"
log "third-party libraries ready in $CACHE"
