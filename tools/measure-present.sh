#!/usr/bin/env bash
# What drawing and showing a frame cost in instructions (callgrind), for
# one build or two side by side:
# - the frame tick in the simulator (RunFrameTick: the game's work and the
#   rasteriser's) over FRAMES frames (default 3000) of the random script
#   of seed 7, in a 640 x 480 client and an empty one;
# - showing a frame in the Linux program (PresentGameWindow: finding what
#   changed, the palette conversion, the rectangles to X) on a private
#   Xvfb display, the ship turning and firing for SECONDS (default 20),
#   with the rectangles and pixels a frame shows (KORVANIX_TIMING=1).
#
# usage: tools/measure-present.sh BUILD [OLD_BUILD] [--frames N] [--seconds S]
# where a BUILD is a native build folder holding korvanix-sim, korvanix and
# tests/korvanix-random-script.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
builds=()
frames=3000
seconds=20
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) builds+=("$(realpath "$1")"); shift ;;
  esac
done
[ ${#builds[@]} -ge 1 ] || { echo "usage: $0 BUILD [OLD_BUILD] [--frames N] [--seconds S]" >&2; exit 2; }
work=$(mktemp -d)
program=""
. "$root/tools/display.sh"
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; stop_private_display; rm -rf "$work"' EXIT

# The instructions a callgrind output file counted (only inside the
# function it was told to collect in).
collected() { awk '/^summary:|^totals:/ { print $2; exit }' "$1"; }

frame_cost() {  # build client
  local out=$work/frame.out
  "$1/tests/korvanix-random-script" 7 "$frames" >"$work/script"
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='RunFrameTick*' \
    "$1/korvanix-sim" --seed 7 --frames "$frames" --client "$2" --script "$work/script" \
    >/dev/null 2>"$work/valgrind.log"
  awk -v n="$(collected "$out")" -v f="$frames" 'BEGIN { printf "%.0f", n / f }'
}

present_cost() {  # build: instructions a frame shown, and what the program says of it
  local out=$work/present.out
  export XDG_CONFIG_HOME=$work/config
  mkdir -p "$XDG_CONFIG_HOME/korvanix"
  printf '[Korvanix]\nLicenseRead=dword:00000001\n' >"$XDG_CONFIG_HOME/korvanix/settings.ini"
  KORVANIX_TIMING=1 valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='PresentGameWindow*' "$1/korvanix" 2>"$work/timing.log" &
  program=$!
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Korvanix' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 3
  xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
  xdotool keydown space Left
  sleep "$seconds"
  xdotool keyup space Left
  kill "$program"; wait "$program" 2>/dev/null || true
  program=""
  local shown
  shown=$(awk '/frames shown/ { print $2 }' "$work/timing.log" | tail -n 1)
  awk -v n="$(collected "$out")" -v f="${shown:-0}" \
    'BEGIN { if (f > 0) printf "%.0f instructions a frame over %d frames", n / f, f; else printf "no frames" }'
  grep -o 'rectangles.*' "$work/timing.log" | tail -n 1 | sed 's/^/; /' || true
}

start_private_display
printf '%-40s' "build:"; for b in "${builds[@]}"; do printf ' | %s' "$b"; done; echo
for client in 640x480 0x0; do
  printf '%-40s' "frame tick in the simulator, $client:"
  for b in "${builds[@]}"; do printf ' | %s instructions' "$(frame_cost "$b" "$client")"; done
  echo
done
for b in "${builds[@]}"; do
  echo "showing a frame in korvanix ($b): $(present_cost "$b")"
done
