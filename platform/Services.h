#pragma once

// The doors to the outside services that tests fake: each service is a small interface with a
// real backend (the default) and a fake that tests install with Services::set*(). The web viewer
// (platform/HTMLViewer), the random source (platform/model/Random.h) and start-up's report that
// it has settled (app/Startup.cpp reads the clock) have doors of their own.

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;
class Window;

enum class Voice { Default, Japanese };

class Speech
{
public:
    virtual ~Speech() = default;
    // Synchronous; silent and harmless without an engine or audio device.
    virtual void speak(const QString &text, Voice voice) = 0;
};

struct CommandResult
{
    QString output;         // standard output and standard error, as read
    bool started = false;   // the program could be started
    bool timedOut = false;  // ended after the bounded wait; output is what was read by then
    QByteArray bytes = {};  // the output's bytes as read, for callers that decode it themselves
    QString cutNote = {};   // the line saying the output was cut (also ending `output`), or empty
};

class Shell
{
public:
    virtual ~Shell() = default;
    // Runs a command line through /bin/sh -c, standard input from /dev/null, bounded wait.
    virtual CommandResult run(const QString &commandLine) = 0;
    // The same run for a command whose output nobody reads: it goes to /dev/null, so a
    // command that prints without end costs no memory while the bounded wait runs.
    virtual void runDiscardingOutput(const QString &commandLine) { run(commandLine); }
};

class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;
    // Runs a program with an argument list, no shell; standard input from /dev/null.
    virtual CommandResult run(const QString &program, const QStringList &arguments) = 0;
};

class ScriptRunner
{
public:
    virtual ~ScriptRunner() = default;
    // Runs a script file with its arguments and waits (bounded); a missing script does nothing.
    virtual void run(const QString &scriptPath, const QStringList &arguments) = 0;
};

class AppLauncher
{
public:
    virtual ~AppLauncher() = default;
    // Starts the program that stands for "open -a <appName>" (e.g. "Safari.app"), detached.
    // False when nothing could be started (reported on stderr).
    virtual bool launch(const QString &appName) = 0;
};

// A file named in a dialog that offers a list of encodings beside the name, and the one chosen.
struct FileChoice
{
    QString path;      // empty when cancelled
    int encoding = 0;  // the row of the list the dialog was given
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // Filter: file type names separated by ';' ("accept/all", "text", "accept/all;rtf",
    // "image/jpeg", empty). An empty result means cancelled.
    virtual QString openFile(const QString &typeFilter) = 0;
    virtual QString saveFile(const QString &typeFilter, const QString &defaultName) = 0;
    // The same dialogs for a text, with the encodings (by name) to read or write it in offered
    // beside the file's name, the first chosen at first.
    virtual FileChoice openTextFile(const QString &typeFilter, const QStringList &)
    {
        return {openFile(typeFilter)};
    }
    // Save As starts in `folder` (empty: wherever the toolkit starts) with `defaultName` offered.
    virtual FileChoice saveTextFile(const QString &typeFilter, const QString &folder,
                                    const QString &defaultName, const QStringList &)
    {
        (void)folder;
        return {saveFile(typeFilter, defaultName)};
    }
    // The folder the Open dialog showed when it last closed; empty before it has been shown.
    virtual QString lastOpenFolder() const { return {}; }
    // Asks for one of the items, `current` chosen at first; its row, or nothing when cancelled.
    virtual std::optional<int> chooseItem(const QString &, const QStringList &, int)
    {
        return std::nullopt;
    }
    // Returns the chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> chooseColour(const QString &prompt, const QColor &start) = 0;
    virtual void message(const QString &text) = 0;
    // Tells the user something failed (a file not read or not written): a warning, not a note.
    virtual void warning(const QString &text) { message(text); }
    // Asks a yes/no question; true for yes.
    virtual bool question(const QString &text) = 0;
    virtual void beep() = 0;
    // Edits a page setup text in place; false when cancelled (the text is then unchanged).
    virtual bool pageSetup(QString &setupText) = 0;
    // Asks where to print; the printer is set up from the page setup text (empty: defaults).
    // Nothing when cancelled.
    virtual std::unique_ptr<QPrinter> print(const QString &setupText) = 0;
};

class Fonts
{
public:
    virtual ~Fonts() = default;
    virtual int count() const = 0;
    virtual QString name(int index) const = 0;
};

class NotePlayer
{
public:
    virtual ~NotePlayer() = default;
    virtual void setInstrument(int instrument) = 0;      // 1..128; others ignored
    virtual void playNote(int note, int velocity) = 0;   // velocity 0 ends the note
    virtual void allNotesOff() {}
    // Reads the sound, off the GUI thread; until then notes are silent. Asked once the player's
    // window is on screen, never by start-up.
    virtual void load() {}
    // Loads an instrument's samples (1..128) off the GUI thread, so the first note on it waits
    // for nothing; kept for after load() when asked before.
    virtual void preloadInstrument(int instrument) { (void)instrument; }
};

// One reading of the wall clock: the local date and time and the locale's short texts of it.
struct ClockReading
{
    QDateTime local;
    QString shortDate;
    QString shortTime;
};

class Clock
{
public:
    virtual ~Clock() = default;
    virtual ClockReading now() = 0;
};

namespace Services {

// While one lives, the dialogs asked are about `window`: they stand centred over it, as Linux
// dialogs with a parent do. One about another window inside it takes over until it ends.
class DialogsOver
{
public:
    explicit DialogsOver(Window &window);
    ~DialogsOver();
    DialogsOver(const DialogsOver &) = delete;
    DialogsOver &operator=(const DialogsOver &) = delete;

private:
    QPointer<QWidget> previous;
};

// The window the dialogs now asked are about; null when none (they stand at the screen's centre).
QWidget *dialogOwner();

Speech &speech();
Shell &shell();
ProcessRunner &processes();
ScriptRunner &scripts();
AppLauncher &launcher();
Dialogs &dialogs();
Fonts &fonts();
Clock &clock();

// Each setter installs a service and returns the previous one (tests put it back).
std::unique_ptr<Speech> setSpeech(std::unique_ptr<Speech> service);
std::unique_ptr<Shell> setShell(std::unique_ptr<Shell> service);
std::unique_ptr<ProcessRunner> setProcesses(std::unique_ptr<ProcessRunner> service);
std::unique_ptr<ScriptRunner> setScripts(std::unique_ptr<ScriptRunner> service);
std::unique_ptr<AppLauncher> setLauncher(std::unique_ptr<AppLauncher> service);
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> service);
std::unique_ptr<Fonts> setFonts(std::unique_ptr<Fonts> service);
std::unique_ptr<Clock> setClock(std::unique_ptr<Clock> service);

// Makes a note player for one synthesizer window on the program's one engine; silent where no
// sound can be had, and until a player's load() has loaded the engine.
std::unique_ptr<NotePlayer> makeNotePlayer();
// Replaces what makeNotePlayer() makes (tests: recording fakes, an engine rendering to a buffer);
// an empty function restores the real players. Returns the previous one.
using NotePlayerFactory = std::function<std::unique_ptr<NotePlayer>()>;
NotePlayerFactory setNotePlayers(NotePlayerFactory factory);

} // namespace Services
