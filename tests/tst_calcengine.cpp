/*
 * Runs CalcEngine through keypad buttons and typed keys and checks the entry text, the first
 * operand Fin, the pending operation Fun, Nin and the memory CalcMemory. press turns a short
 * string into calls: bracketed names call button methods, and any other character goes through
 * EditField1_KeyDown and, if not consumed, is appended with entryEdited as the line edit would do.
 * Each test builds a new engine, may seed memory with storeMemory, then presses keys. The rows
 * show the engine's rules: no precedence, an operation straight after another replacing it, and
 * letters such as "m" and "r" deferring their effect until Return.
 */
#include "calculator/model/CalcEngine.h"
#include "calculator/model/CalcKeys.h"
#include "platform/model/Convert.h"

#include <QtTest>

namespace {

// Presses a sequence: "[...]" is a keypad button ("[12]" the digits 1 then 2, "[=]" the "＝"
// key), any other character a key typed into the entry ("\r" Return, "\x03" Enter). A key the
// engine lets through lands at the end of the field, as typing at the caret does.
void press(CalcEngine &engine, const QString &sequence)
{
    // The index moves by hand: a bracketed name jumps it to the closing bracket, and the loop's
    // ++i then steps past it.
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        if (sequence[i] != u'[') {
            const CalcOutcome outcome = engine.EditField1_KeyDown(sequence[i]);
            // The engine declined the key, so it is appended as the field would insert it; a
            // consumed key is left to the engine.
            if (!outcome.consumed)
                engine.entryEdited(engine.entry() + sequence[i]);
            continue;
        }
        const qsizetype close = sequence.indexOf(u']', i + 1);
        // The closing bracket must come at least two places on, so "[]" or a missing "]" fails
        // instead of pressing an empty name.
        QVERIFY2(close > i + 1, qPrintable(sequence));
        const QString button = sequence.mid(i + 1, close - i - 1);
        i = close;
        // An all-digit name such as "12" is pressed digit by digit, so "[12]" is the same as
        // "[1][2]".
        bool allDigits = true;
        for (QChar c : button)
            allDigits = allDigits && c.isDigit();
        if (allDigits) {
            for (QChar c : button)
                engine.Number_Action(c.digitValue());
            continue;
        }
        // Member function pointers, called on the engine below; "^" maps to RollUp_Action.
        const QHash<QString, CalcOutcome (CalcEngine::*)()> buttons = {
            {".", &CalcEngine::ButtonPoint_Action},   {"+", &CalcEngine::ButtonPlus_Action},
            {"-", &CalcEngine::ButtonSub_Action},     {"x", &CalcEngine::ButtonTimes_Action},
            {"/", &CalcEngine::ButtonDiv_Action},     {"^", &CalcEngine::RollUp_Action},
            {"sin", &CalcEngine::sinButton_Action},   {"cos", &CalcEngine::cosButton_Action},
            {"tan", &CalcEngine::tanButton_Action},   {"ln", &CalcEngine::Buttonln_Action},
            {"=", &CalcEngine::ButtonRUN_Action},     {"AC", &CalcEngine::ButtonClear_Action},
            {"M+", &CalcEngine::ButtonMpl_Action},    {"M-", &CalcEngine::ButtonMminus_Action},
            {"MRC", &CalcEngine::ButtonMRC_Action},   {"pai", &CalcEngine::PAI_Action},
            {"e", &CalcEngine::E_Action},
        };
        // An unknown name fails instead of being skipped without notice.
        QVERIFY2(buttons.contains(button), qPrintable(button));
        (engine.*buttons.value(button))();
    }
}

// A calculator whose memory holds the given value and whose entry is empty.
void storeMemory(CalcEngine &engine, double memory)
{
    // Memory starts at zero, as the rows that never touch it show, so nothing needs storing.
    if (memory == 0.0)
        return;
    // entryReplaced reads the text whole, sign included, so -3 becomes the entry "-3"; M+ then
    // adds it to memory and empties the entry, leaving memory at -3.
    engine.entryReplaced(Convert::toText(memory));
    engine.ButtonMpl_Action();
}

} // namespace

class TestCalcEngine : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void numbersAgreeWithReference_data();
    void numbersAgreeWithReference();
    void commandKeysAreConsumed_data();
    void commandKeysAreConsumed();
    void heldReturnRunsOnce();
    void keyEvents_data();
    void keyEvents();
    void fieldEditsKeepTheOperandsSign();
    void cutTakesTheWholeEntry();
    void outcomeSaysWhenTheEntryChanged();
};

void TestCalcEngine::sequences_data()
{
    QTest::addColumn<double>("memoryBefore");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("fun");
    QTest::addColumn<double>("memory");

    // Each row gives the memory before, the keys, then the expected entry, Fin, Fun and memory.
    auto row = [](const char *name, double memoryBefore, const QString &keys, const QString &entry,
                  const QString &fin, const QString &fun, double memory) {
        QTest::newRow(name) << memoryBefore << keys << entry << fin << fun << memory;
    };

    // Chaining evaluates the pending operation first, from the keypad as from the keyboard.
    row("keypad chain", 0, "[2][+][3][+][4][=]", "9", "", "", 0);
    row("keyboard chain", 0, "2+3+4\r", "9", "", "", 0);
    row("mixed chain", 0, "[2]+[3][+]4\r", "9", "", "", 0);
    // The second "+" works out 2+3 into Fin as 5 and shows its own letter in the entry.
    row("chain holds the running result", 0, "[2][+][3][+]", "+", "5", "+", 0);
    row("keyboard leaves the letter", 0, "2+3+", "+", "5", "+", 0);
    // sin 2 is 0.909297426825682, and adding 1 gives 1.90929742682568, cut to 15 significant
    // digits.
    row("chain through a unary", 0, "[2][sin][+][1][=]", "1.90929742682568", "", "", 0);
    // No precedence.
    row("no precedence keypad", 0, "[2][+][3][x][4][=]", "20", "", "", 0);
    row("no precedence keyboard", 0, "2+3x4\r", "20", "", "", 0);
    row("star multiplies", 0, "2+3*4\r", "20", "", "", 0);
    // An operation straight after another replaces it.
    row("replaced keypad", 0, "[2][x][+][3][=]", "5", "", "", 0);
    row("replaced keyboard", 0, "2x+3\r", "5", "", "", 0);
    row("replaced state", 0, "2x+", "+", "2", "+", 0);
    // 2+3 gives 5, "x" is replaced by "-", and 5-1 gives 4.
    row("replaced mid-chain", 0, "2+3x-1\r", "4", "", "", 0);
    // "s" replaces the pending "+" and applies to 2, giving sin 2.
    row("unary replaces a binary", 0, "2+s\r", "0.909297426825682", "", "", 0);
    row("unary after unary", 0, "[0][cos][cos][=]", "0.54030230586814", "", "", 0);
    // The second "m" replaces the first, so 5 is stored once, not 10.
    row("m after m adds once", 0, "5mm\r", "", "", "", 5);
    // "＝" and Return.
    row("equals with nothing pending", 0, "[=]", "", "", "", 0);
    row("equals keeps a typed value", 0, "5\r", "5", "", "", 0);
    row("second Return keeps the result", 0, "7x6\r\r", "42", "", "", 0);
    row("Enter", 0, "7x6\x03", "42", "", "", 0);
    // Unary functions in radians; what follows them is ignored.
    row("sine keypad", 0, "[2][sin][=]", "0.909297426825682", "", "", 0);
    row("sine ignores typed digits", 0, "2s5\r", "0.909297426825682", "", "", 0);
    row("cosine of zero", 0, "[0][cos][=]", "1", "", "", 0);
    row("tangent", 0, "[1][tan][=]", "1.5574077246549", "", "", 0);
    // With no operand, sine gives nothing and the digits typed after it are ignored, leaving the
    // entry empty.
    row("unary without operand", 0, "[sin][5][=]", "", "", "", 0);
    row("ln of one", 0, "[1][ln][=]", "0", "", "", 0);
    row("ln of zero", 0, "0l\r", "-inf", "", "", 0);
    // 0-1 gives -1, and ln of -1 is nan.
    row("ln of negative", 0, "0-1\rl\r", "nan", "", "", 0);
    row("log10", 0, "100j\r", "2", "", "", 0);
    row("log10 of thousand", 0, "1000j\r", "3", "", "", 0);
    // Powers.
    row("power", 0, "[2][^][10][=]", "1024", "", "", 0);
    row("negative base whole exponent", 0, "0-2\r^3\r", "-8", "", "", 0);
    // A negative base to a fractional power is nan, -8 to the 0.5 here.
    row("negative base root", 0, "0-8\r^0.5\r", "nan", "", "", 0);
    // MRC recalls -1 as the exponent, so 2^-1 is 0.5; in these rows MRC leaves memory at 0 after
    // recalling it.
    row("negative exponent from memory", -1, "[2][^][MRC][=]", "0.5", "", "", 0);
    // Division by zero.
    row("one over zero", 0, "1/0\r", "inf", "", "", 0);
    row("minus one over zero", 0, "0-1\r/0\r", "-inf", "", "", 0);
    row("zero over zero", 0, "[0][/][0][=]", "nan", "", "", 0);
    // Without a first operand "/" and "x" give an empty entry, unlike "+" and "-" below.
    row("divide without first operand", 0, "[/][5][=]", "", "", "", 0);
    row("times without first operand", 0, "[x][5][=]", "", "", "", 0);
    // An empty first operand reads 0 for "+" and "-".
    row("plus first", 0, "+5\r", "5", "", "", 0);
    row("minus first keyboard", 0, "-5\r", "-5", "", "", 0);
    row("minus first keypad", 0, "[-][5][=]", "-5", "", "", 0);
    // Negative operands keep their sign; only the written letter is dropped.
    row("minus operation", 0, "2-3\r", "-1", "", "", 0);
    // Memory -3 is recalled as the second operand: 2 + (-3) is -1.
    row("recalled negative memory", -3, "[2][+][MRC][=]", "-1", "", "", 0);
    // After "-" the recalled -3 keeps its sign: 2 - (-3) is 5.
    row("recalled memory after minus", -3, "2-[MRC]\r", "5", "", "", 0);
    row("negative result as first operand", 0, "[0][-][5][=][x][3][=]", "-15", "", "", 0);
    row("negative result minus", 0, "0-5\r-2\r", "-7", "", "", 0);
    // The second "-" replaces the first, so this is 2-3, not 2+3.
    row("replaced minus", 0, "2--3\r", "-1", "", "", 0);
    // Memory.
    row("M+ empties the entry", 0, "[5][M+]", "", "", "", 5);
    row("M+ then M-", 0, "[5][M+][5][M-]", "", "", "", 0);
    // M+ stores the operand typed after the letter, 3, and leaves Fin 2 and the pending "+".
    row("M+ reads the operand", 0, "[2][+][3][M+]", "", "2", "+", 3);
    row("M+ reads a negative result", 0, "0-4\r[M+]", "", "", "", -4);
    // Memory 10, and M- takes away the operand 4, leaving 6.
    row("M- reads the operand after minus", 10, "2-4[M-]", "", "2", "-", 6);
    row("MRC", 7, "[MRC]", "7", "", "", 0);
    row("MRC twice", 7, "[MRC][MRC]", "0", "", "", 0);
    // "m" shows the number it will store.
    row("m pending", 0, "5m", "5", "5", "m", 0);
    row("m shows a chain's result", 0, "2+3m", "5", "5", "m", 0);
    // An operation after "m" stores the 5 and starts a new chain on the typed 3.
    row("m then typed digits", 0, "5m3+", "+", "3", "+", 5);
    // What "m" shows is a result: a digit starts a new number, an operation or M+ reads it.
    row("m then a digit", 0, "7m3", "3", "7", "m", 0);
    row("m then a keypad digit", 0, "7m[3]", "3", "7", "m", 0);
    row("m then a point", 0, "7m[.]5", ".5", "7", "m", 0);
    row("m then a typed letter", 0, "7me3", "e3", "7", "m", 0);
    // The 3 typed after "m" starts a new number: 3+1 is 4, and 7 goes to memory.
    row("m then a new number added", 0, "7m3+1\r", "4", "", "", 7);
    row("m then the shown number added", 0, "7m+1\r", "8", "", "", 7);
    row("m then a chain on a new number", 0, "2+3m4x2\r", "8", "", "", 5);
    row("M+ reads what m shows", 0, "7m[M+]", "", "7", "m", 7);
    row("M+ reads the new number", 0, "7m3[M+]", "", "7", "m", 3);
    // M+ stores 3; Return then also adds the 7 that "m" held, giving 10.
    row("M+ then Return adds the m too", 0, "7m3[M+]\r", "", "", "", 10);
    row("m adds on Return", 0, "5m\r", "", "", "", 5);
    // 2+3 gives 5, which Return adds to memory 1, giving 6.
    row("m after a chain", 1, "2+3m\r", "", "", "", 6);
    row("r shows the memory", 4, "r", "4", "", "r", 4);
    // "r" shows memory 4; Return keeps it in the entry and clears the memory.
    row("r then Return clears the memory", 4, "r\r", "4", "", "", 0);
    row("r as first operand", 4, "r+1\r", "5", "", "", 0);
    // "r" replaces the pending "+", so Return shows memory 4 and clears it.
    row("r replaces a pending letter", 4, "2+r\r", "4", "", "", 0);
    // AC and "a".
    row("AC drops the pending operation", 0, "[2][x][AC][5][=]", "5", "", "", 0);
    row("a drops the pending operation", 0, "2xa5\r", "5", "", "", 0);
    // AC clears the memory as well as the pending operation.
    row("AC clears the memory", 9, "[3][+][AC]", "", "", "", 0);
    row("a leaves no letter", 9, "12a", "", "", "", 0);
    // Constants replace the whole entry.
    row("pai as second operand", 0, "[2][+][pai][=]", "5.141592654", "", "", 0);
    row("e", 0, "[3][e]", "2.718281828", "", "", 0);
    // Capitals are not commands; the keyboard "e" is not the constant.
    row("capitals are typed", 0, "2X3A", "2X3A", "", "", 0);
    row("capital S is no sine", 0, "2S", "2S", "", "", 0);
    // The typed "e" is an exponent: 1e3 is 1000, plus 1 gives 1001.
    row("typed exponent", 0, "1e3+1\r", "1001", "", "", 0);
    // Points are appended as often as pressed; the conversion decides the value.
    row("two points", 0, "[.][.][5]", "..5", "", "", 0);
    // 1.5 + .5 gives 2.
    row("point sum", 0, "[1][.][5][+][.][5][=]", "2", "", "", 0);
}

void TestCalcEngine::sequences()
{
    QFETCH(double, memoryBefore);
    QFETCH(QString, keys);
    CalcEngine engine;
    storeMemory(engine, memoryBefore);
    press(engine, keys);
    // QTEST compares with the current row's column of that name.
    QTEST(engine.entry(), "entry");
    QTEST(engine.state().Fin, "fin");
    QTEST(engine.state().Fun, "fun");
    QTEST(engine.state().CalcMemory, "memory");
}

void TestCalcEngine::numbersAgreeWithReference_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // Produced by scripts/calc-reference.py: bc at 60 digits, every step of a chain rounded to
    // the 15 digits the calculator carries as text, written as %.15g. An independent reference
    // (bc's own series) rather than long double, which would share the C library's rounding.
    QTest::newRow("sum of tenths") << QStringLiteral("0.1+0.2\r") << QStringLiteral("0.3");
    QTest::newRow("third") << QStringLiteral("1/3\r") << QStringLiteral("0.333333333333333");
    QTest::newRow("two thirds") << QStringLiteral("2/3\r") << QStringLiteral("0.666666666666667");
    QTest::newRow("minus over seven") << QStringLiteral("1-3/7\r") << QStringLiteral("-0.285714285714286");
    QTest::newRow("exponent typed") << QStringLiteral("1e5/7\r") << QStringLiteral("14285.7142857143");
    // The exact product is 121932631112635269, shown with 15 significant digits.
    QTest::newRow("big product") << QStringLiteral("123456789x987654321\r") << QStringLiteral("1.21932631112635e+17");
    QTest::newRow("pi by fraction") << QStringLiteral("355/113\r") << QStringLiteral("3.14159292035398");
    QTest::newRow("sine") << QStringLiteral("2s\r") << QStringLiteral("0.909297426825682");
    QTest::newRow("cosine") << QStringLiteral("0.7c\r") << QStringLiteral("0.764842187284488");
    QTest::newRow("tangent") << QStringLiteral("0.6t\r") << QStringLiteral("0.684136808341692");
    QTest::newRow("sine of negative") << QStringLiteral("0-1.2\rs\r") << QStringLiteral("-0.932039085967226");
    QTest::newRow("ln") << QStringLiteral("10l\r") << QStringLiteral("2.30258509299405");
    QTest::newRow("log10") << QStringLiteral("2j\r") << QStringLiteral("0.301029995663981");
    QTest::newRow("log10 small") << QStringLiteral("0.003j\r") << QStringLiteral("-2.52287874528034");
    QTest::newRow("square root") << QStringLiteral("3^0.5\r") << QStringLiteral("1.73205080756888");
    QTest::newRow("two to the hundred") << QStringLiteral("2^100\r") << QStringLiteral("1.26765060022823e+30");
    // No precedence: (1/7)^3, not 1/343 by a separate route.
    QTest::newRow("chained root") << QStringLiteral("1/7^3\r") << QStringLiteral("0.00291545189504374");
    // ((1.5 x 2.25) - 0.125) / 3 is 3.25 / 3.
    QTest::newRow("chain of four") << QStringLiteral("1.5x2.25-0.125/3\r") << QStringLiteral("1.08333333333333");
    QTest::newRow("pai doubled") << QStringLiteral("[pai][x][2][=]") << QStringLiteral("6.283185308");
    QTest::newRow("e squared") << QStringLiteral("[e][^][2][=]") << QStringLiteral("7.38905609643502");
    // The constant e is carried to ten digits, 2.718281828, so its ln comes out just below 1.
    QTest::newRow("ln of e") << QStringLiteral("[e][ln][=]") << QStringLiteral("0.999999999831127");
    QTest::newRow("tiny quotient") << QStringLiteral("1/3\r/100000000\r") << QStringLiteral("3.33333333333333e-09");
}

void TestCalcEngine::numbersAgreeWithReference()
{
    QFETCH(QString, keys);
    CalcEngine engine;
    press(engine, keys);
    QTEST(engine.entry(), "expected");
}

void TestCalcEngine::commandKeysAreConsumed_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("consumed");
    // Every key listed in CalcKeys::commands() must be consumed; rows are named by the key's
    // number, so control keys such as Return still give a readable name.
    for (const CalcKeyCommand &command : CalcKeys::commands())
        QTest::newRow(qPrintable(QStringLiteral("command %1").arg(int(command.key))))
            << QChar(command.key) << true;
    // Keys that must reach the field: digits, the point, the exponent "e", capitals, space and an
    // unused letter.
    for (char16_t key : {u'0', u'9', u'.', u'e', u'A', u'X', u'S', u'R', u' ', u'b'})
        QTest::newRow(qPrintable(QStringLiteral("typed %1").arg(QChar(key)))) << QChar(key) << false;
}

void TestCalcEngine::commandKeysAreConsumed()
{
    QFETCH(QChar, key);
    QFETCH(bool, consumed);
    CalcEngine engine;
    // A pending "+" with operand 3, so a key that changed the state would show in Fin, Fun or Nin.
    press(engine, "[2][+][3]");
    const CalcState before = engine.state();
    const QString entryBefore = engine.entry();
    QCOMPARE(engine.EditField1_KeyDown(key).consumed, consumed);
    // For consumed keys only the flag is checked, since each command changes the state in its own
    // way.
    if (!consumed) {
        // A key that is no command changes nothing: only the field takes the character.
        QCOMPARE(engine.entry(), entryBefore);
        QCOMPARE(engine.state().Fin, before.Fin);
        QCOMPARE(engine.state().Fun, before.Fun);
        QCOMPARE(engine.state().Nin, before.Nin);
    }
}

void TestCalcEngine::heldReturnRunsOnce()
{
    CalcEngine engine;
    press(engine, "7x6");
    // The last argument marks an auto-repeat; a first press runs "＝".
    QVERIFY(engine.keyDown(Qt::Key_Return, Qt::NoModifier, "\r", false).consumed);
    QCOMPARE(engine.entry(), QStringLiteral("42"));
    // Starts a new pending multiplication on the 42 that a repeat must not run.
    press(engine, "x2");
    // The repeats of a held Return are swallowed without running "＝".
    const CalcOutcome repeat = engine.keyDown(Qt::Key_Return, Qt::NoModifier, "\r", true);
    QVERIFY(repeat.consumed);
    QVERIFY(!repeat.entryChanged);
    // The entry still shows "x2" and "x" still pends: no "＝" ran.
    QCOMPARE(engine.entry(), QStringLiteral("x2"));
    QCOMPARE(engine.state().Fun, QStringLiteral("x"));
}

void TestCalcEngine::keyEvents_data()
{
    QTest::addColumn<QString>("before");  // pressed before the key arrives
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("eventText");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("entry");

    QTest::newRow("Return") << "7x6" << int(Qt::Key_Return) << 0 << "\r" << true << "" << "42";
    QTest::newRow("keypad Enter") << "7x6" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r"
                                  << true << "" << "42";
    // The keypad comma is consumed and asks the caller to insert a point at the caret; the harness
    // does not insert it, so the entry stays "x6".
    QTest::newRow("keypad comma types a point")
        << "7x6" << int(Qt::Key_Comma) << int(Qt::KeypadModifier) << "," << true << "." << "x6";
    // The keypad point is left to the field, which types it itself.
    QTest::newRow("keypad point") << "7x6" << int(Qt::Key_Period) << int(Qt::KeypadModifier) << "."
                                  << false << "" << "x6";
    QTest::newRow("comma is typed as it is")
        << "7x6" << int(Qt::Key_Comma) << 0 << "," << false << "" << "x6";
    QTest::newRow("keypad plus") << "7x6" << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << "+"
                                 << true << "" << "+";
    QTest::newRow("shifted letter") << "7x6" << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A"
                                    << false << "" << "x6";
    QTest::newRow("arrow") << "7x6" << int(Qt::Key_Left) << 0 << "" << false << "" << "x6";
    // The 6 that "m" shows is a result: a typed character takes its place, an arrow keeps it.
    QTest::newRow("digit after m") << "6m" << int(Qt::Key_3) << 0 << "3" << true << "" << "3";
    // After "m" the point replaces the shown result in the entry, instead of being handed back for
    // insertion.
    QTest::newRow("keypad comma after m")
        << "6m" << int(Qt::Key_Comma) << int(Qt::KeypadModifier) << "," << true << "" << ".";
    QTest::newRow("arrow after m") << "6m" << int(Qt::Key_Left) << 0 << "" << false << "" << "6";
}

void TestCalcEngine::keyEvents()
{
    QFETCH(QString, before);
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(QString, eventText);
    CalcEngine engine;
    press(engine, before);
    const CalcOutcome outcome =
        engine.keyDown(qtKey, Qt::KeyboardModifiers(modifiers), eventText, false);
    QTEST(outcome.consumed, "consumed");
    QTEST(outcome.insertAtCaret, "insert");
    QTEST(engine.entry(), "entry");
}

void TestCalcEngine::fieldEditsKeepTheOperandsSign()
{
    CalcEngine engine;
    // Typed after the "-" it wrote: the letter goes, the 5 stays positive.
    press(engine, "[8][-]");
    // 8-5 gives 3: the field now reads "-5" but only the "-" the engine wrote is dropped.
    engine.entryEdited("-5");
    engine.ButtonRUN_Action();
    QCOMPARE(engine.entry(), QStringLiteral("3"));

    // A paste over the whole entry is read whole, sign included.
    press(engine, "[AC][8][-]");
    // A replaced entry keeps its sign: 8 - (-5) gives 13.
    engine.entryReplaced("-5");
    engine.ButtonRUN_Action();
    QCOMPARE(engine.entry(), QStringLiteral("13"));

    // The user deleted the letter and typed a negative number.
    press(engine, "[AC][8][+]");
    engine.entryEdited("");
    // The letter was deleted first, so "-2" is a typed negative number: 8 + (-2) gives 6.
    engine.entryEdited("-2");
    engine.ButtonRUN_Action();
    QCOMPARE(engine.entry(), QStringLiteral("6"));

    // The number "m" shows, edited in place (a digit deleted), is read as it now stands.
    press(engine, "[AC]75m");
    // "m" showed 75; the edit leaves "7", the typed 3 makes 73, and 73+1 gives 74 while 75 goes to
    // memory.
    engine.entryEdited("7");
    press(engine, "3+1\r");
    QCOMPARE(engine.entry(), QStringLiteral("74"));
    QCOMPARE(engine.state().CalcMemory, 75.0);
}

void TestCalcEngine::cutTakesTheWholeEntry()
{
    CalcEngine engine;
    press(engine, "[2][+][3]");
    // The entry taken includes the letter the engine wrote in front of the operand.
    QCOMPARE(engine.takeEntry(), QStringLiteral("+3"));
    QCOMPARE(engine.entry(), QString());
    // The operands and the pending operation stay.
    QCOMPARE(engine.state().Fin, QStringLiteral("2"));
    QCOMPARE(engine.state().Fun, QStringLiteral("+"));
    // Typing 4 after the cut completes 2+4, giving 6.
    press(engine, "4\r");
    QCOMPARE(engine.entry(), QStringLiteral("6"));
}

void TestCalcEngine::outcomeSaysWhenTheEntryChanged()
{
    CalcEngine engine;
    QVERIFY(engine.Number_Action(5).entryChanged);
    // With nothing pending, "＝" leaves the entry "5" as it was.
    QVERIFY(!engine.ButtonRUN_Action().entryChanged);
    QVERIFY(engine.ButtonPlus_Action().entryChanged);
    // A second operation replaces the first and the letter shown.
    QVERIFY(engine.ButtonSub_Action().entryChanged);
    QVERIFY(!engine.ButtonSub_Action().entryChanged);
    // After the "-" just written, the engine does not consume this digit.
    QVERIFY(!engine.Number_Action(1).consumed);
}

// The engine needs no GUI, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestCalcEngine)
#include "tst_calcengine.moc"
