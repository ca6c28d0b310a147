/*
 * Installs a note-player factory that builds recording players and puts the earlier factory back
 * when the scope ends. Every player built writes to the same two shared lists: note events go to
 * the journal, and requests to read sound go to loads.
 */
#include "support/NotePlayerFakes.h"

namespace {

class RecordingNotePlayer : public NotePlayer
{
public:
    RecordingNotePlayer(std::shared_ptr<QStringList> journal, std::shared_ptr<QStringList> loads)
        : journal(std::move(journal)), loads(std::move(loads)) {}
    // Logging on destruction shows when a window let go of its player. The list is held by
    // shared_ptr, so the write still lands after ScopedNotePlayers is gone.
    ~RecordingNotePlayer() override { *journal << QStringLiteral("gone"); }

    void setInstrument(int instrument) override { *journal << QStringLiteral("instrument %1").arg(instrument); }
    // Velocity 0 is logged as a note-off: playNote(60, 0) gives "off 60", and playNote(60, 64)
    // gives "on 60 64".
    void playNote(int note, int velocity) override
    {
        *journal << (velocity == 0 ? QStringLiteral("off %1").arg(note)
                                   : QStringLiteral("on %1 %2").arg(note).arg(velocity));
    }
    void allNotesOff() override { *journal << QStringLiteral("all off"); }
    void load() override { *loads << QStringLiteral("load"); }
    void preloadInstrument(int instrument) override { *loads << QStringLiteral("preload %1").arg(instrument); }

private:
    std::shared_ptr<QStringList> journal;
    std::shared_ptr<QStringList> loads;
};

} // namespace

ScopedNotePlayers::ScopedNotePlayers()
{
    // The lambda captures copies of the shared pointers, so players built later keep both lists
    // alive.
    previous = Services::setNotePlayers([journal = journal, loads = loads] { return std::make_unique<RecordingNotePlayer>(journal, loads); });
}

ScopedNotePlayers::~ScopedNotePlayers() { Services::setNotePlayers(std::move(previous)); }
