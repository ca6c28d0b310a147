#pragma once

// The styled text area control.

#include "platform/Control.h"
#include "platform/FontStyle.h"

#include <QColor>
#include <QTextCursor>
#include <functional>
#include <optional>

class QMimeData;
class QTextCharFormat;
class QTextDocument;
class QPlainTextEdit;
class QUrl;

class TextArea : public Control, public FontStyle
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::TextArea;
    explicit TextArea(::Window &window);

    // The text with "\n" between lines; no-break spaces kept. setText takes "\r", "\r\n" or
    // "\n" as line breaks.
    QString Text() const;
    void setText(const QString &text);
    QString SelText() const;
    void setSelText(const QString &text);   // replaces the selection
    qint64 SelStart() const;
    void setSelStart(qint64 start);
    qint64 SelLength() const;
    void setSelLength(qint64 length);
    // Colour, font and style of text typed from now on.
    QColor TextColor() const { return textColour; }
    void setTextColor(const QColor &colour);
    QColor BackColor() const { return backColour; }
    void setBackColor(const QColor &colour);
    // Off: one line, Return is not typed into the area.
    bool Multiline() const { return multiline; }
    void setMultiline(bool on);
    bool ScrollbarHorizontal() const { return scrollH; }
    void setScrollbarHorizontal(bool on);
    bool ScrollbarVertical() const { return scrollV; }
    void setScrollbarVertical(bool on);
    bool ReadOnly() const;
    void setReadOnly(bool on);
    bool Border() const;
    void setBorder(bool on);
    bool HideSelection() const { return hideSelection; }
    void setHideSelection(bool on) { hideSelection = on; }
    // 0 and 1 left, 2 centre, 3 right; applies to the whole text.
    qint64 Alignment() const { return alignment; }
    void setAlignment(qint64 code);

    // Styled-text work. Styles the selection, or with nothing selected the text typed next.
    void mergeCharFormat(const QTextCharFormat &format);
    // After a style or size change of the selection (or of the text typed next): large bold text
    // in a face without a bold face gets the stroke that keeps it bold on the screen.
    void keepBoldVisible();
    // The insertion point and selection, to read styles from or to edit through.
    QTextCursor cursor() const;
    void setCursor(const QTextCursor &cursor);
    // The styled text itself (printing, saving).
    QTextDocument *document() const;
    // Moves the selection to the clipboard (a read-only area's text stays).
    void Cut();
    // Tab moves the focus and is never typed, even when no other control can take it.
    bool TabNeverTyped() const { return tabNeverTyped; }
    void setTabNeverTyped(bool on) { tabNeverTyped = on; }

    // The editor widget, for the platform's own use and for tests.
    QPlainTextEdit *editor() const;

    // Every change of the characters (not of their styles), typed, pasted or set by code.
    std::function<void(TextArea &)> TextChange;
    // What a change is to the area's undo history: a step of its own, part of the step before
    // (as a run of typing, Delete or BackSpace is), the last step undone, the last undone step
    // redone, or a text set anew, with no history.
    enum class Step { New, Joined, Undone, Redone, Cleared };
    // The same change, with where it was: from `position` on, `removed` characters were
    // replaced by `added` ones (lines count one character each). Fired just before TextChange.
    std::function<void(TextArea &, qint64 position, qint64 removed, qint64 added, Step step)>
        TextEdit;
    // The selection or the insertion point moved.
    std::function<void(TextArea &)> SelChange;
    std::function<bool(TextArea &, const QString &key)> KeyDown;
    // True: the area does nothing else with the press.
    std::function<bool(TextArea &, int x, int y)> MouseDown;
    std::function<void(TextArea &)> MouseEnter;
    // A drop of files or text: the dropped data and the drop action (1 copy, 2 move, 4 link).
    // While set, drops go to it instead of being inserted.
    std::function<void(TextArea &, const QMimeData &, int action)> DropObject;
    // A drag of local files over the area (dropped false) and their drop (true). True takes
    // them: the drag is accepted and the text does not change. Text dragged about stays the
    // area's own business.
    std::function<bool(TextArea &, const QList<QUrl> &files, bool dropped)> FileDrop;
    std::function<void(TextArea &)> Open;

protected:
    Qt::FocusPolicy focusPolicyWanted() const override { return Qt::StrongFocus; }
    void raiseOpen() override;
    void applyFont() override { refresh(); }

private:
    friend class TextAreaView;
    void refresh();
    QTextCursor endMark;            // kept at the end of the text
    bool charactersMoved = false;   // the edit under way put in or took out characters
    // Where the edit under way is, as the document reported it: position, removed, added.
    qint64 editAt = 0, editRemoved = 0, editAdded = 0;
    // Text an input method is committing: where, the characters it replaces, and how many.
    struct Commit
    {
        qint64 at, removed, added;
    };
    std::optional<Commit> committed;
    bool stepAdded = false;  // the edit under way began a step of the undo history
    int undoSteps = 0;       // the undo history's length after the last edit
    bool settingText = false;
    QColor textColour = Qt::black;
    QColor backColour = Qt::white;
    bool multiline = true;
    bool scrollH = false;
    bool scrollV = true;
    bool hideSelection = true;
    bool tabNeverTyped = false;
    qint64 alignment = 0;
};
