#!/usr/bin/env bash
# `cmake --install` lays out a normal installation: the two programs, the desktop entry, the MIME
# package, the icon in several sizes and the man pages. The installed association works for the
# desktop's tools on its own, and the per-user registration of the installed program agrees with
# it (same type, same desktop entry name) instead of competing.
source "$(dirname "$0")/e2e_lib.sh"
e2e_init
[ -n "${PELMORA_BUILD_DIR:-}" ] && [ -n "${PELMORA_CMAKE:-}" ] || e2e_fail "PELMORA_BUILD_DIR/PELMORA_CMAKE unset"
for tool in xdg-mime update-mime-database update-desktop-database desktop-file-validate mimetype; do
  command -v "$tool" >/dev/null 2>&1 ||
    e2e_fail "$tool is not installed (xdg-utils, shared-mime-info, desktop-file-utils, libfile-mimeinfo-perl)"
done

prefix="$E2E_TMP/prefix"
"$PELMORA_CMAKE" --install "$PELMORA_BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  e2e_fail "cmake --install failed: $(tail -n 20 "$E2E_TMP/install.log")"

expected_files=(
  bin/pelmoralog
  bin/pmlog
  share/applications/pelmoralog.desktop
  share/mime/packages/pelmoralog.xml
  share/man/man1/pelmoralog.1
  share/man/man1/pmlog.1
  share/doc/pelmoralog/index.html
  share/icons/hicolor/scalable/apps/pelmoralog.svg
)
for size in 16 32 48 64 128 256; do
  expected_files+=("share/icons/hicolor/${size}x${size}/apps/pelmoralog.png")
done
for file in "${expected_files[@]}"; do
  [ -s "$prefix/$file" ] || e2e_fail "not installed: $file"
done
[ -x "$prefix/bin/pelmoralog" ] && [ -x "$prefix/bin/pmlog" ] || e2e_fail "the programs are not executable"
e2e_log "installed: ${#expected_files[@]} files checked"

desktop-file-validate "$prefix/share/applications/pelmoralog.desktop" ||
  e2e_fail "the installed desktop entry is not valid"
grep -qx 'MimeType=application/x-pelmoralog;' "$prefix/share/applications/pelmoralog.desktop" ||
  e2e_fail "the installed desktop entry does not name application/x-pelmoralog"
if command -v man >/dev/null 2>&1; then
  for page in pelmoralog pmlog; do
    MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1" >/dev/null 2>"$E2E_TMP/man.log" ||
      e2e_fail "man cannot render $page.1: $(cat "$E2E_TMP/man.log")"
  done
fi
"$prefix/bin/pmlog" --version >/dev/null || e2e_fail "the installed pmlog does not run"

# The installed association alone, as after installing the package (whose triggers build the
# caches that the two update commands build here).
export XDG_DATA_DIRS="$prefix/share"
export XDG_CONFIG_DIRS="$E2E_TMP/system-config"
mkdir -p "$XDG_CONFIG_DIRS"
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || e2e_fail "update-mime-database rejects the MIME package"
update-desktop-database "$prefix/share/applications" || e2e_fail "update-desktop-database failed"
sample="$E2E_TMP/logs/x.pmlog"
e2e_demo_log "$sample" 10 1

expect_association() {
  local filetype default
  filetype=$(xdg-mime query filetype "$sample")
  [ "$filetype" = application/x-pelmoralog ] ||
    e2e_fail "$1: xdg-mime query filetype x.pmlog gave '$filetype'"
  default=$(xdg-mime query default application/x-pelmoralog)
  [ "$default" = pelmoralog.desktop ] ||
    e2e_fail "$1: xdg-mime query default application/x-pelmoralog gave '$default'"
  e2e_log "$1: x.pmlog is $filetype, opened with $default"
}
expect_association "system-wide installation"

# The installed program registers per user at start; the two then name the same type and entry.
env -u DISPLAY timeout 30 "$prefix/bin/pelmoralog" /r >"$E2E_TMP/register.log" 2>&1 ||
  e2e_fail "the installed pelmoralog /r failed: $(cat "$E2E_TMP/register.log")"
expect_association "system-wide and per-user registration"
[ "$(grep '^Exec=' "$XDG_DATA_HOME/applications/pelmoralog.desktop")" = "Exec=$prefix/bin/pelmoralog %f" ] ||
  e2e_fail "the per-user entry does not start the installed program"
user_types=$(find "$XDG_DATA_HOME/mime" -name '*.xml' -path '*/application/*' -printf '%f\n' | sort)
[ "$user_types" = "x-pelmoralog.xml" ] || e2e_fail "the per-user MIME database defines other types: $user_types"
