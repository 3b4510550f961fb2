# Sourced by the shell tests: check DESCRIPTION COMMAND... counts a check
# that passed or failed (and says which failed), fail says why a test
# cannot go on and ends it, and summary prints the count and gives the
# test's status. Below them what several tests share: the largest
# recording, a Linux test's folder, display and cleanup, and waiting for
# an X window and its title.
passed=0 failed=0
check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
fail() { echo "FAILED: $*"; echo "$passed passed, $((failed + 1)) failed"; exit 1; }
summary() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ]
}

# The largest recording the limits allow, into FILE: 64 MiB of the
# shortest event lines (all of frame 1), then "end 99"; and the peak
# resident memory of process PID so far, in kB, with the bound a program
# of a 64 MiB recording keeps to (twice the recording and the program's
# own 40 MB).
largest_recording() {
  local header=$'korvanix-recording 1\nseed 7\nhigh 0\n'
  local lines=$((((64 << 20) - ${#header} - 7) / 7))
  { printf %s "$header"; yes '1 open' | head -n "$lines"; printf 'end 99\n'; } > "$1"
}
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
largest_bound_kb=$((2 * (64 << 10) + 40000))
# The check that process PID's peak so far is within the bound (and EXTRA
# kB more), the peak said first.
check_largest_peak() {  # PID [EXTRA]
  local peak limit=$((largest_bound_kb + ${2:-0}))
  peak=$(peak_kb "$1")
  echo "peak resident memory ${peak:-unknown} kB for a recording of $((64 << 10)) kB"
  check "  within about twice its size (${peak:-?} <= $limit kB)" test "${peak:-999999999}" -le "$limit"
}

# A private Xvfb of 1024 x 768 for a test of the Linux program: its pid in
# $xvfb (for the test's cleanup), its display exported as DISPLAY, the
# display's number written into $work/display. Xvfb and xdotool are needed.
start_test_display() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || fail "Xvfb and xdotool are needed"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" </dev/null >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -n 1 "$work/display")
}

# A Linux test's own folder in $work, and at its exit the game ($game,
# ended by the signal $game_signal, TERM unless set), its window manager
# ($wm) and its Xvfb ($xvfb) ended, those of them started, and the folder
# removed.
begin_linux_test() {
  work=$(mktemp -d)
  game="" wm="" xvfb=""
  trap end_linux_test EXIT
}
end_linux_test() {
  [ -n "$game" ] && kill -"${game_signal:-TERM}" "$game" 2>/dev/null
  local p
  for p in $wm $xvfb; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}

# Waits up to SECONDS (default 30) for a window titled exactly TITLE, with
# --shown a shown one (a box gone may leave its window behind): its id in
# $window (a caller's local window takes it instead of the global).
wait_for_window() {  # TITLE [SECONDS] [--shown]
  local shown=() _
  [ "${3:-}" = --shown ] && shown=(--onlyvisible)
  window=""
  for _ in $(seq $((${2:-30} * 10))); do
    window=$(xdotool search "${shown[@]}" --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  return 1
}
# Whether the title of $window is TITLE within 5 s.
title_becomes() {  # TITLE
  local _
  for _ in $(seq 50); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
