/*
 * Tests the grep, diff and python runner windows inside the test process. Each test types into a
 * runner's fields with simulated keys, presses its button and checks the document windows it
 * opens. init sets up fresh fakes, a process service with no time bound, a temporary folder made
 * current, and three sample files. cleanup undoes these steps in reverse order. outputWindows
 * tells the opened output documents from other windows by a null classKey. The tests cover window
 * layout, output text, shell characters that reach the tool as plain text, a missing tool,
 * repeated runs, reopening, Shift JIS input and cut output.
 */
#include "app/Startup.h"
#include "companions/Dwindow.h"
#include "companions/GWindow.h"
#include "companions/PWindow.h"
#include "editor/TextWindow.h"
#include "editor/model/TextCodec.h"
#include "platform/RunnerProcesses.h"
#include "support/Documents.h"
#include "support/Fakes.h"
#include "support/Programs.h"
#include "support/WindowDriving.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The further document windows open now (the runners' output windows).
QList<TextWindow *> outputWindows()
{
    // Only TextWindows whose classKey is null count; every other window is left out.
    QList<TextWindow *> found;
    for (Window *window : Window::openWindows())
        if (auto *document = qobject_cast<TextWindow *>(window); document && !document->classKey())
            found << document;
    return found;
}

// Types the fields' texts as a user would and presses the window's button with the mouse.
void typeAndPress(Window &runner, const QStringList &texts)
{
    // texts may hold at most two entries, one for each field named here.
    const char *names[] = {"TextField1", "TextField2"};
    for (int i = 0; i < texts.size(); ++i) {
        QLineEdit *line = runner.control<TextField>(QString::fromLatin1(names[i])).lineEdit();
        // Clearing first makes the field hold exactly the given text, even if the runner window
        // already had some.
        line->clear();
        QTest::keyClicks(line, texts[i]);
    }
    QTest::mouseClick(runner.control<PushButton>(QStringLiteral("PushButton1")).button(), Qt::LeftButton);
}

// Any name other than grep or diff gives the python runner.
Window &openRunner(const QString &which)
{
    if (which == QLatin1String("grep"))
        return GWindow::instance();
    if (which == QLatin1String("diff"))
        return Dwindow::instance();
    return PWindow::instance();
}

} // namespace

// The grep, diff and python runners run the real tools on small files in a folder of their own
// and open the output as new documents.
class TestRunners : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openedFromTheMenu_data();
    void openedFromTheMenu();
    void runOpensTheOutput_data();
    void runOpensTheOutput();
    void metacharactersRunNothing_data();
    void metacharactersRunNothing();
    void missingToolGivesItsMessage();
    void threePressesThreeDocuments();
    void closeAndReopenEmptiesTheFields();
    void shiftJisOutputShowsJapanese();
    void endlessOutputIsCut();

private:
    std::unique_ptr<ScopedFakes> fakes;
    // The tools run until they end, however slowly the machine starts them; only one that
    // stands still is called hung.
    ProgressWatch watch;
    std::unique_ptr<QTemporaryDir> folder;
    // Current folder from before the tests; init changes it, so cleanup restores it.
    QString startDir;
};

void TestRunners::initTestCase()
{
    // Without this, closing the last window in cleanup would end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
    startDir = QDir::currentPath();
}

void TestRunners::init()
{
    fakes = std::make_unique<ScopedFakes>();
    // untilTheEnd gives the runs no time bound; ProgressWatch decides what counts as hung.
    Services::setProcesses(std::make_unique<RunnerProcesses>(untilTheEnd));
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // Relative names and wildcards are resolved against the program's working folder.
    QVERIFY(QDir::setCurrent(folder->path()));
    QVERIFY(writeFile(folder->filePath("a.txt"), "apple\nbanana\napricot\n"));
    QVERIFY(writeFile(folder->filePath("b.txt"), "apple\ncherry\napricot\n"));
    QVERIFY(writeFile(folder->filePath("hello.py"), "print('こんにちは')\nprint(6 * 7)\n"));
}

void TestRunners::cleanup()
{
    closeAllWindows();
    QDir::setCurrent(startDir);
    folder.reset();
    // The folder is removed only after the current folder has moved back out of it; the fakes go
    // last.
    fakes.reset();
}

void TestRunners::openedFromTheMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::newRow("grep") << "grep" << "GREP Window";
    // The first column is the menu item name passed to choose, which differs in form between rows.
    QTest::newRow("diff") << "DIFF" << "DIFF Window";
    QTest::newRow("python") << "mnuPYTHON" << "PYTHON Window";
}

void TestRunners::openedFromTheMenu()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    TextWindow::instance();
    QVERIFY(choose(qPrintable(item)));
    Window *front = Window::frontmost();
    QVERIFY(front);
    QCOMPARE(front->Title(), title);
    QCOMPARE(front->Width(), 592);
    QCOMPARE(front->Height(), 246);
    // The button is the default one: Return in the first field runs the tool.
    QCOMPARE(front->control<PushButton>(QStringLiteral("PushButton1")).button()->isDefault(), true);
}

void TestRunners::runOpensTheOutput_data()
{
    QTest::addColumn<QString>("runner");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("expected");   // the whole output, or a part of it after "…"

    QTest::newRow("grep matches") << "grep" << QStringList{"ap", "a.txt"} << "apple\napricot\n";
    // The quotes make "an an" a single pattern that no line of a.txt contains, so the output is
    // empty.
    QTest::newRow("grep quoted pattern") << "grep" << QStringList{"'an an'", "a.txt"} << "";
    // *.txt expands to a.txt and b.txt; with two files, grep prefixes each match with its file
    // name, and only b.txt has cherry.
    QTest::newRow("grep wildcard") << "grep" << QStringList{"cherry", "*.txt"} << "b.txt:cherry\n";
    QTest::newRow("grep missing file") << "grep" << QStringList{"ap", "nosuch.txt"}
                                       << "…grep: nosuch.txt: No such file or directory";
    QTest::newRow("grep empty fields") << "grep" << QStringList{"", ""} << "…Usage: grep";
    QTest::newRow("diff") << "diff" << QStringList{"a.txt", "b.txt"} << "2c2\n< banana\n---\n> cherry\n";
    QTest::newRow("diff same") << "diff" << QStringList{"a.txt", "a.txt"} << "";
    QTest::newRow("diff missing file") << "diff" << QStringList{"a.txt", "gone.txt"}
                                       << "…diff: gone.txt: No such file or directory";
    QTest::newRow("python") << "python" << QStringList{"hello.py"} << "こんにちは\n42\n";
    QTest::newRow("python missing script") << "python" << QStringList{"gone.py"} << "…gone.py";
    // Standard input is /dev/null, so an empty field cannot hold the program.
    QTest::newRow("python empty field") << "python" << QStringList{""} << "";
}

void TestRunners::runOpensTheOutput()
{
    QFETCH(QString, runner);
    QFETCH(QStringList, fields);
    QFETCH(QString, expected);

    Window &window = openRunner(runner);
    typeAndPress(window, fields);

    const QList<TextWindow *> outputs = outputWindows();
    // Exactly one document opens for each press, even when the tool reports an error.
    QCOMPARE(outputs.size(), 1);
    TextWindow &output = *outputs.first();
    const QString text = output.TextField().Text();
    // A leading ellipsis marks a partial expectation; mid(1) drops it and only containment is
    // checked.
    if (expected.startsWith(u'…'))
        QVERIFY2(text.contains(expected.mid(1)), qPrintable(text));
    else
        QCOMPARE(text, expected);
    QCOMPARE(output.Title(), QStringLiteral("Untitled"));
    QCOMPARE(output.Top(), 45);
    QCOMPARE(output.Width(), 545);
    QCOMPARE(output.Height(), 549);
    // The runner stays open with its fields as typed.
    QVERIFY(window.isOpen());
    // Only the first field is compared, because every row has at least one.
    QCOMPARE(window.control<TextField>(QStringLiteral("TextField1")).Text(), fields.first());
}

void TestRunners::metacharactersRunNothing_data()
{
    QTest::addColumn<QString>("runner");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("grep ;") << "grep" << QStringList{"ap; touch made", "a.txt"};
    QTest::newRow("grep |") << "grep" << QStringList{"ap", "a.txt | touch made"};
    QTest::newRow("grep $( )") << "grep" << QStringList{"$(touch made)", "a.txt"};
    QTest::newRow("grep backquotes") << "grep" << QStringList{"`touch made`", "a.txt"};
    QTest::newRow("grep >") << "grep" << QStringList{"ap", "a.txt > made"};
    QTest::newRow("diff &&") << "diff" << QStringList{"a.txt", "b.txt && touch made"};
    QTest::newRow("python ;") << "python" << QStringList{"hello.py; touch made"};
}

void TestRunners::metacharactersRunNothing()
{
    QFETCH(QString, runner);
    QFETCH(QStringList, fields);

    typeAndPress(openRunner(runner), fields);
    // One output window shows the tool ran once, with the characters as its arguments.
    QCOMPARE(outputWindows().size(), 1);
    // Nothing ran but the tool, which took the characters as names or a pattern.
    QVERIFY(!QFile::exists(folder->filePath("made")));
}

void TestRunners::missingToolGivesItsMessage()
{
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    // PATH points at an empty folder only for this press and is set back at once, so later tests
    // find their tools.
    qputenv("PATH", QFile::encodeName(empty.path()));
    typeAndPress(PWindow::instance(), {"hello.py"});
    qputenv("PATH", path);

    const QList<TextWindow *> outputs = outputWindows();
    QCOMPARE(outputs.size(), 1);
    QCOMPARE(outputs.first()->TextField().Text(), QStringLiteral("python: command not found\n"));
}

void TestRunners::threePressesThreeDocuments()
{
    GWindow &window = GWindow::instance();
    typeAndPress(window, {"apple", "a.txt"});
    // Three runs in all: the press inside typeAndPress, this click and the Return below.
    QTest::mouseClick(window.PushButton1().button(), Qt::LeftButton);
    // Return in a field presses the default button too.
    QTest::keyClick(window.TextField2().lineEdit(), Qt::Key_Return);

    const QList<TextWindow *> outputs = outputWindows();
    QCOMPARE(outputs.size(), 3);
    for (TextWindow *output : outputs) {
        QCOMPARE(output->TextField().Text(), QStringLiteral("apple\n"));
        QCOMPARE(output->Top(), 45);
        QCOMPARE(output->Width(), 545);
        QCOMPARE(output->Height(), 549);
    }
    // Repeated runs leave the typed fields unchanged.
    QCOMPARE(window.TextField1().Text(), QStringLiteral("apple"));
    QCOMPARE(window.TextField2().Text(), QStringLiteral("a.txt"));
}

void TestRunners::closeAndReopenEmptiesTheFields()
{
    Dwindow &window = Dwindow::instance();
    QTest::keyClicks(window.TextField1().lineEdit(), "a.txt");
    // Named again while open: the same window with its text.
    QCOMPARE(&Dwindow::instance(), &window);
    QCOMPARE(window.TextField1().Text(), QStringLiteral("a.txt"));
    window.Close();
    // Close defers the deletion; delivering DeferredDelete events destroys the window, so
    // instance() builds a new one with empty fields.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Dwindow::instance().TextField1().Text(), QString());
}

void TestRunners::shiftJisOutputShowsJapanese()
{
    const QString lines = QStringLiteral("match 日本語の文章です。\nother 漢字とかなの行\n");
    const TextCodec::EncodeResult encoded =
        TextCodec::encode(lines, TextCodec::Encoding::ShiftJis, TextCodec::LineEnding::LF);
    QVERIFY(encoded.status == TextCodec::EncodeResult::Status::Ok);
    const QByteArray bytes = encoded.bytes;
    // The bytes differ from UTF-8, so the file really is Shift JIS; the output must show the
    // matching line in Japanese again.
    QVERIFY(bytes != lines.toUtf8());
    QVERIFY(writeFile(folder->filePath("sjis.txt"), bytes));

    typeAndPress(GWindow::instance(), {"match", "sjis.txt"});
    const QList<TextWindow *> outputs = outputWindows();
    QCOMPARE(outputs.size(), 1);
    QCOMPARE(outputs.first()->TextField().Text(), QStringLiteral("match 日本語の文章です。\n"));
}

void TestRunners::endlessOutputIsCut()
{
    // The cut ends the script, not a bound: the runs here have none.
    QVERIFY(writeFile(folder->filePath("endless.py"),
                      "import sys\nline = 'x' * 1023 + '\\n'\nwhile True:\n    sys.stdout.write(line)\n"));
    typeAndPress(PWindow::instance(), {"endless.py"});

    const QList<TextWindow *> outputs = outputWindows();
    QCOMPARE(outputs.size(), 1);
    const QString text = outputs.first()->TextField().Text();
    // Expected size is 16 MiB of output plus the appended note, i.e. between 16777216 and 16777416
    // characters.
    QVERIFY(text.size() <= 16 * 1024 * 1024 + 200);
    QVERIFY(text.size() >= 16 * 1024 * 1024);
    // The output must end with the cut note.
    QVERIFY2(text.endsWith(QStringLiteral("ここで打ち切りました）\n")), qPrintable(text.right(80)));
}

QTEST_MAIN(TestRunners)
#include "tst_runners.moc"
