#!/bin/sh
# How often texts are read in their own encoding, per encoding, form and damage: the program's
# detection beside uchardet's and ICU's, as Markdown tables.
# Usage: bench/detection.sh [build-dir] [corpus-dir] [bench_detection options]
#   bench/detection.sh                              all cells, the three detectors
#   bench/detection.sh build '' --examples 5        and the first 5 misread texts of each cell
#   bench/detection.sh build '' --cell EUC-JP.line  only the cells whose name holds that
#   bench/detection.sh build '' --program-only      without uchardet and ICU (faster)
# The corpora are made once, from texts on this machine that the tests do not use (Japanese
# message catalogues and manual pages, the mecab-ipadic word lists, Western catalogues, Debian
# changelogs and HTML docs), into corpus-dir (default /var/tmp/vede-corpus; never in the
# repository); delete its VERSION file to make them again. Needs python3, manpages-ja and
# mecab-ipadic (installed here when missing), and libuchardet-dev and libicu-dev for the others.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
corpus=${2:-/var/tmp/vede-corpus}
[ -n "$build" ] || build=$here/build
[ -n "$corpus" ] || corpus=/var/tmp/vede-corpus
shift $(( $# < 2 ? $# : 2 ))
if [ ! -f "$corpus/VERSION" ]; then
    missing=
    [ -d /usr/share/man/ja/man1 ] && ls /usr/share/man/ja/man1 | grep -q '^ls\.' || missing="$missing manpages-ja"
    [ -f /usr/share/mecab/dic/ipadic/Noun.csv ] || missing="$missing mecab-ipadic"
    if [ -n "$missing" ]; then
        if [ "$(id -u)" = 0 ]; then
            # shellcheck disable=SC2086
            DEBIAN_FRONTEND=noninteractive apt-get install -y $missing >/dev/null
        else
            echo "detection.sh: the corpus wants$missing installed" >&2
        fi
    fi
fi
python3 "$here/bench/detection_corpus.py" "$corpus"
cmake --build "$build" --target bench_detection >/dev/null
exec "$build/bin/bench_detection" --corpus "$corpus" "$@"
