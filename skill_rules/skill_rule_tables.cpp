// The skill rule tables, their filling and the calling protocol (see skill_rule_tables.h), with the
// handlers of rule 1023.
#include "skill_rules/skill_rule_tables.h"

#include <algorithm>

#include "battle/battle_records.h"
#include "effects/core/skill_gr.h"
#include "kit/system.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"

// The execute default: an id with no registered execute reports done (0) on its first frame, so
// the skill-use phase moves on at once.
int ReturnZero(int, int) {
    return 0;
}

// Until start-up fills them, every entry holds its default, so no call through a table is ever null.
#define VORNHAL_FILLED_TABLE(type, fn)           \
    [] {                                         \
        std::array<type, kSkillRuleIdCount> t{}; \
        t.fill(fn);                              \
        return t;                                \
    }()
// constinit forces constant initialization, so each table holds its defaults before any dynamic
// initializer or start-up code runs.
constinit std::array<SkillRuleImageFn, kSkillRuleIdCount> SkillRuleLoadTable =
    VORNHAL_FILLED_TABLE(SkillRuleImageFn, NoOpHandler);
constinit std::array<SkillRuleImageFn, kSkillRuleIdCount> SkillRuleReleaseTable =
    VORNHAL_FILLED_TABLE(SkillRuleImageFn, NoOpHandler);
constinit std::array<SkillRuleCheckFn, kSkillRuleIdCount> SkillRuleCheckTable =
    VORNHAL_FILLED_TABLE(SkillRuleCheckFn, ReturnZero);
constinit std::array<SkillRuleDrawFn, kSkillRuleIdCount> SkillRuleDrawBackTable =
    VORNHAL_FILLED_TABLE(SkillRuleDrawFn, NoOpHandler);
constinit std::array<SkillRuleDrawFn, kSkillRuleIdCount> SkillRuleDrawFrontTable =
    VORNHAL_FILLED_TABLE(SkillRuleDrawFn, NoOpHandler);
constinit std::array<SkillRuleExecuteFn, kSkillRuleIdCount> SkillRuleExecuteTable =
    VORNHAL_FILLED_TABLE(SkillRuleExecuteFn, ReturnZero);
#undef VORNHAL_FILLED_TABLE

SkillRuleState skill_rule_state = {};

// There is no range check, so id must be 0 to 1023. Only the check and execute tables are written,
// and a later call for the same id replaces the earlier pair.
void RegisterSkillRule(int id, SkillRuleCheckFn check, SkillRuleExecuteFn execute) {
    SkillRuleCheckTable[static_cast<std::size_t>(id)] = check;
    SkillRuleExecuteTable[static_cast<std::size_t>(id)] = execute;
}

void BuildSkillRuleTables() {
    skill_rule_state.current_effect = 0;
    skill_rule_state.current_side = 0;
    // Refilling every table first means a second call starts from the defaults, not from the
    // previous registrations.
    SkillRuleLoadTable.fill(NoOpHandler);
    SkillRuleReleaseTable.fill(NoOpHandler);
    SkillRuleDrawBackTable.fill(NoOpHandler);
    SkillRuleDrawFrontTable.fill(NoOpHandler);
    SkillRuleCheckTable.fill(ReturnZero);
    SkillRuleExecuteTable.fill(ReturnZero);
    // Rule 1023 goes in before the families, so a family that registers the same id would replace
    // it.
    SkillRuleCheckTable[kSkillRuleNoSkill] = SkillRule1023Check;
    SkillRuleExecuteTable[kSkillRuleNoSkill] = SkillRule1023Execute;

    RegisterAilmentAfterHitRules();
    RegisterAilmentSkillRules();
    RegisterSelfStatStageRules();
    RegisterTargetStatStageRules();
    RegisterStatStageSideEffectRules();
    RegisterDamageSideEffectRules();
    RegisterHealingAndScreenRules();
    RegisterForcedSwitchRules();
    RegisterAilmentFlinchRules();
    RegisterDamageOnlyCheckRules();
    RegisterStatStageEffectRules();
    RegisterWeatherTerrainRules();
    RegisterGuardRules();
    RegisterLingeringMarkRules();
    RegisterHpEffectRules();
    RegisterAccessoryEffectRules();
    RegisterSkillLockRules();
    RegisterMultiTurnRules();
    RegisterAbilityElementChangeRules();
}

int RunSkillRuleCheck(std::uint16_t effect, int side) {
    // frame is cleared before the range test, so even a rejected id leaves the counter at 0.
    skill_rule_state.frame = 0;
    if (effect >= kSkillRuleIdCount) return 0;
    return SkillRuleCheckTable[effect](side);
}

// The executes here switch on sub_state from step 0. Without this call, a use would start at the
// previous use's last step, such as 10, and end at once. frame and stat_anim_played are left to
// each execute's own step 0.
void StartSkillRuleExecute() {
    skill_rule_state.sub_state = 0;
    skill_rule_state.helper_sub_state = 0;
}

int RunSkillRuleExecute(std::uint16_t effect, int side, int arg) {
    // An id of 1024 or more only logs, and it sends the draw calls back to entry 0 with side 0.
    if (effect >= kSkillRuleIdCount) {
        skill_rule_state.current_effect = 0;
        skill_rule_state.current_side = 0;
        KitLogFormat("スキル効果番号 %u は範囲外のため実行しません\n", static_cast<unsigned>(effect));
        return 0;
    }
    // Recording the effect and side before the call lets DrawSkillRuleBack and DrawSkillRuleFront
    // use this execute's entries while it runs.
    skill_rule_state.current_effect = effect;
    skill_rule_state.current_side = side;
    return SkillRuleExecuteTable[effect](side, arg);
}

void RunSkillRuleLoadHandlers() {
    // Calls all 1024 entries, defaults included, so it does not depend on which ids registered
    // images.
    for (SkillRuleImageFn load : SkillRuleLoadTable) load();
}

void RunSkillRuleReleaseHandlers() {
    for (SkillRuleImageFn release : SkillRuleReleaseTable) release();
}

void DrawSkillRuleBack() {
    // The modulo keeps the index inside the table whatever current_effect holds; 1030, for
    // example, would read entry 6.
    SkillRuleDrawBackTable[skill_rule_state.current_effect % kSkillRuleIdCount](
        skill_rule_state.current_side);
}

void DrawSkillRuleFront() {
    SkillRuleDrawFrontTable[skill_rule_state.current_effect % kSkillRuleIdCount](
        skill_rule_state.current_side);
}

// ---- Rule 1023 ----

namespace {
// Step 10 matches the done step of SkillRuleState::sub_state. Step 2, the failure path, is entered
// only from step 0.
enum Rule1023Step : std::int32_t { k1023Start = 0, k1023Recoil = 1, k1023Failed = 2, k1023Done = 10 };
}  // namespace

int SkillRule1023Check(int side) {
    // The result is kept in worked because the execute reads it on later frames to choose between
    // recoil and failure.
    const int works = IsDollInPlay(SkillRuleTarget(side)) ? 1 : 0;
    skill_rule_state.worked = static_cast<std::uint8_t>(works);
    return works;
}

int SkillRule1023Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case k1023Start: {
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = k1023Failed;
            return 1;
        }
        BattleDoll& user = SkillRuleUser(side);
        // Recoil is a third of the maximum HP, rounded down, and at least 1. Max HP 100 gives 33;
        // max HP 2 gives 0, which is raised to 1.
        DamageDoll(&user, static_cast<std::int16_t>(std::max(GetDollMaxHp(user) / 3, 1)));
        s.sub_state = k1023Recoil;
        // Falls through so the recoil message starts on the same frame as the damage.
        [[fallthrough]];
    }
    case k1023Recoil:
        // While ShowNamedMessage returns nonzero, the execute reports 1 (running). Its first zero
        // moves to step 10 and reports done.
        if (ShowNamedMessage("%sは スキルの\\n反動を受けた！", side, &s.frame)) return 1;
        s.sub_state = k1023Done;
        return 0;
    case k1023Failed:
        if (ShowSkillFailure(&s.frame)) return 1;
        s.sub_state = k1023Done;
        return 0;
    case k1023Done: return 0;
    default: return 1;
    }
}
