#!/bin/bash
# Times a Description search of pmlog against `LC_ALL=C grep -a -c -i` on the same log, both on
# one core (taskset -c 0) with the log in the page cache, and prints the ratio.
#
#   bench/compare_grep.sh [BUILD_DIR [LOG]]
#
# BUILD_DIR defaults to ./build; LOG defaults to $PELMORA_BENCH_DIR/demo-1024.pmlog (default dir
# /tmp/pelmora-bench), written with pmlog-demo --size-mib 1024 when missing. RUNS (default 7)
# sets the repetitions; the best run of each counts. NEEDLE (default spam) is the search text.
set -euo pipefail

build=${1:-build}
dir=${PELMORA_BENCH_DIR:-/tmp/pelmora-bench}
log=${2:-$dir/demo-1024.pmlog}
runs=${RUNS:-7}
needle=${NEEDLE:-spam}
pmlog=$build/cli/pmlog

if [[ ! -x $pmlog ]]; then
  echo "compare_grep: $pmlog not built" >&2
  exit 1
fi
if [[ ! -f $log ]]; then
  mkdir -p "$(dirname "$log")"
  "$build/tools/pmlog-demo" --out "$log" --size-mib 1024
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
    t=$({ time taskset -c 0 "$@" >"$out"; } 2>&1)
    read -r wall user sys <<<"$t"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
    bestWall=$(awk -v a="$wall" -v b="${bestWall:-$wall}" 'BEGIN { print (a < b ? a : b) }')
    bestCpu=$(awk -v a="$cpu" -v b="${bestCpu:-$cpu}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$bestWall $bestCpu $(head -c 40 "$out")"
}

size=$(stat -c %s "$log")
read -r grepWall grepCpu grepOut <<<"$(best_of env LC_ALL=C grep -a -c -i "$needle" "$log")"
read -r pmlogWall pmlogCpu pmlogOut <<<"$(best_of "$pmlog" flag "$log" Description "$needle" --count)"
read -r pmlogCWall pmlogCCpu pmlogCOut <<<"$(best_of env LC_ALL=C "$pmlog" flag "$log" Description "$needle" --count)"

rate() { awk -v s="$size" -v t="$1" 'BEGIN { printf "%.2f GB/s", (t > 0 ? s / t / 1e9 : 0) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "log: $log ($size bytes), needle '$needle', best of $runs runs on core 0, load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-36s wall %6.3f s (%s)  cpu %6.3f s  -> %s\n' "LC_ALL=C grep -a -c -i" "$grepWall" "$(rate "$grepWall")" "$grepCpu" "$grepOut lines"
printf '%-36s wall %6.3f s (%s)  cpu %6.3f s  -> %s\n' "pmlog flag Description --count" "$pmlogWall" "$(rate "$pmlogWall")" "$pmlogCpu" "$pmlogOut records"
printf '%-36s wall %6.3f s (%s)  cpu %6.3f s  -> %s\n' "LC_ALL=C pmlog flag ..." "$pmlogCWall" "$(rate "$pmlogCWall")" "$pmlogCCpu" "$pmlogCOut records"
echo "ratio grep/pmlog (>1: pmlog faster): wall $(ratio "$grepWall" "$pmlogWall"), cpu $(ratio "$grepCpu" "$pmlogCpu")"
