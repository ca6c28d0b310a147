#!/usr/bin/env bash
# Prints the program's includes as the compiler finds them, one line per include:
#   <file><TAB><includer><TAB><included>
# for every program file (the .cpp and .h files of platform/ and of the folders in SUBSYSTEMS,
# CMakeLists.txt), each preprocessed alone (g++ -H) with the include path and Qt modules its
# library gets, the model layers' include roots made of links as CMake makes them. <file>'s lines
# are its include tree, every header it reaches. Files are named from the tree's root by their
# real path (links and ".." resolved, so no spelling of an include hides where it lands); of the
# toolkit only the widget headers are kept, as <QtWidgets/name>.
# A header is listed where the file's tree first opens it (including it again adds no line and
# changes what no folder reaches); one its path lacks (the build would fail) is looked up from the
# tree's root and Qt's folders and listed with the includer "-".
# Needs no build; scripts/include-pairs.sh and scripts/check-layers.sh read it.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd -P)

read -ra subsystems <<< "$(sed -nE 's/^set\(SUBSYSTEMS (.*)\)$/\1/p' CMakeLists.txt)"
folders=(platform "${subsystems[@]}")
qt_root=$(pkg-config --variable=includedir Qt6Core 2>/dev/null || true)
if [ -z "$qt_root" ] || [ ! -d "$qt_root/QtWidgets" ]; then
  echo "include-graph: Qt 6's headers not found (pkg-config Qt6Core)" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The include roots CMake links at configure time: platform/ alone, platform/model/ alone, and
# every model/ folder.
link() { mkdir -p "$(dirname "$1/$2")"; ln -s "$repo/$2" "$1/$2"; }
link "$tmp/platform-include" platform
link "$tmp/platform-model-include" platform/model
for d in "${folders[@]}"; do
  if [ -d "$d/model" ]; then link "$tmp/model-include" "$d/model"; fi
done

# Each library's include path, in CMake's order.
model_qt=$(pkg-config --cflags Qt6Gui)
ui_qt=$(pkg-config --cflags Qt6Widgets Qt6PrintSupport Qt6Network fluidsynth xcb)
export flags_platform_model="-I$tmp/platform-model-include $model_qt"
web_qt=$(pkg-config --cflags Qt6WebEngineWidgets)
export flags_web="-I$tmp/platform-include $web_qt"
export flags_platform="-I$tmp/platform-include -I$tmp/platform-model-include $ui_qt"
export flags_model="-I$tmp/model-include -I$tmp/platform-model-include $model_qt"
export flags_ui="-I$repo -I$tmp/model-include -I$tmp/platform-model-include -I$tmp/platform-include $ui_qt"
export repo out=$tmp/out
mkdir "$out"

# One file: its include tree (-H, on stderr) and, through -MG, the headers no folder of its path
# holds. Directives only: the conditions are still evaluated, nothing else is expanded.
scan() {
  local f flags
  for f; do
    case $f in
      platform/model/*) flags=$flags_platform_model ;;
      platform/web/*) flags=$flags_web ;;
      platform/*) flags=$flags_platform ;;
      */model/*) flags=$flags_model ;;
      *) flags=$flags_ui ;;
    esac
    # shellcheck disable=SC2086
    if ! g++ -x c++ -std=gnu++20 -fPIC -fdirectives-only -E -H -MM -MG -MF "$out/${f//\//%}.d" \
         $flags "$repo/$f" -o /dev/null 2> "$out/${f//\//%}.tree"; then
      echo "include-graph: $f does not preprocess:" >&2
      grep -v '^\.' "$out/${f//\//%}.tree" >&2 || true
      exit 255
    fi
  done
}
export -f scan

jobs=$(nproc)
if [ "$jobs" -gt 6 ]; then jobs=6; fi
find "${folders[@]}" -name '*.cpp' -type f -print0 |
  xargs -0 -r -n 8 -P "$jobs" bash -c 'scan "$@"' _
# A header that a source file of its folder includes first has its own tree there, whole: it is
# read again only where no such source file is.
awk '/^\. / { f = FILENAME; sub(/^.*\//, "", f); sub(/\.tree$/, "", f); gsub(/%/, "/", f)
              print f "\t" substr($0, 3); nextfile }' "$out"/*.tree > "$tmp/first"
cut -f2 "$tmp/first" | tr '\n' '\0' | xargs -0 -r realpath -m -- | paste "$tmp/first" - |
  awk -F'\t' -v repo="$repo/" '{ d = $1; sub(/[^\/]*$/, "", d); h = $3; sub(/[^\/]*$/, "", h)
                                 if (repo d == h) print $1 "\t" substr($3, length(repo) + 1) }' > "$tmp/firsts"
find "${folders[@]}" -name '*.h' -type f | sort | comm -23 - <(cut -f2 "$tmp/firsts" | sort -u) |
  tr '\n' '\0' | xargs -0 -r -n 8 -P "$jobs" bash -c 'scan "$@"' _

# Every path the compiler opened, with its real path.
(cd "$out" && cat -- *.tree) | sed -nE 's/^\.+ //p' | sort -u > "$tmp/opened"
tr '\n' '\0' < "$tmp/opened" | xargs -0 -r realpath -m -- > "$tmp/real"
paste "$tmp/opened" "$tmp/real" > "$tmp/paths"

# Headers missing from a file's path, looked up where the build would find them outside it.
awk '{ if (FNR == 1) { f = FILENAME; sub(/^.*\//, "", f); sub(/\.d$/, "", f); gsub(/%/, "/", f)
                       sub(/^[^:]*:/, "") }
       for (i = 1; i <= NF; i++) if ($i !~ /^\// && $i != "\\") print f "\t" $i }' "$out"/*.d |
  sort -u > "$tmp/missing"
cut -f2 "$tmp/missing" | sort -u | while read -r name; do
  for dir in "$repo" "$qt_root" "$qt_root"/Qt*; do
    if [ -f "$dir/$name" ]; then printf '%s\t%s\n' "$name" "$(realpath -m -- "$dir/$name")"; break; fi
  done
done > "$tmp/found"

# The trees: a header the program does not own (the toolkit's and the system's, widgets aside) is
# left out, and what it includes counts as included by the file that opened it.
awk -F'\t' -v repo="$repo/" -v widgets="$qt_root/QtWidgets/" '
  function name(p) {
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
' "$tmp/paths" "$tmp/found" "$tmp/missing" "$tmp/firsts" "$out"/*.tree | sort -u
