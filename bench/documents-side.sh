#!/usr/bin/env bash
# Large documents side by side with featherpad (a Qt editor on QPlainTextEdit), in one run:
# launch with a 1, 3 and 20 MB UTF-8 file until idle, and peak memory (how "idle" is told
# is described at the top of bench/documents_side.cpp); then this program's own steps with a
# 20 MB text in a document window (open, Ctrl+End, one typed character, first Find near the
# end, save).
# Usage: bench/documents-side.sh [runs] [sizes]     (default 7 and 1,3,20)
# Builds build-release/ (Release, ccache when present) and runs under its own Xvfb; set
# BENCH_DISPLAY to choose the display number (default :95).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
sizes=${2:-1,3,20}
build=$PWD/build-release
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" -Wno-dev >/dev/null
fi
ninja -C "$build" -j4 vede bench_documents_side bench_documents >/dev/null
featherpad=$(command -v featherpad || true)

display=${BENCH_DISPLAY:-:95}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display

programs=("vede=$build/bin/vede --no-speech")
if [ -n "$featherpad" ]; then
  programs+=("featherpad=$featherpad")
else
  echo "(featherpad is not installed: this program alone)"
fi
# This program asks for a further file once the named one is open: that chooser is cancelled.
"$build/bin/bench_documents_side" --runs "$runs" --sizes "$sizes" --cancel Open "${programs[@]}"

echo
echo "document window, 20 MB UTF-8 (offscreen):"
private=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$private"' EXIT
mkdir -m 700 "$private/runtime" "$private/tmp"
HOME=$private TMPDIR=$private/tmp XDG_RUNTIME_DIR=$private/runtime QT_QPA_PLATFORM=offscreen \
  "$build/bin/bench_documents" --runs "$runs" --megabytes 20 --only window --utf8-only 1
