// Map objects: the set-up on entering a map (saved or home placement, activity, facing, registration
// and the settled marks), the update of the objects found on the cells in view, levels from pass codes,
// and each of the 23 actions driven frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/field/object_fixture.h"

namespace {

using field_test::ObjectTest;
using field_test::PlacedObject;

// No members are added. The object helpers all come from ObjectTest.
class MapObjects : public ObjectTest {};

TEST_F(MapObjects, SetUpPlacesActivatesFacesAndRegistersEachObject) {
    // The second number in Plan picks the facing in these rows. A false after the plan switches
    // the object off in the player state.
    const std::vector<PlacedObject> objects = {
        {100, 3, 3, Plan(2, 2)},          // faces left
        {101, 4, 3, Plan(2, 3)},          // right
        {102, 5, 3, Plan(2, 4)},          // up
        {103, 6, 3, Plan(2, 7)},          // any other type: down
        {104, 7, 3, Plan(2, 5), false},   // switched off in the player state
        {900, 8, 3, Plan(0, 0), false},   // a warp object: registered while inactive
        {893, 9, 3, Plan(0, 9)},          // the companion
        {105, 0, 0, Plan(2, 1)},          // on (0, 0): not on the map
        {600, 2, 5, Plan(3, 1)},          // a handler
        {800, 3, 5, Plan(0, 0)},          // an invisible point: no marks
    };
    LoadObjectMap(402, 20, 20, objects, 10, 10);
    struct Row {
        int id;
        int active, facing, occupant;  // occupant: the id registered on its home cell
        bool marked;                  // stood on with the settle flag
    } rows[] = {
        {100, 1, kDirLeft, 100, true},   {101, 1, kDirRight, 101, true}, {102, 1, kDirUp, 102, true},
        {103, 1, kDirDown, 103, true},   {104, 0, kDirDown, 0, false},   {900, 0, kDirDown, 900, false},
        {893, 1, kDirDown, 893, true},   {105, 0, kDirDown, 0, false},   {600, 1, kDirDown, 600, true},
        {800, 1, kDirDown, 800, false},
    };
    // Pixel x is the centre of a 16-pixel cell: cell 3 gives 16 * 3 + 8 = 56.
    for (const Row& r : rows) {
        const MapObject& o = field_objects[r.id];
        EXPECT_EQ(o.active, r.active) << r.id;
        EXPECT_EQ(o.facing, r.facing) << r.id;
        // Each object is checked on layer 0 at its home cell, where it is registered.
        EXPECT_EQ(GetCellOccupant(0, home_cell[r.id].x, home_cell[r.id].y), r.occupant) << r.id;
        EXPECT_EQ(o.pixel.x, 16 * o.cell.x + 8) << r.id;
        const FieldCell* c = CellAt(0, static_cast<int>(o.cell.x), static_cast<int>(o.cell.y));
        ASSERT_NE(c, nullptr);
        // The settle flag: already stood on last frame, so grass and doors do not animate at map start.
        EXPECT_EQ(c->stand_prev == 1 && c->body_prev == 1, r.marked) << r.id;
    }
    EXPECT_EQ(field_objects[800].move_type, 0) << "invisible objects do not move";
    EXPECT_EQ(field_objects[0].active, 0);
    // Objects 104 and 900 are both inactive, but only the warp one blocks the player.
    EXPECT_EQ(CanPlayerEnter(8, 3, 8, 4), 0) << "an inactive warp object blocks the player";
    EXPECT_EQ(CanPlayerEnter(7, 3, 7, 4), 1) << "an inactive ordinary object does not";
}

// The saved cell, facing and level are used only when a save was loaded, the saved map is this
// map, no map change is running and the saved cell is not (0, 0). Otherwise the object takes its
// home (3, 3), the facing its plan gives (left) and level 0.
TEST_F(MapObjects, SavedPlacementOnlyOnTheFirstMapAfterContinuing) {
    struct Row {
        const char* name;
        bool loaded;
        int saved_map;
        bool changing;
        float saved_x, saved_y;
        float want_x, want_y;
        int want_facing, want_level;
    } rows[] = {
        {"continuing on the saved map", true, 403, false, 7, 8, 7, 8, kDirUp, 1},
        {"saved (0, 0) takes home", true, 403, false, 0, 0, 3, 3, kDirLeft, 0},
        {"a map change is running", true, 403, true, 7, 8, 3, 3, kDirLeft, 0},
        {"another map was saved", true, 404, false, 7, 8, 3, 3, kDirLeft, 0},
        {"a new game", false, 403, false, 7, 8, 3, 3, kDirLeft, 0},
    };
    for (const Row& r : rows) {
        // The player state is set before each load, with facing up, so a saved placement differs
        // from home on every field.
        save_loaded = r.loaded ? 1 : 0;
        map_changing = r.changing ? 1 : 0;
        player_state.map_id = static_cast<std::uint16_t>(r.saved_map);
        player_state.object_x[100] = static_cast<std::int16_t>(r.saved_x);
        player_state.object_y[100] = static_cast<std::int16_t>(r.saved_y);
        player_state.object_state[100] = 1;
        player_state.object_dir[100] = kDirUp;
        LoadObjectMap(403, 20, 20, {{100, 3, 3, Plan(2, 2)}}, 10, 10);
        const MapObject& o = field_objects[100];
        EXPECT_EQ(o.cell.x, r.want_x) << r.name;
        EXPECT_EQ(o.cell.y, r.want_y) << r.name;
        EXPECT_EQ(o.facing, r.want_facing) << r.name;
        EXPECT_EQ(o.level, r.want_level) << r.name;
        EXPECT_EQ(GetCellOccupant(r.want_level, r.want_x, r.want_y), 100) << r.name;
    }
    // The flag is cleared so the tests after this one do not start in the middle of a map change.
    map_changing = 0;
}

TEST_F(MapObjects, OnlyObjectsRegisteredOnCellsInViewAreUpdated) {
    LoadObjectMap(405, 40, 20,
                  {{100, 3, 3, Plan(2, 0)}, {101, 35, 3, Plan(2, 0)}, {102, 4, 6, Plan(2, 0)}}, 3, 10);
    // Layer 0 at (3, 3) is emptied, so object 100 cannot be found through its cell.
    SetCellOccupant(0, 0, 3, 3);  // 100 is in view but not registered on its cell
    // Cancel is set to 1 as a marker. An object the update decides on gets 0, and one it skips
    // keeps 1.
    for (int id : {100, 101, 102}) field_objects[id].cancel = 1;
    UpdateMapObjects();
    EXPECT_EQ(field_objects[100].cancel, 1) << "not found through a cell: not decided";
    EXPECT_EQ(field_objects[101].cancel, 1) << "outside the window: not decided";
    EXPECT_EQ(field_objects[102].cancel, 0);
    // Draw lists are kept per half row of pixel y. Object 102 must be the only entry in its list.
    const int h = HalfRowOf(field_objects[102].pixel.y);
    ASSERT_EQ(object_draw_count[h], 1);
    EXPECT_EQ(object_draw_list[h][0], 102);
}

TEST_F(MapObjects, WalkingOffTheMapMakesInactiveAndLeavesTheDrawList) {
    // The object stands on column 0 and faces right.
    LoadObjectMap(406, 20, 20, {{100, 0, 5, Plan(2, 3)}}, 3, 5);
    // Facing right on column 0, a queued backwards walk leaves the map.
    QueueObjectAction(100, 16, 0, 0);
    // The draw lists are cleared, so this frame's lists hold only what this update adds.
    ClearObjectDrawLists();
    UpdateMapObjects();
    // Leaving the map makes the object inactive, moves its cell to (0, 0) and frees its home cell.
    EXPECT_EQ(field_objects[100].active, 0);
    EXPECT_EQ(field_objects[100].cell.x, 0.0f);
    EXPECT_EQ(field_objects[100].cell.y, 0.0f);
    EXPECT_EQ(GetCellOccupant(0, 0, 5), 0);
    // Two more frames check that the object is not drawn again. All 40 half-row lists are
    // searched.
    for (int round = 0; round < 2; ++round) {
        for (int h = 0; h < 40; ++h)
            for (int i = 0; i < object_draw_count[h]; ++i) EXPECT_NE(object_draw_list[h][i], 100) << round;
        ClearObjectDrawLists();
        UpdateMapObjects();
    }
}

TEST_F(MapObjects, PassCodesThirteenAndFourteenChangeTheLevel) {
    // Object 101 starts on level 1 (the last plan value). Pass codes are read from layer 8 for
    // level 0 and layer 9 for level 1.
    LoadObjectMap(407, 20, 20, {{100, 4, 4, Plan(2, 0)}, {101, 6, 4, Plan(2, 0), true, 1}}, 10, 10,
                  [](mkdata::FieldMapWriter& m) {
                      m.Set(8, 4, 4, 13);
                      m.Set(9, 6, 4, 14);
                  });
    Step(100);
    Step(101);
    EXPECT_EQ(field_objects[100].level, 1) << "13 lifts an object";
    // After a level change, the object is registered on the new level's layer.
    EXPECT_EQ(GetCellOccupant(1, 4, 4), 100);
    EXPECT_EQ(field_objects[101].level, 0) << "14 lowers it";
    EXPECT_EQ(GetCellOccupant(0, 6, 4), 101);
}

// Each action from a standing object facing right on (5, 5), foot 0, counters 0.
TEST_F(MapObjects, EachActionFrameByFrame) {
    // Row fields: the action code, the balloon, the frame count, x moved in pixels, the frame the
    // cell changes on, the sound and its frame, the first anim_cell, and whether a footprint or
    // dust is left.
    LoadObjectMap(408, 20, 20, {{100, 5, 5, Plan(2, 0)}}, 10, 10);
    struct Row {
        const char* name;
        int code, balloon;
        int length;
        float moved_x;          // pixels along x at the end
        int cell_change_frame;  // -1: the cell stays
        int sound, sound_frame;  // 0: none
        int first_anim;          // anim_cell after the first frame
        bool footprint, dust;    // on (5, 5) at the end
    } rows[] = {
        {"idle", 0, 0, 1, 0, -1, 0, 0, 6, false, false},
        {"turn", 2, 0, 8, 0, -1, 0, 0, 7, false, false},
        {"wait", 3, 0, 32, 0, -1, 0, 0, 6, false, false},
        {"short wait", 4, 0, 8, 0, -1, 0, 0, 6, false, false},
        {"emote", 5, 2, 48, 0, -1, 11, 0, 6, false, false},
        {"emote with the silent balloon", 5, 13, 48, 0, -1, 0, 0, 6, false, false},
        {"emote with balloon 0", 5, 0, 48, 0, -1, 0, 0, 6, false, false},
        {"emote with balloon 200", 5, 200, 48, 0, -1, 0, 0, 6, false, false},
        {"step in place", 6, 0, 16, 0, -1, 0, 0, 7, false, false},
        {"hop", 7, 0, 16, 0, -1, 28, 0, 6, false, true},
        {"toggle hidden", 10, 0, 1, 0, -1, 0, 0, 6, false, false},
        {"vanish", 12, 0, 18, 0, -1, 0, 0, 6, false, false},
        {"walk", 13, 0, 16, 16, 0, 0, 0, 7, true, false},
        {"double-speed walk", 14, 0, 8, 16, 0, 0, 0, 7, true, false},
        {"slide", 15, 0, 8, 16, 0, 0, 0, 7, false, false},
        {"walk backwards", 16, 0, 16, -16, 0, 0, 0, 7, true, false},
        {"bump", 20, 0, 12, 0, -1, 27, 4, 7, true, true},
        {"slow step", 22, 0, 64, 0, -1, 0, 0, 7, false, false},
        {"a queued code past the table", 23, 0, 1, 0, -1, 0, 0, 6, false, false},
        {"code 255", 255, 0, 1, 0, -1, 0, 0, 6, false, false},
    };
    for (const Row& r : rows) {
        // The cells are reset and the object stood up again, so no marks or counters carry over
        // from the previous row.
        ResetFieldCells(20, 20);
        StandObject(100, 5, 5, kDirRight);
        MapObject& o = field_objects[100];
        o.action = static_cast<std::uint8_t>(r.code);
        o.balloon = static_cast<std::uint8_t>(r.balloon);
        o.hidden = 0;
        // Sounds from earlier rows are drained, so only this action's sounds are counted.
        TakeSounds();
        int length = 0, change = -1;
        std::vector<int> sounds;
        std::vector<int> sound_frames;
        // Frames run until step_frame returns to 0, which ends the action. The cap of 200 ends a
        // run that never finishes.
        do {
            const float before = o.cell.x;
            RunObjectAction(100);
            if (length == 0) {
                EXPECT_EQ(o.anim_cell, r.first_anim) << r.name;
            }
            // The cell moves at once while the pixels follow. A walk of 16 pixels changes its cell
            // on frame 0.
            if (o.cell.x != before) change = length;
            for (int id : TakeSounds()) sounds.push_back(id), sound_frames.push_back(length);
            ++length;
        } while (o.step_frame != 0 && length < 200);
        EXPECT_EQ(length, r.length) << r.name;
        // Movement is measured from the centre of column 5: 5 * 16 + 8 = 88.
        EXPECT_FLOAT_EQ(o.pixel.x - (5 * 16 + 8), r.moved_x) << r.name;
        EXPECT_EQ(change, r.cell_change_frame) << r.name;
        if (r.sound) {
            ASSERT_EQ(sounds.size(), 1u) << r.name;
            EXPECT_EQ(sounds[0], r.sound) << r.name;
            EXPECT_EQ(sound_frames[0], r.sound_frame) << r.name;
        } else {
            EXPECT_TRUE(sounds.empty()) << r.name;
        }
        const FieldCell* c = CellAt(0, 5, 5);
        EXPECT_EQ(c->print_on == 1, r.footprint) << r.name;
        EXPECT_EQ(c->dust_on == 1, r.dust) << r.name;
        EXPECT_EQ(o.draw_offset.y, 0.0f) << r.name;
        // Only code 10 leaves the object hidden, and only code 12 leaves it inactive.
        EXPECT_EQ(o.hidden, r.code == 10 ? 1 : 0) << r.name;
        EXPECT_EQ(o.active, r.code == 12 ? 0 : 1) << r.name;
    }
}

TEST_F(MapObjects, WalkMovesAPixelAFrameAndChangesFoot) {
    // Walking down from (5, 5), the cell becomes row 6 on the first frame. Pixel y then climbs one
    // pixel a frame from 88 to 104, the centre of row 6.
    LoadObjectMap(409, 20, 20, {{100, 5, 5, Plan(2, 0)}}, 10, 10);
    StandObject(100, 5, 5, kDirDown);
    MapObject& o = field_objects[100];
    o.action = 13;
    for (int n = 0; n < 16; ++n) {
        RunObjectAction(100);
        EXPECT_EQ(o.cell.y, 6.0f) << n;
        EXPECT_FLOAT_EQ(o.pixel.y, 88.0f + n + 1) << n;
        // Stepping frames while bit 3 of the animation counter was clear.
        EXPECT_EQ(o.anim_cell, n < 8 ? 1 : 0) << n;
    }
    // The walk changes the foot from 0 to 1. The footprint left on (5, 5) keeps the direction and
    // the old foot, 0.
    EXPECT_EQ(o.foot, 1);
    const FieldCell* left = CellAt(0, 5, 5);
    EXPECT_EQ(left->print_dir, kDirDown);
    EXPECT_EQ(left->print_foot, 0);
}

TEST_F(MapObjects, DoubleSpeedWalkPrintsEverySecondCell) {
    LoadObjectMap(410, 20, 20, {{100, 2, 5, Plan(2, 0)}}, 10, 10);
    StandObject(100, 2, 5, kDirRight);
    MapObject& o = field_objects[100];
    // Four double-speed walks take the object from column 2 to column 6.
    for (int cell = 0; cell < 4; ++cell) {
        o.action = 14;
        do RunObjectAction(100);
        while (o.step_frame != 0);
    }
    EXPECT_EQ(o.cell.x, 6.0f);
    // Footprints fall on columns 2 and 4 only. The foot changes once every two cells, twice in
    // all, so it returns to 0.
    for (int x = 2; x < 6; ++x) EXPECT_EQ(CellAt(0, x, 5)->print_on, x % 2 == 0 ? 1 : 0) << x;
    EXPECT_EQ(o.foot, 0) << "the foot changed twice in four cells";
}

TEST_F(MapObjects, HopAndBumpFollowTheirArcs) {
    LoadObjectMap(411, 20, 20, {{100, 5, 5, Plan(2, 0)}}, 10, 10);
    const double deg = 3.14159265358979323846 / 180.0;
    StandObject(100, 5, 5, kDirRight);
    MapObject& o = field_objects[100];
    o.action = 7;
    // The hop lifts by 8 * sin(11.25° * n). It peaks at -8 on frame 8 (90°) and is back near 0 by
    // frame 15.
    for (int n = 0; n < 15; ++n) {
        RunObjectAction(100);
        EXPECT_NEAR(o.draw_offset.y, -8.0 * std::sin(11.25 * deg * n), 1e-4) << "hop frame " << n;
    }
    StandObject(100, 5, 5, kDirRight);
    o.action = 20;
    for (int n = 0; n < 12; ++n) {
        RunObjectAction(100);
        // The bump goes forward 2 pixels a frame for four frames, to +8 on frame 3, then back one
        // pixel a frame, to +7 on frame 4 and 0 on frame 11.
        const float forward = 2.0f * (n < 4 ? n + 1 : 4) - (n < 4 ? 0.0f : static_cast<float>(n - 3));
        EXPECT_FLOAT_EQ(o.pixel.x, 88.0f + forward) << "bump frame " << n;
        // Frames 4-10 follow -8 * sin(22.5° * (n - 3)), peaking on frame 7.
        if (n >= 4 && n < 11) {
            EXPECT_NEAR(o.draw_offset.y, -8.0 * std::sin(22.5 * deg * (n - 3)), 1e-4) << n;
        }
        // The bump never changes the cell.
        EXPECT_EQ(o.cell.x, 5.0f);
    }
}

TEST_F(MapObjects, SpinsTurnEveryFourFramesInTheirOrders) {
    LoadObjectMap(412, 20, 20, {{100, 5, 5, Plan(2, 0)}}, 10, 10);
    struct Row {
        int code;
        std::vector<int> facings;  // after frames 0, 4, 8, 12, starting down
    } rows[] = {{8, {kDirRight, kDirUp, kDirLeft, kDirDown}}, {9, {kDirLeft, kDirUp, kDirRight, kDirDown}}};
    for (const Row& r : rows) {
        StandObject(100, 5, 5, kDirDown);
        field_objects[100].action = static_cast<std::uint8_t>(r.code);
        std::vector<int> seen;
        for (int n = 0; n < 16; ++n) {
            RunObjectAction(100);
            if (n % 4 == 0) seen.push_back(field_objects[100].facing);
        }
        EXPECT_EQ(seen, r.facings) << r.code;
        // After 16 frames the spin has ended, and step_frame is back to 0.
        EXPECT_EQ(field_objects[100].step_frame, 0);
    }
}

TEST_F(MapObjects, AMissizedObjectFileLeavesTheMapEmpty) {
    // 20480 bytes is 1024 records of 20 bytes. One byte less or more gets the file refused.
    for (int size : {20479, 20481}) {
        WriteMap(413, 20, 20, SetOne(), [](mkdata::FieldMapWriter& m) { m.Set(10, 4, 4, 100); });
        mkdata::Bytes obs = mkdata::ObsFileOf({{100, Plan(2, 6)}});
        obs.resize(static_cast<std::size_t>(size), 0);
        WriteGameFile(mkdata::MapFilePath(413, "obs"), obs);
        // The object is switched on in the player state, so only the file's refusal can leave its
        // record empty.
        SetMapObjectActive(413, 100, true);
        field_player.cell = {10, 10};
        LoadMap(413);
        EXPECT_TRUE(LogHas("dat\\vh_dat3\\map\\data\\413\\413.obs")) << size;
        EXPECT_EQ(map_objects[100].move_type, 0) << size;
        EXPECT_EQ(static_cast<int>(map_objects[100].graphic), 0) << size;
    }
}

}  // namespace

namespace {

// Random object records and random queued commands on a map full of objects: 120 frames of updates
// and drawing stay inside every table (the sanitizers of the test build watch the indexes).
class RandomObjects : public field_test::ObjectTest {
protected:
    // The kit restarts in record-only mode so the drawing is recorded. The player state is zeroed,
    // so no saved placement or switch from another test applies.
    void SetUp() override {
        ObjectTest::SetUp();
        KitTestEnd();
        StartKit(KitRecordMode::RecordOnly);
        std::memset(&player_state, 0, sizeof(player_state));
    }
};

TEST_F(RandomObjects, RandomRecordsAndCommandsStayInBounds) {
    // A fixed seed gives the same maps, records and commands on every run.
    std::uint32_t x = 0x9E3779B9u;
    auto next = [&x]() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    // Each of the four rounds writes a new random map and object file to map 414.
    for (int round = 0; round < 4; ++round) {
        WriteMap(414, 24, 24, SetOne(), [&](mkdata::FieldMapWriter& m) {
            // Only cells 1-22 are filled, so the border row and column keep their default cells.
            for (int y = 1; y < 23; ++y)
                for (int cx = 1; cx < 23; ++cx) {
                    // About one cell in three gets an object id from 0 to 1023 on layer 10 or 11.
                    if (next() % 3 == 0) m.Set(10 + static_cast<int>(next() % 2), cx, y, static_cast<std::uint16_t>(next() % 1024));
                    // Every inner cell gets a pass code from 0 to 16 on layer 8 or 9, so codes 13
                    // and 14 change levels.
                    m.Set(8 + static_cast<int>(next() % 2), cx, y, static_cast<std::uint16_t>(next() % 17));
                }
        });
        // Noise at the accepted size of 20480 bytes, so the records are read rather than refused.
        mkdata::Bytes obs(20480);
        for (std::uint8_t& b : obs) b = static_cast<std::uint8_t>(next());
        WriteGameFile(mkdata::MapFilePath(414, "obs"), obs);
        // All 1024 ids are switched on, so every object the map names is set up.
        for (int id = 0; id < 1024; ++id) SetMapObjectActive(414, id, true);
        player_state.companion_species = static_cast<std::uint16_t>(next());
        // The object chip table is zeroed before loading.
        for (int& c : object_chips) c = 0;
        field_player.cell = {12, 12};
        LoadMap(414);
        field_state = kFieldRunning;
        for (int frame = 0; frame < 120; ++frame) {
            // Eight commands each frame. Ids go up to 1099, past the 1024 objects, and each other
            // value spans 0-255.
            for (int k = 0; k < 8; ++k)
                QueueObjectAction(static_cast<int>(next() % 1100), static_cast<int>(next() % 256),
                                  static_cast<int>(next() % 256), static_cast<int>(next() % 256));
            // Every 30 frames, a camera scroll with random values is queued.
            if (frame % 30 == 0)
                QueueCameraScroll(static_cast<std::uint8_t>(next() % 9), static_cast<std::uint8_t>(next()),
                                  static_cast<std::uint16_t>(next()), static_cast<std::int32_t>(next() % 2));
            // A random object gets a facing anywhere in 0-255.
            field_objects[next() % 1024].facing = static_cast<std::uint8_t>(next());
            UpdateMapObjects();
            RunCameraScroll();
            UpdateFieldCells();
            // The flag is set each frame before DrawField runs.
            redraw_pending = 1;
            DrawField();
            // The recorded output of each frame is taken before the next one.
            KitRecorderTake();
        }
    }
}

}  // namespace
