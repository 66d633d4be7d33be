// Sample data: the talks the field gives meaning to and the sample world's talks, the event scripts
// (.evs) of the opening and the world's people, the event picture, the gender choice's stand pictures
// and line, the town tables and the shop's talk header.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/field_gen.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace

void AddTalk(DataSet& set, int id, const std::string& speaker, int stand, const std::vector<std::string>& text) {
    std::vector<std::string> lines = {speaker, std::to_string(stand)};
    lines.insert(lines.end(), text.begin(), text.end());
    char path[80];
    std::snprintf(path, sizeof(path), "dat\\vh_dat3\\script\\talk\\%03d\\%05d.txt", id / 100, id);
    set.AddText(path, Lines(lines));
}

// The 640-byte page: the instructions from slot 0, the rest zero (end).
Bytes EventScript(const std::vector<Ins>& program) {
    Bytes page(640, 0);
    for (std::size_t slot = 0; slot < program.size() && slot < 32; ++slot) {
        const Ins& in = program[slot];
        const std::size_t at = 20 * slot;
        page[at] = in.op;
        page[at + 1] = in.no_wait;
        const std::uint16_t a[5] = {in.a0, in.a1, in.a2, in.a3, in.a4};
        for (int k = 0; k < 5; ++k) {
            page[at + 2 + 2 * k] = static_cast<std::uint8_t>(a[k] & 0xFF);
            page[at + 3 + 2 * k] = static_cast<std::uint8_t>(a[k] >> 8);
        }
    }
    return page;
}

void AddScript(DataSet& set, int number, const std::vector<Ins>& program) {
    char path[80];
    std::snprintf(path, sizeof(path), "dat\\vh_dat3\\script\\event\\%03d\\%05d.evs", number / 100, number);
    set.Add(path, EventScript(program));
}

namespace {

// Talks with the ids the field itself starts (doors, the boat, walls, items, repels, gifts, the gender
// question, a lost battle).
void AddFieldTalks(DataSet& set) {
    AddTalk(set, 1, "", 0, {"扉には 鍵が かかっている。"});
    AddTalk(set, 2, "", 0, {"小舟を 呼びますか？"});
    AddTalk(set, 3, "", 0, {"水が 深くて 渡れない。\\n小舟が あれば 渡れそうだ。"});
    AddTalk(set, 4, "", 0, {"壁に 古い 文字が 刻まれている。\\n……読めない。"});
    AddTalk(set, 5, "", 0, {"ここでは 使えません。"});
    // \t shows what the event handed over: the repel's, the doll's or the item's name.
    AddTalk(set, 6, "", 0, {"\\tを たいた。\\n弱い 野良人形が 寄ってこなくなった。"});
    AddTalk(set, 7, "", 0, {"\\tの 効き目が 切れた。"});
    AddTalk(set, 8, "", 0, {"もう一度 \\tを たきますか？"});
    AddTalk(set, 10, "", 0, {"\\tを 受け取った！\\nニックネームを つけますか？"});
    AddTalk(set, 11, "", 0, {"手持ちが いっぱいなので\\n\\tは ボックスに 送られた。"});
    AddTalk(set, 20, "", 0, {"\\tを 受け取った！"});
    AddTalk(set, 21, "", 0, {"道具袋が いっぱいで\\n\\tを 受け取れない。"});
    AddTalk(set, 30, "", 0, {"これで いいですか？"});
    AddTalk(set, 40, "", 0, {"目の前が 真っ暗に なった……"});
    AddTalk(set, 41, "", 0, {"……気がつくと 見覚えのある 場所に いた。"});
}

// The sample world's talks: the opening, the house, the village and the road.
void AddWorldTalks(DataSet& set) {
    AddTalk(set, 101, "母", 1, {"おはよう。今日は 人形使いとして\\n旅立つ 日ね。", kTalkNextPage, "そういえば あなたの 名前……\\nもう一度 聞かせてくれる？"});
    AddTalk(set, 102, "母", 1, {"\\pね。いい 名前だわ。\\n気をつけて 行ってらっしゃい。"});
    // The mother tells a new player which keys open the menu: the bag, the compass, the book and saving
    // are all behind it.
    AddTalk(set, 103, "母", 1,
            {"これは 旅の 支度よ。\\n封印札と 癒し玉、羅針盤、それに お小遣い。", kTalkNextPage,
             "人形、道具袋、羅針盤、図鑑、記録は\\nぜんぶ メニューから 使えるわ。", kTalkNextPage,
             "メニューは 歩いている ときに\\n[S]キーか [Space]キーで 開くのよ。"});
    // Her later talks tell the menu key again, for a player who pressed through the opening.
    AddTalk(set, 2301, "母", 1,
            {"村の 人たちにも\\nあいさつして いきなさいね。", kTalkNextPage,
             "道具袋や 羅針盤は メニューの 中よ。\\n[S]キーか [Space]キーで 開いてね。"});
    AddTalk(set, 2302, "母", 1,
            {"まだ いたの？\\n村は 家を 出て すぐよ。", kTalkNextPage,
             "困ったら メニューを 開きなさい。\\n[S]キーか [Space]キーよ。"});
    AddTalk(set, 2303, "", 0, {"掲示板がある。\\n「人形使い 見習い 募集中」"});
    AddTalk(set, 110, "", 0, {"この村には 古くから\\n人形と 暮らす 言い伝えが ある……"});
    AddTalk(set, 111, "村人", 2, {"ほら、あれが 村の 守り人形の 絵だよ。"});
    AddTalk(set, 201, "", 0, {"立て札がある。\\n「東 鳴き砂の洞　北 湖」"});
    AddTalk(set, 1103, "村人", 2, {"その子と 仲良くね。"});
    AddTalk(set, 1104, "村人", 2, {"虫よけの香は 足りてるかい？"});
    AddTalk(set, 1106, "宿の主人", 2, {"ゆっくり 休んでいきな。"});
    // The shop keeper's greeting, again and farewell (the header of ItemBuyList000.csv).
    AddTalk(set, 60, "トウゴ", 2, {"いらっしゃい！\\n今日は 何にする？"});
    AddTalk(set, 61, "トウゴ", 2, {"ほかに 何か いるかい？"});
    AddTalk(set, 62, "トウゴ", 2, {"また いつでも 来てくれよ。"});  // said whether or not anything was bought
}

void AddScripts(DataSet& set) {
    // 100, the opening of a new game on the house map: the flag first, so that a game saved during it
    // does not start it again; the fade from black, the mother, the name, the gender, home as the
    // return point.
    AddScript(set, 100, {
                            {6, 0, 100, 1},        // flag 100 on
                            {10, 0, 0, 0, 8},      // fade in from black
                            {5, 0, 101},           // the mother asks the name
                            {16, 0, 0},            // name input (the player's name)
                            {17},                  // the gender choice
                            {5, 0, 102},           // the mother answers
                            {36, 0, 23, 1, 1},     // home: its town bit and the return point
                            {5, 0, 103},           // the things for the journey, handed over quietly
                            {20, 0, 531, 5, 33, 1},
                            {20, 0, 71, 3, 33, 1},
                            {20, 0, 585, 1, 33, 1},  // the compass that travels the world map
                            {45, 0, 3000, 1},
                            {0},
                        });
    // 2301, the mother (object 100 on the house map): a second talk differs.
    AddScript(set, 2301, {
                             {9, 0, 101, 4},   // talked before: to slot 4
                             {5, 0, 2301},
                             {6, 0, 101, 1},
                             {0},
                             {5, 0, 2302},
                             {0},
                         });
    // 2302, the notice board (object 101): read without turning it.
    AddScript(set, 2302, {{5, 0, 2303}, {0}});
    // 101, a villager's scene (object 108 in the village): he walks two cells left, the view pans up
    // and back, narration is typed over the field, a picture fades in for a talk and out again.
    AddScript(set, 101, {
                            {2, 0, 13, 2, 2},       // the villager walks left twice (first opcode 2: no turn)
                            {3, 0, 4, 4, 2},        // the view two cells up
                            {3, 0, 6, 4, 1, 0, 1},  // and back to the player
                            {33, 0, 110, 2},        // narration
                            {11, 0, 1, 16, 255},    // picture 1 fades in
                            {5, 0, 111},
                            {11, 0, 0, 16, 0},      // and out, released
                            {2, 0, 13, 3, 2},       // the villager walks back
                            {0},
                        });
    // 201, the road's signpost, read by stepping on it.
    AddScript(set, 201, {{5, 0, 201}, {0}});
    // The village's shop, gifts, save point and inn.
    AddScript(set, 1105, {{28, 0, 1}, {0}});  // the village shop's list
    AddScript(set, 1104, {{9, 0, 110, 4}, {20, 0, 10, 3, 33}, {6, 0, 110, 1}, {0}, {5, 0, 1104}, {0}});
    AddScript(set, 1103, {{9, 0, 111, 5}, {19, 0, 3, 0, 5, 1, 33}, {6, 0, 111, 1}, {6, 0, 3, 1}, {0}, {5, 0, 1103},
                          {0}});  // flag 3: the doll book is offered once a doll is given
    AddScript(set, 1109, {{37}, {0}});
    AddScript(set, 1106, {{5, 0, 1106}, {29, 0, 2}, {0}});
}

// The event picture 1 (960 x 720): a guardian doll drawn over a night sky, labelled.
void AddPictures(DataSet& set) {
    Canvas picture(960, 720, {20, 24, 60, 255});
    for (int i = 0; i < 40; ++i) picture.FillCircle((i * 173) % 960, (i * 97) % 400, 2, {250, 250, 210, 255});
    picture.FillCircle(480, 260, 110, {240, 220, 200, 255});
    picture.FillRect(380, 360, 200, 300, {180, 60, 80, 255});
    picture.FrameRect(40, 40, 880, 640, {240, 200, 120, 255}, 6);
    picture.DrawLabel(440, 600, "0001", {255, 255, 255, 255}, 4);
    AddPng(set, "dat\\vh_dat1\\graph\\0001.png", picture);
}

// The stand pictures of the gender choice, only in dat\PlayerImage (the chips are not there, so the
// game keeps its own player images).
void AddGenderChoice(DataSet& set) {
    AddPng(set, "dat\\PlayerImage\\GirlStand.png", PlayerStand(0, "女の子"));
    AddPng(set, "dat\\PlayerImage\\BoyStand.png", PlayerStand(1, "男の子"));
    set.AddText("dat\\vh_dat1\\common\\message\\SexSelectMessage.txt",
                Lines({"あなたは 女の子？ 男の子？\\n左右で 選んで 決定してください。"}));
}

// Town map 0 holds the sample world: the house, village, road, cave and hill path on its cells (28 to a
// row): the house, village and road side by side on row 2, the hill path up to the right on row 1, the
// cave on row 3. A place's caption runs from its cell's middle about three cells to the right, through
// the lower half of the row, where the player's figure on a place of the row below stands up into it:
// so no place lies on the next row below a caption.
void AddTownTables(DataSet& set) {
    std::string maps = "ID,名前,町マップ,セル\r\n";
    for (int id = 1; id <= 30; ++id) {
        int town = 0, cell = 0;
        if (id == 1) cell = 61;
        if (id == 2) cell = 62;
        if (id == 9) cell = 93;
        if (id == 23) cell = 60;
        if (id == 24) cell = 35;
        maps += std::to_string(id) + ",map" + std::to_string(id) + "," + std::to_string(town) + "," +
                std::to_string(cell) + "\r\n";
    }
    set.AddText("dat\\vh_dat3\\map\\town\\MapToTownMapData.csv", maps);

    // Markers 3 (a town) and 5 (a place on the way); captions before and after the first visit. Every
    // row of a table is written, so that a cell with no place shows no caption ("0") rather than its
    // number.
    const auto table = [](const std::vector<std::pair<int, std::string>>& places) {
        std::string csv = "セル,前,後,前の名前,後の名前,行き先\r\n";
        for (int cell = 1; cell < 28 * 19; ++cell) {  // cells 1-531 of the largest grid; cell 0 has no row
            std::string row = std::to_string(cell) + ",0,0,0,0,0";
            for (const auto& [at, place] : places)
                if (at == cell) row = std::to_string(cell) + "," + place;
            csv += row + "\r\n";
        }
        return csv;
    };
    set.AddText("dat\\vh_dat3\\map\\town\\townMapData0.csv",
                table({{60, "3,3,ソヨギの家,ソヨギの家,23"}, {61, "3,3,？？？,ソヨギの村,1"},
                       {62, "5,5,？？？,ソヨギ街道,2"}, {93, "5,5,？？？,鳴き砂の洞,9"}, {35, "5,5,0,裏山の小道,24"}}));
    for (int town = 1; town <= 3; ++town)
        set.AddText("dat\\vh_dat3\\map\\town\\townMapData" + std::to_string(town) + ".csv",
                    table({{1, "3,3,？？？,遠い町" + std::to_string(town) + ",0"}, {2, "5,5,0,港" + std::to_string(town) + ",0"}}));
}

}  // namespace

void AddEventFiles(DataSet& set) {
    AddFieldTalks(set);
    AddWorldTalks(set);
    AddScripts(set);
    AddPictures(set);
    AddGenderChoice(set);
    AddTownTables(set);
}

}  // namespace mkdata
