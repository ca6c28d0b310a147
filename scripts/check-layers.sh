#!/usr/bin/env bash
# Fails when program code outside platform/ includes a widget header (platform/ is the only door
# to the toolkit's widgets; tests and benchmarks drive widgets and are exempt), or when any program
# file includes a file by a path relative to itself.
set -euo pipefail
cd "$(dirname "$0")/.."

widgets_dir=$(find /usr/include /usr/local/include -maxdepth 4 -type d -name QtWidgets 2>/dev/null | head -n 1)
if [ -z "$widgets_dir" ]; then
  echo "check-layers: QtWidgets headers not found" >&2
  exit 1
fi
# Every header the widgets module offers: the class headers (QLineEdit) and the lower-case ones.
names=$( (cd "$widgets_dir" && ls) | grep -v '^qtwidgets' | sed 's/\./\\./g' | paste -sd '|')
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QtWidgets/)?(${names}|QtWidgets)>"

dirs=()
for d in */; do
  case "$d" in
    platform/|tests/|bench/|build*/|resources/|scripts/) ;;
    *) dirs+=("$d") ;;
  esac
done
if found=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "${dirs[@]}"); then
  echo "check-layers: widget headers outside platform/:" >&2
  echo "$found" >&2
  exit 1
fi

# An include spelled with "../" or "./" is read from the including file's own folder, past the
# layer's include path: a model file could reach a window that way. Every include names a file
# from the tree's root instead.
program=(platform/)
for d in "${dirs[@]}"; do program+=("$d"); done
if found=$(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\.?/' "${program[@]}"); then
  echo "check-layers: includes relative to the including file:" >&2
  echo "$found" >&2
  exit 1
fi
