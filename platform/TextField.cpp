/*
 * Wraps a QLineEdit as a one-line text field control, with most properties passed straight to the
 * line edit. The view offers each key to the owner's handlers before the editor sees it. It holds
 * its owner through a QPointer, so it can tell when a handler destroyed the field. Colours and
 * font are kept in the control and pushed onto the editor by refresh whenever one changes.
 */
#include "platform/TextField.h"

#include "platform/ControlHelpers.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace ControlHelpers;

class LineEditView : public QLineEdit
{
public:
    explicit LineEditView(TextField *owner) : owner(owner) {}

protected:
    // KeyStrokeDown is offered first, then keyKept; either one keeping the key stops the editor
    // from seeing it.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (strokeKept(event) || keyKept(owner.data(), event))
            return;
        QLineEdit::keyPressEvent(event);
        // Return and Escape go on to the window's default and cancel buttons.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Escape)
            event->ignore();
    }

private:
    bool strokeKept(QKeyEvent *event)
    {
        if (!owner || !owner->KeyStrokeDown)
            return false;
        // Taken before the call because the handler may destroy the field; the key then counts as
        // kept, so nothing touches the destroyed editor.
        QPointer<TextField> alive = owner;
        const bool kept = Control::fire<bool>(owner->KeyStrokeDown, *owner, keyStrokeOf(*event));
        if (kept || !alive)
            event->accept();
        return kept || !alive;
    }

    QPointer<TextField> owner;
};

TextField::TextField(::Window &window) : Control(window, Kind)
{
    auto *view = new LineEditView(this);
    connect(view, &QLineEdit::textChanged, this, [this] { fire(TextChange, *this); });
    setView(view);
    refresh();
}

QLineEdit *TextField::lineEdit() const { return static_cast<QLineEdit *>(widget()); }

void TextField::refresh()
{
    QLineEdit *view = lineEdit();
    setPaletteColour(view, QPalette::Text, textColour);
    setPaletteColour(view, QPalette::Base, backColour);
    view->setFont(font());
}

void TextField::raiseOpen() { fire(Open, *this); }
void TextField::raiseClose() { fire(Close, *this); }

QString TextField::Text() const { return lineEdit()->text(); }
void TextField::setText(const QString &text) { lineEdit()->setText(text); }
QString TextField::SelText() const { return lineEdit()->selectedText(); }
void TextField::setSelText(const QString &text) { lineEdit()->insert(text); }

qint64 TextField::SelStart() const
{
    const QLineEdit *view = lineEdit();
    // With no selection the start is the insertion point, so a length set next runs from there.
    return view->hasSelectedText() ? view->selectionStart() : view->cursorPosition();
}

void TextField::setSelStart(qint64 start)
{
    // Clamped to 0 through the text's length; for example, 50 in a 10-character text puts the
    // cursor at the end.
    lineEdit()->setCursorPosition(int(std::clamp<qint64>(start, 0, lineEdit()->text().size())));
}

qint64 TextField::SelLength() const { return lineEdit()->selectionLength(); }

void TextField::setSelLength(qint64 length)
{
    const int start = int(SelStart());
    // A negative length clamps to an empty selection; for example, start 3 and length 20 in a
    // 10-character text selects 3 to 10.
    const int end = int(std::clamp<qint64>(start + length, start, lineEdit()->text().size()));
    lineEdit()->setSelection(start, end - start);
}

void TextField::setTextColor(const QColor &colour)
{
    textColour = colour;
    refresh();
}

void TextField::setBackColor(const QColor &colour)
{
    backColour = colour;
    refresh();
}

bool TextField::Password() const { return lineEdit()->echoMode() == QLineEdit::Password; }

void TextField::setPassword(bool on)
{
    lineEdit()->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

bool TextField::ReadOnly() const { return lineEdit()->isReadOnly(); }
void TextField::setReadOnly(bool on) { lineEdit()->setReadOnly(on); }

void TextField::setLimitText(qint64 length)
{
    limit = std::max<qint64>(length, 0);
    // Negative limits become 0; 0 means no limit, shown as QLineEdit's default maximum of 32767,
    // which also caps larger limits.
    lineEdit()->setMaxLength(limit > 0 ? int(std::min<qint64>(limit, 32767)) : 32767);
}

QString TextField::CueText() const { return lineEdit()->placeholderText(); }
void TextField::setCueText(const QString &text) { lineEdit()->setPlaceholderText(text); }
bool TextField::Border() const { return lineEdit()->hasFrame(); }
void TextField::setBorder(bool on) { lineEdit()->setFrame(on); }

void TextField::setAlignment(qint64 code)
{
    alignment = code;
    // Centred vertically whatever the horizontal choice.
    lineEdit()->setAlignment(fieldAlignment(code) | Qt::AlignVCenter);
}
