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
#include "kit/system.h"
#include "kit/test.h"

// A key table of our own with entries of every kind (multiples of the divisor among them), as the bytes
// of an EFile.bin. The known-answer doll and save in tests/data/fixtures were encoded with it: it must
// never change.
inline std::string FixtureKeyTableBytes() {
    std::vector<std::uint32_t> keys(kEFileKeyCount);
    std::uint32_t x = 0x9E3779B9u;
    for (std::uint32_t& k : keys) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        k = x;
    }
    return std::string(reinterpret_cast<const char*>(keys.data()), keys.size() * sizeof(keys[0]));
}

// Every table from what the game folder holds now.
inline void ReloadDataTables() {
    LoadSkillNames();
    LoadDollNames();
    LoadAbilityNames();
    LoadMapNames();
    LoadItemTable();
    LoadDollHeights();
    InitSkillTable();
    LoadDollSpecies();
    BuildExpTable();
}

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
        std::string path = root_;
        std::string part;
        for (char c : game_path) {
            if (c == '\\') {
                path += "/" + part;
                mkdir(path.c_str(), 0755);
                part.clear();
            } else {
                part += c;
            }
        }
        std::ofstream(path + "/" + part, std::ios::binary) << bytes;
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
