/*
 * Drives the real Qt dialogs behind QtDialogs. Each test first gives whenShown a handler for the
 * kind of dialog expected, then calls the QtDialogs method that shows it. The handler reads what
 * the dialog shows into locals, answers it, and so lets the call return; the values it read are
 * compared afterwards. The last two tests use ScopedFakes instead, whose fake dialogs answer from
 * queues filled by the test and record every argument they were given. All files are made in the
 * shared temporary folder dir.
 */
#include "platform/model/FileTypes.h"
#include "platform/QtDialogs.h"
#include "platform/model/PageSetupText.h"
#include "support/Fakes.h"
#include "support/ShownText.h"
#include "support/WhenShown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

QAbstractButton *button(QMessageBox *box, QMessageBox::StandardButton which)
{
    return box->button(which);
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openFile_data();
    void openFile();
    void openCancelled();
    void textDialogsOfferTheEncodings();
    void chooseItemFromAList();
    void saveFile();
    void saveAsStartsInTheDocumentsFolder();
    void saveRefusesWhatIsNoFile_data();
    void saveRefusesWhatIsNoFile();
    void chooseColour();
    void chooseColourCancelled();
    void messageAndQuestion();
    void boxesNameTheProgramAndWarnOfFailures();
    void boxesShowTheirTextAsItIs_data();
    void boxesShowTheirTextAsItIs();
    void longMessageScrolls();
    void pageSetupKeepsItsText();
    void pageSetupCancelled();
    void printUsesSetup();
    void printCancelled();
    void fakeAnswersInOrder();
    void fakePrintWritesPdf();

private:
    // The temporary folder shared by all tests here; initTestCase checks that it was made.
    QTemporaryDir dir;
    // The real implementation under test, called directly. Services::dialogs() is used only to
    // check the default service and to reach the fakes.
    QtDialogs dialogs;
};

void TestDialogs::initTestCase()
{
    // The file types are set up before any dialog asks for its filters.
    FileTypes::Initialize();
    // With no fakes installed, the service must be the Qt implementation.
    QVERIFY(dynamic_cast<QtDialogs *>(&Services::dialogs()));
    QVERIFY(dir.isValid());
}

void TestDialogs::openFile_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    // "accept/all" and "accept/all;rtf" both show only the one filter for all files. An empty type
    // shows "All Files (*)" with a capital F, a different string, so the exact comparison tells
    // the two cases apart.
    QTest::newRow("everything") << "accept/all" << QStringList{"All files (*)"};
    QTest::newRow("document") << "text" << FileTypes::dialogFilters("text");
    QTest::newRow("document or rtf") << "accept/all;rtf" << QStringList{"All files (*)"};
    QTest::newRow("no type") << "" << QStringList{"All Files (*)"};
}

void TestDialogs::openFile()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    // A non-ASCII file name checks that the path comes back through the dialog unchanged.
    const QString path = dir.filePath(QStringLiteral("名称未設定.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList filters;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        // Typed as a user would: the full path into the name field. Selecting through the
        // dialog's file model races with its loading the folder in the background.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    });
    // The filters were read inside the handler while the dialog was up, and are compared only
    // after openFile has returned the chosen path.
    QCOMPARE(dialogs.openFile(filter), path);
    QCOMPARE(filters, shown);
}

void TestDialogs::openCancelled()
{
    // A cancelled dialog gives an empty path.
    whenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    QCOMPARE(dialogs.openFile(QStringLiteral("accept/all")), QString());
}

namespace {

const QStringList encodings{"自動判別", "UTF-8", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "Windows-1252", "UTF-16"};

// The dialog's list of encodings as shown: its rows, the row chosen, and whether it stands, with
// its label, below the list of file types.
struct EncodingBox
{
    QStringList rows;
    int current = -1;
    bool placed = false;
};

// The two combo boxes are found by their object names. If either is missing, the result stays
// empty and unplaced, so the test fails. The label is the one whose buddy is the encoding box. To
// count as placed, both must be visible, the label must have the given text, the box must start at
// or below the bottom of the file type list and share its left edge, and the label must end left
// of the box.
EncodingBox encodingBoxOf(QFileDialog *dialog)
{
    EncodingBox seen;
    auto *box = dialog->findChild<QComboBox *>(QStringLiteral("encodingBox"));
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    if (!box || !types)
        return seen;
    for (int i = 0; i < box->count(); ++i)
        seen.rows << box->itemText(i);
    seen.current = box->currentIndex();
    QLabel *label = nullptr;
    for (QLabel *each : dialog->findChildren<QLabel *>())
        if (each->buddy() == box)
            label = each;
    seen.placed = box->isVisible() && label && label->isVisible() && label->text() == QStringLiteral("文字コード:")
                  && box->geometry().top() >= types->geometry().bottom()
                  && box->geometry().left() == types->geometry().left()
                  && label->geometry().right() < box->geometry().left();
    return seen;
}

} // namespace

// Open and Save As show the encodings below the file types, the first chosen, and give back the
// one the user chose with the file.
void TestDialogs::textDialogsOfferTheEncodings()
{
    const QString path = dir.filePath(QStringLiteral("猫.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    EncodingBox shown;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        shown = encodingBoxOf(dialog);
        if (auto *box = dialog->findChild<QComboBox *>(QStringLiteral("encodingBox")))
            box->setCurrentIndex(3);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    });
    // The result holds both the path and the index of the encoding row chosen.
    FileChoice chosen = dialogs.openTextFile(QString(), encodings);
    QCOMPARE(shown.rows, encodings);
    QCOMPARE(shown.current, 0);
    QVERIFY(shown.placed);
    QCOMPARE(chosen.path, path);
    QCOMPARE(chosen.encoding, 3);

    // A list in another order shows that the rows come from the caller. Row 0 is current however
    // the list is ordered.
    const QStringList own{"Shift_JIS", "UTF-8", "EUC-JP", "ISO-2022-JP", "Windows-1252", "UTF-16"};
    const QString target = dir.filePath(QStringLiteral("saved.txt"));
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        shown = encodingBoxOf(dialog);
        if (auto *box = dialog->findChild<QComboBox *>(QStringLiteral("encodingBox")))
            box->setCurrentIndex(5);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(target);
        static_cast<QDialog *>(dialog)->accept();
    });
    // The arguments are the type filter, no folder, the name offered, and the encodings.
    chosen = dialogs.saveTextFile(QStringLiteral("text"), QString(), QStringLiteral("名称未設定"), own);
    QCOMPARE(shown.rows, own);
    QCOMPARE(shown.current, 0);
    QVERIFY(shown.placed);
    QCOMPARE(chosen.path, target);
    QCOMPARE(chosen.encoding, 5);

    whenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    // A cancelled text dialog gives an empty path.
    QCOMPARE(dialogs.openTextFile(QString(), encodings).path, QString());
}

void TestDialogs::chooseItemFromAList()
{
    QStringList rows;
    QString atFirst;
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        rows = dialog->comboBoxItems();
        atFirst = dialog->textValue();
        dialog->setTextValue(QStringLiteral("EUC-JP"));
        dialog->accept();
    });
    // Start index 2 preselects Shift_JIS. Setting the text to "EUC-JP" returns that row's index,
    // 3, in the list given. A rejected dialog gives nullopt.
    QCOMPARE(dialogs.chooseItem(QStringLiteral("文字コード:"), encodings, 2), std::optional<int>(3));
    QCOMPARE(rows, encodings);
    QCOMPARE(atFirst, QStringLiteral("Shift_JIS"));

    whenShown<QInputDialog>([](QInputDialog *dialog) { dialog->reject(); });
    QCOMPARE(dialogs.chooseItem(QStringLiteral("文字コード:"), encodings, 0), std::nullopt);
}

void TestDialogs::saveFile()
{
    const QString previous = QDir::currentPath();
    // With no folder given, the dialog works in the current folder, so it is moved to the
    // temporary folder for this call.
    QDir::setCurrent(dir.path());
    QString offered;
    QStringList filters;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        // The first line edit in the dialog is taken as the name field.
        offered = dialog->findChild<QLineEdit *>()->text();
        filters = dialog->nameFilters();
        static_cast<QDialog *>(dialog)->accept();
    });
    const QString chosen = dialogs.saveFile(QStringLiteral("text"), QStringLiteral("名称未設定"));
    // The folder is restored before the comparisons, since a failing QCOMPARE returns at once and
    // would leave it changed.
    QDir::setCurrent(previous);
    QCOMPARE(offered, QStringLiteral("名称未設定"));
    QCOMPARE(filters, FileTypes::dialogFilters(QStringLiteral("text")));
    // Only the file name is compared. It comes back as offered, with no extension added.
    QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("名称未設定"));

    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        dialog->reject();
    });
    // A JPEG type shows its own filter alone, and cancelling still gives an empty path.
    QCOMPARE(dialogs.saveFile(QStringLiteral("image/jpeg"), QStringLiteral("drawing.jpg")), QString());
    QCOMPARE(filters, QStringList{"JPEG image (*.jpg *.jpeg)"});
}

void TestDialogs::saveAsStartsInTheDocumentsFolder()
{
    // Started in another folder, the dialog shows the document's folder with its name, and
    // Return writes there; a new document's starts where the Open dialog last stood.
    const QString previous = QDir::currentPath();
    // The guard puts the current folder back however the test returns.
    auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("w")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("opened")));
    // A dialog that fell back to the current folder would show "elsewhere", not the document's
    // folder.
    QDir::setCurrent(dir.filePath(QStringLiteral("elsewhere")));
    const QString folder = dir.filePath(QStringLiteral("w"));
    QString shownFolder;
    QString offered;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        shownFolder = dialog->directory().absolutePath();
        offered = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        static_cast<QDialog *>(dialog)->accept();
    });
    FileChoice chosen = dialogs.saveTextFile(QStringLiteral("text"), folder, QStringLiteral("s1.txt"), encodings);
    QCOMPARE(shownFolder, folder);
    QCOMPARE(offered, QStringLiteral("s1.txt"));
    QCOMPARE(chosen.path, folder + QStringLiteral("/s1.txt"));

    const QString opened = dir.filePath(QStringLiteral("opened"));
    // This handler moves the Open dialog to "opened" and then cancels it. The open returns
    // nothing, yet lastOpenFolder must still report that folder.
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        dialog->setDirectory(opened);
        dialog->reject();
    });
    QCOMPARE(dialogs.openTextFile(QString(), encodings).path, QString());
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        shownFolder = dialog->directory().absolutePath();
        static_cast<QDialog *>(dialog)->accept();
    });
    QCOMPARE(dialogs.lastOpenFolder(), opened);
    // A new document's Save As is given the last Open folder, and the name is joined to it with a
    // slash.
    chosen = dialogs.saveTextFile(QStringLiteral("text"), dialogs.lastOpenFolder(), QStringLiteral("Untitled"), encodings);
    QCOMPARE(shownFolder, opened);
    QCOMPARE(chosen.path, opened + QStringLiteral("/Untitled"));
}

void TestDialogs::saveRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a device (root)") << "device";
}

// A pipe or a device under the chosen name is refused, with its name, before the dialog asks
// whether to replace it; the dialog stays for another name.
void TestDialogs::saveRefusesWhatIsNoFile()
{
    QFETCH(QString, kind);
    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString node = here.filePath(QStringLiteral("node"));
    const QByteArray systemNode = QFile::encodeName(node);
    // A pipe is made with mkfifo. A character device needs mknod, which fails without root, and
    // then this row is skipped.
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(systemNode.constData(), 0644), 0);
    else if (::mknod(systemNode.constData(), S_IFCHR | 0644, makedev(1, 3)) != 0)
        QSKIP("needs root, to make a device");

    QStringList boxes;
    bool stayed = false;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(node);
        // Each box that comes up is read, then answered as the user who wants the file replaced.
        std::function<void(QMessageBox *)> answer = [&](QMessageBox *box) {
            boxes << box->text();
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->buttons().value(0))->click();
        };
        // It is registered before accept, so a box raised while accepting is caught.
        whenShown<QMessageBox>(answer);
        static_cast<QDialog *>(dialog)->accept();
        // If the dialog is still up after accept, the name was refused. It is then rejected so
        // that saveFile can return.
        stayed = dialog->isVisible();
        if (stayed)
            dialog->reject();
    });
    const QString chosen = dialogs.saveFile(QStringLiteral("text"), QStringLiteral("名称未設定"));
    QCOMPARE(boxes, QStringList{QStringLiteral("「node」はファイルではない（パイプや装置など）ため、保存できません。")});
    QCOMPARE(chosen, QString());
    QVERIFY(stayed);
    // The node is still there and still no regular file, so nothing was written over it.
    struct stat info {};
    QCOMPARE(::stat(systemNode.constData(), &info), 0);
    QVERIFY(!S_ISREG(info.st_mode));
}

void TestDialogs::chooseColour()
{
    QString title;
    QColor shownColour;
    whenShown<QColorDialog>([&](QColorDialog *dialog) {
        title = dialog->windowTitle();
        shownColour = dialog->currentColor();
        dialog->setCurrentColor(QColor(10, 200, 30));
        dialog->accept();
    });
    // The title and the starting colour reach the dialog, and the colour set there comes back.
    const std::optional<QColor> chosen =
        dialogs.chooseColour(QStringLiteral("好きな色を選んでください"), QColor(255, 0, 0));
    QCOMPARE(title, QStringLiteral("好きな色を選んでください"));
    QCOMPARE(shownColour, QColor(255, 0, 0));
    QVERIFY(chosen);
    QCOMPARE(*chosen, QColor(10, 200, 30));
}

void TestDialogs::chooseColourCancelled()
{
    whenShown<QColorDialog>([](QColorDialog *dialog) {
        dialog->setCurrentColor(Qt::blue);
        dialog->reject();
    });
    // Cancelling gives nullopt even after the colour was changed.
    QVERIFY(!dialogs.chooseColour(QStringLiteral("Color"), Qt::black));
}

void TestDialogs::longMessageScrolls()
{
    QStringList lines;
    // Five hundred lines are more than a box can show, so the message must scroll.
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("file-%1.txt").arg(i);
    const QString listing = lines.join(QLatin1Char('\n'));

    QString shown;
    int height = 0;
    bool scrolls = false;
    // The handler takes any dialog, since a long message is checked for a text view rather than a
    // message box. Without a view, shown stays empty and the comparison fails.
    whenShown<QDialog>([&](QDialog *dialog) {
        if (auto *view = dialog->findChild<QPlainTextEdit *>()) {
            shown = view->toPlainText();
            scrolls = view->verticalScrollBar()->maximum() > 0;
        }
        height = dialog->height();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    dialogs.message(listing);
    QCOMPARE(shown, listing);
    QVERIFY(scrolls);
    // The dialog must stay under 600 pixels high however long the text.
    QVERIFY(height < 600);
}

void TestDialogs::messageAndQuestion()
{
    QString text;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        box->accept();
    });
    dialogs.message(QStringLiteral("次数が大き過ぎます！"));
    QCOMPARE(text, QStringLiteral("次数が大き過ぎます！"));

    whenShown<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        // Yes makes question return true and No makes it false. beep is only called here, with no
        // result to check.
        button(box, QMessageBox::Yes)->click();
    });
    QVERIFY(dialogs.question(QStringLiteral("Save?")));
    QCOMPARE(text, QStringLiteral("Save?"));
    whenShown<QMessageBox>([](QMessageBox *box) { button(box, QMessageBox::No)->click(); });
    QVERIFY(!dialogs.question(QStringLiteral("Save?")));
    // Escape answers no.
    whenShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    QVERIFY(!dialogs.question(QStringLiteral("Save?")));
    dialogs.beep();
}

void TestDialogs::boxesNameTheProgramAndWarnOfFailures()
{
    struct Seen
    {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    const auto look = [](Seen &seen) {
        whenShown<QMessageBox>([&seen](QMessageBox *box) {
            // Each box's title and icon are kept, so a warning can be told from a plain message.
            seen = {box->windowTitle(), box->icon()};
            box->accept();
        });
    };
    Seen failure, note;
    look(failure);
    dialogs.warning(QStringLiteral("「a.txt」を保存できませんでした。"));
    look(note);
    dialogs.message(QStringLiteral("テキスト「x」は見つかりませんでした"));
    QCOMPARE(failure.title, QStringLiteral("Virid-TEXT VEDE"));
    QCOMPARE(failure.icon, QMessageBox::Warning);
    QCOMPARE(note.title, QStringLiteral("Virid-TEXT VEDE"));
    QCOMPARE(note.icon, QMessageBox::Information);
}

void TestDialogs::boxesShowTheirTextAsItIs_data()
{
    // The texts name files and quote documents, whatever they hold: read as markup, each would
    // show another text.
    QTest::addColumn<QString>("text");
    QTest::newRow("line break tag") << QStringLiteral("「m<br>br.txt」が見つかりません。");
    QTest::newRow("entities") << QStringLiteral("「m&lt;b&gt;.txt」が見つかりません。");
    QTest::newRow("bold tag") << QStringLiteral("<b>x</b> は見つかりませんでした");
    QTest::newRow("document type") << QStringLiteral("<!DOCTYPE html><p>a</p>");
}

void TestDialogs::boxesShowTheirTextAsItIs()
{
    QFETCH(QString, text);
    QStringList shown;
    const auto look = [&shown] {
        whenShown<QMessageBox>([&shown](QMessageBox *box) {
            // shownText reads what the box displays. Each of message, warning and question must
            // show the text exactly as given, giving three equal entries.
            shown << shownText(*box);
            box->accept();
        });
    };
    look();
    dialogs.message(text);
    look();
    dialogs.warning(text);
    look();
    dialogs.question(text);
    QCOMPARE(shown, QStringList(3, text));
}

void TestDialogs::pageSetupKeepsItsText()
{
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20));
    // The kept setup is a text made from a landscape Letter page.
    QString setup = PageSetupText::fromLayout(letter);
    QPageLayout shown;
    whenShown<QPageSetupDialog>([&](QPageSetupDialog *dialog) {
        shown = dialog->printer()->pageLayout();
        dialog->accept();
    });
    QVERIFY(dialogs.pageSetup(setup));
    // The dialog started from the kept page, and confirming it gives that page back.
    QCOMPARE(shown.pageSize().id(), QPageSize::Letter);
    QCOMPARE(shown.orientation(), QPageLayout::Landscape);
    // After confirming, the text is rewritten from the dialog. Landscape Letter reads back as 792
    // by 612 points.
    QCOMPARE(PageSetupText::pageSize(setup), QSizeF(792, 612));

    // From no setup: the printer's default page, as a text that reads back.
    QString fresh;
    whenShown<QPageSetupDialog>([](QPageSetupDialog *dialog) { dialog->accept(); });
    // An empty setup is filled with the printer's default page, as a text that converts back to a
    // valid layout.
    QVERIFY(dialogs.pageSetup(fresh));
    QVERIFY(PageSetupText::toLayout(fresh).isValid());
}

void TestDialogs::pageSetupCancelled()
{
    QString setup = QStringLiteral("paper=A4 size=595.2755906x841.8897638 orientation=portrait margins=0,0,0,0");
    const QString before = setup;
    whenShown<QPageSetupDialog>([](QPageSetupDialog *dialog) { dialog->reject(); });
    // A cancelled page setup returns false and leaves the text as it was.
    QVERIFY(!dialogs.pageSetup(setup));
    QCOMPARE(setup, before);
}

void TestDialogs::printUsesSetup()
{
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18));
    whenShown<QPrintDialog>([](QPrintDialog *dialog) { dialog->accept(); });
    // print returns a printer set up from the setup text, or none when cancelled.
    std::unique_ptr<QPrinter> printer = dialogs.print(PageSetupText::fromLayout(letter));
    QVERIFY(printer);
    QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::Letter);
    QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Portrait);

    // The printer draws, page by page.
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    QPainter painter(printer.get());
    painter.drawText(100, 100, QStringLiteral("名称未設定"));
    // Two pages are drawn into a PDF, which must then exist and not be empty.
    QVERIFY(printer->newPage());
    painter.drawText(100, 100, QStringLiteral("2"));
    painter.end();
    QVERIFY(QFileInfo(pdf).size() > 0);

    whenShown<QPrintDialog>([](QPrintDialog *dialog) { dialog->accept(); });
    // An empty setup still gives a printer when the dialog is accepted.
    QVERIFY(dialogs.print(QString()));
}

void TestDialogs::printCancelled()
{
    whenShown<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
    QVERIFY(!dialogs.print(QString()));
}

void TestDialogs::fakeAnswersInOrder()
{
    ScopedFakes fakes;
    Dialogs &d = Services::dialogs();
    // Answers are used in order. When a queue is empty, the fake acts as if cancelled: an empty
    // path, nullopt, false for a question. Every argument is recorded either way.
    fakes.dialogs->openAnswers << "/a.txt" << "";
    QCOMPARE(d.openFile("text"), QStringLiteral("/a.txt"));
    QCOMPARE(d.openFile("accept/all"), QString());
    QCOMPARE(d.openFile(""), QString());   // queue empty: cancelled
    QCOMPARE(fakes.dialogs->openFilters, (QStringList{"text", "accept/all", ""}));

    fakes.dialogs->saveAnswers << "/b.txt";
    QCOMPARE(d.saveFile("text", "名称未設定"), QStringLiteral("/b.txt"));
    QCOMPARE(fakes.dialogs->saveDefaultNames, QStringList{"名称未設定"});

    fakes.dialogs->colourAnswers << QColor(Qt::green) << std::nullopt;
    QCOMPARE(d.chooseColour("pick", Qt::red), std::optional<QColor>(QColor(Qt::green)));
    QVERIFY(!d.chooseColour("pick", Qt::red));
    QCOMPARE(fakes.dialogs->colourStarts, (QList<QColor>{Qt::red, Qt::red}));

    fakes.dialogs->questionAnswers << true;
    QVERIFY(d.question("q1"));
    QVERIFY(!d.question("q2"));
    d.message("m");
    d.beep();
    QCOMPARE(fakes.dialogs->messages, QStringList{"m"});
    QCOMPARE(fakes.dialogs->beeps, 1);

    QString setup = QStringLiteral("old");
    fakes.dialogs->pageSetupAnswers << std::optional<QString>(QStringLiteral("new")) << std::nullopt;
    QVERIFY(d.pageSetup(setup));
    QCOMPARE(setup, QStringLiteral("new"));
    // A nullopt answer returns false and leaves the text unchanged, but the text passed is still
    // recorded.
    QVERIFY(!d.pageSetup(setup));
    QCOMPARE(setup, QStringLiteral("new"));
    QCOMPARE(fakes.dialogs->pageSetupTexts, (QStringList{"old", "new"}));
}

void TestDialogs::fakePrintWritesPdf()
{
    ScopedFakes fakes;
    const QString pdf = dir.filePath(QStringLiteral("fake.pdf"));
    // The queued answer is the path the fake printer writes its PDF to.
    fakes.dialogs->printAnswers << pdf;
    std::unique_ptr<QPrinter> printer = Services::dialogs().print(QStringLiteral("setup"));
    QVERIFY(printer);
    QCOMPARE(printer->outputFormat(), QPrinter::PdfFormat);
    {
        // The painter ends with its scope, so the PDF is complete before it is read.
        QPainter painter(printer.get());
        painter.drawText(50, 50, QStringLiteral("テキスト"));
    }
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file begins with "%PDF".
    QVERIFY(file.read(4) == "%PDF");
    QVERIFY(!Services::dialogs().print(QString()));   // queue empty: cancelled
    QCOMPARE(fakes.dialogs->printSetupTexts, (QStringList{"setup", ""}));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
