/*
 * Declares the card's palette window. Accessors find each control by its design name. Every button
 * and field handler forwards to one of four private helpers, passing a fixed picture place or a
 * card label accessor. CreateControls in the source file connects the handlers to the controls.
 * Those helpers reach the card through PowerWindow::instance().
 */
#pragma once

#include "card/PowerWindow.h"
#include "platform/Controls.h"
#include "platform/Window.h"

// The card's palette "ExTools": chooses and clears the card's six pictures, holds the card's
// three texts (copied into the card at every change) and switches the card off.
class ExWindow : public WindowClass<ExWindow>
{
    Q_OBJECT

public:
    // Each accessor looks the control up by name on every call, through the button helper.
    PushButton &BDButton() const { return button(u"BDButton"); }
    PushButton &C1Button() const { return button(u"C1Button"); }
    PushButton &C2Button() const { return button(u"C2Button"); }
    PushButton &C3Button() const { return button(u"C3Button"); }
    PushButton &C4Button() const { return button(u"C4Button"); }
    PushButton &PushButton1() const { return button(u"PushButton1"); }
    PushButton &PushButton2() const { return button(u"PushButton2"); }
    PushButton &PushButton3() const { return button(u"PushButton3"); }
    PushButton &PushButton4() const { return button(u"PushButton4"); }
    PushButton &PushButton5() const { return button(u"PushButton5"); }
    TextField &TitleField() const { return control<TextField>(QStringLiteral("TitleField")); }
    TextField &MainField() const { return control<TextField>(QStringLiteral("MainField")); }
    TextField &CreditField() const { return control<TextField>(QStringLiteral("CreditField")); }
    PushButton &CenterButton() const { return button(u"CenterButton"); }
    PushButton &PushButton7() const { return button(u"PushButton7"); }
    PushButton &ExitButton() const { return button(u"ExitButton"); }

    // The three fields in the order the card's styling commands take them: credit, main, title.
    QList<TextField *> fields() const { return {&CreditField(), &MainField(), &TitleField()}; }

    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

    // Each chooser has a clearer for the same place. BDButton pairs with PushButton5, C1 to C4
    // with PushButton1 to 4, and CenterButton with PushButton7.
    void BDButton_Action(PushButton &) { PictureCommand(CardPicture::BackDrop); }
    void C1Button_Action(PushButton &) { PictureCommand(CardPicture::Canvas1); }
    void C2Button_Action(PushButton &) { PictureCommand(CardPicture::Canvas2); }
    void C3Button_Action(PushButton &) { PictureCommand(CardPicture::Canvas3); }
    void C4Button_Action(PushButton &) { PictureCommand(CardPicture::Canvas4); }
    void CenterButton_Action(PushButton &) { PictureCommand(CardPicture::CenterCanvas); }
    // Clearing needs no dialog: the place gets an empty image.
    void PushButton1_Action(PushButton &) { ResetCommand(CardPicture::Canvas1); }
    void PushButton2_Action(PushButton &) { ResetCommand(CardPicture::Canvas2); }
    void PushButton3_Action(PushButton &) { ResetCommand(CardPicture::Canvas3); }
    void PushButton4_Action(PushButton &) { ResetCommand(CardPicture::Canvas4); }
    void PushButton5_Action(PushButton &) { ResetCommand(CardPicture::BackDrop); }
    void PushButton7_Action(PushButton &) { ResetCommand(CardPicture::CenterCanvas); }
    // Opening colours a field with the card's TXcolor. Each change copies the text into the card's
    // matching label: TextTitle, TextMain or Textcredit.
    void TitleField_Open(TextField &field) { FieldOpen(field); }
    void TitleField_TextChange(TextField &field) { FieldTextChange(field, &PowerWindow::TextTitle); }
    void MainField_Open(TextField &field) { FieldOpen(field); }
    void MainField_TextChange(TextField &field) { FieldTextChange(field, &PowerWindow::TextMain); }
    void CreditField_Open(TextField &field) { FieldOpen(field); }
    void CreditField_TextChange(TextField &field) { FieldTextChange(field, &PowerWindow::Textcredit); }
    void ExitButton_Action(PushButton &button);

private:
    // Converts the view to a QString for each lookup.
    PushButton &button(QStringView name) const { return control<PushButton>(name.toString()); }

    // Asks for a picture file and, once it has read as a picture, puts it on the card there.
    void PictureCommand(CardPicture place);
    void ResetCommand(CardPicture place);
    void FieldOpen(TextField &field);
    // Takes a pointer to a PowerWindow label accessor so the three fields share one body. That
    // body recolours both the field and the label with TXcolor.
    void FieldTextChange(TextField &field, Label &(PowerWindow::*label)() const);
};

// Layout applies this design, and CreateControls looks each control up in it by name.
extern const WindowDesign ExWindowDesign;
