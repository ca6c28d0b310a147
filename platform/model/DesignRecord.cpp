/*
 * Encodes and decodes the byte records that hold a design's properties, checking every name and
 * value against one table of properties and the kinds that have them. A record is a run of
 * entries, each an ASCII name, one blank, then a little-endian value whose width depends on the
 * property's type; strings carry a 4-byte byte count followed by UTF-8 text. encodeRecord turns a
 * PropertyList into such bytes and refuses properties that are unknown, not held by the kind,
 * repeated, or given a value of the wrong type. decodeRecord walks the bytes back into DesignEntry
 * values and throws DesignRecordError on truncation or a bad name. ControlDesign and WindowDesign
 * cache their encoded record on first request, and DesignEntry's accessors return the decoded
 * value or throw when its stored type does not match.
 */
#include "platform/model/DesignRecord.h"

#include "platform/model/Colour.h"

#include <QHash>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

using K = DesignKind;

// Each kind becomes one bit, so every enum value must stay below 32 for the shift to fit in an
// unsigned; a kind whose value is 3, for example, gives 0b1000.
constexpr unsigned bit(DesignKind kind) { return 1u << unsigned(kind); }
// ORs together the bits of the listed kinds. An empty list gives 0, and a kind listed twice
// changes nothing.
constexpr unsigned bits(std::initializer_list<DesignKind> kinds)
{
    unsigned mask = 0;
    for (auto kind : kinds)
        mask |= bit(kind);
    return mask;
}

// Kinds that have a place on the window.
constexpr unsigned Placed = bits({K::Label, K::PushButton, K::TextField, K::TextArea, K::Canvas,
                                  K::Oval, K::Rectangle, K::Line, K::Slider, K::PopupMenu,
                                  K::ComboBox, K::ScrollBar, K::HTMLViewer});
// Adds the two kinds that have no place on the window. Window is in none of these sets, so every
// window row in the table names it with bit(K::Window).
constexpr unsigned Controls = Placed | bit(K::Timer) | bit(K::NotePlayer);
// Line is the only placed kind taken out, so it gets no lock, Enabled, HelpTag or AutoDeactivate
// rows.
constexpr unsigned Lockable = Placed & ~bit(K::Line);
constexpr unsigned Styled =
    bits({K::Label, K::PushButton, K::TextField, K::TextArea, K::PopupMenu, K::ComboBox});
constexpr unsigned Fields = bits({K::TextField, K::TextArea});
constexpr unsigned Ranged = bits({K::Slider, K::ScrollBar});
constexpr unsigned Lists = bits({K::PopupMenu, K::ComboBox});

// One row of propertyTable: the canonical spelling, the type that decides how the value is encoded
// and decoded, and the mask of kinds that may carry the property.
struct PropertyDef
{
    const char *name;
    PropertyType type;
    // Tested as def->kinds & bit(kind) by lookUp and propertyType, so a zero mask would make the
    // row unusable for every kind.
    unsigned kinds;
    // Stored and checked, but changes nothing on this platform.
    bool withoutEffect = false;
};

// Passed as the fourth field of a row so the table reads "NoEffect" instead of a bare true.
constexpr bool NoEffect = true;

using T = PropertyType;

// The one name-to-type table: every property that a record may set, with the kinds that have it.
const PropertyDef propertyTable[] = {
    {"Name", T::String, Controls & ~bit(K::Timer)},
    {"Index", T::Integer, Controls & ~bit(K::Timer)},
    {"Left", T::Integer, Placed},
    {"Top", T::Integer, Placed},
    {"Width", T::Integer, Placed | bit(K::Window)},
    {"Height", T::Integer, Placed | bit(K::Window)},
    {"LockLeft", T::Boolean, Lockable},
    {"LockTop", T::Boolean, Lockable},
    {"LockRight", T::Boolean, Lockable},
    {"LockBottom", T::Boolean, Lockable},
    {"InitialParent", T::String, Placed},
    {"TabIndex", T::Integer, Placed},
    {"TabStop", T::Boolean, Placed},
    {"TabPanelIndex", T::Integer, Placed | bit(K::NotePlayer), NoEffect},
    {"PanelIndex", T::Integer, bit(K::NotePlayer), NoEffect},
    {"Visible", T::Boolean, Placed | bit(K::Window)},
    {"Enabled", T::Boolean, Lockable | bit(K::Timer)},
    {"HelpTag", T::String, Lockable},
    {"AutoDeactivate", T::Boolean, Lockable, NoEffect},
    {"UseFocusRing", T::Boolean, bits({K::Canvas, K::TextField, K::TextArea, K::ComboBox}), NoEffect},
    {"AcceptFocus", T::Boolean, bits({K::Canvas, K::ScrollBar})},
    {"AcceptTabs", T::Boolean, Fields | bit(K::Canvas), NoEffect},
    {"Caption", T::String, bit(K::PushButton)},
    {"Default", T::Boolean, bit(K::PushButton)},
    {"Cancel", T::Boolean, bit(K::PushButton)},
    {"ButtonStyle", T::Integer, bit(K::PushButton), NoEffect},
    {"Text", T::String, Fields | bit(K::Label)},
    {"TextAlign", T::Integer, bit(K::Label)},
    {"Alignment", T::Integer, Fields},
    {"TextColor", T::Colour, Fields | bit(K::Label)},
    {"TextFont", T::String, Styled},
    {"TextSize", T::Single, Styled},
    {"TextUnit", T::TextUnit, Styled, NoEffect},
    {"Bold", T::Boolean, Styled},
    {"Italic", T::Boolean, Styled},
    {"Underline", T::Boolean, Styled},
    {"Multiline", T::Boolean, bits({K::Label, K::TextArea})},
    {"Selectable", T::Boolean, bit(K::Label)},
    {"Transparent", T::Boolean, bits({K::Label, K::Canvas})},
    {"BackColor", T::Colour, Fields | bit(K::Window)},
    {"Border", T::Boolean, Fields},
    {"Password", T::Boolean, bit(K::TextField)},
    {"ReadOnly", T::Boolean, Fields},
    {"LimitText", T::Integer, Fields},
    {"Mask", T::String, Fields, NoEffect},
    {"Format", T::String, Fields, NoEffect},
    {"CueText", T::String, bit(K::TextField)},
    {"AutomaticallyCheckSpelling", T::Boolean, Fields, NoEffect},
    {"Styled", T::Boolean, bit(K::TextArea), NoEffect},
    {"HideSelection", T::Boolean, bit(K::TextArea)},
    {"ScrollbarHorizontal", T::Boolean, bit(K::TextArea)},
    {"ScrollbarVertical", T::Boolean, bit(K::TextArea)},
    {"LineHeight", T::Double, bit(K::TextArea), NoEffect},
    {"LineSpacing", T::Double, bit(K::TextArea), NoEffect},
    {"DataSource", T::String, Fields | Lists | bit(K::Label), NoEffect},
    {"DataField", T::String, Fields | Lists | bit(K::Label), NoEffect},
    {"FillColor", T::Colour, bits({K::Oval, K::Rectangle})},
    {"BorderColor", T::Colour, bit(K::Oval)},
    {"BorderWidth", T::Integer, bits({K::Oval, K::Rectangle, K::Line})},
    {"TopLeftColor", T::Colour, bit(K::Rectangle)},
    {"BottomRightColor", T::Colour, bit(K::Rectangle)},
    {"LineColor", T::Colour, bit(K::Line)},
    {"X1", T::Integer, bit(K::Line)},
    {"Y1", T::Integer, bit(K::Line)},
    {"X2", T::Integer, bit(K::Line)},
    {"Y2", T::Integer, bit(K::Line)},
    {"DoubleBuffer", T::Boolean, bit(K::Canvas), NoEffect},
    {"EraseBackground", T::Boolean, bit(K::Canvas)},
    {"Minimum", T::Integer, Ranged},
    {"Maximum", T::Integer, Ranged},
    {"Value", T::Integer, Ranged},
    {"LineStep", T::Integer, Ranged},
    {"PageStep", T::Integer, Ranged},
    {"LiveScroll", T::Boolean, Ranged},
    {"TickStyle", T::Integer, bit(K::Slider), NoEffect},
    {"InitialValue", T::String, Lists},
    {"ListIndex", T::Integer, Lists},
    {"AutoComplete", T::Boolean, bit(K::ComboBox)},
    {"Renderer", T::Integer, bit(K::HTMLViewer), NoEffect},
    {"Mode", T::Integer, bit(K::Timer)},
    {"Period", T::Integer, bit(K::Timer)},
    {"Instrument", T::Integer, bit(K::NotePlayer)},
    {"_mName", T::String, bit(K::NotePlayer), NoEffect},
    {"_mInitialParent", T::String, bit(K::NotePlayer), NoEffect},
    {"_mIndex", T::Integer, bit(K::NotePlayer), NoEffect},
    {"_mPanelIndex", T::Integer, bit(K::NotePlayer), NoEffect},
    {"MinWidth", T::Integer, bit(K::Window)},
    {"MinHeight", T::Integer, bit(K::Window)},
    {"MaxWidth", T::Integer, bit(K::Window)},
    {"MaxHeight", T::Integer, bit(K::Window)},
    {"Frame", T::Integer, bit(K::Window)},
    {"Title", T::String, bit(K::Window)},
    {"CloseButton", T::Boolean, bit(K::Window)},
    {"Resizeable", T::Boolean, bit(K::Window)},
    {"MaximizeButton", T::Boolean, bit(K::Window)},
    {"MinimizeButton", T::Boolean, bit(K::Window)},
    {"FullScreenButton", T::Boolean, bit(K::Window), NoEffect},
    {"FullScreen", T::Boolean, bit(K::Window)},
    {"Composite", T::Boolean, bit(K::Window), NoEffect},
    {"MacProcID", T::Integer, bit(K::Window), NoEffect},
    {"Placement", T::Integer, bit(K::Window)},
    {"LiveResize", T::Boolean, bit(K::Window), NoEffect},
    {"MenuBarVisible", T::Boolean, bit(K::Window)},
    {"HasBackColor", T::Boolean, bit(K::Window)},
};

// Looks names up regardless of case. The static hash is keyed by the lowercased canonical name and
// built once, on the first call, and the query is lowercased the same way, so "width" and "WIDTH"
// both find the Width row. An unknown name gets the nullptr that QHash::value returns by default.
const PropertyDef *findProperty(QByteArrayView name)
{
    static const QHash<QByteArray, const PropertyDef *> byLowerName = [] {
        QHash<QByteArray, const PropertyDef *> table;
        for (const auto &def : propertyTable)
            table.insert(QByteArray(def.name).toLower(), &def);
        return table;
    }();
    // The pointer refers into propertyTable, so it stays valid for the program's life and can be
    // compared for identity, as encodeRecord does to catch repeats.
    return byLowerName.value(name.toByteArray().toLower());
}

// Gives the type words used in error messages; the text unit and colour types are worded in lower
// case, as descriptions rather than type names.
QString typeName(PropertyType type)
{
    switch (type) {
    case T::Boolean: return QStringLiteral("Boolean");
    case T::Integer: return QStringLiteral("Integer");
    case T::Single: return QStringLiteral("Single");
    case T::Double: return QStringLiteral("Double");
    case T::TextUnit: return QStringLiteral("text unit");
    case T::Colour: return QStringLiteral("colour");
    case T::String: return QStringLiteral("String");
    }
    // Reached only for a value outside the enumerators, and returns an empty string.
    return {};
}

// Accepts a non-empty run of ASCII letters, digits and underscores, so "_mName" passes while "Tab
// Index" and "" fail. This also keeps a name from containing the blank that ends it in a record.
bool validName(QByteArrayView name)
{
    if (name.isEmpty())
        return false;
    // ASCII only, whatever the C library's locale says about other bytes.
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// The table entry for a name that the kind has; throws otherwise.
const PropertyDef &lookUp(DesignKind kind, QByteArrayView name, const QString &where)
{
    // Two separate failures are reported: a name that is not in the table at all, and a known name
    // whose row does not include this kind. The where text is appended as given, so callers pass
    // either an empty string or " at byte N".
    const PropertyDef *def = findProperty(name);
    if (!def)
        throw DesignRecordError(QStringLiteral("design record of %1: unknown property \"%2\"%3")
                                    .arg(designKindName(kind), QString::fromLatin1(name), where));
    if (!(def->kinds & bit(kind)))
        throw DesignRecordError(QStringLiteral("design record of %1: %2 has no property \"%3\"%4")
                                    .arg(designKindName(kind), designKindName(kind),
                                         QString::fromLatin1(def->name), where));
    return *def;
}

// Writes value as sizeof(I) little-endian bytes whatever the host's byte order;
// appendLittle<quint32>(out, 5), for example, appends 05 00 00 00.
template <class I>
void appendLittle(QByteArray &out, I value)
{
    char bytes[sizeof(I)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(I));
}

// Always throws, naming the property, the type it expects and the description of the given value
// built by describe().
[[noreturn]] void wrongValue(DesignKind kind, const PropertyDef &def, const QString &why)
{
    throw DesignRecordError(QStringLiteral("design record of %1: \"%2\" takes a value of type %3, %4")
                                .arg(designKindName(kind), QString::fromLatin1(def.name),
                                     typeName(def.type), why));
}

// Builds the "given ..." tail of a wrongValue message from whichever alternative the variant
// holds; any alternative other than bool, qint64, double or QString is described as a colour.
QString describe(const DesignInput &input)
{
    return std::visit(
        [](const auto &v) -> QString {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                return v ? QStringLiteral("given true") : QStringLiteral("given false");
            else if constexpr (std::is_same_v<V, qint64>)
                return QStringLiteral("given the whole number %1").arg(v);
            else if constexpr (std::is_same_v<V, double>)
                return QStringLiteral("given the real %1").arg(v);
            else if constexpr (std::is_same_v<V, QString>)
                return QStringLiteral("given the text \"%1\"").arg(v);
            else
                return QStringLiteral("given a colour");
        },
        input.value);
}

// Appends only the value bytes; the caller has already written the name and the blank. The variant
// must match the row's type, with a few widenings: Boolean also takes the integers 0 and 1, and
// Single and Double also take integers. Every other mismatch throws through wrongValue before any
// value byte is appended.
void encodeValue(QByteArray &out, DesignKind kind, const PropertyDef &def, const DesignInput &input)
{
    const auto &v = input.value;
    switch (def.type) {
    case T::Boolean:
        if (auto *b = std::get_if<bool>(&v))
            out.append(char(*b ? 1 : 0));
        else if (auto *i = std::get_if<qint64>(&v); i && (*i == 0 || *i == 1))
            out.append(char(*i));
        else
            wrongValue(kind, def, describe(input));
        return;
    // Always eight signed bytes, so any qint64 input fits without a range check.
    case T::Integer:
        if (auto *i = std::get_if<qint64>(&v))
            appendLittle<qint64>(out, *i);
        else
            wrongValue(kind, def, describe(input));
        return;
    case T::Single:
    case T::Double: {
        double real = 0;
        if (auto *i = std::get_if<qint64>(&v))
            real = double(*i);
        else if (auto *d = std::get_if<double>(&v))
            real = *d;
        else
            wrongValue(kind, def, describe(input));
        // Single narrows the double to a float before its bit pattern is taken, so 0.1 is stored
        // as the nearest float. The memcpy copies the bits without breaking aliasing rules.
        if (def.type == T::Single) {
            float single = float(real);
            quint32 bits32;
            std::memcpy(&bits32, &single, 4);
            appendLittle<quint32>(out, bits32);
        } else {
            quint64 bits64;
            std::memcpy(&bits64, &real, 8);
            appendLittle<quint64>(out, bits64);
        }
        return;
    }
    // One byte: only 0 to 255 is accepted, so 256 or -1 throws rather than wrapping.
    case T::TextUnit:
        if (auto *i = std::get_if<qint64>(&v); i && *i >= 0 && *i <= 255)
            out.append(char(quint8(*i)));
        else
            wrongValue(kind, def, describe(input));
        return;
    case T::Colour:
        // Writes the low, middle and high bytes of value, then alpha; value 0x112233 with alpha
        // 255 gives 33 22 11 FF. decodeRecord reads at[2], at[1], at[0], at[3] in that order into
        // DesignColour, so the high byte comes back first.
        if (auto *c = std::get_if<Rgb>(&v)) {
            out.append(char(c->value & 0xFF));
            out.append(char((c->value >> 8) & 0xFF));
            out.append(char((c->value >> 16) & 0xFF));
            out.append(char(c->alpha));
        } else {
            wrongValue(kind, def, describe(input));
        }
        return;
    // The count is of UTF-8 bytes, not characters, and no terminator follows the text; "é" is
    // written with count 2, and an empty string with count 0 and no further bytes.
    case T::String:
        if (auto *s = std::get_if<QString>(&v)) {
            const QByteArray utf8 = s->toUtf8();
            appendLittle<quint32>(out, quint32(utf8.size()));
            out.append(utf8);
        } else {
            wrongValue(kind, def, describe(input));
        }
        return;
    }
}

// The fixed number of bytes that follows the blank for each type; decodeRecord checks that this
// many remain before reading. For String only the 4-byte count is fixed, and the text is checked
// separately.
qsizetype valueWidth(PropertyType type)
{
    switch (type) {
    case T::Boolean:
    case T::TextUnit: return 1;
    case T::Single:
    case T::Colour: return 4;
    case T::Integer:
    case T::Double: return 8;
    case T::String: return 4;   // the count; the text follows
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

// The first property whose name matches, in any case, decides the result: if that property holds a
// non-string, nullptr comes back without looking further. It reads the unencoded PropertyList, so
// no record has to be built.
const QString *findString(const PropertyList &properties, const char *name)
{
    for (const auto &p : properties)
        if (p.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return std::get_if<QString>(&p.value.value);
    return nullptr;
}

// Works like findString, but for the qint64 alternative.
const qint64 *findInteger(const PropertyList &properties, const char *name)
{
    for (const auto &p : properties)
        if (p.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return std::get_if<qint64>(&p.value.value);
    return nullptr;
}

} // namespace

// Returns phrases with an article for messages, as in "design record of a label: ...".
QString designKindName(DesignKind kind)
{
    switch (kind) {
    case K::Window: return QStringLiteral("a window");
    case K::Label: return QStringLiteral("a label");
    case K::PushButton: return QStringLiteral("a push button");
    case K::TextField: return QStringLiteral("a text field");
    case K::TextArea: return QStringLiteral("a text area");
    case K::Canvas: return QStringLiteral("a canvas");
    case K::Oval: return QStringLiteral("an oval");
    case K::Rectangle: return QStringLiteral("a rectangle");
    case K::Line: return QStringLiteral("a line");
    case K::Slider: return QStringLiteral("a slider");
    case K::PopupMenu: return QStringLiteral("a popup menu");
    case K::ComboBox: return QStringLiteral("a combo box");
    case K::ScrollBar: return QStringLiteral("a scroll bar");
    case K::HTMLViewer: return QStringLiteral("an HTML viewer");
    case K::Timer: return QStringLiteral("a timer");
    case K::NotePlayer: return QStringLiteral("a note player");
    }
    // Reached only for a value outside the enumerators.
    return QStringLiteral("an unknown kind");
}

// Applies the same test as lookUp but returns nullopt instead of throwing, both for unknown names
// and for names the kind does not have.
std::optional<PropertyType> propertyType(DesignKind kind, QByteArrayView name)
{
    const PropertyDef *def = findProperty(name);
    if (!def || !(def->kinds & bit(kind)))
        return std::nullopt;
    return def->type;
}

// Returns the table spelling whatever the kind: "tabindex" gives "TabIndex", and an unknown name
// gives a null QString.
QString canonicalPropertyName(QByteArrayView name)
{
    const PropertyDef *def = findProperty(name);
    return def ? QString::fromLatin1(def->name) : QString();
}

// Writes properties in list order, so the caller decides the layout of the record; an empty list
// gives an empty QByteArray.
QByteArray encodeRecord(DesignKind kind, const PropertyList &properties)
{
    QByteArray out;
    // Holds table rows rather than names, so "Width" and then "width" count as the same property
    // and the second throws. The search is linear in the number of properties already written.
    QList<const PropertyDef *> seen;
    for (const auto &property : properties) {
        const QByteArray name = property.name.toLatin1();
        // A name with characters outside Latin-1 does not survive the round trip through toLatin1
        // and fails the comparison with property.name. validName also rejects empty names and
        // limits names to ASCII word characters.
        if (!validName(name) || QString::fromLatin1(name) != property.name)
            throw DesignRecordError(
                QStringLiteral("design record of %1: \"%2\" is not a property name")
                    .arg(designKindName(kind), property.name));
        // Throws for an unknown name or one the kind lacks; no byte position is given, since
        // nothing has been placed yet.
        const PropertyDef &def = lookUp(kind, name, QString());
        if (seen.contains(&def))
            throw DesignRecordError(QStringLiteral("design record of %1: \"%2\" is set twice")
                                        .arg(designKindName(kind), QString::fromLatin1(def.name)));
        seen.append(&def);
        // The record gets the name as the caller spelled it, not the canonical spelling;
        // decodeRecord accepts any case because lookups are lowercased.
        out.append(name);
        out.append(' ');
        encodeValue(out, kind, def, property.value);
    }
    return out;
}

// Reads entries until the bytes run out, so an empty record gives an empty list. Every problem
// throws with the byte offset of the entry's name, and no partial list is returned. Unlike
// encodeRecord, this does not reject a property that appears twice.
QList<DesignEntry> decodeRecord(DesignKind kind, QByteArrayView record)
{
    QList<DesignEntry> entries;
    const qsizetype size = record.size();
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype start = pos;
        // The name ends at the next blank; if no blank is left, the rest cannot be a complete
        // entry.
        const qsizetype blank = record.indexOf(' ', pos);
        if (blank < 0)
            throw DesignRecordError(
                QStringLiteral("design record of %1 truncated: no blank after the name at byte %2")
                    .arg(designKindName(kind))
                    .arg(start));
        // A blank right at pos gives an empty name, which validName rejects.
        const QByteArrayView name = record.sliced(pos, blank - pos);
        if (!validName(name))
            throw DesignRecordError(
                QStringLiteral("design record of %1: no property name at byte %2")
                    .arg(designKindName(kind))
                    .arg(start));
        const QString where = QStringLiteral(" at byte %1").arg(start);
        const PropertyDef &def = lookUp(kind, name, where);
        pos = blank + 1;

        // Written as bytes > size - pos so that pos + bytes never has to be computed. A String
        // count of 0xFFFFFFFF on a short record therefore throws instead of wrapping.
        const auto need = [&](qsizetype bytes) {
            if (bytes > size - pos)
                throw DesignRecordError(
                    QStringLiteral("design record of %1 truncated: \"%2\" needs %3 bytes at byte "
                                   "%4, %5 left")
                        .arg(designKindName(kind), QString::fromLatin1(def.name))
                        .arg(bytes)
                        .arg(pos)
                        .arg(size - pos));
        };
        // at is computed before need is called but is read only after the check passes.
        const char *at = record.data() + pos;
        need(valueWidth(def.type));

        DesignEntry entry;
        // Stores the canonical spelling from the table, whatever case the record used.
        entry.name = QString::fromLatin1(def.name);
        entry.type = def.type;
        // The offset of the name, not of the value, matching the byte numbers in error messages.
        entry.offset = start;
        switch (def.type) {
        case T::Boolean:
            // Any nonzero byte reads as true, though encodeValue only ever writes 0 or 1.
            entry.value = *at != 0;
            pos += 1;
            break;
        case T::TextUnit:
            // Kept as a TextUnitCode, which toInteger turns back into a number from 0 to 255.
            entry.value = TextUnitCode{quint8(*at)};
            pos += 1;
            break;
        case T::Integer:
            entry.value = qFromLittleEndian<qint64>(at);
            pos += 8;
            break;
        case T::Single: {
            const quint32 bits32 = qFromLittleEndian<quint32>(at);
            float single;
            std::memcpy(&single, &bits32, 4);
            entry.value = single;
            pos += 4;
            break;
        }
        case T::Double: {
            const quint64 bits64 = qFromLittleEndian<quint64>(at);
            double real;
            std::memcpy(&real, &bits64, 8);
            entry.value = real;
            pos += 8;
            break;
        }
        case T::Colour:
            entry.value = DesignColour{quint8(at[2]), quint8(at[1]), quint8(at[0]), quint8(at[3])};
            pos += 4;
            break;
        case T::String: {
            // After the 4-byte count, need runs again for the text, so a count that reaches past
            // the end throws.
            const quint32 count = qFromLittleEndian<quint32>(at);
            pos += 4;
            need(qsizetype(count));
            // Invalid UTF-8 does not throw; QString::fromUtf8 puts replacement characters in its
            // place.
            entry.value = QString::fromUtf8(record.data() + pos, qsizetype(count));
            pos += qsizetype(count);
            break;
        }
        }
        entries.append(std::move(entry));
    }
    return entries;
}

namespace {
// Always throws, naming the type stored in the entry and the type that was asked for.
[[noreturn]] void wrongType(const DesignEntry &entry, PropertyType wanted)
{
    throw DesignRecordError(QStringLiteral("design entry \"%1\" holds a %2, not a %3")
                                .arg(entry.name, typeName(entry.type), typeName(wanted)));
}
} // namespace

// Accepts only the bool alternative; no conversion from integers is made.
bool DesignEntry::toBool() const
{
    if (auto *b = std::get_if<bool>(&value))
        return *b;
    wrongType(*this, T::Boolean);
}

// Also accepts a TextUnitCode and returns its 0 to 255 code, so text unit entries can be read as
// integers.
qint64 DesignEntry::toInteger() const
{
    if (auto *i = std::get_if<qint64>(&value))
        return *i;
    if (auto *u = std::get_if<TextUnitCode>(&value))
        return u->code;
    wrongType(*this, T::Integer);
}

// Returns float and double values alike as double; the error message names Double when the entry
// holds neither.
double DesignEntry::toReal() const
{
    if (auto *f = std::get_if<float>(&value))
        return *f;
    if (auto *d = std::get_if<double>(&value))
        return *d;
    wrongType(*this, T::Double);
}

// Builds the QColor through makeColour, passing the red, green, blue and alpha stored by
// decodeRecord.
QColor DesignEntry::toColour() const
{
    if (auto *c = std::get_if<DesignColour>(&value))
        return makeColour(c->red, c->green, c->blue, c->alpha);
    wrongType(*this, T::Colour);
}

QString DesignEntry::toString() const
{
    if (auto *s = std::get_if<QString>(&value))
        return *s;
    wrongType(*this, T::String);
}

// encoded is filled on the first call and reused after that. Nothing here clears it, so later
// changes to kind or properties show up only once encoded is reset. If encodeRecord throws,
// encoded stays empty and the next call tries again.
const QByteArray &ControlDesign::record() const
{
    if (!encoded)
        encoded = encodeRecord(kind, properties);
    return *encoded;
}

// The Name property wins over the name member. If there is no Name property, or the first one
// found holds a non-string, the member is used.
QString ControlDesign::controlName() const
{
    if (const QString *s = findString(properties, "Name"))
        return *s;
    return name;
}

// Returns NoIndex when no Index property is present, or when the first one found is not an
// integer.
qint64 ControlDesign::controlIndex() const
{
    if (const qint64 *i = findInteger(properties, "Index"))
        return *i;
    return NoIndex;
}

// Caches in the same way as ControlDesign::record, encoding the window's own property list as a
// Window record.
const QByteArray &WindowDesign::record() const
{
    if (!encoded)
        encoded = encodeRecord(DesignKind::Window, window);
    return *encoded;
}

// Matches the name in any case and the index exactly, and returns the first control that fits;
// pass NoIndex to find a control with no Index property.
const ControlDesign &WindowDesign::control(const QString &name, qint64 index) const
{
    for (const auto &design : controls)
        if (design.controlName().compare(name, Qt::CaseInsensitive) == 0
            && design.controlIndex() == index)
            return design;
    // The error message shows the index only when a specific one was asked for.
    throw DesignRecordError(index == NoIndex
                                ? QStringLiteral("the window design has no control \"%1\"").arg(name)
                                : QStringLiteral("the window design has no control \"%1\" (%2)")
                                      .arg(name)
                                      .arg(index));
}

// Returns false for an unknown name as well as for a row without NoEffect; the name is matched in
// any case.
bool designPropertyWithoutEffect(const QString &name)
{
    const PropertyDef *def = findProperty(name.toLatin1());
    return def && def->withoutEffect;
}
