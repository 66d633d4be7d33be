// Shared by the fuzz targets over the game's own code (the g++ fuzz build): a private game folder under
// /tmp with the kit started in its test mode (virtual clock, the log kept off the terminal), writing game
// files into it, the check that ends a run, and a fixed key table for the record encoding and the save.
// Each target includes this once.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_tables.h"
#include "kit/system.h"
#include "kit/test.h"
#include "tests/data/game_folder_files.h"

namespace fuzz_game {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

inline std::string& Folder() {
    static std::string folder;
    return folder;
}

// Makes /tmp/<prefix>-XXXXXX and starts the kit's test mode on it.
inline void Begin(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    Folder() = pattern;
    static std::string root;  // the kit keeps the pointer
    root = Folder();
    KitTestOptions options;
    options.game_folder = root.c_str();
    options.quiet_log = true;
    if (KitTestBegin(options) != 0) std::abort();
}

// Writes a file at a game path ("dat\vh_dat3\doll\DollData.dbs"), making its folders.
inline void WriteGameFile(const std::string& game_path, const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(MakeGamePath(Folder(), game_path).c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// The bytes of an EFile.bin with keys of every kind.
inline std::vector<std::uint8_t> KeyTableBytes() {
    const std::string keys = FixtureKeyTableBytes();
    return std::vector<std::uint8_t>(keys.begin(), keys.end());
}

// `payload` repeated (or cut) to exactly `size` bytes: the data tables take only files of their size.
inline std::vector<std::uint8_t> Tiled(const std::uint8_t* payload, std::size_t length, std::size_t size) {
    std::vector<std::uint8_t> out(size, 0);
    if (length == 0) return out;
    for (std::size_t i = 0; i < size; ++i) out[i] = payload[i % length];
    return out;
}

}  // namespace fuzz_game
