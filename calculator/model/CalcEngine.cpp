#include "calculator/model/CalcEngine.h"

#include "calculator/model/CalcKeys.h"
#include "platform/model/Convert.h"

#include <cmath>

namespace {

// The keypad's constants replace the whole entry, as typed on the keys.
const QString piText = QStringLiteral("3.141592654");
const QString eText = QStringLiteral("2.718281828");

} // namespace

void CalcEngine::Keisan()
{
    if (st.Fun.size() != 1)
        return;
    const double first = Convert::toNumber(st.Fin);
    const double second = Convert::toNumber(operandText());
    const bool noFirst = st.Fin.isEmpty();
    // A missing first operand gives no result, except for "+" and "-" where it reads as 0.
    auto result = [noFirst](double value) { return noFirst ? QString() : Convert::toText(value); };

    switch (st.Fun.front().unicode()) {
    case u'+':
        st.Nin = Convert::toText(second + first);
        break;
    case u'-':
        st.Nin = Convert::toText(first - second);
        break;
    case u'*':
    case u'x':
        st.Nin = result(first * second);
        break;
    case u'/':
        st.Nin = result(first / second);
        break;
    case u'^':
        st.Nin = result(std::pow(first, second));
        break;
    case u's':
        st.Nin = result(std::sin(first));
        break;
    case u'c':
        st.Nin = result(std::cos(first));
        break;
    case u't':
        st.Nin = result(std::tan(first));
        break;
    case u'l':
        st.Nin = result(std::log(first));
        break;
    case u'j':
        // log10 rather than ln x / ln 10, whose quotient can miss by an ulp.
        st.Nin = result(std::log10(first));
        break;
    case u'm':
        if (!noFirst)
            st.CalcMemory = first + st.CalcMemory;
        st.Nin.clear();
        break;
    case u'r':
        st.Nin = Convert::toText(st.CalcMemory);
        st.CalcMemory = 0.0;
        break;
    default:
        break;
    }
}

CalcOutcome CalcEngine::AC()
{
    const QString before = text;
    setEntry(QString());
    st.Fin.clear();
    st.Nin.clear();
    st.CalcMemory = 0.0;
    // A letter left pending would act on the next number with no first operand.
    st.Fun.clear();
    return changed(before);
}

CalcOutcome CalcEngine::operation(QChar letter)
{
    Q_ASSERT(CalcKeys::isOperationLetter(letter));
    const QString before = text;
    // "m" again on the number it shows would store that number twice; a held key repeats it.
    if (resultShown && letter == u'm')
        return changed(before);
    // A second operand was awaited and none typed: the new letter replaces the old one.
    // Unary letters await nothing, so an operation after them evaluates them.
    const bool nothingTypedSince =
        !written.isEmpty() && text == written && CalcKeys::isBinaryLetter(st.Fun.front());
    if (!nothingTypedSince) {
        if (!st.Fun.isEmpty())
            Keisan();
        st.Fin = st.Nin.isEmpty() ? operandText() : st.Nin;
    }
    st.Fun = QString(letter);
    if (letter == u'r') {
        setEntry(Convert::toText(st.CalcMemory));
    } else if (letter == u'm') {
        // The entry shows the number that goes to the memory, as a result: what the next key
        // reads is what the entry shows.
        setEntry(st.Fin);
        resultShown = true;
    } else {
        setEntry(QString(letter), QString(letter));
    }
    return changed(before);
}

CalcOutcome CalcEngine::Number_Action(int index)
{
    Q_ASSERT(index >= 0 && index <= 9);
    const QString before = text;
    const QChar digit(u'0' + index);
    if (resultShown)
        setEntry(QString(digit));
    else
        setEntry(text + digit, written);
    return changed(before);
}

CalcOutcome CalcEngine::ButtonPoint_Action()
{
    const QString before = text;
    if (resultShown)
        setEntry(QStringLiteral("."));
    else
        setEntry(text + u'.', written);
    return changed(before);
}

CalcOutcome CalcEngine::ButtonRUN_Action()
{
    const QString before = text;
    // With nothing pending the entry already holds the result: a second "＝" changes nothing.
    if (!st.Fun.isEmpty()) {
        Keisan();
        st.Fun.clear();
        setEntry(st.Nin);
    }
    st.Fin.clear();
    st.Nin.clear();
    return changed(before);
}

CalcOutcome CalcEngine::ButtonMpl_Action()
{
    const QString before = text;
    st.CalcMemory = Convert::toNumber(operandText()) + st.CalcMemory;
    setEntry(QString());
    return changed(before);
}

CalcOutcome CalcEngine::ButtonMminus_Action()
{
    const QString before = text;
    st.CalcMemory = st.CalcMemory - Convert::toNumber(operandText());
    setEntry(QString());
    return changed(before);
}

CalcOutcome CalcEngine::ButtonMRC_Action()
{
    const QString before = text;
    setEntry(Convert::toText(st.CalcMemory));
    st.CalcMemory = 0.0;
    return changed(before);
}

CalcOutcome CalcEngine::PAI_Action()
{
    const QString before = text;
    setEntry(piText);
    return changed(before);
}

CalcOutcome CalcEngine::E_Action()
{
    const QString before = text;
    setEntry(eText);
    return changed(before);
}

CalcOutcome CalcEngine::EditField1_KeyDown(QChar key, bool autoRepeat)
{
    const CalcKeyCommand *command = CalcKeys::find(key);
    CalcOutcome outcome;
    if (!command) {
        // The shown result is not typed on: the character starts a new number.
        if (resultShown && key.isPrint()) {
            const QString before = text;
            setEntry(QString(key));
            outcome = changed(before);
            outcome.consumed = true;
        }
        return outcome;
    }
    if (!autoRepeat || command->actsOnRepeat) {
        switch (command->action) {
        case CalcKeyAction::Equals:
            outcome = ButtonRUN_Action();
            break;
        case CalcKeyAction::Clear:
            outcome = AC();
            break;
        case CalcKeyAction::Operation:
            outcome = operation(QChar(command->letter));
            break;
        }
    }
    outcome.consumed = command->consumed;
    return outcome;
}

CalcOutcome CalcEngine::keyDown(int qtKey, Qt::KeyboardModifiers modifiers, const QString &eventText,
                                bool autoRepeat)
{
    const QString key = CalcKeys::keyText(qtKey, modifiers, eventText);
    if (key.size() == 1) {
        const CalcOutcome outcome = EditField1_KeyDown(key.front(), autoRepeat);
        if (outcome.consumed || CalcKeys::find(key.front()))
            return outcome;
    }
    CalcOutcome outcome;
    if (key != eventText) {
        outcome.consumed = true;
        outcome.insertAtCaret = key;
    }
    return outcome;
}

void CalcEngine::entryEdited(const QString &newText)
{
    text = newText;
    resultShown = false;
    if (st.Fun.isEmpty() || !newText.startsWith(written))
        written.clear();
}

void CalcEngine::entryReplaced(const QString &newText) { setEntry(newText); }

QString CalcEngine::takeEntry()
{
    const QString taken = text;
    setEntry(QString());
    return taken;
}

QString CalcEngine::operandText() const { return text.mid(written.size()); }

void CalcEngine::setEntry(const QString &newText, const QString &writtenStart)
{
    text = newText;
    written = newText.startsWith(writtenStart) ? writtenStart : QString();
    resultShown = false;
}

CalcOutcome CalcEngine::changed(const QString &before) const
{
    CalcOutcome outcome;
    outcome.entryChanged = text != before;
    return outcome;
}
