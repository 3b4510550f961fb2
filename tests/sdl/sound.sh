#!/usr/bin/env bash
# The Linux program's sound on a private Xvfb display, heard through SDL's
# disk audio driver, which writes the device's samples (24000 a second,
# 16-bit, mono) to a file as they are played: the device plays small
# blocks; after a quiet spell, Space fires and a shot sounds; Esc, with
# thrust held and the LEVEL banner sounding, goes into boss mode and from
# 0.25 s after that the device plays only silence while boss mode lasts;
# out of it, Space sounds again. The recording of that game replays
# frame-exact in korvanix-sim, and watched with --play it is heard. With
# "Sound" 0 in the settings file nothing sounds, Space and thrust
# included, until "m" switches it on, and the game writes the setting
# back as "1".
#
# usage: sound.sh KORVANIX KORVANIX_SIM
set -u
game_exe=$1 sim=$2
. "$(dirname "$0")/../checks.sh"
begin_linux_test

start_test_display
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=disk
settings=$work/config/korvanix/settings.ini
mkdir -p "$(dirname "$settings")"

bytes_per_second=48000  # 24000 samples of 2 bytes

# ---- The samples the device has played

sound=""  # the file SDL writes them to
played() { stat -c %s "$sound" 2>/dev/null || echo 0; }  # bytes so far
# How many bytes of the samples in [FROM, TO) are not zero: 0 when they
# are all silence.
loud_bytes() {  # FROM TO
  python3 -c 'import sys
d = open(sys.argv[1], "rb").read()[int(sys.argv[2]) & ~1:int(sys.argv[3]) & ~1]
print(len(d) - d.count(0))' "$sound" "$1" "$2"
}
# The samples from FROM on sound, within 5 s: the device plays on while the
# game is slow to take a key.
sounds_after() {  # FROM
  for _ in $(seq 50); do
    [ "$(loud_bytes "$1" "$(played)")" -gt 0 ] && return 0
    sleep 0.1
  done
  return 1
}
# The samples in [FROM, TO) are silence, and there are at least MIN
# seconds of them (the device kept playing).
silent_between() {  # FROM TO MIN
  [ $(($2 - $1)) -ge $(awk -v s="$3" -v b=$bytes_per_second 'BEGIN { print int(s * b) }') ] &&
    [ "$(loud_bytes "$1" "$2")" = 0 ]
}
# The device has played 0.4 s of silence just now (the start's banner is
# over), within 10 s.
quiet_spell() {
  for _ in $(seq 100); do
    local now
    now=$(played)
    [ "$now" -ge $((bytes_per_second * 2 / 5)) ] &&
      [ "$(loud_bytes $((now - bytes_per_second * 2 / 5)) "$now")" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# The smallest growth of the file seen in 2 s of looking at it every 5 ms,
# and the file's own buffer: SDL writes the device's blocks through a
# buffer of the file system's block size, so the file grows by the larger
# of the two at a time (more when the look came late, never less). What
# was mixed before a hand-over is heard up to a device's block later.
smallest_block() {
  python3 -c 'import os, sys, time
sizes = []
for _ in range(400):
  sizes.append(os.stat(sys.argv[1]).st_size)
  time.sleep(0.005)
print(min([b - a for a, b in zip(sizes, sizes[1:]) if b > a] or [0]), os.stat(sys.argv[1]).st_blksize)' "$sound"
}

# ---- The game

start_game() {  # SOUND_FILE [--title TITLE] ARGUMENT...: sets game and window
  sound=$1 title=Korvanix
  shift
  [ "$1" = --title ] && title=$2 && shift 2
  SDL_DISKAUDIOFILE=$sound "$game_exe" "$@" >>"$work/log" 2>&1 &
  game=$!
  wait_for_window "$title" 30 --shown || fail "the window did not open"
  xdotool windowfocus --sync "$window" 2>/dev/null
}
fire() { xdotool keydown space; sleep 0.3; xdotool keyup space; }
stop_game() {
  kill -TERM "$game"
  wait "$game"
  local status=$?
  game=""
  return $status
}

# Seed 1 leaves an untouched field quiet for its first 10 s (its gunships
# fire from frame 205 on), so nothing but the keys sounds here.
printf '[Korvanix]\nLicenseRead=dword:00000001\n' >"$settings"
start_game "$work/on.raw" --seed 1 --record "$work/on.rec"
check "the device plays silence once the start is over" quiet_spell
read -r block buffer <<<"$(smallest_block)"
echo "the file grows by $block bytes at a time, its buffer is $buffer bytes"
bound=$((bytes_per_second / 10 > buffer ? bytes_per_second / 10 : buffer))
check "the device plays blocks of at most 0.1 s ($block bytes, up to $bound)" \
  test "$block" -gt 0 -a "$block" -le "$bound"
from=$(played)
fire
check "Space: the shot sounds" sounds_after "$from"

# Into boss mode with thrust held, whose sound lasts while it is, and
# just after F3's LEVEL banner (850 ms of sound) has begun: the device
# falls silent all the same, with the thrust key still down.
xdotool keydown Down
from=$(played)
check "thrust held sounds" sounds_after "$from"
xdotool key F3
sleep 0.2  # the banner's sound starts at the next tick
xdotool key Escape
check "Esc hides the game behind the boss title" title_becomes "Windows Help"
sleep 0.25
from=$(played)
sleep 1.5
to=$(played)
check "from 0.25 s into boss mode, 1 s and more of silence ($((to - from)) bytes)" \
  silent_between "$from" "$to" 1
xdotool keyup Down
xdotool key Escape
check "Esc again brings the game back" title_becomes Korvanix
check "the device plays silence again" quiet_spell
from=$(played)
fire
check "and Space sounds again" sounds_after "$from"
check "the game ends cleanly" stop_game
check "its recording is complete" grep -q '^end [0-9]' "$work/on.rec"
"$sim" --replay "$work/on.rec" --max-frames 1000000 --every 1000000000 >/dev/null 2>"$work/replay.err"
check "korvanix-sim replays it, every check agreeing" test $? = 0
cat "$work/replay.err"

# That game watched again: its shots are heard.
start_game "$work/play.raw" --title "Korvanix - playing a recording" --play "$work/on.rec"
check "watching it, its shots are heard" sounds_after 0
stop_game

# "Sound" 0: silence from the start, Space and thrust too; "m" switches it
# on, and it is written back as "1".
printf '[Korvanix]\nLicenseRead=dword:00000001\nSound=0\n' >"$settings"
start_game "$work/off.raw" --seed 1 --record "$work/off.rec"
sleep 1.5
xdotool keydown Down; fire; sleep 0.5; xdotool keyup Down
sleep 0.3
to=$(played)
check "with Sound 0: silence from the start, Space and thrust too ($to bytes)" \
  silent_between 0 "$to" 2
xdotool key m
sleep 0.3
from=$(played)
fire
check "m switches it on: Space sounds" sounds_after "$from"
check "that game ends cleanly" stop_game
check "the setting is written back as 1" grep -q '^Sound=1$' "$settings"
"$sim" --replay "$work/off.rec" --max-frames 1000000 --every 1000000000 >/dev/null 2>&1
check "and korvanix-sim replays that recording, every check agreeing" test $? = 0
cat "$work/log"
summary
