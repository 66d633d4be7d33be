// Sample images of the nature 215-224, earth and steel 301-321 effects' own images under
// dat\vh_dat1\battle\skillGrEffect: cut sheets with every cell numbered, and singles sized for their draws.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

struct OwnEffectImage {
    const char* file;
    int columns, rows, cell_w, cell_h;  // 1 x 1 for a single image
    int hue;
};

const OwnEffectImage kOwnImages[] = {
    {"konohanorasenmichi", 1, 1, 64, 64, 70},  // a leaf spiral
    {"shinrinyoku", 1, 1, 120, 160, 71},       // forest light standing on its pivot (60, 150)
    {"ibaranotsuta", 2, 1, 55, 14, 72},        // far and near halves of a ring of vine
    {"yousei", 1, 1, 32, 32, 73},              // a fairy
    {"iyashinoame", 1, 1, 240, 144, 74},       // rain backdrop: copies 576 px apart at scale 4
    {"shinpinokaze", 1, 1, 240, 144, 75},      // wind backdrop, the same
    {"seiryuu", 2, 1, 118, 102, 76},           // the blue beast and its glow
    {"shintendouchi", 1, 1, 240, 220, 77},     // a sky backdrop: copies 880 px apart at scale 4
    {"shintendouchi_0", 1, 1, 233, 160, 78},   // the rock mass, hanging on its pivot (116.5, 144)
    {"shintendouchi_1", 1, 1, 235, 140, 79},   // its lower part, on (117.5, 125)
    {"groundliberate", 4, 1, 70, 47, 80},      // the burst of the earth javelins
    {"kousa", 1, 1, 270, 180, 81},             // a sandstorm backdrop: copies 1080 px apart at scale 4
    {"reflectionmirror", 1, 1, 18, 21, 82},    // a mirror turned on its pivot (9, 10.5)
    {"hamon", 1, 1, 48, 48, 83},               // a ripple
    {"anmaku", 1, 1, 960, 720, 84},            // the curtain: each half hangs from (480, 720) or (480, 0)
    {"shakegear", 2, 1, 44, 44, 85},           // the gear's two halves
    {"byakko", 2, 1, 118, 102, 86},            // the white beast and its glow
};

void DrawOwnCell(Canvas& c, const OwnEffectImage& image, int cell, int x, int y) {
    const int w = image.cell_w, h = image.cell_h;
    const Rgba hue = IndexColour(image.hue * 5 + cell);
    const int radius = (w < h ? w : h) / 2;
    c.FillGlow(x + w / 2, y + h / 2, radius, {hue.r, hue.g, hue.b, 220});
    c.FrameRect(x, y, w, h, {hue.r, hue.g, hue.b, 160});
    c.FillRect(x + 1, y + 1, w / 6 + 1, h / 6 + 1, {255, 255, 255, 255});  // a corner mark: turns show
    if (h >= 8) c.DrawLabel(x + w / 2 - 2, y + h / 2 - 3, std::to_string(cell), {255, 255, 255, 255});
}

}  // namespace

void AddEffects46Images(DataSet& set) {
    for (const OwnEffectImage& image : kOwnImages) {
        Canvas canvas(image.columns * image.cell_w, image.rows * image.cell_h);
        for (int r = 0; r < image.rows; ++r)
            for (int k = 0; k < image.columns; ++k)
                DrawOwnCell(canvas, image, r * image.columns + k, k * image.cell_w, r * image.cell_h);
        AddPng(set, std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + image.file + ".png", canvas);
    }
}

}  // namespace mkdata
