/*
 * Exercises the window framework on small windows built from WindowDesign records: window
 * properties, then control records in creation order. A window class applies its design in Layout,
 * builds and wires controls in CreateControls, and overrides event methods. instance() builds and
 * opens the one registered window and create() builds unregistered ones; Close or tryClose take a
 * window out of the registry at once, while deletion waits for deferred-delete events. Sample logs
 * its building and close steps to the shared journal and gathers control events in member lists
 * that the tests read. cleanup tries to close each open window, runs deferred deletions and clears
 * the journal, so each test's instance() builds afresh.
 */
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/FontMap.h"
#include "platform/Shapes.h"
#include "platform/Window.h"
#include "platform/WindowTimer.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QWindow>
#include <QtTest>

namespace {

// Shared by every window class here, so the order of steps across building and closing can be
// compared as one list.
QStringList journal;   // building and event steps, in order

// Appends the extra properties after the base ones, keeping their order; the list is taken by
// value, so the caller's copy stays unchanged.
PropertyList join(PropertyList list, const PropertyList &more)
{
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

// The six properties every visible control record here starts with; NoIndex marks a control that
// is not part of a set.
PropertyList place(const char *name, qint64 index, int left, int top, int width, int height)
{
    return {{"Name", name}, {"Index", index}, {"Left", left}, {"Top", top}, {"Width", width}, {"Height", height}};
}

// One complete rectangle record, used twice: as "Box" and, reversed and renamed, as "BoxReversed",
// which oppositeOrdersYieldTheSameControl compares with Box.
PropertyList rectangleProperties()
{
    return join(place("Box", NoIndex, 230, 240, 40, 30),
                {{"LockLeft", true}, {"LockTop", true}, {"LockRight", false}, {"LockBottom", false},
                 {"TabIndex", 9}, {"TabPanelIndex", 0}, {"Visible", true}, {"HelpTag", "a box"},
                 {"AutoDeactivate", true}, {"Enabled", true}, {"FillColor", Rgb(0x20A040)},
                 {"BorderWidth", 2}, {"TopLeftColor", Rgb(0xFFFFFF)}, {"BottomRightColor", Rgb(0x000080)},
                 {"InitialParent", ""}, {"TabStop", true}});
}

PropertyList reversed(const PropertyList &list) { return PropertyList(list.rbegin(), list.rend()); }

// Every "Name" entry gets the new value; all other entries are left as they are.
PropertyList renamed(PropertyList list, const char *name)
{
    for (auto &p : list)
        if (p.name == QLatin1String("Name"))
            p.value = DesignInput(name);
    return list;
}

// Window properties come first, then controls in the order CreateControls builds them. The navy
// BackColor is what the pixel checks expect where nothing else is drawn. Tab indexes run Combo 0,
// Area 1, Field 2, against creation order. OK is the default button, while Dont and CancelButton
// are both cancel buttons at the same place. The popup's initial value ends in a carriage return
// and holds an empty row. The Number set is created as 3, 1, 0, 2. Timers take their name from a
// third field, and Idle is never given a handler.
const WindowDesign sampleDesign{
    {{"Width", 420}, {"Height", 320}, {"MinWidth", 64}, {"MinHeight", 64}, {"MaxWidth", 32000},
     {"MaxHeight", 32000}, {"Frame", 0}, {"Title", "Sample"}, {"CloseButton", true},
     {"Resizeable", true}, {"Placement", 0}, {"Visible", true}, {"HasBackColor", true},
     {"BackColor", Rgb(0x000080)}},
    {
        {DesignKind::Canvas, join(place("Face", NoIndex, 1, 0, 213, 204),
                                  {{"Transparent", true}, {"EraseBackground", true}, {"AcceptFocus", false}})},
        {DesignKind::Oval, join(place("Dot", NoIndex, 96, 98, 27, 25),
                                {{"FillColor", Rgb(0x818181)}, {"BorderColor", Rgb(0x727272)},
                                 {"BorderWidth", 1}, {"InitialParent", "Face"}})},
        // A whisker from (207, 135) to (153, 132), inside the face.
        {DesignKind::Line, {{"Name", "Whisker"}, {"Index", NoIndex}, {"Top", 135}, {"Left", 207},
                            {"Width", -54}, {"Height", -3}, {"X1", 207}, {"X2", 153}, {"Y1", 135},
                            {"Y2", 132}, {"Visible", true}, {"BorderWidth", 2},
                            {"LineColor", Rgb(0xFF0000)}, {"InitialParent", "Face"}}},
        {DesignKind::Canvas, join(place("Board", NoIndex, 230, 10, 150, 100), {{"Transparent", false}})},
        {DesignKind::Label, join(place("Caption1", NoIndex, 10, 210, 100, 20),
                                 {{"Text", "名前\r"}, {"TextColor", Rgb(0xFFFFFF)}, {"Transparent", true}})},
        {DesignKind::TextField, join(place("Field", NoIndex, 10, 240, 100, 22), {{"TabIndex", 2}, {"Text", "abc"}})},
        {DesignKind::TextArea, join(place("Area", NoIndex, 120, 210, 100, 60),
                                    {{"TabIndex", 1}, {"MultiLine", true}, {"ScrollbarVertical", true}})},
        {DesignKind::ComboBox, join(place("Combo", NoIndex, 120, 280, 100, 24),
                                    {{"TabIndex", 0}, {"InitialValue", "one\rtwo"}, {"ListIndex", 0}})},
        {DesignKind::PushButton, join(place("OK", NoIndex, 330, 290, 80, 20), {{"Caption", "OK"}, {"Default", true}})},
        {DesignKind::PushButton, join(place("Dont", NoIndex, 240, 290, 80, 20),
                                      {{"Caption", "Don't"}, {"Cancel", true}})},
        {DesignKind::PushButton, join(place("CancelButton", NoIndex, 240, 290, 80, 20),
                                      {{"Caption", "Cancel"}, {"Cancel", true}})},
        {DesignKind::Rectangle, rectangleProperties()},
        {DesignKind::Rectangle, reversed(renamed(rectangleProperties(), "BoxReversed"))},
        {DesignKind::Slider, reversed(join(place("Pitch", NoIndex, 230, 120, 150, 20),
                                           {{"Minimum", 0}, {"Value", 5}, {"Maximum", 10}, {"LineStep", 1},
                                            {"PageStep", 2}, {"LiveScroll", true}}))},
        {DesignKind::PopupMenu, reversed(join(place("Instruments", NoIndex, 230, 150, 150, 20),
                                              {{"InitialValue", "Piano\rOrgan\r\rGuitar\r"}, {"ListIndex", 0}}))},
        {DesignKind::ScrollBar, join(place("Scroller", NoIndex, 230, 180, 150, 16),
                                     {{"Minimum", 0}, {"Maximum", 24}, {"Value", 0}, {"AcceptFocus", true}})},
        {DesignKind::HTMLViewer, join(place("Viewer", NoIndex, 300, 210, 100, 20), {{"Renderer", 0}})},
        {DesignKind::Timer, {{"Period", 1000}, {"Mode", 2}}, "Ticker"},
        {DesignKind::Timer, {{"Mode", 2}, {"Period", 0}}, "Idle"},
        {DesignKind::NotePlayer, {{"_mPanelIndex", 0}, {"_mName", ""}, {"_mInitialParent", ""},
                                  {"_mIndex", 0}, {"TabPanelIndex", 0}, {"PanelIndex", 0},
                                  {"Name", "NotePlayer1"}, {"Instrument", 1}, {"Index", NoIndex}}},
        // A control set made out of index order.
        {DesignKind::PushButton, join(place("Number", 3, 10, 270, 20, 20), {{"Caption", "3"}})},
        {DesignKind::PushButton, join(place("Number", 1, 32, 270, 20, 20), {{"Caption", "1"}})},
        {DesignKind::PushButton, join(place("Number", 0, 54, 270, 20, 20), {{"Caption", "0"}})},
        {DesignKind::PushButton, join(place("Number", 2, 76, 270, 20, 20), {{"Caption", "2"}})},
        // Locks.
        {DesignKind::Label, join(place("Fixed", NoIndex, 380, 10, 30, 10), {{"LockLeft", true}, {"LockTop", true}})},
        {DesignKind::Label, join(place("Stretch", NoIndex, 380, 30, 30, 10),
                                 {{"LockLeft", true}, {"LockRight", true}, {"LockTop", true}})},
        {DesignKind::Label, join(place("RightOnly", NoIndex, 380, 50, 30, 10), {{"LockRight", true}})},
        {DesignKind::Label, join(place("Corner", NoIndex, 380, 70, 30, 10),
                                 {{"LockRight", true}, {"LockBottom", true}})},
        {DesignKind::Label, join(place("Tall", NoIndex, 380, 90, 30, 10),
                                 {{"LockTop", true}, {"LockBottom", true}})},
    },
};

// Each override appends its step to journal, and CreateControls wires control events into the
// member lists below, which tests read and clear.
class Sample : public WindowClass<Sample>
{
    Q_OBJECT

public:
    void Layout() override
    {
        journal << "Layout";
        applyDesign(sampleDesign);
    }
    void CreateControls() override
    {
        journal << "CreateControls";
        // Controls are created in record order, which also sets the order of their Open events
        // that buildsInOrder expects.
        for (const auto &design : sampleDesign.controls)
            createControl(design);
        auto &field = control<TextField>("Field");
        // Every key is recorded; returning true for "x" keeps that key out of the field's text.
        field.KeyDown = [this](TextField &, const QString &key) {
            keys << key;
            return key == "x";
        };
        field.Open = [](TextField &) { journal << "Field.Open"; };
        field.TextChange = [this](TextField &) { ++fieldChanges; };
        auto &area = control<TextArea>("Area");
        area.TextChange = [this](TextArea &) { ++areaChanges; };
        area.Open = [](TextArea &) { journal << "Area.Open"; };
        auto &board = control<Canvas>("Board");
        // The return value, taken from boardTakesDrag, decides whether MouseDrag and MouseUp
        // follow this press.
        board.MouseDown = [this](Canvas &, int x, int y) {
            mouse << QString("down %1,%2").arg(x).arg(y);
            return boardTakesDrag;
        };
        board.MouseDrag = [this](Canvas &, int x, int y) { mouse << QString("drag %1,%2").arg(x).arg(y); };
        board.MouseUp = [this](Canvas &, int x, int y) { mouse << QString("up %1,%2").arg(x).arg(y); };
        board.MouseMove = [this](Canvas &, int x, int y) { mouse << QString("move %1,%2").arg(x).arg(y); };
        board.Close = [](Canvas &) { journal << "Board.Close"; };
        auto &dot = control<Oval>("Dot");
        // Returning dotTakesUp decides whether MouseUp follows this press.
        dot.MouseDown = [this](Oval &, int, int) {
            mouse << "dot down";
            return dotTakesUp;
        };
        dot.MouseUp = [this](Oval &, int, int) { mouse << "dot up"; };
        control<Slider>("Pitch").ValueChanged = [this](Slider &s) { values << s.Value(); };
        control<Slider>("Pitch").Open = [](Slider &) { journal << "Pitch.Open"; };
        control<PopupMenu>("Instruments").Change = [this](PopupMenu &p) { values << p.ListIndex(); };
        control<Timer>("Ticker").Action = [this](Timer &t) { fired << &t; };
        control<NotePlayerControl>("NotePlayer1").Open = [](NotePlayerControl &) { journal << "NotePlayer1.Open"; };
        // Each element is looked up by Index 0 to 3, not by creation place, and records its own
        // caption when pressed.
        for (qint64 i = 0; i < 4; ++i)
            control<PushButton>("Number", i).Action = [this](PushButton &b) { pressed << b.Caption(); };
        control<PushButton>("OK").Action = [this](PushButton &) { pressed << "OK"; };
        control<PushButton>("Dont").Action = [this](PushButton &) { pressed << "Don't"; };
        control<PushButton>("CancelButton").Action = [this](PushButton &) { pressed << "Cancel"; };
    }
    void AddMenuHandlers() override
    {
        journal << "AddMenuHandlers";
        // The only handler registered, so buildsInOrder expects a size of 1.
        menuHandlers().add("FileSave", [] { return false; });
    }
    void Event_Open() override
    {
        journal << "Event_Open";
        // Comparing with instance() shows the window is already registered as the instance when
        // Event_Open runs.
        namedItself = &Sample::instance() == this;
        // Both handlers being set shows that CreateControls finished before Event_Open.
        handlersReady = bool(control<TextField>("Field").KeyDown) && bool(control<Timer>("Ticker").Action);
    }
    bool Event_CancelClose(bool quitting) override
    {
        // quitting prints as 0 or 1; returning true vetoes the close.
        journal << QString("CancelClose %1").arg(quitting);
        return keepOpen;
    }
    void Event_Close() override { journal << "Event_Close"; }
    // Counts every Resized event; locksFollowResizes expects one for each size change made from
    // code.
    void Event_Resized() override { ++resized; }

    QStringList keys;
    QStringList mouse;
    QStringList pressed;
    QList<qint64> values;
    QList<Timer *> fired;
    int fieldChanges = 0;
    int areaChanges = 0;
    int resized = 0;
    bool boardTakesDrag = false;
    bool dotTakesUp = false;
    bool namedItself = false;
    bool handlersReady = false;
    // While true, every close attempt is vetoed through Event_CancelClose.
    bool keepOpen = false;
};

// A window with one property of its own, as the save prompt has.
const WindowDesign promptDesign{
    {{"Width", 200}, {"Height", 100}, {"Frame", 1}, {"Title", ""}, {"CloseButton", false},
     {"Resizeable", false}, {"HasBackColor", true}, {"BackColor", Rgb(0x000000)}},
    {
        {DesignKind::PushButton, join(place("Answer", NoIndex, 10, 70, 80, 20), {{"Caption", "Save"}, {"Default", true}})},
        {DesignKind::PushButton, join(place("Back", NoIndex, 100, 70, 80, 20), {{"Caption", "Cancel"}, {"Cancel", true}})},
    },
};

// Both buttons record their answer and hide the window, which is what lets ShowModal return. opens
// counts Event_Open, so it stays 1 while the same window is reused.
class Prompt : public WindowClass<Prompt>
{
    Q_OBJECT

public:
    void Layout() override { applyDesign(promptDesign); }
    void CreateControls() override
    {
        // createControl returns the new control, so its Action can be set in the same statement.
        createControl<PushButton>(promptDesign.control("Answer")).Action = [this](PushButton &) {
            ButtonPressed = "Save";
            Hide();
        };
        createControl<PushButton>(promptDesign.control("Back")).Action = [this](PushButton &) {
            ButtonPressed = "Cancel";
            Hide();
        };
    }
    void Event_Open() override { ++opens; }

    QString ButtonPressed;
    int opens = 0;
};

// Windows whose building fails.
const WindowDesign brokenDesign{
    {{"Width", 100}, {"Height", 100}},
    {
        {DesignKind::PushButton, place("Button", NoIndex, 0, 0, 10, 10)},
        {DesignKind::Label, join(place("Orphan", NoIndex, 0, 0, 10, 10), {{"InitialParent", "Nowhere"}})},
    },
};

// Asks for a label from the push button record "Button", so building throws a Failure naming both
// kinds.
class WrongKind : public WindowClass<WrongKind>
{
    Q_OBJECT

public:
    void Layout() override { applyDesign(brokenDesign); }
    void CreateControls() override { createControl<Label>(brokenDesign.control("Button")); }
};

// Its one control names the parent "Nowhere", which no record provides, so building throws.
class MissingParent : public WindowClass<MissingParent>
{
    Q_OBJECT

public:
    void Layout() override { applyDesign(brokenDesign); }
    void CreateControls() override { createControl<Label>(brokenDesign.control("Orphan")); }
};

// A window that handles keys itself.
class KeyWindow : public WindowClass<KeyWindow>
{
    Q_OBJECT

public:
    void Layout() override { applyDesign(promptDesign); }
    void CreateControls() override
    {
        createControl<PushButton>(promptDesign.control("Answer")).Action = [this](PushButton &) { ++defaults; };
    }
    // Records the key text; returning swallow, true by default, keeps the key from reaching the
    // default button.
    bool Event_KeyDown(const QString &key) override
    {
        keys << key;
        return swallow;
    }

    QStringList keys;
    bool swallow = true;
    int defaults = 0;
};

// A window whose design each test row gives.
const WindowDesign *probeDesign = nullptr;

// Builds from whatever probeDesign points at, which each test sets to a local design just before
// calling instance(); Probe creates no controls.
class Probe : public WindowClass<Probe>
{
    Q_OBJECT

public:
    void Layout() override { applyDesign(*probeDesign); }
};

// Runs pending deferred deletions, completing closes so the next instance() builds a new window.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void buildsInOrder();
    void framesAndPlacements_data();
    void framesAndPlacements();
    void placesTheContentArea();
    void implicitInstance();
    void hiddenWindowStaysTheInstance();
    void rebuildsAfterClose();
    void furtherWindowsAreNotTheInstance();
    void buildFailurePassesToTheCaller();
    void controlAccessors();
    void deadControlFailsClearly();
    void designIsApplied();
    void titleShowsAsItIs();
    void oppositeOrdersYieldTheSameControl();
    void parentsKeepWindowCoordinates();
    void lineWithNegativeSizeDrawsBetweenItsEnds();
    void locksFollowResizes_data();
    void locksFollowResizes();
    void focusOrderFollowsTabIndex();
    void returnAndEscapePressDefaultAndCancel();
    void fieldKeyDownKeepsKeys();
    void windowKeyDownGetsKeyTexts_data();
    void windowKeyDownGetsKeyTexts();
    void mouseDownDecidesDragAndUp();
    void textChangesOnlyForCharacters();
    void popupRowsAndChanges();
    void sliderReportsCodeChanges();
    void timerBinding();
    void timerFiresByItself();
    void closeCheck();
    void showModalReturnsWhenHidden();
    void menuBarSitsAboveTheContent();
    void drawingSurfaceLasts();

private:
    // Made once in initTestCase and kept for the whole run, not renewed per test.
    std::unique_ptr<ScopedFakes> fakes;
};

void TestWindows::initTestCase()
{
    // Font substitutions are installed before any window is built.
    FontMap::installSubstitutions();
    QApplication::setQuitOnLastWindowClosed(false);
    fakes = std::make_unique<ScopedFakes>();
}

void TestWindows::cleanup()
{
    // tryClose goes through each window's close check; settle then deletes the closed windows, and
    // journal is cleared for the next test.
    for (Window *window : Window::openWindows())
        window->tryClose();
    settle();
    journal.clear();
}

void TestWindows::buildsInOrder()
{
    Sample &sample = Sample::instance();
    // The record first, then the controls, the menu handlers, the controls' Open events in
    // creation order and last the window's own.
    const QStringList expected{"Layout", "CreateControls", "AddMenuHandlers", "Field.Open", "Area.Open",
                               "Pitch.Open", "NotePlayer1.Open", "Event_Open"};
    QCOMPARE(journal, expected);
    QVERIFY(sample.handlersReady);
    QVERIFY(sample.namedItself);
    QVERIFY(sample.isVisible());
    // The single FileSave handler from AddMenuHandlers.
    QCOMPARE(sample.menuHandlers().size(), 1);
}

void TestWindows::framesAndPlacements_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("windowType");
    QTest::addColumn<bool>("titled");
    // Frame 0 is expected as a titled window, 1 as a dialog, 3 as a tool window, 4 as frameless
    // without close button and 9 as titled; placements 2 and 3 both centre the window.
    QTest::newRow("titled window") << 0 << 0 << int(Qt::Window) << true;
    QTest::newRow("modal dialog") << 1 << 0 << int(Qt::Dialog) << true;
    QTest::newRow("floating window") << 3 << 0 << int(Qt::Tool) << true;
    QTest::newRow("plain box, centred") << 4 << 2 << int(Qt::Window) << false;
    QTest::newRow("textured window, centred") << 9 << 3 << int(Qt::Window) << true;
}

void TestWindows::framesAndPlacements()
{
    QFETCH(int, frame);
    QFETCH(int, placement);
    QFETCH(int, windowType);
    QFETCH(bool, titled);
    // Only size, frame and placement are given, with no controls.
    const WindowDesign design{{{"Width", 200}, {"Height", 100}, {"Frame", frame}, {"Placement", placement}}, {}};
    probeDesign = &design;
    Probe &probe = Probe::instance();
    QCOMPARE(int(probe.windowType()), windowType);
    QCOMPARE(bool(probe.windowFlags() & Qt::FramelessWindowHint), !titled);
    QCOMPARE(bool(probe.windowFlags() & Qt::WindowCloseButtonHint), titled);
    if (placement != 0) {
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Left plus half of 200 and Top plus half of 100 give the window's centre, which must
        // match the centre of the screen's available area.
        QCOMPARE(QPoint(probe.Left() + 100, probe.Top() + 50), centre);
    }
}

void TestWindows::placesTheContentArea()
{
    const WindowDesign design{{{"Width", 171}, {"Height", 146}}, {}};
    probeDesign = &design;
    Probe &probe = Probe::instance();
    probe.setTop(40);
    probe.setLeft(565);
    // Left and Top read back exactly what was set, and the size is unchanged.
    QCOMPARE(QRect(probe.Left(), probe.Top(), probe.Width(), probe.Height()), QRect(565, 40, 171, 146));
    // With a menu bar the content keeps its place; the bar sits above it.
    auto *bar = new QMenuBar;
    bar->addMenu("Edit");
    probe.setMenuBarView(bar);
    // Setting Top again with the bar present puts the content, not the bar, at 40, as the global y
    // of the content's corner shows.
    probe.setTop(40);
    QCOMPARE(probe.Top(), 40);
    QCOMPARE(probe.contentArea()->mapToGlobal(QPoint(0, 0)).y(), 40);
    QCOMPARE(probe.Height(), 146);
}

void TestWindows::implicitInstance()
{
    QVERIFY(!Sample::findOpen());
    Sample::closeIfOpen();   // never builds
    QVERIFY(!Sample::findOpen());
    // An empty journal shows that neither findOpen nor closeIfOpen built a Sample.
    QVERIFY(journal.isEmpty());
    Sample &first = Sample::instance();
    // A second call returns the same window and raises no second Event_Open.
    QCOMPARE(&Sample::instance(), &first);
    QCOMPARE(Sample::findOpen(), &first);
    QCOMPARE(journal.count("Event_Open"), 1);
}

void TestWindows::hiddenWindowStaysTheInstance()
{
    Prompt &prompt = Prompt::instance();
    prompt.ButtonPressed = "Cancel";
    // Hiding keeps the window registered and its state kept; opens still at 1 shows it was not
    // rebuilt.
    prompt.Hide();
    QVERIFY(!prompt.isVisible());
    QCOMPARE(&Prompt::instance(), &prompt);
    QCOMPARE(Prompt::instance().ButtonPressed, QString("Cancel"));
    QCOMPARE(prompt.opens, 1);
}

void TestWindows::rebuildsAfterClose()
{
    Prompt &prompt = Prompt::instance();
    prompt.ButtonPressed = "Save";
    // Close removes the window from the registry at once; settle then deletes it, and instance()
    // builds a new one with an empty ButtonPressed and a single Event_Open.
    prompt.Close();
    QVERIFY(!Prompt::findOpen());
    settle();
    Prompt &again = Prompt::instance();
    QCOMPARE(again.ButtonPressed, QString());
    QCOMPARE(again.opens, 1);
    QVERIFY(again.isVisible());
}

void TestWindows::furtherWindowsAreNotTheInstance()
{
    // create() builds a window that findOpen does not report; instance() then builds its own, so
    // two are open.
    Prompt &further = Prompt::create();
    QVERIFY(!Prompt::findOpen());
    Prompt &implicit = Prompt::instance();
    QVERIFY(&implicit != &further);
    QCOMPARE(Window::openWindows().size(), 2);
    further.Close();
    // Closing the created window leaves the registered one in place.
    QCOMPARE(Prompt::findOpen(), &implicit);
}

void TestWindows::buildFailurePassesToTheCaller()
{
    // The Failure raised while building comes out of instance(), and no half-built window stays
    // registered or open.
    try {
        WrongKind::instance();
        QFAIL("built a window whose design gives a button for a label");
    } catch (const Failure &e) {
        QVERIFY2(QString(e.what()).contains("is a push button, not a label"), e.what());
    }
    QVERIFY(!WrongKind::findOpen());
    try {
        MissingParent::instance();
        QFAIL("built a window whose control names a missing parent");
    } catch (const Failure &e) {
        QVERIFY2(QString(e.what()).contains("Nowhere"), e.what());
    }
    QVERIFY(!MissingParent::findOpen());
    QVERIFY(Window::openWindows().isEmpty());
}

void TestWindows::controlAccessors()
{
    Sample &sample = Sample::instance();
    // Lookup ignores case, while Name() returns the spelling from the design.
    QCOMPARE(sample.control<Label>("caption1").Name(), QString("Caption1"));
    QCOMPARE(sample.control<Label>("Caption1").Index(), NoIndex);
    // A control set element is found by the Index of its record, not its creation place.
    for (qint64 i = 0; i < 4; ++i) {
        QCOMPARE(sample.control<PushButton>("Number", i).Index(), i);
        QCOMPARE(sample.control<PushButton>("Number", i).Caption(), QString::number(i));
    }
    // Clicking set element 3, the first one created, records its caption "3".
    QTest::mouseClick(sample.control<PushButton>("Number", 3).widget(), Qt::LeftButton);
    QCOMPARE(sample.pressed, QStringList{"3"});

    // True only when access throws a Failure whose text contains words; if nothing is thrown, the
    // result is false.
    const auto failsWith = [&](auto access, const QString &words) {
        try {
            access();
        } catch (const Failure &e) {
            return QString(e.what()).contains(words);
        }
        return false;
    };
    QVERIFY(failsWith([&] { sample.control<Label>("Nothing"); }, "has no control \"Nothing\""));
    // A set has no element without an index, so "Number" alone is not found.
    QVERIFY(failsWith([&] { sample.control<PushButton>("Number"); }, "has no control \"Number\""));
    QVERIFY(failsWith([&] { sample.control<PushButton>("Number", 4); }, "has no control \"Number(4)\""));
    // The name exists but belongs to a push button, so the kind mismatch throws.
    QVERIFY(failsWith([&] { sample.control<Label>("OK"); }, "is a push button, not a label"));
    // findControl answers a missing name with null instead of throwing.
    QVERIFY(!sample.findControl("Nothing"));
}

void TestWindows::deadControlFailsClearly()
{
    Sample &sample = Sample::instance();
    // The control object is deleted behind the window's back; the next lookup must throw instead
    // of returning it.
    delete &sample.control<Label>("Fixed");
    try {
        sample.control<Label>("Fixed");
        QFAIL("reached a deleted control");
    } catch (const Failure &e) {
        QVERIFY2(QString(e.what()).contains("no longer exists"), e.what());
    }
}

void TestWindows::designIsApplied()
{
    Sample &sample = Sample::instance();
    QCOMPARE(sample.Width(), 420);
    QCOMPARE(sample.Height(), 320);
    QCOMPARE(sample.Title(), QString("Sample"));
    QCOMPARE(sample.BackColor(), QColor(0, 0, 0x80));
    // The carriage return stays in the text as designed.
    QCOMPARE(sample.control<Label>("Caption1").Text(), QString("名前\r"));
    QCOMPARE(sample.control<TextField>("Field").Text(), QString("abc"));
    QVERIFY(sample.control<TextArea>("Area").Multiline());
    QCOMPARE(sample.control<Slider>("Pitch").Value(), qint64(5));
    QCOMPARE(sample.control<Slider>("Pitch").Maximum(), qint64(10));
    // AcceptFocus true in the record gives the scroll bar strong focus.
    QCOMPARE(sample.control<ScrollBar>("Scroller").widget()->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(sample.control<Timer>("Ticker").Period(), qint64(1000));
    QCOMPARE(sample.control<Timer>("Ticker").Mode(), qint64(2));
    QCOMPARE(sample.control<NotePlayerControl>("NotePlayer1").Instrument(), qint64(1));
    QCOMPARE(sample.control<HTMLViewer>("Viewer").URL(), QString());
    QCOMPARE(sample.control<Rectangle>("Box").HelpTag(), QString("a box"));

    // The prompt: a modal kind without close box, not resizable.
    Prompt &prompt = Prompt::instance();
    QVERIFY(prompt.windowFlags() & Qt::Dialog);
    QVERIFY(!(prompt.windowFlags() & Qt::WindowCloseButtonHint));
    // An equal minimum and maximum size is how Resizeable false shows.
    QCOMPARE(prompt.minimumSize(), prompt.maximumSize());
    QCOMPARE(prompt.Title(), QString());
}

void TestWindows::titleShowsAsItIs()
{
    // A title is often a file's name: "[*]" in it is part of the name, not the toolkit's place
    // for a changed window's mark.
    Sample &sample = Sample::instance();
    QVERIFY(sample.windowHandle());
    for (const QString title : {"a[*]b.txt", "[*]", "[*][*]", "[*][*][*]"}) {
        sample.setTitle(title);
        QCOMPARE(sample.windowHandle()->title(), title);
        QCOMPARE(sample.Title(), title);
    }
}

void TestWindows::oppositeOrdersYieldTheSameControl()
{
    Sample &sample = Sample::instance();
    const Rectangle &a = sample.control<Rectangle>("Box");
    const Rectangle &b = sample.control<Rectangle>("BoxReversed");
    // Rectangles built from the same properties in opposite order must agree property by property
    // and in geometry.
    QCOMPARE(QRect(b.Left(), b.Top(), b.Width(), b.Height()), QRect(a.Left(), a.Top(), a.Width(), a.Height()));
    QCOMPARE(b.FillColor(), a.FillColor());
    QCOMPARE(b.TopLeftColor(), a.TopLeftColor());
    QCOMPARE(b.BottomRightColor(), a.BottomRightColor());
    QCOMPARE(b.BorderWidth(), a.BorderWidth());
    QCOMPARE(b.TabIndex(), a.TabIndex());
    QCOMPARE(b.LockLeft(), a.LockLeft());
    QCOMPARE(b.HelpTag(), a.HelpTag());
    QCOMPARE(b.widget()->geometry(), a.widget()->geometry());
    // Drawn alike too.
    QCOMPARE(b.widget()->grab().toImage(), a.widget()->grab().toImage());
}

void TestWindows::parentsKeepWindowCoordinates()
{
    Sample &sample = Sample::instance();
    Oval &dot = sample.control<Oval>("Dot");
    Canvas &face = sample.control<Canvas>("Face");
    QCOMPARE(dot.parentControl(), &face);
    QCOMPARE(dot.widget()->parentWidget(), face.widget());
    QCOMPARE(QPoint(dot.Left(), dot.Top()), QPoint(96, 98));
    // In its parent the oval lies one pixel further left, the face being at left 1.
    QCOMPARE(dot.widget()->geometry(), QRect(95, 98, 27, 25));
    dot.setLeft(100);
    // The widget's x is the window coordinate less the face's left of 1: 100 − 1 = 99.
    QCOMPARE(dot.widget()->x(), 99);
    // A control without InitialParent lies on the window itself.
    QCOMPARE(sample.control<Canvas>("Board").widget()->parentWidget(), sample.contentArea());
    QVERIFY(!sample.control<Canvas>("Board").parentControl());
}

void TestWindows::lineWithNegativeSizeDrawsBetweenItsEnds()
{
    Sample &sample = Sample::instance();
    Line &whisker = sample.control<Line>("Whisker");
    QCOMPARE(whisker.X1(), 207);
    QCOMPARE(whisker.Y1(), 135);
    QCOMPARE(whisker.X2(), 153);
    QCOMPARE(whisker.Y2(), 132);
    // Width and height are end minus start: 153 − 207 = −54 and 132 − 135 = −3, with Left and Top
    // at the first end.
    QCOMPARE(whisker.Width(), -54);
    QCOMPARE(whisker.Height(), -3);
    const QImage shot = sample.grab().toImage();
    const QColor red(0xFF, 0, 0);
    // Both ends and the middle are red; well off the line the face shows the navy back.
    QCOMPARE(shot.pixelColor(206, 135), red);
    QCOMPARE(shot.pixelColor(154, 132), red);
    QCOMPARE(shot.pixelColor(180, 133), red);
    QCOMPARE(shot.pixelColor(180, 150), QColor(0, 0, 0x80));
    // Moving the second end keeps the first.
    whisker.setX2(160);
    QCOMPARE(whisker.X1(), 207);
    // X1 stays at 207, so Width becomes 160 − 207 = −47.
    QCOMPARE(whisker.Width(), -47);
}

void TestWindows::locksFollowResizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("after");   // window grown by 100 × 50
    // The window grows from 420 × 320 to 520 × 370. A right lock alone moves the label by 100,
    // left and right locks together stretch it by 100, and a bottom lock moves or stretches it by
    // 50. RightOnly has no top lock and still keeps its top.
    QTest::newRow("left and top") << "Fixed" << QRect(380, 10, 30, 10);
    QTest::newRow("left and right stretch") << "Stretch" << QRect(380, 30, 130, 10);
    QTest::newRow("right only moves") << "RightOnly" << QRect(480, 50, 30, 10);
    QTest::newRow("right and bottom move") << "Corner" << QRect(480, 120, 30, 10);
    QTest::newRow("top and bottom stretch") << "Tall" << QRect(380, 90, 30, 60);
}

void TestWindows::locksFollowResizes()
{
    QFETCH(QString, name);
    QFETCH(QRect, after);
    Sample &sample = Sample::instance();
    sample.setWidth(520);
    sample.setHeight(370);
    // Setting the size from code raises Resized, once per change.
    QCOMPARE(sample.resized, 2);
    Label &label = sample.control<Label>(name);
    QCOMPARE(QRect(label.Left(), label.Top(), label.Width(), label.Height()), after);
    QCOMPARE(label.widget()->geometry(), after);
    // Back to the designed size, back to the designed place.
    sample.setWidth(420);
    sample.setHeight(320);
    // Returning to the designed size puts the moved labels back; the left of 380 is checked.
    QCOMPARE(label.Left(), 380);
}

void TestWindows::focusOrderFollowsTabIndex()
{
    Sample &sample = Sample::instance();
    QWidget *combo = sample.control<ComboBox>("Combo").widget();
    QWidget *area = sample.control<TextArea>("Area").widget();
    QWidget *field = sample.control<TextField>("Field").widget();
    QList<QWidget *> order;
    QWidget *w = combo;
    // Walks the focus chain from the combo box for at most 200 steps, keeping the first meeting
    // with each of the three widgets, so a chain that misses one still ends.
    for (int i = 0; i < 200 && order.size() < 3; ++i, w = w->nextInFocusChain())
        if (w == combo || w == area || w == field)
            if (!order.contains(w))
                order << w;
    // The order follows TabIndex 0, 1, 2, not the creation order Field, Area, Combo.
    QCOMPARE(order, (QList<QWidget *>{combo, area, field}));
}

void TestWindows::returnAndEscapePressDefaultAndCancel()
{
    Sample &sample = Sample::instance();
    QLineEdit *field = sample.control<TextField>("Field").lineEdit();
    field->setFocus();
    // Return in the field presses the default OK, Escape presses a cancel button, and Enter sent
    // to the window presses OK again.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClick(&sample, Qt::Key_Enter);
    // Of two cancel buttons, "Cancel" is pressed, not "Don't".
    QCOMPARE(sample.pressed, (QStringList{"OK", "Cancel", "OK"}));

    // Return in a multi-line area is a line break.
    QPlainTextEdit *area = sample.control<TextArea>("Area").editor();
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Return);
    // No fourth press: the area took the Return as text.
    QCOMPARE(sample.pressed.size(), 3);
    QCOMPARE(sample.control<TextArea>("Area").Text(), QString("\n"));

    // A disabled default button answers no key.
    sample.control<PushButton>("OK").setEnabled(false);
    // With OK disabled, Return presses nothing.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(sample.pressed.size(), 3);
}

void TestWindows::fieldKeyDownKeepsKeys()
{
    Sample &sample = Sample::instance();
    QLineEdit *field = sample.control<TextField>("Field").lineEdit();
    field->setFocus();
    // Moves the cursor to the end without selecting, so the typed keys are appended to "abc".
    field->end(false);
    QTest::keyClicks(field, "yxz");
    // "x" was kept out of the field by its handler's True.
    QCOMPARE(sample.control<TextField>("Field").Text(), QString("abcyz"));
    QCOMPARE(sample.keys, (QStringList{"y", "x", "z"}));
    QTest::keyClick(field, Qt::Key_Left);
    // The Left arrow reaches KeyDown as QChar(28), the same text the window-level table expects
    // for it.
    QCOMPARE(sample.keys.last(), QString(QChar(28)));
}

void TestWindows::windowKeyDownGetsKeyTexts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << "a";
    // Key code 0 with text: a character without a key code of its own is still passed on by its
    // text.
    QTest::newRow("japanese") << 0 << "あ" << "あ";
    QTest::newRow("space") << int(Qt::Key_Space) << " " << " ";
    QTest::newRow("return") << int(Qt::Key_Return) << "\r" << QString(QChar(13));
    // Enter and Return carry the same text "\r" but reach the handler as different characters, 3
    // and 13.
    QTest::newRow("enter") << int(Qt::Key_Enter) << "\r" << QString(QChar(3));
    QTest::newRow("left") << int(Qt::Key_Left) << "" << QString(QChar(28));
    QTest::newRow("right") << int(Qt::Key_Right) << "" << QString(QChar(29));
    QTest::newRow("up") << int(Qt::Key_Up) << "" << QString(QChar(30));
    QTest::newRow("down") << int(Qt::Key_Down) << "" << QString(QChar(31));
}

void TestWindows::windowKeyDownGetsKeyTexts()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    KeyWindow &window = KeyWindow::instance();
    // Sent straight to the window, so the key code and text arrive as given.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&window, &press);
    QCOMPARE(window.keys, QStringList{expected});
    // Handled by the window (True), Return does not reach the default button.
    QCOMPARE(window.defaults, 0);
    // Once the window stops swallowing keys, Return reaches the default button.
    window.swallow = false;
    QTest::keyClick(&window, Qt::Key_Return);
    QCOMPARE(window.defaults, 1);
}

void TestWindows::mouseDownDecidesDragAndUp()
{
    Sample &sample = Sample::instance();
    QWidget *board = sample.control<Canvas>("Board").widget();
    // False: no drag, no up.
    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(5, 6));
    // A move with the left button held, built once so it can be sent after each of the two
    // presses.
    QMouseEvent drag(QEvent::MouseMove, QPointF(7, 8), board->mapToGlobal(QPointF(7, 8)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(board, &drag);
    QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(7, 8));
    // With MouseDown returning false, the drag and the release leave no trace.
    QCOMPARE(sample.mouse, QStringList{"down 5,6"});
    // True: the drag and the up follow.
    sample.mouse.clear();
    sample.boardTakesDrag = true;
    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(5, 6));
    QApplication::sendEvent(board, &drag);
    QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(9, 9));
    QCOMPARE(sample.mouse, (QStringList{"down 5,6", "drag 7,8", "up 9,9"}));
    // Moving with no button held.
    sample.mouse.clear();
    // A move with no button held reaches MouseMove.
    QTest::mouseMove(board, QPoint(3, 4));
    QCOMPARE(sample.mouse, QStringList{"move 3,4"});

    // An oval's MouseUp only after its MouseDown returned True.
    sample.mouse.clear();
    QWidget *dot = sample.control<Oval>("Dot").widget();
    // The first click gets a down only; once dotTakesUp is set, the second gets both down and up.
    QTest::mouseClick(dot, Qt::LeftButton, {}, QPoint(10, 10));
    sample.dotTakesUp = true;
    QTest::mouseClick(dot, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(sample.mouse, (QStringList{"dot down", "dot down", "dot up"}));
}

void TestWindows::textChangesOnlyForCharacters()
{
    Sample &sample = Sample::instance();
    TextArea &area = sample.control<TextArea>("Area");
    // The carriage return is stored as a newline, and setting the text counts as one change.
    area.setText("one\rtwo");
    QCOMPARE(sample.areaChanges, 1);
    QCOMPARE(area.Text(), QString("one\ntwo"));
    // Styling the selection changes no character.
    area.setSelStart(0);
    area.setSelLength(3);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    area.mergeCharFormat(bold);
    area.setAlignment(2);
    QCOMPARE(sample.areaChanges, 1);
    QCOMPARE(area.SelText(), QString("one"));
    // Replacing the selected "one" with "1" changes characters, so the count goes to 2.
    area.setSelText("1");
    QCOMPARE(sample.areaChanges, 2);
    QCOMPARE(area.Text(), QString("1\ntwo"));
    // A no-break space stays itself.
    area.setText(QString("a") + QChar(0xA0) + "b");
    QCOMPARE(area.Text(), QString("a") + QChar(0xA0) + "b");

    TextField &field = sample.control<TextField>("Field");
    field.setText("set by code");
    // Text set from code counts as a change, as it does for the area.
    QCOMPARE(sample.fieldChanges, 1);
}

void TestWindows::popupRowsAndChanges()
{
    Sample &sample = Sample::instance();
    PopupMenu &popup = sample.control<PopupMenu>("Instruments");
    // The final carriage return ends the last row; an empty row inside stays a row.
    QCOMPARE(popup.ListCount(), qint64(4));
    QCOMPARE(popup.List(3), QString("Guitar"));
    QCOMPARE(popup.List(2), QString());
    QCOMPARE(popup.ListIndex(), qint64(0));
    QCOMPARE(popup.Text(), QString("Piano"));
    popup.setListIndex(1);
    popup.setListIndex(1);   // unchanged: no Change
    QCOMPARE(sample.values, QList<qint64>{1});
    // Choosing the selected row again is a Change.
    emit popup.comboBox()->activated(1);
    QCOMPARE(sample.values, (QList<qint64>{1, 1}));
    // Rows run from 0 to 3, so index 4 throws.
    QVERIFY_THROWS_EXCEPTION(Failure, popup.setListIndex(4));
}

void TestWindows::sliderReportsCodeChanges()
{
    Sample &sample = Sample::instance();
    Slider &pitch = sample.control<Slider>("Pitch");
    // The repeated 6 raises no event; 99 is held at the maximum and reported as 10.
    pitch.setValue(6);
    pitch.setValue(6);
    pitch.setValue(99);   // held at the maximum
    QCOMPARE(sample.values, (QList<qint64>{6, 10}));
    QCOMPARE(static_cast<QSlider *>(pitch.widget())->orientation(), Qt::Horizontal);
}

void TestWindows::timerBinding()
{
    Sample &sample = Sample::instance();
    Timer &ticker = sample.control<Timer>("Ticker");
    Timer &idle = sample.control<Timer>("Idle");
    QCOMPARE(ticker.Window(), &sample);
    // The timer reports Index 0 and the window that built it.
    QCOMPARE(ticker.Index(), qint64(0));
    // Ticker has a handler and Mode 2, so it is running once built.
    QVERIFY(ticker.isRunning());
    // No handler: never running, whatever the period.
    QVERIFY(!idle.isRunning());
    // Changing period and mode does not start a timer that has no handler.
    idle.setPeriod(1);
    idle.setMode(2);
    QVERIFY(!idle.isRunning());
    // Mode 0 stops a timer with a handler.
    ticker.setMode(0);
    QVERIFY(!ticker.isRunning());
    ticker.setMode(2);
    QVERIFY(ticker.isRunning());

    // A tick ends the period at once: Mode 2 goes on, Mode 1 stops, a stopped timer stays still.
    ticker.setPeriod(60'000);
    sample.fired.clear();
    ticker.Tick();
    // The handler receives the very timer the accessor returns.
    QCOMPARE(sample.fired, QList<Timer *>{&ticker});
    QVERIFY(ticker.isRunning());
    ticker.setMode(1);
    ticker.Tick();
    QCOMPARE(sample.fired.size(), 2);
    QVERIFY(!ticker.isRunning());
    ticker.Tick();
    idle.Tick();
    QCOMPARE(sample.fired.size(), 2);

    // The timer knows its window only weakly.
    auto *other = new Prompt;
    ticker.SetWindow(other);
    QCOMPARE(ticker.Window(), other);
    ticker.SetWindow(&sample);
    QCOMPARE(ticker.Window(), &sample);
    ticker.SetWindow(other);
    delete other;
    // Once the window it points at is deleted, Window() gives null.
    QCOMPARE(ticker.Window(), nullptr);
    ticker.setMode(0);
}

void TestWindows::timerFiresByItself()
{
    // The toolkit's own timer runs the handler, with no Tick() from the test: Mode 2 goes on
    // firing, Mode 1 fires once and stops.
    Sample &sample = Sample::instance();
    Timer &ticker = sample.control<Timer>("Ticker");
    sample.fired.clear();
    ticker.setPeriod(5);
    // With the period at 5, three firings arrive without any Tick from the test.
    QVERIFY(waitUntil([&] { return sample.fired.size() >= 3; }));
    QCOMPARE(sample.fired.first(), &ticker);
    QVERIFY(ticker.isRunning());

    ticker.setMode(1);
    const qsizetype before = sample.fired.size();
    QVERIFY(waitUntil([&] { return sample.fired.size() > before; }));
    // After the switch to Mode 1, exactly one more firing arrives and the timer stops.
    QCOMPARE(sample.fired.size(), before + 1);
    QVERIFY(!ticker.isRunning());
    ticker.setMode(0);
}

void TestWindows::closeCheck()
{
    Sample &sample = Sample::instance();
    sample.keepOpen = true;
    // Close, the toolkit close and tryClose(true) each ask Event_CancelClose, and all three are
    // vetoed; only the last passes quitting as true.
    sample.Close();
    QVERIFY(Sample::findOpen());
    sample.toolkitWindow().close();   // as the close box does
    QVERIFY(Sample::findOpen());
    QCOMPARE(sample.tryClose(true), false);
    QCOMPARE(journal.filter("CancelClose"), (QStringList{"CancelClose 0", "CancelClose 0", "CancelClose 1"}));
    sample.keepOpen = false;
    journal.clear();
    // QPointer turns null once the window is deleted, showing that deletion waits for settle.
    QPointer<Sample> going = &sample;
    QVERIFY(sample.tryClose());
    // The window leaves the registry at once; its close events ran, its own first.
    QVERIFY(!Sample::findOpen());
    QCOMPARE(journal, (QStringList{"CancelClose 0", "Event_Close", "Board.Close"}));
    QVERIFY(going);
    settle();
    QVERIFY(!going);
}

void TestWindows::showModalReturnsWhenHidden()
{
    Prompt &prompt = Prompt::instance();
    prompt.Hide();
    // The zero-delay timer runs inside ShowModal's event loop: Escape presses Back, which records
    // Cancel and hides the window, and that ends ShowModal.
    QTimer::singleShot(0, &prompt, [&] { QTest::keyClick(&prompt, Qt::Key_Escape); });
    prompt.ShowModal();
    QCOMPARE(prompt.ButtonPressed, QString("Cancel"));
    QVERIFY(!prompt.isVisible());
    // The window is no longer modal once ShowModal has returned.
    QCOMPARE(prompt.windowModality(), Qt::NonModal);
    // Return presses Answer the same way; opens stays 1 across both calls.
    QTimer::singleShot(0, &prompt, [&] { QTest::keyClick(&prompt, Qt::Key_Return); });
    prompt.ShowModal();
    QCOMPARE(prompt.ButtonPressed, QString("Save"));
    QCOMPARE(prompt.opens, 1);
}

void TestWindows::menuBarSitsAboveTheContent()
{
    Sample &sample = Sample::instance();
    auto *bar = new QMenuBar;
    bar->addMenu("File");
    sample.setMenuBarView(bar);
    // The toolkit window grows by the bar's height while Width and Height keep the content's size;
    // the content starts below the bar, and setHeight changes the content height with the toolkit
    // window following.
    const int barHeight = bar->sizeHint().height();
    QVERIFY(barHeight > 0);
    QCOMPARE(sample.Width(), 420);
    QCOMPARE(sample.Height(), 320);
    QCOMPARE(sample.toolkitWindow().height(), 320 + barHeight);
    QCOMPARE(sample.contentArea()->y(), barHeight);
    QCOMPARE(bar->geometry(), QRect(0, 0, 420, barHeight));
    sample.setHeight(300);
    QCOMPARE(sample.toolkitWindow().height(), 300 + barHeight);
}

void TestWindows::drawingSurfaceLasts()
{
    Sample &sample = Sample::instance();
    {
        // Each painter ends with its block, before Refresh, and what it drew must still be there
        // after the Refresh.
        SurfacePainter painter(sample);
        // Window coordinates, to the right of the Box rectangle, which ends at 270.
        painter.fillRect(QRect(280, 240, 10, 10), Qt::yellow);
    }
    {
        // Canvas coordinates: Board sits at (230, 10), so its square from (0, 0) covers window
        // pixels 230 to 239 and 10 to 19, where (235, 15) is checked.
        SurfacePainter painter(sample.control<Canvas>("Board"));
        painter.fillRect(QRect(0, 0, 10, 10), Qt::green);
    }
    sample.Refresh();
    const QImage shot = sample.grab().toImage();
    QCOMPARE(shot.pixelColor(285, 245), QColor(Qt::yellow));
    QCOMPARE(shot.pixelColor(235, 15), QColor(Qt::green));
    // Elsewhere the back colour, also where the opaque canvas erased its background.
    QCOMPARE(shot.pixelColor(275, 245), QColor(0, 0, 0x80));
    QCOMPARE(shot.pixelColor(235, 25), QColor(0, 0, 0x80));
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
