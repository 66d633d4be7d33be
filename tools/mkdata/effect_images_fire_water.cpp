// Sample images of the later fire and the water effects' own images under dat\vh_dat1\battle\skillGrEffect: each cell
// a tongue of flame or water in its own shade over a frame, at the grids their effects cut them into.
#include <algorithm>
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

struct FlameImage {
    const char* name;
    int columns, rows, cell_w, cell_h;  // 1 x 1 for a single image
};

constexpr FlameImage kFlameImages[] = {
    {"inferno", 1, 9, 48, 48},  // three-cell loops of a fire wall's front, middle and back pieces
    {"suzaku", 2, 1, 118, 102},  // the vermilion beast (cell 0) and its ground glow (cell 1)
    {"nami", 1, 1, 64, 48},              // a wave of the flood, drawn at scale 4, 256 px apart
    {"koutyoubugwave", 1, 1, 240, 180},  // the great wave: the whole screen at scale 4
    {"takiotoshi", 1, 1, 240, 220},      // a waterfall backdrop: copies 880 px apart at scale 4
    {"aquajavelin", 4, 1, 24, 29},
    {"waterCanon", 1, 1, 240, 220},  // a water backdrop: copies 880 px apart at scale 4
    {"aquaBreath", 1, 1, 270, 180},  // a water backdrop: two copies 1080 px apart at scale 4
    {"hyougoku", 3, 2, 38, 63},      // two rows of a growing ice pillar
    {"kanketsusen", 9, 1, 82, 81},   // a geyser bursting up
    {"rain_mae", 1, 1, 240, 220},    // rain in front of the dolls: copies 880 px apart at scale 4
    {"rain_oku", 1, 1, 240, 180},    // rain behind them: the screen at scale 4
};

// A cell: a tongue of flame (stacked glows narrowing upwards) in a shade of its own, framed.
void DrawFlameCell(Canvas& c, int image, int cell, int x, int y, int w, int h) {
    const Rgba shade = IndexColour(image * 7 + cell + 11);
    const int steps = 4;
    for (int i = 0; i < steps; ++i) {
        const int radius = std::max(2, std::min(w, h) / 2 - i * std::min(w, h) / (2 * steps + 2));
        const int cy = y + h - radius - i * h / (2 * steps);
        c.FillGlow(x + w / 2, cy, radius, {shade.r, shade.g, shade.b, static_cast<std::uint8_t>(140 + 25 * i)});
    }
    c.FrameRect(x, y, w, h, {255, 255, 255, 96});
}

}  // namespace

void AddFireAndWaterEffectImages(DataSet& set) {
    int index = 0;
    for (const FlameImage& image : kFlameImages) {
        Canvas canvas(image.columns * image.cell_w, image.rows * image.cell_h);
        for (int r = 0; r < image.rows; ++r)
            for (int col = 0; col < image.columns; ++col)
                DrawFlameCell(canvas, index, r * image.columns + col, col * image.cell_w, r * image.cell_h,
                              image.cell_w, image.cell_h);
        AddPng(set, std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + image.name + ".png", canvas);
        ++index;
    }
}

}  // namespace mkdata
