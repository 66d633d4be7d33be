// Sample data: the doll menu's images (dat\vh_dat3\doll\menu), the doll status screen's images
// (dat\vh_dat3\doll\status) and its place-met lines. Placeholders of the sizes and grids the menus load:
// boxes, bars, panels, numbered cells (command codes, individual values, slots, marks) and marks.
#include <string>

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
// and 11 (no). The other cells are not used: plain plates.
Canvas CommandLabels() {
    const char* const words[14] = {"",     "ステータス", "持たせる", "並べ替え", "外す", "装飾品", "",
                                   "強化", "決定",       "繰り出す", "はい",     "いいえ", "戻る",  ""};
    const Rgba plate{60, 72, 104, 255};
    Canvas c(146, 266);
    for (int n = 0; n < 14; ++n) {
        const int x = (n % 2) * 73, y = (n / 2) * 38;
        c.FillRect(x + 1, y + 1, 71, 36, plate);
        c.FrameRect(x + 1, y + 1, 71, 36, kWhite, 2);
        if (words[n][0] != 0) c.DrawTextInBox(x + 3, y + 3, 67, 32, words[n], kWhite, 16);
    }
    return c;
}

// `count` numbered cells of w x h in one row (cell n labelled n).
Canvas NumberedRow(int count, int w, int h) {
    Canvas c(count * w, h);
    for (int n = 0; n < count; ++n) {
        c.FillRect(n * w, 0, w, h, IndexColour(n));
        c.FrameRect(n * w, 0, w, h, kInk);
        c.DrawLabel(n * w + 2, (h - 7) / 2, std::to_string(n), kWhite);
    }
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
    AddPng(set, folder + "statusBack.png", back);
    AddPng(set, folder + "statusCsrMask.png", Canvas(50, 20, Rgba{0, 0, 0, 255}));
    Canvas arrow(20, 16);
    for (int row = 0; row < 8; ++row) arrow.FillRect(10 - row, 4 + row, 2 * row + 1, 1, gold);
    AddPng(set, folder + "statusDollCsr.png", arrow);
    const Rgba panels[3] = {paper, Rgba{226, 236, 220, 255}, Rgba{220, 228, 240, 255}};
    for (int p = 0; p < 3; ++p) {
        Canvas panel = Box(263, 266, panels[p], kInk, 2);
        panel.DrawLabel(8, 8, "P" + std::to_string(p + 1), kInk, 2);
        AddPng(set, folder + "statusBase" + std::to_string(p + 1) + ".png", panel);
    }
    AddPng(set, folder + "indivi.png", NumberedRow(16, 21, 16));
    AddPng(set, folder + "skillTag.png", Box(256, 60, paper, sky, 2));
    AddPng(set, folder + "skillBase.png", Box(211, 200, paper, kInk, 2));
    AddPng(set, folder + "skillPos.png", NumberedRow(4, 20, 16));
    AddPng(set, folder + "skillCsr.png", Box(256, 60, Rgba{0, 0, 0, 0}, gold, 3));
    AddPng(set, folder + "seal.png", NumberedRow(6, 60, 18));
    Canvas lv50(40, 20, sky);
    lv50.DrawLabel(4, 6, "LV50", kWhite);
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
    AddPng(set, folder + "hpBase.png", Box(97, 3, Rgba{60, 60, 60, 255}, kInk, 1));
    AddPng(set, folder + "hpBarG.png", Canvas(4, 4, Rgba{60, 200, 80, 255}));
    AddPng(set, folder + "hpBarY.png", Canvas(4, 4, Rgba{230, 200, 40, 255}));
    AddPng(set, folder + "hpBarR.png", Canvas(4, 4, Rgba{220, 50, 40, 255}));
    AddPng(set, folder + "hpBarB.png", Canvas(4, 4, Rgba{90, 120, 220, 255}));
    AddPng(set, folder + "expBar.png", Canvas(4, 3, Rgba{80, 160, 240, 255}));
    AddPng(set, folder + "messageBox.png", Box(480, 42, Rgba{250, 248, 240, 230}, kInk, 2));
    AddPng(set, folder + "command.png", CommandLabels());
    AddPng(set, folder + "commandCsr.png", Box(73, 38, Rgba{0, 0, 0, 0}, gold, 3));
    Canvas mark(16, 16);
    mark.FillCircle(8, 8, 7, red);
    mark.DrawLabel(6, 5, "B", kWhite);
    AddPng(set, folder + "battleIcon.png", mark);
    AddDollStatusFiles(set);
}

}  // namespace mkdata
