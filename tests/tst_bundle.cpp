/*
 * Checks that the resources folder is found beside the executable, that the picture and scripts
 * shipped in it are there and behave as expected, and that each launcher runs its own script from
 * that folder. Tests that point the folder elsewhere or swap the Services script runner put the
 * default back afterwards, so later tests see the shipped setup again. The script tests run real
 * shell scripts with PATH narrowed to a temporary folder built by makeBasics, plus fake helpers
 * that append to files under FAKE_LOG, so the test reads back what each script asked for.
 * ScopedEnvironment restores every variable it changed once the test ends.
 */
#include "shared/BundleResources.h"
#include "platform/FileScripts.h"
#include "support/Checks.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/Programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using Launcher = void (*)(const QStringList &);
// Registering the function pointer type lets Launcher be a column in the data-driven tests, since
// QTest::addColumn needs a metatype.
Q_DECLARE_METATYPE(Launcher)

namespace {

// The scripts expected in the resources folder. Several tests loop over this list, so a name added
// here is checked for presence, execute bit, waiting and quiet running.
const QStringList scriptNames{"TOP25.scpt", "NEXTTRACK.scpt", "STOPMusic.scpt", "OTOMAONE.scpt",
                              "OTOMATWO.scpt"};

// Sets environment variables for the test's children and puts the old values back.
class ScopedEnvironment
{
public:
    // Only the first call for a name records the old value, so setting a name twice still restores
    // what it held before the test. An unset variable is kept as std::nullopt so the destructor
    // can unset it rather than leave it set to an empty value.
    void set(const char *name, const QByteArray &value)
    {
        if (!saved.contains(name))
            saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }
    // Puts back each saved variable, or removes it if it was unset when first changed.
    ~ScopedEnvironment()
    {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

private:
    // Keyed by variable name; the value is empty when the variable did not exist.
    QHash<QByteArray, std::optional<QByteArray>> saved;
};

// A folder of the basic commands the scripts use, and none of their helpers.
bool makeBasics(const QString &folder)
{
    // Only these tools are linked. A script that needs anything else, such as playerctl or
    // parecord, finds it only when a test writes a fake into the same folder.
    for (const char *tool : {"id", "cat", "date", "mkdir", "rm", "setsid", "sleep", "dirname"}) {
        const QString target = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        // The real tool is looked up on the current PATH, so this must run before a test narrows
        // PATH to the folder, as musicScriptsDrivePlayer does.
        HELPER_VERIFY2(!target.isEmpty(), tool);
        // Symbolic links, so the folder can stand alone as PATH while running the real programs.
        HELPER_VERIFY(QFile::link(target, QDir(folder).filePath(QString::fromLatin1(tool))));
    }
    return true;
}

} // namespace

// Each slot covers one behaviour of the bundle; a slot with a _data twin runs once per row.
class TestBundle : public QObject
{
    Q_OBJECT

private slots:
    void folderIsBesideTheExecutable();
    void shippedPicture();
    void pictureLoadedOnceAndRetried();
    void launchersNameTheirScripts_data();
    void launchersNameTheirScripts();
    void launchersWaitForTheirScripts();
    void missingScriptDoesNothing();
    void scriptEndsAfterBound();
    void musicScriptsDrivePlayer_data();
    void musicScriptsDrivePlayer();
    void scriptsQuietWithoutHelpers_data();
    void scriptsQuietWithoutHelpers();
    void recordingRunsDetachedUntilStopped();

private:
    // The scripts run until they end, however slowly the machine starts them; only one that
    // stands still is called hung.
    ProgressWatch watch;
};

void TestBundle::folderIsBesideTheExecutable()
{
    // For an executable in /opt/x/bin this is /opt/x/share/vede; cleanPath removes the "..".
    const QString expected =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vede"));
    QCOMPARE(BundleResources::resourcesFolder(), expected);
    // Found from the executable, wherever the program was started from.
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    // The working directory is put back before the comparison, so a failing QCOMPARE, which
    // returns at once, does not leave the process in the temporary folder.
    QDir::setCurrent(elsewhere.path());
    const QString fromElsewhere = BundleResources::resourcesFolder();
    QDir::setCurrent(previous);
    QCOMPARE(fromElsewhere, expected);

    QVERIFY(QFileInfo(QDir(expected).filePath(QStringLiteral("deraziv.tiff"))).isFile());
    // Each script must be a regular file with its execute bit set.
    for (const QString &name : scriptNames) {
        const QFileInfo script(QDir(expected).filePath(name));
        QVERIFY2(script.isFile() && script.isExecutable(), qPrintable(name));
    }

    // A folder set for tests is used, and an empty one restores the default.
    BundleResources::setResourcesFolder(elsewhere.path());
    QCOMPARE(BundleResources::resourcesFolder(), elsewhere.path());
    // An empty path switches back to the folder found from the executable.
    BundleResources::setResourcesFolder(QString());
    QCOMPARE(BundleResources::resourcesFolder(), expected);
}

void TestBundle::shippedPicture()
{
    const QString path = QDir(BundleResources::resourcesFolder()).filePath(QStringLiteral("deraziv.tiff"));
    QImageReader reader(path);
    // The format is read from the file's contents, so this checks that the data really is TIFF.
    QCOMPARE(reader.format(), QByteArray("tiff"));
    const QImage picture = reader.read();
    QCOMPARE(picture.size(), QSize(219, 286));
    // A drawn face, not an empty canvas.
    QSet<QRgb> colours;
    // Every third pixel in each direction is sampled; more than 50 distinct colours rules out a
    // blank or flat image.
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            colours.insert(picture.pixel(x, y));
    QVERIFY(colours.size() > 50);
}

void TestBundle::pictureLoadedOnceAndRetried()
{
    // The shipped picture is the source for a rotated copy written into a temporary folder that
    // deraziv is pointed at.
    const QString shipped = QDir(BundleResources::resourcesFolder()).filePath(QStringLiteral("deraziv.tiff"));
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("deraziv.tiff"));
    BundleResources::setResourcesFolder(folder.path());

    // Missing: no picture, every time.
    QVERIFY(!deraziv());
    QVERIFY(!deraziv());
    // Unreadable: still none, and the next call tries again.
    QVERIFY(writeFile(copy, "not a picture"));
    QVERIFY(!deraziv());
    QVERIFY(QFile::remove(copy));

    // Read as every picture is: stored turned a quarter with a note to turn it back, it comes
    // upright.
    const QImage face = QImageReader(shipped).read();
    // The copy is stored rotated by -90 degrees with an orientation tag asking for a 90 degree
    // turn, so only a reader that honours the tag gets back the upright 219 by 286 face.
    QImageWriter turned(copy, "tiff");
    // Without orientation support in the TIFF writer the tag could not be stored and the check
    // below would mean nothing.
    QVERIFY(turned.supportsOption(QImageIOHandler::ImageTransformation));
    turned.setTransformation(QImageIOHandler::TransformationRotate90);
    QVERIFY(turned.write(face.transformed(QTransform().rotate(-90))));

    const QImage *first = deraziv();
    QVERIFY(first);
    QCOMPARE(first->size(), QSize(219, 286));
    // The loaded image may use another pixel format, so it is converted before comparing pixels.
    QCOMPARE(first->convertToFormat(face.format()), face);
    // A deep copy, so the final comparison does not rest on the very object being checked.
    const QImage expected = first->copy();

    // Later calls give the same object, without reading the file again.
    QVERIFY(QFile::remove(copy));
    // A different 10 by 10 red picture under the same name: getting the same object back shows the
    // file is not read again.
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::red);
    QVERIFY(other.save(copy, "TIFF"));
    QCOMPARE(deraziv(), first);
    QVERIFY(QFile::remove(copy));
    QCOMPARE(deraziv(), first);
    QCOMPARE(*deraziv(), expected);
    // Restores the default folder for the tests that follow.
    BundleResources::setResourcesFolder(QString());
}

void TestBundle::launchersNameTheirScripts_data()
{
    QTest::addColumn<Launcher>("launcher");
    QTest::addColumn<QString>("file");
    QTest::newRow("TOP25") << Launcher(&TOP25) << "TOP25.scpt";
    QTest::newRow("NEXTTRACK") << Launcher(&NEXTTRACK) << "NEXTTRACK.scpt";
    QTest::newRow("STOPMusic") << Launcher(&STOPMusic) << "STOPMusic.scpt";
    QTest::newRow("OTOMAONE") << Launcher(&OTOMAONE) << "OTOMAONE.scpt";
    QTest::newRow("OTOMATWO") << Launcher(&OTOMATWO) << "OTOMATWO.scpt";
}

void TestBundle::launchersNameTheirScripts()
{
    QFETCH(Launcher, launcher);
    QFETCH(QString, file);
    // ScopedFakes swaps in a script runner that records each call's path and arguments instead of
    // running anything.
    ScopedFakes fakes;
    launcher({});
    // "a b" must reach the script as one argument, as the comparison below checks.
    launcher({QStringLiteral("a b"), QStringLiteral("c")});
    QCOMPARE(fakes.scripts->calls.size(), 2);
    const QString expected = QDir(BundleResources::resourcesFolder()).filePath(file);
    QCOMPARE(fakes.scripts->calls[0].path, expected);
    QCOMPARE(fakes.scripts->calls[0].arguments, QStringList{});
    QCOMPARE(fakes.scripts->calls[1].arguments, (QStringList{"a b", "c"}));
}

void TestBundle::launchersWaitForTheirScripts()
{
    // The default runner must be a FileScripts, so this test of real waiting covers the runner the
    // program uses.
    QVERIFY(dynamic_cast<FileScripts *>(&Services::scripts()));
    auto previous = Services::setScripts(std::make_unique<FileScripts>(untilTheEnd));
    // The guard restores the previous runner even when a check fails and returns early.
    const auto restore = qScopeGuard([&previous] { Services::setScripts(std::move(previous)); });
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("log"));
    for (const QString &name : scriptNames) {
        // Each notes its name and argument count only after a pause: a launcher that did not
        // wait would return before the note is there.
        QVERIFY(writeFile(folder.filePath(name),
                  "#!/bin/sh\nsleep 0.2\necho \"$(basename \"$0\") $#\" >> \"$(dirname \"$0\")/log\"\n",
                  name != QLatin1String("NEXTTRACK.scpt")));
    }
    BundleResources::setResourcesFolder(folder.path());
    TOP25({});
    // Read at once after TOP25 returns: had it not waited, the 0.2 second sleep would leave the
    // log empty.
    QCOMPARE(readAll(log), QByteArray("TOP25.scpt 0\n"));
    // A copy that lost its execute bit still runs.
    NEXTTRACK({});
    STOPMusic({});
    OTOMAONE({});
    OTOMATWO({QStringLiteral("one"), QStringLiteral("two words")});
    BundleResources::setResourcesFolder(QString());
    // Each script logs its own name, in call order; "two words" counts as one argument, so
    // OTOMATWO reports 2.
    QCOMPARE(readAll(log), QByteArray("TOP25.scpt 0\nNEXTTRACK.scpt 0\nSTOPMusic.scpt 0\n"
                                      "OTOMAONE.scpt 0\nOTOMATWO.scpt 2\n"));
}

void TestBundle::missingScriptDoesNothing()
{
    QTemporaryDir folder;
    // A folder that does not exist: the launchers must return without running anything.
    BundleResources::setResourcesFolder(folder.filePath(QStringLiteral("no such folder")));
    TOP25({});
    OTOMATWO({});
    BundleResources::setResourcesFolder(QString());

    FileScripts scripts;
    scripts.run(folder.filePath(QStringLiteral("TOP25.scpt")), {});
    QCOMPARE(scripts.lastOutcome(), FileScripts::Outcome::Missing);
    // A folder of that name is no script either.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("STOPMusic.scpt")));
    scripts.run(folder.filePath(QStringLiteral("STOPMusic.scpt")), {});
    QCOMPARE(scripts.lastOutcome(), FileScripts::Outcome::Missing);
    // The log line quotes a name that would read as another.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("no script $'%1/no\\nsuch.scpt'").arg(folder.path())));
    scripts.run(folder.filePath(QStringLiteral("no\nsuch.scpt")), {});
    QCOMPARE(scripts.lastOutcome(), FileScripts::Outcome::Missing);
}

void TestBundle::scriptEndsAfterBound()
{
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("TOP25.scpt"));
    // exec makes sleep itself the process, so the runner waits on a single program that lasts 30
    // seconds.
    QVERIFY(writeExecutable(script, "#!/bin/sh\nexec sleep 30\n"));
    // A bound of 300 ms: the run gives up after it, logs a warning and reports TimedOut.
    FileScripts scripts(300);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("still running after 300 ms"));
    scripts.run(script, {});
    QCOMPARE(scripts.lastOutcome(), FileScripts::Outcome::TimedOut);
}

void TestBundle::musicScriptsDrivePlayer_data()
{
    QTest::addColumn<Launcher>("launcher");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("TOP25") << Launcher(&TOP25) << QByteArray("play");
    QTest::newRow("NEXTTRACK") << Launcher(&NEXTTRACK) << QByteArray("next");
    QTest::newRow("STOPMusic") << Launcher(&STOPMusic) << QByteArray("stop");
}

void TestBundle::musicScriptsDrivePlayer()
{
    QFETCH(Launcher, launcher);
    QFETCH(QByteArray, command);
    QTemporaryDir bin;
    QTemporaryDir logs;
    // Built before PATH is changed, since makeBasics looks the tools up on the current PATH.
    QVERIFY(makeBasics(bin.path()));
    // The fake player appends its arguments as one line to a file under FAKE_LOG.
    QVERIFY(writeExecutable(bin.filePath(QStringLiteral("playerctl")),
                    "#!/bin/sh\necho \"$@\" >> \"$FAKE_LOG/playerctl\"\n"));
    ScopedEnvironment env;
    env.set("PATH", QFile::encodeName(bin.path()));
    env.set("FAKE_LOG", QFile::encodeName(logs.path()));
    auto previous = Services::setScripts(std::make_unique<FileScripts>(untilTheEnd));
    const auto restore = qScopeGuard([&previous] { Services::setScripts(std::move(previous)); });
    // The shipped script, found beside the executable.
    launcher({});
    // Exactly one line with the command shows the script called the player once, with that single
    // argument.
    QCOMPARE(readAll(logs.filePath(QStringLiteral("playerctl"))), command + '\n');
}

void TestBundle::scriptsQuietWithoutHelpers_data()
{
    QTest::addColumn<QString>("script");
    for (const QString &name : scriptNames)
        QTest::newRow(qPrintable(name)) << name;
}

void TestBundle::scriptsQuietWithoutHelpers()
{
    QFETCH(QString, script);
    QTemporaryDir bin;
    QTemporaryDir home;
    // PATH holds only the basic tools, so every helper the scripts might call is absent.
    QVERIFY(makeBasics(bin.path()));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), bin.path());
    // HOME and XDG_RUNTIME_DIR point at an empty temporary folder, so anything a script writes
    // there shows up in the final check.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    process.setProcessEnvironment(environment);
    // Standard input is the null device, so a script that reads from it gets end of file at once.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QDir(BundleResources::resourcesFolder()).filePath(script), {});
    QVERIFY(waitForEnd(process));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(process.readAllStandardError(), QByteArray());
    // Nothing was left behind: no Music folder, no recording note.
    QVERIFY(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

void TestBundle::recordingRunsDetachedUntilStopped()
{
    QTemporaryDir bin;
    QTemporaryDir home;
    QTemporaryDir logs;
    QVERIFY(makeBasics(bin.path()));
    // A recorder that creates its file and runs until it is told to stop.
    QVERIFY(writeExecutable(bin.filePath(QStringLiteral("parecord")),
                    "#!/bin/sh\n"
                    "echo \"$@\" >> \"$FAKE_LOG/args\"\n"
                    "for last; do :; done\n"
                    ": > \"$last\"\n"
                    "trap 'echo stopped > \"$FAKE_LOG/stopped\"; exit 0' TERM INT\n"
                    "while :; do sleep 0.1; done\n"));
    ScopedEnvironment env;
    env.set("PATH", QFile::encodeName(bin.path()));
    env.set("HOME", QFile::encodeName(home.path()));
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    env.set("FAKE_LOG", QFile::encodeName(logs.path()));

    OTOMATWO({});
    // The script has ended; the recording goes on without it.
    const QStringList notes = QDir(home.path()).entryList({QStringLiteral("vede-recording-*.pid")});
    QCOMPARE(notes.size(), 1);
    const QString note = home.filePath(notes.first());
    const qint64 pid = readAll(note).trimmed().toLongLong();
    QVERIFY(pid > 0);
    // If a check fails while the recorder still runs, the guard kills it so it does not outlive
    // the test.
    auto cleanup = qScopeGuard([pid] {
        if (!processGone(pid))
            ::kill(pid_t(pid), SIGKILL);
    });
    QVERIFY(!processGone(pid));
    // The recorder runs detached and may not have logged yet; waiting for the newline makes sure
    // its whole argument line is there.
    QVERIFY(waitUntil([&] { return readAll(logs.filePath(QStringLiteral("args"))).endsWith('\n'); }));
    const QStringList args = QString::fromLocal8Bit(readAll(logs.filePath("args"))).trimmed().split(' ');
    QCOMPARE(args.size(), 3);
    QCOMPARE(args[0], QStringLiteral("--device=@DEFAULT_MONITOR@"));
    QCOMPARE(args[1], QStringLiteral("--file-format=wav"));
    // The output file lies in a Music folder under HOME, named VEDE- and ending in .wav.
    QVERIFY(args[2].startsWith(home.filePath(QStringLiteral("Music/VEDE-"))));
    QVERIFY(args[2].endsWith(QLatin1String(".wav")));
    QVERIFY(waitUntil([&] { return QFile::exists(args[2]); }));

    // Starting again while recording leaves the running recording alone.
    OTOMATWO({});
    QCOMPARE(readAll(note).trimmed().toLongLong(), pid);
    QCOMPARE(readAll(logs.filePath("args")).count('\n'), 1);

    OTOMAONE({});
    // Stopping must deliver a signal the trap catches, end the process and delete the note.
    QVERIFY(waitUntil([&] { return QFile::exists(logs.filePath(QStringLiteral("stopped"))) && processGone(pid); }));
    QVERIFY(!QFile::exists(note));
    // Stopping with nothing recording does nothing.
    OTOMAONE({});
}

QTEST_MAIN(TestBundle)
#include "tst_bundle.moc"
