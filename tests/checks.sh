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
