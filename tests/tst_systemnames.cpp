#include "platform/model/SystemNames.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSystemNames : public QObject
{
    Q_OBJECT

private slots:
    void namesAreQuotedWhereTheyCouldReadAsOthers_data();
    void namesAreQuotedWhereTheyCouldReadAsOthers();
    void onlyNamesTheToolkitGivesBackAreCarried_data();
    void onlyNamesTheToolkitGivesBackAreCarried();
    void relativeNamesKeepTheirDotDots();
    void textThatReadsAsAnotherFilesNameIsNoticed();
};

void TestSystemNames::namesAreQuotedWhereTheyCouldReadAsOthers_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("/tmp/plain name.txt") << QStringLiteral("/tmp/plain name.txt");
    QTest::newRow("japanese") << QByteArray("メモ.txt") << QStringLiteral("メモ.txt");
    QTest::newRow("newline") << QByteArray("evil\nsecret.txt") << QStringLiteral("$'evil\\nsecret.txt'");
    QTest::newRow("escape sequence") << QByteArray("e\x1b[31mred.txt") << QStringLiteral("$'e\\E[31mred.txt'");
    QTest::newRow("byte not UTF-8") << QByteArray("bad\xffname.txt") << QStringLiteral("$'bad\\xffname.txt'");
    QTest::newRow("newline and 0xff") << QByteArray("a\n\xff") << QStringLiteral("$'a\\n\\xff'");
    // The NUL and what follows it, so the name never reads as the file before the NUL.
    QTest::newRow("NUL") << QByteArray("/tmp/real.txt\0junk", 18) << QStringLiteral("$'/tmp/real.txt\\x00junk'");
    // A digit after an escaped byte stays a digit of its own.
    QTest::newRow("byte then digits") << QByteArray("\x01" "23") << QStringLiteral("$'\\x0123'");
    QTest::newRow("quote and backslash") << QByteArray("it's\\\t") << QStringLiteral("$'it\\'s\\\\\\t'");
    // A name spelled as a quoted one is itself quoted.
    QTest::newRow("looks quoted") << QByteArray("$'x'") << QStringLiteral("$'$\\'x\\''");
    // Separators and invisible characters that would move or hide text.
    QTest::newRow("line separator") << QByteArray("a\u2028b") << QStringLiteral("$'a\\xe2\\x80\\xa8b'");
    QTest::newRow("right-to-left override") << QByteArray("a\u202Etxt.exe") << QStringLiteral("$'a\\xe2\\x80\\xaetxt.exe'");
    QTest::newRow("C1 control") << QByteArray("a\xc2\x85" "b") << QStringLiteral("$'a\\xc2\\x85b'");
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b") << QStringLiteral("$'a\\xc0\\xafb'");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestSystemNames::namesAreQuotedWhereTheyCouldReadAsOthers()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QCOMPARE(SystemNames::quoted(name), shown);
}

void TestSystemNames::onlyNamesTheToolkitGivesBackAreCarried_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("carried");
    QTest::newRow("plain") << QByteArray("/tmp/a.txt") << true;
    QTest::newRow("japanese, newline") << QByteArray("/tmp/メモ\n.txt") << true;
    QTest::newRow("replacement character itself") << QByteArray("bad\xef\xbf\xbdname.txt") << true;
    QTest::newRow("byte not UTF-8") << QByteArray("bad\xffname.txt") << false;
    QTest::newRow("cut-off sequence") << QByteArray("a\xe3\x81") << false;
    QTest::newRow("NUL") << QByteArray("/tmp/a.txt\0b", 12) << false;
}

void TestSystemNames::onlyNamesTheToolkitGivesBackAreCarried()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, carried);
    QCOMPARE(SystemNames::carriesWhole(name), carried);
}

void TestSystemNames::relativeNamesKeepTheirDotDots()
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
    const QByteArray folder = QFile::encodeName(QDir::currentPath());
    // Cleaning "lnk/.." by text would skip the link the system goes through.
    QCOMPARE(SystemNames::absolute("lnk/../x.txt"), std::optional<QByteArray>(folder + "/lnk/../x.txt"));
    QCOMPARE(SystemNames::absolute("./a\xff"), std::optional<QByteArray>(folder + "/./a\xff"));
    QCOMPARE(SystemNames::absolute("/a/../b"), std::optional<QByteArray>("/a/../b"));
}

void TestSystemNames::textThatReadsAsAnotherFilesNameIsNoticed()
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const auto make = [&](const QByteArray &name) {
        // Made through the system by bytes: the toolkit's text would give other bytes.
        const int fd = ::creat((root + '/' + name).constData(), 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
    };
    make("only\xff.txt");
    make("both\xff.txt");
    make("both\xef\xbf\xbd.txt");
    make("mine\xef\xbf\xbd.txt");
    QVERIFY(QDir(dir.path()).mkdir(QString::fromUtf8("dir\xef\xbf\xbd")));
    QVERIFY(::mkdir((root + "/dir\xfe").constData(), 0700) == 0);
    const QString text = dir.path() + QLatin1Char('/');
    const QChar replacement = QChar::ReplacementCharacter;
    // The dialog's text for "only\xff.txt" names a file that is not there, and for
    // "both\xff.txt" the decoy beside it.
    QVERIFY(SystemNames::spelledLikeAnother(text + "only" + replacement + ".txt"));
    QVERIFY(SystemNames::spelledLikeAnother(text + "both" + replacement + ".txt"));
    QVERIFY(SystemNames::spelledLikeAnother(text + "dir" + replacement + "/x.txt"));
    // A name that really holds the character, alone in its folder, is its own.
    QVERIFY(!SystemNames::spelledLikeAnother(text + "mine" + replacement + ".txt"));
    QVERIFY(!SystemNames::spelledLikeAnother(text + "plain.txt"));
}

QTEST_GUILESS_MAIN(TestSystemNames)
#include "tst_systemnames.moc"
