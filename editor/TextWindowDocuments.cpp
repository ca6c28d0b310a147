#include "editor/TextWindow.h"

#include "editor/model/DocumentFile.h"

#include <QFileInfo>

bool TextWindow::FileNew_Action() { return false; }

bool TextWindow::FileOpen_Action() { return false; }

bool TextWindow::FileSave_Action() { return false; }

bool TextWindow::FileSaveAs_Action() { return false; }

bool TextWindow::SaveFile(const QString &, bool) { return false; }

bool TextWindow::Event_CancelClose(bool) { return false; }

void TextWindow::Event_Close() {}

TextWindow *TextWindow::openDocumentWindow(const QString &path)
{
    const auto read = DocumentFile::read(path, DocumentFile::NoSizeLimit);
    if (read.status != DocumentFile::ReadResult::Status::Ok)
        return nullptr;
    auto &window = create();
    window.TextField().setText(read.decoded.text);
    window.Document = path;
    window.setTitle(QFileInfo(path).fileName());
    window.TextHasChanged = false;
    return &window;
}

bool TextWindow::replaceTextFromFile(const QString &) { return false; }
