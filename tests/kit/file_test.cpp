// The kit's file operations over the archive reader: game paths to loose files and archive entries,
// exact reads and end of file, lines, the scanner's behaviour that the table loaders rely on, whole-file
// loads and handle release.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "data/archive/archive_writer.h"
#include "kit/file.h"
#include "kit/system.h"
#include "kit/test.h"
#include "tests/data/archive_test_fixture.h"

namespace {

using archive_test::Bytes;
using archive_test::Text;

// File names on disk are UTF-8 (the kit converts the game's Shift-JIS names when it looks them up).
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class KitFiles : public ::testing::Test {
protected:
    void SetUp() override {
        KitTestOptions options;
        options.game_folder = dir_.path().c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        SetArchiveExtension("arc");
        SetArchiveKey(VORNHAL_ARCHIVE_KEY);
    }
    void TearDown() override { KitTestEnd(); }

    void Write(const std::string& rel, const std::string& text) { archive_test::WriteBytes(dir_ / rel, Text(text)); }
    // A stream over `text` as a loose file.
    int Open(const std::string& text) {
        Write("t/" + std::to_string(++files_) + ".txt", text);
        return KitFileOpen(("t\\" + std::to_string(files_) + ".txt").c_str());
    }
    // Everything left in the stream, read byte by byte.
    static std::string Rest(int h) {
        std::string rest;
        char c;
        while (KitFileRead(&c, 1, h) == 0) rest += c;
        return rest;
    }

    archive_test::TempDir dir_;
    int files_ = 0;
};

TEST_F(KitFiles, GamePathsFindLooseFilesAndArchiveEntriesInAnyCase) {
    Write("Dat/Tables/Item.csv", "loose");
    Write(Utf8(u8"Dat/マップ/町.txt"), "sjis loose");
    archive_test::WriteBytes(dir_ / "Dat/VH_DAT1.arc",
                             archive_test::Pack({{"common\\EFile.bin", archive_test::Pattern(65536, 1, false)},
                                                 {"text\\Long.txt", archive_test::Pattern(9000, 2, true)}},
                                                {}));
    archive_test::WriteBytes(dir_ / Utf8(u8"Dat/ソフト.arc"), archive_test::Pack({{"表.bin", Text("sjis archived")}}, {}));
    struct Row {
        const char* path;
        const char* want;  // nullptr: 65,536 bytes of the archived key table; "" : the open fails
    } rows[] = {
        {"dat\\TABLES\\item.CSV", "loose"},
        {"DAT/tables/ITEM.csv", "loose"},
        {"dat\\マップ\\町.txt", "sjis loose"},
        {"dat\\vh_dat1\\common\\EFile.bin", nullptr},
        {"DAT\\Vh_Dat1\\COMMON\\efile.bin", nullptr},
        {"dat\\ソフト\\表.bin", "sjis archived"},
        {"dat\\vh_dat1\\common\\missing.bin", ""},
        {"/etc/hostname", ""},          // the game never reads outside its folder
        {"..\\outside.txt", ""},
        {"dat\\..\\..\\x", ""},
    };
    for (const Row& row : rows) {
        int h = KitFileOpen(row.path);
        if (row.want && !*row.want) {
            EXPECT_EQ(h, 0) << row.path;
            continue;
        }
        ASSERT_GT(h, 0) << row.path;
        Bytes want = row.want ? Text(row.want) : archive_test::Pattern(65536, 1, false);
        EXPECT_EQ(KitFileSize(row.path), static_cast<std::int64_t>(want.size())) << row.path;
        Bytes got(want.size());
        EXPECT_EQ(KitFileRead(got.data(), static_cast<int>(got.size()), h), 0) << row.path;
        EXPECT_TRUE(got == want) << row.path;
        EXPECT_EQ(KitReleaseHandle(h), 0);
    }
    EXPECT_EQ(KitFileSize("dat\\nothing.bin"), -1);
    // A compressed entry through a whole-file load; the bytes stay until the handle is released.
    int w = KitLoadWholeFile("dat\\vh_dat1\\text\\long.txt");
    ASSERT_GT(w, 0);
    ASSERT_EQ(KitWholeFileSize(w), 9000);
    EXPECT_EQ(std::memcmp(KitWholeFileData(w), archive_test::Pattern(9000, 2, true).data(), 9000), 0);
    EXPECT_EQ(KitReleaseHandle(w), 0);
    EXPECT_EQ(KitWholeFileData(w), nullptr);
    EXPECT_EQ(KitWholeFileSize(w), -1);
    EXPECT_EQ(KitReleaseHandle(w), -1);
    EXPECT_EQ(KitLoadWholeFile("dat\\vh_dat1\\nothing"), -1);
}

TEST_F(KitFiles, ReadsAreExactAndEndOfFileComesOnlyFromAReadAtTheEnd) {
    int h = Open("12345");
    ASSERT_GT(h, 0);
    char buf[8] = "-------";
    EXPECT_EQ(KitFileRead(buf, 3, h), 0);
    EXPECT_EQ(std::string(buf, 3), "123");
    EXPECT_EQ(KitFileRead(buf, 3, h), -1) << "only two bytes remain";
    EXPECT_EQ(std::string(buf, 3), "123") << "the buffer is untouched";
    EXPECT_EQ(KitFileEof(h), 0) << "a read that could not be done is no read at the end";
    EXPECT_EQ(KitFileRead(buf, 2, h), 0) << "the position is untouched too";
    EXPECT_EQ(std::string(buf, 2), "45");
    EXPECT_EQ(KitFileEof(h), 0) << "reading up to the end is not reading at the end";
    EXPECT_EQ(KitFileRead(buf, 1, h), -1);
    EXPECT_EQ(KitFileEof(h), 1);
    EXPECT_EQ(KitReleaseHandle(h), 0);
    EXPECT_EQ(KitFileRead(buf, 1, h), -1) << "a released stream";
    EXPECT_EQ(KitFileEof(h), 1) << "a bad handle reads as the end";
    EXPECT_EQ(KitReleaseHandle(h), -1);
    EXPECT_EQ(KitFileOpen("t\\nothing.txt"), 0);
}

TEST_F(KitFiles, LinesEndAtLfWithCrDroppedAndLongLinesCutOnACharacter) {
    // アイ: two double-byte characters; a 6-byte buffer holds "ab" and one of them.
    int h = Open("crlf\r\nlf\n\nabアイcd\nx\ry\r\nlast");
    ASSERT_GT(h, 0);
    struct Step {
        int size;
        int result;
        const char* text;
        int eof;
    } steps[] = {
        {64, 4, "crlf", 0}, {64, 2, "lf", 0}, {64, 0, "", 0},
        {6, 4, "abア", 0},  // cut before イ would split; the rest of the line is discarded
        {64, 3, "x\ry", 0},  // a CR inside a line stays
        {64, 4, "last", 1},  // an unterminated last line: looking for its end read at the end
        {64, -1, "", 1},
    };
    for (const Step& s : steps) {
        char buf[64];
        EXPECT_EQ(KitFileReadLine(buf, s.size, h), s.result) << s.text;
        if (s.result >= 0) {
            EXPECT_STREQ(buf, s.text);
        }
        EXPECT_EQ(KitFileEof(h), s.eof) << s.text;
    }
    KitReleaseHandle(h);
    h = Open("end\n");
    char buf[8];
    EXPECT_EQ(KitFileReadLine(buf, 8, h), 3);
    EXPECT_EQ(KitFileEof(h), 0) << "the LF ended the line before the end was read";
    EXPECT_EQ(KitFileReadLine(buf, 8, h), -1);
    EXPECT_EQ(KitFileEof(h), 1);
}

struct Scanned {
    int a = -99, b = -99;
    unsigned u = 0;
    char s[8] = "?";
    char t[32] = "?";
};

TEST_F(KitFiles, ScannerBehavesAsTheTableLoadersExpect) {
    using Scan = std::function<int(int, Scanned&)>;
    struct Row {
        const char* input;
        const char* fmt;  // for the failure message; the call below uses it
        Scan scan;
        int result;
        std::function<bool(const Scanned&)> check;
        const char* rest;
        int eof;
    } rows[] = {
        {"12,34\r\n", "%d,%d", [](int h, Scanned& v) { return KitFileScan(h, "%d,%d", &v.a, &v.b); }, 2,
         [](const Scanned& v) { return v.a == 12 && v.b == 34; }, "\r\n", 0},
        // A whitespace directive at the end of the last line reads at the end: that sets end of file.
        {"12,34\r\n", "%d,%d\\r\\n", [](int h, Scanned& v) { return KitFileScan(h, "%d,%d\r\n", &v.a, &v.b); }, 2,
         [](const Scanned& v) { return v.b == 34; }, "", 1},
        {"12,34\r\nnext", "%d,%d\\r\\n", [](int h, Scanned& v) { return KitFileScan(h, "%d,%d\r\n", &v.a, &v.b); }, 2,
         [](const Scanned& v) { return v.b == 34; }, "next", 0},
        {"ドール,5\r\n", "%[^,],%d", [](int h, Scanned& v) { return KitFileScan(h, "%[^,],%d", v.t, &v.a); }, 2,
         [](const Scanned& v) { return std::strcmp(v.t, "ドール") == 0 && v.a == 5; }, "\r\n", 0},
        // An empty field fails the match: nothing is assigned and the line stays unread.
        {",5\r\n", "%[^,],%d", [](int h, Scanned& v) { return KitFileScan(h, "%[^,],%d", v.t, &v.a); }, 0,
         [](const Scanned& v) { return std::strcmp(v.t, "?") == 0; }, ",5\r\n", 0},
        // Whitespace directives skip blank lines; %[ itself skips nothing.
        {"\r\n\r\n  text line\r\n", "\\r\\n%[^\\r\\n]",
         [](int h, Scanned& v) { return KitFileScan(h, "\r\n%[^\r\n]", v.t); }, 1,
         [](const Scanned& v) { return std::strcmp(v.t, "text line") == 0; }, "\r\n", 0},
        {"\r\nx", "%[^\\r\\n]", [](int h, Scanned& v) { return KitFileScan(h, "%[^\r\n]", v.t); }, 0,
         [](const Scanned&) { return true; }, "\r\nx", 0},
        {"\r\n\r\n42", "%d", [](int h, Scanned& v) { return KitFileScan(h, "%d", &v.a); }, 1,
         [](const Scanned& v) { return v.a == 42; }, "", 1},
        // End of file before the first conversion.
        {"", "%d", [](int h, Scanned& v) { return KitFileScan(h, "%d", &v.a); }, -1,
         [](const Scanned& v) { return v.a == -99; }, "", 1},
        {"\r\n\r\n", "%d", [](int h, Scanned& v) { return KitFileScan(h, "%d", &v.a); }, -1,
         [](const Scanned&) { return true; }, "", 1},
        {"", "%[^,]", [](int h, Scanned& v) { return KitFileScan(h, "%[^,]", v.t); }, -1,
         [](const Scanned&) { return true; }, "", 1},
        // End of file after a conversion: the assignments made.
        {"x,", "%[^,],%d", [](int h, Scanned& v) { return KitFileScan(h, "%[^,],%d", v.t, &v.a); }, 1,
         [](const Scanned& v) { return std::strcmp(v.t, "x") == 0 && v.a == -99; }, "", 1},
        {"7", "%d", [](int h, Scanned& v) { return KitFileScan(h, "%d", &v.a); }, 1,
         [](const Scanned& v) { return v.a == 7; }, "", 1},
        {"7\r\n", "%d", [](int h, Scanned& v) { return KitFileScan(h, "%d", &v.a); }, 1,
         [](const Scanned& v) { return v.a == 7; }, "\r\n", 0},
        {"abc", "%d", [](int h, Scanned& v) { return KitFileScan(h, "%d", &v.a); }, 0,
         [](const Scanned& v) { return v.a == -99; }, "abc", 0},
        {"1;2", "%d,%d", [](int h, Scanned& v) { return KitFileScan(h, "%d,%d", &v.a, &v.b); }, 1,
         [](const Scanned& v) { return v.a == 1 && v.b == -99; }, ";2", 0},
        // Over-long matches are cut to the target on a character boundary; the rest is consumed.
        {"abcdefghij,1", "%[^,],%d", [](int h, Scanned& v) { return KitFileScan(h, "%[^,],%d", v.s, &v.a); }, 2,
         [](const Scanned& v) { return std::strcmp(v.s, "abcdefg") == 0 && v.a == 1; }, "", 1},
        {"アイウエ,1", "%[^,],%d", [](int h, Scanned& v) { return KitFileScan(h, "%[^,],%d", v.s, &v.a); }, 2,
         [](const Scanned& v) { return std::strcmp(v.s, "アイウ") == 0 && v.a == 1; }, "", 1},
        {"abcdef\r\n", "%[^\\r\\n] into KitBuf{4}",
         [](int h, Scanned& v) { return KitFileScan(h, "%[^\r\n]", KitBuf{v.t, 4}); }, 1,
         [](const Scanned& v) { return std::strcmp(v.t, "abc") == 0; }, "\r\n", 0},
        // Widths bound what a conversion consumes.
        {"12345", "%3d%d", [](int h, Scanned& v) { return KitFileScan(h, "%3d%d", &v.a, &v.b); }, 2,
         [](const Scanned& v) { return v.a == 123 && v.b == 45; }, "", 1},
        {"abcdef", "%2[a-z]%s", [](int h, Scanned& v) { return KitFileScan(h, "%2[a-z]%s", v.s, v.t); }, 2,
         [](const Scanned& v) { return std::strcmp(v.s, "ab") == 0 && std::strcmp(v.t, "cdef") == 0; }, "", 1},
        {"  word next", "%s %s", [](int h, Scanned& v) { return KitFileScan(h, "%s %s", v.s, v.t); }, 2,
         [](const Scanned& v) { return std::strcmp(v.s, "word") == 0 && std::strcmp(v.t, "next") == 0; }, "", 1},
        {"xy", "%c", [](int h, Scanned& v) { return KitFileScan(h, "%c", v.s); }, 1,
         [](const Scanned& v) { return v.s[0] == 'x'; }, "y", 0},
        {"-5 4000000000", "%d %u", [](int h, Scanned& v) { return KitFileScan(h, "%d %u", &v.a, &v.u); }, 2,
         [](const Scanned& v) { return v.a == -5 && v.u == 4000000000u; }, "", 1},
        {"50%;", "%d%%", [](int h, Scanned& v) { return KitFileScan(h, "%d%%", &v.a); }, 1,
         [](const Scanned& v) { return v.a == 50; }, ";", 0},
        {"abcd", "%[a-c]", [](int h, Scanned& v) { return KitFileScan(h, "%[a-c]", v.s); }, 1,
         [](const Scanned& v) { return std::strcmp(v.s, "abc") == 0; }, "d", 0},
    };
    for (const Row& row : rows) {
        int h = Open(row.input);
        ASSERT_GT(h, 0);
        Scanned v;
        EXPECT_EQ(row.scan(h, v), row.result) << row.fmt << " on \"" << row.input << "\"";
        EXPECT_TRUE(row.check(v)) << row.fmt << " on \"" << row.input << "\"";
        EXPECT_EQ(KitFileEof(h), row.eof) << row.fmt << " on \"" << row.input << "\": end of file";
        EXPECT_EQ(Rest(h), row.rest) << row.fmt << " on \"" << row.input << "\": what is left";
        KitReleaseHandle(h);
    }
}

TEST_F(KitFiles, ScannerReadsATableLineByLine) {
    // The shape of the game's CSV tables: a header line, records, blank lines between some of them.
    int h = Open("id,name,power\r\n1,火の玉,40\r\n\r\n2,水鉄砲,35\r\n\r\n");
    ASSERT_GT(h, 0);
    char header[64];
    ASSERT_EQ(KitFileScan(h, "%[^\r\n]\r\n", header), 1);
    std::vector<std::string> names;
    std::vector<int> powers;
    for (;;) {
        int id = 0, power = 0;
        char name[32];
        int r = KitFileScan(h, "%d,%[^,],%d\r\n", &id, name, &power);
        if (r != 3) {
            EXPECT_EQ(r, -1) << "the table ends at the end of the file";
            break;
        }
        names.push_back(name);
        powers.push_back(power);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"火の玉", "水鉄砲"}));
    EXPECT_EQ(powers, (std::vector<int>{40, 35}));
    EXPECT_EQ(KitFileEof(h), 1);
}

// Targets: a bare char* (whose size is unknown) must not compile.
template <class T>
concept ScanTakes = requires(T&& t) { KitFileScan(1, "%s", std::forward<T>(t)); };
static_assert(ScanTakes<char (&)[8]>);
static_assert(ScanTakes<int*>);
static_assert(ScanTakes<unsigned*>);
static_assert(ScanTakes<KitBuf>);
static_assert(!ScanTakes<char*>);
static_assert(!ScanTakes<char*&>);
static_assert(!ScanTakes<const char (&)[8]>);
static_assert(!ScanTakes<long*>);

TEST_F(KitFiles, StreamsOfAnEarlierTestStartAreGone) {
    int h = Open("abc");
    ASSERT_GT(h, 0);
    archive_test::TempDir other;
    archive_test::WriteBytes(other / "x.txt", Text("other folder"));
    KitTestOptions options;
    options.game_folder = other.path().c_str();
    ASSERT_EQ(KitTestBegin(options), 0);
    char buf[4];
    int again = KitFileOpen("X.TXT");
    ASSERT_GT(again, 0);
    EXPECT_EQ(KitFileRead(buf, 3, again), 0);
    EXPECT_EQ(std::string(buf, 3), "oth");
    EXPECT_EQ(KitFileOpen("t\\1.txt"), 0) << "paths now start at the new game folder";
}

}  // namespace
