#!/usr/bin/env bash
# Fails when the program's includes break its layers:
# - a widget header included by program code outside platform/ (platform/ is the only door to the
#   toolkit's widgets; tests and benchmarks drive widgets and are exempt);
# - a model file (platform/model/, <folder>/model/) reaching, through any chain of includes, a
#   widget header or a program file outside the model/ folders (a window, platform/, shared/ ...);
# - a file included by a path relative to the including file.
# The first two read the includes as the compiler finds them (scripts/include-graph.sh), so no
# spelling of an include hides where it lands; the widget headers' spellings are searched too, as
# the compiler does not open again a header that the file already reached through platform/.
set -euo pipefail
cd "$(dirname "$0")/.."

widgets_dir=$(find /usr/include /usr/local/include -maxdepth 4 -type d -name QtWidgets 2>/dev/null | head -n 1)
if [ -z "$widgets_dir" ]; then
  echo "check-layers: QtWidgets headers not found" >&2
  exit 1
fi
# Every header the widgets module offers: the class headers (QLineEdit) and the lower-case ones.
names=$( (cd "$widgets_dir" && ls) | grep -v '^qtwidgets' | sed 's/\./\\./g' | paste -sd '|')
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](QtWidgets/)?(${names}|QtWidgets)[>\"]"

dirs=()
for d in */; do
  case "$d" in
    platform/|tests/|bench/|build*/|resources/|scripts/) ;;
    *) dirs+=("$d") ;;
  esac
done
graph=$(scripts/include-graph.sh)
failed=0

spelled=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "${dirs[@]}" || true)
opened=$(printf '%s\n' "$graph" | awk -F'\t' '$3 ~ /^<QtWidgets\// && $2 !~ /^platform\// &&
  ($2 != "-" || $1 !~ /^platform\//) { print ($2 == "-" ? $1 : $2) " includes " $3 }' | sort -u)
if found=$(printf '%s\n%s\n' "$spelled" "$opened" | grep .); then
  echo "check-layers: widget headers outside platform/:" >&2
  echo "$found" >&2
  failed=1
fi

# The model layers see only the model/ folders, Qt's core and its pictures.
if found=$(printf '%s\n' "$graph" | awk -F'\t' '$1 ~ /^[^\/]+\/model\// && ($3 ~ /^</ || $3 !~ /^[^\/]+\/model\//) {
      print $1 " reaches " $3 ($2 == "-" ? " (not on its include path)" : $2 == $1 ? "" : " (included by " $2 ")") }' | grep .); then
  echo "check-layers: model files reaching a widget header or a file outside the model/ folders:" >&2
  echo "$found" >&2
  failed=1
fi

# An include spelled with "../" or "./" is read from the including file's own folder, past the
# layer's include path. Every include names a file from the tree's root instead.
program=(platform/)
for d in "${dirs[@]}"; do program+=("$d"); done
if found=$(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\.?/' "${program[@]}"); then
  echo "check-layers: includes relative to the including file:" >&2
  echo "$found" >&2
  failed=1
fi
exit $failed
