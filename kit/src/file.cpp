// The kit's file streams over the archive reader: open, read, size, end of file, lines, the scanner
// of the game's text tables, and whole-file loads (images, sounds and movies read through them too).
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "data/archive/archive_reader.h"
#include "kit/file.h"
#include "kit/sjis.h"
#include "kit/system.h"
#include "kit_internal.h"

namespace kit {
namespace {

// Maps the kit's integer handles to archive reader streams and to whole files loaded into memory,
// with both maps guarded by this mutex. KitFileOpen and KitLoadWholeFile create entries under
// handles from NewHandles. The read, line, scan and size calls look a handle up, and FileRelease
// or CloseEverything removes entries. The scanner handles a subset of scanf (%d, %u, %s, %c, %[ ])
// and stores results into typed targets. FileProcessInit installs the archive path mapper and
// logger and drops every earlier handle.
std::mutex file_mutex;
std::map<int, int> streams;                          // kit handle -> reader stream
std::map<int, std::vector<std::uint8_t>> whole_files;  // kit handle -> bytes and a NUL

void LogFromArchive(const char* line) { KitLogFormat("%s", line); }

// Returns 0 for an unknown handle, the same value ArchiveDirOpen gives on failure, so callers test
// a single value.
int ReaderStream(int h) {
    std::lock_guard<std::mutex> lock(file_mutex);
    auto it = streams.find(h);
    return it == streams.end() ? 0 : it->second;
}

// Closes every open reader stream and drops every loaded file's bytes, all under one lock.
void CloseEverything() {
    std::lock_guard<std::mutex> lock(file_mutex);
    for (auto& [h, rh] : streams) archive::ArchiveDirClose(rh);
    streams.clear();
    whole_files.clear();
}

// One byte at a time, so the end-of-file flag stays exact; a byte read can be pushed back once.
struct ByteInput {
    int rh;
    // Like getc, returns -1 at the end or on a failed read, and otherwise the byte as 0..255, so
    // callers can tell the two apart.
    int Get() {
        unsigned char c;
        return archive::ArchiveDirRead(&c, 1, 1, rh) == 1 ? c : -1;
    }
    // Moves the reader back one byte. Callers only Unget right after a Get that returned a byte.
    void Unget() { archive::ArchiveDirSeek(rh, -1, 1); }
};

// The C locale's whitespace set, tested without any locale lookup.
bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Bytes of `text` that fit in `room` without splitting a double-byte character.
std::size_t CutOnCharacter(const std::string& text, std::size_t room) {
    // Example: with room 3 and text "A" followed by two double-byte characters, "A" ends at 1 and
    // the first pair ends at 3. The second pair would end at 5, so 3 is returned.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = KitSjisCharBytes(text.data(), i, text.size());
        if (i + n > room) break;
        i += n;
    }
    return i;
}

bool StoreChars(const KitScanTarget& t, const std::string& text) {
    // Refuses anything but a char target with room for at least the terminating NUL.
    if (t.kind != KitScanTarget::kChars || !t.p || t.size < 1) return false;
    // size - 1 leaves room for the NUL; longer text is cut at a character boundary.
    std::size_t n = CutOnCharacter(text, static_cast<std::size_t>(t.size - 1));
    std::memcpy(t.p, text.data(), n);
    static_cast<char*>(t.p)[n] = '\0';
    return true;
}

// A %[...] set: which bytes it takes. `f` points after the '['; returns the position after the ']'.
const char* ParseSet(const char* f, bool take[256]) {
    // As in scanf, a ']' first in the set (after any '^') is a member. "a-z" marks a range, while
    // a '-' that comes first, or just before ']', is a plain member. Example: "^]0-9]" takes every
    // byte except ']' and the digits.
    bool negate = false;
    if (*f == '^') {
        negate = true;
        ++f;
    }
    bool in[256] = {};
    bool first = true;
    for (; *f && (first || *f != ']'); ++f, first = false) {
        auto lo = static_cast<unsigned char>(*f);
        if (f[1] == '-' && f[2] && f[2] != ']') {
            auto hi = static_cast<unsigned char>(f[2]);
            // A reversed range such as z-a marks nothing.
            for (unsigned c = lo; c <= hi; ++c) in[c] = true;
            f += 2;
        } else {
            in[lo] = true;
        }
    }
    for (int c = 0; c < 256; ++c) take[c] = in[c] != negate;
    // nullptr when the format ends before the closing ']'.
    return *f == ']' ? f + 1 : nullptr;
}

}  // namespace

// Reads a game file through the archive reader into out with one read. On any failure out ends up
// empty and false is returned. A zero-length file succeeds with an empty vector.
bool ReadWholeGameFile(const char* path, std::vector<std::uint8_t>* out) {
    KitProcessInit();
    int rh = archive::ArchiveDirOpen(path, 0);
    if (rh == 0) return false;
    std::int64_t size = archive::ArchiveDirSize(rh);
    bool ok = size >= 0;
    if (ok) {
        try {
            // An allocation failure is caught, logged with the size and reported as a failed read,
            // instead of propagating.
            out->assign(static_cast<std::size_t>(size), 0);
        } catch (const std::bad_alloc&) {
            KitLogFormat("no memory to read %s (%lld bytes)", path, static_cast<long long>(size));
            ok = false;
        }
    }
    // The whole file is read as one item, so a result of 1 means every byte arrived; a short read
    // fails.
    if (ok && size > 0) ok = archive::ArchiveDirRead(out->data(), out->size(), 1, rh) == 1;
    archive::ArchiveDirClose(rh);
    if (!ok) out->clear();
    // Tests: every load read on the main thread costs the virtual time the test asked for, so the
    // game's per-frame load budget can be exercised.
    if (ok && VirtualClock() && core().test.load_cost_ms > 0 && SDL_ThreadID() == core().main_thread)
        AdvanceVirtualMs(core().test.load_cost_ms);
    return ok;
}

int FileProcessInit() {
    archive::ArchiveSetPathMapper(&KitMapPath);
    archive::ArchiveSetLogger(&LogFromArchive);
    // Runs again at every test's start: streams and loads of an earlier handle space are gone.
    CloseEverything();
    archive::ArchiveSweep();
    return 0;
}

void FileShutdown() {
    CloseEverything();
    archive::ArchiveSweep();
}

// Frees a handle of either kind and returns 0. A handle found in neither map gives -1, and
// ForgetHandle is not called for it.
int FileRelease(int h) {
    std::lock_guard<std::mutex> lock(file_mutex);
    if (auto it = streams.find(h); it != streams.end()) {
        archive::ArchiveDirClose(it->second);
        streams.erase(it);
    } else if (auto w = whole_files.find(h); w != whole_files.end()) {
        whole_files.erase(w);
    } else {
        return -1;
    }
    ForgetHandle(h);
    return 0;
}

}  // namespace kit

int SetArchiveExtension(const char* ext) { return archive::SetArchiveExtension(ext); }
int SetArchiveKey(const char* key) { return archive::SetArchiveKey(key); }

// Opens and closes the entry only to read its size; -1 when it cannot be opened.
std::int64_t KitFileSize(const char* path) {
    KitProcessInit();
    int rh = archive::ArchiveDirOpen(path, 0);
    if (rh == 0) return -1;
    std::int64_t size = archive::ArchiveDirSize(rh);
    archive::ArchiveDirClose(rh);
    return size;
}

// Returns a new FileStream handle, or 0 when KitProcessInit fails or the path does not open.
int KitFileOpen(const char* path, int async) {
    (void)async;  // opening is cheap; compressed entries decode inside the open
    if (KitProcessInit() != 0) return 0;
    int rh = archive::ArchiveDirOpen(path, 0);
    if (rh == 0) return 0;
    int h = kit::NewHandles(kit::HandleKind::FileStream);
    // The reader stream is already open before the lock is taken; only the map insert needs the
    // lock.
    std::lock_guard<std::mutex> lock(kit::file_mutex);
    kit::streams[h] = rh;
    return h;
}

// All or nothing: returns 0 only when exactly size bytes were read. With fewer bytes left it reads
// nothing, returns -1 and leaves the position as it was. Example: with 10 bytes left, a read of 16
// gives -1, and a following read of 10 still succeeds.
int KitFileRead(void* buf, int size, int h) {
    int rh = kit::ReaderStream(h);
    // A zero-size read with a null buffer is allowed.
    if (rh == 0 || size < 0 || (!buf && size > 0)) return -1;
    std::int64_t left = archive::ArchiveDirSize(rh) - archive::ArchiveDirTell(rh);
    if (size == 0) return 0;
    if (left == 0) {
        // A read at the very end: nothing is read, but the stream now reports end of file.
        unsigned char none;
        archive::ArchiveDirRead(&none, 1, 1, rh);
        return -1;
    }
    if (left < size) return -1;
    return archive::ArchiveDirRead(buf, static_cast<std::size_t>(size), 1, rh) == 1 ? 0 : -1;
}

int KitFileEof(int h) {
    int rh = kit::ReaderStream(h);
    // An unknown handle counts as being at end of file, so read loops on it stop.
    if (rh == 0) return 1;
    return archive::ArchiveDirEof(rh) != 0 ? 1 : 0;
}

// Reads up to and including the next LF, or to the end of input, and stores at most size - 1
// bytes. The rest of an overlong line is consumed, and the LF is never stored. Returns the number
// of bytes stored, or -1 with an empty buf when the stream was already at its end.
int KitFileReadLine(char* buf, int size, int h) {
    int rh = kit::ReaderStream(h);
    if (rh == 0 || !buf || size < 1) return -1;
    kit::ByteInput in{rh};
    // One byte more than fits is kept, so a cut can see whether a lead byte's trail was there.
    const std::size_t keep = static_cast<std::size_t>(size) + 1;
    std::string line;
    bool any = false, ended_by_lf = false;
    std::size_t total = 0;
    for (int c; (c = in.Get()) >= 0;) {
        any = true;
        if (c == '\n') {
            ended_by_lf = true;
            break;
        }
        if (line.size() < keep) line.push_back(static_cast<char>(c));
        // total counts every byte of the line, kept or not, so a cut line can be told from a whole
        // one.
        ++total;
    }
    if (!any) {
        buf[0] = '\0';
        return -1;
    }
    // The CR is dropped only when no byte was discarded, so it is known to have sat directly
    // before the LF.
    if (ended_by_lf && total == line.size() && !line.empty() && line.back() == '\r') line.pop_back();
    // Example: with size 4 and a line of A, B and a double-byte character, room 3 holds A and B.
    // The pair would need bytes 3 and 4, so it is left out, buf gets "AB" and 2 is returned.
    std::size_t n = kit::CutOnCharacter(line, static_cast<std::size_t>(size - 1));
    std::memcpy(buf, line.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

// A subset of scanf over the stream, storing into targets in order. Whitespace in the format skips
// any run of input whitespace, other bytes must match exactly, and %% skips whitespace then
// matches '%'. Returns the number of conversions stored, or -1 when input ends before the first
// one. It stops early on a mismatch, an unknown directive, a target of the wrong kind or too few
// targets.
int KitFileScanTargets(int h, const char* fmt, const KitScanTarget* targets, int count) {
    int rh = kit::ReaderStream(h);
    if (rh == 0 || !fmt) return -1;
    kit::ByteInput in{rh};
    int assigned = 0, next = 0;
    // End of input before the first conversion gives -1; after it, the assignments made.
    auto input_failure = [&]() { return assigned > 0 ? assigned : -1; };
    auto skip_space = [&]() {
        for (int c; (c = in.Get()) >= 0;) {
            if (!kit::IsSpace(c)) {
                in.Unget();
                return true;
            }
        }
        return false;
    };
    for (const char* f = fmt; *f;) {
        auto fc = static_cast<unsigned char>(*f);
        if (kit::IsSpace(fc)) {
            while (kit::IsSpace(static_cast<unsigned char>(*f))) ++f;
            skip_space();
            continue;
        }
        if (fc != '%' || f[1] == '%') {
            if (fc == '%') {
                f += 2;
                if (!skip_space()) return input_failure();
            } else {
                ++f;
            }
            int c = in.Get();
            if (c < 0) return input_failure();
            if (c != fc) {
                in.Unget();
                return assigned;
            }
            continue;
        }
        ++f;
        std::size_t width = 0;
        while (*f >= '0' && *f <= '9') width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(*f++ - '0'), INT_MAX);
        // A '%' at the very end of the format gives conv '\0', which falls through to the
        // unknown-directive return.
        const char conv = *f ? *f++ : '\0';
        if (next >= count) return assigned;  // more conversions than targets
        const KitScanTarget& t = targets[next];
        if (conv == 'd' || conv == 'u') {
            if (t.kind != (conv == 'd' ? KitScanTarget::kInt : KitScanTarget::kUnsigned) || !t.p) return assigned;
            if (!skip_space()) return input_failure();
            // The width counts the sign and the digits together: %3d on -1234 reads -12 and leaves
            // 34 in the input.
            std::size_t limit = width ? width : SIZE_MAX, used = 0;
            bool negative = false, digits = false;
            unsigned long long value = 0;
            int c = in.Get();
            if ((c == '-' || c == '+') && used < limit) {
                negative = c == '-';
                ++used;
                // -2 marks that the width ran out before another byte was read, so nothing needs
                // pushing back.
                c = used < limit ? in.Get() : -2;
            }
            while (c >= '0' && c <= '9' && used < limit) {
                digits = true;
                // The value saturates at 2^40, far above any int or unsigned value, so a long run
                // of digits cannot overflow before the final clamp.
                value = std::min<unsigned long long>(value * 10 + static_cast<unsigned>(c - '0'), 1ull << 40);
                ++used;
                c = used < limit ? in.Get() : -2;
            }
            if (c >= 0) in.Unget();
            // A sign with no digits, or no digits at all, is a matching failure unless the input
            // simply ended.
            if (!digits) return c == -1 ? input_failure() : assigned;
            if (conv == 'd') {
                // %d clamps to the int range: 99999999999 stores INT_MAX.
                long long v = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
                *static_cast<int*>(t.p) = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
            } else {
                // %u clamps to UINT_MAX, then a leading '-' negates modulo 2^32 as strtoul does:
                // -1 stores UINT_MAX.
                unsigned long long v = value > UINT_MAX ? UINT_MAX : value;
                *static_cast<unsigned*>(t.p) = static_cast<unsigned>(negative ? 0u - v : v);
            }
        } else if (conv == 's' || conv == '[' || conv == 'c') {
            if (t.kind != KitScanTarget::kChars || !t.p || t.size < 1) return assigned;
            bool take[256];
            if (conv == '[') {
                f = kit::ParseSet(f, take);
                if (!f) return assigned;  // a set without its ']'
            } else if (conv == 's') {
                for (int c = 0; c < 256; ++c) take[c] = !kit::IsSpace(c);
                if (!skip_space()) return input_failure();
            } else {
                for (bool& b : take) b = true;
                // %c reads one byte by default, whitespace included, and skips no leading space.
                if (!width) width = 1;
            }
            std::size_t limit = width ? width : SIZE_MAX;
            std::string text;
            int c = -2;
            while (text.size() < limit && (c = in.Get()) >= 0 && take[c]) text.push_back(static_cast<char>(c));
            // The byte that stopped the set goes back to the stream. When the width stopped the
            // loop, no extra byte was read, so nothing is pushed back.
            if (c >= 0 && !take[c]) in.Unget();
            if (text.empty()) return c == -1 ? input_failure() : assigned;
            if (conv == 'c') {
                // %c needs all width bytes; a shorter run at the end of input fails the
                // conversion.
                if (text.size() < width) return input_failure();
                // %c copies raw bytes and adds a NUL only when the target has room left over.
                std::size_t n = std::min(text.size(), static_cast<std::size_t>(t.size));
                std::memcpy(t.p, text.data(), n);
                if (n < static_cast<std::size_t>(t.size)) static_cast<char*>(t.p)[n] = '\0';
            } else {
                // %s and %[ store at most t.size - 1 bytes, cut at a character boundary, and
                // always add the NUL.
                kit::StoreChars(t, text);
            }
        } else {
            return assigned;  // a directive the scanner does not know
        }
        ++next;
        ++assigned;
    }
    return assigned;
}

// Returns a WholeFile handle, or -1 when the file cannot be read. The stored bytes carry one extra
// NUL after the file's contents.
int KitLoadWholeFile(const char* path) {
    std::vector<std::uint8_t> bytes;
    if (!kit::ReadWholeGameFile(path, &bytes)) return -1;
    bytes.push_back(0);  // text loaders may treat the bytes as one string
    int h = kit::NewHandles(kit::HandleKind::WholeFile);
    std::lock_guard<std::mutex> lock(kit::file_mutex);
    kit::whole_files[h] = std::move(bytes);
    return h;
}

const void* KitWholeFileData(int h) {
    std::lock_guard<std::mutex> lock(kit::file_mutex);
    auto it = kit::whole_files.find(h);
    // The pointer refers into the map's vector, so it stays valid only while the handle's entry
    // exists.
    return it == kit::whole_files.end() ? nullptr : it->second.data();
}

std::int64_t KitWholeFileSize(int h) {
    std::lock_guard<std::mutex> lock(kit::file_mutex);
    auto it = kit::whole_files.find(h);
    // The size leaves out the appended NUL, so it is the file's own length; -1 for an unknown
    // handle.
    return it == kit::whole_files.end() ? -1 : static_cast<std::int64_t>(it->second.size() - 1);
}
