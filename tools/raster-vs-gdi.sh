#!/usr/bin/env bash
# Whether the shared rasteriser draws what GDI draws: builds
# tests/wine/raster_vs_gdi.cpp natively with hosts/raster and for Windows,
# draws the same random scenes with both (GDI under Wine, on a private X
# display, from the prefix build/wine-cost) and prints, for each scene, the
# pixels GDI lit and the pixels the rasteriser drew otherwise.
#
# usage: tools/raster-vs-gdi.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. tools/wine-prefix.sh
bash tools/setup.sh
build=$root/build/raster-vs-gdi
mkdir -p "$build"
flags=(-std=c++17 -O2 -Wall -Wextra -Werror -I"$root")
g++ "${flags[@]}" -o "$build/raster_vs_gdi" tests/wine/raster_vs_gdi.cpp hosts/raster/raster.cpp \
  hosts/raster/changes.cpp hosts/raster/convert.cpp
i686-w64-mingw32-g++ "${flags[@]}" -static -o "$build/raster_vs_gdi.exe" \
  tests/wine/raster_vs_gdi.cpp -lgdi32
export WINEPREFIX=$root/build/wine-cost
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap stop_wine_session EXIT
start_private_display
ensure_wine_prefix
start_wine_server
cd "$build"
wine raster_vs_gdi.exe gdi.bin </dev/null >/dev/null
./raster_vs_gdi raster.bin gdi.bin
