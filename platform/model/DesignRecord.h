#pragma once

// Window design records: the initial design of every window and control, held as bytes.
//
// A record is a run of entries with no header, count, separator or terminator. Each entry is
// the property's ASCII name, one blank (0x20), then the value in the width of the property's
// type; the value carries no type tag, so the name decides how many bytes follow:
//
//   Boolean    1 byte, 0 or 1               Integer   8 bytes, signed, little-endian
//   Single     4 bytes, IEEE, little-endian Double    8 bytes, IEEE, little-endian
//   TextUnit   1 byte, unsigned             Colour    4 bytes: blue, green, red, alpha
//   String     4-byte little-endian byte count, then that many bytes of UTF-8
//
// Names compare without regard to case ("MultiLine" sets Multiline). Line breaks inside texts
// are single carriage returns.
//
// In source a design is written as a readable property list beside its window:
//
//   const WindowDesign aboutDesign{
//       {{"Width", 293}, {"Height", 187}, {"Title", "名称未設定"}, {"BackColor", Rgb(0x000000)}},
//       {{DesignKind::Label, {{"Name", "StaticText1"}, {"Index", NoIndex}, {"Left", 28},
//                             {"TextColor", Rgb(0xC1AB5E)}, {"Text", "Virid-TEXT VEDE\r\r"}}},
//        {DesignKind::Timer, {{"Mode", 2}, {"Period", 1000}}, "Timer1"}}};
//
// Values are loosely typed there; encodeRecord() checks each against the one name-to-type
// table and fails with DesignRecordError on an unknown name, a property the kind lacks, a
// duplicate or a value of the wrong type. decodeRecord() reads bytes back into typed entries
// and fails on a truncated record or an unknown name without ever reading past the end.

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

// What a record is applied to.
enum class DesignKind {
    Window,
    Label,
    PushButton,
    TextField,
    TextArea,
    Canvas,
    Oval,
    Rectangle,
    Line,
    Slider,
    PopupMenu,
    ComboBox,
    ScrollBar,
    HTMLViewer,
    Timer,
    NotePlayer,
};

// "a label", "a push button", ... for messages.
QString designKindName(DesignKind kind);
// A property the codec stores and checks that changes nothing on this platform (data binding,
// focus rings, buffering and the like), per the property table.
bool designPropertyWithoutEffect(const QString &name);

enum class PropertyType { Boolean, Integer, Single, Double, TextUnit, Colour, String };

// The Index of a control that belongs to no control set.
constexpr qint64 NoIndex = -2147483648LL;

// A colour as a record stores it; alpha 0 is opaque.
struct DesignColour
{
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 alpha = 0;
    friend bool operator==(const DesignColour &, const DesignColour &) = default;
};

struct TextUnitCode
{
    quint8 code = 0;
    friend bool operator==(const TextUnitCode &, const TextUnitCode &) = default;
};

using DesignValue = std::variant<bool, qint64, float, double, TextUnitCode, DesignColour, QString>;

class DesignRecordError : public std::runtime_error
{
public:
    explicit DesignRecordError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// One decoded entry. `name` is the table's spelling, whatever case the record used.
struct DesignEntry
{
    QString name;
    PropertyType type = PropertyType::Boolean;
    DesignValue value;
    qsizetype offset = 0;   // where the entry's name starts in the record

    bool toBool() const;
    qint64 toInteger() const;
    double toReal() const;      // Single or Double
    QColor toColour() const;    // through the one colour function
    QString toString() const;   // UTF-8 text as stored, carriage returns kept
    // Each accessor throws DesignRecordError when the entry holds another type.
};

// &cRRGGBB in source, with the alpha that records leave 0.
struct Rgb
{
    constexpr explicit Rgb(quint32 rrggbb, quint8 alphaByte = 0) : value(rrggbb), alpha(alphaByte) {}
    quint32 value;
    quint8 alpha;
};

// A value as written in a readable design; checked and coerced when encoded.
class DesignInput
{
public:
    DesignInput(bool v) : value(v) {}
    DesignInput(int v) : value(qint64(v)) {}
    DesignInput(long v) : value(qint64(v)) {}
    DesignInput(long long v) : value(qint64(v)) {}
    DesignInput(double v) : value(v) {}
    DesignInput(const char *utf8) : value(QString::fromUtf8(utf8)) {}
    DesignInput(const QString &text) : value(text) {}
    DesignInput(Rgb colour) : value(colour) {}

    std::variant<bool, qint64, double, QString, Rgb> value;
};

struct DesignProperty
{
    QString name;
    DesignInput value;
};

using PropertyList = std::vector<DesignProperty>;

// The readable design of one control. `name` names a control whose record holds no Name
// (a timer); otherwise it stays empty and the record's Name is used.
struct ControlDesign
{
    DesignKind kind;
    PropertyList properties;
    QString name = {};

    // The encoded record, made on first use and kept.
    const QByteArray &record() const;
    // The Name and Index the properties give (Index NoIndex when absent).
    QString controlName() const;
    qint64 controlIndex() const;

    mutable std::optional<QByteArray> encoded = {};
};

// The readable design of a window and of its controls in creation order.
struct WindowDesign
{
    PropertyList window;
    std::vector<ControlDesign> controls;

    const QByteArray &record() const;
    // The control design of that name (and index, for a control-set element); throws
    // DesignRecordError when the design has none.
    const ControlDesign &control(const QString &name, qint64 index = NoIndex) const;

    mutable std::optional<QByteArray> encoded = {};
};

// The property's type when the name (any case) is a property of that kind.
std::optional<PropertyType> propertyType(DesignKind kind, QByteArrayView name);
// The table's spelling of a name, or an empty string for an unknown name.
QString canonicalPropertyName(QByteArrayView name);

QByteArray encodeRecord(DesignKind kind, const PropertyList &properties);
QList<DesignEntry> decodeRecord(DesignKind kind, QByteArrayView record);
