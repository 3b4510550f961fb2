# Sourced by the shell tests: check DESCRIPTION COMMAND... counts a check
# that passed or failed (and says which failed), fail says why a test
# cannot go on and ends it, and summary prints the count and gives the
# test's status.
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
