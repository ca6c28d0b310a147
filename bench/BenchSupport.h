#pragma once

// Pieces the benchmarks share. Every bench/*.cpp is its own program, so this stays header-only.

#include <QString>

#include <iterator>
#include <random>
#include <span>

namespace BenchSupport {

// A text of at least utf8Bytes bytes in UTF-8: lines of words from `english` alternating with
// lines of phrases from `japanese`. The same seed every time, so runs compare.
inline QString generateText(qint64 utf8Bytes, std::span<const char *const> english,
                            std::span<const char *const> japanese)
{
    std::mt19937 random(20240401);
    QString text;
    text.reserve(utf8Bytes / 2);
    qint64 size = 0;
    bool japaneseLine = false;
    while (size < utf8Bytes) {
        QString line;
        const int pieces = 6 + int(random() % 10);
        for (int i = 0; i < pieces; ++i) {
            if (japaneseLine) {
                line += QString::fromUtf8(japanese[random() % japanese.size()]);
            } else {
                if (i)
                    line += u' ';
                line += QLatin1String(english[random() % english.size()]);
            }
        }
        line += u'\n';
        size += line.toUtf8().size();
        text += line;
        japaneseLine = !japaneseLine;
    }
    return text;
}

} // namespace BenchSupport
