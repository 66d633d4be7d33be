// The fire effects 106-110: registration, the fire javelins' draw member, the bullet rows that miss a
// small target, the field that ignores the side, the blast picture's two copies and the eruption that is
// skill 1's with its own first sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/basic/skill_fx_1_16.h"
#include "effects/core/fx_javelin.h"
#include "effects/fire/fire_106_110.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/registry_expect.h"

namespace {

class Fire106To110 : public EffectTest {};

TEST_F(Fire106To110, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {106, FxJavelinUpdate106, nullptr, FxJavelinDrawFront106, SkillFx106Load, SkillFx106Unload},
        {107, SkillFx107Update, nullptr, SkillFx107DrawFront, nullptr, nullptr},
        {108, SkillFx108Update, nullptr, SkillFx108DrawFront, SkillFx108Load, SkillFx108Unload},
        {109, SkillFx109Update, SkillFx109DrawBack, SkillFx109DrawFront, SkillFx109Load, SkillFx109Unload},
        {110, SkillFx110Update, SkillFx110DrawBack, SkillFx1DrawFront, nullptr, nullptr},
    });
}

TEST_F(Fire106To110, FireJavelinsAreAJavelinVolleyMember) {
    ExpectJavelinDrawMembers({{FxJavelinDrawFront106, "mgc6[1]", "yari[1]", 18, "own:firejavelin", true}});
}

// The middle row strikes; the rows 64 above and below pass a size-1 target (radius 32) and fly on, so the
// bullet stage runs all its frames: still flying on call 106, closing on 107.
TEST_F(Fire106To110, OuterBulletRowsMissASmallTargetAndTheStageRunsItsNinety) {
    const EffectTrace trace = RunEffect(107, 1);
    EXPECT_EQ(trace.calls[105].phase, 2);
    EXPECT_EQ(trace.calls[106].phase, 3);
    int hits = 0;
    for (const EffectCall& call : trace.calls) hits += std::count(call.sounds.begin(), call.sounds.end(), 68) > 0;
    EXPECT_GT(hits, 0);
}

// The birds and orbs draw the same on either side; only the doll struck differs.
TEST_F(Fire106To110, BirdsAndOrbsAreLaidOutAlikeOnBothSides) {
    const EffectTrace left = RunEffect(108, 0);
    EXPECT_EQ(Doll(1).pose, 2);
    EXPECT_EQ(Doll(0).pose, 0);
    Doll(1).pose = 0;
    const EffectTrace right = RunEffect(108, 1);
    EXPECT_EQ(Doll(0).pose, 2);
    ASSERT_EQ(left.calls.size(), right.calls.size());
    for (std::size_t n : {30u, 121u, 200u}) EXPECT_EQ(DrawRows(left.calls[n].front), DrawRows(right.calls[n].front)) << n;
}

// Two copies at integer positions, 880 apart, both 4 higher on each call.
TEST_F(Fire106To110, BlastPictureCopiesScrollTogether) {
    const EffectTrace trace = RunEffect(109, 0);
    double last_y = 0;
    for (int call = 10; call <= 100; ++call) {
        std::vector<KitDrawRecord> copies;
        for (const KitDrawRecord& r : trace.calls[call - 1].back)
            if (r.op == KitOp::Rotated) copies.push_back(r);
        ASSERT_EQ(copies.size(), 2u) << call;
        EXPECT_EQ(HandleName(copies[0].handle), "own:explosion[0]");
        EXPECT_EQ(copies[1].args[1] - copies[0].args[1], 880.0) << call;
        EXPECT_EQ(copies[0].args[0], std::floor(copies[0].args[0])) << call;
        EXPECT_EQ(copies[0].args[1], std::floor(copies[0].args[1])) << call;
        if (call > 10) {
            EXPECT_EQ(copies[0].args[1], last_y - 4) << call;
        }
        last_y = copies[0].args[1];
    }
}

// With the same draws, 110 plays 1's eruption call for call, with SE 80 where 1 requests 71.
TEST_F(Fire106To110, FireEruptionIsSkillOnesWithItsOwnFirstSound) {
    EffectRunOptions options;
    options.random = std::vector<int>(48, 5);
    const EffectTrace one = RunEffect(1, 0, options);
    Doll(1).pose = 0;
    const EffectTrace fire = RunEffect(110, 0, options);
    ASSERT_EQ(one.calls.size(), fire.calls.size());
    for (std::size_t n = 0; n < one.calls.size(); ++n) {
        std::vector<int> expected = one.calls[n].sounds;
        std::replace(expected.begin(), expected.end(), 71, 80);
        EXPECT_EQ(fire.calls[n].sounds, expected) << n + 1;
        EXPECT_EQ(DrawRows(fire.calls[n].back), DrawRows(one.calls[n].back)) << n + 1;
        EXPECT_EQ(DrawRows(fire.calls[n].front), DrawRows(one.calls[n].front)) << n + 1;
        EXPECT_EQ(fire.calls[n].shake.y, one.calls[n].shake.y) << n + 1;
    }
    EXPECT_EQ(fire.calls[16].sounds, std::vector<int>{80});
}

}  // namespace
