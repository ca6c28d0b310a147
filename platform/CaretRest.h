#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// Text carets stop blinking once the program has had no input for a while, as on GTK desktops,
// and blink again at the next key, click or focus change. Each blink repaints its window, and a
// window holding a web pane is then composed again whole through GL: with no GPU a blank web
// viewer left alone cost some 3 % of a core, and even a plain field's blinking wakes the
// program twice a second. At rest the caret stays shown.
class CaretRest : public QObject
{
    Q_OBJECT

public:
    // GTK's default time before the caret stops blinking.
    static constexpr std::chrono::milliseconds quietStretch{10'000};

    // Watches the application's input; carets rest after `quiet` without any. A second one
    // would fight the first over the blink time: the program has one, from install().
    explicit CaretRest(std::chrono::milliseconds quiet, QObject *parent = nullptr);
    // Leaves the carets blinking.
    ~CaretRest() override;

    // Installs the program's one on the application; later calls do nothing.
    static void install();

    // What the quiet stretch ends in: every caret stops blinking, shown.
    void rest();
    // What input does: the carets blink again and the quiet stretch starts over.
    void wake();
    bool resting() const { return restingFlash >= 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer quiet;
    int restingFlash = -1; // the blink time to go back to, while resting
};
