// The event opcodes that give and keep: a doll (19), an item (20), the shop (28), saving (37) and the
// item bag (48), and the message window of saving from an event. Run by the event interpreter; the
// message is drawn with the event overlays.
#pragma once

#include <cstdint>

#include "field/event_script.h"

extern std::uint8_t event_menu_state;   // stage of opcodes 19, 20 and 28
extern std::int32_t event_save_state;   // stage of opcode 37
extern std::int32_t event_wait_frames;  // frame count of opcode 37
extern std::uint8_t jingle_bgm;         // the item fanfare: 8, or 9 for genre 6

// One frame of an opcode: it waits, or the program goes on at the next instruction or at a jump.
struct GiftResult {
    bool wait;
    int jump;  // -1 next instruction, else the slot to jump to
};
GiftResult RunGiveDoll(const EventInstruction& in, bool first_run);
GiftResult RunGiveItem(const EventInstruction& in, bool first_run);
GiftResult RunShop(const EventInstruction& in, bool first_run);
GiftResult RunSaveOpcode(const EventInstruction& in, bool first_run);
// Opcode 48: the bag in sell mode, no fade; the program goes on in the same frame.
void OpenBagFromEvent();
// The "%s %d個" text of an item given in a count, cut to 32 bytes at a character boundary.
void FormatItemGift(char* out, int size, const char* name, int count);

void DrawEventSaveMessage();
