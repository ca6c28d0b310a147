#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# Widget headers stay in platform/.
./scripts/check-layers.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -Wno-dev >/dev/null
fi
if ! cmake --build build > build/build.log 2>&1; then
  grep -E 'error|Error|FAILED' build/build.log | head -n 40 >&2
  echo "test.sh: build failed (full log: build/build.log)" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 300
