// The event interpreter: what each field opcode changes and in which frame the program moves on, the
// frame budget of a stuck program, chained scripts and one that chains to itself, and the cut-scene bars
// and map-name banner over frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/message_window.h"
#include "app/sound.h"
#include "field/camera_scroll.h"
#include "menus/doll_menu.h"
#include "tests/field/event_harness.h"

namespace {

using event_test::EventTest;
using event_test::Op;
using event_test::ResetEventState;

// Indices of actions in key_config, not raw key codes: Frame looks up each one's key in
// key_config.key_code and holds that key down for the single frame.
constexpr int kActDown = 0, kActConfirm = 5;
// Every parked slot requests this sound each frame it runs, so tests that read the sound list have
// to drop it.
constexpr int kParkSe = 50;
// An instruction that waits as long as the test wants: a sound whose request nobody takes.
const EventInstruction kPark = Op(24, kParkSe, 1);

// Each test in this fixture starts on map 1, loaded as UseMap loads it, with the player on (5, 5).
class EventOpcodes : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        UseMap();
    }
    // The program in slot 0 (and after), every later slot parked, so the slot a frame ends on shows
    // where the program went.
    static void StartParked(std::initializer_list<EventInstruction> program, int owner = 0) {
        // Start clears the page first, so every slot after the program holds opcode 0 until the
        // loop below puts a park there.
        Start(program, owner);
        for (int s = static_cast<int>(program.size()); s < kEventSlots; ++s)
            event_page.instructions[s] = kPark;
    }
    // Both conditions are needed: the program must have stopped, and the index must have run past
    // the last slot. A program stopped some other way would still have a lower index.
    static bool Ended() { return !event_running && event_index >= kEventSlots; }
};

// One frame of a one-instruction program: what it changes and where the program stands after it.
struct OneFrameRow {
    // Passed to SCOPED_TRACE, so a failed expectation names its row.
    const char* name;
    EventInstruction in;
    // Runs after the row's state is reset and before the program starts. It sets flags, items,
    // money or the party that the row relies on.
    std::function<void()> given;
    // Compared with kEventSlots: any value at or past it means the program must have ended and
    // unlocked the player. Any lower value is the slot the index must stand on.
    int slot_after;  // 1 = moved on, 32 = ended, else the jump target
    std::function<void()> check;
};

TEST_F(EventOpcodes, InstructionsThatFinishInTheirFirstFrame) {
    // Used as given or check by rows that need no setup or no extra test.
    const auto none = [] {};
    const std::vector<OneFrameRow> rows = {
        {"op 0 ends", Op(0), none, 32, none},
        {"op 6 sets flag 2", Op(6, 2, 1), none, 1, [] { EXPECT_TRUE(IsEventFlagSet(2)); }},
        {"op 6 clears flag 8191", Op(6, 8191, 0), [] { SetEventFlag(8191, true); }, 1,
         [] { EXPECT_FALSE(IsEventFlagSet(8191)); }},
        {"op 6 leaves flag 0", Op(6, 0, 1), none, 1, [] { EXPECT_FALSE(IsEventFlagSet(0)); }},
        {"op 6 leaves flag 1", Op(6, 1, 0), [] { SetEventFlag(1, true); }, 1,
         [] { EXPECT_TRUE(IsEventFlagSet(1)); }},
        {"op 6 refuses flag 8192", Op(6, 8192, 1), none, 1,
         [] {
             // Both arrays are checked byte by byte, so a write for the refused flag 8192 would
             // show in either one.
             for (std::uint8_t b : player_state.event_flags) EXPECT_EQ(b, 0);
             for (std::uint8_t b : player_state.operator_defeated) EXPECT_EQ(b, 0);
         }},
        {"op 7 with the flag clear goes on", Op(7, 300, 42), none, 1, none},
        {"op 7 refuses flag 8192", Op(7, 8192, 42), [] { player_state.operator_defeated[0] = 1; }, 1, none},
        {"op 9 with the flag set jumps", Op(9, 300, 5), [] { SetEventFlag(300, true); }, 5, none},
        {"op 9 with a1 = 33 ends", Op(9, 300, 33), [] { SetEventFlag(300, true); }, 32, none},
        {"op 9 with the flag clear goes on", Op(9, 300, 5), none, 1, none},
        {"op 9 refuses flag 8192", Op(9, 8192, 5), [] { player_state.operator_defeated[0] = 1; }, 1, none},
        {"op 15 marks handler 1023 defeated", Op(15, 1023, 1), none, 1,
         [] { EXPECT_TRUE(IsOperatorDefeated(1023)); }},
        {"op 15 clears a handler", Op(15, 40, 0), [] { player_state.operator_defeated[5] = 1; }, 1,
         [] { EXPECT_FALSE(IsOperatorDefeated(40)); }},
        {"op 21 removes a1 of item a0", Op(21, 10, 2),
         [] {
             // AddItem takes the count first: 5 of item 10, then 5 of item 2.
             AddItem(5, 10);
             AddItem(5, 2);
         },
         1,
         [] {
             // Item 10 loses a1 = 2 of its 5, leaving 3.
             EXPECT_EQ(GetItemCount(10), 3);
             // Item 2 shares its number with the removed count and stays at 5, which shows that a1
             // is read as a count, not an item.
             EXPECT_EQ(GetItemCount(2), 5);
         }},
        {"op 22 with enough goes on", Op(22, 10, 3, 7), [] { AddItem(3, 10); }, 1, none},
        {"op 22 below the count jumps", Op(22, 10, 4, 7), [] { AddItem(3, 10); }, 7, none},
        {"op 22 reads the count's low byte", Op(22, 10, 0x103, 7), [] { AddItem(3, 10); }, 1, none},
        {"op 22 with a2 = 33 ends", Op(22, 10, 1, 33), none, 32, none},
        {"op 27 facing down, a1 = 33 goes on", Op(27, 1024, 33, 6, 7, 8), [] { field_player.facing = 1; }, 1,
         none},
        {"op 27 facing right jumps to a3", Op(27, 1024, 33, 6, 7, 8), [] { field_player.facing = 3; }, 7,
         none},
        {"op 27 facing up jumps to a4", Op(27, 1024, 33, 6, 7, 8), [] { field_player.facing = 4; }, 8, none},
        {"op 27 facing 0 goes on", Op(27, 1024, 5, 6, 7, 8), [] { field_player.facing = 0; }, 1, none},
        {"op 27 facing 5 goes on", Op(27, 1024, 5, 6, 7, 8), [] { field_player.facing = 5; }, 1, none},
        {"op 30 white", Op(30, 1), none, 1,
         [] { EXPECT_EQ(transition_colour, KitPackColor(255, 255, 255)); }},
        {"op 30 black", Op(30, 0), [] { transition_colour = KitPackColor(255, 255, 255); }, 1,
         [] { EXPECT_EQ(transition_colour, KitPackColor(0, 0, 0)); }},
        {"op 30 other values change nothing", Op(30, 2),
         [] { transition_colour = KitPackColor(255, 255, 255); }, 1,
         [] { EXPECT_EQ(transition_colour, KitPackColor(255, 255, 255)); }},
        {"op 31 with enough dolls in the book goes on", Op(31, 2, 9),
         [] {
             // Two book entries. Op 31 with a0 = 2 goes on, and with a0 = 3 it jumps to a1.
             RegisterDollBook(5, 0);
             RegisterDollBook(6, 1);
         },
         1, none},
        {"op 31 with too few jumps", Op(31, 3, 9),
         [] {
             RegisterDollBook(5, 0);
             RegisterDollBook(6, 1);
         },
         9, none},
        {"op 31 with a1 = 33 ends", Op(31, 3, 33), none, 32, none},
        {"op 36 marks the loaded map, its world-map flag and the return point", Op(36, 0, 1, 1), none, 1,
         [] {
             // Map 0 stands for the loaded map 1, so bit 1 of byte 0 is set.
             EXPECT_EQ(+player_state.visited_places[0], 1 << 1);
             EXPECT_EQ(+player_state.world_map_flags, 1u);
             EXPECT_EQ(+player_state.place_map, 1);
         }},
        {"op 36 clears a town bit and keeps the return point", Op(36, 23, 0, 0),
         [] {
             // All bits start set, so only the cleared bit can change. Place 23 is byte 23 / 8 =
             // 2, bit 23 % 8 = 7.
             player_state.visited_places[2] = 0xff;
             // With a2 = 0 the return point must stay at this 9.
             player_state.place_map = 9;
         },
         1,
         [] {
             EXPECT_EQ(+player_state.visited_places[2], 0xff & ~(1 << 7));
             EXPECT_EQ(+player_state.place_map, 9);
         }},
        {"op 36 leaves maps from 512 alone", Op(36, 512, 1, 1), [] { player_state.place_map = 9; }, 1,
         [] {
             // For map 512 neither the return point nor any visited bit changes.
             EXPECT_EQ(+player_state.place_map, 9);
             for (std::uint8_t b : player_state.visited_places) EXPECT_EQ(b, 0);
         }},
        {"op 41 on a one-doll party jumps", Op(41, 6),
         [] {
             // A single doll cannot be released, so the program jumps to a0 = 6 and the party is
             // unchanged.
             SetParty({5});
             doll_menu_choice = 0;
         },
         6, [] { EXPECT_EQ(PartySpecies(0), 5); }},
        {"op 41 with no doll picked jumps", Op(41, 6),
         [] {
             // A choice of 255 means no doll was picked. This also jumps and keeps the party.
             SetParty({5, 6});
             doll_menu_choice = 255;
         },
         6, [] { EXPECT_EQ(PartySpecies(1), 6); }},
        {"op 41 releases the picked doll", Op(41, 6),
         [] {
             // Releasing slot 1 of three leaves species 5 and 7, with the party compacted into
             // slots 0 and 1.
             SetParty({5, 6, 7});
             doll_menu_choice = 1;
         },
         1,
         [] {
             EXPECT_EQ(PartySpecies(0), 5);
             EXPECT_EQ(PartySpecies(1), 7);
             EXPECT_EQ(CountPartyDolls(), 2);
         }},
        {"op 41 reads a0 alone: {41, 6, 1} releases the picked doll as {41, 6} does", Op(41, 6, 1),
         [] {
             // Same as the row above with a1 = 1; the same outcome shows that a1 is ignored.
             SetParty({5, 6, 7});
             doll_menu_choice = 1;
         },
         1,
         [] {
             EXPECT_EQ(PartySpecies(0), 5);
             EXPECT_EQ(PartySpecies(1), 7);
             EXPECT_EQ(CountPartyDolls(), 2);
         }},
        {"op 41 with a0 = 33 goes on after a refusal", Op(41, 33),
         [] {
             // The refusal jump to 33 goes on to slot 1 here. Ops 9, 22 and 31 end the program on
             // 33, while this op and op 44 move on.
             SetParty({5});
             doll_menu_choice = 0;
         },
         1, none},
        {"op 43 shows the money", Op(43), none, 1, [] { EXPECT_EQ(money_display_on, 1); }},
        {"op 43 hides the money", Op(43), [] { money_display_on = 1; }, 1,
         [] { EXPECT_EQ(money_display_on, 0); }},
        {"op 44 with enough money goes on", Op(44, 500, 9), [] { player_state.money = 500; }, 1, none},
        {"op 44 short of money jumps", Op(44, 501, 9), [] { player_state.money = 500; }, 9, none},
        {"op 44 with a1 = 33 goes on", Op(44, 501, 33), [] { player_state.money = 500; }, 1, none},
        {"op 44 reads a0 unsigned", Op(44, 40000, 9), [] { player_state.money = 39999; }, 9, none},
        {"op 45 takes money", Op(45, 300), [] { player_state.money = 500; }, 1,
         [] { EXPECT_EQ(+player_state.money, 200); }},
        {"op 45 below the money leaves exactly 0", Op(45, 501), [] { player_state.money = 500; }, 1,
         [] { EXPECT_EQ(+player_state.money, 0); }},
        {"op 45 gives money up to the cap", Op(45, 5, 1), [] { player_state.money = 9999997; }, 1,
         [] { EXPECT_EQ(+player_state.money, 9999999); }},
        {"op 46 does nothing", Op(46, 1, 2, 3), none, 1, none},
        {"op 49 does nothing", Op(49, 1, 2, 3), none, 1, none},
        {"op 255 does nothing", Op(255, 1, 2, 3), none, 1, none},
        {"op 47 marks the item used", Op(47, 581), none, 1,
         [] {
             // Both fields are zeroed before each row, so these values come from op 47 alone.
             EXPECT_EQ(field_player.item_used, 1);
             EXPECT_EQ(field_player.used_item, 581);
         }},
    };
    for (const OneFrameRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from zeroed player state and reset event state, so no flag, money or bar
        // state carries over from the row before.
        std::memset(&player_state, 0, sizeof(player_state));
        // Restored because op 36 with map 0 reads the loaded map.
        loaded_map_id = kMap;
        ResetEventState();
        field_player.item_used = 0;
        field_player.used_item = 0;
        r.given();
        // Every slot after the instruction is parked. A jump therefore stops on its target, and
        // that target is what event_index reports after this one frame.
        StartParked({r.in});
        Frame();
        // Ended rows must also have released the player, which Start locked.
        if (r.slot_after >= kEventSlots) {
            EXPECT_TRUE(Ended());
            EXPECT_EQ(player_locked, 0);
        } else {
            EXPECT_EQ(event_index, r.slot_after);
            EXPECT_EQ(event_running, 1);
        }
        r.check();
    }
}

TEST_F(EventOpcodes, ChainingRunsTheNewScriptsFirstSlotInTheSameFrame) {
    WriteScript(42, PageBytes({Op(43), kPark}));
    SetEventFlag(300, true);
    // Owner 17 is given to the first page and must survive the chain.
    StartParked({Op(7, 300, 42)}, 17);
    Frame();
    EXPECT_EQ(money_display_on, 1) << "the new script's first slot ran in the chain's frame";
    EXPECT_EQ(event_index, 1);
    EXPECT_EQ(event_running, 1);
    EXPECT_EQ(event_owner, 17);
    // Slot 1 of script 42 is the park, which stops the frame there.
    EXPECT_EQ(event_page.instructions[1].opcode, 24);
    // StartParked had put a park (opcode 24) in slot 2. Opcode 0 there shows that the loaded page
    // replaced every slot.
    EXPECT_EQ(event_page.instructions[2].opcode, 0) << "the new page replaces the whole old one";
}

// The money is a trace of the chain: 1 + 10 + 100 = 111 only if all three scripts ran their first
// slot in this one frame.
TEST_F(EventOpcodes, AChainOfScriptsRunsThroughInOneFrame) {
    // 40 -> 41 -> 42, each adding to the money before it chains on; the last one parks.
    WriteScript(40, PageBytes({Op(45, 1, 1), Op(7, 300, 41)}));
    WriteScript(41, PageBytes({Op(45, 10, 1), Op(7, 300, 42)}));
    WriteScript(42, PageBytes({Op(45, 100, 1), kPark}));
    SetEventFlag(300, true);
    player_state.money = 0;
    StartParked({Op(7, 300, 40)});
    Frame();
    EXPECT_EQ(+player_state.money, 111);
    // Script 42 parks at its slot 1.
    EXPECT_EQ(event_index, 1);
    EXPECT_EQ(event_page.instructions[0].a0, 100) << "the third script is the one running";
}

TEST_F(EventOpcodes, ObjectSwitchTakesTheLoadedMapAndTheOwner) {
    // Map 0 and object 0 stand for the loaded map and the program's owner; a3 = 1 keeps the save as it is.
    StartParked({Op(8, 0, 0, 1, 0), Op(8, 0, 13, 1, 1)}, 12);
    Frame();
    // Both switches run in a single frame.
    EXPECT_EQ(event_index, 2);
    EXPECT_TRUE(IsMapObjectActive(kMap, 12));
    EXPECT_EQ(field_objects[13].active, 1);
    EXPECT_FALSE(IsMapObjectActive(kMap, 13));
}

TEST_F(EventOpcodes, MovementPatternOnlyForPlainObjectsAndTheCompanion) {
    struct Row {
        int object, wander_operand;
        bool changes;
        int wander_after;
    };
    // Objects 767 and 893 take the new pattern, while 768 and 894 keep theirs. A wander operand of
    // 0 leaves the old wander of 3.
    const Row rows[] = {
        {5, 0, true, 3}, {767, 9, true, 9}, {768, 9, false, 3}, {893, 9, true, 9}, {894, 9, false, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.object);
        // Every row starts from pattern 2 and wander 3, so any change comes from op 26.
        field_objects[r.object].move_type = 2;
        field_objects[r.object].wander = 3;
        // a1 = 0x107 must give pattern 7, so only its low byte is used.
        StartParked({Op(26, r.object, 0x107, r.wander_operand)});
        Frame();
        EXPECT_EQ(event_index, 1);
        EXPECT_EQ(field_objects[r.object].move_type, r.changes ? 7 : 2);
        EXPECT_EQ(field_objects[r.object].wander, r.wander_after);
    }
    // Object 0 is the owner.
    field_objects[20].move_type = 0;
    // Object 0 stands for the owner 20, which therefore takes pattern 4.
    StartParked({Op(26, 0, 4, 0)}, 20);
    Frame();
    EXPECT_EQ(field_objects[20].move_type, 4);
}

TEST_F(EventOpcodes, PlacingRefusesColumnAndRowZeroAndKeepsTheLevelFromTwo) {
    // Level 1 is what the level-2 row must keep.
    field_player.level = 1;
    struct Row {
        int x, y, level;
        float want_x, want_y;
        int want_level;
    };
    const Row rows[] = {
        {3, 4, 0, 3, 4, 0},   // placed, level taken
        {6, 7, 2, 6, 7, 1},   // level 2: kept
        {0, 4, 0, 5, 5, 1},   // column 0 refused
        {3, 0, 0, 5, 5, 1},   // row 0 refused
        {20, 4, 0, 5, 5, 1},  // past the map's width
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x * 100 + r.y);
        // Each row starts the player back on (5, 5), so a refused move shows as no change.
        PlacePlayer(1, 5, 5);
        StartParked({Op(32, 1024, r.x, r.y, r.level)});
        Frame();
        EXPECT_EQ(event_index, 1);
        EXPECT_EQ(field_player.cell.x, r.want_x);
        EXPECT_EQ(field_player.cell.y, r.want_y);
        EXPECT_EQ(field_player.level, r.want_level);
    }
    // An object, the owner by 0.
    StartParked({Op(32, 0, 8, 9, 1)}, 21);
    Frame();
    EXPECT_EQ(field_objects[21].cell.x, 8.0f);
    EXPECT_EQ(field_objects[21].cell.y, 9.0f);
    // The object is also recorded as the occupant of its new cell.
    EXPECT_EQ(GetCellOccupant(1, 8, 9), 21);
}

TEST_F(EventOpcodes, PlayerActionsWaitForTheLastQueuedOneUnlessNoWait) {
    // Action 13, direction 1 (down), two times, with no_wait. Both moves are queued and the
    // program steps on in the same frame.
    StartParked({Op(1, 13, 1, 2, 0, 0, 1)});
    Frame();
    EXPECT_EQ(event_index, 1) << "no_wait: on at once";
    EXPECT_EQ(field_player.queue_count, 2);

    // The queued moves are thrown away and the player is put back on (5, 5).
    field_player = FieldPlayer{};
    UseMap();
    StartParked({Op(1, 13, 1, 2)});
    int moved_on = 0;
    for (int f = 1; f <= 200 && !moved_on; ++f) {
        // UpdateField moves the player as well as running the interpreter. The wait can only end
        // when the queued moves have played out.
        UpdateField();
        if (event_index == 1) {
            moved_on = f;
            EXPECT_FALSE(IsPlayerBusy());
        } else {
            EXPECT_TRUE(IsPlayerBusy()) << f;
        }
    }
    // Two cells take more than two frames, and the program stays on slot 0 for all of them.
    EXPECT_GT(moved_on, 2);
    EXPECT_EQ(field_player.cell.x, 5.0f);
    EXPECT_EQ(field_player.cell.y, 7.0f) << "two cells down";
}

TEST_F(EventOpcodes, ObjectActionsGoToTheObjectOrOwnerAndWaitWhileItIsBusy) {
    MapObject& o = field_objects[30];
    // Puts the object back on (6, 6) with an empty queue, so the second half of the test starts
    // from the same state.
    auto reset = [&o] {
        o.active = 1;
        o.cell = {6.0f, 6.0f};
        o.step_frame = 0;
        o.queue_count = o.queue_index = 0;
    };
    reset();
    // a3 = 0 sends action 13, direction 2, three times to the owner 30.
    StartParked({Op(2, 13, 2, 3, 0)}, 30);
    Frame();
    EXPECT_EQ(o.queue_count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o.queue_action[i], 13);
        EXPECT_EQ(o.queue_direction[i], 2);
        EXPECT_EQ(o.queue_parameter[i], 0);
    }
    EXPECT_EQ(event_index, 0) << "waits while the owner is busy";
    Frame();
    // The second frame finds the queue in use and adds nothing more.
    EXPECT_EQ(o.queue_count, 3) << "queued on the first run only";
    // Marks all three queued actions as played. The wait then ends in the next frame.
    o.queue_index = 3;
    Frame();
    EXPECT_EQ(event_index, 1);

    // Action 5 is queued once, with its extra; no_wait goes on at once; a3 names the object.
    reset();
    // Owner 12 differs from the named object 30. Action 5 is queued once despite a count of 9, and
    // a4 = 7 is queued as its parameter.
    StartParked({Op(2, 5, 4, 9, 30, 7, 1)}, 12);
    Frame();
    EXPECT_EQ(o.queue_count, 1);
    EXPECT_EQ(o.queue_action[0], 5);
    EXPECT_EQ(o.queue_direction[0], 4);
    EXPECT_EQ(o.queue_parameter[0], 7);
    EXPECT_EQ(event_index, 1);
}

TEST_F(EventOpcodes, CameraScrollOfThreeCellsDownAtSpeedFour) {
    ClearCameraScroll();
    camera_offset = {0.0f, 0.0f};
    // Direction 1 (down), speed 4, three cells. Cells are 16 pixels, so the scroll is 48 pixels,
    // which at 4 a frame takes 12 moving frames.
    StartParked({Op(3, 1, 4, 3)});
    int moving_frames = 0;
    for (int f = 0; f < 100 && event_index == 0; ++f) {
        const float before = camera_offset.y;
        // The scroll itself advances in RunCameraScroll, which the interpreter's frame does not
        // call.
        RunCameraScroll();
        Frame();
        if (camera_offset.y != before) {
            EXPECT_EQ(camera_offset.y - before, 4.0f);
            ++moving_frames;
        }
    }
    EXPECT_EQ(event_index, 1);
    EXPECT_EQ(camera_offset.y, 48.0f);
    EXPECT_EQ(moving_frames, 12);
}

TEST_F(EventOpcodes, MapChangeWaitsUntilTheChangeIsDone) {
    // Map 9, arrival at object 894 facing 3, wipe 1, and a4 = 1 for no transition sound.
    StartParked({Op(4, 9, 894, 3, 1, 1)});
    Frame();
    EXPECT_EQ(event_index, 0);
    EXPECT_EQ(current_map_id, 9);
    EXPECT_EQ(field_player.arrival_object, 894);
    EXPECT_EQ(arrival_direction, 3);
    EXPECT_EQ(transition_wipe, 1);
    EXPECT_EQ(transition_sound, 0) << "a4 = 1: quiet";
    Frame();
    EXPECT_EQ(event_index, 0);
    // The change is marked done by hand. Only then does the program move on.
    map_changing = 0;
    Frame();
    EXPECT_EQ(event_index, 1);

    // With a3 = 0 and a4 = 0 the change is made without the wipe and with the sound.
    StartParked({Op(4, 2, 0, 9, 0, 0)});
    Frame();
    EXPECT_EQ(transition_wipe, 0);
    EXPECT_EQ(transition_sound, 1);
    EXPECT_EQ(arrival_direction, 9);
}

TEST_F(EventOpcodes, TalkWithNoIdClosesTheWindowAndMovesOnInTheSameFrame) {
    // An open window in mid-text, which talk id 0 must close.
    talk_window.state = kTalkTyping;
    StartParked({Op(5, 0, 2, 9), Op(43)});
    Frame();
    EXPECT_EQ(talk_window.state, kTalkIdle);
    EXPECT_EQ(event_index, 2);
    EXPECT_EQ(money_display_on, 1);
    // The question kind records a1 even though nothing is asked.
    EXPECT_EQ(event_question_kind, 2);
    EXPECT_EQ(event_direction_flag, 0) << "the next opcode is not 0";
}

TEST_F(EventOpcodes, TalkAnswersJumpOnTheSecondChoice) {
    // The text ends (and is acknowledged) at once: only the question is left.
    talk_hooks.step_message = [](const char*, int, int) { return 0; };
    WriteTalk(9, "Cross?");
    struct Row {
        int jump, answer_key_down;
        int want_slot;  // 32 = ended
    };
    // Rows are {jump, press down, expected slot}. Down then confirm picks the second choice and
    // takes the jump. Confirm alone keeps the first choice and moves on to slot 1.
    const Row rows[] = {{7, 1, 7}, {33, 1, 32}, {7, 0, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.jump * 10 + r.answer_key_down);
        talk_window = TalkWindow{};
        StartParked({Op(5, 9, 1, r.jump)});
        // Slot 1 is an end, except in the row that expects slot 1. There it is parked, so the
        // program can be seen standing on it.
        event_page.instructions[1] = Op(0);
        if (r.want_slot == 1) event_page.instructions[1] = kPark;
        Frame();
        // The direction flag is set when the next slot holds opcode 0, and cleared when it holds
        // the park.
        EXPECT_EQ(event_direction_flag, r.want_slot == 1 ? 0 : 1);
        EXPECT_EQ(event_question_kind, 1);
        // The window is stepped frame by frame until it reaches its question state.
        for (int f = 0; f < 60 && talk_window.state != kTalkQuestion; ++f) Frame();
        ASSERT_EQ(talk_window.state, kTalkQuestion);
        EXPECT_EQ(event_index, 0);
        if (r.answer_key_down) Frame({kActDown});
        Frame({kActConfirm});
        if (r.want_slot >= kEventSlots)
            EXPECT_TRUE(Ended());
        else
            EXPECT_EQ(event_index, r.want_slot);
    }
}

TEST_F(EventOpcodes, ScreenFadeAtSpeedZeroMovesOneAFrame) {
    screen_fade_alpha = 0;
    // White (a0 = 1) to alpha 3 at speed 0.
    StartParked({Op(10, 1, 3, 0)});
    std::vector<int> alphas;
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(event_index, 0);
        Frame();
        alphas.push_back(screen_fade_alpha);
    }
    // Speed 0 moves the alpha by 1 a frame. The program moves on in the frame that reaches the
    // target.
    EXPECT_EQ(alphas, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(event_index, 1);
    EXPECT_EQ(screen_fade_white, 1);
}

TEST_F(EventOpcodes, PictureAlphaRunsToItsTargetAndAMissingPictureDrawsNothing) {
    // Picture 77 at 60 a frame up to 200.
    StartParked({Op(11, 77, 60, 200)});
    std::vector<int> alphas;
    for (int f = 0; f < 10 && event_index == 0; ++f) {
        Frame();
        // Completes the load that the first frame left pending.
        RunLoads();
        alphas.push_back(event_picture_alpha);
    }
    EXPECT_EQ(event_picture, -1) << "picture 77 does not exist";
    // The load was pending in the first frame; the alpha then runs 60 a frame, clamped at 200, and the
    // program goes on in that fourth frame.
    EXPECT_EQ(alphas, (std::vector<int>{0, 60, 120, 180, 200}));
    EXPECT_EQ(event_index, 1);
    // Picture 0 with target 0 fades the current picture down from 200 at 90 a frame: 110, 20, then
    // 0 after clamping.
    StartParked({Op(11, 0, 90, 0)});
    std::vector<int> out;
    for (int f = 0; f < 10 && event_index == 0; ++f) {
        Frame();
        out.push_back(event_picture_alpha);
    }
    EXPECT_EQ(out, (std::vector<int>{110, 20, 0}));
    EXPECT_EQ(event_picture, 0) << "a fade to 0 releases the picture";
}

TEST_F(EventOpcodes, PictureFadeOutAboveZeroKeepsThePicture) {
    event_picture = 12345;  // stands for a loaded picture: only a fade to 0 may release it
    event_picture_alpha = 255;
    // Speed 0 down to alpha 250.
    StartParked({Op(11, 0, 0, 250)});
    Frame();
    EXPECT_EQ(event_picture_alpha, 254) << "speed 0 counts as 1";
    // From 254 down to 250 at one a frame takes four more frames.
    for (int f = 0; f < 4; ++f) Frame();
    EXPECT_EQ(event_picture_alpha, 250);
    EXPECT_EQ(event_index, 1);
    EXPECT_EQ(event_picture, 12345);
    event_picture = 0;
}

TEST_F(EventOpcodes, MusicRequestsOnceOrTheMapsOwnAndWaits) {
    // The map's own BGM, which 10000 must select.
    map_attributes.bgm = 7;
    StartParked({Op(23, 10000, 1, 1)});
    Frame();
    EXPECT_EQ(bgm_requested, 7) << "10000 is the map's BGM, not its low byte (16)";
    EXPECT_EQ(bgm_loop, 0);
    EXPECT_EQ(bgm_from_top, 1);
    EXPECT_EQ(event_index, 0) << "waits while the tune is requested or playing";
    // The request is taken and nothing is left playing, so the next frame moves on.
    bgm_requested = 0;
    Frame();
    EXPECT_EQ(event_index, 1);

    // 0x105 plays tune 5, since only the low byte is used. a1 = 0 makes it loop.
    StartParked({Op(23, 0x105, 0, 0)});
    Frame();
    EXPECT_EQ(bgm_requested, 5);
    EXPECT_EQ(bgm_loop, 1);
    EXPECT_EQ(event_index, 1) << "a1 = 0: no wait";
}

TEST_F(EventOpcodes, SoundWaitsWhileItPlaysWhenAsked) {
    // 0x10c requests sound 12, again by its low byte, with no wait. Sound 13 waits.
    StartParked({Op(24, 0x10c, 0), Op(24, 13, 1)});
    Frame();
    // Both are requested in the first frame. Taking them here leaves no request behind, so the
    // wait on 13 ends in the next frame.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{12, 13}));
    EXPECT_EQ(event_index, 1) << "no wait for 12; 13 was requested and is waited for";
    Frame();
    EXPECT_EQ(event_index, 2);
}

TEST_F(EventOpcodes, HealingModes) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // An empty party with one doll in slot 3. After healing it must stand in slot 0.
        SetParty({});
        DollCore core = EmptyDollCore();
        core.species = 5;
        SetPartyDoll(3, &core);
        StartParked({Op(29, mode)});
        Frame();
        EXPECT_EQ(event_index, 1);
        EXPECT_EQ(PartySpecies(0), 5) << "compacted";
        std::vector<int> sounds = TakeSounds();
        // The parked slot 1 runs in the same frame and requests the park sound, which is not part
        // of healing.
        sounds.erase(std::remove(sounds.begin(), sounds.end(), kParkSe), sounds.end());
        // Mode 0 plays sound 8, and mode 1 heals silently.
        EXPECT_EQ(sounds, mode == 0 ? std::vector<int>{8} : std::vector<int>{});
    }
    // Mode 2: the healing tune once from the top, black at 24 a frame, held until the tune has ended,
    // then back at 24 a frame.
    screen_fade_alpha = 0;
    StartParked({Op(29, 2)});
    Frame();
    EXPECT_EQ(bgm_requested, 10);
    EXPECT_EQ(bgm_loop, 0);
    EXPECT_EQ(bgm_from_top, 1);
    EXPECT_EQ(screen_fade_alpha, 24);
    // At 24 a frame, eleven frames would pass 255 (11 × 24 = 264), so the alpha is clamped at 255.
    for (int f = 2; f <= 11; ++f) Frame();
    EXPECT_EQ(screen_fade_alpha, 255);
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_EQ(screen_fade_alpha, 255) << "the tune is still requested";
    EXPECT_EQ(event_index, 0);
    bgm_requested = 0;  // taken and over
    int back = 0;
    while (event_index == 0 && back < 40) {
        Frame();
        ++back;
    }
    EXPECT_EQ(screen_fade_alpha, 0);
    EXPECT_EQ(back, 12) << "one frame to see the tune over, eleven to clear";

    StartParked({Op(29, 3)});
    Frame();
    EXPECT_EQ(event_index, 1) << "no such mode: on at once";
}

TEST_F(EventOpcodes, NarrationTypesUntilTheEndAndAMissingTalkEndsAtOnce) {
    // Marked created, as in the field, so the narration has its window.
    message_window.created = 1;
    WriteTalk(31, "Long ago");
    // Talk 31 at speed 0.
    StartParked({Op(33, 31, 0)});
    Frame();
    EXPECT_EQ(narration_on, 1);
    EXPECT_EQ(narration_state, 3) << "typed to the end at speed 0";
    EXPECT_EQ(event_index, 0);
    Frame();
    EXPECT_EQ(event_index, 0) << "the end waits for a press";
    Frame({kActConfirm});
    EXPECT_EQ(event_index, 1);
    EXPECT_EQ(narration_on, 0);
    EXPECT_EQ(narration_state, 0);

    // Talk 32 has no file. The state is -1 and the program moves on in the same frame.
    StartParked({Op(33, 32, 0)});
    Frame();
    EXPECT_EQ(event_index, 1);
    EXPECT_EQ(narration_on, 0);
    EXPECT_EQ(narration_state, -1);
}

TEST_F(EventOpcodes, AProgramThatNeverWaitsIsEndedByTheFrameBudget) {
    // Slot 1 jumps back to slot 0 and slot 0 toggles the money box: no instruction ever waits.
    Start({Op(43), Op(9, 300, 0)});
    SetEventFlag(300, true);
    Frame();
    EXPECT_FALSE(event_running);
    EXPECT_EQ(player_locked, 0);
    // The budget stops the program, unlocks the player and writes this log line.
    EXPECT_TRUE(LogHas("no wait in 10000 instructions"));
    EXPECT_EQ(money_display_on, 0) << "5000 toggles ran";
    // The next frame is an ordinary one: a new program runs.
    StartParked({Op(43)});
    Frame();
    EXPECT_EQ(event_index, 1);
    EXPECT_EQ(money_display_on, 1);
}

TEST_F(EventOpcodes, AScriptThatChainsToItselfCannotHoldAFrame) {
    // Each pass adds 1 to the money and loads the script again. A frame lets the chain go on a few times
    // and then ends its run with the program still going: never the whole budget of reads in one frame.
    WriteScript(42, PageBytes({Op(45, 1, 1), Op(7, 300, 42)}));
    SetEventFlag(300, true);
    player_state.money = 0;
    Start({Op(7, 300, 42)});
    Frame();
    // The starting page's chain uses one of the frame's chains without adding money, so the first
    // frame adds one less than the later frames.
    EXPECT_EQ(+player_state.money, kEventChainsPerFrame - 1) << "the first chain came from the starting page";
    for (int f = 2; f <= 4; ++f) {
        const std::int32_t before = player_state.money;
        Frame();
        EXPECT_EQ(player_state.money - before, kEventChainsPerFrame) << "frame " << f;
        EXPECT_EQ(event_running, 1) << "frame " << f;
        EXPECT_EQ(event_index, 0) << "frame " << f << ": the loaded script waits for the next frame";
    }
    // The per-frame chain limit stops each frame before the instruction budget would.
    EXPECT_FALSE(LogHas("no wait in"));
    // With the flag clear the chain is left and the program ends at the empty slot after it.
    SetEventFlag(300, false);
    const std::int32_t before = player_state.money;
    Frame();
    // Slot 0 of the loaded script adds 1. The untaken chain then runs on into the empty slot 2,
    // which ends the program.
    EXPECT_EQ(+player_state.money, before + 1);
    EXPECT_FALSE(event_running);
    EXPECT_EQ(player_locked, 0);
}

TEST_F(EventOpcodes, AnItemUsedByTheScriptRunsInTheNextFramesStepLogic) {
    // Item 999 is used by the script.
    Start({Op(47, 999)});
    Frame();
    EXPECT_FALSE(event_running);
    EXPECT_EQ(field_player.item_used, 1);
    // UpdatePlayerStep takes the item. With no use for it here, it starts a one-line program whose
    // slot 0 is talk 5.
    UpdatePlayerStep();
    EXPECT_EQ(field_player.item_used, 0) << "the step logic took the item";
    EXPECT_EQ(event_running, 1) << "an item with no use here: the cannot-use talk";
    EXPECT_EQ(event_page.instructions[0].opcode, 5);
    EXPECT_EQ(event_page.instructions[0].a0, 5);
}

// The same fixture, map and parking, kept apart for the bar and banner tests.
class EventPresentation : public EventOpcodes {};

TEST_F(EventPresentation, BarsGrowHoldAndRetractAroundATenFrameProgram) {
    // Ten frames of a program: a fade of 10 steps, ended in its tenth frame.
    screen_fade_alpha = 0;
    // Black, target 10, at 1 a frame: the program ends in its tenth frame.
    Start({Op(10, 0, 10, 1)});
    std::vector<int> heights;
    for (int f = 0; f < 24; ++f) {
        Frame();
        heights.push_back(letterbox_height);
    }
    // The bars grow 10 a frame up to 60, stay up while the program runs and for six idle frames,
    // then shrink 10 a frame from the seventh idle frame on.
    const std::vector<int> want = {10, 20, 30, 40, 50, 60, 60, 60, 60,  // frames 1-9: the program runs
                                   60, 60, 60, 60, 60, 60,              // frames 10-15: idle 1-6
                                   50, 40, 30, 20, 10, 0,  0,  0,  0};  // idle 7 on: 10 a frame
    EXPECT_EQ(heights, want);
}

TEST_F(EventPresentation, AProgramFollowingSoonEnoughKeepsTheBars) {
    // A program ends in the first frame; the next one starts running `gap` frames later.
    for (int gap : {6, 7}) {
        SCOPED_TRACE(gap);
        // Full bars and no idle frames, as if a program had just been running.
        letterbox_height = 60;
        letterbox_idle_frames = 0;
        Start({Op(0)});
        int lowest = 60;
        Frame();
        for (int f = 1; f < gap; ++f) {
            Frame();
            lowest = std::min(lowest, letterbox_height);
        }
        // An empty program with every slot parked, so it keeps running from the frame after the
        // gap.
        StartParked({});
        Frame();
        lowest = std::min(lowest, letterbox_height);
        // With a gap of 6 the new program arrives inside the six idle frames and the bars never
        // drop. With 7 they drop once, to 50, before growing back.
        EXPECT_EQ(lowest, gap == 6 ? 60 : 50);
        EXPECT_EQ(letterbox_height, 60);
        // Stopped by hand so the next gap starts without the parked program.
        event_running = 0;
    }
}

TEST_F(EventPresentation, BannerSlidesInHoldsAndLeaves) {
    // A different last name makes the loaded map's name count as new, so the banner starts.
    std::strcpy(map_banner_last, "elsewhere");
    std::vector<float> pos;
    for (int f = 1; f <= 160; ++f) {
        Frame();
        pos.push_back(map_banner_pos);
    }
    for (int count = 1; count <= 160; ++count) {
        float want;
        // It slides in 2 a frame and stops at 60 from count 30. It holds through count 119, then
        // leaves 2 a frame: count 120 gives 58 and count 149 gives 0.
        if (count < 120)
            want = std::min(2.0f * count, 60.0f);
        else
            want = std::max(60.0f - 2.0f * (count - 119), 0.0f);
        EXPECT_EQ(pos[count - 1], want) << count;
    }
    EXPECT_EQ(map_banner_on, 0);
    // The same name again: nothing moves.
    Frame();
    EXPECT_EQ(map_banner_pos, 0.0f);
    EXPECT_EQ(map_banner_on, 0);
}

}  // namespace
