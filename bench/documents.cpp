// Opening and saving a large document: a generated 20 MB Japanese and English text in UTF-8, in
// Shift_JIS and in EUC-JP, and a Western one of the same size in Windows-1252. Each measurement runs in a fresh child process so that its peak memory
// is its own.
// The "document window" steps go the way the program goes: the window reads the file (saying yes
// to the question about a large file), is built around the text and paints; Save writes it back.
//
//   bench_documents [--runs N] [--megabytes M] [--steps S,...]   the table, or some of its steps
//   bench_documents [--runs N] [--megabytes M] [--only STEP-PREFIX] [--utf8-only 1]
//   bench_documents --phase STEP --file PATH             one measurement (used by the table)
//   bench_documents --samples DIR [--megabytes M]        writes the sample files into DIR only,
//                                                        to measure other builds on the same files

#include "bench/BenchSupport.h"
#include "editor/TextWindow.h"
#include "editor/model/DocumentFile.h"
#include "editor/model/TextCodec.h"
#include "platform/FontMap.h"
#include "platform/Services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Peak and current resident memory of this process, in KiB.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// One measurement, for the table to read: wall and thread CPU milliseconds, memory in KiB.
void printResult(double ms, double cpuMs, qint64 base)
{
    std::printf("RESULT ms=%.0f cpu=%.0f base=%lld peak=%lld\n", ms, cpuMs, base, statusKiB("VmHWM"));
}

// Starts the peak over from the present resident size, so set-up does not count.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The words of the generated text.
const char *const englishWords[] = {
    "the", "editor", "opens", "a", "large", "document", "and", "saves", "it", "again",
    "without", "losing", "one", "byte", "of", "text", "while", "the", "cat", "watches",
    "quietly", "from", "its", "corner", "window", "every", "line", "counts"};
const char *const japanesePhrases[] = {
    "吾輩は猫である。", "名前はまだ無い。", "どこで生れたかとんと見当がつかぬ。",
    "日本語の文章と", "英語の文章が", "交互に並んでいます。", "カタカナ、ひらがな、漢字、",
    "全角記号（）「」『』・…", "半角ｶﾀｶﾅも少し。", "東京都千代田区", "①②③ⅠⅡⅢ",
    "テキストエディタで開いて保存します。", "～〒※"};
// Western phrases with the accents and signs of Windows-1252, for its text.
const char *const westernPhrases[] = {
    "Le café est prêt. ", "Größe und Maß, ", "«très» naïve façade ", "€ 12,50 — £ 9 ",
    "señor Muñoz ", "“quoted” text… ", "Ærø Øresund ", "½ ¼ ¾ ° © ® ™ ", "œuvre, Š, Ž "};

int saveOnce(const QString &path)
{
    const DocumentFile::ReadResult read = DocumentFile::read(path, DocumentFile::NoSizeLimit);
    if (read.status != DocumentFile::ReadResult::Status::Ok)
        return 2;
    const qint64 base = statusKiB("VmRSS");
    resetPeak();
    BenchSupport::StepClock timer;
    const DocumentFile::WriteResult written =
        DocumentFile::write(path + QStringLiteral(".saved"), read.decoded.text,
                            read.decoded.encoding, read.decoded.lineEnding);
    const double ms = timer.wallMs(), cpuMs = timer.cpuMs();
    if (written.status != DocumentFile::WriteResult::Status::Ok || written.encodingChanged())
        return 3;
    printResult(ms, cpuMs, base);
    return 0;
}

void paintNow(QAbstractScrollArea &area)
{
    QCoreApplication::processEvents();
    area.viewport()->grab();
}

// The file's bytes are read before the clock starts; only finding the encoding and turning the
// bytes into text are timed.
int decodeOnce(const QString &path, std::optional<TextCodec::Encoding> chosen = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = file.readAll();
    const qint64 base = statusKiB("VmRSS");
    resetPeak();
    BenchSupport::StepClock timer;
    const TextCodec::DecodedText decoded =
        chosen ? TextCodec::decode(bytes, *chosen).value_or(TextCodec::DecodedText())
               : TextCodec::decode(bytes);
    const double ms = timer.wallMs(), cpuMs = timer.cpuMs();
    if (decoded.text.isEmpty())
        return 3;
    printResult(ms, cpuMs, base);
    return 0;
}

// step: "open" reads and decodes only; "show" also sets the text in one go and paints the
// first screen; "end" then goes to the end of the text as Ctrl+End does; "type" measures
// one character typed in the middle of the shown text, after the untimed open.
template <class Edit>
int openOnce(const QString &step, const QString &path)
{
    // The text area is built before the clock starts: opening a file fills a window that is
    // already there.
    Edit edit;
    edit.resize(545, 549);
    if (step != QLatin1String("open"))
        edit.show();
    QCoreApplication::processEvents();
    const qint64 base = statusKiB("VmRSS");
    resetPeak();
    BenchSupport::StepClock timer;
    const DocumentFile::ReadResult read = DocumentFile::read(path, DocumentFile::NoSizeLimit);
    if (read.status != DocumentFile::ReadResult::Status::Ok)
        return 2;
    if (step != QLatin1String("open")) {
        edit.setPlainText(read.decoded.text);
        paintNow(edit);
    }
    if (step == QLatin1String("end")) {
        edit.moveCursor(QTextCursor::End);
        edit.ensureCursorVisible();
        paintNow(edit);
    }
    if (step == QLatin1String("type")) {
        QTextCursor cursor(edit.document());
        cursor.setPosition(edit.document()->characterCount() / 2);
        edit.setTextCursor(cursor);
        timer.start();
        edit.insertPlainText(QStringLiteral("x"));
        paintNow(edit);
    }
    const double ms = timer.wallMs(), cpuMs = timer.cpuMs();
    printResult(ms, cpuMs, base);
    return 0;
}

// Says yes to every question and reports messages, which a clean run never shows.
class AnsweringDialogs : public Dialogs
{
public:
    QString openFile(const QString &) override { return QString(); }
    QString saveFile(const QString &, const QString &) override { return QString(); }
    std::optional<QColor> chooseColour(const QString &, const QColor &) override { return std::nullopt; }
    void message(const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
    }
    bool question(const QString &) override { return true; }
    void beep() override {}
    bool pageSetup(QString &) override { return false; }
    std::unique_ptr<QPrinter> print(const QString &) override
    {
        if (printTo.isEmpty())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printTo);
        return printer;
    }

    int messages = 0;
    QString printTo;   // a PDF file the print dialog answers; empty: cancelled
};

// Bold, 20 points and red on every fourth line, in turn, as one edit.
void styleEveryFewLines(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    int n = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++n) {
        if (n % 4 != 0 || block.length() < 2)
            continue;
        QTextCharFormat format;
        if (n / 4 % 3 == 0)
            format.setFontWeight(QFont::Bold);
        else if (n / 4 % 3 == 1)
            format.setFontPointSize(20);
        else
            format.setForeground(QColor(255, 0, 0));
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

// A line put near the end of the generated text, found once there.
const QString findMark = QStringLiteral("目印の行 marker-near-the-end");
const QString westernFindMark = QStringLiteral("Zeile marquée near-the-end");
const QString windows1252Label = QStringLiteral("Windows-1252");

void press(QWidget &widget, int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &up);
}

// step: "window" opens the file in a new document window and paints it; the others start
// (untimed) from there: "window-save" saves it with the window's Save command, "window-end"
// presses Ctrl+End, "window-type" types one character in the middle of the text, and
// "window-find" finds the line near the end as the find window's Find button does.
int windowOnce(const QString &step, const QString &path)
{
    FontMap::installSubstitutions();
    auto dialogs = std::make_unique<AnsweringDialogs>();
    AnsweringDialogs &answers = *dialogs;
    Services::setDialogs(std::move(dialogs));
    // The shared bar and the window machinery are set up before the clock starts, as at start.
    TextWindow::create().Close();
    QCoreApplication::processEvents();

    qint64 base = statusKiB("VmRSS");
    resetPeak();
    BenchSupport::StepClock timer;
    // "window-euc-jp" opens the file in EUC-JP, named: a Shift_JIS file leaves most bytes unread.
    const bool asEucJp = step == QLatin1String("window-euc-jp");
    TextWindow *window = TextWindow::openDocumentWindow(
        path, asEucJp ? std::optional(TextCodec::Encoding::EucJp) : std::nullopt);
    if (!window)
        return 2;
    auto &edit = *window->TextField().editor();
    paintNow(edit);
    if (step != QLatin1String("window")) {
        edit.setFocus();
        QCoreApplication::processEvents();
    }
    if (step == QLatin1String("window-end")) {
        base = statusKiB("VmRSS");
        resetPeak();
        timer.start();
        press(edit, Qt::Key_End, Qt::ControlModifier);
        paintNow(edit);
    }
    if (step == QLatin1String("window-type")) {
        window->TextField().setSelStart(window->TextField().editor()->document()->characterCount() / 2);
        window->TextField().setSelLength(0);
        paintNow(edit);
        base = statusKiB("VmRSS");
        resetPeak();
        timer.start();
        press(edit, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        paintNow(edit);
    }
    if (step == QLatin1String("window-find")) {
        base = statusKiB("VmRSS");
        resetPeak();
        timer.start();
        const QString &mark =
            QFileInfo(path).baseName() == windows1252Label ? westernFindMark : findMark;
        window->Find(mark, std::nullopt);
        paintNow(edit);
        if (window->TextField().SelText() != mark)
            return 5;
    }
    if (step == QLatin1String("window-style") || step == QLatin1String("window-print")) {
        const bool styling = step == QLatin1String("window-style");
        if (styling) {
            base = statusKiB("VmRSS");
            resetPeak();
            timer.start();
        }
        styleEveryFewLines(*window->TextField().document());
        paintNow(edit);
        if (window->binding().modified())
            return 6;
        if (!styling) {
            QTemporaryDir out;
            answers.printTo = out.filePath(QStringLiteral("printed.pdf"));
            base = statusKiB("VmRSS");
            resetPeak();
            timer.start();
            window->FilePrint_Action();
            const qint64 printed = QFileInfo(answers.printTo).size();
            std::fprintf(stderr, "printed %.1f MB of PDF\n", printed / 1048576.0);
            if (printed <= 0)
                return 8;
        }
    }
    if (step == QLatin1String("window-save")) {
        window->binding().textChanged();
        base = statusKiB("VmRSS");
        resetPeak();
        timer.start();
        if (!window->SaveFile(window->Title(), false))
            return 3;
    }
    const double ms = timer.wallMs(), cpuMs = timer.cpuMs();
    // The unread bytes are told.
    if (answers.messages > (asEucJp ? 1 : 0))
        return 4;
    printResult(ms, cpuMs, base);
    return 0;
}

int runPhase(const QString &phase, const QString &path)
{
    if (phase.startsWith(QLatin1String("window")))
        return windowOnce(phase, path);
    if (phase == QLatin1String("save"))
        return saveOnce(path);
    if (phase == QLatin1String("decode"))
        return decodeOnce(path);
    // Read again in a wrong encoding: Shift_JIS as EUC-JP leaves most bytes unread.
    if (phase == QLatin1String("reread-euc-jp"))
        return decodeOnce(path, TextCodec::Encoding::EucJp);
    if (phase.endsWith(QLatin1String("-plain")))
        return openOnce<QPlainTextEdit>(phase.chopped(6), path);
    return openOnce<QTextEdit>(phase, path);
}

struct Sample
{
    qint64 ms = 0;
    qint64 cpuMs = 0;
    qint64 peakKiB = 0;
    qint64 growthKiB = 0;
};

std::optional<Sample> runChild(const QString &phase, const QString &path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--phase"), phase, QStringLiteral("--file"), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("RESULT"))
            continue;
        QHash<QByteArray, qint64> values;
        for (const QByteArray &pair : line.split(' ').mid(1)) {
            const QList<QByteArray> kv = pair.split('=');
            values.insert(kv.value(0), kv.value(1).toLongLong());
        }
        return Sample{values.value("ms"), values.value("cpu"), values.value("peak"),
                      values.value("peak") - values.value("base")};
    }
    return std::nullopt;
}

template <class T>
T median(QList<T> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? T() : values[values.size() / 2];
}

int runTable(int runs, int megabytes, const QStringList &wanted, const QString &only, bool utf8Only,
             const QString &samples)
{
    QTemporaryDir temporary;
    const QDir dir(samples.isEmpty() ? temporary.path() : samples);
    QString text = BenchSupport::generateText(qint64(megabytes) * 1024 * 1024, englishWords,
                                              japanesePhrases);
    text.insert(text.indexOf(u'\n', text.size() * 95 / 100) + 1, findMark + u'\n');
    QString western;
    if (!utf8Only) {
        western = BenchSupport::generateText(qint64(megabytes) * 1024 * 1024, englishWords,
                                             westernPhrases);
        western.insert(western.indexOf(u'\n', western.size() * 95 / 100) + 1,
                       westernFindMark + u'\n');
    }
    struct File
    {
        const char *label;
        QString path;
        qint64 size;
    };
    QList<File> files;
    for (auto [label, encoding] : {std::pair{"UTF-8", TextCodec::Encoding::Utf8},
                                   std::pair{"Shift_JIS", TextCodec::Encoding::ShiftJis},
                                   std::pair{"EUC-JP", TextCodec::Encoding::EucJp},
                                   std::pair{"Windows-1252", TextCodec::Encoding::Windows1252}}) {
        if (utf8Only && encoding != TextCodec::Encoding::Utf8)
            continue;
        const QString path = dir.filePath(QString::fromLatin1(label) + QStringLiteral(".txt"));
        const bool isWestern = encoding == TextCodec::Encoding::Windows1252;
        const DocumentFile::WriteResult w = DocumentFile::write(
            path, isWestern ? western : text, encoding, TextCodec::LineEnding::LF);
        if (w.status != DocumentFile::WriteResult::Status::Ok || w.encodingChanged()) {
            std::fprintf(stderr, "could not write the %s sample\n", label);
            return 1;
        }
        files.append({label, path, QFileInfo(path).size()});
    }
    if (!samples.isEmpty())
        return 0;

    std::printf("%lld characters (Windows-1252: %lld), %d runs each, medians; \"ms\" is the wall clock, \"cpu ms\" the\n"
                "timing thread's CPU time (steadier on a shared machine); memory is the child's peak resident\n"
                "size, and its growth over the size before the step\n\n",
                qlonglong(text.size()), qlonglong(western.size()), runs);
    std::printf("%-12s %6s  %-36s %6s %6s %6s %8s %10s %7s %7s\n", "file", "MB", "step", "ms",
                "cpu ms", "goal", "peak MB", "growth MB", "peak/MB", "grow/MB");
    const struct
    {
        const char *phase;
        const char *label;
        const char *goal;
    } steps[] = {{"decode", "decode (detect + convert)", ""},
                 {"reread-euc-jp", "read again as EUC-JP", ""},
                 {"open", "open (read + decode)", ""},
                 {"show", "open and show, QTextEdit", "1500"},
                 {"end", "open, show, Ctrl+End, QTextEdit", ""},
                 {"type", "type 1 char mid-text, QTextEdit", ""},
                 {"show-plain", "open and show, QPlainTextEdit", ""},
                 {"end-plain", "open, show, Ctrl+End, QPlainTextEdit", ""},
                 {"type-plain", "type 1 char mid-text, QPlainTextEdit", ""},
                 {"save", "save (encode + atomic write)", "500"},
                 {"window", "open and show, document window", "1500"},
                 {"window-euc-jp", "open as EUC-JP, document window", ""},
                 {"window-end", "Ctrl+End, document window", "100"},
                 {"window-type", "type 1 char mid-text, document window", "16"},
                 {"window-find", "first Find near the end, document window", "100"},
                 {"window-save", "save, document window", "500"},
                 {"window-style", "style every 4th line, document window", ""},
                 {"window-print", "print styled text to PDF, document window", ""}};
    for (const File &file : files) {
        for (const auto &step : steps) {
            if (!wanted.isEmpty() && !wanted.contains(QLatin1String(step.phase)))
                continue;
            if (!QLatin1String(step.phase).startsWith(only))
                continue;
            QList<qint64> ms, cpu, peak, growth;
            for (int i = 0; i < runs; ++i) {
                const std::optional<Sample> s = runChild(QString::fromLatin1(step.phase), file.path);
                if (!s) {
                    std::fprintf(stderr, "%s of %s failed\n", step.phase, file.label);
                    return 1;
                }
                ms << s->ms;
                cpu << s->cpuMs;
                peak << s->peakKiB;
                growth << s->growthKiB;
            }
            const double sizeMB = file.size / 1048576.0;
            const double peakMB = median(peak) / 1024.0;
            const double growthMB = median(growth) / 1024.0;
            std::printf("%-12s %6.1f  %-36s %6lld %6lld %6s %8.1f %10.1f %7.1f %7.1f\n", file.label,
                        sizeMB, step.label, median(ms), median(cpu), step.goal, peakMB, growthMB,
                        peakMB / sizeMB, growthMB / sizeMB);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QString phase;
    QString path;
    int runs = 5;
    int megabytes = 20;
    QStringList steps;
    QString only;
    bool utf8Only = false;
    QString samples;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray option = argv[i];
        if (option == "--phase")
            phase = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--file")
            path = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--runs")
            runs = std::max(1, QByteArray(argv[i + 1]).toInt());
        else if (option == "--only")
            only = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--utf8-only" && QByteArray(argv[i + 1]) != "0")
            utf8Only = true;
        else if (option == "--megabytes")
            megabytes = std::max(1, QByteArray(argv[i + 1]).toInt());
        else if (option == "--samples")
            samples = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--steps")
            steps = QString::fromLocal8Bit(argv[i + 1]).split(u',', Qt::SkipEmptyParts);
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    if (!phase.isEmpty()) {
        QApplication app(argc, argv);
        return runPhase(phase, path);
    }
    QCoreApplication app(argc, argv);
    return runTable(runs, megabytes, steps, only, utf8Only, samples);
}
