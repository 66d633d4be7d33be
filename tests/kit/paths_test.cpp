// Game paths to disk: separators, letter case, Shift-JIS trail bytes 0x5C, refused paths, and the
// folder and atomic-write services built on the mapping.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/file.h"
#include "kit/test.h"
#include "tests/data/archive_test_fixture.h"

namespace {

class KitPaths : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        root_ = dir_.path();
        Make("Dat");
        Make("Dat/VH_dat1");
        Make("Dat/VH_dat1/Common");
        Write("Dat/VH_dat1/Common/EFile.bin", "key");
        // "表" is 0x95 0x5C in Shift-JIS: its trail byte is a backslash.
        Make("Dat/\xe8\xa1\xa8");
        Write("Dat/\xe8\xa1\xa8/Name.txt", "hyou");
        KitTestOptions options;
        options.game_folder = root_.c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
    }
    void TearDown() override {
        KitTestEnd();
    }
    void Make(const std::string& rel) { ASSERT_EQ(mkdir((root_ + "/" + rel).c_str(), 0755), 0); }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ + "/" + rel, std::ios::binary) << text;
    }
    std::string Read(const std::string& rel) {
        std::ifstream in(root_ + "/" + rel, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string Mapped(const char* game_path) {
        std::string disk;
        if (KitMapPath(game_path, &disk) != 0) return "<refused>";
        return disk.substr(root_.size());
    }
    archive_test::TempDir dir_;
    std::string root_;
};

TEST_F(KitPaths, MapsSeparatorsCaseAndShiftJisNames) {
    struct Row {
        const char* game_path;
        const char* disk;
    } rows[] = {
        {"dat\\vh_dat1\\common\\EFile.bin", "/Dat/VH_dat1/Common/EFile.bin"},
        {"DAT/VH_DAT1/COMMON/efile.BIN", "/Dat/VH_dat1/Common/EFile.bin"},
        {"dat\\\\.\\vh_dat1\\x\\..\\common\\EFile.bin", "/Dat/VH_dat1/Common/EFile.bin"},
        {"dat\\表\\name.txt", "/Dat/\xe8\xa1\xa8/Name.txt"},   // the 0x5C after 0x95 is not a separator
        {"dat\\表\\new.txt", "/Dat/\xe8\xa1\xa8/new.txt"},     // a missing file keeps its spelling
        {"save\\vornhal.cnf", "/save/vornhal.cnf"},
        {"\\etc\\passwd", "<refused>"},
        {"/etc/passwd", "<refused>"},
        {"C:\\game\\dat", "<refused>"},
        {"dat\\..\\..\\outside", "<refused>"},
    };
    for (const Row& row : rows) EXPECT_EQ(Mapped(row.game_path), row.disk) << row.game_path;
}

TEST_F(KitPaths, OfSeveralNamesEqualButForLetterCaseTheBytewiseSmallestIsTaken) {
    // 'A' (0x41) sorts before 'a' (0x61): "NAME.txt" < "NaMe.txt" < "name.TXT".
    Write("Dat/name.TXT", "c");
    Write("Dat/NAME.txt", "a");
    Write("Dat/NaMe.txt", "b");
    EXPECT_EQ(Mapped("dat\\Name.Txt"), "/Dat/NAME.txt");
    EXPECT_EQ(Mapped("dat\\NaMe.txt"), "/Dat/NaMe.txt") << "an exact name wins";
}

TEST_F(KitPaths, FolderFileAndAtomicWriteServicesUseTheMapping) {
    EXPECT_EQ(KitFileExists("DAT\\vh_dat1\\COMMON\\efile.bin"), 1);
    EXPECT_EQ(KitFileExists("dat\\missing.bin"), 0);
    EXPECT_EQ(KitCreateDirectory("save"), 0);
    EXPECT_EQ(KitCreateDirectory("SAVE"), 0) << "an existing folder (any case) is success";
    EXPECT_EQ(KitCreateDirectory("nowhere\\deeper"), -1);

    const char data[] = "settings";
    ASSERT_EQ(KitWriteFileAtomic("save\\vornhal.cnf", data, sizeof(data)), 0);
    std::FILE* f = KitFOpen("Save\\Vornhal.CNF", "rb");
    ASSERT_NE(f, nullptr);
    char back[sizeof(data)] = {};
    EXPECT_EQ(std::fread(back, 1, sizeof(back), f), sizeof(back));
    std::fclose(f);
    EXPECT_STREQ(back, "settings");
    struct stat st;
    EXPECT_NE(stat((root_ + "/save/vornhal.cnf.tmp").c_str(), &st), 0) << "no temporary file is left";

    // A write into a folder that does not exist fails and leaves nothing.
    EXPECT_EQ(KitWriteFileAtomic("nowhere\\file.bin", data, sizeof(data)), -1);

    std::vector<std::string> names;
    EXPECT_EQ(KitListFiles("save", ".CNF", &names), 1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "vornhal.cnf");
    EXPECT_EQ(KitListFiles("missing", ".rep", &names), -1);
}

// Keeping a file aside takes the first free name and never replaces what is there, a file or an empty
// folder (which a plain rename of a folder would replace), both by the rename that refuses to replace
// and by the kit's other way on a file system that has no such rename.
TEST_F(KitPaths, MovingAsideTakesTheFirstFreeNameAndNeverReplacesAnything) {
    for (const bool without_noreplace : {false, true}) {
        SCOPED_TRACE(without_noreplace ? "a file system without renames that refuse to replace" : "renames that refuse to replace");
        KitTestEnd();
        KitTestOptions options;
        options.game_folder = root_.c_str();
        options.no_rename_noreplace = without_noreplace;
        ASSERT_EQ(KitTestBegin(options), 0);
        const std::string folder = without_noreplace ? "other" : "plain";
        Make(folder);
        const std::string game_path = folder + "\\Game.cnf";
        std::string kept = "stale";
        EXPECT_EQ(KitMoveAside(game_path.c_str(), ".old", &kept), 0) << "nothing there: nothing to do";
        EXPECT_EQ(kept, "");

        Write(folder + "/Game.cnf", "first");
        Write(folder + "/Game.cnf.old", "kept before");
        Make(folder + "/Game.cnf.old2");
        ASSERT_EQ(KitMoveAside(game_path.c_str(), ".old", &kept), 0);
        EXPECT_EQ(kept, game_path + ".old3");
        EXPECT_EQ(Read(folder + "/Game.cnf.old3"), "first");
        EXPECT_FALSE(std::filesystem::exists(root_ + "/" + folder + "/Game.cnf"));
        EXPECT_EQ(Read(folder + "/Game.cnf.old"), "kept before") << "a file kept before is not replaced";
        EXPECT_TRUE(std::filesystem::is_empty(root_ + "/" + folder + "/Game.cnf.old2")) << "nor an empty folder";

        // A folder goes aside with what it holds, past an empty folder it could have replaced.
        Make(folder + "/Game.cnf");
        Write(folder + "/Game.cnf/inside", "own");
        Make(folder + "/Game.cnf.old4");
        ASSERT_EQ(KitMoveAside(game_path.c_str(), ".old", &kept), 0);
        EXPECT_EQ(kept, game_path + ".old5");
        EXPECT_EQ(Read(folder + "/Game.cnf.old5/inside"), "own");
        EXPECT_TRUE(std::filesystem::is_empty(root_ + "/" + folder + "/Game.cnf.old4"));

        // With every name taken the file stays where it is, and nothing kept is touched.
        for (int n = 6; n < 1000; ++n) Write(folder + "/Game.cnf.old" + std::to_string(n), "");
        Write(folder + "/Game.cnf", "last");
        EXPECT_EQ(KitMoveAside(game_path.c_str(), ".old", &kept), -1);
        EXPECT_EQ(kept, "");
        EXPECT_EQ(Read(folder + "/Game.cnf"), "last");
        EXPECT_EQ(Read(folder + "/Game.cnf.old999"), "");
        EXPECT_EQ(Read(folder + "/Game.cnf.old3"), "first");
        EXPECT_FALSE(std::filesystem::exists(root_ + "/" + folder + "/Game.cnf.old1000"));
    }
}

}  // namespace
