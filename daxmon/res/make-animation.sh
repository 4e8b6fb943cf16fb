#!/bin/sh
# make-animation.sh OUT_FILE: draws the wait box's animation "FILESINC.AVI":
# 20 frames of 160x40 pixels, a page passing from one folder to another,
# as an uncompressed AVI (the only kind the system's animation control plays
# besides RLE). ImageMagick draws the frames, tclsh writes the file.
set -eu
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=20
i=0
while [ $i -lt $frames ]; do
  # The page rises from the left folder and falls into the right one.
  set -- $(awk -v i=$i -v n=$frames 'BEGIN { t = i / (n - 1); x = 22 + t * 104;
    y = 16 - sin(t * 3.14159265) * 13; printf "%d %d\n", x, y }')
  convert -size 160x40 xc:'#d4d0c8' -fill '#e0b040' -stroke '#8a6a10' \
    -draw "roundrectangle 12,12 42,34 3,3" -draw "rectangle 12,9 24,12" \
    -draw "roundrectangle 118,12 148,34 3,3" -draw "rectangle 118,9 130,12" \
    -fill white -stroke '#404040' -draw "rectangle $1,$2 $(($1 + 12)),$(($2 + 16))" \
    -stroke '#8090a0' -draw "line $(($1 + 3)),$(($2 + 5)) $(($1 + 9)),$(($2 + 5))" \
    -draw "line $(($1 + 3)),$(($2 + 9)) $(($1 + 9)),$(($2 + 9))" \
    -flip -depth 8 "bgr:$work/$i.raw"
  i=$((i + 1))
done
cat > "$work/avi.tcl" <<'TCL'
lassign $argv work frames out
set width 160; set height 40
set size [expr {$width * $height * 3}]
proc chunk {id data} {
    set c "$id[binary format i [string length $data]]$data"
    if {[string length $data] % 2} { append c "\0" }
    return $c
}
proc list_ {type data} { return [chunk LIST "$type$data"] }
set avih [binary format iiiiiiiiiiiiii 100000 [expr {$size * 10}] 0 0x10 $frames 0 1 $size $width $height 0 0 0 0]
set strh "vidsDIB [binary format issiiiiiiiissss 0 0 0 0 1 10 0 $frames $size -1 0 0 0 $width $height]"
set strf [binary format iiissiiiiii 40 $width $height 1 24 0 $size 0 0 0 0]
set hdrl [list_ hdrl "[chunk avih $avih][list_ strl "[chunk strh $strh][chunk strf $strf]"]"]
set movi ""; set idx ""
for {set i 0} {$i < $frames} {incr i} {
    set f [open "$work/$i.raw" rb]; set data [read $f]; close $f
    if {[string length $data] != $size} { error "frame $i: [string length $data] bytes" }
    # Offsets in the index count from the "movi" type.
    append idx "00db[binary format iii 0x10 [expr {4 + [string length $movi]}] $size]"
    append movi [chunk 00db $data]
}
set body "AVI $hdrl[list_ movi $movi][chunk idx1 $idx]"
set f [open $out wb]
puts -nonewline $f "RIFF[binary format i [string length $body]]$body"
close $f
TCL
tclsh "$work/avi.tcl" "$work" "$frames" "$out"
