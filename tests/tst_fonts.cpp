#include "platform/FontMap.h"
#include "platform/SystemFonts.h"
#include "platform/model/FontFamilies.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

namespace {

// Japanese texts the program shows, and the punctuation it uses with them.
const QStringList japaneseTexts{
    "名称未設定", "テキスト「」は見つかりませんでした", "次数が大き過ぎます！", "会話記録：",
    "最近花粉症気味なんだmyam", "実はコンタクト入れてるmyam", "ウィンドウサイズを指定してください",
    "好きな色を選んでください", "横サイズ", "縦サイズ", "関数電卓を起動しますmyam",
    "私の年齢は1001歳ですmyam", "ドッキッ！myam", "回帰分析", "相関係数", "標準偏差", "平均", "分散",
    "総和", "回帰直線", "ベクトルの次数", "ニャンキョウ大学法学部myam", "三毛野ミケ子さんですmyam",
    "謝謝myam", "Find：", "Replace：", "＝", "？", "平成明朝", "平成角ゴシック"};

// "Z003 [urw]" -> "z003": the family without its foundry, for comparing.
QString plainFamily(const QString &family)
{
    QString name = family;
    const qsizetype bracket = name.indexOf(QLatin1String(" ["));
    if (bracket > 0)
        name.truncate(bracket);
    return name.toLower();
}

struct Rendering
{
    int missingGlyphs = 0;
    QStringList families;   // the faces that drew the text, in run order, lower case
};

Rendering render(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Rendering rendering;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes())
            rendering.missingGlyphs += glyph == 0;
        rendering.families << plainFamily(run.rawFont().familyName());
    }
    return rendering;
}

// How much ink the text leaves, drawn black on white in that font.
qint64 ink(const QFont &font, const QString &text)
{
    QImage image(QFontMetrics(font).size(0, text) + QSize(8, 8), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 4 + QFontMetrics(font).ascent()), text);
    painter.end();
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - qGray(image.pixel(x, y));
    return sum;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedList();
    void familiesListedOnceByName_data();
    void familiesListedOnceByName();
    void designFamiliesRender_data();
    void designFamiliesRender();
    void designFontKeepsStyle();
    void boldShowsInEveryOfferedFace();
    void fakeList();
};

void TestFonts::initTestCase()
{
    FontMap::installSubstitutions();
}

void TestFonts::installedList()
{
    QVERIFY(dynamic_cast<SystemFonts *>(&Services::fonts()));
    SystemFonts fonts;
    QStringList installed;
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            installed << family;
    QVERIFY(fonts.count() > 0);
    // Each family once, by its name alone, and every installed family is there.
    QSet<QString> listed;
    for (int i = 0; i < fonts.count(); ++i) {
        const QString name = fonts.name(i);
        QVERIFY2(!name.contains(QLatin1String(" [")), qPrintable(name));
        QVERIFY2(!listed.contains(name), qPrintable(name));
        listed.insert(name);
    }
    for (const QString &family : installed)
        QVERIFY2(listed.contains(FontFamilies::plainNames({family}).value(0)), qPrintable(family));
    QVERIFY(listed.contains(QStringLiteral("IPAGothic")));
    // Outside the list: no name.
    QCOMPARE(fonts.name(-1), QString());
    QCOMPARE(fonts.name(fonts.count()), QString());
}

void TestFonts::familiesListedOnceByName_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("two foundries") << QStringList{"C059 [UKWN]", "C059 [urw]", "DejaVu Sans"}
                                   << QStringList{"C059", "DejaVu Sans"};
    QTest::newRow("plain and tagged") << QStringList{"Z003", "IPAGothic", "Z003 [urw]"}
                                      << QStringList{"Z003", "IPAGothic"};
    QTest::newRow("brackets inside the name stay") << QStringList{"A [b] C", "A [b] C [x]"}
                                                   << QStringList{"A [b] C"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestFonts::familiesListedOnceByName()
{
    QFETCH(QStringList, families);
    QFETCH(QStringList, names);
    QCOMPARE(FontFamilies::plainNames(families), names);
}

void TestFonts::designFamiliesRender_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("japaneseFace");   // the face itself draws Japanese
    QTest::newRow("Osaka") << "Osaka" << "IPAGothic" << true;
    QTest::newRow("gothic") << "平成角ゴシック" << "IPAGothic" << true;
    QTest::newRow("mincho") << "平成明朝" << "IPAMincho" << true;
    QTest::newRow("Geneva") << "Geneva" << "DejaVu Sans" << false;
    QTest::newRow("Sand") << "Sand" << "Z003" << false;
    QTest::newRow("System") << "System" << QFontInfo(QApplication::font()).family() << false;
}

void TestFonts::designFamiliesRender()
{
    QFETCH(QString, family);
    QFETCH(QString, face);
    QFETCH(bool, japaneseFace);
    QStringList installed;
    for (const QString &name : QFontDatabase::families())
        installed << plainFamily(name);
    QVERIFY2(installed.contains(plainFamily(face)), qPrintable(face));

    // A font named plainly and a font made from a window design both resolve the same way.
    for (const QFont &font : {QFont(family, 14), FontMap::designFont(family, 14)}) {
        QCOMPARE(plainFamily(QFontInfo(font).family()), plainFamily(face));
        const Rendering latin = render(QStringLiteral("Virid-TEXT VEDE 0123"), font);
        QCOMPARE(latin.missingGlyphs, 0);
        QCOMPARE(latin.families, QStringList{plainFamily(face)});
        for (const QString &text : japaneseTexts) {
            const Rendering rendering = render(text, font);
            QVERIFY2(rendering.missingGlyphs == 0, qPrintable(family + ": " + text));
            for (const QString &used : rendering.families) {
                QVERIFY2(installed.contains(used), qPrintable(used));
                if (japaneseFace)
                    QCOMPARE(used, plainFamily(face));
            }
        }
    }
}

void TestFonts::designFontKeepsStyle()
{
    const QFont font = FontMap::designFont(QStringLiteral("平成明朝"), 18, true, true, true);
    QCOMPARE(font.pixelSize(), 18);   // a size N draws N pixels high
    QVERIFY(font.bold() && font.italic() && font.underline());
    // Japanese falls back to the gothic face after the design's own substitutes.
    QCOMPARE(font.families().first(), QStringLiteral("平成明朝"));
    QCOMPARE(font.families().last(), QStringLiteral("IPAGothic"));
    // "System" and no name: the desktop's own face and size.
    QCOMPARE(FontMap::designFont(QStringLiteral("System")).family(), QApplication::font().family());
    QCOMPARE(FontMap::designFont(QString()).pointSizeF(), QApplication::font().pointSizeF());
}

// A face without a bold face of its own (the mincho face is one) is emboldened: the Bold style
// shows in every face the Font menu offers and in the design faces.
void TestFonts::boldShowsInEveryOfferedFace()
{
    SystemFonts installed;
    QStringList families{QStringLiteral("平成明朝"), QStringLiteral("Osaka"), QStringLiteral("System")};
    for (int i = 0; i < installed.count(); ++i)
        families << installed.name(i);
    QStringList faint;
    for (const QString &family : families) {
        // Below 64 pixels the renderer emboldens; from there on a label overstrikes by the width
        // syntheticBoldWidth gives (the card's test sees it in pixels).
        for (int size : {16, 63}) {
            const QString text = QStringLiteral("Bold 太字");
            const QFont plain = FontMap::designFont(family, size);
            const QFont bold = FontMap::designFont(family, size, true);
            const qint64 plainInk = ink(plain, text);
            const qint64 boldInk = ink(bold, text);
            if (plainInk == 0 || boldInk < plainInk * 1.15)
                faint << QStringLiteral("%1 at %2 (%3 -> %4)").arg(family).arg(size).arg(plainInk).arg(boldInk);
            QCOMPARE(FontMap::syntheticBoldWidth(bold), 0);
        }
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
    // Larger: the faces without a bold face get a stroke a 24th of their size, the others none.
    QCOMPARE(FontMap::syntheticBoldWidth(FontMap::designFont(QStringLiteral("平成明朝"), 64, true)), 3);
    QCOMPARE(FontMap::syntheticBoldWidth(FontMap::designFont(QStringLiteral("平成明朝"), 72, true)), 3);
    QCOMPARE(FontMap::syntheticBoldWidth(FontMap::designFont(QStringLiteral("平成明朝"), 128, true)), 5);
    QCOMPARE(FontMap::syntheticBoldWidth(FontMap::designFont(QStringLiteral("平成明朝"), 128)), 0);
    QCOMPARE(FontMap::syntheticBoldWidth(FontMap::designFont(QStringLiteral("Geneva"), 128, true)), 0);
}

void TestFonts::fakeList()
{
    ScopedFakes fakes;
    fakes.fonts->names = {QStringLiteral("Osaka"), QStringLiteral("Geneva")};
    QCOMPARE(Services::fonts().count(), 2);
    QCOMPARE(Services::fonts().name(1), QStringLiteral("Geneva"));
    QCOMPARE(Services::fonts().name(2), QString());
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
