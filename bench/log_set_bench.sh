#!/bin/bash
# Several logs in the window beside one log (BENCHMARKS.md, "Several logs in the window"):
#   a month: 31 rotated daily logs, 30 sparse files of 1 to 4 GiB (real records at each end, a hole
#            between) and one real 1 GiB demo log, against that 1 GiB log alone;
#   eight:   eight rotated demo logs of 128 MiB against one demo log of 1 GiB (the flag searches).
# Usage: bench/log_set_bench.sh BUILD_DIR [month|eight|all]   (logs in $PELMORA_BENCH_DIR or
# /tmp/pelmora-bench; the month's sparse files use almost no disk).
set -euo pipefail
build=${1:?usage: bench/log_set_bench.sh BUILD_DIR [month|eight|all]}
what=${2:-all}
dir=${PELMORA_BENCH_DIR:-/tmp/pelmora-bench}
bench=$build/bench/pelmora_bench_log_set
demo=$build/tools/pmlog-demo
mkdir -p "$dir"

demo_log() {  # demo_log FILE MIB SEED
  [[ -s $1 ]] || "$demo" --out "$1" --size-mib "$2" --seed "$3" --mostly-non-ascii >/dev/null
}

# A day's sparse log: the first and the last 2,048 records of the 1 GiB demo log, their times
# moved DAY days on, with a hole of SIZE between them.
sparse_day() {  # sparse_day FILE SOURCE DAY GIB
  [[ -s $1 ]] && return
  python3 - "$@" <<'EOF'
import struct, sys, os
out, source, day, gib = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
record, keep = 312, 2048
size = os.path.getsize(source) // record * record
with open(source, 'rb') as f:
    head = bytearray(f.read(keep * record))
    f.seek(size - keep * record)
    tail = bytearray(f.read(keep * record))
shift = day * 86400
for block in (head, tail):
    for at in range(0, len(block), record):
        time, = struct.unpack_from('<I', block, at)
        struct.pack_into('<I', block, at, time + shift)
total = gib * (1 << 30) // record * record
with open(out, 'wb') as f:
    f.write(head)
    f.truncate(total - len(tail))
    f.seek(total - len(tail))
    f.write(tail)
EOF
}

if [[ $what == month || $what == all ]]; then
  demo_log "$dir/demo-1024.pmlog" 1024 1
  month=$dir/month
  mkdir -p "$month"
  for day in $(seq 1 30); do
    sparse_day "$month/day-$(printf %02d "$day").pmlog" "$dir/demo-1024.pmlog" "$day" \
      $((1 + day % 4))
  done
  ln -f "$dir/demo-1024.pmlog" "$month/day-00.pmlog" 2>/dev/null ||
    cp "$dir/demo-1024.pmlog" "$month/day-00.pmlog"
  echo "== one 1 GiB log"
  "$bench" --no-search "$dir/demo-1024.pmlog"
  echo "== a month: 31 logs in a folder ($(du -sh --apparent-size "$month" | cut -f1) apparent)"
  "$bench" --no-search "$month"
fi
if [[ $what == eight || $what == all ]]; then
  demo_log "$dir/demo-1024.pmlog" 1024 1
  eight=$dir/eight
  mkdir -p "$eight"
  for n in $(seq 1 8); do
    # Rotated, as a server's logs are: each part's times moved n days on.
    [[ -s $eight/part-$n.pmlog ]] && continue
    demo_log "$eight/unshifted.pmlog" 128 $((n + 10))
    python3 - "$eight/unshifted.pmlog" "$n" <<'EOF'
import struct, sys
path, shift = sys.argv[1], int(sys.argv[2]) * 86400
data = bytearray(open(path, 'rb').read())
for at in range(0, len(data) - 311, 312):
    time, = struct.unpack_from('<I', data, at)
    struct.pack_into('<I', data, at, time + shift)
open(path, 'wb').write(data)
EOF
    mv "$eight/unshifted.pmlog" "$eight/part-$n.pmlog"
  done
  echo "== one 1 GiB log"
  "$bench" "$dir/demo-1024.pmlog"
  echo "== eight logs of 128 MiB"
  "$bench" "$eight"
fi
