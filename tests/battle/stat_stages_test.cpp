// Stat-stage changes: the turning and doubling abilities, the limits with their messages, the veil and
// the blocking abilities on lowerings by the other side, the answering abilities and the arrow.
#include "battle/stat_stages.h"

#include "app/sound.h"
#include "battle/battle_message.h"
#include "battle_fixture.h"

namespace {

class StageRule : public BattleRule {
  protected:
    // Runs one change to its end -> the frames it took.
    int Change(std::uint8_t type, int side, int delta, int show = 1, int animate = 0, int self = 0) {
        // Each change starts with ResetStatStageChange, just as the arrow test does before it
        // calls ChangeStatStage by hand.
        ResetStatStageChange();
        int frames = 0;
        // The arguments are type, side, delta, show, animate and self. Passing null here means no
        // completion flag is reported; the arrow test passes one and sees it set to 1.
        EXPECT_EQ(RunFrames([&] { return ChangeStatStage(type, side, static_cast<std::int8_t>(delta), show, animate, self, nullptr); },
                            &frames),
                  0);
        return frames;
    }
    int Stage(int side, std::uint8_t type) { return GetStatStage(type, DollOf(side)); }
};

// In each row, `after` is `start` plus `delta`, cut at the limit, while the message reports the
// step count that actually applied. For example, type 5 going from 1 by -3 ends at -2 with a
// three-step message. Type 1 going from 5 by +3 ends at 6, and its message shows a plain single
// rise.
TEST_F(StageRule, ChangesWithTheirMessages) {
    struct Row {
        std::uint8_t type;
        int start, delta, after;
        const char* message;
    } rows[] = {
        {1, 0, 1, 1, "ドールの 集弾が\\n上がった！"},
        {2, 0, -1, -1, "ドールの 集防が\\n下がった！"},
        {3, 0, 2, 2, "ドールの 散弾が\\n２段階 上がった！"},
        {5, 1, -3, -2, "ドールの 俊敏が\\n３段階 下がった！"},
        {1, 5, 3, 6, "ドールの 集弾が\\n上がった！"},           // only +1 fits
        {4, -5, -2, -6, "ドールの 散防が\\n下がった！"},
        {7, 6, 1, 6, "ドールの 命中は\\nもう 上がらない！"},
        {8, -6, -2, -6, "ドールの 回避は\\nもう 下がらない！"},
        {9, 1, 3, 2, "ドールの 痛烈率が\\n上がった！"},         // the critical stage stops at 2
        {9, 0, -1, 0, "ドールの 痛烈率は\\nもう 下がらない！"},  // ... and at 0
    };
    for (const Row& r : rows) {
        Given(Player(Doll().Stage(r.type, r.start)), Opponent(Doll()));
        Change(r.type, kPlayer, r.delta, 1, 0, 1);
        EXPECT_EQ(Stage(kPlayer, r.type), r.after) << "type " << int(r.type) << " from " << r.start << " by " << r.delta;
        EXPECT_EQ(Messages(), std::vector<std::string>{r.message}) << "type " << int(r.type);
    }
    // The other side's doll is named with its prefix; a refusal at the limit without `show` is silent.
    Given(Player(Doll()), Opponent(Doll().Stage(1, 6)));
    // The opponent at +6 lowers to +5. Its message begins with the other side's prefix.
    Change(1, kOpponent, -1, 1, 0, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"相手の ドールの 集弾が\\n下がった！"});
    ClearBattleMessageLog();
    AddStatStage(&DollOf(kOpponent), 12, 1);
    // The refused rise without `show` ends on its first frame.
    EXPECT_EQ(Change(1, kOpponent, 1, 0, 0, 1), 1);
    EXPECT_TRUE(Messages().empty());
    // No change at all: type 6, type 0 and a delta of 0 end at once.
    for (std::uint8_t type : {0, 6}) EXPECT_EQ(Change(type, kPlayer, 1), 1);
    // A delta of 0 also ends after one frame and logs nothing.
    EXPECT_EQ(Change(1, kPlayer, 0), 1);
    EXPECT_TRUE(Messages().empty());
}

// Ability 264 turns a -2 lowering into +2. Ability 310 doubles -2 to -4, and it also doubles the
// doll's own +1 on type 3 to +2, so it applies to rises and self changes too.
TEST_F(StageRule, TurningAndDoublingAbilities) {
    Given(Player(Doll().Ability(264)), Opponent(Doll()));
    Change(2, kPlayer, -2);
    EXPECT_EQ(Stage(kPlayer, 2), 2) << "264 turns a lowering into a rise of the same size";
    Given(Player(Doll().Ability(310)), Opponent(Doll()));
    Change(2, kPlayer, -2);
    EXPECT_EQ(Stage(kPlayer, 2), -4) << "310 doubles";
    Change(3, kPlayer, 1, 1, 0, 1);
    EXPECT_EQ(Stage(kPlayer, 3), 2);
}

// `ability` belongs to the opponent, which is the doll being changed. `foe_ability` belongs to the
// player, the side causing the change. With veil turns left, only lowerings by the other side are
// refused. Ability 261 refuses a lowering unless the lowering side also has 261. Ability 280
// silently keeps type 7 (accuracy) unless the other side has 293, and it does not protect type 8.
TEST_F(StageRule, VeilAndBlockingAbilitiesStopLoweringsByTheOtherSide) {
    struct Row {
        const char* name;
        std::uint16_t ability, foe_ability;
        std::uint8_t type;
        int veil, self, delta, after;
        std::vector<std::string> messages;
    } rows[] = {
        {"veil", 0, 0, 1, 3, 0, -1, 0, {"ドールは 純水のベールで\\n能力が 下がらない！"}},
        {"veil lets the doll lower itself", 0, 0, 1, 3, 1, -1, -1, {"相手の ドールの 集弾が\\n下がった！"}},
        {"veil lets rises through", 0, 0, 1, 3, 0, 1, 1, {"相手の ドールの 集弾が\\n上がった！"}},
        {"261", 261, 0, 3, 0, 0, -1, 0, {"ドールの 散弾は\\n下がらない！"}},
        {"261 against 261", 261, 261, 3, 0, 0, -1, -1, {"相手の ドールの 散弾が\\n下がった！"}},
        {"280 keeps accuracy", 280, 0, 7, 0, 0, -1, 0, {}},
        {"280 against 293", 280, 293, 7, 0, 0, -1, -1, {"相手の ドールの 命中が\\n下がった！"}},
        {"280 only for accuracy", 280, 0, 8, 0, 0, -1, -1, {"相手の ドールの 回避が\\n下がった！"}},
    };
    for (const Row& r : rows) {
        // The player gets `foe_ability` and the opponent gets `ability`; each change then targets
        // the opponent.
        Given(Player(Doll().Ability(r.foe_ability)), Opponent(Doll().Ability(r.ability)));
        DollOf(kOpponent).veil_turns = static_cast<std::int8_t>(r.veil);
        Change(r.type, kOpponent, r.delta, 1, 0, r.self);
        EXPECT_EQ(Stage(kOpponent, r.type), r.after) << r.name;
        EXPECT_EQ(Messages(), r.messages) << r.name;
    }
    // Without `show` the refusal is silent.
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kOpponent).veil_turns = 1;
    EXPECT_EQ(Change(1, kOpponent, -1, 0), 1);
    EXPECT_TRUE(Messages().empty());
}

// A lowering of type 5 by the other side stays at -1. Ability 262 then raises type 1 by 2, and
// ability 263 raises type 3 by 2.
TEST_F(StageRule, AnsweringAbilitiesRaiseByTwoAfterALowering) {
    for (std::uint16_t ability : {262, 263}) {
        Given(Player(Doll()), Opponent(Doll().Ability(ability)));
        Change(5, kOpponent, -1);
        const std::uint8_t raised = ability == 262 ? 1 : 3;
        EXPECT_EQ(Stage(kOpponent, 5), -1);
        EXPECT_EQ(Stage(kOpponent, raised), 2) << ability;
        EXPECT_EQ(Messages().back(), ability == 262 ? "相手の ドールの 集弾が\\n２段階 上がった！"
                                                    : "相手の ドールの 散弾が\\n２段階 上がった！");
        // Not after its own lowering, nor after a rise.
        Given(Player(Doll()), Opponent(Doll().Ability(ability)));
        // The doll's own lowering and a later rise both leave the answering stat at 0.
        Change(5, kOpponent, -1, 1, 0, 1);
        Change(5, kOpponent, 1);
        EXPECT_EQ(Stage(kOpponent, raised), 0) << ability;
    }
}

// The loop runs until ChangeStatStage returns 0, and the guard at 1000 frames stops a change that
// never ends. A lowering plays sound 59 once. The rise at the end plays 58, checked at index 1
// because the queue count is not cleared in between.
TEST_F(StageRule, ArrowRisesHoldsAndFalls) {
    Given(Player(Doll()), Opponent(Doll()));
    se_queue.count = 0;
    ResetStatStageChange();
    std::uint8_t done = 0;
    int frames = 0;
    int peak_frames = 0;
    while (ChangeStatStage(1, kPlayer, -1, 1, 1, 1, &done)) {
        ++frames;
        EXPECT_NE(stage_arrows[kPlayer].kind, 1) << "a lowering shows the down arrow";
        if (stage_arrows[kPlayer].strength == 255) ++peak_frames;
        ASSERT_LT(frames, 1000);
    }
    EXPECT_EQ(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[0], 59);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(stage_arrows[kPlayer].kind, 0);
    // 24 a frame reaches 255 on the 11th frame, which starts the 30 frames of hold.
    EXPECT_EQ(peak_frames, 31);
    Change(1, kPlayer, 2, 1, 1, 1);
    EXPECT_EQ(se_queue.ids[1], 58);
}

}  // namespace
