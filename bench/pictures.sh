#!/bin/sh
# Reading large pictures for the card, for the drawing and whole (time, peak memory), 16-bit PNGs
# and a progressive JPEG among them, small files claiming large pictures on the same roads (a JPEG
# turned by its orientation, PBM, PPM and BMP files cut short), small pictures of kinds easily
# taken for something else (a TGA without image id, a subsampled YCbCr TIFF, a PGM's comments, an
# ICNS), files whose readers would take memory at sizes inside them (ICNS, MNG), pictures at the
# bound that the scaling roads would copy wider (16-bit PNGs, an RLE4 BMP), readers' own copies
# (lossless WebP, TIFF in one deflated strip), a 588 MB BMP, a JPEG of 60000 empty scans and a
# damaged JPEG header, JPEGs of many scans and stray bytes between markers, a GIF frame kept to be
# restored and an XPM of 14 million colours (these also read by Qt's own reader), and the refusal
# of pictures whose headers declare too much against its goal of under a second; then a TIFF
# stored a row a strip, whose reader goes back and forth in the file, read on every road beside
# Qt's own reading of it (CPU time, read calls, bytes read).
# Usage: bench/pictures.sh [build-dir] [runs]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-5}
cmake --build "$build" --target bench_pictures >/dev/null
private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
mkdir -m 700 "$private/tmp" "$private/runtime"
export QT_QPA_PLATFORM=offscreen TMPDIR="$private/tmp" XDG_RUNTIME_DIR="$private/runtime"
"$build/bin/bench_pictures" --runs "$runs"
