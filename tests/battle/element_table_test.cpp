// The element table: Compatibility.csv read whole, short and missing, and the element multiplier of a
// skill against the other doll's two element slots.
#include "battle/element_table.h"

#include <string>

#include "battle_fixture.h"

namespace {

// A file value of its own for every entry, so a swapped row and column or a shifted entry shows.
int FileValue(int row, int col) { return (row * 7 + col * 3) % 11; }

std::string DistinctCsv(int rows) {
    std::string text = "atk,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n";
    for (int r = 0; r < rows; ++r) {
        text += "e" + std::to_string(r);
        for (int c = 0; c < 17; ++c) text += "," + std::to_string(FileValue(r, c));
        text += "\r\n";
    }
    return text;
}

constexpr const char* kCsvPath = "dat\\vh_dat3\\doll\\elements\\Compatibility.csv";

class ElementTableFile : public BattleRule {};

TEST_F(ElementTableFile, EveryEntryIsTheFileValueTimesAHalf) {
    WriteGameFile(kCsvPath, DistinctCsv(17));
    const ElementTable& t = LoadElementTable();
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 17; ++c) ASSERT_EQ(t.multiplier[r][c], FileValue(r, c) * 0.5) << r << "," << c;
    EXPECT_EQ(&GetElementTable(), &t);
}

TEST_F(ElementTableFile, RowsMissingFromAShortFileAreNeutral) {
    WriteGameFile(kCsvPath, DistinctCsv(5));
    const ElementTable& t = LoadElementTable();
    for (int c = 0; c < 17; ++c) EXPECT_EQ(t.multiplier[4][c], FileValue(4, c) * 0.5);
    for (int r = 5; r < 17; ++r)
        for (int c = 0; c < 17; ++c) ASSERT_EQ(t.multiplier[r][c], 1.0) << r << "," << c;
}

TEST_F(ElementTableFile, ACutRowKeepsWhatItHoldsAndTheRestIsNeutral) {
    WriteGameFile(kCsvPath, "header\r\nNULL,4,1,0\r\n");
    const ElementTable& t = LoadElementTable();
    EXPECT_EQ(t.multiplier[0][0], 2.0);
    EXPECT_EQ(t.multiplier[0][1], 0.5);
    EXPECT_EQ(t.multiplier[0][2], 0.0);
    for (int c = 3; c < 17; ++c) EXPECT_EQ(t.multiplier[0][c], 1.0) << c;
    for (int r = 1; r < 17; ++r) EXPECT_EQ(t.multiplier[r][r], 1.0) << r;
}

TEST_F(ElementTableFile, WithoutTheFileEveryEntryIsNeutral) {
    WriteGameFile(kCsvPath, DistinctCsv(17));
    LoadElementTable();
    ASSERT_EQ(std::remove((root_ + "/dat/vh_dat3/doll/elements/Compatibility.csv").c_str()), 0);
    const ElementTable& t = LoadElementTable();
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 17; ++c) ASSERT_EQ(t.multiplier[r][c], 1.0) << r << "," << c;
}

TEST_F(ElementTableFile, TheSampleSetHoldsAWholeTable) {
    UseSampleElementTable();
    const ElementTable& t = GetElementTable();
    EXPECT_EQ(t.multiplier[1][11], 0.0);  // basic against nether: no effect
    EXPECT_EQ(t.multiplier[2][4], 2.0);   // fire against nature
    EXPECT_EQ(t.multiplier[3][4], 0.5);   // water against nature
    EXPECT_EQ(t.multiplier[16][16], 2.0);  // the last entry of the last row was read
    EXPECT_STREQ(kElementNames[4], "自然");
    EXPECT_STREQ(kElementNames[0], "NULL");
}

// (skill element, target elements, user ability, target ability, target accessory, terrain) -> the
// product of the two columns, column 16 in place of a 0 when immunity is broken, 1.0 under terrain 1.
struct MultiplierCase {
    const char* name;
    std::uint8_t skill_element, e1, e2;
    std::uint16_t user_ability, target_ability, target_accessory;
    int terrain;
};
constexpr MultiplierCase kMultiplierCases[] = {
    {"two elements multiply", 3, 5, 9, 0, 0, 0, 0},
    {"an empty slot reads column 0", 3, 5, 0, 0, 0, 0, 0},
    {"both slots empty", 7, 0, 0, 0, 0, 0, 0},
    {"immune pair", 2, 1, 3, 0, 0, 0, 0},
    {"ability 158 reads column 16 for a 0", 2, 1, 3, 158, 0, 0, 0},
    {"accessory 291 on the target reads column 16", 2, 1, 3, 0, 0, 291, 0},
    {"accessory 291 is off with ability 245", 2, 1, 3, 0, 245, 291, 0},
    {"terrain 1 evens a product out", 3, 5, 9, 0, 0, 0, 1},
    {"terrain 1 keeps a 0", 2, 1, 3, 0, 0, 0, 1},
    {"an element above 16 reads as 0", 200, 250, 9, 0, 0, 0, 0},
};

double ExpectedMultiplier(const MultiplierCase& c) {
    auto index = [](int e) { return e > 16 ? 0 : e; };
    const bool breaks = c.user_ability == 158 || (c.target_ability != 245 && c.target_accessory == 291);
    double product = 1.0;
    for (int slot : {c.e1, c.e2}) {
        double m = FileValue(index(c.skill_element), index(slot)) * 0.5;
        if (m == 0 && breaks) m = FileValue(index(c.skill_element), 16) * 0.5;
        product *= m;
    }
    if (c.terrain == 1 && product != 0) product = 1.0;
    return product;
}

TEST_F(ElementTableFile, MultiplierOfASkillAgainstTheOtherDoll) {
    WriteGameFile(kCsvPath, DistinctCsv(17));
    LoadElementTable();
    for (const MultiplierCase& c : kMultiplierCases) {
        Given(Player(Doll().Ability(c.user_ability)),
              Opponent(Doll().Elements(c.e1, c.e2).Ability(c.target_ability).Holding(c.target_accessory)));
        Skill(60).Element(c.skill_element);
        SetTerrain(c.terrain);
        EXPECT_EQ(ElementMultiplier(kPlayer, 60), ExpectedMultiplier(c)) << c.name;
        // Skill id 0: the user's current skill as it acts now.
        Use(kPlayer, 60);
        EXPECT_EQ(ElementMultiplier(kPlayer, 0), ExpectedMultiplier(c)) << c.name << " (current skill)";
        EXPECT_EQ(Draws(), 0) << c.name;
    }
}

TEST_F(ElementTableFile, TheOpponentsSkillMeetsThePlayersDoll) {
    WriteGameFile(kCsvPath, DistinctCsv(17));
    LoadElementTable();
    Given(Player(Doll().Elements(6, 2)), Opponent(Doll().Elements(9, 9)));
    Skill(61).Element(13);
    EXPECT_EQ(ElementMultiplier(kOpponent, 61), FileValue(13, 6) * 0.5 * FileValue(13, 2) * 0.5);
}

}  // namespace
