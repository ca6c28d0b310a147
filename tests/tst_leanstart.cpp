// The real program after start-up has loaded nothing heavy: no GL driver, no LLVM, no rendering
// threads (the web viewer's engine brings them only with the first viewer), and no soundfont.

#include "support/DrivenProgram.h"
#include "support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readProc(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    DrivenProgram first(home.filePath(QStringLiteral("run")), home.filePath(QStringLiteral("tmp")));
    QVERIFY(first.process.waitForStarted(hangGuardMs));

    // Start-up is over once its document is up and the program has answered from its event
    // loop, after whatever start-up queued there.
    QTRY_VERIFY_WITH_TIMEOUT(first.find(QStringLiteral("ready")) >= 0, 240'000);
    first.send(QStringLiteral("focus"));
    QTRY_VERIFY_WITH_TIMEOUT(first.find(QStringLiteral("focus ")) >= 0, 240'000);
    QVERIFY(first.running());

    const QString proc = QStringLiteral("/proc/%1/").arg(first.process.processId());
    const QByteArray maps = readProc(proc + QStringLiteral("maps"));
    QVERIFY(maps.contains("libQt6Widgets"));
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
