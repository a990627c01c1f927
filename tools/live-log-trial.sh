#!/bin/bash
# A live-log trial as an administrator meets it: a writer appends to a log for SECONDS seconds,
# and every CYCLE seconds the log is cut short (copy-truncate: copied away, then truncated in
# place), or rotated (renamed away and a new file started), or both, by turns. The viewer follows
# the log (View > Follow) in a real window on an X display, next to `pmlog follow`; at every step
# the trial checks that both still run and that the window still answers (a screenshot of it is
# taken and its title read). At the end the writer stops and the window's Select All + Copy is
# compared with `pmlog dump` of the file. It prints one line per step and a summary, and exits 1
# when either reader crashed, the window stopped answering or it does not show the file exactly.
#
#   tools/live-log-trial.sh BUILD_DIR [VIEWER]   RUN_SECONDS (300), CYCLE (10), RATE (2000),
#                                                DISPLAY (must be set), OUT (a folder for the
#                                                screenshots and logs; default a temporary one),
#                                                LOG_NAME (the log's file name; default one in
#                                                Turkish and Russian)
# VIEWER is the command that opens a log in a window (default BUILD_DIR/app/pelmoralog); for the
# Windows front end give "wine path/to/pelmoralog.exe".
set -uo pipefail

build=${1:?usage: tools/live-log-trial.sh BUILD_DIR [VIEWER]}
viewer=${2:-$build/app/pelmoralog}
seconds=${RUN_SECONDS:-300}
cycle=${CYCLE:-10}
rate=${RATE:-2000}
out=${OUT:-$(mktemp -d)}
mkdir -p "$out"
: "${DISPLAY:?a display is needed (Xvfb :77 & export DISPLAY=:77)}"
name=${LOG_NAME:-Günlük живой.pmlog}
log="$out/$name"
grab=$build/tests/e2e/pelmora-e2e-grab
: >"$log"

cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; }
pids=()
trap cleanup EXIT

start_writer() {
  "$build/tools/pmlog-writer" --out "$log" --rate "$rate" --mostly-non-ascii --seed "$1" &
  writer=$!
  pids+=("$writer")
}

start_writer 1
sleep 1
$viewer "$log" >"$out/viewer.out" 2>&1 &
viewer_pid=$!
pids+=("$viewer_pid")
"$build/cli/pmlog" follow "$log" >/dev/null 2>"$out/follow.err" &
follow_pid=$!
pids+=("$follow_pid")

window=""
for _ in $(seq 1 60); do
  window=$(xdotool search --name "${name%.pmlog}" 2>/dev/null | tail -1)
  [[ -n $window ]] && break
  sleep 0.5
done
if [[ -z $window ]]; then
  echo "the viewer's window did not appear"
  exit 1
fi
xdotool windowactivate "$window" 2>/dev/null
xdotool key --window "$window" ctrl+shift+f  # View > Follow

steps=0 frozen=0 crashed=0 seed=1
end=$((SECONDS + seconds))
while ((SECONDS < end)); do
  sleep "$cycle"
  steps=$((steps + 1))
  case $((steps % 3)) in
    0) # copy-truncate, as log rotators do for a program that keeps its file open
      cp "$log" "$out/copied.pmlog" && truncate -s 0 "$log"
      what="cut" ;;
    1) # rotate: the file renamed away and a new one started by a new writer
      kill "$writer" 2>/dev/null; wait "$writer" 2>/dev/null
      mv -f "$log" "$out/rotated.pmlog"
      seed=$((seed + 1))
      start_writer "$seed"
      # The window says that the file was replaced and keeps the old one until F5, as asked of it;
      # the user presses F5 and End (Follow on again), so that the next cuts meet the new file.
      sleep 1.5
      xdotool windowactivate "$window" 2>/dev/null
      xdotool key --window "$window" F5
      sleep 0.5
      xdotool key --window "$window" End
      what="rotated" ;;
    2) # cut in the middle of a record
      size=$(stat -c %s "$log")
      truncate -s $((size / 2 + 101)) "$log"
      what="cut mid-record" ;;
  esac
  sleep 1
  state="ok"
  if ! kill -0 "$viewer_pid" 2>/dev/null; then
    crashed=$((crashed + 1)); state="viewer gone"; break
  fi
  if ! kill -0 "$follow_pid" 2>/dev/null; then
    crashed=$((crashed + 1)); state="pmlog follow gone"; break
  fi
  if ! timeout 10 "$grab" save "$window" "$out/step-$steps.png" >/dev/null 2>&1 ||
    ! timeout 5 xdotool getwindowname "$window" >"$out/title.txt" 2>/dev/null; then
    frozen=$((frozen + 1)); state="window did not answer"
  fi
  printf '%4ds step %3d %-15s %7d bytes  %s\n' "$SECONDS" "$steps" "$what" \
    "$(stat -c %s "$log" 2>/dev/null || echo 0)" "$state"
done

# Every record once: with the writer stopped, the window's Select All + Copy must equal what the
# file holds now, record for record (no row lost to a cut, none shown twice, none stale).
kill "$writer" 2>/dev/null; wait "$writer" 2>/dev/null
exact="not checked"
if ((crashed == 0)); then
  sleep 3  # the live look runs once a second
  "$build/cli/pmlog" dump "$log" >"$out/expected.txt" 2>/dev/null
  printf 'pelmora-trial-marker' | xclip -selection clipboard -i 2>/dev/null
  xdotool windowactivate "$window" 2>/dev/null
  xdotool key --window "$window" ctrl+a ctrl+c
  for _ in $(seq 1 100); do
    timeout 5 xclip -o -selection clipboard -t UTF8_STRING >"$out/copied.txt" 2>/dev/null
    [[ "$(head -c 20 "$out/copied.txt")" != pelmora-trial-marker ]] && break
    sleep 0.2
  done
  # Bytes that are no UTF-8 (the misaligned records after a cut mid-record) reach the clipboard as
  # U+FFFD, as any Unicode clipboard holds them, while the dump keeps them: compared alike. Wine
  # hands the Windows clipboard's CR LF to X as LF: line ends are compared alike too.
  if python3 -c 'import sys; a, b = (open(p, "rb").read().decode("utf-8", "replace").replace("\r\n", "\n") for p in sys.argv[1:]); sys.exit(a != b)' \
    "$out/expected.txt" "$out/copied.txt"; then
    exact="every one of $(($(wc -l <"$out/expected.txt") - 1)) records shown once"
  else
    exact="window differs from the file: $(wc -l <"$out/copied.txt") lines copied"
    exact+=", $(wc -l <"$out/expected.txt") in the dump"
    frozen=$((frozen + 1))
  fi
fi
echo "steps $steps, crashed $crashed, frozen $frozen; $exact; screenshots in $out"
((crashed == 0 && frozen == 0))
