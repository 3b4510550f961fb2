# Sourced by the soaks that play a real program with xdotool
# (tools/measure-wine.sh, tools/soak-linux.sh): the game's window by title,
# boss mode in and out, and one random input event at a time. The caller
# sets window and may read held_keys, boss_ok and boss_failed.
held_keys=()
boss_ok=0
boss_failed=0
key_controls=(Tab Left Right Down Up space s)
# F10 comes to Windows as a system key, which the game takes as the other F-keys.
key_others=(F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 plus minus n)

title() { xdotool getwindowname "$window" 2>/dev/null || echo "?"; }
wait_title() {
  local i
  for i in $(seq 50); do
    [ "$(title)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
release_keys() {
  if [ ${#held_keys[@]} -gt 0 ]; then xdotool keyup "${held_keys[@]}"; held_keys=(); fi
}

# Esc into boss mode ("Windows Help") and Esc out again.
boss_mode() {
  release_keys
  xdotool key Escape
  if ! wait_title "Windows Help"; then
    echo "boss mode did not start: title \"$(title)\""
    boss_failed=$((boss_failed + 1))
    return
  fi
  sleep 1
  xdotool key Escape
  if wait_title "Korvanix"; then
    boss_ok=$((boss_ok + 1))
  else
    echo "boss mode did not end: title \"$(title)\""
    boss_failed=$((boss_failed + 1))
  fi
}

# One event, then a pause of 0.1 to 0.4 s: mostly a ship control pressed or
# let go, else another key, now and then boss mode.
random_key_event() {
  local r=$((RANDOM % 100)) key k kept
  if [ $r -lt 70 ]; then
    key=${key_controls[$((RANDOM % ${#key_controls[@]}))]}
    if [[ " ${held_keys[*]} " == *" $key "* ]]; then
      xdotool keyup "$key"
      kept=()
      for k in "${held_keys[@]}"; do [ "$k" = "$key" ] || kept+=("$k"); done
      held_keys=("${kept[@]}")
    else
      xdotool keydown "$key"
      held_keys+=("$key")
    fi
  elif [ $r -lt 97 ]; then
    xdotool key "${key_others[$((RANDOM % ${#key_others[@]}))]}"
  else
    boss_mode
  fi
  sleep "0.$((RANDOM % 4 + 1))"
}
