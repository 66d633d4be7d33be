// The illusion effects 730-742: registry rows and shared layers, 730's sliding circle, the poses 730-736
// and 742 leave alone, 732's mirrored images, 734's turn, 736's drop, splash and draw state, 737's last
// diamonds, 738's hop off the user and its waiting star, 739's early end, 740's shards and 742's swing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/illusion/illusion_730_742.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Illusion4 : public PlacedEffectTest {};

TEST_F(Illusion4, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {730, SkillFx730Update, SkillFx730DrawBack, SkillFx168DrawFront, nullptr, nullptr},
        {731, SkillFx731Update, nullptr, SkillFx731DrawFront, nullptr, nullptr},
        {732, SkillFx732Update, SkillFx732DrawBack, nullptr, SkillFx732Load, SkillFx732Unload},
        {733, SkillFx733Update, FxScreenTintDrawBack47, SkillFx733DrawFront, nullptr, nullptr},
        {734, SkillFx734Update, SkillFx734DrawBack, nullptr, SkillFx734Load, SkillFx734Unload},
        {735, SkillFx735Update, SkillFx735DrawBack, nullptr, SkillFx735Load, SkillFx735Unload},
        {736, SkillFx736Update, SkillFx736DrawBack, SkillFx736DrawFront, SkillFx736Load, SkillFx736Unload},
        {737, SkillFx737Update, nullptr, SkillFx737DrawFront, nullptr, nullptr},
        {738, SkillFx738Update, nullptr, SkillFx738DrawFront, nullptr, nullptr},
        {739, SkillFx739Update, nullptr, SkillFx739DrawFront, nullptr, nullptr},
        {740, SkillFx740Update, nullptr, SkillFx740DrawFront, nullptr, nullptr},
        {741, FxCardVolleyUpdate741, nullptr, FxSpriteListDrawFront741, nullptr, nullptr},
        {742, SkillFx742Update, nullptr, nullptr, nullptr, nullptr},
    });
    ExpectCircleAloneMembers({{SkillFx730DrawBack, CircleShape::kLying, "mgc5[2]", false}});
    ExpectSpriteRowMembers({
        {SkillFx731DrawFront, "hosi", 8, 4, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kNone},
        {SkillFx733DrawFront, "tyuudama", 8, 1, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kNone},
    });
}

// The circle stays on the user's x until its radius has reached 36 s, then moves (T.x - U.x)/60 a call
// and its 62nd move puts it exactly on the target's x.
TEST_F(Illusion4, GroundCircleSlidesOnlyOnceOpenAndLandsOnTheTarget) {
    for (int size : {1, 2})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "size " << size << " side " << side);
            SetDollSizes(size, size);
            PlaceFacing(side);
            Start();
            Step(730, side);
            const float user_x = skill_gr_work.pos[1000].x;
            int moves = 0;
            while (skill_gr_work.phase == 1) {
                const float radius_before = skill_gr_work.scale[1000];
                const float x_before = skill_gr_work.pos[1000].x;
                Step(730, side);
                if (skill_gr_work.pos[1000].x != x_before) {
                    ++moves;
                    EXPECT_EQ(skill_gr_work.scale[1000], 36.0f * size);
                    EXPECT_GE(radius_before + 3.0f * size, 36.0f * size);
                } else {
                    EXPECT_EQ(skill_gr_work.pos[1000].x, user_x);
                }
            }
            EXPECT_EQ(moves, 62);
            EXPECT_EQ(skill_gr_work.pos[1000].x, DollSpriteCentre(Doll(1 - side)).x);
        }
}

// 730-736 leave the target's pose alone; 733 and 742 never pose the user 1 but put it to 0 at their end.
TEST_F(Illusion4, PosesTheseEffectsLeaveAlone) {
    for (int id : {730, 731, 732, 733, 734, 735, 736, 742})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << id << " side " << side);
            PlaceFacing(side);
            const bool only_zero = id == 733 || id == 742;
            Doll(side).pose = only_zero ? 3 : 0;
            Doll(1 - side).pose = 0;
            const EffectTrace trace = RunEffect(id, side);
            bool user_one = false;
            int target_pose = 0;
            for (const EffectCall& call : trace.calls) {
                user_one = user_one || call.user_pose == 1;
                target_pose = std::max(target_pose, call.target_pose);
            }
            if (id <= 736) {
                EXPECT_EQ(target_pose, 0);
            }
            if (only_zero) {
                EXPECT_FALSE(user_one);
                EXPECT_EQ(trace.calls.back().user_pose, 0);
            }
        }
}

// Image 0 (beside the user) is mirrored on side 1 and image 1 (beside the target) on side 0; both cycle
// through utsushimi cells 0-4 together.
TEST_F(Illusion4, MirrorImagesFaceAwayFromEachOther) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(732, side, 2);
        for (int call = 0; call < 9; ++call) Step(732, side);  // ticks 1-9: cell 2
        const LayerDraw layer = DrawLayer(SkillFx732DrawBack, side);
        ASSERT_EQ(layer.draws.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(ImageOf(layer.draws[i]), "own:utsushimi[2]");
            EXPECT_EQ(layer.draws[i].flip, (i == 0) == (side == 1)) << "image " << i;
            EXPECT_EQ(layer.draws[i].blend_mode, 17);
        }
    }
}

// 734's emblem turns +6 degrees a call on both sides: 90 calls make +540 degrees.
TEST_F(Illusion4, EmblemTurnsTheSameWayOnBothSides) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(734, side, 3);
        EXPECT_NEAR(skill_gr_work.angle[0], 3 * kPi, 1e-4);
    }
}

// The drop stops on y = 490 - 14 t; the splash shows syusuiteki cell 1 for 3 calls and cells 2-8 for 4
// calls each (the cell is the tick / 4, truncated) and is no longer drawn once the bubbles rise.
TEST_F(Illusion4, DropStopsOnItsLineAndTheSplashRunsThroughEightCells) {
    for (int size : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        SetDollSizes(size, size);
        PlaceFacing(0);
        Start();
        StepUntilPhase(736, 0, 2);
        float lowest = 0.0f;
        std::vector<int> splash_calls(10, 0);
        for (int n = 1; n < 180; ++n) {
            Step(736, 0);
            lowest = std::max(lowest, skill_gr_work.pos[0].y);
            for (const KitDrawRecord& r : DrawLayer(SkillFx736DrawFront, 0).draws)
                for (int c = 1; c <= 8; ++c)
                    if (ImageOf(r) == "own:syusuiteki[" + std::to_string(c) + "]") ++splash_calls[c];
        }
        EXPECT_EQ(lowest, 490.0f - 14.0f * size);
        EXPECT_EQ(splash_calls, (std::vector<int>{0, 3, 4, 4, 4, 4, 4, 4, 4, 0}));
    }
}

// The drop is drawn under blend 17 at 255 and nearest sampling whatever the state before the layer.
TEST_F(Illusion4, DropDrawSetsItsOwnBlendAndSampling) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(736, 0, 2);
    Step(736, 0);
    KitSetBlendMode(19, 7);
    KitSetSamplingMode(1);
    KitRecorderTake();
    SkillFx736DrawFront(0);
    std::vector<KitDrawRecord> drop;
    for (const KitDrawRecord& r : KitRecorderTake())
        if (r.op == KitOp::Pivot) drop.push_back(r);
    ASSERT_FALSE(drop.empty());
    EXPECT_EQ(ImageOf(drop[0]), "own:syusuiteki[0]");
    EXPECT_EQ(drop[0].blend_mode, 17);
    EXPECT_EQ(drop[0].blend_param, 255);
    EXPECT_EQ(drop[0].sampling, 0);
}

// The third column of diamonds (start 17) shows on phase-2 call 16 with SE 71, counted from 0.
TEST_F(Illusion4, LastDiamondsStartOnCallSixteen) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(737, side, 2);
        for (int call = 0; call <= 16; ++call) {
            Step(737, side);
            EXPECT_EQ(skill_gr_work.alpha[2], call == 16 ? 255.0f : 0.0f) << "call " << call;
            EXPECT_EQ(Heard(71), call == 0 || call == 8 || call == 16 ? 1 : 0) << "call " << call;
        }
    }
}

// A star that bounces off the user puts the target in pose 2 in that call.
TEST_F(Illusion4, StarReachingTheUserPosesTheTarget) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        int user_bounces = 0;
        while (skill_gr_work.phase != 4) {
            float before[4];
            for (int i = 0; i < 4; ++i) before[i] = skill_gr_work.work_c[i];
            Doll(1 - side).pose = 0;
            Step(738, side);
            for (int i = 0; i < 4; ++i)
                if (before[i] == 1.0f && skill_gr_work.work_c[i] == 2.0f) {
                    ++user_bounces;
                    EXPECT_EQ(Doll(1 - side).pose, 2);
                    EXPECT_EQ(Heard(71), 1);
                }
        }
        EXPECT_EQ(user_bounces, 4);
    }
}

// A star that has not set off waits in front of the user, on screen: held back to count 250 it keeps
// phase 2 running although the other three left the screen at 233.
TEST_F(Illusion4, WaitingStarKeepsThePhaseRunning) {
    PlaceFacing(0);
    Start();
    Step(738, 0);
    skill_gr_work.work_b[3] = 250.0f;
    StepUntilPhase(738, 0, 2);
    int last = 0;
    while (skill_gr_work.phase == 2) {
        Step(738, 0);
        if (skill_gr_work.frame < 1024 && skill_gr_work.phase == 2) last = skill_gr_work.frame;
    }
    EXPECT_GT(last, 250);
}

// With a target of size 3 (reach 96 px) every orb of the fanned volleys hits and fades 16 a call; once all
// nine are 0 the phase ends before its count 60, and they are all hidden.
TEST_F(Illusion4, FannedVolleysEndEarlyWhenAllHaveFaded) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        SetDollSizes(side == 0 ? 1 : 3, side == 0 ? 3 : 1);
        PlaceFacing(side);
        Start();
        StepUntilPhase(739, side, 2);
        int calls = 0;
        while (skill_gr_work.phase == 2 && calls < 100) {
            Step(739, side);
            ++calls;
        }
        EXPECT_LT(calls, 60);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << "orb " << i;
    }
}

// Shards that have hit stay at 255 after it (holding their place while the circle closes); the last
// closing call hides them.
TEST_F(Illusion4, ShardsFlyOnVisibleUntilTheCircleHasClosed) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(740, 0, 3);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(skill_gr_work.work_c[i], 1.0f) << "shard " << i;
        EXPECT_EQ(skill_gr_work.alpha[i], 255.0f) << "shard " << i;
    }
    while (skill_gr_work.phase == 3) {
        const float x = skill_gr_work.pos[4].x;
        Step(740, 0);
        if (skill_gr_work.phase == 3) {
            EXPECT_EQ(skill_gr_work.alpha[4], 255.0f);
            EXPECT_EQ(skill_gr_work.pos[4].x, x);
        }
    }
    for (int i = 0; i < 9; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << "shard " << i;
}

// The user's sprite jumps to +128, -128 and 0, the swing 4 narrower every third call: +-12 in the last.
TEST_F(Illusion4, UserShakesWithANarrowingSwing) {
    PlaceFacing(1);
    Start();
    StepUntilPhase(742, 1, 2);
    std::vector<float> slides;
    for (int call = 0; call < 90; ++call) {
        Step(742, 1);
        slides.push_back(Doll(1).slide_x);
    }
    const std::vector<float> first = {128, -128, 0, 124, -124, 0};
    const std::vector<float> last = {12, -12, 0};
    EXPECT_EQ(std::vector<float>(slides.begin(), slides.begin() + 6), first);
    EXPECT_EQ(std::vector<float>(slides.end() - 3, slides.end()), last);
    Step(742, 1);
    Step(742, 1);
    EXPECT_EQ(float{Doll(1).slide_x}, 0.0f);
    EXPECT_EQ(Doll(1).pose, 0);
}

}  // namespace
