#!/usr/bin/env bash
# The Windows side of the tests: builds the cross build in build/win32,
# makes a 32-bit Wine prefix in build/wine-prefix (once), starts a private X
# server and a persistent wine server, runs the build's tests under Wine and
# stops everything it started, whatever happens.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=$root/build/win32
. tools/wine-prefix.sh

bash tools/setup.sh
build_windows_program "$build"

export WINEPREFIX=$root/build/wine-prefix
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap stop_wine_session EXIT
trap 'exit 130' INT TERM
start_private_display
ensure_wine_prefix
start_wine_server

# Wine itself maps the whole window, frame included: there is no window
# manager on this display.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null

cd "$build"
ctest --output-on-failure "$@"
