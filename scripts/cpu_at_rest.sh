#!/usr/bin/env bash
# The window's CPU at rest (the menu, and the game scene untouched), under an
# Xvfb of its own with Mesa's software renderer: runs build/default's
# bench_rest_bench on a display the X server picks, with the server's pid so
# its share is counted too. Usage: scripts/cpu_at_rest.sh [WxH] [benchmark flags]; the screen is 1080x1920 by default.
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1080x1920}
shift $(( $# > 0 ? 1 : 0 ))
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
xpid=$!
trap 'kill "$xpid" 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
DISPLAY=":$display" SDL_AUDIODRIVER=dummy REGROW_XSERVER_PID=$xpid build/default/bench_rest_bench "$@"
