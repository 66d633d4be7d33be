// The fixed-size tables: experience curves, the exact-size rule of SkillData.sbs, DollData.dbs and
// EFile.bin with their defaults and log lines, names from the name tables, the card-bit corrections,
// the pose-sheet flags, and the tables of the generated sample data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_records.h"
#include "data/data_files.h"
#include "data/doll_records.h"
#include "data/doll_services.h"
#include "data_fixture.h"
#include "kit/sjis.h"
#include "menus/menu_services.h"

namespace {

// The rows fit rate × L³ / 100 cut down to a whole number, with rates 70, 85, 100, 115, 130 for
// curves 0 to 4. For example, curve 3 at level 7 is 115 × 343 / 100 = 394.45, giving 394, and
// curve 0 at level 2 is 70 × 8 / 100 = 5.6, giving 5. Levels 0 and 1 hold 0 on every curve
// checked.
TEST(ExpTableTest, CurvesFromTheirRates) {
    BuildExpTable();
    struct Row {
        int curve, level;
        std::int32_t exp;
    } rows[] = {
        {0, 100, 700000}, {1, 100, 850000},  {2, 100, 1000000}, {3, 100, 1150000}, {4, 100, 1300000},
        {1, 10, 850},     {4, 101, 1339391}, {0, 2, 5},         {2, 2, 8},         {3, 7, 394},
        {0, 0, 0},        {0, 1, 0},         {4, 0, 0},         {4, 1, 0},
    };
    // The table is indexed directly here, so each curve has a slot up to level 101. For example,
    // curve 4 at 101 is 130 × 1030301 / 100 = 1339391.
    for (const Row& r : rows)
        EXPECT_EQ(GetExpTable()[r.curve][r.level], r.exp) << "curve " << r.curve << " level " << r.level;
    // ExpAt checks its bounds and returns 0 for a curve outside 0..4 or a level above 101, rather
    // than reading past the table.
    EXPECT_EQ(ExpAt(5, 10), 0) << "curve above 4";
    EXPECT_EQ(ExpAt(2, 102), 0) << "level above 101";
    EXPECT_EQ(ExpAt(-1, 10), 0);
    EXPECT_EQ(ExpAt(2, 101), 1030301);
}

class DataTables : public DataFolderTest {
  protected:
    // Builds numbered CRLF lines, for example Lines(2, "N") gives "N0\r\nN1\r\n".
    static std::string Lines(int count, const std::string& prefix) {
        std::string csv;
        for (int i = 0; i < count; ++i) csv += prefix + std::to_string(i) + "\r\n";
        return csv;
    }
};

// A species file one byte short of 254464 is refused as a whole. The names are still applied from
// DollName.csv, which is loaded separately.
TEST_F(DataTables, WrongSizedSpeciesFileKeepsDefaultsButTakesNames) {
    // Three lines name species 0 to 2 only, so species 3 keeps its generated default name
    // "Doll003".
    WriteGameFile("dat\\vh_dat3\\name\\DollName.csv", "ゼロ\r\nイチ\r\nニイ\r\n");
    std::vector<std::uint8_t> dbs(254464 - 1, 0x11);
    WriteGameFile("dat\\vh_dat3\\doll\\DollData.dbs", dbs.data(), dbs.size());
    LoadDollNames();
    // The log is cleared after the names load, so the counts below come from LoadDollSpecies
    // alone: one line that names the file and carries the open-failure text.
    ClearLog();
    LoadDollSpecies();
    EXPECT_EQ(CountLogLines("DollData.dbs"), 1);
    EXPECT_EQ(CountLogLines("が開けません"), 1);
    const DollSpecies& sp = *GetSpeciesRecord(2);
    EXPECT_STREQ(sp.name, "ニイ");
    EXPECT_STREQ(GetSpeciesRecord(3)->name, "Doll003");
    EXPECT_EQ(sp.growth_curve, 0);
    // Every form of a defaulted species gets element 1, no second element, sprite size 4, and card
    // bytes 10 and 11 set to 0xFF and 0x3F, while byte 9 stays 0.
    for (const DollForm& f : sp.forms) {
        EXPECT_EQ(f.element1, 1);
        EXPECT_EQ(f.element2, 0);
        EXPECT_EQ(f.base_stats[5], 5);
        EXPECT_EQ(f.sprite_size, 4);
        EXPECT_EQ(f.card_bits[10], 0xFF);
        EXPECT_EQ(f.card_bits[11], 0x3F);
        EXPECT_EQ(f.card_bits[9], 0);
    }
    // An id past the table gives the same record as id 0, not a read out of bounds.
    EXPECT_EQ(GetSpeciesRecord(600), GetSpeciesRecord(0));
}

TEST_F(DataTables, SpeciesFileLoadsByteForByteWithTheCardCorrections) {
    // The pattern i × 31 + 7 gives neighbouring bytes different values, so a shifted or dropped
    // byte would show up in the comparison below.
    std::vector<std::uint8_t> dbs(254464);
    for (std::size_t i = 0; i < dbs.size(); ++i) dbs[i] = static_cast<std::uint8_t>(i * 31 + 7);
    // Each form starts 93 bytes into its species record. Its element1 is set to 1..16 and its
    // element2 to 0..16, both inside the element table, so the first load corrects no elements.
    for (int s = 0; s < 512; ++s) {
        for (int f = 0; f < 4; ++f) {
            std::size_t form = s * sizeof(DollSpecies) + 93 + f * sizeof(DollForm);
            dbs[form + 1] = static_cast<std::uint8_t>(1 + (s + f) % 16);  // element1
            dbs[form + 2] = static_cast<std::uint8_t>((s * 3 + f) % 17);  // element2
        }
    }
    WriteGameFile("dat\\vh_dat3\\doll\\DollData.dbs", dbs.data(), dbs.size());
    // A name longer than 31 bytes is cut between characters.
    WriteGameFile("dat\\vh_dat3\\name\\DollName.csv", "\r\nとてもとても長い名前の人形ですよ\r\n");
    LoadDollNames();
    LoadDollSpecies();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(GetSpeciesTable());
    int differing = 0;
    for (int s = 0; s < 512; ++s) {
        // The comparison starts at byte 32 to skip the name field, which comes from the name table
        // and not from the file.
        for (std::size_t i = 32; i < sizeof(DollSpecies); ++i) {
            std::size_t at = s * sizeof(DollSpecies) + i;
            // Only species 56, 57 and 94 may differ, and only at form bytes 59 and 60, which hold
            // card_bits[10] and card_bits[11].
            bool corrected = (s == 56 || s == 57 || s == 94) && (i - 93) % sizeof(DollForm) >= 59 &&
                             (i - 93) % sizeof(DollForm) <= 60 && i >= 93;
            if (!corrected && bytes[at] != dbs[at]) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(KitCharCount(GetSpeciesRecord(1)->name), 15);
    EXPECT_EQ(std::strlen(GetSpeciesRecord(1)->name), 30u);
    EXPECT_STREQ(GetSpeciesRecord(0)->name, "Doll000") << "an empty line keeps the default";
    // card_bits[10] and the low six bits of card_bits[11] make 8 + 6 = 14 bits, which are cards 80
    // through 93.
    auto cards_80_93 = [](const DollForm& f) {
        return f.card_bits[10] == 0 && (f.card_bits[11] & 0x3F) == 0;
    };
    for (int form = 0; form < 4; ++form) {
        EXPECT_TRUE(cards_80_93(GetSpeciesRecord(56)->forms[form])) << form;
        EXPECT_TRUE(cards_80_93(GetSpeciesRecord(57)->forms[form])) << form;
    }
    // Species 94 is corrected only in forms 0 and 2.
    EXPECT_TRUE(cards_80_93(GetSpeciesRecord(94)->forms[0]));
    EXPECT_TRUE(cards_80_93(GetSpeciesRecord(94)->forms[2]));
    std::size_t form1 = 94 * sizeof(DollSpecies) + 93 + sizeof(DollForm) + 59;
    EXPECT_EQ(GetSpeciesRecord(94)->forms[1].card_bits[10], dbs[form1])
        << "forms 1 and 3 keep the file's bits";

    // Elements outside the element table take the defaults, with one log line for the file.
    std::size_t form = 7 * sizeof(DollSpecies) + 93 + 2 * sizeof(DollForm);
    // In species 7, form 2, element1 falls below 1 and element2 goes above 16. In species 8, form
    // 0, element1 is 17.
    dbs[form + 1] = 0;
    dbs[form + 2] = 40;
    dbs[8 * sizeof(DollSpecies) + 93 + 1] = 17;
    WriteGameFile("dat\\vh_dat3\\doll\\DollData.dbs", dbs.data(), dbs.size());
    ClearLog();
    // The reload reverts both elements of the damaged form to 1 and 0. Form 1 of species 7 keeps
    // the file's byte.
    LoadDollSpecies();
    EXPECT_EQ(GetSpeciesRecord(7)->forms[2].element1, 1);
    EXPECT_EQ(GetSpeciesRecord(7)->forms[2].element2, 0);
    EXPECT_EQ(GetSpeciesRecord(8)->forms[0].element1, 1);
    EXPECT_EQ(GetSpeciesRecord(7)->forms[1].element1,
              dbs[7 * sizeof(DollSpecies) + 93 + sizeof(DollForm) + 1]);
    EXPECT_EQ(CountLogLines("DollData.dbs"), 1);
    // A single log line for the file carries the count of corrected records.
    EXPECT_EQ(CountLogLines(" 2 "), 1) << "two records corrected";
}

// A damaged growth curve counts as curve 0 wherever it is read: levels follow 70 L^3 / 100 instead of
// every doll reading level 100, the species is named once in the log, and the table keeps the byte.
TEST_F(DataTables, GrowthCurveAboveFourCountsAsCurveZeroAndNamesTheSpecies) {
    // Every species gets curve 2 and valid first elements, so species 9's byte of 255 is the only
    // damage in the file.
    std::vector<std::uint8_t> dbs(254464, 0);
    for (int s = 0; s < 512; ++s) {
        dbs[s * sizeof(DollSpecies) + 32] = 2;  // growth_curve
        for (int f = 0; f < 4; ++f) dbs[s * sizeof(DollSpecies) + 93 + f * sizeof(DollForm) + 1] = 1;
    }
    dbs[9 * sizeof(DollSpecies) + 32] = 255;
    WriteGameFile("dat\\vh_dat3\\doll\\DollData.dbs", dbs.data(), dbs.size());
    // The empty first line leaves species 0 with its default name, and A to H name species 1 to 8,
    // so KUMO is species 9.
    WriteGameFile("dat\\vh_dat3\\name\\DollName.csv", "\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nKUMO\r\n");
    LoadDollNames();
    LoadDollSpecies();
    // The log is cleared after loading, so the line counted below is written when the curve is
    // read, not when the file loads.
    ClearLog();

    // Species 9 reaches level 10 at 70 × 1000 / 100 = 700, so 699 is still level 9. Species 8 on
    // curve 2 needs 1000.
    struct Row {
        std::uint16_t species;
        std::uint32_t exp;
        int level;
    } rows[] = {
        {9, 0, 1},
        {9, 699, 9},     // 70 x 10^3 / 100 = 700
        {9, 700, 10},
        {9, 699999, 99},  // 70 x 100^3 / 100 = 700,000
        {9, 700000, 100},
        {8, 999, 9},     // a sound curve 2: L^3
        {8, 1000, 10},
    };
    for (const Row& r : rows) {
        DollCore core = EmptyDollCore();
        core.species = r.species;
        core.exp = r.exp;
        EXPECT_EQ(GetCoreLevel(core), r.level) << r.species << " at " << r.exp;
    }
    DollCore made;
    // Creating species 9 at level 20 takes its experience from curve 0: 70 × 8000 / 100 = 5600.
    CreateDoll(9, &made, 0, 20);
    EXPECT_EQ(+made.exp, 5600u) << "70 x 20^3 / 100";
    EXPECT_EQ(GrowthCurveOf(9), 0);
    EXPECT_EQ(GrowthCurveOf(8), 2);
    EXPECT_EQ(GetSpeciesRecord(9)->growth_curve, 255) << "the table stays as read";
    EXPECT_EQ(CountLogLines("DollData.dbs"), 1) << "one line however often the curve is read";
    EXPECT_EQ(CountLogLines("KUMO"), 1) << "the line names the species";
}

TEST_F(DataTables, MissingSkillFileNamesSkillsFromTheNameTable) {
    // Six "name,description" lines name skills 0 to 5.
    std::string csv;
    for (int i = 0; i < 6; ++i) csv += "技" + std::to_string(i) + ",説明" + std::to_string(i) + "\r\n";
    WriteGameFile("dat\\vh_dat3\\doll\\skill\\SkillData.csv", csv);
    LoadSkillNames();
    ClearLog();
    // Without SkillData.sbs, one log line is written and each record takes the defaults: power 50,
    // accuracy 100, SP 15, chance 10, element 1, no rule. Names come from the name table, and
    // skill 12, which has no row there, gets "Skill012".
    InitSkillTable();
    EXPECT_EQ(CountLogLines("SkillData.sbs"), 1);
    const SkillRecord& s5 = GetSkillRecord(5);
    EXPECT_STREQ(s5.name, "技5");
    EXPECT_EQ(s5.power, 50);
    EXPECT_EQ(s5.accuracy, 100);
    EXPECT_EQ(s5.max_sp, 15);
    EXPECT_EQ(s5.effect_chance, 10);
    EXPECT_EQ(s5.element, 1);
    EXPECT_EQ(+s5.rule_effect_id, 0);
    EXPECT_STREQ(GetSkillRecord(12).name, "Skill012");
    // An id of 1024 is past the 1024 records and gives record 0.
    EXPECT_EQ(&GetSkillRecord(1024), &GetSkillRecord(0));

    // The file is 121856 bytes for 1024 records. Every element is set to 1 so that only the
    // records damaged below get corrected.
    std::vector<std::uint8_t> sbs(121856, 0);
    SkillRecord* rec = reinterpret_cast<SkillRecord*>(sbs.data());
    for (int k = 0; k < 1024; ++k) rec[k].element = 1;
    // Record 9 sits at the upper bounds (element 16, category 2, rule 226) and stands. Records 10,
    // 11, 12 and 1023 break a rule, which makes four corrections.
    std::strcpy(rec[9].name, "ファイルの技");
    rec[9].power = 95;
    rec[9].rule_effect_id = 226;
    rec[9].element = 16;
    rec[9].category = 2;
    rec[10].element = 0;
    rec[11].element = 17;
    rec[11].category = 3;
    rec[12].rule_effect_id = 1024;
    rec[12].element = 5;
    std::memset(rec[1023].name, 'N', sizeof(rec[1023].name));  // no end inside the field
    rec[1023].power = 40;
    WriteGameFile("dat\\vh_dat3\\doll\\skill\\SkillData.sbs", sbs.data(), sbs.size());
    ClearLog();
    InitSkillTable();
    EXPECT_EQ(CountLogLines("SkillData.sbs"), 1) << "one line for the four corrected records";
    EXPECT_EQ(CountLogLines(" 4 "), 1);
    EXPECT_EQ(std::string(GetSkillRecord(1023).name), std::string(31, 'N')) << "the name ends inside its field";
    EXPECT_EQ(GetSkillRecord(1023).power, 40);
    EXPECT_EQ(GetSkillRecord(9).element, 16);
    EXPECT_EQ(GetSkillRecord(9).category, 2);
    EXPECT_EQ(GetSkillRecord(10).element, 1);
    EXPECT_EQ(GetSkillRecord(11).element, 1);
    // Record 11's category 3 is out of range and goes back to 0 along with its element.
    EXPECT_EQ(GetSkillRecord(11).category, 0);
    EXPECT_EQ(+GetSkillRecord(12).rule_effect_id, 0);
    EXPECT_EQ(GetSkillRecord(12).element, 5);
    EXPECT_STREQ(GetSkillRecord(9).name, "ファイルの技");
    EXPECT_EQ(GetSkillRecord(9).power, 95);
    EXPECT_EQ(+GetSkillRecord(9).rule_effect_id, 226);
    // A record read from the file keeps its empty name and does not take the name table's "技5".
    EXPECT_STREQ(GetSkillRecord(5).name, "") << "the file's names stand";
}

TEST_F(DataTables, KeyTableAndPoseSheetFlagsNeedTheirExactSizes) {
    // The file is 65536 bytes, which is 16384 little-endian 32-bit keys. With byte i holding i,
    // key 1 is made of bytes 4 to 7, which gives 0x07060504.
    std::vector<std::uint8_t> key(65536);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
    WriteGameFile("dat\\vh_dat1\\common\\EFile.bin", key.data(), key.size());
    LoadEFile();
    EXPECT_EQ(EFileKeyTable[1], 0x07060504u);
    // A file one byte too long is refused, leaves the table loaded before it unchanged, and writes
    // one log line.
    key.push_back(0);
    WriteGameFile("dat\\vh_dat1\\common\\EFile.bin", key.data(), key.size());
    ClearLog();
    LoadEFile();
    EXPECT_EQ(EFileKeyTable[1], 0x07060504u) << "a wrong size keeps the table";
    EXPECT_EQ(CountLogLines("EFile.bin"), 1);

    // The flags are zeroed first so that a refused file shows as 0 and not as left-over values.
    std::memset(DollSpriteLoadFlags, 0, sizeof(DollSpriteLoadFlags));
    std::vector<std::uint8_t> flags(2049, 1);
    WriteGameFile("dat\\vh_dat3\\doll\\img\\DollMainGLoadFlag.bin", flags.data(), flags.size());
    LoadDollImageFlags();
    EXPECT_EQ(DollSpriteLoadFlags[1][0], 0);
    EXPECT_EQ(CountLogLines("DollMainGLoadFlag.bin"), 1);
    // 2048 bytes is 4 sheet flags for each of 512 species. Byte 7 × 4 + 2 is species 7, sheet 2.
    flags.resize(2048);
    flags[7 * 4 + 2] = 0;
    WriteGameFile("dat\\vh_dat3\\doll\\img\\DollMainGLoadFlag.bin", flags.data(), flags.size());
    LoadDollImageFlags();
    EXPECT_EQ(DollSpriteLoadFlags[7][1], 1);
    EXPECT_EQ(DollSpriteLoadFlags[7][2], 0);
}

// A key file of zeros at its right size gives the table a game without the file has: it is refused as
// damaged game data. Any other table is taken, however few of its keys are set.
TEST_F(DataTables, AKeyFileOfZerosIsRefusedAndAnyOtherTableTaken) {
    // A key file that is all zeros has the right size but is still refused. EFileKeysRead then
    // reports false and one log line is written.
    std::vector<std::uint8_t> key(65536, 0);
    WriteGameFile("dat\\vh_dat1\\common\\EFile.bin", key.data(), key.size());
    ClearLog();
    LoadEFile();
    EXPECT_FALSE(EFileKeysRead());
    EXPECT_EQ(CountLogLines("EFile.binの鍵がすべて0です"), 1);
    // Setting the top byte of the last key gives key 16383 the value 0x80000000, and the table is
    // taken with no log line.
    key[65535] = 0x80;
    WriteGameFile("dat\\vh_dat1\\common\\EFile.bin", key.data(), key.size());
    ClearLog();
    LoadEFile();
    EXPECT_TRUE(EFileKeysRead()) << "one key set";
    EXPECT_EQ(EFileKeyTable[16383], 0x80000000u);
    EXPECT_EQ(CountLogLines("EFile.bin"), 0);
}

TEST_F(DataTables, FieldStateStartsZeroed) {
    FieldState* f = GetFieldState();
    // The first call zeroes the state. Later calls return the same state without clearing it.
    EXPECT_EQ(f->weather | f->terrain | f->shown_weather | f->shown_terrain | f->weather_suppressed, 0);
    EXPECT_EQ(+f->weather_turns, 0);
    f->weather = 3;
    EXPECT_EQ(GetFieldState()->weather, 3) << "only the first call zeroes";
    char buf[256];
    std::string long_text(400, 'x');
    // "dat\" followed by 400 characters exceeds the 256-byte buffer. The result is cut to 255
    // characters plus the end, and the function returns 255.
    EXPECT_EQ(FormatText256(buf, "%s\\%s", "dat", long_text.c_str()), 255);
    EXPECT_EQ(std::strlen(buf), 255u);
}

// The tables of the sample data set that the build writes next to the game.
class SampleDataTables : public ::testing::Test {
  protected:
    void SetUp() override {
        KitTestOptions options;
        // The sample data set is read from the build folder, which the build fills, instead of a
        // temporary folder.
        options.game_folder = VORNHAL_TEST_BUILD_DIR;
        ASSERT_EQ(KitTestBegin(options), 0);
        ReloadDataTables();
        LoadEFile();
    }
    void TearDown() override { KitTestEnd(); }
};

TEST_F(SampleDataTables, LoadCoherently) {
    EXPECT_TRUE(EFileKeysRead()) << "the sample's key table is taken";
    const SkillRecord& last_resort = GetSkillRecord(27);
    EXPECT_STREQ(last_resort.name, "もがき打ち");
    EXPECT_GT(last_resort.power, 0);
    // For skills 1 to 40, each name matches the name table, the element is within 1..16 and the
    // category within 0..2. The rule id stays at most 226 for every skill except 27.
    for (int id = 1; id <= 40; ++id) {
        const SkillRecord& s = GetSkillRecord(static_cast<std::uint16_t>(id));
        EXPECT_STREQ(s.name, GetTableString(id, GetSkillNames().name)) << id;
        EXPECT_GE(s.element, 1) << id;
        EXPECT_LE(s.element, 16) << id;
        EXPECT_LE(s.category, 2) << id;
        // Skill 27, used when no skill is usable, carries the rule of that case.
        EXPECT_LE(+s.rule_effect_id, id == 27 ? 1023 : 226) << id;
    }
    const DollSpecies& companion = *GetSpeciesRecord(1);
    EXPECT_STREQ(companion.name, "ミルファ");
    EXPECT_NE(+companion.book_number, 0);
    EXPECT_NE(+GetSpeciesRecord(2)->forms[0].first_skills[0], 0) << "the event battle doll knows a skill";
    EXPECT_EQ(+GetSpeciesRecord(62)->forms[0].abilities[0], 311) << "species 62 turns into species 300";
    EXPECT_NE(GetSpeciesRecord(300)->forms[1].style_kind, 0);
    EXPECT_EQ(+GetSpeciesRecord(300)->book_number, 0);
    // Every species of the sample must keep its growth curve within 0..4, the range the experience
    // table covers.
    for (int s = 0; s < 512; ++s) {
        EXPECT_LE(GetSpeciesRecord(static_cast<std::uint16_t>(s))->growth_curve, 4) << s;
    }

    const ItemTable& items = GetItemTable();
    EXPECT_EQ(items.name[531], "封印札");
    EXPECT_EQ(items.genre[531], 5);
    EXPECT_EQ(items.genre[26], 0);
    EXPECT_EQ(items.genre[0], 255);
    // These item ids all carry genre 255, which is also the genre of id 0.
    for (int last : {64, 128, 256, 384, 512, 576, 640}) EXPECT_EQ(items.genre[last], 255) << last;
    EXPECT_EQ(items.item_value[385], 1) << "skill card 385 teaches skill 1";
    EXPECT_NE(items.description[337].find('\n'), std::string::npos);
    EXPECT_EQ(GetDollNames().name[94], "シズク");
    EXPECT_EQ(GetDollNames().alt2[1], "ミルファ");
    EXPECT_EQ(GetAbilityNames().name[311], "覚醒の兆し");
    EXPECT_EQ(GetMapNames().map[23], "ソヨギの家");
    EXPECT_EQ(GetMapNames().location_bg[0], "field");
    EXPECT_EQ(GetMapNames().location[43].empty(), false);
    EXPECT_EQ(GetDollHeights().upper[1][1], 59) << "the dress's ribbons, 66 rows above the feet";
    EXPECT_EQ(GetDollHeights().lower[1][1], 125) << "the feet";
    EXPECT_EQ(GetDollHeights().upper[1][2], 72) << "no sheet: the default edges";
}

// Each attack kind goes by one word in every name and description a player reads: the stats 集弾 and
// 散弾 (beside 集防 and 散防) and the skill kinds 集中 and 拡散. No other word of 集 or 散 and a word of
// attack (集攻, 散撃 ...) stands for them; 拡散 before one (拡散攻撃) is the skill kind.
TEST_F(SampleDataTables, NamesAndDescriptionsCallEachAttackKindByOneWord) {
    // The second character of a 集 or 散 word is checked against these characters of attack.
    const std::vector<std::string> attack = {"攻", "撃", "打", "射"};
    const std::vector<std::string> words = {"集弾", "集防", "集中", "散弾", "散防"};
    const struct {
        const char* what;
        const StringTable& table;
    } tables[] = {
        {"item name", GetItemTable().name},       {"item description", GetItemTable().description},
        {"skill name", GetSkillNames().name},     {"skill description", GetSkillNames().description},
        {"ability name", GetAbilityNames().name}, {"ability description", GetAbilityNames().description},
    };
    int named = 0;
    for (const auto& t : tables)
        for (std::size_t id = 0; id < t.table.size(); ++id) {
            const std::string& text = t.table[id];
            std::string before;
            // The loop steps through one Shift-JIS character at a time using KitSjisCharBytes.
            // Before advancing, it saves the current character in `before`, so on the next step
            // `before` holds the previous character.
            for (std::size_t i = 0, n = 0; i < text.size(); before = text.substr(i, n), i += n) {
                n = KitSjisCharBytes(text.data(), i, text.size());
                const std::string kind = text.substr(i, n);
                // A word is skipped when it is not 集 or 散, when it follows 拡 (as in 拡散, the skill
                // kind), or when fewer than four bytes remain for a two-character word.
                if ((kind != "集" && kind != "散") || before == "拡" || i + 3 >= text.size()) continue;
                const std::string word = text.substr(i, 4);
                // Each approved word found is counted toward the total checked below.
                named += std::find(words.begin(), words.end(), word) != words.end();
                EXPECT_EQ(std::find(attack.begin(), attack.end(), word.substr(2)), attack.end())
                    << t.what << " " << id << ": " << word;
            }
        }
    // More than 20 approved words must be found, which shows the scan actually reached texts that
    // name the stats.
    EXPECT_GT(named, 20) << "the stats are named in the texts";
}

}  // namespace
