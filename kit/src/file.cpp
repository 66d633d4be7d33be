// File streams over the archive reader: placeholder until the reader lands.
#include "kit_internal.h"

#include <cstdio>

#include "kit/file.h"

namespace kit {
// Loose files only until the archive reader lands.
bool ReadWholeGameFile(const char* path, std::vector<std::uint8_t>* out) {
    std::FILE* f = KitFOpen(path, "rb");
    if (!f) return false;
    out->clear();
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) out->insert(out->end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
int FileProcessInit() { return 0; }
void FileShutdown() {}
int FileRelease(int) { return -1; }
}  // namespace kit

// Placeholders of file streams.
#include "kit/file.h"
int SetArchiveExtension(const char*) { return -1; }
int SetArchiveKey(const char*) { return -1; }
std::int64_t KitFileSize(const char*) { return -1; }
int KitFileOpen(const char*, int) { return -1; }
int KitFileRead(void*, int, int) { return -1; }
int KitFileEof(int) { return -1; }
int KitFileReadLine(char*, int, int) { return -1; }
int KitLoadWholeFile(const char*) { return -1; }
const void* KitWholeFileData(int) { return nullptr; }
std::int64_t KitWholeFileSize(int) { return -1; }
