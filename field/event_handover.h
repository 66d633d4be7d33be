// Handing the field over to another scene from an event: the fade to black, the switch, the fade back
// when the field runs again. Used by the interpreter's name-input opcode and the menu opcodes.
#pragma once

#include <cstdint>

#include "field/event_script.h"

// What an opcode that runs over several frames asks of the interpreter at the end of a frame: wait, go on
// with the next instruction, jump to `target` as it stands (above 31 ends the program), or run the page
// from its start because a built-in program replaced it.
struct EventTurn {
    enum Kind : std::uint8_t { kWait, kNext, kJump, kReplaced } kind;
    int target;
};
inline EventTurn EventWait() { return {EventTurn::kWait, 0}; }
inline EventTurn EventNext() { return {EventTurn::kNext, 0}; }
inline EventTurn EventJump(int target) { return {EventTurn::kJump, target}; }
// A jump operand where 33 means the next instruction.
inline EventTurn EventJumpOrNext(int target) { return target == 33 ? EventNext() : EventJump(target); }

// One frame of a hand-over for the instruction `in`. `setup` runs in the frame the cover reaches black:
// it opens the other scene and sets scene_id. Returns 1 while the instruction waits and 0 in the frame the
// cover is clear again, when the caller runs its completion and moves on.
int RunSceneHandover(const EventInstruction& in, void (*setup)(const EventInstruction& in));
// Opcode 16, the name input: a0 = 1 renames the party doll doll_menu_choice, starting from the event
// doll's nickname; any other a0 is the name input's mode (0 the player's name). 1 waiting, 0 done.
int RunNameInputOpcode(const EventInstruction& in);
