#!/usr/bin/env bash
# Started with a log on its command line (as the file manager starts it), the window is titled
# with the file's name and its rows, selected with the mouse and copied through Edit > Copy, are
# the log's records.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
e2e_init
e2e_start_x

# A blank in the name: the file manager passes such a path as one argument.
log="$E2E_TMP/logs/mail server.pmlog"
e2e_demo_log "$log" 600 3

e2e_start_app "$log"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "mail server.pmlog PelmoraLog"
e2e_focus "$window"
read -r _ _ width height <<<"$(e2e_geometry "$window")"

# Focus the list with a click, go to its top with Home: row 0 alone is selected.
e2e_click "$window" $((width / 2)) $((height * 3 / 5))
e2e_keys Home
e2e_measure_rows "$window"

# Click on row 0, Shift+click on row 4: the first five records.
e2e_click_row "$window" 0
e2e_click_row "$window" 4 shift
"$PMLOG" dump "$log" --first 0 --count 5 >"$E2E_TMP/first-five.txt"
e2e_copy_and_expect "$window" "$E2E_TMP/first-five.txt" "rows 0 to 4"

# Click on row 6, Ctrl+click on row 2: both rows, in ascending order whatever the click order.
e2e_click_row "$window" 6
e2e_click_row "$window" 2 ctrl
e2e_expected_rows "$log" "$E2E_TMP/two-rows.txt" 2 6
e2e_copy_and_expect "$window" "$E2E_TMP/two-rows.txt" "rows 2 and 6"

# The keyboard selects as well: End, then Shift+Up twice gives the last three records.
e2e_click_row "$window" 0
e2e_keys End shift+Up shift+Up
"$PMLOG" dump "$log" --first 597 >"$E2E_TMP/last-three.txt"
e2e_copy_and_expect "$window" "$E2E_TMP/last-three.txt" "the last three rows"

e2e_close_app "$window" "$E2E_APP_PID"
