#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 10 by default) from its kept seeds (tests/fuzz/seeds/) and
# the corpus earlier runs left in build/fuzz/corpus; any crash, hang or
# sanitizer report fails the run, after every target has had its turn, and
# leaves the input in build/fuzz/crashes (run the target on that file to see
# the report and, for a failed check, its line).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKORVANIX_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/fuzz -j "$(nproc)"
mkdir -p build/fuzz/crashes build/fuzz/logs

# Each target with the longest input it is given: the simulator's input as
# before, a recording past the 4096-byte line limit, a settings file past
# its 512 lines.
targets="fuzz_settings:4096 fuzz_sim_input:512 fuzz_recording:8192 fuzz_settings_file:4096"

failed=""
for entry in $targets; do
  target=${entry%%:*}
  max_len=${entry#*:}
  corpus=build/fuzz/corpus/$target
  log=build/fuzz/logs/$target.log
  mkdir -p "$corpus"
  cp -n tests/fuzz/seeds/$target/* "$corpus"/
  dict=()
  if [ -f tests/fuzz/$target.dict ]; then dict=(-dict=tests/fuzz/$target.dict); fi
  echo "fuzzing $target for ${seconds}s"
  # The targets' own warnings on standard error are left out (-close_fd_mask);
  # libFuzzer's lines and the sanitizers' reports still come.
  status=0
  build/fuzz/fuzz/$target -max_total_time="$seconds" -timeout=5 -max_len="$max_len" \
    "${dict[@]}" -close_fd_mask=2 -artifact_prefix=build/fuzz/crashes/$target- \
    -print_final_stats=1 "$corpus" > "$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|==|SUMMARY|Done)|^#[0-9]+[[:space:]]+DONE' "$log" || true
  if [ "$status" != 0 ]; then
    echo "$target failed (exit status $status): see $log and build/fuzz/crashes/"
    failed="$failed $target"
  fi
done
if [ -n "$failed" ]; then
  echo "fuzzing failed:$failed"
  exit 1
fi
