// Ailment, flinch and off-balance rules of ids 101-226: what each shows, sets and draws. v1, v2 ...
// are the pinned pool values in draw order.
#include "skill_rules/ailment_flinch_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_tables.h"
#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using AilmentFlinch = SkillRuleTest;

namespace {
// The opponent's name prefix, to which the tests append each message's remainder.
const std::string kFoe = "相手の ドール";
// The message expected whenever a rule's check returns 0.
const std::string kFailed = "しかし スキルは 失敗した。";
}  // namespace

// Rule 105 sets `flinch` by the roll. The chance 0 still takes its draw. Ability 305 on the target
// skips the draw. The barrier option skips it too and makes the run two frames.
TEST_F(AilmentFlinch, FlinchWithTheChance) {
    const struct {
        const char* name;
        int arg;
        std::uint16_t user_ability, target_ability;
        bool barrier;
        int draws, flinch, frames;
    } cases[] = {
        {"chance 0 still rolls", 0, 0, 0, false, 1, 0, 1},
        {"chance 100", 100, 0, 0, false, 1, 1, 1},
        {"305 ignores it without a draw", 100, 0, 305, false, 0, 0, 1},
        {"barrier option: one more frame", 100, 0, 0, true, 0, 0, 2},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.user_ability)), Opponent(Doll().Ability(c.target_ability)));
        DollOf(kOpponent).barrier_option = c.barrier ? 1 : 0;
        PinValues({0});
        const RuleRun run = RunRule(105, kPlayer, c.arg);
        EXPECT_EQ(run.draws, c.draws) << c.name;
        // Unary plus promotes the narrow field, so a failure prints a number rather than a
        // character.
        EXPECT_EQ(+DollOf(kOpponent).flinch, c.flinch) << c.name;
        EXPECT_EQ(run.frames, c.frames) << c.name;
        EXPECT_TRUE(run.messages.empty()) << c.name;
    }
}

// Rule 106 works only while the user's `turns_on_field` is at most 1. At 2 the check fails and the
// failure message appears instead.
TEST_F(AilmentFlinch, FirstTurnFlinchWorksOnlyRightAfterEntering) {
    for (int turns : {0, 1, 2}) {
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kPlayer).turns_on_field = turns;
        PinValues({0});
        const RuleRun run = RunRule(106, kPlayer, 100);
        EXPECT_EQ(run.check, turns <= 1 ? 1 : 0) << turns;
        EXPECT_EQ(+DollOf(kOpponent).flinch, turns <= 1 ? 1 : 0) << turns;
        EXPECT_EQ(run.messages, turns <= 1 ? std::vector<std::string>{} : std::vector<std::string>{kFailed})
            << turns;
    }
}

// Rule 223 with user ability 287 flinches through both ability 305 and the barrier option, without
// a draw.
TEST_F(AilmentFlinch, SureFlinchPassesTheBarrierWith287) {
    Given(Player(Doll().Ability(287)), Opponent(Doll().Ability(305)));
    DollOf(kOpponent).barrier_option = 1;
    const RuleRun run = RunRule(223, kPlayer, 0);
    EXPECT_EQ(run.check, 1);
    EXPECT_EQ(+DollOf(kOpponent).flinch, 1);
    EXPECT_EQ(run.draws, 0);
    EXPECT_TRUE(run.messages.empty());
}

// Rule 165 resets weather 1 and 3 to 0 with a message, and leaves weather 2 as it is. It then
// rolls for confusion. An already confused target, or ability 185 without 293, costs only the
// roll. The barrier option stops the roll as well.
TEST_F(AilmentFlinch, ClearingTheWeatherThenConfusion) {
    const struct {
        const char* name;
        int weather, arg;
        DollSpec user, target;
        bool barrier;
        std::int32_t confused;  // the target's confusion turns before
        int draws, weather_after;
        bool confusion;
    } cases[] = {
        {"calm cleared, then confusion", 1, 100, Doll(), Doll(), false, 0, 2, 0, true},
        {"fog cleared, roll missed", 3, 0, Doll(), Doll(), false, 0, 1, 0, false},
        {"other weather stays", 2, 100, Doll(), Doll(), false, 0, 2, 2, true},
        {"already confused", 0, 100, Doll(), Doll(), false, 3, 1, 0, false},
        {"185 without 293", 0, 100, Doll(), Doll().Ability(185), false, 0, 1, 0, false},
        {"barrier option", 0, 100, Doll(), Doll(), true, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        Given(Player(c.user), Opponent(c.target));
        SetWeather(c.weather);
        DollOf(kOpponent).confusion_turns = c.confused;
        DollOf(kOpponent).barrier_option = c.barrier ? 1 : 0;
        // The roll 0 hits with the chance 100. The v2 of 7 gives 7 mod 5 + 1 = 3 confusion turns.
        PinValues({0, 7});
        const RuleRun run = RunRule(165, kPlayer, c.arg);
        EXPECT_EQ(run.draws, c.draws) << c.name;
        EXPECT_EQ(GetFieldState()->weather, c.weather_after) << c.name;
        std::vector<std::string> expected;
        // The weather message depends only on the weather before, not on whether confusion lands.
        if (c.weather == 1 || c.weather == 3) expected.push_back("気象が 元に戻った！");
        if (c.confusion) expected.push_back(kFoe + "は 混乱した！");
        EXPECT_EQ(run.messages, expected) << c.name;
        // 1 to 5 turns: (v2 mod 5) + 1.
        EXPECT_EQ(+DollOf(kOpponent).confusion_turns, c.confusion ? 7 % 5 + 1 : c.confused) << c.name;
    }
}

// Rule 127 costs the user two off-balance turns and is silently stopped by the target's barrier
// option. Rule 128 rolls once (99 < 100) and passes the barrier. Rule 221 fails against the
// barrier even with ability 287.
TEST_F(AilmentFlinch, OffBalance) {
    {
        SCOPED_TRACE("127 behind a barrier option does nothing");
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kOpponent).barrier_option = 1;
        const RuleRun run = RunRule(127, kPlayer, 0);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(+DollOf(kPlayer).off_balance_turns, 0);
    }
    {
        SCOPED_TRACE("127 knocks the user off balance");
        Given(Player(Doll()), Opponent(Doll()));
        const RuleRun run = RunRule(127, kPlayer, 0);
        EXPECT_EQ(run.draws, 0);
        EXPECT_EQ(+DollOf(kPlayer).off_balance_turns, 2);
        EXPECT_EQ(run.messages, std::vector<std::string>{"ドールは 体勢を崩した！"});
    }
    {
        SCOPED_TRACE("128 passes a barrier option");
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kOpponent).barrier_option = 1;
        PinValues({99});
        const RuleRun run = RunRule(128, kPlayer, 100);
        EXPECT_EQ(run.draws, 1);
        EXPECT_EQ(+DollOf(kOpponent).off_balance_turns, 2);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "は 体勢を崩した！"});
    }
    {
        SCOPED_TRACE("221 fails against a barrier option");
        Given(Player(Doll().Ability(287)), Opponent(Doll()));
        DollOf(kOpponent).barrier_option = 1;
        const RuleRun run = RunRule(221, kPlayer, 0);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
        EXPECT_EQ(+DollOf(kOpponent).off_balance_turns, 0);
    }
}

// Rule 188 fails if slot 1 already holds an ailment or the target is already drowsy. Otherwise it
// sets two drowsy turns.
TEST_F(AilmentFlinch, Drowsiness) {
    const struct {
        const char* name;
        std::uint8_t status1;
        std::int32_t drowsy;
        int check;
    } cases[] = {{"an ailment in slot 1", 3, 0, 0}, {"already drowsy", 0, 1, 0}, {"plain", 0, 0, 1}};
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll().Ailments(c.status1)));
        DollOf(kOpponent).drowsy_turns = c.drowsy;
        const RuleRun run = RunRule(188, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        EXPECT_EQ(+DollOf(kOpponent).drowsy_turns, c.check ? 2 : c.drowsy) << c.name;
        EXPECT_EQ(run.messages,
                  std::vector<std::string>{c.check ? kFoe + "は 次のターンに停止してしまう！" : kFailed})
            << c.name;
    }
}

// Rule 203 moves both of the user's slots to the target and clears the user's slots and counter.
TEST_F(AilmentFlinch, PassingTheAilmentsOn) {
    {
        SCOPED_TRACE("burn and darkness pass to the target");
        Given(Player(Doll().Ailments(2, 3)), Opponent(Doll()));
        PartyOf(kPlayer).status_counter = 4;
        const RuleRun run = RunRule(203, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(PartyOf(kOpponent).status1, 2);
        EXPECT_EQ(PartyOf(kOpponent).status2, 3);
        EXPECT_EQ(PartyOf(kPlayer).status1, 0);
        EXPECT_EQ(PartyOf(kPlayer).status2, 0);
        EXPECT_EQ(PartyOf(kPlayer).status_counter, 0);
        ASSERT_FALSE(run.messages.empty());
        EXPECT_EQ(run.messages.back(), "ドールは 状態異常を " + kFoe + "に移した！");
    }
    {
        SCOPED_TRACE("nothing to pass");
        Given(Player(Doll()), Opponent(Doll()));
        // The frame is preset to 5 so the test can see that a check finding nothing leaves it and
        // `worked` untouched.
        skill_rule_state.frame = 5;
        EXPECT_EQ(SkillRule203Check(kPlayer), 0);
        EXPECT_EQ(skill_rule_state.worked, 0);
        EXPECT_EQ(skill_rule_state.frame, 5);
    }
    {
        SCOPED_TRACE("an ailment alone in slot 2 moves up and passes");
        // With slot 1 empty, the ailment in slot 2 lands in the target's slot 1.
        Given(Player(Doll().Ailments(0, 3)), Opponent(Doll()));
        const RuleRun run = RunRule(203, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(PartyOf(kOpponent).status1, 3);
    }
    {
        // Ability 181 refuses the burn, so the check returns 0 while `worked` is 1. The user is
        // still cleared, and the refusal message comes before the transfer message.
        SCOPED_TRACE("a refusing ability: the user still ends clean");
        Given(Player(Doll().Ailments(2)), Opponent(Doll().Ability(181)));
        const RuleRun run = RunRule(203, kPlayer, 0);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(run.worked, 1);
        EXPECT_EQ(PartyOf(kOpponent).status1, 0);
        EXPECT_EQ(PartyOf(kPlayer).status1, 0);
        EXPECT_EQ(run.messages, (std::vector<std::string>{kFoe + "は 火傷状態に\\nならない！",
                                                          "ドールは 状態異常を " + kFoe + "に移した！"}));
    }
    // Slot values 12 and 200 make the check fail with only the failure message, and the user keeps
    // the value.
    for (std::uint8_t bad : {12, 200}) {
        SCOPED_TRACE("a status slot out of range: " + std::to_string(bad));
        Given(Player(Doll().Ailments(bad)), Opponent(Doll()));
        const RuleRun run = RunRule(203, kPlayer, 0);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
        EXPECT_EQ(PartyOf(kOpponent).status1, 0);
        EXPECT_EQ(PartyOf(kPlayer).status1, bad) << "a failed transfer keeps the user's record";
    }
}

// Rule 147 fails without any draw when the user holds item 130. Holding nothing, it draws twice
// and sets slot 1 to 1.
TEST_F(AilmentFlinch, PoisonOnlyWithoutAnAccessory) {
    {
        SCOPED_TRACE("holding an accessory");
        Given(Player(Doll().Holding(130)), Opponent(Doll()));
        PinValues({0, 0});
        const RuleRun run = RunRule(147, kPlayer, 100);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(run.draws, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
    }
    {
        SCOPED_TRACE("holding none");
        Given(Player(Doll()), Opponent(Doll()));
        PinValues({0, 0});
        const RuleRun run = RunRule(147, kPlayer, 100);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(run.draws, 2);
        EXPECT_EQ(PartyOf(kOpponent).status1, 1);
    }
}

TEST_F(AilmentFlinch, RecoilThenFear) {
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kPlayer).damage_dealt = 30;
    const int hp = Hp(kPlayer);
    PinValues({0, 0});
    const RuleRun run = RunRule(108, kPlayer, 100);
    // The recoil is a third of the 30 dealt, 10 HP. Ailment 4 lands with both draws.
    EXPECT_EQ(hp - Hp(kPlayer), 10);
    EXPECT_EQ(run.draws, 2);
    EXPECT_EQ(PartyOf(kOpponent).status1, 4);
}

// Every row of the table, the user on each side in turn, with the chance 50 and the pool 49, 0, 0: what
// the row leaves on the target and the user and what it draws when it works, and the failure message
// when its check fails (most rows: the target out of play).
TEST_F(AilmentFlinch, EveryRowOfTheTable) {
    // How each row is made to fail: target out of play, user too long on the field, user holding
    // an item, or user without ailments.
    enum Fails { kTargetOut, kLateTurn, kHolding, kNoAilment };
    // The values the target should end with after a working row.
    struct Ends {
        int status1, status2, confusion, flinch, off_balance, drowsy;
    };
    const struct {
        std::uint16_t id;
        Ends target;
        int user_off_balance;
        int recoil;
        int draws;
        Fails fails;
    } rows[] = {
        {101, {5, 0, 0, 0, 0, 0}, 0, 0, 0, kTargetOut},
        {102, {2, 3, 0, 0, 0, 0}, 0, 0, 0, kTargetOut},
        // The confusion of 103 and 104 comes from the ailment rule: 49 mod 4 + 2.
        {103, {4, 0, 3, 0, 0, 0}, 0, 0, 1, kTargetOut},
        {104, {6, 0, 3, 0, 0, 0}, 0, 0, 1, kTargetOut},
        {105, {0, 0, 0, 1, 0, 0}, 0, 0, 1, kTargetOut},
        {106, {0, 0, 0, 1, 0, 0}, 0, 0, 1, kLateTurn},
        {108, {4, 0, 0, 0, 0, 0}, 0, 30, 2, kTargetOut},
        {127, {0, 0, 0, 0, 0, 0}, 2, 0, 0, kTargetOut},
        {128, {0, 0, 0, 0, 2, 0}, 0, 0, 1, kTargetOut},
        {147, {1, 0, 0, 0, 0, 0}, 0, 0, 2, kHolding},
        // 0 mod 5 + 1.
        {165, {0, 0, 1, 0, 0, 0}, 0, 0, 2, kTargetOut},
        {188, {0, 0, 0, 0, 0, 2}, 0, 0, 0, kTargetOut},
        {203, {2, 3, 0, 0, 0, 0}, 0, 0, 0, kNoAilment},
        {221, {0, 0, 0, 0, 2, 0}, 0, 0, 0, kTargetOut},
        {223, {0, 0, 0, 1, 0, 0}, 0, 0, 0, kTargetOut},
    };
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        for (const bool works : {true, false}) {
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            DollSpec user_doll = Doll();
            // Rule 203 needs ailments on the user to pass on. Its failing row leaves the user
            // without them.
            if (row.id == 203 && (works || row.fails != kNoAilment)) user_doll.Ailments(2, 3);
            if (!works && row.fails == kHolding) user_doll.Holding(130);
            if (user == kPlayer) Given(Player(user_doll), Opponent(Doll()));
            else Given(Player(Doll()), Opponent(user_doll));
            DollOf(user).damage_dealt = 90;
            // Zero `in_play` on the target is what fails most checks.
            if (!works && row.fails == kTargetOut) DollOf(target).in_play = 0;
            if (!works && row.fails == kLateTurn) DollOf(user).turns_on_field = 2;
            const int hp = Hp(user);
            // The roll 49 is below the chance 50. The two zeros feed any later draw, such as 165's
            // 0 mod 5 + 1.
            PinValues({49, 0, 0});
            const RuleRun run = RunRule(row.id, user, 50);
            const BattleDoll& t = DollOf(target);
            const BattleDoll& u = DollOf(user);
            const Ends none = {0, 0, 0, 0, 0, 0};
            // A failing row should leave every target field at 0.
            const Ends& want = works ? row.target : none;
            EXPECT_EQ(run.check, works ? 1 : 0);
            EXPECT_EQ(+PartyOf(target).status1, want.status1);
            EXPECT_EQ(+PartyOf(target).status2, want.status2);
            EXPECT_EQ(+t.confusion_turns, want.confusion);
            EXPECT_EQ(+t.flinch, want.flinch);
            EXPECT_EQ(+t.off_balance_turns, want.off_balance);
            EXPECT_EQ(+t.drowsy_turns, want.drowsy);
            EXPECT_EQ(+u.off_balance_turns, works ? row.user_off_balance : 0);
            EXPECT_EQ(hp - Hp(user), works ? row.recoil : 0);
            if (row.id == 203) {
                // A working transfer leaves the user clean. The failing 203 row never had an
                // ailment, so slot 1 stays 0.
                EXPECT_EQ(+PartyOf(user).status1, works ? 0 : (row.fails == kNoAilment ? 0 : 2));
            }
            if (works) {
                EXPECT_EQ(run.draws, row.draws);
            } else {
                // Messages are compared only on failure.
                EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
                // The recoil helper takes its roll even after a failed check.
                EXPECT_EQ(run.draws, row.id == 108 ? 1 : 0);
            }
        }
    }
}
