#!/usr/bin/env bash
# The Windows installer round trip under Wine: a silent install puts both programs under Program
# Files with a Start-menu entry and the .pmlog association (made by the viewer's own "/r"); the
# viewer starts from there on a log; a silent uninstall leaves nothing of it behind.
#
# Environment: WINEPREFIX (prepared by tools/windows-tests.sh), BUILD (the Windows build folder,
# in which `cpack -G NSIS` has made the installer).
set -euo pipefail

: "${WINEPREFIX:?}" "${BUILD:?}"
installer=$(ls "$BUILD"/pelmoralog-*-win64.exe 2>/dev/null | head -n1)
probe="$BUILD/tests/winviewer/pelmora-wine-probe.exe"
folder="$WINEPREFIX/drive_c/Program Files/PelmoraLog"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/PelmoraLog"
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-installer.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}
log() { printf '[%s] %s\n' "$(date +%T)" "$*"; }
# The default value of a registry key, empty when the key or the value is missing.
default_value() {
  wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p' || true
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }

[ -n "$installer" ] || fail "no installer in $BUILD (cpack -G NSIS)"
log "installing $(basename "$installer") silently"
wine "$installer" /S

for file in bin/pelmoralog.exe bin/pmlog.exe Uninstall.exe README.txt share/doc/pelmoralog/index.html; do
  [ -f "$folder/$file" ] || fail "not installed: $file"
done
[ -f "$menu/PelmoraLog.lnk" ] || fail "no Start-menu entry in $menu"
[ -f "$menu/PelmoraLog User Guide.lnk" ] || fail "no Start-menu entry for the user guide in $menu"
# The readme is the Windows one, not the sources' build instructions for Linux.
grep -q 'pmlog.exe' "$folder/README.txt" || fail "README.txt does not describe the Windows build"
if grep -q 'apt-get' "$folder/README.txt"; then
  fail "README.txt is the Linux build's readme"
fi
exe='C:\Program Files\PelmoraLog\bin\pelmoralog.exe'
[ "$(default_value 'HKCR\.pmlog')" = PelmoraLog.Document ] || fail ".pmlog does not name the document class"
# The program's path is quoted too: it has blanks.
[ "$(default_value 'HKCR\.pmlog\shell\open\command')" = "\"$exe\" \"%1\"" ] ||
  fail ".pmlog open command: $(default_value 'HKCR\.pmlog\shell\open\command')"
[ "$(default_value 'HKCR\PelmoraLog.Document\shell\open\command')" = "\"$exe\" \"%1\"" ] ||
  fail "document class open command: $(default_value 'HKCR\PelmoraLog.Document\shell\open\command')"
[ "$(default_value 'HKCR\PelmoraLog.Document\DefaultIcon')" = "$exe,0" ] || fail "no document icon"
key_exists 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\PelmoraLog' ||
  fail "no entry in the list of installed programs"
[ "$(default_value 'HKCR\PelmoraLog.Document')" = "Pelmora Log File" ] ||
  fail "the document class has no friendly name: '$(default_value 'HKCR\PelmoraLog.Document')'"
for flag in NoModify NoRepair; do
  type=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\PelmoraLog' \
    /v "$flag" 2>/dev/null | tr -d '\r' | awk -v name="$flag" '$1 == name { print $2 " " $3 }')
  [ "$type" = "REG_DWORD 0x1" ] || fail "$flag is '$type', not REG_DWORD 1"
done
log "files, Start-menu entry, association and uninstall entry are in place"

# The installed viewer, started as the shell would start it on a log.
wine "$folder/bin/pmlog.exe" --version >/dev/null || fail "installed pmlog does not run"
printf '%0312d' 0 >"$work/installed.pmlog"
wine "$exe" "$(winepath -w "$work/installed.pmlog")" >/dev/null 2>&1 &
viewer=$!
wine "$probe" wait "installed.pmlog PelmoraLog" 60 || fail "the installed viewer showed no window"
wine "$probe" close "installed.pmlog PelmoraLog"
wait "$viewer" || fail "the installed viewer ended with an error"
key_exists 'HKCU\Software\Pelmora Technology\PelmoraLog\opened' || fail "the viewer kept no recent file"
log "the installed viewer opened a log and closed"

# The uninstaller copies itself away and runs from there: wait for it to finish its work, the
# Start-menu folder included, which it removes after the program's folder.
wine "$folder/Uninstall.exe" /S
for _ in $(seq 600); do
  [ -e "$folder" ] || [ -e "$menu" ] || break
  sleep 0.1
done
[ ! -e "$folder" ] || fail "left behind: $(find "$folder" | head -n5)"
[ ! -e "$menu" ] || fail "Start-menu folder left behind"
for key in 'HKCR\.pmlog' 'HKCR\PelmoraLog.Document' \
  'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\PelmoraLog' \
  'HKLM\Software\Pelmora Technology\PelmoraLog' 'HKLM\Software\Pelmora Technology' \
  'HKCU\Software\Pelmora Technology'; do
  if key_exists "$key"; then
    fail "registry key left behind: $key"
  fi
done
log "the silent uninstall left nothing behind"
