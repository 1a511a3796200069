#!/usr/bin/env bash
# Draws the glyphs of the palette window's buttons into data/glyphs (CMY and
# HLS panels, library, palette file, colour chart, undo, the exit bar). Needs
# ImageMagick (convert); the results are kept in the repository.
set -euo pipefail
g="$(cd "$(dirname "$0")/.." && pwd)/data/glyphs"
mkdir -p "$g"

glyph() { # name, size, then ImageMagick draw arguments
  local name=$1 size=$2; shift 2
  convert -size "$size" xc:none -stroke none "$@" "PNG32:$g/$name"
}

# CMY: three overlapping discs of cyan, magenta and yellow.
glyph palette-cmy.png 20x20 -fill '#00C8FFB0' -draw "circle 7,7 7,2" -fill '#FF00C8B0' -draw "circle 13,7 13,2" \
  -fill '#FFE600B0' -draw "circle 10,12 10,7"
# HLS: a hue ring around a grey centre.
glyph palette-hls.png 20x20 -fill none -strokewidth 3 -stroke '#E74C3C' -draw "arc 2,2 17,17 -60,60" \
  -stroke '#2ECC71' -draw "arc 2,2 17,17 60,180" -stroke '#3498DB' -draw "arc 2,2 17,17 180,300" \
  -stroke none -fill '#808080' -draw "circle 10,10 10,7"
# Library: a closed book with colour tabs.
glyph palette-library.png 20x20 -fill '#5D6D7E' -draw "rectangle 3,2 15,17" -fill '#F4F6F7' -draw "rectangle 5,4 13,15" \
  -fill '#C0392B' -draw "rectangle 15,4 17,6" -fill '#27AE60' -draw "rectangle 15,8 17,10" \
  -fill '#2980B9' -draw "rectangle 15,12 17,14"
# Palette file: a sheet with a folded corner and colour squares.
glyph palette-file.png 20x20 -fill '#FDFEFE' -stroke '#5D6D7E' -draw "polygon 4,1 12,1 16,5 16,18 4,18" \
  -stroke none -fill '#E67E22' -draw "rectangle 6,8 9,11" -fill '#8E44AD' -draw "rectangle 11,8 14,11" \
  -fill '#16A085' -draw "rectangle 6,13 9,16" -fill '#F1C40F' -draw "rectangle 11,13 14,16"
# Colour chart: a grid of chips.
glyph palette-chart.png 20x20 -fill '#E74C3C' -draw "rectangle 2,2 8,8" -fill '#F39C12' -draw "rectangle 11,2 17,8" \
  -fill '#3498DB' -draw "rectangle 2,11 8,17" -fill '#2ECC71' -draw "rectangle 11,11 17,17"
# Undo: a curved arrow pointing left.
glyph palette-undo.png 20x20 -fill none -stroke '#2C3E50' -strokewidth 2 -draw "arc 5,5 17,16 -90,90" \
  -draw "line 11,5 6,5" -stroke none -fill '#2C3E50' -draw "polygon 3,5 8,1 8,9"
# Exit bar: an upward chevron (closes the open panel).
glyph palette-exit.png 40x12 -fill none -stroke '#2C3E50' -strokewidth 2 -draw "polyline 12,9 20,3 28,9"
