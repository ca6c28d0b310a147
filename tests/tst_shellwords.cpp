/*
 * Tests two text formats: ShellWords::split, which breaks a field into words by shell quoting
 * rules and expands wildcards against a base folder, and PageSetupText, which writes a page layout
 * as text and reads it back. initTestCase fills one temporary folder that the quoting, wildcard
 * and bash rows all split against, so their expected names depend on its fixed contents. The
 * large-expansion test builds a tree of its own and passes fake clocks to reach the name and time
 * bounds. The page setup tests check that a layout survives a round trip and that malformed text
 * gives an invalid layout and an empty size.
 */
#include "platform/model/PageSetupText.h"
#include "platform/model/ShellWords.h"

#include "support/EventLoop.h"
#include "support/Programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestShellWords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quoting_data();
    void quoting();
    void wildcards_data();
    void wildcards();
    void absolutePattern();
    void slashesAsTheShellWrites_data();
    void slashesAsTheShellWrites();
    void largeExpansionStaysAsTyped();
    void pageSetupRoundTrip_data();
    void pageSetupRoundTrip();
    void pageSetupRefusesOtherText_data();
    void pageSetupRefusesOtherText();

private:
    // Lives as long as the test object; every data row of the quoting, wildcard and bash tests is
    // matched against the files initTestCase puts here.
    QTemporaryDir dir;
};

void TestShellWords::initTestCase()
{
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("sub")));
    QVERIFY(root.mkpath(QStringLiteral("sub2")));
    // The set covers a hidden dot file, a bracket inside a name, a non-ASCII name and two sub
    // folders, so each wildcard row has something to match or to miss; opening WriteOnly creates
    // each file empty.
    for (const char *name : {"a.txt", "b.txt", "c.py", ".hidden.txt", "sub/d.txt", "sub/e.txt",
                             "sub2/f.txt", "x[1].txt", "名前.txt"}) {
        QFile file(root.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestShellWords::quoting_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("blanks only") << " \t \n" << QStringList{};
    QTest::newRow("plain words") << "  foo   bar\tbaz\n" << QStringList{"foo", "bar", "baz"};
    // Quoted parts that touch join into one word: 'it' followed by 's' gives "its".
    QTest::newRow("single quotes keep all") << "'a  b' 'it''s'" << QStringList{"a  b", "its"};
    // Inside double quotes a backslash escapes a quote or a dollar sign, but before n it stays, so
    // "a\nb" keeps its backslash as a character.
    QTest::newRow("double quotes") << "\"a b\" \"x\\\"y\" \"\\$HOME\" \"a\\nb\""
                                   << QStringList{"a b", "x\"y", "$HOME", "a\\nb"};
    QTest::newRow("backslash outside quotes") << "a\\ b c\\\\d \\'e" << QStringList{"a b", "c\\d", "'e"};
    // A backslash before a newline drops both, outside quotes and inside double quotes alike.
    QTest::newRow("line continuation") << "ab\\\ncd \"ef\\\ngh\"" << QStringList{"abcd", "efgh"};
    QTest::newRow("quotes join a word") << "pre'mid dle'\"post\"" << QStringList{"premid dlepost"};
    QTest::newRow("empty quoted words") << "'' \"\" x" << QStringList{"", "", "x"};
    // An unclosed quote runs to the end of the field rather than failing.
    QTest::newRow("unclosed single quote") << "'abc def" << QStringList{"abc def"};
    QTest::newRow("unclosed double quote") << "x \"abc def" << QStringList{"x", "abc def"};
    QTest::newRow("trailing backslash") << "abc\\" << QStringList{"abc\\"};
    QTest::newRow("Japanese") << "検索 '名 前'" << QStringList{"検索", "名 前"};
    // What a shell would act on stays text for the tool.
    QTest::newRow("separator") << "foo; rm -rf x" << QStringList{"foo;", "rm", "-rf", "x"};
    // With no blanks around them, separators stay inside one word.
    QTest::newRow("glued separator") << "a;b&&c||d" << QStringList{"a;b&&c||d"};
    QTest::newRow("pipe and redirections") << "a | b > out < in 2>&1"
                                           << QStringList{"a", "|", "b", ">", "out", "<", "in", "2>&1"};
    QTest::newRow("command substitution") << "$(touch y) \"$(id)\"" << QStringList{"$(touch", "y)", "$(id)"};
    QTest::newRow("backquotes") << "`touch z` '`id`'" << QStringList{"`touch", "z`", "`id`"};
    QTest::newRow("variables and tilde") << "$HOME ${PATH} ~ ~/x" << QStringList{"$HOME", "${PATH}", "~", "~/x"};
    QTest::newRow("background") << "sleep 9 &" << QStringList{"sleep", "9", "&"};
}

void TestShellWords::quoting()
{
    QFETCH(QString, field);
    QFETCH(QStringList, words);
    QCOMPARE(ShellWords::split(field, dir.path()), words);
}

void TestShellWords::wildcards_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("words");
    // The star leaves out .hidden.txt because of its leading dot.
    QTest::newRow("star") << "*.txt" << QStringList{"a.txt", "b.txt", "x[1].txt", "名前.txt"};
    QTest::newRow("question mark") << "?.txt" << QStringList{"a.txt", "b.txt"};
    QTest::newRow("bracket set") << "[ac].*" << QStringList{"a.txt", "c.py"};
    QTest::newRow("bracket range") << "[a-b].txt" << QStringList{"a.txt", "b.txt"};
    QTest::newRow("negated set") << "[!a].txt" << QStringList{"b.txt"};
    QTest::newRow("hidden only by a dot") << ".*.txt" << QStringList{".hidden.txt"};
    QTest::newRow("in a folder") << "sub/*.txt" << QStringList{"sub/d.txt", "sub/e.txt"};
    // A pattern in a folder part expands too, and each folder's matches follow on.
    QTest::newRow("folders by pattern") << "sub*/*" << QStringList{"sub/d.txt", "sub/e.txt", "sub2/f.txt"};
    // A trailing slash keeps only folders and keeps the slash on each name.
    QTest::newRow("trailing slash: folders") << "s*/" << QStringList{"sub/", "sub2/"};
    QTest::newRow("with other words") << "-n foo *.py" << QStringList{"-n", "foo", "c.py"};
    QTest::newRow("no match stays") << "*.zip" << QStringList{"*.zip"};
    // The unmatched word is still returned without its quotes.
    QTest::newRow("no match, quotes removed") << "'my'*.zip" << QStringList{"my*.zip"};
    QTest::newRow("quoted star is literal") << "'*.txt' \"*.py\" \\*.txt" << QStringList{"*.txt", "*.py", "*.txt"};
    // Only the unquoted star matches, so "'a'*" finds a.txt and nothing else.
    QTest::newRow("half quoted") << "'a'*" << QStringList{"a.txt"};
    QTest::newRow("quoted bracket") << "x'[1]'.txt" << QStringList{"x[1].txt"};
    // With no closing bracket, the [ is matched as itself; no file has that name, so the word
    // stays.
    QTest::newRow("unclosed bracket is a character") << "[a.txt" << QStringList{"[a.txt"};
    QTest::newRow("missing folder") << "nosuch/*.txt" << QStringList{"nosuch/*.txt"};
}

void TestShellWords::wildcards()
{
    QFETCH(QString, field);
    QFETCH(QStringList, words);
    QCOMPARE(ShellWords::split(field, dir.path()), words);
}

void TestShellWords::absolutePattern()
{
    // An absolute pattern needs no base folder, and its matches come back absolute.
    const QString pattern = dir.path() + QStringLiteral("/sub/*.txt");
    QCOMPARE(ShellWords::split(pattern),
             (QStringList{dir.path() + "/sub/d.txt", dir.path() + "/sub/e.txt"}));
    // Without a base folder, relative patterns are matched in the current folder.
    const QString previous = QDir::currentPath();
    // The old folder is restored before comparing, since a failing QCOMPARE returns at once and
    // would leave the process in sub2.
    QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("sub2"))));
    const QStringList words = ShellWords::split(QStringLiteral("*"));
    QDir::setCurrent(previous);
    QCOMPARE(words, QStringList{"f.txt"});
}

void TestShellWords::slashesAsTheShellWrites_data()
{
    // <dir> stands for the test's folder.
    QTest::addColumn<QString>("field");
    // Each row gives slashes and dots the way a user might type them; the test checks that split
    // keeps them exactly as bash prints them.
    QTest::newRow("root with two slashes") << "//*";
    QTest::newRow("absolute, two slashes") << "<dir>//s*";
    QTest::newRow("absolute, a dot") << "<dir>/./sub/*.txt";
    QTest::newRow("two slashes before the pattern") << "sub//*.txt";
    QTest::newRow("three slashes") << "sub2///f*";
    QTest::newRow("dots before the pattern") << "./sub/./*";
    QTest::newRow("dot dot before the pattern") << "sub/../s*";
    QTest::newRow("slashes on both sides") << ".//s*//*.txt";
    QTest::newRow("slashes after a pattern") << "s*//*";
    QTest::newRow("dot after a pattern") << "s*/./*.txt";
    QTest::newRow("dot dot after a pattern") << "s*//..//*.py";
    QTest::newRow("trailing slashes") << "s*//";
    QTest::newRow("quoted slashes") << "'sub/'/*.txt \"sub2//\"*";
}

// What bash makes of the same field in the same folder.
void TestShellWords::slashesAsTheShellWrites()
{
    QFETCH(QString, field);
    // The folder path is known only at run time, so the placeholder is filled in here.
    field.replace(QStringLiteral("<dir>"), dir.path());
    QProcess bash;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The C locale makes bash sort wildcard matches by byte, the order split is compared against.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    bash.setProcessEnvironment(environment);
    bash.setWorkingDirectory(dir.path());
    // The field goes in unquoted so bash does its own splitting and expansion; printf prints each
    // resulting word on a line of its own.
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + field});
    if (!bash.waitForStarted(hangGuardMs))
        QSKIP("needs bash");
    QVERIFY(waitForEnd(bash));
    QCOMPARE(bash.exitCode(), 0);
    // Empty lines are dropped; no row here yields an empty word.
    const QStringList shell = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!shell.isEmpty());
    QCOMPARE(ShellWords::split(field, dir.path()), shell);
}

// 12 folders of 1,000 files: "*/*" comes to more than the 10,000 names a pattern may expand to.
void TestShellWords::largeExpansionStaysAsTyped()
{
    // A tree of its own keeps the shared folder small for the other tests.
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    QDir root(tree.path());
    for (int d = 0; d < 12; ++d) {
        // Folders are named d00 to d11, so "d0[0-9]" selects ten of the twelve.
        const QString folder = QStringLiteral("d%1").arg(d, 2, 10, QLatin1Char('0'));
        QVERIFY(root.mkdir(folder));
        for (int f = 0; f < 1000; ++f) {
            QFile file(root.filePath(folder + QStringLiteral("/f%1").arg(f)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    // The clocks: time stands still, or the second is over.
    const ShellWords::Clock frozen = [] { return qint64(0); };
    const ShellWords::Clock overdue = [] { return qint64(1001); };
    // Past 10,000 names the pattern stays as typed, however fast the walk.
    QCOMPARE(ShellWords::split(QStringLiteral("ls */* '*'"), tree.path(), frozen),
             (QStringList{"ls", "*/*", "*"}));
    // Below the bound the same tree still expands.
    const QStringList some = ShellWords::split(QStringLiteral("d0[0-9]/f1*"), tree.path(), frozen);
    // Ten folders each hold f1, f10 to f19 and f100 to f199: 1 + 10 + 100 = 111 names, giving
    // 1110.
    QCOMPARE(some.size(), 10 * 111);
    QCOMPARE(some.first(), QStringLiteral("d00/f1"));
    // Past a second, the same few names stay as typed too.
    QCOMPARE(ShellWords::split(QStringLiteral("ls d00/f1*"), tree.path(), overdue),
             (QStringList{"ls", "d00/f1*"}));
    // One word for "ls" plus the 111 names from d00.
    QCOMPARE(ShellWords::split(QStringLiteral("ls d00/f1*"), tree.path(), frozen).size(), 1 + 111);
}

void TestShellWords::pageSetupRoundTrip_data()
{
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<QSizeF>("size");
    // Sizes are in points, and the expected size follows the orientation: Letter is 612 by 792 in
    // portrait and 792 by 612 in landscape.
    QTest::newRow("Letter portrait")
        << QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18))
        << QSizeF(612, 792);
    QTest::newRow("Letter landscape")
        << QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40))
        << QSizeF(792, 612);
    QTest::newRow("A4") << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
                        << QPageSize(QPageSize::A4).size(QPageSize::Point);
    // ExactMatch keeps the custom 500 by 700 size from being snapped to the nearest standard size.
    QTest::newRow("custom") << QPageLayout(QPageSize(QSizeF(500, 700), QPageSize::Point, QString(),
                                                     QPageSize::ExactMatch),
                                           QPageLayout::Portrait, QMarginsF(5, 5, 5, 5))
                            << QSizeF(500, 700);
}

void TestShellWords::pageSetupRoundTrip()
{
    QFETCH(QPageLayout, layout);
    QFETCH(QSizeF, size);
    const QString text = PageSetupText::fromLayout(layout);
    QVERIFY(!text.isEmpty());
    const QPageLayout back = PageSetupText::toLayout(text);
    QVERIFY(back.isValid());
    // The size id is compared rather than the size, so a standard size must come back as the same
    // standard size.
    QCOMPARE(back.pageSize().id(), layout.pageSize().id());
    QCOMPARE(back.orientation(), layout.orientation());
    QCOMPARE(back.margins(QPageLayout::Point), layout.margins(QPageLayout::Point));
    QCOMPARE(PageSetupText::pageSize(text), size);
    // The text handed back is the text that was kept.
    QCOMPARE(PageSetupText::fromLayout(back), text);
}

void TestShellWords::pageSetupRefusesOtherText_data()
{
    QTest::addColumn<QString>("text");
    // Each row breaks one rule: the text needs a size, positive width and height, four
    // non-negative margins and a known orientation.
    QTest::newRow("empty") << "";
    QTest::newRow("words") << "hello world";
    QTest::newRow("no size") << "orientation=portrait";
    QTest::newRow("bad size") << "size=axb";
    QTest::newRow("zero size") << "size=0x792";
    QTest::newRow("negative margin") << "size=612x792 margins=-1,0,0,0";
    QTest::newRow("short margins") << "size=612x792 margins=1,2";
    QTest::newRow("bad orientation") << "size=612x792 orientation=sideways";
}

void TestShellWords::pageSetupRefusesOtherText()
{
    QFETCH(QString, text);
    QVERIFY(!PageSetupText::toLayout(text).isValid());
    // Refused text gives no size either, so a caller cannot take a size from text that toLayout
    // rejects.
    QVERIFY(PageSetupText::pageSize(text).isEmpty());
}

// Runs the tests under a QCoreApplication, without any display.
QTEST_GUILESS_MAIN(TestShellWords)
#include "tst_shellwords.moc"
