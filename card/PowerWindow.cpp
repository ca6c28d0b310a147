/*
 * Runs the card window: five canvases each paint one slot of the picture array stretched to their
 * own size, the window paints the backdrop slot, and three labels carry the texts. Event_Open sets
 * an 800 × 600 layout, every resize step recomputes the canvas rectangles through CardLayout, and
 * setPicture repaints only what shows the changed slot. The Format handlers restyle the labels;
 * colour and font also reach the palette's fields, size and style do not.
 */
#include "card/PowerWindow.h"

#include "card/ExWindow.h"
#include "card/model/CardLayout.h"
#include "companions/Companions.h"
#include "editor/model/FormatTables.h"
#include "platform/Services.h"
#include "platform/model/Colour.h"
#include "platform/model/Convert.h"

#include <QPainter>

namespace {

// Pairs each canvas's design name with its picture slot; CreateControls builds the canvases from
// it and setPicture uses it to find the one canvas to repaint.
constexpr struct
{
    const char *name;
    CardPicture place;
} pictureCanvases[] = {
    {"Canvas1", CardPicture::Canvas1},
    {"Canvas2", CardPicture::Canvas2},
    {"Canvas3", CardPicture::Canvas3},
    {"Canvas4", CardPicture::Canvas4},
    {"CenterCanvas", CardPicture::CenterCanvas},
};

void place(Control &control, int left, int top, int width, int height)
{
    control.setLeft(left);
    control.setTop(top);
    control.setWidth(width);
    control.setHeight(height);
}

} // namespace

void PowerWindow::Layout() { applyDesign(PowerWindowDesign); }

void PowerWindow::CreateControls()
{
    // Each paint handler captures its slot and reads the canvas's size at paint time, so after a
    // resize the picture is stretched anew.
    for (const auto &row : pictureCanvases) {
        auto &canvas = createControl<Canvas>(PowerWindowDesign.control(QString::fromLatin1(row.name)));
        const CardPicture shown = row.place;
        canvas.Paint = [this, shown](Canvas &c, QPainter &g) {
            paintPicture(shown, g, QSize(c.Width(), c.Height()));
        };
    }
    for (const char *name : {"TextMain", "TextTitle", "Textcredit"})
        createControl<Label>(PowerWindowDesign.control(QString::fromLatin1(name)));
}

void PowerWindow::AddMenuHandlers()
{
    static const MenuHandlerRow<PowerWindow> rows[] = {
        {"MyTextColor", &PowerWindow::MyTextColor_Action},
        {"FontFontname", &PowerWindow::FontFontname_Action},
        {"EditUndo", &PowerWindow::EditUndo_Action},
        {"ColorPicker", &PowerWindow::ColorPicker_Action},
        {"Size", &PowerWindow::Size_Action},
        {"StyleBold", &PowerWindow::StyleBold_Action},
        {"StyleItalic", &PowerWindow::StyleItalic_Action},
        {"StyleUnderline", &PowerWindow::StyleUnderline_Action},
        {"StylePlainText", &PowerWindow::StylePlainText_Action},
    };
    menuHandlers().addAll(*this, rows);
}

// The opening layout equals what CardLayout gives for 800 × 600: quadrants of 400 × 300, and a
// centre of 400 × 600 starting a quarter width (200) in.
void PowerWindow::Event_Open()
{
    setLeft(0);
    setTop(0);
    setWidth(800);
    setHeight(600);
    place(Canvas1(), 0, 0, 400, 300);
    place(Canvas2(), 400, 0, 400, 300);
    place(Canvas3(), 0, 300, 400, 300);
    place(Canvas4(), 400, 300, 400, 300);
    place(CenterCanvas(), 200, 0, 400, 600);
    place(TextMain(), 100, 250, 700, 300);
    place(Textcredit(), 100, 380, 700, 200);
    // Taller than the card: the title's second line may run off the bottom.
    place(TextTitle(), 100, 70, 650, 700);
    // The palette stays in front of the card it edits, whichever was shown last.
    ExWindow::instance().keepAbove(*this);
}

void PowerWindow::Event_Close() { Companions::bringBack(); }

// Runs on every resizing step and once more at the end. For a 1000 × 700 card the quadrants become
// 500 × 350 at (0,0), (500,0), (0,350), (500,350), and the centre 500 × 700 at (250,0); the labels
// are not moved here.
void PowerWindow::ResizeRule()
{
    PowerWindow &card = instance();
    const CardLayout::Canvases places = CardLayout::canvasesFor(QSize(card.Width(), card.Height()));
    Canvas *quadrants[] = {&Canvas1(), &Canvas2(), &Canvas3(), &Canvas4()};
    for (int i = 0; i < 4; ++i) {
        const QRect &at = places.quadrant[i];
        quadrants[i]->setWidth(at.width());
        quadrants[i]->setHeight(at.height());
        quadrants[i]->setLeft(at.left());
        quadrants[i]->setTop(at.top());
    }
    place(CenterCanvas(), places.centre.left(), places.centre.top(), places.centre.width(),
          places.centre.height());
    // Repaints come only after every canvas has its new rectangle; the window's own Refresh
    // repaints the backdrop at the new size.
    for (Canvas *canvas : quadrants)
        canvas->Refresh();
    CenterCanvas().Refresh();
    Refresh();
}

void PowerWindow::Event_Paint(QPainter &g) { paintPicture(CardPicture::BackDrop, g, QSize(Width(), Height())); }

// A null image from at() means no picture in the slot or an empty size, and then nothing is drawn.
void PowerWindow::paintPicture(CardPicture place, QPainter &g, QSize size)
{
    const QImage &stretched = pictures[size_t(place)].at(size);
    if (!stretched.isNull())
        g.drawImage(0, 0, stretched);
}

QImage PowerWindow::picture(CardPicture place) const { return pictures[size_t(place)].original(); }

// Replacing the slot drops its cached stretched copy. The backdrop is painted by the window
// itself, so it refreshes the window; any other slot refreshes only its canvas.
void PowerWindow::setPicture(CardPicture place, const QImage &picture)
{
    pictures[size_t(place)] = StretchedPicture(picture);
    if (place == CardPicture::BackDrop) {
        Refresh();
        return;
    }
    for (const auto &row : pictureCanvases)
        if (row.place == place)
            control<Canvas>(QString::fromLatin1(row.name)).Refresh();
}

// ---------------------------------------------------------------- Format menu

void PowerWindow::Event_EnableMenuItems() { enableFormatItems(); }

QList<Label *> PowerWindow::labels() const { return {&Textcredit(), &TextMain(), &TextTitle()}; }

// TXcolor is stored first, so it holds the last colour given, from the menu or the picker.
void PowerWindow::colourTexts(const QColor &colour)
{
    TXcolor = colour;
    for (Label *label : labels())
        label->setTextColor(TXcolor);
    ExWindow &palette = ExWindow::instance();
    for (TextField *field : palette.fields())
        field->setTextColor(TXcolor);
}

// Only the chosen colour item stays checked; the picker leaves these checks alone.
bool PowerWindow::MyTextColor_Action(int index)
{
    for (int k = 0; k < FormatTables::TextColourCount; ++k)
        MyTextColor(k)->setChecked(k == index);
    colourTexts(FormatTables::textColour(index));
    return false;
}

bool PowerWindow::ColorPicker_Action()
{
    const std::optional<QColor> chosen =
        Services::dialogs().chooseColour(QStringLiteral("好きな色を選んでください"), makeColour(0, 0, 0));
    // A cancelled picker changes nothing.
    if (chosen)
        colourTexts(*chosen);
    return false;
}

bool PowerWindow::FontFontname_Action(int index)
{
    const QString name = Services::fonts().name(index);
    if (name.isEmpty())
        return false;
    for (Label *label : labels())
        label->setTextFont(name);
    ExWindow &palette = ExWindow::instance();
    for (TextField *field : palette.fields())
        field->setTextFont(name);
    return false;
}

// TXsize comes from the size table, while the checks follow the chosen item's own caption through
// SetSizemenu.
bool PowerWindow::Size_Action(int index)
{
    for (int i = 0; i < FormatTables::TextSizeCount; ++i)
        Size(i)->setChecked(false);
    TXsize = FormatTables::textSize(index);
    SetSizemenu(Convert::toInt32(Convert::toNumber(Size(index)->text())));
    for (Label *label : labels())
        label->setTextSize(TXsize);
    return false;
}

// Checks each Size item whose caption is the number written out, so 72 checks the item captioned
// "72"; a number no caption matches leaves every item unchecked.
void PowerWindow::SetSizemenu(int size)
{
    const QString written = Convert::toText(size);
    for (int i = 0; i < FormatTables::TextSizeCount; ++i) {
        MenuItem *item = Size(i);
        item->setChecked(item->text() == written);
    }
}

bool PowerWindow::StyleBold_Action()
{
    for (Label *label : labels())
        label->setBold(true);
    return false;
}

bool PowerWindow::StyleItalic_Action()
{
    for (Label *label : labels())
        label->setItalic(true);
    return false;
}

bool PowerWindow::StyleUnderline_Action()
{
    for (Label *label : labels())
        label->setUnderline(true);
    return false;
}

bool PowerWindow::StylePlainText_Action()
{
    for (Label *label : labels())
        label->setBold(false);
    for (Label *label : labels())
        label->setItalic(false);
    for (Label *label : labels())
        label->setUnderline(false);
    return false;
}
