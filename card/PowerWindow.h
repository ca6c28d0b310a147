#pragma once

#include "shared/Menu.h"
#include "card/model/StretchedPicture.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Window.h"

#include <QColor>
#include <array>

// The card's six pictures: its own background and one per canvas.
enum class CardPicture { BackDrop, Canvas1, Canvas2, Canvas3, Canvas4, CenterCanvas };

// The one-slide presentation card "Virid-Card": a background picture, four quadrant pictures, a
// centre picture and three large texts. Its palette (ExWindow) fills it in; the Format menu styles
// its texts while it is in front.
class PowerWindow : public WindowClass<PowerWindow>, public WindowMenuItems
{
    Q_OBJECT

public:
    // The colour of the card's texts, given to new text as the palette copies it.
    QColor TXcolor = Qt::black;
    // The size last chosen from the Size menu.
    int TXsize = 0;

    Canvas &Canvas1() const { return control<Canvas>(QStringLiteral("Canvas1")); }
    Canvas &Canvas2() const { return control<Canvas>(QStringLiteral("Canvas2")); }
    Canvas &Canvas3() const { return control<Canvas>(QStringLiteral("Canvas3")); }
    Canvas &Canvas4() const { return control<Canvas>(QStringLiteral("Canvas4")); }
    Canvas &CenterCanvas() const { return control<Canvas>(QStringLiteral("CenterCanvas")); }
    Label &TextMain() const { return control<Label>(QStringLiteral("TextMain")); }
    Label &TextTitle() const { return control<Label>(QStringLiteral("TextTitle")); }
    Label &Textcredit() const { return control<Label>(QStringLiteral("Textcredit")); }

    // The picture shown there, whole as it was read; null for none. The card keeps the pictures
    // itself and paints them stretched, so the platform's unstretched backdrop never lies under
    // them.
    QImage picture(CardPicture place) const;
    void setPicture(CardPicture place, const QImage &picture);

    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Close() override;
    void Event_Resizing() override { ResizeRule(); }
    void Event_Resized() override { ResizeRule(); }
    void Event_Paint(QPainter &g) override;
    void Event_EnableMenuItems() override;
    bool showsMenuBar() const override { return true; }

    bool MyTextColor_Action(int index);
    bool FontFontname_Action(int index);
    bool Size_Action(int index);
    bool EditUndo_Action() { return false; }
    bool ColorPicker_Action();
    bool StyleBold_Action();
    bool StyleItalic_Action();
    bool StyleUnderline_Action();
    bool StylePlainText_Action();

    void SetSizemenu(int size);

private:
    void ResizeRule();
    void paintPicture(CardPicture place, QPainter &g, QSize size);
    // The card's texts in the order the styling commands take them: credit, main, title.
    QList<Label *> labels() const;
    // Gives the colour to the card's texts and then to the palette's fields.
    void colourTexts(const QColor &colour);

    std::array<StretchedPicture, 6> pictures;
};

extern const WindowDesign PowerWindowDesign;
