// Sample images of the basic and first fire skill effects' own images under
// dat\vh_dat1\battle\skillGrEffect: each cell in a shade of its own, with an up-arrow and a soft edge, at the grids
// and cell sizes their effects cut them into.
#include <algorithm>
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

struct OwnEffectImage {
    const char* name;
    int columns, rows, cell_w, cell_h;  // 1 x 1 for a single image
};

// The singles are sized for their draws: the concentration lines cover the screen at scale 4, the
// explosion backdrop is drawn at scale 4 in two copies 880 px apart that scroll together.
constexpr OwnEffectImage kImages[] = {
    {"charge_orange", 8, 2, 96, 96}, {"syoujun", 3, 1, 37, 37},    {"surprise", 1, 1, 32, 32},
    {"syuutyuusen2", 1, 1, 240, 180}, {"punpun", 1, 1, 32, 32},    {"gatotsu", 4, 1, 37, 36},
    {"trieffect", 1, 1, 64, 64},     {"bansoukou", 1, 1, 32, 16},  {"hibashira", 6, 1, 48, 128},
    {"endan", 1, 1, 32, 32},         {"enkusa", 1, 9, 16, 32},     {"firejavelin", 4, 1, 33, 44},
    {"hienbuyuu", 1, 3, 80, 64},     {"explosion", 1, 1, 240, 220},
};

void DrawOwnCell(Canvas& c, int index, int cell, int x, int y, int w, int h) {
    const Rgba hue = IndexColour(index * 5 + cell + 3);
    c.FillGlow(x + w / 2, y + h / 2, std::min(w, h) / 2, {hue.r, hue.g, hue.b, 220});
    const int cx = x + w / 2;
    const int shaft = std::max(1, w / 12);
    const Rgba dark{static_cast<std::uint8_t>(hue.r / 3), static_cast<std::uint8_t>(hue.g / 3),
                    static_cast<std::uint8_t>(hue.b / 3), 255};
    c.FillRect(cx - shaft / 2, y + h / 8, shaft, h - h / 4, dark);
    const int head = std::max(2, std::min(w, h) / 4);
    for (int row = 0; row < head; ++row) c.FillRect(cx - row, y + h / 8 + row, 2 * row + 1, 1, dark);
}

}  // namespace

void AddBasicAndFireEffectImages(DataSet& set) {
    int index = 0;
    for (const OwnEffectImage& image : kImages) {
        Canvas canvas(image.columns * image.cell_w, image.rows * image.cell_h);
        for (int r = 0; r < image.rows; ++r)
            for (int col = 0; col < image.columns; ++col)
                DrawOwnCell(canvas, index, r * image.columns + col, col * image.cell_w, r * image.cell_h,
                            image.cell_w, image.cell_h);
        AddPng(set, std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + image.name + ".png", canvas);
        ++index;
    }
}

}  // namespace mkdata
