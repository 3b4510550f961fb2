# What tools/measure-floors.sh and tools/measure-ticks.sh share, sourced
# after their options are read (hosts, korvanix, exe, page, out set): the
# programs to measure built where not given, the windows found, and a Wine
# session with the game's settings as both measure it.

wants() { case ",$hosts," in *",$1,"*) return 0 ;; *) return 1 ;; esac; }

# Builds what the hosts wanted need and was not given: korvanix (with the
# targets named, such as the Linux floor), Korvanix.exe and the floor
# empty_timer.exe ($out/empty_timer.exe), the page.
build_measured_programs() {  # extra native targets...
  local targets=("$@")
  if wants linux; then
    [ -n "$korvanix" ] || targets+=(korvanix)
    if [ ${#targets[@]} -gt 0 ]; then
      cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
      cmake --build build/native $(printf -- '--target %s ' "${targets[@]}") >/dev/null
    fi
    [ -n "$korvanix" ] || korvanix=$root/build/native/korvanix
  fi
  if wants wine; then
    if [ -z "$exe" ]; then
      build_windows_program "$root/build/measure-win32" --target Korvanix >/dev/null
      exe=$root/build/measure-win32/Korvanix.exe
    fi
    i686-w64-mingw32-g++ -std=c++17 -O2 -Wall -Wextra -Werror -static -mwindows \
      -o "$out/empty_timer.exe" tests/wine/empty_timer.cpp -lgdi32 -luser32
  fi
  if wants page && [ -z "$page" ]; then
    tools/build-web.sh >/dev/null
    page=$root/build/web/page
  fi
}

# The window whose title matches, once it is there (30 s at most).
find_window() {
  local w=""
  for _ in $(seq 300); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}

# A Wine session on a private display for the game: its own prefix under
# $out, Wine's window manager off, the notice read, and the game's window
# at (0, 0) with the floor's 640 x 480 client. Extra "NAME TEXT" pairs are
# stored among the game's values.
start_wine_game_session() {  # "NAME TEXT"...
  export WINEPREFIX=$out/wine-prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  local key='HKLM\SOFTWARE\Games\Korvanix' game_w game_h value
  start_private_display
  ensure_wine_prefix
  start_wine_server
  sleep 0.5
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null
  wine reg add "$key" /v LicenseRead /t REG_DWORD /d 1 /f </dev/null >/dev/null
  read -r game_w game_h < <(wine "$out/empty_timer.exe" --game-size </dev/null | tr -d '\r')
  for value in "WindowX 0" "WindowY 0" "WindowW $game_w" "WindowH $game_h" "$@"; do
    set -- $value
    wine reg add "$key" /v "$1" /d "$2" /f </dev/null >/dev/null
  done
}
