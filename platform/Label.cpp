/*
 * Shows a Label through a QLabel subclass whose key and mouse presses go first to the label's
 * handlers by way of ControlHelpers. Each setter stores its field and calls refresh, which
 * rebuilds the whole view from all fields, so the view never keeps a setting the fields no longer
 * hold. All labels share one proxy style, which draws every piece of text once more for each pixel
 * that FontMap::syntheticBoldWidth gives, each copy a pixel further right.
 */
#include "platform/Label.h"

#include "platform/ControlHelpers.h"
#include "platform/FontMap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>

using namespace ControlHelpers;

namespace {

// Bold in a face without a bold face, larger than the renderer emboldens: the text is drawn
// again a pixel further right each time, as wide as the renderer's own emboldening would make it.
class EmboldeningStyle : public QProxyStyle
{
public:
    // The proxy wraps a new instance of the application's current style, made by that style's
    // name, so labels draw as the rest of the program does.
    EmboldeningStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                      bool enabled, const QString &text, QPalette::ColorRole role) const override
    {
        // With extra 0 the text is drawn once; with extra 2 it is drawn three times, at dx 0, 1
        // and 2.
        const int extra = FontMap::syntheticBoldWidth(painter->font());
        for (int dx = 0; dx <= extra; ++dx)
            QProxyStyle::drawItemText(painter, rect.translated(dx, 0), flags, palette, enabled, text, role);
    }
};

QStyle *labelStyle()
{
    // Kept for the program's life: labels may outlive any owner it could have.
    static QStyle *const style = new EmboldeningStyle;
    return style;
}

} // namespace

class LabelView : public QLabel
{
public:
    // The QPointer clears itself if the Label goes before its view, so owner.data() may then be
    // null.
    explicit LabelView(Label *owner) : owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // A key kept by the helper never reaches QLabel, so it neither moves nor extends a
        // selection.
        if (keyKept(owner.data(), event))
            return;
        QLabel::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press the helper takes is withheld from QLabel, so no text selection starts from it.
        if (!mouseDownTaken(owner.data(), event))
            QLabel::mousePressEvent(event);
    }

private:
    QPointer<Label> owner;
};

Label::Label(::Window &window) : Control(window, Kind)
{
    auto *view = new LabelView(this);
    // The style is one shared object and each label only points at it; labels do not delete it.
    view->setStyle(labelStyle());
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setView(view);
    // Applies the default fields (empty text, left, black, single line, not selectable, opaque) at
    // once.
    refresh();
}

QLabel *Label::label() const { return static_cast<QLabel *>(widget()); }

void Label::refresh()
{
    QLabel *view = label();
    QString shown = shownText(text);
    if (!multiline)
        shown = shown.section(QLatin1Char('\n'), 0, 0);
    view->setText(shown);
    // Plain text, so markup in the label's text is shown as typed and not interpreted.
    view->setTextFormat(Qt::PlainText);
    view->setWordWrap(multiline);
    Qt::Alignment horizontal = Qt::AlignLeft;
    // Any code other than 1 or 2, negative ones included, leaves the text on the left.
    if (align == 1)
        horizontal = Qt::AlignHCenter;
    else if (align == 2)
        horizontal = Qt::AlignRight;
    view->setAlignment(horizontal | Qt::AlignTop);
    setPaletteColour(view, QPalette::WindowText, colour);
    setPaletteColour(view, QPalette::Text, colour);
    view->setFont(font());
    // An opaque label fills its place with the window's background.
    view->setAutoFillBackground(!transparent);
    view->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                             : Qt::NoTextInteraction);
    // Runs after selectable may have changed, because the focus policy wanted depends on it.
    updateFocusPolicy();
}

Qt::FocusPolicy Label::focusPolicyWanted() const
{
    // Click focus only: a selectable label takes focus when clicked but is skipped by Tab.
    return selectable ? Qt::ClickFocus : Qt::NoFocus;
}

void Label::setText(const QString &value)
{
    // Each setter refreshes the whole view, so setting several properties rebuilds it once per
    // property.
    text = value;
    refresh();
}

void Label::setTextAlign(qint64 code)
{
    align = code;
    refresh();
}

void Label::setTextColor(const QColor &value)
{
    colour = value;
    refresh();
}

void Label::setMultiline(bool on)
{
    multiline = on;
    refresh();
}

void Label::setSelectable(bool on)
{
    selectable = on;
    refresh();
}

void Label::setTransparent(bool on)
{
    transparent = on;
    refresh();
}
