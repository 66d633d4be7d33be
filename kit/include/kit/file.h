// The kit's file services. Game paths use `\` separators, any letter case and Shift-JIS names, and are
// relative to the game folder; the kit maps them to files on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/system.h"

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
// Any thread may call it (the save writer does); the path mapping it uses is locked.
int KitWriteFileAtomic(const char* path, const void* data, std::size_t size);

// Keeps the file (or folder) at the game path under another name: path + suffix, or path + suffix + 2,
// 3, ... when that is taken; nothing already there is ever replaced, on a file system without renames
// that refuse to replace too (the name is then first taken by an empty placeholder). 0 with the new game
// path in *kept; 0 with *kept empty when there is nothing at the path; -1 when it could not be moved
// (it is untouched).
int KitMoveAside(const char* path, const char* suffix, std::string* kept);

// ---- Streams over the archive reader (loose files and archive entries alike) ----
// A path with an archive on it (dat\vh_dat1.arc for dat\vh_dat1\...) is read from that archive only;
// other paths are read from the loose file. The game sets the extension ("arc") and key before loading.
int SetArchiveExtension(const char* ext);
int SetArchiveKey(const char* key);
std::int64_t KitFileSize(const char* path);        // -1 when the file cannot be opened
int KitFileOpen(const char* path, int async = 0);  // a stream handle, or 0
// Reads exactly `size` bytes -> 0; -1 when fewer remain (buf and the position are then untouched).
int KitFileRead(void* buf, int size, int h);
// 1 once a read was attempted at the very end (a read cut short does not set it; a seek clears it), or
// for a bad handle; else 0.
int KitFileEof(int h);
// One line up to LF (a CR before the LF dropped), at most size - 1 bytes and a NUL; a longer line is cut
// on a character boundary and its rest discarded -> the bytes stored; -1 at the end with nothing read.
int KitFileReadLine(char* buf, int size, int h);
int KitLoadWholeFile(const char* path);  // a whole-file handle, or -1
const void* KitWholeFileData(int h);     // its bytes (a NUL follows them), valid until released
std::int64_t KitWholeFileSize(int h);

// KitFileScan: a scanf subset over a stream, with one byte of push-back. Directives: %d, %u, %s, %c,
// %[set] and %[^set] (ranges a-z allowed), widths, %%, literal bytes, and whitespace, which skips any
// whitespace in the input (blank lines included). Targets: int*, unsigned*, char (&)[N] (its size is
// deduced) or KitBuf{p, size}; a bare char* does not compile. A match longer than its target is cut on a
// character boundary and the rest of it consumed. Returns the number of assignments made; -1 when the
// end of the file comes before the first conversion. A failed match (an empty %[^,] too) stops the scan
// and leaves the rest of the line unread.
struct KitScanTarget {
    enum Kind : int { kInt, kUnsigned, kChars } kind;
    void* p;
    int size;  // bytes of a character target, its NUL included
};
// The scanner itself, over the targets in argument order.
int KitFileScanTargets(int h, const char* fmt, const KitScanTarget* targets, int count);

template <class T>
concept KitScanTargetType =
    std::is_same_v<std::remove_cvref_t<T>, int*> || std::is_same_v<std::remove_cvref_t<T>, unsigned*> ||
    std::is_same_v<std::remove_cvref_t<T>, KitBuf> ||
    (std::is_lvalue_reference_v<T> && std::is_array_v<std::remove_reference_t<T>> &&
     std::is_same_v<std::remove_extent_t<std::remove_reference_t<T>>, char>);

template <KitScanTargetType T>
KitScanTarget KitScanTargetOf(T&& arg) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_array_v<std::remove_reference_t<T>>)
        return {KitScanTarget::kChars, arg, static_cast<int>(std::extent_v<std::remove_reference_t<T>>)};
    else if constexpr (std::is_same_v<U, KitBuf>)
        return {KitScanTarget::kChars, arg.p, arg.size};
    else if constexpr (std::is_same_v<U, int*>)
        return {KitScanTarget::kInt, arg, 0};
    else
        return {KitScanTarget::kUnsigned, arg, 0};
}

template <class... A>
    requires(KitScanTargetType<A> && ...)
int KitFileScan(int h, const char* fmt, A&&... args) {
    if constexpr (sizeof...(A) == 0) {
        return KitFileScanTargets(h, fmt, nullptr, 0);
    } else {
        const KitScanTarget targets[] = {KitScanTargetOf(std::forward<A>(args))...};
        return KitFileScanTargets(h, fmt, targets, static_cast<int>(sizeof...(A)));
    }
}
