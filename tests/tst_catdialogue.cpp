#include "companions/model/CatDialogue.h"
#include "platform/model/Random.h"

#include <QtTest>
#include <cmath>

using Launch::Tool;
using Launched = std::optional<Launch::Tool>;
Q_DECLARE_METATYPE(Launched)

namespace {

// A draw that never reaches any threshold.
constexpr double low = 0.1;

double justAbove(double threshold)
{
    return std::nextafter(threshold, 1.0);
}

const QString cr = QStringLiteral("\r");

} // namespace

class TestCatDialogue : public QObject
{
    Q_OBJECT

private slots:
    void everyRow_data();
    void everyRow();
    void wholeTextOnly_data();
    void wholeTextOnly();
    void answerComesOneKeyLate();
    void returnEchoes();
    void questionMarks();
    void overlays_data();
    void overlays();
    void launcherKeepsWindowUnderHeart();
    void whiskerWalk();
    void archive_data();
    void archive();
    void halvesMakeTheWhole();
};

void TestCatDialogue::everyRow_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<Launched>("tool");
    QTest::newRow("1") << QStringLiteral("時計") << QStringLiteral("時計を表示しますmyam") << Launched(Tool::Clock);
    QTest::newRow("2") << QStringLiteral("時間") << QStringLiteral("時計を表示しますmyam") << Launched(Tool::Clock);
    QTest::newRow("3") << QStringLiteral("ブラウザ") << QStringLiteral("ブラウザを起動しますmyam") << Launched(Tool::Browser);
    QTest::newRow("4") << QStringLiteral("ウェブ") << QStringLiteral("ブラウザを起動しますmyam") << Launched(Tool::Browser);
    QTest::newRow("5") << QStringLiteral("WEB") << QStringLiteral("ブラウザを起動しますmyam") << Launched(Tool::Browser);
    QTest::newRow("6") << QStringLiteral("ホームページ") << QStringLiteral("ブラウザを起動しますmyam") << Launched(Tool::Browser);
    QTest::newRow("7") << QStringLiteral("ブログ") << QStringLiteral("ブラウザを起動しますmyam") << Launched(Tool::Browser);
    QTest::newRow("8") << QStringLiteral("関数電卓") << QStringLiteral("関数電卓を起動しますmyam") << Launched(Tool::Calculator);
    QTest::newRow("9") << QStringLiteral("電卓") << QStringLiteral("電卓を起動しますmyam") << Launched(Tool::Calculator);
    QTest::newRow("10") << QStringLiteral("お絵描き") << QStringLiteral("ドローソフトを起動しますmyam") << Launched(Tool::Drawing);
    QTest::newRow("11") << QStringLiteral("ドロー") << QStringLiteral("ドローソフトを起動しますmyam") << Launched(Tool::Drawing);
    QTest::newRow("12") << QStringLiteral("回帰分析") << QStringLiteral("回帰分析を起動しますmyam") << Launched(Tool::Statistics);
    QTest::newRow("13") << QStringLiteral("RAVIR") << QStringLiteral("RAVIRを起動しますmyam") << Launched(Tool::Synthesizer);
    QTest::newRow("14") << QStringLiteral("シンセサイザー") << QStringLiteral("RAVIRを起動しますmyam") << Launched(Tool::Synthesizer);
    QTest::newRow("15") << QStringLiteral("好きなレスラー") << QStringLiteral("ニャンコ仮面さんですmyam") << Launched();
    QTest::newRow("16") << QStringLiteral("好きな歌手") << QStringLiteral("三毛野ミケ子さんですmyam") << Launched();
    QTest::newRow("17") << QStringLiteral("失敗") << QStringLiteral("は成功のもとmyam") << Launched();
    QTest::newRow("18") << QStringLiteral("バグ") << QStringLiteral("作者に連絡をお願いしますmyam") << Launched();
    QTest::newRow("19") << QStringLiteral("カレー") << QStringLiteral("チキンでお願いしますmyam") << Launched();
    QTest::newRow("20") << QStringLiteral("好きな色") << QStringLiteral("好きな色はレモン色ですmyam") << Launched();
    QTest::newRow("21") << QStringLiteral("好きな食べ物") << QStringLiteral("私の好きな食べ物はカツオですmyam") << Launched();
    QTest::newRow("22") << QStringLiteral("ラーメン") << QStringLiteral("ライスセットでお願いしますmyam") << Launched();
    QTest::newRow("23") << QStringLiteral("出身校") << QStringLiteral("ニャンキョウ大学法学部myam") << Launched();
    QTest::newRow("24") << QStringLiteral("クイズ") << QStringLiteral("今後実装しますmyam") << Launched();
    QTest::newRow("25") << QStringLiteral("もみあげ") << QStringLiteral("もみあげてくださいmyam") << Launched();
    QTest::newRow("26") << QStringLiteral("フトンが") << QStringLiteral("フットんだmyam") << Launched();
    QTest::newRow("27") << QStringLiteral("我が輩は") << QStringLiteral("ネコ族であるmyam") << Launched();
    QTest::newRow("28") << QStringLiteral("名前") << QStringLiteral("私の名前はruzですmyam") << Launched();
    QTest::newRow("29") << QStringLiteral("住所") << QStringLiteral("あなたのマックに出張中ですmyam") << Launched();
    QTest::newRow("30") << QStringLiteral("年齢") << QStringLiteral("私の年齢は1001歳ですmyam") << Launched();
    QTest::newRow("31") << QStringLiteral("国籍") << QStringLiteral("私の国籍はキャット星ですmyam") << Launched();
    QTest::newRow("32") << QStringLiteral("出身") << QStringLiteral("私の出身はキャット星ですmyam") << Launched();
    QTest::newRow("33") << QStringLiteral("趣味") << QStringLiteral("私の趣味はハンティングですmyam") << Launched();
    QTest::newRow("34") << QStringLiteral("特技") << QStringLiteral("私の特技プロレスごっこですmyam") << Launched();
    QTest::newRow("35") << QStringLiteral("必殺技") << QStringLiteral("私の必殺技はキャットパンチですmyam") << Launched();
    QTest::newRow("36") << QStringLiteral("好みのタイプ") << QStringLiteral("雑種系が好みですmyam") << Launched();
    QTest::newRow("37") << QStringLiteral("？") << QStringLiteral("何かご質問ですかmyam") << Launched();
    QTest::newRow("38") << QStringLiteral("彼女") << QStringLiteral("彼女は地球人ですmyam") << Launched();
    QTest::newRow("39") << QStringLiteral("愛してる") << QStringLiteral("そうですかmyam") << Launched();
    QTest::newRow("40") << QStringLiteral("好きです") << QStringLiteral("スキ焼きの方が好きですmyam") << Launched();
    QTest::newRow("41") << QStringLiteral("恋人は") << QStringLiteral("地球人ですmyam") << Launched();
    QTest::newRow("42") << QStringLiteral("おやすみ") << QStringLiteral("いい夢見ろよmyam") << Launched();
    QTest::newRow("43") << QStringLiteral("こんにちわ") << QStringLiteral("ハローmyam") << Launched();
    QTest::newRow("44") << QStringLiteral("はじめまして") << QStringLiteral("ナイストミィチューmyam") << Launched();
    QTest::newRow("45") << QStringLiteral("ばいばい") << QStringLiteral("また今度myam") << Launched();
    QTest::newRow("46") << QStringLiteral("マジで") << QStringLiteral("マジですmyam") << Launched();
    QTest::newRow("47") << QStringLiteral("ありがとう") << QStringLiteral("謝謝myam") << Launched();
    QTest::newRow("48") << QStringLiteral("！") << QStringLiteral("ドッキッ！myam") << Launched();
}

void TestCatDialogue::everyRow()
{
    QFETCH(QString, keyword);
    QFETCH(QString, reply);
    QFETCH(Launched, tool);

    QCOMPARE(CatDialogue::keywords().size(), std::size_t(48));
    const int row = QString::fromLatin1(QTest::currentDataTag()).toInt();
    QCOMPARE(CatDialogue::keywords()[row - 1].keyword.toString(), keyword);

    // Any key, and Return too: the row's reply wins over the echo.
    for (const QString &key : {QStringLiteral("x"), cr}) {
        ScriptedRandom random({low});
        const CatDialogue::Turn turn =
            CatDialogue::respond(keyword, key, QStringLiteral("How are you today?"), random);
        QCOMPARE(turn.keywordAnswer, reply);
        QCOMPARE(turn.answer, reply);
        QCOMPARE(turn.tool, tool);
    }

    // ASCII letters answer in either case.
    ScriptedRandom random({low});
    QCOMPARE(CatDialogue::respond(keyword.toLower(), u"x", {}, random).tool, tool);
    QCOMPARE(CatDialogue::respond(keyword.toLower(), u"x", {}, random).answer, reply);
}

void TestCatDialogue::wholeTextOnly_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("trailing character") << QStringLiteral("時計x");
    QTest::newRow("leading blank") << QStringLiteral(" 時計");
    QTest::newRow("trailing blank") << QStringLiteral("WEB ");
    QTest::newRow("part of a keyword") << QStringLiteral("関数");
    QTest::newRow("full-width letters") << QStringLiteral("ＷＥＢ");
    QTest::newRow("mixed case prefix") << QStringLiteral("RAVI");
    QTest::newRow("two question marks") << QStringLiteral("??");
    QTest::newRow("empty") << QString();
}

void TestCatDialogue::wholeTextOnly()
{
    QFETCH(QString, entry);
    QCOMPARE(CatDialogue::findKeyword(entry), nullptr);
    ScriptedRandom random({low});
    const CatDialogue::Turn turn = CatDialogue::respond(entry, u"x", QStringLiteral("before"), random);
    QCOMPARE(turn.answer, QStringLiteral("before"));
    QVERIFY(!turn.tool);
}

void TestCatDialogue::answerComesOneKeyLate()
{
    ScriptedRandom random({low});
    // The B of "WEB" is pressed while the entry still holds "WE".
    CatDialogue::Turn turn = CatDialogue::respond(QStringLiteral("WE"), u"B", QStringLiteral("How are you today?"), random);
    QVERIFY(!turn.tool);
    QCOMPARE(turn.answer, QStringLiteral("How are you today?"));

    // The next key sees "WEB", and so does every further key until the entry grows.
    for (int i = 0; i < 2; ++i) {
        turn = CatDialogue::respond(QStringLiteral("WEB"), u"x", turn.answer, random);
        QCOMPARE(turn.tool, Launched(Tool::Browser));
        QCOMPARE(turn.answer, QStringLiteral("ブラウザを起動しますmyam"));
    }
    turn = CatDialogue::respond(QStringLiteral("WEBx"), u"y", turn.answer, random);
    QVERIFY(!turn.tool);
    QCOMPARE(turn.answer, QStringLiteral("ブラウザを起動しますmyam"));

    // "電卓" and "関数電卓" are separate rows with separate replies.
    QCOMPARE(CatDialogue::respond(QStringLiteral("電卓"), u"x", {}, random).answer, QStringLiteral("電卓を起動しますmyam"));
    QCOMPARE(CatDialogue::respond(QStringLiteral("関数電卓"), u"x", {}, random).answer, QStringLiteral("関数電卓を起動しますmyam"));
}

void TestCatDialogue::returnEchoes()
{
    ScriptedRandom random({low});
    QCOMPARE(CatDialogue::respond(QStringLiteral("ねこ"), cr, QStringLiteral("old"), random).answer, QStringLiteral("ねこ"));
    // Only Return echoes.
    QCOMPARE(CatDialogue::respond(QStringLiteral("ねこ"), u"\n", QStringLiteral("old"), random).answer, QStringLiteral("old"));
    QCOMPARE(CatDialogue::respond(QStringLiteral("ねこ"), u"a", QStringLiteral("old"), random).answer, QStringLiteral("old"));
    // An empty entry empties the answer.
    QCOMPARE(CatDialogue::respond(QString(), cr, QStringLiteral("old"), random).answer, QString());
}

void TestCatDialogue::questionMarks()
{
    {
        // The one-byte "?" is no row, draws no overlay number even when one would win,
        // and draws only the whisker's.
        ScriptedRandom random({0.999, 0.999, 0.999, 0.999});
        const CatDialogue::Turn turn = CatDialogue::respond(QStringLiteral("?"), u"x", QStringLiteral("old"), random);
        QCOMPARE(turn.answer, QStringLiteral("?myam"));
        QVERIFY(!turn.tool);
        QCOMPARE(random.drawn(), 1);
        QCOMPARE(turn.whiskerStep, 1);
    }
    {
        // Return echoes "?" first; the rule then still writes "?myam".
        ScriptedRandom random({low});
        QCOMPARE(CatDialogue::respond(QStringLiteral("?"), cr, QStringLiteral("old"), random).answer, QStringLiteral("?myam"));
    }
    {
        // The full-width "？" is row 37, and an overlay may still cover it.
        ScriptedRandom random({low, low});
        QCOMPARE(CatDialogue::respond(QStringLiteral("？"), u"x", {}, random).answer, QStringLiteral("何かご質問ですかmyam"));
        QCOMPARE(random.drawn(), 2);
        ScriptedRandom lucky({0.96, low, low, low});
        QCOMPARE(CatDialogue::respond(QStringLiteral("？"), u"x", {}, lucky).answer, QStringLiteral("もっとお話しましょうmyam"));
    }
    {
        // Two question marks are neither: only the overlay.
        ScriptedRandom random({0.96, low, low, low});
        QCOMPARE(CatDialogue::respond(QStringLiteral("??"), u"x", QStringLiteral("old"), random).answer, QStringLiteral("もっとお話しましょうmyam"));
    }
}

void TestCatDialogue::overlays_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("whiskerStep");
    // Scripted draws r1, r2, r3, r4 as far as they are taken; the rest of the script is unused.
    QTest::newRow("r1 at 0.95 keeps the answer")
        << QList<double>{0.95, 0.5, 0.999} << "old" << 2 << -1;
    QTest::newRow("r1 above 0.95, r2 at 0.99, r3 at 0.9")
        << QList<double>{justAbove(0.95), 0.99, 0.9, 0.5, 0.999} << "もっとお話しましょうmyam" << 4 << -1;
    QTest::newRow("r3 above 0.9")
        << QList<double>{0.96, 0.99, justAbove(0.9), low, 0.999} << "カツオ食べたいmyam" << 4 << -1;
    QTest::newRow("r2 above 0.99 skips r3")
        << QList<double>{0.96, justAbove(0.99), justAbove(0.5), 0.0} << "♥" << 3 << 1;
    QTest::newRow("r4 above 0.5 steps down")
        << QList<double>{low, justAbove(0.5), 0.0} << "old" << 2 << 1;
    QTest::newRow("r4 of 0 steps up")
        << QList<double>{low, 0.0, 0.999} << "old" << 2 << -1;
}

void TestCatDialogue::overlays()
{
    QFETCH(QList<double>, draws);
    QFETCH(QString, answer);
    QFETCH(int, drawn);
    QFETCH(int, whiskerStep);
    ScriptedRandom random(draws);
    const CatDialogue::Turn turn = CatDialogue::respond(QStringLiteral("ねこ"), u"x", QStringLiteral("old"), random);
    QCOMPARE(turn.answer, answer);
    QCOMPARE(random.drawn(), drawn);
    QCOMPARE(turn.whiskerStep, whiskerStep);
}

void TestCatDialogue::launcherKeepsWindowUnderHeart()
{
    ScriptedRandom random({0.96, 0.995, low});
    const CatDialogue::Turn turn = CatDialogue::respond(QStringLiteral("WEB"), u"x", {}, random);
    // The reply is what the answer holds while the window opens; the heart covers it after.
    QCOMPARE(turn.keywordAnswer, QStringLiteral("ブラウザを起動しますmyam"));
    QCOMPARE(turn.tool, Launched(Tool::Browser));
    QCOMPARE(turn.answer, QStringLiteral("♥"));
}

void TestCatDialogue::whiskerWalk()
{
    SeededRandom random(17);
    CatDialogue::Whiskers whiskers;
    QCOMPARE(whiskers.leftY1, 139);
    QCOMPARE(whiskers.rightY1, 135);
    QString answer;
    int ups = 0;
    int downs = 0;
    const int presses = 400;
    for (int n = 1; n <= presses; ++n) {
        const CatDialogue::Turn turn = CatDialogue::respond(QStringLiteral("ねこ"), u"x", answer, random);
        answer = turn.answer;
        QVERIFY(turn.whiskerStep == 1 || turn.whiskerStep == -1);
        (turn.whiskerStep > 0 ? downs : ups) += 1;
        whiskers.walk(turn.whiskerStep);
        QCOMPARE(whiskers.leftY1 - whiskers.rightY1, 4);
        QCOMPARE(whiskers.leftY1, 139 + downs - ups);
    }
    // Both directions occur; with no bound the ends may wander anywhere.
    QVERIFY(ups > 0 && downs > 0);
    QCOMPARE(ups + downs, presses);
}

void TestCatDialogue::archive_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QString>("addition");
    const QString opening = QStringLiteral("How are you today?");
    QTest::newRow("first key, not Return")
        << "Type here!" << "a" << opening << QList<double>{low} << cr + "Type here!" + cr + opening;
    QTest::newRow("first key is Return")
        << "Type here!" << cr << opening << QList<double>{low} << cr + "Type here!" + cr + "Type here!";
    QTest::newRow("Return with a text")
        << "ねこです" << cr << opening << QList<double>{low} << cr + "ねこです" + cr + "ねこです";
    QTest::newRow("Return with an empty entry")
        << "" << cr << opening << QList<double>{low} << cr + cr;
    QTest::newRow("keyword reply")
        << "名前" << "x" << opening << QList<double>{low} << cr + "名前" + cr + "私の名前はruzですmyam";
    QTest::newRow("overlay is what is archived")
        << "名前" << "x" << opening << QList<double>{0.96, low, justAbove(0.9), low}
        << cr + "名前" + cr + "カツオ食べたいmyam";
    QTest::newRow("lone question mark")
        << "?" << "x" << opening << QList<double>{low} << cr + "?" + cr + "?myam";
}

void TestCatDialogue::archive()
{
    QFETCH(QString, entry);
    QFETCH(QString, key);
    QFETCH(QString, answer);
    QFETCH(QList<double>, draws);
    QFETCH(QString, addition);
    ScriptedRandom random(draws);
    QCOMPARE(CatDialogue::respond(entry, key, answer, random).archiveAddition, addition);
}

void TestCatDialogue::halvesMakeTheWhole()
{
    // The window runs the two halves around opening a launched window; together they give
    // the same pass as respond(), with the same draws.
    const QList<double> draws{0.97, 0.5, 0.85, 0.7};
    ScriptedRandom whole(draws);
    ScriptedRandom halves(draws);
    const CatDialogue::Turn turn = CatDialogue::respond(QStringLiteral("時計"), cr, QStringLiteral("old"), whole);
    const CatDialogue::Reply reply = CatDialogue::reply(QStringLiteral("時計"), cr, QStringLiteral("old"));
    QCOMPARE(halves.drawn(), 0);
    const CatDialogue::Overlay overlay = CatDialogue::overlay(QStringLiteral("時計"), reply.answer, halves);
    QCOMPARE(reply.answer, turn.keywordAnswer);
    QCOMPARE(reply.tool, Launched(Tool::Clock));
    QCOMPARE(overlay.answer, turn.answer);
    QCOMPARE(overlay.answer, QStringLiteral("もっとお話しましょうmyam"));
    QCOMPARE(overlay.whiskerStep, turn.whiskerStep);
    QCOMPARE(overlay.archiveAddition, turn.archiveAddition);
    QCOMPARE(halves.drawn(), whole.drawn());
}

QTEST_GUILESS_MAIN(TestCatDialogue)
#include "tst_catdialogue.moc"
