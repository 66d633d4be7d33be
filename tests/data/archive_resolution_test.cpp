// Which file serves a path: the archive on the path (found in any letter case) or the loose file, files
// named like archives that are not ones, the fallback key, the extension and key settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include "data/archive/archive_format.h"
#include "tests/data/archive_test_fixture.h"

namespace {

using archive_test::Bytes;
using archive_test::ReaderTest;
using archive_test::Text;
using archive_test::WriteBytes;

// An archive that packs `inner` with `bytes`, written at `arc_path`.
void WriteArchive(const std::string& arc_path, const std::string& inner, const Bytes& bytes,
                  archive::ArchivePackOptions options = {}) {
    WriteBytes(arc_path, archive_test::Pack({{inner, bytes}}, options));
}

// A valid archive header made to say something else, scrambled with the game's key.
Bytes DamagedHeader(int version, std::size_t cut_to) {
    archive::ArchivePackOptions options;
    options.version = 6;
    Bytes arc = archive_test::Pack({{"x.bin", Text("archived")}}, options);
    const archive::ArchiveKey key = archive::ArchiveMakeKey(archive::kArchiveKeyString, 12);
    archive::ArchiveScramble(arc.data(), 4, 0, key);
    archive::ArchivePut16(arc.data() + 2, static_cast<std::uint16_t>(version));
    archive::ArchiveScramble(arc.data(), 4, 0, key);
    arc.resize(std::min(arc.size(), cut_to));
    return arc;
}

TEST_F(ReaderTest, TheArchiveOnThePathDecidesAndTheLooseFileServesOnlyWithoutOne) {
    WriteArchive(dir_ / "dat/vh_dat1.arc", "common\\EFile.bin", Text("archived"));
    WriteBytes(dir_ / "dat/vh_dat1/common/EFile.bin", Text("loose one"));
    WriteBytes(dir_ / "dat/vh_dat1/common/Other.bin", Text("loose other"));
    WriteBytes(dir_ / "dat/vh_dat2/Table.csv", Text("loose table"));
    WriteBytes(dir_ / "dat/VH_DAT3.ARC", archive_test::Pack({{"Ver.bin", Text("2134")}}, {}));
    struct Row {
        const char* path;
        const char* want;  // nullptr: the open fails
    } rows[] = {
        {"dat/vh_dat1/common/EFile.bin", "archived"},
        {"DAT\\VH_DAT1\\COMMON\\EFILE.BIN", "archived"},  // any case, either separator
        {"dat\\Vh_Dat1/common\\efile.bin", "archived"},
        {"dat/vh_dat1/common/Other.bin", nullptr},      // the archive lacks it: the loose file is not read
        {"dat/vh_dat2/Table.csv", "loose table"},       // no archive on the path
        {"dat/Vh_Dat2/TABLE.CSV", "loose table"},       // loose files are found in any case too
        {"dat/vh_dat2/missing.csv", nullptr},
        {"dat/vh_dat3/ver.bin", "2134"},                // the archive file's own name in upper case
        {"dat/vh_dat1/../vh_dat3/./VER.BIN", "2134"},
        {"dat//vh_dat1/common/EFile.bin", "loose one"},  // an empty component ends the archive search
    };
    for (const Row& row : rows) {
        Bytes got;
        bool opened = ReadAll(dir_ / row.path, &got);
        EXPECT_EQ(opened, row.want != nullptr) << row.path;
        if (opened && row.want) {
            EXPECT_EQ(got, Text(row.want)) << row.path;
        }
    }
    // A refused open gives its use of the archive back: nothing stays open after a sweep.
    archive::ArchiveSweep();
    EXPECT_EQ(archive::ArchiveOpenArchiveCount(), 0);
    EXPECT_TRUE(archive_test::LoggedLines().empty()) << "a missing entry is not worth a log line";
}

TEST_F(ReaderTest, FilesNamedLikeArchivesThatAreNotOnesArePassedOver) {
    const archive::ArchiveKey game_key = archive::ArchiveMakeKey(archive::kArchiveKeyString, 12);
    Bytes plain_dx = {'D', 'X', 6, 0, 0, 0, 0, 0};
    archive::ArchiveScramble(plain_dx.data(), plain_dx.size(), 0, game_key);
    struct Row {
        const char* name;
        Bytes arc;
        bool logged;  // a damaged archive is worth a log line; a file that is no archive is not
    } rows[] = {
        {"bad magic under both keys", Text("PK\x03\x04 this is no archive at all"), false},
        {"unscrambled magic", Bytes{'D', 'X', 6, 0}, false},
        {"empty", Bytes{}, false},
        {"three bytes", Bytes{1, 2, 3}, false},
        {"version 7", DamagedHeader(7, 10000), true},
        {"version 65535", DamagedHeader(0xFFFF, 10000), true},
        {"header cut short", DamagedHeader(6, 30), true},
        {"magic and version only", plain_dx, true},
    };
    int n = 0;
    for (const Row& row : rows) {
        archive_test::LoggedLines().clear();
        std::string base = dir_ / ("case" + std::to_string(n++));
        WriteBytes(base + "/dat/vh_dat1.arc", row.arc);
        WriteBytes(base + "/dat/vh_dat1/x.bin", Text("loose"));
        Bytes got;
        EXPECT_TRUE(ReadAll(base + "/dat/vh_dat1/x.bin", &got)) << row.name;
        EXPECT_EQ(got, Text("loose")) << row.name;
        EXPECT_EQ(!archive_test::LoggedLines().empty(), row.logged) << row.name;
    }
    // An archive further down the path is still found behind a refused one.
    WriteBytes(dir_ / "outer.arc", Text("not an archive"));
    WriteArchive(dir_ / "outer/inner.arc", "x.bin", Text("inner"));
    Bytes got;
    EXPECT_TRUE(ReadAll(dir_ / "outer/inner/x.bin", &got));
    EXPECT_EQ(got, Text("inner"));
}

TEST_F(ReaderTest, ArchivesOpenUnderTheFallbackKeyAndWithoutAKeyString) {
    archive::ArchivePackOptions fallback;
    fallback.fallback_key = true;
    fallback.version = 5;  // its tables, stored and compressed data all under the fallback key
    WriteBytes(dir_ / "fb.arc", archive_test::Pack({{"a\\stored.bin", archive_test::Pattern(999, 1, false)},
                                                    {"a\\packed.bin", archive_test::Pattern(5000, 2, true)}},
                                                   fallback));
    Bytes got;
    ASSERT_TRUE(ReadAll(dir_ / "fb/a/stored.bin", &got));
    EXPECT_EQ(got, archive_test::Pattern(999, 1, false));
    ASSERT_TRUE(ReadAll(dir_ / "fb/a/packed.bin", &got));
    EXPECT_EQ(got, archive_test::Pattern(5000, 2, true));

    // No key string at packing and reading: every key byte starts as the fill byte.
    archive::ArchivePackOptions no_key;
    no_key.key = nullptr;
    WriteArchive(dir_ / "nokey.arc", "x", Text("no key"), no_key);
    archive::SetArchiveKey(nullptr);
    EXPECT_TRUE(ReadAll(dir_ / "nokey/x", &got));
    EXPECT_EQ(got, Text("no key"));
    // The key is made when an archive opens: with the game's key set again, the open archive keeps its key.
    archive::SetArchiveKey(archive::kArchiveKeyString);
    EXPECT_TRUE(ReadAll(dir_ / "nokey/x", &got));
    archive::ArchiveSweep();
    EXPECT_FALSE(ReadAll(dir_ / "nokey/x", &got)) << "reopened under the game's key, it is no archive";
}

TEST_F(ReaderTest, OnlyTheFirstTwelveCharactersOfTheKeyStringCount) {
    archive::ArchivePackOptions options;
    options.key = "VornhalDollA";  // the first 12 characters of the game's 16
    WriteArchive(dir_ / "k.arc", "x", Text("keyed"), options);
    archive::SetArchiveKey("VornhalDollArc16");
    Bytes got;
    EXPECT_TRUE(ReadAll(dir_ / "k/x", &got));
    archive::ArchiveSweep();
    archive::SetArchiveKey("VornhalDollB");
    EXPECT_FALSE(ReadAll(dir_ / "k/x", &got)) << "a different key string";
    archive::ArchiveSweep();
    archive::SetArchiveKey("");  // no key needs at least one character: the same as none
    EXPECT_FALSE(ReadAll(dir_ / "k/x", &got));
}

TEST_F(ReaderTest, TheExtensionSettingNamesTheArchiveFiles) {
    WriteArchive(dir_ / "data.dxa", "x", Text("dxa"));
    WriteArchive(dir_ / "data.arc", "x", Text("arc"));
    Bytes got;
    struct Row {
        const char* extension;
        const char* want;
    } rows[] = {
        {"arc", "arc"},
        {nullptr, "dxa"},  // none: the default
        {"", "dxa"},
        {"0123456789012345678901234567890123456789012345678901234567890123", "dxa"},  // 64: too long
        {"DXA", "dxa"},
    };
    for (const Row& row : rows) {
        archive::SetArchiveExtension(row.extension);
        archive::ArchiveSweep();
        ASSERT_TRUE(ReadAll(dir_ / "data/x", &got)) << (row.extension ? row.extension : "none");
        EXPECT_EQ(got, Text(row.want)) << (row.extension ? row.extension : "none");
    }
}

TEST_F(ReaderTest, ShiftJisNamesAreSplitOnlyAtRealSeparators) {
    // ソ (83 5C) and 表 (95 5C) end in the byte of `\`: the folder name must stay whole.
    WriteArchive(dir_ / "ソフト表.arc", "表示\\ソート.bin", Text("sjis"));
    Bytes got;
    EXPECT_TRUE(ReadAll(dir_ / "ソフト表\\表示\\ソート.bin", &got));
    EXPECT_EQ(got, Text("sjis"));
}

TEST_F(ReaderTest, RelativePathsStartAtTheCurrentFolder) {
    WriteArchive(dir_ / "rel.arc", "x", Text("relative"));
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    Bytes got;
    bool opened = ReadAll("REL\\X", &got);
    bool above = archive::ArchiveDirOpen("..\\..\\x", 0) != 0 || archive::ArchiveDirOpen("a\\..\\..\\x", 0) != 0;
    ASSERT_EQ(chdir(old), 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(got, Text("relative"));
    EXPECT_FALSE(above) << "a .. above the starting folder is refused";
}

}  // namespace
