// Ability and element changes (see ability_element_rules.h). The banner and entry-ability states belong
// to their owners; these handlers only restart them through ResetAbilityBanner and ResetAbilityState.
#include "skill_rules/ability_element_rules.h"

#include "battle/abilities.h"
#include "battle/battle_records.h"
#include "battle/element_table.h"
#include "battle/status_anims.h"
#include "battle/turn_phase_steps.h"
#include "data/data_tables.h"
#include "skill_rules/rule_text.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

// Holds the target's old ability from the first banner step of rule 190 to the second, after the
// target's own field has already been overwritten. It keeps its value across calls.
std::uint16_t rule190_ability = 0;

namespace {

constexpr std::uint16_t kAbilityDisguise = 284;
constexpr std::uint16_t kAbilityFormChange = 311;
constexpr std::uint16_t kAbilityUnchangeable = 313;
constexpr std::uint16_t kLivelyAbility = 182;
constexpr std::uint8_t kWater = 3;
constexpr std::uint8_t kDream = 16;
// With HoldBanner, the wait lasts while the banner runs and then 15 more calls. The 16th call
// after the banner ends returns 0.
constexpr std::int32_t kBannerHoldFrames = 15;

// Rule 190 runs four entry steps (50 to 53). TakeAbility uses only 50 and 51. Returning 0 from any
// step not listed ends the handler.
enum ChangeStep : std::int32_t {
    kChangeStart = 0,
    kChangeFirstBanner = 1,
    kChangeSecondBanner = 2,
    kChangeThirdBanner = 3,
    kChangeMessage = 9,
    kChangeDone = 10,
    kChangeEntryFirst = 50,
    kChangeEntryLast190 = 53,
    kChangeEntryLast = 51,
    kChangeFailed = 100,
};
// Rule 209 numbers its steps on its own, so its failure step is 2 rather than kChangeFailed.
enum ElectrifyStep : std::int32_t { kElectrifyStart = 0, kElectrifyMessage = 1, kElectrifyFailed = 2 };

// An ability that can be neither given, copied nor exchanged.
bool IsFixedAbility(std::uint16_t ability) {
    return ability == kAbilityDisguise || ability == kAbilityFormChange || ability == kAbilityUnchangeable;
}

// A banner wait on the banner's result of this frame: while it runs, then kBannerHoldFrames more frames.
// 1 while waiting.
int HoldBanner(int banner_result) {
    SkillRuleState& st = skill_rule_state;
    // While the banner still reports work, frame is not counted.
    if (banner_result != 0) return 1;
    if (++st.frame <= kBannerHoldFrames) return 1;
    // Resetting frame leaves the shared counter at 0 for the next step's wait or message.
    st.frame = 0;
    return 0;
}
// The banner wait of side s.
int WaitBanner(int s) {
    return HoldBanner(RunAbilityBanner(s, 1));
}

// Returns 1 so the caller calls again; the new sub_state is taken up on that next call.
int Step(std::int32_t next) {
    skill_rule_state.sub_state = next;
    return 1;
}

int End() {
    // sub_state becomes kChangeDone, which the switches of this file send to their default case,
    // so a further call also returns 0.
    skill_rule_state.sub_state = kChangeDone;
    return 0;
}

int Failure() {
    // Shares skill_rule_state.frame with the other steps; every path into kChangeFailed sets frame
    // to 0 first.
    if (ShowSkillFailure(&skill_rule_state.frame)) return 1;
    return End();
}

// One entry step of a side: passed over when its doll's entry ability already acted. 1 while running;
// on 0 the shared state is back at its start for the next step.
int RunEntryStep(int side) {
    // A doll whose entry ability already acted is passed over. ResetAbilityState runs in both
    // cases, so the next entry step starts from a fresh state.
    if (battle_sides[side & 1].doll.entry_ability_done == 0 && TriggerEntryAbility(side)) return 1;
    ResetAbilityState();
    return 0;
}

// Ids 199 and 211: doll D of `d_side` takes the other doll's ability, with its banner, the message and
// two entry steps.
int TakeAbility(int d_side, const char* message, int first_name, int second_name) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& d = battle_sides[d_side & 1].doll;
    switch (s.sub_state) {
        case kChangeStart:
            s.frame = 0;
            // When the skill did not work, failure is shown and abilities stay as they were.
            if (s.worked == 0) return Step(kChangeFailed);
            // The banner restarts here so that the first wait shows D's ability before the change.
            ResetAbilityBanner(d_side);
            return Step(kChangeFirstBanner);
        case kChangeFirstBanner:
            if (WaitBanner(d_side)) return 1;
            ResetAbilityBanner(d_side);
            // (d_side & 1) ^ 1 is the other side, so D always copies from the opposing doll.
            d.ability = battle_sides[(d_side & 1) ^ 1].doll.ability;
            // Clearing the flag lets RunEntryStep trigger the newly gained ability in the entry
            // steps below.
            d.entry_ability_done = 0;
            return Step(kChangeSecondBanner);
        case kChangeSecondBanner:
            if (WaitBanner(d_side)) return 1;
            RunAbilityBanner(d_side, 0);
            return Step(kChangeThirdBanner);
        case kChangeThirdBanner:
            // first_name and second_name are side numbers, so rules 199 and 211 swap them to name
            // the receiving doll first.
            if (ShowRuleText(&s.frame, message, RuleDollName(first_name).text,
                             RuleDollName(second_name).text))
                return 1;
            ResetAbilityState();
            return Step(kChangeEntryFirst);
        // Both entry steps run for D alone, since only D's ability changed.
        case kChangeEntryFirst:
            if (RunEntryStep(d_side)) return 1;
            return Step(kChangeEntryLast);
        case kChangeEntryLast:
            if (RunEntryStep(d_side)) return 1;
            return End();
        case kChangeFailed: return Failure();
        default: return 0;
    }
}

// Ids 204, 205 and 220: the element change is written at step 0 and told from step 1 on.
template <typename Write, typename Tell>
int ChangeElements(Write write, Tell tell) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
        case kChangeStart:
            s.frame = 0;
            // A skill that did not work leaves the elements untouched.
            if (s.worked == 0) return Step(kChangeFailed);
            // write runs once, here. It then falls through, so the first frame of the message is
            // shown in the same call as the change.
            write();
            s.sub_state = kChangeFirstBanner;
            [[fallthrough]];
        case kChangeFirstBanner:
            if (tell()) return 1;
            return End();
        case kChangeFailed: return Failure();
        default: return 0;
    }
}

// The elements `e1` (and `e2` when not 0) of the doll of `side` in a message.
int TellElements(int side, const char* one, const char* two, std::uint8_t e1, std::uint8_t e2) {
    const RuleDollName name(side);
    // Rules 204 and 220 pass 0 for e2, so they never reach their empty two-element format.
    if (e2 == 0) return ShowRuleText(&skill_rule_state.frame, one, name.text, ElementName(e1));
    return ShowRuleText(&skill_rule_state.frame, two, name.text, ElementName(e1), ElementName(e2));
}

}  // namespace

int SkillRule190Check(int side) {
    const std::uint16_t a = SkillRuleUser(side).ability;
    const std::uint16_t b = SkillRuleTarget(side).ability;
    // Equal abilities are refused because exchanging them would change nothing. A zero or fixed
    // ability on either doll also blocks the exchange.
    const bool works = IsDollInPlay(SkillRuleTarget(side)) && a != 0 && b != 0 && !IsFixedAbility(a) &&
                       !IsFixedAbility(b) && a != b;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule190Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    const int target_side = SkillRuleTargetSide(side);
    BattleDoll& user = SkillRuleUser(side);
    BattleDoll& target = SkillRuleTarget(side);
    switch (s.sub_state) {
        case kChangeStart:
            s.frame = 0;
            if (s.worked == 0) return Step(kChangeFailed);
            // Both banners restart because both dolls' abilities change.
            ResetAbilityBanner(0);
            ResetAbilityBanner(1);
            return Step(kChangeFirstBanner);
        case kChangeFirstBanner: {
            // Both banners run; the wait follows the user's.
            RunAbilityBanner(target_side, 1);
            if (HoldBanner(RunAbilityBanner(side, 1))) return 1;
            // The target's banner restarts before its new ability is written, so the next wait
            // shows the new ability.
            ResetAbilityBanner(target_side);
            rule190_ability = target.ability;
            target.ability = user.ability;
            target.entry_ability_done = 0;
            return Step(kChangeSecondBanner);
        }
        case kChangeSecondBanner:
            // The user's ability is written only after the target's banner has shown the target's
            // new one. The two changes appear one after the other.
            if (WaitBanner(target_side)) return 1;
            ResetAbilityBanner(side);
            user.ability = rule190_ability;
            user.entry_ability_done = 0;
            return Step(kChangeThirdBanner);
        case kChangeThirdBanner:
            if (WaitBanner(side)) return 1;
            RunAbilityBanner(target_side, 0);
            RunAbilityBanner(side, 0);
            return Step(kChangeMessage);
        case kChangeMessage:
            // The message names only the user's doll, for both dolls.
            if (ShowNamedMessage("%sは お互いの\\nアビリティを 入れ替えた！", side, &s.frame)) return 1;
            ResetAbilityState();
            return Step(kChangeEntryFirst);
        case kChangeEntryFirst:
        case kChangeEntryFirst + 1:
        case kChangeEntryFirst + 2:
        case kChangeEntryLast190: {
            // The faster doll's two entry steps, then the slower doll's.
            const int position = (s.sub_state - kChangeEntryFirst) / 2;
            if (RunEntryStep(SideAtSpeedPosition(position))) return 1;
            // Step 53 is the last entry step, so 190 ends here rather than moving on to 54.
            if (s.sub_state == kChangeEntryLast190) return End();
            return Step(s.sub_state + 1);
        }
        case kChangeFailed: return Failure();
        default: return 0;
    }
}

int SkillRule199Check(int side) {
    const std::uint16_t mine = SkillRuleUser(side).ability;
    const std::uint16_t theirs = SkillRuleTarget(side).ability;
    // Only the target's ability must be nonzero and not fixed. The user's own ability is refused
    // only when it is kAbilityFormChange or already equal to the target's.
    const bool works = IsDollInPlay(SkillRuleTarget(side)) && theirs != 0 && !IsFixedAbility(theirs) &&
                       mine != kAbilityFormChange && mine != theirs;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule199Execute(int side, int) {
    // D is the user, so the message names the user first and the target second.
    return TakeAbility(side, "%sの アビリティは\\n%sと 同じになった！", side, SkillRuleTargetSide(side));
}

int SkillRule211Check(int side) {
    const std::uint16_t mine = SkillRuleUser(side).ability;
    const std::uint16_t theirs = SkillRuleTarget(side).ability;
    // The reverse of 199's check: the ability given (the user's) must be nonzero and not fixed,
    // and the receiving target must not hold kAbilityFormChange.
    const bool works = IsDollInPlay(SkillRuleTarget(side)) && mine != 0 && !IsFixedAbility(mine) &&
                       theirs != kAbilityFormChange && mine != theirs;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule211Execute(int side, int) {
    const int target_side = SkillRuleTargetSide(side);
    // D is the target, so the target takes the user's ability and is named first.
    return TakeAbility(target_side, "%sの アビリティは\\n%sと 同じになった！", target_side, side);
}

int SkillRule210Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    const bool works = IsDollInPlay(target) && target.ability != kAbilityFormChange &&
                       target.ability != kLivelyAbility && target.barrier_option == 0;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule210Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    const int target_side = SkillRuleTargetSide(side);
    switch (s.sub_state) {
        case kChangeStart:
            s.frame = 0;
            if (s.worked == 0) return Step(kChangeFailed);
            ResetAbilityBanner(target_side);
            return Step(kChangeFirstBanner);
        case kChangeFirstBanner:
            if (WaitBanner(target_side)) return 1;
            // Written between the two waits, so the first banner shows the old ability and the
            // second the new. entry_ability_done is not cleared, so no entry step follows.
            SkillRuleTarget(side).ability = kLivelyAbility;
            return Step(kChangeSecondBanner);
        case kChangeSecondBanner:
            if (WaitBanner(target_side)) return 1;
            RunAbilityBanner(target_side, 0);
            return Step(kChangeThirdBanner);
        case kChangeThirdBanner:
            if (ShowNamedMessage("%sの アビリティは\\n活発になった！", target_side, &s.frame)) return 1;
            return End();
        case kChangeFailed: return Failure();
        default: return 0;
    }
}

int SkillRule204Check(int side) {
    const std::uint16_t skill = SkillRuleUser(side).skills[0];
    const std::uint8_t element = GetSkillRecord(skill).element;
    // The slot-0 skill must exist and carry an element other than 0 or kDream.
    return EndSkillRuleCheck(skill != 0 && element != 0 && element != kDream ? 1 : 0);
}

int SkillRule204Execute(int side, int) {
    BattleDoll& user = SkillRuleUser(side);
    return ChangeElements(
        [&user] {
            // lost_element is cleared with each element write in this file, so the new elements
            // hold as written.
            user.lost_element = 0;
            user.element1 = GetSkillRecord(user.skills[0]).element;
            user.element2 = 0;
        },
        [side, &user] { return TellElements(side, "%sは 【%s】属性になった！", "", user.element1, 0); });
}

int SkillRule205Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    const BattleDoll& target = SkillRuleTarget(side);
    const bool same = user.element1 == target.element1 && user.element2 == target.element2;
    const bool none = target.element1 == 0 && target.element2 == 0;
    // A target with no element, or with kDream alone, gives nothing to copy. An identical pair
    // would change nothing.
    const bool dream = target.element1 == kDream && target.element2 == 0;
    return EndSkillRuleCheck(IsDollInPlay(target) && !same && !none && !dream ? 1 : 0);
}

int SkillRule205Execute(int side, int) {
    BattleDoll& user = SkillRuleUser(side);
    const BattleDoll& target = SkillRuleTarget(side);
    return ChangeElements(
        [&user, &target] {
            user.lost_element = 0;
            user.element1 = target.element1;
            user.element2 = target.element2;
        },
        [side, &user] {
            // Both elements of the user are passed, so the two-element text is shown when the
            // copied element2 is not 0.
            return TellElements(side, "%sは【%s】属性になった！", "%sは【%s】【%s】属性になった！",
                                user.element1, user.element2);
        });
}

int SkillRule220Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    // Only a pure water target is refused; a doll with water as one of two elements can still be
    // changed.
    const bool water = target.element1 == kWater && target.element2 == 0;
    return EndSkillRuleCheck(IsDollInPlay(target) && !water && !BarrierOptionBlocks(side) ? 1 : 0);
}

int SkillRule220Execute(int side, int) {
    BattleDoll& target = SkillRuleTarget(side);
    return ChangeElements(
        [&target] {
            target.lost_element = 0;
            target.element1 = kWater;
            target.element2 = 0;
        },
        [side] {
            return TellElements(SkillRuleTargetSide(side), "%sは\\n【%s】属性になった！", "", kWater, 0);
        });
}

int SkillRule209Check(int side) {
    return EndSkillRuleCheck(IsDollInPlay(SkillRuleTarget(side)) && !BarrierOptionBlocks(side) ? 1 : 0);
}

int SkillRule209Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& target = SkillRuleTarget(side);
    // Runs on every call, before the switch, so the status slots are compacted on each frame of
    // the rule.
    CompactStatusSlots(target);
    switch (s.sub_state) {
        case kElectrifyStart:
            s.frame = 0;
            if (s.worked == 0) return Step(kElectrifyFailed);
            // The target is checked again when the skill runs. A target no longer in play ends the
            // rule without the message.
            if (!IsDollInPlay(target)) return End();
            target.electrified = 1;
            s.sub_state = kElectrifyMessage;
            [[fallthrough]];
        case kElectrifyMessage:
            if (ShowNamedMessage("%sの 周りに強力な磁場が発生した！", SkillRuleTargetSide(side), &s.frame))
                return 1;
            return End();
        case kElectrifyFailed: return Failure();
        default: return 0;
    }
}

void RegisterAbilityElementChangeRules() {
    // Ties each rule id to its check and its execute handler.
    RegisterSkillRule(190, SkillRule190Check, SkillRule190Execute);
    RegisterSkillRule(199, SkillRule199Check, SkillRule199Execute);
    RegisterSkillRule(211, SkillRule211Check, SkillRule211Execute);
    RegisterSkillRule(210, SkillRule210Check, SkillRule210Execute);
    RegisterSkillRule(204, SkillRule204Check, SkillRule204Execute);
    RegisterSkillRule(205, SkillRule205Check, SkillRule205Execute);
    RegisterSkillRule(220, SkillRule220Check, SkillRule220Execute);
    RegisterSkillRule(209, SkillRule209Check, SkillRule209Execute);
}
