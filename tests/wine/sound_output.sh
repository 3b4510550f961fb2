#!/usr/bin/env bash
# The real program heard through a real wave output: Wine's ALSA driver
# (winealsa) writing into ALSA's file plugin, set up by an .asoundrc in a
# home folder of the test's own (ALSA's null device behind it, so no sound
# card and no sound server is needed). What the file receives is what the
# game fed the wave output, 24000 Hz 16-bit mono as it opened it:
# - the wave output is opened and fed;
# - quiet while nothing happens, then a shot's sound after Space;
# - "m" with thrust held: quiet comes, and stays while thrust is still held;
# - Esc (boss mode) with thrust held: quiet comes and stays;
# and with an .asoundrc that names no device at all the program plays on
# silent, says so once to the debugger and never in a box, and ends
# normally.
#
# usage: sound_output.sh KORVANIX_EXE
# Run by the Wine tests (tools/test-wine.sh), which give it the display and
# the prefix.
set -u
exe=$1
work=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

key='HKLM\Software\Games\Korvanix'
raw=$work/output.raw
mkdir -p "$work/heard" "$work/deaf"
cat >"$work/heard/.asoundrc" <<ASOUNDRC
pcm.!default {
  type file
  slave.pcm "null"
  file "$raw"
  format "raw"
}
ASOUNDRC
cat >"$work/deaf/.asoundrc" <<ASOUNDRC
pcm.!default {
  type hw
  card 99
}
ASOUNDRC

fresh_settings() {
  wine reg delete "$key" /f >/dev/null 2>&1
  wine reg add "$key" /v LicenseRead /t REG_DWORD /d 1 /f >/dev/null 2>&1
}
close_game() {  # waits up to 10 s for the program to end; its status in $ended
  xdotool windowfocus "$window" 2>/dev/null
  xdotool key alt+F4
  ended=timeout
  for _ in $(seq 100); do
    if ! kill -0 "$game" 2>/dev/null; then
      wait "$game"
      ended=$?
      break
    fi
    sleep 0.1
  done
  game=""
}

size() { stat -c %s "$raw" 2>/dev/null || echo 0; }
# The bytes from FROM to the end of the file that are not zero.
loud_bytes() { tail -c +$(($1 + 1)) "$raw" 2>/dev/null | tr -d '\000' | wc -c; }
# The count of the last 0.25 s of samples that are not zero.
loud_tail() {
  local s
  s=$(size)
  [ "$s" -ge 12000 ] || { echo 1; return; }
  loud_bytes $((s - 12000))
}
# Waits up to TRIES tenths of a second for quiet: the last 0.25 s fed is
# silent, or nothing has been fed for half a second. Sets quiet_at.
wait_quiet() {
  local last=-1 still=0
  for _ in $(seq "$1"); do
    quiet_at=$(size)
    [ "$(loud_tail)" = 0 ] && return 0
    if [ "$quiet_at" = "$last" ]; then still=$((still + 1)); else still=0; fi
    [ "$still" -ge 5 ] && return 0
    last=$quiet_at
    sleep 0.1
  done
  return 1
}
# Waits up to five seconds for a sound fed after byte FROM.
wait_loud() {
  for _ in $(seq 50); do
    [ "$(loud_bytes "$1")" -gt 0 ] && return 0
    sleep 0.1
  done
  return 1
}
# Silent from quiet_at on for the next second of play.
stays_quiet() { sleep 1; [ "$(loud_bytes "$quiet_at")" = 0 ]; }

fresh_settings
HOME=$work/heard wine "$exe" </dev/null >/dev/null 2>&1 &
game=$!
wait_for_window Korvanix 15 || fail "the game window did not open"
xdotool windowfocus "$window" 2>/dev/null
fed() { [ "$(size)" -ge 48000 ]; }
waited_fed() { for _ in $(seq 100); do fed && return 0; sleep 0.1; done; return 1; }
check "the wave output is opened and fed (a second of samples)" waited_fed

check "quiet while nothing happens" wait_quiet 150
before=$quiet_at
xdotool keydown space; sleep 0.3; xdotool keyup space
check "a sound is fed after Space" wait_loud "$before"
echo "quiet up to byte $before, then $(loud_bytes "$before") bytes not zero of $(($(size) - before)) fed"

xdotool keydown Up
check "thrust held is heard" wait_loud "$(size)"
xdotool key m
check "\"m\" with thrust held: quiet comes" wait_quiet 50
check "  and stays while thrust is held" stays_quiet
xdotool key m
check "\"m\" again: thrust is heard again" wait_loud "$(size)"
xdotool key Escape
check "Esc hides the game" title_becomes "Windows Help"
check "boss mode with thrust held: quiet comes" wait_quiet 50
check "  and stays" stays_quiet
xdotool keyup Up
xdotool key Escape
check "Esc brings the game back" title_becomes Korvanix
close_game
check "the game ends with exit code 0 (was $ended)" test "$ended" = 0

# No device: the game plays on, silent, and says so once, to the debugger.
fresh_settings
HOME=$work/deaf WINEDEBUG=-all,warn+debugstr wine "$exe" </dev/null >/dev/null 2>"$work/deaf.log" &
game=$!
wait_for_window Korvanix 15 || fail "the game window did not open without a device"
xdotool windowfocus "$window" 2>/dev/null
xdotool keydown Left space; sleep 1; xdotool keyup Left space
check "no box opens" test -z "$(xdotool search --onlyvisible --name '^Korvanix$' 2>/dev/null | grep -v "^$window\$")"
close_game
check "without a device the game ends with exit code 0 (was $ended)" test "$ended" = 0
said=$(grep -c 'the wave output cannot be opened' "$work/deaf.log")
check "it says once that it goes on silent (said $said times)" test "$said" = 1
summary
