#!/bin/sh
# make-art.sh OUT_DIR: draws the splash picture (296x102) and the About box's
# banner (383x89) as JPEG files. The lettering uses Wine's Tahoma when it is
# installed, else ImageMagick's own font.
set -eu
out=$1
mkdir -p "$out"
fonts=/usr/share/wine/fonts
bold=; plain=
[ -f "$fonts/tahomabd.ttf" ] && bold="-font $fonts/tahomabd.ttf"
[ -f "$fonts/tahoma.ttf" ] && plain="-font $fonts/tahoma.ttf"
# Both: a green gradient from left to right with pale discs, white lettering.
# shellcheck disable=SC2086
convert -size 102x296 gradient:'#0b3d2e-#2f8f6b' -rotate 90 -fill '#ffffff28' \
  -draw "circle 250,90 250,20" -draw "circle 30,10 30,-40" \
  -fill white $bold -pointsize 30 -annotate +16+62 'Daxmon2' \
  $plain -pointsize 11 -annotate +18+84 'Gerenciador de Memória de Fita Detalhe' \
  -quality 85 "$out/splash.jpg"
# shellcheck disable=SC2086
convert -size 89x383 gradient:'#0b3d2e-#2f8f6b' -rotate 90 -fill '#ffffff28' \
  -draw "circle 340,80 340,10" \
  -fill white $bold -pointsize 26 -annotate +16+44 'Quorvane Daxmon2' \
  $plain -pointsize 11 -annotate +18+66 'Memória de Fita Detalhe e Memória Fiscal' \
  -quality 85 "$out/about.jpg"
