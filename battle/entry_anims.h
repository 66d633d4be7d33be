// The entry, recall, faint and barrier-break animations of a side's active doll: each changes only the
// doll's sprite draw record and a few of its flags, which the battle screen draws every frame. Used by
// the send-out, switch, skill-use and faint phases.
//
// Names of the sprite draw record as these animations use them: the tint is flash1_colour and
// flash1_opacity, the flash is flash2_colour and flash2_opacity, the overall opacity factor is
// opacity2, the active flag is in_play.
#pragma once

#include <cstdint>

// Per side: the entry's growth and wait counters, the recall counter and the shared frame counter of
// the faint and barrier-break animations (zeroed by the caller before either starts).
extern std::int32_t entry_growth_counter[2];
extern std::int32_t entry_wait_counter[2];
extern std::int32_t recall_counter[2];
extern std::int32_t faint_counter[2];
// Per side: the doll is drawn as a rotating shard of its first element (and the arc angle it flies on).
extern std::uint8_t shard_shown[2];
extern float shard_angle[2];
// The message hold counter of the faint and barrier-break messages.
extern std::int32_t entry_message_hold[2];
// The order in which dolls fainted this battle; the next faint gets this number, then it rises.
extern std::int32_t battle_faint_count;

// Resets the counters above for a new battle (the battle begin).
void ResetEntryAnims();

// The doll flies in as a shard on an arc and grows into place. Run returns 1 while running, 0 done.
void StartEntryAnim(int side);
int RunEntryAnim(int side);
// The reverse: the doll whitens, shrinks and flies back as a shard.
void StartRecallAnim(int side);
int RunRecallAnim(int side);
// The doll fades out and its faint message is shown; then it is out of the battle. 1 while running.
int FaintAnim(int side);
// The barrier option's ring fades and the option is gone. 1 while running.
int BarrierBreakAnim(int side);
