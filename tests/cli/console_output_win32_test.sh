#!/usr/bin/env bash
# pmlog.exe writing to a console: the UTF-8 text it produces must show as the same characters,
# not as the UTF-8 bytes read in the console's own code page. `script` gives Wine a terminal, so
# the program's stdout and stderr are consoles, as in a Command Prompt window.
#   console_output_win32_test.sh PMLOG_EXE PMLOG_DEMO_EXE
set -euo pipefail
pmlog=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

wine "$demo" --out demo.pmlog --mostly-non-ascii --records 2000 </dev/null >/dev/null
# The terminal's own reading is UTF-8 whatever the test's locale.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
script -qec "wine '$pmlog' flag demo.pmlog Description 'muñoz'" typescript </dev/null \
  >/dev/null
script -qec "wine '$pmlog' info 'Журнал.pmlog'" messages </dev/null \
  >/dev/null || true

status=0
if ! grep -q 'Grüße aus München' typescript; then
  echo "FAIL: the flagged records do not show their accented text on a console:" >&2
  cat -v typescript >&2
  status=1
fi
# A message naming a missing file reaches the console the same way, through stderr.
if ! grep -q 'Журнал.pmlog' messages; then
  echo "FAIL: the error does not name the file as typed:" >&2
  cat -v messages >&2
  status=1
fi
exit "$status"
