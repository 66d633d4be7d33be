// Sample data: the pause menu's images and help lines, and the world map's backdrop, town map bases,
// cursor, markers, player icon, name plate and switch hint.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

constexpr Rgba kInk{40, 36, 48, 255};
constexpr Rgba kPaper{250, 246, 232, 255};

Canvas Panel(int w, int h, Rgba fill) {
    Canvas c(w, h, fill);
    c.FrameRect(0, 0, w, h, kInk, 2);
    return c;
}

void AddPauseFiles(DataSet& set) {
    const std::string folder = "dat\\vh_dat1\\pause\\";
    // The help line's box, stretched four times over the screen's bottom (0, 544 to 960, 720): a pixel
    // clear at its left, right and bottom keeps the box short of the screen's edges.
    Canvas text_box(240, 44, Rgba{0, 0, 0, 0});
    text_box.FillRect(1, 0, 238, 43, Rgba{250, 246, 232, 230});
    text_box.FrameRect(1, 0, 238, 43, kInk, 2);
    AddPng(set, folder + "textBox.png", text_box);
    Canvas close = Panel(72, 28, Rgba{200, 230, 250, 255});
    close.DrawTextInBox(2, 2, 68, 24, "閉じる", kInk, 18);
    AddPng(set, folder + "close.png", close);
    Canvas end = Panel(72, 28, Rgba{250, 210, 200, 255});
    end.DrawTextInBox(2, 2, 68, 24, "タイトルへ", kInk, 18);
    AddPng(set, folder + "end.png", end);
    AddPng(set, folder + "yesNoBox.png", Panel(80, 50, kPaper));
    // Six icons of 76 x 72 in a row: doll menu, bag, profile, doll book, save, settings.
    const Rgba colours[6] = {{230, 120, 140, 255}, {200, 150, 90, 255}, {110, 170, 220, 255},
                             {140, 200, 120, 255}, {240, 200, 80, 255}, {160, 160, 180, 255}};
    const char* const labels[6] = {"人形", "道具", "プロフィール", "図鑑", "記録", "設定"};
    Canvas menu(456, 72, Rgba{0, 0, 0, 0});
    for (int k = 0; k < 6; ++k) {
        menu.FillCircle(76 * k + 38, 27, 21, colours[k]);
        menu.FrameRect(76 * k + 4, 4, 68, 64, kInk, 2);
        menu.DrawTextInBox(76 * k + 6, 50, 64, 16, labels[k], kInk, 14);
    }
    AddPng(set, folder + "menu.png", menu);
    set.AddText("dat\\vh_dat1\\common\\message\\PauseMessage.txt",
                "\\pの 人形たちの ようすを 見ます。\r\n"
                "道具袋を 開きます。\r\n"
                "\\pの プロフィールを 見ます。\r\n"
                "人形図鑑を 見ます。\r\n"
                "今の 状態を 記録します。\r\n"
                "ゲームの 設定を 変えます。\r\n");
}

void AddWorldMapImages(DataSet& set) {
    const std::string folder = "dat\\vh_dat3\\map\\town\\";
    Canvas back(480, 360, Rgba{70, 110, 160, 255});
    for (int y = 0; y < 360; y += 24) back.FillRect(0, y, 480, 2, Rgba{90, 130, 180, 255});
    AddPng(set, folder + "back.png", back);
    // The base of each town map: its grid of 16-pixel cells (drawn twice as large: 32 on the screen).
    const int grids[4][2] = {{28, 19}, {17, 17}, {9, 9}, {9, 6}};
    const Rgba lands[4] = {{150, 200, 120, 255}, {150, 120, 90, 255}, {120, 80, 140, 255}, {90, 90, 90, 255}};
    for (int t = 0; t < 4; ++t) {
        Canvas base(grids[t][0] * 16, grids[t][1] * 16, lands[t]);
        for (int x = 0; x <= grids[t][0]; ++x) base.FillRect(std::min(x * 16, grids[t][0] * 16 - 1), 0, 1, grids[t][1] * 16, Rgba{0, 0, 0, 60});
        for (int y = 0; y <= grids[t][1]; ++y) base.FillRect(0, std::min(y * 16, grids[t][1] * 16 - 1), grids[t][0] * 16, 1, Rgba{0, 0, 0, 60});
        if (t == 0) base.FillRect(14 * 16, 0, 16, grids[t][1] * 16, Rgba{80, 140, 220, 255});  // a river
        AddPng(set, folder + "town" + std::to_string(t) + "Base.png", base);
    }
    // The world map draws everything twice as large: a 16-pixel cell of the grid is 32 on the screen.
    // Around the cursor's cell, three things are written or stand: the place's caption, written from the
    // cell's middle to the right and down, 14 pixels tall with a pixel of white edge; the place's marker,
    // drawn on its cell; the player's figure, drawn on the cell he is on, 14 screen pixels higher. Each
    // image leaves the others room, on the cursor's cell and on the cells beside it.
    //
    // The cursor: two 32 x 32 cells, alternating, drawn with their middle on the cell's middle, so that
    // the cell is their middle 16 x 16. Each is a frame of four corners round the cell, 3 of its pixels
    // out from it (pixels 5 to 26; 6 on the screen). The caption leaves the frame through the right
    // side, which is open between the corners (rows 11 to 23); the player's figure stands up through the
    // top, open from x 11 to 20, and a figure on the cell below stands into the bottom's opening.
    Canvas csr(64, 32, Rgba{0, 0, 0, 0});
    const auto corners = [&csr](int left, int thick, Rgba c) {
        constexpr int kLo = 5, kHi = 26;
        for (int x : {left + kLo, left + kHi - 5}) {
            csr.FillRect(x, kLo, 6, thick, c);
            csr.FillRect(x, kHi - thick + 1, 6, thick, c);
        }
        for (int x : {left + kLo, left + kHi - thick + 1}) {
            csr.FillRect(x, kLo, thick, 6, c);
            csr.FillRect(x, kHi - 2, thick, 3, c);
        }
    };
    corners(0, 2, Rgba{250, 60, 60, 255});
    corners(32, 1, Rgba{250, 120, 120, 255});
    AddPng(set, folder + "csr.png", csr);
    // Markers: four 16 x 16 cells; 1 a town, 3 a place on the way. A marker is a spot on the ground in
    // the top half of its cell (rows 2 to 6, x 4 to 11), above the caption written from the middle of the
    // cell, and clear of the corners of a cursor on the cells beside it.
    Canvas icon(64, 16, Rgba{0, 0, 0, 0});
    const auto spot = [&icon](int left, Rgba fill) {
        for (int y = 2; y <= 6; ++y) {
            const int half = y == 2 || y == 6 ? 2 : 4;
            icon.FillRect(left + 8 - half, y, 2 * half, 1, fill);
        }
    };
    spot(0, Rgba{200, 200, 200, 255});
    spot(16, Rgba{230, 80, 60, 255});
    icon.FrameRect(16 + 5, 2, 6, 5, kInk, 1);  // a town's spot is ringed
    spot(32, Rgba{120, 120, 120, 255});
    spot(48, Rgba{250, 220, 80, 255});
    AddPng(set, folder + "icon.png", icon);
    // The player's figure stands on its cell's marker with its feet on row 13 of its 16 x 16 image: drawn
    // 14 screen pixels up, they come 3 pixels above the cell's middle, where its caption begins.
    Canvas player(16, 16, Rgba{0, 0, 0, 0});
    player.FillCircle(8, 4, 3, Rgba{250, 220, 190, 255});
    player.FillRect(5, 8, 6, 6, Rgba{220, 80, 110, 255});
    AddPng(set, folder + "pIcon.png", player);
    // name.png, drawn twice as large with its left edge at 2w - 298 (w the name's width at scale 1) and
    // the name written from x 20, as the world map draws it: the plate always runs off the screen's left
    // edge, and at 166 pixels its closed right end comes 2 x 166 - 318 = 14 pixels after the name, clear
    // of the name's last letter and its edge. So it is a banner open to the left: a band with its top and
    // bottom rules and a closed right end, no left end to be cut off.
    constexpr int kPlate = 166;
    Canvas name(kPlate, 24, kPaper);
    name.FillRect(0, 0, kPlate, 2, kInk);
    name.FillRect(0, 22, kPlate, 2, kInk);
    name.FillRect(kPlate - 1, 0, 1, 24, kInk);
    name.FillRect(0, 3, kPlate - 2, 1, Rgba{220, 200, 150, 255});
    name.FillRect(0, 20, kPlate - 2, 1, Rgba{220, 200, 150, 255});
    AddPng(set, folder + "name.png", name);
    Canvas change = Panel(180, 20, kPaper);
    change.DrawTextInBox(2, 2, 176, 16, "Ａ・Ｄで 地図を 切り替え", kInk, 14);
    AddPng(set, folder + "change.png", change);
}

}  // namespace

void AddPauseAndWorldMapFiles(DataSet& set) {
    AddPauseFiles(set);
    AddWorldMapImages(set);
}

}  // namespace mkdata
