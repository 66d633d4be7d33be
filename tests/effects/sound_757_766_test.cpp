// The sound effects 757-766: registry rows and the shared circle layer, 757's spread and early end,
// 758's notes hidden above the screen, 760's hit before the rise, 761's hops, 762's pulse, 764's waves and
// drop, and the note layers' sheets and cells.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/sound/sound_757_766.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Sound2 : public PlacedEffectTest {};

constexpr double kPiD = 3.14159265358979323846;

TEST_F(Sound2, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {757, SkillFx757Update, nullptr, SkillFx757DrawFront, nullptr, nullptr},
        {758, SkillFx758Update, nullptr, SkillFx758DrawFront, nullptr, nullptr},
        {759, SkillFx759Update, FxScreenTintDrawBack47, SkillFx759DrawFront, nullptr, nullptr},
        {760, SkillFx760Update, SkillFx760DrawBack, SkillFx760DrawFront, nullptr, nullptr},
        {761, SkillFx761Update, FxScreenTintDrawBack318, FxSpriteListDrawFront761, nullptr, nullptr},
        {762, SkillFx762Update, SkillFx760DrawBack, SkillFx762DrawFront, nullptr, nullptr},
        {763, SkillFx763Update, nullptr, SkillFx763DrawFront, nullptr, nullptr},
        {764, SkillFx764Update, nullptr, SkillFx764DrawFront, SkillFx764Load, SkillFx764Unload},
        {765, SkillFx765Update, FxScreenTintDrawBack47, SkillFx765DrawFront, nullptr, nullptr},
        {766, SkillFx766Update, nullptr, SkillFx766DrawFront, nullptr, nullptr},
    });
    ExpectCircleAloneMembers({{SkillFx760DrawBack, CircleShape::kLying, "mgc6[14]", false}});
}

// The note layers read the sheet from work_d and the cell from work_f - 1 (757, 760, 765, 762) or draw a
// fixed cell (763: cell 2); 762's layer stops at slot 2 and 765's at slot 7.
TEST_F(Sound2, NoteLayersDrawTheirSheetAndCell) {
    struct Case {
        SkillGrDrawFn draw;
        int slots;       // notes drawn of slots 0-8
        const char* image;  // of slot 0: sheet 2, work_f 6
        bool circle;     // a circle first
    };
    const Case cases[] = {
        {SkillFx757DrawFront, 9, "note2[5]", true},  {SkillFx760DrawFront, 9, "note2[5]", false},
        {SkillFx765DrawFront, 8, "note2[5]", false}, {SkillFx762DrawFront, 3, "note2[5]", false},
        {SkillFx763DrawFront, 8, "note2[2]", false},
    };
    for (const Case& c : cases) {
        ResetSkillGrWork();
        for (int s = 0; s < 32; ++s) {
            skill_gr_work.alpha[s] = s < 9 ? 200.0f : 0.0f;
            skill_gr_work.work_d[s] = 2.0f;
            skill_gr_work.work_f[s] = 6.0f;
            skill_gr_work.scale[s] = 4.0f;
        }
        const LayerDraw layer = DrawLayer(c.draw, 0);
        ASSERT_EQ(layer.draws.size(), static_cast<std::size_t>(c.slots + (c.circle ? 1 : 0))) << c.image;
        if (c.circle) {
            EXPECT_EQ(ImageOf(layer.draws[0]), "mgc6[14]");
        }
        EXPECT_EQ(ImageOf(layer.draws.back()), c.image);
        EXPECT_TRUE(DrawStateRestored(layer.after));
    }
}

// Each note of 757 is aimed off the line to the target by S (r - 10) / 4 degrees for its random r: the
// spread is +-2.5 degrees per size unit of the target.
TEST_F(Sound2, VolleySpreadGrowsWithTheTargetSize) {
    for (int size : {1, 3})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "size " << size << " side " << side);
            SetDollSizes(side == 0 ? 1 : size, side == 0 ? size : 1);
            PlaceFacing(side);
            Start();
            std::vector<int> script;
            for (int k = 0; k < 32; ++k) script.insert(script.end(), {k % 2 == 0 ? 0 : 20, 1, 1});
            KitTestQueueRandom(script);
            Step(757, side);
            const Vec2 u = DollSpriteCentre(Doll(side));
            const Vec2 t = DollSpriteCentre(Doll(1 - side));
            const Vec2 p = {u.x + (side == 0 ? 32.0f : -32.0f), u.y};
            const double aim = std::atan2(t.y - p.y, t.x - p.x);
            for (int k = 0; k < 2; ++k) {
                const double off = (k == 0 ? -2.5 : 2.5) * size * kPiD / 180.0;
                EXPECT_NEAR(skill_gr_work.work_a[k], aim + off, 1e-5) << "note " << k;
                EXPECT_NEAR(skill_gr_work.vel[k].x, 46.0 * std::cos(aim + off), 1e-3);
            }
        }
}

// Once every note has hit and faded, 757's phase 2 ends on the next call; a single note still visible
// keeps it running.
TEST_F(Sound2, VolleyEndsOneCallAfterEveryNoteFaded) {
    for (bool one_left : {false, true}) {
        SCOPED_TRACE(one_left ? "one note left" : "all faded");
        PlaceFacing(0);
        Start();
        Step(757, 0);
        StepUntilPhase(757, 0, 2);
        for (int s = 0; s < 32; ++s) {
            skill_gr_work.work_b[s] = 0.0f;
            skill_gr_work.alpha[s] = 16.0f;
            skill_gr_work.work_c[s] = 1.0f;
        }
        skill_gr_work.frame = 40;
        if (one_left) skill_gr_work.alpha[31] = 32.0f;
        Step(757, 0);
        EXPECT_EQ(skill_gr_work.frame, one_left ? 41 : 255);
        Step(757, 0);
        EXPECT_EQ(skill_gr_work.phase, one_left ? 2 : 3);
    }
}

// 758's note 0 rises 8 a call from y 490: on its 62nd move it is at -6, above the screen, and hidden in
// that call; on its 61st (y 2) it still shows.
TEST_F(Sound2, RisingNoteIsHiddenOnTheCallItLeavesTheTop) {
    PlaceFacing(0);
    Start();
    Step(758, 0);
    StepUntilPhase(758, 0, 2);
    for (int move = 1; move <= 62; ++move) {
        Step(758, 0);
        EXPECT_EQ(skill_gr_work.pos[0].y, 490.0f - 8.0f * move);
        EXPECT_EQ(skill_gr_work.alpha[0], move < 62 ? 255.0f : 0.0f) << "move " << move;
    }
}

// A size-3 target whose centre stands 60 px above the ground has every one of 760's notes (at y 490,
// within 24 x 3 of its x) inside its 96-px reach: all twelve count as hits on phase 2's first call,
// before most have risen, with one SE 68.
TEST_F(Sound2, NotesInsideTheReachHitBeforeTheyRise) {
    SetDollSizes(1, 3);
    PlaceFacing(0);
    PlaceCentre(1, 720.0f, 430.0f);
    Start();
    Step(760, 0);
    StepUntilPhase(760, 0, 2);
    Doll(1).pose = 0;
    Step(760, 0);
    for (int s = 0; s < 12; ++s) EXPECT_EQ(skill_gr_work.work_c[s], 1.0f) << "note " << s;
    EXPECT_EQ(skill_gr_work.pos[11].y, 490.0f);
    EXPECT_EQ(Heard(68), 1);
    EXPECT_EQ(Doll(1).pose, 2);
}

// 761's target hops twice from its home height: -4S, -3S ... so after nine moves it is back at exactly 0
// (S (36 - 36)); SE 28 sounds when the hops begin and on the first landing only.
TEST_F(Sound2, TargetHopsTwiceAndLandsOnItsHomeHeight) {
    for (int size : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        SetDollSizes(1, size);
        PlaceFacing(0);
        Doll(1).slide_y = 0.0f;
        Start();
        int hop_sounds = 0, landings = 0, moves = 0;
        while (skill_gr_work.phase != 4) {
            const int phase = skill_gr_work.phase;
            const int frame = skill_gr_work.frame;
            Step(761, 0);
            hop_sounds += Heard(28);
            if (phase == 2 && frame >= 90) {
                ++moves;
                if (Doll(1).slide_y == 0.0f) {
                    ++landings;
                    EXPECT_EQ(moves, 9 * landings);
                    EXPECT_EQ(Heard(28), landings == 1 ? (moves == 1 ? 2 : 1) : 0);
                } else {
                    EXPECT_LT(Doll(1).slide_y, 0.0f);
                }
            }
        }
        EXPECT_EQ(landings, 2);
        EXPECT_EQ(hop_sounds, 2);
        EXPECT_EQ(static_cast<float>(Doll(1).slide_y), 0.0f);
    }
}

// 762's target swells by 0.2 and back twice (48 steps of 0.2 / 12: tops near saved + 0.2 after steps 12 and
// 36, back to the saved value after 24) and ends with exactly the scales it had.
TEST_F(Sound2, PulseSwellsTwiceAndRestoresTheScalesExactly) {
    PlaceFacing(0);
    Doll(1).scale_x = 1.3f;
    Doll(1).scale_y = 0.7f;
    Start();
    Step(762, 0);
    StepUntilPhase(762, 0, 2);
    while (skill_gr_work.frame < 121) Step(762, 0);
    std::vector<float> xs = {Doll(1).scale_x};  // after step 1
    while (skill_gr_work.phase == 2) {
        Step(762, 0);
        xs.push_back(Doll(1).scale_x);
    }
    ASSERT_EQ(xs.size(), 49u);  // 48 steps, then the call that restores
    EXPECT_NEAR(xs[11], 1.5f, 1e-4);
    EXPECT_NEAR(xs[23], 1.3f, 1e-4);
    EXPECT_NEAR(xs[35], 1.5f, 1e-4);
    EXPECT_NEAR(xs[47], 1.3f, 1e-4);
    EXPECT_EQ(static_cast<float>(Doll(1).scale_x), 1.3f);
    EXPECT_EQ(static_cast<float>(Doll(1).scale_y), 0.7f);
}

// 764: the waves close and reopen after every 30 steps (scale 0 at alpha 255 after phase-1 calls 30 and
// 60); the drop shows cells 0, 1, 2 for 8 calls each, three times (72 calls); wave 0 is mirrored on side 0
// and wave 1 on side 1, the drop on side 1.
TEST_F(Sound2, WavesRestartEveryThirtyCallsAndTheDropCyclesItsCells) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        Step(764, side);
        for (int call = 1; call <= 60; ++call) {
            Step(764, side);
            const bool restart = call % 30 == 0;
            EXPECT_EQ(skill_gr_work.scale[0] == 0.0f, restart) << "call " << call;
            if (restart) {
                EXPECT_EQ(skill_gr_work.alpha[1], 255.0f);
            }
            if (call == 5) {
                const LayerDraw layer = DrawLayer(SkillFx764DrawFront, side);
                ASSERT_EQ(layer.draws.size(), 2u);
                EXPECT_EQ(ImageOf(layer.draws[0]), "own:noise[0]");
                EXPECT_EQ(layer.draws[0].flip, side == 0);
                EXPECT_EQ(layer.draws[1].flip, side == 1);
            }
        }
        Step(764, side);  // the 61st call only moves on
        std::string cells;
        while (skill_gr_work.phase == 2) {
            const LayerDraw layer = DrawLayer(SkillFx764DrawFront, side);
            ASSERT_EQ(layer.draws.size(), 3u);
            const std::string drop = ImageOf(layer.draws[2]);
            cells += drop.substr(drop.size() - 2, 1);
            EXPECT_EQ(layer.draws[2].flip, side == 1);
            Step(764, side);
        }
        std::string expected;
        for (int round = 0; round < 3; ++round)
            for (char c : std::string("012")) expected += std::string(8, c);
        EXPECT_EQ(cells, expected);
    }
}

}  // namespace
