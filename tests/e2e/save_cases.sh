#!/usr/bin/env bash
# End-to-end cases of saving that must not lose a card: save_cases.sh CASE PROGRAM TITLE
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
case_name="$1"; program="$2"

# add_card_in_editor SOLUTION: from the main menu, a card typed into the editor's right
# field and saved with Return.
add_card_in_editor() {
  e2e_click 299 40           # main menu: card editor
  e2e_click 600 330          # right field
  e2e_type "$1"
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
interrupted_save)
  # Saves of a big box killed part-way (kill -9 as soon as the save's temporary file
  # shows) leave the box file as it was and one temporary file at most, whose name is no
  # box name; the next save that runs to its end leaves nothing beside the box.
  e2e_setup "$program"
  mkdir -p "$E2E_WORK/bank"
  n=200000
  awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++)
    printf "01 Jan 2013\r\n12:00:00\r\n\r\n\r\n0\r\n0\r\n0\r\n0\r\nHaus%d\r\nhouse\r\nKeine Beschreibung vorhanden.\r\n", i }' \
    >"$E2E_WORK/bank/Englisch.qel2013"
  cp "$E2E_WORK/bank/Englisch.qel2013" "$E2E_WORK/original"
  bank="$E2E_WORK/bank"
  shopt -s nullglob dotglob
  for kill in 1 2; do
    e2e_start
    e2e_click 500 190        # the tile
    wait_for_lines '^AddFlashCard to Index = Englisch.qel2013$' "$n" 60
    sleep 0.3
    e2e_click 299 40         # main menu: card editor
    e2e_click 600 330
    e2e_type "neu$kill"
    # Watch the folder with shell built-ins only, from before the key goes down, and
    # kill at the first file of this save (a file left by the kill before is known by a
    # hard link to it).
    xdotool key Return &
    caught=""
    polls=0
    while [ -z "$caught" ] && [ "$polls" -lt 1000000 ]; do
      for entry in "$bank"/*; do
        [ "${entry##*/}" = Englisch.qel2013 ] && continue
        [ -e "$E2E_WORK/.stale" ] && [ "$entry" -ef "$E2E_WORK/.stale" ] && continue
        caught="${entry##*/}"; break
      done
      polls=$((polls + 1))
    done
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
  e2e_start
  e2e_click 500 190
  wait_for_lines '^AddFlashCard to Index = Englisch.qel2013$' "$n" 60
  sleep 0.3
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
