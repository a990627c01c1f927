#!/usr/bin/env bash
# A log a server wrote in code page 1252, with a file name outside ASCII: chosen as such in View >
# Encoding from the keyboard, searched for an upper-case word whose letters are lower case and
# accented in the log, its flagged rows copied. The clipboard must equal what pmlog gives with the
# same encoding, and the log must open in that encoding again after a restart.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
e2e_init
e2e_start_x

log="$E2E_TMP/logs/Günlük kayıt.pmlog"
"$PMLOG_DEMO" --out "$log" --records 3000 --seed 5 --mostly-non-ascii --encoding windows-1252 >/dev/null
"$PMLOG" flag "$log" Description "ÄNDERUNG" --encoding windows-1252 >"$E2E_TMP/expected.txt"
grep -q "Änderung" "$E2E_TMP/expected.txt" || e2e_fail "pmlog found no Änderung in the code-page log"

# From Containing: Flag, Clear Flags, the check box.
search_and_copy() {
  local window=$1 what=$2
  e2e_focus "$window"
  read -r _ _ width height <<<"$(e2e_geometry "$window")"
  e2e_click "$window" $((width / 2)) $((height * 3 / 5))
  xdotool key Tab Tab
  xdotool type --delay 40 "ÄNDERUNG"
  e2e_keys Return
  # Flag, Unflag, Keep, Show Unflagged Only, then Show Flagged Items Only.
  e2e_keys Tab Tab Tab Tab Tab space
  e2e_click "$window" $((width / 2)) $((height * 3 / 5))
  e2e_keys ctrl+a
  e2e_copy_and_expect "$window" "$E2E_TMP/expected.txt" "$what"
}

e2e_start_app "$log"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "Günlük kayıt.pmlog PelmoraLog"
# View > Encoding, then down the submenu from Auto: UTF-8, Windows-1250, -1251, -1252.
e2e_menu "$window" 2 "$E2E_VIEW_ENCODING"
e2e_keys Down Down Down Down Return
search_and_copy "$window" "code page 1252 chosen in the menu"
e2e_screenshot "$window" code-page-log.png
e2e_close_app "$window" "$E2E_APP_PID"

# The choice is kept for the file.
e2e_start_app "$log"
window=$(e2e_wait_main_window "$E2E_APP_PID")
search_and_copy "$window" "code page 1252 kept after a restart"
e2e_close_app "$window" "$E2E_APP_PID"
