// Stat-stage changes of a battle doll with their blocking and answering abilities, the stage arrow
// and the messages. Used by the skill rules, the held items, the abilities and the battle phases.
#pragma once

#include <cstdint>

// Stat type names, 16-byte entries: 0 "ＨＰ" .. 9 "痛烈率" (6 has none).
extern const char kStatTypeNames[10][16];

// The stage arrow of each side's doll, drawn by the battle screen: kind 0 none, 1 up, 2 down.
struct StageArrow {
    std::uint8_t kind;
    std::int32_t strength;  // 0..255
};
extern StageArrow stage_arrows[2];

// Changes the stage of `type` of side's doll by delta: ability 264 turns the change round and 310
// doubles it; a lowering made by the other side can be refused by the side's veil or an ability, and
// is answered by abilities 262 and 263. `show` lets refusals be told, `animate` plays the arrow, `self`
// marks a change the doll makes to itself; *done (may be null) is set when the arrow ends.
// 1 running, 0 done. The caller zeroes the step with ResetStatStageChange before a new change.
int ChangeStatStage(std::uint8_t type, int side, std::int8_t delta, int show, int animate, int self,
                    std::uint8_t* done);
// The change itself, limited to the stage's range, with arrow and message. 1 running, 0 done.
int RunStatStageChange(std::uint8_t type, std::uint8_t* done, int side, std::int8_t delta, int show, int animate);
void ResetStatStageChange();
