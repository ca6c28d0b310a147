// The talking cat's window: its face parts under the mouse, the dialogue as typed into the
// entry (answers, launched windows, whiskers, archive), the eye timer and its opening state.

#include "app/Startup.h"
#include "calculator/CalcWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/URLWindow.h"
#include "companions/model/CatDialogue.h"
#include "drawing/SizeWindow.h"
#include "platform/FontMap.h"
#include "platform/ProcessShell.h"
#include "platform/model/Random.h"
#include "statistics/C2Window.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/OpenWindows.h"
#include "support/Programs.h"
#include "support/WindowDriving.h"
#include "synth/RAVIR.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

using OpenInstance = Window *(*)();

// Installs scripted draws for one test and puts the program's source back after it.
class ScopedDraws
{
public:
    explicit ScopedDraws(QList<double> values)
    {
        auto scripted = std::make_unique<ScriptedRandom>(std::move(values));
        draws = scripted.get();
        old = Random::setSource(std::move(scripted));
    }
    ~ScopedDraws() { Random::setSource(std::move(old)); }
    int drawn() const { return draws->drawn(); }

private:
    ScriptedRandom *draws = nullptr;
    std::unique_ptr<RandomSource> old;
};

// Notes the cat's answer at the moment a message is shown.
class WatchingDialogs : public FakeDialogs
{
public:
    void message(const QString &text) override
    {
        FakeDialogs::message(text);
        answerAtMessage = CatWindow::instance().MyDialog().Text();
    }
    QString answerAtMessage;
};

// Puts the text into the entry with the insertion point at its end, as typed.
void enter(CatWindow &cat, const QString &text)
{
    cat.YourDialog().setText(text);
    cat.YourDialog().editor()->moveCursor(QTextCursor::End);
}

void press(Control &part) { QTest::mousePress(part.widget(), Qt::LeftButton); }
void release(Control &part) { QTest::mouseRelease(part.widget(), Qt::LeftButton); }

QColor pixelAt(CatWindow &cat, QPoint at)
{
    return cat.contentArea()->grab().toImage().pixelColor(at);
}

} // namespace

Q_DECLARE_METATYPE(OpenInstance)
Q_DECLARE_METATYPE(Launch::Tool)

class TestCatWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromItsDesign();
    void faceShowsItsParts();
    void keyPassThroughTheWindow_data();
    void keyPassThroughTheWindow();
    void everyLauncherPhraseOpensItsWindow_data();
    void everyLauncherPhraseOpensItsWindow();
    void answersOneKeyLate();
    void launchedWindowsLeaveTheKeyboardToTheCat();
    void archiveIsAppendedTo();
    void statisticsRowEndsThePassWithTheCat();
    void mouthSpeaksTheAnswerAsText();
    void eyesSayTheirLines();
    void bellRunsTheEntry();
    void bellWaitIsBounded_data();
    void bellWaitIsBounded();
    void bellEndsAtTheRealBound();
    void noseListsThenSighs();
    void answerAnswersTheMouse();
    void eyesFollowTheTimer();

private:
    std::unique_ptr<ScopedFakes> fakes;
};

void TestCatWindow::initTestCase()
{
    FontMap::installSubstitutions();
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
    QVERIFY(endBoundsOnSignal());
}

void TestCatWindow::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestCatWindow::cleanup()
{
    closeAllWindows();
    fakes.reset();
}

void TestCatWindow::opensFromItsDesign()
{
    CatWindow &cat = CatWindow::instance();
    QCOMPARE(QRect(cat.Left(), cat.Top(), cat.Width(), cat.Height()), QRect(640, 245, 219, 286));
    QCOMPARE(cat.YourDialog().Text(), QStringLiteral("Type here!"));
    QCOMPARE(cat.MyDialog().Text(), QStringLiteral("How are you today?"));
    QCOMPARE(cat.TalkArchive().Text(), QString());
    QCOMPARE(cat.Mouse().Height(), 9);
    QCOMPARE(cat.BlackEyeL().Width(), 14);
    QCOMPARE(cat.BlackEyeR().Width(), 14);
    QCOMPARE(QLine(cat.MayuL().X1(), cat.MayuL().Y1(), cat.MayuL().X2(), cat.MayuL().Y2()),
             CatDialogue::Whiskers::leftAtOpen);
    QCOMPARE(QLine(cat.MayuR().X1(), cat.MayuR().Y1(), cat.MayuR().X2(), cat.MayuR().Y2()),
             CatDialogue::Whiskers::rightAtOpen);
    QCOMPARE(cat.MyTimer().Period(), 1000);
    QVERIFY(cat.MyTimer().isRunning());
}

void TestCatWindow::faceShowsItsParts()
{
    CatWindow &cat = CatWindow::instance();
    QVERIFY(QTest::qWaitForWindowExposed(&cat.toolkitWindow(), hangGuardMs));
    // The middle of each part, in window pixels, shows its fill colour.
    QCOMPARE(pixelAt(cat, {109, 143}), QColor(255, 13, 74));    // mouth
    QCOMPARE(pixelAt(cat, {69, 91}), QColor(2, 2, 2));          // left eye
    QCOMPARE(pixelAt(cat, {146, 91}), QColor(0, 0, 0));         // right eye
    QCOMPARE(pixelAt(cat, {109, 110}), QColor(129, 129, 129));  // nose
    QCOMPARE(pixelAt(cat, {109, 181}), QColor(255, 237, 58));   // bell
    QCOMPARE(pixelAt(cat, {33, 136}), QColor(244, 244, 244));   // left whisker, halfway
}

void TestCatWindow::keyPassThroughTheWindow_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<OpenInstance>("opened");
    QTest::addColumn<int>("step");

    const OpenInstance none = nullptr;
    const QString atOpen = QStringLiteral("How are you today?");
    QTest::newRow("Return echoes") << "hello" << int(Qt::Key_Return) << QList<double>{0.1, 0.7}
                                   << "hello" << none << 1;
    QTest::newRow("Enter echoes") << "hello" << int(Qt::Key_Enter) << QList<double>{0.1, 0.5}
                                  << "hello" << none << -1;
    QTest::newRow("a letter does not") << "hello" << int(Qt::Key_X) << QList<double>{0.95, 0.2}
                                       << atOpen << none << -1;
    QTest::newRow("clock") << "時計" << int(Qt::Key_Return) << QList<double>{0.1, 0.2}
                           << "時計を表示しますmyam" << &openInstanceOf<Clock1> << -1;
    QTest::newRow("browser, any case") << "web" << int(Qt::Key_Return) << QList<double>{0.1, 0.9}
                                       << "ブラウザを起動しますmyam" << &openInstanceOf<URLWindow> << 1;
    QTest::newRow("calculator") << "電卓" << int(Qt::Key_X) << QList<double>{0.5, 0.2}
                                << "電卓を起動しますmyam" << &openInstanceOf<CalcWindow> << -1;
    QTest::newRow("heart over a launcher") << "RAVIR" << int(Qt::Key_Return) << QList<double>{0.96, 0.995, 0.51}
                                           << "♥" << &openInstanceOf<RAVIR> << 1;
    QTest::newRow("bonito") << "hello" << int(Qt::Key_X) << QList<double>{0.951, 0.99, 0.91, 0.1}
                            << "カツオ食べたいmyam" << none << -1;
    QTest::newRow("lone question mark") << "?" << int(Qt::Key_Return) << QList<double>{0.7}
                                        << "?myam" << none << 1;
    QTest::newRow("full-width question mark") << "？" << int(Qt::Key_Return) << QList<double>{0.2, 0.6}
                                              << "何かご質問ですかmyam" << none << 1;
}

void TestCatWindow::keyPassThroughTheWindow()
{
    QFETCH(QString, entry);
    QFETCH(int, key);
    QFETCH(QList<double>, draws);
    QFETCH(QString, answer);
    QFETCH(OpenInstance, opened);
    QFETCH(int, step);

    Clock1::closeIfOpen();
    CatWindow &cat = CatWindow::instance();
    enter(cat, entry);
    ScopedDraws random(draws);
    QTest::keyClick(cat.YourDialog().editor(), Qt::Key(key));

    QCOMPARE(cat.MyDialog().Text(), answer);
    QCOMPARE(random.drawn(), draws.size());
    if (opened)
        QVERIFY(opened());
    // Only the outer ends move, both by the same step.
    QCOMPARE(QLine(cat.MayuL().X1(), cat.MayuL().Y1(), cat.MayuL().X2(), cat.MayuL().Y2()),
             QLine(7, 139 + step, 60, 132));
    QCOMPARE(QLine(cat.MayuR().X1(), cat.MayuR().Y1(), cat.MayuR().X2(), cat.MayuR().Y2()),
             QLine(207, 135 + step, 153, 132));
    QCOMPARE(cat.TalkArchive().Text(), "\n" + entry + "\n" + answer);
}

// The window each tool shows first when the cat opens it; null for a tool not listed here.
static OpenInstance shownFirstBy(Launch::Tool tool)
{
    switch (tool) {
    case Launch::Tool::Clock: return &openInstanceOf<Clock1>;
    case Launch::Tool::Browser: return &openInstanceOf<URLWindow>;
    case Launch::Tool::Calculator: return &openInstanceOf<CalcWindow>;
    case Launch::Tool::Drawing: return &openInstanceOf<SizeWindow>;
    case Launch::Tool::Statistics: return &openInstanceOf<C2Window>;
    case Launch::Tool::Synthesizer: return &openInstanceOf<RAVIR>;
    default: return nullptr;
    }
}

void TestCatWindow::everyLauncherPhraseOpensItsWindow_data()
{
    // Every launcher phrase of the cat's table, so a new one is typed here without a line of its own.
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<Launch::Tool>("tool");
    for (const CatKeyword &row : CatDialogue::keywords())
        if (row.tool)
            QTest::newRow(row.keyword.toString().toUtf8().constData()) << row.keyword.toString() << *row.tool;
}

void TestCatWindow::everyLauncherPhraseOpensItsWindow()
{
    QFETCH(QString, phrase);
    QFETCH(Launch::Tool, tool);

    Clock1::closeIfOpen();
    CatWindow &cat = CatWindow::instance();
    enter(cat, phrase);
    ScopedDraws random({0.1, 0.1});
    QTest::keyClick(cat.YourDialog().editor(), Qt::Key_Return);

    // Opened through the launch table: a tool without the cat's row there is a failure the
    // user would be shown.
    QVERIFY2(fakes->dialogs->warnings.isEmpty(), qPrintable(fakes->dialogs->warnings.join(u'\n')));
    const OpenInstance opened = shownFirstBy(tool);
    QVERIFY2(opened, "a tool the cat opens needs its window in shownFirstBy");
    Window *window = opened();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The statistics window puts the cat away; every other launched window leaves it up.
    QCOMPARE(CatWindow::findOpen() == &cat, !C2Window::findOpen());
}

void TestCatWindow::answersOneKeyLate()
{
    Clock1::closeIfOpen();
    CatWindow &cat = CatWindow::instance();
    enter(cat, QString());
    ScopedDraws random({0.1});

    // The B of "WEB" still sees "WE"; the key after it sees the whole word.
    QTest::keyClicks(cat.YourDialog().editor(), QStringLiteral("WEB"));
    QVERIFY(!URLWindow::findOpen());
    QTest::keyClick(cat.YourDialog().editor(), Qt::Key_Return);
    QVERIFY(URLWindow::findOpen());
    QCOMPARE(cat.MyDialog().Text(), QStringLiteral("ブラウザを起動しますmyam"));
    QCOMPARE(cat.YourDialog().Text(), QStringLiteral("WEB"));
}

// Lets the event loop run what the platform queued (a window it activates on showing, the
// keyboard given back), as it does between two keys.
static void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Types each key into whatever has the keyboard at that moment, as the keyboard does.
static void typeOn(const QString &keys)
{
    for (const QChar key : keys) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "nothing has the keyboard");
        if (key == QLatin1Char('\r'))
            QTest::keyClick(target, Qt::Key_Return);
        else if (key == QLatin1Char('\b'))
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
        settle();
    }
}

void TestCatWindow::launchedWindowsLeaveTheKeyboardToTheCat()
{
    Clock1::closeIfOpen();
    CatWindow &cat = CatWindow::instance();
    enter(cat, QString());
    cat.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&cat, hangGuardMs));
    cat.YourDialog().editor()->setFocus();
    ScopedDraws random({0.1});

    // The phrase stays in the entry, so the next key (the first BackSpace) shows the
    // calculator again.
    typeOn(QStringLiteral("電卓\r\b\b時計\r"));
    CalcWindow *calculator = CalcWindow::findOpen();
    QVERIFY(calculator && calculator->isVisible());
    QVERIFY(Clock1::findOpen() && Clock1::findOpen()->isVisible());
    // No key went elsewhere.
    QCOMPARE(cat.YourDialog().Text(), QStringLiteral("時計"));
    QCOMPARE(QApplication::activeWindow(), &cat);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cat.YourDialog().editor()));
    // The calculator's entry takes the keys once the calculator gets the keyboard.
    calculator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator, hangGuardMs));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(calculator->EditField1().lineEdit()));
}

void TestCatWindow::archiveIsAppendedTo()
{
    CatWindow &cat = CatWindow::instance();
    ScopedDraws random({0.1});
    QTest::keyClick(cat.YourDialog().editor(), Qt::Key_End);
    QCOMPARE(cat.TalkArchive().Text(), QStringLiteral("\nType here!\nHow are you today?"));
    QTest::keyClick(cat.YourDialog().editor(), Qt::Key_Return);
    QCOMPARE(cat.TalkArchive().Text(),
             QStringLiteral("\nType here!\nHow are you today?\nType here!\nType here!"));
    // Twenty passes later the whiskers have walked twenty steps up, still four apart.
    for (int i = 0; i < 18; ++i)
        QTest::keyClick(cat.YourDialog().editor(), Qt::Key_End);
    QCOMPARE(cat.MayuL().Y1(), 139 - 20);
    QCOMPARE(cat.MayuL().Y1() - cat.MayuR().Y1(), 4);
}

void TestCatWindow::statisticsRowEndsThePassWithTheCat()
{
    CatWindow &cat = CatWindow::instance();
    enter(cat, QStringLiteral("回帰分析"));
    ScopedDraws random({0.99, 0.999, 0.99});
    QTest::keyClick(cat.YourDialog().editor(), Qt::Key_Return);

    // The statistics window put the cat away while opening; the pass drew nothing after that.
    QVERIFY(C2Window::findOpen());
    QVERIFY(!CatWindow::findOpen());
    QCOMPARE(random.drawn(), 0);

    C2Window::closeIfOpen();
    CatWindow *back = CatWindow::findOpen();
    QVERIFY(back);
    QVERIFY(back != &cat);
    QCOMPARE(back->YourDialog().Text(), QStringLiteral("Type here!"));
    QCOMPARE(back->MyDialog().Text(), QStringLiteral("How are you today?"));
    QCOMPARE(back->TalkArchive().Text(), QString());
}

void TestCatWindow::mouthSpeaksTheAnswerAsText()
{
    const QString answer = QStringLiteral("a; touch /tmp/cat-$(id -u) | say \"b\" > 'c' && `d`");
    CatWindow &cat = CatWindow::instance();
    cat.MyDialog().setText(answer);

    press(cat.Mouse());
    QCOMPARE(cat.Mouse().Height(), 8);
    QCOMPARE(fakes->speech->spoken.size(), 1);
    QCOMPARE(fakes->speech->spoken[0].text, answer);
    QCOMPARE(fakes->speech->spoken[0].voice, Voice::Japanese);
    QVERIFY(fakes->shell->commandLines.isEmpty());
    release(cat.Mouse());
    QCOMPARE(cat.Mouse().Height(), 13);
}

void TestCatWindow::eyesSayTheirLines()
{
    CatWindow &cat = CatWindow::instance();
    press(cat.BlackEyeL());
    QCOMPARE(cat.MyDialog().Text(), QStringLiteral("最近花粉症気味なんだmyam"));
    press(cat.BlackEyeR());
    QCOMPARE(cat.MyDialog().Text(), QStringLiteral("実はコンタクト入れてるmyam"));
    QCOMPARE(cat.TalkArchive().Text(), QString());
    QVERIFY(fakes->speech->spoken.isEmpty());
}

void TestCatWindow::bellRunsTheEntry()
{
    CatWindow &cat = CatWindow::instance();
    press(cat.Ring());
    QCOMPARE(fakes->shell->commandLines, QStringList{QStringLiteral("Type here!")});
    QCOMPARE(fakes->shell->discardedOutputOf, QStringList{QStringLiteral("Type here!")});
    QVERIFY(fakes->dialogs->messages.isEmpty());
    QCOMPARE(cat.MyDialog().Text(), QStringLiteral("How are you today?"));
}

void TestCatWindow::bellWaitIsBounded_data()
{
    // Each would end by itself after a minute.
    QTest::addColumn<QString>("command");
    QTest::newRow("never ends") << QStringLiteral("sleep 60");
    QTest::newRow("prints without end") << QStringLiteral("timeout 60 yes");
}

void TestCatWindow::bellWaitIsBounded()
{
    // The command starts, says so, and would leave a mark when it ends by itself. The bound
    // ends it, its whole group, when it says so (it has no time of its own): the
    // cat is back and the mark never comes.
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString mark = dir.filePath(QStringLiteral("ended by itself"));
    auto old = Services::setShell(std::make_unique<ProcessShell>(untilTheEnd));
    CatWindow &cat = CatWindow::instance();
    enter(cat, QStringLiteral("echo $$ > '%1'; %2 & %3; wait; touch '%4'").arg(pidFile, command, reachBound, mark));
    QTest::ignoreMessage(QtWarningMsg, "/bin/sh still running when its wait was called off; ending it");
    press(cat.Ring());
    Services::setShell(std::move(old));
    QVERIFY(CatWindow::findOpen());
    const qint64 pid = readAll(pidFile).trimmed().toLongLong();
    QVERIFY(pid > 0);
    QVERIFY(waitUntil([pid] { return processGone(pid); }));
    QVERIFY(!QFile::exists(mark));
}

void TestCatWindow::bellEndsAtTheRealBound()
{
    // Nothing but the bound's own time ends this wait: an entry that would run for a minute and
    // then leave a mark is ended at 300 ms, the warning says so, and the cat is back. Had it
    // run its course, there would be no warning and the mark would be there.
    QTemporaryDir dir;
    const QString mark = dir.filePath(QStringLiteral("ended by itself"));
    auto old = Services::setShell(std::make_unique<ProcessShell>(300));
    CatWindow &cat = CatWindow::instance();
    enter(cat, QStringLiteral("sleep 60; touch '%1'").arg(mark));
    QTest::ignoreMessage(QtWarningMsg, "/bin/sh still running after 300 ms; ending it");
    press(cat.Ring());
    Services::setShell(std::move(old));
    QVERIFY(CatWindow::findOpen());
    QVERIFY(!QFile::exists(mark));
}

void TestCatWindow::noseListsThenSighs()
{
    auto watching = std::make_unique<WatchingDialogs>();
    WatchingDialogs *dialogs = watching.get();
    auto old = Services::setDialogs(std::move(watching));
    fakes->shell->results.enqueue({QStringLiteral("a.txt\nb.txt\n"), true, false});

    CatWindow &cat = CatWindow::instance();
    press(cat.Nose());
    QCOMPARE(fakes->shell->commandLines, QStringList{QStringLiteral("ls")});
    QCOMPARE(dialogs->messages, QStringList{QStringLiteral("a.txt\nb.txt\n")});
    QCOMPARE(dialogs->answerAtMessage, QStringLiteral("How are you today?"));
    QCOMPARE(cat.MyDialog().Text(), QStringLiteral("Alas!"));
    Services::setDialogs(std::move(old));
}

void TestCatWindow::answerAnswersTheMouse()
{
    CatWindow &cat = CatWindow::instance();
    QEnterEvent entering(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(cat.MyDialog().editor(), &entering);
    QCOMPARE(cat.MyDialog().Text(), QStringLiteral("Please type me!"));
    QTest::mouseClick(cat.MyDialog().editor()->viewport(), Qt::LeftButton);
    QCOMPARE(cat.MyDialog().Text(), QStringLiteral("Hello!"));
}

void TestCatWindow::eyesFollowTheTimer()
{
    fakes->clock->time = QDateTime(QDate(2024, 4, 1), QTime(10, 10, 10));
    CatWindow &cat = CatWindow::instance();
    QCOMPARE(cat.BlackEyeR().Width(), 14);

    // Wide in the first half of the minute, narrow from second 30; heights and left edges stay.
    // The window's own timer ticks: it runs and reaches the eyes.
    QVERIFY(cat.MyTimer().isRunning());
    cat.MyTimer().Tick();
    QCOMPARE(cat.BlackEyeR().Width(), 16);
    QCOMPARE(cat.BlackEyeL().Width(), 16);
    fakes->clock->time = QDateTime(QDate(2024, 4, 1), QTime(10, 10, 30));
    cat.MyTimer().Tick();
    QCOMPARE(cat.BlackEyeR().Width(), 13);
    QCOMPARE(cat.BlackEyeL().Width(), 13);
    QCOMPARE(QRect(cat.BlackEyeL().Left(), cat.BlackEyeL().Top(), 0, cat.BlackEyeL().Height()),
             QRect(62, 81, 0, 20));
    QCOMPARE(cat.BlackEyeR().Left(), 139);

    // A tick that leaves the eyes as they are repaints nothing of the cat. What the window's
    // opening and the ticks above left to lay out and repaint is done first.
    QVERIFY(QTest::qWaitForWindowExposed(&cat.toolkitWindow(), hangGuardMs));
    QVERIFY(settleEventLoop());
    cat.toolkitWindow().repaint();
    QCoreApplication::processEvents();
    int paints = 0;
    const auto counter = [&paints](QObject *, QEvent *event) { paints += event->type() == QEvent::Paint; };
    struct Watch : QObject
    {
        std::function<void(QObject *, QEvent *)> seen;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            seen(watched, event);
            return false;
        }
    } watch;
    watch.seen = counter;
    for (QWidget *widget : cat.contentArea()->findChildren<QWidget *>())
        widget->installEventFilter(&watch);
    cat.contentArea()->installEventFilter(&watch);
    fakes->clock->time = QDateTime(QDate(2024, 4, 1), QTime(10, 10, 45));
    cat.MyTimer_Action(cat.MyTimer());
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);
    QCOMPARE(cat.BlackEyeR().Width(), 13);
}

QTEST_MAIN(TestCatWindow)
#include "tst_catwindow.moc"
