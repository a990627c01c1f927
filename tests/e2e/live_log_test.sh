#!/usr/bin/env bash
# A log that another process writes while the window shows it: records appended by pmlog-writer
# appear as rows, and the search made before they came (a live rule) flags them, in the full list
# and in the flagged-only view; F5 reloads. The clipboard must hold exactly what pmlog computes
# for the file as written.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
e2e_init
e2e_start_x
[ -n "${PMLOG_WRITER:-}" ] && [ -x "$PMLOG_WRITER" ] || e2e_fail "PMLOG_WRITER does not name a built program"

log="$E2E_TMP/logs/live.pmlog"
e2e_demo_log "$log" 40 5

e2e_start_app "$log"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "live.pmlog PelmoraLog"
e2e_focus "$window"
read -r _ _ width height <<<"$(e2e_geometry "$window")"
list_x=$((width / 2))
list_y=$((height * 3 / 5))

# Flag "Event Id" 101 (the fourth entry of the field combo) before the writer starts.
e2e_click "$window" "$list_x" "$list_y"
xdotool key Tab
e2e_keys Home Down Down Down
xdotool key Tab
xdotool type --delay 30 101
e2e_keys Return

# Another process appends 600 records, 300 a second, while the window is open.
"$PMLOG_WRITER" --out "$log" --records 600 --rate 300 --seed 9 >"$E2E_TMP/writer.log" 2>&1
e2e_log "writer done: $(($(stat -c %s "$log") / 312)) records in the file"

# Every record, old and new, is a row: select all in the list and copy.
"$PMLOG" dump "$log" >"$E2E_TMP/expect-all.txt"
expect_rows() {
  local expected=$1 what=$2
  local deadline=$((SECONDS + E2E_PATIENCE))
  # Up to a second for the last look at the file, then the copy must match.
  while :; do
    e2e_click "$window" "$list_x" "$list_y"
    e2e_keys ctrl+a
    local got="$E2E_TMP/clipboard.$RANDOM.txt"
    e2e_clipboard_reset
    e2e_menu "$window" 1 "$E2E_EDIT_COPY"
    e2e_clipboard_wait "$got"
    cmp -s "$got" "$expected" && break
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "--- expected $(wc -l <"$expected") lines, the clipboard holds $(wc -l <"$got")" >&2
      diff "$expected" "$got" | head -n 10 >&2 || true
      e2e_fail "the rows do not show the log as written ($what)"
    fi
    sleep 0.5
  done
  e2e_log "the rows show the log as written ($what, $(($(wc -l <"$expected") - 1)) records)"
}
expect_rows "$E2E_TMP/expect-all.txt" "all records after the writer"
e2e_screenshot "$window" live-all-rows.png

# The flagged-only view: exactly what the same search flags in the whole file now.
"$PMLOG" flag "$log" "Event Id" 101 >"$E2E_TMP/expect-flagged.txt"
flagged=$(($(wc -l <"$E2E_TMP/expect-flagged.txt") - 1))
head -c $((40 * 312)) "$log" >"$E2E_TMP/first-40.pmlog"
old_flagged=$("$PMLOG" flag "$E2E_TMP/first-40.pmlog" "Event Id" 101 --count)
[ "$flagged" -gt "$old_flagged" ] || e2e_fail "the writer's records hold no event 101 to flag"
e2e_click "$window" "$list_x" "$list_y"
# Tab from the list: field combo, Containing, Flag, Unflag, Keep, Show Unflagged Only, then
# Show Flagged Items Only.
for ((i = 0; i < 7; i++)); do xdotool key Tab; done
e2e_keys space
expect_rows "$E2E_TMP/expect-flagged.txt" "flagged only: the live rule flagged the new records"
e2e_screenshot "$window" live-flagged-only.png

# Records that arrive while the flagged-only view is shown join it.
"$PMLOG_WRITER" --out "$log" --records 200 --rate 0 --seed 10 >>"$E2E_TMP/writer.log" 2>&1
"$PMLOG" flag "$log" "Event Id" 101 >"$E2E_TMP/expect-flagged-2.txt"
expect_rows "$E2E_TMP/expect-flagged-2.txt" "flagged only, grown while shown"

# F5 reloads: the same rule gives the same rows.
e2e_click "$window" "$list_x" "$list_y"
e2e_keys F5
expect_rows "$E2E_TMP/expect-flagged-2.txt" "after Reload"

# Another process cuts the log short: the rows and flags past its new end go, and the window says
# so until F5 reloads it.
truncate -s $((100 * 312)) "$log"
"$PMLOG" flag "$log" "Event Id" 101 >"$E2E_TMP/expect-flagged-3.txt"
expect_rows "$E2E_TMP/expect-flagged-3.txt" "flagged only, after the cut"
e2e_screenshot "$window" live-truncated.png
e2e_click "$window" "$list_x" "$list_y"
e2e_keys F5
expect_rows "$E2E_TMP/expect-flagged-3.txt" "reloaded after the cut"
