// Tests of the battle's status animations: how many frames each runs, the sounds they request, the
// cells they pick and the accessory sparkles' path.
#include <cmath>
#include <functional>

#include "app/sound.h"
#include "battle/battle_graphics.h"
#include "battle/battle_globals.h"
#include "battle/status_anims.h"
#include "battle_fixture.h"
#include "data/data_tables.h"

namespace {

using StatusAnims = BattleRule;

// kPi turns the burst's arc parameter into radians for std::sin and std::cos when the expected
// sparkle positions are computed below.
constexpr double kPi = 3.14159265358979323846;

// Calls `run` until it returns 0: the calls that returned 1.
int CountRunning(const std::function<int()>& run) {
    // Counts only the calls that returned 1; the call that returns 0 is not counted, so an
    // animation that ends at once counts 0.
    int running = 0;
    while (run()) {
        // The cap of 2000 makes an animation that never ends fail with a large count instead of
        // hanging the test.
        if (++running > 2000) break;
    }
    return running;
}

TEST_F(StatusAnims, FrameCountsOfEachAnimation) {
    Given(Player(Doll()), Opponent(Doll()));
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<int()> run;
        int running;
    };
    // Each start lambda resets only that animation's own counters, so the rows do not depend on
    // each other's order.
    const Case cases[] = {
        {"ailment", [] { ailment_anim_counter[1] = 0; }, [] { return RunAilmentAnim(1, 3); }, 47},
        {"seal", [] { seal_item = 532; seal_anim_counter = 0; seal_anim_alpha = 0; }, [] { return RunSealAnim(); }, 100},
        {"seal of a non-seal item", [] { seal_item = 530; seal_anim_counter = 0; }, [] { return RunSealAnim(); }, 0},
        {"recovery", [] { recovery_side = 0; recovery_kind = 1; recovery_counter = 0; }, [] { return RunRecoveryAnim(); }, 46},
        {"banner", [] { banner_counter[0] = 0; }, [] { return RunAbilityBanner(0, 0); }, 39},
    };
    for (const Case& c : cases) {
        c.start();
        EXPECT_EQ(CountRunning(c.run), c.running) << c.name;
    }
}

TEST_F(StatusAnims, AilmentCellsAndSound) {
    Given(Player(Doll()), Opponent(Doll()));
    ailment_anim_counter[0] = 0;
    ASSERT_EQ(RunAilmentAnim(0, 2), 1);
    ASSERT_EQ(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[0], 46);
    // Counter n shows cell (n / 8) mod 6 + 6a: row 2 is cells 12..17.
    const struct {
        int counter;
        int cell;
    } expected[] = {{7, 12}, {8, 13}, {40, 17}, {47, 17}};
    // After the first call the counter is 1: (1 / 8) mod 6 = 0, plus 6 x 2 = 12.
    EXPECT_EQ(ailment_anim_cell[0], 12);
    // With the first call, n = 2..47 makes 47 running calls, the ailment's frame count; the 48th
    // call returns 0 and clears the cell.
    for (int n = 2; n <= 47; ++n) {
        ASSERT_EQ(RunAilmentAnim(0, 2), 1);
        for (const auto& e : expected)
            if (e.counter == n) {
                EXPECT_EQ(ailment_anim_cell[0], e.cell) << n;
            }
    }
    EXPECT_EQ(se_queue.count, 1) << "the sound is requested on the first frame only";
    EXPECT_EQ(RunAilmentAnim(0, 2), 0);
    EXPECT_EQ(ailment_anim_cell[0], 0);
    // An ailment id past the sheet's twelve rows stays on the last row.
    ailment_anim_counter[1] = 0;
    RunAilmentAnim(1, 200);
    // Cell 66 is 6 x 11, the first cell of row 11, the last of rows 0-11, at counter 1.
    EXPECT_EQ(ailment_anim_cell[1], 66);
}

TEST_F(StatusAnims, RecoveryHoldsTwelveFramesThenFadesThenRises) {
    Given(Player(Doll()), Opponent(Doll()));
    recovery_counter = 0;
    for (int k = 0; k < 12; ++k) ASSERT_EQ(RunRecoveryAnim(), 1);
    EXPECT_EQ(recovery_alpha, 255);
    // The counter climbs one per frame while the alpha holds at 255, so twelve calls leave it at
    // 12.
    EXPECT_EQ(recovery_counter, 12);
    ASSERT_EQ(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[0], 65);
    // The fade holds the counter: 255 - 24 x 10 = 15 after 10 more frames, the 11th drops below 0.
    for (int k = 0; k < 10; ++k) ASSERT_EQ(RunRecoveryAnim(), 1);
    EXPECT_EQ(recovery_alpha, 15);
    EXPECT_EQ(recovery_counter, 12);
    // The 11th fade frame would give 15 - 24 = -9; the alpha stops at 0 and the counter moves on
    // to 13.
    ASSERT_EQ(RunRecoveryAnim(), 1);
    EXPECT_EQ(recovery_alpha, 0);
    EXPECT_EQ(recovery_counter, 13);
}

TEST_F(StatusAnims, SealFadesInHoldsAndFadesOut) {
    Given(Player(Doll()), Opponent(Doll()));
    seal_item = 531;
    seal_anim_counter = 0;
    seal_anim_alpha = 0;
    // The alpha rises 24 per frame: ten frames reach 240, and the 11th would give 264, so it stops
    // at 255.
    const int alpha_after[] = {24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 255, 255};
    for (int expected : alpha_after) {
        ASSERT_EQ(RunSealAnim(), 1);
        EXPECT_EQ(seal_anim_alpha, expected);
    }
    // Calls 13 to 90 hold at 255; the 91st call starts the fade out: 255 - 24 = 231.
    for (int k = 12; k < 90; ++k) ASSERT_EQ(RunSealAnim(), 1);
    ASSERT_EQ(RunSealAnim(), 1);
    EXPECT_EQ(seal_anim_alpha, 231);
    // Nine more calls: 231 - 9 x 24 = 15, so 12 + 78 + 1 + 9 = 100 running calls in all, as in the
    // frame-count test.
    for (int k = 0; k < 9; ++k) ASSERT_EQ(RunSealAnim(), 1);
    EXPECT_EQ(seal_anim_alpha, 15);
    EXPECT_EQ(RunSealAnim(), 0);
    EXPECT_EQ(seal_anim_alpha, 0);
}

TEST_F(StatusAnims, BannerHoldsAndPlaysOneSoundForTwoSides) {
    Given(Player(Doll()), Opponent(Doll()));
    banner_counter[0] = 0;
    banner_counter[1] = 0;
    // Both sides start in the same frame; the second call sees banner_se_played set and queues no
    // second sound.
    RunAbilityBanner(0, 1);
    RunAbilityBanner(1, 1);
    ASSERT_EQ(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[0], 42);
    EXPECT_EQ(banner_se_played, 1);
    // It starts at 1 because the first call above already counted as a running frame.
    int running = 1;
    while (RunAbilityBanner(0, 1)) ++running;
    EXPECT_EQ(running, 39);
    EXPECT_EQ(banner_counter[0], 39) << "a held banner stays fully slid in";
    EXPECT_EQ(RunAbilityBanner(0, 1), 0);
    EXPECT_EQ(banner_counter[0], 39);
}

TEST_F(StatusAnims, AccessorySparklesGatherThenBurstOnArcs) {
    Given(Player(Doll()), Opponent(Doll()));
    const DollForm& form = GetDollForm(DollOf(kOpponent).display_species, DollOf(kOpponent).display_style);
    // The const_cast writes into the shared form table so that every sparkle distance below is
    // scaled by s = 2.
    const_cast<DollForm&>(form).sprite_size = 2;
    const double s = 2.0;
    ASSERT_EQ(GetDollSpriteSize(DollOf(kOpponent)), 2.0f);
    StartAccessoryAnim(kOpponent);
    // Gathering: each frame a fifth of the distance to -32s; the distance after k frames is 64 x 0.8^k,
    // first below 1 after k = 19 frames.
    int gathering = 0;
    // 64 x 0.8^18 is about 1.15 and 64 x 0.8^19 about 0.92, so the 19th frame is the first whose
    // distance is below 1.
    double distance = 32.0 * s;
    while (distance >= 1.0) {
        ASSERT_EQ(RunAccessoryAnim(), 1);
        ++gathering;
        distance *= 0.8;
        // Within 1 of the goal the point snaps onto it.
        EXPECT_NEAR(sparkle_points[0].y, -32.0 * s + (distance < 1.0 ? 0.0 : distance), 1e-3) << gathering;
        EXPECT_EQ(acc_anim_alpha, 128);
    }
    EXPECT_EQ(gathering, 19);
    ASSERT_EQ(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[0], 8);
    // After the gathering the last point sits exactly on -32s, the same point the burst starts
    // from.
    EXPECT_EQ(sparkle_points[4].y, static_cast<float>(-32.0 * s));

    // Burst: m = 0, -1, ..., -22 return 1; m = 0 puts every point at (0, -32s).
    const double side_share[5] = {-1.0, 0.70710678, 0.0, -0.70710678, 1.0};
    for (int m = 0; m >= -22; --m) {
        ASSERT_EQ(RunAccessoryAnim(), 1) << m;
        EXPECT_EQ(acc_anim_alpha, 255);
        EXPECT_EQ(acc_anim_scale, 0.5);
        // For m = 0: r = -360, the angle is -pi, sin gives x = 0 and cos - 1 = -2 gives y = -32s;
        // m = -22 gives r = -712.
        const double r = m * 16 - 360;
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(sparkle_points[k].x, 32.0 * s * std::sin(r * kPi / 360.0) * side_share[k], 1e-3) << m << " " << k;
            EXPECT_NEAR(sparkle_points[k].y, 16.0 * s * (std::cos(r * kPi / 360.0) - 1.0), 1e-3) << m;
        }
        if (m == 0) {
            EXPECT_NEAR(sparkle_points[4].x, 0.0, 1e-3);
            EXPECT_NEAR(sparkle_points[4].y, -32.0 * s, 1e-3);
        }
    }
    // After the 23 burst frames the next call returns 0 and clears the alpha.
    EXPECT_EQ(RunAccessoryAnim(), 0);
    EXPECT_EQ(acc_anim_alpha, 0);
    // The sideways shares are sin(k x 11.25 x pi - pi / 2).
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(std::sin(k * 11.25 * kPi - kPi / 2), side_share[k], 1e-7) << k;
}

TEST_F(StatusAnims, BattleBeginLeavesEveryAnimationIdle) {
    // These values are set away from idle first, so each one is seen to be reset.
    seal_item = 531;
    recovery_counter = 3;
    banner_counter[1] = 5;
    acc_anim_alpha = 40;
    ResetStatusAnims();
    EXPECT_EQ(seal_item, 0);
    EXPECT_EQ(recovery_counter, 1024);
    EXPECT_EQ(recovery_alpha, 0);
    EXPECT_EQ(banner_counter[0], 1024);
    EXPECT_EQ(banner_counter[1], 1024);
    EXPECT_EQ(acc_anim_counter, 1024);
    EXPECT_EQ(acc_anim_alpha, 0);
}

}  // namespace
