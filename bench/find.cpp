// Finding in a large document: a generated 20 MB (UTF-8) Japanese and English text.
//
//   bench_find [--runs N] [--megabytes M]
//
// Two tables. "search" is the search alone over the text. "window" is the document window's
// Find as the find window's buttons call it, on a shown document window holding the text:
// reading the text out of the text area, the search, and selecting (or replacing) the match.
// Each line gives the median and the slowest of N runs against the 100 ms goal.

#include "app/Startup.h"
#include "bench/BenchSupport.h"
#include "editor/TextWindow.h"
#include "editor/model/TextSearch.h"
#include "platform/Services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr double goalMs = 100.0;

// The words of the generated text.
const char *const englishWords[] = {
    "the", "editor", "opens", "a", "large", "document", "and", "finds", "one", "word",
    "without", "losing", "any", "time", "while", "the", "cat", "watches", "quietly",
    "from", "its", "corner", "window", "every", "line", "counts"};
const char *const japanesePhrases[] = {
    "吾輩は猫である。", "名前はまだ無い。", "どこで生れたかとんと見当がつかぬ。",
    "日本語の文章と", "英語の文章が", "交互に並んでいます。", "カタカナ、ひらがな、漢字、",
    "全角記号（）「」『』・…", "半角ｶﾀｶﾅも少し。", "東京都千代田区", "①②③ⅠⅡⅢ",
    "テキストエディタで検索します。", "～〒※"};

// The window's not-found path tells the user; here nobody is there to answer.
class SilentDialogs : public Dialogs
{
public:
    QString openFile(const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &) override { return {}; }
    std::optional<QColor> chooseColour(const QString &, const QColor &) override { return {}; }
    void message(const QString &) override { ++messages; }
    bool question(const QString &) override { return false; }
    void beep() override {}
    bool pageSetup(QString &) override { return false; }
    std::unique_ptr<QPrinter> print(const QString &) override { return {}; }
    int messages = 0;
};

struct Timing
{
    double medianMs = 0;
    double worstMs = 0;
    double medianCpuMs = 0;
};

Timing measure(int runs, const std::function<void()> &step)
{
    QList<double> ms, cpu;
    for (int i = 0; i < runs; ++i) {
        BenchSupport::StepClock timer;
        step();
        ms << timer.wallMs();
        cpu << timer.cpuMs();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    return {ms[ms.size() / 2], ms.last(), cpu[cpu.size() / 2]};
}

bool report(const char *label, Timing t)
{
    const bool met = t.worstMs < goalMs;
    std::printf("  %-52s %9.2f %9.2f %9.2f   %s\n", label, t.medianMs, t.worstMs, t.medianCpuMs,
                met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 5;
    int megabytes = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray option = argv[i];
        if (option == "--runs")
            runs = std::max(1, QByteArray(argv[i + 1]).toInt());
        else if (option == "--megabytes")
            megabytes = std::max(1, QByteArray(argv[i + 1]).toInt());
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The text with two marks near its end, one English and one Japanese.
    QString text = BenchSupport::generateText(qint64(megabytes) * 1024 * 1024, englishWords,
                                              japanesePhrases);
    const qsizetype nearEnd = text.lastIndexOf(u'\n', text.size() - 2) + 1;
    text.insert(nearEnd, QStringLiteral("終わりの印 end-mark\n"));
    const QString english = QStringLiteral("end-mark");
    const QString japaneseMark = QStringLiteral("終わりの印");
    const QString absent = QStringLiteral("どこにもない言葉");
    const QString absentChar = QStringLiteral("@");

    std::printf("%.1f MB of UTF-8 text, %lld characters, %d runs; median and slowest in ms\n\n",
                text.toUtf8().size() / 1048576.0, qlonglong(text.size()), runs);
    std::printf("  %-52s %9s %9s %9s   goal %.0f ms\n", "search alone", "median", "slowest", "cpu med",
                goalMs);
    bool met = true;
    const struct
    {
        const char *label;
        const QString &find;
    } searches[] = {{"English word near the end", english},
                    {"Japanese phrase near the end", japaneseMark},
                    {"Japanese phrase found nowhere", absent},
                    {"one character found nowhere", absentChar}};
    for (const auto &search : searches) {
        volatile qsizetype sink = 0;
        met &= report(search.label, measure(runs, [&] {
            const auto match = TextSearch::firstMatch(text, search.find);
            sink = match ? match->start : -1;
        }));
    }

    auto silent = std::make_unique<SilentDialogs>();
    SilentDialogs *dialogs = silent.get();
    Services::setDialogs(std::move(silent));
    Startup::EarlyStartup();
    TextWindow &window = TextWindow::instance();
    window.TextField().setText(text);
    QCoreApplication::processEvents();
    // A text area lays a new text out bit by bit while the program is idle; the first
    // selection near the end waits for the rest of that layout, as Ctrl+End would.
    QElapsedTimer first;
    first.start();
    window.Find(english, std::nullopt);
    const double firstMs = first.nsecsElapsed() / 1e6;

    std::printf("\n  %-52s %9s %9s %9s\n", "document window's Find, text laid out", "median", "slowest",
                "cpu med");
    met &= report("select the English word near the end", measure(runs, [&] {
        window.Find(english, std::nullopt);
    }));
    met &= report("select the Japanese phrase near the end", measure(runs, [&] {
        window.Find(japaneseMark, std::nullopt);
    }));
    // Each replace puts back a mark of the same length that the next run finds.
    bool flip = false;
    met &= report("replace the Japanese phrase near the end", measure(runs, [&] {
        const QString from = flip ? QStringLiteral("おわりの印") : japaneseMark;
        const QString to = flip ? japaneseMark : QStringLiteral("おわりの印");
        window.Find(from, to);
        flip = !flip;
    }));
    met &= report("report a phrase found nowhere", measure(runs, [&] {
        window.Find(absent, std::nullopt);
    }));
    const QString lastMark = flip ? QStringLiteral("おわりの印") : japaneseMark;
    if (dialogs->messages != runs || !window.TextField().Text().contains(lastMark + u' ')) {
        std::fprintf(stderr, "the window's Find did not do what it should\n");
        return 1;
    }
    std::printf("\n  first selection near the end of the new text, with its layout: %.0f ms\n", firstMs);
    std::printf("\n%s\n", met ? "every search met the goal" : "some search MISSED the goal");
    return met ? 0 : 2;
}
