# shellcheck shell=bash
# Shared steps of the end-to-end tests: a private X server, a private home, the real pelmoralog
# driven with xdotool, the clipboard read with xclip. Sourced by each *_test.sh.
#
# Environment (set by CTest): PELMORALOG, PMLOG, PMLOG_DEMO, E2E_GRAB (the window grabber),
# E2E_ARTIFACTS (where pictures and logs of a run are kept). E2E_KEEP=1 keeps the temporary folder.

set -euo pipefail

E2E_NAME=$(basename "$0" .sh)
E2E_TMP=""
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_APP_PIDS=()
# Seconds to wait for anything the window does in answer to input.
E2E_PATIENCE=${E2E_PATIENCE:-15}

e2e_log() { printf '[%s] %s\n' "$(date +%T.%N | cut -c1-12)" "$*"; }

e2e_fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# Exit with CTest's skip code when a tool that an X-driven test cannot do without is missing.
e2e_require_x_tools() {
  local tool
  for tool in Xvfb xdotool xclip; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (apt-get install xvfb xdotool xclip)"
      exit 77
    fi
  done
}

e2e_require_programs() {
  local name
  for name in PELMORALOG PMLOG PMLOG_DEMO; do
    [ -n "${!name:-}" ] && [ -x "${!name}" ] || e2e_fail "$name does not name a built program"
  done
}

e2e_cleanup() {
  local status=$?
  local pid
  for pid in "${E2E_APP_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_APP_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  e2e_stop_x
  if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ]; then
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -n "${E2E_ARTIFACTS:-}" ]; then
      mkdir -p "$E2E_ARTIFACTS/$E2E_NAME"
      cp -f "$E2E_TMP"/*.log "$E2E_ARTIFACTS/$E2E_NAME/" 2>/dev/null || true
      echo "logs of the failed run: $E2E_ARTIFACTS/$E2E_NAME" >&2
    fi
    if [ "${E2E_KEEP:-0}" = 1 ]; then
      echo "kept $E2E_TMP" >&2
    else
      rm -rf "$E2E_TMP"
    fi
  fi
  exit "$status"
}

# A temporary home with empty XDG folders, so that nothing of the real user's is read or written,
# and an environment that names no desktop, so xdg-utils take their generic freedesktop.org paths.
e2e_init() {
  e2e_require_programs
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 143' TERM INT
  export HOME="$E2E_TMP/home"
  export XDG_CONFIG_HOME="$HOME/.config"
  export XDG_DATA_HOME="$HOME/.local/share"
  export XDG_CACHE_HOME="$HOME/.cache"
  export XDG_STATE_HOME="$HOME/.local/state"
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$E2E_TMP/logs"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID \
    XDG_SESSION_DESKTOP WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR \
    QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI DISPLAY XAUTHORITY
  export QT_QPA_PLATFORM=xcb
  # Times render in local time: the program and the expected texts must agree on the zone.
  export TZ=UTC
  export LC_ALL=C.UTF-8
  mkdir -p "$E2E_ARTIFACTS"
}

# Starts a private X server on a display number it picks itself, guarded by a fresh cookie. Its
# screen is E2E_SCREEN (WIDTHxHEIGHT, 1280x1024 unless set).
e2e_start_x() {
  local authority="$E2E_TMP/xauthority"
  local auth_args=()
  local cookie=""
  if command -v xauth >/dev/null 2>&1; then
    : >"$authority"
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    xauth -q -f "$authority" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    auth_args=(-auth "$authority")
  fi
  : >"$E2E_TMP/display"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024}x24" -nolisten tcp -noreset "${auth_args[@]}" \
    3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local tries=0
  # Xvfb writes the number and a newline once it accepts connections.
  until [ "$(wc -l <"$E2E_TMP/display")" -ge 1 ]; do
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || e2e_fail "Xvfb gave no display number within 30 s"
    sleep 0.1
  done
  DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  export DISPLAY
  if [ -n "$cookie" ]; then
    xauth -q -f "$authority" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
    export XAUTHORITY="$authority"
  fi
  e2e_log "X server on $DISPLAY"
}

# Ends the window manager and the X server, if they run.
e2e_stop_x() {
  local pid
  for pid in "$E2E_WM_PID" "$E2E_XVFB_PID"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  E2E_WM_PID=""
  E2E_XVFB_PID=""
}

# Exit with CTest's skip code when the tools of a test under a window manager are missing.
e2e_require_wm_tools() {
  local tool
  for tool in openbox xprop xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (apt-get install openbox x11-utils)"
      exit 77
    fi
  done
}

# Starts openbox, with its default settings, on the X server and waits until it manages windows.
e2e_start_wm() {
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  local deadline=$((SECONDS + E2E_PATIENCE))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$E2E_WM_PID" 2>/dev/null || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "openbox did not take over the screen"
    sleep 0.1
  done
  e2e_log "openbox manages the screen"
}

# The outer rectangle (frame and title bar included) of window $1 as "X Y WIDTH HEIGHT": its inside
# as the X server has it, widened by the margins the window manager says it draws. Fails when the
# window manager has not framed the window.
e2e_frame_geometry() {
  local window=$1
  local info extents x y width height left right top bottom
  info=$(xwininfo -id "$window") || return 1
  x=$(awk -F: '/Absolute upper-left X/ {gsub(/ /, "", $2); print $2}' <<<"$info")
  y=$(awk -F: '/Absolute upper-left Y/ {gsub(/ /, "", $2); print $2}' <<<"$info")
  width=$(awk -F: '/^ *Width/ {gsub(/ /, "", $2); print $2}' <<<"$info")
  height=$(awk -F: '/^ *Height/ {gsub(/ /, "", $2); print $2}' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$extents" ] || return 1
  read -r left right top bottom <<<"$extents"
  printf '%s %s %s %s\n' $((x - left)) $((y - top)) $((width + left + right)) \
    $((height + top + bottom))
}

# Generates a demo log: e2e_demo_log PATH RECORDS SEED.
e2e_demo_log() {
  "$PMLOG_DEMO" --out "$1" --records "$2" --seed "$3" >/dev/null
}

# Starts pelmoralog with the given arguments; its pid is left in E2E_APP_PID.
e2e_start_app() {
  "$PELMORALOG" "$@" >>"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_APP_PIDS+=("$E2E_APP_PID")
  e2e_log "started pelmoralog (pid $E2E_APP_PID) with: $*"
}

# Prints the id of the visible main window of the program with pid $1, waiting for it to appear.
e2e_wait_main_window() {
  local pid=$1
  local window
  window=$(timeout "$E2E_PATIENCE" xdotool search --sync --all --onlyvisible --pid "$pid" \
    --name 'PelmoraLog$' 2>/dev/null | head -n1) || true
  [ -n "$window" ] || e2e_fail "no visible PelmoraLog window of pid $pid within ${E2E_PATIENCE}s"
  printf '%s\n' "$window"
}

# Prints the id of a visible window of pid $1 whose name matches the regular expression $2.
e2e_wait_window_named() {
  local pid=$1 pattern=$2
  local window
  window=$(timeout "$E2E_PATIENCE" xdotool search --sync --all --onlyvisible --pid "$pid" \
    --name "$pattern" 2>/dev/null | head -n1) || true
  [ -n "$window" ] || e2e_fail "no visible window named /$pattern/ of pid $pid within ${E2E_PATIENCE}s"
  printf '%s\n' "$window"
}

# Waits until window $1 is no longer shown (closed or hidden).
e2e_wait_window_gone() {
  local window=$1
  local deadline=$((SECONDS + E2E_PATIENCE))
  while xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$window"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "window $window is still shown after ${E2E_PATIENCE}s"
    sleep 0.1
  done
}

# Waits until the title of window $1 is exactly $2.
e2e_expect_title() {
  local window=$1 expected=$2
  local title=""
  local deadline=$((SECONDS + E2E_PATIENCE))
  while :; do
    title=$(xdotool getwindowname "$window" 2>/dev/null || true)
    [ "$title" = "$expected" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.1
  done
  e2e_fail "window title: expected '$expected', got '$title'"
}

# Gives window $1 the keyboard focus. There is no window manager, so the test does what one would.
e2e_focus() {
  timeout "$E2E_PATIENCE" xdotool windowfocus --sync "$1" ||
    e2e_fail "window $1 did not take the keyboard focus"
}

# Window-relative geometry of window $1 as "X Y WIDTH HEIGHT".
e2e_geometry() {
  # shellcheck disable=SC2034  # WINDOW and SCREEN come with the others; kept local
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  printf '%s %s %s %s\n' "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# Clicks the left button at x,y inside window $1, with optional modifier keys held (ctrl, shift).
e2e_click() {
  local window=$1 x=$2 y=$3
  shift 3
  local modifier
  for modifier in "$@"; do
    xdotool keydown "$modifier"
  done
  xdotool mousemove --window "$window" "$x" "$y" click 1
  for modifier in "$@"; do
    xdotool keyup "$modifier"
  done
  # Let the window take the click in before the next input arrives.
  sleep 0.15
}

e2e_keys() {
  xdotool key --delay 40 "$@"
  sleep 0.15
}

# Chooses a menu command with the mouse and the keyboard, as a person does: a click on "File"
# (the first title of the menu bar, at its left end), Right to walk to the wanted menu, then Down
# to the wanted item (the first item is one Down) and Enter. Menu titles carry no mnemonics, so
# this works without them. e2e_menu WINDOW MENU-INDEX ITEM-INDEX (both from 0).
# Where the menus put the commands the tests choose (Edit: Undo, Copy, ...; File: Open, Open
# Folder, Export, Open Flags, Save Flags As, then the recent files; View: Follow, Reload, Timeline,
# Top Values, Encoding).
E2E_EDIT_COPY=1
E2E_FILE_FIRST_RECENT=5
E2E_VIEW_ENCODING=4

e2e_menu() {
  local window=$1 menu=$2 item=$3
  e2e_click "$window" 18 8
  local i
  for ((i = 0; i < menu; i++)); do
    xdotool key Right
  done
  sleep 0.15
  # Walking to a menu with Right activates its first item already; a click opens it with none.
  local downs=$((item + 1))
  [ "$menu" -eq 0 ] || downs=$item
  for ((i = 0; i < downs; i++)); do
    xdotool key Down
  done
  sleep 0.1
  e2e_keys Return
}

# Puts a marker on the clipboard so that a later read can tell a new copy from an old one.
e2e_clipboard_reset() {
  printf 'pelmora-e2e-marker' | xclip -selection clipboard -i >/dev/null 2>&1
  local deadline=$((SECONDS + E2E_PATIENCE))
  until [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)" = pelmora-e2e-marker ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "cannot put a marker on the clipboard"
    sleep 0.1
  done
}

# Waits for the clipboard to hold something else than the marker and writes its bytes to $1.
e2e_clipboard_wait() {
  local out=$1
  local deadline=$((SECONDS + E2E_PATIENCE))
  while :; do
    if timeout 5 xclip -o -selection clipboard -t UTF8_STRING >"$out" 2>/dev/null &&
      [ "$(cat "$out")" != pelmora-e2e-marker ]; then
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the clipboard did not change within ${E2E_PATIENCE}s"
    sleep 0.1
  done
}

# The clipboard's bytes, read into file $1, compared with file $2 exactly; $3 says what was copied.
e2e_expect_clipboard_text() {
  local got=$1 expected=$2 what=$3
  if ! cmp -s "$got" "$expected"; then
    echo "--- expected ($what), bytes shown with cat -A:" >&2
    cat -A "$expected" | head -n 20 >&2
    echo "--- clipboard:" >&2
    cat -A "$got" | head -n 20 >&2
    e2e_fail "the clipboard does not hold the expected text ($what)"
  fi
  e2e_log "clipboard holds the expected text ($what, $(wc -l <"$expected") lines)"
}

# Edit > Copy in window $1, then the clipboard's bytes compared with file $2 exactly.
e2e_copy_and_expect() {
  local window=$1 expected=$2 what=$3
  local got="$E2E_TMP/clipboard.$RANDOM.txt"
  e2e_clipboard_reset
  e2e_menu "$window" 1 "$E2E_EDIT_COPY"
  e2e_clipboard_wait "$got"
  e2e_expect_clipboard_text "$got" "$expected" "$what"
}

# The horizontal bands of window $1 painted in the highlight colour: the selected rows of the
# list, one "top height" line per run of adjacent selected rows.
e2e_selected_bands() {
  "$E2E_GRAB" bands "$1" 2>>"$E2E_TMP/grab.log"
}

# Sets E2E_ROW0_Y and E2E_ROW_HEIGHT for the list of window $1, whose row 0 must be the one
# selected row and the first row shown (after Home in the list, for example).
e2e_measure_rows() {
  local window=$1
  local bands deadline=$((SECONDS + E2E_PATIENCE))
  while :; do
    bands=$(e2e_selected_bands "$window")
    [ "$(printf '%s\n' "$bands" | grep -c .)" -eq 1 ] && break
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "expected one selected row to measure, found bands: '$bands'"
    sleep 0.1
  done
  read -r E2E_ROW0_Y E2E_ROW_HEIGHT <<<"$bands"
  [ "$E2E_ROW_HEIGHT" -ge 8 ] && [ "$E2E_ROW_HEIGHT" -le 80 ] ||
    e2e_fail "implausible row height $E2E_ROW_HEIGHT"
  e2e_log "row 0 at y=$E2E_ROW0_Y, rows $E2E_ROW_HEIGHT px high"
}

# Clicks row $2 of the list of window $1 (counted from the first row shown), with modifiers.
e2e_click_row() {
  local window=$1 row=$2
  shift 2
  local x width
  read -r _ _ width _ <<<"$(e2e_geometry "$window")"
  x=$((width / 2))
  e2e_click "$window" "$x" $((E2E_ROW0_Y + row * E2E_ROW_HEIGHT + E2E_ROW_HEIGHT / 2)) "$@"
}

# Saves a picture of window $1 as $E2E_ARTIFACTS/$2.
e2e_screenshot() {
  "$E2E_GRAB" save "$1" "$E2E_ARTIFACTS/$2" 2>>"$E2E_TMP/grab.log" ||
    e2e_fail "could not save a picture of window $1"
  e2e_log "picture saved: $E2E_ARTIFACTS/$2"
}

# Closes the window as a person does (Alt+F4; Esc must not end it) and waits for the program to
# end; fails when it does not end or ends with an error status.
e2e_close_app() {
  local window=$1 pid=$2
  e2e_focus "$window"
  xdotool key alt+F4
  local deadline=$((SECONDS + E2E_PATIENCE))
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      e2e_fail "pelmoralog (pid $pid) still runs ${E2E_PATIENCE}s after Alt+F4"
    fi
    sleep 0.1
  done
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || e2e_fail "pelmoralog ended with status $status"
  e2e_log "pelmoralog closed"
}

# The expected export text of records $2.. of log $1 with the header: e2e_expected_rows LOG OUT ROW...
e2e_expected_rows() {
  local log=$1 out=$2
  shift 2
  "$PMLOG" dump "$log" --count 0 >"$out"
  local row
  for row in "$@"; do
    "$PMLOG" dump "$log" --first "$row" --count 1 | tail -n +2 >>"$out"
  done
}
