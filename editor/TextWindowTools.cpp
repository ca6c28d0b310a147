#include "editor/TextWindow.h"

bool TextWindow::EditFind_Action() { return false; }

bool TextWindow::mnuApple_Action() { return false; }

bool TextWindow::Aclock_Action() { return false; }

bool TextWindow::mnuC2_Action() { return false; }

bool TextWindow::mnuDraw_Action() { return false; }

bool TextWindow::mnuRAVIR_Action() { return false; }

bool TextWindow::mnuBrowser_Action() { return false; }

bool TextWindow::mnuCalc_Action() { return false; }

bool TextWindow::mnuCat_Action() { return false; }

bool TextWindow::RUN_Action() { return false; }

bool TextWindow::R_Action() { return false; }

bool TextWindow::mnuSafari_Action() { return false; }

bool TextWindow::mnuMail_Action() { return false; }

bool TextWindow::mnuPYTHON_Action() { return false; }

bool TextWindow::exNumbers_Action() { return false; }

bool TextWindow::exPages_Action() { return false; }

bool TextWindow::exKeynote_Action() { return false; }

bool TextWindow::grep_Action() { return false; }

bool TextWindow::DIFF_Action() { return false; }

void TextWindow::Find(const QString &, const QString &) {}
