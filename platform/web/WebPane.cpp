#include "platform/web/WebPane.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWidget>
#include <QStyleHints>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The page learns of focus changes through the item inside the engine's surface, which the
// surface does not pass its own focus changes to on X11: left alone, a page keeps the focus,
// and the caret of its focused field blinks on, when another field or another window has it.
void tellPage(QQuickWidget *surface, bool focused)
{
    QQuickItem *root = surface->rootObject();
    if (!root)
        return;
    QFocusEvent change(focused ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    for (QQuickItem *item : root->childItems())
        QCoreApplication::sendEvent(item, &change);
}

class EnginePane final : public QWebEngineView, public WebPane
{
public:
    EnginePane()
    {
        // Blank until a page is loaded, as a new viewer shows nothing.
        page()->setBackgroundColor(Qt::white);
        // The engine's surface comes after the window is shown, and a window that gains a surface
        // of that kind is made anew by the toolkit: the new one is shown as any window is, taking
        // the keyboard from the window that kept it. A hidden surface of the same kind makes the
        // window of that kind from the start.
        (new QQuickWidget(this))->hide();
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (finished)
                finished(ok);
        });
        // The engine reads the blink time once, when the page is made: while the program rests
        // the page leaves the focus instead, so its caret stops, and takes it back at the next
        // input. Each blink would compose the window again.
        connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, [this](int flash) {
            for (QQuickWidget *surface : surfaces())
                tellPage(surface, flash > 0 && surface->hasFocus());
        });
    }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    void onLoadFinished(std::function<void(bool)> callback) override { finished = std::move(callback); }

    void triggerEdit(Edit edit) override
    {
        static constexpr QWebEnginePage::WebAction actions[] = {
            QWebEnginePage::Cut, QWebEnginePage::Copy, QWebEnginePage::Paste, QWebEnginePage::SelectAll};
        page()->triggerAction(actions[int(edit)]);
    }

protected:
    bool event(QEvent *event) override
    {
        // The engine makes a new surface for each renderer the page moves to.
        if (event->type() == QEvent::ChildAdded)
            if (auto *surface = qobject_cast<QQuickWidget *>(static_cast<QChildEvent *>(event)->child()))
                surface->installEventFilter(this);
        return QWebEngineView::event(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *surface = qobject_cast<QQuickWidget *>(watched);
        if (surface && event->type() == QEvent::FocusOut) {
            tellPage(surface, false);
        } else if (surface && event->type() == QEvent::FocusIn) {
            // After the surface's own handling, which may have moved the focus on already.
            QMetaObject::invokeMethod(surface, [surface] { tellPage(surface, surface->hasFocus()); },
                                      Qt::QueuedConnection);
        }
        return QWebEngineView::eventFilter(watched, event);
    }

private:
    QList<QQuickWidget *> surfaces() const { return findChildren<QQuickWidget *>(Qt::FindDirectChildrenOnly); }

    std::function<void(bool)> finished;
};

} // namespace

extern "C" Q_DECL_EXPORT WebPane *vedeMakeWebPane() { return new EnginePane; }
