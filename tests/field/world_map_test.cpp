// The world map: where the cursor starts, how it moves, clamps and snaps, which cells it can travel to,
// switching town maps, leaving, what it draws, and bad table values that must not stop it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/message_window.h"
#include "app/scenes.h"
#include "app/window.h"
#include "field/builtin_programs.h"
#include "field/pause_menu.h"
#include "field/player.h"
#include "field/player_step.h"
#include "field/world_map.h"
#include "kit/test.h"
#include "tests/field/event_harness.h"

namespace event_test {
namespace {

enum : int { kDown = 0, kLeft = 1, kRight = 2, kUp = 3, kConfirm = 5, kCancel = 6, kFast = 7, kPrev = 8, kNext = 9 };

// Fixture for the world map scene: SetUp records screens, loads a map and copies the global town
// map tables so each test can clear and set them freely, and TearDown puts the copy back and
// resets the scene's globals.
class WorldMap : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        StartRecordingWithScreens();
        UseMap();
        TownMapTables& t = GetTownMapTables();
        // The tables are global and every test writes to them, so this copy is what TearDown
        // restores; without it one test's markers and destinations would leak into the next.
        saved_ = std::make_unique<TownMapTables>(t);
        // Markers, destinations and captions start empty, so the only ones present are those a
        // test sets itself.
        std::memset(t.marker_visited, 0, sizeof(t.marker_visited));
        std::memset(t.marker_unvisited, 0, sizeof(t.marker_unvisited));
        std::memset(t.destination_map, 0, sizeof(t.destination_map));
        for (int town = 0; town < kTownMapCount; ++town)
            for (int cell = 0; cell < kTownCells; ++cell) t.caption_visited[town][cell] = t.caption_unvisited[town][cell] = "";
        // Cell 0 is not used as a cell: the scene falls back to the town map's default cell, as
        // the first test's rows show.
        t.map_town[kMap] = 0;
        t.map_cell[kMap] = 0;
        // Bit 0 only: town map 0 is the one unlocked map.
        player_state.world_map_flags = 1;
        field_player.item_used = 0;
        field_player.used_item = 0;
        field_player.travel_map = 0;
        pause_open = 0, pause_state = kPauseClosed, pause_close_requested = 0, pause_y = kPauseHiddenY;
    }
    void TearDown() override {
        pause_open = 0, pause_state = kPauseClosed, pause_close_requested = 0, pause_y = kPauseHiddenY;
        // Assigning through the reference overwrites the live tables with the copy taken in SetUp.
        GetTownMapTables() = *saved_;
        worldmap_images = WorldMapImages{};
        worldmap_state = kWorldMapInit;
        scene_id = 0;
        EventTest::TearDown();
    }

    // Opened the way the item bag opens it, run until its main state.
    void Open(int travel) {
        // Resetting to the init state makes each call reopen the scene from scratch, so a test can
        // call Open again after changing the tables or flags.
        worldmap_state = kWorldMapInit;
        // The scene goes back to this scene when it is cancelled; the cancel test checks for it.
        worldmap_return_scene = SceneItemBag;
        worldmap_travel = static_cast<std::uint8_t>(travel);
        scene_id = SceneWorldMap;
        // Runs the scene and pending loads for at most 40 frames; the assertions below fail the
        // test if the main state or a fade of 0 is not reached by then.
        for (int f = 0; f < 40 && worldmap_state != kWorldMapMain; ++f) {
            RunWorldMapScene();
            RunLoads();
        }
        ASSERT_EQ(worldmap_state, kWorldMapMain);
        ASSERT_EQ(worldmap_fade, 0);
        // Drains the sounds of opening, so a later MapFrame returns only that frame's sounds.
        TakeSounds();
    }
    // One frame with these actions just pressed (or, with `held`, held for a while).
    static std::vector<int> MapFrame(std::initializer_list<int> pressed = {}, int hold = 1) {
        // A hold count of 1 counts as just pressed; larger counts stand for a key held that many
        // frames.
        for (int action : pressed) key_hold[key_config.key_code[action]] = static_cast<std::uint8_t>(hold);
        RunWorldMapScene();
        // Only the actions passed in are released, so a hold set directly on key_hold stays in
        // force across frames.
        for (int action : pressed) key_hold[key_config.key_code[action]] = 0;
        return TakeSounds();
    }
    static void Hold(int action, int frames) {
        // Hold counts start at 2, so each frame counts as held rather than freshly pressed.
        for (int f = 0; f < frames; ++f) MapFrame({action}, 2 + f);
    }
    // Truncates the float cursor position to a whole pixel.
    static int Cursor(float v) { return static_cast<int>(v); }

    std::unique_ptr<TownMapTables> saved_;
};

// Expected centres come from the formula on the row type. For example, town 0 has 28 columns, so
// cell 60 gives x = 60 % 28 × 32 + 16 = 144 and y = 60 / 28 × 32 + 16 = 80.
TEST_F(WorldMap, TheCursorStartsOnTheCentreOfTheMapsCell) {
    struct Row {
        const char* what;
        int town, cell;
        int want_town, want_x, want_y;  // centre: (cell mod columns) x 32 + 16, (cell div columns) x 32 + 16
    } rows[] = {
        {"town 0, cell 60", 0, 60, 0, 60 % 28 * 32 + 16, 60 / 28 * 32 + 16},
        {"town 0, cell 0: the default 273", 0, 0, 0, 273 % 28 * 32 + 16, 273 / 28 * 32 + 16},
        {"town 1, cell 0: the default 178", 1, 0, 1, 178 % 17 * 32 + 16, 178 / 17 * 32 + 16},
        {"town 2, cell 10", 2, 10, 2, 10 % 9 * 32 + 16, 10 / 9 * 32 + 16},
        {"town 3, default 31", 3, 0, 3, 31 % 9 * 32 + 16, 31 / 9 * 32 + 16},
        {"town 3, a cell past its 54: the default", 3, 54, 3, 31 % 9 * 32 + 16, 31 / 9 * 32 + 16},
        {"a negative cell: the default", 2, -5, 2, 49 % 9 * 32 + 16, 49 / 9 * 32 + 16},
        {"town 7 counts as town 0", 7, 0, 0, 273 % 28 * 32 + 16, 273 / 28 * 32 + 16},
        {"town -1 counts as town 0", -1, 40, 0, 40 % 28 * 32 + 16, 40 / 28 * 32 + 16},
    };
    // Each row reopens the scene, because the starting cell is read only on opening.
    for (const Row& r : rows) {
        GetTownMapTables().map_town[kMap] = r.town;
        GetTownMapTables().map_cell[kMap] = r.cell;
        Open(0);
        EXPECT_EQ(worldmap_town, r.want_town) << r.what;
        EXPECT_EQ(Cursor(worldmap_cursor_x), r.want_x) << r.what;
        EXPECT_EQ(Cursor(worldmap_cursor_y), r.want_y) << r.what;
    }
}

// Town map 2 is 9 columns wide, so the cursor ranges over 0..287 on each axis.
TEST_F(WorldMap, TheCursorMovesClampsAndNamesItsCell) {
    GetTownMapTables().map_town[kMap] = 2;  // 9 x 9 cells
    Open(0);
    const int x0 = Cursor(worldmap_cursor_x), y0 = Cursor(worldmap_cursor_y);
    // One held frame moves the cursor 4 pixels.
    Hold(kRight, 1);
    EXPECT_EQ(Cursor(worldmap_cursor_x), x0 + 4);
    Hold(kFast, 0);
    // Set directly, so the hold survives MapFrame, which releases only kDown.
    key_hold[key_config.key_code[kFast]] = 5;
    Hold(kDown, 1);
    key_hold[key_config.key_code[kFast]] = 0;
    EXPECT_EQ(Cursor(worldmap_cursor_y), y0 + 8) << "8 a frame while action 7 is held";
    // 100 frames at 4 pixels is far past the edge, so the cursor clamps to 9 × 32 − 1 = 287, which
    // lies in cell 9 × 8 + 8 = 80.
    Hold(kRight, 100);
    Hold(kDown, 100);
    EXPECT_EQ(Cursor(worldmap_cursor_x), 9 * 32 - 1);
    EXPECT_EQ(Cursor(worldmap_cursor_y), 9 * 32 - 1);
    EXPECT_EQ(worldmap_cell, 80);
    Hold(kLeft, 100);
    Hold(kUp, 100);
    EXPECT_EQ(Cursor(worldmap_cursor_x), 0);
    EXPECT_EQ(Cursor(worldmap_cursor_y), 0);
    EXPECT_EQ(worldmap_cell, 0);
    // The cell: columns x (y div 32) + (x div 32).
    Hold(kRight, 20);  // x 80
    Hold(kDown, 17);   // y 68
    EXPECT_EQ(worldmap_cell, 9 * (68 / 32) + 80 / 32);
}

// Markers 0 and 1 leave the cursor where it stopped; markers 2, 3 and 5 pull it back to the cell's
// centre on the first frame without a key.
TEST_F(WorldMap, TheCursorSnapsOnlyWhenStillOnAMarkedCell) {
    TownMapTables& t = GetTownMapTables();
    t.map_town[kMap] = 2;
    struct Row {
        int marker;
        bool snaps;
    } rows[] = {{0, false}, {1, false}, {2, true}, {3, true}, {5, true}};
    for (const Row& r : rows) {
        t.marker_unvisited[2][40] = static_cast<std::uint8_t>(r.marker);
        // Set again for each row, because Open reads it. The centre of cell 40 on this 9-column
        // map is 144 on each axis.
        t.map_cell[kMap] = 40;  // centre (4 x 32 + 16, 4 x 32 + 16)
        Open(0);
        // Two frames at 4 pixels take x to 152, which is still inside cell 40 (152 / 32 = 4).
        Hold(kRight, 2);
        EXPECT_EQ(Cursor(worldmap_cursor_x), 144 + 8) << "moved: no snap, marker " << r.marker;
        MapFrame();
        EXPECT_EQ(Cursor(worldmap_cursor_x), r.snaps ? 144 : 152) << "marker " << r.marker;
    }
}

TEST_F(WorldMap, ConfirmTravelsOnlyToAVisitedPlaceWhenOpenedForTravel) {
    TownMapTables& t = GetTownMapTables();
    t.map_town[kMap] = 2;
    t.map_cell[kMap] = 40;
    struct Row {
        const char* what;
        int travel, destination;
        bool town_bit, travels;
    } rows[] = {
        {"visited", 1, 5, true, true},
        {"never visited", 1, 5, false, false},
        {"no destination", 1, 0, true, false},
        {"a destination of 512 or more", 1, 600, true, false},
        {"view only", 0, 5, true, false},
    };
    for (const Row& r : rows) {
        // Each row sets the destination of the starting cell 40.
        t.destination_map[2][40] = static_cast<std::uint16_t>(r.destination);
        // Clears every visited bit, so only the row's own destination can count as visited.
        std::memset(player_state.visited_places, 0, sizeof(player_state.visited_places));
        if (r.town_bit) SetMapTownBit(r.destination, true);
        field_player.item_used = 0, field_player.used_item = 0, field_player.travel_map = 0;
        // The pause menu as it was left for the bag: to slide in again when the field runs, the player
        // held, the screen black.
        pause_open = 1, pause_state = kPauseSlideIn, pause_close_requested = 0;
        player_locked = 1, screen_fade_alpha = 255;
        Open(r.travel);
        // Confirm is pressed on the starting cell, which holds the row's destination.
        const std::vector<int> se = MapFrame({kConfirm});
        // Rows that must not travel leave no trace: no sound, no state change, no item use and no
        // pause close request.
        if (!r.travels) {
            EXPECT_TRUE(se.empty()) << r.what;
            EXPECT_EQ(worldmap_state, kWorldMapMain) << r.what;
            EXPECT_EQ(field_player.item_used, 0) << r.what;
            EXPECT_EQ(pause_close_requested, 0) << r.what;
            continue;
        }
        EXPECT_EQ(se, std::vector<int>{3}) << r.what;
        // Confirm records the destination and marks the item as used. The fade and the leave
        // follow over the next frames.
        EXPECT_EQ(field_player.travel_map, r.destination);
        EXPECT_EQ(field_player.item_used, 1);
        EXPECT_EQ(field_player.used_item, 579);
        int frames = 0;
        // Runs frames until the scene hands control to the field, capped at 40.
        for (; frames < 40 && scene_id == SceneWorldMap; ++frames) MapFrame();
        EXPECT_EQ(scene_id, SceneField);
        EXPECT_EQ(frames, 12) << "11 frames of fade, then the leave";

        // Back on the field, with no key pressed: the pause menu closes instead of sliding in (the fade
        // lifts first), which frees the player, and the next step check runs the travel program to
        // object 894 of the destination.
        int field_frames = 0;
        // Drives the field's step check and pause menu until an event starts, capped at 20 frames.
        while (field_frames < 20 && !event_running) {
            ++field_frames;
            UpdatePlayerStep();
            PauseMenu();
        }
        ASSERT_EQ(event_running, 1) << "the trip started by itself; pause state " << int{pause_state};
        EXPECT_EQ(field_frames, 13) << "11 frames of fade, the menu closed, then the step check";
        EXPECT_EQ(pause_open, 0);
        EXPECT_EQ(pause_state, kPauseClosed);
        // Instruction 1 of the page is the one checked: opcode 4 with the destination, object 894
        // and facing 1.
        const EventInstruction& move = event_page.instructions[1];
        EXPECT_EQ(move.opcode, 4);
        EXPECT_EQ(move.a0, r.destination);
        EXPECT_EQ(move.a1, 894);
        EXPECT_EQ(move.a2, 1) << "arrives facing down";
        // Clears the event so the next row starts with nothing running.
        ResetEventState();
    }
}

TEST_F(WorldMap, CancelReturnsToTheOpenerAfterTheFade) {
    Open(1);
    // Cancel plays sound 4 and then fades out rather than leaving at once.
    EXPECT_EQ(MapFrame({kCancel}), std::vector<int>{4});
    EXPECT_EQ(pause_close_requested, 0) << "the bag comes back, and the pause menu behind it stays";
    std::vector<int> fades;
    while (scene_id == SceneWorldMap && fades.size() < 40) {
        MapFrame();
        fades.push_back(worldmap_fade);
    }
    EXPECT_EQ(scene_id, SceneItemBag);
    // The recorded fade starts at 24 and ends at 255, the value on the last frame before the scene
    // returns to the item bag.
    EXPECT_EQ(fades.front(), 24);
    EXPECT_EQ(fades.back(), 255);
    EXPECT_EQ(worldmap_images.back, 0) << "the images were released";
}

TEST_F(WorldMap, SwitchingTownMapsGoesOverTheUnlockedOnes) {
    TownMapTables& t = GetTownMapTables();
    t.map_town[kMap] = 0;
    t.map_cell[kMap] = 60;
    player_state.world_map_flags = 1;  // only town map 0
    Open(0);
    // Moves the cursor off its cell, so the check below shows that switching puts it back on the
    // map's own cell.
    Hold(kRight, 3);
    // With only one map unlocked, next and previous still play sound 2 and stay on town map 0.
    EXPECT_EQ(MapFrame({kNext}), std::vector<int>{2});
    EXPECT_EQ(worldmap_town, 0);
    EXPECT_EQ(Cursor(worldmap_cursor_x), 60 % 28 * 32 + 16) << "back on the field map's own cell";
    EXPECT_EQ(MapFrame({kPrev}), std::vector<int>{2});
    EXPECT_EQ(worldmap_town, 0);

    // Bits 0, 2 and 3 are set, so next goes 0 → 2 → 3 → 0 and previous goes from 0 to 3.
    player_state.world_map_flags = 0b1101;  // 0, 2 and 3
    Open(0);
    MapFrame({kNext});
    EXPECT_EQ(worldmap_town, 2);
    // Town map 2 has 9 columns and default cell 49, so x = 4 × 32 + 16 = 144 and y = 5 × 32 + 16 =
    // 176.
    EXPECT_EQ(Cursor(worldmap_cursor_x), 49 % 9 * 32 + 16) << "the default cell of town map 2";
    EXPECT_EQ(Cursor(worldmap_cursor_y), 49 / 9 * 32 + 16);
    MapFrame({kNext});
    EXPECT_EQ(worldmap_town, 3);
    MapFrame({kNext});
    EXPECT_EQ(worldmap_town, 0);
    EXPECT_EQ(Cursor(worldmap_cursor_x), 60 % 28 * 32 + 16);
    MapFrame({kPrev});
    EXPECT_EQ(worldmap_town, 3);
}

class WorldMapDrawing : public WorldMap {
protected:
    // Gives every image slot its own render image, so each draw call can be matched by its handle.
    void UseImages() {
        WorldMapImages& im = worldmap_images;
        im.back = KitCreateRenderImage(32, 32, 1);
        for (int& b : im.base) b = KitCreateRenderImage(32, 32, 1);
        for (int& c : im.csr) c = KitCreateRenderImage(32, 32, 1);
        for (int& c : im.icon) c = KitCreateRenderImage(16, 16, 1);
        im.player_icon = KitCreateRenderImage(16, 16, 1);
        im.name = KitCreateRenderImage(150, 24, 1);
        im.change = KitCreateRenderImage(64, 16, 1);
    }
    static std::vector<KitDrawRecord> Draw() {
        // The first take discards earlier records, so the second returns only what DrawWorldMap
        // recorded.
        KitRecorderTake();
        DrawWorldMap();
        return KitRecorderTake();
    }
    // Returns pointers into d, which must outlive the result.
    static std::vector<const KitDrawRecord*> Of(const std::vector<KitDrawRecord>& d, int handle) {
        std::vector<const KitDrawRecord*> out;
        for (const KitDrawRecord& r : d)
            if (r.handle == handle) out.push_back(&r);
        return out;
    }
};

TEST_F(WorldMapDrawing, MarkersPlayerIconCursorAndNamePlate) {
    TownMapTables& t = GetTownMapTables();
    // With origin (336, 200) and 9 columns, cell c is drawn at (336 + c % 9 × 32, 200 + c / 9 ×
    // 32).
    t.map_town[kMap] = 2;  // origin (336, 200), 9 columns
    t.map_cell[kMap] = 40;
    t.marker_unvisited[2][10] = 3;
    t.marker_unvisited[2][20] = 5;
    t.marker_unvisited[2][30] = 4;  // no icon
    Open(0);
    UseImages();
    const std::vector<KitDrawRecord> d = Draw();
    // Marker 3 uses icon 1 and marker 5 uses icon 3. Cell 10 is drawn at (336 + 32, 200 + 32).
    const auto cell1 = Of(d, worldmap_images.icon[1]);
    ASSERT_EQ(cell1.size(), 1u);
    EXPECT_EQ(cell1[0]->args[0], 336 + 10 % 9 * 32);
    EXPECT_EQ(cell1[0]->args[1], 200 + 10 / 9 * 32);
    const auto cell3 = Of(d, worldmap_images.icon[3]);
    ASSERT_EQ(cell3.size(), 1u);
    EXPECT_EQ(cell3[0]->args[0], 336 + 20 % 9 * 32);
    EXPECT_EQ(cell3[0]->args[1], 200 + 20 / 9 * 32);
    EXPECT_TRUE(Of(d, worldmap_images.icon[0]).empty());
    EXPECT_TRUE(Of(d, worldmap_images.icon[2]).empty());

    const auto player = Of(d, worldmap_images.player_icon);
    ASSERT_EQ(player.size(), 1u);
    EXPECT_EQ(player[0]->args[0], 336 + 40 % 9 * 32);
    // The player icon is drawn 14 pixels above the top of its cell: 200 + 4 × 32 − 14 = 314.
    EXPECT_EQ(player[0]->args[1], 200 + 40 / 9 * 32 - 14);

    const int w = KitTextWidth("魔界", static_cast<int>(std::strlen("魔界")), menu_font);
    const auto plate = Of(d, worldmap_images.name);
    ASSERT_EQ(plate.size(), 1u);
    // The plate's x depends on the width w of this text in the menu font.
    EXPECT_EQ(plate[0]->args[0], 2 * w - 298);
    EXPECT_EQ(plate[0]->args[1], 24);
    EXPECT_TRUE(Of(d, worldmap_images.change).empty()) << "one town map unlocked";
    // Bits 0 and 2 are set, so two maps are unlocked and the switch image is drawn.
    player_state.world_map_flags = 0b101;
    Open(0);
    UseImages();
    EXPECT_EQ(Of(Draw(), worldmap_images.change).size(), 1u);

    // The cursor's two cells take turns every 16 frames.
    std::vector<int> cells;
    for (int f = 0; f < 64; ++f) {
        MapFrame();
        const std::vector<KitDrawRecord> frame = Draw();
        // Records which of the two cursor images was drawn on each frame, or -1 if neither was
        // drawn exactly once.
        cells.push_back(Of(frame, worldmap_images.csr[0]).size() == 1 ? 0 : Of(frame, worldmap_images.csr[1]).size() == 1 ? 1 : -1);
    }
    EXPECT_EQ(std::count(cells.begin(), cells.end(), -1), 0);
    std::vector<int> runs = {1};
    for (std::size_t i = 1; i < cells.size(); ++i) {
        if (cells[i] == cells[i - 1]) {
            ++runs.back();
        } else {
            runs.push_back(1);
        }
    }
    // Within 64 frames the first and last runs can be cut short by where the sampling starts and
    // ends, so only the inner runs are checked for a length of 16.
    ASSERT_GE(runs.size(), 4u);
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], 16) << "run " << i;
}

TEST_F(WorldMap, AMissingTownTableLeavesThatMapEmpty) {
    // With no CSVs to read, the loader leaves town map 2's 81 cells all zero rather than failing.
    LoadTownTables();  // the test folder has none of the town CSVs
    const TownMapTables& t = GetTownMapTables();
    for (int cell = 0; cell < 81; ++cell) {
        EXPECT_EQ(t.destination_map[2][cell], 0);
        EXPECT_EQ(t.marker_visited[2][cell], 0);
    }
    Open(1);
    // Confirm on a map with no destinations stays in the main state, even though the scene was
    // opened for travel.
    MapFrame({kConfirm});
    EXPECT_EQ(worldmap_state, kWorldMapMain) << "nothing to travel to";
}

}  // namespace
}  // namespace event_test
