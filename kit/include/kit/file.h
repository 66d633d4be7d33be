// The kit's file services. Game paths use `\` separators, any letter case and Shift-JIS names, and are
// relative to the game folder; the kit maps them to files on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Maps a game path to a path on disk (absolute, real letter case for every component that exists).
// Returns -1 for an absolute path, a drive letter or a ".." above the game folder.
int KitMapPath(const char* game_path, std::string* disk_path);

std::FILE* KitFOpen(const char* path, const char* mode);
int KitFileExists(const char* path);
int KitCreateDirectory(const char* path);
int KitListFiles(const char* folder, const char* suffix, std::vector<std::string>* names);

// Writes `size` bytes to the game path safely: a temporary file in the same folder, flushed, then
// renamed over the old file, so a crash never leaves a half-written file. 0 on success, -1 on failure
// (the old file is then untouched).
int KitWriteFileAtomic(const char* path, const void* data, std::size_t size);

// ---- Streams over the archive reader (loose files and archive entries alike) ----
int SetArchiveExtension(const char* ext);
int SetArchiveKey(const char* key);
std::int64_t KitFileSize(const char* path);
int KitFileOpen(const char* path, int async = 0);
int KitFileRead(void* buf, int size, int h);
int KitFileEof(int h);
int KitFileReadLine(char* buf, int size, int h);
int KitLoadWholeFile(const char* path);
const void* KitWholeFileData(int h);
std::int64_t KitWholeFileSize(int h);
// KitFileScan (a scanf subset with width-bounded string targets) is declared with its targets below.
