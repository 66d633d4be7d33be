// The field through the real main loop and the sample data: a new game enters the player's house (map
// 23) and walks, runs, bumps a rock, jumps a ledge, crosses grass and sand and steps on the door; the
// encounter count goes down only on the cells that count. A saved game on the road (map 2) walks the
// grass until a wild doll is picked from that map's list. In the village the townspeople wander, one
// blocks the way and a handler spots the player and walks up; on the road a handler far above pans the
// camera. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/sound.h"
#include "data/save_file.h"
#include "field/field_services.h"
#include "field/player_step.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::GameRun;

class FieldWalk : public GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        scenario::ForgetFieldImages();
        ClearEventPage();
    }
    void TearDown() override {
        field_random = KitRandom;
        ReleaseMapFile();  // no map file handle outlives the kit
        GameRun::TearDown();
    }
    // Steps of the encounter count seen, each with the pass code of the cell it was counted on.
    struct Watch {
        std::vector<int> counted_codes;
        std::vector<int> entered_codes;
        int tufts = 0, footprints = 0, door_frames = 0;
        std::vector<int> sounds;
    };

    // One frame with keys, watching the encounter count, the cells entered and the effects.
    bool Step(std::initializer_list<int> keys, Watch* w) {
        const Vec2 cell = field_player.cell;
        const int steps = field_player.steps_to_encounter;
        const bool ok = Frame(keys);
        const int code = GetPassCode(field_player.level, field_player.cell.x, field_player.cell.y);
        if (field_player.cell.x != cell.x || field_player.cell.y != cell.y) w->entered_codes.push_back(code);
        if (field_player.steps_to_encounter != steps) w->counted_codes.push_back(code);
        const CellWindow win = GetVisibleCells(true);
        for (int y = win.y0; y < win.y1; ++y)
            for (int x = win.x0; x < win.x1; ++x) {
                const FieldCell* c = CellAt(0, x, y);
                w->tufts += c->effect_image[1] != 0 ? 1 : 0;
                w->footprints += c->effect_image[5] != 0 || c->effect_image[6] != 0 ? 1 : 0;
                for (int k = 1; k <= 3; ++k) w->door_frames += c->tile_image[1] == chip_cells[mkdata_door + k] ? 1 : 0;
            }
        for (int id = 27; id <= 34; ++id)
            if (IsSePlaying(id) == 1 && (w->sounds.empty() || w->sounds.back() != id)) w->sounds.push_back(id);
        return ok;
    }
    bool Has(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }
    // The battle programs stay on the event page after they ran: their first instruction tells which.
    static bool BattleProgramOnPage(int opcode) { return event_page.instructions[0].opcode == opcode; }
    // Holds the keys until the player stands still on `x`, `y` (at most `limit` frames), or until
    // `until`, when given, holds after a frame.
    int WalkTo(std::initializer_list<int> keys, float x, float y, Watch* w, int limit = 200,
               bool (*until)() = nullptr) {
        int frames = 0;
        while (frames < limit && !(until && until()) &&
               !(field_player.cell.x == x && field_player.cell.y == y && field_player.action_frames == 0)) {
            Step(keys, w);
            ++frames;
        }
        return frames;
    }
    std::string LogText() {
        std::ifstream in(root_ / "Log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A game saved on `map` at a cell, written with the game's own writer, then continued from the title;
    // with `seed`, its random numbers pinned from start-up on.
    void ContinueOn(int map, int x, int y, int facing, int seed = -1) {
        LoadSettings();
        NewGameState();
        SetEventFlag(1, false);
        SetEventFlag(100, true);  // the opening has run
        player_state.map_id = static_cast<std::uint16_t>(map);
        player_state.player_x = static_cast<std::int16_t>(x);
        player_state.player_y = static_cast<std::int16_t>(y);
        player_state.object_dir[0] = static_cast<std::uint8_t>(facing);
        KitStartup();
        InitSaveHeader();
        PrepareSave(nullptr);
        ASSERT_EQ(SaveWriterThread(nullptr), 0);
        KitShutdown();
        Start();
        if (seed >= 0) KitSeedRandom(seed);
        KitSetLogFile(1);
        OpeningToTitleMenu();
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && field_state == 3; }, 120));
        ASSERT_EQ(loaded_map_id, map);
    }
    static constexpr int mkdata_door = 13;  // the door chip of the sample chip sets
};

TEST_F(FieldWalk, AGameOnItsFirstMapWalksThePlayersHouse) {
    ContinueOn(23, 4, 7, 1);  // where a new game starts, after its opening
    for (int i = 0; i < 20; ++i) Frame();  // the fade from black
    EXPECT_EQ(field_player.cell.x, home_cell[895].x) << "the player starts on the start point";
    EXPECT_EQ(field_player.cell.y, home_cell[895].y);
    ASSERT_EQ(field_player.cell.x, 4.0f);
    ASSERT_EQ(field_player.cell.y, 7.0f);
    for (int i = 0; i < 20; ++i) Frame();
    Shot("10_field_house_start");

    Watch w;
    // Three cells right: a turn of 6 frames, then 16 frames a cell.
    int walking = 0;
    for (int i = 0; i < 6 + 48; ++i) {
        Step({kKeyRight}, &w);
        walking += field_player.action == 13 ? 1 : 0;
    }
    Step({}, &w);
    walking += field_player.action == 13 ? 1 : 0;
    EXPECT_EQ(walking, 48);
    EXPECT_EQ(field_player.cell.x, 7.0f);
    EXPECT_EQ(field_player.pixel.x, 7 * 16 + 8.0f);
    // Two cells running: 8 frames a cell.
    int running = 0;
    for (int i = 0; i < 16; ++i) {
        Step({kKeyRight, kKeyX}, &w);
        running += field_player.action == 14 ? 1 : 0;
    }
    Step({}, &w);  // keys reach the game a frame later: the last run frame
    running += field_player.action == 14 ? 1 : 0;
    EXPECT_EQ(running, 16);
    EXPECT_EQ(field_player.cell.x, 9.0f);
    // The rock at (10, 7): a bump.
    for (int i = 0; i < 4; ++i) Step({kKeyRight}, &w);
    EXPECT_EQ(field_player.action, 1);
    EXPECT_EQ(field_player.cell.x, 9.0f);
    EXPECT_TRUE(Has(w.sounds, 27)) << "the bump's knock";
    Step({}, &w);
    // Down over the ledge: two cells in one jump.
    EXPECT_LT(WalkTo({kKeyDown}, 9, 9, &w), 40);
    EXPECT_TRUE(Has(w.sounds, 28)) << "the hop";
    // Down through the grass to the sand.
    WalkTo({kKeyDown}, 9, 12, &w);
    Shot("11_field_house_grass");
    EXPECT_GT(w.tufts, 0) << "the grass tufts played";
    EXPECT_TRUE(Has(w.sounds, 30)) << "the grass rustled";
    // Right along the sand, then up onto the door.
    WalkTo({kKeyRight}, 14, 12, &w);
    for (int i = 0; i < 10; ++i) Step({}, &w);
    EXPECT_GT(w.footprints, 0) << "footprints on the sand";
    Shot("12_field_house_sand");
    for (int i = 0; i < 110; ++i) Step({}, &w);
    EXPECT_EQ(w.footprints > 0, true);
    const CellWindow win = GetVisibleCells(true);
    int prints_left = 0;
    for (int y = win.y0; y < win.y1; ++y)
        for (int x = win.x0; x < win.x1; ++x) prints_left += CellAt(0, x, y)->effect_image[5] != 0 ? 1 : 0;
    EXPECT_EQ(prints_left, 0) << "the footprints faded";
    // Up onto the door, which leads to the village.
    WalkTo({kKeyUp}, 14, 11, &w);
    for (int i = 0; i < 4; ++i) Step({}, &w);
    EXPECT_GT(w.door_frames, 0) << "the door opened";
    EXPECT_TRUE(Has(w.sounds, 31)) << "the door's step sound";
    // The encounter count went down only on codes 0, 1 and 8, and never on the ledge.
    EXPECT_FALSE(w.counted_codes.empty());
    for (int code : w.counted_codes) EXPECT_TRUE(code == 0 || code == 1 || code == 8) << code;
    EXPECT_TRUE(Has(w.entered_codes, 4)) << "the ledge cell was passed";
    Frame({kKeyP});
    Frame();
    Shot("13_field_house_door");
    EXPECT_TRUE(RunUntil([] { return loaded_map_id == 1 && field_state == 3 && !map_changing; }, 200))
        << "through the door into the village";
}

TEST_F(FieldWalk, ASavedGameOnTheRoadMeetsAWildDollFromTheMapsList) {
    ContinueOn(2, 2, 12, 3);  // beside the grass
    EXPECT_EQ(field_player.cell.x, 2.0f);
    for (int i = 0; i < 20; ++i) Frame();
    Shot("14_field_road");
    Watch w;
    bool met = false;
    // Stops in the frame the encounter's program is put on the page: the battle starts from it at once.
    const auto due = [] { return BattleProgramOnPage(12); };
    for (int lap = 0; lap < 12 && !met; ++lap) {
        WalkTo({kKeyRight}, 10, 12, &w, 400, due);
        met = BattleProgramOnPage(12);
        if (met) break;
        WalkTo({kKeyLeft}, 3, 12, &w, 400, due);
        met = BattleProgramOnPage(12);
    }
    ASSERT_TRUE(met) << "an encounter came due in the grass";
    const unsigned species = event_page.instructions[0].a0, style = event_page.instructions[0].a3,
                   level = event_page.instructions[0].a4;
    struct Entry {
        unsigned species, level;
    } list[] = {{6, 3}, {1, 4}, {9, 5}};
    bool from_list = false;
    for (const Entry& e : list)
        from_list = from_list || (species == e.species && level + 1 >= e.level && level <= e.level + 1);
    EXPECT_TRUE(from_list) << "species " << species << " level " << level;
    EXPECT_EQ(style, 0u);
}

// Two games of one process, continued beside the road's grass with the same random numbers, walk the
// grass alike: every step counted on the same frame and the same wild doll met on the same frame. The
// first game ends with its step check counting on the player; the second must count its own first cell
// as a game of its own process does.
TEST_F(FieldWalk, ASecondGameInTheProcessMeetsTheSameWildDollAsTheFirst) {
    struct Walked {
        std::vector<std::pair<int, int>> counts;  // frame since the field ran, steps to the encounter
        int met_frame = -1;
        unsigned species = 0, level = 0;
    };
    const auto walk = [this](Walked* out) {
        ContinueOn(2, 2, 12, 3, 20261213);
        if (HasFatalFailure()) return;
        const int start = frames_;
        out->counts.push_back({0, int{field_player.steps_to_encounter}});
        Watch w;
        int key = kKeyRight;
        for (int f = 0; f < 3000 && !BattleProgramOnPage(12); ++f) {
            if (field_player.cell.x >= 10) key = kKeyLeft;
            if (field_player.cell.x <= 3) key = kKeyRight;
            const int before = field_player.steps_to_encounter;
            Step({key}, &w);
            if (field_player.steps_to_encounter != before)
                out->counts.push_back({frames_ - start, int{field_player.steps_to_encounter}});
        }
        ASSERT_TRUE(BattleProgramOnPage(12)) << "a wild doll in the grass";
        out->met_frame = frames_ - start;
        out->species = event_page.instructions[0].a0;
        out->level = event_page.instructions[0].a4;
    };
    Walked first, second;
    walk(&first);
    if (HasFatalFailure()) return;
    // The first game ends; the second starts on a new kit, as the next run of the game does.
    ReleaseMapFile();
    KitTestEnd();
    KitTestOptions options;
    options.game_folder = root_.c_str();
    ASSERT_EQ(KitTestBegin(options), 0);
    KitTestSetPadCount(1);
    walk(&second);
    if (HasFatalFailure()) return;
    EXPECT_EQ(second.counts, first.counts) << "the steps counted, frame by frame";
    EXPECT_EQ(second.met_frame, first.met_frame);
    EXPECT_EQ(second.species, first.species);
    EXPECT_EQ(second.level, first.level);
}

TEST_F(FieldWalk, TheFoggyCaveHasNoSky) {
    ContinueOn(9, 4, 5, 1);
    EXPECT_NE(ClassOfLocation(map_attributes.location), kCloudsAndReflections) << "no clouds over a cave";
    EXPECT_EQ(map_attributes.effect_kind, 2) << "fog";
    for (int i = 0; i < 30; ++i) Frame();
    Frame({kKeyP});
    Frame();
    Shot("15_field_cave");
}

TEST_F(FieldWalk, TheSnowyPathHasStillSkyBlueWater) {
    ContinueOn(24, 6, 4, 1);
    EXPECT_EQ(map_attributes.location, 9);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(wobble_phase, 0) << "still water under the open sky";
    Frame({kKeyP});
    Frame();
    Shot("16_field_hill_path");
}

TEST_F(FieldWalk, VillageTownspeopleWanderBlockAndAHandlerWalksUp) {
    // The field's draws pinned to 0: every townsperson considers a move every frame (a draw of its
    // wander rarity gives 0) and the random direction is always 1 + 0 = down.
    field_random = [](int) { return 0; };
    ContinueOn(1, 12, 14, 2);
    ASSERT_TRUE(VecEqual(home_cell[102], Vec2{5, 15}));
    ASSERT_TRUE(VecEqual(home_cell[103], Vec2{20, 8}));
    for (int i = 0; i < 300; ++i) Frame();
    // Where they stand, worked out by hand from their movement types and the 2-cell home range:
    struct Pinned {
        int id;
        Vec2 cell;
        int facing;  // 0: not checked
    } pinned[] = {
        {102, {5, 17}, kDirDown},    // walks the random way (down) until 2 cells below home
        {103, {22, 8}, kDirRight},   // the player is more left than below: turns away (right), 2 cells
        {104, {10, 14}, 0},          // spins on the spot
        {105, {20, 6}, kDirLeft},    // the shopkeeper keeps facing left
        {106, {6, 6}, kDirDown},     // the healer keeps facing down
        {512, {9, 10}, kDirDown},    // the handler watches column 9, away from the player
    };
    for (const Pinned& p : pinned) {
        const MapObject& o = field_objects[p.id];
        EXPECT_EQ(o.cell.x, p.cell.x) << "object " << p.id;
        EXPECT_EQ(o.cell.y, p.cell.y) << "object " << p.id;
        EXPECT_EQ(o.pixel.x, p.cell.x * 16 + 8) << "object " << p.id << " stands still";
        EXPECT_EQ(o.pixel.y, p.cell.y * 16 + 8) << "object " << p.id;
        if (p.facing != 0) {
            EXPECT_EQ(o.facing, p.facing) << "object " << p.id;
        }
    }
    field_random = KitRandom;
    Shot("20_field_village_townspeople");

    // The spinner on (10, 14) stands in the way.
    Watch w;
    for (int i = 0; i < 60; ++i) Step({kKeyLeft}, &w);
    EXPECT_EQ(field_player.cell.x, 11.0f) << "the townsperson blocks the path";
    EXPECT_TRUE(Has(w.sounds, 27)) << "the bump";
    Step({}, &w);
    WalkTo({kKeyUp}, 11, 13, &w);
    // Left into the handler's line on column 9.
    bool balloon = false, walked = false, shot_balloon = false, shot_walk = false;
    int frames = 0;
    for (; frames < 600 && !BattleProgramOnPage(13); ++frames) {
        Step(player_locked ? std::initializer_list<int>{} : std::initializer_list<int>{kKeyLeft}, &w);
        const MapObject& h = field_objects[512];
        if (h.action == 5 && h.balloon == 13 && h.step_frame > 12) {
            balloon = true;
            if (!shot_balloon) Shot("21_field_village_handler_balloon"), shot_balloon = true;
        }
        if (h.action == 13) {
            walked = true;
            if (!shot_walk && h.step_frame == 8) Shot("22_field_village_handler_approach"), shot_walk = true;
        }
    }
    ASSERT_TRUE(BattleProgramOnPage(13)) << "the handler battle started";
    EXPECT_EQ(event_owner, 512);
    EXPECT_EQ(event_page.instructions[0].a0, 1) << "with the handler's file";
    EXPECT_TRUE(balloon) << "the \"!\" showed";
    EXPECT_TRUE(walked) << "the handler walked up";
    EXPECT_EQ(field_player.cell.x, 9.0f);
    EXPECT_EQ(field_player.facing, kDirUp) << "the player turned toward the handler";
    EXPECT_EQ(field_objects[512].cell.y, field_player.cell.y - 1) << "it stands next to the player";
    EXPECT_EQ(bgm_requested, 3) << "the handler's sight music";
    EXPECT_EQ(loaded_operator, 1);
}

TEST_F(FieldWalk, AHandlerFarAbovePansTheCameraUpAndBack) {
    ContinueOn(2, 30, 22, 4);
    for (int i = 0; i < 10; ++i) Frame();
    Watch w;
    float highest = 0.0f;
    bool shot = false;
    for (int frames = 0; frames < 900 && !BattleProgramOnPage(13); ++frames) {
        Step(player_locked ? std::initializer_list<int>{} : std::initializer_list<int>{kKeyUp}, &w);
        highest = std::min(highest, camera_offset.y);
        if (!shot && camera_offset.y == -48.0f) Shot("23_field_road_camera_pan"), shot = true;
    }
    ASSERT_TRUE(BattleProgramOnPage(13));
    EXPECT_EQ(event_owner, 514);
    EXPECT_EQ(event_page.instructions[0].a0, 3);
    EXPECT_EQ(field_player.cell.y, 18.0f) << "seen six cells below the handler";
    EXPECT_EQ(highest, -48.0f) << "the view went three cells up";
    EXPECT_EQ(camera_offset.y, 0.0f) << "and came back";
    EXPECT_EQ(field_objects[514].cell.y, 17.0f);
}

TEST_F(FieldWalk, TheCompanionIsMirroredInThePond) {
    ContinueOn(23, 4, 7, 1);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(field_objects[893].active, 1);
    EXPECT_EQ(static_cast<int>(map_objects[893].graphic), 400 + player_state.companion_species);
    Shot("24_field_house_companion");
}

// The companion (home (3, 6), walks toward the player, wander 0 so it decides every frame) is watched
// frame by frame: each step it starts goes one cell along the larger axis from it to the player (the
// player moves first in a frame, so his cell after the frame is the one it saw), never diagonally
// and never more than 2 cells from home.
TEST_F(FieldWalk, TheCompanionFollowsThePlayerWithinItsHomeRange) {
    ContinueOn(23, 4, 7, kDirDown);
    const Vec2 home{3, 6};
    const MapObject& c = field_objects[893];
    ASSERT_TRUE(VecEqual(c.cell, home));
    int steps = 0;
    Watch w;
    auto walk = [&](int key, float x, float y) {
        for (int frames = 0; frames < 300; ++frames) {
            const Vec2 from = c.cell;
            Step({key}, &w);
            if (!VecEqual(c.cell, from)) {
                ++steps;
                const float dx = field_player.cell.x - from.x, dy = field_player.cell.y - from.y;
                ASSERT_NE(std::fabs(dx), std::fabs(dy)) << "a step while the player stood diagonal";
                const Vec2 want = std::fabs(dx) > std::fabs(dy) ? Vec2{from.x + (dx > 0 ? 1.0f : -1.0f), from.y}
                                                                : Vec2{from.x, from.y + (dy > 0 ? 1.0f : -1.0f)};
                EXPECT_EQ(c.cell.x, want.x) << "from (" << from.x << ", " << from.y << ")";
                EXPECT_EQ(c.cell.y, want.y) << "from (" << from.x << ", " << from.y << ")";
                EXPECT_LE(std::fabs(c.cell.x - home.x), 2.0f);
                EXPECT_LE(std::fabs(c.cell.y - home.y), 2.0f);
            }
            if (field_player.cell.x == x && field_player.cell.y == y && field_player.action_frames == 0 &&
                frames > 0)
                break;
        }
        for (int i = 0; i < 60; ++i) Step({}, &w);  // the companion catches up
        ASSERT_TRUE(field_player.cell.x == x && field_player.cell.y == y);
    };
    // The player starts diagonal to it: it stays.
    for (int i = 0; i < 30; ++i) Step({}, &w);
    EXPECT_TRUE(VecEqual(c.cell, home)) << "diagonal: no move";
    // Right along row 7 to (8, 7): it turns right and walks to column 5, 2 cells from home, then waits.
    walk(kKeyRight, 8, 7);
    EXPECT_EQ(c.cell.x, 5.0f);
    EXPECT_EQ(c.cell.y, 6.0f);
    EXPECT_EQ(c.facing, kDirRight);
    // Up column 8 to (8, 2): right is out of range until the player is 4 above and 3 right; then one
    // step up to (5, 5), where he stands diagonal again.
    walk(kKeyUp, 8, 2);
    EXPECT_EQ(c.cell.x, 5.0f);
    EXPECT_EQ(c.cell.y, 5.0f);
    EXPECT_EQ(c.facing, kDirUp);
    // Left along row 2 to (2, 2): up to row 4 (the range's edge), then left to (4, 4) once the player is
    // further left than up.
    walk(kKeyLeft, 2, 2);
    EXPECT_EQ(c.cell.x, 4.0f);
    EXPECT_EQ(c.cell.y, 4.0f);
    EXPECT_EQ(c.facing, kDirLeft);
    EXPECT_EQ(steps, 2 + 1 + 2) << "every step was seen";
    Shot("25_field_house_companion_follows");
}

}  // namespace
