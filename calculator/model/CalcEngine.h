#pragma once

#include <QChar>
#include <QString>
#include <Qt>

// The calculator's state, with the names the window's design uses.
struct CalcState {
    QString Fin;            // first operand
    QString Nin;            // result of the last evaluation, empty when there is none
    QString Fun;            // pending operation letter, or empty
    double CalcMemory = 0.0;
};

// What the window must do after a handler ran.
struct CalcOutcome {
    bool consumed = false;      // the key is handled: the field must not act on it
    bool entryChanged = false;  // the field must show entry() again
    QString insertAtCaret;      // text the field types at its caret in place of the key's own
};

// The arithmetic under the calculator window: immediate execution, one pending operation,
// no precedence, one memory register. It owns the entry text; the window mirrors it into its
// field and reports the user's own edits back through entryEdited() or entryReplaced().
class CalcEngine
{
public:
    const CalcState &state() const { return st; }
    const QString &entry() const { return text; }

    // Evaluates the pending operation into Nin (and the memory for "m" and "r").
    void Keisan();
    // Clears the entry, the operands, the pending operation and the memory.
    CalcOutcome AC();

    // The one operation routine of the keypad's buttons and the keyboard's keys: evaluates the
    // pending operation and carries its result as the first operand, or replaces an operation
    // chosen with nothing typed since; then the entry holds the new letter ("r": the memory).
    CalcOutcome operation(QChar letter);

    // The keypad.
    CalcOutcome Number_Action(int index);
    CalcOutcome ButtonPoint_Action();
    CalcOutcome ButtonPlus_Action() { return operation(u'+'); }
    CalcOutcome ButtonSub_Action() { return operation(u'-'); }
    CalcOutcome ButtonTimes_Action() { return operation(u'x'); }
    CalcOutcome ButtonDiv_Action() { return operation(u'/'); }
    CalcOutcome RollUp_Action() { return operation(u'^'); }
    CalcOutcome sinButton_Action() { return operation(u's'); }
    CalcOutcome cosButton_Action() { return operation(u'c'); }
    CalcOutcome tanButton_Action() { return operation(u't'); }
    CalcOutcome Buttonln_Action() { return operation(u'l'); }
    CalcOutcome ButtonRUN_Action();
    CalcOutcome ButtonClear_Action() { return AC(); }
    CalcOutcome ButtonMpl_Action();
    CalcOutcome ButtonMminus_Action();
    CalcOutcome ButtonMRC_Action();
    CalcOutcome PAI_Action();
    CalcOutcome E_Action();

    // The entry's key handler, the key as one character (Return 13, Enter 3). A character
    // typed while the entry shows the number "m" stores starts a new number in its place.
    CalcOutcome EditField1_KeyDown(QChar key, bool autoRepeat = false);
    // The same from a key event's parts; also turns the keypad's decimal key into ".".
    CalcOutcome keyDown(int qtKey, Qt::KeyboardModifiers modifiers, const QString &eventText,
                        bool autoRepeat);

    // The user changed the field's text in place (typing, deleting, pasting at the caret).
    void entryEdited(const QString &newText);
    // The user replaced the whole text (a paste over a full selection): it is read whole.
    void entryReplaced(const QString &newText);
    // Cut: empties the entry and returns what it held; the state is left alone.
    QString takeEntry();

private:
    // The entry as an operand: without the letter that an operation wrote at its start.
    QString operandText() const;
    void setEntry(const QString &newText, const QString &writtenStart = QString());
    CalcOutcome changed(const QString &before) const;

    CalcState st;
    QString text;
    // The letter an operation wrote at the entry's start; only that is dropped before reading
    // the operand, so a negative value keeps its sign.
    QString written;
    // The entry shows the number "m" stores, a result: an operation or M+ reads it, and a
    // digit typed next starts a new number in its place. Any change to the entry ends it.
    bool resultShown = false;
};
