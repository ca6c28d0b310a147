#include "editor/TextWindow.h"

#include "app/ToolWindows.h"
#include "editor/model/TextSearch.h"
#include "platform/Services.h"

// The tool launchers act the same in every document window: none of them uses the window it
// was chosen in, and none marks the command handled, so the application's handler of the same
// item still runs.

bool TextWindow::EditFind_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Find);
    return false;
}

bool TextWindow::mnuApple_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::About);
    return false;
}

bool TextWindow::Aclock_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Clock);
    return false;
}

bool TextWindow::mnuC2_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Statistics);
    return false;
}

bool TextWindow::mnuDraw_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Drawing);
    return false;
}

bool TextWindow::mnuRAVIR_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Synthesizer);
    return false;
}

bool TextWindow::mnuBrowser_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Browser);
    return false;
}

bool TextWindow::mnuCalc_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Calculator);
    return false;
}

bool TextWindow::mnuCat_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Cat);
    return false;
}

bool TextWindow::RUN_Action()
{
    // Always the default text window's text, whichever document is in front; running it is the
    // command's whole job, so it goes to the shell as it stands. Nothing is read back.
    Services::shell().run(TextWindow::instance().TextField().Text());
    return false;
}

bool TextWindow::R_Action()
{
    Services::launcher().launch(QStringLiteral("R.app"));
    return false;
}

bool TextWindow::mnuSafari_Action()
{
    Services::launcher().launch(QStringLiteral("Safari.app"));
    return false;
}

bool TextWindow::mnuMail_Action()
{
    Services::launcher().launch(QStringLiteral("Mail.app"));
    return false;
}

bool TextWindow::mnuPYTHON_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Python);
    return false;
}

bool TextWindow::exNumbers_Action()
{
    Services::launcher().launch(QStringLiteral("Numbers.app"));
    return false;
}

bool TextWindow::exPages_Action()
{
    Services::launcher().launch(QStringLiteral("Pages.app"));
    return false;
}

bool TextWindow::exKeynote_Action()
{
    Services::launcher().launch(QStringLiteral("Keynote.app"));
    return false;
}

bool TextWindow::grep_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Grep);
    return false;
}

bool TextWindow::DIFF_Action()
{
    ToolWindows::open(ToolWindows::Launcher::Menu, ToolWindows::Tool::Diff);
    return false;
}

TextWindow &TextWindow::front()
{
    for (Window *window : Window::openWindows())
        if (auto *document = qobject_cast<TextWindow *>(window); document && document->isVisible())
            return *document;
    return instance();
}

void TextWindow::Find(const QString &find, const std::optional<QString> &replacement)
{
    Dispatch::catchAll([&] {
        TextArea &area = TextField();
        const auto match = TextSearch::firstMatch(*area.document(), find);
        if (!match) {
            Services::dialogs().beep();
            Services::dialogs().message(QStringLiteral("テキスト「") + find
                                        + QStringLiteral("」は見つかりませんでした"));
            return;
        }
        area.setSelStart(match->start);
        area.setSelLength(match->length);
        if (replacement)
            area.setSelText(*replacement);
    });
}
