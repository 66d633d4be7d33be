// Self stat-stage skills (see self_stage_rules.h). The rules read as one table: what the check tries,
// what the execute changes and how the stage arrow plays. The executes of fixed lists do not look at
// `worked`: a stage at its limit is told by ChangeStatStage's own refusal.
#include "skill_rules/self_stage_rules.h"

#include <iterator>

#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/stat_stages.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"
#include "skill_rules/stage_change_steps.h"

namespace {

// Seven is the longest list, the seven stats that id 84 tries. Shorter lists are zero-filled by
// aggregate initialisation, and CheckOwnStages stops at the first entry whose stat is 0.
constexpr int kMostChanges = 7;

// One self-stage id: the check and execute handlers it is registered with, the steps its check
// tests and the steps its execute plays. The handlers find their row again by id through FindRule
// on every call, so the id a wrapper passes must name this row.
struct SelfStageRule {
    std::uint16_t id;
    SkillRuleCheckFn check;
    StageStep tried[kMostChanges];  // the check: one step each, the first that can move works
    SkillRuleExecuteFn execute;
    StageStep changes[kMostChanges];  // the execute, in order (84, 85 and 87 have their own)
};

// A check step. Its arrow mode only fills the struct, since CheckOwnStages reads just stat and
// delta.
constexpr StageStep Try(std::uint8_t stat, std::int8_t step) { return {stat, step, kArrowOnce}; }
// A change whose arrow plays whatever played before it.
constexpr StageStep Each(std::uint8_t stat, std::int8_t delta) { return {stat, delta, kArrowEach}; }
// A change of a list that plays the arrow once for all of it.
constexpr StageStep Once(std::uint8_t stat, std::int8_t delta) { return {stat, delta, kArrowOnce}; }

// Stat types: 1 集弾, 2 集防, 3 散弾, 4 散防, 5 俊敏, 7 命中, 8 回避, 9 痛烈率.
// clang-format off
constexpr SelfStageRule kSelfStageRules[] = {
    {7,  SkillRule7Check,  {Try(1, 1)},                                     SkillRule7Execute,  {Each(1, 1)}},
    {8,  SkillRule8Check,  {Try(2, 1)},                                     SkillRule8Execute,  {Each(2, 1)}},
    {9,  SkillRule9Check,  {Try(3, 1)},                                     SkillRule9Execute,  {Each(3, 1)}},
    {10, SkillRule10Check, {Try(4, 1)},                                     SkillRule10Execute, {Each(4, 1)}},
    {11, SkillRule11Check, {Try(5, 1)},                                     SkillRule11Execute, {Each(5, 1)}},
    {39, SkillRule7Check,  {Try(1, 1)},                                     SkillRule39Execute, {Each(1, 2)}},
    {40, SkillRule8Check,  {Try(2, 1)},                                     SkillRule40Execute, {Each(2, 2)}},
    {41, SkillRule9Check,  {Try(3, 1)},                                     SkillRule41Execute, {Each(3, 2)}},
    {42, SkillRule10Check, {Try(4, 1)},                                     SkillRule42Execute, {Each(4, 2)}},
    {43, SkillRule11Check, {Try(5, 1)},                                     SkillRule43Execute, {Each(5, 2)}},
    {66, SkillRule66Check, {Try(3, 1), Try(4, 1), Try(5, 1)},               SkillRule66Execute, {Once(3, 1), Once(4, 1), Once(5, 1)}},
    {67, SkillRule67Check, {Try(3, 1), Try(4, 1)},                          SkillRule67Execute, {Once(3, 1), Once(4, 1)}},
    {68, SkillRule68Check, {Try(3, 1), Try(5, 1)},                          SkillRule68Execute, {Once(3, 1), Once(5, 1)}},
    {69, SkillRule9Check,  {Try(3, 1)},                                     SkillRule69Execute, {Once(3, 3)}},
    {70, SkillRule70Check, {Try(1, 1), Try(3, 1), Try(5, 1), Try(2, -1), Try(4, -1)},
                                                                            SkillRule70Execute, {Once(1, 2), Once(3, 2), Once(5, 2), Once(2, -1), Once(4, -1)}},
    {71, SkillRule71Check, {Try(1, 1), Try(2, 1), Try(5, -1)},              SkillRule71Execute, {Once(1, 1), Once(2, 1), Each(5, -1)}},
    {72, SkillRule72Check, {Try(1, 1), Try(2, 1)},                          SkillRule72Execute, {Once(1, 1), Once(2, 1)}},
    {73, SkillRule73Check, {Try(1, 1), Try(5, 1)},                          SkillRule73Execute, {Once(1, 1), Once(5, 1)}},
    {74, SkillRule74Check, {Try(2, 1), Try(4, 1)},                          SkillRule74Execute, {Once(2, 1), Once(4, 1)}},
    {75, SkillRule8Check,  {Try(2, 1)},                                     SkillRule75Execute, {Once(2, 3)}},
    {76, SkillRule73Check, {Try(1, 1), Try(5, 1)},                          SkillRule76Execute, {Once(1, 1), Once(5, 2)}},
    {79, SkillRule79Check, {Try(8, 1)},                                     SkillRule79Execute, {Once(8, 1)}},
    {80, SkillRule79Check, {Try(8, 1)},                                     SkillRule80Execute, {Once(8, 2)}},
    {81, SkillRule81Check, {Try(9, 1)},                                     SkillRule81Execute, {Once(9, 2)}},
    {82, SkillRule82Check, {Try(1, 1), Try(2, 1), Try(7, 1)},               SkillRule82Execute, {Once(1, 1), Once(2, 1), Once(7, 1)}},
    {83, SkillRule83Check, {Try(1, 1), Try(7, 1)},                          SkillRule83Execute, {Once(1, 1), Once(7, 1)}},
    {84, SkillRule84Check, {Try(1, 1), Try(2, 1), Try(3, 1), Try(4, 1), Try(5, 1), Try(7, 1), Try(8, 1)},
                                                                            SkillRule84Execute, {}},
    {85, SkillRule85Check, {Try(1, 1), Try(2, 1), Try(3, 1), Try(4, 1), Try(5, 1)},
                                                                            SkillRule85Execute, {}},
    {87, SkillRule87Check, {Try(1, 1)},                                     SkillRule87Execute, {}},
};
// clang-format on

constexpr std::int32_t kOwnStart = 0;
// Sub-steps kept in skill_rule_state.sub_state. kOwnFailed hands kOwnDone to
// RunSkillRuleFailureStep as the step to end on, and kOwnDone answers 0 on every later call.
constexpr std::int32_t kOwnChange = 1;
constexpr std::int32_t kOwnFailed = 2;
constexpr std::int32_t kOwnDone = 10;

// Bounds the draw loop, which stops at the first drawn stat that can rise. If every draw misses,
// the raise goes to kStatAfterNoDraw, stat type 5 (俊敏).
constexpr int kRandomStatDraws = 1025;  // peers and replays count every one of them
constexpr std::uint8_t kStatAfterNoDraw = 5;

// A linear search of the table by id. When nothing matches, the first row (id 7) is returned.
const SelfStageRule& FindRule(std::uint16_t id) {
    for (const SelfStageRule& rule : kSelfStageRules)
        if (rule.id == id) return rule;
    return kSelfStageRules[0];  // not reached: every caller names a row of the table
}

// The check works on the first tried step whose stage can still move by its delta; ClampStatStage
// answers 0 when it cannot. For example, for id 70 with 集弾 at the top, Try(1, 1) gives 0 and
// Try(3, 1) can move, so the check ends as working at that step. Only when no step can move is
// worked set to 0.
int CheckOwnStages(std::uint16_t id, int side) {
    const BattleDoll& user = SkillRuleUser(side);
    for (const StageStep& c : FindRule(id).tried) {
        if (c.stat == 0) break;
        if (ClampStatStage(user, c.delta, c.stat, 1) != 0) return EndSkillRuleCheck(1);
    }
    skill_rule_state.worked = 0;
    return 0;
}

// The first call, at kOwnStart, clears the frame, the arrow-played flag and the pending stage
// change. For id 80 it also marks the user to always hit, whether or not any stage later moves.
// The same call then goes straight on to play the row's changes.
int RunOwnStageList(std::uint16_t id, int side) {
    SkillRuleState& s = skill_rule_state;
    if (s.sub_state == kOwnStart) {
        s.frame = 0;
        s.stat_anim_played = 0;
        ResetStatStageChange();
        if (id == 80) SkillRuleUser(side).always_hit_mark = 1;
        s.sub_state = kOwnChange;
    }
    if (s.sub_state == kOwnDone) return 0;
    const SelfStageRule& rule = FindRule(id);
    // The count is the number of used entries in the row, at most kMostChanges.
    return RunStageChangeSteps(rule.changes, CountStageSteps(rule.changes, kMostChanges), side & 1, 1, 1);
}

// Ids 84 and 85: a stat drawn until one can rise, then raised without a refusal message.
std::uint8_t random_own_stat = 0;

// Unlike the fixed lists, this execute does read worked. A failed check goes to the failure
// message before any draw is made, so no random number is used in that case.
int RunRandomOwnStage(int side, bool seven_stats) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kOwnStart: {
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kOwnFailed;
            return 1;
        }
        const BattleDoll& user = SkillRuleUser(side);
        random_own_stat = kStatAfterNoDraw;
        for (int n = 0; n < kRandomStatDraws; ++n) {
            // The draw is below 8 for id 84 and below 4 for id 85, plus 1 each time.
            const auto stat = static_cast<std::uint8_t>(BattleRandomBelow(seven_stats ? 8 : 4, "rule random own stat") + 1);
            // Type 6 names no stat and 痛烈率 is never drawn.
            if (seven_stats && (stat == 6 || stat == kStatTypeCritical)) continue;
            // A drawn stat that cannot rise is simply drawn again. Each draw uses one more random
            // number under the same label, so the number of draws varies with how soon a stat
            // fits.
            if (ClampStatStage(user, 1, stat, 1) != 0) {
                random_own_stat = stat;
                break;
            }
        }
        // A step left at its end by an earlier change would make this raise silently not happen.
        ResetStatStageChange();
        s.sub_state = kOwnChange;
        [[fallthrough]];
    }
    case kOwnChange:
        // This step starts in the same call as the draws, through the fallthrough. Id 84 raises by
        // 2 and id 85 by 1, and later calls land here until the change finishes.
        if (ChangeStatStage(random_own_stat, side & 1, seven_stats ? 2 : 1, 0, 1, 1, nullptr)) return 1;
        s.sub_state = kOwnDone;
        return 0;
    case kOwnFailed: return RunSkillRuleFailureStep(kOwnDone);
    case kOwnDone: return 0;
    default: return 1;
    }
}

constexpr StageStep kTopAttack[] = {Once(1, 13)};  // stops at +6

}  // namespace

// Rows 39 to 43, 69, 75, 76 and 80 have no check of their own. The table gives them the checks of
// 7 to 11, 9, 8, 73 and 79, which look up those ids' rows. They therefore test for room to rise by
// 1, even where the execute raises by 2 or 3.
int SkillRule7Check(int side) { return CheckOwnStages(7, side); }
int SkillRule8Check(int side) { return CheckOwnStages(8, side); }
int SkillRule9Check(int side) { return CheckOwnStages(9, side); }
int SkillRule10Check(int side) { return CheckOwnStages(10, side); }
int SkillRule11Check(int side) { return CheckOwnStages(11, side); }
int SkillRule66Check(int side) { return CheckOwnStages(66, side); }
int SkillRule67Check(int side) { return CheckOwnStages(67, side); }
int SkillRule68Check(int side) { return CheckOwnStages(68, side); }
int SkillRule70Check(int side) { return CheckOwnStages(70, side); }
int SkillRule71Check(int side) { return CheckOwnStages(71, side); }
int SkillRule72Check(int side) { return CheckOwnStages(72, side); }
int SkillRule73Check(int side) { return CheckOwnStages(73, side); }
int SkillRule74Check(int side) { return CheckOwnStages(74, side); }
int SkillRule79Check(int side) { return CheckOwnStages(79, side); }
int SkillRule81Check(int side) { return CheckOwnStages(81, side); }
int SkillRule82Check(int side) { return CheckOwnStages(82, side); }
int SkillRule83Check(int side) { return CheckOwnStages(83, side); }
int SkillRule84Check(int side) { return CheckOwnStages(84, side); }
int SkillRule85Check(int side) { return CheckOwnStages(85, side); }

// Works only when 集弾 can rise by 1 and HP is above half the maximum, with integer halving. For
// example, with a maximum of 101, half is 50, so 51 HP works and 50 does not.
int SkillRule87Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    const bool works = ClampStatStage(user, 1, 1, 1) != 0 && GetBattleDollParty(user)->hp > GetDollMaxHp(user) / 2;
    return EndSkillRuleCheck(works ? 1 : 0);
}

// Each fixed-list execute plays its own row's changes. Ids 84 and 85 draw a stat instead, and 87
// has its own steps below.
int SkillRule7Execute(int side, int) { return RunOwnStageList(7, side); }
int SkillRule8Execute(int side, int) { return RunOwnStageList(8, side); }
int SkillRule9Execute(int side, int) { return RunOwnStageList(9, side); }
int SkillRule10Execute(int side, int) { return RunOwnStageList(10, side); }
int SkillRule11Execute(int side, int) { return RunOwnStageList(11, side); }
int SkillRule39Execute(int side, int) { return RunOwnStageList(39, side); }
int SkillRule40Execute(int side, int) { return RunOwnStageList(40, side); }
int SkillRule41Execute(int side, int) { return RunOwnStageList(41, side); }
int SkillRule42Execute(int side, int) { return RunOwnStageList(42, side); }
int SkillRule43Execute(int side, int) { return RunOwnStageList(43, side); }
int SkillRule66Execute(int side, int) { return RunOwnStageList(66, side); }
int SkillRule67Execute(int side, int) { return RunOwnStageList(67, side); }
int SkillRule68Execute(int side, int) { return RunOwnStageList(68, side); }
int SkillRule69Execute(int side, int) { return RunOwnStageList(69, side); }
int SkillRule70Execute(int side, int) { return RunOwnStageList(70, side); }
int SkillRule71Execute(int side, int) { return RunOwnStageList(71, side); }
int SkillRule72Execute(int side, int) { return RunOwnStageList(72, side); }
int SkillRule73Execute(int side, int) { return RunOwnStageList(73, side); }
int SkillRule74Execute(int side, int) { return RunOwnStageList(74, side); }
int SkillRule75Execute(int side, int) { return RunOwnStageList(75, side); }
int SkillRule76Execute(int side, int) { return RunOwnStageList(76, side); }
int SkillRule79Execute(int side, int) { return RunOwnStageList(79, side); }
int SkillRule80Execute(int side, int) { return RunOwnStageList(80, side); }
int SkillRule81Execute(int side, int) { return RunOwnStageList(81, side); }
int SkillRule82Execute(int side, int) { return RunOwnStageList(82, side); }
int SkillRule83Execute(int side, int) { return RunOwnStageList(83, side); }
int SkillRule84Execute(int side, int) { return RunRandomOwnStage(side, true); }
int SkillRule85Execute(int side, int) { return RunRandomOwnStage(side, false); }

// The execute tests HP again itself rather than reading worked. For example, with a maximum of 100
// and 80 HP, the test passes, 50 HP is paid leaving 30, and the same call falls through to raise
// 集弾 to the top. With 集弾 already at the top, no HP is paid, but the change steps still run.
int SkillRule87Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    switch (s.sub_state) {
    case kOwnStart: {
        s.frame = 0;
        // This is set before the HP test, which replaces it with kOwnFailed when the HP is too
        // low.
        s.sub_state = kOwnChange;
        const std::int16_t max_hp = GetDollMaxHp(user);
        if (GetBattleDollParty(user)->hp <= max_hp / 2) {
            s.sub_state = kOwnFailed;
            return 1;
        }
        s.stat_anim_played = 0;
        ResetStatStageChange();
        // No HP is paid for a 集弾 already at the top; DamageDoll takes at least 1.
        if (ClampStatStage(user, 1, 1, 1) > 0) DamageDoll(&user, static_cast<std::int16_t>(max_hp / 2));
        [[fallthrough]];
    }
    // Later calls come back here until the steps finish. The single kTopAttack step is passed with
    // a count of 1.
    case kOwnChange: return RunStageChangeSteps(kTopAttack, 1, side & 1, 1, 1);
    case kOwnFailed: return RunSkillRuleFailureStep(kOwnDone);
    case kOwnDone: return 0;
    default: return 1;
    }
}

// Registers every row with its own check and execute, so a new self-stage id needs only a table
// row and its handler wrappers.
void RegisterSelfStatStageRules() {
    for (const SelfStageRule& rule : kSelfStageRules) RegisterSkillRule(rule.id, rule.check, rule.execute);
}
