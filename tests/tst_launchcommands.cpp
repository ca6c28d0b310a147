/*
 * Drives the shared menu bar as a user would and checks what each launching command does. Window
 * commands must open one instance and reuse it. Some tools close or hide the clock and cat
 * companions. Named applications must go only through the launcher service. RUN must hand the
 * default document's whole text to the shell. Each test starts with fresh fakes for the shell,
 * launcher, dialogs and speech. Two tests swap in the real `DesktopLauncher` or `ProcessShell` and
 * put the previous service back.
 */
#include "app/App.h"
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "app/Startup.h"
#include "app/frmApple.h"
#include "calculator/CalcWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/Dwindow.h"
#include "companions/GWindow.h"
#include "companions/PWindow.h"
#include "companions/URLWindow.h"
#include "drawing/DrawWindow.h"
#include "drawing/SizeWindow.h"
#include "editor/FindWindow.h"
#include "editor/TextWindow.h"
#include "platform/DesktopLauncher.h"
#include "platform/ProcessShell.h"
#include "statistics/C2Window.h"
#include "support/Checks.h"
#include "support/Documents.h"
#include "support/Fakes.h"
#include "support/OpenWindows.h"
#include "support/Programs.h"
#include "support/WindowDriving.h"
#include "synth/RAVIR.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using OpenWindow = Window *(*)();

// Counts open windows whose exact meta-object matches `window`'s, so a subclass instance is not
// counted. For example, with one `CalcWindow` and one `TextWindow` open, passing the calculator
// gives 1.
int openWindowsLike(const Window &window)
{
    int count = 0;
    for (Window *open : Window::openWindows())
        count += open->metaObject() == window.metaObject();
    return count;
}

} // namespace

// Lets each data row carry the finder function for the window type its command should open.
Q_DECLARE_METATYPE(OpenWindow)

class TestLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowLaunchers_data();
    void windowLaunchers();
    void clockToggles();
    void synthesizerClosesOnlyTheClock_data();
    void synthesizerClosesOnlyTheClock();
    void browserClosesBothCompanions();
    void statisticsHidesCompanionsUntilItCloses();
    void catCommandNeverClosesTheCat();
    void aboutBoxOpensOnce();
    void applicationsStartThroughTheLauncher_data();
    void applicationsStartThroughTheLauncher();
    void missingApplicationDoesNothing();
    void runTakesTheDefaultWindowsText();
    void runWithEmptyDefaultWindow();
    void runAfterTheDefaultWindowClosed();
    void runExecutesWithStandardInputClosed();

private:
    // Chooses the item of the shared bar as a user would, with `front` the window in front.
    static bool choose(Window &front, QStringView itemName);
    // True only when `window` has a handler for `itemName` with a `plain` callback that returns
    // true. A missing entry or a null callback counts as false, and a present callback is actually
    // invoked.
    static bool handlerResult(TextWindow &window, const QString &itemName);

    std::unique_ptr<ScopedFakes> fakes;
};

void TestLaunchers::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestLaunchers::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestLaunchers::cleanup()
{
    closeAllWindows();
    QVERIFY(Window::openWindows().isEmpty());
    fakes.reset();
}

bool TestLaunchers::choose(Window &front, QStringView itemName)
{
    // The window must end up frontmost, because the menu acts on whichever window is in front.
    HELPER_VERIFY(activate(&front));
    HELPER_COMPARE(Window::frontmost(), &front);
    // Enabled states are recomputed for the current front window before the item's enabled state
    // is checked.
    MenuRouter::enableItems();
    MenuItem *item = Menu::instance().Lookup(itemName);
    HELPER_VERIFY(item);
    HELPER_VERIFY(item->isEnabled());
    item->action()->trigger();
    return true;
}

bool TestLaunchers::handlerResult(TextWindow &window, const QString &itemName)
{
    const MenuHandler *entry = window.menuHandlers().find(itemName);
    return entry && entry->plain && entry->plain();
}

void TestLaunchers::windowLaunchers_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<OpenWindow>("opened");

    // Each row pairs a menu item name with the finder for the window that item should open.
    QTest::newRow("Virid-Browser") << "mnuBrowser" << OpenWindow(&openInstanceOf<URLWindow>);
    QTest::newRow("Virid-Calculator") << "mnuCalc" << OpenWindow(&openInstanceOf<CalcWindow>);
    QTest::newRow("Virid-Draw") << "mnuDraw" << OpenWindow(&openInstanceOf<SizeWindow>);
    QTest::newRow("Virid-Statistics") << "mnuC2" << OpenWindow(&openInstanceOf<C2Window>);
    QTest::newRow("CAT") << "mnuCat" << OpenWindow(&openInstanceOf<CatWindow>);
    QTest::newRow("RAVIR") << "mnuRAVIR" << OpenWindow(&openInstanceOf<RAVIR>);
    QTest::newRow("GREP") << "grep" << OpenWindow(&openInstanceOf<GWindow>);
    QTest::newRow("DIFF") << "DIFF" << OpenWindow(&openInstanceOf<Dwindow>);
    QTest::newRow("PYTHON") << "mnuPYTHON" << OpenWindow(&openInstanceOf<PWindow>);
    QTest::newRow("frmApple") << "mnuApple" << OpenWindow(&openInstanceOf<frmApple>);
    QTest::newRow("Find") << "EditFind" << OpenWindow(&openInstanceOf<FindWindow>);
}

void TestLaunchers::windowLaunchers()
{
    QFETCH(QString, item);
    QFETCH(OpenWindow, opened);

    // Any document window serves the commands, not only the default one.
    defaultDocument(QString());
    TextWindow &document = TextWindow::create();
    // No window of that kind may exist beforehand, so the one found afterwards was opened by the
    // command.
    QVERIFY(!opened());
    QVERIFY(choose(document, item));
    Window *window = opened();
    QVERIFY(window);
    QVERIFY(window->isVisible());

    // Chosen again: the same window, shown again; no second one.
    QVERIFY(choose(document, item));
    QCOMPARE(opened(), window);
    // Exactly one window of that exact type exists after two choices.
    QCOMPARE(openWindowsLike(*window), 1);
    // The command is never marked handled.
    QVERIFY(!handlerResult(document, item));
    QCOMPARE(opened(), window);
    // Window commands never reach the shell or the external launcher.
    QVERIFY(fakes->shell->commandLines.isEmpty());
    QVERIFY(fakes->launcher->launched.isEmpty());
}

void TestLaunchers::clockToggles()
{
    TextWindow &document = defaultDocument(QString());
    // Building the clock makes the application track it, so the first choice below toggles it off.
    Clock1::instance();
    QVERIFY(App::instance().ClkWin());
    QVERIFY(choose(document, u"Aclock"));
    QVERIFY(!Clock1::findOpen());
    QVERIFY(!App::instance().ClkWin());

    // A new clock at the place its own opening sets.
    QVERIFY(choose(document, u"Aclock"));
    Clock1 *clock = Clock1::findOpen();
    QVERIFY(clock);
    QVERIFY(App::instance().ClkWin());
    // The rebuilt clock sits at (565, 40), not wherever the previous one had been.
    QCOMPARE(QPoint(clock->Left(), clock->Top()), QPoint(565, 40));

    QVERIFY(choose(document, u"Aclock"));
    // A third choice toggles it off again, and the application's clock reference is cleared with
    // it.
    QVERIFY(!Clock1::findOpen() && !App::instance().ClkWin());
}

void TestLaunchers::synthesizerClosesOnlyTheClock_data()
{
    QTest::addColumn<bool>("clockOpen");
    QTest::addColumn<bool>("catOpen");
    // All four starting combinations of the two companions are covered.
    QTest::newRow("both open") << true << true;
    QTest::newRow("clock closed") << false << true;
    QTest::newRow("cat closed") << true << false;
    QTest::newRow("both closed") << false << false;
}

void TestLaunchers::synthesizerClosesOnlyTheClock()
{
    QFETCH(bool, clockOpen);
    QFETCH(bool, catOpen);
    TextWindow &document = defaultDocument(QString());
    if (clockOpen)
        Clock1::instance();
    if (catOpen)
        CatWindow::instance();
    QVERIFY(choose(document, u"mnuRAVIR"));
    QVERIFY(RAVIR::findOpen());
    // The clock ends up closed whatever its start, while the cat keeps its starting state.
    QVERIFY(!Clock1::findOpen());
    QVERIFY(!App::instance().ClkWin());
    QCOMPARE(CatWindow::findOpen() != nullptr, catOpen);
    // The synthesizer command also leaves the sound velocity at 64.
    QCOMPARE(App::instance().sound.MyVelocity, 64);
}

void TestLaunchers::browserClosesBothCompanions()
{
    TextWindow &document = defaultDocument(QString());
    Clock1::instance();
    CatWindow::instance();
    QVERIFY(choose(document, u"mnuBrowser"));
    URLWindow *viewer = URLWindow::findOpen();
    QVERIFY(viewer);
    QVERIFY(!Clock1::findOpen() && !CatWindow::findOpen());
    // Besides closing the clock window, the command also clears the application's reference to it.
    QVERIFY(!App::instance().ClkWin());

    // Closing the viewer brings neither back.
    viewer->Close();
    QVERIFY(!Clock1::findOpen() && !CatWindow::findOpen());

    // With both already closed, the command leaves them closed.
    QVERIFY(choose(document, u"mnuBrowser"));
    QVERIFY(URLWindow::findOpen());
    QVERIFY(!Clock1::findOpen() && !CatWindow::findOpen());
}

void TestLaunchers::statisticsHidesCompanionsUntilItCloses()
{
    TextWindow &document = defaultDocument(QString());
    Clock1::instance();
    CatWindow::instance();
    QVERIFY(choose(document, u"mnuC2"));
    C2Window *statistics = C2Window::findOpen();
    QVERIFY(statistics);
    QVERIFY(!Clock1::findOpen() && !CatWindow::findOpen());
    statistics->Close();
    // Closing the statistics window shows both companions again and re-registers the clock with
    // the application.
    QVERIFY(Clock1::findOpen() && CatWindow::findOpen());
    QVERIFY(App::instance().ClkWin());
}

void TestLaunchers::catCommandNeverClosesTheCat()
{
    TextWindow &document = defaultDocument(QString());
    // Starting with the cat closed makes the first choice build it fresh at its default place,
    // (640, 245).
    CatWindow::closeIfOpen();
    QVERIFY(choose(document, u"mnuCat"));
    CatWindow *cat = CatWindow::findOpen();
    QVERIFY(cat);
    QCOMPARE(QPoint(cat->Left(), cat->Top()), QPoint(640, 245));
    cat->setLeft(300); // moved by the user
    QVERIFY(choose(document, u"mnuCat"));
    QCOMPARE(CatWindow::findOpen(), cat);
    // The second choice reuses the open cat instead of rebuilding it, so the user's position
    // survives.
    QCOMPARE(cat->Left(), 300);
}

void TestLaunchers::aboutBoxOpensOnce()
{
    // The document's handler shows the box, then the application's handler shows the same one.
    TextWindow &document = defaultDocument(QString());
    QVERIFY(choose(document, u"mnuApple"));
    frmApple *about = frmApple::findOpen();
    QVERIFY(about);
    QCOMPARE(openWindowsLike(*about), 1);
    // Built once: its opening spoke once.
    QCOMPARE(fakes->speech->spoken.size(), 1);
    // The single spoken text is the about box's product line.
    QCOMPARE(fakes->speech->spoken[0].text, frmApple::productLine());
}

void TestLaunchers::applicationsStartThroughTheLauncher_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("application");
    // Each row maps a menu item to the application name the launcher must receive.
    QTest::newRow("R") << "R" << "R.app";
    QTest::newRow("Safari") << "mnuSafari" << "Safari.app";
    QTest::newRow("Mail") << "mnuMail" << "Mail.app";
    QTest::newRow("Pages") << "exPages" << "Pages.app";
    QTest::newRow("Numbers") << "exNumbers" << "Numbers.app";
    QTest::newRow("Keynote") << "exKeynote" << "Keynote.app";
}

void TestLaunchers::applicationsStartThroughTheLauncher()
{
    QFETCH(QString, item);
    QFETCH(QString, application);
    // Non-empty default text makes any shell run detectable; these commands must not send it
    // anywhere.
    TextWindow &document = defaultDocument("echo not this");
    const auto windows = Window::openWindows().size();
    QVERIFY(choose(document, item));
    QCOMPARE(fakes->launcher->launched, QStringList{application});
    // No shell line is built from the name, and no window comes or goes.
    QVERIFY(fakes->shell->commandLines.isEmpty());
    QCOMPARE(Window::openWindows().size(), windows);
    // These commands are not marked handled either.
    QVERIFY(!handlerResult(document, item));
}

void TestLaunchers::missingApplicationDoesNothing()
{
    // The real launcher, with nothing it could start on the PATH.
    QTemporaryDir emptyBin;
    QVERIFY(emptyBin.isValid());
    ScopedPath path(emptyBin.path());
    // The previous launcher is kept and installed again at the end.
    auto previous = Services::setLauncher(std::make_unique<DesktopLauncher>());

    TextWindow &document = defaultDocument("text");
    Clock1::instance();
    const QList<Window *> before = Window::openWindows();
    const QList<std::pair<QString, QString>> items{
        {"R", "R.app"},         {"mnuSafari", "Safari.app"},   {"mnuMail", "Mail.app"},
        {"exPages", "Pages.app"}, {"exNumbers", "Numbers.app"}, {"exKeynote", "Keynote.app"}};
    for (const auto &[item, application] : items) {
        // Reported on stderr, and that is all.
        const QString report = "^cannot start " + QRegularExpression::escape(application);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(report));
        QVERIFY(choose(document, item));
    }
    // No window, message dialog or beep results, and the document's text and modified flag are
    // untouched.
    QCOMPARE(Window::openWindows().size(), before.size());
    QVERIFY(fakes->dialogs->messages.isEmpty());
    QCOMPARE(fakes->dialogs->beeps, 0);
    QCOMPARE(document.TextField().Text(), QString("text"));
    QVERIFY(!document.binding().modified());
    Services::setLauncher(std::move(previous));
}

void TestLaunchers::runTakesTheDefaultWindowsText()
{
    // The default window holds two lines while RUN is chosen from a different document.
    TextWindow &defaultWindow = defaultDocument("echo one\necho two");
    TextWindow &other = TextWindow::create();
    other.TextField().setText("echo other");
    QVERIFY(choose(other, u"RUN"));
    // The whole text, unchanged, as one command line.
    QCOMPARE(fakes->shell->commandLines, QStringList{"echo one\necho two"});
    QVERIFY(!handlerResult(other, "RUN"));
    // Nothing is read back into either document.
    QCOMPARE(defaultWindow.TextField().Text(), QString("echo one\necho two"));
    QCOMPARE(other.TextField().Text(), QString("echo other"));
}

void TestLaunchers::runWithEmptyDefaultWindow()
{
    TextWindow &document = defaultDocument(QString());
    const auto windows = Window::openWindows().size();
    QVERIFY(choose(document, u"RUN"));
    // An empty default text still yields one command line, an empty one, rather than none.
    QCOMPARE(fakes->shell->commandLines, QStringList{QString()});
    QCOMPARE(Window::openWindows().size(), windows);
    QVERIFY(fakes->dialogs->messages.isEmpty());
}

void TestLaunchers::runAfterTheDefaultWindowClosed()
{
    TextWindow &other = TextWindow::create();
    other.TextField().setText("echo other");
    TextWindow::closeIfOpen();
    // `findOpen` reports nothing here even though `other` is still open, so it tracks only the
    // default window.
    QVERIFY(!TextWindow::findOpen());
    QVERIFY(choose(other, u"RUN"));
    // A new, empty default window at the place its opening sets, and its empty text run.
    TextWindow *rebuilt = TextWindow::findOpen();
    QVERIFY(rebuilt);
    QVERIFY(rebuilt != &other);
    QVERIFY(rebuilt->TextField().Text().isEmpty());
    // The left edge is not compared; the rebuilt window must have top 45 and size 545 by 549.
    QCOMPARE(QRect(0, rebuilt->Top(), rebuilt->Width(), rebuilt->Height()), QRect(0, 45, 545, 549));
    QCOMPARE(fakes->shell->commandLines, QStringList{QString()});
}

void TestLaunchers::runExecutesWithStandardInputClosed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A real `ProcessShell` runs the text here, so the script's effects can be read from files.
    auto previous = Services::setShell(std::make_unique<ProcessShell>(untilTheEnd));
    // Every line runs; a command that reads its input finds it empty at once.
    defaultDocument(QStringLiteral("readlink /proc/$$/fd/0 > '%1/stdin'\n"
                                   "cat > '%1/cat'\n"
                                   "echo 日本語 > '%1/last'")
                        .arg(dir.path()));
    TextWindow &other = TextWindow::create();
    QVERIFY(choose(other, u"RUN"));
    // The fake shell is put back before the file checks, so a failing comparison below does not
    // leave the real shell installed.
    Services::setShell(std::move(previous));
    QCOMPARE(readText(dir.filePath("stdin")).trimmed(), QString("/dev/null"));
    QVERIFY(QFile::exists(dir.filePath("cat")));
    QCOMPARE(readText(dir.filePath("cat")), QString());
    QCOMPARE(readText(dir.filePath("last")).trimmed(), QString("日本語"));
}

QTEST_MAIN(TestLaunchers)
#include "tst_launchcommands.moc"
