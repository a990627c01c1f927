#!/bin/bash
# Times a case-insensitive Description search of the same demo log written in UTF-8 and in
# windows-1252, with `pmlog flag ... --encoding` for each, beside `grep -a -c -i` on each file,
# in LC_ALL=C and LC_ALL=C.UTF-8, with the logs in the page cache; prints the ratios.
#
#   bench/compare_encodings.sh [BUILD_DIR]
#
# BUILD_DIR defaults to ./build. The logs ($PELMORA_BENCH_DIR, default /tmp/pelmora-bench,
# intl-1024.pmlog and intl-1252-1024.pmlog) are written with pmlog-demo --size-mib 1024
# --mostly-non-ascii [--encoding windows-1252] when missing; KEEP=1 keeps them afterwards (they
# are 1 GiB each), otherwise the ones this script wrote are deleted.
# RUNS (default 5): repetitions, taken in turn; the best run of each counts, the median beside.
# NEEDLE (default MÜNCHEN, in UTF-8): the search text; grep gets it in each file's encoding.
set -euo pipefail

build=${1:-build}
dir=${PELMORA_BENCH_DIR:-/tmp/pelmora-bench}
runs=${RUNS:-5}
needle=${NEEDLE:-MÜNCHEN}
pmlog=$build/cli/pmlog
utf8Log=$dir/intl-1024.pmlog
cp1252Log=$dir/intl-1252-1024.pmlog

if [[ ! -x $pmlog ]]; then
  echo "compare_encodings: $pmlog not built" >&2
  exit 1
fi
mkdir -p "$dir"
made=()
out=$(mktemp)
cleanup() {
  rm -f "$out"
  if [[ ${KEEP:-0} != 1 && ${#made[@]} -gt 0 ]]; then
    rm -f "${made[@]}"
  fi
}
trap cleanup EXIT
for pair in "$utf8Log:utf-8" "$cp1252Log:windows-1252"; do
  log=${pair%%:*}
  if [[ ! -f $log ]]; then
    "$build/tools/pmlog-demo" --out "$log" --size-mib 1024 --mostly-non-ascii \
      --encoding "${pair##*:}"
    made+=("$log")
  fi
done
cp1252Needle=$(printf '%s' "$needle" | iconv -f UTF-8 -t WINDOWS-1252)

one_run() {
  local t wall user sys
  TIMEFORMAT='%R %U %S'
  t=$({ time "$@" >"$out"; } 2>&1)
  read -r wall user sys <<<"$t"
  echo "$wall $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')"
}

best_median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    printf "%s %s", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "needle '$needle', best of $runs runs, pmlog on every core, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for locale in C C.UTF-8; do
  declare -A walls=() cpus=() results=()
  for ((i = 0; i < runs; i++)); do
    for name in utf8-pmlog utf8-grep cp1252-pmlog cp1252-grep; do
      cat "$utf8Log" "$cp1252Log" >/dev/null  # both in the page cache
      case $name in
        utf8-pmlog) command=("$pmlog" flag "$utf8Log" Description "$needle" --count --encoding utf-8) ;;
        utf8-grep) command=(grep -a -c -i -- "$needle" "$utf8Log") ;;
        cp1252-pmlog)
          command=("$pmlog" flag "$cp1252Log" Description "$needle" --count --encoding windows-1252) ;;
        cp1252-grep) command=(grep -a -c -i -- "$cp1252Needle" "$cp1252Log") ;;
      esac
      read -r wall cpu <<<"$(one_run env LC_ALL=$locale "${command[@]}")"
      walls[$name]+="$wall " cpus[$name]+="$cpu "
      results[$name]=$(head -c 20 "$out")
    done
  done
  declare -A best=() median=()
  for name in utf8-pmlog utf8-grep cp1252-pmlog cp1252-grep; do
    # shellcheck disable=SC2086
    read -r best[$name] median[$name] <<<"$(best_median ${walls[$name]})"
    # shellcheck disable=SC2086
    read -r cpuBest _ <<<"$(best_median ${cpus[$name]})"
    printf '%-8s %-13s wall %6.3f s (median %6.3f)  cpu %6.3f s  -> %s\n' "$locale" "$name" \
      "${best[$name]}" "${median[$name]}" "$cpuBest" "${results[$name]}"
  done
  echo "$locale windows-1252/UTF-8 pmlog: wall $(ratio "${best[cp1252-pmlog]}" "${best[utf8-pmlog]}")" \
    "(medians $(ratio "${median[cp1252-pmlog]}" "${median[utf8-pmlog]}"));" \
    "pmlog/grep: UTF-8 $(ratio "${best[utf8-pmlog]}" "${best[utf8-grep]}")," \
    "windows-1252 $(ratio "${best[cp1252-pmlog]}" "${best[cp1252-grep]}")"
  unset walls cpus results best median
done
