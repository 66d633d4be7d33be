// Damage side effects: flinch, recharge, recoil, the wind skill's charge and release, the self-faint
// check, and the hit series of multi-hit skills through the skill-use phase. v1, v2 ... are the pinned
// pool values in draw order; D is the damage the user dealt in the use.
#include "skill_rules/damage_side_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/gfx.h"
#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using DamageSideRules = SkillRuleTest;

namespace {
const std::string kFailed = "しかし スキルは 失敗した。";
// Recoil message as it reads for the player's plain Doll(). The table test instead appends the
// same text to Named(user).
const std::string kRecoil = "ドールは スキルの\\n反動を受けた！";

// How many of a run's draws carry `tag`.
int CountTag(const std::vector<std::string>& tags, const std::string& tag) {
    // Lets the multi-hit test check that the hit count is drawn at most once per use.
    int n = 0;
    for (const auto& t : tags) n += t == tag ? 1 : 0;
    return n;
}
}  // namespace

// Rule 18 runs execute only with chance 100 and the check given as 1, so one draw decides the
// flinch. The target's barrier option (unless the user has 287) or its 305 (unless the user has
// 293) skips the draw; the skipped barrier case shows one extra frame.
TEST_F(DamageSideRules, FlinchWithTheChance) {
    const struct {
        const char* name;
        std::uint16_t user_ability, target_ability;
        bool barrier, target_left;
        int draws, flinch, frames;
    } cases[] = {
        {"target in play", 0, 0, false, false, 1, 1, 1},
        {"target left play in the hit: still drawn", 0, 0, false, true, 1, 0, 1},
        {"barrier option: no draw, one frame more", 0, 0, true, false, 0, 0, 2},
        {"barrier option passed by 287", 287, 0, true, false, 1, 1, 1},
        {"305 ignores it without a draw", 0, 305, false, false, 0, 0, 1},
        {"293 passes 305", 293, 305, false, false, 1, 1, 1},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.user_ability)), Opponent(Doll().Ability(c.target_ability)));
        DollOf(kOpponent).barrier_option = c.barrier ? 1 : 0;
        PinValues({99});
        skill_rule_state.worked = 1;
        // The target's party HP at 0 stands for leaving play during the hit. The draw is still
        // taken, but no flinch is set.
        if (c.target_left) PartyOf(kOpponent).hp = 0;
        const RuleRun run = RunExecuteOnly(18, kPlayer, 100, 1);
        EXPECT_EQ(run.draws, c.draws) << c.name;
        EXPECT_EQ(+DollOf(kOpponent).flinch, c.flinch) << c.name;
        EXPECT_EQ(run.frames, c.frames) << c.name;
        EXPECT_TRUE(run.messages.empty()) << c.name;
    }
    // The chance compares v1 mod 100: 99 is not below 99.
    Given(Player(Doll()), Opponent(Doll()));
    // 199 mod 100 = 99, which is not below the chance of 99, so no flinch.
    PinValues({199});
    RunRule(18, kPlayer, 99);
    EXPECT_EQ(+DollOf(kOpponent).flinch, 0);
}

// Rule 50 gives the user two recharge turns with no draw or message.
TEST_F(DamageSideRules, RechargeTurns) {
    Given(Player(Doll()), Opponent(Doll()));
    const RuleRun run = RunRule(50, kPlayer, 0);
    EXPECT_EQ(+DollOf(kPlayer).recharge_turns, 2);
    EXPECT_EQ(run.draws, 0);
    EXPECT_TRUE(run.messages.empty());
    // A failed check shows the failure and leaves the user free to act.
    Given(Player(Doll()), Opponent(Doll()));
    // Execute only, with the check given as 0.
    const RuleRun failed = RunExecuteOnly(50, kPlayer, 0, 0);
    EXPECT_EQ(+DollOf(kPlayer).recharge_turns, 0);
    EXPECT_EQ(failed.messages, std::vector<std::string>{kFailed});
}

// Worked examples: D 10 gives 10/3 = 3, 10/2 = 5 and 10/4 = 2. D 2 gives 0 for all three, raised
// to 1. D -9 gives -3, -4 and -2, also raised to 1.
TEST_F(DamageSideRules, RecoilIsAShareOfTheDamageDealt) {
    // max(D / n, 1), D a signed 16-bit value and the division truncating toward zero; n 3, 2, 4.
    const struct {
        std::int16_t dealt;
        int loss51, loss52, loss97;
    } cases[] = {{0, 1, 1, 1}, {2, 1, 1, 1}, {10, 3, 5, 2}, {99, 33, 49, 24}, {-9, 1, 1, 1}};
    for (const auto& c : cases) {
        const int losses[3] = {c.loss51, c.loss52, c.loss97};
        const std::uint16_t ids[3] = {51, 52, 97};
        for (int k = 0; k < 3; ++k) {
            const std::string row = "rule " + std::to_string(ids[k]) + ", D " + std::to_string(c.dealt);
            Given(Player(Doll()), Opponent(Doll()));
            // damage_dealt is the D the recoil share is taken from.
            DollOf(kPlayer).damage_dealt = c.dealt;
            const int hp = Hp(kPlayer);
            const RuleRun run = RunRule(ids[k], kPlayer, 0);
            EXPECT_EQ(hp - Hp(kPlayer), losses[k]) << row;
            EXPECT_EQ(run.messages, std::vector<std::string>{kRecoil}) << row;
            EXPECT_EQ(run.draws, 0) << row;
        }
    }
}

// Ability 236 or 297 stops the recoil of these rows, and rule 97 also takes none from a user that
// is out. Each case runs execute only with the check given as 1.
TEST_F(DamageSideRules, NoRecoilFor236And297OrAUserOutOfPlay) {
    const struct {
        const char* name;
        std::uint16_t id, ability;
        bool user_out;
    } cases[] = {
        {"51 with 236", 51, 236, false},
        {"51 with 297", 51, 297, false},
        {"52 with 236", 52, 236, false},
        {"97 with 297", 97, 297, false},
        {"97 user out of play", 97, 0, true},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.ability)), Opponent(Doll()));
        DollOf(kPlayer).damage_dealt = 60;
        DollOf(kPlayer).out = c.user_out ? 1 : 0;
        const int hp = Hp(kPlayer);
        const RuleRun run = RunExecuteOnly(c.id, kPlayer, 0, 1);
        EXPECT_EQ(Hp(kPlayer), hp) << c.name;
        EXPECT_TRUE(run.messages.empty()) << c.name;
    }
    // 51 and 52 take their recoil even from a user that left play (only 97 tests it).
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kPlayer).damage_dealt = 60;
    DollOf(kPlayer).out = 1;
    const int hp = Hp(kPlayer);
    RunExecuteOnly(51, kPlayer, 0, 1);
    // 60 / 3 = 20: rule 51 takes its share even though the out flag is set.
    EXPECT_EQ(hp - Hp(kPlayer), 20);
}

TEST_F(DamageSideRules, WindSkillChargesThenStrikes) {
    {
        SCOPED_TRACE("charging: no target needed; white glow; counter 2; message");
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kOpponent).out = 1;
        skill_rule_state.frame = 7;
        // The charging check passes with the target out and sets worked itself.
        EXPECT_EQ(SkillRule55Check(kPlayer), 1);
        EXPECT_EQ(skill_rule_state.worked, 1);
        // The execute is started here and stepped by hand, so the user's glow opacity and charge
        // counter can be sampled after every step.
        StartSkillRuleExecute();
        std::vector<float> glow;
        std::vector<std::int32_t> counters;
        BattleDoll& user = DollOf(kPlayer);
        const RuleRun run = RunSteps([&] {
            const int r = RunSkillRuleExecute(55, kPlayer, 100);
            glow.push_back(+user.flash1_opacity);
            counters.push_back(+user.charge[0]);
            return r;
        });
        // The glow colour is white, packed the way the kit packs colours.
        EXPECT_EQ(static_cast<unsigned>(user.flash1_colour), KitPackColor(255, 255, 255));
        float peak = 0;
        for (float g : glow) peak = std::max(peak, g);
        // The glow must reach full opacity and fade back to 0 by the last step.
        EXPECT_EQ(peak, 255.0f);
        EXPECT_EQ(glow.back(), 0.0f);
        EXPECT_EQ(+user.charge[0], 2);
        EXPECT_EQ(run.draws, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{"ドールの 周りに風が渦巻く！"});
    }
    {
        SCOPED_TRACE("release against a target that left play: failure");
        Given(Player(Doll()), Opponent(Doll()));
        // charge[0] at 2 makes this the release turn. With the target out, the release check fails
        // with no draw.
        DollOf(kPlayer).charge[0] = 2;
        DollOf(kOpponent).out = 1;
        const RuleRun run = RunRule(55, kPlayer, 100);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
        EXPECT_EQ(run.draws, 0);
    }
    // The release follows rule 18's flinch rules: barrier blocks it unless the user has 287, and
    // the target's 305 blocks it. With chance 100, the pinned 98 flinches.
    const struct {
        const char* name;
        std::uint16_t user_ability, target_ability;
        bool barrier;
        int draws, flinch;
    } release[] = {
        {"plain release", 0, 0, false, 1, 1},
        {"barrier option", 0, 0, true, 0, 0},
        {"target 305", 0, 305, false, 0, 0},
        {"287 passes the barrier", 287, 0, true, 1, 1},
    };
    for (const auto& c : release) {
        Given(Player(Doll().Ability(c.user_ability)), Opponent(Doll().Ability(c.target_ability)));
        DollOf(kPlayer).charge[0] = 2;
        DollOf(kOpponent).barrier_option = c.barrier ? 1 : 0;
        PinValues({98});
        const RuleRun run = RunRule(55, kPlayer, 100);
        EXPECT_EQ(run.check, 1) << c.name;
        // The release clears the charge counter in every case.
        EXPECT_EQ(+DollOf(kPlayer).charge[0], 0) << c.name;
        EXPECT_EQ(run.draws, c.draws) << c.name;
        EXPECT_EQ(+DollOf(kOpponent).flinch, c.flinch) << c.name;
        EXPECT_TRUE(run.messages.empty()) << c.name;
    }
}

// Skill 60 carries rule 88. The check fails with 296 on either side, and the whole use then leaves
// both HPs unchanged and shows the failure message.
TEST_F(DamageSideRules, SelfFaintFailsAgainst296AndTheUserKeepsItsHp) {
    Skill(60).Power(200).Effect(88, 0);
    for (bool on_target : {true, false}) {
        SCOPED_TRACE(on_target ? "296 on the target" : "296 on the user");
        Given(Player(Doll().Ability(on_target ? 0 : 296).Skills({60})),
              Opponent(Doll().Ability(on_target ? 296 : 0)));
        EXPECT_EQ(SkillRule88Check(kPlayer), 0);
        const int player_hp = Hp(kPlayer);
        const int foe_hp = Hp(kOpponent);
        UseFirstSkill(kPlayer);
        EXPECT_EQ(Hp(kPlayer), player_hp);
        EXPECT_EQ(Hp(kOpponent), foe_hp);
        EXPECT_TRUE(Saw(kFailed));
    }
    // Without 296 the phase takes the user's HP after the damage.
    Given(Player(Doll().Skills({60})), Opponent(Doll()));
    UseFirstSkill(kPlayer);
    EXPECT_EQ(Hp(kPlayer), 0);
}

// The hit count is v1 mod 4 + 2. Since every pool value is equal, each hit takes the same HP, so
// total damage divided by the hit count gives the damage of one hit.
TEST_F(DamageSideRules, TwoToFiveHitsThroughTheSkillUsePhase) {
    constexpr std::uint16_t kFlurry = 61;
    Skill(kFlurry).Power(10).Effect(53, 0);
    // Every pool value the same: no critical, one damage factor, so each hit takes the same HP.
    const auto pin_all = [this](std::uint32_t v) { PinValues(std::vector<std::uint32_t>(120, v)); };
    const auto hit_once = [&](std::uint32_t v) {
        Given(Player(Doll().Skills({kFlurry})), Opponent(Doll()));
        pin_all(v);
        const int foe_hp = Hp(kOpponent);
        UseFirstSkill(kPlayer);
        return foe_hp - Hp(kOpponent);
    };
    // 4 mod 4 + 2 = 2 hits, so per_hit is half the damage.
    const int two_hits = hit_once(4);  // v1 mod 4 = 0: two hits
    ASSERT_GT(two_hits, 0);
    ASSERT_EQ(two_hits % 2, 0);
    const int per_hit = two_hits / 2;
    EXPECT_EQ(Messages().back(), "2回 当たった！");
    // The count is drawn once per use, under the tag "rule hits".
    EXPECT_EQ(CountTag(DrawTags(), "rule hits"), 1);

    EXPECT_EQ(hit_once(7), 5 * per_hit);  // v1 mod 4 = 3: five hits
    EXPECT_EQ(Messages().back(), "5回 当たった！");
    EXPECT_EQ(CountTag(DrawTags(), "rule hits"), 1);
    // extra_hits is back to 0 once the series ends.
    EXPECT_EQ(+DollOf(kPlayer).extra_hits, 0);

    {
        SCOPED_TRACE("the target faints on the third hit");
        // HP of 2 * per_hit + 1: two hits leave 1 HP and the third knocks the target out, so the
        // series stops at 3 of the 5 drawn hits.
        Given(Player(Doll().Skills({kFlurry})), Opponent(Doll().Hp(2 * per_hit + 1)));
        pin_all(7);
        UseFirstSkill(kPlayer);
        EXPECT_EQ(Hp(kOpponent), 0);
        EXPECT_TRUE(Saw("3回 当たった！"));
    }
    {
        SCOPED_TRACE("the first hit knocks the target out");
        // With 1 HP the first hit ends the series, and only one hit is reported.
        Given(Player(Doll().Skills({kFlurry})), Opponent(Doll().Hp(1)));
        pin_all(7);
        UseFirstSkill(kPlayer);
        EXPECT_TRUE(Saw("1回 当たった！"));
        EXPECT_FALSE(Saw("2回 当たった！"));
    }
    {
        SCOPED_TRACE("ability 288: five hits and no draw for the count");
        // Ability 288 forces five hits without a count draw. The pinned 4 would otherwise give
        // two.
        Given(Player(Doll().Ability(288).Skills({kFlurry})), Opponent(Doll()));
        pin_all(4);
        const int foe_hp = Hp(kOpponent);
        UseFirstSkill(kPlayer);
        EXPECT_EQ(foe_hp - Hp(kOpponent), 5 * per_hit);
        EXPECT_EQ(Messages().back(), "5回 当たった！");
        EXPECT_EQ(CountTag(DrawTags(), "rule hits"), 0);
    }
}

// Every row of the table, the user on each side in turn, after a hit that dealt 120, with the chance 50
// and the pool 49, 1: what the row leaves, shows and draws when it works, and the failure message when
// the target has left play (55 on its release turn).
TEST_F(DamageSideRules, EveryRowOfTheTable) {
    // With D 120 and chance 50: 51 takes 120/3 = 40, 52 takes 120/2 = 60 and 97 takes 120/4 = 30.
    // Rule 18 flinches because 49 mod 100 is below 50.
    const struct {
        std::uint16_t id;
        int recoil;     // HP the user loses
        int recharge;   // the user's recharge turns
        int flinch;     // the target's flinch flag
        int hits_left;  // the user's hits left
        int charge;     // the user's charge counter of kind 0
        const char* said;  // the message after the user's name, or none
        int draws;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, nullptr, 0},
        {18, 0, 0, 1, 0, 0, nullptr, 1},
        {19, 0, 0, 0, 0, 0, nullptr, 0},
        {50, 0, 2, 0, 0, 0, nullptr, 0},
        {51, 40, 0, 0, 0, 0, "は スキルの\\n反動を受けた！", 0},
        {52, 60, 0, 0, 0, 0, "は スキルの\\n反動を受けた！", 0},
        // The first hit draws the series: 49 mod 4 + 2 = 3 hits, one made.
        {53, 0, 0, 0, 2, 0, nullptr, 1},
        // The charging turn.
        {55, 0, 0, 0, 0, 2, "の 周りに風が渦巻く！", 0},
        {88, 0, 0, 0, 0, 0, nullptr, 0},
        {97, 30, 0, 0, 0, 0, "は スキルの\\n反動を受けた！", 0},
    };
    // user flips once per row, starting with side 1, so the rows alternate sides.
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        for (const bool works : {true, false}) {
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            Given(Player(Doll()), Opponent(Doll()));
            // D stays 120 in the failing pass too, so an unchanged HP there comes from the failed
            // check, not from a zero share.
            DollOf(user).damage_dealt = 120;
            if (!works) {
                // The failing setup takes the target out of play. For 55 the charge counter is set
                // to 2 so the run is the release turn, since charging needs no target.
                DollOf(target).in_play = 0;
                if (row.id == 55) DollOf(user).charge[0] = 2;
            }
            const int hp = Hp(user);
            // The pool gets 49, 1 on each pass. Only 18 and 53 draw, one value each.
            PinValues({49, 1});
            const RuleRun run = RunRule(row.id, user, 50);
            const BattleDoll& u = DollOf(user);
            EXPECT_EQ(run.check, works ? 1 : 0);
            // A failing pass checks only the failure message, the unchanged HP and the absence of
            // draws.
            if (!works) {
                EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
                EXPECT_EQ(Hp(user), hp);
                EXPECT_EQ(run.draws, 0);
                continue;
            }
            EXPECT_EQ(hp - Hp(user), row.recoil);
            EXPECT_EQ(+u.recharge_turns, row.recharge);
            EXPECT_EQ(+DollOf(target).flinch, row.flinch);
            EXPECT_EQ(+u.extra_hits, row.hits_left);
            EXPECT_EQ(+u.charge[0], row.charge);
            EXPECT_EQ(run.messages,
                      row.said ? std::vector<std::string>{Named(user) + row.said} : std::vector<std::string>{});
            EXPECT_EQ(run.draws, row.draws);
        }
    }
}
