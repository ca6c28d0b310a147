/*
 * Builds the encoding lists of the open, reread and save dialogs and turns their rows back into
 * encodings. Reading rows are 0 for detection, then 1 to 6 for `listed` in order. Writing rows are
 * 0 for the text's own encoding, then the listed ones othersThan() leaves, so forWriting() and
 * writingAt() must be given the same `own` to agree. readingRowOf() folds each variant (mark, byte
 * order, JIS X 0213 form) into the listed encoding that reads it.
 */
#include "editor/model/EncodingChoice.h"

#include <array>

namespace EncodingChoice {

namespace {

using TextCodec::Encoding;

// UTF-16 with no mark to say otherwise is read, and written, in the order Windows uses.
constexpr std::array listed{Encoding::Utf8,      Encoding::ShiftJis,    Encoding::EucJp,
                            Encoding::Iso2022Jp, Encoding::Windows1252, Encoding::Utf16LE};

// Only UTF-16LE is listed, and it stands for UTF-16 in either order, so it is shown without the
// order; the first writing row uses nameOf() and keeps the full name.
QString listedName(Encoding encoding)
{
    return encoding == Encoding::Utf16LE ? QStringLiteral("UTF-16") : nameOf(encoding);
}

bool bothUtf16(Encoding a, Encoding b)
{
    // True only when both are UTF-16, in any order, so a UTF-16BE text is not offered UTF-16LE as
    // a different encoding.
    const auto utf16 = [](Encoding e) { return e == Encoding::Utf16LE || e == Encoding::Utf16BE; };
    return utf16(a) && utf16(b);
}

// The listed encodings a text in `own` may go to besides its own.
QList<Encoding> othersThan(Encoding own)
{
    QList<Encoding> others;
    for (Encoding e : listed) {
        // Example: own Utf16BE leaves UTF-8, Shift_JIS, EUC-JP, ISO-2022-JP and Windows-1252; own
        // Utf8Bom keeps Utf8, since the two differ.
        if (e != own && !bothUtf16(e, own))
            others << e;
    }
    return others;
}

} // namespace

QString nameOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Utf8Bom: return QStringLiteral("UTF-8 (BOM)");
    case Encoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case Encoding::ShiftJis: return QStringLiteral("Shift_JIS");
    case Encoding::EucJp: return QStringLiteral("EUC-JP");
    case Encoding::Windows1252: return QStringLiteral("Windows-1252");
    case Encoding::Iso2022Jp: return QStringLiteral("ISO-2022-JP");
    case Encoding::ShiftJis2004: return QStringLiteral("Shift_JIS-2004");
    case Encoding::EucJis2004: return QStringLiteral("EUC-JIS-2004");
    }
    return QString();
}

QStringList forReading()
{
    QStringList names{QStringLiteral("自動判別")};
    for (Encoding e : listed)
        names << listedName(e);
    return names;
}

std::optional<Encoding> readingAt(int row)
{
    // Row 0 is detection; a row past the list gives nothing as well.
    if (row < 1 || row > int(listed.size()))
        return std::nullopt;
    return listed[size_t(row - 1)];
}

int readingRowOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom: encoding = Encoding::Utf8; break;
    case Encoding::Utf16BE: encoding = Encoding::Utf16LE; break;
    case Encoding::ShiftJis2004: encoding = Encoding::ShiftJis; break;
    case Encoding::EucJis2004: encoding = Encoding::EucJp; break;
    default: break;
    }
    for (size_t i = 0; i < listed.size(); ++i) {
        if (listed[i] == encoding)
            return int(i) + 1;
    }
    // Each named Encoding value lands on a listed one above; 0, the detection row, is left for any
    // other value.
    return 0;
}

QStringList forWriting(Encoding own)
{
    QStringList names{nameOf(own)};
    for (Encoding e : othersThan(own))
        names << listedName(e);
    return names;
}

Encoding writingAt(Encoding own, int row)
{
    const QList<Encoding> others = othersThan(own);
    // Row 0, the own encoding, and any row outside the list both give own.
    if (row < 1 || row > others.size())
        return own;
    return others[row - 1];
}

} // namespace EncodingChoice
