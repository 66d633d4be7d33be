// Held accessories at their fixed points of a battle: the gem and resist items before a hit, the eject
// items after it, the step items after every action, send-out and turn end, the end-of-turn items, and
// the stage snapshot the copying accessory reads. Used by the skill-use, send-out and end-of-turn phases.
#pragma once

#include <cstdint>

// The stages of both sides by stat type 0-9, taken at the start of each skill use, send-out and turn end.
extern std::int8_t stage_snapshot[2][10];
void SnapshotStatStages();

// The stage changes a step item hands to ChangeStatStage, entry by entry.
struct StageChangeEntry {
    std::uint8_t type;
    std::int8_t amount;
};
extern StageChangeEntry stage_change_list[10];

// All of these share one item step: the caller zeroes it with ResetHeldItemStep before each call series.
// 1 running, 0 done.
void ResetHeldItemStep();
// The user's element gem before its hit (side = the user).
int RunElementGemItem(int side);
// The target's resist item before the hit of `skill` (side = the holder).
int RunResistItem(int side, std::uint16_t skill);
// After a hit that took HP (side = the holder, the target of the hit).
int RunEjectItem(int side);
// index 0 the faster doll, 1 the slower by the speed-only order; the other doll is the opponent.
int RunHeldItemStep(int index);
int RunEndOfTurnItem(int index);
