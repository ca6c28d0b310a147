// The synthesizer window driven as a user does: pads, keys, sliders, the instrument menu,
// "Randam Hit", REC/STOP and the computer keyboard, heard through recording note players and
// once through the real engine rendering into a buffer.

#include "app/App.h"
#include "app/Startup.h"
#include "platform/FluidNotePlayer.h"
#include "platform/model/Random.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/SoundAnalysis.h"
#include "support/WindowDriving.h"
#include "synth/RAVIR.h"
#include "synth/model/NoteControls.h"
#include "synth/model/NoteRule.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Records the scripts run and what REC/STOP showed while each ran.
class CaptionWatchingScripts : public ScriptRunner
{
public:
    // Records a line of script file name, caption and argument count for each run. The caption is
    // read from the open window's REC/STOP button at that moment, and is empty when no window is
    // open.
    void run(const QString &scriptPath, const QStringList &arguments) override
    {
        auto *synth = RAVIR::findOpen();
        const QString caption = synth ? static_cast<QPushButton *>(synth->PushButton2().widget())->text() : QString();
        // Only the file name and the argument count are kept, so the expected lines do not depend
        // on where the scripts live.
        runs << QStringLiteral("%1 %2 %3").arg(QFileInfo(scriptPath).fileName(), caption).arg(arguments.size());
    }
    // One entry per run call, in call order.
    QStringList runs;
};

// The press point a user aims at: the middle of the circle or, for keys, of the part that
// shows (white keys below the black ones).
QPoint aimAt(const NoteControl &control)
{
    // A white key is aimed at its horizontal middle but low down, because the black keys cover its
    // upper part.
    if (control.kind == NoteControlKind::WhiteKey)
        return {control.left + control.width / 2, 419 + 65};
    // Rectangle21 covers most of Rectangle20, so the aim is a fixed point in the strip of
    // Rectangle20 that still shows (see the row at 655, 440).
    if (QLatin1String(control.name) == QLatin1String("Rectangle20"))
        return {654, 440};
    // A pad's rect centre is the middle of its circle.
    return control.rect().center();
}

// Clicks the window's content at a point, on whatever widget lies there.
bool clickAt(RAVIR &window, QPoint point)
{
    // childAt returns the topmost child at the point. When there is none, the content area itself
    // takes the click, so a press on the black background is still delivered and can be checked to
    // play nothing.
    QWidget *content = window.contentArea();
    QWidget *target = content->childAt(point);
    if (!target)
        target = content;
    // The point is given in content coordinates, and mapFrom turns it into the target widget's
    // own.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(content, point));
    // Always returns true, so the call can sit inside QVERIFY.
    return true;
}

// Sends a press and then a release straight to the window. The key, text, repeat flag and native
// scan code are passed as given. A key of 0 leaves only the text to decide what the window does.
bool sendKey(RAVIR &window, int key, const QString &text, bool autoRepeat = false, quint32 scanCode = 0)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, scanCode, 0, 0, text, autoRepeat);
    QApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, scanCode, 0, 0, text, autoRepeat);
    QApplication::sendEvent(&window, &release);
    return true;
}

// Drops "instrument N" and "gone" lines and keeps note on and off and anything else. This lets
// tests compare notes whether or not the control applies the instrument.
QStringList notesOnly(const QStringList &events)
{
    QStringList notes;
    for (const QString &event : events)
        if (!event.startsWith(QLatin1String("instrument")) && event != QLatin1String("gone"))
            notes << event;
    return notes;
}

} // namespace

// QtTest runs the slots in the order they are declared, between init and cleanup.
class TestSynth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void builtFromItsDesign();
    void controlsTakeNoFocus();
    void everyNoteControl_data();
    void everyNoteControl();
    void pressesReachTheControlSeen_data();
    void pressesReachTheControlSeen();
    void outerPadsStayLit();
    void slidersSetTheSoundState();
    void instrumentMenuEndsTheNote();
    void soundLoadsWhenTheWindowOpens();
    void reopeningKeepsPitchAndResetsTheRest();
    void randamHitTriad();
    void randamHitSingleNoteLeavesTheSlider();
    void timerPeriodZeroDoesNotRun();
    void recordingAlternates();
    void recordingStopsOnClose();
    void returnStartsNoRecording();
    void closeStopsAllNotes();
    void noteKeys_data();
    void noteKeys();
    void heldKeys();
    void repeatsSentAsReleaseAndPress();
    void arrowsMoveTheSliders();
    void japaneseSlashNeighbour();
    void playedSequenceIsHeard();
    void recordingStopsOnQuit();   // last: the quit stays under way

private:
    RAVIR &open();
    // Made anew in init and dropped in cleanup, so each test starts with fresh recording note
    // players and a fresh script runner.
    std::unique_ptr<ScopedFakes> fakes;
};

void TestSynth::initTestCase()
{
    // Without this, the first window a test closes would make the application quit in the middle
    // of the run.
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestSynth::init()
{
    // The sound state lives in App and outlives windows. reopeningKeepsPitchAndResetsTheRest shows
    // that MyPitch survives a close, so it is zeroed here to stop one test's pitch reaching the
    // next.
    fakes = std::make_unique<ScopedFakes>();
    auto &app = App::instance();
    app.sound.MyPitch = 0;
    app.sound.LastPitch = 0;
}

void TestSynth::cleanup()
{
    // Windows are closed while the fakes are still in place, so the "all off" and recording-stop
    // calls made on close land in this test's fakes.
    closeAllWindows();
    fakes.reset();
}

RAVIR &TestSynth::open()
{
    // Opening already sends note events, such as the new player ending the last note. The events
    // are cleared so a test sees only what its own actions cause.
    RAVIR &window = RAVIR::instance();
    fakes->notePlayers.clear();
    return window;
}

void TestSynth::builtFromItsDesign()
{
    RAVIR &window = open();
    QCOMPARE(window.Title(), QStringLiteral("RAVIR VOVUR"));
    QCOMPARE(QSize(window.Width(), window.Height()), QSize(866, 495));
    QCOMPARE(window.BackColor(), QColor(0, 0, 0));
    QVERIFY(!window.Resizeable() && !window.MaximizeButton() && !window.MinimizeButton());
    QVERIFY(!window.REC);
    // Creation order is the design's, so black keys lie over the white ones.
    const QList<Control *> made = window.controls();
    QCOMPARE(made.size(), 78);
    for (int i = 0; i < 78; ++i) {
        const ControlDesign &design = RAVIRDesign.controls[size_t(i)];
        const QString name = design.name.isEmpty() ? design.controlName() : design.name;
        QCOMPARE(made[i], window.findControl(name));
    }
    QCOMPARE(window.findControl("Rectangle23"), made[0]);
    QCOMPARE(window.findControl("PushButton2"), made[77]);
    // 128 program names, with the first one selected.
    QCOMPARE(window.MusicPopupMenu().ListCount(), 128);
    QCOMPARE(window.MusicPopupMenu().List(127), QStringLiteral("@Gunshot Table"));
    QCOMPARE(window.MusicPopupMenu().ListIndex(), 0);
    QCOMPARE(window.PushButton1().Caption(), QStringLiteral("Randam Hit"));
    QCOMPARE(window.PushButton2().Caption(), QStringLiteral("REC"));
    QVERIFY(!window.textfield().Visible());
    QCOMPARE(window.Mytimer().Period(), 1000);
    QCOMPARE(window.pad("Oval3").FillColor(), QColor(128, 0, 255));
}

void TestSynth::controlsTakeNoFocus()
{
    RAVIR &window = open();
    // Only visible controls that have a widget are checked. QVERIFY2 names the failing control.
    for (Control *control : window.controls())
        if (QWidget *view = control->widget(); view && control->Visible())
            QVERIFY2(view->focusPolicy() == Qt::NoFocus, qPrintable(control->Name()));
}

void TestSynth::everyNoteControl_data()
{
    QTest::addColumn<QString>("name");
    // Rectangle19 gets no row because aimAt has no point that reaches it.
    for (const NoteControl &control : noteControls())
        if (QLatin1String(control.name) != QLatin1String("Rectangle19"))   // covered whole
            QTest::newRow(control.name) << QString::fromLatin1(control.name);
}

// A press on each pad or key: its note-player events, at pitch +12 and velocity 100 from a
// last note of 50, and the pad colours after it.
void TestSynth::everyNoteControl()
{
    QFETCH(QString, name);
    const NoteControl &control = *noteControl(name.toLatin1().constData());
    RAVIR &window = open();
    auto &app = App::instance();
    app.sound.MyPitch = 12;
    app.sound.MyVelocity = 100;
    app.sound.LastPitch = 50;
    // Every value is distinct, so for Oval1 (base 60, IRL) the expected events are "instrument 7",
    // "off 50" and "on 72 100".
    app.sound.MyInstrument = 7;
    // Every pad lit, to see which ones the press puts back.
    for (const NoteControl &pad : noteControls())
        if (pad.isPad())
            window.pad(pad.name).setFillColor(pitchClassColours(pitchClass(pad.base)).highlight);
    // Lighting the pads is not part of the press, so events recorded so far are discarded.
    fakes->notePlayers.clear();

    QVERIFY(clickAt(window, aimAt(control)));

    QStringList expected;
    if (control.steps.instrument)
        expected << "instrument 7";
    if (control.steps.endSixty)
        expected << "off 60";
    expected << "off 50" << QStringLiteral("on %1 100").arg(control.base + 12);
    QCOMPARE(fakes->notePlayers.events(), expected);
    QCOMPARE(app.sound.LastPitch, control.base + 12);

    for (const NoteControl &pad : noteControls()) {
        if (!pad.isPad())
            continue;
        const PadColours colours = pitchClassColours(pitchClass(pad.base));
        const bool centre = pad.kind == NoteControlKind::CentrePad;
        // A pad returns to its design colour only if it is a centre pad, the control resets centre
        // pads, and the pad is neither the kept nor the lit one. A missing keep or light name
        // compares as empty and matches no pad. All other pads must still show the lit colour.
        const bool reset = centre && control.steps.resetCentre && pad.name != QLatin1String(control.steps.keepCentre ? control.steps.keepCentre : "")
                           && pad.name != QLatin1String(control.steps.light ? control.steps.light : "");
        QCOMPARE(window.pad(pad.name).FillColor(), reset ? colours.design : colours.highlight);
    }
}

void TestSynth::pressesReachTheControlSeen_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("reached");
    QTest::newRow("circle centre") << QPoint(225, 335) << "Oval1";
    QTest::newRow("square corner outside the circle") << QPoint(195, 305) << "";
    QTest::newRow("square corner in another circle") << QPoint(190, 300) << "Oval9";
    QTest::newRow("circle top edge") << QPoint(224, 299) << "Oval1";
    // Oval2's square, made later, covers this point, which lies in Oval1's circle only.
    QTest::newRow("neighbour's square") << QPoint(260, 336) << "Oval1";
    QTest::newRow("small pad over large") << QPoint(240, 278) << "miniOval1";
    QTest::newRow("white band x 398") << QPoint(398, 480) << "Rectangle6";
    QTest::newRow("white band x 399") << QPoint(399, 480) << "Rectangle6";
    QTest::newRow("strip x 299") << QPoint(299, 480) << "";
    QTest::newRow("black over white") << QPoint(300, 440) << "Rectangle10";
    QTest::newRow("Rectangle21 over 19 and 20") << QPoint(640, 440) << "Rectangle21";
    QTest::newRow("Rectangle20's strip") << QPoint(655, 440) << "Rectangle20";
    QTest::newRow("last column") << QPoint(865, 494) << "Rectangle26";
    QTest::newRow("black background") << QPoint(400, 150) << "";
}

void TestSynth::pressesReachTheControlSeen()
{
    QFETCH(QPoint, point);
    QFETCH(QString, reached);
    RAVIR &window = open();
    auto &app = App::instance();
    // With MyPitch 0 from init, a hit on a control plays its base note at velocity 90.
    app.sound.MyVelocity = 90;
    QVERIFY(clickAt(window, point));
    const QStringList notes = notesOnly(fakes->notePlayers.events());
    // An empty name means the press must reach no control, so no note event at all.
    if (reached.isEmpty()) {
        QCOMPARE(notes, QStringList());
        return;
    }
    const NoteControl *control = noteControl(reached.toLatin1().constData());
    // Only the last line is checked, because the lines before it are the end of the previous note.
    QCOMPARE(notes.last(), QStringLiteral("on %1 90").arg(control->base));
}

void TestSynth::outerPadsStayLit()
{
    RAVIR &window = open();
    QVERIFY(clickAt(window, aimAt(*noteControl("Oval9"))));
    QVERIFY(clickAt(window, aimAt(*noteControl("Oval1"))));
    // The order is outer pad, then centre pad, then key. Oval1 resets the centre pads, but Oval9
    // is an outer pad and keeps its lit blue.
    QVERIFY(clickAt(window, aimAt(*noteControl("Rectangle3"))));
    QCOMPARE(window.pad("Oval9").FillColor(), QColor(0, 0, 255));
    // Keys change no colour: Oval1 stays lit after the key.
    QCOMPARE(window.pad("Oval1").FillColor(), QColor(255, 0, 0));
    // What the window shows: lit pads, an unlit one, the keys and the black ground.
    const QImage shown = window.contentArea()->grab().toImage();
    // Pixels taken from the grabbed image check what is drawn, not just the stored fill colours.
    QCOMPARE(shown.pixelColor(168, 300), QColor(0, 0, 255));
    QCOMPARE(shown.pixelColor(225, 335), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(295, 306), QColor(255, 192, 255));
    QCOMPARE(shown.pixelColor(325, 480), QColor(255, 255, 255));
    QCOMPARE(shown.pixelColor(300, 440), QColor(0, 0, 0));
    // This square corner lies outside every circle, so the black background shows through.
    QCOMPARE(shown.pixelColor(195, 305), QColor(0, 0, 0));
}

void TestSynth::slidersSetTheSoundState()
{
    RAVIR &window = open();
    auto &app = App::instance();
    QCOMPARE(app.sound.MyVelocity, 64);           // the open handler, while the slider shows 8
    QCOMPARE(window.VelocitySlider().Value(), 8);
    // Octave values 1, 5 and 9 move Oval1 (60) by −48, 0 and +48.
    const struct { int octave; int heard; } rows[] = {{1, 12}, {5, 60}, {9, 108}};
    for (const auto &row : rows) {
        window.PitchSlider().setValue(row.octave);
        fakes->notePlayers.clear();
        QVERIFY(clickAt(window, aimAt(*noteControl("Oval1"))));
        QCOMPARE(notesOnly(fakes->notePlayers.events()).last(), QStringLiteral("on %1 64").arg(row.heard));
    }
    // The velocity slider runs downward, at 160 − 6 × value: 1 gives 154 and 20 gives 40.
    window.VelocitySlider().setValue(1);
    QCOMPARE(app.sound.MyVelocity, 154);
    window.VelocitySlider().setValue(20);
    QCOMPARE(app.sound.MyVelocity, 40);
}

void TestSynth::instrumentMenuEndsTheNote()
{
    RAVIR &window = open();
    auto &app = App::instance();
    // Oval5 plays 67, which becomes the sounding note the menu must end.
    QVERIFY(clickAt(window, aimAt(*noteControl("Oval5"))));
    auto *box = static_cast<QComboBox *>(window.MusicPopupMenu().widget());
    fakes->notePlayers.clear();
    box->setCurrentIndex(19);
    // setCurrentIndex alone does not emit activated. The signal is emitted by hand, as a user's
    // choice would.
    emit box->activated(19);
    // Menu index 19 gives instrument 20, because menu items count from 0 and instruments from 1.
    QCOMPARE(app.sound.MyInstrument, 20);
    QCOMPARE(fakes->notePlayers.events(), QStringList{"off 67"});   // the player keeps its instrument
    // Choosing the same item again still ends the sounding note.
    QVERIFY(clickAt(window, aimAt(*noteControl("Oval6"))));
    fakes->notePlayers.clear();
    emit box->activated(19);
    QCOMPARE(fakes->notePlayers.events(), QStringList{"off 69"});
    // A sharp pad does not apply the instrument: the player still has the old one.
    fakes->notePlayers.clear();
    QVERIFY(clickAt(window, aimAt(*noteControl("miniOval1"))));
    // The instrument change ends the last note, 69, but applies no instrument.
    QCOMPARE(fakes->notePlayers.events(), (QStringList{"off 69", "on 61 64"}));
    fakes->notePlayers.clear();
    QVERIFY(clickAt(window, aimAt(*noteControl("Oval2"))));
    // Oval2 has an instrument step, so instrument 20 reaches the player first.
    QCOMPARE(fakes->notePlayers.events().first(), QStringLiteral("instrument 20"));
}

void TestSynth::soundLoadsWhenTheWindowOpens()
{
    // Built and closed at once, as start-up does: nothing is read.
    RAVIR::instance().Close();
    // Gives any deferred work from that window the chance to run before the check.
    QCoreApplication::processEvents();
    QVERIFY(!fakes->notePlayers.loads->contains(QStringLiteral("load")));

    RAVIR &window = open();
    // Loading happens after the window opens and not at once, so the test waits for exactly one
    // load.
    QVERIFY(waitUntil([this] { return fakes->notePlayers.loads->count(QStringLiteral("load")) == 1; }));
    // Choosing an instrument loads its samples then, not at the key that applies it.
    fakes->notePlayers.loads->clear();
    auto *box = static_cast<QComboBox *>(window.MusicPopupMenu().widget());
    box->setCurrentIndex(40);
    emit box->activated(40);
    // Menu index 40 preloads instrument 41, and nothing else is read.
    QCOMPARE(*fakes->notePlayers.loads, QStringList{"preload 41"});
}

void TestSynth::reopeningKeepsPitchAndResetsTheRest()
{
    RAVIR &window = open();
    auto &app = App::instance();
    // Slider 7 gives MyPitch 24, so the Oval1 press below plays 84.
    window.PitchSlider().setValue(7);
    window.VelocitySlider().setValue(3);
    window.MusicPopupMenu().setListIndex(40);
    QVERIFY(clickAt(window, aimAt(*noteControl("Oval1"))));
    // Starts recording, so the close below also has to stop it.
    window.PushButton2().Push();
    window.Close();
    QCOMPARE(app.sound.MyPitch, 24);

    fakes->notePlayers.clear();
    RAVIR &again = RAVIR::instance();
    QCOMPARE(app.sound.MyPitch, 24);
    QCOMPARE(app.sound.LastPitch, 84);
    QCOMPARE(app.sound.MyVelocity, 64);
    QCOMPARE(app.sound.MyInstrument, 1);
    // The slider shows 5 again, which would mean pitch 0, yet MyPitch stays 24 until the slider is
    // moved.
    QCOMPARE(again.PitchSlider().Value(), 5);
    QCOMPARE(again.VelocitySlider().Value(), 8);
    QCOMPARE(again.MusicPopupMenu().ListIndex(), 0);
    QVERIFY(!again.REC);
    QCOMPARE(again.PushButton2().Caption(), QStringLiteral("REC"));
    QCOMPARE(again.pad("Oval1").FillColor(), QColor(255, 128, 128));
    // The new player ends the old last note once.
    QCOMPARE(notesOnly(fakes->notePlayers.events()), QStringList{"off 84"});
}

void TestSynth::randamHitTriad()
{
    RAVIR &window = open();
    auto &app = App::instance();
    // Menu index 4 is applied as instrument 5.
    window.MusicPopupMenu().setListIndex(4);
    QVERIFY(clickAt(window, aimAt(*noteControl("Oval3"))));
    fakes->notePlayers.clear();
    // Root 6, order 3, accent 1, pick 5 (a triad), octave 0 (up), length 1.
    auto previous = Random::setSource(std::make_unique<ScriptedRandom>(
        QList<double>{6.5 / 7, 3.5 / 6, 1.5 / 3, 5.5 / 12, 0.1 / 5, 0.9}));
    window.PushButton1().Push();
    // Puts back the previous source at once, so later draws are not taken from the script.
    Random::setSource(std::move(previous));
    // Degrees 8 and 10 fall back to C of the same octave.
    QCOMPARE(fakes->notePlayers.events(),
             (QStringList{"instrument 5", "off 64", "on 72 64", "off 72", "on 72 64", "off 72", "on 83 64"}));
    QCOMPARE(app.sound.MyPitch, 12);
    QCOMPARE(app.sound.LastPitch, 83);
    // The last period of this triad is 500, and the timer keeps it.
    QCOMPARE(window.Mytimer().Period(), 500);
    // No pad changes: the lit one stays lit.
    QCOMPARE(window.pad("Oval3").FillColor(), QColor(160, 32, 255));
}

void TestSynth::randamHitSingleNoteLeavesTheSlider()
{
    RAVIR &window = open();
    auto &app = App::instance();
    // Slider 9 would mean +48. Randam Hit overwrites MyPitch without moving the slider.
    window.PitchSlider().setValue(9);
    fakes->notePlayers.clear();
    // Pick 4 (A sharp), octave 1 (down), accent 0, length 0.
    auto previous = Random::setSource(std::make_unique<ScriptedRandom>(QList<double>{0, 0, 0, 4.5 / 12, 1.5 / 5, 0.1}));
    window.PushButton1().Push();
    Random::setSource(std::move(previous));
    // "off 0" because init left LastPitch at 0.
    QCOMPARE(notesOnly(fakes->notePlayers.events()), (QStringList{"off 0", "on 58 64"}));
    QCOMPARE(app.sound.MyPitch, -12);
    QCOMPARE(window.PitchSlider().Value(), 9);
    // Length 0 gives a period of 0.
    QCOMPARE(window.Mytimer().Period(), 0);
}

void TestSynth::timerPeriodZeroDoesNotRun()
{
    RAVIR &window = open();
    // Randam Hit writes period 0 two presses in three; a timer firing at 0 would spin.
    window.Mytimer().setPeriod(0);
    // Gives a timer that had started a chance to fire before it is checked.
    QVERIFY(settleEventLoop());
    QVERIFY(!window.Mytimer().isRunning());
}

void TestSynth::recordingAlternates()
{
    auto watching = std::make_unique<CaptionWatchingScripts>();
    auto *scripts = watching.get();
    // Installed before the window opens, so the window's presses reach this runner.
    auto previous = Services::setScripts(std::move(watching));
    RAVIR &window = open();
    window.Show();
    // Four presses make two full REC/STOP cycles.
    for (int press = 0; press < 4; ++press)
        QTest::mouseClick(window.PushButton2().widget(), Qt::LeftButton);
    // Handing the previous runner back returns ours, which keeps what it watched alive.
    const auto watched = Services::setScripts(std::move(previous));
    // The caption is set before the script runs; the flag after.
    QCOMPARE(scripts->runs, (QStringList{"OTOMATWO.scpt REC 0", "OTOMAONE.scpt STOP 0",
                                         "OTOMATWO.scpt REC 0", "OTOMAONE.scpt STOP 0"}));
    // An even number of presses leaves recording off.
    QVERIFY(!window.REC);
}

void TestSynth::recordingStopsOnClose()
{
    RAVIR &window = open();
    window.PushButton2().Push();
    QVERIFY(window.REC);
    window.Close();
    // One call starts recording on Push, and the close makes the second call, the stop script.
    QCOMPARE(fakes->scripts->calls.size(), 2);
    QCOMPARE(QFileInfo(fakes->scripts->calls[1].path).fileName(), QStringLiteral("OTOMAONE.scpt"));
    // Closed without recording: no script.
    RAVIR::instance().Close();
    QCOMPARE(fakes->scripts->calls.size(), 2);
}

void TestSynth::recordingStopsOnQuit()
{
    RAVIR &window = open();
    window.PushButton2().Push();
    // Quitting while recording runs the stop script and leaves no synthesizer window open.
    App::instance().Quit();
    QCOMPARE(fakes->scripts->calls.size(), 2);
    QCOMPARE(QFileInfo(fakes->scripts->calls[1].path).fileName(), QStringLiteral("OTOMAONE.scpt"));
    QVERIFY(!RAVIR::findOpen());
}

void TestSynth::returnStartsNoRecording()
{
    RAVIR &window = open();
    // REC is the default button, but Return and Enter must not push it.
    QVERIFY(window.PushButton2().Default());
    QVERIFY(sendKey(window, Qt::Key_Return, QStringLiteral("\r")));
    QVERIFY(sendKey(window, Qt::Key_Enter, QStringLiteral("\r")));
    QVERIFY(!window.REC);
    QVERIFY(fakes->scripts->calls.isEmpty());
    // The text field keeps the code of the last key. Enter gives 3, while Return gives 13.
    QCOMPARE(window.textfield().Text(), QStringLiteral("3"));
}

void TestSynth::closeStopsAllNotes()
{
    RAVIR &window = open();
    QVERIFY(clickAt(window, aimAt(*noteControl("Oval1"))));
    fakes->notePlayers.clear();
    window.Close();
    // Closing first sends "all off" before anything else.
    QCOMPARE(fakes->notePlayers.events().first(), QStringLiteral("all off"));
}

void TestSynth::noteKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("lit");
    QTest::addColumn<QString>("code");
    // The last column is the code the hidden field shows: the character code of the text, such as
    // 120 for x and 88 for X.
    QTest::newRow("x") << "x" << QStringList{"instrument 1", "off 50", "on 60 64"} << "Oval1" << "120";
    QTest::newRow("d, no instrument") << "d" << QStringList{"off 50", "on 61 64"} << "miniOval1" << "100";
    QTest::newRow("z lights an outer pad") << "z" << QStringList{"instrument 1", "off 50", "on 59 64"} << "Oval9" << "122";
    QTest::newRow("p") << "p" << QStringList{"instrument 1", "off 50", "on 88 64"} << "Oval3" << "112";
    // Space applies the instrument and ends the last note, but starts nothing.
    QTest::newRow("space") << " " << QStringList{"instrument 1", "off 50"} << "" << "32";
    QTest::newRow("capital X") << "X" << QStringList{} << "" << "88";
    QTest::newRow("unbound a") << "a" << QStringList{} << "" << "97";
}

void TestSynth::noteKeys()
{
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    QFETCH(QString, lit);
    QFETCH(QString, code);
    RAVIR &window = open();
    // Set to 50 so the "off 50" line shows which note was ended.
    App::instance().sound.LastPitch = 50;
    // Key 0, so only the text decides what plays.
    QVERIFY(sendKey(window, 0, text));
    QCOMPARE(fakes->notePlayers.events(), events);
    QCOMPARE(window.textfield().Text(), code);
    QVERIFY(!window.textfield().Visible());
    if (!lit.isEmpty())
        QCOMPARE(window.pad(lit.toLatin1().constData()).FillColor(),
                 pitchClassColours(pitchClass(noteControl(lit.toLatin1().constData())->base)).highlight);
}

void TestSynth::heldKeys()
{
    RAVIR &window = open();
    QVERIFY(sendKey(window, Qt::Key_X, "x"));
    for (int i = 0; i < 5; ++i)
        QVERIFY(sendKey(window, Qt::Key_X, "x", true));
    // Space also comes with the repeat flag and is ignored, so only the first x sounds.
    QVERIFY(sendKey(window, Qt::Key_Space, " ", true));
    QCOMPARE(notesOnly(fakes->notePlayers.events()), (QStringList{"off 0", "on 60 64"}));
    // The first Right press is a real stroke and the next two are repeats. Arrows act on repeats
    // too, so the slider goes from 5 to 8 and MyPitch to 36.
    for (int i = 0; i < 3; ++i)
        QVERIFY(sendKey(window, Qt::Key_Right, QString(), i > 0));
    QCOMPARE(window.PitchSlider().Value(), 8);
    QCOMPARE(App::instance().sound.MyPitch, 36);
}

// A key event as the X server sends it, with its time in milliseconds.
void sendTimedKey(RAVIR &window, QEvent::Type type, int key, const QString &text, quint64 time)
{
    // The X key codes of x and c.
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_C ? 54 : 53, 0, 0, text);
    // The timestamp is what lets the window tell a repeat (a release and a press at one time) from
    // a new stroke.
    event.setTimestamp(time);
    QApplication::sendEvent(&window, &event);
}

void TestSynth::repeatsSentAsReleaseAndPress()
{
    RAVIR &window = open();
    const auto noteOns = [this] {
        return int(notesOnly(fakes->notePlayers.events()).filter(QRegularExpression("^on ")).size());
    };
    // Held for a second and a half: the server repeats it as release/press pairs at one time,
    // without the repeat flag.
    quint64 time = 10000;
    sendTimedKey(window, QEvent::KeyPress, Qt::Key_X, "x", time);
    // 18 pairs, 80 ms apart. Each release and press share one timestamp, so none of them starts a
    // note.
    for (int i = 0; i < 18; ++i) {
        time += 80;
        sendTimedKey(window, QEvent::KeyRelease, Qt::Key_X, "x", time);
        sendTimedKey(window, QEvent::KeyPress, Qt::Key_X, "x", time);
    }
    sendTimedKey(window, QEvent::KeyRelease, Qt::Key_X, "x", time + 30);
    QCOMPARE(noteOns(), 1);
    // Struck again by hand: a new note.
    sendTimedKey(window, QEvent::KeyPress, Qt::Key_X, "x", time + 150);
    sendTimedKey(window, QEvent::KeyRelease, Qt::Key_X, "x", time + 250);
    QCOMPARE(noteOns(), 2);
    // Another key pressed at the moment of a release is a note of its own.
    sendTimedKey(window, QEvent::KeyPress, Qt::Key_C, "c", time + 400);
    sendTimedKey(window, QEvent::KeyRelease, Qt::Key_C, "c", time + 500);
    // This press shares its time with the release of c, but it is a different key, so x plays too:
    // two more notes, four in all.
    sendTimedKey(window, QEvent::KeyPress, Qt::Key_X, "x", time + 500);
    QCOMPARE(noteOns(), 4);
}

void TestSynth::arrowsMoveTheSliders()
{
    RAVIR &window = open();
    auto &app = App::instance();
    // Left moves the pitch slider from 5 to 4, which is −12. The field shows the arrow's code, 28.
    QVERIFY(sendKey(window, Qt::Key_Left, QString()));
    QCOMPARE(app.sound.MyPitch, -12);
    QCOMPARE(window.textfield().Text(), QStringLiteral("28"));
    // Up lowers the velocity slider from 8 to 7, which gives 160 − 42 = 118. Two Down presses then
    // take it to 9, which gives 106.
    QVERIFY(sendKey(window, Qt::Key_Up, QString()));
    QCOMPARE(window.VelocitySlider().Value(), 7);
    QCOMPARE(app.sound.MyVelocity, 118);
    QVERIFY(sendKey(window, Qt::Key_Down, QString()));
    QVERIFY(sendKey(window, Qt::Key_Down, QString()));
    QCOMPARE(app.sound.MyVelocity, 106);
    QVERIFY(sendKey(window, Qt::Key_X, "x"));
    // x plays 60 − 12 = 48 at velocity 106.
    QCOMPARE(notesOnly(fakes->notePlayers.events()).last(), QStringLiteral("on 48 106"));
}

void TestSynth::japaneseSlashNeighbour()
{
    RAVIR &window = open();
    // Scan code 97 makes the backslash play 76 and light Oval12.
    QVERIFY(sendKey(window, Qt::Key_Backslash, "\\", false, 97));
    QCOMPARE(notesOnly(fakes->notePlayers.events()), (QStringList{"off 0", "on 76 64"}));
    QCOMPARE(window.pad("Oval12").FillColor(), QColor(160, 32, 255));
    // The same character from another key plays nothing.
    fakes->notePlayers.clear();
    QVERIFY(sendKey(window, Qt::Key_Backslash, "\\", false, 51));
    QCOMPARE(notesOnly(fakes->notePlayers.events()), QStringList());
}

void TestSynth::playedSequenceIsHeard()
{
    FluidEngine::Options options;
    // Buffer output makes render return samples instead of sending sound to a device.
    options.output = FluidEngine::Output::Buffer;
    FluidEngine engine(options);
    engine.start();
    // The test is skipped when the engine does not settle or is not ready.
    if (!engine.waitUntilSettled() || !engine.ready())
        QSKIP("No General MIDI soundfont is installed (fluid-soundfont-gm)");
    // Windows made from now on use real players on this engine. The previous factory is kept so it
    // can be put back.
    auto previous = Services::setNotePlayers([&engine] { return std::make_unique<FluidNotePlayer>(engine); });
    constexpr int rate = 44100;
    {
        RAVIR &window = RAVIR::instance();
        window.MusicPopupMenu().setListIndex(73);   // flute: a clear pitch
        window.VelocitySlider().setValue(1);        // 154, played at 127
        QList<int> heard;
        // Renders half a second after each press and asks SoundAnalysis which note it hears there.
        const auto listen = [&] {
            const QList<float> sound = engine.render(rate / 2);
            heard << SoundAnalysis::heardNote(sound, rate, rate / 5, rate / 2);
        };
        // Oval1 plays 60 and Oval5 plays 67. Right then raises the pitch by 12, so v (64) sounds
        // as 76 and Rectangle1 (60) as 72.
        QVERIFY(clickAt(window, aimAt(*noteControl("Oval1"))));
        listen();
        QVERIFY(clickAt(window, aimAt(*noteControl("Oval5"))));
        listen();
        QVERIFY(sendKey(window, Qt::Key_Right, QString()));
        QVERIFY(sendKey(window, 0, "v"));
        listen();
        QVERIFY(clickAt(window, aimAt(*noteControl("Rectangle1"))));
        listen();
        QCOMPARE(heard, (QList<int>{60, 67, 76, 72}));
        // Closing the window silences it.
        window.Close();
        // The first second lets the notes die away, and the next half second must be close to
        // silent.
        engine.render(rate);
        QVERIFY(SoundAnalysis::level(engine.render(rate / 2)) < 1e-4);
    }
    closeAllWindows();
    // Puts the previous factory back, so later tests record through fakes again.
    Services::setNotePlayers(std::move(previous));
}

QTEST_MAIN(TestSynth)
#include "tst_synth.moc"
