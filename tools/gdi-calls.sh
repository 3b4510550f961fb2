#!/usr/bin/env bash
# Counts what one frame of the real program asks of Windows: runs EXE
# (default build/win32/Korvanix.exe) under Wine's relay trace for SECONDS
# (default 6) on a private X display, from a prefix of its own
# (build/wine-relay) with the first-run notice already read, and prints for
# the frame ticks after the first twenty the program's own calls into
# gdi32, user32 and kernel32: the drawing calls per frame, whether every
# pen selection went with one polyline, and the other calls of a frame;
# then every call's mean count a frame and their sum. Two builds that draw
# alike print the same. With --keys, the X keys named (xdotool's names, e.g.
# "space Left") are held down from the moment the window shows: the ship
# turns and fires, and the held keys' reads are counted as they are then.
#
# usage: tools/gdi-calls.sh [--keys KEYS] [EXE] [SECONDS]
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
keys=()
if [ "${1:-}" = --keys ]; then
  read -r -a keys <<<"$2"
  shift 2
fi
exe=$(realpath "${1:-build/win32/Korvanix.exe}")
seconds=${2:-6}
. tools/wine-prefix.sh
bash tools/setup.sh
export WINEPREFIX=$root/build/wine-relay
export WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
trace=$(mktemp)
release_keys() { [ ${#keys[@]} -eq 0 ] || xdotool keyup "${keys[@]}" 2>/dev/null || true; }
trap 'release_keys; stop_wine_session; rm -f "$trace"' EXIT
start_private_display
WINEDEBUG=-all ensure_wine_prefix
WINEDEBUG=-all start_wine_server
quiet() { WINEDEBUG=-all wine "$@" </dev/null >/dev/null 2>&1; }
quiet reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
quiet reg add 'HKLM\Software\Games\Korvanix' /v LicenseRead /t REG_DWORD /d 1 /f
WINEDEBUG=+relay timeout "$seconds" wine "$exe" </dev/null >/dev/null 2>"$trace" &
game=$!
if [ ${#keys[@]} -gt 0 ]; then
  for _ in $(seq 200); do
    xdotool search --name '^Korvanix$' >/dev/null 2>&1 && break
    sleep 0.05
  done
  xdotool keydown "${keys[@]}"
fi
wait "$game"
release_keys
python3 tools/gdi_calls.py "$trace"
