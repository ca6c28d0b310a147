#pragma once

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// A text size N draws N pixels high on the screen and N points on paper, so a styled text keeps
// its sizes as pixel sizes and printing turns them into points.
namespace TextSizes {

// The size the characters of that format show: their own, else the document's default.
double of(const QTextCharFormat &format, const QTextDocument &document);

// Gives the selection, or with nothing selected the text typed next, that size on the screen.
// A point size the characters carried goes, so the new size is the one shown.
void setSize(QTextCursor &cursor, int size);

// The format as printed: a pixel size in force becomes the same number of points.
QTextCharFormat forPaper(QTextCharFormat format);

} // namespace TextSizes
