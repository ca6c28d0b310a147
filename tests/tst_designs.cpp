// Each built window matches its design record: its title, and each control of the design made
// with the design's kind and place; and every caption, label and list row it shows fits its
// control in the font the platform resolves. A new window adds one row.

#include "app/Startup.h"
#include "app/frmApple.h"
#include "calculator/CalcWindow.h"
#include "card/ExWindow.h"
#include "card/PowerWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/Dwindow.h"
#include "companions/GWindow.h"
#include "companions/PWindow.h"
#include "companions/URLWindow.h"
#include "drawing/DrawWindow.h"
#include "drawing/SaveDrawing.h"
#include "drawing/SizeWindow.h"
#include "drawing/ToolWindow.h"
#include "editor/FindWindow.h"
#include "editor/SaveChanges.h"
#include "editor/TextWindow.h"
#include "platform/Window.h"
#include "statistics/C2Window.h"
#include "statistics/GraphWin.h"
#include "support/Fakes.h"
#include "support/OpenWindows.h"
#include "support/WindowDriving.h"
#include "synth/RAVIR.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(const WindowDesign *)

namespace {

using OpenWindow = Window &(*)();

std::optional<DesignInput> propertyOf(const PropertyList &properties, const char *name)
{
    for (const auto &property : properties)
        if (property.name == QLatin1String(name))
            return property.value;
    return std::nullopt;
}

// Whether a line drawn with its top at the top of a box of that size, in that font, keeps all
// of its ink inside: the advance across, the glyphs' own extent down from the line's top.
bool inkFits(const QFontMetrics &metrics, const QString &line, const QSize &box, int flags = 0)
{
    const QRect ink = metrics.tightBoundingRect(line);
    const int across = std::max(metrics.size(flags, line).width(), ink.right() + 1);
    return across <= box.width() && metrics.ascent() + ink.bottom() + 1 <= box.height();
}

// The texts of one control that do not fit it, each with the room it has.
QStringList misfits(Control &control)
{
    QStringList out;
    const QString name = control.Name() + (control.Index() == NoIndex ? QString()
                                           : QStringLiteral("(%1)").arg(control.Index()));
    auto note = [&](const QString &text, const QFontMetrics &metrics, const QSize &room) {
        out << QStringLiteral("%1 \"%2\": %3 x %4 wanted, %5 x %6 free")
                   .arg(name, text)
                   .arg(metrics.horizontalAdvance(text))
                   .arg(metrics.height())
                   .arg(room.width())
                   .arg(room.height());
    };
    QWidget *widget = control.widget();
    // What lies out of sight (hidden, or past the window's edge) shows nothing to clip.
    if (!widget || widget->visibleRegion().isEmpty())
        return out;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        // Blank lines at the end leave no ink.
        QString text = label->text();
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        if (text.isEmpty())
            return out;
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // Wrapped: every word on a line of its own at worst, and all lines in the height.
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                                       Qt::TextWordWrap, text);
            for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (metrics.horizontalAdvance(word) > room.width())
                    note(word, metrics, room.size());
            if (wrapped.height() - metrics.descent() > room.height())
                note(text, metrics, room.size());
        } else if (!inkFits(metrics, text, room.size())) {
            note(text, metrics, room.size());
        }
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        const QString text = button->text();
        if (text.isEmpty())
            return out;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics(button->font());
        // The label is centred down the contents: the ink must fit between the frame's edges.
        const QRect ink = metrics.tightBoundingRect(text);
        if (metrics.size(Qt::TextShowMnemonic, text).width() > room.width() || ink.height() > room.height())
            note(text, metrics, room.size());
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo);
        const QFontMetrics metrics(combo->font());
        for (int i = 0; i < combo->count(); ++i) {
            const QString row = combo->itemText(i);
            const QRect ink = metrics.tightBoundingRect(row);
            if (metrics.horizontalAdvance(row) > room.width() || ink.height() > room.height())
                note(row, metrics, room.size());
        }
    }
    return out;
}

} // namespace

class TestDesigns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowMatchesDesign_data();
    void windowMatchesDesign();
    void textsFitTheirControls_data() { windowMatchesDesign_data(); }
    void textsFitTheirControls();

private:
    std::unique_ptr<ScopedFakes> fakes;
};

void TestDesigns::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestDesigns::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestDesigns::cleanup()
{
    closeAllWindows();
    fakes.reset();
}

void TestDesigns::windowMatchesDesign_data()
{
    QTest::addColumn<OpenWindow>("open");
    QTest::addColumn<const WindowDesign *>("design");
    // Controls whose place the window sets itself as it opens or resizes.
    QTest::addColumn<QStringList>("placedByWindow");

    QTest::newRow("document") << OpenWindow(&instanceOf<TextWindow>) << &TextWindowDesign
                              << QStringList{"TextField", "MessageField"};
    QTest::newRow("find") << OpenWindow(&instanceOf<FindWindow>) << &FindWindowDesign << QStringList();
    QTest::newRow("about") << OpenWindow(&instanceOf<frmApple>) << &frmAppleDesign << QStringList();
    QTest::newRow("canvas size") << OpenWindow(&instanceOf<SizeWindow>) << &SizeWindowDesign << QStringList();
    QTest::newRow("card palette") << OpenWindow(&instanceOf<ExWindow>) << &ExWindowDesign << QStringList();
    QTest::newRow("card") << OpenWindow(&instanceOf<PowerWindow>) << &PowerWindowDesign
                          << QStringList{"Canvas1", "Canvas2", "Canvas3", "Canvas4", "CenterCanvas",
                                         "TextMain", "TextTitle", "Textcredit"};
    QTest::newRow("clock") << OpenWindow(&instanceOf<Clock1>) << &Clock1Design << QStringList();
    QTest::newRow("cat") << OpenWindow(&instanceOf<CatWindow>) << &CatWindowDesign << QStringList();
    QTest::newRow("web viewer") << OpenWindow(&instanceOf<URLWindow>) << &URLWindowDesign << QStringList();
    QTest::newRow("diff") << OpenWindow(&instanceOf<Dwindow>) << &DwindowDesign << QStringList();
    QTest::newRow("grep") << OpenWindow(&instanceOf<GWindow>) << &GWindowDesign << QStringList();
    QTest::newRow("python") << OpenWindow(&instanceOf<PWindow>) << &PWindowDesign << QStringList();
    QTest::newRow("synthesizer") << OpenWindow(&instanceOf<RAVIR>) << &RAVIRDesign << QStringList();
    QTest::newRow("statistics") << OpenWindow(&instanceOf<C2Window>) << &C2WindowDesign << QStringList();
    QTest::newRow("graph") << OpenWindow(&instanceOf<GraphWin>) << &GraphWinDesign << QStringList();
    QTest::newRow("calculator") << OpenWindow(&instanceOf<CalcWindow>) << &CalcWindowDesign << QStringList();
    QTest::newRow("drawing palette") << OpenWindow(&instanceOf<ToolWindow>) << &ToolWindowDesign << QStringList();
    QTest::newRow("drawing") << OpenWindow(&instanceOf<DrawWindow>) << &DrawWindowDesign << QStringList{"RealCanvas"};
    QTest::newRow("document save prompt") << OpenWindow(&instanceOf<SaveChanges>) << &SaveChangesDesign << QStringList();
    QTest::newRow("drawing save prompt") << OpenWindow(&instanceOf<SaveDrawing>) << &SaveDrawingDesign << QStringList();
}

void TestDesigns::windowMatchesDesign()
{
    QFETCH(OpenWindow, open);
    QFETCH(const WindowDesign *, design);
    QFETCH(QStringList, placedByWindow);

    Window &window = open();
    if (const auto title = propertyOf(design->window, "Title"))
        QCOMPARE(window.Title(), std::get<QString>(title->value));

    for (const ControlDesign &made : design->controls) {
        const QString name = made.name.isEmpty() ? made.controlName() : made.name;
        Control *control = window.findControl(name, made.controlIndex());
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->kind(), made.kind);
        if (placedByWindow.contains(name))
            continue;
        const struct {
            const char *property;
            int value;
        } place[] = {{"Left", control->Left()}, {"Top", control->Top()},
                     {"Width", control->Width()}, {"Height", control->Height()}};
        for (const auto &side : place)
            if (const auto designed = propertyOf(made.properties, side.property))
                QCOMPARE(qint64(side.value), std::get<qint64>(designed->value));
    }
}

// A size N draws N pixels high, as the designs were laid out for, so every caption, label text and
// list row fits its control with the style's own frame and arrow margins.
void TestDesigns::textsFitTheirControls()
{
    QFETCH(OpenWindow, open);
    QFETCH(const WindowDesign *, design);

    Window &window = open();
    QStringList offenders;
    for (const ControlDesign &made : design->controls) {
        const QString name = made.name.isEmpty() ? made.controlName() : made.name;
        if (Control *control = window.findControl(name, made.controlIndex()))
            offenders << misfits(*control);
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(QStringLiteral("\n") + offenders.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDesigns)
#include "tst_designs.moc"
