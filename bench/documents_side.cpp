// Start-up and opening a large document, side by side with another editor, as on a desktop:
// run inside one session bus (the script uses dbus-run-session), one HOME for the whole bench
// (each program is started once unmeasured first, so its first-run work is not counted), and a
// private TMPDIR and XDG_RUNTIME_DIR per start.
//
//   bench_documents_side [--runs N] [--sizes 1,3,20] [--rest SECONDS] [--leave TITLE]... NAME=COMMAND ...
//
// Each run starts every program in turn, the order rotated by one per run, and gives:
//   - first window: launch (no file) until a top-level window of the process is viewable;
//   - RSS 3 s after that start; then, with every program of the run started, its CPU time
//     (utime + stime of all threads) over the next --rest seconds (default 30) at rest;
//   - for each size: launch with a generated UTF-8 file until idle, and the peak resident size.
// "Idle" is: a top-level window of the process whose title names the file is viewable, and then
// every thread of the process stays asleep (state S, never R or D) for 300 ms. The time
// reported is the start of that quiet stretch. A dialog whose title is given with --leave
// (a file chooser shown after the named file is open) is left open, for every program alike;
// any other dialog is answered with Return, its default button.
// Figures are printed per run, with the ratio of the first program to each other one per run,
// and the median, minimum and maximum of those ratios.
// Must run on an X display with no window manager (the script starts Xvfb).

#include "bench/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr qint64 sampleNs = 5'000'000;
constexpr qint64 quietNs = 300'000'000;
constexpr qint64 timeoutNs = 120'000'000'000;

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Whether every thread is asleep (state S): none running or waiting for a CPU (R) or for the
// disk (D). A program that loads in a thread of its own is caught by this too.
bool allAsleep(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task) + QStringLiteral("/stat"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        const int close = stat.lastIndexOf(')');
        if (close < 0 || close + 2 >= stat.size() || stat[close + 2] != 'S')
            return false;
    }
    return true;
}

struct Windows
{
    bool viewable = false;        // a top-level window of the process is viewable
    QStringList titles;           // the titles of its viewable windows
    std::vector<Window> dialogs;  // its viewable dialogs
};

class XWindows
{
public:
    XWindows() : display(XOpenDisplay(nullptr))
    {
        if (!display)
            return;
        // Windows come and go between the query and the look at them: such errors are expected.
        XSetErrorHandler([](::Display *, XErrorEvent *) { return 0; });
        pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        dialogAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    }
    ~XWindows()
    {
        if (display)
            XCloseDisplay(display);
    }
    bool ok() const { return display; }

    Windows of(pid_t pid)
    {
        Windows found;
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes)
                || attributes.map_state != IsViewable || cardinal(children[i], pidAtom) != pid)
                continue;
            found.viewable = true;
            found.titles << title(children[i]);
            if (hasAtom(children[i], typeAtom, dialogAtom))
                found.dialogs.push_back(children[i]);
        }
        if (children)
            XFree(children);
        return found;
    }

    QString title(Window window)
    {
        char *name = nullptr;
        QString text;
        if (XFetchName(display, window, &name) && name)
            text = QString::fromLocal8Bit(name);
        if (name)
            XFree(name);
        return text;
    }

    // A key as if typed into the dialog: Return for its default button, Escape to cancel it.
    void press(Window window, KeySym keysym)
    {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XKeyEvent key{};
        key.display = display;
        key.window = window;
        key.root = DefaultRootWindow(display);
        key.time = CurrentTime;
        key.same_screen = True;
        key.keycode = XKeysymToKeycode(display, keysym);
        for (const int type : {KeyPress, KeyRelease}) {
            key.type = type;
            XSendEvent(display, window, True, KeyPressMask | KeyReleaseMask,
                       reinterpret_cast<XEvent *>(&key));
        }
        XFlush(display);
    }

private:
    long cardinal(Window window, Atom property)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        long value = -1;
        if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success
            && data && items == 1 && format == 32)
            value = *reinterpret_cast<long *>(data);
        if (data)
            XFree(data);
        return value;
    }
    bool hasAtom(Window window, Atom property, Atom wanted)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        bool found = false;
        if (XGetWindowProperty(display, window, property, 0, 16, False, XA_ATOM, &type, &format,
                               &items, &after, &data) == Success
            && data && format == 32) {
            const auto *atoms = reinterpret_cast<Atom *>(data);
            found = std::find(atoms, atoms + items, wanted) != atoms + items;
        }
        if (data)
            XFree(data);
        return found;
    }

    ::Display *display = nullptr;
    Atom pidAtom = 0, typeAtom = 0, dialogAtom = 0;
};

struct Launch
{
    qint64 idleMs = 0;
    qint64 mappedMs = 0;
    qint64 peakKiB = 0;
    int answered = 0;
};

void setPrivateEnvironment(const QString &folder)
{
    const QByteArray f = QFile::encodeName(folder);
    setenv("TMPDIR", (f + "/tmp").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (f + "/runtime").constData(), 1);
}

qint64 cpuTicks(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

long rssKiB(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

pid_t spawn(const QStringList &command, const QString &file, const QString &folder)
{
    std::vector<std::string> args;
    for (const QString &a : command)
        args.push_back(a.toStdString());
    if (!file.isEmpty())
        args.push_back(QFile::encodeName(file).toStdString());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setPrivateEnvironment(folder);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

bool makeFolder(QTemporaryDir &folder)
{
    if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("tmp"))
        || !QDir(folder.path()).mkpath(QStringLiteral("runtime")))
        return false;
    chmod(QFile::encodeName(folder.filePath(QStringLiteral("runtime"))).constData(), 0700);
    return true;
}

void reap(pid_t pid, rusage *usage = nullptr)
{
    kill(pid, SIGKILL);
    int status = 0;
    rusage ignored{};
    while (wait4(pid, &status, 0, usage ? usage : &ignored) < 0 && errno == EINTR) {
    }
}

// A start with no file: the first window, and the resident size 3 s after the start. The
// process is left running for the measure at rest.
struct Resting
{
    pid_t pid = 0;
    qint64 windowMs = 0;
    long rss3sKiB = 0;
    std::unique_ptr<QTemporaryDir> folder;
};

std::optional<Resting> startResting(XWindows &x, const QStringList &command)
{
    Resting r;
    r.folder = std::make_unique<QTemporaryDir>();
    if (!makeFolder(*r.folder))
        return std::nullopt;
    const qint64 start = nowNs();
    r.pid = spawn(command, QString(), r.folder->path());
    if (r.pid < 0)
        return std::nullopt;
    for (;;) {
        timespec pause{0, long(sampleNs)};
        nanosleep(&pause, nullptr);
        const qint64 t = nowNs();
        if (!r.windowMs && x.of(r.pid).viewable)
            r.windowMs = (t - start) / 1'000'000;
        if (t - start >= 3'000'000'000LL) {
            r.rss3sKiB = rssKiB(r.pid);
            break;
        }
    }
    if (!r.windowMs) {
        std::fprintf(stderr, "%s showed no window within 3 s\n", qPrintable(command.first()));
        reap(r.pid);
        return std::nullopt;
    }
    return r;
}

std::optional<Launch> launchOnce(XWindows &x, const QStringList &command, const QString &file,
                                 const QStringList &leaveTitles)
{
    QTemporaryDir folder;
    if (!makeFolder(folder))
        return std::nullopt;
    const QString fileName = QFileInfo(file).fileName();
    const qint64 start = nowNs();
    const pid_t pid = spawn(command, file, folder.path());
    if (pid < 0)
        return std::nullopt;

    Launch result;
    std::vector<Window> seenDialogs;
    qint64 quietSince = -1;
    bool ok = false;
    for (;;) {
        timespec pause{0, long(sampleNs)};
        nanosleep(&pause, nullptr);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before it was idle\n", qPrintable(command.first()));
            return std::nullopt;
        }
        const qint64 t = nowNs();
        const Windows windows = x.of(pid);
        for (Window dialog : windows.dialogs) {
            if (std::find(seenDialogs.begin(), seenDialogs.end(), dialog) != seenDialogs.end())
                continue;
            seenDialogs.push_back(dialog);
            if (leaveTitles.contains(x.title(dialog)))
                continue;
            x.press(dialog, XK_Return);
            ++result.answered;
        }
        if (windows.viewable && !result.mappedMs)
            result.mappedMs = (t - start) / 1'000'000;
        const bool titled = std::any_of(windows.titles.cbegin(), windows.titles.cend(),
                                        [&](const QString &title) { return title.contains(fileName); });
        if (!titled || !allAsleep(pid)) {
            quietSince = -1;
        } else if (quietSince < 0) {
            quietSince = t;
        } else if (t - quietSince >= quietNs) {
            ok = true;
            break;
        }
        if (t - start > timeoutNs)
            break;
    }
    result.idleMs = (quietSince - start) / 1'000'000;
    rusage usage{};
    reap(pid, &usage);
    result.peakKiB = usage.ru_maxrss;
    if (!ok) {
        std::fprintf(stderr, "%s was not idle within %lld s\n", qPrintable(command.first()), timeoutNs / 1'000'000'000);
        return std::nullopt;
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return 0;
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

struct Figure
{
    QString name;
    QString unit;
    QHash<QString, std::vector<double>> values;   // per program, one per run
};

void report(const Figure &figure, const QStringList &names)
{
    std::printf("\n%s (%s), per run:\n", qPrintable(figure.name), qPrintable(figure.unit));
    const size_t runs = figure.values.value(names.first()).size();
    for (size_t r = 0; r < runs; ++r) {
        std::printf("  run %2zu:", r + 1);
        for (const QString &name : names)
            std::printf("  %s %9.2f", qPrintable(name), figure.values.value(name).at(r));
        for (qsizetype i = 1; i < names.size(); ++i) {
            const double other = figure.values.value(names[i]).at(r);
            std::printf("   %s/%s %.2f", qPrintable(names[0]), qPrintable(names[i]),
                        other > 0 ? figure.values.value(names[0]).at(r) / other : 0.0);
        }
        std::printf("\n");
    }
    for (const QString &name : names)
        std::printf("  median %s %.2f\n", qPrintable(name), median(figure.values.value(name)));
    for (qsizetype i = 1; i < names.size(); ++i) {
        std::vector<double> ratios;
        const auto &a = figure.values.value(names[0]), &b = figure.values.value(names[i]);
        for (size_t r = 0; r < runs; ++r)
            if (b[r] > 0)
                ratios.push_back(a[r] / b[r]);
        if (ratios.empty())
            continue;
        std::printf("  ratio %s/%s per run: median %.2f, min %.2f, max %.2f\n", qPrintable(names[0]),
                    qPrintable(names[i]), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
    std::fflush(stdout);
}

int main(int argc, char *argv[])
{
    int runs = 9;
    int restSeconds = 30;
    QList<int> sizes{1, 3, 20};
    QString keep;
    QStringList leaveTitles;
    QList<std::pair<QString, QStringList>> programs;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, atoi(argv[++i]));
        else if (a == "--rest" && i + 1 < argc)
            restSeconds = std::max(0, atoi(argv[++i]));
        else if (a == "--sizes" && i + 1 < argc) {
            sizes.clear();
            for (const QByteArray &s : QByteArray(argv[++i]).split(','))
                if (s.toInt() > 0)
                    sizes << s.toInt();
        } else if (a == "--leave" && i + 1 < argc)
            leaveTitles << QString::fromLocal8Bit(argv[++i]);
        else if (a == "--keep" && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (a.contains('=')) {
            const QString program = QString::fromLocal8Bit(a);
            const qsizetype eq = program.indexOf(u'=');
            programs.append({program.left(eq), program.mid(eq + 1).split(u' ', Qt::SkipEmptyParts)});
        }
    }
    if (programs.isEmpty()) {
        std::fprintf(stderr, "usage: %s [--runs N] [--sizes 1,3,20] [--rest S] [--leave TITLE] NAME=COMMAND ...\n", argv[0]);
        return 2;
    }
    XWindows x;
    if (!x.ok()) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    QStringList names;
    for (const auto &program : programs)
        names << program.first;

    QTemporaryDir samples;
    const QString folder = keep.isEmpty() ? samples.path() : keep;
    QDir().mkpath(folder);
    QHash<int, QString> files;
    for (const int mb : sizes) {
        const QString path = QStringLiteral("%1/utf8-%2mb.txt").arg(folder).arg(mb);
        if (!QFileInfo::exists(path)) {
            const QString text = BenchSupport::generateText(qint64(mb) * 1024 * 1024, englishWords, japanesePhrases);
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
                return 1;
        }
        files[mb] = path;
    }

    // First starts write settings and caches; they are not measured.
    for (const auto &[name, command] : programs) {
        if (auto warm = startResting(x, command))
            reap(warm->pid);
        if (!sizes.isEmpty())
            launchOnce(x, command, files[sizes.first()], leaveTitles);
    }

    Figure window{QStringLiteral("first window"), QStringLiteral("ms"), {}};
    Figure rss{QStringLiteral("RSS 3 s after start"), QStringLiteral("MiB"), {}};
    Figure rest{QStringLiteral("CPU at rest over %1 s").arg(restSeconds), QStringLiteral("% of a core"), {}};
    QHash<int, Figure> open, peak;
    for (const int mb : sizes) {
        open[mb] = {QStringLiteral("%1 MB open until idle").arg(mb), QStringLiteral("ms"), {}};
        peak[mb] = {QStringLiteral("%1 MB peak RSS").arg(mb), QStringLiteral("MiB"), {}};
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    for (int run = 0; run < runs; ++run) {
        QList<std::pair<QString, QStringList>> order;
        for (qsizetype i = 0; i < programs.size(); ++i)
            order << programs[(i + run) % programs.size()];
        std::vector<Resting> resting;
        for (const auto &[name, command] : order) {
            std::optional<Resting> r = startResting(x, command);
            if (!r)
                return 1;
            window.values[name].push_back(double(r->windowMs));
            rss.values[name].push_back(r->rss3sKiB / 1024.0);
            resting.push_back(std::move(*r));
        }
        if (restSeconds > 0) {
            std::vector<qint64> before;
            for (const Resting &r : resting)
                before.push_back(cpuTicks(r.pid));
            sleep(unsigned(restSeconds));
            for (size_t i = 0; i < resting.size(); ++i) {
                const double seconds = double(cpuTicks(resting[i].pid) - before[i]) / ticksPerSecond;
                rest.values[order[qsizetype(i)].first].push_back(100.0 * seconds / restSeconds);
            }
        }
        for (Resting &r : resting)
            reap(r.pid);
        for (const int mb : sizes) {
            for (const auto &[name, command] : order) {
                const std::optional<Launch> l = launchOnce(x, command, files[mb], leaveTitles);
                if (!l)
                    return 1;
                open[mb].values[name].push_back(double(l->idleMs));
                peak[mb].values[name].push_back(l->peakKiB / 1024.0);
            }
        }
        std::fprintf(stderr, "run %d of %d done\n", run + 1, runs);
    }
    std::printf("%d runs, program order rotated each run; ratios are %s over each other program\n", runs,
                qPrintable(names.first()));
    report(window, names);
    report(rss, names);
    if (restSeconds > 0)
        report(rest, names);
    for (const int mb : sizes) {
        report(open[mb], names);
        report(peak[mb], names);
    }
    return 0;
}
