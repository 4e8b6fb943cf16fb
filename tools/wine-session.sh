#!/usr/bin/env bash
# wine-session.sh PREFIX [--display] COMMAND...
# Runs COMMAND with a Wine prefix ready for unattended use and a display:
# a private Xvfb (or, with --display, the current DISPLAY when there is one).
# Whatever happens, the wineserver and the Xvfb it started are stopped at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$(realpath -m "$1"); shift
use_current=0
if [ "${1:-}" = "--display" ]; then use_current=1; shift; fi
# Brazilian Portuguese, as the programs' users run Windows: dates dd/mm/yyyy, code page 1252.
export WINEARCH=win64 WINEDEBUG=-all LC_ALL=pt_BR.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver

xvfb_pid=""
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ "$use_current" = 1 ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  :
else
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
fi

# The marker names what the prefix holds: a prefix made before is made again.
ready="$WINEPREFIX/.orvix-ready-fonts"
if [ ! -f "$ready" ]; then
  echo "[wine] creating prefix $WINEPREFIX: Wine's first start (wineboot), about half a minute" >&2
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
  "$WINESERVER" -w
  echo "[wine] prefix: settings for unattended runs, the virtual desktop and the fonts" >&2
  reg() { /usr/lib/wine/wine64 reg add "$@" /f >/dev/null 2>&1; }
  # A crash must neither wait for a click nor pass as a clean exit.
  reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d ''
  reg 'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d ''
  # Unmanaged windows: a managed show costs about a second each.
  reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
  # A virtual desktop: tests choose the screen size and can change display modes.
  reg 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default
  reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1280x1024
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # Reports are laid out in fixed columns in "Courier New", which Wine lacks:
  # Liberation Mono has its metrics.
  cp /usr/share/fonts/truetype/liberation2/LiberationMono-*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ /d 'Liberation Mono'
  "$WINESERVER" -w
  touch "$ready"
  echo "[wine] prefix ready" >&2
fi

# One persistent server for the whole session: every program starts fast.
"$WINESERVER" -p
# Start Wine's own background processes now, detached from our output: started by
# the first test instead, they would inherit its output pipe and hold it open.
/usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1 || true
set +e
"$@"
rc=$?
exit $rc
