#!/bin/sh
# Every pattern recipe of Auto and Generator at 300 x 300 and 4000 x 3000: medians and worst runs.
# Usage: bench/patterns.sh [build-dir] [runs]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-9}
cmake --build "$build" --target bench_patterns >/dev/null
exec "$build/bin/bench_patterns" --runs "$runs"
