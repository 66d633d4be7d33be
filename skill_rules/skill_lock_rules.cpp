// Skill locks and borrowed skills (see skill_lock_rules.h). A handler that acts on the target ends
// silently when the target has left play; the others write their counter and end without a message.
#include "skill_rules/skill_lock_rules.h"

#include "app/message_window.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/command_rules.h"
#include "battle/skill_use.h"
#include "data/data_tables.h"
#include "kit/system.h"
#include "skill_rules/rule_text.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

// Held-message counter of rule 151's failure message. It is kept apart from
// skill_rule_state.frame, and SkillRule151Execute zeroes it at every start so that message always
// begins from its first frame.
std::int32_t rule151_hold = 0;

namespace {

// Turn counts written into the target's lock_turns, tension_turns and curse_turns by rules 173,
// 174, 207 and 225.
constexpr std::int32_t kLockTurns = 3;
constexpr std::int32_t kTensionTurns = 3;
constexpr std::int32_t kCurseTurns = 4;
// Written into the user's random_follow_up by rule 151 and into its follow_counter by rule 208.
constexpr std::int32_t kFollowUpCount = 2;
// SP change handed to ChangeSkillSp by rule 213, so the target's last used skill is cut by 4.
constexpr std::int8_t kSpCut = -4;
// How many draws DrawCursedSlot makes before it gives up and rule 225 falls to its failure
// message.
constexpr int kCurseSearchValues = 1024;
// The user's status1 value that rule 151's check requires; it equals kRuleAilmentStop.
constexpr std::uint8_t kAilmentStop = 9;
// Skill category that rule 208 refuses: the target's chosen skill must not be of this category.
constexpr std::uint8_t kStatusCategory = 2;
// Rules of the last field skill that 185 may not borrow.
constexpr std::uint16_t kNotBorrowable[] = {57, 58, 167, 168, 179, 185};

// Values of skill_rule_state.sub_state. Every value outside 0-2 (kLockDone among them) lands in
// the handlers' default and returns 0, so calls made after the end change nothing.
enum LockStep : std::int32_t { kLockStart = 0, kLockMessage = 1, kLockFailed = 2, kLockDone = 10 };
// Rule 151's failure step is 1, not kLockFailed, because its handler has no message step.
constexpr std::int32_t k151Failed = 1;

// Has no range check of its own; callers pass only slots that LastSlot or DrawCursedSlot accepted
// before writing them.
const char* SlotSkillName(const BattleDoll& doll, std::int32_t slot) {
    return RuleSkillName(doll.skills[slot]);
}

// Marks the handler finished and returns 0, the value that tells the caller the execute is over.
int End() {
    skill_rule_state.sub_state = kLockDone;
    return 0;
}

// Returns 1 while the failure message runs; on the frame it ends, the handler ends too.
int Failure() {
    if (ShowSkillFailure(&skill_rule_state.frame)) return 1;
    return End();
}

// The shape of the target's handlers: the failure step, the end when the target left play (unless
// `keeps_on` says the handler goes on regardless), the write (`write` false: nothing to say, the failure
// follows), then the message built by `say`.
template <typename Write, typename Say>
int RunOnTarget(int side, Write write, Say say, bool keeps_on = false) {
    // `worked` is the value the paired check stored through EndSkillRuleCheck. With 0, nothing is
    // written and the next call shows the failure message. Returning 1 asks the caller to call
    // again.
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
        case kLockStart:
            s.frame = 0;
            if (s.worked == 0) {
                s.sub_state = kLockFailed;
                return 1;
            }
            // Rules 213 and 219 pass keeps_on, so they write and speak even when the target has
            // left play.
            if (!keeps_on && !IsDollInPlay(SkillRuleTarget(side))) return End();
            // A write can still refuse at execute time, for example when the last slot is no
            // longer valid; the target is then left unchanged.
            if (!write(SkillRuleTarget(side))) {
                s.sub_state = kLockFailed;
                return 1;
            }
            s.sub_state = kLockMessage;
            // The message starts on the same call as the write, without waiting a frame.
            [[fallthrough]];
        case kLockMessage:
            if (say()) return 1;
            return End();
        case kLockFailed: return Failure();
        default: return 0;
    }
}

// The handlers without a message: the failure step, else the write and the end.
template <typename Write>
int RunSilently(Write write) {
    // Has no in-play test. It serves rules 185 and 208, which write only to the user.
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
        case kLockStart:
            s.frame = 0;
            if (s.worked == 0) {
                s.sub_state = kLockFailed;
                return 1;
            }
            // The write and End happen in one call, so a working silent rule returns 0 on its
            // first frame.
            write();
            return End();
        case kLockFailed: return Failure();
        default: return 0;
    }
}

// The target's last used slot, when it may index its skills.
bool LastSlot(const BattleDoll& doll, std::int32_t* slot) {
    *slot = doll.last_used_slot;
    // The slot is stored even when it is invalid; every caller reads it only after a true result.
    return IsValidSkillSlot(*slot);
}

// Skill slots from slot 0 up to the first empty one.
int LeadingSkills(const BattleDoll& doll) {
    // Counts up to the first empty slot. For skills {5, 0, 7, 0}, n is 1, because the skill after
    // the gap is not counted.
    int n = 0;
    while (n < 4 && doll.skills[n] != 0) ++n;
    return n;
}

// 225's search: values AND 3 until one names a slot with a skill other than `other` -> false when
// kCurseSearchValues values name none.
bool DrawCursedSlot(const BattleDoll& doll, std::int32_t other, std::int32_t* slot) {
    // Each pass uses one draw, so how many draws are taken depends on the target's empty slots.
    // With other -1, any non-empty slot is accepted.
    for (int n = 0; n < kCurseSearchValues; ++n) {
        const auto s = static_cast<std::int32_t>(BattleRandomBelow(3, "rule cursed slot"));
        if (doll.skills[s] != 0 && s != other) {
            *slot = s;
            return true;
        }
    }
    return false;
}

}  // namespace

// -1 means no slot and is refused without a log line.
bool IsValidSkillSlot(std::int32_t slot) {
    if (slot >= 0 && slot <= 3) return true;
    if (slot != -1)
        KitLogFormat("技の枠 %d は範囲外のため使われていない扱いにします\n", static_cast<int>(slot));
    return false;
}

int SkillRule151Check(int side) {
    BattleDoll& user = SkillRuleUser(side);
    // Compacts the status slots first, so an ailment sitting alone in slot 2 is seen in status1.
    CompactStatusSlots(user);
    // Works only when at least one skill counts as usable under the target's ability and the
    // user's party doll is stopped.
    const bool works = CountUsableSkills(&user, 1, SkillRuleTarget(side).ability) > 0 &&
                       GetBattleDollParty(user)->status1 == kAilmentStop;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule151Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
        case kLockStart:
            s.frame = 0;
            rule151_hold = 0;
            if (s.worked == 0) {
                s.sub_state = k151Failed;
                return 1;
            }
            // No message: the counter alone sets up the follow-up.
            SkillRuleUser(side).random_follow_up = kFollowUpCount;
            return End();
        case k151Failed:
            if (ShowSkillFailure(&rule151_hold)) return 1;
            return End();
        default: return 0;
    }
}

int SkillRule173Check(int side) {
    BattleDoll& target = SkillRuleTarget(side);
    std::int32_t slot;
    // Fails at once if the target is out, is already locked, or has no valid last slot.
    if (!IsDollInPlay(target) || target.lock_turns > 0 || !LastSlot(target, &slot))
        return EndSkillRuleCheck(0);
    // The check asks CheckSkillUsable about the last slot under the user's ability. kSkillNoRepeat
    // also passes, and a last skill that is itself rule 173 does not.
    const std::int32_t usable =
        CheckSkillUsable(static_cast<std::uint32_t>(slot), &target, 0, SkillRuleUser(side).ability);
    const bool works = (usable == kSkillUsable || usable == kSkillNoRepeat) &&
                       GetSkillRecord(target.skills[slot]).rule_effect_id != 173;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule173Execute(int side, int) {
    CompactStatusSlots(SkillRuleTarget(side));
    return RunOnTarget(
        side,
        [](BattleDoll& t) {
            std::int32_t slot;
            if (!LastSlot(t, &slot)) return false;
            // The message step reads locked_slot back to name the locked skill.
            t.lock_turns = kLockTurns;
            t.locked_slot = slot;
            return true;
        },
        [side] {
            const BattleDoll& t = SkillRuleTarget(side);
            return ShowRuleText(&skill_rule_state.frame, "%sは 調子に乗って\\n%sしか 出せなくなった！",
                                RuleDollName(SkillRuleTargetSide(side)).text,
                                SlotSkillName(t, t.locked_slot));
        });
}

int SkillRule174Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    // tension_turns must not be positive, so a second use fails while the first one still lasts.
    return EndSkillRuleCheck(IsDollInPlay(target) && target.tension_turns <= 0 ? 1 : 0);
}

int SkillRule174Execute(int side, int) {
    CompactStatusSlots(SkillRuleTarget(side));
    return RunOnTarget(
        side,
        [](BattleDoll& t) {
            t.tension_turns = kTensionTurns;
            return true;
        },
        [side] {
            return ShowNamedMessage("%sは ハイテンションになって\\n攻撃スキルしか 出せなくなった！",
                                    SkillRuleTargetSide(side), &skill_rule_state.frame);
        });
}

int SkillRule185Check(int side) {
    if (!IsDollInPlay(SkillRuleTarget(side))) return EndSkillRuleCheck(0);
    // The field state zeroes itself on its first use in a battle, which leaves no last skill.
    const std::uint16_t last = GetFieldState()->last_field_skill;
    // 0 means no skill has been used on the field yet, so there is nothing to borrow.
    if (last == 0) return EndSkillRuleCheck(0);
    const std::uint16_t rule = GetSkillRecord(last).rule_effect_id;
    // The list holds 185 itself, so the rule cannot borrow itself.
    for (std::uint16_t barred : kNotBorrowable)
        if (rule == barred) return EndSkillRuleCheck(0);
    return EndSkillRuleCheck(1);
}

int SkillRule185Execute(int side, int) {
    CompactStatusSlots(SkillRuleTarget(side));
    return RunSilently([side] {
        // Only flags the user; ResetMessageWindow then clears the window, since this rule shows no
        // text.
        SkillRuleUser(side).copy_field_skill = 1;
        ResetMessageWindow();
    });
}

int SkillRule207Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    std::int32_t slot;
    // LastSlot's slot is not used here; the call only proves the last slot is valid.
    return EndSkillRuleCheck(IsDollInPlay(target) && target.curse_turns <= 0 && LastSlot(target, &slot) ? 1
                                                                                                        : 0);
}

int SkillRule207Execute(int side, int) {
    CompactStatusSlots(SkillRuleTarget(side));
    return RunOnTarget(
        side,
        [](BattleDoll& t) {
            std::int32_t slot;
            if (!LastSlot(t, &slot)) return false;
            t.curse_turns = kCurseTurns;
            // Only cursed_slots[0] is written here; rule 225 writes both entries.
            t.cursed_slots[0] = slot;
            return true;
        },
        [side] {
            const BattleDoll& t = SkillRuleTarget(side);
            return ShowRuleText(&skill_rule_state.frame, "%sの %sは\\n呪われてしまった！",
                                RuleDollName(SkillRuleTargetSide(side)).text,
                                SlotSkillName(t, t.cursed_slots[0]));
        });
}

int SkillRule208Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    // Fails when the target has no current skill or when the user acts second.
    if (!IsDollInPlay(target) || target.current_skill == 0 || SkillRuleUser(side).acts_second != 0)
        return EndSkillRuleCheck(0);
    const SkillRecord& skill = GetSkillRecord(target.current_skill);
    return EndSkillRuleCheck(skill.category != kStatusCategory && skill.rule_effect_id != 208 ? 1 : 0);
}

int SkillRule208Execute(int side, int) {
    CompactStatusSlots(SkillRuleTarget(side));
    // Written even if the target has left play, because RunSilently has no in-play test.
    return RunSilently([side] { SkillRuleUser(side).follow_counter = kFollowUpCount; });
}

int SkillRule213Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    std::int32_t slot;
    // The && order reads skills and sp only after LastSlot has validated the slot.
    const bool works =
        IsDollInPlay(target) && LastSlot(target, &slot) && target.skills[slot] != 0 && target.sp[slot] > 0;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule213Execute(int side, int) {
    return RunOnTarget(
        side,
        [](BattleDoll& t) {
            std::int32_t slot;
            if (!LastSlot(t, &slot)) return false;
            ChangeSkillSp(slot, &t, kSpCut);
            return true;
        },
        [side] {
            const BattleDoll& t = SkillRuleTarget(side);
            // The player's foe is only "相手"; the opponent names the player's doll plainly.
            char name[kBattleNameBytes] = "相手";
            // With side 0 the target is side 1 and the name stays "相手"; with side 1 the target is
            // side 0 and its name is formatted.
            if ((side & 1) != 0) FormatPlainDollName(name, SkillRuleTargetSide(side));
            return ShowRuleText(&skill_rule_state.frame, "%sの %sの\\nＳＰが 削られた！", name,
                                SlotSkillName(t, t.last_used_slot));
        },
        true);
}

int SkillRule219Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    return EndSkillRuleCheck(IsDollInPlay(target) && target.no_repeat == 0 ? 1 : 0);
}

int SkillRule219Execute(int side, int) {
    return RunOnTarget(
        side,
        [](BattleDoll& t) {
            t.no_repeat = 1;
            return true;
        },
        [side] {
            return ShowRuleText(&skill_rule_state.frame, "%sは %sに\\nクレームをつけた！",
                                RuleDollName(side).text, RuleDollName(SkillRuleTargetSide(side)).text);
        },
        true);
}

int SkillRule225Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    return EndSkillRuleCheck(
        IsDollInPlay(target) && LeadingSkills(target) >= 2 && target.curse_turns <= 0 ? 1 : 0);
}

int SkillRule225Execute(int side, int) {
    CompactStatusSlots(SkillRuleTarget(side));
    return RunOnTarget(
        side,
        [](BattleDoll& t) {
            // A search that finds nothing leaves the curse as it was before this use.
            std::int32_t a = -1;
            std::int32_t b = -1;
            // The second search excludes a, so b never equals a. For skills {3, 8, 0, 0}, one of
            // slots 0 and 1 is drawn as a and the other becomes b.
            if (!DrawCursedSlot(t, -1, &a) || !DrawCursedSlot(t, a, &b)) return false;
            t.curse_turns = kCurseTurns;
            t.cursed_slots[0] = a;
            t.cursed_slots[1] = b;
            return true;
        },
        [side] {
            const BattleDoll& t = SkillRuleTarget(side);
            return ShowRuleText(&skill_rule_state.frame, "%sの %sと %sは\\n呪われてしまった！",
                                RuleDollName(SkillRuleTargetSide(side)).text,
                                SlotSkillName(t, t.cursed_slots[0]), SlotSkillName(t, t.cursed_slots[1]));
        });
}

// Each execute reads the `worked` value that its own check stored, so a check and its execute must
// share an id.
void RegisterSkillLockRules() {
    RegisterSkillRule(151, SkillRule151Check, SkillRule151Execute);
    RegisterSkillRule(173, SkillRule173Check, SkillRule173Execute);
    RegisterSkillRule(174, SkillRule174Check, SkillRule174Execute);
    RegisterSkillRule(185, SkillRule185Check, SkillRule185Execute);
    RegisterSkillRule(207, SkillRule207Check, SkillRule207Execute);
    RegisterSkillRule(208, SkillRule208Check, SkillRule208Execute);
    RegisterSkillRule(213, SkillRule213Check, SkillRule213Execute);
    RegisterSkillRule(219, SkillRule219Check, SkillRule219Execute);
    RegisterSkillRule(225, SkillRule225Check, SkillRule225Execute);
}
