#!/usr/bin/env bash
# The Linux program's soak: SECONDS (default 600) of random real key input
# through xdotool on a private Xvfb display (held ship controls, F-keys,
# "+", "-", "n", Esc into boss mode and back), recording on. Every 5 s it
# samples the resident memory and the open file descriptors; boss mode's
# title change shows that the program answers. It passes when the program
# lived through it, boss mode came and went each time, the memory and the
# descriptors at the end are within 5 % of their values after the first
# minute, the program ended cleanly when asked, and korvanix-sim replays
# the recording with every check agreeing. A run too short for that
# comparison (a sample at 60 s or later and one after it) fails.
#
# usage: tools/soak-linux.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-600}
bash tools/setup.sh test
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native --target korvanix korvanix-sim >/dev/null
work=$(mktemp -d)
program=""
. tools/display.sh
. tools/random-keys.sh
stop_all() {
  [ ${#held_keys[@]} -gt 0 ] && xdotool keyup "${held_keys[@]}" 2>/dev/null
  [ -n "$program" ] && kill "$program" 2>/dev/null
  stop_private_display
  rm -rf "$work"
}
trap stop_all EXIT
start_private_display
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/korvanix"
printf '[Korvanix]\nLicenseRead=dword:00000001\n' >"$XDG_CONFIG_HOME/korvanix/settings.ini"
recording=$work/soak.rec
build/native/korvanix --record "$recording" >"$work/program.log" 2>&1 &
program=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Korvanix$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "soak-linux: no Korvanix window" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 2

sample() {  # seconds since the start, resident kB, descriptors
  echo "$1 $(awk '/VmRSS/ { print $2 }' "/proc/$program/status") $(ls "/proc/$program/fd" | wc -l)"
}

start=$(date +%s)
end=$((start + seconds))
next=$start
presses=0
RANDOM=11
: >"$work/samples"
while [ "$(date +%s)" -lt "$end" ]; do
  kill -0 "$program" 2>/dev/null || break
  if [ "$(date +%s)" -ge "$next" ]; then
    sample $(( $(date +%s) - start )) >>"$work/samples"
    next=$((next + 5))
  fi
  random_key_event
  presses=$((presses + 1))
done
release_keys
alive=0
kill -0 "$program" 2>/dev/null && alive=1
problems=()
echo "input events: $presses over ${seconds} s; alive at the end: $([ $alive = 1 ] && echo yes || echo NO)"
echo "boss mode on and off (the program answering): $boss_ok times, failed $boss_failed"
[ $alive = 1 ] || problems+=("the program ended during the soak")
[ $boss_failed = 0 ] || problems+=("boss mode failed $boss_failed times")
# Only whole samples count (the program may have gone while one was taken).
read -r rss_line fd_line off < <(awk '
  NF == 3 && $2 > 0 && $3 > 0 { n++; t[n] = $1; r[n] = $2; f[n] = $3 }
  END {
    m = 0; for (i = 1; i <= n; i++) if (t[i] >= 60) { m = i; break }
    if (!m || m == n) { print "none none short"; exit }
    dr = 100 * (r[n] - r[m]) / r[m]; df = 100 * (f[n] - f[m]) / f[m]
    off = (dr > 5 || dr < -5 || df > 5 || df < -5) ? 1 : 0
    printf "%d->%dkB(%+.1f%%) %d->%d(%+.1f%%) %d\n", r[m], r[n], dr, f[m], f[n], df, off
  }' "$work/samples")
if [ "$off" = short ]; then
  echo "resident memory and descriptors: too short to compare (it takes a sample at 60 s or" \
       "later and one after it; $(wc -l <"$work/samples") samples in all)"
  problems+=("too short to compare the memory and the descriptors")
else
  echo "after the first minute and at the end: resident memory $rss_line, descriptors $fd_line"
  [ "$off" = 0 ] || problems+=("memory or descriptors moved more than 5 %")
fi
if [ $alive = 1 ]; then
  kill -TERM "$program"  # SDL's quit, as closing the window
  code=0
  wait "$program" || code=$?
  program=""
  echo "exit code when asked to end: $code"
  [ $code = 0 ] || problems+=("exit code $code")
fi
echo "recording: $(wc -c <"$recording") bytes, $(wc -l <"$recording") lines, $(tail -n 1 "$recording")"
if build/native/korvanix-sim --replay "$recording" --max-frames $((100 * (seconds + 60))) --every 1000000000 >/dev/null 2>"$work/replay.log"; then
  [ -s "$work/replay.log" ] && problems+=("the replay said: $(cat "$work/replay.log")")
  echo "korvanix-sim replays it: every check agrees"
else
  problems+=("the recording did not replay: $(cat "$work/replay.log")")
fi
if [ ${#problems[@]} -gt 0 ]; then
  printf 'soak FAILED: %s\n' "$(IFS=';'; echo "${problems[*]}")"
  exit 1
fi
echo "soak passed"
