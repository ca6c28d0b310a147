#pragma once

// The document window: one styled text area filling the window above a hidden one-line field.
//
// The implicit instance, TextWindow::instance(), is the default text window that start-up
// makes and that the run command always addresses; the find commands act on the document
// window in front (front()). Every further document
// (File New, File Open, a file handed over by the desktop, a command runner's output) gets a
// window of its own from TextWindow::create().
//
// The class is spread over a few files:
//   TextWindow.cpp           building, window and text area events, menu handler table, enabling
//   TextWindowDesign.cpp     the window's design record
//   TextWindowDocuments.cpp  new, open and save, the close check
//   TextWindowFormat.cpp     edit and format commands, the selection rule, page setup, printing
//   TextWindowTools.cpp      the tool launchers, shell commands and the search

#include "shared/Menu.h"
#include "editor/model/DocumentBinding.h"
#include "editor/model/TextCodec.h"
#include "platform/Controls.h"
#include "platform/Window.h"

#include <QString>
#include <optional>

class QUrl;

class TextWindow : public WindowClass<TextWindow>, public WindowMenuItems
{
    Q_OBJECT

public:
    // Building.
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    bool showsMenuBar() const override { return true; }

    // Controls.
    TextArea &TextField() const { return control<TextArea>(QStringLiteral("TextField")); }
    ::TextField &MessageField() const { return control<::TextField>(QStringLiteral("MessageField")); }

    // Text area events.
    void TextField_Open(TextArea &area);
    void TextField_TextChange(TextArea &area);
    void TextField_TextEdit(TextArea &area, qint64 at, qint64 removed, qint64 added,
                            TextArea::Step step);
    void TextField_SelChange(TextArea &area);

    // Menu wiring.
    void AddMenuHandlers() override;
    void Event_EnableMenuItems() override;

    // Window events.
    void Event_Resizing() override;
    void Event_Open() override;
    void Event_Resized() override;
    void Event_Close() override;
    bool Event_CancelClose(bool appQuitting) override;

    // Menu handlers, in the order of the handler table. Each returns whether it handled the
    // command.
    bool EditSelectAll_Action();
    bool FileNew_Action();
    bool FileSave_Action();
    bool FileSaveAs_Action();
    bool FileOpen_Action();
    // Reads the file again in an encoding the user names; only a text with no edit since.
    bool FileReopen_Action();
    bool StyleBold_Action();
    bool StyleItalic_Action();
    bool StyleUnderline_Action();
    bool Size_Action(int index);
    bool FontFontname_Action(int index);
    bool EditFind_Action();
    bool mnuApple_Action();
    bool Aclock_Action();
    bool FilePageSetUp_Action();
    bool FilePrint_Action();
    bool mnuC2_Action();
    bool mnuDraw_Action();
    bool MyTextColor_Action(int index);
    bool UpperSize_Action();
    bool LowerSize_Action();
    bool ColorPicker_Action();
    bool EditPaste_Action();
    bool EditCut_Action();
    bool mnuRAVIR_Action();
    bool mnuBrowser_Action();
    bool mnuCalc_Action();
    bool mnuCat_Action();
    bool mnuCenter_Action();
    bool mnuLeft_Action();
    bool mnuRight_Action();
    bool EditCopy_Action();
    bool RUN_Action();
    bool R_Action();
    bool mnuSafari_Action();
    bool mnuMail_Action();
    bool mnuPYTHON_Action();
    bool exNumbers_Action();
    bool exPages_Action();
    bool exKeynote_Action();
    bool grep_Action();
    bool DIFF_Action();

    // Puts the Size submenu's check mark on the element showing that size, on none otherwise.
    void SetSizeMenu(int size);
    // The document window nearest the front, which the find commands act on; the default text
    // window when no document window is open.
    static TextWindow &front();
    // Selects the first occurrence of `find` in this window's text area and, when a
    // replacement is given, puts it in its place; tells the user when there is none.
    void Find(const QString &find, const std::optional<QString> &replacement);
    // Writes the text to the bound file, or to a file chosen in the save dialog offering
    // defaultName when there is none or saveAs is set. True when the file was written.
    bool SaveFile(const QString &defaultName, bool saveAs);

    // Marks the style and size items from the text area's selection (the selection rule).
    void SelectionRule(TextArea &area);

    // A further window holding the file's text, bound to the file and titled by it, the text
    // unmodified; nullptr when the file could not be read or was refused (then no window is
    // made).
    static TextWindow *openDocumentWindow(const QString &path,
                                          std::optional<TextCodec::Encoding> chosen = std::nullopt);
    // Puts the file's text into this window and binds the window to the file; false, with
    // nothing changed, when the file could not be read. For a window with nothing to lose
    // (binding().isBlank()).
    bool openFileHere(const QString &path, std::optional<TextCodec::Encoding> chosen = std::nullopt);

    // The file the document was read from or last saved to, and how the text stands to it.
    const DocumentBinding &binding() const { return document; }
    DocumentBinding &binding() { return document; }
    // The printer setup remembered by page setup and used by printing.
    QString PageSetup;
    // Files larger than this are asked about before they are opened: their text may not fit
    // in memory comfortably. Lowered by tests, which cannot afford such files.
    static inline qint64 ComfortableDocumentBytes = 256 * 1024 * 1024;

protected:

private:
    // Binds the window to the file it now shows the text of, and titles it by the file. The file's
    // codes are taken out of `decoded`: millions of unread bytes are held once.
    void bindTo(const QString &path, TextCodec::DecodedText &decoded, const DocumentFile::Stamp &stamp);

    DocumentBinding document;

    // Keeps dropped files out of the text while text drags work as usual.
    static bool isFileDrop(const QList<QUrl> &files);
};

extern const WindowDesign TextWindowDesign;
