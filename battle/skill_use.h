// The skill-use phase: one actor of the turn uses its skill, a frame at a time, from the can-act checks
// to the faint checks and held items. Also the small helpers the damage, item and skill rules share with it.
#pragma once

#include <cstdint>

struct BattleDoll;

// What the skill use stores about the hit in progress, read by the damage step.
struct SkillUseHit {
    std::uint8_t first_hit;      // 1 until the first damage application of a skill use ends
    double multiplier;           // element multiplier of the hit
    std::uint8_t critical;       // the critical test's result
    std::int32_t damage_factor;  // random damage factor 86..100
};
extern SkillUseHit skill_use_hit;

// Phases 12 and 13: the first (order 0) or second (1) actor uses its skill. keep_phase nonzero: the
// caller manages the phase queue. 1 while running, 0 when the use is over.
int BattlePhaseUseSkill(int order, int keep_phase);
// Which of a doll's four charge counters belongs to a two-turn skill (effects 55, 145, 166, 169).
int ChargeKindOfEffect(int effect_id);
// The held accessory is removed and remembered in its party slot's consumed-accessory field.
void ConsumeHeldItem(BattleDoll* doll);
// Sets one stage of a doll (types 1-5, 7 accuracy, 8 evasion within -6..+6; 9 critical within 0..2).
void SetStatStage(BattleDoll* doll, int type, int value);
// Adds delta to a skill slot's SP within 0..the skill's maximum, and to the party doll's SP.
// Slot -1 and slots outside 0..3 change nothing.
void ChangeSkillSp(int slot, BattleDoll* doll, int delta);

// The working state's sub-state (0: no skill use in progress), for tests and the switch phase.
std::int32_t SkillUseSubState();
// No skill use in progress: at the battle's start, since a battle left in the middle of one (a replay
// skipped while a skill plays) must not hand the rest of that use to the next battle's first actor.
void ResetSkillUse();
// 1 while the skill in use was reflected back at its user (the incoming-skill abilities read it).
std::uint8_t SkillUseReflected();
