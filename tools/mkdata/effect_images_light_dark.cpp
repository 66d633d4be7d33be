// Sample own images of the light, dark and first nether skill effects under
// dat\vh_dat1\battle\skillGrEffect: every cell a pale ring or disc in a shade of its own, at the effects' grids.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

struct LightDarkImage {
    const char* file;
    int columns, rows, cell_w, cell_h;  // 1 x 1 for a single image
    bool dark;                          // a dark picture (drawn subtractively or as a shadow)
};

constexpr LightDarkImage kLightDarkImages[] = {
    {"lightjavelin", 4, 1, 43, 35, false},
    {"arclight", 1, 1, 270, 92, false},  // a glow hanging from the top edge at scale 4 (pivot (135, 46))
    {"moonboo", 2, 1, 26, 90, false},
    {"starflare", 2, 1, 18, 86, false},
    {"fieldbarrier_1", 1, 1, 96, 96, false},
    {"fieldbarrier_2", 4, 1, 113, 83, false},
    {"fieldprotect_1", 1, 1, 96, 96, false},
    {"fieldprotect_2", 4, 1, 90, 78, false},
    {"niji", 1, 1, 16, 16, false},
    {"taiyounokago", 1, 1, 48, 160, false},  // standing on its pivot (24, 150)
    {"tsukinokago", 1, 1, 48, 160, false},
    {"senkoudan", 3, 1, 20, 20, false},
    {"kyokukou1", 1, 1, 270, 120, false},  // aurora layers hanging from (135, 0) at scale 4
    {"kyokukou2", 1, 1, 270, 120, false},
    {"yoiyami", 1, 1, 240, 180, true},       // a dusk backdrop: at scale 4 about (480, 278)
    {"lostcrysis_2", 1, 1, 240, 180, false},  // a picture over the darkened screen, also at scale 4
    {"darkarrow", 2, 1, 26, 90, true},
    {"ankokuenbu", 1, 1, 240, 180, true},  // backdrops at scale 4 about (480, 278)
    {"blackhole", 1, 1, 240, 180, true},
    {"spotlight_2", 2, 2, 56, 24, false},
    {"laplacenome", 1, 3, 40, 18, true},
    {"sharktrade", 4, 1, 15, 20, true},
    {"noumu", 1, 1, 270, 180, true},  // a fog bank: two copies 1080 px apart at scale 4
    {"kage", 5, 2, 32, 48, true},
    {"boureimidnight", 1, 3, 76, 25, true},
    {"shadowjavelin", 4, 1, 44, 40, true},
};

// One cell: a ring (light) or a filled disc (dark) in the cell's own colour and a frame.
void PaintCell(Canvas& canvas, const LightDarkImage& image, int cell, int index) {
    const int x = (cell % image.columns) * image.cell_w, y = (cell / image.columns) * image.cell_h;
    const int w = image.cell_w, h = image.cell_h;
    const Rgba c = IndexColour(index * 7 + cell + 11);
    const int radius = (w < h ? w : h) / 2 - 1;
    canvas.FillCircle(x + w / 2, y + h / 2, radius, {c.r, c.g, c.b, 200});
    // A light cell's middle is a faint white, so the disc reads as a ring.
    if (!image.dark && radius > 3) canvas.SetCircle(x + w / 2, y + h / 2, radius * 2 / 3, {255, 255, 255, 90});
    canvas.FrameRect(x, y, w, h, {c.r, c.g, c.b, 255});
}

}  // namespace

void AddLightDarkEffectImages(DataSet& set) {
    int index = 0;
    for (const LightDarkImage& image : kLightDarkImages) {
        Canvas canvas(image.columns * image.cell_w, image.rows * image.cell_h);
        for (int cell = 0; cell < image.columns * image.rows; ++cell) PaintCell(canvas, image, cell, index);
        AddPng(set, std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + image.file + ".png", canvas);
        ++index;
    }
}

}  // namespace mkdata
