// Sample data: the dolls' pose sheets (1024 x 256, 16 cells of 128 x 128), the species icon sheet and
// the flags of which sheets exist. Each species has its own colour and each costume its own scarf and
// head height (the second a dress and ribbons too), so a screenshot shows which doll is drawn; the pose
// shows in the hands.
#include <cstdio>
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"
#include "tools/mkdata/sample_dolls.h"

namespace mkdata {
namespace {

constexpr Rgba kInk = {30, 30, 40, 255};
constexpr Rgba kWhite = {250, 250, 250, 255};

// One cell: head and body between rows 45 + 2 x costume and 86 (the heights in DollHeight.csv), the
// hands placed by the pose (top row idle poses, bottom row acting and hit poses). The doll keeps to
// that band of its cell because of where the screens put the cell:
// - the doll box shows a cell at twice its size with its bottom at y 178 under a panel that starts at
//   y 12, and the doll book at four times its size from y -90 under a header bar 60 pixels high, so
//   the rows above 45 stay clear;
// - in battle the cell's row r lands (125 - r) x s pixels above the ground line y 490 (s the sprite
//   size), and the skill list covers the screen from y 452: ending at row 86, a doll of size 1 stands
//   whole above it, and a larger one higher still.
void DrawDoll(Canvas& c, int x0, int y0, int species, int costume, int cell) {
    Rgba body = IndexColour(species);
    Rgba scarf = IndexColour(species * 7 + costume * 3 + 5);
    int head_y = y0 + 54 + 2 * costume;
    c.FillCircle(x0 + 64, y0 + 74, 12, body);
    if (costume >= 1) {
        // The second costume is a dress: a dark skirt with a white apron and hem over the lower body, and
        // ribbons of it beside the head, so the change shows at a glance.
        const Rgba tone = IndexColour(species * 3 + costume * 40);
        const Rgba dress{static_cast<std::uint8_t>(tone.r * 3 / 5), static_cast<std::uint8_t>(tone.g * 3 / 5),
                         static_cast<std::uint8_t>(tone.b * 3 / 5), 255};
        for (int row = 0; row < 14; ++row) {
            const int half = 8 + row / 2;
            c.FillRect(x0 + 64 - half, y0 + 73 + row, 2 * half, 1, row >= 12 ? kWhite : dress);
        }
        c.FillRect(x0 + 61, y0 + 74, 6, 10, kWhite);
        c.FillCircle(x0 + 54, head_y - 4, 3, dress);
        c.FillCircle(x0 + 74, head_y - 4, 3, dress);
    }
    c.FillCircle(x0 + 64, head_y, 9, body);
    c.FillRect(x0 + 54, y0 + 62, 20, 3 + costume, scarf);
    c.FillCircle(x0 + 61, head_y - 1, 1, kInk);
    c.FillCircle(x0 + 67, head_y - 1, 1, kInk);
    int lift = cell < 8 ? cell % 4 : 8 + (cell % 4) * 2;
    c.FillCircle(x0 + 50, y0 + 74 - lift, 4, scarf);
    c.FillCircle(x0 + 78, y0 + 74 - (cell % 2 ? lift : lift / 2), 4, scarf);
    // A bow on the scarf and a small mouth.
    c.FillCircle(x0 + 64, y0 + 63 + costume, 2, kWhite);
    c.FillRect(x0 + 62, head_y + 3, 4, 1, kInk);
}

Bytes PoseSheet(int species, int costume) {
    Canvas c(1024, 256);
    for (int cell = 0; cell < 16; ++cell)
        DrawDoll(c, (cell % 8) * 128, (cell / 8) * 128, species, costume, cell);
    return c.EncodePng();
}

Bytes IconSheet() {
    Canvas c(640, 1280);
    for (const SampleSpecies& sp : kSampleSpecies) {
        int x0 = (sp.id % 16) * 40, y0 = (sp.id / 16) * 40;
        // A small face: the head in the species' colour, two eyes and the scarf under it.
        c.FillCircle(x0 + 20, y0 + 18, 15, IndexColour(sp.id));
        c.FillCircle(x0 + 14, y0 + 16, 2, kInk);
        c.FillCircle(x0 + 26, y0 + 16, 2, kInk);
        c.FillRect(x0 + 8, y0 + 33, 24, 4, IndexColour(sp.id * 7 + 5));
    }
    return c.EncodePng();
}

}  // namespace

void AddDollImages(DataSet& set) {
    Bytes flags(512 * 4, 0);
    for (const SampleSpecies& sp : kSampleSpecies) {
        for (int costume = 0; costume < sp.costumes; ++costume) {
            char path[64];
            std::snprintf(path, sizeof(path), "dat\\vh_dat3\\doll\\img\\%03d_%03d.png", sp.id, costume);
            set.Add(path, PoseSheet(sp.id, costume));
            flags[static_cast<std::size_t>(sp.id) * 4 + static_cast<std::size_t>(costume)] = 1;
        }
    }
    set.Add("dat\\vh_dat3\\doll\\img\\DollMainGLoadFlag.bin", std::move(flags));
    set.Add("dat\\vh_dat3\\doll\\img\\dollIcon.png", IconSheet());
}

}  // namespace mkdata
