// The sample data set written by tools/mkdata: the same bytes on every run, archives the game can read
// with its key and extension, and the loose form of the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "data/archive/archive_format.h"
#include "tests/data/archive_test_fixture.h"
#include "tools/mkdata/archive_output.h"

namespace {

using archive_test::Bytes;
using archive_test::ReaderTest;

// Every file under a folder, by its path below it.
std::map<std::string, Bytes> Snapshot(const std::string& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = archive_test::ReadBytes(entry.path().string());
    return files;
}

// The data set the build wrote with mkdata.
std::string BuiltDataFolder() { return std::string(VORNHAL_TEST_BUILD_DIR) + "/dat"; }

int RunMkdata(const std::string& args) {
    std::string command = std::string(VORNHAL_TEST_BUILD_DIR) + "/mkdata " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// The build wrote <build>/dat with mkdata; a second run in this process's folder writes the same bytes.
TEST_F(ReaderTest, MkdataWritesTheSameBytesOnEveryRun) {
    ASSERT_EQ(RunMkdata(dir_ / "one"), 0);
    auto one = Snapshot(dir_ / "one"), built = Snapshot(BuiltDataFolder());
    built.erase(".stamp");  // the build's own mark that the set is written
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one.size(), built.size());
    for (const auto& [name, bytes] : one) {
        auto it = built.find(name);
        ASSERT_NE(it, built.end()) << name << " is missing from the build's run";
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
    EXPECT_EQ(RunMkdata(""), 2 << 8) << "no folder: usage";
}

TEST_F(ReaderTest, SampleArchivesHoldTheCoreFilesUnderTheGamesKey) {
    const std::string built = BuiltDataFolder();
    EXPECT_TRUE(std::filesystem::exists(built + "/vh_dat1.arc"));
    EXPECT_TRUE(std::filesystem::exists(built + "/vh_dat3.arc"));
    EXPECT_FALSE(std::filesystem::exists(built + "/vh_dat1")) << "archived files are not written loose";
    Bytes efile, ver;
    ASSERT_TRUE(ReadAll(built + "\\vh_dat1\\common\\EFile.bin", &efile));
    EXPECT_EQ(efile.size(), 65536u);
    ASSERT_TRUE(ReadAll(built + "\\vh_dat3\\ver.bin", &ver));
    ASSERT_EQ(ver.size(), 4u);
    EXPECT_EQ(archive::ArchiveGet32(ver.data()), 2134u);
    archive::ArchiveSweep();

    // The loose form holds the same files and removes the archives that would hide them.
    std::filesystem::copy(built, dir_ / "dat", std::filesystem::copy_options::recursive);
    ASSERT_EQ(RunMkdata("--loose " + (dir_ / "dat")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "dat/vh_dat1.arc"));
    EXPECT_EQ(archive_test::ReadBytes(dir_ / "dat/vh_dat1/common/EFile.bin"), efile);
    Bytes loose;
    ASSERT_TRUE(ReadAll(dir_ / "dat\\vh_dat3\\ver.bin", &loose));
    EXPECT_EQ(loose, ver);

    // Packing the loose folder gives the archive mkdata wrote: the packer's output depends only on the files.
    std::vector<archive::ArchivePackFile> files;
    std::string error;
    ASSERT_TRUE(archive::ArchiveCollectFolder(dir_ / "dat/vh_dat1", &files, &error)) << error;
    Bytes repacked = archive_test::Pack(files, {});
    EXPECT_TRUE(repacked == archive_test::ReadBytes(built + "/vh_dat1.arc"));
}

TEST(SampleData, GameFilesOutsideTheArchivedFoldersStayLoose) {
    archive_test::TempDir dir;
    mkdata::DataSet set;
    set.Add("dat\\vh_dat2\\table\\Item.csv", {'1', ',', '2'});
    set.Add("dat\\save_template.bin", {9});
    set.Add("dat\\vh_dat4\\x.bin", {4});
    std::string error;
    ASSERT_TRUE(mkdata::WriteDataSet(set, dir / "dat", false, &error)) << error;
    EXPECT_TRUE(std::filesystem::exists(dir / "dat/save_template.bin"));
    EXPECT_TRUE(std::filesystem::exists(dir / "dat/vh_dat4/x.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "dat/vh_dat2"));
    EXPECT_TRUE(std::filesystem::exists(dir / "dat/vh_dat2.arc"));
    mkdata::DataSet outside;
    outside.Add("other\\x.bin", {1});
    EXPECT_FALSE(mkdata::WriteDataSet(outside, dir / "dat", false, &error));
}

}  // namespace
