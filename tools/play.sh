#!/usr/bin/env bash
# Plays the game: installs only what is missing for it, builds it and starts
# it on this display. By default the Linux program (SDL2); with --wine the
# Windows program under Wine. Without a display it says so in one line and
# how to watch the game through the headless simulator instead.
#
# usage: tools/play.sh [--wine] [--record FILE | --play FILE]
#   --record FILE  records the game into FILE; --play FILE shows a recording
#   (/record and /play are the same, as the Windows program spells them)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage="usage: $0 [--wine] [--record FILE | --play FILE]"
wine=0
mode="" file=""
while [ $# -gt 0 ]; do
  case "$1" in
    --wine) wine=1; shift ;;
    --record|/record|--play|/play)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      mode=${1#--}; mode=${mode#/}; file=$(realpath -m -- "$2"); shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
cd "$root"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here, so the game window cannot open; watch the game through the" \
    "simulator instead: cmake -S . -B build/native -G Ninja && cmake --build build/native" \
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
# other settings of play live in its registry.
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-play}
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
ensure_wine_prefix
args=()
[ -n "$mode" ] && args=("/$mode" "$(winepath -w "$file")")
exec wine "$build/Korvanix.exe" "${args[@]}"
