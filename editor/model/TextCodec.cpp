/*
 * Reads file bytes in an encoding the user names, and keeps the places of a file's special codes
 * in step with edits, undo and redo. decode() with a chosen encoding uses detection, the detecting
 * decode() or decodeAs(), as each choice allows. FileCodes::edited() and restore() take out, move
 * and put back the rising `exceptions` places. CodeKeeper groups those edits into steps that
 * follow the text area's undo history, so that an undo or a redo gives the characters it brings
 * back their places again.
 */
#include "editor/model/TextCodec.h"

#include "editor/model/TextCodecConverters.h"
#include "editor/model/TextCodecReading.h"

#include <algorithm>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcTextCodec, "vede.editor")

namespace TextCodec {

namespace {

// Comparator for std::lower_bound over the places, which are kept rising by place.
bool placeBefore(const std::pair<qsizetype, quint32> &e, qsizetype place) { return e.first < place; }

// Text in the Latin alphabet has a zero in the high half of most UTF-16 units.
bool zerosSayBigEndian(QByteArrayView bytes, bool bigEndianAsked)
{
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    // Counts zero bytes at even and odd offsets in whole pairs, leaving out an odd last byte.
    // Example: 41 00 42 00 gives even 0 and odd 2, so the order is little-endian.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    return evenZeros == oddZeros ? bigEndianAsked : evenZeros > oddZeros;
}

// The reading named by the user, where detection finds the same encoding or its JIS X 0213 form.
std::optional<DecodedText> detectedAs(const QByteArray &bytes, Encoding a, Encoding b)
{
    // Only the reading wanted is made: a large file read in another costs no second reading.
    Detection found = detect(bytes);
    // Detection's pick counts only when it is one of the two forms named; anything else leaves the
    // caller to read in the chosen encoding.
    if (found.encoding == a || found.encoding == b)
        return decodeDetected(bytes, std::move(found));
    return std::nullopt;
}

} // namespace

std::optional<DecodedText> decode(const QByteArray &bytes, Encoding chosen)
{
    switch (chosen) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        // Both UTF-8 choices are read the same way, with or without a mark.
        return decodeAs(bytes, Encoding::Utf8Bom);
    case Encoding::ShiftJis:
    case Encoding::ShiftJis2004:
        if (auto found = detectedAs(bytes, Encoding::ShiftJis, Encoding::ShiftJis2004))
            return found;
        // Detection chose something else, so the bytes are read in plain Shift_JIS, as the user
        // named it.
        return decodeAs(bytes, Encoding::ShiftJis);
    case Encoding::EucJp:
    case Encoding::EucJis2004:
        if (auto found = detectedAs(bytes, Encoding::EucJp, Encoding::EucJis2004))
            return found;
        return decodeAs(bytes, Encoding::EucJp);
    case Encoding::Windows1252:
        return decodeAs(bytes, Encoding::Windows1252);
    case Encoding::Iso2022Jp: {
        if (auto found = detectedAs(bytes, Encoding::Iso2022Jp, Encoding::Iso2022Jp))
            return found;
        // Plain ASCII is ISO-2022-JP too; the converter writes it from then on.
        if (!isAscii(bytes) || bytes.contains('\x1b'))
            return std::nullopt;
        // Pure ASCII without an escape reads the same in UTF-8; only the encoding is renamed, so
        // that a save writes ISO-2022-JP.
        DecodedText ascii = decodeAs(bytes, Encoding::Utf8);
        ascii.encoding = Encoding::Iso2022Jp;
        return ascii;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        // With a mark, the detecting decode() takes the byte order from it.
        if (bytes.startsWith(utf16LEBom) || bytes.startsWith(utf16BEBom))
            return decode(bytes);
        const bool bigEndian = zerosSayBigEndian(bytes, chosen == Encoding::Utf16BE);
        // A mark in the chosen order is put in front so that the detecting decode() reads in that
        // order; withoutMark then makes a save leave the mark out.
        DecodedText read = decode((bigEndian ? utf16BEBom : utf16LEBom).toByteArray() + bytes);
        read.fileCodes.withoutMark = true;
        return read;
    }
    }
    // Reached only for a value outside the enum's names.
    return std::nullopt;
}

std::vector<std::pair<qsizetype, quint32>> FileCodes::edited(qsizetype at, qsizetype removed,
                                                             qsizetype added)
{
    followEdits();
    // from is the first place at or after at, and to is the first at or after at + removed, so
    // [from, to) are the edited characters. Example: with places 3, 7 and 12, edited(5, 4, 1)
    // takes 7 (handed back as 2) and moves 12 to 9.
    auto from = std::lower_bound(exceptions.begin(), exceptions.end(), at, placeBefore);
    auto to = std::lower_bound(from, exceptions.end(), at + removed, placeBefore);
    std::vector<std::pair<qsizetype, quint32>> taken(from, to);
    for (auto &place : taken)
        place.first -= at;
    from = exceptions.erase(from, to);
    for (; from != exceptions.end(); ++from)
        from->first += added - removed;
    return taken;
}

void FileCodes::restore(qsizetype at, const std::vector<std::pair<qsizetype, quint32>> &places)
{
    if (places.empty())
        return;
    auto from = std::lower_bound(exceptions.begin(), exceptions.end(), at, placeBefore);
    // The places must be rising and counted from at, as edited() hands them back, so that
    // inserting them as one block at the lower bound keeps the whole list rising.
    from = exceptions.insert(from, places.begin(), places.end());
    for (auto it = from; it != from + qsizetype(places.size()); ++it)
        it->first += at;
}

qsizetype CodeKeeper::growth(const Edits &step)
{
    qsizetype grown = 0;
    for (const Edit &edit : step)
        grown += edit.added - edit.removed;
    return grown;
}

std::pair<qsizetype, qsizetype> CodeKeeper::extent(const Edits &step)
{
    qsizetype from = 0, to = 0;
    bool any = false;
    for (const Edit &edit : step) {
        // Maps an earlier bound through this edit: past the removed span it shifts by the growth;
        // inside the edit it is held to the end of what was added.
        const auto moved = [&](qsizetype place) {
            if (place >= edit.at + edit.removed)
                return place + edit.added - edit.removed;
            return std::min(place, edit.at + edit.added);
        };
        // Example: typing 3 characters at 5 and then 2 at 8 gives 5..8, then 5..10.
        from = any ? std::min(moved(from), edit.at) : edit.at;
        to = any ? std::max(moved(to), edit.at + edit.added) : edit.at + edit.added;
        any = true;
    }
    return {from, to};
}

bool CodeKeeper::undo(FileCodes &codes, Edits &step, qsizetype at, qsizetype removed,
                      qsizetype added)
{
    // The text area may report more than the step changed, never less.
    const auto [from, to] = extent(step);
    // An undo shrinks the text by the step's growth and must cover the step's span; anything else
    // means the two histories no longer match.
    if (growth(step) != removed - added || at > from || at + removed < to)
        return false;
    // Going backwards, each edit is replayed with added and removed swapped, and the places it
    // took are put back.
    for (auto edit = step.rbegin(); edit != step.rend(); ++edit) {
        codes.edited(edit->at, edit->added, edit->removed);
        codes.restore(edit->at, edit->taken);
    }
    return true;
}

bool CodeKeeper::redo(FileCodes &codes, Edits &step, qsizetype at, qsizetype removed,
                      qsizetype added)
{
    const auto [from, to] = extent(step);
    if (growth(step) != added - removed || at > from || at + added < to)
        return false;
    // Taking the places again renews what a later undo restores.
    for (Edit &edit : step)
        edit.taken = codes.edited(edit.at, edit.removed, edit.added);
    return true;
}

void CodeKeeper::edited(FileCodes &codes, qsizetype at, qsizetype removed, qsizetype added,
                        Step step)
{
    // Enough for any undo a person makes; the oldest go first.
    constexpr size_t kept = 10000;
    if (step == Step::Undone || step == Step::Redone) {
        std::vector<Edits> &from = step == Step::Undone ? undoable : redoable;
        std::vector<Edits> &to = step == Step::Undone ? redoable : undoable;
        if (!from.empty()) {
            Edits &last = from.back();
            if (step == Step::Undone ? undo(codes, last, at, removed, added)
                                     : redo(codes, last, at, removed, added)) {
                to.push_back(std::move(last));
                from.pop_back();
                return;
            }
        }
        // A step no longer known here: its characters take the usual codes.
        codes.edited(at, removed, added);
        // Both stacks are emptied, so no later undo or redo is matched against a history that is
        // out of step.
        clear();
        return;
    }
    std::vector<std::pair<qsizetype, quint32>> taken = codes.edited(at, removed, added);
    // A new edit makes the undone steps unreachable, so they are dropped.
    redoable.clear();
    if (step == Step::Cleared) {
        undoable.clear();
        return;
    }
    if (step == Step::Joined && !undoable.empty()) {
        Edits &joined = undoable.back();
        Edit &last = joined.back();
        // Runs of typing, Delete and BackSpace make one edit.
        const bool typing = removed == 0 && at == last.at + last.added;
        // deleting is Delete at the same place again, each time removing what followed; backing is
        // BackSpace, ending where the last removal began.
        const bool deleting = last.added == 0 && added == 0 && at == last.at;
        const bool backing = last.added == 0 && added == 0 && at + removed == last.at;
        if (typing || deleting) {
            // Newly deleted characters followed the ones already removed, so their places move
            // past those; for typing nothing was removed and taken is empty.
            for (auto &place : taken)
                place.first += last.removed;
            last.taken.insert(last.taken.end(), taken.begin(), taken.end());
            last.added += added;
            last.removed += removed;
        } else if (backing) {
            for (auto &place : last.taken)
                place.first += removed;
            // The removed characters came before the earlier ones, so those places shift and the
            // new ones go first; the edit now begins at at.
            last.taken.insert(last.taken.begin(), taken.begin(), taken.end());
            last.at = at;
            last.removed += removed;
        } else {
            // Any other edit joins the step as an edit of its own and is undone with it.
            joined.push_back({at, removed, added, std::move(taken)});
        }
        return;
    }
    // kept counts steps, not edits: a joined step can hold any number of edits.
    if (undoable.size() == kept)
        undoable.erase(undoable.begin());
    undoable.push_back({{at, removed, added, std::move(taken)}});
}

} // namespace TextCodec
