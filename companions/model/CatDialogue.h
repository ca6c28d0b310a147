#pragma once

#include "shared/model/Tools.h"

#include <QLine>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>

class RandomSource;

// A phrase, the cat's reply and, for a launcher phrase, the tool it opens: the cat's window has
// the launch table open it, the engine only says which.
struct CatKeyword
{
    QStringView keyword;
    QStringView reply;
    std::optional<Launch::Tool> tool;
};

// What the cat says back to each key typed into its entry. Widget-free: it is given the
// entry's text (without the key just pressed), the key and the answer's text, and returns
// what the window changes. One pass is `reply` (Return echo and keyword table) and then,
// unless the launched window closed the cat, `overlay` (the "?" rule, the random lines,
// the whisker step and the archive).
namespace CatDialogue {

// The key text of Return (and Enter): carriage return.
inline constexpr QStringView returnKey = u"\r";

// The texts the cat's window starts with and the lines its face parts say.
inline constexpr QStringView entryAtOpen = u"Type here!";
inline constexpr QStringView answerAtOpen = u"How are you today?";
inline constexpr QStringView leftEyeLine = u"最近花粉症気味なんだmyam";
inline constexpr QStringView rightEyeLine = u"実はコンタクト入れてるmyam";
inline constexpr QStringView noseLine = u"Alas!";
inline constexpr QStringView answerPressedLine = u"Hello!";
inline constexpr QStringView answerEnteredLine = u"Please type me!";

// The random lines and their strict thresholds, drawn in this order.
inline constexpr QStringView moreTalkLine = u"もっとお話しましょうmyam";
inline constexpr QStringView heartLine = u"♥";
inline constexpr QStringView bonitoLine = u"カツオ食べたいmyam";
inline constexpr double moreTalkAbove = 0.95;
inline constexpr double heartAbove = 0.99;
inline constexpr double bonitoAbove = 0.9;
inline constexpr double whiskerDownAbove = 0.5;

// The rows, in the order they are tested.
std::span<const CatKeyword> keywords();

// Whole-text equality in which ASCII letters match either case; nothing else is folded,
// so the full-width "？" and the one-byte "?" stay different.
bool keywordEquals(QStringView entry, QStringView keyword);

// The first row whose keyword equals the entry, or null.
const CatKeyword *findKeyword(QStringView entry);

struct Reply
{
    QString answer;                         // the answer after the echo and the keyword row
    std::optional<Launch::Tool> tool;       // opened after `answer` is written
};

// Steps 1 and 2: Return echoes the entry; a keyword writes its reply and names its window.
Reply reply(const QString &entry, QStringView key, const QString &answer);

struct Overlay
{
    QString answer;                 // the answer the pass leaves
    int whiskerStep = 0;            // +1 (down) or -1 (up), for both whisker lines' outer ends
    QString archiveAddition;        // CR + entry + CR + answer
};

// Steps 3 to 5, on the answer `reply` left. Draws r1 (not for a lone "?"), r2 only when
// r1 > 0.95, r3 only when also r2 <= 0.99, and always r4 for the whiskers, in that order.
Overlay overlay(const QString &entry, const QString &answer, RandomSource &random);

struct Turn
{
    QString keywordAnswer;                  // to write before `tool` is opened
    std::optional<Launch::Tool> tool;
    QString answer;                         // the new answer
    int whiskerStep = 0;
    QString archiveAddition;
};

// A whole pass, for callers that need not open a window between its halves.
Turn respond(const QString &entry, QStringView key, const QString &answer, RandomSource &random);

// The outer ends of the two whisker lines; only the Y1 values ever move.
struct Whiskers
{
    static constexpr QLine leftAtOpen{7, 139, 60, 132};
    static constexpr QLine rightAtOpen{207, 135, 153, 132};

    int leftY1 = leftAtOpen.y1();
    int rightY1 = rightAtOpen.y1();

    void walk(int step)
    {
        leftY1 += step;
        rightY1 += step;
    }
};

} // namespace CatDialogue
