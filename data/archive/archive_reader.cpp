// The data archive reader: path resolution to an archive and entry, the table of open archives, the
// folder walk, and streams over archive entries and loose files. Every file read of the game (tables,
// images, sounds, the movie, maps, scripts) passes through here by way of the kit's file operations.
#include "data/archive/archive_reader.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "data/archive/archive_format.h"

namespace archive {
namespace {

// Log texts of the game (Shift-JIS): too many files open at once; no memory for a file's record.
constexpr const char kTooManyOpenFiles[] =
    "\x93\xaf\x8e\x9e\x82\xc9\x8a\x4a\x82\xaf\x82\xe9\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x90\x94"
    "\x82\xaa\x8c\xc0\x8a\x45\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\n";
constexpr const char kNoMemoryForFile[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x8f\xee\x95\xf1\x82\xf0\x8a\x69\x94\x5b\x82\xb7\x82\xe9"
    "\x83\x81\x83\x82\x83\x8a\x82\xcc\x8a\x6d\x95\xdb\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\n";

// A handle is this tag ORed with a stream slot index. Slots go up to 32767 and fit below the tag,
// and the value 0 that ArchiveDirOpen returns on failure never carries the tag.
constexpr unsigned kHandleTag = 0xF0000000u;

// The largest file a compressed block of n bytes can decode to: the best code (E, C, length byte,
// one distance byte) makes 8,195 bytes from 4.
std::uint64_t MaxDecodedSize(std::uint64_t stored) { return stored / 4 * kArchiveMaxMatchLength + stored; }

// Both are read without the reader's lock. Null means ArchiveDefaultMapPath for the mapper and
// stderr for the logger.
std::atomic<ArchivePathMapper> path_mapper{nullptr};
std::atomic<ArchiveLogger> logger{nullptr};

void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf cuts the line to 1023 characters. An installed logger gets the text as formatted,
// while stderr gets a newline added when the text does not end with one.
void Log(const char* fmt, ...) {
    char line[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof(line), fmt, ap);
    va_end(ap);
    if (ArchiveLogger log = logger.load()) {
        log(line);
    } else {
        std::fputs(line, stderr);
        if (line[0] == '\0' || line[std::strlen(line) - 1] != '\n') std::fputc('\n', stderr);
    }
}

// The pieces of a region of `size` bytes at `offset` from `base` all lie inside `limit`.
bool Fits(std::uint64_t base, std::uint64_t offset, std::uint64_t size, std::uint64_t limit) {
    // Checks by subtraction and never by addition, so huge offsets cannot wrap around. Example:
    // base 100, offset 20, size 30 and limit 140 fail, because 30 > 140 - 100 - 20 = 20.
    return base <= limit && offset <= limit - base && size <= limit - base - offset;
}

// Splits a path at `\` and `/` that stand at Shift-JIS character starts.
struct SplitPath {
    bool absolute = false;  // began with a separator: the root is not a component
    std::vector<std::string> parts;
    std::size_t search_limit = 0;  // archives are searched only among the parts before an empty one
};
// Example: "a\\b\c" gives parts a, b, c, and the empty part met after "a" sets search_limit = 1.
// "." is dropped, ".." removes the previous part, and ".." with nothing left to remove fails the
// whole path. An empty part at the very end does not set the limit.
bool Split(const char* path, SplitPath* out) {
    std::size_t len = std::strlen(path);
    std::size_t i = 0;
    if (len > 0 && (path[0] == '\\' || path[0] == '/')) {
        out->absolute = true;
        i = 1;
    }
    std::size_t limit = std::string::npos;
    std::string part;
    auto flush = [&](bool last) {
        if (part.empty()) {
            if (!last && limit == std::string::npos) limit = out->parts.size();
        } else if (part == ".") {
        } else if (part == "..") {
            if (out->parts.empty()) return false;
            out->parts.pop_back();
        } else {
            out->parts.push_back(part);
        }
        part.clear();
        return true;
    };
    while (i < len) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // Always the Shift-JIS rule: no archive, and so no code page, is known yet when the path
        // is split.
        if (ArchiveIsLead(c, ArchiveCharRule::kShiftJis) && i + 1 < len) {
            part.append(path + i, 2);
            i += 2;
        } else if (c == '\\' || c == '/') {
            if (!flush(false)) return false;
            ++i;
        } else {
            part.push_back(static_cast<char>(c));
            ++i;
        }
    }
    if (!flush(true)) return false;
    out->search_limit = std::min(limit, out->parts.size());
    return true;
}

// Example: parts data, img, a.png of an absolute path. Join(0, 2, '/') gives "/data/img", and
// Join(1, 3, '\\') gives "img\a.png"; only a join from part 0 gets the leading separator.
std::string Join(const SplitPath& path, std::size_t from, std::size_t to, char separator) {
    std::string s = (from == 0 && path.absolute) ? std::string(1, separator) : std::string();
    for (std::size_t k = from; k < to; ++k) {
        if (k > from) s += separator;
        s += path.parts[k];
    }
    return s;
}

// Only for comparing paths: the real spelling is what opens files.
std::string FoldAscii(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A short read counts as failure: every requested byte must arrive.
bool ReadAt(std::FILE* f, std::uint64_t offset, void* buf, std::size_t size) {
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(buf, 1, size, f) == size;
}

// Opens a regular file for reading and takes its size.
std::FILE* OpenRegular(const std::string& disk_path, std::uint64_t* size) {
    std::error_code ec;
    // Folders and missing paths are turned away before fopen. The size is then taken by seeking to
    // the end and back to the start.
    if (!std::filesystem::is_regular_file(disk_path, ec)) return nullptr;
    std::FILE* f = std::fopen(disk_path.c_str(), "rb");
    if (!f) return nullptr;
    long end = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) end = std::ftell(f);
    if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    *size = static_cast<std::uint64_t>(end);
    return f;
}

// Lets File own a FILE* and close it exactly once, on reset or destruction.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One archive open on disk. use_count counts the streams and lookups that hold it, and an archive
// with a count below 1 is dropped only by CloseUnusedArchives. key is whichever of the made key or
// the fallback key unscrambled the magic.
struct Archive {
    std::string path;  // on disk
    int use_count = 0;
    ArchiveKey key{};
    ArchiveHeader header;
    // The header block, unscrambled: the name table at its start, then the entry and folder tables at
    // the header's entry_offset and folder_offset.
    std::vector<std::uint8_t> block;
    ArchiveCharRule rule = ArchiveCharRule::kShiftJis;
    File file;
    std::uint64_t file_size = 0;
    std::atomic<bool> damage_reported{false};  // entries are opened outside the reader's lock

    int version() const { return header.version; }
    void ReportDamage(const char* what) {
        // Only the first damage found in an archive is logged; exchange makes this hold across
        // threads.
        if (damage_reported.exchange(true)) return;
        Log("archive %s is damaged: %s; its entries cannot be read", path.c_str(), what);
    }
};

// A compressed entry is decoded whole into decoded at open, and its file is released. A stored
// entry or loose file is read through file and window, and a stored entry is unscrambled after
// each read.
struct Stream {
    int archive = -1;  // table index, -1 for a loose file
    ArchiveEntryHeader entry;
    File file;  // its own handle on the archive or loose file, unbuffered: reads go through the window
    // The bytes around the position as they lie in the file, so that small reads and the scanner's
    // one-byte step back cost no system call.
    std::vector<std::uint8_t> window;
    std::uint64_t window_at = 0;
    std::size_t window_len = 0;
    std::uint64_t data_start = 0;    // file offset of the entry's first byte
    std::uint64_t size = 0;          // the size of the file as read
    std::uint64_t pos = 0;
    bool eof = false;
    bool scrambled = false;
    // Each byte at pos is XORed with key[(key_position + pos) mod 12].
    std::uint64_t key_position = 0;  // scramble position of the entry's first byte
    ArchiveKey key{};
    bool compressed = false;
    std::vector<std::uint8_t> decoded;
};

// The single reader state, with fixed-size tables in which a null pointer marks a free slot.
// Opens, closes and the key and extension settings take lock.
struct Reader {
    std::mutex lock;
    std::string extension;  // empty: the default
    std::string key;
    bool key_set = false;
    std::vector<std::unique_ptr<Archive>> archives = std::vector<std::unique_ptr<Archive>>(kArchiveMaxOpenArchives);
    std::vector<std::unique_ptr<Stream>> streams = std::vector<std::unique_ptr<Stream>>(kArchiveMaxOpenStreams);
    int open_streams = 0;
    int next_stream = 0;     // where the search for a free stream slot starts
    std::string last_prefix;  // folded disk path of the last archive found, without its extension
    // The last archive ArchiveLocate found. CloseUnusedArchives resets both fields together when
    // it drops that archive, so the slot index is never used stale.
    int last_index = -1;
};

// A function-local static, built on first use.
Reader& R() {
    static Reader reader;
    return reader;
}

// The result is 0 when the path could be mapped into *disk.
int MapPath(const std::string& path, std::string* disk) {
    ArchivePathMapper map = path_mapper.load();
    return map ? map(path.c_str(), disk) : ArchiveDefaultMapPath(path.c_str(), disk);
}

// ---- archives ----

std::unique_ptr<Archive> ArchiveOpenFromFile(const std::string& disk_path, const ArchiveKey& made_key) {
    std::uint64_t file_size = 0;
    File file(OpenRegular(disk_path, &file_size));
    if (!file) return nullptr;
    std::uint8_t raw[48];
    // Only 4 bytes are read at first, because the version in bytes 2..3 decides how long the
    // header is.
    if (file_size < 4 || !ReadAt(file.get(), 0, raw, 4)) return nullptr;
    ArchiveKey key = made_key;
    std::uint8_t head[4];
    std::memcpy(head, raw, 4);
    // The magic is tried at scramble position 0 under the made key, then under the fallback key. A
    // file that matches neither is passed over without a log line.
    ArchiveScramble(head, 4, 0, key);
    if (ArchiveGet16(head) != kArchiveMagic) {
        key = ArchiveFallbackKey();
        std::memcpy(head, raw, 4);
        ArchiveScramble(head, 4, 0, key);
        if (ArchiveGet16(head) != kArchiveMagic) return nullptr;  // not an archive
    }
    auto a = std::make_unique<Archive>();
    a->path = disk_path;
    a->key = key;
    a->header.magic = kArchiveMagic;
    a->header.version = ArchiveGet16(head + 2);
    if (a->header.version > kArchiveMaxVersion) {
        Log("archive %s has version %u, newer than this game reads; passed over", disk_path.c_str(),
            unsigned{a->header.version});
        return nullptr;
    }
    const int version = a->header.version;
    const std::size_t header_size = ArchiveHeaderSize(version);
    // The header is read again in full and unscrambled from position 0 with the key that matched.
    if (file_size < header_size || !ReadAt(file.get(), 0, raw, header_size)) {
        Log("archive %s ends inside its header; passed over", disk_path.c_str());
        return nullptr;
    }
    ArchiveScramble(raw, header_size, 0, key);
    ArchiveReadHeader(raw, &a->header);
    const ArchiveHeader& h = a->header;
    const char* damage = nullptr;
    // Every offset is checked against the file and the block before any allocation or read relies
    // on it.
    if (!Fits(h.block_offset, 0, h.block_size, file_size)) damage = "its header block lies beyond the end of the file";
    else if (h.data_offset > file_size) damage = "its data area lies beyond the end of the file";
    else if (h.entry_offset > h.block_size) damage = "its entry table lies outside the header block";
    else if (!Fits(h.folder_offset, 0, ArchiveFolderRecordSize(version), h.block_size))
        damage = "its folder table lies outside the header block";
    if (damage) {
        Log("archive %s is damaged: %s; passed over", disk_path.c_str(), damage);
        return nullptr;
    }
    try {
        // block_size is a u32, so the header block can reach 4 GiB; a failed allocation passes the
        // archive over instead of throwing.
        a->block.resize(h.block_size);
    } catch (const std::bad_alloc&) {
        Log("archive %s: no memory for its header block of %u bytes", disk_path.c_str(), h.block_size);
        return nullptr;
    }
    if (!ReadAt(file.get(), h.block_offset, a->block.data(), a->block.size())) {
        Log("archive %s: its header block cannot be read; passed over", disk_path.c_str());
        return nullptr;
    }
    // Version 5 and later scramble the block starting from key position 0, and earlier versions
    // from its file offset.
    ArchiveScramble(a->block.data(), a->block.size(), ArchiveBlockKeyPosition(version, h.block_offset), key);
    a->rule = ArchiveCharRuleFor(version, h.code_page);
    a->file = std::move(file);
    a->file_size = file_size;
    return a;
}

// Drops every archive with no remaining use. The archive of the last-found cache goes too, and the
// cache is cleared with it.
void CloseUnusedArchives(Reader& r) {
    for (int i = 0; i < kArchiveMaxOpenArchives; ++i) {
        if (r.archives[i] && r.archives[i]->use_count < 1) {
            r.archives[i].reset();
            if (r.last_index == i) {
                r.last_index = -1;
                r.last_prefix.clear();
            }
        }
    }
}

// Finds or opens the archive at disk_path and raises its use count -> table index, or -1.
int ArchiveOpenCached(Reader& r, const std::string& disk_path) {
    // The fast path: the archive of the previous lookup, compared by exact disk path.
    if (r.last_index >= 0 && r.archives[r.last_index] && r.archives[r.last_index]->path == disk_path) {
        ++r.archives[r.last_index]->use_count;
        return r.last_index;
    }
    int free_slot = -1;
    // A single pass finds either the archive already open under this exact path or the first free
    // slot.
    for (int i = 0; i < kArchiveMaxOpenArchives; ++i) {
        if (!r.archives[i]) {
            if (free_slot < 0) free_slot = i;
        } else if (r.archives[i]->path == disk_path) {
            ++r.archives[i]->use_count;
            return i;
        }
    }
    // When the table is full, archives without users are closed and the search for a free slot
    // runs once more.
    if (free_slot < 0) {
        CloseUnusedArchives(r);
        for (int i = 0; i < kArchiveMaxOpenArchives && free_slot < 0; ++i)
            if (!r.archives[i]) free_slot = i;
        if (free_slot < 0) return -1;
    }
    // The key is made at open time, so a SetArchiveKey call reaches only archives opened after it;
    // archives already open keep their key.
    ArchiveKey key = r.key_set ? ArchiveMakeKey(r.key.data(), r.key.size()) : ArchiveMakeKey(nullptr, 0);
    std::unique_ptr<Archive> a = ArchiveOpenFromFile(disk_path, key);
    if (!a) return -1;
    a->use_count = 1;
    r.archives[free_slot] = std::move(a);
    return free_slot;
}

// ---- the folder walk; every offset and count from the header block is checked before use ----

bool EntryAt(Archive& a, std::uint64_t offset, ArchiveEntryHeader* e) {
    // offset counts from the entry table's start and is checked against the whole header block.
    std::size_t size = ArchiveEntrySize(a.version());
    if (!Fits(a.header.entry_offset, offset, size, a.block.size())) {
        a.ReportDamage("an entry lies outside the header block");
        return false;
    }
    *e = ArchiveReadEntry(a.block.data() + a.header.entry_offset + offset, a.version());
    return true;
}

bool FolderAt(Archive& a, std::uint64_t offset, ArchiveFolderRecord* f) {
    std::size_t size = ArchiveFolderRecordSize(a.version());
    if (!Fits(a.header.folder_offset, offset, size, a.block.size())) {
        a.ReportDamage("a folder record lies outside the header block");
        return false;
    }
    *f = ArchiveReadFolder(a.block.data() + a.header.folder_offset + offset, a.version());
    std::uint64_t entry_size = ArchiveEntrySize(a.version());
    // Bounding entry_count by block size / entry size first keeps entry_count * entry_size from
    // overflowing.
    if (f->entry_count > (a.block.size() / entry_size) ||
        !Fits(a.header.entry_offset, f->first_entry, f->entry_count * entry_size, a.block.size())) {
        a.ReportDamage("a folder's entries lie outside the header block");
        return false;
    }
    return true;
}

bool NameMatches(Archive& a, std::uint64_t offset, const ArchiveFoldedName& want) {
    // Two checks: the 4-byte head must fit before words is read, then the whole record of 4 + 8 *
    // words bytes. Only the folded half of the record is compared, after words and check.
    if (!Fits(0, offset, 4, a.block.size())) {
        a.ReportDamage("a name record lies outside the header block");
        return false;
    }
    const std::uint8_t* p = a.block.data() + offset;
    std::uint16_t words = ArchiveGet16(p);
    if (!Fits(0, offset, ArchiveNameRecordSize(words), a.block.size())) {
        a.ReportDamage("a name record lies outside the header block");
        return false;
    }
    return words == want.words && ArchiveGet16(p + 2) == want.check &&
           std::memcmp(p + 4, want.bytes.data(), want.bytes.size()) == 0;
}

// Looks a folded name up among the folder (or non-folder) entries of a folder.
bool FindInFolder(Archive& a, std::uint64_t folder, const ArchiveFoldedName& name, bool want_folder,
                  ArchiveEntryHeader* found) {
    // A linear scan. Since folders and files are filtered apart, a folder and a file may share a
    // name. An entry that lies outside the block ends the search as not found.
    ArchiveFolderRecord f;
    if (!FolderAt(a, folder, &f)) return false;
    std::uint64_t entry_size = ArchiveEntrySize(a.version());
    for (std::uint64_t i = 0; i < f.entry_count; ++i) {
        ArchiveEntryHeader e;
        if (!EntryAt(a, f.first_entry + i * entry_size, &e)) return false;
        if (e.IsFolder() != want_folder) continue;
        if (NameMatches(a, e.name_offset, name)) {
            *found = e;
            return true;
        }
    }
    return false;
}

// Every part but the last must name a folder, and the last must name a file. Example: "img\a.png"
// folds "IMG" and finds it among the root's folders; its data_offset is its folder record, where
// "A.PNG" is then looked up. Empty parts and "." stay in place, and ".." at the root fails.
bool ArchiveFindEntry(Archive& a, const std::string& name, ArchiveEntryHeader* found) {
    std::uint64_t folder = 0;  // the root; a leading separator starts there too
    const std::vector<std::string> parts = ArchiveSplitName(name, a.rule);
    ArchiveFoldedName folded;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
        const std::string& p = parts[k];
        if (p.empty() || p == ".") {
        } else if (p == "..") {
            ArchiveFolderRecord f;
            if (!FolderAt(a, folder, &f) || f.parent == kArchiveNone) return false;
            folder = f.parent;
        } else {
            ArchiveFoldName(p.data(), p.size(), a.rule, &folded);
            ArchiveEntryHeader sub;
            if (!FindInFolder(a, folder, folded, true, &sub)) return false;
            folder = sub.data_offset;
        }
    }
    ArchiveFoldName(parts.back().data(), parts.back().size(), a.rule, &folded);
    return FindInFolder(a, folder, folded, false, found);
}

// ---- path resolution ----

struct Located {
    int archive = -1;      // with its use count raised
    std::string entry;     // its name inside the archive
    std::string disk_path;  // the loose file, when no archive lies on the path
};

// An unset extension means kArchiveDefaultExtension.
std::string Extension(const Reader& r) { return r.extension.empty() ? kArchiveDefaultExtension : r.extension; }

// Makes the path absolute on disk: the mapper gives the real spelling of each component that exists.
bool ArchiveFullPath(const char* path, SplitPath* split, std::string* disk) {
    // The parts are joined with '/', with a leading '/' when the path was absolute, and the mapper
    // resolves the result.
    if (!Split(path, split)) return false;
    return MapPath(Join(*split, 0, split->parts.size(), '/'), disk) == 0;
}

// Example: "data/img/a.png" maps to "/game/data/img/a.png" (20 bytes), so boundary[3..0] are 20,
// 14, 10 and 5. Candidates run from the shortest prefix: "data" plus the extension with entry
// "img\a.png", then "data/img" plus the extension with entry "a.png". The last part is never tried
// as an archive.
bool ArchiveLocate(Reader& r, const char* path, Located* out) {
    SplitPath split;
    std::string disk;
    if (!ArchiveFullPath(path, &split, &disk)) return false;
    const std::size_t n = split.parts.size();
    // boundary[k]: where the disk path's prefix of the first k components ends.
    std::vector<std::size_t> boundary(n + 1, std::string::npos);
    boundary[n] = disk.size();
    // The walk stops when a '/' is missing. The unset boundaries that leave behind are caught by
    // the check below.
    for (std::size_t k = n; k > 0; --k) {
        if (boundary[k] == 0 || boundary[k] == std::string::npos) break;
        std::size_t slash = disk.rfind('/', boundary[k] - 1);
        boundary[k - 1] = slash;
    }
    std::size_t last_candidate = std::min(split.search_limit, n == 0 ? 0 : n - 1);
    for (std::size_t k = 1; k <= last_candidate; ++k)
        if (boundary[k] == std::string::npos || boundary[k] == 0) last_candidate = 0;  // not a shape we know
    const std::string folded = FoldAscii(disk);
    auto take = [&](int index, std::size_t k) {
        out->archive = index;
        out->entry = Join(split, k, n, '\\');
    };
    // The archive found last: one prefix comparison for the next file of the same folder.
    if (r.last_index >= 0 && r.archives[r.last_index]) {
        for (std::size_t k = 1; k <= last_candidate; ++k) {
            if (boundary[k] == r.last_prefix.size() && folded.compare(0, boundary[k], r.last_prefix) == 0) {
                ++r.archives[r.last_index]->use_count;
                take(r.last_index, k);
                return true;
            }
        }
    }
    std::string extension(1, '.');
    extension += Extension(r);
    for (std::size_t k = 1; k <= last_candidate; ++k) {
        std::string candidate_disk;
        if (MapPath(Join(split, 0, k, '/') + extension, &candidate_disk) != 0) continue;
        int index = ArchiveOpenCached(r, candidate_disk);
        if (index < 0) continue;  // missing, or not an archive: passed over
        r.last_index = index;
        r.last_prefix = folded.substr(0, boundary[k]);
        take(index, k);
        return true;
    }
    // No archive on the path: archive stays -1 and the call still succeeds.
    out->disk_path = disk;
    return true;
}

// ---- streams ----

bool ArchiveStreamOpen(Archive& a, const ArchiveEntryHeader& e, Stream* s) {
    const int version = a.version();
    // This is the number of bytes the entry occupies in the file; it must lie inside the file
    // after the data area's offset.
    const std::uint64_t stored_size = e.IsCompressed() ? e.stored_size : e.data_size;
    if (!Fits(a.header.data_offset, e.data_offset, stored_size, a.file_size)) {
        a.ReportDamage("an entry's data lies beyond the end of the file");
        return false;
    }
    const std::uint64_t start = a.header.data_offset + e.data_offset;
    s->entry = e;
    s->size = e.data_size;
    s->data_start = start;
    s->key = a.key;
    // Each stream has its own FILE, so streams keep separate positions and read without the
    // reader's lock.
    s->file.reset(std::fopen(a.path.c_str(), "rb"));
    if (!s->file) {
        Log("archive %s cannot be opened again to read an entry", a.path.c_str());
        return false;
    }
    if (!e.IsCompressed()) {
        s->scrambled = true;
        // A stored entry is unscrambled on each read. Version 5 and later start its key at
        // data_size, while earlier versions start it at the file offset.
        s->key_position = ArchiveEntryKeyPosition(version, start, e.data_size);
        std::setvbuf(s->file.get(), nullptr, _IONBF, 0);
        return true;
    }
    // Both sizes are checked before allocating. Example: a stored size of 9 allows at most 9 / 4 *
    // 8195 + 9 = 16399 decoded bytes.
    if (e.stored_size < kArchiveCompressedHeadSize || e.data_size > MaxDecodedSize(e.stored_size)) {
        a.ReportDamage("a compressed entry's sizes do not fit the file");
        return false;
    }
    std::vector<std::uint8_t> stored;
    try {
        stored.resize(e.stored_size);
        s->decoded.resize(e.data_size);
    } catch (const std::bad_alloc&) {
        Log("archive %s: no memory to decode an entry of %llu bytes", a.path.c_str(),
            static_cast<unsigned long long>(e.data_size));
        return false;
    }
    if (!ReadAt(s->file.get(), start, stored.data(), stored.size())) {
        Log("archive %s: an entry cannot be read", a.path.c_str());
        return false;
    }
    // The whole block, head included, is unscrambled in one call from the entry's key position,
    // because ArchiveDecode needs it plain.
    ArchiveScramble(stored.data(), stored.size(), ArchiveEntryKeyPosition(version, start, e.data_size), a.key);
    std::string why;
    if (!ArchiveDecode(stored.data(), stored.size(), s->decoded.data(), s->decoded.size(), &why)) {
        Log("archive %s: a compressed entry is damaged (%s)", a.path.c_str(), why.c_str());
        return false;
    }
    s->compressed = true;
    s->file.reset();  // everything is in memory now
    return true;
}

constexpr std::size_t kWindowSize = 4096;

// Reads n bytes of the entry's stored data from file offset `at` (n never runs past the entry).
std::size_t ReadStored(Stream& s, std::uint64_t at, std::uint8_t* out, std::size_t n) {
    // A hit needs the whole range inside the window, and it costs no system call.
    if (at >= s.window_at && at - s.window_at <= s.window_len && n <= s.window_len - (at - s.window_at)) {
        std::memcpy(out, s.window.data() + (at - s.window_at), n);
        return n;
    }
    if (std::fseek(s.file.get(), static_cast<long>(at), SEEK_SET) != 0) return 0;
    // Reads of 4096 bytes or more go straight to the buffer and leave the window as it was.
    if (n >= kWindowSize) return std::fread(out, 1, n, s.file.get());
    if (s.window.empty()) s.window.resize(kWindowSize);
    // The window never runs past the entry's end. Example: data_start 1000, size 5000 and at 5500
    // leave 500 bytes, so only 500 are read.
    std::uint64_t entry_left = s.data_start + s.size - at;
    std::size_t want = entry_left < kWindowSize ? static_cast<std::size_t>(entry_left) : kWindowSize;
    s.window_at = at;
    s.window_len = std::fread(s.window.data(), 1, want, s.file.get());
    std::size_t m = n < s.window_len ? n : s.window_len;
    std::memcpy(out, s.window.data(), m);
    return m;
}

// count is clipped to the bytes left. Because the key position is key_position + pos, any split of
// the reads unscrambles the same way. As in C, eof is set only by a read that starts at or past
// the end, not by one that reaches the end exactly.
std::size_t ArchiveStreamRead(Stream& s, void* buf, std::size_t count) {
    if (s.eof) return 0;
    if (s.pos >= s.size) {
        s.eof = true;
        return 0;
    }
    std::uint64_t left = s.size - s.pos;
    std::size_t n = count < left ? count : static_cast<std::size_t>(left);
    if (s.compressed) {
        std::memcpy(buf, s.decoded.data() + s.pos, n);
    } else {
        n = ReadStored(s, s.data_start + s.pos, static_cast<std::uint8_t*>(buf), n);
        if (s.scrambled) ArchiveScramble(static_cast<std::uint8_t*>(buf), n, s.key_position + s.pos, s.key);
    }
    s.pos += n;
    s.eof = false;
    return n;
}

// Example: 0xF0000005 names slot 5. Ints without the tag, such as 0, and indexes past the table
// give null, as does a free slot.
Stream* StreamOf(Reader& r, int h) {
    auto u = static_cast<unsigned>(h);
    if ((u & kHandleTag) != kHandleTag) return nullptr;
    unsigned index = u & ~kHandleTag;
    if (index >= static_cast<unsigned>(kArchiveMaxOpenStreams)) return nullptr;
    return r.streams[index].get();
}

// Index -1 (a loose file) and empty slots are ignored.
void ReleaseArchiveUse(Reader& r, int index) {
    if (index >= 0 && r.archives[index]) --r.archives[index]->use_count;
}

}  // namespace

// Both return the previous function, so a caller can put it back.
ArchivePathMapper ArchiveSetPathMapper(ArchivePathMapper mapper) { return path_mapper.exchange(mapper); }
ArchiveLogger ArchiveSetLogger(ArchiveLogger log) { return logger.exchange(log); }

// Relative paths start at the current folder, with trailing '/' trimmed. A root of "/" becomes
// empty so that joining gives "/x" rather than "//x". A component missing under its own spelling
// takes the byte-wise smallest name that equals it with ASCII letters folded. After the first
// component found neither way, that component and every later one keep their spelling.
int ArchiveDefaultMapPath(const char* path, std::string* disk_path) {
    if (!path || !disk_path) return -1;
    SplitPath split;
    if (!Split(path, &split)) return -1;
    std::string out;
    if (!split.absolute) {
        std::error_code ec;
        out = std::filesystem::current_path(ec).string();
        if (ec) return -1;
        while (out.size() > 1 && out.back() == '/') out.pop_back();
    }
    if (out == "/") out.clear();
    bool exists = true;
    for (const std::string& part : split.parts) {
        std::string name = part;
        if (exists) {
            std::error_code ec;
            std::string folder = out.empty() ? "/" : out;
            if (!std::filesystem::exists(out + "/" + part, ec)) {
                // The byte-wise smallest name equal with ASCII letters folded.
                std::string want = FoldAscii(part), best;
                bool found = false;
                for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                    std::string entry = it->path().filename().string();
                    if (FoldAscii(entry) == want && (!found || entry < best)) {
                        best = entry;
                        found = true;
                    }
                }
                if (found) name = best;
                else exists = false;  // keeps its spelling
            }
        }
        out += '/';
        out += name;
    }
    *disk_path = out.empty() ? std::string(1, '/') : out;
    return 0;
}

// A length of 1..63 is kept, and anything else, null included, restores the default; the result is
// always 0.
int SetArchiveExtension(const char* text) {
    Reader& r = R();
    std::lock_guard<std::mutex> lock(r.lock);
    std::size_t len = text ? std::strlen(text) : 0;
    if (len >= 1 && len <= kArchiveMaxExtension) r.extension.assign(text, len);
    else r.extension.clear();
    return 0;
}

// Only the first 12 characters are kept. Null or empty clears the key, and archives opened
// afterwards get the key made from fill bytes.
int SetArchiveKey(const char* text) {
    Reader& r = R();
    std::lock_guard<std::mutex> lock(r.lock);
    if (!text || text[0] == '\0') {
        r.key.clear();
        r.key_set = false;
        return 0;
    }
    r.key.assign(text, std::min(std::strlen(text), kArchiveKeySize));
    r.key_set = true;
    return 0;
}

// Returns a tagged handle, or 0 on any failure. Under the lock it checks the count, takes a free
// slot searching round from next_stream, and locates the path, which raises an archive's use
// count. The entry is then found in the archive.
int ArchiveDirOpen(const char* path, int async) {
    (void)async;  // entries are made readable inside the open either way
    if (!path) return 0;
    Reader& r = R();
    std::unique_lock<std::mutex> lock(r.lock);
    if (r.open_streams >= kArchiveMaxOpenStreams) {
        Log("%s", kTooManyOpenFiles);
        return 0;
    }
    int slot = -1;
    for (int i = 0; i < kArchiveMaxOpenStreams; ++i) {
        int at = (r.next_stream + i) % kArchiveMaxOpenStreams;
        if (!r.streams[at]) {
            slot = at;
            break;
        }
    }
    if (slot < 0) return 0;  // cannot happen below the count checked above
    std::unique_ptr<Stream> s(new (std::nothrow) Stream);
    if (!s) {
        Log("%s", kNoMemoryForFile);
        return 0;
    }
    Located where;
    if (!ArchiveLocate(r, path, &where)) return 0;
    Archive* archive = nullptr;
    if (where.archive >= 0) {
        archive = r.archives[where.archive].get();
        ArchiveEntryHeader entry;
        if (!ArchiveFindEntry(*archive, where.entry, &entry)) {
            // The archive decides: a loose file of the same path is not read.
            ReleaseArchiveUse(r, where.archive);
            return 0;
        }
        s->archive = where.archive;
        s->entry = entry;
    }
    // The slot is held while the entry is read and decoded outside the lock; the archive cannot be
    // closed meanwhile because this stream holds a use of it.
    Stream* stream = s.get();
    // The slot is claimed and counted before unlocking, so a concurrent open cannot take it.
    r.streams[slot] = std::move(s);
    ++r.open_streams;
    r.next_stream = (slot + 1) % kArchiveMaxOpenStreams;
    lock.unlock();

    bool ok;
    if (archive) {
        ok = ArchiveStreamOpen(*archive, stream->entry, stream);
    } else {
        std::uint64_t size = 0;
        stream->file.reset(OpenRegular(where.disk_path, &size));
        stream->size = size;
        ok = stream->file != nullptr;
        if (ok) std::setvbuf(stream->file.get(), nullptr, _IONBF, 0);
    }

    // The lock is taken again only to undo the claim on failure, releasing the archive use that
    // ArchiveLocate raised.
    lock.lock();
    if (!ok) {
        ReleaseArchiveUse(r, stream->archive);
        r.streams[slot].reset();
        --r.open_streams;
        return 0;
    }
    return static_cast<int>(kHandleTag | static_cast<unsigned>(slot));
}

// Returns whole elements. Example: 10 elements of 4 bytes with 37 bytes left moves 37 bytes and
// returns 9. A product that overflows is replaced by the largest multiple of elemsize, and the
// stream clips it to what is left anyway.
std::size_t ArchiveDirRead(void* buf, std::size_t elemsize, std::size_t count, int h) {
    Stream* s = StreamOf(R(), h);
    if (!s || !buf || elemsize == 0) return 0;
    std::size_t bytes = elemsize * count;
    if (count != 0 && bytes / count != elemsize) bytes = ~std::size_t{0} / elemsize * elemsize;
    return ArchiveStreamRead(*s, buf, bytes) / elemsize;
}

// Origins 0, 1 and 2 count from the start, the position and the end, and the result is clamped to
// 0..size. Example: size 100, pos 30 and offset -50 from 1 give 0, while +80 from 1 gives 100.
// -(offset + 1) + 1 avoids negating the smallest int64.
int ArchiveDirSeek(int h, std::int64_t offset, int origin) {
    Stream* s = StreamOf(R(), h);
    if (!s) return -1;
    std::uint64_t base;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = s->pos; break;
    case 2: base = s->size; break;
    default: return -1;
    }
    if (offset < 0) {
        std::uint64_t back = static_cast<std::uint64_t>(-(offset + 1)) + 1;
        s->pos = back > base ? 0 : base - back;
    } else {
        std::uint64_t ahead = static_cast<std::uint64_t>(offset);
        s->pos = ahead > s->size - std::min(base, s->size) ? s->size : base + ahead;
    }
    s->eof = false;
    return 0;
}

std::int64_t ArchiveDirTell(int h) {
    Stream* s = StreamOf(R(), h);
    return s ? static_cast<std::int64_t>(s->pos) : -1;
}

// -1 once a read has hit the end, until a seek clears it.
int ArchiveDirEof(int h) {
    Stream* s = StreamOf(R(), h);
    if (!s) return -1;
    return s->eof ? -1 : 0;
}

// Opens finish before they return, so every live handle reports 1.
int ArchiveDirIdle(int h) { return StreamOf(R(), h) ? 1 : -1; }

int ArchiveDirClose(int h) {
    Reader& r = R();
    std::lock_guard<std::mutex> lock(r.lock);
    Stream* s = StreamOf(r, h);
    if (!s) return -1;
    // The archive's use is released, but the archive stays open until ArchiveSweep runs or the
    // table fills.
    ReleaseArchiveUse(r, s->archive);
    r.streams[static_cast<unsigned>(h) & ~kHandleTag].reset();
    --r.open_streams;
    return 0;
}

std::int64_t ArchiveDirSize(int h) {
    Stream* s = StreamOf(R(), h);
    return s ? static_cast<std::int64_t>(s->size) : -1;
}

// Closes every archive without users, for example after a batch of streams is closed.
void ArchiveSweep() {
    Reader& r = R();
    std::lock_guard<std::mutex> lock(r.lock);
    CloseUnusedArchives(r);
}

// Counts the occupied archive slots under the lock.
int ArchiveOpenArchiveCount() {
    Reader& r = R();
    std::lock_guard<std::mutex> lock(r.lock);
    int count = 0;
    for (const auto& a : r.archives) count += a ? 1 : 0;
    return count;
}

}  // namespace archive
