// Reading the game's data files: archive settings, exact-size reads and path formatting for the loaders.
#include "data/data_files.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/file.h"
#include "kit/system.h"

void UseGameArchives() {
    // The extension never changes during a run; setting it again with the key keeps a restarted kit
    // (as in the tests) reading the same archives.
    SetArchiveExtension("arc");
    SetArchiveKey(VORNHAL_ARCHIVE_KEY);
}

int FormatText256(char* buf, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buf, 256, fmt, args);
    va_end(args);
    if (n < 0) {
        buf[0] = '\0';
        return 0;
    }
    return n > 255 ? 255 : n;
}

int ReadExactDataFile(const char* path, void* out, std::size_t size) {
    UseGameArchives();
    // One open: a compressed archive entry is decoded once. The bytes land in `out` only when the file
    // held exactly `size` of them (the byte read after them must find the end).
    if (size <= static_cast<std::size_t>(INT_MAX)) {
        if (int h = KitFileOpen(path, 0); h > 0) {
            std::vector<unsigned char> bytes(size);
            unsigned char past_end;
            const bool exact = KitFileRead(bytes.data(), static_cast<int>(size), h) == 0 &&
                               KitFileRead(&past_end, 1, h) != 0;
            KitReleaseHandle(h);
            if (exact) {
                if (size) std::memcpy(out, bytes.data(), size);
                return 0;
            }
        }
    }
    KitLogFormat("%sが開けません\n", path);
    return -1;
}
