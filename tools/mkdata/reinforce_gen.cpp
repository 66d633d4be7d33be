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

// The question's plates and the return button stand at x 816 of the screen at twice their size, so a
// 72-pixel cell reaches the screen's right edge: each plate fills the left kPlateWidth pixels of its
// cell and the rest stays clear, so the plate ends inside the screen's border.
constexpr int kPlateCell = 72, kPlateWidth = 64;

// Plates of kPlateWidth x 36 at the left of cells of kPlateCell x 36, side by side, each carrying words[n].
Canvas PlateCells(const std::vector<std::string>& words, Rgba fill) {
    const int n = static_cast<int>(words.size());
    Canvas c(n * kPlateCell, 36, Rgba{0, 0, 0, 0});
    for (int k = 0; k < n; ++k) {
        const int x = k * kPlateCell;
        c.FillRect(x, 0, kPlateWidth, 36, fill);
        c.FrameRect(x, 0, kPlateWidth, 36, kInk);
        c.DrawTextInBox(x, 0, kPlateWidth, 36, words[static_cast<std::size_t>(k)], kInk, 16);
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

// Both scenes draw their images at twice their size on the full-size buffer, so each image below is
// laid out in half the screen's pixels: an image drawn at (X, Y) shows its pixel (x, y) at
// (X + 2 x, Y + 2 y), and the scene's texts, written at twice the font size, take 14 of its pixels a line.

// menuBase.png (260 x 145 at 220, 240): the five commands where their menuCommand.png cells land
// (3, 5 + 28 x row), between the cursor's brackets at its left and right ends.
Canvas ReinforceMenuBase() {
    Canvas c = Panel(260, 145, kPaper, kInk);
    for (int row = 0; row < 5; ++row)
        c.DrawTextInBox(3, 5 + 28 * row, 254, 24, kReinforceCommands[static_cast<std::size_t>(row)], kInk, 16);
    return c;
}

// header.png (464 x 48 at 16, 16). The scene writes the doll's icon (8, 2), name (58, 5), level, style
// icon, mark and PP over it; the header names the style, the mark and the PP where they land: the
// style icon at (124, 33), the mark's cell at (182, 26) and the PP number centred on x 427 from y 25.
Canvas ReinforceHeader() {
    Canvas c = Panel(464, 48, kPaper, kInk);
    c.DrawTextInBox(118, 19, 56, 14, "スタイル", kInk, 12);
    c.DrawTextInBox(182, 12, 60, 14, "しるし", kInk, 12);
    WordPlate(c, 392, 3, 68, 19, "強化ポイント", kSky, 12);
    c.FrameRect(392, 22, 68, 23, kInk);
    return c;
}

// statusBase.png (464 x 240 at 16, 110), the stat-point page. Its rows are the scene's: the numbers of
// stat row s are centred on x 175 (now), 265 (with the new points) and 354 (the points) from y 34 + 25 s,
// and the row's statusMenu.png cell lands on (12, 34 + 25 s); the confirm and reset rows' cells on
// (12, 184) and (12, 208). Beside them: the sum of points at x 354 with the limit "130" from x 385
// (y 184), and the points not yet confirmed at x 379 (y 208), three full-width digits reaching from
// x 358 to 399. The question's はい plate (yNcsr.png at 816, 548 of the screen, x 400 and y 219 here;
// its cursor from 814, 546) rises into the panel's lower right corner, so the panel leaves that corner
// out from x 400 and y 215. The frame runs over the notch and down its side below the pending
// number; beside the number the paper itself is the edge.
Canvas StatPointsBase() {
    constexpr int kW = 464, kH = 240, kNotchX = 400, kNotchY = 215, kBelowNumber = 222;
    Canvas c(kW, kH, kClear);
    c.FillRect(0, 0, kW, kNotchY, kPaper);
    c.FillRect(0, kNotchY, kNotchX, kH - kNotchY, kPaper);
    c.FillRect(0, 0, kW, 2, kInk);
    c.FillRect(0, 0, 2, kH, kInk);
    c.FillRect(0, kH - 2, kNotchX, 2, kInk);
    c.FillRect(kW - 2, 0, 2, kNotchY, kInk);
    c.FillRect(kNotchX, kNotchY - 2, kW - kNotchX, 2, kInk);
    c.FillRect(kNotchX - 2, kBelowNumber, 2, kH - kBelowNumber, kInk);
    c.DrawTextInBox(140, 14, 70, 16, "いまの能力", kInk, 14);
    c.DrawTextInBox(230, 14, 70, 16, "強化後", kInk, 14);
    c.DrawTextInBox(320, 14, 68, 16, "ポイント", kInk, 14);
    for (int row = 0; row < 6; ++row) {
        WordPlate(c, 12, 34 + 25 * row, 115, 23, kStatWords[static_cast<std::size_t>(row)], kPaper, 16);
        c.FillRect(132, 51 + 25 * row, 326, 1, Rgba{190, 184, 170, 255});
    }
    WordPlate(c, 12, 184, 115, 23, "確定する", kPaper, 16);
    WordPlate(c, 12, 208, 115, 23, "元に戻す", kPaper, 16);
    c.DrawTextInBox(232, 184, 96, 16, "ポイントの合計", kInk, 13);
    c.DrawTextInBox(375, 184, 10, 15, "／", kInk, 12);
    c.DrawTextInBox(232, 208, 110, 16, "今回ふり分ける数", kInk, 13);
    return c;
}

// skill1Base.png (260 x 240 at 10, 120): the list's rows from y 25, 25 apart (element icon at x 11, name
// from x 51); the cost column centred on x 237, headed "コスト" (skill1BaseMask.png hides the column in
// the list by card).
Canvas SkillListBase() {
    Canvas c = Panel(260, 240, kPaper, kInk);
    c.DrawTextInBox(48, 3, 130, 18, "習得できるスキル", kInk, 15);
    c.DrawTextInBox(214, 3, 44, 18, "コスト", kInk, 13);
    c.FillRect(4, 21, 252, 1, kInk);
    return c;
}

// styleStatusBase.png (285 x 200 at 366, 150): the preview of the style under the cursor. The element
// icons land at (83, 8) and (123, 8), the six stats centred on x 103 (ＨＰ, 集弾, 集防) and 237
// (散弾, 散防, 俊敏) from y 38, 28 apart, the ability's name centred on x 176 at y 121 and its
// description from y 140.
Canvas StylePreviewBase() {
    Canvas c = Panel(285, 200, kPaper, kInk);
    WordPlate(c, 12, 8, 60, 16, "属性", kSky, 13);
    for (int k = 0; k < 3; ++k) {
        WordPlate(c, 12, 38 + 28 * k, 55, 16, kStatWords[static_cast<std::size_t>(k)], kSky, 13);
        WordPlate(c, 150, 38 + 28 * k, 55, 16, kStatWords[static_cast<std::size_t>(k + 3)], kSky, 13);
    }
    WordPlate(c, 8, 113, 72, 16, "アビリティ", kSky, 13);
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

// The reincarnation's row plates (4 cells of 230 x 51, side by side): target, both sources, seal item,
// inheritance item. The rows stand at x 500 of the screen at twice their size, so each plate fills the
// left 222 pixels of its cell and ends inside the screen's border. The doll's icon (10, 1) and name
// (from x 50 or, for an item, x 30, y 6) are written across the plate, so the row's name sits small in
// its lower half, after the icon; it ends by x 150, left of where a row's choices (選ぶ, 外す at x 816
// of the screen, from y 466) open over the fifth row's lower right corner.
Canvas RowPlates(Rgba fill) {
    const char* const rows[4] = {"転生させる人形", "素材の人形", "封印の道具", "継承の道具"};
    constexpr int kRowPlate = 222, kCaptionEnd = 150;
    Canvas c(4 * 230, 51, kClear);
    for (int k = 0; k < 4; ++k) {
        c.FillRect(230 * k, 0, kRowPlate, 51, fill);
        c.FrameRect(230 * k, 0, kRowPlate, 51, kInk);
        c.DrawTextInBoxLeft(230 * k + kCaptionEnd - TextWidth(rows[k], 11) - 4, 37, TextWidth(rows[k], 11) + 4, 13,
                            rows[k], kInk, 11);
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
    c.DrawTextInBox(0, 0, w, h, "Lv.50", kInk, 12);
    return c;
}

// The return button (a plate cell at 816, 626 or 628, where the question's "no" plate of yNcsr.png
// lands over it) and the cursor framing it or either plate of the question (at 814, 2 screen pixels
// out all round).
void AddReturnButton(DataSet& set, const std::string& folder) {
    AddPng(set, folder + "return.png", PlateCells({"戻る"}, kSky));
    AddPng(set, folder + "returnCsr.png", Outline(kPlateWidth + 2, 38, 2));
}

void AddReinforceImages(DataSet& set) {
    const std::string f = "dat\\vh_dat3\\doll\\reinforce\\";
    AddPng(set, f + "header.png", ReinforceHeader());
    AddPng(set, f + "footer.png", Panel(390, 47, kPaper, kInk));
    AddReturnButton(set, f);
    AddPng(set, f + "menuBase.png", ReinforceMenuBase());
    AddPng(set, f + "statusBase.png", StatPointsBase());
    AddPng(set, f + "csr.png", Brackets());
    AddPng(set, f + "yNcsr.png", PlateCells({"はい", "いいえ"}, kPaper));
    AddPng(set, f + "menuCommand.png", WordCells(kReinforceCommands, 254, 24, Rgba{250, 214, 90, 255}));
    AddPng(set, f + "statusCsr.png", Outline(12, 15, 2));
    std::vector<std::string> rows = kStatWords;
    rows.push_back("確定する");
    rows.push_back("元に戻す");
    AddPng(set, f + "statusMenu.png", WordCells(rows, 115, 23, Rgba{250, 214, 90, 255}));
    AddPng(set, f + "skill1Base.png", SkillListBase());
    Canvas mask(260, 240, kClear);
    mask.FillRect(212, 2, 46, 236, kPaper);
    AddPng(set, f + "skill1BaseMask.png", mask);
    AddPng(set, f + "skill1Info.png", Panel(200, 210, kPaper, kInk));
    AddPng(set, f + "skillListCsr.png", Panel(240, 20, Rgba{250, 240, 170, 160}, kGold));
    Canvas scroll(12, 12, kClear);
    for (int row = 0; row < 5; ++row) scroll.FillRect(1 + row, row * 2, 10 - 2 * row, 2, kInk);
    AddPng(set, f + "skillScroll.png", scroll);
    AddPng(set, f + "skill2Base.png", Panel(260, 240, kPaper, kInk));
    AddPng(set, f + "skill2Info.png", Panel(200, 235, kPaper, kInk));
    Canvas info_head = Panel(200, 18, kSky, kInk);
    info_head.DrawTextInBox(0, 0, 200, 18, "覚えているスキル", kInk, 14);
    AddPng(set, f + "skill2InfoHead.png", info_head);
    AddPng(set, f + "skill2Card.png", Panel(240, 55, Rgba{250, 246, 236, 255}, kSky));
    AddPng(set, f + "skill2Csr.png", Corners());
    Canvas style_list = Panel(150, 130, kPaper, kInk);
    style_list.DrawTextInBox(5, 4, 140, 18, "スタイル", kInk, 15);
    AddPng(set, f + "styleList.png", style_list);
    AddPng(set, f + "styleStatusBase.png", StylePreviewBase());
    AddPng(set, f + "ablBase.png", AbilityBase());
    AddPng(set, f + "ablMask.png", Canvas(292, 20, Rgba{90, 90, 90, 255}));
    Canvas star(32, 32, kClear);
    star.FillGlow(16, 16, 16, Rgba{255, 240, 160, 255});
    AddPng(set, f + "styleObj.png", star);
    Canvas ring(200, 60, kClear);
    ring.FillGlow(100, 30, 30, Rgba{180, 220, 255, 255});
    ring.DrawTextInBox(0, 15, 200, 30, "スタイルチェンジ", kInk, 22, Rgba{255, 255, 255, 255});
    AddPng(set, f + "styleC.png", ring);
    AddPng(set, f + "lv50.png", Level50Label(30, 12));
}

// The reincarnation's marks of what is set (3 cells of 21 x 21: the doll to reincarnate, a source doll,
// an item): a ring while empty, filled and lit once set.
Canvas SetMarks(bool set) {
    const Rgba colours[3] = {Rgba{230, 120, 150, 255}, Rgba{120, 170, 230, 255}, Rgba{120, 200, 120, 255}};
    Canvas c(63, 21, kClear);
    for (int k = 0; k < 3; ++k) {
        const int cx = 21 * k + 10;
        c.FillCircle(cx, 10, 9, colours[k]);
        if (!set) c.CutCircle(cx, 10, 6);
        else c.FillGlow(cx, 8, 6, Rgba{255, 255, 255, 255});
    }
    return c;
}

// status.png (230 x 150 at 480, 321), the result page: HP written from (10, 9), the other stats from
// x 30 on rows 22 apart, each row's individual value at x 120. The stat names sit between them. The
// reborn doll is drawn under it, four times its size and centred on (734, 260): it stands behind the
// values from the chest down, so the panel is see-through paper with its words in full ink.
Canvas ResultStatus() {
    Rgba paper = kPaper, sky = kSky;
    paper.a = 130;
    sky.a = 170;
    Canvas c = Panel(230, 150, paper, kInk);
    c.DrawTextInBox(146, 9, 44, 16, "個体値", kInk, 13);
    for (int k = 0; k < 6; ++k)
        WordPlate(c, 70, 9 + 22 * k, 44, 15, kStatWords[static_cast<std::size_t>(k)], sky, 13);
    return c;
}

// csr.png: the row cursor, a pointer standing at the row's left (x 500 on the dolls' rows, 548 on the
// items'), before the doll's icon or the item's name.
Canvas RowPointer() {
    Canvas c(6, 51, kClear);
    for (int i = 0; i < 6; ++i) c.FillRect(i, 16 + i, 1, 19 - 2 * i, kGold);
    return c;
}

void AddReincarnationImages(DataSet& set) {
    const std::string f = "dat\\vh_dat3\\doll\\reincarnation\\";
    AddPng(set, f + "menu.png", RowPlates(kPaper));
    AddPng(set, f + "menu2.png", RowPlates(kGold));
    AddPng(set, f + "csr.png", RowPointer());
    AddPng(set, f + "footer.png", Panel(390, 47, kPaper, kInk));
    // header.png (230 x 35 at 0, 30): the reincarnation item and, from x 190, how many are left. It
    // stands at the screen's left edge, so the plate starts 4 pixels in, clear of the screen's border.
    Canvas header(230, 35, kClear);
    header.FillRect(4, 0, 226, 35, kPaper);
    header.FrameRect(4, 0, 226, 35, kInk, 2);
    header.DrawTextInBox(12, 7, 172, 21, "転生の香  のこり", kInk, 16);
    AddPng(set, f + "header.png", header);
    // The execute row (120 x 40 at 548, 526), left of where the row's question opens.
    AddPng(set, f + "tenseiMenu.png", WordCells({"転生する"}, 120, 40, kSky));
    AddPng(set, f + "tenseiMenu2.png", WordCells({"転生する"}, 120, 40, kGold));
    AddPng(set, f + "tenseiCsr.png", Outline(120, 40, 2));
    AddReturnButton(set, f);
    // The circle, drawn centred on (229, 381): its rim 100 pixels out, where the five marks sit.
    Canvas circle(200, 200, kClear);
    circle.FillCircle(100, 100, 99, Rgba{120, 90, 170, 255});
    circle.CutCircle(100, 100, 90);
    AddPng(set, f + "mgc.png", circle);
    Canvas glow(200, 200, kClear);
    glow.FillGlow(100, 100, 100, Rgba{255, 250, 200, 255});
    AddPng(set, f + "mgc2.png", glow);
    AddPng(set, f + "yNcsr.png", PlateCells({"はい", "いいえ"}, kPaper));
    // A row's sub-menu: choose, clear (its third option, back, is the return button).
    AddPng(set, f + "setcsr.png", PlateCells({"選ぶ", "外す"}, kPaper));
    AddPng(set, f + "aube.png", SetMarks(false));
    AddPng(set, f + "aube2.png", SetMarks(true));
    // futi.png (248 x 360 at 464, 0): the panel behind the rows, reaching over the screen's right half;
    // it keeps 4 pixels clear at its top, bottom and right end, so the screen's border runs round it.
    Canvas panel(248, 360, kClear);
    panel.FillRect(0, 4, 244, 352, Rgba{60, 50, 90, 255});
    panel.FrameRect(0, 4, 244, 352, kInk, 2);
    AddPng(set, f + "futi.png", panel);
    AddPng(set, f + "status.png", ResultStatus());
}

}  // namespace

void AddReinforceFiles(DataSet& set) {
    AddReinforceImages(set);
    AddReincarnationImages(set);
}

}  // namespace mkdata
