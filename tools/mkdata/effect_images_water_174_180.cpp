// Sample own images of the water effects 174-180 under dat\vh_dat1\battle\skillGrEffect: the black
// tortoise and its glow, the soap bubble bursting and the mud splash rising, at their effects' grids.
#include <algorithm>
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

const std::string kFolder = "dat\\vh_dat1\\battle\\skillGrEffect\\";

// genbu.png, 2 cells of 118 x 102: a domed shell with head and feet (cell 0) and its ground glow (cell 1).
Canvas Tortoise() {
    Canvas c(236, 102);
    const Rgba shell{40, 110, 120, 255}, plate{70, 160, 150, 255}, skin{90, 130, 170, 255};
    c.FillCircle(59 + 40, 56, 14, skin);  // head
    c.FillCircle(30, 84, 10, skin);       // feet
    c.FillCircle(88, 84, 10, skin);
    c.FillCircle(59, 60, 36, shell);
    for (int k = 0; k < 5; ++k) c.FillCircle(35 + 12 * k, 52 + (k % 2) * 10, 7, plate);
    for (int r = 48; r > 0; r -= 8) c.FillGlow(118 + 59, 51, r, {80, 200, 255, static_cast<std::uint8_t>(60 + r)});
    return c;
}

// syabondama.png, 3 cells of 20 x 20: the whole bubble, then it breaking into ever smaller drops.
Canvas Bubble() {
    Canvas c(60, 20);
    const Rgba film{150, 220, 255, 200}, inside{200, 240, 255, 60}, shine{255, 255, 255, 255};
    c.FillCircle(10, 10, 9, film);
    c.SetCircle(10, 10, 7, inside);  // the film is a thin rim: inside, the bubble is almost clear
    c.FillCircle(7, 7, 2, shine);
    for (int k = 0; k < 6; ++k) c.FillCircle(20 + 10 + (k % 3 - 1) * 6, 10 + (k / 3 * 2 - 1) * 5, 2, film);
    for (int k = 0; k < 4; ++k) c.FillCircle(40 + 3 + 4 * k, 4 + 4 * k, 1, film);
    return c;
}

// nukarumi.png, 10 cells of 32 x 48 in two rows: a brown splash rising from the ground and falling back;
// the second row (the splash under the target) is darker and broader.
Canvas MudSplash() {
    constexpr int kHeights[5] = {10, 22, 34, 44, 26};
    Canvas c(160, 96);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col) {
            const int x = col * 32, y = row * 48;
            const Rgba mud = row == 0 ? Rgba{153, 105, 69, 255} : Rgba{110, 72, 44, 255};
            const int h = kHeights[col], half = row == 0 ? 5 : 8;
            c.FillRect(x + 16 - half, y + 46 - h, 2 * half, h, mud);
            c.FillCircle(x + 16, y + 46 - h, half + 2, mud);
            for (int k = 0; k < col; ++k) c.FillCircle(x + 4 + 8 * k, y + 40 - h + 3 * k, 2, mud);
            c.FrameRect(x, y, 32, 48, {255, 255, 255, 80});
        }
    return c;
}

}  // namespace

void AddWater174To180EffectImages(DataSet& set) {
    AddPng(set, kFolder + "genbu.png", Tortoise());
    AddPng(set, kFolder + "syabondama.png", Bubble());
    AddPng(set, kFolder + "nukarumi.png", MudSplash());
}

}  // namespace mkdata
