// A private copy of the build's sample data for a scenario that needs some of its files damaged: the
// archived folders of those files are written loose with the files replaced, the rest is linked.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/archive/archive_format.h"
#include "data/data_files.h"
#include "kit/file.h"
#include "kit/system.h"
#include "kit/test.h"
#include "tools/mkdata/archive_output.h"

namespace scenario {

// The names of every file in an archive of the sample (paths below its folder, `\` between the parts),
// read from its header block.
inline std::vector<std::string> ArchiveFileNames(const std::filesystem::path& arc) {
    std::ifstream in(arc, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> names;
    if (file.size() < 4) return names;
    const archive::ArchiveKey key = archive::ArchiveMakeKey(archive::kArchiveKeyString,
                                                            std::strlen(archive::kArchiveKeyString));
    std::vector<std::uint8_t> head(file.begin(), file.begin() + std::min<std::size_t>(file.size(), 48));
    archive::ArchiveScramble(head.data(), head.size(), 0, key);
    archive::ArchiveHeader h;
    h.magic = archive::ArchiveGet16(head.data());
    h.version = archive::ArchiveGet16(head.data() + 2);
    if (h.magic != archive::kArchiveMagic || head.size() < archive::ArchiveHeaderSize(h.version)) return names;
    archive::ArchiveReadHeader(head.data(), &h);
    if (h.block_offset + h.block_size > file.size()) return names;
    std::vector<std::uint8_t> block(file.begin() + static_cast<std::ptrdiff_t>(h.block_offset),
                                    file.begin() + static_cast<std::ptrdiff_t>(h.block_offset + h.block_size));
    archive::ArchiveScramble(block.data(), block.size(), archive::ArchiveBlockKeyPosition(h.version, h.block_offset), key);
    const std::size_t entry_size = archive::ArchiveEntrySize(h.version);
    // The sample's own archives: their tables are sound, so the walk trusts them.
    auto walk = [&](auto&& self, std::uint64_t folder, const std::string& prefix) -> void {
        const archive::ArchiveFolderRecord f = archive::ArchiveReadFolder(block.data() + h.folder_offset + folder, h.version);
        for (std::uint64_t i = 0; i < f.entry_count; ++i) {
            const archive::ArchiveEntryHeader e =
                archive::ArchiveReadEntry(block.data() + h.entry_offset + f.first_entry + i * entry_size, h.version);
            const std::uint8_t* record = block.data() + e.name_offset;
            const std::size_t words = archive::ArchiveGet16(record);
            const char* written = reinterpret_cast<const char*>(record + 4 + 4 * words);
            const std::string name(written, strnlen(written, 4 * words));
            if (!e.IsFolder())
                names.push_back(prefix + name);
            else if (e.data_offset != folder)  // a folder's own entry is never walked again
                self(self, e.data_offset, prefix + name + "\\");
        }
    };
    walk(walk, 0, "");
    return names;
}

// Makes `root`/dat, now a link to the build's data folder, a folder of its own in which each game path
// of `replaced` ("dat\vh_dat3\...") holds the given bytes. Run with the kit begun and not started; the
// kit is begun again over `root` afterwards, so that nothing of the linked data stays cached.
inline void UsePrivateData(const std::filesystem::path& root, const std::filesystem::path& build_dat,
                           const std::map<std::string, std::vector<std::uint8_t>>& replaced) {
    namespace fs = std::filesystem;
    UseGameArchives();
    // Every file of each archived folder that holds a replaced file, read as the game reads it.
    mkdata::DataSet set;
    std::map<std::string, bool> loose;  // "vh_dat3" -> written loose
    for (const auto& [path, bytes] : replaced) {
        const std::string folder = path.substr(4, path.find('\\', 4) - 4);
        if (loose.count(folder)) continue;
        loose[folder] = true;
        const std::vector<std::string> names = ArchiveFileNames(build_dat / (folder + ".arc"));
        ASSERT_FALSE(names.empty()) << folder;
        for (const std::string& name : names) {
            const std::string game_path = "dat\\" + folder + "\\" + name;
            const int h = KitLoadWholeFile(game_path.c_str());
            ASSERT_NE(h, -1) << game_path;
            const auto* data = static_cast<const std::uint8_t*>(KitWholeFileData(h));
            set.Add(game_path, std::vector<std::uint8_t>(data, data + KitWholeFileSize(h)));
            KitReleaseHandle(h);
        }
    }
    for (const auto& [path, bytes] : replaced) set.Add(path, bytes);
    KitTestEnd();

    fs::remove(root / "dat");
    fs::create_directory(root / "dat");
    std::string error;
    ASSERT_TRUE(mkdata::WriteDataSet(set, (root / "dat").string(), true, &error)) << error;
    for (const fs::directory_entry& item : fs::directory_iterator(build_dat)) {
        const std::string name = item.path().filename().string();
        const std::string folder = name.size() > 4 && name.ends_with(".arc") ? name.substr(0, name.size() - 4) : "";
        if (loose.count(folder) || loose.count(name)) continue;
        fs::create_symlink(item.path(), root / "dat" / name);
    }
    KitTestOptions options;
    options.game_folder = root.c_str();
    ASSERT_EQ(KitTestBegin(options), 0);
    KitTestSetPadCount(1);
}

}  // namespace scenario
