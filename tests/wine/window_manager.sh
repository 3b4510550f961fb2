#!/usr/bin/env bash
# The real program under a window manager (openbox) on an X display of its
# own, in a Wine prefix made as tools/play.sh makes one (ensure_wine_prefix,
# use_game_frame): the game's own caption shows its status tiles where the
# manager would draw its frame; the window opens at its stored placement
# and has the keyboard focus; Esc minimises it behind the boss title and
# the manager's restoring brings the game back; the caption's minimise
# picture minimises it; a click on the emblem opens the system menu, whose
# last command is About; a window the manager moved is stored where it
# stood (the manager's own frame round the window made it store Windows'
# frame, which nobody saw). Then at 144 dots per inch (a display scaled to
# 150 %) the window and its client keep the stored size to the pixel and
# the tiles show in the larger caption.
#
# usage: window_manager.sh KORVANIX_EXE WINDOW_STATE_EXE PREFIX
# (PREFIX: the test's own Wine prefix, made once and kept.)
set -u
exe=$1 state_exe=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../checks.sh"
. "$here/../../tools/wine-prefix.sh"
command -v openbox >/dev/null || fail "openbox is needed (tools/setup.sh installs it)"
export WINEPREFIX=$(realpath -m "$3") WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
game="" wm=""
quietly() { "$@" </dev/null >/dev/null 2>&1; }
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  stop_wine_session
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_private_display || fail "Xvfb did not start"
openbox >/dev/null 2>&1 &
wm=$!
ensure_wine_prefix || fail "the Wine prefix could not be made"
start_wine_server
use_game_frame
quietly wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f

# check, saying each check that passed too.
verify() {
  local before=$failed
  check "$@"
  [ "$failed" = "$before" ] && echo "ok   $1"
}
key='HKLM\Software\Games\Korvanix'
store() {  # x y w h: a key of nothing but the read notice and the placement
  quietly wine reg delete "$key" /f
  quietly wine reg add "$key" /v LicenseRead /t REG_DWORD /d 1 /f
  local names=(WindowX WindowY WindowW WindowH) i=0 value
  for value; do
    quietly wine reg add "$key" /v "${names[i++]}" /d "$value" /f
  done
}
stored() {  # the stored placement as "x y w h"
  local name line=""
  for name in WindowX WindowY WindowW WindowH; do
    line+="$(wine reg query "$key" /v "$name" </dev/null 2>/dev/null | tr -d '\r' | awk -v n="$name" '$1 == n { print $3 }') "
  done
  echo "${line% }"
}

# What window_state.exe reads of the game's window: field NAME of its line.
state_line=""
read_state() { state_line=$(wine "$state_exe" </dev/null 2>/dev/null | tr -d '\r'); }
field() { tr '|' '\n' <<<"$state_line" | sed -n "s/^$1=//p"; }
# The X side: the window's place and size, the manager's frame round it,
# its state (Normal or Iconic) and whether it has the keyboard focus.
geometry() {
  xwininfo -id "$window" 2>/dev/null |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
         /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
frame_extents() { xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //'; }
wm_state() { xprop -id "$window" WM_STATE 2>/dev/null | awk '/window state/ { print $3 }'; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
# Polls up to ten seconds until the command holds.
eventually() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
shows() {  # title, X state, minimised
  read_state
  [ "$(field title)" = "$1" ] && [ "$(wm_state)" = "$2" ] && [ "$(field iconic)" = "$3" ]
}
# The status line's label, digits and count groups, as a game at its start
# shows them at the given level: "LEVEL", the level, "SIZE" 0, "SCORE".
caption_shows_level() {
  read_state
  local codes
  codes=$(field status)
  [[ $codes == 52,54,$((54 + $1)),50,67,50,54,50,65,* ]]
}

start_game() {
  wine "$exe" </dev/null >/dev/null 2>&1 &
  game=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Korvanix$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ]
}
# Closed as a player closes it: Alt+F4, the window manager's key for it.
close_game() {
  xdotool key alt+F4
  eventually bash -c '! kill -0 $1 2>/dev/null' - "$game"
  local ended=$?
  wait "$game" 2>/dev/null
  game=""
  return $ended
}

store 100 80 640 480
start_game || fail "the game window did not open"
at() { [ "$(geometry)" = "$*" ]; }
verify "the window opens at its stored placement" eventually at 100 80 640 480
echo "     X: $(geometry)"
verify "the window manager draws no frame of its own round it" test "$(frame_extents)" = "0, 0, 0, 0"
echo "     its frame extents: $(frame_extents)"
verify "the game's caption shows the status tiles" eventually caption_shows_level 1
echo "     $state_line"
verify "the window has the keyboard focus" eventually focused
xdotool key F5
verify "a key typed reaches it: F5 starts level 5" eventually caption_shows_level 5

t0=$(date +%s%N)
xdotool key Escape
verify "Esc minimises the game behind the boss title" eventually shows "Windows Help" Iconic 1
echo "     (in $(( ($(date +%s%N) - t0) / 1000000 )) ms)"
t0=$(date +%s%N)
xdotool windowactivate "$window" 2>/dev/null
verify "the window manager's restoring brings the game back" eventually shows Korvanix Normal 0
echo "     (in $(( ($(date +%s%N) - t0) / 1000000 )) ms)"
verify "with the keyboard focus" eventually focused

read_state
IFS=, read -r fx fy caption _ <<<"$(field frame)"
width=$(field window | cut -d, -f3)
xdotool mousemove $((100 + width - fy - 54 + 9)) $((80 + fy + 9)) click 1
verify "the caption's minimise picture minimises the window" eventually shows Korvanix Iconic 1
xdotool windowactivate "$window" 2>/dev/null
verify "and the window manager restores it" eventually shows Korvanix Normal 0

xdotool mousemove $((100 + fx + 8)) $((80 + fy + 9)) click 1
sleep 0.5
xdotool key Up Return
verify "a click on the emblem opens the system menu, its last command About" \
  eventually bash -c 'xdotool search --name "^About\$" >/dev/null 2>&1'
xdotool key Return
verify "and the About box closes with Enter" \
  eventually bash -c '! xdotool search --onlyvisible --name "^About\$" >/dev/null 2>&1'

xdotool windowmove "$window" 200 150
verify "the window manager moves the window" eventually at 200 150 640 480
echo "     X: $(geometry)"
verify "the game ends when closed" close_game
verify "the placement stored is where the window stood" test "$(stored)" = "200 150 640 480"
echo "     stored: $(stored)"

# A display scaled to 150 %.
quietly wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f
store 200 150 640 480
start_game || fail "the game window did not open at 144 dots per inch"
verify "at 144 dots per inch the caption shows the status tiles" eventually caption_shows_level 1
echo "     $state_line"
IFS=, read -r fx fy caption edge <<<"$(field frame)"
verify "the frame's measures are the scaled display's (a caption over 19 pixels)" test "$caption" -gt 19
verify "the window keeps its stored size and place, for Windows and on the screen" \
  test "$(geometry) $(field window)" = "200 150 640 480 200,150,640,480"
echo "     X: $(geometry); Windows: $(field window)"
verify "the client is the window less the frame, caption and edge" \
  test "$(field client)" = "$((fx + edge)),$((fy + caption + edge)),$((640 - 2 * (fx + edge))),$((480 - caption - 2 * (fy + edge)))"
verify "the game ends when closed" close_game
quietly wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f
summary
