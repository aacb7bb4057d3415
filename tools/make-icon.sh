#!/usr/bin/env bash
# Draws the program's picture (a sprig of mimosa on a card) into
# src/app/Image1.png, and the desktop icon in the hicolor sizes into
# assets/icons/. Drawn large and scaled down so the edges are smooth;
# metadata is left out so the files depend only on this script.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/src/app/Image1.png"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
IM=/usr/bin/convert

leaves=""
# Feathery leaves: pairs of short strokes along two stems.
for i in $(seq 0 9); do
  x=$((60 + i * 14)); y=$((190 - i * 11))
  leaves+=" line $x,$y $((x - 16)),$((y - 22)) line $x,$y $((x + 18)),$((y + 14))"
done
for i in $(seq 0 7); do
  x=$((120 + i * 12)); y=$((210 - i * 6))
  leaves+=" line $x,$y $((x - 6)),$((y - 24)) line $x,$y $((x + 8)),$((y + 22))"
done

balls=""
# Flower heads: yellow pompons with a deeper yellow rim.
for p in 150,60 182,78 198,110 170,100 130,88 206,146 160,132 120,120 214,60 186,44; do
  x=${p%,*}; y=${p#*,}
  balls+=" fill #E8A800 circle $x,$y $((x + 19)),$y fill #FFD21F circle $((x - 3)),$((y - 3)) $((x + 13)),$((y - 3)) fill #FFF08A circle $((x - 7)),$((y - 7)) $((x - 1)),$((y - 7))"
done

"$IM" -size 256x256 xc:none \
  -fill '#FFFDF2' -stroke '#8A6D1E' -strokewidth 8 -draw "roundrectangle 8,8 247,247 36,36" \
  -fill none -stroke '#5B7F2A' -strokewidth 7 -draw "bezier 40,230 100,170 150,120 200,60" \
  -draw "bezier 110,220 140,190 170,160 210,140" \
  -stroke '#6E9A35' -strokewidth 5 -draw "$leaves" \
  -stroke none -draw "$balls" \
  -strip "$tmp/master.png"
scaled() { # SIZE OUT [OPTIONS...]
  local size=$1 file=$2
  shift 2
  "$IM" "$tmp/master.png" -filter Lanczos -resize "${size}x${size}" -strip "$@" \
    -define png:exclude-chunks=date,time,tIME "$file"
}
scaled 64 "$out"
echo "wrote $out"
for n in 16 24 32 48 64 128 256; do
  dir="$here/assets/icons/hicolor/${n}x${n}/apps"
  mkdir -p "$dir"
  scaled "$n" "$dir/jp.example.mimosacard.png" -depth 8
done
echo "wrote assets/icons/hicolor/*/apps/jp.example.mimosacard.png"
