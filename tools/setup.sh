#!/usr/bin/env bash
# Installs what building, playing and testing the game need, from Debian's
# packages, and only what is missing. Safe to run again and again: when
# everything is present it installs nothing.
#
# usage: tools/setup.sh [play | wine | web | board | bench | test | release]
#   play: what the Linux program needs (compiler, CMake, Ninja, SDL2 and
#         SDL2_ttf, the DejaVu fonts its boxes are written in, zlib for
#         its icons)
#   wine: what the Windows program needs under Wine (its cross build, Wine)
#   web:  what the web build needs (Debian's emscripten and node)
#   board: what the score board and the page it serves need
#   bench: what the measuring scripts need: for tools/measure-board.sh the
#         board, PostgreSQL and Python as for its tests, wrk to load it and
#         valgrind; for tools/measure-ticks.sh the X libraries its watcher
#         opens (DAMAGE and XTest)
#   test: everything the tests need (the default), with Debian's Chromium
#         and, from npm, the page tests' playwright-core (tests/web, at the
#         version its lock file pins; it never downloads a browser)
#   release: what tools/release.sh needs to make the downloads and to check
#         them: the builds, Wine, Xvfb, Chromium and playwright-core as for
#         the tests, with zip and unzip, dpkg-dev and file for the Debian
#         package's Depends (dpkg-shlibdeps), lintian and appstream
#         (appstreamcli) to check the package
set -euo pipefail

# The Linux program; the native tests and benchmarks and the fuzzers; the
# Windows cross build and Wine to run it; the X server, window manager and
# input tool the end-to-end tests drive the programs with; the packers.
play=(cmake ninja-build g++ libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core zlib1g-dev)
native=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)
# The score board (korvanix-board): HTTP, SQLite, PostgreSQL's client and
# libcrypto (and the headless tree it is built in configures its tests and
# benchmarks); its own tests start a PostgreSQL 15 of their own, in Python.
board=(cmake ninja-build g++ libcpp-httplib-dev libsqlite3-dev libpq-dev libssl-dev libgtest-dev libbenchmark-dev)
board_test=(postgresql python3)
bench=(wrk valgrind libxdamage1 libxtst6)
cross=(cmake ninja-build g++-mingw-w64-i686 binutils-mingw-w64-i686)
wine=(wine wine32:i386)
web=(cmake ninja-build emscripten nodejs)
desktop=(xvfb xdotool x11-utils xfonts-base openbox)
browser=(chromium)
# Packing the downloads and unpacking them again to check them.
release=(zip unzip dpkg-dev file lintian appstream)
# npm comes with some builds of node; Debian's node has it apart.
command -v npm >/dev/null 2>&1 || browser+=(npm)

case "${1:-test}" in
  play) wanted=("${play[@]}") ;;
  wine) wanted=("${cross[@]}" "${wine[@]}") ;;
  web) wanted=("${web[@]}") ;;
  board) wanted=("${board[@]}" "${web[@]}") ;;
  bench) wanted=("${board[@]}" "${board_test[@]}" "${bench[@]}") ;;
  test) wanted=("${play[@]}" "${native[@]}" "${board[@]}" "${board_test[@]}" "${cross[@]}" "${wine[@]}" "${web[@]}" "${desktop[@]}"
              "${browser[@]}") ;;
  release) wanted=("${play[@]}" "${cross[@]}" "${wine[@]}" "${web[@]}" "${desktop[@]}"
                 "${browser[@]}" "${release[@]}") ;;
  *) echo "usage: $0 [play | wine | web | board | bench | test | release]" >&2; exit 2 ;;
esac

missing=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in "${wanted[@]}"; do
  have "$p" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}" >&2
  if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The page tests' driver, once for each version of the lock file.
case "${1:-test}" in test | release)
  tests_web=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/web" && pwd)
  stamp=$tests_web/node_modules/.installed-from-lock
  if ! cmp -s "$tests_web/package-lock.json" "$stamp" 2>/dev/null; then
    echo "setup: installing the page tests' playwright-core from npm" >&2
    (cd "$tests_web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund >&2)
    cp "$tests_web/package-lock.json" "$stamp"
  fi
esac
