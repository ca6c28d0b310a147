#include "editor/TextWindow.h"

#include "app/Menu.h"
#include "platform/model/FileTypes.h"
#include "platform/Services.h"

#include <QUrl>

// ---------------------------------------------------------------- building

void TextWindow::Layout()
{
    applyDesign(TextWindowDesign);
}

void TextWindow::CreateControls() { CreateControls0(); }

void TextWindow::CreateControls0()
{
    auto &area = createControl<TextArea>(TextWindowDesign.control(QStringLiteral("TextField")));
    area.Open = [this](TextArea &a) { TextField_Open(a); };
    area.TextChange = [this](TextArea &a) { TextField_TextChange(a); };
    area.SelChange = [this](TextArea &a) { TextField_SelChange(a); };
    createControl<::TextField>(TextWindowDesign.control(QStringLiteral("MessageField")));
}

// ---------------------------------------------------------------- text area events

void TextWindow::TextField_Open(TextArea &area)
{
    // Files dropped on the text are taken and change nothing.
    area.FileDrop = [](TextArea &, const QList<QUrl> &files, bool) { return isFileDrop(files); };
    area.setTabNeverTyped(true);
}

void TextWindow::TextField_TextChange(TextArea &) { TextHasChanged = true; }

void TextWindow::TextField_SelChange(TextArea &area) { SelectionRule(area); }

bool TextWindow::isFileDrop(const QList<QUrl> &files)
{
    for (const QUrl &url : files)
        if (FileTypes::accepts(QStringLiteral("accept/all"), url.toLocalFile()))
            return true;
    return false;
}

// ---------------------------------------------------------------- window events

void TextWindow::Event_Open()
{
    Dispatch::catchAll([this] {
        setTop(45);
        setWidth(545);
        setHeight(549);
    });
}

void TextWindow::Event_Resizing() { Event_Resized(); }

void TextWindow::Event_Resized()
{
    // The text area fills the window down to a 30-pixel strip where the hidden field lies.
    TextArea &area = TextField();
    area.setHeight(Height() - 30);
    ::TextField &message = MessageField();
    message.setTop(area.Height());
    message.setHeight(30);
}

// ---------------------------------------------------------------- menu wiring

void TextWindow::AddMenuHandlers()
{
    MenuHandlerTable &table = menuHandlers();
    const auto plain = [this, &table](const char *name, bool (TextWindow::*handler)()) {
        table.add(QString::fromLatin1(name), [this, handler] { return (this->*handler)(); });
    };
    const auto indexed = [this, &table](const char *name, bool (TextWindow::*handler)(int)) {
        table.addIndexed(QString::fromLatin1(name),
                         [this, handler](int index) { return (this->*handler)(index); });
    };
    plain("EditSelectAll", &TextWindow::EditSelectAll_Action);
    plain("FileNew", &TextWindow::FileNew_Action);
    plain("FileSave", &TextWindow::FileSave_Action);
    plain("FileSaveAs", &TextWindow::FileSaveAs_Action);
    plain("FileOpen", &TextWindow::FileOpen_Action);
    plain("StyleBold", &TextWindow::StyleBold_Action);
    plain("StyleItalic", &TextWindow::StyleItalic_Action);
    plain("StyleUnderline", &TextWindow::StyleUnderline_Action);
    indexed("Size", &TextWindow::Size_Action);
    indexed("FontFontname", &TextWindow::FontFontname_Action);
    plain("EditFind", &TextWindow::EditFind_Action);
    plain("mnuApple", &TextWindow::mnuApple_Action);
    plain("Aclock", &TextWindow::Aclock_Action);
    plain("FilePageSetUp", &TextWindow::FilePageSetUp_Action);
    plain("FilePrint", &TextWindow::FilePrint_Action);
    plain("mnuC2", &TextWindow::mnuC2_Action);
    plain("mnuDraw", &TextWindow::mnuDraw_Action);
    indexed("MyTextColor", &TextWindow::MyTextColor_Action);
    plain("UpperSize", &TextWindow::UpperSize_Action);
    plain("LowerSize", &TextWindow::LowerSize_Action);
    plain("ColorPicker", &TextWindow::ColorPicker_Action);
    plain("EditPaste", &TextWindow::EditPaste_Action);
    plain("EditCut", &TextWindow::EditCut_Action);
    plain("mnuRAVIR", &TextWindow::mnuRAVIR_Action);
    plain("mnuBrowser", &TextWindow::mnuBrowser_Action);
    plain("mnuCalc", &TextWindow::mnuCalc_Action);
    plain("mnuCat", &TextWindow::mnuCat_Action);
    plain("mnuCenter", &TextWindow::mnuCenter_Action);
    plain("mnuLeft", &TextWindow::mnuLeft_Action);
    plain("mnuRight", &TextWindow::mnuRight_Action);
    plain("EditCopy", &TextWindow::EditCopy_Action);
    plain("RUN", &TextWindow::RUN_Action);
    plain("R", &TextWindow::R_Action);
    plain("mnuSafari", &TextWindow::mnuSafari_Action);
    plain("mnuMail", &TextWindow::mnuMail_Action);
    plain("mnuPYTHON", &TextWindow::mnuPYTHON_Action);
    plain("exNumbers", &TextWindow::exNumbers_Action);
    plain("exPages", &TextWindow::exPages_Action);
    plain("exKeynote", &TextWindow::exKeynote_Action);
    plain("grep", &TextWindow::grep_Action);
    plain("DIFF", &TextWindow::DIFF_Action);
}

void TextWindow::Event_EnableMenuItems()
{
    FileNew()->setEnabled(true);
    FileOpen()->setEnabled(true);
    FileSaveAs()->setEnabled(true);
    if (TextHasChanged)
        FileSave()->setEnabled(true);
    FilePageSetUp()->setEnabled(true);
    FilePrint()->setEnabled(true);
    EditSelectAll()->setEnabled(true);
    UpperSize()->setEnabled(true);
    LowerSize()->setEnabled(true);
    ColorPicker()->setEnabled(true);
    menuTextSize()->setEnabled(true);
    Style()->setEnabled(true);
    StylePlainText()->setEnabled(true);
    StyleBold()->setEnabled(true);
    StyleItalic()->setEnabled(true);
    StyleUnderline()->setEnabled(true);
    MySize()->setEnabled(true);
    for (int i = 0; i <= 9; ++i)
        Size(i)->setEnabled(true);
    // A font installed after start has no element in the list; it is passed over.
    const int fonts = Services::fonts().count();
    for (int i = 0; i < fonts && Menu::instance().Lookup(u"FontFontname", i); ++i)
        FontFontname(i)->setEnabled(true);
    MyColor()->setEnabled(true);
    for (int i = 0; i <= 5; ++i)
        MyTextColor(i)->setEnabled(true);
    mnuApple()->setEnabled(true);
    EditFind()->setEnabled(true);
    mnuCalc()->setEnabled(true);
    mnuC2()->setEnabled(true);
    mnuDraw()->setEnabled(true);
    Aclock()->setEnabled(true);
    mnuRAVIR()->setEnabled(true);
    mnuCat()->setEnabled(true);
    mnuBrowser()->setEnabled(true);
}
