#!/usr/bin/env bash
# The window's placement under a real window manager (openbox), which frames the window with a
# title bar and borders: the next start shows the same outer rectangle after a move alone and
# after a resize, comes back maximised with its normal rectangle behind it, and comes back fully
# on a smaller screen than the one it was left on.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
e2e_require_wm_tools
e2e_init
E2E_SCREEN=1600x1200 e2e_start_x
e2e_start_wm

# Waits until the outer rectangle of window $1 is "X Y WIDTH HEIGHT" $2.
expect_frame() {
  local window=$1 expected=$2 what=$3
  local got="" deadline=$((SECONDS + E2E_PATIENCE))
  while :; do
    got=$(e2e_frame_geometry "$window" || true)
    [ "$got" = "$expected" ] && break
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$what: expected frame '$expected', got '$got'"
    sleep 0.1
  done
  e2e_log "$what: frame $got"
}

# Waits until window $1 is maximised ($2 = yes) or not ($2 = no).
expect_maximised() {
  local window=$1 wanted=$2 what=$3
  local state deadline=$((SECONDS + E2E_PATIENCE))
  while :; do
    state=no
    xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_HORZ && state=yes
    [ "$state" = "$wanted" ] && break
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$what: maximised should be $wanted"
    sleep 0.1
  done
  e2e_log "$what: maximised $state"
}

# Prints the window's frame once the window manager has framed it and the program has taken it
# in (a start with a stored placement corrects the size once it knows the frame).
settled_frame() {
  local window=$1 frame="" last="" deadline=$((SECONDS + E2E_PATIENCE))
  while :; do
    frame=$(e2e_frame_geometry "$window" || true)
    [ -n "$frame" ] && [ "$frame" = "$last" ] && break
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the window was not framed: '$frame'"
    last=$frame
    sleep 0.3
  done
  printf '%s\n' "$frame"
}

# A double click on the middle of the title bar of window $1 maximises it or makes it normal.
toggle_maximised() {
  local x y width height top
  read -r x y width height <<<"$(e2e_frame_geometry "$1")"
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d , | awk '{print $3}')
  xdotool mousemove $((x + width / 2)) $((y + top / 2)) click --repeat 2 --delay 60 1
}

# Starts the program and sets `window` to its main window.
start_window() {
  e2e_start_app
  window=$(e2e_wait_main_window "$E2E_APP_PID")
}

# Waits until the frame of window $1 is no longer $2 and has the size "WIDTH HEIGHT" $3; prints it.
# (Where a moved window lands depends on how the program asked to be placed: the inside or the
# frame at the point asked for. What counts here is that the next start brings back the same.)
changed_frame() {
  local window=$1 before=$2 size=$3
  local got="" deadline=$((SECONDS + E2E_PATIENCE))
  while :; do
    got=$(e2e_frame_geometry "$window" || true)
    [ -n "$got" ] && [ "$got" != "$before" ] && [ "${got#* * }" = "$size" ] && break
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the frame did not change to size $size: '$got'"
    sleep 0.1
  done
  printf '%s\n' "$got"
}

start_window
first=$(settled_frame "$window")
read -r _ _ width height <<<"$first"
read -r left right top bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)"
e2e_log "first start: frame $first, margins $left $right $top $bottom"

# A move alone, on the 1600x1200 screen.
xdotool windowmove "$window" 500 560
moved=$(changed_frame "$window" "$first" "$width $height")
e2e_log "moved without a resize: frame $moved"
e2e_close_app "$window" "$E2E_APP_PID"
start_window
expect_frame "$window" "$moved" "after a move, the next start"

# A resize: the inside becomes 900x450 (no smaller than the window's least size), its frame
# 900+borders by 450+title and border.
xdotool windowsize "$window" 900 450
resized=$(changed_frame "$window" "$moved" "$((900 + left + right)) $((450 + top + bottom))")
e2e_log "resized: frame $resized"
e2e_close_app "$window" "$E2E_APP_PID"
start_window
expect_frame "$window" "$resized" "after a resize, the next start"

# Moved to the bottom right, maximised, closed, started: maximised again, and made normal it has
# its rectangle back.
xdotool windowmove "$window" 650 700
normal=$(changed_frame "$window" "$resized" "$((900 + left + right)) $((450 + top + bottom))")
e2e_log "moved to the bottom right: frame $normal"
toggle_maximised "$window"
expect_maximised "$window" yes "maximised by a double click on the title"
e2e_close_app "$window" "$E2E_APP_PID"
start_window
expect_maximised "$window" yes "after maximising, the next start"
e2e_screenshot "$window" window-manager-maximised.png
toggle_maximised "$window"
expect_maximised "$window" no "made normal"
expect_frame "$window" "$normal" "made normal, the rectangle left before"
e2e_close_app "$window" "$E2E_APP_PID"
# A smaller screen: the window, left at its bottom right on the larger one, comes back fully on it.
e2e_stop_x
E2E_SCREEN=1280x1024 e2e_start_x
e2e_start_wm
start_window
read -r x y frame_width frame_height <<<"$(settled_frame "$window")"
e2e_log "on the smaller screen: frame $x $y $frame_width $frame_height"
[ "$frame_width $frame_height" = "$((900 + left + right)) $((450 + top + bottom))" ] ||
  e2e_fail "the window did not keep its size on the smaller screen"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + frame_width)) -le 1280 ] &&
  [ $((y + frame_height)) -le 1024 ] || e2e_fail "the window is not fully on the 1280x1024 screen"
e2e_screenshot "$window" window-manager-smaller-screen.png
e2e_close_app "$window" "$E2E_APP_PID"
