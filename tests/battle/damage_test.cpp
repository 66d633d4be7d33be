// Damage: the base formula over a table, every modifier and power rule, the fixed damages, and taking
// a hit off the target with its survival effects, messages, accessories and draws.
#include "battle/damage.h"

#include <cmath>
#include <functional>
#include <set>

#include "app/sound.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/element_table.h"
#include "battle/battle_globals.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/abilities.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "battle/skill_use.h"
#include "battle_fixture.h"
#include "data/data_tables.h"
#include "data/doll_records.h"

namespace {

// Skill id that Attacker knows and Fight uses. Each test sets its element, power, effect and
// category through Skill(kHit) or SkillSpec(kHit) before fighting, so those come from that setup
// and not from the id.
constexpr std::uint16_t kHit = 80;
// Elements of the test table: fire (2) hits nature (4) x2, water (3) x0.5 and earth (5) x0; the rest x1.
constexpr std::uint8_t kFire = 2, kWater = 3, kNature = 4, kEarth = 5, kWind = 7;

// Fixture for ComputeDamage over a battle with one player doll and one opponent doll. The
// BattleRule helpers are made public because the case tables' setup steps are lambdas that take a
// DamageRule& from outside the class.
class DamageRule : public BattleRule {
  public:
    // For the setup steps of the case tables.
    using BattleRule::DollOf;
    using BattleRule::MaxHp;
    using BattleRule::PartyOf;
    using BattleRule::SetTerrain;
    using BattleRule::SetWeather;

  protected:
    // The base setup runs first, then the element table is replaced. The stored numbers read as
    // halves of the multiplier: 4 gives x2, 1 gives x0.5 and 0 gives x0, which the formula rows'
    // 74, 18 and 0 bear out.
    void SetUp() override {
        BattleRule::SetUp();
        UseFlatElementTable({{kFire, kNature, 4}, {kFire, kWater, 1}, {kFire, kEarth, 0}});
    }

    // A wind doll with every attack and defence stat at 100 and the fire skill kHit.
    static DollSpec Attacker() {
        // No level is set here, yet rows that leave it alone work with L = 22 (the power tests' P
        // x 22 / 50 + 2). That is level 50 under L = 2 x level / 5 + 2.
        return Doll().Elements(kWind).Skills({kHit}).Stat(1, 100).Stat(2, 100).Stat(3, 100).Stat(4, 100);
    }
    // Element 1 is in no listed pair with fire, so a default defender takes fire hits at x1. With
    // power 80 this gives the base 37 that most rows start from.
    static DollSpec Defender(std::uint8_t element = 1) {
        return Doll().Elements(element).Stat(1, 100).Stat(2, 100).Stat(3, 100).Stat(4, 100);
    }
    // Builds the battle from the two specs and has the player use kHit. The case loops call it at
    // each row before that row's setup step, so the setup's changes land on the battle it has just
    // built.
    void Fight(const DollSpec& user, const DollSpec& target) {
        Given(Player(user), Opponent(target));
        Use(kPlayer, kHit);
    }
    // Passing nullptr makes the player's opponent the target; GivenTargetIsTheOneHit shows a given
    // doll is used instead. The factor is a percentage (100 leaves the damage unchanged) and
    // critical is 0 or 1.
    int Damage(int factor = 100, int critical = 0) { return ComputeDamage(nullptr, kPlayer, factor, critical); }
};

// ---- The base formula ----

struct FormulaCase {
    // Stages as the rows show them: +2 doubles 100 to 200, -1 turns 100 into 66, and -2 turns it
    // into 50.
    int power, level, attack, defence, attack_stage, defence_stage;
    std::uint8_t target_element;  // sets the multiplier: 1 x1, kNature x2, kWater x0.5, kEarth x0
    // Expected is the final damage after the cap of 999.
    int critical, factor, expected;
};
// Expected values worked by hand from L = 2 x level / 5 + 2, base = P x L x A / D / 50 + 2 (truncated),
// critical x1.5, then (base x factor / 100) x multiplier, each truncated, the factor first.
constexpr FormulaCase kFormulaCases[] = {
    {80, 50, 100, 100, 0, 0, 1, 0, 100, 37},          // 35.2 + 2
    {80, 50, 100, 100, 0, 0, 1, 0, 86, 31},           // 3182 / 100
    {80, 50, 100, 100, 0, 0, kNature, 0, 100, 74},    // x2
    {80, 50, 100, 100, 0, 0, kWater, 0, 100, 18},     // 18.5
    {80, 50, 100, 100, 0, 0, kEarth, 0, 100, 0},      // immune: the one damage of 0
    {80, 50, 100, 100, 0, 0, 1, 1, 100, 55},          // 55.5
    {80, 50, 100, 100, 0, 0, kWater, 1, 86, 23},      // 55 x 86 / 100 = 47, x0.5
    {80, 50, 100, 100, 2, 0, 1, 0, 100, 72},          // A 200: 70.4 + 2
    {80, 50, 100, 100, 0, -1, 1, 0, 100, 55},         // D 66: 53.33 + 2
    {80, 50, 100, 100, -2, 2, 1, 1, 100, 55},         // a critical ignores lowered attack and raised defence
    {80, 50, 100, 100, 2, -2, 1, 1, 100, 213},        // ... and keeps the others: A 200, D 50: 142 x 1.5
    {80, 1, 100, 100, 0, 0, 1, 0, 100, 5},            // L 2: 3.2 + 2
    {80, 1, 100, 100, 0, 0, 1, 0, 86, 4},             // 430 / 100
    {50, 50, 100, 110, 0, 0, 1, 0, 100, 22},          // exactly 20 + 2: no rounding below
    {250, 100, 999, 1, 0, 0, 1, 0, 100, 999},         // capped
    {1, 100, 5, 999, 0, 0, 1, 0, 100, 2},             // the +2 alone
    // The factor comes before the multiplier; the other order would give the second figure.
    {80, 50, 100, 100, 2, -2, kNature, 0, 87, 246},  // base 142: 12354 / 100 = 123, x2 (284 x 87 / 100: 247)
    {80, 50, 100, 100, 0, 0, kNature, 0, 99, 72},     // 3663 / 100 = 36, x2 (74 x 99 / 100: 73)
    {80, 50, 100, 100, 0, 0, kWater, 0, 99, 18},      // 36 x0.5 (18 x 99 / 100: 17)
    {80, 50, 100, 100, 2, -2, kWater, 1, 93, 99},     // 213 x 93 / 100 = 198, x0.5 (106 x 93 / 100: 98)
};

// Worked through the row {80, 50, 100, 100, 0, 0, kWater, 1, 86}: base 37, critical 37 x 1.5 =
// 55.5 gives 55, factor 55 x 86 / 100 = 47.3 gives 47, and x0.5 gives 23. Each row rebuilds the
// battle, so no stage or stat carries over to the next.
TEST_F(DamageRule, BaseFormulaOverTheTable) {
    for (const FormulaCase& c : kFormulaCases) {
        // The power goes through uint8_t. The rows stop at 250, so the cast keeps each value as
        // written.
        Skill(kHit).Element(kFire).Power(static_cast<std::uint8_t>(c.power));
        // Stage index 1 is the attack and 2 is the defence, the same indices Stat uses.
        Fight(Attacker().Level(c.level).Stat(1, c.attack).Stage(1, c.attack_stage),
              Defender(c.target_element).Stat(2, c.defence).Stage(2, c.defence_stage));
        // The message prints every input, so a failing row can be found in the table.
        EXPECT_EQ(Damage(c.factor, c.critical), c.expected)
            << "power " << c.power << " level " << c.level << " A " << c.attack << " D " << c.defence << " stages "
            << c.attack_stage << "/" << c.defence_stage << " element " << int(c.target_element) << " critical "
            << c.critical << " factor " << c.factor;
    }
}

// The same formula written out plainly, over a sweep of levels, stats, factors, multipliers and both hits.
TEST_F(DamageRule, BaseFormulaMatchesItsDefinition) {
    // Pairs a target element with the multiplier the expected value applies to it.
    struct Element {
        std::uint8_t target;
        double mult;
    } elements[] = {{1, 1.0}, {kNature, 2.0}, {kWater, 0.5}};
    // The power is fixed at 95 while everything else is swept.
    Skill(kHit).Element(kFire).Power(95);
    for (int level : {1, 7, 33, 50, 99})
        for (int attack : {1, 57, 150})
            for (int defence : {1, 64, 233})
                for (int factor : {86, 93, 99, 100})
                    for (const Element& e : elements)
                        for (int critical : {0, 1}) {
                            // 5 levels x 3 attacks x 3 defences x 4 factors x 3 elements x 2 =
                            // 1080 fights, each rebuilt from scratch.
                            Fight(Attacker().Level(level).Stat(1, attack), Defender(e.target).Stat(2, defence));
                            // Integer division truncates here: level 7 gives 14 / 5 = 2, so L = 4;
                            // level 1 gives L = 2.
                            const int l = 2 * level / 5 + 2;
                            // 95.0 makes the whole chain floating point, so it truncates only
                            // once, at the cast. For example, level 50, A 57, D 233: 95 x 22 x 57
                            // / 233 / 50 = 10.23, +2 = 12.
                            int base = static_cast<int>(95.0 * l * attack / defence / 50 + 2);
                            // The critical factor applies after the base is truncated: 12 becomes
                            // 18.
                            if (critical) base = static_cast<int>(base * 1.5);
                            // base x factor / 100 is integer arithmetic and truncates before the
                            // double multiplier. For example, 12 x 93 / 100 = 11, then x0.5 = 5.5
                            // gives 5. The cap of 999 comes last.
                            const int expected = std::min(static_cast<int>(base * factor / 100 * e.mult), 999);
                            // ASSERT stops at the first mismatch rather than printing up to 1080
                            // failures.
                            ASSERT_EQ(Damage(factor, critical), expected)
                                << "level " << level << " A " << attack << " D " << defence << " factor " << factor
                                << " x" << e.mult << " critical " << critical;
                        }
}

// Defence +2 gives D 200: 80 x 22 x 100 / 200 / 50 = 17.6, which truncates to 17, +2 = 19.
// Ignoring the stages brings a row back to 37.
TEST_F(DamageRule, StageRulesOfAttackAndDefence) {
    Skill(kHit).Element(kFire).Power(80);
    struct Row {
        const char* name;
        // A zero ability or effect leaves that slot unset for the row.
        std::uint16_t user_ability, target_ability, effect;
        int attack_stage, defence_stage, expected;
    } rows[] = {
        {"attack +2 counts", 0, 0, 0, 2, 0, 72},
        {"target 265 ignores the attack stages", 0, 265, 0, 2, 0, 37},
        {"... unless the user has 293", 293, 265, 0, 2, 0, 72},
        {"defence +2 counts", 0, 0, 0, 0, 2, 19},
        {"user 265 ignores the defence stages", 265, 0, 0, 0, 2, 37},
        {"effect 132 ignores the defence stages", 0, 0, 132, 0, 2, 37},
    };
    // SkillSpec changes only the effect and keeps the rest of the skill, so the effect persists
    // until the next row sets it. That is why the ability-232 check below first resets it to 0, or
    // effect 132 from the last row would stay in force.
    for (const Row& r : rows) {
        SkillSpec(kHit).Effect(r.effect);
        Fight(Attacker().Ability(r.user_ability).Stage(1, r.attack_stage),
              Defender().Ability(r.target_ability).Stage(2, r.defence_stage));
        EXPECT_EQ(Damage(), r.expected) << r.name;
    }
    // A critical hit of a user with ability 232 is raised twice: 37 -> 55 -> 82.
    SkillSpec(kHit).Effect(0);
    // Only the critical path is raised here: the same fight without a critical still gives 37.
    Fight(Attacker().Ability(232), Defender());
    EXPECT_EQ(Damage(100, 1), 82);
}

TEST_F(DamageRule, AttackSourcesAndHalvingByAilments) {
    Skill(kHit).Element(kFire).Power(80);
    // Effect 129: the target's own attack against its own defence.
    SkillSpec(kHit).Effect(129);
    // Effect 129 uses the target's attack of 200: 80 x 22 x 200 / 100 / 50 = 70.4, +2 = 72. The
    // user's own 30 would have given 12.
    Fight(Attacker().Stat(1, 30), Defender().Stat(1, 200));
    EXPECT_EQ(Damage(), 72);
    // Effect 130: a focused skill against the spread defence, and the reverse.
    SkillSpec(kHit).Effect(130);
    // The default category is focused, and stat 4 is the defence it is sent against here: D 200
    // gives 19. Stat 2 takes that place for the spread category below.
    Fight(Attacker(), Defender().Stat(4, 200));
    EXPECT_EQ(Damage(), 19);
    SkillSpec(kHit).Effect(130).Category(1);
    Fight(Attacker(), Defender().Stat(2, 200));
    EXPECT_EQ(Damage(), 19);
    // Blindness halves a focused attack (A 50), fear a spread one; effect 123 keeps A and doubles P.
    SkillSpec(kHit).Effect(0).Category(0);
    // Ailments(3) halves the focused attack to 50, which gives 17.6 + 2 = 19.
    Fight(Attacker().Ailments(3), Defender());
    EXPECT_EQ(Damage(), 19);
    SkillSpec(kHit).Category(1);
    // Fear, Ailments(4), halves the spread attack the same way.
    Fight(Attacker().Ailments(4), Defender());
    EXPECT_EQ(Damage(), 19);
    Fight(Attacker().Ailments(3), Defender());
    EXPECT_EQ(Damage(), 37) << "blindness leaves spread attacks alone";
    SkillSpec(kHit).Category(0).Effect(123);
    Fight(Attacker().Ailments(3), Defender());
    EXPECT_EQ(Damage(), 72);
    // A status skill deals nothing.
    SkillSpec(kHit).Effect(0).Category(2);
    Fight(Attacker(), Defender());
    // The status category gives 0 before any formula runs; the only other 0 in this file is the x0
    // immunity.
    EXPECT_EQ(Damage(), 0);
}

// Half of a defence of 1 truncates to 0; the divisor then counts as 1: 1 x 42 x 5 / 1 / 50 + 2 = 6.
TEST_F(DamageRule, HalvedDefenceOfOneDividesByOne) {
    // Effect 88 with D 1: half of it truncates to 0, and the divisor then counts as 1.
    Skill(kHit).Element(kFire).Power(1).Effect(88);
    Fight(Attacker().Level(100).Stat(1, 5), Defender().Stat(2, 1));
    EXPECT_EQ(Damage(), 6);
    // Effect 88 halves the defence otherwise: D 100 -> 50.
    SkillSpec(kHit).Power(80);
    Fight(Attacker(), Defender());
    EXPECT_EQ(Damage(), 72);
}

// ---- Power rules of the effect ids ----

struct PowerCase {
    const char* name;
    std::uint16_t effect;
    // Runs after Fight, on the battle it built.
    std::function<void(DamageRule&)> setup;
    // The expected damage is derived from this power by the base formula with A = D = 100 and L
    // 22.
    int power;  // the power the rule must give (base 80)
};

// Each row rebuilds the battle at power 80 and then applies its condition. A rule that does not
// fire leaves the power at 80, which means damage 37.
TEST_F(DamageRule, PowerRulesOfEffectIds) {
    // These return references, so a setup writes into the live doll of the battle.
    auto user = [](DamageRule& t) -> BattleDoll& { return t.DollOf(kPlayer); };
    auto target = [](DamageRule& t) -> BattleDoll& { return t.DollOf(kOpponent); };
    // Writes through the species record pointer, so the change lands on the record the doll's
    // species refers to, not on the doll.
    auto curve = [](DamageRule& t, int side, int c) { GetSpeciesRecord(t.DollOf(side).species)->growth_curve = c; };
    const PowerCase cases[] = {
        {"105 marked target", 105, [&](DamageRule& t) { target(t).always_hit_mark = 1; }, 160},
        {"105 unmarked", 105, [](DamageRule&) {}, 80},
        {"110 target acted", 110, [&](DamageRule& t) { target(t).acted = 1; }, 160},
        {"111 no accessory", 111, [](DamageRule&) {}, 160},
        {"111 holding one", 111, [](DamageRule& t) { SetHeldItem(&t.PartyOf(kPlayer), 3); }, 80},
        {"112 poisoned target", 112, [](DamageRule& t) { t.PartyOf(kOpponent).status2 = 1; }, 160},
        {"112 badly poisoned target", 112, [](DamageRule& t) { t.PartyOf(kOpponent).status1 = 7; }, 160},
        {"113 any ailment", 113, [](DamageRule& t) { t.PartyOf(kOpponent).status1 = 5; }, 160},
        {"114 target below half", 114, [](DamageRule& t) { t.PartyOf(kOpponent).hp = static_cast<std::int16_t>(t.MaxHp(kOpponent) / 2 - 1); }, 160},
        {"114 target at half", 114, [](DamageRule& t) { t.PartyOf(kOpponent).hp = static_cast<std::int16_t>(t.MaxHp(kOpponent) / 2); }, 80},
        {"115 user was hit", 115, [&](DamageRule& t) { user(t).hp_lost = 3; }, 160},
        {"116 a doll of the side fainted", 116, [&](DamageRule& t) { user(t).fainted_recently = 1; }, 160},
        {"119 user's rises", 119, [](DamageRule& t) { AddStatStage(&t.DollOf(kPlayer), 2, 7); AddStatStage(&t.DollOf(kPlayer), 1, 8); AddStatStage(&t.DollOf(kPlayer), -3, 5); }, 320},
        {"120 target's rises", 120, [](DamageRule& t) { AddStatStage(&t.DollOf(kOpponent), 1, 7); }, 160},
        {"121 faster growth", 121, [&](DamageRule& t) { curve(t, kPlayer, 4); curve(t, kOpponent, 1); }, 105},
        {"121 slower growth", 121, [&](DamageRule& t) { curve(t, kPlayer, 0); curve(t, kOpponent, 3); }, 60},
        {"122 at 1 HP", 122, [](DamageRule& t) { t.PartyOf(kPlayer).hp = 1; }, 200},
        {"122 at full HP", 122, [](DamageRule&) {}, 20},
        {"123 user ailing", 123, [](DamageRule& t) { t.PartyOf(kPlayer).status1 = 6; }, 160},
        {"125 slower user", 125, [&](DamageRule& t) { user(t).stats[5] = 100; target(t).stats[5] = 200; }, 51},
        {"125 capped", 125, [&](DamageRule& t) { user(t).stats[5] = 10; target(t).stats[5] = 1000; }, 150},
        {"126 target's growth", 126, [&](DamageRule& t) { curve(t, kOpponent, 4); }, 120},
        {"143 target holds one", 143, [](DamageRule& t) { SetHeldItem(&t.PartyOf(kOpponent), 3); }, 120},
        {"148 target switching", 148, [&](DamageRule& t) { target(t).switch_mode = 1; }, 160},
        {"163 weather", 163, [](DamageRule& t) { t.SetWeather(4); }, 160},
        {"163 suppressed weather", 163, [](DamageRule& t) { t.SetWeather(4, true); }, 80},
        {"164 terrain", 164, [](DamageRule& t) { t.SetTerrain(3); }, 160},
        {"166 calm", 166, [](DamageRule& t) { t.SetWeather(1); }, 40},
        {"166 aurora", 166, [](DamageRule& t) { t.SetWeather(2); }, 80},
        {"200 any other id", 200, [](DamageRule&) {}, 80},
    };
    for (const PowerCase& c : cases) {
        Skill(kHit).Element(kFire).Power(80).Effect(c.effect);
        Fight(Attacker(), Defender());
        // The setup must come after Fight, because Fight builds a new battle and would replace its
        // changes.
        c.setup(*this);
        // The multiplication is integer and the divisions are double. For example, power 160: 3520
        // / 50 = 70.4, +2 = 72; power 51: 1122 / 50 = 22.44, +2 = 24.
        const int expected = static_cast<int>(c.power * 22 * 100 / 100.0 / 50 + 2);
        EXPECT_EQ(Damage(), expected) << c.name;
    }
}

// The power of effect 122 by the user's HP ratio x, with the edges of its table.
int PowerAtHpRatio(int h, int m) {
    // The HP ratio as a double, compared against the table's edges in rising order.
    const double x = static_cast<double>(h) / m;
    // h below 2 wins whatever the ratio is. For example, m = 20 and h = 1 gives 0.05, which is
    // above the first edge and would fall to 150, yet the result is 200.
    if (x < 1.0 / 24 || h < 2) return 200;
    // Each comparison is strictly less-than, so a ratio exactly on an edge falls into the next,
    // weaker bracket.
    if (x < 0.10416666666666667) return 150;
    if (x < 0.20833333333333334) return 100;
    if (x < 0.3541666666666667) return 80;
    if (x < 0.6875) return 40;
    return 20;
}

// m is the player's maximum HP. HP is changed in place between the calls, with no new fight, so
// Damage reads the current HP.
TEST_F(DamageRule, PowerFromTheHpRatio) {
    // Effect 117 below full HP: P x 2 / 3 x h / m; at full HP: P.
    Skill(kHit).Element(kFire).Power(80).Effect(117);
    Fight(Attacker(), Defender());
    const int m = MaxHp(kPlayer);
    const int h = m / 3;
    PartyOf(kPlayer).hp = static_cast<std::int16_t>(h);
    // p truncates once. When m is a multiple of 3, p = 80 x 2 / 3 / 3 = 17.8, which gives 17, and
    // the damage is 17 x 22 / 50 + 2 = 9.
    const int p = static_cast<int>(80.0 * 2 / 3 * h / m);
    EXPECT_EQ(Damage(), static_cast<int>(p * 22 * 100 / 100.0 / 50 + 2));
    PartyOf(kPlayer).hp = static_cast<std::int16_t>(m);
    // At full HP the power stays 80, giving the base 37.
    EXPECT_EQ(Damage(), 37);
    // Effect 122 over every HP of the doll: each bracket of the table is met.
    SkillSpec(kHit).Effect(122);
    std::set<int> powers;
    // Every HP from 1 to m is tried, so every edge of the table is crossed at least once.
    for (int hp = 1; hp <= m; ++hp) {
        PartyOf(kPlayer).hp = static_cast<std::int16_t>(hp);
        const int power = PowerAtHpRatio(hp, m);
        powers.insert(power);
        ASSERT_EQ(Damage(), static_cast<int>(power * 22 * 100 / 100.0 / 50 + 2)) << "HP " << hp << "/" << m;
    }
    // The set proves each of the six brackets was reached at least once over the sweep.
    EXPECT_EQ(powers, (std::set<int>{20, 40, 80, 100, 150, 200}));
}

// ---- The modifiers, in their order ----

struct ModifierCase {
    const char* name;
    std::function<void(DamageRule&)> setup;
    int expected;
};

// Most rows apply one factor to 37, or to 74 or 18 when the row changes the hit, truncating
// afterwards: x1.1 gives 40, x1.2 gives 44, x1.3 gives 48, x1.5 gives 55, x2 gives 74. 268 adds
// 0.2 per use up to 5, so 3 uses give 37 x 1.6 = 59. 291 at power 60 starts from 26.4 + 2 = 28 and
// gives 42. 292 turns the weak hit's 18 into 36.
TEST_F(DamageRule, EveryModifierOnce) {
    auto u = [](DamageRule& t) -> BattleDoll& { return t.DollOf(kPlayer); };
    auto tg = [](DamageRule& t) -> BattleDoll& { return t.DollOf(kOpponent); };
    auto hold = [](DamageRule& t, int side, std::uint16_t item) { SetHeldItem(&t.PartyOf(side), item); };
    // Returns a setup step that sets the skill's element.
    auto element = [](std::uint8_t e) { return [e](DamageRule&) { SkillSpec(kHit).Element(e); }; };
    // Composes two setup steps, which run in the order given.
    auto both = [](auto a, auto b) { return [a, b](DamageRule& t) { a(t); b(t); }; };
    // Sets the target's first element, replacing the one Defender gave.
    auto target_element = [](std::uint8_t e) { return [e](DamageRule& t) { t.DollOf(kOpponent).element1 = e; }; };
    // Base 37 (power 80, level 50, A = D = 100, factor 100, x1) unless the row changes it.
    const ModifierCase cases[] = {
        {"none", [](DamageRule&) {}, 37},
        {"292 against a weak hit", both([&](DamageRule& t) { u(t).ability = 292; }, target_element(kWater)), 36},
        {"292 against an even hit", [&](DamageRule& t) { u(t).ability = 292; }, 37},
        {"298 against a strong hit", both([&](DamageRule& t) { tg(t).ability = 298; }, target_element(kNature)), 55},
        {"298 seen through by 293", both([&](DamageRule& t) { tg(t).ability = 298; u(t).ability = 293; }, target_element(kNature)), 74},
        {"own element", [&](DamageRule& t) { u(t).element2 = kFire; }, 55},
        {"own element with 289", [&](DamageRule& t) { u(t).element1 = kFire; u(t).ability = 289; }, 74},
        {"aurora raises light", both(element(9), [](DamageRule& t) { t.SetWeather(2); }), 55},
        {"aurora weakens dark", both(element(10), [](DamageRule& t) { t.SetWeather(2); }), 18},
        {"fog raises dark", both(element(10), [](DamageRule& t) { t.SetWeather(3); }), 55},
        {"fog weakens light", both(element(9), [](DamageRule& t) { t.SetWeather(3); }), 18},
        {"suppressed fog", both(element(9), [](DamageRule& t) { t.SetWeather(3, true); }), 37},
        {"halved by the resist item", [&](DamageRule& t) { tg(t).halve_next_damage = 1; }, 18},
        {"gem", [&](DamageRule& t) { u(t).element_gem = 1; }, 51},
        {"261 focused", [&](DamageRule& t) { hold(t, kPlayer, 261); }, 40},
        {"261 spread", both([&](DamageRule& t) { hold(t, kPlayer, 261); }, [](DamageRule&) { SkillSpec(kHit).Category(1); }), 37},
        {"262 spread", both([&](DamageRule& t) { hold(t, kPlayer, 262); }, [](DamageRule&) { SkillSpec(kHit).Category(1); }), 40},
        {"263 strong hit", both([&](DamageRule& t) { hold(t, kPlayer, 263); }, target_element(kNature)), 88},
        {"264", [&](DamageRule& t) { hold(t, kPlayer, 264); }, 48},
        {"265 focused", [&](DamageRule& t) { hold(t, kPlayer, 265); }, 55},
        {"266 spread", both([&](DamageRule& t) { hold(t, kPlayer, 266); }, [](DamageRule&) { SkillSpec(kHit).Category(1); }), 55},
        {"268 after 3 uses", [&](DamageRule& t) { hold(t, kPlayer, 268); u(t).same_slot_uses = 3; }, 59},
        {"268 after 9 uses counts 5", [&](DamageRule& t) { hold(t, kPlayer, 268); u(t).same_slot_uses = 9; }, 74},
        {"268 with a counter below 0 (a replay's side) counts 0", [&](DamageRule& t) { hold(t, kPlayer, 268); u(t).same_slot_uses = -20; }, 37},
        {"316 for fire", [&](DamageRule& t) { hold(t, kPlayer, 316); }, 44},
        {"317 not for fire", [&](DamageRule& t) { hold(t, kPlayer, 317); }, 37},
        {"accessory off by 245", [&](DamageRule& t) { hold(t, kPlayer, 264); u(t).ability = 245; }, 37},
        {"target's 293 on a strong hit", both([&](DamageRule& t) { hold(t, kOpponent, 293); }, target_element(kNature)), 148},
        {"target's 293 on a weak hit", both([&](DamageRule& t) { hold(t, kOpponent, 293); }, target_element(kWater)), 9},
        {"target's 293 off by 245", both([&](DamageRule& t) { hold(t, kOpponent, 293); tg(t).ability = 245; }, target_element(kNature)), 74},
        {"111 spread in fog", both([&](DamageRule& t) { u(t).ability = 111; t.SetWeather(3); }, [](DamageRule&) { SkillSpec(kHit).Category(1); }), 55},
        {"123 at a third of HP", [&](DamageRule& t) { u(t).ability = 123; t.PartyOf(kPlayer).hp = static_cast<std::int16_t>(t.MaxHp(kPlayer) / 3); }, 55},
        {"123 above a third", [&](DamageRule& t) { u(t).ability = 123; t.PartyOf(kPlayer).hp = static_cast<std::int16_t>(t.MaxHp(kPlayer) / 2); }, 37},
        {"124 is not fire's", [&](DamageRule& t) { u(t).ability = 124; t.PartyOf(kPlayer).hp = 1; }, 37},
        {"237 for effect 51", both([&](DamageRule& t) { u(t).ability = 237; }, [](DamageRule&) { SkillSpec(kHit).Effect(51); }), 44},
        {"258 for effect 165", both([&](DamageRule& t) { u(t).ability = 258; }, [](DamageRule&) { SkillSpec(kHit).Effect(165); }), 48},
        {"258 not for effect 7", both([&](DamageRule& t) { u(t).ability = 258; }, [](DamageRule&) { SkillSpec(kHit).Effect(7); }), 37},
        {"275 focused", [&](DamageRule& t) { u(t).ability = 275; }, 74},
        {"286 slower", [&](DamageRule& t) { u(t).ability = 286; u(t).slower_by_speed = 1; }, 48},
        {"291 power 60", both([&](DamageRule& t) { u(t).ability = 291; }, [](DamageRule&) { SkillSpec(kHit).Power(60); }), 42},
        {"a basic skill converted by 165", both([&](DamageRule& t) { u(t).ability = 165; }, element(1)), 48},
        {"thunder charge on thunder", both([&](DamageRule& t) { u(t).thunder_charge = 1; }, element(8)), 74},
        {"thunder charge on fire", [&](DamageRule& t) { u(t).thunder_charge = 1; }, 37},
        {"following", [&](DamageRule& t) { u(t).follow_counter = 2; }, 55},
        {"target 120 against light", both([&](DamageRule& t) { tg(t).ability = 120; }, element(9)), 46},
        {"target 153 against thunder", both([&](DamageRule& t) { tg(t).ability = 153; }, element(8)), 29},
        {"target 154 against poison", both([&](DamageRule& t) { tg(t).ability = 154; }, element(12)), 29},
        {"target 155 against dark", both([&](DamageRule& t) { tg(t).ability = 155; }, element(10)), 18},
        {"target 271 acting second", [&](DamageRule& t) { tg(t).ability = 271; tg(t).acts_second = 1; }, 33},
        {"target 276 focused", [&](DamageRule& t) { tg(t).ability = 276; }, 18},
        {"target 306 at full HP", [&](DamageRule& t) { tg(t).ability = 306; }, 18},
        {"target's ability seen through by 293", [&](DamageRule& t) { tg(t).ability = 276; u(t).ability = 293; }, 37},
        {"field protect on focused", [&](DamageRule& t) { t.DollOf(kOpponent).field_protect_turns = 3; }, 18},
        {"field protect on spread", both([&](DamageRule& t) { t.DollOf(kOpponent).field_protect_turns = 3; }, [](DamageRule&) { SkillSpec(kHit).Category(1); }), 37},
        {"field barrier on spread", both([&](DamageRule& t) { t.DollOf(kOpponent).field_barrier_turns = 3; }, [](DamageRule&) { SkillSpec(kHit).Category(1); }), 18},
        {"screens skipped by effect 142", both([&](DamageRule& t) { t.DollOf(kOpponent).field_protect_turns = 3; }, [](DamageRule&) { SkillSpec(kHit).Effect(142); }), 37},
        {"screens skipped by 287", [&](DamageRule& t) { t.DollOf(kOpponent).field_protect_turns = 3; u(t).ability = 287; }, 37},
        {"the user's screen does nothing", [&](DamageRule& t) { t.DollOf(kPlayer).field_protect_turns = 3; }, 37},
    };
    // Each row is the same fight plus one change. The setup runs after Fight, so it acts on the
    // battle being measured.
    for (const ModifierCase& c : cases) {
        // Called before each row, so a row's SkillSpec changes do not carry into the next. For
        // example, the "265 focused" row expects a focused hit after the spread rows before it.
        Skill(kHit).Element(kFire).Power(80);
        Fight(Attacker(), Defender());
        c.setup(*this);
        EXPECT_EQ(Damage(), c.expected) << c.name;
    }
    // Accessory 268 keeps the capped count.
    Skill(kHit).Element(kFire).Power(80);
    // After the calculation, the doll's counter of 9 is found written back as 5, so ComputeDamage
    // changes the user here even though its result is thrown away.
    Fight(Attacker().Holding(268), Defender());
    DollOf(kPlayer).same_slot_uses = 9;
    Damage();
    const int kept = DollOf(kPlayer).same_slot_uses;
    EXPECT_EQ(kept, 5);
}

// Each modifier truncates before the next: 37 x1.5 = 55, x0.5 = 27, x1.4 = 37 (one product would give 38).
TEST_F(DamageRule, EachModifierTruncates) {
    // A light user with a light skill gets x1.5, fog gives x0.5 and the gem gives x1.4.
    Skill(kHit).Element(9).Power(80);
    Fight(Attacker().Elements(9), Defender());
    SetWeather(3);
    DollOf(kPlayer).element_gem = 1;
    EXPECT_EQ(Damage(), 37);
    // 45 x 1.4 is 62.999... in doubles: 62, where exact arithmetic would give 63. 5 x 1.4 stays 7.
    Skill(kHit).Element(kFire).Power(98);
    Fight(Attacker(), Defender());
    DollOf(kPlayer).element_gem = 1;
    EXPECT_EQ(Damage(), 62);
    SkillSpec(kHit).Power(25);
    Fight(Attacker().Level(10), Defender());  // L 6: 25 x 6 / 50 + 2 = 5
    DollOf(kPlayer).element_gem = 1;
    EXPECT_EQ(Damage(), 7);
    // A critical hit ignores the screens: 55 stays 55.
    SkillSpec(kHit).Power(80);
    Fight(Attacker(), Defender());
    // Without the critical, the screen would halve 55 to 27.
    DollOf(kOpponent).field_protect_turns = 2;
    EXPECT_EQ(Damage(100, 1), 55);
}

// What the rows expect: 133 gives 50, the user's level (25 in BarrierOptionAbsorbs). 134 gives the
// user's HP of 77. 135 and 136 give twice hp_lost, 60. 137 gives 31 x 1.5 = 46.5, which truncates
// to 46. 138 gives 999 even against the x0 earth target. 139 gives half the target's HP, 91 to 45.
// 140 gives 150 - 40 = 110, with at least 1 when the difference is below 1. Twice 600 is capped to
// 999.
TEST_F(DamageRule, FixedDamages) {
    struct Row {
        std::uint16_t effect;
        std::function<void(DamageRule&)> setup;
        // Takes the fixture so a row could compute its value from the battle; every row here
        // returns a constant.
        std::function<int(DamageRule&)> expected;
    } rows[] = {
        {133, [](DamageRule&) {}, [](DamageRule&) { return 50; }},
        {134, [](DamageRule& t) { t.PartyOf(kPlayer).hp = 77; }, [](DamageRule&) { return 77; }},
        {135, [](DamageRule& t) { t.DollOf(kPlayer).hp_lost = 30; }, [](DamageRule&) { return 60; }},
        {136, [](DamageRule& t) { t.DollOf(kPlayer).hp_lost = 30; }, [](DamageRule&) { return 60; }},
        {137, [](DamageRule& t) { t.DollOf(kPlayer).hp_lost = 31; }, [](DamageRule&) { return 46; }},
        {138, [](DamageRule&) {}, [](DamageRule&) { return 999; }},
        {138, [](DamageRule& t) { t.DollOf(kOpponent).element1 = kEarth; }, [](DamageRule&) { return 999; }},
        {139, [](DamageRule& t) { t.PartyOf(kOpponent).hp = 91; }, [](DamageRule&) { return 45; }},
        {140, [](DamageRule& t) { t.PartyOf(kOpponent).hp = 150; t.PartyOf(kPlayer).hp = 40; }, [](DamageRule&) { return 110; }},
        {140, [](DamageRule& t) { t.PartyOf(kOpponent).hp = 50; t.PartyOf(kPlayer).hp = 80; }, [](DamageRule&) { return 1; }},
        {135, [](DamageRule& t) { t.DollOf(kPlayer).hp_lost = 600; }, [](DamageRule&) { return 999; }},
    };
    for (const Row& r : rows) {
        Skill(kHit).Element(kFire).Power(80).Effect(r.effect);
        Fight(Attacker(), Defender());
        r.setup(*this);
        EXPECT_EQ(Damage(), r.expected(*this)) << "effect " << r.effect;
    }
}

// The opponent AI estimates against a doll of its choosing: its defence counts, not the other side's.
TEST_F(DamageRule, GivenTargetIsTheOneHit) {
    Skill(kHit).Element(kFire).Power(80);
    Fight(Attacker(), Defender());
    // A copy of the opponent with its defence lowered to 50. The battle's own doll keeps 100.
    BattleDoll estimate = DollOf(kOpponent);
    estimate.stats[2] = 50;
    // D 50 gives 80 x 22 x 100 / 50 / 50 = 70.4, +2 = 72. The next line shows the real opponent
    // still yields 37.
    EXPECT_EQ(ComputeDamage(&estimate, kPlayer, 100, 0), 72);  // 70.4 + 2
    EXPECT_EQ(Damage(), 37);
}

// Even with a critical and a factor below 100, ComputeDamage leaves the draw count at 0.
TEST_F(DamageRule, NoDrawsToCompute) {
    Skill(kHit).Element(kFire).Power(80);
    Fight(Attacker(), Defender());
    Damage(93, 1);
    EXPECT_EQ(Draws(), 0);
}

// ---- Taking the hit off the target ----

class ApplyHitRule : public DamageRule {
  protected:
    // Runs the damage step of side 0's hit to its end -> frames.
    int Hit(double mult = 1.0, int critical = 0, int first = 1, int factor = 100) {
        // Fills the global hit record in the order first-hit flag, multiplier, critical, factor.
        // ApplyDamage reads this record instead of calling ComputeDamage with its own values.
        skill_use_hit = {static_cast<std::uint8_t>(first), mult, static_cast<std::uint8_t>(critical), factor};
        // ApplyDamage runs as a step called once per frame, so its progress must be reset before
        // each hit.
        ResetApplyDamage();
        int frames = 0;
        // RunFrames calls the step until it returns 0, counting the frames. A return other than 0
        // fails the check.
        EXPECT_EQ(RunFrames([] { return ApplyDamage(kPlayer); }, &frames), 0);
        return frames;
    }
};

TEST_F(ApplyHitRule, TakesTheDamageAndCreditsTheUser) {
    Skill(kHit).Element(kFire).Power(80);
    Fight(Attacker(), Defender());
    // Default opponent, even hit: 37 leaves the target and is credited to the user.
    const int hp = Hp(kOpponent);
    se_queue.count = 0;
    Hit();
    EXPECT_EQ(Hp(kOpponent), hp - 37);
    EXPECT_EQ(+DollOf(kOpponent).hp_lost, 37);
    EXPECT_EQ(+DollOf(kPlayer).damage_dealt, 37);
    // The first-hit flag is cleared by the hit, so a later hit of the same use counts as a
    // follow-up.
    EXPECT_EQ(skill_use_hit.first_hit, 0);
    EXPECT_EQ(+DollOf(kOpponent).hide_sprite, 0);
    ASSERT_GE(se_queue.count, 1);
    // Sound 60 is queued for an even hit. The next test shows 62 for a strong hit and 61 for a
    // weak one.
    EXPECT_EQ(se_queue.ids[0], 60);
    EXPECT_TRUE(Messages().empty());
    // The one-shot flags of both dolls are spent by the hit.
    DollOf(kPlayer).element_gem = 1;
    DollOf(kPlayer).thunder_charge = 1;
    DollOf(kOpponent).halve_next_damage = 1;
    // Hit passes x1.0 without setting the flags' effects up, yet all three are spent all the same.
    Hit();
    EXPECT_EQ(+DollOf(kPlayer).element_gem + DollOf(kPlayer).thunder_charge + DollOf(kOpponent).halve_next_damage, 0);
}

TEST_F(ApplyHitRule, EffectivenessAndCriticalMessagesOnTheFirstHitOnly) {
    Skill(kHit).Element(kFire).Power(80);
    Fight(Attacker(), Defender(kNature));
    se_queue.count = 0;
    // A strong critical first hit gives two messages, in the order checked.
    Hit(2.0, 1);
    EXPECT_EQ(se_queue.ids[0], 62);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"痛烈な一撃！", "スキルは 結界を\\n貫通した！"}));
    ClearBattleMessageLog();
    // The same hit with first = 0 shows neither message.
    Hit(2.0, 0, 0);
    EXPECT_TRUE(Messages().empty());
    Fight(Attacker(), Defender(kWater));
    se_queue.count = 0;
    Hit(0.5);
    EXPECT_EQ(se_queue.ids[0], 61);
    EXPECT_EQ(Messages(), std::vector<std::string>{"スキルは 結界に\\n阻まれた！"});
}

// A barrier option of 10 takes a hit of 25: it falls to 0, the doll's HP stays and the user dealt 10.
TEST_F(ApplyHitRule, BarrierOptionAbsorbs) {
    // Effect 133 deals the user's level: 25 here.
    Skill(kHit).Element(kFire).Effect(133);
    Fight(Attacker().Level(25), Defender());
    DollOf(kOpponent).barrier_option = 1;
    DollOf(kOpponent).barrier_option_hp = 10;
    const int hp = Hp(kOpponent);
    Hit();
    EXPECT_EQ(+DollOf(kOpponent).barrier_option_hp, 0);
    EXPECT_EQ(Hp(kOpponent), hp);
    // Only the 10 the barrier took is credited to the user, not the 25 of the hit.
    EXPECT_EQ(+DollOf(kPlayer).damage_dealt, 10);
    EXPECT_EQ(+DollOf(kOpponent).hp_lost, 0);
    EXPECT_TRUE(Saw("バリアオプションによって\\nダメージは 防がれた！"));
    // Effect 169 and ability 287 go through it.
    SkillSpec(kHit).Effect(169);
    // Fight returns the user to level 50, so effect 169's hit is larger.
    Fight(Attacker(), Defender());
    DollOf(kOpponent).barrier_option = 1;
    DollOf(kOpponent).barrier_option_hp = 10;
    Hit();
    EXPECT_EQ(+DollOf(kOpponent).barrier_option_hp, 10);
    EXPECT_LT(Hp(kOpponent), MaxHp(kOpponent));
}

TEST_F(ApplyHitRule, SurvivalEffects) {
    // Effect 138's fixed 999 is more than any defender's HP here, so every row reaches 0 before
    // any survival effect.
    Skill(kHit).Element(kFire).Effect(138);  // 999
    struct Row {
        const char* name;
        DollSpec target;
        std::function<void(DamageRule&)> setup;
        // 1 when an effect keeps the doll, otherwise 0.
        int hp_after;
        const char* message;
    } rows[] = {
        {"no survival", Defender(), [](DamageRule&) {}, 0, nullptr},
        {"endure", Defender(), [](DamageRule& t) { t.DollOf(kOpponent).endure = 1; }, 1, "相手の ドールは 攻撃を\\n我慢した！"},
        {"sturdy at full HP", Defender().Ability(295), [](DamageRule&) {}, 1, "相手の ドールは 攻撃を\\n耐え忍んだ！"},
        {"296 as well", Defender().Ability(296), [](DamageRule&) {}, 1, "相手の ドールは 攻撃を\\n耐え忍んだ！"},
        {"sturdy below full HP", Defender().Ability(295), [](DamageRule& t) { --t.PartyOf(kOpponent).hp; }, 0, nullptr},
        {"sturdy seen through by 293", Defender().Ability(295), [](DamageRule& t) { t.DollOf(kPlayer).ability = 293; }, 0, nullptr},
        {"black choker", Defender().Holding(198), [](DamageRule&) {}, 1, "相手の ドールは 黒いチョーカーで\\n持ちこたえた！"},
        {"choker off by the user's 252", Defender().Holding(198), [](DamageRule& t) { t.DollOf(kPlayer).ability = 252; }, 0, nullptr},
    };
    for (const Row& r : rows) {
        Fight(Attacker(), r.target);
        r.setup(*this);
        const int hp_before = Hp(kOpponent);
        Hit();
        EXPECT_EQ(Hp(kOpponent), r.hp_after) << r.name;
        // hp_lost counts the HP actually lost, not the 999 dealt: all of it, or all but the 1
        // kept.
        EXPECT_EQ(+DollOf(kOpponent).hp_lost, hp_before - (r.hp_after ? 1 : 0)) << r.name;
        // HP 0 is reached first and the survival effect restores 1 afterwards, so every row is
        // marked 2, kept or not.
        EXPECT_EQ(+DollOf(kOpponent).fainted_recently, 2) << r.name << ": HP 0 was reached";
        // Only rows with a message check it, against the last one logged.
        if (r.message) {
            ASSERT_FALSE(Messages().empty()) << r.name;
            EXPECT_EQ(Messages().back(), r.message) << r.name;
        }
    }
    // The choker is used up.
    Fight(Attacker(), Defender().Holding(198));
    Hit();
    // The choker is taken away and recorded in the slot's consumed_accessory, unlike 219 below.
    EXPECT_EQ(GetHeldItem(DollOf(kOpponent)), 0);
    EXPECT_EQ(+Side(kOpponent).slots[0].consumed_accessory, 198);
    // Sturdy tells it on the first hit only.
    Fight(Attacker(), Defender().Ability(295));
    // With first = 0, sturdy still leaves 1 HP, but logs nothing.
    Hit(1.0, 0, 0);
    EXPECT_EQ(Hp(kOpponent), 1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ApplyHitRule, BlackRingDrawsOnlyForItsHolder) {
    Skill(kHit).Element(kFire).Effect(138);
    Fight(Attacker(), Defender());
    Hit();
    // Without the ring, a hit makes exactly one draw.
    EXPECT_EQ(DrawTags(), std::vector<std::string>{"damaged ability"});
    // Survival takes roll % 100 < 10. Roll 9 survives, roll 10 does not, and roll 109 gives 9 and
    // survives.
    for (std::uint32_t roll : {9u, 10u, 109u}) {
        Fight(Attacker(), Defender().Holding(276));
        PinRandom({roll});
        Hit();
        EXPECT_EQ(Hp(kOpponent), roll % 100 < 10 ? 1 : 0) << "roll " << roll;
        // The ring's draw comes before the other one in both outcomes.
        EXPECT_EQ(DrawTags(), (std::vector<std::string>{"black ring", "damaged ability"})) << "roll " << roll;
        EXPECT_EQ(GetHeldItem(DollOf(kOpponent)), 276) << "the ring stays";
    }
    EXPECT_TRUE(Saw("相手の ドールは 黒いリングで\\n持ちこたえた！"));
    // A hit that does not knock the holder out still draws.
    SkillSpec(kHit).Effect(0).Power(10);
    Fight(Attacker(), Defender().Holding(276));
    // Power 10 leaves the holder standing, yet the ring's draw still happens first.
    Hit();
    EXPECT_EQ(DrawTags(), (std::vector<std::string>{"black ring", "damaged ability"}));
}

TEST_F(ApplyHitRule, SelfCostOfEffect134) {
    Skill(kHit).Element(kFire).Effect(134);
    // With 40 HP, the user deals exactly 40 and is left at 0.
    Fight(Attacker().Hp(40), Defender());
    const int hp = Hp(kOpponent);
    Hit();
    EXPECT_EQ(Hp(kPlayer), 0);
    EXPECT_EQ(+DollOf(kPlayer).damage_dealt, 40);
    EXPECT_EQ(Hp(kOpponent), hp - 40);
}

// In an event-doll battle no hit takes a doll below 1 HP, and the faint check then decides it.
TEST_F(ApplyHitRule, EventDollBattleStopsAtOneHp) {
    Skill(kHit).Element(kFire).Effect(138);
    Fight(Attacker(), Defender());
    // battle_kind is global, not part of the fight, so the next half sets it back to 1 explicitly.
    battle_kind = 2;
    peer_command.gives_up = 0;
    Hit();
    EXPECT_EQ(Hp(kOpponent), 1);
    ResetFaintCheck();
    // A single call returns 10 and sets gives_up; the doll is not marked out.
    EXPECT_EQ(RunFaintCheck(kOpponent), 10);
    EXPECT_EQ(peer_command.gives_up, 1);
    EXPECT_EQ(+DollOf(kOpponent).out, 0);
    // Elsewhere a doll at 0 HP faints and the check ends with 0.
    battle_kind = 1;
    Fight(Attacker(), Defender());
    Hit();
    ResetFaintCheck();
    // Here the check runs to completion and the doll at 0 HP is marked out.
    EXPECT_EQ(RunFrames([] { return RunFaintCheck(kOpponent); }), 0);
    EXPECT_EQ(+DollOf(kOpponent).out, 1);
}

TEST_F(ApplyHitRule, AfterDamageAccessories) {
    Skill(kHit).Element(kFire).Power(60);
    // 219 breaks without being remembered.
    Fight(Attacker(), Defender().Holding(219));
    // 219 is taken away but consumed_accessory stays 0.
    Hit();
    EXPECT_EQ(GetHeldItem(DollOf(kOpponent)), 0);
    EXPECT_EQ(+Side(kOpponent).slots[0].consumed_accessory, 0);
    EXPECT_TRUE(Saw("相手の ドールの 浮遊石は\\n壊れてしまった……"));
    // 220 after a strong hit: +2 and +2, used up.
    Fight(Attacker(), Defender(kNature).Holding(220));
    // A multiplier of 2.0 marks the hit strong. The x1.0 hit below triggers nothing.
    Hit(2.0);
    // stat_stages indices 0 and 2 each rise by 2.
    EXPECT_EQ(+DollOf(kOpponent).stat_stages[0], 2);
    EXPECT_EQ(+DollOf(kOpponent).stat_stages[2], 2);
    EXPECT_EQ(+Side(kOpponent).slots[0].consumed_accessory, 220);
    EXPECT_TRUE(Saw("相手の ドールは 反骨の心得書に\\n従った！"));
    // ... not after an even one.
    Fight(Attacker(), Defender().Holding(220));
    Hit();
    EXPECT_EQ(+DollOf(kOpponent).stat_stages[0], 0);
    // 184: the attacker loses max HP / 8, used up; not against 297.
    Fight(Attacker(), Defender().Holding(184));
    Hit();
    // The attacker loses max HP / 8, truncated.
    EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer) - MaxHp(kPlayer) / 8);
    EXPECT_EQ(GetHeldItem(DollOf(kOpponent)), 0);
    EXPECT_TRUE(Saw("ドールは 茨の符で\\nダメージを 受けた！"));
    // Attacker ability 297 leaves the user's HP untouched.
    Fight(Attacker().Ability(297), Defender().Holding(184));
    Hit();
    EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer));
    // 290: power 60 is hit back with max HP / 8 and the bit stays; power 71 is not.
    Fight(Attacker(), Defender().Holding(290));
    Hit();
    EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer) - MaxHp(kPlayer) / 8);
    // Unlike 184, the 290 accessory stays held after striking back.
    EXPECT_EQ(GetHeldItem(DollOf(kOpponent)), 290);
    EXPECT_TRUE(Saw("ドールは 小型ビットの\\n撃ち返しで ダメージを 受けた！"));
    SkillSpec(kHit).Power(71);
    Fight(Attacker(), Defender().Holding(290));
    Hit();
    EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer));
}

TEST_F(ApplyHitRule, StatusSkillDoesNothing) {
    Skill(kHit).Category(2);
    Fight(Attacker(), Defender());
    const int hp = Hp(kOpponent);
    // A status skill finishes in one frame, with no HP change and no draw.
    EXPECT_EQ(Hit(), 1);
    EXPECT_EQ(Hp(kOpponent), hp);
    EXPECT_EQ(Draws(), 0);
}

TEST_F(ApplyHitRule, SetPartyDollHpLowersToTheMaximumOnly) {
    Fight(Attacker(), Defender());
    // A value above the maximum is lowered to it.
    SetPartyDollHp(&PartyOf(kPlayer), 5000);
    EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer));
    SetPartyDollHp(&PartyOf(kPlayer), -4);
    // Values below 0 are stored as given; only the upper side is clamped.
    EXPECT_EQ(Hp(kPlayer), -4);
}

}  // namespace
