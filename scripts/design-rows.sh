#!/usr/bin/env bash
# Fails when a window design of the program has no row in the tests that check every design:
# tests/tst_designs.cpp (the built window against its design) and tests/tst_designtables.cpp
# (the records kept in tests/data/designs.txt). The designs are found where they are defined,
# `const WindowDesign NameDesign` at a file's top level, so a new one needs no list of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

dirs=()
for d in */; do
  case "$d" in
    tests/|bench/|build*/|resources/|scripts/) ;;
    *) dirs+=("$d") ;;
  esac
done
names=$(grep -rhoE --include='*.cpp' '^const[[:space:]]+WindowDesign[[:space:]]+[A-Za-z_][A-Za-z0-9_]*' "${dirs[@]}" \
  | awk '{print $NF}' | sort -u)
if [ -z "$names" ]; then
  echo "design-rows: no window design found" >&2
  exit 1
fi

missing=0
for test in tests/tst_designs.cpp tests/tst_designtables.cpp; do
  for name in $names; do
    if ! grep -qE "&${name}([^A-Za-z0-9_]|$)" "$test"; then
      echo "design-rows: $name has no row in $test" >&2
      missing=1
    fi
  done
done
exit $missing
