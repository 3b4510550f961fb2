#!/usr/bin/env bash
# Counts what one frame of the real program asks of Windows: runs EXE
# (default build/win32/Korvanix.exe) under Wine's relay trace for SECONDS
# (default 6) on a private X display, from a prefix of its own
# (build/wine-relay) with the first-run notice already read, and prints for
# the frame ticks after the first twenty the program's own calls into
# gdi32, user32 and kernel32: the drawing calls per frame, whether every
# pen selection went with one polyline, and the other calls of a frame.
# Two builds that draw alike print the same.
#
# usage: tools/gdi-calls.sh [EXE] [SECONDS]
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
exe=$(realpath "${1:-build/win32/Korvanix.exe}")
seconds=${2:-6}
. tools/wine-prefix.sh
bash tools/setup.sh
export WINEPREFIX=$root/build/wine-relay
export WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
trace=$(mktemp)
trap 'stop_wine_session; rm -f "$trace"' EXIT
start_private_display
WINEDEBUG=-all ensure_wine_prefix
WINEDEBUG=-all start_wine_server
quiet() { WINEDEBUG=-all wine "$@" </dev/null >/dev/null 2>&1; }
quiet reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
quiet reg add 'HKLM\Software\Games\Korvanix' /v LicenseRead /t REG_DWORD /d 1 /f
WINEDEBUG=+relay timeout "$seconds" wine "$exe" </dev/null >/dev/null 2>"$trace"
python3 tools/gdi_calls.py "$trace"
