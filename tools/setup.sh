#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine (clang and its fuzzer
# and sanitizer runtimes for the fuzz targets too, and zxing-cpp, the PDF417
# reader the native tests hold the simulators' one against) and prepares the
# third-party libraries (SQLite, pugixml, libjpeg-turbo, Mbed TLS's crypto
# library, the ZXing port's PDF417 reader and zint's PDF417 writer) from
# Debian's own source packages, cross-built for both Windows architectures
# into a cache outside the source tree. Safe to run again: it only
# does what is missing, also in a cache made before a library was added.
set -euo pipefail

PACKAGES=(cmake ninja-build make gcc g++ g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  googletest dpkg-dev tcl nasm wine wine64 fonts-wine fonts-liberation2 locales libxrandr2 libxrender1 libxinerama1
  libxcursor1 libxi6 libxcomposite1 libxxf86vm1 libxfixes3 xvfb x11-utils imagemagick socat
  clang libclang-rt-14-dev libzxing-dev)

TOOLS=$(cd "$(dirname "$0")" && pwd)
CACHE=$("$TOOLS/deps-cache")
ARCHS=(x86_64 i686)
LIBS=(sqlite3 pugixml jpeg mbedcrypto zxingpdf417 zint)
export DEBIAN_FRONTEND=noninteractive
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo

log() { printf '[setup] %s\n' "$*" >&2; }

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

enable_deb_src() {
  grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && return 1
  grep -qs '^deb-src' /etc/apt/sources.list && return 1
  log "enabling Debian source packages"
  $SUDO tee /etc/apt/sources.list.d/orvix-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  return 0
}

# The cache is complete when every library is there for every architecture
# (and the sqlite3 shell's source beside SQLite's, for the browser's benchmark).
complete() {
  [ -f "$CACHE/.done" ] || return 1
  [ -f "$CACHE/src/amalgamation/shell.c" ] || return 1
  local arch lib
  for arch in "${ARCHS[@]}"; do
    for lib in "${LIBS[@]}"; do
      [ -f "$CACHE/$arch/lib/lib$lib.a" ] || return 1
    done
  done
}

need_update=0
enable_deb_src && need_update=1
[ ${#missing[@]} -gt 0 ] && need_update=1
complete || need_update=1
if [ "$need_update" = 1 ]; then
  log "apt-get update"
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  log "installing: ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The programs run under the Brazilian Portuguese locale of their users.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR.utf8'; then
  log "generating the pt_BR.UTF-8 locale"
  $SUDO localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
fi

complete && exit 0
rm -f "$CACHE/.done"

mkdir -p "$CACHE/src"
cd "$CACHE/src"

fetch() { # package, directory glob
  if ! compgen -G "$2" >/dev/null; then
    log "fetching source package $1"
    apt-get source -qq --download-only "$1" >/dev/null 2>&1
    dpkg-source -x --skip-patches "$(ls "$1"_*.dsc | head -n1)" >/dev/null 2>&1 || \
      dpkg-source -x "$(ls "$1"_*.dsc | head -n1)" >/dev/null
  fi
  compgen -G "$2" | head -n1
}
SQLITE_DIR=$(fetch sqlite3 'sqlite3-3*/')
PUGI_DIR=$(fetch pugixml 'pugixml-1*/')
JPEG_DIR=$(fetch libjpeg-turbo 'libjpeg-turbo-2*/')
TLS_DIR=$(fetch mbedtls 'mbedtls-2*/')
# The ZXing C++ port that qzxing carries (its PDF417 reader); only the
# upstream tarball is needed, so a missing Debian packaging tarball is no matter.
if ! compgen -G 'qzxing-3*/' >/dev/null; then
  log "fetching source package qzxing"
  apt-get source -qq --download-only qzxing >/dev/null 2>&1 || true
  tar xf "$(ls qzxing_*.orig.tar.* | head -n1)"
fi
QZXING_DIR=$(compgen -G 'qzxing-3*/' | head -n1)
ZINT_DIR=$(fetch zint 'zint-2*/')

if [ ! -f "$CACHE/src/amalgamation/sqlite3.c" ] || [ ! -f "$CACHE/src/amalgamation/shell.c" ]; then
  log "generating sqlite3.c and shell.c"
  if [ ! -f "$CACHE/src/sqlite-build/Makefile" ]; then
    rm -rf "$CACHE/src/sqlite-build" && mkdir -p "$CACHE/src/sqlite-build"
    ( cd "$CACHE/src/sqlite-build" && "$CACHE/src/$SQLITE_DIR/configure" --disable-tcl >/dev/null )
  fi
  mkdir -p "$CACHE/src/amalgamation"
  ( cd "$CACHE/src/sqlite-build" && make -s sqlite3.c shell.c >/dev/null )
  for f in sqlite3.c sqlite3.h shell.c; do
    [ -f "$CACHE/src/amalgamation/$f" ] || cp "$CACHE/src/sqlite-build/$f" "$CACHE/src/amalgamation/"
  done
fi

build_arch() { # triplet, install dir; builds each library that is missing there
  local tri=$1 out=$2 tmp="$CACHE/build-$1"
  rm -rf "$tmp" && mkdir -p "$tmp" "$out/lib" "$out/include"
  local proc=AMD64; [ "$tri" = i686-w64-mingw32 ] && proc=X86
  local cross=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=$proc
    -DCMAKE_C_COMPILER="$tri-gcc-posix" -DCMAKE_RC_COMPILER="$tri-windres")
  if [ ! -f "$out/lib/libsqlite3.a" ]; then
    log "cross-building SQLite for $tri"
    "$tri-gcc-posix" -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -c "$CACHE/src/amalgamation/sqlite3.c" -o "$tmp/sqlite3.o"
    cp "$CACHE/src/amalgamation/sqlite3.h" "$out/include/"
    "$tri-ar" rcs "$out/lib/libsqlite3.a" "$tmp/sqlite3.o"
  fi
  if [ ! -f "$out/lib/libpugixml.a" ]; then
    log "cross-building pugixml for $tri"
    "$tri-g++-posix" -O2 -c "$CACHE/src/$PUGI_DIR/src/pugixml.cpp" -o "$tmp/pugixml.o"
    cp "$CACHE/src/$PUGI_DIR/src/pugixml.hpp" "$CACHE/src/$PUGI_DIR/src/pugiconfig.hpp" "$out/include/"
    "$tri-ar" rcs "$out/lib/libpugixml.a" "$tmp/pugixml.o"
  fi
  if [ ! -f "$out/lib/libjpeg.a" ]; then
    log "cross-building libjpeg-turbo for $tri"
    cmake -S "$CACHE/src/$JPEG_DIR" -B "$tmp/jpeg" "${cross[@]}" -DCMAKE_ASM_NASM_COMPILER=nasm \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
      -DCMAKE_INSTALL_PREFIX="$out" >"$tmp/jpeg.log" 2>&1
    cmake --build "$tmp/jpeg" --target jpeg-static >>"$tmp/jpeg.log" 2>&1
    cp "$CACHE/src/$JPEG_DIR/jpeglib.h" "$CACHE/src/$JPEG_DIR/jmorecfg.h" "$CACHE/src/$JPEG_DIR/jerror.h" "$tmp/jpeg/jconfig.h" "$out/include/"
    cp "$tmp/jpeg/libjpeg.a" "$out/lib/"
  fi
  if [ ! -f "$out/lib/libmbedcrypto.a" ]; then
    # Only the crypto library (RSA, SHA, the DRBG): no TLS, programs or tests.
    log "cross-building Mbed TLS crypto for $tri"
    cmake -S "$CACHE/src/$TLS_DIR" -B "$tmp/tls" "${cross[@]}" -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF \
      -DMBEDTLS_FATAL_WARNINGS=OFF -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DUSE_SHARED_MBEDTLS_LIBRARY=OFF >"$tmp/tls.log" 2>&1
    cmake --build "$tmp/tls" --target mbedcrypto >>"$tmp/tls.log" 2>&1
    rm -rf "$out/include/mbedtls" "$out/include/psa"
    cp -r "$CACHE/src/$TLS_DIR/include/mbedtls" "$CACHE/src/$TLS_DIR/include/psa" "$out/include/"
    cp "$tmp/tls/library/libmbedcrypto.a" "$out/lib/"
  fi
  if [ ! -f "$out/lib/libzxingpdf417.a" ]; then
    # The port's common core, its PDF417 reader and the big integers of its
    # numeric mode, no other format. It holds its objects in Qt's shared
    # pointer: two small headers stand in for Qt.
    log "cross-building the ZXing PDF417 reader for $tri"
    local zx="$CACHE/src/$QZXING_DIR/src/zxing" inc="$out/include/zxingpdf417"
    rm -rf "$inc" && mkdir -p "$inc" "$tmp/zxing"
    write_qt_stand_in "$inc"
    find "$zx/zxing" -maxdepth 1 -name '*.cpp' ! -name MultiFormatReader.cpp >"$tmp/zxing.list"
    # The text decoder is built from a mended copy (tools/patches), the rest as it comes.
    local decoder="$zx/zxing/pdf417/decoder/PDF417DecodedBitStreamParser.cpp"
    mkdir -p "$tmp/zxing-mended"
    patch -s -o "$tmp/zxing-mended/$(basename "$decoder")" "$decoder" "$TOOLS/patches/qzxing-pdf417-decoder.patch"
    find "$zx/zxing/common" "$zx/zxing/pdf417" -name '*.cpp' ! -name "$(basename "$decoder")" >>"$tmp/zxing.list"
    echo "$tmp/zxing-mended/$(basename "$decoder")" >>"$tmp/zxing.list"
    find "$zx/bigint" -name '*.cc' >>"$tmp/zxing.list"
    # shellcheck disable=SC2016
    xargs -P "$(nproc)" -I{} sh -c '"$1" -std=c++17 -O2 -w -I"$2" -I"$3" -I"$3/zxing" -c "$4" -o "$5/$(echo "$4" | md5sum | cut -c1-12).o"' \
      _ "$tri-g++-posix" "$inc" "$zx" {} "$tmp/zxing" <"$tmp/zxing.list"
    ( cd "$zx" && find zxing bigint \( -name '*.h' -o -name '*.hh' \) -exec cp --parents {} "$inc/" \; )
    "$tri-ar" rcs "$out/lib/libzxingpdf417.a" "$tmp"/zxing/*.o
  fi
  if [ ! -f "$out/lib/libzint.a" ]; then
    # The tests draw their PDF417 bitmaps with it; no PNG output.
    log "cross-building zint for $tri"
    mkdir -p "$tmp/zint"
    # shellcheck disable=SC2016
    find "$CACHE/src/$ZINT_DIR/backend" -maxdepth 1 -name '*.c' ! -name dllversion.c | \
      xargs -P "$(nproc)" -I{} sh -c '"$1" -O2 -w -DNO_PNG -c "$2" -o "$3/$(basename "$2" .c).o"' _ "$tri-gcc-posix" {} "$tmp/zint"
    cp "$CACHE/src/$ZINT_DIR/backend/zint.h" "$CACHE/src/$ZINT_DIR/backend/zintconfig.h" "$out/include/"
    "$tri-ar" rcs "$out/lib/libzint.a" "$tmp"/zint/*.o
  fi
  rm -rf "$tmp"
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
build_arch x86_64-w64-mingw32 "$CACHE/x86_64" &
p1=$!
build_arch i686-w64-mingw32 "$CACHE/i686" &
p2=$!
wait $p1; wait $p2
complete_libs=1
for arch in "${ARCHS[@]}"; do
  for lib in "${LIBS[@]}"; do
    [ -f "$CACHE/$arch/lib/lib$lib.a" ] || { log "missing after the build: $arch lib$lib.a"; complete_libs=0; }
  done
done
[ "$complete_libs" = 1 ] || exit 1
touch "$CACHE/.done"
log "third-party libraries ready in $CACHE"
