#!/usr/bin/env bash
# Start-up time: launches the program under Xvfb N times (speech off) and prints the median
# time from launch until every start-up window is shown and the event loop is idle.
# Usage: bench/startup.sh [runs]   (default 20; builds build-release/ if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
if [ ! -x build-release/bin/vede ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev >/dev/null
  cmake --build build-release --target vede >/dev/null
fi
program=$PWD/build-release/bin/vede

display=:97
Xvfb $display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display

times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%3N)
  done_at=$("$program" --no-speech --startup-probe 2>/dev/null | awk '/^startup-done/ {print $2}')
  [ -n "$done_at" ] || { echo "run $i: no start-up report" >&2; exit 1; }
  times+=($((done_at - start)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$((runs / 2))]}
echo "start-up over $runs runs: median ${median} ms, min ${sorted[0]} ms, max ${sorted[$((runs - 1))]} ms"

# Nothing heavy may load while starting: no web engine process, no soundfont.
if command -v strace >/dev/null; then
  trace=$(mktemp)
  strace -f -qq -e trace=openat,execve -o "$trace" "$program" --no-speech --startup-probe >/dev/null 2>&1 || true
  if grep -q 'QtWebEngineProcess' "$trace"; then echo "web engine started during start-up"; else echo "web engine: not started"; fi
  if grep -qE '\.sf[23]"' "$trace"; then echo "soundfont loaded during start-up"; else echo "soundfont: not loaded"; fi
  rm -f "$trace"
else
  echo "(install strace to check that neither the web engine nor the soundfont loads at start)"
fi
