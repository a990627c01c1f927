#!/usr/bin/env bash
# The Windows program as a user drives it, under Wine on a private X server: open a demo log,
# flag Event Id 135 from the keyboard, show the flagged records only, step through them, select
# them all and copy them with Edit > Copy; the clipboard must equal `pmlog flag` byte for byte.
# Then a log named in Cyrillic opens from the command line and is searched for a Cyrillic text,
# three logs named on the command line are copied whole and compared with `pmlog dump`, and
# End and a scroll-bar drag on a 100 GiB log must show its last record, and a followed log that
# another process writes is cut to nothing four times under the window. Pictures of each step
# are kept in $ARTIFACTS.
#
# Environment: WINEPREFIX (prepared by tools/windows-tests.sh), BUILD (the Windows build folder),
# ARTIFACTS (where pictures and logs go).
set -euo pipefail

: "${WINEPREFIX:?}" "${BUILD:?}" "${ARTIFACTS:?}"
viewer="$BUILD/winviewer/pelmoralog.exe"
probe="$BUILD/tests/winviewer/pelmora-wine-probe.exe"
pmlog="$BUILD/cli/pmlog.exe"
demo="$BUILD/tools/pmlog-demo.exe"
writer="$BUILD/tools/pmlog-writer.exe"
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-wine-e2e.XXXXXX")
xvfb_pid=""
app_pid=""
mkdir -p "$ARTIFACTS"

log() { printf '[%s] %s\n' "$(date +%T)" "$*"; }
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}
cleanup() {
  local status=$?
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  # Back to the null driver for the tests that follow without a display, and a server that
  # starts its desktop afresh with it (see restart_wine).
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

probe() { wine "$probe" "$@" | tr -d '\r'; }
grab() { probe grab "$1" "$ARTIFACTS/$2.bmp" || fail "no picture of \"$1\""; }
keys() {
  xdotool key --delay 60 "$@"
  sleep 0.3
}
winpath() { winepath -w "$1" 2>/dev/null; }

# --- a private X server, and Wine drawing on it ----------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null 2>&1
# No window manager here: unmanaged windows close at once instead of after a 2 s wait.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# Wine's desktop process chooses its display driver once, when the server's first program
# starts, and every later program draws through that choice, whatever the registry says by then.
# A server that ran the tests on the null driver would keep every window of this run off the X
# server (visible to the probe, never found by xdotool), so start a fresh one that sees X.
restart_wine() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  # Its standard streams closed, as tools/windows-tests.sh starts it.
  wineserver -p </dev/null >/dev/null 2>&1
}
restart_wine
log "X server on $DISPLAY"

# The X window of a title: Wine shows the window to the probe a moment before the X server has
# its name, so wait for that too instead of failing on an empty search.
x_window() {
  local found=""
  for _ in $(seq 1 100); do
    found=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && break
    sleep 0.2
  done
  [ -n "$found" ] || fail "no X window named $1"
  echo "$found"
}

# --- open, flag, flagged only, navigate, copy -----------------------------------------------
wine "$demo" --out "$(winpath "$work")\\demo.pmlog" --records 20000 --seed 11 >/dev/null
title="demo.pmlog PelmoraLog"
wine "$viewer" "$(winpath "$work/demo.pmlog")" >"$work/app.log" 2>&1 &
app_pid=$!
probe wait "$title" 60 || fail "the window did not appear"
window=$(x_window "$title")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
grab "$title" 1-opened

# Tab order, as laid out: field box, Containing, Flag, Unflag, Keep, Show Unflagged Only, Show
# Flagged Items Only, |<, <, >, >|, Clear Flags, list.
keys Tab E Tab 1 3 5 Return
sleep 1
grab "$title" 2-flagged
keys Tab Tab Tab Tab Tab Tab space # from Containing to |<: the first flagged record, among all records
probe selected "$title" >"$work/selected" || fail "no list"
first=$(wine "$pmlog" flag "$(winpath "$work/demo.pmlog")" "Event Id" 135 --indices | tr -d '\r' | head -n1)
[ "$(sed -n 2p "$work/selected")" = "$first" ] || fail "|< did not select record $first: $(cat "$work/selected")"
grab "$title" 3-first-flagged
keys shift+Tab space # the check box: flagged records only
keys Tab space       # |< again: now row 0
grab "$title" 4-flagged-only-first
probe selected "$title" >"$work/selected"
[ "$(sed -n 2p "$work/selected")" = 0 ] || fail "|< did not select row 0: $(cat "$work/selected")"
keys Tab Tab space # > steps to the second
probe selected "$title" >"$work/selected"
[ "$(sed -n 2p "$work/selected")" = 1 ] || fail "> did not select row 1: $(cat "$work/selected")"

# Every flagged row, then Edit > Copy through the menu bar from the keyboard.
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
xdotool mousemove --window "$window" 200 200 click 1
sleep 0.3
keys ctrl+a
keys F10 Right Down Down Return # Edit > Copy, below Undo
sleep 1
grab "$title" 5-copied
probe clipboard "$work/clipboard.txt" || fail "nothing on the clipboard"
wine "$pmlog" flag "$(winpath "$work/demo.pmlog")" "Event Id" 135 >"$work/expected.txt"
cmp "$work/clipboard.txt" "$work/expected.txt" ||
  fail "clipboard ($(wc -c <"$work/clipboard.txt") bytes) differs from pmlog flag ($(wc -c <"$work/expected.txt") bytes)"
log "clipboard equals pmlog flag: $(wc -l <"$work/expected.txt") lines"
probe close "$title"
probe gone "$title" 30 || fail "the window did not close"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# --- a log named outside the ANSI code page, searched for a text outside it ------------------
# Written under an ASCII name and renamed here: the demo writer's own file calls are narrow.
wine "$demo" --out "$(winpath "$work")\\nonascii.pmlog" --records 3000 --seed 5 --mostly-non-ascii \
  >/dev/null
mv "$work/nonascii.pmlog" "$work/Журнал.pmlog"
title="Журнал.pmlog PelmoraLog"
wine "$viewer" "$(winpath "$work/Журнал.pmlog")" >>"$work/app.log" 2>&1 &
app_pid=$!
probe wait "$title" 60 || fail "the window of the log named in Cyrillic did not appear"
window=$(x_window "$title")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
grab "$title" 8-cyrillic-name
keys Tab Tab # the field box, then Containing
xdotool type --delay 80 "Встреча"
keys Return
sleep 1
grab "$title" 9-cyrillic-search
probe close "$title"
probe gone "$title" 30 || fail "the window did not close"
wait "$app_pid" 2>/dev/null || true
app_pid=""
log "a log named in Cyrillic opened from the command line and searched"

# --- a log written in code page 1252: Auto reads it in the ANSI code page -------------------------
wine "$demo" --out "$(winpath "$work")\\legacy.pmlog" --records 3000 --seed 5 --mostly-non-ascii \
  --encoding windows-1252 >/dev/null
title="legacy.pmlog PelmoraLog"
wine "$viewer" "$(winpath "$work/legacy.pmlog")" >>"$work/app.log" 2>&1 &
app_pid=$!
probe wait "$title" 60 || fail "the window of the code-page log did not appear"
window=$(x_window "$title")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
keys Tab Tab # the field box, then Containing
xdotool type --delay 80 "ÄNDERUNG"
keys Return
sleep 1
keys Tab Tab Tab Tab Tab space # Flag, Unflag, Keep, Show Unflagged Only, then Show Flagged Items Only
xdotool mousemove --window "$window" 200 200 click 1
sleep 0.3
keys ctrl+a
keys F10 Right Down Down Return # Edit > Copy, below Undo
sleep 1
grab "$title" 10-code-page-search
probe unicode-clipboard "$work/unicode.txt" || fail "no Unicode text on the clipboard"
wine "$pmlog" flag "$(winpath "$work/legacy.pmlog")" Description "ÄNDERUNG" --encoding windows-1252 \
  >"$work/expected-1252.txt"
[ -s "$work/expected-1252.txt" ] || fail "pmlog found no Änderung in the code-page log"
grep -q "Änderung" "$work/unicode.txt" || fail "the copied text holds no Änderung in Unicode"
cmp "$work/unicode.txt" "$work/expected-1252.txt" ||
  fail "the Unicode clipboard ($(wc -c <"$work/unicode.txt") bytes) differs from pmlog flag --encoding windows-1252 ($(wc -c <"$work/expected-1252.txt") bytes)"
probe close "$title"
probe gone "$title" 30 || fail "the window did not close"
wait "$app_pid" 2>/dev/null || true
app_pid=""
log "a code-page log searched for ÄNDERUNG; the Unicode clipboard equals pmlog: $(wc -l <"$work/expected-1252.txt") lines"

# --- three logs named on the command line: one list, copied whole -------------------------------
# Written under ASCII names and renamed here, as above; one of mostly non-ASCII text.
wine "$demo" --out "$(winpath "$work")\\set-1.pmlog" --records 150 --seed 21 >/dev/null
wine "$demo" --out "$(winpath "$work")\\set-2.pmlog" --records 150 --seed 22 --mostly-non-ascii \
  >/dev/null
wine "$demo" --out "$(winpath "$work")\\set-3.pmlog" --records 150 --seed 23 >/dev/null
mv "$work/set-2.pmlog" "$work/Günlük-2.pmlog"
mv "$work/set-3.pmlog" "$work/Журнал 3.pmlog"
set_logs=("$(winpath "$work/Günlük-2.pmlog")" "$(winpath "$work/set-1.pmlog")"
  "$(winpath "$work/Журнал 3.pmlog")")
title="Günlük-2.pmlog and 2 more PelmoraLog"
wine "$viewer" "${set_logs[@]}" >>"$work/app.log" 2>&1 &
app_pid=$!
probe wait "$title" 60 || fail "the window of three logs did not appear"
window=$(x_window "$title")
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 200 200 click 1
sleep 0.3
keys ctrl+a ctrl+c
sleep 1
grab "$title" 11-three-logs
probe unicode-clipboard "$work/set.txt" || fail "no Unicode text on the clipboard"
wine "$pmlog" dump "${set_logs[@]}" >"$work/expected-set.txt"
[ "$(wc -l <"$work/expected-set.txt")" -gt 450 ] || fail "pmlog dump gave too little for three logs"
cmp "$work/set.txt" "$work/expected-set.txt" ||
  fail "the clipboard of three logs ($(wc -c <"$work/set.txt") bytes) differs from pmlog dump ($(wc -c <"$work/expected-set.txt") bytes)"
probe close "$title"
probe gone "$title" 30 || fail "the window did not close"
wait "$app_pid" 2>/dev/null || true
app_pid=""
log "three logs from the command line copied whole; the clipboard equals pmlog dump: $(wc -l <"$work/expected-set.txt") lines"

# --- 344 million records: End and the scroll bar reach the last one ----------------------------
huge="$work/huge.pmlog"
truncate -s 100G "$huge"
count=$(($(stat -c %s "$huge") / 312))
title="huge.pmlog PelmoraLog"
wine "$viewer" "$(winpath "$huge")" >>"$work/app.log" 2>&1 &
app_pid=$!
probe wait "$title" 60 || fail "the window of the 100 GiB log did not appear"
window=$(x_window "$title")
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 200 200 click 1
sleep 0.3
keys End
probe selected "$title" >"$work/selected"
[ "$(sed -n 2p "$work/selected")" = $((count - 1)) ] || fail "End did not select the last row: $(cat "$work/selected")"
grab "$title" 6-huge-end
keys Home
# Drag the scroll-bar thumb from the top to past the end of its track (not too far from the bar,
# or the drag snaps back, as on Windows).
eval "$(xdotool getwindowgeometry --shell "$window")"
bar_x=$((WIDTH - 25))
# The timeline strip (48 pixels) stands above the list.
xdotool mousemove --window "$window" "$bar_x" 186 mousedown 1
sleep 0.2
xdotool mousemove --window "$window" "$bar_x" $((HEIGHT - 25))
sleep 0.2
xdotool mouseup 1
sleep 0.5
probe selected "$title" >"$work/selected"
top=$(sed -n 1p "$work/selected" | cut -d' ' -f2)
[ "$top" -gt $((count - 100)) ] || fail "the drag to the bottom showed top row $top of $count"
grab "$title" 7-huge-dragged
log "344 M rows: End selected row $((count - 1)), the drag showed top row $top"
probe close "$title"
probe gone "$title" 30 || fail "the window did not close"
# --- a followed log that another process cuts to nothing, four times -------------------------
# The writer appends under Wine; the cuts come from this side, as a copy-truncate rotation does:
# Windows itself refuses to cut a file another program has mapped, Wine's host does not. The
# window must go on answering and following (a crash here once read a record past the new end).
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
live="$work/live.pmlog"
wine "$writer" --out "$(winpath "$live")" --rate 500 --seed 3 >/dev/null 2>&1 &
writer_pid=$!
sleep 2
title="live.pmlog PelmoraLog"
wine "$viewer" "$(winpath "$live")" >>"$work/app.log" 2>&1 &
app_pid=$!
probe wait "$title" 60 || fail "the window of the live log did not appear"
window=$(x_window "$title")
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 200 260 click 1
sleep 0.3
keys End # the last row: Follow on
for cut in 1 2 3 4; do
  sleep 2
  truncate -s 0 "$live"
  sleep 2
  kill -0 "$app_pid" 2>/dev/null || fail "the window crashed after cut $cut (see $work/app.log)"
  rows=$(probe rows "$title") || fail "the window stopped answering after cut $cut"
  on_disk=$(($(stat -c %s "$live") / 312))
  [ "$rows" -le "$on_disk" ] || fail "after cut $cut the list shows $rows rows of the $on_disk in the file"
done
sleep 2
rows=$(probe rows "$title") || fail "the window stopped answering after the cuts"
[ "$rows" -gt 0 ] || fail "the window stopped following after the cuts"
grab "$title" 10-live-cut
kill "$writer_pid" 2>/dev/null || true
wait "$writer_pid" 2>/dev/null || true
probe close "$title"
probe gone "$title" 30 || fail "the window did not close"
wait "$app_pid" 2>/dev/null || true
app_pid=""
log "a followed log cut to nothing four times: the window answered and showed $rows rows after"

log "wine end-to-end run passed; pictures in $ARTIFACTS"
