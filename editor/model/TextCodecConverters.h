#pragma once

// The C library's converters, for the Japanese code tables and for the encodings read and
// written whole; and what the reader and the writers both know of ISO-2022-JP. A part of
// TextCodec, included only by its own files.

#include "editor/model/TextCodec.h"

#include <QByteArrayView>
#include <QLoggingCategory>
#include <QStringView>
#include <QtEndian>

#include <iconv.h>
#include <optional>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcTextCodec)

namespace TextCodec {

class Converter
{
public:
    Converter(const char *to, const char *from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool ok() const { return cd != iconv_t(-1); }

    // Converts one input from the initial state; the output length, or -1 when the input is not
    // made of whole characters.
    int run(const char *in, size_t length, char *out, size_t room)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *inAt = const_cast<char *>(in);
        char *outAt = out;
        if (iconv(cd, &inAt, &length, &outAt, &room) == size_t(-1) || length != 0)
            return -1;
        if (iconv(cd, nullptr, nullptr, &outAt, &room) == size_t(-1))
            return -1;
        return int(outAt - out);
    }

    // The one BMP character the bytes stand for, or 0.
    char16_t decodeOne(const char *in, size_t length)
    {
        char out[16];
        if (run(in, length, out, sizeof out) != 4)
            return 0;
        const quint32 u = qFromLittleEndian<quint32>(out);
        return u > 0 && u <= 0xFFFF ? char16_t(u) : 0;
    }

    // The bytes for one character, packed big-endian into an integer, or 0.
    quint32 encodeOne(char16_t u)
    {
        char in[4];
        qToLittleEndian<quint32>(u, in);
        char out[8];
        const int n = run(in, sizeof in, out, sizeof out);
        if (n < 1 || n > 3)
            return 0;
        quint32 code = 0;
        for (int i = 0; i < n; ++i)
            code = code << 8 | uchar(out[i]);
        return code;
    }

private:
    iconv_t cd;
};

const char *utf16Name();
std::optional<QString> convertFrom(const char *encoding, QByteArrayView bytes);
std::optional<QByteArray> convertTo(const char *encoding, QStringView text);
bool hasJisEscape(QByteArrayView bytes);
unsigned jisEscapesOf(QByteArrayView bytes);

// JIS X 0208 as ISO-2022-JP holds it: the code of each character that the strict converter and
// the reader both read from it. And row 13 as Windows mail writes it and the web reads it in
// JIS X 0208's set (circled digits, Roman numerals, ㈱, №, ㍻, and a few symbols of row 2 again).
struct JisX0208Table
{
    std::vector<quint16> encode = std::vector<quint16>(0x10000);  // by UTF-16 unit
    std::vector<quint16> row13 = std::vector<quint16>(0x10000);   // by UTF-16 unit
    // What the reader reads each code as, row 13 included: (first - 0x21) * 94 + second - 0x21.
    std::vector<char16_t> decode = std::vector<char16_t>(94 * 94);
};

const JisX0208Table &jisX0208();
// ISO-2022-JP within ASCII, JIS X 0201 and JIS X 0208 with row 13, read as the converter reads
// those sets; nothing where a byte or an escape is none of theirs.
std::optional<QString> readIso2022Jp(QByteArrayView bytes);
void asciiForRoman(QString &text);
void romanForAscii(QString &text);

} // namespace TextCodec
