#include "platform/TextArea.h"

#include "platform/ControlHelpers.h"
#include "platform/FontMap.h"

#include <QAbstractTextDocumentLayout>
#include <QPen>
#include <QTextDocument>
#include <algorithm>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QUrl>

using namespace ControlHelpers;

class TextAreaView : public QPlainTextEdit
{
public:
    explicit TextAreaView(TextArea *owner) : owner(owner) {}

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && owner && owner->tabNeverTyped) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                // The window's focus chain, reached through the parents.
                QWidget::focusNextPrevChild(!backwards);
                return true;
            }
        }
        return QPlainTextEdit::event(event);
    }
    // The document reports text committed by an input method as a change of its whole line
    // (the method's formats are laid over the line): the change itself is known here.
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        if (!owner || event->commitString().isEmpty() || event->replacementLength() != 0) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        const QTextCursor at = textCursor();
        owner->committed = {at.selectionStart(), at.selectionEnd() - at.selectionStart(),
                            event->commitString().size()};
        QPlainTextEdit::inputMethodEvent(event);
        owner->committed.reset();
    }
    // Pasted and dropped text goes in as typed text does, in the style of the text typed next;
    // put in as a fragment, it would be reported as a change of its whole line.
    void insertFromMimeData(const QMimeData *source) override
    {
        // An empty clipboard (its owner gone) has no formats, and Qt 6.4 reads the first of them.
        if (!source || source->formats().isEmpty())
            return;
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        textCursor().insertText(shownText(source->text()));
        ensureCursorVisible();
    }
    // A drag of files the owner takes: accepted, and nothing else happens to the text.
    bool filesTaken(QDropEvent *event, bool dropped) const
    {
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
        QPlainTextEdit::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!mouseDownTaken(owner.data(), event))
            QPlainTextEdit::mousePressEvent(event);
    }
    void enterEvent(QEnterEvent *event) override
    {
        if (owner)
            Control::fire(owner->MouseEnter, *owner);
        QPlainTextEdit::enterEvent(event);
    }
    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        if (owner && owner->DropObject)
            return true;
        return QPlainTextEdit::canInsertFromMimeData(source);
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (filesTaken(event, false))
            return;
        if (owner && owner->DropObject) {
            event->acceptProposedAction();
            return;
        }
        QPlainTextEdit::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (filesTaken(event, false))
            return;
        if (owner && owner->DropObject) {
            event->acceptProposedAction();
            return;
        }
        QPlainTextEdit::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent *event) override
    {
        if (filesTaken(event, true))
            return;
        if (owner && owner->DropObject) {
            event->acceptProposedAction();
            Control::fire(owner->DropObject, *owner, *event->mimeData(), int(event->dropAction()));
            return;
        }
        QPlainTextEdit::dropEvent(event);
    }

private:
    QPointer<TextArea> owner;
};

TextArea::TextArea(::Window &window) : Control(window, Kind)
{
    auto *view = new TextAreaView(this);
    view->setTabChangesFocus(true);
    // Characters put in or taken out anywhere move a cursor kept at the end; a style change
    // moves no cursor. The document reports moved cursors before it reports the change, and
    // the flag makes one report of one edit however many cursors moved.
    endMark = QTextCursor(view->document());
    endMark.movePosition(QTextCursor::End);
    connect(view->document(), &QTextDocument::cursorPositionChanged, this, [this](const QTextCursor &moved) {
        if (moved == endMark)
            charactersMoved = true;
    });
    // The document reports the span of one edit (grown to take in all of an edit block) just
    // before it says the contents changed.
    connect(view->document(), &QTextDocument::contentsChange, this, [this](int at, int removed, int added) {
        editAt = at;
        editRemoved = removed;
        editAdded = added;
    });
    // The undo history says what an edit is to it: a new step is announced, a joined one makes
    // the history no longer, an undo makes it shorter and a redo longer.
    connect(view->document(), &QTextDocument::undoCommandAdded, this, [this] { stepAdded = true; });
    connect(view->document(), &QTextDocument::contentsChanged, this, [this] {
        QTextDocument *doc = editor()->document();
        const int steps = doc->availableUndoSteps();
        const Step step = stepAdded || !doc->isUndoRedoEnabled() ? Step::New
                          : steps < undoSteps                    ? Step::Undone
                          : steps > undoSteps                    ? Step::Redone
                                                                 : Step::Joined;
        stepAdded = false;
        undoSteps = steps;
        // An undo puts characters back at the end without moving a cursor that stands there.
        if (endMark.position() != doc->characterCount() - 1) {
            endMark.movePosition(QTextCursor::End);
            charactersMoved = true;
        }
        if (!charactersMoved || settingText)
            return;
        charactersMoved = false;
        if (committed && editAt <= committed->at
            && committed->at + committed->added <= editAt + editAdded
            && editAdded - editRemoved == committed->added - committed->removed) {
            editAt = committed->at;
            editRemoved = committed->removed;
            editAdded = committed->added;
        }
        fire(TextEdit, *this, editAt, editRemoved, editAdded, step);
        fire(TextChange, *this);
    });
    connect(view, &QPlainTextEdit::selectionChanged, this, [this] { fire(SelChange, *this); });
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // A moved insertion point with no selection is a selection change too.
        if (!editor()->textCursor().hasSelection())
            fire(SelChange, *this);
    });
    setView(view);
    refresh();
}

QPlainTextEdit *TextArea::editor() const { return static_cast<QPlainTextEdit *>(widget()); }

void TextArea::refresh()
{
    QPlainTextEdit *view = editor();
    setPaletteColour(view, QPalette::Base, backColour);
    setPaletteColour(view, QPalette::Text, textColour);
    QFont f = font();
    view->document()->setDefaultFont(f);
    QTextCharFormat typed;
    typed.setForeground(textColour);
    typed.setFont(f);
    // Text without a size of its own takes the default font's: pixels on the screen, the same
    // number of points when printed.
    typed.clearProperty(QTextFormat::FontPointSize);
    typed.clearProperty(QTextFormat::FontPixelSize);
    view->mergeCurrentCharFormat(typed);
    view->setLineWrapMode(multiline ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    view->setHorizontalScrollBarPolicy(scrollH ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(scrollV ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextArea::raiseOpen() { fire(Open, *this); }

namespace {

// Bold in a face without a bold face: the renderer emboldens small text itself but draws large
// text from outlines without it, so such text gets a stroke of its own colour round each glyph.
// Nothing else changes: the weight stays bold, and the stroke goes when the text is no longer bold,
// large or in such a face.
bool outlineBold(QTextCharFormat &format, const QFont &base, const QColor &textColour)
{
    const int width = FontMap::syntheticBoldWidth(format.font().resolve(base));
    if (width == 0) {
        if (!format.hasProperty(QTextFormat::TextOutline))
            return false;
        format.clearProperty(QTextFormat::TextOutline);
        return true;
    }
    const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : textColour;
    const QPen stroke(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (format.hasProperty(QTextFormat::TextOutline) && format.textOutline() == stroke)
        return false;
    format.setTextOutline(stroke);
    return true;
}

} // namespace

void TextArea::mergeCharFormat(const QTextCharFormat &format)
{
    // One undo step for the style and the strokes it calls for.
    QTextCursor group(editor()->document());
    group.beginEditBlock();
    editor()->mergeCurrentCharFormat(format);
    keepBoldVisible();
    group.endEditBlock();
}

void TextArea::keepBoldVisible()
{
    QPlainTextEdit *view = editor();
    QTextDocument *document = view->document();
    const QFont base = document->defaultFont();
    const QTextCursor selection = view->textCursor();
    if (!selection.hasSelection()) {
        QTextCharFormat typed = view->currentCharFormat();
        if (outlineBold(typed, base, textColour))
            view->setCurrentCharFormat(typed);
        return;
    }
    const int start = selection.selectionStart(), end = selection.selectionEnd();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            QTextCharFormat styled = fragment.charFormat();
            if (from >= to || !outlineBold(styled, base, textColour))
                continue;
            QTextCursor run(document);
            run.setPosition(from);
            run.setPosition(to, QTextCursor::KeepAnchor);
            run.setCharFormat(styled);
        }
    }
}

QTextCursor TextArea::cursor() const { return editor()->textCursor(); }

void TextArea::setCursor(const QTextCursor &cursor) { editor()->setTextCursor(cursor); }

QTextDocument *TextArea::document() const { return editor()->document(); }

void TextArea::Cut() { editor()->cut(); }

QString TextArea::Text() const
{
    QString text = editor()->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void TextArea::setText(const QString &text)
{
    const QString shown = text.contains(QLatin1Char('\r')) ? shownText(text) : text;
    QTextDocument *doc = editor()->document();
    // Only text of the same length can be the same text, so only then is the old one kept to
    // compare with.
    const bool sameLength = doc->characterCount() - 1 == shown.size();
    const QString before = sameLength ? doc->toRawText() : QString();
    const qint64 oldLength = doc->characterCount() - 1;
    settingText = true;
    editor()->setPlainText(shown);
    settingText = false;
    charactersMoved = false;
    endMark.movePosition(QTextCursor::End);
    stepAdded = false;
    undoSteps = doc->availableUndoSteps();
    if (!sameLength || doc->toRawText() != before) {
        fire(TextEdit, *this, 0, oldLength, qint64(doc->characterCount() - 1), Step::Cleared);
        fire(TextChange, *this);
    }
}

QString TextArea::SelText() const
{
    QString text = editor()->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void TextArea::setSelText(const QString &text) { editor()->textCursor().insertText(shownText(text)); }

qint64 TextArea::SelStart() const { return editor()->textCursor().selectionStart(); }

void TextArea::setSelStart(qint64 start)
{
    QTextCursor cursor = editor()->textCursor();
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
    cursor.mergeBlockFormat(format);
    // The plain layout aligns by the document's option alone, which also outlasts setText.
    QTextOption option = editor()->document()->defaultTextOption();
    option.setAlignment(fieldAlignment(code));
    editor()->document()->setDefaultTextOption(option);
}
