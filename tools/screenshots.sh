#!/usr/bin/env bash
# Takes the pictures in docs/screenshots/: builds Korvanix.exe, starts it
# under Wine on a private X server with a window manager (openbox) and a
# Wine prefix of its own (build/wine-shots), set up as tools/play.sh --wine
# sets up its own, the way a player starts the game; plays a short scripted
# game with real key input
# (xdotool presses the keys the ship polls and the keyboard commands) and
# writes PNG pictures of the game window:
#   opening.png  the program's name rising over level 1's asteroids
#   banner.png   F5: "LEVEL 5" over the shattering asteroids
#   battle.png   level 5 with the ship turning, firing, breaking asteroids
#   enemies.png  about a minute into play: gunships, splitters, chasers,
#                prizes
# The game is not seeded, so every run shows a different game; of several
# shots of a scene the liveliest is kept (tools/xshot.py --pick): for the
# banner and the battle the one with the most shots, sparks and debris, for
# the enemies the one with the most colours. It takes about 80 seconds and
# stops everything it started, whatever happens.
#
#     tools/screenshots.sh [OUTPUT_DIR]
#
# FIELD_SIZE (default 5, the "SIZE" of the status line, -8 to 8) sets the
# zoom of the field.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
out=$(realpath -m "${1:-$root/docs/screenshots}")
build=$root/build/win32

. tools/wine-prefix.sh

bash tools/setup.sh
build_windows_program "$build" --target Korvanix

export WINEPREFIX=$root/build/wine-shots
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

game_pid="" wm_pid="" work=""
stop_all() {
  xdotool keyup space Left Right Down Up Tab s 2>/dev/null || true
  [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  stop_wine_session
  [ -z "$work" ] || rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 130' INT TERM
work=$(mktemp -d)

start_private_display
openbox >/dev/null 2>&1 &
wm_pid=$!
ensure_wine_prefix
start_wine_server

# The game's own caption under the window manager, as the play command has
# it, and Wine's own way of managing windows, which an older prefix of these
# pictures changed for every program. The game starts from no settings but
# the read licence and a field zoomed in by five steps, where the outlines
# and shots show larger.
use_game_frame
wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f </dev/null >/dev/null 2>&1 || true
wine reg delete 'HKLM\SOFTWARE\Games\Korvanix' /f </dev/null >/dev/null 2>&1 || true
wine reg add 'HKLM\SOFTWARE\Games\Korvanix' /v LicenseRead /t REG_DWORD /d 1 /f \
  </dev/null >/dev/null
wine reg add 'HKLM\SOFTWARE\Games\Korvanix' /v FieldSize /d "${FIELD_SIZE:-5}" /f \
  </dev/null >/dev/null

wine "$build/Korvanix.exe" </dev/null >/dev/null 2>&1 &
game_pid=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --name '^Korvanix$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "screenshots: the game window did not open" >&2; exit 1; }
start=$(date +%s.%N)
eval "$(xdotool getwindowgeometry --shell "$window")"
geometry="$X $Y $WIDTH $HEIGHT"

# Seconds since the window opened.
since() { awk -v now="$(date +%s.%N)" -v start="$start" 'BEGIN { print now - start }'; }
before() { awk -v now="$(since)" -v until="$1" 'BEGIN { exit !(now < until) }'; }
wait_until() { while before "$1"; do sleep 0.05; done; }
shoot() { python3 tools/xshot.py "$work/$1.png" $geometry; }
# The ship flies until $2 seconds after the start, turning to the left with
# a thrust now and then, and firing all the while if $4 is "fire"; a shot of
# the scene $1 (none for "-") after every turn, then a pause of $3 seconds.
fly_and_shoot() {
  local scene=$1 until=$2 every=$3 fire=${4:-} i=0
  [ "$fire" != fire ] || xdotool keydown space
  while before "$until"; do
    xdotool keydown Left; sleep 0.3; xdotool keyup Left
    if [ $((i % 4)) = 3 ]; then xdotool keydown Down; sleep 0.2; xdotool keyup Down; fi
    [ "$scene" = - ] || shoot "$scene-$(printf %03d $i)"
    i=$((i + 1))
    sleep "$every"
  done
  xdotool keyup space
}

mkdir -p "$out"
# The name rises from the lower half of the field: at half a second it is
# still below the ship.
wait_until 0.5
shoot opening
# F5 while the ship is still protected after the start, so that no banner
# can be pending: the game restarts at level 5 behind its banner, which is
# taken once the name has faded (its letters live 2 s).
wait_until 1.0
xdotool key F5
for i in 1 2 3; do
  wait_until "$(awk -v i=$i 'BEGIN { print 1.75 + 0.3 * i }')"
  shoot "banner-$i"
done
# Level 5 begins 2.5 s after F5.
wait_until 3.6
fly_and_shoot battle 16 0.3 fire
# Gunships come from about 10 s of play on; splitters, chasers and prizes
# after about 50 s with opponents on the field. The ship holds its fire
# then, so that they gather round it and the splitters divide.
fly_and_shoot - 50 0.5 fire
fly_and_shoot enemies 75 0.4

cp "$work/opening.png" "$out/opening.png"
python3 tools/xshot.py --pick action "$out/banner.png" "$work"/banner-*.png
python3 tools/xshot.py --pick action "$out/battle.png" "$work"/battle-*.png
python3 tools/xshot.py --pick variety "$out/enemies.png" "$work"/enemies-*.png
ls -l "$out"
