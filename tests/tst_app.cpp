/*
 * Tests the application's start-up and its application-level commands on one shared run.
 * initTestCase installs fakes that stay for the whole case, puts in a recording speech service and
 * runs the early start-up. beforeOpenEvent checks the state between the early and late steps, then
 * runs the late one. The later slots rely on running in declaration order, each leaving windows as
 * the next expects: the card switch and companions, opening documents, the about box, and finally
 * quitting.
 */
#include "app/App.h"
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "app/Startup.h"
#include "app/frmApple.h"
#include "card/ExWindow.h"
#include "card/PowerWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/URLWindow.h"
#include "editor/TextWindow.h"
#include "platform/FontMap.h"
#include "statistics/C2Window.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"
#include "synth/RAVIR.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Notes where the windows stood when the welcome line was spoken.
class WatchingSpeech : public Speech
{
public:
    // Each call overwrites the three flags, so they describe the moment the last line was spoken.
    void speak(const QString &text, Voice) override
    {
        spoken << text;
        auto *document = TextWindow::findOpen();
        // The places checked match those stateAfterStart expects: the document at (60, 45), and
        // the clock at left 660 with width 171.
        documentPlacedWhenSpoken = document && document->Left() == 60 && document->Top() == 45;
        auto *clock = Clock1::findOpen();
        clockPlacedWhenSpoken = clock && clock->Left() == 660 && clock->Width() == 171;
        msizeWhenSpoken = App::instance().Msize;
    }
    QStringList spoken;
    bool documentPlacedWhenSpoken = false;
    bool clockPlacedWhenSpoken = false;
    bool msizeWhenSpoken = false;
};

// Counts the text windows among all open windows, the default one included.
int openTextWindows()
{
    int count = 0;
    for (Window *window : Window::openWindows())
        if (qobject_cast<TextWindow *>(window))
            ++count;
    return count;
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void beforeOpenEvent();
    void stateAfterStart();
    void welcomeSpokenLast();
    void fontListGrown();
    void handlerTableOrder();
    void openUrlBringsTheOpenViewer();
    void appItemsEnabledWithAnyWindowInFront();
    void cardSwitchTwice();
    void cardAfterCloseBoxClose();
    void cardWhileClockAlreadyClosed();
    void cardOffByThePalettesExitButton();
    void musicCommandsRunTheirScripts();
    void openDocumentAbsentFile();
    void openDocumentCancelledDialog();
    void openDocumentKeepsUnsavedWork();
    void openDocumentAfterTheDefaultWindowClosed();
    void aboutChosenWithADocumentInFront();
    void quitRunsOnceAndShowsNoCompanion();

private:
    // Allocated once in initTestCase and kept for the whole run, so the fakes stay installed
    // across every slot.
    ScopedFakes *fakes = nullptr;
    // Owned by the speech service after setSpeech; kept here only to read what was spoken.
    WatchingSpeech *speech = nullptr;
    // Folder for the files the document tests write; QTemporaryDir removes it when the test object
    // is destroyed.
    QTemporaryDir dir;
};

void TestApp::initTestCase()
{
    FontMap::installSubstitutions();
    // The fakes go in before start-up, so the start-up reaches only faked services.
    fakes = new ScopedFakes;
    // Three names; fontListGrown expects one menu item for each.
    fakes->fonts->names = {"Alpha", "Beta", "Gamma"};
    auto watching = std::make_unique<WatchingSpeech>();
    speech = watching.get();
    // Installed after ScopedFakes, so it takes the place of the FakeSpeech; fakes->speech hears
    // nothing from here on.
    Services::setSpeech(std::move(watching));
    QApplication::setQuitOnLastWindowClosed(false);
    // Only the early part of start-up runs here. The late part runs at the end of beforeOpenEvent,
    // so that slot can see the state in between.
    Startup::EarlyStartup();
}

void TestApp::beforeOpenEvent()
{
    auto &app = App::instance();
    // Between the two start-up steps there is no clock, card or drawing window, and Msize is
    // unset.
    QVERIFY(!app.Msize && !app.ClkWin() && !app.PowerWin && !app.DrawWin());
    QCOMPARE(app.sound.MyVelocity, 0);
    QCOMPARE(app.sound.MyInstrument, 0);
    // The regression arrays already hold 26 entries, the last of them zero.
    QCOMPARE(app.regression.px.size(), size_t(26));
    QCOMPARE(app.regression.py.size(), size_t(26));
    QCOMPARE(app.regression.px[25], 0.0);
    QCOMPARE(app.regression.py[25], 0.0);

    // Runs the late start-up; every later slot sees its result.
    Startup::LateStartup();
}

void TestApp::stateAfterStart()
{
    auto &app = App::instance();
    QVERIFY(!RAVIR::findOpen());
    // The synthesizer built and closed at start sends its two note-offs and sounds nothing.
    QStringList notes;
    // Only note-on and note-off lines count; instrument, "all off" and "gone" lines are ignored.
    for (const QString &event : fakes->notePlayers.events())
        if (event.startsWith(QLatin1String("on")) || event.startsWith(QLatin1String("off")))
            notes << event;
    QCOMPARE(notes, (QStringList{"off 0", "off 0"}));
    // It reads no sound; the instrument it settles on loads once the sound does.
    QCoreApplication::processEvents();
    QVERIFY2(!fakes->notePlayers.loads->contains(QStringLiteral("load")), qPrintable(fakes->notePlayers.loads->join(", ")));
    QVERIFY(fakes->notePlayers.loads->contains(QStringLiteral("preload 1")));
    QCOMPARE(app.sound.MyPitch, 0);
    QCOMPARE(app.sound.LastPitch, 0);
    QCOMPARE(app.sound.MyInstrument, 1);
    QCOMPARE(app.sound.MyVelocity, 64);
    QVERIFY(app.ClkWin() && app.Msize);
    QVERIFY(!app.DrawWin() && !app.PowerWin);

    auto *clock = Clock1::findOpen();
    QVERIFY(clock);
    QCOMPARE(QRect(clock->Left(), clock->Top(), clock->Width(), clock->Height()), QRect(660, 40, 171, 146));
    auto *cat = CatWindow::findOpen();
    QVERIFY(cat);
    QCOMPARE(QRect(cat->Left(), cat->Top(), cat->Width(), cat->Height()), QRect(640, 245, 219, 286));
    auto *document = TextWindow::findOpen();
    QVERIFY(document);
    QCOMPARE(QRect(document->Left(), document->Top(), document->Width(), document->Height()),
             QRect(60, 45, 545, 549));
    // Start-up leaves exactly one text window open.
    QCOMPARE(openTextWindows(), 1);
}

void TestApp::welcomeSpokenLast()
{
    // Exactly one line was spoken during start-up. The flags show that the document and clock were
    // placed, and Msize set, by then.
    QCOMPARE(speech->spoken, QStringList{"Welcome to Virid-TEXT VEDE!"});
    QVERIFY(speech->documentPlacedWhenSpoken);
    QVERIFY(speech->clockPlacedWhenSpoken);
    QVERIFY(speech->msizeWhenSpoken);
}

void TestApp::fontListGrown()
{
    // The font menu is a control set with one item per FakeFonts name, indexed 0 to 2.
    const auto fonts = Menu::instance().array(u"FontFontname");
    QCOMPARE(fonts.size(), 3);
    QCOMPARE(fonts[0]->text(), QString("Alpha"));
    QCOMPARE(fonts[2]->text(), QString("Gamma"));
    QCOMPARE(fonts[2]->index(), 2);
}

void TestApp::handlerTableOrder()
{
    QStringList names;
    for (const auto &entry : App::instance().menuHandlers().all())
        names << entry.itemName;
    QCOMPARE(names, (QStringList{"DoURL", "Expower", "iTunesTOP25", "mnuNEXT", "mnuApple", "mnuSTOP"}));
}

void TestApp::openUrlBringsTheOpenViewer()
{
    // DoURL_Action returns false both times; the second call brings back the viewer already open
    // instead of building another.
    QVERIFY(!App::instance().DoURL_Action());
    URLWindow *viewer = URLWindow::findOpen();
    QVERIFY(viewer);
    QVERIFY(!App::instance().DoURL_Action());
    QCOMPARE(URLWindow::findOpen(), viewer);
    int viewers = 0;
    for (Window *window : Window::openWindows())
        viewers += qobject_cast<URLWindow *>(window) != nullptr;
    QCOMPARE(viewers, 1);
    // Closed so that later slots start with no viewer.
    viewer->Close();
}

void TestApp::appItemsEnabledWithAnyWindowInFront()
{
    auto &menu = Menu::instance();
    // The clock has no enabling handler of its own.
    Clock1::instance().activateWindow();
    // Both items are disabled by hand, so the checks prove that enableItems turned them on again
    // with only the clock in front.
    menu.item(u"DoURL")->setEnabled(false);
    menu.item(u"Expower")->setEnabled(false);
    MenuRouter::enableItems();
    QVERIFY(menu.item(u"DoURL")->isEnabled());
    QVERIFY(menu.item(u"Expower")->isEnabled());
}

void TestApp::cardSwitchTwice()
{
    auto &app = App::instance();
    QVERIFY(!app.PowerWin);
    // The first call switches the card on: the card and its palette open, the clock and cat close,
    // and ClkWin becomes false.
    QVERIFY(!app.Expower_Action());
    QVERIFY(app.PowerWin);
    QVERIFY(PowerWindow::findOpen() && ExWindow::findOpen());
    QVERIFY(!Clock1::findOpen() && !CatWindow::findOpen());
    QVERIFY(!app.ClkWin());
    auto *card = PowerWindow::findOpen();
    QCOMPARE(QSize(card->Width(), card->Height()), QSize(800, 600));
    // At the screen's corner; a platform may keep the frame on screen.
    QVERIFY(card->Left() <= 2 && card->toolkitWindow().geometry().y() <= 2);
    QCOMPARE(ExWindow::findOpen()->Left(), 600);
    QCOMPARE(ExWindow::findOpen()->Top(), 45);

    // The second call switches it off, closes both, and brings the companions back.
    QVERIFY(!app.Expower_Action());
    QVERIFY(!app.PowerWin);
    QVERIFY(!PowerWindow::findOpen() && !ExWindow::findOpen());
    QVERIFY(Clock1::findOpen() && CatWindow::findOpen());
    // A companion shown again stands where its own open event puts it.
    QCOMPARE(Clock1::findOpen()->Left(), 565);
    QVERIFY(app.ClkWin());
}

void TestApp::cardAfterCloseBoxClose()
{
    auto &app = App::instance();
    app.Expower_Action();
    // Closing the card by its close box leaves the switch on and the palette open, while the
    // companions return.
    PowerWindow::findOpen()->Close(); // the close box
    QVERIFY(app.PowerWin);
    QVERIFY(ExWindow::findOpen());
    QVERIFY(Clock1::findOpen() && CatWindow::findOpen());

    // The next command only takes the palette away.
    app.Expower_Action();
    QVERIFY(!app.PowerWin);
    QVERIFY(!PowerWindow::findOpen() && !ExWindow::findOpen());

    // The one after opens the card again.
    app.Expower_Action();
    QVERIFY(app.PowerWin && PowerWindow::findOpen());
    app.Expower_Action();
}

void TestApp::cardWhileClockAlreadyClosed()
{
    auto &app = App::instance();
    C2Window::instance(); // closes the clock and the cat
    QVERIFY(!Clock1::findOpen());
    // With the clock already closed, switching the card on leaves ClkWin false.
    app.Expower_Action();
    QVERIFY(!Clock1::findOpen() && !app.ClkWin());
    C2Window::findOpen()->Close(); // shows both again
    // This call switches the card off again, which brings the clock back at top 40.
    app.Expower_Action();
    QVERIFY(Clock1::findOpen());
    QCOMPARE(Clock1::findOpen()->Top(), 40);
}

void TestApp::cardOffByThePalettesExitButton()
{
    auto &app = App::instance();
    app.Expower_Action();
    QVERIFY(app.PowerWin && !Clock1::findOpen());
    // Clicks the palette's exit button.
    QTest::mouseClick(ExWindow::findOpen()->ExitButton().button(), Qt::LeftButton);
    // The card and its palette went, the switch is off and the companions are back.
    QVERIFY(!PowerWindow::findOpen() && !ExWindow::findOpen());
    QVERIFY(!app.PowerWin);
    QVERIFY(Clock1::findOpen() && CatWindow::findOpen());
    QVERIFY(app.ClkWin());
    // So the next command switches the card on again.
    app.Expower_Action();
    QVERIFY(app.PowerWin && PowerWindow::findOpen());
    // Switches the card off again, so the next slot starts with it off.
    app.Expower_Action();
}

void TestApp::musicCommandsRunTheirScripts()
{
    auto &app = App::instance();
    // Cleared so that only the three calls made here count.
    fakes->scripts->calls.clear();
    QVERIFY(app.iTunesTOP25_Action());
    QVERIFY(app.mnuNEXT_Action());
    QVERIFY(app.mnuSTOP_Action());
    QCOMPARE(fakes->scripts->calls.size(), 3);
    // Only the file names are checked, not the folder before them.
    QVERIFY(fakes->scripts->calls[0].path.endsWith("/TOP25.scpt"));
    QVERIFY(fakes->scripts->calls[1].path.endsWith("/NEXTTRACK.scpt"));
    QVERIFY(fakes->scripts->calls[2].path.endsWith("/STOPMusic.scpt"));
    for (const auto &call : fakes->scripts->calls)
        QVERIFY(call.arguments.isEmpty());
}

void TestApp::openDocumentAbsentFile()
{
    const int before = openTextWindows();
    fakes->dialogs->openFilters.clear();
    // An empty path and a missing file open neither a window nor the Open dialog.
    App::instance().Event_OpenDocument(QString());
    App::instance().Event_OpenDocument(dir.filePath("missing.txt"));
    QCOMPARE(openTextWindows(), before);
    QVERIFY(fakes->dialogs->openFilters.isEmpty());
}

void TestApp::openDocumentCancelledDialog()
{
    const QString path = dir.filePath("handed.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("handed over\n");
    file.close();

    const int before = openTextWindows();
    fakes->dialogs->openFilters.clear();
    App::instance().Event_OpenDocument(path);
    QCOMPARE(openTextWindows(), before + 1);
    // A handed file also opens the Open dialog once, with this filter. The empty answer queue
    // cancels it, so only the handed file's window is added.
    QCOMPARE(fakes->dialogs->openFilters, QStringList{"accept/all;rtf"});
    // The new window is bound to the handed file and named after it.
    TextWindow *handed = nullptr;
    for (Window *window : Window::openWindows())
        if (auto *text = qobject_cast<TextWindow *>(window); text && text != TextWindow::findOpen())
            handed = text;
    QVERIFY(handed);
    QCOMPARE(handed->windowTitle(), QString("handed.txt"));
    QCOMPARE(handed->binding().file(), path);
    // Closed so that later slots count windows from the same start.
    handed->Close();
}

void TestApp::openDocumentKeepsUnsavedWork()
{
    const QString path = dir.filePath("second.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("second\n");
    file.close();

    auto &defaultWindow = TextWindow::instance();
    // Marks the default window as modified, giving it unsaved work.
    defaultWindow.binding().textChanged();
    const int before = openTextWindows();
    // Queued answer: this time the Open dialog returns the same path.
    fakes->dialogs->openAnswers << path;
    App::instance().Event_OpenDocument(path);
    // One window for the handed file, one more for the chosen text; the default keeps its work.
    QCOMPARE(openTextWindows(), before + 2);
    QVERIFY(defaultWindow.binding().modified());
    for (Window *window : Window::openWindows())
        if (window != &defaultWindow && qobject_cast<TextWindow *>(window))
            static_cast<TextWindow *>(window)->Close();
    // Discarding the changes leaves no save prompt for later closes.
    defaultWindow.binding().discardChanges();
}

void TestApp::openDocumentAfterTheDefaultWindowClosed()
{
    const QString handed = dir.filePath("third.txt");
    const QString chosen = dir.filePath("chosen.txt");
    // Each file holds its base name and a newline: "third\n" and "chosen\n".
    for (const QString &path : {handed, chosen}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QFileInfo(path).baseName().toUtf8() + "\n");
    }

    // With the default window closed, opening a document builds a new default window for the
    // dialog's answer.
    TextWindow::instance().Close();
    QVERIFY(!TextWindow::findOpen());
    fakes->dialogs->openAnswers << chosen;
    App::instance().Event_OpenDocument(handed);
    // A new default text window took the chosen text; the handed file has its own window.
    TextWindow *defaultWindow = TextWindow::findOpen();
    QVERIFY(defaultWindow);
    QCOMPARE(defaultWindow->TextField().Text(), QString("chosen\n"));
    QCOMPARE(openTextWindows(), 2);
    for (Window *window : Window::openWindows())
        if (auto *text = qobject_cast<TextWindow *>(window); text && text != defaultWindow)
            text->Close();
    defaultWindow->binding().discardChanges();
}

void TestApp::aboutChosenWithADocumentInFront()
{
    TextWindow &document = TextWindow::instance();
    // The document must be the active window, so that its menu handler runs first.
    QVERIFY(activate(&document));
    // Cleared so that only this command's speech is counted.
    speech->spoken.clear();
    // The window's handler shows the box, then the application's shows the same box again.
    QVERIFY(choose("mnuApple"));
    frmApple *about = frmApple::findOpen();
    QVERIFY(about && about->isVisible());
    // Spoken once although two handlers show the box: the second finds it open and builds nothing.
    QCOMPARE(speech->spoken, QStringList{"Virid-TEXT VEDE"});
    int boxes = 0;
    for (Window *window : Window::openWindows())
        boxes += qobject_cast<frmApple *>(window) != nullptr;
    QCOMPARE(boxes, 1);
    about->Close();
}

void TestApp::quitRunsOnceAndShowsNoCompanion()
{
    auto &app = App::instance();
    // Opening the statistics window closes the clock and cat, so the test can see whether quitting
    // brings them back.
    C2Window::instance();
    QVERIFY(!Clock1::findOpen());
    app.Quit();
    QVERIFY(app.isQuitting());
    // The statistics window went, and closing it did not bring the companions back.
    QVERIFY(!C2Window::findOpen());
    QVERIFY(!Clock1::findOpen() && !CatWindow::findOpen());
    QVERIFY(!app.ClkWin());
    // After Quit, no window of any kind is left open.
    QVERIFY(Window::openWindows().isEmpty());
    app.Quit(); // harmless
}

// The slots run in declaration order, which matters here because they share one start-up.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
