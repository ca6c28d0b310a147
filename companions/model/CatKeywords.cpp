#include "companions/model/CatDialogue.h"

#include <array>

namespace CatDialogue {

namespace {

// Keyword, reply, window shown. The first fourteen rows are the launcher phrases.
// "？" and "！" are the full-width characters.
constexpr std::array<CatKeyword, 48> table{{
    {u"時計", u"時計を表示しますmyam", CatLaunch::Clock1},
    {u"時間", u"時計を表示しますmyam", CatLaunch::Clock1},
    {u"ブラウザ", u"ブラウザを起動しますmyam", CatLaunch::URLWindow},
    {u"ウェブ", u"ブラウザを起動しますmyam", CatLaunch::URLWindow},
    {u"WEB", u"ブラウザを起動しますmyam", CatLaunch::URLWindow},
    {u"ホームページ", u"ブラウザを起動しますmyam", CatLaunch::URLWindow},
    {u"ブログ", u"ブラウザを起動しますmyam", CatLaunch::URLWindow},
    {u"関数電卓", u"関数電卓を起動しますmyam", CatLaunch::CalcWindow},
    {u"電卓", u"電卓を起動しますmyam", CatLaunch::CalcWindow},
    {u"お絵描き", u"ドローソフトを起動しますmyam", CatLaunch::SizeWindow},
    {u"ドロー", u"ドローソフトを起動しますmyam", CatLaunch::SizeWindow},
    {u"回帰分析", u"回帰分析を起動しますmyam", CatLaunch::C2Window},
    {u"RAVIR", u"RAVIRを起動しますmyam", CatLaunch::RAVIR},
    {u"シンセサイザー", u"RAVIRを起動しますmyam", CatLaunch::RAVIR},
    {u"好きなレスラー", u"ニャンコ仮面さんですmyam", CatLaunch::None},
    {u"好きな歌手", u"三毛野ミケ子さんですmyam", CatLaunch::None},
    {u"失敗", u"は成功のもとmyam", CatLaunch::None},
    {u"バグ", u"作者に連絡をお願いしますmyam", CatLaunch::None},
    {u"カレー", u"チキンでお願いしますmyam", CatLaunch::None},
    {u"好きな色", u"好きな色はレモン色ですmyam", CatLaunch::None},
    {u"好きな食べ物", u"私の好きな食べ物はカツオですmyam", CatLaunch::None},
    {u"ラーメン", u"ライスセットでお願いしますmyam", CatLaunch::None},
    {u"出身校", u"ニャンキョウ大学法学部myam", CatLaunch::None},
    {u"クイズ", u"今後実装しますmyam", CatLaunch::None},
    {u"もみあげ", u"もみあげてくださいmyam", CatLaunch::None},
    {u"フトンが", u"フットんだmyam", CatLaunch::None},
    {u"我が輩は", u"ネコ族であるmyam", CatLaunch::None},
    {u"名前", u"私の名前はruzですmyam", CatLaunch::None},
    {u"住所", u"あなたのマックに出張中ですmyam", CatLaunch::None},
    {u"年齢", u"私の年齢は1001歳ですmyam", CatLaunch::None},
    {u"国籍", u"私の国籍はキャット星ですmyam", CatLaunch::None},
    {u"出身", u"私の出身はキャット星ですmyam", CatLaunch::None},
    {u"趣味", u"私の趣味はハンティングですmyam", CatLaunch::None},
    {u"特技", u"私の特技プロレスごっこですmyam", CatLaunch::None},
    {u"必殺技", u"私の必殺技はキャットパンチですmyam", CatLaunch::None},
    {u"好みのタイプ", u"雑種系が好みですmyam", CatLaunch::None},
    {u"？", u"何かご質問ですかmyam", CatLaunch::None},
    {u"彼女", u"彼女は地球人ですmyam", CatLaunch::None},
    {u"愛してる", u"そうですかmyam", CatLaunch::None},
    {u"好きです", u"スキ焼きの方が好きですmyam", CatLaunch::None},
    {u"恋人は", u"地球人ですmyam", CatLaunch::None},
    {u"おやすみ", u"いい夢見ろよmyam", CatLaunch::None},
    {u"こんにちわ", u"ハローmyam", CatLaunch::None},
    {u"はじめまして", u"ナイストミィチューmyam", CatLaunch::None},
    {u"ばいばい", u"また今度myam", CatLaunch::None},
    {u"マジで", u"マジですmyam", CatLaunch::None},
    {u"ありがとう", u"謝謝myam", CatLaunch::None},
    {u"！", u"ドッキッ！myam", CatLaunch::None},
}};

} // namespace

std::span<const CatKeyword> keywords()
{
    return table;
}

} // namespace CatDialogue
