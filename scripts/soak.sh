#!/usr/bin/env bash
# Long play on the sanitizer build: the built-in player plays a new game to
# its end, then the ended game idles until 1 h (and 24 h) of simulated play
# have passed. Reports peak resident memory of each process, leaks found by
# LeakSanitizer at exit, and what the save store said.
#
#   scripts/soak.sh            # both figures: 1 h, then 24 h (about an hour of wall time)
#   scripts/soak.sh 1h         # only the 1 h figure (a few minutes)
#   SOAK_DIR=/tmp/soak scripts/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."

which=${1:-all}
out=${SOAK_DIR:-build/soak}
bin=${SOAK_BINARY:-build/asan/regrow}
if [[ -z ${SOAK_BINARY:-} ]]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j"$(nproc)" --target regrow >/dev/null
fi
mkdir -p "$out"
report="$out/report.txt"
: >"$report"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1

# No save file may outgrow this (a runaway write-ahead log must not fill the
# disk); beyond it writes fail as on a full disk, which the game survives.
trap '' XFSZ
ulimit -f $((2 * 1024 * 1024))  # KiB

peak() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }

# Largest size the write-ahead log reaches while the game runs: $1 save, $2 file to write it to.
watch_log() {
  local largest=0 size
  while :; do
    size=$(stat -c %s "$1-wal" 2>/dev/null || echo 0)
    ((size > largest)) && largest=$size && echo "$largest" >"$2"
    sleep 0.5
  done
}
said() { grep -c "$2" "$1" || true; }

# $1 label, $2 frames of 1/60 s
soak() {
  local label=$1 frames=$2 save="$out/$1.db"
  rm -f "$save" "$save"-* "$save".*
  echo 0 >"$out/$label.walpeak"
  watch_log "$save" "$out/$label.walpeak" &
  local watcher=$!
  local t0=$SECONDS
  /usr/bin/time -v -o "$out/$label-play.time" \
    "$bin" --headless --autoplay --new-game --seed 7 --save "$save" --frames "$frames" \
    >"$out/$label-play.out" 2>"$out/$label-play.err" || true
  local played
  played=$(sed -n 's/^regrow: \([0-9]*\) frames.*/\1/p' "$out/$label-play.err" | tail -1)
  played=${played:-0}
  local idle=$((frames - played))
  local ended=no
  grep -q "did not end" "$out/$label-play.out" || ended=yes
  if ((idle > 0)); then
    printf 'scene Game\nframes %d\n' "$idle" >"$out/$label-idle.script"
    /usr/bin/time -v -o "$out/$label-idle.time" \
      "$bin" --headless --save "$save" --script "$out/$label-idle.script" \
      >"$out/$label-idle.out" 2>"$out/$label-idle.err" || true
  else
    : >"$out/$label-idle.err"
    echo "Maximum resident set size (kbytes): 0" >"$out/$label-idle.time"
  fi
  kill "$watcher" 2>/dev/null || true
  local wal=0
  [[ -f "$save-wal" ]] && wal=$(stat -c %s "$save-wal")
  {
    echo "== $label: $frames frames ($(awk "BEGIN{print $frames/216000}") h simulated), $((SECONDS - t0)) s of wall time"
    echo "  play to the end: $played frames, game ended: $ended, peak RSS $(peak "$out/$label-play.time") KiB"
    echo "  idle on the ended game: $idle frames, peak RSS $(peak "$out/$label-idle.time") KiB"
    echo "  leaks reported: play $(said "$out/$label-play.err" 'ERROR: LeakSanitizer'), idle $(said "$out/$label-idle.err" 'ERROR: LeakSanitizer')"
    echo "  sanitizer errors: $(cat "$out/$label"-*.err | grep -c 'ERROR: \|runtime error' || true)"
    echo "  store: 'memory only' said $(cat "$out/$label"-*.err | grep -c 'memory only' || true) times; log beside the save peaked at $(($(cat "$out/$label.walpeak") / 1048576)) MiB, $wal bytes left at the end"
  } | tee -a "$report"
}

case $which in
  1h) soak 1h 216000 ;;
  24h) soak 24h 5184000 ;;
  all) soak 1h 216000; soak 24h 5184000 ;;
  *) echo "usage: scripts/soak.sh [1h|24h|all]" >&2; exit 2 ;;
esac
echo "report: $report"
