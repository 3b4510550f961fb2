#!/usr/bin/env bash
# What the score board does on this machine, on SQLite and on a PostgreSQL 15
# that this script starts in a folder of its own (as its tests do) and
# stops again:
# - verified uploads a second of recordings of five minutes (6000 frames
#   at 50 ms, each made by korvanix-sim --record from the random script of
#   its own seed, none the same as another; random play loses its first
#   game, the run, within a minute, and the board replays all of it), with
#   one verifier process (--workers 1) and with one a core (--workers =
#   nproc), each client uploading on a connection of its own each time and
#   on one it keeps;
# - reads a second of GET /api/runs?limit=100 and GET /api/runs/ID, and
#   their 99th-percentile answer time, from 64 clients at once (wrk), on
#   connections kept and on a connection for each request;
# - what one verification costs against korvanix-sim --replay of the same
#   recording: processor time, and instructions counted by callgrind.
# It builds korvanix-board and korvanix-sim in build/native and prints the
# figures as tables. Not a test: nothing here passes or fails.
#
# usage: tools/measure-board.sh [--seconds S] [--recordings N]
#   --seconds: how long each upload and each read run lasts at most (10)
#   --recordings: how many different recordings are made (800 a core, at
#         least 5000); an upload run that uses them all ends sooner
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cores=$(nproc)
seconds=10
count=$((800 * cores > 5000 ? 800 * cores : 5000))
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --recordings) count=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds S] [--recordings N]" >&2; exit 2 ;;
  esac
done
frames=6000
readers=64
helper=$root/tools/measure_board.py
pg_bin=/usr/lib/postgresql/15/bin

bash "$root/tools/setup.sh" bench
build=$root/build/native
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$build" --target korvanix-board korvanix-sim >&2
board_program=$build/korvanix-board
sim=$build/korvanix-sim
scripts=$build/tests/korvanix-random-script
if [ ! -x "$scripts" ]; then
  echo "measure-board: $scripts is missing: cmake --build build/native --target korvanix-random-script" >&2
  exit 2
fi

work=$(mktemp -d /tmp/measure-board.XXXXXX)
chmod 755 "$work"
board=""
pg_data=""
as_postgres=()
stop_board() {
  if [ -n "$board" ]; then
    kill -TERM "$board" 2>/dev/null || true
    wait "$board" 2>/dev/null || true
    board=""
  fi
}
finish() {
  stop_board
  if [ -n "$pg_data" ]; then
    "${as_postgres[@]}" "$pg_bin/pg_ctl" -D "$pg_data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap finish EXIT

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_board DB WORKERS: the board on a port of its own; sets board and port.
start_board() {
  "$board_program" --listen 127.0.0.1:0 --db "$1" --secret-file "$work/secret" --workers "$2" \
    --uploads-per-minute 1000000 >"$work/board.out" 2>"$work/board.err" &
  board=$!
  port=""
  for _ in $(seq 200); do
    port=$(sed -n 's|^listening on http://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$work/board.out")
    [ -n "$port" ] && return 0
    kill -0 "$board" 2>/dev/null || break
    sleep 0.05
  done
  echo "measure-board: the board did not start: $(cat "$work/board.err")" >&2
  exit 1
}

databases=0
# new_db STORE: a fresh database of the store, as the board's --db in db.
new_db() {
  databases=$((databases + 1))
  if [ "$1" = sqlite ]; then
    db=sqlite:$work/board$databases.db
  else
    psql -h 127.0.0.1 -p "$pg_port" -U board -d postgres -q -c "CREATE DATABASE board$databases" >/dev/null
    db=postgresql://board@127.0.0.1:$pg_port/board$databases
  fi
}

start_postgres() {
  pg_data=$work/pg
  pg_port=$(free_port)
  mkdir -m 700 "$pg_data"
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody: "$pg_data"
    as_postgres=(runuser -u nobody --)
  fi
  "${as_postgres[@]}" "$pg_bin/initdb" -D "$pg_data" -A trust -U board --no-sync >/dev/null
  "${as_postgres[@]}" "$pg_bin/pg_ctl" -D "$pg_data" -w -l "$pg_data/log" \
    -o "-p $pg_port -k $pg_data -c listen_addresses=127.0.0.1" start >/dev/null
}

field() { sed -n "s/.* $1 \([^ ]*\).*/\1/p; s/^$1 \([^ ]*\).*/\1/p" | head -n 1; }

# reads NAME PATH|LUA HEADER...: wrk's run from 64 clients, as "per_second p99_ms bad".
reads() {
  local name=$1 target=$2
  shift 2
  local args=(-t "$((cores < 4 ? cores : 4))" -c "$readers" -d "${seconds}s" --timeout 10s --latency "$@")
  if [[ $target == *.lua ]]; then
    wrk "${args[@]}" -s "$target" "http://127.0.0.1:$port/" >"$work/$name.wrk"
  else
    wrk "${args[@]}" "http://127.0.0.1:$port$target" >"$work/$name.wrk"
  fi
  python3 "$helper" wrk "$work/$name.wrk" | awk '{ print $2, $4, $6 }'
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
echo "measure-board: making $count recordings of $frames frames" >&2
python3 "$helper" record "$sim" "$scripts" "$work/recordings" "$count" "$frames" "$cores"

uploads=()
readings=()
for store in sqlite postgresql; do
  [ "$store" = postgresql ] && start_postgres
  for workers in $( ((cores > 1)) && echo 1 "$cores" || echo 1); do
    clients=$((2 * workers))
    line=""
    for connection in close keep; do
      echo "measure-board: $store, $workers verifiers, $clients clients uploading ($connection)" >&2
      new_db "$store"
      start_board "$db" "$workers"
      result=$(python3 "$helper" upload "$port" "$board" "$clients" "$seconds" "$work/recordings" \
        "$work/ids" "$connection")
      echo "  $result" >&2
      line+=" $(field per_second <<<"$result") $(field p99_ms <<<"$result") $(field answers <<<"$result")"
      [ "$connection" = close ] && cpu=$(awk -v b="$(field board_ms <<<"$result")" \
        -v v="$(field verifier_ms <<<"$result")" 'BEGIN { printf "%.2f+%.2f", b, v }')
      # The reads on the board the first uploads filled.
      if [ "$connection" = keep ]; then stop_board; continue; fi
      # PostgreSQL plans the list by the table's statistics, which its
      # autovacuum gathers within a minute of the uploads: gathered now.
      [ "$store" = postgresql ] && psql "$db" -q -c "ANALYZE runs"
      printf 'local ids = {}\nfor line in io.lines("%s") do ids[#ids + 1] = line end\n' "$work/ids" >"$work/run.lua"
      printf 'math.randomseed(os.time())\nrequest = function() return wrk.format("GET", "/api/runs/" .. ids[math.random(#ids)]) end\n' \
        >>"$work/run.lua"
      echo "measure-board: $store, $workers verifiers, $readers clients reading" >&2
      reading="$(reads list-keep "/api/runs?limit=100") $(reads run-keep "$work/run.lua")"
      reading+=" $(reads list-close "/api/runs?limit=100" -H "Connection: close")"
      reading+=" $(reads run-close "$work/run.lua" -H "Connection: close")"
      readings+=("$store $workers $(wc -l <"$work/ids") $reading")
      stop_board
    done
    uploads+=("$store $workers $clients$line $cpu")
  done
done

echo "measure-board: one verification and one replay" >&2
"$sim" --seed 1 --frames 1 --record "$work/tiny.rec" --trace /dev/null
verify_ms=$(python3 "$helper" verify-cpu "$board_program" "$work/recordings" 1000 288000 | field verify_ms)
replay=$(python3 "$helper" replay-cpu "$sim" "$work/recordings" 300 "$work/tiny.rec")
# Instructions: the verifier process fed one recording less the one fed
# none; the simulator's replay of it less its replay of a one-frame one.
counted() {  # output-file command...: the instructions callgrind counted
  local out=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>"$work/valgrind.log"
  awk '/^summary:|^totals:/ { print $2; exit }' "$out"
}
recordings=("$work"/recordings/*.rec)
rec=${recordings[0]}
{ printf '%d\n' "$(stat -c %s "$rec")"; cat "$rec"; } >"$work/feed"
verifier_started=$(counted "$work/v0.out" "$board_program" --verify-worker --max-frames 288000 </dev/null)
verifier_one=$(counted "$work/v1.out" "$board_program" --verify-worker --max-frames 288000 <"$work/feed")
replay_tiny=$(counted "$work/s0.out" "$sim" --replay "$work/tiny.rec" --client 0x0 --trace /dev/null --every 1000000000)
replay_one=$(counted "$work/s1.out" "$sim" --replay "$rec" --client 0x0 --trace /dev/null --every 1000000000)

million() { awk -v n="$1" 'BEGIN { printf "%.1f M", n / 1e6 }'; }
echo
echo "korvanix-board on $(date -u +%Y-%m-%d), $cores cores (nproc), recordings of $frames frames," \
  "load average $load_before at the start (the figures are only as good as the machine was idle)"
echo
echo "Verified uploads a second (clients: two a verifier process; each 201 a new run):"
printf '%-10s %7s %7s | %12s %8s %-14s | %12s %8s %-14s | %s\n' store workers clients \
  "conn/upload" "p99 ms" answers "kept conn" "p99 ms" answers "CPU ms/run: board+verifier"
for row in "${uploads[@]}"; do
  read -r s w c r1 p1 a1 r2 p2 a2 cpu <<<"$row"
  printf '%-10s %7s %7s | %12s %8s %-14s | %12s %8s %-14s | %s\n' "$s" "$w" "$c" "$r1" "$p1" "$a1" "$r2" "$p2" "$a2" "$cpu"
done
echo
echo "Reads a second from $readers clients (wrk), the 99th percentile in ms and the answers not 2xx:"
printf '%-10s %7s %6s | %-24s %-24s | %-24s %-24s\n' store workers runs \
  "list, kept conn" "run by id, kept conn" "list, conn/request" "run by id, conn/request"
for row in "${readings[@]}"; do
  read -r s w n l1 lp1 lb1 r1 rp1 rb1 l2 lp2 lb2 r2 rp2 rb2 <<<"$row"
  printf '%-10s %7s %6s | %-24s %-24s | %-24s %-24s\n' "$s" "$w" "$n" "$l1/s p99 $lp1 ($lb1)" \
    "$r1/s p99 $rp1 ($rb1)" "$l2/s p99 $lp2 ($lb2)" "$r2/s p99 $rp2 ($rb2)"
done
echo
echo "One verification against korvanix-sim --replay of the same recording:"
echo "  verifier process, per recording fed to it:  $verify_ms ms of processor time," \
  "$(million $((verifier_one - verifier_started))) instructions (its start-up: $(million "$verifier_started"))"
echo "  korvanix-sim --replay --client 0x0, a process each: $(field replay_ms <<<"$replay") ms" \
  "($(field start_ms <<<"$replay") ms of it start-up), $(million "$replay_one") instructions" \
  "($(million $((replay_one - replay_tiny))) without its start-up)"
