// The text tables: items with their header and line-break codes, skill, doll, ability, map and location
// names with their defaults, short and long files, and the doll heights.
#include <gtest/gtest.h>

#include <string>

#include "data_fixture.h"

namespace {

// Adds nothing to DataFolderTest; the tests below that write game files and load tables use it,
// while the two plain TESTs need no files.
class TextTables : public DataFolderTest {};

// A backslash becomes part of a line-break code only when it starts a character. A 0x5C that is
// the trail byte of a double-byte character, after lead byte 0x83 or 0x95, stays text together
// with the n after it. After a whole double-byte pair or a single-byte 0xB1, backslash-n turns
// into a newline, and a lone backslash at the end is kept.
TEST(LineBreakCodes, OnlyABackslashThatStartsACharacterCounts) {
    struct Row {
        const char* what;
        std::string in, out;
    } rows[] = {
        {"between two words", "a\\nb", "a\nb"},
        {"two of them", "\\n\\n", "\n\n"},
        {"a lone backslash at the end", "abc\\", "abc\\"},
        {"ソ (0x83 0x5C) before n", "\x83\x5Cn", "\x83\x5Cn"},
        {"表 (0x95 0x5C) before n, then a real code", "\x95\x5Cn\\n", "\x95\x5Cn\n"},
        {"a double-byte character, then the code", "\x82\xA0\\nx", "\x82\xA0\nx"},
        {"backslash n after a single-byte katakana", "\xB1\\n", "\xB1\n"},
    };
    for (const Row& r : rows) EXPECT_EQ(ReplaceLineBreakCodes(r.in), r.out) << r.what;
}

// Keys are refused when empty, equal to "..", or holding either slash or a colon. 0x5C counts as a
// separator only when it is not a trail byte.
TEST(FileKeys, KeysThatCouldLeaveTheirFolderAreRefused) {
    EXPECT_TRUE(IsSafeFileKey("forest"));
    EXPECT_TRUE(IsSafeFileKey("\x95\x5C"));  // 表: its trail byte is no separator
    EXPECT_FALSE(IsSafeFileKey(""));
    EXPECT_FALSE(IsSafeFileKey(".."));
    EXPECT_FALSE(IsSafeFileKey("a\\b"));
    EXPECT_FALSE(IsSafeFileKey("a/b"));
    EXPECT_FALSE(IsSafeFileKey("c:x"));
}

TEST_F(TextTables, ItemsFromAHeaderAndTwoRows) {
    // The header row is skipped. Each row gives ID, name, price, genre, four flags, two values and
    // a description. The first value lands in item_byte cut to a byte, so 300 becomes 300 & 0xFF =
    // 44.
    WriteGameFile("dat\\vh_dat3\\item\\ItemData.csv",
                  "ID,名前,価格,種類,A,B,C,D,値1,値2,説明\r\n"
                  "0,封印の札,120,5,1,0,1,2,1,-3,よく効く\\n札です\r\n"
                  "1,\x83\x5C\x83\x74\x83\x67な石,70000,255,0,1,0,1,300,385,表\\n\x83\x5Cn\r\n");
    LoadItemTable();
    const ItemTable& t = GetItemTable();
    EXPECT_EQ(t.name[0], "封印の札");
    EXPECT_EQ(t.price[0], 120);
    EXPECT_EQ(t.genre[0], 5);
    EXPECT_TRUE(t.flag_a[0]);
    EXPECT_FALSE(t.flag_b[0]);
    EXPECT_TRUE(t.flag_c[0]);
    // Flag D is 2 in the file, so it reads as false.
    EXPECT_FALSE(t.flag_d[0]) << "only 1 counts as true";
    EXPECT_EQ(t.item_byte[0], 1);
    EXPECT_EQ(t.item_value[0], -3);
    EXPECT_EQ(t.description[0], "よく効く\n札です");
    EXPECT_EQ(t.name[1], "\x83\x5C\x83\x74\x83\x67な石");
    EXPECT_EQ(t.genre[1], 255);
    EXPECT_EQ(t.item_byte[1], 300 & 0xFF);
    EXPECT_EQ(t.item_value[1], 385);
    EXPECT_EQ(t.description[1], "表\n\x83\x5Cn") << "the ソ before n stays whole";
    // Row 2 is absent from the file, so every field keeps the empty or zero start.
    EXPECT_EQ(t.name[2], "");
    EXPECT_EQ(t.description[2], "");
    EXPECT_EQ(t.genre[2], 0);
    EXPECT_EQ(t.price[2], 0);
    EXPECT_FALSE(t.flag_a[2] || t.flag_b[2] || t.flag_c[2] || t.flag_d[2]);
}

// No files are written yet, so each name falls back to its key text with a three-digit index, 12
// giving "Skill012". Indexes outside the skill table, 1024 and -1, give an empty string.
TEST_F(TextTables, NamesFromShortLongAndMissingFiles) {
    // Missing files: the key texts.
    EXPECT_EQ(GetTableString(12, GetSkillNames().name), std::string("Skill012"));
    EXPECT_EQ(GetTableString(12, GetSkillNames().description), std::string("Skill012"));
    EXPECT_EQ(GetDollNames().name[7], "Doll007");
    EXPECT_EQ(GetDollNames().alt2[511], "Kiro511");
    EXPECT_EQ(GetAbilityNames().description[3], "Ability003");
    EXPECT_EQ(GetMapNames().map[499], "MAP499");
    EXPECT_EQ(GetMapNames().location_bg[43], "location043");
    EXPECT_STREQ(GetTableString(1024, GetSkillNames().name), "");
    EXPECT_STREQ(GetTableString(-1, GetSkillNames().name), "");

    // A whole line is the name, commas included; an empty line keeps the default.
    WriteGameFile("dat\\vh_dat3\\name\\DollName.csv", "ab,cd\r\n\r\nスミレ");
    // One field only: the second alternate keeps its default.
    WriteGameFile("dat\\vh_dat3\\name\\DollNameO.csv", "別名,二つ目\r\n単独");
    // DollName.csv maps line k to row k. DollNameO.csv splits each line on its first comma into
    // alt1 and alt2.
    LoadDollNames();
    EXPECT_EQ(GetDollNames().name[0], "ab,cd");
    EXPECT_EQ(GetDollNames().name[1], "Doll001");
    EXPECT_EQ(GetDollNames().name[2], "スミレ") << "a last line without its line end";
    EXPECT_EQ(GetDollNames().alt1[0], "別名");
    EXPECT_EQ(GetDollNames().alt2[0], "二つ目");
    EXPECT_EQ(GetDollNames().alt1[1], "単独");
    EXPECT_EQ(GetDollNames().alt2[1], "Kiro001");

    // A short skill file leaves the later rows at their defaults; rows after the table are not read.
    std::string skills;
    for (int i = 0; i < 1030; ++i) skills += "名" + std::to_string(i) + ",説" + std::to_string(i) + "\r\n";
    WriteGameFile("dat\\vh_dat3\\doll\\skill\\SkillData.csv", skills);
    // Ability rows carry an ID column before name and description, and only the file's two rows
    // replace defaults.
    WriteGameFile("dat\\vh_dat3\\doll\\ability\\AbilityData.csv", "0,無し,何もない\r\n1,早起き,朝に強い\r\n");
    LoadSkillNames();
    LoadAbilityNames();
    EXPECT_EQ(GetSkillNames().name.size(), 1024u);
    EXPECT_EQ(GetSkillNames().name[1023], "名1023");
    EXPECT_EQ(GetSkillNames().description[5], "説5");
    EXPECT_EQ(GetAbilityNames().name[1], "早起き");
    EXPECT_EQ(GetAbilityNames().description[1], "朝に強い");
    EXPECT_EQ(GetAbilityNames().name[2], "Ability002");

    // Locations: a background key that could leave its folder keeps the default.
    WriteGameFile("dat\\vh_dat3\\name\\MapName.csv", "はじまりの村\r\n");
    // The second location's key "..\\..\\save" fails IsSafeFileKey. Its name is still taken, but
    // its background keeps "location001".
    WriteGameFile("dat\\vh_dat3\\name\\MapLocationName.csv",
                  "草原,field\r\n洞窟,..\\..\\save\r\n湖,lake\r\n");
    LoadMapNames();
    EXPECT_EQ(GetMapNames().map[0], "はじまりの村");
    EXPECT_EQ(GetMapNames().map[1], "MAP001");
    EXPECT_EQ(GetMapNames().location[1], "洞窟");
    EXPECT_EQ(GetMapNames().location_bg[0], "field");
    EXPECT_EQ(GetMapNames().location_bg[1], "location001");
    EXPECT_EQ(GetMapNames().location_bg[2], "lake");
    EXPECT_EQ(GetMapNames().location[3], "location003");
}

// Before the load every height is 0. The file gives upper/lower pairs for costumes 0-3 after a
// number and a name column.
TEST_F(TextTables, DollHeights) {
    EXPECT_EQ(GetDollHeights().upper[0][0], 0);
    EXPECT_EQ(GetDollHeights().lower[0][0], 0) << "a missing file leaves every value 0";
    WriteGameFile("dat\\vh_dat3\\doll\\img\\DollHeight.csv",
                  "番号,名前,上0,下0,上1,下1,上2,下2,上3,下3\r\n"
                  "000,ゼロ,10,90,90,11,0,0,30,100\r\n"
                  "001,イチ,1,2,3,4,5,6,7,8\r\n");
    LoadDollHeights();
    const DollHeights& h = GetDollHeights();
    struct Row {
        int species, costume, upper, lower, middle;
    } rows[] = {
        {0, 0, 10, 90, 50}, {0, 1, 90, 11, 51},  {0, 2, 72, 127, 99}, {0, 3, 30, 100, 65},
        {1, 0, 1, 2, 1},    {1, 3, 7, 8, 7},     {2, 0, 0, 128, 0},  // the line end after the last row scans
                                                                     // as a partial row
        {3, 1, 0, 128, 0},  {511, 3, 0, 128, 0},
    };
    // Species and costume tag each failure so a wrong row can be told apart.
    for (const Row& r : rows) {
        EXPECT_EQ(h.upper[r.species][r.costume], r.upper) << r.species << "/" << r.costume;
        EXPECT_EQ(h.lower[r.species][r.costume], r.lower) << r.species << "/" << r.costume;
        EXPECT_EQ(h.middle[r.species][r.costume], r.middle) << r.species << "/" << r.costume;
    }
}

}  // namespace
