// Opening a large document from the command line, side by side with another editor: each
// program is launched with a generated UTF-8 file of 1, 3 and 20 MB, and timed from the launch
// until it is idle. Peak memory is the child's maximum resident size. Runs of the programs
// alternate, so that a change in the machine's load falls on all of them alike.
//
//   bench_documents_side [--runs N] [--sizes 1,3,20] [--keep DIR] [--cancel TITLE]... NAME=COMMAND ...
//
// Size 0 is an empty file: the start-up alone.
// COMMAND is a program and its arguments separated by spaces; the file's path is appended.
// Must run on an X display with no window manager (the script starts Xvfb).
//
// "Idle" means, for any program and without its help:
//   - one of its top-level windows (found by _NET_WM_PID) is viewable and none of its dialogs is;
//   - then for 200 ms its threads together use under 4 ms of CPU and every thread is asleep
//     (state S) at every 5 ms sample, so a process that is merely waiting for a CPU on a
//     loaded machine (state R) or for the disk (state D) never counts as idle.
// The time reported is that of the last busy sample before the quiet stretch, not its end.
// A dialog the program shows (a question before opening a large file) is answered at once with
// Return, its default button; one whose title is given with --cancel (a file chooser shown
// after the named file is open) is cancelled with Escape. The answers are counted and printed.
//
// Each launch gets a fresh HOME, TMPDIR and XDG_RUNTIME_DIR, no XDG_* folders of the user and
// no session bus, so no settings, recent files or running instance carry over between runs.

#include "bench/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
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
constexpr qint64 quietNs = 200'000'000;
constexpr qint64 quietCpuNs = 4'000'000;
constexpr qint64 busySampleCpuNs = 1'000'000;
constexpr qint64 timeoutNs = 120'000'000'000;

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// CPU time of all the process's threads, in ns (scheduler statistics, not clock ticks).
qint64 cpuNs(pid_t pid)
{
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().split(' ').value(0).toLongLong();
    }
    return total;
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

void setPrivateEnvironment(const QString &home)
{
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                             "XDG_STATE_HOME", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"})
        unsetenv(name);
    const QByteArray h = QFile::encodeName(home);
    setenv("HOME", h.constData(), 1);
    setenv("TMPDIR", (h + "/tmp").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (h + "/runtime").constData(), 1);
}

std::optional<Launch> launchOnce(XWindows &x, const QStringList &command, const QString &file,
                                 const QStringList &cancelTitles)
{
    QTemporaryDir home;
    if (!home.isValid() || !QDir(home.path()).mkpath(QStringLiteral("tmp"))
        || !QDir(home.path()).mkpath(QStringLiteral("runtime")))
        return std::nullopt;
    chmod(QFile::encodeName(home.filePath(QStringLiteral("runtime"))).constData(), 0700);

    std::vector<std::string> args;
    for (const QString &a : command)
        args.push_back(a.toStdString());
    args.push_back(QFile::encodeName(file).toStdString());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const qint64 start = nowNs();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        setPrivateEnvironment(home.path());
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }

    Launch result;
    std::vector<Window> answeredDialogs;
    qint64 lastCpu = 0, lastBusy = start, quietCpu = 0, quietSince = -1;
    bool ok = false;
    for (;;) {
        timespec pause{0, long(sampleNs)};
        nanosleep(&pause, nullptr);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before it was idle\n", argv[0]);
            return std::nullopt;
        }
        const qint64 t = nowNs();
        const qint64 cpu = cpuNs(pid);
        const bool asleep = allAsleep(pid);
        const Windows windows = x.of(pid);
        for (Window dialog : windows.dialogs) {
            if (std::find(answeredDialogs.begin(), answeredDialogs.end(), dialog) != answeredDialogs.end())
                continue;
            x.press(dialog, cancelTitles.contains(x.title(dialog)) ? XK_Escape : XK_Return);
            answeredDialogs.push_back(dialog);
            ++result.answered;
        }
        if (windows.viewable && !result.mappedMs)
            result.mappedMs = (t - start) / 1'000'000;
        const qint64 used = cpu - lastCpu;
        lastCpu = cpu;
        const bool settled = windows.viewable && windows.dialogs.empty();
        if (!settled || used >= busySampleCpuNs || !asleep) {
            lastBusy = t;
            quietSince = -1;
            quietCpu = 0;
        } else {
            if (quietSince < 0)
                quietSince = t;
            quietCpu += used;
            if (quietCpu >= quietCpuNs) {
                lastBusy = t;
                quietSince = -1;
                quietCpu = 0;
            } else if (t - quietSince >= quietNs) {
                ok = true;
                break;
            }
        }
        if (t - start > timeoutNs)
            break;
    }
    result.idleMs = (lastBusy - start) / 1'000'000;
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peakKiB = usage.ru_maxrss;
    if (!ok) {
        std::fprintf(stderr, "%s was not idle within %lld s\n", argv[0], timeoutNs / 1'000'000'000);
        return std::nullopt;
    }
    return result;
}

template <class T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? T() : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 7;
    QList<int> sizes{1, 3, 20};
    QString keep;
    QStringList cancelTitles;
    QList<std::pair<QString, QStringList>> programs;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, atoi(argv[++i]));
        else if (a == "--sizes" && i + 1 < argc) {
            sizes.clear();
            for (const QByteArray &s : QByteArray(argv[++i]).split(','))
                sizes << std::max(0, s.toInt());
        } else if (a == "--cancel" && i + 1 < argc)
            cancelTitles << QString::fromLocal8Bit(argv[++i]);
        else if (a == "--keep" && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (a.contains('=')) {
            const QString program = QString::fromLocal8Bit(a);
            const qsizetype eq = program.indexOf(u'=');
            programs.append({program.left(eq), program.mid(eq + 1).split(u' ', Qt::SkipEmptyParts)});
        }
    }
    if (programs.isEmpty()) {
        std::fprintf(stderr, "usage: %s [--runs N] [--sizes 1,3,20] NAME=COMMAND ...\n", argv[0]);
        return 2;
    }
    XWindows x;
    if (!x.ok()) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }

    QTemporaryDir samples;
    const QString folder = keep.isEmpty() ? samples.path() : keep;
    QDir().mkpath(folder);
    std::printf("launch until idle, %d runs, medians; memory is the peak resident size\n\n", runs);
    std::printf("%-8s %-12s %10s %10s %10s %8s\n", "file", "program", "idle ms", "window ms",
                "peak MB", "answers");
    QHash<QString, QHash<int, std::pair<qint64, qint64>>> figures;
    for (const int mb : sizes) {
        const QString path = QStringLiteral("%1/utf8-%2mb.txt").arg(folder).arg(mb);
        if (!QFileInfo::exists(path)) {
            const QString text = BenchSupport::generateText(qint64(mb) * 1024 * 1024, englishWords,
                                                            japanesePhrases);
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
                return 1;
        }
        QHash<QString, std::vector<Launch>> launches;
        for (int run = 0; run < runs; ++run) {
            for (const auto &[name, command] : programs) {
                const std::optional<Launch> l = launchOnce(x, command, path, cancelTitles);
                if (!l)
                    return 1;
                launches[name].push_back(*l);
            }
        }
        for (const auto &[name, command] : programs) {
            std::vector<qint64> idle, mapped, peak;
            int answered = 0;
            for (const Launch &l : launches[name]) {
                idle.push_back(l.idleMs);
                mapped.push_back(l.mappedMs);
                peak.push_back(l.peakKiB);
                answered = std::max(answered, l.answered);
            }
            figures[name][mb] = {median(idle), median(peak)};
            std::printf("%-8s %-12s %10lld %10lld %10.1f %8d\n",
                        qPrintable(QStringLiteral("%1 MB").arg(mb)), qPrintable(name), median(idle),
                        median(mapped), median(peak) / 1024.0, answered);
        }
        std::fflush(stdout);
    }
    if (programs.size() >= 2) {
        const QString first = programs[0].first, second = programs[1].first;
        std::printf("\nratios %s / %s:", qPrintable(first), qPrintable(second));
        for (const int mb : sizes) {
            const auto a = figures[first][mb], b = figures[second][mb];
            std::printf("  %d MB time %.2f memory %.2f;", mb, b.first ? double(a.first) / b.first : 0.0,
                        b.second ? double(a.second) / b.second : 0.0);
        }
        std::printf("\n");
    }
    return 0;
}
