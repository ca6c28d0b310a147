#include "editor/TextWindow.h"

#include <QFileInfo>

void TextWindow::Layout()
{
    setTitle(QStringLiteral("Untitled"));
    setWidth(516);
    setHeight(555);
}

TextWindow *TextWindow::openDocumentWindow(const QString &path)
{
    auto &window = create();
    window.Document = path;
    window.setTitle(QFileInfo(path).fileName());
    return &window;
}

bool TextWindow::replaceTextFromFile(const QString &) { return false; }
