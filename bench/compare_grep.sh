#!/bin/bash
# Times a Description search of pmlog against `grep -a -c -i` on the same log, each in
# LC_ALL=C and in LC_ALL=C.UTF-8, with the log in the page cache, and prints the ratios.
#
#   bench/compare_grep.sh [BUILD_DIR [LOG]]
#
# BUILD_DIR defaults to ./build; LOG defaults to $PELMORA_BENCH_DIR/demo-1024.pmlog (default dir
# /tmp/pelmora-bench), written with pmlog-demo --size-mib 1024 when missing (add
# NON_ASCII=1 for a log with mostly non-ASCII descriptions, intl-1024.pmlog).
# RUNS (default 5): repetitions, taken in turn; the best run of each counts, and the ratio of the
# medians is shown beside. NEEDLE (default spam): the search
# text. THREADS: passed to pmlog as --threads (default: every core). PIN (default empty): a
# taskset CPU list for both programs, e.g. PIN=0 to compare one core with one core. BASELINE: the
# path of another pmlog (an older build) to run in the same rotation and compare as well.
set -euo pipefail

build=${1:-build}
dir=${PELMORA_BENCH_DIR:-/tmp/pelmora-bench}
if [[ ${NON_ASCII:-0} == 1 ]]; then
  log=${2:-$dir/intl-1024.pmlog}
  demoOptions=(--mostly-non-ascii)
else
  log=${2:-$dir/demo-1024.pmlog}
  demoOptions=()
fi
runs=${RUNS:-5}
needle=${NEEDLE:-spam}
pmlog=$build/cli/pmlog
threadOptions=()
if [[ -n ${THREADS:-} ]]; then
  threadOptions=(--threads "$THREADS")
fi
pin=()
if [[ -n ${PIN:-} ]]; then
  pin=(taskset -c "$PIN")
fi

if [[ ! -x $pmlog ]]; then
  echo "compare_grep: $pmlog not built" >&2
  exit 1
fi
if [[ ! -f $log ]]; then
  mkdir -p "$(dirname "$log")"
  "$build/tools/pmlog-demo" --out "$log" --size-mib 1024 "${demoOptions[@]}"
fi
cat "$log" >/dev/null  # into the page cache

out=$(mktemp)
trap 'rm -f "$out"' EXIT

# Wall and CPU (user + system) seconds of one run of "$@". grep's output goes to a file: with
# stdout on /dev/null grep stops at the first match.
one_run() {
  local t wall user sys
  TIMEFORMAT='%R %U %S'
  t=$({ time "${pin[@]}" "$@" >"$out"; } 2>&1)
  read -r wall user sys <<<"$t"
  echo "$wall $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')"
}

# The runs of grep and pmlog alternate, so that a change in the machine's own speed (a virtual
# machine's neighbours) falls on both alike. Prints "best median" of the values given.
best_median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    printf "%s %s", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

size=$(stat -c %s "$log")
rate() { awk -v s="$size" -v t="$1" 'BEGIN { printf "%.2f GB/s", (t > 0 ? s / t / 1e9 : 0) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "log: $log ($size bytes), needle '$needle', best of $runs runs, pin '${PIN:-none}'," \
  "pmlog ${threadOptions[*]:-all cores}, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for locale in C C.UTF-8; do
  grepWalls=() grepCpus=() pmlogWalls=() pmlogCpus=() baseWalls=()
  for ((i = 0; i < runs; i++)); do
    read -r wall cpu <<<"$(one_run env LC_ALL=$locale grep -a -c -i -- "$needle" "$log")"
    grepWalls+=("$wall") grepCpus+=("$cpu")
    grepOut=$(head -c 40 "$out")
    read -r wall cpu <<<"$(one_run env LC_ALL=$locale "$pmlog" flag "$log" Description "$needle" \
      --count "${threadOptions[@]}")"
    pmlogWalls+=("$wall") pmlogCpus+=("$cpu")
    pmlogOut=$(head -c 40 "$out")
    if [[ -n ${BASELINE:-} ]]; then
      read -r wall cpu <<<"$(one_run env LC_ALL=$locale "$BASELINE" flag "$log" Description \
        "$needle" --count "${threadOptions[@]}")"
      baseWalls+=("$wall")
    fi
  done
  read -r grepWall grepWallMedian <<<"$(best_median "${grepWalls[@]}")"
  read -r grepCpu _ <<<"$(best_median "${grepCpus[@]}")"
  read -r pmlogWall pmlogWallMedian <<<"$(best_median "${pmlogWalls[@]}")"
  read -r pmlogCpu _ <<<"$(best_median "${pmlogCpus[@]}")"
  printf '%-10s %-28s wall %6.3f s (%s)  cpu %6.3f s  -> %s\n' "$locale" "grep -a -c -i" \
    "$grepWall" "$(rate "$grepWall")" "$grepCpu" "$grepOut lines"
  printf '%-10s %-28s wall %6.3f s (%s)  cpu %6.3f s  -> %s\n' "$locale" \
    "pmlog flag Description" "$pmlogWall" "$(rate "$pmlogWall")" "$pmlogCpu" "$pmlogOut records"
  echo "$locale time pmlog/grep (<1: pmlog faster): wall $(ratio "$pmlogWall" "$grepWall")" \
    "(medians $(ratio "$pmlogWallMedian" "$grepWallMedian")), cpu $(ratio "$pmlogCpu" "$grepCpu")"
  if [[ -n ${BASELINE:-} ]]; then
    read -r baseWall baseWallMedian <<<"$(best_median "${baseWalls[@]}")"
    echo "$locale baseline $BASELINE: wall $baseWall s, time baseline/grep: wall" \
      "$(ratio "$baseWall" "$grepWall") (medians $(ratio "$baseWallMedian" "$grepWallMedian"))"
  fi
done
