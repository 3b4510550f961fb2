# Sourced by tools/test-wine.sh and tools/play.sh: makes the 32-bit Wine
# prefix $WINEPREFIX once. After the first boot the wine server is restarted
# once, or every later start of Wine's desktop stalls for seconds. Marker
# files tell a finished prefix from one whose making was interrupted; a
# prefix made by anyone else is used as it is and never removed.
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
