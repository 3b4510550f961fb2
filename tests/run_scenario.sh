#!/usr/bin/env bash
# Runs one kept scenario through the simulator and compares its trace with
# the kept one. NAME.args holds the options (one line), NAME.script the
# input (optional), NAME.trace the expected trace. With UPDATE_GOLDEN=1 the
# kept trace is rewritten instead.
set -euo pipefail
sim=$1
name=$2
dir=$(cd "$(dirname "$0")/scenarios" && pwd)
read -r -a args < "$dir/$name.args"
script=()
[ -f "$dir/$name.script" ] && script=(--script "$dir/$name.script")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$sim" "${args[@]}" "${script[@]}" --trace "$out"
if [ "${UPDATE_GOLDEN:-0}" = 1 ]; then
  cp "$out" "$dir/$name.trace"
  echo "updated $name.trace"
  exit 0
fi
if ! diff -u "$dir/$name.trace" "$out" | head -n 40; then :; fi
cmp -s "$dir/$name.trace" "$out"
