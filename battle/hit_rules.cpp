// The hit and critical tests (see hit_rules.h).
#include "battle/hit_rules.h"

#include <algorithm>

#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/skill_use.h"

namespace {

// Accuracy ratio of stage index 0..12 (accuracy stage - evasion stage + 6): index 6 is x1.
constexpr int kHitN[13] = {3, 3, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9};
// Paired with kHitN as chance = accuracy * N / D. Index 8 (net +2) gives 5/3 and index 3 (net -3)
// gives 3/6, so accuracy 90 becomes 150 or 45.
constexpr int kHitD[13] = {9, 8, 7, 6, 5, 4, 3, 3, 3, 3, 3, 3, 3};

bool IsChargeEffect(int effect) { return effect == 55 || effect == 145 || effect == 166 || effect == 169; }

}  // namespace

bool HitChance(int side) {
    // Any nonzero side means side 1; the target is always the other side.
    BattleDoll& user = battle_sides[side ? 1 : 0].doll;
    const BattleDoll& target = battle_sides[side ? 0 : 1].doll;
    const SkillRecord skill = GetEffectiveSkill(&user);
    const int effect = skill.rule_effect_id;
    const int ua = user.ability;
    const int ta = target.ability;
    const FieldState& field = *GetFieldState();
    // Suppressed weather counts as weather 0 for every weather test below.
    const int weather = field.weather_suppressed ? 0 : field.weather;
    const bool sees_through = ua == 293;  // the user ignores the target's defensive abilities

    const int accuracy_stage = GetStatStage(kStatTypeAccuracy, user);
    const int evasion_stage = GetStatStage(kStatTypeEvasion, target);
    int index;
    // Effect 132 ignores evasion, or uses index 6 against 265. Effect 138 always uses index 6. A
    // user with 265 or 280 ignores the target's evasion, and a target with 265 ignores the user's
    // accuracy stage; ability 293 cancels the target-side rules.
    if (effect == 132)
        index = (ta == 265 && !sees_through) ? 6 : accuracy_stage + 6;
    else if (effect == 138)
        index = 6;
    else if (ua == 265 || ua == 280)
        index = accuracy_stage + 6;
    else if (ta == 265 && !sees_through)
        index = 6 - evasion_stage;
    else
        index = accuracy_stage - evasion_stage + 6;
    if (ta == 314 && skill.category == 2 && skill.aim == 1 && !sees_through) index -= 1;
    // The clamp keeps the combined stages in the table: accuracy +4 against evasion -4 gives 14,
    // used as 12.
    index = std::clamp(index, 0, 12);

    // The modifiers below multiply this in order; effect 138 then discards all of them.
    double chance = skill.accuracy * kHitN[index] / kHitD[index];
    if (effect == 165 && weather == 1) chance *= 0.5;
    if (ua == 274 && skill.category == 0) chance *= 0.8;
    if (ua == 273 && skill.category == 1) chance *= 0.8;
    if (ua == 278) chance *= 1.3;
    if (ta == 104 && weather == 4 && !sees_through) chance *= 0.8;
    if (ta == 112 && weather == 3 && !sees_through) chance *= 0.8;
    if (ua != 245) {
        const int accessory = GetHeldItem(user);
        if (accessory == 271)
            chance *= 1.1;
        else if (accessory == 272 && user.acts_second)
            chance *= 1.2;
    }
    if (ta != 245 && GetHeldItem(target) == 270) chance *= 0.9;
    if (effect == 138) chance = skill.accuracy;

    // Drawn on every call, also for skills that cannot miss: peers and replays count on it.
    bool hit = BattleRandomBelow(99, "hit") < chance;

    // The overrides apply in order after the draw, so a later one wins. charge[3] forces a miss,
    // but any following rule, down to the aim test and the charging turn, can turn it back into a
    // hit.
    if (target.charge[3] != 0) hit = false;
    if (skill.accuracy == 0) hit = true;
    if (target.off_balance_turns != 0) hit = true;
    if (effect == 105 && target.always_hit_mark) hit = true;
    if (field.terrain == 3 && effect != 138) hit = true;
    if (weather == 3 && effect == 165) hit = true;
    if (ua == 279 || ta == 279) hit = true;
    if (effect == 27 && DollHasElement(user, 12)) hit = true;

    if (skill.aim != 1) hit = true;
    // The charging use of a two-turn skill always succeeds.
    if (IsChargeEffect(effect) && user.charge[ChargeKindOfEffect(effect)] == 0) hit = true;
    return hit;
}

bool CriticalTest(int side) {
    BattleDoll& user = battle_sides[side ? 1 : 0].doll;
    const BattleDoll& target = battle_sides[side ? 0 : 1].doll;
    const SkillRecord skill = GetEffectiveSkill(&user);
    const int effect = skill.rule_effect_id;

    // A stage-raising effect adds 1, or sets 4 outright when effect_chance is 100 or more; item
    // 275 can still add 1 afterwards.
    int stage = user.critical_stage;
    if (user.ability == 231) ++stage;
    if (effect == 19 || effect == 55 || effect == 93 || effect == 100) {
        if (skill.effect_chance >= 100)
            stage = 4;
        else
            ++stage;
    }
    if (user.ability != 245 && GetHeldItem(user) == 275) ++stage;
    // Stage 0 or below gives 1 in 16, stage 1 gives 1 in 8 and stage 2 gives 1 in 4. Stage 3 or
    // more gives divisor 1, so the test becomes BattleRandomBelow(0) == 0.
    const int divisor = stage <= 0 ? 16 : stage == 1 ? 8 : stage == 2 ? 4 : 1;

    // Drawn on every call, as the hit roll.
    bool critical = BattleRandomBelow(divisor - 1, "critical") == 0;

    // These vetoes follow the draw: a target with 295 unless the user has 293, terrain 3, the
    // target's item 294 unless it has 245, and effects 133-140.
    if (target.ability == 295 && user.ability != 293) critical = false;
    if (GetFieldState()->terrain == 3) critical = false;
    if (target.ability != 245 && GetHeldItem(target) == 294) critical = false;
    if (effect >= 133 && effect <= 140) critical = false;
    return critical;
}
