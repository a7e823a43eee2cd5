#!/usr/bin/env bash
# End-to-end cases: e2e.sh CASE PROGRAM EXPECTED_TITLE
# Screenshots go to $E2E_SHOTS (default: a folder inside the temporary work folder).
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
case_name="$1"; program="$2"; title="$3"

near() {  # near "r,g,b" "r,g,b" TOLERANCE
  local IFS=,; local a=($1) b=($2)
  for i in 0 1 2; do
    local d=$(( ${a[$i]%.*} - ${b[$i]} )); d=${d#-}
    [ "$d" -le "$3" ] || return 1
  done
}

case "$case_name" in
window)
  # The window opens with its title and size, draws the chooser, and Escape held down
  # ends the program with status 0, leaving the folder "bank" beside the program.
  e2e_setup "$program"
  e2e_start
  [ "$(xdotool getwindowname "$E2E_WID")" = "$title" ] || fail "title: $(xdotool getwindowname "$E2E_WID")"
  xdotool getwindowgeometry "$E2E_WID" | grep -q 'Geometry: 800x600' || fail "size: $(xdotool getwindowgeometry "$E2E_WID")"
  e2e_shot start
  px="$(e2e_pixel 700 40)"
  near "$px" "166,178,178" 30 || fail "top band pixel is $px"
  e2e_hold_escape
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  [ -d "$E2E_WORK/bank" ] || fail "bank was not created"
  ;;
bank_file)
  # A file named "bank" blocks the folder without a message; the program runs as usual.
  # Started from another folder, it still works beside its own file.
  e2e_setup "$program"
  echo "not a folder" >"$E2E_WORK/bank"
  elsewhere="$(mktemp -d)"
  e2e_start "$elsewhere"
  e2e_shot bank_file
  e2e_hold_escape
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  [ -f "$E2E_WORK/bank" ] || fail "the file bank was replaced"
  [ -z "$(ls -A "$elsewhere")" ] || fail "the program wrote into the folder it was started from"
  rmdir "$elsewhere"
  ;;
no_display)
  # Without a display: one clear line on standard error and a non-zero status.
  E2E_WORK="$(mktemp -d)"; trap e2e_cleanup EXIT
  cp "$program" "$E2E_WORK/qel2013"
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 \
    "$E2E_WORK/qel2013" >"$E2E_WORK/out" 2>"$E2E_WORK/err"
  status=$?
  set -e
  [ "$status" -ne 0 ] || fail "status 0 without a display"
  [ "$(wc -l <"$E2E_WORK/err")" -eq 1 ] || { cat "$E2E_WORK/err"; fail "stderr is not one line"; }
  echo "stderr: $(cat "$E2E_WORK/err")"
  ;;
create_box)
  # New box "Englisch": new-box button, type, create, answer the notification; the empty
  # file exists and its tile shows; the tile opens the main menu; back returns to the
  # chooser; the quit button ends the program with status 0.
  e2e_setup "$program"
  e2e_start
  e2e_click 400 40           # new box
  e2e_type Englisch
  e2e_shot prompt
  e2e_click 400 40           # create
  e2e_answer_box
  [ -f "$E2E_WORK/bank/Englisch.qel2013" ] || fail "bank/Englisch.qel2013 missing"
  [ ! -s "$E2E_WORK/bank/Englisch.qel2013" ] || fail "new box is not empty"
  sleep 0.3
  e2e_shot chooser_with_tile
  tile="$(e2e_pixel 500 200)"
  near "$tile" "166,178,178" 60 || fail "no tile at (400, 120): pixel $tile"
  e2e_click 500 190          # the tile: opens the box
  e2e_shot main_menu
  grep -q 'Index.LoadIndex() failed' "$E2E_WORK/.stdout" && fail "box did not load"
  e2e_click 50 40            # main menu: back
  sleep 0.2
  e2e_shot back_in_chooser
  kill -0 "$E2E_PID" || fail "program ended on the back button"
  e2e_click 50 40            # chooser: quit
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  ;;
terminated_box)
  # SIGTERM while the chooser's notice of a new box is open, the frame waiting for it:
  # the notice closes, the frame ends and the program with status 0; no window and no
  # process of it is left.
  e2e_setup "$program"
  e2e_start
  e2e_click 400 40           # new box
  e2e_type Englisch
  e2e_click 400 40           # create: the notice
  e2e_wait_for_box "the notice of the new box"
  [ "$(e2e_program_processes | wc -l)" -ge 2 ] || fail "the notice runs in no process of its own"
  kill -TERM "$E2E_PID"
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  e2e_expect_nothing_left
  [ -f "$E2E_WORK/bank/Englisch.qel2013" ] || fail "the box was not made"
  ;;
add_card)
  # A card typed in the editor (question left, Tab, solution right, Enter) is in the
  # box file at once, eleven lines, umlauts as single bytes.
  e2e_setup "$program"
  mkdir -p "$E2E_WORK/bank"; : >"$E2E_WORK/bank/Englisch.qel2013"
  e2e_start
  e2e_click 500 190          # the tile
  e2e_click 299 40           # main menu: card editor
  e2e_click 200 330          # left field
  e2e_type key
  xdotool key Tab; sleep 0.2
  e2e_type Schlüssel
  e2e_shot editor
  xdotool key Return; sleep 0.5
  f="$E2E_WORK/bank/Englisch.qel2013"
  [ "$(tr -cd '\n' <"$f" | wc -c)" -eq 11 ] || { od -c "$f" | head; fail "not one record of 11 lines"; }
  [ "$(sed -n 9p "$f" | tr -d '\r\n' | od -An -tx1 | tr -d ' \n')" = "5363686cfc7373656c" ] ||
    { od -c "$f"; fail "solution word is not Schlüssel in 8-bit text"; }
  [ "$(sed -n 10p "$f" | tr -d '\r')" = "key" ] || fail "question word"
  [ "$(sed -n 11p "$f" | tr -d '\r')" = "Keine Beschreibung vorhanden." ] || fail "description"
  grep -q '^BasicData = .*| d_1=Schlüssel d_2=key$' "$E2E_WORK/.stdout" || fail "BasicData line"
  e2e_click 50 40            # back to the main menu
  e2e_shot overview_after_add
  e2e_hold_escape
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  ;;
quick_test)
  # A quick test over two cards: reveal, right; reveal, wrong; the summary shows and
  # the box file holds the counted answers.
  e2e_setup "$program"
  mkdir -p "$E2E_WORK/bank"
  { e2e_card Haus house; e2e_card Baum tree; } >"$E2E_WORK/bank/Englisch.qel2013"
  e2e_start
  e2e_click 500 190          # the tile
  e2e_click 501 40           # main menu: test
  e2e_click 452 40           # quick test
  e2e_click 400 40           # confirm
  e2e_shot quick_question
  e2e_click 400 350          # reveal
  e2e_click 348 40           # right
  e2e_click 400 350          # reveal
  e2e_click 452 40           # wrong
  sleep 0.3
  e2e_shot summary
  e2e_summary_shows 1 1 50 0
  f="$E2E_WORK/bank/Englisch.qel2013"
  [ "$(sed -n 5p "$f" | tr -d '\r')/$(sed -n 6p "$f" | tr -d '\r')" = "1/0" ] || fail "first card not counted right"
  [ "$(sed -n 16p "$f" | tr -d '\r')/$(sed -n 17p "$f" | tr -d '\r')" = "0/1" ] || fail "second card not counted wrong"
  e2e_click 50 40            # summary: back
  e2e_hold_escape
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  ;;
delete_card)
  # The card list shows the box's cards; a click on the first row's cross deletes that
  # card, and the box file holds the other one at once.
  e2e_setup "$program"
  mkdir -p "$E2E_WORK/bank"
  { e2e_card Haus house; e2e_card Baum tree; } >"$E2E_WORK/bank/Englisch.qel2013"
  e2e_card Baum tree >"$E2E_WORK/expected"
  e2e_start
  e2e_click 500 190          # the tile
  e2e_click 400 40           # main menu: card list
  sleep 0.2
  e2e_shot list
  e2e_click 670 127          # the cross of row 1 (y 117)
  cmp -s "$E2E_WORK/bank/Englisch.qel2013" "$E2E_WORK/expected" ||
    { od -c "$E2E_WORK/bank/Englisch.qel2013" | head; fail "box file after the deletion"; }
  e2e_shot after_delete
  e2e_hold_escape
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  ;;
written_test)
  # A written test of one card: the typed answer with Enter counts right and the file
  # says so; the summary shows 100%.
  e2e_setup "$program"
  mkdir -p "$E2E_WORK/bank"
  e2e_card Haus house 2 >"$E2E_WORK/bank/Englisch.qel2013"
  e2e_start
  e2e_click 500 190          # the tile
  e2e_click 501 40           # main menu: test
  e2e_click 348 40           # written test
  e2e_click 400 40           # confirm
  e2e_type Haus
  e2e_shot written_answer
  # The test reads whether Enter is down in a frame: hold it across a few frames.
  xdotool keydown Return; sleep 0.2; xdotool keyup Return; sleep 0.3
  e2e_shot written_summary
  e2e_summary_shows 1 0 100 1
  f="$E2E_WORK/bank/Englisch.qel2013"
  # Three right answers lift the card to level 1.
  [ "$(sed -n 5p "$f" | tr -d '\r')/$(sed -n 6p "$f" | tr -d '\r')/$(sed -n 7p "$f" | tr -d '\r')" = "3/0/1" ] ||
    { od -c "$f" | head; fail "answer not counted right or level not raised"; }
  e2e_click 50 40            # summary: back
  e2e_hold_escape
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
