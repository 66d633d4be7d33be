// What the step logic starts: talks and prompts on confirm by the class of the faced object or cell,
// warps, return points and touch triggers on a newly entered cell and never again while the player
// stands there, and field items used from the bag or by a script's opcode 47.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/text_tables.h"
#include "field/builtin_programs.h"
#include "field/town_tables.h"
#include "tests/field/event_harness.h"
#include "tools/mkdata/field_objects_gen.h"

namespace event_test {
namespace {

// The one map number all these tests write and load.
constexpr int kStepMap = 1;
// The index into key_config.key_code whose key Confirm holds down.
constexpr int kConfirm = 5;

// An object record to place: its id is written on the map's object layer at (x, y), and active is
// set with SetMapObjectActive before the map loads.
struct Placed {
    int id, x, y;
    mkdata::ObjectPlan plan;
    bool active = true;
};
using CellCode = std::array<int, 3>;  // x, y, pass code

// A solid object that runs program on confirm, or on entry when touch is nonzero; a wander of 255
// and move type 1 come with every figure.
mkdata::ObjectPlan Figure(int program, int touch = 0) {
    mkdata::ObjectPlan p;
    p.graphic = 0, p.move_type = 1, p.wander = 255, p.program = static_cast<std::uint16_t>(program);
    p.solid = 1, p.touch_trigger = static_cast<std::uint8_t>(touch);
    return p;
}
// A warp keeps its destination in program, its arrival id in alias and its wipe in solid: Warp(9,
// 31, 1) starts opcode 4 with a0 9, a1 31 and a3 1.
mkdata::ObjectPlan Warp(int map, int alias, int wipe) {
    mkdata::ObjectPlan p;
    p.program = static_cast<std::uint16_t>(map), p.alias = static_cast<std::uint16_t>(alias);
    p.solid = static_cast<std::uint8_t>(wipe);
    return p;
}

class StepTriggers : public EventTest {
protected:
    // A 20 x 15 map of ground with the pass codes and objects given, loaded; the player on (5, 5)
    // facing right, free, his cell already checked.
    void UseStepMap(const std::vector<Placed>& objects, const std::vector<CellCode>& codes = {}) {
        std::vector<std::pair<int, mkdata::ObjectPlan>> records;
        for (const Placed& o : objects) {
            records.push_back({o.id, o.plan});
            // Set before LoadMap, so the load reads each object's flag.
            SetMapObjectActive(kStepMap, o.id, o.active);
        }
        WriteMap(kStepMap, 20, 15, SetOne(), [&](mkdata::FieldMapWriter& m) {
            for (const Placed& o : objects) m.Set(10, o.x, o.y, static_cast<std::uint16_t>(o.id));
            for (const CellCode& c : codes) m.Set(8, c[0], c[1], static_cast<std::uint16_t>(c[2]));
        });
        // The objects' plans go to the map's obs file, and only the ids go to its cells.
        WriteGameFile(mkdata::MapFilePath(kStepMap, "obs"), mkdata::ObsFileOf(records));
        LoadMap(kStepMap);
        // loaded_map_id is set apart from LoadMap: the return point test reads the town bit of
        // this map.
        loaded_map_id = kStepMap;
        ResetEventState();
        std::memset(object_talked, 0, sizeof(object_talked));
        player_locked = 0;
        // last_cell equal to cell makes the first UpdatePlayerStep see no newly entered cell;
        // tests that want an arrival set last_cell elsewhere.
        field_player.cell = field_player.last_cell = {5.0f, 5.0f};
        field_player.pixel = {5 * 16 + 8.0f, 5 * 16 + 8.0f};
        field_player.facing = 3;
        field_player.mode = kModeWalk;
        field_player.action = 0, field_player.action_frames = 0;
        // One pending check; the arrival test expects it back to 0 after a step frame.
        field_player.step_check_count = 1;
        // 50 makes a counted step show as 49.
        field_player.steps_to_encounter = 50;
        TakeSounds();
    }
    // One frame of the step logic with confirm just pressed.
    static void Confirm() {
        // Held only for this one frame, so no later UpdatePlayerStep sees confirm still down.
        key_hold[key_config.key_code[kConfirm]] = 1;
        UpdatePlayerStep();
        key_hold[key_config.key_code[kConfirm]] = 0;
    }
    static const EventInstruction& Slot(int slot) { return event_page.instructions[slot]; }
    // True when the object's first queued action is 21, the turn toward the player.
    static bool QueuedTurn(int id) {
        const MapObject& o = field_objects[id];
        return o.queue_count > 0 && o.queue_action[0] == 21;
    }
};

// Confirm at the faced cell (6, 5), by what is there.
TEST_F(StepTriggers, ConfirmStartsATalkOrPromptByWhatIsFaced) {
    // Script 700 opens with opcode 5, which lets the object turn; 701 opens with opcode 2, which
    // keeps its facing.
    WriteScript(700, PageBytes({Op(5, 33), Op(0)}));
    WriteScript(701, PageBytes({Op(2, 13, 1, 1), Op(0)}));
    struct Row {
        const char* name;
        std::vector<Placed> objects;
        std::vector<CellCode> codes;
        int talk;       // 1: a talk starts, 2: a prompt, 0: nothing
        int owner, op, a0;  // the program's owner and first instruction
        int turns;      // the object queued to face the player (-1: no object)
    };
    // The object rows sort by id range: 1 to 255 run their own script with themselves as owner,
    // 256 to 511 run talk program with owner 0, 512 to 767 start opcode 13 with the program, 768
    // to 892 start nothing.
    const Row rows[] = {
        {"object 1-255 loads its script and turns", {{100, 6, 5, Figure(700)}}, {}, 1, 100, 5, 33, 1},
        {"a script opening with opcode 2 keeps the object's facing", {{101, 6, 5, Figure(701)}}, {}, 1, 101, 2, 13, 0},
        {"256-511: the talk program", {{300, 6, 5, Figure(57)}}, {}, 1, 0, 5, 57, 1},
        {"512-767: the handler battle program", {{600, 6, 5, Figure(7)}}, {}, 1, 600, 13, 7, 1},
        {"an inactive warp: talk 1", {{900, 6, 5, Warp(2, 0, 0), false}}, {}, 1, 0, 5, 1, -1},
        {"an active warp: nothing", {{900, 6, 5, Warp(2, 0, 0)}}, {}, 0, 0, 0, 0, -1},
        {"a touch-trigger object below 256 is passed over", {{120, 6, 5, Figure(700, 1)}}, {}, 0, 0, 0, 0, 0},
        {"an object with program 0 is passed over", {{130, 6, 5, Figure(0)}}, {}, 0, 0, 0, 0, 0},
        {"768-892 start nothing", {{800, 6, 5, Figure(700)}}, {}, 0, 0, 0, 0, -1},
        {"plain ground does not reach grass", {{100, 6, 5, Figure(700)}}, {{6, 5, 1}}, 0, 0, 0, 0, 0},
        {"grass does not reach plain ground", {{100, 6, 5, Figure(700)}}, {{5, 5, 1}}, 0, 0, 0, 0, 0},
        {"boat water from land: the boat prompt", {}, {{6, 5, 8}}, 2, 0, 22, 584, -1},
        {"boat water from grass: nothing", {}, {{6, 5, 8}, {5, 5, 1}}, 0, 0, 0, 0, -1},
        {"a code-9 cell: talk 4", {}, {{6, 5, 9}}, 2, 0, 5, 4, -1},
        {"a code-9 cell from grass: nothing", {}, {{6, 5, 9}, {5, 5, 1}}, 0, 0, 0, 0, -1},
    };
    // Every row rebuilds the map and event state, so no row sees another's events, talks or
    // sounds.
    for (const Row& r : rows) {
        UseStepMap(r.objects, r.codes);
        Confirm();
        if (r.talk == 0) {
            EXPECT_EQ(event_running, 0) << r.name;
            EXPECT_EQ(player_locked, 0) << r.name;
            // When nothing starts, no faced object may have queued its turn either.
            if (!r.objects.empty()) {
                EXPECT_FALSE(QueuedTurn(r.objects[0].id)) << r.name;
            }
            continue;
        }
        // A start locks the player and takes both pending flags, so nothing is left to start next
        // frame.
        EXPECT_EQ(event_running, 1) << r.name;
        EXPECT_EQ(player_locked, 1) << r.name;
        EXPECT_EQ(talk_pending, 0) << r.name;
        EXPECT_EQ(prompt_pending, 0) << r.name;
        EXPECT_EQ(event_owner, r.owner) << r.name;
        EXPECT_EQ(Slot(0).opcode, r.op) << r.name;
        EXPECT_EQ(Slot(0).a0, r.a0) << r.name;
        EXPECT_EQ(TakeSounds(), std::vector<int>{3}) << r.name << ": the confirm sound";
        // -1 rows have no object to turn or mark talked.
        if (r.turns >= 0) {
            EXPECT_EQ(QueuedTurn(r.objects[0].id), r.turns == 1) << r.name;
            EXPECT_EQ(object_talked[r.objects[0].id], 1) << r.name;
        }
    }
}

TEST_F(StepTriggers, ANewCellStartsItsWarpReturnPointOrTouchTriggerOnce) {
    // Script 702's first talk has no_wait set; 703's has not.
    WriteScript(702, PageBytes({Op(5, 33, 0, 0, 0, 0, /*no_wait*/ 1), Op(0)}));
    WriteScript(703, PageBytes({Op(5, 33), Op(0)}));
    struct Row {
        const char* name;
        Placed object;
        // started: an event runs; locked: the player is held; counted: the step came off
        // steps_to_encounter.
        bool started, locked, counted;
        int op, a0, a1, a3;
    };
    const Row rows[] = {
        {"a warp with its alias and wipe", {900, 5, 5, Warp(9, 31, 1)}, true, true, false, 4, 9, 31, 1},
        {"a warp without alias arrives on the same id", {1000, 5, 5, Warp(24, 0, 0)}, true, true, false, 4, 24, 1000, 0},
        {"a touch trigger with no_wait: the step still counts", {120, 5, 5, Figure(702, 1)}, true, false, true, 5, 33, 0, 0},
        {"a touch trigger without no_wait locks", {121, 5, 5, Figure(703, 1)}, true, true, false, 5, 33, 0, 0},
        {"a touch trigger of program 0 is plain ground", {122, 5, 5, Figure(0, 1)}, false, false, true, 0, 0, 0, 0},
        {"a return point", {894, 5, 5, mkdata::ObjectPlan{}}, false, false, true, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        UseStepMap({r.object});
        // Cleared so that only the return point row sets the town bit and place_map.
        std::memset(player_state.visited_places, 0, sizeof(player_state.visited_places));
        player_state.place_map = 0;
        // A last cell apart from the current one makes (5, 5) a newly entered cell.
        field_player.last_cell = {4.0f, 5.0f};  // just arrived
        UpdatePlayerStep();
        EXPECT_EQ(field_player.step_check_count, 0) << r.name;
        EXPECT_EQ(CheckStepEvents(), r.started) << r.name;
        EXPECT_EQ(event_running, r.started ? 1 : 0) << r.name;
        EXPECT_EQ(player_locked, r.locked ? 1 : 0) << r.name;
        // A step with a locking event is not counted, while a no_wait touch, plain ground or a
        // return point takes it from 50 to 49.
        EXPECT_EQ(field_player.steps_to_encounter, r.counted ? 49 : 50) << r.name;
        if (r.started) {
            EXPECT_EQ(Slot(0).opcode, r.op) << r.name;
            EXPECT_EQ(Slot(0).a0, r.a0) << r.name;
            EXPECT_EQ(Slot(0).a1, r.a1) << r.name;
            EXPECT_EQ(Slot(0).a3, r.a3) << r.name;
            // Owners are ids below 1024: warp 1000 runs with owner 0.
            EXPECT_EQ(event_owner, r.object.id < 1024 ? r.object.id : 0) << r.name;
        }
        EXPECT_EQ(IsMapTownBitSet(kStepMap), r.object.id == 894) << r.name;
        EXPECT_EQ(player_state.place_map, r.object.id == 894 ? kStepMap : 0) << r.name;
        // Standing on: never again.
        ResetEventState();
        player_locked = 0;
        UpdatePlayerStep();
        EXPECT_FALSE(CheckStepEvents()) << r.name << ": standing still";
        EXPECT_EQ(event_running, 0) << r.name;
    }
    // Leaving and coming back triggers again.
    UseStepMap({{121, 5, 5, Figure(703, 1)}});
    field_player.last_cell = {4.0f, 5.0f};
    UpdatePlayerStep();
    EXPECT_TRUE(CheckStepEvents());
    ResetEventState();
    player_locked = 0;
    // Moving the cell by hand, with no action, gives the step logic a new cell, and coming back to
    // (5, 5) starts the trigger again.
    field_player.cell = {6.0f, 5.0f};
    UpdatePlayerStep();
    CheckStepEvents();
    field_player.cell = {5.0f, 5.0f};
    UpdatePlayerStep();
    EXPECT_TRUE(CheckStepEvents()) << "back on the cell";
}

// A cell's event starts once on arrival; a player who then stands there frame after frame, through the
// step logic and the player's own update as the field runs them, never starts it again, and the one
// step is counted once.
TEST_F(StepTriggers, StandingStillNeverStartsTheCellAgain) {
    // The same two scripts as the arrival test, one with no_wait and one without.
    WriteScript(702, PageBytes({Op(5, 33, 0, 0, 0, 0, /*no_wait*/ 1), Op(0)}));
    WriteScript(703, PageBytes({Op(5, 33), Op(0)}));
    struct Row {
        const char* name;
        Placed object;
        bool started;
        // Steps left after 400 standing frames: 49 only where the arrival step was counted.
        int steps_after;
    };
    const Row rows[] = {
        {"a warp", {900, 5, 5, Warp(9, 31, 1)}, true, 50},
        {"a touch trigger", {121, 5, 5, Figure(703, 1)}, true, 50},
        {"a touch trigger with no_wait", {120, 5, 5, Figure(702, 1)}, true, 49},
        {"plain ground", {122, 9, 9, Figure(0, 1)}, false, 49},
    };
    for (const Row& r : rows) {
        UseStepMap({r.object});
        field_player.last_cell = {4.0f, 5.0f};  // just arrived
        UpdatePlayerStep();
        EXPECT_EQ(CheckStepEvents(), r.started) << r.name;
        ResetEventState();
        player_locked = 0;
        // 400 frames run the step logic and the player update in field order; ASSERT ends the row
        // on its first start.
        for (int frame = 1; frame <= 400; ++frame) {
            UpdatePlayerStep();
            UpdatePlayer();
            ASSERT_EQ(event_running, 0) << r.name << ": frame " << frame;
            ASSERT_EQ(player_locked, 0) << r.name << ": frame " << frame;
        }
        EXPECT_EQ(field_player.steps_to_encounter, r.steps_after) << r.name;
        EXPECT_EQ(field_player.cell.x, 5.0f) << r.name;
        EXPECT_EQ(field_player.cell.y, 5.0f) << r.name;
    }
}

// Items through opcode 47: the script marks the item used, the next frame's step logic runs it.
TEST_F(StepTriggers, FieldItemsRunTheirProgramsInTheNextFrame) {
    struct Row {
        const char* name;
        int item;
        std::vector<CellCode> codes;
        // repel_steps is the count given, op and a0 the first instruction started, se the sound
        // (-1: none).
        int repel_steps, op, a0, se;
        bool locked, removes;
    };
    const Row rows[] = {
        {"repel 10", 10, {}, 100, 5, 6, 8, false, true},
        {"repel 11", 11, {}, 200, 5, 6, 8, false, true},
        {"repel 12", 12, {}, 250, 5, 6, 8, false, true},
        {"579 travels", 579, {}, 0, 1, 23, -1, true, false},
        {"581 toggles fast mode", 581, {}, 0, 1, 11, -1, true, false},
        {"581 where it cannot: talk 5", 581, {{5, 5, 11}}, 0, 5, 5, -1, true, false},
        {"584 facing boat water boards", 584, {{6, 5, 8}}, 0, 1, 18, -1, true, false},
        {"584 facing land: talk 5", 584, {}, 0, 5, 5, -1, true, false},
        {"any other item: talk 5", 65, {}, 0, 5, 5, -1, false, false},
    };
    for (const Row& r : rows) {
        UseStepMap({}, r.codes);
        std::memset(player_state.item_counts, 0, sizeof(player_state.item_counts));
        // Three of the item are held, so a repel taking one leaves 2 and any other leaves 3.
        ASSERT_EQ(AddItem(3, r.item), 0) << r.name;
        field_player.repel_steps = 0;
        Start({Op(47, r.item)});
        Frame();
        EXPECT_EQ(field_player.item_used, 1) << r.name;
        EXPECT_EQ(field_player.used_item, r.item) << r.name;
        // Opcode 47 only marks the item; the program runs after the script is gone.
        ASSERT_EQ(event_running, 0) << r.name << ": the script ended first";
        // Cleared so that only a repel's copy of its item name shows here.
        message_arg[0] = '\0';
        UpdatePlayerStep();
        EXPECT_EQ(field_player.item_used, 0) << r.name;
        EXPECT_EQ(event_running, 1) << r.name;
        EXPECT_EQ(Slot(0).opcode, r.op) << r.name;
        EXPECT_EQ(Slot(0).a0, r.a0) << r.name;
        EXPECT_EQ(player_locked, r.locked ? 1 : 0) << r.name;
        EXPECT_EQ(field_player.repel_steps, r.repel_steps) << r.name;
        // The message names repels, but rows with removes false expect all three kept.
        EXPECT_EQ(GetItemCount(r.item), r.removes ? 2 : 3) << r.name << ": one repel used";
        if (r.se >= 0) {
            EXPECT_EQ(TakeSounds(), std::vector<int>{r.se}) << r.name;
            EXPECT_EQ(field_player.repel_item, r.item) << r.name;
            EXPECT_STREQ(message_arg, GetTableString(r.item, GetItemTable().name)) << r.name;
        }
    }
}

// A repel runs out on a counted step: the next frame tells so and asks about another while one is held.
TEST_F(StepTriggers, TheRepelEndsOnItsLastCountedStep) {
    UseStepMap({});
    std::memset(player_state.item_counts, 0, sizeof(player_state.item_counts));
    // One of item 11 is held, so the end asks about another.
    ASSERT_EQ(AddItem(1, 11), 0);
    // One step left: the counted step from (4, 5) brings it to its end.
    field_player.repel_steps = 1;
    field_player.repel_item = 11;
    field_player.last_cell = {4.0f, 5.0f};
    UpdatePlayerStep();
    EXPECT_FALSE(CheckStepEvents());
    EXPECT_EQ(field_player.repel_ended, 1);
    // No encounter is due on the repel's last step.
    EXPECT_EQ(field_player.encounter_due, 0);
    // The next frame takes repel_ended and starts talk 7, then opcode 22 with item 11, and leaves
    // repel_steps at -1.
    UpdatePlayerStep();
    EXPECT_EQ(field_player.repel_ended, 0);
    EXPECT_EQ(field_player.repel_steps, -1);
    ASSERT_EQ(event_running, 1);
    EXPECT_EQ(Slot(0).opcode, 5);
    EXPECT_EQ(Slot(0).a0, 7);
    EXPECT_EQ(Slot(1).opcode, 22);
    EXPECT_EQ(Slot(1).a0, 11);
    EXPECT_STREQ(message_arg, GetTableString(11, GetItemTable().name));
}

}  // namespace
}  // namespace event_test
