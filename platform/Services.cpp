/*
 * Holds each outside service in a process-wide slot that starts as the real backend. The setters
 * swap a slot and hand back the old service. The dialog owner is a guarded pointer that
 * DialogsOver scopes nest over, each restoring the outer window when it ends. Note players come
 * from a replaceable factory, which falls back to the real player when empty.
 */
#include "platform/Services.h"

#include "platform/DesktopLauncher.h"
#include "platform/EspeakSpeech.h"
#include "platform/FileScripts.h"
#include "platform/FluidNotePlayer.h"
#include "platform/ProcessShell.h"
#include "platform/QtDialogs.h"
#include "platform/SystemClock.h"
#include "platform/SystemFonts.h"
#include "platform/RunnerProcesses.h"
#include "platform/Window.h"

#include <utility>

namespace {

// Each Interface and Default pair gets its own function-local static, made on first use; a getter
// and its setter name the same pair, so both reach one object. A setter called before any getter
// still builds the default first and returns it.
template <class Interface, class Default>
std::unique_ptr<Interface> &slot()
{
    static std::unique_ptr<Interface> service = std::make_unique<Default>();
    return service;
}

} // namespace

namespace Services {

namespace {
// Guarded, so a window destroyed while a scope still names it reads back as null, and the dialogs
// then stand at the screen's centre.
QPointer<QWidget> owner;
}

// The outer owner is kept and put back by the destructor, so scopes must end in the reverse order
// of their making.
DialogsOver::DialogsOver(Window &window) : previous(owner) { owner = &window; }

DialogsOver::~DialogsOver() { owner = previous; }

QWidget *dialogOwner() { return owner; }

Speech &speech() { return *slot<Speech, EspeakSpeech>(); }
Shell &shell() { return *slot<Shell, ProcessShell>(); }
ProcessRunner &processes() { return *slot<ProcessRunner, RunnerProcesses>(); }
ScriptRunner &scripts() { return *slot<ScriptRunner, FileScripts>(); }
AppLauncher &launcher() { return *slot<AppLauncher, DesktopLauncher>(); }
Dialogs &dialogs() { return *slot<Dialogs, QtDialogs>(); }
Fonts &fonts() { return *slot<Fonts, SystemFonts>(); }
Clock &clock() { return *slot<Clock, SystemClock>(); }

std::unique_ptr<Speech> setSpeech(std::unique_ptr<Speech> s) { return std::exchange(slot<Speech, EspeakSpeech>(), std::move(s)); }
std::unique_ptr<Shell> setShell(std::unique_ptr<Shell> s) { return std::exchange(slot<Shell, ProcessShell>(), std::move(s)); }
std::unique_ptr<ProcessRunner> setProcesses(std::unique_ptr<ProcessRunner> s) { return std::exchange(slot<ProcessRunner, RunnerProcesses>(), std::move(s)); }
std::unique_ptr<ScriptRunner> setScripts(std::unique_ptr<ScriptRunner> s) { return std::exchange(slot<ScriptRunner, FileScripts>(), std::move(s)); }
std::unique_ptr<AppLauncher> setLauncher(std::unique_ptr<AppLauncher> s) { return std::exchange(slot<AppLauncher, DesktopLauncher>(), std::move(s)); }
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> s) { return std::exchange(slot<Dialogs, QtDialogs>(), std::move(s)); }
std::unique_ptr<Fonts> setFonts(std::unique_ptr<Fonts> s) { return std::exchange(slot<Fonts, SystemFonts>(), std::move(s)); }
std::unique_ptr<Clock> setClock(std::unique_ptr<Clock> s) { return std::exchange(slot<Clock, SystemClock>(), std::move(s)); }

namespace {
NotePlayerFactory notePlayers;
}

std::unique_ptr<NotePlayer> makeNotePlayer()
{
    // An empty factory, as at start or after setNotePlayers({}), makes a new real player on each
    // call.
    return notePlayers ? notePlayers() : std::make_unique<FluidNotePlayer>();
}

NotePlayerFactory setNotePlayers(NotePlayerFactory factory) { return std::exchange(notePlayers, std::move(factory)); }

} // namespace Services
