#!/usr/bin/env bash
# Start-up and large documents side by side with featherpad (a Qt editor on QPlainTextEdit), in
# one run, as on a desktop: one session bus (dbus-run-session) and one HOME for the whole bench,
# a private TMPDIR and XDG_RUNTIME_DIR per start, runs in rotated order, ratios per run (what is
# measured is described at the top of bench/documents_side.cpp); then this program's own steps
# with a 20 MB text in a document window (open, Ctrl+End, one typed character, first Find near
# the end, save).
# Usage: bench/documents-side.sh [runs] [sizes] [rest seconds]     (default 9, 1,3,20 and 30)
# Builds build-release/ (Release, ccache when present) and runs under its own Xvfb; set
# BENCH_DISPLAY to choose the display number (default :95). Installs featherpad and dbus when
# they are missing and the bench runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
sizes=${2:-1,3,20}
rest=${3:-30}
if [ "$(id -u)" = 0 ] && { ! command -v featherpad >/dev/null || ! command -v dbus-run-session >/dev/null; }; then
  apt-get install -y featherpad dbus >/dev/null
fi
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is needed (package dbus)"; exit 1; }
build=$PWD/build-release
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" -Wno-dev >/dev/null
fi
ninja -C "$build" -j4 vede vede_web bench_documents_side bench_documents >/dev/null
featherpad=$(command -v featherpad || true)

display=${BENCH_DISPLAY:-:95}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
private=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$private"' EXIT
sleep 1
export DISPLAY=$display
mkdir -p "$private/home"

programs=("vede=$build/bin/vede --no-speech")
if [ -n "$featherpad" ]; then
  programs+=("featherpad=$featherpad")
else
  echo "(featherpad is not installed: this program alone)"
fi
# This program asks for a further file once the named one is open: that chooser is left open.
HOME=$private/home dbus-run-session -- \
  "$build/bin/bench_documents_side" --runs "$runs" --sizes "$sizes" --rest "$rest" --leave Open "${programs[@]}"

echo
echo "document window, 20 MB UTF-8 (offscreen):"
mkdir -m 700 "$private/runtime" "$private/tmp"
HOME=$private/home TMPDIR=$private/tmp XDG_RUNTIME_DIR=$private/runtime QT_QPA_PLATFORM=offscreen \
  "$build/bin/bench_documents" --runs "$runs" --megabytes 20 --only window --utf8-only 1
