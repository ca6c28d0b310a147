/*
 * Expands brief designs into full property lists. A table of usual values per kind, built once on
 * first use, fills every property an order names that the caller's changes leave out.
 * briefProperties is the single path: windowProperties returns its result as is, and controlDesign
 * wraps it with the kind and a name. Each result follows the sequence of the order's names, not
 * that of the changes or the table. A change the order does not name, or a named property with
 * neither a change nor a usual value, throws DesignRecordError.
 */
#include "platform/model/DesignDefaults.h"

#include <QHash>

namespace {

// What most designs give each kind; places, names and titles have no usual value.
const QHash<DesignKind, PropertyList> &defaultsTable()
{
    // A function-local static, so the table is built on the first call and references into it stay
    // valid for the rest of the run. No kind has an entry for keys such as Left, Top, Width,
    // Height, Name or Title, so an order naming them needs them in the changes. The sequence of
    // entries inside a kind does not matter, because lookups go by name.
    static const QHash<DesignKind, PropertyList> table = {
        {DesignKind::Window, {{"MinWidth", 64}, {"MinHeight", 64}, {"MaxWidth", 32000},
            {"MaxHeight", 32000}, {"Frame", 0}, {"CloseButton", true}, {"Resizeable", false},
            {"MaximizeButton", false}, {"MinimizeButton", false}, {"FullScreenButton", false},
            {"Composite", false}, {"MacProcID", 0}, {"Placement", 0}, {"Visible", true},
            {"LiveResize", false}, {"FullScreen", false}, {"MenuBarVisible", true},
            {"HasBackColor", true}, {"BackColor", Rgb(0x000000)}}},
        {DesignKind::Label, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0}, {"TabIndex", 0},
            {"Text", ""}, {"TextAlign", 0}, {"TextColor", Rgb(0x000000)}, {"Multiline", false},
            {"Enabled", true}, {"Visible", true}, {"Selectable", false}, {"Transparent", false},
            {"HelpTag", ""}, {"AutoDeactivate", true}, {"TextFont", "System"}, {"TextSize", 0.0},
            {"TextUnit", 0}, {"Bold", false}, {"Italic", false}, {"Underline", false},
            {"DataSource", ""}, {"DataField", ""}, {"InitialParent", ""}, {"TabStop", true}}},
        {DesignKind::PushButton, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0}, {"TabIndex", 0},
            {"TabStop", true}, {"Caption", ""}, {"Default", false}, {"Cancel", false},
            {"Enabled", true}, {"Visible", true}, {"HelpTag", ""}, {"AutoDeactivate", true},
            {"ButtonStyle", 0}, {"TextFont", "System"}, {"TextSize", 0.0}, {"TextUnit", 0},
            {"Bold", false}, {"Italic", false}, {"Underline", false}, {"InitialParent", ""}}},
        {DesignKind::TextField, {{"Index", NoIndex}, {"TextFont", "System"}, {"TextSize", 0.0},
            {"TextUnit", 0}, {"Bold", false}, {"Italic", false}, {"Underline", false},
            {"TabIndex", 0}, {"TabStop", true}, {"TabPanelIndex", 0}, {"Visible", true},
            {"Enabled", true}, {"AutoDeactivate", true}, {"HelpTag", ""}, {"InitialParent", ""},
            {"LockLeft", true}, {"LockTop", true}, {"LockRight", false}, {"LockBottom", false},
            {"Text", ""}, {"CueText", ""}, {"Mask", ""}, {"Format", ""}, {"Alignment", 0},
            {"Border", true}, {"BackColor", Rgb(0xFFFFFF)}, {"TextColor", Rgb(0x000000)},
            {"ReadOnly", false}, {"Password", false}, {"LimitText", 0}, {"AcceptTabs", false},
            {"UseFocusRing", true}, {"AutomaticallyCheckSpelling", false}, {"DataField", ""},
            {"DataSource", ""}}},
        {DesignKind::TextArea, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0}, {"TabIndex", 0},
            {"TabStop", true}, {"UseFocusRing", true}, {"Border", true}, {"Multiline", false},
            {"ScrollbarVertical", true}, {"ScrollbarHorizontal", false}, {"Styled", true},
            {"TextColor", Rgb(0x000000)}, {"BackColor", Rgb(0xFFFFFF)}, {"TextFont", "System"},
            {"TextSize", 0.0}, {"TextUnit", 0}, {"Bold", false}, {"Italic", false},
            {"Underline", false}, {"Alignment", 0}, {"ReadOnly", false}, {"LimitText", 0},
            {"AcceptTabs", false}, {"HideSelection", true}, {"LineHeight", 0.0},
            {"LineSpacing", 1.0}, {"AutomaticallyCheckSpelling", true}, {"Enabled", true},
            {"Visible", true}, {"AutoDeactivate", true}, {"Text", ""}, {"Mask", ""}, {"Format", ""},
            {"HelpTag", ""}, {"DataSource", ""}, {"DataField", ""}, {"InitialParent", ""}}},
        {DesignKind::Canvas, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0}, {"TabIndex", 0},
            {"TabStop", true}, {"Transparent", true}, {"EraseBackground", true},
            {"DoubleBuffer", false}, {"AcceptFocus", false}, {"AcceptTabs", false},
            {"UseFocusRing", true}, {"Enabled", true}, {"Visible", true}, {"AutoDeactivate", true},
            {"HelpTag", ""}, {"InitialParent", ""}}},
        {DesignKind::Oval, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0}, {"TabIndex", 0},
            {"FillColor", Rgb(0xFFFFFF)}, {"BorderColor", Rgb(0x000000)}, {"BorderWidth", 1},
            {"Enabled", true}, {"Visible", true}, {"AutoDeactivate", true}, {"HelpTag", ""},
            {"InitialParent", ""}, {"TabStop", false}}},
        {DesignKind::Rectangle, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", false}, {"LockBottom", false}, {"TabIndex", 0}, {"TabStop", false},
            {"TabPanelIndex", 0}, {"Visible", true}, {"Enabled", true}, {"AutoDeactivate", true},
            {"HelpTag", ""}, {"FillColor", Rgb(0xFFFFFF)}, {"TopLeftColor", Rgb(0x000000)},
            {"BottomRightColor", Rgb(0x000000)}, {"BorderWidth", 1}, {"InitialParent", ""}}},
        {DesignKind::Line, {{"Index", NoIndex}, {"BorderWidth", 1}, {"LineColor", Rgb(0x000000)},
            {"Visible", true}, {"InitialParent", ""}, {"TabIndex", 0}, {"TabPanelIndex", 0}}},
        {DesignKind::Slider, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", false}, {"LockBottom", false}, {"TabIndex", 0}, {"TabStop", false},
            {"TabPanelIndex", 0}, {"Visible", true}, {"Enabled", true}, {"AutoDeactivate", true},
            {"HelpTag", ""}, {"Minimum", 0}, {"LineStep", 1}, {"LiveScroll", false},
            {"TickStyle", 0}, {"Maximum", 100}, {"Value", 0}, {"PageStep", 20}}},
        {DesignKind::PopupMenu, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0}, {"TabIndex", 0},
            {"TabStop", true}, {"InitialValue", ""}, {"ListIndex", 0}, {"Enabled", true},
            {"Visible", true}, {"HelpTag", ""}, {"AutoDeactivate", true}, {"TextFont", "System"},
            {"TextSize", 0.0}, {"TextUnit", 0}, {"Bold", false}, {"Italic", false},
            {"Underline", false}, {"DataSource", ""}, {"DataField", ""}, {"InitialParent", ""}}},
        {DesignKind::ComboBox, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0}, {"TabIndex", 0},
            {"Visible", true}, {"Enabled", true}, {"HelpTag", ""}, {"AutoDeactivate", true},
            {"InitialParent", ""}, {"TextFont", "System"}, {"TextSize", 0.0}, {"TextUnit", 0},
            {"Italic", false}, {"Underline", false}, {"Bold", false}, {"TabStop", false},
            {"UseFocusRing", true}, {"InitialValue", ""}, {"ListIndex", 0}, {"AutoComplete", false},
            {"DataSource", ""}, {"DataField", ""}}},
        {DesignKind::ScrollBar, {{"Index", NoIndex}, {"TabIndex", 0}, {"TabPanelIndex", 0},
            {"Visible", true}, {"Enabled", true}, {"InitialParent", ""}, {"LockLeft", true},
            {"LockTop", true}, {"LockRight", false}, {"LockBottom", false}, {"Minimum", 0},
            {"Maximum", 100}, {"Value", 0}, {"LineStep", 1}, {"PageStep", 20}, {"LiveScroll", true},
            {"AcceptFocus", true}}},
        {DesignKind::HTMLViewer, {{"Index", NoIndex}, {"LockLeft", true}, {"LockTop", true},
            {"LockRight", true}, {"LockBottom", true}, {"TabPanelIndex", 0}, {"TabIndex", 0},
            {"TabStop", true}, {"Enabled", true}, {"Visible", true}, {"HelpTag", ""},
            {"AutoDeactivate", true}, {"Renderer", 0}, {"InitialParent", ""}}},
        {DesignKind::Timer, {{"Mode", 2}, {"Period", 1000}}},
        {DesignKind::NotePlayer, {{"Index", NoIndex}, {"Instrument", 1}, {"_mName", ""},
            {"_mInitialParent", ""}, {"_mIndex", 0}, {"_mPanelIndex", 0}, {"PanelIndex", 0},
            {"TabPanelIndex", 0}}},
    };
    return table;
}

// A linear scan that returns the first property with the given name, so when a list names one
// twice the earlier value wins. The pointer aims into the list and lives only as long as the list
// does.
const DesignInput *find(const PropertyList &list, QLatin1StringView name)
{
    for (const DesignProperty &property : list)
        if (property.name == name)
            return &property.value;
    return nullptr;
}

} // namespace

const PropertyList &kindDefaults(DesignKind kind)
{
    // A kind missing from the table gets this static empty list, so the returned reference never
    // dangles and every property of such a kind must come from the changes.
    static const PropertyList none;
    const auto &table = defaultsTable();
    const auto found = table.constFind(kind);
    return found == table.cend() ? none : *found;
}

PropertyList briefProperties(const DesignOrder &order, const PropertyList &changes)
{
    // The order's names are one string split on single spaces; each piece is a property name, and
    // the result keeps their sequence.
    const QList<QByteArray> names = QByteArray(order.names).split(' ');
    // Every change is checked before any property is built, so a change the order lacks is
    // reported even when a later name would also lack a value. The match is exact and
    // case-sensitive; %1 takes the kind's name and %2 the property's.
    for (const DesignProperty &change : changes)
        if (!names.contains(change.name.toLatin1()))
            throw DesignRecordError(QStringLiteral("design of %1: \"%2\" is not in its order")
                                        .arg(designKindName(order.kind), change.name));
    const PropertyList &defaults = kindDefaults(order.kind);
    PropertyList properties;
    for (const QByteArray &name : names) {
        const QLatin1StringView key(name);
        // Changes take precedence over usual values: for a PushButton order with the change
        // {"Caption", "OK"}, Caption gets "OK", while Enabled, which has no change, gets the
        // table's true.
        const DesignInput *value = find(changes, key);
        // The assignment inside the condition falls back to the table only when the changes lack
        // the name, and the error fires only when both miss.
        if (!value && !(value = find(defaults, key)))
            throw DesignRecordError(QStringLiteral("design of %1: \"%2\" has no usual value")
                                        .arg(designKindName(order.kind), key));
        // The value is copied out of the changes or the table, so the result refers to neither.
        properties.push_back({QString(key), *value});
    }
    return properties;
}

PropertyList windowProperties(const DesignOrder &order, const PropertyList &changes)
{
    // Windows get no kind or name wrapper; the expanded list is returned unchanged, with the same
    // checks and errors.
    return briefProperties(order, changes);
}

ControlDesign controlDesign(const DesignOrder &order, const PropertyList &changes,
                            const QString &name)
{
    // Builds the ControlDesign aggregate from the order's kind, the expanded properties and the
    // given name, which defaults to empty. The name is passed apart from the properties and is not
    // checked against them.
    return {order.kind, briefProperties(order, changes), name};
}
