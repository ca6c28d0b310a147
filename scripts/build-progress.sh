#!/usr/bin/env bash
# build-progress.sh <name> <build folder> [cmake --build options...]
# Builds, keeping the whole output in <build folder>/build.log, and shows the build tool's
# "[done/all]" count as it goes: one line that updates in a terminal, a plain line every tenth of
# the way otherwise (CI's log). A failed build shows its first errors and names the log.
set -uo pipefail
name=$1
dir=$2
shift 2
log="$dir/build.log"

tty=0
cols=100
if [ -t 1 ]; then
  tty=1
  cols=$(tput cols 2>/dev/null || echo 100)
fi

echo "$name: building in $dir (log: $log)"
cmake --build "$dir" "$@" 2>&1 | tee "$log" | awk -v tty="$tty" -v cols="$cols" -v name="$name" '
  function show(text) {
    if (tty) {
      printf "\r\033[K%s", substr(text, 1, cols - 1)
      shown = 1
    } else {
      print text
    }
    fflush()
  }
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), count, "/")
    done = count[1] + 0
    all = count[2] + 0
    if (tty) {
      show(name ": " $0)
    } else if (all > 0 && (int(done * 10 / all) > tenth || done == all)) {
      tenth = int(done * 10 / all)
      show(sprintf("%s: [%d/%d] %d%%", name, done, all, int(done * 100 / all)))
    }
    next
  }
  /^ninja: no work to do/ { uptodate = 1 }
  END {
    if (shown)
      printf "\n"
    if (uptodate)
      print name ": nothing to build, up to date"
  }'
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  grep -E 'error|Error|FAILED' "$log" | head -n 40 >&2
  echo "$name: build failed (full log: $log)" >&2
  exit "$status"
fi
echo "$name: build done"
