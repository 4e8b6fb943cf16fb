#!/bin/sh
# make-catalogue.sh <source> <target>: the command catalogue as it ships beside
# the program, in the program's code page (Windows-1252) with CR LF line ends.
# The source is kept in UTF-8 like every other source.
set -e
iconv -f UTF-8 -t WINDOWS-1252 "$1" |
  sed -e '1s/encoding="UTF-8"/encoding="windows-1252"/' -e 's/$/\r/' >"$2.tmp"
mv "$2.tmp" "$2"
