#include "editor/TextWindow.h"

#include "app/App.h"
#include "app/frmApple.h"
#include "calculator/CalcWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/Dwindow.h"
#include "companions/GWindow.h"
#include "companions/PWindow.h"
#include "companions/URLWindow.h"
#include "drawing/SizeWindow.h"
#include "editor/FindWindow.h"
#include "editor/model/TextSearch.h"
#include "platform/Services.h"
#include "statistics/C2Window.h"
#include "synth/RAVIR.h"

// The tool launchers act the same in every document window: none of them uses the window it
// was chosen in, and none marks the command handled, so the application's handler of the same
// item still runs.

bool TextWindow::EditFind_Action()
{
    FindWindow::instance().Show();
    return false;
}

bool TextWindow::mnuApple_Action()
{
    frmApple::instance().Show();
    return false;
}

bool TextWindow::Aclock_Action()
{
    if (App::instance().ClkWin)
        Clock1::closeIfOpen();
    else
        Clock1::instance().Show();
    return false;
}

bool TextWindow::mnuC2_Action()
{
    C2Window::instance().Show();
    return false;
}

bool TextWindow::mnuDraw_Action()
{
    SizeWindow::instance().Show();
    return false;
}

bool TextWindow::mnuRAVIR_Action()
{
    Clock1::closeIfOpen();
    RAVIR::instance().Show();
    return false;
}

bool TextWindow::mnuBrowser_Action()
{
    URLWindow::instance().Show();
    Clock1::closeIfOpen();
    CatWindow::closeIfOpen();
    return false;
}

bool TextWindow::mnuCalc_Action()
{
    CalcWindow::instance().Show();
    return false;
}

bool TextWindow::mnuCat_Action()
{
    CatWindow::instance().Show();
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
    PWindow::instance().Show();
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
    GWindow::instance().Show();
    return false;
}

bool TextWindow::DIFF_Action()
{
    Dwindow::instance().Show();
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
        const auto match = TextSearch::firstMatch(area.Text(), find);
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
