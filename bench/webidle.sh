#!/usr/bin/env bash
# CPU at rest with the web viewer open, road by road, side by side with the viewer closed, as on
# a desktop: its own Xvfb with openbox, one session bus (dbus-run-session) and one HOME for the
# bench, a private TMPDIR and XDG_RUNTIME_DIR per start. Each run makes three starts, their order
# rotated by one per run:
#   closed    the program as it starts (a document, the clock and the cat);
#   blank     "Virid-Browser" chosen from the menu: the viewer with both panes blank (the clock
#             and the cat put away);
#   loaded    then a local page with a text field loaded into both panes with their "Go"
#             buttons; the same start goes on, measured after each step:
#   field     the left page's field clicked and typed into, and kept focused;
#   address   then the first address field clicked;
#   document  then the document brought to the front (the viewer's window inactive).
# The test driver (tests/driver/ProcessDriver.cpp, preloaded) chooses the item, clicks, types and
# raises from inside the program as the mouse and keyboard do, tells which window and widget
# have the focus, then stops its own watch. Nothing is touched for [settle] seconds before the
# first road of a start (carets stop blinking 10 s after the last input; the thread pools of the
# engine's start wind down some 30 s after it) and for [between] seconds before each later one;
# then the CPU time (utime + stime of all threads) is read over [seconds]: the program's own
# process, and apart the web engine's helper processes it started. Prints the figures road by
# road, the ratio (program + helpers) / closed run by run, then the medians.
# Usage: bench/webidle.sh [runs] [seconds] [settle] [between]     (default 5, 20, 40 and 15)
# Builds build-release/ (Release, ccache when present); BENCH_BUILD names another build tree to
# measure, as it is. Set BENCH_DISPLAY to choose the display number (default :93).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD:-$PWD/build-release}

if [ "${1:-}" != --inside ]; then
  runs=${1:-5}
  seconds=${2:-20}
  settle=${3:-40}
  between=${4:-15}
  if [ -z "${BENCH_BUILD:-}" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    if [ ! -f "$build/build.ninja" ]; then
      cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" -Wno-dev >/dev/null
    fi
    ninja -C "$build" -j4 vede vede_web vede_test_driver >/dev/null
  fi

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
  HOME=$private/home BENCH_PRIVATE=$private "${session[@]}" "$0" --inside "$runs" "$seconds" "$settle" "$between"
  exit
fi

runs=$2
seconds=$3
settle=$4
between=$5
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

# The driver's answer to the last command, a line starting with $1, waited for up to 60 s.
answered=0
expect() {
  local i
  for ((i = 0; i < 600; i++)); do
    if line=$(grep "^driver " "$dir/out" | sed -n "$((answered + 1))p") && [ -n "$line" ]; then
      answered=$((answered + 1))
      [[ $line == "driver $1"* ]] && return 0
      echo "the driver answered \"$line\" where \"$1\" was due" >&2
      exit 1
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the program ended: $(tail -3 "$dir/err")" >&2; exit 1; }
    sleep 0.1
  done
  echo "no \"driver $1\" from the program: $(tail -3 "$dir/err")" >&2
  exit 1
}

percent() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * t / hz / s }'; }

# Sends the driver a command and waits for its answer, a line starting with $2.
drive() {
  echo "$1" >&$input
  expect "$2"
}

start() {
  dir=$(mktemp -d "$private/start.XXXXXX")
  mkdir -m 700 "$dir/tmp" "$dir/runtime"
  mkfifo "$dir/in"
  TMPDIR=$dir/tmp XDG_RUNTIME_DIR=$dir/runtime LD_PRELOAD=$build/bin/libvede_test_driver.so \
    "$build/bin/vede" --no-speech <"$dir/in" >"$dir/out" 2>"$dir/err" &
  pid=$!
  exec {input}>"$dir/in"
  answered=0
  expect ready
}

# Leaves the program alone for $1 seconds and measures; sets own, helpers (% of a core), total,
# state (the focus) and busy (its busiest threads).
measure() {
  drive focus focus
  state=${line#driver focus }
  drive rest resting
  sleep "$1"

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
  total=$(percent $((own1 - own0 + help1 - help0)))
  # The threads that ran while measured, busiest first.
  busy=$(while read -r task before; do
           after=$(ticks "$pid/task/$task")
           if [ "$after" -gt "$before" ]; then
             echo "$((after - before)) $(cat "/proc/$pid/task/$task/comm" 2>/dev/null)"
           fi
         done <<<"$threads" | sort -rn | head -3 | awk '{ printf "%s%s %d", (NR > 1 ? ", " : ""), $2, $1 }')
}

stop() {
  local helpers_list
  mapfile -t helpers_list < <(descendants "$pid")
  exec {input}>&-
  kill -TERM "$pid" 2>/dev/null || true
  local tries=0
  while kill -0 "$pid" 2>/dev/null && ((tries++ < 100)); do sleep 0.1; done
  kill -KILL "$pid" "${helpers_list[@]}" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The page both panes load: a field to click and type into.
page=$private/field.html
cat >"$page" <<'HTML'
<html><body style="margin:0"><p>A page with a field.</p>
<input style="position:absolute; left:20px; top:60px; width:200px; height:30px"></body></html>
HTML

report() {
  printf -v "figure_$1" '%s' "$total"
  printf '  run %d %-8s program %6s %%  helpers %6s %%  total %6s %%  focus %-32s threads: %s\n' \
    "$run" "$1" "$own" "$helpers" "$total" "$state" "${busy:-none}"
}

# One start for each of "closed", "blank", and "loaded" with the roads that follow it.
road() {
  start
  case $1 in
  closed)
    measure "$settle"
    report closed
    ;;
  blank)
    drive "trigger Virid-Browser" triggered
    sleep 3
    measure "$settle"
    report blank
    ;;
  loaded)
    drive "trigger Virid-Browser" triggered
    sleep 3
    drive "raise Virid-Browser" raised
    # The address fields, then their "Go" buttons, at their places in the window.
    drive "clickat 200 22" "clickat QLineEdit"
    drive "keys file://$page" keyed
    drive "clickat 200 54" "clickat QLineEdit"
    drive "keys file://$page" keyed
    drive "clickat 700 22" "clickat QPushButton"
    drive "clickat 700 55" "clickat QPushButton"
    sleep 3
    measure "$settle"
    report loaded
    drive "clickat 100 160" clickat
    drive "keys typed" keyed
    measure "$between"
    report field
    drive "clickat 200 22" "clickat QLineEdit"
    measure "$between"
    report address
    drive "raise Untitled" raised
    measure "$between"
    report document
    ;;
  esac
  stop
}

echo "CPU at rest, % of one core over ${seconds} s after ${settle} s untouched (${between} s between roads); $runs runs"
echo "(program: its own process; helpers: the web engine's processes; total: both; threads: clock ticks of 1/${hz} s)"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
roads=(closed blank loaded field address document)
declare -A all
figure_closed=
starts=(closed blank loaded)
for ((run = 1; run <= runs; run++)); do
  order=("${starts[@]:$(((run - 1) % 3))}" "${starts[@]:0:$(((run - 1) % 3))}")
  for which in "${order[@]}"; do
    road "$which"
  done
  summary="run $run:"
  for which in "${roads[@]}"; do
    name=figure_$which
    all[$which]+="${!name} "
    summary+=" $which ${!name} %"
    [ "$which" != closed ] && summary+=" ($(awk -v o="${!name}" -v c="$figure_closed" \
      'BEGIN { if (c > 0) printf "%.2f", o / c; else print "-" }') x closed)"
    summary+=","
  done
  echo "${summary%,}"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
summary="median, % of a core (program + helpers):"
for which in "${roads[@]}"; do
  # shellcheck disable=SC2086
  summary+=" $which $(median ${all[$which]}),"
done
echo "${summary%,}"
