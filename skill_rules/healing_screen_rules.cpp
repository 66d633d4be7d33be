// Healing, barrier option, screens and the party cure (see healing_screen_rules.h).
#include "skill_rules/healing_screen_rules.h"

#include <cstdio>

#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "battle/status_anims.h"
#include "data/data_tables.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

// Screens last 5 turns, or kLongScreenTurns (8) when the user holds kAccessoryLongScreens and its
// ability is not kAbilityOwnAccessoryOff, as RunScreen picks.
constexpr std::int8_t kScreenTurns = 5;
constexpr std::int8_t kLongScreenTurns = 8;
// The barrier-option ring grows by this much per call from 0, so it reaches full size 1.0 after 16
// calls of the show step (16 × 0.0625 = 1.0 exactly in float).
constexpr float kRingGrowth = 0.0625f;

// Steps of the heal kept in skill_rule_state.sub_state; the execute returns 1 while a step is
// still running and 0 once it reaches kHealDone.
enum HealStep : std::int32_t {
    kHealStart = 0,
    kHealAnim = 1,
    kHealMessage = 2,
    kHealFailed = 4,
    kHealSapped = 5,
    kHealDone = 10,
};
// Steps shared by the barrier option, both screens and the party cure; kCareDone has the same
// value 10 as kHealDone, so TellAndFinish also ends the heal correctly.
enum CareStep : std::int32_t { kCareStart = 0, kCareShow = 1, kCareMessage = 2, kCareFailed = 3, kCareDone = 10 };

// A message of the user's, then done.
int TellAndFinish(const char* format, int side) {
    SkillRuleState& s = skill_rule_state;
    // ShowNamedMessage advances s.frame and returns nonzero until the message has finished, so the
    // rule keeps returning 1 until then.
    if (ShowNamedMessage(format, side, &s.frame)) return 1;
    // Resetting the frame lets the next message or step start from its first frame.
    s.frame = 0;
    s.sub_state = kCareDone;
    return 0;
}

// The screen of ids 90 and 91, in `turns` of the user's side.
std::int8_t& FieldProtectTurns(int side) { return SkillRuleUser(side).field_protect_turns; }
std::int8_t& FieldBarrierTurns(int side) { return SkillRuleUser(side).field_barrier_turns; }

// EndSkillRuleCheck gets 1 (works) only when the counter is 0 or below, so a screen that is
// already up can be neither renewed nor lengthened.
int CheckScreen(std::int8_t turns) {
    return EndSkillRuleCheck(turns > 0 ? 0 : 1);
}

// `turns` refers straight into the user's battle doll through FieldProtectTurns or
// FieldBarrierTurns, so assigning it raises that screen.
int RunScreen(int side, std::int8_t& turns, const char* message) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kCareStart: {
        s.frame = 0;
        CompactStatusSlots(SkillRuleTarget(side));
        // A failed roll skips the screen and shows the shared failure message before ending on
        // kCareDone.
        if (s.worked == 0) {
            s.sub_state = kCareFailed;
            return 1;
        }
        const BattleDoll& user = SkillRuleUser(side);
        // For example, item 292 with any other ability gives 8 turns; the same item with ability
        // 245 gives 5 turns.
        const bool long_screen = user.ability != kAbilityOwnAccessoryOff && GetHeldItem(user) == kAccessoryLongScreens;
        turns = long_screen ? kLongScreenTurns : kScreenTurns;
        s.sub_state = kCareShow;
        // Falling through lets the message begin on the same call that set the counter.
        [[fallthrough]];
    }
    case kCareShow: return TellAndFinish(message, side);
    case kCareFailed: return RunSkillRuleFailureStep(kCareDone);
    case kCareDone: return 0;
    default: return 1;
    }
}

}  // namespace

// The terrain code comes from the shared field state, so every heal and drain here reads the same
// value.
bool UnderSuzaku() { return GetFieldState()->terrain == kTerrainSuzaku; }

int SkillRule54Check(int side) {
    // Under 朱雀 the check always works, because the execute then turns the heal into a loss rather
    // than failing.
    if (UnderSuzaku()) return EndSkillRuleCheck(1);
    return EndSkillRuleCheck(GetHealState(SkillRuleUser(side)) == 0 ? 1 : 0);
}

int SkillRule54Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    switch (s.sub_state) {
    case kHealStart:
        // No test of `worked`: the heal tells its own refusal.
        s.frame = 0;
        // Under 朱雀 the user loses a quarter of its maximum HP instead, e.g. 50 of 200. This is
        // tested before the heal state, so even a doll that may not be healed takes the loss.
        if (UnderSuzaku()) {
            DamageDoll(&user, static_cast<std::int16_t>(GetDollMaxHp(user) / 4));
            s.sub_state = kHealSapped;
            return 1;
        }
        if (GetHealState(user) != 0) {
            s.sub_state = kHealFailed;
            return 1;
        }
        // Half the maximum HP with integer division, e.g. a maximum of 201 heals 100.
        HealDoll(&user, GetDollMaxHp(user) / 2);
        // side & 1 picks which of the two sides plays the recovery animation; the counters are
        // cleared so that RunRecoveryAnim starts from its first frame.
        recovery_side = side & 1;
        recovery_kind = 0;
        recovery_counter = 0;
        recovery_alpha = 0;
        s.sub_state = kHealAnim;
        [[fallthrough]];
    case kHealAnim:
        if (RunRecoveryAnim()) return 1;
        s.sub_state = kHealMessage;
        // Returning 1 here makes the message start on the next call.
        return 1;
    case kHealMessage: return TellAndFinish("%sの 体力が\\n回復した！", side);
    case kHealFailed: return RunSkillRuleFailureStep(kHealDone);
    case kHealSapped: return TellAndFinish("%sは 朱雀に\\n体力を 奪われた……", side);
    case kHealDone: return 0;
    default: return 1;
    }
}

int SkillRule59Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    // For example, with a maximum of 100 the user needs at least 26 HP, and it must not already
    // have an option.
    const bool works = GetBattleDollParty(user)->hp > GetDollMaxHp(user) / 4 && user.barrier_option == 0;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule59Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    switch (s.sub_state) {
    case kCareStart:
        s.frame = 0;
        CompactStatusSlots(SkillRuleTarget(side));
        if (s.worked == 0) {
            s.sub_state = kCareFailed;
            return 1;
        }
        // A doll with 1 HP left and at most 3 maximum HP pays it too; the phase's faint checks follow.
        MakeBarrierOption(user);
        // The ring starts empty and fully opaque, then grows in the show step.
        user.ring_size = 0.0f;
        user.ring_opacity = 255.0f;
        s.sub_state = kCareShow;
        return 1;
    case kCareShow:
        user.ring_size += kRingGrowth;
        // The ring keeps the rule running until it reaches 1.0.
        if (user.ring_size < 1.0f) return 1;
        s.sub_state = kCareMessage;
        [[fallthrough]];
    case kCareMessage:
        // Pins the ring at full size for every later frame.
        user.ring_size = 1.0f;
        return TellAndFinish("%sは バリアオプションを展開した！", side);
    case kCareFailed: return RunSkillRuleFailureStep(kCareDone);
    case kCareDone: return 0;
    default: return 1;
    }
}

int SkillRule90Check(int side) { return CheckScreen(FieldProtectTurns(side)); }
int SkillRule91Check(int side) { return CheckScreen(FieldBarrierTurns(side)); }

int SkillRule90Execute(int side, int) {
    return RunScreen(side, FieldProtectTurns(side), "%sは フィールドプロテクトを展開して\\n集中スキルに強くなった！");
}
int SkillRule91Execute(int side, int) {
    return RunScreen(side, FieldBarrierTurns(side), "%sは フィールドバリアを展開して\\n拡散スキルに強くなった！");
}

// Rules 92 and 187 share this check, and it always reports that the skill works.
int SkillRule92Check(int) { return EndSkillRuleCheck(1); }

int SkillRule92Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kCareStart:
        s.frame = 0;
        CompactStatusSlots(SkillRuleTarget(side));
        if (s.worked == 0) {
            s.sub_state = kCareFailed;
            return 1;
        }
        // Empty slots are cleared as well; confusion is not held in the slots and stays.
        for (PartySlot& slot : battle_sides[side & 1].slots) {
            slot.party_doll.status1 = 0;
            slot.party_doll.status2 = 0;
            slot.party_doll.status_counter = 0;
        }
        s.sub_state = kCareShow;
        [[fallthrough]];
    case kCareShow: {
        // An even side's message names 自分; for an odd side FormatBattleDollName writes the doll's
        // name over the default.
        char name[kBattleNameBytes] = "自分";
        if ((side & 1) != 0) FormatBattleDollName(name, side);
        char text[kBattleMessageBytes];
        // snprintf cuts the text to kBattleMessageBytes, so a long name cannot overrun the buffer.
        std::snprintf(text, sizeof(text), "%sの全ての人形は 状態異常から回復した！", name);
        if (ShowSkillMessage(text, &s.frame)) return 1;
        s.sub_state = kCareDone;
        return 0;
    }
    case kCareFailed: return RunSkillRuleFailureStep(kCareDone);
    case kCareDone: return 0;
    default: return 1;
    }
}

// Rule 184 reuses SkillRule54Check, and rule 187 reuses SkillRule92Check.
void RegisterHealingAndScreenRules() {
    RegisterSkillRule(54, SkillRule54Check, SkillRule54Execute);
    RegisterSkillRule(59, SkillRule59Check, SkillRule59Execute);
    RegisterSkillRule(90, SkillRule90Check, SkillRule90Execute);
    RegisterSkillRule(91, SkillRule91Check, SkillRule91Execute);
    RegisterSkillRule(92, SkillRule92Check, SkillRule92Execute);
}
