#pragma once

// A timer placed on a window. It lives among the window's controls (found by name like any
// other) and knows its window only weakly, so it never keeps the window alive. Its Action runs
// on the GUI thread every Period milliseconds (Mode 2) or once (Mode 1); Mode 0 stops it.
// A timer with no Action handler never runs at all, whatever its period.

#include "platform/Control.h"

#include <QTimer>

class Timer : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::Timer;
    explicit Timer(::Window &window);

    // 0 off, 1 fires once, 2 fires repeatedly.
    qint64 Mode() const { return mode; }
    void setMode(qint64 mode);
    // Milliseconds between firings.
    qint64 Period() const { return period; }
    void setPeriod(qint64 milliseconds);
    void setEnabled(bool on) override;
    // Starts the period afresh.
    void Reset();
    // Ends the running period now, as its running out would: a Mode 2 timer starts the next
    // period, a Mode 1 timer stops, and the Action runs. A timer that is not running does
    // nothing.
    void Tick();

    // The window the timer belongs to, or nullptr when it has none or that window is gone.
    ::Window *Window() const { return ownerWindow.data(); }
    void SetWindow(::Window *window) { ownerWindow = window; }
    // The timer's index in a control set; 0 when it belongs to none.
    qint64 Index() const { return timerIndex; }
    void SetIndex(qint64 index) { timerIndex = index; }

    // Whether the timer is counting down now: only with an Action handler, from the
    // window's open on.
    bool isRunning() const { return ticker.isActive(); }

    // Attach before the window opens; a handler attached later takes effect at Reset().
    std::function<void(Timer &)> Action;

protected:
    void raiseOpen() override;

private:
    void update();
    void periodEnded();
    QTimer ticker;
    QPointer<::Window> ownerWindow;
    bool opened = false;
    qint64 mode = 2;
    qint64 period = 1000;
    qint64 timerIndex = 0;
};
