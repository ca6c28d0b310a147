#pragma once

// Application-wide toolkit services the layers above need without touching widgets: the
// application object, the modal state, editing the focused text field, standard pictures.

#include <QCoreApplication>
#include <QPixmap>
#include <QSize>
#include <memory>

class Window;

namespace Toolkit {

// The widget application the program runs in; made once, before any window.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv);

// A platform dialog (files, colours, messages, printing) is up in front of the windows.
bool platformDialogUp();
// One of the program's own windows is up modally.
bool programModalUp();

// The focused text field's or web pane's own editing commands. A read-only field only copies.
enum class Edit { Cut, Copy, Paste, SelectAll };
void editFocused(Edit edit);
// Puts a text on the clipboard, as a field's own cut would.
void putOnClipboard(const QString &text);

// The desktop style's warning picture at its message-box size.
QPixmap warningIcon();

// The most a window can cover on any of the screens, in device pixels, each direction on its
// own; invalid with no screen.
QSize largestScreenArea();

} // namespace Toolkit
