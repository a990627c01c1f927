#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UndefinedBehaviorSanitizer
# included) and runs each for a bounded time over its seed corpus in fuzz/corpus/<target>/.
# A crash, a sanitizer report or a failed check of a target fails the run; the input that caused
# it is kept as build-fuzz/crashes/<target>/crash-* for reproduction:
#   build-fuzz/fuzz/<target> build-fuzz/crashes/<target>/crash-...
#
#   bash tools/fuzz-tests.sh                       # 45 s per target, build dir: build-fuzz
#   PELMORA_FUZZ_SECONDS=600 bash tools/fuzz-tests.sh
#   PELMORA_FUZZ_MERGE=1 bash tools/fuzz-tests.sh   # then add what it finds to the seeds: commit
#                                                  # the new files of fuzz/corpus/<target>/
set -euo pipefail

cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${PELMORA_FUZZ_BUILD_DIR:-$source_dir/build-fuzz}
seconds=${PELMORA_FUZZ_SECONDS:-45}
targets=(log_search_fuzzer settings_fuzzer freedesktop_fuzzer)

step() { printf '== [%ss] %s\n' "$SECONDS" "$*"; }

step "configuring $build_dir"
CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_BUILD_FUZZERS=ON -DPELMORA_BUILD_VIEWER=OFF \
  -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_BENCH=OFF
step "building"
cmake --build "$build_dir" --target "${targets[@]}"

export ASAN_OPTIONS="handle_sigbus=0:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  # New inputs go to a working corpus in the build dir; the seeds in the repository stay as they are.
  work="$build_dir/corpus/$name"
  crashes="$build_dir/crashes/$name"
  mkdir -p "$work" "$crashes"
  step "fuzzing $target for ${seconds}s"
  log="$build_dir/$target.log"
  if "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)
    echo "$target: ${done_line:-finished}"
    if [[ ${PELMORA_FUZZ_MERGE:-0} == 1 ]]; then
      # Only inputs that reach something the seeds do not are added.
      "$build_dir/fuzz/$target" -merge=1 "fuzz/corpus/$name" "$work" >"$build_dir/$target.merge.log" 2>&1
      grep -E 'MERGE-OUTER: [0-9]+ new files' "$build_dir/$target.merge.log" || true
    fi
  else
    echo "$target: FAILED (see $log)" >&2
    grep -E 'ERROR|fuzzer:|SUMMARY|runtime error' "$log" | head -20 >&2 || true
    status=1
  fi
done
step "fuzzing done"
exit "$status"
