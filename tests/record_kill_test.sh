#!/usr/bin/env bash
# A recording killed at any moment: korvanix-sim records a long random game
# and is killed with SIGKILL after a random delay, 200 times. Whatever it
# left is the beginning of the recording the same game makes when it runs
# to its end, and korvanix-sim replays it with exit 0 (cut short: what it
# holds, saying so); only a program killed before its start-up was complete
# leaves nothing, an empty file or none.
#
# usage: record_kill_test.sh KORVANIX_SIM KORVANIX_RANDOM_SCRIPT
set -u
sim=$1 random_script=$2
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/checks.sh"

frames=3000 kills=200
"$random_script" 11 "$frames" > "$work/play.script" || fail "no random script"
game=(--seed 11 --frames "$frames" --script "$work/play.script" --trace /dev/null --every 1000000000)
"$sim" "${game[@]}" --record "$work/whole.rec" || fail "the game does not record"
full=$(wc -c < "$work/whole.rec")

# The first kills fall around the start-up; the others a random moment
# after the recording has begun, up to past its end.
RANDOM=4242
empty=0 cut=0 complete=0 prefix=0 replayed=0
for round in $(seq "$kills"); do
  rm -f "$work/killed.rec"
  "$sim" "${game[@]}" --record "$work/killed.rec" &
  pid=$!
  if [ "$round" -le 20 ]; then
    delay=$((RANDOM % 3))
  else
    for _ in $(seq 2000); do [ -s "$work/killed.rec" ] && break; sleep 0.001; done
    delay=$((RANDOM % 12))
  fi
  [ "$delay" = 0 ] || sleep "0.0$(printf '%02d' "$delay")"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
  size=$(stat -c %s "$work/killed.rec" 2>/dev/null || echo 0)
  if [ "$size" = 0 ]; then
    empty=$((empty + 1))
    continue
  fi
  cmp -s -n "$size" "$work/killed.rec" "$work/whole.rec" && prefix=$((prefix + 1))
  "$sim" --replay "$work/killed.rec" --trace /dev/null --every 1000000000 2> "$work/replay.err"
  status=$?
  if [ "$status" = 0 ]; then
    replayed=$((replayed + 1))
    if [ "$size" = "$full" ]; then
      complete=$((complete + 1))
    elif grep -q "cut short" "$work/replay.err"; then
      cut=$((cut + 1))
    fi
  else
    echo "a recording of $size bytes, killed ${delay} ms in: exit $status: $(cat "$work/replay.err")"
    echo "  it ends: $(tail -c 80 "$work/killed.rec" | tr '\n' '|')"
  fi
done
echo "$kills kills: $cut cut short, $complete complete, $empty with nothing recorded yet"
check "every recording left is the beginning of the whole one" test "$prefix" = $((kills - empty))
check "every one replays with exit 0" test "$replayed" = $((kills - empty))
check "each that is not whole says it was cut short" test $((cut + complete)) = "$replayed"
check "kills fell in the middle of recording" test "$cut" -gt 0
summary
