// Sample data: the item bag's images and the sample shop list (dat\vh_dat3\item), and the doll box's
// images (dat\vh_dat3\doll\box). Placeholders of the sizes and grids the two scenes load, with the
// words of the genre tabs and the commands.
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{40, 40, 60, 255};
constexpr Rgba kPaper{236, 232, 220, 255};
constexpr Rgba kClear{0, 0, 0, 0};

Canvas Panel(int w, int h, Rgba fill) {
    Canvas c(w, h, fill);
    c.FrameRect(0, 0, w, h, kInk, 2);
    return c;
}

// A w x h image holding a framed panel with as many clear pixels as given on its left, top, right and
// bottom: for a panel the page lays at the screen's edge, so that the page's background still shows
// round the screen.
Canvas PanelInside(int w, int h, Rgba fill, int left, int top, int right, int bottom) {
    Canvas c(w, h, kClear);
    c.FillRect(left, top, w - left - right, h - top - bottom, fill);
    c.FrameRect(left, top, w - left - right, h - top - bottom, kInk, 2);
    return c;
}

// Cells of w x h laid `across` per row, cell n filled with its own colour and carrying words[n] (none
// when empty).
Canvas WordCells(const std::vector<std::string>& words, int across, int down, int w, int h) {
    Canvas c(across * w, down * h);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const int n = static_cast<int>(k);
        const int x = (n % across) * w, y = (n / across) * h;
        c.FillRect(x, y, w, h, IndexColour(n));
        c.FrameRect(x, y, w, h, kInk);
        if (!words[k].empty()) c.DrawTextInBox(x, y, w, h, words[k], kWhite, 16, kInk);
    }
    return c;
}

void AddItemBagImages(DataSet& set) {
    const std::string folder = "dat\\vh_dat3\\item\\";
    // back.png: 7 strips of 2 x 360, one tint per genre, stretched over the page.
    Canvas back(14, 360);
    for (int g = 0; g < 7; ++g) {
        const Rgba tint = IndexColour(g);
        back.FillRect(2 * g, 0, 2, 360, Rgba{static_cast<std::uint8_t>(tint.r / 2 + 60),
                                             static_cast<std::uint8_t>(tint.g / 2 + 60),
                                             static_cast<std::uint8_t>(tint.b / 2 + 60), 255});
    }
    AddPng(set, folder + "back.png", back);
    // genreMenu.png: the genre tabs, cell = genre.
    AddPng(set, folder + "genreMenu.png",
           WordCells({"道具", "回復", "装飾１", "装飾２", "スキル", "戦闘用", "大切"}, 2, 4, 64, 32));
    Canvas csr(64, 32);
    csr.FrameRect(0, 0, 64, 32, Rgba{250, 220, 60, 255}, 3);
    AddPng(set, folder + "genreCsr.png", csr);
    // The header across the top (stretched over 480 x 55) and the footer across the bottom (480 x 60 at
    // y 300): each keeps 2 pixels clear at the screen's edges, so the page's background runs round it.
    AddPng(set, folder + "genreBase.png", PanelInside(480, 55, Rgba{60, 70, 100, 255}, 2, 2, 2, 0));
    AddPng(set, folder + "footer1.png", PanelInside(480, 60, kPaper, 2, 0, 2, 2));
    AddPng(set, folder + "footer2.png", PanelInside(480, 60, Rgba{250, 246, 200, 255}, 2, 0, 2, 2));
    // itemBase.png: 5 entry cells of 218 x 49: the bag's plain and cursor plates (cells 0 and 1); the
    // costume list's cursors, drawn over the entry's name (cell 2 choosing, cell 3 in the question),
    // so a strong frame around a light see-through tint; and the costume list's entry plate (cell 4).
    // The bag lays cell 2 under an item being moved. The bag's rows stand 49 apart from y 58, so the
    // fifth ends at y 303 under the footer from y 300: each plate fills the top 46 pixels of its cell,
    // and the fifth row's plate ends where the footer begins.
    constexpr int kPlateH = 46;
    Canvas plates(218, 245, kClear);
    const Rgba plate_fill[5] = {kPaper, Rgba{255, 240, 170, 255}, Rgba{120, 190, 250, 70}, Rgba{250, 170, 80, 70},
                                kPaper};
    const Rgba plate_frame[5] = {kInk, kInk, Rgba{40, 110, 220, 255}, Rgba{220, 110, 30, 255}, kInk};
    for (int n = 0; n < 5; ++n) {
        plates.FillRect(0, 49 * n, 218, kPlateH, plate_fill[n]);
        plates.FrameRect(0, 49 * n, 218, kPlateH, plate_frame[n], n == 2 || n == 3 ? 4 : 2);
    }
    AddPng(set, folder + "itemBase.png", plates);
    AddPng(set, folder + "sorteCsr.png", Panel(40, 16, Rgba{250, 220, 60, 255}));
    AddPng(set, folder + "pageCsr.png", Panel(12, 12, Rgba{250, 220, 60, 255}));
    // command.png: 10 cells of 100 x 38, one per command id (use, give, discard, back, yes, no, spares).
    AddPng(set, folder + "command.png",
           WordCells({"使う", "持たせる", "捨てる", "戻る", "はい", "いいえ", "", "", "", ""}, 1, 10, 100, 38));
    Canvas arrow(10, 38);
    arrow.FillRect(2, 14, 6, 10, Rgba{250, 220, 60, 255});
    AddPng(set, folder + "commandCsr.png", arrow);
    AddPng(set, folder + "selectBase.png", Panel(240, 240, kPaper));
    AddPng(set, folder + "numBase.png", Panel(110, 60, kPaper));
    AddPng(set, folder + "priceBase.png", Panel(120, 28, Rgba{255, 250, 220, 255}));
    // The money in the shop, in the page's top right corner (150 x 40 at 330, 0).
    AddPng(set, folder + "sellBase.png", PanelInside(150, 40, Rgba{200, 240, 200, 255}, 0, 2, 2, 0));
    AddPng(set, folder + "buyBase.png", PanelInside(150, 40, Rgba{240, 210, 200, 255}, 0, 2, 2, 0));
}

// The sample shop: healing items, an accessory, a card (394), an exclusive card (466), a battle item, a
// key item (genre 6, never sold) and an id with no genre (never sold).
void AddShopList(DataSet& set) {
    std::string csv = "60,61,62\r\n";  // the shop keeper's greeting, again and farewell talks
    for (int id : {71, 72, 79, 130, 394, 466, 531, 579, 300}) csv += std::to_string(id) + ",0\r\n";
    set.AddText("dat\\vh_dat3\\item\\ItemBuyList000.csv", csv);
}

void AddDollBoxImages(DataSet& set) {
    const std::string folder = "dat\\vh_dat3\\doll\\box\\";
    Canvas back1(480, 360, Rgba{90, 110, 140, 255});
    back1.FillRect(117, 9, 116, 18, kPaper);
    // The hold-mode tabs under sModeCsr.png (x 117 + 58 x mode): dolls, accessories.
    back1.DrawTextInBox(117, 9, 56, 18, "人形", kInk, 14);
    back1.DrawTextInBox(175, 9, 56, 18, "装飾品", kInk, 14);
    AddPng(set, folder + "back1.png", back1);
    // back2.png (246 x 360 at 234, 0): the sheet of the page's right half, on which the doll's name,
    // level, marks and accessory are written; it keeps 2 pixels clear at the screen's edges.
    AddPng(set, folder + "back2.png", PanelInside(246, 360, Rgba{226, 222, 206, 255}, 0, 2, 2, 2));
    // base.png (at x 2 on the shown page): each slot's outline, 33 x 38, centred on its icon. A doll icon
    // is 40 x 40 on a 36-pixel pitch, its face 31 pixels wide in its middle (x 5 to 35 of the icon), so
    // the outline runs round the face from 4 pixels right of the icon's corner, and 3 pixels lie between
    // one slot's outline and the next.
    Canvas base(230, 204, Rgba{220, 226, 236, 255});
    for (int s = 0; s < 30; ++s)
        base.FrameRect(36 * (s % 6) + 6, 40 * (s / 6) + 2, 33, 38, Rgba{150, 160, 180, 255});
    AddPng(set, folder + "base.png", base);
    // The four cursors: not holding, holding one, marking, holding several. The box draws a cursor
    // centred on its point, which is the top middle of the slot's 40 x 40 icon (a grid slot's point is
    // (column x 36 + 24, row x 40 + 114), a party slot's (slot x 36 + 24, 45), the icon's corner 20
    // pixels left of it). The frame, 39 x 42 from 19 pixels left of the point and level with it, in the
    // lower half of a 44 x 84 image, lies in the 3 pixels between the slot's outline and the outlines
    // beside it: it keeps a pixel from its own doll's face and from the faces beside it, and the
    // accessory mark (28, 30 from the icon's corner) lies inside it. The header's cursor stands on
    // (118, 90), over the box name written from y 96, 14 pixels tall: so the frame has no sides from 5 to
    // 20 pixels below its top, and the name runs through those openings; the bars and the corners still
    // close round a slot's doll.
    const struct {
        const char* file;
        Rgba colour;
    } cursors[] = {{"cursor1.png", {250, 220, 60, 255}},
                   {"cursor2.png", {250, 120, 60, 255}},
                   {"c_cursor1.png", {80, 220, 120, 255}},
                   {"c_cursor2.png", {200, 80, 220, 255}}};
    constexpr int kLeft = 3, kTop = 42, kWide = 39, kTall = 42, kBar = 3;
    constexpr int kOpenFrom = 5, kOpenTo = 20;  // rows of the frame with no sides
    for (const auto& c : cursors) {
        Canvas cursor(44, 84);
        cursor.FillRect(kLeft, kTop, kWide, kBar, c.colour);
        cursor.FillRect(kLeft, kTop + kTall - kBar, kWide, kBar, c.colour);
        for (int x : {kLeft, kLeft + kWide - kBar}) {
            cursor.FillRect(x, kTop, kBar, kOpenFrom, c.colour);
            cursor.FillRect(x, kTop + kOpenTo + 1, kBar, kTall - kOpenTo - 1, c.colour);
        }
        AddPng(set, folder + c.file, cursor);
    }
    // boxCsr.png: the left and right arrows beside the box name, 2 cells of 9 x 15.
    Canvas arrows(18, 15);
    for (int y = 0; y < 15; ++y) {
        const int half = 7 - (y < 7 ? 7 - y : y - 7);
        arrows.FillRect(8 - half, y, half + 1, 1, kWhite);
        arrows.FillRect(9, y, half + 1, 1, kWhite);
    }
    AddPng(set, folder + "boxCsr.png", arrows);
    // dollBase.png (170 x 190 at 263, 3): the card of the doll's portrait, its two element backdrops
    // (from x 272, 156 pixels wide) and its pose (bottom at y 178); the name and the rest are written on
    // the sheet below it. With a doll's commands open the card slides 44 pixels right, to end at x 477,
    // short of the screen's edge, and the command panel (at x 235) shows at its left.
    AddPng(set, folder + "dollBase.png", Panel(170, 190, kPaper));
    // The doll commands: move, status, back; the accessory commands: carry it, give one from the bag,
    // take it into the bag, back. The panel slides to x 235 and dollBase.png then lies over it from
    // x 307, as the doll box draws them: only its left 72 pixels show, so every word ends by x 70, after
    // the cursor's column (x 3 to 13). The cursor stands 27 pixels a row from y 6 of the panel, and on
    // the back entry of either menu at y 114 (the doll menu's back 54 pixels below its third row, the
    // accessory menu's 27 below its fourth): the word 戻る is centred on the cursor there, and the
    // panels reach below it. At rest the card covers the panel whole.
    const auto command_panel = [](const std::vector<std::string>& words) {
        Canvas c(90, 140, kPaper);
        c.FrameRect(0, 0, 90, 140, kInk, 2);
        for (std::size_t k = 0; k + 1 < words.size(); ++k)
            c.DrawTextInBoxLeft(14, 2 + 27 * static_cast<int>(k), 58, 24, words[k], kInk, 14);
        c.DrawTextInBoxLeft(14, 112, 58, 24, words.back(), kInk, 14);
        return c;
    };
    AddPng(set, folder + "commandMenu.png", command_panel({"移動", "ステータス", "戻る"}));
    AddPng(set, folder + "commandMenu2.png", command_panel({"つかむ", "持たせる", "しまう", "戻る"}));
    Canvas arrow(10, 20);
    arrow.FillRect(2, 5, 6, 10, Rgba{250, 220, 60, 255});
    AddPng(set, folder + "commandCsr.png", arrow);
    AddPng(set, folder + "sModeCsr.png", Panel(56, 18, Rgba{250, 220, 60, 128}));
    AddPng(set, folder + "messageBox.png", Panel(60, 20, kPaper));
    Canvas check(12, 12);
    check.FillCircle(6, 6, 5, Rgba{40, 200, 90, 255});
    AddPng(set, folder + "check.png", check);
    Canvas battle(222, 38, Rgba{220, 80, 80, 90});
    battle.FrameRect(0, 0, 222, 38, Rgba{220, 60, 60, 255}, 2);
    AddPng(set, folder + "battleBox.png", battle);
}

}  // namespace

void AddBagAndBoxFiles(DataSet& set) {
    AddItemBagImages(set);
    AddShopList(set);
    AddDollBoxImages(set);
}

}  // namespace mkdata
