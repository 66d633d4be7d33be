// The end of a turn: the order of its effects over both sides, the amounts of each damage and heal,
// terrain 2 turning heals into losses, doom, the silent resets, the expiry of barriers and conditions,
// the seal count, and the replacement of fainted dolls before the next turn.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/end_of_turn.h"
#include "battle/send_out_phase.h"
#include "battle/turn_exchange.h"
#include "battle/turn_phase_steps.h"
#include "battle_fixture.h"
#include "menus/doll_menu.h"

namespace {

// Runs end-of-turn phases directly, with the speed order and phase queue set by hand before each
// run.
class EndOfTurn : public BattleRule {
  protected:
    // A new end of turn with `first` first in the speed order; the turn start follows in the queue.
    void Start(int first = kPlayer) {
        speed_order[0] = &Side(first);
        speed_order[1] = &Side(first ^ 1);
        // The whole queue is cleared so that phases queued by an earlier run (a send-out, a
        // result) cannot head it.
        std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
        GetPhaseQueue()->phase[0] = kPhaseEndOfTurn;
        GetPhaseQueue()->phase[1] = kPhaseTurnStart;
        ResetEndOfTurn();
        // Both commands are cleared to no switch, so a replacement chosen in an earlier run is not
        // taken up again.
        ResetBattleCommand(&own_command, kNoSwitchSlot);
        ResetBattleCommand(&peer_command, kNoSwitchSlot);
        // Set to the replay banner so that a test can see the end of turn move it to a new turn.
        turn_exchange.start_step = kTurnStartReplayBanner;
    }
    int RunEndOfTurn() { return RunFrames(BattlePhaseEndOfTurn); }
    // Runs the phase with the send-out it queues for replacements, the doll menu answered with `choice`,
    // until another phase heads the queue or the menu opened `max_menus` times -> the menus opened.
    int RunWithReplacements(std::uint8_t choice, int max_menus = 1000) {
        int menus = 0;
        // Opening the doll menu is answered by setting the choice and returning to the battle
        // scene, standing in for the menu scene closing. Fades and send-outs are run in turn. Any
        // other head phase, such as the turn start or the result, ends the run.
        for (int frame = 0; frame < 20000 && menus < max_menus; ++frame) {
            const std::uint8_t head = GetPhaseQueue()->phase[0];
            if (scene_id == SceneDollMenu) {
                ++menus;
                doll_menu_choice = choice;
                scene_id = SceneBattle;
            } else if (head == kPhaseScreenFade) {
                RunScreenFade();
            } else if (head == kPhaseEndOfTurn) {
                BattlePhaseEndOfTurn();
            } else if (head == kPhaseSendOut) {
                BattlePhaseSendOut();
            } else {
                return menus;
            }
        }
        // Hitting the frame cap with fewer menus than asked for means the phase never let go of
        // the queue.
        EXPECT_EQ(menus, max_menus) << "the end of the turn never handed over";
        return menus;
    }
};

TEST_F(EndOfTurn, OneTurnsEffectsInOrderFirstSideFirst) {
    Given(Player(Doll().Name("ミコ").Hp(100).Ailments(1)),
          Opponent(Doll().Name("ノラ").Elements(5).Ailments(7)));
    SetWeather(4);
    GetFieldState()->weather_turns = 5;
    DollOf(kPlayer).doom_turns = 3;
    DollOf(kPlayer).rooted = 1;
    DollOf(kOpponent).rooted = 1;
    DollOf(kOpponent).death_mark = 1;
    DollOf(kOpponent).ailment7_turns = 1;
    // One HP short of full, the fountain restores only that one point.
    PartyOf(kOpponent).hp = static_cast<std::int16_t>(MaxHp(kOpponent) - 1);
    const int pm = MaxHp(kPlayer), om = MaxHp(kOpponent);
    Start(kOpponent);
    EXPECT_EQ(RunEndOfTurn(), 0);

    // The expected HP works out as follows. The player takes the sand (m/16), gains it back from
    // the fountain and loses m/8 to poison. The opponent, on its second turn of growing poison,
    // loses 2 × (m/16) and a quarter to the reaper. The opponent is spared the sand as element 5.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "ミコは ２ターン後に\\n破滅が 訪れる！",
                              "ミコは 黄砂の\\nダメージを 受けた！",     // the opponent is of earth
                              "相手の ノラは 命の泉の\\n恩恵を 受けた！",  // the opponent first
                              "ミコは 命の泉の\\n恩恵を 受けた！",
                              "相手の ノラは 毒の\\nダメージを 受けた！",
                              "ミコは 毒の\\nダメージを 受けた！",
                              "相手の ノラは 死神に\\n命を 削られた……",
                          }));
    EXPECT_EQ(Hp(kPlayer), 100 - pm / 16 + pm / 16 - pm / 8);
    EXPECT_EQ(Hp(kOpponent), om - 1 + 1 - om / 16 * 2 - om / 4);
    // Growing poison counts its turns up, while doom and weather count theirs down.
    EXPECT_EQ(+DollOf(kOpponent).ailment7_turns, 2);
    EXPECT_EQ(+DollOf(kPlayer).doom_turns, 2);
    EXPECT_EQ(+GetFieldState()->weather_turns, 4);
    // Each doll in play tries its end-of-turn ability once; nothing else of this turn draws.
    EXPECT_EQ(DrawTags(), (std::vector<std::string>{"end-of-turn ability", "end-of-turn ability"}));
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseTurnStart);
    // The end of turn moves the turn start from the replay banner to a new turn.
    EXPECT_EQ(turn_exchange.start_step, kTurnStartNew);
}

TEST_F(EndOfTurn, DamageAmounts) {
    struct Case {
        const char* name;
        DollSpec player;
        std::function<void()> set;
        std::function<int(int max_hp)> loss;
        std::string message;  // "" for none
    } cases[] = {
        {"poison", Doll().Ailments(1), [] {}, [](int m) { return m / 8; }, "ドールは 毒の\\nダメージを 受けた！"},
        {"poison in slot 2", Doll().Ailments(0, 1), [] {}, [](int m) { return m / 8; },
         "ドールは 毒の\\nダメージを 受けた！"},
        {"growing poison, first turn", Doll().Ailments(7), [] {}, [](int m) { return m / 16; },
         "ドールは 毒の\\nダメージを 受けた！"},
        {"growing poison, third turn", Doll().Ailments(7),
         [this] { DollOf(kPlayer).ailment7_turns = 2; }, [](int m) { return m / 16 * 3; },
         "ドールは 毒の\\nダメージを 受けた！"},
        {"growing poison on a small doll", Doll().Level(1).Base({2, 2, 2, 2, 2, 2}).Ailments(7),
         [this] { DollOf(kPlayer).ailment7_turns = 2; }, [](int) { return 1; },
         "ドールは 毒の\\nダメージを 受けた！"},
        {"poison under ability 193", Doll().Ailments(1).Ability(193), [] {}, [](int) { return 0; }, ""},
        {"burn", Doll().Ailments(2), [] {}, [](int m) { return m / 8; }, "ドールは 火傷の\\nダメージを 受けた！"},
        {"growing burn, second turn", Doll().Ailments(8),
         [this] { DollOf(kPlayer).ailment8_turns = 1; }, [](int m) { return m / 16 * 2; },
         "ドールは 火傷の\\nダメージを 受けた！"},
        {"burn under ability 297", Doll().Ailments(2).Ability(297), [] {}, [](int) { return 0; }, ""},
        {"bind", Doll(),
         [this] {
             DollOf(kPlayer).bind_skill = 30;
             DollOf(kPlayer).bind_turns = 3;
         },
         [](int m) { return m / 8; }, "ドールは スキル30の\\nダメージを 受けた！"},
        {"bind with the binder's band", Doll(),
         [this] {
             DollOf(kPlayer).bind_skill = 30;
             DollOf(kPlayer).bind_turns = 3;
             // Given rebuilds both dolls, so the bind set before it is lost and has to be set
             // again. The band on the binder raises the loss from an eighth to a sixth.
             Given(Player(Doll()), Opponent(Doll().Holding(278)));
             DollOf(kPlayer).bind_skill = 30;
             DollOf(kPlayer).bind_turns = 3;
         },
         [](int m) { return m / 6; }, "ドールは スキル30の\\nダメージを 受けた！"},
        {"bind, band switched off by ability 245", Doll(),
         [this] {
             Given(Player(Doll()), Opponent(Doll().Holding(278).Ability(245)));
             DollOf(kPlayer).bind_skill = 30;
             DollOf(kPlayer).bind_turns = 3;
         },
         [](int m) { return m / 8; }, "ドールは スキル30の\\nダメージを 受けた！"},
        {"last bind turn releases", Doll(),
         [this] {
             DollOf(kPlayer).bind_skill = 30;
             DollOf(kPlayer).bind_turns = 1;
         },
         [](int) { return 0; }, "ドールは スキル30から\\n解放された！"},
        {"reaper", Doll(), [this] { DollOf(kPlayer).death_mark = 1; }, [](int m) { return m / 4; },
         "ドールは 死神に\\n命を 削られた……"},
        {"yellow sand", Doll(), [this] { SetWeather(4); }, [](int m) { return m / 16; },
         "ドールは 黄砂の\\nダメージを 受けた！"},
        {"yellow sand, earth", Doll().Elements(1, 5), [this] { SetWeather(4); }, [](int) { return 0; }, ""},
        {"yellow sand, steel", Doll().Elements(6), [this] { SetWeather(4); }, [](int) { return 0; }, ""},
        {"yellow sand, ability 104", Doll().Ability(104), [this] { SetWeather(4); }, [](int) { return 0; }, ""},
        {"yellow sand, ability 106", Doll().Ability(106), [this] { SetWeather(4); }, [](int) { return 0; }, ""},
        {"yellow sand, ability 297", Doll().Ability(297), [this] { SetWeather(4); }, [](int) { return 0; }, ""},
        {"yellow sand, foe's ability 117", Doll(),
         [this] {
             Given(Player(Doll()), Opponent(Doll().Ability(117).Elements(5)));
             SetWeather(4);
         },
         [](int) { return 0; }, ""},
        {"yellow sand, suppressed", Doll(), [this] { SetWeather(4, true); }, [](int) { return 0; }, ""},
    };
    // Registers skill 30 so that the bind messages can name it.
    Skill(30);
    for (Case& c : cases) {
        Given(Player(c.player), Opponent(Doll().Elements(5)));
        c.set();
        // Full HP before each run makes the loss simply max HP less HP.
        PartyOf(kPlayer).hp = static_cast<std::int16_t>(MaxHp(kPlayer));
        const int max_hp = MaxHp(kPlayer);
        if (c.player.level == 1) {
            ASSERT_TRUE(max_hp > 1 && max_hp < 16) << "needs 3 x (max HP / 16) to be 0";
        }
        Start();
        RunEndOfTurn();
        EXPECT_EQ(max_hp - Hp(kPlayer), c.loss(max_hp)) << c.name;
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.name;
    }
}

TEST_F(EndOfTurn, TerrainTwoTurnsEveryHealIntoALossEvenAtFullHp) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<int(int max_hp)> loss;
        std::string message;
    } cases[] = {
        {"butterfly dance", [this] { DollOf(kPlayer).butterfly = 1; }, [](int m) { return m / 16; },
         "ミコは 胡蝶の舞に\\n体力を 奪われた……"},
        {"fountain of life", [this] { DollOf(kPlayer).rooted = 1; }, [](int m) { return m / 16; },
         "ミコは 命の泉に\\n生気を 奪われた……"},
        {"power spot, capped at a quarter", [this] {
             DollOf(kPlayer).power_spot_turns = 1;
             // 999 is far above a quarter of max HP, so the loss stops at max/4, and the stored
             // heal is rewritten to that cap as checked below.
             DollOf(kPlayer).power_spot_heal = 999;
         },
         [](int m) { return m / 4; }, "ミコは パワースポットの\\n瘴気に 当てられた……"},
        {"drain seed", [this] { DollOf(kPlayer).drain_seed = 1; }, [](int m) { return m / 8; },
         "朱雀は ミコと 相手の ノラから\\n体力を 奪った！"},
    };
    for (Case& c : cases) {
        Given(Player(Doll().Name("ミコ")), Opponent(Doll().Name("ノラ")));
        SetTerrain(2);
        c.set();
        const int max_hp = MaxHp(kPlayer);
        const int foe_hp = Hp(kOpponent);
        Start();
        RunEndOfTurn();
        EXPECT_EQ(max_hp - Hp(kPlayer), c.loss(max_hp)) << c.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.name;
        // Only the drain seed's drainer loses too, the same amount.
        EXPECT_EQ(foe_hp - Hp(kOpponent), DollOf(kPlayer).drain_seed ? c.loss(max_hp) : 0) << c.name;
    }
    Given(Player(Doll().Name("ミコ")), Opponent(Doll()));
    SetTerrain(2);
    DollOf(kPlayer).power_spot_turns = 1;
    DollOf(kPlayer).power_spot_heal = 999;
    Start();
    RunEndOfTurn();
    EXPECT_EQ(+DollOf(kPlayer).power_spot_heal, MaxHp(kPlayer) / 4);
}

TEST_F(EndOfTurn, HealsWithoutTerrainTwoAndTheDrainSeed) {
    Given(Player(Doll().Name("ミコ").Hp(10).Holding(274)), Opponent(Doll().Name("ノラ")));
    DollOf(kPlayer).butterfly = 1;
    DollOf(kOpponent).drain_seed = 1;  // the player drains the opponent
    DollOf(kPlayer).power_spot_turns = 2;
    DollOf(kPlayer).power_spot_heal = 5;
    const int pm = MaxHp(kPlayer), om = MaxHp(kOpponent);
    Start();
    RunEndOfTurn();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ドレインシードは 相手の ノラから\\n体力を 吸い取った！",
                                                    "ミコは 胡蝶の舞で\\n体力が 回復した！"}));
    EXPECT_EQ(Hp(kOpponent), om - om / 8);
    // The drainer's root gives 1.3 times what was drained.
    EXPECT_EQ(Hp(kPlayer), 10 + static_cast<int>(om / 8 * 1.3) + pm / 16);
    // A power spot with two turns only counts down this time; it heals nothing yet.
    EXPECT_EQ(DollOf(kPlayer).power_spot_turns, 1);

    // The power spot arrives the next turn; a second one waits behind it.
    DollOf(kPlayer).power_spot_second = 1;
    DollOf(kPlayer).power_spot_heal2 = 7;
    DollOf(kOpponent).drain_seed = 0;
    DollOf(kPlayer).butterfly = 0;
    PartyOf(kPlayer).hp = 10;
    Start();
    RunEndOfTurn();
    // With one turn left the spot heals its 5 points, from 10 to 15. The second spot then moves up
    // with its 7 points and one turn.
    EXPECT_EQ(Hp(kPlayer), 15);
    EXPECT_TRUE(Saw("ミコは パワースポットの\\n恩恵を 受けた！"));
    EXPECT_EQ(DollOf(kPlayer).power_spot_turns, 1);
    EXPECT_EQ(+DollOf(kPlayer).power_spot_heal, 7);
}

TEST_F(EndOfTurn, DoomCountsDownInPlayAndFellsTheDollAtZero) {
    Given(Player(Doll().Name("ミコ")), Opponent(Doll().Name("ノラ")));
    DollOf(kOpponent).doom_turns = 2;
    Start();
    RunEndOfTurn();
    // The count drops from 2 to 1 with a warning; the next end of turn brings it to 0.
    EXPECT_EQ(Messages(), std::vector<std::string>{"相手の ノラは １ターン後に\\n破滅が 訪れる！"});
    Start();
    RunEndOfTurn();
    EXPECT_EQ(Hp(kOpponent), 0);
    EXPECT_EQ(Messages().back(), "相手の ノラは 倒れた！");
    EXPECT_EQ(Messages()[Messages().size() - 2], "相手の ノラに 破滅が 訪れた！");
    // The opponent has no doll left: the battle ends.
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseResult);
    EXPECT_EQ(GetPhaseQueue()->phase[1], kPhaseLeave);
    EXPECT_EQ(GetPhaseQueue()->phase[2], kPhaseRelease);

    // Not in play: no count.
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kOpponent).doom_turns = 2;
    DollOf(kOpponent).in_play = 0;
    Start();
    RunEndOfTurn();
    EXPECT_EQ(+DollOf(kOpponent).doom_turns, 2);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EndOfTurn, SilentResets) {
    Given(Player(Doll()), Opponent(Doll()));
    BattleDoll& d = DollOf(kPlayer);
    d.flinch = 1;
    d.recharge_turns = 1;
    d.charge[2] = 2;
    d.defence_barrier = 1;
    d.barrier_streak = 2;
    d.thorn_option = 1;
    d.reflect = 1;
    d.no_repeat = 1;
    d.selected_slot = 3;
    d.fainted_recently = 2;
    // Only a doll that raised a barrier this turn keeps its streak: the player's goes from 2 to 3
    // and the opponent's is cleared.
    DollOf(kOpponent).barrier_streak = 4;  // no barrier this turn: back to 0
    Start();
    RunEndOfTurn();
    EXPECT_EQ(d.flinch, 0);
    EXPECT_EQ(+d.recharge_turns, 0);
    // Charge drops by one per end of turn.
    EXPECT_EQ(+d.charge[2], 1);
    EXPECT_EQ(+d.barrier_streak, 3);
    EXPECT_EQ(+DollOf(kOpponent).barrier_streak, 0);
    EXPECT_EQ(d.defence_barrier + d.thorn_option + d.reflect, 0);
    // The selected slot becomes the slot that cannot be repeated next turn.
    EXPECT_EQ(+d.no_repeat_slot, 3);
    EXPECT_EQ(d.fainted_recently, 1);
    EXPECT_TRUE(Messages().empty());

    // A lost element comes back as wind; two equal elements become one.
    struct Case {
        std::uint8_t e1, e2, want1, want2;
    } cases[] = {{0, 3, 7, 3}, {16, 0, 7, 0}, {0, 0, 7, 0}, {7, 16, 7, 0}, {2, 3, 2, 3}};
    for (const Case& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kPlayer).lost_element = 1;
        DollOf(kPlayer).element1 = c.e1;
        DollOf(kPlayer).element2 = c.e2;
        Start();
        RunEndOfTurn();
        EXPECT_EQ(DollOf(kPlayer).element1, c.want1) << int(c.e1) << "/" << int(c.e2);
        EXPECT_EQ(DollOf(kPlayer).element2, c.want2) << int(c.e1) << "/" << int(c.e2);
        EXPECT_EQ(DollOf(kPlayer).lost_element, 0);
    }
}

TEST_F(EndOfTurn, BarriersAndConditionsRunOutWithTheirMessages) {
    Given(Player(Doll().Name("ミコ")), Opponent(Doll().Name("ノラ")));
    for (int side : {kPlayer, kOpponent}) {
        DollOf(side).field_protect_turns = 1;
        DollOf(side).rainbow_turns = 1;
    }
    // The opponent is out of play, yet its side barriers still run out with a message.
    DollOf(kOpponent).in_play = 0;  // side barriers run out whatever the doll's state
    DollOf(kPlayer).veil_turns = 2;
    DollOf(kPlayer).off_balance_turns = 1;
    DollOf(kPlayer).tension_turns = 1;
    DollOf(kPlayer).curse_turns = 1;
    DollOf(kPlayer).cursed_slots[0] = 2;
    DollOf(kPlayer).halving_turns = 1;
    DollOf(kOpponent).halving_turns = 1;
    DollOf(kOpponent).ability = 268;  // not in play: no count
    Start();
    RunEndOfTurn();
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "自分の フィールドプロテクトの\\n効果が 切れた！",
                              "相手の フィールドプロテクトの\\n効果が 切れた！",
                              "自分の 幸運の虹の\\n効果が 切れた！",
                              "相手の 幸運の虹の\\n効果が 切れた！",
                              "ミコは 体勢を\\n立て直した！",
                              "ミコは\\n落ち着きを 取り戻した！",
                              "ミコの\\nスキルの呪いが 解けた！",
                          }));
    // Two veil turns only count down by one, with no message.
    EXPECT_EQ(DollOf(kPlayer).veil_turns, 1);
    EXPECT_EQ(+DollOf(kPlayer).cursed_slots[0], -1);
    // The slow start ran out under another ability: silently.
    EXPECT_EQ(+DollOf(kPlayer).halving_turns, 0);
    EXPECT_EQ(+DollOf(kOpponent).halving_turns, 1);

    DollOf(kPlayer).halving_turns = 1;
    DollOf(kPlayer).ability = 268;
    Start();
    RunEndOfTurn();
    EXPECT_EQ(Messages().back(), "ミコは\\n本気を 出した！");
}

// The counter drops by one at each end of turn even when the doll is not in play (turn 2). It
// reaches 0, with the message, only in the third.
TEST_F(EndOfTurn, TheSealRunsOutInTheThirdEndOfTurnWhateverTheDollsState) {
    Given(Player(Doll()), Opponent(Doll().Name("ノラ")));
    DollOf(kOpponent).seal_counter = 3;  // sealed this turn for 3 turns
    for (int turn = 1; turn <= 3; ++turn) {
        DollOf(kOpponent).in_play = turn == 2 ? 0 : 1;
        Start();
        RunEndOfTurn();
        EXPECT_EQ(Saw("相手の ノラの\\n封印状態が 解けた！"), turn == 3) << turn;
        EXPECT_EQ(+DollOf(kOpponent).seal_counter, 3 - turn) << turn;
    }
}

TEST_F(EndOfTurn, TheSkillLockEndsWhenTheLockedSkillHasNoSpLeft) {
    Skill(40);
    Given(Player(Doll().Name("ミコ").Skills({40, 1})), Opponent(Doll()));
    DollOf(kPlayer).lock_turns = 3;
    DollOf(kPlayer).locked_slot = 0;
    Start();
    RunEndOfTurn();
    // While the locked skill still has SP, the lock only counts down, silently.
    EXPECT_EQ(+DollOf(kPlayer).lock_turns, 2);
    EXPECT_TRUE(Messages().empty());

    DollOf(kPlayer).sp[0] = 0;
    Start();
    RunEndOfTurn();
    // With no SP left in the locked slot, the lock ends at once, whatever turns remain, and the
    // slot goes back to -1.
    EXPECT_EQ(+DollOf(kPlayer).lock_turns, 0);
    EXPECT_EQ(+DollOf(kPlayer).locked_slot, -1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ミコは\\n冷静になった！"});
}

TEST_F(EndOfTurn, DrowsinessEndsInTheStopAilment) {
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kPlayer).drowsy_turns = 2;
    Start();
    RunEndOfTurn();
    EXPECT_EQ(PartyOf(kPlayer).status1, 0);
    Start();
    RunEndOfTurn();
    // The first end of turn only counts the drowsiness down; at zero the doll takes status 9.
    EXPECT_EQ(PartyOf(kPlayer).status1, 9);
    EXPECT_EQ(+DollOf(kPlayer).drowsy_turns, 0);
}

TEST_F(EndOfTurn, BothFaintedArePlayerFirstThenTheAiWithOneSendOutAndNoSecondCount) {
    Given(Player({Doll().Name("ミコ"), Doll().Name("リン")}),
          Opponent({Doll().Name("ノラ"), Doll().Name("ハグレ"), Doll().Name("クロ")}));
    PartyOf(kPlayer).hp = 0;  // both knocked out this turn
    PartyOf(kOpponent).hp = 0;
    DollOf(kPlayer).field_protect_turns = 3;
    Start();
    // The menu answer 1 sends the player's second doll. The AI then picks its own second doll.
    RunWithReplacements(1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ミコは 倒れた！", "相手の ノラは 倒れた！", "行け！ リン！",
                                                    "相手は ハグレを\\n繰り出した！"}));
    EXPECT_EQ(Side(kPlayer).active_slot, 1);
    EXPECT_EQ(Side(kOpponent).active_slot, 1);
    EXPECT_TRUE(DollOf(kPlayer).in_play && DollOf(kOpponent).in_play);
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseTurnStart);
    // The second pass of this phase only handed over: the counter dropped once.
    EXPECT_EQ(DollOf(kPlayer).field_protect_turns, 2);
    EXPECT_EQ(send_out_redecide_order, 0);
}

TEST_F(EndOfTurn, AMenuClosedWithoutAChoiceOpensAgain) {
    Given(Player({Doll().Name("ミコ"), Doll().Name("リン")}), Opponent(Doll()));
    PartyOf(kPlayer).hp = 0;
    Start();
    // The doll stays out and the menu comes back; nothing was sent in.
    EXPECT_EQ(RunWithReplacements(kNoSwitchSlot, 2), 2);
    EXPECT_TRUE(DollOf(kPlayer).out);
    EXPECT_EQ(Side(kPlayer).active_slot, 0);
}

TEST_F(EndOfTurn, AnOpponentWithNoDollToSendGivesUp) {
    Given(Player(Doll()), Opponent(Doll()));
    // With the doll out yet HP still counted on its side, the AI finds nothing to send and gives
    // up, which ends the battle.
    DollOf(kOpponent).out = 1;  // out, yet the side still counts HP: the AI finds no doll to send
    DollOf(kOpponent).in_play = 0;
    Start();
    RunEndOfTurn();
    EXPECT_EQ(peer_command.gives_up, 1);
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseResult);
    EXPECT_EQ(GetPhaseQueue()->phase[1], kPhaseLeave);
    EXPECT_EQ(GetPhaseQueue()->phase[2], kPhaseRelease);
}

TEST_F(EndOfTurn, WeatherAndTerrainRunOutOnTheirLastTurn) {
    Given(Player(Doll()), Opponent(Doll()));
    SetWeather(1);
    SetTerrain(3);
    GetFieldState()->weather_turns = 2;
    GetFieldState()->terrain_turns = 1;
    Start();
    RunEndOfTurn();
    // The weather counts from 2 to 1 and stays. The terrain, on its last turn, clears with its
    // message; the weather clears on the next run.
    EXPECT_EQ(GetFieldState()->weather, 1);
    EXPECT_EQ(+GetFieldState()->weather_turns, 1);
    EXPECT_EQ(GetFieldState()->terrain, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"地相が 元に戻った！"});
    Start();
    RunEndOfTurn();
    EXPECT_EQ(GetFieldState()->weather, 0);
    EXPECT_EQ(Messages().back(), "気象が 元に戻った！");
}

}  // namespace
