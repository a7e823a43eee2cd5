#!/usr/bin/env bash
# End-to-end cases of a box that others change or that cannot be saved: box_cases.sh
# CASE PROGRAM TITLE
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
case_name="$1"; program="$2"

# records FILE: the number of card records (eleven lines each) in a box file.
records() { echo $(( $(tr -cd '\n' <"$1" | wc -c) / 11 )); }

# use_window WINDOW: the window the next clicks and keys go to, raised above the other.
use_window() {
  E2E_WID="$1"
  xdotool windowraise "$E2E_WID"
  sleep 0.2
}

# add_card SOLUTION: from the main menu, a card saved with Return, back to the menu.
add_card() {
  e2e_click 299 40           # main menu: card editor
  e2e_click 600 330          # right field
  e2e_type "$1"
  xdotool key Return; sleep 0.5
}

box="Englisch.qel2013"
case "$case_name" in
two_copies)
  # Two copies of the program on one box: the first saves a card; the second, which
  # opened the box before, may not save over it: it shows the failure and the first
  # copy's card stays. Opened again, the second copy reads the file afresh and saves.
  e2e_setup "$program"
  mkdir -p "$E2E_WORK/bank"
  e2e_card Haus house >"$E2E_WORK/bank/$box"
  e2e_start
  first_pid="$E2E_PID"; first="$E2E_WID"
  (cd "$E2E_WORK" && exec "$E2E_WORK/qel2013" >"$E2E_WORK/.stdout2" 2>"$E2E_WORK/.stderr2") &
  second_pid=$!
  second=""
  for _ in $(seq 200); do
    second="$(xdotool search --onlyvisible --name '^Qel 2013 - ' 2>/dev/null | grep -vx "$first" | head -n 1 || true)"
    [ -n "$second" ] && break
    sleep 0.05
  done
  [ -n "$second" ] || fail "the second copy shows no window"
  sleep 0.5
  use_window "$first";  e2e_click 500 190   # both open the box
  use_window "$second"; e2e_click 500 190
  use_window "$first";  add_card eins
  [ "$(records "$E2E_WORK/bank/$box")" -eq 2 ] || fail "the first copy's card is not saved"
  cp "$E2E_WORK/bank/$box" "$E2E_WORK/after_first"
  use_window "$second"; add_card zwei
  e2e_answer_box "$first"
  grep -qx "Index.SaveIndex() failed! index = $box" "$E2E_WORK/.stdout2" ||
    fail "the second copy did not report the refused save"
  cmp -s "$E2E_WORK/bank/$box" "$E2E_WORK/after_first" || fail "the second copy saved over the box"
  e2e_click 50 40            # editor: back to the main menu
  e2e_click 50 40            # main menu: back to the chooser
  e2e_click 500 190          # the box again
  add_card drei
  [ "$(records "$E2E_WORK/bank/$box")" -eq 3 ] || fail "the box opened again did not save"
  grep -q eins "$E2E_WORK/bank/$box" && grep -q drei "$E2E_WORK/bank/$box" ||
    fail "the box lost a card: $(tr -d '\r' <"$E2E_WORK/bank/$box" | tr '\n' ' ')"
  ! grep -q zwei "$E2E_WORK/bank/$box" || fail "the refused card reached the file"
  for w in "$second" "$first"; do
    use_window "$w"
    e2e_click 50 40
    e2e_hold_escape
  done
  E2E_PID="$second_pid"; e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "the second copy's exit status $E2E_STATUS"
  E2E_PID="$first_pid"; e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "the first copy's exit status $E2E_STATUS"
  ;;
locked_folder)
  # An ordinary user deletes a card of a box in a folder that they cannot write: no
  # temporary file can be made, so the save is refused and shown, and the box file
  # stays byte for byte (nothing is written over it in place).
  e2e_setup "$program"
  mkdir -p "$E2E_WORK/bank"
  { e2e_card Haus house; e2e_card Baum tree; } >"$E2E_WORK/bank/$box"
  cp "$E2E_WORK/bank/$box" "$E2E_WORK/original"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$E2E_WORK"
    chmod 755 "$E2E_WORK"
    E2E_LAUNCH="setpriv --reuid=65534 --regid=65534 --clear-groups"
  fi
  chmod 555 "$E2E_WORK/bank"
  e2e_start
  e2e_click 500 190          # the tile
  e2e_click 400 40           # main menu: card list
  e2e_click 670 127          # the cross of row 1
  e2e_answer_box
  grep -qx "Index.SaveIndex() failed! index = $box" "$E2E_WORK/.stdout" ||
    fail "no failure line: $(tail -n 3 "$E2E_WORK/.stdout")"
  cmp -s "$E2E_WORK/bank/$box" "$E2E_WORK/original" || fail "the box file changed"
  [ "$(ls -A "$E2E_WORK/bank")" = "$box" ] || fail "beside the box: $(ls -A "$E2E_WORK/bank")"
  e2e_hold_escape
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  chmod 755 "$E2E_WORK/bank"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
