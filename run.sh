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
if ! cmake --build build-release --target vede > build-release/build.log 2>&1; then
  grep -E 'error|FAILED' build-release/build.log | head -n 40 >&2
  echo "run.sh: build failed (full log: build-release/build.log)" >&2
  exit 1
fi
exec build-release/bin/vede "$@"
