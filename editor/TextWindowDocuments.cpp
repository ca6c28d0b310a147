#include "editor/TextWindow.h"

#include "shared/Application.h"
#include "shared/Launch.h"
#include "editor/SaveChanges.h"
#include "editor/model/DocumentFile.h"
#include "editor/model/EncodingChoice.h"
#include "platform/Services.h"
#include "platform/model/AtomicWrite.h"
#include "platform/model/SystemNames.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

Q_LOGGING_CATEGORY(lcDocuments, "vede.documents")

// Messages quote the name wherever it could read as another (a newline, a control byte).
QString fileNameOf(const QString &path) { return SystemNames::shownFileName(path); }

// Whether something other than a file (a folder, a pipe, a device) is under the name. A save
// never writes there, and refuses it before any question about the file.
bool notAFile(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

QString encodingName(TextCodec::Encoding encoding) { return EncodingChoice::nameOf(encoding); }

// The folder a file's name leads to, as the system resolves it (links and `..` among its
// folders): Save As starts there. As written where the system cannot resolve it.
QString folderOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
    char resolved[PATH_MAX];
    if (::realpath(folder.constData(), resolved))
        return QFile::decodeName(resolved);
    return QFile::decodeName(folder);
}

QString lineEndingName(TextCodec::LineEnding ending)
{
    switch (ending) {
    case TextCodec::LineEnding::LF: return QStringLiteral("LF");
    case TextCodec::LineEnding::CRLF: return QStringLiteral("CRLF");
    case TextCodec::LineEnding::CR: return QStringLiteral("CR");
    }
    return QString();
}

QString lineList(const std::vector<qsizetype> &lines)
{
    QStringList numbers;
    for (qsizetype line : lines)
        numbers << QString::number(line);
    return numbers.join(QStringLiteral("、"));
}

// Asks before a text goes to UTF-8 for a character its encoding cannot hold; readIn: the
// encoding is the one the file was read in, not one chosen for this save.
QString cannotHoldQuestion(const QString &target, TextCodec::Encoding encoding, bool readIn,
                           const TextCodec::EncodeResult &encoded)
{
    QString character;
    if (!encoded.unheld.isEmpty()) {
        const char32_t code = encoded.unheld.toUcs4().value(0);
        // The character itself may not show (a control, a lone surrogate): its code goes beside it.
        character = QStringLiteral("%1 行目の「%2」（U+%3）")
                        .arg(QString::number(encoded.unheldLine),
                             QChar::isPrint(code) ? encoded.unheld : QStringLiteral("�"),
                             QStringLiteral("%1").arg(quint32(code), 4, 16, QLatin1Char('0')).toUpper());
    } else {
        character = QStringLiteral("書けない文字");
    }
    const bool utf8 = encoding == TextCodec::Encoding::Utf8 || encoding == TextCodec::Encoding::Utf8Bom;
    if (utf8)
        return QStringLiteral("「%1」の %2 は %3 で書けません。� に置き換えて保存しますか？"
                              "（「いいえ」で保存せず、テキストはこのウィンドウに残ります）")
            .arg(fileNameOf(target), character, encodingName(encoding));
    const QString how = readIn ? QStringLiteral("「%1」は %2 で読み込みましたが、")
                               : QStringLiteral("「%1」を %2 で保存しようとしましたが、");
    return (how + QStringLiteral("%3 は %2 で書けません。UTF-8 で保存しますか？"
                                 "（「いいえ」で保存せず、テキストはこのウィンドウに残ります）"))
        .arg(fileNameOf(target), encodingName(encoding), character);
}

// Tells the user a file cannot be opened, and says so in the log.
void refuse(const QString &path, const QString &message)
{
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    qCWarning(lcDocuments).noquote() << QStringLiteral("cannot open %1: %2").arg(SystemNames::quoted(path), line);
    Services::dialogs().warning(message);
}

// The file's text, in the encoding the user chose where there is one, after asking about a file
// that is very large or not text; nothing when the user declined or the file could not be read
// (the user has been told why).
std::optional<DocumentFile::ReadResult> readForEditing(
    const QString &path, std::optional<TextCodec::Encoding> chosen = std::nullopt)
{
    using Status = DocumentFile::ReadResult::Status;
    qint64 limit = TextWindow::ComfortableDocumentBytes;
    auto binaryFiles = DocumentFile::BinaryFiles::Refuse;
    Dialogs &dialogs = Services::dialogs();
    const QString name = fileNameOf(path);
    const QString notAFile = QStringLiteral("「%1」はファイルではない（パイプや装置など）ため、開けませんでした。").arg(name);
    for (;;) {
        DocumentFile::ReadResult read = DocumentFile::read(path, limit, binaryFiles, chosen);
        switch (read.status) {
        case Status::Ok:
            return read;
        case Status::TooLarge:
            if (!dialogs.question(
                    QStringLiteral("「%1」は %2 MB %3、編集するには大き過ぎます。"
                                   "開くとメモリが足りなくなることがあります。開きますか？")
                        .arg(name,
                             QString::number(double(read.unsized ? limit : read.fileSize) / (1024 * 1024), 'f', 1),
                             read.unsized ? QStringLiteral("を超えていて") : QStringLiteral("あり"))))
                return std::nullopt;
            // A file whose size the system does not give may run on: past a larger limit the
            // user is asked again, so no reading is without one.
            limit = !read.unsized ? DocumentFile::NoSizeLimit
                    : limit > DocumentFile::NoSizeLimit / 4 ? DocumentFile::NoSizeLimit - 1
                                                            : limit * 4;
            break;
        case Status::Binary:
            if (!dialogs.question(
                    QStringLiteral("「%1」はテキストファイルではないようです（NUL 文字を含みます）。"
                                   "開いて保存すると、内容が変わってしまうことがあります。開きますか？")
                        .arg(name)))
                return std::nullopt;
            binaryFiles = DocumentFile::BinaryFiles::Accept;
            break;
        case Status::Missing:
            refuse(path, QStringLiteral("「%1」が見つかりません。").arg(name));
            return std::nullopt;
        case Status::NotAFile:
            refuse(path, notAFile);
            return std::nullopt;
        case Status::EmptiedByReading:
            refuse(path, QStringLiteral("「%1」は読むと中身が消えてしまうファイル（カーネルのメッセージなど）のため、開けませんでした。")
                             .arg(name));
            return std::nullopt;
        case Status::NotInEncoding:
            refuse(path, QStringLiteral("「%1」は %2 として読めませんでした。")
                             .arg(name, EncodingChoice::nameOf(chosen.value_or(TextCodec::Encoding::Utf8))));
            return std::nullopt;
        case Status::Unreadable:
            // A folder, or links that lead round in a circle, is no file either; the system's
            // reason follows.
            if (read.systemError == EISDIR || read.systemError == ELOOP) {
                refuse(path, notAFile + QLatin1Char('\n') + read.errorText);
                return std::nullopt;
            }
            refuse(path, QStringLiteral("「%1」を開けませんでした。\n%2").arg(name, read.errorText));
            return std::nullopt;
        }
    }
}

// Whether the text holds characters that the text area turns into line breaks: the paragraph
// and line separators and the two it uses to mark frames.
bool holdsBreakCharacters(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
            return true;
    }
    return false;
}

// Tells the user when saving the text as it now stands would not give the file back as it was,
// and where a save cut off midway left the file's old text, or the text it was writing.
void noticeChanges(const QString &path, const TextCodec::DecodedText &decoded)
{
    QStringList notes;
    if (decoded.unreadBytes > 0)
        notes << QStringLiteral("%1 として開きましたが、%2 バイトが読めませんでした。"
                                "読めなかったバイトは � で示し、そのままにしておけば保存しても元のとおりに書き戻します。")
                     .arg(encodingName(decoded.encoding), QString::number(decoded.unreadBytes));
    if (decoded.mixedLineEndings)
        notes << QStringLiteral("改行コードが混在しています。保存すると %1 に揃えます。")
                     .arg(lineEndingName(decoded.lineEnding));
    if (holdsBreakCharacters(decoded.text))
        notes << QStringLiteral("この画面では段落区切りなどの一部の文字がそのまま扱えません。"
                                "保存すると改行に置き換わります。");
    QStringList kept;
    for (const QString &copy : AtomicWrite::keptByCutOffSave(path))
        kept << QStringLiteral("「%1」").arg(SystemNames::quoted(copy));
    if (!kept.isEmpty())
        notes << QStringLiteral("保存が途中で止まったことがあり、内容が壊れているかもしれません。"
                                "その保存の前の内容は%1に残してあります。")
                     .arg(kept.join(QStringLiteral("、")));
    // The file holds its old text whole; what the user was saving is only in that copy.
    QStringList written;
    for (const QString &copy : AtomicWrite::writtenByCutOffSave(path))
        written << QStringLiteral("「%1」").arg(SystemNames::quoted(copy));
    if (!written.isEmpty())
        notes << QStringLiteral("保存が途中で止まったことがあり、ファイルはその保存の前の内容のままです。"
                                "保存しようとした内容は%1に残してあります（途中までかもしれません）。")
                     .arg(written.join(QStringLiteral("、")));
    if (!notes.isEmpty())
        Services::dialogs().message(QStringLiteral("「%1」について：\n").arg(fileNameOf(path))
                                    + notes.join(QLatin1Char('\n')));
}

// New documents open at the size start-up has settled on; before it, a smaller one.
void placeNewWindow(TextWindow &window)
{
    window.setTop(45);
    if (Application::largeLayout()) {
        window.setWidth(545);
        window.setHeight(549);
    } else {
        window.setLeft(6);
        window.setWidth(450);
        window.setHeight(430);
    }
}

} // namespace

bool TextWindow::FileNew_Action()
{
    placeNewWindow(create());
    return false;
}

bool TextWindow::FileOpen_Action()
{
    Dispatch::catchAll([] {
        const FileChoice chosen = Services::dialogs().openTextFile(QString(), EncodingChoice::forReading());
        const QString &path = chosen.path;
        if (path.isEmpty())
            return;
        // Read first: a window is made, and bound to the file, only for a text it holds.
        const std::optional<TextCodec::Encoding> named = EncodingChoice::readingAt(chosen.encoding);
        auto read = readForEditing(path, named);
        if (!read)
            return;
        TextWindow &window = TextWindow::create();
        window.bindTo(path, read->decoded, read->stamp);
        if (named)
            window.binding().encodingNamed();
        // Text put in by the program counts as a change, as any text put in by code does.
        window.binding().textChanged();
        placeNewWindow(window);
        const Services::DialogsOver over(window);
        noticeChanges(path, read->decoded);
    });
    return false;
}

bool TextWindow::FileReopen_Action()
{
    Dispatch::catchAll([this] {
        const Services::DialogsOver over(*this);
        // Only a text as its file holds it is read again: nothing typed is lost.
        if (!document.asOnDisk()) {
            Services::dialogs().beep();
            return;
        }
        const QString path = document.file();
        const std::optional<int> row = Services::dialogs().chooseItem(
            QStringLiteral("「%1」を読み直す文字コード:").arg(fileNameOf(path)),
            EncodingChoice::forReading(), EncodingChoice::readingRowOf(document.encoding()));
        if (!row)
            return;
        auto read = readForEditing(path, EncodingChoice::readingAt(*row));
        if (!read)
            return;
        // The program's own text stays a change, as it was.
        const bool marked = document.modified();
        bindTo(path, read->decoded, read->stamp);
        document.encodingNamed();
        if (marked)
            document.textChanged();
        noticeChanges(path, read->decoded);
    });
    return false;
}

bool TextWindow::FileSave_Action()
{
    SaveFile(Title(), false);
    return false;
}

bool TextWindow::FileSaveAs_Action()
{
    SaveFile(Title(), true);
    return false;
}

bool TextWindow::SaveFile(const QString &defaultName, bool saveAs)
{
    bool written = false;
    Dispatch::catchAll([&] {
        const Services::DialogsOver over(*this);
        const bool choose = !document.hasFile() || saveAs;
        QString target = document.file();
        TextCodec::Encoding encoding = document.encoding();
        if (choose) {
            // Beside the document, as every editor's Save As; a new one where Open last stood.
            const FileChoice chosen = Services::dialogs().saveTextFile(
                QStringLiteral("text"),
                document.hasFile() ? folderOf(target) : Services::dialogs().lastOpenFolder(), defaultName,
                EncodingChoice::forWriting(encoding));
            target = chosen.path;
            encoding = EncodingChoice::writingAt(encoding, chosen.encoding);
            // A cancelled dialog writes nothing, also where the document has a file.
            if (target.isEmpty())
                return;
        }
        if (notAFile(target)) {
            Services::dialogs().warning(
                QStringLiteral("「%1」はファイルではない（フォルダ、パイプや装置など）ため、保存できませんでした。")
                    .arg(fileNameOf(target)));
            return;
        }
        if (!choose && document.changedOnDisk() && DocumentFile::stampOf(target).exists) {
            // Another program wrote the file since it was read here: its work is not lost
            // without asking.
            if (!Services::dialogs().question(
                    QStringLiteral("「%1」は、ここで開いた後にほかのプログラムによって変更されています。"
                                   "上書きしますか？（「いいえ」で保存を取りやめます）")
                        .arg(fileNameOf(target))))
                return;
        }
        const QString text = TextField().Text();
        TextCodec::EncodeResult encoded =
            TextCodec::encode(text, encoding, document.lineEnding(), document.fileCodesFor(encoding));
        if (encoded.status == TextCodec::EncodeResult::Status::CannotHold) {
            // Nothing is written in another encoding unasked; "No" keeps the text in the window.
            if (!Services::dialogs().question(cannotHoldQuestion(
                    target, encoding, encoding == document.encoding(), encoded)))
                return;
            encoded = TextCodec::encodeAsUtf8(text, document.lineEnding(), document.fileCodesFor(encoding));
        }
        // Only a file that is still the one read or written here takes the time a failed save
        // gives it; another program's change is still asked about.
        const bool asDocumentHasIt = target == document.file() && !document.changedOnDisk();
        // Into another encoding, an unread byte that would join what stands beside it is left out
        // only where the user lets it, before anything is written.
        const bool otherEncoding = encoding != document.encoding()
                                   || encoded.status == TextCodec::EncodeResult::Status::AsUtf8;
        if (otherEncoding && !encoded.leftOutLines.empty()
            && !Services::dialogs().question(
                QStringLiteral("「%1」を %2 で保存すると、%3 行目の読めなかったバイトは隣の文字と合わさって"
                               "別の文字として読まれるため、書き戻さずに省きます。保存しますか？"
                               "（「いいえ」で保存を取りやめます）")
                    .arg(fileNameOf(target), encodingName(encoded.encoding),
                         lineList(encoded.leftOutLines))))
            return;
        const DocumentFile::WriteResult result = DocumentFile::write(target, std::move(encoded));
        if (result.status != DocumentFile::WriteResult::Status::Ok) {
            if (result.timeMoved && asDocumentHasIt)
                document.fileTimeMoved(result.stamp);
            // The old file, the title and the unsaved state stay as they were.
            Services::dialogs().warning(
                QStringLiteral("「%1」を保存できませんでした。\n%2").arg(fileNameOf(target), result.errorText));
            return;
        }
        document.savedAs(target, result.encoding, result.fileCodes, result.stamp);
        setTitle(document.title());
        written = true;
        QStringList notes;
        if (result.detectedAs && document.tellMisreading())
            // The bytes are right in their encoding; only a later guess could read them wrong.
            notes << QStringLiteral("「%1」は %2 のまま保存しました。ただし、文字コードを自動判別して開き直すと "
                                    "%3 として読まれ、別の文字に見えます。開くときは %2 を指定してください。")
                         .arg(fileNameOf(target), encodingName(result.encoding),
                              encodingName(*result.detectedAs));
        if (result.encodingChanged() && result.unreadKept > 0)
            notes << QStringLiteral("「%1」を %2 で保存しました。読めなかった %3 バイトは、元のバイトのまま書き戻しました。")
                         .arg(fileNameOf(target), encodingName(result.encoding),
                              QString::number(result.unreadKept));
        if (!result.leftOutLines.empty() && !otherEncoding)
            notes << QStringLiteral("「%1」の %2 行目の読めなかったバイトは、隣の文字と合わさって別の文字として"
                                    "読まれるため、書き戻さずに省きました。")
                         .arg(fileNameOf(target), lineList(result.leftOutLines));
        if (!notes.isEmpty())
            Services::dialogs().message(notes.join(QLatin1Char('\n')));
    });
    return written;
}

bool TextWindow::Event_CancelClose(bool appQuitting)
{
    // Should the check itself fail, a document with unsaved work stays open.
    bool keepOpen = document.modified();
    Dispatch::catchAll([&] {
        // A quit asks every window, the drawing too, before any goes; only a close of this
        // window alone takes its tools with it. A drawing kept by its own close check keeps
        // this document too.
        if (!appQuitting && !Launch::settle(Launch::Launcher::CloseCheck)) {
            keepOpen = true;
            return;
        }
        if (!document.modified()) {
            keepOpen = false;
            return;
        }

        // The prompt names no document: with several changed, the one it asks about comes to
        // the front first and the prompt stands over it.
        Show();
        QPointer<SaveChanges> prompt = &SaveChanges::instance();
        prompt->ShowModal(this);
        const std::optional<SaveAnswer> answer =
            prompt && prompt->isOpen() ? prompt->answer() : std::optional<SaveAnswer>();
        if (!answer) {
            // The prompt went without an answer: staying open loses nothing.
            keepOpen = true;
        } else {
            switch (*answer) {
            case SaveAnswer::Cancel:
                // The prompt stays hidden for the next close.
                keepOpen = true;
                return;
            case SaveAnswer::DontSave: keepOpen = false; break;
            case SaveAnswer::Save:
                // A save that did not write (dialog cancelled, write failed) keeps the window.
                keepOpen = !SaveFile(Title(), false);
                break;
            }
        }
        SaveChanges::closeIfOpen();
    });
    return keepOpen;
}

void TextWindow::Event_Close()
{
    Dispatch::catchAll([] { Launch::settle(Launch::Launcher::DocumentClosed); });
}

TextWindow *TextWindow::openDocumentWindow(const QString &path,
                                           std::optional<TextCodec::Encoding> chosen)
{
    auto read = readForEditing(path, chosen);
    if (!read)
        return nullptr;
    TextWindow &window = create();
    window.bindTo(path, read->decoded, read->stamp);
    if (chosen)
        window.document.encodingNamed();
    const Services::DialogsOver over(window);
    noticeChanges(path, read->decoded);
    return &window;
}

bool TextWindow::openFileHere(const QString &path, std::optional<TextCodec::Encoding> chosen)
{
    const Services::DialogsOver over(*this);
    auto read = readForEditing(path, chosen);
    if (!read)
        return false;
    bindTo(path, read->decoded, read->stamp);
    if (chosen)
        document.encodingNamed();
    // Text put in by the program counts as a change, as any text put in by code does.
    document.textChanged();
    noticeChanges(path, read->decoded);
    return true;
}

void TextWindow::bindTo(const QString &path, TextCodec::DecodedText &decoded,
                        const DocumentFile::Stamp &stamp)
{
    // Binding comes after the text, whose setting counts as a change: the window shows the file
    // as it stands.
    TextField().setText(decoded.text);
    document.bind(path, decoded.encoding, decoded.lineEnding, std::move(decoded.fileCodes), stamp);
    setTitle(document.title());
}
