// Field cells: the passage rules of the player, the chip animations frame by frame with their sounds,
// footprints and the limits of the cell writers.
#include <gtest/gtest.h>

#include "tests/field/field_fixture.h"

namespace {

using field_test::FieldTest;
using mkdata::ChipPlan;

// Helpers for the cell tests. Step-effect images get numbers that can be traced, and Tile reads
// chip images from set 0.
class FieldCells : public FieldTest {
protected:
    // Fake step-effect handles, one number per kind and frame, so each image can be told apart.
    static int StepImage(int kind, int frame) { return 5000 + kind * 100 + frame; }
    // Fills the step-effect table so that each kind and frame has its own number; for example,
    // kind 1, frame 2 is 5102.
    static void NumberStepImages() {
        for (int kind = 0; kind < kStepEffectKinds; ++kind)
            for (int frame = 0; frame < kStepEffectFrames; ++frame)
                step_effect_cells[kind * kStepEffectFrames + frame] = StepImage(kind, frame);
    }
    static int Tile(int chip) { return chip_cells[chip]; }  // set 0
};

// The passage table, written from the rule: which to-codes allow a move from which from-codes.
bool Allowed(int to, int from, int dir) {
    // A to-code of 0 or 15 refuses only moves from code 1. Code 1 refuses moves from 0, 8 and 15.
    // Codes 4-7 are one-way, by direction. Codes 8 and 10 can be entered only from 8.
    switch (to) {
        case 0: case 15: return from != 1;
        case 1: return from != 0 && from != 8 && from != 15;
        case 3: case 9: return false;
        case 4: return dir == 1;  // down
        case 5: return dir == 2;  // left
        case 6: return dir == 3;  // right
        case 7: return dir == 4;  // up
        case 8: case 10: return from == 8;
        default: return true;  // 2, 11-14, 16 and above (255 stored in the layer)
    }
}

TEST_F(FieldCells, PlayerPassageByToCodeFromCodeAndDirection) {
    const std::vector<int> codes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 255};
    const int n = static_cast<int>(codes.size());
    // Block (i, j): a from-cell of code j at its centre with four neighbours of code i.
    WriteMap(200, 3 * n, 3 * n, SetOne(), [&](mkdata::FieldMapWriter& m) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Each block is 3 by 3 and centred on (3i+1, 3j+1). The fill gives the whole block
                // code i, then the centre is set to code j, so each step from the centre meets
                // code i.
                const int cx = 3 * i + 1, cy = 3 * j + 1;
                m.Fill(8, cx - 1, cy - 1, cx + 2, cy + 2, static_cast<std::uint16_t>(codes[i]));
                m.Set(8, cx, cy, static_cast<std::uint16_t>(codes[j]));
            }
    });
    LoadMap(200);
    field_player.level = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int dir = 1; dir <= 4; ++dir) {
                const float fx = 3.0f * i + 1, fy = 3.0f * j + 1;
                const Vec2 d = DirectionVector(static_cast<std::uint8_t>(dir));
                // The step is one DirectionVector from the centre, so every direction lands on a
                // neighbour of the block's to-code.
                EXPECT_EQ(CanPlayerEnter(fx + d.x, fy + d.y, fx, fy) == 1, Allowed(codes[i], codes[j], dir))
                    << "to " << codes[i] << " from " << codes[j] << " direction " << dir;
            }
}

TEST_F(FieldCells, PlayerPassageRefusesOffTheMapSolidObjectsAndInactiveBlockers) {
    WriteMap(201, 8, 8, SetOne(), [](mkdata::FieldMapWriter&) {});
    LoadMap(201);
    field_player.level = 0;
    // Code 255 inside the map lets the player pass (the table's default case). Off the map the
    // same 255 is read, but the bounds check refuses the move.
    EXPECT_EQ(GetPassCode(0, 8.0f, 3.0f), 255) << "off the map reads 255";
    EXPECT_EQ(CanPlayerEnter(8.0f, 3.0f, 7.0f, 3.0f), 0) << "but the bounds refuse it";
    EXPECT_EQ(CanPlayerEnter(3.0f, -1.0f, 3.0f, 0.0f), 0);
    struct Row {
        int id;
        bool solid, active, allowed;
    } rows[] = {
        {1, true, true, false},    {767, true, true, false},  {767, false, true, true}, {768, true, true, true},
        {896, false, false, false}, {1023, false, false, false}, {896, false, true, true},
    };
    // Among the ids tried, 1 and 767 block when solid, 768 passes even when solid, and 896 and
    // 1023 block when inactive. Each occupant is cleared after its check.
    for (const Row& r : rows) {
        map_objects[r.id].solid = r.solid ? 1 : 0;
        field_objects[r.id].active = r.active ? 1 : 0;
        SetCellOccupant(0, r.id, 4.0f, 4.0f);
        EXPECT_EQ(CanPlayerEnter(4.0f, 4.0f, 4.0f, 5.0f) == 1, r.allowed) << "object " << r.id;
        SetCellOccupant(0, 0, 4.0f, 4.0f);
    }
}

TEST_F(FieldCells, OccupantsAndMarksStayOnTheMapAndItsTwoLevels) {
    WriteMap(202, 30, 30, SetOne(), [](mkdata::FieldMapWriter&) {});
    LoadMap(202);
    field_player.cell = {5.0f, 5.0f};
    SetCellOccupant(0, 7, 3.0f, 4.0f);
    EXPECT_EQ(GetCellOccupant(0, 3.0f, 4.0f), 7);
    EXPECT_EQ(GetCellOccupant(1, 3.0f, 4.0f), 0);
    SetCellOccupant(0, 9, 0.0f, 0.0f);
    EXPECT_EQ(GetCellOccupant(0, 0.0f, 0.0f), 0) << "(0, 0) is never an occupant's cell";
    SetCellOccupant(0, 1024, 3.0f, 4.0f);
    EXPECT_EQ(GetCellOccupant(0, 3.0f, 4.0f), 7) << "an id of 1024 is not stored";
    SetCellOccupant(2, 8, 3.0f, 4.0f);
    EXPECT_EQ(GetCellOccupant(2, 3.0f, 4.0f), 0) << "no third level";
    // Writers keep to the clamped window around the player (columns and rows 0-15 here).
    MarkStanding(0, false, 15.0f, 15.0f);
    MarkStanding(0, false, 16.0f, 5.0f);
    MarkBody(2, false, 5.0f, 5.0f);
    LeaveFootprint(2, 0, 1, 0, 5.0f, 5.0f);
    EXPECT_EQ(CellAt(0, 15, 15)->stand_now, 1);
    EXPECT_EQ(CellAt(0, 16, 5)->stand_now, 0) << "outside the window";
    EXPECT_EQ(CellAt(1, 5, 5)->body_now, 0);
    EXPECT_EQ(CellAt(0, 5, 5)->print_on, 0);
    EXPECT_EQ(CellAt(1, 5, 5)->print_on, 0);
}

TEST_F(FieldCells, GrassTuftPlaysOnceWithOneRustle) {
    NumberStepImages();
    WriteMap(210, 12, 12, SetOne(), [](mkdata::FieldMapWriter& m) { m.Set(0, 4, 4, mkdata::kChipGrass); });
    LoadMap(210);
    field_player.cell = {5.0f, 5.0f};
    const FieldCell& cell = *CellAt(0, 4, 4);
    int rustles = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // The body is marked every frame, so body_arrived counts up by one each frame from 0.
        MarkBody(0, false, 4.0f, 4.0f);
        UpdateFieldCells();
        const int arrived = cell.body_arrived;  // frames since the sprite came (0 in the arrival frame)
        EXPECT_EQ(arrived, frame);
        // The chip frame is (arrived + 8) / 8 while that sum is under 32. Arrival 9 gives 17 / 8 =
        // frame 2, and arrivals of 24 and more fall back to frame 0.
        const int u = arrived + 8;  // mode 2, speed 8, four frames
        const int chip_frame = arrived != 0 && u < 32 ? u / 8 : 0;
        EXPECT_EQ(cell.tile_image[0], Tile(mkdata::kChipGrass + chip_frame)) << "arrival count " << arrived;
        // The tuft uses effect kind 1 at frame arrived / 8 for arrivals 1-31. Arrival 9 gives
        // image 5101.
        const int tuft = arrived >= 1 && arrived <= 31 ? StepImage(1, arrived / 8) : 0;
        EXPECT_EQ(cell.effect_image[1], tuft) << "arrival count " << arrived;
        for (int id : TakeSounds()) rustles += id == 30 ? 1 : 0;
    }
    // In the 40 frames of standing in the grass, the rustle (SE 30) plays only once.
    EXPECT_EQ(rustles, 1);
}

TEST_F(FieldCells, DoorOpensHoldsAndClosesBackwardsWithItsStepSound) {
    WriteMap(211, 12, 12, SetOne(), [](mkdata::FieldMapWriter& m) { m.Set(1, 4, 4, mkdata::kChipDoor); });
    LoadMap(211);
    field_player.cell = {5.0f, 5.0f};
    const FieldCell& cell = *CellAt(0, 4, 4);
    UpdateFieldCells();
    EXPECT_EQ(cell.tile_image[1], Tile(mkdata::kChipDoor)) << "at map start the counters are 127: closed";
    std::vector<int> sound_frames;
    const int n = 4, s = 8, stand = 40;
    for (int frame = 0; frame < stand + 40; ++frame) {
        const bool on = frame < stand;
        if (on) MarkStanding(0, false, 4.0f, 4.0f);
        anim_busy = 0;
        UpdateFieldCells();
        int want;
        if (on) {
            // Opening shows frame ceil(stand_arrived / 8), held at frame 3. For example, arrival 9
            // gives (9 + 7) / 8 = 2.
            const int v = (cell.stand_arrived + s - 1) / s;
            want = v < n ? v : n - 1;
        } else {
            // Closing plays backwards: frame (31 - stand_left) / 8. Left 1 gives frame 3 and left
            // 10 gives frame 2; from 32 frames on, the frame is 0.
            const int u = n * s - cell.stand_left - 1;
            want = u >= 0 ? u / s : 0;
        }
        EXPECT_EQ(cell.tile_image[1], Tile(mkdata::kChipDoor + want)) << "frame " << frame;
        for (int id : TakeSounds()) {
            if (id == 31) sound_frames.push_back(frame);
        }
    }
    // With 40 frames of standing, the step sound plays in frames 1 and 41.
    EXPECT_EQ(sound_frames, (std::vector<int>{1, stand + 1})) << "SE 31 a frame after arriving and after leaving";
}

TEST_F(FieldCells, RowDrivenChipsAndLoopingChips) {
    std::vector<std::pair<int, ChipPlan>> chips = mkdata::SampleChips();
    // Modes 3 and 5 are added to the sample chips. The file is written before the map loads, so
    // set 1 on the map uses them.
    ChipPlan below;  // mode 3: plays when a sprite comes over the cell below
    for (int i = 0; i < 4; ++i) below.tiles[i] = static_cast<std::uint8_t>(60 + i);
    below.mode = 3, below.frames = 4;
    chips.push_back({60, below});
    ChipPlan switch_below = below;  // mode 5: a door worked from the cell below
    switch_below.mode = 5;
    for (int i = 0; i < 4; ++i) switch_below.tiles[i] = static_cast<std::uint8_t>(64 + i);
    chips.push_back({64, switch_below});
    WriteMap(212, 12, 12, SetOne(), [](mkdata::FieldMapWriter& m) {
        m.Set(0, 2, 11, 60);  // bottom row
        m.Set(0, 3, 11, 64);
        m.Set(0, 2, 5, 60);
        m.Set(0, 3, 5, 64);
        m.Set(0, 4, 4, mkdata::kChipWater);
    });
    WriteGameFile("dat\\vh_dat3\\map\\chip\\001.chp", mkdata::ChipFile(chips));
    LoadMap(212);
    field_player.cell = {5.0f, 5.0f};
    for (int frame = 0; frame < 20; ++frame) {
        for (float x : {2.0f, 3.0f}) {
            // Rows 11 and 6 are marked. Row 11 is the bottom row and has no row below it, so its
            // chips must stay on frame 0. Row 6 is the row below row 5.
            MarkBody(0, false, x, 11.0f), MarkStanding(0, false, x, 11.0f);
            MarkBody(0, false, x, 6.0f), MarkStanding(0, false, x, 6.0f);
        }
        const int clock = anim_clock;
        UpdateFieldCells();
        EXPECT_EQ(CellAt(0, 2, 11)->tile_image[0], Tile(60)) << "mode 3 on the bottom row, frame " << frame;
        EXPECT_EQ(CellAt(0, 3, 11)->tile_image[0], Tile(64)) << "mode 5 on the bottom row, frame " << frame;
        // The water chip shows (clock / 16) % 4, taken from the clock read before the update.
        EXPECT_EQ(CellAt(0, 4, 4)->tile_image[0], Tile(mkdata::kChipWater + (clock / 16) % 4)) << "mode 1";
        if (frame == 9) {
            // In frame 9 the row below has been marked for 9 frames. Mode 3 shows (9 + 8) / 8 =
            // frame 2, and mode 5, like the door, shows (9 + 7) / 8 = frame 2.
            EXPECT_EQ(CellAt(0, 2, 5)->tile_image[0], Tile(60 + (9 + 8) / 8)) << "mode 3 follows the row below";
            EXPECT_EQ(CellAt(0, 3, 5)->tile_image[0], Tile(64 + (9 + 7) / 8)) << "mode 5 follows the row below";
        }
    }
    // The loop ends only when the clock, advanced by each update, comes round to 10. This checks
    // the water frame across the clock's wrap.
    for (anim_clock = 370; anim_clock != 10;) {
        const int clock = anim_clock;
        UpdateFieldCells();
        EXPECT_EQ(CellAt(0, 4, 4)->tile_image[0], Tile(mkdata::kChipWater + (clock / 16) % 4)) << clock;
    }
}

TEST_F(FieldCells, FootprintCellAndOffsetByTurnDirectionAndFoot) {
    struct Row {
        int turn, dir, foot, cell;
        float ox, oy;
    } rows[] = {
        {0, 1, 0, 0, 3, 0},   {0, 1, 1, 0, -3, 0},  {0, 2, 0, 4, 0, 1},   {0, 2, 1, 4, 0, -1},
        {0, 3, 0, 8, 0, -1},  {0, 3, 1, 8, 0, 1},   {0, 4, 0, 12, -3, 0}, {0, 4, 1, 12, 3, 0},
        {1, 2, 1, 32, 0, 0},  {1, 4, 3, 32, 0, 0},  {1, 3, 1, 36, 0, 0},  {1, 4, 2, 36, 0, 0},
        {1, 2, 4, 40, 0, 0},  {1, 1, 3, 40, 0, 0},  {1, 3, 4, 44, 0, 0},  {1, 1, 2, 44, 0, 0},
        {1, 1, 0, 16, 0, 0},  {1, 4, 1, 28, 0, 0},
    };
    // At turn 0, the cell is 4 × (dir - 1), with a foot offset of ±3 in x or ±1 in y. At turn 1,
    // the cell is 16-44 with no offset. The fade adds stand_left / 16; for example, 16 × 2 + 5 =
    // 37 adds 2.
    for (const Row& r : rows)
        for (int fade = 0; fade < 4; ++fade) {
            FieldCell c{};
            c.print_turn = static_cast<std::uint8_t>(r.turn);
            c.print_dir = static_cast<std::uint8_t>(r.dir);
            c.print_foot = static_cast<std::uint8_t>(r.foot);
            c.stand_left = static_cast<std::uint8_t>(16 * fade + 5);
            Vec2 offset;
            EXPECT_EQ(FootprintCell(c, &offset), r.cell + fade)
                << "turn " << r.turn << " dir " << r.dir << " foot " << r.foot << " fade " << fade;
            EXPECT_EQ(offset.x, r.ox) << "dir " << r.dir << " foot " << r.foot;
            EXPECT_EQ(offset.y, r.oy) << "dir " << r.dir << " foot " << r.foot;
        }
}

TEST_F(FieldCells, FootprintsFadeAfterTheWalkerLeavesAndGoAt63) {
    NumberStepImages();
    WriteMap(213, 12, 12, SetOne(), [](mkdata::FieldMapWriter& m) { m.Set(0, 4, 4, mkdata::kChipSand); });
    LoadMap(213);
    field_player.cell = {5.0f, 5.0f};
    const FieldCell& cell = *CellAt(0, 4, 4);
    MarkStanding(0, false, 4.0f, 4.0f);
    UpdateFieldCells();
    LeaveFootprint(0, 0, 1, 0, 4.0f, 4.0f);
    for (int frame = 0; frame < 80; ++frame) {
        UpdateFieldCells();
        const int left = cell.stand_left;
        // The print is effect kind 5 at frame stand_left / 16 for 1-63 frames after leaving. At 64
        // it is gone and print_on is cleared.
        const int want = left >= 1 && left <= 63 ? StepImage(5, left / 16) : 0;
        EXPECT_EQ(cell.effect_image[5], want) << "frames since leaving " << left;
        if (want != 0) {
            // An x offset of 3 matches the table's row for turn 0, direction 1, foot 0.
            EXPECT_EQ(cell.effect_offset[5].x, 3.0f);
        }
    }
    EXPECT_EQ(cell.print_on, 0);
}

}  // namespace
