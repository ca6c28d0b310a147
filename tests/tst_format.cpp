/*
 * Drives a text window's edit, style, size, font, colour, case and alignment commands through the
 * shared menu, then checks the document's text, character and block formats, the clipboard, the
 * modified flag and the menu's check marks. The helpers set a selection, write character formats
 * straight into the document, read one character's format back as a Style, and list the marked
 * menu items. The menu is one instance shared by every window and test, so init clears all its
 * marks and makes fresh fakes, and cleanup closes the windows before it drops the fakes. Expected
 * marks are compared in the order marks() builds them: style items, then sizes, then colours.
 */
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "app/ShortcutFilter.h"
#include "editor/TextWindow.h"
#include "editor/model/FormatTables.h"
#include "platform/FontMap.h"
#include "platform/model/FileTypes.h"
#include "support/Documents.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

// Character styles that the fixtures give and the checks read.
struct Style
{
    // Read back as set only when the font weight reaches QFont::Bold.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 0;   // points; 0 in a fixture: left as it is
    QColor colour;     // invalid in a fixture: left as it is
};
Q_DECLARE_METATYPE(Style)

class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void selectAllTakesTheWholeText_data();
    void selectAllTakesTheWholeText();
    void cutPutsTheSelectionOnTheClipboardOnce_data();
    void cutPutsTheSelectionOnTheClipboardOnce();
    void copyAndPasteAreTheAreasOwn();
    void pasteOfNoTextChangesNothing_data();
    void pasteOfNoTextChangesNothing();

    void styleCommandsToggleAndMark_data();
    void styleCommandsToggleAndMark();
    void styleCommandOnAnEmptySelectionStylesTyping();
    void marksFollowTheSelection_data();
    void marksFollowTheSelection();
    void marksShowTheWindowWhoseSelectionMovedLast();

    void sizeCommandSetsAndMarksOnlyItsSize_data();
    void sizeCommandSetsAndMarksOnlyItsSize();
    void setSizeMenu_data();
    void setSizeMenu();
    void fontCommandSetsTheInstalledFont();
    void largeBoldShowsInAFaceWithoutBold();

    void colourTable_data();
    void colourTable();
    void colourCommandColoursAndMarksOnlyItsColour_data();
    void colourCommandColoursAndMarksOnlyItsColour();
    void colourMarksStayWhenTheSelectionMoves();
    void colourPicker_data();
    void colourPicker();

    void caseCommandsChangeLettersOnly_data();
    void caseCommandsChangeLettersOnly();
    void caseChangeKeepsEachRunsStyle();

    void alignmentAppliesToTheWholeText_data();
    void alignmentAppliesToTheWholeText();

private:
    // Sets the caret at start, then extends it by length characters; a length of 0 leaves a bare
    // caret.
    static void select(TextArea &area, int start, int length);
    static void styleRange(TextArea &area, int start, int length, const Style &style);
    static QTextCharFormat charAt(const TextArea &area, int position);
    static Style styleAt(const TextArea &area, int position);
    static QStringList marks();

    // Made new in init and released in cleanup, only after every window has been closed.
    std::unique_ptr<ScopedFakes> fakes;
};

// Index 1 is the face the FontFontname command picks in the font tests. The same list fills the
// menu's font list once and the fake font names before each test.
static const QStringList fontNames{QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")};

void TestFormat::initTestCase()
{
    FontMap::installSubstitutions();
    FileTypes::Initialize();
    // Keeps the application running while cleanup closes every window between tests.
    QApplication::setQuitOnLastWindowClosed(false);
    ShortcutFilter::install();
    Menu::instance().growFontList(FakeFonts(fontNames));
}

void TestFormat::init()
{
    fakes = std::make_unique<ScopedFakes>();
    fakes->fonts->names = fontNames;
    // The menu outlives each test, so marks left by one test would otherwise show up in the next
    // one's checks.
    for (MenuItem *item : Menu::instance().allItems())
        item->setChecked(false);
}

void TestFormat::cleanup()
{
    closeAllWindows();
    fakes.reset();
}

// ---- helpers ---------------------------------------------------------------------------------

void TestFormat::select(TextArea &area, int start, int length)
{
    area.setSelStart(start);
    area.setSelLength(length);
}

void TestFormat::styleRange(TextArea &area, int start, int length, const Style &style)
{
    QTextCursor cursor(area.editor()->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    // Weight, italic and underline are always written, so false clears them. Size and colour are
    // written only when given: {false, true, false, 9, {}} makes a range italic at 9 points and
    // keeps its colour.
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    if (style.size > 0)
        format.setFontPointSize(style.size);
    if (style.colour.isValid())
        format.setForeground(style.colour);
    // Merging keeps every property the format does not set, such as the font family.
    cursor.mergeCharFormat(format);
}

QTextCharFormat TestFormat::charAt(const TextArea &area, int position)
{
    QTextCursor cursor(area.editor()->document());
    cursor.setPosition(position);
    // A cursor reports the format of the character just before its position, so ending a
    // one-character selection at position + 1 reads the character at position itself.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

Style TestFormat::styleAt(const TextArea &area, int position)
{
    const QTextCharFormat format = charAt(area, position);
    Style style;
    style.bold = format.fontWeight() >= QFont::Bold;
    style.italic = format.fontItalic();
    style.underline = format.fontUnderline();
    // The size shown: the characters' own, else the default font's. A size N draws N pixels
    // high, so the text keeps pixel sizes; the fixtures' point sizes stand as they are.
    const QFont font = format.hasProperty(QTextFormat::FontPixelSize) || format.hasProperty(QTextFormat::FontPointSize)
                           ? format.font()
                           : area.editor()->document()->defaultFont();
    // A pixel size of 18 reads as 18. A fixture's 13.5 points has no pixel size, so it reads as
    // 13.5.
    style.size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        style.colour = format.foreground().color();
    return style;
}

// The texts of the marked style, size and colour items, in menu order.
QStringList TestFormat::marks()
{
    QStringList marked;
    for (const MenuItem *item : {MenuItems::StyleBold(), MenuItems::StyleItalic(), MenuItems::StyleUnderline()})
        if (item->isChecked())
            marked << item->text();
    // Sizes are listed in table order, between the style items and the colours.
    for (int i = 0; i < FormatTables::TextSizeCount; ++i)
        if (MenuItems::Size(i)->isChecked())
            marked << MenuItems::Size(i)->text();
    for (int i = 0; i < FormatTables::TextColourCount; ++i)
        if (MenuItems::MyTextColor(i)->isChecked())
            marked << MenuItems::MyTextColor(i)->text();
    return marked;
}

// ---- Edit ------------------------------------------------------------------------------------

void TestFormat::selectAllTakesTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << "plain text";
    // Three bytes a character: the byte count reaches far past the end.
    QTest::newRow("Japanese") << "日本語のテキスト";
    QTest::newRow("lines and mixed") << "first 一行目\nsecond\n\n三行目";
    QTest::newRow("empty") << "";
}

void TestFormat::selectAllTakesTheWholeText()
{
    QFETCH(QString, text);
    TextWindow &window = openWith(text);
    TextArea &area = window.TextField();
    // The caret is moved off the start first, so Select All is seen to move it.
    select(area, 2, 0);

    QVERIFY(choose("EditSelectAll"));

    QCOMPARE(area.SelStart(), 0);
    // Counted in the string's UTF-16 units, the same units the area's positions use.
    QCOMPARE(area.SelLength(), text.size());
    QCOMPARE(area.SelText(), text);
    QCOMPARE(area.Text(), text);
    QVERIFY(!window.binding().modified());
}

void TestFormat::cutPutsTheSelectionOnTheClipboardOnce_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("chosen from the menu") << false;
    QTest::newRow("Ctrl+X") << true;
}

void TestFormat::cutPutsTheSelectionOnTheClipboardOnce()
{
    QFETCH(bool, byKey);
    TextWindow &window = openWith(QStringLiteral("aaa bbb ccc"));
    TextArea &area = window.TextField();
    // Something else is on the clipboard first, so the check below sees what the cut put there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    select(area, 4, 3);

    if (byKey)
        QTest::keyClick(area.editor(), Qt::Key_X, Qt::ControlModifier);
    else
        QVERIFY(choose("EditCut"));

    // The selection went to the clipboard and was removed, nothing else with it.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("bbb"));
    QCOMPARE(area.Text(), QString("aaa  ccc"));
    // After "bbb" is removed from "aaa bbb ccc", the caret stays at 4, between the two spaces that
    // are left.
    QCOMPARE(area.SelStart(), 4);
    QVERIFY(window.binding().modified());
}

void TestFormat::copyAndPasteAreTheAreasOwn()
{
    TextWindow &window = openWith(QStringLiteral("copy me"));
    TextArea &area = window.TextField();
    select(area, 0, 4);
    QVERIFY(choose("EditCopy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("copy"));
    QCOMPARE(area.Text(), QString("copy me"));
    QVERIFY(!window.binding().modified());

    // The caret is put at the end of "copy me", so the paste appends.
    select(area, 7, 0);
    QVERIFY(choose("EditPaste"));
    QCOMPARE(area.Text(), QString("copy mecopy"));
    QVERIFY(window.binding().modified());
}

void TestFormat::pasteOfNoTextChangesNothing_data()
{
    QTest::addColumn<QStringList>("formats");
    // As the desktop's clipboard is when the program that owned it has gone.
    QTest::newRow("nothing on the clipboard") << QStringList();
    QTest::newRow("a picture only") << QStringList{"image/png"};
}

void TestFormat::pasteOfNoTextChangesNothing()
{
    QFETCH(QStringList, formats);
    TextWindow &window = openWith(QStringLiteral("kept"));
    TextArea &area = window.TextField();
    select(area, 4, 0);
    // The clipboard takes ownership of the mime data. Each listed format gets the same bytes, none
    // of them text; an empty list leaves no formats at all.
    auto *data = new QMimeData;
    for (const QString &format : formats)
        data->setData(format, QByteArray("\x89PNG"));
    QGuiApplication::clipboard()->setMimeData(data);

    QVERIFY(choose("EditPaste"));
    QCOMPARE(area.Text(), QString("kept"));
    QVERIFY(!window.binding().modified());
}

// ---- Bold, italic, underline -----------------------------------------------------------------

void TestFormat::styleCommandsToggleAndMark_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("attribute");   // 0 bold, 1 italic, 2 underline
    QTest::newRow("Bold") << "StyleBold" << "Bold" << 0;
    QTest::newRow("Italic") << "StyleItalic" << "Italic" << 1;
    QTest::newRow("Underline") << "StyleUnderline" << "Underline" << 2;
}

void TestFormat::styleCommandsToggleAndMark()
{
    QFETCH(QString, item);
    QFETCH(QString, mark);
    QFETCH(int, attribute);
    // Picks the one attribute this row is about, so all three commands share one script.
    const auto has = [attribute](const Style &s) {
        return attribute == 0 ? s.bold : attribute == 1 ? s.italic : s.underline;
    };

    TextWindow &window = openWith(QStringLiteral("one two three"));
    TextArea &area = window.TextField();
    select(area, 4, 3);
    // Plain text at the default size shows only the 14-point mark.
    QCOMPARE(marks(), QStringList{"14"});

    QVERIFY(choose(item.toLatin1()));
    // "two" has it, its neighbours do not; the mark shows it.
    QVERIFY(has(styleAt(area, 4)) && has(styleAt(area, 6)));
    QVERIFY(!has(styleAt(area, 3)) && !has(styleAt(area, 7)));
    QCOMPARE(marks(), (QStringList{mark, "14"}));
    QCOMPARE(area.SelText(), QString("two"));

    // A second choice on the same fully styled selection takes the style off again.
    QVERIFY(choose(item.toLatin1()));
    QVERIFY(!has(styleAt(area, 4)) && !has(styleAt(area, 6)));
    QCOMPARE(marks(), QStringList{"14"});

    // A selection only partly styled counts as unstyled: the command styles all of it.
    select(area, 0, 3);
    QVERIFY(choose(item.toLatin1()));
    // "one" is styled and " two" is not, so this selection is only partly styled.
    select(area, 0, 7);
    QCOMPARE(marks(), QStringList{"14"});
    QVERIFY(choose(item.toLatin1()));
    for (int i = 0; i < 7; ++i)
        QVERIFY(has(styleAt(area, i)));
    QCOMPARE(marks(), (QStringList{mark, "14"}));
    QCOMPARE(area.Text(), QString("one two three"));
    // Formatting alone does not mark the document as modified.
    QVERIFY(!window.binding().modified());
}

void TestFormat::styleCommandOnAnEmptySelectionStylesTyping()
{
    TextWindow &window = openWith(QStringLiteral("ab"));
    TextArea &area = window.TextField();
    select(area, 1, 0);
    // With no selection, the command sets the typing format and styles no existing character.
    QVERIFY(choose("StyleBold"));
    QCOMPARE(marks(), (QStringList{"Bold", "14"}));
    QVERIFY(!styleAt(area, 0).bold && !styleAt(area, 1).bold);
    QTest::keyClicks(area.editor(), QStringLiteral("X"));
    QCOMPARE(area.Text(), QString("aXb"));
    // The typed "X" at 1 is bold, while the "b" pushed on to 2 keeps its plain format.
    QVERIFY(styleAt(area, 1).bold);
    QVERIFY(!styleAt(area, 2).bold);
}

void TestFormat::marksFollowTheSelection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("marked");

    // The fixture (see the test): plain 14 | bold 18 | italic 9 | underlined 128 | 13.5 | 11 | 13
    //                             0..4       6..9      11..16     18..20          22..24 26..27 29..30
    QTest::newRow("caret in plain text") << 2 << 0 << QStringList{"14"};
    QTest::newRow("caret in bold 18-point text") << 8 << 0 << QStringList{"Bold", "18"};
    QTest::newRow("caret in italic 9-point text") << 13 << 0 << QStringList{"Italic", "9"};
    QTest::newRow("underlined 128-point word selected") << 18 << 3 << QStringList{"Underline", "128"};
    QTest::newRow("caret in 13.5-point text") << 24 << 0 << QStringList{};
    QTest::newRow("11 points, not in the list") << 27 << 2 << QStringList{};
    QTest::newRow("caret in 13-point text") << 31 << 0 << QStringList{};
    QTest::newRow("bold and plain mixed: not bold; the first character's size")
        << 3 << 5 << QStringList{"14"};
    // Characters 6..13 are "bold ita". Neither bold nor italic holds for all of it, and the size
    // mark is the 18 of the first character.
    QTest::newRow("bold and italic mixed, from the bold side") << 6 << 8 << QStringList{"18"};
}

void TestFormat::marksFollowTheSelection()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QStringList, marked);

    TextWindow &window = openWith(QStringLiteral("plain bold italic big odd 11 13"));
    TextArea &area = window.TextField();
    // "bold" is 6..9: bold at 18 points.
    styleRange(area, 6, 4, {true, false, false, 18, {}});
    styleRange(area, 11, 6, {false, true, false, 9, {}});
    styleRange(area, 18, 3, {false, false, true, 128, {}});
    // 13.5, 11 and 13 are sizes outside the menu's size list, so those rows expect no size mark.
    styleRange(area, 22, 3, {false, false, false, 13.5, {}});
    styleRange(area, 26, 2, {false, false, false, 11, {}});
    styleRange(area, 29, 2, {false, false, false, 13, {}});
    // Every mark set, so the rule has to clear what does not hold.
    for (MenuItem *item : {MenuItems::StyleBold(), MenuItems::StyleItalic(), MenuItems::StyleUnderline()})
        item->setChecked(true);
    for (int i = 0; i < FormatTables::TextSizeCount; ++i)
        MenuItems::Size(i)->setChecked(true);

    select(area, start, length);
    QCOMPARE(marks(), marked);
}

void TestFormat::marksShowTheWindowWhoseSelectionMovedLast()
{
    TextWindow &first = openWith(QStringLiteral("bold words"));
    styleRange(first.TextField(), 0, 4, {true, false, false, 24, {}});
    // Left unstyled, so its text has the default 14 points.
    TextWindow &second = openWith(QStringLiteral("plain words"));

    QVERIFY(activate(&first));
    select(first.TextField(), 2, 0);
    QCOMPARE(marks(), (QStringList{"Bold", "24"}));
    // The bar is one: the second window's bar shows the same marks.
    QVERIFY(activate(&second));
    MenuRouter::enableItems();
    QCOMPARE(marks(), (QStringList{"Bold", "24"}));
    // Only moving the caret in the second window refreshes the shared marks, now from its plain
    // text.
    select(second.TextField(), 3, 0);
    QCOMPARE(marks(), QStringList{"14"});
}

// ---- Size and font ---------------------------------------------------------------------------

void TestFormat::sizeCommandSetsAndMarksOnlyItsSize_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("points");
    const double sizes[] = {9, 10, 12, 14, 18, 24, 36, 48, 72, 128};
    // The rows follow the menu's size order, so index 8 is 72 and index 9 is 128, as the later
    // tests rely on.
    for (int i = 0; i < 10; ++i)
        QTest::addRow("%g", sizes[i]) << i << sizes[i];
}

void TestFormat::sizeCommandSetsAndMarksOnlyItsSize()
{
    QFETCH(int, index);
    QFETCH(double, points);
    TextWindow &window = openWith(QStringLiteral("small BIG small"));
    TextArea &area = window.TextField();
    // Selects "BIG"; the space at 5 keeps the default 14 points.
    select(area, 6, 3);
    // A mark left from before goes.
    MenuItems::Size(index == 0 ? 9 : 0)->setChecked(true);

    QVERIFY(choose("Size", index));

    QCOMPARE(styleAt(area, 6).size, points);
    QCOMPARE(styleAt(area, 8).size, points);
    QCOMPARE(styleAt(area, 5).size, 14.0);
    QCOMPARE(marks(), QStringList{MenuItems::Size(index)->text()});
    // The item's text has to parse to the same number the command applies.
    QCOMPARE(MenuItems::Size(index)->text().toDouble(), points);
    QVERIFY(!window.binding().modified());
}

void TestFormat::setSizeMenu_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("9") << 9 << QStringList{"9"};
    QTest::newRow("14") << 14 << QStringList{"14"};
    QTest::newRow("128") << 128 << QStringList{"128"};
    // Rows outside the list, including zero, negative and too-large values, have to clear every
    // size mark and set none.
    QTest::newRow("13: none") << 13 << QStringList{};
    QTest::newRow("0: none") << 0 << QStringList{};
    QTest::newRow("-9: none") << -9 << QStringList{};
    QTest::newRow("1280: none") << 1280 << QStringList{};
}

void TestFormat::setSizeMenu()
{
    QFETCH(int, size);
    QFETCH(QStringList, marked);
    TextWindow &window = openWith(QString());
    // Every size is marked first, so SetSizeMenu must also clear the marks that do not match.
    for (int i = 0; i < FormatTables::TextSizeCount; ++i)
        MenuItems::Size(i)->setChecked(true);
    window.SetSizeMenu(size);
    QCOMPARE(marks(), marked);
}

void TestFormat::fontCommandSetsTheInstalledFont()
{
    TextWindow &window = openWith(QStringLiteral("some text"));
    TextArea &area = window.TextField();
    select(area, 5, 4);
    // Index 1 is "IPAGothic" in the font list given in initTestCase.
    QVERIFY(choose("FontFontname", 1));
    QCOMPARE(charAt(area, 5).fontFamilies().toStringList(), QStringList{"IPAGothic"});
    QCOMPARE(charAt(area, 8).fontFamilies().toStringList(), QStringList{"IPAGothic"});
    // Position 4 is the space before "text", outside the selection, so it keeps its family.
    QVERIFY(charAt(area, 4).fontFamilies().toStringList() != QStringList{"IPAGothic"});
    // A font change sets no style, size or colour mark.
    QCOMPARE(marks(), QStringList{"14"});
}

// ---- Colour ----------------------------------------------------------------------------------

// IPA Gothic has no bold face, and from 64 pixels on the renderer draws outlines without its own
// emboldening: large bold text is stroked, and loses the stroke once it is small again.
void TestFormat::largeBoldShowsInAFaceWithoutBold()
{
    TextWindow &window = openWith(QStringLiteral("太字の漢字"));
    TextArea &area = window.TextField();
    auto *view = qobject_cast<QPlainTextEdit *>(area.widget());
    QVERIFY(view);
    // Gives the viewport room for the large text, so the grab takes in every character.
    view->resize(700, 200);
    const auto ink = [view] {
        QImage image = view->viewport()->grab().toImage();
        // Sums darkness over the grab: white adds 0 and black adds 255 per pixel, so more ink
        // gives a larger sum.
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    select(area, 0, 5);
    QVERIFY(choose("FontFontname", 1));
    QVERIFY(choose("Size", 8));  // 72
    // The caret goes to the end before each grab, so selection highlighting does not colour the
    // pixels being summed.
    select(area, 5, 0);
    const qint64 plain = ink();
    select(area, 0, 5);
    QVERIFY(choose("StyleBold"));
    select(area, 5, 0);
    const qint64 bold = ink();
    // Bold has to add more than 15 percent ink over the plain 72-point text; the message shows
    // both sums.
    QVERIFY2(bold > plain * 1.15, qPrintable(QStringLiteral("%1 -> %2").arg(plain).arg(bold)));
    QVERIFY(charAt(area, 2).hasProperty(QTextFormat::TextOutline));

    // Small again: the renderer's own emboldening serves, and the stroke goes.
    select(area, 0, 5);
    QVERIFY(choose("Size", 2));  // 12
    QVERIFY(!charAt(area, 2).hasProperty(QTextFormat::TextOutline));
    QVERIFY(styleAt(area, 2).bold);
    // Typing after bold large text in that face types it stroked too.
    select(area, 5, 0);
    QVERIFY(choose("Size", 9));  // 128
    // With the caret alone at the end, the outline goes into the typing format rather than onto
    // any character.
    QVERIFY(view->currentCharFormat().hasProperty(QTextFormat::TextOutline));
}

void TestFormat::colourTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Black") << 0 << "Black" << QColor(0, 0, 0);
    // Written 256 in the table: full strength, never wrapped to black.
    QTest::newRow("Red") << 1 << "Red" << QColor(255, 0, 0);
    QTest::newRow("Green") << 2 << "Green" << QColor(0, 255, 0);
    QTest::newRow("Blue") << 3 << "Blue" << QColor(0, 0, 255);
    QTest::newRow("Purple") << 4 << "Purple" << QColor(192, 64, 192);
    QTest::newRow("Pink") << 5 << "Pink" << QColor(240, 24, 128);
}

void TestFormat::colourTable()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(FormatTables::textColour(index), colour);
    QCOMPARE(FormatTables::textColour(index).alpha(), 255);
    QCOMPARE(MenuItems::MyTextColor(index)->text(), text);
}

// Runs the same six rows as colourTable, so menu text and colour are checked together.
void TestFormat::colourCommandColoursAndMarksOnlyItsColour_data() { colourTable_data(); }

void TestFormat::colourCommandColoursAndMarksOnlyItsColour()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    TextWindow &window = openWith(QStringLiteral("make this coloured"));
    TextArea &area = window.TextField();
    // Index 1 gives (1 + 3) % 6 = 4: Purple is chosen first at the caret, so the marks below show
    // that a second colour replaces the first one's mark.
    QVERIFY(choose("MyTextColor", (index + 3) % 6));
    select(area, 5, 4);

    QVERIFY(choose("MyTextColor", index));

    QCOMPARE(styleAt(area, 5).colour, colour);
    QCOMPARE(styleAt(area, 8).colour, colour);
    // Position 4 is the space before "this", outside the selection, which is left black.
    QCOMPARE(styleAt(area, 4).colour, QColor(Qt::black));
    QCOMPARE(marks(), (QStringList{"14", text}));
}

void TestFormat::colourMarksStayWhenTheSelectionMoves()
{
    TextWindow &window = openWith(QStringLiteral("red and plain"));
    TextArea &area = window.TextField();
    select(area, 0, 3);
    QVERIFY(choose("MyTextColor", 1));
    // Characters 0..2 are "red". The caret then moves to 9 in plain text, yet the colour mark
    // stays.
    select(area, 9, 0);
    QCOMPARE(marks(), (QStringList{"14", "Red"}));
    // The picker colours the text but leaves the list's marks.
    fakes->dialogs->colourAnswers << QColor(10, 20, 30);
    // Selects "plain", characters 8..12.
    select(area, 8, 5);
    QVERIFY(choose("ColorPicker"));
    QCOMPARE(styleAt(area, 8).colour, QColor(10, 20, 30));
    QCOMPARE(marks(), (QStringList{"14", "Red"}));
}

void TestFormat::colourPicker_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestFormat::colourPicker()
{
    QFETCH(bool, confirmed);
    TextWindow &window = openWith(QStringLiteral("already red"));
    TextArea &area = window.TextField();
    // Only "red", at 8..10, is red; the rest of "already red" has no colour of its own.
    styleRange(area, 8, 3, {false, false, false, 0, QColor(255, 0, 0)});
    select(area, 0, 11);
    // An empty answer stands for the dialog being cancelled.
    fakes->dialogs->colourAnswers << (confirmed ? std::optional<QColor>(QColor(0, 128, 64)) : std::nullopt);

    QVERIFY(choose("ColorPicker"));

    // The dialog is asked once, with that prompt, and starts from black in both rows.
    QCOMPARE(fakes->dialogs->colourPrompts, QStringList{"好きな色を選んでください"});
    QCOMPARE(fakes->dialogs->colourStarts, QList<QColor>{QColor(0, 0, 0)});
    if (confirmed) {
        QCOMPARE(styleAt(area, 0).colour, QColor(0, 128, 64));
        QCOMPARE(styleAt(area, 9).colour, QColor(0, 128, 64));
    } else {
        // Nothing changes: the plain part stays black and the red part red.
        QCOMPARE(styleAt(area, 0).colour, QColor(Qt::black));
        QCOMPARE(styleAt(area, 9).colour, QColor(255, 0, 0));
    }
    QCOMPARE(area.SelText(), QString("already red"));
}

// ---- Letter case -----------------------------------------------------------------------------

void TestFormat::caseCommandsChangeLettersOnly_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("modified");

    QTest::newRow("LARGER abc") << "UpperSize" << "abc" << 0 << 3 << "ABC" << true;
    QTest::newRow("smaller ABC") << "LowerSize" << "ABC" << 0 << 3 << "abc" << true;
    QTest::newRow("only the selection") << "UpperSize" << "abc def ghi" << 4 << 3 << "abc DEF ghi" << true;
    QTest::newRow("Japanese stays") << "UpperSize" << "日本語abcかな" << 0 << 8 << "日本語ABCかな" << true;
    // Characters 2..8 are "E\nTWO\nT", so the lowercasing reaches across both line breaks.
    QTest::newRow("across lines") << "LowerSize" << "ONE\nTWO\nTHREE" << 2 << 7 << "ONe\ntwo\ntHREE" << true;
    QTest::newRow("beyond ASCII") << "UpperSize" << "éàü" << 0 << 3 << "ÉÀÜ" << true;
    // "ß" becomes "SS", so the text grows by one: 7 characters in, 8 out.
    QTest::newRow("a letter that grows") << "UpperSize" << "straße!" << 0 << 7 << "STRASSE!" << true;
    // These last two rows change no letter, so the document must stay unmodified.
    QTest::newRow("already upper: nothing changes") << "UpperSize" << "ABC" << 0 << 3 << "ABC" << false;
    QTest::newRow("empty selection") << "UpperSize" << "abc" << 1 << 0 << "abc" << false;
}

void TestFormat::caseCommandsChangeLettersOnly()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QFETCH(bool, modified);

    TextWindow &window = openWith(text);
    TextArea &area = window.TextField();
    select(area, start, length);

    QVERIFY(choose(item.toLatin1()));

    QCOMPARE(area.Text(), expected);
    QCOMPARE(window.binding().modified(), modified);
    // The caret stands after the replaced text.
    QCOMPARE(area.SelLength(), 0);
    // For "straße!" the caret lands at 0 + 7 + (8 - 7) = 8, at the end of "STRASSE!".
    QCOMPARE(area.SelStart(), start + length + (expected.size() - text.size()));
}

void TestFormat::caseChangeKeepsEachRunsStyle()
{
    TextWindow &window = openWith(QStringLiteral("xxabcdefxx\nghij"));
    TextArea &area = window.TextField();
    styleRange(area, 2, 2, {true, false, false, 0, QColor(255, 0, 0)});   // ab
    styleRange(area, 4, 2, {false, true, false, 24, {}});                 // cd
    styleRange(area, 11, 2, {false, false, true, 9, {}});                 // gh
    // Alignment code 3 is right, as the alignment test's rows show.
    area.setAlignment(3);
    // Selects characters 2..13, "abcdefxx\nghi"; the final "j" at 14 stays outside.
    select(area, 2, 12);

    QVERIFY(choose("UpperSize"));

    QCOMPARE(area.Text(), QString("xxABCDEFXX\nGHIj"));
    const Style ab = styleAt(area, 2);
    QVERIFY(ab.bold && !ab.italic);
    QCOMPARE(ab.colour, QColor(255, 0, 0));
    QCOMPARE(styleAt(area, 3).colour, QColor(255, 0, 0));
    const Style cd = styleAt(area, 5);
    QVERIFY(cd.italic && !cd.bold);
    QCOMPARE(cd.size, 24.0);
    // "ef" had no fixture style, so it must stay plain, at 14 points and black.
    const Style ef = styleAt(area, 6);
    QVERIFY(!ef.bold && !ef.italic && !ef.underline);
    QCOMPARE(ef.size, 14.0);
    QCOMPARE(ef.colour, QColor(Qt::black));
    QVERIFY(styleAt(area, 11).underline);
    QCOMPARE(styleAt(area, 12).size, 9.0);
    // Each of g, h and i is read at its own position, so the runs must keep their exact bounds.
    QVERIFY(!styleAt(area, 13).underline);
    // Two paragraphs still, both right-aligned.
    QTextDocument *document = area.editor()->document();
    // The line break survives the case change, so the text is still two paragraphs.
    QCOMPARE(document->blockCount(), 2);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The case change left a bare caret after the replaced text, so this command has nothing to
    // act on.
    QVERIFY(choose("LowerSize"));   // nothing selected now: nothing changes
    QCOMPARE(area.Text(), QString("xxABCDEFXX\nGHIj"));
}

// ---- Alignment -------------------------------------------------------------------------------

void TestFormat::alignmentAppliesToTheWholeText_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("alignment");
    // Codes 1, 2 and 3 stand for left, centre and right; the third column is the Qt flag each
    // block is expected to carry.
    QTest::newRow("Center") << "mnuCenter" << 2 << int(Qt::AlignHCenter);
    QTest::newRow("Right") << "mnuRight" << 3 << int(Qt::AlignRight);
    QTest::newRow("Left") << "mnuLeft" << 1 << int(Qt::AlignLeft);
}

void TestFormat::alignmentAppliesToTheWholeText()
{
    QFETCH(QString, item);
    QFETCH(int, code);
    QFETCH(int, alignment);
    TextWindow &window = openWith(QStringLiteral("first\nsecond\nthird"));
    TextArea &area = window.TextField();
    // Start from another alignment, so Left is seen to act too.
    area.setAlignment(code == 3 ? 2 : 3);
    // Selects two characters inside "second" only, yet every paragraph must take the alignment.
    select(area, 7, 2);

    QVERIFY(choose(item.toLatin1()));

    QCOMPARE(area.Alignment(), code);
    QTextDocument *document = area.editor()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        QCOMPARE(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask), alignment);
    // Alignment, like the other format commands, leaves the document unmodified and sets no mark
    // but the default size.
    QVERIFY(!window.binding().modified());
    QCOMPARE(marks(), QStringList{"14"});
}

// Builds the application object the windows need and runs the private slots as test functions,
// each once per row of its _data table.
QTEST_MAIN(TestFormat)
#include "tst_format.moc"
