/*
 * Builds each concrete control on a Qt widget and passes the widget's signals and input on to the
 * control's handler members. Several controls pair a small widget subclass, which offers keys and
 * presses to KeyDown and MouseDown before the widget's own handling, with setters that store a
 * value and call refresh to put all the stored styling back onto the widget at once. Text,
 * selection and range properties are read from and written to the widget itself, and positions are
 * clamped to the text. The list controls set a quiet flag while the program changes rows, so
 * edit-text signals raised during those changes are not passed to changed().
 */
#include "platform/Controls.h"

#include "platform/FontMap.h"
#include "platform/Services.h"
#include "platform/Window.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QCompleter>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>

namespace {

// Design texts break lines with carriage returns.
QString shownText(const QString &text)
{
    QString shown = text;
    // Pairs are replaced before lone carriage returns, so "a\r\nb" gives one line break and not
    // two.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void setPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    // Both the active and the inactive groups are set, so the colour stays when the window loses
    // focus; the disabled group is left as the style has it.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    widget->setPalette(palette);
}

Qt::Alignment fieldAlignment(qint64 code)
{
    // Code 2 gives centre and code 3 gives right; any other code, 0 and 1 included, gives left.
    switch (code) {
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Offers a key to the control's KeyDown; true when the handler kept it from the view.
template <class C>
bool keyKept(C *owner, QKeyEvent *event)
{
    const QString key = keyTextOf(*event);
    // A key with no key text skips KeyDown and goes to the view. A missing handler or a failing
    // one gives false, so the view still gets the key.
    if (!owner || key.isEmpty() || !Control::fire<bool>(owner->KeyDown, *owner, key))
        return false;
    event->accept();
    return true;
}

// Offers a press to the control's MouseDown; true when the view must do nothing more with it:
// the handler took it, or the control went away while the handler ran.
template <class C>
bool mouseDownTaken(C *owner, QMouseEvent *event)
{
    // With no handler the press goes straight to the view, and no guard pointer is set up.
    if (!owner || !owner->MouseDown)
        return false;
    const QPoint at = event->position().toPoint();
    // The handler may close the window and delete the control with it; the QPointer tells
    // afterwards whether owner may still be used.
    QPointer<C> alive = owner;
    const bool taken = Control::fire<bool>(owner->MouseDown, *owner, at.x(), at.y());
    if (!alive)
        return true;
    if (taken)
        event->accept();
    return taken;
}

} // namespace

// Each FontStyle setter stores its one part and calls applyFont, so a change to any part rebuilds
// the font from all five stored values.
QFont FontStyle::font() const { return FontMap::designFont(family, size, bold, italic, underline); }

void FontStyle::setTextFont(const QString &value)
{
    family = value;
    applyFont();
}

void FontStyle::setTextSize(double points)
{
    size = points;
    applyFont();
}

void FontStyle::setBold(bool on)
{
    bold = on;
    applyFont();
}

void FontStyle::setItalic(bool on)
{
    italic = on;
    applyFont();
}

void FontStyle::setUnderline(bool on)
{
    underline = on;
    applyFont();
}

// ---------------------------------------------------------------- Label

class LabelView : public QLabel
{
public:
    // The owner is held through a QPointer, so events that arrive after the control is gone go
    // straight to QLabel.
    explicit LabelView(Label *owner) : owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (keyKept(owner.data(), event))
            return;
        QLabel::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!mouseDownTaken(owner.data(), event))
            QLabel::mousePressEvent(event);
    }

private:
    QPointer<Label> owner;
};

Label::Label(::Window &window) : Control(window, Kind)
{
    auto *view = new LabelView(this);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setView(view);
    // Run once here so the widget shows the default text, colour and font before any design values
    // arrive.
    refresh();
}

QLabel *Label::label() const { return static_cast<QLabel *>(widget()); }

// Rebuilds the whole widget state from the stored fields; every setter calls it, so the order in
// which setters run does not matter.
void Label::refresh()
{
    QLabel *view = label();
    QString shown = shownText(text);
    // A single-line label shows only the text before the first line break: "A\rB" shows "A".
    if (!multiline)
        shown = shown.section(QLatin1Char('\n'), 0, 0);
    view->setText(shown);
    view->setTextFormat(Qt::PlainText);
    view->setWordWrap(multiline);
    // The label's own codes: 1 is centre, 2 is right, and anything else is left.
    Qt::Alignment horizontal = Qt::AlignLeft;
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
    // Selectable changes the focus policy the label wants, so the policy is applied again.
    updateFocusPolicy();
}

Qt::FocusPolicy Label::focusPolicyWanted() const
{
    return selectable ? Qt::ClickFocus : Qt::NoFocus;
}

void Label::setText(const QString &value)
{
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

// ---------------------------------------------------------------- PushButton

PushButton::PushButton(::Window &window) : Control(window, Kind)
{
    auto *view = new QPushButton;
    // Not auto-default, so holding the focus never makes it take Return; only setDefault does.
    view->setAutoDefault(false);
    // Clicks by mouse, by keyboard and by Push() all emit clicked, so each one raises Action.
    connect(view, &QPushButton::clicked, this, [this] { fire(Action, *this); });
    setView(view);
    view->setFont(font());
}

QPushButton *PushButton::button() const { return static_cast<QPushButton *>(widget()); }

QString PushButton::Caption() const { return button()->text(); }

void PushButton::setCaption(const QString &caption) { button()->setText(caption); }

void PushButton::setDefault(bool on)
{
    isDefault = on;
    button()->setDefault(on);
}

void PushButton::applyFont() { button()->setFont(font()); }

int PushButton::answersWindowKey(WindowKey key) const
{
    // Return is answered only by the default button, at strength 1. Escape is answered by a cancel
    // button at 1, or at 2 when its caption is "Cancel" in any letter case, so that button wins
    // over other cancel buttons whatever their order.
    if (!Visible() || !Enabled())
        return 0;
    if (key == WindowKey::Return)
        return isDefault ? 1 : 0;
    if (!isCancel)
        return 0;
    return Caption().compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0 ? 2 : 1;
}

void PushButton::Push()
{
    // Disabled buttons ignore Push and raise no Action.
    if (Enabled())
        button()->click();
}

// ---------------------------------------------------------------- TextField

class LineEditView : public QLineEdit
{
public:
    explicit LineEditView(TextField *owner) : owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (keyKept(owner.data(), event))
            return;
        // The field handles the key first; the ignore after it only lets the same event also
        // travel up to the window.
        QLineEdit::keyPressEvent(event);
        // Return and Escape go on to the window's default and cancel buttons.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Escape)
            event->ignore();
    }

private:
    QPointer<TextField> owner;
};

TextField::TextField(::Window &window) : Control(window, Kind)
{
    auto *view = new LineEditView(this);
    // textChanged comes for setText as well as for typing, so TextChange follows program changes
    // too.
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
    // With a selection this is where it starts; without one it is the insertion point.
    return view->hasSelectedText() ? view->selectionStart() : view->cursorPosition();
}

void TextField::setSelStart(qint64 start)
{
    // Clamped to 0 through the text length: -3 puts the caret before the first character, and a
    // start past the end puts it at the end.
    lineEdit()->setCursorPosition(int(std::clamp<qint64>(start, 0, lineEdit()->text().size())));
}

qint64 TextField::SelLength() const { return lineEdit()->selectionLength(); }

void TextField::setSelLength(qint64 length)
{
    const int start = int(SelStart());
    // The length counts from SelStart, and the end is clamped so it stays within the text and
    // never falls before the start: in a 10-character text with SelStart 7, a length of 5 selects
    // 3 characters and a length of -2 selects none.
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
    // Negative limits count as 0, which means no limit. Any limit is capped at 32767, QLineEdit's
    // own default maximum, which is also what no limit sets.
    lineEdit()->setMaxLength(limit > 0 ? int(std::min<qint64>(limit, 32767)) : 32767);
}

QString TextField::CueText() const { return lineEdit()->placeholderText(); }
void TextField::setCueText(const QString &text) { lineEdit()->setPlaceholderText(text); }
bool TextField::Border() const { return lineEdit()->hasFrame(); }
void TextField::setBorder(bool on) { lineEdit()->setFrame(on); }

void TextField::setAlignment(qint64 code)
{
    alignment = code;
    lineEdit()->setAlignment(fieldAlignment(code) | Qt::AlignVCenter);
}

// ---------------------------------------------------------------- TextArea

class TextAreaView : public QTextEdit
{
public:
    explicit TextAreaView(TextArea *owner) : owner(owner) {}

protected:
    bool event(QEvent *event) override
    {
        // Tab is caught in event(), ahead of QTextEdit's own handling, so with tabNeverTyped set
        // the text never receives a tab character.
        if (event->type() == QEvent::KeyPress && owner && owner->tabNeverTyped) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // Tab with Control, Alt or Meta falls through to QTextEdit. Backtab, or Tab with
            // Shift, moves the focus backwards.
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                // The window's focus chain, reached through the parents.
                QWidget::focusNextPrevChild(!backwards);
                return true;
            }
        }
        return QTextEdit::event(event);
    }
    // A drag of files the owner takes: accepted, and nothing else happens to the text.
    bool filesTaken(QDropEvent *event, bool dropped) const
    {
        // Only local files count. A drag with no local files, or a FileDrop that returns false,
        // falls back to the other drag paths. dropped tells the handler whether this is the drop
        // itself or a drag that is still entering or moving.
        if (!owner || !owner->FileDrop || !event->mimeData() || !event->mimeData()->hasUrls())
            return false;
        QList<QUrl> files;
        for (const QUrl &url : event->mimeData()->urls())
            if (url.isLocalFile())
                files.append(url);
        if (files.isEmpty() || !owner->FileDrop(*owner, files, dropped))
            return false;
        event->acceptProposedAction();
        return true;
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (keyKept(owner.data(), event))
            return;
        const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (owner && !owner->multiline && lineBreak) {
            // A one-line area passes Return on to the window's default button.
            event->ignore();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!mouseDownTaken(owner.data(), event))
            QTextEdit::mousePressEvent(event);
    }
    void enterEvent(QEnterEvent *event) override
    {
        // MouseEnter is raised before QTextEdit's own enter handling runs.
        if (owner)
            Control::fire(owner->MouseEnter, *owner);
        QTextEdit::enterEvent(event);
    }
    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        // With DropObject set, any dragged data counts as insertable, so the editor offers the
        // drop whatever it carries.
        if (owner && owner->DropObject)
            return true;
        return QTextEdit::canInsertFromMimeData(source);
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // Files are tried first, then DropObject, then the ordinary text drag. Moves and drops
        // keep the same order, so the path that accepts the drag is also the one that takes the
        // drop.
        if (filesTaken(event, false))
            return;
        if (owner && owner->DropObject) {
            event->acceptProposedAction();
            return;
        }
        QTextEdit::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (filesTaken(event, false))
            return;
        if (owner && owner->DropObject) {
            event->acceptProposedAction();
            return;
        }
        QTextEdit::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent *event) override
    {
        if (filesTaken(event, true))
            return;
        if (owner && owner->DropObject) {
            // The action is accepted before the handler runs, and the drop leaves the text
            // unchanged; the handler gets the data and the drop action as an int.
            event->acceptProposedAction();
            Control::fire(owner->DropObject, *owner, *event->mimeData(), int(event->dropAction()));
            return;
        }
        QTextEdit::dropEvent(event);
    }

private:
    QPointer<TextArea> owner;
};

TextArea::TextArea(::Window &window) : Control(window, Kind)
{
    auto *view = new TextAreaView(this);
    // Plain text only, and Tab moves the focus instead of typing.
    view->setAcceptRichText(false);
    view->setTabChangesFocus(true);
    // Changes go through contentsChanged, which drops changes of format alone before TextChange is
    // raised.
    connect(view->document(), &QTextDocument::contentsChange, this, [this] { contentsChanged(); });
    connect(view, &QTextEdit::selectionChanged, this, [this] { fire(SelChange, *this); });
    connect(view, &QTextEdit::cursorPositionChanged, this, [this] {
        // A moved insertion point with no selection is a selection change too.
        if (!editor()->textCursor().hasSelection())
            fire(SelChange, *this);
    });
    setView(view);
    refresh();
}

QTextEdit *TextArea::editor() const { return static_cast<QTextEdit *>(widget()); }

void TextArea::refresh()
{
    QTextEdit *view = editor();
    setPaletteColour(view, QPalette::Base, backColour);
    setPaletteColour(view, QPalette::Text, textColour);
    // setTextColor and setCurrentFont set the format for the text typed next; the palette and the
    // document's default font cover text already shown.
    view->setTextColor(textColour);
    QFont f = font();
    view->document()->setDefaultFont(f);
    view->setCurrentFont(f);
    // With wrapping off, a one-line area scrolls sideways instead of breaking long lines.
    view->setLineWrapMode(multiline ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    view->setHorizontalScrollBarPolicy(scrollH ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(scrollV ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextArea::contentsChanged()
{
    // Style changes raise contentsChange too; only a change of the characters counts.
    QString now = editor()->document()->toRawText();
    if (now == lastText)
        return;
    lastText = std::move(now);
    fire(TextChange, *this);
}

void TextArea::raiseOpen() { fire(Open, *this); }

void TextArea::mergeCharFormat(const QTextCharFormat &format) { editor()->mergeCurrentCharFormat(format); }

QTextCursor TextArea::cursor() const { return editor()->textCursor(); }

void TextArea::setCursor(const QTextCursor &cursor) { editor()->setTextCursor(cursor); }

QTextDocument *TextArea::document() const { return editor()->document(); }

void TextArea::Cut() { editor()->cut(); }

QString TextArea::Text() const
{
    QString text = editor()->document()->toRawText();
    // QTextDocument stores line breaks as separator characters; turning them back into \n means
    // setText("a\rb") reads back as "a\nb".
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void TextArea::setText(const QString &text) { editor()->setPlainText(shownText(text)); }

QString TextArea::SelText() const
{
    QString text = editor()->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// The cursor is a copy, but it edits the document it shares with the editor, so the inserted text
// shows even after the copy is dropped.
void TextArea::setSelText(const QString &text) { editor()->textCursor().insertText(shownText(text)); }

qint64 TextArea::SelStart() const { return editor()->textCursor().selectionStart(); }

void TextArea::setSelStart(qint64 start)
{
    QTextCursor cursor = editor()->textCursor();
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less: for "abc" the count is 4 and positions run from 0 to 3.
    const int last = editor()->document()->characterCount() - 1;
    cursor.setPosition(int(std::clamp<qint64>(start, 0, last)));
    editor()->setTextCursor(cursor);
}

qint64 TextArea::SelLength() const
{
    const QTextCursor cursor = editor()->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TextArea::setSelLength(qint64 length)
{
    QTextCursor cursor = editor()->textCursor();
    const int start = cursor.selectionStart();
    const int last = editor()->document()->characterCount() - 1;
    cursor.setPosition(start);
    // The anchor stays at the start and the position moves by the length, clamped within the text;
    // a negative length selects nothing.
    cursor.setPosition(int(std::clamp<qint64>(start + length, start, last)), QTextCursor::KeepAnchor);
    editor()->setTextCursor(cursor);
}

void TextArea::setTextColor(const QColor &colour)
{
    textColour = colour;
    refresh();
}

void TextArea::setBackColor(const QColor &colour)
{
    backColour = colour;
    refresh();
}

void TextArea::setMultiline(bool on)
{
    multiline = on;
    refresh();
}

void TextArea::setScrollbarHorizontal(bool on)
{
    scrollH = on;
    refresh();
}

void TextArea::setScrollbarVertical(bool on)
{
    scrollV = on;
    refresh();
}

bool TextArea::ReadOnly() const { return editor()->isReadOnly(); }
void TextArea::setReadOnly(bool on) { editor()->setReadOnly(on); }
bool TextArea::Border() const { return editor()->frameShape() != QFrame::NoFrame; }
void TextArea::setBorder(bool on) { editor()->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }

void TextArea::setAlignment(qint64 code)
{
    alignment = code;
    QTextCursor cursor(editor()->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(fieldAlignment(code));
    // Merges the alignment into every block now in the document and leaves the rest of each
    // block's format as it was.
    cursor.mergeBlockFormat(format);
}

// ---------------------------------------------------------------- Slider, ScrollBar

RangeControl::RangeControl(::Window &window, DesignKind kind) : Control(window, kind) {}

// Both range controls hand over a QSlider or a QScrollBar, each a QAbstractSlider, so they share
// the same range accessors.
QAbstractSlider *RangeControl::slider() const { return static_cast<QAbstractSlider *>(widget()); }

static int toRange(qint64 value)
{
    // Clamps to the int range instead of wrapping: 5'000'000'000 becomes 2'147'483'647.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 RangeControl::Minimum() const { return slider()->minimum(); }
void RangeControl::setMinimum(qint64 value) { slider()->setMinimum(toRange(value)); }
qint64 RangeControl::Maximum() const { return slider()->maximum(); }
void RangeControl::setMaximum(qint64 value) { slider()->setMaximum(toRange(value)); }
qint64 RangeControl::Value() const { return slider()->value(); }
void RangeControl::setValue(qint64 value) { slider()->setValue(toRange(value)); }
qint64 RangeControl::LineStep() const { return slider()->singleStep(); }
void RangeControl::setLineStep(qint64 step) { slider()->setSingleStep(toRange(step)); }
qint64 RangeControl::PageStep() const { return slider()->pageStep(); }
void RangeControl::setPageStep(qint64 step) { slider()->setPageStep(toRange(step)); }
bool RangeControl::LiveScroll() const { return slider()->hasTracking(); }
void RangeControl::setLiveScroll(bool on) { slider()->setTracking(on); }

void RangeControl::orient()
{
    // Taller than wide gives vertical, and a square gives horizontal. This runs again after each
    // width or height change, so setting width and then height still ends with the right
    // orientation.
    slider()->setOrientation(Height() > Width() ? Qt::Vertical : Qt::Horizontal);
}

void RangeControl::setWidth(int width)
{
    Control::setWidth(width);
    orient();
}

void RangeControl::setHeight(int height)
{
    Control::setHeight(height);
    orient();
}

Slider::Slider(::Window &window) : RangeControl(window, Kind)
{
    auto *view = new QSlider(Qt::Horizontal);
    // valueChanged comes for setValue as well as for user moves.
    connect(view, &QSlider::valueChanged, this, [this] { valueChanged(); });
    setView(view);
}

ScrollBar::ScrollBar(::Window &window) : RangeControl(window, Kind)
{
    auto *view = new QScrollBar(Qt::Horizontal);
    connect(view, &QScrollBar::valueChanged, this, [this] { valueChanged(); });
    setView(view);
}

void ScrollBar::setAcceptFocus(bool on)
{
    acceptFocus = on;
    // The focus policy the control wants may change with this, so it is applied again.
    updateFocusPolicy();
}

// ---------------------------------------------------------------- PopupMenu, ComboBox

ListControl::ListControl(::Window &window, DesignKind kind, bool editable) : Control(window, kind)
{
    auto *view = new QComboBox;
    view->setEditable(editable);
    // NoInsert keeps typed text from being added to the list as a new row.
    view->setInsertPolicy(QComboBox::NoInsert);
    // activated also comes when the row already selected is chosen again.
    connect(view, &QComboBox::activated, this, [this] { changed(); });
    if (editable)
        connect(view, &QComboBox::editTextChanged, this, [this] {
            // Edits count only when the user types into the focused line edit; while quiet, or
            // while the program sets the text, they are dropped.
            if (!quiet && comboBox()->lineEdit() && comboBox()->lineEdit()->hasFocus())
                changed();
        });
    setView(view);
}

QComboBox *ListControl::comboBox() const { return static_cast<QComboBox *>(widget()); }

void ListControl::setInitialValue(const QString &rows)
{
    initialValue = rows;
    // Rows are separated by carriage returns, and a trailing separator makes no empty last row:
    // "A\rB\r" gives two rows, and an empty string gives none.
    QStringList items = rows.split(QLatin1Char('\r'));
    if (!items.isEmpty() && items.constLast().isEmpty())
        items.removeLast();
    // Quiet while clearing and refilling, so the edit-text changes these cause are not passed to
    // changed().
    quiet = true;
    comboBox()->clear();
    comboBox()->addItems(items);
    quiet = false;
}

qint64 ListControl::ListIndex() const { return comboBox()->currentIndex(); }

void ListControl::setListIndex(qint64 index)
{
    // -1 clears the selection and is allowed; any other index outside 0 to count-1 throws, for
    // example 3 in a 3-row list.
    if (index < -1 || index >= comboBox()->count())
        throw Failure(QStringLiteral("row %1 is out of the range of \"%2\"").arg(index).arg(Name()));
    // Choosing the current row again raises nothing.
    if (index == comboBox()->currentIndex())
        return;
    quiet = true;
    comboBox()->setCurrentIndex(int(index));
    quiet = false;
    // changed is raised once, after the quiet change of row, so a program change of row runs it
    // exactly once.
    changed();
}

qint64 ListControl::ListCount() const { return comboBox()->count(); }

QString ListControl::List(qint64 row) const
{
    // Rows out of range read as an empty string instead of failing.
    if (row < 0 || row >= comboBox()->count())
        return {};
    return comboBox()->itemText(int(row));
}

void ListControl::AddRow(const QString &text)
{
    quiet = true;
    comboBox()->addItem(text);
    quiet = false;
}

void ListControl::DeleteAllRows()
{
    quiet = true;
    comboBox()->clear();
    quiet = false;
}

QString ListControl::Text() const { return comboBox()->currentText(); }

void ListControl::applyFont() { comboBox()->setFont(font()); }

PopupMenu::PopupMenu(::Window &window) : ListControl(window, Kind, false) {}

ComboBox::ComboBox(::Window &window) : ListControl(window, Kind, true) {}

bool ComboBox::AutoComplete() const { return comboBox()->completer() != nullptr; }

void ComboBox::setAutoComplete(bool on)
{
    // The completer draws from the combo box's own model, so rows added later are offered as well.
    comboBox()->setCompleter(on ? new QCompleter(comboBox()->model(), comboBox()) : nullptr);
}

void ComboBox::setText(const QString &text) { comboBox()->setEditText(text); }

// ---------------------------------------------------------------- HTMLViewer

HTMLViewer::HTMLViewer(::Window &window) : Control(window, Kind)
{
    // A plain white widget holds the viewer's place; the page itself is left to the loader that
    // setLoader sets.
    auto *view = new QWidget;
    view->setAutoFillBackground(true);
    setPaletteColour(view, QPalette::Window, Qt::white);
    setView(view);
}

void HTMLViewer::LoadURL(const QString &address)
{
    // The address is stored even with no loader set; the loader is called only here, at the time
    // of the load.
    url = address;
    if (load)
        load(address);
}

void HTMLViewer::setLoader(std::function<void(const QString &)> loader) { load = std::move(loader); }

// ---------------------------------------------------------------- NotePlayerControl

NotePlayerControl::NotePlayerControl(::Window &window) : Control(window, Kind) {}

NotePlayerControl::~NotePlayerControl() = default;

NotePlayer &NotePlayerControl::player()
{
    // The engine is made on first use, so a control that never plays builds none; it starts with
    // the stored instrument.
    if (!engine) {
        engine = Services::makeNotePlayer();
        engine->setInstrument(int(instrument));
    }
    return *engine;
}

void NotePlayerControl::setInstrument(qint64 program)
{
    instrument = program;
    // Only programs 1 to 128 are passed on now; the stored value is what an engine made later
    // starts with.
    if (program >= 1 && program <= 128)
        player().setInstrument(int(program));
}

void NotePlayerControl::PlayNote(qint64 note, qint64 velocity)
{
    // Out-of-range values are the player's to ignore; only keep them from wrapping.
    player().playNote(int(std::clamp<qint64>(note, -1, 1000)), int(std::clamp<qint64>(velocity, -1, 1000)));
}
