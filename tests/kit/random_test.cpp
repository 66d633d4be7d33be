// The kit's generator: known answers of the reference seeding, KitRandom's range and draw count.
#include <gtest/gtest.h>

#include "kit/system.h"

namespace {

TEST(KitRandomGenerator, KnownAnswersOfTheReferenceSeeding) {
    struct Row {
        std::uint32_t seed;
        std::uint32_t first[5];
    } rows[] = {
        {4357, {2867219139u, 1585203162u, 3113124129u, 2953900839u, 2463794868u}},
        {1, {3556162021u, 4012392791u, 221657543u, 586320575u, 3355844478u}},
        {0, {477480905u, 3667282373u, 2229421029u, 2807835183u, 2861012660u}},
    };
    for (const Row& row : rows) {
        KitRng rng(row.seed);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rng.Next(), row.first[i]) << "seed " << row.seed << " output " << i;
    }
    KitRng rng(1);
    for (int i = 1; i < 1000; ++i) rng.Next();
    EXPECT_EQ(rng.Next(), 1033021715u) << "output 1000 of seed 1";
}

TEST(KitRandomGenerator, KitRandomIsInclusiveAndConsumesOneOutputPerCall) {
    KitSeedRandom(4357);
    const int expected99[] = {66, 36, 72, 68, 57, 81, 27, 83};
    for (int want : expected99) EXPECT_EQ(KitRandom(99), want);

    KitSeedRandom(1);
    const int expected_max[] = {1778081010, 2006196395, 110828771, 293160287};
    for (int want : expected_max) EXPECT_EQ(KitRandom(2147483647), want);

    // n <= 0 gives 0 and still takes one output, so the next draw is the second output.
    KitSeedRandom(4357);
    EXPECT_EQ(KitRandom(0), 0);
    EXPECT_EQ(KitRandom(-5), 0);
    KitRng reference(4357);
    reference.Next();
    reference.Next();
    EXPECT_EQ(KitRandom(99), reference.Random(99));

    // The whole range is reached and never left.
    KitSeedRandom(7);
    bool seen[4] = {};
    for (int i = 0; i < 400; ++i) {
        int v = KitRandom(3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST(KitRandomGenerator, ReseedingRepeatsTheSequence) {
    KitSeedRandom(12345);
    int a[6];
    for (int& v : a) v = KitRandom(1000);
    KitSeedRandom(12345);
    for (int v : a) EXPECT_EQ(KitRandom(1000), v);
}

}  // namespace
