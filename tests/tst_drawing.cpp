/*
 * Drives the drawing window, its size dialog and its tool palette with the same events a user
 * produces, then checks pixels of the picture, the undo copy and the canvas as grabbed on screen.
 * Each test builds its drawing through openDrawing, which fills in the size dialog and pushes OK.
 * It then sends synthetic mouse events, palette menu picks, button pushes and spontaneous close
 * events. Dialog answers are queued into the ScopedFakes made in init, which also records the
 * prompts, filters and messages that were raised. cleanup discards changes, closes every window,
 * restores a seeded random source and rebuilds the App after a quit that went through. A
 * pread/pread64 interposer lets one test overwrite a picture file partway through a read, so it
 * can check that opening never mixes two versions.
 */
#include "app/App.h"
#include "app/Startup.h"
#include "companions/CatWindow.h"
#include "drawing/DrawWindow.h"
#include "drawing/SaveDrawing.h"
#include "drawing/SizeWindow.h"
#include "drawing/ToolWindow.h"
#include "editor/FindWindow.h"
#include "editor/TextWindow.h"
#include "platform/model/Random.h"
#include "support/Checks.h"
#include "support/Documents.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opaque colours built with full alpha; they are compared only against pixels read through at(),
// which forces alpha too.
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

// ORs in 0xFF alpha so that a comparison with the qRgb constants depends on the colour alone,
// whether or not the picture's format carries alpha.
QRgb at(const QImage &picture, int x, int y) { return picture.pixel(x, y) | 0xFF000000u; }

// Counts the pixels of a colour in a picture.
int count(const QImage &picture, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += at(picture, x, y) == colour;
    return n;
}

// Compares the white count with the area, so a 0×0 picture also counts as all white (0 == 0).
bool allWhite(const QImage &picture) { return count(picture, White) == picture.width() * picture.height(); }

// A picture file written over with other bytes of the same length as a read of it first reaches
// a given place, as another program rewriting it in place would: every read of a picture goes
// through pread, which the test's own pread below sees first.
struct Rewrite
{
    // Encoded path that is opened for writing when the trigger fires.
    QByteArray path;
    ino_t inode = 0;  // none where 0
    // Byte offset; the first read whose range [at, at + count) covers it triggers the overwrite.
    qint64 reaching = 0;
    // Written from offset 0; it must be as long as the file so that the overwrite leaves the file
    // size unchanged.
    QByteArray bytes;
};
// A single global trigger, armed only by pictureRewrittenWhileOpenedIsNotMixed; while inode is 0,
// every read in every other test passes straight through.
Rewrite rewrite;

using ReadAt = ssize_t (*)(int, void *, size_t, off_t);

// Fires the overwrite at most once, matching the file by inode so that any descriptor onto it
// counts. For example, with reaching at 500, a read at 0 of 512 bytes covers offsets 0..511 and
// fires, while a read at 512 does not.
ssize_t rewrittenRead(ReadAt read, int descriptor, void *to, size_t count, off_t at)
{
    struct stat info;
    // fstat runs only while armed, and the range test uses 64-bit arithmetic so that at + count
    // cannot wrap.
    if (rewrite.inode != 0 && ::fstat(descriptor, &info) == 0 && info.st_ino == rewrite.inode
        && qint64(at) <= rewrite.reaching && qint64(at) + qint64(count) > rewrite.reaching) {
        // Disarmed before writing, so the pwrite below and every later read go straight through.
        rewrite.inode = 0;
        // Once the clock that marks a change has moved past the file's last one.
        timespec now;
        // Spins until the coarse realtime clock passes the change time fstat just reported, so the
        // overwrite leaves a change time strictly later than the one the file had before.
        do
            ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        while (now.tv_sec < info.st_ctim.tv_sec
               || (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec <= info.st_ctim.tv_nsec));
        const int over = ::open(rewrite.path.constData(), O_WRONLY);
        // A failed open or a short write aborts the whole test process, since a partial overwrite
        // would leave the result of the test meaningless.
        if (over < 0
            || ::pwrite(over, rewrite.bytes.constData(), size_t(rewrite.bytes.size()), 0) != rewrite.bytes.size())
            std::abort();
        ::close(over);
    }
    // Every call, whether triggered or not, ends in the real read with the caller's own arguments;
    // after an overwrite, this read already returns the new bytes.
    return read(descriptor, to, count, at);
}

} // namespace

// Defined in the executable, so dynamically linked calls to pread resolve here first; RTLD_NEXT
// finds the next definition in lookup order, and it is looked up once, on the first call.
extern "C" ssize_t pread(int descriptor, void *to, size_t count, off_t at)
{
    static const auto read = reinterpret_cast<ReadAt>(::dlsym(RTLD_NEXT, "pread"));
    return rewrittenRead(read, descriptor, to, count, at);
}

// The same for the 64-bit-offset entry point; both go through rewrittenRead, so either one can
// fire the single overwrite.
extern "C" ssize_t pread64(int descriptor, void *to, size_t count, off64_t at)
{
    static const auto read = reinterpret_cast<ReadAt>(::dlsym(RTLD_NEXT, "pread64"));
    return rewrittenRead(read, descriptor, to, count, at);
}

namespace {

// The mouse on the canvas, as the toolkit delivers it.
void mouse(DrawWindow &drawing, QEvent::Type type, QPoint point, Qt::MouseButtons held)
{
    // Sent straight to the canvas widget with sendEvent, so the handler runs before this returns
    // and the caller can inspect the picture at once.
    QWidget *view = drawing.RealCanvas().widget();
    // Moves report no changing button, while presses and releases report the left one; held is the
    // set of buttons down after the event, so a release passes NoButton.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), view->mapToGlobal(QPointF(point)), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}
// press, drag and release make a held-button gesture; move is a hover with no button held, which
// the pen tool uses while it is down (see penStroke).
void press(DrawWindow &d, QPoint p) { mouse(d, QEvent::MouseButtonPress, p, Qt::LeftButton); }
void drag(DrawWindow &d, QPoint p) { mouse(d, QEvent::MouseMove, p, Qt::LeftButton); }
void release(DrawWindow &d, QPoint p) { mouse(d, QEvent::MouseButtonRelease, p, Qt::NoButton); }
void move(DrawWindow &d, QPoint p) { mouse(d, QEvent::MouseMove, p, Qt::NoButton); }
// A press and a release at the same point with no move between them.
void click(DrawWindow &d, QPoint p)
{
    press(d, p);
    release(d, p);
}

// Chooses a row of a palette menu as the user does.
void choose(PopupMenu &menu, int row)
{
    menu.comboBox()->setCurrentIndex(row);
    // setCurrentIndex does not emit activated, and changes nothing when the row is already
    // current; emitting activated as well lets a second pick of the same row still reach the
    // drawing, as toolMap and sizeMap need.
    emit menu.comboBox()->activated(row);
}

// Marked spontaneous and delivered through notify, so the window handles it as a close from the
// desktop's close box rather than a programmatic close().
void desktopClose(QWidget &window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(&window, &close);
}

enum class Answer { Save, DontSave, Cancel };

// Answers the drawing's save prompt each time it shows; counts the times.
class PromptAnswerer : public QObject
{
public:
    // Polling is armed at construction, so the answerer must exist before the action that raises
    // the prompt runs inside an event loop.
    explicit PromptAnswerer(Answer answer) : answer(answer) { arm(); }
    // Prompts found and answered so far; closeCheck expects exactly one.
    int asked = 0;
    // At the last question: the window just behind the prompt, and the one it is transient for
    // (addresses only: the drawing may be gone by the time they are compared).
    const Window *behind = nullptr;
    const QWindow *over = nullptr;
    // Where the prompt stood (frame and content) and the window behind it.
    QRect frame;
    QRect content;
    QRect behindPlace;

private:
    // A zero-time single shot owned by this object, so it fires on the next pass of the running
    // event loop and dies with the answerer.
    void arm() { QTimer::singleShot(0, this, [this] { poll(); }); }
    void poll()
    {
        SaveDrawing *prompt = SaveDrawing::findOpen();
        // With no visible prompt it polls again, giving up after 20000 empty polls in a row so
        // that a test that never raises a prompt does not keep timers going.
        if (!prompt || !prompt->isVisible()) {
            if (++polls < 20000)
                arm();
            return;
        }
        ++asked;
        // The budget restarts from the last prompt answered.
        polls = 0;
        const QList<Window *> front = Window::openWindows();
        // Set only when the prompt heads openWindows, taking the next entry as the window behind
        // it; otherwise it is null, which fails closeCheck's comparison.
        behind = front.size() > 1 && front[0] == prompt ? front[1] : nullptr;
        over = prompt->windowHandle() ? prompt->windowHandle()->transientParent() : nullptr;
        frame = prompt->frameGeometry();
        content = prompt->geometry();
        // All geometry is read before answering, because answering may close and delete the
        // drawing.
        behindPlace = behind ? behind->geometry() : QRect();
        switch (answer) {
        case Answer::Save: prompt->SaveButton().Push(); break;
        case Answer::DontSave: prompt->DontSaveButton().Push(); break;
        // Escape, rather than a button, stands for cancel.
        case Answer::Cancel: QTest::keyClick(prompt, Qt::Key_Escape); break;
        }
        // Re-armed after answering, so a second prompt would raise asked to 2 and fail the test.
        arm();
    }
    Answer answer;
    int polls = 0;
};

// Runs action inside a local event loop and then quits it, so timers armed earlier, such as
// PromptAnswerer's polls, can fire around action and while it runs.
template <class F>
void fromEventLoop(F &&action)
{
    QEventLoop loop;
    // Capturing by reference is sound because exec below does not return until this lambda has
    // run.
    QTimer::singleShot(0, &loop, [&] {
        action();
        loop.quit();
    });
    loop.exec();
}

} // namespace

// QtTest runs the private slots in declaration order, each between init and cleanup; a _data slot
// supplies the rows for the slot that shares its stem.
class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The window.
    void opensBlankWithTheCatAway();
    void refreshRectangle_data();
    void refreshRectangle();
    void undoTable();
    void resizeKeepsTheDrawing();
    void sidesAreHeldToTheirLimits();
    void closeCheck_data();
    void closeCheck();
    void unchangedDrawingClosesWithoutAsking();

    // The size dialog.
    void sizeKeystrokes_data();
    void sizeKeystrokes();
    void sizeDialogOkAndReturn();

    // The palette.
    void paletteAppliesWhatItShows();
    void toolMap_data();
    void toolMap();
    void colourMap_data();
    void colourMap();
    void sizeMap();
    void colourPicker();
    void cancelledPickerShowsTheColourInUse_data();
    void cancelledPickerShowsTheColourInUse();
    void escapePressesSaveJpeg();
    void paletteComesBackOnAMove();
    void paletteBelongsToTheDrawing();

    // Drawing with the mouse.
    void shapeGestures_data();
    void shapeGestures();
    void rubberBandStaysOffTheDrawing();
    void penStroke();
    void pressesWithoutChangeTakeNoUndoCopy();
    void freeRerollsOnEveryMove();

    // Picture commands.
    void fillAndUndo();
    void openPicture();
    void openPictureFailures();
    void pictureRewrittenWhileOpenedIsNotMixed();
    void saveJpeg();
    void saveJpegFailureKeepsTheOldFile();

    // Patterns through the buttons.
    void patternsAndUndo_data();
    void patternsAndUndo();

private:
    DrawWindow &openDrawing(int width = 300, int height = 300);

    // Created in init and destroyed in cleanup, so queued answers and recorded prompts never carry
    // over from one test to the next.
    std::unique_ptr<ScopedFakes> fakes;
    // One temporary folder for the whole run; the files that tests write share it and are removed
    // with it.
    QTemporaryDir dir;
};

void TestDrawing::initTestCase()
{
    // Every test closes all windows in cleanup, so closing the last window must not end the
    // application.
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
    QVERIFY(dir.isValid());
}

void TestDrawing::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestDrawing::cleanup()
{
    // Discarded first so that closing the drawing raises no save prompt, which nothing here would
    // answer.
    if (DrawWindow *drawing = DrawWindow::findOpen())
        drawing->discardChanges();
    closeAllWindows();
    SaveDrawing::closeIfOpen();
    // Deletes the objects queued by deleteLater now, so the windows closed above are gone before
    // the next test looks them up with findOpen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fakes go after the windows that may still call them; the seeded random source keeps a script
    // from one test feeding draws to the next.
    fakes.reset();
    Random::setSource(std::make_unique<SeededRandom>());
    // A quit that went through leaves the application object quitting: start a new one.
    if (App::instance().isQuitting()) {
        // Its end asked the toolkit to leave the main loop: run one, which clears that.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        // The queued quit makes exec return on its first pass.
        QCoreApplication::exec();
        // The old App is deleted and a new one is built with its menu handlers, so DrawWin,
        // drawingSize and the quitting state all start over.
        delete &App::instance();
        Startup::NewAppInstance();
        Startup::ApplicationAddMenuHandlers();
    }
}

// The drawing as the size dialog opens it, with the palette beside it.
DrawWindow &TestDrawing::openDrawing(int width, int height)
{
    SizeWindow &dialog = SizeWindow::instance();
    // Sides are given as text and then OK is pushed, so the values go through the dialog's own
    // parsing and clamping, as typed input would.
    dialog.WidthField().setText(QString::number(width));
    dialog.HeightField().setText(QString::number(height));
    dialog.PushButton1().Push();
    // When a drawing is already open, OK resizes that same window in place (see
    // resizeKeepsTheDrawing).
    return DrawWindow::instance();
}

// ---------------------------------------------------------------- the window

void TestDrawing::opensBlankWithTheCatAway()
{
    // Opened first, so the checks show that opening the drawing closes it and closing the drawing
    // brings it back.
    CatWindow::instance();
    DrawWindow &drawing = openDrawing();
    QVERIFY(!CatWindow::findOpen());
    QVERIFY(App::instance().DrawWin());
    QCOMPARE(drawing.Title(), QString("Virid-Draw"));
    QCOMPARE(drawing.picture().size(), QSize(300, 300));
    QCOMPARE(drawing.undoCopy().size(), QSize(300, 300));
    QVERIFY(allWhite(drawing.picture()) && allWhite(drawing.undoCopy()));
    // The picture has no alpha channel, so pixels read from it are opaque.
    QVERIFY(!drawing.picture().hasAlphaChannel());
    Canvas &canvas = drawing.RealCanvas();
    QCOMPARE(QRect(canvas.Left(), canvas.Top(), canvas.Width(), canvas.Height()), QRect(0, 0, 300, 300));
    // A drop is taken and changes nothing: there is no drop handler.
    QVERIFY(drawing.acceptDrops());
    drawing.Close();
    QVERIFY(!App::instance().DrawWin());
    QVERIFY(CatWindow::findOpen());
}

// Each row holds two corners as x1, y1, x2, y2 in either order, a pen size, and the area expected
// back, with an empty result written as QRect().
void TestDrawing::refreshRectangle_data()
{
    QTest::addColumn<QList<qint64>>("points");
    QTest::addColumn<qint64>("penSize");
    QTest::addColumn<QRect>("shown");

    // x runs from 5 to 10, plus a pen of 2, giving left 5 and width 7; y runs from 20 to 30,
    // giving top 20 and height 12.
    QTest::newRow("either order") << QList<qint64>{10, 20, 5, 30} << qint64(2) << QRect(5, 20, 7, 12);
    QTest::newRow("one point") << QList<qint64>{5, 5, 5, 5} << qint64(2) << QRect(5, 5, 2, 2);
    QTest::newRow("one point, size 0") << QList<qint64>{5, 5, 5, 5} << qint64(0) << QRect();
    QTest::newRow("whole canvas, clipped") << QList<qint64>{0, 0, 300, 300} << qint64(2) << QRect(0, 0, 300, 300);
    // The right edge is 10 + 3 = 13, and the left side is clipped at 0, giving 13×13 from the
    // origin.
    QTest::newRow("off to the left") << QList<qint64>{-50, -50, 10, 10} << qint64(3) << QRect(0, 0, 13, 13);
    // The area starts beyond the 300×300 canvas, so clipping leaves nothing.
    QTest::newRow("far off") << QList<qint64>{400, 400, 900, 900} << qint64(3) << QRect();
}

void TestDrawing::refreshRectangle()
{
    QFETCH(QList<qint64>, points);
    QFETCH(qint64, penSize);
    QFETCH(QRect, shown);
    DrawWindow &drawing = openDrawing();
    drawing.setPenSize(penSize, DrawingCommands::Reroll::Never);
    const QRect area = drawing.refreshCanvas(points[0], points[1], points[2], points[3]);
    // Any empty rectangle is normalised to QRect(), so a row need not match the exact empty shape
    // that is returned.
    QCOMPARE(area.isEmpty() ? QRect() : area, shown);
}

void TestDrawing::undoTable()
{
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    // Straight after opening: blank.
    QVERIFY(choose("EditUndo"));
    QVERIFY(allWhite(drawing.picture()));
    // Nothing changed: closing will not ask.
    QVERIFY(!drawing.hasUnsavedChanges());
    // Two changes: Undo gives the first; a second Undo the same again.
    choose(palette.ColorMENU(), 1);
    palette.Fill().Push();
    choose(palette.ColorMENU(), 3);
    palette.Fill().Push();
    QCOMPARE(at(drawing.picture(), 150, 150), Blue);
    QVERIFY(choose("EditUndo"));
    QCOMPARE(count(drawing.picture(), Red), 300 * 300);
    QVERIFY(choose("EditUndo"));
    QCOMPARE(count(drawing.picture(), Red), 300 * 300);
    // The canvas shows the drawing.
    QCOMPARE(drawing.RealCanvas().widget()->grab().toImage().pixel(10, 10) | 0xFF000000u, Red);
}

void TestDrawing::resizeKeepsTheDrawing()
{
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    choose(palette.ColorMENU(), 1);
    palette.Fill().Push();          // undo copy white, drawing red
    choose(palette.ToolMenu(), 4);  // FillRectangle
    choose(palette.ColorMENU(), 3);
    // FillRectangle from (10,10) to (20,20) paints a 10×10 blue block, taking 100 from the red
    // count; its press also took the all-red picture as the undo copy.
    press(drawing, {10, 10});
    drag(drawing, {20, 20});
    release(drawing, {20, 20});
    // New area beyond the old 300×300 is white in both the picture and the undo copy, while
    // existing pixels keep their places.
    openDrawing(500, 400);
    QCOMPARE(&DrawWindow::instance(), &drawing);
    QCOMPARE(drawing.picture().size(), QSize(500, 400));
    QCOMPARE(drawing.undoCopy().size(), QSize(500, 400));
    QCOMPARE(at(drawing.picture(), 15, 15), Blue);
    QCOMPARE(at(drawing.picture(), 299, 299), Red);
    QCOMPARE(at(drawing.picture(), 300, 10), White);
    QCOMPARE(at(drawing.picture(), 10, 300), White);
    QCOMPARE(count(drawing.picture(), Red), 300 * 300 - 100);
    // The undo copy kept its pixels too.
    QCOMPARE(count(drawing.undoCopy(), Red), 300 * 300);
    QCOMPARE(QSize(drawing.RealCanvas().Width(), drawing.RealCanvas().Height()), QSize(500, 400));
    QCOMPARE(App::instance().drawingSize.DrawWidth, qint64(500));
    QCOMPARE(App::instance().drawingSize.DrawHeight, qint64(400));
}

void TestDrawing::sidesAreHeldToTheirLimits()
{
    // Sides are held to 64 ... 8192, and App says what was applied.
    DrawWindow &drawing = openDrawing(10, 9000);
    QCOMPARE(drawing.picture().size(), QSize(64, 8192));
    QCOMPARE(App::instance().drawingSize.DrawWidth, qint64(64));
    QCOMPARE(App::instance().drawingSize.DrawHeight, qint64(8192));
}

void TestDrawing::closeCheck_data()
{
    // Four roads to the save prompt crossed with three answers give twelve rows; the answer enum
    // is stored as an int.
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("answer");
    for (const char *road : {"close box", "quit", "find window", "document close"})
        for (const auto &[name, answer] : {std::pair{"Save JPEG", Answer::Save}, {"保存しない", Answer::DontSave},
                                           {"キャンセル", Answer::Cancel}})
            QTest::newRow(qPrintable(QString("%1: %2").arg(road, name))) << QString(road) << int(answer);
}

void TestDrawing::closeCheck()
{
    QFETCH(QString, road);
    QFETCH(int, answer);
    // A text document is opened so that the quit, find and document-close roads have a second
    // window to act on.
    TextWindow &document = defaultDocument("one");
    DrawWindow &drawing = openDrawing();
    QPointer<DrawWindow> alive(&drawing);
    const QWindow *drawingWindow = drawing.windowHandle();
    // The fill marks the drawing as changed, so closing it must ask.
    ToolWindow::instance().Fill().Push();
    QVERIFY(drawing.hasUnsavedChanges());
    // Away from the screen's top-left, where the prompt used to open.
    drawing.setTop(180);
    drawing.setLeft(320);
    // Row tags contain ':', which is replaced so that the tag can serve in a file name.
    const QString path = dir.filePath(QString("close-%1.jpg").arg(QTest::currentDataTag()).replace(':', '_'));
    // Used only by the Save answer's file dialog; in the other rows it stays queued until cleanup
    // drops the fakes.
    fakes->dialogs->saveAnswers << path;

    // Armed before the road starts, so its polls are already queued when the prompt appears.
    PromptAnswerer answerer{Answer(answer)};
    // Only the quit and document-close roads overwrite this, and only those roads check it.
    bool quitOrCloseWent = true;
    if (road == "close box") {
        fromEventLoop([&] { desktopClose(drawing); });
    } else if (road == "quit") {
        fromEventLoop([&] { App::instance().Quit(); });
        // isQuitting stays set after a quit that went through; cleanup then replaces the App.
        quitOrCloseWent = App::instance().isQuitting();
    } else if (road == "find window") {
        FindWindow &find = FindWindow::instance();
        find.FindText().setText("one");
        fromEventLoop([&] { find.FindButton().Push(); });
    } else {
        fromEventLoop([&] { desktopClose(document); });
        quitOrCloseWent = !document.isOpen();
    }
    // Exactly one prompt on every road: none would mean the change was dropped silently, and two
    // would mean the road asked twice.
    QCOMPARE(answerer.asked, 1);
    // Whichever road asked, the drawing came to the front just behind its prompt, which stands
    // over it.
    QCOMPARE(answerer.behind, static_cast<const Window *>(&drawing));
    QVERIFY(drawingWindow);
    QCOMPARE(answerer.over, drawingWindow);
    // Centred, to a pixel: an odd size has no middle pixel.
    QVERIFY((answerer.content.center() - answerer.behindPlace.center()).manhattanLength() <= 1);
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(answerer.frame));
    // Only Cancel keeps the drawing open; Save and DontSave both close it, and only Save writes
    // the file.
    const bool kept = Answer(answer) == Answer::Cancel;
    // The QPointer goes null if the drawing was deleted, so isOpen() is read only while the
    // drawing still exists.
    QCOMPARE(bool(alive) && alive->isOpen(), kept);
    QCOMPARE(App::instance().DrawWin(), kept);
    QCOMPARE(QFileInfo::exists(path), Answer(answer) == Answer::Save);
    if (road == "quit" || road == "document close") {
        // Cancel stops the quit or close that asked: a quit cancelled is over, so the next one
        // asks again.
        QCOMPARE(document.isOpen(), kept);
        QCOMPARE(quitOrCloseWent, !kept);
    }
}

void TestDrawing::unchangedDrawingClosesWithoutAsking()
{
    DrawWindow &drawing = openDrawing();
    // Cancel would keep the drawing open, so the window going away also shows that no prompt was
    // ever answered.
    PromptAnswerer answerer{Answer::Cancel};
    fromEventLoop([&] { desktopClose(drawing); });
    QCOMPARE(answerer.asked, 0);
    QVERIFY(!DrawWindow::findOpen());
    // The palette goes with its drawing.
    QVERIFY(!ToolWindow::findOpen());
}

// ---------------------------------------------------------------- the size dialog

void TestDrawing::sizeKeystrokes_data()
{
    // Typed text paired with the DrawWidth expected after the last keystroke. The whole part is
    // kept toward zero (12.9 → 12, -12.9 → -12), exponents are read, and empty or non-numeric text
    // gives 0; nothing is clamped while typing.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("drawWidth");

    QTest::newRow("12.9") << "12.9" << qint64(12);
    QTest::newRow("-12.9") << "-12.9" << qint64(-12);
    QTest::newRow("1e9") << "1e9" << qint64(1000000000);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("abc") << "abc" << qint64(0);
    QTest::newRow("450") << "450" << qint64(450);
}

void TestDrawing::sizeKeystrokes()
{
    QFETCH(QString, typed);
    QFETCH(qint64, drawWidth);
    // Set to odd values first, so the check after building shows the dialog wrote neither of them,
    // while its field shows 300 anyway.
    App::instance().drawingSize.DrawWidth = 77;
    App::instance().drawingSize.DrawHeight = 88;
    SizeWindow &dialog = SizeWindow::instance();
    QCOMPARE(dialog.WidthField().Text(), QString("300"));
    QVERIFY(!dialog.WChange && !dialog.HChange);
    // Building wrote nothing.
    QCOMPARE(App::instance().drawingSize.DrawWidth, qint64(77));
    auto *edit = qobject_cast<QLineEdit *>(dialog.WidthField().widget());
    QVERIFY(edit);
    // Clearing the field is an edit in its own right; what matters is the value after each typed
    // character.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QList<qint64> seen;
    // Characters are typed one at a time and DrawWidth is sampled after each, showing that the
    // value follows every keystroke.
    for (const QChar c : typed) {
        QTest::keyClicks(edit, QString(c));
        seen << App::instance().drawingSize.DrawWidth;
    }
    QCOMPARE(App::instance().drawingSize.DrawWidth, drawWidth);
    QVERIFY(dialog.WChange && !dialog.HChange);
    QCOMPARE(App::instance().drawingSize.DrawHeight, qint64(88));
    if (typed == "450")
        QCOMPARE(seen, (QList<qint64>{4, 45, 450}));
    // OK: the side held to 64 ... 8192, the unedited height 300; App holds what was applied.
    dialog.PushButton1().Push();
    DrawWindow &drawing = DrawWindow::instance();
    // For example, 12 → 64, 1e9 → 8192, 450 → 450, and 0 from empty text → 64.
    const qint64 expected = std::clamp<qint64>(drawWidth, 64, 8192);
    QCOMPARE(qint64(drawing.Width()), expected);
    QCOMPARE(drawing.Height(), 300);
    QCOMPARE(App::instance().drawingSize.DrawWidth, expected);
    QCOMPARE(App::instance().drawingSize.DrawHeight, qint64(300));
    QVERIFY(!SizeWindow::findOpen());
}

void TestDrawing::sizeDialogOkAndReturn()
{
    SizeWindow &dialog = SizeWindow::instance();
    // Activated so that the key events reach a focused window.
    QVERIFY(activate(&dialog));
    auto *edit = qobject_cast<QLineEdit *>(dialog.HeightField().widget());
    edit->selectAll();
    QTest::keyClicks(edit, "200");
    // Return acts as OK: the dialog closes, and the drawing opens with its palette at 300×200.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!SizeWindow::findOpen());
    DrawWindow *drawing = DrawWindow::findOpen();
    QVERIFY(drawing && ToolWindow::findOpen());
    QCOMPARE(QSize(drawing->Width(), drawing->Height()), QSize(300, 200));
    QCOMPARE(drawing->picture().size(), QSize(300, 200));
}

// ---------------------------------------------------------------- the palette

void TestDrawing::paletteAppliesWhatItShows()
{
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    QCOMPARE(QPoint(palette.Left(), palette.Top()), QPoint(400, 50));
    QCOMPARE(palette.Title(), QString("Tools"));
    QCOMPARE(palette.ToolMenu().ListCount(), qint64(8));
    QCOMPARE(palette.ToolMenu().Text(), QString("Pen"));
    QCOMPARE(palette.ColorMENU().Text(), QString("Black"));
    QCOMPARE(palette.SizeMenu().Text(), QString("1"));
    // Tool code 1 is Pen, as in toolMap_data's table.
    QCOMPARE(qint64(drawing.gesture().tool()), qint64(1));
    QCOMPARE(drawing.colour(), QColor(0, 0, 0));
    QCOMPARE(drawing.penSize(), qint64(1));
    QVERIFY(!palette.PushButton3().Visible() && !palette.PushButton3().Enabled());
}

void TestDrawing::toolMap_data()
{
    // Maps a menu row to a tool code. The codes are not in row order (Circle is 4, Line is 3), and
    // rows 6 and 7 name no tool, written as -1.
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("code");
    QTest::newRow("Pen") << 0 << qint64(1);
    QTest::newRow("Rectangle") << 1 << qint64(2);
    QTest::newRow("Circle") << 2 << qint64(4);
    QTest::newRow("Line") << 3 << qint64(3);
    QTest::newRow("FillRectangle") << 4 << qint64(5);
    QTest::newRow("FillCircle") << 5 << qint64(6);
    QTest::newRow("empty 6") << 6 << qint64(-1);
    QTest::newRow("empty 7") << 7 << qint64(-1);
}

void TestDrawing::toolMap()
{
    QFETCH(int, row);
    QFETCH(qint64, code);
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    // The pen put down on the canvas, holding a point; then Rectangle, which keeps it down.
    move(drawing, {10, 10});
    click(drawing, {10, 10});
    choose(palette.ToolMenu(), 1);
    QVERIFY(drawing.gesture().penDown() && drawing.gesture().penHasPoint());
    choose(palette.ToolMenu(), row);
    // An empty row leaves the tool as it was.
    QCOMPARE(qint64(drawing.gesture().tool()), code == -1 ? qint64(2) : code);
    // Only Pen lifts the pen and forgets its point.
    QCOMPARE(drawing.gesture().penDown(), code != 1);
    QCOMPARE(drawing.gesture().penHasPoint(), code != 1);
    // Pen chosen again, on the row already shown, still reaches the drawing.
    if (code == 1) {
        click(drawing, {20, 20});
        QVERIFY(drawing.gesture().penDown());
        choose(palette.ToolMenu(), 0);
        QVERIFY(!drawing.gesture().penDown());
    }
}

void TestDrawing::colourMap_data()
{
    // Row 8 is "Free", which draws from the random source; every other row is fixed.
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Black") << 0 << QColor(0, 0, 0);
    QTest::newRow("Red 256") << 1 << QColor(255, 0, 0);
    QTest::newRow("Green 256") << 2 << QColor(0, 255, 0);
    QTest::newRow("Blue 256") << 3 << QColor(0, 0, 255);
    QTest::newRow("White 256") << 4 << QColor(255, 255, 255);
    QTest::newRow("Purple") << 5 << QColor(192, 64, 192);
    QTest::newRow("Yellow") << 6 << QColor(251, 255, 116);
    QTest::newRow("Pink") << 7 << QColor(240, 24, 128);
    // Scripted draws 0.5, 0.999999, 0: whole parts of 127.5, 254.99..., 0.
    QTest::newRow("Free") << 8 << QColor(127, 254, 0);
}

void TestDrawing::colourMap()
{
    QFETCH(int, row);
    QFETCH(QColor, colour);
    // Scripted before the drawing opens, so the draws for "Free" come from this list in order.
    Random::setSource(std::make_unique<ScriptedRandom>(QList<double>{0.5, 0.999999, 0.0}));
    DrawWindow &drawing = openDrawing();
    choose(ToolWindow::instance().ColorMENU(), row);
    QCOMPARE(drawing.colour(), colour);
}

void TestDrawing::sizeMap()
{
    // A raw pointer is kept so the draw count can still be read after Random takes ownership.
    auto *script = new ScriptedRandom({0.999999, 0.0});
    Random::setSource(std::unique_ptr<RandomSource>(script));
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    // Rows 0 to 9 give sizes 1 to 10 directly, without drawing.
    for (int row = 0; row < 10; ++row) {
        choose(palette.SizeMenu(), row);
        QCOMPARE(drawing.penSize(), qint64(row + 1));
    }
    // Row 10 is "Free": the first pick draws 0.999999 and gives 9, and the second draws 0.0 and
    // gives 0.
    choose(palette.SizeMenu(), 10);
    QCOMPARE(drawing.penSize(), qint64(9));
    choose(palette.SizeMenu(), 10);   // chosen again, it rolls again
    QCOMPARE(drawing.penSize(), qint64(0));
    // Two draws in all, one per pick of row 10, so the fixed rows drew nothing.
    QCOMPARE(script->drawn(), 2);
}

void TestDrawing::colourPicker()
{
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    // Purple is set first, so the picker's start colour can be checked.
    choose(palette.ColorMENU(), 5);
    // An empty optional cancels the first picker, and the second returns a colour.
    fakes->dialogs->colourAnswers << std::optional<QColor>() << QColor(10, 20, 30);
    // Row 9 opens the colour picker.
    choose(palette.ColorMENU(), 9);
    QCOMPARE(fakes->dialogs->colourPrompts, QStringList{"好きな色を選んでください"});
    QCOMPARE(fakes->dialogs->colourStarts.value(0), QColor(192, 64, 192));
    // Cancelled: the colour stays.
    QCOMPARE(drawing.colour(), QColor(192, 64, 192));
    choose(palette.ColorMENU(), 9);
    QCOMPARE(drawing.colour(), QColor(10, 20, 30));
}

void TestDrawing::cancelledPickerShowsTheColourInUse_data()
{
    // The row chosen before the cancelled picker, the colour it set, and the colour after the next
    // move over the canvas.
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("afterMove");
    QTest::newRow("Purple") << 5 << QColor(192, 64, 192) << QColor(192, 64, 192);
    // Still "Free": the next move rolls again (blue from red plus the third draw).
    QTest::newRow("Free, not rolled again") << 8 << QColor(127, 254, 0) << QColor(127, 254, 127);
}

void TestDrawing::cancelledPickerShowsTheColourInUse()
{
    QFETCH(int, row);
    QFETCH(QColor, colour);
    QFETCH(QColor, afterMove);
    auto scripted = std::make_unique<ScriptedRandom>(QList<double>{0.5, 0.999999, 0.0});
    ScriptedRandom *script = scripted.get();
    Random::setSource(std::move(scripted));
    DrawWindow &drawing = openDrawing();
    PopupMenu &menu = ToolWindow::instance().ColorMENU();
    choose(menu, row);
    // The draw count is taken before the picker, to show that cancelling rolls nothing.
    const int draws = script->drawn();
    choose(menu, 9);   // the picker, cancelled: the fake has no answer
    QCOMPARE(fakes->dialogs->colourPrompts.size(), 1);
    QCOMPARE(drawing.colour(), colour);
    // The menu goes back to the earlier row rather than resting on the picker row.
    QCOMPARE(menu.ListIndex(), qint64(row));
    QCOMPARE(menu.comboBox()->currentText(), menu.List(row));
    QCOMPARE(script->drawn(), draws);
    move(drawing, {5, 5});
    QCOMPARE(drawing.colour(), afterMove);
}

void TestDrawing::escapePressesSaveJpeg()
{
    openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    // Activated so that Escape reaches the palette.
    QVERIFY(activate(&palette));
    QTest::keyClick(&palette, Qt::Key_Escape);
    QCOMPARE(fakes->dialogs->saveFilters, QStringList{"image/jpeg"});
    QCOMPARE(fakes->dialogs->saveDefaultNames, QStringList{"untitled.jpg"});
}

void TestDrawing::paletteComesBackOnAMove()
{
    // A single scripted draw; the checks compare draw counts, not drawn values.
    auto scripted = std::make_unique<ScriptedRandom>(QList<double>{0.5});
    ScriptedRandom *script = scripted.get();
    Random::setSource(std::move(scripted));
    DrawWindow &drawing = openDrawing();
    choose(ToolWindow::instance().ToolMenu(), 1);
    // "Free" colour and size end with the palette that showed them.
    choose(ToolWindow::instance().ColorMENU(), 8);
    choose(ToolWindow::instance().SizeMenu(), 10);
    const int draws = script->drawn();
    // The palette's close box is used, so "Free" colour and size are left in force on the drawing.
    fromEventLoop([&] { desktopClose(ToolWindow::instance()); });
    QVERIFY(!ToolWindow::findOpen());
    // A move over the drawing brings the palette back at its usual place with its first rows.
    move(drawing, {40, 40});
    ToolWindow *palette = ToolWindow::findOpen();
    QVERIFY(palette);
    QCOMPARE(QPoint(palette->Left(), palette->Top()), QPoint(400, 50));
    QCOMPARE(palette->ToolMenu().ListIndex(), qint64(0));
    // The palette that came back set what it shows: Pen, Black, 1; nothing rolled.
    QCOMPARE(qint64(drawing.gesture().tool()), qint64(1));
    QCOMPARE(drawing.colour(), QColor(0, 0, 0));
    QCOMPARE(drawing.penSize(), qint64(1));
    QCOMPARE(script->drawn(), draws);
}

// Whether the palette is the drawing's tool window, which a desktop keeps above the drawing.
static bool belongsTo(ToolWindow &palette, DrawWindow &drawing)
{
    // All must hold: visible, a Tool window with a native handle, and that handle's transient
    // parent is the drawing's handle.
    HELPER_VERIFY(palette.Visible());
    HELPER_VERIFY(palette.toolkitWindow().windowType() == Qt::Tool);
    HELPER_VERIFY(palette.toolkitWindow().windowHandle());
    HELPER_VERIFY(palette.toolkitWindow().windowHandle()->transientParent()
                  == drawing.toolkitWindow().windowHandle());
    return true;
}

void TestDrawing::paletteBelongsToTheDrawing()
{
    // As the size dialog opens them, and the palette brought back by a move after its close box.
    DrawWindow &drawing = openDrawing();
    QVERIFY(belongsTo(ToolWindow::instance(), drawing));
    fromEventLoop([&] { desktopClose(ToolWindow::instance()); });
    move(drawing, {40, 40});
    QVERIFY(ToolWindow::findOpen());
    QVERIFY(belongsTo(*ToolWindow::findOpen(), drawing));

    // A drawing closed and opened again takes a new palette, which is its own.
    fromEventLoop([&] { desktopClose(drawing); });
    QVERIFY(!DrawWindow::findOpen() && !ToolWindow::findOpen());
    DrawWindow &again = openDrawing();
    QVERIFY(belongsTo(ToolWindow::instance(), again));
}

// ---------------------------------------------------------------- drawing with the mouse

void TestDrawing::shapeGestures_data()
{
    // Each row holds a tool row, gesture points (first is the press, middle ones are drags, last
    // is the release), points that must be red, points that must stay white, and the red pixel
    // count, or -1 to skip it. For the rectangle outline, the 40×30 box loses its inside after a
    // 3-pixel border: 1200 - 34·24 = 384.
    QTest::addColumn<int>("toolRow");
    QTest::addColumn<QList<QPoint>>("gesture");   // press, drags..., release
    QTest::addColumn<QList<QPoint>>("painted");
    QTest::addColumn<QList<QPoint>>("untouched");
    QTest::addColumn<int>("pixels");

    // Size 3 pen, blue; the outline lies inside the box the two corners span.
    QTest::newRow("rectangle") << 1 << QList<QPoint>{{10, 10}, {30, 30}, {50, 40}, {50, 40}}
                               << QList<QPoint>{{10, 10}, {49, 39}, {47, 37}, {30, 10}}
                               << QList<QPoint>{{30, 25}, {50, 40}, {9, 9}} << 40 * 30 - 34 * 24;
    QTest::newRow("rectangle dragged up-left") << 1 << QList<QPoint>{{50, 40}, {10, 10}, {10, 10}}
                                               << QList<QPoint>{{10, 10}, {49, 39}}
                                               << QList<QPoint>{{30, 25}} << 40 * 30 - 34 * 24;
    QTest::newRow("filled rectangle") << 4 << QList<QPoint>{{10, 10}, {50, 40}, {50, 40}}
                                      << QList<QPoint>{{10, 10}, {30, 25}, {49, 39}}
                                      << QList<QPoint>{{50, 40}, {9, 9}} << 40 * 30;
    // The line ends at the last drag point (60,10), not at the release: 50 across plus a 3-pixel
    // pen gives 53, times 3 rows high.
    QTest::newRow("line to the last drag point") << 3 << QList<QPoint>{{10, 10}, {60, 10}, {90, 90}}
                                                 << QList<QPoint>{{10, 10}, {60, 12}}
                                                 << QList<QPoint>{{70, 70}} << 53 * 3;
    QTest::newRow("circle") << 2 << QList<QPoint>{{100, 100}, {140, 140}, {140, 140}}
                            << QList<QPoint>{{100, 120}, {120, 100}, {139, 120}}
                            << QList<QPoint>{{120, 120}, {100, 100}} << -1;
    QTest::newRow("filled circle") << 5 << QList<QPoint>{{100, 100}, {140, 140}, {140, 140}}
                                   << QList<QPoint>{{120, 120}, {100, 120}}
                                   << QList<QPoint>{{100, 100}, {139, 139}} << -1;
    // A press and release at one point draw no shape.
    QTest::newRow("click without moving: nothing") << 1 << QList<QPoint>{{10, 10}, {10, 10}}
                                                   << QList<QPoint>{} << QList<QPoint>{{10, 10}} << 0;
    // The box from 280 to 320 is clipped at the 300 edge, leaving 20×20.
    QTest::newRow("drag past the edge: clipped") << 4 << QList<QPoint>{{280, 280}, {320, 330}, {320, 330}}
                                                 << QList<QPoint>{{299, 299}, {280, 280}}
                                                 << QList<QPoint>{{279, 279}} << 20 * 20;
}

void TestDrawing::shapeGestures()
{
    QFETCH(int, toolRow);
    QFETCH(QList<QPoint>, gesture);
    QFETCH(QList<QPoint>, painted);
    QFETCH(QList<QPoint>, untouched);
    QFETCH(int, pixels);
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    choose(palette.ToolMenu(), toolRow);
    choose(palette.ColorMENU(), 1);   // red
    choose(palette.SizeMenu(), 2);    // 3
    press(drawing, gesture.first());
    // Points between the first and the last are drags; a two-point gesture has none.
    for (qsizetype i = 1; i + 1 < gesture.size(); ++i)
        drag(drawing, gesture[i]);
    release(drawing, gesture.last());
    for (const QPoint &p : painted)
        QVERIFY2(at(drawing.picture(), p.x(), p.y()) == Red, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint &p : untouched)
        QVERIFY2(at(drawing.picture(), p.x(), p.y()) == White, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    if (pixels >= 0)
        QCOMPARE(count(drawing.picture(), Red), pixels);
    // No blue at all: the rubber band shown during the drag must not reach the picture.
    QCOMPARE(count(drawing.picture(), Blue), 0);
    // The canvas shows the drawing, no rubber band left.
    QImage shown = drawing.RealCanvas().widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, drawing.picture().convertToFormat(QImage::Format_RGB32));
    // Undo takes the shape away.
    QVERIFY(choose("EditUndo"));
    QVERIFY(allWhite(drawing.picture()));
}

void TestDrawing::rubberBandStaysOffTheDrawing()
{
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    // Rectangle tool, size row 1 (size 2).
    choose(palette.ToolMenu(), 1);
    choose(palette.SizeMenu(), 1);
    press(drawing, {20, 20});
    drag(drawing, {120, 100});
    drag(drawing, {60, 50});
    // While the button is held the picture stays untouched; the band appears only on the canvas,
    // in blue.
    QVERIFY(allWhite(drawing.picture()));
    QImage shown = drawing.RealCanvas().widget()->grab().toImage();
    QCOMPARE(shown.pixel(20, 20) | 0xFF000000u, Blue);
    QCOMPARE(shown.pixel(59, 49) | 0xFF000000u, Blue);
    // The bigger band went: no trace of it, no white over the drawing.
    QCOMPARE(shown.pixel(119, 99) | 0xFF000000u, White);
    QCOMPARE(shown.pixel(100, 20) | 0xFF000000u, White);
    // Leaving the canvas shows the drawing again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(drawing.RealCanvas().widget(), &leave);
    shown = drawing.RealCanvas().widget()->grab().toImage();
    QCOMPARE(shown.pixel(20, 20) | 0xFF000000u, White);
    // Release draws the rectangle in the current colour, black, from the press point to the last
    // drag point.
    release(drawing, {60, 50});
    QCOMPARE(at(drawing.picture(), 20, 20), Black);
}

void TestDrawing::penStroke()
{
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    choose(palette.ToolMenu(), 0);
    choose(palette.SizeMenu(), 1);   // 2
    move(drawing, {10, 10});
    click(drawing, {10, 10});        // pen down: a dot
    QVERIFY(drawing.gesture().penDown());
    // A size-2 dot is 2×2, so 4 pixels.
    QCOMPARE(count(drawing.picture(), Black), 4);
    move(drawing, {40, 10});
    move(drawing, {40, 30});
    QCOMPARE(at(drawing.picture(), 25, 11), Black);
    QCOMPARE(at(drawing.picture(), 41, 20), Black);
    // Hover moves while the pen is down draw lines: 32 columns by 2 for the segment across, then
    // 20 more rows by 2 for the segment down.
    QCOMPARE(count(drawing.picture(), Black), 32 * 2 + 20 * 2);
    // A click while the pen is down lifts it, and the hover after that draws nothing.
    click(drawing, {40, 30});        // pen up: draws nothing
    QVERIFY(!drawing.gesture().penDown());
    move(drawing, {80, 80});
    QCOMPARE(count(drawing.picture(), Black), 32 * 2 + 20 * 2);
    // Undo takes the whole stroke away.
    QVERIFY(choose("EditUndo"));
    QVERIFY(allWhite(drawing.picture()));
}

void TestDrawing::pressesWithoutChangeTakeNoUndoCopy()
{
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    choose(palette.ToolMenu(), 4);
    press(drawing, {10, 10});
    release(drawing, {30, 30});       // a black square; the undo copy is white
    // No tool: the press keeps the undo copy.
    drawing.setTool(DrawingTool::None);
    click(drawing, {100, 100});
    QVERIFY(choose("EditUndo"));
    QVERIFY(allWhite(drawing.picture()));
    QVERIFY(allWhite(drawing.undoCopy()));
}

void TestDrawing::freeRerollsOnEveryMove()
{
    Random::setSource(std::make_unique<ScriptedRandom>(QList<double>{0.5, 0.5, 0.999, 0.5}));
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    choose(palette.ColorMENU(), 8);
    choose(palette.SizeMenu(), 10);
    move(drawing, {5, 5});
    // red 127, green 127, blue 127 + 254.7 → 381, clamped; size ⌊5·0.5 + 1⌋.
    QCOMPARE(drawing.colour(), QColor(127, 127, 255));
    QCOMPARE(drawing.penSize(), qint64(3));
}

// ---------------------------------------------------------------- picture commands

void TestDrawing::fillAndUndo()
{
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    // Tool row 2 is Circle (code 4) and size row 5 is size 6; the fill must leave both alone.
    choose(palette.ToolMenu(), 2);
    choose(palette.SizeMenu(), 5);
    choose(palette.ColorMENU(), 1);
    palette.Fill().Push();
    QCOMPARE(count(drawing.picture(), Red), 300 * 300);
    choose(palette.ColorMENU(), 3);
    palette.Fill().Push();
    QCOMPARE(count(drawing.picture(), Blue), 300 * 300);
    // The canvas grab shows the new blue fill at once.
    QVERIFY(drawing.RealCanvas().widget()->grab().toImage().pixel(150, 150) == qRgb(0, 0, 255));
    QVERIFY(choose("EditUndo"));
    QCOMPARE(count(drawing.picture(), Red), 300 * 300);
    // Fill left the tool and the pen alone.
    QCOMPARE(qint64(drawing.gesture().tool()), qint64(4));
    QCOMPARE(drawing.penSize(), qint64(6));
}

void TestDrawing::openPicture()
{
    const QString path = dir.filePath("wide.png");
    QImage wide(600, 150, QImage::Format_RGB32);
    wide.fill(Qt::white);
    // The left half is painted red, so the checks can tell scaling across from scaling down.
    QPainter(&wide).fillRect(0, 0, 300, 150, Qt::red);   // the left half red
    QVERIFY(wide.save(path));
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    choose(palette.ColorMENU(), 3);
    palette.Fill().Push();
    fakes->dialogs->openAnswers << path;
    palette.OpenPicture().Push();
    // The open dialog is asked for every file type.
    QCOMPARE(fakes->dialogs->openFilters, QStringList{"accept/all"});
    QCOMPARE(drawing.picture().size(), QSize(300, 300));
    // Shrunk across, stretched down: the left half red over the whole height.
    QCOMPARE(at(drawing.picture(), 10, 290), Red);
    QCOMPARE(at(drawing.picture(), 140, 10), Red);
    QCOMPARE(at(drawing.picture(), 160, 150), White);
    QCOMPARE(at(drawing.picture(), 290, 290), White);
    QVERIFY(choose("EditUndo"));
    QCOMPARE(count(drawing.picture(), Blue), 300 * 300);
}

void TestDrawing::openPictureFailures()
{
    const QString text = dir.filePath("note.txt");
    QVERIFY(writeFile(text, "not a picture"));
    const QString bomb = dir.filePath("bomb.png");
    QVERIFY(writeFile(bomb, pngDeclaring(60000, 60000)));
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    choose(palette.ColorMENU(), 1);
    palette.Fill().Push();   // undo copy white, drawing red
    // Cancel (empty), a text file, a missing file, a folder, and a PNG declaring 60000 × 60000:
    // none may touch the picture or the undo copy.
    for (const QString &answer : {QString(), text, dir.filePath("missing.png"), dir.path(), bomb}) {
        fakes->dialogs->openAnswers << answer;
        palette.OpenPicture().Push();
        QCOMPARE(count(drawing.picture(), Red), 300 * 300);
        QVERIFY(allWhite(drawing.undoCopy()));
    }
    // Cancel says nothing; the others name the file.
    QCOMPARE(fakes->dialogs->messages.size(), 4);
    QVERIFY(fakes->dialogs->messages[0].contains("note.txt"));
    QVERIFY(fakes->dialogs->messages[1].contains("missing.png"));
    QVERIFY(fakes->dialogs->messages[3].contains("bomb.png"));
    QVERIFY(fakes->dialogs->messages[3].contains("60000 × 60000"));

    // Too large in the program's words, whatever the name: a TGA known by its header alone,
    // and a picture within the pixel bound whose 16 bits a channel would take 1.6 GB.
    const QString tga = dir.filePath("bomb");
    QVERIFY(writeFile(tga, pictureDeclaring("tga", 60000, 60000).chopped(26)));
    const QString deep = dir.filePath("deep.png");
    QVERIFY(writeFile(deep, pngDeclaring(14000, 14000, 16, 2)));
    fakes->dialogs->messages.clear();
    for (const QString &answer : {tga, deep}) {
        fakes->dialogs->openAnswers << answer;
        palette.OpenPicture().Push();
        QCOMPARE(count(drawing.picture(), Red), 300 * 300);
        QVERIFY(allWhite(drawing.undoCopy()));
    }
    QCOMPARE(fakes->dialogs->messages,
             (QStringList{QStringLiteral("「bomb」を絵として開けませんでした。\n大きすぎる絵です（60000 × 60000 ピクセル）。"),
                          QStringLiteral("「deep.png」を絵として開けませんでした。\n大きすぎる絵です（14000 × 14000 ピクセル）。")}));
}

// Written over with a blue picture while the red one is read: the drawing shows one picture, never
// rows of both, and Save JPEG writes that one.
void TestDrawing::pictureRewrittenWhileOpenedIsNotMixed()
{
    const QString path = dir.filePath("rewritten.bmp");
    QImage red(1600, 1000, QImage::Format_RGB32);
    red.fill(Red);
    QImage blue(1600, 1000, QImage::Format_RGB32);
    blue.fill(Blue);
    QVERIFY(red.save(path));
    QByteArray blueBytes;
    {
        QBuffer buffer(&blueBytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(blue.save(&buffer, "bmp"));
    }
    // Same length, as Rewrite requires, so the overwrite leaves the file size unchanged.
    QCOMPARE(blueBytes.size(), QFileInfo(path).size());
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The trigger sits halfway through the bytes, so a reader that mixed the two versions would
    // end up with both red and blue rows.
    rewrite = {QFile::encodeName(path), info.st_ino, blueBytes.size() / 2, blueBytes};
    DrawWindow &drawing = openDrawing();
    ToolWindow &palette = ToolWindow::instance();
    fakes->dialogs->openAnswers << path;
    palette.OpenPicture().Push();
    // An inode of 0 shows the overwrite really fired during the open.
    QCOMPARE(rewrite.inode, ino_t(0));
    // Every pixel is blue: the picture shown comes wholly from one version, the newer one.
    const int blues = count(drawing.picture(), Blue);
    QVERIFY2(blues == 300 * 300,
             qPrintable(QStringLiteral("%1 blue, %2 red").arg(blues).arg(count(drawing.picture(), Red))));
    fakes->dialogs->saveAnswers << dir.filePath("saved.jpg");
    palette.PushButton2().Push();
    const QImage saved(dir.filePath("saved.jpg"));
    QCOMPARE(saved.size(), QSize(300, 300));
    // JPEG is lossy, so the corners are checked with margins instead of exact values.
    for (const QPoint corner : {QPoint(2, 2), QPoint(297, 2), QPoint(2, 297), QPoint(297, 297)})
        QVERIFY(qBlue(saved.pixel(corner)) > 200 && qRed(saved.pixel(corner)) < 60);
}

void TestDrawing::saveJpeg()
{
    DrawWindow &drawing = openDrawing(200, 100);
    ToolWindow &palette = ToolWindow::instance();
    choose(palette.ColorMENU(), 1);
    palette.Fill().Push();
    QVERIFY(drawing.hasUnsavedChanges());
    // Cancelled: nothing written.
    palette.PushButton2().Push();
    QVERIFY(drawing.hasUnsavedChanges());
    // A name without suffix gets ".jpg".
    fakes->dialogs->saveAnswers << dir.filePath("plain");
    palette.PushButton2().Push();
    // The suffix is added before writing, so no file exists under the bare name.
    QVERIFY(!QFileInfo::exists(dir.filePath("plain")));
    QImage saved(dir.filePath("plain.jpg"));
    QCOMPARE(saved.size(), QSize(200, 100));
    // A margin is allowed for JPEG loss in the red fill.
    QVERIFY(qRed(saved.pixel(100, 50)) > 240 && qGreen(saved.pixel(100, 50)) < 15);
    QVERIFY(!drawing.hasUnsavedChanges());
    QVERIFY(fakes->dialogs->messages.isEmpty());
}

void TestDrawing::saveJpegFailureKeepsTheOldFile()
{
    const QString old = dir.filePath("old.jpg");
    QVERIFY(writeFile(old, "old bytes"));
    const QString blocked = dir.filePath("afile");
    QVERIFY(writeFile(blocked, "x"));
    DrawWindow &drawing = openDrawing();
    ToolWindow::instance().Fill().Push();
    // A folder that cannot be written: its parent is a file.
    fakes->dialogs->saveAnswers << blocked + "/in.jpg";
    ToolWindow::instance().PushButton2().Push();
    // The one message names the file that could not be written, and the drawing stays marked as
    // changed.
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    QVERIFY(fakes->dialogs->messages[0].contains("in.jpg"));
    QVERIFY(drawing.hasUnsavedChanges());
    // Over an existing picture: replaced whole.
    fakes->dialogs->saveAnswers << old;
    ToolWindow::instance().PushButton2().Push();
    // The old text file is replaced by a full 300×300 picture, which then reads back.
    QCOMPARE(QImage(old).size(), QSize(300, 300));
    QVERIFY(!drawing.hasUnsavedChanges());
}

// ---------------------------------------------------------------- patterns

void TestDrawing::patternsAndUndo_data()
{
    // Each row: which button (Generator or Auto), the size row, and whether the push should change
    // pixels.
    QTest::addColumn<bool>("generator");
    QTest::addColumn<int>("sizeRow");
    QTest::addColumn<bool>("draws");
    for (int row = 0; row < 10; ++row) {
        QTest::newRow(qPrintable(QString("Auto %1").arg(row + 1))) << false << row << true;
        QTest::newRow(qPrintable(QString("Generator %1").arg(row + 1))) << true << row << true;
    }
    // "Free" with a draw under 0.1 gives size 0: the undo copy only.
    QTest::newRow("Auto, size 0") << false << 10 << false;
    QTest::newRow("Generator, size 0") << true << 10 << false;
}

void TestDrawing::patternsAndUndo()
{
    QFETCH(bool, generator);
    QFETCH(int, sizeRow);
    QFETCH(bool, draws);
    // A draw of 0.05 on row 10 gives size 0; the other rows use seed 42, so their patterns repeat
    // between runs.
    if (sizeRow == 10)
        Random::setSource(std::make_unique<ScriptedRandom>(QList<double>{0.05}));
    else
        Random::setSource(std::make_unique<SeededRandom>(42));
    DrawWindow &drawing = openDrawing(120, 90);
    ToolWindow &palette = ToolWindow::instance();
    choose(palette.ColorMENU(), 1);
    palette.Fill().Push();
    choose(palette.SizeMenu(), sizeRow);
    drawing.discardChanges();   // as if just saved
    (generator ? palette.Generator() : palette.Auto()).Push();
    const QImage after = drawing.picture();
    QCOMPARE(drawing.penSize(), qint64(sizeRow == 10 ? 0 : sizeRow + 1));
    // Drawing rows only need some pixel to leave red; the exact pattern depends on the seed.
    if (draws)
        QVERIFY(count(after, Red) < 120 * 90);
    else
        QCOMPARE(count(after, Red), 120 * 90);
    // A size that picks no recipe leaves nothing to save.
    QCOMPARE(drawing.hasUnsavedChanges(), draws);
    // Shown at once, without a move.
    QImage shown = drawing.RealCanvas().widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, after.convertToFormat(QImage::Format_RGB32));
    QVERIFY(choose("EditUndo"));
    QCOMPARE(count(drawing.picture(), Red), 120 * 90);
}

// Builds the application object and runs every private slot in order.
QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
