#!/usr/bin/env bash
# Builds PelmoraLog for 64-bit Windows with mingw-w64 (the Qt-free core, pmlog.exe and the native
# viewer pelmoralog.exe) and its installer, and runs under Wine: the test programs (the viewer's
# window driven by messages, with Wine's null display driver), the installer round trip, and an
# end-to-end run of the viewer on a private X server. Installs what is missing first (Debian 12,
# as root). Exits non-zero when anything fails.
#
#   bash tools/windows-tests.sh            # build dir: build-win
#   PELMORA_WINDOWS_BUILD_DIR=/tmp/w bash tools/windows-tests.sh
set -euo pipefail

cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${PELMORA_WINDOWS_BUILD_DIR:-$source_dir/build-win}

step() { printf '== [%ss] %s\n' "$SECONDS" "$*"; }

# --- what the build needs -------------------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix wine wine64 googletest cmake ninja-build nsis fonts-wine xvfb
  xdotool)
missing=()
for package in "${packages[@]}"; do
  # libgtest-dev replaces googletest and carries the same sources.
  if [ "$package" = googletest ] && [ -f /usr/src/googletest/CMakeLists.txt ]; then
    continue
  fi
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  step "installing ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# --- build ------------------------------------------------------------------------------------
step "configuring $build_dir"
# Release at -O2, as the installer ships it: without debug information the objects are a tenth of
# the size and compile in a third less time. The tests' own sources, most of the build, take -O1.
cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DPELMORA_TEST_COMPILE_OPTIONS=-O1 \
  -DPELMORA_BUILD_VIEWER=OFF -DPELMORA_BUILD_BENCH=ON -DPELMORA_WERROR=ON
step "building"
cmake --build "$build_dir"

# --- Wine -------------------------------------------------------------------------------------
# A prefix of our own inside the build dir, never the user's ~/.wine. Console programs only: no
# display, and no Mono or Gecko installation prompts while the prefix is made.
export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Wine takes the Windows system zone from TZ. The tests expect UTC, except those that CTest runs
# under a zone of their own.
export TZ=UTC

stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true  # until it has gone
}
trap stop_wine EXIT

# One server for the whole run, started with its standard streams closed: a server that inherits
# CTest's output pipes keeps them open, and every test would then wait for it.
step "starting Wine in $WINEPREFIX"
mkdir -p "$WINEPREFIX"  # the server runs inside the prefix; wineboot fills it on the first run
stop_wine               # one left from an earlier run would refuse a second persistent server
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
# The viewer's dialogs are set in "MS Shell Dlg", which Wine maps to Tahoma; without it in the
# prefix every text falls back to a bitmap font of the wrong size.
cp -f /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
  /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# Windows made by the tests need no display: Wine's null driver keeps them in memory. The
# end-to-end step switches to X for its own run.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1

# --- tests ------------------------------------------------------------------------------------
step "testing"
log="$build_dir/windows-tests.log"
status=0
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 2>&1 | tee "$log" || status=$?
summary=$(grep -E '^[0-9]+% tests passed' "$log" || true)
if [ -z "$summary" ]; then
  echo "windows tests: CTest gave no summary" >&2
  exit 1
fi
echo "windows tests: $summary (after ${SECONDS}s)"

# --- installer and the viewer as a user drives it ---------------------------------------------
step "building the installer"
(cd "$build_dir" && cpack -G NSIS >"$build_dir/cpack.log" 2>&1) || {
  cat "$build_dir/cpack.log" >&2
  status=1
}
step "installer round trip (silent install, viewer from Program Files, silent uninstall)"
BUILD="$build_dir" bash "$source_dir/tests/winviewer/installer_test.sh" || status=1
step "end-to-end run under Xvfb (pictures in $build_dir/e2e-artifacts)"
BUILD="$build_dir" ARTIFACTS="$build_dir/e2e-artifacts" \
  bash "$source_dir/tests/winviewer/wine_e2e_test.sh" || status=1
step "done (status $status)"
exit "$status"
