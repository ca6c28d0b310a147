#include "card/ExWindow.h"

#include "card/PowerWindow.h"
#include "shared/Launch.h"
#include "platform/PictureFile.h"
#include "platform/Services.h"
#include "platform/model/SystemNames.h"
#include "platform/Toolkit.h"


namespace {

// What the user is told when a chosen file gives no picture.
QString pictureFailure(const QString &path, const PictureFile::ReadResult &result)
{
    using Status = PictureFile::ReadResult::Status;
    const QString name = SystemNames::shownFileName(path);
    switch (result.status) {
    case Status::Ok:
        break;
    case Status::Missing:
        return QStringLiteral("「%1」が見つかりません。").arg(name);
    case Status::NotRegularFile:
        return QStringLiteral("「%1」はふつうのファイルではないので、絵として読めません。").arg(name)
               + (result.errorText.isEmpty() ? QString() : QLatin1Char('\n') + result.errorText);
    case Status::Unreadable:
        return QStringLiteral("「%1」を読めませんでした。\n%2").arg(name, result.errorText);
    case Status::NotPicture:
        return QStringLiteral("「%1」は絵として読めませんでした。\n%2").arg(name, result.errorText);
    case Status::TooLarge:
        return QStringLiteral("「%1」は大きすぎるので読みません（%2 × %3 ピクセル）。")
            .arg(name, QString::number(result.declaredSize.width()),
                 QString::number(result.declaredSize.height()));
    }
    return QString();
}

} // namespace

void ExWindow::Layout() { applyDesign(ExWindowDesign); }

void ExWindow::CreateControls()
{
    using Handler = void (ExWindow::*)(PushButton &);
    static const struct
    {
        const char *name;
        Handler action;
    } buttonsBeforeFields[] = {
        {"BDButton", &ExWindow::BDButton_Action},       {"C1Button", &ExWindow::C1Button_Action},
        {"C2Button", &ExWindow::C2Button_Action},       {"C3Button", &ExWindow::C3Button_Action},
        {"C4Button", &ExWindow::C4Button_Action},       {"PushButton1", &ExWindow::PushButton1_Action},
        {"PushButton2", &ExWindow::PushButton2_Action}, {"PushButton3", &ExWindow::PushButton3_Action},
        {"PushButton4", &ExWindow::PushButton4_Action}, {"PushButton5", &ExWindow::PushButton5_Action},
    },
      buttonsAfterFields[] = {
          {"CenterButton", &ExWindow::CenterButton_Action},
          {"PushButton7", &ExWindow::PushButton7_Action},
          {"ExitButton", &ExWindow::ExitButton_Action},
      };
    const auto makeButton = [this](const char *name, Handler action) {
        auto &made = createControl<PushButton>(ExWindowDesign.control(QString::fromLatin1(name)));
        made.Action = [this, action](PushButton &b) { (this->*action)(b); };
    };
    for (const auto &row : buttonsBeforeFields)
        makeButton(row.name, row.action);

    auto &title = createControl<TextField>(ExWindowDesign.control(QStringLiteral("TitleField")));
    title.Open = [this](TextField &f) { TitleField_Open(f); };
    title.TextChange = [this](TextField &f) { TitleField_TextChange(f); };
    auto &main = createControl<TextField>(ExWindowDesign.control(QStringLiteral("MainField")));
    main.Open = [this](TextField &f) { MainField_Open(f); };
    main.TextChange = [this](TextField &f) { MainField_TextChange(f); };
    auto &credit = createControl<TextField>(ExWindowDesign.control(QStringLiteral("CreditField")));
    credit.Open = [this](TextField &f) { CreditField_Open(f); };
    credit.TextChange = [this](TextField &f) { CreditField_TextChange(f); };

    for (const auto &row : buttonsAfterFields)
        makeButton(row.name, row.action);
}

void ExWindow::Event_Open()
{
    setLeft(600);
    setTop(45);
    // Built again while the card is up (its Format menu, the colour picker): it belongs to the
    // card as at switch-on, or one click on the card would cover it.
    if (PowerWindow *card = PowerWindow::findOpen())
        keepAbove(*card);
}

void ExWindow::PictureCommand(CardPicture place)
{
    const QString path = Services::dialogs().openFile(QStringLiteral("accept/all"));
    if (path.isEmpty())
        return;
    // Read before the card is named: a file that is no picture leaves the card as it was, and a
    // closed card closed. The card only ever shows a picture stretched to a place no larger than
    // the screen, so a larger one is brought down as it is read: a camera's photo then costs a
    // screenful of memory, and still draws sharp at any size the card is given later.
    const PictureFile::ReadResult read = PictureFile::readWithin(path, Toolkit::largestScreenArea());
    if (read.status != PictureFile::ReadResult::Status::Ok) {
        Services::dialogs().warning(pictureFailure(path, read));
        return;
    }
    PowerWindow::instance().setPicture(place, read.picture);
}

void ExWindow::ResetCommand(CardPicture place) { PowerWindow::instance().setPicture(place, QImage()); }

void ExWindow::FieldOpen(TextField &field) { field.setTextColor(PowerWindow::instance().TXcolor); }

void ExWindow::FieldTextChange(TextField &field, Label &(PowerWindow::*label)() const)
{
    // A card built again here comes up while the user types into this field: the next keys
    // belong to the field, not to the card.
    const Window::KeyboardStays keys;
    (PowerWindow::instance().*label)().setText(field.Text());
    field.setTextColor(PowerWindow::instance().TXcolor);
    (PowerWindow::instance().*label)().setTextColor(PowerWindow::instance().TXcolor);
}

void ExWindow::ExitButton_Action(PushButton &)
{
    // Switched off as the card switch does it.
    Launch::open(Launch::Launcher::CardExit, Launch::Tool::Card);
}
