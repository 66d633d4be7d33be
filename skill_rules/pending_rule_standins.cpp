// Stand-in of the skill rule tables (see pending_rule_standins.h): no rule has a handler yet.
#include "skill_rules/pending_rule_standins.h"

void BuildSkillRuleTables() {}
