#pragma once

#include <QList>
#include <QTextCharFormat>

#include <functional>

class QTextDocument;

// A stretch of a styled text whose characters share one character format.
struct FormatRun
{
    int position = 0;
    int length = 0;
    QTextCharFormat format;

    // The runs between the positions start and end, in order, cut to that range; paragraph
    // breaks belong to no run.
    static void forEach(const QTextDocument &document, int start, int end,
                        const std::function<void(const FormatRun &)> &visit);
    static QList<FormatRun> within(const QTextDocument &document, int start, int end);
};
