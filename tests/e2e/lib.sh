# Helpers for the end-to-end tests: the real program in a temporary folder, in a real
# window on a private Xvfb display, driven with xdotool and judged by its exit status,
# what it prints, the files it writes and screenshots.
set -euo pipefail

E2E_WORK=""
E2E_XPID=""
E2E_PID=""
E2E_WID=""

fail() { echo "FAIL: $*" >&2; exit 1; }

e2e_cleanup() {
  [ -n "$E2E_PID" ] && kill "$E2E_PID" 2>/dev/null || true
  [ -n "$E2E_XPID" ] && kill "$E2E_XPID" 2>/dev/null || true
  if [ -n "$E2E_WORK" ] && [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_WORK"; fi
}

# e2e_setup PROGRAM: a temporary folder holding a copy of the program, and a display.
e2e_setup() {
  E2E_WORK="$(mktemp -d)"
  trap e2e_cleanup EXIT
  cp "$1" "$E2E_WORK/qel2013"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$E2E_WORK/.display" \
    2>"$E2E_WORK/.xvfb.log" &
  E2E_XPID=$!
  for _ in $(seq 200); do [ -s "$E2E_WORK/.display" ] && break; sleep 0.05; done
  [ -s "$E2E_WORK/.display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$E2E_WORK/.display")"
  for _ in $(seq 200); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "display $DISPLAY does not answer"
  setxkbmap de 2>/dev/null || true
  # SDL and X11 keep allocations to the end of the process; leaks there are not ours.
  export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
  export SDL_AUDIODRIVER=dummy
  # xdotool reads the text it types in the locale's encoding.
  export LC_ALL=C.UTF-8
}

# e2e_start [DIR]: starts the program from DIR (default: its own folder) and waits
# for its window. E2E_LAUNCH, where set, is the command that starts it (setpriv ...).
e2e_start() {
  local from="${1:-$E2E_WORK}"
  # shellcheck disable=SC2086
  (cd "$from" && exec ${E2E_LAUNCH:-} "$E2E_WORK/qel2013" >"$E2E_WORK/.stdout" 2>"$E2E_WORK/.stderr") &
  E2E_PID=$!
  e2e_wait_for_window
}

# e2e_wait_for_window: waits for the window of the program started as E2E_PID.
e2e_wait_for_window() {
  E2E_WID=""
  for _ in $(seq 200); do
    E2E_WID="$(xdotool search --onlyvisible --name '^Qel 2013 - ' 2>/dev/null | head -n 1 || true)"
    [ -n "$E2E_WID" ] && break
    kill -0 "$E2E_PID" 2>/dev/null || { cat "$E2E_WORK/.stderr" >&2; fail "program ended early"; }
    sleep 0.05
  done
  [ -n "$E2E_WID" ] || fail "no window appeared"
  sleep 0.5  # start-up runs to the first frames of the loop
}

# e2e_wait_exit SECONDS: waits for the program to end; sets E2E_STATUS.
e2e_wait_exit() {
  local limit=$(( ${1:-10} * 20 ))
  for _ in $(seq "$limit"); do
    kill -0 "$E2E_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$E2E_PID" 2>/dev/null && fail "program still running"
  set +e; wait "$E2E_PID"; E2E_STATUS=$?; set -e
  E2E_PID=""
}

# Windows on the display titled like the program's: its own window and its boxes.
e2e_titled_windows() { xwininfo -root -tree 2>/dev/null | grep -cF '"Qel 2013 - ' || true; }

# The processes that run the program file (the program and any child it forked),
# told by shell built-ins alone: a process forked for each would take seconds.
e2e_program_processes() {
  local p
  for p in /proc/[0-9]*; do
    [ "$p/exe" -ef "$E2E_WORK/qel2013" ] && echo "${p#/proc/}"
  done
  return 0
}

# e2e_wait_for_box WHAT: waits until a message box stands beside the program's window.
e2e_wait_for_box() {
  for _ in $(seq 300); do
    [ "$(e2e_titled_windows)" -ge 2 ] && return 0
    sleep 0.05
  done
  fail "$1 did not appear"
}

# After the program has ended: no window of it is left on the display and nothing of
# it runs any more.
e2e_expect_nothing_left() {
  for _ in $(seq 100); do
    [ "$(e2e_titled_windows)" -eq 0 ] && [ -z "$(e2e_program_processes)" ] && return 0
    sleep 0.05
  done
  xwininfo -root -tree | grep -F '"Qel 2013 - ' >&2 || true
  fail "left behind: $(e2e_titled_windows) window(s), process(es) $(e2e_program_processes | tr '\n' ' ')"
}

# Holds Escape down across several frames (a press shorter than a frame is not seen).
e2e_hold_escape() {
  xdotool mousemove --window "$E2E_WID" 400 590
  xdotool windowfocus --sync "$E2E_WID" 2>/dev/null || true
  xdotool keydown Escape; sleep 0.4; xdotool keyup Escape
}

# e2e_click X Y: a left click at window coordinates, then time for a few frames.
e2e_click() {
  xdotool mousemove --window "$E2E_WID" "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.3
}

e2e_type() {
  xdotool windowfocus --sync "$E2E_WID" 2>/dev/null || true
  xdotool type --delay 120 "$1"
  sleep 0.3
}

# e2e_answer_box [WINDOW...]: waits for a message box (a window with the program's title
# other than its window and the windows named) and answers it with Return.
e2e_answer_box() {
  local box="" mains=" $((E2E_WID)) "
  for w in "$@"; do mains+="$((w)) "; done
  for _ in $(seq 100); do
    # SDL's message box carries its title as UTF8_STRING only, which xdotool's name
    # search does not read; xwininfo lists it.
    box="$(xwininfo -root -tree 2>/dev/null | grep -F '"Qel 2013 - ' | awk '{print $1}' |
      while read -r w; do [[ "$mains" != *" $((w)) "* ]] && echo "$((w))"; done | head -n 1 || true)"
    [ -n "$box" ] && break
    sleep 0.05
  done
  [ -n "$box" ] || fail "no message box appeared"
  xdotool mousemove --window "$box" 10 10
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  sleep 0.2
  xdotool key Return
  sleep 0.4
}

# e2e_shot NAME: a screenshot of the window, kept beside the test log.
e2e_shot() {
  local dir="${E2E_SHOTS:-$E2E_WORK/shots}"
  mkdir -p "$dir"
  import -window "$E2E_WID" "$dir/$1.png"
  echo "screenshot: $dir/$1.png"
}

# e2e_pixel X Y: the colour of a window pixel as "r,g,b".
e2e_pixel() {
  import -window "$E2E_WID" -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 |
    sed -E 's/.*\(([0-9.]+),([0-9.]+),([0-9.]+).*/\1,\2,\3/' | cut -d, -f1-3
}

# e2e_card SOLUTION QUESTION [RIGHT]: one stored card (eleven lines, CR LF), never asked.
e2e_card() {
  printf '01 Jan 2013\r\n12:00:00\r\n\r\n\r\n%s\r\n0\r\n0\r\n0\r\n%s\r\n%s\r\nKeine Beschreibung vorhanden.\r\n' \
    "${3:-0}" "$1" "$2"
}

# e2e_region_matches SHOT REF X Y W H NAME LABEL: the region of the window screenshot
# SHOT holds exactly the pixels of the reference REF; on a difference both crops are
# kept as NAME.actual.png and NAME.expected.png.
e2e_region_matches() {
  local shot="$1" ref="$2" geometry="$5x$6+$3+$4" name="$7" label="$8" differ
  differ="$(compare -metric AE "$shot[$geometry]" "$ref[$geometry]" null: 2>&1 || true)"
  if [ "$differ" != "0" ]; then
    local dir="${E2E_SHOTS:-$E2E_WORK/shots}"
    mkdir -p "$dir"
    convert "$shot[$geometry]" +repage "$dir/$name.actual.png"
    convert "$ref[$geometry]" +repage "$dir/$name.expected.png"
    fail "$label: $differ pixels differ from the expected text (see $dir/$name.*.png)"
  fi
}

# e2e_summary_shows RIGHT WRONG PERCENT LEVEL_UPS: the test summary in the window shows
# "Richtig: RIGHT", "Falsch: WRONG", "PERCENT%" and "Kartenaufstiege: LEVEL_UPS",
# compared pixel for pixel with the same texts drawn by the program's own code
# ($E2E_RENDER) on the summary's panel. Each text is compared from its left edge to
# where the next text begins, so a longer or shorter text shows as well.
e2e_summary_shows() {
  [ -n "${E2E_RENDER:-}" ] || fail "E2E_RENDER names no text renderer"
  local scratch="$E2E_WORK/.render" shot="$E2E_WORK/.summary.png"
  mkdir -p "$scratch"
  import -window "$E2E_WID" "$shot"
  # Totals in font slot 3 (16 px) and white, the percentage in slot 7 (50 px).
  local texts=("Richtig: $1" "Falsch: $2" "$3%" "Kartenaufstiege: $4")
  local ends=(300 380 550 800)
  (cd "$scratch" && "$E2E_RENDER" "$scratch/summary.png" img 1 0 0 img 19 0 0 \
    text 3 255 255 255 190 55 "${texts[0]}" text 3 255 255 255 300 55 "${texts[1]}" \
    text 7 255 255 255 380 10 "${texts[2]}" text 3 255 255 255 650 55 "${texts[3]}") \
    >"$scratch/boxes" || fail "the text renderer failed"
  local i=0 x y w h
  while read -r x y w h; do
    e2e_region_matches "$shot" "$scratch/summary.png" "$((x - 1))" "$((y - 2))" \
      "$((ends[i] - x + 1))" "$((h + 4))" "summary-text$((i + 1))" "summary: ${texts[i]}"
    i=$((i + 1))
  done <"$scratch/boxes"
  [ "$i" -eq 4 ] || fail "the text renderer gave $i boxes"
  echo "summary shows: ${texts[*]}"
}
