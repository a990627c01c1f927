#!/usr/bin/env bash
# "pelmoralog /r" registers the log file type for the user in a fresh home, without a display and
# without a window, so that the desktop's own tools find the type and the program for it.
source "$(dirname "$0")/e2e_lib.sh"
e2e_init
for tool in xdg-mime update-mime-database; do
  command -v "$tool" >/dev/null 2>&1 ||
    e2e_fail "$tool is not installed (apt-get install xdg-utils shared-mime-info)"
done
# xdg-mime outside a desktop session asks `mimetype` for a file's type and falls back to `file`,
# which knows the content of common formats only, never a type registered by extension.
mimetype --version >/dev/null 2>&1 ||
  e2e_fail "mimetype is not installed (apt-get install libfile-mimeinfo-perl)"

# Only this home's registration counts: no system folders with an installed copy of the type.
export XDG_DATA_DIRS="$E2E_TMP/system-data"
export XDG_CONFIG_DIRS="$E2E_TMP/system-config"
mkdir -p "$XDG_DATA_DIRS" "$XDG_CONFIG_DIRS"

sample="$E2E_TMP/logs/x.pmlog"
e2e_demo_log "$sample" 10 1
[ "$(xdg-mime query filetype "$sample" 2>/dev/null)" != application/x-pelmoralog ] ||
  e2e_fail "the type is known before any registration; the test proves nothing"

register() {
  # No display at all: the switch must end before anything of the window system is touched.
  local status=0
  env -u DISPLAY timeout 30 "$PELMORALOG" /r >"$E2E_TMP/register.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || e2e_fail "pelmoralog /r ended with status $status: $(cat "$E2E_TMP/register.log")"
}
register

filetype=$(xdg-mime query filetype "$sample")
[ "$filetype" = application/x-pelmoralog ] ||
  e2e_fail "xdg-mime query filetype x.pmlog: expected application/x-pelmoralog, got '$filetype'"
default=$(xdg-mime query default application/x-pelmoralog)
[ "$default" = pelmoralog.desktop ] ||
  e2e_fail "xdg-mime query default application/x-pelmoralog: expected pelmoralog.desktop, got '$default'"
e2e_log "x.pmlog is $filetype, opened with $default"

# The entry starts this very program with the file as its one argument.
entry="$XDG_DATA_HOME/applications/pelmoralog.desktop"
[ -f "$entry" ] || e2e_fail "no desktop entry at $entry"
exec_line=$(grep '^Exec=' "$entry")
[ "$exec_line" = "Exec=$PELMORALOG %f" ] || e2e_fail "desktop entry: expected 'Exec=$PELMORALOG %f', got '$exec_line'"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$entry" || e2e_fail "the desktop entry is not valid"
fi

# Registering again (every start does) changes nothing and adds no second association.
cp "$XDG_CONFIG_HOME/mimeapps.list" "$E2E_TMP/mimeapps.before"
register
cmp -s "$XDG_CONFIG_HOME/mimeapps.list" "$E2E_TMP/mimeapps.before" ||
  e2e_fail "a second registration changed mimeapps.list"
[ "$(grep -c '^application/x-pelmoralog=' "$XDG_CONFIG_HOME/mimeapps.list")" -eq 1 ] ||
  e2e_fail "mimeapps.list names the type more than once"
[ "$(xdg-mime query default application/x-pelmoralog)" = pelmoralog.desktop ] ||
  e2e_fail "the default application changed after a second registration"
