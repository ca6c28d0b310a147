// The real program after start-up has loaded nothing heavy: no GL driver, no LLVM, no rendering
// threads (the web viewer's engine brings them only with the first viewer), and no soundfont.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readProc(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// User and system time of every thread of a process, in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    const QByteArray stat = readProc(QStringLiteral("/proc/%1/stat").arg(pid));
    // The fields after the command name, which may hold spaces, in brackets.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

} // namespace

class TestLeanStart : public QObject
{
    Q_OBJECT

private slots:
    void nothingHeavyAfterStartUp();
};

void TestLeanStart::nothingHeavyAfterStartUp()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("tmp")));
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("run")));
    QVERIFY(QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/vede");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.setStandardInputFile(QProcess::nullDevice());
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, {QStringLiteral("--no-speech")});
    QVERIFY(first.waitForStarted());
    auto stop = qScopeGuard([&first] {
        first.kill();
        first.waitForFinished();
    });

    // Start-up is over once the program has used no CPU for 300 ms.
    QElapsedTimer quiet;
    quiet.start();
    qint64 lastTicks = -1;
    const auto settled = [&] {
        const qint64 ticks = cpuTicks(first.processId());
        if (ticks != lastTicks) {
            lastTicks = ticks;
            quiet.restart();
        }
        return quiet.elapsed() >= 300;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 60'000);
    QCOMPARE(first.state(), QProcess::Running);

    const QString proc = QStringLiteral("/proc/%1/").arg(first.processId());
    const QByteArray maps = readProc(proc + QStringLiteral("maps"));
    QVERIFY(!maps.isEmpty());
    // The toolkit links the GL dispatch stubs (libGLX, libEGL, libOpenGL); a driver is loaded
    // only for a context.
    for (const char *heavy : {"libLLVM", "_dri.so", "libGLX_mesa", "libEGL_mesa", "libgallium",
                              "libQt6WebEngine", ".sf2"})
        QVERIFY2(!maps.contains(heavy), heavy);
    const QStringList threads = QDir(proc + QStringLiteral("task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &thread : threads) {
        const QByteArray name = readProc(proc + QStringLiteral("task/%1/comm").arg(thread));
        QVERIFY2(!name.startsWith("llvmpipe"), name.constData());
    }
    const QStringList files = QDir(proc + QStringLiteral("fd")).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : files)
        QVERIFY(!QFile::symLinkTarget(proc + QStringLiteral("fd/") + fd).endsWith(QLatin1String(".sf2")));
}

QTEST_GUILESS_MAIN(TestLeanStart)
#include "tst_leanstart.moc"
