// The opponent AI against the player's ability: a skill the player's doll would absorb or block scores
// nothing, so a handler takes a weaker skill or switches.
#include "battle/opponent_ai.h"

#include "battle/battle_command.h"
#include "battle/battle_setup.h"
#include "battle_fixture.h"

namespace {

constexpr std::uint16_t kEarthStrong = 47, kWeak = 48;

class OpponentAiAbility : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        UseFlatElementTable({});
        Skill(kEarthStrong).Element(5).Power(120);
        Skill(kWeak).Power(20);
    }
    void TearDown() override {
        battle_kind = kBattleWild;
        BattleRule::TearDown();
    }
};

TEST_F(OpponentAiAbility, SkillThePlayersAbilityNullifiesScoresNothing) {
    struct Case {
        const char* name;
        std::uint16_t player_ability;
        std::uint16_t second_skill;  // beside the strong earth skill in slot 0
        int party;                   // dolls on the handler's side
        std::uint8_t menu_entry;     // 0 a skill, 1 a switch
        int slot;                    // the skill slot when it fights
    };
    const Case cases[] = {
        {"nothing blocks earth", 0, kWeak, 1, 0, 0},
        {"141 blocks earth: the weak skill", 141, kWeak, 1, 0, 1},
        {"142 blocks fire only", 142, kWeak, 1, 0, 0},
        {"only a blocked skill: it switches", 141, 0, 3, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle_kind = kBattleHandler;
        DollSpec fighter = Doll().Skills({kEarthStrong, c.second_skill});
        std::vector<DollSpec> party = {fighter};
        for (int k = 1; k < c.party; ++k) party.push_back(Doll().Skills({kWeak}));
        Given(Player(Doll().Ability(c.player_ability).Skills({kWeak})), SideSpec{party});
        Use(kPlayer, kWeak);
        PinRandom({});
        ChooseOpponentAction();
        EXPECT_EQ(peer_command.menu_entry, c.menu_entry);
        if (c.menu_entry == 0) {
            EXPECT_EQ(peer_command.skill_slot, c.slot);
            EXPECT_EQ(DollOf(kOpponent).current_skill, c.slot == 0 ? kEarthStrong : c.second_skill);
        }
    }
}

}  // namespace
