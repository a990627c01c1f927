#!/bin/bash
# Times `pmlog stats LOG --by ip --top 20` on a 1 GiB demo log of mostly non-ASCII text beside
# what a user would otherwise run: the dump through cut | sort | uniq -c | sort -rn | head, and
# the CSV export loaded into SQLite and grouped there; in LC_ALL=C and LC_ALL=C.UTF-8, with the
# log in the page cache. Prints wall time, CPU time and peak memory (max RSS of the largest
# process) of each, and the ratios to pmlog.
#
#   bench/compare_stats.sh [BUILD_DIR]
#
# BUILD_DIR defaults to ./build. The log ($PELMORA_BENCH_DIR, default /tmp/pelmora-bench,
# intl-1024.pmlog) is written with pmlog-demo --size-mib 1024 --mostly-non-ascii when missing;
# KEEP=1 keeps it afterwards, otherwise a log this script wrote is deleted. RUNS (default 3):
# repetitions; the best run counts. SQLITE=0 leaves SQLite out (it needs 2 GiB of disk).
set -euo pipefail

build=${1:-build}
dir=${PELMORA_BENCH_DIR:-/tmp/pelmora-bench}
runs=${RUNS:-3}
pmlog=$build/cli/pmlog
log=$dir/intl-1024.pmlog
if [[ ! -x $pmlog ]]; then
  echo "compare_stats: $pmlog not built" >&2
  exit 1
fi
mkdir -p "$dir"
work=$(mktemp -d)
made=0
cleanup() {
  rm -rf "$work"
  if [[ ${KEEP:-0} != 1 && $made == 1 ]]; then
    rm -f "$log"
  fi
}
trap cleanup EXIT
if [[ ! -f $log ]]; then
  "$build/tools/pmlog-demo" --out "$log" --size-mib 1024 --mostly-non-ascii
  made=1
fi
cat "$log" >/dev/null

# "wall cpu maxrss_kib" of one run of a bash command line, its output in $work/out.
one_run() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" bash -c "$1" >"$work/out"
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time"
}
best() {
  local command=$1 bestLine="" line
  for ((r = 0; r < runs; r++)); do
    line=$(one_run "$command")
    if [[ -z $bestLine ]] || awk -v a="${line%% *}" -v b="${bestLine%% *}" 'BEGIN { exit !(a < b) }'; then
      bestLine=$line
    fi
  done
  echo "$bestLine"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }

stats="'$pmlog' stats '$log' --by ip --top 20"
pipeline="'$pmlog' dump '$log' | cut -d, -f5 | sort | uniq -c | sort -rn | head -20"
sqlite="'$pmlog' export '$log' --format csv --output '$work/log.csv' && sqlite3 '$work/db' \
  '.import --csv $work/log.csv t' 'SELECT IP, count(*) AS n FROM t GROUP BY IP ORDER BY n DESC, IP LIMIT 20;' \
  && rm -f '$work/log.csv' '$work/db'"

echo "log: $log ($(stat -c %s "$log") bytes), best of $runs, $(nproc) hardware threads"
printf '%-8s %-44s %8s %8s %10s %8s\n' locale command wall_s cpu_s maxrss_MiB x_pmlog
for locale in C C.UTF-8; do
  export LC_ALL=$locale
  read -r sWall sCpu sRss <<<"$(best "$stats")"
  cp "$work/out" "$work/stats.out"
  printf '%-8s %-44s %8s %8s %10s %8s\n' "$locale" "pmlog stats --by ip --top 20" "$sWall" "$sCpu" \
    "$((sRss / 1024))" 1.0
  read -r pWall pCpu pRss <<<"$(best "$pipeline")"
  # The same top 20 (equal counts may be listed in another order).
  if [[ $(awk '{ print $1 }' "$work/out" | sort -n | md5sum) != \
        $(awk '{ print $1 }' "$work/stats.out" | sort -n | md5sum) ]]; then
    echo "compare_stats: the pipeline's counts differ from pmlog's" >&2
  fi
  printf '%-8s %-44s %8s %8s %10s %8s\n' "$locale" "dump|cut|sort|uniq -c|sort -rn|head" "$pWall" \
    "$pCpu" "$((pRss / 1024))" "$(ratio "$pWall" "$sWall")"
  if [[ ${SQLITE:-1} == 1 ]]; then
    read -r qWall qCpu qRss <<<"$(best "$sqlite")"
    printf '%-8s %-44s %8s %8s %10s %8s\n' "$locale" "export csv + sqlite3 import + GROUP BY" \
      "$qWall" "$qCpu" "$((qRss / 1024))" "$(ratio "$qWall" "$sWall")"
  fi
done
