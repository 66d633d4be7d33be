// Sample data: the reinforce scene's images (dat\vh_dat3\doll\reinforce) and the reincarnation scene's
// (dat\vh_dat3\doll\reincarnation): panels of the sizes and cell grids the scenes load, with Japanese
// words where the scenes' numbers and names need a heading (stat names, columns, PP, the mark).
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

// A framed panel.
Canvas Panel(int w, int h, Rgba fill, Rgba frame) {
    Canvas c(w, h, fill);
    c.FrameRect(0, 0, w, h, frame, 2);
    return c;
}

// A word in a plate of its own: a light box with a thin frame and the word inside it.
void WordPlate(Canvas& c, int x, int y, int w, int h, const std::string& word, Rgba fill, int size) {
    c.FillRect(x, y, w, h, fill);
    c.FrameRect(x, y, w, h, kInk);
    c.DrawTextInBox(x, y, w, h, word, kInk, size);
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

// The two cursor brackets (2 cells of 10 x 29): "[" then "]", in gold.
Canvas Brackets() {
    Canvas c(20, 29, kClear);
    c.FillRect(1, 1, 3, 27, kGold);
    c.FillRect(1, 1, 8, 3, kGold);
    c.FillRect(1, 25, 8, 3, kGold);
    c.FillRect(16, 1, 3, 27, kGold);
    c.FillRect(11, 1, 8, 3, kGold);
    c.FillRect(11, 25, 8, 3, kGold);
    return c;
}

// The four corner marks of the slot cursor (4 cells of 20 x 20): top left, top right, bottom left,
// bottom right, each an L in gold.
Canvas Corners() {
    Canvas c(80, 20, kClear);
    for (int k = 0; k < 4; ++k) {
        const int x = 20 * k;
        const bool right = k % 2 == 1, bottom = k >= 2;
        c.FillRect(x + (right ? 15 : 1), 1, 4, 18, kGold);
        c.FillRect(x + 1, bottom ? 15 : 1, 18, 4, kGold);
    }
    return c;
}

// The six stats in `StatIndex` order, as the battle names them.
const std::vector<std::string> kStatWords = {"ＨＰ", "集弾", "集防", "散弾", "散防", "俊敏"};

// The reinforce commands, by menu row: stat points, skills by level, skills by card, ability, style.
const std::vector<std::string> kReinforceCommands = {"能力を強化する", "スキル習得（レベル）", "スキル習得（カード）",
                                                     "アビリティ変更", "スタイルチェンジ"};

// menuBase.png (520 x 290 at 220, 240): the five commands where their menuCommand.png cells land
// (6, 10 + 56 x row).
Canvas ReinforceMenuBase() {
    Canvas c = Panel(520, 290, kPaper, kInk);
    for (int row = 0; row < 5; ++row)
        c.DrawTextInBox(6, 10 + 56 * row, 254, 24, kReinforceCommands[static_cast<std::size_t>(row)], kInk, 16);
    return c;
}

// header.png (928 x 96 at 16, 16). The scene writes the doll's icon, name, level, style icon, mark and
// PP over it; the header names the style, the mark and the PP where they land: the style icon at
// (248, 66), the mark's cell at (364, 52) and the PP number centred on x 854 from y 50.
Canvas ReinforceHeader() {
    Canvas c = Panel(928, 96, kPaper, kInk);
    c.DrawTextInBox(236, 44, 70, 20, "スタイル", kInk, 14);
    c.DrawTextInBox(364, 30, 60, 20, "しるし", kInk, 14);
    WordPlate(c, 784, 10, 140, 34, "強化ポイント", kSky, 18);
    c.FrameRect(784, 44, 140, 44, kInk);
    return c;
}

// statusBase.png (928 x 480 at 16, 110), the stat-point page. Its rows are the scene's: the numbers of
// stat row s are centred on x 350 (now), 530 (with the new points) and 708 (the points) from y 68 + 50 s,
// and the row's statusMenu.png cell lands on (24, 68 + 50 s); the confirm and reset rows' cells on
// (24, 368) and (24, 416). Under the columns: the sum of points at x 708 with the limit "130" from
// x 770 (y 368), and the points not yet confirmed at x 758 (y 416).
Canvas StatPointsBase() {
    Canvas c = Panel(928, 480, kPaper, kInk);
    c.DrawTextInBox(280, 30, 140, 30, "いまの能力", kInk, 20);
    c.DrawTextInBox(460, 30, 140, 30, "強化後", kInk, 20);
    c.DrawTextInBox(640, 30, 136, 30, "ポイント", kInk, 20);
    for (int row = 0; row < 6; ++row) {
        WordPlate(c, 24, 68 + 50 * row, 115, 23, kStatWords[static_cast<std::size_t>(row)], kPaper, 18);
        c.FillRect(160, 96 + 50 * row, 760, 1, Rgba{190, 184, 170, 255});
    }
    WordPlate(c, 24, 368, 115, 23, "確定する", kPaper, 18);
    WordPlate(c, 24, 416, 115, 23, "元に戻す", kPaper, 18);
    c.DrawTextInBox(470, 368, 170, 30, "ポイントの合計", kInk, 20);
    c.DrawTextInBox(749, 368, 22, 30, "／", kInk, 20);
    c.DrawTextInBox(470, 416, 200, 30, "今回ふり分ける数", kInk, 20);
    return c;
}

// skill1Base.png (520 x 480 at 10, 120): the list's rows from y 50, 50 apart; the cost column centred
// on x 474, headed "コスト" (skill1BaseMask.png hides the column in the list by card).
Canvas SkillListBase() {
    Canvas c = Panel(520, 480, kPaper, kInk);
    c.DrawTextInBox(96, 10, 200, 30, "習得できるスキル", kInk, 20);
    c.DrawTextInBox(428, 10, 88, 30, "コスト", kInk, 20);
    c.FillRect(8, 42, 504, 2, kInk);
    return c;
}

// styleStatusBase.png (570 x 400 at 366, 150): the preview of the style under the cursor. The element
// icons land at (166, 16) and (246, 16), the six stats centred on x 206 (ＨＰ, 集弾, 集防) and 474
// (散弾, 散防, 俊敏) from y 76, 56 apart, the ability's name centred on x 352 at y 242.
Canvas StylePreviewBase() {
    Canvas c = Panel(570, 400, kPaper, kInk);
    WordPlate(c, 24, 16, 120, 28, "属性", kSky, 18);
    for (int k = 0; k < 3; ++k) {
        WordPlate(c, 24, 76 + 56 * k, 110, 28, kStatWords[static_cast<std::size_t>(k)], kSky, 18);
        WordPlate(c, 300, 76 + 56 * k, 110, 28, kStatWords[static_cast<std::size_t>(k + 3)], kSky, 18);
    }
    WordPlate(c, 16, 206, 140, 26, "アビリティ", kSky, 18);
    return c;
}

// ablBase.png (320 x 200, drawn at twice its size centred on the screen: 160..800, 160..560). The
// doll's ability now is written centred on y 13 of the image, the abilities to choose from on y 50,
// 74 and 98, the chosen one's description from y 149.
Canvas AbilityBase() {
    Canvas c = Panel(320, 200, kPaper, kInk);
    c.DrawTextInBox(6, 13, 44, 14, "いま", kInk, 12);
    c.FillRect(8, 38, 304, 1, kInk);
    c.FillRect(8, 144, 304, 1, kInk);
    return c;
}

// The reincarnation's row plates (4 of 230 x 51, side by side): target, both sources, seal item,
// inheritance item. The doll's icon (x 20) and name (from x 60 or 100, y 12) are written across the
// plate, so the row's name sits small in the top-right corner.
Canvas RowPlates(Rgba fill) {
    const char* const rows[4] = {"転生させる人形", "素材の人形", "封印の道具", "継承の道具"};
    Canvas c(4 * 230, 51);
    for (int k = 0; k < 4; ++k) {
        c.FillRect(230 * k, 0, 230, 51, fill);
        c.FrameRect(230 * k, 0, 230, 51, kInk);
        c.DrawTextInBoxLeft(230 * k + 226 - TextWidth(rows[k], 10) - 4, 1, TextWidth(rows[k], 10) + 4, 12, rows[k],
                            kInk, 10);
    }
    return c;
}

// A bracket cursor: a gold outline with a clear middle.
Canvas Outline(int w, int h, int thickness) {
    Canvas c(w, h, kClear);
    c.FrameRect(0, 0, w, h, kGold, thickness);
    return c;
}

// lv50.png: the label lit while the level-50 key is held.
Canvas Level50Label(int w, int h) {
    Canvas c(w, h, kSky);
    c.FrameRect(0, 0, w, h, kInk);
    c.DrawTextInBox(0, 0, w, h, "Lv.50", kInk, 18);
    return c;
}

void AddReinforceImages(DataSet& set) {
    const std::string f = "dat\\vh_dat3\\doll\\reinforce\\";
    AddPng(set, f + "header.png", ReinforceHeader());
    AddPng(set, f + "footer.png", Panel(780, 94, kPaper, kInk));
    AddPng(set, f + "return.png", WordCells({"戻る"}, 130, 70, kSky));
    AddPng(set, f + "returnCsr.png", Outline(134, 74, 3));
    AddPng(set, f + "menuBase.png", ReinforceMenuBase());
    AddPng(set, f + "statusBase.png", StatPointsBase());
    AddPng(set, f + "csr.png", Brackets());
    AddPng(set, f + "yNcsr.png", WordCells({"はい", "いいえ"}, 72, 36, kPaper));
    AddPng(set, f + "menuCommand.png", WordCells(kReinforceCommands, 254, 24, Rgba{250, 214, 90, 255}));
    AddPng(set, f + "statusCsr.png", Outline(24, 30, 3));
    std::vector<std::string> rows = kStatWords;
    rows.push_back("確定する");
    rows.push_back("元に戻す");
    AddPng(set, f + "statusMenu.png", WordCells(rows, 115, 23, Rgba{250, 214, 90, 255}));
    AddPng(set, f + "skill1Base.png", SkillListBase());
    Canvas mask(520, 480, kClear);
    mask.FillRect(424, 4, 92, 472, kPaper);
    AddPng(set, f + "skill1BaseMask.png", mask);
    AddPng(set, f + "skill1Info.png", Panel(400, 420, kPaper, kInk));
    AddPng(set, f + "skillListCsr.png", Panel(480, 40, Rgba{250, 240, 170, 160}, kGold));
    Canvas scroll(24, 24, kClear);
    for (int row = 0; row < 10; ++row) scroll.FillRect(2 + row, row * 2, 20 - 2 * row, 2, kInk);
    AddPng(set, f + "skillScroll.png", scroll);
    AddPng(set, f + "skill2Base.png", Panel(520, 480, kPaper, kInk));
    AddPng(set, f + "skill2Info.png", Panel(400, 470, kPaper, kInk));
    Canvas info_head = Panel(400, 36, kSky, kInk);
    info_head.DrawTextInBox(0, 0, 400, 36, "覚えているスキル", kInk, 20);
    AddPng(set, f + "skill2InfoHead.png", info_head);
    AddPng(set, f + "skill2Card.png", Panel(480, 110, Rgba{250, 246, 236, 255}, kSky));
    AddPng(set, f + "skill2Csr.png", Corners());
    Canvas style_list = Panel(300, 260, kPaper, kInk);
    style_list.DrawTextInBox(10, 8, 280, 32, "スタイル", kInk, 22);
    AddPng(set, f + "styleList.png", style_list);
    AddPng(set, f + "styleStatusBase.png", StylePreviewBase());
    AddPng(set, f + "ablBase.png", AbilityBase());
    AddPng(set, f + "ablMask.png", Canvas(584, 40, Rgba{90, 90, 90, 255}));
    Canvas star(32, 32, kClear);
    star.FillGlow(16, 16, 16, Rgba{255, 240, 160, 255});
    AddPng(set, f + "styleObj.png", star);
    Canvas ring(200, 60, kClear);
    ring.FillGlow(100, 30, 30, Rgba{180, 220, 255, 255});
    ring.DrawTextInBox(0, 15, 200, 30, "スタイルチェンジ", kInk, 22, Rgba{255, 255, 255, 255});
    AddPng(set, f + "styleC.png", ring);
    AddPng(set, f + "lv50.png", Level50Label(60, 24));
}

// The reincarnation's marks of what is set (3 cells of 21 x 21: the doll to reincarnate, a source doll,
// an item): a ring while empty, filled and lit once set.
Canvas SetMarks(bool set) {
    const Rgba colours[3] = {Rgba{230, 120, 150, 255}, Rgba{120, 170, 230, 255}, Rgba{120, 200, 120, 255}};
    Canvas c(63, 21, kClear);
    for (int k = 0; k < 3; ++k) {
        const int cx = 21 * k + 10;
        c.FillCircle(cx, 10, 9, colours[k]);
        if (!set) c.FillCircle(cx, 10, 6, kClear);
        else c.FillGlow(cx, 8, 6, Rgba{255, 255, 255, 255});
    }
    return c;
}

// status.png (460 x 300 at 480, 321), the result page: HP written from (20, 19), the other stats from
// x 60 on rows 44 apart, each row's individual value at x 240. The stat names sit between them.
Canvas ResultStatus() {
    Canvas c = Panel(460, 300, kPaper, kInk);
    c.DrawTextInBox(214, 2, 76, 17, "個体値", kInk, 14);
    for (int k = 0; k < 6; ++k)
        WordPlate(c, 140, 19 + 44 * k, 80, 28, kStatWords[static_cast<std::size_t>(k)], kSky, 18);
    return c;
}

void AddReincarnationImages(DataSet& set) {
    const std::string f = "dat\\vh_dat3\\doll\\reincarnation\\";
    AddPng(set, f + "menu.png", RowPlates(kPaper));
    AddPng(set, f + "menu2.png", RowPlates(kGold));
    AddPng(set, f + "csr.png", Outline(240, 56, 3));
    AddPng(set, f + "footer.png", Panel(780, 94, kPaper, kInk));
    // header.png (460 x 70 at 0, 30): the reincarnation item and, from x 380, how many are left.
    Canvas header = Panel(460, 70, kPaper, kInk);
    header.DrawTextInBox(16, 14, 350, 42, "転生の香  のこり", kInk, 26);
    AddPng(set, f + "header.png", header);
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
    // A row's sub-menu: choose, clear (its third option, back, is the return button).
    AddPng(set, f + "setcsr.png", WordCells({"選ぶ", "外す"}, 72, 36, kPaper));
    AddPng(set, f + "aube.png", SetMarks(false));
    AddPng(set, f + "aube2.png", SetMarks(true));
    AddPng(set, f + "futi.png", Panel(496, 720, Rgba{60, 50, 90, 255}, kInk));
    AddPng(set, f + "status.png", ResultStatus());
}

}  // namespace

void AddReinforceFiles(DataSet& set) {
    AddReinforceImages(set);
    AddReincarnationImages(set);
}

}  // namespace mkdata
