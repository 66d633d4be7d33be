// Sample images of the nature effects 201-214's own images under dat\vh_dat1\battle\skillGrEffect: each
// cell a plant shape (a stem with leaves, a flower or a drift of petals) over a frame, at the
// grids their effects cut them into.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

enum class Shape { kVine, kFlower, kPetals };

struct PlantImage {
    const char* name;
    int columns, rows, cell_w, cell_h;  // 1 x 1 for a single image
    Shape shape;
};

constexpr PlantImage kPlantImages[] = {
    {"tanburuPlant", 5, 1, 84, 66, Shape::kVine},    // a vine growing, then withering (cells 0-4)
    {"grassjavelin", 4, 1, 66, 49, Shape::kFlower},  // the burst of grass where a javelin strikes
    {"hanadan", 2, 2, 58, 58, Shape::kFlower},       // a flower (cell 0 is drawn)
    {"sakurafubuki", 1, 1, 240, 220, Shape::kPetals},  // a petal storm: copies 880 px apart at scale 4
};

// A cell: a stem rising from the bottom edge with leaves, a flower of five glows about a heart, or a
// scatter of petals, in a shade of its own, framed.
void DrawPlantCell(Canvas& c, const PlantImage& image, int index, int cell, int x, int y) {
    const int w = image.cell_w;
    const int h = image.cell_h;
    const Rgba shade = IndexColour(index * 5 + cell + 3);
    switch (image.shape) {
    case Shape::kVine: {
        const int top = y + h - (h - 8) * (cell + 1) / 5;
        c.FillRect(x + w / 2 - 2, top, 4, y + h - top, {40, 150, 40, 255});
        for (int leaf = top + 6; leaf < y + h - 4; leaf += 12)
            c.FillCircle(x + w / 2 + ((leaf / 12) % 2 == 0 ? -7 : 7), leaf, 5, {shade.r, 200, shade.b, 230});
        break;
    }
    case Shape::kFlower: {
        const int r = (w < h ? w : h) / 5;
        const int offsets[5][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, 0}};
        for (const auto& o : offsets)
            c.FillGlow(x + w / 2 + o[0] * r, y + h / 2 + o[1] * r, r, {255, shade.g, shade.b, 210});
        c.FillCircle(x + w / 2, y + h / 2, r / 2 + 1, {250, 230, 90, 255});
        break;
    }
    case Shape::kPetals:
        for (int p = 0; p < 40; ++p)
            c.FillCircle(x + (p * 53) % w, y + (p * 31 + (p / 7) * 17) % h, 3 + p % 3, {255, 170, 200, 200});
        break;
    }
    c.FrameRect(x, y, w, h, {255, 255, 255, 96});
}

}  // namespace

void AddNature201To214EffectImages(DataSet& set) {
    int index = 0;
    for (const PlantImage& image : kPlantImages) {
        Canvas canvas(image.columns * image.cell_w, image.rows * image.cell_h);
        for (int r = 0; r < image.rows; ++r)
            for (int col = 0; col < image.columns; ++col)
                DrawPlantCell(canvas, image, index, r * image.columns + col, col * image.cell_w, r * image.cell_h);
        AddPng(set, std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + image.name + ".png", canvas);
        ++index;
    }
}

}  // namespace mkdata
