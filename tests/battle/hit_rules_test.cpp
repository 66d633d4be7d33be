// The hit test and the critical test: the chance at every stage index, its modifiers, the overrides
// after the roll, and the one draw each test makes on every call.
#include "battle/hit_rules.h"

#include <cmath>

#include "battle/battle_random.h"
#include "battle_fixture.h"

namespace {

// One skill id shared by every test. Each test sets its accuracy, effect, category and aim again
// with the builder.
constexpr std::uint16_t kHitSkill = 70;

class HitRule : public BattleRule {
  protected:
    // True when a roll of r hits; exactly one draw each time.
    bool HitsWithRoll(std::uint32_t r) {
        // Pins the single value the hit test draws. The Draws check shows exactly one draw per
        // call, hit or miss.
        PinRandom({r});
        const bool hit = HitChance(kPlayer);
        EXPECT_EQ(Draws(), 1);
        return hit;
    }
    // The smallest roll (0..99) that misses, 100 when every roll hits: the chance, for chances up to 100.
    int ChanceSeen() {
        // A roll hits while it is below the chance, so the first missing roll is the chance. For
        // example, a chance of 75 makes rolls 0 to 74 hit, so 75 is returned.
        for (std::uint32_t r = 0; r < 100; ++r)
            if (!HitsWithRoll(r)) return static_cast<int>(r);
        return 100;
    }
};

// Stage index 0..12 (accuracy stage - evasion stage + 6) -> accuracy x N / D, in integers.
constexpr int kN[13] = {3, 3, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9};
// Index 6 is 3 / 3, unchanged. Each step down adds one to D and each step up adds one to N.
constexpr int kD[13] = {9, 8, 7, 6, 5, 4, 3, 3, 3, 3, 3, 3, 3};

TEST_F(HitRule, ChanceAtEveryStageIndex) {
    Skill(kHitSkill).Accuracy(75);
    for (int index = 0; index <= 12; ++index) {
        // The same index from the user's accuracy and from the target's evasion.
        const int stage = index - 6;
        // The integer product is capped at 100. For example, index 3 gives 75 × 3 / 6 = 37, and
        // index 9 gives 75 × 6 / 3 = 150, seen as 100.
        const int expected = std::min(75 * kN[index] / kD[index], 100);
        Given(Player(Doll().Skills({kHitSkill}).Stage(7, stage)), Opponent(Doll()));
        Use(kPlayer, kHitSkill);
        EXPECT_EQ(ChanceSeen(), expected) << "accuracy stage " << stage;
        // Evasion counts against the index, so −stage on evasion reaches the same index as +stage
        // on accuracy.
        Given(Player(Doll().Skills({kHitSkill})), Opponent(Doll().Stage(8, -stage)));
        Use(kPlayer, kHitSkill);
        EXPECT_EQ(ChanceSeen(), expected) << "evasion stage " << -stage;
    }
    // Beyond the table the index stops at its ends: accuracy 100 gives 33 at 0 and 300 at 12.
    Skill(kHitSkill).Accuracy(100);
    // Accuracy −6 with evasion +6 would be index −6. It is clamped to 0, giving 100 × 3 / 9 = 33.
    Given(Player(Doll().Stage(7, -6)), Opponent(Doll().Stage(8, 6)));
    Use(kPlayer, kHitSkill);
    EXPECT_EQ(ChanceSeen(), 33);
    Given(Player(Doll().Stage(7, 6)), Opponent(Doll().Stage(8, -6)));
    Use(kPlayer, kHitSkill);
    // Index 12 gives 300, so even the top roll 99 hits.
    EXPECT_TRUE(HitsWithRoll(99));
}

// The stage-index rules of abilities and effects, with accuracy 60, accuracy stage +2, evasion stage +3.
struct IndexCase {
    const char* name;
    std::uint16_t effect, user_ability, target_ability;
    std::uint8_t category, aim;
    // Expected stage index. The base case is 2 − 3 + 6 = 5, and dropping the evasion gives 8,
    // dropping the accuracy gives 3, dropping both gives 6.
    int index;
};
constexpr IndexCase kIndexCases[] = {
    {"accuracy - evasion", 0, 0, 0, 0, 1, 5},
    {"effect 132 reads the accuracy only", 132, 0, 0, 0, 1, 8},
    {"effect 132 against ability 265", 132, 0, 265, 0, 1, 6},
    {"effect 132 against 265 seen through by 293", 132, 293, 265, 0, 1, 8},
    {"effect 138 ignores both", 138, 0, 0, 0, 1, 6},
    {"user ability 265", 0, 265, 0, 0, 1, 8},
    {"user ability 280", 0, 280, 0, 0, 1, 8},
    {"target ability 265 ignores the accuracy", 0, 0, 265, 0, 1, 3},
    {"target ability 265 seen through by 293", 0, 293, 265, 0, 1, 5},
    {"target ability 314 against a status skill", 0, 0, 314, 2, 1, 4},
    {"314 only against aim 1", 0, 0, 314, 2, 3, 5},
    {"314 only against status skills", 0, 0, 314, 0, 1, 5},
};

TEST_F(HitRule, StageIndexRules) {
    for (const IndexCase& c : kIndexCases) {
        Skill(kHitSkill).Accuracy(60).Effect(c.effect).Category(c.category).Aim(c.aim);
        Given(Player(Doll().Ability(c.user_ability).Stage(7, 2)), Opponent(Doll().Ability(c.target_ability).Stage(8, 3)));
        Use(kPlayer, kHitSkill);
        // Effect 138 keeps the plain 60. Otherwise, for example, index 5 gives 60 × 3 / 4 = 45 and
        // index 8 gives 60 × 5 / 3 = 100.
        const int expected = c.effect == 138 ? 60 : 60 * kN[c.index] / kD[c.index];
        // Only aim 1 uses the chance. The one aim-3 row expects every roll to hit.
        if (c.aim == 1)
            EXPECT_EQ(ChanceSeen(), std::min(expected, 100)) << c.name;
        else
            EXPECT_EQ(ChanceSeen(), 100) << c.name << ": a skill not aimed at the foe never misses";
    }
}

// The real factors on the integer chance, accuracy 50 at index 6.
struct FactorCase {
    const char* name;
    std::uint16_t effect, user_ability, target_ability, user_accessory, target_accessory;
    std::uint8_t category;
    int weather;
    bool suppressed, acts_second;
    // Expected real-valued chance, the integer chance times each factor that applies.
    double chance;
};
constexpr FactorCase kFactorCases[] = {
    {"plain", 0, 0, 0, 0, 0, 0, 0, false, false, 50},
    {"effect 165 in weather 1", 165, 0, 0, 0, 0, 0, 1, false, false, 50 * 0.5},
    {"effect 165, weather suppressed", 165, 0, 0, 0, 0, 0, 1, true, false, 50},
    {"274 with a focused skill", 0, 274, 0, 0, 0, 0, 0, false, false, 50 * 0.8},
    {"274 with a spread skill", 0, 274, 0, 0, 0, 1, 0, false, false, 50},
    {"273 with a spread skill", 0, 273, 0, 0, 0, 1, 0, false, false, 50 * 0.8},
    {"278", 0, 278, 0, 0, 0, 0, 0, false, false, 50 * 1.3},
    {"target 104 in weather 4", 0, 0, 104, 0, 0, 0, 4, false, false, 50 * 0.8},
    {"target 104 seen through", 0, 293, 104, 0, 0, 0, 4, false, false, 50},
    {"target 112 in weather 3", 0, 0, 112, 0, 0, 0, 3, false, false, 50 * 0.8},
    {"accessory 271", 0, 0, 0, 271, 0, 0, 0, false, false, 50 * 1.1},
    {"accessory 271 off with 245", 0, 245, 0, 271, 0, 0, 0, false, false, 50},
    {"accessory 272 acting second", 0, 0, 0, 272, 0, 0, 0, false, true, 50 * 1.2},
    {"accessory 272 acting first", 0, 0, 0, 272, 0, 0, 0, false, false, 50},
    {"target accessory 270", 0, 0, 0, 0, 270, 0, 0, false, false, 50 * 0.9},
    {"target accessory 270 off with 245", 0, 0, 245, 0, 270, 0, 0, false, false, 50},
    {"278 and the target's 270 together", 0, 278, 0, 0, 270, 0, 0, false, false, 50 * 1.3 * 0.9},
};

TEST_F(HitRule, FactorsOnTheChance) {
    for (const FactorCase& c : kFactorCases) {
        Skill(kHitSkill).Accuracy(50).Effect(c.effect).Category(c.category);
        Given(Player(Doll().Ability(c.user_ability).Holding(c.user_accessory)),
              Opponent(Doll().Ability(c.target_ability).Holding(c.target_accessory)));
        // The second argument marks the weather as suppressed, which cancels effect 165's halving
        // in the third row.
        SetWeather(c.weather, c.suppressed);
        DollOf(kPlayer).acts_second = c.acts_second ? 1 : 0;
        Use(kPlayer, kHitSkill);
        // The roll hits while it is below the real chance (50 x 1.1 is a little above 55 in doubles).
        EXPECT_EQ(ChanceSeen(), static_cast<int>(std::ceil(c.chance))) << c.name;
    }
}

TEST_F(HitRule, Effect138UsesThePlainAccuracyAfterTheFactors) {
    Skill(kHitSkill).Accuracy(50).Effect(138);
    Given(Player(Doll().Ability(278).Stage(7, 6)), Opponent(Doll()));
    Use(kPlayer, kHitSkill);
    // Neither ability 278's factor nor the +6 accuracy stage changes effect 138's plain 50.
    EXPECT_EQ(ChanceSeen(), 50);
}

// Overrides after the roll; the roll (99) would miss every case by itself, or hit with 0.
struct OverrideCase {
    const char* name;
    std::uint8_t accuracy;
    std::uint16_t effect, user_ability, target_ability;
    std::uint8_t aim, user_element;
    int target_charge3, off_balance, always_hit_mark, terrain, weather, user_charge;
    std::uint32_t roll;
    bool hit;
};
// Roll 99 misses a chance of 50 and roll 0 hits it. Each row's hit or miss therefore comes from
// the override, such as charge[3] making roll 0 miss.
constexpr OverrideCase kOverrideCases[] = {
    {"a miss by the roll", 50, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 99, false},
    {"a charging target (fourth counter) is missed", 50, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, false},
    {"accuracy 0 hits", 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 99, true},
    {"accuracy 0 hits a charging target", 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 99, true},
    {"an off-balance target is hit", 50, 0, 0, 0, 1, 1, 0, 2, 0, 0, 0, 0, 99, true},
    {"effect 105 hits a marked target", 50, 105, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 99, true},
    {"the mark counts only for effect 105", 50, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 99, false},
    {"terrain 3 hits", 50, 0, 0, 0, 1, 1, 0, 0, 0, 3, 0, 0, 99, true},
    {"terrain 3 does not help effect 138", 50, 138, 0, 0, 1, 1, 0, 0, 0, 3, 0, 0, 99, false},
    {"effect 165 in weather 3 hits", 50, 165, 0, 0, 1, 1, 0, 0, 0, 0, 3, 0, 99, true},
    {"user ability 279 beats a charging target", 50, 0, 279, 0, 1, 1, 1, 0, 0, 0, 0, 0, 99, true},
    {"target ability 279", 50, 0, 0, 279, 1, 1, 0, 0, 0, 0, 0, 0, 99, true},
    {"effect 27 from a poison doll", 50, 27, 0, 0, 1, 12, 0, 0, 0, 0, 0, 0, 99, true},
    {"effect 27 from another doll", 50, 27, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 99, false},
    {"aim 0 always hits", 50, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 99, true},
    {"the charging turn of effect 166 hits", 50, 166, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 99, true},
    {"the release of effect 166 may miss", 50, 166, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 99, false},
};

TEST_F(HitRule, OverridesAfterTheRoll) {
    for (const OverrideCase& c : kOverrideCases) {
        Skill(kHitSkill).Accuracy(c.accuracy).Effect(c.effect).Aim(c.aim);
        Given(Player(Doll().Ability(c.user_ability).Elements(c.user_element)), Opponent(Doll().Ability(c.target_ability)));
        SetTerrain(c.terrain);
        SetWeather(c.weather);
        // A non-zero fourth counter on the target marks it as charging, which makes even roll 0
        // miss unless an override wins.
        DollOf(kOpponent).charge[3] = c.target_charge3;
        DollOf(kOpponent).off_balance_turns = c.off_balance;
        DollOf(kOpponent).always_hit_mark = static_cast<std::uint8_t>(c.always_hit_mark);
        DollOf(kPlayer).charge[2] = c.user_charge;  // effect 166's counter
        Use(kPlayer, kHitSkill);
        EXPECT_EQ(HitsWithRoll(c.roll), c.hit) << c.name;
    }
}

// The critical stage -> 1 in 16, 8, 4 or always: critical when the drawn value modulo the divisor is 0.
struct CriticalCase {
    const char* name;
    int stage;
    std::uint16_t effect;
    std::uint8_t chance;
    std::uint16_t ability, accessory;
    // The critical test passes when the drawn value modulo this divisor is 0. A divisor of 1 means
    // every value is critical.
    int divisor;
};
// Stages add up and cap at the certain end. Stage 2 with ability 231 reaches divisor 1, and effect
// 19 with 231 and 275 reaches it from stage 0.
constexpr CriticalCase kCriticalCases[] = {
    {"stage 0", 0, 0, 0, 0, 0, 16},
    {"stage 1", 1, 0, 0, 0, 0, 8},
    {"stage 2", 2, 0, 0, 0, 0, 4},
    {"ability 231 adds one", 2, 0, 0, 231, 0, 1},
    {"effect 55 adds one", 0, 55, 30, 0, 0, 8},
    {"effect 93 with argument 100 is certain", 0, 93, 100, 0, 0, 1},
    {"accessory 275 adds one", 1, 0, 0, 0, 275, 4},
    {"accessory 275 off with 245", 1, 0, 0, 245, 275, 8},
    {"effect 19, 231 and 275", 0, 19, 0, 231, 275, 1},
};

TEST_F(HitRule, CriticalDivisorByStage) {
    for (const CriticalCase& c : kCriticalCases) {
        Skill(kHitSkill).Effect(c.effect, c.chance);
        // The values separate the divisors: 0 is critical for all of them, 1, 3 and 50 only for 1,
        // 4 for 4 and 1, 8 for 8, 4 and 1, and 16 and 48 for all.
        for (std::uint32_t v : {0u, 1u, 3u, 4u, 8u, 16u, 48u, 50u}) {
            Given(Player(Doll().Ability(c.ability).Holding(c.accessory).Stage(9, c.stage)), Opponent(Doll()));
            Use(kPlayer, kHitSkill);
            PinRandom({v});
            // For example, stage 1 (divisor 8) with value 48 is critical, and with value 4 it is
            // not.
            EXPECT_EQ(CriticalTest(kPlayer), v % static_cast<std::uint32_t>(c.divisor) == 0) << c.name << ", value " << v;
            EXPECT_EQ(Draws(), 1) << c.name;
        }
    }
}

TEST_F(HitRule, NeverCriticalButTheDrawIsMade) {
    struct Case {
        const char* name;
        std::uint16_t effect, user_ability, target_ability, target_accessory;
        int terrain;
        bool critical;
    };
    const Case cases[] = {
        {"a plain certain critical", 93, 0, 0, 0, 0, true},
        {"target ability 295", 93, 0, 295, 0, 0, false},
        {"295 seen through by 293", 93, 293, 295, 0, 0, true},
        {"terrain 3", 93, 0, 0, 0, 3, false},
        {"target accessory 294", 93, 0, 0, 294, 0, false},
        {"accessory 294 off with 245", 93, 0, 245, 294, 0, true},
    };
    for (const Case& c : cases) {
        Skill(kHitSkill).Effect(c.effect, 100);
        Given(Player(Doll().Ability(c.user_ability)), Opponent(Doll().Ability(c.target_ability).Holding(c.target_accessory)));
        SetTerrain(c.terrain);
        Use(kPlayer, kHitSkill);
        // Value 0 would be critical at any divisor, so a false result comes from the override
        // alone.
        PinRandom({0});
        EXPECT_EQ(CriticalTest(kPlayer), c.critical) << c.name;
        // The draw is taken even when the result is forced false, so later values in the sequence
        // keep their place.
        EXPECT_EQ(Draws(), 1) << c.name;
    }
    for (std::uint16_t effect = 133; effect <= 140; ++effect) {
        Skill(kHitSkill).Effect(effect);
        // Stage 2 with ability 231 is already certain, yet effects 133 to 140 still give no
        // critical.
        Given(Player(Doll().Stage(9, 2).Ability(231)), Opponent(Doll()));
        Use(kPlayer, kHitSkill);
        PinRandom({0});
        EXPECT_FALSE(CriticalTest(kPlayer)) << "effect " << effect;
        EXPECT_EQ(Draws(), 1) << "effect " << effect;
    }
}

TEST_F(HitRule, HitThenCriticalReadTwoSuccessiveValues) {
    Skill(kHitSkill).Accuracy(0);
    Given(Player(Doll()), Opponent(Doll()));
    Use(kPlayer, kHitSkill);
    // Roll 99 would miss at most chances, but accuracy 0 always hits. The second value, 16, is 0
    // modulo 16, so stage 0 is critical.
    PinRandom({99, 16});
    EXPECT_TRUE(HitChance(kPlayer));
    EXPECT_TRUE(CriticalTest(kPlayer));
    // The tags show the hit draw came first and the critical draw second.
    EXPECT_EQ(DrawTags(), (std::vector<std::string>{"hit", "critical"}));
}

}  // namespace
