#pragma once

#include "platform/Window.h"

class QLineEdit;

// Stand-in for the canvas size dialog: OK opens the palette and a drawing of the typed size.
class SizeWindow : public WindowClass<SizeWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;

    void PushButton1_Action();

    QLineEdit *widthField = nullptr;
    QLineEdit *heightField = nullptr;
};
