#!/usr/bin/env bash
# Runs one Windows program under Wine and returns its exit code: the test
# runner of the cross build. tools/test-wine.sh prepares the prefix, the X
# display and the wine server; this only fills in what is not yet set.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ -z "${DISPLAY:-}" ]; then
  echo "wine-run: no X display (DISPLAY is empty); run tools/test-wine.sh" >&2
  exit 2
fi
exec wine "$@" </dev/null
