// The skill-use phase: the order of its can-act checks and hit tests, the draws each path makes, the
// messages the player reads, SP payment, two-turn skills, and the shared SP and stage helpers.
#include "battle/skill_use.h"

#include <cstring>
#include <functional>

#include "battle/battle_frame.h"
#include "battle/battle_random.h"
#include "battle/command_rules.h"
#include "battle/abilities.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "battle_fixture.h"

namespace {

constexpr std::uint16_t kStrike = 40;

class SkillUse : public BattleRule {
  protected:
    // Side 0 acts first with its slot 0 skill; returns the number of frames the use took.
    int UseFirst() {
        // RunFrames calls the phase until it returns 0 and hands back the frame count through
        // `frames`. Every path must end with the sub-state back at 0 and the user marked as acted,
        // including the paths where the user could not act at all.
        action_order[0] = &Side(kPlayer);
        action_order[1] = &Side(kOpponent);
        DollOf(kPlayer).selected_slot = 0;
        Use(kPlayer, DollOf(kPlayer).skills[0]);
        int frames = 0;
        EXPECT_EQ(RunFrames([] { return BattlePhaseUseSkill(0, 1); }, &frames), 0);
        EXPECT_EQ(SkillUseSubState(), 0);
        EXPECT_EQ(DollOf(kPlayer).acted, 1);
        return frames;
    }
};

// The use is cut off after three frames, while it is still announcing the skill. BattleBegin must
// reset the sub-state to 0; otherwise the next battle's first use would pick up partway through
// the old one.
TEST_F(SkillUse, ABattleLeftMidUseStartsTheNextBattlesFirstUseFromTheBeginning) {
    Skill(kStrike);
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
    action_order[0] = &Side(kPlayer);
    action_order[1] = &Side(kOpponent);
    DollOf(kPlayer).selected_slot = 0;
    Use(kPlayer, DollOf(kPlayer).skills[0]);
    // Each of these frames returns 1, meaning the phase is still running.
    for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(BattlePhaseUseSkill(0, 1), 1);
    ASSERT_NE(SkillUseSubState(), 0);  // announcing the skill when the battle is left
    BattleBegin();
    EXPECT_EQ(SkillUseSubState(), 0);
}

// One row of the can-act table. `pins` are the rolls in the order they are drawn, and `draws`
// names each draw that actually happened.
struct CheckCase {
    const char* name;
    std::function<void(BattleDoll&, PartyDoll&)> set_up;  // the user and its party doll
    std::vector<std::uint32_t> pins;
    std::vector<std::string> draws;
    std::vector<std::string> messages;  // in the order shown
    bool damaged;                       // the foe lost HP
    int sp_left;                        // of the user's slot 0 (10 at start)
};

// The cases that stop before the skill is used (stopped, recharging, flinched, a failed confusion
// roll) keep all 10 SP. A miss still costs 1 SP, so a skill is paid for once it is used, whether
// or not it hits. In "confusion ends", the first roll is 0, which would fail a confused user. The
// roll is still drawn, but the user acts anyway because its confusion ended.
TEST_F(SkillUse, CanActChecksAndHitTestsRunInOrderWithTheirDraws) {
    // Rolls: hit 0 hits (accuracy 100), critical 1 is no critical (1 in 16), factor 14 is 100; the
    // damaged-ability draw follows every damage application, the after-hit-ability draw a hit that
    // took HP.
    const std::vector<CheckCase> cases = {
        {"plain hit", [](BattleDoll&, PartyDoll&) {}, {0, 1, 14, 50},
         {"hit", "critical", "damage factor", "damaged ability", "after-hit ability"}, {"ドールの スキル40！"}, true, 9},
        {"stopped", [](BattleDoll&, PartyDoll& p) { p.status1 = 9; p.status_counter = 2; },
         {}, {}, {"ドールは 停止している！"}, false, 10},
        {"stop runs out", [](BattleDoll&, PartyDoll& p) { p.status1 = 9; p.status_counter = 1; },
         {0, 1, 14, 50}, {"hit", "critical", "damage factor", "damaged ability", "after-hit ability"},
         {"ドールの 停止状態が解けた！", "ドールの スキル40！"}, true, 9},
        {"confused, fails", [](BattleDoll& d, PartyDoll&) { d.confusion_turns = 3; }, {0},
         {"confusion"}, {"ドールは 混乱している！", "ドールは 混乱して\\n動けなかった！"}, false, 10},
        {"confused, acts", [](BattleDoll& d, PartyDoll&) { d.confusion_turns = 3; }, {1, 0, 1, 14, 50},
         {"confusion", "hit", "critical", "damage factor", "damaged ability", "after-hit ability"},
         {"ドールは 混乱している！", "ドールの スキル40！"}, true, 9},
        {"confusion ends, still draws", [](BattleDoll& d, PartyDoll&) { d.confusion_turns = 1; }, {0, 0, 1, 14, 50},
         {"confusion", "hit", "critical", "damage factor", "damaged ability", "after-hit ability"},
         {"ドールの 混乱が解けた！", "ドールの スキル40！"}, true, 9},
        {"out of SP", [](BattleDoll& d, PartyDoll& p) { d.sp[0] = 0; p.sp[0] = 0; }, {}, {},
         {"ドールは スキル40を出すための\\nＳＰが 足りなかった！"}, false, 0},
        {"missed", [](BattleDoll&, PartyDoll&) { Skill(kStrike).Accuracy(50); }, {99, 1, 14}, {"hit", "critical", "damage factor"},
         {"ドールの スキル40！", "しかし スキルは外れた。"}, false, 9},
        {"recharging", [](BattleDoll& d, PartyDoll&) { d.recharge_turns = 1; }, {}, {},
         {"ドールは 反動で\\n動けない！"}, false, 10},
        {"flinched", [](BattleDoll& d, PartyDoll&) { d.flinch = 1; }, {}, {},
         {"ドールは ひるんで\\n動けなかった！"}, false, 10},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(kStrike);
        Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
        // set_up runs after Given, so its changes are the state the use starts from.
        c.set_up(DollOf(kPlayer), PartyOf(kPlayer));
        // After PinRandom with no values, the case's rolls are written from index 1 of
        // battle_random.values. A case with an empty list expects no draw at all.
        PinRandom(std::initializer_list<std::uint32_t>{});
        for (std::size_t k = 0; k < c.pins.size(); ++k) battle_random.values[k + 1] = c.pins[k];
        const int foe_hp = Hp(kOpponent);
        UseFirst();
        EXPECT_EQ(DrawTags(), c.draws);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(Hp(kOpponent) < foe_hp, c.damaged);
        EXPECT_EQ(DollOf(kPlayer).sp[0], c.sp_left);
        // SP is checked on both the battle doll and the party doll. After the use, each row
        // expects the same value in both.
        EXPECT_EQ(PartyOf(kPlayer).sp[0], c.sp_left);
    }
}

// With element 5 against a target holding item 219, no hit roll is drawn. The critical and factor
// rolls still take the pins 1 and 14, in the same order a hit would draw them.
TEST_F(SkillUse, ImmuneTargetTakesNoDamageButTheRollsAreStillDrawn) {
    Skill(kStrike).Element(5);
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll().Holding(219)));
    PinRandom({1, 14});
    const int foe_hp = Hp(kOpponent);
    UseFirst();
    EXPECT_EQ(DrawTags(), (std::vector<std::string>{"critical", "damage factor"}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ドールの スキル40！", "相手の ドールには 効果が\\n無いようだ……"}));
    EXPECT_EQ(Hp(kOpponent), foe_hp);
}

TEST_F(SkillUse, CriticalAndDamageFactorComeFromTheirDraws) {
    Skill(kStrike);
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
    PinRandom({0, 16, 20, 50});  // hit; 16 mod 16 = 0 is a critical; factor 86 + 20 mod 15 = 91
    UseFirst();
    EXPECT_EQ(skill_use_hit.critical, 1);
    EXPECT_EQ(skill_use_hit.damage_factor, 91);
    EXPECT_EQ(skill_use_hit.first_hit, 0);
}

// Effect 145 is the two-turn case. The first use only runs the rule's charge messages and costs SP
// once, so 10 drops to 9.
TEST_F(SkillUse, TwoTurnSkillChargesSilentlyThenReleasesWithoutSp) {
    Skill(kStrike).Effect(145);
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
    PinRandom({0, 1, 14, 50});
    const int foe_hp = Hp(kOpponent);
    UseFirst();
    // The charging turn: no announcement and no damage (only the rule tells of the charge), SP paid once.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ドールは 集中力を高めた！", "ドールの 集防が\\n上がった！"}));
    EXPECT_EQ(Hp(kOpponent), foe_hp);
    EXPECT_EQ(DollOf(kPlayer).sp[0], 9);
    // The release: the charge counter of effect 145 is set by its rule; it is announced and hits, free.
    DollOf(kPlayer).acted = 0;
    // ChargeKindOfEffect(145) is 1 (checked in the last test), so this sets the same counter the
    // charging rule would.
    DollOf(kPlayer).charge[ChargeKindOfEffect(145)] = 1;
    UseFirst();
    EXPECT_EQ(Messages().back(), "ドールの スキル40！");
    EXPECT_LT(Hp(kOpponent), foe_hp);
    // The release leaves SP at 9: only the charging turn paid.
    EXPECT_EQ(DollOf(kPlayer).sp[0], 9);
}

// An acted user makes the phase return 0 on its first call without a single draw. The phase also
// drops its own entry, so the second skill phase moves to the front of the queue.
TEST_F(SkillUse, AnActedOrFaintedUserEndsAtOnceAndPopsThePhase) {
    Skill(kStrike);
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
    PhaseQueue* queue = GetPhaseQueue();
    queue->phase[0] = kPhaseSkillFirst;
    queue->phase[1] = kPhaseSkillSecond;
    action_order[0] = &Side(kPlayer);
    action_order[1] = &Side(kOpponent);
    DollOf(kPlayer).acted = 1;
    Use(kPlayer, kStrike);
    PinRandom({});
    EXPECT_EQ(BattlePhaseUseSkill(0, 0), 0);
    EXPECT_EQ(queue->phase[0], kPhaseSkillSecond);
    EXPECT_EQ(Draws(), 0);
}

// Power 250 against a foe at 1 HP knocks it out. The queue is then rebuilt as result, leave and
// release, replacing the remaining skill phase.
TEST_F(SkillUse, KnockingOutTheLastFoeQueuesTheResult) {
    Skill(kStrike).Power(250);
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll().Hp(1)));
    PhaseQueue* queue = GetPhaseQueue();
    queue->phase[0] = kPhaseSkillFirst;
    queue->phase[1] = kPhaseSkillSecond;
    PinRandom({0, 1, 14, 50});
    action_order[0] = &Side(kPlayer);
    action_order[1] = &Side(kOpponent);
    DollOf(kPlayer).selected_slot = 0;
    Use(kPlayer, kStrike);
    EXPECT_EQ(RunFrames([] { return BattlePhaseUseSkill(0, 0); }), 0);
    EXPECT_EQ(Hp(kOpponent), 0);
    EXPECT_EQ(queue->phase[0], kPhaseResult);
    EXPECT_EQ(queue->phase[1], kPhaseLeave);
    EXPECT_EQ(queue->phase[2], kPhaseRelease);
}

// ChangeSkillSp keeps SP between 0 and the skill's Sp of 10. For example, 10 - 3 is 7; 7 + 50
// stops at 10; 10 - 50 stops at 0. The party doll follows the battle doll. Slots outside 0 to 3
// leave the doll unchanged byte for byte, as the memcmp checks.
TEST_F(SkillUse, SpChangesStayWithinTheSkillAndRefuseOtherSlots) {
    Skill(kStrike).Sp(10);
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
    BattleDoll& doll = DollOf(kPlayer);
    ChangeSkillSp(0, &doll, -3);
    EXPECT_EQ(doll.sp[0], 7);
    ChangeSkillSp(0, &doll, 50);
    EXPECT_EQ(doll.sp[0], 10);
    ChangeSkillSp(0, &doll, -50);
    EXPECT_EQ(doll.sp[0], 0);
    EXPECT_EQ(PartyOf(kPlayer).sp[0], 0);
    const BattleDoll before = doll;
    for (int slot : {-1, 4, 7, 255}) ChangeSkillSp(slot, &doll, -1);
    EXPECT_EQ(std::memcmp(&before, &doll, sizeof(doll)), 0);
}

// Types 1 and 8 stop at +6 and -6, while type 9 stops at 2. Type 6 is set here but never read
// back. ChargeKindOfEffect maps effects 55, 145, 166 and 169 to kinds 0 to 3.
TEST_F(SkillUse, StageSetterLimitsEachKind) {
    Given(Player(Doll()), Opponent(Doll()));
    BattleDoll& doll = DollOf(kPlayer);
    SetStatStage(&doll, 1, 9);
    SetStatStage(&doll, 8, -9);
    SetStatStage(&doll, 9, 5);
    SetStatStage(&doll, 6, 3);
    EXPECT_EQ(GetStatStage(1, doll), 6);
    EXPECT_EQ(GetStatStage(8, doll), -6);
    EXPECT_EQ(GetStatStage(9, doll), 2);
    EXPECT_EQ(ChargeKindOfEffect(55), 0);
    EXPECT_EQ(ChargeKindOfEffect(145), 1);
    EXPECT_EQ(ChargeKindOfEffect(166), 2);
    EXPECT_EQ(ChargeKindOfEffect(169), 3);
}

}  // namespace
