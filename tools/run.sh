#!/usr/bin/env bash
# run.sh: sets up a fresh Debian 12 machine if needed, builds, and runs one real
# extraction with Orvix's command line against the simulated Tirel printer:
# the days 11 to 14 March 2024 of its memories, as the Ato COTEPE 17/04 file and
# the mirror of all documents. Prints where the files are.
# run.sh --gui [orvix|daxmon] starts that desktop program instead (Orvix when
# none is named), on the current display or on a private one.
# Both simulated printers keep their state, switches and journals in
# build/x86_64/printer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=""
if [ "${1:-}" = "--gui" ]; then
  case ${2:-orvix} in
    orvix | daxmon) program=${2:-orvix}.exe ;;
    *) echo "usage: tools/run.sh [--gui [orvix|daxmon]]" >&2; exit 2 ;;
  esac
fi
# Only what runs here: the programs and the simulated printer DLLs.
"$root/tools/build.sh" --target programs x86_64
bin="$root/build/x86_64/bin"
session=("$root/tools/wine-session.sh" "$root/build/x86_64/wineprefix")
printer="$root/build/x86_64/printer"
mkdir -p "$printer"
TIREL_SIM_DIR="Z:$(printf '%s' "$printer" | tr / '\\')"
QUORVANE_SIM_DIR=$TIREL_SIM_DIR
export TIREL_SIM_DIR QUORVANE_SIM_DIR
cd "$bin"
if [ -n "$program" ]; then
  echo "[run] starting $program" >&2
  exec "${session[@]}" --display "$root/tools/wine-exec" "$program"
fi
out="$root/build/x86_64/output"
rm -rf "$out" && mkdir -p "$out"
prefix="Z:$(printf '%s' "$out/Leitura" | tr / '\\')"
# 1 = extraction; start and end dates; range type 0 (by date); 65535 = mirror of
# all documents; 3 = Ato COTEPE of both memories; 0 = no SINTEGRA/SPED; output prefix.
"${session[@]}" "$root/tools/wine-exec" orvix.exe 1 11032024 14032024 0 65535 3 0 "$prefix"
echo
echo "Files written by the extraction:"
ls -l "$out"
