#!/usr/bin/env bash
# Counts how the top-level folders of the program code include each other, and which files
# include another folder's tool window. A folder's model/ counts as its own folder, platform/ is
# left out (it includes nothing above it). Tests and benchmarks are not program code.
#   scripts/include-pairs.sh        the figures
#   scripts/include-pairs.sh -v     the figures and the pairs and files behind them
#   scripts/include-pairs.sh --check  fails on a two-way pair, on an include of app/ outside it
#                                     and on a tool window included outside app/ and its own folder
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(app shared editor companions synth calculator statistics drawing card)
verbose=${1:-}

# "from to" for every include of another folder's file (model/ headers left out: they are lower
# layers, not windows).
edges=$(for f in "${folders[@]}"; do
  grep -rhoE --include='*.cpp' --include='*.h' '^#include "[a-z]+/[^"]+"' "$f" --exclude-dir=model |
    sed -E 's/^#include "([a-z]+)\/(.*)"$/\1 \2/' |
    awk -v from="$f" '$1 != from && $1 != "platform" && $2 !~ /^model\// { print from, $1 }'
done | sort -u)

directed=$(printf '%s\n' "$edges" | grep -c . || true)
twoway=$(printf '%s\n' "$edges" | awk '{ seen[$1 " " $2] = 1 } END {
  for (p in seen) { split(p, a, " "); if (a[1] < a[2] && ((a[2] " " a[1]) in seen)) print a[1] " <-> " a[2] }
}' | sort)
twoway_count=$(printf '%s\n' "$twoway" | grep -c . || true)

# A tool window header: a window class's header, the document window (the launchers' home) aside.
tool_headers=$(for f in "${folders[@]}"; do grep -lE 'public WindowClass<' "$f"/*.h || true; done |
  grep -v '^editor/TextWindow\.h$' | sort)
tool_pattern=$(printf '%s\n' "$tool_headers" | sed 's/\./\\./g' | paste -sd '|')
includers=$(for f in "${folders[@]}"; do
  grep -rlE --include='*.cpp' --include='*.h' --exclude-dir=model "^#include \"(${tool_pattern})\"" "$f" |
    while read -r file; do
      # Another folder's tool window only: a folder's windows reaching each other is its own affair.
      if grep -hoE "^#include \"(${tool_pattern})\"" "$file" | grep -qv "\"$f/"; then echo "$file"; fi
    done
done | sort -u)
includer_count=$(printf '%s\n' "$includers" | grep -c . || true)

echo "folder include pairs (one way): $directed"
echo "folder include pairs (two way): $twoway_count"
echo "files including another folder's tool window: $includer_count"
if [ "$verbose" = "-v" ]; then
  echo "--- two-way pairs"; printf '%s\n' "$twoway"
  echo "--- one-way pairs"; printf '%s\n' "$edges"
  echo "--- files including another folder's tool window"; printf '%s\n' "$includers"
fi

if [ "$verbose" = "--check" ]; then
  failed=0
  if [ "$twoway_count" -gt 0 ]; then
    echo "include-pairs: folders including each other:" >&2; printf '%s\n' "$twoway" >&2; failed=1
  fi
  # app/ is the top: only its own files include it.
  if upward=$(grep -rnE --include='*.cpp' --include='*.h' '^#include "app/' "${folders[@]}" | grep -v '^app/'); then
    echo "include-pairs: app/ included from below:" >&2; printf '%s\n' "$upward" >&2; failed=1
  fi
  # Only the launch table (app/) names the tools' windows.
  if outside=$(printf '%s\n' "$includers" | grep . | grep -v '^app/'); then
    echo "include-pairs: another folder's tool window included outside app/:" >&2; printf '%s\n' "$outside" >&2; failed=1
  fi
  exit $failed
fi
