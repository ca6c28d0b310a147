// The rich text editor against the plain one for large documents, with and without character
// styles (bold, italic, underline, size, font and colour runs every few lines): setting the
// text and painting, Ctrl+End, one typed character, the first find near the end, reading the
// text out and writing it, peak memory. Each figure comes from a fresh child process.
//
//   bench_textarea_proto [--runs N] [--sizes 1,3,20]
//   bench_textarea_proto --checks        how each editor treats what the document window needs
//   bench_textarea_proto --phase KIND:STEP --file PATH      one measurement
//
// KIND is rich or plain, with "-styled" for the styled text; STEP is open, style, end, type,
// find, save or print (the program's printer: the whole text laid out, the first page drawn).

#include "bench/BenchSupport.h"
#include "editor/model/DocumentFile.h"
#include "editor/model/StyledTextPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

const char *const englishWords[] = {
    "the", "editor", "opens", "a", "large", "document", "and", "saves", "it", "again",
    "without", "losing", "one", "byte", "of", "text", "while", "the", "cat", "watches",
    "quietly", "from", "its", "corner", "window", "every", "line", "counts"};
const char *const japanesePhrases[] = {
    "吾輩は猫である。", "名前はまだ無い。", "どこで生れたかとんと見当がつかぬ。",
    "日本語の文章と", "英語の文章が", "交互に並んでいます。", "カタカナ、ひらがな、漢字、",
    "全角記号（）「」『』・…", "半角ｶﾀｶﾅも少し。", "東京都千代田区", "①②③ⅠⅡⅢ",
    "テキストエディタで開いて保存します。", "～〒※"};

// Inserted as its own line at about 95% of each generated text, so the find step, searching
// case-sensitively from position 0, passes nearly the whole document before it matches; if it is
// not found, measure returns 5.
const QString findMark = QStringLiteral("目印の行 marker-near-the-end");

// Reads one field of /proc/self/status, for example "VmRSS:   123456 kB": the text after "VmRSS:"
// is trimmed to "123456 kB" and its first word gives 123456. Returns -1 when the file cannot be
// opened or the field is absent.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Pending events run first so queued layout and update requests are applied; grab() then renders
// the viewport into a pixmap, which forces a real paint even on the offscreen platform, so each
// timed step includes its drawing.
void paintNow(QAbstractScrollArea &area)
{
    QCoreApplication::processEvents();
    area.viewport()->grab();
}

// Press and release are delivered synchronously through sendEvent, so the widget has handled the
// key before this returns. text is what typing inserts and stays empty for navigation keys such as
// Ctrl+End.
void press(QWidget &widget, int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &up);
}

// A run of one style on every fourth line, the styles taking turns.
void styleRuns(QTextDocument &document)
{
    QTextCursor cursor(&document);
    // All merges become one edit block, a single undo step for the whole styling pass.
    cursor.beginEditBlock();
    int turn = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Picks blocks 1, 5, 9 and so on. block.length() counts the block separator, so a length
        // below 4 means fewer than three characters; skipping those keeps the run below from being
        // empty.
        if (block.blockNumber() % 4 != 1 || block.length() < 4)
            continue;
        QTextCharFormat format;
        // turn advances only on styled blocks, so six styled blocks in a row get six different
        // styles before the cycle repeats.
        switch (turn++ % 6) {
        case 0: format.setFontWeight(QFont::Bold); break;
        case 1: format.setFontItalic(true); break;
        case 2: format.setFontUnderline(true); break;
        case 3: format.setFontPointSize(20); break;
        case 4: format.setFontFamilies({QStringLiteral("IPAMincho")}); break;
        case 5: format.setForeground(QColor(200, 0, 0)); break;
        }
        // The run starts after the block's first character. A block of L characters plus its
        // separator has length L+1, so L-1 characters remain from there: "abc" (length 4) gives a
        // run of 2, and any line of 13 or more characters gives 12.
        const int start = block.position() + 1;
        cursor.setPosition(start);
        cursor.setPosition(start + std::min(12, block.length() - 2), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

// Runs one step in its own process and reports it as a RESULT line for runChild. Exit codes: 0
// success, 2 unreadable file, 3 failed write, 5 marker not found, 6 saved text differs. The timer
// starts before setPlainText, so "open" covers setting and painting the text, and for styled kinds
// it also covers the styling, because only the style step restarts it there. Every other step
// restarts the timer just before its own action.
template <class Edit>
int measure(const QString &step, bool styled, const QString &path)
{
    Edit edit;
    // A fixed size, shown and settled before loading, means that window creation is never timed
    // and each run paints the same viewport area.
    edit.resize(545, 549);
    edit.show();
    QCoreApplication::processEvents();
    const DocumentFile::ReadResult read = DocumentFile::read(path, DocumentFile::NoSizeLimit);
    if (read.status != DocumentFile::ReadResult::Status::Ok)
        return 2;
    // The baseline is taken after the file has been read and decoded but before the editor holds
    // the text. VmHWM, read at the end, is the peak over the whole process, including the read.
    const qint64 base = statusKiB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    edit.setPlainText(read.decoded.text);
    paintNow(edit);
    if (styled) {
        if (step == QLatin1String("style"))
            timer.start();
        styleRuns(*edit.document());
        paintNow(edit);
    }
    if (step == QLatin1String("end")) {
        timer.start();
        press(edit, Qt::Key_End, Qt::ControlModifier);
        paintNow(edit);
    } else if (step == QLatin1String("type")) {
        QTextCursor cursor(edit.document());
        // Half of characterCount() puts the caret near the middle of the document.
        cursor.setPosition(edit.document()->characterCount() / 2);
        edit.setTextCursor(cursor);
        // This paints the caret move before the timer restarts, so only the keystroke and its
        // repaint are measured.
        paintNow(edit);
        timer.start();
        press(edit, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        paintNow(edit);
    } else if (step == QLatin1String("find")) {
        timer.start();
        const QTextCursor found = edit.document()->find(findMark, 0, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            return 5;
        edit.setTextCursor(found);
        // The view scrolls to the match, so the timed paint draws the found line and not the top
        // of the document.
        edit.ensureCursorVisible();
        paintNow(edit);
    } else if (step == QLatin1String("print")) {
        // The program's own printing: the whole text laid out for the page, then the first page.
        timer.start();
        QPdfWriter pdf(path + QStringLiteral(".pdf"));
        StyledTextPrinter printer(*edit.document(), pdf, 492);
        printer.drawBlock(50, 50, 700);
        printer.finish();
    } else if (step == QLatin1String("save")) {
        timer.start();
        // toRawText keeps the paragraph and line separator characters. Both become '\n' so that
        // the text is in the same form as read.decoded.text for the comparison below, while the
        // file keeps its own line ending through lineEnding.
        QString text = edit.document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        // The copy is written beside the input with the encoding and line ending found when it was
        // read.
        const auto written = DocumentFile::write(path + QStringLiteral(".saved"), text,
                                                 read.decoded.encoding, read.decoded.lineEnding);
        if (written.status != DocumentFile::WriteResult::Status::Ok)
            return 3;
        // This is a round-trip check: any changed character gives exit code 6, although the file
        // has already been written. The comparison falls inside the timed interval.
        if (text != read.decoded.text)
            return 6;
    }
    const qint64 ms = timer.elapsed();
    // runChild parses this exact form, the key=value pairs after "RESULT".
    std::printf("RESULT ms=%lld base=%lld peak=%lld\n", ms, base, statusKiB("VmHWM"));
    return 0;
}

// ------------------------------------------------------------------------- checks

// Tells changes of the characters from changes of their styles with no copy of the text: a
// cursor kept at the end moves whenever characters are put in or taken out anywhere before it,
// and the document reports a moved cursor only for such edits, never for a style.
class CharacterChanges : public QObject
{
public:
    // end is placed at the end of the text when the watcher is built, so every character edit that
    // comes before it moves it.
    explicit CharacterChanges(QTextDocument &document) : document(document), end(&document)
    {
        end.movePosition(QTextCursor::End);
        connect(&document, &QTextDocument::cursorPositionChanged, this, [this](const QTextCursor &c) {
            if (c == end)
                ++changes;
        });
        // contents counts every contentsChange. The checks print that count beside the cursor
        // result, so the two signals can be compared for each step.
        connect(&document, &QTextDocument::contentsChange, this, [this](int, int, int) { ++contents; });
    }
    QTextDocument &document;
    QTextCursor end;
    int changes = 0;
    int contents = 0;
};

// Each step's expected answer is its characters flag: whether the end cursor should move. The line
// for that step prints WRONG when the observed answer differs. The watcher is attached after the
// three-line text is set, so its end cursor starts at the end of that text.
template <class Edit>
void changeChecks(const char *name)
{
    Edit edit;
    edit.resize(400, 300);
    edit.show();
    edit.setPlainText(QStringLiteral("first line\nsecond line\nthird line"));
    CharacterChanges watch(*edit.document());
    struct Step
    {
        const char *label;
        std::function<void()> act;
        bool characters;
    };
    // With from equal to to, this only places the caret; the typing steps rely on that.
    const auto select = [&](int from, int to) {
        QTextCursor c(edit.document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    };
    // The steps share state and must stay in this order. The positions refer to the initial
    // three-line text, each undo reverses the step just before it, and the backspace removes the
    // "q" typed in the step before. characterCount() - 1 excludes the final paragraph separator.
    const QList<Step> steps = {
        {"bold on a selection", [&] { select(0, 5); QTextCharFormat f; f.setFontWeight(QFont::Bold); edit.textCursor().mergeCharFormat(f); }, false},
        {"size on a selection", [&] { select(12, 18); QTextCharFormat f; f.setFontPointSize(24); edit.textCursor().mergeCharFormat(f); }, false},
        {"undo of the size", [&] { edit.undo(); }, false},
        {"type one character", [&] { select(3, 3); press(edit, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")); }, true},
        {"type over one selected character", [&] { select(3, 4); press(edit, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")); }, true},
        {"undo of the typing", [&] { edit.undo(); }, true},
        {"type at the very end", [&] { edit.moveCursor(QTextCursor::End); press(edit, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q")); }, true},
        {"backspace at the very end", [&] { press(edit, Qt::Key_Backspace, Qt::NoModifier); }, true},
        {"colour on everything", [&] { select(0, edit.document()->characterCount() - 1); QTextCharFormat f; f.setForeground(Qt::blue); edit.textCursor().mergeCharFormat(f); }, false},
        {"alignment of every block", [&] { QTextCursor c(edit.document()); c.select(QTextCursor::Document); QTextBlockFormat b; b.setAlignment(Qt::AlignHCenter); c.mergeBlockFormat(b); }, false},
        {"set the whole text", [&] { edit.setPlainText(QStringLiteral("new")); }, true},
        {"type into the new text", [&] { edit.moveCursor(QTextCursor::Start); press(edit, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); }, true},
    };
    for (const Step &step : steps) {
        const int before = watch.changes, contentsBefore = watch.contents;
        step.act();
        // Pending events are handled before the counters are compared against their snapshots.
        QCoreApplication::processEvents();
        const bool seen = watch.changes != before;
        std::printf("  %-6s %-34s contentsChange %d, end cursor moved: %-3s %s\n", name, step.label,
                    watch.contents - contentsBefore, seen ? "yes" : "no",
                    seen == step.characters ? "ok" : "WRONG");
    }
}

// The first column holding ink in a rendering of the widget's viewport, or -1.
int firstInkColumn(QWidget &viewport)
{
    // Columns are scanned from left to right, each one from top to bottom, and the first pixel
    // darker than mid-gray (qGray < 128) gives the column. On a light background that column is
    // the left edge of the first glyph. An image with no dark pixel gives -1.
    const QImage image = viewport.grab().toImage();
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

// This only prints measurements, with no pass or fail. Each pass builds a fresh editor, so the
// second pass, with the centred block format, starts from the same state as the first.
void layoutChecks()
{
    // Whole-text alignment: the plain editor lays out with the document's default text option
    // and ignores block formats.
    for (int centred = 0; centred < 2; ++centred) {
        QPlainTextEdit plain;
        plain.resize(400, 200);
        plain.show();
        plain.setPlainText(QStringLiteral("short"));
        QCoreApplication::processEvents();
        if (centred == 1) {
            QTextCursor c(plain.document());
            c.select(QTextCursor::Document);
            QTextBlockFormat b;
            b.setAlignment(Qt::AlignHCenter);
            c.mergeBlockFormat(b);
        }
        const int byBlock = firstInkColumn(*plain.viewport());
        if (centred == 0) {
            // Printing lays out a copy with the rich layout: does it take the option's alignment?
            QTextOption centredOption = plain.document()->defaultTextOption();
            centredOption.setAlignment(Qt::AlignHCenter);
            plain.document()->setDefaultTextOption(centredOption);
            std::unique_ptr<QTextDocument> copy(plain.document()->clone());
            // The width matches the widget. The documentSize() call forces the clone's layout, so
            // lineAt(0) has a laid-out line to report.
            copy->setTextWidth(400);
            copy->documentLayout()->documentSize();
            std::printf("  plain: a copy centred by the text option alone starts its line at x=%.0f "
                        "of 400 in the rich layout\n",
                        copy->begin().layout()->lineAt(0).naturalTextRect().left());
            // Setting a default QTextOption() resets every option, not only the alignment, before
            // the measurement by text option below.
            plain.document()->setDefaultTextOption(QTextOption());
        }
        QTextOption option = plain.document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        plain.document()->setDefaultTextOption(option);
        // The viewport is repainted with the new option before it is grabbed again.
        plain.viewport()->update();
        QCoreApplication::processEvents();
        const int byOption = firstInkColumn(*plain.viewport());
        std::printf("  plain: first ink column %s block alignment %d, centred by the text option %d\n",
                    centred ? "with centred" : "without", byBlock, byOption);
        if (centred == 1) {
            // In this pass the text option is still centred, so the clone's text option shows
            // whether cloning copies it.
            std::unique_ptr<QTextDocument> copy(plain.document()->clone());
            std::printf("  plain: clone keeps the text option's alignment: %s, block alignment: %s, "
                        "layout of the clone: %s\n",
                        copy->defaultTextOption().alignment() == Qt::AlignHCenter ? "yes" : "no",
                        copy->begin().blockFormat().alignment() == Qt::AlignHCenter ? "yes" : "no",
                        copy->documentLayout()->inherits("QPlainTextDocumentLayout") ? "plain" : "rich");
        }
    }
    // Line height follows the largest character size in the line, in both.
    for (int kind = 0; kind < 2; ++kind) {
        // area owns the editor; document belongs to that editor and lives only as long as area.
        std::unique_ptr<QAbstractScrollArea> area;
        QTextDocument *document = nullptr;
        if (kind == 0) {
            auto *e = new QTextEdit;
            area.reset(e);
            document = e->document();
            e->setPlainText(QStringLiteral("normal\nlarge\nnormal"));
        } else {
            auto *e = new QPlainTextEdit;
            area.reset(e);
            document = e->document();
            e->setPlainText(QStringLiteral("normal\nlarge\nnormal"));
        }
        area->resize(400, 300);
        area->show();
        QCoreApplication::processEvents();
        // Block 1 is the "large" line. Printing all three block heights lets the enlarged line be
        // compared with its normal-sized neighbours.
        QTextCursor c(document->findBlockByNumber(1));
        c.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat f;
        f.setFontPointSize(30);
        c.mergeCharFormat(f);
        QCoreApplication::processEvents();
        auto *layout = document->documentLayout();
        std::printf("  %-6s line heights: %.0f %.0f %.0f\n", kind ? "plain" : "rich",
                    layout->blockBoundingRect(document->findBlockByNumber(0)).height(),
                    layout->blockBoundingRect(document->findBlockByNumber(1)).height(),
                    layout->blockBoundingRect(document->findBlockByNumber(2)).height());
    }
}

// ------------------------------------------------------------------------- table

struct Sample
{
    qint64 ms = 0;
    qint64 peakKiB = 0;
    qint64 baseKiB = 0;
};

// Starts this same executable with --phase and --file, so each measurement begins in a fresh
// process. The child's stderr goes to ours and its stdout is captured. A child that does not
// finish, a non-zero exit code or a missing RESULT line gives nullopt. From "RESULT ms=12 base=34
// peak=56" the pairs after the first word fill the hash, and a missing key reads as 0.
std::optional<Sample> runChild(const QString &phase, const QString &path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--phase"), phase, QStringLiteral("--file"), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: exit %d\n", qPrintable(phase), child.exitCode());
        return std::nullopt;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("RESULT"))
            continue;
        QHash<QByteArray, qint64> values;
        for (const QByteArray &pair : line.split(' ').mid(1)) {
            const QList<QByteArray> kv = pair.split('=');
            values.insert(kv.value(0), kv.value(1).toLongLong());
        }
        return Sample{values.value("ms"), values.value("peak"), values.value("base")};
    }
    return std::nullopt;
}

// The size passed to generateText is mb × 1048576. All files, including the .saved and .pdf copies
// the children write next to them, live in the temporary directory, which is removed when this
// returns. Any failed child ends the whole table with 1.
int runTable(int runs, const QList<int> &sizes)
{
    QTemporaryDir dir;
    std::printf("%d runs, medians; peak MB is the child's peak resident size over the whole run\n\n", runs);
    std::printf("%-6s %-13s %8s %8s %8s %8s %8s %8s %8s %8s\n", "MB", "editor", "open", "style",
                "Ctrl+End", "type", "find", "save", "print", "peak MB");
    for (const int mb : sizes) {
        QString text = BenchSupport::generateText(qint64(mb) * 1024 * 1024, englishWords, japanesePhrases);
        // The search starts at 95% of the text and finds the next newline; adding one puts the
        // marker at the start of the following line. For 1,000,000 characters the search starts at
        // 950,000. With no newline there, indexOf gives -1 and the marker goes to position 0.
        text.insert(text.indexOf(u'\n', text.size() * 95 / 100) + 1, findMark + u'\n');
        const QString path = dir.filePath(QStringLiteral("%1.txt").arg(mb));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            return 1;
        f.close();
        for (const char *kind : {"rich", "plain", "rich-styled", "plain-styled"}) {
            const bool styled = QByteArray(kind).endsWith("styled");
            std::printf("%-6d %-13s", mb, kind);
            // peak is the highest VmHWM over all runs in the row, printed in MB as KiB / 1024.
            qint64 peak = 0;
            for (const char *step : {"open", "style", "end", "type", "find", "save", "print"}) {
                // Printing lays the whole text out at once, which grows much faster than the
                // text: minutes at 20 MB. Larger sizes are left to the --phase form.
                if ((!styled && QByteArray(step) == "style") || (QByteArray(step) == "print" && mb > 3)) {
                    std::printf(" %8s", "-");
                    continue;
                }
                QList<qint64> ms;
                for (int i = 0; i < runs; ++i) {
                    const auto s = runChild(QStringLiteral("%1:%2").arg(QLatin1String(kind), QLatin1String(step)), path);
                    if (!s)
                        return 1;
                    ms << s->ms;
                    peak = std::max(peak, s->peakKiB);
                }
                // The median is the middle value after sorting: with 3 runs that is index 1. With
                // an even count, size/2 picks the upper of the two middle values.
                std::sort(ms.begin(), ms.end());
                std::printf(" %8lld", ms[ms.size() / 2]);
                // Each cell is flushed as soon as it is known, so the table fills in while the
                // children run.
                std::fflush(stdout);
            }
            std::printf(" %8.1f\n", peak / 1024.0);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QString phase, path;
    int runs = 3;
    QList<int> sizes{1, 3, 20};
    bool checks = false;
    // Unknown arguments, and options given without a value, are ignored. --runs and every --sizes
    // entry are raised to at least 1, so a non-number becomes 1.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--phase" && i + 1 < argc)
            phase = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--file" && i + 1 < argc)
            path = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, atoi(argv[++i]));
        else if (a == "--sizes" && i + 1 < argc) {
            sizes.clear();
            for (const QByteArray &s : QByteArray(argv[++i]).split(','))
                sizes << std::max(1, s.toInt());
        } else if (a == "--checks")
            checks = true;
    }
    // The offscreen default is set before any QApplication exists, and the children started by
    // runChild inherit it through the environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (checks) {
        QApplication app(argc, argv);
        changeChecks<QTextEdit>("rich");
        changeChecks<QPlainTextEdit>("plain");
        layoutChecks();
        return 0;
    }
    if (!phase.isEmpty()) {
        QApplication app(argc, argv);
        // The kind is the text before the first ':' and the step is everything after it. Any kind
        // not starting with "plain" is measured with QTextEdit.
        const QString kind = phase.section(u':', 0, 0);
        const QString step = phase.section(u':', 1);
        const bool styled = kind.endsWith(QLatin1String("-styled"));
        if (kind.startsWith(QLatin1String("plain")))
            return measure<QPlainTextEdit>(step, styled, path);
        return measure<QTextEdit>(step, styled, path);
    }
    // Table mode only starts child processes, so a core application is enough.
    QCoreApplication app(argc, argv);
    return runTable(runs, sizes);
}
