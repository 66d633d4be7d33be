// The battle random pool: known answers of the seeding, the wrap that refills the same 128 values,
// the draw arithmetic and the draw log.
#include "battle/battle_random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/system.h"

namespace {

// Known answers worked out by a separate script from the written definitions of the generator (MT19937
// with the 16-bit-halves seeding, KitRandom(n) = (u x (n + 1)) >> 32) and of the pool's seeding: seeds
// from the master seed, values from seeds[1].
struct SeedCase {
    std::uint32_t master;
    std::uint32_t seeds[3];
    std::uint32_t values[4];
    std::uint32_t value127;
};
constexpr SeedCase kSeedCases[] = {
    {12345, {1745267032u, 278023054u, 547094843u}, {1827696234u, 1264849355u, 948117619u, 236005606u}, 2074661444u},
    {777, {1195234753u, 1651251291u, 216509477u}, {1655512768u, 1034829140u, 428596487u, 459623200u}, 255639087u},
};

TEST(BattleRandomPool, SeedingGivesTheKnownSeedsAndValues) {
    for (const SeedCase& c : kSeedCases) {
        SCOPED_TRACE(c.master);
        SeedBattleRandom(c.master);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(battle_random.seeds[k], c.seeds[k]) << "seed " << k;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(battle_random.values[k], c.values[k]) << "value " << k;
        EXPECT_EQ(battle_random.values[127], c.value127);
        EXPECT_EQ(battle_random.seed_index, 0);
        EXPECT_EQ(battle_random.value_index, 0);
    }
    // The first draw of a battle reads values[1]: 1264849355 mod 100.
    SeedBattleRandom(12345);
    EXPECT_EQ(BattleRandomBelow(99), 55u);
}

TEST(BattleRandomPool, DrawKReadsValueKMod128AndTheRefillRepeatsThePool) {
    SeedBattleRandom(12345);
    std::uint32_t first_fill[128];
    std::memcpy(first_fill, battle_random.values, sizeof(first_fill));
    for (int k = 1; k <= 300; ++k) {
        // n + 1 = 2^31 keeps the whole value (every value is below 2^31).
        ASSERT_EQ(BattleRandomBelow(2147483647), first_fill[k % 128]) << "draw " << k;
        if (k == 128) {
            EXPECT_EQ(battle_random.value_index, 0) << "draw 128 reads values[0] right after the refill";
            EXPECT_EQ(std::memcmp(battle_random.values, first_fill, sizeof(first_fill)), 0);
        }
    }
}

TEST(BattleRandomPool, VisualRandomnessBetweenDrawsChangesNothing) {
    SeedBattleRandom(2024);
    std::vector<std::uint32_t> plain;
    for (int k = 0; k < 200; ++k) plain.push_back(BattleRandomBelow(1000));
    SeedBattleRandom(2024);
    for (int k = 0; k < 200; ++k) {
        KitRandom(50);  // an effect's sparkle between two rule draws
        ASSERT_EQ(BattleRandomBelow(1000), plain[static_cast<std::size_t>(k)]) << "draw " << k + 1;
    }
}

TEST(BattleRandomPool, BelowTakesTheValueModuloNPlusOneAndNegativeNCountsAsZero) {
    SeedBattleRandom(12345);
    const std::uint32_t v1 = battle_random.values[1];
    EXPECT_EQ(BattleRandomBelow(6), v1 % 7);
    EXPECT_EQ(BattleRandomBelow(-5), 0u);
    EXPECT_EQ(battle_random.value_index, 2) << "a negative n still consumes a value";
    EXPECT_EQ(BattleRandomBelow(0), 0u);
    EXPECT_EQ(battle_random.value_index, 3);
    for (int k = 0; k < 500; ++k) EXPECT_LE(BattleRandomBelow(99), 99u);
}

TEST(BattleRandomPool, TheDrawLogCountsEveryDrawWithItsIndexAndTag) {
    SeedBattleRandom(5);
    ClearBattleRandomLog();
    BattleRandomBelow(99, "hit");
    BattleRandomBelow(15, "critical");
    BattleRandomBelow(1);
    ASSERT_EQ(BattleRandomDrawCount(), 3);
    const BattleRandomDraw* log = BattleRandomDrawLog();
    EXPECT_EQ(log[0].index, 1);
    EXPECT_STREQ(log[0].tag, "hit");
    EXPECT_EQ(log[1].index, 2);
    EXPECT_STREQ(log[1].tag, "critical");
    EXPECT_STREQ(log[2].tag, "");
    for (int k = 0; k < 400; ++k) BattleRandomBelow(3);
    EXPECT_EQ(BattleRandomDrawCount(), 403) << "the count goes on past the log's size";
    ClearBattleRandomLog();
    EXPECT_EQ(BattleRandomDrawCount(), 0);
}

}  // namespace
