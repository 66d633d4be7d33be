// The skill records the rules read: the sample data set's rule skills, and GetSkillRecord's bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "data/data_fixture.h"
#include "data/data_tables.h"
#include "data/text_tables.h"
#include "kit/test.h"

namespace {
// Every rule id with a handler of the ailment families.
const int kAilmentRuleIds[] = {1,   2,   3,   4,   5,   6,   17,  93,  94,  95,  96,  98,  99,
                               100, 20,  21,  22,  23,  24,  25,  26,  27,  28,  101, 102, 103,
                               104, 105, 106, 108, 127, 128, 147, 165, 188, 203, 221, 223};
// Every rule id of the switch, accessory, skill-lock and ability families.
const int kExchangeRuleIds[] = {57,  58,  60,  61,  86,  143, 146, 172, 186, 197, 151, 173, 174, 185,
                                207, 208, 213, 219, 225, 190, 199, 204, 205, 209, 210, 211, 220};
// Every rule id of the damage side effects, healing and screens, damage-only and multi-turn families.
const int kDamageCareRuleIds[] = {0,   18,  19,  50,  51,  52,  53,  55,  88,  97,  54,  59,  90,  91,  92,
                                  107, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122,
                                  123, 124, 125, 126, 129, 130, 132, 133, 134, 135, 136, 137, 138, 139, 140,
                                  144, 148, 160, 161, 170, 145, 150, 166, 169, 224};
// Every rule id of the weather and terrain, guard, lingering mark and HP effect families.
const int kFieldRuleIds[] = {152, 153, 154, 155, 156, 157, 158, 159, 163, 164, 142, 162, 167,
                             168, 175, 176, 179, 180, 181, 149, 171, 178, 182, 183, 187, 189,
                             198, 206, 214, 215, 216, 217, 222, 141, 177, 184, 191};
// Every rule id of the stat-stage families.
const int kStageRuleIds[] = {7,  8,  9,  10, 11, 39, 40, 41, 42, 43, 66,  67,  68,  69,  70,  71,  72,  73,
                             74, 75, 76, 79, 80, 81, 82, 83, 84, 85, 87,  12,  13,  14,  15,  16,  44,  45,
                             46, 47, 48, 89, 29, 30, 31, 32, 33, 34, 35,  36,  37,  38,  49,  56,  62,  63,
                             64, 65, 77, 78, 131, 192, 193, 194, 195, 196, 200, 201, 202, 212, 218, 226};
}  // namespace

// Loads the sample data set from the test build folder. KitTestBegin must return 0 before the
// tables are reloaded, and each test ends the kit again in TearDown.
class SampleRuleSkills : public ::testing::Test {
  protected:
    void SetUp() override {
        KitTestOptions options;
        options.game_folder = VORNHAL_TEST_BUILD_DIR;
        ASSERT_EQ(KitTestBegin(options), 0);
        ReloadDataTables();
    }
    void TearDown() override { KitTestEnd(); }
};

TEST_F(SampleRuleSkills, EachRuleHasItsSkill) {
    // The five family lists are joined into one; an id listed twice would just be checked twice.
    std::vector<int> rules(std::begin(kAilmentRuleIds), std::end(kAilmentRuleIds));
    rules.insert(rules.end(), std::begin(kExchangeRuleIds), std::end(kExchangeRuleIds));
    rules.insert(rules.end(), std::begin(kDamageCareRuleIds), std::end(kDamageCareRuleIds));
    rules.insert(rules.end(), std::begin(kFieldRuleIds), std::end(kFieldRuleIds));
    rules.insert(rules.end(), std::begin(kStageRuleIds), std::end(kStageRuleIds));
    for (int rule : rules) {
        // Each rule's sample skill sits at 790 plus the rule id: rule 0 at 790, rule 226 at 1016,
        // inside the table that ends at 1023.
        const SkillRecord& s = GetSkillRecord(static_cast<std::uint16_t>(790 + rule));
        // Unary plus turns the field into an int, so a character-typed value compares and prints
        // as a number.
        EXPECT_EQ(+s.rule_effect_id, rule) << rule;
        EXPECT_GT(std::strlen(s.name), 0u) << rule;
        EXPECT_STRNE(s.name, "？？？") << rule;
        // Category 2 and zero power must go together: a status skill with power fails, and so does
        // any other category with no power.
        EXPECT_EQ(s.category == 2, s.power == 0) << rule << ": status skills deal no damage";
    }
    // Skill 27 lies outside the 790-plus block, and its rule id 1023 is in none of the lists.
    EXPECT_EQ(+GetSkillRecord(27).rule_effect_id, 1023);
}

TEST_F(SampleRuleSkills, TheStolenAccessoriesAreNamedConsumables) {
    const int consumables[] = {148, 149, 150, 151, 152, 153, 154, 155, 156, 161, 165,
                               166, 167, 168, 169, 170, 171, 172, 173, 177, 180, 189};
    for (int item : consumables) {
        // The item table's columns are indexed by item id: each of these must be of genre 2 and
        // have a name other than the placeholder.
        EXPECT_EQ(GetItemTable().genre[item], 2) << item;
        EXPECT_STRNE(GetTableString(item, GetItemTable().name), "？？？") << item;
    }
    // Abilities must have a name other than the empty-ability text.
    for (int ability : {182, 250, 284, 287, 293, 296, 301, 311, 313})
        EXPECT_STRNE(GetTableString(ability, GetAbilityNames().name), "（なし）") << ability;
}

TEST_F(SampleRuleSkills, TheWeatherAndDrainAccessoriesAndTheirAbilitiesAreNamed) {
    for (int item : {274, 303, 304, 305, 306, 307}) {
        // These must be genre 3, where the stolen consumables above are genre 2.
        EXPECT_EQ(GetItemTable().genre[item], 3) << item;
        EXPECT_STRNE(GetTableString(item, GetItemTable().name), "？？？") << item;
    }
    for (int ability : {182, 245, 287, 296, 303, 318, 319})
        EXPECT_STRNE(GetTableString(ability, GetAbilityNames().name), "（なし）") << ability;
}

TEST_F(SampleRuleSkills, TheStageAbilitiesAreNamed) {
    for (int ability : {261, 262, 263, 264, 310})
        EXPECT_STRNE(GetTableString(ability, GetAbilityNames().name), "（なし）") << ability;
}

using SkillRecordBounds = DataFolderTest;

TEST_F(SkillRecordBounds, IdsPastTheTableReadRecordZeroAndTheFileIsReadOnce) {
    // Both ids past the table return the same object as record 0, not a copy; 1023 is still read
    // from the table itself.
    EXPECT_EQ(&GetSkillRecord(1024), &GetSkillRecord(0));
    EXPECT_EQ(&GetSkillRecord(65535), &GetSkillRecord(0));
    EXPECT_EQ(&GetSkillRecord(1023), &GetSkillTable()[1023]);
    // A file written after the table was loaded is not read again by later calls.
    const SkillRecord before = GetSkillRecord(5);
    // The file is a zeroed set of kSkillCount records whose record 5 power differs by one (255
    // wraps to 0 in 8 bits), so any reread would change record 5.
    std::vector<std::uint8_t> file(sizeof(SkillRecord) * kSkillCount, 0);
    reinterpret_cast<SkillRecord*>(file.data())[5].power = static_cast<std::uint8_t>(before.power + 1);
    WriteGameFile("dat\\vh_dat3\\doll\\skill\\SkillData.sbs", file.data(), file.size());
    // The power read before the write is still returned: the table is kept from its first load.
    EXPECT_EQ(GetSkillRecord(5).power, before.power);
}
