#!/usr/bin/env bash
# Checks the downloads that tools/release.sh made, each as a player gets it:
# what it holds, then unpacked into an empty folder and started on a clean
# system.
#   the Windows zip: its README.txt is docs/README-win32.txt, with the
#     command for Wine that tools/play.sh runs; then under Wine in a new
#     prefix of its own, with that command run, on a private Xvfb with a
#     window manager (openbox), from the unpacked folder: the window, with
#     the game's own caption and its status tiles, and the first-run notice
#     appear, and it ends with exit code 0 when told to close;
#   the Debian package: its fields and Depends; lintian finds nothing to
#     say of it (no error, warning or information) and appstreamcli
#     validates its metadata; installed with dpkg -i (as root, when no
#     korvanix is installed already; otherwise unpacked with dpkg -x into a
#     folder), the program started on a private Xvfb, its menu entry, icons,
#     manual page, changelog and copyright file in place, and removed again
#     with dpkg -r;
#   the page's zip: every file of the page as built, its README.txt
#     docs/README-web.txt; unpacked, served and played in headless Chromium
#     (tools/check-release-web.js).
# Neither README.txt links a picture.
# Every check is printed; the last line counts them.
#
# usage: tools/check-release.sh FOLDER VERSION
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
folder=$(cd "$1" && pwd)
version=$2
arch=$(dpkg --print-architecture)
cd "$root"
. tools/wine-prefix.sh
. tests/checks.sh
work=$(mktemp -d)
game=""       # the Linux program while it runs
wm=""         # the window manager while it runs
installed=""  # set while this script has the package installed
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  stop_wine_session
  [ -n "$installed" ] && dpkg -r korvanix >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# check, saying each check that passed too.
verify() {
  local before=$failed
  check "$@"
  [ "$failed" = "$before" ] && echo "ok   $1"
}

# The names in a zip, sorted, one a line.
zip_names() { unzip -Z1 "$1" | sort; }
# Whether every line of the files ends in CR LF.
crlf_only() {
  local file
  for file; do
    [ -s "$file" ] && ! grep -qv $'\r$' "$file" || return 1
  done
}
# Whether a text says what the repository's file says, line ends aside.
same_text() { [ -f "$2" ] && cmp -s <(tr -d '\r' <"$1") <(tr -d '\r' <"$2"); }
# Whether a text names no picture and links nothing the Markdown way.
no_pictures() { [ -f "$1" ] && ! grep -Eiq '!\[|\]\(|\.(png|jpe?g|gif|bmp|svg|ico)\b' "$1"; }
# Whether the screen shows the status tiles LEVEL and a heart (their
# pictures in resources/) in the top rows of the window with the given id:
# the game's own caption bar.
caption_tiles() {
  local x y w
  read -r x y w < <(xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
         /Width:/ { w = $NF } END { print x, y, w }')
  [ -n "$w" ] && python3 - "$x" "$y" "$w" resources/tile_level.bmp resources/tile_heart.bmp <<'EOF'
import struct, sys
sys.path.insert(0, "tools")
import xshot

def tile(path):  # a 16-colour BMP as rows of 0xRRGGBB, top row first
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    table = [struct.unpack_from("<BBB", data, 54 + 4 * i) for i in range(16)]
    stride = (width * 4 + 31) // 32 * 4
    rows = []
    for y in range(height):
        row = data[offset + stride * (height - 1 - y):]
        rows.append([])
        for x in range(width):
            b, g, r = table[row[x // 2] >> (0 if x % 2 else 4) & 15]
            rows[-1].append(r << 16 | g << 8 | b)
    return rows

x, y, w = (int(v) for v in sys.argv[1:4])
_, _, shown = xshot.grab(x, y, w, 40)
def found(t):
    return any(all(shown[j + r][i:i + 16] == t[r] for r in range(16))
               for j in range(40 - 15) for i in range(w - 15))
sys.exit(0 if all(found(tile(path)) for path in sys.argv[4:]) else 1)
EOF
}
# Whether a program carries the text, as UTF-16 (Windows resources) or
# as bytes.
has_utf16() {
  local pattern
  pattern=$(printf '%s' "$2" | od -An -tx1 -v | tr -d ' \n' | sed 's/../\\x&\\x00/g')
  LC_ALL=C grep -qaP "$pattern" "$1"
}
has_bytes() { LC_ALL=C grep -qaF "$2" "$1"; }
# Waits up to 30 s for a shown window whose whole title is the given one
# (message boxes too, which xdotool's search misses).
wait_window() {
  local id
  for _ in $(seq 150); do
    for id in $(xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" 'index($0, " " t " ") { print $1 }'); do
      xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
    done
    sleep 0.2
  done
  return 1
}
# Whether a package's Depends names the package.
depends_on() { tr ',' '\n' <<<"$1" | sed 's/^ *//; s/[ (].*//' | grep -qx "$2"; }
# Waits up to 20 s for a file the program's runner writes its exit code to;
# true when that code is 0.
exited_cleanly() {
  for _ in $(seq 100); do
    [ -s "$1" ] && break
    sleep 0.2
  done
  [ "$(cat "$1" 2>/dev/null)" = 0 ]
}
# A command with its output put away.
quietly() { "$@" >/dev/null; }
# Whether dpkg knows nothing of a package: neither installed nor left half.
package_absent() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)
  [ -z "$status" ] || [ "$status" = not-installed ]
}
# Whether a file is a PNG picture of the given size, square.
png_of_size() { file -b "$1" | grep -q "^PNG image data, $2 x $2,"; }

check_windows() {
  local zip=$folder/Korvanix-$version-win32.zip dir=$work/win32
  echo "-- $(basename "$zip")"
  [ -f "$zip" ] || { check "$(basename "$zip") was made" false; return; }
  verify "it holds Korvanix.exe, LICENSE.txt and README.txt" \
    test "$(zip_names "$zip" | tr '\n' ' ')" = "Korvanix.exe LICENSE.txt README.txt "
  mkdir "$dir"
  unzip -q "$zip" -d "$dir"
  verify "its texts have Windows line ends" crlf_only "$dir/README.txt" "$dir/LICENSE.txt"
  verify "its LICENSE.txt is the game's licence" same_text LICENSE.txt "$dir/LICENSE.txt"
  verify "its README.txt is the player's text for Windows" same_text docs/README-win32.txt "$dir/README.txt"
  verify "and links no picture" no_pictures "$dir/README.txt"
  verify "it gives the command for Wine that tools/play.sh runs" grep -qF "$game_frame_command" "$dir/README.txt"
  verify "the program carries the About box's \"Version $version\"" \
    has_utf16 "$dir/Korvanix.exe" "Version $version"

  export WINEPREFIX=$work/wine-prefix WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if ! start_private_display || ! ensure_wine_prefix 2>/dev/null; then
    check "a new Wine prefix on a private Xvfb" false
    return
  fi
  openbox >/dev/null 2>&1 &
  wm=$!
  start_wine_server
  use_game_frame  # as its README.txt says for a prefix of one's own
  (cd "$dir" && wine Korvanix.exe </dev/null >"$work/win32.log" 2>&1; echo $? >"$work/win32.exit") &
  verify "Korvanix.exe from the unpacked folder opens its window under Wine" wait_window Korvanix
  verify "and shows the first-run notice, as on a first start" wait_window "Korvanix License"
  local window
  window=$(xdotool search --name '^Korvanix$' 2>/dev/null | head -n 1)
  verify "under the window manager its own caption shows the status tiles" caption_tiles "$window"
  # Without /f, taskkill sends WM_CLOSE to the program's windows.
  wine taskkill /im Korvanix.exe </dev/null >/dev/null 2>&1
  verify "it closes when told to, with exit code 0" exited_cleanly "$work/win32.exit"
  kill "$wm" 2>/dev/null
  wm=""
  stop_wine_session
  server_pid="" xvfb_pid=""
}

check_debian() {
  local deb=$folder/korvanix_${version}_$arch.deb prefix
  echo "-- $(basename "$deb")"
  [ -f "$deb" ] || { check "$(basename "$deb") was made" false; return; }
  field() { dpkg-deb -f "$deb" "$1"; }
  verify "it is korvanix $version for $arch" \
    test "$(field Package) $(field Version) $(field Architecture)" = "korvanix $version $arch"
  echo "     Depends: $(field Depends)"
  verify "it depends on SDL2" depends_on "$(field Depends)" libsdl2-2.0-0
  verify "it depends on the C library" depends_on "$(field Depends)" libc6
  verify "it depends on SDL2_ttf and the fonts of its boxes" eval \
    'depends_on "$(field Depends)" libsdl2-ttf-2.0-0 && depends_on "$(field Depends)" fonts-dejavu-core'
  lintian -I --fail-on error,warning,info "$deb" >"$work/lintian.log" 2>&1
  verify "lintian finds nothing to say of it" test $? = 0
  grep -v '^running with root privileges' "$work/lintian.log"
  verify "it names a maintainer ($(field Maintainer))" \
    bash -c '[[ $1 =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]]' - "$(field Maintainer)"
  verify "it has a short description" test -n "$(field Description | head -n 1)"

  if [ "$(id -u)" = 0 ] && package_absent korvanix; then
    installed=yes
    verify "dpkg -i installs it" quietly dpkg -i "$deb"
    prefix=""
  else
    echo "     (not root, or a korvanix is installed already: unpacked with dpkg -x)"
    prefix=$work/deb-root
    verify "dpkg -x unpacks it" dpkg -x "$deb" "$prefix"
  fi
  verify "the program is $prefix/usr/games/korvanix" test -x "$prefix/usr/games/korvanix"
  verify "the program carries the About box's \"Version $version\"" \
    has_bytes "$prefix/usr/games/korvanix" "Version $version"
  verify "the menu entry starts it with its icon" \
    grep -qx 'Exec=korvanix' "$prefix/usr/share/applications/korvanix.desktop"
  local size
  for size in 16 32 48 128; do
    verify "the icon is there at ${size}x$size" \
      png_of_size "$prefix/usr/share/icons/hicolor/${size}x$size/apps/korvanix.png" "$size"
  done
  local icon=$prefix/usr/share/icons/hicolor/128x128/apps/korvanix.png
  verify "the icons are compressed (the 128-pixel one $(stat -c %s "$icon" 2>/dev/null) bytes)" \
    test "$(stat -c %s "$icon" 2>/dev/null || echo 99999)" -lt 4096
  local doc=$prefix/usr/share/doc/korvanix
  local metainfo=$prefix/usr/share/metainfo/org.example.korvanix.metainfo.xml
  verify "its copyright file is machine-readable, with the game's licence" eval \
    'grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" &&
    cmp -s <(sed "1,/^License:/d; s/^ //; s/^\.$//" "$doc/copyright") <(tr -d "\r" <LICENSE.txt | sed 1,2d)'
  verify "its changelog's last entry is version $version" \
    eval 'zcat "$doc/changelog.gz" | head -n 1 | grep -q "^korvanix ($version) "'
  verify "its manual page is there" \
    eval 'zcat "$prefix/usr/share/man/man6/korvanix.6.gz" | grep -q "^.TH KORVANIX 6 .*$version"'
  verify "appstreamcli validates its metadata" quietly appstreamcli validate --no-net "$metainfo"
  verify "which has the release $version" grep -q "<release version=\"$version\"" "$metainfo"

  if start_private_display; then
    mkdir -p "$work/home"
    HOME=$work/home XDG_CONFIG_HOME=$work/home/.config "$prefix/usr/games/korvanix" \
      >"$work/linux.log" 2>&1 &
    game=$!
    verify "the program opens its window" wait_window Korvanix
    verify "and shows the first-run notice, as on a first start" wait_window "Korvanix License"
    kill -TERM "$game"
    wait "$game"
    verify "it ends with exit code 0 when told to" test $? = 0
    game=""
    stop_private_display
  else
    check "a private Xvfb" false
  fi
  cat "$work/linux.log"

  if [ -n "$installed" ]; then
    verify "dpkg -r removes it again" quietly dpkg -r korvanix
    installed=""
    verify "and what it installed is gone" eval 'package_absent korvanix && [ ! -e /usr/games/korvanix ] &&
      [ ! -e /usr/share/applications/korvanix.desktop ] &&
      [ ! -e /usr/share/icons/hicolor/16x16/apps/korvanix.png ]'
  fi
}

check_web() {
  local zip=$folder/korvanix-web-$version.zip dir=$work/web
  echo "-- $(basename "$zip")"
  [ -f "$zip" ] || { check "$(basename "$zip") was made" false; return; }
  verify "it holds every file of the page as built, LICENSE.txt and README.txt" \
    test "$(zip_names "$zip")" = "$( (ls build/web/page; echo LICENSE.txt; echo README.txt) | sort)"
  verify "among them the page: index.html, index.js, index.wasm" \
    test "$(zip_names "$zip" | grep -cxE 'index\.(html|js|wasm)')" = 3
  mkdir "$dir"
  unzip -q "$zip" -d "$dir"
  verify "its LICENSE.txt is the game's licence" same_text LICENSE.txt "$dir/LICENSE.txt"
  verify "its README.txt is the player's text for the page" same_text docs/README-web.txt "$dir/README.txt"
  verify "and links no picture" no_pictures "$dir/README.txt"
  verify "the page plays in headless Chromium" node tools/check-release-web.js "$dir" "$version"
}

check_windows
check_debian
check_web
summary
