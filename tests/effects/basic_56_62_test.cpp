// The support effects 56-62: registration, the diamond stream's launch order, the turning fan's
// unlaunched and spent diamonds, the beams' timed pose, the card ring's darkening and the two ring
// effects on one update.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/basic/skill_fx_56_62.h"
#include "effects/core/battle_placement.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/skill_gr.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

class Basic56To62 : public EffectTest {};

TEST_F(Basic56To62, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {56, SkillFx56Update, nullptr, FxSpriteListDrawFront56, nullptr, nullptr},
        {57, SkillFx57Update, nullptr, SkillFx57DrawFront, nullptr, nullptr},
        {58, FxCardVolleyUpdate58, nullptr, FxSpriteListDrawFront56, nullptr, nullptr},
        {59, SkillFx59Update, nullptr, SkillFx59DrawFront, nullptr, nullptr},
        {60, SkillFx60Update, FxScreenTintDrawBack47, SkillFx60DrawFront, nullptr, nullptr},
        {61, SkillFx61Update, SkillFx61DrawBack, SkillFx61DrawFront, nullptr, nullptr},
        {62, SkillFx61Update, SkillFx62DrawBack, SkillFx62DrawFront, nullptr, nullptr},
    });
}

// Launch frame 9 (i mod 3) + 3 row + 1: sorted by frame, 1, 4, ..., 25 come from rows 0, 1, 2, 0, ...;
// the rows stand 8 above, at and 8 below the user's height.
TEST_F(Basic56To62, DiamondsLeaveEveryThreeCallsCyclingThroughTheRows) {
    ResetSkillGrWork();
    UpdateSkillGrEffect(56, 0);
    const SkillGrWork& w = skill_gr_work;
    const float uy = DollSpriteCentre(Doll(0)).y;
    std::vector<std::pair<float, float>> launches;  // (frame, start y)
    for (int i = 0; i < 9; ++i) launches.push_back({w.work_b[i], w.pos[i].y});
    std::sort(launches.begin(), launches.end());
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(launches[k].first, 1.0f + 3 * k) << k;
        EXPECT_FLOAT_EQ(launches[k].second, uy - 8.0f + 8.0f * (k % 3)) << k;
    }
}

// Diamonds show from flight frame 1; one that strikes is hidden for good. A target placed on the fan's
// start point is struck by every diamond on frame 1 (they move 3 px first): after that nothing of the
// fan is ever drawn again, although the dash on frame 25 would move them on.
TEST_F(Basic56To62, FanDiamondsThatStrikeEarlyNeverShowAgain) {
    Doll(1).slide_x = 960.0f - 180.0f - 212.0f;  // the target's point at x 212, the fan's start
    Doll(1).slide_y = DollSpriteCentre(Doll(0)).y - DollSpriteCentre(Doll(1)).y;
    const EffectTrace trace = RunEffect(57, 0);
    EXPECT_EQ(trace.calls[15].target_pose, 0);
    EXPECT_EQ(trace.calls[16].target_pose, 2);
    for (std::size_t n = 16; n < trace.calls.size(); ++n)
        for (const KitDrawRecord& r : trace.calls[n].front)
            EXPECT_FALSE(r.op == KitOp::Rotated && HandleName(r.handle) == "hisigata[0]") << n + 1;
}

// The beams' hit is timed: flight frame 10 (call 26), wherever the target stands.
TEST_F(Basic56To62, SweepingBeamsPoseTheTargetOnFrameTen) {
    Doll(1).slide_y = -2000.0f;
    const EffectTrace trace = RunEffect(59, 0);
    EXPECT_EQ(trace.calls[24].target_pose, 0);
    EXPECT_EQ(trace.calls[25].target_pose, 2);
}

// The darkening rises 4 a call while the cards appear (calls 2-64) and peaks at 64, then falls 4 a call
// while they fade (67-98).
TEST_F(Basic56To62, CardRingDarkensToSixtyFourAndBack) {
    const EffectTrace trace = RunEffect(60, 1);
    int peak = 0;
    for (const EffectCall& call : trace.calls)
        for (const KitDrawRecord& r : call.back)
            if (r.op == KitOp::Image) peak = std::max(peak, r.blend_param);
    EXPECT_EQ(peak, 64);
    auto strength = [&](int call) {
        for (const KitDrawRecord& r : trace.calls[call - 1].back)
            if (r.op == KitOp::Image) return r.blend_param;
        return -1;
    };
    EXPECT_EQ(strength(2), 4);
    EXPECT_EQ(strength(17), 64);
    EXPECT_EQ(strength(67), 60);
    EXPECT_EQ(strength(82), 0);
}

// One update: the same slots drawn by both; only the kabe cells differ (1 and 0, or 3 and 2).
TEST_F(Basic56To62, RingsAroundTheUserDifferOnlyInTheirCells) {
    const EffectTrace a = RunEffect(61, 0);
    const EffectTrace b = RunEffect(62, 0);
    ASSERT_EQ(a.calls.size(), b.calls.size());
    const EffectCall& ca = a.calls[40];
    const EffectCall& cb = b.calls[40];
    std::vector<DrawRow> back_a = DrawRows(ca.back), back_b = DrawRows(cb.back);
    std::vector<DrawRow> front_a = DrawRows(ca.front), front_b = DrawRows(cb.front);
    ASSERT_EQ(back_a.size(), 5u);  // the circle and four rings
    ASSERT_EQ(front_a.size(), 4u);
    for (std::size_t k = 1; k < back_a.size(); ++k) {
        EXPECT_EQ(back_a[k].image, "kabe[1]");
        EXPECT_EQ(back_b[k].image, "kabe[3]");
        back_b[k].image = back_a[k].image;
    }
    for (std::size_t k = 0; k < front_a.size(); ++k) {
        EXPECT_EQ(front_a[k].image, "kabe[0]");
        EXPECT_EQ(front_b[k].image, "kabe[2]");
        front_b[k].image = front_a[k].image;
    }
    EXPECT_EQ(back_a, back_b);
    EXPECT_EQ(front_a, front_b);
}

}  // namespace
