#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 10 by default) from its kept seeds; any crash, hang or
# sanitizer report fails the run and leaves the input in build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKORVANIX_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/fuzz -j "$(nproc)"
mkdir -p build/fuzz/crashes
for target in fuzz_settings fuzz_sim_input; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  cp -n tests/fuzz/seeds/$target/* "$corpus"/
  echo "fuzzing $target for ${seconds}s"
  build/fuzz/fuzz/$target -max_total_time="$seconds" -timeout=5 -max_len=512 \
    -artifact_prefix=build/fuzz/crashes/$target- -print_final_stats=1 "$corpus" 2>&1 |
    grep -E '^(stat::number_of_executed_units|==|SUMMARY|Done)' || true
  test "${PIPESTATUS[0]}" = 0
done
