#!/bin/sh
# Finding in a 20 MB document: the search alone and the document window's Find, medians and
# the slowest run against the 100 ms goal.
# Usage: bench/find.sh [build-dir] [runs]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-5}
cmake --build "$build" --target bench_find >/dev/null
export QT_QPA_PLATFORM=offscreen
: "${XDG_RUNTIME_DIR:=/tmp/runtime-$(id -u)}"
export XDG_RUNTIME_DIR
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec "$build/bin/bench_find" --runs "$runs"
