#!/usr/bin/env bash
# The real program given what a hostile or unlucky user gives it: the
# largest recording the limits allow, watched with /play (it plays, within
# about twice its size of memory, in a 32-bit process), and /record onto a
# file that cannot be written (a notice when the game closes, exit status
# 1).
#
# usage: bad_input.sh KORVANIX_EXE READ_BOX_EXE
# Run by the Wine tests (tools/test-wine.sh), which give it the display and
# the prefix.
set -u
exe=$1 read_box=$2
work=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

key='HKLM\Software\Games\Korvanix'
wine reg delete "$key" /f >/dev/null 2>&1
wine reg add "$key" /v LicenseRead /t REG_DWORD /d 1 /f >/dev/null 2>&1

# The game's Windows processes of this test's own prefix: a Korvanix.exe of
# another prefix (a soak, another test run) is not this test's to measure
# or end.
own_games() {
  local p
  for p in $(pgrep -x Korvanix.exe); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}
end_own_games() { local p; for p in $(own_games); do kill "$p" 2>/dev/null; done; }
wait_end() {  # the program's exit status once it has ended (within 30 s, or it is ended)
  for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game" 2>/dev/null; then
    end_own_games
    echo "the program did not end: ended"
  fi
  wait "$game"
  local status=$?
  game=""
  return $status
}

# 64 MiB of the shortest event lines, then a few frames.
largest_recording "$work/largest.rec"
started=$(date +%s%N)
wine "$exe" /play "$(winepath -w "$work/largest.rec")" </dev/null >/dev/null 2>"$work/play.err" &
game=$!
check "the largest recording plays in the window" wait_for_window "Korvanix - playing a recording" 30 --shown
echo "first frame after $(( ($(date +%s%N) - started) / 1000000 )) ms"
pid=$(own_games | head -n 1)
check_largest_peak "$pid"
shown=$(wine "$read_box" Korvanix 60 2>/dev/null | tr -d '\r')
check "  to its end" grep -q "played to the end: 99 frames" <<<"$shown"
wait_end
rm -f "$work/largest.rec"

# A recording that cannot be written: the game plays; when it closes, a
# notice says the recording is cut short, and the exit status is 1.
wine "$exe" /record 'Z:\dev\full' </dev/null >/dev/null 2>&1 &
game=$!
check "a recording onto /dev/full: the game plays" wait_for_window Korvanix 30 --shown
sleep 1.5
xdotool windowfocus "$window" 2>/dev/null
xdotool key alt+F4
shown=$(wine "$read_box" Korvanix 30 2>/dev/null | tr -d '\r')
echo "closing said: $shown"
check "  a notice says it is cut short" grep -q "could not be written whole: it is cut short" <<<"$shown"
wait_end
check "  and the exit status is 1" test $? = 1

# A game from a chosen seed: the recording starts from it; a seed that is
# no number is a notice, and the game starts from its own.
wine "$exe" /seed 4294967295 /record "$(winepath -w "$work/seeded.rec")" </dev/null >/dev/null 2>&1 &
game=$!
check "/seed 4294967295 /record: the game plays" wait_for_window Korvanix 30 --shown
sleep 1
xdotool windowfocus "$window" 2>/dev/null
xdotool key alt+F4
wait_end
check "  and its recording starts from that seed" grep -qx "seed 4294967295" "$work/seeded.rec"
wine "$exe" /seed 4294967296 </dev/null >/dev/null 2>&1 &
game=$!
shown=$(wine "$read_box" Korvanix 30 2>/dev/null | tr -d '\r')
check "/seed 4294967296 is a notice" grep -q "/seed needs a number of 0 to 4294967295" <<<"$shown"
check "  and the game starts" wait_for_window Korvanix 30 --shown
end_own_games
wait_end
wine reg delete "$key" /f >/dev/null 2>&1
summary
