// The archive packer and its LZ encoder. The encoder emits only codes the reader's decoder accepts:
// matches of 4 to 8,195 bytes at distances of 1 to 16,777,216, never the distance width code 3, and
// the escape byte as a literal only doubled.
#include "data/archive/archive_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>

#include "data/archive/archive_format.h"

namespace archive {
namespace {

// 16 bits give a head table of 65,536 chains, and Hash4 keeps the top 16 bits of its product as
// the index.
constexpr int kHashBits = 16;
constexpr int kMaxChain = 48;  // candidates tried per position: small data sets pack in milliseconds

// Multiplicative hash of the next four bytes, read in host byte order through memcpy so unaligned
// positions are fine; the caller must have four readable bytes at p.
std::uint32_t Hash4(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - kHashBits);
}

// One folder or file of the tree being packed; bytes points into the caller's files vector, which
// must stay alive until ArchivePack has copied the data.
struct Node {
    std::string name;  // as written
    ArchiveFoldedName folded;
    bool folder = false;
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    // Filled by the layout.
    std::uint64_t entry_index = 0, folder_index = 0, parent_index = 0, name_offset = 0;
};

// Siblings are ordered by their folded bytes, as the reader compares them, and only then by
// spelling.
bool FoldedLess(const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
    if (a->folded.bytes != b->folded.bytes) return a->folded.bytes < b->folded.bytes;
    return a->name < b->name;
}

// Fails when any component is empty, "." or "..", or holds a NUL byte, so such names never reach
// the folder tree.
bool SplitName(const std::string& name, ArchiveCharRule rule, std::vector<std::string>* parts) {
    *parts = ArchiveSplitName(name, rule);
    for (const std::string& p : *parts)
        if (p.empty() || p == "." || p == ".." || p.find('\0') != std::string::npos) return false;
    return true;
}

// The record is the 16-bit word count, the 16-bit check, the folded bytes and then the name as
// written; resize zero-fills, so any room ArchiveNameRecordSize leaves after the name stays zero.
void PutName(std::vector<std::uint8_t>* names, const Node& node) {
    std::size_t at = names->size();
    names->resize(at + ArchiveNameRecordSize(node.folded.words), 0);
    std::uint8_t* p = names->data() + at;
    ArchivePut16(p, node.folded.words);
    ArchivePut16(p + 2, node.folded.check);
    std::memcpy(p + 4, node.folded.bytes.data(), node.folded.bytes.size());
    std::memcpy(p + 4 + node.folded.bytes.size(), node.name.data(), node.name.size());
}

}  // namespace

// Greedy LZ over hash chains; the output opens with kArchiveCompressedHeadSize bytes that are
// filled last: the input size, the total output size, and the escape byte at offset 8.
std::vector<std::uint8_t> ArchiveEncode(const std::uint8_t* data, std::size_t size) {
    // The escape byte is the rarest byte, so doubled literals cost least.
    std::size_t counts[256] = {};
    for (std::size_t i = 0; i < size; ++i) ++counts[data[i]];
    // Ties go to the lowest byte value, so empty input, or input where byte 0 is among the rarest,
    // gets escape 0.
    int escape = 0;
    for (int b = 1; b < 256; ++b)
        if (counts[b] < counts[escape]) escape = b;
    const auto e = static_cast<std::uint8_t>(escape);

    std::vector<std::uint8_t> out(kArchiveCompressedHeadSize);
    out.reserve(size / 2 + 64);
    // head keeps the latest position for each hash and prev links each position to the earlier
    // one; -1 ends a chain, and prev costs eight bytes per input byte.
    std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<std::int64_t> prev(size, -1);
    auto insert = [&](std::size_t p) {
        // The last three positions are never hashed, because Hash4 would read past the end.
        if (p + 4 > size) return;
        std::uint32_t h = Hash4(data + p);
        prev[p] = head[h];
        head[h] = static_cast<std::int64_t>(p);
    };
    std::size_t i = 0;
    while (i < size) {
        std::size_t best_len = 0, best_dist = 0;
        if (size - i >= 4) {
            const std::size_t max_len = std::min(kArchiveMaxMatchLength, size - i);
            std::int64_t cand = head[Hash4(data + i)];
            // Chains run from newer to older positions, so once one distance is over the limit
            // every later one is too, hence the break.
            for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
                std::size_t dist = i - static_cast<std::size_t>(cand);
                if (dist > kArchiveMaxMatchDistance) break;
                const std::uint8_t* a = data + cand;
                std::size_t len = 0;
                while (len < max_len && a[len] == data[i + len]) ++len;
                if (len > best_len) {
                    best_len = len;
                    best_dist = dist;
                    if (len == max_len) break;
                }
                cand = prev[static_cast<std::size_t>(cand)];
            }
        }
        std::size_t width = 0;
        // Width is the byte count of distance - 1: distance 300 gives 299, which is above 0xFF, so
        // two bytes; the largest distance, 16,777,216, gives 0xFFFFFF in three.
        if (best_len >= 4) width = (best_dist - 1) <= 0xFF ? 1 : (best_dist - 1) <= 0xFFFF ? 2 : 3;
        // The code byte holds five bits of length - 4; longer matches need one extra byte with
        // length >> 5, and the largest length 8,195 gives 8191 >> 5 = 255, which fits.
        const std::size_t extra = (best_len >= 4 && best_len - 4 > 31) ? 1 : 0;
        // A match is emitted only when its code bytes (escape, code, extra, distance) are fewer
        // than the bytes it covers: length 4 at width 1 costs 3 and is taken, at width 2 it costs
        // 4 and the literal is kept.
        if (best_len >= 4 && 2 + extra + width < best_len) {
            const std::size_t length = best_len - 4, distance = best_dist - 1;
            // Bits 3-7 hold the low length bits, bit 2 flags the extra byte, bits 0-1 hold width -
            // 1 (0 to 2); example: length 10 at distance 1 gives (6 << 3) | 0 | 0 = 48.
            unsigned code = static_cast<unsigned>(((length & 31) << 3) | (extra ? 4 : 0) | (width - 1));
            out.push_back(e);
            // The highest code is 254, so adding one still fits a byte, and a shifted code is
            // never e, which leaves e after e to mean a literal escape byte.
            out.push_back(static_cast<std::uint8_t>(code >= e ? code + 1 : code));  // code bytes skip E
            if (extra) out.push_back(static_cast<std::uint8_t>(length >> 5));
            // The distance is written low byte first.
            for (std::size_t b = 0; b < width; ++b) out.push_back(static_cast<std::uint8_t>(distance >> (8 * b)));
            // Every covered position is hashed, so later matches can start inside this one.
            for (std::size_t p = i; p < i + best_len; ++p) insert(p);
            i += best_len;
        } else {
            out.push_back(data[i]);
            if (data[i] == e) out.push_back(e);
            insert(i);
            ++i;
        }
    }
    // Sizes are stored as 32 bits; ArchivePack only encodes inputs of at most 0xFFFFFFF0 bytes.
    ArchivePut32(out.data(), static_cast<std::uint32_t>(size));
    ArchivePut32(out.data() + 4, static_cast<std::uint32_t>(out.size()));
    out[8] = e;
    return out;
}

bool ArchivePack(const std::vector<ArchivePackFile>& files, const ArchivePackOptions& options,
                 std::vector<std::uint8_t>* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const int version = options.version;
    if (version < 0 || version > kArchiveMaxVersion) return fail("no such archive version");
    // Archives before version 4 carry no code page, and the naming rule is chosen from version and
    // code page together.
    const std::uint64_t code_page = version >= 4 ? options.code_page : kArchiveNone;
    const ArchiveCharRule rule = ArchiveCharRuleFor(version, code_page);

    // The folder tree, merged and checked with the names as the reader compares them.
    Node root;
    root.folder = true;
    ArchiveFoldName("", 0, rule, &root.folded);
    std::vector<std::string> parts;
    for (const ArchivePackFile& file : files) {
        if (!SplitName(file.name, rule, &parts)) return fail("bad name in the archive: " + file.name);
        Node* at = &root;
        // Walks the name's components from the root, creating folders as needed and the file node
        // at the last component.
        for (std::size_t k = 0; k < parts.size(); ++k) {
            bool last = k + 1 == parts.size();
            ArchiveFoldedName folded;
            ArchiveFoldName(parts[k].data(), parts[k].size(), rule, &folded);
            Node* next = nullptr;
            for (auto& child : at->children)
                if (child->folded.bytes == folded.bytes) next = child.get();
            // A file whose folded name is taken by anything, or a path that runs through an
            // existing file, is refused; two spellings of one name that fold to the same bytes
            // fail here.
            if (next && (last || !next->folder)) return fail("two names fold to the same entry: " + file.name);
            // A folder spelt in several ways keeps the byte-wise smallest spelling, whatever the order.
            if (next && parts[k] < next->name) next->name = parts[k];
            if (!next) {
                auto node = std::make_unique<Node>();
                node->name = parts[k];
                node->folded = folded;
                node->folder = !last;
                if (last) node->bytes = &file.bytes;
                next = node.get();
                at->children.push_back(std::move(node));
            }
            at = next;
        }
    }

    // Entries: the root's own first, then each folder's children together, folders breadth first.
    std::vector<Node*> entries{&root};
    std::vector<Node*> folders{&root};
    // folders grows inside the loop, which makes the walk breadth first; sorting before numbering
    // keeps each folder's children contiguous and in reader order, which the folder record's first
    // entry and count rely on.
    for (std::size_t f = 0; f < folders.size(); ++f) {
        Node* folder = folders[f];
        std::sort(folder->children.begin(), folder->children.end(), FoldedLess);
        for (auto& child : folder->children) {
            child->entry_index = entries.size();
            entries.push_back(child.get());
            if (child->folder) {
                child->folder_index = folders.size();
                child->parent_index = f;
                folders.push_back(child.get());
            }
        }
    }
    // Entry, folder record and header sizes all depend on the version.
    const std::size_t entry_size = ArchiveEntrySize(version);
    const std::size_t folder_size = ArchiveFolderRecordSize(version);
    const std::size_t header_size = ArchiveHeaderSize(version);

    std::vector<std::uint8_t> names;
    // The root comes first, so its name record sits at offset 0.
    for (Node* node : entries) {
        node->name_offset = names.size();
        PutName(&names, *node);
    }

    // The data area, files in entry order.
    std::vector<std::uint8_t> file_bytes(header_size);
    std::vector<ArchiveEntryHeader> headers(entries.size());
    struct Scrambled {
        std::uint64_t offset, size, key_position;
    };
    std::vector<Scrambled> parts_to_scramble;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Node* node = entries[i];
        ArchiveEntryHeader& h = headers[i];
        h.name_offset = node->name_offset;
        h.create_time = h.access_time = h.write_time = kArchivePackFileTime;
        if (node->folder) {
            h.attributes = kArchiveFolderAttribute;
            // A folder entry's data offset is the byte offset of its folder record, not of file
            // data.
            h.data_offset = node->folder_index * folder_size;
            h.data_size = 0;
            continue;
        }
        const std::vector<std::uint8_t>& data = *node->bytes;
        h.attributes = kArchiveFileAttribute;
        // File data offsets count from the end of the header, not from the start of the archive.
        h.data_offset = file_bytes.size() - header_size;
        h.data_size = data.size();
        std::vector<std::uint8_t> block;
        // Compression needs version 2 or later and a size that fits the 32-bit fields of the
        // compressed head; the encoded block is kept only when it is strictly smaller.
        if (options.compress && version >= 2 && data.size() <= 0xFFFFFFF0u) {
            block = ArchiveEncode(data.data(), data.size());
            if (block.size() >= data.size()) block.clear();
        }
        const std::uint64_t at = file_bytes.size();
        if (!block.empty()) {
            h.stored_size = block.size();
            file_bytes.insert(file_bytes.end(), block.begin(), block.end());
        } else {
            file_bytes.insert(file_bytes.end(), data.begin(), data.end());
        }
        const std::uint64_t stored = file_bytes.size() - at;
        // Scrambling waits until the whole layout is written; each file's key position comes from
        // the version, its absolute offset and its original size.
        parts_to_scramble.push_back({at, stored, ArchiveEntryKeyPosition(version, at, h.data_size)});
    }

    ArchiveHeader header;
    header.magic = kArchiveMagic;
    header.version = static_cast<std::uint16_t>(version);
    header.data_offset = header_size;
    // The header block follows the data area; inside it are the names, then the entry table, then
    // the folder records.
    header.block_offset = file_bytes.size();
    header.entry_offset = names.size();
    header.folder_offset = names.size() + entries.size() * entry_size;
    header.code_page = code_page;
    const std::uint64_t block_size = header.folder_offset + folders.size() * folder_size;
    // The block size must fit 32 bits, and before version 6 the whole archive must too.
    if (block_size > 0xFFFFFFFFu) return fail("the header block is too large for an archive");
    if (version < 6 && header.block_offset + block_size > 0xFFFFFFFFu)
        return fail("the files are too large for an archive of this version");
    header.block_size = static_cast<std::uint32_t>(block_size);

    std::vector<std::uint8_t> block(block_size, 0);
    std::memcpy(block.data(), names.data(), names.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        ArchiveWriteEntry(headers[i], version, block.data() + header.entry_offset + i * entry_size);
    for (std::size_t f = 0; f < folders.size(); ++f) {
        Node* folder = folders[f];
        ArchiveFolderRecord record;
        // own_entry and first_entry are byte offsets into the entry table and parent is a byte
        // offset into the folder table; only the root has no parent.
        record.own_entry = folder->entry_index * entry_size;
        record.parent = f == 0 ? kArchiveNone : folder->parent_index * folder_size;
        record.entry_count = folder->children.size();
        record.first_entry = folder->children.empty() ? 0 : folder->children.front()->entry_index * entry_size;
        ArchiveWriteFolder(record, version, block.data() + header.folder_offset + f * folder_size);
    }

    const std::uint64_t block_at = file_bytes.size();
    file_bytes.insert(file_bytes.end(), block.begin(), block.end());
    ArchiveWriteHeader(header, file_bytes.data());

    // A fallback key wins over options.key, and with neither the key is made from no text.
    const ArchiveKey key = options.fallback_key ? ArchiveFallbackKey()
                           : options.key ? ArchiveMakeKey(options.key, std::strlen(options.key))
                                         : ArchiveMakeKey(nullptr, 0);
    // The header is scrambled from key position 0, each file from its own position, and the header
    // block from its version-dependent position.
    ArchiveScramble(file_bytes.data(), header_size, 0, key);
    for (const Scrambled& s : parts_to_scramble)
        ArchiveScramble(file_bytes.data() + s.offset, s.size, s.key_position, key);
    ArchiveScramble(file_bytes.data() + block_at, block_size, ArchiveBlockKeyPosition(version, block_at), key);
    *out = std::move(file_bytes);
    return true;
}

// Gathers the regular files under folder, with names relative to it and `\` separators, reading
// each whole into memory; order does not matter, since ArchivePack sorts.
bool ArchiveCollectFolder(const std::string& folder, std::vector<ArchivePackFile>* files, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so symbolic links are skipped explicitly; an error from
        // either call ends the loop and is reported as a listing failure.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        ArchivePackFile file;
        file.name = it->path().lexically_relative(folder).generic_string();
        std::replace(file.name.begin(), file.name.end(), '/', '\\');
        std::FILE* f = std::fopen(it->path().c_str(), "rb");
        if (!f) {
            if (error) *error = "cannot read " + it->path().string();
            return false;
        }
        std::uint8_t buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) file.bytes.insert(file.bytes.end(), buf, buf + n);
        bool ok = !std::ferror(f);
        std::fclose(f);
        if (!ok) {
            if (error) *error = "cannot read " + it->path().string();
            return false;
        }
        files->push_back(std::move(file));
    }
    if (ec) {
        if (error) *error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

// Writes to path plus ".tmp" and renames it over path only after every write, flush and close
// succeeded, so a failure leaves any old file untouched and removes the temporary.
bool ArchiveWriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // Flush and close errors count too, since buffered data can still fail to reach the disk
        // there.
        ok = (std::fflush(f) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace archive
