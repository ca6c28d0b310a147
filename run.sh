#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found (DISPLAY is not set); start it from a desktop session or under Xvfb." >&2
  exit 1
fi
if [ ! -f build-release/build.ninja ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev >/dev/null
fi
cmake --build build-release --target vede | grep -vE '^\[[0-9]+/[0-9]+\]' || true
test -x build-release/bin/vede || { echo "run.sh: build failed" >&2; exit 1; }
exec build-release/bin/vede "$@"
