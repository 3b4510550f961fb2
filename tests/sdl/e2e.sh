#!/usr/bin/env bash
# The Linux program end to end on a private Xvfb display, driven by real
# xdotool keys: the first-run notice, held controls, F3, "+" and "-", Esc
# in and out of boss mode, Ctrl+N, Ctrl+A and its About box; the game
# recorded, the recording replayed by korvanix-sim with every check
# agreeing, the settings written and read back by the next start, a
# hang-up (SIGHUP) ending the game as SIGTERM does, controls bound to the
# keys of either side and to F13 and F14, and the recording watched with
# --play to its end.
#
# usage: e2e.sh KORVANIX KORVANIX_SIM
set -u
game_exe=$1 sim=$2
here=$(cd "$(dirname "$0")" && pwd)
resources=$here/../../resources
. "$(dirname "$0")/../checks.sh"
begin_linux_test

start_test_display
export XDG_CONFIG_HOME=$work/config
settings=$work/config/korvanix/settings.ini

# A shown window by its exact title (the boxes too).
window_of() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
wait_window() {  # title; sets found (waits up to 30 s)
  local window
  found=""
  wait_for_window "$1" 30 --shown && found=$window
}
press() { xdotool windowfocus --sync "$window" 2>/dev/null; xdotool key "$@"; }
dismiss() {  # a box by its title
  wait_window "$1" || return 1
  xdotool windowfocus --sync "$found" 2>/dev/null
  xdotool key Return
  for _ in $(seq 50); do [ -z "$(window_of "$1")" ] && return 0; sleep 0.1; done
  return 1
}
# What the screen shows is looked at until it holds, up to 5 s: a loaded
# machine may draw a frame later than the keys were sent.
eventually() {
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}
stop_game() {  # [SIGNAL], TERM unless told
  kill -"${1:-TERM}" "$game"
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  wait "$game"
  local status=$?
  game=""
  return $status
}

"$game_exe" --record "$work/first.rec" >"$work/first.log" 2>&1 &
game=$!
wait_window Korvanix || fail "the window did not open"
window=$found
check "the first-run notice shows and is dismissed" dismiss "Korvanix License"
xdotool windowfocus --sync "$window" 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
check "the strip shows the emblem and the status tiles" \
  eventually python3 "$here/check_screen.py" strip "$X" "$Y" "$resources"
field_x=$X field_y=$((Y + 16)) field_w=$WIDTH field_h=$((HEIGHT - 16))
centre() { python3 "$here/check_screen.py" count $((X + WIDTH / 2 - 30)) \
  $((field_y + field_h / 2 - 30)) 60 60 "$1"; }
# Green while its first shield lasts (30 frames), then white for three lives.
ship_shown() {
  ship="$(centre 00ff00) green, $(centre ffffff) white"
  [ $(( ${ship%% *} + $(cut -d' ' -f3 <<<"$ship") )) -gt 3 ]
}
eventually ship_shown
echo "ship: $ship pixels"
check "the ship is in the middle, green or white ($ship pixels)" \
  test $(( ${ship%% *} + $(cut -d' ' -f3 <<<"$ship") )) -gt 3
xdotool keydown Left space; sleep 1; xdotool keyup Left space
press F3
banner_shown() {
  blue=$(python3 "$here/check_screen.py" count "$field_x" "$field_y" "$field_w" "$field_h" 0000ff)
  [ "$blue" -gt 30 ]
}
eventually banner_shown
check "the LEVEL banner is blue ($blue pixels)" test "$blue" -gt 30
press plus; sleep 0.5; press plus; sleep 0.5; press minus; sleep 0.5
press Escape
check "Esc hides the game behind the boss title" title_becomes "Windows Help"
sleep 0.5
press Escape
check "Esc again brings it back" title_becomes Korvanix
press ctrl+n; sleep 0.5
press ctrl+a
check "Ctrl+A shows the About box, which is dismissed" dismiss About
sleep 1
check "the game ends cleanly when told to" stop_game
check "the recording is complete" grep -q '^end [0-9]' "$work/first.rec"
for line in ' hold 37 32' ' keydown 114' ' char 43' ' char 45' ' char 27' ' command 200' \
    ' command 201'; do
  check "the recording has \"$line\"" grep -q -- "$line" "$work/first.rec"
done
"$sim" --replay "$work/first.rec" --max-frames 1000000 --every 1000000000 >/dev/null 2>"$work/replay.err"
check "korvanix-sim replays it, every check agreeing" test $? = 0
cat "$work/replay.err"
check "the notice was marked read" grep -q '^LicenseRead=dword:00000001$' "$settings"
check "the field size was saved" grep -q '^FieldSize=1$' "$settings"

"$game_exe" --record "$work/second.rec" >"$work/second.log" 2>&1 &
game=$!
wait_window Korvanix || fail "the window did not open again"
window=$found
sleep 1.5
check "no notice the second time" test -z "$(window_of "Korvanix License")"
check "the second game ends cleanly" stop_game
check "the next start read the field size back" grep -q '^setting FieldSize 1$' "$work/second.rec"

# A closed terminal hangs the game up: it ends as when told to, its
# recording complete and its settings written, here under a config path
# longer than 1024 bytes, into a file that had only the notice's mark.
long_config=$work/long
for _ in $(seq 8); do long_config=$long_config/$(printf '%0200d' 0); done
mkdir -p "$long_config/korvanix"
printf 'LicenseRead=dword:00000001\n' >"$long_config/korvanix/settings.ini"
XDG_CONFIG_HOME=$long_config "$game_exe" --record "$work/hangup.rec" >"$work/hangup.log" 2>&1 &
game=$!
wait_window Korvanix || fail "the window did not open a third time"
sleep 1
check "a hang-up (SIGHUP) ends the game cleanly" stop_game HUP
check "the hung-up game's recording is complete" grep -q '^end [0-9]' "$work/hangup.rec"
check "its settings were written under the long path" \
  grep -q '^Maximized=0$' "$long_config/korvanix/settings.ini"
check "and nowhere else" test "$(find "$work/long" -type f | wc -l)" = 1

# A narrow window, and controls bound to the keys of a side (160-165) and
# to F13 and F14 (X's
# keycodes 191 and 192 under Xvfb, which are named XF86Tools and
# XF86Launch5): each holds its control, and Shift (16) and Alt (18) stay
# held while the key of either side is down, as on Windows. The recording
# holds each and replays, the narrow window's frames too.
mkdir -p "$work/keys/korvanix"
printf '[Korvanix]\nLicenseRead=dword:00000001\n[Keys]\nShield=16\nClockwise=18\nCtrClockwise=164\nThrust=161\nRevThrust=162\nFire=124\nBomb=125\n' \
  >"$work/keys/korvanix/settings.ini"
XDG_CONFIG_HOME=$work/keys "$game_exe" --record "$work/keys.rec" >"$work/keys.log" 2>&1 &
game=$!
wait_window Korvanix || fail "the window did not open a fourth time"
window=$found
# In a window narrower than the strip's row, its groups go on a second
# line: the level, the size and the score on the first, the lives, shields
# and bombs on the second, the field below both. Wide again, one line.
xdotool windowsize --sync "$window" 300 360 2>/dev/null
xdotool windowfocus --sync "$window" 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$window")"
line2="tile_heart@20,16 tile_blank@68,16 tile_shield@100,16 tile_bomb@180,16"
check "a window 300 pixels wide shows every counter on two lines of the strip" \
  eventually python3 "$here/check_screen.py" pictures "$X" "$Y" "$resources" emblem@0,0 \
  tile_level@20,0 tile_size@84,0 tile_score@148,0 tile_digit0@260,0 $line2
grey_in_row() { python3 "$here/check_screen.py" count "$X" $((Y + $1)) "$WIDTH" 1 c0c0c0; }
field_below() { [ "$(grey_in_row 31)" -gt 100 ] && [ "$(grey_in_row 32)" = 0 ]; }
check "and the field below them" eventually field_below
sleep 0.5
hold() { xdotool "$@"; sleep 0.4; }
hold keydown XF86Tools; hold keyup XF86Tools
hold keydown XF86Launch5; hold keyup XF86Launch5
hold keydown Shift_L; hold keydown Shift_R; hold keyup Shift_L; hold keyup Shift_R
hold keydown Control_L; hold keyup Control_L
hold keydown Alt_L; hold keydown Alt_R; hold keyup Alt_L; hold keyup Alt_R
xdotool windowsize --sync "$window" 640 496 2>/dev/null
check "wide again, the strip is one line" eventually python3 "$here/check_screen.py" pictures \
  "$X" "$Y" "$resources" tile_heart@292,0 tile_shield@372,0 tile_bomb@452,0
check "the game with those bindings ends cleanly" stop_game
held=$(awk '$2 == "hold" { $1 = $2 = ""; sub(/^ +/, ""); printf "%s|", $0 }' "$work/keys.rec")
echo "held, in turn: $held"
check "F13, F14, the left and right Shift, Ctrl and Alt hold their controls" \
  test "$held" = "124||125||16|16 161||162||18 164|18||"
"$sim" --replay "$work/keys.rec" --max-frames 1000000 --every 1000000000 >/dev/null 2>&1
check "and korvanix-sim replays that recording, every check agreeing" test $? = 0

# The first game watched again in the window, to the notice that says so.
"$game_exe" --play "$work/first.rec" >"$work/play.log" 2>&1 &
game=$!
check "the window says a recording plays" wait_window "Korvanix - playing a recording"
check "the playback ends with its notice, dismissed" dismiss Korvanix
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
check "and the program ends" test "$(kill -0 "$game" 2>/dev/null; echo $?)" = 1
wait "$game" 2>/dev/null
game=""
cat "$work/first.log" "$work/second.log" "$work/hangup.log"
summary
