/*
 * Tests printing and page setup of text windows. Each test opens a window with text and chooses
 * the Print or Page Setup menu command against fake dialogs that hold queued answers and record
 * the setup text they were handed. The resulting PDFs are then checked through the command-line
 * tools pdftotext, pdfinfo and pdftoppm. Static helpers run those tools and parse their output
 * into page texts, page sizes and word boxes. init installs fresh fakes before each test, and
 * cleanup closes every window before dropping them.
 */
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "editor/TextWindow.h"
#include "editor/model/PrintPage.h"
#include "platform/FontMap.h"
#include "platform/QtDialogs.h"
#include "platform/model/FileTypes.h"
#include "support/Documents.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/Programs.h"
#include "support/WindowDriving.h"

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

// One word on a printed page, in points from the page's top-left corner.
struct Word
{
    QString text;
    QRectF box;
};

// Qt Test fixture; the slots run in declaration order, and each one is wrapped by init and
// cleanup.
class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void printPage_data();
    void printPage();

    void oneBlockPrintsOnePage();
    void blocksFillWholePagesWithWholeLines_data();
    void blocksFillWholePagesWithWholeLines();
    void emptyTextPrintsNothing();
    void lineTallerThanTheBlockPrintsAlone();
    void blockLiesAtItsPlace_data();
    void blockLiesAtItsPlace();
    void stylesArePrinted();
    void aSizeDrawsPixelsOnScreenAndPointsOnPaper();
    void styledLargeTextScrollsPrintsAndSaves();
    void cancelledPrintPrintsNothing_data();
    void cancelledPrintPrintsNothing();
    void printDialogPrintsToPdfWithoutAPrinter();

    void pageSetupKeepsOrTakesTheDialogsText_data();
    void pageSetupKeepsOrTakesTheDialogsText();
    void pageSetupBelongsToItsWindow();

private:
    QString print(TextWindow &window);
    int linesPerBlock();

    static QString run(const QString &program, const QStringList &arguments);
    static QStringList pageTexts(const QString &pdf);
    static QSizeF pageSize(const QString &pdf);
    static QList<Word> words(const QString &pdf, int page);
    static QStringList numberedLines(int from, int count);

    // Rebuilt in init for every test, so answers queued and setup texts recorded by one test never
    // reach the next.
    std::unique_ptr<ScopedFakes> fakes;
    // Holds every PDF, image and file the tests write; it is shared by all tests and removed when
    // the fixture is destroyed.
    QTemporaryDir dir;
    // Counts prints across the whole run so each PDF gets a new name; a file from an earlier print
    // can then never satisfy a later check.
    int printed = 0;
    // Zero means not measured yet, or the last measurement failed.
    int fullBlockLines = 0;
};

void TestPrinting::initTestCase()
{
    QVERIFY(dir.isValid());
    // Font substitution and file types are installed once for the whole run, before any window
    // opens.
    FontMap::installSubstitutions();
    FileTypes::Initialize();
    // Without this, closing the last window in cleanup or in linesPerBlock could end the
    // application in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestPrinting::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestPrinting::cleanup()
{
    // Windows close while the fakes they were opened with are still installed.
    closeAllWindows();
    fakes.reset();
}

// ---- helpers ---------------------------------------------------------------------------------

// Chooses "Print" with the print dialog answering a new PDF file; its path.
QString TestPrinting::print(TextWindow &window)
{
    // The menu choice goes to the active window. On failure the empty path makes the later
    // pdftotext run fail, so checks see no pages.
    if (!activate(&window))
        return {};
    // The third print in a run writes print3.pdf.
    const QString pdf = dir.filePath(QStringLiteral("print%1.pdf").arg(++printed));
    // The fake print dialog answers with this path, and the print is written there.
    fakes->dialogs->printAnswers << pdf;
    if (!choose("FilePrint"))
        return {};
    return pdf;
}

QString TestPrinting::run(const QString &program, const QStringList &arguments)
{
    // Output is returned only if the process ends with exit code 0. Otherwise stderr is logged and
    // an empty string is returned, which callers parse as no pages or no words.
    QProcess process;
    process.start(program, arguments);
    if (!waitForEnd(process) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page; pdftotext ends every page with a form feed.
QStringList TestPrinting::pageTexts(const QString &pdf)
{
    // Two pages come out as "a\fb\f" and split into "a", "b", "".
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // Drops the piece after the last form feed. Empty tool output splits into one empty string, so
    // a failed run yields an empty list.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QSizeF TestPrinting::pageSize(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // Matches a pdfinfo line such as "Page size: 612 x 792 pts". With no match an invalid QSizeF
    // comes back, which equals no real page size.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QList<Word> TestPrinting::words(const QString &pdf, int page)
{
    const QString page1 = QString::number(page);
    // -f and -l both name the same 1-based page, so only that page's words are listed.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), page1,
                                                           QStringLiteral("-l"), page1, pdf, QStringLiteral("-")});
    // The attributes must appear in this order. The fifth capture is the word text as written in
    // the tool's HTML.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> found;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // pdftotext's boxes are in points from the page's top-left corner, like Word.
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        found.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return found;
}

QStringList TestPrinting::numberedLines(int from, int count)
{
    QStringList lines;
    for (int i = from; i < from + count; ++i)
        lines << QStringLiteral("line %1").arg(i, 4, 10, QLatin1Char('0'));
    return lines;
}

// How many lines of the document's 14-point text fill one default block, read off a print.
int TestPrinting::linesPerBlock()
{
    // The measurement is taken once and reused; if a print failed it stays zero and is retried on
    // the next call.
    if (fullBlockLines == 0) {
        // 200 lines spill past the first page, and the first page's non-empty lines give the
        // count.
        TextWindow &window = openWith(numberedLines(1, 200).join(QLatin1Char('\n')));
        const QStringList pages = pageTexts(print(window));
        if (pages.size() > 1)
            fullBlockLines = int(pages[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
        window.toolkitWindow().close();
    }
    return fullBlockLines;
}

// ---- the page geometry -----------------------------------------------------------------------

void TestPrinting::printPage_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QRect>("block");
    // Every row expects the block at 36,36. The margins in the setup string do not move it: 18 and
    // 0 give the same Letter block, 612−84=528 and 792−84=708. A4 follows the same rule,
    // 595.28−84≈511.
    QTest::newRow("no page setup: 540 x 648") << "" << QRect(36, 36, 492, 600);
    QTest::newRow("Letter 612 x 792") << "paper=Letter size=612x792 orientation=portrait margins=18,18,18,18"
                                      << QRect(36, 36, 528, 708);
    QTest::newRow("Letter on its side") << "size=612x792 orientation=landscape margins=0,0,0,0"
                                        << QRect(36, 36, 708, 528);
    // A4 is 595.28 x 841.89 points, reported whole.
    QTest::newRow("A4") << "paper=A4 size=595.2755906x841.8897638 orientation=portrait margins=0,0,0,0"
                        << QRect(36, 36, 511, 758);
    // An unparsable setup falls back to the same block as no setup.
    QTest::newRow("not a page setup: the default page") << "garbage" << QRect(36, 36, 492, 600);
}

void TestPrinting::printPage()
{
    QFETCH(QString, setup);
    QFETCH(QRect, block);
    QCOMPARE(PrintPage::forSetup(setup).block(), block);
}

// ---- Print -----------------------------------------------------------------------------------

void TestPrinting::oneBlockPrintsOnePage()
{
    // The CJK text checks that non-ASCII survives printing and pdftotext's UTF-8 output.
    TextWindow &window = openWith(QStringLiteral("Hello, 世界\nsecond line"));
    const QString pdf = print(window);
    const QStringList pages = pageTexts(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].contains(QStringLiteral("Hello, 世界")), qPrintable(pages[0]));
    QVERIFY(pages[0].contains(QStringLiteral("second line")));
    // Without a page setup the dialog gets none.
    QCOMPARE(fakes->dialogs->printSetupTexts, QStringList{QString()});
    // Printing must leave the document unmodified.
    QVERIFY(!window.binding().modified());
}

void TestPrinting::blocksFillWholePagesWithWholeLines_data()
{
    QTest::addColumn<int>("fullBlocks");
    QTest::addColumn<int>("extraLines");
    QTest::addColumn<int>("pages");
    // The text has perBlock×fullBlocks+extraLines lines. With 40 per block, 81 lines need 3 pages,
    // and 79 fit in 2 with the second one line short.
    QTest::newRow("one full block: no empty page after it") << 1 << 0 << 1;
    QTest::newRow("three full blocks") << 3 << 0 << 3;
    QTest::newRow("two blocks and one line") << 2 << 1 << 3;
    QTest::newRow("one line short of two blocks") << 2 << -1 << 2;
}

void TestPrinting::blocksFillWholePagesWithWholeLines()
{
    QFETCH(int, fullBlocks);
    QFETCH(int, extraLines);
    QFETCH(int, pages);
    const int perBlock = linesPerBlock();
    // Fails here if linesPerBlock could not measure and returned 0, instead of printing a
    // zero-line text.
    QVERIFY(perBlock > 20);

    const int count = perBlock * fullBlocks + extraLines;
    const QStringList lines = numberedLines(1, count);
    TextWindow &window = openWith(lines.join(QLatin1Char('\n')));
    const QStringList printedPages = pageTexts(print(window));

    QCOMPARE(printedPages.size(), pages);
    // Every line once, whole and in order; each page but the last holds a full block.
    QStringList all;
    for (int p = 0; p < printedPages.size(); ++p) {
        // SkipEmptyParts drops the blank lines pdftotext puts around page text, so only real text
        // lines are counted.
        const QStringList onPage = printedPages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (p < printedPages.size() - 1)
            QCOMPARE(onPage.size(), perBlock);
        all << onPage;
    }
    // Joined in page order, the pages must give back exactly the numbered lines, with none split,
    // repeated or lost.
    QCOMPARE(all, lines);
}

void TestPrinting::emptyTextPrintsNothing()
{
    TextWindow &window = openWith(QString());
    const QString pdf = print(window);
    // The print dialog is still shown once for empty text, but no file is written.
    QCOMPARE(fakes->dialogs->printSetupTexts.size(), 1);
    QVERIFY(!QFile::exists(pdf));
}

void TestPrinting::lineTallerThanTheBlockPrintsAlone()
{
    // A 200 x 120 page leaves a block 36 points high, less than one 72-point line.
    TextWindow &window = openWith(QStringLiteral("A\nB\nC"));
    // Every character, A, B and C, is set to 72 points through a cursor over the whole document.
    QTextCursor all(window.TextField().editor()->document());
    all.select(QTextCursor::Document);
    QTextCharFormat big;
    big.setFontPointSize(72);
    all.mergeCharFormat(big);
    // The setup is assigned directly, so no page setup dialog is involved.
    window.PageSetup = QStringLiteral("size=200x120 orientation=portrait margins=0,0,0,0");

    const QStringList pages = pageTexts(print(window));
    // A line too tall for the block still prints, one to a page, instead of being dropped or
    // looping.
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0].trimmed(), QString("A"));
    QCOMPARE(pages[1].trimmed(), QString("B"));
    QCOMPARE(pages[2].trimmed(), QString("C"));
}

void TestPrinting::blockLiesAtItsPlace_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QRectF>("block");
    QTest::addColumn<QSizeF>("page");   // empty: the print dialog's own page

    QTest::newRow("no page setup") << "" << QRectF(36, 36, 492, 600) << QSizeF();
    QTest::newRow("612 x 792") << "paper=Letter size=612x792 orientation=portrait margins=18,18,18,18"
                               << QRectF(36, 36, 528, 708) << QSizeF(612, 792);
    // The block keeps its fixed margins whatever margins the page setup names.
    QTest::newRow("612 x 792, wide margins") << "size=612x792 orientation=portrait margins=90,90,90,90"
                                             << QRectF(36, 36, 528, 708) << QSizeF(612, 792);
}

void TestPrinting::blockLiesAtItsPlace()
{
    QFETCH(QString, setup);
    QFETCH(QRectF, block);
    QFETCH(QSizeF, page);

    QStringList numbers;
    for (int i = 1; i <= 1000; ++i)
        numbers << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    const QString paragraph = numbers.join(QLatin1Char(' '));

    // Left-aligned: the lines start at the block's left edge and fill it down to its bottom.
    TextWindow &window = openWith(paragraph);
    window.PageSetup = setup;
    const QString left = print(window);
    if (!page.isEmpty())
        QCOMPARE(pageSize(left), page);
    QVERIFY(pageTexts(left).size() > 1);
    const QList<Word> first = words(left, 1);
    QVERIFY(first.size() > 50);
    // Bounding box of all words on page 1.
    qreal minX = 1e9, minY = 1e9, maxX = 0, maxY = 0;
    for (const Word &w : first) {
        minX = std::min(minX, w.box.left());
        minY = std::min(minY, w.box.top());
        maxX = std::max(maxX, w.box.right());
        maxY = std::max(maxY, w.box.bottom());
    }
    QCOMPARE(first.first().text, QString("w0001"));
    // The tolerances allow for the gap above the glyphs at the top, and for wrapped lines ending
    // short of the right edge by under 45 points.
    QVERIFY2(minX >= block.left() - 0.5 && minX <= block.left() + 1, qPrintable(QString::number(minX)));
    QVERIFY2(minY >= block.top() - 0.5 && minY <= block.top() + 2, qPrintable(QString::number(minY)));
    QVERIFY2(maxX <= block.right() + 0.5 && maxX > block.right() - 45, qPrintable(QString::number(maxX)));
    // Whole lines only: the last one ends inside the block, less than two lines from its foot.
    QVERIFY2(maxY <= block.bottom() + 1 && maxY > block.bottom() - 40, qPrintable(QString::number(maxY)));

    // Right-aligned: every line ends at the block's right edge.
    QVERIFY(choose("mnuRight"));
    const QList<Word> right = words(print(window), 1);
    QVERIFY(!right.isEmpty());
    QMap<int, qreal> lineEnds;
    // Groups words into lines by their rounded top and keeps each line's rightmost edge.
    for (const Word &w : right)
        lineEnds[qRound(w.box.top())] = std::max(lineEnds.value(qRound(w.box.top())), w.box.right());
    for (qreal end : std::as_const(lineEnds))
        QVERIFY2(qAbs(end - block.right()) < 0.5, qPrintable(QString::number(end)));
    // Both prints hand the window's setup text to the print dialog unchanged.
    QCOMPARE(fakes->dialogs->printSetupTexts, (QStringList{setup, setup}));
}

void TestPrinting::stylesArePrinted()
{
    TextWindow &window = openWith(QStringLiteral("RED big\nplain"));
    QTextCursor cursor(window.TextField().editor()->document());
    cursor.setPosition(0);
    // Positions 0 to 7 cover "RED big", so "plain" keeps the default format.
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(QColor(255, 0, 0));
    format.setFontPointSize(36);
    cursor.mergeCharFormat(format);

    const QString pdf = print(window);
    const QList<Word> printed = words(pdf, 1);
    // The words are RED, big and plain, in that order.
    QCOMPARE(printed.size(), 3);
    // 36-point words stand well over twice as tall as the 14-point one.
    QVERIFY(printed[0].box.height() > 2 * printed[2].box.height());
    const QString png = dir.filePath(QStringLiteral("styles"));
    // At 72 dpi one pixel is one point. With -singlefile pdftoppm writes png plus ".png", with no
    // page number added.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, png});
    const QImage image(png + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    int red = 0, black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts clearly red and near-black pixels; the black ones come from the unstyled
            // "plain".
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            black += c.red() < 60 && c.green() < 60 && c.blue() < 60;
        }
    }
    QVERIFY(red > 50);
    QVERIFY(black > 20);
}

void TestPrinting::aSizeDrawsPixelsOnScreenAndPointsOnPaper()
{
    // The design's 14 for the text, the Size menu's 72 for its first line.
    TextWindow &window = openWith(QStringLiteral("HH\nHH"));
    TextArea &area = window.TextField();
    area.setSelStart(0);
    area.setSelLength(2);
    QVERIFY(choose("Size", 8));
    QCOMPARE(MenuItems::Size(8)->text(), QString("72"));

    QTextCursor first(area.document());
    first.setPosition(1);
    // A cursor's charFormat is that of the character before it: position 1 reads the first H, and
    // position 4 reads the first H of "HH" on the second line.
    QCOMPARE(first.charFormat().font().pixelSize(), 72);
    QTextCursor second(area.document());
    second.setPosition(4);
    QCOMPARE(second.charFormat().font().pixelSize(), 14);

    // On paper the same numbers are points: a capital stands some 0.7 of its size.
    const QList<Word> printed = words(print(window), 1);
    QCOMPARE(printed.size(), 2);
    const qreal big = printed[0].box.height(), small = printed[1].box.height();
    // The bounds bracket 72 and 14 as point sizes on paper.
    QVERIFY2(big > 60 && big < 100, qPrintable(QString::number(big)));
    QVERIFY2(small > 11 && small < 20, qPrintable(QString::number(small)));
}

void TestPrinting::styledLargeTextScrollsPrintsAndSaves()
{
    // About 1 MB of numbered lines with Japanese, a no-break space and a tab.
    const int count = 16000;
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += QStringLiteral("%1 吾輩は猫である。\u00a0name\tyet %2\n")
                     .arg(i, 5, 10, QLatin1Char('0'))
                     .arg(QString(i % 7 * 3, QLatin1Char('x')))
                     .toUtf8();
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    QVERIFY(writeFile(path, bytes));
    TextWindow *window = TextWindow::openDocumentWindow(path);
    QVERIFY(window);
    QVERIFY(activate(&window->toolkitWindow()));
    TextArea &area = window->TextField();
    QPlainTextEdit *editor = area.editor();

    // Bold, a 30-point size and red on every fourth line, in turn.
    QTextCursor cursor(area.document());
    // One edit block groups all the formatting changes.
    cursor.beginEditBlock();
    int n = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next(), ++n) {
        // Only every fourth line is styled. Empty blocks are skipped, since a block's length
        // counts its separator.
        if (n % 4 != 0 || block.length() < 2)
            continue;
        QTextCharFormat format;
        // Styles rotate over the styled lines: n=0 bold, n=4 30 points, n=8 red, n=12 bold again.
        if (n / 4 % 3 == 0)
            format.setFontWeight(QFont::Bold);
        else if (n / 4 % 3 == 1)
            format.setFontPointSize(30);
        else
            format.setForeground(QColor(255, 0, 0));
        cursor.setPosition(block.position());
        // The selection ends before the block separator.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    // Formatting through a cursor must not mark the document modified.
    QVERIFY(!window->binding().modified());

    // Ctrl+End shows the last line.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // characterCount includes the final paragraph separator, so the end of the text is count−1.
    QCOMPARE(area.SelStart(), qint64(area.document()->characterCount() - 1));
    QScrollBar *bar = editor->verticalScrollBar();
    QVERIFY(bar->maximum() > count / 2);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(editor->viewport()->rect().contains(editor->cursorRect().center()));

    // Every line is printed once and in order.
    const QString printedText = pageTexts(print(*window)).join(QLatin1Char('\n'));
    // Only the five-digit line number followed by a space matches; the Japanese, no-break space,
    // tab and x's never do.
    static const QRegularExpression number(QStringLiteral("(?:^|\\s)(\\d{5}) "));
    int expected = 0;
    bool inOrder = true;
    for (auto it = number.globalMatch(printedText); it.hasNext();)
        inOrder = inOrder && it.next().captured(1).toInt() == expected++;
    QVERIFY(inOrder);
    QCOMPARE(expected, count);

    // A character typed and taken back makes it savable; saved, the file comes back exactly.
    QTest::keyClick(editor, Qt::Key_X);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QVERIFY(window->binding().modified());
    // Removing the file first means the comparison sees only what the save wrote; it must match
    // byte for byte, with no styling leaking in.
    QVERIFY(QFile::remove(path));
    QVERIFY(choose("FileSave"));
    QCOMPARE(readFile(path), bytes);
}

void TestPrinting::cancelledPrintPrintsNothing_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("no page setup") << "";
    QTest::newRow("with a page setup") << "size=612x792 orientation=portrait margins=0,0,0,0";
}

void TestPrinting::cancelledPrintPrintsNothing()
{
    QFETCH(QString, setup);
    TextWindow &window = openWith(QStringLiteral("some text"));
    window.PageSetup = setup;
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    // An empty answer stands for a cancelled dialog.
    fakes->dialogs->printAnswers << QString();   // cancelled
    QVERIFY(choose("FilePrint"));
    QCOMPARE(fakes->dialogs->printSetupTexts, QStringList{setup});
    // No new file may appear in the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), filesBefore);
    QCOMPARE(window.PageSetup, setup);
    QCOMPARE(window.TextField().Text(), QString("some text"));
}

void TestPrinting::printDialogPrintsToPdfWithoutAPrinter()
{
    // The real print dialog, on a machine with no printer: it offers a PDF file.
    const QString pdf = dir.filePath(QStringLiteral("dialog.pdf"));
    std::unique_ptr<Dialogs> fake = Services::setDialogs(std::make_unique<QtDialogs>());
    TextWindow &window = openWith(QStringLiteral("through the dialog"));
    window.PageSetup = QStringLiteral("size=612x792 orientation=portrait margins=0,0,0,0");
    bool shown = false;
    // choose does not return while the modal print dialog is open, so a timer polls every 10 ms
    // for it from inside the dialog's event loop.
    auto *timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        // The dialog's file field, as the user types into it.
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        if (file) {
            file->setText(pdf);
            shown = true;
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    timer->start();
    QVERIFY(choose("FilePrint"));
    // Deleted before the lambda's references to the locals pdf and shown go out of scope.
    delete timer;
    Services::setDialogs(std::move(fake));

    QVERIFY(shown);
    // The window's page setup reaches the real dialog, which prints on a 612 x 792 page.
    QCOMPARE(pageSize(pdf), QSizeF(612, 792));
    QCOMPARE(pageTexts(pdf).value(0).trimmed(), QString("through the dialog"));
}

// ---- Page setup ------------------------------------------------------------------------------

void TestPrinting::pageSetupKeepsOrTakesTheDialogsText_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("expected");

    const QString letter = QStringLiteral("paper=Letter size=612x792 orientation=portrait margins=18,18,18,18");
    const QString a4 = QStringLiteral("paper=A4 size=595.2755906x841.8897638 orientation=landscape margins=0,0,0,0");
    // The first column is the window's setup before the dialog, and the last is the setup expected
    // after it.
    QTest::newRow("first setup confirmed") << "" << true << letter;
    QTest::newRow("first setup cancelled") << "" << false << "";
    QTest::newRow("changed") << a4 << true << letter;
    QTest::newRow("cancelled: the earlier setup stays") << a4 << false << a4;
}

void TestPrinting::pageSetupKeepsOrTakesTheDialogsText()
{
    QFETCH(QString, earlier);
    QFETCH(bool, confirmed);
    QFETCH(QString, expected);
    TextWindow &window = openWith(QStringLiteral("text"));
    window.PageSetup = earlier;
    // A string is a confirmed dialog answer, and nullopt is a cancelled one.
    fakes->dialogs->pageSetupAnswers
        << (confirmed ? std::optional<QString>(QStringLiteral("paper=Letter size=612x792 orientation=portrait "
                                                              "margins=18,18,18,18"))
                      : std::nullopt);

    QVERIFY(choose("FilePageSetUp"));

    // The dialog starts from the window's setup.
    QCOMPARE(fakes->dialogs->pageSetupTexts, QStringList{earlier});
    // A confirmed dialog replaces the setup, and a cancelled one keeps the earlier setup, even an
    // empty one.
    QCOMPARE(window.PageSetup, expected);
    // Changing the page setup does not mark the document modified.
    QVERIFY(!window.binding().modified());
}

void TestPrinting::pageSetupBelongsToItsWindow()
{
    TextWindow &first = openWith(QStringLiteral("first"));
    QVERIFY(first.PageSetup.isEmpty());
    fakes->dialogs->pageSetupAnswers << std::optional<QString>(QStringLiteral("size=612x792 orientation=portrait margins=0,0,0,0"));
    QVERIFY(choose("FilePageSetUp"));
    QVERIFY(!first.PageSetup.isEmpty());

    TextWindow &second = openWith(QStringLiteral("second"));
    QVERIFY(second.PageSetup.isEmpty());
    // The second window is printed while the first keeps its setup.
    const QString pdf = print(second);
    // The second window prints on the default page: no setup reaches the print dialog.
    QCOMPARE(fakes->dialogs->printSetupTexts, QStringList{QString()});
    // Only the first window's setup names 612 x 792, so this page size shows the setup did not
    // leak across windows.
    QVERIFY(pageSize(pdf) != QSizeF(612, 792));
    QCOMPARE(pageTexts(pdf).size(), 1);

    print(first);
    // Printing the first window hands its own setup text to the print dialog.
    QCOMPARE(fakes->dialogs->printSetupTexts.last(), first.PageSetup);
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
