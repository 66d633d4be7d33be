// The illusion effects 717-729: registry rows and shared layers, 717's sounds, hidden main orb, end and
// five circles, the user's sprite put back by 719, 720 and 727, 721's flat shadow, 722's and 725's
// landing, the emblems' turning sense, 728's unfaded image and that none of them poses the target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/illusion/illusion_717_729.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Illusion3 : public PlacedEffectTest {};

TEST_F(Illusion3, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {717, SkillFx717Update, nullptr, SkillFx717DrawFront, nullptr, nullptr},
        {718, SkillFx718Update, FxScreenTintDrawBack47, SkillFx718DrawFront, nullptr, nullptr},
        {719, SkillFx719Update, nullptr, SkillFx719DrawFront, nullptr, nullptr},
        {720, SkillFx720Update, nullptr, SkillFx720DrawFront, nullptr, nullptr},
        {721, SkillFx721Update, SkillFx721DrawBack, SkillFx721DrawFront, nullptr, nullptr},
        {722, SkillFx722Update, SkillFx722DrawBack, nullptr, nullptr, nullptr},
        {723, SkillFx723Update, nullptr, SkillFx723DrawFront, SkillFx723Load, SkillFx723Unload},
        {724, SkillFx724Update, nullptr, SkillFx724DrawFront, SkillFx724Load, SkillFx724Unload},
        {725, SkillFx722Update, SkillFx725DrawBack, nullptr, nullptr, nullptr},
        {726, SkillFx723Update, nullptr, SkillFx726DrawFront, nullptr, nullptr},
        {727, SkillFx727Update, nullptr, nullptr, nullptr, nullptr},
        {728, SkillFx728Update, FxScreenTintDrawBack47, SkillFx728DrawFront, SkillFx728Load, SkillFx728Unload},
        {729, SkillFx729Update, nullptr, SkillFx729DrawFront, nullptr, nullptr},
    });
    ExpectSpriteRowMembers({
        {SkillFx718DrawFront, "kiran", 0, 16, FxTest::kAlpha, FxGate::kNone, false, true, 18, FxCellOffset::kWorkD},
        {SkillFx720DrawFront, "kiran", 0, 6, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kWorkD},
        {SkillFx719DrawFront, "kemuridan", 0, 8, FxTest::kAlpha, FxGate::kNone, false, true, 18, FxCellOffset::kNone},
        {SkillFx723DrawFront, "own:mean", 0, 1, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone},
        {SkillFx724DrawFront, "own:crosschange", 0, 1, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone},
        {SkillFx726DrawFront, "own:mean", 1, 1, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone},
        {SkillFx729DrawFront, "own:crosschange", 0, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone},
    });
}

// Runs 717 to phase 2 from `side`; the next Step is phase-2 call 0.
class Circles717 : public Illusion3 {
  protected:
    void ToPhase2(int side) {
        PlaceFacing(side);
        Start();
        Step(717, side);
        StepUntilPhase(717, side, 2);
    }
};

// Every orb still waiting on phase-2 call 1 requests SE 74 and every orb launched requests SE 73, with
// no per-call latch: the queue, which keeps two requests of one id a frame, then holds two. The small
// orbs launch on 60 (two of them), 70 (two) and the main orb on 80 (one).
TEST_F(Circles717, EveryWaitingOrbAndEveryLaunchRequestsItsSound) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        ToPhase2(side);
        for (int c = 0; c <= 80; ++c) {
            Step(717, side);
            EXPECT_EQ(Heard(74), c == 1 ? 2 : 0) << "call " << c;
            const int launches = c == 60 || c == 70 ? 2 : c == 80 ? 1 : 0;
            EXPECT_EQ(Heard(73), launches) << "call " << c;
        }
    }
}

// The main orb's beam (cell 1) is first drawn on call 80 though the orb has grown from call 0; the four
// small tips are drawn from the first call; the five circles are slots 1000-1004 with cells 1, 7, 2, 13, 3.
TEST_F(Circles717, MainOrbHiddenUntilItsLaunchAndFiveCirclesDrawn) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        ToPhase2(side);
        for (int c = 0; c <= 80; ++c) {
            Step(717, side);
            const LayerDraw layer = DrawLayer(SkillFx717DrawFront, side);
            std::vector<std::string> circles;
            int main_beam = 0, small_ends = 0;
            for (const KitDrawRecord& r : layer.draws) {
                const std::string image = ImageOf(r);
                if (image.rfind("mgc6", 0) == 0) circles.push_back(image);
                if (image == "beamEnd[1]") ++main_beam;
                if (image.rfind("beamEnd", 0) == 0 && image != "beamEnd[1]") ++small_ends;
            }
            EXPECT_EQ(circles, (std::vector<std::string>{"mgc6[1]", "mgc6[7]", "mgc6[2]", "mgc6[13]", "mgc6[3]"}));
            EXPECT_EQ(main_beam, c < 80 ? 0 : 2) << "call " << c;
            EXPECT_EQ(small_ends, 8) << "call " << c;
        }
        EXPECT_EQ(skill_gr_work.scale[100], 6.0f);
    }
}

// The main orb shrinks by 3/16 from call 180 (6 -> 0 in 32 calls) and passes below 0 on call 212, which
// sets the counter to 1024: call 213 starts phase 3. With its launch held back to 200 it never shrinks
// and call 240 ends the phase instead.
TEST_F(Circles717, PhaseTwoEndsWhenTheMainOrbHasShrunkOrAtTwoForty) {
    struct Case {
        float main_start;
        int last_call;  // the phase-2 call that moves on to phase 3
    };
    for (const Case k : {Case{80, 213}, Case{200, 240}}) {
        SCOPED_TRACE(testing::Message() << "main orb launched at " << k.main_start);
        ToPhase2(0);
        skill_gr_work.work_d[100] = k.main_start;
        int calls = 0;
        while (skill_gr_work.phase == 2 && calls < 400) {
            Step(717, 0);
            ++calls;
        }
        EXPECT_EQ(calls - 1, k.last_call);
    }
}

// 719 and 727 leave the user's opacity at exactly 255; 727 puts its scales back to the saved 1.5; 720
// leaves the wash at 0 and white; 719 never shows slots 6 and 7.
TEST_F(Illusion3, UserSpriteIsPutBackExactly) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        BattleDoll& user = Doll(side);

        user.opacity = 255.0f;
        Start();
        while (Step(719, side) != 0) {
            EXPECT_EQ(skill_gr_work.alpha[6], 0.0f);
            EXPECT_EQ(skill_gr_work.alpha[7], 0.0f);
        }
        EXPECT_EQ(float{user.opacity}, 255.0f);

        user.scale_x = user.scale_y = 1.5f;
        Start();
        float widest = 0.0f, faintest = 255.0f;
        while (Step(727, side) != 0) {
            const float scale = user.scale_x, opacity = user.opacity;  // packed fields: copied out
            widest = std::max(widest, scale);
            faintest = std::min(faintest, opacity);
        }
        EXPECT_FLOAT_EQ(widest, 1.7f);
        EXPECT_EQ(faintest, 128.0f);
        EXPECT_EQ(float{user.scale_x}, 1.5f);
        EXPECT_EQ(float{user.scale_y}, 1.5f);
        EXPECT_EQ(float{user.opacity}, 255.0f);

        user.flash1_colour = 0;
        Start();
        while (Step(720, side) != 0) {
        }
        EXPECT_EQ(float{user.flash1_opacity}, 0.0f);
        EXPECT_EQ(std::int32_t{user.flash1_colour}, static_cast<std::int32_t>(KitPackColor(255, 255, 255)));
    }
}

// At full size (t = 1) the shadow is maru cell 6 stretched over 64 x 16 px about (720, 490).
TEST_F(Illusion3, ShadowUnderTheTargetIsSixtyFourBySixteen) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(721, 0, 2);
    EXPECT_EQ(skill_gr_work.scale[100], 1.0f);
    const LayerDraw layer = DrawLayer(SkillFx721DrawBack, 0);
    ASSERT_EQ(layer.draws.size(), 1u);
    const KitDrawRecord& r = layer.draws[0];
    EXPECT_EQ(ImageOf(r), "maru[6]");
    EXPECT_EQ(r.blend_mode, 17);
    EXPECT_EQ(r.blend_param, 255);
    EXPECT_EQ((std::vector<double>{r.args[0], r.args[1], r.args[2], r.args[3]}),
              (std::vector<double>{688, 482, 752, 498}));
}

// The circles move 480/60 = 8 px a call on phase-2 calls 0-59 only, and the call that ends the phase
// puts each exactly on the other doll's x.
TEST_F(Illusion3, CrossingCirclesStopAfterCallFiftyNineAndLandOnTheirEnds) {
    for (int id : {722, 725})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << id << " side " << side);
            const float dir = side == 0 ? 1.0f : -1.0f;
            PlaceFacing(side);
            Start();
            StepUntilPhase(id, side, 2);
            for (int f = 0; f < 90; ++f) {
                const float before = skill_gr_work.pos[0].x;
                Step(id, side);
                EXPECT_FLOAT_EQ(skill_gr_work.pos[0].x - before, f <= 59 ? 8.0f * dir : 0.0f) << "call " << f;
            }
            Step(id, side);
            EXPECT_EQ(skill_gr_work.phase, 3);
            EXPECT_EQ(skill_gr_work.pos[0].x, 480.0f + 240.0f * dir);
            EXPECT_EQ(skill_gr_work.pos[1].x, 480.0f - 240.0f * dir);
        }
}

// 723 and 726 turn by -4 degrees x dir a call, 724 by -6 degrees x dir: 90 calls make -360 and -540.
TEST_F(Illusion3, EmblemsTurnAgainstTheSide) {
    struct Case {
        int id;
        double per_call;
    };
    for (const Case c : {Case{723, kPi / 45}, Case{724, kPi / 30}, Case{726, kPi / 45}})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << c.id << " side " << side);
            const double dir = side == 0 ? 1.0 : -1.0;
            PlaceFacing(side);
            Start();
            StepUntilPhase(c.id, side, 2);
            Step(c.id, side);
            EXPECT_NEAR(skill_gr_work.angle[0], -dir * c.per_call, 1e-6);
            StepUntilPhase(c.id, side, 3);
            EXPECT_NEAR(skill_gr_work.angle[0], -dir * 90 * c.per_call, 1e-4);
        }
}

// 728's falling image keeps its full strength to the end; the rising one fades with the darkening.
TEST_F(Illusion3, DoppelgangerImageOneIsNeverFaded) {
    PlaceFacing(1);
    Start();
    while (Step(728, 1) != 0) EXPECT_EQ(skill_gr_work.alpha[1], 255.0f);
    EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
    EXPECT_EQ(skill_gr_work.pos[1].y, 8.0f * 180);
}

// None of 718-729 changes the target's pose (it stays 0 from start to end); 717 puts it in 2.
TEST_F(Illusion3, OnlyTheElementCirclesPoseTheTarget) {
    for (int id = 717; id <= 729; ++id) {
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << id << " side " << side);
            PlaceFacing(side);
            Doll(0).pose = Doll(1).pose = 0;
            const EffectTrace trace = RunEffect(id, side);
            int posed = 0;
            for (const EffectCall& call : trace.calls) posed = std::max(posed, static_cast<int>(call.target_pose));
            EXPECT_EQ(posed, id == 717 ? 2 : 0);
        }
    }
}

}  // namespace
