// The built-in event programs, instruction by instruction. Each one takes over the event page whole,
// like a loaded script, and then runs through the interpreter.
#include "field/builtin_programs.h"

#include <cstdio>

#include "app/talk_window.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/event_script.h"
#include "field/map_objects.h"
#include "field/player.h"

namespace {

// The opcode numbers the interpreter reads; only those these programs use are listed.
enum Op : std::uint8_t {
    kOpEnd = 0,
    kOpPlayerAction = 1,
    kOpMoveToMap = 4,
    kOpTalk = 5,
    kOpPicture = 11,
    kOpWildBattle = 12,
    kOpHandlerBattle = 13,
    kOpItemCount = 22,
    kOpMovement = 26,
    kOpHeal = 29,
    kOpUseItem = 47,
};
constexpr std::uint16_t kNext = 33;      // a jump operand: the next instruction
constexpr std::uint16_t kEndJump = 32;   // a jump operand past the page: the program ends
// The item whose count the boat prompt tests.
constexpr int kBoatItem = 584;
constexpr int kActionFastToggle = 11;
constexpr int kActionBoard = 18;
constexpr int kActionWarpEffect = 23;

// Every program starts here. The index and step go to 0, so the interpreter begins at slot 0. The
// page is cleared after the state is set, so the Puts must follow Begin.
void Begin(std::uint16_t owner, bool bars) {
    event_running = 1;
    event_index = 0;
    event_step = 0;
    event_owner = owner;
    event_letterbox_on = bars ? 1 : 0;
    ClearEventPage();
}

void Put(int slot, std::uint8_t op, std::uint16_t a0 = 0, std::uint16_t a1 = 0, std::uint16_t a2 = 0,
         std::uint16_t a3 = 0, std::uint16_t a4 = 0) {
    // Each instruction waits, since no_wait is always 0. Operands that are not given are 0.
    EventInstruction& in = event_page.instructions[slot];
    in.opcode = op;
    in.no_wait = 0;
    in.a0 = a0, in.a1 = a1, in.a2 = a2, in.a3 = a3, in.a4 = a4;
}

std::uint16_t ObjectOwner(int object) {
    // An object outside the map's slots is given owner 0.
    return static_cast<std::uint16_t>(object >= 0 && object < kMapObjectSlots ? object : 0);
}

}  // namespace

void StartTalkProgram(std::uint16_t talk) {
    Begin(0, true);
    Put(0, kOpTalk, talk);
}

void StartRepelEndProgram() {
    // The repel item's name goes to message_arg before the program is written.
    std::snprintf(message_arg, sizeof(message_arg), "%s",
                  GetTableString(field_player.repel_item, GetItemTable().name));
    Begin(0, true);
    const std::uint16_t repel = field_player.repel_item;
    Put(0, kOpTalk, kTalkRepelEnded);
    // Slot 1 tests for one repel in stock with kEndJump as its jump operand. Slot 2 asks again,
    // and slot 3 uses the item.
    Put(1, kOpItemCount, repel, 1, kEndJump);
    Put(2, kOpTalk, kTalkRepelAgain, 1, kEndJump);
    Put(3, kOpUseItem, repel);
    Put(4, kOpEnd);
}

void StartWarpProgram(int object) {
    const bool on_map = object >= 0 && object < kMapObjectSlots;
    // A warp from outside the map's slots uses a default record, but the raw object number still
    // goes in as the id.
    const MapObjectRecord record = on_map ? map_objects[object] : MapObjectRecord{};
    const std::uint16_t id = static_cast<std::uint16_t>(object);
    Begin(ObjectOwner(object), false);
    // A nonzero alias takes the place of the object's own id as the arrival object.
    Put(0, kOpMoveToMap, record.program, record.alias != 0 ? record.alias : id, 0, record.solid);
}

void StartDefeatProgram() {
    Begin(0, false);
    Put(0, kOpTalk, kTalkDefeat);
    Put(1, kOpPicture, 1, 8, 255);
    Put(2, kOpTalk, kTalkDefeatAfter);
    Put(3, kOpHeal, 1);
    // The player goes back to player_state.place_map, onto the return point object.
    Put(4, kOpMoveToMap, player_state.place_map, kReturnPointObject, 1);
    Put(5, kOpPicture, 0, 8, 0);
    Put(6, kOpEnd);
}

void StartHandlerBattleProgram(int object, int handler) {
    Begin(ObjectOwner(object), true);
    // Both branch operands are kNext, so either outcome of the battle goes on to the movement.
    Put(0, kOpHandlerBattle, static_cast<std::uint16_t>(handler), kNext, kNext);
    Put(1, kOpMovement, 0, 5, 16);
    Put(2, kOpEnd);
}

void StartWildBattleProgram(std::uint16_t species, std::uint8_t style, std::uint8_t level) {
    Begin(0, false);
    Put(0, kOpWildBattle, species, kNext, kNext, style, level);
}

void StartInactiveDoorProgram() { StartTalkProgram(kTalkInactiveDoor); }

void StartFastModeProgram() {
    Begin(0, false);
    Put(0, kOpPlayerAction, kActionFastToggle, 0, 1);
}

void StartBoardProgram() {
    Begin(0, false);
    Put(0, kOpPlayerAction, kActionBoard, 0, 1);
}

void StartBoatPromptProgram() {
    Begin(0, true);
    // The jump operand 10 leads to the no-boat talk at slot 10; slots 4 to 9 are not written.
    Put(0, kOpItemCount, kBoatItem, 1, 10);
    Put(1, kOpTalk, kTalkBoatQuestion, 1, kEndJump);
    Put(2, kOpPlayerAction, kActionBoard, 0, 1);
    Put(3, kOpEnd);
    Put(10, kOpTalk, kTalkNoBoat, 0, kEndJump);
    Put(11, kOpEnd);
}

void StartWallTalkProgram() { StartTalkProgram(kTalkWall); }

void StartCannotUseProgram() {
    Begin(0, false);
    Put(0, kOpTalk, kTalkCannotUse);
}

void StartTravelProgram() {
    Begin(0, true);
    Put(0, kOpPlayerAction, kActionWarpEffect, 0, 1);
    // The move to travel_map falls between two warp effects.
    Put(1, kOpMoveToMap, field_player.travel_map, kReturnPointObject, 1, 0, 1);
    Put(2, kOpPlayerAction, kActionWarpEffect, 0, 1);
    Put(3, kOpEnd);
}
