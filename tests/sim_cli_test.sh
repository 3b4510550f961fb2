#!/usr/bin/env bash
# The simulator as a command: the same seed gives the same trace, bad
# options and script lines end it with status 2 and one line on standard
# error before anything is simulated, and snapshots are written.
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
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
