// The sound effects 751-756: registry rows and 756's shared layer, 751's spent rays and far notes, the
// notes' sheet row, 752's two bounces, 754's misses, 755's circle and its run-out, and 756's landing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_sprite_draws.h"
#include "effects/sound/sound_751_756.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Sound1 : public PlacedEffectTest {};

TEST_F(Sound1, RegistryRowsAndSharedLayer) {
    ExpectEntries({
        {751, SkillFx751Update, nullptr, SkillFx751DrawFront, nullptr, nullptr},
        {752, SkillFx752Update, nullptr, SkillFx752DrawFront, nullptr, nullptr},
        {753, SkillFx753Update, nullptr, SkillFx753DrawFront, nullptr, nullptr},
        {754, SkillFx754Update, nullptr, SkillFx754DrawFront, nullptr, nullptr},
        {755, SkillFx755Update, nullptr, SkillFx755DrawFront, nullptr, nullptr},
        {756, SkillFx756Update, nullptr, SkillFx756DrawFront, SkillFx756Load, SkillFx756Unload},
    });
    ExpectSpriteRowMembers({
        {SkillFx756DrawFront, "own:ultrahightone", 0, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone},
    });
}

// 751's randoms: per ray its angle and width, then per note its row (y = target + 40 - 16 r) and sheet.
std::vector<int> Script751(int note_row) {
    std::vector<int> r;
    for (int j = 0; j < 16; ++j) r.insert(r.end(), {45 * j, 10});
    for (int k = 0; k < 10; ++k) r.insert(r.end(), {note_row, k % 2});
    return r;
}

// A ray that has run into the centre stays at scale 0 (so draws nothing) for the rest of the effect,
// and each note's sheet is the one its random chose (sheet 1 for 0, sheet 2 for 1), cell 2.
TEST_F(Sound1, SpentRaysStayHiddenAndNotesUseTheirRandomSheet) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        KitTestQueueRandom(Script751(0));
        Step(751, side);
        StepUntilPhase(751, side, 2);
        int calls = 0;
        while (skill_gr_work.phase != 4 && calls++ < 400) {
            Step(751, side);
            const LayerDraw layer = DrawLayer(SkillFx751DrawFront, side);
            int rays = 0, notes = 0;
            for (const KitDrawRecord& r : layer.draws) {
                const std::string image = ImageOf(r);
                if (r.op == KitOp::Pivot && image == "laser[2]") {
                    ++rays;
                    ASSERT_EQ(r.args[4], 0.0) << "a spent ray shows again";
                }
                // Notes set off in slot order, so the n-th note drawn is note n.
                if (image.rfind("note", 0) == 0) {
                    EXPECT_EQ(image, notes % 2 == 0 ? "note1[2]" : "note2[2]") << "note " << notes;
                    ++notes;
                }
            }
            EXPECT_EQ(rays, 16);
        }
    }
}

// Notes 40 px above the target's centre pass wide of its 32-px reach and never request SE 68; notes
// 8 px off its centre each hit once (ten requests in all), and the target keeps pose 2 afterwards.
TEST_F(Sound1, OnlyNotesThatReachTheTargetSoundTheHit) {
    struct Case {
        int note_row;  // y = 400 + 40 - 16 row
        int hits;
    };
    for (const Case c : {Case{7, 0}, Case{2, 10}})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "row " << c.note_row << " side " << side);
            Doll(0).pose = Doll(1).pose = 0;
            PlaceFacing(side);
            EffectRunOptions options;
            options.random = Script751(c.note_row);
            const EffectTrace trace = RunEffect(751, side, options);
            int hits = 0;
            for (const EffectCall& call : trace.calls)
                hits += static_cast<int>(std::count(call.sounds.begin(), call.sounds.end(), 68));
            EXPECT_EQ(hits, c.hits);
            EXPECT_EQ(trace.calls.back().target_pose, 2);
        }
}

// Every note of 752 falls onto the target's centre (offset random 15): it bounces once off the target and
// once off the ground, so its fall is reversed exactly twice; each small note's hit sounds SE 159 once
// and the large note's hit is silent.
TEST_F(Sound1, RainNotesBounceOnceOffTheTargetAndOnceOffTheGround) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        std::vector<int> script;
        for (int i = 0; i < 13; ++i) script.insert(script.end(), {15, 0, 3});
        KitTestQueueRandom(script);
        const int slots[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100};
        int reversals[13] = {};
        float before[13] = {};
        int hit_sounds = 0;
        while (skill_gr_work.phase != 4) {
            Step(752, side);
            hit_sounds += Heard(159);
            for (int n = 0; n < 13; ++n) {
                const float vy = skill_gr_work.vel[slots[n]].y;
                if (vy < before[n]) ++reversals[n];
                before[n] = vy;
            }
        }
        for (int n = 0; n < 13; ++n) EXPECT_EQ(reversals[n], 2) << "slot " << slots[n];
        EXPECT_EQ(hit_sounds, 12);
    }
}

// Once the notes have set off, the target moves out of their way: they miss, stay at alpha 255 and
// phase 2 runs its full 240 calls (the 241st moves on).
TEST_F(Sound1, NotesThatMissKeepFlyingUntilTheLastCall) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        Step(754, side);
        StepUntilPhase(754, side, 2);
        PlaceCentre(1 - side, 480.0f + 240.0f * (side == 0 ? 1.0f : -1.0f), 900.0f);
        int calls = 0;
        while (skill_gr_work.phase == 2) {
            Step(754, side);
            ++calls;
            EXPECT_EQ(Heard(68), 0);
        }
        EXPECT_EQ(calls, 241);
        for (int s = 50; s < 60; ++s) EXPECT_EQ(skill_gr_work.alpha[s], 255.0f) << "note " << s;
    }
}

// With all eight ring notes winding in, the circle grows by 8 x 0.75 = 6 a call: 6 n after n calls, 192 after
// 32; the 33rd call passes 192, so every note vanishes there, and no sound marks the burst.
TEST_F(Sound1, RingCircleGrowsSixACallAndTheNotesVanishSilently) {
    PlaceFacing(0);
    Start();
    Step(755, 0);
    while (skill_gr_work.work_c[0] != 2.0f) Step(755, 0);
    for (int n = 1; n <= 33; ++n) {
        SCOPED_TRACE(testing::Message() << "growth call " << n);
        Step(755, 0);
        EXPECT_EQ(skill_gr_work.scale[1000], std::min(6.0f * n, 192.0f));
        EXPECT_EQ(Heard(74), n == 1 ? 1 : 0);
        if (n == 33) {
            EXPECT_TRUE(sounds.empty());
        }
        for (int j = 0; j < 8; ++j) EXPECT_EQ(skill_gr_work.alpha[j], n == 33 ? 0.0f : 255.0f) << "note " << j;
    }
}

// Phase 2 running out at its 280th count hands over in the same call: the circle shrinks by 12 a call.
TEST_F(Sound1, RingRunningOutShrinksTheCircleByTwelve) {
    PlaceFacing(0);
    Start();
    Step(755, 0);
    StepUntilPhase(755, 0, 2);
    skill_gr_work.frame = 279;
    skill_gr_work.scale[1000] = 100.0f;
    const float expected[] = {88, 76, 64, 52, 40, 28, 16, 4, 0};
    for (float r : expected) {
        Step(755, 0);
        EXPECT_EQ(skill_gr_work.phase, r == 0 ? 4 : 3);
        EXPECT_EQ(skill_gr_work.scale[1000], r);
    }
    EXPECT_EQ(Doll(0).pose, 0);
}

// The projectile lands exactly on the target's centre on its 60th move, whatever the distance.
TEST_F(Sound1, ProjectileLandsOnTheTargetCentreOnItsSixtiethMove) {
    const Vec2 targets[] = {{720, 400}, {611.3f, 137.7f}, {903.9f, 471.1f}};
    for (int side = 0; side < 2; ++side)
        for (Vec2 t : targets) {
            SCOPED_TRACE(testing::Message() << "side " << side << " target " << t.x << "," << t.y);
            PlaceFacing(side);
            PlaceCentre(1 - side, side == 0 ? t.x : 960.0f - t.x, t.y);
            Start();
            Step(756, side);
            StepUntilPhase(756, side, 2);
            const Vec2 centre = DollSpriteCentre(Doll(1 - side));
            for (int move = 1; move <= 60; ++move) {
                Step(756, side);
                const Vec2 at = skill_gr_work.pos[0];
                if (move < 60) {
                    EXPECT_GT(std::hypot(at.x - centre.x, at.y - centre.y), 1.0) << "move " << move;
                } else {
                    EXPECT_EQ(at.x, centre.x);
                    EXPECT_EQ(at.y, centre.y);
                }
            }
            Step(756, side);
            EXPECT_EQ(Heard(68), 1);
            EXPECT_EQ(Doll(1 - side).pose, 2);
        }
}

}  // namespace
