// Shared by the data tests and the fuzz targets over the game's own code (no test framework here): the
// tables reloaded from the game folder, a game path made on disk, and our own record key table.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/data_tables.h"
#include "data/text_tables.h"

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

// Where a game path ("dat\vh_dat3\item\ItemData.csv") lies under the folder `root`, its folders made.
inline std::string MakeGamePath(const std::string& root, const std::string& game_path) {
    std::string path = root;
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
    return path + "/" + part;
}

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
