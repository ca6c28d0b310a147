/*
 * Builds the calculator window's design as data. A fixed table lists 26 keypad keys, and each one
 * becomes a push-button design with the same extra settings. The entry field comes after them, and
 * the MRC key comes last. One running counter gives every control its tab index in creation order.
 * The window is 284 by 282, uses frame 3 and hides its menu bar.
 */
#include "calculator/CalcWindow.h"
#include "platform/model/DesignDefaults.h"

namespace {

// One key of the keypad as the design table gives it; every key shares the rest.
struct KeyRow
{
    // All ten digit keys share the name "Number" and are told apart by index, which is how
    // CalcWindow::Number(index) finds them.
    const char *name;
    // For a Number key this is its digit, so Number_Action can pass it straight on as 0 to 9;
    // every other key uses NoIndex.
    qint64 index;
    int left, top, width, height;
    const char *caption;
    const char *font;
    // This is the caption's text size: ButtonPoint uses 15, ButtonClear 9 and every other key 12.
    double size;
    bool bold;
    // Only ButtonRUN is marked default in the table.
    bool isDefault;
    // Only ButtonClear is marked cancel in the table.
    bool isCancel;
};

// Every field of the row is passed through as it is; the caller supplies the tab index, so a key's
// place in the creation order decides it.
ControlDesign key(const KeyRow &row, int tab)
{
    // The keys take no keyboard focus: typing always goes to the entry.
    return controlDesign(Order::pushButton,
                         {{"Name", row.name}, {"Index", row.index}, {"Left", row.left},
                          {"Top", row.top}, {"Width", row.width}, {"Height", row.height},
                          {"Caption", row.caption}, {"TextFont", row.font}, {"TextSize", row.size},
                          {"Bold", row.bold}, {"Default", row.isDefault}, {"Cancel", row.isCancel},
                          {"TabIndex", tab}, {"TabStop", false}});
}

// Unlike the keys, the entry's design sets no TabStop.
ControlDesign entry(int tab)
{
    return controlDesign(Order::textFieldE, {{"Name", "EditField1"}, {"Left", 18}, {"Top", 19},
                                             {"Width", 252}, {"Height", 26}, {"TextSize", 12.0},
                                             {"TabIndex", tab}});
}

// The controls in creation order, which is also their tab order.
std::vector<ControlDesign> controls()
{
    // The rows run in the order of the keypad's rows, not by digit. Number(7) gets tab 0 and
    // Number(3) gets tab 8 (7, 8, 9, 4, 5, 6, 1, 2, 3).
    static const KeyRow keys[] = {
        {"Number", 7, 70, 127, 35, 20, "7", "Geneva", 12, true, false, false},
        {"Number", 8, 117, 127, 34, 20, "8", "Geneva", 12, true, false, false},
        {"Number", 9, 163, 127, 36, 20, "9", "Geneva", 12, true, false, false},
        {"Number", 4, 70, 152, 35, 20, "4", "Geneva", 12, true, false, false},
        {"Number", 5, 117, 152, 34, 20, "5", "Geneva", 12, true, false, false},
        {"Number", 6, 163, 152, 36, 20, "6", "Geneva", 12, true, false, false},
        {"Number", 1, 70, 179, 35, 20, "1", "Geneva", 12, true, false, false},
        {"Number", 2, 117, 179, 34, 20, "2", "Geneva", 12, true, false, false},
        {"Number", 3, 163, 180, 36, 19, "3", "Geneva", 12, true, false, false},
        {"Number", 0, 70, 204, 35, 20, "0", "Geneva", 12, true, false, false},
        {"ButtonPoint", NoIndex, 117, 204, 34, 20, ".", "Geneva", 15, true, false, false},
        {"ButtonSub", NoIndex, 219, 124, 34, 20, "-", "Geneva", 12, true, false, false},
        {"ButtonPlus", NoIndex, 219, 149, 34, 47, "+", "Geneva", 12, true, false, false},
        {"ButtonClear", NoIndex, 70, 91, 35, 20, "AC", "Geneva", 9, true, false, true},
        {"Buttonln", NoIndex, 27, 58, 40, 20, "ln", "Geneva", 12, true, false, false},
        {"ButtonDiv", NoIndex, 163, 91, 36, 20, "/", "Geneva", 12, true, false, false},
        {"ButtonTimes", NoIndex, 219, 91, 34, 20, "x", "Geneva", 12, true, false, false},
        {"RollUp", NoIndex, 117, 91, 34, 20, "^", "System", 12, false, false, false},
        {"ButtonMpl", NoIndex, 188, 57, 45, 21, "M+", "System", 12, false, false, false},
        {"ButtonRUN", NoIndex, 179, 211, 74, 22, "＝", "geneva", 12, true, true, false},
        {"ButtonMminus", NoIndex, 132, 58, 44, 20, "M-", "System", 12, false, false, false},
        {"sinButton", NoIndex, 18, 102, 40, 20, "sin", "Geneva", 12, true, false, false},
        {"cosButton", NoIndex, 18, 127, 40, 20, "cos", "Geneva", 12, true, false, false},
        {"tanButton", NoIndex, 18, 152, 40, 20, "tan", "Geneva", 12, true, false, false},
        {"PAI", NoIndex, 18, 179, 40, 20, "pai", "Geneva", 12, true, false, false},
        {"E", NoIndex, 18, 204, 40, 20, "e", "Geneva", 12, true, false, false},
    };
    std::vector<ControlDesign> made;
    int tab = 0;
    for (const KeyRow &row : keys)
        made.push_back(key(row, tab++));
    // After the 26 table rows, the counter stands at 26, so the entry gets tab 26.
    made.push_back(entry(tab++));
    // MRC is built outside the table, after the entry, so it takes tab 27 and is the last control.
    made.push_back(key({"ButtonMRC", NoIndex, 70, 58, 58, 20, "MRC", "System", 12, false, false, false}, tab++));
    return made;
}

} // namespace

// The calculator: a small black floating window, the entry above a keypad of 27 keys.
const WindowDesign CalcWindowDesign{
    windowProperties(Order::window, {{"Width", 284}, {"Height", 282}, {"Frame", 3},
                                     {"Title", "Virid-Calculator"}, {"MenuBarVisible", false}}),
    controls(),
};
