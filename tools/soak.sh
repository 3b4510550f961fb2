#!/usr/bin/env bash
# The long random-play soak: the sanitizer build's soak test (every frame's
# world checked by the invariants, under AddressSanitizer and UBSan) in one
# process per core, on disjoint ranges of seeds; seed s plays field size
# s % 17 - 8, so 17 seeds or more cover every size. Prints the frames, the
# seeds, the sizes, the violations and the wall time; exits 1 on any.
#
# usage: tools/soak.sh [FRAMES_PER_SEED [SEEDS [PROCESSES [FIRST_SEED]]]]
#   defaults: 1200000 frames, 85 seeds (1.02 x 10^8 frames), one process per core, seed 1
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
frames=${1:-1200000} seeds=${2:-85} processes=${3:-$(nproc)} first=${4:-1}
[ "$processes" -gt "$seeds" ] && processes=$seeds
bash tools/setup.sh test
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANIX_SANITIZE=ON >/dev/null
cmake --build build/sanitize --target korvanix-unit-tests >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of its own, so that a rebuild meanwhile changes nothing.
cp build/sanitize/tests/korvanix-unit-tests "$work/soak"
start=$(date +%s)
pids=()
next=$first
for ((i = 0; i < processes; i++)); do
  count=$(( seeds / processes + (i < seeds % processes ? 1 : 0) ))
  KORVANIX_SOAK_FIRST_SEED=$next KORVANIX_SOAK_SEEDS=$count KORVANIX_SOAK_FRAMES=$frames \
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$work/soak" --gtest_filter=Soak.RandomPlayKeepsTheWorldConsistent >"$work/$i.log" 2>&1 &
  pids+=($!)
  echo "process $i: seeds $next..$((next + count - 1))" >"$work/$i.range"
  next=$((next + count))
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
wall=$(( $(date +%s) - start ))
violations=$(cat "$work"/*.log | grep -c 'Failure$' || true)
sanitizer=$(cat "$work"/*.log | grep -c 'ERROR: \(Address\|Leak\)Sanitizer\|runtime error' || true)
sizes=$(( seeds < 17 ? seeds : 17 ))
total=$(( frames * seeds ))
echo "soak: $total frames, seeds $first..$((first + seeds - 1)) in $processes processes," \
  "$sizes of 17 field sizes, $violations violations, $sanitizer sanitizer reports," \
  "${wall} s wall ($(( total / (wall > 0 ? wall : 1) / processes )) frames/s a process)"
if [ $status != 0 ] || [ "$violations" != 0 ] || [ "$sanitizer" != 0 ]; then
  grep -h -B2 -A6 'Failure$\|ERROR: \|runtime error' "$work"/*.log | head -80
  exit 1
fi
