#!/usr/bin/env bash
# The simulator built for the web, run under node: every kept scenario
# gives its kept trace byte for byte, the command line and the sound
# options behave as the native one's, a game's audio is the native one's,
# and random games (snapshots included) are identical to the native
# simulator's.
#
# usage: sim_node.sh WEB_SIM NATIVE_SIM
set -u
web=$1 native=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../checks.sh"
for args in "$here"/../scenarios/*.args; do
  name=$(basename "$args" .args)
  check "scenario $name" "$here/../run_scenario.sh" "$web" "$name"
done
check "the command line" bash "$here/../sim_cli_test.sh" "$web"
check "the sound options" bash "$here/../sim_sound_test.sh" "$web"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '5 hold 32 40\n300 hold 37 9\n600 char 83\n' > "$work/script"
"$web" --seed 4 --frames 2000 --script "$work/script" --audio "$work/web.wav" --trace /dev/null
"$native" --seed 4 --frames 2000 --script "$work/script" --audio "$work/native.wav" --trace /dev/null
check "the audio as the native simulator mixes it" cmp -s "$work/web.wav" "$work/native.wav"
check "random games as the native simulator plays them" \
  "$here/../../tools/compare-sim.sh" "$native" "$web" 30 8000
summary
