#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine (clang and its fuzzer
# and sanitizer runtimes for the fuzz targets too, and zxing-cpp, the PDF417
# reader the native tests hold the simulators' one against) and prepares the
# third-party libraries (SQLite, pugixml, libjpeg-turbo, Mbed TLS's crypto
# library, the ZXing port's PDF417 reader and zint's PDF417 writer) from
# Debian's own source packages, cross-built for both Windows architectures
# into a cache outside the source tree that the machine's clones share
# (tools/deps-build.sh). Safe to run again, and beside another run: it only
# does what is missing, and waits for a run that is building the cache.
set -euo pipefail

PACKAGES=(cmake ninja-build make gcc g++ g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  googletest dpkg-dev tcl nasm wine wine64 fonts-wine fonts-liberation2 locales libxrandr2 libxrender1 libxinerama1
  libxcursor1 libxi6 libxcomposite1 libxxf86vm1 libxfixes3 xvfb x11-utils imagemagick socat
  clang libclang-rt-14-dev libzxing-dev)

TOOLS=$(cd "$(dirname "$0")" && pwd)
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

# The third-party libraries' cache (tools/deps-build.sh): building it may fetch source packages.
complete() { "$TOOLS/deps-build.sh" --check; }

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

"$TOOLS/deps-build.sh"
