// The steel effects 315-321: their registry rows and beast layer, the rings of 316, the focus lines of
// 317 and 318, 318's dash, 319's flash and 320's sparkle.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/steel/steel_315_321.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Steel315 : public PlacedEffectTest {};

TEST_F(Steel315, RegistryRowsAndBeastLayer) {
    ExpectEntries({
        {315, SkillFx315Update, nullptr, SkillFx315DrawFront, nullptr, nullptr},
        {316, SkillFx316Update, nullptr, SkillFx316DrawFront, nullptr, nullptr},
        {317, SkillFx317Update, nullptr, SkillFx317DrawFront, nullptr, nullptr},
        {318, SkillFx318Update, FxScreenTintDrawBack318, SkillFx317DrawFront, nullptr, nullptr},
        {319, SkillFx319Update, nullptr, nullptr, nullptr, nullptr},
        {320, SkillFx320Update, nullptr, SkillFx320DrawFront, nullptr, nullptr},
        {321, FxGuardianBeastUpdate321, FxScreenTintDrawBack47, FxGuardianBeastDrawFront321, SkillFx321Load,
         SkillFx321Unload},
    });
    ExpectGuardianBeastDrawMembers({{FxGuardianBeastDrawFront321, "own:byakko"}});
}

// 316: ring 2 starts at frame 20: until then it keeps alpha 0 and full scale. Ring 0 shrinks by su/30
// to su/2 in 15 calls, then fades by 12 a call: below 0 on its 22nd fading call (36 calls in), after which
// its alpha keeps falling but its scale no longer shrinks.
TEST_F(Steel315, RingsWaitUnshrunkAndStopShrinkingOnceFaded) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(316, 0, 2);
    for (int f = 0; f < 20; ++f) {
        Step(316, 0);
        EXPECT_EQ(skill_gr_work.alpha[2], 0.0f);
        EXPECT_EQ(skill_gr_work.scale[2], 1.0f);
    }
    for (int f = 20; f < 50; ++f) Step(316, 0);
    EXPECT_LT(skill_gr_work.alpha[0], 0.0f);
    const float scale = skill_gr_work.scale[0];
    const float alpha = skill_gr_work.alpha[0];
    Step(316, 0);
    EXPECT_EQ(skill_gr_work.scale[0], scale);
    EXPECT_EQ(skill_gr_work.alpha[0], alpha - 12.0f);
}

// 317 counts its lines down from cell 5 and never draws cell 0; 318 counts up and draws cells 0-5.
TEST_F(Steel315, FocusLinesDrawTheirCells) {
    struct Case {
        int id;
        std::set<std::string> cells;
    } cases[] = {{317, {"syuutyuusen[1]", "syuutyuusen[2]", "syuutyuusen[3]", "syuutyuusen[4]", "syuutyuusen[5]"}},
                 {318,
                  {"syuutyuusen[0]", "syuutyuusen[1]", "syuutyuusen[2]", "syuutyuusen[3]", "syuutyuusen[4]",
                   "syuutyuusen[5]"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const EffectTrace trace = RunEffect(c.id, 0);
        std::set<std::string> drawn;
        for (const EffectCall& call : trace.calls)
            for (const DrawRow& row : DrawRows(call.front)) drawn.insert(row.image);
        EXPECT_EQ(drawn, c.cells);
    }
}

// 318: the user jumps 5 su forward on the first dash call and adds su a call: 28 su after 24 calls; phase
// 3 takes it back by su a call (0 after 28 calls) while the tint falls by 3.4 for 30 calls.
TEST_F(Steel315, DashReaches28SizesAndComesHomeBeforeTheTintFades) {
    for (int size : {1, 2}) {
        SCOPED_TRACE(size);
        SetDollSizes(size, 1);
        Doll(0).slide_x = 0.0f;
        Start();
        StepUntilPhase(318, 0, 2);
        StepUntilPhase(318, 0, 3);
        EXPECT_EQ(static_cast<float>(Doll(0).slide_x), 28.0f * size);
        int home = 0, calls = 0;
        while (skill_gr_work.phase == 3) {
            Step(318, 0);
            ++calls;
            if (!home && static_cast<float>(Doll(0).slide_x) == 0.0f) home = calls;
        }
        EXPECT_EQ(home, 28);
        EXPECT_EQ(calls, 30);
    }
}

// 319: no draws; the wash is at 255 for the 30 calls of phase 2 and gone at the end, while the user
// stays acting.
TEST_F(Steel315, PaleFlashHoldsThirtyCallsAndLeavesTheUserActing) {
    const EffectTrace trace = RunEffect(319, 0);
    Start();
    int full = 0;
    while (skill_gr_work.phase != 4) {
        Step(319, 0);
        if (static_cast<float>(Doll(0).flash1_opacity) == 255.0f) ++full;
    }
    EXPECT_EQ(full, 31) << "the call that reaches 255 and the 30 calls of phase 2";
    EXPECT_EQ(static_cast<float>(Doll(0).flash1_opacity), 0.0f);
    EXPECT_EQ(static_cast<std::int32_t>(Doll(0).flash1_colour), static_cast<std::int32_t>(KitPackColor(170, 170, 190)));
    for (const EffectCall& call : trace.calls) {
        EXPECT_TRUE(call.back.empty() && call.front.empty());
    }
    EXPECT_EQ(trace.calls.back().user_pose, 1);
}

// 320: the sparkle shows kyupin cells 0-3 and is hidden from phase 2's 16th call; it stands 16 su in
// front of the user: right of it on side 0, left on side 1.
TEST_F(Steel315, SparkleShowsFourCellsInFrontOfTheUser) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const EffectTrace trace = RunEffect(320, side);
        std::vector<std::string> cells;
        for (std::size_t n = 2; n < trace.calls.size(); ++n) {  // phase 2 from call 3
            const std::vector<DrawRow> rows = DrawRows(trace.calls[n].front);
            if (n - 1 >= 16) {
                EXPECT_TRUE(rows.empty()) << "phase-2 call " << n - 1;
            } else {
                ASSERT_EQ(rows.size(), 1u);
                cells.push_back(rows[0].image);
                EXPECT_EQ(rows[0].x, side == 0 ? 256.0f : 704.0f);
            }
        }
        std::vector<std::string> expected;
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < (c == 0 ? 3 : 4); ++k) expected.push_back("kyupin[" + std::to_string(c) + "]");
        EXPECT_EQ(cells, expected);
    }
}

}  // namespace
