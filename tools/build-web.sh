#!/usr/bin/env bash
# Builds the web tree with Debian's emscripten into build/web: the page
# (build/web/page: index.html, index.js, index.wasm, and for installing it
# and playing offline manifest.webmanifest, its icons, apple-touch-icon.png,
# favicon.png and service-worker.js) and the simulator for
# node (build/web/korvanix-sim.js, and build/web/korvanix-sim, which runs
# it), whose traces are held against the native ones.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh web
# Debian's emcc runs on Debian's node modules; its cache is prebuilt and
# must be left as it is (no EM_CACHE).
export NODE_PATH=/usr/share/nodejs
build=$root/build/web
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build"
printf '#!/bin/sh\nexec node "%s/korvanix-sim.js" "$@"\n' "$build" >"$build/korvanix-sim"
chmod +x "$build/korvanix-sim"
