#!/usr/bin/env bash
# Builds the Qt-free part of PelmoraLog for 64-bit Windows with mingw-w64 and runs its tests under
# Wine. Installs what is missing first (Debian 12, as root). Exits non-zero when anything fails.
#
#   bash tools/windows-tests.sh            # build dir: build-win
#   PELMORA_WINDOWS_BUILD_DIR=/tmp/w bash tools/windows-tests.sh
set -euo pipefail

cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${PELMORA_WINDOWS_BUILD_DIR:-$source_dir/build-win}

step() { printf '== [%ss] %s\n' "$SECONDS" "$*"; }

# --- what the build needs -------------------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix wine wine64 googletest cmake ninja-build)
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
cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELMORA_BUILD_VIEWER=OFF -DPELMORA_BUILD_BENCH=OFF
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
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1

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
exit "$status"
