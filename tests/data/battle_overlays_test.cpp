// The battle's overlays that grow with a doll's sprite size (the sealing circle, the element entry
// bursts, the hit overlays, the seal at work and the barrier option's ring) stay on the screen for every
// sample doll on either side: placed where the battle places them, at the largest size they reach,
// with the visible pixels of the sample images. The sealing circle also rings the doll it seals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "data/data_tables.h"
#include "tests/data/sample_png.h"
#include "tools/mkdata/dataset.h"

namespace {

// Where the overlays may lie: the screen's width, below the status panels and the party bar (y 152) and
// above the command panel and the message window (from y 544), which are drawn over them.
constexpr double kLeft = 0, kRight = 960, kTop = 152, kBottom = 544;
constexpr double kPi = 3.14159265358979323846;

struct Picture : SamplePixels {
    bool Shows(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3] != 0;
    }
};

// The visible pixels of some cells of a sheet, as edges relative to each cell's centre (so the box of a
// cell drawn centred on (x, y) at scale k is x + k left .. x + k right), and the farthest corner of a
// visible pixel from the centre (what a turning image sweeps).
struct Visible {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9, radius = 0;
    bool Any() const { return right >= left; }
};

Visible VisibleOf(const Picture& p, int across, int cell_w, int cell_h, int first_cell, int last_cell) {
    Visible v;
    for (int cell = first_cell; cell <= last_cell; ++cell) {
        const int x0 = (cell % across) * cell_w, y0 = (cell / across) * cell_h;
        for (int y = 0; y < cell_h; ++y)
            for (int x = 0; x < cell_w; ++x) {
                if (!p.Shows(x0 + x, y0 + y)) continue;
                const double l = x - cell_w / 2.0, t = y - cell_h / 2.0;
                v.left = std::min(v.left, l), v.right = std::max(v.right, l + 1);
                v.top = std::min(v.top, t), v.bottom = std::max(v.bottom, t + 1);
                v.radius = std::max(v.radius, std::hypot(std::max(std::fabs(l), std::fabs(l + 1)),
                                                         std::max(std::fabs(t), std::fabs(t + 1))));
            }
    }
    return v;
}

// Where the battle anchors an overlay: on the doll's centre point, on the entry burst's point
// (px, 526 - trunc(50 s)), on the ground line under the doll (px, 490), or on the barrier option's ring.
enum Anchor { kOnDoll, kOnEntryPoint, kOnGround, kOnRing };

struct Overlay {
    const char* file;         // under dat\vh_dat1\battle
    int across, cell_w, cell_h;
    int first_cell, last_cell;  // the cells drawn there
    Anchor anchor;
    double scale;    // times the doll's sprite size (on the ring: the sparkle's own scale)
    bool turns;      // drawn at any angle about its centre
    int mirrored;    // the side it is drawn mirrored on, -1 none
    bool rings_doll; // must surround the doll's body
};

// clang-format off
const Overlay kOverlays[] = {
    // The sealing circle at its full size, turning, for as long as the seal lasts.
    {"mainGr\\sealMgc.png", 1, 256, 256, 0, 0, kOnDoll, 1.0, true, -1, true},
    // The light element's flash, at its last and largest frame: counter 35 x 0.03.
    {"entry\\hikari.png", 1, 256, 256, 0, 0, kOnDoll, 35 * 0.03, false, 1, false},
    {"entry\\mu.png", 3, 100, 100, 0, 2, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\honoo.png", 5, 100, 100, 0, 4, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\mizu.png", 5, 100, 100, 0, 4, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\shizen.png", 4, 100, 100, 0, 3, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\daichi.png", 4, 100, 100, 0, 3, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\koutetsu.png", 4, 100, 100, 0, 3, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\kaze.png", 3, 100, 100, 0, 2, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\kaminari.png", 4, 100, 100, 0, 3, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\yami.png", 5, 100, 100, 0, 4, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\mei.png", 3, 100, 100, 0, 2, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\doku.png", 4, 100, 100, 1, 7, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\doku.png", 4, 100, 100, 0, 0, kOnGround, 1.0, false, 1, false},  // the poison's back part
    {"entry\\tou.png", 2, 100, 100, 0, 1, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\maboroshi.png", 5, 100, 100, 0, 4, kOnEntryPoint, 1.0, false, 1, false},
    {"entry\\oto.png", 5, 100, 100, 0, 4, kOnEntryPoint, 1.0, false, 1, false},
    // The hit overlays, mirrored on the left side.
    {"mainGr\\barrierA.png", 7, 64, 64, 1, 6, kOnDoll, 1.0, false, 0, false},
    {"mainGr\\barrierB.png", 6, 64, 64, 1, 5, kOnDoll, 1.0, false, 0, false},
    // The seal at work, over the doll the item is thrown at.
    {"mainGr\\seal0.png", 5, 64, 64, 0, 14, kOnDoll, 1.0, false, -1, false},
    {"mainGr\\seal1.png", 5, 64, 64, 0, 14, kOnDoll, 1.0, false, -1, false},
    {"mainGr\\seal2.png", 5, 64, 64, 0, 14, kOnDoll, 1.0, false, -1, false},
    {"mainGr\\seal3.png", 5, 64, 64, 0, 14, kOnDoll, 1.0, false, -1, false},
    // The barrier option's three sparkles at the ring's full size (1), each at half its size; the
    // barrier image is mapped onto the triangle between them, so it lies inside what they span.
    {"mainGr\\accCons.png", 1, 64, 64, 0, 0, kOnRing, 0.5, false, -1, false},
};
// clang-format on

// A doll as the battle places it: sprite size s and the rows of its cell (DollHeight.csv).
struct PlacedDoll {
    int species, sheet, s, upper, lower;
};

class BattleOverlays : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        set_ = new mkdata::DataSet;
        mkdata::AddDataTables(*set_);
        mkdata::AddDollImages(*set_);
        mkdata::AddBattleImages(*set_);
    }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }
    static Picture Load(const std::string& game_path) {
        Picture p;
        static_cast<SamplePixels&>(p) = SamplePng(*set_, game_path);
        return p;
    }
    // Every sheet of the sample's dolls (the species' sheet flags) at every sprite size of its forms.
    static std::vector<PlacedDoll> SampleDolls() {
        const auto& files = set_->Files();
        const auto table = files.find("dat\\vh_dat3\\doll\\DollData.dbs");
        const auto flags = files.find("dat\\vh_dat3\\doll\\img\\DollMainGLoadFlag.bin");
        const auto heights = files.find("dat\\vh_dat3\\doll\\img\\DollHeight.csv");
        EXPECT_NE(table, files.end());
        EXPECT_NE(flags, files.end());
        EXPECT_NE(heights, files.end());
        if (table == files.end() || flags == files.end() || heights == files.end()) return {};
        EXPECT_EQ(table->second.size(), sizeof(DollSpecies) * kSpeciesCount);
        EXPECT_EQ(flags->second.size(), 4u * kSpeciesCount);
        const auto* species = reinterpret_cast<const DollSpecies*>(table->second.data());
        // DollHeight.csv: a header line, then species k's row: two text columns, then the upper and lower
        // edges of sheets 0 to 3.
        std::vector<std::vector<int>> edges;
        const std::string text(heights->second.begin(), heights->second.end());
        for (std::size_t at = text.find('\n') + 1; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            char a[64], b[64];
            std::vector<int> v(8);
            if (std::sscanf(text.substr(at, end - at).c_str(), "%63[^,],%63[^,],%d,%d,%d,%d,%d,%d,%d,%d", a, b, &v[0],
                            &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]) == 10)
                edges.push_back(v);
            at = end == std::string::npos ? text.size() : end + 1;
        }
        EXPECT_EQ(edges.size(), static_cast<std::size_t>(kSpeciesCount));
        std::vector<PlacedDoll> dolls;
        for (int id = 0; id < kSpeciesCount && id < static_cast<int>(edges.size()); ++id)
            for (int sheet = 0; sheet < 4; ++sheet) {
                if (flags->second[static_cast<std::size_t>(4 * id + sheet)] == 0) continue;
                std::set<int> sizes;
                for (const DollForm& form : species[id].forms) sizes.insert(form.sprite_size);
                const auto& e = edges[static_cast<std::size_t>(id)];
                for (int s : sizes)
                    dolls.push_back({id, sheet, s, e[static_cast<std::size_t>(2 * sheet)],
                                     e[static_cast<std::size_t>(2 * sheet + 1)]});
            }
        return dolls;
    }
    static inline mkdata::DataSet* set_ = nullptr;
};

TEST_F(BattleOverlays, EveryOverlayGrownByTheDollsSizeStaysOnTheScreenAndTheSealingCircleRingsTheDoll) {
    const std::vector<PlacedDoll> dolls = SampleDolls();
    ASSERT_GT(dolls.size(), 20u);
    for (const Overlay& o : kOverlays) {
        SCOPED_TRACE(o.file);
        const Picture p = Load(std::string("dat\\vh_dat1\\battle\\") + o.file);
        ASSERT_GE(p.w, o.cell_w * std::min(o.across, o.last_cell + 1));
        ASSERT_GE(p.h, o.cell_h * (o.last_cell / o.across + 1));
        Visible v = VisibleOf(p, o.across, o.cell_w, o.cell_h, o.first_cell, o.last_cell);
        ASSERT_TRUE(v.Any()) << "nothing shows";
        // One failure a row, naming the first doll that shows it.
        int off_screen = 0, inside_doll = 0;
        std::string first_off, first_inside;
        for (const PlacedDoll& d : dolls)
            for (int side = 0; side < 2; ++side) {
                const double s = d.s;
                // The doll's point: x = 180 - c on the left and 780 + c on the right, c = trunc((s - 1) x 8);
                // y = 490 - (L - M + 1) s - (125 - L) s with M the middle of its rows (vertical scale 1).
                const int c = static_cast<int>((s - 1) * 8);
                const int px = side == 1 ? 780 + c : 180 - c;
                const int middle = d.upper + (d.lower - d.upper) / 2;
                const int py = static_cast<int>(490.0 - (d.lower - middle + 1) * s - (125 - d.lower) * s);
                double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                // A mirrored image shows its columns the other way round.
                const double left = o.mirrored == side ? -v.right : v.left;
                const double right = o.mirrored == side ? -v.left : v.right;
                if (o.anchor == kOnRing) {
                    // r = ring size x 32 x s; about (bx, by) = the doll's base point moved 24 s forward; at
                    // each angle the point (bx + r cos / 2, by + r sin - 8 s).
                    const double r = 32.0 * s, bx = px + (side == 0 ? 24.0 : -24.0) * s;
                    x0 = y0 = 1e9, x1 = y1 = -1e9;
                    for (int angle = 0; angle < 360; ++angle) {
                        const double a = angle * kPi / 180.0;
                        const double x = bx + 0.5 * r * std::cos(a), y = py + r * std::sin(a) - 8.0 * s;
                        x0 = std::min(x0, x + o.scale * left), x1 = std::max(x1, x + o.scale * right);
                        y0 = std::min(y0, y + o.scale * v.top), y1 = std::max(y1, y + o.scale * v.bottom);
                    }
                } else {
                    const double k = o.scale * s;
                    const double ay = o.anchor == kOnDoll ? py : o.anchor == kOnGround ? 490 : 526 - static_cast<int>(s * 50);
                    if (o.turns) {
                        x0 = px - k * v.radius, x1 = px + k * v.radius, y0 = ay - k * v.radius, y1 = ay + k * v.radius;
                    } else {
                        x0 = px + k * left, x1 = px + k * right, y0 = ay + k * v.top, y1 = ay + k * v.bottom;
                    }
                }
                const std::string doll = "side " + std::to_string(side) + ", species " + std::to_string(d.species) +
                                         " sheet " + std::to_string(d.sheet) + " at size " + std::to_string(d.s);
                if (!(x0 >= kLeft && x1 <= kRight && y0 >= kTop && y1 <= kBottom) && off_screen++ == 0) {
                    char where[96];
                    std::snprintf(where, sizeof(where), ": drawn over %.1f, %.1f to %.1f, %.1f", x0, y0, x1, y1);
                    first_off = doll + where;
                }
                if (!o.rings_doll) continue;
                // The doll's cell drawn s times its size with its point (64, M) on (px, py): the farthest
                // corner of any of its visible pixels, in any pose of the side's facing, lies inside the
                // circle's outer ring.
                char path[64];
                std::snprintf(path, sizeof(path), "dat\\vh_dat3\\doll\\img\\%03d_%03d.png", d.species, d.sheet);
                const Picture sheet = Load(path);
                ASSERT_EQ(sheet.w, 1024);
                ASSERT_EQ(sheet.h, 256);
                double doll_reach = 0;
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 1024; ++x)
                        if (sheet.Shows(x, 128 * side + y)) {
                            const double l = (x % 128 - 64) * s, t = (y - middle) * s;
                            doll_reach = std::max(doll_reach, std::hypot(std::max(std::fabs(l), std::fabs(l + s)),
                                                                         std::max(std::fabs(t), std::fabs(t + s))));
                        }
                if (s * v.radius <= doll_reach && inside_doll++ == 0)
                    first_inside = doll + ": the outer ring's radius " + std::to_string(s * v.radius) +
                                   " against the doll's reach " + std::to_string(doll_reach) + " from its centre";
            }
        EXPECT_EQ(off_screen, 0) << "of " << 2 * dolls.size() << " placements, first " << first_off;
        EXPECT_EQ(inside_doll, 0) << "of " << 2 * dolls.size() << " placements, first " << first_inside;
    }
}

}  // namespace
