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
wants() { case ",$hosts," in *",$1,"*) return 0 ;; *) return 1 ;; esac; }

bash tools/setup.sh test >/dev/null
. tools/wine-prefix.sh
out=$root/build/measure-ticks-$name
mkdir -p "$out"
if wants linux && [ -z "$korvanix" ]; then
  cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/native --target korvanix >/dev/null
  korvanix=$root/build/native/korvanix
fi
if wants wine && [ -z "$exe" ]; then
  build_windows_program "$root/build/measure-win32" --target Korvanix >/dev/null
  exe=$root/build/measure-win32/Korvanix.exe
fi
if wants wine; then
  i686-w64-mingw32-g++ -std=c++17 -O2 -Wall -Wextra -Werror -static -mwindows \
    -o "$out/empty_timer.exe" tests/wine/empty_timer.cpp -lgdi32 -luser32
fi
if wants page && [ -z "$page" ]; then
  tools/build-web.sh >/dev/null
  page=$root/build/web/page
fi

# The window whose title matches, once it is there.
find_window() {
  local w=""
  for _ in $(seq 300); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}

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
  export WINEPREFIX=$out/wine-prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  program=""
  trap '[ -n "$program" ] && kill "$program" 2>/dev/null; stop_wine_session' EXIT
  start_private_display
  ensure_wine_prefix
  start_wine_server
  sleep 0.5
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null
  wine reg add 'HKLM\SOFTWARE\Games\Korvanix' /v LicenseRead /t REG_DWORD /d 1 /f </dev/null >/dev/null
  # The game's window at (0, 0) with a 640 x 480 client, as the floor's.
  read -r game_w game_h < <(wine "$out/empty_timer.exe" --game-size </dev/null | tr -d '\r')
  for value in "WindowX 0" "WindowY 0" "WindowW $game_w" "WindowH $game_h"; do
    set -- $value
    wine reg add 'HKLM\SOFTWARE\Games\Korvanix' /v "$1" /d "$2" /f </dev/null >/dev/null
  done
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
