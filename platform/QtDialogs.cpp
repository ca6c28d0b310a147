#include "platform/QtDialogs.h"

#include "platform/model/FileTypes.h"
#include "platform/PlatformLog.h"
#include "platform/Window.h"
#include "platform/model/PageSetupText.h"
#include "platform/model/SystemNames.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <utility>

namespace {

bool haveWidgets()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    qCWarning(lcPlatform) << "a dialog was asked for without a widget application";
    return false;
}

// Past this a message box would grow taller than the screen; such a text scrolls instead.
constexpr int longMessageLines = 20;
constexpr int longMessageCharacters = 2000;

bool isLongMessage(const QString &text)
{
    return text.count(QLatin1Char('\n')) >= longMessageLines || text.size() > longMessageCharacters;
}

// Every box says which program speaks: left empty, the toolkit would show the executable's name.
const QString boxTitle = QStringLiteral("Virid-TEXT VEDE");

// The window the dialog is about, which it stands centred over; none: the screen's centre.
QWidget *owner() { return Services::dialogOwner(); }

// A dialog over a window is that window's child: should the window go while the dialog is up
// (a quit from a signal closes it), the dialog goes with it and counts as cancelled. So it is
// made on the heap and deleted here only where the window has not taken it along.
template <class D>
class Over
{
public:
    template <class... Arguments>
    explicit Over(Arguments &&...arguments) : dialog(new D(std::forward<Arguments>(arguments)...))
    {
    }
    ~Over() { delete dialog.data(); }
    Over(const Over &) = delete;
    Over &operator=(const Over &) = delete;
    D *operator->() const { return dialog.data(); }
    D &operator*() const { return *dialog; }
    // Whether it is still there, and was accepted.
    bool exec() const { return dialog->exec() == QDialog::Accepted && !dialog.isNull(); }
    bool gone() const { return dialog.isNull(); }

private:
    QPointer<D> dialog;
};

void showScrollingMessage(const QString &text)
{
    const Over<QDialog> dialog(owner());
    dialog->setWindowTitle(boxTitle);
    auto *layout = new QVBoxLayout(&*dialog);
    auto *view = new QPlainTextEdit(text, &*dialog);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(view);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &*dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &*dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog->resize(480, 360);
    dialog.exec();
}

// The texts name files and quote documents: shown as they are, never read as markup, which a
// name like "m<br>br.txt" or "m&lt;b&gt;.txt" would otherwise look like to the box.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    const Over<QMessageBox> box(icon, boxTitle, text, buttons, owner());
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(defaultButton);
    box->exec();
    if (box.gone())
        return QMessageBox::NoButton;
    return box->standardButton(box->clickedButton());
}

QString nameFilter(const QString &typeFilter)
{
    return FileTypes::dialogFilters(typeFilter).join(QLatin1String(";;"));
}

void applySetup(QPrinter &printer, const QString &setupText)
{
    if (setupText.isEmpty())
        return;
    const QPageLayout layout = PageSetupText::toLayout(setupText);
    if (layout.isValid())
        printer.setPageLayout(layout);
}

// The dialog lists names as text; a name whose bytes are not UTF-8 shows as a text that the
// system reads as another file's name. Such a choice is refused, never taken for that file.
QString chosenWhole(QtDialogs &dialogs, const QString &path, const QString &refusal)
{
    if (!SystemNames::spelledLikeAnother(path))
        return path;
    dialogs.warning(refusal.arg(SystemNames::shownFileName(path)));
    return {};
}

// The encodings to read or write a text in, in a list box of their own below the file types.
QComboBox *addEncodings(QFileDialog &dialog, const QStringList &encodings)
{
    auto *box = new QComboBox(&dialog);
    box->setObjectName(QStringLiteral("encodingBox"));
    box->addItems(encodings);
    auto *label = new QLabel(QStringLiteral("文字コード:"), &dialog);
    label->setBuddy(box);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
    }
    return box;
}

const QString openRefusal =
    QStringLiteral("「%1」は、名前にこのプログラムでは扱えない文字を含むため、開けませんでした。");
const QString saveRefusal =
    QStringLiteral("「%1」は、名前にこのプログラムでは扱えない文字を含むため、保存できませんでした。");

// Saves go only to files: a pipe or a device under the chosen name is refused, with its name,
// before the dialog asks whether to replace it, and the dialog stays for another name.
class SaveDialog : public QFileDialog
{
public:
    SaveDialog(Dialogs &dialogs, const QString &filter)
        : QFileDialog(owner(), QString(), QString(), filter), dialogs(dialogs)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(QFileDialog::AcceptSave);
    }

protected:
    void accept() override
    {
        const QString path = selectedFiles().value(0);
        struct stat info {};
        if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0
            && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
            dialogs.warning(QStringLiteral("「%1」はファイルではない（パイプや装置など）ため、保存できません。")
                                .arg(SystemNames::shownFileName(path)));
            return;
        }
        QFileDialog::accept();
    }

private:
    Dialogs &dialogs;
};

} // namespace

// Every dialog gives the keyboard back, as it closes, to the window that had it; the desktop
// would hand it to a window of its own choosing.
QString QtDialogs::openFile(const QString &typeFilter)
{
    return chooseToOpen(typeFilter, nullptr).path;
}

QString QtDialogs::saveFile(const QString &typeFilter, const QString &defaultName)
{
    if (!haveWidgets())
        return {};
    const Window::KeyboardReturns keys;
    const Over<SaveDialog> dialog(*this, nameFilter(typeFilter));
    dialog->selectFile(defaultName);
    if (!dialog.exec())
        return {};
    return chosenWhole(*this, dialog->selectedFiles().value(0), saveRefusal);
}

FileChoice QtDialogs::openTextFile(const QString &typeFilter, const QStringList &encodings)
{
    return chooseToOpen(typeFilter, &encodings);
}

FileChoice QtDialogs::chooseToOpen(const QString &typeFilter, const QStringList *encodings)
{
    if (!haveWidgets())
        return {};
    const Window::KeyboardReturns keys;
    const Over<QFileDialog> dialog(owner(), QString(), QString(), nameFilter(typeFilter));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    const QComboBox *box = encodings ? addEncodings(*dialog, *encodings) : nullptr;
    const bool accepted = dialog.exec();
    if (dialog.gone())
        return {};
    openFolder = dialog->directory().absolutePath();
    if (!accepted)
        return {};
    return {chosenWhole(*this, dialog->selectedFiles().value(0), openRefusal),
            box ? box->currentIndex() : 0};
}

FileChoice QtDialogs::saveTextFile(const QString &typeFilter, const QString &folder,
                                   const QString &defaultName, const QStringList &encodings)
{
    if (!haveWidgets())
        return {};
    const Window::KeyboardReturns keys;
    const Over<SaveDialog> dialog(*this, nameFilter(typeFilter));
    // Left alone, the dialog would start in the program's working folder, and Return would
    // write the document's name there.
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    dialog->selectFile(defaultName);
    const QComboBox *box = addEncodings(*dialog, encodings);
    if (!dialog.exec())
        return {};
    return {chosenWhole(*this, dialog->selectedFiles().value(0), saveRefusal), box->currentIndex()};
}

std::optional<int> QtDialogs::chooseItem(const QString &prompt, const QStringList &items, int current)
{
    if (!haveWidgets())
        return std::nullopt;
    const Window::KeyboardReturns keys;
    const Over<QInputDialog> dialog(owner());
    dialog->setWindowTitle(boxTitle);
    dialog->setLabelText(prompt);
    dialog->setComboBoxItems(items);
    dialog->setComboBoxEditable(false);
    dialog->setTextValue(items.value(current));
    if (!dialog.exec())
        return std::nullopt;
    const qsizetype row = items.indexOf(dialog->textValue());
    return row < 0 ? std::nullopt : std::optional<int>(int(row));
}

std::optional<QColor> QtDialogs::chooseColour(const QString &prompt, const QColor &start)
{
    if (!haveWidgets())
        return std::nullopt;
    const Window::KeyboardReturns keys;
    const QColor chosen = QColorDialog::getColor(start, nullptr, prompt,
                                                 QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void QtDialogs::message(const QString &text)
{
    if (!haveWidgets())
        return;
    const Window::KeyboardReturns keys;
    if (isLongMessage(text))
        showScrollingMessage(text);
    else
        showBox(QMessageBox::Information, text, QMessageBox::Ok);
}

void QtDialogs::warning(const QString &text)
{
    if (!haveWidgets())
        return;
    const Window::KeyboardReturns keys;
    if (isLongMessage(text))
        showScrollingMessage(text);
    else
        showBox(QMessageBox::Warning, text, QMessageBox::Ok);
}

bool QtDialogs::question(const QString &text)
{
    if (!haveWidgets())
        return false;
    const Window::KeyboardReturns keys;
    return showBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

void QtDialogs::beep()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

bool QtDialogs::pageSetup(QString &setupText)
{
    if (!haveWidgets())
        return false;
    const Window::KeyboardReturns keys;
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer, setupText);
    QPageSetupDialog dialog(&printer, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setupText = PageSetupText::fromLayout(printer.pageLayout());
    return true;
}

std::unique_ptr<QPrinter> QtDialogs::print(const QString &setupText)
{
    if (!haveWidgets())
        return {};
    const Window::KeyboardReturns keys;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applySetup(*printer, setupText);
    QPrintDialog dialog(printer.get(), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return printer;
}
