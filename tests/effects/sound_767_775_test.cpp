// The sound effects 767-775: registry rows, 767's circles, 768's hops, 770's silent shrinking hit, 771's
// restored scales, 773's marks, 774's orbit layers and 775's focus lines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_screen_tint.h"
#include "effects/sound/sound_757_766.h"
#include "effects/sound/sound_767_775.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Sound3 : public PlacedEffectTest {};

TEST_F(Sound3, RegistryRows) {
    ExpectEntries({
        {767, SkillFx767Update, nullptr, SkillFx767DrawFront, nullptr, nullptr},
        {768, SkillFx768Update, nullptr, SkillFx768DrawFront, nullptr, nullptr},
        {769, SkillFx767Update, nullptr, SkillFx769DrawFront, nullptr, nullptr},
        {770, SkillFx770Update, SkillFx760DrawBack, SkillFx762DrawFront, nullptr, nullptr},
        {771, SkillFx771Update, FxScreenTintDrawBack47, SkillFx771DrawFront, nullptr, nullptr},
        {772, SkillFx772Update, nullptr, SkillFx772DrawFront, nullptr, nullptr},
        {773, SkillFx773Update, FxScreenTintDrawBack102, SkillFx773DrawFront, SkillFx773Load, SkillFx773Unload},
        {774, SkillFx774Update, SkillFx774DrawBack, SkillFx774DrawFront, nullptr, nullptr},
        {775, SkillFx775Update, nullptr, SkillFx775DrawFront, nullptr, nullptr},
    });
}

// 767's circles show (SE 71) on phase-2 counts 30, 40 and 50 even with the ring's notes gone; each grows
// by 1/30 a call (size 1) and fades by 12 from half size: 255 - 12 j < 0 after 22 fades, and from then on
// its scale stays where it stopped. 769 draws en cell 2 where 767 draws cell 4.
TEST_F(Sound3, RingCirclesStartOnTheirCountsAndStopWhenSpent) {
    PlaceFacing(0);
    Start();
    Step(767, 0);
    StepUntilPhase(767, 0, 2);
    for (int i = 0; i < 4; ++i) {
        skill_gr_work.alpha[i] = 0.0f;      // the notes gone ...
        skill_gr_work.work_f[i] = -1000.0f;  // ... and held, so that the ring runs on
    }
    std::vector<int> starts;
    float spent_scale[3] = {-1, -1, -1};
    for (int n = 1; n <= 120; ++n) {
        Step(767, 0);
        if (Heard(71) == 1) starts.push_back(n);
        for (int k = 0; k < 3; ++k) {
            const int s = 50 + k;
            if (skill_gr_work.alpha[s] <= 0.0f && n > 30 + 10 * k) {
                if (spent_scale[k] < 0) spent_scale[k] = skill_gr_work.scale[s];
                EXPECT_EQ(skill_gr_work.scale[s], spent_scale[k]) << "circle " << k << " count " << n;
            }
        }
        if (n == 45) {
            const LayerDraw a = DrawLayer(SkillFx767DrawFront, 0);
            const LayerDraw b = DrawLayer(SkillFx769DrawFront, 0);
            ASSERT_EQ(a.draws.size(), 2u);  // circles 0 and 1; the ring notes are hidden
            EXPECT_EQ(ImageOf(a.draws[0]), "en[4]");
            EXPECT_EQ(ImageOf(b.draws[0]), "en[2]");
        }
    }
    EXPECT_EQ(starts, (std::vector<int>{30, 40, 50}));
    for (float s : spent_scale) EXPECT_GT(s, 0.5f);
}

// From its home position 768's user hops four times (9 moves each at size 1) forward, back, back and
// forward, landing on slide_y 0 each time and at slide_x 0 after the fourth; SE 28 ends phase 1 and
// marks the first three landings, the fourth is silent.
TEST_F(Sound3, UserHopsFourTimesAndLandsHome) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Doll(side).slide_x = Doll(side).slide_y = 0.0f;
        Start();
        Step(768, side);
        StepUntilPhase(768, side, 2);
        ASSERT_EQ(Heard(28), 1);
        std::vector<float> landed_x;
        std::vector<int> sounds_at_landing;
        while (skill_gr_work.phase == 2) {
            Step(768, side);
            if (Doll(side).slide_y == 0.0f) {
                const float x = Doll(side).slide_x;
                landed_x.push_back(x);
                sounds_at_landing.push_back(Heard(28));
            }
        }
        EXPECT_EQ(landed_x, (std::vector<float>{72, 0, -72, 0}));
        EXPECT_EQ(sounds_at_landing, (std::vector<int>{1, 1, 1, 0}));
    }
}

// A note of 770 that hits the target falls on by 8 a call while its scale drops by 2/15 a call to 0
// (30 calls), and nothing sounds SE 68.
TEST_F(Sound3, HitNoteShrinksWhileFallingSilently) {
    PlaceFacing(0);
    Start();
    KitTestQueueRandom({0, 0, 0, 0, 0, 0});
    Step(770, 0);
    StepUntilPhase(770, 0, 2);
    int hit_call = 0;
    for (int call = 1; call <= 119; ++call) {
        const float y = skill_gr_work.pos[1].y;
        Step(770, 0);
        EXPECT_EQ(Heard(68), 0);
        if (call > 6) {
            EXPECT_EQ(skill_gr_work.pos[1].y, y + 8.0f);
        }
        if (hit_call == 0 && skill_gr_work.work_c[1] == 1.0f) hit_call = call;
    }
    // Note 1 falls straight onto the centre (720, 400) from y 0: y 8 m on move m, within 32 from m 46.
    EXPECT_EQ(hit_call, 6 + 46);
    EXPECT_EQ(skill_gr_work.scale[1], 0.0f);
}

// 771's user ends with exactly the sprite scales saved when the effect began, whatever they became on
// the way (here moved by hand in the middle of the squash).
TEST_F(Sound3, SquashRestoresTheUsersScales) {
    PlaceFacing(0);
    Doll(0).scale_x = 1.5f;
    Doll(0).scale_y = 0.8f;
    Start();
    bool squashed = false;
    while (skill_gr_work.phase != 4) {
        Step(771, 0);
        squashed = squashed || Doll(0).scale_x < 1.45f;
        if (skill_gr_work.phase == 2 && skill_gr_work.frame == 90) {
            Doll(0).scale_x = 2.0f;
            Doll(0).scale_y = 2.0f;
        }
    }
    EXPECT_TRUE(squashed);
    EXPECT_EQ(static_cast<float>(Doll(0).scale_x), 1.5f);
    EXPECT_EQ(static_cast<float>(Doll(0).scale_y), 0.8f);
}

// 773's marks stay hidden while the red tint rises (16 calls to 102); from the 17th call mark 0 shows for
// counts 0-7 and mark 1 for counts 16-23 of a 33-count cycle, each start sounding SE 68.
TEST_F(Sound3, MarksBlinkOnlyOnceTheTintIsFull) {
    PlaceFacing(0);
    Start();
    Step(773, 0);
    for (int call = 1; call <= 16; ++call) {
        Step(773, 0);
        EXPECT_EQ(skill_gr_work.alpha[1001], 6.375f * call);
        EXPECT_EQ(skill_gr_work.alpha[50] + skill_gr_work.alpha[51], 0.0f);
        EXPECT_EQ(Heard(68), 0);
    }
    for (int f = 0; f < 64; ++f) {
        Step(773, 0);
        const int count = f % 33;
        EXPECT_EQ(skill_gr_work.alpha[50], count < 8 ? 255.0f : 0.0f) << "f " << f;
        EXPECT_EQ(skill_gr_work.alpha[51], count >= 16 && count < 24 ? 255.0f : 0.0f) << "f " << f;
        EXPECT_EQ(Heard(68), count == 0 || count == 16 ? 1 : 0) << "f " << f;
    }
    Step(773, 0);
    EXPECT_EQ(skill_gr_work.phase, 2);
    EXPECT_EQ(Heard(71), 1);
}

// 774's notes orbit by pi/60 a call from angles 0 and pi: a note is in front (layer 0) while the angle it
// is placed at is above 0 and behind below it, so note 1 goes behind as it passes the pi end of the orbit
// (x = centre - 32) and note 0 never does; after count 60 both stand and only swing.
TEST_F(Sound3, OrbitNotesChangeLayerAtTheEndsAndThenOnlySwing) {
    PlaceFacing(0);
    Start();
    Step(774, 0);
    StepUntilPhase(774, 0, 2);
    for (int n = 1; n <= 80; ++n) {
        const Vec2 before = skill_gr_work.pos[1];
        const float placed[2] = {skill_gr_work.work_a[0], skill_gr_work.work_a[1]};
        const float layer_before[2] = {skill_gr_work.work_b[0], skill_gr_work.work_b[1]};
        Step(774, 0);
        for (int i = 0; i < 2 && n < 60; ++i) {
            const float expected = placed[i] > 0.0f ? 0.0f : placed[i] < 0.0f ? 1.0f : layer_before[i];
            EXPECT_EQ(skill_gr_work.work_b[i], expected) << "note " << i << " n " << n;
            const double a = i * 3.14159265358979 + (n - 1) * 3.14159265358979 / 60;
            EXPECT_NEAR(skill_gr_work.pos[i].x, 720.0 + 32.0 * std::cos(a), 1e-3) << "note " << i << " n " << n;
        }
        if (n == 1) {
            EXPECT_EQ(skill_gr_work.work_b[1], 0.0f);  // placed at pi itself
        }
        if (n == 2) {
            EXPECT_EQ(skill_gr_work.work_b[1], 1.0f);  // past the end: behind
        }
        if (n >= 60) {
            EXPECT_EQ(skill_gr_work.pos[1].x, before.x);
            EXPECT_EQ(skill_gr_work.pos[1].y, before.y);
            if (n > 60) {
                EXPECT_NE(skill_gr_work.angle[1], 0.0f);
            }
        }
    }
    EXPECT_EQ(skill_gr_work.work_b[0], 0.0f);
    const LayerDraw back = DrawLayer(SkillFx774DrawBack, 0);
    ASSERT_EQ(back.draws.size(), 1u);
    EXPECT_EQ(ImageOf(back.draws[0]), "note2[2]");
}

// 775's focus lines show on the first call of phase 2 (count 0) for four calls, hidden for four.
TEST_F(Sound3, FocusLinesShowOnPhaseTwosFirstCall) {
    for (int side = 0; side < 2; ++side) {
        PlaceFacing(side);
        Start();
        Step(775, side);
        StepUntilPhase(775, side, 2);
        for (int f = 0; f < 12; ++f) {
            Step(775, side);
            EXPECT_EQ(skill_gr_work.alpha[1002], f % 8 < 4 ? 255.0f : 0.0f) << "f " << f;
        }
        const LayerDraw layer = DrawLayer(SkillFx775DrawFront, side);
        ASSERT_FALSE(layer.draws.empty());
        EXPECT_EQ(ImageOf(layer.draws.back()), "syuutyuusen1[0]");
        EXPECT_EQ(layer.draws.back().flip, side == 1);
    }
}

}  // namespace
