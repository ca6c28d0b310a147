#include "editor/TextWindow.h"

#include "editor/model/FormatTables.h"
#include "editor/model/LetterCase.h"
#include "editor/model/PrintPage.h"
#include "editor/model/SelectionStyle.h"
#include "editor/model/StyledTextPrinter.h"
#include "editor/model/TextSizes.h"
#include "platform/Services.h"
#include "platform/model/Colour.h"
#include "platform/model/Convert.h"

#include <QPrinter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Styles the selection, or with nothing selected the text typed next: the area's own operation.
void styleSelection(TextArea &area, const QTextCharFormat &format)
{
    area.mergeCharFormat(format);
}

SelectionStyle selectionStyle(const TextArea &area)
{
    return SelectionStyle::of(area.cursor());
}

void changeCase(TextArea &area, LetterCase::Case to)
{
    QTextCursor cursor = area.cursor();
    LetterCase::change(cursor, to);
    area.setCursor(cursor);
}

} // namespace

// ---------------------------------------------------------------- Edit

bool TextWindow::EditSelectAll_Action()
{
    TextArea &area = TextField();
    area.setSelStart(0);
    // Any length past the end selects up to the end; the area stops there.
    area.setSelLength(area.document()->characterCount());
    return false;
}

bool TextWindow::EditCut_Action()
{
    // The area's own cut puts the selection on the clipboard as it removes it. The standard cut
    // that follows then finds nothing selected and leaves the clipboard as it is.
    TextField().Cut();
    return false;
}

bool TextWindow::EditCopy_Action() { return false; }

bool TextWindow::EditPaste_Action() { return false; }

// ---------------------------------------------------------------- Style

bool TextWindow::StyleBold_Action()
{
    TextArea &area = TextField();
    QTextCharFormat format;
    format.setFontWeight(selectionStyle(area).bold ? QFont::Normal : QFont::Bold);
    styleSelection(area, format);
    StyleBold()->setChecked(selectionStyle(area).bold);
    return false;
}

bool TextWindow::StyleItalic_Action()
{
    TextArea &area = TextField();
    QTextCharFormat format;
    format.setFontItalic(!selectionStyle(area).italic);
    styleSelection(area, format);
    StyleItalic()->setChecked(selectionStyle(area).italic);
    return false;
}

bool TextWindow::StyleUnderline_Action()
{
    TextArea &area = TextField();
    QTextCharFormat format;
    format.setFontUnderline(!selectionStyle(area).underline);
    styleSelection(area, format);
    StyleUnderline()->setChecked(selectionStyle(area).underline);
    return false;
}

// ---------------------------------------------------------------- Size and font

bool TextWindow::Size_Action(int index)
{
    for (int i = 0; i < FormatTables::TextSizeCount; ++i)
        Size(i)->setChecked(false);
    const int size = FormatTables::textSize(index);
    if (size <= 0)
        return false;
    TextArea &area = TextField();
    QTextCursor cursor = area.cursor();
    cursor.beginEditBlock();
    TextSizes::setSize(cursor, size);
    area.setCursor(cursor);
    area.keepBoldVisible();
    cursor.endEditBlock();
    SetSizeMenu(Convert::toInt32(Convert::toNumber(Size(index)->text())));
    return false;
}

void TextWindow::SetSizeMenu(int size)
{
    const QString written = QString::number(size);
    for (int i = 0; i < FormatTables::TextSizeCount; ++i) {
        MenuItem *item = Size(i);
        item->setChecked(item->text() == written);
    }
}

bool TextWindow::FontFontname_Action(int index)
{
    const QString name = Services::fonts().name(index);
    if (name.isEmpty())
        return false;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    styleSelection(TextField(), format);
    return false;
}

void TextWindow::SelectionRule(TextArea &area)
{
    const SelectionStyle style = selectionStyle(area);
    StyleBold()->setChecked(style.bold);
    StyleItalic()->setChecked(style.italic);
    StyleUnderline()->setChecked(style.underline);
    SetSizeMenu(Convert::toInt32(style.size));
}

// ---------------------------------------------------------------- Colour

bool TextWindow::MyTextColor_Action(int index)
{
    // The marks show the colour last chosen from the list, not the selection's.
    for (int k = 0; k < FormatTables::TextColourCount; ++k)
        MyTextColor(k)->setChecked(k == index);
    QTextCharFormat format;
    format.setForeground(FormatTables::textColour(index));
    styleSelection(TextField(), format);
    return false;
}

bool TextWindow::ColorPicker_Action()
{
    const std::optional<QColor> chosen =
        Services::dialogs().chooseColour(QStringLiteral("好きな色を選んでください"), makeColour(0, 0, 0));
    // A cancelled picker changes nothing.
    if (!chosen)
        return false;
    QTextCharFormat format;
    format.setForeground(*chosen);
    styleSelection(TextField(), format);
    return false;
}

// ---------------------------------------------------------------- Letter case and alignment

bool TextWindow::UpperSize_Action()
{
    changeCase(TextField(), LetterCase::Case::Upper);
    return false;
}

bool TextWindow::LowerSize_Action()
{
    changeCase(TextField(), LetterCase::Case::Lower);
    return false;
}

bool TextWindow::mnuLeft_Action()
{
    TextField().setAlignment(1);
    return false;
}

bool TextWindow::mnuCenter_Action()
{
    TextField().setAlignment(2);
    return false;
}

bool TextWindow::mnuRight_Action()
{
    TextField().setAlignment(3);
    return false;
}

// ---------------------------------------------------------------- Page setup and printing

bool TextWindow::FilePageSetUp_Action()
{
    QString setup = PageSetup;
    if (Services::dialogs().pageSetup(setup))
        PageSetup = setup;
    return false;
}

bool TextWindow::FilePrint_Action()
{
    // Without a page setup the text is laid out for the default page, whatever page the print
    // dialog then uses.
    const PrintPage page = PrintPage::forSetup(PageSetup);
    const std::unique_ptr<QPrinter> printer = Services::dialogs().print(PageSetup);
    if (!printer)
        return false;
    // Blocks are placed from the paper's corner, whatever margins the printer keeps.
    printer->setFullPage(true);

    const QRect block = page.block();
    StyledTextPrinter text(*TextField().document(), *printer, block.width());
    while (!text.done()) {
        text.drawBlock(block.left(), block.top(), block.height());
        if (!text.done())
            printer->newPage();
    }
    text.finish();
    return false;
}
