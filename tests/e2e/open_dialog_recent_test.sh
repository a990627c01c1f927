#!/usr/bin/env bash
# File > Open through the real file dialog (the path typed into its file-name field, Enter), a
# cancelled dialog, and a recent-file entry of the File menu reopening the earlier file.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
e2e_init
e2e_start_x

alpha="$E2E_TMP/logs/alpha.pmlog"
beta="$E2E_TMP/logs/beta.pmlog"
e2e_demo_log "$alpha" 400 11
e2e_demo_log "$beta" 60 12
"$PMLOG" dump "$alpha" --count 3 >"$E2E_TMP/alpha-head.txt"
"$PMLOG" dump "$beta" --count 3 >"$E2E_TMP/beta-head.txt"
! cmp -s "$E2E_TMP/alpha-head.txt" "$E2E_TMP/beta-head.txt" ||
  e2e_fail "the two demo logs begin alike; the content checks below could not tell them apart"

e2e_start_app "$alpha"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "alpha.pmlog PelmoraLog"
e2e_focus "$window"
read -r _ _ width height <<<"$(e2e_geometry "$window")"

# The first three rows of the list, through Edit > Copy.
expect_first_rows() {
  e2e_focus "$window"
  e2e_click "$window" $((width / 2)) $((height * 3 / 5))
  e2e_keys Home shift+Down shift+Down
  e2e_copy_and_expect "$window" "$1" "$2"
}

# File > Open... is the first item of the File menu. Without a window manager nobody moves the
# keyboard focus into the new dialog, so the test does.
open_dialog() {
  e2e_focus "$window"
  e2e_menu "$window" 0 0
  dialog=$(e2e_wait_window_named "$E2E_APP_PID" '^Open$')
  e2e_focus "$dialog"
}

# Cancelled: the file shown stays.
open_dialog
e2e_keys Escape
e2e_wait_window_gone "$dialog"
e2e_expect_title "$window" "alpha.pmlog PelmoraLog"

# The path typed into the file-name field (which has the focus) and Enter.
open_dialog
xdotool type --delay 20 "$beta"
e2e_keys Return
e2e_wait_window_gone "$dialog"
e2e_expect_title "$window" "beta.pmlog PelmoraLog"
expect_first_rows "$E2E_TMP/beta-head.txt" "first rows of beta.pmlog after File > Open"

# The File menu now lists beta (most recent) then alpha after its commands; alpha is the second
# recent file.
e2e_focus "$window"
e2e_menu "$window" 0 $((E2E_FILE_FIRST_RECENT + 1))
e2e_expect_title "$window" "alpha.pmlog PelmoraLog"
expect_first_rows "$E2E_TMP/alpha-head.txt" "first rows of alpha.pmlog from the recent files"

e2e_close_app "$window" "$E2E_APP_PID"

# The order survives the program: started empty, the second recent entry is beta now.
e2e_start_app
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "PelmoraLog"
e2e_focus "$window"
e2e_menu "$window" 0 $((E2E_FILE_FIRST_RECENT + 1))
e2e_expect_title "$window" "beta.pmlog PelmoraLog"
expect_first_rows "$E2E_TMP/beta-head.txt" "first rows of beta.pmlog from the recent files, new run"
e2e_close_app "$window" "$E2E_APP_PID"
