/*
 * Builds the document window from its design record, wires the text area's events through to the
 * document binding, fills the window with the text area when it resizes, and ties each menu item
 * name to its handler. The text area's lambdas capture this window, so every edit, text change and
 * selection change in the area reaches this window's document binding and the selection rule. Menu
 * enabling runs separately, and it makes Save and Reopen depend on how the text stands to its
 * file.
 */
#include "editor/TextWindow.h"

#include "shared/Menu.h"
#include "platform/model/FileTypes.h"
#include "platform/Services.h"

#include <QUrl>

// ---------------------------------------------------------------- building

void TextWindow::Layout()
{
    // Every control and window property comes from the shared design record; CreateControls0 looks
    // up the same record by control name.
    applyDesign(TextWindowDesign);
}

void TextWindow::CreateControls() { CreateControls0(); }

void TextWindow::CreateControls0()
{
    // The handlers are set on the area as it is made, so no event the area raises after creation
    // reaches it without a handler.
    auto &area = createControl<TextArea>(TextWindowDesign.control(QStringLiteral("TextField")));
    area.Open = [this](TextArea &a) { TextField_Open(a); };
    area.TextChange = [this](TextArea &a) { TextField_TextChange(a); };
    area.TextEdit = [this](TextArea &a, qint64 at, qint64 removed, qint64 added,
                           TextArea::Step step) { TextField_TextEdit(a, at, removed, added, step); };
    area.SelChange = [this](TextArea &a) { TextField_SelChange(a); };
    createControl<::TextField>(TextWindowDesign.control(QStringLiteral("MessageField")));
}

// ---------------------------------------------------------------- text area events

void TextWindow::TextField_Open(TextArea &area)
{
    // Files dropped on the text are taken and change nothing.
    area.FileDrop = [](TextArea &, const QList<QUrl> &files, bool) { return isFileDrop(files); };
    // Tab therefore never goes into the text as a character.
    area.setTabNeverTyped(true);
}

// Any text change, typed or put in by code, marks the document; FileOpen_Action relies on this
// when it calls textChanged itself after binding.
void TextWindow::TextField_TextChange(TextArea &) { document.textChanged(); }

void TextWindow::TextField_TextEdit(TextArea &, qint64 at, qint64 removed, qint64 added,
                                    TextArea::Step step)
{
    using Kept = TextCodec::CodeKeeper::Step;
    // Starting from New keeps a defined value should a step outside the five cases ever arrive.
    Kept kept = Kept::New;
    switch (step) {
    case TextArea::Step::New: kept = Kept::New; break;
    case TextArea::Step::Joined: kept = Kept::Joined; break;
    case TextArea::Step::Undone: kept = Kept::Undone; break;
    case TextArea::Step::Redone: kept = Kept::Redone; break;
    case TextArea::Step::Cleared: kept = Kept::Cleared; break;
    }
    // The offsets and counts go on unchanged; only the step kind is translated from the text
    // area's type to the codec's.
    document.textEdited(at, removed, added, kept);
}

void TextWindow::TextField_SelChange(TextArea &area) { SelectionRule(area); }

// One accepted file among those dropped is enough to take the whole drop; a drop holding none of
// them goes to the text area as usual.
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
    // Exceptions from the sizing are caught here rather than leaving the open event.
    Dispatch::catchAll([this] {
        // The same top and size as a new document window placed in the large layout.
        setTop(45);
        setWidth(545);
        setHeight(549);
    });
}

// Both the live resize and its end run the same layout, so the area follows the window while it is
// dragged.
void TextWindow::Event_Resizing() { Event_Resized(); }

void TextWindow::Event_Resized()
{
    // The text area fills the window down to a 30-pixel strip where the hidden field lies.
    TextArea &area = TextField();
    // For a window 549 high the area is 519 high, and the message field sits at 519 with height
    // 30.
    area.setHeight(Height() - 30);
    ::TextField &message = MessageField();
    // The field's top is read back from the area, so it follows whatever height the area actually
    // took.
    message.setTop(area.Height());
    message.setHeight(30);
}

// ---------------------------------------------------------------- menu wiring

void TextWindow::AddMenuHandlers()
{
    // Each row pairs a menu item name with its handler; the names must match the menu's item names
    // exactly.
    static const MenuHandlerRow<TextWindow> rows[] = {
        {"EditSelectAll", &TextWindow::EditSelectAll_Action},
        {"FileNew", &TextWindow::FileNew_Action},
        {"FileSave", &TextWindow::FileSave_Action},
        {"FileSaveAs", &TextWindow::FileSaveAs_Action},
        {"FileOpen", &TextWindow::FileOpen_Action},
        {"FileReopen", &TextWindow::FileReopen_Action},
        {"StyleBold", &TextWindow::StyleBold_Action},
        {"StyleItalic", &TextWindow::StyleItalic_Action},
        {"StyleUnderline", &TextWindow::StyleUnderline_Action},
        {"Size", &TextWindow::Size_Action},
        {"FontFontname", &TextWindow::FontFontname_Action},
        {"EditFind", &TextWindow::EditFind_Action},
        {"mnuApple", &TextWindow::mnuApple_Action},
        {"Aclock", &TextWindow::Aclock_Action},
        {"FilePageSetUp", &TextWindow::FilePageSetUp_Action},
        {"FilePrint", &TextWindow::FilePrint_Action},
        {"mnuC2", &TextWindow::mnuC2_Action},
        {"mnuDraw", &TextWindow::mnuDraw_Action},
        {"MyTextColor", &TextWindow::MyTextColor_Action},
        {"UpperSize", &TextWindow::UpperSize_Action},
        {"LowerSize", &TextWindow::LowerSize_Action},
        {"ColorPicker", &TextWindow::ColorPicker_Action},
        {"EditPaste", &TextWindow::EditPaste_Action},
        {"EditCut", &TextWindow::EditCut_Action},
        {"mnuRAVIR", &TextWindow::mnuRAVIR_Action},
        {"mnuBrowser", &TextWindow::mnuBrowser_Action},
        {"mnuCalc", &TextWindow::mnuCalc_Action},
        {"mnuCat", &TextWindow::mnuCat_Action},
        {"mnuCenter", &TextWindow::mnuCenter_Action},
        {"mnuLeft", &TextWindow::mnuLeft_Action},
        {"mnuRight", &TextWindow::mnuRight_Action},
        {"EditCopy", &TextWindow::EditCopy_Action},
        {"RUN", &TextWindow::RUN_Action},
        {"R", &TextWindow::R_Action},
        {"mnuSafari", &TextWindow::mnuSafari_Action},
        {"mnuMail", &TextWindow::mnuMail_Action},
        {"mnuPYTHON", &TextWindow::mnuPYTHON_Action},
        {"exNumbers", &TextWindow::exNumbers_Action},
        {"exPages", &TextWindow::exPages_Action},
        {"exKeynote", &TextWindow::exKeynote_Action},
        {"grep", &TextWindow::grep_Action},
        {"DIFF", &TextWindow::DIFF_Action},
    };
    menuHandlers().addAll(*this, rows);
}

void TextWindow::Event_EnableMenuItems()
{
    FileNew()->setEnabled(true);
    FileOpen()->setEnabled(true);
    FileSaveAs()->setEnabled(true);
    // Save is offered only when the text differs from what was read or last saved.
    if (document.modified())
        FileSave()->setEnabled(true);
    // Reopen is offered only for a text still as its file holds it, the same condition
    // FileReopen_Action checks before rereading.
    if (document.asOnDisk())
        FileReopen()->setEnabled(true);
    FilePageSetUp()->setEnabled(true);
    FilePrint()->setEnabled(true);
    EditSelectAll()->setEnabled(true);
    UpperSize()->setEnabled(true);
    LowerSize()->setEnabled(true);
    // The format items are enabled by their own routine rather than in this list.
    enableFormatItems();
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
