// Draw-recorder tests of the status animations' draws: what each draws where, the banner's slide and
// that every draw leaves blend 17 at 255, nearest sampling and the game buffer behind it.
#include <cstring>
#include <vector>

#include "app/main_loop_state.h"
#include "app/window.h"
#include "battle/battle_graphics.h"
#include "battle/battle_screen.h"
#include "battle/status_anims.h"
#include "screen_draw_fixture.h"
#include "kit/gfx.h"
#include "kit/test.h"

namespace {

class StatusAnimDraws : public ScreenDraws {};

TEST_F(StatusAnimDraws, IdleAnimationsDrawNothing) {
    ResetStatusAnims();
    DrawAilmentAnim();
    DrawSealAnim();
    DrawAccessoryAnim();
    DrawRecoveryAnim();
    DrawAbilityBanner();
    const auto records = TakeWithProbe();
    EXPECT_TRUE(Draws(records).empty());
    ExpectStateRestored(records, "idle");
}

TEST_F(StatusAnimDraws, EachRunningAnimationDrawsAndRestoresTheState) {
    ailment_anim_counter[1] = 0;
    RunAilmentAnim(1, 2);
    seal_item = 533;
    item_user_side = 0;
    seal_anim_counter = 0;
    seal_anim_alpha = 0;
    for (int k = 0; k < 40; ++k) RunSealAnim();
    StartAccessoryAnim(0);
    RunAccessoryAnim();
    recovery_side = 0;
    recovery_counter = 0;
    RunRecoveryAnim();
    banner_counter[0] = 0;
    RunAbilityBanner(0, 0);
    struct Case {
        const char* name;
        void (*draw)();
        int draws;
        int blend;  // of the first draw
    } cases[] = {
        {"ailment", DrawAilmentAnim, 2, 17},
        {"seal", DrawSealAnim, 1, 18},
        {"accessory", DrawAccessoryAnim, 5, 18},
        {"recovery", DrawRecoveryAnim, 1, 18},
        {"banner", DrawAbilityBanner, 2, 17},  // the test has no font: no name text
    };
    for (const Case& c : cases) {
        c.draw();
        const auto records = TakeWithProbe();
        const auto draws = Draws(records);
        ASSERT_EQ(static_cast<int>(draws.size()), c.draws) << c.name;
        EXPECT_EQ(draws.front().blend_mode, c.blend) << c.name;
        ExpectStateRestored(records, c.name);
    }
}

TEST_F(StatusAnimDraws, SealDrawsOverTheOtherSideAtItsAlphaBilinear) {
    seal_item = 531;
    item_user_side = 1;
    seal_anim_counter = 0;
    seal_anim_alpha = 0;
    for (int k = 0; k < 5; ++k) RunSealAnim();
    DrawSealAnim();
    const auto draws = Draws(TakeWithProbe());
    ASSERT_EQ(draws.size(), 1u);
    float at[2];
    GetDollSpritePos(DollOf(kPlayer), at);
    EXPECT_EQ(draws[0].blend_param, 120);
    EXPECT_EQ(draws[0].sampling, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(draws[0].args[0]), at[0]);
    EXPECT_FLOAT_EQ(static_cast<float>(draws[0].args[1]), at[1]);
}

TEST_F(StatusAnimDraws, BannerSlidesInFromEachEdge) {
    // step = max(32, (2w + 70) / 8): 33 for a 100 px name, 32 for a short one.
    const struct {
        int side, n, w, x;
    } cases[] = {
        {0, 0, 100, -412}, {0, 1, 100, -379}, {0, 8, 100, -148}, {0, 30, 100, -148},
        {1, 0, 100, 960},  {1, 1, 100, 927},  {1, 8, 100, 696},  {1, 39, 100, 696},
        {0, 8, 10, -156},  {1, 4, 10, 832},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbilityBannerX(c.side, c.n, c.w), c.x) << c.side << " " << c.n << " " << c.w;
    // The drawn banner: side 1's base mirrored into its canvas, then the canvas at scale 2 on the screen.
    banner_counter[1] = 3;
    DrawAbilityBanner();
    const auto draws = Draws(TakeWithProbe());
    // (The test has no font, so the name draws nothing.)
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].op, KitOp::Mirrored);
    EXPECT_EQ(draws[0].target, ability_banner_canvas[1]);
    EXPECT_EQ(draws[1].handle, ability_banner_canvas[1]);
    EXPECT_EQ(draws[1].target, game_buffer);
    EXPECT_EQ(static_cast<int>(draws[1].args[0]), AbilityBannerX(1, 3, 0));
    EXPECT_EQ(static_cast<int>(draws[1].args[1]), 460);
}

}  // namespace

namespace {

TEST_F(StatusAnimDraws, BattleScreenDrawsTheBannerOnDrawnFramesOnly) {
    banner_counter[0] = 5;
    banner_se_played = 1;
    draw_this_frame = 0;
    DrawBattle();
    EXPECT_TRUE(Draws(TakeWithProbe()).empty()) << "a skipped frame draws nothing";
    EXPECT_EQ(banner_se_played, 1);
    draw_this_frame = 1;
    DrawBattle();
    EXPECT_EQ(DrawsOf(TakeWithProbe(), ability_banner_canvas[0]).size(), 1u);
    EXPECT_EQ(banner_se_played, 0);
}

}  // namespace
