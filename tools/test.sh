#!/usr/bin/env bash
# Builds everything and runs every test: the native unit and scenario tests
# (the Linux program's among them), the same unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the simulator built for
# the web under node and the page in headless Chromium (its sound too; also
# served by the score board, whose own tests over HTTP on SQLite and
# PostgreSQL are among the native ones), the Windows build, and its tests
# under Wine and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc)

echo "== native build and tests"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/native -j "$jobs"
ctest --test-dir build/native --output-on-failure -j "$jobs"

echo "== sanitizer build and tests"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANIX_SANITIZE=ON > /dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== web build: the simulator under node against the native one, the page in Chromium"
node tests/web/serve_test.js
tools/build-web.sh >/dev/null
bash tests/web/sim_node.sh build/web/korvanix-sim build/native/korvanix-sim
node tests/web/page_test.js build/web/page build/native/korvanix-sim
node tests/web/sound_test.js build/web/page build/native/korvanix-sim
node tests/web/board_page_test.js build/native/korvanix-board build/web/page

echo "== Windows build and tests under Wine"
tools/test-wine.sh

echo "== fuzzing the settings, the simulator's input, recordings and the settings file"
FUZZ_SECONDS=${FUZZ_SECONDS:-10} tools/fuzz.sh
