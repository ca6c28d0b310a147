#pragma once

// The popup menu and combo box controls.

#include "platform/Control.h"
#include "platform/FontStyle.h"

#include <functional>

class QComboBox;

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
