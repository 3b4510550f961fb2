# Sourced by the scripts that run the Windows program under Wine: the cross
# build, the 32-bit prefix, a private X display (tools/display.sh) and one
# persistent wine server, and stopping what was started.
. "$(dirname "${BASH_SOURCE[0]}")/display.sh"
server_pid=""

# Configures the cross build in the given folder once, then builds the
# given targets (all without any).
build_windows_program() {
  local build=$1
  shift
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
  fi
  cmake --build "$build" "$@"
}

# Makes the prefix $WINEPREFIX once. After the first boot the wine server is
# restarted once, or every later start of Wine's desktop stalls for
# seconds. Marker files tell a finished prefix from one whose making was
# interrupted; a prefix made by anyone else is used as it is and never
# removed.
ensure_wine_prefix() {
  [ -f "$WINEPREFIX/.korvanix-ready" ] && return 0
  if [ -e "$WINEPREFIX" ] && [ ! -f "$WINEPREFIX/.korvanix-making" ]; then
    [ -f "$WINEPREFIX/system.reg" ] && return 0
    echo "$WINEPREFIX exists and is not a Wine prefix; move it away" >&2
    return 1
  fi
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  touch "$WINEPREFIX/.korvanix-making"
  echo "making the Wine prefix $WINEPREFIX" >&2
  WINEARCH=win32 wineboot -i </dev/null >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w
  touch "$WINEPREFIX/.korvanix-ready"
}

# Under a window manager Wine has the manager draw the frame of every
# window, and the game's own caption (its status tiles, and the emblem that
# opens the system menu) is never seen. Korvanix.exe's windows are left
# undecorated instead, a per-program setting of Wine's: the game paints its
# frame, and the window manager still places, focuses, minimises and
# restores the window. The command as the Windows zip's README.txt gives
# it for a player's own prefix; use_game_frame runs it in $WINEPREFIX.
game_frame_command='wine reg add "HKCU\Software\Wine\AppDefaults\Korvanix.exe\X11 Driver" /v Decorated /d N /f'
use_game_frame() {
  eval "$game_frame_command" </dev/null >/dev/null 2>&1
}

# One persistent wine server for every Wine call of the run. Sets
# server_pid; when another run's server holds the prefix, ours ends at once.
start_wine_server() {
  wineserver -f -p </dev/null >/dev/null 2>&1 &
  server_pid=$!
}

# Stops the wine server when it is still ours, then the X server.
stop_wine_session() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    wineserver -k 2>/dev/null || true
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
