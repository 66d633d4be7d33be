// Sample data for battles and scenes started from the field: the handlers' talks before and after a
// battle, and the sample world's scripts for a practice battle with the companion, a doll that jumps out
// of a bush, a villager who sees dolls off into the wild, the doll box notice, the doll maker's companion
// choice, the tailor's costumes, the teacher's accessory and skill card, the shrine maiden's
// reincarnation, the name giver, the village scribe, the second-hand dealer, the ways that make the
// village and the cave visited places, and the network terminal.
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/field_gen.h"

namespace mkdata {

namespace {

constexpr std::uint16_t kNext = 33;
constexpr std::uint16_t kEnd = 32;  // a jump past the page: the program ends

// Handlers 1-4 talk with 501-503, 511-513, 521-523 and 531-533: before the battle, beaten, the
// handler's own win.
void AddHandlerTalks(DataSet& set) {
    struct HandlerTalks {
        const char* name;
        std::vector<std::string> before, beaten, won;
    };
    const HandlerTalks talks[4] = {
        {"ミナト", {"目が 合ったね！\\n人形勝負だ！"}, {"まいった……\\nきみ 強いね。"}, {"へへっ\\nぼくの 勝ちだね！"}},
        {"カエデ", {"旅の 途中なの。\\n腕試しに 付き合って！"}, {"いい 勝負だったわ。\\nまた どこかで。"},
         {"まだまだね。\\n出直して いらっしゃい。"}},
        {"トウマ", {"この道を 通るなら\\nおれを 倒してからだ！"}, {"くっ……\\n通って いいぞ。"},
         {"この道は まだ\\nきみには 早いな。"}},
        {"シズカ", {"洞窟の 奥へ 行きたいの？\\nなら 力を 見せて。"}, {"……認めるわ。\\n気をつけて 進んで。"},
         {"今の きみでは\\n奥へは 行けないわ。"}},
    };
    for (int h = 0; h < 4; ++h) {
        const int base = 501 + 10 * h;
        AddTalk(set, base, talks[h].name, 0, talks[h].before);
        AddTalk(set, base + 1, talks[h].name, 0, talks[h].beaten);
        AddTalk(set, base + 2, talks[h].name, 0, talks[h].won);
    }
}

void AddWorldScripts(DataSet& set) {
    // 2304, the companion in the house (object 893): a practice battle, or another time.
    AddTalk(set, 2304, "", 0, {"\\qが こちらを 見ている。\\n練習試合を しますか？"});
    AddTalk(set, 2305, "", 0, {"いい 練習に なった！"});
    AddTalk(set, 2306, "", 0, {"\\qは 少し さびしそうだ。"});
    AddScript(set, 2304, {
                             {5, 0, 2304, 1, 4},  // yes / no: no to slot 4
                             {14},                // the practice battle
                             {5, 0, 2305},
                             {0},
                             {5, 0, 2306},
                             {0},
                         });
    // 202, a bush on the road (object 120): a doll jumps out; after a loss a consoling word instead of
    // the trip back home. The bush is gone afterwards either way.
    AddTalk(set, 210, "", 0, {"草むらが ガサガサ 揺れている……\\n人形が 飛び出してきた！"});
    AddTalk(set, 211, "", 0, {"逃げられてしまった……\\n次は きっと 大丈夫。"});
    AddScript(set, 202, {
                            {5, 0, 210},
                            {12, 0, 6, kNext, 4, 0, 4},  // species 6, style 0, level 4; a loss to slot 4
                            {8},                         // the bush goes away
                            {0},
                            {8},
                            {5, 0, 211},
                            {0},
                        });
    // 120, the villager who sees dolls off into the wild (object 120 in the village, beside the doll box
    // notice where dolls are kept). Before the doll choice she says that a doll let go never comes back
    // and that the last doll stays with the player; she asks again with the chosen doll's name, saying
    // that its accessory goes back to the bag, before she lets it go. The last doll, or one whose
    // accessory the bag cannot take, stays, and she says why.
    AddTalk(set, 2310, "見送り屋", 0,
            {"人形を 預けるなら となりの\\n掲示板から ボックスへ どうぞ。", kTalkNextPage,
             "わたしは 人形を 野に 帰す 見送り屋。\\n帰した 子は 二度と 戻らないよ。", kTalkNextPage,
             "ただ 最後の 一体だけは 帰せないよ。\\n旅の 道連れだからね。", kTalkNextPage,
             "野に 帰したい 子が いるかい？"});
    AddTalk(set, 2311, "見送り屋", 0,
            {"\\dを 野に 帰すと もう 二度と\\n会えないよ。", kTalkNextPage,
             "持たせている 装飾品が あれば\\n道具袋に 返しておくよ。", kTalkNextPage, "本当に いいかい？"});
    AddTalk(set, 2312, "見送り屋", 0, {"\\dは 野に 帰っていった。\\n元気でね……"});
    AddTalk(set, 2313, "見送り屋", 0, {"そうかい。\\nまた おいで。"});
    AddTalk(set, 2319, "見送り屋", 0,
            {"\\dは 帰せないよ。\\n最後の 一体か、装飾品が 道具袋に", kTalkNextPage,
             "入りきらない 子は 帰せないんだ。"});
    AddScript(set, 120, {
                            {5, 0, 2310, 1, 6},  // no: slot 6
                            {18, 0, 6},          // the doll choice; a cancel to slot 6
                            {5, 0, 2311, 1, 6},  // asked again with its name; no: slot 6
                            {41, 0, 8},          // let go, its accessory into the bag; it stays: slot 8
                            {5, 0, 2312},
                            {0},
                            {5, 0, 2313},
                            {0},
                            {5, 0, 2319},
                            {0},
                        });
    // 121, the doll box notice (object 121 in the village).
    AddTalk(set, 2314, "", 0, {"人形預かり所の 掲示板だ。\\nボックスを 開きますか？"});
    AddScript(set, 121, {{5, 0, 2314, 1, kEnd}, {25}, {0}});
    // 1110, a villager who gives the player two dolls of her own (object 110 in the village), once.
    AddTalk(set, 2316, "村人", 2, {"旅に 出るのね。\\nこの子たちも 連れて いって。"});
    AddTalk(set, 2317, "村人", 2, {"その子たちを よろしくね。"});
    AddScript(set, 1110, {
                             {9, 0, 112, 7},             // given before: to slot 7
                             {5, 0, 2316},
                             {19, 0, 4, 0, 5, 1, kEnd},  // species 4, style 0, level 5, met here
                             {19, 0, 2, 0, 5, 1, kEnd},  // and species 2
                             {6, 0, 112, 1},
                             {6, 0, 3, 1},               // the doll book is offered from now on
                             {0},
                             {5, 0, 2317},
                             {0},
                         });
    // 1111, the doll maker (object 111 in the village): the companion chosen from the doll book each
    // time, and a doll made of the first one chosen.
    AddTalk(set, 2320, "人形師", 2, {"人形図鑑から 好きな 子を 選んでごらん。\\nはじめての 子は 人形に して あげよう。"});
    AddTalk(set, 2321, "人形師", 2, {"\\qの 人形だ。\\n大事に してやってくれ。"});
    AddTalk(set, 2322, "人形師", 2, {"\\qか。\\nいい 相棒を 選んだね。"});
    AddTalk(set, 2323, "人形師", 2, {"気が 向いたら また おいで。"});
    AddScript(set, 1111, {
                             {5, 0, 2320, 1, 10},       // no: slot 10
                             {38, 0, 10},               // the companion choice; a cancel to slot 10
                             {9, 0, 113, 7},            // a doll made before: to slot 7
                             {19, 0, 0, 0, 0, 1, 10},   // the companion's doll; no room: slot 10
                             {6, 0, 113, 1},
                             {5, 0, 2321},
                             {0},
                             {5, 0, 2322},
                             {0},
                             {0},
                             {5, 0, 2323},
                             {0},
                         });
    // 1112, the tailor (object 112 in the village): a doll chosen and dressed in another costume.
    AddTalk(set, 2324, "仕立て屋", 2, {"人形の 着替えを 手伝うよ。\\n着替えさせる 子を 選ぶかい？"});
    AddTalk(set, 2325, "仕立て屋", 2, {"よく 似合ってるよ！"});
    AddTalk(set, 2326, "仕立て屋", 2, {"また いつでも おいで。"});
    AddScript(set, 1112, {
                             {5, 0, 2324, 1, 5},  // no: slot 5
                             {18, 0, 5},          // the doll choice; a cancel to slot 5
                             {42, 0, 5},          // the costume; left unchanged: slot 5
                             {5, 0, 2325},
                             {0},
                             {5, 0, 2326},
                             {0},
                         });
    // 1113, the teacher (object 113 in the village): an accessory and a skill card for the journey, each
    // marked given only once it is in the bag; when the bag cannot take one she ends with talk 21.
    AddTalk(set, 2327, "人形塾の先生", 2, {"旅立ちの お祝いだ。\\nこれを 持って いきなさい。"});
    AddTalk(set, 2328, "人形塾の先生", 2,
            {"装飾品は 道具袋から 人形に\\n持たせると 力に なるよ。", kTalkNextPage,
             "技札は 道具袋で 使えば\\n人形に 技を 覚えさせられる。"});
    AddScript(set, 1113, {
                             {9, 0, 114, 7},        // both given before: to slot 7
                             {5, 0, 2327},
                             {9, 0, 116, 5},        // the accessory given before: to slot 5
                             {20, 0, 130, 1, 34},   // 疾風の羽飾り; no room: talk 21, the end
                             {6, 0, 116, 1},
                             {20, 0, 394, 1, 34},   // a skill card; no room: talk 21, the end
                             {6, 0, 114, 1},
                             {5, 0, 2328},
                             {0},
                         });
    // 1114, the shrine maiden (object 114 in the village): the reincarnation, with a first incense given.
    // Without an incense she says so instead of opening the rite. Afterwards she blesses the reborn only
    // when the last incense is gone, the one sign that a doll was reborn; otherwise she says goodbye.
    AddTalk(set, 2329, "転生の巫女", 2, {"人形を 生まれ変わらせる 社です。\\n転生の 儀式を しますか？"});
    AddTalk(set, 2330, "転生の巫女", 2,
            {"新しい 旅路に 幸 あれ。", kTalkNextPage,
             "転生の香は 使い切りましたね。\\n香は 村の お店でも 買えますよ。"});
    AddTalk(set, 2331, "転生の巫女", 2, {"また お越しください。"});
    AddTalk(set, 2342, "転生の巫女", 2, {"儀式には 転生の香が 要ります。\\n香は 村の お店で 買えますよ。"});
    AddScript(set, 1114, {
                             {5, 0, 2329, 1, 9},   // no: slot 9
                             {9, 0, 115, 6},       // the incense given before: to slot 6
                             {20, 0, 37, 1, 5},    // 転生の香; no room: slot 5
                             {6, 0, 115, 1},
                             {9, 0, 115, 6},       // given: on to slot 6
                             {5, 0, 21},           // not given (and not marked): said, and the rite goes on
                             {22, 0, 37, 1, 13},   // no incense: slot 13
                             {35},
                             {22, 0, 37, 1, 11},   // the last incense used up: the blessing at slot 11
                             {5, 0, 2331},
                             {0},
                             {5, 0, 2330},
                             {0},
                             {5, 0, 2342},
                             {0},
                         });
    // 1115, the name giver (object 115 in the village): a chosen doll renamed.
    AddTalk(set, 2335, "名付け親", 2, {"人形に 新しい 名前を\\nつけて あげようか？"});
    AddTalk(set, 2336, "名付け親", 2, {"いい 名前だね。\\n大事に してあげてね。"});
    AddTalk(set, 2337, "名付け親", 2, {"また おいで。"});
    AddScript(set, 1115, {
                             {5, 0, 2335, 1, 5},  // no: slot 5
                             {18, 0, 5},          // the doll choice; a cancel to slot 5
                             {16, 0, 1},          // its new name
                             {5, 0, 2336},
                             {0},
                             {5, 0, 2337},
                             {0},
                         });
    // 1116, the village scribe (object 116 in the village): the player's name written anew.
    AddTalk(set, 2332, "村の書記", 2, {"旅人の 名簿に\\n名前を 書き直すかい？"});
    AddTalk(set, 2333, "村の書記", 2, {"\\pさん だね。\\n名簿に 書いておいたよ。"});
    AddTalk(set, 2334, "村の書記", 2, {"そうかい。"});
    AddScript(set, 1116, {{5, 0, 2332, 1, 4}, {16, 0, 0}, {5, 0, 2333}, {0}, {5, 0, 2334}, {0}});
    // 1117, the second-hand dealer (object 117 on the market street): buys what the player sells. What
    // the dealer says after the bag is true whether or not anything was sold.
    AddTalk(set, 2338, "古道具屋", 2, {"いらない 道具を 買い取るよ。\\n見せて くれるかい？"});
    AddTalk(set, 2339, "古道具屋", 2, {"また いらない 道具が あったら\\n持っておいで。"});
    AddTalk(set, 2340, "古道具屋", 2, {"そうかい。"});
    AddScript(set, 1117, {{5, 0, 2338, 1, 4}, {48}, {5, 0, 2339}, {0}, {5, 0, 2340}, {0}});
    // 1123, 203, 903 and 2403, the ways into the village, the road, the cave and the hill path: stepping
    // on them makes the place a visited one that the compass can travel to; the walk goes on.
    AddScript(set, 1123, {{36, 1, 0, 1, 0}, {0}});
    AddScript(set, 203, {{36, 1, 0, 1, 0}, {0}});
    AddScript(set, 903, {{36, 1, 0, 1, 0}, {0}});
    AddScript(set, 2403, {{36, 1, 0, 1, 0}, {0}});
    // 901, the shrine in the cave (object 130): the journey's end and its credits.
    AddTalk(set, 2318, "", 0, {"古い 祠が ある。\\n旅の 終わりを 見届けますか？"});
    AddScript(set, 901, {{5, 0, 2318, 1, kEnd}, {40}, {0}});
    // 122, the network terminal (object 122 in the village).
    AddTalk(set, 2315, "", 0, {"通信対戦の 端末だ。\\n使いますか？"});
    AddScript(set, 122, {{5, 0, 2315, 1, kEnd}, {34}, {0}});
}

}  // namespace

void AddFieldBattleFiles(DataSet& set) {
    AddHandlerTalks(set);
    AddWorldScripts(set);
}

}  // namespace mkdata
