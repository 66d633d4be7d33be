// Sample data for battles and scenes started from the field: the handlers' talks before and after a
// battle, and the sample world's scripts for a practice battle with the companion, a doll that jumps out
// of a bush, a villager who looks after a doll, the doll box notice and the network terminal.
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
    // 120, a villager who looks after one of the player's dolls (object 120 in the village).
    AddTalk(set, 2310, "預かり屋", 0, {"大事な 人形を 預かろうか？"});
    AddTalk(set, 2311, "預かり屋", 0, {"\\dを 大事に 預かるよ。"});
    AddTalk(set, 2312, "預かり屋", 0, {"そうかい。\\nまた おいで。"});
    AddTalk(set, 2313, "預かり屋", 0, {"最後の 一体は 預かれないよ。"});
    AddScript(set, 120, {
                            {5, 0, 2310, 1, 5},  // no: slot 5
                            {18, 0, 5},          // the doll choice; a cancel to slot 5
                            {41, 0, 7},          // released; the last doll: slot 7
                            {5, 0, 2311},
                            {0},
                            {5, 0, 2312},
                            {0},
                            {5, 0, 2313},
                            {0},
                        });
    // 121, the doll box notice (object 121 in the village).
    AddTalk(set, 2314, "", 0, {"人形預かり所の 掲示板だ。\\nボックスを 開きますか？"});
    AddScript(set, 121, {{5, 0, 2314, 1, kEnd}, {25}, {0}});
    // 1110, a villager who gives the player two dolls of her own (object 110 in the village), once.
    AddTalk(set, 2316, "村人", 2, {"旅に 出るのね。\\nこの子たちも 連れて いって。"});
    AddTalk(set, 2317, "村人", 2, {"その子たちを よろしくね。"});
    AddScript(set, 1110, {
                             {9, 0, 112, 6},             // given before: to slot 6
                             {5, 0, 2316},
                             {19, 0, 4, 0, 5, 1, kEnd},  // species 4, style 0, level 5, met here
                             {19, 0, 2, 0, 5, 1, kEnd},  // and species 2
                             {6, 0, 112, 1},
                             {0},
                             {5, 0, 2317},
                             {0},
                         });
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
