// Shared by the replay fuzz targets: a private temporary folder standing for the game folder, and the
// few kit file services the replay reader uses, over it. Each target includes this once.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/file.h"
#include "kit/system.h"

namespace fuzz_folder {

inline std::string& Folder() {
    static std::string folder;
    return folder;
}

// Makes the folder once: /tmp/<prefix>-XXXXXX.
inline void MakeFolder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    Folder() = pattern;
}

inline std::string DiskPath(const char* path) {
    std::string out = Folder() + "/";
    for (const char* p = path; *p; ++p) out += (*p == '\\') ? '/' : *p;
    return out;
}

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

}  // namespace fuzz_folder

std::FILE* KitFOpen(const char* path, const char* mode) { return std::fopen(fuzz_folder::DiskPath(path).c_str(), mode); }
int KitCreateDirectory(const char* path) {
    mkdir(fuzz_folder::DiskPath(path).c_str(), 0700);
    return 0;
}
int KitFileExists(const char* path) { return access(fuzz_folder::DiskPath(path).c_str(), F_OK) == 0 ? 1 : 0; }
int KitLocalTime(KitDateTime* out) {
    *out = KitDateTime{2026, 1, 2, 3, 4, 5, 6};
    return 0;
}
bool IsReplayPlayable(double version) { return version == 1.33 || version == 1.34; }
