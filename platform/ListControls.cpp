/*
 * ListControl shows its rows in a QComboBox, editable for ComboBox and not for PopupMenu. Every
 * change the code makes runs with quiet set, so the combo box's own signals raise no Change; only
 * a row the user chooses, text the user types, or setListIndex calls changed.
 */
#include "platform/ListControls.h"

#include "platform/ControlHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QCompleter>

using namespace ControlHelpers;

ListControl::ListControl(::Window &window, DesignKind kind, bool editable) : Control(window, kind)
{
    auto *view = new QComboBox;
    view->setEditable(editable);
    // NoInsert keeps Enter in an editable box from adding the typed text as a new row.
    view->setInsertPolicy(QComboBox::NoInsert);
    // activated also comes when the row already selected is chosen again.
    connect(view, &QComboBox::activated, this, [this] { changed(); });
    if (editable)
        connect(view, &QComboBox::editTextChanged, this, [this] {
            // Only typing in the focused edit raises Change, so ComboBox::setText, which sets the
            // edit text without quiet, raises none.
            if (!quiet && comboBox()->lineEdit() && comboBox()->lineEdit()->hasFocus())
                changed();
        });
    setView(view);
}

QComboBox *ListControl::comboBox() const { return static_cast<QComboBox *>(widget()); }

void ListControl::setInitialValue(const QString &rows)
{
    initialValue = rows;
    // "a\rb\r" splits to "a", "b" and "", and the last empty piece is dropped, leaving two rows;
    // an empty text leaves no rows.
    QStringList items = rows.split(QLatin1Char('\r'));
    if (!items.isEmpty() && items.constLast().isEmpty())
        items.removeLast();
    // Clearing and filling change the edit text, which must raise no Change.
    quiet = true;
    comboBox()->clear();
    comboBox()->addItems(items);
    quiet = false;
}

qint64 ListControl::ListIndex() const { return comboBox()->currentIndex(); }

void ListControl::setListIndex(qint64 index)
{
    // -1 is allowed and clears the selection; any other index outside the rows throws, naming the
    // control.
    if (index < -1 || index >= comboBox()->count())
        throw Failure(QStringLiteral("row %1 is out of the range of \"%2\"").arg(index).arg(Name()));
    // Setting the index already selected returns without raising Change.
    if (index == comboBox()->currentIndex())
        return;
    quiet = true;
    comboBox()->setCurrentIndex(int(index));
    quiet = false;
    // Change is raised here, once, after the quiet change, since setCurrentIndex does not emit
    // activated.
    changed();
}

qint64 ListControl::ListCount() const { return comboBox()->count(); }

QString ListControl::List(qint64 row) const
{
    // Rows outside 0 to count - 1 read as empty text, with no error.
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
    // The completer works over the combo box's own model, so it completes from the rows; null
    // turns completion off.
    comboBox()->setCompleter(on ? new QCompleter(comboBox()->model(), comboBox()) : nullptr);
}

void ComboBox::setText(const QString &text) { comboBox()->setEditText(text); }
