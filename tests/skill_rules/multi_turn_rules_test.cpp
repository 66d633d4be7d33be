// Two-turn, rampage and double-hit rules: the charge animations frame by frame, the counters each use
// leaves, the rampage's draws and its confusion, and the double hit through the skill-use phase.
#include "skill_rules/multi_turn_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_message.h"
#include "battle/stat_stages.h"
#include "kit/gfx.h"
#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using MultiTurnRules = SkillRuleTest;

namespace {

// The charge animation: up by 24 a frame to 255 (11 frames, the 11th clamps), 31 frames held (the
// count passes 30), then down by 24 a frame to 0 (11 frames, the last clamps).
std::vector<float> ExpectedRiseAndHold() {
    std::vector<float> v;
    for (int k = 1; k <= 11; ++k) v.push_back(std::min(24.0f * static_cast<float>(k), 255.0f));
    for (int k = 0; k < 31; ++k) v.push_back(255.0f);
    return v;
}
std::vector<float> ExpectedFall() {
    std::vector<float> v;
    for (int k = 1; k <= 11; ++k) v.push_back(std::max(255.0f - 24.0f * static_cast<float>(k), 0.0f));
    return v;
}

// The values a charging use leaves after each frame, until the message starts.
struct ChargeFrames {
    std::vector<float> overlay;  // overlay 1 or 2 strength
    std::vector<float> opacity;  // the sprite's opacity
    RuleRun run;
};

}  // namespace

class MultiTurnCharge : public MultiTurnRules {
  protected:
    ChargeFrames Charge(std::uint16_t effect, bool second_overlay) {
        ChargeFrames out;
        skill_rule_state.frame = 9;
        EXPECT_EQ(RunSkillRuleCheck(effect, kPlayer), 1);
        StartSkillRuleExecute();
        const int messages_before = BattleMessageLogCount();
        BattleDoll& user = DollOf(kPlayer);
        out.run = RunSteps([&] {
            const int r = RunSkillRuleExecute(effect, kPlayer, 0);
            if (BattleMessageLogCount() == messages_before && skill_rule_state.sub_state == 1) {
                out.overlay.push_back(second_overlay ? +user.flash2_opacity : +user.flash1_opacity);
                out.opacity.push_back(+user.opacity);
            }
            return r;
        });
        return out;
    }
};

TEST_F(MultiTurnCharge, FocusChargeGlowsWhiteThenRaisesFocusDefence) {
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kOpponent).out = 1;  // the charging use needs no target
    const ChargeFrames c = Charge(145, false);
    std::vector<float> glow = ExpectedRiseAndHold();
    const std::vector<float> fall = ExpectedFall();
    glow.insert(glow.end(), fall.begin(), fall.end() - 1);  // the last fall frame leaves step 1
    EXPECT_EQ(c.overlay, glow);
    EXPECT_EQ(+DollOf(kPlayer).flash1_opacity, 0.0f);
    EXPECT_EQ(static_cast<unsigned>(DollOf(kPlayer).flash1_colour), KitPackColor(255, 255, 255));
    EXPECT_EQ(+DollOf(kPlayer).charge[1], 2);
    EXPECT_EQ(+DollOf(kPlayer).stat_stages[1], 1) << "集防 +1";
    ASSERT_FALSE(c.run.messages.empty());
    EXPECT_EQ(c.run.messages.front(), "ドールは 集中力を高めた！");
    EXPECT_EQ(c.run.draws, 0);
}

TEST_F(MultiTurnCharge, FocusChargeAtTheTopStageStillGlowsAndTells) {
    Given(Player(Doll().Stage(2, 6)), Opponent(Doll()));
    const ChargeFrames c = Charge(145, false);
    EXPECT_EQ(+DollOf(kPlayer).charge[1], 2);
    EXPECT_EQ(c.run.messages,
              (std::vector<std::string>{"ドールは 集中力を高めた！", "ドールの 集防は\\nもう 上がらない！"}));
    EXPECT_EQ(+DollOf(kPlayer).stat_stages[1], 6);
}

TEST_F(MultiTurnCharge, DarkChargeFadesTheDollOut) {
    Given(Player(Doll()), Opponent(Doll()));
    const ChargeFrames c = Charge(169, true);
    const std::vector<float> rise_hold = ExpectedRiseAndHold();
    const std::vector<float> fall = ExpectedFall();
    EXPECT_EQ(static_cast<unsigned>(DollOf(kPlayer).flash2_colour), KitPackColor(0, 0, 0));
    ASSERT_EQ(c.overlay.size(), rise_hold.size() + fall.size() - 1);
    // Overlay 2 rises and holds; then the sprite's opacity falls while the overlay stays full.
    EXPECT_EQ(std::vector<float>(c.overlay.begin(), c.overlay.begin() + 42), rise_hold);
    for (std::size_t k = 42; k < c.overlay.size(); ++k) EXPECT_EQ(c.overlay[k], 255.0f) << k;
    EXPECT_EQ(std::vector<float>(c.opacity.begin() + 42, c.opacity.end()),
              std::vector<float>(fall.begin(), fall.end() - 1));
    EXPECT_EQ(+DollOf(kPlayer).opacity, 0.0f);
    EXPECT_EQ(+DollOf(kPlayer).charge[3], 2);
    EXPECT_EQ(c.run.messages, std::vector<std::string>{"ドールは 暗がりに\\n身を潜めた！"});
}

TEST_F(MultiTurnRules, ChecksOfTheChargingAndTheStrikingUse) {
    for (std::uint16_t effect : {145, 166, 169}) {
        const int kind = effect == 145 ? 1 : effect == 166 ? 2 : 3;
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kOpponent).out = 1;
        skill_rule_state.frame = 9;
        skill_rule_state.worked = 0;
        EXPECT_EQ(RunSkillRuleCheck(effect, kPlayer), 1) << effect;
        DollOf(kPlayer).charge[kind] = 2;
        const RuleRun strike = RunRule(effect, kPlayer, 0);
        EXPECT_EQ(strike.check, 0) << effect << ": the strike needs the target";
        EXPECT_EQ(strike.messages, std::vector<std::string>{"しかし スキルは 失敗した。"}) << effect;
    }
    // The charging check leaves `frame` alone and sets `worked`.
    Given(Player(Doll()), Opponent(Doll()));
    skill_rule_state.frame = 9;
    skill_rule_state.worked = 0;
    EXPECT_EQ(SkillRule166Check(kPlayer), 1);
    EXPECT_EQ(skill_rule_state.frame, 9);
    EXPECT_EQ(skill_rule_state.worked, 1);
}

TEST_F(MultiTurnRules, StrikingUseClearsTheCounterAndShowsNothing) {
    for (std::uint16_t effect : {145, 166, 169}) {
        const int kind = effect == 145 ? 1 : effect == 166 ? 2 : 3;
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kPlayer).charge[kind] = 1;
        const RuleRun run = RunRule(effect, kPlayer, 0);
        EXPECT_EQ(run.check, 1) << effect;
        EXPECT_EQ(+DollOf(kPlayer).charge[kind], 0) << effect;
        EXPECT_EQ(run.frames, 1) << effect;
        EXPECT_TRUE(run.messages.empty()) << effect;
        EXPECT_EQ(+DollOf(kPlayer).stat_stages[1], 0) << effect;
    }
}

TEST_F(MultiTurnRules, LightChargeStrikesAtOnceUnderAurora) {
    const struct {
        const char* name;
        int weather;
        bool suppressed;
        int counter;
    } cases[] = {{"極光", 2, false, 3}, {"極光 suppressed", 2, true, 2}, {"weather 1", 1, false, 2}, {"none", 0, false, 2}};
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        SetWeather(c.weather, c.suppressed);
        const RuleRun run = RunRule(166, kPlayer, 0);
        EXPECT_EQ(+DollOf(kPlayer).charge[2], c.counter) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{"ドールは 光を集めた！"}) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).flash1_opacity, 0.0f) << c.name;
        EXPECT_EQ(run.draws, 0) << c.name;
    }
}

TEST_F(MultiTurnRules, RampageForOneOrTwoMoreUsesThenConfusion) {
    // v1 mod 2 + 1 further uses; the last one confuses the user through InflictStatus (its 2-5 turns
    // take one more draw).
    for (std::uint32_t v1 : {10u, 11u}) {
        Given(Player(Doll()), Opponent(Doll()));
        PinValues({v1, 3});
        const int further = static_cast<int>(v1 % 2) + 1;
        const RuleRun first = RunRule(150, kPlayer, 0);
        EXPECT_EQ(first.draws, 1) << v1;
        EXPECT_EQ(+DollOf(kPlayer).rampage_turns, further) << v1;
        EXPECT_TRUE(first.messages.empty()) << v1;
        for (int use = 1; use <= further; ++use) {
            const RuleRun run = RunRule(150, kPlayer, 0);
            EXPECT_EQ(+DollOf(kPlayer).rampage_turns, further - use) << v1 << " use " << use;
            const bool last = use == further;
            EXPECT_EQ(run.draws, last ? 1 : 0) << v1 << " use " << use;
            EXPECT_EQ(DollOf(kPlayer).confusion_turns > 0, last) << v1 << " use " << use;
            if (last) {
                EXPECT_NE(std::find(run.messages.begin(), run.messages.end(), "ドールは 混乱状態になった！"), run.messages.end());
            }
        }
    }
}

TEST_F(MultiTurnRules, DoubleHitThroughTheSkillUsePhase) {
    constexpr std::uint16_t kDoubleHit = 63;
    Skill(kDoubleHit).Power(10).Effect(224, 0);
    for (bool faints : {false, true}) {
        Given(Player(Doll().Skills({kDoubleHit})), Opponent(Doll().Hp(faints ? 1 : -1)));
        PinValues(std::vector<std::uint32_t>(60, 4));
        UseFirstSkill(kPlayer);
        EXPECT_TRUE(Saw(faints ? "1回 当たった！" : "2回 当たった！")) << faints;
        const std::vector<std::string> seen = Messages();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string(faints ? "2回 当たった！" : "1回 当たった！")), 0);
        const std::vector<std::string> tags = DrawTags();
        EXPECT_EQ(std::count(tags.begin(), tags.end(), std::string("rule hits")), 0) << "no draw for the count";
        EXPECT_EQ(+DollOf(kPlayer).extra_hits, 0);
    }
}

// Every row of the table, the user on each side in turn, used again and again as the skill-use phase
// would (target in play, pool 1, 1): the counters each use leaves and what it shows. The two-turn skills
// charge and then strike; the rampage draws 1 + 1 further uses, and the last confuses the user
// (1 mod 4 + 2 turns); the double hit counts its two hits.
TEST_F(MultiTurnRules, EveryRowOfTheTable) {
    struct Use {
        std::vector<int> counters;  // charge kinds 1-3, rampage turns, hits left, confusion turns
        std::vector<std::string> said;  // after the user's name ("*": the message as it stands)
    };
    const struct {
        std::uint16_t id;
        std::vector<Use> uses;
    } rows[] = {
        {145, {{{2, 0, 0, 0, 0, 0}, {"は 集中力を高めた！", "の 集防が\\n上がった！"}}, {{0, 0, 0, 0, 0, 0}, {}}}},
        {166, {{{0, 2, 0, 0, 0, 0}, {"は 光を集めた！"}}, {{0, 0, 0, 0, 0, 0}, {}}}},
        {169, {{{0, 0, 2, 0, 0, 0}, {"は 暗がりに\\n身を潜めた！"}}, {{0, 0, 0, 0, 0, 0}, {}}}},
        {150,
         {{{0, 0, 0, 2, 0, 0}, {}}, {{0, 0, 0, 1, 0, 0}, {}}, {{0, 0, 0, 0, 0, 3}, {"は 混乱状態になった！"}}}},
        {224, {{{0, 0, 0, 0, 1, 0}, {}}, {{0, 0, 0, 0, 0, 0}, {"*2回 当たった！"}}}},
    };
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        Given(Player(Doll()), Opponent(Doll()));
        PinValues({1, 1});
        int n = 0;
        for (const Use& use : row.uses) {
            SCOPED_TRACE(std::to_string(row.id) + " use " + std::to_string(++n));
            const RuleRun run = RunRule(row.id, user, 0);
            EXPECT_EQ(run.check, 1);
            const BattleDoll& u = DollOf(user);
            EXPECT_EQ((std::vector<int>{u.charge[1], u.charge[2], u.charge[3], u.rampage_turns, u.extra_hits,
                                        u.confusion_turns}),
                      use.counters);
            std::vector<std::string> said;
            for (const std::string& text : use.said)
                said.push_back(text[0] == '*' ? text.substr(1) : Named(user) + text);
            EXPECT_EQ(run.messages, said);
        }
        EXPECT_EQ(GetStatStage(2, DollOf(user)), row.id == 145 ? 1 : 0);
    }
}
