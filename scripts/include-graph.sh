#!/usr/bin/env bash
# Prints the program's includes as the compiler finds them, one line per header a file reaches:
#   <file><TAB><includer><TAB><included>
# The program is what the build makes of vede and of what vede loads: the objects its link steps
# take, read from the build's own graph (build.ninja), so every form of link and source counts (a
# library linked PUBLIC or INTERFACE, through a generator expression, another target's objects),
# and the headers the targets of those objects list. Each file is preprocessed with its own compile
# command (compile_commands.json; a header with its target's first): its include path, defines and
# options, forced includes among them, so a condition reads as in the build. A header reached but
# listed in no target is read as a file of its own too, with the command of a file that reaches it.
# <file>'s lines are every header the compiler's dependency list (-M) names for it, <includer>
# the file that includes it in the include tree (-H; a forced include is included by <file>
# itself, and so is a header the tree does not show). A file is named from the tree's root as the
# build lists it; what it includes, by its real path (links and ".." resolved, so no spelling of an
# include hides where it lands); of the toolkit only the widget headers are kept, as
# <QtWidgets/name>, and a header the build generates is passed through (what it includes counts
# for its includer).
# A header is listed where the file's tree first opens it (including it again adds no line and
# changes what no folder reaches); one its path lacks (the build would fail) is looked up from the
# tree's root and Qt's folders and listed with the includer "-"; one found nowhere fails.
#   scripts/include-graph.sh [--out <folder> [--windows]] [<build folder>]
#   scripts/include-graph.sh --keep <folder> <build folder>
#   scripts/include-graph.sh [--out <folder> [--windows]] --from <folder>
# The preprocessing is most of the work, and both checks need it: --keep makes the graph and keeps
# it in the folder (replacing the one there; a run that fails leaves none), printing nothing, and
# --from reads the graph kept there in place of making it, as if made now of the build folder it
# was made of (--windows then reads that build's compile commands). CTest makes it once a run
# (include_graph) for both checks.
# The build folder is a configured Ninja build of this checkout; the files the build generates
# before it compiles the program's files must be there (the check fails on one missing). Without
# one, a configure into a temporary folder makes it and runs those steps (moc's aside: its output
# is no file of the program), each alone, as asking ninja for them would first build the libraries
# their targets link. With --out, the folder receives:
#   files    <name><TAB><target><TAB><path> for every file of the program's targets, <target>
#            the one whose link step takes the file's object (for a header, its target's objects);
#   windows  (--windows) <header><TAB><line><TAB><its source line> for every class built on
#            Window outside platform/, the document window (TextWindow) aside: each class clang
#            finds deriving from Window, template instantiations and classes a macro makes
#            among them, in every file the program compiles outside platform/ that reaches
#            platform/Window.h, with its compile command (a file of platform/ that sees such a
#            class reaches outside platform/, which check-layers fails), and in the program's
#            headers no compiled file reaches (read together, with their target's flags); a file
#            clang does not compile fails.
# Without a build folder it needs no build. scripts/include-pairs.sh and scripts/check-layers.sh
# read it.
set -euo pipefail
start=$PWD
cd "$(dirname "$0")/.."
repo=$(pwd -P)

build=
keep=
store=
from=
windows=0
while [ $# -gt 0 ]; do
  case $1 in
    --out) keep=$2; shift 2 ;;
    --windows) windows=1; shift ;;
    --keep) store=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    *) build=$1; shift ;;
  esac
done
case $build in /*|'') ;; *) build=$start/$build ;; esac
case $keep in /*|'') ;; *) keep=$start/$keep ;; esac
case $store in /*|'') ;; *) store=$start/$store ;; esac
case $from in /*|'') ;; *) from=$start/$from ;; esac
if [ -n "$store" ] && { [ -z "$build" ] || [ -n "$keep$from" ] || [ $windows = 1 ]; }; then
  echo "include-graph: --keep takes a build folder, and neither --out, --windows nor --from" >&2
  exit 2
fi
if [ -n "$from" ] && [ -n "$build" ]; then
  echo "include-graph: --from reads the build folder the kept graph names; give none" >&2
  exit 2
fi
# A graph kept before goes first, so that a run that fails leaves none behind to be read.
if [ -n "$store" ]; then
  if [ -e "$store" ] && [ ! -f "$store/repo" ]; then
    echo "include-graph: $store is there and holds no graph kept: not replacing it" >&2
    exit 1
  fi
  rm -rf "$store" "$store.part"
fi

qt_root=$(pkg-config --variable=includedir Qt6Core 2>/dev/null || true)
if [ -z "$qt_root" ] || [ ! -d "$qt_root/QtWidgets" ]; then
  echo "include-graph: Qt 6's headers not found (pkg-config Qt6Core)" >&2
  exit 1
fi

for tool in jq ninja g++ $([ $windows = 0 ] || echo clang-query); do
  if ! command -v "$tool" > /dev/null; then
    echo "include-graph: $tool not found (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

jobs=$(nproc)
if [ "$jobs" -gt 6 ]; then jobs=6; fi
export out=$tmp/out
mkdir "$out"

if [ -n "$from" ]; then
  # The graph a run with --keep left, with the build folder it was made of.
  if [ ! -f "$from/complete" ]; then
    echo "include-graph: no graph kept in $from (scripts/include-graph.sh --keep $from <build folder> makes it)" >&2
    exit 1
  fi
  if [ "$(cat "$from/repo")" != "$repo" ]; then
    echo "include-graph: the graph kept in $from is of $(cat "$from/repo"), not of $repo" >&2
    exit 1
  fi
  build=$(cat "$from/build")
  cp "$from/paths" "$from/scan" "$from/graph" "$from/files" "$tmp/"
  cp -R "$from/out/." "$out/"
else
  made=0
  if [ -z "$build" ]; then
    build=$tmp/build
    made=1
    if ! cmake -S "$repo" -B "$build" -G Ninja -Wno-dev > "$tmp/configure.log" 2>&1; then
      cat "$tmp/configure.log" >&2
      echo "include-graph: the configure failed" >&2
      exit 1
    fi
  fi
  build=$(cd "$build" && pwd -P)
  if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/compile_commands.json" ] || [ ! -d "$build/target-files" ]; then
    echo "include-graph: $build holds no build.ninja, compile commands or target-files/: configure it again (with -G Ninja)" >&2
    exit 1
  fi

  # The build's graph, walked from vede: "object <object> <source> <linking target> <compiling
  # target>" for every object a link step of the program takes (the link steps of the libraries it
  # links and of the modules it waits on, through any phony name), and "generate <output>" for
  # every step the program's compile steps wait on that runs a command of the build's own (moc's
  # aside), each after the steps it waits on; the libraries such a step waits on are not followed.
  awk '
    function unescape(s) { gsub(/\001/, " ", s); gsub(/\002/, ":", s); gsub(/\003/, "$", s); return s }
    function target(e,  t) { t = objdir[e]; sub(/.*\//, "", t); sub(/\.dir$/, "", t); return t }
    function generate(n,  e, i) {
      if (n in visited) return
      visited[n] = 1
      if (!(n in producer)) return
      e = producer[n]
      if (rule[e] ~ /_LINKER__|_COMPILER__/) return
      for (i = 1; i <= count[e]; i++) generate(input[e, i])
      if (rule[e] == "CUSTOM_COMMAND" && command[e] !~ /cmake_autogen/ && !(e in emitted)) {
        emitted[e] = 1
        print "generate\t" first[e]
      }
    }
    /^build / {
      line = substr($0, 7)
      while (line ~ /\$$/ && (getline more) > 0) { sub(/^ +/, "", more); line = substr(line, 1, length(line) - 1) more }
      gsub(/\$\$/, "\003", line); gsub(/\$ /, "\001", line); gsub(/\$:/, "\002", line)
      c = index(line, ":")
      e = ++edges
      n = split(substr(line, 1, c - 1), o, " ")
      for (i = 1; i <= n; i++) if (o[i] != "|") { producer[unescape(o[i])] = e; if (!(e in first)) first[e] = unescape(o[i]) }
      n = split(substr(line, c + 1), r, " ")
      rule[e] = r[1]; mode = "explicit"
      for (i = 2; i <= n; i++) {
        if (r[i] == "|") { mode = "implicit"; continue }
        if (r[i] == "||") { mode = "order"; continue }
        if (r[i] == "|@") { mode = "validation"; continue }
        input[e, ++count[e]] = unescape(r[i]); kind[e, count[e]] = mode
      }
      current = e
      next
    }
    /^  OBJECT_DIR = / && current { objdir[current] = $3; next }
    /^  COMMAND = / && current { command[current] = $0; next }
    /^[^ ]/ { current = 0 }
    END {
      stack[++top] = "vede"
      while (top > 0) {
        n = stack[top--]
        if (n in seen) continue
        seen[n] = 1
        if (!(n in producer)) continue
        e = producer[n]
        if (rule[e] == "phony") { for (i = 1; i <= count[e]; i++) stack[++top] = input[e, i]; continue }
        if (rule[e] !~ /_LINKER__/) continue
        for (i = 1; i <= count[e]; i++) {
          x = input[e, i]
          if (kind[e, i] == "explicit" && (x in producer) && rule[producer[x]] ~ /_COMPILER__/) {
            c = producer[x]
            src = input[c, 1]; if (src !~ /^\//) src = build src
            print "object\t" x "\t" src "\t" target(e) "\t" target(c)
            for (j = 1; j <= count[c]; j++) if (kind[c, j] != "explicit") roots[input[c, j]] = 1
          } else stack[++top] = x
        }
      }
      for (n in roots) generate(n)
    }' build="$build/" "$build/build.ninja" > "$tmp/ninja"
  if ! grep -q '^object' "$tmp/ninja"; then
    echo "include-graph: no object of vede found in $build/build.ninja" >&2
    exit 1
  fi

  # The files the build generates before compiling the program's: made here in a temporary build,
  # needed in a given one (a missing header under __has_include would read as absent).
  awk -F'\t' '$1 == "generate" { print $2 }' "$tmp/ninja" > "$tmp/generated"
  while read -r g; do
    if [ $made = 1 ]; then
      if ! (cd "$build" && sh -c "$(ninja -t commands -s -- "$g")") > "$tmp/generate.log" 2>&1; then
        cat "$tmp/generate.log" >&2
        echo "include-graph: the build's step making $g failed (it may need a build: give the build folder)" >&2
        exit 1
      fi
    else
      case $g in /*) p=$g ;; *) p=$build/$g ;; esac
      if [ ! -e "$p" ]; then
        echo "include-graph: $build lacks $g, which the build makes before compiling the program: build it first" >&2
        exit 1
      fi
    fi
  done < "$tmp/generated"

  # The compile commands by object: <object, as the build's graph names it> <folder> <command>.
  jq -r '.[] | [.directory, .command] | @tsv' "$build/compile_commands.json" |
    awk -F'\t' -v build="$build/" '{ o = $2; if (!match(o, / -o [^ ]+/)) next
      o = substr(o, RSTART + 4, RLENGTH - 4); if (o !~ /^\//) o = $1 "/" o
      if (index(o, build) == 1) o = substr(o, length(build) + 1)
      print o "\t" $1 "\t" $2 }' > "$tmp/commands"

  # The program's files: <path> <kind> <linking target> <object or listing target>. Sources are the
  # ones compiled into an object of the program (moc's output left out); headers, the ones the
  # objects' targets list, counted for the target whose link takes their objects.
  awk -F'\t' '$1 == "object" { print $3 "\tsource\t" $4 "\t" $2 }' "$tmp/ninja" |
    grep -v '_autogen/' > "$tmp/listed" || true
  awk -F'\t' '$1 == "object" && !seen[$5]++ { print $5 "\t" $4 }' "$tmp/ninja" |
  while IFS=$'\t' read -r t linker; do
    [ -f "$build/target-files/$t" ] || continue
    awk -v t="$t" -v linker="$linker" 'NR == 1 { dir = $0; next }
      NF && /\.(h|hh|hpp|hxx|h\+\+|H|inc|inl|ipp|tcc)$/ { print (($0 ~ /^\//) ? $0 : dir "/" $0) "\theader\t" linker "\t" t }' \
      "$build/target-files/$t"
  done >> "$tmp/listed"
  cut -f1 "$tmp/listed" | tr '\n' '\0' | xargs -0 -r realpath -ms -- | paste "$tmp/listed" - |
    awk -F'\t' -v repo="$repo/" -v build="$build/" '{ p = $5
      if (index(p, build) == 1) n = "@build/" substr(p, length(build) + 1)
      else if (index(p, repo) == 1) n = substr(p, length(repo) + 1)
      else n = p
      print n "\t" $1 "\t" $2 "\t" $3 "\t" $4 }' | sort -t$'\t' -k1,1 -u > "$tmp/program"
  awk -F'\t' '{ print $1 "\t" $4 "\t" $2 }' "$tmp/program" > "$tmp/files"

  # One file per line "<name> <path> <folder> <command> <kind> <target>": a source with its own
  # command, a header with its target's first (a generated one is read through its includer).
  awk -F'\t' 'FILENAME == ARGV[1] { cmd[$1] = $2 "\t" $3; next }
              FILENAME == ARGV[2] { if ($1 == "object" && ($2 in cmd) && $3 !~ /_autogen\// && !($5 in tcmd)) tcmd[$5] = cmd[$2]
                                    next }
              $3 == "source" { if ($5 in cmd) print $1 "\t" $2 "\t" cmd[$5] "\tsource\t" $4; next }
              $1 !~ /^@build\// && ($5 in tcmd) { print $1 "\t" $2 "\t" tcmd[$5] "\theader\t" $4 }' \
    "$tmp/commands" "$tmp/ninja" "$tmp/program" > "$tmp/scan"

  # scan <line>...: each "<name> <path> <folder> <command> ..." preprocessed (directives only: the
  # conditions are evaluated, nothing else is expanded) with its command's flags, its output and
  # source aside, its forced includes made includes of a file that then includes it, so that the
  # include tree (-H, on stderr, into <key>.tree) shows them; the dependency list (-M, and through
  # -MG the headers no folder of its path holds) into <key>.d.
  scan() {
    local line n f dir cmd key i x a
    for line; do
      IFS=$'\t' read -r n f dir cmd _ <<< "$line"
      eval "a=($cmd)"
      local flags=() macros=() forced=()
      for ((i = 1; i < ${#a[@]}; i++)); do
        x=${a[i]}
        case $x in
          -o|-c|-MF|-MT|-MQ) i=$((i + 1)) ;;
          -MD|-MMD) ;;
          -include|--include) i=$((i + 1)); forced+=("${a[i]}") ;;
          -imacros|--imacros) i=$((i + 1)); macros+=("${a[i]}") ;;
          --include=*) forced+=("${x#*=}") ;;
          --imacros=*) macros+=("${x#*=}") ;;
          -include?*) forced+=("${x#-include}") ;;
          -imacros?*) macros+=("${x#-imacros}") ;;
          *) flags+=("$x") ;;
        esac
      done
      key=${n//\//%}
      # The compiler looks a forced include up in its working folder first, then on the path.
      for x in ${macros[@]+"${macros[@]}"} ${forced[@]+"${forced[@]}"}; do
        case $x in /*) ;; *) if [ -f "$dir/$x" ]; then x=$dir/$x; fi ;; esac
        printf '#include "%s"\n' "$x"
      done > "$out/$key.cpp"
      printf '#include "%s"\n' "$f" >> "$out/$key.cpp"
      if ! (cd "$dir" && g++ -x c++ "${flags[@]}" -fdirectives-only -E -H -M -MG \
              -MF "$out/$key.d" "$out/$key.cpp" -o /dev/null 2> "$out/$key.tree"); then
        echo "include-graph: $n does not preprocess:" >&2
        grep -v '^\.' "$out/$key.tree" >&2 || true
        exit 255
      fi
    done
  }
  export -f scan

  run_scan() { tr '\n' '\0' | xargs -0 -r -n 8 -P "$jobs" bash -c 'scan "$@"' _; }

  # read_trees: every path the compiler opened or listed, with its real path ($tmp/paths); per
  # file, the headers its dependency list names that its tree does not show ($tmp/extra:
  # <file> <real path>); the first header each file's tree opens, where it is of the file's own
  # folder and the tree shows all the file reaches ($tmp/firsts: <file> <header>): while inside it,
  # the tree is that header's own, whole.
  read_trees() {
    awk -F'\t' '{ print $1 "\t" $2 }' "$tmp/scan" > "$tmp/mains"
    (cd "$out" && cat -- *.tree) | sed -nE 's/^\.+ //p' > "$tmp/opened"
    awk '{ sub(/^[^:]*:/, "") } { for (i = 1; i <= NF; i++) if ($i ~ /^\// && $i != "\\") print $i }' \
      "$out"/*.d >> "$tmp/opened"
    sort -u "$tmp/opened" -o "$tmp/opened"
    tr '\n' '\0' < "$tmp/opened" | xargs -0 -r realpath -m -- > "$tmp/real"
    paste "$tmp/opened" "$tmp/real" > "$tmp/paths"
    awk -v repo="$repo/" -v build="$build/" -v widgets="$qt_root/QtWidgets/" '
      function key(f) { sub(/^.*\//, "", f); sub(/\.(tree|d)$/, "", f); gsub(/%/, "/", f); return f }
      function owned(p) { return (index(p, repo) == 1 && index(p, build) != 1) || index(p, widgets) == 1 }
      FILENAME == ARGV[1] { split($0, a, "\t"); real[a[1]] = a[2]; next }
      FILENAME == ARGV[2] { split($0, a, "\t"); main[a[1]] = a[2]; next }
      FNR == 1 { file = key(FILENAME) }
      FILENAME ~ /\.tree$/ && /^\.+ / {
        depth = index($0, " ") - 1; p = substr($0, depth + 2)
        shown[file, real[p]] = 1
        if (p != main[file] && !(file in head)) head[file] = real[p]
        next }
      FILENAME ~ /\.d$/ {
        if (FNR == 1) sub(/^[^:]*:/, "")
        for (i = 1; i <= NF; i++) if ($i ~ /^\// && owned(real[$i]) && !((file, real[$i]) in shown)) {
          print file "\t" real[$i] > "'"$tmp/extra"'"; whole[file] = 0 } }
      END { for (f in head) if (!(f in whole)) print f "\t" head[f] > "'"$tmp/head"'" }
    ' "$tmp/paths" "$tmp/mains" "$out"/*.tree "$out"/*.d
    touch "$tmp/extra" "$tmp/head"
    awk -F'\t' -v repo="$repo/" '{ d = $1; sub(/[^\/]*$/, "", d); h = $2; sub(/[^\/]*$/, "", h)
                                   if (repo d == h) print $1 "\t" substr($2, length(repo) + 1) }' \
      "$tmp/head" > "$tmp/firsts"
  }

  awk -F'\t' '$5 == "source"' "$tmp/scan" | run_scan
  read_trees
  # A header that a source file of its folder includes first has its own tree there, whole: it is
  # read again only where no such source file is.
  awk -F'\t' 'FILENAME == ARGV[1] { first[$2] = 1; next } $5 == "header" && !($1 in first)' \
    "$tmp/firsts" "$tmp/scan" | run_scan
  # Headers of the tree's that no target lists, read with the command of a file that reaches them,
  # until none is left.
  while :; do
    read_trees
    awk -v repo="$repo/" -v build="$build/" '
      function key(f) { sub(/^.*\//, "", f); sub(/\.d$/, "", f); gsub(/%/, "/", f); return f }
      FILENAME == ARGV[1] { split($0, a, "\t"); real[a[1]] = a[2]; next }
      FILENAME == ARGV[2] { split($0, a, "\t"); done[a[1]] = 1; line[a[1]] = $0; next }
      FILENAME == ARGV[3] { done[$2] = 1; next }
      FNR == 1 { file = key(FILENAME); sub(/^[^:]*:/, "") }
      { for (i = 1; i <= NF; i++) { p = real[$i]
          if (index(p, repo) != 1 || index(p, build) == 1) continue
          n = substr(p, length(repo) + 1)
          if (n in done) continue
          done[n] = 1; split(line[file], a, "\t")
          print n "\t" p "\t" a[3] "\t" a[4] "\theader\t-" } }
    ' "$tmp/paths" "$tmp/scan" "$tmp/firsts" "$out"/*.d > "$tmp/unlisted"
    [ -s "$tmp/unlisted" ] || break
    cat "$tmp/unlisted" >> "$tmp/scan"
    run_scan < "$tmp/unlisted"
  done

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

  # The lines: a header the program does not own (the toolkit's and the system's, widgets aside,
  # and what the build generates) is left out, and what it includes counts as included by the file
  # that opened it; a header of a file's dependency list that its tree does not show, as included
  # by the file.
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
    FILENAME == ARGV[5] { main[$1] = $2; next }
    FILENAME == ARGV[6] { n = name($2); if (n != "") print $1 "\t" $1 "\t" n; next }
    FNR == 1 { file = FILENAME; sub(/^.*\//, "", file); sub(/\.tree$/, "", file); gsub(/%/, "/", file)
               held[0] = file; opened = 0; inner = "" }
    /^\.+ / {
      depth = index($0, " ") - 1
      p = substr($0, depth + 2)
      if (depth == 1 && p == main[file]) { held[1] = file; next }
      n = name(real[p])
      held[depth] = n != "" ? n : held[depth - 1]
      # The first header opened: while inside it, its lines are that header'"'"'s own too.
      if (!opened++) { if (n != "" && n == firstOf[file]) { inner = n; innerDepth = depth } }
      else if (inner != "" && depth <= innerDepth) inner = ""
      if (n != "" && (n !~ /^</ || held[depth - 1] !~ /^</)) {
        print file "\t" held[depth - 1] "\t" n
        if (inner != "" && depth > innerDepth) print inner "\t" held[depth - 1] "\t" n
      }
    }
  ' "$tmp/paths" "$tmp/found" "$tmp/missing" "$tmp/firsts" "$tmp/mains" "$tmp/extra" "$out"/*.tree |
    sort -u > "$tmp/graph"
fi

if [ -n "$store" ]; then
  mkdir "$store.part"
  printf '%s\n' "$repo" > "$store.part/repo"
  printf '%s\n' "$build" > "$store.part/build"
  cp "$tmp/paths" "$tmp/scan" "$tmp/graph" "$tmp/files" "$store.part/"
  mkdir "$store.part/out"
  (cd "$out" && cp -- *.d "$store.part/out/")
  touch "$store.part/complete"
  mv "$store.part" "$store"
  exit 0
fi
cat "$tmp/graph"

[ -n "$keep" ] || exit 0
mkdir -p "$keep"
cp "$tmp/files" "$keep/files"
[ $windows = 1 ] || exit 0

# Tool windows: the classes clang sees built on Window, in the files the program compiles outside
# platform/ that reach the window base, each with its command, and in the headers of the
# program's targets that no compiled file reaches, read together, one unit per target.
matcher='m cxxRecordDecl(isDefinition(), isDerivedFrom(cxxRecordDecl(hasName("::Window"))), unless(hasName("::TextWindow"))).bind("window")'
# windows_of <clang-query output>: "<real path>:<line>" of each window class it binds.
windows_of() {
  awk -v repo="$repo/" -v build="$build/" '
    / error: / { print "error\t" $0; next }
    /: note: "window" binds here$/ { split($0, p, ":"); file = p[1]; line = p[2]; want = 1; next }
    want { want = 0; if (index(file, repo) != 1 || index(file, build) == 1) next
           c = $0; sub(/^[ \t]+/, "", c)
           print substr(file, length(repo) + 1) "\t" line "\t" c }'
}
awk -v base="$repo/platform/Window.h" '
  function key(f) { sub(/^.*\//, "", f); sub(/\.d$/, "", f); gsub(/%/, "/", f); return f }
  FILENAME == ARGV[1] { split($0, a, "\t"); real[a[1]] = a[2]; next }
  FILENAME == ARGV[2] { split($0, a, "\t"); kind[a[1]] = a[5]; path[a[1]] = a[2]; next }
  FNR == 1 { file = key(FILENAME); sub(/^[^:]*:/, "") }
  kind[file] == "source" && file !~ /^platform\// { for (i = 1; i <= NF; i++) if (real[$i] == base) { print path[file]; nextfile } }
' "$tmp/paths" "$tmp/scan" "$out"/*.d | sort -u > "$tmp/units"
if [ ! -s "$tmp/units" ]; then
  echo "include-graph: no file of the program reaches platform/Window.h, the window base" >&2
  exit 1
fi
export matcher build
# query_units <file>...: clang-query's output for the files, whole, into a file of its own.
query_units() {
  clang-query -p "$build" -c 'set bind-root false' -c "$matcher" "$@" --extra-arg=-Wno-everything \
    > "$(mktemp -p "$out" query.XXXXXX)" 2>&1 || true
}
export -f query_units
tr '\n' '\0' < "$tmp/units" | xargs -0 -r -n 4 -P "$jobs" bash -c 'query_units "$@"' _
cat /dev/null "$out"/query.* | windows_of > "$tmp/windows"

# The headers no compiled file reaches (platform/ aside), one unit per target.
awk -F'\t' 'FILENAME == ARGV[1] { if ($2 !~ /^</) reached[$3] = 1; next }
            $5 == "header" && $6 != "-" && !($1 in reached) && $1 !~ /^platform\// { print $6 "\t" $2 }' \
  "$tmp/graph" "$tmp/scan" | sort > "$tmp/heads"
for target in $(cut -f1 "$tmp/heads" | sort -u); do
  tu=$tmp/windows-$target.cpp
  awk -F'\t' -v t="$target" '$1 == t { print "#include \"" $2 "\"" }' "$tmp/heads" > "$tu"
  IFS=$'\t' read -r dir cmd < <(awk -F'\t' -v t="$target" '$6 == t && $5 == "source" { print $3 "\t" $4; exit }' "$tmp/scan")
  eval "a=($cmd)"
  flags=()
  for ((i = 1; i < ${#a[@]}; i++)); do
    case ${a[i]} in -o|-c|-MF|-MT|-MQ) i=$((i + 1)) ;; -MD|-MMD|-Werror|-Werror=*) ;; *) flags+=("${a[i]}") ;; esac
  done
  (cd "$dir" && clang-query -c 'set bind-root false' -c "$matcher" "$tu" -- "${flags[@]}" -Wno-everything 2>&1 || true) |
    windows_of >> "$tmp/windows"
done
if grep -q '^error' "$tmp/windows"; then
  echo "include-graph: files of the program that clang does not compile, so their window classes are unseen:" >&2
  grep '^error' "$tmp/windows" | cut -f2- | head -n 20 >&2
  exit 1
fi
awk -F'\t' '$1 !~ /^platform\//' "$tmp/windows" | sort -u > "$keep/windows"
