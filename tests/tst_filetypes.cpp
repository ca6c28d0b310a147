/*
 * Checks the file type table that FileTypes::Initialize fills: each named type's extensions and
 * Mac type and creator codes, the filter lines an open dialog gets from a semicolon-separated list
 * of type names, and whether a file name passes such a list. initTestCase runs first and shows the
 * table is empty and unnamed until Initialize is called.
 */
#include "platform/model/FileTypes.h"

#include <QtTest>

class TestFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void table_data();
    void table();
    void filters_data();
    void filters();
    void accepts_data();
    void accepts();
};

void TestFileTypes::initTestCase()
{
    // Before Initialize nothing is known, so a lookup returns null rather than a type.
    QVERIFY(!FileTypes::initialized());
    QVERIFY(!FileTypes::byName("text"));
    FileTypes::Initialize();
    QVERIFY(FileTypes::initialized());
}

void TestFileTypes::table_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<QString>("macType");
    QTest::addColumn<QString>("creator");
    QTest::newRow("accept/all") << "accept/all" << "" << "????" << "????";
    QTest::newRow("text") << "text" << ".txt" << "TEXT" << "Kmvo";
    // The table keeps its repeated ".qt" and ".mov"; filters shows them folded.
    QTest::newRow("quicktime") << "video/quicktime" << ".moov;.mov;.qt;.qt;.mov;.movie" << "MooV" << "TVOD";
    QTest::newRow("rtf") << "application/rtf" << ".rtf" << "TEXT" << "MSWD";
    QTest::newRow("mp3") << "audio/mp3" << ".mp3" << "" << "";
    QTest::newRow("csv") << "csv" << ".csv" << "" << "";
}

void TestFileTypes::table()
{
    QFETCH(QString, name);
    const FileType *type = FileTypes::byName(name);
    QVERIFY(type);
    QTEST(type->Extensions, "extensions");
    QTEST(type->MacType, "macType");
    QTEST(type->MacCreator, "creator");
}

void TestFileTypes::filters_data()
{
    QTest::addColumn<QString>("typeNames");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("every file") << "accept/all" << QStringList{"All files (*)"};
    QTest::newRow("text") << "text" << QStringList{"text (*.txt)"};
    // "rtf" names no type: the dialog still offers every file.
    QTest::newRow("open document") << "accept/all;rtf" << QStringList{"All files (*)"};
    QTest::newRow("jpeg") << "image/jpeg" << QStringList{"JPEG image (*.jpg *.jpeg)"};
    // An empty list of names gives no filter line at all.
    QTest::newRow("no filter") << "" << QStringList{};
    // Each extension appears once, at its first place in the table's list.
    QTest::newRow("duplicate extensions folded") << "video/quicktime"
                                                 << QStringList{"video/quicktime (*.moov *.mov *.qt *.movie)"};
}

void TestFileTypes::filters()
{
    QFETCH(QString, typeNames);
    QTEST(FileTypes::dialogFilters(typeNames), "expected");
}

void TestFileTypes::accepts_data()
{
    QTest::addColumn<QString>("typeNames");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("all takes a picture") << "accept/all" << "cat.png" << true;
    QTest::newRow("all takes no extension") << "accept/all" << "README" << true;
    // Extensions match whatever their letter case: ".TXT" passes as text.
    QTest::newRow("text takes txt") << "text" << "note.TXT" << true;
    QTest::newRow("text refuses csv") << "text" << "data.csv" << false;
    // With no type names nothing is refused.
    QTest::newRow("no filter takes all") << "" << "a.bin" << true;
}

void TestFileTypes::accepts()
{
    QFETCH(QString, typeNames);
    QFETCH(QString, file);
    QTEST(FileTypes::accepts(typeNames, file), "accepted");
}

// No widgets are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
