#!/usr/bin/env bash
# The real program recorded while played with real keys from xdotool (held
# controls, F-keys during a banner, "+" and "-", Esc in and out of boss
# mode, New Game from the system menu, minimising and restoring), for at
# least 2,000 frames at a 10 ms frame period; the recording replayed by
# korvanix-sim with every check agreeing; and the same recording watched
# with /play, which ends with the notice that it played to the end.
#
# usage: recording.sh KORVANIX_EXE READ_BOX_EXE KORVANIX_SIM
# Run by the Wine tests (tools/test-wine.sh), which give it the display and
# the prefix.
set -u
exe=$1 read_box=$2 sim=$3
work=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; [ -n "${KEEP_RECORDING:-}" ] && cp "$work/game.rec" "$KEEP_RECORDING"; rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

[ -x "$sim" ] || fail "no simulator at $sim (the native build makes it)"
key='HKLM\Software\Games\Korvanix'
wine reg delete "$key" /f >/dev/null 2>&1
wine reg add "$key" /v DrawDelay /d 10 /f >/dev/null 2>&1
wine reg add "$key" /v LicenseRead /t REG_DWORD /d 1 /f >/dev/null 2>&1
recording=$work/game.rec

frames() { grep -o '^[0-9]* check' "$recording" 2>/dev/null | tail -n 1 | cut -d' ' -f1; }

wine "$exe" /record "$(winepath -w "$recording")" </dev/null >/dev/null 2>&1 &
game=$!
wait_for_window Korvanix 15 || fail "the game window did not open"
xdotool windowfocus "$window" 2>/dev/null
sleep 1
xdotool keydown Left space; sleep 1; xdotool keyup Left; sleep 1; xdotool keyup space
xdotool keydown Down; sleep 0.5; xdotool keyup Down
xdotool key F3; sleep 0.2; xdotool key F7     # the second comes during the banner
sleep 3
xdotool key plus; sleep 1; xdotool key minus; sleep 1; xdotool key n
xdotool key Escape
check "Esc hides the game" title_becomes "Windows Help"
sleep 1
xdotool key Escape
check "Esc brings it back" title_becomes Korvanix
sleep 1
xdotool key alt+space; sleep 0.5; xdotool key exclam  # New Game from the system menu
sleep 1
xdotool key alt+space; sleep 0.5; xdotool key n      # Minimize
sleep 2
xdotool key alt+space; sleep 0.5; xdotool key r      # Restore
sleep 1
xdotool keydown Right Tab; sleep 0.5; xdotool keyup Right Tab
for _ in $(seq 60); do
  [ "$(frames)" -ge 2100 ] 2>/dev/null && break
  sleep 1
done
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
check "the game ends when closed" test "$(kill -0 "$game" 2>/dev/null; echo $?)" = 1
game=""

last=$(tail -n 1 "$recording")
echo "recording: $(wc -l <"$recording") lines, $(wc -c <"$recording") bytes, last line \"$last\""
ended=${last#end }
check "the recording is complete" test "$ended" != "$last"
check "at least 2,000 frames" test "${ended:-0}" -ge 2000
for line in ' hold 37 32' ' keydown 114' ' keydown 118' ' char 43' ' char 45' ' char 110' \
    ' char 27' ' syskey 27' ' command 200' ' minimized 1' ' minimized 0' ' open' ' timer '; do
  check "the recording has \"$line\"" grep -q -- "$line" "$recording"
done

"$sim" --replay "$recording" --max-frames 1000000 --every 1000000000 >/dev/null 2>"$work/replay.err"
status=$?
check "korvanix-sim replays it with every check agreeing" test "$status" = 0
check "and says nothing" test ! -s "$work/replay.err"
cat "$work/replay.err"

wine "$exe" /play "$(winepath -w "$recording")" </dev/null >/dev/null 2>&1 &
game=$!
check "the window says a recording plays" wait_for_window "Korvanix - playing a recording" 15
shown=$(wine "$read_box" Korvanix 120 2>/dev/null | tr -d '\r')
echo "/play ended with: $shown"
check "/play plays to the end" grep -q "played to the end: $ended frames" <<<"$shown"
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
check "and the program ends" test "$(kill -0 "$game" 2>/dev/null; echo $?)" = 1
game=""
wine reg delete "$key" /f >/dev/null 2>&1
summary
