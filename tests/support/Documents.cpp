#include "support/Documents.h"

#include "editor/TextWindow.h"
#include "support/WindowDriving.h"

#include <QFile>
#include <QPlainTextEdit>

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return !executable || f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool writeExecutable(const QString &path, const QByteArray &text) { return writeFile(path, text, true); }

TextWindow &defaultDocument(const QString &text)
{
    TextWindow &window = TextWindow::instance();
    window.TextField().setText(text);
    window.binding().discardChanges();
    return window;
}

TextWindow &openWith(const QString &text)
{
    TextWindow &window = TextWindow::create();
    window.TextField().setText(text);
    window.binding().discardChanges();
    // A failure is recorded; the caller's checks of the window follow.
    (void)activate(&window.toolkitWindow());
    window.TextField().editor()->setFocus();
    return window;
}
