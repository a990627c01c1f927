#!/usr/bin/env bash
# Builds PelmoraLog with AddressSanitizer and UndefinedBehaviorSanitizer (CMake option
# PELMORA_SANITIZE) and runs the whole CTest suite on that build. Any sanitizer report fails the
# test it happens in, and so the run. Exits non-zero when anything fails.
#
#   bash tools/sanitizer-tests.sh                 # build dir: build-asan
#   PELMORA_SANITIZE_BUILD_DIR=/tmp/a bash tools/sanitizer-tests.sh
#   PELMORA_SANITIZE_CTEST_ARGS="-R shell_" bash tools/sanitizer-tests.sh   # a part of the suite
set -euo pipefail

cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${PELMORA_SANITIZE_BUILD_DIR:-$source_dir/build-asan}

step() { printf '== [%ss] %s\n' "$SECONDS" "$*"; }

step "configuring $build_dir"
# -O1 keeps the stacks of reports readable and builds faster than -O2; -g1 gives them file and line
# at a fraction of full debug information's cost. The tests' own sources, most of the build, are
# compiled at -O0: half the time of -O1 under the sanitizers, and the code under test keeps -O1.
# This is the test command's only Linux build, so the benchmarks are built too (a change that breaks
# them fails here), though they measure nothing useful under the sanitizers and are not run.
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DPELMORA_TEST_COMPILE_OPTIONS=-O0 -DPELMORA_SANITIZE=ON \
  -DPELMORA_BUILD_BENCH=ON -DPELMORA_WERROR=ON
step "building"
cmake --build "$build_dir"

# handle_sigbus=0: the log model's truncation guard owns SIGBUS (a log truncated while mapped).
# Leaks that belong to the system's libraries (fontconfig, D-Bus, Qt's platform plugins) are
# suppressed by name in tools/sanitizers/lsan.supp; our own code gets no suppression.
export ASAN_OPTIONS="handle_sigbus=0:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$source_dir/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

log="$build_dir/sanitizer-tests.log"
: >"$log"
status=0
# The tests in-process and of the command line two at a time (the machine's cores), then the
# end-to-end runs one by one: each of those drives real windows on an X server of its own and
# waits on what it sees, which a second run beside it would only slow down.
step "testing (two at a time)"
# shellcheck disable=SC2086
ctest --test-dir "$build_dir" --output-on-failure --timeout 600 -j2 -LE e2e \
  ${PELMORA_SANITIZE_CTEST_ARGS:-} 2>&1 | tee -a "$log" || status=$?
step "end-to-end runs"
# shellcheck disable=SC2086
ctest --test-dir "$build_dir" --output-on-failure --timeout 600 -L e2e \
  ${PELMORA_SANITIZE_CTEST_ARGS:-} 2>&1 | tee -a "$log" || status=$?
summary=$(grep -E '^[0-9]+% tests passed|^No tests were found' "$log" || true)
if [ "$(printf '%s\n' "$summary" | grep -c .)" -lt 2 ]; then
  echo "sanitizer tests: CTest gave no summary for both parts" >&2
  exit 1
fi
summary=$(printf '%s' "$summary" | tr '\n' ';')
if grep -qE '^(==[0-9]+==ERROR: |SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer)|runtime error: ' "$log"; then
  echo "sanitizer tests: a sanitizer reported an error (see $log)" >&2
  status=1
fi
echo "sanitizer tests: $summary (after ${SECONDS}s)"
exit "$status"
