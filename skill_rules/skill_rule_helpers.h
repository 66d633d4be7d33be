// The helpers most skill rules delegate to: the user and the target of a rule, its messages, the
// generic checks, the stat-lowering and ailment routines run on helper_sub_state, and the barrier
// option. Used by every rule family of skill_rules/.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

// Ailment numbers of the rules.
enum SkillRuleAilment : std::uint8_t {
    kRuleAilmentNone = 0,  // to SkillRuleRecoilAndStatus: one of 麻痺, 暗闇, 恐怖 at random
    kRuleAilmentPoison = 1,
    kRuleAilmentBurn = 2,
    kRuleAilmentDarkness = 3,
    kRuleAilmentFear = 4,
    kRuleAilmentWeakness = 5,
    kRuleAilmentParalysis = 6,
    kRuleAilmentBadPoison = 7,
    kRuleAilmentBadBurn = 8,
    kRuleAilmentStop = 9,
    kRuleAilmentConfusion = 11,
};

// Abilities the rules test.
constexpr std::uint16_t kAbilityPassesBarrierOption = 287;
constexpr std::uint16_t kAbilityIgnoresSecondaryEffects = 305;
constexpr std::uint16_t kAbilityPassesDefensiveAbilities = 293;
constexpr std::uint16_t kAbilityNoRecoil = 236;
constexpr std::uint16_t kAbilityNoRecoilOrAccessoryDamage = 297;
constexpr std::uint16_t kAbilityNoConfusion = 185;

// The user (the doll of `side`) and the target (the active doll of the other side).
inline int SkillRuleTargetSide(int side) {
    return (side & 1) ^ 1;
}
inline BattleDoll& SkillRuleUser(int side) {
    return battle_sides[side & 1].doll;
}
inline BattleDoll& SkillRuleTarget(int side) {
    return battle_sides[SkillRuleTargetSide(side)].doll;
}

// The target's barrier option stops the user's effect (ability 287 passes it).
bool BarrierOptionBlocks(int side);
// The target's ability 305 ignores the user's secondary effect (ability 293 passes it).
bool TargetIgnoresSecondaryEffects(int side);
// Moves an ailment alone in status slot 2 of the doll's party doll into slot 1.
void CompactStatusSlots(const BattleDoll& doll);

// A message typed and held: formatted into 128 bytes, typed until StepMessage stops returning 1, then
// held with *counter until it exceeds MessageWaitFrames(); on that frame the window is reset, *counter
// returns to 0 and 0 is returned. 1 while running.
int ShowSkillMessage(const char* text, std::int32_t* counter);
// "しかし スキルは 失敗した。", held the same way.
int ShowSkillFailure(std::int32_t* counter);
// A message with one doll name ("%s" on side 0, "相手の %s" on side 1) of `name_side`.
int ShowNamedMessage(const char* format, int name_side, std::int32_t* counter);

// ---- Checks (each writes `worked` and sets `frame` to 0) ----
// The end of a check: `worked` = works, `frame` = 0 -> works.
int EndSkillRuleCheck(int works);
int SkillRuleCheckTarget(int side);
int SkillRuleCheckTargetForward(int side);
int SkillRuleCheckTargetStat(int side, std::uint8_t stat, std::int32_t delta);
int SkillRuleCheckTargetStatus(int side, std::uint8_t ailment, std::uint8_t extra);

// ---- Execute helpers, stepping on helper_sub_state (1 running, 0 done) ----
int SkillRuleExecuteNone(int side, int arg);
int SkillRuleChangeTargetStat(int side, std::uint8_t stat, std::int32_t delta);
// stat 0: one of 1-5 at random.
int SkillRuleMaybeChangeTargetStat(int side, std::uint8_t stat, std::int32_t delta, std::int32_t chance);
// ailment 0: one of 麻痺, 暗闇, 恐怖 at random; recoil: the user loses a third of the damage it dealt.
int SkillRuleRecoilAndStatus(int side, std::uint8_t ailment, std::int32_t chance, std::uint8_t recoil);
int SkillRuleInflictTargetStatus(int side, std::uint8_t ailment, std::uint8_t extra);

// What the execute helpers keep between frames.
struct SkillRuleHelperScratch {
    std::uint8_t stat;            // the stat MaybeChangeTargetStat changes
    std::uint32_t roll;           // RecoilAndStatus's chance roll, 0..99
    std::uint8_t random_ailment;  // RecoilAndStatus's drawn ailment
    std::uint8_t ailment;         // the ailment RecoilAndStatus gives
    std::int32_t last_result;     // the last result of an ailment attempt
};
extern SkillRuleHelperScratch skill_rule_scratch;

// The party doll loses a quarter of its maximum HP (at least 1, not below 0) to a barrier option of a
// quarter of its maximum HP.
void MakeBarrierOption(BattleDoll& doll);
