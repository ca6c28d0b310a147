#!/usr/bin/env bash
# CPU at rest with a blank web viewer open, side by side with the viewer closed, as on a desktop:
# its own Xvfb with openbox, one session bus (dbus-run-session) and one HOME for the bench, a
# private TMPDIR and XDG_RUNTIME_DIR per start. Each run starts the program twice, the order
# rotated by one per run: "closed" is the program as it starts (a document, the clock and the
# cat); "open" has "Virid-Browser" chosen from the menu, which opens the viewer with both panes
# blank and puts the clock and the cat away. The test driver (tests/driver/ProcessDriver.cpp,
# preloaded) chooses the item, tells which window and widget have the focus, then stops its own
# watch. Nothing is touched for [settle] seconds (carets stop blinking 10 s after the last
# input; the thread pools of the engine's start wind down some 30 s after it), then the CPU time
# (utime + stime of all threads) is read over [seconds]: the program's own process, and apart
# the web engine's helper processes it started. Prints the figures and the ratio open / closed
# run by run, then the medians.
# Usage: bench/webidle.sh [runs] [seconds] [settle]     (default 5, 20 and 40)
# Builds build-release/ (Release, ccache when present); set BENCH_DISPLAY to choose the display
# number (default :93).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build-release

if [ "${1:-}" != --inside ]; then
  runs=${1:-5}
  seconds=${2:-20}
  settle=${3:-40}
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" -Wno-dev >/dev/null
  fi
  ninja -C "$build" -j4 vede vede_web vede_test_driver >/dev/null

  display=${BENCH_DISPLAY:-:93}
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  private=$(mktemp -d)
  wm=
  trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$private"' EXIT
  sleep 1
  export DISPLAY=$display
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
  else
    echo "(openbox is not installed: no window manager)"
  fi
  mkdir -p "$private/home"
  session=()
  if command -v dbus-run-session >/dev/null; then
    session=(dbus-run-session --)
  else
    echo "(dbus-run-session is not installed: no session bus)"
  fi
  HOME=$private/home BENCH_PRIVATE=$private "${session[@]}" "$0" --inside "$runs" "$seconds" "$settle"
  exit
fi

runs=$2
seconds=$3
settle=$4
private=$BENCH_PRIVATE
hz=$(getconf CLK_TCK)
# Running as root, the web engine's sandbox cannot start (the program says so itself, too).
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# utime + stime of one process, all its threads, in clock ticks; 0 once it is gone.
ticks() {
  local line
  read -r line 2>/dev/null <"/proc/$1/stat" || { echo 0; return; }
  line=${line##*) }
  # shellcheck disable=SC2086
  set -- $line
  echo $((${12} + ${13}))
}

descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}

# The driver's next line starting with $1, waited for up to 60 s.
expect() {
  local i
  for ((i = 0; i < 600; i++)); do
    if line=$(grep -m1 "^driver $1" "$dir/out"); then
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the program ended: $(tail -3 "$dir/err")" >&2; exit 1; }
    sleep 0.1
  done
  echo "no \"driver $1\" from the program: $(tail -3 "$dir/err")" >&2
  exit 1
}

percent() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * t / hz / s }'; }

# Starts the program, brings it to the state ($1: closed or open), leaves it alone, measures;
# sets own, helpers (% of a core) and state.
measure() {
  dir=$(mktemp -d "$private/start.XXXXXX")
  mkdir -m 700 "$dir/tmp" "$dir/runtime"
  mkfifo "$dir/in"
  TMPDIR=$dir/tmp XDG_RUNTIME_DIR=$dir/runtime LD_PRELOAD=$build/bin/libvede_test_driver.so \
    "$build/bin/vede" --no-speech <"$dir/in" >"$dir/out" 2>"$dir/err" &
  pid=$!
  exec {input}>"$dir/in"
  expect ready
  if [ "$1" = open ]; then
    echo "trigger Virid-Browser" >&$input
    expect triggered
    sleep 3
  fi
  echo focus >&$input
  expect focus
  state=${line#driver focus }
  echo rest >&$input
  expect resting
  sleep "$settle"

  local helpers_list helper own0 own1 help0=0 help1=0 threads
  mapfile -t helpers_list < <(descendants "$pid")
  own0=$(ticks "$pid")
  for helper in "${helpers_list[@]}"; do help0=$((help0 + $(ticks "$helper"))); done
  threads=$(for task in "/proc/$pid/task/"*; do echo "${task##*/} $(ticks "$pid/task/${task##*/}")"; done)
  sleep "$seconds"
  own1=$(ticks "$pid")
  for helper in "${helpers_list[@]}"; do help1=$((help1 + $(ticks "$helper"))); done
  own=$(percent $((own1 - own0)))
  helpers=$(percent $((help1 - help0)))
  # The threads that ran while measured, busiest first.
  busy=$(while read -r task before; do
           after=$(ticks "$pid/task/$task")
           if [ "$after" -gt "$before" ]; then
             echo "$((after - before)) $(cat "/proc/$pid/task/$task/comm" 2>/dev/null)"
           fi
         done <<<"$threads" | sort -rn | head -3 | awk '{ printf "%s%s %d", (NR > 1 ? ", " : ""), $2, $1 }')

  exec {input}>&-
  kill -TERM "$pid" 2>/dev/null || true
  local tries=0
  while kill -0 "$pid" 2>/dev/null && ((tries++ < 100)); do sleep 0.1; done
  kill -KILL "$pid" "${helpers_list[@]}" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

echo "CPU at rest, % of one core over ${seconds} s after ${settle} s untouched; $runs runs"
echo "(program: its own process; helpers: the web engine's processes; threads: clock ticks of 1/${hz} s)"
closed_all=()
open_all=()
for ((run = 1; run <= runs; run++)); do
  if ((run % 2)); then order=(closed open); else order=(open closed); fi
  for which in "${order[@]}"; do
    measure "$which"
    printf -v "figure_$which" '%s' "$own"
    printf '  run %d %-6s program %6s %%  helpers %6s %%  focus %-32s threads: %s\n' \
      "$run" "$which" "$own" "$helpers" "$state" "${busy:-none}"
  done
  closed_all+=("$figure_closed")
  open_all+=("$figure_open")
  echo "run $run: closed $figure_closed %, open $figure_open %, open / closed $(awk -v o="$figure_open" -v c="$figure_closed" \
    'BEGIN { if (c > 0) printf "%.2f", o / c; else print "-" }')"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "median: closed $(median "${closed_all[@]}") %, open $(median "${open_all[@]}") % of a core"
