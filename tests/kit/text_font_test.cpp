// Fonts: face names to installed faces, font handles, fixed-advance widths, Shift-JIS layout at the
// end of a buffer, glyph bitmaps on the CPU, and the recorder's text entries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "kit/kit.h"
#include "kit/src/text_fonts.h"
#include "kit/src/text_glyphs.h"
#include "kit/test.h"

namespace {

// Each test starts the harness in RecordMode::RecordOnly and then the kit, and both must return 0;
// a fatal assertion in SetUp stops gtest before the test body runs. TearDown ends the harness
// after every test.
class KitFonts : public ::testing::Test {
protected:
    void SetUp() override {
        KitTestOptions options;
        options.record = KitRecordMode::RecordOnly;
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
    }
    void TearDown() override { KitTestEnd(); }
};

// Each row builds a handle from the face name alone at size 16 and checks the resolved family.
// Full-width and ASCII spellings, either kind of space, the proportional variants and lower case
// all reach the same family, and the empty name falls back to IPAGothic. The failure message names
// the row by its offset from the start of the array.
TEST_F(KitFonts, GameFaceNamesResolveToTheInstalledJapaneseFaces) {
    struct Row {
        const char* face;  // Shift-JIS, as the game passes it
        const char* family;
    };
    const Row rows[] = {
        {"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ　ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAGothic"}, {"MS PGothic", "IPAGothic"},  {"ms gothic", "IPAGothic"},
        {"ＭＳ 明朝", "IPAMincho"},     {"MS Mincho", "IPAMincho"},    {"ＭＳ Ｐ明朝", "IPAMincho"},
        {"IPAMincho", "IPAMincho"},     {"", "IPAGothic"},
    };
    for (const Row& row : rows) {
        // The last argument -1 asks for a new handle. Passing a live font handle there rebuilds
        // that handle instead.
        int font = CreateFontToHandle(row.face, 16, -1, 0, 0, -1, 0, -1);
        ASSERT_GT(font, 0) << row.family;
        EXPECT_EQ(kit::FontFamily(font), row.family) << "face index " << (&row - rows);
        KitReleaseHandle(font);
    }
}

// The assertion expects MatchFace to succeed even when it substitutes another family, so the
// returned family name decides whether the face is really installed. The refusal, a return of -1,
// is checked only when the face is installed.
TEST_F(KitFonts, AFaceWithoutJapaneseGlyphsIsRefused) {
    kit::FaceMatch match;
    ASSERT_TRUE(kit::MatchFace("DejaVu Sans", &match));
    if (match.family != "DejaVu Sans") GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_EQ(CreateFontToHandle("DejaVu Sans", 16, -1, 0, 0, -1, 0, -1), -1);
}

TEST_F(KitFonts, HandlesKeepTheirParametersAndAreRebuiltInPlace) {
    // Arguments two to four are size, thickness and type. Size -1 comes back as 16, while
    // thickness 8 and type 3 are kept as given.
    int font = CreateFontToHandle("ＭＳ ゴシック", -1, 8, 3, 128, 9, 0, -1);
    ASSERT_GT(font, 0);
    int size = 0, thickness = 0, type = 0;
    EXPECT_EQ(KitGetFontInfo(font, &size, &thickness, &type), 0);
    EXPECT_EQ(size, 16) << "size -1 is 16";
    EXPECT_EQ(thickness, 8);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(KitFontSize(font), 16);
    EXPECT_EQ(KitIsFontValid(font), 1);

    // Rebuilding keeps the handle number but takes the new size and face.
    EXPECT_EQ(CreateFontToHandle("ＭＳ 明朝", 24, -1, 1, 0, 2, 0, font), font) << "rebuilt in the same handle";
    EXPECT_EQ(KitFontSize(font), 24);
    EXPECT_EQ(kit::FontFamily(font), "IPAMincho");

    // font + 1000 names no live font handle. Passing it as the reuse target must fail with -1
    // instead of creating a font.
    int image_like = font + 1000;
    EXPECT_EQ(CreateFontToHandle("ＭＳ 明朝", 24, -1, 1, 0, 2, 0, image_like), -1) << "reuse of no font";
    EXPECT_EQ(KitReleaseHandle(font), 0);
    EXPECT_EQ(KitIsFontValid(font), 0);
    // A second release of the same handle fails, and every later query reports an invalid handle:
    // -1, or 0 from KitIsFontValid.
    EXPECT_EQ(KitReleaseHandle(font), -1);
    EXPECT_EQ(KitFontSize(font), -1);
    size = 77;
    // The call passes only the size output, so the thickness and type outputs are optional. On
    // failure the outputs must keep their old contents.
    EXPECT_EQ(KitGetFontInfo(font, &size), -1);
    EXPECT_EQ(size, 77) << "outputs untouched on failure";
    EXPECT_EQ(KitSetFontSpacing(-1, font), -1);
    EXPECT_EQ(KitIsFontValid(0), 0);
    EXPECT_EQ(KitIsFontValid(-1), 0);
}

// A single-byte character advances (size + 1) / 2 and a double-byte one advances size, each plus
// the spacing. At size 16 with spacing -1, "ABC" is 3 × 7 = 21. At size 19, "Aあ1" is 9 + 18 + 9 =
// 36. With spacing -20, "AB" would come to 2 × (8 − 20) = −24, which is reported as 0. With len 3,
// "あいう" keeps あ (16) and a lone lead byte counted as 8, giving 24.
TEST_F(KitFonts, WidthsFollowTheFixedAdvances) {
    struct Row {
        int size, spacing;
        const char* text;
        int len;  // -1: the whole text
        int width;
    };
    const Row rows[] = {
        {16, -1, "ABC", -1, 3 * (8 - 1)},
        {16, -1, "あいう", -1, 3 * (16 - 1)},
        {19, -1, "Aあ1", -1, (10 - 1) + (19 - 1) + (10 - 1)},  // odd size: single-byte advances (19 + 1) / 2
        {16, 0, "表示", -1, 32},                               // 0x5C trail bytes are not backslashes
        {16, 0, "ｱｲ", -1, 16},                                 // half-width katakana is single-byte
        {16, 0, "あいう", 3, 16 + 8},  // a cut double-byte character counts as one single-byte character
        {16, 0, "あいう", 0, 0},
        {16, -20, "AB", -1, 0},  // never below 0
        {16, 2, "Aあ", -1, (8 + 2) + (16 + 2)},
    };
    for (const Row& row : rows) {
        int font = CreateFontToHandle("ＭＳ ゴシック", row.size, -1, 0, 0, -1, 0, -1);
        ASSERT_GT(font, 0);
        ASSERT_EQ(KitSetFontSpacing(row.spacing, font), 0);
        int len = row.len < 0 ? static_cast<int>(std::strlen(row.text)) : row.len;
        EXPECT_EQ(KitTextWidth(row.text, len, font), row.width) << "row " << (&row - rows);
        KitReleaseHandle(font);
    }
    // A bad handle gives width 0, the same as empty text, so the width alone cannot tell the two
    // apart.
    EXPECT_EQ(KitTextWidth("ABC", 3, -1), 0) << "bad font";
    EXPECT_EQ(KitTextWidth("ABC", 3, 12345), 0) << "bad font";
}

TEST_F(KitFonts, ACutDoubleByteCharacterAtTheEndOfABufferIsNeverReadPast) {
    // Exactly two bytes, no NUL: 'A' and a lead byte whose trail byte is missing.
    std::unique_ptr<char[]> buf(new char[2]{'A', '\x82'});
    int font = CreateFontToHandle("ＭＳ ゴシック", 16, -1, 0, 0, -1, 0, -1);
    ASSERT_GT(font, 0);
    // The handle's spacing is never set here, and 'A' and the cut lead byte each advance 8, so the
    // total is 16.
    EXPECT_EQ(KitTextWidth(buf.get(), 2, font), 16);
    std::vector<kit::PlacedChar> chars;
    // LayoutSjis returns the same total advance as KitTextWidth and adds one PlacedChar per
    // character. The second character's pen_x of 8 is where 'A' ends.
    EXPECT_EQ(kit::LayoutSjis(buf.get(), 2, 16, 0, &chars), 16);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[1].kind, kit::CharKind::Glyphless) << "the cut lead byte is glyphless: it advances and draws nothing";
    EXPECT_EQ(chars[1].pen_x, 8);

    struct Row {
        const char* text;
        std::uint32_t code_point;
        kit::CharKind kind;
    };
    // code_point holds the Unicode value. A two-byte sequence with no mapping becomes U+FFFD and
    // is glyphless. A control byte keeps its own value with kind Control.
    const Row rows[] = {
        {"表", 0x8868, kit::CharKind::Glyph},  // trail byte 0x5C
        {"ソ", 0x30BD, kit::CharKind::Glyph},  // trail byte 0x5C
        {"\x85\x40", 0xFFFD, kit::CharKind::Glyphless},  // no CP932 character there
        {"\x07", 0x07, kit::CharKind::Control},
    };
    for (const Row& row : rows) {
        // chars still holds two entries from the layout above, so the size check of 1 also
        // requires LayoutSjis to clear its output first.
        kit::LayoutSjis(row.text, std::strlen(row.text), 16, 0, &chars);
        ASSERT_EQ(chars.size(), 1u) << "one character: " << (&row - rows);
        EXPECT_EQ(chars[0].code_point, row.code_point);
        EXPECT_EQ(chars[0].kind, row.kind);
    }
}

// Glyph bitmaps straight from the rasteriser, without a renderer.
class KitGlyphs : public ::testing::Test {
protected:
    // Resolves IPAGothic and opens a rasteriser with the given style. It returns null when no face
    // matches, which each test turns into an assertion failure. Thickness -1 and edge 1 are the
    // defaults.
    static std::unique_ptr<kit::GlyphSource> Open(int size, int type, int thickness = -1, int edge = 1,
                                                  bool italic = false) {
        kit::FaceMatch match;
        if (!kit::MatchFace("IPAGothic", &match)) return nullptr;
        kit::FontStyle style;
        style.size = size;
        style.type = type;
        style.thickness = thickness;
        style.edge = edge;
        style.italic = italic;
        return kit::GlyphSource::Open(match, style);
    }
    // Counts inked pixels of any intensity.
    static int Ink(const kit::GlyphImage& g) {
        int n = 0;
        for (auto c : g.coverage) n += c != 0;
        return n;
    }
    // Coverage is row-major with w bytes per row, and row 0 lies at g.top above the baseline while
    // y grows upward. So v = top − y: with top 12, y 10 reads row 2. Points outside the box read
    // 0, so callers can probe freely.
    static int At(const kit::GlyphImage& g, int x, int y) {  // x, y relative to the pen and baseline
        int u = x - g.left, v = g.top - y;
        if (u < 0 || v < 0 || u >= g.w || v >= g.h) return 0;
        return g.coverage[static_cast<std::size_t>(v * g.w + u)];
    }
};

TEST_F(KitGlyphs, PlainGlyphsAreMonochromeInsideTheLineBox) {
    auto src = Open(16, kit::kFontPlain);
    ASSERT_TRUE(src);
    // 16 × 1802 / 2048 is about 14.08, which rounds to 14.
    EXPECT_EQ(src->Baseline(), 14) << "IPAGothic: round(16 * A / (A + D))";
    kit::GlyphImage glyph, edge;
    for (std::uint32_t cp : {0x3042u, 0x6F22u, static_cast<std::uint32_t>('g')}) {
        ASSERT_TRUE(src->Render(cp, &glyph, &edge)) << cp;
        EXPECT_GT(Ink(glyph), 10) << cp;
        EXPECT_EQ(edge.w, 0) << "a plain font has no edge";
        for (auto c : glyph.coverage) ASSERT_TRUE(c == 0 || c == 255) << "monochrome";
        // Every box must fit inside its advance horizontally and inside the 16-pixel line box
        // vertically, where Baseline − top is the glyph's distance from the line top.
        int advance = cp < 0x80 ? 8 : 16;
        EXPECT_GE(glyph.left, 0) << cp;
        EXPECT_LE(glyph.left + glyph.w, advance) << cp;
        EXPECT_GE(src->Baseline() - glyph.top, 0) << cp;
        EXPECT_LE(src->Baseline() - glyph.top + glyph.h, 16) << cp;
    }
    // Render returns false for a code point the face lacks. The edge output may be nullptr.
    EXPECT_FALSE(src->Render(0x1F600, &glyph, nullptr)) << "no glyph for an emoji";
}

TEST_F(KitGlyphs, TheBaselineIsRoundedToTheNearestPixel) {
    // IPAGothic's ascender and descender are 1802 and 246 font units (2048 to the em), so the baseline
    // sits round(size * 1802 / 2048) below the top: sizes 12, 19 and 20 round up, 16 and 24 down.
    for (int size : {12, 16, 19, 20, 24}) {
        auto src = Open(size, kit::kFontPlain);
        ASSERT_TRUE(src);
        ASSERT_EQ(src->Family(), "IPAGothic");
        // For example, 19 × 1802 / 2048 is about 16.72 → 17, and 24 × 1802 / 2048 is about 21.12 →
        // 21.
        EXPECT_EQ(src->Baseline(), std::lround(size * 1802.0 / (1802.0 + 246.0))) << "size " << size;
    }
}

TEST_F(KitGlyphs, SmoothTypesAreAntiAliased) {
    auto src = Open(16, kit::kFontSmooth);
    ASSERT_TRUE(src);
    kit::GlyphImage glyph;
    ASSERT_TRUE(src->Render(0x3042, &glyph, nullptr));
    int partial = 0;
    // Anti-aliasing shows as coverage strictly between 0 and 255, and more than five such pixels
    // are required.
    for (auto c : glyph.coverage) partial += c > 0 && c < 255;
    EXPECT_GT(partial, 5);
}

TEST_F(KitGlyphs, EdgesSurroundTheGlyph) {
    for (int type : {kit::kFontEdged, kit::kFontSmoothEdged}) {
        auto src = Open(20, type, -1, 2);
        ASSERT_TRUE(src);
        kit::GlyphImage glyph, edge;
        ASSERT_TRUE(src->Render(0x3042, &glyph, &edge));
        ASSERT_GT(edge.w, 0);
        // With edge 2, the edge box must reach at least one pixel past the glyph box on every
        // side.
        EXPECT_LE(edge.left, glyph.left - 1);
        EXPECT_GE(edge.top, glyph.top + 1);
        EXPECT_GE(edge.left + edge.w, glyph.left + glyph.w + 1);
        EXPECT_LE(edge.top - edge.h, glyph.top - glyph.h - 1);
        int outside = 0, uncovered = 0;
        // The loop walks the edge box in pen and baseline coordinates. At converts those to each
        // image's own rows and returns 0 outside it.
        for (int y = edge.top - edge.h; y < edge.top + 1; ++y)
            for (int x = edge.left; x < edge.left + edge.w; ++x) {
                if (At(edge, x, y) && !At(glyph, x, y)) ++outside;
                if (At(glyph, x, y) == 255 && !At(edge, x, y)) ++uncovered;
            }
        // Edge pixels with no glyph ink under them must exceed half the glyph's ink. No fully
        // covered glyph pixel may lack edge beneath it.
        EXPECT_GT(outside, Ink(glyph) / 2) << "type " << type;
        EXPECT_EQ(uncovered, 0) << "type " << type << ": the edge lies under the whole glyph";
    }
}

TEST_F(KitGlyphs, BoldAndItalicChangeTheOutline) {
    auto regular = Open(32, kit::kFontPlain);
    auto bold = Open(32, kit::kFontPlain, 7);
    auto italic = Open(32, kit::kFontPlain, -1, 1, true);
    ASSERT_TRUE(regular && bold && italic);
    kit::GlyphImage r, b, i;
    ASSERT_TRUE(regular->Render(0x3042, &r, nullptr));
    ASSERT_TRUE(bold->Render(0x3042, &b, nullptr));
    // Bold must add more than 10% ink: 400 regular pixels need at least 441.
    EXPECT_GT(Ink(b), Ink(r) * 11 / 10) << "thickness 7 emboldens";

    // A vertical bar leans right when sheared: its top rows sit further right than its bottom rows.
    auto mean_x = [&](const kit::GlyphImage& g, bool top) {
        double sum = 0;
        int n = 0;
        for (int v = 0; v < g.h; ++v) {
            // Row 0 is the top, so the top pass keeps v < h/3 and the other pass keeps v ≥ 2h/3.
            // With no inked pixels, mean_x returns 0.0.
            if (top ? v >= g.h / 3 : v < 2 * g.h / 3) continue;
            for (int u = 0; u < g.w; ++u)
                if (g.coverage[static_cast<std::size_t>(v * g.w + u)]) sum += u, ++n;
        }
        return n ? sum / n : 0.0;
    };
    ASSERT_TRUE(regular->Render('|', &r, nullptr));
    ASSERT_TRUE(italic->Render('|', &i, nullptr));
    EXPECT_LT(mean_x(r, true) - mean_x(r, false), 0.5);
    EXPECT_GT(mean_x(i, true) - mean_x(i, false), 2.0);
}

}  // namespace
