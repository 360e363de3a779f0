#!/usr/bin/env bash
# Draws the pictures of the three windows into app/forms with ImageMagick:
#   splash.jpg    311 x 288 colour JPEG: a lined sheet, a magnifying glass, four figures
#   tarnwick.png  32 x 32, 16 colours with transparency: the program icon
#   cogwheel.png  100 x 92, 24 bits per pixel: a black cog wheel on a teal ground
# The output is the same on every run (no time stamps), so it can be committed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/args.sh
no_arguments "usage: scripts/draw-pictures.sh" "$@"
out=app/forms
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

command -v convert >/dev/null || { echo "ImageMagick 'convert' is missing" >&2; exit 1; }

# Keeps PNG files free of time stamps and other varying chunks.
png_opts=(-strip -define png:exclude-chunks=date,time)

# Appends the draw options of one small figure to the array "figures":
# x y (the point between the feet), shirt colour, arm pose.
figures=()
figure() {
  local x=$1 y=$2 colour=$3 pose=$4
  local hip=$((y - 17)) neck=$((y - 36)) head=$((y - 43)) sh=$((y - 33))
  local left right
  case $pose in
    wave)        left="$((x - 14)),$((sh - 12))" right="$((x + 11)),$((sh + 14))" ;;
    point-right) left="$((x - 10)),$((sh + 15))" right="$((x + 18)),$((sh - 3))" ;;
    point-left)  left="$((x - 18)),$((sh - 3))"  right="$((x + 10)),$((sh + 15))" ;;
    *)           left="$((x - 14)),$((sh - 12))" right="$((x + 14)),$((sh - 12))" ;;
  esac
  figures+=(-fill none -stroke '#33405a' -strokewidth 4
    -draw "line $((x - 3)),$hip $((x - 7)),$y" -draw "line $((x + 3)),$hip $((x + 7)),$y"
    -stroke "$colour" -strokewidth 4
    -draw "line $((x - 4)),$sh $left" -draw "line $((x + 4)),$sh $right"
    -stroke none -fill "$colour"
    -draw "roundrectangle $((x - 7)),$neck $((x + 7)),$((hip + 2)) 4,4"
    -fill '#f2c894' -stroke '#8a6040' -strokewidth 1
    -draw "circle $x,$head $((x + 7)),$head")
}

# --- splash.jpg -----------------------------------------------------------------------

# The sheet: ruled lines, a margin line and grey bars standing for lines of text.
sheet_w=170 sheet_h=236
sheet=(-size ${sheet_w}x${sheet_h} xc:white -stroke '#9cc3e6' -strokewidth 1)
for ((ly = 30; ly < sheet_h - 8; ly += 14)); do
  sheet+=(-draw "line 0,$ly $sheet_w,$ly")
done
sheet+=(-stroke '#e07070' -draw "line 26,0 26,$sheet_h")
sheet+=(-stroke none -fill '#8a8f99')
widths=(118 96 126 70 110 124 88 0 104 122 64 116 92 120 78)
row=0
for ((ly = 30; ly < sheet_h - 8; ly += 14)); do
  w=${widths[$((row % ${#widths[@]}))]}
  ((w > 0)) && sheet+=(-draw "rectangle 32,$((ly - 6)) $((32 + w)),$((ly - 3))")
  row=$((row + 1))
done
convert "${sheet[@]}" -bordercolor '#b9c7d6' -border 1 \
  -background none -rotate -7 "$tmp/sheet.png"

# A soft shadow under the sheet.
convert "$tmp/sheet.png" -alpha extract -background black -alpha shape \
  -channel A -evaluate multiply 0.35 +channel -blur 0x4 "$tmp/shadow.png"

# The lens shows a magnified part of the sheet: the same stripes, wider apart.
lens_r=56
lens_d=$((2 * lens_r))
lens=(-size ${lens_d}x${lens_d} xc:white -stroke '#9cc3e6' -strokewidth 2)
for ((ly = 14; ly < lens_d; ly += 26)); do
  lens+=(-draw "line 0,$ly $lens_d,$ly")
done
lens+=(-stroke none -fill '#6f7580')
bars=(70 96 54 88 0)
row=0
for ((ly = 14; ly < lens_d; ly += 26)); do
  w=${bars[$((row % ${#bars[@]}))]}
  ((w > 0)) && lens+=(-draw "rectangle 6,$((ly - 13)) $((6 + w)),$((ly - 6))")
  row=$((row + 1))
done
lens+=(-fill '#cfe8ff' -colorize 18 -rotate -7 -gravity center -extent ${lens_d}x${lens_d})
convert "${lens[@]}" \
  \( -size ${lens_d}x${lens_d} xc:black -fill white \
     -draw "circle $lens_r,$lens_r $lens_r,4" \) \
  -alpha off -compose CopyOpacity -composite "$tmp/lens.png"

# Glass centre and handle direction (towards the lower right).
gx=196 gy=124
hx1=$((gx + 44)) hy1=$((gy + 44)) hx2=$((gx + 92)) hy2=$((gy + 92))

figure 26 96 '#d03030' wave
figure 278 74 '#2f8f3a' point-left
figure 30 278 '#e08a10' point-right
figure 280 278 '#7a3fb0' cheer

convert -size 311x288 gradient:'#e6f3fc-#bcd9f0' \
  "$tmp/shadow.png" -geometry +52+26 -composite \
  "$tmp/sheet.png" -geometry +46+20 -composite \
  -stroke '#5a3a1e' -strokewidth 15 -draw "line $hx1,$hy1 $hx2,$hy2" \
  -stroke '#7a5230' -strokewidth 9 -draw "line $((hx1 + 2)),$((hy1 + 2)) $((hx2 - 2)),$((hy2 - 2))" \
  -stroke '#505860' -strokewidth 17 -draw "line $((gx + 40)),$((gy + 40)) $((gx + 52)),$((gy + 52))" \
  "$tmp/lens.png" -geometry +$((gx - lens_r))+$((gy - lens_r)) -composite \
  -fill none -stroke '#3a4048' -strokewidth 9 -draw "circle $gx,$gy $gx,$((gy - lens_r - 3))" \
  -stroke '#c9d2da' -strokewidth 2 -draw "circle $gx,$gy $gx,$((gy - lens_r + 2))" \
  -stroke white -strokewidth 4 -draw "arc $((gx - 44)),$((gy - 44)) $((gx + 44)),$((gy + 44)) 200,250" \
  "${figures[@]}" \
  -strip -quality 92 -sampling-factor 1x1 "$out/splash.jpg"

# --- tarnwick.png ---------------------------------------------------------------------

# Drawn at four times the size, then scaled down and reduced to 16 colours.
convert -size 128x128 xc:none \
  -stroke '#3a2410' -strokewidth 22 -draw "line 80,80 118,118" \
  -stroke '#8a5a2a' -strokewidth 12 -draw "line 82,82 116,116" \
  -stroke none -fill '#d8ecff' -draw "circle 52,52 52,12" \
  -fill '#ffffff' -draw "ellipse 38,36 12,7 0,360" \
  -fill none -stroke '#202830' -strokewidth 12 -draw "circle 52,52 52,12" \
  -stroke '#7890a8' -strokewidth 4 -draw "circle 52,52 52,15" \
  -filter Box -resize 32x32 \
  -channel A -threshold 50% +channel \
  -colors 16 "${png_opts[@]}" -define png:bit-depth=4 -define png:color-type=3 \
  "PNG8:$out/tarnwick.png"

# --- cogwheel.png ---------------------------------------------------------------------

# Twelve teeth: each tooth is a trapezoid between the root and the tip circle.
cog=$(awk 'BEGIN {
  cx = 50; cy = 46; root = 30; tip = 40; teeth = 12; pi = atan2(0, -1)
  step = 2 * pi / teeth
  for (i = 0; i < teeth; i++) {
    a = i * step
    pts = pts sprintf("%.1f,%.1f ", cx + root * cos(a - 0.30 * step), cy + root * sin(a - 0.30 * step))
    pts = pts sprintf("%.1f,%.1f ", cx + tip  * cos(a - 0.17 * step), cy + tip  * sin(a - 0.17 * step))
    pts = pts sprintf("%.1f,%.1f ", cx + tip  * cos(a + 0.17 * step), cy + tip  * sin(a + 0.17 * step))
    pts = pts sprintf("%.1f,%.1f ", cx + root * cos(a + 0.30 * step), cy + root * sin(a + 0.30 * step))
  }
  print pts
}')
convert -size 100x92 xc:'#008080' \
  -fill black -stroke none -draw "polygon $cog" \
  -draw "circle 50,46 50,14" \
  -fill '#008080' -draw "circle 50,46 50,35" \
  -fill black -draw "circle 50,46 50,40" \
  -fill '#008080' -draw "circle 50,46 50,42" \
  -type TrueColor "${png_opts[@]}" "PNG24:$out/cogwheel.png"

echo "Drew $out/splash.jpg, $out/tarnwick.png and $out/cogwheel.png"
