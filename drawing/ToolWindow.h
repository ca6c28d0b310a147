#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The drawing palette: its menus set the tool, colour and pen size on the drawing; its buttons
// fill, open a picture, save JPEG and draw the patterns. It reaches the drawing only through
// `DrawingCommands`.
class ToolWindow : public WindowClass<ToolWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Paint(QPainter &g) override;

    PushButton &PushButton2() const { return control<PushButton>(QStringLiteral("PushButton2")); }
    PushButton &PushButton3() const { return control<PushButton>(QStringLiteral("PushButton3")); }
    PopupMenu &ColorMENU() const { return control<PopupMenu>(QStringLiteral("ColorMENU")); }
    PopupMenu &ToolMenu() const { return control<PopupMenu>(QStringLiteral("ToolMenu")); }
    PopupMenu &SizeMenu() const { return control<PopupMenu>(QStringLiteral("SizeMenu")); }
    PushButton &Fill() const { return control<PushButton>(QStringLiteral("Fill")); }
    PushButton &Auto() const { return control<PushButton>(QStringLiteral("Auto")); }
    PushButton &Generator() const { return control<PushButton>(QStringLiteral("Generator")); }
    PushButton &OpenPicture() const { return control<PushButton>(QStringLiteral("OpenPicture")); }

    void PushButton2_Action(PushButton &button);
    void ColorMENU_Open(PopupMenu &menu);
    void ColorMENU_Change(PopupMenu &menu);
    void ToolMenu_Open(PopupMenu &menu);
    void ToolMenu_Change(PopupMenu &menu);
    void SizeMenu_Open(PopupMenu &menu);
    void SizeMenu_Change(PopupMenu &menu);
    void Fill_Action(PushButton &button);
    void Auto_Action(PushButton &button);
    void Generator_Action(PushButton &button);
    void OpenPicture_Action(PushButton &button);

    bool EditUndo_Action() { return false; }

private:
    // The colour menu's row of the colour that draws, shown again after a cancelled picker.
    qint64 colourRow = 0;
    bool showingColourRow = false;
};

extern const WindowDesign ToolWindowDesign;
