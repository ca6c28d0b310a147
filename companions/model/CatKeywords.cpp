/*
 * Holds the cat's keyword table as a compile-time array of views onto string literals, which
 * findKeyword searches front to back. Matching is on the whole text, so a shorter phrase such as
 * 出身 never catches a longer one such as 出身校. No keyword appears twice, so the first equal row is
 * the only one. Several phrases share one reply and tool, as the five browser words do, and WEB
 * also matches web or Web through the ASCII folding. Rows without a tool change only the answer.
 */
#include "companions/model/CatDialogue.h"

#include <array>

namespace CatDialogue {

namespace {

using Launch::Tool;

// Keyword, reply, tool opened. The launcher phrases come first.
// "？" and "！" are the full-width characters.
constexpr auto table = std::to_array<CatKeyword>({
    {u"時計", u"時計を表示しますmyam", Tool::Clock},
    {u"時間", u"時計を表示しますmyam", Tool::Clock},
    {u"ブラウザ", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"ウェブ", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"WEB", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"ホームページ", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"ブログ", u"ブラウザを起動しますmyam", Tool::Browser},
    {u"関数電卓", u"関数電卓を起動しますmyam", Tool::Calculator},
    {u"電卓", u"電卓を起動しますmyam", Tool::Calculator},
    {u"お絵描き", u"ドローソフトを起動しますmyam", Tool::Drawing},
    {u"ドロー", u"ドローソフトを起動しますmyam", Tool::Drawing},
    {u"回帰分析", u"回帰分析を起動しますmyam", Tool::Statistics},
    {u"RAVIR", u"RAVIRを起動しますmyam", Tool::Synthesizer},
    {u"シンセサイザー", u"RAVIRを起動しますmyam", Tool::Synthesizer},
    {u"好きなレスラー", u"ニャンコ仮面さんですmyam", std::nullopt},
    {u"好きな歌手", u"三毛野ミケ子さんですmyam", std::nullopt},
    {u"失敗", u"は成功のもとmyam", std::nullopt},
    {u"バグ", u"作者に連絡をお願いしますmyam", std::nullopt},
    {u"カレー", u"チキンでお願いしますmyam", std::nullopt},
    {u"好きな色", u"好きな色はレモン色ですmyam", std::nullopt},
    {u"好きな食べ物", u"私の好きな食べ物はカツオですmyam", std::nullopt},
    {u"ラーメン", u"ライスセットでお願いしますmyam", std::nullopt},
    {u"出身校", u"ニャンキョウ大学法学部myam", std::nullopt},
    {u"クイズ", u"今後実装しますmyam", std::nullopt},
    {u"もみあげ", u"もみあげてくださいmyam", std::nullopt},
    {u"フトンが", u"フットんだmyam", std::nullopt},
    {u"我が輩は", u"ネコ族であるmyam", std::nullopt},
    {u"名前", u"私の名前はruzですmyam", std::nullopt},
    {u"住所", u"あなたのマックに出張中ですmyam", std::nullopt},
    {u"年齢", u"私の年齢は1001歳ですmyam", std::nullopt},
    {u"国籍", u"私の国籍はキャット星ですmyam", std::nullopt},
    {u"出身", u"私の出身はキャット星ですmyam", std::nullopt},
    {u"趣味", u"私の趣味はハンティングですmyam", std::nullopt},
    {u"特技", u"私の特技プロレスごっこですmyam", std::nullopt},
    {u"必殺技", u"私の必殺技はキャットパンチですmyam", std::nullopt},
    {u"好みのタイプ", u"雑種系が好みですmyam", std::nullopt},
    {u"？", u"何かご質問ですかmyam", std::nullopt},
    {u"彼女", u"彼女は地球人ですmyam", std::nullopt},
    {u"愛してる", u"そうですかmyam", std::nullopt},
    {u"好きです", u"スキ焼きの方が好きですmyam", std::nullopt},
    {u"恋人は", u"地球人ですmyam", std::nullopt},
    {u"おやすみ", u"いい夢見ろよmyam", std::nullopt},
    {u"こんにちわ", u"ハローmyam", std::nullopt},
    {u"はじめまして", u"ナイストミィチューmyam", std::nullopt},
    {u"ばいばい", u"また今度myam", std::nullopt},
    {u"マジで", u"マジですmyam", std::nullopt},
    {u"ありがとう", u"謝謝myam", std::nullopt},
    {u"！", u"ドッキッ！myam", std::nullopt},
});

} // namespace

// The span covers the namespace-scope table, which lives for the whole program, so row pointers
// from findKeyword stay valid.
std::span<const CatKeyword> keywords()
{
    return table;
}

} // namespace CatDialogue
