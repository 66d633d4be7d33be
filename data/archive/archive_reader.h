// The data archive reader: every data file of the game is read through it. A path such as
// dat\vh_dat1\common\EFile.bin is served from the archive file dat\vh_dat1.arc (entry
// COMMON\EFILE.BIN) when one lies on the path, else from the loose file. The kit's file operations
// wrap these streams; the game reaches them only through the kit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace archive {

// Maps a path as the reader is given it (and each candidate archive path cut from it, "dat/vh_dat1.arc")
// to the absolute path of the file on disk, with the real letter case of every component that exists.
// Returns 0, or -1 to refuse the path. The kit installs its own game-path mapper; without one the
// reader uses ArchiveDefaultMapPath.
using ArchivePathMapper = int (*)(const char* path, std::string* disk_path);
// nullptr: the default mapping. Returns the mapper it replaces.
ArchivePathMapper ArchiveSetPathMapper(ArchivePathMapper mapper);
// The default mapping: `\` and `/` at character starts separate components; a relative path is joined
// to the current folder; "." and empty components are dropped and ".." removes the one before it;
// each component is looked up on disk, exactly, else with ASCII letters folded.
int ArchiveDefaultMapPath(const char* path, std::string* disk_path);

// Where the reader's log lines go (damaged archives, too many open files). nullptr: standard error.
using ArchiveLogger = void (*)(const char* line);
ArchiveLogger ArchiveSetLogger(ArchiveLogger logger);  // returns the logger it replaces

// The extension of archive files: 1 to 63 characters are kept, anything else restores "DXA". -> 0
int SetArchiveExtension(const char* text);
// The key string of archives opened from now on: its first 12 characters are kept. nullptr clears the
// key (an empty string as well: a key needs at least one character). -> 0
int SetArchiveKey(const char* text);

// Stream handles are table indexes with the top four bits set; 0 is never one.
// Opens the entry of the archive on the path, else the loose file -> handle, or 0. When an archive lies
// on the path but lacks the entry, the open fails even if a loose file of that path exists. Entries are
// made readable at open (a compressed entry is decoded then), so `async` never leaves work pending.
int ArchiveDirOpen(const char* path, int async);
// Reads up to elemsize * count bytes -> the number of whole elements read.
std::size_t ArchiveDirRead(void* buf, std::size_t elemsize, std::size_t count, int h);
// Origin 0 start, 1 current, 2 end; the position is clamped to 0 .. size and end of file is cleared.
// -> 0, or -1 for a bad handle or origin.
int ArchiveDirSeek(int h, std::int64_t offset, int origin);
std::int64_t ArchiveDirTell(int h);  // -1 for a bad handle
// -1 when the end-of-file flag is set (only a read at the very end sets it), 0 when not, -1 for a bad handle.
int ArchiveDirEof(int h);
int ArchiveDirIdle(int h);   // 1: no read pending (always, see ArchiveDirOpen); -1 for a bad handle
int ArchiveDirClose(int h);  // 0, or -1 for a bad handle; the archive stays open for the next file
std::int64_t ArchiveDirSize(int h);  // the size of the file as read, -1 for a bad handle

// Closes every open archive no stream uses (the kit calls it at its start and end).
void ArchiveSweep();
// Number of archives held open (tests).
int ArchiveOpenArchiveCount();

}  // namespace archive
