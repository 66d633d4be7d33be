// Sample images of the poison, nether 610-624 and fighting effects' own images under
// dat\vh_dat1\battle\skillGrEffect: a disc per cell in a shade of its own with a notch on its right edge (so a
// mirrored draw shows), at the grids and cell sizes the effects cut them into.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

struct PoisonNetherFightingImage {
    const char* file;
    int columns, rows, cell_w, cell_h;  // 1 x 1 for a single image
};

// Singles are sized for their draws (most at scale 1-4 over a doll).
constexpr PoisonNetherFightingImage kPoisonNetherFightingImages[] = {
    {"dokudama", 1, 1, 32, 32},
    {"dokuya", 4, 1, 24, 29},
    {"kansen", 4, 1, 80, 80},
    {"noroikaeshi", 1, 1, 48, 48},  // a cursed face over the screen at scale 4
    {"funotyousyou", 1, 1, 240, 140},  // an omen over the battle at scale 4
    {"tsumiiwa", 1, 3, 34, 16},
    {"fuuzennotomoshi", 1, 1, 270, 140},    // backdrops: copies 1080 px apart at scale 4
    {"shinkuuhadanken_1", 1, 1, 240, 180},  // full-screen backdrops at scale 4
    {"shinkuuhadanken_2", 1, 1, 240, 180},
    {"meteoimpact", 1, 1, 240, 220},        // copies 880 px apart, falling
    {"bakuretsugenkotsu", 1, 1, 240, 180},
    {"lifeburst", 1, 1, 35, 64},  // drawn about (17.5, 32), 4 wide, stretched tall as it swells
    {"breakshot", 6, 1, 64, 64},
    {"shintou", 2, 1, 74, 23},
};

void PaintNumberedDisc(Canvas& canvas, int index, int cell, int left, int top, int w, int h) {
    const Rgba tone = IndexColour(index * 7 + cell + 11);
    const int half = (w < h ? w : h) / 2;
    canvas.FillCircle(left + w / 2, top + h / 2, half, {tone.r, tone.g, tone.b, 200});
    canvas.FillRect(left + w - w / 5, top + h / 2 - h / 8, w / 5, h / 4 + 1, {255, 255, 255, 230});
}

}  // namespace

void AddPoisonNetherFightingEffectImages(DataSet& set) {
    int index = 0;
    for (const PoisonNetherFightingImage& image : kPoisonNetherFightingImages) {
        Canvas canvas(image.columns * image.cell_w, image.rows * image.cell_h);
        for (int cell = 0; cell < image.columns * image.rows; ++cell)
            PaintNumberedDisc(canvas, index, cell, (cell % image.columns) * image.cell_w,
                              (cell / image.columns) * image.cell_h, image.cell_w, image.cell_h);
        AddPng(set, std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + image.file + ".png", canvas);
        ++index;
    }
}

}  // namespace mkdata
