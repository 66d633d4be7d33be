// Tests of the entry, recall, faint and barrier-break animations: their frame counts, the values they
// leave on the doll, the sound each requests and what a faint changes of the battle.
#include <cmath>
#include <string>

#include "app/sound.h"
#include "battle/battle_message.h"
#include "battle/entry_anims.h"
#include "battle_fixture.h"
#include "data/data_tables.h"
#include "data/doll_records.h"

namespace {

using EntryAnims = BattleRule;

constexpr double kHalfPi = 1.57079632679489661923;

// Runs an animation until it reports done; the count of calls that returned 1.
template <typename Run>
int RunToEnd(Run run) {
    int running = 0;
    while (run()) {
        ++running;
        if (running > 2000) break;
    }
    return running;
}

TEST_F(EntryAnims, EntryFliesOnTheArcGrowsAndSettles) {
    Given(Player(Doll().Elements(4)), Opponent(Doll()));
    BattleDoll& doll = DollOf(kPlayer);
    StartEntryAnim(kPlayer);
    // The arc's start: 250 px behind and 250 px above the place, drawn as a shard.
    EXPECT_NEAR(doll.slide_x, -250.0, 1e-3);
    EXPECT_NEAR(doll.slide_y, -250.0, 1e-3);
    EXPECT_EQ(shard_shown[kPlayer], 1);
    EXPECT_EQ(+doll.scale_x, 0.0f);
    EXPECT_EQ(+doll.flash1_opacity, 255.0f);
    EXPECT_EQ(+doll.pose, 1);

    // The angle needs ceil(pi/2 / 0.08) - 1 = 19 moving frames; the 20th snaps it onto the place.
    for (int k = 1; k <= 19; ++k) {
        ASSERT_EQ(RunEntryAnim(kPlayer), 1);
        const double a = -kHalfPi + 0.08 * k;
        EXPECT_NEAR(doll.slide_x, std::sin(kHalfPi - a) * 250.0 - 250.0, 0.01) << k;
        EXPECT_NEAR(doll.slide_y, std::cos(kHalfPi - a) * 250.0, 0.01) << k;
        EXPECT_EQ(shard_shown[kPlayer], 1);
    }
    ASSERT_EQ(RunEntryAnim(kPlayer), 1);
    EXPECT_EQ(shard_shown[kPlayer], 0);
    EXPECT_EQ(+doll.slide_x, 0.0f);
    EXPECT_EQ(+doll.slide_y, 0.0f);
    EXPECT_NEAR(doll.scale_x, 0.1, 1e-6);

    // Growth to 1, then the tint fades by 16, then pose 1 is kept for 30 frames and the end comes 30 later.
    int tintless_pose1 = 0;
    int tintless_pose0 = 0;
    int frames = 0;
    while (RunEntryAnim(kPlayer)) {
        if (doll.flash1_opacity == 0.0f) ++(doll.pose == 1 ? tintless_pose1 : tintless_pose0);
        ASSERT_LT(++frames, 500);
    }
    EXPECT_EQ(tintless_pose1, 30);
    EXPECT_EQ(tintless_pose0, 30);
    EXPECT_EQ(+doll.scale_x, 1.0f);
    EXPECT_EQ(+doll.scale_y, 1.0f);
    EXPECT_EQ(+doll.flash1_opacity, 0.0f);
    EXPECT_EQ(+doll.pose, 0);
    EXPECT_EQ(+doll.slide_x, 0.0f);
    // Growth by 0.1 in floats reaches 0.90000004 after 9 frames (the first counted above), within 0.1 of
    // 1, so the 10th snaps and starts the tint; 255 falls by 16 for 15 frames and snaps on the 16th,
    // which is the first of the 60 waiting frames.
    EXPECT_EQ(frames, 8 + 15 + 60);
}

TEST_F(EntryAnims, EntrySoundFollowsTheShownFormWhenTheDollHasAStyle) {
    struct Case {
        std::uint8_t own_style;
        int se;
    };
    for (const Case c : {Case{0, 56}, Case{2, 117 + 4}}) {
        Given(Player(Doll().Elements(4)), Opponent(Doll()));
        BattleDoll& doll = DollOf(kPlayer);
        doll.style = c.own_style;
        doll.display_style = 0;  // the shown form is the first, element 4
        StartEntryAnim(kPlayer);
        RunToEnd([] { return RunEntryAnim(kPlayer); });
        ASSERT_EQ(se_queue.count, 1) << int(c.own_style);
        EXPECT_EQ(se_queue.ids[0], c.se) << int(c.own_style);
    }
}

TEST_F(EntryAnims, RecallWhitensShrinksAndFliesBack) {
    Given(Player(Doll()), Opponent(Doll()));
    BattleDoll& doll = DollOf(kOpponent);
    doll.scale_x = doll.scale_y = 1.0f;
    doll.flash1_opacity = 0.0f;
    StartRecallAnim(kOpponent);
    EXPECT_EQ(+doll.flash1_colour, 0xFFFFFF);
    const int running = RunToEnd([] { return RunRecallAnim(kOpponent); });
    ASSERT_EQ(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[0], 57);
    EXPECT_EQ(+doll.flash1_opacity, 255.0f);
    EXPECT_EQ(+doll.scale_x, 0.0f);
    EXPECT_EQ(+doll.scale_y, 0.0f);
    EXPECT_EQ(shard_shown[kOpponent], 1);
    EXPECT_NEAR(doll.slide_x, -250.0, 1e-3);
    EXPECT_NEAR(doll.slide_y, -250.0, 1e-3);
    // Tint 0 -> 255 by 16: 15 frames, the 16th snaps and starts shrinking; 1 -> 0 by 0.1 in floats: 9
    // frames, the 10th snaps and starts the arc back; the arc: 19 moving frames, the 20th snaps and ends.
    EXPECT_EQ(running, 15 + 9 + 19);
}

TEST_F(EntryAnims, FaintedDollsLeaveTheBattleInTheOrderTheyFell) {
    Given(Player(Doll().Name("アカ").Ailments(3, 7)), Opponent(Doll().Name("アオ").Ailments(2)));
    ClearBattleMessageLog();
    DollOf(kPlayer).bind_turns = 3;
    DollOf(kOpponent).hold_foe = 1;
    GetBattleDollParty(DollOf(kPlayer))->status_counter = 4;

    faint_counter[kPlayer] = 0;
    ASSERT_EQ(FaintAnim(kPlayer), 1);
    EXPECT_EQ(+DollOf(kPlayer).pose, 4);
    EXPECT_EQ(+DollOf(kPlayer).bind_turns, 0);
    EXPECT_EQ(+DollOf(kOpponent).hold_foe, 0);
    EXPECT_EQ(+DollOf(kPlayer).opacity, 255.0f - 16.0f);
    ASSERT_GE(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[0], 63);
    // Until the message is gone the doll is still in the battle.
    EXPECT_EQ(+DollOf(kPlayer).out, 0);
    RunToEnd([] { return FaintAnim(kPlayer); });

    faint_counter[kOpponent] = 0;
    RunToEnd([] { return FaintAnim(kOpponent); });

    const PartyDoll* party = GetBattleDollParty(DollOf(kPlayer));
    EXPECT_EQ(+party->status1, 0);
    EXPECT_EQ(+party->status2, 0);
    EXPECT_EQ(+party->status_counter, 0);
    EXPECT_EQ(+GetBattleDollParty(DollOf(kOpponent))->status1, 0);
    for (int side : {kPlayer, kOpponent}) {
        EXPECT_EQ(+DollOf(side).out, 1);
        EXPECT_EQ(+DollOf(side).in_play, 0);
        EXPECT_EQ(+DollOf(side).pose, 0);
        EXPECT_EQ(+DollOf(side).opacity, 0.0f);
    }
    EXPECT_EQ(+DollOf(kPlayer).faint_order, 0);
    EXPECT_EQ(+DollOf(kOpponent).faint_order, 1);
    EXPECT_EQ(battle_faint_count, 2);
    ASSERT_EQ(BattleMessageLogCount(), 2);
    EXPECT_EQ(std::string(BattleMessageLogEntry(0)), "アカは 倒れた！");
    EXPECT_EQ(std::string(BattleMessageLogEntry(1)), "相手の アオは 倒れた！");
}

TEST_F(EntryAnims, BarrierBreakFadesTheRingThenClearsTheOption) {
    Given(Player(Doll()), Opponent(Doll()));
    ClearBattleMessageLog();
    BattleDoll& doll = DollOf(kOpponent);
    doll.barrier_option = 1;
    doll.barrier_option_hp = 25;
    doll.ring_size = 1.0f;
    doll.ring_opacity = 40.0f;
    faint_counter[kOpponent] = 0;
    ASSERT_EQ(BarrierBreakAnim(kOpponent), 1);
    EXPECT_EQ(+doll.ring_opacity, 24.0f);
    ASSERT_EQ(BarrierBreakAnim(kOpponent), 1);
    EXPECT_EQ(+doll.ring_opacity, 8.0f);
    ASSERT_EQ(BarrierBreakAnim(kOpponent), 1);
    EXPECT_EQ(+doll.ring_opacity, 0.0f);
    EXPECT_EQ(+doll.ring_size, 0.0f);
    // The option stays until its message has been shown.
    EXPECT_EQ(+doll.barrier_option, 1);
    RunToEnd([] { return BarrierBreakAnim(kOpponent); });
    EXPECT_EQ(+doll.barrier_option, 0);
    EXPECT_EQ(+doll.barrier_option_hp, 0);
    ASSERT_EQ(BattleMessageLogCount(), 1);
    EXPECT_EQ(std::string(BattleMessageLogEntry(0)), "相手の バリアオプションは 壊れた！");
}

}  // namespace
