// Line splitting of the wrapped-text helpers, full-width numbers and replace-all, as tables.
#include "app/text_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Measures every byte as one unit of width, so a two-byte character counts as 2. In the
// "double-byte never split" row, with width 3, "a" plus "あ" fills 1 + 2 = 3, and "い" has to start
// a new line.
double OnePerByte(const std::string& s) {
    return static_cast<double>(s.size());
}

TEST(TextSplit, BreaksEscapesSpacesAndWidthsAsATable) {
    struct Row {
        const char* name;
        const char* text;
        double width;
        bool by_width;
        Lines expected;
    };
    // Rows with by_width false split on escapes only. A raw line feed is not a break there; only a
    // backslash followed by n is.
    const Row rows[] = {
        {"escape breaks", "abc\\ndef", 0, false, {"abc", "def"}},
        {"raw line feed ignored", "abc\ndef", 0, false, {"abcdef"}},
        {"one leading space dropped", "  x", 0, false, {" x"}},
        {"backslash at the end", "a\\", 0, false, {"a"}},
        {"other escapes keep the character", "\\q\\\\", 0, false, {"q\\"}},
        {"lead byte at the end", "a\x82", 0, false, {"a"}},
        {"width 3", "abcdefg", 3, true, {"abc", "def", "g"}},
        {"double-byte never split", "aあい", 3, true, {"aあ", "い"}},
        {"trail byte 0x5C is no escape", "表n", 0, false, {"表n"}},
        {"too-wide character still placed", "あいう", 1, true, {"あ", "い", "う"}},
        {"break then width", "ab\\ncdefg", 4, true, {"ab", "cdef", "g"}},
    };
    for (const Row& r : rows) {
        // Without width wrapping, the width is 0 and no measuring function is passed.
        const Lines got =
            r.by_width ? SplitTextLines(r.text, r.width, OnePerByte) : SplitTextLines(r.text, 0, nullptr);
        EXPECT_EQ(got, r.expected) << r.name;
    }
}

// A single line is cut to 255 bytes (300 'a' give 255), and the text ends after at most 128 lines.
TEST(TextSplit, LineAndLineCountLimitsEndTheText) {
    const std::string long_line(300, 'a');
    const Lines one = SplitTextLines(long_line.c_str(), 0, nullptr);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].size(), 255u);

    std::string many;
    // Each "x\\n" is an x followed by an escaped break, so 200 of them would make more than 128
    // lines if nothing capped them.
    for (int i = 0; i < 200; ++i) many += "x\\n";
    const Lines lines = SplitTextLines(many.c_str(), 0, nullptr);
    EXPECT_EQ(lines.size(), 128u);
}

TEST(TextWrap, RefusesAReversedWidth) {
    // A right edge left of the starting x is refused with -1, by both the plain and the scaled
    // call.
    EXPECT_EQ(DrawWrappedText(100, 0, 99, "abc", 0, -1), -1);
    EXPECT_EQ(DrawWrappedTextScaled(100, 0, 99, "abc", 0, -1, 2.0, 2.0), -1);
}

TEST(FullWidthNumber, DigitsSignsAndRoomAsATable) {
    struct Row {
        int value, minimum, size;
        const char* expected;
    };
    const Row rows[] = {
        {0, 1, 32, "０"},
        {1234, 6, 32, "００１２３４"},
        {12345, 0, 8, "１２３"},
        {-5, 0, 32, "－５"},
        {-12345, 0, 8, "－１２"},  // the sign takes room: nothing runs past 8 bytes
        {-1, 0, 3, "－"},
        {-1, 0, 2, ""},
        {7, 0, 1, ""},
        {2147483647, 0, 64, "２１４７４８３６４７"},
        {-2147483647 - 1, 0, 64, "－２１４７４８３６４８"},                // the widest value, exactly
        {42, 30, 64, "００００００００００００００００００００００４２"},  // at most 24 places
    };
    for (const Row& r : rows) {
        // Eight '#' guard bytes follow the stated size, so any write past the buffer shows up as a
        // changed guard byte.
        std::vector<char> out(static_cast<std::size_t>(r.size) + 8, '#');
        ASSERT_EQ(FormatFullWidthNumber(out.data(), r.size, r.value, r.minimum), 0) << r.value;
        EXPECT_STREQ(out.data(), r.expected) << r.value << " in " << r.size;
        // The terminator must always fit within size. The rows show two bytes per character: size
        // 3 holds "－" plus the terminator, but size 2 holds nothing.
        EXPECT_LT(std::strlen(out.data()), static_cast<std::size_t>(r.size));
        for (std::size_t i = static_cast<std::size_t>(r.size); i < out.size(); ++i)
            EXPECT_EQ(out[i], '#') << r.value << ": written past the buffer at " << i;
    }
    char none[1];
    // A buffer size of 0 is refused with -1.
    EXPECT_EQ(FormatFullWidthNumber(none, 0, 5, 1), -1);
}

TEST(ReplaceAll, ReplacesLeftToRightWithinTheBuffer) {
    struct Row {
        const char *text, *find, *repl;
        int size;
        const char* expected;
        int count;
    };
    const Row rows[] = {
        {"aaaa", "aa", "a", 32, "aa", 2},
        {"abab", "a", "aa", 32, "aabaab", 2},      // no recursion into the inserted text
        {"abcabc", "b", "XYZW", 8, "aXYZWca", 2},  // cut at the buffer size
        {"50%d", "d", "%s", 32, "50%%s", 1},       // percent signs stay literal
        {"abc", "", "x", 32, "abc", 0},            // an empty find does nothing
        {"ソn\\n", "\\n", "\n", 32, "ソn\n", 1},   // a trail byte 0x5C is not the start of a match
        {"xあ", "x", "いう", 6, "いう", 1},        // a cut never leaves half a character
    };
    for (const Row& r : rows) {
        std::vector<char> buf(static_cast<std::size_t>(r.size) + 4, '#');
        // The text goes into the first size bytes, and the four '#' bytes after it stay as guards.
        std::snprintf(buf.data(), static_cast<std::size_t>(r.size), "%s", r.text);
        // The replacement comes first, then the pattern, the buffer and its size. In the cut row,
        // "aXYZWca" is 7 bytes plus the terminator, which exactly fills 8, and both matches are
        // still counted.
        EXPECT_EQ(ReplaceAll(r.repl, r.find, buf.data(), r.size), r.count) << r.text;
        EXPECT_STREQ(buf.data(), r.expected) << r.text;
        for (std::size_t i = static_cast<std::size_t>(r.size); i < buf.size(); ++i) EXPECT_EQ(buf[i], '#');
    }
    std::string s = "a\\nb\\nc";
    // The argument order differs here: the pattern comes first, then the string, then the
    // replacement.
    EXPECT_EQ(ReplaceAllInString("\\n", s, "\n"), 2);
    EXPECT_EQ(s, "a\nb\nc");
}

}  // namespace
