// Event scripts: the one page of 32 instructions that the interpreter steps, the interpreter's run state,
// the doll an event works on, the script loader and the reset of the events when play starts.
// Used by the interpreter, the step logic, the built-in programs and the scene hand-overs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/doll_records.h"
#include "field/field_cells.h"  // player_locked

constexpr int kEventSlots = 32;
constexpr int kEventScriptBytes = 640;
// The start script of a game; event flag 100 says it has run.
constexpr int kOpeningScript = 100;
constexpr int kOpeningDoneFlag = 100;

#pragma pack(push, 1)
// One instruction, the same in the script file and in memory (little-endian).
struct EventInstruction {
    std::uint8_t opcode;   // 0-48; any other value does nothing
    std::uint8_t no_wait;  // 1: a waiting instruction lets the script go on at once
    std::uint16_t a0, a1, a2, a3, a4;
    std::uint8_t reserved[8];  // never read
};
struct EventPage {
    EventInstruction instructions[kEventSlots];
};
#pragma pack(pop)
static_assert(sizeof(EventInstruction) == 20);
static_assert(offsetof(EventInstruction, a0) == 2);
static_assert(offsetof(EventInstruction, a4) == 10);
static_assert(offsetof(EventInstruction, reserved) == 12);
static_assert(sizeof(EventPage) == kEventScriptBytes);

extern EventPage event_page;
// The doll an event gives, picks or renames. Change it through SetEventDoll, which keeps the talk's
// doll nickname (event_nickname) in step.
extern DollCore event_doll;
void SetEventDoll(const DollCore& core);

// The interpreter's run state.
extern std::uint8_t event_running;       // 1 while a program runs
extern std::int32_t event_index;         // current slot; 32 or more = the program has ended
extern std::int32_t event_step;          // frames spent in the current instruction: 0 on its first run
extern std::uint16_t event_owner;        // map object whose program runs; 0 = none
extern std::uint8_t event_letterbox_on;  // the cut-scene bars slide in while the program runs

// Opcode, no_wait and operands of every slot become 0 (the program ends at once); reserved bytes stay.
void ClearEventPage();
// "dat\vh_dat3\script\event\NNN\NNNNN.evs" of script `number` (NNN = number / 100).
void EventScriptPath(int number, char* out, std::size_t size);
// Starts script `number` for object `owner` and returns its first instruction. A file that is missing or
// not exactly 640 bytes is logged and gives a cleared page (a program that ends at once).
EventInstruction LoadEventScript(std::uint16_t owner, std::uint16_t number);
// The field entered from the title: black screen, full bars, the fade-in program, and the opening script
// while the game has not run it yet.
void BeginMapEvents();
