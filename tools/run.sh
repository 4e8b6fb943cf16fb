#!/usr/bin/env bash
# run.sh: sets up a fresh Debian 12 machine if needed, builds, and runs one real
# extraction with Orvix's command line against the simulated Tirel printer:
# the days 11 to 14 March 2024 of its memories, as the Ato COTEPE 17/04 file and
# the mirror of all documents. Prints where the files are.
# run.sh --gui starts the desktop program instead (current display, or a private one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only what runs here: the programs and the simulated printer DLLs.
"$root/tools/build.sh" --target programs x86_64
bin="$root/build/x86_64/bin"
session=("$root/tools/wine-session.sh" "$root/build/x86_64/wineprefix")
cd "$bin"
if [ "${1:-}" = "--gui" ]; then
  exec "${session[@]}" --display "$root/tools/wine-exec" orvix.exe
fi
out="$root/build/x86_64/output"
rm -rf "$out" && mkdir -p "$out"
export TIREL_SIM_DIR="Z:$(printf '%s' "$root/build/x86_64/printer" | tr / '\\')"
mkdir -p "$root/build/x86_64/printer"
prefix="Z:$(printf '%s' "$out/Leitura" | tr / '\\')"
# 1 = extraction; start and end dates; range type 0 (by date); 65535 = mirror of
# all documents; 3 = Ato COTEPE of both memories; 0 = no SINTEGRA/SPED; output prefix.
"${session[@]}" "$root/tools/wine-exec" orvix.exe 1 11032024 14032024 0 65535 3 0 "$prefix"
echo
echo "Files written by the extraction:"
ls -l "$out"
