// Sample data: the doll menu's images (dat\vh_dat3\doll\menu). Placeholders of the sizes and grids the
// menu loads: boxes, bars, the message line, the command labels (numbered by command code) and marks.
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

// command.png: 2 columns x 7 rows of 73 x 38; cell n (row n / 2, column n % 2) is the label of code n.
Canvas CommandLabels() {
    Canvas c(146, 266);
    for (int n = 0; n < 14; ++n) {
        const int x = (n % 2) * 73, y = (n / 2) * 38;
        c.FillRect(x + 1, y + 1, 71, 36, IndexColour(n));
        c.FrameRect(x + 1, y + 1, 71, 36, kWhite, 2);
        c.DrawLabel(x + 8, y + 12, "C" + std::to_string(n), kWhite, 2);
    }
    return c;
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
}

}  // namespace mkdata
