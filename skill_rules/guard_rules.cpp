// Guards and protections (see guard_rules.h).
#include "skill_rules/guard_rules.h"

#include <cstdint>

#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "skill_rules/mark_setter.h"
#include "skill_rules/rule_text.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

// Shared by ids 167, 168, 175, 176, 179 and 180; the veil and the bond use the other two shapes.
constexpr MarkSetterShape kGuard = {2, true, 0};
// The destiny bond fails on a step of its own (its check never fails).
constexpr MarkSetterShape kBond = {9, true, 0};
// A veil already up ends the skill silently, one frame later, although its check passed.
constexpr MarkSetterShape kVeil = {2, true, 1};

enum BreakStep : std::int32_t {
    kBreakStart = 0,
    kBreakProtect = 1,
    kBreakBarrier = 2,
    kBreakBarrierMessage = 3,
    kBreakFailed = 6,
    kBreakDone = 10,
};

// The name of the side a tail wind speeds up: "自分" for side 0, the user's name for side 1.
struct SideOwnerName {
    // Any odd side takes the formatted name, not only side 1; even sides keep the default text.
    char text[kBattleNameBytes] = "自分";
    explicit SideOwnerName(int side) {
        if ((side & 1) != 0) FormatBattleDollName(text, side);
    }
};

}  // namespace

int SkillRule167Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    // The roll below is drawn only after these two tests pass, so a use that fails them consumes
    // no random value.
    if (user.acts_second != 0 || SkillRuleTarget(side).acted != 0) return EndSkillRuleCheck(0);
    const std::uint32_t r = BattleRandomBelow(99, "rule barrier roll");
    // In 64 bits: a streak read raw from a replay never overflows the divisor.
    const std::int64_t t = 100 / (2 * static_cast<std::int64_t>(user.barrier_streak) + 1);
    return EndSkillRuleCheck(t > static_cast<std::int64_t>(r) ? 1 : 0);
}

int SkillRule167Execute(int side, int) {
    return RunUserMark(side, kGuard, [](BattleDoll& user) { return (user.defence_barrier = 1) != 0; },
                        "%sは 防御結界に包まれた！");
}

int SkillRule168Execute(int side, int) {
    // Sets both flags and returns true, so the thorn barrier is a defence barrier plus the thorn
    // option.
    const auto set = [](BattleDoll& user) {
        user.defence_barrier = 1;
        user.thorn_option = 1;
        return true;
    };
    return RunUserMark(side, kGuard, set, "%sは 茨結界に包まれた！");
}

int SkillRule179Execute(int side, int) {
    return RunUserMark(side, kGuard, [](BattleDoll& user) { return (user.endure = 1) != 0; },
                        "%sは 攻撃を我慢するために\\n身構えた！");
}

int SkillRule162Execute(int side, int) {
    const auto set = [](BattleDoll& user) {
        // Returning false with a veil up leaves veil_turns untouched. Id 162 is registered with
        // only the target check, so this is the only test of an existing veil.
        if (user.veil_turns > 0) return false;
        user.veil_turns = 5;
        return true;
    };
    return RunUserMark(side, kVeil, set, "%sは 純水のベールで\\n能力を 下げられなくなった！");
}

// Passes only when no tail wind is running, so a second use cannot refresh the four turns.
int SkillRule175Check(int side) { return EndSkillRuleCheck(SkillRuleUser(side).tailwind_turns <= 0 ? 1 : 0); }

// RunMarkSetter takes a setter with no doll argument plus a message builder, so both lambdas
// capture side and look the user up themselves.
int SkillRule175Execute(int side, int) {
    return RunMarkSetter(
        side, kGuard, [side] { return (SkillRuleUser(side).tailwind_turns = 4) != 0; },
        [side](char (&out)[kBattleMessageBytes]) {
            FormatRuleText(out, "風神の加護で %sの 人形が素早くなる！", SideOwnerName(side).text);
        });
}

int SkillRule176Check(int side) { return EndSkillRuleCheck(SkillRuleUser(side).rainbow_turns <= 0 ? 1 : 0); }

int SkillRule176Execute(int side, int) {
    return RunMarkSetter(
        side, kGuard, [side] { return (SkillRuleUser(side).rainbow_turns = 5) != 0; },
        [side](char (&out)[kBattleMessageBytes]) {
            // The field named is the user's own side, unlike rule 142, which names the target's.
            FormatRuleText(out, "%sに 幸運の虹が かかった！", SideFieldName(side));
        });
}

int SkillRule180Check(int side) { return EndSkillRuleCheck(SkillRuleUser(side).acts_second != 0 ? 0 : 1); }

int SkillRule180Execute(int side, int) {
    return RunUserMark(side, kGuard, [](BattleDoll& user) { return (user.reflect = 1) != 0; },
                        "%sの周りに 蜃気楼が現れた！");
}

int SkillRule181Check(int) {
    // Never fails, and leaves `frame` as it was.
    skill_rule_state.worked = 1;
    return 1;
}

int SkillRule181Execute(int side, int) {
    return RunUserMark(side, kBond, [](BattleDoll& user) { return (user.destiny_bond = 1) != 0; },
                        "%sの周りで 死者が呼ぶ声がする……");
}

int SkillRule142Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& target = SkillRuleTarget(side);
    // The screens broken are the target's side's.
    const char* place = SideFieldName(SkillRuleTargetSide(side));
    // The start step always returns 1, so even a use that finds nothing to break takes at least
    // two frames.
    switch (s.sub_state) {
    case kBreakStart:
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kBreakFailed;
            return 1;
        }
        // The field protect is broken and announced before the barrier. When no protect is up, the
        // handler goes straight to the barrier test on the next frame.
        if (target.field_protect_turns > 0) {
            target.field_protect_turns = 0;
            s.sub_state = kBreakProtect;
        } else {
            s.sub_state = kBreakBarrier;
        }
        return 1;
    case kBreakProtect:
        if (ShowRuleText(&s.frame, "%sの フィールドプロテクトは\\n壊れた！", place)) return 1;
        s.sub_state = kBreakBarrier;
        return 1;
    case kBreakBarrier:
        // frame is reset again because the protect message may have used it. With no barrier up
        // the handler ends here without a message, so a use that finds neither screen shows
        // nothing.
        s.frame = 0;
        if (target.field_barrier_turns <= 0) {
            s.sub_state = kBreakDone;
            return 0;
        }
        target.field_barrier_turns = 0;
        s.sub_state = kBreakBarrierMessage;
        [[fallthrough]];
    case kBreakBarrierMessage:
        if (ShowRuleText(&s.frame, "%sの フィールドバリアは\\n壊れた！", place)) return 1;
        s.sub_state = kBreakDone;
        return 0;
    case kBreakFailed: return RunSkillRuleFailureStep(kBreakDone);
    case kBreakDone: return 0;
    default: return 1;
    }
}

// Ids 168 and 179 reuse 167's check, so all three share the acting-order test and the streak-based
// roll.
void RegisterGuardRules() {
    RegisterSkillRule(142, SkillRuleCheckTarget, SkillRule142Execute);
    RegisterSkillRule(162, SkillRuleCheckTarget, SkillRule162Execute);
    RegisterSkillRule(167, SkillRule167Check, SkillRule167Execute);
    RegisterSkillRule(168, SkillRule167Check, SkillRule168Execute);
    RegisterSkillRule(175, SkillRule175Check, SkillRule175Execute);
    RegisterSkillRule(176, SkillRule176Check, SkillRule176Execute);
    RegisterSkillRule(179, SkillRule167Check, SkillRule179Execute);
    RegisterSkillRule(180, SkillRule180Check, SkillRule180Execute);
    RegisterSkillRule(181, SkillRule181Check, SkillRule181Execute);
}
