#!/bin/sh
# Opening and saving a 20 MB document in UTF-8, Shift_JIS, EUC-JP and Windows-1252: medians of
# wall and thread CPU time, peak memory.
# Usage: bench/documents.sh [build-dir] [runs] [steps, e.g. decode,open]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-5}
cmake --build "$build" --target bench_documents >/dev/null
export QT_QPA_PLATFORM=offscreen
: "${XDG_RUNTIME_DIR:=/tmp/runtime-$(id -u)}"
export XDG_RUNTIME_DIR
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec "$build/bin/bench_documents" --runs "$runs" ${3:+--steps "$3"}
