#!/usr/bin/env bash
# Plays the game: installs what is missing, builds the Windows program and
# starts it under Wine on this display. Without a display it says so and
# shows how to watch the game through the headless simulator instead.
#
# usage: tools/play.sh [/record FILE | /play FILE]
#   /record FILE  records the game into FILE; /play FILE shows a recording
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
args=()
if [ $# -gt 0 ]; then
  case "$1" in
    /record|/play)
      [ $# = 2 ] || { echo "usage: $0 [/record FILE | /play FILE]" >&2; exit 2; }
      args=("$1" "$(realpath -m -- "$2")") ;;
    *) echo "usage: $0 [/record FILE | /play FILE]" >&2; exit 2 ;;
  esac
fi
cd "$root"
build=$root/build/win32

. tools/wine-prefix.sh

bash tools/setup.sh
build_windows_program "$build" --target Korvanix

if [ -z "${DISPLAY:-}" ]; then
  cat <<'TEXT'
There is no display (DISPLAY is empty), so the game window cannot be shown.
Watch the game through the headless simulator instead:

    cmake -S . -B build/native -G Ninja && cmake --build build/native
    build/native/korvanix-sim --frames 200 --snapshot 200:shot.bmp

shot.bmp is then the playing field after 200 frames.
TEXT
  exit 0
fi

# A prefix of its own, apart from the tests' one: the high score and the
# other settings of play live in its registry.
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-play}
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
ensure_wine_prefix
[ ${#args[@]} = 2 ] && args[1]=$(winepath -w "${args[1]}")
exec wine "$build/Korvanix.exe" "${args[@]}"
