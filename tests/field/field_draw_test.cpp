// Field drawing, read from the kit's draw recorder: the half-row order of the player against the chip
// layers, the rows above the map, the view that follows the player past the map's edges, the scenery
// classes, the wobble and shimmer pieces, open sky, the effect combine and seeding; and one pixel check
// of the reflection chain on real images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "tests/field/field_fixture.h"
#include "app/window.h"
#include "tools/mkdata/image_gen.h"

namespace {

using field_test::FieldTest;

int draws = 0;

class FieldDraw : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        KitTestEnd();
        StartKit(KitRecordMode::RecordOnly);
        // Player sheets and clouds as real images, so their draws are recorded.
        sheet_ = KitCreateRenderImage(96, 512, 1);
        for (int i = 0; i < 48; ++i) player_chips[0][i] = KitSubImage((i % 3) * 32, (i / 3) * 32, 32, 32, sheet_);
        cloud_image = KitCreateRenderImage(64, 32, 1);
        game_buffer = KitCreateRenderImage(kGameWidth, kGameHeight, 0);
    }
    void TearDown() override {
        cloud_image = 0;
        petal_image = 0;
        game_buffer = 0;
        effect_angle = 0;
        for (EffectParticle& p : effect_particles) p = {};
        FieldTest::TearDown();
    }
    void LoadPlain(int id, int location, int effect, int w, int h) {
        mkdata::MapHeadPlan head = SetOne();
        head.location = static_cast<std::uint8_t>(location);
        head.effect = static_cast<std::uint8_t>(effect);
        WriteMap(id, w, h, head, [](mkdata::FieldMapWriter& m) {
            m.Set(2, 5, 5, mkdata::kChipRoof);
            m.Set(3, 5, 5, mkdata::kChipTreeTop);
        });
        LoadMap(id);
    }
    void PlacePlayerAt(float px, float py) {
        field_player.cell = {std::floor(px / 16), std::floor(py / 16)};
        field_player.pixel = {px, py};
        field_player.chip_cell = 0;
        field_player.level = 0;
        field_player.hidden = 0;
    }
    // One field frame drawn with the player standing at that pixel: its recorded draws.
    std::vector<KitDrawRecord> DrawFieldAt(float px, float py) {
        PlacePlayerAt(px, py);
        UpdateFieldCells();
        redraw_pending = 1;
        KitRecorderTake();
        DrawField();
        return KitRecorderTake();
    }
    // Where the map's pixel (0, 0) falls in the field layer: the view centre (128, 128) minus the
    // player's pixel and the camera offset, with no stop at the map's edges.
    static Vec2 ViewOrigin(float px, float py) { return {128.0f - px - camera_offset.x, 128.0f - py - camera_offset.y}; }
    // Index of the first recorded draw of `handle` at or after `from`; -1 when none.
    static int IndexOf(const std::vector<KitDrawRecord>& d, int handle, std::size_t from = 0) {
        for (std::size_t i = from; i < d.size(); ++i)
            if (d[i].handle == handle && d[i].op != KitOp::Target) return static_cast<int>(i);
        return -1;
    }
    int sheet_ = 0;
};

TEST_F(FieldDraw, ThePlayerStandsBetweenTheLayersOfItsHalfRow) {
    LoadPlain(600, 4, 0, 12, 12);
    struct Row {
        float pixel_y;
        bool before_layer2;
    } rows[] = {{5 * 16 + 2, true}, {5 * 16 + 3, true}, {5 * 16 + 4, false}, {5 * 16 + 11, false}};
    for (const Row& r : rows) {
        PlacePlayerAt(5 * 16 + 8, r.pixel_y);
        UpdateFieldCells();
        const CellWindow w = GetVisibleCells(false);
        const Vec2 o = ViewOrigin(field_player.pixel.x, field_player.pixel.y);
        KitSetDrawTarget(field_layer_target);
        KitRecorderTake();
        DrawFieldLayerGroup(0, HalfRowOf(r.pixel_y), w.x0, w.y0, w.x1, w.y1, o.x, o.y);
        const std::vector<KitDrawRecord> d = KitRecorderTake();
        const int player = IndexOf(d, player_chips[0][0]);
        const int layer2 = IndexOf(d, chip_cells[mkdata::kChipRoof]);
        const int layer3 = IndexOf(d, chip_cells[mkdata::kChipTreeTop]);
        ASSERT_GE(player, 0);
        ASSERT_GE(layer2, 0);
        ASSERT_GE(layer3, 0);
        EXPECT_LT(layer2, layer3);
        if (r.before_layer2) {
            EXPECT_LT(player, layer2) << "feet in the row's upper half: covered by layer 2, y " << r.pixel_y;
        } else {
            EXPECT_GT(player, layer2) << "lower half: over layer 2, y " << r.pixel_y;
            EXPECT_LT(player, layer3) << "and under layer 3, y " << r.pixel_y;
        }
    }
}

TEST_F(FieldDraw, RowsAboveAndBesideTheMapShowTheBackgroundPatternOnLevelZero) {
    LoadPlain(601, 4, 0, 12, 12);
    // Background tiles of layer k: four images told apart by their chips.
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) background_tiles[k][i] = chip_cells[100 + 4 * k + i];
    PlacePlayerAt(3 * 16 + 8, 2 * 16 + 8);  // near the top-left corner: the window reaches row -8
    const CellWindow w = GetVisibleCells(false);
    ASSERT_LT(w.y0, 0);
    const Vec2 o = ViewOrigin(field_player.pixel.x, field_player.pixel.y);
    const int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
    for (int level = 0; level < 2; ++level) {
        KitRecorderTake();
        DrawFieldLayerGroup(level, HalfRowOf(field_player.pixel.y), w.x0, w.y0, w.x1, w.y1, o.x, o.y);
        const std::vector<KitDrawRecord> d = KitRecorderTake();
        int background = 0, wrong = 0, player_above = 0;
        for (const KitDrawRecord& r : d) {
            if (r.op != KitOp::Image) continue;
            const int cx = static_cast<int>(std::floor((r.args[0] - ox) / 16.0)),
                      cy = static_cast<int>(std::floor((r.args[1] - oy) / 16.0));
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 4; ++i)
                    if (r.handle == background_tiles[k][i]) {
                        ++background;
                        const int want = std::abs(cx) % 2 + 2 * (std::abs(cy) % 2);
                        wrong += i != want ? 1 : 0;
                        EXPECT_TRUE(cx < 0 || cy < 0 || cx >= 12 || cy >= 12) << "only outside the map";
                    }
            if (r.handle == player_chips[0][0] && cy < -1) ++player_above;
        }
        if (level == 0) {
            EXPECT_GT(background, 0);
        } else {
            EXPECT_EQ(background, 0) << "no background on level 1";
        }
        EXPECT_EQ(wrong, 0) << "tile (|x| mod 2) + 2 (|y| mod 2)";
        EXPECT_EQ(player_above, 0);
    }
    // Negative half-rows draw layers 2 and 3 of the background (the C truncation: half-row -1 is row 0's
    // layer 2 again), and the objects of the window's rows only from half-row 0 on.
    std::vector<std::pair<int, int>> rows_layers;
    for (int h = -4; h < 0; ++h) rows_layers.push_back({h / 2, h >= 0 ? 2 + h % 2 : 3 + h % 2});
    EXPECT_EQ(rows_layers, (std::vector<std::pair<int, int>>{{-2, 3}, {-1, 2}, {-1, 3}, {0, 2}}));
}

// The view follows the player everywhere, to the map's corners and beyond them with the camera moved:
// the player's sprite keeps its place in the field layer and the map slides under it.
TEST_F(FieldDraw, TheViewFollowsThePlayerAndNeverStopsAtTheMapsEdges) {
    LoadPlain(640, 4, 0, 12, 12);
    struct Row {
        const char* name;
        float px, py;
        Vec2 camera;
    } rows[] = {
        {"the middle", 5 * 16 + 8, 6 * 16 + 8, {0.0f, 0.0f}},
        {"the top-left cell", 8, 8, {0.0f, 0.0f}},
        {"the bottom-right cell", 11 * 16 + 8, 11 * 16 + 8, {0.0f, 0.0f}},
        {"the top-right cell", 11 * 16 + 8, 8, {0.0f, 0.0f}},
        {"the camera moved past the left edge", 8, 5 * 16 + 8, {-48.0f, 0.0f}},
        {"the camera moved past the bottom edge", 5 * 16 + 8, 11 * 16 + 8, {0.0f, 64.0f}},
    };
    for (const Row& r : rows) {
        PlacePlayerAt(r.px, r.py);
        camera_offset = r.camera;
        UpdateFieldCells();
        redraw_pending = 1;
        KitRecorderTake();
        DrawField();
        const std::vector<KitDrawRecord> d = KitRecorderTake();
        const float ox = 128.0f - r.px - r.camera.x, oy = 128.0f - r.py - r.camera.y;
        const KitDrawRecord* player = nullptr;
        const KitDrawRecord* roof = nullptr;
        for (const KitDrawRecord& rec : d) {
            if (rec.op != KitOp::Image || rec.target != field_layer_target) continue;
            if (!player && rec.handle == player_chips[0][0]) player = &rec;
            if (!roof && rec.handle == chip_cells[mkdata::kChipRoof]) roof = &rec;
        }
        ASSERT_NE(player, nullptr) << r.name;
        ASSERT_NE(roof, nullptr) << r.name;
        EXPECT_EQ(player->args[0], 112 - r.camera.x) << r.name << ": the sprite at the pixel less (16, 24)";
        EXPECT_EQ(player->args[1], 104 - r.camera.y) << r.name;
        EXPECT_EQ(roof->args[0], 5 * 16 + ox) << r.name << ": the roof of cell (5, 5)";
        EXPECT_EQ(roof->args[1], 5 * 16 + oy) << r.name;
    }
    camera_offset = {0.0f, 0.0f};
}

TEST_F(FieldDraw, SceneryClassesDecideCloudsAndReflections) {
    for (int location = 0; location <= 50; ++location) {
        LocationClass want = kReflectionsOnly;
        for (int l : {5, 6, 7, 8, 12, 18, 20, 21, 22, 23, 30, 31, 37, 38, 39, 41})
            if (location == l) want = kCloudsAndReflections;
        if (location < 2 || location > 43) want = kCloudsAndReflections;
        if (location == 19 || location == 34 || location == 36) want = kNoReflections;
        EXPECT_EQ(ClassOfLocation(location), want) << "location " << location;
    }
    // Where nothing is reflected, the water is not passed through the reflection at all.
    struct Row {
        int location;
        bool clouds, lists_consumed, reflected;
    } rows[] = {{1, true, true, true}, {4, false, true, true}, {19, false, false, false}};
    int map = 610;
    for (const Row& r : rows) {
        LoadPlain(map++, r.location, 0, 12, 12);
        PlacePlayerAt(5 * 16 + 8, 5 * 16 + 8);
        UpdateFieldCells();
        object_draw_count[10] = 1;
        object_draw_list[10][0] = 7;
        redraw_pending = 1;
        KitRecorderTake();
        DrawField();
        const std::vector<KitDrawRecord> d = KitRecorderTake();
        EXPECT_EQ(IndexOf(d, cloud_image) >= 0, r.clouds) << "location " << r.location;
        EXPECT_EQ(object_draw_count[10] == 0, r.lists_consumed) << "location " << r.location;
        bool reflected = false;
        for (const KitDrawRecord& rec : d) reflected = reflected || rec.op == KitOp::Reflect;
        EXPECT_EQ(reflected, r.reflected) << "location " << r.location;
    }
}

TEST_F(FieldDraw, WaterWobblesByPhaseExceptUnderOpenSky) {
    struct Row {
        int location, phase_before;
        float even_w, odd_w, even_h, odd_h;
        int phase_after;
        int fill_r, ratio;
    } rows[] = {
        {4, 95, 32.0f, 32.0f, 29.44f, 34.56f, 0, 80, 255},
        {4, 7, 29.44f, 34.56f, 30.08f, 33.92f, 8, 80, 255},
        {9, 7, 32.0f, 32.0f, 29.44f, 34.56f, 0, 129, 128},
    };
    int map = 620;
    for (const Row& r : rows) {
        LoadPlain(map++, r.location, 0, 12, 12);
        PlacePlayerAt(5 * 16 + 8, 5 * 16 + 8);
        UpdateFieldCells();
        wobble_phase = r.phase_before;
        redraw_pending = 1;
        KitRecorderTake();
        DrawField();
        const std::vector<KitDrawRecord> d = KitRecorderTake();
        EXPECT_EQ(wobble_phase, r.phase_after);
        for (int piece : {128, 129, 160, 161}) {
            const int i = IndexOf(d, water_pieces[piece]);
            ASSERT_GE(i, 0);
            const bool odd_c = piece % 2 == 1, odd_r = piece / 32 % 2 == 1;
            EXPECT_NEAR(d[i].args[2] - d[i].args[0], odd_c ? r.odd_w : r.even_w, 1e-3) << "piece " << piece;
            EXPECT_NEAR(d[i].args[3] - d[i].args[1], odd_r ? r.odd_h : r.even_h, 1e-3) << "piece " << piece;
            // Centred on its square of the composition, which lies at (-32, -152) on the game buffer.
            EXPECT_NEAR((d[i].args[0] + d[i].args[2]) / 2, 32 * (piece % 32) + 16 - 32, 1e-3) << "centred";
            EXPECT_NEAR((d[i].args[1] + d[i].args[3]) / 2, 32 * (piece / 32) + 16 - 152, 1e-3) << "centred";
            EXPECT_EQ(d[i].target, game_buffer);
        }
        const int fill = IndexOf(d, water_target);
        ASSERT_GE(fill, 0);
        EXPECT_EQ(d[fill].op, KitOp::Fill);
        EXPECT_EQ(d[fill].args[0], r.fill_r) << "water colour, location " << r.location;
        // Rows of pieces that never reach the screen are not wobbled: the composition shows (32, 152) to
        // (992, 872), the shimmer reads (16, 144) to (1008, 880), and a piece reaches 1.28 past its cell.
        for (int piece : {0, 31, 96, 127, 28 * 32, 1023}) EXPECT_LT(IndexOf(d, water_pieces[piece]), 0) << piece;
        for (int piece : {4 * 32, 27 * 32 + 31}) EXPECT_GE(IndexOf(d, water_pieces[piece]), 0) << piece;
        bool reflected = false;
        for (const KitDrawRecord& rec : d)
            if (rec.op == KitOp::Reflect && rec.handle == reflection_target && rec.aux == water_target) {
                reflected = true;
                EXPECT_EQ(rec.args[4], r.ratio);
                EXPECT_EQ(rec.args[1], 128) << "from the first row of pieces shown";
                EXPECT_EQ(rec.args[3], 896) << "to the last";
            }
        EXPECT_TRUE(reflected);
    }
}

TEST_F(FieldDraw, EffectsCombineByKindAndTheShimmerCullsItsPieces) {
    struct Row {
        int effect;
        int blend_type;       // an image blend of the effect layer into the composition (0: none)
        int draw_blend_mode;  // the effect layer drawn with this blend mode (0: not drawn, as when empty)
        int seeded_draws;
    } rows[] = {
        {0, 0, 0, 0},  {1, 12, 0, 0},  {2, 0, 17, 0}, {4, 0, 17, 640}, {5, 0, 17, 640},
        {6, 12, 0, 0},  {7, 0, 18, 640}, {8, 0, 18, 640},
    };
    int map = 630;
    for (const Row& r : rows) {
        draws = 0;
        int (*saved)(int) = field_random;
        field_random = [](int n) {
            ++draws;
            return n / 2;
        };
        LoadPlain(map++, 4, r.effect, 12, 12);
        field_random = saved;
        EXPECT_EQ(draws, 1 + r.seeded_draws) << "effect " << r.effect << ": the step count, then the seeding";
        const std::vector<KitDrawRecord> d = DrawFieldAt(5 * 16 + 8, 5 * 16 + 8);
        int blend_type = 0, draw_mode = 0, shimmer_pieces = 0, composition_draws = 0;
        std::set<int> layer_squares;  // 16 x 16 squares of the effect layer drawn over the game buffer
        std::vector<std::pair<double, double>> sprites;  // centres of the turned sprites on the effect layer
        for (const KitDrawRecord& rec : d) {
            if (rec.op == KitOp::Blend && rec.handle == composition_target && rec.aux == effect_target) {
                blend_type = static_cast<int>(rec.colour);
                EXPECT_EQ(rec.args[9], 192);
            }
            if (rec.op == KitOp::Rotated && rec.target == effect_target) sprites.push_back({rec.args[0], rec.args[1]});
            const int piece = rec.handle - effect_pieces[0];
            if (rec.op == KitOp::Image && piece >= 0 && piece < 4096 && rec.handle == effect_pieces[piece]) {
                draw_mode = rec.blend_mode;
                EXPECT_EQ(rec.target, game_buffer);
                EXPECT_EQ(rec.args[0], 16 * (piece % 64) - 32) << "the layer lies at (-32, -152) as the composition";
                EXPECT_EQ(rec.args[1], 16 * (piece / 64) - 152);
                layer_squares.insert(piece);
            }
            if (rec.handle == composition_target && rec.op == KitOp::Image) ++composition_draws;
            for (int i = 0; i < 4096 && rec.op == KitOp::Stretched; i += 1)
                if (rec.handle == composition_pieces[i]) {
                    ++shimmer_pieces;
                    const double cx = (rec.args[0] + rec.args[2]) / 2, cy = (rec.args[1] + rec.args[3]) / 2;
                    EXPECT_TRUE(cx > -16 && cx < 976 && cy > -16 && cy < 736) << "piece " << i;
                    break;
                }
        }
        EXPECT_EQ(blend_type, r.blend_type) << "effect " << r.effect;
        EXPECT_EQ(draw_mode, r.draw_blend_mode) << "effect " << r.effect;
        if (r.effect == 6) {
            EXPECT_EQ(shimmer_pieces, 62 * 47) << "columns 1-62, rows 9-55";
            EXPECT_EQ(composition_draws, 0);
        } else {
            EXPECT_EQ(shimmer_pieces, 0);
            // The composition is drawn straight into the game buffer; effect 1's tint is blended over
            // all of it on its own canvas, which is then placed whole at (-32, -152).
            EXPECT_EQ(composition_draws, r.effect == 1 ? 1 : 0) << "effect " << r.effect;
        }
        // Falling and rising sprites: the effect layer goes over the game buffer only in the squares
        // they reach (a square round each sprite's centre), not over all 60 x 45 of the screen.
        if (!sprites.empty()) {
            EXPECT_LT(layer_squares.size(), 60u * 45u / 2) << "effect " << r.effect;
            for (const auto& [x, y] : sprites) {
                const int c = static_cast<int>(x) / 16, row = static_cast<int>(y) / 16;
                if (x >= 32 && x < 992 && y >= 152 && y < 872) {
                    EXPECT_TRUE(layer_squares.count(row * 64 + c)) << "effect " << r.effect << " sprite at " << x << ", " << y;
                }
            }
        }
    }
    // With no map effect, a glow alone puts the effect layer over the composition.
    LoadPlain(map, 4, 0, 12, 12);
    PlacePlayerAt(5 * 16 + 8, 5 * 16 + 8);
    UpdateFieldCells();
    CellAt(0, 5, 5)->effect_image[8] = sheet_;
    redraw_pending = 1;
    KitRecorderTake();
    DrawField();
    bool layered = false;
    for (const KitDrawRecord& rec : KitRecorderTake())
        layered = layered || (rec.op == KitOp::Image && rec.handle >= effect_pieces[0] && rec.handle <= effect_pieces[4095] &&
                              rec.target == game_buffer);
    EXPECT_TRUE(layered) << "the glow's layer";
}

// Falling petals turn with the wind, a turned petal reaching up to half its diagonal from its centre:
// the effect layer is laid over the screen in every square that holds a pixel some petal covers.
TEST_F(FieldDraw, TheEffectLayerGoesOverEveryPixelATurnedPetalCovers) {
    constexpr int kPetalW = 24, kPetalH = 40;
    petal_image = KitCreateRenderImage(kPetalW, kPetalH, 1);
    LoadPlain(640, 4, 5, 12, 12);
    // Petals spread over the layer, turned by angles from nought to the steepest the wind gives.
    effect_angle = 0;
    for (int i = 0; i < kEffectParticles; ++i) {
        EffectParticle& p = effect_particles[i];
        p.pos = {static_cast<float>((i * 389) % 1024) + 0.37f * static_cast<float>(i % 3),
                 static_cast<float>((i * 613) % 1024) + 0.61f * static_cast<float>(i % 2)};
        p.vel.y = (1 + i % 2) / 3.0f;
        p.seed = static_cast<std::uint16_t>((i * 7) % 180);
    }
    const std::vector<KitDrawRecord> d = DrawFieldAt(5 * 16 + 8, 5 * 16 + 8);
    std::set<int> layer_squares;  // 16 x 16 squares of the effect layer drawn over the game buffer
    for (const KitDrawRecord& rec : d) {
        const int piece = rec.handle - effect_pieces[0];
        if (rec.op == KitOp::Image && piece >= 0 && piece < 4096 && rec.handle == effect_pieces[piece])
            layer_squares.insert(piece);
    }
    int petals = 0, steep = 0, pixels = 0;
    for (const KitDrawRecord& rec : d) {
        if (rec.op != KitOp::Rotated || rec.target != effect_target || rec.handle != petal_image) continue;
        const double x = rec.args[0], y = rec.args[1], scale = rec.args[2], angle = rec.args[3];
        ++petals;
        if (std::fabs(std::fabs(angle) - kPi / 4) < kPi / 12) ++steep;
        // A pixel is covered when its centre, turned back about the petal's centre, lies inside the petal.
        const double c = std::cos(angle), s = std::sin(angle);
        for (int py = static_cast<int>(y) - 40; py <= static_cast<int>(y) + 40; ++py)
            for (int px = static_cast<int>(x) - 40; px <= static_cast<int>(x) + 40; ++px) {
                if (px < 32 || px >= 992 || py < 152 || py >= 872) continue;  // the shown part of the layer
                const double dx = px + 0.5 - x, dy = py + 0.5 - y;
                const double u = c * dx + s * dy, v = -s * dx + c * dy;
                if (std::fabs(u) >= scale * kPetalW / 2 || std::fabs(v) >= scale * kPetalH / 2) continue;
                ++pixels;
                ASSERT_TRUE(layer_squares.count(py / 16 * 64 + px / 16))
                    << "the pixel " << px << ", " << py << " of the petal at " << x << ", " << y << " turned by " << angle;
            }
    }
    EXPECT_EQ(petals, kEffectParticles);
    EXPECT_GT(steep, 8) << "petals turned near an eighth of a turn, where the diagonal reaches furthest";
    EXPECT_GT(pixels, 50 * kPetalW * kPetalH) << "most petals lie in the shown part";
}

// A pond of see-through water chips in opaque ground: the water is wobbled, filled, cleared and
// reflected only in the pieces that reach a shown pixel the map layer lets the water through, which
// here is the pond and the strips beside the map where nothing is drawn.
TEST_F(FieldDraw, WaterIsDrawnOnlyWhereTheMapLayerLetsItThrough) {
    KitTestEnd();
    StartKit(KitRecordMode::Record);
    game_buffer = KitCreateRenderImage(kGameWidth, kGameHeight, 0);
    mkdata::Canvas sheet(128, 512);
    const auto chip_rect = [&](int chip, mkdata::Rgba c) { sheet.FillRect(chip % 8 * 16, chip / 8 * 16, 16, 16, c); };
    chip_rect(mkdata::kChipGround, {90, 160, 60, 255});
    for (int k = 0; k < 4; ++k) chip_rect(mkdata::kChipWater + k, {40, 90, 200, 160});
    WriteGameFile("dat\\vh_dat3\\map\\chip\\001.png", sheet.EncodePng());
    mkdata::MapHeadPlan head = SetOne();
    head.location = 4;
    const int pond_x0 = 5, pond_y0 = 5, pond_x1 = 8, pond_y1 = 7;
    WriteMap(650, 12, 12, head, [&](mkdata::FieldMapWriter& m) { m.Fill(0, pond_x0, pond_y0, pond_x1, pond_y1, mkdata::kChipWater); });
    LoadMap(650);
    const std::vector<KitDrawRecord> d = DrawFieldAt(5 * 16 + 8, 5 * 16 + 8);
    // The water shows at a field-layer pixel outside the map or in the pond; the map's cell (x, y) lies at
    // (16 x + 40, 16 y + 40), the composition is the field layer four times enlarged and shows from
    // (32, 152) to (992, 872), and a piece of 32 x 32 reaches 1.28 pixels past its square.
    const auto shows = [&](int fx, int fy) {
        const int x = static_cast<int>(std::floor((fx - 40) / 16.0)), y = static_cast<int>(std::floor((fy - 40) / 16.0));
        const bool in_map = x >= 0 && y >= 0 && x < 12 && y < 12;
        return !in_map || (x >= pond_x0 && x < pond_x1 && y >= pond_y0 && y < pond_y1);
    };
    std::set<int> want;
    for (int piece = 0; piece < 1024; ++piece) {
        const int c = piece % 32, r = piece / 32;
        for (int py = std::max(32 * r - 2, 152); py < std::min(32 * r + 34, 872) && !want.count(piece); ++py)
            for (int px = std::max(32 * c - 2, 32); px < std::min(32 * c + 34, 992); ++px)
                if (shows(px / 4, py / 4)) {
                    want.insert(piece);
                    break;
                }
    }
    std::set<int> wobbled;
    std::vector<KitRect> reflected, filled, cleared;
    for (const KitDrawRecord& rec : d) {
        const int piece = rec.handle - water_pieces[0];
        if (rec.op == KitOp::Stretched && piece >= 0 && piece < 1024 && rec.handle == water_pieces[piece]) wobbled.insert(piece);
        const KitRect a{static_cast<int>(rec.args[0]), static_cast<int>(rec.args[1]), static_cast<int>(rec.args[2]),
                        static_cast<int>(rec.args[3])};
        if (rec.op == KitOp::Reflect) reflected.push_back(a);
        if (rec.op == KitOp::Rect && rec.target == water_target) filled.push_back(a);
        if (rec.op == KitOp::Clear && rec.target == reflection_target && rec.aux) cleared.push_back(a);
        EXPECT_FALSE(rec.op == KitOp::Fill && rec.handle == water_target) << "not the whole water";
    }
    EXPECT_EQ(wobbled, want);
    EXPECT_LT(want.size(), 24u * 32u / 2) << "much of the screen is the opaque ground";
    // Fill, clear and reflection cover exactly the wobbled pieces' squares, each once.
    for (const std::vector<KitRect>* areas : {&reflected, &filled, &cleared}) {
        std::multiset<int> squares;
        for (const KitRect& a : *areas)
            for (int y = a.y1; y < a.y2; y += 32)
                for (int x = a.x1; x < a.x2; x += 32) squares.insert(y / 32 * 32 + x / 32);
        EXPECT_EQ(squares, std::multiset<int>(want.begin(), want.end()));
    }
}

TEST(FieldReflection, TransparentStaysTransparentAndOpaqueTakesTheWatersColour) {
    archive_test::TempDir folder;
    KitTestOptions options;
    options.game_folder = folder.path().c_str();
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    const int reflection = KitCreateRenderImage(2, 2, 1);
    const int water = KitCreateRenderImage(2, 2, 0);
    KitFillImage(reflection, 0, 0, 0, 0);
    KitFillImage(water, 80, 160, 245, 255);
    KitSetDrawTarget(reflection);
    KitDrawRect(1, 0, 2, 1, KitPackColor(200, 40, 0), 1);  // one opaque pixel
    ReflectIntoWater(reflection, water, 255);
    unsigned char pool[16];
    ASSERT_EQ(KitTestReadPixels(water, 0, 0, 2, 2, pool), 0);
    EXPECT_EQ(pool[0], 80) << "the transparent pixel leaves the water as it was";
    // Screen of (200, 40, 0) with the water (80, 160, 245): 1 - (1 - a)(1 - b) per channel.
    const int screen[3] = {255 - (255 - 200) * (255 - 80) / 255, 255 - (255 - 40) * (255 - 160) / 255,
                           255 - (255 - 0) * (255 - 245) / 255};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pool[4 + c], screen[c], 2) << "drawn onto the water, channel " << c;
    KitTestEnd();
}

}  // namespace
