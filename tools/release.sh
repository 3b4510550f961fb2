#!/usr/bin/env bash
# Makes what a player downloads, in build/release/, named after the version
# in VERSION, checks every one of them by unpacking and starting it
# (tools/check-release.sh) and prints each with its size:
#   Korvanix-<version>-win32.zip     Korvanix.exe (stripped), README.txt, LICENSE.txt
#   korvanix_<version>_<arch>.deb    the Linux program, its menu entry, icons,
#                                    manual page and AppStream metadata
#   korvanix-web-<version>.zip       the page (index.html and every file beside it
#                                    in build/web/page), README.txt, LICENSE.txt
# Each zip's README.txt is the player's text for it (docs/README-win32.txt,
# docs/README-web.txt). The texts in the zips have Windows line ends.
#
# usage: tools/release.sh   (KORVANIX_MAINTAINER="Name <address>" sets the
#                            Debian package's Maintainer field)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. tools/wine-prefix.sh

bash tools/setup.sh release
version=$(head -n 1 VERSION)
if ! [[ $version =~ ^[0-9]+(\.[0-9]+)*$ ]]; then
  echo "release: VERSION holds \"$version\", not a version number" >&2
  exit 1
fi
out=$root/build/release
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
rm -rf "$out"
mkdir -p "$out"

# The given player's text as README.txt and the licence, as a Windows
# user's editor shows them.
crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"; }
texts() {
  crlf "$2" "$1/README.txt"
  crlf LICENSE.txt "$1/LICENSE.txt"
}
# A zip of the given folder's files, no folders in it.
pack() {
  (cd "$1" && zip -q -X -D "$2" ./*)
}

echo "== the Windows program"
build_windows_program build/win32 --target Korvanix >/dev/null
mkdir "$stage/win32"
i686-w64-mingw32-strip -o "$stage/win32/Korvanix.exe" build/win32/Korvanix.exe
texts "$stage/win32" docs/README-win32.txt
pack "$stage/win32" "$out/Korvanix-$version-win32.zip"

echo "== the Linux program's Debian package"
# With Debian's flags for its packages, every hardening among them
# (fortified functions, a read-only relocation table bound at start, PIE).
linux=build/release-linux
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANIX_HEADLESS=OFF \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
  ${KORVANIX_MAINTAINER:+"-DKORVANIX_MAINTAINER=$KORVANIX_MAINTAINER"} >/dev/null
cmake --build "$linux" >/dev/null
(cd "$linux" && cpack -G DEB -B "$stage/deb" >/dev/null)
mv "$stage/deb/korvanix_${version}_"*.deb "$out/"

echo "== the page"
tools/build-web.sh >/dev/null
mkdir "$stage/web"
find build/web/page -maxdepth 1 -type f -exec cp {} "$stage/web/" \;
texts "$stage/web" docs/README-web.txt
pack "$stage/web" "$out/korvanix-web-$version.zip"

echo "== checking each of them"
tools/check-release.sh "$out" "$version"

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
[ -z "$(git status --porcelain 2>/dev/null)" ] || commit="$commit with uncommitted changes"
echo "== Korvanix $version from $commit, in build/release/:"
for file in "$out"/*; do
  size=$(stat -c %s "$file")
  printf '  %-34s %9d bytes (%s)\n' "$(basename "$file")" "$size" "$(numfmt --to=iec-i --suffix=B "$size")"
done
