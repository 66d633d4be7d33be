// Object services: the refusals and defaults of each service, switching objects on and off on the
// loaded and other maps, placing them, the character images, and the object, reflection, vehicle and
// balloon drawing read from the kit's draw recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/field/object_fixture.h"

namespace {

using field_test::ObjectTest;

class ObjectServices : public ObjectTest {
protected:
    void LoadTown() {
        LoadObjectMap(420, 30, 30,
                      {{100, 5, 5, Plan(2, 3)}, {101, 28, 28, Plan(2, 1)}, {102, 7, 5, Plan(2, 1)}}, 5, 8);
        // Object 0 gets a recognizable cell, (3, 4), and facing, left, because the lookups below
        // fall back to object 0 for ids out of range.
        field_objects[0].cell = {3, 4};
        field_objects[0].facing = kDirLeft;
    }
};

TEST_F(ObjectServices, RefusalsAndDefaults) {
    LoadTown();
    // Of the 16 commands, 15 are kept.
    for (int i = 0; i < 16; ++i) QueueObjectAction(100, 13, 0, 0);
    EXPECT_EQ(field_objects[100].queue_count, 15) << "the 16th command is ignored";
    QueueObjectAction(101, 13, 0, 0);
    EXPECT_EQ(field_objects[101].queue_count, 0) << "an object outside the window takes no command";
    // Id 1024 is past the objects, and the call must just return.
    QueueObjectAction(1024, 13, 0, 0);

    // Column 0, row 0 and column 30 (the map width) are each refused, so the object stays on (7,
    // 5).
    PlaceObject(102, 0, 6, 0);
    PlaceObject(102, 6, 0, 0);
    PlaceObject(102, 30, 6, 0);
    EXPECT_EQ(field_objects[102].cell.x, 7.0f) << "column 0, row 0 and past the map are refused";
    EXPECT_EQ(field_objects[102].cell.y, 5.0f);
    PlaceObject(102, 9, 6, 2);
    EXPECT_EQ(field_objects[102].cell.x, 9.0f);
    EXPECT_EQ(field_objects[102].level, 0) << "level 2 keeps the level";
    EXPECT_EQ(field_objects[102].pixel.x, 9 * 16 + 8.0f);
    EXPECT_EQ(GetCellOccupant(0, 9, 6), 102);
    EXPECT_EQ(GetCellOccupant(0, 7, 5), 0) << "the old cell is left";
    PlaceObject(102, 9, 7, 1);
    EXPECT_EQ(field_objects[102].level, 1);
    EXPECT_EQ(GetCellOccupant(1, 9, 7), 102);

    // Each of these ids is out of range, so every query gives either a zero or object 0's values.
    for (int id : {1024, 5000, 65535}) {
        EXPECT_EQ(IsObjectActive(id), 0) << id;
        EXPECT_EQ(IsObjectBusy(id), 0) << id;
        EXPECT_EQ(GetObjectCell(id).x, 3.0f) << id;
        EXPECT_EQ(GetObjectFacing(id), kDirLeft) << id;
        // The result is object 0's cell, (3, 4), and not the cell to its left.
        EXPECT_EQ(GetCellAhead(id).x, 3.0f) << "object 0's cell, not the cell ahead: " << id;
        EXPECT_EQ(GetObjectProgram(id), 0) << id;
        EXPECT_EQ(GetObjectTouchFlag(id), 0) << id;
    }
    // Object 100 is on (5, 5), so the cell ahead is (6, 5).
    EXPECT_EQ(GetCellAhead(100).x, 6.0f);
    EXPECT_EQ(GetCellAhead(100).y, 5.0f);

    // Doll 600, and cells 12 and -1 (outside 0-11), all give -1.
    EXPECT_EQ(GetDollChipCell(600, 0), -1);
    EXPECT_EQ(GetDollChipCell(1, 12), -1);
    EXPECT_EQ(GetDollChipCell(1, -1), -1);
    // Doll 1 reads its cells from the block of 12 that belongs to graphic 401.
    object_chips[401 * 12 + 5] = 77;
    EXPECT_EQ(GetDollChipCell(1, 5), 77);
    // Ids 1000 and 1001 read the first cell of player_chips rows 0 and 1. Id 7 reads cell 0 of
    // graphic 7. Id 1002 and id -1 give -1.
    player_chips[0][0] = 31, player_chips[1][0] = 32;
    object_chips[7 * 12] = 33;
    EXPECT_EQ(GetCharacterChip(1000), 31);
    EXPECT_EQ(GetCharacterChip(1001), 32);
    EXPECT_EQ(GetCharacterChip(7), 33);
    EXPECT_EQ(GetCharacterChip(1002), -1);
    EXPECT_EQ(GetCharacterChip(-1), -1);

    // Object 100 is on (5, 5). From (3, 3) the offsets are 2 and 2, a tie, so the result is 0.
    // From (2, 4) the x offset 3 is larger, so right. From (5, 9) the object is straight above, so
    // up.
    EXPECT_EQ(DirectionToObject(100, 3, 3), 0) << "equal distances";
    EXPECT_EQ(DirectionToObject(100, 2, 4), kDirRight);
    EXPECT_EQ(DirectionToObject(100, 5, 9), kDirUp);
}

TEST_F(ObjectServices, BusyMeansActiveWithAnActionOrCommands) {
    LoadTown();
    EXPECT_EQ(IsObjectBusy(100), 0);
    // A nonzero step_frame counts as an action in progress, but only while the object is active.
    field_objects[100].step_frame = 3;
    EXPECT_EQ(IsObjectBusy(100), 1);
    field_objects[100].active = 0;
    EXPECT_EQ(IsObjectBusy(100), 0);
    field_objects[100].active = 1;
    field_objects[100].step_frame = 0;
    QueueObjectAction(100, 3, 0, 0);
    EXPECT_EQ(IsObjectBusy(100), 1);
}

TEST_F(ObjectServices, SwitchingOnAndOffHereAndOnOtherMaps) {
    LoadTown();
    // The arguments are id, map, on and no-save. Switching an object off with saving clears its
    // cell occupant and its saved bit.
    SetObjectActive(100, 420, 0, 0);
    EXPECT_EQ(field_objects[100].active, 0);
    EXPECT_EQ(GetCellOccupant(0, 5, 5), 0) << "switched off, it leaves its cell";
    EXPECT_FALSE(IsMapObjectActive(420, 100));
    // With no-save the object comes back onto its cell, but the saved bit stays as it was.
    SetObjectActive(100, 420, 1, 1);
    EXPECT_EQ(field_objects[100].active, 1);
    EXPECT_EQ(GetCellOccupant(0, 5, 5), 100);
    EXPECT_FALSE(IsMapObjectActive(420, 100)) << "no-save leaves the saved activity";

    // Map 421 is not the loaded map, so the loaded object 102 is not touched and only the saved
    // bit for 421 changes.
    SetObjectActive(102, 421, 0, 0);
    EXPECT_EQ(field_objects[102].active, 1) << "another map: only the saved bit";
    EXPECT_EQ(GetCellOccupant(0, 7, 5), 102);
    EXPECT_FALSE(IsMapObjectActive(421, 102));
    SetObjectActive(102, 421, 1, 0);
    EXPECT_TRUE(IsMapObjectActive(421, 102));
    SetObjectActive(102, 422, 1, 1);
    EXPECT_FALSE(IsMapObjectActive(422, 102)) << "another map with no-save: nothing";
    // The id is past the objects, and the call must just return.
    SetObjectActive(1024, 420, 1, 0);
}

class ObjectDrawing : public ObjectServices {
protected:
    void SetUp() override {
        ObjectServices::SetUp();
        // The kit started by the base fixture is ended and restarted in record-only mode, so every
        // draw below is recorded.
        KitTestEnd();
        StartKit(KitRecordMode::RecordOnly);
        // This clears the player state again after the restart, so companion_species starts at 0.
        std::memset(&player_state, 0, sizeof(player_state));
        // Graphics 2 and 401 each get a 96x128 sheet cut into 12 cells of 32x32, three to a row.
        for (int g : {2, 401}) {
            const int sheet = KitCreateRenderImage(96, 128, 1);
            for (int c = 0; c < 12; ++c) object_chips[g * 12 + c] = KitSubImage((c % 3) * 32, (c / 3) * 32, 32, 32, sheet);
        }
        const int vehicle = KitCreateRenderImage(192, 128, 1);
        for (int c = 0; c < 4; ++c) vehicle_chips[c] = KitSubImage((c % 2) * 96, (c / 2) * 64, 96, 64, vehicle);
        // The balloon sheet is cut into 52 cells of 16x16, four to a row: 13 balloons of 4 cells
        // each.
        const int balloons = KitCreateRenderImage(64, 208, 1);
        for (int c = 0; c < 52; ++c) balloon_cells[c] = KitSubImage((c % 4) * 16, (c / 4) * 16, 16, 16, balloons);
    }
    void TearDown() override {
        // The handles are cleared so that a later test starts with no cells set.
        std::memset(object_chips, 0, sizeof(object_chips));
        std::memset(vehicle_chips, 0, sizeof(vehicle_chips));
        std::memset(balloon_cells, 0, sizeof(balloon_cells));
        ObjectServices::TearDown();
    }
    static std::vector<KitDrawRecord> Draws() {
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : KitRecorderTake())
            if (r.op == KitOp::Image || r.op == KitOp::Stretched) out.push_back(r);
        return out;
    }
};

TEST_F(ObjectDrawing, FiguresReflectionsAndBalloons) {
    LoadTown();
    // This drains the records left by LoadTown, so only the draws below are seen.
    KitRecorderTake();
    MapObject& o = field_objects[100];
    o.pixel = {88.5f, 100.75f};
    o.anim_cell = 7;
    o.draw_offset = {0.0f, -3.5f};
    DrawMapObject(100, false, 10.0f, 20.0f);
    std::vector<KitDrawRecord> d = Draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].handle, object_chips[2 * 12 + 7]);
    // x is 88.5 + 10 - 16 = 82.5, truncated to 82. y is 100.75 + 20 - 24 - 3.5 = 93.25, truncated
    // to 93.
    EXPECT_EQ(d[0].args[0], std::trunc(88.5 + 10 - 16));
    EXPECT_EQ(d[0].args[1], std::trunc(100.75 + 20 - 24 - 3.5));

    // The reflection is a stretched draw at 4 times scale and flipped vertically. x = 82.5 gives
    // 330 to 458. y = 96.75 plus 63.5 is 160.25, which gives 641 down to 513.
    DrawMapObject(100, true, 10.0f, 20.0f);
    d = Draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].op, KitOp::Stretched);
    const double x = 88.5 + 10 - 16, y = 100.75 + 20 - 24;
    EXPECT_NEAR(d[0].args[0], 4 * x, 1e-3);
    EXPECT_NEAR(d[0].args[1], 4 * (y + 60 + 3.5), 1e-3) << "the mirror image moves down as the object hops";
    EXPECT_NEAR(d[0].args[2], 4 * x + 128, 1e-3);
    EXPECT_NEAR(d[0].args[3], 4 * (y + 60 + 3.5) - 128, 1e-3);

    o.level = 1;
    DrawMapObject(100, true, 10.0f, 20.0f);
    o.level = 0;
    o.hidden = 1;
    DrawMapObject(100, true, 10.0f, 20.0f);
    DrawMapObject(100, false, 10.0f, 20.0f);
    o.hidden = 0;
    // Graphic 3 has no cells set in this fixture.
    map_objects[100].graphic = 3;  // no image
    DrawMapObject(100, false, 10.0f, 20.0f);
    map_objects[100].graphic = 2;
    o.anim_cell = 200;  // a facing from an event past 4
    DrawMapObject(100, false, 10.0f, 20.0f);
    EXPECT_TRUE(Draws().empty()) << "level 1 and hidden objects cast no reflection; no image draws nothing";

    // Balloons: cell step_frame / 6 capped at 3; 11 loops; none outside 1-13.
    o.anim_cell = 0;
    // Balloons are drawn while the action is 5, as when a handler's balloon command is taken.
    o.action = 5;
    struct Row {
        int balloon, step_frame, cell;  // -1: nothing drawn
    } rows[] = {{1, 5, 0}, {1, 6, 1}, {1, 23, 3}, {1, 47, 3}, {11, 30, 1}, {11, 47, 3}, {13, 12, 2},
                {0, 12, -1}, {14, 12, -1}, {255, 12, -1}, {2, 0, -1}};
    for (const Row& r : rows) {
        o.balloon = static_cast<std::uint8_t>(r.balloon);
        o.step_frame = static_cast<std::uint8_t>(r.step_frame);
        DrawObjectBalloon(100, 10.0f, 20.0f);
        d = Draws();
        if (r.cell < 0) {
            EXPECT_TRUE(d.empty()) << r.balloon;
            continue;
        }
        ASSERT_EQ(d.size(), 1u) << r.balloon;
        // The cell index is (balloon - 1) * 4 + cell. Balloon 13, cell 2 is index 50.
        EXPECT_EQ(d[0].handle, balloon_cells[(r.balloon - 1) * 4 + r.cell]) << r.balloon << " " << r.step_frame;
        // 82.5 + 8 = 90.5, truncated to 90. For y, 96.75 - 3.5 - 8 = 85.25, truncated to 85.
        EXPECT_EQ(d[0].args[0], std::trunc(x + 8)) << r.balloon;
        EXPECT_EQ(d[0].args[1], std::trunc(y - 3.5 - 8)) << r.balloon;
    }
}

TEST_F(ObjectDrawing, VehicleFramesRunWhileItMovesAndCompanionWearsItsSpecies) {
    LoadTown();
    KitRecorderTake();
    // Graphic 990 draws from vehicle_chips instead of object_chips.
    map_objects[100].graphic = 990;
    MapObject& o = field_objects[100];
    o.pixel = {88.0f, 88.0f};
    DrawMapObject(100, false, 0.0f, 0.0f);  // standing: the shared counter rests at 0
    DrawMapObject(100, false, 0.0f, 0.0f);
    Draws();
    std::vector<int> cells;
    for (int n = 0; n < 12; ++n) {
        if (n < 9) o.pixel.x += 1.0f;  // rolls for 9 frames, then stands
        DrawMapObject(100, false, 0.0f, 0.0f);
        const std::vector<KitDrawRecord> d = Draws();
        ASSERT_EQ(d.size(), 1u);
        cells.push_back(static_cast<int>(std::find(vehicle_chips, vehicle_chips + 4, d[0].handle) - vehicle_chips));
        if (n == 0) {
            // The draw is centered on the pixel: x is 89 - 96 / 2, and y is 88 - 64 / 2.
            EXPECT_EQ(d[0].args[0], 89 - 48);
            EXPECT_EQ(d[0].args[1], 88 - 32);
        }
    }
    // While the vehicle moves, its cell advances and is held for several frames. Once it stands,
    // the cell goes back to 0.
    EXPECT_EQ(cells, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 0, 0, 0}));
    DrawMapObject(100, true, 0.0f, 0.0f);
    EXPECT_TRUE(Draws().empty()) << "the vehicle casts no reflection";

    player_state.companion_species = 1;
    // Object 893 is a copy of object 102. With companion species 1 it draws from graphic 401 and
    // its map graphic is set to 401.
    field_objects[893] = field_objects[102];
    field_objects[893].anim_cell = 4;
    DrawMapObject(893, false, 0.0f, 0.0f);
    const std::vector<KitDrawRecord> d = Draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].handle, object_chips[401 * 12 + 4]);
    EXPECT_EQ(static_cast<int>(map_objects[893].graphic), 401);
    DrawMapObject(800, false, 0.0f, 0.0f);
    EXPECT_TRUE(Draws().empty()) << "invisible objects are never drawn";
}

TEST_F(ObjectServices, LivePositionsForTheSave) {
    LoadTown();
    field_objects[100].level = 1;
    field_objects[100].facing = kDirUp;
    LiveFieldPositions live{};
    FillLiveFieldPositions(&live);
    EXPECT_EQ(live.map_id, 420);
    EXPECT_EQ(live.player_x, 5.0f);
    EXPECT_EQ(live.player_y, 8.0f);
    EXPECT_EQ(live.object_x[100], 5.0f);
    EXPECT_EQ(live.object_y[102], 5.0f);
    // Level 1 becomes a state value of 1.
    EXPECT_EQ(live.object_state[100], 1) << "the level goes into the state byte";
    EXPECT_EQ(live.object_dir[100], kDirUp);
}

}  // namespace
