// The dark effects 501-508: registry rows and shared layers, the dusk's beam starts, one launch sound per
// orb pair and randoms drawn only at set-up, the dark beam's hit window, the orbs that release the next
// and blacken the target, the homing orbs' last stage, single hit sounds and the poses left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/dark/dark_501_508.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Dark1 : public PlacedEffectTest {
  protected:
    void RestPoses() { Doll(0).pose = Doll(1).pose = 0; }
    // Runs `id` to its end from side 0; the number of calls.
    int RunToEnd(int id) {
        int calls = 1;
        while (Step(id, 0) != 0) ++calls;
        return calls;
    }
};

TEST_F(Dark1, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {501, SkillFx501Update, SkillFx501DrawBack, SkillFx501DrawFront, SkillFx501Load, SkillFx501Unload},
        {502, SkillFx502Update, nullptr, SkillFx502DrawFront, nullptr, nullptr},
        {503, SkillFx503Update, nullptr, SkillFx503DrawFront, nullptr, nullptr},
        {504, SkillFx504Update, nullptr, SkillFx504DrawFront, nullptr, nullptr},
        {505, SkillFx505Update, nullptr, SkillFx505DrawFront, nullptr, nullptr},
        {506, SkillFx506Update, SkillFx506DrawBack, SkillFx506DrawFront, SkillFx506Load, SkillFx506Unload},
        {507, SkillFx507Update, nullptr, SkillFx507DrawFront, SkillFx507Load, SkillFx507Unload},
        {508, SkillFx508Update, nullptr, SkillFx508DrawFront, nullptr, nullptr},
    });
    ExpectBackdropMembers({{SkillFx501DrawBack, "own:yoiyami[0]", 1, 17, false}});
    ExpectSpriteRowMembers({
        {SkillFx506DrawFront, "oodama2", 9, 1, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone},
    });
}

// The dark circle routine: the standing circle subtractive at 255, then the row: 503 turned and mirrored
// on side 1 at 18, 505 nine orbs at 18, 508 three bullets subtractive.
TEST_F(Dark1, DarkCircleLayersDrawTheCircleSubtractiveUnderTheirRows) {
    struct Case {
        SkillGrDrawFn draw;
        int slots;
        const char* image;
        int blend;
        bool turned_and_mirrored;
    } cases[] = {{SkillFx503DrawFront, 3, "oodama2[9]", 18, true},
                 {SkillFx505DrawFront, 9, "en[1]", 18, false},
                 {SkillFx508DrawFront, 3, "tyuudama[9]", 19, false}};
    for (const Case& c : cases)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << c.image << " side " << side);
            Start();
            skill_gr_work.scale[kSlotCircle] = 32.0f;
            for (int i = 0; i <= c.slots; ++i) {
                skill_gr_work.alpha[i] = 200.0f;
                skill_gr_work.angle[i] = 0.5f;
            }
            const LayerDraw layer = DrawLayer(c.draw, side);
            ASSERT_EQ(layer.draws.size(), static_cast<size_t>(c.slots + 1));
            EXPECT_EQ(ImageOf(layer.draws[0]), "mgc6[9]");
            EXPECT_EQ(layer.draws[0].blend_mode, 19);
            EXPECT_EQ(layer.draws[0].blend_param, 255);
            for (int i = 1; i <= c.slots; ++i) {
                const KitDrawRecord& r = layer.draws[i];
                EXPECT_EQ(ImageOf(r), c.image);
                EXPECT_EQ(r.blend_mode, c.blend);
                EXPECT_EQ(r.blend_param, 200);
                EXPECT_EQ(r.args[3], c.turned_and_mirrored ? 0.5 : 0.0);
                EXPECT_EQ(r.flip, c.turned_and_mirrored && side == 1);
            }
            EXPECT_TRUE(DrawStateRestored(layer.after));
        }
}

// Beam i first grows on phase-1 call 2i + 1; each orb pair starts on phase-2 call 5j with one SE 89;
// every random value (2 per beam, 2 per orb: 96) is drawn in the set-up call and none later: a marker
// queued behind them is the next value drawn after the set-up, and a second one after the effect.
TEST_F(Dark1, DuskBeamsOrbSoundsAndRandomsAtSetUp) {
    PlaceFacing(0);
    Start();
    std::vector<int> script(96, 3);
    script.push_back(777);
    KitTestQueueRandom(script);
    Step(501, 0);
    EXPECT_EQ(KitRandom(1000), 777);
    KitTestQueueRandom({555});
    std::vector<int> first_growth(16, -1);
    for (int k = 0; skill_gr_work.phase == 1; ++k) {
        Step(501, 0);
        for (int i = 0; i < 16; ++i)
            if (first_growth[i] < 0 && skill_gr_work.scale[i] != 0.0f) first_growth[i] = k;
    }
    for (int i = 0; i < 16; ++i) EXPECT_EQ(first_growth[i], 2 * i + 1) << "beam " << i;
    for (int f = 0; skill_gr_work.phase == 2; ++f) {
        Step(501, 0);
        EXPECT_EQ(Heard(89), f % 5 == 0 && f < 80 ? 1 : 0) << f;
    }
    while (Step(501, 0) != 0) {
    }
    EXPECT_EQ(KitRandom(1000), 555);
    RestPoses();
}

// The head is tested on phase-2 calls 29-128 only: a target of size 3 (reach 96) standing on the muzzle,
// where the head waits before it flies, is first hit on call 29, one step (64 px) on.
TEST_F(Dark1, DarkBeamHeadIsTestedOnlyWhileItFlies) {
    SetDollSizes(1, 3);
    PlaceFacing(0);
    const float muzzle_x = 240.0f + 16.0f + 64.0f + 192.0f;
    PlaceCentre(1, muzzle_x, 400.0f);
    Start();
    StepUntilPhase(502, 0, 2);
    int first_hit = -1, sets = 0;
    for (int k = 0; skill_gr_work.phase == 2; ++k) {
        Step(502, 0);
        if (Doll(1).pose == 2) {
            if (first_hit < 0) first_hit = k;
            ++sets;
            Doll(1).pose = 0;
        }
    }
    EXPECT_EQ(first_hit, 29);
    EXPECT_EQ(sets, 1);
    RestPoses();
}

// A target of size 2 on orb 0's line two steps from the circle: orb 0 hits on its second move (frame 1),
// which releases orb 1 in the same call. Each hit adds 85 to the target's blackening, up to 255 after
// three hits; it drains in phase 3 and is 0 at the end, with only the user's pose put back.
TEST_F(Dark1, OrbHitsReleaseTheNextAndBlackenTheTarget) {
    SetDollSizes(1, 2);
    PlaceFacing(0);
    PlaceCentre(1, 272.0f + 92.0f, 400.0f);
    Start();
    StepUntilPhase(503, 0, 2);
    Step(503, 0);
    Step(503, 0);
    EXPECT_EQ(Heard(68), 1);
    EXPECT_EQ(Heard(89), 1) << "orb 1 launched in the call of orb 0's hit";
    EXPECT_EQ(skill_gr_work.work_d[1], 1.0f);
    float strongest = 0.0f;
    std::vector<float> steps;
    float last = static_cast<float>(Doll(1).flash1_opacity);
    while (Step(503, 0) != 0) {
        const float now = static_cast<float>(Doll(1).flash1_opacity);
        if (now > last) steps.push_back(now - last);
        strongest = std::max(strongest, now);
        last = now;
    }
    for (float step : steps) EXPECT_EQ(step, 85.0f);
    EXPECT_EQ(strongest, 255.0f);
    EXPECT_EQ(static_cast<float>(Doll(1).flash1_opacity), 0.0f);
    EXPECT_EQ(Doll(0).pose, 0);
    EXPECT_EQ(Doll(1).pose, 2);
    RestPoses();
}

// Phase 3 takes one call after every orb has hit and two after the time-out, the first hiding the orbs.
TEST_F(Dark1, HomingOrbsEndOneCallAfterHitsAndTwoAfterTheTimeOut) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(504, 0, 3);
    EXPECT_EQ(StepUntilPhase(504, 0, 4), 1);
    RestPoses();
    // The target far above the screen: no orb reaches it in 240 calls.
    PlaceCentre(1, 720.0f, -20000.0f);
    Start();
    StepUntilPhase(504, 0, 3);
    EXPECT_GT(skill_gr_work.alpha[0], 0.0f);
    Step(504, 0);
    EXPECT_EQ(skill_gr_work.phase, 3);
    EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
    EXPECT_EQ(StepUntilPhase(504, 0, 4), 1);
    RestPoses();
}

// 506's orb and 507's arrow each request their hit sound once, on a target of size 3 that they touch on
// several calls; the orb vanishes at the hit, the arrow flies on. Only the user's pose is put back.
TEST_F(Dark1, HitSoundsOnlyOnTheFirstHit) {
    struct Case {
        int id, hit_se;
        bool flies_on;
        int slot;
    } cases[] = {{506, 154, false, 0}, {507, 68, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetDollSizes(1, 3);
        PlaceFacing(0);
        Start();
        int heard = 0;
        bool seen_after_hit = false;
        while (Step(c.id, 0) != 0) {
            heard += Heard(c.hit_se);
            if (heard > 0 && skill_gr_work.phase == 2 && skill_gr_work.alpha[c.slot] > 0.0f) seen_after_hit = true;
        }
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(seen_after_hit, c.flies_on);
        EXPECT_EQ(Doll(0).pose, 0);
        EXPECT_EQ(Doll(1).pose, 2);
        RestPoses();
    }
}

}  // namespace
