// The same wild battle from the same seed, through the real main loop: both runs leave the battle sides
// byte for byte alike and draw exactly the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "tests/scenario/sample_battle_run.h"

namespace {

TEST(BattleDeterminism, TheSameSeedGivesTheSameSidesAndTheSameDrawLog) {
    SampleBattleOptions options;
    options.seed = 20261213;
    const SampleBattleRun first = RunSampleBattle(options);
    const SampleBattleRun second = RunSampleBattle(options);
    ASSERT_TRUE(first.started && second.started);
    ASSERT_EQ(first.final_scene, SceneField);
    ASSERT_EQ(second.final_scene, SceneField);
    ASSERT_FALSE(first.sides_at_end.empty());
    EXPECT_TRUE(first.sides_at_end == second.sides_at_end) << "the battle sides differ after the turn";

    const std::vector<std::string> a = DrawLogLines(first.frames);
    const std::vector<std::string> b = DrawLogLines(second.frames);
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << "first difference at draw " << i;
    EXPECT_EQ(a.size(), b.size());
}

}  // namespace
