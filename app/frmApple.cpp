/*
 * Drives the About window: Layout applies frmAppleDesign, and CreateControls builds four controls
 * from that design's named entries and wires handlers on three of them. Opening the window speaks
 * the product line and a click on the third label speaks the credit sentence, both through
 * Services::speech.
 */
#include "app/frmApple.h"

#include "platform/Services.h"

QString frmApple::productLine() { return QStringLiteral("Virid-TEXT VEDE"); }

QString frmApple::creditSentence()
{
    return QStringLiteral("Virid-TEXT VEDE was written by its authors, with thanks to everyone who uses it.");
}

void frmApple::Layout() { applyDesign(frmAppleDesign); }

void frmApple::CreateControls() { CreateControls0(); }

void frmApple::CreateControls0()
{
    // Each control is looked up by its design name, and the handlers capture this, so they call
    // back into this window.
    auto &productLabel = createControl<Label>(frmAppleDesign.control(QStringLiteral("StaticText1")));
    productLabel.KeyDown = [this](Label &label, const QString &key) { return StaticText1_KeyDown(label, key); };
    createControl<Label>(frmAppleDesign.control(QStringLiteral("StaticText2")));
    auto &closeButton = createControl<PushButton>(frmAppleDesign.control(QStringLiteral("PushButton1")));
    closeButton.Action = [this](PushButton &button) { PushButton1_Action(button); };
    auto &rightsLabel = createControl<Label>(frmAppleDesign.control(QStringLiteral("StaticText3")));
    rightsLabel.MouseDown = [this](Label &label, int x, int y) { return StaticText3_MouseDown(label, x, y); };
}

// Returns false for every key.
bool frmApple::StaticText1_KeyDown(Label &, const QString &) { return false; }

void frmApple::PushButton1_Action(PushButton &) { Close(); }

bool frmApple::StaticText3_MouseDown(Label &, int, int)
{
    // Uses the same speech service as Event_Open, so it stays silent when run() installed
    // QuietSpeech because options.speech is false.
    Services::speech().speak(creditSentence(), Voice::Default);
    return false;
}

void frmApple::Event_Open() { Services::speech().speak(productLine(), Voice::Default); }
