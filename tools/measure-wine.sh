#!/usr/bin/env bash
# Measures the real program under Wine and Xvfb, each of its own (a prefix
# in build/measure-wine-prefix, a private X display, a persistent wine
# server), and stops everything it started, whatever happens:
#
# 0. CPU against a yardstick: Korvanix.exe and tests/wine/empty_timer.cpp
#    (a window of the game's styles with a 50 ms timer that does nothing),
#    both with a 640 x 480 client, run alternately PAIRS times (default 5)
#    for PAIR seconds each (default 60); the CPU time of every thread of
#    the program and of the wine server over each run (the scheduler's
#    nanoseconds, /proc/PID/task/*/schedstat) is a share of one core, and
#    the ratio of the two programs' means is printed, with the X server's
#    share beside (work moved into it is no saving). With --keys, the X
#    keys named (xdotool's names, e.g. "space Left") are held down into
#    each program's window alike from 1 s after it shows, and the span
#    starts 3 s after they went down, when they auto-repeat: 1.2 at most
#    wanted then, 1.5 without. With --seed, every run of the game starts
#    from that seed (/seed N), so that the runs play much the same game.
# 1. CPU: Korvanix.exe plays on its own for IDLE seconds (default 60) and
#    the CPU time of the game's process, of the wine server and of the X
#    server is read from /proc/PID/stat (utime + stime) before and after,
#    as a share of one core.
# 2. Soak: SOAK seconds (default 240) of random real key input through
#    xdotool (held ship controls, F-keys, + - n, Esc twice for boss mode and
#    back) while tests/wine/gdi_count.cpp checks every few seconds that the
#    window answers a WM_NULL and counts the GDI objects the process holds.
#    The soak passes when every WM_NULL was answered, boss mode came and
#    went each time, the GDI count did not grow, the GDI count and the
#    resident memory at the end are within 5 % of their values after the
#    first minute, and the program ended with exit code 0 when closed.
#
# With --busy, a second CPU reading of IDLE seconds follows the first, in
# a crowded game: level 12, fire and a turn key held.
#
# With --record, the pairs compare the program with itself recording
# (/record) and the program plain, and the game of parts 1 and 2 is
# recorded into build/measure-win32/measure.rec, which the native
# korvanix-sim (build/native) then replays.
#
# usage: tools/measure-wine.sh [--pairs N] [--pair SECONDS] [--idle SECONDS]
#                              [--soak SECONDS] [--busy] [--record] [--keys KEYS]
#                              [--seed N] [--exe PATH]
# (0 for --pairs, --idle or --soak leaves that part out.)
# Environment: KORVANIX_MEASURE_DIR for the build directory (default
# build/measure-win32). The figures go to standard output; the logs stay in
# the build directory (measure-*.log).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

pairs=5
pair=60
idle=60
soak=240
busy=0
record=0
exe=""
pair_keys=()
seed_args=()
usage="usage: $0 [--pairs N] [--pair SECONDS] [--idle SECONDS] [--soak SECONDS] [--busy] [--record] [--keys KEYS] [--seed N] [--exe PATH]"
while [ $# -gt 0 ]; do
  case "$1" in
    --pairs) pairs=$2; shift 2 ;;
    --pair) pair=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --soak) soak=$2; shift 2 ;;
    --exe) exe=$(realpath "$2"); shift 2 ;;
    --busy) busy=1; shift ;;
    --record) record=1; shift ;;
    --keys) read -r -a pair_keys <<<"$2"; shift 2 ;;
    --seed) seed_args=(/seed "$2"); shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

bash tools/setup.sh
. tools/wine-prefix.sh
build=${KORVANIX_MEASURE_DIR:-$root/build/measure-win32}
if [ -z "$exe" ]; then
  build_windows_program "$build" --target Korvanix >/dev/null
  exe=$build/Korvanix.exe
fi
mkdir -p "$build"
# The watcher is not part of the game's build: made here with the same
# cross compiler.
i686-w64-mingw32-g++ -std=c++17 -O2 -Wall -Wextra -Werror -static -I"$root" \
  -o "$build/gdi_count.exe" tests/wine/gdi_count.cpp -lntdll -lgdi32 -luser32
i686-w64-mingw32-g++ -std=c++17 -O2 -Wall -Wextra -Werror -static -mwindows \
  -o "$build/empty_timer.exe" tests/wine/empty_timer.cpp -lgdi32 -luser32

export WINEPREFIX=$root/build/measure-wine-prefix
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tick=$(getconf CLK_TCK)

game_pid=""
watch_pid=""
held_keys=()
stop_all() {
  if [ -n "${DISPLAY:-}" ] && [ ${#held_keys[@]} -gt 0 ]; then
    xdotool keyup "${held_keys[@]}" 2>/dev/null || true
  fi
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  stop_wine_session
}
trap stop_all EXIT
trap 'exit 130' INT TERM

start_private_display
ensure_wine_prefix
start_wine_server
sleep 0.5
if ! kill -0 "$server_pid" 2>/dev/null; then
  echo "measure-wine: the prefix has a wine server already" >&2
  exit 1
fi

# Wine maps the whole window itself; the settings start afresh, without the
# first-run notice.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null
wine reg delete 'HKLM\SOFTWARE\Games\Korvanix' /f </dev/null >/dev/null 2>&1 || true
wine reg add 'HKLM\SOFTWARE\Games\Korvanix' /v LicenseRead /t REG_DWORD /d 1 /f \
  </dev/null >/dev/null
# The game's window at (0, 0) with a 640 x 480 client, as the yardstick's.
read -r game_w game_h < <(wine "$build/empty_timer.exe" --game-size </dev/null | tr -d '\r')
for value in "WindowX 0" "WindowY 0" "WindowW $game_w" "WindowH $game_h"; do
  set -- $value
  wine reg add 'HKLM\SOFTWARE\Games\Korvanix' /v "$1" /d "$2" /f </dev/null >/dev/null
done

# utime + stime of a process, in clock ticks.
ticks() {
  awk '{ s = $0; sub(/^.*\) /, "", s); split(s, f, " "); print f[12] + f[13] }' "/proc/$1/stat"
}
now() { date +%s.%N; }
share() { awk -v t="$1" -v s="$2" -v k="$tick" 'BEGIN { printf "%.2f", 100 * t / k / s }'; }

# The processes of this prefix other than the game and the watcher: Wine's
# own services, started with the prefix.
wine_helpers() {
  local p
  for p in /proc/[0-9]*; do
    p=${p#/proc/}
    [ "$p" = "$game_pid" ] && continue
    [ "$p" = "$server_pid" ] && continue
    [ "$p" = "$xvfb_pid" ] && continue
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null |
      grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    { tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null | grep -q 'gdi_count' && continue
    echo "$p"
  done
}

cd "$build"

# CPU time of every thread of a process so far, in nanoseconds (the
# scheduler's own count: clock ticks are too coarse for shares under 1 %).
# A thread that ended took its time with it: the programs measured keep
# theirs.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'
}

# Runs one program under Wine for $pair seconds and prints its CPU share,
# the wine server's and the X server's, in percent of one core. With held
# keys, they go down 1 s after the program's window shows and the span
# starts 3 s after that (auto-repeat has begun); without, it starts 3 s
# after the window shows. $1: the program, $2: its window title, then its
# arguments.
run_share() {
  wine "$1" "${@:3}" </dev/null >>"$build/measure-pairs.log" 2>&1 &
  game_pid=$!
  local i shown=0
  for i in $(seq 100); do
    xdotool search --name "^$2\$" >/dev/null 2>&1 && { shown=1; break; }
    sleep 0.1
  done
  if [ "$shown" = 0 ]; then
    echo "measure-wine: $(basename "$1") showed no window titled $2 in 10 s" >&2
    exit 1
  fi
  if [ ${#pair_keys[@]} -gt 0 ]; then
    sleep 1
    held_keys=("${pair_keys[@]}")
    xdotool keydown "${held_keys[@]}"
  fi
  sleep 3
  local p0 s0 x0 t0 p1 s1 x1 t1
  p0=$(cpu_ns "$game_pid"); s0=$(cpu_ns "$server_pid"); x0=$(cpu_ns "$xvfb_pid"); t0=$(now)
  sleep "$pair"
  p1=$(cpu_ns "$game_pid"); s1=$(cpu_ns "$server_pid"); x1=$(cpu_ns "$xvfb_pid"); t1=$(now)
  if [ ${#held_keys[@]} -gt 0 ]; then
    xdotool keyup "${held_keys[@]}"
    held_keys=()
  fi
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  sleep 1
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v a="$t0" -v b="$t1" 'BEGIN {
    k = 1e7 * (b - a); printf "%.3f %.3f %.3f %.3f\n", (p + s) / k, p / k, s / k, x / k }'
}

# Runs $pairs pairs of two programs, the first of each pair first, and
# prints each pair and the mean shares with their ratio (program and wine
# server together; the X server's beside, since work moved into it is no
# saving). $1, $2: the names of the two, $3: the ratio wanted at most; then
# each run is a function (first_run, second_run) that prints one
# run_share line.
compare_pairs() {
  local firsts="" seconds="" n a b
  for n in $(seq "$pairs"); do
    a=$(first_run)
    b=$(second_run)
    echo "$a" | awk -v n="$n" -v an="$1" -v b="$b" -v bn="$2" '{
      split(b, q, " ")
      printf "pair %d: %s %.2f %% (program %.2f, wine server %.2f; X %.2f), " \
             "%s %.2f %% (program %.2f, wine server %.2f; X %.2f)\n",
             n, an, $1, $2, $3, $4, bn, q[1], q[2], q[3], q[4] }'
    firsts="$firsts $(echo "$a" | tr ' ' ,)"
    seconds="$seconds $(echo "$b" | tr ' ' ,)"
  done
  awk -v a="$firsts" -v b="$seconds" -v an="$1" -v bn="$2" -v want="$3" 'BEGIN {
    n = split(a, as, " "); split(b, bs, " ")
    for (i = 1; i <= n; i++) {
      split(as[i], p, ","); split(bs[i], q, ",")
      at += p[1]; bt += q[1]; ap += p[2]; bp += q[2]; asv += p[3]; bsv += q[3]
      ax += p[4]; bx += q[4]
    }
    printf "mean: %s %.2f %% (program %.2f, wine server %.2f; X %.2f), " \
           "%s %.2f %% (program %.2f, wine server %.2f; X %.2f)\n",
           an, at / n, ap / n, asv / n, ax / n, bn, bt / n, bp / n, bsv / n, bx / n
    printf "ratio %.2f (program and wine server; at most %s wanted), X server %+.2f %%\n",
           (at > 0 ? bt / at : 0), want, (bx - ax) / n
  }'
}

keys_note=""
ratio_wanted=1.5
if [ ${#pair_keys[@]} -gt 0 ]; then
  keys_note=", keys held: ${pair_keys[*]}"
  ratio_wanted=1.2
fi
load_note="load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$pairs" -gt 0 ] && [ "$record" = 1 ]; then
  echo "== CPU of $(basename "$exe") plain and recording (/record), 640 x 480 client," \
    "$pairs pairs of ${pair} s, program + wine server$keys_note ($load_note)"
  pair_recording=$(winepath -w "$build/measure-pair.rec")
  first_run() { run_share "$exe" "Korvanix" "${seed_args[@]}"; }
  second_run() { run_share "$exe" "Korvanix" "${seed_args[@]}" /record "$pair_recording"; }
  compare_pairs plain recording 1.10
  echo "the last recording: $(wc -c <"$build/measure-pair.rec") bytes in ${pair} s"
elif [ "$pairs" -gt 0 ]; then
  echo "== CPU of $(basename "$exe") and of an empty 50 ms timer program, 640 x 480 client," \
    "$pairs pairs of ${pair} s, program + wine server$keys_note ($load_note)"
  first_run() { run_share "$build/empty_timer.exe" "Empty timer"; }
  second_run() { run_share "$exe" "Korvanix" "${seed_args[@]}"; }
  compare_pairs "empty timer" game "$ratio_wanted"
fi
[ "$pairs" -gt 0 ] && echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$idle" -gt 0 ] || [ "$soak" -gt 0 ] || exit 0

recording_args=()
[ "$record" = 1 ] && recording_args=(/record "$(winepath -w "$build/measure.rec")")
wine "$exe" "${recording_args[@]}" </dev/null >"$build/measure-game.log" 2>&1 &
game_pid=$!
# The wine loader becomes the program itself: its command line names it.
command_line() { { tr '\0' ' ' <"/proc/$game_pid/cmdline"; } 2>/dev/null || true; }
for _ in $(seq 100); do
  command_line | grep -q 'Korvanix' && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if ! command_line | grep -q 'Korvanix'; then
  echo "measure-wine: process $game_pid is not the game:" >&2
  cat "$build/measure-game.log" >&2
  exit 1
fi
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Korvanix$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "measure-wine: no Korvanix window" >&2; exit 1; }
sleep 3  # past start-up

echo "$(basename "$exe") under $(wine --version), process $game_pid, display $DISPLAY"
echo "== CPU while the game plays on its own for ${idle} s (frame timer 50 ms)"
helpers=$(wine_helpers)
declare -A before
for p in $helpers; do before[$p]=$(ticks "$p" 2>/dev/null || echo 0); done
g0=$(ticks "$game_pid"); s0=$(ticks "$server_pid"); x0=$(ticks "$xvfb_pid"); t0=$(now)
sleep "$idle"
g1=$(ticks "$game_pid"); s1=$(ticks "$server_pid"); x1=$(ticks "$xvfb_pid"); t1=$(now)
span=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
h=0
busy_helpers=""
for p in $helpers; do
  d=$(( $(ticks "$p" 2>/dev/null || echo "${before[$p]}") - before[$p] ))
  h=$((h + d))
  [ "$d" -gt 0 ] || continue
  busy_helpers="$busy_helpers $(cat "/proc/$p/comm" 2>/dev/null) $(share "$d" "$span") %,"
done
echo "game process:        $(share $((g1 - g0)) "$span") % of one core" \
  "($((g1 - g0)) ticks in ${span} s)"
echo "wine server:         $(share $((s1 - s0)) "$span") %"
echo "Wine's services:     $(share "$h" "$span") %" \
  "($(echo $helpers | wc -w) processes;${busy_helpers%,})"
echo "X server (Xvfb):     $(share $((x1 - x0)) "$span") %"
echo "game + wine server:  $(share $((g1 - g0 + s1 - s0)) "$span") %"
echo "resident memory:     $(awk '/VmRSS/ { print $2, $3 }' "/proc/$game_pid/status")"

if [ "$busy" = 1 ]; then
  # Level 12 from F12, then the fire and turn keys held: asteroids, enemy
  # ships and the debris of every hit on the field.
  echo "== CPU in a busy game for ${idle} s: level 12 (F12), fire and turn held"
  xdotool key F12
  sleep 3
  held_keys=(space Left)
  xdotool keydown "${held_keys[@]}"
  sleep 2
  g0=$(ticks "$game_pid"); s0=$(ticks "$server_pid"); x0=$(ticks "$xvfb_pid"); t0=$(now)
  sleep "$idle"
  g1=$(ticks "$game_pid"); s1=$(ticks "$server_pid"); x1=$(ticks "$xvfb_pid"); t1=$(now)
  xdotool keyup "${held_keys[@]}"
  held_keys=()
  span=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  echo "game process:        $(share $((g1 - g0)) "$span") % of one core"
  echo "wine server:         $(share $((s1 - s0)) "$span") %"
  echo "X server (Xvfb):     $(share $((x1 - x0)) "$span") %"
fi

[ "$soak" -gt 0 ] || exit 0

. "$root/tools/random-keys.sh"

# Warm-up: every kind of input once, so that what Wine makes once and keeps
# (pens and bitmaps of the minimised window, caches of its own) is made
# before the counting starts.
for key in "${key_controls[@]}"; do xdotool keydown "$key"; sleep 0.2; xdotool keyup "$key"; done
for key in F3 plus minus n F1; do xdotool key "$key"; sleep 0.5; done
boss_mode
sleep 3

echo "== Soak: ${soak} s of random key input"
wine "$build/gdi_count.exe" $((soak + 10)) 3000 >"$build/measure-watch.log" 2>&1 &
watch_pid=$!
sleep 1
g0=$(ticks "$game_pid"); s0=$(ticks "$server_pid"); t0=$(now)
end=$(( $(date +%s) + soak ))
presses=0
RANDOM=7
soak_start=$(date +%s)
next_sample=$soak_start
: >"$build/measure-rss.log"
while [ "$(date +%s)" -lt "$end" ]; do
  kill -0 "$game_pid" 2>/dev/null || break
  if [ "$(date +%s)" -ge "$next_sample" ]; then
    echo "$(( $(date +%s) - soak_start )) $(awk '/VmRSS/ { print $2 }' "/proc/$game_pid/status")" \
      >>"$build/measure-rss.log"
    next_sample=$((next_sample + 5))
  fi
  random_key_event
  presses=$((presses + 1))
done
release_keys
g1=$(ticks "$game_pid" 2>/dev/null || echo "$g0"); s1=$(ticks "$server_pid"); t1=$(now)
span=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
alive=0
kill -0 "$game_pid" 2>/dev/null && alive=1
wait "$watch_pid" 2>/dev/null || true
watch_pid=""

echo "input events: $presses; game alive after the soak: $([ $alive = 1 ] && echo yes || echo NO)"
echo "CPU during the soak: game $(share $((g1 - g0)) "$span") %," \
  "wine server $(share $((s1 - s0)) "$span") %"
echo "boss mode on and off: $boss_ok times, failed $boss_failed"
awk '
  /^self-test/ { print "watcher " $0; next }
  /^t / {
    n++
    for (i = 1; i <= NF; i++) {
      if ($i == "answer") {
        if ($(i + 1) != "yes") missed++
        ms = $(i + 2)
        if (ms > worst) worst = ms
      }
      if ($i == "gdi") g[n] = $(i + 1)
      if ($i == "t") t[n] = $(i + 1)
    }
  }
  END {
    if (!n) { print "the watcher took no samples"; exit }
    printf "WM_NULL answered: %d of %d samples, slowest answer %.2f ms\n", n - missed, n, worst
    # Samples fall at any moment of a frame or paint: the lowest of a
    # stretch is the count between them.
    k = int(n / 3); if (k < 1) k = 1
    a = g[1]; for (i = 1; i <= k; i++) if (g[i] < a) a = g[i]
    b = g[n]; for (i = n - k + 1; i <= n; i++) if (g[i] < b) b = g[i]
    lo = g[1]; hi = g[1]
    for (i = 1; i <= n; i++) { if (g[i] < lo) lo = g[i]; if (g[i] > hi) hi = g[i] }
    printf "GDI objects held: %d to %d; lowest in the first third %d, in the last third %d: %s\n",
           lo, hi, a, b, (b > a) ? "GREW" : "no growth"
    line = "GDI objects over time:"
    step = int(n / 10); if (step < 1) step = 1
    for (i = 1; i <= n; i += step) line = line sprintf(" %ds:%d", t[i], g[i])
    print line
    # After the first minute against the end: the lowest of the samples of
    # the minute after it, and of the last 30 s.
    m = -1; e = -1
    for (i = 1; i <= n; i++) {
      if (t[i] >= 60 && t[i] < 120 && (m < 0 || g[i] < m)) m = g[i]
      if (t[i] >= t[n] - 30 && (e < 0 || g[i] < e)) e = g[i]
    }
    off = (m > 0 && (e - m > m * 0.05 || m - e > m * 0.05)) ? 1 : 0
    k = 0; for (i = n; i >= 1; i--) if (t[i] >= 60) k = i
    if (k && k < n) printf "GDI objects after the first minute %d, at the end %d: %s\n", m, e,
                           off ? "MORE THAN 5 % APART" : "within 5 %"
    else {
      print "GDI objects: too short to compare (it takes a sample at 60 s or later and one after it)"
      off = 2
    }
    printf "verdict %d %d %d %d\n", n, missed, (b > a) ? 1 : 0, off
  }' "$build/measure-watch.log" >"$build/measure-summary.log"
awk '
  { t[NR] = $1; r[NR] = $2 }
  END {
    if (!NR) exit
    m = -1; e = r[NR]
    for (i = 1; i <= NR; i++) if (t[i] >= 60 && m < 0) { m = r[i]; k = i }
    if (m < 0 || k == NR) {
      printf "resident memory %d kB to %d kB: too short to compare (it takes a sample at 60 s " \
             "or later and one after it)\n", r[1], e
      print "rss 2"; exit
    }
    off = (e - m > m * 0.05 || m - e > m * 0.05) ? 1 : 0
    printf "resident memory after the first minute %d kB, at the end %d kB (%+.1f %%): %s\n", m, e,
           100 * (e - m) / m, off ? "MORE THAN 5 % APART" : "within 5 %"
    print "rss " off
  }' "$build/measure-rss.log" >"$build/measure-rss-summary.log"
grep -v '^rss ' "$build/measure-rss-summary.log"
read -r _ rss_off < <(grep '^rss ' "$build/measure-rss-summary.log" || echo "rss 2")
grep -v '^verdict' "$build/measure-summary.log"
read -r _ samples missed grew gdi_off < <(grep '^verdict' "$build/measure-summary.log" ||
                                         echo "verdict 0 0 0 0")
problems=()
[ $alive = 1 ] || problems+=("the game ended during the soak")
[ "$samples" -gt 0 ] || problems+=("the watcher took no samples")
[ "$missed" = 0 ] || problems+=("$missed WM_NULL unanswered")
[ "$grew" = 0 ] || problems+=("the GDI count grew")
case $gdi_off in 0) ;; 2) problems+=("too short to compare the GDI count") ;;
  *) problems+=("the GDI count moved more than 5 %") ;; esac
case $rss_off in 0) ;; 2) problems+=("too short to compare the resident memory") ;;
  *) problems+=("the resident memory moved more than 5 %") ;; esac
[ $boss_failed = 0 ] || problems+=("boss mode failed $boss_failed times")

if [ $alive = 1 ]; then
  wine "$build/gdi_count.exe" --close >/dev/null 2>&1 || true
  code=0
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "the game did not end after WM_CLOSE"
    problems+=("no end after WM_CLOSE")
  else
    wait "$game_pid" || code=$?
    echo "exit code after WM_CLOSE: $code"
    [ "$code" = 0 ] || problems+=("exit code $code")
  fi
  game_pid=""
fi
if [ "$record" = 1 ]; then
  rec=$build/measure.rec
  echo "recording: $(wc -c <"$rec") bytes, $(wc -l <"$rec") lines, $(tail -n 1 "$rec")"
  sim=$root/build/native/korvanix-sim
  [ -x "$sim" ] || { cmake -S "$root" -B "$root/build/native" -G Ninja >/dev/null &&
    cmake --build "$root/build/native" --target korvanix-sim >/dev/null; }
  if "$sim" --replay "$rec" --max-frames 1000000 --every 1000000000 >/dev/null 2>"$build/measure-replay.log"; then
    echo "korvanix-sim replays it: every check agrees"
  else
    echo "korvanix-sim replay FAILED: $(cat "$build/measure-replay.log")"
    problems+=("the recording did not replay")
  fi
fi
if [ ${#problems[@]} -gt 0 ]; then
  printf 'soak FAILED: %s\n' "$(IFS=';'; echo "${problems[*]}")"
  exit 1
fi
echo "soak passed"
