// The archive's LZ decoder on hand-made code streams (and its refusals of damaged ones), the encoder's
// output through it, name folding and the key made from the key string.
#include <gtest/gtest.h>

#include <cstring>

#include "data/archive/archive_format.h"
#include "data/archive/archive_writer.h"
#include "tests/data/archive_test_fixture.h"

namespace {

using archive_test::Bytes;

// A compressed block: head (decoded size, block size, escape byte) and the code stream.
Bytes Block(std::uint32_t decoded, std::uint8_t escape, const Bytes& codes) {
    Bytes b(9 + codes.size());
    archive::ArchivePut32(b.data(), decoded);
    archive::ArchivePut32(b.data() + 4, static_cast<std::uint32_t>(b.size()));
    b[8] = escape;
    std::copy(codes.begin(), codes.end(), b.begin() + 9);
    return b;
}

bool Decode(const Bytes& block, std::size_t out_size, Bytes* out, std::string* why) {
    // The output sits between guard bytes, so a write outside it shows even without the sanitizer.
    Bytes space(out_size + 32, 0xCD);
    bool ok = archive::ArchiveDecode(block.data(), block.size(), space.data() + 16, out_size, why);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(space[i], 0xCD) << "written before the output";
        EXPECT_EQ(space[16 + out_size + i], 0xCD) << "written after the output";
    }
    out->assign(space.begin() + 16, space.begin() + 16 + static_cast<std::ptrdiff_t>(out_size));
    return ok;
}

TEST(ArchiveDecoder, DecodesEveryKindOfCode) {
    const std::uint8_t E = 0x40;
    Bytes abcd = {'a', 'b', 'c', 'd'};
    auto repeat = [](std::size_t n, std::uint8_t b) { return Bytes(n, b); };
    auto cat = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Literal bytes as a code stream: E doubled.
    auto lit = [&](const Bytes& bytes) {
        Bytes codes;
        for (std::uint8_t c : bytes) {
            codes.push_back(c);
            if (c == E) codes.push_back(E);
        }
        return codes;
    };
    Bytes far(70000);
    for (std::size_t i = 0; i < far.size(); ++i) far[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    struct Row {
        const char* name;
        Bytes codes;
        Bytes want;
    } rows[] = {
        {"literals", {'x', 'y', 'z'}, {'x', 'y', 'z'}},
        {"E E is one literal E", {'a', E, E, 'b'}, {'a', E, 'b'}},
        // Code 0x08: length 1 + 4 = 5, one distance byte 3 -> 4 back.
        {"a match with a one-byte distance", cat(abcd, {E, 0x08, 3}), cat(abcd, {'a', 'b', 'c', 'd', 'a'})},
        // Distance byte 0 means 1 back; length 6 + 4 = 10: ten copies of the byte before.
        {"distance 1 length 10", {'z', E, 6 << 3, 0}, cat({'z'}, repeat(10, 'z'))},
        // 0x41 is above E, so it stands for 0x40: length 8 + 4 = 12, one distance byte, 3 -> 4 back. Read
        // without the lowering it would be a two-byte distance.
        {"a code above E is lowered by one", cat(abcd, {E, 0x41, 3}), cat(abcd, cat(abcd, cat(abcd, abcd)))},
        // 0x04 | length low 0: extra byte 2 gives length 64 + 4 = 68, distance 1 back.
        {"an extra length byte", {'q', E, 0x04, 2, 0}, cat({'q'}, repeat(68, 'q'))},
        // Width code 1: two distance bytes, 0x0102 + 1 = 259 back.
        {"a two-byte distance", cat(lit(Bytes(far.begin(), far.begin() + 300)), {E, 0x01, 0x02, 0x01}),
         cat(Bytes(far.begin(), far.begin() + 300), Bytes(far.begin() + 41, far.begin() + 45))},
        // Width code 2: three distance bytes, 65,535 + 1 + 100 = 65,636 back.
        {"a three-byte distance", cat(lit(far), {E, 0x02, 0x63, 0x00, 0x01}),
         cat(far, Bytes(far.end() - 65636, far.end() - 65636 + 4))},
    };
    for (const Row& row : rows) {
        Bytes out;
        std::string why;
        bool ok = Decode(Block(static_cast<std::uint32_t>(row.want.size()), E, row.codes), row.want.size(), &out, &why);
        EXPECT_TRUE(ok) << row.name << ": " << why;
        EXPECT_TRUE(out == row.want) << row.name;
    }
}

TEST(ArchiveDecoder, RefusesDamagedStreamsWithoutReachingOutsideItsBuffers) {
    const std::uint8_t E = 0xF0;
    struct Row {
        const char* name;
        Bytes block;
        std::size_t out_size;
    } rows[] = {
        {"a match reaching before the output", Block(6, E, {'a', 'b', E, 0x10, 2}), 6},
        {"a match at the very start", Block(4, E, {E, 0x00, 0}), 4},
        {"more output than the entry's size", Block(5, E, {'a', E, 0x10, 0}), 5},
        {"a literal past the entry's size", Block(2, E, {'a', 'b', 'c'}), 2},
        {"an escaped E past the size", Block(1, E, {'a', E, E}), 1},
        {"ends after the escape byte", Block(2, E, {'a', E}), 2},
        {"ends before the extra length byte", Block(70, E, {'a', E, 0x04}), 70},
        {"ends inside a three-byte distance", Block(10, E, {'a', E, 0x02, 0x00}), 10},
        {"ends before the entry's size", Block(10, E, {'a', 'b'}), 10},
        {"distance width code 3", Block(6, E, {'a', 'b', E, 0x03, 0, 0, 0}), 6},
        {"head's decoded size differs from the entry's", Block(3, E, {'a', 'b', 'c'}), 4},
        {"shorter than its head", Bytes{3, 0, 0, 0, 8, 0, 0, 0}, 3},
    };
    Bytes bad_size = Block(3, E, {'a', 'b', 'c'});
    archive::ArchivePut32(bad_size.data() + 4, 100);
    for (const Row& row : rows) {
        Bytes out;
        std::string why;
        EXPECT_FALSE(Decode(row.block, row.out_size, &out, &why)) << row.name;
        EXPECT_FALSE(why.empty()) << row.name;
    }
    Bytes out;
    std::string why;
    EXPECT_FALSE(Decode(bad_size, 3, &out, &why)) << "head's block size differs from the entry's stored size";
}

TEST(ArchiveEncoder, OutputDecodesToTheInputAndShrinksWhatRepeats) {
    Bytes all_bytes(256 * 40);
    for (std::size_t i = 0; i < all_bytes.size(); ++i) all_bytes[i] = static_cast<std::uint8_t>(i);
    Bytes far = archive_test::Pattern(200000, 7, false);
    std::copy(far.begin(), far.begin() + 5000, far.begin() + 150000);  // a repeat 150,000 back
    struct Row {
        const char* name;
        Bytes data;
        double max_ratio;  // of the block to the data; 0: not checked
    } rows[] = {
        {"empty", {}, 0},
        {"one byte", {7}, 0},
        {"random", archive_test::Pattern(5000, 1, false), 0},
        {"a long run (matches of the longest length)", Bytes(100000, 0), 0.01},
        {"every byte value, so the escape byte occurs", all_bytes, 0.1},
        {"random with a repeat 150,000 back (three-byte distance)", far, 0.99},
        {"text", archive_test::Pattern(30000, 2, true), 0.9},
    };
    for (const Row& row : rows) {
        Bytes block = archive::ArchiveEncode(row.data.data(), row.data.size());
        Bytes out;
        std::string why;
        EXPECT_TRUE(Decode(block, row.data.size(), &out, &why)) << row.name << ": " << why;
        EXPECT_TRUE(out == row.data) << row.name;
        if (row.max_ratio > 0) {
            EXPECT_LT(static_cast<double>(block.size()), row.max_ratio * static_cast<double>(row.data.size()))
                << row.name;
        }
    }
}

TEST(ArchiveNames, FoldingKeepsDoubleByteCharactersAndPadsToWholeWords) {
    struct Row {
        const char* name;
        archive::ArchiveCharRule rule;
        const char* folded;  // before padding
        std::uint16_t words;
        std::size_t taken;
    } rows[] = {
        {"abcd", archive::ArchiveCharRule::kShiftJis, "ABCD", 2, 4},  // a 4-character name takes 2 words
        {"abc", archive::ArchiveCharRule::kShiftJis, "ABC", 1, 3},
        {"", archive::ArchiveCharRule::kShiftJis, "", 1, 0},
        {"EFile.bin", archive::ArchiveCharRule::kShiftJis, "EFILE.BIN", 3, 9},
        {"ッa", archive::ArchiveCharRule::kShiftJis, "ッA", 1, 3},    // trail 'b' of ッ stays lower case
        {"ソx\\y", archive::ArchiveCharRule::kShiftJis, "ソX", 1, 3},  // trail 0x5C of ソ is not a separator
        {"dir/file", archive::ArchiveCharRule::kShiftJis, "DIR", 1, 3},
        {"\x80" "ab", archive::ArchiveCharRule::kShiftJis, "\x80" "AB", 1, 3},   // 0x80 is no Shift-JIS lead
        {"\x80" "ab", archive::ArchiveCharRule::kAllHighBytes, "\x80" "aB", 1, 3},  // but a lead of code page 936
    };
    for (const Row& row : rows) {
        archive::ArchiveFoldedName f;
        std::size_t taken = archive::ArchiveFoldName(row.name, std::strlen(row.name), row.rule, &f);
        EXPECT_EQ(taken, row.taken) << row.name;
        EXPECT_EQ(f.words, row.words) << row.name;
        ASSERT_EQ(f.bytes.size(), 4u * row.words) << row.name;
        std::size_t len = std::strlen(row.folded);
        EXPECT_EQ(std::memcmp(f.bytes.data(), row.folded, len), 0) << row.name;
        std::uint16_t check = 0;
        for (std::size_t i = 0; i < f.bytes.size(); ++i) {
            if (i >= len) {
                EXPECT_EQ(f.bytes[i], 0) << row.name << ": padding";
            }
            check = static_cast<std::uint16_t>(check + f.bytes[i]);
        }
        EXPECT_EQ(f.check, check) << row.name;
    }
}

TEST(ArchiveKeys, KeyStringRepeatsToTwelveBytesAndOnlyItsFirstTwelveCount) {
    auto same = [](const archive::ArchiveKey& a, const archive::ArchiveKey& b) {
        return std::memcmp(a.bytes, b.bytes, 12) == 0;
    };
    EXPECT_TRUE(same(archive::ArchiveMakeKey("abcde", 5), archive::ArchiveMakeKey("abcdeabcdeab", 12)));
    EXPECT_TRUE(same(archive::ArchiveMakeKey("VornhalDollArc16", 16), archive::ArchiveMakeKey("VornhalDollA", 12)));
    EXPECT_FALSE(same(archive::ArchiveMakeKey("VornhalDollArc16", 16), archive::ArchiveMakeKey("VornhalDollB", 12)));
    std::string fill(12, static_cast<char>(archive::kArchiveKeyFillByte));
    EXPECT_TRUE(same(archive::ArchiveMakeKey(nullptr, 0), archive::ArchiveMakeKey(fill.data(), 12)));
    // The transforms change every position: a key string never scrambles with its own bytes.
    archive::ArchiveKey key = archive::ArchiveMakeKey("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c", 12);
    for (int i = 0; i < 12; ++i) EXPECT_NE(key.bytes[i], i + 1) << "position " << i;
    // Scrambling twice restores the bytes, from any start position, across key boundaries.
    Bytes data = archive_test::Pattern(101, 3, false), copy = data;
    archive::ArchiveScramble(copy.data(), copy.size(), 7, key);
    EXPECT_NE(copy, data);
    for (std::size_t i = 0; i < data.size(); ++i) ASSERT_EQ(copy[i], data[i] ^ key.bytes[(7 + i) % 12]) << i;
    archive::ArchiveScramble(copy.data(), copy.size(), 7, key);
    EXPECT_EQ(copy, data);
}

}  // namespace
