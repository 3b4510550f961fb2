#!/usr/bin/env bash
# Writes docs/sounds/NAME.wav for each of the game's sound events, as the
# simulator's mixer makes it: that event alone, handed over at tick 1 (the
# sound starts 50 ms in) of an otherwise silent run, which lasts as long as
# the sound and a frame more, up to 5 seconds. With --check it makes them
# in a folder of its own instead and compares them with the kept ones, so
# that those never go stale (ctest sounds.docs).
#
# usage: tools/make-sounds.sh [--check] [SIM]    SIM: build/native/korvanix-sim
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
sim=${1:-$root/build/native/korvanix-sim}
most=100 tick=1200  # frames of 50 ms in 5 seconds; samples in a frame
kept=$root/docs/sounds
out=$kept
if [ $check = 1 ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
# The names, in the order of effects/sounds.h, from their table.
names=$(sed -n '/soundNames\[SOUND_KIND_COUNT\] = {/,/};/p' "$root/effects/sounds.cpp" |
        grep -o '"[a-z-]\+"' | tr -d '"')
sample() {  # NAME FRAMES
  "$sim" --frames "$2" --sound-sample "$1" --audio "$out/$1.wav" --trace /dev/null
}
for name in $names; do
  sample "$name" "$most"
  # The samples up to the last one heard (the data starts at byte 44).
  heard=$(od -An -v -tx2 -w2 -j44 "$out/$name.wav" | awk '$1 != "0000" { n = NR } END { print n + 0 }')
  frames=$(( (heard + tick - 1) / tick + 1 ))
  [ "$frames" -le "$most" ] || { echo "$name sounds longer than 5 seconds" >&2; exit 1; }
  sample "$name" "$frames"
done
if [ $check = 0 ]; then
  echo "wrote $(echo "$names" | wc -w) sounds into $out"
  exit 0
fi
stale=0
for name in $names; do
  cmp -s "$out/$name.wav" "$kept/$name.wav" || { echo "STALE: docs/sounds/$name.wav"; stale=1; }
done
for file in "$kept"/*; do
  grep -qx "$(basename "$file" .wav)" <<<"$names" || { echo "NO SUCH SOUND: $file"; stale=1; }
done
[ $stale = 0 ] || exit 1
echo "$(echo "$names" | wc -w) sounds as the simulator makes them"
