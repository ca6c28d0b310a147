#include "platform/DesignApply.h"

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Shapes.h"
#include "platform/Window.h"
#include "platform/WindowTimer.h"

#include <QSet>

namespace {

// Properties that change nothing on this platform: data binding, tab panels, focus rings,
// buffering, spelling, input masks and formats (empty in every design), the renderer code and
// the note player's own bookkeeping.
bool withoutEffect(const QString &name)
{
    static const QSet<QString> names = {
        QStringLiteral("TabPanelIndex"), QStringLiteral("PanelIndex"), QStringLiteral("AutoDeactivate"),
        QStringLiteral("UseFocusRing"), QStringLiteral("AcceptTabs"), QStringLiteral("DataSource"),
        QStringLiteral("DataField"), QStringLiteral("ButtonStyle"), QStringLiteral("TextUnit"),
        QStringLiteral("Mask"), QStringLiteral("Format"), QStringLiteral("AutomaticallyCheckSpelling"),
        QStringLiteral("Styled"), QStringLiteral("LineHeight"), QStringLiteral("LineSpacing"),
        QStringLiteral("DoubleBuffer"), QStringLiteral("TickStyle"), QStringLiteral("Renderer"),
        QStringLiteral("_mName"), QStringLiteral("_mInitialParent"), QStringLiteral("_mIndex"),
        QStringLiteral("_mPanelIndex"), QStringLiteral("FullScreenButton"), QStringLiteral("Composite"),
        QStringLiteral("MacProcID"), QStringLiteral("LiveResize"),
        // Name and Index are taken when the control is added to its window.
        QStringLiteral("Name"), QStringLiteral("Index"),
    };
    return names.contains(name);
}

int toInt(const DesignEntry &e)
{
    return int(std::clamp<qint64>(e.toInteger(), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

bool applyCommon(Control &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (n == QLatin1String("Left")) c.setLeft(toInt(e));
    else if (n == QLatin1String("Top")) c.setTop(toInt(e));
    else if (n == QLatin1String("Width")) c.setWidth(toInt(e));
    else if (n == QLatin1String("Height")) c.setHeight(toInt(e));
    else if (n == QLatin1String("LockLeft")) c.setLockLeft(e.toBool());
    else if (n == QLatin1String("LockTop")) c.setLockTop(e.toBool());
    else if (n == QLatin1String("LockRight")) c.setLockRight(e.toBool());
    else if (n == QLatin1String("LockBottom")) c.setLockBottom(e.toBool());
    else if (n == QLatin1String("InitialParent")) c.setInitialParent(e.toString());
    else if (n == QLatin1String("TabIndex")) c.setTabIndex(e.toInteger());
    else if (n == QLatin1String("TabStop")) c.setTabStop(e.toBool());
    else if (n == QLatin1String("Visible")) c.setVisible(e.toBool());
    else if (n == QLatin1String("Enabled")) c.setEnabled(e.toBool());
    else if (n == QLatin1String("HelpTag")) c.setHelpTag(e.toString());
    else return false;
    return true;
}

// TextFont, TextSize, Bold, Italic, Underline of any kind that has them.
bool applyFont(FontStyle &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (n == QLatin1String("TextFont")) c.setTextFont(e.toString());
    else if (n == QLatin1String("TextSize")) c.setTextSize(e.toReal());
    else if (n == QLatin1String("Bold")) c.setBold(e.toBool());
    else if (n == QLatin1String("Italic")) c.setItalic(e.toBool());
    else if (n == QLatin1String("Underline")) c.setUnderline(e.toBool());
    else return false;
    return true;
}

bool applyLabel(Label &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (applyFont(c, e)) return true;
    if (n == QLatin1String("Text")) c.setText(e.toString());
    else if (n == QLatin1String("TextAlign")) c.setTextAlign(e.toInteger());
    else if (n == QLatin1String("TextColor")) c.setTextColor(e.toColour());
    else if (n == QLatin1String("Multiline")) c.setMultiline(e.toBool());
    else if (n == QLatin1String("Selectable")) c.setSelectable(e.toBool());
    else if (n == QLatin1String("Transparent")) c.setTransparent(e.toBool());
    else return false;
    return true;
}

bool applyButton(PushButton &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (applyFont(c, e)) return true;
    if (n == QLatin1String("Caption")) c.setCaption(e.toString());
    else if (n == QLatin1String("Default")) c.setDefault(e.toBool());
    else if (n == QLatin1String("Cancel")) c.setCancel(e.toBool());
    else return false;
    return true;
}

bool applyField(TextField &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (applyFont(c, e)) return true;
    if (n == QLatin1String("Text")) c.setText(e.toString());
    else if (n == QLatin1String("TextColor")) c.setTextColor(e.toColour());
    else if (n == QLatin1String("BackColor")) c.setBackColor(e.toColour());
    else if (n == QLatin1String("Border")) c.setBorder(e.toBool());
    else if (n == QLatin1String("Password")) c.setPassword(e.toBool());
    else if (n == QLatin1String("ReadOnly")) c.setReadOnly(e.toBool());
    else if (n == QLatin1String("LimitText")) c.setLimitText(e.toInteger());
    else if (n == QLatin1String("CueText")) c.setCueText(e.toString());
    else if (n == QLatin1String("Alignment")) c.setAlignment(e.toInteger());
    else return false;
    return true;
}

bool applyArea(TextArea &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (applyFont(c, e)) return true;
    if (n == QLatin1String("Text")) c.setText(e.toString());
    else if (n == QLatin1String("TextColor")) c.setTextColor(e.toColour());
    else if (n == QLatin1String("BackColor")) c.setBackColor(e.toColour());
    else if (n == QLatin1String("Border")) c.setBorder(e.toBool());
    else if (n == QLatin1String("ReadOnly")) c.setReadOnly(e.toBool());
    else if (n == QLatin1String("LimitText")) {} // no limit in any design
    else if (n == QLatin1String("Multiline")) c.setMultiline(e.toBool());
    else if (n == QLatin1String("ScrollbarHorizontal")) c.setScrollbarHorizontal(e.toBool());
    else if (n == QLatin1String("ScrollbarVertical")) c.setScrollbarVertical(e.toBool());
    else if (n == QLatin1String("HideSelection")) c.setHideSelection(e.toBool());
    else if (n == QLatin1String("Alignment")) c.setAlignment(e.toInteger());
    else return false;
    return true;
}

bool applyCanvas(Canvas &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (n == QLatin1String("Transparent")) c.setTransparent(e.toBool());
    else if (n == QLatin1String("EraseBackground")) c.setEraseBackground(e.toBool());
    else if (n == QLatin1String("AcceptFocus")) c.setAcceptFocus(e.toBool());
    else return false;
    return true;
}

bool applyOval(Oval &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (n == QLatin1String("FillColor")) c.setFillColor(e.toColour());
    else if (n == QLatin1String("BorderColor")) c.setBorderColor(e.toColour());
    else if (n == QLatin1String("BorderWidth")) c.setBorderWidth(e.toInteger());
    else return false;
    return true;
}

bool applyRectangle(Rectangle &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (n == QLatin1String("FillColor")) c.setFillColor(e.toColour());
    else if (n == QLatin1String("TopLeftColor")) c.setTopLeftColor(e.toColour());
    else if (n == QLatin1String("BottomRightColor")) c.setBottomRightColor(e.toColour());
    else if (n == QLatin1String("BorderWidth")) c.setBorderWidth(e.toInteger());
    else return false;
    return true;
}

bool applyLine(Line &c, const DesignEntry &e)
{
    const QString &n = e.name;
    // The ends: X1 and Y1 move only the first end, X2 and Y2 only the second.
    if (n == QLatin1String("X1")) c.setX1(toInt(e));
    else if (n == QLatin1String("Y1")) c.setY1(toInt(e));
    else if (n == QLatin1String("X2")) c.setX2(toInt(e));
    else if (n == QLatin1String("Y2")) c.setY2(toInt(e));
    else if (n == QLatin1String("LineColor")) c.setLineColor(e.toColour());
    else if (n == QLatin1String("BorderWidth")) c.setBorderWidth(e.toInteger());
    else return false;
    return true;
}

bool applyRange(RangeControl &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (n == QLatin1String("Minimum")) c.setMinimum(e.toInteger());
    else if (n == QLatin1String("Maximum")) c.setMaximum(e.toInteger());
    else if (n == QLatin1String("Value")) c.setValue(e.toInteger());
    else if (n == QLatin1String("LineStep")) c.setLineStep(e.toInteger());
    else if (n == QLatin1String("PageStep")) c.setPageStep(e.toInteger());
    else if (n == QLatin1String("LiveScroll")) c.setLiveScroll(e.toBool());
    else if (n == QLatin1String("AcceptFocus")) {
        if (auto *bar = qobject_cast<ScrollBar *>(&c))
            bar->setAcceptFocus(e.toBool());
        else
            return false;
    } else return false;
    return true;
}

bool applyList(ListControl &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (applyFont(c, e)) return true;
    if (n == QLatin1String("InitialValue")) c.setInitialValue(e.toString());
    else if (n == QLatin1String("ListIndex")) {
        // A design's index past the rows leaves nothing selected.
        const qint64 index = e.toInteger();
        c.setListIndex(index >= 0 && index < c.ListCount() ? index : -1);
    } else if (n == QLatin1String("AutoComplete")) {
        if (auto *combo = qobject_cast<ComboBox *>(&c))
            combo->setAutoComplete(e.toBool());
        else
            return false;
    } else return false;
    return true;
}

bool applyTimer(Timer &c, const DesignEntry &e)
{
    const QString &n = e.name;
    if (n == QLatin1String("Mode")) c.setMode(e.toInteger());
    else if (n == QLatin1String("Period")) c.setPeriod(e.toInteger());
    else if (n == QLatin1String("Enabled")) c.setEnabled(e.toBool());
    else return false;
    return true;
}

bool applyNotePlayer(NotePlayerControl &c, const DesignEntry &e)
{
    if (e.name == QLatin1String("Instrument")) {
        c.setInstrument(e.toInteger());
        return true;
    }
    return false;
}

bool applyKind(Control &c, const DesignEntry &e)
{
    // The timer's Enabled is its own; every other control's is common.
    if (auto *timer = qobject_cast<Timer *>(&c))
        return applyTimer(*timer, e);
    if (auto *p = qobject_cast<NotePlayerControl *>(&c))
        return applyNotePlayer(*p, e);
    if (applyCommon(c, e))
        return true;
    if (auto *p = qobject_cast<Label *>(&c)) return applyLabel(*p, e);
    if (auto *p = qobject_cast<PushButton *>(&c)) return applyButton(*p, e);
    if (auto *p = qobject_cast<TextField *>(&c)) return applyField(*p, e);
    if (auto *p = qobject_cast<TextArea *>(&c)) return applyArea(*p, e);
    if (auto *p = qobject_cast<Canvas *>(&c)) return applyCanvas(*p, e);
    if (auto *p = qobject_cast<Oval *>(&c)) return applyOval(*p, e);
    if (auto *p = qobject_cast<Rectangle *>(&c)) return applyRectangle(*p, e);
    if (auto *p = qobject_cast<Line *>(&c)) return applyLine(*p, e);
    if (auto *p = qobject_cast<RangeControl *>(&c)) return applyRange(*p, e);
    if (auto *p = qobject_cast<ListControl *>(&c)) return applyList(*p, e);
    return false;
}

bool applyWindow(Window &w, const DesignEntry &e)
{
    const QString &n = e.name;
    if (n == QLatin1String("Width")) w.setWidth(toInt(e));
    else if (n == QLatin1String("Height")) w.setHeight(toInt(e));
    else if (n == QLatin1String("MinWidth")) w.setMinWidth(toInt(e));
    else if (n == QLatin1String("MinHeight")) w.setMinHeight(toInt(e));
    else if (n == QLatin1String("MaxWidth")) w.setMaxWidth(toInt(e));
    else if (n == QLatin1String("MaxHeight")) w.setMaxHeight(toInt(e));
    else if (n == QLatin1String("Frame")) w.setFrame(e.toInteger());
    else if (n == QLatin1String("Title")) w.setTitle(e.toString());
    else if (n == QLatin1String("CloseButton")) w.setCloseButton(e.toBool());
    else if (n == QLatin1String("Resizeable")) w.setResizeable(e.toBool());
    else if (n == QLatin1String("MaximizeButton")) w.setMaximizeButton(e.toBool());
    else if (n == QLatin1String("MinimizeButton")) w.setMinimizeButton(e.toBool());
    else if (n == QLatin1String("FullScreen")) w.setFullScreen(e.toBool());
    else if (n == QLatin1String("Placement")) w.setPlacement(e.toInteger());
    else if (n == QLatin1String("Visible")) w.setDesignVisible(e.toBool());
    else if (n == QLatin1String("MenuBarVisible")) w.setMenuBarVisible(e.toBool());
    else if (n == QLatin1String("HasBackColor")) w.setHasBackColor(e.toBool());
    else if (n == QLatin1String("BackColor")) w.setBackColor(e.toColour());
    else return false;
    return true;
}

[[noreturn]] void unapplied(const QString &kind, const DesignEntry &e)
{
    throw DesignRecordError(QStringLiteral("the property \"%1\" of %2 cannot be applied").arg(e.name, kind));
}

} // namespace

namespace DesignApply {

void apply(Window &window, const QList<DesignEntry> &entries)
{
    for (const auto &entry : entries)
        if (!applyWindow(window, entry) && !withoutEffect(entry.name))
            unapplied(designKindName(DesignKind::Window), entry);
}

void apply(Control &control, const QList<DesignEntry> &entries)
{
    for (const auto &entry : entries)
        if (!applyKind(control, entry) && !withoutEffect(entry.name))
            unapplied(designKindName(control.kind()), entry);
}

void applyRecord(Window &window, QByteArrayView record)
{
    apply(window, decodeRecord(DesignKind::Window, record));
}

void applyRecord(Control &control, QByteArrayView record)
{
    apply(control, decodeRecord(control.kind(), record));
}

} // namespace DesignApply
