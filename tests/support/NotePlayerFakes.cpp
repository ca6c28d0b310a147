#include "support/NotePlayerFakes.h"

namespace {

class RecordingNotePlayer : public NotePlayer
{
public:
    explicit RecordingNotePlayer(std::shared_ptr<QStringList> journal) : journal(std::move(journal)) {}
    ~RecordingNotePlayer() override { *journal << QStringLiteral("gone"); }

    void setInstrument(int instrument) override { *journal << QStringLiteral("instrument %1").arg(instrument); }
    void playNote(int note, int velocity) override
    {
        *journal << (velocity == 0 ? QStringLiteral("off %1").arg(note)
                                   : QStringLiteral("on %1 %2").arg(note).arg(velocity));
    }
    void allNotesOff() override { *journal << QStringLiteral("all off"); }

private:
    std::shared_ptr<QStringList> journal;
};

} // namespace

ScopedNotePlayers::ScopedNotePlayers()
{
    previous = Services::setNotePlayers([journal = journal] { return std::make_unique<RecordingNotePlayer>(journal); });
}

ScopedNotePlayers::~ScopedNotePlayers() { Services::setNotePlayers(std::move(previous)); }
