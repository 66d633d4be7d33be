// Forced switches through the whole battle: a wild doll blown away ends the battle through the escape
// phase, back to the field; a handler's doll blown away is replaced by a drawn doll, which then swaps
// abilities, the same way twice from the same start.
#include <cstring>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/stat_stages.h"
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

namespace {

constexpr std::uint16_t kBlowAwayHit = 42, kSwapAbilities = 43;

// What a handler battle left behind: its messages, draws and both sides byte for byte.
struct HandlerRun {
    std::vector<std::string> messages;
    std::vector<std::string> draws;
    std::vector<unsigned char> sides;
};

class HandlerBattle : public ForcedSwitchBattle {
  protected:
    // Two turns of a handler battle. Turn 1: the opponent's ノラ (in its last party slot, so its AI
    // never switches back to it) hits first, then the slower player's hit blows it away and ユキ is
    // dragged out. Turn 2: the faster ユキ, with only its ability swap, swaps abilities with ミコ.
    HandlerRun Run() {
        battle_kind = kBattleHandler;
        Skill(kBlowAwayHit).Power(20).Effect(58);
        Skill(kSwapAbilities).Category(2).Power(0).Effect(190);
        Given(Player(Doll().Name("ミコ").Ability(100).Skills({kBlowAwayHit}).Speed(50)),
              Opponent({Doll().Name("ユキ").Ability(199).Skills({kSwapAbilities}),
                        Doll().Name("ノラ").Skills({kWildSkill})}));
        Side(kOpponent).active_slot = 1;
        LoadActiveDoll(&Side(kOpponent));
        ResetSpriteDrawRecord(&DollOf(kOpponent));
        DollOf(kOpponent).in_play = 1;
        EXPECT_GT(PlayUntilTurns(2), 0);
        HandlerRun r;
        r.messages = Messages();
        r.draws = DrawTags();
        const auto* bytes = reinterpret_cast<const unsigned char*>(battle_sides);
        r.sides.assign(bytes, bytes + sizeof(battle_sides));
        return r;
    }
    // Frames until `turns` more turns have started.
    int PlayUntilTurns(int turns) {
        static int starts;
        static int target;
        starts = 0;
        target = turns;
        return PlayUntil([] {
            const bool start =
                GetPhaseQueue()->phase[0] == kPhaseTurnStart && turn_exchange.start_step == kTurnStartNew;
            return start && ++starts >= target;
        });
    }
    static int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (lines[k] == line) return static_cast<int>(k);
        return -1;
    }
};

TEST_F(HandlerBattle, BlownAwayThenTheReplacementSwapsAbilities) {
    const HandlerRun first = Run();
    const std::vector<std::string> expected = {
        "相手の ノラの スキル41！", "ミコの スキル42！", "相手の ノラは\\n吹き飛ばされた！",
        "相手の ユキが 戦闘に\\n引きずり 出された！",
        "ミコの 散弾が\\n下がった！",  // ユキ's entry ability 199 as it arrives
        "相手の ユキの スキル43！", "相手の ユキは お互いの\\nアビリティを 入れ替えた！",
        // The faster ユキ's new 100 acts first, then ミコ's new 199.
        "気象が 凪になった！", "相手の ユキの 散弾が\\n下がった！",
        // ミコ's own turn: ユキ is blown away in turn.
        "ミコの スキル42！", "相手の ユキは\\n吹き飛ばされた！",
        "相手の ノラが 戦闘に\\n引きずり 出された！"};
    EXPECT_EQ(first.messages, expected);
    EXPECT_EQ(+DollOf(kPlayer).ability, 199);
    EXPECT_EQ(GetFieldState()->weather, 1);
    // The replacement is drawn, not chosen; after the swap each doll's entry step draws once, its second
    // step passed over.
    const std::vector<std::string>& d = first.draws;
    const int swap_hit = IndexOf(d, "opponent skill");
    ASSERT_GE(swap_hit, 0);
    EXPECT_GE(IndexOf(d, "switch draw"), 0);
    EXPECT_EQ(std::vector<std::string>(d.begin() + swap_hit + 5, d.begin() + swap_hit + 7),
              (std::vector<std::string>{"entry ability", "entry ability"}));

    // The same battle again from the same start: the same sides and the same draws.
    const HandlerRun second = Run();
    EXPECT_TRUE(first.sides == second.sides);
    EXPECT_EQ(first.draws, second.draws);
    EXPECT_EQ(first.messages, second.messages);
}

}  // namespace
