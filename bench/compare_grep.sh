#!/bin/bash
# Times a Description search of pmlog against `grep -a -c -i` on the same log, each in
# LC_ALL=C and in LC_ALL=C.UTF-8, with the log in the page cache, and prints the ratios.
#
#   bench/compare_grep.sh [BUILD_DIR [LOG]]
#
# BUILD_DIR defaults to ./build; LOG defaults to $PELMORA_BENCH_DIR/demo-1024.pmlog (default dir
# /tmp/pelmora-bench), written with pmlog-demo --size-mib 1024 when missing (add
# NON_ASCII=1 for a log with mostly non-ASCII descriptions, intl-1024.pmlog).
# RUNS (default 5): repetitions, the best run of each counts. NEEDLE (default spam): the search
# text. THREADS: passed to pmlog as --threads (default: every core). PIN (default empty): a
# taskset CPU list for both programs, e.g. PIN=0 to compare one core with one core.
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

# Best wall and best CPU (user + system) seconds of $runs runs of "$@". grep's output goes to a
# file: with stdout on /dev/null grep stops at the first match.
best_of() {
  local bestWall="" bestCpu="" t wall user sys cpu
  for ((i = 0; i < runs; i++)); do
    TIMEFORMAT='%R %U %S'
    t=$({ time "${pin[@]}" "$@" >"$out"; } 2>&1)
    read -r wall user sys <<<"$t"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
    bestWall=$(awk -v a="$wall" -v b="${bestWall:-$wall}" 'BEGIN { print (a < b ? a : b) }')
    bestCpu=$(awk -v a="$cpu" -v b="${bestCpu:-$cpu}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$bestWall $bestCpu $(head -c 40 "$out")"
}

size=$(stat -c %s "$log")
rate() { awk -v s="$size" -v t="$1" 'BEGIN { printf "%.2f GB/s", (t > 0 ? s / t / 1e9 : 0) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "log: $log ($size bytes), needle '$needle', best of $runs runs, pin '${PIN:-none}'," \
  "pmlog ${threadOptions[*]:-all cores}, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for locale in C C.UTF-8; do
  read -r grepWall grepCpu grepOut <<<"$(best_of env LC_ALL=$locale grep -a -c -i -- "$needle" "$log")"
  read -r pmlogWall pmlogCpu pmlogOut <<<"$(best_of env LC_ALL=$locale "$pmlog" flag "$log" \
    Description "$needle" --count "${threadOptions[@]}")"
  printf '%-10s %-28s wall %6.3f s (%s)  cpu %6.3f s  -> %s\n' "$locale" "grep -a -c -i" \
    "$grepWall" "$(rate "$grepWall")" "$grepCpu" "$grepOut lines"
  printf '%-10s %-28s wall %6.3f s (%s)  cpu %6.3f s  -> %s\n' "$locale" \
    "pmlog flag Description" "$pmlogWall" "$(rate "$pmlogWall")" "$pmlogCpu" "$pmlogOut records"
  echo "$locale time pmlog/grep (<1: pmlog faster): wall $(ratio "$pmlogWall" "$grepWall")," \
    "cpu $(ratio "$pmlogCpu" "$grepCpu")"
done
