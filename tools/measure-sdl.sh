#!/usr/bin/env bash
# Measures the Linux program on a private Xvfb display: PAIRS times
# (default 5) an empty SDL program with a 50 ms timer and korvanix at its
# 20 frames a second, PAIR seconds each (default 60), alternately; prints
# each one's CPU share of one core (utime + stime of the process, read from
# /proc), the ratio of the means (at most 1.5 wanted), korvanix's resident
# memory, and what showing a frame cost it on average.
#
# usage: tools/measure-sdl.sh [--pairs N] [--pair SECONDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
pairs=5
pair=60
while [ $# -gt 0 ]; do
  case "$1" in
    --pairs) pairs=$2; shift 2 ;;
    --pair) pair=$2; shift 2 ;;
    *) echo "usage: $0 [--pairs N] [--pair SECONDS]" >&2; exit 2 ;;
  esac
done
bash tools/setup.sh test
build=$root/build/native
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target korvanix korvanix-empty-timer >/dev/null
work=$(mktemp -d)
program=""
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; stop_private_display; rm -rf "$work"' EXIT
. tools/display.sh
start_private_display
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/korvanix"
printf '[Korvanix]\nLicenseRead=dword:00000001\n' >"$XDG_CONFIG_HOME/korvanix/settings.ini"
tick=$(getconf CLK_TCK)
ticks() { awk '{ s = $0; sub(/^.*\) /, "", s); split(s, f, " "); print f[12] + f[13] }' "/proc/$1/stat"; }

# One run: the program for PAIR seconds after a 3 s start; prints its share.
run_share() {
  KORVANIX_TIMING=1 "$@" 2>>"$work/timing.log" &
  program=$!
  sleep 3
  local t0 c0 t1 c1
  c0=$(ticks "$program"); t0=$(date +%s.%N)
  sleep "$pair"
  c1=$(ticks "$program"); t1=$(date +%s.%N)
  awk '/VmRSS/ { print $2 }' "/proc/$program/status" >"$work/rss"
  kill "$program"; wait "$program" 2>/dev/null || true
  program=""
  awk -v c=$((c1 - c0)) -v a="$t0" -v b="$t1" -v k="$tick" 'BEGIN { printf "%.2f", 100 * c / k / (b - a) }'
}

echo "== CPU at 20 frames a second on Xvfb, $pairs pairs of ${pair} s, process alone"
empties="" games=""
for n in $(seq "$pairs"); do
  e=$(run_share "$build/tests/sdl/korvanix-empty-timer")
  g=$(run_share "$build/korvanix")
  echo "pair $n: empty SDL timer $e %, korvanix $g % (resident $(cat "$work/rss") kB)"
  empties="$empties $e"
  games="$games $g"
done
awk -v g="$games" -v e="$empties" 'BEGIN {
  n = split(g, gs, " "); split(e, es, " ")
  for (i = 1; i <= n; i++) { gt += gs[i]; et += es[i] }
  printf "mean: empty SDL timer %.2f %%, korvanix %.2f %%; ratio %.2f (at most 1.5 wanted)\n",
         et / n, gt / n, (et > 0 ? gt / et : 0)
}'
grep 'frames shown' "$work/timing.log" | tail -n 1
