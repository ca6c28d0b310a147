/*
 * Tests the cat's dialogue model, whose respond() takes the entry text, the key just pressed, the
 * previous answer and a random source, and returns a Turn holding the keyword reply, the final
 * answer, any tool to launch, a whisker step and the text added to the archive. ScriptedRandom
 * hands out fixed draws in order and counts how many were taken, so each test pins both the
 * outcome and how many draws its path uses. reply() and overlay() are the two halves that
 * respond() combines, the first drawing nothing. The phrase table below must equal
 * CatDialogue::keywords() as a set.
 */
#include "companions/model/CatDialogue.h"
#include "platform/model/Random.h"

#include <QtTest>
#include <cmath>

using Launch::Tool;
using Launched = std::optional<Launch::Tool>;
// Registering the optional tool type lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Launched)

namespace {

// A draw that never reaches any threshold.
constexpr double low = 0.1;

double justAbove(double threshold)
{
    return std::nextafter(threshold, 1.0);
}

// The Return key as respond() sees it; "\n" is an ordinary key and does not echo.
const QString cr = QStringLiteral("\r");

// A tool of nullopt means the phrase only replies and opens no window.
struct PhraseRow
{
    QStringView keyword;
    QStringView reply;
    Launched tool;
};

// Every phrase of the cat's table with its reply and the tool it opens; tagged by the phrase, so a
// new phrase is one more line here.
const PhraseRow phraseRows[] = {
    {u"時計", u"時計を表示しますmyam", Tool::Clock},
    {u"時間", u"時計を表示しますmyam", Tool::Clock},
    {u"ブラウザ", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"ウェブ", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"WEB", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"ホームページ", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"ブログ", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"関数電卓", u"関数電卓を起動しますmyam", Tool::Calculator},
    {u"電卓", u"電卓を起動しますmyam", Tool::Calculator},
    {u"お絵描き", u"ドローソフトを起動しますmyam", Tool::Drawing},
    {u"ドロー", u"ドローソフトを起動しますmyam", Tool::Drawing},
    {u"回帰分析", u"回帰分析を起動しますmyam", Tool::Statistics},
    {u"RAVIR", u"RAVIRを起動しますmyam", Tool::Synthesizer},
    {u"シンセサイザー", u"RAVIRを起動しますmyam", Tool::Synthesizer},
    {u"好きなレスラー", u"ニャンコ仮面さんですmyam", std::nullopt},
    {u"好きな歌手", u"三毛野ミケ子さんですmyam", std::nullopt},
    {u"失敗", u"は成功のもとmyam", std::nullopt},
    {u"バグ", u"作者に連絡をお願いしますmyam", std::nullopt},
    {u"カレー", u"チキンでお願いしますmyam", std::nullopt},
    {u"好きな色", u"好きな色はレモン色ですmyam", std::nullopt},
    {u"好きな食べ物", u"私の好きな食べ物はカツオですmyam", std::nullopt},
    {u"ラーメン", u"ライスセットでお願いしますmyam", std::nullopt},
    {u"出身校", u"ニャンキョウ大学法学部myam", std::nullopt},
    {u"クイズ", u"今後実装しますmyam", std::nullopt},
    {u"もみあげ", u"もみあげてくださいmyam", std::nullopt},
    {u"フトンが", u"フットんだmyam", std::nullopt},
    {u"我が輩は", u"ネコ族であるmyam", std::nullopt},
    {u"名前", u"私の名前はruzですmyam", std::nullopt},
    {u"住所", u"あなたのマックに出張中ですmyam", std::nullopt},
    {u"年齢", u"私の年齢は1001歳ですmyam", std::nullopt},
    {u"国籍", u"私の国籍はキャット星ですmyam", std::nullopt},
    {u"出身", u"私の出身はキャット星ですmyam", std::nullopt},
    {u"趣味", u"私の趣味はハンティングですmyam", std::nullopt},
    {u"特技", u"私の特技プロレスごっこですmyam", std::nullopt},
    {u"必殺技", u"私の必殺技はキャットパンチですmyam", std::nullopt},
    {u"好みのタイプ", u"雑種系が好みですmyam", std::nullopt},
    {u"？", u"何かご質問ですかmyam", std::nullopt},
    {u"彼女", u"彼女は地球人ですmyam", std::nullopt},
    {u"愛してる", u"そうですかmyam", std::nullopt},
    {u"好きです", u"スキ焼きの方が好きですmyam", std::nullopt},
    {u"恋人は", u"地球人ですmyam", std::nullopt},
    {u"おやすみ", u"いい夢見ろよmyam", std::nullopt},
    {u"こんにちわ", u"ハローmyam", std::nullopt},
    {u"はじめまして", u"ナイストミィチューmyam", std::nullopt},
    {u"ばいばい", u"また今度myam", std::nullopt},
    {u"マジで", u"マジですmyam", std::nullopt},
    {u"ありがとう", u"謝謝myam", std::nullopt},
    {u"！", u"ドッキッ！myam", std::nullopt},
};

} // namespace

// Every case drives the pure model directly, with no window or event loop.
class TestCatDialogue : public QObject
{
    Q_OBJECT

private slots:
    void everyRow_data();
    void everyRow();
    void everyPhraseHasARow();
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

// Each phrase becomes one data row tagged by its UTF-8 text, so two rows with the same phrase
// would give two rows with the same tag.
void TestCatDialogue::everyRow_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<Launched>("tool");
    for (const PhraseRow &row : phraseRows)
        QTest::newRow(row.keyword.toString().toUtf8().constData())
            << row.keyword.toString() << row.reply.toString() << row.tool;
}

void TestCatDialogue::everyRow()
{
    QFETCH(QString, keyword);
    QFETCH(QString, reply);
    QFETCH(Launched, tool);

    // Any key, and Return too: the row's reply wins over the echo.
    for (const QString &key : {QStringLiteral("x"), cr}) {
        // A single low draw stays below the 0.95 overlay threshold, so the row's reply is left as
        // the final answer.
        ScriptedRandom random({low});
        const CatDialogue::Turn turn =
            CatDialogue::respond(keyword, key, QStringLiteral("How are you today?"), random);
        QCOMPARE(turn.keywordAnswer, reply);
        QCOMPARE(turn.answer, reply);
        QCOMPARE(turn.tool, tool);
    }

    // ASCII letters answer in either case.
    ScriptedRandom random({low});
    // Lowering matters only for the ASCII phrases such as "WEB" and "RAVIR"; the other phrases
    // come back unchanged, so for them this repeats the check above.
    QCOMPARE(CatDialogue::respond(keyword.toLower(), u"x", {}, random).tool, tool);
    QCOMPARE(CatDialogue::respond(keyword.toLower(), u"x", {}, random).answer, reply);
}

void TestCatDialogue::everyPhraseHasARow()
{
    // The table's phrases and the rows above, as sets: a phrase added to either alone fails.
    QStringList table;
    // Both lists are sorted before comparing, so the order of the model's table does not matter,
    // but a repeated phrase in either list does.
    for (const CatKeyword &row : CatDialogue::keywords())
        table << row.keyword.toString();
    QStringList tested;
    for (const PhraseRow &row : phraseRows)
        tested << row.keyword.toString();
    table.sort();
    tested.sort();
    QCOMPARE(table, tested);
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
    // Matching is on the whole entry, so a prefix such as "RAVI", a blank or full-width letters
    // all give nullptr.
    QCOMPARE(CatDialogue::findKeyword(entry), nullptr);
    ScriptedRandom random({low});
    const CatDialogue::Turn turn = CatDialogue::respond(entry, u"x", QStringLiteral("before"), random);
    // With no row and a key other than Return, the previous answer is carried forward unchanged.
    QCOMPARE(turn.answer, QStringLiteral("before"));
    QVERIFY(!turn.tool);
}

// The entry is the text before the pressed key is applied, so a phrase is answered one key after
// it is complete.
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
    // "WEBx" matches nothing, so the browser reply carried over from the last turn stays while no
    // tool is launched.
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
    // Return with no matching row makes the entry text itself the answer.
    QCOMPARE(CatDialogue::respond(QStringLiteral("ねこ"), cr, QStringLiteral("old"), random).answer, QStringLiteral("ねこ"));
    // Only Return echoes.
    QCOMPARE(CatDialogue::respond(QStringLiteral("ねこ"), u"\n", QStringLiteral("old"), random).answer, QStringLiteral("old"));
    QCOMPARE(CatDialogue::respond(QStringLiteral("ねこ"), u"a", QStringLiteral("old"), random).answer, QStringLiteral("old"));
    // An empty entry empties the answer.
    QCOMPARE(CatDialogue::respond(QString(), cr, QStringLiteral("old"), random).answer, QString());
}

// With four draws of 0.999, only one is taken; 0.999 is above 0.5, so it gives a whisker step of
// 1, matching the r4 rule in the overlay rows.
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
        // Return first copies "?" into the answer, and the question-mark rule then overwrites it
        // with "?myam".
        QCOMPARE(CatDialogue::respond(QStringLiteral("?"), cr, QStringLiteral("old"), random).answer, QStringLiteral("?myam"));
    }
    {
        // The full-width "？" is a row of its own, and an overlay may still cover it.
        ScriptedRandom random({low, low});
        QCOMPARE(CatDialogue::respond(QStringLiteral("？"), u"x", {}, random).answer, QStringLiteral("何かご質問ですかmyam"));
        QCOMPARE(random.drawn(), 2);
        // 0.96 is above 0.95, so an overlay is chosen; low r2 and r3 fall under 0.99 and 0.9,
        // which picks the default talk line, and the fourth draw is the whisker's.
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
    // The rows trace one tree: r1 at or below 0.95 keeps the answer and the next draw is r4 (two
    // taken); above 0.95, r2 above 0.99 gives the heart and skips r3 (three taken); otherwise r3
    // above 0.9 gives the bonito line, and r3 at or below 0.9 gives the talk line (four taken).
    // The last draw, r4, gives a step of 1 when above 0.5 and -1 otherwise, so r4 exactly 0.5 in
    // the first row steps -1.
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("whiskerStep");
    // Scripted draws r1, r2, r3, r4 as far as they are taken; the rest of the script is unused.
    QTest::newRow("r1 at 0.95 keeps the answer")
        << QList<double>{0.95, 0.5, 0.999} << "old" << 2 << -1;
    // In this row 0.5 is the r4 draw, giving -1, and 0.999 is never taken.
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
    // "ねこ" matches no row, so the answer starts as "old" and only an overlay can change it.
    const CatDialogue::Turn turn = CatDialogue::respond(QStringLiteral("ねこ"), u"x", QStringLiteral("old"), random);
    QCOMPARE(turn.answer, answer);
    QCOMPARE(random.drawn(), drawn);
    QCOMPARE(turn.whiskerStep, whiskerStep);
}

void TestCatDialogue::launcherKeepsWindowUnderHeart()
{
    // 0.96 opens the overlay, 0.995 is above 0.99 and picks the heart, and the low r4 steps -1.
    ScriptedRandom random({0.96, 0.995, low});
    const CatDialogue::Turn turn = CatDialogue::respond(QStringLiteral("WEB"), u"x", {}, random);
    // The reply is what the answer holds while the window opens; the heart covers it after.
    QCOMPARE(turn.keywordAnswer, QStringLiteral("ブラウザを起動しますmyam"));
    QCOMPARE(turn.tool, Launched(Tool::Browser));
    QCOMPARE(turn.answer, QStringLiteral("♥"));
}

void TestCatDialogue::whiskerWalk()
{
    // A fixed seed keeps the 400-press sequence the same on every run.
    SeededRandom random(17);
    CatDialogue::Whiskers whiskers;
    // The two whisker ends start 4 apart, and every walk moves both by the same step, so the gap
    // stays 4.
    QCOMPARE(whiskers.leftY1, 139);
    QCOMPARE(whiskers.rightY1, 135);
    QString answer;
    int ups = 0;
    int downs = 0;
    const int presses = 400;
    for (int n = 1; n <= presses; ++n) {
        const CatDialogue::Turn turn = CatDialogue::respond(QStringLiteral("ねこ"), u"x", answer, random);
        // Each turn's answer is fed into the next, as the window would do.
        answer = turn.answer;
        QVERIFY(turn.whiskerStep == 1 || turn.whiskerStep == -1);
        (turn.whiskerStep > 0 ? downs : ups) += 1;
        whiskers.walk(turn.whiskerStep);
        QCOMPARE(whiskers.leftY1 - whiskers.rightY1, 4);
        // A step of 1 adds one to both Y values, so the left end is its start plus downs minus
        // ups.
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
    // An addition is always Return, the entry, Return, then the final answer of the turn.
    const QString opening = QStringLiteral("How are you today?");
    QTest::newRow("first key, not Return")
        << "Type here!" << "a" << opening << QList<double>{low} << cr + "Type here!" + cr + opening;
    QTest::newRow("first key is Return")
        << "Type here!" << cr << opening << QList<double>{low} << cr + "Type here!" + cr + "Type here!";
    QTest::newRow("Return with a text")
        << "ねこです" << cr << opening << QList<double>{low} << cr + "ねこです" + cr + "ねこです";
    // Return on an empty entry echoes an empty answer, leaving only the two Returns.
    QTest::newRow("Return with an empty entry")
        << "" << cr << opening << QList<double>{low} << cr + cr;
    QTest::newRow("keyword reply")
        << "名前" << "x" << opening << QList<double>{low} << cr + "名前" + cr + "私の名前はruzですmyam";
    // The draws pick the bonito overlay (0.96, then low r2, then r3 just above 0.9), and that
    // overlay text, not the name reply, is what is archived.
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
    // Only the archive text is checked here; the other Turn fields are covered by the cases above.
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
    // reply() takes no random source, so no draw is made before the overlay half.
    QCOMPARE(halves.drawn(), 0);
    const CatDialogue::Overlay overlay = CatDialogue::overlay(QStringLiteral("時計"), reply.answer, halves);
    QCOMPARE(reply.answer, turn.keywordAnswer);
    QCOMPARE(reply.tool, Launched(Tool::Clock));
    QCOMPARE(overlay.answer, turn.answer);
    QCOMPARE(overlay.answer, QStringLiteral("もっとお話しましょうmyam"));
    QCOMPARE(overlay.whiskerStep, turn.whiskerStep);
    QCOMPARE(overlay.archiveAddition, turn.archiveAddition);
    // Equal counts show the halves consume the script exactly as the whole pass does.
    QCOMPARE(halves.drawn(), whole.drawn());
}

// The model needs no widgets, so a core application is enough to run these cases.
QTEST_GUILESS_MAIN(TestCatDialogue)
#include "tst_catdialogue.moc"
