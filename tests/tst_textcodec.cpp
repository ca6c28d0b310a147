#include "editor/model/DocumentFile.h"
#include "editor/model/TextCodec.h"
#include "support/Documents.h"
#include "support/EventLoop.h"
#include "support/Programs.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <csignal>
#include <sys/resource.h>

using TextCodec::Encoding;
using TextCodec::LineEnding;
using EncodeStatus = TextCodec::EncodeResult::Status;
using ReadStatus = DocumentFile::ReadResult::Status;
using WriteStatus = DocumentFile::WriteResult::Status;

namespace TextCodec {
char *toString(Encoding e)
{
    static const char *const names[] = {"Utf8",      "Utf8Bom",      "Utf16LE",   "Utf16BE",
                                        "ShiftJis",  "EucJp",        "Windows1252",    "Iso2022Jp",
                                        "ShiftJis2004", "EucJis2004"};
    return qstrdup(names[int(e)]);
}
char *toString(LineEnding e)
{
    static const char *const names[] = {"LF", "CRLF", "CR"};
    return qstrdup(names[int(e)]);
}
char *toString(EncodeResult::Status s)
{
    static const char *const names[] = {"Ok", "CannotHold", "AsUtf8"};
    return qstrdup(names[int(s)]);
}
} // namespace TextCodec

namespace DocumentFile {
char *toString(ReadResult::Status s)
{
    static const char *const names[] = {"Ok", "Missing", "Unreadable", "Binary", "TooLarge"};
    return qstrdup(names[int(s)]);
}
char *toString(WriteResult::Status s)
{
    static const char *const names[] = {"Ok", "CannotHold", "CannotOpen", "WriteFailed",
                                        "CommitFailed"};
    return qstrdup(names[int(s)]);
}
} // namespace DocumentFile

namespace {

QByteArray bytesOf(const char *literal, qsizetype size) { return QByteArray(literal, size); }
#define BYTES(s) bytesOf(s, sizeof(s) - 1)

// One of the tests' own texts (tests/data/texts, in UTF-8).
QString ownText(const char *name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("data/texts/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// What a save writes where the user, asked, lets a text its encoding cannot hold go to UTF-8.
TextCodec::EncodeResult savedAsAsked(const QString &text, Encoding encoding, LineEnding ending,
                                     const TextCodec::FileCodes &codes = {})
{
    TextCodec::EncodeResult encoded = TextCodec::encode(text, encoding, ending, codes);
    if (encoded.status != TextCodec::EncodeResult::Status::CannotHold)
        return encoded;
    // Nothing is made in another encoding unasked.
    if (!encoded.bytes.isEmpty())
        return {};
    return TextCodec::encodeAsUtf8(text, ending, codes);
}

// The edits, one after another, to the text and to the file's codes: "at:removed:added text";
// a leading "+" joins an edit to the step before, "undo" and "redo" take back or make again the
// last step, with the span the text area reports for it.
void applyEdits(QString &text, TextCodec::FileCodes &codes, const QStringList &edits)
{
    codes.followEdits();
    TextCodec::CodeKeeper keeper;
    using Step = TextCodec::CodeKeeper::Step;
    for (QString edit : edits) {
        Step step = Step::New;
        bool silent = false;  // a change the text area did not tell
        if (edit.startsWith(QLatin1String("silent "))) {
            silent = true;
            edit.remove(0, 7);
        }
        for (auto [word, told] : {std::pair{"+", Step::Joined}, {"undo ", Step::Undone},
                                  {"redo ", Step::Redone}}) {
            if (edit.startsWith(QLatin1String(word))) {
                step = told;
                edit.remove(0, qsizetype(std::strlen(word)));
            }
        }
        const QStringList parts = edit.split(u':');
        const qsizetype at = parts[0].toLongLong();
        const qsizetype removed = parts[1].toLongLong();
        text.replace(at, removed, parts[2]);
        if (!silent)
            keeper.edited(codes, at, removed, parts[2].size(), step);
    }
}

} // namespace

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void fileOpenedAndSavedUnchanged_data() { roundTrip_data(); }
    void fileOpenedAndSavedUnchanged();
    void shiftJisOrEucJp_data();
    void shiftJisOrEucJp();
    void otherJapaneseEncodings_data();
    void otherJapaneseEncodings();
    void editKeepsOtherJapaneseEncoding_data() { otherJapaneseEncodings_data(); }
    void editKeepsOtherJapaneseEncoding();
    void everyShiftJisCodeWritesBack();
    void everyEucJpCodeWritesBack();
    void mixedLineEndings_data();
    void mixedLineEndings();
    void binary_data();
    void binary();
    void fallbackToUtf8_data();
    void fallbackToUtf8();
    void savesStayInTheirEncoding_data();
    void savesStayInTheirEncoding();
    void damagedFilesKeepTheirEncoding_data();
    void damagedFilesKeepTheirEncoding();
    void windows1252Texts_data();
    void windows1252Texts();
    void windows1252Edits_data();
    void windows1252Edits();
    void latin1TextsStayLatin1_data();
    void latin1TextsStayLatin1();
    void textsOpenInTheirEncoding_data();
    void textsOpenInTheirEncoding();
    void damagedTextsEdited_data();
    void damagedTextsEdited();
    void editsBesideUnreadBytes_data();
    void editsBesideUnreadBytes();
    void unreadBytesReadApartEverywhere_data();
    void unreadBytesReadApartEverywhere();
    void editsNeverAskAboutUntouchedText();
    void editsKeepTheEncoding_data();
    void editsKeepTheEncoding();
    void jisFormsStayInTheirEncoding_data();
    void jisFormsStayInTheirEncoding();
    void secondCodesKeepTheEncoding_data();
    void secondCodesKeepTheEncoding();
    void foreignFileCodesAreIgnored();
    void mixedCodesKeepTheirPlaces_data();
    void mixedCodesKeepTheirPlaces();
    void unchangedFilesComeBack();
    void codesFollowTheEdits_data();
    void codesFollowTheEdits();
    void iso2022JpKeepsItsEscapes_data();
    void iso2022JpKeepsItsEscapes();
    void editedIso2022JpReadsBackTheSame();
    void iso2022JpWritesWithinItsSets_data();
    void iso2022JpWritesWithinItsSets();
    void iso2022JpReadsRow13_data();
    void iso2022JpReadsRow13();
    void utf16WithoutMarkStaysSo_data();
    void utf16WithoutMarkStaysSo();
    void savedTextsReadBackTheSame();
    void leadingFeffComesBack_data();
    void leadingFeffComesBack();
    void savesCheckedAsRead_data();
    void savesCheckedAsRead();
    void readStatuses();
    void unsizedFilesAreReadToTheirEnd();
    void writeReportsEncodingChange();
    void writeFailures_data();
    void writeFailures();
    void failedWriteKeepsOldFile();
};

// Fixture bytes made with the C library's iconv from the texts shown, not with this codec.
void TestTextCodec::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnding>("ending");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty file") << QByteArray() << Encoding::Utf8 << LineEnding::LF << QString();
    QTest::newRow("ascii, final newline") << BYTES("hello\nworld\n") << Encoding::Utf8
                                          << LineEnding::LF << QStringLiteral("hello\nworld\n");
    QTest::newRow("utf-8, no final newline")
        << BYTES("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\nabc") << Encoding::Utf8 << LineEnding::LF
        << QStringLiteral("日本語\nabc");
    QTest::newRow("utf-8 with BOM, CRLF")
        << BYTES("\xef\xbb\xbf\xe3\x81\x82\r\nb\r\n") << Encoding::Utf8Bom << LineEnding::CRLF
        << QStringLiteral("あ\nb\n");
    QTest::newRow("BOM only") << BYTES("\xef\xbb\xbf") << Encoding::Utf8Bom << LineEnding::LF
                              << QString();
    // The second mark belongs to the text.
    QTest::newRow("utf-8 BOM twice") << BYTES("\xef\xbb\xbf\xef\xbb\xbfx") << Encoding::Utf8Bom
                                     << LineEnding::LF << QStringLiteral("\uFEFFx");
    QTest::newRow("utf-16 LE, CRLF, no final newline")
        << BYTES("\xff\xfe\xc6\x30\xad\x30\xb9\x30\xc8\x30\x0d\x00\x0a\x00\x8c\x4e\x4c\x88\xee\x76")
        << Encoding::Utf16LE << LineEnding::CRLF << QStringLiteral("テキスト\n二行目");
    QTest::newRow("utf-16 BE")
        << BYTES("\xfe\xff\x30\xc6\x30\xad\x30\xb9\x30\xc8\x00\x0a\x4e\x8c\x88\x4c\x76\xee\x00\x0a")
        << Encoding::Utf16BE << LineEnding::LF << QStringLiteral("テキスト\n二行目\n");
    QTest::newRow("utf-16 LE, unpaired surrogate kept")
        << BYTES("\xff\xfe\x41\x00\x00\xd8\x42\x00") << Encoding::Utf16LE << LineEnding::LF
        << QString(QChar(u'A')) + QChar(0xD800) + QChar(u'B');
    // "日本語のテキストです。\r\n漢字、ひらがな、カタカナ。\r\nパス C:\temp ～ ① 髙 ｶﾅ"
    QTest::newRow("shift_jis, CRLF, Windows characters")
        << BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc5\x82\xb7"
                 "\x81\x42\x0d\x0a\x8a\xbf\x8e\x9a\x81\x41\x82\xd0\x82\xe7\x82\xaa\x82\xc8\x81\x41"
                 "\x83\x4a\x83\x5e\x83\x4a\x83\x69\x81\x42\x0d\x0a\x83\x70\x83\x58\x20\x43\x3a\x5c"
                 "\x74\x65\x6d\x70\x20\x81\x60\x20\x87\x40\x20\xfb\xfc\x20\xb6\xc5")
        << Encoding::ShiftJis << LineEnding::CRLF
        << QStringLiteral("日本語のテキストです。\n漢字、ひらがな、カタカナ。\nパス C:\\temp ～ ① 髙 ｶﾅ");
    // "吾輩は猫である。\r名前はまだ無い。\r"
    QTest::newRow("shift_jis, CR")
        << BYTES("\x8c\xe1\x94\x79\x82\xcd\x94\x4c\x82\xc5\x82\xa0\x82\xe9\x81\x42\x0d\x96\xbc\x91"
                 "\x4f\x82\xcd\x82\xdc\x82\xbe\x96\xb3\x82\xa2\x81\x42\x0d")
        << Encoding::ShiftJis << LineEnding::CR << QStringLiteral("吾輩は猫である。\n名前はまだ無い。\n");
    // "奣珈ﾛﾛﾛﾛﾛﾛﾛﾛﾛﾛﾛﾇ": written with the IBM code 0xFAA3 that Windows uses for 奣, the text
    // would read as EUC-JP; its NEC-selected code keeps the file Shift_JIS.
    QTest::newRow("shift_jis, NEC-selected kanji the IBM code would make euc-jp")
        << BYTES("\xed\x87\xe0\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xc7")
        << Encoding::ShiftJis << LineEnding::LF << QStringLiteral("奣珈ﾛﾛﾛﾛﾛﾛﾛﾛﾛﾛﾛﾇ");
    // "ﾂ≡｡": Windows writes ≡ as 0x81DF, and "C2 81 DF A1" would read as UTF-8.
    QTest::newRow("shift_jis, NEC symbol whose JIS code would make utf-8")
        << BYTES("\xc2\x87\x91\xa1") << Encoding::ShiftJis << LineEnding::LF
        << QStringLiteral("ﾂ≡｡");
    // "日本語のテキストです。\n漢字、ひらがな、カタカナ。\n"
    QTest::newRow("euc-jp")
        << BYTES("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xc6\xa5\xad\xa5\xb9\xa5\xc8\xa4\xc7\xa4\xb9"
                 "\xa1\xa3\x0a\xb4\xc1\xbb\xfa\xa1\xa2\xa4\xd2\xa4\xe9\xa4\xac\xa4\xca\xa1\xa2\xa5"
                 "\xab\xa5\xbf\xa5\xab\xa5\xca\xa1\xa3\x0a")
        << Encoding::EucJp << LineEnding::LF
        << QStringLiteral("日本語のテキストです。\n漢字、ひらがな、カタカナ。\n");
    // "燹№　": written with the two-byte code 0xADE2 for №, this text would read as UTF-8.
    QTest::newRow("euc-jp, JIS X 0212 symbol the two-byte code would make utf-8")
        << BYTES("\xe0\xa1\x8f\xa2\xf1\xa1\xa1") << Encoding::EucJp << LineEnding::LF
        << QStringLiteral("燹№　");
    // "≒⊥｡": with the JIS codes 0xA2E2 0xA2DD the bytes would read as Shift_JIS.
    QTest::newRow("euc-jp, NEC symbols whose JIS codes would make shift_jis")
        << BYTES("\xad\xf0\xad\xf6\x8e\xa1") << Encoding::EucJp << LineEnding::LF
        << QStringLiteral("≒⊥｡");
    // "丸数字①と記号※、補助漢字丂\n": a Windows extension and a supplementary kanji.
    QTest::newRow("euc-jp, circled digit and JIS X 0212")
        << BYTES("\xb4\xdd\xbf\xf4\xbb\xfa\xad\xa1\xa4\xc8\xb5\xad\xb9\xe6\xa2\xa8\xa1\xa2\xca\xe4"
                 "\xbd\xf5\xb4\xc1\xbb\xfa\x8f\xb0\xa1\x0a")
        << Encoding::EucJp << LineEnding::LF << QStringLiteral("丸数字①と記号※、補助漢字丂\n");
    // "あ\nb": into JIS X 0208 and back to ASCII before the line break.
    QTest::newRow("iso-2022-jp") << BYTES("\x1b$B$\"\x1b(B\nb") << Encoding::Iso2022Jp
                                 << LineEnding::LF << QStringLiteral("あ\nb");
    // An escape that designates no Japanese set leaves ASCII as it is.
    QTest::newRow("terminal escape is utf-8") << BYTES("\x1b[1mbold\x1b[0m\n") << Encoding::Utf8
                                              << LineEnding::LF << QStringLiteral("\x1b[1mbold\x1b[0m\n");
    // The mark keeps it UTF-8: the escapes are text.
    QTest::newRow("utf-8 BOM before ISO-2022-JP escapes")
        << BYTES("\xef\xbb\xbf\x1b$B\x1b$B") << Encoding::Utf8Bom << LineEnding::LF
        << QStringLiteral("\x1b$B\x1b$B");
    QTest::newRow("latin-1") << BYTES("caf\xe9\n") << Encoding::Windows1252 << LineEnding::LF
                             << QStringLiteral("café\n");
    // A byte-order mark names the encoding whatever follows it: what is not read is one unread
    // byte each, the odd last byte of UTF-16 too.
    QTest::newRow("utf-8 BOM over invalid utf-8")
        << BYTES("\xef\xbb\xbf\xff") << Encoding::Utf8Bom << LineEnding::LF
        << QStringLiteral("\uFFFD");
    QTest::newRow("utf-16 LE BOM with odd length")
        << BYTES("\xff\xfe\x41\x00\x42") << Encoding::Utf16LE << LineEnding::LF
        << QStringLiteral("A\uFFFD");
    QTest::newRow("utf-16 BE BOM with odd length")
        << BYTES("\xfe\xff\x00\x41\x00") << Encoding::Utf16BE << LineEnding::LF
        << QStringLiteral("A\uFFFD");
    QTest::newRow("overlong utf-8 is not utf-8")
        << BYTES("\xc0\x80") << Encoding::Windows1252 << LineEnding::LF << QStringLiteral("À€");
    QTest::newRow("utf-8 surrogate is not utf-8")
        << BYTES("\xed\xa0\x80") << Encoding::Windows1252 << LineEnding::LF << QStringLiteral("í\u00a0€");
}

void TestTextCodec::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnding, ending);
    QFETCH(QString, text);

    const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.lineEnding, ending);
    QCOMPARE(decoded.text, text);
    QVERIFY(!decoded.mixedLineEndings);
    QVERIFY(!decoded.looksBinary);

    const TextCodec::EncodeResult written =
        TextCodec::encode(decoded.text, decoded.encoding, decoded.lineEnding, decoded.fileCodes);
    QCOMPARE(written.bytes, bytes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.encoding, encoding);
}

void TestTextCodec::fileOpenedAndSavedUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.txt"));
    QVERIFY(writeFile(path, bytes));

    const DocumentFile::ReadResult read = DocumentFile::read(path, DocumentFile::NoSizeLimit);
    QCOMPARE(read.status, ReadStatus::Ok);
    QCOMPARE(read.fileSize, bytes.size());
    QCOMPARE(read.decoded.text, text);

    const DocumentFile::WriteResult written =
        DocumentFile::write(path, read.decoded.text, read.decoded.encoding, read.decoded.lineEnding,
                            read.decoded.fileCodes);
    QCOMPARE(written.status, WriteStatus::Ok);
    QCOMPARE(written.encoding, encoding);
    QVERIFY(!written.encodingChanged());
    QCOMPARE(readFile(path), bytes);
    // Only the document is left: the temporary file took its place.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("document.txt")});
}

void TestTextCodec::shiftJisOrEucJp_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");

    // "ひらがな" in EUC-JP is also valid Shift_JIS, as halfwidth katakana and a rare kanji.
    QTest::newRow("euc-jp kana that is also shift_jis")
        << BYTES("\xa4\xd2\xa4\xe9\xa4\xac\xa4\xca") << Encoding::EucJp << QStringLiteral("ひらがな");
    QTest::newRow("shift_jis halfwidth, odd length")
        << BYTES("\xba\xdd\xc6\xc1\xca") << Encoding::ShiftJis << QStringLiteral("ｺﾝﾆﾁﾊ");
    // Halfwidth katakana whose pairs are unassigned in EUC-JP (row 9 and up is empty).
    QTest::newRow("shift_jis halfwidth small kana")
        << BYTES("\xa9\xb0\xaf\xb0") << Encoding::ShiftJis << QStringLiteral("ｩｰｯｰ");
    // Two second-level kanji either way, but "à¡" is Latin-1's as well: no word of it needs
    // Japanese.
    QTest::newRow("rare kanji that latin-1 also forms")
        << BYTES("\xe0\xa1\xe0\xa1") << Encoding::Windows1252 << QStringLiteral("à¡à¡");
    // A C1 byte is no EUC-JP, though its pairs would be.
    QTest::newRow("shift_jis with lead 0x81")
        << BYTES("\x81\x42\xa4\xa2") << Encoding::ShiftJis << QStringLiteral("。､｢");
    QTest::newRow("cut-off character is neither")
        << BYTES("\xb0\xa1\xef") << Encoding::Windows1252 << QStringLiteral("°¡ï");
    QTest::newRow("unassigned shift_jis code is neither")
        << BYTES("\x85\x40") << Encoding::Windows1252 << QStringLiteral("…@");
    // Valid Shift_JIS-2004 ("M", a plane-2 kanji, "ller"), but nothing like Japanese text.
    QTest::newRow("latin-1 that shift_jis-2004 would take")
        << BYTES("M\xfcller\n") << Encoding::Windows1252 << QStringLiteral("Müller\n");
}

void TestTextCodec::shiftJisOrEucJp()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.text, text);
    QCOMPARE(TextCodec::encode(decoded.text, decoded.encoding, decoded.lineEnding).bytes, bytes);
}

// Texts with kana, kanji of both JIS levels, JIS X 0213 additions (a plane-2 kanji outside the
// BMP, a kana with a combining mark, a circled katakana), halfwidth katakana and ASCII.
void TestTextCodec::otherJapaneseEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnding>("ending");
    QTest::addColumn<QString>("text");

    const QString plain = QStringLiteral("ひらがなとカタカナ、日本語の漢字と弌丐。\n"
                                         "ASCII 123 C:\\temp ~ \"quoted\"\n");
    const QString withHalfwidth = plain + QStringLiteral("半角のｶﾀｶﾅもある。\n");
    const QString withJisX0213 =
        withHalfwidth + QStringLiteral("第三水準の𠀋と俱、か゚と㋐も読める。\n");
    const auto crlf = [](QString text) { return text.replace(u'\n', QStringLiteral("\r\n")); };
    const auto row = [&](const char *name, const QString &text, const char *iconvName,
                         Encoding encoding, LineEnding ending) {
        const QString written = ending == LineEnding::CRLF ? crlf(text) : text;
        QTest::newRow(name) << iconvBytes(written, iconvName) << encoding << ending << text;
    };
    row("iso-2022-jp, LF", plain, "ISO-2022-JP", Encoding::Iso2022Jp, LineEnding::LF);
    row("iso-2022-jp, CRLF", plain, "ISO-2022-JP", Encoding::Iso2022Jp, LineEnding::CRLF);
    row("iso-2022-jp, halfwidth katakana", withHalfwidth, "ISO-2022-JP-3", Encoding::Iso2022Jp,
        LineEnding::LF);
    row("iso-2022-jp, JIS X 0213", withJisX0213, "ISO-2022-JP-3", Encoding::Iso2022Jp,
        LineEnding::CRLF);
    row("shift_jis-2004, LF", withJisX0213, "SHIFT_JISX0213", Encoding::ShiftJis2004,
        LineEnding::LF);
    row("shift_jis-2004, CRLF", withJisX0213, "SHIFT_JISX0213", Encoding::ShiftJis2004,
        LineEnding::CRLF);
    row("euc-jis-2004, LF", withJisX0213, "EUC-JISX0213", Encoding::EucJis2004, LineEnding::LF);
    row("euc-jis-2004, CRLF", withJisX0213, "EUC-JISX0213", Encoding::EucJis2004,
        LineEnding::CRLF);
    // Without JIS X 0213 characters the supersets' files are plain ones and stay so.
    row("shift_jis-2004 without additions is shift_jis", withHalfwidth, "SHIFT_JISX0213",
        Encoding::ShiftJis, LineEnding::CRLF);
    row("euc-jis-2004 without additions is euc-jp", withHalfwidth, "EUC-JISX0213",
        Encoding::EucJp, LineEnding::LF);
}

void TestTextCodec::otherJapaneseEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnding, ending);
    QFETCH(QString, text);
    QVERIFY2(!bytes.isEmpty(), "the iconv program made no fixture");

    const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.lineEnding, ending);
    QCOMPARE(decoded.text, text);
    QVERIFY(!decoded.mixedLineEndings);

    const TextCodec::EncodeResult written =
        TextCodec::encode(decoded.text, decoded.encoding, decoded.lineEnding);
    QCOMPARE(written.bytes, bytes);
    QCOMPARE(written.status, EncodeStatus::Ok);
}

// Edited text is saved in the file's encoding; a character it cannot hold (or could only write
// as a byte that reads back as another character) makes the save fall back to UTF-8 and say so.
void TestTextCodec::editKeepsOtherJapaneseEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnding, ending);
    QFETCH(QString, text);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.txt"));
    QVERIFY(writeFile(path, bytes));
    DocumentFile::ReadResult read = DocumentFile::read(path, DocumentFile::NoSizeLimit);
    QCOMPARE(read.decoded.encoding, encoding);
    QCOMPARE(read.decoded.text, text);

    const QString edited = QStringLiteral("追記：かな漢字\n") + text;
    DocumentFile::WriteResult written = DocumentFile::write(path, edited, encoding, ending);
    QCOMPARE(written.encoding, encoding);
    QVERIFY(!written.encodingChanged());
    read = DocumentFile::read(path, DocumentFile::NoSizeLimit);
    QCOMPARE(read.decoded.encoding, encoding);
    QCOMPARE(read.decoded.lineEnding, ending);
    QCOMPARE(read.decoded.text, edited);

    // A text the encoding cannot hold is not written unasked.
    const QByteArray before = readFile(path);
    const QString unencodable = edited + QStringLiteral("한글 😀 ¥\n");
    written = DocumentFile::write(path, unencodable, encoding, ending);
    QCOMPARE(written.status, WriteStatus::CannotHold);
    QCOMPARE(written.unheld, QStringLiteral("한"));
    QCOMPARE(written.unheldLine, unencodable.count(u'\n'));
    QCOMPARE(readFile(path), before);
    written = DocumentFile::write(path, TextCodec::encodeAsUtf8(unencodable, ending));
    QCOMPARE(written.status, WriteStatus::Ok);
    QCOMPARE(written.encoding, Encoding::Utf8);
    QCOMPARE(written.encoded, EncodeStatus::AsUtf8);
    read = DocumentFile::read(path, DocumentFile::NoSizeLimit);
    QCOMPARE(read.decoded.encoding, Encoding::Utf8);
    QCOMPARE(read.decoded.lineEnding, ending);
    QCOMPARE(read.decoded.text, unencodable);
}

// Of all double-byte codes, only the 398 that repeat another code's character are written
// differently: with the code Windows writes for that character.
void TestTextCodec::everyShiftJisCodeWritesBack()
{
    // "あ" before each code, so that the text reads as Japanese; its lead byte is no EUC-JP.
    const QByteArray kana = BYTES("\x82\xa0");
    int assigned = 0;
    int repeats = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0x40; trail <= 0xFF; ++trail) {
            const QByteArray code = kana + char(lead) + char(trail);
            const TextCodec::DecodedText decoded = TextCodec::decode(code);
            if (decoded.encoding != Encoding::ShiftJis || decoded.text.size() != 2)
                continue;
            ++assigned;
            const TextCodec::EncodeResult encoded =
                TextCodec::encode(decoded.text, Encoding::ShiftJis, LineEnding::LF);
            QCOMPARE(encoded.status, EncodeStatus::Ok);
            const QByteArray written = encoded.bytes;
            if (written == code)
                continue;
            ++repeats;
            const int value = lead << 8 | trail;
            QVERIFY2((value >= 0x8790 && value <= 0x879C) || (value >= 0xED40 && value <= 0xEEFC)
                         || (value >= 0xFA4A && value <= 0xFA5B),
                     qPrintable(QString::number(value, 16)));
            QCOMPARE(TextCodec::decode(written).text, decoded.text);
        }
    }
    // JIS X 0208, the NEC and IBM extensions and the user-defined area.
    QCOMPARE(assigned, 9604);
    QCOMPARE(repeats, 398);
}

void TestTextCodec::everyEucJpCodeWritesBack()
{
    // "◇" after each code: its second byte is no Shift_JIS, so the sample can only be EUC-JP.
    const QByteArray marker = BYTES("\xa1\xfe");
    int assigned = 0;
    int repeats = 0;
    for (int prefix : {0, 0x8F}) {
        for (int b1 = 0xA1; b1 <= 0xFE; ++b1) {
            for (int b2 = 0xA1; b2 <= 0xFE; ++b2) {
                QByteArray sample = prefix ? QByteArray(1, char(prefix)) : QByteArray();
                sample += char(b1);
                sample += char(b2);
                sample += marker;
                const TextCodec::DecodedText decoded = TextCodec::decode(sample);
                if (decoded.encoding != Encoding::EucJp)
                    continue;
                ++assigned;
                const TextCodec::EncodeResult encoded =
                    TextCodec::encode(decoded.text, Encoding::EucJp, LineEnding::LF);
                QCOMPARE(encoded.status, EncodeStatus::Ok);
                const QByteArray written = encoded.bytes;
                if (written == sample)
                    continue;
                ++repeats;
                QCOMPARE(TextCodec::decode(written).text, decoded.text);
            }
        }
    }
    QCOMPARE(assigned, 15015);
    QCOMPARE(repeats, 24);
}

void TestTextCodec::mixedLineEndings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LineEnding>("ending");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("mostly CRLF") << BYTES("a\r\nb\nc\r\n") << LineEnding::CRLF
                                 << QStringLiteral("a\nb\nc\n") << BYTES("a\r\nb\r\nc\r\n");
    QTest::newRow("stray CR in LF") << BYTES("a\nb\rc\n") << LineEnding::LF
                                    << QStringLiteral("a\nb\nc\n") << BYTES("a\nb\nc\n");
    QTest::newRow("CR before CRLF") << BYTES("a\r\r\nb\r\n") << LineEnding::CRLF
                                    << QStringLiteral("a\n\nb\n") << BYTES("a\r\n\r\nb\r\n");
    QTest::newRow("tie, LF first") << BYTES("a\nb\r\n") << LineEnding::LF
                                   << QStringLiteral("a\nb\n") << BYTES("a\nb\n");
    QTest::newRow("tie, CRLF first") << BYTES("a\r\nb\n") << LineEnding::CRLF
                                     << QStringLiteral("a\nb\n") << BYTES("a\r\nb\r\n");
    QTest::newRow("tie, CR first") << BYTES("a\rb\n") << LineEnding::CR
                                   << QStringLiteral("a\nb\n") << BYTES("a\rb\r");
}

void TestTextCodec::mixedLineEndings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LineEnding, ending);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    QVERIFY(decoded.mixedLineEndings);
    QCOMPARE(decoded.lineEnding, ending);
    QCOMPARE(decoded.text, text);
    QCOMPARE(TextCodec::encode(decoded.text, decoded.encoding, decoded.lineEnding).bytes, written);
}

void TestTextCodec::binary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");
    QTest::newRow("NUL in ascii") << BYTES("abc\0def") << true;
    QTest::newRow("NUL in latin-1") << BYTES("\xff\0") << true;
    QTest::newRow("NUL alone") << BYTES("\0") << true;
    QTest::newRow("utf-16 zero bytes are no NUL") << BYTES("\xff\xfe\x41\x00\x0a\x00") << false;
    QTest::newRow("NUL in utf-16") << BYTES("\xff\xfe\x41\x00\x00\x00") << true;
    QTest::newRow("control characters are text") << BYTES("\x01\x1b[0m\x7f") << false;
}

void TestTextCodec::binary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, binary);
    const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.looksBinary, binary);
    // Opened anyway, it still writes back unchanged.
    QCOMPARE(TextCodec::encode(decoded.text, decoded.encoding, decoded.lineEnding).bytes, bytes);
}

// A text its encoding cannot hold is not written: the save names the first such character and
// its line, and writes UTF-8 only when asked to.
void TestTextCodec::fallbackToUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnding>("ending");
    QTest::addColumn<QString>("unheld");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("written");  // asked for UTF-8
    QTest::addColumn<Encoding>("writtenAs");

    QTest::newRow("emoji in shift_jis keeps CRLF")
        << QStringLiteral("顔\n😀\n") << Encoding::ShiftJis << LineEnding::CRLF << "😀" << 2
        << BYTES("\xe9\xa1\x94\r\n\xf0\x9f\x98\x80\r\n") << Encoding::Utf8;
    QTest::newRow("yen sign in shift_jis") << QStringLiteral("¥100") << Encoding::ShiftJis
                                           << LineEnding::LF << "¥" << 1 << BYTES("\xc2\xa5" "100")
                                           << Encoding::Utf8;
    QTest::newRow("hangul in euc-jp") << QStringLiteral("a\nb\n한") << Encoding::EucJp
                                      << LineEnding::LF << "한" << 3
                                      << BYTES("a\nb\n\xed\x95\x9c") << Encoding::Utf8;
    QTest::newRow("kanji in latin-1") << QStringLiteral("é日\n") << Encoding::Windows1252
                                      << LineEnding::CR << "日" << 1
                                      << BYTES("\xc3\xa9\xe6\x97\xa5\r") << Encoding::Utf8;
    // Shift_JIS-2004 writes the yen sign as 0x5C, which reads back as a backslash.
    QTest::newRow("yen sign in shift_jis-2004") << QStringLiteral("𠀋¥") << Encoding::ShiftJis2004
                                                << LineEnding::LF << "¥" << 1
                                                << BYTES("\xf0\xa0\x80\x8b\xc2\xa5") << Encoding::Utf8;
    QTest::newRow("yen sign alone in shift_jis-2004") << QStringLiteral("x\n¥1") << Encoding::ShiftJis2004
                                                      << LineEnding::LF << "¥" << 2
                                                      << BYTES("x\n\xc2\xa5" "1") << Encoding::Utf8;
    QTest::newRow("hangul in iso-2022-jp") << QStringLiteral("あ\nい한") << Encoding::Iso2022Jp
                                           << LineEnding::LF << "한" << 2
                                           << BYTES("\xe3\x81\x82\n\xe3\x81\x84\xed\x95\x9c")
                                           << Encoding::Utf8;
    QTest::newRow("emoji in iso-2022-jp") << QStringLiteral("あ😀") << Encoding::Iso2022Jp
                                          << LineEnding::LF << "😀" << 1
                                          << BYTES("\xe3\x81\x82\xf0\x9f\x98\x80") << Encoding::Utf8;
    // Lost in no encoding: U+FEFF cannot be written in Shift_JIS, and in UTF-8 it keeps a mark.
    QTest::newRow("leading U+FEFF in shift_jis")
        << QStringLiteral("\uFEFFa") << Encoding::ShiftJis << LineEnding::LF
        << QStringLiteral("\uFEFF") << 1
        << BYTES("\xef\xbb\xbf\xef\xbb\xbf" "a") << Encoding::Utf8;
    QTest::newRow("unpaired surrogate in utf-8")
        << QString(QChar(0xDC00)) + u'x' << Encoding::Utf8Bom << LineEnding::LF
        << QString(QChar(0xDC00)) << 1 << BYTES("\xef\xbf\xbdx") << Encoding::Utf8;
}

void TestTextCodec::fallbackToUtf8()
{
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnding, ending);
    QFETCH(QString, unheld);
    QFETCH(int, line);
    QFETCH(QByteArray, written);
    QFETCH(Encoding, writtenAs);
    const TextCodec::EncodeResult refused = TextCodec::encode(text, encoding, ending);
    QCOMPARE(refused.status, EncodeStatus::CannotHold);
    QVERIFY(refused.bytes.isEmpty());
    QCOMPARE(refused.unheld, unheld);
    QCOMPARE(refused.unheldLine, line);

    const TextCodec::EncodeResult encoded = TextCodec::encodeAsUtf8(text, ending);
    QCOMPARE(encoded.bytes.toHex(' '), written.toHex(' '));
    QCOMPARE(encoded.status, EncodeStatus::AsUtf8);
    QCOMPARE(encoded.encoding, writtenAs);
    // Read back, it is the same text, but for what UTF-8 cannot hold at all.
    if (!text.contains(QChar(0xDC00)))
        QCOMPARE(TextCodec::decode(encoded.bytes).text, text);
}

// A text its encoding holds is written in it, whatever detection would make of the bytes; the
// save then names the encoding detection would take.
void TestTextCodec::savesStayInTheirEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnding>("ending");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("detectedAs");  // empty: detection reads the same text

    QTest::newRow("latin-1 that reads as utf-8") << QStringLiteral("Ã©") << Encoding::Windows1252
                                                 << LineEnding::LF << BYTES("\xc3\xa9") << "Utf8";
    QTest::newRow("shift_jis that reads as euc-jp") << QStringLiteral("ｱｱ") << Encoding::ShiftJis
                                                    << LineEnding::LF << BYTES("\xb1\xb1")
                                                    << "EucJp";
    // Both codes of 悅 (0xFABD, 0xEDA1) are EUC-JP too, and that reading has fewer odd characters.
    QTest::newRow("shift_jis whose every form reads as euc-jp")
        << QStringLiteral("ｱｱ悅") << Encoding::ShiftJis << LineEnding::LF
        << BYTES("\xb1\xb1\xfa\xbd") << "EucJp";
    // 7-bit text holding an ISO-2022-JP escape would read as "こん" and "ab¥c‾d".
    const QString escaped = QStringLiteral("\x1b$B$3$s\x1b(B");
    const QByteArray plain = BYTES("\x1b$B$3$s\x1b(B");
    QTest::newRow("jis escape in utf-8") << escaped << Encoding::Utf8 << LineEnding::LF << plain
                                         << "Iso2022Jp";
    QTest::newRow("jis escape in latin-1") << escaped << Encoding::Windows1252 << LineEnding::LF
                                           << plain << "Iso2022Jp";
    QTest::newRow("jis escape in shift_jis") << escaped << Encoding::ShiftJis << LineEnding::CRLF
                                             << plain << "Iso2022Jp";
    QTest::newRow("jis escape in euc-jp") << escaped << Encoding::EucJp << LineEnding::LF << plain
                                          << "Iso2022Jp";
    QTest::newRow("roman escape in utf-8")
        << QStringLiteral("a\x1b(Jb\\c~d") << Encoding::Utf8 << LineEnding::LF
        << BYTES("a\x1b(Jb\\c~d") << "Iso2022Jp";
    QTest::newRow("jis escape over two lines, CRLF")
        << QStringLiteral("x\n\x1b$B$3\x1b(B\n") << Encoding::Utf8 << LineEnding::CRLF
        << BYTES("x\r\n\x1b$B$3\x1b(B\r\n") << "Iso2022Jp";
    // With a byte-order mark the file stays UTF-8 for detection too.
    QTest::newRow("jis escape in utf-8 with a mark")
        << escaped << Encoding::Utf8Bom << LineEnding::LF << "\xef\xbb\xbf" + plain << "";
    QTest::newRow("kana in shift_jis") << QStringLiteral("かな") << Encoding::ShiftJis
                                       << LineEnding::LF << BYTES("\x82\xa9\x82\xc8") << "";
}

void TestTextCodec::savesStayInTheirEncoding()
{
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnding, ending);
    QFETCH(QByteArray, written);
    QFETCH(QString, detectedAs);
    const TextCodec::EncodeResult encoded = TextCodec::encode(text, encoding, ending);
    QCOMPARE(encoded.bytes.toHex(' '), written.toHex(' '));
    QCOMPARE(encoded.status, EncodeStatus::Ok);
    QCOMPARE(encoded.encoding, encoding);
    const std::unique_ptr<char[]> name(encoded.detectedAs ? TextCodec::toString(*encoded.detectedAs)
                                                          : nullptr);
    QCOMPARE(QString::fromLatin1(name.get()), detectedAs);
}

// A file that reads as UTF-8, Shift_JIS or EUC-JP but for a few bytes is read in that encoding:
// each byte it cannot read is one U+FFFD, and goes back to the file as it was.
void TestTextCodec::damagedFilesKeepTheirEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unread");
    QTest::addColumn<QByteArray>("memo");  // "メモ" in the encoding

    const QString ja = ownText("ja-rain.txt");
    const QByteArray utf8 = ja.toUtf8();
    const QByteArray sjis = iconvBytes(ja, "SHIFT_JIS");
    const QByteArray euc = iconvBytes(ja, "EUC-JP");
    QVERIFY(!ja.isEmpty() && !sjis.isEmpty() && !euc.isEmpty());
    const QByteArray utf8Memo = BYTES("\xe3\x83\xa1\xe3\x83\xa2");
    const QByteArray sjisMemo = BYTES("\x83\x81\x83\x82");
    const QByteArray eucMemo = BYTES("\xa5\xe1\xa5\xe2");

    QTest::newRow("utf-8, a latin-1 word after it")
        << utf8 + "caf\xe9\n" << Encoding::Utf8 << ja + QStringLiteral("caf\uFFFD\n") << 1
        << utf8Memo;
    // Each byte of a cut character is one mark.
    QTest::newRow("utf-8, cut inside its last character")
        << utf8 + "\xe3\x81" << Encoding::Utf8 << ja + QStringLiteral("\uFFFD\uFFFD") << 2
        << utf8Memo;
    QTest::newRow("utf-8 with a mark, a stray byte")
        << "\xef\xbb\xbf" + utf8 + "\xff" << Encoding::Utf8Bom << ja + QStringLiteral("\uFFFD") << 1
        << utf8Memo;
    // A real U+FFFD of the file is a character like any other.
    QTest::newRow("utf-8, a mark of its own beside a stray byte")
        << utf8 + "\xef\xbf\xbd\x80\n" << Encoding::Utf8 << ja + QStringLiteral("\uFFFD\uFFFD\n")
        << 1 << utf8Memo;
    QTest::newRow("utf-8, a latin-1 line joined to it, CRLF")
        << QByteArray(utf8).replace("\n", "\r\n") + "Gr\xfc\xdf" "e aus M\xfcnchen\r\n" << Encoding::Utf8
        << ja + QStringLiteral("Gr\uFFFD\uFFFDe aus M\uFFFDnchen\n") << 3 << utf8Memo;
    QTest::newRow("shift_jis, cut one byte short")
        << sjis + "\n\x82" << Encoding::ShiftJis << ja + QStringLiteral("\n\uFFFD") << 1 << sjisMemo;
    // A Macintosh's copyright sign.
    QTest::newRow("shift_jis, a code outside the tables")
        << sjis + "(\xfd 2024)\n" << Encoding::ShiftJis << ja + QStringLiteral("(\uFFFD 2024)\n")
        << 1 << sjisMemo;
    // The lead byte alone is unread; what follows it is read afresh.
    QTest::newRow("shift_jis, a lead byte before a line break")
        << sjis + "\x88\n" << Encoding::ShiftJis << ja + QStringLiteral("\uFFFD\n") << 1 << sjisMemo;
    QTest::newRow("shift_jis, a latin-1 line joined to it")
        << sjis + "caf\xe9 \xe0 Paris\n" << Encoding::ShiftJis
        << ja + QStringLiteral("caf\uFFFD \uFFFD Paris\n") << 2 << sjisMemo;
    QTest::newRow("euc-jp, a lone a4 at the end")
        << euc + "\xa4" << Encoding::EucJp << ja + QStringLiteral("\uFFFD") << 1 << eucMemo;
    // Few UTF-8 characters beside as many unread bytes, or a byte-order mark, still name the
    // encoding.
    QTest::newRow("utf-8, two characters and a latin-1 line")
        << BYTES("na\xc3\xafve r\xc3\xa9sum\xc3\xa9\nCaf\xe9 cr\xe8me\n") << Encoding::Utf8
        << QStringLiteral("naïve résumé\nCaf\uFFFD cr\uFFFDme\n") << 2 << utf8Memo;
    QTest::newRow("utf-8 with a mark, ascii and a stray byte")
        << BYTES("\xef\xbb\xbfplain text\xff\n") << Encoding::Utf8Bom
        << QStringLiteral("plain text\uFFFD\n") << 1 << utf8Memo;
    QTest::newRow("utf-16 LE, an odd last byte")
        << BYTES("\xff\xfeH\x00i\x00\r\x00\n\x00!") << Encoding::Utf16LE
        << QStringLiteral("Hi\n\uFFFD") << 1 << BYTES("\xe1\x30\xe2\x30");
    QTest::newRow("utf-16 BE, an odd last byte")
        << BYTES("\xfe\xff\x00H\x00i\x00") << Encoding::Utf16BE << QStringLiteral("Hi\uFFFD") << 1
        << BYTES("\x30\xe1\x30\xe2");
    // Without the second byte of a line's first kanji: read in pairs from the start, the rest
    // of the line would be a byte off ("靴泙靴拭" for "しました").
    QTest::newRow("euc-jp, a byte lost inside a line")
        << euc + "\xca\xc2\xb8\xa4\xb7\xa4\xde\xa4\xb7\xa4\xbf\xa1\xa3\n" << Encoding::EucJp
        << ja + QStringLiteral("\uFFFD存しました。\n") << 1 << eucMemo;
    QTest::newRow("euc-jp, a byte lost inside a word before ascii")
        << euc + "\xc0\xc2\xb3\xa4\xc7\xa4\xad\xa4\xde\xa4\xbb\xa4\xf3: %s\n" << Encoding::EucJp
        << ja + QStringLiteral("\uFFFD続できません: %s\n") << 1 << eucMemo;
    QTest::newRow("euc-jp, a lone a4 among ascii")
        << euc + "abc\xa4 def\n" << Encoding::EucJp << ja + QStringLiteral("abc\uFFFD def\n") << 1
        << eucMemo;
}

void TestTextCodec::damagedFilesKeepTheirEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    QFETCH(int, unread);
    QFETCH(QByteArray, memo);

    const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.unreadBytes, unread);

    // Unedited, the file comes back byte for byte.
    TextCodec::EncodeResult written =
        TextCodec::encode(decoded.text, decoded.encoding, decoded.lineEnding, decoded.fileCodes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.encoding, encoding);
    QCOMPARE(written.bytes.toHex(' '), bytes.toHex(' '));

    // "メモ" pasted at the start: its bytes in the file's encoding, then the file as it was.
    const qsizetype bom = encoding == Encoding::Utf8Bom                                    ? 3
                          : encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE ? 2
                                                                                            : 0;
    const QByteArray pasted = bytes.first(bom) + memo + bytes.sliced(bom);
    written = TextCodec::encode(QStringLiteral("メモ") + decoded.text, decoded.encoding,
                                decoded.lineEnding, decoded.fileCodes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.encoding, encoding);
    QCOMPARE(written.bytes.toHex(' '), pasted.toHex(' '));

    // And saved again, with the codes that save gave.
    written = TextCodec::encode(QStringLiteral("メモ") + decoded.text, written.encoding,
                                decoded.lineEnding, written.fileCodes);
    QCOMPARE(written.bytes.toHex(' '), pasted.toHex(' '));
}

// Real Latin-1 texts are never read as damaged text of another encoding, however their accented
// letters fall next to the letters around them: they stay Latin-1 and go back byte for byte. (A
// short one whose every byte beyond ASCII pairs into a Shift_JIS or EUC-JP character reads whole
// as that encoding, as any text that encoding reads whole does.)
// Western texts from Windows: the 27 characters of 80-9F are themselves, inside Latin words as
// much as between them; the five bytes Windows-1252 leaves undefined are unread bytes. Saved
// unchanged, every byte comes back.
void TestTextCodec::windows1252Texts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unread");

    QTest::newRow("apostrophes inside words")
        << BYTES("Don\x92t worry, it\x92s fine.") << QStringLiteral("Don’t worry, it’s fine.") << 0;
    QTest::newRow("curly quotes around a word")
        << BYTES("Don\x92t stop \x93now\x94 ok") << QStringLiteral("Don’t stop “now” ok") << 0;
    QTest::newRow("Škoda") << BYTES("\x8akoda") << QStringLiteral("Škoda") << 0;
    QTest::newRow("Žižek") << BYTES("\x8e" "i\x9e" "ek") << QStringLiteral("Žižek") << 0;
    QTest::newRow("Œuvre") << BYTES("\x8cuvre") << QStringLiteral("Œuvre") << 0;
    QTest::newRow("œuvre") << BYTES("\x9cuvre") << QStringLiteral("œuvre") << 0;
    // š beside another accented letter inside a name, which Shift_JIS reads as a kanji glued
    // to the Latin letters.
    QTest::newRow("accented letter before š ending a name")
        << BYTES("Mikul\xe1\x9a") << QStringLiteral("Mikuláš") << 0;
    QTest::newRow("š before an accented letter inside a name")
        << BYTES("Luk\xe1\x9a Va\x9a\xedk") << QStringLiteral("Lukáš Vašík") << 0;
    QTest::newRow("š before an accented letter, the name alone")
        << BYTES("Va\x9a\xedk") << QStringLiteral("Vašík") << 0;
    QTest::newRow("an apostrophe before an accented letter")
        << BYTES("d\x92\xe9tablissement") << QStringLiteral("d’établissement") << 0;
    QTest::newRow("french quotes before an accented capital")
        << BYTES("Il m'a dit : \xab\xc0 bient\xf4t\xbb") << QStringLiteral("Il m'a dit : «À bientôt»")
        << 0;
    QTest::newRow("spanish marks before accented capitals")
        << BYTES("\xbf\xc9l vino? \xa1\xd3rale!") << QStringLiteral("¿Él vino? ¡Órale!") << 0;
    // In Shift_JIS a kanji whose second byte is the letter after it, glued to a Latin word.
    QTest::newRow("an apostrophe after a number")
        << BYTES("Back in the 1990\x92s the web was new.\n")
        << QStringLiteral("Back in the 1990’s the web was new.\n") << 0;
    QTest::newRow("a dash typed for two hyphens before an option")
        << BYTES("Run it again with \x96verbose to see why.\n")
        << QStringLiteral("Run it again with –verbose to see why.\n") << 0;
    QTest::newRow("a dash between two names")
        << BYTES("The Bose\x96" "Einstein statistics apply here.\n")
        << QStringLiteral("The Bose–Einstein statistics apply here.\n") << 0;
    QTest::newRow("a long dash before a word")
        << BYTES("It failed \x97" "again.\n") << QStringLiteral("It failed —again.\n") << 0;
    // The euro sign before a closing quote or a mark of its own.
    QTest::newRow("euro before a closing quote")
        << BYTES("Cuesta \x93" "10 \x80\x94 ahora") << QStringLiteral("Cuesta “10 €” ahora") << 0;
    QTest::newRow("euro, dash and ellipsis")
        << BYTES("Price: \x80 5 \x96 10, tax incl\x85\r\n")
        << QStringLiteral("Price: € 5 – 10, tax incl…\n") << 0;
    // Short texts whose quotes and apostrophes stand beside accented letters: "ß“" is a UTF-8
    // NKo letter glued to a German word, "’è", "ä r" and "’s", "éc" and "œu" Shift_JIS kanji
    // glued to Latin letters.
    QTest::newRow("a german letter")
        << BYTES("Lieber J\xf6rg,\nvielen Dank f\xfcr den \x84Gru\xdf\x93 aus M\xfcnchen.\n"
                 "Bis bald \x96 Gr\xfc\xdf" "e, Anna")
        << QStringLiteral("Lieber Jörg,\nvielen Dank für den „Gruß“ aus München.\nBis bald – Grüße, Anna")
        << 0;
    QTest::newRow("a quoted german word") << BYTES("den \x84Gru\xdf\x93 aus")
                                          << QStringLiteral("den „Gruß“ aus") << 0;
    QTest::newRow("an apostrophe before è ending a word")
        << BYTES("Non c\x92\xe8 problema.") << QStringLiteral("Non c’è problema.") << 0;
    QTest::newRow("Dov’è") << BYTES("Dov\x92\xe8") << QStringLiteral("Dov’è") << 0;
    QTest::newRow("wär’s") << BYTES("w\xe4r\x92s") << QStringLiteral("wär’s") << 0;
    QTest::newRow("écœurant") << BYTES("\xe9" "c\x9c" "urant") << QStringLiteral("écœurant") << 0;
    QTest::newRow("jusqu’à") << BYTES("va jusqu\x92\xe0 la fin") << QStringLiteral("va jusqu’à la fin")
                             << 0;
    // "én", "ér", "ée" of "générée" three rare kanji glued to a Latin word.
    QTest::newRow("accented letters between small letters, a dash")
        << BYTES("clef faible g\xe9n\xe9r\xe9" "e \x97\xa0nouvel essai")
        << QStringLiteral("clef faible générée —\u00a0nouvel essai") << 0;

    // UTF-8 "é" at a word's end read as Latin-1, and a Latin-1 line: in Shift_JIS a half-width
    // syllable glued to the end of a Latin word, a kana doubled and a lone long-vowel mark.
    QTest::newRow("UTF-8 read as Latin-1 beside Latin-1")
        << BYTES("caf\xc3\xa9\n\xc9\xc9 \xb0\n") << QStringLiteral("cafÃ©\nÉÉ °\n") << 0;

    QTest::newRow("the five undefined bytes")
        << BYTES("caf\xe9 \x81\x8d\x8f\x90\x9d end\n") << QStringLiteral("café \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD end\n")
        << 5;
}

void TestTextCodec::windows1252Texts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, unread);
    const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.encoding, Encoding::Windows1252);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.unreadBytes, unread);
    const TextCodec::EncodeResult written =
        TextCodec::encode(decoded.text, decoded.encoding, decoded.lineEnding, decoded.fileCodes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.encoding, Encoding::Windows1252);
    QCOMPARE(written.bytes.toHex(' '), bytes.toHex(' '));
}

// Edits to a Windows-1252 text write its characters with their own bytes and its unread bytes
// back as they were.
void TestTextCodec::windows1252Edits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("edits");  // as applyEdits() takes them
    QTest::addColumn<QByteArray>("saved");

    const QByteArray undefined = BYTES("caf\xe9 \x81 \x93ok\x94\n");
    QTest::newRow("a quote typed before an unread byte")
        << undefined << QStringList{"5:0:„"} << BYTES("caf\xe9 \x84\x81 \x93ok\x94\n");
    QTest::newRow("the unread byte deleted") << undefined << QStringList{"5:1:"}
                                             << BYTES("caf\xe9  \x93ok\x94\n");
    QTest::newRow("the unread byte deleted and undone")
        << undefined << QStringList{"5:1:", "undo 5:0:\uFFFD"} << undefined;
    QTest::newRow("a dash and a euro typed")
        << BYTES("it\x92s fine\n") << QStringList{"4:0: — 5 €"} << BYTES("it\x92s \x97 5 \x80 fine\n");
}

void TestTextCodec::windows1252Edits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, edits);
    QFETCH(QByteArray, saved);
    const TextCodec::DecodedText read = TextCodec::decode(bytes);
    QCOMPARE(read.encoding, Encoding::Windows1252);
    QString text = read.text;
    TextCodec::FileCodes codes = read.fileCodes;
    applyEdits(text, codes, edits);
    const TextCodec::EncodeResult written =
        TextCodec::encode(text, read.encoding, read.lineEnding, codes);
    QCOMPARE(written.bytes.toHex(' '), saved.toHex(' '));
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.encoding, Encoding::Windows1252);
}

void TestTextCodec::latin1TextsStayLatin1_data()
{
    QTest::addColumn<QString>("text");

    for (const char *name : {"fr-cafe.txt", "de-kueche.txt"}) {
        const QString whole = ownText(name);
        QVERIFY(!whole.isEmpty());
        QTest::addRow("%s", name) << whole;
        // Each line alone, and each sentence: short texts give the others the best chance.
        int line = 0;
        for (const QString &text : whole.split(u'\n', Qt::SkipEmptyParts)) {
            QTest::addRow("%s, line %d", name, ++line) << text + u'\n';
            int sentence = 0;
            for (const QString &part : text.split(QStringLiteral(". "), Qt::SkipEmptyParts))
                QTest::addRow("%s, line %d, sentence %d", name, line, ++sentence) << part;
        }
    }
    for (const char *text : {"Café crème, s'il vous plaît.\n", "Grüße aus München!\n",
                             "© 2024 Müller GmbH\n", "Straße", "Ça va ? Très bien, merci.\n",
                             "L'ÉTÉ À PARIS\n", "Señor Muñoz, año 1999\n", "À bientôt !",
                             "Ærø, Åse, Øre\n", "Größe: 3 m² ± 5 %\n", "«Déjà vu»\n",
                             // Signs Western text does put inside words or after a letter,
                             // and a capital "Ã" inside capitals.
                             "Silben\u00adtrennung", "Seite\u00a0drei", "los nºs 3 y 4\n",
                             "it´s fine\n", "col·lectiu\n", "SÃO PAULO\n",
                             // and where it puts signs and capitals at a word's start.
                             "Âme perdue\n", "¿por que no?\n", "¡hola amigo!\n", "wait 10 µs\n",
                             "Åse\n", "Java® runs\n", "3 m² and 2 km³\n", "n° 5\n",
                             "MINHA IRMÃ",
                             // Where Latin-1 does write the bytes that Western UTF-8 leaves
                             // alone: a no-break space before a sign or a number, a soft
                             // hyphen at a line's end, "º" and "ª" ending abbreviations, "Ã"
                             // inside capitals, "Â" opening a word after a bracket.
                             "texte\u00a0: suite\n", "depuis dpkg\u00a01.18.5\n",
                             "Silben\u00ad\ntrennung\n", "1º plano, 2ª vez, Exmº Sr.\n",
                             "IRMÃOS\n", "(Âge: 12 ans)\n", "« Âme »\n", "L'ÂGE D'OR\n",
                             // German quotes: in Shift_JIS half-width kana, "ﾟｫ" a voiced
                             // mark glued to a Latin word.
                             "»Gruß«", "Er sagte »Gruß« und ging.\n"})
        QTest::addRow("%s", text) << QString::fromUtf8(text);
}

void TestTextCodec::latin1TextsStayLatin1()
{
    QFETCH(QString, text);
    const QByteArray bytes = text.toLatin1();
    const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.encoding, Encoding::Windows1252);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.unreadBytes, 0);
    const TextCodec::EncodeResult written =
        TextCodec::encode(decoded.text, decoded.encoding, decoded.lineEnding, decoded.fileCodes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.bytes, bytes);
}

// Which encoding a text opens in, real texts (shaped after the system's message catalogues and
// change logs) and made-up ones: a Japanese reading only where it reads as Japanese, UTF-8 where
// real UTF-8 characters stand beside a few unread bytes, and what a byte-order mark names. Saved
// unchanged, each comes back byte for byte.
void TestTextCodec::textsOpenInTheirEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<int>("unread");

    const auto latin1 = [](const char *text) { return QString::fromUtf8(text).toLatin1(); };
    const auto in = [](const char *text, const char *encoding) {
        return iconvBytes(QString::fromUtf8(text), encoding);
    };
    const auto l1 = Encoding::Windows1252;
    // An accented letter inside a word is Latin-1's sign; a text with no word that needs
    // Japanese is Latin-1 too.
    QTest::newRow("Straße") << latin1("Straße\n") << l1 << 0;
    QTest::newRow("a name in an AUTHORS file")
        << latin1("The original info page and GNUification of the code were graciously provided\n"
                  "by François Pinard.\n\nEric Backus            <ericb@example.com>\n"
                  "François Pinard        <pinard@example.org>\n")
        << l1 << 0;
    QTest::newRow("change log names") << latin1("  * Patch from Dag-Erling Smørgrav and Jörg Kämpf.\n")
                                      << l1 << 0;
    QTest::newRow("swedish") << latin1("Kunde inte öppna filen %s: %s\n") << l1 << 0;
    QTest::newRow("danish, a word") << latin1("Ændring") << l1 << 0;
    QTest::newRow("portuguese") << latin1("Não foi possível abrir o ficheiro\n") << l1 << 0;
    QTest::newRow("spanish") << latin1("¿Desea continuar? Sí\n") << l1 << 0;
    QTest::newRow("french, accented capitals") << latin1("L'ÉTÉ À PARIS\n") << l1 << 0;
    // "é »" is a UTF-8 sequence by chance, among bytes that begin none.
    QTest::newRow("french quotes, one utf-8 sequence by chance")
        << latin1("dans un état «\u00a0indéterminé\u00a0»\n") << l1 << 0;
    QTest::newRow("finnish, a latin-1 word that is an euc-jp kanji")
        << latin1("EI MITÄÄN\n") << l1 << 0;
    QTest::newRow("portuguese capitals that are an euc-jp kanji")
        << latin1("Uso: %s [OPÇÃO]...\n") << l1 << 0;

    // Japanese stays Japanese: kana and kanji between ASCII letters, single kanji, half-width
    // katakana words, punctuation between Latin words.
    const auto sjis = Encoding::ShiftJis;
    const auto euc = Encoding::EucJp;
    const QString ja = ownText("ja-rain.txt");
    QTest::newRow("ja fixture, shift_jis") << iconvBytes(ja, "SHIFT_JIS") << sjis << 0;
    QTest::newRow("ja fixture, euc-jp") << iconvBytes(ja, "EUC-JP") << euc << 0;
    QTest::newRow("ja fixture, iso-2022-jp") << iconvBytes(ja, "ISO-2022-JP") << Encoding::Iso2022Jp
                                             << 0;
    // Names and words of second-level kanji only: no Western word is made of a letter and
    // signs glued together, or a capital right after a small letter.
    QTest::newRow("second-level kanji name, euc-jp") << in("薔薇", "EUC-JP") << euc << 0;
    QTest::newRow("second-level kanji word, euc-jp") << in("蚯蚓", "EUC-JP") << euc << 0;
    QTest::newRow("second-level kanji, one, euc-jp") << in("舅", "EUC-JP") << euc << 0;
    QTest::newRow("second-level kanji pair, euc-jp") << in("穹窿", "EUC-JP") << euc << 0;
    for (const char *word : {"躊躇", "饂飩", "蟷螂", "痙攣"}) {
        for (const char *encoding : {"SHIFT_JIS", "EUC-JP"})
            QTest::newRow(qPrintable(QStringLiteral("second-level kanji %1, %2")
                                         .arg(QString::fromUtf8(word), QString::fromUtf8(encoding))))
                << in(word, encoding) << (encoding[0] == 'S' ? sjis : euc) << 0;
    }
    // Japanese whose bytes are UTF-8 by chance, as characters no script writes so ("ͭ̾", "Ǯ",
    // "ɽ", "ʶ޷"); a Greek or Cyrillic word stays UTF-8.
    for (const char *word : {"有名", "熱", "表"})
        QTest::newRow(qPrintable(QStringLiteral("utf-8 by chance, %1, euc-jp").arg(QString::fromUtf8(word))))
            << in(word, "EUC-JP") << euc << 0;
    for (const char *word : {"ﾊｶﾞｷ"})
        QTest::newRow(qPrintable(QStringLiteral("utf-8 by chance, %1, shift_jis").arg(QString::fromUtf8(word))))
            << in(word, "SHIFT_JIS") << sjis << 0;
    QTest::newRow("a greek word, utf-8") << QByteArray("Ωμέγα") << Encoding::Utf8 << 0;
    QTest::newRow("a cyrillic word, utf-8") << QByteArray("Москва") << Encoding::Utf8 << 0;
    QTest::newRow("kana between letters, shift_jis") << in("AとB\n", "SHIFT_JIS") << sjis << 0;
    QTest::newRow("kanji between letters, shift_jis") << in("Unix系OS\n", "SHIFT_JIS") << sjis << 0;
    QTest::newRow("half-width katakana words") << in("ﾃｽﾄ ﾌｧｲﾙ\n", "SHIFT_JIS") << sjis << 0;
    QTest::newRow("a kanji alone, shift_jis") << in("猫", "SHIFT_JIS") << sjis << 0;
    // The same bytes as the kanji of a quote or an ellipsis a byte short: in Japanese, alone or
    // beside Japanese, they are kanji.
    QTest::newRow("second-level kanji of e2 xx alone, shift_jis")
        << in("笙", "SHIFT_JIS") << sjis << 0;
    QTest::newRow("second-level kanji of e2 xx beside kana, shift_jis")
        << in("Ver 2 の筥\n", "SHIFT_JIS") << sjis << 0;
    // Its second bytes are capitals around "Ø" (C3 98): no Latin word.
    QTest::newRow("a name whose second bytes are letters, shift_jis")
        << in("宇津呂", "SHIFT_JIS") << sjis << 0;
    QTest::newRow("a kanji alone, euc-jp") << in("犬", "EUC-JP") << euc << 0;
    QTest::newRow("single kanji among ascii, euc-jp") << in("%Y年%m月%d日\n", "EUC-JP") << euc << 0;
    QTest::newRow("punctuation between latin words, euc-jp")
        << in("LIMIT、OFFSETを含むビューは更新できません。\n", "EUC-JP") << euc << 0;
    QTest::newRow("a message, shift_jis") << in("ファイル「%s」を開けません\n", "SHIFT_JIS") << sjis << 0;
    QTest::newRow("a message, euc-jp") << in("ファイル「%s」を開けません\n", "EUC-JP") << euc << 0;

    // Half-width katakana read the other way are kanji: "ﾃﾞｰﾀ" with its voiced mark in place,
    // and EUC-JP's two-byte half-width kana, which Shift_JIS reads as kanji of one row.
    QTest::newRow("half-width word, shift_jis") << BYTES("\xc3\xde\xb0\xc0") << sjis << 0;
    QTest::newRow("half-width word, euc-jp") << in("ﾃﾞｰﾀ", "EUC-JP") << euc << 0;
    // Which reading is likelier Japanese: half-width kana in the order Japanese puts them
    // against two kanji seldom written together, and the other way round, kanji of a word
    // against kana that no word strings so ("ﾃﾏｿﾞ", "ｾｮｻﾞ").
    // Two common kanji that no word writes together ("温折", "下芹", "君餅") against a word in
    // half-width kana; kanji that words do write together stay kanji.
    for (const char *name : {"ﾅｶﾑﾗ", "ﾌｸｼﾏ", "ｲｹﾀﾞ", "ｲｼｶﾜ", "ｷｯﾌﾟ"})
        QTest::newRow(qPrintable(QStringLiteral("half-width name %1, shift_jis").arg(QString::fromUtf8(name))))
            << in(name, "SHIFT_JIS") << sjis << 0;
    for (const char *word : {"地図", "小枝", "下図", "家族", "写真", "技術"})
        QTest::newRow(qPrintable(QStringLiteral("kanji word %1, euc-jp").arg(QString::fromUtf8(word))))
            << in(word, "EUC-JP") << euc << 0;
    QTest::newRow("half-width csv, euc-jp")
        << in("3599,ﾌﾂｳ,611725\r\n7350,ｺｳｻﾞ,419752\r\n", "EUC-JP") << euc << 0;
    // "追加しました。" cut in its last character: in Shift_JIS half-width kana, "ﾄﾉｲﾃ､ｷ､ﾞ､ｷ､ｿ｡".
    QTest::newRow("euc-jp cut in its last character")
        << BYTES("\xc4\xc9\xb2\xc3\xa4\xb7\xa4\xde\xa4\xb7\xa4\xbf\xa1") << euc << 1;
    // EUC-JP missing a byte, whose Western reading is letters and signs glued together:
    // "特殊な表示処理を行います。" without the second byte of its second character.
    QTest::newRow("euc-jp line missing a byte")
        << BYTES("\xc6\xc3\xbc\xa4\xca\xc9\xbd\xbc\xa8\xbd\xe8\xcd\xfd\xa4\xf2\xb9\xd4\xa4"
                 "\xa4\xa4\xde\xa4\xb9\xa1\xa3")
        << euc << 1;

    // Short Japanese cut inside its last character, or missing a byte: the reading that leaves
    // that byte unread and the rest ordinary Japanese, not a whole one of half-width kana that
    // repeat a byte at every other place or break how kana follow each other
    // ("ﾊﾂｸ､ｷ､ﾞ､ｷ､ｿ｡｣"), rare kanji, Western signs ("¥á¥â¥", "ƒtƒ@ƒCƒ") or UTF-8 made by
    // chance.
    const struct
    {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
    } lost[] = {
        {"メモリ", BYTES("\xa5\xe1\xa5\xe2\xa5"), euc},
        // In Shift_JIS half-width kana glued to rare kanji, and a bare "､" for "の".
        {"画面の表示", BYTES("\xb2\xe8\xcc\xcc\xa4\xce\xc9\xbd\xbc"), euc},
        {"設定の変更", BYTES("\xc0\xdf\xc4\xea\xa4\xce\xca\xd1\xb9"), euc},
        // Kanji alone: in Shift_JIS half-width kana, which today's Japanese seldom writes.
        {"以上", BYTES("\xb0\xca\xbe"), euc},
        {"使用中", BYTES("\xbb\xc8\xcd\xd1\xc3"), euc},
        {"保存しました。", BYTES("\xca\xc2\xb8\xa4\xb7\xa4\xde\xa4\xb7\xa4\xbf\xa1\xa3"), euc},
        {"ファイル", BYTES("\x83\x74\x83\x40\x83\x43\x83"), sjis},
        {"ください", BYTES("\x82\xad\x82\xbe\x82\xb3\x82"), sjis},
        // In UTF-8 "Ɠ" between unread bytes.
        {"%s と同じ", BYTES("%s \x82\xc6\x93\xaf\x82"), sjis},
        // In UTF-8 as many bytes unread, beside combining marks and letters of other scripts
        // that stand in no word.
        {"範囲は", BYTES("\x94\xcd\x88\xcd\x82"), sjis},
        {"変数", BYTES("\x95\xcf\x90"), sjis},
        // Kanji alone, whose bytes Shift_JIS X 0213 reads whole as rare characters.
        {"言語環境変数", BYTES("\xb8\xc0\xb8\xec\xb4\xc4\xb6\xad\xca\xd1\xbf"), euc},
    };
    for (const auto &text : lost)
        QTest::addRow("%s, a byte lost, %s", text.name,
                      text.encoding == euc ? "euc-jp" : "shift_jis")
            << text.bytes << text.encoding << 1;

    // ISO-2022-JP with a byte dropped: "これは日本語" without the last byte of its way back to
    // ASCII, or of its last kanji.
    QTest::newRow("iso-2022-jp, its last escape cut")
        << BYTES("\x1b$B$3$l$OF|K\\8l\x1b(") << Encoding::Iso2022Jp << 2;
    QTest::newRow("iso-2022-jp, a byte of its last kanji dropped")
        << BYTES("\x1b$B$3$l$OF|K\\8\x1b(B\n") << Encoding::Iso2022Jp << 1;
    // EUC-JP half-width katakana that lost a byte ("ﾃﾞｰﾀ,ｶﾅ"): Shift_JIS reads each "8e xx" pair
    // as a kanji of one row and the lone mark or kana as one more.
    QTest::newRow("euc-jp half-width csv, a mark dropped")
        << BYTES("12,\x8e\xc3\xde\x8e\xb0\x8e\xc0,3\r\n45,\x8e\xb6\x8e\xc5,6\r\n")
        << Encoding::EucJp << 1;
    QTest::newRow("euc-jp half-width csv, cut after a mark")
        << BYTES("12,\x8e\xc3\x8e\xde\x8e\xb0\x8e\xc0,3\r\n45,\x8e\xb6\x8e")
        << Encoding::EucJp << 1;
    QTest::newRow("iso-2022-jp, a kanji alone missing a byte")
        << BYTES("\x1b$B0\x1b(B") << Encoding::Iso2022Jp << 1;
    QTest::newRow("iso-2022-jp, a kanji alone missing a byte, left open")
        << BYTES("\x1b$B9") << Encoding::Iso2022Jp << 1;

    // Real UTF-8 characters and a few bytes that begin none: UTF-8.
    const auto utf8 = Encoding::Utf8;
    QTest::newRow("utf-8 characters, a latin-1 line after them")
        << QByteArray("na\xc3\xafve r\xc3\xa9sum\xc3\xa9 \xc3\xa0 la "
                      "cr\xc3\xa8me\nCaf\xe9 cr\xe8me \xe0 la fran\xe7" "aise\n")
        << utf8 << 4;
    // Unread bytes that outnumber the characters are no UTF-8 reading: Latin-1 text that holds
    // "Ã¯".
    QTest::newRow("one utf-8 character, a latin-1 line after it")
        << QByteArray("na\xc3\xafve\nCaf\xe9 cr\xe8me \xe0 la fran\xe7" "aise\n") << l1 << 0;
    QTest::newRow("utf-8 names and a latin-1 one")
        << QByteArray("Signed-off-by: Rog\xc3\xa9rio Brito\nSuggestions by S\xe9" "bastien\n") << utf8 << 1;
    QTest::newRow("utf-8 cut inside its last character")
        << QByteArray("Zo\xc3\xab, Jos\xc3\xa9 \xe2\x80\xa6 10 \xe2\x82") << utf8 << 2;
    // "独り言" and "没趣味" cut: whole Shift_JIS too, as kanji and half-width kana.
    QTest::newRow("japanese utf-8 cut inside its last character")
        << QByteArray("\xe7\x8b\xac\xe3\x82\x8a\xe8\xa8") << utf8 << 2;
    // One kanji and the lead of the next: in Shift_JIS two kanji, one of them rare ("蜷咲",
    // "鬮倡"); the cut at the end costs its reading nothing.
    QTest::newRow("japanese utf-8 word of one kanji, cut after the next lead")
        << QByteArray("\xe5\x90\x8d\xe7") << utf8 << 1;
    QTest::newRow("japanese utf-8 name of one kanji, cut after the next lead")
        << QByteArray("\xe9\xab\x98\xe7") << utf8 << 1;
    // Cut after two bytes of the next ("安" and "\xe5\xb3"): in Shift_JIS two rare kanji and a
    // half-width kana. Or read whole by EUC-JP as two rare kanji ("仲" and "\xe5": "篁峨").
    QTest::newRow("japanese utf-8 name of one kanji, cut inside the next")
        << QByteArray("\xe5\xae\x89\xe5\xb3") << utf8 << 2;
    QTest::newRow("japanese utf-8 name of one kanji, cut after the next lead, whole euc-jp")
        << QByteArray("\xe4\xbb\xb2\xe5") << utf8 << 1;
    QTest::newRow("japanese utf-8 cut after its first byte")
        << QByteArray("\xe6\xb2\xa1\xe8\xb6\xa3\xe5\x91") << utf8 << 2;
    QTest::newRow("a replacement character of its own and a latin-1 word")
        << QByteArray("Thanks to Diego Petten\xef\xbf\xbd\ncaf\xe9\n") << utf8 << 1;
    // Western UTF-8 a byte short or long beside real characters that stand in Latin words: its
    // Shift_JIS reading is half-width kana glued to letters ("ﾂｫconfigﾂｻ"), or a kanji whose
    // second byte is a letter ("ﾃ彙erpr…").
    QTest::newRow("utf-8 quotes, the lead of the last one dropped")
        << QByteArray("no se pudo leer \xc2\xab" "config\xc2\xbb ni \xc2\xab" "datos\xbb\n") << utf8
        << 1;
    QTest::newRow("utf-8 copyright line, a letter cut short")
        << QByteArray("Copyright \xc2\xa9 2024 \xc3\x89" "cole Polytechnique, "
                      "Jos\xc3 Mart\xc3\xadnez\n")
        << utf8 << 1;
    QTest::newRow("utf-8 capital umlaut, a small one missing its lead")
        << QByteArray("durch \xc3\x9c" "berpr\xbc" "fung der Datei\n") << utf8 << 1;
    QTest::newRow("utf-8 apostrophe, a section sign missing its lead")
        << QByteArray("as said in Policy \xa7" "12.3, we\xe2\x80\x99ll rely on it\n") << utf8 << 1;
    QTest::newRow("utf-8 name of two letters in a row, a latin-1 letter added")
        << QByteArray("Tom\xc3\xa1\xc5\xa1 \xe0Novak\n") << utf8 << 1;
    QTest::newRow("utf-8 letters, a latin-1 letter added")
        << QByteArray("Il fil\xe0" "e %s \xc3\xa8 pi\xc3\xb9 grande\n") << utf8 << 1;
    // As many bytes unread in EUC-JP ("端ller 暗"), but "ü" and "Š" stand in Latin words.
    // "ää" inside a word a byte short: in EUC-JP "っ" and an unread byte, glued inside a Latin
    // word.
    QTest::newRow("utf-8 letters doubled inside a word, a byte lost")
        << QByteArray("tyyppim\xa4\xc3\xa4rittely\n") << utf8 << 1;
    QTest::newRow("utf-8 names, a latin-1 byte added before a capital")
        << QByteArray("M\xc3\xbcller \xb0\xc5\xa0imon\n") << utf8 << 1;
    // The same in a long file that begins in ASCII, as change logs and manual pages do: judged
    // on the characters it holds, wherever they first come.
    QByteArray history;
    for (int entry = 0; entry < 70; ++entry)
        history += "  * Rebuild against the new toolchain, entry " + QByteArray::number(entry)
                   + " of a long history.\n";
    // A lone byte of a Western UTF-8 character, where no Western text writes it so: "€¦" or
    // "€“" (an ellipsis or a dash without its lead), a spacing accent as a word ("non ¨ un"), a
    // no-break space before a space, a soft hyphen ending a word, "º" inside a longer word, "Ã"
    // at a word's start, "Â" glued to a full stop before a letter.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int unread;
    } loneBytes[] = {
        {"an ellipsis without its lead", "[OPTION \x80\xa6]\n", 2},
        {"a dash without its lead", "Figure L.9 \x80\x93 Uncoloured tiling\n", 2},
        {"a letter as a word without its lead", "'%s' non \xa8 un nome di remoto valido\n", 1},
        {"a capital starting a line without its lead", "\x88 richiesto specificare un file\n", 1},
        {"a letter before a space without its lead", "alla velocit\xa0 massima\n", 1},
        {"a letter ending a word without its lead", "guardar el correo aqu\xad (gran problema)\n",
         1},
        {"a letter inside a word without its lead", "falta la clave p\xba" "blica\n", 1},
        {"a capital after an apostrophe without its second byte", "l'\xc3tiquette du volume\n", 1},
        {"a capital before capitals without its second byte",
         "unter \xc3" "BERSICHT angegeben\n", 1},
        {"a no-break space after a full stop without its second byte",
         "<h2>4.7.\xc2" "Client Requests</h2>\n", 1},
        // Of two accented letters in a row inside a word, one read whole and one that lost a
        // byte: in Shift_JIS a half-width kana and a kanji glued to Latin letters.
        // "Â" alone before a sign or a space, or "â" ending the text: no Western word is so.
        {"a no-break space missing its second byte before a number",
         "  * Add debian/README.source (\xc2 4.9).\n", 1},
        {"a no-break space cut at the end", ".PD 0\n.IP \"\xc2", 1},
        {"an ellipsis cut after its lead at the end", ".B dpkg [\\fIOption\\fR \xe2", 1},
        // A letter's second byte of C1 alone inside a word of small letters, which Windows-1252
        // shows as no letter of it and Shift_JIS reads as a kanji glued to Latin letters.
        {"a letter missing its lead inside a word", "Dies ist eine gro\x9f" "artige Sache\n", 1},
        {"a letter missing its lead inside a name", "Reviewed-by: Arkadiusz Mi\x9b" "kiewicz\n", 1},
        // A quote, dash or ellipsis a byte short, which Shift_JIS reads as a second-level kanji
        // alone among Latin words ("窶", "筥").
        {"an ellipsis missing its last byte", "[Var=Locale | Var] [\xe2\x80]\n", 2},
        {"an ellipsis missing its middle byte", "dpkg-divert [Option \xe2\xa6] Befehl\n", 2},
        {"a letter read whole before one missing its lead",
         "DECCRM (Standardm\xc3\xa4\x9fig aus): Steuerzeichen\n", 1},
        {"a letter missing its lead before one read whole",
         "relativ zur Schriftgr\xb6\xc3\x9f" "e des Men\xc3\xbc" "s\n", 1},
    };
    for (const auto &row : loneBytes)
        QTest::newRow(qPrintable(QStringLiteral("utf-8, %1").arg(QLatin1String(row.name))))
            << row.bytes << utf8 << row.unread;
    QTest::newRow("long utf-8 change log, a capital missing its second byte at its end")
        << history + "  * Its symbols aren\xe2\x80\x99t all meant for use; they can\xe2\x80\x99t "
                     "be hidden yet.\n\n -- \xc3tienne Mollier <emollier@example.org>\n"
        << utf8 << 1;
    QTest::newRow("long utf-8 change log, a section sign missing its lead")
        << history + "    (which Policy \xc2\xa7" "12.3 says cannot be ignored, as recommended "
                     "in Policy \xa7" "12.3).\n"
        << utf8 << 1;
    // Semicolon CSVs of Western UTF-8 that lost a byte: an amount's euro sign stands beside its
    // digits, and "‚¬" is the euro sign without its lead, not a kana ("ぎ").
    QTest::newRow("utf-8 csv, a letter missing its second byte, an amount in euros")
        << QByteArray("d\xc3lier;einschlie\xc3\x9f" "en;72287,12\xe2\x82\xac") << utf8 << 1;
    QTest::newRow("utf-8 csv, a letter missing its lead, an amount in euros")
        << QByteArray("69805,90\xe2\x82\xac;mapp\xc3\xa9" "es;EXPANSI\x93N") << utf8 << 1;
    QTest::newRow("utf-8 csv, a euro sign missing its lead")
        << QByteArray("59277,39 \x82\xac;FINALIZACI\xc3\x93N;Tail\xc3\xa0ndia") << utf8 << 2;
    // Japanese UTF-8 a byte short or long reads in Shift_JIS as rare kanji and half-width kana,
    // far less Japanese than its own reading.
    const QByteArray message = QStringLiteral("設定ファイルを開けませんでした").toUtf8();
    QTest::newRow("japanese utf-8, a byte dropped")
        << QByteArray(message).remove(7, 1) << utf8 << 2;
    QTest::newRow("japanese utf-8, a latin-1 byte added")
        << QByteArray(message).insert(12, '\xe9') << utf8 << 1;
    // Western UTF-8 missing a byte that leaves no whole character: a capital "Ã" or "Â" right
    // after a small letter, or a sign inside a word between small letters, is how it reads in
    // Windows-1252, not how Western text is written.
    QTest::newRow("utf-8 letter missing its second byte")
        << QByteArray("No se encontr\xc3 el archivo\n") << utf8 << 1;
    QTest::newRow("utf-8 letter missing its second byte, inside a word")
        << QByteArray("Param\xc3tres invalides\n") << utf8 << 1;
    QTest::newRow("utf-8 letter missing its lead, inside a word")
        << QByteArray("Eintr\xa4ge konnten nicht gelesen werden\n") << utf8 << 1;
    QTest::newRow("western utf-8 cut after a lead")
        << QByteArray("Impossible de cr\xc3") << utf8 << 1;
    // Nor "Ã" as a word or before a small letter at a word's start, "¡" or "¿" after a word,
    // a sign between a capital and a small letter or at a word's start before a small letter.
    QTest::newRow("utf-8 letter as a word, missing its second byte")
        << QByteArray("Il file \xc3 vuoto\n") << utf8 << 1;
    QTest::newRow("utf-8 capital at a word's start, missing its second byte")
        << QByteArray("Datei \xc3" "bertragen\n") << utf8 << 1;
    QTest::newRow("utf-8 letter at a word's end, missing its lead")
        << QByteArray("La red est\xa1 lista\n") << utf8 << 1;
    QTest::newRow("utf-8 letter after a capital, missing its lead")
        << QByteArray("F\xbcr alle Dateien\n") << utf8 << 1;
    QTest::newRow("utf-8 letter at a word's start, missing its lead")
        << QByteArray("Le fichier \xa9tait vide\n") << utf8 << 1;
    // Nor a capital "Ã" between a capital and a small letter, "Å" or "Ä" right after a small
    // letter (the leads of Central European letters), a currency sign ending a word.
    QTest::newRow("utf-8 name missing a second byte after its capital")
        << QByteArray("J\xc3rgen Schmidt\n") << utf8 << 1;
    QTest::newRow("polish name cut after a lead") << QByteArray("Micha\xc5") << utf8 << 1;
    QTest::newRow("utf-8 paragraph cut after a capital's lead")
        << QByteArray("commit 0123abcd\nAuthor: J\xc3") << utf8 << 1;
    QTest::newRow("finnish name cut after an accented letter")
        << QByteArray("Jukka Hyv\xc3\xa4\xc3") << utf8 << 1;
    QTest::newRow("czech name missing a second byte")
        << QByteArray("Bed\xc5ich Smetana\n") << utf8 << 1;
    QTest::newRow("utf-8 word missing a lead at its end") << QByteArray("ik\xa4") << utf8 << 1;
    // A curly apostrophe a byte short inside a word: "lâ™ordre", "d€™album".
    QTest::newRow("utf-8 apostrophe missing its middle byte")
        << QByteArray("l\xe2\x99" "ordre del dia\n") << utf8 << 2;
    QTest::newRow("utf-8 apostrophe missing its lead")
        << QByteArray("d\x80\x99" "album\n") << utf8 << 2;
    // Half-width katakana whose pairs are also UTF-8 letters or signs stay Shift_JIS.
    QTest::newRow("half-width katakana that pair into utf-8 letters")
        << in("ﾃｨｰﾁｬｰ ﾊﾟｰﾃｨｰ ﾒﾆｭｰ\n", "SHIFT_JIS") << sjis << 0;
    QTest::newRow("half-width katakana csv, a pair that is a utf-8 sign")
        << in("1203,ﾂｴ,5521\r\n1204,ﾊｲｶ,5522\r\n1205,ﾅｲﾖｳ,5523\r\n", "SHIFT_JIS") << sjis << 0;
    // A byte-order mark names the encoding whatever follows it.
    QTest::newRow("utf-8 mark, ascii and a stray byte")
        << QByteArray("\xef\xbb\xbfplain text\xff\n") << Encoding::Utf8Bom << 1;
    QTest::newRow("utf-16 mark and an odd last byte")
        << QByteArray("\xff\xfeH\0i\0\n\0!", 9) << Encoding::Utf16LE << 1;
}

void TestTextCodec::textsOpenInTheirEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(int, unread);
    QVERIFY(!bytes.isEmpty());
    const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.unreadBytes, unread);
    QCOMPARE(decoded.text.count(QChar(0xFFFD)), unread + (bytes.contains("\xef\xbf\xbd") ? 1 : 0));
    QVERIFY(!decoded.looksBinary);
    if (encoding == Encoding::Windows1252)
        QCOMPARE(decoded.text, QString::fromLatin1(bytes));
    const TextCodec::EncodeResult written =
        TextCodec::encode(decoded.text, decoded.encoding, decoded.lineEnding, decoded.fileCodes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.encoding, encoding);
    QCOMPARE(written.bytes.toHex(' '), bytes.toHex(' '));
}

// An unread byte goes with its mark through edits and undo; a mark typed by the user is a
// character like any other.
void TestTextCodec::damagedTextsEdited_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("edits");  // as applyEdits() takes them
    QTest::addColumn<EncodeStatus>("status");
    QTest::addColumn<QByteArray>("saved");

    const auto ok = EncodeStatus::Ok;
    // "日本語のメモ\ncaf\xe9\n": the mark at 10.
    const QByteArray u8 = BYTES("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\xa1\xe3\x83\xa2\n");
    const QByteArray utf8 = u8 + "caf\xe9\n";
    QTest::newRow("utf-8, typed on both sides of the byte")
        << utf8 << QStringList{"10:0:y", "12:0:z"} << ok << u8 + "cafy\xe9z\n";
    QTest::newRow("utf-8, the byte deleted") << utf8 << QStringList{"10:1:"} << ok << u8 + "caf\n";
    QTest::newRow("utf-8, the byte deleted and undone")
        << utf8 << QStringList{"10:1:", "0:0:x", "undo 0:1:", "undo 10:0:\uFFFD"} << ok << utf8;
    QTest::newRow("utf-8, the byte deleted, undone and redone")
        << utf8 << QStringList{"10:1:", "undo 10:0:\uFFFD", "redo 10:1:"} << ok << u8 + "caf\n";
    QTest::newRow("utf-8, the byte typed over with a mark")
        << utf8 << QStringList{"10:1:\uFFFD"} << ok << u8 + "caf\xef\xbf\xbd\n";
    QTest::newRow("utf-8, a mark pasted at the start")
        << utf8 << QStringList{"0:0:\uFFFD"} << ok << "\xef\xbf\xbd" + utf8;

    // "日本語のメモ\n" and the lead byte of a character cut off: the mark at 7.
    const QByteArray s = BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\n");
    const QByteArray sjis = s + "\x82";
    QTest::newRow("shift_jis, typed at both ends")
        << sjis << QStringList{"0:0:x", "9:0:!"} << ok << "x" + sjis + "!";
    QTest::newRow("shift_jis, the byte deleted and undone")
        << sjis << QStringList{"7:1:", "undo 7:0:\uFFFD"} << ok << sjis;
    // 0x82 0x31 is no character: the byte and the digit read back apart.
    QTest::newRow("shift_jis, a digit typed after the byte")
        << sjis << QStringList{"8:0:1"} << ok << sjis + "1";

    // Both codes of ∵ (0x81E6, IBM 0xFA5B) in a file cut short: each keeps its own.
    const QByteArray mixed = s + BYTES("\x81\xe6\xfa\x5b\xfa\x5b\n\x82");
    QTest::newRow("shift_jis, two codes of one character, cut short")
        << mixed << QStringList{"0:0:x", "11:0:y"} << ok << "x" + s + BYTES("\x81\xe6\xfa\x5b\xfa\x5by\n\x82");

    // "日本語のメモ\n" and a lone 0xA4.
    const QByteArray e = BYTES("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xe1\xa5\xe2\n");
    const QByteArray euc = e + "\xa4";
    QTest::newRow("euc-jp, typed at both ends")
        << euc << QStringList{"0:0:x", "9:0:y"} << ok << "x" + euc + "y";
    QTest::newRow("euc-jp, the byte deleted, typed again, undone twice")
        << euc << QStringList{"7:1:", "7:0:z", "undo 7:1:", "undo 7:0:\uFFFD"} << ok << euc;
}

void TestTextCodec::damagedTextsEdited()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, edits);
    QFETCH(EncodeStatus, status);
    QFETCH(QByteArray, saved);
    const TextCodec::DecodedText read = TextCodec::decode(bytes);
    QVERIFY(read.encoding != Encoding::Windows1252);
    QString text = read.text;
    TextCodec::FileCodes codes = read.fileCodes;
    applyEdits(text, codes, edits);
    const TextCodec::EncodeResult written =
        TextCodec::encode(text, read.encoding, read.lineEnding, codes);
    QCOMPARE(written.bytes.toHex(' '), saved.toHex(' '));
    QCOMPARE(written.status, status);
    // Whatever was written reads back as the text.
    QCOMPARE(TextCodec::decode(written.bytes).text, text);
}

// Every save writes the bytes the file held unread back as they were, in the file's encoding
// and where the text goes to UTF-8 for a character the encoding cannot hold. An unread byte that
// would read back joined to what an edit put after it is left out, that byte alone, and its line
// is told; the next save leaves it out again without a word.
void TestTextCodec::editsBesideUnreadBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("edits");  // as applyEdits() takes them
    QTest::addColumn<EncodeStatus>("status");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QList<int>>("leftOutLines");
    QTest::addColumn<int>("unreadKept");  // in a text that went to UTF-8

    const auto ok = EncodeStatus::Ok;
    const auto cannotHold = EncodeStatus::CannotHold;
    // "日本語のメモ\n" in each encoding.
    const QByteArray u = BYTES("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\xa1\xe3\x83\xa2\n");
    const QByteArray s = BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\n");
    const QByteArray e = BYTES("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xe1\xa5\xe2\n");

    // Cut inside its last character: 0xA4 0xA4 0xA4 would read as "い" and a lone byte.
    QTest::newRow("euc-jp cut short, a kana typed after the lone byte")
        << e + "\xa4" << QStringList{"8:0:い"} << ok << e + "\xa4\xa4" << QList<int>{2} << 0;
    // 0xA4 0xA5 0xE1 reads best as the lone byte and "メ", as typed: nothing gives way.
    // 0xA4 0xA5 is "ぅ" to every plain reader, though the program would line them up anew.
    QTest::newRow("euc-jp cut short, a kana typed that the lone byte would join")
        << e + "\xa4" << QStringList{"8:0:メ"} << ok << e + "\xa5\xe1" << QList<int>{2} << 0;
    QTest::newRow("euc-jp cut short, a letter typed after the lone byte")
        << e + "\xa4" << QStringList{"8:0:x"} << ok << e + "\xa4x" << QList<int>{} << 0;
    // A stray lead byte before a line break: 0x82 0x61 would read as "ｂ".
    const QByteArray stray = s.chopped(1) + "\x82\n";
    QTest::newRow("shift_jis, a letter typed after a stray byte")
        << stray << QStringList{"7:0:a"} << ok << s.chopped(1) + "a\n" << QList<int>{1} << 0;
    QTest::newRow("shift_jis, a line typed after a stray byte")
        << stray << QStringList{"8:0:abc\n"} << ok << stray + "abc\n" << QList<int>{} << 0;
    // UTF-8 for a character Shift_JIS cannot hold; the unread byte stays what it was.
    QTest::newRow("shift_jis, a latin letter typed")
        << s + "\x82" << QStringList{"8:0:é"} << cannotHold << u + "\x82\xc3\xa9" << QList<int>{}
        << 1;
    QTest::newRow("shift_jis, a mark typed")
        << s + "\x82" << QStringList{"0:0:\uFFFD"} << cannotHold << "\xef\xbf\xbd" + u + "\x82"
        << QList<int>{} << 1;
    // The damaged Shift_JIS text a fuzzer found, through the undo steps the text area told: two
    // undos at the end of the text went untold, and the next one is as much longer as the
    // step on top, elsewhere.
    const QByteArray fuzzed = QByteArray::fromHex("82ee9ddf82e792907efd82f082dae8b882649be895ee82dc82bd"
                                                  "6336ed7dc4cf2a82cb");
    QTest::newRow("shift_jis, undos the text area did not tell")
        << fuzzed
        << QStringList{"12:0:b", "1:1:", "+1:1:", "+1:1:", "18:1:", "15:1:", "+15:1:", "+15:1:",
                       "silent 15:0:ﾄﾏ*", "silent 18:0:ね", "undo 1:0:旻ら註", "undo 12:1:"}
        << ok << fuzzed << QList<int>{} << 0;
    QTest::newRow("shift_jis, the fuzzed text shortened")
        << fuzzed << QStringList{"0:5:", "2:14:"} << ok << BYTES("\xfd\x82\xf0") << QList<int>{}
        << 0;

    const QString ja = ownText("ja-rain.txt");
    QVERIFY(!ja.isEmpty());
    const QByteArray utf8 = ja.toUtf8();
    const qsizetype n = ja.size();
    const int lastLine = int(ja.count(u'\n')) + 1;
    // cp1252 quotes and dash, a byte no UTF-8 holds, and "é" with an x inside.
    const QByteArray six = utf8 + "\x93quoted\x94 \x96 \xf8 \xc3x\xa9\n";
    QTest::newRow("utf-8, two of six unread bytes brought together")
        << six << QStringList{QString::number(n + 14) + ":1:"} << ok
        << utf8 + "\x93quoted\x94 \x96 \xf8 \xa9\n" << QList<int>{lastLine} << 0;
    QTest::newRow("utf-8, typed beside an unread byte")
        << six << QStringList{QString::number(n) + ":0:x", QString::number(n + 2) + ":0:y"} << ok
        << utf8 + "x\x93yquoted\x94 \x96 \xf8 \xc3x\xa9\n" << QList<int>{} << 0;
    // UTF-16's odd last byte (0x21) before a character typed after it would read back as one
    // unit with its first byte: it gives way as any unread byte does.
    const QByteArray odd = BYTES("\xff\xfeH\x00i\x00\n\x00!");
    QTest::newRow("utf-16, typed after the odd last byte")
        << odd << QStringList{"4:0:x"} << ok << BYTES("\xff\xfeH\x00i\x00\n\x00x\x00")
        << QList<int>{2} << 0;
    QTest::newRow("utf-16 big-endian, typed after the odd last byte")
        << BYTES("\xfe\xff\x00H\x00i\x00\n!") << QStringList{"4:0:x"} << ok
        << BYTES("\xfe\xff\x00H\x00i\x00\n\x00x") << QList<int>{2} << 0;
    QTest::newRow("utf-16, typed before the odd last byte")
        << odd << QStringList{"3:0:x"} << ok << BYTES("\xff\xfeH\x00i\x00\n\x00x\x00!")
        << QList<int>{} << 0;
    // What is left is too little for detection to tell it UTF-8: it is written back all the same.
    const QByteArray munich = utf8 + "Gr\xfc\xdf" "e aus M\xfcnchen\n";
    // "今日は会議があります。\n明日も。\n" in ISO-2022-JP that lost the second byte of 今: the
    // reader reads its first line's pairs a byte off, as kanji, symbols and user-defined
    // characters. An edit on that line writes the bytes it held as they were.
    const QByteArray jis = QByteArray::fromHex("1b24423a467c244f3271354424" "2c2422246a245e243921231b28420a")
                           + QByteArray::fromHex("1b24424c40467c246221231b28420a");
    QTest::newRow("iso-2022-jp lost a byte, a letter typed at the end of the damaged line")
        << jis << QStringList{"LINE1END:0:x"} << ok
        << QByteArray::fromHex("1b24423a467c244f3271354424" "2c2422246a245e243921231b284278") + "\n"
               + QByteArray::fromHex("1b24424c40467c246221231b28420a")
        << QList<int>{} << 0;
    QTest::newRow("utf-8, its first lines deleted")
        << munich << QStringList{"0:" + QString::number(n) + ":"} << ok
        << BYTES("Gr\xfc\xdf" "e aus M\xfcnchen\n") << QList<int>{} << 0;
}

void TestTextCodec::editsBesideUnreadBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, edits);
    QFETCH(EncodeStatus, status);
    QFETCH(QByteArray, saved);
    QFETCH(QList<int>, leftOutLines);
    QFETCH(int, unreadKept);
    const TextCodec::DecodedText read = TextCodec::decode(bytes);
    QVERIFY(read.unreadBytes > 0);
    QString text = read.text;
    TextCodec::FileCodes codes = read.fileCodes;
    edits.replaceInStrings(QStringLiteral("LINE1END"), QString::number(text.indexOf(u'\n')));
    applyEdits(text, codes, edits);
    const TextCodec::EncodeResult first = TextCodec::encode(text, read.encoding, read.lineEnding, codes);
    if (status == EncodeStatus::Ok)
        QCOMPARE(first.unheld, QString());
    QCOMPARE(first.status, status);
    const TextCodec::EncodeResult written = savedAsAsked(text, read.encoding, read.lineEnding, codes);
    QCOMPARE(written.bytes.toHex(' '), saved.toHex(' '));
    QCOMPARE(written.encoding, status == EncodeStatus::Ok ? read.encoding : Encoding::Utf8);
    QCOMPARE(QList<int>(written.leftOutLines.begin(), written.leftOutLines.end()), leftOutLines);
    QCOMPARE(written.unreadKept, unreadKept);

    // Saved again with the codes that save gave: the same bytes, and nothing more to tell.
    const TextCodec::EncodeResult again =
        TextCodec::encode(text, written.encoding, read.lineEnding, written.fileCodes);
    QCOMPARE(again.bytes.toHex(' '), saved.toHex(' '));
    QCOMPARE(again.status, EncodeStatus::Ok);
    QVERIFY(again.leftOutLines.empty());
}

// The text the iconv program reads from the bytes in the encoding, skipping what it cannot read.
QString iconvReading(const QByteArray &bytes, const char *encoding)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-c"), QStringLiteral("-f"),
                                          QString::fromLatin1(encoding), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8")});
    if (!iconv.waitForStarted(hangGuardMs))
        return QStringLiteral("<iconv did not start>");
    iconv.write(bytes);
    iconv.closeWriteChannel();
    if (!waitForEnd(iconv) || iconv.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("<iconv failed>");
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

// An unread byte stays apart from what is typed beside it for every plain left-to-right reader
// of the encoding, in each table the program reads it with (the C library's converters here),
// and for the program's own next opening; where one would join it, that byte gives way and its
// line is told. Characters the file already held are never asked about.
void TestTextCodec::unreadBytesReadApartEverywhere_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("chosen");
    QTest::addColumn<QStringList>("edits");  // as applyEdits() takes them
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QList<int>>("leftOutLines");
    QTest::addColumn<QString>("typed");  // what every reader must read back

    // "日本語のメモ\nしました" cut in its last character: a lone 0xA1.
    const QByteArray e = BYTES("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xe1\xa5\xe2\n"
                               "\xa4\xb7\xa4\xde\xa4\xb7\xa4\xbf");
    QTest::newRow("euc-jp cut short, a kana pasted after the lone byte")
        << e + "\xa1" << Encoding::EucJp << QStringList{"12:0:メ"} << e + "\xa5\xe1"
        << QList<int>{2} << "メ";
    QTest::newRow("euc-jp cut short, a letter typed after the lone byte")
        << e + "\xa1" << Encoding::EucJp << QStringList{"12:0:x"} << e + "\xa1x" << QList<int>{}
        << "x";
    // 日本語 and a lone lead byte: 0x88 0x61 is a kanji of JIS X 0213.
    const QByteArray s = BYTES("\x93\xfa\x96\x7b\x8c\xea");
    QTest::newRow("shift_jis lone lead byte, a letter typed after it")
        << s + "\x88" << Encoding::ShiftJis << QStringList{"4:0:a"} << s + "a" << QList<int>{1}
        << "a";
    QTest::newRow("shift_jis lone lead byte, a line typed after it")
        << s + "\x88" << Encoding::ShiftJis << QStringList{"4:0:\na"} << s + "\x88\na"
        << QList<int>{} << "a";
    // 賛, a user-defined character, an unread byte, an IBM kanji and an unread byte: with a kana
    // typed, detection would read the bytes whole as EUC-JIS-2004 ("賛あ欵≶賛"); the last byte
    // gives way, and they read as they were.
    const QByteArray userDefined = BYTES("\xbb\xbf\xf6\xbf\xa2\xef\xbb\xbf");
    QTest::newRow("euc-jp with a user-defined character, a kana typed")
        << userDefined << Encoding::EucJp << QStringList{"1:0:あ"}
        << BYTES("\xbb\xbf\xa4\xa2\xf6\xbf\xa2\xef\xbb") << QList<int>{1} << "あ";
    // 修理 and a lone byte: 理 deleted, 修 is as it was.
    QTest::newRow("euc-jp with a lone byte, the kanji before it deleted")
        << BYTES("\xbd\xa4\xcd\xfd\xbb") << Encoding::EucJp << QStringList{"1:1:"}
        << BYTES("\xbd\xa4\xbb") << QList<int>{} << "";
    // "どこで生れたかとんと見当がつかぬ。" that lost its first byte; "a" typed before 見.
    const QByteArray lost = QByteArray::fromHex("c9a4b3a4c7c0b8a4eca4bfa4aba4c8a4f3a4c8b8abc5f6a4aca4c4a4aba4cca1a3");
    const std::optional<TextCodec::DecodedText> lostRead = TextCodec::decode(lost, Encoding::EucJp);
    QVERIFY(lostRead && lostRead->text.contains(u'見'));
    const qsizetype mi = lostRead->text.indexOf(u'見');
    QTest::newRow("euc-jp that lost its first byte, a letter typed inside")
        << lost << Encoding::EucJp << QStringList{QString::number(mi) + ":0:a"}
        << lost.first(19) + "a" + lost.sliced(19) << QList<int>{} << "a見当";
    // Typed right after the unread byte the reading placed: the program's reading of the run
    // before the letter lines its bytes up anew, and reads "匹" where the file had a byte apart.
    const qsizetype mark = lostRead->text.indexOf(QChar(0xFFFD));
    QTest::newRow("euc-jp that lost its first byte, a letter typed after its unread byte")
        << lost << Encoding::EucJp << QStringList{QString::number(mark + 1) + ":0:a"}
        << lost.first(13) + "a" + lost.sliced(13) << QList<int>{} << "aとんと";
    // "café", then a Latin-1 line "ÉÉ °" read as UTF-8: the space deleted, 0xC9 0xB0 would be
    // one character; the last byte alone gives way.
    QTest::newRow("utf-8 with a latin-1 line, two unread bytes brought together")
        << BYTES("caf\xc3\xa9\n\xc9\xc9 \xb0\n") << Encoding::Utf8 << QStringList{"7:1:"}
        << BYTES("caf\xc3\xa9\n\xc9\xc9\n") << QList<int>{2} << "caf\u00e9\n";
    QTest::newRow("utf-8 with two damaged lines, two unread bytes brought together")
        << BYTES("X\xff\n\xc9\xc9 \xb0\n") << Encoding::Utf8 << QStringList{"5:1:"}
        << BYTES("X\xff\n\xc9\xc9\n") << QList<int>{2} << "X";
}

void TestTextCodec::unreadBytesReadApartEverywhere()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, chosen);
    QFETCH(QStringList, edits);
    QFETCH(QByteArray, saved);
    QFETCH(QList<int>, leftOutLines);
    QFETCH(QString, typed);
    const std::optional<TextCodec::DecodedText> read = TextCodec::decode(bytes, chosen);
    QVERIFY(read);
    QVERIFY(read->unreadBytes > 0);
    QString text = read->text;
    TextCodec::FileCodes codes = read->fileCodes;
    applyEdits(text, codes, edits);
    const TextCodec::EncodeResult written =
        TextCodec::encode(text, read->encoding, read->lineEnding, codes);
    QCOMPARE(written.unheld, QString());
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.bytes.toHex(' '), saved.toHex(' '));
    QCOMPARE(QList<int>(written.leftOutLines.begin(), written.leftOutLines.end()), leftOutLines);

    // Every plain reader of the encoding reads what was typed.
    const QList<const char *> readers =
        chosen == Encoding::ShiftJis ? QList<const char *>{"CP932", "SHIFT_JISX0213"}
        : chosen == Encoding::EucJp  ? QList<const char *>{"EUC-JP", "EUC-JP-MS", "EUC-JISX0213"}
                                     : QList<const char *>{"UTF-8"};
    for (const char *reader : readers)
        QVERIFY2(iconvReading(written.bytes, reader).contains(typed), reader);
    // So does the program's next opening, with the encoding chosen or not (which may line up
    // anew the bytes of a run that lost one).
    // A save whose bytes detection takes for another encoding says so.
    QVERIFY(TextCodec::decode(written.bytes).text.contains(typed) || written.detectedAs);
    QVERIFY(TextCodec::decode(written.bytes, chosen)->text.contains(typed));
    // Written as UTF-8, as a save that falls back to it writes, every unread byte goes back as
    // it was (or gives way as here), never as U+FFFD.
    if (chosen == Encoding::Utf8) {
        const TextCodec::EncodeResult utf8 =
            TextCodec::encodeAsUtf8(text, read->lineEnding, codes);
        // With a mark where detection would read the bytes otherwise.
        const QByteArray unmarked = utf8.bytes.startsWith("\xef\xbb\xbf") ? utf8.bytes.sliced(3)
                                                                           : utf8.bytes;
        QCOMPARE(unmarked.toHex(' '), saved.toHex(' '));
    }
}

// Random small files holding unread bytes, random edits of characters their encoding holds:
// no save asks about a character, and one that asks, for a character typed that the encoding
// cannot hold, names that character; the save that then goes to UTF-8 writes every unread byte
// as a byte, never as U+FFFD.
void TestTextCodec::editsNeverAskAboutUntouchedText()
{
    struct Kind
    {
        Encoding encoding;
        std::vector<QByteArray> pieces;
    };
    const std::vector<Kind> kinds = {
        {Encoding::Utf8, {"a", " ", "\n", "\xc3\xa9", "\xe6\x97\xa5", "\xe3\x81\x82", "\xc9",
                          "\xb0", "\xff", "\xe3\x81", "\xc3"}},
        {Encoding::ShiftJis, {"a", " ", "\n", "\x93\xfa", "\x82\xa0", "\x8c\xea", "\xb1", "\x88",
                              "\x82", "\xfd", "\x80"}},
        {Encoding::EucJp, {"a", " ", "\n", "\xc6\xfc", "\xa4\xa2", "\xb8\xec", "\x8e\xb1", "\xa1",
                           "\xa4", "\xbb", "\xf6\xbf", "\xa2\xef", "\x8f"}},
        // Kanji, kana and punctuation of ISO-2022-JP, some cut to a byte, between its escapes.
        {Encoding::Iso2022Jp, {"\x1b$B", "\x1b(B", "a", "\n", "0!", "3:", "$\"", "F|", "!#", "#",
                               "$", "u", "-"}},
    };
    const std::vector<QString> typed = {"a", "\n", "あ", "見", "日本", "メ", "ｱ"};
    std::mt19937 random(66);
    int saved = 0, asked = 0, checkedByIconv = 0, readersChecked = 0;
    for (int round = 0; round < 4000; ++round) {
        const Kind &kind = kinds[round % kinds.size()];
        QByteArray bytes = kind.encoding == Encoding::Iso2022Jp ? "\x1b$B" : "";
        for (int k = 1 + int(random() % 6); k > 0; --k)
            bytes += kind.pieces[random() % kind.pieces.size()];
        const std::optional<TextCodec::DecodedText> read = TextCodec::decode(bytes, kind.encoding);
        if (!read || !read->unreadBytes)
            continue;
        QString text = read->text;
        TextCodec::FileCodes codes = read->fileCodes;
        QStringList edits;
        bool unheldTyped = false;
        // In ISO-2022-JP, whose lines are written apart, one edit within a line: two on one
        // damaged line, or one that joins or breaks its lines, may still come back otherwise.
        const bool jis = kind.encoding == Encoding::Iso2022Jp;
        for (int edit = 1 + int(random() % (jis ? 1u : 2u)); edit > 0; --edit) {
            const qsizetype at = qsizetype(random() % unsigned(text.size() + 1));
            qsizetype removed = std::min(qsizetype(random() % 2), text.size() - at);
            QString added = random() % 3 ? typed[random() % typed.size()] : QString();
            if (jis && (added.contains(u'\n') || (removed && text[at] == u'\n'))) {
                added.clear();
                removed = 0;
            }
            if (random() % 8 == 0) {
                added = QStringLiteral("한");
                unheldTyped = true;
            }
            edits << QStringLiteral("%1:%2:%3").arg(at).arg(removed).arg(added);
        }
        applyEdits(text, codes, edits);
        // A damaged ISO-2022-JP text is read so only while its unread bytes are few beside its
        // Japanese characters; an edit that leaves it none, or too few, is another matter.
        if (kind.encoding == Encoding::Iso2022Jp) {
            const qsizetype marks = text.count(QChar(0xFFFD));
            const qsizetype japanese = std::count_if(text.begin(), text.end(), [](QChar c) {
                return c.unicode() >= 0x80 && c.unicode() != 0xFFFD;
            });
            if (!marks || marks > japanese + 1)
                continue;
        }
        // ISO-2022-JP holds half-width kana only where its file used their escape.
        const bool kanaUnheld = kind.encoding == Encoding::Iso2022Jp;
        unheldTyped = text.contains(u'한') || (kanaUnheld && text.contains(u'ｱ'));
        const TextCodec::EncodeResult written =
            TextCodec::encode(text, read->encoding, read->lineEnding, codes);
        const QString shown = QString::fromLatin1(bytes.toHex(' ')) + " edited " + edits.join(u' ');
        if (written.status == EncodeStatus::CannotHold) {
            ++asked;
            QVERIFY2(written.unheld == QStringLiteral("한")
                         || (kanaUnheld && written.unheld == QStringLiteral("ｱ")),
                     qPrintable(shown + " asks about " + written.unheld));
            QVERIFY2(unheldTyped, qPrintable(shown));
            const TextCodec::EncodeResult utf8 =
                TextCodec::encodeAsUtf8(text, read->lineEnding, codes);
            QVERIFY2(!utf8.bytes.contains("\xef\xbf\xbd"), qPrintable(shown + " wrote " + QString::fromLatin1(utf8.bytes.toHex(' '))));
        } else {
            ++saved;
            QVERIFY2(written.status == EncodeStatus::Ok, qPrintable(shown));
            QVERIFY2(!unheldTyped || kind.encoding == Encoding::Utf8, qPrintable(shown));
            if (kind.encoding == Encoding::Utf8)
                QVERIFY2(!written.bytes.contains("\xef\xbf\xbd"), qPrintable(shown));
            else if (kind.encoding == Encoding::Iso2022Jp)
                QVERIFY2(TextCodec::decode(written.bytes).text == text, qPrintable(shown));
            // What was typed in Shift_JIS or EUC-JP, every plain reader of it reads that read the
            // file as the program did up to there (the C library's readers, for the first saves
            // of one character typed).
            const bool twoTables = kind.encoding == Encoding::ShiftJis
                                   || kind.encoding == Encoding::EucJp;
            const QStringList parts = edits.first().split(u':');
            if (twoTables && edits.size() == 1 && parts[1] == u"0" && !parts[2].isEmpty()
                && parts[2] != u"\n" && checkedByIconv < 120) {
                ++checkedByIconv;
                const QList<const char *> readers =
                    kind.encoding == Encoding::ShiftJis
                        ? QList<const char *>{"CP932", "SHIFT_JISX0213"}
                        // The C library's EUC-JP-MS takes 0x8F and the two bytes after it as
                        // one, whatever they are; its table is the program's own.
                        : QList<const char *>{"EUC-JP", "EUC-JISX0213"};
                const QString before =
                    read->text.first(parts[0].toLongLong()).remove(QChar(0xFFFD));
                for (const char *reader : readers) {
                    if (!iconvReading(bytes, reader).startsWith(before))
                        continue;
                    ++readersChecked;
                    QVERIFY2(iconvReading(written.bytes, reader).contains(parts[2]),
                             qPrintable(shown + " in " + reader + " wrote "
                                        + QString::fromLatin1(written.bytes.toHex(' '))));
                }
            }
        }
    }
    QVERIFY(checkedByIconv > 100);
    QVERIFY(readersChecked > 150);
    QVERIFY(saved > 500);
    QVERIFY(asked > 50);
}

// A save never guesses: an edit that removes or adds only characters the file's encoding holds
// writes the text in that encoding, whatever detection would make of what is left.
void TestTextCodec::editsKeepTheEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");  // as the file opens
    QTest::addColumn<QStringList>("edits");  // as applyEdits() takes them
    QTest::addColumn<QByteArray>("saved");

    // 佐藤 with its first character deleted: 藤 alone.
    const QByteArray sato = BYTES("\xba\xb4\xc6\xa3\n");
    QTest::newRow("euc-jp name, first character deleted")
        << sato << Encoding::EucJp << QStringList{"0:1:"} << BYTES("\xc6\xa3\n");
    QTest::newRow("euc-jp name, a kana typed")
        << sato << Encoding::EucJp << QStringList{"2:0:さん"} << BYTES("\xba\xb4\xc6\xa3\xa4\xb5\xa4\xf3\n");
    // "3599,ﾌﾂｳ,611725\r\n7350,ｺｳｻﾞ,419752\r\n" in Shift_JIS half-width katakana.
    const QByteArray csv = BYTES("3599,\xcc\xc2\xb3,611725\r\n7350,\xba\xb3\xbb\xde,419752\r\n");
    QTest::newRow("shift_jis katakana csv, a kana deleted")
        << csv << Encoding::ShiftJis << QStringList{"6:1:"}
        << BYTES("3599,\xcc\xb3,611725\r\n7350,\xba\xb3\xbb\xde,419752\r\n");
    QTest::newRow("shift_jis katakana csv, a kana typed")
        << csv << Encoding::ShiftJis << QStringList{"8:0:ｱ"}
        << BYTES("3599,\xcc\xc2\xb3\xb1,611725\r\n7350,\xba\xb3\xbb\xde,419752\r\n");
    // Windows punctuation in the Western single-byte encoding: every quote stays its byte.
    const QByteArray windows = BYTES("Don\x92t stop \x93now\x94 ok");
    QTest::newRow("western, a space deleted")
        << windows << Encoding::Windows1252 << QStringList{"16:1:"}
        << BYTES("Don\x92t stop \x93now\x94ok");
    QTest::newRow("western, everything but a quote deleted")
        << windows << Encoding::Windows1252 << QStringList{"4:16:"} << BYTES("Don\x92");
}

void TestTextCodec::editsKeepTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QStringList, edits);
    QFETCH(QByteArray, saved);
    const TextCodec::DecodedText read = TextCodec::decode(bytes);
    QCOMPARE(read.encoding, encoding);
    QString text = read.text;
    TextCodec::FileCodes codes = read.fileCodes;
    applyEdits(text, codes, edits);
    const TextCodec::EncodeResult written =
        TextCodec::encode(text, read.encoding, read.lineEnding, codes);
    QCOMPARE(written.bytes.toHex(' '), saved.toHex(' '));
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.encoding, encoding);
}

void TestTextCodec::jisFormsStayInTheirEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("wave dash, shift_jis") << QStringLiteral("〜") << Encoding::ShiftJis
                                          << BYTES("\x81\x60") << QStringLiteral("～");
    QTest::newRow("minus, shift_jis") << QStringLiteral("−") << Encoding::ShiftJis
                                      << BYTES("\x81\x7c") << QStringLiteral("－");
    QTest::newRow("double bar, shift_jis") << QStringLiteral("‖") << Encoding::ShiftJis
                                           << BYTES("\x81\x61") << QStringLiteral("∥");
    QTest::newRow("cent, shift_jis") << QStringLiteral("¢") << Encoding::ShiftJis
                                     << BYTES("\x81\x91") << QStringLiteral("￠");
    QTest::newRow("not sign, shift_jis") << QStringLiteral("¬") << Encoding::ShiftJis
                                         << BYTES("\x81\xca") << QStringLiteral("￢");
    QTest::newRow("wave dash, euc-jp") << QStringLiteral("〜あ") << Encoding::EucJp
                                       << BYTES("\xa1\xc1\xa4\xa2") << QStringLiteral("～あ");
    QTest::newRow("broken bar, euc-jp") << QStringLiteral("¦あ") << Encoding::EucJp
                                        << BYTES("\x8f\xa2\xc3\xa4\xa2") << QStringLiteral("￤あ");
}

void TestTextCodec::jisFormsStayInTheirEncoding()
{
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, written);
    QFETCH(QString, readBack);
    const TextCodec::EncodeResult encoded = TextCodec::encode(text, encoding, LineEnding::LF);
    QCOMPARE(encoded.bytes, written);
    QCOMPARE(encoded.status, EncodeStatus::Ok);
    const TextCodec::DecodedText decoded = TextCodec::decode(written);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.text, readBack);
}

// A character with two codes is written with the one Windows uses; where that would make the
// text read as another encoding, the second code keeps it in its own, typed text as much as read.
void TestTextCodec::secondCodesKeepTheEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("IBM code where it reads as shift_jis")
        << QStringLiteral("奣あ") << Encoding::ShiftJis << BYTES("\xfa\xa3\x82\xa0");
    // Alone, 0xFAA3 would be Latin-1's "ú£".
    QTest::newRow("NEC-selected code where the IBM one reads as latin-1")
        << QStringLiteral("奣") << Encoding::ShiftJis << BYTES("\xed\x87");
    // 0xB1B1 0xFAA3 would be EUC-JP.
    QTest::newRow("NEC-selected code after halfwidth kana")
        << QStringLiteral("ｱｱ奣") << Encoding::ShiftJis << BYTES("\xb1\xb1\xed\x87");
    QTest::newRow("every such kanji takes its NEC-selected code")
        << QStringLiteral("ｱｱ奣\n髙") << Encoding::ShiftJis
        << BYTES("\xb1\xb1\xed\x87\n\xee\xe0");
    QTest::newRow("two-byte code where it reads as euc-jp")
        << QStringLiteral("№あ") << Encoding::EucJp << BYTES("\xad\xe2\xa4\xa2");
    // 0xE0A1 0xADE2 0xA1A1 would be UTF-8; of the two three-byte codes, the JIS X 0212 one.
    QTest::newRow("JIS X 0212 code where the two-byte code reads as utf-8")
        << QStringLiteral("燹№　") << Encoding::EucJp << BYTES("\xe0\xa1\x8f\xa2\xf1\xa1\xa1");
}

void TestTextCodec::secondCodesKeepTheEncoding()
{
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, written);
    const TextCodec::EncodeResult encoded = TextCodec::encode(text, encoding, LineEnding::LF);
    QCOMPARE(encoded.bytes, written);
    QCOMPARE(encoded.status, EncodeStatus::Ok);
    const TextCodec::DecodedText decoded = TextCodec::decode(written);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.text, text);
}

// A code handed in as the file's that does not read as its character in this encoding is never
// written: the text would come back changed.
void TestTextCodec::foreignFileCodesAreIgnored()
{
    // "≒⊥｡", which stays EUC-JP only with the NEC codes 0xADF0 0xADF6.
    const QString text = QStringLiteral("≒⊥｡");
    const QByteArray own = BYTES("\xad\xf0\xad\xf6\x8e\xa1");
    TextCodec::FileCodes codes;
    codes.usual = {{u'≒', 0xADF0}, {u'⊥', 0xADF6}};
    TextCodec::EncodeResult encoded = TextCodec::encode(text, Encoding::EucJp, LineEnding::LF, codes);
    QCOMPARE(encoded.bytes, own);
    QCOMPARE(encoded.status, EncodeStatus::Ok);
    // The Shift_JIS code of ≒, and the EUC-JP code of ≒ given for ⊥.
    codes.usual = {{u'≒', 0x8790}, {u'⊥', 0xADF0}};
    // Neither is used: the text stays EUC-JP in its usual codes, which detection reads back as
    // EUC-JP (two symbols and a kana, where Shift_JIS reads "｢笋ﾝ治").
    encoded = TextCodec::encode(text, Encoding::EucJp, LineEnding::LF, codes);
    QCOMPARE(encoded.status, EncodeStatus::Ok);
    QCOMPARE(encoded.encoding, Encoding::EucJp);
    QCOMPARE(encoded.bytes, BYTES("\xa2\xe2\xa2\xdd\x8e\xa1"));
    QVERIFY(!encoded.detectedAs);
}

// A file that holds both codes of one character gets each back where it was left unedited;
// the edited stretch takes the code the file held most.
void TestTextCodec::mixedCodesKeepTheirPlaces_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("saved");

    // "日本語の文章です。"
    const QByteArray line = BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\x82\xc5\x82\xb7\x81\x42");
    const QByteArray nec = BYTES("\xed\x87");  // 奣, NEC-selected
    const QByteArray ibm = BYTES("\xfa\xa3");  // 奣, IBM, the code Windows writes
    const QByteArray file = nec + ibm + nec + "\r\n" + line + "\r\n" + ibm + "\r\n";
    const QString text = QStringLiteral("奣奣奣\n日本語の文章です。\n奣\n");

    QTest::newRow("unchanged") << file << text << file;
    QTest::newRow("edit between") << file << QStringLiteral("奣奣奣\n日本x語の文章です。\n奣\n")
                                  << nec + ibm + nec + "\r\n" + line.first(4) + "x" + line.sliced(4)
                                         + "\r\n" + ibm + "\r\n";
    QTest::newRow("middle line deleted") << file << QStringLiteral("奣奣奣\n奣\n")
                                         << nec + ibm + nec + "\r\n" + ibm + "\r\n";
    QTest::newRow("last line deleted") << file << QStringLiteral("奣奣奣\n日本語の文章です。\n")
                                       << nec + ibm + nec + "\r\n" + line + "\r\n";
    // Typed between the file's own: the usual code, NEC-selected.
    QTest::newRow("typed among them") << file << QStringLiteral("奣奣奣\n奣日本語の文章です。\n奣\n")
                                      << nec + ibm + nec + "\r\n" + nec + line + "\r\n" + ibm + "\r\n";
    // One each: a tie, which the first met wins.
    QTest::newRow("tie") << ibm + nec + line << QStringLiteral("奣奣日本語の文章です。")
                         << ibm + nec + line;
    // "≒⊥≒｡\n" with both EUC-JP codes of ≒.
    QTest::newRow("euc-jp") << BYTES("\xad\xf0\xad\xf6\xa2\xe2\x8e\xa1\n")
                            << QStringLiteral("≒⊥≒｡\n") << BYTES("\xad\xf0\xad\xf6\xa2\xe2\x8e\xa1\n");
}

void TestTextCodec::mixedCodesKeepTheirPlaces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edited);
    QFETCH(QByteArray, saved);
    const TextCodec::DecodedText read = TextCodec::decode(bytes);
    QVERIFY(read.encoding == Encoding::ShiftJis || read.encoding == Encoding::EucJp);
    const TextCodec::EncodeResult written =
        TextCodec::encode(edited, read.encoding, read.lineEnding, read.fileCodes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.bytes.toHex(' '), saved.toHex(' '));
    // The codes handed back are those of the new file: saved again, nothing moves.
    QCOMPARE(TextCodec::encode(edited, read.encoding, read.lineEnding, written.fileCodes).bytes,
             saved);
}

// The places of a file's other codes move with every edit told, so each character left as it was
// keeps its code, whatever was edited before and after it.
void TestTextCodec::codesFollowTheEdits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("edits");  // "at:removed:added text", one after another
    QTest::addColumn<QByteArray>("saved");

    // "理由∵と∵\n≒と≒\n∵∵∵\n" with both Shift_JIS codes of ∵ and of ≒.
    const QByteArray l1 = BYTES("\x97\x9d\x97\x52\x81\xe6\x82\xc6\xfa\x5b\n");
    const QByteArray l2 = BYTES("\x81\xe0\x82\xc6\x87\x90\n");
    const QByteArray l3 = BYTES("\xfa\x5b\x81\xe6\xfa\x5b\n");
    const QByteArray sjis = l1 + l2 + l3;

    QTest::newRow("none") << sjis << QStringList{} << sjis;
    QTest::newRow("both ends") << sjis << QStringList{"0:0:x", "15:0:y"} << "x" + sjis + "y";
    QTest::newRow("ends and middle") << sjis << QStringList{"14:0:y", "7:0:z", "0:0:x"}
                                     << "x" + l1 + l2.first(2) + "z" + l2.sliced(2) + l3 + "y";
    QTest::newRow("the kept one itself replaced")
        << sjis << QStringList{"0:0:x", "9:1:≒"}
        << "x" + l1 + l2.first(4) + BYTES("\x81\xe0\n") + l3;
    QTest::newRow("among its twins") << sjis << QStringList{"11:1:", "0:0:x"}
                                     << "x" + l1 + l2 + BYTES("\xfa\x5b\xfa\x5b\n");
    // An undo brings the codes back, a step at a time as the text area's undo takes them: a
    // leading "+" joins an edit to the step before, "undo" and "redo" take back or make again
    // the last step, with the span the text area reports for it.
    QTest::newRow("undone") << sjis << QStringList{"0:0:x", "12:1:", "14:0:y", "undo 14:1:", "undo 12:0:∵"}
                            << "x" + sjis;
    QTest::newRow("BackSpace run undone")
        << sjis << QStringList{"12:1:", "+11:1:", "+10:1:", "undo 10:0:∵∵∵"} << sjis;
    QTest::newRow("BackSpace over two steps, one undone")
        << sjis << QStringList{"12:1:", "11:1:", "undo 11:0:∵", "0:0:x"}
        << "x" + l1 + l2 + BYTES("\xfa\x5b\x81\xe6\n");
    QTest::newRow("undone and redone")
        << sjis << QStringList{"11:2:", "undo 11:0:∵∵", "redo 11:2:", "undo 11:0:∵∵"} << sjis;
    QTest::newRow("a line joined") << sjis << QStringList{"5:1:", "13:0:y"}
                                   << l1.first(10) + l2 + l3 + "y";
    // "≒⊥≒｡\n" with both EUC-JP codes of ≒.
    const QByteArray euc = BYTES("\xad\xf0\xad\xf6\xa2\xe2\x8e\xa1\n");
    QTest::newRow("euc-jp") << euc << QStringList{"0:0:x", "6:0:y", "2:0:z"}
                            << "x" + euc.first(2) + "z" + euc.sliced(2) + "y";
}

void TestTextCodec::codesFollowTheEdits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, edits);
    QFETCH(QByteArray, saved);
    const TextCodec::DecodedText read = TextCodec::decode(bytes);
    QString text = read.text;
    TextCodec::FileCodes codes = read.fileCodes;
    applyEdits(text, codes, edits);
    const TextCodec::EncodeResult written =
        TextCodec::encode(text, read.encoding, read.lineEnding, codes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.bytes.toHex(' '), saved.toHex(' '));
}

// An ISO-2022-JP file read and written unedited comes back byte for byte: its escape into JIS X
// 0208, the set it comes back to, a set left open over line ends or at the end.
void TestTextCodec::iso2022JpKeepsItsEscapes_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ESC $ B") << BYTES("a\x1b$B\x30\x21\x1b(B\n\x1b$B\x30\x21\x1b(Bb\n");
    QTest::newRow("ESC $ @") << BYTES("a\x1b$@\x30\x21\x1b(B\n\x1b$@\x30\x21\x1b(Bb\n");
    QTest::newRow("open at the end") << BYTES("a\x1b$B\x30\x21\x1b(B\n\x1b$B\x30\x21");
    QTest::newRow("open over line ends") << BYTES("\x1b$B\x30\x21\n\x30\x21\x1b(Bb\n");
    QTest::newRow("back to Roman") << BYTES("\x1b$B\x30\x21\x1b(Ja\n\x1b$B\x30\x21\x1b(J\\\n");
    QTest::newRow("CRLF") << BYTES("\x1b$B\x30\x21\x1b(B\r\n\x1b$B\x30\x21\x1b(B\r\n");
    QTest::newRow("halfwidth katakana") << BYTES("\x1b(I\x31\x1b$B\x30\x21\x1b(B\n");
    // Escapes the file need not have had: a leading one, one repeated, one after the last line.
    QTest::newRow("leading escape to Roman")
        << BYTES("\x1b(JRoman start\n\x1b$@F|K\\\x1b(J tail\nend\n");
    QTest::newRow("leading escape to ASCII") << BYTES("\x1b(Babc\n\x1b$BF|K\\\x1b(B\n");
    QTest::newRow("repeated escape") << BYTES("\x1b$B\x30\x21\x1b$B\x30\x21\x1b(B\n");
    QTest::newRow("escape after the last line") << BYTES("\x1b$B\x30\x21\n\x1b(B");
    // JIS X 0213:2004 as Python writes it ("㋐ 日本\nabc\n"): ESC $ ( Q stays.
    QTest::newRow("JIS X 0213:2004") << BYTES("\x1b$(Q\x2c\x5b\x1b(B \x1b$BF|K\\\x1b(B\nabc\n");
}

void TestTextCodec::iso2022JpKeepsItsEscapes()
{
    QFETCH(QByteArray, bytes);
    const TextCodec::DecodedText read = TextCodec::decode(bytes);
    QCOMPARE(read.encoding, Encoding::Iso2022Jp);
    const TextCodec::EncodeResult written =
        TextCodec::encode(read.text, read.encoding, read.lineEnding, read.fileCodes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.bytes.toHex(' '), bytes.toHex(' '));
}

// Text added to an ISO-2022-JP file stays within the sets the file used, so that other programs
// (the iconv program here) read it as ISO-2022-JP; a character outside them cannot be held,
// unless the file already used JIS X 0213.
void TestTextCodec::iso2022JpWritesWithinItsSets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("added");  // at the end
    QTest::addColumn<EncodeStatus>("status");

    const QByteArray plain = BYTES("\x1b$B\x30\x21\x1b(B\n");  // "亜\n"
    QTest::newRow("JIS X 0208 symbols") << plain << "∵≒" << EncodeStatus::Ok;
    QTest::newRow("yen sign and backslash") << plain << "¥\\‾~" << EncodeStatus::Ok;
    // Row 13 holds ①; ㉑ is only in JIS X 0213.
    QTest::newRow("circled digit beyond row 13") << plain << "∵≒㉑" << EncodeStatus::CannotHold;
    QTest::newRow("JIS X 0213 kanji") << plain << "俱" << EncodeStatus::CannotHold;
    QTest::newRow("halfwidth katakana") << plain << "ｱ" << EncodeStatus::CannotHold;
    QTest::newRow("halfwidth katakana in a file with them")
        << BYTES("\x1b(I\x31\x1b(B\n") << "ｱ" << EncodeStatus::Ok;
    QTest::newRow("circled digit in a file with JIS X 0213")
        << BYTES("\x1b$(O\x2d\x22\x1b(B\n") << "①" << EncodeStatus::Ok;
    // A character beyond the BMP, one that shares its code with a combining mark, halfwidth
    // katakana: each as the C library's converter writes it. A file of JIS X 0213:2004 keeps
    // ESC $ ( Q for the first plane.
    QTest::newRow("more of JIS X 0213") << BYTES("\x1b$(O\x2d\x22\x1b(B\n") << "𠀋か゚ｱ"
                                        << EncodeStatus::Ok;
    QTest::newRow("JIS X 0213:2004") << BYTES("\x1b$(Q\x2d\x22\x1b(B\n") << "①㋐俱"
                                     << EncodeStatus::Ok;
}

void TestTextCodec::iso2022JpWritesWithinItsSets()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, added);
    QFETCH(EncodeStatus, status);
    const TextCodec::DecodedText read = TextCodec::decode(bytes);
    QCOMPARE(read.encoding, Encoding::Iso2022Jp);
    const QString text = read.text + added;
    QCOMPARE(TextCodec::encode(text, read.encoding, read.lineEnding, read.fileCodes).status, status);
    const TextCodec::EncodeResult written =
        savedAsAsked(text, read.encoding, read.lineEnding, read.fileCodes);
    const TextCodec::DecodedText back = TextCodec::decode(written.bytes);
    QCOMPARE(back.text, text);
    if (status != EncodeStatus::Ok) {
        QCOMPARE(written.encoding, Encoding::Utf8);
        return;
    }
    QCOMPARE(back.encoding, Encoding::Iso2022Jp);
    const bool x0213 = bytes.contains("\x1b$(");
    QCOMPARE(written.bytes.contains("\x1b$("), x0213);
    if (bytes.contains("\x1b$(Q"))
        QVERIFY(!written.bytes.contains("\x1b$(O"));
    if (!x0213 && !bytes.contains("\x1b(I")) {
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("ISO-2022-JP"),
                                              QStringLiteral("-t"), QStringLiteral("UTF-8")});
        QVERIFY(iconv.waitForStarted(hangGuardMs));
        iconv.write(written.bytes);
        iconv.closeWriteChannel();
        QVERIFY(waitForEnd(iconv));
        QCOMPARE(iconv.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(iconv.readAllStandardOutput()), text);
    }
}

// Mail written on Windows holds row 13 (circled digits, Roman numerals, ㈱, №, ㍻ ...) in JIS X
// 0208's set, as the web's encoding standard reads it: such a file is ISO-2022-JP, reads as
// those characters, comes back byte for byte, and a row 13 character typed is written there too.
// The symbols row 13 repeats from row 2 keep the row the file held them in. A character beyond
// JIS X 0208 and row 13 is still one the encoding cannot hold.
void TestTextCodec::iso2022JpReadsRow13_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("added");  // on the last line
    QTest::addColumn<QByteArray>("saved");  // empty: the encoding cannot hold it

    const QByteArray meeting = BYTES("\x1b$B\x32\x71\x35\x44\x24\x4f\x2d\x21\x24\x2b\x24\x69\x3b\x4f"
                                     "\x24\x61\x24\x5e\x24\x39\x21\x23\x1b(B\n");
    QTest::newRow("a circled digit in a sentence")
        << meeting << "会議は①から始めます。\n" << "②" << meeting + BYTES("\x1b$B\x2d\x22\x1b(B");
    // The cells as the web's table reads them: the first and last circled digit and Roman
    // numeral, the units, the era and the abbreviations.
    const QByteArray cells =
        BYTES("No.\x1b$B\x2d\x21\x2d\x34\x2d\x35\x2d\x3e\x2d\x40\x2d\x56\x2d\x5f\x2d\x60\x2d\x61"
              "\x2d\x62\x2d\x64\x2d\x6a\x2d\x6f\x2d\x73\x2d\x74\x2d\x78\x2d\x79\x1b(B\n");
    QTest::newRow("row 13 cells")
        << cells << "No.①⑳ⅠⅩ㍉㎡㍻〝〟№℡㈱㍼∮∑∟⊿\n" << "㈲" << cells + BYTES("\x1b$B\x2d\x6b\x1b(B");
    // ≒ and ∵ held in row 13 stay there on an edited line; ≡ held in row 2 stays in row 2.
    const QByteArray twins = BYTES("\x1b$B\x2d\x70\x2d\x7a\x22\x61\x1b(B");
    QTest::newRow("symbols row 13 repeats")
        << twins << "≒∵≡" << "≒∵≡"
        << BYTES("\x1b$B\x2d\x70\x2d\x7a\x22\x61\x2d\x70\x2d\x7a\x22\x61\x1b(B");
    // Into a file of JIS X 0208 only: ① takes row 13, ≒ its own row.
    const QByteArray plain = BYTES("\x1b$B\x30\x21\x1b(B\n");
    QTest::newRow("typed in a file without row 13")
        << plain << "亜\n" << "≒①" << plain + BYTES("\x1b$B\x22\x62\x2d\x21\x1b(B");
    QTest::newRow("beyond row 13") << meeting << "会議は①から始めます。\n" << "㉑" << QByteArray();
    QTest::newRow("a JIS X 0213 kanji") << meeting << "会議は①から始めます。\n" << "俱" << QByteArray();
    // ESC $ @ and Roman kept around them.
    const QByteArray old = BYTES("\x1b$@\x2d\x6a\x1b(J\\1\n");
    QTest::newRow("ESC $ @ and Roman") << old << "㈱¥1\n" << "" << old;
}

void TestTextCodec::iso2022JpReadsRow13()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, added);
    QFETCH(QByteArray, saved);
    const TextCodec::DecodedText read = TextCodec::decode(bytes);
    QCOMPARE(read.encoding, Encoding::Iso2022Jp);
    QCOMPARE(read.text, text);
    QCOMPARE(read.unreadBytes, 0);
    // Named, it reads the same.
    const std::optional<TextCodec::DecodedText> named = TextCodec::decode(bytes, Encoding::Iso2022Jp);
    QVERIFY(named);
    QCOMPARE(named->text, text);

    const TextCodec::EncodeResult unchanged =
        TextCodec::encode(read.text, read.encoding, read.lineEnding, read.fileCodes);
    QCOMPARE(unchanged.status, EncodeStatus::Ok);
    QCOMPARE(unchanged.bytes.toHex(' '), bytes.toHex(' '));

    const QString edited = read.text + added;
    const TextCodec::EncodeResult written =
        TextCodec::encode(edited, read.encoding, read.lineEnding, read.fileCodes);
    if (saved.isEmpty()) {
        QCOMPARE(written.status, EncodeStatus::CannotHold);
        QCOMPARE(written.unheld, added);
        return;
    }
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.bytes.toHex(' '), saved.toHex(' '));
    QVERIFY(!written.detectedAs);
    QCOMPARE(TextCodec::decode(written.bytes).text, edited);
    // A text with no file behind it writes row 13 the same way, not in JIS X 0213.
    const TextCodec::EncodeResult fresh = TextCodec::encode(edited, Encoding::Iso2022Jp, read.lineEnding);
    QCOMPARE(fresh.status, EncodeStatus::Ok);
    QVERIFY2(!fresh.bytes.contains("\x1b$("), fresh.bytes.constData());
    QCOMPARE(TextCodec::decode(fresh.bytes).text, edited);
}

// A file read as UTF-16 without a byte-order mark (the user named the encoding) is written
// without one, in the order it was read in, by every save: unchanged, edited, and again.
void TestTextCodec::utf16WithoutMarkStaysSo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("chosen");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("added");  // at the end
    QTest::addColumn<QByteArray>("saved");

    const QByteArray le = BYTES("c\0a\0t\0\x2b\x73");  // "cat猫"
    const QByteArray be = BYTES("\0c\0a\0t\x73\x2b");
    QTest::newRow("little-endian") << le << Encoding::Utf16LE << Encoding::Utf16LE << "" << le;
    QTest::newRow("big-endian") << be << Encoding::Utf16BE << Encoding::Utf16BE << "" << be;
    // The zeros name the order, whichever was asked for.
    QTest::newRow("big-endian, little asked") << be << Encoding::Utf16LE << Encoding::Utf16BE << "!"
                                              << be + BYTES("\0!");
    QTest::newRow("little-endian, edited") << le << Encoding::Utf16LE << Encoding::Utf16LE << "犬"
                                           << le + BYTES("\xac\x72");
    // No zeros: the order asked for.
    const QByteArray kana = BYTES("\x30\x42\x30\x44");  // "あい" big-endian
    QTest::newRow("no zeros") << kana << Encoding::Utf16BE << Encoding::Utf16BE << "" << kana;
    QTest::newRow("an odd last byte") << be + "A" << Encoding::Utf16BE << Encoding::Utf16BE << ""
                                      << be + "A";
    QTest::newRow("CRLF") << BYTES("a\0\r\0\n\0b\0") << Encoding::Utf16LE << Encoding::Utf16LE << "c"
                          << BYTES("a\0\r\0\n\0b\0c\0");
}

void TestTextCodec::utf16WithoutMarkStaysSo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, chosen);
    QFETCH(Encoding, encoding);
    QFETCH(QString, added);
    QFETCH(QByteArray, saved);
    const std::optional<TextCodec::DecodedText> read = TextCodec::decode(bytes, chosen);
    QVERIFY(read);
    QCOMPARE(read->encoding, encoding);
    const QString text = read->text + added;
    const TextCodec::EncodeResult written =
        TextCodec::encode(text, read->encoding, read->lineEnding, read->fileCodes);
    QCOMPARE(written.status, EncodeStatus::Ok);
    QCOMPARE(written.encoding, encoding);
    QCOMPARE(written.bytes.toHex(' '), saved.toHex(' '));
    const TextCodec::EncodeResult again =
        TextCodec::encode(text, written.encoding, read->lineEnding, written.fileCodes);
    QCOMPARE(again.bytes.toHex(' '), saved.toHex(' '));
    // Read again as the user names it, the same text.
    const std::optional<TextCodec::DecodedText> back = TextCodec::decode(saved, encoding);
    QVERIFY(back);
    QCOMPARE(back->text, text);
}

namespace {

// Random pieces joined, from a fixed seed so that a failure comes back the same.
template <class Piece>
Piece joinedPieces(std::mt19937 &random, const std::vector<Piece> &pieces, int most)
{
    Piece joined;
    const int count = int(random() % unsigned(most + 1));
    for (int i = 0; i < count; ++i)
        joined += pieces[random() % pieces.size()];
    return joined;
}

} // namespace

// Files of pieces the reader tells encodings apart by: byte-order marks, ISO-2022-JP escapes,
// both codes of characters that have two, halfwidth kana, UTF-8, line breaks and any byte. Read
// and written back unedited, each gives its text back, and its bytes where the encoding has one
// way only of writing them (ISO-2022-JP may place its escapes otherwise, and the JIS X 0213
// converter picks one of its forms).
void TestTextCodec::unchangedFilesComeBack()
{
    std::vector<QByteArray> pieces = {
        "a", "\\", "~", " ", "\n", "\r", "\r\n", "\x1b", "\x1b$B", "\x1b$@", "\x1b(B", "\x1b(J",
        "\x1b(I", "\x1b$(Q", "$3", "$s", BYTES("\xef\xbb\xbf"), BYTES("\xff\xfe"),
        BYTES("\xfe\xff"), BYTES("\0"), BYTES("\xed\x87"), BYTES("\xfa\xa3"), BYTES("\x87\x90"),
        BYTES("\x81\xe0"), BYTES("\x81\xca"), BYTES("\xee\xf9"), BYTES("\xfa\x54"),
        BYTES("\x87\x54"), BYTES("\xfa\x4a"), BYTES("\xee\xef"), BYTES("\xfa\x40"),
        BYTES("\x82\xa0"), BYTES("\x93\xfa"), BYTES("\xad\xf0"), BYTES("\xa2\xe2"),
        BYTES("\xad\xe2"), BYTES("\x8f\xa2\xf1"), BYTES("\x8f\xf4\xac"), BYTES("\x8f\xf3\xfd"),
        BYTES("\xad\xb5"), BYTES("\x8e\xa1"), BYTES("\xa4\xa2"), BYTES("\xc6\xfc"), BYTES("\xb1"),
        BYTES("\xdb"), BYTES("\xe3\x81\x82"), BYTES("\xc3\xa9"), BYTES("\xe9"), BYTES("\x85")};
    for (int b = 0; b < 256; ++b)
        pieces.push_back(QByteArray(1, char(b)));
    std::mt19937 random(20261213);
    int kept = 0;
    for (int round = 0; round < 30000; ++round) {
        const QByteArray bytes = joinedPieces(random, pieces, 8);
        const TextCodec::DecodedText read = TextCodec::decode(bytes);
        const TextCodec::EncodeResult written =
            TextCodec::encode(read.text, read.encoding, read.lineEnding, read.fileCodes);
        const TextCodec::DecodedText again = TextCodec::decode(written.bytes);
        const QByteArray shown = bytes.toHex(' ');
        QVERIFY2(again.text == read.text, shown.constData());
        const bool oneWay = read.encoding != Encoding::Iso2022Jp
                            && read.encoding != Encoding::ShiftJis2004
                            && read.encoding != Encoding::EucJis2004;
        if (oneWay && !read.mixedLineEndings) {
            QVERIFY2(written.status == EncodeStatus::Ok, shown.constData());
            QVERIFY2(written.bytes == bytes, shown.constData());
            ++kept;
        }
    }
    // Most inputs have one way of writing; the loop would prove little otherwise.
    QVERIFY(kept > 15000);
}

// ISO-2022-JP files of escapes, sets left open over line ends and lines alike, edited anywhere:
// each line kept as the file had it, or written anew, gives the edited text back, whatever set
// the lines before it end in.
void TestTextCodec::editedIso2022JpReadsBackTheSame()
{
    const std::vector<QByteArray> pieces = {
        "a", "\\", "~", "\n", "\r\n", "\x1b(Ba", "\x1b(Ja\\", "\x1b$B\x30\x21",
        "\x1b$@\x30\x21\x30\x22", "\x1b$B\x30\x21\n\x30\x22", "\x1b(I\x31", "\x1b(B",
        "\x1b(J", "\x1b$(Q\x2c\x5b", "\x1b$(O\x2d\x21"};
    const std::vector<QString> typed = {"a", "亜", "\\", "¥", "~", "\n", "①", "㋐"};
    std::mt19937 random(48);
    int edited = 0;
    for (int round = 0; round < 20000; ++round) {
        const QByteArray bytes = "\x1b$B\x30\x21" + joinedPieces(random, pieces, 10);
        const TextCodec::DecodedText read = TextCodec::decode(bytes);
        // A damaged file keeps its unread bytes only in the lines left as they were.
        if (read.encoding != Encoding::Iso2022Jp || read.unreadBytes > 0)
            continue;
        QString text = read.text;
        TextCodec::FileCodes codes = read.fileCodes;
        for (int edit = int(random() % 4); edit >= 0; --edit) {
            const qsizetype at = qsizetype(random() % unsigned(text.size() + 1));
            const qsizetype removed = std::min(qsizetype(random() % 3), text.size() - at);
            const QString added = random() % 2 ? typed[random() % typed.size()] : QString();
            text.replace(at, removed, added);
        }
        // Characters beyond JIS X 0208 go only into a file that used JIS X 0213.
        const bool x0213 = bytes.contains("\x1b$(");
        if (!x0213 && text.contains(u'㋐'))
            continue;
        const TextCodec::EncodeResult written =
            TextCodec::encode(text, read.encoding, read.lineEnding, codes);
        const QByteArray shown = bytes.toHex(' ') + " as " + text.toUtf8();
        QVERIFY2(written.status == EncodeStatus::Ok, shown.constData());
        QVERIFY2(TextCodec::decode(written.bytes).text == text, shown.constData());
        if (x0213 && bytes.contains("\x1b$(Q") && !bytes.contains("\x1b$(O"))
            QVERIFY2(!written.bytes.contains("\x1b$(O"), shown.constData());
        ++edited;
    }
    QVERIFY(edited > 5000);
}

// Texts typed or pasted, saved in any encoding: read back, each is the same text, or in the
// JIS tables' encodings the Windows forms of the seven characters they map apart. Only a save in
// the encoding asked for keeps it; any other is UTF-8.
void TestTextCodec::savedTextsReadBackTheSame()
{
    const std::vector<QString> pieces = {
        "a", "\\", "~", "\n", "\x1b", "$B", "$@", "(B", "(J", "(I", "$(Q", "$3", "$s", "あ",
        "ｱ", "ｶﾅ", "奣", "髙", "≒", "⊥", "№", "ⅰ", "Ⅰ", "¬", "∵", "日本", "é", "Ã", "©", "ÿ",
        "þ", "¥", "‾", QStringLiteral("\uFEFF"), "〜", "～", "−", "¢", "¦", "한", "😀", "𠀋",
        "か゚", "€", "\t", QStringLiteral("\u0085")};
    const auto windowsForms = [](QString text) {
        static constexpr std::pair<char16_t, char16_t> forms[] = {
            {0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x00A2, 0xFFE0},
            {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x00A6, 0xFFE4}};
        for (auto [jis, windows] : forms)
            text.replace(QChar(jis), QChar(windows));
        return text;
    };
    std::mt19937 random(41);
    int held = 0;
    for (int round = 0; round < 6000; ++round) {
        const QString text = joinedPieces(random, pieces, 6);
        const int e = int(random() % (int(Encoding::EucJis2004) + 1));
        const auto encoding = Encoding(e);
        const auto ending = random() % 2 ? LineEnding::LF : LineEnding::CRLF;
        const TextCodec::EncodeResult written = savedAsAsked(text, encoding, ending);
        const TextCodec::DecodedText back = TextCodec::decode(written.bytes);
        const QString shown = QStringLiteral("%1 in %2: %3")
                                  .arg(QString::fromLatin1(text.toUtf8().toHex(' ')))
                                  .arg(e)
                                  .arg(QString::fromLatin1(written.bytes.toHex(' ')));
        const bool jisTables = encoding == Encoding::ShiftJis || encoding == Encoding::EucJp
                               || encoding == Encoding::ShiftJis2004
                               || encoding == Encoding::EucJis2004;
        if (written.status == EncodeStatus::Ok) {
            ++held;
            QVERIFY2(written.encoding == encoding, qPrintable(shown));
            // Where detection would read the bytes as another text, the save says which
            // encoding it would take; the bytes stay in their own.
            if (written.detectedAs)
                QVERIFY2(back.encoding == *written.detectedAs && back.text != text,
                         qPrintable(shown));
            else
                QVERIFY2(back.text == text || (jisTables && back.text == windowsForms(text)),
                         qPrintable(shown));
        } else {
            QVERIFY2(written.encoding == Encoding::Utf8 || written.encoding == Encoding::Utf8Bom,
                     qPrintable(shown));
            QVERIFY2(back.text == text, qPrintable(shown));
        }
    }
    QVERIFY(held > 1500);
}

// Reading takes a BOM off the front, so a text that begins with U+FEFF must come back whole
// from every encoding, in it or in UTF-8.
void TestTextCodec::leadingFeffComesBack_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<bool>("held");  // written in that encoding, not UTF-8

    QTest::newRow("utf-8") << Encoding::Utf8 << true;
    QTest::newRow("utf-8 with BOM") << Encoding::Utf8Bom << true;
    QTest::newRow("utf-16 LE") << Encoding::Utf16LE << true;
    QTest::newRow("utf-16 BE") << Encoding::Utf16BE << true;
    QTest::newRow("shift_jis") << Encoding::ShiftJis << false;
    QTest::newRow("euc-jp") << Encoding::EucJp << false;
    QTest::newRow("latin-1") << Encoding::Windows1252 << false;
    QTest::newRow("iso-2022-jp") << Encoding::Iso2022Jp << false;
    QTest::newRow("shift_jis-2004") << Encoding::ShiftJis2004 << false;
    QTest::newRow("euc-jis-2004") << Encoding::EucJis2004 << false;
}

void TestTextCodec::leadingFeffComesBack()
{
    QFETCH(Encoding, encoding);
    QFETCH(bool, held);
    for (const QString &text : {QStringLiteral("\uFEFF"), QStringLiteral("\uFEFFab\nc\n"),
                                QStringLiteral("\uFEFF\uFEFFx")}) {
        const TextCodec::EncodeResult encoded = savedAsAsked(text, encoding, LineEnding::CRLF);
        QCOMPARE(encoded.status == EncodeStatus::Ok, held);
        const QByteArray bytes = encoded.bytes;
        const TextCodec::DecodedText back = TextCodec::decode(bytes);
        QCOMPARE(back.text, text);
        // Written again as what it was read as, it stays the same bytes.
        QCOMPARE(TextCodec::encode(back.text, back.encoding, LineEnding::CRLF).bytes, bytes);
    }
}

// A save checks UTF-8 and Windows-1252 bytes while reading them, without building the text:
// it must say yes exactly where reading the bytes whole gives the text and reads every byte.
void TestTextCodec::savesCheckedAsRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("same");

    const auto u8 = Encoding::Utf8;
    const auto l1 = Encoding::Windows1252;
    QTest::newRow("utf-8 same") << BYTES("a\xe6\x97\xa5\xc3\xa9\n") << u8
                                << QStringLiteral("a日é\n") << true;
    QTest::newRow("utf-8 empty") << QByteArray() << u8 << QString() << true;
    QTest::newRow("utf-8 pair") << BYTES("\xf0\x9f\x98\x80") << u8 << QStringLiteral("😀") << true;
    QTest::newRow("utf-8 nul") << BYTES("a\0b") << u8 << QString(QStringLiteral("a_b")).replace(u'_', QChar(0))
                               << true;
    QTest::newRow("crlf read as the text's cr") << BYTES("a\r\nb\rc\n") << u8
                                                 << QStringLiteral("a\rb\r\nc\r") << true;
    QTest::newRow("mark taken off") << BYTES("\xef\xbb\xbf\xef\xbb\xbf" "a") << u8
                                    << QStringLiteral("\ufeffa") << true;
    QTest::newRow("mark only read off") << BYTES("\xef\xbb\xbf" "a") << u8 << QStringLiteral("\ufeffa") << false;
    QTest::newRow("utf-8 other character") << BYTES("a\xe6\x97\xa6") << u8 << QStringLiteral("a日")
                                           << false;
    QTest::newRow("utf-8 ascii differs") << BYTES("abd") << u8 << QStringLiteral("abc") << false;
    QTest::newRow("bytes left over") << BYTES("abc") << u8 << QStringLiteral("ab") << false;
    QTest::newRow("text left over") << BYTES("ab") << u8 << QStringLiteral("abc") << false;
    QTest::newRow("break read, none written") << BYTES("a\r") << u8 << QStringLiteral("ax") << false;
    QTest::newRow("break written, none read") << BYTES("ax") << u8 << QStringLiteral("a\r") << false;
    QTest::newRow("unread byte") << BYTES("a\xff") << u8 << QStringLiteral("a\ufffd") << false;
    QTest::newRow("overlong") << BYTES("\xc0\xaf") << u8 << QStringLiteral("/") << false;
    QTest::newRow("surrogate in utf-8") << BYTES("\xed\xa0\x80") << u8
                                        << QString(QChar(0xD800)) << false;
    QTest::newRow("beyond unicode") << BYTES("\xf4\x90\x80\x80") << u8 << QStringLiteral("\ufffd")
                                    << false;
    QTest::newRow("cut off") << BYTES("a\xe6\x97") << u8 << QStringLiteral("a\ufffd") << false;
    QTest::newRow("pair half") << BYTES("\xf0\x9f\x98\x80") << u8 << QString(QChar(0xD83D)) << false;
    QTest::newRow("latin-1 same") << BYTES("caf\xe9 \x80\x9f\r\n") << l1 << QStringLiteral("café €Ÿ\n")
                                  << true;
    QTest::newRow("latin-1 other character") << BYTES("caf\xe8") << l1 << QStringLiteral("café")
                                             << false;
    QTest::newRow("latin-1 undefined byte") << BYTES("a\x81") << l1 << QStringLiteral("a\ufffd")
                                            << false;
    QTest::newRow("latin-1 c1 control") << BYTES("a\x81") << l1 << QStringLiteral("a\u0081") << false;
    QTest::newRow("latin-1 as its c1 code") << BYTES("\x80") << l1 << QStringLiteral("\u0080") << false;
    QTest::newRow("latin-1 mark kept") << BYTES("\xef\xbb\xbf") << l1 << QStringLiteral("ï»¿") << true;
    QTest::newRow("shift_jis not told") << BYTES("abc") << Encoding::ShiftJis << QStringLiteral("abc")
                                        << false;
}

void TestTextCodec::savesCheckedAsRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    QFETCH(bool, same);
    QCOMPARE(TextCodec::readsBackAs(bytes, encoding, text), same);
    if (encoding == Encoding::ShiftJis)
        return;
    // Reading the bytes whole says the same.
    const std::optional<TextCodec::DecodedText> read = TextCodec::decode(bytes, encoding);
    QVERIFY(read);
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QCOMPARE(read->text == expected && read->unreadBytes == 0, same);
}

void TestTextCodec::readStatuses()
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("ten.txt"));
    QVERIFY(writeFile(text, BYTES("0123456789")));
    const QString binary = dir.filePath(QStringLiteral("binary.dat"));
    QVERIFY(writeFile(binary, BYTES("ELF\0\1\2")));

    DocumentFile::ReadResult r = DocumentFile::read(dir.filePath(QStringLiteral("none")), 100);
    QCOMPARE(r.status, ReadStatus::Missing);

    r = DocumentFile::read(dir.path(), 100);
    QCOMPARE(r.status, ReadStatus::Unreadable);
    QVERIFY(!r.errorText.isEmpty());

    // Over the limit nothing is read; at the limit the file opens.
    r = DocumentFile::read(text, 9);
    QCOMPARE(r.status, ReadStatus::TooLarge);
    QCOMPARE(r.fileSize, 10);
    QVERIFY(r.decoded.text.isEmpty());
    r = DocumentFile::read(text, 10);
    QCOMPARE(r.status, ReadStatus::Ok);
    QCOMPARE(r.decoded.text, QStringLiteral("0123456789"));

    r = DocumentFile::read(binary, 100);
    QCOMPARE(r.status, ReadStatus::Binary);
    QVERIFY(r.decoded.text.isEmpty());
    r = DocumentFile::read(binary, 100, DocumentFile::BinaryFiles::Accept);
    QCOMPARE(r.status, ReadStatus::Ok);
    QVERIFY(r.decoded.looksBinary);
    QCOMPARE(r.decoded.text.size(), 6);
}

void TestTextCodec::unsizedFilesAreReadToTheirEnd()
{
    // The system's own files give their size as 0 and are made as they are read.
    const QString ostype = QStringLiteral("/proc/sys/kernel/ostype");
    QCOMPARE(QFileInfo(ostype).size(), 0);
    DocumentFile::ReadResult r = DocumentFile::read(ostype, 100);
    QCOMPARE(r.status, ReadStatus::Ok);
    QCOMPARE(r.decoded.text, QStringLiteral("Linux\n"));
    QCOMPARE(r.fileSize, 6);
    QVERIFY(r.unsized);

    // The limit still holds: at it the file opens, one byte past it is too large, and no more
    // than that byte is read to know it.
    r = DocumentFile::read(ostype, 6);
    QCOMPARE(r.status, ReadStatus::Ok);
    QCOMPARE(r.decoded.text, QStringLiteral("Linux\n"));
    r = DocumentFile::read(ostype, 5);
    QCOMPARE(r.status, ReadStatus::TooLarge);
    QCOMPARE(r.fileSize, 6);
    QVERIFY(r.unsized);
    QVERIFY(r.decoded.text.isEmpty());
    // The memory map of this test is far longer than a few bytes.
    const QString maps = QStringLiteral("/proc/self/maps");
    QCOMPARE(QFileInfo(maps).size(), 0);
    r = DocumentFile::read(maps, 64);
    QCOMPARE(r.status, ReadStatus::TooLarge);
    QCOMPARE(r.fileSize, 65);
}

void TestTextCodec::writeReportsEncodingChange()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memo.txt"));

    DocumentFile::WriteResult w =
        DocumentFile::write(path, QStringLiteral("メモ\n"), Encoding::ShiftJis, LineEnding::CRLF);
    QCOMPARE(w.status, WriteStatus::Ok);
    QCOMPARE(w.encoding, Encoding::ShiftJis);
    QVERIFY(!w.encodingChanged());
    QCOMPARE(readFile(path), BYTES("\x83\x81\x83\x82\r\n"));

    // Not written unasked: the character and its line are told.
    w = DocumentFile::write(path, QStringLiteral("メモ\n🍣\n"), Encoding::ShiftJis, LineEnding::CRLF);
    QCOMPARE(w.status, WriteStatus::CannotHold);
    QCOMPARE(w.encoded, EncodeStatus::CannotHold);
    QCOMPARE(w.unheld, QStringLiteral("🍣"));
    QCOMPARE(w.unheldLine, 2);
    QCOMPARE(readFile(path), BYTES("\x83\x81\x83\x82\r\n"));

    w = DocumentFile::write(path, TextCodec::encodeAsUtf8(QStringLiteral("メモ🍣\n"), LineEnding::CRLF));
    QCOMPARE(w.status, WriteStatus::Ok);
    QCOMPARE(w.encoding, Encoding::Utf8);
    QCOMPARE(w.encoded, EncodeStatus::AsUtf8);
    QVERIFY(w.encodingChanged());
    const DocumentFile::ReadResult r = DocumentFile::read(path, DocumentFile::NoSizeLimit);
    QCOMPARE(r.decoded.encoding, Encoding::Utf8);
    QCOMPARE(r.decoded.lineEnding, LineEnding::CRLF);
    QCOMPARE(r.decoded.text, QStringLiteral("メモ🍣\n"));
}

void TestTextCodec::writeFailures_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing folder") << QStringLiteral("no/such/folder/a.txt");
    QTest::newRow("parent is a file") << QStringLiteral("plain.txt/a.txt");
    QTest::newRow("path is a folder") << QStringLiteral("folder");
}

void TestTextCodec::writeFailures()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("plain.txt")), "plain"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    const DocumentFile::WriteResult w = DocumentFile::write(
        dir.filePath(relativePath), QStringLiteral("text"), Encoding::Utf8, LineEnding::LF);
    QCOMPARE(w.status, WriteStatus::CannotOpen);
    QVERIFY(!w.errorText.isEmpty());
    QCOMPARE(readFile(dir.filePath(QStringLiteral("plain.txt"))), QByteArray("plain"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
}

// A file size limit makes the write fail even for root; the old file must survive it whole.
void TestTextCodec::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    QVERIFY(writeFile(path, "old text\n"));

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const DocumentFile::WriteResult w =
        DocumentFile::write(path, QString(100000, u'x'), Encoding::Utf8, LineEnding::LF);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // The system's own words, not Qt's "Unknown error" of a short write.
    QCOMPARE(w.status, WriteStatus::WriteFailed);
    QCOMPARE(w.errorText, qt_error_string(EFBIG));
    QCOMPARE(readFile(path), QByteArray("old text\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
