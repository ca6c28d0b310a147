/*
 * Application-wide helpers for the platform layer: making the widget application, telling the
 * program's own modal windows from other dialogs, and routing edit commands to whichever editor
 * has focus. They also put text on the clipboard and read the style's warning icon and the screen
 * sizes.
 */
#include "platform/Toolkit.h"

#include "platform/HTMLViewer.h"
#include "platform/Window.h"
#include "platform/web/WebPane.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>

namespace Toolkit {

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    return std::make_unique<QApplication>(argc, argv);
}

bool platformDialogUp()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Any modal widget that is not one of the program's Window objects counts as a platform
    // dialog.
    return modal && !qobject_cast<Window *>(modal);
}

bool programModalUp() { return qobject_cast<Window *>(QApplication::activeModalWidget()) != nullptr; }

namespace {

// The three text editors share these names but no base that has them. A read-only one only
// copies: QLineEdit's own cut and paste ignore its read-only flag.
template <class Editor>
void editIn(Editor &editor, Edit edit)
{
    switch (edit) {
    case Edit::Cut: editor.isReadOnly() ? editor.copy() : editor.cut(); break;
    case Edit::Copy: editor.copy(); break;
    case Edit::Paste: if (!editor.isReadOnly()) editor.paste(); break;
    case Edit::SelectAll: editor.selectAll(); break;
    }
}

// A web pane takes the same four commands.
static_assert(int(Edit::Cut) == int(WebPane::Edit::Cut) && int(Edit::Copy) == int(WebPane::Edit::Copy)
              && int(Edit::Paste) == int(WebPane::Edit::Paste)
              && int(Edit::SelectAll) == int(WebPane::Edit::SelectAll));

} // namespace

void editFocused(Edit edit)
{
    QWidget *focused = QApplication::focusWidget();
    // When the focus widget is an editable combo box, its inner line edit takes the command.
    if (auto *combo = qobject_cast<QComboBox *>(focused); combo && combo->lineEdit())
        focused = combo->lineEdit();

    // Tried in turn; a focused widget of none of these kinds, with no web pane around it, gets
    // nothing.
    if (auto *line = qobject_cast<QLineEdit *>(focused))
        editIn(*line, edit);
    else if (auto *text = qobject_cast<QTextEdit *>(focused))
        editIn(*text, edit);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focused))
        editIn(*plain, edit);
    else if (WebPane *web = HTMLViewer::paneAround(focused))
        web->triggerEdit(WebPane::Edit(int(edit)));
}

void putOnClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }

QPixmap warningIcon()
{
    QStyle *style = QApplication::style();
    // The style's own message box icon size.
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size);
}

QSize largestScreenArea()
{
    QSize largest;
    for (const QScreen *screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->availableSize() * screen->devicePixelRatio());
    return largest;
}

} // namespace Toolkit
