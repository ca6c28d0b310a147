#pragma once

#include <QChar>
#include <QString>
#include <Qt>
#include <span>

// The entry field's keyboard commands, as data.
enum class CalcKeyAction {
    Equals,    // the "＝" step
    Clear,     // AC
    Operation, // the shared operation routine with the command's letter
};

struct CalcKeyCommand {
    char16_t key;       // the key as one character; Return is 13, Enter is 3
    CalcKeyAction action;
    char16_t letter;    // the operation letter, for Operation
    bool consumed;      // the field never sees the key
    bool actsOnRepeat;  // a held key repeats the command
};

namespace CalcKeys {

inline constexpr char16_t Return = 13;
inline constexpr char16_t Enter = 3;

// Every command, in the order the keys are compared.
std::span<const CalcKeyCommand> commands();

// The command for a key, compared exactly (capitals are not commands), or nullptr.
const CalcKeyCommand *find(QChar key);

// True for the 13 operation letters.
bool isOperationLetter(QChar c);
// True for the letters that take a second operand: "+", "-", "*", "x", "/", "^".
bool isBinaryLetter(QChar c);

// The key of a key event as the entry sees it: Return and Enter as their codes, the keypad's
// decimal key as "." whatever the layout, otherwise the event's text (empty for keys that type
// nothing, such as the arrows).
QString keyText(int qtKey, Qt::KeyboardModifiers modifiers, const QString &eventText);

} // namespace CalcKeys
