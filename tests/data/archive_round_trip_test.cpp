// Data archives packed and read back: every version, stored and compressed, nested folders and
// Shift-JIS names, reads in odd chunks with seeks, the scramble position rule and end of file.
#include <gtest/gtest.h>

#include <cstring>

#include "data/archive/archive_format.h"
#include "tests/data/archive_test_fixture.h"

namespace {

using archive_test::Bytes;
using archive_test::Pattern;
using archive_test::ReaderTest;

// Names below the archive, as packed, and the spelling a loader might use to open them. The Shift-JIS
// names hold trail bytes that are letters (ッ = 83 62 'b', ハ = 83 6E 'n') and 0x5C (ソ = 83 5C,
// 表 = 95 5C), which must neither be upper-cased nor split the path.
struct Member {
    const char* packed;
    const char* opened;
    Bytes bytes;
};

std::vector<Member> Members() {
    return {
        {"ver.bin", "VER.BIN", Bytes{0x56, 0x08, 0x00, 0x00}},
        {"common\\EFile.bin", "Common\\efile.BIN", Pattern(65536, 1, false)},
        {"common\\text\\Item.csv", "COMMON/TEXT/item.CSV", Pattern(20011, 2, true)},
        {"map\\ソフト表\\ハッピー.dat", "MAP\\ソフト表\\ハッピー.DAT", Pattern(7777, 3, true)},
        {"map\\ソフト表\\b", "map\\ソフト表\\B", Pattern(1, 4, false)},
        {"empty.txt", "Empty.Txt", Bytes{}},
        {"deep\\a\\b\\c\\d\\leaf.bin", "deep\\A\\b\\C\\d\\LEAF.bin", Pattern(300000, 5, true)},
    };
}

// Reads a whole stream in chunks of 1, 7, 13, ... bytes, going back and ahead with seeks on the way, and
// checks every byte against the expected file.
void ExpectReadsBackInOddChunks(int h, const Bytes& want, const std::string& what) {
    ASSERT_EQ(archive::ArchiveDirSize(h), static_cast<std::int64_t>(want.size())) << what;
    Bytes got(want.size());
    std::size_t pos = 0, chunk = 1;
    while (pos < want.size()) {
        std::size_t n = std::min(chunk, want.size() - pos);
        ASSERT_EQ(archive::ArchiveDirRead(got.data() + pos, 1, n, h), n) << what << " at " << pos;
        pos += n;
        chunk = chunk * 3 % 1021 + 4;  // 1, 7, 25, 79, ... odd sizes that cross key boundaries
        if (pos > 50 && pos % 5 == 0) {
            // Back to a point already read, re-read a few bytes there, then return.
            std::size_t back = pos / 3;
            ASSERT_EQ(archive::ArchiveDirSeek(h, static_cast<std::int64_t>(back), 0), 0);
            std::uint8_t again[11];
            std::size_t m = std::min<std::size_t>(sizeof(again), want.size() - back);
            ASSERT_EQ(archive::ArchiveDirRead(again, 1, m, h), m);
            ASSERT_EQ(std::memcmp(again, want.data() + back, m), 0) << what << " re-read at " << back;
            ASSERT_EQ(archive::ArchiveDirSeek(h, static_cast<std::int64_t>(pos) - archive::ArchiveDirTell(h), 1), 0);
        }
        ASSERT_EQ(archive::ArchiveDirTell(h), static_cast<std::int64_t>(pos));
    }
    EXPECT_TRUE(got == want) << what;
}

TEST_F(ReaderTest, EveryVersionStoredAndCompressedReadsBackByteEqual) {
    struct Row {
        int version;
        bool compress;
    } rows[] = {{0, false}, {1, false}, {2, false}, {2, true}, {3, true}, {4, false},
                {4, true},  {5, false}, {5, true},  {6, false}, {6, true}};
    const std::vector<Member> members = Members();
    std::vector<archive::ArchivePackFile> files;
    for (const Member& m : members) files.push_back({m.packed, m.bytes});
    int n = 0;
    for (const Row& row : rows) {
        std::string what = "version " + std::to_string(row.version) + (row.compress ? " compressed" : " stored");
        // A folder per row, so every archive is opened fresh.
        std::string base = dir_ / ("v" + std::to_string(n++));
        archive::ArchivePackOptions options;
        options.version = row.version;
        options.compress = row.compress;
        Bytes arc = archive_test::Pack(files, options);
        archive_test::WriteBytes(base + "/dat/vh_dat1.arc", arc);
        if (row.compress) {
            EXPECT_LT(arc.size(), 300000u) << what << ": the compressible files shrink";
        }
        for (const Member& m : members) {
            std::string path = base + "/DAT/VH_dat1/" + m.opened;
            int h = archive::ArchiveDirOpen(path.c_str(), 0);
            ASSERT_NE(h, 0) << what << ": " << m.opened;
            ExpectReadsBackInOddChunks(h, m.bytes, what + ": " + m.packed);
            EXPECT_EQ(archive::ArchiveDirClose(h), 0);
        }
        // A folder is not a file, and a name that only shares a prefix is not the entry.
        for (const char* missing : {"common", "map\\ソフト", "ver.bi", "ver.bin.x", "deep\\a\\leaf.bin"}) {
            std::string path = base + "/dat/vh_dat1/" + missing;
            EXPECT_EQ(archive::ArchiveDirOpen(path.c_str(), 0), 0) << what << ": " << missing;
        }
    }
    EXPECT_TRUE(archive_test::LoggedLines().empty());
}

TEST_F(ReaderTest, FolderWalkTakesDotDotAndARootedEntryName) {
    std::vector<archive::ArchivePackFile> files = {{"a\\x.bin", Bytes{1}}, {"b\\y.bin", Bytes{2}}};
    archive_test::WriteBytes(dir_ / "pack.arc", archive_test::Pack(files, {}));
    struct Row {
        const char* path;
        int byte;  // 0: the open fails
    } rows[] = {
        {"pack/a/x.bin", 1},
        {"pack/a/../b/y.bin", 2},       // resolved before the archive is searched
        {"pack/a/./x.bin", 1},
        {"pack/b/x.bin", 0},
        {"pack/x.bin", 0},
    };
    for (const Row& row : rows) {
        Bytes got;
        bool opened = ReadAll(dir_ / row.path, &got);
        EXPECT_EQ(opened, row.byte != 0) << row.path;
        if (opened && row.byte) {
            EXPECT_EQ(got, Bytes{static_cast<std::uint8_t>(row.byte)}) << row.path;
        }
    }
}

TEST_F(ReaderTest, EndOfFileIsSetOnlyByAReadAtTheVeryEnd) {
    for (bool compress : {false, true}) {
        std::string base = dir_ / (compress ? "c" : "s");
        archive::ArchivePackOptions options;
        options.compress = compress;
        archive_test::WriteBytes(base + "/d.arc", archive_test::Pack({{"f", Pattern(100, 9, true)}}, options));
        int h = archive::ArchiveDirOpen((base + "/d/f").c_str(), 0);
        ASSERT_NE(h, 0);
        std::uint8_t buf[200];
        EXPECT_EQ(archive::ArchiveDirRead(buf, 1, 60, h), 60u);
        EXPECT_EQ(archive::ArchiveDirEof(h), 0);
        EXPECT_EQ(archive::ArchiveDirRead(buf, 1, 60, h), 40u) << "cut short";
        EXPECT_EQ(archive::ArchiveDirEof(h), 0) << "a read cut short does not set end of file";
        EXPECT_EQ(archive::ArchiveDirRead(buf, 1, 1, h), 0u);
        EXPECT_EQ(archive::ArchiveDirEof(h), -1) << "a read at the end sets it";
        EXPECT_EQ(archive::ArchiveDirSeek(h, 0, 2), 0);
        EXPECT_EQ(archive::ArchiveDirEof(h), 0) << "a seek clears it, even to the end";
        // Whole elements only; seeks are clamped to the file.
        EXPECT_EQ(archive::ArchiveDirSeek(h, -7, 2), 0);
        EXPECT_EQ(archive::ArchiveDirRead(buf, 4, 3, h), 1u) << "7 bytes make one whole 4-byte element";
        EXPECT_EQ(archive::ArchiveDirSeek(h, -1000, 1), 0);
        EXPECT_EQ(archive::ArchiveDirTell(h), 0);
        EXPECT_EQ(archive::ArchiveDirSeek(h, 1000, 0), 0);
        EXPECT_EQ(archive::ArchiveDirTell(h), 100);
        EXPECT_EQ(archive::ArchiveDirSeek(h, 0, 3), -1) << "no such origin";
        EXPECT_EQ(archive::ArchiveDirIdle(h), 1);
        EXPECT_EQ(archive::ArchiveDirClose(h), 0);
        // A closed handle is a bad handle.
        EXPECT_EQ(archive::ArchiveDirClose(h), -1);
        EXPECT_EQ(archive::ArchiveDirTell(h), -1);
        EXPECT_EQ(archive::ArchiveDirEof(h), -1);
        EXPECT_EQ(archive::ArchiveDirRead(buf, 1, 1, h), 0u);
    }
    EXPECT_EQ(archive::ArchiveDirTell(0), -1);
    EXPECT_EQ(archive::ArchiveDirTell(12345), -1);
}

// Works the scramble out by hand from the file's bytes, independently of the reader: an entry stored
// as is has byte i XORed with key[(P + i) mod 12], P its file offset in versions 0-4 and its data size
// in versions 5 and 6; the header block starts at P = its file offset, or 0 in versions 5 and 6.
TEST_F(ReaderTest, ScramblePositionFollowsTheVersion) {
    const Bytes plain = Pattern(150, 11, false);
    const archive::ArchiveKey key = archive::ArchiveMakeKey(archive::kArchiveKeyString, 12);
    for (int version : {1, 4, 5, 6}) {
        archive::ArchivePackOptions options;
        options.version = version;
        options.compress = false;
        Bytes arc = archive_test::Pack({{"only.bin", plain}}, options);
        const std::size_t data_at = archive::ArchiveHeaderSize(version);  // the first file comes first
        const std::uint64_t entry_p = version >= 5 ? plain.size() : data_at;
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(arc[data_at + i] ^ key.bytes[(entry_p + i) % 12], plain[i]) << "version " << version << " byte " << i;
        const std::size_t block_at = data_at + plain.size();
        const std::uint64_t block_p = version >= 5 ? 0 : block_at;
        // The name table starts with the root's empty name: one word, check 0, four zero bytes.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(arc[block_at + i] ^ key.bytes[(block_p + i) % 12], i == 0 ? 1 : 0) << "version " << version;
        // Read from offset 100, the reader agrees.
        std::string base = dir_ / ("v" + std::to_string(version));
        archive_test::WriteBytes(base + ".arc", arc);
        int h = archive::ArchiveDirOpen((base + "/only.bin").c_str(), 0);
        ASSERT_NE(h, 0);
        archive::ArchiveDirSeek(h, 100, 0);
        std::uint8_t b;
        ASSERT_EQ(archive::ArchiveDirRead(&b, 1, 1, h), 1u);
        EXPECT_EQ(b, plain[100]);
        archive::ArchiveDirClose(h);
    }
}

TEST_F(ReaderTest, PackingIgnoresTheOrderOfTheFilesAndRefusesClashingNames) {
    std::vector<archive::ArchivePackFile> files = {
        {"b\\2.bin", Bytes{2}}, {"a.bin", Bytes{1}}, {"B\\1.bin", Bytes{3}}, {"c", Bytes{4}}};
    Bytes one = archive_test::Pack(files, {});
    std::reverse(files.begin(), files.end());
    EXPECT_EQ(archive_test::Pack(files, {}), one);
    struct Row {
        std::vector<archive::ArchivePackFile> files;
        const char* why;
    } bad[] = {
        {{{"a.bin", {}}, {"A.BIN", {}}}, "names that fold equal"},
        {{{"a", {}}, {"a\\b", {}}}, "a file and a folder of one name"},
        {{{"a\\\\b", {}}}, "an empty component"},
        {{{"a\\..\\b", {}}}, "a .. component"},
        {{{"", {}}}, "an empty name"},
    };
    for (const Row& row : bad) {
        Bytes out;
        std::string error;
        EXPECT_FALSE(archive::ArchivePack(row.files, {}, &out, &error)) << row.why;
        EXPECT_FALSE(error.empty()) << row.why;
    }
    archive::ArchivePackOptions options;
    options.version = 7;
    Bytes out;
    EXPECT_FALSE(archive::ArchivePack({}, options, &out, nullptr));
}

}  // namespace
