#!/usr/bin/env bash
# Draws the program's own pictures into data/: the splash picture, the glyphs of
# the main window's buttons, the program icon and the design chart's
# point-paper tiles. Needs ImageMagick (convert)
# and the DejaVu fonts; the results are kept in the repository, so a build does
# not need this script.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data"
g="$out/glyphs"
mkdir -p "$g"
font=DejaVu-Sans
bold=DejaVu-Sans-Bold

icon() { # name, then ImageMagick draw arguments on a 26 x 26 canvas
  local name=$1; shift
  convert -size 26x26 xc:'#ECE9E2' -stroke none "$@" "PNG32:$g/$name"
}

# Lapping chart: a point-paper grid with a two-course zigzag.
icon design.png -fill white -draw "rectangle 2,2 23,23" -stroke '#9AA5B1' -strokewidth 1 \
  -draw "line 2,7 23,7" -draw "line 2,12 23,12" -draw "line 2,17 23,17" \
  -draw "line 7,2 7,23" -draw "line 12,2 12,23" -draw "line 17,2 17,23" \
  -stroke '#C0392B' -strokewidth 2 -fill none -draw "polyline 4,21 9,15 15,20 21,9 9,5"
# Guide bar: a bar with its guides threaded.
icon guidebar.png -fill '#34495E' -draw "rectangle 2,6 23,10" -fill '#7F8C8D' \
  -draw "rectangle 4,10 5,21" -draw "rectangle 9,10 10,21" -draw "rectangle 14,10 15,21" -draw "rectangle 19,10 20,21" \
  -fill '#2980B9' -draw "rectangle 4,18 5,24" -draw "rectangle 14,18 15,24"
# Simulation: knitted loops.
icon simulation.png -fill '#D6EAF8' -draw "rectangle 1,1 24,24" -fill none -stroke '#1F618D' -strokewidth 2 \
  -draw "ellipse 7,8 4,5 180,360" -draw "ellipse 17,8 4,5 180,360" \
  -draw "ellipse 7,18 4,5 180,360" -draw "ellipse 17,18 4,5 180,360" \
  -draw "line 3,8 3,13" -draw "line 11,8 11,13" -draw "line 13,8 13,13" -draw "line 21,8 21,13"
# Treatment: a raised pile over the fabric.
icon treatment.png -fill '#5D6D7E' -draw "rectangle 2,17 23,22" -stroke '#AF601A' -strokewidth 2 -fill none \
  -draw "line 4,15 6,6" -draw "line 9,15 10,4" -draw "line 14,15 15,5" -draw "line 19,15 21,7"
# Capture: a camera.
icon capture.png -fill '#2C3E50' -draw "roundrectangle 2,8 23,21 2,2" -draw "rectangle 8,5 15,8" \
  -fill '#AED6F1' -draw "circle 12,14 12,9" -fill '#2C3E50' -draw "circle 12,14 12,12"
# Open and save: a folder with a disk.
icon loadsave.png -fill '#F4D03F' -draw "polygon 2,7 9,7 11,9 23,9 23,21 2,21" \
  -fill '#2E4053' -draw "rectangle 12,12 22,23" -fill white -draw "rectangle 14,13 20,16"
# Print: a printer with a sheet.
icon print.png -fill white -stroke '#5D6D7E' -draw "rectangle 7,3 18,10" -stroke none -fill '#5D6D7E' \
  -draw "roundrectangle 2,9 23,18 2,2" -fill white -stroke '#5D6D7E' -draw "rectangle 7,15 18,23" \
  -stroke none -fill '#27AE60' -draw "rectangle 19,11 21,12"

# The program icon: a lapping zigzag on a blue tile.
convert -size 64x64 xc:none -fill '#1B4F72' -draw "roundrectangle 1,1 62,62 10,10" \
  -stroke white -strokewidth 5 -fill none -draw "polyline 10,50 24,18 38,46 52,14" "PNG32:$g/lorvane.png"

# The point-paper tiles of the design chart: 20 x 20, 24-bit, one needle by
# one course, grid lines on row 0 and column 0 so that they survive the
# chart's shrinking to 10 x 10 and 5 x 5 (nearest pixel). Black, grey and
# white paper; the chart draws the same tiles itself when a file is missing.
tile() { # name, paper colour, line colour
  convert -size 20x20 xc:"$2" -fill "$3" -draw "rectangle 0,0 19,0" -draw "rectangle 0,0 0,19" \
    -type TrueColor "BMP3:$out/$1"
}
tile cell.bmp '#000000' '#484848'
tile cellg.bmp '#969696' '#6E6E6E'
tile cellw.bmp '#FFFFFF' '#C8C8C8'

# The splash picture: 24-bit bitmap.
convert -size 480x300 gradient:'#1B4F72-#0B1F2E' \
  \( "$g/lorvane.png" -resize 96x96 \) -geometry +40+60 -composite \
  -fill white -font "$bold" -pointsize 34 -annotate +150+110 "Lorvane" \
  -fill '#D6EAF8' -font "$font" -pointsize 17 -annotate +152+140 "CAD System 3.2.1" \
  -fill '#AED6F1' -pointsize 13 -annotate +152+170 "Tricot design: lapping, run-in, simulation" \
  -fill '#85929E' -pointsize 11 -annotate +40+270 "Starting..." \
  -type TrueColor "BMP3:$out/splash.bmp"
