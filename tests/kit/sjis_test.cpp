// Shift-JIS helpers over fixed-size fields: a name or nickname read from a file or a peer fills its 32
// bytes without a terminator, and every helper given the field reads no further than its size. Each
// field lives alone in a heap block of exactly its size, so the sanitizer stops a read past its end.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kit/sjis.h"

namespace {

using Field = char[32];

// A 32-byte field on the heap, filled with `bytes` repeated and no terminator.
std::unique_ptr<Field[]> FieldOf(const std::string& bytes) {
    std::unique_ptr<Field[]> field(new Field[1]);
    for (std::size_t i = 0; i < sizeof(Field); ++i) field[0][i] = bytes[i % bytes.size()];
    return field;
}

TEST(KitSjis, AFieldWithoutItsEndIsReadNoFurtherThanItsSize) {
    const std::string kana = "\x83\x41";  // ア, double-byte
    std::string kana16, mixed;
    for (int k = 0; k < 16; ++k) kana16 += kana;
    for (int k = 0; k < 10; ++k) mixed += "A" + kana;
    mixed += "A\x83";  // the field's last byte is a lead byte
    struct Case {
        std::string fill;
        std::size_t dst_size;
        std::string copied;
        const char* what;
    } cases[] = {
        {"A", 33, std::string(32, 'A'), "the whole field when the copy has room"},
        {"A", 32, std::string(31, 'A'), "cut to the copy's size"},
        {kana, 33, kana16, "sixteen characters whole"},
        {kana, 32, kana16.substr(0, 30), "a character that does not fit is left out whole"},
        {"A" + kana, 33, mixed, "a lead byte at the field's end counts as one byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto field = FieldOf(c.fill);
        char dst[40];
        std::memset(dst, 0x7F, sizeof(dst));
        KitSjisCopy(dst, c.dst_size, field[0]);
        EXPECT_EQ(std::string(dst), c.copied);
        EXPECT_EQ(KitTextBytes(field[0]), 32u);
        EXPECT_EQ(KitFieldText(field[0]), std::string(field[0], 32));
    }
    EXPECT_EQ(KitCharCount(FieldOf(kana)[0]), 16);
    EXPECT_EQ(KitCharCount(FieldOf("A" + kana)[0]), 22) << "11 letters, 10 kana and the lead byte at the end";
}

TEST(KitSjis, AFieldThatEndsInsideIsReadToItsEnd) {
    auto field = FieldOf("B");
    std::memcpy(field[0], "\x83\x41Z\0tail", 8);
    char dst[33];
    KitSjisCopy(dst, sizeof(dst), field[0]);
    EXPECT_STREQ(dst, "\x83\x41Z");
    EXPECT_EQ(KitTextBytes(field[0]), 3u);
    EXPECT_EQ(KitCharCount(field[0]), 2);
    EXPECT_EQ(KitFieldText(field[0]), "\x83\x41Z");
    // Text that is known to end is read as a C string, whatever its buffer.
    const std::string typed = "\x83\x41\x83\x43" + std::string(40, 'q');
    KitSjisCopy(dst, sizeof(dst), typed.c_str());
    EXPECT_EQ(std::strlen(dst), 32u);
    EXPECT_EQ(KitCharCount(typed.c_str()), 42);
}

}  // namespace
