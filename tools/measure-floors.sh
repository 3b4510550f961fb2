#!/usr/bin/env bash
# Each host's CPU against its platform's floor, with keys held, in one
# command:
#
# - korvanix on Xvfb against korvanix-floor (tests/sdl/floor.cpp: SDL
#   started as the game starts it, the game's window drawn through its
#   software surface, the game's loop waiting for its 50 ms tick in
#   SDL_WaitEventTimeout, one 32 x 32 square moved a tick; with
#   --still-floor it shows nothing after its first frame);
# - Korvanix.exe under Wine on Xvfb against tests/wine/empty_timer.cpp (a
#   window of the game's styles and its 640 x 480 client with a 50 ms timer
#   whose ticks do nothing), the wine server's time added to each;
# - the page in headless Chromium against a page whose desynchronized
#   canvas changes one 32 x 32 square a 50 ms tick and reads the game
#   controllers as the game does (tools/measure-page.js), every thread of
#   every Chromium process counted (the browser's controller polling
#   thread's share given beside it).
#
# Each run holds Left and Space in the window (xdotool keydown; for the
# page the DevTools protocol's key events, repeating as X repeats them) and
# is measured from 3 s after the keys went down for WINDOW seconds
# (default 20): the nanoseconds every thread of the process spent on a CPU
# (/proc/PID/task/TID/schedstat, its first field), as a share of one core,
# and beside it the X server's share over the same window (work moved into
# the server is no saving). Program and floor run alternately, PAIRS
# pairs (default 3), program first. The table gives the means, their ratio
# (at most 1.2 wanted) and, for the page, its own work a frame timed in the
# page (the game's timers run and the present, at 640 x 480). The game
# plays with its "Sound" setting 0 (the floors make no sound); --sound
# leaves it on (its audio device, or the page's audio context from the
# first key, counted with the program). Every run of the game starts from
# the seed SEED (default 7), so that the runs play much the same game: how
# many objects there are to draw changes the figures more than anything
# else does. "--seed random" gives none (for builds without the option).
#
# usage: tools/measure-floors.sh [--pairs N] [--window SECONDS] [--hosts linux,wine,page]
#                                [--korvanix PATH] [--exe PATH] [--page FOLDER] [--name NAME]
#                                [--still-floor] [--sound] [--seed SEED]
# Without a program given, the current tree's is built (build/native,
# build/measure-win32, build/web/page); the floors are always this tree's.
# The logs stay in build/measure-floors-NAME (NAME default "current").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
pairs=3
window=20
hosts=linux,wine,page
korvanix="" exe="" page="" name=current
floor_args=()
sound=0
seed=7
usage="usage: $0 [--pairs N] [--window SECONDS] [--hosts linux,wine,page] [--korvanix PATH] [--exe PATH] [--page FOLDER] [--name NAME] [--still-floor] [--sound] [--seed SEED]"
while [ $# -gt 0 ]; do
  case "$1" in
    --pairs) pairs=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    --hosts) hosts=$2; shift 2 ;;
    --korvanix) korvanix=$(realpath "$2"); shift 2 ;;
    --exe) exe=$(realpath "$2"); shift 2 ;;
    --page) page=$(realpath "$2"); shift 2 ;;
    --name) name=$2; shift 2 ;;
    --still-floor) floor_args=(--still); shift ;;
    --sound) sound=1; shift ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

seed_args=() wine_seed_args=() page_seed_env=()
if [ "$seed" != random ]; then
  seed_args=(--seed "$seed") wine_seed_args=(/seed "$seed") page_seed_env=(KORVANIX_SEED="$seed")
fi

bash tools/setup.sh test >/dev/null
. tools/wine-prefix.sh
out=$root/build/measure-floors-$name
mkdir -p "$out"
. tools/measure-hosts.sh
build_measured_programs korvanix-floor

# Nanoseconds on a CPU of every thread of the processes given.
cpu_ns() {
  local total=0 pid f used _
  for pid in "$@"; do
    for f in /proc/"$pid"/task/*/schedstat; do
      read -r used _ <"$f" 2>/dev/null || continue
      total=$((total + used))
    done
  done
  echo "$total"
}
now_ns() { date +%s%N; }
percent() { awk -v n="$1" -v w="$2" 'BEGIN { printf "%.3f", 100 * n / w }'; }

program=""
held=0
stop_all() {
  if [ "$held" = 1 ]; then xdotool keyup Left space 2>/dev/null || true; fi
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  stop_wine_session
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# One run on X: the program (its pid in $program) with its window titled
# $1, keys held; prints "SHARE X_SHARE". $2: another pid whose threads count
# with the program's (the wine server), or "".
measure_on_x() {
  local w c0 x0 t0 c1 x1 t1
  w=$(find_window "$1")
  [ -n "$w" ] || { echo "measure-floors: no window $1" >&2; return 1; }
  sleep 2
  xdotool windowfocus "$w" 2>/dev/null || true
  xdotool keydown Left space
  held=1
  sleep 3
  c0=$(cpu_ns "$program" $2); x0=$(cpu_ns "$xvfb_pid"); t0=$(now_ns)
  sleep "$window"
  c1=$(cpu_ns "$program" $2); x1=$(cpu_ns "$xvfb_pid"); t1=$(now_ns)
  xdotool keyup Left space
  held=0
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
  echo "$(percent $((c1 - c0)) $((t1 - t0))) $(percent $((x1 - x0)) $((t1 - t0)))"
}

linux_run() {  # program|floor
  if [ "$1" = program ]; then
    "$korvanix" "${seed_args[@]}" >>"$out/linux.log" 2>&1 &
    program=$!
    measure_on_x '^Korvanix$' ""
  else
    build/native/tests/sdl/korvanix-floor "${floor_args[@]}" >>"$out/linux.log" 2>&1 &
    program=$!
    measure_on_x '^Korvanix floor$' ""
  fi
}

wine_run() {  # program|floor
  if [ "$1" = program ]; then
    wine "$exe" "${wine_seed_args[@]}" </dev/null >>"$out/wine.log" 2>&1 &
    program=$!
    measure_on_x '^Korvanix$' "$server_pid"
  else
    wine "$out/empty_timer.exe" </dev/null >>"$out/wine.log" 2>&1 &
    program=$!
    measure_on_x '^Empty timer$' "$server_pid"
  fi
  sleep 1
}

# The page's runs: "SHARE - WORK PADS" (no X server: headless Chromium
# draws by itself; PADS the share of the browser's controller polling
# thread, which both pages start).
page_run() {  # program|floor
  local what=floor line
  [ "$1" = program ] && what=$page
  line=$(env "${page_seed_env[@]}" node tools/measure-page.js cpu "$what" "$window")
  echo "$line" >>"$out/page.log"
  awk '{ printf "%.3f - %s %.3f\n", 100 * $2 / $4, $8, 100 * $10 / $4 }' <<<"$line"
}

table=()
# PAIRS alternated pairs of one host's runs; adds its line to the table.
measure_host() {  # host label runner
  local n p f ps="" fs="" pxs="" fxs="" works=""
  for n in $(seq "$pairs"); do
    $3 program >"$out/run"
    read -r p px pw pp <"$out/run"
    $3 floor >"$out/run"
    read -r f fx _ fp <"$out/run"
    if [ "$1" = page ]; then
      echo "$2 pair $n: program $p % (controller polling $pp %), floor $f % (controller" \
        "polling $fp %), the page's work $pw us a frame; load $(cut -d ' ' -f 1 /proc/loadavg)"
    else
      echo "$2 pair $n: program $p % (X server $px %), floor $f % (X server $fx %);" \
        "load $(cut -d ' ' -f 1 /proc/loadavg)"
    fi
    ps="$ps $p" fs="$fs $f" pxs="$pxs $px" fxs="$fxs $fx" works="$works $pw"
  done
  table+=("$(awk -v host="$2" -v p="$ps" -v f="$fs" -v px="$pxs" -v fx="$fxs" -v w="$works" '
    function mean(list,   a, n, i, t) { n = split(list, a, " "); for (i = 1; i <= n; i++) t += a[i]; return t / n }
    BEGIN {
      mp = mean(p); mf = mean(f)
      xs = (px ~ /-/) ? "-" : sprintf("%.3f %%", mean(px))
      xf = (fx ~ /-/) ? "-" : sprintf("%.3f %%", mean(fx))
      work = (w ~ /^[ -]*$/) ? "-" : sprintf("%.1f us", mean(w))
      printf "| %s | %.3f %% | %.3f %% | %.2f%s | %s | %s | %s |", host, mp, mf, mp / mf,
             (mp / mf <= 1.2 ? "" : " (over 1.2)"), xs, xf, work
    }')")
}

echo "== each host against its floor, Left and Space held: $pairs pairs of ${window} s windows from 3 s after the keys ($name)"
echo "load average at the start: $(cut -d ' ' -f 1-3 /proc/loadavg); the game from seed $seed"
export XDG_CONFIG_HOME=$out/config
mkdir -p "$XDG_CONFIG_HOME/korvanix"
printf '[Korvanix]\nLicenseRead=dword:00000001\n' >"$XDG_CONFIG_HOME/korvanix/settings.ini"
echo "the game's sound: $([ "$sound" = 1 ] && echo on || echo 'off ("Sound" 0)')"
if [ "$sound" = 0 ]; then
  printf 'Sound=0\n' >>"$XDG_CONFIG_HOME/korvanix/settings.ini"
  export KORVANIX_SOUND=0
fi
if wants linux; then
  start_private_display
  measure_host linux "korvanix$([ ${#floor_args[@]} = 0 ] || echo ' (still floor)')" linux_run
  stop_private_display
fi
if wants wine; then
  if [ "$sound" = 0 ]; then
    start_wine_game_session "Sound 0"
  else
    start_wine_game_session
    wine reg delete 'HKLM\SOFTWARE\Games\Korvanix' /v Sound /f </dev/null >/dev/null 2>&1 || true
  fi
  measure_host wine "Korvanix.exe under Wine (+ wine server)" wine_run
  stop_wine_session
fi
wants page && measure_host page "the page (all Chromium processes)" page_run
echo "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo
echo "| host | program | floor | ratio (at most 1.2) | X server, program | X server, floor | the page's work a frame |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${table[@]}"
