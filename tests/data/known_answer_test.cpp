// Known-answer files: small archives of both version families, a stored doll and a save file, made once
// and checked in under tests/data/fixtures. They pin the formats: a changed archive key transform, doll
// encoding constant or save scramble constant makes every file players already have unreadable, and
// these tests fail before that can ship. Never regenerate the fixtures to make a test pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive_test_fixture.h"
#include "data/archive/archive_format.h"
#include "data/archive/archive_writer.h"
#include "data/doll_encoding.h"
#include "data/doll_records.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "data_fixture.h"
#include "kit/file.h"

namespace {

using archive_test::Bytes;

Bytes Fixture(const std::string& name) {
    return archive_test::ReadBytes(std::string(VORNHAL_SOURCE_DIR) + "/tests/data/fixtures/" + name);
}

// ---- Archives ----

// The two files both archives hold: one stored as is (64 bytes that do not compress) and one stored
// compressed (a repeated line of text), under a Shift-JIS name.
constexpr char kTextName[] = "DATA\\\x90\x6C\x8C\x60.txt";  // DATA\人形.txt
const std::uint8_t kLine[] = {0x90, 0x6C, 0x8C, 0x60, 0x82, 0xC6, 0x90, 0x6C, 0x8C,
                              0x60, 0x8E, 0x67, 0x82, 0xA2, 0x81, 0x42, 0x0D, 0x0A};  // 人形と人形使い。CR LF

Bytes PlainFile() {
    Bytes b;
    for (int i = 0; i < 64; ++i) b.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    return b;
}
Bytes TextFile() {
    Bytes b;
    for (int i = 0; i < 8; ++i) b.insert(b.end(), std::begin(kLine), std::end(kLine));
    return b;
}

class ArchiveKnownAnswer : public archive_test::ReaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(ArchiveKnownAnswer, TheFixedArchiveReadsAndThePackerWritesItAgain) {
    if (std::strcmp(archive::kArchiveKeyString, "VornhalDollArc16") != 0)
        GTEST_SKIP() << "the fixtures are made with the default archive key";
    const int version = GetParam();
    const Bytes fixed = Fixture("archive_v" + std::to_string(version) + ".arc");
    ASSERT_EQ(fixed.size(), version == 5 ? 418u : 550u);

    // The header unscrambles under the game's key to "DX" and the version.
    Bytes head(fixed.begin(), fixed.begin() + 4);
    const archive::ArchiveKey key =
        archive::ArchiveMakeKey(archive::kArchiveKeyString, std::strlen(archive::kArchiveKeyString));
    archive::ArchiveScramble(head.data(), head.size(), 0, key);
    EXPECT_EQ(head, (Bytes{'D', 'X', static_cast<std::uint8_t>(version), 0}));

    archive_test::WriteBytes(dir_ / "fix.arc", fixed);
    Bytes plain, text;
    ASSERT_TRUE(ReadAll(dir_ / "fix/DATA/PLAIN.BIN", &plain));
    ASSERT_EQ(plain.size(), 64u);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 4), (Bytes{0x0B, 0x30, 0x55, 0x7A}));
    EXPECT_EQ(plain, PlainFile());
    ASSERT_TRUE(ReadAll(dir_ / "fix/data/\x90\x6C\x8C\x60.TXT", &text)) << "names fold as the game folds them";
    ASSERT_EQ(text.size(), 144u);
    EXPECT_EQ(text, TextFile());

    archive::ArchivePackOptions options;
    options.version = version;
    const Bytes packed = archive_test::Pack({{"DATA\\PLAIN.BIN", PlainFile()}, {kTextName, TextFile()}}, options);
    EXPECT_EQ(packed, fixed) << "the packer writes the same bytes";
}

INSTANTIATE_TEST_SUITE_P(VersionFamilies, ArchiveKnownAnswer, ::testing::Values(5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Version" + std::to_string(info.param);
                         });

// ---- Doll record and save file ----
// Both are encoded with the data tests' own key table (DataFolderTest), written as EFile.bin.

class RecordKnownAnswer : public DataFolderTest {
  protected:
    // The doll of doll.bin, field by field.
    static DollCore ExpectedCore() {
        DollCore c;
        std::memset(&c, 0, sizeof(c));
        c.owner_id = 123456;
        c.owner_sub_id = 654321;
        std::memcpy(c.owner_name, "\x83\x41\x83\x49\x83\x43", 6);  // アオイ
        c.met_place = 23;
        c.met_year = 126;
        c.met_month = 5;
        c.met_day = 17;
        c.met_hour = 10;
        c.met_minute = 42;
        std::memcpy(c.nickname, "\x83\x71\x83\x69", 4);  // ヒナ
        c.species = 10;
        c.style = 1;
        c.ability_slot = 2;
        c.bonus_stat = 3;
        c.ivs[0] = 0x31;  // ivs 1, 3, 5, 7, 9, 15 in 4-bit fields from the lowest
        c.ivs[1] = 0x75;
        c.ivs[2] = 0xF9;
        c.exp = 1000;
        c.field92 = 1;
        c.pp = 77;
        c.costume = 2;
        for (int s = 0; s < 6; ++s) c.stat_points[s] = static_cast<std::uint8_t>(s + 1);
        c.accessory = 337;
        c.skills[0] = 3;
        c.skills[1] = 4;
        c.skills[2] = 5;
        c.skills[3] = 6;
        return c;
    }
};

TEST_F(RecordKnownAnswer, TheFixedDollDecodesAndEncodesAgain) {
    const Bytes fixed = Fixture("doll.bin");
    ASSERT_EQ(fixed.size(), sizeof(StoredDoll));
    StoredDoll stored;
    std::memcpy(&stored, fixed.data(), sizeof(stored));
    EXPECT_EQ(fixed[0], 0x59) << "owner id's first byte 0x40, encoded";
    EXPECT_EQ(fixed[79], 10) << "the species bytes are stored plain";

    const DollCore expected = ExpectedCore();
    DollCore decoded;
    EXPECT_TRUE(DecodeStoredDoll(stored, &decoded));
    EXPECT_EQ(std::memcmp(&decoded, &expected, sizeof(expected)), 0);
    EXPECT_EQ(GetDollIv(decoded, 5), 15);

    // The check value: the plain bytes at every encoded position, summed modulo the check modulus.
    const auto* plain = reinterpret_cast<const std::uint8_t*>(&expected);
    std::uint32_t check = 0;
    for (int p = 0; p < kDollEncodeLimit; p += kDollEncodeStride) check = (check + plain[p]) % kDollCheckModulus;
    EXPECT_EQ(check, 375u);
    EXPECT_EQ(archive::ArchiveGet32(&fixed[145]), check);

    StoredDoll encoded;
    ASSERT_EQ(ScrambleDollCore(&encoded, &expected), 0);
    EXPECT_EQ(Bytes(reinterpret_cast<const std::uint8_t*>(&encoded),
                    reinterpret_cast<const std::uint8_t*>(&encoded) + sizeof(encoded)),
              fixed);
}

TEST_F(RecordKnownAnswer, TheFixedSaveLoadsWithEveryFieldItWasWrittenWith) {
    const Bytes fixed = Fixture("vornhal.sav");
    ASSERT_EQ(fixed.size(), 65536u);
    EXPECT_EQ(Bytes(fixed.begin(), fixed.begin() + 13), (Bytes{'V', 'o', 'r', 'n', 'h', 'a', 'l', 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(archive::ArchiveGet32(&fixed[2458]), 3784u) << "the packed block's size";
    const std::uint32_t checksum = archive::ArchiveGet32(&fixed[2462]);
    EXPECT_EQ(checksum, 70849799u);
    ASSERT_EQ(KitCreateDirectory("save"), 0);
    WriteGameFile("save\\vornhal.sav", fixed.data(), fixed.size());
    const Bytes doll = Fixture("doll.bin");

    NewGameState();
    ASSERT_EQ(LoadSaveGame(), 0);
    const PlayerState& s = player_state;
    EXPECT_STREQ(s.player_name, "\x83\x41\x83\x49\x83\x43");
    EXPECT_EQ(+s.player_id, 234567u);
    EXPECT_EQ(+s.player_sub_id, 345678u);
    EXPECT_EQ(+s.money, 4321);
    EXPECT_EQ(+s.map_id, 23);
    EXPECT_EQ(+s.companion_species, 1);
    EXPECT_EQ(std::uint64_t{s.play_frames}, 123456789u);
    EXPECT_TRUE(IsEventFlagSet(100));
    EXPECT_FALSE(IsEventFlagSet(101));
    EXPECT_STREQ(s.box_names[0], "\x83\x7B\x83\x62\x83\x4E\x83\x58\x30\x31");  // ボックス01
    EXPECT_STREQ(s.box_names[29], "\x83\x7B\x83\x62\x83\x4E\x83\x58\x33\x30");
    EXPECT_EQ(std::memcmp(&s.party[0].stored, doll.data(), doll.size()), 0);
    EXPECT_EQ(std::memcmp(&s.boxes[2][5], doll.data(), doll.size()), 0);
    EXPECT_EQ(StoredDollSpecies(s.boxes[2][4]), 0);
    EXPECT_EQ(CountPartyDolls(), 1);
    EXPECT_EQ(+save_image.checksum_seed, 987654321u);
    EXPECT_EQ(+save_image.checksum, checksum);
    EXPECT_EQ(last_checksum, checksum);
}

}  // namespace
