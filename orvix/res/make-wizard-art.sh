#!/bin/sh
# make-wizard-art.sh DIR: draws the step-by-step wizard's pictures (a receipt
# printer, binary digits, a printer, a two-headed arrow, a laptop, gears) and
# its check mark.
set -eu
out=$1
mkdir -p "$out"
card() { # name, width, height, drawing...
  name=$1; w=$2; h=$3; shift 3
  convert -size "${w}x${h}" xc:white -stroke '#5a6b7b' -strokewidth 2 "$@" BMP3:"$out/$name.bmp"
}
card wizard_receipt 96 96 \
  -fill white -draw "rectangle 30,8 66,52" -draw "line 36,20 60,20" -draw "line 36,30 60,30" -draw "line 36,40 54,40" \
  -fill '#3c4a57' -draw "roundrectangle 12,46 84,86 8,8" -fill '#7fd07f' -draw "rectangle 64,56 74,62"
card wizard_binary 96 96 -fill none -strokewidth 5 -stroke '#1f5f9f' \
  -draw "line 16,12 16,40" -draw "ellipse 40,26 9,14 0,360" -draw "line 64,12 64,40" -draw "line 82,12 82,40" \
  -draw "ellipse 16,70 9,14 0,360" -draw "line 40,56 40,84" -draw "ellipse 64,70 9,14 0,360" -draw "line 82,56 82,84"
card wizard_printer 96 96 \
  -fill white -draw "rectangle 26,8 70,34" -fill '#3c4a57' -draw "roundrectangle 8,32 88,70 8,8" \
  -fill white -draw "rectangle 26,60 70,90" -draw "line 32,70 64,70" -draw "line 32,80 58,80"
card wizard_arrow 120 48 -stroke '#2f9e44' -fill '#40c057' \
  -draw "polygon 4,24 28,4 28,16 92,16 92,4 116,24 92,44 92,32 28,32 28,44"
card wizard_laptop 96 96 \
  -fill '#3c4a57' -draw "roundrectangle 18,12 78,58 4,4" -fill '#9cc9f0' -draw "rectangle 24,18 72,52" \
  -fill '#5a6b7b' -draw "polygon 8,72 88,72 80,60 16,60"
# A gear: centre, outer and inner radius, number of teeth.
gear() {
  awk -v cx="$1" -v cy="$2" -v ro="$3" -v ri="$4" -v n="$5" 'BEGIN {
    printf "polygon"
    for (i = 0; i < 4 * n; i++) {
      a = (i + 0.5) * 3.14159265 / (2 * n); r = (int(i / 2) % 2) ? ri : ro
      printf " %d,%d", cx + r * cos(a), cy + r * sin(a)
    } }'
}
card wizard_gears 96 96 -fill '#8a99a8' -draw "$(gear 38 40 32 24 9)" -fill white -draw "circle 38,40 38,30" \
  -fill '#b0bcc8' -draw "$(gear 72 72 20 14 7)" -fill white -draw "circle 72,72 72,66"
convert -size 64x64 xc:none -stroke '#2f9e44' -strokewidth 10 -fill none \
  -draw "polyline 10,34 26,50 54,14" -define icon:auto-resize=64,32,16 "$out/wizard_check.ico"
