#include "platform/Services.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPrinter>
#include <utility>

namespace {

// Minimal backends; the full ones replace these.
class QuietSpeech : public Speech
{
public:
    void speak(const QString &, Voice) override {}
};

class NoShell : public Shell
{
public:
    CommandResult run(const QString &) override { return {}; }
};

class NoProcesses : public ProcessRunner
{
public:
    CommandResult run(const QString &, const QStringList &) override { return {}; }
};

class NoScripts : public ScriptRunner
{
public:
    void run(const QString &, const QStringList &) override {}
};

class NoLauncher : public AppLauncher
{
public:
    bool launch(const QString &) override { return false; }
};

class BasicDialogs : public Dialogs
{
public:
    QString openFile(const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &) override { return {}; }
    std::optional<QColor> chooseColour(const QString &, const QColor &) override { return {}; }
    void message(const QString &text) override
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QMessageBox::information(nullptr, QString(), text);
    }
    bool question(const QString &) override { return false; }
    void beep() override { QApplication::beep(); }
    bool pageSetup(QString &) override { return false; }
    std::unique_ptr<QPrinter> print(const QString &) override { return {}; }
};

class SystemFonts : public Fonts
{
public:
    SystemFonts() : families(QFontDatabase::families()) {}
    int count() const override { return int(families.size()); }
    QString name(int index) const override { return families.value(index); }

private:
    QStringList families;
};

template <class Interface, class Default>
std::unique_ptr<Interface> &slot()
{
    static std::unique_ptr<Interface> service = std::make_unique<Default>();
    return service;
}

} // namespace

namespace Services {

Speech &speech() { return *slot<Speech, QuietSpeech>(); }
Shell &shell() { return *slot<Shell, NoShell>(); }
ProcessRunner &processes() { return *slot<ProcessRunner, NoProcesses>(); }
ScriptRunner &scripts() { return *slot<ScriptRunner, NoScripts>(); }
AppLauncher &launcher() { return *slot<AppLauncher, NoLauncher>(); }
Dialogs &dialogs() { return *slot<Dialogs, BasicDialogs>(); }
Fonts &fonts() { return *slot<Fonts, SystemFonts>(); }

std::unique_ptr<Speech> setSpeech(std::unique_ptr<Speech> s) { return std::exchange(slot<Speech, QuietSpeech>(), std::move(s)); }
std::unique_ptr<Shell> setShell(std::unique_ptr<Shell> s) { return std::exchange(slot<Shell, NoShell>(), std::move(s)); }
std::unique_ptr<ProcessRunner> setProcesses(std::unique_ptr<ProcessRunner> s) { return std::exchange(slot<ProcessRunner, NoProcesses>(), std::move(s)); }
std::unique_ptr<ScriptRunner> setScripts(std::unique_ptr<ScriptRunner> s) { return std::exchange(slot<ScriptRunner, NoScripts>(), std::move(s)); }
std::unique_ptr<AppLauncher> setLauncher(std::unique_ptr<AppLauncher> s) { return std::exchange(slot<AppLauncher, NoLauncher>(), std::move(s)); }
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> s) { return std::exchange(slot<Dialogs, BasicDialogs>(), std::move(s)); }
std::unique_ptr<Fonts> setFonts(std::unique_ptr<Fonts> s) { return std::exchange(slot<Fonts, SystemFonts>(), std::move(s)); }

std::unique_ptr<NotePlayer> makeNotePlayer()
{
    class Silent : public NotePlayer
    {
    public:
        void setInstrument(int) override {}
        void playNote(int, int) override {}
    };
    return std::make_unique<Silent>();
}

} // namespace Services
