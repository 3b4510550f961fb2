#!/usr/bin/env bash
# Compares two builds of the simulator over many random games: for each of
# COUNT seeds (default 300), the test support's random script of up to
# MAX_FRAMES frames (default 20000), every field size in turn and several
# client sizes, the whole trace (every frame) and a snapshot of the last
# frame must be byte-identical. Prints one line per difference and a total.
#
# usage: tools/compare-sim.sh OLD_SIM NEW_SIM [COUNT] [MAX_FRAMES]
# The scripts come from korvanix-random-script of the native build
# (build/native/tests), which is built when missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 OLD_SIM NEW_SIM [COUNT] [MAX_FRAMES]" >&2; exit 2; }
old=$(realpath "$1"); new=$(realpath "$2")
count=${3:-300}; max=${4:-20000}
scripts=$root/build/native/tests/korvanix-random-script
[ -x "$scripts" ] || cmake --build "$root/build/native" --target korvanix-random-script >/dev/null
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
clients=(640x480 0x0 333x777 1x1 1024x256)

one() {
  local i=$1
  local frames=$(( 1000 + (i * 7919) % (max - 999) )) size=$(( i % 17 - 8 ))
  local client=${clients[$(( i % ${#clients[@]} ))]} dir=$work/$i
  mkdir -p "$dir"
  "$scripts" "$i" "$frames" >"$dir/script"
  local ok=1
  for build in old new; do
    local sim=$old; [ $build = new ] && sim=$new
    "$sim" --seed "$i" --frames "$frames" --field-size "$size" --client "$client" \
      --script "$dir/script" --snapshot "$frames:$dir/$build.bmp" >"$dir/$build.trace" || ok=0
    sha256sum <"$dir/$build.trace" >"$dir/$build.sum"
    [ -s "$dir/$build.trace" ] || ok=0
  done
  if [ $ok = 1 ] && cmp -s "$dir/old.sum" "$dir/new.sum" &&
     { [ "$client" = 0x0 ] || cmp -s "$dir/old.bmp" "$dir/new.bmp"; }; then
    echo "same $i $frames"
  else
    echo "DIFFERENT seed $i frames $frames field-size $size client $client"
  fi
  rm -rf "$dir"
}
export -f one; export old new max scripts work; export clients_list="${clients[*]}"
results=$(seq 1 "$count" | xargs -P "$(nproc)" -I{} bash -c 'clients=($clients_list); one {}')
frames=$(awk '$1 == "same" {n += $3} END {print n + 0}' <<<"$results")
grep DIFFERENT <<<"$results" || true
same=$(grep -c '^same' <<<"$results" || true)
echo "$same of $count games identical ($frames frames traced, every frame)"
[ "$same" = "$count" ]
