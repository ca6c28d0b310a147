#pragma once

// The label control: text in a window, one or several lines.

#include "platform/Control.h"
#include "platform/FontStyle.h"

#include <QColor>
#include <functional>

class QLabel;

class Label : public Control, public FontStyle
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::Label;
    explicit Label(::Window &window);

    QString Text() const { return text; }
    void setText(const QString &text);
    // 0 left, 1 centre, 2 right.
    qint64 TextAlign() const { return align; }
    void setTextAlign(qint64 code);
    QColor TextColor() const { return colour; }
    void setTextColor(const QColor &colour);
    bool Multiline() const { return multiline; }
    void setMultiline(bool on);
    bool Selectable() const { return selectable; }
    void setSelectable(bool on);
    bool Transparent() const { return transparent; }
    void setTransparent(bool on);

    QLabel *label() const;

    // Key text; True keeps the key from the label.
    std::function<bool(Label &, const QString &key)> KeyDown;
    // Position in the label; the label has no drag or mouse-up events.
    std::function<bool(Label &, int x, int y)> MouseDown;

protected:
    Qt::FocusPolicy focusPolicyWanted() const override;
    void applyFont() override { refresh(); }

private:
    friend class LabelView;
    void refresh();
    QString text;
    qint64 align = 0;
    QColor colour = Qt::black;
    bool multiline = false;
    bool selectable = false;
    bool transparent = false;
};
