// Damage side effects (see damage_side_rules.h). The damage itself is the skill-use phase's; these
// handlers run after it, and the phase reads ids 53 (repeats the hit), 55 (charge turn) and 88
// (self-faint) on its own.
#include "skill_rules/damage_side_rules.h"

#include <algorithm>
#include <cstdio>

#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "kit/gfx.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

// Written into the user's recharge_turns by rule 50, and only when its check worked.
constexpr std::int32_t kRechargeTurns = 2;
constexpr std::int32_t kChargedCounter = 2;  // a charge counter set by the rule: the next use strikes
// With these values a glow starting at 0 rises to 240 in ten frames, and the eleventh frame
// reaches 264, which is clamped to 255. Falling from 255 also takes eleven frames; the last one
// goes from 15 to below zero and is set to 0.
constexpr float kGlowStep = 24.0f;
constexpr float kGlowFull = 255.0f;
// The hold count starts at 0 after zeroing, so the hold phase lasts 31 frames. It ends on the
// frame the count reaches 31.
constexpr std::int32_t kGlowHoldFrames = 30;

enum SideEffectStep : std::int32_t { kSideStart = 0, kSideMessage = 1, kSideFailed = 2, kSideDone = 10 };
enum HitSeriesStep : std::int32_t { kHitsStart = 0, kHitsMessage = 2, kHitsFailed = 3, kHitsDone = 10 };
enum WindStep : std::int32_t { kWindStart = 0, kWindGlow = 1, kWindMessage = 2, kWindFailed = 3, kWindDone = 10 };

// The hit count of id 53 and the glow of id 55, kept between frames.
std::int32_t rule53_hit_count = 0;
ChargeGlow rule55_glow = {};

// Ids 51, 52 and 97: the user loses the damage it dealt in this use divided by `divisor` (at least 1).
int RunRecoil(int side, std::int32_t divisor, bool needs_user_in_play) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    switch (s.sub_state) {
    case kSideStart: {
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kSideFailed;
            return 1;
        }
        if (user.ability == kAbilityNoRecoil || user.ability == kAbilityNoRecoilOrAccessoryDamage ||
            (needs_user_in_play && !IsDollInPlay(user))) {
            s.sub_state = kSideDone;
            return 0;
        }
        // The damage is a 16-bit signed value; the division truncates toward zero.
        const std::int16_t dealt = user.damage_dealt;
        // Example: 100 dealt with divisor 3 costs 33 HP. 2 dealt costs 1, since 2 / 3 is 0 and the
        // floor of 1 applies; the same floor applies to zero or negative damage.
        DamageDoll(&user, static_cast<std::int16_t>(std::max(dealt / divisor, 1)));
        s.sub_state = kSideMessage;
        [[fallthrough]];
    }
    case kSideMessage:
        // DamageDoll has already run before this step, so frames spent holding the message never
        // take the HP twice.
        if (ShowNamedMessage("%sは スキルの\\n反動を受けた！", side, &s.frame)) return 1;
        s.sub_state = kSideDone;
        return 0;
    case kSideFailed: return RunSkillRuleFailureStep(kSideDone);
    case kSideDone: return 0;
    default: return 1;
    }
}

std::int32_t TwoToFiveHits(const BattleDoll& user) {
    // With ability 288 no draw is made: the rule only draws when the count is left to chance.
    if (user.ability == kAbilityFiveHits) return 5;
    // The count is the draw plus 2. RunHitSeries stores it as the user's hits left, and only on
    // the first hit.
    return static_cast<std::int32_t>(BattleRandomBelow(3, "rule hits")) + 2;
}

}  // namespace

int RunSkillRuleFailureStep(std::int32_t done_step) {
    SkillRuleState& s = skill_rule_state;
    if (ShowSkillFailure(&s.frame)) return 1;
    s.sub_state = done_step;
    return 0;
}

namespace {

// The charge animation on two values (the same one for a glow); the doll's fields are packed, so the
// caller passes copies and stores them back.
int StepChargeGlow(ChargeGlow& glow, float& rising, float& falling) {
    switch (glow.phase) {
    case 0:
        rising += kGlowStep;
        if (rising >= kGlowFull) {
            rising = kGlowFull;
            glow.phase = 1;
        }
        return 1;
    case 1:
        if (++glow.frames > kGlowHoldFrames) glow.phase = 2;
        return 1;
    default:
        falling -= kGlowStep;
        if (falling > 0.0f) return 1;
        falling = 0.0f;
        return 0;
    }
}

}  // namespace

int StepWhiteGlow(ChargeGlow& glow, BattleDoll& doll) {
    float strength = doll.flash1_opacity;
    // Passing one variable as both rising and falling makes the overlay rise to 255 and then fall
    // back from that same value.
    const int running = StepChargeGlow(glow, strength, strength);
    doll.flash1_opacity = strength;
    return running;
}

int StepDarkFade(ChargeGlow& glow, BattleDoll& doll) {
    float shade = doll.flash2_opacity;
    float opacity = doll.opacity;
    // Here the two values differ: the overlay rises and stays at 255, while the sprite's opacity
    // falls from wherever it was when the fall began.
    const int running = StepChargeGlow(glow, shade, opacity);
    doll.flash2_opacity = shade;
    doll.opacity = opacity;
    return running;
}

int RunHitSeries(int side, std::int32_t (*first_hits)(const BattleDoll& user), std::int32_t& hit_count) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    switch (s.sub_state) {
    case kHitsStart:
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kHitsFailed;
            return 1;
        }
        // A value below 1 marks the first hit of a series, so the count restarts only there.
        if (user.extra_hits < 1) {
            user.extra_hits = first_hits(user);
            hit_count = 0;
        }
        --user.extra_hits;
        ++hit_count;
        // Example with 3 drawn: successive calls leave 2, 1 and then 0 hits with counts 1, 2 and
        // 3. The first two calls end at once, and the third shows "3回". If either doll leaves play
        // after the second hit, that call shows "2回" instead.
        if (user.extra_hits >= 1 && IsDollInPlay(SkillRuleTarget(side)) && IsDollInPlay(user)) {
            s.sub_state = kHitsDone;
            return 0;
        }
        // Zeroing the hits left when a series stops early makes the next use draw a fresh count
        // instead of resuming the old one.
        user.extra_hits = 0;
        s.sub_state = kHitsMessage;
        [[fallthrough]];
    case kHitsMessage: {
        char text[kBattleMessageBytes];
        std::snprintf(text, sizeof(text), "%d回 当たった！", static_cast<int>(hit_count));
        if (ShowSkillMessage(text, &s.frame)) return 1;
        s.sub_state = kHitsDone;
        return 0;
    }
    case kHitsFailed: return RunSkillRuleFailureStep(kHitsDone);
    case kHitsDone: return 0;
    default: return 1;
    }
}

int SkillRule18Execute(int side, int arg) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& target = SkillRuleTarget(side);
    switch (s.sub_state) {
    case kSideStart:
        s.frame = 0;
        CompactStatusSlots(target);
        if (s.worked == 0) {
            s.sub_state = kSideFailed;
            return 1;
        }
        s.sub_state = kSideDone;
        // A barrier option ends the handler one frame later with no draw. A target that ignores
        // secondary effects ends it now, also without a draw.
        if (BarrierOptionBlocks(side)) return 1;
        if (TargetIgnoresSecondaryEffects(side)) return 0;
        // Drawn even when the target has left play: peers and replays count this draw.
        if (static_cast<std::int32_t>(BattleRandomBelow(99, "rule flinch")) < arg && IsDollInPlay(target))
            target.flinch = 1;
        return 0;
    case kSideFailed: return RunSkillRuleFailureStep(kSideDone);
    case kSideDone: return 0;
    default: return 1;
    }
}

int SkillRule50Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kSideStart:
        s.frame = 0;
        CompactStatusSlots(SkillRuleTarget(side));
        if (s.worked == 0) {
            s.sub_state = kSideFailed;
            return 1;
        }
        SkillRuleUser(side).recharge_turns = kRechargeTurns;
        s.sub_state = kSideDone;
        return 0;
    case kSideFailed: return RunSkillRuleFailureStep(kSideDone);
    case kSideDone: return 0;
    default: return 1;
    }
}

int SkillRule51Execute(int side, int) { return RunRecoil(side, 3, false); }
int SkillRule52Execute(int side, int) { return RunRecoil(side, 2, false); }
// Only the quarter recoil skips its damage when the user has left play; the third and half recoils
// take HP regardless.
int SkillRule97Execute(int side, int) { return RunRecoil(side, 4, true); }

// The hit count lives at file scope because each hit is a separate call of this execute, and the
// count must survive from one call to the next.
int SkillRule53Execute(int side, int) { return RunHitSeries(side, TwoToFiveHits, rule53_hit_count); }

int CheckChargeKind(int side, int kind) {
    // `kind & 3` keeps the index in 0 to 3 whatever value is passed. A zero counter means the
    // charging use, which passes without asking about the target.
    if (SkillRuleUser(side).charge[kind & 3] == 0) {
        skill_rule_state.worked = 1;
        return 1;
    }
    return SkillRuleCheckTarget(side);
}

int SkillRule55Check(int side) { return CheckChargeKind(side, 0); }

int SkillRule55Execute(int side, int arg) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    switch (s.sub_state) {
    case kWindStart: {
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kWindFailed;
            return 1;
        }
        // Unlike rule 18, the flinch draw here happens only after the barrier and secondary-effect
        // tests pass. It is still drawn when the target is out, and the target's state is read
        // from out and in_play rather than IsDollInPlay.
        if (user.charge[0] > 0) {  // the release: the hit has landed
            user.charge[0] = 0;
            s.sub_state = kWindDone;
            if (BarrierOptionBlocks(side) || TargetIgnoresSecondaryEffects(side)) return 0;
            BattleDoll& target = SkillRuleTarget(side);
            const std::int32_t roll = static_cast<std::int32_t>(BattleRandomBelow(99, "rule flinch"));
            if (target.out == 0 && target.in_play != 0 && roll < arg) target.flinch = 1;
            return 0;
        }
        user.flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 255, 255));
        rule55_glow = {};
        s.sub_state = kWindGlow;
        return 1;
    }
    case kWindGlow:
        if (StepWhiteGlow(rule55_glow, user)) return 1;
        // The counter is set only once the glow has finished, and frame is reset so the message
        // starts from its first frame.
        user.charge[0] = kChargedCounter;
        s.frame = 0;
        s.sub_state = kWindMessage;
        return 1;
    case kWindMessage:
        if (ShowNamedMessage("%sの 周りに風が渦巻く！", side, &s.frame)) return 1;
        s.sub_state = kWindDone;
        return 0;
    case kWindFailed: return RunSkillRuleFailureStep(kWindDone);
    case kWindDone: return 0;
    default: return 1;
    }
}

int SkillRule88Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    const bool works = IsDollInPlay(target) && target.ability != kAbilityNoSelfFaint &&
                       SkillRuleUser(side).ability != kAbilityNoSelfFaint;
    return EndSkillRuleCheck(works ? 1 : 0);
}

void RegisterDamageSideEffectRules() {
    RegisterSkillRule(0, SkillRuleCheckTarget, SkillRuleExecuteNone);
    RegisterSkillRule(18, SkillRuleCheckTarget, SkillRule18Execute);
    // Only the critical stage sets 19 apart, which the hit rules read.
    RegisterSkillRule(19, SkillRuleCheckTarget, SkillRuleExecuteNone);
    RegisterSkillRule(50, SkillRuleCheckTarget, SkillRule50Execute);
    RegisterSkillRule(51, SkillRuleCheckTarget, SkillRule51Execute);
    RegisterSkillRule(52, SkillRuleCheckTarget, SkillRule52Execute);
    RegisterSkillRule(53, SkillRuleCheckTarget, SkillRule53Execute);
    // Id 55 is the only id here with its own check, so its charging turn passes even with no
    // target in play.
    RegisterSkillRule(55, SkillRule55Check, SkillRule55Execute);
    RegisterSkillRule(88, SkillRule88Check, SkillRuleExecuteNone);
    RegisterSkillRule(97, SkillRuleCheckTarget, SkillRule97Execute);
}
