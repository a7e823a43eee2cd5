#!/usr/bin/env bash
# End-to-end cases of saving that must not lose a card: save_cases.sh CASE PROGRAM TITLE
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
case_name="$1"; program="$2"

# type_in_editor SOLUTION: from the main menu, the card editor with SOLUTION typed into
# its right field.
type_in_editor() {
  e2e_click 299 40           # main menu: card editor
  e2e_click 600 330          # right field
  e2e_type "$1"
}

# add_card_in_editor SOLUTION: that card saved with Return.
add_card_in_editor() {
  type_in_editor "$1"
  xdotool key Return; sleep 0.5
}

# records FILE: the number of card records (eleven lines each) in a box file.
records() { echo $(( $(tr -cd '\n' <"$1" | wc -c) / 11 )); }

# wait_for_lines PATTERN COUNT SECONDS: waits until standard output holds COUNT lines
# matching PATTERN (a big box prints one line per card it loads).
wait_for_lines() {
  for _ in $(seq $(( $3 * 10 ))); do
    [ "$(grep -c -- "$1" "$E2E_WORK/.stdout" || true)" -ge "$2" ] && return 0
    kill -0 "$E2E_PID" 2>/dev/null || fail "program ended"
    sleep 0.1
  done
  fail "no $2 lines '$1' after $3 s"
}

# others: what "bank" holds beside the box file, one name a line.
others() { ls -A "$E2E_WORK/bank" | grep -vx 'Englisch.qel2013' || true; }

# big_box N: the box file bank/Englisch.qel2013 of N cards, kept as "original" too.
big_box() {
  mkdir -p "$E2E_WORK/bank"
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++)
    printf "01 Jan 2013\r\n12:00:00\r\n\r\n\r\n0\r\n0\r\n0\r\n0\r\nHaus%d\r\nhouse\r\nKeine Beschreibung vorhanden.\r\n", i }' \
    >"$E2E_WORK/bank/Englisch.qel2013"
  cp "$E2E_WORK/bank/Englisch.qel2013" "$E2E_WORK/original"
}

# open_big_box N: starts the program and opens the box of N cards from the chooser.
open_big_box() {
  e2e_start
  e2e_click 500 190          # the tile
  wait_for_lines '^AddFlashCard to Index = Englisch.qel2013$' "$1" 60
  sleep 0.3
}

# save_and_catch SOLUTION: types a card into the editor's right field and saves it
# with Return; sets caught to the first file of this save to show in "bank". The folder
# is watched with shell built-ins only, from before the key goes down, fast enough for
# a release build; a file left by an earlier save is known by a hard link to it,
# ".stale". caught stays empty when the save ended unseen.
save_and_catch() {
  type_in_editor "$1"
  local entry polls=0
  shopt -s nullglob dotglob
  xdotool key Return &
  caught=""
  while [ -z "$caught" ] && [ "$polls" -lt 1000000 ]; do
    for entry in "$E2E_WORK/bank"/*; do
      [ "${entry##*/}" = Englisch.qel2013 ] && continue
      [ -e "$E2E_WORK/.stale" ] && [ "$entry" -ef "$E2E_WORK/.stale" ] && continue
      caught="${entry##*/}"; break
    done
    polls=$((polls + 1))
  done
  shopt -u nullglob dotglob
}

case "$case_name" in
broken_stdout|closed_stdout)
  # Standard output is a pipe whose reader read one line and ended, or closed from the
  # start (no file or connection may take its place): the lines printed while the card
  # is added and saved go nowhere, the program runs on and the card is in the box file.
  e2e_setup "$program"
  mkdir -p "$E2E_WORK/bank"
  { e2e_card Haus house; e2e_card Baum tree; } >"$E2E_WORK/bank/Englisch.qel2013"
  if [ "$case_name" = broken_stdout ]; then
    mkfifo "$E2E_WORK/.stdout"
    head -n 1 <"$E2E_WORK/.stdout" >"$E2E_WORK/.first" &
    reader=$!
    e2e_start
    e2e_click 500 190        # the tile: loading prints a line per card
    wait "$reader"           # the reader is gone: the pipe is broken
    grep -q '^AddFlashCard to Index = Englisch.qel2013$' "$E2E_WORK/.first" ||
      fail "first line: $(cat "$E2E_WORK/.first")"
  else
    (cd "$E2E_WORK" && exec "$E2E_WORK/qel2013" >&- 2>"$E2E_WORK/.stderr") &
    E2E_PID=$!
    e2e_wait_for_window
    e2e_click 500 190        # the tile
  fi
  add_card_in_editor Schlüssel
  kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended on its standard output"
  f="$E2E_WORK/bank/Englisch.qel2013"
  [ "$(records "$f")" -eq 3 ] || { od -c "$f" | tail; fail "the card is not in the box file"; }
  [ "$(sed -n 31p "$f" | tr -d '\r\n' | od -An -tx1 | tr -d ' \n')" = "5363686cfc7373656c" ] ||
    fail "the third card is not Schlüssel"
  e2e_click 50 40            # back to the main menu
  e2e_hold_escape
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  ;;
terminated_save)
  # SIGTERM during the save of a big box (sent as soon as the save's temporary file
  # shows) ends the program once the frame and its save are over: status 0, the box
  # file the old box or the new one whole, nothing beside it.
  e2e_setup "$program"
  n=200000
  big_box "$n"
  open_big_box "$n"
  save_and_catch neu
  kill -TERM "$E2E_PID"
  [ -n "$caught" ] || fail "the save ended before the signal"
  e2e_wait_exit 60
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  f="$E2E_WORK/bank/Englisch.qel2013"
  size="$(stat -c %s "$E2E_WORK/original")"
  if ! cmp -s "$f" "$E2E_WORK/original"; then
    cmp -s -n "$size" "$f" "$E2E_WORK/original" || fail "the old cards are not whole in the box file"
    added="$E2E_WORK/added"
    tail -c +$((size + 1)) "$f" >"$added"
    # Eleven lines, each ended by CR LF, the solution the typed one.
    [ "$(wc -l <"$added")" -eq 11 ] && [ "$(grep -c $'\r$' "$added")" -eq 11 ] &&
      [ "$(tail -c 1 "$added" | od -An -tx1 | tr -d ' ')" = 0a ] &&
      [ "$(sed -n 9p "$added" | tr -d '\r')" = neu ] ||
      { od -c "$added" | head; fail "the new card is not one whole record"; }
  fi
  echo "the box file holds $(records "$f") records"
  [ -z "$(others)" ] || fail "left beside the box: $(others)"
  ;;
interrupted_save)
  # Saves of a big box killed part-way (kill -9 as soon as the save's temporary file
  # shows) leave the box file as it was and one temporary file at most, whose name is no
  # box name; the next save that runs to its end leaves nothing beside the box.
  e2e_setup "$program"
  n=200000
  big_box "$n"
  bank="$E2E_WORK/bank"
  for kill in 1 2; do
    open_big_box "$n"
    save_and_catch "neu$kill"
    kill -9 "$E2E_PID"
    set +e; wait "$E2E_PID"; set -e
    E2E_PID=""
    [ -n "$caught" ] || fail "the save ended before it could be interrupted"
    cmp -s "$bank/Englisch.qel2013" "$E2E_WORK/original" ||
      fail "an interrupted save changed the box file"
    left="$(others)"
    [ "$(echo "$left" | grep -c .)" -eq 1 ] || fail "beside the box after kill $kill: $left"
    case "$left" in *.qel2013) fail "the temporary file is named as a box: $left" ;; esac
    echo "kill $kill left: $left"
    ln -f "$bank/$left" "$E2E_WORK/.stale"
  done
  open_big_box "$n"
  add_card_in_editor fertig
  for _ in $(seq 300); do
    [ "$(records "$bank/Englisch.qel2013")" -eq $(( n + 1 )) ] && [ -z "$(others)" ] && break
    sleep 0.1
  done
  [ "$(records "$bank/Englisch.qel2013")" -eq $(( n + 1 )) ] || fail "the saved box has not n + 1 cards"
  [ -z "$(others)" ] || fail "left beside the box after a whole save: $(others)"
  tail -c 200 "$bank/Englisch.qel2013" | grep -q fertig || fail "the new card is not last"
  e2e_click 50 40
  e2e_hold_escape
  e2e_wait_exit 20
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
