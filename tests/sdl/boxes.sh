#!/usr/bin/env bash
# The Linux program's boxes under a small window manager (openbox), on
# private Xvfb screens of 800 x 600 and 1280 x 900: the first-run notice,
# the About box and the two help texts each fit the screen, frame and all;
# the About box's lines are centred, with the game's icon; the first help
# text's dots lead to one column; the game goes on
# behind a box; Enter, Esc, H and a click answer them; the About box stays
# behind the help texts and closes after the second.
#
# usage: boxes.sh KORVANIX
set -u
game_exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/../checks.sh"
begin_linux_test
command -v openbox >/dev/null || fail "openbox is needed (tools/setup.sh installs it)"

window_of() {  # a shown window by its exact title
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
wait_window() {  # TITLE: sets found (waits up to 20 s)
  local window
  found=""
  wait_for_window "$1" 20 --shown && found=$window
}
gone() {  # TITLE: not shown within 5 s
  for _ in $(seq 50); do [ -z "$(window_of "$1")" ] && return 0; sleep 0.1; done
  return 1
}
# The box's place and size (X Y WIDTH HEIGHT) and the window manager's
# frame around it (LEFT RIGHT TOP BOTTOM).
geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
  WIDTH=$(awk '/^ +Width:/ { print $2 }' <<<"$info")
  HEIGHT=$(awk '/^ +Height:/ { print $2 }' <<<"$info")
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ,)
  read -r left right top bottom <<<"${extents:-0 0 0 0}"
}
fits() {  # TITLE: the box and its frame lie within the screen
  wait_window "$1" || return 1
  sleep 0.3  # the window manager's frame
  geometry "$found"
  echo "     $1: ${WIDTH}x$HEIGHT at $X,$Y, frame $left $right $top $bottom on $screen"
  [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] &&
    [ $((X + WIDTH + right)) -le "${screen%x*}" ] && [ $((Y + HEIGHT + bottom)) -le "${screen#*x}" ]
}
# Keys go to a box once it has the focus: a key sent while the window
# manager is still giving it the focus would be lost.
focused() {  # WINDOW: has the input focus within 5 s
  for _ in $(seq 50); do
    xdotool windowfocus --sync "$1" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
key() { focused "$found"; xdotool key "$@"; }
game_key() { xdotool windowactivate --sync "$(window_of Korvanix)" 2>/dev/null
             focused "$(window_of Korvanix)"; xdotool key "$@"; }
digest() { python3 "$here/check_screen.py" digest "$gx" "$gy" "$gw" "$gh"; }
moves() { local a; a=$(digest); sleep 0.5; [ "$a" != "$(digest)" ]; }
# Whether the box shows the game's icon: its yellow and red in the top
# left quarter.
icon_shown() {
  local yellow red
  yellow=$(python3 "$here/check_screen.py" count "$X" "$Y" $((WIDTH / 4)) $((HEIGHT / 4)) ffff00)
  red=$(python3 "$here/check_screen.py" count "$X" "$Y" $((WIDTH / 4)) $((HEIGHT / 4)) ff0000)
  [ "$yellow" -gt 0 ] && [ "$red" -gt 0 ]
}

for screen in 800x600 1280x900; do
  echo "-- a screen of $screen"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" </dev/null \
    >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -n 1 "$work/display") XDG_CONFIG_HOME=$work/config-$screen
  : >"$work/display"
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  "$game_exe" >>"$work/log" 2>&1 &
  game=$!
  wait_window Korvanix || fail "the window did not open"
  geometry "$found"
  gx=$X gy=$Y gw=$WIDTH gh=$HEIGHT

  check "the first-run notice fits the screen" fits "Korvanix License"
  check "  and the game goes on behind it" moves
  key Return
  check "  Enter answers it" gone "Korvanix License"
  sleep 0.5
  check "  which marks it read" grep -q '^LicenseRead=dword:00000001$' \
    "$XDG_CONFIG_HOME/korvanix/settings.ini"

  game_key ctrl+a
  check "the About box fits the screen" fits About
  check "  its lines are centred" python3 "$here/check_screen.py" centred "$X" "$Y" "$WIDTH" "$HEIGHT"
  check "  with the game's icon" icon_shown
  check "  the game goes on behind it" moves
  key Escape
  check "  Esc answers it" gone About

  game_key ctrl+a
  wait_window About
  key h
  check "H shows the first help text, which fits the screen" fits "Korvanix help"
  check "  its dotted columns line up" python3 "$here/check_screen.py" dots "$X" "$Y" "$WIDTH" "$HEIGHT"
  check "  the About box still open behind it" test -n "$(window_of About)"
  key Return
  check "then the second, which fits the screen" fits "Korvanix.ini help"
  # Its one button is in the middle at the bottom.
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 24)) click 1
  check "  a click on its OK answers it" gone "Korvanix.ini help"
  check "  and the About box closes after it" gone About

  kill -TERM "$game"
  wait "$game"
  check "the game ends cleanly" test $? = 0
  game=""
  kill "$wm" "$xvfb"
  wait "$wm" "$xvfb" 2>/dev/null
  wm="" xvfb=""
done
cat "$work/log"
summary
