/*
 * Tests the note model with no window. A Recorder stands in for the note target: note-player calls
 * are kept as text lines in call order, and pad colours go into a map by pad name. Most tests
 * build a SoundState, pass it with a Recorder to soundNote, pressRandamHit or pressKey, and then
 * compare the recorded events, the colours and the state left behind. Random draws come from a
 * ScriptedRandom, so each result is fixed in advance. The rest check the tables directly: control
 * layout and hit testing, the slider mappings, key codes and key entries, and the instrument list.
 */
#include "platform/model/Random.h"
#include "synth/model/Instruments.h"
#include "synth/model/KeyPlay.h"
#include "synth/model/NoteControls.h"
#include "synth/model/NoteRule.h"
#include "synth/model/RandamHit.h"

#include <QtTest>

namespace {

// Records what reaches the note player and the pads' colours.
class Recorder : public NoteTarget
{
public:
    // One line per call, in call order: "instrument N", "off N" for a velocity of 0, or "on N V".
    // Comparing whole lists checks both the order and the number of calls.
    QStringList events;
    // Keyed by pad name. A pad that is never written has no entry, so randamHit can check that
    // nothing changed colour by testing for an empty map.
    QMap<QString, QColor> colours;

    void setInstrument(std::int64_t instrument) override { events << QStringLiteral("instrument %1").arg(instrument); }
    void playNote(std::int64_t note, std::int64_t velocity) override
    {
        events << (velocity == 0 ? QStringLiteral("off %1").arg(note) : QStringLiteral("on %1 %2").arg(note).arg(velocity));
    }
    void setPadColour(const char *pad, QColor colour) override { colours[QString::fromLatin1(pad)] = colour; }

    // Every pad lit, so that a reset shows.
    void lightAllPads()
    {
        // Only pads get an entry. Keys have no colour, so they never appear in the map.
        for (const NoteControl &c : noteControls())
            if (c.isPad())
                colours[QString::fromLatin1(c.name)] = pitchClassColours(pitchClass(c.base)).highlight;
    }
};

// Returns the pad's own design colour. A centre pad that is reset goes back to this colour.
QColor design(const QString &pad) { return noteControl(pad.toLatin1().constData())->designColour(); }
QColor highlight(const QString &pad)
{
    // Returns the lit colour for the pitch class of the pad's base note. Pads of the same class
    // share it.
    return pitchClassColours(pitchClass(noteControl(pad.toLatin1().constData())->base)).highlight;
}

// A draw that truncates to k when scaled by n.
double drawOf(int k, int n) { return (k + 0.5) / n; }

} // namespace

class TestSynthModel : public QObject
{
    Q_OBJECT

private slots:
    void noteControlSteps_data();
    void noteControlSteps();
    void controlTableMatchesLayout();
    void outerPadsKeepOneCentrePad();
    void hitTesting_data();
    void hitTesting();
    void sliders_data();
    void sliders();
    void randamHit_data();
    void randamHit();
    void onpuOutOfRange();
    void keyEntries_data();
    void keyEntries();
    void keyCodes_data();
    void keyCodes();
    void spaceSilences();
    void keysKeepTheirCentrePad();
    void instrumentMenu();
};

// Each control's base note and steps, as the pad and key tables give them:
// I applies the instrument, S ends note 60 first, R resets the centre pads (K: leaving one),
// L lights the pad itself.
void TestSynthModel::noteControlSteps_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("keep");
    // Each row holds a control name, its base note, its flags and the centre pad it keeps. The
    // name becomes the data tag, which noteControlSteps uses to look the control up.
    const char *rows[][4] = {
        {"Oval1", "60", "IRL", ""}, {"miniOval1", "61", "RL", ""}, {"Oval2", "62", "IRL", ""},
        {"miniOval2", "63", "RL", ""}, {"Oval3", "64", "IRL", ""}, {"Oval4", "65", "IRL", ""},
        {"miniOval3", "66", "RL", ""}, {"Oval5", "67", "IRL", ""}, {"miniOval4", "68", "RL", ""},
        {"Oval6", "69", "IRL", ""}, {"miniOval5", "70", "RL", ""}, {"Oval7", "71", "IRL", ""},
        {"Oval8", "72", "IRL", ""},
        {"Oval19", "48", "IRL", "Oval1"}, {"Oval18", "50", "IRL", "Oval2"}, {"Oval17", "52", "IRL", "Oval3"},
        {"Oval16", "53", "IRL", "Oval4"}, {"Oval14", "55", "IRL", "Oval4"}, {"Oval10", "57", "IRL", "Oval7"},
        {"Oval9", "59", "IRL", "Oval7"}, {"Oval11", "74", "IRL", "Oval2"}, {"Oval12", "76", "IRL", "Oval4"},
        {"Oval13", "77", "IRL", "Oval4"}, {"Oval15", "79", "IRL", "Oval6"}, {"Oval20", "81", "IRL", "Oval7"},
        {"Oval21", "83", "IRL", "Oval7"}, {"Oval22", "84", "IRL", "Oval8"},
        {"miniOval111", "49", "SR", ""}, {"miniOval211", "51", "R", ""}, {"miniOval311", "54", "R", ""},
        {"miniOval411", "56", "R", ""}, {"miniOval511", "58", "R", ""}, {"miniOval11", "73", "SR", ""},
        {"miniOval21", "75", "R", ""}, {"miniOval31", "78", "R", ""}, {"miniOval41", "80", "R", ""},
        {"miniOval51", "82", "R", ""},
        {"Rectangle30", "53", "I", ""}, {"Rectangle35", "54", "I", ""}, {"Rectangle32", "55", "I", ""},
        {"Rectangle36", "56", "I", ""}, {"Rectangle31", "57", "I", ""}, {"Rectangle14", "58", "I", ""},
        {"Rectangle33", "59", "I", ""}, {"Rectangle1", "60", "I", ""}, {"Rectangle9", "61", "I", ""},
        {"Rectangle2", "62", "I", ""}, {"Rectangle10", "63", "I", ""}, {"Rectangle3", "64", "I", ""},
        {"Rectangle4", "65", "I", ""}, {"Rectangle11", "66", "I", ""}, {"Rectangle6", "67", "I", ""},
        {"Rectangle12", "68", "I", ""}, {"Rectangle5", "69", "I", ""}, {"Rectangle13", "70", "I", ""},
        {"Rectangle7", "71", "I", ""}, {"Rectangle8", "72", "I", ""}, {"Rectangle18", "73", "I", ""},
        {"Rectangle15", "74", "I", ""}, {"Rectangle21", "75", "I", ""}, {"Rectangle19", "63", "I", ""},
        {"Rectangle20", "61", "I", ""}, {"Rectangle16", "76", "I", ""}, {"Rectangle17", "77", "I", ""},
        {"Rectangle39", "78", "I", ""}, {"Rectangle23", "79", "I", ""}, {"Rectangle25", "80", "I", ""},
        {"Rectangle24", "81", "I", ""}, {"Rectangle38", "82", "I", ""}, {"Rectangle26", "83", "I", ""},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QByteArray(row[1]).toInt() << QString::fromLatin1(row[2]) << QString::fromLatin1(row[3]);
}

void TestSynthModel::noteControlSteps()
{
    QFETCH(int, base);
    QFETCH(QString, flags);
    QFETCH(QString, keep);
    // The data tag is the control name, so each row tests the control it names.
    const NoteControl *control = noteControl(QTest::currentDataTag());
    QVERIFY(control);
    QCOMPARE(control->base, base);

    Recorder target;
    target.lightAllPads();
    const QMap<QString, QColor> before = target.colours;
    // Every value is distinct, so each event can be traced to its source. For Oval1 (base 60, IRL)
    // the expected events are "instrument 9", "off 136" and "on 72 154", and LastPitch ends at 72.
    SoundState state{.MyPitch = 12, .MyVelocity = 154, .LastPitch = 136, .MyInstrument = 9};
    soundNote(state, control->steps, target);

    QStringList expected;
    if (flags.contains(u'I'))
        expected << "instrument 9";
    // With S, "off 60" comes before the end of the last note. For miniOval111 the order is "off
    // 60", "off 136", "on 61 154".
    if (flags.contains(u'S'))
        expected << "off 60";
    // Out-of-range notes and velocities go on unchanged; the player ignores or clamps them.
    expected << "off 136" << QStringLiteral("on %1 154").arg(base + 12);
    QCOMPARE(target.events, expected);
    QCOMPARE(state.LastPitch, base + 12);

    // Starts from every pad lit. R returns each centre pad except the kept one to its design
    // colour. L then relights the control itself, so a pad that is both reset and lit ends up lit.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const bool centre = std::any_of(centrePads().begin(), centrePads().end(),
                                        [&](const CentrePad &p) { return it.key() == QLatin1String(p.name); });
        QColor want = it.value();
        if (flags.contains(u'R') && centre && it.key() != keep)
            want = design(it.key());
        if (flags.contains(u'L') && it.key() == QLatin1String(control->name))
            want = highlight(it.key());
        QVERIFY2(target.colours[it.key()] == want, qPrintable(it.key()));
    }
}

void TestSynthModel::controlTableMatchesLayout()
{
    // Every pad's design colour is its pitch class's; keys cover 53..83 once apart from the
    // two extra keys; creation order runs upward.
    int previous = 0;
    QList<int> keyNotes;
    for (const NoteControl &c : noteControls()) {
        // Creation numbers must rise strictly along the table, so the table's order is its
        // creation order.
        QVERIFY2(c.creation > previous, c.name);
        previous = c.creation;
        // Rectangle19 and Rectangle20 are left out because they repeat notes 61 and 63. The other
        // keys must cover 53 to 83 exactly once.
        if (!c.isPad() && qstrcmp(c.name, "Rectangle19") && qstrcmp(c.name, "Rectangle20"))
            keyNotes << c.base;
    }
    std::sort(keyNotes.begin(), keyNotes.end());
    QList<int> all;
    for (int n = 53; n <= 83; ++n)
        all << n;
    QCOMPARE(keyNotes, all);
    // 70 controls in all: 37 pads (13 centre, 14 outer, 10 small outer) and 33 keys (31 plus the
    // two extras).
    QCOMPARE(noteControls().size(), size_t(70));
    QCOMPARE(noteControl("Oval9")->designColour(), QColor(0, 0, 128));
    QCOMPARE(noteControl("Rectangle26")->rect().right(), 865);
    QCOMPARE(noteControl("Rectangle26")->rect().bottom(), 494);
}

void TestSynthModel::outerPadsKeepOneCentrePad()
{
    // Oval7 lit, then Oval10: Oval7 stays lit beside it.
    Recorder target;
    // LastPitch and MyPitch start at 0 here, so notes sound at their base pitch.
    SoundState state{.MyVelocity = 64, .MyInstrument = 1};
    soundNote(state, noteControl("Oval7")->steps, target);
    soundNote(state, noteControl("Oval10")->steps, target);
    QCOMPARE(target.colours["Oval7"], QColor(0, 0, 255));
    // Oval10 keeps Oval7, so both stay lit.
    QCOMPARE(target.colours["Oval10"], QColor(0, 96, 160));

    // Oval3 lit, then Oval12: Oval3 returns to its design colour (Oval12 keeps Oval4).
    soundNote(state, noteControl("Oval3")->steps, target);
    soundNote(state, noteControl("Oval12")->steps, target);
    // Oval12 keeps Oval4, not Oval3, so its reset returns Oval3 to its design colour.
    QCOMPARE(target.colours["Oval3"], QColor(128, 0, 255));
    QCOMPARE(target.colours["Oval12"], QColor(160, 32, 255));

    // miniOval11 after note 60: note 60 ended twice, then its own note.
    target.events.clear();
    state.LastPitch = 60;
    soundNote(state, noteControl("miniOval11")->steps, target);
    // The first "off 60" comes from the S step and the second from ending LastPitch, which is also
    // 60.
    QCOMPARE(target.events, (QStringList{"off 60", "off 60", "on 73 64"}));
}

void TestSynthModel::hitTesting_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("control");
    // The two white keys overlap here. The later-created key wins, as it does on screen.
    QTest::newRow("white band, x 398: the later key") << QPoint(398, 470) << "Rectangle6";
    QTest::newRow("white band, x 399") << QPoint(399, 470) << "Rectangle6";
    QTest::newRow("white band, x 397") << QPoint(397, 470) << "Rectangle4";
    QTest::newRow("column 299 below the black keys") << QPoint(299, 470) << "";
    QTest::newRow("column 299 on the black key") << QPoint(299, 430) << "Rectangle10";
    QTest::newRow("beside Rectangle21, x 653") << QPoint(653, 430) << "Rectangle20";
    QTest::newRow("beside Rectangle21, x 656") << QPoint(656, 430) << "Rectangle20";
    QTest::newRow("Rectangle21 over both, x 652") << QPoint(652, 430) << "Rectangle21";
    QTest::newRow("Rectangle21 over both, x 627") << QPoint(627, 430) << "Rectangle21";
    QTest::newRow("below the black keys, x 653") << QPoint(653, 462) << "Rectangle16";
    QTest::newRow("first column") << QPoint(0, 494) << "Rectangle30";
    QTest::newRow("last column") << QPoint(865, 494) << "Rectangle26";
    // The bottom edge is at y 494, so y 495 hits nothing.
    QTest::newRow("past the keyboard") << QPoint(865, 495) << "";
    QTest::newRow("pad centre") << QPoint(225, 335) << "Oval1";
    QTest::newRow("pad's leftmost pixel") << QPoint(189, 335) << "Oval1";
    QTest::newRow("just left of the circle") << QPoint(188, 335) << "";
    // Inside Oval9's square but outside its circle, inside Oval1's circle.
    QTest::newRow("neighbour's square corner") << QPoint(191, 323) << "Oval1";
    QTest::newRow("two circles: the later pad") << QPoint(732, 277) << "miniOval21";
    QTest::newRow("only Oval12's circle") << QPoint(739, 300) << "Oval12";
    QTest::newRow("small pad's square corner") << QPoint(715, 248) << "";
}

void TestSynthModel::hitTesting()
{
    QFETCH(QPoint, point);
    QFETCH(QString, control);
    // Returns null for a point outside every control. The test turns null into an empty name.
    const NoteControl *hit = noteControlAt(point);
    QCOMPARE(hit ? QString::fromLatin1(hit->name) : QString(), control);
}

void TestSynthModel::sliders_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("velocity");
    // Pitch is (value − 5) × 12 from 1 to 9, so 7 gives 24. Velocity is 160 − 6 × value, so 20
    // gives 40 and 0 gives 160.
    QTest::newRow("1") << 1 << -48 << 154;
    QTest::newRow("5") << 5 << 0 << 130;
    QTest::newRow("7") << 7 << 24 << 118;
    QTest::newRow("8") << 8 << 36 << 112;
    QTest::newRow("9") << 9 << 48 << 106;
    QTest::newRow("20: off the octave table") << 20 << 99 << 40;
    QTest::newRow("0: off the octave table") << 0 << 99 << 160;
}

void TestSynthModel::sliders()
{
    QFETCH(int, value);
    QFETCH(int, pitch);
    QFETCH(int, velocity);
    // The second argument is returned unchanged when the value is off the octave table, as the
    // rows for 0 and 20 show.
    QCOMPARE(pitchForSlider(value, 99), std::int64_t(pitch));
    QCOMPARE(velocityForSlider(value), std::int64_t(velocity));
}

void TestSynthModel::randamHit_data()
{
    QTest::addColumn<QList<int>>("draws");   // root, order, accent, pick, octave, length
    QTest::addColumn<int>("pitch");
    QTest::addColumn<QList<qint64>>("notes");
    QTest::addColumn<QList<int>>("periods");
    QTest::newRow("black key down an octave") << QList<int>{3, 2, 0, 4, 1, 1} << -12 << QList<qint64>{58} << QList<int>{500};
    QTest::newRow("black key, accent 1") << QList<int>{0, 0, 1, 0, 2, 1} << 0 << QList<qint64>{61} << QList<int>{1000};
    QTest::newRow("C major") << QList<int>{0, 0, 0, 5, 2, 1} << 0 << QList<qint64>{60, 64, 67} << QList<int>{500, 500, 1000};
    QTest::newRow("root 5: A, C, C") << QList<int>{5, 0, 1, 11, 3, 1} << 0 << QList<qint64>{69, 60, 60} << QList<int>{1000, 500, 500};
    QTest::newRow("root 6, order 3, up") << QList<int>{6, 3, 2, 7, 0, 1} << 12 << QList<qint64>{72, 72, 83} << QList<int>{500, 1000, 500};
    QTest::newRow("root 3, order 4") << QList<int>{3, 4, 2, 9, 4, 1} << 0 << QList<qint64>{60, 69, 65} << QList<int>{500, 1000, 500};
    QTest::newRow("length 0") << QList<int>{1, 5, 0, 6, 2, 0} << 0 << QList<qint64>{69, 62, 65} << QList<int>{0, 0, 0};
}

void TestSynthModel::randamHit()
{
    QFETCH(QList<int>, draws);
    QFETCH(int, pitch);
    QFETCH(QList<qint64>, notes);
    QFETCH(QList<int>, periods);
    // Bucket counts for the first five draws: root 7, order 6, accent 3, pick 12, octave 5.
    const int ranges[] = {7, 6, 3, 12, 5};
    QList<double> values;
    for (int i = 0; i < 5; ++i)
        values << drawOf(draws[i], ranges[i]);
    // Length is handled apart from the others: 0.9 lies above 2/3 and gives 1, while 0.5 gives 0.
    values << (draws[5] ? 0.9 : 0.5);   // length is 1 only from 2/3 on
    ScriptedRandom random(values);

    Recorder target;
    // MyPitch 48 is there to be overwritten. The octave draw sets it: 0 gives 12, 1 gives −12, and
    // 2, 3 or 4 give 0 in these rows.
    SoundState state{.MyPitch = 48, .MyVelocity = 64, .LastPitch = 30, .MyInstrument = 20};
    const RandamHitResult result = pressRandamHit(state, random, target);

    // Exactly six draws are used, with none left unread and none drawn twice.
    QCOMPARE(random.drawn(), 6);
    QCOMPARE((QList<int>{result.root, result.order, result.accent, result.pick, result.octave, result.length}), draws);
    QCOMPARE(state.MyPitch, std::int64_t(pitch));
    QCOMPARE(QList<qint64>(result.notes.begin(), result.notes.end()), notes);
    QCOMPARE(result.periods, periods);
    QCOMPARE(state.LastPitch, notes.last());
    // The instrument once, then each note ends the one before; no pad changes colour.
    QStringList expected{"instrument 20"};
    // Starts from the state's LastPitch, so the first note ends 30 and each later note ends the
    // one before it.
    qint64 last = 30;
    for (qint64 note : notes) {
        expected << QStringLiteral("off %1").arg(last) << QStringLiteral("on %1 64").arg(note);
        last = note;
    }
    QCOMPARE(target.events, expected);
    QVERIFY(target.colours.isEmpty());
}

void TestSynthModel::onpuOutOfRange()
{
    QCOMPARE(Onpu(2, 6, 0), 0);
    QCOMPARE(Onpu(2, 0, 3), 0);
    QCOMPARE(Onpu(2, -1, 0), 0);
    QCOMPARE(Onpu(4, 0, 2), 0);   // degree 8 is C of the same octave
}

void TestSynthModel::keyEntries_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<int>("base");   // -1: nothing plays
    QTest::addColumn<bool>("instrument");
    QTest::addColumn<QString>("light");
    QTest::newRow("x") << int('x') << 0u << 60 << true << "Oval1";
    QTest::newRow("v: no instrument") << int('v') << 0u << 64 << false << "Oval3";
    QTest::newRow("z lights the outer B") << int('z') << 0u << 59 << true << "Oval9";
    QTest::newRow("/") << int('/') << 0u << 74 << true << "Oval11";
    QTest::newRow("219") << 219 << 0u << 76 << true << "Oval12";
    QTest::newRow("Japanese key right of /") << int('\\') << 97u << 76 << true << "Oval12";
    QTest::newRow("backslash elsewhere") << int('\\') << 51u << -1 << false << "";
    QTest::newRow("underscore on that key") << int('_') << 97u << -1 << false << "";
    QTest::newRow(";") << int(';') << 0u << 73 << false << "miniOval1";
    QTest::newRow("q") << int('q') << 0u << 72 << true << "Oval1";
    QTest::newRow(".") << int('.') << 0u << 72 << true << "Oval8";
    QTest::newRow("p") << int('p') << 0u << 88 << true << "Oval3";
    QTest::newRow("0") << int('0') << 0u << 87 << false << "miniOval2";
    QTest::newRow("capital X") << int('X') << 0u << -1 << false << "";
    QTest::newRow("a") << int('a') << 0u << -1 << false << "";
    QTest::newRow("1") << int('1') << 0u << -1 << false << "";
    QTest::newRow("Return") << 13 << 0u << -1 << false << "";
}

void TestSynthModel::keyEntries()
{
    QFETCH(int, code);
    QFETCH(uint, scanCode);
    QFETCH(int, base);
    QFETCH(bool, instrument);
    QFETCH(QString, light);
    // Returns null when the code, together with the scan code, is bound to nothing.
    const KeyEntry *entry = keyEntry(code, scanCode);
    if (base < 0) {
        QVERIFY(!entry || entry->effect != KeyEffect::Note);
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    Recorder target;
    // With pitch 48, a key x press is expected to give "instrument 3", "off 5" and "on 108 40".
    SoundState state{.MyPitch = 48, .MyVelocity = 40, .LastPitch = 5, .MyInstrument = 3};
    pressKey(*entry, state, target);
    QStringList expected;
    if (instrument)
        expected << "instrument 3";
    expected << "off 5" << QStringLiteral("on %1 40").arg(base + 48);
    QCOMPARE(target.events, expected);
    QCOMPARE(target.colours.value(light), highlight(light));
    // Note keys do not repeat when held. Only the arrows do, as spaceSilences checks.
    QVERIFY(!entry->repeats());
}

void TestSynthModel::keyCodes_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");   // -1: no code
    QTest::newRow("left") << int(Qt::Key_Left) << "" << 28;
    QTest::newRow("right") << int(Qt::Key_Right) << "" << 29;
    QTest::newRow("up") << int(Qt::Key_Up) << "" << 30;
    QTest::newRow("down") << int(Qt::Key_Down) << "" << 31;
    QTest::newRow("return") << int(Qt::Key_Return) << "\r" << 13;
    QTest::newRow("enter") << int(Qt::Key_Enter) << "\r" << 3;
    QTest::newRow("x") << int(Qt::Key_X) << "x" << 120;
    QTest::newRow("shift x") << int(Qt::Key_X) << "X" << 88;
    QTest::newRow("lone shift") << int(Qt::Key_Shift) << "" << -1;
}

void TestSynthModel::keyCodes()
{
    QFETCH(int, qtKey);
    QFETCH(QString, text);
    QFETCH(int, code);
    // keyCode returns an empty optional when there is no code, which is shown as −1. The text
    // decides letter case, so shifted x gives 88. The arrows give 28 to 31 with no text.
    QCOMPARE(keyCode(qtKey, text).value_or(-1), code);
}

void TestSynthModel::spaceSilences()
{
    const KeyEntry *space = keyEntry(' ');
    QVERIFY(space && !space->repeats());
    Recorder target;
    target.lightAllPads();
    // The instrument is applied and LastPitch is ended on every press, even when that note has
    // already been ended.
    SoundState state{.MyPitch = 0, .MyVelocity = 64, .LastPitch = 67, .MyInstrument = 4};
    pressKey(*space, state, target);
    pressKey(*space, state, target);
    // Each press ends the same note again; nothing starts.
    QCOMPARE(target.events, (QStringList{"instrument 4", "off 67", "instrument 4", "off 67"}));
    // No note starts, so LastPitch stays at 67.
    QCOMPARE(state.LastPitch, std::int64_t(67));
    // Space resets every centre pad but leaves outer pads lit, as Oval9 shows.
    for (const CentrePad &pad : centrePads())
        QCOMPARE(target.colours[pad.name], design(pad.name));
    QCOMPARE(target.colours["Oval9"], highlight("Oval9"));

    // Arrows move a slider and repeat when held.
    const struct { int code; KeySlider slider; int delta; } arrows[] = {
        {28, KeySlider::Pitch, -1}, {29, KeySlider::Pitch, 1}, {30, KeySlider::Velocity, -1}, {31, KeySlider::Velocity, 1}};
    for (const auto &arrow : arrows) {
        const KeyEntry *entry = keyEntry(arrow.code);
        QVERIFY(entry && entry->repeats());
        // sliderMove gives the slider and the step. pressKey sends nothing for an arrow, so the
        // window has to move the slider itself.
        QCOMPARE(sliderMove(*entry).slider, arrow.slider);
        QCOMPARE(sliderMove(*entry).delta, arrow.delta);
        Recorder untouched;
        pressKey(*entry, state, untouched);
        QVERIFY(untouched.events.isEmpty());
    }
    // The table holds 40 entries in all, including notes, space and arrows.
    QCOMPARE(keyTable().size(), size_t(40));
}

void TestSynthModel::keysKeepTheirCentrePad()
{
    // , lights Oval7, then z keeps it lit beside Oval9; c then / and v then 219 likewise.
    const struct { char first; int second; const char *centre; const char *outer; } cases[] = {
        {',', 'z', "Oval7", "Oval9"}, {'c', '/', "Oval2", "Oval11"}, {'v', 219, "Oval3", "Oval12"}};
    for (const auto &c : cases) {
        Recorder target;
        // Each case gets a fresh state and a fresh recorder, so colours from one case cannot carry
        // into the next.
        SoundState state{.MyVelocity = 64, .MyInstrument = 1};
        pressKey(*keyEntry(c.first), state, target);
        pressKey(*keyEntry(c.second), state, target);
        QCOMPARE(target.colours[c.centre], highlight(c.centre));
        QCOMPARE(target.colours[c.outer], highlight(c.outer));
        // Later keys never reset the outer pad.
        pressKey(*keyEntry('x'), state, target);
        QCOMPARE(target.colours[c.outer], highlight(c.outer));
        QCOMPARE(target.colours[c.centre], design(c.centre));
    }
    // Each note key lights a pad of its own pitch class.
    for (const KeyEntry &entry : keyTable()) {
        if (entry.effect == KeyEffect::Note)
            QCOMPARE(pitchClass(noteControl(entry.light)->base), pitchClass(entry.base));
    }
}

void TestSynthModel::instrumentMenu()
{
    const QStringList items = instrumentItems();
    QCOMPARE(items.size(), 128);
    QCOMPARE(items.first(), "@Acoustic Grand Piano");
    QCOMPARE(items[16], "@Draw Oragan");
    QCOMPARE(items[62], items[38]);   // programs 63 and 64 carry the texts of 39 and 40
    QCOMPARE(items[63], "@Synth Bass 2");
    QCOMPARE(items[77], "@Shakuhachi");
    QCOMPARE(items.last(), "@Gunshot Table");
}

QTEST_GUILESS_MAIN(TestSynthModel)
#include "tst_synthmodel.moc"
