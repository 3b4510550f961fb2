#!/usr/bin/env bash
# The Linux program under a small window manager (openbox) on a private
# Xvfb display: Esc minimises the game behind the boss title, restoring the
# window through the window manager ends boss mode, the stored placement
# (the outer window) comes back unchanged from one start to the next, and
# Alt+Enter twice from a maximised window leaves it maximised.
#
# usage: window_manager.sh KORVANIX
set -u
game_exe=$1
. "$(dirname "$0")/../checks.sh"
begin_linux_test

command -v openbox >/dev/null || fail "openbox is needed (tools/setup.sh installs it)"
start_test_display
export XDG_CONFIG_HOME=$work/config
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
settings=$XDG_CONFIG_HOME/korvanix/settings.ini
mkdir -p "$(dirname "$settings")"
printf '[Korvanix]\nLicenseRead=dword:00000001\nWindowX=100\nWindowY=80\nWindowW=662\nWindowH=545\n' \
  >"$settings"

start() {
  "$game_exe" >>"$work/log" 2>&1 &
  game=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Korvanix$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] && sleep 1
}
stop() {
  kill -TERM "$game"
  wait "$game"
  local status=$?
  game=""
  return $status
}
state() { xprop -id "$window" WM_STATE 2>/dev/null | awk '/window state/ { print $3 }'; }
wait_for() {  # title, state
  for _ in $(seq 50); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && [ "$(state)" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
placement() { grep '^Window' "$settings" | tr '\n' ' '; }

start || fail "the window did not open"
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key Escape
check "Esc minimises the game behind the boss title" wait_for "Windows Help" Iconic
xdotool windowactivate --sync "$window" 2>/dev/null
check "restoring the window ends boss mode" wait_for Korvanix Normal
check "the game ends cleanly" stop
first=$(placement)
start || fail "the window did not open again"
check "the second game ends cleanly" stop
second=$(placement)
echo "placement after the first start: $first; after the second: $second"
check "the placement does not move from one start to the next" test "$first" = "$second"
check "and is the one stored before" test "$first" = "WindowX=100 WindowY=80 WindowW=662 WindowH=545 "

# Alt+Enter from a maximised window and again: maximised as before.
net_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null; }
shows() {  # STATE...: each is in the window's _NET_WM_STATE
  local s
  for _ in $(seq 50); do
    s=$(net_state)
    for want; do [[ $s == *_NET_WM_STATE_$want* ]] || { sleep 0.1; continue 2; }; done
    return 0
  done
  return 1
}
sed -i 's/^Maximized=.*//' "$settings"
echo "Maximized=1" >>"$settings"
start || fail "the window did not open maximised"
check "the window opens maximised" shows MAXIMIZED_VERT MAXIMIZED_HORZ
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key alt+Return
check "Alt+Enter makes it fullscreen" shows FULLSCREEN
xdotool key alt+Return
check "and Alt+Enter again gives the maximised window back" shows MAXIMIZED_VERT MAXIMIZED_HORZ
echo "after the second Alt+Enter: $(net_state)"
check "not fullscreen" test "$(net_state | grep -c FULLSCREEN)" = 0
check "the maximised game ends cleanly" stop
summary
