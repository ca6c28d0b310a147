#pragma once

// Fakes for every outside service, for tests. Typical use:
//
//     ScopedFakes fakes;                          // installs all fakes, restores on scope exit
//     fakes.dialogs->openAnswers << "/tmp/a.txt"; // the next openFile() returns it
//     ... drive the window ...
//     QCOMPARE(fakes.speech->spoken.size(), 1);
//     QCOMPARE(fakes.speech->spoken[0].text, QString("こんにちは"));
//
// Every fake records what it was asked; the ones that answer take their answers from queues
// (first in, first out). An empty queue gives the "cancelled" / "nothing" answer.

#include "platform/Services.h"
#include "support/NotePlayerFakes.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

struct SpokenLine
{
    QString text;
    Voice voice = Voice::Default;
};

class FakeSpeech : public Speech
{
public:
    void speak(const QString &text, Voice voice) override;

    QList<SpokenLine> spoken;
};

class FakeShell : public Shell
{
public:
    CommandResult run(const QString &commandLine) override;
    void runDiscardingOutput(const QString &commandLine) override;

    QStringList commandLines;          // every command line run, in order
    QStringList discardedOutputOf;     // the command lines among them whose output was not read
    QQueue<CommandResult> results;     // scripted answers; when empty, `defaultResult`
    CommandResult defaultResult{QString(), true, false};
    // Optional: computes the answer from the command line (used when `results` is empty).
    std::function<CommandResult(const QString &)> responder;
};

struct ProcessCall
{
    QString program;
    QStringList arguments;
};

class FakeProcesses : public ProcessRunner
{
public:
    CommandResult run(const QString &program, const QStringList &arguments) override;

    QList<ProcessCall> calls;
    QQueue<CommandResult> results;     // scripted answers; when empty, `defaultResult`
    CommandResult defaultResult{QString(), true, false};
    std::function<CommandResult(const QString &, const QStringList &)> responder;
};

struct ScriptCall
{
    QString path;
    QStringList arguments;
};

class FakeScripts : public ScriptRunner
{
public:
    void run(const QString &scriptPath, const QStringList &arguments) override;

    QList<ScriptCall> calls;
};

class FakeLauncher : public AppLauncher
{
public:
    bool launch(const QString &appName) override;

    QStringList launched;              // every name asked for, in order
    bool answer = true;                // what launch() returns
};

class FakeDialogs : public Dialogs
{
public:
    QString openFile(const QString &typeFilter) override;
    QString saveFile(const QString &typeFilter, const QString &defaultName) override;
    // The path from openAnswers or saveAnswers, with the row from encodingAnswers (empty: 0).
    FileChoice openTextFile(const QString &typeFilter, const QStringList &encodings) override;
    FileChoice saveTextFile(const QString &typeFilter, const QString &folder,
                            const QString &defaultName, const QStringList &encodings) override;
    QString lastOpenFolder() const override { return openFolder; }
    std::optional<int> chooseItem(const QString &prompt, const QStringList &items, int current) override;
    std::optional<QColor> chooseColour(const QString &prompt, const QColor &start) override;
    void message(const QString &text) override;
    void warning(const QString &text) override;
    bool question(const QString &text) override;
    void beep() override;
    bool pageSetup(QString &setupText) override;
    std::unique_ptr<QPrinter> print(const QString &setupText) override;

    // Answers. Empty queue: cancel (empty path, no colour, "no", page setup unchanged, no printer).
    QQueue<QString> openAnswers;               // a path, or "" for cancel
    QQueue<QString> saveAnswers;               // a path, or "" for cancel
    QQueue<std::optional<QColor>> colourAnswers;  // a colour, or std::nullopt for cancel
    QQueue<bool> questionAnswers;
    QQueue<int> encodingAnswers;               // the row of the encodings a file dialog offered
    QQueue<std::optional<int>> itemAnswers;    // a row of chooseItem()'s list, or nullopt for cancel
    QQueue<std::optional<QString>> pageSetupAnswers;  // the new setup text, or nullopt for cancel
    // A PDF file path: print() returns a QPrinter writing PDF there, set up from a readable page
    // setup text; "" or empty queue: cancel.
    QQueue<QString> printAnswers;
    QString openFolder;                        // where the Open dialog last stood

    // Records.
    QStringList openFilters;                   // filter of each openFile() call
    QStringList saveFilters;                   // filter of each saveFile() call
    QStringList saveDefaultNames;              // default name of each saveFile() call
    QStringList saveFolders;                   // the folder each saveTextFile() starts in
    QList<QStringList> openEncodings;          // the encodings each openTextFile() offered
    QList<QStringList> saveEncodings;          // the encodings each saveTextFile() offered
    QStringList itemPrompts;                   // the prompt of each chooseItem() call
    QList<QStringList> itemLists;              // its items
    QList<int> itemCurrents;                   // and the row chosen at first
    QStringList colourPrompts;
    QList<QColor> colourStarts;
    QStringList messages;                      // every message, warnings included
    QStringList warnings;                      // the messages shown as warnings
    QStringList questions;
    int beeps = 0;
    QStringList pageSetupTexts;                // the text each pageSetup() call was given
    QStringList printSetupTexts;               // the setup text each print() call was given
    // The window each dialog was about (Services::dialogOwner()), in the order asked.
    QList<const QWidget *> owners;
};

class FakeFonts : public Fonts
{
public:
    FakeFonts() = default;
    explicit FakeFonts(QStringList names) : names(std::move(names)) {}
    int count() const override { return int(names.size()); }
    QString name(int index) const override { return names.value(index); }

    QStringList names;
};

// A clock that stands still at `time` until a test moves it. Its short forms are fixed
// ("yyyy/MM/dd", "H:mm") whatever the machine's locale.
class FakeClock : public Clock
{
public:
    ClockReading now() override;
    void advance(qint64 seconds) { time = time.addSecs(seconds); }

    QDateTime time{QDate(2024, 4, 1), QTime(10, 10, 0)};
    int readings = 0;                  // how often now() was asked
};

// Installs a fresh fake for each service on construction and puts the previous services back
// on destruction. The pointers stay valid for the object's lifetime.
class ScopedFakes
{
public:
    ScopedFakes();
    ~ScopedFakes();
    ScopedFakes(const ScopedFakes &) = delete;
    ScopedFakes &operator=(const ScopedFakes &) = delete;

    FakeSpeech *speech = nullptr;
    FakeShell *shell = nullptr;
    FakeProcesses *processes = nullptr;
    FakeScripts *scripts = nullptr;
    FakeLauncher *launcher = nullptr;
    FakeDialogs *dialogs = nullptr;
    FakeFonts *fonts = nullptr;
    FakeClock *clock = nullptr;
    // Note players that record, so no audio device opens and no soundfont loads.
    ScopedNotePlayers notePlayers;

private:
    std::unique_ptr<Speech> oldSpeech;
    std::unique_ptr<Shell> oldShell;
    std::unique_ptr<ProcessRunner> oldProcesses;
    std::unique_ptr<ScriptRunner> oldScripts;
    std::unique_ptr<AppLauncher> oldLauncher;
    std::unique_ptr<Dialogs> oldDialogs;
    std::unique_ptr<Fonts> oldFonts;
    std::unique_ptr<Clock> oldClock;
};
