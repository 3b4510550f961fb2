#!/usr/bin/env bash
# The Windows side of the tests: builds the cross build in build/win32,
# makes a 32-bit Wine prefix in build/wine-prefix (once), starts a private X
# server and a persistent wine server, runs the build's tests under Wine and
# stops everything it started, whatever happens.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=$root/build/win32

bash tools/setup.sh

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
fi
cmake --build "$build"

export WINEPREFIX=$root/build/wine-prefix
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=""
server_pid=""
display_file=""
stop_all() {
  # Only a server that is still ours: when another run's server held the
  # prefix, ours ended at once and the other one is left alone.
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    wineserver -k 2>/dev/null || true
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  [ -z "$display_file" ] || rm -f "$display_file"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# A display of our own: Xvfb picks a free number and writes it when ready.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "test-wine: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$display_file" ] || { echo "test-wine: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$display_file")

. tools/wine-prefix.sh
ensure_wine_prefix

# One persistent server for every Wine call of the run.
wineserver -f -p </dev/null >/dev/null 2>&1 &
server_pid=$!

# Wine itself maps the whole window, frame included: there is no window
# manager on this display.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null

cd "$build"
ctest --output-on-failure "$@"
