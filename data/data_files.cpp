// Reading the game's data files: archive settings, exact-size reads and path formatting for the loaders.
#include "data/data_files.h"

#include <cstdarg>
#include <cstdio>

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
    if (KitFileSize(path) == static_cast<std::int64_t>(size)) {
        int h = KitFileOpen(path, 0);
        if (h > 0) {
            int read = KitFileRead(out, static_cast<int>(size), h);
            KitReleaseHandle(h);
            if (read >= 0) return 0;
        }
    }
    KitLogFormat("%sが開けません\n", path);
    return -1;
}
