/*
 * Turns decoded design entries into setter calls on a window or on a control. Each control class
 * has a table of property names paired with setters, and applierOf maps a control's kind to a
 * function that casts the control to its concrete class and tries the tables of that class and its
 * bases. apply walks the entries in record order and sets each one whose name a table knows. It
 * passes over names that have no effect and throws DesignRecordError at the first other name.
 * applyRecord decodes the raw record for the target's kind, then hands the entries to apply.
 */
#include "platform/DesignApply.h"

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Shapes.h"
#include "platform/Window.h"
#include "platform/WindowTimer.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace {

using K = DesignKind;

// Clamps the 64-bit design integer into int range, so 3000000000 becomes 2147483647 instead of
// wrapping to a negative value. Geometry setters use it; other integer properties pass toInteger
// straight through.
int toInt(const DesignEntry &e)
{
    return int(std::clamp<qint64>(e.toInteger(), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

// One property of a class: its name and how a record's value reaches the class's setter.
template <class C>
struct Setter
{
    // Compared with the entry's name as Latin-1, so names must match exactly, case included.
    const char *name;
    // A plain function pointer, which the tables fill with capture-less lambdas, so each table can
    // be a constant array built at compile time.
    void (*set)(C &, const DesignEntry &);
};

// The one adaptor: finds the entry's name in the table and sets it.
template <class C, class Target, std::size_t N>
bool setFrom(const Setter<C> (&table)[N], Target &target, const DesignEntry &e)
{
    // A linear scan where the first match wins, so a name listed twice in one table only ever
    // reaches its first setter.
    for (const Setter<C> &setter : table)
        if (e.name == QLatin1String(setter.name)) {
            // target has the concrete class, and it binds here to the table's class C, which is
            // the same class or one of its bases.
            setter.set(target, e);
            return true;
        }
    // Not found in this table is no error: applyTables goes on to the kind's next table.
    return false;
}

// Each class's own properties; a kind takes the tables of its class and of its bases.
const Setter<Control> commonSetters[] = {
    {"Left", [](Control &c, const DesignEntry &e) { c.setLeft(toInt(e)); }},
    {"Top", [](Control &c, const DesignEntry &e) { c.setTop(toInt(e)); }},
    {"Width", [](Control &c, const DesignEntry &e) { c.setWidth(toInt(e)); }},
    {"Height", [](Control &c, const DesignEntry &e) { c.setHeight(toInt(e)); }},
    {"LockLeft", [](Control &c, const DesignEntry &e) { c.setLockLeft(e.toBool()); }},
    {"LockTop", [](Control &c, const DesignEntry &e) { c.setLockTop(e.toBool()); }},
    {"LockRight", [](Control &c, const DesignEntry &e) { c.setLockRight(e.toBool()); }},
    {"LockBottom", [](Control &c, const DesignEntry &e) { c.setLockBottom(e.toBool()); }},
    {"InitialParent", [](Control &c, const DesignEntry &e) { c.setInitialParent(e.toString()); }},
    {"TabIndex", [](Control &c, const DesignEntry &e) { c.setTabIndex(e.toInteger()); }},
    {"TabStop", [](Control &c, const DesignEntry &e) { c.setTabStop(e.toBool()); }},
    {"Visible", [](Control &c, const DesignEntry &e) { c.setVisible(e.toBool()); }},
    {"Enabled", [](Control &c, const DesignEntry &e) { c.setEnabled(e.toBool()); }},
    {"HelpTag", [](Control &c, const DesignEntry &e) { c.setHelpTag(e.toString()); }},
};

// Shared by the kinds that show text: label, push button, text field, text area, popup menu and
// combo box.
const Setter<FontStyle> fontSetters[] = {
    {"TextFont", [](FontStyle &c, const DesignEntry &e) { c.setTextFont(e.toString()); }},
    {"TextSize", [](FontStyle &c, const DesignEntry &e) { c.setTextSize(e.toReal()); }},
    {"Bold", [](FontStyle &c, const DesignEntry &e) { c.setBold(e.toBool()); }},
    {"Italic", [](FontStyle &c, const DesignEntry &e) { c.setItalic(e.toBool()); }},
    {"Underline", [](FontStyle &c, const DesignEntry &e) { c.setUnderline(e.toBool()); }},
};

const Setter<Label> labelSetters[] = {
    {"Text", [](Label &c, const DesignEntry &e) { c.setText(e.toString()); }},
    {"TextAlign", [](Label &c, const DesignEntry &e) { c.setTextAlign(e.toInteger()); }},
    {"TextColor", [](Label &c, const DesignEntry &e) { c.setTextColor(e.toColour()); }},
    {"Multiline", [](Label &c, const DesignEntry &e) { c.setMultiline(e.toBool()); }},
    {"Selectable", [](Label &c, const DesignEntry &e) { c.setSelectable(e.toBool()); }},
    {"Transparent", [](Label &c, const DesignEntry &e) { c.setTransparent(e.toBool()); }},
};

const Setter<PushButton> buttonSetters[] = {
    {"Caption", [](PushButton &c, const DesignEntry &e) { c.setCaption(e.toString()); }},
    {"Default", [](PushButton &c, const DesignEntry &e) { c.setDefault(e.toBool()); }},
    {"Cancel", [](PushButton &c, const DesignEntry &e) { c.setCancel(e.toBool()); }},
};

const Setter<TextField> fieldSetters[] = {
    {"Text", [](TextField &c, const DesignEntry &e) { c.setText(e.toString()); }},
    {"TextColor", [](TextField &c, const DesignEntry &e) { c.setTextColor(e.toColour()); }},
    {"BackColor", [](TextField &c, const DesignEntry &e) { c.setBackColor(e.toColour()); }},
    {"Border", [](TextField &c, const DesignEntry &e) { c.setBorder(e.toBool()); }},
    {"Password", [](TextField &c, const DesignEntry &e) { c.setPassword(e.toBool()); }},
    {"ReadOnly", [](TextField &c, const DesignEntry &e) { c.setReadOnly(e.toBool()); }},
    {"LimitText", [](TextField &c, const DesignEntry &e) { c.setLimitText(e.toInteger()); }},
    {"CueText", [](TextField &c, const DesignEntry &e) { c.setCueText(e.toString()); }},
    {"Alignment", [](TextField &c, const DesignEntry &e) { c.setAlignment(e.toInteger()); }},
};

// Its LimitText entry returns true through setFrom without setting anything, so a design that
// carries the property is accepted instead of reported as unapplied.
const Setter<TextArea> areaSetters[] = {
    {"Text", [](TextArea &c, const DesignEntry &e) { c.setText(e.toString()); }},
    {"TextColor", [](TextArea &c, const DesignEntry &e) { c.setTextColor(e.toColour()); }},
    {"BackColor", [](TextArea &c, const DesignEntry &e) { c.setBackColor(e.toColour()); }},
    {"Border", [](TextArea &c, const DesignEntry &e) { c.setBorder(e.toBool()); }},
    {"ReadOnly", [](TextArea &c, const DesignEntry &e) { c.setReadOnly(e.toBool()); }},
    // No design limits an area's text.
    {"LimitText", [](TextArea &, const DesignEntry &) {}},
    {"Multiline", [](TextArea &c, const DesignEntry &e) { c.setMultiline(e.toBool()); }},
    {"ScrollbarHorizontal", [](TextArea &c, const DesignEntry &e) { c.setScrollbarHorizontal(e.toBool()); }},
    {"ScrollbarVertical", [](TextArea &c, const DesignEntry &e) { c.setScrollbarVertical(e.toBool()); }},
    {"HideSelection", [](TextArea &c, const DesignEntry &e) { c.setHideSelection(e.toBool()); }},
    {"Alignment", [](TextArea &c, const DesignEntry &e) { c.setAlignment(e.toInteger()); }},
};

// A canvas takes only the common table besides this one, so font names on a canvas are reported as
// unapplied.
const Setter<Canvas> canvasSetters[] = {
    {"Transparent", [](Canvas &c, const DesignEntry &e) { c.setTransparent(e.toBool()); }},
    {"EraseBackground", [](Canvas &c, const DesignEntry &e) { c.setEraseBackground(e.toBool()); }},
    {"AcceptFocus", [](Canvas &c, const DesignEntry &e) { c.setAcceptFocus(e.toBool()); }},
};

const Setter<Oval> ovalSetters[] = {
    {"FillColor", [](Oval &c, const DesignEntry &e) { c.setFillColor(e.toColour()); }},
    {"BorderColor", [](Oval &c, const DesignEntry &e) { c.setBorderColor(e.toColour()); }},
    {"BorderWidth", [](Oval &c, const DesignEntry &e) { c.setBorderWidth(e.toInteger()); }},
};

const Setter<Rectangle> rectangleSetters[] = {
    {"FillColor", [](Rectangle &c, const DesignEntry &e) { c.setFillColor(e.toColour()); }},
    {"TopLeftColor", [](Rectangle &c, const DesignEntry &e) { c.setTopLeftColor(e.toColour()); }},
    {"BottomRightColor", [](Rectangle &c, const DesignEntry &e) { c.setBottomRightColor(e.toColour()); }},
    {"BorderWidth", [](Rectangle &c, const DesignEntry &e) { c.setBorderWidth(e.toInteger()); }},
};

// The ends: X1 and Y1 move only the first end, X2 and Y2 only the second.
const Setter<Line> lineSetters[] = {
    {"X1", [](Line &c, const DesignEntry &e) { c.setX1(toInt(e)); }},
    {"Y1", [](Line &c, const DesignEntry &e) { c.setY1(toInt(e)); }},
    {"X2", [](Line &c, const DesignEntry &e) { c.setX2(toInt(e)); }},
    {"Y2", [](Line &c, const DesignEntry &e) { c.setY2(toInt(e)); }},
    {"LineColor", [](Line &c, const DesignEntry &e) { c.setLineColor(e.toColour()); }},
    {"BorderWidth", [](Line &c, const DesignEntry &e) { c.setBorderWidth(e.toInteger()); }},
};

// Shared by slider and scroll bar. The entries arrive in record order, whatever the order of this
// table.
const Setter<RangeControl> rangeSetters[] = {
    {"Minimum", [](RangeControl &c, const DesignEntry &e) { c.setMinimum(e.toInteger()); }},
    {"Maximum", [](RangeControl &c, const DesignEntry &e) { c.setMaximum(e.toInteger()); }},
    {"Value", [](RangeControl &c, const DesignEntry &e) { c.setValue(e.toInteger()); }},
    {"LineStep", [](RangeControl &c, const DesignEntry &e) { c.setLineStep(e.toInteger()); }},
    {"PageStep", [](RangeControl &c, const DesignEntry &e) { c.setPageStep(e.toInteger()); }},
    {"LiveScroll", [](RangeControl &c, const DesignEntry &e) { c.setLiveScroll(e.toBool()); }},
};

const Setter<ScrollBar> scrollBarSetters[] = {
    {"AcceptFocus", [](ScrollBar &c, const DesignEntry &e) { c.setAcceptFocus(e.toBool()); }},
};

// Shared by popup menu and combo box.
const Setter<ListControl> listSetters[] = {
    {"InitialValue", [](ListControl &c, const DesignEntry &e) { c.setInitialValue(e.toString()); }},
    {"ListIndex", [](ListControl &c, const DesignEntry &e) {
         // A design's index past the rows leaves nothing selected.
         const qint64 index = e.toInteger();
         // The bound is the row count at the moment this entry is applied. With 3 rows, an index
         // of 2 is kept, while 3 or -2 becomes -1.
         c.setListIndex(index >= 0 && index < c.ListCount() ? index : -1);
     }},
};

const Setter<ComboBox> comboSetters[] = {
    {"AutoComplete", [](ComboBox &c, const DesignEntry &e) { c.setAutoComplete(e.toBool()); }},
};

// The timer's Enabled is its own; it has none of the common properties.
const Setter<Timer> timerSetters[] = {
    {"Mode", [](Timer &c, const DesignEntry &e) { c.setMode(e.toInteger()); }},
    {"Period", [](Timer &c, const DesignEntry &e) { c.setPeriod(e.toInteger()); }},
    {"Enabled", [](Timer &c, const DesignEntry &e) { c.setEnabled(e.toBool()); }},
};

const Setter<NotePlayerControl> notePlayerSetters[] = {
    {"Instrument", [](NotePlayerControl &c, const DesignEntry &e) { c.setInstrument(e.toInteger()); }},
};

// A kind's tables, tried in order.
template <class C, const auto &...Tables>
bool applyTables(Control &control, const DesignEntry &e)
{
    // Unchecked downcast: it holds only because applierOf chooses C from control.kind(), so a
    // control's kind must match its real class.
    C &typed = static_cast<C &>(control);
    // A fold over || that stops at the first table holding the name. For a label's "Text" the
    // common and font tables return false and the label table sets it.
    return (setFrom(Tables, typed, e) || ...);
}

using KindApply = bool (*)(Control &, const DesignEntry &);

// Kinds with no row here, Window among them, get a null applier.
KindApply applierOf(DesignKind kind)
{
    // A function-local static, built once on first call; C++ makes that first initialization
    // thread-safe.
    static const QHash<DesignKind, KindApply> table = {
        {K::Label, applyTables<Label, commonSetters, fontSetters, labelSetters>},
        {K::PushButton, applyTables<PushButton, commonSetters, fontSetters, buttonSetters>},
        {K::TextField, applyTables<TextField, commonSetters, fontSetters, fieldSetters>},
        {K::TextArea, applyTables<TextArea, commonSetters, fontSetters, areaSetters>},
        {K::Canvas, applyTables<Canvas, commonSetters, canvasSetters>},
        {K::Oval, applyTables<Oval, commonSetters, ovalSetters>},
        {K::Rectangle, applyTables<Rectangle, commonSetters, rectangleSetters>},
        {K::Line, applyTables<Line, commonSetters, lineSetters>},
        {K::Slider, applyTables<Slider, commonSetters, rangeSetters>},
        {K::ScrollBar, applyTables<ScrollBar, commonSetters, rangeSetters, scrollBarSetters>},
        {K::PopupMenu, applyTables<PopupMenu, commonSetters, fontSetters, listSetters>},
        {K::ComboBox, applyTables<ComboBox, commonSetters, fontSetters, listSetters, comboSetters>},
        {K::HTMLViewer, applyTables<HTMLViewer, commonSetters>},
        {K::Timer, applyTables<Timer, timerSetters>},
        {K::NotePlayer, applyTables<NotePlayerControl, notePlayerSetters>},
    };
    // QHash::value returns a default-constructed value, here nullptr, for a kind it lacks.
    return table.value(kind);
}

bool applyKind(Control &c, const DesignEntry &e)
{
    KindApply apply = applierOf(c.kind());
    // A null applier makes every entry of that control fail here, leaving only the no-effect names
    // to pass.
    return apply && apply(c, e);
}

// Windows have their own table and take none of the control tables. Here Visible goes to
// setDesignVisible.
const Setter<Window> windowSetters[] = {
    {"Width", [](Window &w, const DesignEntry &e) { w.setWidth(toInt(e)); }},
    {"Height", [](Window &w, const DesignEntry &e) { w.setHeight(toInt(e)); }},
    {"MinWidth", [](Window &w, const DesignEntry &e) { w.setMinWidth(toInt(e)); }},
    {"MinHeight", [](Window &w, const DesignEntry &e) { w.setMinHeight(toInt(e)); }},
    {"MaxWidth", [](Window &w, const DesignEntry &e) { w.setMaxWidth(toInt(e)); }},
    {"MaxHeight", [](Window &w, const DesignEntry &e) { w.setMaxHeight(toInt(e)); }},
    {"Frame", [](Window &w, const DesignEntry &e) { w.setFrame(e.toInteger()); }},
    {"Title", [](Window &w, const DesignEntry &e) { w.setTitle(e.toString()); }},
    {"CloseButton", [](Window &w, const DesignEntry &e) { w.setCloseButton(e.toBool()); }},
    {"Resizeable", [](Window &w, const DesignEntry &e) { w.setResizeable(e.toBool()); }},
    {"MaximizeButton", [](Window &w, const DesignEntry &e) { w.setMaximizeButton(e.toBool()); }},
    {"MinimizeButton", [](Window &w, const DesignEntry &e) { w.setMinimizeButton(e.toBool()); }},
    {"FullScreen", [](Window &w, const DesignEntry &e) { w.setFullScreen(e.toBool()); }},
    {"Placement", [](Window &w, const DesignEntry &e) { w.setPlacement(e.toInteger()); }},
    {"Visible", [](Window &w, const DesignEntry &e) { w.setDesignVisible(e.toBool()); }},
    {"MenuBarVisible", [](Window &w, const DesignEntry &e) { w.setMenuBarVisible(e.toBool()); }},
    {"HasBackColor", [](Window &w, const DesignEntry &e) { w.setHasBackColor(e.toBool()); }},
    {"BackColor", [](Window &w, const DesignEntry &e) { w.setBackColor(e.toColour()); }},
};

// Name and Index are taken when the control is added to its window; the others change nothing
// here (the property table marks them).
bool withoutEffect(const QString &name)
{
    // Name and Index are accepted without a setter. Whether any other name counts is left to
    // designPropertyWithoutEffect.
    return name == QLatin1String("Name") || name == QLatin1String("Index")
           || designPropertyWithoutEffect(name);
}

[[noreturn]] void unapplied(const QString &kind, const DesignEntry &e)
{
    // The message carries the entry's name and the kind's display name.
    throw DesignRecordError(QStringLiteral("the property \"%1\" of %2 cannot be applied").arg(e.name, kind));
}

} // namespace

namespace DesignApply {

void apply(Window &window, const QList<DesignEntry> &entries)
{
    // The setter table is tried before the no-effect check, so a name that has a setter is always
    // set. The loop stops at the first throw, and the entries before it stay applied.
    for (const auto &entry : entries)
        if (!setFrom(windowSetters, window, entry) && !withoutEffect(entry.name))
            unapplied(designKindName(DesignKind::Window), entry);
}

void apply(Control &control, const QList<DesignEntry> &entries)
{
    // Same order as for windows, but the setters come from the control's kind through applyKind.
    for (const auto &entry : entries)
        if (!applyKind(control, entry) && !withoutEffect(entry.name))
            unapplied(designKindName(control.kind()), entry);
}

void applyRecord(Window &window, QByteArrayView record)
{
    // Decoding happens first, so a decode error is thrown before apply sets anything.
    apply(window, decodeRecord(DesignKind::Window, record));
}

void applyRecord(Control &control, QByteArrayView record)
{
    // The control's own kind chooses both how the record is decoded and which tables apply it.
    apply(control, decodeRecord(control.kind(), record));
}

} // namespace DesignApply
