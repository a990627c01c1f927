#!/usr/bin/env bash
# The flag search, the flagged-only view, the arrow buttons and Edit > Copy, driven as a person
# does: the field picked in the combo, a value typed and Enter pressed, the check box ticked, the
# buttons pressed, rows clicked. The clipboard must hold exactly what pmlog computes.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
e2e_init
e2e_start_x

log="$E2E_TMP/logs/day.pmlog"
e2e_demo_log "$log" 3000 5
"$PMLOG" flag "$log" "Event Id" 100 >"$E2E_TMP/flag-100.txt"
"$PMLOG" flag "$log" "Event Id" 100 --indices >"$E2E_TMP/flag-100.idx"
"$PMLOG" flag "$log" "Event Id" 100 "Event Id" 101 >"$E2E_TMP/flag-100-101.txt"
flagged=$(wc -l <"$E2E_TMP/flag-100.idx")
[ "$flagged" -ge 6 ] || e2e_fail "the demo log has too few records with event 100 ($flagged)"

# Lines of an export text: the header and the records at 0-based positions $3.. of its body.
export_lines() {
  local from=$1 out=$2
  shift 2
  head -n 1 "$from" >"$out"
  local position
  for position in "$@"; do
    sed -n "$((position + 2))p" "$from" >>"$out"
  done
}

e2e_start_app "$log"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "day.pmlog PelmoraLog"
e2e_focus "$window"
read -r _ _ width height <<<"$(e2e_geometry "$window")"
list_x=$((width / 2))
list_y=$((height * 3 / 5))

# The list has the focus after a click; Tab then walks in the layout's order: field combo (1),
# Containing, Flag, Unflag, Keep, Show Unflagged Only, Show Flagged Items Only (7), |< (8), <, >,
# >| (11), Clear Flags.
focus_list_then_tab() {
  e2e_click "$window" "$list_x" "$list_y"
  local i
  for ((i = 0; i < $1; i++)); do
    xdotool key Tab
  done
  sleep 0.15
}

# Field "Event Id" (fourth entry of the combo), text 100, Enter (Flag is the default button).
focus_list_then_tab 1
e2e_keys Home Down Down Down
xdotool key Tab
xdotool type --delay 30 100
e2e_keys Return

# |< selects the first flagged record's row in the full list.
focus_list_then_tab 8
e2e_keys space
export_lines "$E2E_TMP/flag-100.txt" "$E2E_TMP/expect-first.txt" 0
e2e_copy_and_expect "$window" "$E2E_TMP/expect-first.txt" "first flagged record, all rows shown"
e2e_screenshot "$window" flagged-rows.png

# Tick "Show Flagged Items Only", then |<, > twice and < once: the second flagged record.
focus_list_then_tab 7
e2e_keys space
xdotool key Tab
e2e_keys space
xdotool key Tab Tab
e2e_keys space space
xdotool key shift+Tab
e2e_keys space
export_lines "$E2E_TMP/flag-100.txt" "$E2E_TMP/expect-second.txt" 1
e2e_copy_and_expect "$window" "$E2E_TMP/expect-second.txt" "cursor on flagged record 1, flagged only"
e2e_screenshot "$window" flagged-only.png

# >| selects the last row of the flagged view.
focus_list_then_tab 11
e2e_keys space
export_lines "$E2E_TMP/flag-100.txt" "$E2E_TMP/expect-last.txt" $((flagged - 1))
e2e_copy_and_expect "$window" "$E2E_TMP/expect-last.txt" "last flagged record"

# Rows picked with the mouse in the flagged view: Home shows and selects row 0, then a click on
# row 0 and a Shift+click on row 3 select the first four flagged records.
e2e_click "$window" "$list_x" "$list_y"
e2e_keys Home
e2e_measure_rows "$window"
e2e_click_row "$window" 0
e2e_click_row "$window" 3 shift
export_lines "$E2E_TMP/flag-100.txt" "$E2E_TMP/expect-four.txt" 0 1 2 3
e2e_copy_and_expect "$window" "$E2E_TMP/expect-four.txt" "flagged rows 0 to 3"

# A second search adds to the flags; the view shows them once the box is ticked again.
focus_list_then_tab 2
e2e_keys ctrl+a
xdotool type --delay 30 101
e2e_keys Return
focus_list_then_tab 7
e2e_keys space space
e2e_click "$window" "$list_x" "$list_y"
e2e_keys Home
e2e_click_row "$window" 0
e2e_click_row "$window" 5 shift
export_lines "$E2E_TMP/flag-100-101.txt" "$E2E_TMP/expect-union.txt" 0 1 2 3 4 5
e2e_copy_and_expect "$window" "$E2E_TMP/expect-union.txt" "flags of two searches, rows 0 to 5"

e2e_close_app "$window" "$E2E_APP_PID"
