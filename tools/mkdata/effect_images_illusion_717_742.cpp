// Sample own images of the illusion skill effects 717-742 under dat\vh_dat1\battle\skillGrEffect, at the
// effects' grids: cells in shades of their own, a cross, a standing figure, an eye, drops and sleep marks. Written by
// mkdata's AddEveryFile.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

enum class Motif { kRing, kCross, kFigure, kEye, kDrop };

struct IllusionImage {
    const char* file;
    int columns, rows, cell_w, cell_h;  // 1 x 1 for a single image
    Motif motif;
};

constexpr IllusionImage kIllusionImages[] = {
    {"mean", 2, 1, 98, 98, Motif::kRing},         // a turning emblem at scale 4 in the upper half
    {"crosschange", 1, 1, 40, 40, Motif::kCross},  // a cross turned on the user or mid-screen at scale 4
    {"doppelganger", 1, 1, 128, 192, Motif::kFigure},  // hangs from (64, 0) or stands on (64, 192)
    {"utsushimi", 5, 1, 50, 64, Motif::kFigure},
    {"mindcontrol", 1, 1, 64, 64, Motif::kRing},
    {"gorgoneye", 1, 3, 90, 32, Motif::kEye},  // closed, half open, open
    {"syusuiteki", 5, 2, 64, 50, Motif::kDrop},  // the drop, eight splash cells, the ring
    {"sleep", 6, 1, 26, 29, Motif::kRing},
};

void PaintCell(Canvas& canvas, const IllusionImage& image, int cell, int index) {
    const int x = (cell % image.columns) * image.cell_w, y = (cell / image.columns) * image.cell_h;
    const int w = image.cell_w, h = image.cell_h;
    const Rgba c = IndexColour(index * 5 + cell + 23);
    const Rgba solid{c.r, c.g, c.b, 230};
    const int r = (w < h ? w : h) / 2 - 1;
    switch (image.motif) {
    case Motif::kRing:
        canvas.FillCircle(x + w / 2, y + h / 2, r, solid);
        canvas.CutCircle(x + w / 2, y + h / 2, r * 2 / 3);
        canvas.FillCircle(x + w / 2, y + h / 2, r / 3, {255, 255, 255, 160});
        break;
    case Motif::kCross:
        canvas.FillRect(x + w * 2 / 5, y + 1, w / 5, h - 2, solid);
        canvas.FillRect(x + 1, y + h * 2 / 5, w - 2, h / 5, solid);
        break;
    case Motif::kFigure:
        canvas.FillCircle(x + w / 2, y + h / 5, w / 5, solid);
        canvas.FillRect(x + w / 4, y + h * 2 / 5, w / 2, h / 2, solid);
        canvas.FillRect(x + w / 4 + 2, y + h * 2 / 5 + 2, w / 2 - 4, 3, {255, 255, 255, 180});
        break;
    case Motif::kEye: {
        const int open = cell * (h / 2 - 2) / 2;  // the lid opens a third per cell
        canvas.FillRect(x + 4, y + h / 2 - 1, w - 8, 2, solid);
        if (open > 0) {
            canvas.FillRect(x + 10, y + h / 2 - open, w - 20, 2 * open, solid);
            canvas.FillCircle(x + w / 2, y + h / 2, open, {40, 0, 0, 255});
        }
        break;
    }
    case Motif::kDrop:
        if (cell == 0) {
            canvas.FillCircle(x + w / 2, y + h / 2, h / 3, {90, 160, 255, 230});
        } else {
            canvas.FillCircle(x + w / 2, y + h - 12, 4 + 2 * cell, {120, 190, 255, 200});
            canvas.CutCircle(x + w / 2, y + h - 12, 2 + cell);
        }
        break;
    }
    canvas.FrameRect(x, y, w, h, {c.r, c.g, c.b, 255});
}

}  // namespace

void AddIllusion717To742EffectImages(DataSet& set) {
    int index = 0;
    for (const IllusionImage& image : kIllusionImages) {
        Canvas canvas(image.columns * image.cell_w, image.rows * image.cell_h);
        for (int cell = 0; cell < image.columns * image.rows; ++cell) PaintCell(canvas, image, cell, index);
        AddPng(set, std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + image.file + ".png", canvas);
        ++index;
    }
}

}  // namespace mkdata
