/*
 * Holds the entry field's key commands as a constant table and answers lookups on it. find walks
 * that table, isOperationLetter checks a separate list of letters, and isBinaryLetter uses a
 * switch. keyText turns a key event into the string the engine matches.
 */
#include "calculator/model/CalcKeys.h"

#include <iterator>

namespace CalcKeys {

namespace {

using A = CalcKeyAction;

// A held Return must not run "＝" again and again; every other command is harmless to repeat.
constexpr CalcKeyCommand keyCommands[] = {
    {Return, A::Equals, 0, true, false},
    {Enter, A::Equals, 0, true, false},
    {u'a', A::Clear, 0, true, true},
    {u'+', A::Operation, u'+', true, true},
    {u'-', A::Operation, u'-', true, true},
    {u'*', A::Operation, u'*', true, true},
    {u'x', A::Operation, u'x', true, true},
    {u'/', A::Operation, u'/', true, true},
    {u'^', A::Operation, u'^', true, true},
    {u's', A::Operation, u's', true, true},
    {u'c', A::Operation, u'c', true, true},
    {u't', A::Operation, u't', true, true},
    {u'l', A::Operation, u'l', true, true},
    {u'j', A::Operation, u'j', true, true},
    {u'm', A::Operation, u'm', true, true},
    {u'r', A::Operation, u'r', true, true},
};

// These are the same 13 letters as the Operation rows of keyCommands, in another order. The
// engine's operation() asserts membership here, so a table letter missing from this list fails
// that assert.
constexpr char16_t operationLetters[] = {u'+', u'm', u'r', u'-', u'*', u'x', u'/',
                                         u'^', u's', u'c', u't', u'l', u'j'};

} // namespace

std::span<const CalcKeyCommand> commands() { return keyCommands; }

// Searches from the first row and returns the first exact match; each key appears once in the
// table.
const CalcKeyCommand *find(QChar key)
{
    for (const CalcKeyCommand &command : keyCommands) {
        if (command.key == key.unicode())
            return &command;
    }
    return nullptr;
}

bool isOperationLetter(QChar c)
{
    for (char16_t letter : operationLetters) {
        if (letter == c.unicode())
            return true;
    }
    return false;
}

// "m", "r" and the unary letters return false. The engine therefore never treats them as awaiting
// a second operand.
bool isBinaryLetter(QChar c)
{
    switch (c.unicode()) {
    case u'+':
    case u'-':
    case u'*':
    case u'x':
    case u'/':
    case u'^':
        return true;
    default:
        return false;
    }
}

// The keypad's comma with KeypadModifier comes back as "" although the event's text is ",".
// Because the two differ, keyDown consumes the key and inserts "." at the caret instead.
QString keyText(int qtKey, Qt::KeyboardModifiers modifiers, const QString &eventText)
{
    if (qtKey == Qt::Key_Return)
        return QString(QChar(Return));
    if (qtKey == Qt::Key_Enter)
        return QString(QChar(Enter));
    // Some layouts put a comma on the keypad's decimal key; the calculator reads only points.
    if (modifiers.testFlag(Qt::KeypadModifier) && (qtKey == Qt::Key_Period || qtKey == Qt::Key_Comma))
        return QStringLiteral(".");
    return eventText;
}

} // namespace CalcKeys
