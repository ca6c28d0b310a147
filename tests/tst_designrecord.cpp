/*
 * Checks how design records turn into bytes and back. encodeRecord writes each property as its
 * name, one blank and a value whose width depends on the property's type for the given DesignKind.
 * decodeRecord reads such bytes back into DesignEntry values with canonical names and offsets.
 * Every refusal from either side is a DesignRecordError, and the tests match its message. Names
 * match without regard to case, and truncated or malformed input must be refused, never read past
 * its end. WindowDesign, ControlDesign and controlDesign build whole designs, find controls in
 * them and fill omitted properties from an order's usual values.
 */
#include "platform/model/DesignDefaults.h"
#include "platform/model/DesignRecord.h"

#include <QtTest>

// Registers DesignKind so it can be used as a QTest data column.
Q_DECLARE_METATYPE(DesignKind)

namespace {

// Lets rows spell the expected value bytes as hex text.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// One entry as stored: the name, a single blank, then the raw value. Entries follow each other
// with nothing between them, as encodesTheSavePromptsOpening shows.
QByteArray entry(const char *name, const QByteArray &value) { return QByteArray(name) + ' ' + value; }

// A label record in its usual order, with every type but Double.
const PropertyList labelProperties{
    {"Name", "StaticText1"},
    {"Index", NoIndex},
    {"Left", 28},
    {"Top", 44},
    {"Width", 245},
    {"Height", 60},
    {"LockLeft", true},
    {"TabIndex", 0},
    {"Text", "Virid-TEXT VEDE\r\r"},
    {"TextAlign", 1},
    {"TextColor", Rgb(0xC1AB5E)},
    {"Multiline", true},
    {"HelpTag", ""},
    {"TextFont", "Sand"},
    {"TextSize", 24.0},
    {"TextUnit", 0},
    {"Bold", true},
    {"InitialParent", ""},
};

} // namespace

class TestDesignRecord : public QObject
{
    Q_OBJECT

private slots:
    void encodesEachTypeInItsWidth_data();
    void encodesEachTypeInItsWidth();
    void encodesTheSavePromptsOpening();
    void decodesWhatItEncodes();
    void oppositeOrdersDecodeAlike();
    void namesMatchWithoutRegardToCase_data();
    void namesMatchWithoutRegardToCase();
    void everyTruncationIsRefused();
    void refusesBrokenRecords_data();
    void refusesBrokenRecords();
    void neverReadsPastTheRecordsEnd();
    void refusesWrongDesigns_data();
    void refusesWrongDesigns();
    void findsControlDesignsByNameAndIndex();
    void briefDesignsFillTheOrderFromUsualValues();
    void briefDesignsRefuseWhatTheOrderLacks();
};

// Row tags double as keys into the values table of encodesEachTypeInItsWidth, so a renamed row
// needs its key renamed there too. Widths seen here: 8 bytes for integers and doubles, 1 for
// booleans and text units, 4 for colours and singles, and a 4-byte count before a string's bytes.
void TestDesignRecord::encodesEachTypeInItsWidth_data()
{
    QTest::addColumn<DesignKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("valueBytes");
    // The value as written in a design is added per row below.
    QTest::newRow("integer 329") << DesignKind::Window << "Width" << hex("4901000000000000");
    QTest::newRow("no index") << DesignKind::Label << "Index" << hex("00000080ffffffff");
    QTest::newRow("index 0") << DesignKind::Label << "Index" << hex("0000000000000000");
    QTest::newRow("negative width") << DesignKind::Line << "Width" << hex("caffffffffffffff");
    QTest::newRow("negative height") << DesignKind::Line << "Height" << hex("fdffffffffffffff");
    QTest::newRow("boolean") << DesignKind::Window << "Visible" << hex("01");
    QTest::newRow("colour FF8040") << DesignKind::Label << "TextColor" << hex("4080ff00");
    QTest::newRow("single 12") << DesignKind::PushButton << "TextSize" << hex("00004041");
    QTest::newRow("double 1.0") << DesignKind::TextArea << "LineSpacing" << hex("000000000000f03f");
    QTest::newRow("text unit") << DesignKind::Label << "TextUnit" << hex("00");
    QTest::newRow("japanese title")
        << DesignKind::Window << "Title" << QByteArray(hex("0f000000") + QByteArray("名称未設定"));
    QTest::newRow("empty string") << DesignKind::Label << "HelpTag" << hex("00000000");
    QTest::newRow("two carriage returns kept")
        << DesignKind::Label << "Text" << QByteArray(hex("11000000") + QByteArray("Virid-TEXT VEDE\r\r"));
}

void TestDesignRecord::encodesEachTypeInItsWidth()
{
    QFETCH(DesignKind, kind);
    QFETCH(QString, name);
    QFETCH(QByteArray, valueBytes);
    const QHash<QString, DesignInput> values{
        {"integer 329", 329},
        {"no index", NoIndex},
        {"index 0", 0},
        {"negative width", -54},
        {"negative height", -3},
        {"boolean", true},
        {"colour FF8040", Rgb(0xFF8040)},
        {"single 12", 12.0},
        {"double 1.0", 1.0},
        {"text unit", 0},
        {"japanese title", "名称未設定"},
        {"empty string", ""},
        {"two carriage returns kept", "Virid-TEXT VEDE\r\r"},
    };
    // A tag missing from the table falls back to the input false instead of throwing here.
    const DesignInput value = values.value(QTest::currentDataTag(), DesignInput(false));
    const QByteArray record = encodeRecord(kind, {{name, value}});
    QCOMPARE(record, name.toLatin1() + ' ' + valueBytes);

    // Decoding must find exactly one entry under the canonical name, and a second encode must
    // repeat the same bytes, so the encoding depends only on kind, name and value.
    const QList<DesignEntry> entries = decodeRecord(kind, record);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].name, name);
    QCOMPARE(encodeRecord(kind, {{name, value}}), record);
}

void TestDesignRecord::encodesTheSavePromptsOpening()
{
    // Entries come out in the order given. The label's Name value is a 4-byte count followed by
    // the 11 bytes of StaticText1, and NoIndex has its own fixed 8-byte pattern.
    const QByteArray window = encodeRecord(DesignKind::Window, {{"Width", 329}, {"Height", 132}});
    QCOMPARE(window, entry("Width", hex("4901000000000000")) + entry("Height", hex("8400000000000000")));
    const QByteArray label = encodeRecord(DesignKind::Label, {{"Name", "StaticText1"}, {"Index", NoIndex}});
    QCOMPARE(label, entry("Name", hex("0b000000") + "StaticText1") + entry("Index", hex("00000080ffffffff")));
}

void TestDesignRecord::decodesWhatItEncodes()
{
    // Every property of labelProperties must survive the round trip, so the entry count equals the
    // list's 18 properties.
    const QList<DesignEntry> entries = decodeRecord(DesignKind::Label, encodeRecord(DesignKind::Label, labelProperties));
    QCOMPARE(entries.size(), qsizetype(labelProperties.size()));
    QHash<QString, DesignEntry> byName;
    for (const auto &e : entries)
        byName.insert(e.name, e);
    QCOMPARE(byName["Name"].toString(), QString("StaticText1"));
    QCOMPARE(byName["Index"].toInteger(), NoIndex);
    QCOMPARE(byName["Width"].toInteger(), qint64(245));
    QCOMPARE(byName["LockLeft"].toBool(), true);
    QCOMPARE(byName["Text"].toString(), QString("Virid-TEXT VEDE\r\r"));
    QCOMPARE(byName["TextColor"].toColour(), QColor(0xC1, 0xAB, 0x5E));
    QCOMPARE(byName["TextColor"].toColour().alpha(), 255);   // stored alpha 0 is opaque
    QCOMPARE(byName["TextSize"].toReal(), 24.0);
    QCOMPARE(byName["HelpTag"].toString(), QString());
    QCOMPARE(byName["TextUnit"].toInteger(), qint64(0));
    // Asking an entry for another type fails clearly.
    QVERIFY_THROWS_EXCEPTION(DesignRecordError, byName["Text"].toInteger());
    QVERIFY_THROWS_EXCEPTION(DesignRecordError, byName["Width"].toString());
}

void TestDesignRecord::oppositeOrdersDecodeAlike()
{
    // Reversing the properties changes the bytes but not their length, because each entry's width
    // depends only on its own name and value, not on its position.
    PropertyList reversed(labelProperties.rbegin(), labelProperties.rend());
    const QByteArray forward = encodeRecord(DesignKind::Label, labelProperties);
    const QByteArray backward = encodeRecord(DesignKind::Label, reversed);
    QVERIFY(forward != backward);
    QCOMPARE(backward.size(), forward.size());
    // The entries are compared as a name-to-value map, because the two records list them in
    // opposite orders.
    const auto asMap = [](const QList<DesignEntry> &entries) {
        QMap<QString, DesignValue> values;
        for (const auto &e : entries)
            values.insert(e.name, e.value);
        return values;
    };
    QVERIFY(asMap(decodeRecord(DesignKind::Label, forward)) == asMap(decodeRecord(DesignKind::Label, backward)));
}

void TestDesignRecord::namesMatchWithoutRegardToCase_data()
{
    QTest::addColumn<DesignKind>("kind");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QByteArray>("valueBytes");
    // Spellings that differ only in case are read as the one canonical property name, for every
    // kind that has it. The value bytes follow the type of that property.
    QTest::newRow("Multiline") << DesignKind::Label << QByteArray("Multiline") << "Multiline" << hex("01");
    QTest::newRow("MultiLine") << DesignKind::Label << QByteArray("MultiLine") << "Multiline" << hex("01");
    QTest::newRow("MultiLine area") << DesignKind::TextArea << QByteArray("MultiLine") << "Multiline" << hex("00");
    QTest::newRow("ScrollbarVertical") << DesignKind::TextArea << QByteArray("ScrollbarVertical")
                                       << "ScrollbarVertical" << hex("01");
    QTest::newRow("ScrollBarVertical") << DesignKind::TextArea << QByteArray("ScrollBarVertical")
                                       << "ScrollbarVertical" << hex("01");
    QTest::newRow("ScrollbarHorizontal") << DesignKind::TextArea << QByteArray("scrollbarhorizontal")
                                         << "ScrollbarHorizontal" << hex("00");
    QTest::newRow("MacProcID") << DesignKind::Window << QByteArray("MacProcID") << "MacProcID"
                               << hex("0000000000000000");
    QTest::newRow("MacProcId") << DesignKind::Window << QByteArray("MacProcId") << "MacProcID"
                               << hex("0000000000000000");
    // Even an all-capital WIDTH matches, as does the all-lower-case scrollbarhorizontal above.
    QTest::newRow("upper case") << DesignKind::Window << QByteArray("WIDTH") << "Width" << hex("2501000000000000");
}

void TestDesignRecord::namesMatchWithoutRegardToCase()
{
    QFETCH(DesignKind, kind);
    QFETCH(QByteArray, written);
    QFETCH(QString, property);
    QFETCH(QByteArray, valueBytes);
    const QList<DesignEntry> entries = decodeRecord(kind, written + ' ' + valueBytes);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].name, property);
    // propertyType must accept the spelling as written, not only the canonical one.
    QVERIFY(propertyType(kind, written).has_value());
}

void TestDesignRecord::everyTruncationIsRefused()
{
    // Cut anywhere but between two entries, the record is refused; cut between entries it is
    // a shorter valid record.
    const QByteArray record = encodeRecord(DesignKind::Label, labelProperties);
    // Valid cut points are 0, each entry's start offset and the record's end. The first entry
    // starts at 0, so only later offsets are added. A cut at the i-th boundary leaves i whole
    // entries: 0 at the start and all 18 at the end.
    QList<qsizetype> boundaries{0};
    for (const auto &e : decodeRecord(DesignKind::Label, record))
        if (e.offset > 0)
            boundaries.append(e.offset);
    boundaries.append(record.size());
    for (qsizetype cut = 0; cut <= record.size(); ++cut) {
        // Each prefix is a view into the same bytes, so the rest of the record lies in memory, yet
        // the decoder must stop at the view's length.
        const QByteArrayView prefix(record.constData(), cut);
        if (boundaries.contains(cut)) {
            QCOMPARE(decodeRecord(DesignKind::Label, prefix).size(), boundaries.indexOf(cut));
        } else {
            bool refused = false;
            try {
                decodeRecord(DesignKind::Label, prefix);
            } catch (const DesignRecordError &) {
                refused = true;
            }
            QVERIFY2(refused, qPrintable(QString("cut at %1").arg(cut)));
        }
    }
}

void TestDesignRecord::refusesBrokenRecords_data()
{
    QTest::addColumn<DesignKind>("kind");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("message");
    // These rows separate a name no kind knows from a name that another kind knows but this one
    // lacks, since the two messages differ.
    QTest::newRow("unknown name") << DesignKind::Label << entry("Colour", hex("00000000")) << "unknown property \"Colour\"";
    QTest::newRow("name of another kind") << DesignKind::Label << entry("Caption", hex("00000000"))
                                         << "has no property \"Caption\"";
    QTest::newRow("window lacks Left") << DesignKind::Window << entry("Left", hex("0000000000000000"))
                                       << "has no property \"Left\"";
    QTest::newRow("name without blank") << DesignKind::Window << QByteArray("Width") << "no blank";
    QTest::newRow("blank first") << DesignKind::Window << QByteArray(" Width") << "no property name";
    // Each fixed-width type reports the width it needed when fewer bytes remain.
    QTest::newRow("short integer") << DesignKind::Window << entry("Width", hex("490100")) << "needs 8 bytes";
    QTest::newRow("short colour") << DesignKind::Label << entry("TextColor", hex("4080")) << "needs 4 bytes";
    QTest::newRow("no boolean") << DesignKind::Window << entry("Visible", "") << "needs 1 bytes";
    // A string's 4-byte count is checked before its bytes. Here only 2 count bytes exist, and in
    // the next row the count asks for 15 bytes while only two three-byte characters follow.
    QTest::newRow("short count") << DesignKind::Window << entry("Title", hex("0f00")) << "needs 4 bytes";
    QTest::newRow("count past the end") << DesignKind::Window << entry("Title", hex("0f000000") + "名称")
                                        << "needs 15 bytes";
    // The count is read as unsigned 32 bits, so the message shows 4294967295 rather than a
    // negative length.
    QTest::newRow("huge count") << DesignKind::Window << entry("Title", hex("ffffffff")) << "needs 4294967295 bytes";
    // Visible takes 7 bytes, the blank 1 and its value 1, so the broken second entry starts at
    // byte 9.
    QTest::newRow("garbage after a good entry")
        << DesignKind::Window << entry("Visible", hex("01")) + hex("ff20") << "no property name at byte 9";
}

void TestDesignRecord::refusesBrokenRecords()
{
    QFETCH(DesignKind, kind);
    QFETCH(QByteArray, record);
    QFETCH(QString, message);
    try {
        decodeRecord(kind, record);
        QFAIL("the record was accepted");
    } catch (const DesignRecordError &e) {
        // Messages are matched by containment, so they may carry more text around the checked
        // phrase.
        QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
    }
}

void TestDesignRecord::neverReadsPastTheRecordsEnd()
{
    // The record is the first part of a longer buffer whose rest would complete the string.
    const QByteArray buffer = entry("Title", hex("05000000")) + "Hello";
    // The view stops two bytes short of the five-byte string while the full buffer still holds
    // them, so only a decoder bounded by the view's size refuses it.
    const QByteArrayView record(buffer.constData(), buffer.size() - 2);
    QVERIFY_THROWS_EXCEPTION(DesignRecordError, decodeRecord(DesignKind::Window, record));
    QCOMPARE(decodeRecord(DesignKind::Window, buffer).constFirst().toString(), QString("Hello"));
}

void TestDesignRecord::refusesWrongDesigns_data()
{
    QTest::addColumn<DesignKind>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::newRow("text for an integer") << DesignKind::Window << 0 << "\"Width\" takes a value of type Integer";
    QTest::newRow("2 for a boolean") << DesignKind::Window << 1 << "\"Visible\" takes a value of type Boolean";
    // A plain integer is refused for a colour; the designs below give colours as Rgb.
    QTest::newRow("number for a colour") << DesignKind::Label << 2 << "\"TextColor\" takes a value of type colour";
    QTest::newRow("number for a string") << DesignKind::Label << 3 << "\"Text\" takes a value of type String";
    QTest::newRow("colour for a string") << DesignKind::Window << 4 << "\"Title\" takes a value of type String";
    // 300 is refused for TextUnit, whose value takes one byte in the width rows above.
    QTest::newRow("text unit too large") << DesignKind::Label << 5 << "\"TextUnit\" takes a value of type text unit";
    QTest::newRow("real for an integer") << DesignKind::Label << 6 << "\"Left\" takes a value of type Integer";
    QTest::newRow("set twice") << DesignKind::Window << 7 << "\"Width\" is set twice";
    // Multiline and MultiLine name one property, so the case-insensitive match counts them as set
    // twice.
    QTest::newRow("set twice in two cases") << DesignKind::Label << 8 << "\"Multiline\" is set twice";
    QTest::newRow("unknown name") << DesignKind::Label << 9 << "unknown property \"Colour\"";
    QTest::newRow("property of another kind") << DesignKind::Oval << 10 << "has no property \"LineColor\"";
    // A name outside ASCII and a name ending in a blank are both refused; a blank inside a name
    // would read as the end of the name when decoding.
    QTest::newRow("not a name") << DesignKind::Window << 11 << "is not a property name";
    QTest::newRow("blank in a name") << DesignKind::Window << 12 << "is not a property name";
}

void TestDesignRecord::refusesWrongDesigns()
{
    QFETCH(DesignKind, kind);
    QFETCH(int, row);
    QFETCH(QString, message);
    // The list is indexed by the row column, so it must keep the order of the _data rows.
    const std::vector<PropertyList> designs{
        {{"Width", "wide"}},
        {{"Visible", 2}},
        {{"TextColor", 0xFF0000}},
        {{"Text", 5}},
        {{"Title", Rgb(0)}},
        {{"TextUnit", 300}},
        {{"Left", 2.5}},
        {{"Width", 1}, {"Width", 2}},
        {{"Multiline", true}, {"MultiLine", false}},
        {{"Colour", Rgb(0)}},
        {{"LineColor", Rgb(0)}},
        {{"名前", 1}},
        {{"Width ", 1}},
    };
    try {
        encodeRecord(kind, designs[size_t(row)]);
        QFAIL("the design was accepted");
    } catch (const DesignRecordError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
    }
}

void TestDesignRecord::findsControlDesignsByNameAndIndex()
{
    // Number is a control array with indexes 0 and 3, Title has NoIndex, and the timer's name
    // comes as a third argument instead of a Name property.
    const WindowDesign design{
        {{"Width", 100}},
        {
            {DesignKind::PushButton, {{"Name", "Number"}, {"Index", 0}, {"Caption", "0"}}},
            {DesignKind::PushButton, {{"Name", "Number"}, {"Index", 3}, {"Caption", "3"}}},
            {DesignKind::Label, {{"Name", "Title"}, {"Index", NoIndex}}},
            {DesignKind::Timer, {{"Mode", 2}, {"Period", 1000}}, "Timer1"},
        },
    };
    // Lookup by name ignores case and, for an array, needs the index.
    QCOMPARE(design.control("number", 3).controlIndex(), qint64(3));
    QCOMPARE(design.control("Title").kind, DesignKind::Label);
    QCOMPARE(design.control("Timer1").kind, DesignKind::Timer);
    // Asking for an array member without an index, or with an index no member has, throws.
    QVERIFY_THROWS_EXCEPTION(DesignRecordError, design.control("Number"));
    QVERIFY_THROWS_EXCEPTION(DesignRecordError, design.control("Number", 2));
    // Each record is encoded once and kept.
    const QByteArray *first = &design.control("Title").record();
    QCOMPARE(&design.control("Title").record(), first);
    // The window's own record holds only its own properties, not those of its controls.
    QCOMPARE(design.record(), entry("Width", hex("6400000000000000")));
}

void TestDesignRecord::briefDesignsFillTheOrderFromUsualValues()
{
    // The order lists property names separated by blanks. controlDesign writes them in that
    // sequence, taking a given value where there is one and the usual value otherwise.
    static constexpr DesignOrder order{DesignKind::Timer, "Period Mode"};
    const ControlDesign timer = controlDesign(order, {{"Mode", 1}}, "Tick");
    QCOMPARE(timer.kind, DesignKind::Timer);
    QCOMPARE(timer.controlName(), QStringLiteral("Tick"));
    // The order's sequence: the usual period, then the mode given.
    const QList<DesignEntry> entries = decodeRecord(DesignKind::Timer, timer.record());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].name, QStringLiteral("Period"));
    QCOMPARE(entries[0].toInteger(), 1000);
    QCOMPARE(entries[1].name, QStringLiteral("Mode"));
    QCOMPARE(entries[1].toInteger(), 1);
}

void TestDesignRecord::briefDesignsRefuseWhatTheOrderLacks()
{
    // A misspelt change would otherwise vanish without a trace.
    QVERIFY_THROWS_EXCEPTION(DesignRecordError,
                             controlDesign(Order::pushButton, {{"Name", "OK"}, {"Left", 1}, {"Top", 1},
                                                               {"Width", 9}, {"Height", 9},
                                                               {"Captoin", "OK"}}));
    // A place has no usual value: leaving it out is an error, not a control at 0, 0.
    QVERIFY_THROWS_EXCEPTION(DesignRecordError,
                             controlDesign(Order::pushButton, {{"Name", "OK"}, {"Caption", "OK"}}));
}

QTEST_GUILESS_MAIN(TestDesignRecord)
#include "tst_designrecord.moc"
