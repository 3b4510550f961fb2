#!/usr/bin/env bash
# The simulator built for the web, run under node: every kept scenario
# gives its kept trace byte for byte, the command line behaves as the
# native one's, and random games (snapshots included) are identical to the
# native simulator's.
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
check "random games as the native simulator plays them" \
  "$here/../../tools/compare-sim.sh" "$native" "$web" 30 8000
summary
