// The skill rule tables and their protocol: every id's handlers, bad ids, rule 1023 and the failure
// hold.
#include "skill_rules/skill_rule_tables.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/settings.h"
#include "battle/battle_random.h"
#include "effects/core/skill_gr.h"
#include "rule_driver.h"
#include "skill_rules/ailment_after_hit_rules.h"
#include "skill_rules/ailment_flinch_rules.h"
#include "skill_rules/ailment_skill_rules.h"
#include "skill_rules/ability_element_rules.h"
#include "skill_rules/accessory_rules.h"
#include "skill_rules/forced_switch_rules.h"
#include "skill_rules/guard_rules.h"
#include "skill_rules/hp_effect_rules.h"
#include "skill_rules/lingering_mark_rules.h"
#include "skill_rules/skill_lock_rules.h"
#include "skill_rules/damage_only_checks.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/healing_screen_rules.h"
#include "skill_rules/multi_turn_rules.h"
#include "skill_rules/self_stage_rules.h"
#include "skill_rules/stage_effect_rules.h"
#include "skill_rules/stage_side_rules.h"
#include "skill_rules/target_stage_rules.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/weather_terrain_rules.h"

namespace {

// The plain target check, shared by ids whose check depends on the target alone; the helper tests
// expect it to pass only while the target is in play, writing worked and zeroing frame either way.
const SkillRuleCheckFn kCheckTarget = SkillRuleCheckTarget;
// The forwarding variant of the target check, used by the ailment-after-hit ids and several hit
// side-effect ids; for those ids the helper tests expect the same results as from the plain check.
const SkillRuleCheckFn kForward = SkillRuleCheckTargetForward;
// ReturnZero cast to the check signature is what every check slot without a built rule must hold;
// the comparison is by pointer, so another function that also returns zero would not match.
const SkillRuleCheckFn kZeroCheck = static_cast<SkillRuleCheckFn>(ReturnZero);
// The same function cast to the execute signature, expected in every empty execute slot.
const SkillRuleExecuteFn kZeroExecute = static_cast<SkillRuleExecuteFn>(ReturnZero);

// One expected row of the check and execute tables; the load, release and draw tables need no row
// because every id expects NoOpHandler there.
struct Handlers {
    SkillRuleCheckFn check;
    SkillRuleExecuteFn execute;
};

// Expected handlers per id, grouped by rule family. An id may reuse another id's function, such as
// 93 with SkillRule1Execute, 134 with SkillRule88Check or 187 with SkillRule92Check, and the test
// checks that reuse by pointer identity. Ids 0 to 226 each appear once, and 1023 is the only entry
// above that range.
const std::map<int, Handlers> kBuiltRules = {
    // Ailments after a hit.
    {1, {kForward, SkillRule1Execute}},
    {2, {kForward, SkillRule2Execute}},
    {3, {kForward, SkillRule3Execute}},
    {4, {kForward, SkillRule4Execute}},
    {5, {kForward, SkillRule5Execute}},
    {6, {kForward, SkillRule6Execute}},
    {17, {kForward, SkillRule17Execute}},
    {93, {kForward, SkillRule1Execute}},
    {94, {kForward, SkillRule94Execute}},
    {95, {kForward, SkillRule95Execute}},
    {96, {kForward, SkillRule96Execute}},
    {98, {kForward, SkillRule98Execute}},
    {99, {kForward, SkillRule99Execute}},
    {100, {kForward, SkillRule2Execute}},
    // Ailment skills.
    {20, {SkillRule20Check, SkillRule20Execute}},
    {21, {SkillRule21Check, SkillRule21Execute}},
    {22, {SkillRule22Check, SkillRule22Execute}},
    {23, {SkillRule23Check, SkillRule23Execute}},
    {24, {SkillRule24Check, SkillRule24Execute}},
    {25, {SkillRule25Check, SkillRule25Execute}},
    {26, {SkillRule26Check, SkillRule26Execute}},
    {27, {SkillRule27Check, SkillRule27Execute}},
    {28, {SkillRule28Check, SkillRule28Execute}},
    // Ailment, flinch and off-balance effects.
    {101, {SkillRule101Check, SkillRule101Execute}},
    {102, {SkillRule102Check, SkillRule102Execute}},
    {103, {SkillRule103Check, SkillRule103Execute}},
    {104, {SkillRule104Check, SkillRule104Execute}},
    {105, {kCheckTarget, SkillRule105Execute}},
    {106, {SkillRule106Check, SkillRule105Execute}},
    {108, {kForward, SkillRule108Execute}},
    {127, {kCheckTarget, SkillRule127Execute}},
    {128, {kCheckTarget, SkillRule128Execute}},
    {147, {SkillRule147Check, SkillRule147Execute}},
    {165, {kCheckTarget, SkillRule165Execute}},
    {188, {SkillRule188Check, SkillRule188Execute}},
    {203, {SkillRule203Check, SkillRule203Execute}},
    {221, {SkillRule221Check, SkillRule221Execute}},
    {223, {SkillRule223Check, SkillRule223Execute}},
    // Forced switches and escapes.
    {57, {SkillRule57Check, SkillRule57Execute}},
    {58, {kCheckTarget, SkillRule58Execute}},
    {60, {kCheckTarget, SkillRule60Execute}},
    {61, {SkillRule61Check, SkillRule61Execute}},
    {86, {SkillRule86Check, SkillRule86Execute}},
    // Accessory effects.
    {143, {kCheckTarget, SkillRule143Execute}},
    {146, {kCheckTarget, SkillRule146Execute}},
    {172, {kCheckTarget, SkillRule172Execute}},
    {186, {SkillRule186Check, SkillRule186Execute}},
    {197, {SkillRule197Check, SkillRule197Execute}},
    // Skill locks and borrowed skills.
    {151, {SkillRule151Check, SkillRule151Execute}},
    {173, {SkillRule173Check, SkillRule173Execute}},
    {174, {SkillRule174Check, SkillRule174Execute}},
    {185, {SkillRule185Check, SkillRule185Execute}},
    {207, {SkillRule207Check, SkillRule207Execute}},
    {208, {SkillRule208Check, SkillRule208Execute}},
    {213, {SkillRule213Check, SkillRule213Execute}},
    {219, {SkillRule219Check, SkillRule219Execute}},
    {225, {SkillRule225Check, SkillRule225Execute}},
    // Ability and element changes.
    {190, {SkillRule190Check, SkillRule190Execute}},
    {199, {SkillRule199Check, SkillRule199Execute}},
    {204, {SkillRule204Check, SkillRule204Execute}},
    {205, {SkillRule205Check, SkillRule205Execute}},
    {209, {SkillRule209Check, SkillRule209Execute}},
    {210, {SkillRule210Check, SkillRule210Execute}},
    {211, {SkillRule211Check, SkillRule211Execute}},
    {220, {SkillRule220Check, SkillRule220Execute}},
    // Damage side effects.
    {0, {kCheckTarget, SkillRuleExecuteNone}},
    {18, {kCheckTarget, SkillRule18Execute}},
    {19, {kCheckTarget, SkillRuleExecuteNone}},
    {50, {kCheckTarget, SkillRule50Execute}},
    {51, {kCheckTarget, SkillRule51Execute}},
    {52, {kCheckTarget, SkillRule52Execute}},
    {53, {kCheckTarget, SkillRule53Execute}},
    {55, {SkillRule55Check, SkillRule55Execute}},
    {88, {SkillRule88Check, SkillRuleExecuteNone}},
    {97, {kCheckTarget, SkillRule97Execute}},
    // Healing, barrier option and screens.
    {54, {SkillRule54Check, SkillRule54Execute}},
    {59, {SkillRule59Check, SkillRule59Execute}},
    {90, {SkillRule90Check, SkillRule90Execute}},
    {91, {SkillRule91Check, SkillRule91Execute}},
    {92, {SkillRule92Check, SkillRule92Execute}},
    // Checks of damage-only skills.
    {110, {kCheckTarget, SkillRuleExecuteNone}},
    {111, {kCheckTarget, SkillRuleExecuteNone}},
    {112, {kCheckTarget, SkillRuleExecuteNone}},
    {113, {kCheckTarget, SkillRuleExecuteNone}},
    {114, {kCheckTarget, SkillRuleExecuteNone}},
    {115, {kCheckTarget, SkillRuleExecuteNone}},
    {116, {kCheckTarget, SkillRuleExecuteNone}},
    {117, {kCheckTarget, SkillRuleExecuteNone}},
    {118, {kCheckTarget, SkillRuleExecuteNone}},
    {119, {kCheckTarget, SkillRuleExecuteNone}},
    {120, {kCheckTarget, SkillRuleExecuteNone}},
    {121, {kCheckTarget, SkillRuleExecuteNone}},
    {122, {kCheckTarget, SkillRuleExecuteNone}},
    {123, {kCheckTarget, SkillRuleExecuteNone}},
    {124, {kCheckTarget, SkillRuleExecuteNone}},
    {125, {kCheckTarget, SkillRuleExecuteNone}},
    {126, {kCheckTarget, SkillRuleExecuteNone}},
    {129, {kCheckTarget, SkillRuleExecuteNone}},
    {130, {kCheckTarget, SkillRuleExecuteNone}},
    {132, {kCheckTarget, SkillRuleExecuteNone}},
    {133, {kCheckTarget, SkillRuleExecuteNone}},
    {139, {kCheckTarget, SkillRuleExecuteNone}},
    {148, {kCheckTarget, SkillRuleExecuteNone}},
    {160, {kCheckTarget, SkillRuleExecuteNone}},
    {161, {kCheckTarget, SkillRuleExecuteNone}},
    {170, {kCheckTarget, SkillRuleExecuteNone}},
    {107, {SkillRule107Check, SkillRuleExecuteNone}},
    {109, {SkillRule109Check, SkillRuleExecuteNone}},
    {134, {SkillRule88Check, SkillRuleExecuteNone}},
    {135, {SkillRule135Check, SkillRuleExecuteNone}},
    {136, {SkillRule136Check, SkillRuleExecuteNone}},
    {137, {SkillRule137Check, SkillRuleExecuteNone}},
    {138, {SkillRule88Check, SkillRule138Execute}},
    {140, {SkillRule140Check, SkillRuleExecuteNone}},
    {144, {SkillRule144Check, SkillRuleExecuteNone}},
    // Two-turn, rampage and multi-hit effects.
    {145, {SkillRule145Check, SkillRule145Execute}},
    {150, {kCheckTarget, SkillRule150Execute}},
    {166, {SkillRule166Check, SkillRule166Execute}},
    {169, {SkillRule169Check, SkillRule169Execute}},
    {224, {kCheckTarget, SkillRule224Execute}},
    // Weather and terrain setters.
    {152, {SkillRule152Check, SkillRule152Execute}},
    {153, {SkillRule153Check, SkillRule153Execute}},
    {154, {SkillRule154Check, SkillRule154Execute}},
    {155, {SkillRule155Check, SkillRule155Execute}},
    {156, {SkillRule156Check, SkillRule156Execute}},
    {157, {SkillRule157Check, SkillRule157Execute}},
    {158, {SkillRule158Check, SkillRule158Execute}},
    {159, {SkillRule159Check, SkillRule159Execute}},
    {163, {kCheckTarget, SkillRule163Execute}},
    {164, {kCheckTarget, SkillRule164Execute}},
    // Guards and protections.
    {142, {kCheckTarget, SkillRule142Execute}},
    {162, {kCheckTarget, SkillRule162Execute}},
    {167, {SkillRule167Check, SkillRule167Execute}},
    {168, {SkillRule167Check, SkillRule168Execute}},
    {175, {SkillRule175Check, SkillRule175Execute}},
    {176, {SkillRule176Check, SkillRule176Execute}},
    {179, {SkillRule167Check, SkillRule179Execute}},
    {180, {SkillRule180Check, SkillRule180Execute}},
    {181, {SkillRule181Check, SkillRule181Execute}},
    // Lingering marks, traps and doom.
    {149, {kCheckTarget, SkillRule149Execute}},
    {171, {kCheckTarget, SkillRule171Execute}},
    {178, {SkillRule178Check, SkillRule178Execute}},
    {182, {SkillRule182Check, SkillRule182Execute}},
    {183, {SkillRule183Check, SkillRule183Execute}},
    {187, {SkillRule92Check, SkillRule187Execute}},
    {189, {SkillRule189Check, SkillRule189Execute}},
    {198, {SkillRule198Check, SkillRule198Execute}},
    {206, {SkillRule206Check, SkillRule206Execute}},
    {214, {SkillRule214Check, SkillRule214Execute}},
    {215, {SkillRule215Check, SkillRule215Execute}},
    {216, {SkillRule216Check, SkillRule216Execute}},
    {217, {SkillRule217Check, SkillRule217Execute}},
    {222, {SkillRule222Check, SkillRule222Execute}},
    // HP effects.
    {141, {kCheckTarget, SkillRule141Execute}},
    {177, {SkillRule177Check, SkillRule177Execute}},
    {184, {SkillRule54Check, SkillRule184Execute}},
    {191, {SkillRule191Check, SkillRule191Execute}},
    // Self stat-stage skills.
    {7, {SkillRule7Check, SkillRule7Execute}},
    {8, {SkillRule8Check, SkillRule8Execute}},
    {9, {SkillRule9Check, SkillRule9Execute}},
    {10, {SkillRule10Check, SkillRule10Execute}},
    {11, {SkillRule11Check, SkillRule11Execute}},
    {39, {SkillRule7Check, SkillRule39Execute}},
    {40, {SkillRule8Check, SkillRule40Execute}},
    {41, {SkillRule9Check, SkillRule41Execute}},
    {42, {SkillRule10Check, SkillRule42Execute}},
    {43, {SkillRule11Check, SkillRule43Execute}},
    {66, {SkillRule66Check, SkillRule66Execute}},
    {67, {SkillRule67Check, SkillRule67Execute}},
    {68, {SkillRule68Check, SkillRule68Execute}},
    {69, {SkillRule9Check, SkillRule69Execute}},
    {70, {SkillRule70Check, SkillRule70Execute}},
    {71, {SkillRule71Check, SkillRule71Execute}},
    {72, {SkillRule72Check, SkillRule72Execute}},
    {73, {SkillRule73Check, SkillRule73Execute}},
    {74, {SkillRule74Check, SkillRule74Execute}},
    {75, {SkillRule8Check, SkillRule75Execute}},
    {76, {SkillRule73Check, SkillRule76Execute}},
    {79, {SkillRule79Check, SkillRule79Execute}},
    {80, {SkillRule79Check, SkillRule80Execute}},
    {81, {SkillRule81Check, SkillRule81Execute}},
    {82, {SkillRule82Check, SkillRule82Execute}},
    {83, {SkillRule83Check, SkillRule83Execute}},
    {84, {SkillRule84Check, SkillRule84Execute}},
    {85, {SkillRule85Check, SkillRule85Execute}},
    {87, {SkillRule87Check, SkillRule87Execute}},
    // Target stat-stage skills.
    {12, {SkillRule12Check, SkillRule12Execute}},
    {13, {SkillRule13Check, SkillRule13Execute}},
    {14, {SkillRule14Check, SkillRule14Execute}},
    {15, {SkillRule15Check, SkillRule15Execute}},
    {16, {SkillRule16Check, SkillRule16Execute}},
    {44, {SkillRule44Check, SkillRule44Execute}},
    {45, {SkillRule45Check, SkillRule45Execute}},
    {46, {SkillRule46Check, SkillRule46Execute}},
    {47, {SkillRule47Check, SkillRule47Execute}},
    {48, {SkillRule48Check, SkillRule48Execute}},
    {89, {SkillRule89Check, SkillRule89Execute}},
    // Stat-stage side effects of hits.
    {29, {kCheckTarget, SkillRule29Execute}},
    {30, {kCheckTarget, SkillRule30Execute}},
    {31, {kCheckTarget, SkillRule31Execute}},
    {32, {kCheckTarget, SkillRule32Execute}},
    {33, {kCheckTarget, SkillRule33Execute}},
    {34, {kForward, SkillRule34Execute}},
    {35, {kForward, SkillRule35Execute}},
    {36, {kForward, SkillRule36Execute}},
    {37, {kForward, SkillRule37Execute}},
    {38, {kForward, SkillRule38Execute}},
    {49, {kCheckTarget, SkillRule49Execute}},
    {56, {kCheckTarget, SkillRule56Execute}},
    {62, {kCheckTarget, SkillRule62Execute}},
    {63, {kCheckTarget, SkillRule63Execute}},
    {64, {kForward, SkillRule64Execute}},
    {65, {kCheckTarget, SkillRule65Execute}},
    {77, {kForward, SkillRule77Execute}},
    {78, {kForward, SkillRule78Execute}},
    // Stat-stage effects.
    {131, {kCheckTarget, SkillRule131Execute}},
    {192, {SkillRule192Check, SkillRule192Execute}},
    {193, {SkillRule192Check, SkillRule193Execute}},
    {194, {SkillRule192Check, SkillRule194Execute}},
    {195, {SkillRule192Check, SkillRule195Execute}},
    {196, {SkillRule92Check, SkillRule196Execute}},
    {200, {SkillRule92Check, SkillRule200Execute}},
    {201, {SkillRule201Check, SkillRule201Execute}},
    {202, {SkillRule202Check, SkillRule202Execute}},
    {212, {kCheckTarget, SkillRule212Execute}},
    {218, {kCheckTarget, SkillRule218Execute}},
    {226, {kCheckTarget, SkillRule226Execute}},
    // The skill of a doll with no usable skill.
    {1023, {SkillRule1023Check, SkillRule1023Execute}},
};

}  // namespace

using SkillRuleTables = SkillRuleTest;

// Compares the live tables slot by slot against the family map, so moving a handler to another id
// or family shows up as a pointer mismatch for that id.
TEST_F(SkillRuleTables, EveryIdHoldsItsFamilysHandlers) {
    const std::map<int, Handlers>& expected = kBuiltRules;
    // Every id from 0 to 226 must have a row, so an id added in that range fails here until it is
    // placed in a family.
    for (int id = 0; id <= 226; ++id) EXPECT_EQ(expected.count(id), 1u) << id << " belongs to no family";
    // Walks the whole table; ids with no row, such as 227 or 500, must hold the ReturnZero pair,
    // and 1023 must hold its own pair.
    for (int id = 0; id < kSkillRuleIdCount; ++id) {
        const auto found = expected.find(id);
        const Handlers want = found != expected.end() ? found->second : Handlers{kZeroCheck, kZeroExecute};
        EXPECT_EQ(SkillRuleCheckTable[id], want.check) << "check of " << id;
        EXPECT_EQ(SkillRuleExecuteTable[id], want.execute) << "execute of " << id;
        // The image-load, release and both draw tables hold NoOpHandler for every id, including
        // ids that have built rules.
        EXPECT_EQ(SkillRuleLoadTable[id], static_cast<SkillRuleImageFn>(NoOpHandler)) << id;
        EXPECT_EQ(SkillRuleReleaseTable[id], static_cast<SkillRuleImageFn>(NoOpHandler)) << id;
        EXPECT_EQ(SkillRuleDrawBackTable[id], static_cast<SkillRuleDrawFn>(NoOpHandler)) << id;
        EXPECT_EQ(SkillRuleDrawFrontTable[id], static_cast<SkillRuleDrawFn>(NoOpHandler)) << id;
    }
}

// Ids at or past the table end, here 1024 and the largest uint16 value 65535, must call no
// handler: the check reports 0, the run lasts one frame and nothing is shown.
TEST_F(SkillRuleTables, IdsAboveTheTablesCallNothing) {
    Given(Player(Doll()), Opponent(Doll()));
    for (int effect : {1024, 65535}) {
        // Clearing the log on each pass makes the count below see only this id's lines.
        ClearLog();
        // current_effect and current_side start nonzero so the reset to 0 that the run must make
        // is visible.
        skill_rule_state.current_effect = 1023;
        skill_rule_state.current_side = 1;
        skill_rule_state.worked = 0;  // a handler would show the failure message
        const RuleRun run = RunRule(static_cast<std::uint16_t>(effect), 1, 50);
        EXPECT_EQ(run.check, 0) << effect;
        EXPECT_EQ(run.frames, 1) << effect;
        EXPECT_TRUE(run.messages.empty()) << effect;
        EXPECT_EQ(skill_rule_state.current_effect, 0) << effect;
        EXPECT_EQ(skill_rule_state.current_side, 0) << effect;
        // Exactly one log line may mention the id, written in decimal.
        EXPECT_EQ(CountLogLines(std::to_string(effect)), 1) << effect;
    }
}

// Id 500 lies inside the tables but has no built rule, so it reaches the ReturnZero pair: the
// check reports 0, yet no failure message appears and the run ends after one frame.
TEST_F(SkillRuleTables, AnIdWithoutARuleFailsSilently) {
    Given(Player(Doll()), Opponent(Doll()));
    skill_rule_state.worked = 1;
    const RuleRun run = RunRule(500, 0, 0);
    EXPECT_EQ(run.check, 0);
    EXPECT_EQ(run.worked, 1) << "the default check leaves worked alone";
    EXPECT_EQ(run.frames, 1);
    EXPECT_TRUE(run.messages.empty());
}

// Rule 1023's check depends on the opponent's out flag; it writes worked like the plain check but,
// unlike it, keeps frame.
TEST_F(SkillRuleTables, Rule1023NeedsTheTargetAndLeavesTheFrameAlone) {
    Given(Player(Doll()), Opponent(Doll()));
    // frame starts at 7 so any write to it would show.
    skill_rule_state.frame = 7;
    // The user is side 0, so the target is the opponent.
    EXPECT_EQ(SkillRule1023Check(0), 1);
    EXPECT_EQ(skill_rule_state.worked, 1);
    EXPECT_EQ(skill_rule_state.frame, 7);
    // Marking the opponent out is enough to turn the same check to 0 and clear worked.
    DollOf(kOpponent).out = 1;
    EXPECT_EQ(SkillRule1023Check(0), 0);
    EXPECT_EQ(skill_rule_state.worked, 0);
    EXPECT_EQ(skill_rule_state.frame, 7);
}

// The recoil of rule 1023 is a third of the user's maximum HP rounded down, and at least 1 in
// these cases: 11 loses 3, 300 and 301 both lose 100, and a maximum of 1 still loses 1.
TEST_F(SkillRuleTables, Rule1023RecoilIsAThirdOfTheMaximumHp) {
    // Maximum HP = (base x 2) x level / 100 + level + 10 (base 1: 1), with no training and no talent.
    const struct {
        // lost is the HP the user drops by; base is the first entry of the base list, the other
        // five fixed at 100.
        int base, level, max_hp, lost;
    } cases[] = {{1, 50, 1, 1}, {40, 1, 11, 3}, {95, 100, 300, 100}, {97, 99, 301, 100}};
    for (const auto& c : cases) {
        // The test relies on a new doll starting at full HP, so maximum HP minus HP after the run
        // is the recoil taken.
        Given(Player(Doll().Base({c.base, 100, 100, 100, 100, 100}).Level(c.level)), Opponent(Doll()));
        // A worked case for the formula: base 97 at level 99 gives 194 x 99 / 100 = 192, plus 99
        // plus 10, which is 301.
        ASSERT_EQ(MaxHp(kPlayer), c.max_hp);
        const RuleRun run = RunRule(1023, 0, 0);
        EXPECT_EQ(c.max_hp - Hp(kPlayer), c.lost) << c.max_hp;
        EXPECT_EQ(run.messages, std::vector<std::string>{"ドールは スキルの\\n反動を受けた！"}) << c.max_hp;
        // The recoil is fixed by maximum HP, so the rule must draw no random value.
        EXPECT_EQ(run.draws, 0) << c.max_hp;
    }
}

// With the opponent out the check fails, and the execute then shows only the failure message and
// takes no recoil.
TEST_F(SkillRuleTables, Rule1023AfterAFailedCheckOnlyFails) {
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kOpponent).out = 1;
    const int hp = Hp(kPlayer);
    const RuleRun run = RunRule(1023, 0, 0);
    EXPECT_EQ(run.check, 0);
    EXPECT_EQ(run.messages, std::vector<std::string>{"しかし スキルは 失敗した。"});
    // HP is compared with its value before the run because the failed path must not touch it.
    EXPECT_EQ(Hp(kPlayer), hp);
}

// After a run, current_effect and current_side keep the last rule and side, unlike ids past the
// tables, which reset both to 0.
TEST_F(SkillRuleTables, TheLastExecuteStaysCurrentForTheDrawEntries) {
    Given(Player(Doll()), Opponent(Doll()));
    RunRule(1023, 1, 0);
    EXPECT_EQ(skill_rule_state.current_effect, 1023);
    EXPECT_EQ(skill_rule_state.current_side, 1);
    // Both draw entries must leave the two fields as the run left them.
    DrawSkillRuleBack();  // the defaults draw nothing and keep the state
    DrawSkillRuleFront();
    EXPECT_EQ(skill_rule_state.current_effect, 1023);
    EXPECT_EQ(skill_rule_state.current_side, 1);
}

// After a failed check the failure message is held for a number of frames set by the message
// speed: speed 1 gives 46 frames and speed 3 gives 31.
TEST_F(SkillRuleTables, TheFailureIsHeldByTheMessageSpeed) {
    // settings_block is shared across tests, so the speed is saved here and put back after the
    // loop.
    const std::uint8_t saved = settings_block.message_speed;
    const struct { int speed, frames; } cases[] = {{1, 46}, {3, 31}};
    for (const auto& c : cases) {
        settings_block.message_speed = static_cast<std::uint8_t>(c.speed);
        // Each speed starts from a fresh battle so the earlier pass leaves no state behind.
        Given(Player(Doll()), Opponent(Doll()));
        // The hold counts from the frame StepMessage stops typing: here the first execute frame after
        // the step into the failure.
        skill_rule_state.worked = 0;
        // With worked at 0 the execute must take the failure path from its first step.
        StartSkillRuleExecute();
        // If step 0 does not return 1 the rest of the count would start on the wrong step, so the
        // test stops here.
        ASSERT_EQ(RunSkillRuleExecute(1023, 0, 0), 1);  // step 0 moves to the failure step
        // The count starts at 0 so it holds only the frames run from the failure step to the end.
        int frames = 0;
        // RunFrames keeps calling the execute and stores in frames the number of calls it made,
        // which is compared to the hold for this speed.
        RunFrames([] { return RunSkillRuleExecute(1023, 0, 0); }, &frames);
        EXPECT_EQ(frames, c.frames) << c.speed;
    }
    settings_block.message_speed = saved;
}

// The driver's frame cap must catch an execute left on a step it never leaves;
// EXPECT_NONFATAL_FAILURE expects exactly that failure, with "never ended" in its text, so the
// test passes only when the cap reports it.
TEST_F(SkillRuleTables, AStrayStepIsCaughtByTheFrameCap) {
    Given(Player(Doll()), Opponent(Doll()));
    skill_rule_state.sub_state = 7;  // a step rule 127 does not use: it holds the battle
    // RunSteps is run inside the failure check so its reported failure is captured here and does
    // not fail the whole test.
    EXPECT_NONFATAL_FAILURE(RunSteps([] { return RunSkillRuleExecute(127, 0, 0); }), "never ended");
}
