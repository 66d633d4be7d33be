// The player's step logic: the steps between encounters, the wild doll's pick, which cells count, the
// repel, and how held keys become the next action (turns, runs, pause, currents and ice).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "app/action_input.h"
#include "data/data_tables.h"
#include "tests/field/field_fixture.h"

namespace {

using field_test::FieldTest;

// Pinned draws of the field's random hook: each call takes the next value and records its bound.
std::deque<int> pinned;
// Every bound asked for is recorded, so tests check how many draws a call made and over what
// range.
std::vector<int> bounds;
// An empty queue returns 0, so draws a test did not pin act as draw 0.
int PinnedRandom(int n) {
    bounds.push_back(n);
    if (pinned.empty()) return 0;
    const int v = pinned.front();
    pinned.pop_front();
    return v;
}

class PlayerStep : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The real hook is kept in saved_random_ and put back in TearDown.
        saved_random_ = field_random;
        field_random = PinnedRandom;
        pinned.clear();
        bounds.clear();
        std::memset(&player_state, 0, sizeof(player_state));
        // The default key config gives Hold a key code for each action index.
        SetDefaultKeyConfig(&key_config);
        std::memset(key_hold, 0, sizeof(key_hold));
    }
    void TearDown() override {
        field_random = saved_random_;
        std::memset(key_hold, 0, sizeof(key_hold));
        FieldTest::TearDown();
    }
    // key_hold holds a frame count, and the tests treat a smaller count as pressed more recently:
    // with 40 and 3, the key held 3 frames is the last pressed.
    static void Hold(int action, int frames) { key_hold[key_config.key_code[action]] = frames; }
    // Puts the player at the centre of a 16-pixel cell, e.g. cell (5, 5) gives pixel (88, 88),
    // standing and walking with no action, animation or queued moves.
    static void Stand(float x, float y, int facing) {
        field_player.cell = {x, y};
        field_player.last_cell = {x, y};
        field_player.pixel = {x * 16 + 8, y * 16 + 8};
        field_player.facing = static_cast<std::uint8_t>(facing);
        field_player.action = 0;
        field_player.action_frames = field_player.anim_frames = 0;
        field_player.queue_count = field_player.queue_next = 0;
        field_player.mode = kModeWalk;
    }
    // One field frame of the player: step logic, then the action with its step checks.
    static void PlayerFrame() {
        UpdatePlayerStep();
        UpdatePlayer();
    }
    int (*saved_random_)(int) = nullptr;
};

// One draw over 0-24 gives (r > 12 ? r / 2 : r) + 2 steps. Draws 0-12 give 2-14 and draws 13-24
// give 8-14, so the middle counts come up two or three times. For example, 9 comes from draws 7,
// 14 and 15.
TEST_F(PlayerStep, StepsBetweenEncountersOverEveryDraw) {
    WriteMap(500, 8, 8, SetOne(), [](mkdata::FieldMapWriter&) {});
    LoadMap(500);
    bounds.clear();
    std::map<int, int> counts;
    for (int r = 0; r <= 24; ++r) {
        pinned = {r};
        RollEncounterSteps();
        const int want = (r > 12 ? r / 2 : r) + 2;
        EXPECT_EQ(field_player.steps_to_encounter, want) << "draw " << r;
        ++counts[field_player.steps_to_encounter];
    }
    const std::map<int, int> expected = {{2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 1},  {7, 1}, {8, 2},
                                         {9, 3},  {10, 3}, {11, 3}, {12, 3}, {13, 3}, {14, 2}};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(bounds, std::vector<int>(25, 24)) << "one draw of 0-24 each";

    // Draw 24 would give 14 steps; with encounter_anywhere set it gives 18.
    map_attributes.encounter_anywhere = 1;
    pinned = {24};
    RollEncounterSteps();
    EXPECT_EQ(field_player.steps_to_encounter, 12 + 6) << "encounters anywhere: 4 more";
    DollCore lead = EmptyDollCore();
    lead.species = 1;
    lead.accessory = 337;
    SetPartyDoll(0, &lead);
    // Draw 0 gives 2 steps, plus 4 because encounter_anywhere is still set, and the lead doll's
    // accessory then triples the 6 to 18.
    pinned = {0};
    RollEncounterSteps();
    EXPECT_EQ(field_player.steps_to_encounter, 3 * 6) << "tripled by the lead doll's accessory 337";
}

TEST_F(PlayerStep, PickingTheWildDoll) {
    std::vector<std::pair<int, mkdata::ChipPlan>> chips = mkdata::SampleChips();
    WriteGameFile("dat\\vh_dat3\\map\\chip\\001.chp", mkdata::ChipFile(chips));
    mkdata::MapHeadPlan head = SetOne();
    // Each entry is read as species, base level, style and weight. The land weights 50, 25, 10 and
    // 10 cover slot draws 0-49, 50-74, 75-84 and 85-94, so draw 10 gives 5, 60 gives 6, 80 gives
    // 7, 90 gives 8 and 99 gives nothing.
    head.land[0] = {5, 10, 0, 50};
    head.land[1] = {6, 100, 0, 25};
    head.land[2] = {7, 0, 0, 10};
    head.land[3] = {8, 10, 3, 10};  // style 3: the species has no such form; slots 95-99 stay empty
    head.water[0] = {9, 20, 1, 100};
    WriteMap(501, 10, 10, head, [](mkdata::FieldMapWriter& m) {
        m.Set(0, 1, 1, mkdata::kChipGrass);  // land
        m.Set(0, 2, 1, mkdata::kChipGrass);  // land and water
        m.Set(1, 2, 1, mkdata::kChipWater);
        m.Set(4, 3, 1, mkdata::kChipWater);  // water on level 1 only
    });
    LoadMap(501);
    // Giving every species a form for style 0, and species 9 one for style 1, lets the water
    // entry's style 1 resolve; species 8's form 3 is cleared, so its style 3 entry fails.
    for (int s : {5, 6, 7, 8, 9}) GetSpeciesRecord(static_cast<std::uint16_t>(s))->forms[0].style_kind = 1;
    GetSpeciesRecord(9)->forms[1].style_kind = 2;
    GetSpeciesRecord(8)->forms[3].style_kind = 0;
    struct Row {
        const char* name;
        float x, y;
        int level, mode, anywhere;
        std::deque<int> draws;
        bool found;
        int species, draw_count;
        int want_level;
    } rows[] = {
        {"grass: land list", 1, 1, 0, kModeWalk, 0, {10, 1}, true, 5, 2, 10},
        {"level varies by one", 1, 1, 0, kModeWalk, 0, {10, 0}, true, 5, 2, 11},
        {"water beats land", 2, 1, 0, kModeWalk, 0, {0, 2}, true, 9, 2, 19},
        {"plain ground: nothing", 5, 5, 0, kModeWalk, 0, {10}, false, 0, 1, -1},
        {"anywhere: land on plain ground", 5, 5, 0, kModeWalk, 1, {60, 1}, true, 6, 2, 100},
        {"anywhere, but not on the boat", 5, 5, 0, kModeBoat, 1, {60}, false, 0, 1, -1},
        {"level 101 is no battle", 5, 5, 0, kModeWalk, 1, {60, 0}, false, 6, 2, -1},
        {"base 0 gives level 1", 1, 1, 0, kModeWalk, 0, {80, 0}, true, 7, 2, 1},
        {"base 0 gives level 0: none", 1, 1, 0, kModeWalk, 0, {80, 1}, false, 7, 2, -1},
        {"base 0 wraps to 255: none", 1, 1, 0, kModeWalk, 0, {80, 2}, false, 7, 2, -1},
        {"a style without a form", 1, 1, 0, kModeWalk, 0, {90, 1}, false, 8, 2, -1},
        {"an empty slot", 1, 1, 0, kModeWalk, 0, {99, 1}, false, 0, 2, -1},
        {"the player's level picks the chips", 3, 1, 1, kModeWalk, 0, {0, 1}, true, 9, 2, 20},
        {"level 2", 1, 1, 2, kModeWalk, 0, {}, false, -1, 0, -1},
        {"off the map", 10, 1, 0, kModeWalk, 0, {}, false, -1, 0, -1},
    };
    for (const Row& r : rows) {
        map_attributes.encounter_anywhere = static_cast<std::uint8_t>(r.anywhere);
        field_player.mode = static_cast<std::uint8_t>(r.mode);
        pinned = r.draws;
        bounds.clear();
        std::uint16_t species = 0xFFFF;
        std::uint8_t style = 0, level = 0;
        // Plain ground without encounter_anywhere, or on the boat, stops after the slot draw;
        // level 2 and a cell off the map stop before any draw.
        EXPECT_EQ(PickEncounter(r.x, r.y, &species, &style, &level, r.level), r.found) << r.name;
        EXPECT_EQ(static_cast<int>(bounds.size()), r.draw_count) << r.name;
        if (r.draw_count >= 1) {
            EXPECT_EQ(bounds[0], 99) << r.name;
        }
        if (r.species >= 0 && r.draw_count == 2) {
            EXPECT_EQ(species, r.species) << r.name;
        }
        if (r.found) {
            EXPECT_EQ(level, r.want_level) << r.name;
        }
    }
    std::uint16_t species;
    std::uint8_t level;
    // A null style output makes the pick fail even on a grass cell.
    EXPECT_FALSE(PickEncounter(1, 1, &species, nullptr, &level, 0)) << "an output missing";
}

TEST_F(PlayerStep, StepsCountOnlyOnGroundGrassAndWaterAndTheRepelRunsOut) {
    WriteMap(502, 12, 12, SetOne(), [](mkdata::FieldMapWriter& m) {
        // Pass codes go in with Set's first argument 8, and GetPassCode reads them back with 0. x
        // from 1 to 9 gets code x - 1, and x = 10 gets 11.
        for (int x = 1; x < 11; ++x) m.Set(8, x, 1, static_cast<std::uint16_t>(x < 10 ? x - 1 : 11));
    });
    LoadMap(502);
    // Cells (1, 1) to (10, 1) hold codes 0-8 and 11: the player is put on each in turn.
    for (int x = 1; x < 11; ++x) {
        const int code = GetPassCode(0, static_cast<float>(x), 1.0f);
        Stand(static_cast<float>(x), 1.0f, 1);
        // Clearing step_check_count lets the next call count this cell once.
        field_player.step_check_count = 0;
        field_player.steps_to_encounter = 50;
        field_player.mode = kModeWalk;
        CheckStepEvents();
        CheckStepEvents();  // a second call on the same cell counts nothing
        // Only codes 0, 1 and 8 take a step off the count.
        const bool counts = code == 0 || code == 1 || code == 8;
        EXPECT_EQ(field_player.steps_to_encounter, counts ? 49 : 50) << "code " << code;
    }
    // A repel of 100 set directly: the steps go on counting; the 100th ends it with a fresh count.
    Stand(1, 1, 1);
    // With 1000 steps to go, no fresh count comes from running down. The repel's end on step 100
    // sets repel_ended, clears encounter_due and rolls a fresh count; pinning draw 0 each step
    // makes that roll 2, and the same step then takes it to 1.
    field_player.repel_steps = 100;
    field_player.steps_to_encounter = 1000;
    field_player.encounter_due = 1;
    for (int step = 1; step <= 100; ++step) {
        field_player.step_check_count = 0;
        pinned = {0};
        CheckStepEvents();
        if (step < 100) {
            EXPECT_EQ(field_player.repel_ended, 0) << "step " << step;
        }
    }
    EXPECT_EQ(field_player.repel_ended, 1);
    EXPECT_EQ(field_player.repel_steps, 0);
    EXPECT_EQ(field_player.encounter_due, 0);
    EXPECT_EQ(field_player.steps_to_encounter, 2 - 1) << "a fresh count (draw 0: 2), then this step counted";
}

TEST_F(PlayerStep, ADueEncounterWaitsWhileARepelRuns) {
    mkdata::MapHeadPlan head = SetOne();
    head.land[0] = {5, 10, 0, 100};
    WriteMap(503, 8, 8, head, [](mkdata::FieldMapWriter& m) { m.Set(0, 2, 2, mkdata::kChipGrass); });
    LoadMap(503);
    GetSpeciesRecord(5)->forms[0].style_kind = 1;
    Stand(2, 2, 1);
    field_player.encounter_due = 1;
    field_player.repel_steps = 3;
    // While repel_steps is nonzero, a due encounter stays due and no battle is built.
    UpdatePlayerStep();
    EXPECT_EQ(field_player.encounter_due, 1) << "waits";
    field_player.repel_steps = 0;
    // Slot draw 0 picks species 5 (weight 100), and level draw 1 gives 10 + 1 - 1 = 10; both land
    // in the first instruction of event_page as a wild battle.
    pinned = {0, 1};
    UpdatePlayerStep();
    EXPECT_EQ(field_player.encounter_due, 0);
    const EventInstruction& battle = event_page.instructions[0];
    EXPECT_EQ(battle.opcode, 12) << "the wild battle program";
    EXPECT_EQ(battle.a0, 5);
    EXPECT_EQ(battle.a3, 0) << "style";
    EXPECT_EQ(battle.a4, 10) << "level";
}

TEST_F(PlayerStep, HeldKeysBecomeTheNextAction) {
    WriteMap(504, 12, 12, SetOne(), [](mkdata::FieldMapWriter& m) {
        // Pass code 3 at (6, 8) blocks the step down from (6, 7).
        m.Set(8, 6, 8, 3);  // a wall below (6, 7)
    });
    LoadMap(504);
    // The most recently pressed of two held directions wins.
    Stand(5, 5, 3);
    // Action 0 moves down and action 2 moves right. The action results are 13 for a walk, 2 for a
    // turn, 14 for a run and 1 for a bump.
    Hold(0, 40), Hold(2, 3);
    PlayerFrame();
    EXPECT_EQ(field_player.action, 13) << "right was pressed last and is the facing: a walk";
    EXPECT_EQ(field_player.facing, 3);
    Stand(5, 5, 3);
    // Down is not the facing, so the first frame only turns the player to facing 1 and keeps the
    // cell.
    Hold(0, 2), Hold(2, 40);
    PlayerFrame();
    EXPECT_EQ(field_player.action, 2) << "down pressed last, not the facing: a turn first";
    EXPECT_EQ(field_player.facing, 1);
    EXPECT_EQ(field_player.cell.y, 5.0f);
    Hold(2, 0);
    // Run held: a run; in fast mode the same key walks.
    for (int mode : {kModeWalk, kModeFast}) {
        Stand(5, 5, 1);
        field_player.mode = static_cast<std::uint8_t>(mode);
        // Action 6 is run; the loop checks that in kModeFast the run key gives a walk (13) instead
        // of a run (14).
        Hold(0, 5), Hold(6, 5);
        PlayerFrame();
        EXPECT_EQ(field_player.action, mode == kModeFast ? 13 : 14) << "mode " << mode;
    }
    Hold(6, 0);
    // A wall: a bump.
    Stand(6, 7, 1);
    Hold(0, 5);
    PlayerFrame();
    EXPECT_EQ(field_player.action, 1);
    EXPECT_EQ(field_player.cell.y, 7.0f);
    Hold(0, 0);
    // The pause key in the middle of a step does nothing; standing it opens the pause menu.
    Stand(5, 5, 1);
    Hold(0, 5);
    PlayerFrame();
    // A nonzero action_frames shows the step is still in progress when the pause key (action 12)
    // is pressed.
    ASSERT_NE(field_player.action_frames, 0);
    Hold(0, 0);
    Hold(12, 1);
    TakeSounds();
    PlayerFrame();
    EXPECT_TRUE(TakeSounds().empty()) << "no pause sound mid-step";
    Hold(12, 0);
    while (field_player.action_frames != 0) PlayerFrame();
    PlayerFrame();  // standing
    Hold(12, 1);
    PlayerFrame();
    const std::vector<int> sounds = TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 6), sounds.end()) << "the pause menu opens";
}

TEST_F(PlayerStep, CurrentsPushAndIceSlidesOrJumps) {
    WriteMap(505, 12, 12, SetOne(), [](mkdata::FieldMapWriter& m) {
        m.Set(8, 3, 3, 10);  // a current
        m.Set(8, 3, 4, 8);
        // Ice (code 15) fills rows 3-4 from x = 6 and rows 6-7 from x = 6 to 8. The later Sets
        // overwrite single cells with ledges: down at (9, 3) and right at (8, 6).
        m.Fill(8, 6, 3, 9, 4, 15);  // ice running right
        m.Set(8, 9, 3, 4);          // a ledge down at its end: not entered moving right
        m.Fill(8, 6, 6, 8, 7, 15);
        m.Set(8, 8, 6, 6);  // a ledge right
    });
    LoadMap(505);
    // Facing up on the current at (3, 3) in the boat, the step check queues a walk (13) facing
    // down.
    Stand(3, 3, 2);
    field_player.mode = kModeBoat;
    field_player.step_check_count = 0;
    CheckStepEvents();
    ASSERT_EQ(field_player.queue_count, 1);
    EXPECT_EQ(field_player.queue_code[0], 13);
    EXPECT_EQ(field_player.queue_facing[0], 1) << "pushed one cell down";
    Stand(6, 3, 3);
    field_player.step_check_count = 0;
    CheckStepEvents();
    ASSERT_EQ(field_player.queue_count, 1);
    EXPECT_EQ(field_player.queue_code[0], 15) << "ice: a slide on";
    // From (8, 3) facing right, the cell ahead is the ledge down, which is not entered moving
    // right, so nothing is queued and the slide ends.
    Stand(8, 3, 3);
    field_player.step_check_count = 0;
    CheckStepEvents();
    EXPECT_EQ(field_player.queue_count, 0) << "the cell ahead refuses: the slide stops";
    // The ledge right at (8, 6) lies ahead of (7, 6), so the ice queues a jump (17) in place of a
    // slide (15).
    Stand(7, 6, 3);
    field_player.step_check_count = 0;
    CheckStepEvents();
    ASSERT_EQ(field_player.queue_count, 1);
    EXPECT_EQ(field_player.queue_code[0], 17) << "a ledge ahead: a jump";
}

}  // namespace
