// The skill rule tables: one check, one execute and four image/draw handlers per rule effect id, the
// state the running handlers share, and the entry points the skill-use phase, the battle graphics load
// and release and the battle screen call. Filled once at start-up by BuildSkillRuleTables.
#pragma once

#include <array>
#include <cstdint>

constexpr int kSkillRuleIdCount = 1024;
constexpr std::uint16_t kSkillRuleNoSkill = 1023;  // the rule of the skill used when none is usable

using SkillRuleImageFn = void (*)();
using SkillRuleCheckFn = int (*)(int side);
using SkillRuleDrawFn = void (*)(int side);
using SkillRuleExecuteFn = int (*)(int side, int arg);

// SkillRuleTables: the six handler tables by rule effect id, written only by BuildSkillRuleTables.
extern std::array<SkillRuleImageFn, kSkillRuleIdCount> SkillRuleLoadTable;
extern std::array<SkillRuleImageFn, kSkillRuleIdCount> SkillRuleReleaseTable;
extern std::array<SkillRuleCheckFn, kSkillRuleIdCount> SkillRuleCheckTable;
extern std::array<SkillRuleDrawFn, kSkillRuleIdCount> SkillRuleDrawBackTable;
extern std::array<SkillRuleDrawFn, kSkillRuleIdCount> SkillRuleDrawFrontTable;
extern std::array<SkillRuleExecuteFn, kSkillRuleIdCount> SkillRuleExecuteTable;

// What the running handlers share; one battle runs at a time.
struct SkillRuleState {
    std::uint16_t current_effect;   // the last execute started (0 at start-up and after a bad id)
    std::int32_t current_side;      // its side
    std::int32_t sub_state;         // step of the running execute: 0 start, 1-9 own steps, 10 done
    std::int32_t frame;             // frame counter of the running step (message holds, animations)
    std::int32_t helper_sub_state;  // step of the shared helper an execute delegates to
    std::uint8_t worked;            // the last check found that the skill works
    std::uint8_t stat_anim_played;  // a stat-change animation already played in this execute
};
extern SkillRuleState skill_rule_state;

// The default handlers. ReturnZero and NoOpHandler of the effect framework serve the check, load,
// release and draw tables; this overload serves as an execute.
int ReturnZero(int side, int arg);

// Stores the check and execute handlers of one rule id (the family register functions use it).
void RegisterSkillRule(int id, SkillRuleCheckFn check, SkillRuleExecuteFn execute);

// Start-up, after the skill graphic effects are registered: clears the current effect and side and
// fills every entry of the six tables.
void BuildSkillRuleTables();

// The skill-use phase's check: `frame` = 0, then the check of `effect`; an id above 1023 is a failed
// check without a call. 1 the skill works, 0 it fails.
int RunSkillRuleCheck(std::uint16_t effect, int side);
// The skill-use phase, before the first execute of a use: the execute and its helper start at step 0.
void StartSkillRuleExecute();
// One frame of the execute of `effect` for `side`; an id above 1023 calls nothing, clears the current
// effect and side and is logged. 1 running, 0 done.
int RunSkillRuleExecute(std::uint16_t effect, int side, int arg);

// Battle graphics load and release: every load (release) entry, id 0 to 1023 in order.
void RunSkillRuleLoadHandlers();
void RunSkillRuleReleaseHandlers();
// Battle screen: the back and front draw entries of the current effect, with the current side.
void DrawSkillRuleBack();
void DrawSkillRuleFront();

// Rule 1023, the skill used when no skill is usable: the target must be in play; the user takes a
// third of its maximum HP as recoil.
int SkillRule1023Check(int side);
int SkillRule1023Execute(int side, int arg);
