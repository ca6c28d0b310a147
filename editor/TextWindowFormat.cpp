#include "editor/TextWindow.h"

bool TextWindow::EditSelectAll_Action() { return false; }

bool TextWindow::EditCut_Action() { return false; }

bool TextWindow::EditCopy_Action() { return false; }

bool TextWindow::EditPaste_Action() { return false; }

bool TextWindow::StyleBold_Action() { return false; }

bool TextWindow::StyleItalic_Action() { return false; }

bool TextWindow::StyleUnderline_Action() { return false; }

bool TextWindow::Size_Action(int) { return false; }

bool TextWindow::FontFontname_Action(int) { return false; }

bool TextWindow::MyTextColor_Action(int) { return false; }

bool TextWindow::UpperSize_Action() { return false; }

bool TextWindow::LowerSize_Action() { return false; }

bool TextWindow::ColorPicker_Action() { return false; }

bool TextWindow::mnuLeft_Action() { return false; }

bool TextWindow::mnuCenter_Action() { return false; }

bool TextWindow::mnuRight_Action() { return false; }

void TextWindow::SetSizeMenu(int) {}

void TextWindow::SelectionRule(TextArea &) {}

bool TextWindow::FilePageSetUp_Action() { return false; }

bool TextWindow::FilePrint_Action() { return false; }
