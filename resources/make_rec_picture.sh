#!/bin/sh
# Draws the built-in player picture om-rec.jpg (210 x 50, progressive JPEG) with ImageMagick and
# prints it as the byte table of accessories/rec_picture.cpp. Usage: make_rec_picture.sh [path]
# The front of a silver hi-fi player: a light-to-dark grey face, a dark display window in the
# middle, two knobs, a row of buttons below and a green lamp.
set -e
out=${1:-om-rec.jpg}
convert -size 210x50 gradient:'#f4f4f4-#9a9a9a' \
  -fill '#c8c8c8' -draw "rectangle 0,0 209,2" -fill '#707070' -draw "rectangle 0,47 209,49" \
  -fill '#3a3a3a' -draw "roundrectangle 18,13 190,39 3,3" \
  -fill '#050805' -draw "roundrectangle 20,15 188,37 2,2" \
  -fill '#1d2a1d' -draw "rectangle 22,17 186,18" \
  -fill '#b0b0b0' -stroke '#606060' -draw "circle 9,26 9,20" -draw "circle 200,26 200,20" \
  -stroke none -fill '#505050' -draw "rectangle 24,42 40,45" -draw "rectangle 44,42 60,45" \
  -draw "rectangle 64,42 80,45" -draw "rectangle 150,42 184,45" \
  -fill '#30c030' -draw "circle 194,8 194,6" \
  -fill '#404040' -draw "rectangle 24,4 90,7" \
  -interlace JPEG -quality 80 -sampling-factor 2x2 -strip "$out"
od -An -v -tx1 "$out" | tr -s ' ' '\n' | sed '/^$/d' | awk '{printf "0x%s,%s", toupper($1), (NR % 16 ? " " : "\n    ")}'
echo
