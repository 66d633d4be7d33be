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

// One cell: head and body between rows 20 + 2 x costume and 118 (the heights in DollHeight.csv), the
// hands placed by the pose (top row idle poses, bottom row acting and hit poses).
void DrawDoll(Canvas& c, int x0, int y0, int species, int costume, int cell) {
    Rgba body = IndexColour(species);
    Rgba scarf = IndexColour(species * 7 + costume * 3 + 5);
    int head_y = y0 + 40 + 2 * costume;
    c.FillCircle(x0 + 64, y0 + 92, 26, body);
    if (costume >= 1) {
        // The second costume is a dress: a dark skirt with a white apron and hem over the lower body, and
        // ribbons of it beside the head, so the change shows at a glance.
        const Rgba tone = IndexColour(species * 3 + costume * 40);
        const Rgba dress{static_cast<std::uint8_t>(tone.r * 3 / 5), static_cast<std::uint8_t>(tone.g * 3 / 5),
                         static_cast<std::uint8_t>(tone.b * 3 / 5), 255};
        for (int row = 0; row < 31; ++row) {
            const int half = 18 + row / 2;
            c.FillRect(x0 + 64 - half, y0 + 88 + row, 2 * half, 1, row >= 27 ? kWhite : dress);
        }
        c.FillRect(x0 + 56, y0 + 90, 16, 22, kWhite);
        c.FillCircle(x0 + 42, head_y - 8, 7, dress);
        c.FillCircle(x0 + 86, head_y - 8, 7, dress);
    }
    c.FillCircle(x0 + 64, head_y, 20, body);
    c.FillRect(x0 + 42, y0 + 64, 44, 6 + 2 * costume, scarf);
    c.FillCircle(x0 + 57, head_y - 2, 3, kInk);
    c.FillCircle(x0 + 71, head_y - 2, 3, kInk);
    int lift = cell < 8 ? (cell % 4) * 3 : 18 + (cell % 4) * 4;
    c.FillCircle(x0 + 34, y0 + 92 - lift, 7, scarf);
    c.FillCircle(x0 + 94, y0 + 92 - (cell % 2 ? lift : lift / 2), 7, scarf);
    // A bow on the scarf and a small mouth.
    c.FillCircle(x0 + 64, y0 + 66 + costume, 4, kWhite);
    c.FillRect(x0 + 60, head_y + 7, 8, 2, kInk);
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
