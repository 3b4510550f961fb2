#!/usr/bin/env bash
# What each platform call of a frame costs under Wine: builds
# tests/wine/call_cost.cpp, runs it on a private X display from a prefix of
# its own (build/wine-cost) in the foreground, and prints for each call its
# wall time (COUNT calls in a row, microseconds a call, the wine server's
# work included), the CPU time it took the program's thread and the wine
# server (microseconds a call, from the scheduler's counts), and the wine
# server requests it makes (from a second run of 100 calls each under a
# wine server that traces its requests).
#
# usage: tools/wine-call-cost.sh [COUNT]
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
count=${1:-2000}
. tools/wine-prefix.sh
bash tools/setup.sh
build=$root/build/wine-cost-build
mkdir -p "$build"
i686-w64-mingw32-g++ -std=c++17 -O2 -Wall -Wextra -Werror -I"$root" -static -mwindows \
  -o "$build/call_cost.exe" tests/wine/call_cost.cpp -lgdi32 -luser32 || exit 1
export WINEPREFIX=$root/build/wine-cost
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trace=$(mktemp)
times=$(mktemp)
trap 'stop_wine_session; rm -f "$trace" "$times"' EXIT
start_private_display
ensure_wine_prefix
start_wine_server
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
# The Wine loader becomes the program: the shell's process id is its own.
bash -c 'exec wine "$0" "$1" "$$" "$2"' "$build/call_cost.exe" "$count" "$server_pid" \
  </dev/null 2>/dev/null | tr -d '\r' >"$times"
wineserver -k 2>/dev/null
wait "$server_pid" 2>/dev/null
# The same calls, 100 of each, under a wine server that traces them.
wineserver -f -p -d1 </dev/null >/dev/null 2>"$trace" &
server_pid=$!
sleep 0.5
wine "$build/call_cost.exe" 100 </dev/null >/dev/null 2>&1
awk -v times="$times" '
  BEGIN {
    while ((getline line < times) > 0) {
      if (line ~ / us /) { name = substr(line, 1, 34); sub(/ +$/, "", name)
        cost[name] = line; order[++n] = name } else print line
    }
  }
  # A request line: "tid: name( ... )" without " = " (a reply).
  /^[0-9a-f]+: [a-z_]+\(/ {
    split($1, t, ":")
    if (index($0, "cost begin ")) {
      s = $0; sub(/.*cost begin /, "", s); sub(/".*/, "", s); open = s; thread = t[1]; k = 0; next
    }
    if (index($0, "cost end ")) { requests[open] = k; open = ""; next }
    if (open != "" && t[1] == thread && $0 !~ /\) = /) {
      k++; split($2, r, "("); kinds[open] = kinds[open] " " r[1]
    }
  }
  END {
    printf "%-34s %11s %8s %8s  %s\n", "call", "time", "CPU: own", "server",
           "server requests a call (kinds)"
    for (i = 1; i <= n; i++) {
      m = order[i]; split(kinds[m], list, " "); delete seen; which = ""
      for (j in list) if (!(list[j] in seen)) { seen[list[j]] = 1; which = which " " list[j] }
      printf "%s %6.2f %s\n", cost[m], requests[m] / 100, which
    }
  }' "$trace"
