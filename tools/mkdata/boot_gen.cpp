// Sample data: what the boot sequence shows and loads: the loading screen's images, the walking map
// objects with the object image flags, and the common images of menus and battle.
// Placeholders of the documented sizes and grids, drawn from shapes and colours, with the words of the
// element, ailment and style marks.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{40, 40, 60, 255};

// A sheet of word cells, `across` x `down` of w x h, cell k in a colour of its own with words[k]; an
// empty word leaves its cell clear (nothing is shown for it).
Canvas WordGrid(const std::vector<std::string>& words, int across, int down, int w, int h) {
    Canvas c(across * w, down * h);
    for (int k = 0; k < static_cast<int>(words.size()) && k < across * down; ++k) {
        if (words[static_cast<std::size_t>(k)].empty()) continue;
        const int x = (k % across) * w, y = (k / across) * h;
        c.FillRect(x, y, w, h, IndexColour(k));
        c.FrameRect(x, y, w, h, kInk);
        c.DrawTextInBox(x, y, w, h, words[static_cast<std::size_t>(k)], kWhite, 16, kInk);
    }
    return c;
}

// elmBack.png: 17 cells of 180 x 60, the backdrop of each element behind a doll's portrait: the
// element's colour with soft stripes, clear at the left edge and growing to full strength by x 60, so
// that a backdrop laid at the side of a panel leaves the panel's words readable; it fades out again from
// x 126 and is clear from x 156, so that it stays on the doll box's portrait card when the card slides
// aside for a doll's commands (the backdrop at x 316 of a 480-wide page).
Canvas ElementBackdrops() {
    Canvas c(4 * 180, 5 * 60);
    for (int k = 0; k < 17; ++k) {
        const int x0 = (k % 4) * 180, y0 = (k / 4) * 60;
        const Rgba col = ElementColour(k);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 180; ++x) {
                const int ramp =
                    x < 12 || x >= 156 ? 0 : std::min({255, (x - 12) * 255 / 48, (156 - x) * 255 / 30});
                const bool stripe = ((x + y) / 10) % 2 == 0;
                const int shade = stripe ? 0 : 24;
                c.Set(x0 + x, y0 + y,
                      Rgba{static_cast<std::uint8_t>(std::max(0, col.r - shade)),
                           static_cast<std::uint8_t>(std::max(0, col.g - shade)),
                           static_cast<std::uint8_t>(std::max(0, col.b - shade)),
                           static_cast<std::uint8_t>(ramp * 200 / 255)});
            }
    }
    return c;
}

// The style icons (6 cells, cell = the style kind: 0 none, 1 normal, 2 power, 3 guard, 4 swift, 5 extra)
// of w x h: the style's name on its colour; the smallest (styleIconH, 8 x 10) only the colour.
Canvas StyleIcons(int w, int h, int max_size) {
    const char* const words[6] = {"", "ノーマル", "パワー", "ガード", "スピード", "エクストラ"};
    const Rgba colours[6] = {{0, 0, 0, 0},         {200, 200, 200, 255}, {230, 110, 80, 255},
                             {90, 140, 220, 255}, {110, 200, 110, 255}, {200, 120, 220, 255}};
    Canvas c(w, 6 * h);
    for (int k = 1; k < 6; ++k) {
        c.FillRect(0, k * h, w, h, colours[k]);
        c.FrameRect(0, k * h, w, h, kInk);
        if (max_size > 0) c.DrawTextInBox(0, k * h, w, h, words[k], kInk, max_size);
    }
    return c;
}

// A framed box with a label: the look of the menus' windows and buttons.
Canvas LabelledBox(int w, int h, const std::string& label, Rgba fill) {
    Canvas c(w, h, fill);
    c.FrameRect(0, 0, w, h, kWhite, w >= 64 ? 3 : 1);
    if (!label.empty()) c.DrawLabel(6, 6, label, kWhite, h >= 40 ? 2 : 1);
    return c;
}

void AddLoadingScreen(DataSet& set) {
    const std::string folder = "dat\\vh_dat1\\load\\";
    // The two particles: soft glows that the screen adds up in its window.
    Canvas particle1(48, 48), particle2(48, 48);
    particle1.FillGlow(24, 24, 24, {255, 230, 120, 255});
    particle2.FillGlow(24, 24, 24, {120, 220, 255, 255});
    AddPng(set, folder + "nowLoading1.png", particle1);
    AddPng(set, folder + "nowLoading2.png", particle2);
    // The mask over the 265 x 200 window: a frame with a clear inside.
    Canvas mask(265, 200, kClear);
    mask.FrameRect(0, 0, 265, 200, {30, 20, 90, 255}, 6);
    AddPng(set, folder + "nowLoadingMask.png", mask);
    Canvas text(240, 24, kClear);
    text.DrawTextInBox(0, 0, 240, 24, "ロード中…", kWhite, 22);
    AddPng(set, folder + "nowLoadingStr.png", text);
    Canvas message(300, 40, {20, 20, 40, 200});
    message.DrawTextInBox(0, 0, 300, 40, "しばらく お待ちください", kWhite, 24);
    AddPng(set, folder + "nowLoadingMessage.png", message);
}

// The loading screen's walker: object image ids it can pick from every start of its search (the search
// reaches only some ids from a given start), each a 3 x 4 sheet of 32 x 32 walking cells.
constexpr int kWalkerSheets[] = {401, 403, 408, 415, 428, 435, 463};

void AddMapObjects(DataSet& set) {
    Bytes flags(1000, 0);
    for (int id : kWalkerSheets) {
        flags[static_cast<std::size_t>(id)] = 1;
        Canvas sheet(96, 128);
        const Rgba body = IndexColour(id);
        for (int row = 0; row < 4; ++row)
            for (int step = 0; step < 3; ++step) {
                const int x = step * 32, y = row * 32;
                // The figure keeps to the cell's upper 24 rows: the loading screen shows the walker
                // four times enlarged at its bottom edge, where only those rows are on screen.
                sheet.FillCircle(x + 16, y + 6, 5, {250, 220, 190, 255});  // head
                sheet.FillRect(x + 10, y + 11, 12, 8, body);               // body
                const int stride = step == 0 ? 0 : (step == 1 ? -3 : 3);    // legs apart when walking
                sheet.FillRect(x + 11 + stride, y + 19, 4, 5, kInk);
                sheet.FillRect(x + 17 - stride, y + 19, 4, 5, kInk);
                // The face turned the way of the row (down, left, right, up).
                if (row == 0) sheet.FillRect(x + 13, y + 5, 2, 2, kInk), sheet.FillRect(x + 17, y + 5, 2, 2, kInk);
                if (row == 1) sheet.FillRect(x + 12, y + 5, 2, 2, kInk);
                if (row == 2) sheet.FillRect(x + 18, y + 5, 2, 2, kInk);
                if (row == 3) sheet.FillCircle(x + 16, y + 5, 4, {90, 60, 40, 255});
            }
        AddPng(set, "dat\\vh_dat3\\map\\obj\\" + std::to_string(id) + ".png", sheet);
    }
    set.Add("dat\\vh_dat3\\map\\obj\\ObjGLoadFlag.bin", flags);
}

void AddCommonGraphics(DataSet& set) {
    const std::string folder = "dat\\vh_dat1\\common\\graphic\\";
    AddPng(set, folder + "menuBack.png", LabelledBox(480, 360, "", {30, 40, 80, 255}));
    // The window boxes carry black text (talk, questions, name input): light paper with a dark frame,
    // sized for the talk window's half-size layout (text box 480 wide, question boxes at x 380).
    const Rgba paper{246, 240, 226, 255}, frame{120, 90, 60, 255};
    Canvas text_box(480, 88, paper), yes_no(90, 50, paper), shop(90, 72, paper);
    text_box.FrameRect(0, 0, 480, 88, frame, 3);
    yes_no.FrameRect(0, 0, 90, 50, frame, 2);
    shop.FrameRect(0, 0, 90, 72, frame, 2);
    AddPng(set, folder + "textBox.png", text_box);
    AddPng(set, folder + "yesNoBox.png", yes_no);
    AddPng(set, folder + "shopBox.png", shop);
    // cursor.png points down (the talk's wait arrow; turned a quarter left it points at an answer);
    // cursorW.png points right.
    Canvas cursor(12, 12, kClear), cursor_w(16, 16, kClear);
    for (int i = 0; i < 6; ++i) cursor.FillRect(i, 2 * i, 12 - 2 * i, 2, {200, 60, 40, 255});
    for (int i = 0; i < 8; ++i) cursor_w.FillRect(4 + i, i, 1, 16 - 2 * i, kWhite);
    AddPng(set, folder + "cursor.png", cursor);
    AddPng(set, folder + "cursorW.png", cursor_w);
    // The element marks (cell = element, 0 none) and the ailment labels (cell = the status slot's value,
    // 0 none, 10 fainted).
    AddPng(set, folder + "elements.png",
           WordGrid({"", "無", "炎", "水", "自然", "大地", "鋼鉄", "風", "雷", "光", "闇", "冥", "毒", "闘", "幻", "音", "夢"},
                    4, 5, 32, 18));
    AddPng(set, folder + "elmBack.png", ElementBackdrops());
    AddPng(set, folder + "disease.png",
           WordGrid({"", "毒", "火傷", "暗闇", "恐怖", "衰弱", "麻痺", "猛毒", "大火傷", "停止", "戦闘不能"}, 2, 6, 64, 15));
    AddPng(set, folder + "styleIcon.png", StyleIcons(43, 10, 10));
    AddPng(set, folder + "styleIconL.png", StyleIcons(65, 17, 16));
    AddPng(set, folder + "styleIconH.png", StyleIcons(8, 10, 0));
    // itemIcon.png, the held-accessory mark: the doll menu puts it at x + 66 of a slot, on the doll
    // icon's lower corner, with "Lv." written from x + 84, so it is at most 18 pixels wide. The doll box
    // puts it 28 pixels right of and 30 below a doll icon's corner, where the icons stand 36 pixels apart
    // and the cursor's frame round a slot begins 37 pixels right of and 39 below that corner: so it is 9
    // pixels square, inside the frame of its own doll and clear of the next slot's.
    Canvas item(9, 9, kClear);
    item.FillCircle(4, 4, 4, {200, 120, 60, 255});
    item.FrameRect(2, 2, 5, 5, kWhite);
    AddPng(set, folder + "itemIcon.png", item);
}

}  // namespace

void AddBootFiles(DataSet& set) {
    AddLoadingScreen(set);
    AddMapObjects(set);
    AddCommonGraphics(set);
}

}  // namespace mkdata
