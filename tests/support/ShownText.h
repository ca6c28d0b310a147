#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

// What a label shows of its text, as the user reads it. Left to decide, the toolkit reads a text
// as markup where it looks like markup (Qt::mightBeRichText), and shows what the markup makes of
// it: "m<br>br.txt" as two lines, "&lt;" as "<".
inline QString shownText(const QLabel &label)
{
    const QString text = label.text();
    QTextDocument document;
    switch (label.textFormat()) {
    case Qt::PlainText:
        return text;
    case Qt::MarkdownText:
        document.setMarkdown(text);
        return document.toPlainText();
    case Qt::RichText:
        break;
    case Qt::AutoText:
        if (!Qt::mightBeRichText(text))
            return text;
        break;
    }
    document.setHtml(text);
    return document.toPlainText();
}

// What a message box shows of its text.
inline QString shownText(const QMessageBox &box)
{
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    return label ? shownText(*label) : QString();
}
