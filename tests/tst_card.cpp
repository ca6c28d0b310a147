// The presentation card and its palette, driven as the user drives them: the palette's buttons
// and fields, the card's resizing, the Format menu and its shortcuts.

#include "app/App.h"
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "app/ShortcutFilter.h"
#include "app/Startup.h"
#include "card/ExWindow.h"
#include "card/PowerWindow.h"
#include "card/model/CardLayout.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "editor/TextWindow.h"
#include "editor/model/FormatTables.h"
#include "platform/FontMap.h"
#include "support/Checks.h"
#include "support/Documents.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

// Registers CardPicture with Qt's meta-type system so that it can serve as a QTest data column, as
// in pictureButtonAndReset_data.
Q_DECLARE_METATYPE(CardPicture)

namespace {

// The same two names go to the Format menu's font list in initTestCase and to the fake font list
// in init, so FontFontname item 1 stands for "IPAGothic" in fontCommand.
const QStringList fontNames{QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")};

// Builds the control's rectangle from its own Left/Top/Width/Height, so layouts can be compared
// whole with QCOMPARE against a QRect.
QRect placeOf(const Control &control)
{
    return QRect(control.Left(), control.Top(), control.Width(), control.Height());
}

// Width is set before height, so the card passes through one intermediate size between the two
// calls.
void resizeCard(PowerWindow &card, QSize size)
{
    card.setWidth(size.width());
    card.setHeight(size.height());
}

// The card's content as it shows on screen.
QImage shot(PowerWindow &card)
{
    // Converted to RGB32 so that pixelColor readings do not depend on the grabbed pixmap's own
    // format or alpha.
    return card.contentArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each key goes where the keyboard is at that moment, the platform's own work done between keys.
bool typeWhereTheKeyboardIs(const QString &keys)
{
    // Sends each character as its own key event to the widget that has the focus at that moment,
    // so a key that moves the focus or builds a window sends the following keys to the new target.
    for (const QChar key : keys) {
        QWidget *target = QApplication::focusWidget();
        HELPER_VERIFY2(target, "nothing has the keyboard");
        // Key_unknown with the character as text makes the key arrive as typed text, not as a
        // shortcut.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
        // Three rounds of event processing between keys let any window that a key opened, mapped
        // or activated settle before the next key goes out.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    return true;
}

// Compares red, green and blue separately; alpha is ignored. With the default 12, (200, 60, 40)
// and (210, 52, 40) are near, and (200, 60, 55) is not.
bool near(QColor a, QColor b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Collects the captions of the checked text-colour items, so a test can assert that exactly one
// mark remains after a choice.
QStringList colourMarks()
{
    QStringList marked;
    for (int i = 0; i < FormatTables::TextColourCount; ++i)
        if (MenuItems::MyTextColor(i)->isChecked())
            marked << MenuItems::MyTextColor(i)->text();
    return marked;
}

// Works like colourMarks for the size items; an empty list means that no size is marked.
QStringList sizeMarks()
{
    QStringList marked;
    for (int i = 0; i < FormatTables::TextSizeCount; ++i)
        if (MenuItems::Size(i)->isChecked())
            marked << MenuItems::Size(i)->text();
    return marked;
}

// Maps a picture place to the canvas that shows it; BackDrop has no canvas, so callers check the
// card's own backdrop for it instead.
Canvas *canvasOf(PowerWindow &card, CardPicture place)
{
    switch (place) {
    case CardPicture::BackDrop: return nullptr;
    case CardPicture::Canvas1: return &card.Canvas1();
    case CardPicture::Canvas2: return &card.Canvas2();
    case CardPicture::Canvas3: return &card.Canvas3();
    case CardPicture::Canvas4: return &card.Canvas4();
    case CardPicture::CenterCanvas: return &card.CenterCanvas();
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}

// Counts the times the watched window is hidden.
struct HideWatch : QObject
{
    // The number of Hide events seen; tests expect 0 to show that the window stayed mapped
    // throughout.
    int hidden = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        hidden += event->type() == QEvent::Hide ? 1 : 0;
        // Returning false leaves the event to be delivered as usual; the filter only counts.
        return false;
    }
};

} // namespace

class TestCard : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: sets the font substitutions, the shortcut filter and the font menu, then writes
    // the large camera photo that later tests load.
    void initTestCase();
    // Runs before each test: fresh fakes, every menu mark cleared and card mode off, so no check
    // carries over from the previous test.
    void init();
    // Closes every window before the fakes go, so no window still refers to them during teardown.
    void cleanup();

    void opensWithItsLayoutAndPalette();
    void paletteIsTheCardsToolWindow();
    void frameAtTheScreensCorner();
    void resizeRule_data();
    void resizeRule();
    void labelsComeBackAfterShrinking();
    void pictureIsStretchedToItsCanvas();
    void pictureWithTransparencyIsDrawnOnce();

    void paletteDesign();
    void returnPressesBackDropPicture();
    void pictureButtonAndReset_data();
    void pictureButtonAndReset();
    void cancelledOrUnreadablePictureChangesNothing_data();
    void cancelledOrUnreadablePictureChangesNothing();
    void cameraPhotoShowsOnTheCard();
    void deepPictureIsKeptAtEightBits();

    void fieldsCopyTheirWholeText();
    void fieldsTakeTheCardsColour();
    void keysAfterTheCardClosedStayInTheField_data();
    void keysAfterTheCardClosedStayInTheField();
    void paletteStepsBackOnceTheUserTurnsAway_data();
    void paletteStepsBackOnceTheUserTurnsAway();
    void exitEndsCardMode_data();
    void exitEndsCardMode();

    void colourCommand_data();
    void colourCommand();
    void colourPicker_data();
    void colourPicker();
    void fontCommand();
    void sizeCommand();
    void setSizemenu_data();
    void setSizemenu();
    void styleCommands_data();
    void styleCommands();
    void commandsReachThePaletteOnlyForColourAndFont();
    void paletteInFrontServesNoFormatItems();

private:
    // Returns the card; the tests expect PowerWindow::instance() alone to bring up the card and
    // its palette.
    PowerWindow &openCard();
    // Saves the picture as PNG in the temporary folder and returns its path, or an empty string if
    // saving failed; callers check for empty.
    QString writePicture(const QString &name, const QImage &picture);

    std::unique_ptr<ScopedFakes> fakes;
    // Temporary folder for every picture and file the tests write; it is removed when the test
    // object goes.
    QTemporaryDir dir;
    // A camera's photo of 8256 x 5504 pixels (45 million): its left third in one colour, the
    // rest in another.
    QString cameraPhoto;
    // The photo's two colours, each chosen far enough from the other that a tolerance of 24 still
    // tells them apart after JPEG compression.
    const QColor cameraLeft{200, 60, 40};
    const QColor cameraRight{40, 90, 200};
};

void TestCard::initTestCase()
{
    FontMap::installSubstitutions();
    QApplication::setQuitOnLastWindowClosed(false);
    // Application start-up runs before the shortcut filter and font list are installed, and with
    // quit-on-last-window off, so closing a card in cleanup does not end the test process.
    Startup::EarlyStartup();
    ShortcutFilter::install();
    // Adds the fake fonts to the Format menu, so that FontFontname(i) follows fontNames.
    Menu::instance().growFontList(FakeFonts(fontNames));
    // The folder must exist before the camera photo is written into it below.
    QVERIFY(dir.isValid());

    // 8256 x 5504 pixels with the left 2752 columns (8256 / 3) in cameraLeft, so after loading the
    // test can tell the left third from the rest.
    QImage photo(8256, 5504, QImage::Format_RGB32);
    photo.fill(cameraRight);
    QPainter(&photo).fillRect(0, 0, 8256 / 3, 5504, cameraLeft);
    cameraPhoto = dir.filePath("camera.jpg");
    QImageWriter writer(cameraPhoto, "jpeg");
    // Quality 20 keeps the JPEG small on disk; the pixel count, not the file size, is what the
    // card must cope with.
    writer.setQuality(20);
    QVERIFY(writer.write(photo));
}

void TestCard::init()
{
    // The fakes answer the dialogs and list the fonts; each test starts with empty answer queues.
    fakes = std::make_unique<ScopedFakes>();
    fakes->fonts->names = fontNames;
    // Clears every mark, so that marks checked by one test cannot satisfy colourMarks or sizeMarks
    // in the next.
    for (MenuItem *item : Menu::instance().allItems())
        item->setChecked(false);
    // Card mode is forced off, so exitEndsCardMode starts from the state Expower_Action expects.
    App::instance().PowerWin = false;
}

void TestCard::cleanup()
{
    closeAllWindows();
    fakes.reset();
}

PowerWindow &TestCard::openCard()
{
    // The same object each call while a card is open; tests compare addresses to check that no
    // second card was made.
    PowerWindow &card = PowerWindow::instance();
    return card;
}

QString TestCard::writePicture(const QString &name, const QImage &picture)
{
    // A failed save returns an empty path, which callers catch with QVERIFY before queuing the
    // path as a dialog answer.
    const QString path = dir.filePath(name);
    if (!picture.save(path, "PNG"))
        return QString();
    return path;
}

// ---- the card window -------------------------------------------------------------------------

void TestCard::opensWithItsLayoutAndPalette()
{
    // Checks the designed size, position, control places, stacking, text fonts and the single
    // card.
    PowerWindow &card = openCard();
    QCOMPARE(card.Title(), QString("Virid-Card"));
    QCOMPARE(QSize(card.Width(), card.Height()), QSize(800, 600));
    // At the top left, with the menu bar above the content kept on the screen.
    QVERIFY(card.Left() <= 2);
    // The content's Top is the toolkit window's y plus the menu bar's height, so the menu bar sits
    // above the content and both stay on the screen.
    QCOMPARE(card.Top(), card.toolkitWindow().geometry().y() + card.menuBarView()->height());
    QVERIFY(card.toolkitWindow().geometry().y() >= 0 && card.toolkitWindow().geometry().y() <= 2);
    // At 800 x 600 each quadrant is 400 x 300 and the centre canvas spans the middle 400 columns
    // at full height.
    QCOMPARE(placeOf(card.Canvas1()), QRect(0, 0, 400, 300));
    QCOMPARE(placeOf(card.Canvas2()), QRect(400, 0, 400, 300));
    QCOMPARE(placeOf(card.Canvas3()), QRect(0, 300, 400, 300));
    QCOMPARE(placeOf(card.Canvas4()), QRect(400, 300, 400, 300));
    QCOMPARE(placeOf(card.CenterCanvas()), QRect(200, 0, 400, 600));
    QCOMPARE(placeOf(card.TextMain()), QRect(100, 250, 700, 300));
    QCOMPARE(placeOf(card.Textcredit()), QRect(100, 380, 700, 200));
    QCOMPARE(placeOf(card.TextTitle()), QRect(100, 70, 650, 700));

    // Stacked in creation order: the centre over the quadrants, the texts over all.
    const QStringList order{"Canvas1", "Canvas2", "Canvas3", "Canvas4", "CenterCanvas",
                            "TextMain", "TextTitle", "Textcredit"};
    // controls() lists the controls in the order they were made; the expected order matches the
    // stacking rule above.
    QStringList made;
    for (Control *control : card.controls())
        made << control->Name();
    QCOMPARE(made, order);
    // Sibling widgets are painted in the order of their parent's children list, later ones on top,
    // so a higher index means drawn over.
    const QObjectList stacked = card.contentArea()->children();
    QVERIFY(stacked.indexOf(card.CenterCanvas().widget()) > stacked.indexOf(card.Canvas4().widget()));
    QVERIFY(stacked.indexOf(card.TextMain().widget()) > stacked.indexOf(card.CenterCanvas().widget()));

    for (Label *label : {&card.TextMain(), &card.TextTitle(), &card.Textcredit()}) {
        QCOMPARE(label->TextFont(), QString("平成明朝"));
        QCOMPARE(label->TextColor(), QColor(Qt::black));
        // No filled background, so the canvases and pictures show through around the text.
        QVERIFY(!label->label()->autoFillBackground());
    }
    QCOMPARE(card.TextMain().Text(), QString("MAIN TEXT"));
    QCOMPARE(card.TextMain().TextSize(), 96.0);
    QCOMPARE(card.TextTitle().TextSize(), 72.0);
    QVERIFY(card.TextTitle().Text().startsWith("Title"));
    QCOMPARE(card.TXcolor, QColor(Qt::black));
    // 0 is the card's starting size setting before any Size command.
    QCOMPARE(card.TXsize, 0);

    // Naming the card while the palette built inside its opening got this card, not a second.
    QVERIFY(ExWindow::findOpen());
    // Counts the open PowerWindows; a second would mean the palette, built while the card was
    // opening, created a card of its own.
    int cards = 0;
    for (Window *window : Window::openWindows())
        cards += qobject_cast<PowerWindow *>(window) ? 1 : 0;
    QCOMPARE(cards, 1);
    QCOMPARE(&PowerWindow::instance(), &card);
}

void TestCard::resizeRule_data()
{
    // Each row gives the card size and the expected quadrant size, centre canvas, main text and
    // credit rectangles.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("quadrant");
    QTest::addColumn<QRect>("centre");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("credit");

    // For W x H the rows follow: quadrant W/2 x H/2, centre at (W/4, 0) of size W/2 x H, main text
    // (100, 250, W - 100, H - 300), credit (100, 380, W - 100, H - 400); 1000 x 700 gives 500 x
    // 350, (250, 0, 500, 700), (100, 250, 900, 400) and (100, 380, 900, 300).
    QTest::newRow("1000 x 700") << QSize(1000, 700) << QSize(500, 350) << QRect(250, 0, 500, 700)
                                << QRect(100, 250, 900, 400) << QRect(100, 380, 900, 300);
    // Halves truncated: the right-most column and the bottom row belong to no quadrant.
    QTest::newRow("801 x 601") << QSize(801, 601) << QSize(400, 300) << QRect(200, 0, 400, 601)
                               << QRect(100, 250, 701, 301) << QRect(100, 380, 701, 201);
    // Returning to the opening size must give the opening layout back, not keep values from an
    // earlier size.
    QTest::newRow("back to 800 x 600") << QSize(800, 600) << QSize(400, 300) << QRect(200, 0, 400, 600)
                                       << QRect(100, 250, 700, 300) << QRect(100, 380, 700, 200);
    // At 64 x 64 the text rule would give negative sizes (64 - 300), so these rows carry null
    // rectangles and the test skips the text checks.
    QTest::newRow("64 x 64") << QSize(64, 64) << QSize(32, 32) << QRect(16, 0, 32, 64) << QRect()
                             << QRect();
}

void TestCard::resizeRule()
{
    QFETCH(QSize, size);
    QFETCH(QSize, quadrant);
    QFETCH(QRect, centre);
    QFETCH(QRect, main);
    QFETCH(QRect, credit);

    PowerWindow &card = openCard();
    // Starting from an unrelated size makes the final layout come from the rule, not from whatever
    // the card already had.
    resizeCard(card, QSize(1234, 987));   // somewhere else first
    resizeCard(card, size);
    QCOMPARE(QSize(card.Width(), card.Height()), size);

    // The quadrants tile from the top left: Canvas2 starts at x = w, Canvas3 at y = h and Canvas4
    // at (w, h).
    const int w = quadrant.width();
    const int h = quadrant.height();
    QCOMPARE(placeOf(card.Canvas1()), QRect(QPoint(0, 0), quadrant));
    QCOMPARE(placeOf(card.Canvas2()), QRect(QPoint(w, 0), quadrant));
    QCOMPARE(placeOf(card.Canvas3()), QRect(QPoint(0, h), quadrant));
    QCOMPARE(placeOf(card.Canvas4()), QRect(QPoint(w, h), quadrant));
    QCOMPARE(placeOf(card.CenterCanvas()), centre);
    // The pure layout function has to give the same centre as the live card.
    QCOMPARE(CardLayout::canvasesFor(size).centre, centre);
    // Checked only where the data row gives a rectangle; see the 64 x 64 row.
    if (!main.isNull()) {
        QCOMPARE(placeOf(card.TextMain()), main);
        QCOMPARE(placeOf(card.Textcredit()), credit);
    }
    // The title keeps its designed place whatever the card size.
    QCOMPARE(placeOf(card.TextTitle()), QRect(100, 70, 650, 700));
}

// Shrinking to 64 x 64 drives the text rule negative; growing again must restore the 1000 x 700
// rectangles.
void TestCard::labelsComeBackAfterShrinking()
{
    PowerWindow &card = openCard();
    resizeCard(card, QSize(64, 64));
    resizeCard(card, QSize(1000, 700));
    QCOMPARE(placeOf(card.TextMain()), QRect(100, 250, 900, 400));
    QCOMPARE(placeOf(card.Textcredit()), QRect(100, 380, 900, 300));
    QCOMPARE(placeOf(card.TextTitle()), QRect(100, 70, 650, 700));
    QCOMPARE(placeOf(card.Canvas4()), QRect(500, 350, 500, 350));
}

void TestCard::pictureIsStretchedToItsCanvas()
{
    // Four coloured quarters, square: stretched to 400 x 300 they stay quarters of the canvas.
    QImage quarters(100, 100, QImage::Format_RGB32);
    // A 100 x 100 picture: red top left, green top right, blue bottom left, yellow bottom right.
    quarters.fill(Qt::red);
    QPainter paint(&quarters);
    paint.fillRect(50, 0, 50, 50, Qt::green);
    paint.fillRect(0, 50, 50, 50, Qt::blue);
    paint.fillRect(50, 50, 50, 50, Qt::yellow);
    // The painter must be ended before the image is handed to the card, or the image would still
    // be in use.
    paint.end();

    // The texts are cleared next so that they do not cover the sampled pixels.
    PowerWindow &card = openCard();
    for (Label *label : {&card.TextMain(), &card.TextTitle(), &card.Textcredit()})
        label->setText(QString());
    card.setPicture(CardPicture::Canvas1, quarters);
    // The card keeps the picture at its own size; stretching happens only when it is painted.
    QCOMPARE(card.picture(CardPicture::Canvas1).size(), QSize(100, 100));

    const struct
    {
        QSize size;
        QSize quadrant;
    } steps[] = {{QSize(800, 600), QSize(400, 300)}, {QSize(1000, 700), QSize(500, 350)}};
    for (const auto &step : steps) {
        resizeCard(card, step.size);
        const QImage seen = shot(card);
        const int w = step.quadrant.width();
        const int h = step.quadrant.height();
        // Corner samples sit 1 to 2 pixels inside the quadrant, away from any smoothing at its
        // edges.
        QVERIFY(near(seen.pixelColor(1, 1), Qt::red));
        QVERIFY(near(seen.pixelColor(w - 2, 1), Qt::green));
        QVERIFY(near(seen.pixelColor(1, h - 2), Qt::blue));
        QVERIFY(near(seen.pixelColor(w - 2, h - 2), Qt::yellow));
        // The quarters meet at the canvas's middle, not at a square's.
        QVERIFY(near(seen.pixelColor(w / 2 - 4, h / 2 - 4), Qt::red));
        QVERIFY(near(seen.pixelColor(w / 2 + 4, h / 2 + 4), Qt::yellow));
        // Nothing of it beyond its quadrant.
        QVERIFY(!near(seen.pixelColor(w + 2, 1), Qt::green, 60));
        QVERIFY(!near(seen.pixelColor(1, h + 2), Qt::blue, 60));
    }
}

// Checks that a half-transparent picture is blended over the plain background only once, on a
// canvas and as the backdrop.
void TestCard::pictureWithTransparencyIsDrawnOnce()
{
    PowerWindow &card = openCard();
    for (Label *label : {&card.TextMain(), &card.TextTitle(), &card.Textcredit()})
        label->setText(QString());
    // The background colour at (50, 50) before any picture, used to compute the expected blend.
    const QColor plain = shot(card).pixelColor(50, 50);

    QImage veil(400, 300, QImage::Format_ARGB32);
    // Alpha 128 is about half, so the expected colour is the average of red and the plain colour.
    veil.fill(QColor(255, 0, 0, 128));
    for (CardPicture place : {CardPicture::Canvas1, CardPicture::BackDrop}) {
        // Both places are cleared each round, so only the picture set below is drawn.
        card.setPicture(CardPicture::Canvas1, QImage());
        card.setPicture(CardPicture::BackDrop, QImage());
        card.setPicture(place, veil);
        const QColor seen = shot(card).pixelColor(50, 50);
        // Half red over the plain background, once: a second copy under it would be redder.
        const QColor once((plain.red() + 255) / 2, plain.green() / 2, plain.blue() / 2);
        QVERIFY2(near(seen, once, 6), qPrintable(seen.name()));
    }
}

// ---- the palette -----------------------------------------------------------------------------

void TestCard::paletteIsTheCardsToolWindow()
{
    // A desktop keeps a tool window above the window it is transient for; the palette must be
    // shown only after the card, or the desktop would not know the card yet.
    QList<QWidget *> shownInOrder;
    // Event filter that records, in order, each widget receiving a Show event.
    struct ShowWatch : QObject
    {
        QList<QWidget *> *order;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && event->type() == QEvent::Show)
                order->append(widget);
            return false;
        }
    } watch;
    watch.order = &shownInOrder;
    // Installed on the application, the filter sees the Show events of every widget, the card's
    // and the palette's among them.
    qApp->installEventFilter(&watch);
    PowerWindow &card = openCard();
    qApp->removeEventFilter(&watch);
    ExWindow *palette = ExWindow::findOpen();
    QVERIFY(palette && palette->Visible());
    QVERIFY(shownInOrder.indexOf(&card) >= 0);
    // lastIndexOf allows the palette to be shown more than once, as long as its last showing comes
    // after the card's.
    QVERIFY(shownInOrder.indexOf(&card) < shownInOrder.lastIndexOf(palette));
    QCOMPARE(palette->toolkitWindow().windowType(), Qt::Tool);
    QVERIFY(palette->toolkitWindow().windowHandle());
    // The palette's native window is transient for the card's, which is what keeps it above the
    // card.
    QCOMPARE(palette->toolkitWindow().windowHandle()->transientParent(), card.toolkitWindow().windowHandle());
    // Its place and its close box stay as designed.
    QCOMPARE(QPoint(palette->Left(), palette->Top()), QPoint(600, 45));
    QVERIFY(palette->CloseButton());
    QVERIFY(palette->toolkitWindow().windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

void TestCard::frameAtTheScreensCorner()
{
    PowerWindow &card = openCard();
    // The frame, title bar and close box included, starts at the screen's corner.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Window managers place frames asynchronously, so the test waits for the frame's corner to
    // reach the available area's corner before comparing.
    QVERIFY(waitUntil([&] { return card.toolkitWindow().frameGeometry().topLeft() == area.topLeft(); }));
    QCOMPARE(card.toolkitWindow().frameGeometry().topLeft(), area.topLeft());
    // The content starts below the title bar, so its Top is below the area's top.
    QVERIFY(card.Top() > area.top());
}

void TestCard::paletteDesign()
{
    // Asking for the palette alone must also bring up the card, as the next check shows.
    ExWindow &palette = ExWindow::instance();
    QVERIFY(PowerWindow::findOpen());   // its fields named the card
    QCOMPARE(palette.Title(), QString("ExTools"));
    QCOMPARE(QPoint(palette.Left(), palette.Top()), QPoint(600, 45));
    QCOMPARE(QSize(palette.Width(), palette.Height()), QSize(115, 405));
    // The palette has a fixed size and no menu bar of its own.
    QVERIFY(!palette.Resizeable());
    QVERIFY(!palette.menuBarView());

    // One row per control in creation order; the row's index is also the expected tab index. Three
    // buttons are defaults: BDButton, CenterButton and ExitButton.
    const struct
    {
        const char *name;
        const char *caption;
        QRect place;
        bool isDefault;
    } buttons[] = {
        {"BDButton", "BackDrop Picture", {3, 55, 100, 20}, true},
        {"C1Button", "C1", {3, 8, 50, 23}, false},
        {"C2Button", "C2", {53, 8, 50, 23}, false},
        {"C3Button", "C3", {3, 30, 50, 23}, false},
        {"C4Button", "C4", {53, 30, 50, 23}, false},
        {"PushButton1", "reset1", {3, 89, 50, 20}, false},
        {"PushButton2", "reset2", {53, 89, 50, 20}, false},
        {"PushButton3", "reset3", {3, 107, 50, 20}, false},
        {"PushButton4", "reset4", {53, 107, 50, 20}, false},
        {"PushButton5", "BackDrop Reset", {5, 128, 100, 20}, false},
        {"TitleField", "Title", {0, 158, 106, 22}, false},
        {"MainField", "Main Text", {0, 194, 106, 22}, false},
        {"CreditField", "Credit", {0, 228, 106, 22}, false},
        {"CenterButton", "Center Picture", {0, 259, 100, 20}, true},
        {"PushButton7", "Center Reset", {0, 278, 100, 20}, false},
        {"ExitButton", "Exit Virid-Card", {6, 344, 100, 20}, true},
    };
    // Exactly 16 controls, so every row in the table is matched and none is left over.
    const QList<Control *> made = palette.controls();
    QCOMPARE(made.size(), 16);
    for (qsizetype i = 0; i < made.size(); ++i) {
        const auto &row = buttons[i];
        Control *control = made[i];
        QCOMPARE(control->Name(), QString(row.name));
        QCOMPARE(placeOf(*control), row.place);
        QCOMPARE(control->TabIndex(), qint64(i));
        if (auto *button = qobject_cast<PushButton *>(control)) {
            QCOMPARE(button->Caption(), QString(row.caption));
            QCOMPARE(button->Default(), row.isDefault);
            QVERIFY(!button->Cancel());
            QVERIFY(button->Bold());
            QCOMPARE(button->TextFont(), QString("System"));
            QCOMPARE(button->TextSize(), 10.0);
        } else {
            auto *field = qobject_cast<TextField *>(control);
            QVERIFY(field);
            QCOMPARE(field->Text(), QString(row.caption));
            QCOMPARE(field->TextFont(), QString("平成明朝"));
            QCOMPARE(field->TextSize(), 12.0);
            QVERIFY(!field->Bold());
            QCOMPARE(field->TextColor(), QColor(Qt::black));
            QCOMPARE(field->BackColor(), QColor(Qt::white));
        }
    }
    // Building the palette copied nothing into the card.
    QCOMPARE(PowerWindow::findOpen()->TextMain().Text(), QString("MAIN TEXT"));
    QCOMPARE(&ExWindow::instance(), &palette);
}

void TestCard::returnPressesBackDropPicture()
{
    openCard();
    ExWindow &palette = *ExWindow::findOpen();
    // The palette must be active for Return to reach its controls.
    QVERIFY(activate(&palette));
    palette.TitleField().SetFocus();
    // One Return in the title field and one on the palette itself; each must reach the default
    // button BDButton.
    QTest::keyClick(palette.TitleField().lineEdit(), Qt::Key_Return);
    QTest::keyClick(&palette, Qt::Key_Return);
    // Each Return asked for a backdrop picture; the card and card mode stay.
    QCOMPARE(fakes->dialogs->openFilters, (QStringList{"accept/all", "accept/all"}));
    QVERIFY(PowerWindow::findOpen() && ExWindow::findOpen());
}

void TestCard::pictureButtonAndReset_data()
{
    // Each row pairs a palette picture button with its reset button and the place both act on.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("reset");
    QTest::addColumn<CardPicture>("place");
    QTest::newRow("BackDrop") << "BDButton" << "PushButton5" << CardPicture::BackDrop;
    QTest::newRow("C1") << "C1Button" << "PushButton1" << CardPicture::Canvas1;
    QTest::newRow("C2") << "C2Button" << "PushButton2" << CardPicture::Canvas2;
    QTest::newRow("C3") << "C3Button" << "PushButton3" << CardPicture::Canvas3;
    QTest::newRow("C4") << "C4Button" << "PushButton4" << CardPicture::Canvas4;
    QTest::newRow("Center") << "CenterButton" << "PushButton7" << CardPicture::CenterCanvas;
}

void TestCard::pictureButtonAndReset()
{
    QFETCH(QString, button);
    QFETCH(QString, reset);
    QFETCH(CardPicture, place);

    // Two pictures of different sizes (30 x 20 and 60 x 10), so the test can tell which one the
    // card holds.
    QImage first(30, 20, QImage::Format_RGB32);
    first.fill(Qt::cyan);
    QImage second(60, 10, QImage::Format_RGB32);
    second.fill(Qt::magenta);
    const QString firstPath = writePicture("first.png", first);
    const QString secondPath = writePicture("second.png", second);
    QVERIFY(!firstPath.isEmpty() && !secondPath.isEmpty());

    PowerWindow &card = openCard();
    ExWindow &palette = *ExWindow::findOpen();
    // A picture in a second place must survive the reset; Canvas3 is the neighbour unless Canvas3
    // is the place tested, in which case Canvas1 is.
    card.setPicture(CardPicture::Canvas3, first);   // a neighbour that must stay
    if (place == CardPicture::Canvas3)
        card.setPicture(CardPicture::Canvas1, first);
    const CardPicture neighbour = place == CardPicture::Canvas3 ? CardPicture::Canvas1 : CardPicture::Canvas3;

    // One queued answer for each of the two clicks below; each click takes the next answer.
    fakes->dialogs->openAnswers << firstPath << secondPath;
    QTest::mouseClick(palette.control<PushButton>(button).button(), Qt::LeftButton);
    QCOMPARE(card.picture(place).size(), QSize(30, 20));
    QCOMPARE(card.picture(place).pixelColor(0, 0), QColor(Qt::cyan));
    // A second picture replaces the first.
    QTest::mouseClick(palette.control<PushButton>(button).button(), Qt::LeftButton);
    QCOMPARE(card.picture(place).size(), QSize(60, 10));
    QCOMPARE(fakes->dialogs->openFilters, (QStringList{"accept/all", "accept/all"}));
    // Canvas places keep no picture of their own; for BackDrop the card's own backdrop stays empty
    // instead, since the card draws the picture itself.
    if (Canvas *canvas = canvasOf(card, place))
        QVERIFY(canvas->Backdrop().isNull());   // painted stretched by the card, never unstretched
    else
        QVERIFY(card.backdrop().isNull());

    // A reset clears only its own place; the neighbour check below shows this.
    QTest::mouseClick(palette.control<PushButton>(reset).button(), Qt::LeftButton);
    QVERIFY(card.picture(place).isNull());
    QVERIFY(!card.picture(neighbour).isNull());
    // A reset with nothing there changes nothing.
    QTest::mouseClick(palette.control<PushButton>(reset).button(), Qt::LeftButton);
    QVERIFY(card.picture(place).isNull());
    QVERIFY(fakes->dialogs->messages.isEmpty());
}

void TestCard::cancelledOrUnreadablePictureChangesNothing_data()
{
    QTest::addColumn<QString>("answer");   // "" cancels; a name is made in the folder
    QTest::addColumn<bool>("told");
    QTest::addColumn<QSize>("declared");   // for a picture whose header claims too much
    QTest::addColumn<QByteArray>("header"); // its bytes
    // An empty answer stands for Cancel, per the column comment, and produces no message.
    QTest::newRow("cancelled") << "" << false << QSize() << QByteArray();
    QTest::newRow("not a picture") << "notes.png" << true << QSize() << QByteArray();
    QTest::newRow("missing") << "gone.png" << true << QSize() << QByteArray();
    // A folder of the given name is made, so the chosen path exists but is not a file.
    QTest::newRow("a folder") << "folder" << true << QSize() << QByteArray();
    // Every format is refused in the program's words, not in the decoder's, whatever its name.
    for (const char *format : {"bmp", "ppm", "xpm", "png", "jpeg"})
        QTest::addRow("declared too large: %s", format) << QStringLiteral("bomb.%1").arg(format) << true
                                                        << QSize(60000, 60000)
                                                        << pictureDeclaring(format, 60000, 60000);
    // TGA stores its width and height in 16 bits, so 65535 x 65535 is the largest size it can
    // declare.
    QTest::newRow("declared too large: tga") << "bomb.tga" << true << QSize(65535, 65535)
                                             << pictureDeclaring("tga", 65535, 65535);
    // Dropping the last 26 bytes, the size of a TGA footer, and giving no suffix leaves the header
    // as the only sign of the format.
    QTest::newRow("declared too large: tga without footer or suffix")
        << "bomb" << true << QSize(60000, 60000) << pictureDeclaring("tga", 60000, 60000).chopped(26);
    // Within the pixel bound, but 16 bits a channel would take 1.6 GB.
    QTest::newRow("declared too large: 16-bit png") << "deep.png" << true << QSize(14000, 14000)
                                                    << pngDeclaring(14000, 14000, 16, 2);
    // The name is shown as it is, not taken for the message's own places.
    QTest::newRow("declared too large: a name holding %1") << "%1 %3 big.png" << true << QSize(30000, 30000)
                                                           << pngDeclaring(30000, 30000);
}

void TestCard::cancelledOrUnreadablePictureChangesNothing()
{
    QFETCH(QString, answer);
    QFETCH(bool, told);
    QFETCH(QSize, declared);
    QFETCH(QByteArray, header);
    QString path;
    // Makes whatever the row needs at the path: a text file with a picture's name, a folder, or a
    // header that declares a huge size. "gone.png" is left unmade.
    if (!answer.isEmpty()) {
        path = dir.filePath(answer);
        if (answer == "notes.png") {
            QFile notes(path);
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("just words, no picture\n");
        } else if (answer == "folder") {
            QVERIFY(QDir(dir.path()).mkpath(answer));
        } else if (declared.isValid()) {
            QVERIFY(writeFile(path, header));
        }
    }
    QImage kept(10, 10, QImage::Format_RGB32);
    kept.fill(Qt::darkGreen);

    PowerWindow &card = openCard();
    ExWindow &palette = *ExWindow::findOpen();
    // The picture already there must be the same after the failed choice.
    card.setPicture(CardPicture::Canvas2, kept);
    fakes->dialogs->openAnswers << path;
    QTest::mouseClick(palette.C2Button().button(), Qt::LeftButton);
    QCOMPARE(card.picture(CardPicture::Canvas2), kept);
    QCOMPARE(fakes->dialogs->messages.size(), told ? 1 : 0);
    if (told)
        QVERIFY(fakes->dialogs->messages[0].contains(answer));
    if (declared.isValid()) {
        const QString message = fakes->dialogs->messages[0];
        // The refusal is the program's own sentence with the declared width and height; the
        // decoder's own wording ("Unable", "image") must not show through.
        QVERIFY2(message.contains(QStringLiteral("は大きすぎるので読みません（%1 × %2 ピクセル）。")
                                      .arg(declared.width()).arg(declared.height())),
                 qPrintable(message));
        QVERIFY2(!message.contains("Unable") && !message.contains("image"), qPrintable(message));
    }

    // With the card closed by its close box, the palette's failed picture builds no card.
    card.Close();
    fakes->dialogs->openAnswers << path;
    QTest::mouseClick(palette.CenterButton().button(), Qt::LeftButton);
    // A failed load must not build a new card, and must report again exactly once more when the
    // file is bad.
    QVERIFY(!PowerWindow::findOpen());
    QCOMPARE(fakes->dialogs->messages.size(), told ? 2 : 0);
}

void TestCard::cameraPhotoShowsOnTheCard()
{
    PowerWindow &card = openCard();
    ExWindow &palette = *ExWindow::findOpen();
    // The texts are cleared so that the colour samples below fall on the picture, not on the
    // labels.
    for (Label *label : {&card.TextMain(), &card.TextTitle(), &card.Textcredit()})
        label->setText(QString());
    fakes->dialogs->openAnswers << cameraPhoto;
    QTest::mouseClick(palette.C1Button().button(), Qt::LeftButton);
    QCOMPARE(fakes->dialogs->messages, QStringList());

    // Read no larger than the screen, its proportions kept.
    const QImage picture = card.picture(CardPicture::Canvas1);
    QVERIFY(!picture.isNull());
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The limit is the available screen area in device pixels, logical size times the device pixel
    // ratio.
    const QSize area = (screen->availableSize() * screen->devicePixelRatio());
    QVERIFY2(picture.width() <= area.width() && picture.height() <= area.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())));
    // One side reaches the limit and the 3:2 proportion of 8256 x 5504 is kept within a pixel;
    // with a 1920 x 1080 limit, for example, the picture would be 1620 x 1080.
    QVERIFY(picture.width() == area.width() || picture.height() == area.height());
    QVERIFY(qAbs(picture.width() * 5504.0 / 8256.0 - picture.height()) <= 1.0);

    // Shown stretched over its quadrant: the photo's left third on the left, the rest beside it.
    const QImage seen = shot(card);
    // Stretched over the 400-pixel-wide quadrant, the left third ends near x = 133: x = 40 falls
    // inside it, x = 360 past it, and x = 440 lies in Canvas2, outside the picture.
    QVERIFY(near(seen.pixelColor(40, 150), cameraLeft, 24));
    QVERIFY(near(seen.pixelColor(360, 150), cameraRight, 24));
    QVERIFY(!near(seen.pixelColor(440, 150), cameraRight, 60));
}

void TestCard::deepPictureIsKeptAtEightBits()
{
    // Stored at 16 bits a channel: the card keeps it at the 8 bits a screen shows.
    QImage deep(400, 200, QImage::Format_RGBX64);
    deep.fill(cameraLeft);
    const QString path = dir.filePath("deep.png");
    QVERIFY(deep.save(path));
    PowerWindow &card = openCard();
    fakes->dialogs->openAnswers << path;
    QTest::mouseClick(ExWindow::findOpen()->C3Button().button(), Qt::LeftButton);
    QCOMPARE(fakes->dialogs->messages, QStringList());
    const QImage picture = card.picture(CardPicture::Canvas3);
    QCOMPARE(picture.size(), QSize(400, 200));
    // 32 bits per pixel means 8 bits per channel; the colour must survive the conversion to within
    // 2.
    QCOMPARE(picture.depth(), 32);
    QVERIFY(near(picture.pixelColor(200, 100), cameraLeft, 2));
}

void TestCard::fieldsCopyTheirWholeText()
{
    PowerWindow &card = openCard();
    ExWindow &palette = *ExWindow::findOpen();
    QVERIFY(activate(&palette));

    // The cursor is moved to the end without selecting, so the typed "!" is appended and the
    // card's text must equal the field's whole text.
    palette.MainField().SetFocus();
    palette.MainField().lineEdit()->end(false);
    QTest::keyClicks(palette.MainField().lineEdit(), "!");
    QCOMPARE(card.TextMain().Text(), QString("Main Text!"));
    // The others stay as designed until their own field changes.
    QCOMPARE(card.Textcredit().Text(), QString("CREDIT"));

    // Selecting all and deleting leaves an empty field, and the card's title has to follow it down
    // to empty.
    palette.TitleField().lineEdit()->selectAll();
    QTest::keyClick(palette.TitleField().lineEdit(), Qt::Key_Delete);
    QCOMPARE(card.TextTitle().Text(), QString());

    // As an input method commits a character.
    palette.CreditField().lineEdit()->insert(QStringLiteral("あ"));
    QVERIFY(card.Textcredit().Text().endsWith("あ"));
    QCOMPARE(card.Textcredit().Text(), palette.CreditField().Text());
}

void TestCard::fieldsTakeTheCardsColour()
{
    PowerWindow &card = openCard();
    ExWindow &palette = *ExWindow::findOpen();
    QVERIFY(activate(&card));
    // MyTextColor item 1 is Red (255, 0, 0), as in colourCommand_data.
    QVERIFY(choose("MyTextColor", 1));
    const QColor red(255, 0, 0);
    for (TextField *field : palette.fields())
        QCOMPARE(field->TextColor(), red);

    // A new card after the close box: black again, given to the title only as it changes.
    card.Close();
    QTest::keyClicks(palette.TitleField().lineEdit(), "X");
    PowerWindow *fresh = PowerWindow::findOpen();
    QVERIFY(fresh);
    QCOMPARE(QSize(fresh->Width(), fresh->Height()), QSize(800, 600));
    QCOMPARE(fresh->TextTitle().Text(), QString("TitleX"));
    // The new card is black, and only the field that was edited takes black back; MainField keeps
    // the red it had.
    QCOMPARE(fresh->TextTitle().TextColor(), QColor(Qt::black));
    QCOMPARE(palette.TitleField().TextColor(), QColor(Qt::black));
    QCOMPARE(palette.MainField().TextColor(), red);
    QCOMPARE(fresh->TextMain().Text(), QString("MAIN TEXT"));
    QVERIFY(fresh->picture(CardPicture::Canvas1).isNull());
}

void TestCard::keysAfterTheCardClosedStayInTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::newRow("title") << "TitleField" << "TextTitle";
    QTest::newRow("main text") << "MainField" << "TextMain";
    QTest::newRow("credit") << "CreditField" << "Textcredit";
}

void TestCard::keysAfterTheCardClosedStayInTheField()
{
    QFETCH(QString, field);
    QFETCH(QString, label);
    // The card is closed at once, so the palette stands alone when the keys arrive.
    openCard().Close();
    ExWindow &palette = *ExWindow::findOpen();
    QVERIFY(activate(&palette));
    TextField &typedInto = palette.control<TextField>(field);
    typedInto.SetFocus();
    // The cursor goes to the end, so the field's text should become its old text plus "ABC".
    typedInto.lineEdit()->end(false);
    const QString before = typedInto.Text();
    // A window the desktop unmaps drops the keys typed into it until it is mapped again: the
    // palette stays on the screen, in its own native window, while the new card comes up.
    HideWatch watch;
    // The Hide count and the native window id, read before typing, show afterwards whether the
    // palette was unmapped or re-created while the card came up.
    palette.toolkitWindow().installEventFilter(&watch);
    const WId nativeWindow = palette.toolkitWindow().winId();

    // The first key builds a new card, which takes no keyboard.
    QVERIFY(typeWhereTheKeyboardIs(QStringLiteral("ABC")));
    // All three keys land in the field, the first included, even though the first one built a
    // card.
    QCOMPARE(typedInto.Text(), before + "ABC");
    PowerWindow *fresh = PowerWindow::findOpen();
    QVERIFY(fresh);
    QCOMPARE(fresh->control<Label>(label).Text(), before + "ABC");
    // The new card does not take activation; the palette stays the active window.
    QCOMPARE(QApplication::activeWindow(), &palette);
    palette.toolkitWindow().removeEventFilter(&watch);
    QCOMPARE(watch.hidden, 0);
    QCOMPARE(palette.toolkitWindow().winId(), nativeWindow);
    // The palette belongs to the new card.
    QCOMPARE(palette.toolkitWindow().windowHandle()->transientParent(), fresh->toolkitWindow().windowHandle());
}

void TestCard::paletteStepsBackOnceTheUserTurnsAway_data()
{
    QTest::addColumn<QString>("turn");
    QTest::newRow("a window opened") << "open";
    QTest::newRow("another window activated") << "activate";
    QTest::newRow("a click in the cat brought back") << "click";
}

void TestCard::paletteStepsBackOnceTheUserTurnsAway()
{
    QFETCH(QString, turn);
    // A text document is opened first so there is another window to turn to in the "activate" row.
    TextWindow &document = defaultDocument(QString());
    QVERIFY(activate(&document));
    PowerWindow &card = openCard();
    ExWindow &palette = *ExWindow::findOpen();
    QVERIFY(activate(&palette));
    // Closing the card brings the cat and the clock back, as the next check shows.
    card.Close();
    QWidget &paletteWindow = palette.toolkitWindow();
    CatWindow *cat = CatWindow::findOpen();
    QVERIFY(cat && Clock1::findOpen());
    // The desktop activates the cat as it comes back: the palette still floats over it.
    QVERIFY(activate(cat));
    QCOMPARE(paletteWindow.windowType(), Qt::Tool);
    // The palette takes the keyboard back, and the desktop, having mapped the cat, activates it
    // once more: still not the user's turning to it.
    QVERIFY(activate(&palette));
    QVERIFY(activate(cat));
    QCOMPARE(paletteWindow.windowType(), Qt::Tool);

    // The user turns to another window: the palette is an ordinary window from then on, told
    // so in place, on the screen in its own native window.
    HideWatch watch;
    paletteWindow.installEventFilter(&watch);
    const WId nativeWindow = paletteWindow.winId();
    // Three ways the user turns away: a new document opened, the document activated, or a click in
    // the cat's content.
    if (turn == "open")
        openWith(QString());
    else if (turn == "activate")
        QVERIFY(activate(&document));
    else
        QTest::mouseClick(cat->contentArea(), Qt::LeftButton, {}, QPoint(5, 5));
    // The palette is now an ordinary window in both the widget and its native window, and
    // transient for nothing.
    QCOMPARE(paletteWindow.windowType(), Qt::Window);
    QCOMPARE(paletteWindow.windowHandle()->type(), Qt::Window);
    QVERIFY(!paletteWindow.windowHandle()->transientParent());
    QVERIFY(palette.Visible());

    // Typed into, it stays so while the card its first key builds comes up, and belongs to it.
    QVERIFY(activate(&palette));
    TextField &title = palette.TitleField();
    title.SetFocus();
    title.lineEdit()->end(false);
    const QString before = title.Text();
    QVERIFY(typeWhereTheKeyboardIs(QStringLiteral("ABC")));
    QCOMPARE(title.Text(), before + "ABC");
    PowerWindow *fresh = PowerWindow::findOpen();
    QVERIFY(fresh);
    paletteWindow.removeEventFilter(&watch);
    QCOMPARE(watch.hidden, 0);
    QCOMPARE(paletteWindow.winId(), nativeWindow);
    QCOMPARE(paletteWindow.windowType(), Qt::Tool);
    QCOMPARE(paletteWindow.windowHandle()->type(), Qt::Tool);
    QCOMPARE(paletteWindow.windowHandle()->transientParent(), fresh->toolkitWindow().windowHandle());
}

void TestCard::exitEndsCardMode_data()
{
    // Whether the card is closed by its close box before Exit is pressed.
    QTest::addColumn<bool>("cardClosedFirst");
    QTest::newRow("card open") << false;
    QTest::newRow("card closed by its close box") << true;
}

void TestCard::exitEndsCardMode()
{
    QFETCH(bool, cardClosedFirst);
    App &app = App::instance();
    // Enters card mode: PowerWin is set and the clock goes away.
    app.Expower_Action();
    QVERIFY(app.PowerWin && !Clock1::findOpen());
    if (cardClosedFirst)
        PowerWindow::findOpen()->Close();

    // Exit must work whether or not the card is still open, closing both windows and leaving card
    // mode.
    QTest::mouseClick(ExWindow::findOpen()->ExitButton().button(), Qt::LeftButton);
    QVERIFY(!PowerWindow::findOpen() && !ExWindow::findOpen());
    QVERIFY(!app.PowerWin);
    // Counts the open clocks and cats: leaving card mode must bring back exactly one of each.
    int clocks = 0;
    int cats = 0;
    for (Window *window : Window::openWindows()) {
        clocks += qobject_cast<Clock1 *>(window) ? 1 : 0;
        cats += qobject_cast<CatWindow *>(window) ? 1 : 0;
    }
    QCOMPARE(clocks, 1);
    QCOMPARE(cats, 1);
}

// ---- the Format menu -------------------------------------------------------------------------

void TestCard::colourCommand_data()
{
    // Each row gives the menu index, the item's caption and the colour it applies.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Black") << 0 << "Black" << QColor(0, 0, 0);
    QTest::newRow("Red") << 1 << "Red" << QColor(255, 0, 0);
    QTest::newRow("Green") << 2 << "Green" << QColor(0, 255, 0);
    QTest::newRow("Blue") << 3 << "Blue" << QColor(0, 0, 255);
    QTest::newRow("Purple") << 4 << "Purple" << QColor(192, 64, 192);
    QTest::newRow("Pink") << 5 << "Pink" << QColor(240, 24, 128);
}

void TestCard::colourCommand()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    PowerWindow &card = openCard();
    QVERIFY(activate(&card));
    // A different colour is chosen first, so the second choice really changes it and must clear
    // the earlier mark; for index 1 that first choice is 4, Purple.
    QVERIFY(choose("MyTextColor", (index + 3) % 6));
    QVERIFY(choose("MyTextColor", index));

    // The colour reaches the card's setting, all three labels and every palette field.
    QCOMPARE(card.TXcolor, colour);
    for (Label *label : {&card.Textcredit(), &card.TextMain(), &card.TextTitle()})
        QCOMPARE(label->TextColor(), colour);
    for (TextField *field : ExWindow::findOpen()->fields())
        QCOMPARE(field->TextColor(), colour);
    QCOMPARE(colourMarks(), QStringList{text});
}

void TestCard::colourPicker_data()
{
    // Whether the fake colour dialog returns a colour or is cancelled.
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestCard::colourPicker()
{
    QFETCH(bool, confirmed);
    PowerWindow &card = openCard();
    QVERIFY(activate(&card));
    // Red is chosen from the menu first, so a cancelled picker must leave red in place.
    QVERIFY(choose("MyTextColor", 1));
    // The fake dialog's answer: a colour, or nullopt for Cancel.
    fakes->dialogs->colourAnswers << (confirmed ? std::optional<QColor>(QColor(0, 128, 64)) : std::nullopt);

    QVERIFY(choose("ColorPicker"));

    QCOMPARE(fakes->dialogs->colourPrompts, QStringList{"好きな色を選んでください"});
    // The dialog shows its prompt and starts at black (0, 0, 0) whatever the current colour.
    QCOMPARE(fakes->dialogs->colourStarts, QList<QColor>{QColor(0, 0, 0)});
    // Cancel changes nothing: the texts keep their red.
    const QColor expected = confirmed ? QColor(0, 128, 64) : QColor(255, 0, 0);
    QCOMPARE(card.TXcolor, expected);
    for (Label *label : {&card.Textcredit(), &card.TextMain(), &card.TextTitle()})
        QCOMPARE(label->TextColor(), expected);
    for (TextField *field : ExWindow::findOpen()->fields())
        QCOMPARE(field->TextColor(), expected);
    // The picker never moves the menu mark; Red stays marked either way.
    QCOMPARE(colourMarks(), QStringList{"Red"});
}

void TestCard::fontCommand()
{
    PowerWindow &card = openCard();
    QVERIFY(activate(&card));
    // Item 1 is the second name given to the font menu, "IPAGothic".
    QVERIFY(choose("FontFontname", 1));
    for (Label *label : {&card.Textcredit(), &card.TextMain(), &card.TextTitle()})
        QCOMPARE(label->TextFont(), QString("IPAGothic"));
    for (TextField *field : ExWindow::findOpen()->fields()) {
        QCOMPARE(field->TextFont(), QString("IPAGothic"));
        // A font choice changes only the face: the fields keep size 12 and the card's size setting
        // stays 0.
        QCOMPARE(field->TextSize(), 12.0);
    }
    QCOMPARE(card.TXsize, 0);
    // Choosing a font leaves no font item checked.
    for (int i = 0; i < fontNames.size(); ++i)
        QVERIFY(!MenuItems::FontFontname(i)->isChecked());
}

void TestCard::sizeCommand()
{
    PowerWindow &card = openCard();
    QVERIFY(activate(&card));
    // Size item 2 comes first, so item 9 must replace it; item 9 sets 128.
    QVERIFY(choose("Size", 2));
    QVERIFY(choose("Size", 9));
    QCOMPARE(card.TXsize, 128);
    // 128 pixels high on the screen.
    for (Label *label : {&card.Textcredit(), &card.TextMain(), &card.TextTitle()}) {
        QCOMPARE(label->TextSize(), 128.0);
        // The size is applied as a pixel size, so the text stands 128 pixels high whatever the
        // screen's resolution.
        QCOMPARE(label->label()->font().pixelSize(), 128);
    }
    // Sizes apply to the card's labels only; the palette's fields keep 12.
    for (TextField *field : ExWindow::findOpen()->fields())
        QCOMPARE(field->TextSize(), 12.0);
    QCOMPARE(sizeMarks(), QStringList{"128"});
}

void TestCard::setSizemenu_data()
{
    // SetSizemenu marks the item whose caption equals the size, or none when the size is not
    // listed.
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("9") << 9 << QStringList{"9"};
    QTest::newRow("72") << 72 << QStringList{"72"};
    QTest::newRow("not in the list") << 11 << QStringList();
}

void TestCard::setSizemenu()
{
    QFETCH(int, size);
    QFETCH(QStringList, marked);
    // A mark is set beforehand, so each row also shows that the old mark is cleared.
    MenuItems::Size(0)->setChecked(true);
    openCard().SetSizemenu(size);
    QCOMPARE(sizeMarks(), marked);
}

void TestCard::styleCommands_data()
{
    // The same commands run through the menu items or through their Ctrl shortcuts sent to the
    // card.
    QTest::addColumn<bool>("byKey");
    QTest::newRow("chosen from the menu") << false;
    QTest::newRow("Ctrl+B, Ctrl+I, Ctrl+U, Ctrl+T") << true;
}

void TestCard::styleCommands()
{
    QFETCH(bool, byKey);
    PowerWindow &card = openCard();
    QVERIFY(activate(&card));
    // With keys the shortcut is sent and success assumed; otherwise the result of choose is
    // returned.
    const auto run = [&](const char *item, Qt::Key key) {
        if (byKey) {
            QTest::keyClick(&card, key, Qt::ControlModifier);
            return true;
        }
        return choose(item);
    };
    const QList<Label *> labels{&card.Textcredit(), &card.TextMain(), &card.TextTitle()};

    // Each sets, none toggles. Bold shows in the mincho face, which has no bold face of its own.
    const auto ink = [](const Label &label) {
        // The label is transparent: its place as the card shows it.
        QWidget *shown = label.label();
        // The label is transparent, so its parent is grabbed over the label's rectangle to get
        // what the card shows there.
        const QImage image = shown->parentWidget()->grab(shown->geometry()).toImage();
        qint64 sum = 0;
        // Each pixel adds 255 minus its grey level: white adds 0 and black adds 255, so darker,
        // thicker text sums higher.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const qint64 plainInk = ink(card.TextMain());
    // Bold is run twice: a toggle would end not bold, but setting it leaves it on, which the rise
    // in ink of more than 15% shows.
    QVERIFY(run("StyleBold", Qt::Key_B));
    QVERIFY(run("StyleBold", Qt::Key_B));
    QVERIFY2(ink(card.TextMain()) > plainInk * 1.15,
             qPrintable(QStringLiteral("%1 -> %2").arg(plainInk).arg(ink(card.TextMain()))));
    QVERIFY(run("StyleItalic", Qt::Key_I));
    QVERIFY(run("StyleUnderline", Qt::Key_U));
    for (Label *label : labels) {
        QVERIFY(label->Bold() && label->Italic() && label->Underline());
        QVERIFY(label->label()->font().bold() && label->label()->font().underline());
    }
    // Style commands reach the card's labels, not the palette's fields.
    for (TextField *field : ExWindow::findOpen()->fields())
        QVERIFY(!field->Bold() && !field->Italic() && !field->Underline());
    // Bold is applied to the card but never checked as a mark in the menu.
    QVERIFY(!MenuItems::StyleBold()->isChecked());

    // Plain text clears bold, italic and underline together.
    QVERIFY(run("StylePlainText", Qt::Key_T));
    for (Label *label : labels)
        QVERIFY(!label->Bold() && !label->Italic() && !label->Underline());

    // Undo is not the card's, and LARGER / smaller stay off.
    MenuRouter::enableItems();
    QVERIFY(!MenuItems::EditUndo()->isEnabled());
    QVERIFY(!Menu::instance().item(u"UpperSize")->isEnabled());
    QVERIFY(!Menu::instance().item(u"LowerSize")->isEnabled());
}

void TestCard::commandsReachThePaletteOnlyForColourAndFont()
{
    PowerWindow &card = openCard();
    // The palette is closed first, to see which commands bring it back.
    ExWindow::findOpen()->Close();
    QVERIFY(activate(&card));

    // Size and style commands change the card only, and no palette comes back.
    QVERIFY(choose("Size", 4));
    QVERIFY(choose("StyleBold"));
    QVERIFY(!ExWindow::findOpen());

    // A colour choice brings the palette back with its designed texts, shows blue in every field,
    // and builds no second card.
    QVERIFY(choose("MyTextColor", 3));
    ExWindow *palette = ExWindow::findOpen();
    QVERIFY(palette);
    QCOMPARE(palette->MainField().Text(), QString("Main Text"));
    for (TextField *field : palette->fields())
        QCOMPARE(field->TextColor(), QColor(0, 0, 255));
    QCOMPARE(PowerWindow::findOpen(), &card);
}

void TestCard::paletteInFrontServesNoFormatItems()
{
    PowerWindow &card = openCard();
    ExWindow &palette = *ExWindow::findOpen();
    // With the palette active, the Format items it cannot serve must be disabled.
    QVERIFY(activate(&palette));
    MenuRouter::enableItems();
    for (MenuItem *item : {MenuItems::ColorPicker(), MenuItems::StyleBold(), MenuItems::Size(3),
                           MenuItems::MyTextColor(1), MenuItems::FontFontname(0)})
        QVERIFY2(!item->isEnabled(), qPrintable(item->name()));

    palette.MainField().SetFocus();
    // Ctrl+B and Ctrl+U typed in a palette field must neither style the card nor type letters into
    // the field.
    QTest::keyClick(palette.MainField().lineEdit(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(palette.MainField().lineEdit(), Qt::Key_U, Qt::ControlModifier);
    QVERIFY(!card.TextMain().Bold() && !card.TextMain().Underline());
    QCOMPARE(palette.MainField().Text(), QString("Main Text"));
}

QTEST_MAIN(TestCard)
#include "tst_card.moc"
