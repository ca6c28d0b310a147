// How often texts are read in their own encoding: the program's detection, and beside it
// uchardet's and ICU's, on the corpora bench/detection.sh makes.
//
//   bench_detection [--corpus DIR] [--examples N] [--cell TEXT] [--program-only] [--before FILE]
//
// Each cell (encoding, form, damage) is a file ENCODING.FORM.DAMAGE.rec of records: a 4-byte
// little-endian length and the text's bytes. Windows-1252 and Latin-1 are one Western reading.
// The other detectors are judged only on the program's encodings: ICU's best candidate among
// them, uchardet's one answer mapped to them (anything else is a misreading). --examples N lists
// the first N texts of each cell the program misread; --cell keeps the cells whose name holds
// TEXT; --before takes an earlier run's output and sets its figures for the program beside
// today's.

#include "editor/model/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#ifdef VEDE_BENCH_UCHARDET
#include <uchardet.h>
#endif
#ifdef VEDE_BENCH_ICU
#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using TextCodec::Encoding;

// These orders sort the cells and the summary rows and columns; rank puts a name missing from its
// list after every listed one.
const QStringList encodingOrder = {"UTF-8-ja", "Shift_JIS", "EUC-JP", "ISO-2022-JP",
                                   "UTF-8-west", "Windows-1252", "Latin-1"};
const QStringList formOrder = {"word", "name", "kanji2", "hwkana", "hwkana-csv", "line", "paragraph", "file",
                               "short", "letter", "csv"};
// "none" marks intact texts; the summary counts every other damage as damaged.
const QStringList damageOrder = {"none", "drop-end", "drop-random", "cut", "add-latin1"};

// The reading a cell's texts should get.
QString expected(const QString &encoding)
{
    // Both UTF-8 cells ("UTF-8-ja", "UTF-8-west") expect "UTF-8", Windows-1252 and Latin-1 expect
    // "Western", and any other cell expects its own name, e.g. "EUC-JP".
    if (encoding.startsWith(QLatin1String("UTF-8")))
        return QStringLiteral("UTF-8");
    if (encoding == QLatin1String("Windows-1252") || encoding == QLatin1String("Latin-1"))
        return QStringLiteral("Western");
    return encoding;
}

// The program's readings by family: the JIS X 0213 supersets read a plain text the same.
QString programReading(Encoding e)
{
    // Folds each decoder result into a family name so it can be compared with the expected
    // reading; both UTF-16 byte orders give "UTF-16".
    switch (e) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom: return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: return QStringLiteral("UTF-16");
    case Encoding::ShiftJis: return QStringLiteral("Shift_JIS");
    case Encoding::ShiftJis2004: return QStringLiteral("Shift_JIS-2004");
    case Encoding::EucJp: return QStringLiteral("EUC-JP");
    case Encoding::EucJis2004: return QStringLiteral("EUC-JIS-2004");
    case Encoding::Windows1252: return QStringLiteral("Western");
    case Encoding::Iso2022Jp: return QStringLiteral("ISO-2022-JP");
    }
    // Reached only for a value outside the enumerators listed above.
    return QStringLiteral("?");
}

bool same(const QString &reading, const QString &want)
{
    // The match is one-way: Shift_JIS-2004 counts for a Shift_JIS cell and EUC-JIS-2004 for an
    // EUC-JP cell, but a plain Shift_JIS reading never counts for a Shift_JIS-2004 want.
    return reading == want || (want == QLatin1String("Shift_JIS") && reading == QLatin1String("Shift_JIS-2004"))
           || (want == QLatin1String("EUC-JP") && reading == QLatin1String("EUC-JIS-2004"));
}

// Another detector's charset name as one of the program's readings; others stay as named.
QString mapName(const char *name)
{
    // A detector that gives no name at all is recorded as "(none)", which then shows in the
    // misread lists.
    if (!name || !*name)
        return QStringLiteral("(none)");
    // Upper-casing makes the comparison case-blind, so "shift_jis" and "Shift_JIS" both land on
    // "SHIFT_JIS".
    const QString n = QString::fromLatin1(name).toUpper();
    if (n == QLatin1String("UTF-8"))
        return QStringLiteral("UTF-8");
    // CP932 and Windows-31J are folded into the Shift_JIS reading.
    if (n == QLatin1String("SHIFT_JIS") || n == QLatin1String("CP932") || n == QLatin1String("WINDOWS-31J"))
        return QStringLiteral("Shift_JIS");
    if (n == QLatin1String("EUC-JP"))
        return QStringLiteral("EUC-JP");
    if (n == QLatin1String("ISO-2022-JP"))
        return QStringLiteral("ISO-2022-JP");
    if (n == QLatin1String("WINDOWS-1252") || n == QLatin1String("ISO-8859-1"))
        return QStringLiteral("Western");
    // Unmapped names come back in the detector's own spelling, not upper-cased, so the misread
    // columns show them as the detector wrote them.
    return QString::fromLatin1(name);
}

#ifdef VEDE_BENCH_UCHARDET
QString uchardetReading(const QByteArray &bytes)
{
    // The detector is created once and kept for the whole run; the reset before each text keeps
    // one text's data from affecting the next.
    static uchardet_t detector = uchardet_new();
    uchardet_reset(detector);
    uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size()));
    // The charset can be read only after the end of data has been signalled.
    uchardet_data_end(detector);
    return mapName(uchardet_get_charset(detector));
}
#endif

#ifdef VEDE_BENCH_ICU
// ICU lists its candidates best first. The first one that maps to one of the program's readings
// wins; if none maps, ICU's top candidate is returned in its own name and counts as a misreading.
QString icuReading(const QByteArray &bytes)
{
    static const QStringList ours = {"UTF-8", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "Western"};
    UErrorCode status = U_ZERO_ERROR;
    // Opened once on the first call and reused for every later text.
    static UCharsetDetector *detector = ucsdet_open(&status);
    // Cleared because the first call's open wrote into it, and ICU functions do nothing when
    // handed a failure status.
    status = U_ZERO_ERROR;
    ucsdet_setText(detector, bytes.constData(), int32_t(bytes.size()), &status);
    int32_t found = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector, &found, &status);
    // A failure or an empty candidate list is tallied as "(none)".
    if (U_FAILURE(status) || found == 0)
        return QStringLiteral("(none)");
    for (int32_t i = 0; i < found; ++i) {
        UErrorCode nameStatus = U_ZERO_ERROR;
        const QString reading = mapName(ucsdet_getName(matches[i], &nameStatus));
        if (ours.contains(reading))
            return reading;
    }
    UErrorCode nameStatus = U_ZERO_ERROR;
    return mapName(ucsdet_getName(matches[0], &nameStatus));
}
#endif

// The text as its own encoding reads it, with ICU's converters, for the list of misread texts.
QString ownReading([[maybe_unused]] const QByteArray &bytes, [[maybe_unused]] const QString &encoding)
{
#ifdef VEDE_BENCH_ICU
    // Picks ICU's converter for the cell's encoding: Shift_JIS decodes as windows-31j and Latin-1
    // as ISO-8859-1, and anything not listed falls to windows-1252.
    const char *name = encoding.startsWith(QLatin1String("UTF-8")) ? "UTF-8"
                       : encoding == QLatin1String("Shift_JIS") ? "windows-31j"
                       : encoding == QLatin1String("EUC-JP") ? "EUC-JP"
                       : encoding == QLatin1String("ISO-2022-JP") ? "ISO-2022-JP"
                       : encoding == QLatin1String("Latin-1") ? "ISO-8859-1" : "windows-1252";
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name, &status);
    if (U_FAILURE(status))
        return QString();
    // Room for two UTF-16 units per input byte plus 16 spare, e.g. 216 units for 100 bytes; if the
    // result still does not fit, the status fails and the column stays empty.
    std::vector<UChar> out(size_t(bytes.size()) * 2 + 16);
    const int32_t length = ucnv_toUChars(converter, out.data(), int32_t(out.size()), bytes.constData(),
                                         int32_t(bytes.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status))
        return QString();
    return QString(reinterpret_cast<const QChar *>(out.data()), length);
#else
    // Without ICU the "in its own encoding" column is left empty.
    return QString();
#endif
}

// Counts per detector and cell: every text tallied, the ones read in their own family, and each
// wrong reading by name.
struct Tally
{
    qint64 texts = 0;
    qint64 own = 0;
    std::map<QString, qint64> wrong;

    void add(const QString &reading, const QString &want)
    {
        ++texts;
        if (same(reading, want))
            ++own;
        else
            ++wrong[reading];
    }
    QString percent() const
    {
        // One decimal, e.g. 37 of 40 gives "92.5"; a tally with no texts shows "–" instead of
        // dividing by zero.
        return texts ? QString::number(100.0 * double(own) / double(texts), 'f', 1) : QStringLiteral("–");
    }
    // The most common wrong readings, as "Shift_JIS 12, Western 3".
    QString wrongReadings() const
    {
        std::vector<std::pair<qint64, QString>> sorted;
        for (const auto &[reading, count] : wrong)
            sorted.emplace_back(count, reading);
        // Highest count first, ties broken by name, e.g. {EUC-JP 3, Shift_JIS 12, Western 3}
        // becomes "Shift_JIS 12, EUC-JP 3, Western 3"; only the first three are kept.
        std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        QStringList parts;
        for (size_t i = 0; i < sorted.size() && i < 3; ++i)
            parts << QStringLiteral("%1 %2").arg(sorted[i].second).arg(sorted[i].first);
        // Empty when every text was read right.
        return parts.isEmpty() ? QStringLiteral("") : parts.join(QLatin1String(", "));
    }
};

// One misread text: its raw bytes, the program's reading name and decoded text, and the text as
// ICU decodes it in the cell's encoding.
struct Example
{
    QByteArray bytes;
    QString reading;
    QString text;
    QString own;
};

// One corpus file; bytes and unread sum the record sizes and the program's unread bytes, which
// give the per-mille column.
struct Cell
{
    QString encoding, form, damage;
    Tally program, uchardet, icu;
    qint64 bytes = 0;
    qint64 unread = 0;
    std::vector<Example> examples;
};

// Splits a file into records, each a 4-byte little-endian length followed by that many bytes; e.g.
// 05 00 00 00 followed by five bytes is one record. A file that cannot be opened gives no records.
std::vector<QByteArray> readRecords(const QString &path)
{
    QFile file(path);
    std::vector<QByteArray> records;
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QByteArray all = file.readAll();
    qsizetype at = 0;
    while (at + 4 <= all.size()) {
        const auto *p = reinterpret_cast<const unsigned char *>(all.constData() + at);
        // Assembled least significant byte first; a length up to 2³²−1 fits in qsizetype.
        const qsizetype length = qsizetype(p[0]) | qsizetype(p[1]) << 8 | qsizetype(p[2]) << 16
                                 | qsizetype(p[3]) << 24;
        at += 4;
        // A record whose length runs past the end of the file stops reading, and its partial bytes
        // are dropped.
        if (at + length > all.size())
            break;
        records.push_back(all.mid(at, length));
        at += length;
    }
    return records;
}

QString hex(const QByteArray &bytes, qsizetype limit)
{
    // The first limit bytes as space-separated hex, with the full size added when the record is
    // longer.
    QString out = QString::fromLatin1(bytes.left(limit).toHex(' '));
    if (bytes.size() > limit)
        out += QStringLiteral(" … (%1 bytes)").arg(bytes.size());
    return out;
}

QString shown(const QString &text, qsizetype limit)
{
    QString out = text.left(limit);
    // Newlines become ⏎ and pipes are escaped so the text stays inside one cell of the Markdown
    // table row.
    out.replace(QLatin1Char('\n'), QStringLiteral("⏎"));
    out.replace(QLatin1Char('|'), QStringLiteral("\\|"));
    if (text.size() > limit)
        out += QStringLiteral("…");
    return out;
}

int rank(const QStringList &order, const QString &name)
{
    const auto i = order.indexOf(name);
    // Names missing from the list all rank after every listed name, sharing one position.
    return i < 0 ? int(order.size()) : int(i);
}

QString cellKey(const QString &encoding, const QString &form, const QString &damage)
{
    // e.g. "EUC-JP.line.cut": the file name without ".rec" and the key for the earlier run's
    // figures.
    return encoding + QLatin1Char('.') + form + QLatin1Char('.') + damage;
}

// An earlier run's texts and texts read in their own encoding by the program, per cell, from
// its per-encoding tables.
std::map<QString, std::pair<qint64, qint64>> readBefore(const QString &path)
{
    // Reads the Markdown this program prints. A "## NAME" heading sets the encoding; the summary
    // headings contain spaces and do not match, and their rows come before any encoding is set, so
    // they are skipped. A "form" header row finds the "program %" column, and each data row yields
    // texts and texts read right.
    std::map<QString, std::pair<qint64, qint64>> before;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return before;
    }
    QTextStream in(&file);
    QString encoding;
    int percentColumn = -1;
    static const QRegularExpression heading(QStringLiteral("^## (\\S+)$"));
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (const auto m = heading.match(line); m.hasMatch()) {
            encoding = m.captured(1);
            // Each new table must find its own "program %" column, or its rows are skipped.
            percentColumn = -1;
            continue;
        }
        if (!line.startsWith(QLatin1Char('|')) || encoding.isEmpty())
            continue;
        // Splitting on '|' leaves an empty column 0, so form, damage and texts sit at 1, 2 and 3.
        const QStringList columns = line.split(QLatin1Char('|'));
        if (columns.size() < 5)
            continue;
        if (columns[1].trimmed() == QLatin1String("form")) {
            for (int c = 0; c < columns.size(); ++c)
                if (columns[c].trimmed() == QLatin1String("program %"))
                    percentColumn = c;
            continue;
        }
        bool ok = false;
        // Separator rows ("---:") fail the number parse here and are skipped.
        const qint64 texts = columns[3].trimmed().toLongLong(&ok);
        if (!ok || percentColumn < 0 || percentColumn >= columns.size())
            continue;
        const double percent = columns[percentColumn].trimmed().toDouble(&ok);
        if (!ok)
            continue;
        // Rebuilt from the rounded percentage, e.g. 40 texts at 92.5 % gives 37.0 + 0.5, which
        // truncates to 37.
        qint64 own = qint64(texts * percent / 100.0 + 0.5);
        // The misreadings beside it, where it lists them all (fewer than its three), give the
        // count exactly: the percentage is rounded.
        if (percentColumn + 1 < columns.size()) {
            const QStringList wrong =
                columns[percentColumn + 1].trimmed().split(QLatin1String(", "), Qt::SkipEmptyParts);
            // With three entries the list may be cut to the top three, so the rounded estimate
            // stands; e.g. "Shift_JIS 2, Western 1" gives 40 − 3 = 37, and an empty list gives all
            // texts read right.
            if (wrong.size() < 3) {
                qint64 misread = 0;
                for (const QString &item : wrong)
                    misread += item.trimmed().section(QLatin1Char(' '), -1).toLongLong();
                own = texts - misread;
            }
        }
        before[cellKey(encoding, columns[1].trimmed(), columns[2].trimmed())] = {texts, own};
    }
    return before;
}

QString percentOf(qint64 own, qint64 texts)
{
    // Same format as Tally::percent, for counts taken from the earlier run.
    return texts ? QString::number(100.0 * double(own) / double(texts), 'f', 1) : QStringLiteral("–");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString corpus;
    QString only;
    QString beforePath;
    int exampleCount = 0;
    bool others = true;
    const QStringList args = app.arguments();
    // Any unknown argument, or an option missing its value, prints the usage and exits with 2.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--corpus") && i + 1 < args.size())
            corpus = args[++i];
        else if (args[i] == QLatin1String("--examples") && i + 1 < args.size())
            exampleCount = args[++i].toInt();
        else if (args[i] == QLatin1String("--cell") && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == QLatin1String("--before") && i + 1 < args.size())
            beforePath = args[++i];
        else if (args[i] == QLatin1String("--program-only"))
            others = false;
        else {
            std::fprintf(stderr, "usage: bench_detection [--corpus DIR] [--examples N] [--cell TEXT] "
                                 "[--program-only] [--before FILE]\n");
            return 2;
        }
    }
#ifndef VEDE_BENCH_UCHARDET
    // A detector not compiled in never gets columns; --program-only turns off both detectors that
    // are built in.
    const bool withUchardet = false;
#else
    const bool withUchardet = others;
#endif
#ifndef VEDE_BENCH_ICU
    const bool withIcu = false;
#else
    const bool withIcu = others;
#endif
    // A --before file that cannot be read, or holds no rows, gives an empty map and so no before
    // columns.
    const auto before = beforePath.isEmpty() ? std::map<QString, std::pair<qint64, qint64>>() : readBefore(beforePath);
    const bool withBefore = !before.empty();

    const QStringList files = QDir(corpus).entryList({QStringLiteral("*.rec")}, QDir::Files);
    // An empty --corpus is refused even though QDir would list the current folder.
    if (corpus.isEmpty() || files.isEmpty()) {
        std::fprintf(stderr, "no corpus in '%s' (bench/detection.sh makes it)\n", qPrintable(corpus));
        return 1;
    }
    std::vector<Cell> cells;
    for (const QString &name : files) {
        // The name without ".rec" must split into exactly three parts, e.g. "Shift_JIS.csv.cut" →
        // Shift_JIS, csv, cut; --cell keeps names that contain its text anywhere.
        const QStringList parts = name.chopped(4).split(QLatin1Char('.'));
        if (parts.size() != 3 || (!only.isEmpty() && !name.contains(only)))
            continue;
        cells.push_back({parts[0], parts[1], parts[2], {}, {}, {}, 0, 0, {}});
    }
    // Sorts by encoding, then form, then damage, each by its position in the orders above; the
    // arrays compare element by element.
    std::sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
        const std::array<int, 3> ka = {rank(encodingOrder, a.encoding), rank(formOrder, a.form), rank(damageOrder, a.damage)};
        const std::array<int, 3> kb = {rank(encodingOrder, b.encoding), rank(formOrder, b.form), rank(damageOrder, b.damage)};
        return ka < kb;
    });

    qint64 programNs = 0, uchardetNs = 0, icuNs = 0, totalTexts = 0, totalBytes = 0;
    QElapsedTimer clock;
    for (Cell &cell : cells) {
        const QString want = expected(cell.encoding);
        for (const QByteArray &bytes : readRecords(corpus + QLatin1Char('/') + cellKey(cell.encoding, cell.form, cell.damage) + QStringLiteral(".rec"))) {
            ++totalTexts;
            totalBytes += bytes.size();
            // Each detector is timed around its own call only, so file reading and tallying stay
            // out of the time totals.
            clock.start();
            const TextCodec::DecodedText decoded = TextCodec::decode(bytes);
            programNs += clock.nsecsElapsed();
            const QString reading = programReading(decoded.encoding);
            cell.program.add(reading, want);
            cell.bytes += bytes.size();
            cell.unread += decoded.unreadBytes;
            // Only the program's misreadings are kept as examples, the first exampleCount of each
            // cell.
            if (!same(reading, want) && qsizetype(cell.examples.size()) < exampleCount)
                cell.examples.push_back({bytes, reading, decoded.text, ownReading(bytes, cell.encoding)});
#ifdef VEDE_BENCH_UCHARDET
            if (withUchardet) {
                clock.start();
                cell.uchardet.add(uchardetReading(bytes), want);
                uchardetNs += clock.nsecsElapsed();
            }
#endif
#ifdef VEDE_BENCH_ICU
            if (withIcu) {
                clock.start();
                cell.icu.add(icuReading(bytes), want);
                icuNs += clock.nsecsElapsed();
            }
#endif
        }
    }

    std::printf("# Texts read in their own encoding\n\n");
    std::printf("%lld texts, %.1f MB. Time: program %.2f s", totalTexts, double(totalBytes) / 1e6, double(programNs) / 1e9);
    if (withUchardet)
        std::printf(", uchardet %.2f s", double(uchardetNs) / 1e9);
    if (withIcu)
        std::printf(", ICU %.2f s", double(icuNs) / 1e9);
    std::printf(".\n\n%% = read in the text's own encoding (Windows-1252 and Latin-1: the Western reading); "
                "unread ‰ = the program's unread bytes per thousand bytes");
    if (withBefore)
        std::printf("; before = the program in %s", qPrintable(QFileInfo(beforePath).fileName()));
    std::printf(".\n");

    // The summary: per encoding and form, intact texts and damaged ones (all damages together).
    QStringList encodings, forms;
    // Encodings keep the sorted cell order; forms are sorted again because the order they first
    // appear in may not follow formOrder.
    for (const Cell &cell : cells) {
        if (!encodings.contains(cell.encoding))
            encodings << cell.encoding;
        if (!forms.contains(cell.form))
            forms << cell.form;
    }
    std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return rank(formOrder, a) < rank(formOrder, b); });
    QString figures = QStringLiteral("program");
    if (withBefore)
        figures = QStringLiteral("before → program");
    if (withUchardet || withIcu)
        figures += withUchardet && withIcu ? QStringLiteral(" (uchardet, ICU)") : withUchardet ? QStringLiteral(" (uchardet)") : QStringLiteral(" (ICU)");
    // Two summary tables: intact texts, then damaged ones, which pool all damages of the same
    // encoding and form.
    for (const bool damagedTexts : {false, true}) {
        std::printf("\n## Summary, %s texts: %% %s\n\n| encoding |", damagedTexts ? "damaged" : "intact", qPrintable(figures));
        for (const QString &form : forms)
            std::printf(" %s |", qPrintable(form));
        std::printf("\n| --- |");
        for (qsizetype i = 0; i < forms.size(); ++i)
            std::printf(" ---: |");
        std::printf("\n");
        for (const QString &encoding : encodings) {
            // An encoding with no cells of this kind gets no row.
            const bool any = std::any_of(cells.begin(), cells.end(), [&](const Cell &cell) {
                return cell.encoding == encoding && (cell.damage != QLatin1String("none")) == damagedTexts;
            });
            if (!any)
                continue;
            std::printf("| %s |", qPrintable(encoding));
            for (const QString &form : forms) {
                // Sums texts and texts read right over the matching cells; wrong readings are not
                // merged because the summary shows only percentages.
                Tally program, uchardet, icu;
                qint64 beforeTexts = 0, beforeOwn = 0;
                for (const Cell &cell : cells) {
                    if (cell.encoding != encoding || cell.form != form || (cell.damage != QLatin1String("none")) != damagedTexts)
                        continue;
                    program.texts += cell.program.texts;
                    program.own += cell.program.own;
                    uchardet.texts += cell.uchardet.texts;
                    uchardet.own += cell.uchardet.own;
                    icu.texts += cell.icu.texts;
                    icu.own += cell.icu.own;
                    if (const auto b = before.find(cellKey(cell.encoding, cell.form, cell.damage)); b != before.end()) {
                        beforeTexts += b->second.first;
                        beforeOwn += b->second.second;
                    }
                }
                // A form this encoding lacks leaves an empty table cell.
                if (!program.texts) {
                    std::printf(" |");
                    continue;
                }
                QString shownFigures = program.percent();
                if (withBefore)
                    shownFigures = percentOf(beforeOwn, beforeTexts) + QStringLiteral(" → ") + shownFigures;
                if (withUchardet && withIcu)
                    shownFigures += QStringLiteral(" (%1, %2)").arg(uchardet.percent(), icu.percent());
                else if (withUchardet || withIcu)
                    shownFigures += QStringLiteral(" (%1)").arg(withUchardet ? uchardet.percent() : icu.percent());
                std::printf(" %s |", qPrintable(shownFigures));
            }
            std::printf("\n");
        }
    }

    // One table per encoding.
    QString current;
    // The cells are sorted, so each encoding's rows are contiguous and the table header is printed
    // only when the encoding changes.
    for (const Cell &cell : cells) {
        if (cell.encoding != current) {
            current = cell.encoding;
            std::printf("\n## %s\n\n| form | damage | texts |", qPrintable(current));
            if (withBefore)
                std::printf(" before %% |");
            std::printf(" program %% | program misread as | unread ‰ |");
            if (withUchardet)
                std::printf(" uchardet %% | uchardet misread as |");
            if (withIcu)
                std::printf(" ICU %% | ICU misread as |");
            std::printf("\n| --- | --- | ---: |");
            if (withBefore)
                std::printf(" ---: |");
            std::printf(" ---: | --- | ---: |");
            if (withUchardet)
                std::printf(" ---: | --- |");
            if (withIcu)
                std::printf(" ---: | --- |");
            std::printf("\n");
        }
        std::printf("| %s | %s | %lld |", qPrintable(cell.form), qPrintable(cell.damage), cell.program.texts);
        if (withBefore) {
            const auto b = before.find(cellKey(cell.encoding, cell.form, cell.damage));
            // Left blank where the earlier run had no row for this cell.
            std::printf(" %s |", b == before.end() ? "" : qPrintable(percentOf(b->second.second, b->second.first)));
        }
        std::printf(" %s | %s | %s |", qPrintable(cell.program.percent()), qPrintable(cell.program.wrongReadings()),
                    cell.bytes ? qPrintable(QString::number(1000.0 * double(cell.unread) / double(cell.bytes), 'f', 2)) : "–");
        if (withUchardet)
            std::printf(" %s | %s |", qPrintable(cell.uchardet.percent()), qPrintable(cell.uchardet.wrongReadings()));
        if (withIcu)
            std::printf(" %s | %s |", qPrintable(cell.icu.percent()), qPrintable(cell.icu.wrongReadings()));
        std::printf("\n");
    }

    if (exampleCount > 0) {
        std::printf("\n# Texts the program misread (the first %d of each cell)\n", exampleCount);
        for (const Cell &cell : cells) {
            if (cell.examples.empty())
                continue;
            std::printf("\n### %s %s %s\n\n| bytes | read as | shows | in its own encoding |\n| --- | --- | --- | --- |\n",
                        qPrintable(cell.encoding), qPrintable(cell.form), qPrintable(cell.damage));
            for (const Example &e : cell.examples)
                std::printf("| `%s` | %s | %s | %s |\n", qPrintable(hex(e.bytes, 48)), qPrintable(e.reading),
                            qPrintable(shown(e.text, 40)), qPrintable(shown(e.own, 40)));
        }
    }
    return 0;
}
