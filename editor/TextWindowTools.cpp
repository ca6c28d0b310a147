#include "editor/TextWindow.h"

#include "shared/Launch.h"
#include "editor/model/TextSearch.h"
#include "platform/Services.h"

// The tool launchers act the same in every document window: none of them uses the window it
// was chosen in, and none marks the command handled, so the application's handler of the same
// item still runs.

bool TextWindow::EditFind_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Find);
    return false;
}

bool TextWindow::mnuApple_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::About);
    return false;
}

bool TextWindow::Aclock_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Clock);
    return false;
}

bool TextWindow::mnuC2_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Statistics);
    return false;
}

bool TextWindow::mnuDraw_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Drawing);
    return false;
}

bool TextWindow::mnuRAVIR_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Synthesizer);
    return false;
}

bool TextWindow::mnuBrowser_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Browser);
    return false;
}

bool TextWindow::mnuCalc_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Calculator);
    return false;
}

bool TextWindow::mnuCat_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Cat);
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
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Python);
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
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Grep);
    return false;
}

bool TextWindow::DIFF_Action()
{
    Launch::open(Launch::Launcher::Menu, Launch::Tool::Diff);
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
