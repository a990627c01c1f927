#!/bin/bash
# Follows a log that pmlog-writer appends to at RATE records a second for SECONDS seconds with
# `pmlog follow LOG Description NEEDLE` (once under LC_ALL=C, once under C.UTF-8) and with
# `tail -c +1 -f LOG`, all three in the same run, and reports for each: CPU time over the run (as
# a share of one core), peak resident memory, and the catch-up time after the writer's last
# record (how long until the follower has printed everything: its lag behind the writer).
#
#   bench/follow_bench.sh [BUILD_DIR]      RATE (100000), RUN_SECONDS (60), NEEDLE (spam),
#                                          MOSTLY_NON_ASCII=1 (Greek, Cyrillic, accented text)
set -euo pipefail

build=${1:-build}
rate=${RATE:-100000}
seconds=${RUN_SECONDS:-60}
needle=${NEEDLE:-spam}
pmlog=$build/cli/pmlog
writer=$build/tools/pmlog-writer
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$dir"' EXIT
log=$dir/live.pmlog
: >"$log"
records=$((rate * seconds))
language=()
if [[ ${MOSTLY_NON_ASCII:-0} == 1 ]]; then
  language=(--mostly-non-ascii)
fi
ticks=$(getconf CLK_TCK)

# The writer appends the records that pmlog-demo writes with the same count and seed: how many
# lines the followers must print is known before the run.
"$build/tools/pmlog-demo" --out "$dir/reference.pmlog" --records "$records" "${language[@]}"
expected=$(LC_ALL=C "$pmlog" flag "$dir/reference.pmlog" Description "$needle" --count)
size=$(stat -c %s "$dir/reference.pmlog")
rm "$dir/reference.pmlog"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

LC_ALL=C "$pmlog" follow "$log" Description "$needle" >"$dir/c.out" &
pidC=$!
LC_ALL=C.UTF-8 "$pmlog" follow "$log" Description "$needle" >"$dir/utf8.out" &
pidU=$!
tail -c +1 -f "$log" >"$dir/tail.out" &
pidT=$!
sleep 0.5

start=$(date +%s.%N)
"$writer" --out "$log" --records "$records" --rate "$rate" "${language[@]}"
end=$(date +%s.%N)

# Catch-up: seconds from the writer's end until the output is complete.
catch_up() {
  local what=$1 want=$2 kind=$3
  while :; do
    local have
    if [[ $kind == lines ]]; then have=$(wc -l <"$what"); else have=$(stat -c %s "$what"); fi
    if ((have >= want)); then break; fi
    sleep 0.01
  done
  awk -v e="$end" -v n="$(date +%s.%N)" 'BEGIN { printf "%.3f", n - e }'
}
catch_up "$dir/c.out" "$expected" lines >"$dir/c.lag" &
catch_up "$dir/utf8.out" "$expected" lines >"$dir/utf8.lag" &
catch_up "$dir/tail.out" "$size" bytes >"$dir/tail.lag" &
wait %4 %5 %6
lagC=$(<"$dir/c.lag")
lagU=$(<"$dir/utf8.lag")
lagT=$(<"$dir/tail.lag")

wall=$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')
report() {
  local name=$1 pid=$2 lag=$3
  local cpu
  cpu=$(awk -v t="$(cpu_ticks "$pid")" -v hz="$ticks" -v w="$wall" 'BEGIN { printf "%.1f", 100 * t / hz / w }')
  printf '%-46s cpu %5s %% of a core  peak RSS %6s KiB  catch-up %s s\n' "$name" "$cpu" "$(peak_kib "$pid")" "$lag" >&2
  echo "$cpu"
}
echo "writer: $records records at $rate/s in $(printf '%.1f' "$wall") s ($size bytes); $expected match '$needle'; load $(cut -d' ' -f1-3 /proc/loadavg)"
cpuC=$(report "LC_ALL=C pmlog follow Description $needle" $pidC "$lagC" )
cpuU=$(report "LC_ALL=C.UTF-8 pmlog follow Description $needle" $pidU "$lagU" )
cpuT=$(report "tail -c +1 -f" $pidT "$lagT" )
echo "lines: C $(wc -l <"$dir/c.out"), C.UTF-8 $(wc -l <"$dir/utf8.out") (expected $expected)"
awk -v c="$cpuC" -v t="$cpuT" 'BEGIN { printf "cpu ratio pmlog follow (C) / tail -f: %.2f\n", (t > 0 ? c / t : 0) }'
kill -INT $pidC $pidU
kill $pidT
wait $pidC $pidU 2>/dev/null || true
