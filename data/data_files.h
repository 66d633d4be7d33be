// Reading the game's data files: the archive settings every loader makes first, the exact-size binary
// read of the fixed tables, and the bounded path formatter. Used by every data loader of the game.
#pragma once

#include <cstddef>

// Sets the archive extension ("arc") and the archive key before a load from the data archives.
void UseGameArchives();

// Formats into a 256-byte buffer (at most 255 bytes and the terminator); returns the bytes stored.
int FormatText256(char* buf, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Reads a data file that must be exactly `size` bytes into `out`. Any other size, or a failed open or
// read, logs "<path>が開けません" and leaves `out` untouched -> -1; 0 on success.
int ReadExactDataFile(const char* path, void* out, std::size_t size);
