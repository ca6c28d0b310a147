/*
 * Builds the find and replace window from its design and wires each control to its handler.
 * Editing a field enables its button only while that field holds text. Find and Replace both
 * settle their launcher first. They then pass the find text, and for Replace the replacement, to
 * the front document window, and close this window if it still exists. Each opening puts the
 * window back at the same place.
 */
#include "editor/FindWindow.h"

#include "shared/Launch.h"
#include "editor/TextWindow.h"
#include "platform/paintBackdrop.h"

#include <QPointer>

void FindWindow::Layout() { applyDesign(FindWindowDesign); }

void FindWindow::CreateControls() { CreateControls0(); }

void FindWindow::CreateControls0()
{
    // Each control is created from the design entry of the same name, which the header's accessors
    // later look up by that name.
    const auto design = [](const char *name) { return FindWindowDesign.control(QString::fromLatin1(name)); };
    auto &findText = createControl<TextField>(design("FindText"));
    findText.TextChange = [this](TextField &field) { FindText_TextChange(field); };
    auto &cancel = createControl<PushButton>(design("CancelButton"));
    cancel.Action = [this](PushButton &button) { CancelButton_Action(button); };
    auto &find = createControl<PushButton>(design("FindButton"));
    find.Action = [this](PushButton &button) { FindButton_Action(button); };
    auto &replaceText = createControl<TextField>(design("ReplaceText"));
    replaceText.TextChange = [this](TextField &field) { ReplaceText_TextChange(field); };
    createControl<Label>(design("StaticText1"));
    createControl<Label>(design("StaticText2"));
    auto &replace = createControl<PushButton>(design("ReplaceButton"));
    replace.Action = [this](PushButton &button) { ReplaceButton_Action(button); };
}

// Clearing the field disables the button again, so Find cannot run with empty find text.
void FindWindow::FindText_TextChange(TextField &field) { FindButton().setEnabled(!field.Text().isEmpty()); }

void FindWindow::ReplaceText_TextChange(TextField &field)
{
    ReplaceButton().setEnabled(!field.Text().isEmpty());
}

void FindWindow::CancelButton_Action(PushButton &) { Close(); }

void FindWindow::FindButton_Action(PushButton &)
{
    Launch::settle(Launch::Launcher::FindButton);
    // The guarded pointer becomes null if the search deletes this window, so Close runs only on a
    // window that still exists.
    QPointer<FindWindow> self(this);
    // Find only selects: the document is never edited by it.
    TextWindow::front().Find(FindText().Text(), std::nullopt);
    if (self)
        Close();
}

void FindWindow::ReplaceButton_Action(PushButton &)
{
    Launch::settle(Launch::Launcher::ReplaceButton);
    QPointer<FindWindow> self(this);
    TextWindow::front().Find(FindText().Text(), ReplaceText().Text());
    if (self)
        Close();
}

void FindWindow::Event_Paint(QPainter &g) { paintBackdrop(*this, g); }

void FindWindow::Event_Open()
{
    // Set on every opening, so the window returns here wherever it was last moved.
    setTop(250);
    setLeft(50);
}
