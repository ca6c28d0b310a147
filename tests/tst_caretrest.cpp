#include "app/Startup.h"
#include "companions/URLWindow.h"
#include "platform/CaretRest.h"
#include "support/Checks.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleHints>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

int flashTime() { return QGuiApplication::styleHints()->cursorFlashTime(); }

// A caret blinks by a timer of half the blink time, on the field or its text control.
bool caretBlinks(QLineEdit *field)
{
    const int half = flashTime() / 2;
    QObjectList objects = field->children();
    objects << field;
    for (QObject *object : objects)
        for (const auto &timer : QAbstractEventDispatcher::instance()->registeredTimers(object))
            if (half > 0 && timer.interval == half)
                return true;
    return false;
}

// The focused field shows its caret: the field drawn as it is differs from the field drawn
// read-only (no caret) by one thin upright stroke.
bool caretShown(QLineEdit *field)
{
    const QImage withCaret = field->grab().toImage();
    field->setReadOnly(true);
    const QImage without = field->grab().toImage();
    field->setReadOnly(false);
    HELPER_COMPARE(withCaret.size(), without.size());
    int left = withCaret.width(), right = -1, rows = 0;
    for (int y = 0; y < withCaret.height(); ++y) {
        bool differs = false;
        for (int x = 0; x < withCaret.width(); ++x)
            if (withCaret.pixel(x, y) != without.pixel(x, y)) {
                differs = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        rows += differs;
    }
    HELPER_VERIFY2(right >= 0, "no caret drawn");
    HELPER_VERIFY(right - left < 3);
    HELPER_VERIFY(rows >= field->height() / 3);
    return true;
}

} // namespace

// Carets stop blinking when the program is left alone, the focused one shown, and blink again
// at the next input: each blink in the web viewer composes its whole window again.
class TestCaretRest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restStopsTheBlinkWithTheCaretShown();
    void inputSetsItBlinkingAgain_data();
    void inputSetsItBlinkingAgain();
    void quietStretchEndsInRest();

private:
    std::unique_ptr<ScopedFakes> fakes;
    CaretRest *programRest = nullptr;
    int blinkTime = 0;
};

void TestCaretRest::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
    // The program's own, installed as it starts.
    programRest = qApp->findChild<CaretRest *>();
    QVERIFY(programRest);
    blinkTime = flashTime();
    QVERIFY(blinkTime > 0);
}

void TestCaretRest::init()
{
    fakes = std::make_unique<ScopedFakes>();
    programRest->wake();
}

void TestCaretRest::cleanup()
{
    closeAllWindows();
    fakes.reset();
    programRest->wake();
    QCOMPARE(flashTime(), blinkTime);
}

void TestCaretRest::restStopsTheBlinkWithTheCaretShown()
{
    URLWindow &window = URLWindow::instance();
    QVERIFY(activate(&window));
    QLineEdit *field = window.FindText().lineEdit();
    field->setFocus();
    QVERIFY(field->hasFocus());
    QVERIFY(caretBlinks(field));

    programRest->rest();
    QVERIFY(programRest->resting());
    QCOMPARE(flashTime(), 0);
    QVERIFY(!caretBlinks(field));
    QVERIFY(caretShown(field));
    // Resting again changes nothing, and waking gives back the blink time it had.
    programRest->rest();
    programRest->wake();
    QCOMPARE(flashTime(), blinkTime);
    QVERIFY(caretBlinks(field));
}

void TestCaretRest::inputSetsItBlinkingAgain_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("a key typed into the field") << QStringLiteral("key");
    QTest::newRow("a click into the other field") << QStringLiteral("click");
    QTest::newRow("the focus moved by code") << QStringLiteral("focus");
}

void TestCaretRest::inputSetsItBlinkingAgain()
{
    QFETCH(QString, input);
    URLWindow &window = URLWindow::instance();
    QVERIFY(activate(&window));
    QLineEdit *first = window.FindText().lineEdit();
    QLineEdit *second = window.FindText2().lineEdit();
    first->setFocus();
    const QString typed = first->text();
    programRest->rest();
    QVERIFY(!caretBlinks(first));

    QLineEdit *focused = first;
    if (input == QLatin1String("key")) {
        QTest::keyClick(first, Qt::Key_X);
        // The key also reaches the field.
        QCOMPARE(first->text(), typed + QLatin1Char('x'));
    } else if (input == QLatin1String("click")) {
        QTest::mouseClick(second, Qt::LeftButton);
        focused = second;
    } else {
        second->setFocus();
        focused = second;
    }
    QVERIFY(focused->hasFocus());
    QVERIFY(!programRest->resting());
    QCOMPARE(flashTime(), blinkTime);
    QVERIFY(caretBlinks(focused));
}

void TestCaretRest::quietStretchEndsInRest()
{
    URLWindow &window = URLWindow::instance();
    QVERIFY(activate(&window));
    QLineEdit *field = window.FindText().lineEdit();
    field->setFocus();
    {
        // A stretch with no length ends at the loop's next turn.
        CaretRest rest(0ms);
        QVERIFY(!rest.resting());
        QVERIFY(waitUntil([&rest] { return rest.resting(); }));
        QCOMPARE(flashTime(), 0);
        QVERIFY(!caretBlinks(field));
        QTest::keyClick(field, Qt::Key_End);
        QVERIFY(!rest.resting());
        QVERIFY(caretBlinks(field));
        QVERIFY(waitUntil([&rest] { return rest.resting(); }));
    }
    // Gone, it leaves the carets blinking.
    QCOMPARE(flashTime(), blinkTime);
    QVERIFY(caretBlinks(field));
}

QTEST_MAIN(TestCaretRest)
#include "tst_caretrest.moc"
