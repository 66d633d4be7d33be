// Sample data: the reinforce scene's images (dat\vh_dat3\doll\reinforce) and the reincarnation scene's
// (dat\vh_dat3\doll\reincarnation). Labelled placeholders of the sizes and cell grids the scenes load.
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

constexpr Rgba kPaper{236, 232, 220, 255};
constexpr Rgba kInk{40, 40, 60, 255};
constexpr Rgba kGold{230, 190, 60, 255};
constexpr Rgba kSky{120, 170, 230, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// A framed panel with a short label in its top-left corner.
Canvas Panel(int w, int h, Rgba fill, Rgba frame, const std::string& label) {
    Canvas c(w, h, fill);
    c.FrameRect(0, 0, w, h, frame, 2);
    if (!label.empty()) c.DrawLabel(6, 6, label, frame, 2);
    return c;
}

// `count` cells of w x h side by side, each in its own colour and labelled prefix + index.
Canvas LabelledCells(int count, int w, int h, const std::string& prefix) {
    Canvas c(count * w, h);
    for (int n = 0; n < count; ++n) {
        c.FillRect(n * w, 0, w, h, IndexColour(n + 3));
        c.FrameRect(n * w, 0, w, h, kInk);
        c.DrawLabel(n * w + 2, (h - 7) / 2, prefix + std::to_string(n), kPaper, h >= 24 ? 2 : 1);
    }
    return c;
}

// Cells of w x h side by side, each carrying words[n].
Canvas WordCells(const std::vector<std::string>& words, int w, int h, Rgba fill) {
    const int n = static_cast<int>(words.size());
    Canvas c(n * w, h);
    for (int k = 0; k < n; ++k) {
        c.FillRect(k * w, 0, w, h, fill);
        c.FrameRect(k * w, 0, w, h, kInk);
        c.DrawTextInBox(k * w, 0, w, h, words[static_cast<std::size_t>(k)], kInk, 16);
    }
    return c;
}

// The reinforce commands, by menu row: stat points, skills by level, skills by card, ability, style.
const std::vector<std::string> kReinforceCommands = {"能力を強化する", "スキル習得（レベル）", "スキル習得（カード）",
                                                     "アビリティ変更", "スタイルチェンジ"};

// menuBase.png (520 x 290 at 220, 240): the five commands where their menuCommand.png cells land
// (6, 10 + 56 x row).
Canvas ReinforceMenuBase() {
    Canvas c = Panel(520, 290, kPaper, kInk, "");
    for (int row = 0; row < 5; ++row)
        c.DrawTextInBox(6, 10 + 56 * row, 254, 24, kReinforceCommands[static_cast<std::size_t>(row)], kInk, 16);
    return c;
}

// The reincarnation's row plates (4 of 230 x 51, side by side): target, both sources, seal item,
// inheritance item. The doll or item of a row is written across the plate, so its name sits small in
// the corner.
Canvas RowPlates(Rgba fill) {
    const char* const rows[4] = {"転生させる人形", "素材の人形", "封印の道具", "継承の道具"};
    Canvas c(4 * 230, 51);
    for (int k = 0; k < 4; ++k) {
        c.FillRect(230 * k, 0, 230, 51, fill);
        c.FrameRect(230 * k, 0, 230, 51, kInk);
        c.DrawText(230 * k + 5, 3, rows[k], kInk, 10);
    }
    return c;
}

// A bracket cursor: a gold outline with a clear middle.
Canvas Outline(int w, int h, int thickness) {
    Canvas c(w, h, kClear);
    c.FrameRect(0, 0, w, h, kGold, thickness);
    return c;
}

void AddReinforceImages(DataSet& set) {
    const std::string f = "dat\\vh_dat3\\doll\\reinforce\\";
    AddPng(set, f + "header.png", Panel(928, 96, kPaper, kInk, "HEADER"));
    AddPng(set, f + "footer.png", Panel(780, 94, kPaper, kInk, ""));
    AddPng(set, f + "return.png", WordCells({"戻る"}, 130, 70, kSky));
    AddPng(set, f + "returnCsr.png", Outline(134, 74, 3));
    AddPng(set, f + "menuBase.png", ReinforceMenuBase());
    AddPng(set, f + "statusBase.png", Panel(928, 480, kPaper, kInk, "POINTS"));
    AddPng(set, f + "csr.png", LabelledCells(2, 10, 29, ""));
    AddPng(set, f + "yNcsr.png", WordCells({"はい", "いいえ"}, 72, 36, kPaper));
    AddPng(set, f + "menuCommand.png", WordCells(kReinforceCommands, 254, 24, Rgba{250, 214, 90, 255}));
    AddPng(set, f + "statusCsr.png", Outline(24, 30, 3));
    AddPng(set, f + "statusMenu.png", LabelledCells(8, 115, 23, "ROW"));
    AddPng(set, f + "skill1Base.png", Panel(520, 480, kPaper, kInk, "LIST"));
    Canvas mask(520, 480, kClear);
    mask.FillRect(420, 0, 90, 480, kPaper);
    AddPng(set, f + "skill1BaseMask.png", mask);
    AddPng(set, f + "skill1Info.png", Panel(400, 420, kPaper, kInk, "INFO"));
    AddPng(set, f + "skillListCsr.png", Panel(480, 40, Rgba{250, 240, 170, 160}, kGold, ""));
    Canvas scroll(24, 24, kClear);
    for (int row = 0; row < 10; ++row) scroll.FillRect(2 + row, row * 2, 20 - 2 * row, 2, kInk);
    AddPng(set, f + "skillScroll.png", scroll);
    AddPng(set, f + "skill2Base.png", Panel(520, 480, kPaper, kInk, "SLOTS"));
    AddPng(set, f + "skill2Info.png", Panel(400, 470, kPaper, kInk, "INFO"));
    AddPng(set, f + "skill2InfoHead.png", Panel(400, 36, kSky, kInk, "SLOT"));
    AddPng(set, f + "skill2Card.png", Panel(480, 110, Rgba{250, 246, 236, 255}, kSky, ""));
    AddPng(set, f + "skill2Csr.png", LabelledCells(4, 20, 20, ""));
    AddPng(set, f + "styleList.png", Panel(300, 260, kPaper, kInk, "STYLE"));
    AddPng(set, f + "styleStatusBase.png", Panel(570, 400, kPaper, kInk, "PREVIEW"));
    AddPng(set, f + "ablBase.png", Panel(320, 200, kPaper, kInk, "ABL"));
    AddPng(set, f + "ablMask.png", Canvas(584, 40, Rgba{90, 90, 90, 255}));
    Canvas star(32, 32, kClear);
    star.FillGlow(16, 16, 16, Rgba{255, 240, 160, 255});
    AddPng(set, f + "styleObj.png", star);
    Canvas ring(200, 60, kClear);
    ring.FillGlow(100, 30, 30, Rgba{180, 220, 255, 255});
    ring.DrawLabel(70, 26, "CHANGE", kInk, 1);
    AddPng(set, f + "styleC.png", ring);
    Canvas lv50(60, 24, kSky);
    lv50.DrawLabel(6, 8, "LV50", kPaper);
    AddPng(set, f + "lv50.png", lv50);
}

void AddReincarnationImages(DataSet& set) {
    const std::string f = "dat\\vh_dat3\\doll\\reincarnation\\";
    AddPng(set, f + "menu.png", RowPlates(kPaper));
    AddPng(set, f + "menu2.png", RowPlates(kGold));
    AddPng(set, f + "csr.png", Outline(240, 56, 3));
    AddPng(set, f + "footer.png", Panel(780, 94, kPaper, kInk, ""));
    AddPng(set, f + "header.png", Panel(460, 70, kPaper, kInk, "ITEM"));
    AddPng(set, f + "tenseiMenu.png", WordCells({"転生する"}, 230, 51, kSky));
    AddPng(set, f + "tenseiMenu2.png", WordCells({"転生する"}, 230, 51, kGold));
    AddPng(set, f + "tenseiCsr.png", Outline(240, 56, 3));
    AddPng(set, f + "return.png", WordCells({"戻る"}, 130, 70, kSky));
    AddPng(set, f + "returnCsr.png", Outline(134, 74, 3));
    Canvas circle(240, 240, kClear);
    circle.FillCircle(120, 120, 118, Rgba{120, 90, 170, 255});
    circle.FillCircle(120, 120, 100, Rgba{0, 0, 0, 0});
    AddPng(set, f + "mgc.png", circle);
    Canvas glow(240, 240, kClear);
    glow.FillGlow(120, 120, 120, Rgba{255, 250, 200, 255});
    AddPng(set, f + "mgc2.png", glow);
    AddPng(set, f + "yNcsr.png", WordCells({"はい", "いいえ"}, 72, 36, kPaper));
    AddPng(set, f + "setcsr.png", LabelledCells(2, 72, 36, "SET"));
    AddPng(set, f + "aube.png", LabelledCells(3, 21, 21, ""));
    AddPng(set, f + "aube2.png", LabelledCells(3, 21, 21, ""));
    AddPng(set, f + "futi.png", Panel(496, 720, Rgba{60, 50, 90, 255}, kInk, ""));
    AddPng(set, f + "status.png", Panel(460, 300, kPaper, kInk, "STATUS"));
}

}  // namespace

void AddReinforceFiles(DataSet& set) {
    AddReinforceImages(set);
    AddReincarnationImages(set);
}

}  // namespace mkdata
