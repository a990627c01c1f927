#!/usr/bin/env bash
# The window comes back with the rectangle it had when it was last resized or moved: resized (and
# moved before that), moved once more without a resize, closed and started again. There is no window
# manager, so the window has no frame and its X geometry is its outer rectangle.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
e2e_init
e2e_start_x

# Waits until window $1 has the geometry "X Y WIDTH HEIGHT" $2.
expect_geometry() {
  local window=$1 expected=$2 what=$3
  local got="" deadline=$((SECONDS + E2E_PATIENCE))
  while :; do
    got=$(e2e_geometry "$window")
    [ "$got" = "$expected" ] && break
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$what: expected x y width height '$expected', got '$got'"
    sleep 0.1
  done
  e2e_log "$what: $got"
}

e2e_start_app
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_expect_title "$window" "PelmoraLog"
read -r _ _ first_width first_height <<<"$(e2e_geometry "$window")"
e2e_log "first start: $(e2e_geometry "$window")"

# A size unlike the first one, well inside the 1280x1024 screen and off its top and left edges.
width=$((first_width - 161))
height=$((first_height + 97))
xdotool windowmove "$window" 70 90
xdotool windowsize "$window" "$width" "$height"
expect_geometry "$window" "70 90 $width $height" "moved and resized"

# Moving alone is stored too: the next start shows the window where it was left.
xdotool windowmove "$window" 200 150
expect_geometry "$window" "200 150 $width $height" "moved without a resize"
e2e_close_app "$window" "$E2E_APP_PID"

e2e_start_app
window=$(e2e_wait_main_window "$E2E_APP_PID")
expect_geometry "$window" "200 150 $width $height" "second start"

# A rectangle touching the screen's top edge is not stored: the one before it comes back.
xdotool windowmove "$window" 40 0
xdotool windowsize "$window" $((width - 50)) $((height - 40))
expect_geometry "$window" "40 0 $((width - 50)) $((height - 40))" "resized at the top edge"
e2e_close_app "$window" "$E2E_APP_PID"

e2e_start_app
window=$(e2e_wait_main_window "$E2E_APP_PID")
expect_geometry "$window" "200 150 $width $height" "third start"
e2e_close_app "$window" "$E2E_APP_PID"
