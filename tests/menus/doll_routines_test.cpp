// The doll routines the menus, battle and events share: skill cards, learn cost, releasing a party doll,
// the starter doll; and the network countdown across the counter's wrap.
#include <gtest/gtest.h>

#include <cstring>

#include "data/doll_services.h"
#include "data/player_state.h"
#include "menus/doll_routines.h"
#include "menus/menu_scenes.h"
#include "net/net_time_limit.h"
#include "tests/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

// Card c of the sample data teaches skill c + 1 (cards 385-424); card 128 (item 513) teaches skill 0.
DollSpecies PlainSpecies() {
    DollSpecies s{};
    for (int f = 0; f < 4; ++f) {
        for (int k = 0; k < 4; ++k) s.forms[f].first_skills[k] = static_cast<std::uint16_t>(900 + f * 10 + k);
        for (int k = 0; k < 11; ++k) s.forms[f].level_skills[k] = static_cast<std::uint16_t>(950 + f * 11 + k);
    }
    for (int k = 0; k < 5; ++k) s.species_skills[k] = static_cast<std::uint16_t>(990 + k);
    return s;
}

bool Bit(const DollForm& f, int c) { return (f.card_bits[c / 8] >> (c % 8)) & 1; }

TEST_F(MenuTest, SkillCardsAreFoundInEachListAndMarkTheFormTheRuleSays) {
    ASSERT_EQ(GetItemTable().item_value[385 + 4], 5);
    struct Case {
        const char* name;
        void (*place)(DollSpecies&);  // puts skill 5 (card 4) somewhere
        int marked_form;               // the form whose bit 4 is set (style 2 asked)
    };
    const Case cases[] = {
        {"form 0's first skills", [](DollSpecies& s) { s.forms[0].first_skills[2] = 5; }, 0},
        {"form t's first skills", [](DollSpecies& s) { s.forms[2].first_skills[3] = 5; }, 2},
        {"form 0 before form t at the same k", [](DollSpecies& s) { s.forms[0].first_skills[1] = 5; s.forms[2].first_skills[1] = 5; }, 0},
        {"form t's k before form 0's later k", [](DollSpecies& s) { s.forms[2].first_skills[0] = 5; s.forms[0].first_skills[3] = 5; }, 2},
        {"species skills", [](DollSpecies& s) { s.species_skills[4] = 5; }, 2},
        {"level skills of form t", [](DollSpecies& s) { s.forms[2].level_skills[10] = 5; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DollSpecies s = PlainSpecies();
        c.place(s);
        EXPECT_TRUE(CanLearnSkillCard(4, &s, 2));
        for (int f = 0; f < 4; ++f) EXPECT_EQ(Bit(s.forms[f], 4), f == c.marked_form) << "form " << f;
    }
}

TEST_F(MenuTest, ACardFoundInFormZeroIsLearnableForAnotherStyleAfterwards) {
    DollSpecies s = PlainSpecies();
    s.forms[0].first_skills[0] = 5;
    EXPECT_FALSE(CanLearnSkillCard(5, &s, 3));  // skill 6: in no list, no bit
    EXPECT_TRUE(CanLearnSkillCard(4, &s, 1));
    s.forms[0].first_skills[0] = 900;  // the list no longer has it; the bit remembers
    EXPECT_TRUE(CanLearnSkillCard(4, &s, 3));
    EXPECT_FALSE(Bit(s.forms[3], 4));
}

TEST_F(MenuTest, CardsFrom128OnAreLearnableOnlyThroughTheListsAndTouchNoBit) {
    ASSERT_EQ(GetItemTable().item_value[385 + 128], 0);
    DollSpecies s = PlainSpecies();
    for (DollForm& f : s.forms) std::memset(f.card_bits, 0xFF, sizeof(f.card_bits));
    const DollSpecies before = s;
    EXPECT_FALSE(CanLearnSkillCard(128, &s, 1));  // every bit set, yet not in a list
    s.forms[1].level_skills[5] = 0;                // skill 0 is card 128's
    EXPECT_TRUE(CanLearnSkillCard(128, &s, 1));
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(std::memcmp(s.forms[f].card_bits, before.forms[f].card_bits, 16), 0) << "form " << f;
}

TEST_F(MenuTest, SkillLearnCostFollowsTheFormula) {
    struct Case {
        int sp, level, cost;
    };
    // (L x 0.5 + 50) x (200 / SP) / 100, SP below 1 as 5, truncated, at most 99.
    const Case cases[] = {{15, 1, 6}, {0, 1, 20}, {-3, 1, 20}, {1, 100, 99}, {10, 30, 13}, {40, 7, 2}};
    for (const Case& c : cases) {
        SkillRecord skill{};
        skill.max_sp = static_cast<std::uint8_t>(static_cast<std::int8_t>(c.sp));
        EXPECT_EQ(SkillLearnCost(skill, static_cast<std::uint8_t>(c.level)), c.cost) << "SP " << c.sp << " L " << c.level;
    }
}

TEST_F(MenuTest, ReleasingAPartyDollNeverEmptiesTheParty) {
    SetParty({{1}});
    const PartyDoll only = *GetPartyDoll(0);
    EXPECT_EQ(ReleasePartyDoll(0), 0);
    EXPECT_EQ(std::memcmp(GetPartyDoll(0), &only, sizeof(only)), 0);
    SetParty({{1}, {2}, {3}});
    EXPECT_EQ(ReleasePartyDoll(-1), 0);
    EXPECT_EQ(CountPartyDolls(), 3);
    const PartyDoll third = *GetPartyDoll(2);
    EXPECT_EQ(ReleasePartyDoll(1), 1);
    EXPECT_EQ(CountPartyDolls(), 2);
    EXPECT_EQ(std::memcmp(GetPartyDoll(1), &third, sizeof(third)), 0);  // closed up
    EXPECT_EQ(StoredDollSpecies(GetPartyDoll(2)->stored), 0);
}

// A doll let go leaves its accessory in the bag, as taking it off does; one whose accessory the bag
// cannot take stays in the party, and nothing changes.
TEST_F(MenuTest, ADollLetGoLeavesItsAccessoryInTheBag) {
    constexpr int kFeather = 130;
    struct Row {
        const char* what;
        int accessory, held_before;
        // expected
        int result, held_after;
    } rows[] = {
        {"an accessory the bag takes", kFeather, 0, 1, 1},
        {"the bag already holds some", kFeather, 4, 1, 5},
        {"the bag holds 255 of it: the doll stays", kFeather, 255, 0, 255},
        {"no accessory", 0, 0, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NewGameState();
        if (r.held_before) {
            ASSERT_EQ(AddItem(r.held_before, kFeather), 0);
        }
        SetParty({{1}, {2, 20, -1, 0, 0, r.accessory}, {3}});
        const PartyDoll before = *GetPartyDoll(1);
        EXPECT_EQ(ReleasePartyDoll(1), r.result);
        EXPECT_EQ(GetItemCount(kFeather), r.held_after);
        EXPECT_EQ(CountPartyDolls(), r.result == 1 ? 2 : 3);
        if (r.result == 0) {
            EXPECT_EQ(std::memcmp(GetPartyDoll(1), &before, sizeof(before)), 0) << "the doll is as it was";
        }
    }
}

TEST_F(MenuTest, TheCompanionDollIsBuiltFromThePlayerAndTheLocalTime) {
    player_state.companion_species = 3;
    player_state.player_id = 123456;
    player_state.player_sub_id = 654321;
    SetPlayerName("AKANE");
    KitTestSetLocalTime(KitDateTime{2026, 12, 24, 18, 45, 10, 4});
    KitSeedRandom(99);
    MakeCompanionDoll();
    const int after_companion = KitRandom(1000000);

    KitSeedRandom(99);
    DollCore expected;
    CreateDoll(3, &expected, 0, 5);
    const int bonus = KitRandom(4) + 1;
    EXPECT_EQ(KitRandom(1000000), after_companion);  // exactly one draw more than CreateDoll

    const DollCore& c = companion_doll;
    EXPECT_EQ(+c.species, 3);
    EXPECT_EQ(+c.style, 0);
    EXPECT_EQ(GetCoreLevel(c), 5);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(GetDollIv(c, s), 14) << "stat " << s;
    EXPECT_EQ(+c.owner_id, 123456u);
    EXPECT_EQ(+c.owner_sub_id, 654321u);
    EXPECT_STREQ(c.owner_name, "AKANE");
    EXPECT_EQ(+c.met_place, 0);
    EXPECT_EQ(+c.bonus_stat, bonus);
    EXPECT_EQ(+c.met_year, 126);
    EXPECT_EQ(+c.met_month, 12);
    EXPECT_EQ(+c.met_day, 24);
    EXPECT_EQ(+c.met_hour, 18);
    EXPECT_EQ(+c.met_minute, 45);
    EXPECT_EQ(std::memcmp(c.skills, expected.skills, sizeof(c.skills)), 0);
    EXPECT_EQ(+c.exp, +expected.exp);
}

TEST(NetTimeLimit, TimeLeftIsRightAcrossTheCounterWrapAndAtItsBoundaries) {
    struct Case {
        std::int32_t start, limit, now, left;
    };
    const std::int32_t top = 0x7FFFFFFF;  // the 31-bit counter's last value
    const Case cases[] = {
        {1000, 5000, 1000, 5000},
        {1000, 5000, 6000, 0},
        {1000, 5000, 6001, -1},
        {top - 99, 1000, 400, 500},     // wrapped: 100 ms to the wrap, 400 after it
        {top, 90000, 0, 89999},
        {top - 10, 180000, top, 179990},
        {0, 0x7FFFFFFF, top, 0},
        {5, 0, 4, -0x7FFFFFFF},         // now before start reads as almost a whole turn of the counter
    };
    for (const Case& c : cases) {
        net_time_limit = {c.start, c.limit};
        EXPECT_EQ(NetTimeLeftAt(c.now), c.left) << c.start << " + " << c.limit << " at " << c.now;
    }
}

}  // namespace
