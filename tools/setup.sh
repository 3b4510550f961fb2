#!/usr/bin/env bash
# Installs what building, playing and testing the game need, from Debian's
# packages, and only what is missing. Safe to run again and again: when
# everything is present it installs nothing.
set -euo pipefail

# Native build and tests, the Windows cross build, Wine to run it, and the
# X server and input tool the end-to-end tests drive it with.
native=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)
cross=(g++-mingw-w64-i686 binutils-mingw-w64-i686)
wine=(wine wine32:i386)
desktop=(xvfb xdotool x11-utils)

missing=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in "${native[@]}" "${cross[@]}" "${wine[@]}" "${desktop[@]}"; do
  have "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
