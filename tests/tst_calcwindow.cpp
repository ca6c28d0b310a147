// The calculator window driven as a user drives it: keys typed into the entry, keypad clicks,
// the shared bar's commands through their shortcuts.

#include "app/App.h"
#include "app/Startup.h"
#include "shared/Launch.h"
#include "calculator/CalcWindow.h"
#include "editor/SaveChanges.h"
#include "editor/TextWindow.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

namespace {

QLineEdit *entry(const CalcWindow &calculator) { return calculator.EditField1().lineEdit(); }

// Types keys one by one into whatever has the focus, as the keyboard does; "\r" is Return.
void typeKeys(const QString &keys)
{
    for (QChar c : keys) {
        QWidget *target = QApplication::focusWidget();
        if (c == u'\r')
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClicks(target, QString(c));
    }
}

void click(CalcWindow &calculator, const QString &name, qint64 index = NoIndex)
{
    QTest::mouseClick(calculator.control<PushButton>(name, index).button(), Qt::LeftButton);
}

} // namespace

class TestCalcWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typingRightAfterOpening_data();
    void typingRightAfterOpening();
    void aResultStaysAfterReturn();
    void whatMShowsIsWhatTheNextKeyUses_data();
    void whatMShowsIsWhatTheNextKeyUses();
    void keypadClicksKeepTheFocusInTheEntry();
    void escapePressesAC();
    void keypadDecimalKeyTypesAPoint();
    void cutPutsTheWholeEntryOnTheClipboard_data();
    void cutPutsTheWholeEntryOnTheClipboard();
    void pasteOverTheWholeEntryIsReadWhole();
    void oneCalculatorReusedWhileOpenFreshAfterClose();
    void quitWithAChangedDocumentAsksOnce();
    void blackBehindTheKeys();

private:
    CalcWindow &openCalculator();
    std::unique_ptr<ScopedFakes> fakes;
};

void TestCalcWindow::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestCalcWindow::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestCalcWindow::cleanup()
{
    closeAllWindows();
    fakes.reset();
}

CalcWindow &TestCalcWindow::openCalculator()
{
    CalcWindow &calculator = CalcWindow::instance();
    calculator.Show();
    if (!activate(&calculator))
        qFatal("the calculator did not become active");
    return calculator;
}

void TestCalcWindow::typingRightAfterOpening_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    QTest::newRow("12+3") << "12+3\r" << "15";
    QTest::newRow("chained from the keyboard") << "2+3+4\r" << "9";
    QTest::newRow("no precedence") << "2+3x4\r" << "20";
    QTest::newRow("a replaced operation") << "2x+3\r" << "5";
    QTest::newRow("a clears and is not typed") << "7a5+1\r" << "6";
    QTest::newRow("minus with nothing before it") << "-5\r" << "-5";
    QTest::newRow("a capital is typed, not a command") << "A" << "A";
    QTest::newRow("100 j") << "100j\r" << "2";
    QTest::newRow("memory in and recalled") << "5m\rr" << "5";
    QTest::newRow("m shows the number it stores") << "2+3m" << "5";
}

void TestCalcWindow::typingRightAfterOpening()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);

    CalcWindow &calculator = openCalculator();
    // No click first: the entry has the focus from the start.
    QCOMPARE(QApplication::focusWidget(), entry(calculator));
    typeKeys(keys);
    QCOMPARE(entry(calculator)->text(), shown);
    QCOMPARE(calculator.engine().entry(), shown);
}

void TestCalcWindow::aResultStaysAfterReturn()
{
    CalcWindow &calculator = openCalculator();
    typeKeys("7x6\r");
    QCOMPARE(entry(calculator)->text(), QString("42"));
    // The default button "＝" must not have run a second, empty step meanwhile.
    QVERIFY(settleEventLoop());
    QCOMPARE(entry(calculator)->text(), QString("42"));
    // A further Return with nothing pending keeps the result too.
    typeKeys("\r");
    QCOMPARE(entry(calculator)->text(), QString("42"));
}

void TestCalcWindow::whatMShowsIsWhatTheNextKeyUses_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");   // the entry after the keys
    QTest::addColumn<QString>("then");    // typed keys, or "M+" clicked
    QTest::addColumn<QString>("entry");   // the entry at the end
    QTest::addColumn<double>("memory");

    QTest::newRow("a new number, then plus") << "7m3" << "3" << "+1\r" << "4" << 7.0;
    QTest::newRow("the shown number, then plus") << "7m" << "7" << "+1\r" << "8" << 7.0;
    QTest::newRow("a new number, then M+") << "7m3" << "3" << "M+" << "" << 3.0;
    QTest::newRow("the shown number, then M+") << "7m" << "7" << "M+" << "" << 7.0;
    QTest::newRow("a chain's result, then a new number") << "2+3m4" << "4" << "x2\r" << "8" << 5.0;
}

void TestCalcWindow::whatMShowsIsWhatTheNextKeyUses()
{
    QFETCH(QString, keys);
    QFETCH(QString, then);

    CalcWindow &calculator = openCalculator();
    typeKeys(keys);
    // "m" shows the number it stores; a digit typed next starts a new number in its place.
    QTEST(entry(calculator)->text(), "shown");
    QTEST(calculator.engine().entry(), "shown");
    if (then == QLatin1String("M+"))
        click(calculator, "ButtonMpl");
    else
        typeKeys(then);
    QTEST(entry(calculator)->text(), "entry");
    QTEST(calculator.engine().state().CalcMemory, "memory");
}

void TestCalcWindow::keypadClicksKeepTheFocusInTheEntry()
{
    CalcWindow &calculator = openCalculator();
    click(calculator, "Number", 2);
    click(calculator, "ButtonPlus");
    click(calculator, "Number", 3);
    click(calculator, "ButtonPlus");
    click(calculator, "Number", 4);
    QCOMPARE(entry(calculator)->text(), QString("+4"));
    click(calculator, "ButtonRUN");
    QCOMPARE(entry(calculator)->text(), QString("9"));
    QCOMPARE(QApplication::focusWidget(), entry(calculator));
    // Keys and clicks mix: the typed operation goes on from the clicked result.
    typeKeys("x2\r");
    QCOMPARE(entry(calculator)->text(), QString("18"));
}

void TestCalcWindow::escapePressesAC()
{
    CalcWindow &calculator = openCalculator();
    typeKeys("2x5");
    QTest::keyClick(entry(calculator), Qt::Key_Escape);
    QCOMPARE(entry(calculator)->text(), QString());
    QVERIFY(calculator.engine().state().Fun.isEmpty());
    QVERIFY(calculator.engine().state().Fin.isEmpty());
}

void TestCalcWindow::keypadDecimalKeyTypesAPoint()
{
    CalcWindow &calculator = openCalculator();
    typeKeys("1");
    // A layout whose keypad has a comma on its decimal key.
    QTest::keyClick(entry(calculator), Qt::Key_Comma, Qt::KeypadModifier);
    typeKeys("5x2\r");
    QCOMPARE(entry(calculator)->text(), QString("3"));
}

void TestCalcWindow::cutPutsTheWholeEntryOnTheClipboard_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("selected");   // characters selected from the start
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("part selected") << "123" << 1 << "123";
    QTest::newRow("nothing selected") << "123" << 0 << "123";
    QTest::newRow("an operation's letter") << "4+" << 0 << "+";
    QTest::newRow("empty entry leaves the clipboard") << "" << 0 << "before";
}

void TestCalcWindow::cutPutsTheWholeEntryOnTheClipboard()
{
    QFETCH(QString, keys);
    QFETCH(int, selected);
    QFETCH(QString, clipboard);

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    CalcWindow &calculator = openCalculator();
    typeKeys(keys);
    const CalcState before = calculator.engine().state();
    if (selected > 0)
        entry(calculator)->setSelection(0, selected);
    QTest::keyClick(entry(calculator), Qt::Key_X, Qt::ControlModifier);

    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(entry(calculator)->text(), QString());
    // The state is the calculator's own: Cut leaves it.
    QCOMPARE(calculator.engine().state().Fin, before.Fin);
    QCOMPARE(calculator.engine().state().Fun, before.Fun);
}

void TestCalcWindow::pasteOverTheWholeEntryIsReadWhole()
{
    CalcWindow &calculator = openCalculator();
    typeKeys("2-");
    QCOMPARE(entry(calculator)->text(), QString("-"));
    // "-3" pasted over the "-" the operation wrote is a negative number, not "-" then 3.
    QGuiApplication::clipboard()->setText(QStringLiteral("-3"));
    entry(calculator)->selectAll();
    QTest::keyClick(entry(calculator), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(entry(calculator)->text(), QString("-3"));
    typeKeys("\r");
    QCOMPARE(entry(calculator)->text(), QString("5"));
}

void TestCalcWindow::oneCalculatorReusedWhileOpenFreshAfterClose()
{
    CalcWindow &calculator = openCalculator();
    QVERIFY(App::instance().CalcWin());
    typeKeys("5m\r7+");
    // The editor's "Virid-Calculator" command shows the open one.
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Calculator);
    QCOMPARE(&CalcWindow::instance(), &calculator);
    QCOMPARE(entry(calculator)->text(), QString("+"));
    QCOMPARE(calculator.engine().state().CalcMemory, 5.0);

    calculator.Close();
    QVERIFY(!App::instance().CalcWin());
    QVERIFY(!CalcWindow::findOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CalcWindow &fresh = openCalculator();
    QVERIFY(App::instance().CalcWin());
    QCOMPARE(entry(fresh)->text(), QString());
    QVERIFY(fresh.engine().state().Fun.isEmpty());
    QCOMPARE(fresh.engine().state().CalcMemory, 0.0);
}

void TestCalcWindow::quitWithAChangedDocumentAsksOnce()
{
    TextWindow &document = TextWindow::create();
    QPlainTextEdit *editor = document.TextField().editor();
    editor->setFocus();
    QTest::keyClicks(editor, "unsaved");
    QVERIFY(document.binding().modified());

    CalcWindow &calculator = openCalculator();
    QCOMPARE(Window::frontmost(), &calculator);

    // Each prompt is answered "Cancel"; a second one would be counted.
    int prompts = 0;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&] {
        SaveChanges *prompt = SaveChanges::findOpen();
        if (prompt && prompt->isVisible()) {
            ++prompts;
            QTest::mouseClick(prompt->PushButton2().button(), Qt::LeftButton);
        }
    });
    answerer.start(10);
    QTest::keyClick(entry(calculator), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(waitUntil([&prompts] { return prompts > 0; }));
    QCOMPARE(prompts, 1);
    // Anything the quit left queued has run: no second prompt came of it.
    QVERIFY(settleEventLoop());
    answerer.stop();

    QCOMPARE(prompts, 1);
    QVERIFY(!App::instance().isQuitting());
    QVERIFY(document.isOpen());
    QVERIFY(document.binding().modified());
}

void TestCalcWindow::blackBehindTheKeys()
{
    CalcWindow &calculator = openCalculator();
    QCOMPARE(QSize(calculator.Width(), calculator.Height()), QSize(284, 282));
    const QImage shot = calculator.contentArea()->grab().toImage();
    // Between the keys and in the margins: the black background, no backdrop.
    for (QPoint at : {QPoint(5, 5), QPoint(110, 140), QPoint(270, 270), QPoint(160, 250)})
        QCOMPARE(QColor(shot.pixel(at)), QColor(Qt::black));
    // The entry is white.
    QCOMPARE(QColor(shot.pixel(260, 40)), QColor(Qt::white));
}

QTEST_MAIN(TestCalcWindow)
#include "tst_calcwindow.moc"
