#!/usr/bin/env bash
# Prints the program's includes as the compiler finds them, one line per include:
#   <file><TAB><includer><TAB><included>
# for every file the build compiles into the program or lists in its targets (headers too), each
# preprocessed alone (g++ -H) with the flags of its compile command: its include path, defines and
# options, so a condition reads as in the build. <file>'s lines are its include tree, every header
# it reaches. A file is named from the tree's root as the build lists it; what it includes, by its
# real path (links and ".." resolved, so no spelling of an include hides where it lands); of the
# toolkit only the widget headers are kept, as <QtWidgets/name>, and a header the build generates
# is passed through (what it includes counts for its includer).
# A header is listed where the file's tree first opens it (including it again adds no line and
# changes what no folder reaches); one its path lacks (the build would fail) is looked up from the
# tree's root and Qt's folders and listed with the includer "-"; one found nowhere fails.
#   scripts/include-graph.sh [--out <folder>] [<build folder>]
# The build folder is a configured build of this checkout (its compile_commands.json and
# program-files/, written by the configure); without one, a configure into a temporary folder
# makes them and runs the build's steps that generate sources, nothing else. With --out, the
# folder receives:
#   files    <name><TAB><target><TAB><path> for every file of the program's targets;
#   windows  <header><TAB><line><TAB><its source line> for every class built on Window, through
#            any base, outside platform/ (the compiler's view: clang-query on the files the
#            program includes, read together with their target's flags; files that do not
#            compile together fail), the document window (TextWindow) aside.
# Needs no build; scripts/include-pairs.sh and scripts/check-layers.sh read it.
set -euo pipefail
start=$PWD
cd "$(dirname "$0")/.."
repo=$(pwd -P)

build=
keep=
while [ $# -gt 0 ]; do
  case $1 in
    --out) keep=$2; shift 2 ;;
    *) build=$1; shift ;;
  esac
done
case $build in /*|'') ;; *) build=$start/$build ;; esac
case $keep in /*|'') ;; *) keep=$start/$keep ;; esac

qt_root=$(pkg-config --variable=includedir Qt6Core 2>/dev/null || true)
if [ -z "$qt_root" ] || [ ! -d "$qt_root/QtWidgets" ]; then
  echo "include-graph: Qt 6's headers not found (pkg-config Qt6Core)" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if [ -z "$build" ]; then
  build=$tmp/build
  if ! cmake -S "$repo" -B "$build" -G Ninja -Wno-dev > "$tmp/configure.log" 2>&1; then
    cat "$tmp/configure.log" >&2
    echo "include-graph: the configure failed" >&2
    exit 1
  fi
  # The sources the build generates (custom commands; moc's output aside), made before reading:
  # each step's own command only, as asking ninja for the file would first build the libraries
  # its target links. A step that needs something built fails here.
  mapfile -t generated < <(ninja -C "$build" -t targets all |
    awk -F': ' '$2 == "CUSTOM_COMMAND" && $1 !~ /_autogen\// &&
                $1 ~ /\.(h|hh|hpp|hxx|inc|ipp|tcc|c|cc|cp|cpp|cxx|c\+\+|C)$/ { print $1 }')
  for g in ${generated[@]+"${generated[@]}"}; do
    if ! (cd "$build" && sh -c "$(ninja -t commands -s -- "$g")") > "$tmp/generate.log" 2>&1; then
      cat "$tmp/generate.log" >&2
      echo "include-graph: the build's step making $g failed (it may need a build: give the build folder)" >&2
      exit 1
    fi
  done
fi
build=$(cd "$build" && pwd -P)
if [ ! -f "$build/compile_commands.json" ] || [ ! -d "$build/program-files" ]; then
  echo "include-graph: $build holds no compile commands or program-files/: configure it again" >&2
  exit 1
fi

# The program's files: <name> <target> <absolute path>, moc's output left out. A name is the
# path from the tree's root as the build lists it (".." resolved, links kept), or "@build/..."
# for a file the build makes.
for list in "$build"/program-files/*; do
  awk -v t="${list##*/}" 'NR == 1 { dir = $0; next }
    NF { f = ($0 ~ /^\//) ? $0 : dir "/" $0; if (index(f, "/" t "_autogen/") == 0) print t "\t" f }' "$list"
done > "$tmp/listed"
cut -f2 "$tmp/listed" | tr '\n' '\0' | xargs -0 -r realpath -ms -- | paste "$tmp/listed" - |
  awk -F'\t' -v repo="$repo/" -v build="$build/" '{ p = $3
    if (index(p, build) == 1) n = "@build/" substr(p, length(build) + 1)
    else if (index(p, repo) == 1) n = substr(p, length(repo) + 1)
    else n = p
    print n "\t" $1 "\t" $3 }' | sort -u > "$tmp/files"

# The compile commands of the program's files: <absolute path> <folder> <command>, and each
# target's first command, the flags its headers are read with.
jq -r '.[] | [.file, .directory, .command] | @tsv' "$build/compile_commands.json" > "$tmp/commands"
awk -F'\t' 'FILENAME == ARGV[1] { t = $3; sub(/.* -o CMakeFiles\//, "", t); sub(/\.dir\/.*/, "", t)
                                  cmd[$1] = $2 "\t" $3; tcmd[t] = tcmd[t] ? tcmd[t] : $2 "\t" $3; next }
            { c = ($3 in cmd) ? cmd[$3] : tcmd[$2]
              if ($3 in cmd) print $1 "\t" $3 "\t" c "\tsource\t" $2
              else if (c != "" && $3 ~ /\.(h|hh|hpp|hxx|h\+\+|H|inc|ipp|tcc)$/) print $1 "\t" $3 "\t" c "\theader\t" $2 }' \
  "$tmp/commands" "$tmp/files" > "$tmp/scan"
awk -F'\t' '$1 !~ /^@build\// || $5 == "source"' "$tmp/scan" > "$tmp/scan.kept" && mv "$tmp/scan.kept" "$tmp/scan"
export out=$tmp/out
mkdir "$out"

# One file per line "<name> <path> <folder> <command> <kind> <target>": its include tree (-H, on stderr)
# and, through -MG, the headers no folder of its path holds. The command's own flags, its output
# and source aside; directives only: the conditions are evaluated, nothing else is expanded.
scan() {
  local line n f dir cmd a skip
  for line; do
    IFS=$'\t' read -r n f dir cmd _ <<< "$line"
    eval "a=($cmd)"
    local flags=()
    skip=0
    for x in "${a[@]:1}"; do
      if [ $skip = 1 ]; then skip=0; continue; fi
      case $x in -o|-c|-MF|-MT|-MQ) skip=1 ;; -MD|-MMD) ;; *) flags+=("$x") ;; esac
    done
    if ! (cd "$dir" && g++ -x c++ "${flags[@]}" -fdirectives-only -E -H -MM -MG \
            -MF "$out/${n//\//%}.d" "$f" -o /dev/null 2> "$out/${n//\//%}.tree"); then
      echo "include-graph: $n does not preprocess:" >&2
      grep -v '^\.' "$out/${n//\//%}.tree" >&2 || true
      exit 255
    fi
  done
}
export -f scan

jobs=$(nproc)
if [ "$jobs" -gt 6 ]; then jobs=6; fi
awk -F'\t' '$5 == "source"' "$tmp/scan" | tr '\n' '\0' | xargs -0 -r -n 8 -P "$jobs" bash -c 'scan "$@"' _
# A header that a source file of its folder includes first has its own tree there, whole: it is
# read again only where no such source file is.
awk '/^\. / { f = FILENAME; sub(/^.*\//, "", f); sub(/\.tree$/, "", f); gsub(/%/, "/", f)
              print f "\t" substr($0, 3); nextfile }' "$out"/*.tree > "$tmp/first"
cut -f2 "$tmp/first" | tr '\n' '\0' | xargs -0 -r realpath -m -- | paste "$tmp/first" - |
  awk -F'\t' -v repo="$repo/" '{ d = $1; sub(/[^\/]*$/, "", d); h = $3; sub(/[^\/]*$/, "", h)
                                 if (repo d == h) print $1 "\t" substr($3, length(repo) + 1) }' > "$tmp/firsts"
awk -F'\t' 'FILENAME == ARGV[1] { first[$2] = 1; next } $5 == "header" && !($1 in first)' \
  "$tmp/firsts" "$tmp/scan" | tr '\n' '\0' | xargs -0 -r -n 8 -P "$jobs" bash -c 'scan "$@"' _

# Every path the compiler opened, with its real path.
(cd "$out" && cat -- *.tree) | sed -nE 's/^\.+ //p' | sort -u > "$tmp/opened"
tr '\n' '\0' < "$tmp/opened" | xargs -0 -r realpath -m -- > "$tmp/real"
paste "$tmp/opened" "$tmp/real" > "$tmp/paths"

# Headers missing from a file's path, looked up where the build would find them outside it.
awk '{ if (FNR == 1) { f = FILENAME; sub(/^.*\//, "", f); sub(/\.d$/, "", f); gsub(/%/, "/", f)
                       sub(/^[^:]*:/, "") }
       for (i = 1; i <= NF; i++) if ($i !~ /^\// && $i != "\\") print f "\t" $i }' "$out"/*.d |
  sort -u > "$tmp/missing"
cut -f2 "$tmp/missing" | sort -u | while read -r missing; do
  for dir in "$repo" "$qt_root" "$qt_root"/Qt*; do
    if [ -f "$dir/$missing" ]; then printf '%s\t%s\n' "$missing" "$(realpath -m -- "$dir/$missing")"; break; fi
  done
done > "$tmp/found"
if nowhere=$(awk -F'\t' 'FILENAME == ARGV[1] { found[$1] = 1; next } !($2 in found) { print "  " $1 " includes " $2 }' \
    "$tmp/found" "$tmp/missing" | grep .); then
  echo "include-graph: headers found nowhere (the build would fail, or makes them in a step this does not run):" >&2
  printf '%s\n' "$nowhere" >&2
  exit 1
fi

# The trees: a header the program does not own (the toolkit's and the system's, widgets aside,
# and what the build generates) is left out, and what it includes counts as included by the file
# that opened it.
awk -F'\t' -v repo="$repo/" -v build="$build/" -v widgets="$qt_root/QtWidgets/" '
  function name(p) {
    if (index(p, build) == 1) return ""
    if (index(p, repo) == 1) return substr(p, length(repo) + 1)
    if (index(p, widgets) == 1) return "<QtWidgets/" substr(p, length(widgets) + 1) ">"
    return ""
  }
  FILENAME == ARGV[1] { real[$1] = $2; next }
  FILENAME == ARGV[2] { found[$1] = $2; next }
  FILENAME == ARGV[3] { n = name(found[$2]); if (n != "") print $1 "\t-\t" n; next }
  FILENAME == ARGV[4] { firstOf[$1] = $2; next }
  FNR == 1 { file = FILENAME; sub(/^.*\//, "", file); sub(/\.tree$/, "", file); gsub(/%/, "/", file)
             held[0] = file; lines = 0 }
  /^\.+ / {
    depth = index($0, " ") - 1
    n = name(real[substr($0, depth + 2)])
    held[depth] = n != "" ? n : held[depth - 1]
    # The first include: while inside it, its lines are the first header'"'"'s own too.
    if (depth == 1) inner = (++lines == 1 && n == firstOf[file]) ? n : ""
    if (n != "" && (n !~ /^</ || held[depth - 1] !~ /^</)) {
      print file "\t" held[depth - 1] "\t" n
      if (inner != "" && depth > 1) print inner "\t" held[depth - 1] "\t" n
    }
  }
' "$tmp/paths" "$tmp/found" "$tmp/missing" "$tmp/firsts" "$out"/*.tree | sort -u > "$tmp/graph"
cat "$tmp/graph"

[ -n "$keep" ] || exit 0
mkdir -p "$keep"
cp "$tmp/files" "$keep/files"

# Tool windows: the classes the compiler sees built on Window, in the program's own files that
# something includes (platform/ and the model/ folders aside). The headers are read together, one
# translation unit per target, with the flags of the target whose files reach most of them.
awk -F'\t' 'FILENAME == ARGV[1] { target[$1] = $2; next }
            $3 !~ /^</ && $3 !~ /^platform\// && $3 !~ /(^|\/)model\// && ($1 in target) {
              reach[$3, target[$1]] = 1; heads[$3] = 1; count[target[$1]]++ }
            END { for (h in heads) { best = ""
                    for (t in count) if (((h, t) in reach) && (best == "" || count[t] > count[best])) best = t
                    print best "\t" h } }' "$tmp/files" "$tmp/graph" | sort > "$tmp/heads"
: > "$tmp/windows"
matcher='m cxxRecordDecl(isDefinition(), isDerivedFrom(cxxRecordDecl(hasName("::Window"))), unless(hasName("::TextWindow"))).bind("window")'
# query <tu> <folder> <command>: "<real path>:<line>" of each window class the unit defines.
query() {
  local a flags=() skip=0 x
  eval "a=($3)"
  for x in "${a[@]:1}"; do
    if [ $skip = 1 ]; then skip=0; continue; fi
    case $x in -o|-c|-MF|-MT|-MQ) skip=1 ;; -MD|-MMD|-Werror|-Werror=*) ;; *) flags+=("$x") ;; esac
  done
  (cd "$2" && clang-query -c "$matcher" "$1" -- "${flags[@]}" -Wno-unknown-warning-option \
     -Wno-everything 2>&1)
}
for target in $(cut -f1 "$tmp/heads" | sort -u); do
  [ -n "$target" ] || continue
  tu=$tmp/windows-$target.cpp
  awk -F'\t' -v t="$target" -v repo="$repo/" '$1 == t { print "#include \"" repo $2 "\"" }' "$tmp/heads" > "$tu"
  IFS=$'\t' read -r dir cmd < <(awk -F'\t' -v t="$target" '$6 == t && $5 == "source" { print $3 "\t" $4; exit }' "$tmp/scan")
  result=$(query "$tu" "$dir" "$cmd")
  if printf '%s\n' "$result" | grep -q ' error: '; then
    echo "include-graph: the program's headers do not compile together ($target), so its window classes are unseen:" >&2
    printf '%s\n' "$result" | grep ' error: ' | head -n 20 >&2
    exit 1
  fi
  printf '%s\n' "$result" | awk -v repo="$repo/" '
    /: note: "window" binds here$/ { split($0, p, ":"); file = p[1]; line = p[2]; want = 1; next }
    want { want = 0; if (index(file, repo) != 1) next
           c = $0; sub(/^[ \t]+/, "", c)
           print substr(file, length(repo) + 1) "\t" line "\t" c }' >> "$tmp/windows"
done
awk -F'\t' '$1 !~ /^platform\//' "$tmp/windows" | sort -u > "$keep/windows"
