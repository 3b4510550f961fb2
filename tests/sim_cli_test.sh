#!/usr/bin/env bash
# The simulator as a command: the same seed gives the same trace, bad
# options and script lines end it with status 2 and one line on standard
# error before anything is simulated, snapshots are written, and a
# recorded run replays to its trace with the statuses the README gives.
# Then every bad input at and past its limit, and outputs that fail later
# (status 1), with the messages of docs/bad-input.md.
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

# ---- Bad input at and past every limit (docs/bad-input.md has the table).

# one_line FILE: one line of printable text, at most 300 bytes with its
# line feed, whatever bad text it quotes.
one_line() {
  [ "$(wc -l < "$1")" = 1 ] && [ "$(wc -c < "$1")" -le 300 ] && ! LC_ALL=C grep -q '[^ -~]' "$1"
}
# ends STATUS PATTERN ARGS...: the simulator ends with that status and one
# line on standard error that holds the extended regular expression; with
# status 2 nothing is traced.
ends() {
  local status=$1 pattern=$2
  shift 2
  "$sim" "$@" > "$work/out" 2> "$work/err"
  local got=$?
  [ "$got" = "$status" ] && one_line "$work/err" && grep -qE -- "$pattern" "$work/err" &&
    { [ "$status" != 2 ] || [ ! -s "$work/out" ]; } ||
    { echo "  exit $got: $(head -c 300 "$work/err")"; return 1; }
}
runs() {  # ARGS...: the simulator runs to its end with nothing said
  "$sim" "$@" > "$work/out" 2> "$work/err" && [ ! -s "$work/err" ]
}
state() { "$sim" --seed 1 --frames 0 "$@" | sed -n 2p; }

big=$(head -c 100000 /dev/zero | tr '\0' 7)
check "--seed at its limit" runs --seed 4294967295 --frames 0
check "--seed past it" ends 2 "^korvanix-sim: option --seed: bad value '4294967296' \(a number of 0 to 4294967295\)$" --seed 4294967296
check "--frames 0 traces frame 0 alone" test "$("$sim" --frames 0 | grep -c '^frame')" = 1
check "--frames past its limit" ends 2 "option --frames: bad value '1000000000001'" --frames 1000000000001
check "--every at its limit" test "$("$sim" --frames 3 --every 1000000000000 | grep '^frame')" = "frame 0"
check "--every 0" ends 2 "option --every: bad value '0'" --every 0
check "--every past its limit" ends 2 "option --every: bad value '1000000000001'" --every 1000000000001
check "--client 16384x0" runs --client 16384x0 --frames 2
check "--client 16384x1 draws a 16384-pixel row" runs --client 16384x1 --frames 2 --snapshot "2:$work/wide.bmp"
check "the row's picture" test "$(wc -c < "$work/wide.bmp")" = $((118 + 16384))
check "--client 16385x1" ends 2 "option --client: bad value '16385x1' \(WxH, each side a number of 0 to 16384\)" --client 16385x1
check "--client 1x16385" ends 2 "option --client: bad value '1x16385'" --client 1x16385
check "--client 65535x65535" ends 2 "option --client: bad value '65535x65535'" --client 65535x65535
# A setting's text is read as the game reads the stored value: 31 bytes and
# its terminator fill the buffer, a longer text cannot be read at all.
check "--field-size of 31 bytes is read" test "$(state --field-size "$(printf %031d 9)")" = "$(state --field-size 9)"
check "--field-size of 32 bytes is not" test "$(state --field-size "$(printf %032d 9)")" = "$(state)"
check "--field-size 9 tells" test "$(state --field-size 9)" != "$(state)"
"$sim" --frames 0 --frame-delay "$(printf %031d 7)" --record "$work/d31" > /dev/null
"$sim" --frames 0 --frame-delay "$(printf %032d 7)" --record "$work/d32" > /dev/null
check "--frame-delay of 31 bytes is read" grep -qx "setting DrawDelay $(printf %031d 7)" "$work/d31"
check "--frame-delay of 32 bytes is not" test "$(grep -c DrawDelay "$work/d32")" = 0
check "--frame-delay -1 is a very long period" runs --frame-delay -1 --frames 50
check "a value with a line feed" ends 2 'option --frames: bad value .1\\x0A2.' --frames $'1\n2'
# (UTF-8 above 0x7F: node takes the arguments as UTF-8.)
check "control bytes are escaped" ends 2 'bad value .\\x1B\[2J\\x07\\xC3\\xA9.' --seed $'\e[2J\a\xc3\xa9'
check "a 100 kB value is cut short" ends 2 "bad value '7{40}\.\.\.'" --frames "$big"
check "a 100 kB option is cut short" ends 2 "^korvanix-sim: unknown option '-7{39}\.\.\.'$" "-$big"
check "a file name with a line feed" ends 2 'cannot open .*/no\\x0Afile.: No such file' --script "$work/no"$'\n'"file"

# Snapshots: checked before the run (nothing traced), written after their
# frame, and one that cannot be written then ends the run.
check "a snapshot past --frames" ends 2 "option --snapshot: frame 3 lies beyond the run's 2 frames" --frames 2 --snapshot "2:$work/s2.bmp" --snapshot "3:$work/s3.bmp" --trace "$work/nt"
check "  nothing traced, no snapshot made" test ! -e "$work/nt" -a ! -e "$work/s2.bmp" -a ! -e "$work/s3.bmp"
check "a snapshot that cannot be made" ends 2 "option --snapshot: cannot create '.*/none/s\.bmp': No such file or directory" --frames 2 --snapshot "1:$work/none/s.bmp" --trace "$work/nt"
check "  nothing traced" test ! -e "$work/nt"
check "a directory as a snapshot" ends 2 "option --snapshot: cannot create '.*': Is a directory" --frames 2 --snapshot "1:$work" --trace "$work/nt"
check "  nothing traced" test ! -e "$work/nt"
check "a snapshot that cannot be written" ends 1 "^korvanix-sim: cannot write snapshot '/dev/full'$" --frames 3 --snapshot 1:/dev/full --trace "$work/t"
# The run stops there: a later snapshot is never written, and the file made
# for it before the run is taken away again.
check "  ends the run" ends 1 "cannot write snapshot '/dev/full'" --frames 3000 --snapshot 1:/dev/full --snapshot "3000:$work/late.bmp"
check "  the later snapshot is not left behind" test ! -e "$work/late.bmp"
check "a replay's snapshot at its last frame" runs --replay "$work/r" --snapshot "120:$work/last.bmp"
check "a replay's snapshot past it" ends 2 "option --snapshot: frame 121 lies beyond the recording's 120 frames" --replay "$work/r" --snapshot "121:$work/past.bmp"

# Outputs that fail later: status 1 and the file named.
check "--trace /dev/full" ends 1 "^korvanix-sim: cannot write the trace '/dev/full'$" --frames 10 --trace /dev/full
check "  ends the run" ends 1 "cannot write the trace '/dev/full'" --frames 3000 --trace /dev/full --client 1x1 --snapshot "3000:$work/late.bmp"
check "  the later snapshot is not left behind" test ! -e "$work/late.bmp"
check "--trace that cannot be made" ends 2 "^korvanix-sim: option --trace: cannot open '.*/none/t': No such file or directory$" --frames 10 --trace "$work/none/t"
check "--record /dev/full" ends 1 "^korvanix-sim: cannot write the recording '/dev/full'$" --frames 10 --record /dev/full
check "--record that cannot be made" ends 2 "option --record: cannot open '.*/none/r'" --frames 10 --record "$work/none/r"
closed_stdout() {
  "$sim" --frames 10 >&- 2> "$work/err"
  [ $? = 1 ] && one_line "$work/err" && grep -qx "korvanix-sim: cannot write the trace to standard output" "$work/err"
}
# The web build's runtime opens a closed standard output on /dev/null before
# the program starts: only a native build can see it closed.
if [ "$(head -c 4 "$sim")" = $'\x7fELF' ]; then
  check "a closed standard output" closed_stdout
else
  echo "skipped: a closed standard output (the runtime hides it)"
fi

# Scripts and recordings: 64 MiB at most, a line 4096 bytes at most, refused
# without reading further.
check "/dev/zero as a script stops at its first line" ends 2 "^korvanix-sim: script line 1: longer than 4096 bytes$" --script /dev/zero
check "/dev/zero as a recording" ends 2 "^korvanix-sim: recording line 1: longer than 4096 bytes$" --replay /dev/zero
{ printf '1 hold 37\n'; head -c 1000000 /dev/zero | tr '\0' x; } > "$work/longline"
read_of() {  # FILE: the bytes of it the simulator took from its standard input
  local size rest
  size=$(wc -c < "$1")
  rest=$({ "$sim" --frames 0 --script - > /dev/null 2>&1; wc -c; } < "$1")
  echo $((size - rest))
}
taken=$(read_of "$work/longline")
check "reading stops within 16 kB of the long line (took $taken bytes)" test "$taken" -gt 4096 -a "$taken" -le 16384
check "an endless pipe" ends 2 "^korvanix-sim: option --script: standard input is larger than 64 MiB$" --script - < <(yes '1 hold 37')
printf '1 hold\n%4096s\n2 hold\n' '' > "$work/4096"
printf '1 hold\n%4097s\n2 hold\n' '' > "$work/4097"
check "a line of 4096 bytes" runs --frames 3 --script "$work/4096"
check "a line of 4097 bytes" ends 2 "^korvanix-sim: script line 2: longer than 4096 bytes$" --frames 3 --script "$work/4097"
{ head -n 3 "$work/r"; printf '#%4096s\n' ''; tail -n +4 "$work/r"; } > "$work/longrec"
check "a recording line of 4097 bytes" ends 2 "^korvanix-sim: recording line 4: longer than 4096 bytes$" --replay "$work/longrec"
yes "#$(printf %4094s '')" | head -c $((64 << 20)) > "$work/64mib"
check "a script of 64 MiB" runs --frames 0 --script "$work/64mib"
echo >> "$work/64mib"
check "a script of 64 MiB and a byte" ends 2 "option --script: '.*/64mib' is larger than 64 MiB" --frames 0 --script "$work/64mib"
check "a recording of 64 MiB and a byte" ends 2 "option --replay: '.*/64mib' is larger than 64 MiB" --replay "$work/64mib"
rm -f "$work/64mib"
printf '1 hold\n2 \033[2J\377\n' > "$work/binary"
check "a binary script line" ends 2 '^korvanix-sim: script line 2: unknown event .\\x1B\[2J\\xFF.$' --script "$work/binary"
printf '1 hold 3%0100d\n' 0 > "$work/longnumber"
check "a long number is cut short" ends 2 "script line 1: bad number '30{39}\.\.\.'$" --script "$work/longnumber"
printf '1 hold\n1 char 4\0003\n' > "$work/zero"
check "a zero byte" ends 2 "^korvanix-sim: script line 2: contains a zero byte$" --script "$work/zero"
check "a directory as a script" ends 2 "option --script: cannot read '.*': Is a directory" --script "$work"
check "a directory as a recording" ends 2 "option --replay: cannot read '.*': Is a directory" --replay "$work"
printf '1 hold 37\n' > "$work/locked"
chmod 000 "$work/locked"
locked() {  # OPTION: an unreadable file refused (as nobody, when run as root)
  local as=()
  [ "$(id -u)" = 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as[@]}" "$sim" "$1" "$work/locked" --trace /dev/null 2> "$work/err"
  [ $? = 2 ] && one_line "$work/err" && grep -q "cannot open '.*/locked': Permission denied" "$work/err"
}
if [ "$(id -u)" != 0 ] || command -v setpriv > /dev/null; then
  chmod o+x "$work"
  check "an unreadable script" locked --script
  check "an unreadable recording" locked --replay
else
  echo "skipped: an unreadable file (root reads every file, and setpriv is missing)"
fi

# A script of a million lines, a thousand a frame: read whole, within a
# bound of memory (on a plain native build: the sanitizers' and node's own
# reservations are far larger) and of processor time, and played as the
# last line of each frame alone.
awk 'BEGIN { for (i = 0; i < 1000000; i++)
               printf "%d hold %d 32\n", int(i / 1000) + 1, 37 + (i * 7 + int(i / 1000)) % 5 }' \
  > "$work/million"
awk '{ last[$1] = $0 } END { for (f = 1; f <= 1000; f++) print last[f] }' "$work/million" > "$work/lasts"
limits=(ulimit -t 120)
[ "$(head -c 4 "$sim")" = $'\x7fELF' ] && ! grep -qa __asan_init "$sim" && limits+=(";" ulimit -v 400000)
( eval "${limits[*]}"; exec "$sim" --seed 3 --frames 1000 --every 50 --script "$work/million" ) \
  > "$work/millionTrace" 2> "$work/err"
check "a script of a million lines (${limits[*]})" test $? = 0 -a ! -s "$work/err"
"$sim" --seed 3 --frames 1000 --every 50 --script "$work/lasts" > "$work/lastsTrace"
check "  plays as its last lines" cmp -s "$work/millionTrace" "$work/lastsTrace"
"$sim" --seed 3 --frames 1000 --every 50 > "$work/noKeysTrace"
differ() { ! cmp -s "$1" "$2"; }
check "  which hold keys" differ "$work/lastsTrace" "$work/noKeysTrace"

# The largest recordings the limits allow, of the shortest event lines and
# of the longest setting lines: replayed within about twice their size of
# memory on a plain native build (the events are read as they play).
header=$'korvanix-recording 1\nseed 7\nhigh 0\n'
lines=$((((64 << 20) - ${#header} - 6) / 7))
{ printf %s "$header"; yes '1 open' | head -n "$lines"; printf 'end 1\n'; } > "$work/largest"
setting="setting Palette\\$(printf 'N%.0s' {1..63}) $(printf 'T%.0s' {1..31})"
lines=$((((64 << 20) - ${#header} - 6) / (${#setting} + 1)))
{ printf 'korvanix-recording 1\nseed 7\n'; yes "$setting" | head -n "$lines"; printf 'high 0\nend 1\n'; } \
  > "$work/settings"
limits=(ulimit -t 60)
[ "$(head -c 4 "$sim")" = $'\x7fELF' ] && ! grep -qa __asan_init "$sim" && limits+=(";" ulimit -v 160000)
for f in largest settings; do
  ( eval "${limits[*]}"; exec "$sim" --replay "$work/$f" --every 1000000 ) > /dev/null 2> "$work/err"
  check "a recording of 64 MiB of $f lines (${limits[*]})" test $? = 0 -a ! -s "$work/err"
  rm -f "$work/$f"
done

# A recording that claims an endless game is refused before it runs when
# its last frame lies beyond --max-frames.
printf 'korvanix-recording 1\nseed 1\nhigh 0\n1 hold 37\nend 1000000000000\n' > "$work/endless"
check "--max-frames refuses an endless recording" ends 2 \
  "^korvanix-sim: option --max-frames: the recording runs to frame 1000000000000, beyond 5000$" \
  --replay "$work/endless" --max-frames 5000
check "--max-frames at the recording's end plays it" runs --replay "$work/r" --max-frames 120 --trace /dev/null
check "--max-frames below it" ends 2 "frame 120, beyond 119" --replay "$work/r" --max-frames 119
check "--max-frames only with --replay" ends 2 "option --max-frames: only with --replay" --frames 3 --max-frames 9

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
