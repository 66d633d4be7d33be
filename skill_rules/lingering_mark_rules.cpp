// Lingering marks, traps and doom (see lingering_mark_rules.h).
#include "skill_rules/lingering_mark_rules.h"

#include <algorithm>
#include <cstdint>

#include "battle/battle_random.h"
#include "data/data_tables.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/healing_screen_rules.h"
#include "skill_rules/mark_setter.h"
#include "skill_rules/skill_rule_families.h"

namespace {

constexpr std::uint8_t kElementNature = 4;

// Where each mark fails.
constexpr MarkSetterShape kMarkFailsAt2 = {2, true, 0};
constexpr MarkSetterShape kMarkFailsAt9 = {9, true, 0};
constexpr MarkSetterShape kDoomShape = {100, false, 0};

enum BindStep : std::int32_t { kBindStart = 0, kBindMessage = 1, kBindFailed = 3, kBindDone = 10 };
// The nature refusal uses a step of its own, handled in SkillRule182Execute before RunMarkSetter
// is reached.
enum SeedStep : std::int32_t { kSeedNoEffect = 8 };
enum DeathStep : std::int32_t {
    kDeathStart = 0,
    kDeathUserMessage = 1,
    kDeathPause = 2,
    kDeathTargetMessage = 3,
    kDeathFailed = 4,
    kDeathDone = 10,
};

// The binding's messages are held with a counter of its own.
std::int32_t bind_hold = 0;

// A trap laid on the target's side; the message names that side's field.
template <typename Lay>
int RunTrap(int side, Lay lay, const char* format) {
    // The trap is written into the target's battle doll, so the trap fields belong to the side
    // that was targeted.
    BattleDoll& target = SkillRuleTarget(side);
    return RunMarkSetter(
        side, kMarkFailsAt9,
        [&] {
            // Laying a trap always succeeds once the setter gets this far; the only limits are in
            // the trap checks.
            lay(target);
            return true;
        },
        [&](char (&out)[kBattleMessageBytes]) { FormatRuleText(out, format, SideFieldName(SkillRuleTargetSide(side))); });
}

// For example, a maximum of 151 gives 75, and a maximum of 1 gives 1 rather than 0.
std::int16_t HalfMaxHpAtLeastOne(const BattleDoll& doll) {
    return static_cast<std::int16_t>(std::max(1, GetDollMaxHp(doll) / 2));
}

}  // namespace

int SkillRule149Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& target = SkillRuleTarget(side);
    switch (s.sub_state) {
    case kBindStart:
        // The message counter is cleared on every start, before the roll is tested, so both the
        // message and the failure text begin from frame 0.
        bind_hold = 0;
        if (s.worked == 0) {
            s.sub_state = kBindFailed;
            return 1;
        }
        // A barrier option stops the binding whatever the user's ability; a binding is never renewed.
        if (!IsDollInPlay(target) || target.barrier_option != 0 || target.bind_turns > 0) {
            s.sub_state = kBindDone;
            return 0;
        }
        // The binding lasts 4 turns plus the draw from BattleRandomBelow(1, ...).
        target.bind_turns = static_cast<std::int32_t>(BattleRandomBelow(1, "rule binding turns")) + 4;
        // The user's current skill is stored so the message and the later binding can name it.
        target.bind_skill = SkillRuleUser(side).current_skill;
        s.sub_state = kBindMessage;
        return 1;
    case kBindMessage: {
        // GetSkillRecord reads skill 0 for an id past the table (a raw record may hold one).
        const SkillRecord& skill = GetSkillRecord(target.bind_skill);
        // %.*s bounded by sizeof(skill.name) prints the name even if it fills the field with no
        // terminator.
        if (ShowRuleText(&bind_hold, "%sは\\n%.*sに拘束された！", RuleDollName(SkillRuleTargetSide(side)).text,
                         static_cast<int>(sizeof(skill.name)), skill.name))
            return 1;
        s.sub_state = kBindDone;
        return 0;
    }
    case kBindFailed:
        // The failure is drawn with bind_hold, not s.frame.
        if (ShowSkillFailure(&bind_hold)) return 1;
        s.sub_state = kBindDone;
        return 0;
    case kBindDone: return 0;
    default: return 1;
    }
}

int SkillRule171Execute(int side, int) {
    // Only the user's own doll is cleared, which removes the seed, the traps and the binding
    // placed on it by the other side.
    const auto clear = [](BattleDoll& user) {
        // The target's marks stay.
        user.drain_seed = 0;
        user.stealth_trap = 0;
        user.bind_trap = 0;
        user.poison_trap_layers = 0;
        user.mine_trap_layers = 0;
        user.bind_skill = 0;
        user.bind_turns = 0;
        // Always succeeds, so the mark setter shows the message whenever the roll worked.
        return true;
    };
    return RunUserMark(side, kMarkFailsAt2, clear, "%sは 周りのものを\\n吹き飛ばした！");
}

int SkillRule178Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    // Works only while the user is in play and not already rooted.
    return EndSkillRuleCheck(IsDollInPlay(user) && user.rooted == 0 ? 1 : 0);
}

int SkillRule178Execute(int side, int) {
    const auto set = [](BattleDoll& user) {
        // The user's presence is tested again at execute time; a doll that has left play is not
        // rooted.
        if (!IsDollInPlay(user)) return false;
        user.rooted = 1;
        return true;
    };
    return RunUserMark(side, kMarkFailsAt9, set, "%sの周りに 命の泉が渦巻いた！");
}

int SkillRule182Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    // A target that is in play, unseeded, not of the nature element and not shielded by an option
    // can be seeded.
    const bool works = IsDollInPlay(target) && target.drain_seed == 0 && !DollHasElement(target, kElementNature) &&
                       !BarrierOptionBlocks(side);
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule182Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& target = SkillRuleTarget(side);
    const int target_side = SkillRuleTargetSide(side);
    // A nature doll gets its own refusal, whatever the check found.
    if (s.sub_state == kMarkStart && DollHasElement(target, kElementNature)) {
        CompactStatusSlots(target);
        s.frame = 0;
        s.sub_state = kSeedNoEffect;
    }
    // Later calls come straight here until the refusal message has finished.
    if (s.sub_state == kSeedNoEffect) {
        if (ShowNamedMessage("%sには 効果が\\n無いようだ……", target_side, &s.frame)) return 1;
        s.sub_state = kMarkDone;
        return 0;
    }
    const auto set = [&] {
        if (!IsDollInPlay(target)) return false;
        target.drain_seed = 1;
        return true;
    };
    return RunMarkSetter(side, kMarkFailsAt9, set, NamedMarkText("%sに ドレインシードを\\n植えつけた！", target_side));
}

int SkillRule183Check(int side) {
    // Fails while the user already holds a foe, whatever the target's state.
    return EndSkillRuleCheck(IsDollInPlay(SkillRuleTarget(side)) && SkillRuleUser(side).hold_foe == 0 ? 1 : 0);
}

int SkillRule183Execute(int side, int) {
    // The target's presence is tested again at execute time, but the flag is set on the user.
    const auto set = [side] {
        if (!IsDollInPlay(SkillRuleTarget(side))) return false;
        // The user's own flag: while it is set, the other doll may not switch out.
        SkillRuleUser(side).hold_foe = 1;
        return true;
    };
    return RunMarkSetter(side, kMarkFailsAt9, set, NamedMarkText("%sは 交代できなくなった！", SkillRuleTargetSide(side)));
}

int SkillRule187Execute(int side, int) {
    const auto set = [](BattleDoll& user) {
        // A spot already pending fills the second one; a third use overwrites the second heal.
        if (user.power_spot_turns <= 0) {
            // The first spot waits 2 turns and heals half the user's maximum, e.g. 75 for 151.
            user.power_spot_turns = 2;
            user.power_spot_heal = HalfMaxHpAtLeastOne(user);
        } else {
            user.power_spot_second = 1;
            user.power_spot_heal2 = HalfMaxHpAtLeastOne(user);
        }
        return true;
    };
    BattleDoll& user = SkillRuleUser(side);
    // The message names the user's own field, whereas the traps name the target side's field.
    return RunMarkSetter(
        side, kMarkFailsAt2, [&] { return set(user); },
        [side](char (&out)[kBattleMessageBytes]) { FormatRuleText(out, "%sに パワースポットが 現れた！", SideFieldName(side)); });
}

int SkillRule189Check(int side) {
    // Fails if either doll has kAbilityNoSelfFaint.
    const bool works =
        SkillRuleUser(side).ability != kAbilityNoSelfFaint && SkillRuleTarget(side).ability != kAbilityNoSelfFaint;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule189Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    if (s.sub_state == kMarkStart) {
        // The slots are compacted and the frame reset before the roll is tested, as in the mark
        // setter's start.
        CompactStatusSlots(SkillRuleTarget(side));
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kMarkFailsAt2.failed_step;
            return 1;
        }
        // No message: the phase makes the user faint and the next doll of the side is healed on entry.
        SkillRuleUser(side).white_lily = 1;
        // Success ends on the same call with return 0, so nothing is shown.
        s.sub_state = kMarkDone;
        return 0;
    }
    // After the failure message the rule ends on kMarkDone; any other step keeps returning 1.
    if (s.sub_state == kMarkFailsAt2.failed_step) return RunSkillRuleFailureStep(kMarkDone);
    return s.sub_state == kMarkDone ? 0 : 1;
}

int SkillRule198Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    // The skill still works when only one of the two dolls is doomed, so the other can be given a
    // count.
    const bool both_doomed = user.doom_turns > 0 && SkillRuleTarget(side).doom_turns > 0;
    return EndSkillRuleCheck(IsDollInPlay(user) && !both_doomed ? 1 : 0);
}

int SkillRule198Execute(int side, int) {
    const auto set = [side] {
        // A count already running is left as it is.
        for (BattleDoll* doll : {&SkillRuleUser(side), &SkillRuleTarget(side)}) {
            // For example, a user with 2 turns left keeps 2 while an undoomed target gets 4.
            if (doll->doom_turns <= 0) doll->doom_turns = 4;
        }
        return true;
    };
    // The message is fixed and names neither doll.
    return RunMarkSetter(side, kDoomShape, set, [](char (&out)[kBattleMessageBytes]) {
        FormatRuleText(out, "%s", "お互いの人形は 破滅の声を 聞いてしまった！");
    });
}

int SkillRule206Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    return EndSkillRuleCheck(IsDollInPlay(target) && target.death_mark == 0 ? 1 : 0);
}

int SkillRule206Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    BattleDoll& target = SkillRuleTarget(side);
    switch (s.sub_state) {
    case kDeathStart:
        // The target's slots are compacted before the roll test, on every path.
        CompactStatusSlots(target);
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kDeathFailed;
            return 1;
        }
        // A target that has left play ends the rule at once: no mark, no HP cost and no message.
        if (!IsDollInPlay(target)) {
            s.sub_state = kDeathDone;
            return 0;
        }
        // A user with 1 HP pays it too and is left at 0.
        target.death_mark = 1;
        // The user pays half its maximum HP, e.g. 75 of 151.
        DamageDoll(&user, static_cast<std::int16_t>(GetDollMaxHp(user) / 2));
        s.sub_state = kDeathUserMessage;
        [[fallthrough]];
    case kDeathUserMessage:
        if (ShowNamedMessage("%sは 自分の体力を代償に\\n死神を呼び寄せた！", side, &s.frame)) return 1;
        s.sub_state = kDeathPause;
        s.frame = 0;
        return 1;
    // One call passes with nothing drawn between the two messages; the frame was reset just
    // before.
    case kDeathPause: s.sub_state = kDeathTargetMessage; return 1;
    case kDeathTargetMessage:
        if (ShowNamedMessage("%sは\\n死神に魅入られてしまった……", SkillRuleTargetSide(side), &s.frame)) return 1;
        s.sub_state = kDeathDone;
        return 0;
    case kDeathFailed: return RunSkillRuleFailureStep(kDeathDone);
    case kDeathDone: return 0;
    default: return 1;
    }
}

// The trap checks look only at the target side's trap fields; layer counts from a raw record are only
// compared, never used to index anything.
int SkillRule214Check(int side) { return EndSkillRuleCheck(SkillRuleTarget(side).stealth_trap == 0 ? 1 : 0); }
int SkillRule215Check(int side) { return EndSkillRuleCheck(SkillRuleTarget(side).bind_trap == 0 ? 1 : 0); }
// The poison trap may be laid while it has at most 1 layer, so it stacks to 2; the mine trap may
// be laid while it has at most 2, so it stacks to 3.
int SkillRule216Check(int side) { return EndSkillRuleCheck(SkillRuleTarget(side).poison_trap_layers <= 1 ? 1 : 0); }
int SkillRule217Check(int side) { return EndSkillRuleCheck(SkillRuleTarget(side).mine_trap_layers <= 2 ? 1 : 0); }

int SkillRule214Execute(int side, int) {
    return RunTrap(side, [](BattleDoll& t) { t.stealth_trap = 1; }, "%sに\\nステルストラップが 張り巡らされた！");
}
int SkillRule215Execute(int side, int) {
    return RunTrap(side, [](BattleDoll& t) { t.bind_trap = 1; }, "%sに\\nバインドトラップが 設置された！");
}
int SkillRule216Execute(int side, int) {
    // Each use adds one layer to the target's count.
    return RunTrap(side, [](BattleDoll& t) { t.poison_trap_layers = t.poison_trap_layers + 1; },
                   "%sに\\nポイズントラップが 設置された！");
}
int SkillRule217Execute(int side, int) {
    return RunTrap(side, [](BattleDoll& t) { t.mine_trap_layers = t.mine_trap_layers + 1; },
                   "%sに\\nマイントラップが 設置された！");
}

int SkillRule222Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    // Works only while the user is in play and has no butterflies yet.
    return EndSkillRuleCheck(IsDollInPlay(user) && user.butterfly == 0 ? 1 : 0);
}

int SkillRule222Execute(int side, int) {
    const auto set = [](BattleDoll& user) {
        if (!IsDollInPlay(user)) return false;
        user.butterfly = 1;
        return true;
    };
    return RunUserMark(side, kMarkFailsAt9, set, "%sの周りに 蝶が舞う！");
}

void RegisterLingeringMarkRules() {
    // Rules 149 and 171 use the generic target check; rule 187 reuses the party cure's check,
    // which always works.
    RegisterSkillRule(149, SkillRuleCheckTarget, SkillRule149Execute);
    RegisterSkillRule(171, SkillRuleCheckTarget, SkillRule171Execute);
    RegisterSkillRule(178, SkillRule178Check, SkillRule178Execute);
    RegisterSkillRule(182, SkillRule182Check, SkillRule182Execute);
    RegisterSkillRule(183, SkillRule183Check, SkillRule183Execute);
    RegisterSkillRule(187, SkillRule92Check, SkillRule187Execute);
    RegisterSkillRule(189, SkillRule189Check, SkillRule189Execute);
    RegisterSkillRule(198, SkillRule198Check, SkillRule198Execute);
    RegisterSkillRule(206, SkillRule206Check, SkillRule206Execute);
    RegisterSkillRule(214, SkillRule214Check, SkillRule214Execute);
    RegisterSkillRule(215, SkillRule215Check, SkillRule215Execute);
    RegisterSkillRule(216, SkillRule216Check, SkillRule216Execute);
    RegisterSkillRule(217, SkillRule217Check, SkillRule217Execute);
    RegisterSkillRule(222, SkillRule222Check, SkillRule222Execute);
}
