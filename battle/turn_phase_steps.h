// Steps the send-out, switch, item and end-of-turn phases share: ending a message those phases typed and
// held themselves, a side's faint check, the battle's end queued behind a phase, and the doll menu
// opened for the player's replacement doll.
#pragma once

#include <cstdint>

// Records a message whose typing and hold the phase ran itself, and clears the window, in one frame.
void CloseHeldMessage(const char* text);

// The faint check of a doll on the field: in play, not out, no HP left -> its faint plays from the
// first frame (`*started` is the caller's 0/1 record of that). 1 while the faint plays, 0 when the doll
// is out or had nothing to do.
int RunPhaseFaintCheck(int side, std::int32_t* started);

// The battle-end test -> true when the battle is over (and queue entries 1-3 are then the result,
// leave and release phases).
bool QueueBattleEndIfOver();
void QueueBattleEnd();

// The screen fades toward opaque (to_clear false) or clear, and then `phase` runs again: the fade phase
// at the head of the queue with `phase` after it.
void QueueFadeBefore(std::uint8_t phase, bool to_clear);
// The doll menu in battle mode over the player's party slots, the cursor on `marked_slot`, returning to
// the battle; the scene changes to the doll menu. From the command phase (`from_command` 1) the player
// may cancel; `time_limited` makes the menu obey the network countdown. Its choice (a slot, or 255 when
// cancelled) is read with ReplacementMenuChoice once the battle is shown again.
void OpenBattleDollPicker(std::uint8_t from_command, std::uint8_t marked_slot, std::uint8_t time_limited);
// The doll menu for the player's replacement: the 90-second network limit starts and the picker opens
// without cancel.
void OpenReplacementMenu(std::uint8_t marked_slot);
std::uint8_t ReplacementMenuChoice();

// Starts the recovery animation over side's doll (kind 0 HP, 1 ailments).
void StartRecoveryAnim(int side, int kind = 0);

// A party slot a send-out may put on the field: 0-5 with a doll that has HP left.
bool IsSendableSlot(std::uint8_t slot, const struct BattleSide& side);
// The side that stands at `position` (0 first, 1 second) of the speed order.
int SideAtSpeedPosition(int position);
// The command of a side: the player's own (0) or the opponent's (1).
struct BattleCommand& CommandOfSide(int side);

// A side's doll leaves in the middle of the turn: its command leaves the replacement to the switch phase
// (255), `forced` marks a doll blown away (the send-out announces its replacement as dragged out), the
// doll's switch_mode = mode, and the rest of the turn becomes both switch phases with their send-outs,
// both skill uses, the turn's end and the next turn's start (queue entries 1-8).
void QueueForcedSwitch(int side, std::uint8_t mode, bool forced);
// The same for a side that flees a wild battle: its command also gives up, and the escape phase runs
// first, from its first step, succeeding without a roll (queue entries 1-9).
void QueueForcedFlee(int side, std::uint8_t mode, bool forced);
// Whether any party slot of the side passes CanSwitchToSlot.
bool SideHasReplacement(int side);
