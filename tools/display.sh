# Sourced by the scripts that show a program on an X server of their own:
# start_private_display starts Xvfb on a free display number and exports
# DISPLAY; stop_private_display ends it.
xvfb_pid=""

# An X server of our own: Xvfb picks a free display number and writes it
# when it is ready. Sets xvfb_pid and exports DISPLAY.
start_private_display() {
  local file
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$file" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$file" ]; then
    rm -f "$file"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=:$(head -n 1 "$file")
  rm -f "$file"
}

stop_private_display() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
}
