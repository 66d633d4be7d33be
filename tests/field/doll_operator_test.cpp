// Doll handler files: the record's layout pinned by a known-answer file, the defaults, loading by id
// (the same id once, ids past 1023 as 0, a mis-sized file), the talk after a battle, and the sample
// handler files decoding to the dolls they were made from.
#include <gtest/gtest.h>

#include <cstring>

#include "data/data_tables.h"
#include "tests/field/object_fixture.h"

namespace {

using field_test::ObjectTest;

// Loads handler records from .dod files and compares them field by field. SetUp clears the record
// and marks 1023 as loaded, an id no test loads, so each test's first load reads its file.
// WriteHandler stores the bytes at a path that pads the id to four digits, and KnownAnswerFile
// places a marker byte at each field's offset. The tests check that a repeated id is not read
// again, that ids past 1023 fall back to file 0, that a file of the wrong size leaves defaults,
// which talk follows a battle, and that the sample handler files decode to their source plans.
class DollOperators : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        ClearDollOperator();
        loaded_operator = 1023;
    }
    void WriteHandler(int id, const mkdata::Bytes& bytes) {
        char path[64];
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\script\\dollOperator\\%04d.dod", id);
        WriteGameFile(path, bytes);
    }
};

// A file written byte by byte: each field at its offset.
mkdata::Bytes KnownAnswerFile() {
    mkdata::Bytes b(1066, 0);
    std::memcpy(b.data(), "\x83\x7E\x83\x69\x83\x67", 6);  // Shift-JIS
    b[32] = 0x02, b[33] = 0x01;                            // picture 258
    b[34] = 5, b[35] = 6, b[36] = 7;
    // The talk fields start at odd offset 37, so the record has no padding; each value is stored
    // low byte first.
    b[37] = 0x34, b[38] = 0x12;  // talk_before 0x1234
    b[39] = 0x0A, b[40] = 0x00;  // talk_defeated 10
    b[41] = 0x0B, b[42] = 0x01;  // talk_won 267
    b[43] = 9;
    b[44] = 0xAA;                 // first byte of doll 0
    // 44 + 149 × 5 + 148 = 937, so the six 149-byte dolls fill offsets 44 to 937 and the title
    // begins right after, at 938.
    b[44 + 149 * 5 + 148] = 0xBB;  // last byte of doll 5
    std::memcpy(b.data() + 938, "TITLE", 5);
    b[970] = 0xCC;
    // reserved_c[94] sitting at 1065 puts reserved_c at offset 971, directly after reserved_b at
    // 970.
    b[1065] = 0xDD;
    return b;
}

TEST_F(DollOperators, TheRecordReadsTheFileAsItStands) {
    WriteHandler(12, KnownAnswerFile());
    LoadDollOperator(12);
    const DollOperator& d = doll_operator;
    EXPECT_STREQ(d.name, "\x83\x7E\x83\x69\x83\x67");
    EXPECT_EQ(static_cast<int>(d.picture), 258);
    EXPECT_EQ(d.sight_bgm, 5);
    EXPECT_EQ(d.battle_bgm, 6);
    EXPECT_EQ(d.victory_bgm, 7);
    EXPECT_EQ(static_cast<int>(d.talk_before), 0x1234);
    EXPECT_EQ(static_cast<int>(d.talk_defeated), 10);
    EXPECT_EQ(static_cast<int>(d.talk_won), 267);
    EXPECT_EQ(d.reserved_a, 9);
    EXPECT_EQ(d.dolls[0].encoded[0], 0xAA);
    // Doll 5 is read as raw bytes because the marker is its 149th byte, not a named field.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&d.dolls[5])[148], 0xBB);
    EXPECT_STREQ(d.title, "TITLE");
    EXPECT_EQ(d.reserved_b, 0xCC);
    EXPECT_EQ(d.reserved_c[94], 0xDD);
}

TEST_F(DollOperators, LoadingByIdAndTheFailures) {
    WriteHandler(12, KnownAnswerFile());
    LoadDollOperator(12);
    EXPECT_EQ(loaded_operator, 12);
    // Overwriting file 12 with zeros shows the cache: the second LoadDollOperator(12) still holds
    // 0x1234.
    WriteHandler(12, mkdata::Bytes(1066, 0));
    LoadDollOperator(12);
    EXPECT_EQ(static_cast<int>(doll_operator.talk_before), 0x1234) << "the same id is not read again";

    mkdata::Bytes zero = KnownAnswerFile();
    zero[34] = 44;
    WriteHandler(0, zero);
    // 5000 is past 1023, so the loader reads 0000.dod and records id 0.
    LoadDollOperator(5000);
    EXPECT_EQ(loaded_operator, 0);
    EXPECT_EQ(doll_operator.sight_bgm, 44) << "ids past 1023 read handler 0";

    // The file is one byte short of 1066. The log line names the file, loaded_operator still
    // becomes 13, and the record takes the defaults (music 75, 81 and 101, reserved_a 1, and an
    // empty name).
    WriteHandler(13, mkdata::Bytes(1065, 0x11));
    LoadDollOperator(13);
    EXPECT_EQ(loaded_operator, 13) << "the id stays recorded";
    EXPECT_TRUE(LogHas("dat\\vh_dat3\\script\\dollOperator\\0013.dodが開けません"));
    EXPECT_EQ(doll_operator.sight_bgm, 75);
    EXPECT_EQ(doll_operator.battle_bgm, 81);
    EXPECT_EQ(doll_operator.victory_bgm, 101);
    EXPECT_EQ(doll_operator.reserved_a, 1);
    EXPECT_EQ(doll_operator.name[0], 0);
    // With no file, sight_bgm is 75 just as it was for the file of the wrong size.
    LoadDollOperator(14);  // no file at all
    EXPECT_EQ(doll_operator.sight_bgm, 75);
}

TEST_F(DollOperators, TheTalkAfterABattle) {
    doll_operator.talk_defeated = 21;
    doll_operator.talk_won = 22;
    struct Row {
        int loaded;
        bool defeated;
        int talk;
    } rows[] = {{12, true, 21}, {12, false, 22}, {1024, true, 22}, {0, true, 21}};
    for (const Row& r : rows) {
        std::memset(player_state.operator_defeated, 0, sizeof(player_state.operator_defeated));
        // Each id has one bit: id 12 is bit 4 (12 % 8) of byte 1 (12 / 8).
        if (r.defeated) player_state.operator_defeated[r.loaded % 1024 / 8] |= 1 << (r.loaded % 8);
        loaded_operator = static_cast<std::uint16_t>(r.loaded);
        EXPECT_EQ(DollOperatorAfterTalk(), r.talk) << r.loaded << " " << r.defeated;
    }
}

// Builds the real EFile.bin with mkdata and loads it so a key table exists. Then, for each sample
// plan, it unscrambles all six doll slots and compares them with the cores built from the plan.
TEST_F(DollOperators, SampleHandlerFilesDecodeToTheirDolls) {
    mkdata::DataSet set;
    mkdata::AddCoreFiles(set);
    const mkdata::Bytes& efile = set.Files().at("dat\\vh_dat1\\common\\EFile.bin");
    WriteGameFile("dat\\vh_dat1\\common\\EFile.bin", efile);
    LoadEFile();
    ASSERT_NE(GetEFileKeyTable(), nullptr);
    const std::vector<mkdata::HandlerPlan> plans = mkdata::SampleHandlers();
    for (std::size_t h = 0; h < plans.size(); ++h) {
        const mkdata::Bytes file = mkdata::DollOperatorFile(plans[h], efile);
        ASSERT_EQ(file.size(), 1066u);
        DollOperator d;
        // The copy assumes the record is exactly as large as the file's bytes, which the
        // known-answer test pins down field by field.
        std::memcpy(&d, file.data(), sizeof(d));
        for (int slot = 0; slot < 6; ++slot) {
            mkdata::HandlerDollPlan plan;
            // A slot past the plan's dolls uses a default-built HandlerDollPlan, and its core must
            // equal EmptyDollCore.
            if (slot < static_cast<int>(plans[h].dolls.size())) plan = plans[h].dolls[slot];
            const mkdata::Bytes core = mkdata::HandlerDollCore(plan);
            DollCore decoded;
            UnscrambleDollCore(&d.dolls[slot], &decoded);
            EXPECT_EQ(std::memcmp(&decoded, core.data(), sizeof(decoded)), 0) << h << " " << slot;
            EXPECT_TRUE(StoredDollCheckHolds(d.dolls[slot])) << h << " " << slot;
            if (slot >= static_cast<int>(plans[h].dolls.size())) {
                const DollCore empty = EmptyDollCore();
                EXPECT_EQ(std::memcmp(&decoded, &empty, sizeof(empty)), 0) << "an empty slot is an empty core";
            }
        }
        EXPECT_EQ(d.sight_bgm, plans[h].sight_bgm);
    }
}

}  // namespace
