#include "platform/CaretRest.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>

#include <utility>

namespace {

// What a user does to a text: typing, clicking, moving the focus. Pointer moves and the wheel
// leave the caret where it is.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
        return true;
    default:
        return false;
    }
}

} // namespace

CaretRest::CaretRest(std::chrono::milliseconds quietFor, QObject *parent) : QObject(parent)
{
    quiet.setSingleShot(true);
    quiet.setInterval(quietFor);
    connect(&quiet, &QTimer::timeout, this, &CaretRest::rest);
    QCoreApplication::instance()->installEventFilter(this);
    quiet.start();
}

CaretRest::~CaretRest()
{
    if (resting())
        QGuiApplication::styleHints()->setCursorFlashTime(restingFlash);
}

void CaretRest::install()
{
    static QPointer<CaretRest> installed;
    if (!installed)
        installed = new CaretRest(quietStretch, QCoreApplication::instance());
}

void CaretRest::rest()
{
    quiet.stop();
    if (resting())
        return;
    QStyleHints *hints = QGuiApplication::styleHints();
    restingFlash = hints->cursorFlashTime();
    // The editors follow the change at once: the blinking ones stop with the caret shown.
    hints->setCursorFlashTime(0);
}

void CaretRest::wake()
{
    quiet.start();
    if (!resting())
        return;
    QGuiApplication::styleHints()->setCursorFlashTime(std::exchange(restingFlash, -1));
}

bool CaretRest::eventFilter(QObject *, QEvent *event)
{
    if (isInput(event->type()))
        wake();
    return false;
}
