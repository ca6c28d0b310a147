/*
 * Drives the two-pane web viewer against local pages written into a temporary directory in
 * initTestCase. It covers the opening layout, pane sizes on resize, which field and button load
 * which pane, how typed addresses become requests, fields restored on reopen, painting, edit
 * commands, page focus, and renderer processes ending after a close. Helpers read /proc for the
 * engine's helper processes, block every request that is not a local file, and ask the page
 * through JavaScript where its focus stands. Slots run in declaration order, so
 * noEngineBeforeTheFirstViewer sees the process before any viewer has opened.
 */
#include "app/Startup.h"
#include "platform/CaretRest.h"
#include "companions/URLWindow.h"
#include "companions/model/PaneSplit.h"
#include "platform/Toolkit.h"
#include "support/Checks.h"
#include "support/Documents.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

// All gives every engine helper found; Renderers keeps only those at least two parents below this
// process.
enum class Helpers { All, Renderers };

// The web engine's helper processes below this one. Renderers are forked from a zygote and keep
// its command line, so they are told by their parent: a zygote, not this process.
QStringList engineProcesses(Helpers which = Helpers::All)
{
    QStringList found;
    const qint64 self = QCoreApplication::applicationPid();
    // Only the numeric entries of /proc are processes; each one is checked for descent from this
    // process.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : pids) {
        // Walk up the parents: the zygote's children are ours too.
        bool ours = false;
        int depth = 0;
        QString walk = pid;
        // depth counts the parent links read. A direct child sets ours on the first read, and the
        // increment still runs, so it ends with depth 1. A renderer under a zygote that is our
        // child needs two reads and ends with depth 2. Six steps bound the walk.
        for (; depth < 6 && !ours; ++depth) {
            QFile status(QStringLiteral("/proc/%1/status").arg(walk));
            // The process may have ended since the listing; the walk then stops with ours false
            // and the process is skipped.
            if (!status.open(QIODevice::ReadOnly))
                break;
            QString parent;
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("PPid:"))
                    parent = QString::fromLatin1(line.mid(5).trimmed());
            // A missing PPid line leaves parent empty, which converts to 0 and never matches this
            // process's id; walk then names no process, so the next open fails and ends the walk.
            ours = parent.toLongLong() == self;
            walk = parent;
        }
        if (!ours)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // The arguments in cmdline are separated by NUL characters, which are turned into spaces
        // so the name search works; only the first 120 characters go into the list.
        const QString args = QString::fromLocal8Bit(cmdline.readAll()).replace(QChar(0), QChar(' '));
        if (args.contains(QLatin1String("QtWebEngineProcess")) && (which == Helpers::All || depth > 1))
            found << args.left(120);
    }
    return found;
}

// Records each request for an address that is not a local file, and stops it before it leaves
// the program.
class OffTheNetwork : public QWebEngineUrlRequestInterceptor
{
public:
    // Local files pass untouched; any other request is recorded with the address the engine built,
    // then blocked.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.requestUrl().isLocalFile())
            return;
        requested << info.requestUrl();
        info.block(true);
    }
    QList<QUrl> requested;
};

// The engine's view in a viewer's pane.
QWebEngineView &engineView(HTMLViewer &pane)
{
    // qFatal ends the whole test process, since every later step needs the engine's view.
    auto *view = qobject_cast<QWebEngineView *>(pane.webWidget());
    if (!view)
        qFatal("the web viewer's module did not load");
    return *view;
}

void press(PushButton &button) { QTest::mouseClick(button.button(), Qt::LeftButton); }

// Where the page's focus stands: the id of its focused element, then "focused" while the page
// has the focus (its caret blinks) and "away" while it has not.
QString pageFocus(QWebEngineView &view)
{
    // Shared with the callback, which may come after a hung wait has given up.
    auto answer = std::make_shared<std::optional<QString>>();
    view.page()->runJavaScript(
        QStringLiteral("(document.activeElement ? document.activeElement.id : '') + "
                       "(document.hasFocus() ? ' focused' : ' away')"),
        [answer](const QVariant &result) { *answer = result.toString(); });
    // If the callback has not run in time, "no answer" is returned, which matches no expected
    // focus, so pageFocusBecomes keeps asking.
    if (!waitUntil([&answer] { return answer->has_value(); }))
        return QStringLiteral("no answer");
    return **answer;
}

// Asks the page again, each answer awaited, until its focus stands as expected: the focus moves
// in the engine's own time.
bool pageFocusBecomes(QWebEngineView &view, const QString &expected)
{
    QString last;
    // Each try runs a full pageFocus, which itself awaits its answer; last keeps the latest answer
    // so the comparison below shows what was seen.
    const bool reached = waitUntil([&] { return (last = pageFocus(view)) == expected; });
    HELPER_COMPARE(last, expected);
    return reached;
}

bool loadAndWait(URLWindow &window, HTMLViewer &pane, const QString &address, bool left)
{
    // The spy exists before the button is pressed, so a load that finishes quickly is still
    // caught.
    QSignalSpy finished(&pane, &HTMLViewer::loadFinished);
    // left picks FindText and URLButton, which load the left pane; otherwise FindText2 and
    // URLButton1 load the right pane.
    TextField &field = left ? window.FindText() : window.FindText2();
    field.setText(address);
    press(left ? window.URLButton() : window.URLButton1());
    // True only when loadFinished arrived within hangGuardMs and its first argument reported
    // success.
    return finished.wait(hangGuardMs) && finished.first().first().toBool();
}

} // namespace

// The two-pane web viewer, with local pages only.
class TestWebViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noEngineBeforeTheFirstViewer();
    void opensAsDesigned();
    void panesShareTheWidth_data();
    void panesShareTheWidth();
    void returnFromTheRightFieldLoadsTheLeftPane();
    void backAndEscapeDoNothing();
    void addressesMadeAsABrowserDoes_data();
    void addressesMadeAsABrowserDoes();
    void closeAndReopenRestoresTheFields();
    void pageShowsInItsPaneOnly();
    void editCommandsReachAFocusedPane();
    void pageHasTheFocusOnlyWhileItsPaneHasIt_data();
    void pageHasTheFocusOnlyWhileItsPaneHasIt();
    void closingEndsTheRenderers();

private:
    std::unique_ptr<ScopedFakes> fakes;
    // Lives for the whole test case, so the pages written in initTestCase stay readable by every
    // test.
    QTemporaryDir pages;
    QString redPage;
    QString bluePage;
    QString fieldPage;
};

void TestWebViewer::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
    QVERIFY(pages.isValid());
    redPage = pages.filePath("red.html");
    bluePage = pages.filePath("blue.html");
    // The red page has no margin and holds a paragraph whose text the copy test expects; the field
    // page holds the input, id f, that the focus test focuses.
    QVERIFY(writeFile(redPage, "<html><body style='margin:0;background:#ff0000'><p id=t>red page text</p></body></html>"));
    QVERIFY(writeFile(bluePage, "<html><body style='margin:0;background:#0000ff'>blue</body></html>"));
    fieldPage = pages.filePath("field.html");
    QVERIFY(writeFile(fieldPage, "<html><body><input id=f></body></html>"));
}

void TestWebViewer::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestWebViewer::cleanup()
{
    closeAllWindows();
    fakes.reset();
}

// Declared first, this runs before any other test opens a viewer.
void TestWebViewer::noEngineBeforeTheFirstViewer()
{
    // Start-up's windows are up; the engine waits for a viewer.
    QCOMPARE(engineProcesses(), QStringList());
}

void TestWebViewer::opensAsDesigned()
{
    URLWindow &window = URLWindow::instance();
    QCOMPARE(window.Title(), QStringLiteral("Virid-Browser"));
    QVERIFY(window.FindText().Text().startsWith(QLatin1String("https://")));
    QVERIFY(window.FindText2().Text().startsWith(QLatin1String("https://")));
    QVERIFY(QUrl(window.FindText().Text()).host() != QUrl(window.FindText2().Text()).host());
    // The designed widths hold until the first resize.
    QCOMPARE(window.HTMLViewer1().Left(), 0);
    QCOMPARE(window.HTMLViewer1().Width(), 513);
    // The right pane starts at 514, one past the left pane's 513 columns, leaving column 513
    // between them.
    QCOMPARE(window.HTMLViewer2().Left(), 514);
    QCOMPARE(window.HTMLViewer2().Width(), 399);
    QCOMPARE(window.HTMLViewer1().URL(), QString());
    QCOMPARE(window.BackButton().button()->isEnabled(), false);
}

void TestWebViewer::panesShareTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("paneWidth");
    QTest::addColumn<int>("rightLeft");
    // The expected panes are half the width rounded down, with the right pane starting at that
    // half: 913 gives two panes of 456, the right one at 456, leaving column 912 uncovered.
    QTest::newRow("1000") << 1000 << 500 << 500;
    QTest::newRow("913") << 913 << 456 << 456;
    QTest::newRow("64") << 64 << 32 << 32;
}

void TestWebViewer::panesShareTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, paneWidth);
    QFETCH(int, rightLeft);

    // The split function and the resized window are held to the same numbers.
    const PaneSplit split = splitPanes(width);
    QCOMPARE(split.width, paneWidth);
    QCOMPARE(split.rightLeft, rightLeft);

    URLWindow &window = URLWindow::instance();
    window.setWidth(width);
    window.setHeight(500);
    QCOMPARE(window.HTMLViewer1().Left(), 0);
    QCOMPARE(window.HTMLViewer1().Width(), paneWidth);
    QCOMPARE(window.HTMLViewer2().Left(), rightLeft);
    QCOMPARE(window.HTMLViewer2().Width(), paneWidth);
    // The panes follow the height from their top at 80; the strip's controls stay put.
    QCOMPARE(window.HTMLViewer1().Top(), 80);
    // With its top at 80 and the window 500 high, a pane 414 high ends at 494.
    QCOMPARE(window.HTMLViewer2().Height(), 500 - 86);
    // These two keep their designed left whatever the width.
    QCOMPARE(window.BackButton().Left(), 773);
    QCOMPARE(window.URLButton1().Left(), 672);
}

void TestWebViewer::returnFromTheRightFieldLoadsTheLeftPane()
{
    URLWindow &window = URLWindow::instance();
    window.FindText().setText(QUrl::fromLocalFile(redPage).toString());
    window.FindText2().setText(QUrl::fromLocalFile(bluePage).toString());
    QVERIFY(activate(&window));
    // Focus is set explicitly so the Return below reaches the right field.
    window.FindText2().lineEdit()->setFocus();
    QTest::keyClick(window.FindText2().lineEdit(), Qt::Key_Return);
    // Return in the right field loads the left field's address into the left pane, and the right
    // pane stays empty.
    QCOMPARE(window.HTMLViewer1().URL(), QUrl::fromLocalFile(redPage).toString());
    QCOMPARE(window.HTMLViewer2().URL(), QString());
}

void TestWebViewer::backAndEscapeDoNothing()
{
    URLWindow &window = URLWindow::instance();
    window.FindText().setText(QStringLiteral("kept"));
    // BackButton is disabled in the designed window, so the press does nothing; Escape in the
    // field neither closes the window nor clears the field.
    press(window.BackButton());
    QTest::keyClick(window.FindText().lineEdit(), Qt::Key_Escape);
    QVERIFY(window.isOpen());
    QCOMPARE(URLWindow::findOpen(), &window);
    QCOMPARE(window.FindText().Text(), QStringLiteral("kept"));
    QCOMPARE(window.HTMLViewer1().URL(), QString());
    QCOMPARE(window.HTMLViewer2().URL(), QString());
}

void TestWebViewer::addressesMadeAsABrowserDoes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("requested");   // empty: nothing is loaded
    // Empty and blank input asks the engine for nothing, yet the pane's URL still reports the text
    // as typed, as the comparison below checks for every row.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks") << "   " << "";
    QTest::newRow("no scheme") << "example.com" << "http://example.com/";
    QTest::newRow("a path") << "/no/such/page.html" << "file:///no/such/page.html";
}

void TestWebViewer::addressesMadeAsABrowserDoes()
{
    QFETCH(QString, typed);
    QFETCH(QString, requested);

    URLWindow &window = URLWindow::instance();
    OffTheNetwork interceptor;
    // Installed on the shared default profile for this row only; it is removed after the windows
    // close and before the local interceptor is destroyed.
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&interceptor);
    // Created before the press, so it counts each load this row starts.
    QSignalSpy started(&engineView(window.HTMLViewer2()), &QWebEngineView::loadStarted);
    window.FindText2().setText(typed);
    press(window.URLButton1());
    QCOMPARE(window.HTMLViewer2().URL(), typed);
    if (requested.isEmpty()) {
        // Nothing was asked of the engine: the next address asked for is the only load it
        // starts (a load asked earlier would have started first).
        window.FindText2().setText(QStringLiteral("example.com"));
        press(window.URLButton1());
        QVERIFY(waitUntil([&] { return !interceptor.requested.isEmpty() && !started.isEmpty(); }));
        // Lets any load asked for earlier start as well before the count is taken.
        QVERIFY(settleEventLoop());
        QCOMPARE(started.size(), 1);
        QCOMPARE(interceptor.requested.first().toString(), QStringLiteral("http://example.com/"));
    } else if (requested.startsWith(QLatin1String("file:"))) {
        // Local files pass the interceptor, so the view's own url is polled until the engine has
        // taken the address.
        QVERIFY(waitUntil([&] { return !engineView(window.HTMLViewer2()).url().isEmpty(); }));
        QCOMPARE(engineView(window.HTMLViewer2()).url().toString(), requested);
    } else {
        QVERIFY(waitUntil([&] { return !interceptor.requested.isEmpty(); }));
        QCOMPARE(interceptor.requested.first().toString(), requested);
    }
    QCOMPARE(window.HTMLViewer1().URL(), QString());
    closeAllWindows();
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
}

void TestWebViewer::closeAndReopenRestoresTheFields()
{
    URLWindow &first = URLWindow::instance();
    const QString left = first.FindText().Text();
    const QString right = first.FindText2().Text();
    QVERIFY(loadAndWait(first, first.HTMLViewer1(), QUrl::fromLocalFile(redPage).toString(), true));
    first.Close();
    // Runs pending deferred deletions so the closed window is gone before instance() builds
    // another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    URLWindow &again = URLWindow::instance();
    // The fields show what the first window opened with, not the red page's address that
    // loadAndWait typed into the left field.
    QCOMPARE(again.FindText().Text(), left);
    QCOMPARE(again.FindText2().Text(), right);
    QCOMPARE(engineView(again.HTMLViewer1()).url(), QUrl());
}

void TestWebViewer::pageShowsInItsPaneOnly()
{
    URLWindow &window = URLWindow::instance();
    QVERIFY(activate(&window));
    QVERIFY(loadAndWait(window, window.HTMLViewer1(), QUrl::fromLocalFile(redPage).toString(), true));

    // The engine paints a frame or two after the load ends.
    QImage shot;
    // The lambda reads shot by reference, so it tests whatever the latest grab holds.
    const auto red = [&](int x, int y) { return shot.pixelColor(x, y) == QColor(255, 0, 0); };
    // The comma operator grabs first and then tests the pixel, so each retry takes a new picture.
    QVERIFY(waitUntil([&] { return (shot = window.contentArea()->grab().toImage(), red(100, 300)); }));
    // Near the left pane's top-left corner, just below its top at 80, and near its bottom-right
    // corner.
    QVERIFY(red(5, 85));
    QVERIFY(red(500, 570));
    // The right pane stays blank, and the column between the panes shows the black window.
    QCOMPARE(shot.pixelColor(700, 300), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(513, 300), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(700, 40), QColor(Qt::black));
}

void TestWebViewer::editCommandsReachAFocusedPane()
{
    URLWindow &window = URLWindow::instance();
    QVERIFY(activate(&window));
    QVERIFY(loadAndWait(window, window.HTMLViewer1(), QUrl::fromLocalFile(redPage).toString(), true));
    // Cleared so the wait below ends only on text this copy put there.
    QApplication::clipboard()->clear();
    engineView(window.HTMLViewer1()).setFocus();
    // The view may pass its focus to its focus proxy, so either one holding it counts.
    QVERIFY(waitUntil([&] {
        return engineView(window.HTMLViewer1()).hasFocus() || engineView(window.HTMLViewer1()).focusProxy()->hasFocus();
    }));
    // Select All and Copy are chosen by menu item name, not sent to the view directly.
    QVERIFY(choose("EditSelectAll"));
    QVERIFY(waitUntil([&] { return engineView(window.HTMLViewer1()).hasSelection(); }));
    QVERIFY(choose("EditCopy"));
    QVERIFY(waitUntil([] { return !QApplication::clipboard()->text().isEmpty(); }));
    QCOMPARE(QApplication::clipboard()->text().trimmed(), QStringLiteral("red page text"));
}

void TestWebViewer::pageHasTheFocusOnlyWhileItsPaneHasIt_data()
{
    // Each row names the way the focus leaves the page; the second half of the test undoes it the
    // matching way.
    QTest::addColumn<QString>("road");
    QTest::newRow("an address field takes the focus") << QStringLiteral("field");
    QTest::newRow("another window comes to the front") << QStringLiteral("window");
    QTest::newRow("the program rests") << QStringLiteral("rest");
}

void TestWebViewer::pageHasTheFocusOnlyWhileItsPaneHasIt()
{
    QFETCH(QString, road);
    // The caret rest object is found among the application's children; the test cannot go on
    // without it.
    auto *rest = qApp->findChild<CaretRest *>();
    QVERIFY(rest);
    URLWindow &window = URLWindow::instance();
    QVERIFY(activate(&window));
    QVERIFY(loadAndWait(window, window.HTMLViewer1(), QUrl::fromLocalFile(fieldPage).toString(), true));
    QWebEngineView &view = engineView(window.HTMLViewer1());
    // The input is focused inside the page, then the view takes the widget focus and the rest is
    // woken, so the page should report "f focused".
    view.page()->runJavaScript(QStringLiteral("document.getElementById('f').focus()"));
    view.setFocus();
    rest->wake();
    QVERIFY(pageFocusBecomes(view, QStringLiteral("f focused")));

    // Declared at function scope so it stays alive, and in front, until the window is activated
    // again below.
    QWidget other;
    if (road == QLatin1String("field")) {
        window.FindText().lineEdit()->setFocus();
    } else if (road == QLatin1String("window")) {
        other.show();
        QVERIFY(activate(&other));
    } else {
        rest->rest();
    }
    // The page lets the focus go, its field keeping it within the page: its caret stops.
    QVERIFY(pageFocusBecomes(view, QStringLiteral("f away")));

    if (road == QLatin1String("field"))
        view.setFocus();
    else if (road == QLatin1String("window"))
        QVERIFY(activate(&window));
    else
        rest->wake();
    QVERIFY(pageFocusBecomes(view, QStringLiteral("f focused")));
}

void TestWebViewer::closingEndsTheRenderers()
{
    URLWindow &window = URLWindow::instance();
    QVERIFY(loadAndWait(window, window.HTMLViewer1(), QUrl::fromLocalFile(redPage).toString(), true));
    QVERIFY(loadAndWait(window, window.HTMLViewer2(), QUrl::fromLocalFile(bluePage).toString(), false));
    // Both panes have loaded, so renderer processes must exist before the close.
    QVERIFY(!engineProcesses(Helpers::Renderers).isEmpty());
    window.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Renderers end in their own time after the window is deleted, so the check waits.
    QVERIFY(waitUntil([] { return engineProcesses(Helpers::Renderers).isEmpty(); }));
}

QTEST_MAIN(TestWebViewer)
#include "tst_webviewer.moc"
