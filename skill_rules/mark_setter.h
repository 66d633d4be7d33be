// The shared shape of the rules that leave a mark on a doll or a side and announce it (guards,
// bindings, seeds, traps, doom): used by guard_rules.cpp and lingering_mark_rules.cpp.
#pragma once

#include <cstdint>

#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/rule_text.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

// A side's field as messages name it: "自分の場" for side 0, "相手の場" for side 1.
inline const char* SideFieldName(int side) {
    return (side & 1) == 0 ? "自分の場" : "相手の場";
}

struct MarkSetterShape {
    std::int32_t failed_step;  // where a failed check shows the failure
    bool compact_target;       // the target's status slots are compacted first
    int unset_result;          // returned when the mark is not set after a working check
};

enum MarkSetterStep : std::int32_t { kMarkStart = 0, kMarkMessage = 1, kMarkDone = 10 };

// Step 0: `frame` = 0; a failed check goes to the failure step; otherwise set() writes the mark and
// returns true, or returns false to end silently (step 10, shape.unset_result). Then, in the same
// frame, text() formats the message, which is typed and held; step 10, 0.
template <typename Set, typename Text>
int RunMarkSetter(int side, const MarkSetterShape& shape, Set set, Text text) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kMarkStart:
        if (shape.compact_target) CompactStatusSlots(SkillRuleTarget(side));
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = shape.failed_step;
            return 1;
        }
        if (!set()) {
            s.sub_state = kMarkDone;
            return shape.unset_result;
        }
        s.sub_state = kMarkMessage;
        [[fallthrough]];
    case kMarkMessage: {
        char message[kBattleMessageBytes];
        text(message);
        if (ShowSkillMessage(message, &s.frame)) return 1;
        s.sub_state = kMarkDone;
        return 0;
    }
    case kMarkDone: return 0;
    default:
        if (s.sub_state == shape.failed_step) return RunSkillRuleFailureStep(kMarkDone);
        return 1;
    }
}

// The message of a mark: `format` with one doll's name ("相手の " before side 1's).
inline auto NamedMarkText(const char* format, int name_side) {
    return [format, name_side](char (&out)[kBattleMessageBytes]) {
        char name[kBattleNameBytes];
        FormatBattleDollName(name, name_side);
        FormatRuleText(out, format, name);
    };
}

// A mark on the user's own record: set(user) writes it; the message names the user.
template <typename Set>
int RunUserMark(int side, const MarkSetterShape& shape, Set set, const char* format) {
    BattleDoll& user = SkillRuleUser(side);
    return RunMarkSetter(side, shape, [&] { return set(user); }, NamedMarkText(format, side));
}
