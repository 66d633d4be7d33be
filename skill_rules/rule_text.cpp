// Bounded rule message texts (see rule_text.h).
#include "skill_rules/rule_text.h"

#include <cstdarg>
#include <cstdio>

#include "data/text_tables.h"
#include "kit/sjis.h"
#include "skill_rules/skill_rule_helpers.h"

namespace {
// Room for the longest names the tables may hold before the cut.
constexpr int kUncutBytes = 1024;

// The whole text is first formatted into the 1024-byte buffer and only then copied into out by
// KitSjisCopy, so the shortening to kBattleMessageBytes is made by that copy rather than by
// vsnprintf.
void FormatCut(char (&out)[kBattleMessageBytes], const char* format, va_list args) {
    char uncut[kUncutBytes];
    std::vsnprintf(uncut, sizeof(uncut), format, args);
    KitSjisCopy(out, sizeof(out), uncut);
}
}  // namespace

void FormatRuleText(char (&out)[kBattleMessageBytes], const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatCut(out, format, args);
    va_end(args);
}

// The text is rebuilt on this call's stack each time the function is called, while only *counter
// carries ShowSkillMessage's progress from one call to the next.
int ShowRuleText(std::int32_t* counter, const char* format, ...) {
    char text[kBattleMessageBytes];
    va_list args;
    va_start(args, format);
    FormatCut(text, format, args);
    va_end(args);
    return ShowSkillMessage(text, counter);
}

const char* RuleItemName(std::uint16_t item) {
    return GetTableString(item, GetItemTable().name);
}

const char* RuleSkillName(std::uint16_t skill) {
    return GetTableString(skill, GetSkillNames().name);
}
