// The data archive's records of every version, name folding, the key and scramble, and the LZ decoder.
// Used by the archive reader and the packer alike, so the two can never disagree.
#include "data/archive/archive_format.h"

#include <cstring>

namespace archive {
namespace {

// A u32 field that is all ones means "none" in the widened records.
std::uint64_t Widen32(std::uint32_t v) { return v == 0xFFFFFFFFu ? kArchiveNone : v; }
// Inverse of Widen32 for the records below version 6: kArchiveNone goes back to the 32-bit
// all-ones value, and any other value keeps only its low 32 bits.
std::uint32_t Narrow32(std::uint64_t v) {
    return v == kArchiveNone ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

}  // namespace

// A version 6 header is u16 magic, u16 version, u32 block size and five u64 fields (48 bytes).
// Versions 0 to 3 hold four u32 offsets instead (24 bytes), and versions 4 and 5 add a u32 code
// page (28 bytes).
std::size_t ArchiveHeaderSize(int version) {
    if (version >= 6) return 48;
    return version >= 4 ? 28 : 24;
}

// A version 6 entry is eight u64 fields (64 bytes). Below that it is two u32 fields, three u64
// times and two u32 fields (40 bytes), and version 2 onward appends a u32 stored size (44 bytes).
std::size_t ArchiveEntrySize(int version) {
    if (version >= 6) return 64;
    return version >= 2 ? 44 : 40;
}

// Four fields, 8 bytes each from version 6 and 4 bytes each before it.
std::size_t ArchiveFolderRecordSize(int version) { return version >= 6 ? 32 : 16; }

// Bytes 0..3 (magic and version) are skipped because the caller has to read them first to learn
// which layout applies; every offset used here matches ArchiveWriteHeader.
void ArchiveReadHeader(const std::uint8_t* p, ArchiveHeader* h) {
    h->block_size = ArchiveGet32(p + 4);
    if (h->version >= 6) {
        h->data_offset = ArchiveGet64(p + 8);
        h->block_offset = ArchiveGet64(p + 16);
        h->entry_offset = ArchiveGet64(p + 24);
        h->folder_offset = ArchiveGet64(p + 32);
        h->code_page = ArchiveGet64(p + 40);
    } else {
        h->data_offset = ArchiveGet32(p + 8);
        h->block_offset = ArchiveGet32(p + 12);
        h->entry_offset = ArchiveGet32(p + 16);
        h->folder_offset = ArchiveGet32(p + 20);
        // Versions 0 to 3 have no code page, so it reads as kArchiveNone and ArchiveCharRuleFor
        // then picks the Shift-JIS rule.
        h->code_page = h->version >= 4 ? ArchiveGet32(p + 24) : kArchiveNone;
    }
}

// Unlike ArchiveReadHeader, this also writes magic and version. Below version 6 the offsets are
// cut to 32 bits, and the code page goes through Narrow32 so that "none" is written as all ones.
void ArchiveWriteHeader(const ArchiveHeader& h, std::uint8_t* out) {
    std::memset(out, 0, ArchiveHeaderSize(h.version));
    ArchivePut16(out, h.magic);
    ArchivePut16(out + 2, h.version);
    ArchivePut32(out + 4, h.block_size);
    if (h.version >= 6) {
        ArchivePut64(out + 8, h.data_offset);
        ArchivePut64(out + 16, h.block_offset);
        ArchivePut64(out + 24, h.entry_offset);
        ArchivePut64(out + 32, h.folder_offset);
        ArchivePut64(out + 40, h.code_page);
    } else {
        ArchivePut32(out + 8, static_cast<std::uint32_t>(h.data_offset));
        ArchivePut32(out + 12, static_cast<std::uint32_t>(h.block_offset));
        ArchivePut32(out + 16, static_cast<std::uint32_t>(h.entry_offset));
        ArchivePut32(out + 20, static_cast<std::uint32_t>(h.folder_offset));
        if (h.version >= 4) ArchivePut32(out + 24, Narrow32(h.code_page));
    }
}

// Below version 6 the three times stay 64-bit while the offsets and sizes are 32-bit. Versions 0
// and 1 have no stored-size field, so every entry of theirs reads as stored as is.
ArchiveEntryHeader ArchiveReadEntry(const std::uint8_t* p, int version) {
    ArchiveEntryHeader e;
    if (version >= 6) {
        e.name_offset = ArchiveGet64(p);
        e.attributes = ArchiveGet64(p + 8);
        e.create_time = ArchiveGet64(p + 16);
        e.access_time = ArchiveGet64(p + 24);
        e.write_time = ArchiveGet64(p + 32);
        e.data_offset = ArchiveGet64(p + 40);
        e.data_size = ArchiveGet64(p + 48);
        e.stored_size = ArchiveGet64(p + 56);
        return e;
    }
    e.name_offset = ArchiveGet32(p);
    e.attributes = ArchiveGet32(p + 4);
    e.create_time = ArchiveGet64(p + 8);
    e.access_time = ArchiveGet64(p + 16);
    e.write_time = ArchiveGet64(p + 24);
    e.data_offset = ArchiveGet32(p + 32);
    e.data_size = ArchiveGet32(p + 36);
    e.stored_size = version >= 2 ? Widen32(ArchiveGet32(p + 40)) : kArchiveNone;
    return e;
}

// Mirror of ArchiveReadEntry. Versions 0 and 1 write no stored size, so an entry written for them
// reads back as uncompressed whatever stored_size holds.
void ArchiveWriteEntry(const ArchiveEntryHeader& e, int version, std::uint8_t* out) {
    if (version >= 6) {
        ArchivePut64(out, e.name_offset);
        ArchivePut64(out + 8, e.attributes);
        ArchivePut64(out + 16, e.create_time);
        ArchivePut64(out + 24, e.access_time);
        ArchivePut64(out + 32, e.write_time);
        ArchivePut64(out + 40, e.data_offset);
        ArchivePut64(out + 48, e.data_size);
        ArchivePut64(out + 56, e.stored_size);
        return;
    }
    ArchivePut32(out, static_cast<std::uint32_t>(e.name_offset));
    ArchivePut32(out + 4, static_cast<std::uint32_t>(e.attributes));
    ArchivePut64(out + 8, e.create_time);
    ArchivePut64(out + 16, e.access_time);
    ArchivePut64(out + 24, e.write_time);
    ArchivePut32(out + 32, static_cast<std::uint32_t>(e.data_offset));
    ArchivePut32(out + 36, static_cast<std::uint32_t>(e.data_size));
    if (version >= 2) ArchivePut32(out + 40, Narrow32(e.stored_size));
}

// Below version 6 only the parent field is widened: the root's all-ones parent becomes
// kArchiveNone, which ArchiveFindEntry tests when it meets "..". The other fields are
// zero-extended.
ArchiveFolderRecord ArchiveReadFolder(const std::uint8_t* p, int version) {
    ArchiveFolderRecord f;
    if (version >= 6) {
        f.own_entry = ArchiveGet64(p);
        f.parent = ArchiveGet64(p + 8);
        f.entry_count = ArchiveGet64(p + 16);
        f.first_entry = ArchiveGet64(p + 24);
    } else {
        f.own_entry = ArchiveGet32(p);
        f.parent = Widen32(ArchiveGet32(p + 4));
        f.entry_count = ArchiveGet32(p + 8);
        f.first_entry = ArchiveGet32(p + 12);
    }
    return f;
}

// Same layout as ArchiveReadFolder; a kArchiveNone parent is written as all ones in the 32-bit
// form.
void ArchiveWriteFolder(const ArchiveFolderRecord& f, int version, std::uint8_t* out) {
    if (version >= 6) {
        ArchivePut64(out, f.own_entry);
        ArchivePut64(out + 8, f.parent);
        ArchivePut64(out + 16, f.entry_count);
        ArchivePut64(out + 24, f.first_entry);
    } else {
        ArchivePut32(out, static_cast<std::uint32_t>(f.own_entry));
        ArchivePut32(out + 4, Narrow32(f.parent));
        ArchivePut32(out + 8, static_cast<std::uint32_t>(f.entry_count));
        ArchivePut32(out + 12, static_cast<std::uint32_t>(f.first_entry));
    }
}

// Example: "a\b/" gives "a", "b" and "" (the separator at the end gives an empty last part). An
// empty name gives one empty part, so the result is never empty, which ArchiveFindEntry relies on
// when it takes parts.back().
std::vector<std::string> ArchiveSplitName(const std::string& name, ArchiveCharRule rule) {
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i < name.size();) {
        auto c = static_cast<std::uint8_t>(name[i]);
        // A lead byte takes its trail byte with it, so a trail byte 0x5C never splits. A lead byte
        // that is the last byte of the name falls through and is kept as a single ordinary byte.
        if (ArchiveIsLead(c, rule) && i + 1 < name.size()) {
            part.append(name, i, 2);
            i += 2;
        } else if (c == '\\' || c == '/') {
            parts.push_back(part);
            part.clear();
            ++i;
        } else {
            part.push_back(name[i]);
            ++i;
        }
    }
    parts.push_back(part);
    return parts;
}

// A code page above 32 bits cannot be one of 936, 949 or 950, so it gets the Shift-JIS rule like
// the versions that have no code page.
ArchiveCharRule ArchiveCharRuleFor(int version, std::uint64_t code_page) {
    if (version < 4 || code_page > 0xFFFFFFFFull) return ArchiveCharRule::kShiftJis;
    if (code_page == 936 || code_page == 949 || code_page == 950) return ArchiveCharRule::kAllHighBytes;
    return ArchiveCharRule::kShiftJis;
}

// Example: "data.Bin" folds to "DATA.BIN", which is 8 bytes, so words = (8 + 4) / 4 = 3 and the
// result is 12 bytes with 4 zeros. "abc" gives words = 1, that is "ABC" plus one zero. The return
// value lets a caller step past the separator that stopped the fold.
std::size_t ArchiveFoldName(const char* name, std::size_t len, ArchiveCharRule rule, ArchiveFoldedName* out) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(name);
    out->bytes.clear();
    std::uint16_t check = 0;
    std::size_t i = 0;
    while (i < len && p[i] != 0 && p[i] != '\\' && p[i] != '/') {
        if (ArchiveIsLead(p[i], rule) && i + 1 < len && p[i + 1] != 0) {
            // The trail byte is kept as it is, even when it is a letter or 0x5C.
            out->bytes.push_back(p[i]);
            out->bytes.push_back(p[i + 1]);
            check = static_cast<std::uint16_t>(check + p[i] + p[i + 1]);
            i += 2;
            continue;
        }
        std::uint8_t c = p[i];
        if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
        out->bytes.push_back(c);
        check = static_cast<std::uint16_t>(check + c);
        ++i;
    }
    // Adding 4 rather than 3 always leaves at least one zero byte after the name, even when its
    // length is a multiple of 4.
    std::size_t words = (out->bytes.size() + 4) / 4;
    out->bytes.resize(words * 4, 0);
    out->words = static_cast<std::uint16_t>(words);
    out->check = check;
    return i;
}

// The key string repeats to fill all 12 positions, and anything beyond 12 bytes is cut off. For
// example "ab" gives a, b, a, b and so on. A null text or a zero length gives 12 fill bytes. Each
// position is then changed by its own transform.
ArchiveKey ArchiveMakeKey(const char* text, std::size_t len) {
    ArchiveKey key;
    if (len > kArchiveKeySize) len = kArchiveKeySize;
    for (std::size_t i = 0; i < kArchiveKeySize; ++i)
        key.bytes[i] = (text && len > 0) ? static_cast<std::uint8_t>(text[i % len]) : kArchiveKeyFillByte;
    for (std::size_t i = 0; i < kArchiveKeySize; ++i) {
        const ArchiveKeyTransform& t = kArchiveKeyTransforms[i];
        unsigned b = key.bytes[i];
        if (t.complement) b = ~b & 0xFFu;
        // A rotate of 3 turns 0x81 into ((0x408 | 0x04) & 0xFF) = 0x0C. A rotate of 0 is skipped,
        // which leaves the byte as it is.
        if (t.rotate_left) b = ((b << t.rotate_left) | (b >> (8 - t.rotate_left))) & 0xFFu;
        key.bytes[i] = static_cast<std::uint8_t>(b ^ t.xor_with);
    }
    return key;
}

// Used exactly as stored, with none of the per-position transforms applied.
ArchiveKey ArchiveFallbackKey() {
    ArchiveKey key;
    std::memcpy(key.bytes, kArchiveFallbackKey, kArchiveKeySize);
    return key;
}

// Example: position 14 and size 20 give k = 2. Bytes 0..9 take key bytes 2..11, and k wraps to 0
// at i = 10. A whole 12-byte block would need 22 bytes, so bytes 10..19 take key bytes 0..9 in the
// tail loop.
void ArchiveScramble(std::uint8_t* data, std::size_t size, std::uint64_t position, const ArchiveKey& key) {
    std::size_t k = static_cast<std::size_t>(position % kArchiveKeySize);
    std::size_t i = 0;
    // Byte by byte up to a key boundary, then whole keys as three 32-bit XORs.
    while (i < size && k != 0) {
        data[i++] ^= key.bytes[k];
        k = (k + 1) % kArchiveKeySize;
    }
    std::uint32_t words[3];
    // Key words and data words are both loaded from bytes in memory order, so the word-wise XOR
    // equals the byte-wise XOR on either byte order. memcpy means the data needs no alignment.
    std::memcpy(words, key.bytes, sizeof(words));
    for (; i + kArchiveKeySize <= size; i += kArchiveKeySize) {
        std::uint32_t v[3];
        std::memcpy(v, data + i, sizeof(v));
        v[0] ^= words[0];
        v[1] ^= words[1];
        v[2] ^= words[2];
        std::memcpy(data + i, v, sizeof(v));
    }
    for (k = 0; i < size; ++i, ++k) data[i] ^= key.bytes[k];
}

// The head is a u32 decoded size, a u32 block size and an escape byte. In the stream, a byte other
// than the escape is a literal, and the escape twice is one literal escape. The escape followed by
// a code byte is a match: length is code >> 3, plus a high byte when bit 2 is set; the distance
// width is (code & 3) + 1 bytes, little-endian. Example with escape 0xE5 and bytes E5 10 03: code
// 0x10 gives length 2 + 4 = 6, width 1 and distance 3 + 1 = 4.
bool ArchiveDecode(const std::uint8_t* block, std::size_t block_size, std::uint8_t* out, std::size_t out_size,
                   std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (block_size < kArchiveCompressedHeadSize) return fail("compressed block shorter than its head");
    // Both sizes in the head must equal the entry's, so a block that disagrees fails before any
    // byte is written.
    if (ArchiveGet32(block) != out_size) return fail("compressed block's decoded size differs from the entry's");
    if (ArchiveGet32(block + 4) != block_size) return fail("compressed block's size differs from the entry's");
    const std::uint8_t escape = block[8];
    const std::uint8_t* in = block + kArchiveCompressedHeadSize;
    const std::uint8_t* end = block + block_size;
    std::size_t o = 0;
    while (in < end) {
        std::uint8_t b = *in++;
        if (b != escape) {
            if (o >= out_size) return fail("code stream makes more than the entry's size");
            out[o++] = b;
            continue;
        }
        if (in >= end) return fail("code stream ends inside a code");
        unsigned code = *in++;
        if (code == escape) {
            if (o >= out_size) return fail("code stream makes more than the entry's size");
            out[o++] = escape;
            continue;
        }
        if (code > escape) --code;  // code bytes skip the escape value
        std::size_t length = code >> 3;
        if (code & 4) {
            if (in >= end) return fail("code stream ends inside a code");
            length |= std::size_t{*in++} << 5;
        }
        unsigned width = (code & 3) + 1;
        // A width of 4 comes from code & 3 == 3; distances are at most 3 bytes, which caps them at
        // kArchiveMaxMatchDistance.
        if (width > 3) return fail("match with a distance width of 4 bytes");
        if (static_cast<std::size_t>(end - in) < width) return fail("code stream ends inside a code");
        std::size_t distance = 0;
        for (unsigned i = 0; i < width; ++i) distance |= std::size_t{in[i]} << (8 * i);
        in += width;
        length += 4;
        distance += 1;
        // The source of the copy must lie inside the bytes made so far; o never exceeds out_size,
        // so out_size - o on the next line cannot wrap.
        if (distance > o) return fail("match reaches before the start of the output");
        if (length > out_size - o) return fail("code stream makes more than the entry's size");
        const std::uint8_t* from = out + (o - distance);
        // With distance 1 and length 5 the source overlaps the destination, and copying byte by
        // byte repeats the last byte five times; memcpy is used only when the ranges are apart.
        if (distance >= length) {
            std::memcpy(out + o, from, length);
        } else {
            for (std::size_t i = 0; i < length; ++i) out[o + i] = from[i];  // overlaps its own output
        }
        o += length;
    }
    if (o != out_size) return fail("code stream ends before the entry's size");
    return true;
}

}  // namespace archive
