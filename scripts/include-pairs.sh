#!/usr/bin/env bash
# Counts how the program's folders include each other, and which files reach another folder's
# tool window, from the includes as the compiler finds them in the files the build compiles into
# the program (scripts/include-graph.sh: each with its compile command; whatever the spelling, an
# include counts for the file it lands on). A folder's model/ counts as a folder of its own. Tests
# and benchmarks are no target of the program (they include app/ and every window) and are left
# out; a file of theirs that the build compiles into the program counts where it is listed.
# - A circle is drawn from the files' own includes, the edges of their include trees (taking every
#   header a file reaches would join all folders through platform/).
# - app/ and tool windows count where they are reached, through any chain of includes.
# - A tool window is a class built on Window outside platform/ (through a base, an alias, a
#   template's instantiation or a macro), as clang sees the classes of each file the program
#   compiles (scripts/include-graph.sh --windows); the document window (the class TextWindow: the
#   runners open their output in it) aside.
#   scripts/include-pairs.sh          the figures (the pairs leave platform/ out: all include it)
#   scripts/include-pairs.sh -v       the figures and the pairs, circles and files behind them
#   scripts/include-pairs.sh --check  fails on a circle of folders, on app/ reached from outside it
#                                     and on a tool window reached outside app/ and its own folder
# Each takes the build folder to read after it; without one, a configure into a temporary folder;
# or --from <folder>, the graph scripts/include-graph.sh --keep kept there.
set -euo pipefail
# A build folder named from where the command runs.
args=()
for a in "$@"; do if [ -d "$a" ]; then a=$(cd "$a" && pwd -P); fi; args+=("$a"); done
set -- ${args[@]+"${args[@]}"}
cd "$(dirname "$0")/.."

mode=
if [ "${1:-}" = "-v" ] || [ "${1:-}" = "--check" ]; then mode=$1; shift; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
scripts/include-graph.sh --out "$tmp" --windows "$@" > "$tmp/graph"
graph=$(cat "$tmp/graph")

# "<folder>/model" or the top folder.
folder_awk='function folder(p,  a, n) { n = split(p, a, "/"); return (n > 2 && a[2] == "model") ? a[1] "/model" : a[1] }'

# "from to includer included" for every include that crosses folders.
edges=$(printf '%s\n' "$graph" | awk -F'\t' "$folder_awk"'
  $2 != "-" && $3 !~ /^</ && folder($2) != folder($3) { print folder($2), folder($3), $2, $3 }' | sort -u)
pairs=$(printf '%s\n' "$edges" | awk 'NF && $1 !~ /^platform/ && $2 !~ /^platform/ { print $1, $2 }' | sort -u)
twoway=$(printf '%s\n' "$pairs" | awk 'NF { seen[$1 " " $2] = 1 } END {
  for (p in seen) { split(p, a, " "); if (a[1] < a[2] && ((a[2] " " a[1]) in seen)) print a[1] " <-> " a[2] }
}' | sort)

# Folders that reach each other through other folders, with the includes that join them.
circles=$(printf '%s\n' "$edges" | awk 'NF {
    if (!(($1, $2) in via)) via[$1, $2] = $3 " -> " $4
    reach[$1, $2] = 1; node[$1] = 1; node[$2] = 1
  }
  END {
    for (k in node) for (i in node) if ((i, k) in reach) for (j in node) if ((k, j) in reach) reach[i, j] = 1
    for (a in node) {
      members = a; count = 1
      for (b in node) if (b != a && ((a, b) in reach) && ((b, a) in reach)) { members = members " " b; count++ }
      if (count < 2) continue
      n = split(members, m, " ")
      for (i = 2; i <= n; i++) { x = m[i]; for (j = i - 1; j >= 1 && m[j] > x; j--) m[j + 1] = m[j]; m[j + 1] = x }
      key = m[1]; for (i = 2; i <= n; i++) key = key " " m[i]
      if (key in done) continue
      done[key] = 1
      print "circle: " key
      for (i = 1; i <= n; i++) for (j = 1; j <= n; j++) if ((m[i], m[j]) in via)
        print "  " m[i] " -> " m[j] ": " via[m[i], m[j]]
    }
  }')

# Tool windows: the headers that hold a class built on Window (outside platform/).
tool_headers=$(cut -f1 "$tmp/windows" | sort -u)

# "file window" for every file outside app/ and the window's folder that reaches it.
reachers=$(printf '%s\n' "$graph" | awk -F'\t' -v headers="$tool_headers" '
  BEGIN { n = split(headers, h, "\n"); for (i = 1; i <= n; i++) tool[h[i]] = 1 }
  ($3 in tool) { split($1, a, "/"); split($3, b, "/"); if (a[1] != b[1]) print $1, $3 }' | sort -u)

count() { printf '%s\n' "$1" | grep -c . || true; }
echo "folder include pairs (one way): $(count "$pairs")"
echo "folder include pairs (two way): $(count "$twoway")"
echo "folder circles: $(printf '%s\n' "$circles" | grep -c '^circle' || true)"
echo "files reaching another folder's tool window: $(printf '%s\n' "$reachers" | cut -d' ' -f1 | sort -u | grep -c . || true)"
if [ "$mode" = "-v" ]; then
  echo "--- two-way pairs"; printf '%s\n' "$twoway"
  echo "--- one-way pairs"; printf '%s\n' "$pairs"
  echo "--- circles"; printf '%s\n' "$circles"
  echo "--- files reaching another folder's tool window"; printf '%s\n' "$reachers"
fi

if [ "$mode" = "--check" ]; then
  failed=0
  if [ -n "$circles" ]; then
    echo "include-pairs: folders including each other in a circle:" >&2; printf '%s\n' "$circles" >&2; failed=1
  fi
  # app/ is the top: only its own files reach it.
  if upward=$(printf '%s\n' "$graph" | awk -F'\t' '$1 !~ /^app\// && $3 ~ /^app\// {
        print $1 " reaches " $3 ($2 == "-" || $2 == $1 ? "" : " (included by " $2 ")") }' | grep .); then
    echo "include-pairs: app/ reached from below:" >&2; printf '%s\n' "$upward" >&2; failed=1
  fi
  # Only the launch table (app/) names the tools' windows.
  if outside=$(printf '%s\n' "$reachers" | grep -v '^app/' | awk -F'\t' '
        FILENAME == ARGV[1] { if (!($1 in at)) at[$1] = $1 ":" $2 ": " $3; next }
        { split($0, r, " "); if (r[1] != "") print r[1] " reaches " r[2] " (" at[r[2]] ")" }' "$tmp/windows" - | grep .); then
    echo "include-pairs: another folder's tool window reached outside app/:" >&2; printf '%s\n' "$outside" >&2; failed=1
  fi
  exit $failed
fi
