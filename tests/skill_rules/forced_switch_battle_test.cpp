// Forced switches through the whole battle: a wild doll blown away ends the battle through the escape
// phase, back to the field.
#include <cstring>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/turn_exchange.h"
#include "tests/battle/battle_fixture.h"

namespace {

constexpr std::uint16_t kBlowAway = 40, kWildSkill = 41;

class ForcedSwitchBattle : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        UseDistinctActionKeys();
        Skill(kBlowAway).Category(2).Power(0).Effect(57);
        Skill(kWildSkill).Power(60);
    }
    // Frames from the turn start until `done` holds; the player confirms "skill" and slot 0 whenever a
    // menu waits, and every other frame anywhere else (the result screen).
    int PlayUntil(bool (*done)(), int limit = 20000) {
        std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        GetPhaseQueue()->phase[1] = kPhaseCommand;
        command_state = 0;
        remembered_skill_owner = 255;
        bool pressed = false;
        for (int frame = 1; frame <= limit; ++frame) {
            pressed = !pressed;
            PressAction(pressed ? 5 : -1);
            BattleFrame();
            if (done()) return frame;
        }
        return -1;
    }
};

TEST_F(ForcedSwitchBattle, AWildDollBlownAwayEndsTheBattleWithoutARoll) {
    battle_kind = kBattleWild;
    return_scene = SceneField;
    Given(Player(Doll().Name("ミコ").Skills({kBlowAway}).Speed(120)),
          Opponent(Doll().Name("ノラ").Skills({kWildSkill}).Speed(80)));
    // The escape phase goes straight to the leave phase, without the result message, which sets the
    // way back to the field before the release.
    ASSERT_GT(PlayUntil([] { return GetPhaseQueue()->phase[0] == kPhaseRelease; }), 0);
    EXPECT_EQ(battle_return_scene, SceneField);
    const std::vector<std::string> expected = {"ミコの スキル40！", "相手の ノラは 吹き飛ばされた！",
                                               "野良人形の 相手は 逃げ出した！"};
    EXPECT_EQ(Messages(), expected);
    for (const std::string& tag : DrawTags()) EXPECT_NE(tag, "escape");
    EXPECT_EQ(Hp(kOpponent), MaxHp(kOpponent));
}

}  // namespace
