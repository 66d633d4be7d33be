// The support effects 41 and 43-50: registration, the shared flash update under two layers, the
// spotlight cone's quad, the plasters' scale restore, the hop sounds, the sparkle's last call and the
// fade that leaves the doll opaque.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/basic/skill_fx_41_50.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/skill_gr.h"
#include "kit/test.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

class Basic41To50 : public EffectTest {
  protected:
    static std::vector<std::string> Images(const std::vector<KitDrawRecord>& layer) {
        std::vector<std::string> out;
        for (const KitDrawRecord& r : layer)
            if (r.op == KitOp::Rotated || r.op == KitOp::Quad || r.op == KitOp::Pivot) out.push_back(HandleName(r.handle));
        return out;
    }
};

TEST_F(Basic41To50, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {41, SkillFx41Update, SkillFx41DrawBack, SkillFx41DrawFront, nullptr, nullptr},
        {43, SkillFx43Update, SkillFx43DrawBack, SkillFx43DrawFront, nullptr, nullptr},
        {44, SkillFx44Update, nullptr, FxSpriteListDrawFront44, SkillFx44Load, SkillFx44Unload},
        {45, SkillFx45Update, nullptr, SkillFx45DrawFront, nullptr, nullptr},
        {46, SkillFx41Update, SkillFx46DrawBack, SkillFx46DrawFront, nullptr, nullptr},
        {47, SkillFx47Update, FxScreenTintDrawBack47, SkillFx47DrawFront, nullptr, nullptr},
        {48, SkillFx48Update, nullptr, nullptr, nullptr, nullptr},
        {49, SkillFx49Update, nullptr, nullptr, nullptr, nullptr},
        {50, SkillFx50Update, nullptr, SkillFx50DrawFront, nullptr, nullptr},
    });
}

// One update, two looks: the flash stage runs calls 17-63 (12 shown, 11 fading, 24 waiting) for both;
// the circle is mgc5 cell 3 or 2 and the flash bale row 15-17 or 6-8. Flash call k (count k after it)
// shows cell b + k / 4 while the count is below 12, then b + 2 while it fades.
TEST_F(Basic41To50, FlashesShareTheUpdateAndDifferInCircleAndRow) {
    struct Case {
        int id, base;
        std::string circle;
    } cases[] = {{41, 15, "mgc5[3]"}, {46, 6, "mgc5[2]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const EffectTrace trace = RunEffect(c.id, 0);
        EXPECT_EQ(trace.calls[61].phase, 2);
        EXPECT_EQ(trace.calls[62].phase, 3);
        EXPECT_EQ(Images(trace.calls[20].back), std::vector<std::string>{c.circle});
        for (int k = 1; k <= 23; ++k) {
            const int count = std::min(k, 12) + (k >= 23 ? 1 : 0);
            const int cell = count < 12 ? c.base + count / 4 : c.base + 2;
            const std::vector<std::string> front = Images(trace.calls[16 + k - 1].front);
            if (k == 23) {  // faded to 0: nothing shown
                EXPECT_TRUE(front.empty()) << k;
                continue;
            }
            EXPECT_EQ(front, std::vector<std::string>{"bale[" + std::to_string(cell) + "]"}) << k;
        }
    }
}

// The cone is one quad whose top corners meet at the apex 256 above the user's point, 56 x width wide
// on the ground line.
TEST_F(Basic41To50, SpotlightConeIsAQuadWithItsTopCornersAtTheApex) {
    const EffectTrace trace = RunEffect(43, 1);
    const EffectCall& call = trace.calls[16 + 40 - 1];  // F = 40: full width 1
    std::vector<KitDrawRecord> quads;
    for (const KitDrawRecord& r : call.front)
        if (r.op == KitOp::Quad) quads.push_back(r);
    ASSERT_EQ(quads.size(), 1u);
    const KitDrawRecord& q = quads[0];
    EXPECT_EQ(q.qx[0], q.qx[1]);
    EXPECT_EQ(q.qy[0], q.qy[1]);
    EXPECT_FLOAT_EQ(q.qx[2] - q.qx[3], 56.0f);
    EXPECT_EQ(q.qy[2], 490.0f);
    EXPECT_EQ(q.qy[3], 490.0f);
    EXPECT_EQ(HandleName(q.handle), "spotlight[1]");
}

// Whatever the scales were, the plasters leave them as they found them, squashed by 0.2 between.
TEST_F(Basic41To50, PlastersRestoreTheUsersSavedScales) {
    Doll(0).scale_x = Doll(0).scale_y = 1.5f;
    ResetSkillGrWork();
    float mid_x = 0, mid_y = 0;
    for (int call = 1; call <= 200; ++call) {
        if (UpdateSkillGrEffect(44, 0) == 0) break;
        if (call == 93) mid_x = Doll(0).scale_x, mid_y = Doll(0).scale_y;
    }
    EXPECT_FLOAT_EQ(mid_x, 1.3f);
    EXPECT_FLOAT_EQ(mid_y, 1.7f);
    EXPECT_EQ(static_cast<float>(Doll(0).scale_x), 1.5f);
    EXPECT_EQ(static_cast<float>(Doll(0).scale_y), 1.5f);
    Doll(0).scale_x = Doll(0).scale_y = 1.0f;
}

// Hops land on calls 10 and 19: SE 28 at the set-up and on the first landing only.
TEST_F(Basic41To50, HopsSoundAtTheStartAndTheFirstLanding) {
    const EffectTrace trace = RunEffect(45, 0);
    std::vector<int> calls;
    for (std::size_t n = 0; n < trace.calls.size(); ++n)
        if (std::count(trace.calls[n].sounds.begin(), trace.calls[n].sounds.end(), 28)) calls.push_back(static_cast<int>(n) + 1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
}

// The sparkle's cells 0, 1, 2, 1 show 6 calls each on calls 35-57; on call 58 the cell returns to 0 and
// nothing is drawn.
TEST_F(Basic41To50, SparkleIsHiddenInTheCallItsCellReturnsToZero) {
    const EffectTrace trace = RunEffect(47, 0);
    EXPECT_EQ(Images(trace.calls[34].front), std::vector<std::string>{"kiran[0]"});
    EXPECT_EQ(Images(trace.calls[46].front), std::vector<std::string>{"kiran[2]"});
    EXPECT_EQ(Images(trace.calls[56].front), std::vector<std::string>{"kiran[1]"});
    EXPECT_TRUE(Images(trace.calls[57].front).empty());
    EXPECT_EQ(trace.calls[57].phase, 3);
}

// The fade leaves the doll fully opaque, whatever it was, and draws nothing.
TEST_F(Basic41To50, FadeLeavesTheDollOpaqueAndDrawsNothing) {
    Doll(1).opacity = 200.0f;
    const EffectTrace trace = RunEffect(49, 1);
    for (const EffectCall& call : trace.calls) EXPECT_TRUE(call.back.empty() && call.front.empty());
    EXPECT_EQ(static_cast<float>(Doll(1).opacity), 255.0f);
}

}  // namespace
