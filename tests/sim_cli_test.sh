#!/usr/bin/env bash
# The simulator as a command: the same seed gives the same trace, bad
# options and script lines end it with status 2 and one line on standard
# error before anything is simulated, snapshots are written, and a
# recorded run replays to its trace with the statuses of the contract.
set -u
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}

"$sim" --seed 42 --frames 300 > "$work/a"
"$sim" --seed 42 --frames 300 > "$work/b"
"$sim" --seed 43 --frames 300 > "$work/c"
check "same seed, same trace" cmp -s "$work/a" "$work/b"
check "trace has 301 blocks" test "$(grep -c '^frame ' "$work/a")" = 301
check "another seed shows in the state" test "$(sed -n 2p "$work/a")" != "$(sed -n 2p "$work/c")"

expect_status_2() {  # file for stderr, then the arguments
  local err=$1
  shift
  "$sim" "$@" > "$work/out" 2> "$err"
  local status=$?
  [ "$status" = 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l < "$err")" = 1 ]
}
check "unknown option" expect_status_2 "$work/e1" --bogus 1
check "message names the option" grep -q -- --bogus "$work/e1"
check "malformed number" expect_status_2 "$work/e2" --frames 12x
check "message names --frames" grep -q -- --frames "$work/e2"
printf '1 hold 37\n\n2 fly 3\n' > "$work/bad.script"
check "bad script line" expect_status_2 "$work/e3" --script "$work/bad.script"
check "message names line 3" grep -q "line 3" "$work/e3"
check "missing script" expect_status_2 "$work/e4" --script "$work/none.script"

check "snapshot run exits 0" "$sim" --seed 1 --frames 3 --snapshot "2:$work/s.bmp" --trace "$work/t"
check "snapshot is a BMP" test "$(head -c 2 "$work/s.bmp")" = BM
check "every K traces frame 0 and multiples" test "$("$sim" --frames 10 --every 4 | grep '^frame' | tr '\n' ' ')" = "frame 0 frame 4 frame 8 "
printf '5 hold 39 32\n40 char 43\n90 command 200\n' > "$work/play.script"
"$sim" --seed 5 --frames 120 --script "$work/play.script" --record "$work/r" > "$work/scripted"
check "a recording's first line" test "$(head -n 1 "$work/r")" = "korvanix-recording 1"
check "replay exits 0" "$sim" --replay "$work/r" --trace "$work/replayed"
check "replay gives the scripted trace" cmp -s "$work/scripted" "$work/replayed"
check "replay with --seed" expect_status_2 "$work/e5" --replay "$work/r" --seed 5
check "replay with --script" expect_status_2 "$work/e6" --replay "$work/r" --script "$work/play.script"
check "replay of a missing file" expect_status_2 "$work/e7" --replay "$work/none"
sed 's/^60 check seed [0-9]*/60 check seed 7/' "$work/r" > "$work/altered"
"$sim" --replay "$work/altered" > "$work/out" 2> "$work/e8"
check "altered check exits 3" test $? = 3
check "names the frame and the field" grep -q "frame 60: seed recorded 7" "$work/e8"
check "one line on stderr" test "$(wc -l < "$work/e8")" = 1
sed '4s/.*/4 leap/' "$work/r" > "$work/malformed"
check "malformed recording" expect_status_2 "$work/e9" --replay "$work/malformed"
check "names its line" grep -q "line 4" "$work/e9"
head -c -20 "$work/r" > "$work/cut"
check "cut recording exits 0" "$sim" --replay "$work/cut" --trace "$work/cuttrace" 2> "$work/e10"
check "says it was cut" grep -q "cut short" "$work/e10"
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
