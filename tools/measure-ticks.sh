#!/usr/bin/env bash
# How steady each host's frame ticks are: korvanix on Xvfb, Korvanix.exe
# under Wine on Xvfb and the page in headless Chromium, each for SECONDS
# (default 600), all three at once (each on a display, a Wine prefix and a
# browser of its own), with the ship's Left and Space held and Up pressed
# at random moments 1 to 2 s apart. The frames are seen from outside the
# program: on X every drawing request that reaches the window
# (tools/tick_watch.py, through X's DAMAGE extension), in the page every
# run of the game's timers that showed something (tools/measure-page.js).
# For each host tools/tick_stats.py prints the intervals between frames
# (their mean, 1st, 50th and 99th percentile), their deviation from the
# 50 ms frame delay (50th, 99th percentile and largest; at most 5 ms at the
# 99th wanted), and the time from each press of Up, as it was sent to the X
# server (as the page got it), to the first frame shown after it. Every
# frame shows something while the ship turns and fires, so a frame that
# showed nothing would count as a late tick.
#
# usage: tools/measure-ticks.sh [--seconds N] [--hosts linux,wine,page]
#                               [--korvanix PATH] [--exe PATH] [--page FOLDER]
#                               [--name NAME]
# Without a program given, the current tree's is built (build/native,
# build/measure-win32, build/web/page). The logs stay in
# build/measure-ticks-NAME (NAME default "current").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=600
hosts=linux,wine,page
korvanix="" exe="" page="" name=current
usage="usage: $0 [--seconds N] [--hosts linux,wine,page] [--korvanix PATH] [--exe PATH] [--page FOLDER] [--name NAME]"
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --hosts) hosts=$2; shift 2 ;;
    --korvanix) korvanix=$(realpath "$2"); shift 2 ;;
    --exe) exe=$(realpath "$2"); shift 2 ;;
    --page) page=$(realpath "$2"); shift 2 ;;
    --name) name=$2; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

bash tools/setup.sh test >/dev/null
bash tools/setup.sh bench >/dev/null
. tools/wine-prefix.sh
out=$root/build/measure-ticks-$name
mkdir -p "$out"
. tools/measure-hosts.sh
build_measured_programs

# Watches a window with Left and Space held, for the run's seconds.
watch_window() {  # window log
  xdotool windowfocus "$1" 2>/dev/null || true
  xdotool keydown Left space
  # At a real-time priority where it may, so that a busy machine does not
  # hold the watcher up and a frame read late count as a late tick.
  local realtime=()
  chrt -f 10 true 2>/dev/null && realtime=(chrt -f 10)
  "${realtime[@]}" python3 tools/tick_watch.py "$1" "$seconds" "$2" --tap Up
  xdotool keyup Left space
}

linux_ticks() (
  program=""
  trap '[ -n "$program" ] && kill "$program" 2>/dev/null; stop_private_display' EXIT
  start_private_display
  export XDG_CONFIG_HOME=$out/linux-config
  mkdir -p "$XDG_CONFIG_HOME/korvanix"
  printf '[Korvanix]\nLicenseRead=dword:00000001\n' >"$XDG_CONFIG_HOME/korvanix/settings.ini"
  "$korvanix" >"$out/linux-program.log" 2>&1 &
  program=$!
  window=$(find_window '^Korvanix')
  [ -n "$window" ] || { echo "linux: no window" >&2; exit 1; }
  sleep 2
  watch_window "$window" "$out/linux.log"
)

wine_ticks() (
  program=""
  trap '[ -n "$program" ] && kill "$program" 2>/dev/null; stop_wine_session' EXIT
  start_wine_game_session
  wine "$exe" </dev/null >"$out/wine-program.log" 2>&1 &
  program=$!
  window=$(find_window '^Korvanix$')
  [ -n "$window" ] || { echo "wine: no window" >&2; exit 1; }
  sleep 3
  watch_window "$window" "$out/wine.log"
)

page_ticks() {
  node tools/measure-page.js ticks "$page" "$seconds" "$out/page.log"
}

echo "== frame ticks over ${seconds} s, Left and Space held, Up pressed every 1-2 s ($name)"
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
jobs_started=()
wants linux && { linux_ticks & jobs_started+=("$!:linux"); }
wants wine && { wine_ticks & jobs_started+=("$!:wine"); }
wants page && { page_ticks & jobs_started+=("$!:page"); }
failed=0
for job in "${jobs_started[@]}"; do
  wait "${job%%:*}" || { echo "${job#*:}: the measurement failed" >&2; failed=1; }
done
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
wants linux && [ -s "$out/linux.log" ] && python3 tools/tick_stats.py "korvanix ($name)" "$out/linux.log"
wants wine && [ -s "$out/wine.log" ] && python3 tools/tick_stats.py "Korvanix.exe under Wine ($name)" "$out/wine.log"
wants page && [ -s "$out/page.log" ] && python3 tools/tick_stats.py "the page ($name)" "$out/page.log"
exit "$failed"
