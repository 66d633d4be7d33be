// The sound effects 776-783: registry rows and layers, 776's borrowed images, 777's notes that never hit,
// 778's bounces and its end off the screen, 779/780's notes flying on after a hit, 781's last fan and
// 783's landing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/sound/sound_757_766.h"
#include "effects/sound/sound_767_775.h"
#include "effects/sound/sound_776_783.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Sound4 : public PlacedEffectTest {};

TEST_F(Sound4, RegistryRowsAndLayers) {
    ExpectEntries({
        {776, SkillFx776Update, nullptr, SkillFx776DrawFront, SkillFx773Load, nullptr},
        {777, SkillFx777Update, SkillFx777DrawBack, SkillFx777DrawFront, SkillFx777Load, SkillFx777Unload},
        {778, SkillFx778Update, nullptr, SkillFx778DrawFront, nullptr, nullptr},
        {779, SkillFx779Update, nullptr, SkillFx779DrawFront, nullptr, nullptr},
        {780, SkillFx780Update, nullptr, SkillFx780DrawFront, nullptr, nullptr},
        {781, SkillFx781Update, nullptr, SkillFx781DrawFront, nullptr, nullptr},
        {782, FxCardVolleyUpdate741, nullptr, FxSpriteListDrawFront782, nullptr, nullptr},
        {783, SkillFx783Update, nullptr, SkillFx762DrawFront, nullptr, nullptr},
    });
    ExpectBackdropMembers({{SkillFx777DrawBack, "own:shiromomo[0]", 1, 17, false}});
    // The volley layers differ only in the circle's cell: 780's is mgc6 cell 5.
    const struct {
        SkillGrDrawFn draw;
        const char* circle;
    } volleys[] = {{SkillFx777DrawFront, "mgc6[14]"}, {SkillFx779DrawFront, "mgc6[14]"},
                   {SkillFx780DrawFront, "mgc6[5]"}, {SkillFx781DrawFront, "mgc6[14]"}};
    for (const auto& v : volleys) {
        ResetSkillGrWork();
        skill_gr_work.alpha[0] = 255.0f;
        skill_gr_work.work_d[0] = 1.0f;
        skill_gr_work.work_f[0] = 3.0f;
        const LayerDraw layer = DrawLayer(v.draw, 0);
        ASSERT_EQ(layer.draws.size(), 2u);
        EXPECT_EQ(ImageOf(layer.draws[0]), v.circle);
        EXPECT_EQ(ImageOf(layer.draws[1]), "note1[2]");
    }
}

// 776 loads nothing of its own beyond 773's load: it draws 773's angry mark and 764's wave image, both
// loaded with every effect's images.
TEST_F(Sound4, AngryMarkDrawsTheImagesOfSkills773And764) {
    PlaceFacing(0);
    Start();
    Step(776, 0);
    for (int call = 0; call < 20; ++call) Step(776, 0);
    const LayerDraw layer = DrawLayer(SkillFx776DrawFront, 0);
    ASSERT_EQ(layer.draws.size(), 3u);
    EXPECT_EQ(ImageOf(layer.draws[0]), "own:ikari[0]");
    EXPECT_EQ(ImageOf(layer.draws[1]), "own:noise[0]");
    EXPECT_NE(layer.draws[0].handle, 0);
    EXPECT_NE(layer.draws[1].handle, 0);
}

// 777's notes fly straight through the target (no hit, no SE 68, no pose) and phase 2 lasts 150 counts.
TEST_F(Sound4, PictureNotesNeverHit) {
    PlaceFacing(0);
    Start();
    Step(777, 0);
    StepUntilPhase(777, 0, 2);
    int counts = 0;
    bool passed_target = false;
    while (skill_gr_work.phase == 2) {
        Step(777, 0);
        ++counts;
        EXPECT_EQ(Heard(68), 0);
        passed_target = passed_target || skill_gr_work.pos[0].x > 720.0f;
    }
    EXPECT_TRUE(passed_target);
    EXPECT_EQ(counts, 150);
    EXPECT_EQ(Doll(1).pose, 0);
}

// A note of 778 touches the target, the user and the target again: its stages run 0-1-2-3, each begun
// within 32 px of the doll touched, its flight is reversed exactly twice (stages 1 and 2) and after the
// last touch it flies on off the far edge.
TEST_F(Sound4, BouncingNoteReversesTwiceAndFliesThrough) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        Step(778, side);
        StepUntilPhase(778, side, 2);
        std::vector<float> stages = {0.0f};
        int reversals = 0;
        while (skill_gr_work.phase == 2) {
            const Vec2 v = skill_gr_work.vel[0];
            Step(778, side);
            const float stage = skill_gr_work.work_c[0];
            if (stage != stages.back()) {
                stages.push_back(stage);
                // Stages 1 and 3 begin at the target, stage 2 at the user.
                const Vec2 at = skill_gr_work.pos[0];
                const Vec2 c = DollSpriteCentre(Doll(stage == 2.0f ? side : 1 - side));
                EXPECT_LE(std::hypot(at.x - c.x, at.y - c.y), 32.0) << "stage " << stage;
            }
            const Vec2 now = skill_gr_work.vel[0];
            if (now.x == -v.x && now.x != 0.0f) ++reversals;
        }
        EXPECT_EQ(stages, (std::vector<float>{0, 1, 2, 3}));
        EXPECT_EQ(reversals, 2);
        const float x = skill_gr_work.pos[0].x - 4.0f * skill_gr_work.vel[0].x;
        EXPECT_TRUE(side == 0 ? x >= 960.0f : x < 0.0f) << x;
    }
}

// With the target beyond the right edge the notes leave the screen on their first flights, long before
// the 280-count limit; phase 2 ends one call after the call in which the last trailing point (pos - 4 vel)
// left the screen.
TEST_F(Sound4, BouncingNotesEndOneCallAfterLeavingTheScreen) {
    PlaceFacing(0);
    PlaceCentre(1, 1400.0f, 400.0f);
    Start();
    Step(778, 0);
    StepUntilPhase(778, 0, 2);
    int left_on = 0, counts = 0;
    while (skill_gr_work.phase == 2 && counts < 400) {
        Step(778, 0);
        ++counts;
        bool all_off = true;
        for (int i = 0; i < 4; ++i) {
            const float x = skill_gr_work.pos[i].x - 4.0f * skill_gr_work.vel[i].x;
            const float y = skill_gr_work.pos[i].y - 4.0f * skill_gr_work.vel[i].y;
            all_off = all_off && !(x >= 0.0f && x < 960.0f && y >= 0.0f && y < 720.0f);
        }
        if (all_off && left_on == 0) left_on = counts;
    }
    ASSERT_GT(left_on, 0);
    EXPECT_EQ(counts, left_on + 1);
    EXPECT_LT(counts, 280);
}

// 779's and 780's notes that hit the target keep flying at full opacity.
TEST_F(Sound4, WaveNotesFlyOnAfterAHit) {
    for (int id : {779, 780}) {
        SCOPED_TRACE(testing::Message() << "skill " << id);
        PlaceFacing(0);
        Doll(1).pose = 0;
        Start();
        Step(id, 0);
        StepUntilPhase(id, 0, 2);
        int hit_at = 0;
        for (int n = 1; n < 120; ++n) {
            const float x = skill_gr_work.pos[1].x;
            Step(id, 0);
            if (hit_at == 0 && skill_gr_work.work_c[1] == 1.0f) hit_at = n;
            if (hit_at != 0) {
                EXPECT_EQ(skill_gr_work.alpha[1], 255.0f) << "n " << n;
                EXPECT_GT(skill_gr_work.pos[1].x, x) << "n " << n;
            }
        }
        EXPECT_GT(hit_at, 0);
        EXPECT_EQ(Doll(1).pose, 2);
    }
}

// 781 cannot end its phase 2 early while a note of the last fan (launch 16) has not started, even with
// every launched note hit and faded; once they have started and faded it ends on the next call.
TEST_F(Sound4, LastFanKeepsTheVolleyRunning) {
    PlaceFacing(0);
    Start();
    Step(781, 0);
    StepUntilPhase(781, 0, 2);
    for (int s = 0; s < 9; ++s) {
        skill_gr_work.alpha[s] = 0.0f;
        skill_gr_work.work_c[s] = 1.0f;
    }
    skill_gr_work.frame = 10;
    Step(781, 0);
    EXPECT_EQ(skill_gr_work.frame, 11);
    skill_gr_work.frame = 17;  // every fan has started
    Step(781, 0);
    EXPECT_EQ(skill_gr_work.frame, 255);
    Step(781, 0);
    EXPECT_EQ(skill_gr_work.phase, 3);
}

// 783's notes rise in the calls f 30-59 of phase 1 and stand exactly on their resting places after the
// 60th call (f 59), 96 px over the user's centre (112 for the middle one).
TEST_F(Sound4, RisingNotesArriveExactlyOnTheSixtiethCall) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        Step(783, side);
        const float centre_y = DollSpriteCentre(Doll(side)).y;
        for (int f = 0; f < 60; ++f) {
            Step(783, side);
            for (int i = 0; i < 3; ++i) {
                const float rest = centre_y - (i == 1 ? 112.0f : 96.0f);
                if (f < 59) {
                    EXPECT_NE(skill_gr_work.pos[i].y, rest) << "f " << f;
                } else {
                    EXPECT_EQ(skill_gr_work.pos[i].y, rest);
                }
            }
        }
    }
}

}  // namespace
