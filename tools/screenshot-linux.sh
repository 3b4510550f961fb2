#!/usr/bin/env bash
# Takes docs/screenshots/linux.png: builds the Linux program, starts it on a
# private Xvfb display with settings of its own, restarts at level 5 (F5)
# and flies and fires for a while, taking a shot of the window after every
# turn, and keeps the liveliest.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh test
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANIX_HEADLESS=OFF >/dev/null
cmake --build build/play --target korvanix >/dev/null
work=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; stop_private_display; rm -rf "$work"' EXIT
. tools/display.sh
start_private_display
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/korvanix"
printf '[Korvanix]\nLicenseRead=dword:00000001\n' >"$XDG_CONFIG_HOME/korvanix/settings.ini"
build/play/korvanix >/dev/null 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Korvanix$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot-linux: the window did not open" >&2; exit 1; }
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1
xdotool key F5
sleep 3
xdotool keydown space
for i in $(seq 0 40); do
  xdotool keydown Left; sleep 0.3; xdotool keyup Left
  if [ $((i % 4)) = 3 ]; then xdotool keydown Down; sleep 0.2; xdotool keyup Down; fi
  python3 tools/xshot.py "$work/shot-$(printf %03d "$i").png" "$X" "$Y" "$WIDTH" "$HEIGHT"
  sleep 0.2
done
xdotool keyup space
python3 tools/xshot.py --pick action docs/screenshots/linux.png "$work"/shot-*.png
ls -l docs/screenshots/linux.png
