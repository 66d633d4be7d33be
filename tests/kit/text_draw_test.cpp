// Text on screen: glyphs drawn into a render image and read back (box, advance, edge, colour, scale),
// text fields with caret and composition, the recorder's text entries, and a screenshot of a line of
// Japanese text with and without an edge for looking at by eye.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/src/text_fonts.h"
#include "kit/test.h"

namespace {

// Reinterpreting a u8 literal passes its UTF-8 bytes to calls that take const char*.
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A read-back RGBA image, 4 bytes per pixel, row by row. A pixel counts as ink when its alpha byte
// is non-zero.
struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // The index is (y * w + x) * 4; for example x = 2, y = 1, w = 320 gives 1288. There is no
    // bounds check, so callers keep x < w and y < h.
    const unsigned char* At(int x, int y) const { return &rgba[static_cast<std::size_t>((y * w + x) * 4)]; }
    bool Ink(int x, int y) const { return At(x, y)[3] != 0; }
    int InkCount() const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += Ink(x, y);
        return n;
    }
};

// Each test starts a headless kit with a 320 by 80 render image as its draw target, and TearDown
// ends the kit. Begin takes the record mode so that the recording subclass can reuse it.
class KitTextDraw : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 80;

    void SetUp() override { Begin(KitRecordMode::Off); }
    void TearDown() override { KitTestEnd(); }

    void Begin(KitRecordMode mode) {
        KitTestOptions options;
        options.record = mode;
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
        target_ = KitCreateRenderImage(kW, kH, 1);
        ASSERT_GT(target_, 0);
        ASSERT_EQ(KitSetDrawTarget(target_), 0);
    }
    void Clear() { ASSERT_EQ(KitClearTarget(), 0); }
    // It uses EXPECT instead of ASSERT because gtest's ASSERT macros can only be used in functions
    // that return void.
    Pixels Read() const {
        Pixels p;
        p.w = kW;
        p.h = kH;
        p.rgba.resize(static_cast<std::size_t>(kW * kH * 4));
        EXPECT_EQ(KitTestReadPixels(target_, 0, 0, kW, kH, p.rgba.data()), 0);
        return p;
    }
    // Only the face, size, type and edge vary here; the other arguments stay fixed. The handle is
    // checked to be positive but returned even when it is not.
    static int Font(int size, int type, int edge = 1, const char* face = "ＭＳ ゴシック") {
        int f = CreateFontToHandle(face, size, -1, type, 0, edge, 0, -1);
        EXPECT_GT(f, 0);
        return f;
    }

    int target_ = -1;
};

// At 16 px each double-byte character advances 16, so the six bytes measure 48. All ink must lie
// in x 40 to 87 and y 20 to 35. The bucket (x - 40) / 16 picks the character, so x = 60 falls in
// bucket 1.
TEST_F(KitTextDraw, AJapaneseLineLandsInsideItsLineBoxInTheDrawColour) {
    int font = Font(16, 0);
    Clear();
    ASSERT_EQ(KitDrawText(40, 20, "あ漢字", 0xFFFFFF, font), 0);
    Pixels p = Read();
    int width = KitTextWidth("あ漢字", 6, font);
    ASSERT_EQ(width, 48);
    int per_char[3] = {};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!p.Ink(x, y)) continue;
            ASSERT_TRUE(x >= 40 && x < 40 + width && y >= 20 && y < 20 + 16) << "ink at " << x << "," << y;
            const unsigned char* c = p.At(x, y);
            EXPECT_TRUE(c[0] == 255 && c[1] == 255 && c[2] == 255 && c[3] == 255) << "monochrome white";
            ++per_char[(x - 40) / 16];
        }
    for (int n : per_char) EXPECT_GT(n, 15) << "every character drew a glyph";

    Clear();
    // A tint of 255, 128, 255 over colour 0x00FFFF gives red 0, green about 255 * 128 / 255 = 128,
    // and blue 255. The tint is reset right after the draw.
    KitSetTint(255, 128, 255);
    ASSERT_EQ(KitDrawText(40, 20, "あ", 0x00FFFF, font), 0);
    KitSetTint(255, 255, 255);
    p = Read();
    bool found = false;
    // The search stops at the first ink pixel inside the first character's 16 by 16 cell.
    for (int y = 20; y < 36 && !found; ++y)
        for (int x = 40; x < 56 && !found; ++x)
            if (p.Ink(x, y)) {
                found = true;
                EXPECT_EQ(p.At(x, y)[0], 0);
                EXPECT_NEAR(p.At(x, y)[1], 128, 1) << "the colour multiplies like the tint";
                EXPECT_EQ(p.At(x, y)[2], 255);
            }
    EXPECT_TRUE(found);
}

TEST_F(KitTextDraw, BytesWithoutAGlyphAdvanceAndDrawNothing) {
    // 0x80, 0xA0 and 0xFD are no CP932 characters, and a lead byte at the end has no trail byte: each
    // advances like a single-byte character and leaves the pixels alone.
    int font = Font(16, 0);
    // The literal is split after \xFD because "\xFDB" would take B as a further hex digit. Each of
    // the six bytes advances 8, half the 16 px size.
    const char* line = "A\x80\xA0\xFD" "B\x82";
    EXPECT_EQ(KitTextWidth(line, 6, font), 6 * 8);
    Clear();
    ASSERT_EQ(KitDrawText(10, 20, line, 0xFFFFFF, font), 0);
    Pixels whole = Read();
    Clear();
    ASSERT_EQ(KitDrawText(10, 20, "A", 0xFFFFFF, font), 0);
    // B is the fifth byte, after four advances of 8, so it is drawn at x 10 + 32 = 42.
    ASSERT_EQ(KitDrawText(10 + 4 * 8, 20, "B", 0xFFFFFF, font), 0);
    Pixels letters = Read();
    EXPECT_GT(letters.InkCount(), 20);
    EXPECT_EQ(whole.rgba, letters.rgba) << "only A and B leave ink";
}

TEST_F(KitTextDraw, TextWidthIsTheAdvanceTheDrawUses) {
    // One draw of a mixed line equals two draws of its halves, the second at the first half's width.
    for (int spacing : {-1, 0, 3}) {
        // A fresh font is made for each spacing and released at the end of the iteration, so
        // spacings do not carry over.
        int font = Font(19, 0);
        KitSetFontSpacing(spacing, font);
        Clear();
        ASSERT_EQ(KitDrawText(8, 4, "Lv12ドール表示", 0xFFFFFF, font), 0);
        Pixels whole = Read();
        Clear();
        ASSERT_EQ(KitDrawText(8, 4, "Lv12ド", 0xFFFFFF, font), 0);
        // The second half starts at the width KitTextWidth reports, spacing included. Matching
        // pixels therefore show that the draw advances by the same amount.
        ASSERT_EQ(KitDrawText(8 + KitTextWidth("Lv12ド", 6, font), 4, "ール表示", 0xFFFFFF, font), 0);
        Pixels halves = Read();
        EXPECT_GT(whole.InkCount(), 100);
        EXPECT_EQ(whole.rgba, halves.rgba) << "spacing " << spacing;
        KitReleaseHandle(font);
    }
}

// Types 1 and 3 are the edged fonts; 0 and 2 draw the same glyph without an edge. Ink outside the
// plain glyph counts as edge and must be pure red, from edge colour 0xFF0000. Pixels where the
// plain glyph is only partly opaque are not checked. Edge ink must exceed half the glyph's ink.
TEST_F(KitTextDraw, EdgedTextHasEdgePixelsOutsideTheGlyph) {
    for (int type : {1, 3}) {
        int plain = Font(24, type == 1 ? 0 : 2);
        int edged = Font(24, type, 2);
        Clear();
        ASSERT_EQ(KitDrawText(20, 20, "あ", 0xFFFFFF, plain), 0);
        Pixels glyph = Read();
        Clear();
        ASSERT_EQ(KitDrawText(20, 20, "あ", 0xFFFFFF, edged, 0xFF0000), 0);
        Pixels with_edge = Read();
        int outside = 0, covered = 0, glyph_ink = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const unsigned char* e = with_edge.At(x, y);
                if (glyph.Ink(x, y)) {
                    ++glyph_ink;
                    // Where the glyph is solid, it was drawn over the edge: white, no red left over.
                    if (glyph.At(x, y)[3] == 255) covered += e[1] == 255 && e[2] == 255;
                } else if (e[3] != 0) {
                    ++outside;
                    EXPECT_EQ(e[1], 0) << "edge pixels are red";
                    EXPECT_EQ(e[2], 0);
                }
            }
        int solid = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) solid += glyph.At(x, y)[3] == 255;
        EXPECT_GT(outside, glyph_ink / 2) << "type " << type;
        EXPECT_EQ(covered, solid) << "type " << type;
        KitReleaseHandle(plain);
        KitReleaseHandle(edged);
    }
}

// Scaling by 3 and 2 about (10, 5) turns the 16 px cell into 48 by 32. All ink stays in x 10 to 57
// and y 5 to 36, and an ink width over 30 shows the horizontal scale.
TEST_F(KitTextDraw, ScaledTextScalesAboutItsOrigin) {
    int font = Font(16, 0);
    Clear();
    ASSERT_EQ(KitDrawTextScaled(10, 5, 3.0, 2.0, "あ", 0xFFFFFF, font), 0);
    Pixels p = Read();
    int x0 = kW, x1 = -1, y0 = kH, y1 = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (p.Ink(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    EXPECT_GE(x0, 10);
    EXPECT_LT(x1, 10 + 48);
    EXPECT_GE(y0, 5);
    EXPECT_LT(y1, 5 + 32);
    EXPECT_GT(x1 - x0, 30) << "three times as wide as a 16 px glyph's ink";
}

// The blink period is 500 ms on the virtual clock: the caret shows from 0 and is hidden from 250.
// The caret sits at 30 plus the width of "AB", which is 8 + 8 at 16 px, so x 46. All 16 rows of
// its column are inked.
TEST_F(KitTextDraw, TheCaretBlinksAtTheEndOfTheFieldText) {
    int font = Font(16, 0);
    ASSERT_EQ(KitSetTextInputFont(font), 0);
    ASSERT_EQ(KitSetTextInputBlink(500), 0);
    int h = KitCreateTextInput(20, 0, 0, 0);
    ASSERT_EQ(KitSetTextInputText(h, "AB"), 0);
    ASSERT_EQ(KitActivateTextInput(h), 0);
    int caret_x = 30 + KitTextWidth("AB", 2, font);
    auto caret_column_ink = [&](const Pixels& p) {
        int n = 0;
        for (int y = 10; y < 26; ++y) n += p.Ink(caret_x, y);
        return n;
    };
    Clear();
    ASSERT_EQ(KitDrawTextInput(h, 30, 10), 0);  // virtual time 0: first half of the period
    EXPECT_EQ(caret_column_ink(Read()), 16);
    KitSleep(250);
    Clear();
    ASSERT_EQ(KitDrawTextInput(h, 30, 10), 0);
    EXPECT_EQ(caret_column_ink(Read()), 0) << "second half of the period";

    // A composition is drawn at the caret on its own background, and the text after it moves right.
    KitSleep(250);
    KitTestCompose(U8(u8"かな"), 2);
    // The pump delivers the composition to the active field. At 500 ms the caret's period starts
    // again.
    ASSERT_EQ(KitPumpMessages(), 0);
    Clear();
    ASSERT_EQ(KitDrawTextInput(h, 30, 10), 0);
    Pixels p = Read();
    int comp_w = KitTextWidth("かな", 4, font);
    // Row 25 is the last row of the 16 px line drawn from y 10. The underline must span exactly
    // the composition's width and stop before 2 px past its end.
    for (int x = caret_x; x < caret_x + comp_w; ++x) EXPECT_TRUE(p.Ink(x, 25)) << "underline at " << x;
    EXPECT_FALSE(p.Ink(caret_x + comp_w + 2, 25));
}

// Restarting the kit with test-output as the game folder lets KitSaveTargetPng and KitLoadImage
// use the same relative name there. The pixels are read before saving and compared after loading,
// so the PNG round trip must lose nothing.
TEST_F(KitTextDraw, ScreenshotOfALineWithAndWithoutAnEdge) {
    std::filesystem::path out = std::filesystem::path(VORNHAL_TEST_BUILD_DIR) / "test-output";
    std::filesystem::create_directories(out);
    KitTestEnd();
    KitTestOptions options;
    options.game_folder = out.c_str();
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    int shot = KitCreateRenderImage(480, 120, 0);
    ASSERT_GT(shot, 0);
    ASSERT_EQ(KitSetDrawTarget(shot), 0);
    KitSetClearColor(90, 120, 170);
    ASSERT_EQ(KitClearTarget(), 0);
    int plain = CreateFontToHandle("ＭＳ ゴシック", 24, -1, 0, 0, -1, 0, -1);
    int edged = CreateFontToHandle("ＭＳ ゴシック", 24, -1, 1, 0, 2, 0, -1);
    int mincho = CreateFontToHandle("ＭＳ 明朝", 24, -1, 3, 0, 2, 0, -1);
    ASSERT_GT(plain, 0);
    ASSERT_GT(edged, 0);
    ASSERT_GT(mincho, 0);
    KitSetFontSpacing(-1, edged);
    ASSERT_EQ(KitDrawText(12, 10, "人形使いの旅 Lv.12 ソ表", 0xFFFFFF, plain), 0);
    ASSERT_EQ(KitDrawText(12, 46, "人形使いの旅 Lv.12 ソ表", 0xFFFFFF, edged, 0x000000), 0);
    ASSERT_EQ(KitDrawText(12, 82, "人形使いの旅 Lv.12 ソ表", 0xFFE080, mincho, 0x602000), 0);
    std::vector<unsigned char> drawn(480 * 120 * 4);
    ASSERT_EQ(KitTestReadPixels(shot, 0, 0, 480, 120, drawn.data()), 0);
    ASSERT_EQ(KitSaveTargetPng(0, 0, 480, 120, "text_line.png", 6), 0);
    // The file holds the lines pixel for pixel: the background, the white plain glyphs and the black
    // edges all come back.
    int back = KitLoadImage("text_line.png");
    ASSERT_GT(back, 0);
    std::vector<unsigned char> loaded(drawn.size());
    ASSERT_EQ(KitTestReadPixels(back, 0, 0, 480, 120, loaded.data()), 0);
    EXPECT_EQ(loaded, drawn);
    int white = 0, black = 0;
    // The background (90, 120, 170) is neither pure white nor pure black. The third line's colours
    // 0xFFE080 and 0x602000 are neither as well. So the counts come from the plain glyphs and the
    // black edges.
    for (std::size_t i = 0; i < loaded.size(); i += 4) {
        white += loaded[i] == 255 && loaded[i + 1] == 255 && loaded[i + 2] == 255;
        black += loaded[i] == 0 && loaded[i + 1] == 0 && loaded[i + 2] == 0;
    }
    EXPECT_GT(white, 200) << "glyph pixels";
    EXPECT_GT(black, 200) << "edge pixels";
    // Pixel (0, 0) is background: its red byte is the clear colour's 90, and its alpha is 255.
    EXPECT_EQ(loaded[0], 90) << "background";
    EXPECT_EQ(loaded[3], 255);
}

// RecordOnly logs draws as entries that KitRecorderTake returns and clears, instead of leaving
// pixels to read.
class KitTextRecord : public KitTextDraw {
protected:
    void SetUp() override { Begin(KitRecordMode::RecordOnly); }
};

// Five draws are made, but the vertical one and the one with handle font + 100 are refused,
// leaving three entries. qx[1] - qx[0] is the quad's width and qy[2] - qy[0] its height, 20 at
// size 20. "%d匹" with 12 becomes "12匹", whose width is doubled by the x scale 2.0 held in args[2].
TEST_F(KitTextRecord, TextDrawsAreRecordedOncePerLine) {
    int font = CreateFontToHandle("ＭＳ ゴシック", 20, -1, 1, 0, 2, 0, -1);
    ASSERT_GT(font, 0);
    KitSetFontSpacing(-1, font);
    // This first take discards entries logged during set-up, so the log holds only these draws.
    KitRecorderTake();
    EXPECT_EQ(KitDrawText(10, 30, "あいA", 0xFF0000, font, 0x000080), 0);
    EXPECT_EQ(KitDrawText(10, 30, "縦", 0xFF0000, font, 0, 1), -1) << "vertical text is unsupported";
    EXPECT_EQ(KitDrawText(10, 30, "x", 0xFF0000, font + 100), -1);
    EXPECT_EQ(KitDrawTextFormatScaled(5, 6, 2.0, 2.0, 0x00FF00, font, 0x112233, "%d匹", 12), 0);
    EXPECT_EQ(KitDrawTextScaledDefault(1, 2, 1.0, 1.0, "既定", 0xFFFFFF), 0);
    auto log = KitRecorderTake();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].op, KitOp::Text);
    EXPECT_EQ(log[0].handle, font);
    EXPECT_EQ(log[0].text, "あいA");
    EXPECT_EQ(log[0].colour, 0xFF0000u);
    EXPECT_EQ(log[0].edge_colour, 0x000080u);
    EXPECT_FLOAT_EQ(log[0].qx[1] - log[0].qx[0], static_cast<float>(KitTextWidth("あいA", 5, font)));
    EXPECT_FLOAT_EQ(log[0].qy[2] - log[0].qy[0], 20.0f);
    EXPECT_EQ(log[1].text, "12匹");
    EXPECT_DOUBLE_EQ(log[1].args[2], 2.0);
    EXPECT_FLOAT_EQ(log[1].qx[1] - log[1].qx[0], 2.0f * KitTextWidth("12匹", 4, font));
    EXPECT_EQ(log[2].handle, kit::DefaultFont());
    EXPECT_EQ(KitFontSize(log[2].handle), 16);
    EXPECT_EQ(kit::FontFamily(log[2].handle), "IPAGothic");
}

// "AB" followed by 600 "あ" is 1202 bytes. A cut at 1023 bytes would leave the last character half
// there, so the text stops at 1022 = 2 + 510 * 2, giving 512 characters.
TEST_F(KitTextRecord, FormattedTextIsCutOnACharacterBoundary) {
    int font = CreateFontToHandle("ＭＳ ゴシック", 16, -1, 0, 0, -1, 0, -1);
    ASSERT_GT(font, 0);
    std::string long_text = "AB";
    for (int i = 0; i < 600; ++i) long_text += "あ";
    KitRecorderTake();
    EXPECT_EQ(KitDrawTextFormatScaled(0, 0, 1, 1, 0xFFFFFF, font, 0, "%s", long_text.c_str()), 0);
    auto log = KitRecorderTake();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text.size(), 1022u) << "1023 bytes would end in half a character";
    EXPECT_EQ(KitCharCount(log[0].text.c_str()), 2 + 510);
}

// The field holds "名前", 4 bytes. Pressing Left moves the caret from byte 4 back one character, to
// byte 2, where "かな" is shown. No text input font is set in this test, so the entry's aux is the
// default font. After KitActivateTextInput(-1), the field shows neither the composition nor the
// caret.
TEST_F(KitTextRecord, AFieldDrawShowsItsCompositionAtTheCaret) {
    int h = KitCreateTextInput(20, 0, 0, 0);
    ASSERT_EQ(KitSetTextInputText(h, "名前"), 0);
    ASSERT_EQ(KitActivateTextInput(h), 0);
    KitTestPressKey(kKeyLeft);
    KitTestCompose(U8(u8"かな"), 1);
    ASSERT_EQ(KitPumpMessages(), 0);
    KitRecorderTake();
    ASSERT_EQ(KitDrawTextInput(h, 5, 6), 0);
    auto log = KitRecorderTake();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].op, KitOp::TextInput);
    EXPECT_EQ(log[0].handle, h);
    EXPECT_EQ(log[0].aux, kit::DefaultFont());
    EXPECT_EQ(log[0].text, "名かな前");
    EXPECT_DOUBLE_EQ(log[0].args[2], 2) << "caret byte";
    EXPECT_DOUBLE_EQ(log[0].args[3], 4) << "composition bytes";
    KitActivateTextInput(-1);
    ASSERT_EQ(KitDrawTextInput(h, 5, 6), 0);
    log = KitRecorderTake();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "名前") << "an inactive field shows only its text";
    EXPECT_DOUBLE_EQ(log[0].args[4], 0) << "and no caret";
}

}  // namespace
