#!/usr/bin/env bash
# The simulator's sound: the same script gives the same sound log every
# time with "Sound" none, 0 and 1, and the same trace whatever the sound;
# recordings differ only by the setting's line and the "m" lines; the audio
# is the same on every run, frames x frame delay long, silent with Sound 0
# and in boss mode, heard from the tick of a shot, and a replay's is the
# scripted run's; the sound options' bad values and outputs that fail.
#
# usage: sim_sound_test.sh SIM
set -u
sim=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fire from frame 5 (a shot every third frame), the sound switched off at
# 60 and on again at 70, boss mode from 78 (while frame 77's shot sounds)
# to 88, a level chosen at 100, thrust from 110, the size changed at 200.
cat > "$work/play.script" <<'SCRIPT'
5 hold 32
30 hold 32 37
60 char 109
70 char 77
78 char 27
88 char 27
100 keydown 114
110 hold 40 32
200 char 43
SCRIPT
grep -v ' char 109$\| char 77$' "$work/play.script" > "$work/quiet.script"
run() {  # NAME SOUND-OPTIONS...: trace, log and recording of the script as NAME
  local name=$1
  shift
  "$sim" --seed 9 --frames 300 --script "$work/play.script" --trace "$work/$name.trace" \
    --sound-log "$work/$name.log" --record "$work/$name.rec" "$@"
}
for s in none 0 1; do
  opts=()
  [ $s = none ] || opts=(--sound $s)
  check "a run with Sound $s" run "$s" "${opts[@]}"
  run "$s.again" "${opts[@]}"
  check "  the same sound log again" cmp -s "$work/$s.log" "$work/$s.again.log"
  check "  the same trace as Sound none" cmp -s "$work/$s.trace" "$work/none.trace"
  grep -v ' silent$\| audible$' "$work/$s.log" > "$work/$s.events"
  check "  the same events as Sound none" cmp -s "$work/$s.events" "$work/none.events"
done
check "a log as the README shows it" test "$(head -n 3 "$work/1.log")" = $'5 shot\n8 shot\n11 shot'
# (The chosen level's ship flies from frame 150, when its banner ends, the
# new size's game from 250.)
check "thrust every frame it is held and the ship flies" \
  test "$(awk '/ thrust( |$)/ { print $1 }' "$work/1.log" | tr '\n' ' ')" = \
  "$(seq -s ' ' 150 199) $(seq -s ' ' 250 300) "
check "m silent from its frame, M audible again" \
  test "$(grep ' silent$\| audible$' "$work/1.log" | tr '\n' ' ')" = "60 silent 70 audible 78 silent 88 audible "
check "Sound 0 silent from the first hand-over, m heard from its frame" \
  test "$(grep ' silent$\| audible$' "$work/0.log" | tr '\n' ' ')" = "1 silent 60 audible 70 silent "
check "Sound none as Sound 1" cmp -s "$work/none.log" "$work/1.log"
check "the banners heard" test "$(grep -c 'banner-level' "$work/1.log")" = 2

# Recordings: the setting's line is the only difference between the three,
# and the "m" lines are all that the key adds.
differs_by() {  # A B LINES: diff's changed lines of A against B are these
  test "$(diff "$1" "$2" | grep '^[<>]' | tr '\n' '|')" = "$3"
}
check "recordings of Sound 0 and 1 differ by the setting" \
  differs_by "$work/0.rec" "$work/1.rec" "< setting Sound 0|> setting Sound 1|"
check "  none has no setting line" differs_by "$work/none.rec" "$work/1.rec" "> setting Sound 1|"
"$sim" --seed 9 --frames 300 --script "$work/quiet.script" --record "$work/quiet.rec" \
  --trace "$work/quiet.trace"
check "  the m lines are all that m adds" \
  differs_by "$work/quiet.rec" "$work/none.rec" "> 60 char 109|> 70 char 77|"
check "  and the trace is the same without them" cmp -s "$work/quiet.trace" "$work/none.trace"
check "a replay logs the sound its recording had (by its Sound 0 and m lines)" \
  "$sim" --replay "$work/0.rec" --sound-log "$work/0.replayed.log" --trace /dev/null
# The replay numbers the frames after boss mode down by its ten ticks.
awk '$1 >= 88 { $1 -= 10 } { print }' "$work/0.log" | grep -v '^78 silent$' > "$work/0.renumbered"
grep -v '^78 silent$' "$work/0.replayed.log" > "$work/0.replayed"
check "  the scripted run's log, boss mode's ticks left out" cmp -s "$work/0.renumbered" "$work/0.replayed"

# ---- The audio

samples() {  # FILE: the sample count its header gives, and that its size agrees
  local data riff size
  data=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
  riff=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
  size=$(wc -c < "$1")
  [ "$riff" = $((data + 36)) ] && [ "$size" = $((data + 44)) ] && echo $((data / 2))
}
header_is_pcm() {  # FILE: RIFF WAVE, PCM, mono, 24000 a second, 16 bits
  [ "$(head -c 4 "$1")" = RIFF ] && [ "$(od -An -tu2 -j20 -N4 "$1" | tr -s ' ')" = " 1 1" ] &&
    [ "$(od -An -tu4 -j24 -N4 "$1" | tr -d ' ')" = 24000 ] &&
    [ "$(od -An -tu2 -j34 -N2 "$1" | tr -d ' ')" = 16 ]
}
silent() {  # FILE [FROM [COUNT]]: those samples (all from FROM, or all) are zero
  local bytes
  if [ $# -ge 3 ]; then
    bytes=$(tail -c +$((45 + 2 * $2)) "$1" | head -c $((2 * $3)) | tr -d '\0' | wc -c)
  else
    bytes=$(tail -c +$((45 + 2 * ${2:-0})) "$1" | tr -d '\0' | wc -c)
  fi
  [ "$bytes" = 0 ]
}
heard() { ! silent "$@"; }
audio() {  # NAME ARGS...: the audio of the script as NAME.wav
  local name=$1
  shift
  "$sim" --seed 9 --script "$work/quiet.script" --trace "$work/$name.trace" \
    --audio "$work/$name.wav" "$@"
}
check "--audio runs" audio a --frames 300
audio b --frames 300
check "  the same audio on every run" cmp -s "$work/a.wav" "$work/b.wav"
check "  the same trace as without it" cmp -s "$work/a.trace" "$work/quiet.trace"
check "  a WAV of 16-bit mono PCM at 24000" header_is_pcm "$work/a.wav"
check "  300 frames of 50 ms: 360000 samples" test "$(samples "$work/a.wav")" = 360000
tick=1200 fade=96  # samples in 50 ms; the fade of a silent hand-over, 4 ms
check "  silent before the first shot's tick" silent "$work/a.wav" 0 $((5 * tick))
check "  the shot heard from its tick" heard "$work/a.wav" $((5 * tick)) "$tick"
# Boss mode comes while frame 77's shot sounds: after the fade, nothing
# until it ends, where the same game without boss mode is heard.
grep -v ' char 27$' "$work/quiet.script" > "$work/open.script"
"$sim" --seed 9 --frames 300 --script "$work/open.script" --audio "$work/open.wav" \
  --record "$work/open.rec" --trace /dev/null
check "  silent in boss mode (frames 78 to 87)" \
  silent "$work/a.wav" $((78 * tick + fade)) $((10 * tick - fade))
check "  where the game without it is heard" heard "$work/open.wav" $((78 * tick + fade)) "$tick"
check "  heard again after it" heard "$work/a.wav" $((88 * tick)) $((3 * tick))
check "  heard through the rest" heard "$work/a.wav" $((200 * tick)) $((100 * tick))
check "--sound 0 is silent" audio s0 --frames 300 --sound 0
check "  all of it" silent "$work/s0.wav"
check "  and as long" test "$(samples "$work/s0.wav")" = 360000
check "  the same trace" cmp -s "$work/s0.trace" "$work/quiet.trace"
check "another frame delay: 120 frames of 33 ms" audio d33 --frames 120 --frame-delay 33
check "  are 95040 samples" test "$(samples "$work/d33.wav")" = 95040
check "a frame delay of 0 is no audio at all" audio d0 --frames 20 --frame-delay 0
check "  but its header" test "$(samples "$work/d0.wav")" = 0
check "--frames 0" audio f0 --frames 0
check "  is no audio either" test "$(samples "$work/f0.wav")" = 0

# A replay's audio is the scripted run's (of a run without boss mode, whose
# ticks no recording keeps).
check "--replay --audio" "$sim" --replay "$work/open.rec" --audio "$work/replayed.wav" --trace /dev/null
check "  is the scripted run's audio" cmp -s "$work/open.wav" "$work/replayed.wav"
"$sim" --replay "$work/none.rec" --audio "$work/boss.wav" --trace /dev/null
check "  a replay with boss mode lasts the ticks that ran" \
  test "$(samples "$work/boss.wav")" = $((290 * tick))

# One event alone at tick 1, the game's own unheard.
check "--sound-sample" "$sim" --frames 40 --sound-sample shot --audio "$work/shot.wav" --trace /dev/null
check "  silent before tick 1" silent "$work/shot.wav" 0 "$tick"
check "  heard from it" heard "$work/shot.wav" "$tick" "$tick"
"$sim" --frames 40 --sound-sample shot --audio "$work/shot2.wav" --trace /dev/null --script "$work/play.script"
check "  whatever the game does" cmp -s "$work/shot.wav" "$work/shot2.wav"

# ---- Bad values and outputs that fail
ends() {  # STATUS PATTERN ARGS...: that status, one line on stderr holding the pattern
  local status=$1 pattern=$2
  shift 2
  "$sim" "$@" > "$work/out" 2> "$work/err"
  local got=$?
  [ "$got" = "$status" ] && [ "$(wc -l < "$work/err")" = 1 ] && grep -qE -- "$pattern" "$work/err" &&
    { [ "$status" != 2 ] || [ ! -s "$work/out" ]; } ||
    { echo "  exit $got: $(head -c 300 "$work/err")"; return 1; }
}
check "--sound with --replay" ends 2 "^korvanix-sim: option --sound: cannot be combined with --replay" \
  --replay "$work/1.rec" --sound 1
check "--sound-sample with --replay" ends 2 "option --sound-sample: cannot be combined with --replay" \
  --replay "$work/1.rec" --sound-sample shot --audio "$work/x.wav"
check "--sound-sample without --audio" ends 2 "^korvanix-sim: option --sound-sample: only with --audio$" \
  --sound-sample shot
check "--sound-sample of no sound" ends 2 "option --sound-sample: bad value 'boom'" \
  --sound-sample boom --audio "$work/x.wav"
check "--audio that cannot be made" ends 2 "^korvanix-sim: option --audio: cannot open '.*/none/a.wav': No such file or directory$" \
  --frames 3 --audio "$work/none/a.wav"
check "--sound-log that cannot be made" ends 2 "option --sound-log: cannot open '.*/none/l'" \
  --frames 3 --sound-log "$work/none/l"
check "--audio /dev/full" ends 1 "^korvanix-sim: cannot write the audio '/dev/full'$" \
  --frames 300 --audio /dev/full --trace /dev/null
check "--sound-log /dev/full" ends 1 "^korvanix-sim: cannot write the sound log '/dev/full'$" \
  --frames 3000 --script "$work/play.script" --sound-log /dev/full --trace /dev/null
check "audio longer than a WAV file holds" ends 2 \
  "^korvanix-sim: option --audio: 1000000000000 frames of 50 ms are more than a WAV file holds$" \
  --frames 1000000000000 --audio "$work/long.wav"
check "  nor a very long frame period" ends 2 "frames of 4294967295 ms are more than" \
  --frames 22 --frame-delay -1 --audio "$work/long.wav"
summary
