// The opponent AI: a handler's choice by estimated damage (ties, multi-hit scaling, switching when
// nothing hurts), wild dolls' one random draw, the fallback skill, and the handler's replacement choice.
#include "battle/opponent_ai.h"

#include "battle/battle_command.h"
#include "battle/battle_random.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle_fixture.h"

namespace {

constexpr std::uint16_t kWeak = 41, kStrong = 42, kStrongToo = 43, kStatus = 44, kStatus2 = 45, kMulti = 46;

class OpponentAi : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        Skill(kWeak).Power(20);
        Skill(kStrong).Power(90);
        Skill(kStrongToo).Power(90);
        Skill(kStatus).Category(2).Power(0);
        Skill(kStatus2).Category(2).Power(0);
        Skill(kMulti).Power(20).Effect(53);
    }
    void TearDown() override {
        battle_kind = kBattleWild;
        BattleRule::TearDown();
    }
};

struct ChoiceCase {
    const char* name;
    std::vector<std::uint16_t> skills;
    std::uint16_t ability;
    int slot;  // expected slot
};

TEST_F(OpponentAi, HandlerTakesTheSkillWithTheBestEstimate) {
    const std::vector<ChoiceCase> cases = {
        {"strongest wins", {kWeak, kStrong, kStatus, 0}, 0, 1},
        {"tie keeps the lower slot", {kStatus, kStrong, kStrongToo, kWeak}, 0, 1},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle_kind = kBattleHandler;
        DollSpec d = Doll().Ability(c.ability);
        for (int k = 0; k < 4; ++k) d.skills[k] = c.skills[k];
        Given(Player(Doll().Skills({kWeak})), Opponent(d));
        Use(kPlayer, kWeak);
        PinRandom({});
        EXPECT_EQ(ChooseOpponentAction(), 0);
        int usable = 0;
        for (std::uint16_t s : c.skills) usable += s != 0;
        EXPECT_EQ(Draws(), usable);  // one action-order draw per candidate, no pick draw
        EXPECT_EQ(peer_command.skill_slot, c.slot);
        EXPECT_EQ(DollOf(kOpponent).current_skill, c.skills[c.slot]);
    }
}

TEST_F(OpponentAi, MultiHitScoreIsScaledByThreeAndAHalfOrFive) {
    battle_kind = kBattleHandler;
    // A power-40 multi-hit against single hits of 3.25 and 4.25 times its power: x3.5 beats the first
    // only, x5 (ability 288) beats both.
    Skill(kMulti).Power(40).Effect(53);
    Skill(kStrong).Power(130);
    Skill(kStrongToo).Power(170);
    struct Case {
        std::uint16_t single;
        std::uint16_t ability;
        std::uint16_t chosen;
    };
    for (const Case& c : {Case{kStrong, 0, kMulti}, Case{kStrongToo, 0, kStrongToo}, Case{kStrongToo, 288, kMulti}}) {
        SCOPED_TRACE(testing::Message() << "single " << c.single << " ability " << c.ability);
        Given(Player(Doll().Skills({kWeak})), Opponent(Doll().Ability(c.ability).Skills({c.single, kMulti})));
        Use(kPlayer, kWeak);
        PinRandom({});
        ChooseOpponentAction();
        EXPECT_EQ(DollOf(kOpponent).current_skill, c.chosen);
    }
}

TEST_F(OpponentAi, HandlerWithOnlyStatusSkillsSwitchesOrPicksAtRandom) {
    battle_kind = kBattleHandler;
    // A survivor that is not the last doll: it switches.
    Given(Player(Doll().Skills({kWeak})),
          Opponent({Doll().Skills({kStatus, kStatus2}), Doll().Skills({kWeak}), Doll().Skills({kWeak})}));
    Use(kPlayer, kWeak);
    PinRandom({});
    ChooseOpponentAction();
    EXPECT_EQ(peer_command.menu_entry, 1u);
    EXPECT_EQ(DollOf(kOpponent).switch_mode, 1);
    EXPECT_EQ(peer_command.switch_slot, 1);
    EXPECT_EQ(Draws(), 2);
    // Only the last doll is left beside it: one extra draw picks a usable skill (7 mod 2 = slot 1).
    Given(Player(Doll().Skills({kWeak})), Opponent({Doll().Skills({kStatus, kStatus2}), Doll().Skills({kWeak})}));
    Use(kPlayer, kWeak);
    PinRandom({0, 0, 7});
    ChooseOpponentAction();
    EXPECT_EQ(peer_command.menu_entry, 0u);
    EXPECT_EQ(peer_command.skill_slot, 1);
    EXPECT_EQ(DollOf(kOpponent).current_skill, kStatus2);
    EXPECT_EQ(Draws(), 3);
}

TEST_F(OpponentAi, WildDollDrawsOnceEvenWithOneSkillAndNoSkillGivesTheFallback) {
    battle_kind = kBattleWild;
    Given(Player(Doll()), Opponent(Doll().Skills({kWeak})));
    PinRandom({5});
    ChooseOpponentAction();
    EXPECT_EQ(Draws(), 1);
    EXPECT_EQ(DollOf(kOpponent).current_skill, kWeak);
    EXPECT_EQ(peer_command.skill_slot, 0);
    // Two usable skills: 5 mod 2 picks the second.
    Given(Player(Doll()), Opponent(Doll().Skills({kWeak, kStrong})));
    PinRandom({5});
    ChooseOpponentAction();
    EXPECT_EQ(DollOf(kOpponent).current_skill, kStrong);
    // No SP anywhere: skill 27, no draw.
    Given(Player(Doll()), Opponent(Doll().Skills({kWeak})));
    DollOf(kOpponent).sp[0] = 0;
    PinRandom({});
    ChooseOpponentAction();
    EXPECT_EQ(DollOf(kOpponent).current_skill, kNoUsableSkill);
    EXPECT_EQ(peer_command.skill_id, kNoUsableSkill);
    EXPECT_EQ(peer_command.skill_slot, -1);
    EXPECT_EQ(Draws(), 0);
    // Network battles choose nothing.
    battle_kind = kBattleNetwork;
    DollOf(kOpponent).current_skill = 0;
    ChooseOpponentAction();
    EXPECT_EQ(DollOf(kOpponent).current_skill, 0);
}

TEST_F(OpponentAi, ReplacementTakesTheLeastHurtButNeverTheLastByEstimate) {
    // Slot 1 is frail, slot 2 sturdy, slot 3 the last doll (sturdiest).
    Given(Player(Doll().Skills({kStrong})),
          Opponent({Doll(), Doll().Base({30, 30, 30, 30, 30, 30}), Doll().Base({150, 150, 150, 150, 150, 150}),
                    Doll().Base({250, 250, 250, 250, 250, 250})}));
    Use(kPlayer, kStrong);
    EXPECT_EQ(ChooseOpponentSwitch(0), 0);
    EXPECT_EQ(peer_command.switch_slot, 2);
    // No skill chosen by the player: without take_first nothing, with it the first able slot.
    Use(kPlayer, 0);
    EXPECT_EQ(ChooseOpponentSwitch(0), -1);
    EXPECT_EQ(peer_command.switch_slot, kNoSwitchSlot);
    PartyOf(kOpponent, 1).hp = 0;
    EXPECT_EQ(ChooseOpponentSwitch(1), 0);
    EXPECT_EQ(peer_command.switch_slot, 2);
}

}  // namespace
