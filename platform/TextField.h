#pragma once

// The one-line text field control.

#include "platform/Control.h"
#include "platform/FontStyle.h"

#include <QColor>
#include <functional>

class QLineEdit;

class TextField : public Control, public FontStyle
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::TextField;
    explicit TextField(::Window &window);

    QString Text() const;
    void setText(const QString &text);
    QString SelText() const;
    void setSelText(const QString &text);   // replaces the selection
    qint64 SelStart() const;
    void setSelStart(qint64 start);
    qint64 SelLength() const;
    void setSelLength(qint64 length);
    QColor TextColor() const { return textColour; }
    void setTextColor(const QColor &colour);
    QColor BackColor() const { return backColour; }
    void setBackColor(const QColor &colour);
    bool Password() const;
    void setPassword(bool on);
    bool ReadOnly() const;
    void setReadOnly(bool on);
    qint64 LimitText() const { return limit; }
    void setLimitText(qint64 length);   // 0: no limit
    QString CueText() const;
    void setCueText(const QString &text);
    bool Border() const;
    void setBorder(bool on);
    // 0 and 1 left, 2 centre, 3 right.
    qint64 Alignment() const { return alignment; }
    void setAlignment(qint64 code);

    QLineEdit *lineEdit() const;

    // Every change of the text, typed, pasted or set by code.
    std::function<void(TextField &)> TextChange;
    // Key text; True keeps the key out of the field.
    std::function<bool(TextField &, const QString &key)> KeyDown;
    // The same key with its code, modifiers and repeat, offered before KeyDown.
    std::function<bool(TextField &, const KeyStroke &stroke)> KeyStrokeDown;
    std::function<void(TextField &)> Open;
    std::function<void(TextField &)> Close;

protected:
    Qt::FocusPolicy focusPolicyWanted() const override { return Qt::StrongFocus; }
    void raiseOpen() override;
    void raiseClose() override;
    void applyFont() override { refresh(); }

private:
    void refresh();
    QColor textColour = Qt::black;
    QColor backColour = Qt::white;
    qint64 limit = 0;
    qint64 alignment = 0;
};
