// The message window and the text helpers drawn headless with the game's fonts: where each line goes
// (draw recorder), what the pixels show, and a picture of a two-line message for people to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "app/text_draw.h"
#include "app_test_support.h"

namespace {

// Drains the recorder with KitRecorderTake and keeps only text operations, so each call sees just
// the text drawn since the previous take; rectangles and other operations are dropped.
std::vector<KitDrawRecord> TextDraws() {
    std::vector<KitDrawRecord> texts;
    for (KitDrawRecord& r : KitRecorderTake())
        if (r.op == KitOp::Text) texts.push_back(r);
    return texts;
}

// Each test starts a recording kit session over a fresh temporary game folder, builds every font
// the helpers use and checks it is valid before drawing; text_line_gap is reset to 0 because the
// wrapped-text test sets it to 3.
class TextOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        KitTestOptions options;
        options.game_folder = folder_.path().c_str();
        options.record = KitRecordMode::Record;
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
        // message_window is global, so it is reset here and in TearDown, keeping typed lines of
        // one test out of the next.
        message_window = MessageWindow{};
        CreateFonts();
        ASSERT_EQ(CreateMessageFont(), 0);
        ASSERT_EQ(CreateMenuFont(), 0);
        ASSERT_TRUE(KitIsFontValid(font19) && KitIsFontValid(font16) && KitIsFontValid(font14));
        text_line_gap = 0;
    }
    void TearDown() override {
        message_window = MessageWindow{};
        KitTestEnd();
    }
    app_test::TempFolder folder_;
};

// Rows of the image that hold any opaque pixel.
std::vector<bool> InkRows(int image, int w, int h, int* right_edge) {
    // The buffer holds w * h pixels of four bytes each, read from the image's top-left corner.
    std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
    EXPECT_EQ(KitTestReadPixels(image, 0, 0, w, h, px.data()), 0);
    std::vector<bool> rows(static_cast<std::size_t>(h), false);
    *right_edge = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            // Only pixels with all three first channels above 200 count; the border drawn with
            // 200, 200, 230 fails because 200 is not above 200, so the frame never counts as ink.
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                rows[static_cast<std::size_t>(y)] = true;
                // right_edge stays -1 when no pixel qualifies.
                if (x > *right_edge) *right_edge = x;
            }
        }
    return rows;
}

TEST_F(TextOnScreen, TwoLineJapaneseMessageIsDrawnLineUnderLine) {
    const char* text = "人形たちが　目を覚ました。\\nさあ、冒険の　はじまりだ！";
    ClearMessage(0);
    // The \\n in the C string is a backslash and an n, the message's own break code; at speed 0
    // the whole text types in one call and the result 3 means the end was reached.
    ASSERT_EQ(StepMessage(text, 0, 0), 3);

    const int w = 480, h = 96;
    const int canvas = KitCreateRenderImage(w, h, 1);
    ASSERT_GT(canvas, 0);
    ASSERT_EQ(KitSetDrawTarget(canvas), 0);
    KitSetBlendMode(17, 255);
    // The box and border are drawn before KitRecorderTake so their records are thrown away and
    // only the message's text draws remain.
    KitDrawRect(0, 0, w, h, KitPackColor(24, 40, 96), 1);  // the window's box
    KitDrawRect(4, 4, w - 4, h - 4, KitPackColor(200, 200, 230), 0);
    KitRecorderTake();
    // Lines start at x 16 and y 14 with a gap of 6, so line i sits at 14 + i * (6 + 14): 14, 34,
    // 54; the third, empty line is drawn too.
    DrawMessage(message_font, 16, 14, KitPackColor(255, 255, 255), 6, 0);

    const auto draws = TextDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].text, "人形たちが　目を覚ました。");
    EXPECT_EQ(draws[1].text, "さあ、冒険の　はじまりだ！");
    EXPECT_EQ(draws[2].text, "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].handle, message_font);
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].args[0], 16);
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].args[1], 14 + i * (6 + 14)) << "line " << i;
    }

    // White ink only inside the two line boxes, and no wider than the widest line.
    int right = -1;
    const std::vector<bool> rows = InkRows(canvas, w, h, &right);
    bool ink_line0 = false, ink_line1 = false;
    for (int y = 0; y < h; ++y) {
        // The boxes are rows 14 to 27 and 34 to 47, one 14 px line height below each line's y.
        const bool in0 = y >= 14 && y < 14 + 14, in1 = y >= 34 && y < 34 + 14;
        if (rows[static_cast<std::size_t>(y)]) {
            EXPECT_TRUE(in0 || in1) << "ink on row " << y;
        }
        ink_line0 |= in0 && rows[static_cast<std::size_t>(y)];
        ink_line1 |= in1 && rows[static_cast<std::size_t>(y)];
    }
    EXPECT_TRUE(ink_line0);
    EXPECT_TRUE(ink_line1);
    const int widest = GetMessageWidth(message_font);
    EXPECT_EQ(widest, 13 * 14) << "13 full-width characters of 14 px";
    // With widest = 182 the ink must end between x 179 and 197, inside the last 20 px of the
    // widest line that starts at x 16.
    EXPECT_GT(right, 16 + widest - 20);
    EXPECT_LT(right, 16 + widest);

    // Kept for people to look at: build/<dir>/test-output/message_window.png.
    KitSaveTargetPng(0, 0, w, h, "message_window.png", 6);
    const auto png = app_test::ReadGameFile("message_window.png");
    EXPECT_GT(png.size(), 100u);
    std::string out_dir = std::string(VORNHAL_TEST_BUILD_DIR) + "/test-output";
    KitTestEnd();  // the picture is copied with the C library, outside the game folder
    std::string command = "mkdir -p '" + out_dir + "'";
    // If the folder or file cannot be made the copy is skipped quietly; the test's result rests
    // only on the checks above.
    if (std::system(command.c_str()) == 0) {
        if (std::FILE* f = std::fopen((out_dir + "/message_window.png").c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
}

TEST_F(TextOnScreen, ScaledAndFallbackMessageDraws) {
    ClearMessage(0);
    ASSERT_EQ(StepMessage("あ\\nい\\nう", 0, 0), 3);
    KitRecorderTake();
    // 123456 is no valid font handle, so the draws fall back to message_font; scale 2.0 doubles
    // the font height in the step: y = 10 + i * (2 * 14 + 4) = 10, 42, 74.
    DrawMessage(123456, 0, 10, 0, 4, 2.0);
    const auto draws = TextDraws();
    ASSERT_EQ(draws.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].handle, message_font) << "a bad font falls back";
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].args[1], 10 + i * (2 * 14 + 4));
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].args[2], 2.0);
    }
}

TEST_F(TextOnScreen, AlignedTextIsPlacedByItsWidth) {
    const int font = GetFont16(0);
    const char* text = "あいう";  // 3 x 16 px
    // The length 6 is the text's byte count, two bytes for each of the three characters.
    ASSERT_EQ(KitTextWidth(text, 6, font, 0), 48);
    KitRecorderTake();
    DrawStringCentered(100, font, text, 5, 0);
    DrawStringRight(100, font, text, 5, 0);
    DrawStringScaledCentered(100, 5, 0, 2.0, 2.0, text, font);
    DrawStringScaledRight(100, 5, 0, 1.5, 1.5, text, font);
    const auto draws = TextDraws();
    ASSERT_EQ(draws.size(), 4u);
    // Centered at 100 the 48 px text starts at 100 - 24 = 76; right-aligned at 52; at scale 2.0
    // centered the 96 px text starts at 52; at scale 1.5 right-aligned the 72 px text starts at
    // 28.
    EXPECT_EQ(draws[0].args[0], 100 - 24);
    EXPECT_EQ(draws[1].args[0], 100 - 48);
    EXPECT_EQ(draws[2].args[0], 100 - 48);
    EXPECT_EQ(draws[3].args[0], 100 - 72);
    EXPECT_EQ(GetFont19(-1), font19);
}

TEST_F(TextOnScreen, WrappedTextBreaksAtTheFontsWidths) {
    GetFont14(0);
    // A gap of 3 makes the line step 14 + 3 = 17, so the third line's y is 34.
    text_line_gap = 3;
    KitRecorderTake();
    // Left 10 and right 66 give 56 px, exactly four 14 px characters, so ten characters split 4,
    // 4, 2.
    ASSERT_EQ(DrawWrappedText(10, 0, 10 + 56, "あいうえおかきくけこ", 0, font14), 0);
    auto draws = TextDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].text, "あいうえ") << "four 14 px characters fill 56 px exactly";
    EXPECT_EQ(draws[1].text, "おかきく");
    EXPECT_EQ(draws[2].text, "けこ");
    EXPECT_EQ(draws[2].args[1], 2 * (3 + 14));

    // At scale 2 each character is 28 px, so four characters need two lines, and the whole step
    // scales: 2 * 17 = 34.
    ASSERT_EQ(DrawWrappedTextScaled(0, 0, 56, "あいうえ", 0, font14, 2.0, 2.0), 0);
    draws = TextDraws();
    ASSERT_EQ(draws.size(), 2u) << "at scale 2 two characters fill the width";
    EXPECT_EQ(draws[1].args[1], 2 * (3 + 14));

    // The lines are 28 and 56 px wide, so centered at 100 they start at 86 and 72; at scale 1 the
    // second line is one step of 17 down.
    DrawCenteredLinesScaled(100, 0, 0, font14, 1.0, 1.0, "あい\\nあいうえ");
    draws = TextDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[0], 100 - 14);
    EXPECT_EQ(draws[1].args[0], 100 - 28);
    EXPECT_EQ(draws[1].args[1], 14 + 3);
}

}  // namespace
