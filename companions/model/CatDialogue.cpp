/*
 * Runs one turn of the cat's conversation as pure functions. reply applies the Return echo and the
 * keyword table, overlay applies the lone-question rule, the random lines, the whisker step and
 * the archive text, and respond chains the two. Only overlay draws numbers, from the RandomSource
 * it is given.
 */
#include "companions/model/CatDialogue.h"

#include "platform/model/Random.h"

namespace CatDialogue {

namespace {

// Only A to Z are lowered; full-width Latin and other scripts compare exactly.
char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

constexpr QChar carriageReturn = u'\r';
constexpr QStringView loneQuestion = u"?";
constexpr QStringView questionSuffix = u"myam";

} // namespace

bool keywordEquals(QStringView entry, QStringView keyword)
{
    if (entry.size() != keyword.size())
        return false;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (foldAscii(entry[i].unicode()) != foldAscii(keyword[i].unicode()))
            return false;
    }
    return true;
}

const CatKeyword *findKeyword(QStringView entry)
{
    for (const CatKeyword &row : keywords()) {
        if (keywordEquals(entry, row.keyword))
            return &row;
    }
    return nullptr;
}

Reply reply(const QString &entry, QStringView key, const QString &answer)
{
    Reply result{answer, std::nullopt};
    // The echo comes first, so an entry that is a keyword still ends with the keyword's reply when
    // Return is pressed.
    if (key == returnKey)
        result.answer = entry;
    if (const CatKeyword *row = findKeyword(entry)) {
        result.answer = row->reply.toString();
        result.tool = row->tool;
    }
    return result;
}

Overlay overlay(const QString &entry, const QString &answer, RandomSource &random)
{
    Overlay result{answer, 0, QString()};
    // A lone "?" skips every random line and draws only the whisker number, so "?" becomes
    // "?myam".
    if (entry == loneQuestion) {
        result.answer = entry;
        result.answer.append(questionSuffix);
    } else if (random.next() > moreTalkAbove) {
        result.answer = moreTalkLine.toString();
        if (random.next() > heartAbove)
            result.answer = heartLine.toString();
        else if (random.next() > bonitoAbove)
            result.answer = bonitoLine.toString();
    }
    result.whiskerStep = random.next() > whiskerDownAbove ? 1 : -1;
    // The addition starts with a carriage return, so each turn appends two lines to the archive.
    result.archiveAddition = carriageReturn + entry + carriageReturn + result.answer;
    return result;
}

Turn respond(const QString &entry, QStringView key, const QString &answer, RandomSource &random)
{
    const Reply first = reply(entry, key, answer);
    Overlay rest = overlay(entry, first.answer, random);
    return {first.answer, first.tool, std::move(rest.answer), rest.whiskerStep,
            std::move(rest.archiveAddition)};
}

} // namespace CatDialogue
