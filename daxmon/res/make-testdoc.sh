#!/bin/sh
# make-testdoc.sh OUT_FILE: the blank MFD image the scanner reader starts
# from (resource "TESTDOC"): 524,288 bytes 0xFF, then six records of 256
# bytes, each one byte (0 in the first three, 1 in the last three),
# "PDF-417", zeros up to byte 253 and the CRC-16/KERMIT of bytes 0-253, low
# byte first.
set -eu
out=$1
mkdir -p "$(dirname "$out")"

# CRC-16/KERMIT (0x1021 reflected, initial 0) of the record's 254 bytes.
crc_of() {
  crc=0
  for byte in "$@"; do
    crc=$((crc ^ byte))
    i=0
    while [ $i -lt 8 ]; do
      if [ $((crc & 1)) -eq 1 ]; then crc=$(((crc >> 1) ^ 0x8408)); else crc=$((crc >> 1)); fi
      i=$((i + 1))
    done
  done
  echo $crc
}

# The record's first 254 bytes, as numbers: the flag, "PDF-417", zeros.
bytes_of() {
  printf '%s 80 68 70 45 52 49 55' "$1"
  i=8
  while [ $i -lt 254 ]; do printf ' 0'; i=$((i + 1)); done
}

record() {
  # shellcheck disable=SC2046
  crc=$(crc_of $(bytes_of "$1"))
  printf "\\$(printf '%03o' "$1")PDF-417"
  head -c 246 /dev/zero
  printf "\\$(printf '%03o' $((crc & 255)))\\$(printf '%03o' $((crc >> 8)))"
}

{
  head -c 524288 /dev/zero | tr '\000' '\377'
  for flag in 0 0 0 1 1 1; do record "$flag"; done
} >"$out.tmp"
mv "$out.tmp" "$out"
