// Sample images of the steel, wind, thunder and drain effects' own images under
// dat\vh_dat1\battle\skillGrEffect: cut sheets with every cell in a shade of its own, and singles sized for their draws.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"
#include "tools/mkdata/own_effect_images_gen.h"

namespace mkdata {

namespace {

const OwnEffectImage kOwnImages[] = {
    {"bale_2", 1, 1, 24, 48, 40},  // a barrier panel standing on its pivot (4, 42)
    {"fuuenfoehn", 1, 1, 240, 220, 41},  // a sky backdrop: copies 880 px apart at scale 4
    {"windjavelin", 4, 1, 61, 41, 42},
    {"macroburst", 3, 1, 180, 180, 43},
    {"macroburst_h", 1, 1, 270, 180, 44},  // sky backdrops: copies 1080 px apart at scale 4
    {"shinsokuairraid", 1, 1, 270, 180, 45},
    {"junpuu", 1, 1, 48, 48, 46},
    {"idaten", 1, 1, 48, 48, 47},
    {"nagi1", 1, 1, 270, 90, 48},   // a calm sky hanging from the top edge (pivot (135, 0))
    {"nagi2", 1, 1, 270, 167, 49},  // and its lower half about its centre (135, 83.5)
    {"sayoarashi", 1, 1, 64, 64, 50},
    {"tachikaze", 1, 1, 270, 120, 51},  // a wind backdrop: copies 1080 px apart at scale 4
    {"rakurai_dai", 3, 1, 80, 80, 52},
    {"toujoukaminari", 4, 1, 100, 100, 53},
    {"sparkjavelin", 4, 1, 50, 52, 54},
    {"godcry", 3, 1, 320, 320, 55},
    {"thunderforce", 3, 1, 101, 112, 56},
    {"kyouryokujiba", 3, 1, 98, 98, 57},
    {"rakurai_syo", 3, 3, 26, 48, 58},
    {"shiden", 3, 1, 26, 48, 59},
    {"lightningcharge", 1, 1, 64, 64, 60},
    {"thunderbale", 1, 1, 64, 64, 61},
};

void DrawOwnCell(Canvas& c, const OwnEffectImage& image, int cell, int x, int y) {
    const int w = image.cell_w, h = image.cell_h;
    const Rgba hue = IndexColour(image.hue * 5 + cell);
    const int radius = (w < h ? w : h) / 2;
    c.FillGlow(x + w / 2, y + h / 2, radius, {hue.r, hue.g, hue.b, 220});
    c.FrameRect(x, y, w, h, {hue.r, hue.g, hue.b, 160});
    c.FillRect(x + 1, y + 1, w / 6 + 1, h / 6 + 1, {255, 255, 255, 255});  // a corner mark: turns show
}

}  // namespace

void AddOwnEffectImages(DataSet& set, std::span<const OwnEffectImage> images) {
    for (const OwnEffectImage& image : images) {
        Canvas canvas(image.columns * image.cell_w, image.rows * image.cell_h);
        for (int r = 0; r < image.rows; ++r)
            for (int k = 0; k < image.columns; ++k)
                DrawOwnCell(canvas, image, r * image.columns + k, k * image.cell_w, r * image.cell_h);
        AddPng(set, std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + image.file + ".png", canvas);
    }
}

void AddSteelWindThunderDrainEffectImages(DataSet& set) { AddOwnEffectImages(set, kOwnImages); }

}  // namespace mkdata
