// HP effects: the draining hit (and 朱雀 turning it into a loss), the rest, the heal that sheds the
// wind element and the pain split. None of them draws from the pool.
#include "skill_rules/hp_effect_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/status_anims.h"
#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using HpEffectRules = SkillRuleTest;

namespace {
// The single message every failed check in this file is expected to show.
const std::string kFailed = "しかし スキルは 失敗した。";
// The loss message on terrain 2.
const std::string kSapped = "ドールは 朱雀に\\n体力を 奪われた……";
// Level 30 at base 100: (100 x 2) x 30 / 100 + 30 + 10 = 100 maximum HP.
DollSpec HundredHp(int hp) { return Doll().Level(30).Hp(hp); }
}  // namespace

// Rule 141 heals half the damage dealt, at least 1, capped at the maximum. Accessory 274
// multiplies the amount by 1.3 unless the user has ability 245: 49 x 1.3 = 63.7 gives 63. On
// terrain 2 the user loses the amount, capped at a quarter of the maximum: 200 dealt is 100,
// capped at 25, and 10 dealt loses 5. Ailment 5, target ability 303, nothing dealt and full HP
// each leave HP as it was with no message, though the check passes.
TEST_F(HpEffectRules, DrainGivesHalfTheDamageDealt) {
    const std::string drained = "ドールは 体力を\\n吸収した！";
    const struct {
        const char* name;
        int dealt, hp;
        std::uint16_t held, ability, target_ability;
        std::uint8_t terrain, ailment;
        int hp_after;
        std::vector<std::string> messages;
    } cases[] = {
        {"1 dealt heals 1", 1, 40, 0, 0, 0, 0, 0, 41, {drained}},
        {"99 dealt heals 49", 99, 40, 0, 0, 0, 0, 0, 89, {drained}},
        {"99 dealt with 274 heals 63", 99, 20, 274, 0, 0, 0, 0, 83, {drained}},
        {"20 dealt with 274: 10 x 1.3 in double is 13", 20, 20, 274, 0, 0, 0, 0, 33, {drained}},
        {"274 switched off by 245", 99, 20, 274, 245, 0, 0, 0, 69, {drained}},
        {"not above the maximum", 99, 90, 0, 0, 0, 0, 0, 100, {drained}},
        {"朱雀, 200 dealt: a quarter of the maximum", 200, 90, 0, 0, 0, 2, 0, 65, {kSapped}},
        {"朱雀, 10 dealt: the amount", 10, 90, 0, 0, 0, 2, 0, 85, {kSapped}},
        {"朱雀 with 衰弱", 99, 40, 0, 0, 0, 2, 5, 40, {}},
        {"target ability 303", 99, 40, 0, 0, 303, 0, 0, 40, {}},
        {"nothing dealt", 0, 40, 0, 0, 0, 0, 0, 40, {}},
        {"full HP", 99, 100, 0, 0, 0, 0, 0, 100, {}},
    };
    for (const auto& c : cases) {
        Given(Player(HundredHp(c.hp).Holding(c.held).Ability(c.ability).Ailments(0, c.ailment)),
              Opponent(Doll().Ability(c.target_ability)));
        SetTerrain(c.terrain);
        // damage_dealt is the figure the drain halves.
        DollOf(kPlayer).damage_dealt = static_cast<std::int16_t>(c.dealt);
        // A marker value, so a started recovery animation shows as a change.
        recovery_counter = 1024;
        const RuleRun run = RunRule(141, kPlayer, 0);
        EXPECT_EQ(run.check, 1) << c.name;
        EXPECT_EQ(Hp(kPlayer), c.hp_after) << c.name;
        EXPECT_EQ(run.messages, c.messages) << c.name;
        EXPECT_EQ(run.draws, 0) << c.name;
        const bool healed = c.hp_after > c.hp;
        EXPECT_EQ(recovery_counter != 1024, healed) << c.name << ": the recovery animation plays only on a heal";
        if (healed) {
            EXPECT_EQ(recovery_side, kPlayer) << c.name;
            // The drain's heal plays recovery kind 0 on the user's side.
            EXPECT_EQ(recovery_kind, 0) << c.name;
        }
    }
}

// With the target out of play, the drain fails before reading damage_dealt.
TEST_F(HpEffectRules, DrainWithNoTargetFails) {
    Given(Player(HundredHp(40)), Opponent(Doll()));
    DollOf(kOpponent).in_play = 0;
    DollOf(kPlayer).damage_dealt = 50;
    const RuleRun run = RunRule(141, kPlayer, 0);
    EXPECT_EQ(run.check, 0);
    EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
    EXPECT_EQ(Hp(kPlayer), 40);
}

TEST_F(HpEffectRules, DrainBoostIsWorkedOutInDoublePrecision) {
    // Amount 90 x 1.3 is 117 in double precision; single precision gives 116, and 1.3 held as a float
    // but multiplied in double gives 116 as well (10 x 1.3 then gives 12 instead of 13).
    Given(Player(Doll().Level(80).Hp(100).Holding(274)), Opponent(Doll()));
    // Level 80 at base 100 gives 250 maximum HP. Dealt 180 halves to 90, which the accessory
    // raises to 117, so 100 becomes 217.
    ASSERT_EQ(MaxHp(kPlayer), 250);
    DollOf(kPlayer).damage_dealt = 180;
    RunRule(141, kPlayer, 0);
    EXPECT_EQ(Hp(kPlayer), 217);
}

// Rule 177 refuses at full HP even with an ailment, with ailment 9 in either slot, with ability
// 182, with ailment 5 and on terrain 2. Every refusal shows kFailed and leaves HP as it was.
TEST_F(HpEffectRules, RestRefusals) {
    const struct {
        const char* name;
        int hp;
        std::uint8_t status1, status2, terrain;
        std::uint16_t ability;
    } cases[] = {
        {"full HP without ailment", 100, 0, 0, 0, 0},
        {"full HP with 毒", 100, 1, 0, 0, 0},
        {"HP 50 with 停止", 50, 9, 0, 0, 0},
        {"HP 50 with 停止 in slot 2", 50, 1, 9, 0, 0},
        {"ability 182", 50, 0, 0, 0, 182},
        {"HP 50 with 衰弱", 50, 5, 0, 0, 0},
        {"朱雀", 50, 0, 0, 2, 0},
    };
    for (const auto& c : cases) {
        Given(Player(HundredHp(c.hp).Ailments(c.status1, c.status2).Ability(c.ability)), Opponent(Doll()));
        SetTerrain(c.terrain);
        const RuleRun run = RunRule(177, kPlayer, 0);
        EXPECT_EQ(run.check, 0) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << c.name;
        EXPECT_EQ(Hp(kPlayer), c.hp) << c.name;
    }
}

// The rest heals to full and replaces both ailments with 9 in slot 1, with a counter of 3.
// Confusion is kept.
TEST_F(HpEffectRules, RestHealsFullyAndStopsForThreeTurns) {
    Given(Player(HundredHp(50).Ailments(1, 3)), Opponent(Doll()));
    DollOf(kPlayer).confusion_turns = 2;
    recovery_counter = 1024;
    // A preset 99 shows whether the stop animation restarted and counted up before the recovery
    // animation began.
    ailment_anim_counter[0] = 99;
    int ailment_counter_when_recovery_began = -1;
    ASSERT_EQ(RunSkillRuleCheck(177, kPlayer), 1);
    StartSkillRuleExecute();
    const RuleRun run = RunSteps([&] {
        const int r = RunSkillRuleExecute(177, kPlayer, 0);
        // Records the ailment counter on the first frame the recovery counter moves.
        if (recovery_counter != 1024 && ailment_counter_when_recovery_began < 0)
            ailment_counter_when_recovery_began = ailment_anim_counter[0];
        return r;
    });
    EXPECT_EQ(+PartyOf(kPlayer).status1, 9);
    EXPECT_EQ(+PartyOf(kPlayer).status2, 0);
    EXPECT_EQ(+PartyOf(kPlayer).status_counter, 3);
    EXPECT_EQ(Hp(kPlayer), 100);
    EXPECT_EQ(+DollOf(kPlayer).confusion_turns, 2) << "confusion is kept";
    EXPECT_EQ(ailment_counter_when_recovery_began, 48) << "the stop animation ran from its start to its end first";
    EXPECT_EQ(run.messages, std::vector<std::string>{"ドールは 一度休んで\\n体力を 回復した！"});
    EXPECT_EQ(run.draws, 0);
}

// Rule 184 heals half the maximum, 40 to 90, and removes element 7. A second element moves into
// the first slot; a lone 7 becomes 16. lost_element is set only when 7 was removed.
TEST_F(HpEffectRules, WingRestShedsTheWindElement) {
    const struct {
        const char* name;
        std::uint8_t e1, e2;
        std::uint8_t after1, after2, lost;
    } cases[] = {
        {"風 alone becomes 夢", 7, 0, 16, 0, 1},
        {"水 and 風 keep 水", 3, 7, 3, 0, 1},
        {"風 and 炎 keep 炎", 7, 2, 2, 0, 1},
        {"no 風", 3, 0, 3, 0, 0},
    };
    for (const auto& c : cases) {
        Given(Player(HundredHp(40).Elements(c.e1, c.e2)), Opponent(Doll()));
        const RuleRun run = RunRule(184, kPlayer, 0);
        EXPECT_EQ(run.check, 1) << c.name;
        EXPECT_EQ(Hp(kPlayer), 90) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).element1, c.after1) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).element2, c.after2) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).lost_element, c.lost) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{"ドールの 体力が\\n回復した！"}) << c.name;
    }
    // The heal takes no account of `worked`: it tells its own refusal.
    Given(Player(HundredHp(40).Elements(7)), Opponent(Doll()));
    // With the check result forced to 0, the execute step still heals and shows the heal message.
    EXPECT_EQ(RunExecuteOnly(184, kPlayer, 0, 0).messages, std::vector<std::string>{"ドールの 体力が\\n回復した！"});
    EXPECT_EQ(Hp(kPlayer), 90);
    // At full HP: 朱雀 takes a quarter, otherwise the failure; the element stays either way.
    for (std::uint8_t terrain : {2, 0}) {
        Given(Player(HundredHp(100).Elements(7)), Opponent(Doll()));
        SetTerrain(terrain);
        const RuleRun run = RunRule(184, kPlayer, 0);
        EXPECT_EQ(run.check, terrain == 2 ? 1 : 0) << +terrain;
        EXPECT_EQ(Hp(kPlayer), terrain == 2 ? 75 : 100) << +terrain;
        EXPECT_EQ(run.messages, std::vector<std::string>{terrain == 2 ? kSapped : kFailed}) << +terrain;
        EXPECT_EQ(+DollOf(kPlayer).element1, 7) << +terrain;
        EXPECT_EQ(+DollOf(kPlayer).lost_element, 0) << +terrain;
    }
}

// Rule 191 splits the sum of both HP evenly, caps each share at that doll's maximum and gives each
// at least 1. 30 + 71 = 101 gives 50 each. A user maximum of 40 caps the user at 40 while the
// target gets 50. 1 + 0 halves to 0, which is raised to 1.
TEST_F(HpEffectRules, PainSplitSharesTheSumCappedPerDoll) {
    const std::string shared = "ドールは お互いの体力を 分かち合った！";
    const struct {
        const char* name;
        DollSpec user;
        int target_hp;
        int user_after, target_after;
    } cases[] = {
        {"30 and 71 of 100 each", HundredHp(30), 71, 50, 50},
        {"user's maximum 40", Doll().Level(10).Hp(30), 71, 40, 50},
        {"1 and 0 make at least 1", HundredHp(1), 0, 1, 1},
    };
    for (const auto& c : cases) {
        Given(Player(c.user), Opponent(HundredHp(c.target_hp)));
        // Runs only the execute step with the check result set to 1, so the HP split is tested
        // apart from the check.
        const RuleRun run = RunExecuteOnly(191, kPlayer, 0, 1);
        EXPECT_EQ(Hp(kPlayer), c.user_after) << c.name;
        EXPECT_EQ(Hp(kOpponent), c.target_after) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{shared}) << c.name;
    }
    // Behind an option the split fails (ability 287 passes it); so does a user without HP.
    for (std::uint16_t ability : {0, 287}) {
        Given(Player(HundredHp(30).Ability(ability)), Opponent(HundredHp(71)));
        // A barrier option on the target makes the split fail unless the user has ability 287.
        DollOf(kOpponent).barrier_option = 1;
        const RuleRun run = RunRule(191, kPlayer, 0);
        EXPECT_EQ(run.check, ability == 287 ? 1 : 0) << ability;
        EXPECT_EQ(run.messages, std::vector<std::string>{ability == 287 ? shared : kFailed}) << ability;
        EXPECT_EQ(Hp(kPlayer), ability == 287 ? 50 : 30) << ability;
    }
    // A user at 0 HP fails in the execute step and leaves the target's HP alone.
    Given(Player(HundredHp(0)), Opponent(HundredHp(71)));
    EXPECT_EQ(RunExecuteOnly(191, kPlayer, 0, 1).messages, std::vector<std::string>{kFailed});
    EXPECT_EQ(Hp(kOpponent), 71);
}

// Every row of the table, the user (40 of 100 HP, elements 風 and 水, 50 dealt by its hit) facing a
// target at 90 of 100, on each side in turn: the HP, ailment and elements each leaves and what it shows;
// and the failure message when its check fails (the target out of play, for the rest 朱雀, for the
// wind-shedding heal a user at full HP).
TEST_F(HpEffectRules, EveryRowOfTheTable) {
    const struct {
        std::uint16_t id;
        int user_hp, target_hp;
        int status1, counter;
        int element1, element2, lost_element;
        const char* said;
    } rows[] = {
        {141, 65, 90, 0, 0, 7, 3, 0, "は 体力を\\n吸収した！"},
        {177, 100, 90, 9, 3, 7, 3, 0, "は 一度休んで\\n体力を 回復した！"},
        {184, 90, 90, 0, 0, 3, 0, 1, "の 体力が\\n回復した！"},
        {191, 65, 65, 0, 0, 7, 3, 0, "は お互いの体力を 分かち合った！"},
    };
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        for (const bool works : {true, false}) {
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            // The wing rest fails only at full HP, so only its failing run starts at 100.
            const int hp = !works && row.id == 184 ? 100 : 40;
            const DollSpec u = HundredHp(hp).Elements(7, 3);
            if (user == kPlayer) Given(Player(u), Opponent(HundredHp(90)));
            else Given(Player(HundredHp(90)), Opponent(u));
            // 50 dealt halves to 25, so the drain takes the user from 40 to 65.
            DollOf(user).damage_dealt = 50;
            if (!works && row.id == 177) SetTerrain(2);
            // The drain and the split fail with the target out of play; the split then keeps the
            // target at 90, while working it gives (40 + 90) / 2 = 65 each.
            if (!works && (row.id == 141 || row.id == 191)) DollOf(target).in_play = 0;
            const RuleRun run = RunRule(row.id, user, 0);
            const BattleDoll& ub = DollOf(user);
            EXPECT_EQ(run.check, works ? 1 : 0);
            EXPECT_EQ(Hp(user), works ? row.user_hp : hp);
            EXPECT_EQ(Hp(target), works ? row.target_hp : 90);
            EXPECT_EQ(+PartyOf(user).status1, works ? row.status1 : 0);
            EXPECT_EQ(+PartyOf(user).status_counter, works ? row.counter : 0);
            EXPECT_EQ(+ub.element1, works ? row.element1 : 7);
            EXPECT_EQ(+ub.element2, works ? row.element2 : 3);
            EXPECT_EQ(+ub.lost_element, works ? row.lost_element : 0);
            EXPECT_EQ(run.messages, std::vector<std::string>{works ? Named(user) + row.said : kFailed});
            EXPECT_EQ(run.draws, 0);
        }
    }
}
