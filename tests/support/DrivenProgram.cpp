/*
 * Starts the program as a child with a prepared environment and collects the lines its preloaded
 * driver writes on standard output. When the object ends, it prints them if the test failed and
 * kills a child still running. Tests drive the child through send and signal, and look for its
 * reports through find.
 */
#include "support/DrivenProgram.h"

#include <QCoreApplication>
#include <QtTest>

#include <csignal>

DrivenProgram::DrivenProgram(const QString &runtime, const QString &temp, const QStringList &extraEnvironment,
                             const QStringList &arguments, const QString &workingFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("TMPDIR"), temp);
    // The driver library is loaded from the test binary's own folder.
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       QCoreApplication::applicationDirPath() + QStringLiteral("/libvede_test_driver.so"));
    // Under the sanitizers the driver is loaded ahead of their runtime.
    QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Joined with ':' when options exist already: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));
    // Each entry splits at its first '=' and keeps the rest whole, so "A=b=c" sets A to "b=c".
    // Applied last, these override the values above.
    for (const QString &entry : extraEnvironment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    // Standard error goes straight to the test's own, which leaves standard output for the
    // driver's lines.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
        while (process.canReadLine()) {
            // chopped(1) drops the newline; only lines starting "driver " are kept, without those
            // seven characters.
            const QString line = QString::fromUtf8(process.readLine()).chopped(1);
            if (line.startsWith(QLatin1String("driver ")))
                lines << line.mid(7);
        }
    });
    process.setWorkingDirectory(workingFolder);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vede"),
                  QStringList{QStringLiteral("--no-speech")} + arguments);
}

DrivenProgram::~DrivenProgram()
{
    // The driver's record is printed only for a failed test, where it shows what the program
    // reported.
    if (QTest::currentTestFailed())
        qInfo().noquote() << "the driver said:" << lines.join(QLatin1String(" / "));
    // A child still running is killed and reaped, so no program outlives its test.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

void DrivenProgram::signal(int number) { ::kill(pid_t(process.processId()), number); }

// A linear scan; passing the index after an earlier hit finds the next match.
qsizetype DrivenProgram::find(const QString &prefix, qsizetype from) const
{
    for (qsizetype i = from; i < lines.size(); ++i)
        if (lines[i].startsWith(prefix))
            return i;
    return -1;
}
