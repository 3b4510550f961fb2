#!/usr/bin/env bash
# Plays the game: installs only what is missing for it, builds it and starts
# it on this display. By default the Linux program (SDL2); with --wine the
# Windows program under Wine. Without a display it says so in one line and
# how to watch the game through the headless simulator instead. With --web
# it builds the page and serves it on 127.0.0.1 (port 8180, or --port N) for
# any browser, display or not; the page records and plays recordings itself.
# With --board it builds the page and the score board and serves both on
# 127.0.0.1 (port 8190, or --port N), the runs in build/board/board.db.
#
# usage: tools/play.sh [--wine] [--record FILE | --play FILE]
#        tools/play.sh --web [--port N]
#        tools/play.sh --board [--port N]
#   --record FILE  records the game into FILE; --play FILE shows a recording
#   (/record and /play are the same, as the Windows program spells them)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage="usage: $0 [--wine] [--record FILE | --play FILE] | --web [--port N] | --board [--port N]"
wine=0 web=0 board=0 port=""
mode="" file=""
while [ $# -gt 0 ]; do
  case "$1" in
    --wine) wine=1; shift ;;
    --web) web=1; shift ;;
    --board) board=1; shift ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -le 65535 ] || { echo "$usage" >&2; exit 2; }
      port=$2; shift 2 ;;
    --record|/record|--play|/play)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      mode=${1#--}; mode=${mode#/}; file=$(realpath -m -- "$2"); shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
cd "$root"
if [ $web = 1 ] && { [ $wine = 1 ] || [ -n "$mode" ]; }; then
  echo "$0: --web plays in the browser, which records and plays recordings from its own menu" >&2
  exit 2
fi

if [ $board = 1 ]; then
  if [ $web = 1 ] || [ $wine = 1 ] || [ -n "$mode" ]; then
    echo "$0: --board serves the page and the board; the page records and plays recordings itself" >&2
    exit 2
  fi
  bash tools/setup.sh board
  tools/build-web.sh
  cmake -S . -B build/board -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANIX_SDL=OFF >/dev/null
  cmake --build build/board --target korvanix-board
  echo "The board and the game are served below: open the address in a browser (Ctrl+C stops serving)."
  exec build/board/korvanix-board --listen "127.0.0.1:${port:-8190}" --db sqlite:build/board/board.db \
    --page build/web/page
fi

port=${port:-8180}
if [ $web = 1 ]; then
  tools/build-web.sh
  echo "Korvanix is served below: open the address in a browser (Ctrl+C stops serving)."
  exec node tools/serve-web.js build/web/page "$port"
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here, so the game window cannot open; play it in a browser with" \
    "tools/play.sh --web, or watch the game through the simulator: cmake -S . -B build/native -G Ninja && cmake --build build/native" \
    "--target korvanix-sim && build/native/korvanix-sim --frames 200 --snapshot 200:shot.bmp"
  exit 0
fi

if [ $wine = 0 ]; then
  bash tools/setup.sh play
  cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANIX_HEADLESS=OFF >/dev/null
  cmake --build build/play --target korvanix
  args=()
  [ -n "$mode" ] && args=("--$mode" "$file")
  exec build/play/korvanix "${args[@]}"
fi

. tools/wine-prefix.sh
build=$root/build/win32
bash tools/setup.sh wine
build_windows_program "$build" --target Korvanix
# A prefix of its own, apart from the tests' one: the high score and the
# other settings of play live in its registry. The game's own caption shows
# under the window manager (tools/wine-prefix.sh: use_game_frame).
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-play}
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
ensure_wine_prefix
use_game_frame
args=()
[ -n "$mode" ] && args=("/$mode" "$(winepath -w "$file")")
exec wine "$build/Korvanix.exe" "${args[@]}"
