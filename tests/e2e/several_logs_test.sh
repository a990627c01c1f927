#!/usr/bin/env bash
# Several logs on the command line, then a folder, open as one list in time order: Ctrl+A and
# Ctrl+C copy every row, which must be byte for byte what `pmlog dump` gives for the same logs.
# One log is mostly non-ASCII text and the names are not all ASCII.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
e2e_init
e2e_start_x

folder="$E2E_TMP/logs/week"
mkdir -p "$folder"
first="$folder/mail-1.pmlog"
second="$folder/Günlük-2.pmlog"
third="$folder/Журнал 3.pmlog"
e2e_demo_log "$first" 120 11
"$PMLOG_DEMO" --out "$second" --records 120 --seed 12 --mostly-non-ascii >/dev/null
e2e_demo_log "$third" 120 13

# All rows selected and copied with the keyboard, compared with file $2.
copy_all_and_expect() {
  local window=$1 expected=$2 what=$3
  local got="$E2E_TMP/clipboard.$RANDOM.txt"
  e2e_focus "$window"
  read -r _ _ width height <<<"$(e2e_geometry "$window")"
  e2e_click "$window" $((width / 2)) $((height * 3 / 5))
  e2e_keys ctrl+a
  e2e_clipboard_reset
  e2e_keys ctrl+c
  e2e_clipboard_wait "$got"
  e2e_expect_clipboard_text "$got" "$expected" "$what"
}

"$PMLOG" dump "$second" "$first" "$third" >"$E2E_TMP/named.txt"
e2e_start_app "$second" "$first" "$third"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "Günlük-2.pmlog and 2 more PelmoraLog"
copy_all_and_expect "$window" "$E2E_TMP/named.txt" "three logs named on the command line"
e2e_screenshot "$window" several-logs.png
e2e_close_app "$window" "$E2E_APP_PID"

# A folder: its logs in the order of their names ("G" < "m" < "Ж" byte for byte).
"$PMLOG" dump "$folder" >"$E2E_TMP/folder.txt"
e2e_start_app "$folder"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "Günlük-2.pmlog and 2 more PelmoraLog"
copy_all_and_expect "$window" "$E2E_TMP/folder.txt" "a folder named on the command line"
e2e_close_app "$window" "$E2E_APP_PID"
