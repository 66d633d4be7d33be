// Sample data: the doll menu's images (dat\vh_dat3\doll\menu), the doll status screen's images
// (dat\vh_dat3\doll\status) and its place-met lines. Placeholders of the sizes and grids the menus load:
// boxes, bars and panels, with Japanese labels beside the numbers the screens write, and word cells
// (commands, marks, individual values, slot numbers).
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{40, 40, 60, 255};

Canvas Box(int w, int h, Rgba fill, Rgba frame, int thickness) {
    Canvas c(w, h, fill);
    c.FrameRect(0, 0, w, h, frame, thickness);
    return c;
}

// command.png: 2 columns x 7 rows of 73 x 38; cell n (row n / 2, column n % 2) is the label of command
// code n: 1 status, 2 give an accessory, 3 reorder, 4 take the accessory, 5 the accessory commands,
// 7 reinforce, 8 choose, 9 send out in battle, 12 back; the costume scene's question takes 10 (yes)
// and 11 (no). The other cells are not used: plain plates. The doll menu stands its column at x 407
// of its 480-wide page and the costume scene at x 816 of the screen at twice the size, so a full cell
// would reach the screen's right edge: each plate covers x 2 to 66 of its cell and commandCsr.png's
// frame x 0 to 68, 2 pixels out round it, leaving the background's frame showing to its right.
constexpr int kPlateX = 2, kPlateW = 65, kCursorW = 69;

Canvas CommandLabels() {
    const char* const words[14] = {"",     "ステータス", "持たせる", "並べ替え", "外す", "装飾品", "",
                                   "強化", "決定",       "繰り出す", "はい",     "いいえ", "戻る",  ""};
    const Rgba plate{60, 72, 104, 255};
    Canvas c(146, 266);
    for (int n = 0; n < 14; ++n) {
        const int x = (n % 2) * 73 + kPlateX, y = (n / 2) * 38 + 2;
        c.FillRect(x, y, kPlateW, 34, plate);
        c.FrameRect(x, y, kPlateW, 34, kWhite, 2);
        if (words[n][0] != 0) c.DrawTextInBox(x + 2, y + 1, kPlateW - 4, 32, words[n], kWhite, 16);
    }
    return c;
}

// `count` cells of w x h in one row, cell n carrying words[n] in ink on paper.
Canvas WordRow(const std::vector<std::string>& words, int w, int h, Rgba fill, int size) {
    const int count = static_cast<int>(words.size());
    Canvas c(count * w, h);
    for (int n = 0; n < count; ++n) {
        c.FillRect(n * w, 0, w, h, fill);
        c.FrameRect(n * w, 0, w, h, kInk);
        c.DrawTextInBox(n * w, 0, w, h, words[static_cast<std::size_t>(n)], kInk, size);
    }
    return c;
}

// A label in ink, left-aligned in its box (x, y, w, h), at most 14 pixels.
void Label(Canvas& c, int x, int y, int w, int h, const std::string& word) {
    c.DrawTextInBoxLeft(x, y, w, h, word, kInk, 14);
}

// The doll's mark (seal.png, 6 cells of 60 x 18, cell = `bonus_stat`): none, then the stat it favours.
Canvas MarkCells() {
    const char* const words[6] = {"", "集弾", "集防", "散弾", "散防", "俊敏"};
    const Rgba seal{190, 50, 50, 255};
    Canvas c(360, 18);
    for (int n = 0; n < 6; ++n) {
        const int x = 60 * n;
        if (n == 0) {  // no mark: an empty ring
            c.FillCircle(x + 9, 9, 7, Rgba{150, 150, 150, 255});
            c.CutCircle(x + 9, 9, 5);
            continue;
        }
        c.FillCircle(x + 9, 9, 8, seal);
        c.FillCircle(x + 9, 9, 3, Rgba{250, 230, 200, 255});
        c.FillRect(x + 20, 1, 38, 16, seal);
        c.DrawTextInBox(x + 20, 1, 38, 16, words[n], Rgba{255, 255, 255, 255}, 14);
    }
    return c;
}

// The profile panel (statusBase1.png, 263 x 266 at 2, 74): the scene writes the style icon at (185, 8),
// the element icons at (180, 31) and (216, 31), the mark at (188, 56), the owner's name, ID and the EXP
// right-aligned at x 250 from y 85, 108 and 133, the EXP bar at (133, 153), the next level's EXP at
// y 171 and the date and place met from y 202 (a sentence of their own); the labels stand on the left.
Canvas ProfilePanel(Rgba fill) {
    Canvas c = Box(263, 266, fill, kInk, 2);
    Label(c, 8, 8, 110, 14, "スタイル");
    Label(c, 8, 31, 110, 16, "属性");
    Label(c, 8, 57, 110, 16, "しるし");
    Label(c, 8, 86, 110, 16, "おや");
    Label(c, 8, 109, 110, 16, "ＩＤ");
    Label(c, 8, 134, 110, 16, "けいけんち");
    Label(c, 8, 172, 110, 16, "次のレベル");
    c.FillRect(8, 195, 247, 1, kInk);  // the date and place met are written under it
    return c;
}

// The stats panel (statusBase2.png): the HP bar at (109, 9) with HP and its maximum on y 17, then the
// five stats right-aligned at x 203 on y 49 + 25 k, each row's individual value at x 236; PP on y 167,
// the ability's name at (88, 192) and its description from y 218.
Canvas StatsPanel(Rgba fill) {
    const char* const rows[5] = {"集弾", "集防", "散弾", "散防", "俊敏"};
    Canvas c = Box(263, 266, fill, kInk, 2);
    Label(c, 8, 17, 60, 16, "ＨＰ");
    Label(c, 219, 2, 42, 14, "個体値");
    for (int k = 0; k < 5; ++k) {
        Label(c, 8, 49 + 25 * k, 80, 16, rows[k]);
        if (k < 4) c.FillRect(8, 67 + 25 * k, 200, 1, Rgba{180, 180, 170, 255});
    }
    Label(c, 8, 167, 60, 16, "ＰＰ");
    Label(c, 8, 192, 80, 16, "アビリティ");
    return c;
}

// The skill detail panel (skillBase.png, 211 x 208 at 480 - 211, 81): the element icon at (10, 9) and
// the category at x 60 on the first row; the power and accuracy written at x 60 and 152 on y 29, SP and
// priority on y 49; the description from y 73. The labels stand before each number. The panel slides in
// to the page's right edge, so it ends 2 pixels short of its image and of the screen's edge; it reaches
// down to y 289, over the whole of the level-50 label (40 x 20 at 274, 268) of the stats under it.
Canvas SkillDetailPanel(Rgba fill) {
    Canvas c(211, 208);
    c.FillRect(0, 0, 209, 208, fill);
    c.FrameRect(0, 0, 209, 208, kInk, 2);
    Label(c, 8, 29, 48, 16, "威力");
    Label(c, 100, 29, 48, 16, "命中");
    Label(c, 8, 49, 48, 16, "ＳＰ");
    Label(c, 100, 49, 48, 16, "優先度");
    c.FillRect(8, 69, 195, 1, kInk);
    return c;
}

void AddDollStatusFiles(DataSet& set) {
    const std::string folder = "dat\\vh_dat3\\doll\\status\\";
    const Rgba paper{236, 232, 220, 255}, gold{230, 190, 60, 255}, sky{120, 170, 230, 255};
    AddPng(set, folder + "hpBarG.png", Canvas(4, 4, Rgba{60, 200, 80, 255}));
    AddPng(set, folder + "hpBarR.png", Canvas(4, 4, Rgba{220, 50, 40, 255}));
    AddPng(set, folder + "hpBarY.png", Canvas(4, 4, Rgba{230, 200, 40, 255}));
    AddPng(set, folder + "expBar.png", Canvas(4, 3, Rgba{80, 160, 240, 255}));
    Canvas back(480, 360, Rgba{70, 90, 120, 255});
    // The page tabs: profile, stats, skills.
    const char* tabs[3] = {"基本", "能力", "スキル"};
    for (int t = 0; t < 3; ++t) {
        back.FillRect(278 + 53 * t, 23, 50, 20, paper);
        back.DrawTextInBox(278 + 53 * t, 23, 50, 20, tabs[t], kInk, 14);
    }
    // The portrait's card, as in the doll box: the element backdrops lie at its top (284, 92) and at its
    // bottom (up to y 255), and the doll stands between them.
    back.FillRect(276, 84, 196, 180, paper);
    back.FrameRect(276, 84, 196, 180, kInk, 2);
    AddPng(set, folder + "statusBack.png", back);
    AddPng(set, folder + "statusCsrMask.png", Canvas(50, 20, Rgba{0, 0, 0, 255}));
    Canvas arrow(20, 16);
    for (int row = 0; row < 8; ++row) arrow.FillRect(10 - row, 4 + row, 2 * row + 1, 1, gold);
    AddPng(set, folder + "statusDollCsr.png", arrow);
    AddPng(set, folder + "statusBase1.png", ProfilePanel(paper));
    AddPng(set, folder + "statusBase2.png", StatsPanel(Rgba{226, 236, 220, 255}));
    AddPng(set, folder + "statusBase3.png", Box(263, 266, Rgba{220, 228, 240, 255}, kInk, 2));
    // An individual value, 0 to 15, as its number.
    std::vector<std::string> values;
    for (int n = 0; n < 16; ++n) values.push_back(std::to_string(n));
    AddPng(set, folder + "indivi.png", WordRow(values, 21, 16, Rgba{250, 246, 230, 255}, 14));
    AddPng(set, folder + "skillTag.png", Box(256, 60, paper, sky, 2));
    AddPng(set, folder + "skillBase.png", SkillDetailPanel(paper));
    // The slot number of each skill plate: slot 0 is the first skill.
    AddPng(set, folder + "skillPos.png", WordRow({"1", "2", "3", "4"}, 20, 16, sky, 14));
    AddPng(set, folder + "skillCsr.png", Box(256, 60, Rgba{0, 0, 0, 0}, gold, 3));
    AddPng(set, folder + "seal.png", MarkCells());
    Canvas lv50(40, 20, sky);
    lv50.FrameRect(0, 0, 40, 20, kInk);
    lv50.DrawTextInBox(0, 0, 40, 20, "Lv.50", kInk, 14);
    AddPng(set, folder + "lv50.png", lv50);
    // The place-met lines: the first partner, a map ("\t" is the map's name), somewhere special.
    set.AddText("dat\\vh_dat1\\common\\message\\DollSealMapMessage.txt",
                "はじめての 相棒として 出会った。\r\n\\t で出会った。\r\nふしぎな 場所で 出会った。\r\n");
}

}  // namespace

void AddDollMenuImages(DataSet& set) {
    const std::string folder = "dat\\vh_dat3\\doll\\menu\\";
    const Rgba paper{236, 232, 220, 255}, gold{230, 190, 60, 255}, sky{120, 170, 230, 255}, red{210, 70, 60, 255};
    AddPng(set, folder + "box.png", Box(360, 46, paper, kInk, 2));
    AddPng(set, folder + "slcBox1.png", Box(360, 46, paper, gold, 3));
    AddPng(set, folder + "slcBox2.png", Box(360, 46, paper, sky, 3));
    AddPng(set, folder + "slcBox3.png", Box(360, 46, paper, red, 3));
    const Rgba battle_paper{250, 220, 210, 255};
    AddPng(set, folder + "btlBox.png", Box(360, 46, battle_paper, kInk, 2));
    AddPng(set, folder + "btlSlcBox1.png", Box(360, 46, battle_paper, gold, 3));
    AddPng(set, folder + "btlSlcBox2.png", Box(360, 46, battle_paper, sky, 3));
    AddPng(set, folder + "btlSlcBox3.png", Box(360, 46, battle_paper, red, 3));
    // hpBase.png lands at (284, 31) of a slot, under the HP numbers written on y 29 by the doll menu: a rule
    // under the numbers, below the bars at y 21 to 25 and clear of the digits themselves.
    Canvas hp_base(97, 14);
    hp_base.FillRect(0, 12, 97, 1, Rgba{40, 40, 60, 160});
    AddPng(set, folder + "hpBase.png", hp_base);
    AddPng(set, folder + "hpBarG.png", Canvas(4, 4, Rgba{60, 200, 80, 255}));
    AddPng(set, folder + "hpBarY.png", Canvas(4, 4, Rgba{230, 200, 40, 255}));
    AddPng(set, folder + "hpBarR.png", Canvas(4, 4, Rgba{220, 50, 40, 255}));
    AddPng(set, folder + "hpBarB.png", Canvas(4, 4, Rgba{90, 120, 220, 255}));
    AddPng(set, folder + "expBar.png", Canvas(4, 3, Rgba{80, 160, 240, 255}));
    // The message line is stretched from x 0 to 480 of the page: its box keeps the menu background's
    // 3-pixel frame clear on either side.
    Canvas message(480, 42);
    message.FillRect(3, 0, 474, 42, Rgba{250, 248, 240, 230});
    message.FrameRect(3, 0, 474, 42, kInk, 2);
    AddPng(set, folder + "messageBox.png", message);
    AddPng(set, folder + "command.png", CommandLabels());
    Canvas csr(73, 38);
    csr.FrameRect(0, 0, kCursorW, 38, gold, 3);
    AddPng(set, folder + "commandCsr.png", csr);
    Canvas mark(16, 16);
    mark.FillCircle(8, 8, 7, red);
    mark.DrawTextInBox(1, 1, 14, 14, "戦", kWhite, 11);
    AddPng(set, folder + "battleIcon.png", mark);
    AddDollStatusFiles(set);
}

}  // namespace mkdata
