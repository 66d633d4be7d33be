// Test fixture of the data tests: a temporary game folder with the kit started on it, the tables
// reloaded from that folder, a known record key table, and helpers to write data files into it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_tables.h"
#include "data/text_tables.h"
#include "tests/data/archive_test_fixture.h"
#include "tests/data/game_folder_files.h"
#include "kit/system.h"
#include "kit/test.h"

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        root_ = folder_.path();
        KitTestOptions options;
        options.game_folder = root_.c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        KitSetLogFile(1);
        ReloadDataTables();
        UseFixtureKeyTable();
        ClearLog();
    }
    void TearDown() override {
        KitTestEnd();
    }

    // The fixture key table, loaded from an EFile.bin in the game folder as the game loads it.
    void UseFixtureKeyTable() {
        const std::string keys = FixtureKeyTableBytes();
        WriteGameFile("dat\\vh_dat1\\common\\EFile.bin", keys.data(), keys.size());
        LoadEFile();
    }

    // Writes a file at a game path ("dat\vh_dat3\item\ItemData.csv"), making its folders.
    void WriteGameFile(const std::string& game_path, const std::string& bytes) {
        std::ofstream(MakeGamePath(root_, game_path), std::ios::binary) << bytes;
    }
    void WriteGameFile(const std::string& game_path, const void* data, std::size_t size) {
        WriteGameFile(game_path, std::string(static_cast<const char*>(data), size));
    }

    std::string ReadDiskFile(const std::string& rel) {
        std::ifstream in(root_ + "/" + rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void ClearLog() { std::ofstream(root_ + "/Log.txt", std::ios::binary | std::ios::trunc); }
    // Lines of the kit's log written during this test.
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        std::stringstream ss(ReadDiskFile("Log.txt"));
        std::string line;
        while (std::getline(ss, line)) lines.push_back(line);
        return lines;
    }
    int CountLogLines(const std::string& part) {
        int n = 0;
        for (const std::string& line : LogLines()) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    archive_test::TempDir folder_;
    std::string root_;
};
