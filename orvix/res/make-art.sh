#!/bin/sh
# make-art.sh ICON_DIR FIGURAS_DIR: draws the program's icons, the About box's picture and the background pictures.
set -eu
icons=$1; figuras=$2
mkdir -p "$icons" "$figuras"
icon() { # id, colour, shape drawing
  convert -size 256x256 xc:none -fill "$2" -draw "roundrectangle 8,8 248,248 40,40" \
    -fill white -draw "$3" -depth 8 -define icon:auto-resize=256,48,32,16 "$icons/$1.ico"
}
icon settings '#2e6da4' "circle 128,128 128,60"
icon commands '#4a7a2c' "polygon 70,60 200,128 70,196"
icon prints '#8a4f9e' "rectangle 64,90 192,170"
icon readings '#c0761b' "rectangle 70,50 186,206"
# The About box's picture (110x80, the 73x49 dialog units it is laid out in): a
# fiscal printer handing out its receipt.
convert -size 80x110 gradient:'#0d3358-#3f7fb6' -rotate 90 \
  -fill '#e8eef5' -draw "roundrectangle 18,30 92,62 6,6" -fill '#0d3358' -draw "rectangle 30,38 80,42" \
  -fill white -draw "polygon 34,42 76,42 78,74 32,74" -stroke '#8aa4c0' \
  -draw "line 38,50 72,50" -draw "line 38,56 72,56" -draw "line 38,62 64,62" BMP3:"$icons/about.bmp"
# Background: 608x407, the shape the frame keeps, and the two bands above and below it.
convert -size 407x608 gradient:'#0d3358-#3f7fb6' -rotate 90 \
  -fill '#ffffff30' -draw "circle 470,120 470,20" -draw "circle 120,330 120,260" BMP3:"$figuras/Orvix.BMP"
convert -size 608x64 xc:'#0d3358' BMP3:"$figuras/Orvix_s.BMP"
convert -size 608x64 xc:'#3f7fb6' BMP3:"$figuras/Orvix_i.BMP"
# The logo preview's frame: a border round a white sheet that holds the largest logo (575x168).
convert -size 599x192 xc:'#3f7fb6' -fill '#0d3358' -draw "rectangle 3,3 595,188" \
  -fill white -draw "rectangle 8,8 590,183" BMP3:"$icons/logo_frame.bmp"
