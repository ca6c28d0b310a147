/*
 * Test doubles for each service record every call in public lists and answer from queues the test
 * fills. A queued answer comes first; for the shell and processes a responder comes next, then a
 * default, and dialogs fall back to an empty or negative answer. Every dialog call except beep
 * also records the current dialog owner. ScopedFakes installs all eight through the Services
 * setters, keeps raw pointers to the fakes that Services now holds, and puts the earlier services
 * back when it ends.
 */
#include "support/Fakes.h"

#include "platform/model/PageSetupText.h"

#include <QPrinter>

void FakeSpeech::speak(const QString &text, Voice voice)
{
    spoken.append({text, voice});
}

// Queued results are used up first. The responder is asked only once the queue is empty, and
// defaultResult only when neither applies.
CommandResult FakeShell::run(const QString &commandLine)
{
    commandLines.append(commandLine);
    if (!results.isEmpty())
        return results.dequeue();
    if (responder)
        return responder(commandLine);
    return defaultResult;
}

void FakeShell::runDiscardingOutput(const QString &commandLine)
{
    // The line is recorded here and again in commandLines through run, which also uses up a queued
    // result.
    discardedOutputOf.append(commandLine);
    run(commandLine);
}

CommandResult FakeProcesses::run(const QString &program, const QStringList &arguments)
{
    calls.append({program, arguments});
    if (!results.isEmpty())
        return results.dequeue();
    if (responder)
        return responder(program, arguments);
    return defaultResult;
}

void FakeScripts::run(const QString &scriptPath, const QStringList &arguments)
{
    calls.append({scriptPath, arguments});
}

bool FakeLauncher::launch(const QString &appName)
{
    launched.append(appName);
    return answer;
}

QString FakeDialogs::openFile(const QString &typeFilter)
{
    owners.append(Services::dialogOwner());
    openFilters.append(typeFilter);
    return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
}

QString FakeDialogs::saveFile(const QString &typeFilter, const QString &defaultName)
{
    owners.append(Services::dialogOwner());
    saveFilters.append(typeFilter);
    saveDefaultNames.append(defaultName);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
}

// The encodings are recorded here, while openFile records the owner and filter and takes the path
// answer; the encoding answer defaults to index 0.
FileChoice FakeDialogs::openTextFile(const QString &typeFilter, const QStringList &encodings)
{
    openEncodings.append(encodings);
    const QString path = openFile(typeFilter);
    return {path, encodingAnswers.isEmpty() ? 0 : encodingAnswers.dequeue()};
}

FileChoice FakeDialogs::saveTextFile(const QString &typeFilter, const QString &folder,
                                     const QString &defaultName, const QStringList &encodings)
{
    saveEncodings.append(encodings);
    saveFolders.append(folder);
    const QString path = saveFile(typeFilter, defaultName);
    return {path, encodingAnswers.isEmpty() ? 0 : encodingAnswers.dequeue()};
}

std::optional<int> FakeDialogs::chooseItem(const QString &prompt, const QStringList &items, int current)
{
    owners.append(Services::dialogOwner());
    itemPrompts.append(prompt);
    itemLists.append(items);
    itemCurrents.append(current);
    return itemAnswers.isEmpty() ? std::nullopt : itemAnswers.dequeue();
}

std::optional<QColor> FakeDialogs::chooseColour(const QString &prompt, const QColor &start)
{
    owners.append(Services::dialogOwner());
    colourPrompts.append(prompt);
    colourStarts.append(start);
    return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.dequeue();
}

void FakeDialogs::message(const QString &text)
{
    owners.append(Services::dialogOwner());
    messages.append(text);
}

void FakeDialogs::warning(const QString &text)
{
    owners.append(Services::dialogOwner());
    messages.append(text);
    // A warning lands in messages as well, so a check of messages sees both kinds.
    warnings.append(text);
}

bool FakeDialogs::question(const QString &text)
{
    owners.append(Services::dialogOwner());
    questions.append(text);
    // With nothing queued, the answer is no.
    return !questionAnswers.isEmpty() && questionAnswers.dequeue();
}

void FakeDialogs::beep()
{
    ++beeps;
}

bool FakeDialogs::pageSetup(QString &setupText)
{
    owners.append(Services::dialogOwner());
    // The text is recorded as passed in, before any answer replaces it. An empty queue or a queued
    // nullopt leaves it unchanged and returns false.
    pageSetupTexts.append(setupText);
    if (pageSetupAnswers.isEmpty())
        return false;
    const std::optional<QString> answer = pageSetupAnswers.dequeue();
    if (!answer)
        return false;
    setupText = *answer;
    return true;
}

std::unique_ptr<QPrinter> FakeDialogs::print(const QString &setupText)
{
    owners.append(Services::dialogOwner());
    printSetupTexts.append(setupText);
    // A missing or empty path gives no printer; any other path gets high-resolution PDF output at
    // that path.
    const QString path = printAnswers.isEmpty() ? QString() : printAnswers.dequeue();
    if (path.isEmpty())
        return {};
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    // As the real print dialog, the printer starts from the page setup it is given.
    if (const QPageLayout layout = PageSetupText::toLayout(setupText); layout.isValid())
        printer->setPageLayout(layout);
    return printer;
}

ClockReading FakeClock::now()
{
    ++readings;
    // The hour has no leading zero, so 9:05 reads "9:05" and 14:15 reads "14:15". Each call also
    // counts in readings.
    return {time, time.date().toString(QStringLiteral("yyyy/MM/dd")),
            time.time().toString(QStringLiteral("H:mm"))};
}

ScopedFakes::ScopedFakes()
{
    auto newSpeech = std::make_unique<FakeSpeech>();
    // The pointer is taken before the fake moves into Services, and the setter hands back the
    // service it displaced for the destructor.
    speech = newSpeech.get();
    oldSpeech = Services::setSpeech(std::move(newSpeech));

    auto newShell = std::make_unique<FakeShell>();
    shell = newShell.get();
    oldShell = Services::setShell(std::move(newShell));

    auto newProcesses = std::make_unique<FakeProcesses>();
    processes = newProcesses.get();
    oldProcesses = Services::setProcesses(std::move(newProcesses));

    auto newScripts = std::make_unique<FakeScripts>();
    scripts = newScripts.get();
    oldScripts = Services::setScripts(std::move(newScripts));

    auto newLauncher = std::make_unique<FakeLauncher>();
    launcher = newLauncher.get();
    oldLauncher = Services::setLauncher(std::move(newLauncher));

    auto newDialogs = std::make_unique<FakeDialogs>();
    dialogs = newDialogs.get();
    oldDialogs = Services::setDialogs(std::move(newDialogs));

    auto newFonts = std::make_unique<FakeFonts>();
    fonts = newFonts.get();
    oldFonts = Services::setFonts(std::move(newFonts));

    auto newClock = std::make_unique<FakeClock>();
    clock = newClock.get();
    oldClock = Services::setClock(std::move(newClock));
}

ScopedFakes::~ScopedFakes()
{
    // Each setter gets back the service that the constructor displaced.
    Services::setSpeech(std::move(oldSpeech));
    Services::setShell(std::move(oldShell));
    Services::setProcesses(std::move(oldProcesses));
    Services::setScripts(std::move(oldScripts));
    Services::setLauncher(std::move(oldLauncher));
    Services::setDialogs(std::move(oldDialogs));
    Services::setFonts(std::move(oldFonts));
    Services::setClock(std::move(oldClock));
}
