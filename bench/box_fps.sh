#!/usr/bin/env bash
# Frames a second of the real program with a box of 100,000 cards, on the main menu
# with the box overview and on the card list, each while the mouse wheel turns, under
# Xvfb. Frames are counted from outside with a perf uprobe on SDL_UpdateWindowSurface
# (one call per frame shown); CPU share from /proc.
#
#   bench/box_fps.sh [BUILD_DIR] [SECONDS]     BUILD_DIR: a Release build (default build-rel)
#
# Needs Xvfb, xdotool and perf (run as root: the uprobe is added and removed again).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build-rel}" && pwd)"
seconds="${2:-5}"
cards=100000
sdl="$(ldd "$build/qel2013" | awk '/libSDL2-2.0.so/ {print $3}')"
[ -n "$sdl" ] || { echo "the program is not linked with SDL2" >&2; exit 1; }

work="$(mktemp -d)"
xpid=""
pid=""
probe_added=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  [ -n "$probe_added" ] && perf probe -q -d 'probe_libSDL2:SDL_UpdateWindowSurface' 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/bank"
cp "$build/qel2013" "$work/qel2013"
# Eleven lines per card: dates and times, counters, level, points, the two words and
# the description.
awk -v n="$cards" 'BEGIN {
  split("Haus Baum Strasse Fenster Schluessel Fruehstueck Bahnhof Woerterbuch Geschwindigkeit Kuehlschrank", de, " ")
  split("house tree street window key breakfast station dictionary speed fridge", en, " ")
  for (i = 0; i < n; i++) {
    k = i % 10 + 1
    printf "15 Dec 2026\n12:00:00\n\n\n%d\n%d\n%d\n0\n%s %d\n%s %d\nKeine Beschreibung vorhanden.\n", i % 7, i % 3, i % 6, en[k], i + 1, de[k], i + 1
  }
}' >"$work/bank/Gross.qel2013"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/.display" 2>"$work/.xvfb.log" &
xpid=$!
for _ in $(seq 200); do [ -s "$work/.display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/.display")"
export SDL_AUDIODRIVER=dummy

perf probe -q -d 'probe_libSDL2:SDL_UpdateWindowSurface' 2>/dev/null || true
perf probe -q -x "$sdl" SDL_UpdateWindowSurface
probe_added=1

(cd "$work" && exec ./qel2013 >/dev/null 2>&1) &
pid=$!
wid=""
for _ in $(seq 200); do
  wid="$(xdotool search --onlyvisible --name '^Qel 2013 - ' 2>/dev/null | head -n 1 || true)"
  [ -n "$wid" ] && break
  sleep 0.05
done
[ -n "$wid" ] || { echo "no window" >&2; exit 1; }
sleep 0.5

click() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.3
}

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }

# measure NAME: frames a second (over the time perf itself reports) and CPU share
# while the wheel turns one notch every 50 ms, down for the first half and up for the
# second.
measure() {
  local name="$1" out t0 t1 c0 c1
  xdotool mousemove --window "$wid" 400 300
  local notches=$((seconds * 10))
  (xdotool click --repeat "$notches" --delay 50 5; xdotool click --repeat "$notches" --delay 50 4) &
  local wheel=$!
  c0="$(ticks)"
  t0="$(date +%s.%N)"
  out="$(perf stat -e probe_libSDL2:SDL_UpdateWindowSurface -p "$pid" -- sleep "$seconds" 2>&1 >/dev/null)"
  t1="$(date +%s.%N)"
  c1="$(ticks)"
  wait "$wheel" 2>/dev/null || true
  echo "$out" | awk -v name="$name" -v t0="$t0" -v t1="$t1" -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" '
    /SDL_UpdateWindowSurface/ { gsub(",", "", $1); frames = $1 }
    /seconds time elapsed/ { elapsed = $1 }
    END { printf "%s: %.1f frames/s, CPU %.1f %%\n", name, frames / elapsed, 100 * c / hz / (t1 - t0) }'
}

measure "box chooser"
click 500 190   # the box's tile: loads 100,000 cards, then the main menu
sleep 2
measure "main menu and box overview, $cards cards"
click 400 40    # the card list
sleep 0.5
measure "card list, $cards cards"
