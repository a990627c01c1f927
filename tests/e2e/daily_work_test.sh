#!/usr/bin/env bash
# Daily work with the keyboard alone: Ctrl+F and Enter flag, F3 and Shift+F3 step through the
# flags from the focused row, Ctrl+G goes to a record number and to a time, Ctrl+A and Ctrl+C copy,
# Ctrl+E exports the flagged records to a file, which must be byte for byte what `pmlog export`
# writes and read back by Python's csv module; Alt+F4 ends the program.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
e2e_init
e2e_start_x

log="$E2E_TMP/logs/day.pmlog"
e2e_demo_log "$log" 3000 7
"$PMLOG" flag "$log" Description spam --indices >"$E2E_TMP/spam.idx"
flagged=$(wc -l <"$E2E_TMP/spam.idx")
[ "$flagged" -ge 3 ] || e2e_fail "the demo log has too few spam records ($flagged)"
first=$(sed -n 1p "$E2E_TMP/spam.idx")
second=$(sed -n 2p "$E2E_TMP/spam.idx")

e2e_start_app "$log"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "day.pmlog PelmoraLog"
e2e_focus "$window"

# Ctrl+F puts the cursor in the Containing box (Description is the field at start); Enter flags.
e2e_keys ctrl+f
xdotool type --delay 30 spam
e2e_keys Return

# F3 with no row focused goes to the first flag, again to the second, Shift+F3 back.
e2e_keys F3
e2e_expected_rows "$log" "$E2E_TMP/first.txt" "$first"
e2e_copy_via_keys() {
  local expected=$1 what=$2
  local got="$E2E_TMP/clipboard.$RANDOM.txt"
  e2e_clipboard_reset
  e2e_keys ctrl+c
  e2e_clipboard_wait "$got"
  cmp -s "$got" "$expected" || {
    cat -A "$got" | head -n 5 >&2
    e2e_fail "Ctrl+C did not copy the expected rows ($what)"
  }
  e2e_log "Ctrl+C copied the expected rows ($what)"
}
e2e_copy_via_keys "$E2E_TMP/first.txt" "F3 to the first flag"
e2e_keys F3
e2e_expected_rows "$log" "$E2E_TMP/second.txt" "$second"
e2e_copy_via_keys "$E2E_TMP/second.txt" "F3 to the second flag"
e2e_keys shift+F3
e2e_copy_via_keys "$E2E_TMP/first.txt" "Shift+F3 back to the first flag"
e2e_screenshot "$window" daily-work-flags.png

# Ctrl+G: a record number, then a time of day (the first record at or after it).
go_to() {
  e2e_keys ctrl+g
  local dialog
  dialog=$(e2e_wait_window_named "$E2E_APP_PID" '^Go To$')
  e2e_focus "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 30 "$1"
  e2e_keys Return
  e2e_wait_window_gone "$dialog"
  e2e_focus "$window"
}
go_to 1500
e2e_expected_rows "$log" "$E2E_TMP/r1500.txt" 1500
e2e_copy_via_keys "$E2E_TMP/r1500.txt" "Go to record 1500"

"$PMLOG" dump "$log" >"$E2E_TMP/all.txt"
time=$(sed -n 2002p "$E2E_TMP/all.txt" | cut -c1-8)
target=$(awk -v t="$time" 'NR > 1 && substr($0, 1, 8) >= t { print NR - 2; exit }' "$E2E_TMP/all.txt")
go_to "$time"
e2e_expected_rows "$log" "$E2E_TMP/at-time.txt" "$target"
e2e_copy_via_keys "$E2E_TMP/at-time.txt" "Go to $time (record $target)"

# Ctrl+A and Ctrl+C: every record.
e2e_keys ctrl+a
e2e_copy_via_keys "$E2E_TMP/all.txt" "Ctrl+A, every record"

# Ctrl+E: export the flagged records as CSV to a file typed into the dialog.
exported="$E2E_TMP/spam out.csv"
e2e_keys ctrl+e
dialog=$(e2e_wait_window_named "$E2E_APP_PID" '^Export$')
e2e_focus "$dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$exported"
e2e_keys Return
e2e_wait_window_gone "$dialog"
deadline=$((SECONDS + E2E_PATIENCE))
until [ -s "$exported" ]; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the export did not appear: $exported"
  sleep 0.1
done
"$PMLOG" export "$log" --flag Description spam --format csv --output "$E2E_TMP/pmlog.csv"
cmp -s "$exported" "$E2E_TMP/pmlog.csv" || e2e_fail "the exported CSV differs from pmlog export's"
if command -v python3 >/dev/null 2>&1; then
  rows=$(python3 -c 'import csv, sys
print(sum(1 for _ in csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8"))))' "$exported")
  [ "$rows" -eq "$flagged" ] || e2e_fail "the CSV reads back as $rows rows, not $flagged"
fi
ls "$E2E_TMP"/.spam* 2>/dev/null && e2e_fail "a temporary file was left beside the export"
e2e_log "File > Export wrote $flagged records, the same bytes as pmlog export"
e2e_screenshot "$window" daily-work-export.png

# Alt+F4 ends the program.
e2e_focus "$window"
xdotool key alt+F4
deadline=$((SECONDS + E2E_PATIENCE))
while kill -0 "$E2E_APP_PID" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "Alt+F4 did not end pelmoralog"
  sleep 0.1
done
e2e_log "Alt+F4 ended pelmoralog"
