#!/usr/bin/env bash
# Fails when program code outside platform/ includes a widget header: platform/ is the only door
# to the toolkit's widgets. Tests and benchmarks drive widgets and are exempt.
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
