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
  echo "run.sh: configuring a Release build in build-release"
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev >/dev/null
fi
./scripts/build-progress.sh run.sh build-release --target vede || exit 1
echo "run.sh: starting build-release/bin/vede"
exec build-release/bin/vede "$@"
