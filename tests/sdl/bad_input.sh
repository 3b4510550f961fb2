#!/usr/bin/env bash
# The Linux program given what a hostile or unlucky user gives it, on a
# private Xvfb display: its command line (--help and --version, options it
# does not know, a missing file), a folder to play, the largest recording
# the limits allow (it plays, within about twice its size of memory), and a
# recording onto a file that cannot be written (told once, and exit status
# 1).
#
# usage: bad_input.sh KORVANIX
set -u
game_exe=$1
. "$(dirname "$0")/../checks.sh"
begin_linux_test
game_signal=KILL  # a game still running at the end is killed outright

# The command line, without a display: what it prints and its status.
version=$(head -n 1 "$(dirname "$0")/../../VERSION")
usage_line="usage: korvanix [--seed N] [--record FILE] | --play FILE"
command_line() {  # STATUS FIRST_LINE ARGUMENT...: standard output for 0, else standard error
  local want=$1 first=$2
  shift 2
  "$game_exe" "$@" >"$work/out" 2>"$work/err"
  local status=$? out=$work/out
  [ "$want" = 0 ] || out=$work/err
  [ $status = "$want" ] && [ "$(head -n 1 "$out")" = "$first" ] || return 1
  # Help and errors go on with the usage; the version is one line.
  if [ "$1" = --version ]; then [ "$(wc -l <"$out")" = 1 ]; else grep -qxF "$usage_line" "$out"; fi
}
while IFS=';' read -r want first args; do
  # shellcheck disable=SC2086  # the arguments are words
  check "korvanix $args: status $want, \"$first\"" command_line "$want" "$first" $args
done <<CASES
0;$usage_line;--help
0;korvanix $version;--version
2;korvanix: unknown option: --fullscreen;--fullscreen
2;korvanix: unexpected argument: game.rec;game.rec
2;korvanix: a file must follow: --record;--record
2;korvanix: only one of --record and --play: --play;--record a.rec --play b.rec
2;korvanix: a seed is one number of 0 to 4294967295: 4294967296;--seed 4294967296
2;korvanix: a seed is one number of 0 to 4294967295: 12a;--seed 12a
2;korvanix: a seed is one number of 0 to 4294967295: 7;--seed 6 --seed 7
2;korvanix: a number must follow: --seed;--seed
2;korvanix: a recording plays from its own seed: --seed;--seed 5 --play b.rec
CASES
check "--help names every option" eval 'for o in --seed --record --play --help --version; do
  "$game_exe" --help | grep -q -- "^  $o"; done'

# No display is needed to refuse a recording: it is read before the window.
"$game_exe" --play "$work" >/dev/null 2>"$work/err"
check "--play of a folder exits 1" test $? = 1
check "  and names the folder and why" \
  grep -qx "korvanix: the recording $work cannot be played: cannot be read (Is a directory)" \
  "$work/err"

start_test_display
export XDG_CONFIG_HOME=$work/config
mkdir -p "$work/config/korvanix"
printf '[Korvanix]\nLicenseRead=dword:00000001\n' > "$work/config/korvanix/settings.ini"

stop_game() {  # the status the program ends with after SIGTERM
  kill -TERM "$game"
  wait "$game"
  local status=$?
  game=""
  return $status
}

# 64 MiB of the shortest event lines, a frame's worth of each, then a few
# frames: the window shows the playback, and the memory it took at its
# peak is what the text takes and little more (the program itself about
# 30 MB on Xvfb).
largest_recording "$work/largest.rec"
started=$(date +%s%N)
"$game_exe" --play "$work/largest.rec" >/dev/null 2>"$work/play.err" &
game=$!
check "the largest recording plays in the window" wait_for_window "Korvanix - playing a recording" 30
echo "first frame after $(( ($(date +%s%N) - started) / 1000000 )) ms"
shadow=0
grep -qa __asan_init "$game_exe" && shadow=400000  # the sanitizer's shadow memory
check_largest_peak "$game" "$shadow"
stop_game
rm -f "$work/largest.rec"

# A recording that cannot be written: said once, the game plays on, and the
# program ends with status 1.
"$game_exe" --record /dev/full >/dev/null 2>"$work/full.err" &
game=$!
check "a recording onto /dev/full: the game plays" wait_for_window Korvanix 30
sleep 1.5  # past the first push of the recording
stop_game
check "  and ends with status 1" test $? = 1
check "  saying once that the recording is cut" \
  test "$(grep -c "^korvanix: the recording /dev/full cannot be written (No space left on device): it is cut short$" \
    "$work/full.err")" = 1
cat "$work/full.err"

# A game from a chosen seed: the recording starts from it.
"$game_exe" --seed 4294967295 --record "$work/seeded.rec" >/dev/null 2>"$work/seeded.err" &
game=$!
check "--seed 4294967295 --record: the game plays" wait_for_window Korvanix 30
sleep 1
stop_game
check "  and its recording starts from that seed" grep -qx "seed 4294967295" "$work/seeded.rec"
summary
