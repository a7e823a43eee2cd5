#!/usr/bin/env bash
# Renders the built-in pictures for a person to look at, with ImageMagick:
#   OUT              every picture at 100 %, on a checkerboard where it is transparent
#   OUT-scenes.png   the pictures put together as the screens draw them, with sample
#                    texts in the program's font, colours and positions (for judging
#                    fit and readability; the program itself is the last word)
# Usage: scripts/contact-sheet.sh [BUILD_DIR] [OUT]
#   BUILD_DIR  a configured build folder (default build-media); its pictures are
#              brought up to date first
#   OUT        default BUILD_DIR/contact-sheet.png
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-media}"
out="${2:-$build/contact-sheet.png}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target qel_media_pngs >/dev/null
m="$build/media"
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
bold=/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# --- The sheet of pictures ---------------------------------------------------------

# A picture over a checkerboard of its own size, labelled.
# Narrow pictures get a margin, so their labels do not run into each other.
tile() {  # tile PNG LABEL OUT
  local size w h
  size="$(identify -format '%wx%h' "$1")"
  w="${size%x*}" h="${size#*x}"
  convert -size "$size" tile:pattern:checkerboard -auto-level +level-colors '#c4c4c4,#ececec' \
    "$1" -composite -background '#e6e6e6' -gravity center \
    -extent "$((w < 110 ? 110 : w))x$h" -set label "$2" "$3"
}
# Pictures of one size class share a montage, so each keeps its own size.
group() {  # group NAME COLUMNS PICTURE...: one montage of the given tiles
  local name="$1" columns="$2"
  shift 2
  montage "$@" -font "$font" -pointsize 13 -tile "${columns}x" -geometry +8+8 \
    -background '#e6e6e6' "$tmp/group-$name.png"
  groups+=("$tmp/group-$name.png")
}
for n in $(seq -w 1 30); do
  tile "$m/img$n.png" "img$n  $(identify -format '%wx%h' "$m/img$n.png")" "$tmp/t$n.png"
done
for s in 48 32 16; do tile "$m/icon$s.png" "icon $s" "$tmp/icon$s.png"; done
t="$tmp/t"
groups=()
group buttons 7 "$t"02.png "$t"03.png "$t"04.png "$t"05.png "$t"07.png "$t"09.png "$t"10.png \
  "$t"15.png "$t"16.png "$t"17.png "$t"18.png "$t"23.png "$t"25.png "$t"27.png
group small 8 "$t"08.png "$t"14.png "$t"21.png "$t"22.png "$t"26.png "$tmp"/icon48.png \
  "$tmp"/icon32.png "$tmp"/icon16.png
group cards 3 "$t"11.png "$t"12.png "$t"13.png "$t"28.png "$t"29.png
group strips 2 "$t"20.png "$t"30.png
group large 2 "$t"01.png "$t"06.png "$t"19.png "$t"24.png
convert "${groups[@]}" -background '#e6e6e6' -append +repage -depth 8 "$out"
echo "$out"

# --- Scenes ------------------------------------------------------------------------

# Draw list for one 800 x 600 frame, in drawing order. Text positions are the top-left
# corner as the program gives them; the baseline is placed 0.905 em below it.
ops=()
pic() {  # pic N X Y [R G B]: picture n at (x, y), tinted by the colour when given
  if [ $# -gt 3 ]; then
    ops+=( \( "$m/img$1.png" -channel RGB -evaluate multiply "$(awk "BEGIN{print $4/255}")" \
      +channel \) -geometry "+$2+$3" -composite )
  else
    ops+=( "$m/img$1.png" -geometry "+$2+$3" -composite )
  fi
}
txt() {  # txt SIZE R G B X Y TEXT
  local base
  base="$(awk "BEGIN{printf \"%d\", $6 + $1 * 0.905 + 0.5}")"
  ops+=( -font "$font" -pointsize "$1" -fill "rgb($2,$3,$4)" -annotate "+$5+$base" "$7" )
}
scene() {  # scene NAME: renders the collected draw list, then starts a new one
  convert "$m/img01.png" "${ops[@]}" -set label "$1" "$tmp/scene-$1.png"
  scenes+=("$tmp/scene-$1.png")
  ops=()
}
scenes=()

# Box chooser, the list, with the mouse on the new-box button and on one tile.
pic 19 0 0; pic 23 2 1; pic 27 350 1; pic 05 350 1
txt 16 50 50 50 350 95 "Karteikästen"
names=("Englisch.qel2013" "Französisch.qel201" "Latein.qel2013" "Vokabeln Kapitel 1" "Spanisch.qel2013")
for i in 0 1 2 3 4; do
  n=$((i + 1)); x=$(( n % 2 == 1 ? 400 : 50 )); y=$(( 160 * ((n + 1) / 2) - 160 + 120 ))
  pic 28 "$x" "$y"; txt 16 50 50 50 $((x + 15)) $((y + 100)) "${names[$i]}"
done
pic 29 50 280
scene chooser

# Box chooser, the new-box prompt.
pic 09 2 1; pic 07 350 1; pic 24 0 200
txt 22 50 50 50 100 250 "Gebe einen Namen für die neue Kartei ein: "
txt 22 50 50 50 115 280 "Englisch|"
scene prompt

# Main menu with the box overview (ten cards, card 5 current), mouse on the list button.
pic 09 2 1; pic 02 249 1; pic 03 350 1; pic 04 451 1; pic 05 350 1
d=(5 -5 0)
for k in 1 2 3 4 5 6 7 8; do pic 12 $((k * 40 - 200 + 350)) $((450 - d[(k - 1) % 3])); done
pic 13 325 425
txt 22 0 0 0 390 460 "Haus"
txt 16 0 0 0 360 500 "Level 1 (0 Points)"
txt 16 0 0 0 360 520 "Richtig 4   Falsch 1"
txt 16 0 0 0 360 540 "Letzte Abfrage "
txt 16 0 0 0 360 560 "Erstellt am 05 Mar 2013"
txt 14 0 0 0 400 430 "Karte 5 von 10"
pic 14 302 581
scene main

# Card editor, the right field active, mouse on the create button.
pic 06 0 0; pic 09 2 1; pic 07 350 1; pic 05 350 1
txt 16 114 135 133 150 293 "house"
pic 11 445 232
txt 16 114 135 133 550 293 "Haus|"
scene editor

# Card list, mouse on a delete icon.
pic 09 2 1; pic 19 0 0
for x in 250 490 540 590; do pic 30 "$x" 92; done
txt 16 50 50 50 20 95 "Lösungswort"; txt 16 50 50 50 270 95 "Fragewort"
pic 21 510 95 50 50 50; pic 22 560 95 50 50 50
txt 16 50 50 50 610 95 "Level(Punkte)"
words=("Haus:house" "Baum:tree" "Straße:street" "Fenster:window" "Schlüssel:key" "Tür:door")
for i in "${!words[@]}"; do
  y=$(( (i + 1) * 17 + 100 )); w="${words[$i]}"
  txt 22 240 240 255 20 "$y" "${w%%:*}"; txt 22 240 240 255 270 "$y" "${w##*:}"
  txt 22 240 240 255 510 "$y" "$((i + 2))"; txt 22 240 240 255 570 "$y" "$i"
  txt 22 240 240 255 615 "$y" "$((i % 3))(0)"; pic 22 660 "$y" 240 240 255
done
txt 14 240 240 255 668 175 "klicken zum löschen"
scene list

# Written test, the clock running.
pic 11 245 180; pic 24 0 380; pic 25 350 1; pic 05 350 1
txt 22 0 0 0 320 205 "tree"
txt 16 0 0 0 125 465 "Lösung eingeben: Bau|"
txt 30 255 255 255 600 20 "Zeit: 0:17"
scene written

# Test summary.
pic 19 0 0; pic 09 2 1
for x in 250 425 490 540 595; do pic 30 "$x" 92; done
txt 16 50 50 50 20 95 "Lösungswort"; txt 16 50 50 50 270 95 "Fragewort"
txt 16 50 50 50 435 95 "Gewusst"
pic 21 510 95 50 50 50; pic 22 560 95 50 50 50
txt 16 50 50 50 620 95 "Level(Punkte)"
for i in "${!words[@]}"; do
  y=$(( (i + 1) * 17 + 100 )); w="${words[$i]}"
  txt 22 240 240 255 20 "$y" "${w%%:*}(${w%%:*})"; txt 22 240 240 255 270 "$y" "${w##*:}"
  if [ $((i % 3)) -ne 1 ]; then pic 21 450 "$y" 240 240 255; else pic 22 450 "$y" 240 240 255; fi
  txt 22 240 240 255 510 "$y" "$((i + 2))"; txt 22 240 240 255 560 "$y" "$i"
  txt 22 240 240 255 620 "$y" "$((i % 3))(0)"
  [ $((i % 3)) -eq 0 ] && pic 26 680 "$y" 240 240 255
done
txt 16 255 255 255 190 55 "Richtig: 4"; txt 16 255 255 255 300 55 "Falsch: 2"
txt 50 255 255 255 380 10 "66%"
txt 16 255 255 255 550 55 "Dauer: 1:5"; txt 16 255 255 255 650 55 "Kartenaufstiege: 2"
scene summary

montage "${scenes[@]}" -font "$font" -pointsize 13 -tile 2x -geometry +10+10 \
  -background "#e6e6e6" -depth 8 "${out%.png}-scenes.png"
echo "${out%.png}-scenes.png"
