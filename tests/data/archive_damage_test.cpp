// Damaged or replaced archives: offsets and counts of the header and header block that point outside
// it, entries beyond the end of the file and broken compressed entries are refused with a log line
// naming the archive, never read or written out of bounds.
#include <gtest/gtest.h>

#include <functional>

#include "data/archive/archive_format.h"
#include "tests/data/archive_test_fixture.h"

namespace {

using archive_test::Bytes;
using archive_test::ReaderTest;

// The archive with its header and header block unscrambled, to be changed and scrambled again.
class Tampered {
public:
    // Packs two files, unscrambles the header and header block, then reads the header. The version
    // is filled in first, as in Toggle, before the header bytes are read into the rest.
    Tampered(int version) : version_(version), key_(archive::ArchiveMakeKey(archive::kArchiveKeyString, 12)) {
        archive::ArchivePackOptions options;
        options.version = version;
        // Entries: 0 the root, 1 "c.bin" (compressed), 2 the folder "d", 3 "d\a.bin" (stored).
        arc_ = archive_test::Pack({{"c.bin", archive_test::Pattern(3000, 1, true)},
                                   {"d\\a.bin", archive_test::Pattern(500, 2, false)}},
                                  options);
        Toggle();
        header_.magic = archive::kArchiveMagic;
        header_.version = static_cast<std::uint16_t>(version);
        archive::ArchiveReadHeader(arc_.data(), &header_);
    }

    // Version 6 and up stores header offsets and folder fields as 64-bit values, and earlier
    // versions as 32-bit. The damage rows and SetFolderField pick their offsets and widths by
    // this.
    bool wide() const { return version_ >= 6; }
    std::uint8_t* header() { return arc_.data(); }
    // These pointers come from header_ as packed, and they point into arc_ while it is
    // unscrambled, which is its state outside Scrambled.
    std::uint8_t* block() { return arc_.data() + header_.block_offset; }
    std::uint8_t* entry(int i) {
        return block() + header_.entry_offset + static_cast<std::size_t>(i) * archive::ArchiveEntrySize(version_);
    }
    std::uint8_t* folder(int i) {
        return block() + header_.folder_offset + static_cast<std::size_t>(i) * archive::ArchiveFolderRecordSize(version_);
    }
    // Returns a decoded copy. A change lands in the archive only through SetEntry.
    archive::ArchiveEntryHeader Entry(int i) { return archive::ArchiveReadEntry(entry(i), version_); }
    void SetEntry(int i, const archive::ArchiveEntryHeader& e) { archive::ArchiveWriteEntry(e, version_, entry(i)); }
    // Field k (0 own entry, 1 parent, 2 count, 3 first entry) of folder record i.
    void SetFolderField(int i, int k, std::uint64_t v) {
        // Fields are 8 bytes apart in wide records and 4 in narrow ones, so field 3 sits at byte
        // 24 or byte 12.
        if (wide()) archive::ArchivePut64(folder(i) + 8 * k, v);
        else archive::ArchivePut32(folder(i) + 4 * k, static_cast<std::uint32_t>(v));
    }
    // The first bytes of an entry's stored data (scrambled: XOR changes go through unchanged).
    std::uint8_t* data(int i) { return arc_.data() + header_.data_offset + Entry(i).data_offset; }

    // Scrambles, copies, and unscrambles again, so the same Tampered can still be read and changed
    // after the bytes are handed out.
    Bytes Scrambled() {
        Toggle();
        Bytes out = arc_;
        Toggle();
        return out;
    }

private:
    // Scrambles or unscrambles the header and the header block (the same XOR both ways). The block is
    // found from the header as packed.
    void Toggle() {
        // The header always scrambles from key position 0.
        archive::ArchiveScramble(arc_.data(), archive::ArchiveHeaderSize(version_), 0, key_);
        // The block's place and size are read only on the first call, from the header as packed. A
        // later damaged block offset or size in the header therefore does not move the range
        // Toggle scrambles, so the bytes re-scramble correctly.
        if (!located_) {
            archive::ArchiveHeader h;
            h.version = static_cast<std::uint16_t>(version_);
            archive::ArchiveReadHeader(arc_.data(), &h);
            block_at_ = h.block_offset;
            block_size_ = h.block_size;
            located_ = true;
        }
        // The block's key position depends on the version and on where the block starts.
        archive::ArchiveScramble(arc_.data() + block_at_, block_size_,
                                 archive::ArchiveBlockKeyPosition(version_, block_at_), key_);
    }

    int version_;
    archive::ArchiveKey key_;
    Bytes arc_;
    archive::ArchiveHeader header_;
    bool located_ = false;
    std::uint64_t block_at_ = 0, block_size_ = 0;
};

TEST_F(ReaderTest, DamagedArchivesAreRefusedWithALogLine) {
    // 0xFFFFFFF0 fits a 32-bit field and sits near its top, so adding any offset or size to it
    // passes the file's end.
    const std::uint64_t huge = 0xFFFFFFF0u;
    struct Row {
        const char* name;
        std::function<void(Tampered&)> damage;
        const char* path;  // what no longer opens
    } rows[] = {
        {"header block size beyond the file", [&](Tampered& t) { archive::ArchivePut32(t.header() + 4, 0x7FFFFFFF); }, "c.bin"},
        {"header block offset beyond the file",
         [&](Tampered& t) {
             // The wide header keeps the block offset at byte 16, and the narrow one at byte 12.
             if (t.wide()) archive::ArchivePut64(t.header() + 16, 1ull << 40);
             else archive::ArchivePut32(t.header() + 12, static_cast<std::uint32_t>(huge));
         },
         "c.bin"},
        {"data area beyond the file",
         [&](Tampered& t) {
             if (t.wide()) archive::ArchivePut64(t.header() + 8, ~0ull - 5);
             else archive::ArchivePut32(t.header() + 8, static_cast<std::uint32_t>(huge));
         },
         "c.bin"},
        {"entry table beyond the block",
         [&](Tampered& t) {
             if (t.wide()) archive::ArchivePut64(t.header() + 24, ~0ull);
             else archive::ArchivePut32(t.header() + 16, static_cast<std::uint32_t>(huge));
         },
         "c.bin"},
        {"folder table beyond the block",
         [&](Tampered& t) {
             if (t.wide()) archive::ArchivePut64(t.header() + 32, 1ull << 63);
             else archive::ArchivePut32(t.header() + 20, static_cast<std::uint32_t>(huge));
         },
         "c.bin"},
        {"root folder with a huge entry count", [&](Tampered& t) { t.SetFolderField(0, 2, huge); }, "c.bin"},
        {"root folder's entries beyond the block", [&](Tampered& t) { t.SetFolderField(0, 3, huge); }, "c.bin"},
        {"sub-folder's record beyond the folder table",
         [&](Tampered& t) {
             // Entry 2 is the folder "d"; the row's name takes its data_offset as the folder
             // record's place. The damage is seen by opening a file inside that folder.
             auto e = t.Entry(2);
             e.data_offset = huge;
             t.SetEntry(2, e);
         },
         "d\\a.bin"},
        {"name record beyond the block",
         [&](Tampered& t) {
             auto e = t.Entry(1);
             e.name_offset = huge;
             t.SetEntry(1, e);
         },
         "c.bin"},
        {"name record longer than the block",
         [&](Tampered& t) { archive::ArchivePut16(t.block() + t.Entry(1).name_offset, 0xFFFF); }, "c.bin"},
        {"stored entry beyond the file",
         [&](Tampered& t) {
             auto e = t.Entry(3);
             e.data_offset = huge;
             t.SetEntry(3, e);
         },
         "d\\a.bin"},
        {"stored entry longer than the file",
         [&](Tampered& t) {
             auto e = t.Entry(3);
             e.data_size = huge;
             t.SetEntry(3, e);
         },
         "d\\a.bin"},
        {"compressed entry shorter than its head",
         [&](Tampered& t) {
             // The stored size becomes 5 bytes while the entry stays marked compressed.
             auto e = t.Entry(1);
             e.stored_size = 5;
             t.SetEntry(1, e);
         },
         "c.bin"},
        {"compressed entry decoding to more than it could hold",
         [&](Tampered& t) {
             // The claimed decoded size becomes far larger than the stored block could produce.
             auto e = t.Entry(1);
             e.data_size = huge;
             t.SetEntry(1, e);
         },
         "c.bin"},
        {"compressed block whose head disagrees with the entry",
         [&](Tampered& t) { t.data(1)[4] ^= 0x01; }, "c.bin"},
        {"compressed block whose escape byte changed", [&](Tampered& t) { t.data(1)[8] ^= 0x5A; }, "c.bin"},
    };
    // n gives each damaged archive its own directory, so no row writes to a path an earlier row
    // already used.
    int n = 0;
    // Versions 2 and 5 use the narrow layout and version 6 the wide one, so every row runs with
    // both field widths.
    for (int version : {2, 5, 6}) {
        for (const Row& row : rows) {
            std::string what = std::string(row.name) + ", version " + std::to_string(version);
            Tampered t(version);
            row.damage(t);
            // The archive at base/pack.arc is reached as the directory base/pack, with the entry's
            // path below it.
            std::string base = dir_ / ("d" + std::to_string(n++));
            archive_test::WriteBytes(base + "/pack.arc", t.Scrambled());
            // The log is cleared so that front() is the first line written by this row's open.
            archive_test::LoggedLines().clear();
            int h = archive::ArchiveDirOpen((base + "/pack/" + row.path).c_str(), 0);
            EXPECT_EQ(h, 0) << what;
            // Closes the handle only in the failing case where the open succeeded anyway.
            if (h) archive::ArchiveDirClose(h);
            ASSERT_FALSE(archive_test::LoggedLines().empty()) << what << ": no log line";
            EXPECT_NE(archive_test::LoggedLines().front().find(base + "/pack.arc"), std::string::npos)
                << what << ": the log line names the archive: " << archive_test::LoggedLines().front();
        }
    }
    // The same archive undamaged reads, so the failures above come from the damage.
    for (int version : {2, 5, 6}) {
        Tampered t(version);
        archive_test::WriteBytes(dir_ / "good.arc", t.Scrambled());
        // Called after each rewrite of good.arc and before it is read.
        archive::ArchiveSweep();
        Bytes got;
        // Reads through the same directory form as above, good.arc opened as good/.
        EXPECT_TRUE(ReadAll(dir_ / "good/c.bin", &got)) << version;
        EXPECT_EQ(got, archive_test::Pattern(3000, 1, true));
        EXPECT_TRUE(ReadAll(dir_ / "good/d/a.bin", &got)) << version;
        EXPECT_EQ(got, archive_test::Pattern(500, 2, false));
    }
}

}  // namespace
