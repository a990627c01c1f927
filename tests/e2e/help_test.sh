#!/usr/bin/env bash
# F1 and Help > Contents open the user guide in the desktop's web browser: xdg-open hands the
# guide to the default application for text/html, here a stand-in browser that notes what it got.
source "$(dirname "$0")/e2e_lib.sh"
e2e_require_x_tools
command -v xdg-open >/dev/null 2>&1 || {
  echo "SKIP: xdg-open is not installed (apt-get install xdg-utils)"
  exit 77
}
e2e_init
e2e_start_x

browser="$E2E_TMP/browser.sh"
opened="$E2E_TMP/opened.txt"
cat >"$browser" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >>"$opened"
SCRIPT
chmod +x "$browser"
mkdir -p "$XDG_DATA_HOME/applications"
cat >"$XDG_DATA_HOME/applications/stand-in-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Stand-in Browser
Exec=$browser %u
MimeType=text/html;
ENTRY
printf '[Default Applications]\ntext/html=stand-in-browser.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
export BROWSER="$browser"

log="$E2E_TMP/logs/demo.pmlog"
e2e_demo_log "$log" 100 1
e2e_start_app "$log"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_focus "$window"

# Waits until the stand-in browser has been started $1 times and checks what it was given.
expect_guide_opened() {
  local times=$1
  local deadline=$((SECONDS + E2E_PATIENCE))
  until [ -s "$opened" ] && [ "$(wc -l <"$opened")" -ge "$times" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the browser was not started (time $times)"
    sleep 0.1
  done
  local target
  target=$(tail -n 1 "$opened")
  target=${target#file://}
  case "$target" in
    */index.html) ;;
    *) e2e_fail "the browser was given '$target', not the guide" ;;
  esac
  [ -f "$target" ] || e2e_fail "the guide the browser was given does not exist: $target"
  grep -q '<h1>PelmoraLog User Guide</h1>' "$target" || e2e_fail "$target is not the user guide"
  e2e_log "the browser opened $target"
}

e2e_keys F1
expect_guide_opened 1
e2e_menu "$window" 3 0
expect_guide_opened 2
if xdotool search --onlyvisible --pid "$E2E_APP_PID" --name '.' 2>/dev/null | grep -vqx "$window"; then
  e2e_fail "a message appeared although the guide was opened"
fi

# Ending the program folds the settings' write-ahead log in: no -wal or -shm file stays behind.
e2e_close_app "$window" "$E2E_APP_PID"
settings="$XDG_CONFIG_HOME/pelmoralog/settings.db"
[ -f "$settings" ] || e2e_fail "no settings were stored at $settings"
for leftover in "$settings-wal" "$settings-shm"; do
  [ ! -e "$leftover" ] || e2e_fail "$leftover is still there after the program ended"
done

# A desktop without a browser: xdg-open ends with status 3. That is no launch, and F1 says so.
stand_ins="$E2E_TMP/no-browser"
mkdir -p "$stand_ins"
printf '#!/bin/sh\nexit 3\n' >"$stand_ins/xdg-open"
chmod +x "$stand_ins/xdg-open"
PATH="$stand_ins:$PATH" e2e_start_app "$log"
window=$(e2e_wait_main_window "$E2E_APP_PID")
e2e_focus "$window"
e2e_keys F1
deadline=$((SECONDS + E2E_PATIENCE))
until xdotool search --onlyvisible --pid "$E2E_APP_PID" --name '.' 2>/dev/null | grep -vqx "$window"; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "F1 without a browser showed no message"
  sleep 0.1
done
e2e_log "F1 without a browser showed a message"
