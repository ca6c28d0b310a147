#pragma once

// The text and value controls: label, push button, one-line text field, styled text area,
// slider, scroll bar, popup menu, combo box, HTML viewer and General MIDI note player.
// Canvas: platform/Canvas.h; oval, rectangle and line: platform/Shapes.h; timer:
// platform/WindowTimer.h. Property names follow the window designs (Text, TextColor, ...).
//
// Texts hold carriage returns as line breaks where the designs put them (labels, popup items);
// they are kept as given and only shown as line breaks.

#include "platform/Control.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QAbstractSlider;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;
class QTextEdit;
class QUrl;
class NotePlayer;

// Font settings shared by the kinds that carry TextFont, TextSize, Bold, Italic, Underline.
// Each setter stores its value and calls applyFont, the kind's one way of showing the font.
class FontStyle
{
public:
    virtual ~FontStyle() = default;

    QString TextFont() const { return family; }
    void setTextFont(const QString &family);
    double TextSize() const { return size; }
    void setTextSize(double points);
    bool Bold() const { return bold; }
    void setBold(bool on);
    bool Italic() const { return italic; }
    void setItalic(bool on);
    bool Underline() const { return underline; }
    void setUnderline(bool on);
    // The font these settings give, through the design font substitutions.
    QFont font() const;

protected:
    virtual void applyFont() = 0;

    QString family = QStringLiteral("System");
    double size = 0;   // 0: the font's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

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

class PushButton : public Control, public FontStyle
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::PushButton;
    explicit PushButton(::Window &window);

    QString Caption() const;
    void setCaption(const QString &caption);
    // Return presses the window's default button, Escape its cancel button.
    bool Default() const { return isDefault; }
    void setDefault(bool on);
    bool Cancel() const { return isCancel; }
    void setCancel(bool on) { isCancel = on; }

    // Presses the button as a click would: its Action runs when it is enabled.
    void Push();

    // Return presses a visible, enabled default button; Escape a cancel button, the one
    // captioned "Cancel" first, as it loses nothing.
    int answersWindowKey(WindowKey key) const override;
    void pressForWindowKey() override { Push(); }

    QPushButton *button() const;

    std::function<void(PushButton &)> Action;

protected:
    Qt::FocusPolicy focusPolicyWanted() const override { return Qt::TabFocus; }
    void applyFont() override;

private:
    bool isDefault = false;
    bool isCancel = false;
};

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
    QTextEdit *editor() const;

    // Every change of the characters (not of their styles), typed, pasted or set by code.
    std::function<void(TextArea &)> TextChange;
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
    void contentsChanged();
    QString lastText;
    QColor textColour = Qt::black;
    QColor backColour = Qt::white;
    bool multiline = true;
    bool scrollH = false;
    bool scrollV = true;
    bool hideSelection = true;
    bool tabNeverTyped = false;
    qint64 alignment = 0;
};

// Slider and scroll bar share their value behaviour; the slider lies horizontally unless it
// is taller than wide.
class RangeControl : public Control
{
    Q_OBJECT

public:
    qint64 Minimum() const;
    void setMinimum(qint64 value);
    qint64 Maximum() const;
    void setMaximum(qint64 value);
    qint64 Value() const;
    // Raises ValueChanged when the value changes, also when set by code.
    void setValue(qint64 value);
    qint64 LineStep() const;
    void setLineStep(qint64 step);
    qint64 PageStep() const;
    void setPageStep(qint64 step);
    // Off: the value changes only when the thumb is let go.
    bool LiveScroll() const;
    void setLiveScroll(bool on);

    void setWidth(int width) override;
    void setHeight(int height) override;

    QAbstractSlider *slider() const;

protected:
    RangeControl(::Window &window, DesignKind kind);
    Qt::FocusPolicy focusPolicyWanted() const override { return Qt::TabFocus; }
    virtual void valueChanged() = 0;
    void orient();
};

class Slider : public RangeControl
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::Slider;
    explicit Slider(::Window &window);

    std::function<void(Slider &)> ValueChanged;
    std::function<void(Slider &)> Open;

protected:
    void valueChanged() override { fire(ValueChanged, *this); }
    void raiseOpen() override { fire(Open, *this); }
};

class ScrollBar : public RangeControl
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::ScrollBar;
    explicit ScrollBar(::Window &window);

    bool AcceptFocus() const { return acceptFocus; }
    void setAcceptFocus(bool on);

    std::function<void(ScrollBar &)> ValueChanged;

protected:
    void valueChanged() override { fire(ValueChanged, *this); }
    Qt::FocusPolicy focusPolicyWanted() const override
    {
        return acceptFocus ? Qt::StrongFocus : Qt::NoFocus;
    }

private:
    bool acceptFocus = false;
};

// Popup menu and combo box: a list of rows, one selected.
class ListControl : public Control, public FontStyle
{
    Q_OBJECT

public:
    // The rows from one text, separated by carriage returns; a final carriage return ends the
    // last row and adds none.
    QString InitialValue() const { return initialValue; }
    void setInitialValue(const QString &rows);
    // The selected row from 0, -1 for none. Setting it raises Change when it changes.
    qint64 ListIndex() const;
    void setListIndex(qint64 index);
    qint64 ListCount() const;
    QString List(qint64 row) const;   // empty outside the rows
    void AddRow(const QString &text);
    void DeleteAllRows();
    // The selected row's text (for a combo box, the typed text).
    QString Text() const;

    QComboBox *comboBox() const;

protected:
    ListControl(::Window &window, DesignKind kind, bool editable);
    Qt::FocusPolicy focusPolicyWanted() const override { return Qt::TabFocus; }
    void applyFont() override;
    virtual void changed() = 0;

private:
    QString initialValue;
    bool quiet = false;
};

class PopupMenu : public ListControl
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::PopupMenu;
    explicit PopupMenu(::Window &window);

    // A row chosen, also the one already selected, or ListIndex set by code.
    std::function<void(PopupMenu &)> Change;
    std::function<void(PopupMenu &)> Open;

protected:
    void changed() override { fire(Change, *this); }
    void raiseOpen() override { fire(Open, *this); }
};

class ComboBox : public ListControl
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::ComboBox;
    explicit ComboBox(::Window &window);

    bool AutoComplete() const;
    void setAutoComplete(bool on);
    void setText(const QString &text);

    // A row chosen or the text typed.
    std::function<void(ComboBox &)> Change;

protected:
    Qt::FocusPolicy focusPolicyWanted() const override { return Qt::StrongFocus; }
    void changed() override { fire(Change, *this); }
};

// Shows web pages. Until a web engine is put in, a plain white area that remembers the URL.
class HTMLViewer : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::HTMLViewer;
    explicit HTMLViewer(::Window &window);

    void LoadURL(const QString &url);
    QString URL() const { return url; }

    // The area an engine's view goes into; it fills the area.
    QWidget *viewArea() const { return widget(); }
    // Installs what loads a URL (the web engine); without one LoadURL only remembers it.
    void setLoader(std::function<void(const QString &url)> loader);

private:
    QString url;
    std::function<void(const QString &)> load;
};

// A General MIDI note player living among a window's controls. Notes stop when it goes.
class NotePlayerControl : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::NotePlayer;
    explicit NotePlayerControl(::Window &window);
    ~NotePlayerControl() override;

    // General MIDI program 1 to 128, for notes switched on afterwards.
    qint64 Instrument() const { return instrument; }
    void setInstrument(qint64 program);
    // Velocity 0 ends the note.
    void PlayNote(qint64 note, qint64 velocity);

    std::function<void(NotePlayerControl &)> Open;

protected:
    void raiseOpen() override { fire(Open, *this); }

private:
    NotePlayer &player();
    std::unique_ptr<NotePlayer> engine;
    qint64 instrument = 1;
};
