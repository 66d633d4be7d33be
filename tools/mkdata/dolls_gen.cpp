// Sample data: the dolls' pose sheets (1024 x 256, 16 cells of 128 x 128), the species icon sheet and
// the flags of which sheets exist. Each species has its own colour and each costume its own scarf and
// head height (the second a dress and ribbons too), so a screenshot shows which doll is drawn; the pose
// shows in the hands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"
#include "tools/mkdata/sample_dolls.h"

namespace mkdata {
namespace {

constexpr Rgba kInk = {30, 30, 40, 255};
constexpr Rgba kWhite = {250, 250, 250, 255};

// The doll's feet end on row 125 of its cell and it rises 68 rows above them (the large ones 80),
// filling the middle of its cell's width. The screens put the cell so that this band shows:
// - in battle the cell is drawn at the form's sprite size s (2 for every sample doll) so that its row r
//   ends (125 - r) x s pixels above the ground line y 490 where the shadow lies: the feet stand on the
//   shadow, the doll is 136 pixels tall (the large ones 160), and the skill list (from y 452) hides
//   only its legs and the bottom of its body;
// - the doll box shows a cell at twice its size with its bottom at y 178 under a panel that starts at
//   y 12, and the doll book at four times its size from y -90 under a header bar 60 pixels high, so
//   the rows above 45 stay clear, as they do on the other pages that show a cell.
// The heights table (DollHeight.csv) is read off the drawn sheet (PoseSheetRows).
constexpr int kFeetRow = 125;

void FillEllipse(Canvas& c, int cx, int cy, int rx, int ry, Rgba colour) {
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (static_cast<long>(i) * i * ry * ry + static_cast<long>(j) * j * rx * rx <=
                static_cast<long>(rx) * rx * ry * ry)
                c.Set(cx + i, cy + j, colour);
}

Rgba Shade(Rgba c, int num, int den) {
    return Rgba{static_cast<std::uint8_t>(c.r * num / den), static_cast<std::uint8_t>(c.g * num / den),
                static_cast<std::uint8_t>(c.b * num / den), 255};
}

// One cell: feet and short legs, a round body, a scarf and a head, the hands placed by the pose (top
// row idle poses, bottom row acting and hit poses); sizes are cell pixels of a normal doll, measured
// up from the feet.
void DrawDoll(Canvas& c, int x0, int y0, int species, int costume, int cell) {
    const double f = StandsLarge(species) ? 1.18 : 1.0;
    const auto n = [f](double v) { return static_cast<int>(std::lround(v * f)); };
    const auto X = [&](double dx) { return x0 + 64 + n(dx); };
    const auto Y = [&](double up) { return y0 + kFeetRow - n(up); };
    const Rgba body = IndexColour(species);
    const Rgba scarf = IndexColour(species * 7 + costume * 3 + 5);
    const Rgba shade = Shade(body, 1, 2);
    const double head_up = 51 - 2 * costume;
    for (int side : {-1, 1}) {
        c.FillRect(X(side * 8 - 3), Y(14), n(6), n(12), Shade(body, 4, 5));
        FillEllipse(c, X(side * 9), Y(2), n(6), n(2), shade);
    }
    FillEllipse(c, X(0), Y(26), n(24), n(15), body);
    if (costume >= 1) {
        // The second costume is a dress: a dark skirt with a white apron and hem over the lower body, and
        // ribbons of it beside the head, so the change shows at a glance.
        const Rgba dress = Shade(IndexColour(species * 3 + costume * 40), 3, 5);
        for (int row = Y(36); row <= Y(9); ++row) {
            const double up = (y0 + kFeetRow - row) / f;
            const int half = n(27 - (up - 9) * 0.45);
            c.FillRect(X(0) - half, row, 2 * half, 1, up < 12.5 ? kWhite : dress);
        }
        c.FillRect(X(-5), Y(36), n(10), n(22), kWhite);
        c.FillCircle(X(-15), Y(head_up + 12), n(5), dress);
        c.FillCircle(X(15), Y(head_up + 12), n(5), dress);
    }
    c.FillCircle(X(0), Y(head_up), n(16), body);
    c.FillRect(X(-18), Y(41), n(36), n(4 + costume), scarf);
    c.FillCircle(X(-6), Y(head_up + 2), n(2), kInk);
    c.FillCircle(X(6), Y(head_up + 2), n(2), kInk);
    const int lift = cell < 8 ? (cell % 4) * 2 : 12 + (cell % 4) * 3;
    c.FillCircle(X(-28), Y(24 + lift), n(6), scarf);
    c.FillCircle(X(28), Y(24 + (cell % 2 ? lift : lift / 2)), n(6), scarf);
    // A bow on the scarf and a small mouth.
    c.FillCircle(X(0), Y(39 - costume), n(3), kWhite);
    c.FillRect(X(-3), Y(head_up - 6), n(6), n(2), kInk);
}

Canvas PoseCanvas(int species, int costume) {
    Canvas c(1024, 256);
    for (int cell = 0; cell < 16; ++cell)
        DrawDoll(c, (cell % 8) * 128, (cell / 8) * 128, species, costume, cell);
    return c;
}

Bytes PoseSheet(int species, int costume) { return PoseCanvas(species, costume).EncodePng(); }

// dollIcon.png: a 40 x 40 cell per species. The doll book lays the icon 7 pixels left of and 11 above
// its 28-pixel name plate (both at twice their size), so the face keeps to rows 13 to 36 and columns
// 9 to 31 of its cell: inside the plate and clear of its 2-pixel frame. Elsewhere it sits on a plate or
// a box cell of its own.
Bytes IconSheet() {
    Canvas c(640, 1280);
    for (const SampleSpecies& sp : kSampleSpecies) {
        int x0 = (sp.id % 16) * 40, y0 = (sp.id / 16) * 40;
        // A small face: the head in the species' colour, two eyes and the scarf under it.
        c.FillCircle(x0 + 20, y0 + 24, 11, IndexColour(sp.id));
        c.FillCircle(x0 + 16, y0 + 23, 2, kInk);
        c.FillCircle(x0 + 24, y0 + 23, 2, kInk);
        c.FillRect(x0 + 10, y0 + 33, 20, 4, IndexColour(sp.id * 7 + 5));
    }
    return c.EncodePng();
}

}  // namespace

DollRows PoseSheetRows(int species, int costume) {
    const Canvas c = PoseCanvas(species, costume);
    DollRows rows{128, -1};
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.Get(x, y).a != 0) {
                rows.upper = std::min(rows.upper, y % 128);
                rows.lower = std::max(rows.lower, y % 128);
            }
    return rows;
}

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
