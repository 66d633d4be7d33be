// The draw clip: draws are cut to it in whatever target they go to, clears and fills are not, and a
// draw that covers its target but is cut leaves a waiting clear to run.
#include <vector>

#include "kit/gfx_test_util.h"

namespace {

using gfxtest::Px;

class GfxClip : public gfxtest::GfxTest {};

TEST_F(GfxClip, DrawsAreCutToTheClipInEveryTarget) {
    const int sprite = gfxtest::Solid(16, 16, {200, 100, 50, 255});
    const int a = gfxtest::Solid(16, 16, {0, 0, 0, 255}, 0);
    const int whole_b = KitCreateRenderImage(32, 32, 1);
    const int b = KitSubImage(8, 8, 16, 16, whole_b);  // a target inside its family
    const KitRect cut{4, 2, 10, 7};
    ASSERT_EQ(KitSetDrawClip(&cut), 0);
    for (int target : {a, b}) {
        KitSetDrawTarget(target);
        KitSetSamplingMode(1);
        ASSERT_EQ(KitDrawImageStretched(-3, -3, 19, 19, sprite, 1), 0);
        KitDrawRect(0, 0, 16, 16, KitPackColor(200, 100, 50), 1);
    }
    KitSetDrawClip(nullptr);
    for (int target : {a, b})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= 4 && x < 10 && y >= 2 && y < 7;
                const Px got = gfxtest::Read(target, x, y);
                const Px want = inside ? Px{200, 100, 50, 255} : target == a ? Px{0, 0, 0, 255} : Px{0, 0, 0, 0};
                ASSERT_EQ(got, want) << "target " << (target == a ? "a" : "b") << " at " << x << ", " << y;
            }
    EXPECT_EQ(gfxtest::Read(whole_b, 4 + 8, 2 + 8), (Px{200, 100, 50, 255})) << "placed by the sub-image";
    // Once ended, draws reach the whole target again.
    KitSetDrawTarget(a);
    KitDrawRect(0, 0, 16, 16, KitPackColor(10, 20, 30), 1);
    EXPECT_EQ(gfxtest::Read(a, 15, 15), (Px{10, 20, 30, 255}));
}

TEST_F(GfxClip, ClearsAndFillsIgnoreItAndACutCoveringDrawKeepsTheClear) {
    const int target = gfxtest::Solid(8, 8, {9, 9, 9, 255});
    const int cover = gfxtest::Solid(8, 8, {250, 0, 0, 255}, 0);
    const KitRect cut{0, 0, 4, 8};
    KitSetDrawTarget(target);
    KitSetDrawClip(&cut);
    KitClearTarget(nullptr);
    // Opaque over the whole target: without the clip it would stand in for the clear.
    KitDrawImage(0, 0, cover, 0);
    KitSetDrawClip(nullptr);
    EXPECT_EQ(gfxtest::Read(target, 1, 1), (Px{250, 0, 0, 255}));
    EXPECT_EQ(gfxtest::Read(target, 6, 6), (Px{0, 0, 0, 0})) << "cleared beyond the cut";
    KitSetDrawClip(&cut);
    EXPECT_EQ(KitFillImage(target, 1, 2, 3, 255), 0);
    KitSetDrawClip(nullptr);
    EXPECT_EQ(gfxtest::Read(target, 7, 7), (Px{1, 2, 3, 255})) << "fills are not cut";
}

}  // namespace
