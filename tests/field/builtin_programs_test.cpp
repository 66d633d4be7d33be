// The built-in event programs, slot by slot: each row holds the program's instructions as the game
// defines them, its owner and whether the cut-scene bars come with it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/player_state.h"
#include "field/builtin_programs.h"
#include "field/event_script.h"
#include "field/map_objects.h"
#include "field/player.h"

namespace {

// Checks each built-in program starter against a table of rows, where each row gives the
// event_owner and letterbox flag the starter must leave and the slots it must write; any slot a
// row does not list must hold opcode 0 with zero arguments. Before each starter runs, the page is
// filled with stale instructions, the counters are set mid-way and the bar flag is set to the
// opposite value, so the checks catch any field the starter fails to reset. Describe turns an
// instruction into text, so a failure shows the whole instruction at once.
struct Slot {
    int slot, op, a0, a1, a2, a3, a4;
};

struct Row {
    std::string name;
    std::function<void()> start;
    int owner, bars;
    std::vector<Slot> slots;
};

// Leaves out the reserved bytes, so two descriptions can match while their reserved bytes differ;
// the loop checks those bytes on their own.
std::string Describe(const EventInstruction& in) {
    return std::to_string(in.opcode) + " no_wait " + std::to_string(in.no_wait) + " (" + std::to_string(in.a0) + ", " +
           std::to_string(in.a1) + ", " + std::to_string(in.a2) + ", " + std::to_string(in.a3) + ", " +
           std::to_string(in.a4) + ")";
}

TEST(BuiltinPrograms, EachWritesExactlyItsSlotsOwnerAndBars) {
    std::memset(map_objects, 0, sizeof(map_objects));
    map_objects[900].program = 9;   // the warp's target map
    map_objects[900].alias = 31;    // its arrival object
    map_objects[900].solid = 1;     // the wipe
    map_objects[901].program = 24;  // no alias: it arrives on the object of the same id
    // These feed the programs' arguments: place_map 23 is a0 of the defeat row's slot 4,
    // travel_map 2 is a0 of the travel row's slot 1, and repel_item 11 is a0 of the repel row's
    // slots 1 and 3.
    player_state.place_map = 23;
    field_player.travel_map = 2;
    field_player.repel_item = 11;
    // For the warp rows, the object's program becomes a0, its alias becomes a1 (or its own id when
    // the alias is zero), and solid becomes a3. So object 900 gives (9, 31, 0, 1) and object 901
    // gives (24, 901, 0, 0).
    const Row rows[] = {
        {"talk N", [] { StartTalkProgram(57); }, 0, 1, {{0, 5, 57, 0, 0, 0, 0}}},
        {"repel end", StartRepelEndProgram, 0, 1,
         {{0, 5, 7, 0, 0, 0, 0}, {1, 22, 11, 1, 32, 0, 0}, {2, 5, 8, 1, 32, 0, 0}, {3, 47, 11, 0, 0, 0, 0}}},
        {"warp with alias and wipe", [] { StartWarpProgram(900); }, 900, 0, {{0, 4, 9, 31, 0, 1, 0}}},
        {"warp without alias", [] { StartWarpProgram(901); }, 901, 0, {{0, 4, 24, 901, 0, 0, 0}}},
        {"defeat", StartDefeatProgram, 0, 0,
         {{0, 5, 40, 0, 0, 0, 0},
          {1, 11, 1, 8, 255, 0, 0},
          {2, 5, 41, 0, 0, 0, 0},
          {3, 29, 1, 0, 0, 0, 0},
          {4, 4, 23, 894, 1, 0, 0},
          {5, 11, 0, 8, 0, 0, 0}}},
        {"handler battle", [] { StartHandlerBattleProgram(600, 7); }, 600, 1,
         {{0, 13, 7, 33, 33, 0, 0}, {1, 26, 0, 5, 16, 0, 0}}},
        {"wild battle", [] { StartWildBattleProgram(15, 2, 30); }, 0, 0, {{0, 12, 15, 33, 33, 2, 30}}},
        {"talk 1", StartInactiveDoorProgram, 0, 1, {{0, 5, 1, 0, 0, 0, 0}}},
        {"fast mode", StartFastModeProgram, 0, 0, {{0, 1, 11, 0, 1, 0, 0}}},
        {"board", StartBoardProgram, 0, 0, {{0, 1, 18, 0, 1, 0, 0}}},
        {"boat prompt", StartBoatPromptProgram, 0, 1,
         {{0, 22, 584, 1, 10, 0, 0},
          {1, 5, 2, 1, 32, 0, 0},
          {2, 1, 18, 0, 1, 0, 0},
          {10, 5, 3, 0, 32, 0, 0}}},
        {"talk 4", StartWallTalkProgram, 0, 1, {{0, 5, 4, 0, 0, 0, 0}}},
        {"talk 5", StartCannotUseProgram, 0, 0, {{0, 5, 5, 0, 0, 0, 0}}},
        {"travel", StartTravelProgram, 0, 1,
         {{0, 1, 23, 0, 1, 0, 0}, {1, 4, 2, 894, 1, 0, 1}, {2, 1, 23, 0, 1, 0, 0}}},
    };
    for (const Row& row : rows) {
        // A program that ran before: every slot busy, mid-way, with the bars the other way.
        for (EventInstruction& in : event_page.instructions) {
            // Opcode 46, no_wait 1 and the value 77 appear nowhere in the expected table, so a
            // slot the starter does not overwrite cannot match by chance.
            in.opcode = 46, in.no_wait = 1, in.a0 = in.a1 = in.a2 = in.a3 = in.a4 = 77;
            std::memset(in.reserved, 0xAB, sizeof(in.reserved));
        }
        event_running = 0, event_index = 9, event_step = 4, event_owner = 333;
        // The flag starts as the opposite of the row's value, so the check below passes only if
        // the starter writes it.
        event_letterbox_on = static_cast<std::uint8_t>(!row.bars);
        row.start();
        EXPECT_EQ(event_running, 1) << row.name;
        EXPECT_EQ(event_index, 0) << row.name;
        EXPECT_EQ(event_step, 0) << row.name;
        EXPECT_EQ(event_owner, row.owner) << row.name;
        EXPECT_EQ(event_letterbox_on, row.bars) << row.name;
        for (int slot = 0; slot < kEventSlots; ++slot) {
            Slot want = {slot, 0, 0, 0, 0, 0, 0};  // unlisted slots end the program
            // If two entries had the same slot, the later one would win.
            for (const Slot& s : row.slots)
                if (s.slot == slot) want = s;
            const EventInstruction& in = event_page.instructions[slot];
            // The expected instruction has no_wait 0 and empty reserved bytes; Describe ignores
            // the reserved bytes anyway.
            const EventInstruction expected = {static_cast<std::uint8_t>(want.op), 0,
                                               static_cast<std::uint16_t>(want.a0), static_cast<std::uint16_t>(want.a1),
                                               static_cast<std::uint16_t>(want.a2), static_cast<std::uint16_t>(want.a3),
                                               static_cast<std::uint16_t>(want.a4), {}};
            EXPECT_EQ(Describe(in), Describe(expected)) << row.name << " slot " << slot;
            // The 0xAB filler from the stale page must survive every starter.
            EXPECT_EQ(in.reserved[0], 0xAB) << row.name << ": the reserved bytes are left alone";
        }
    }
}

}  // namespace
