// The message window's typing engine frame by frame: pacing, control codes, line breaking with
// hanging punctuation, scrolling, double-byte characters and damaged texts.
#include "app/message_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "app_test_support.h"

namespace {

class MessageTyping : public ::testing::Test {
  protected:
    void SetUp() override {
        message_window = MessageWindow{};
        CreateFonts();
    }
    void TearDown() override { message_window = MessageWindow{}; }
    static std::string Line(int k) { return std::string(message_window.lines + 53 * k); }
    // Calls StepMessage until it stops returning 1 (at most `limit` calls); returns the calls made.
    static int TypeUntilStop(const char* text, int* result, int limit = 1000) {
        int calls = 0;
        do {
            *result = StepMessage(text, 0, 0);
            ++calls;
        } while (*result == 1 && calls < limit);
        return calls;
    }
};

TEST_F(MessageTyping, RefusesBeforeTheWindowExistsAndPastTheText) {
    message_window = MessageWindow{};
    EXPECT_EQ(StepMessage("abc", 0, 0), -1);
    CreateFonts();
    ClearMessage(0);
    EXPECT_EQ(StepMessage("abcdef", 0, 0), 3);
    EXPECT_EQ(StepMessage("abcdef", 0, 1), 0);
    EXPECT_EQ(StepMessage("ab", 0, 0), -1) << "the position is past this shorter text's end";
}

TEST_F(MessageTyping, SpeedThreeTypesOneCharacterEveryThirdCallAndWaitsAtTheButtonCode) {
    ClearMessage(3);
    const char* text = "ab\\bcd";
    struct Call {
        int fast, close, result;
        const char* line;
    };
    const Call calls[] = {
        {0, 0, 1, ""},     {0, 0, 1, ""},     {0, 0, 1, "a"},   // call 3 types a
        {0, 0, 1, "a"},    {0, 0, 1, "a"},    {0, 0, 1, "ab"},  // call 6 types b
        {0, 0, 2, "ab"},   {0, 0, 2, "ab"},   {0, 0, 2, "ab"},  // waits at \b
        {1, 0, 1, "ab"},                                        // the button goes on
        {0, 0, 1, "ab"},   {0, 0, 1, "ab"},   {0, 0, 1, "abc"},  {0, 0, 1, "abc"},  {0, 0, 1, "abc"},
        {0, 0, 1, "abcd"}, {0, 0, 3, "abcd"}, {1, 0, 3, "abcd"}, {0, 1, 0, "abcd"},  // ended until closed
    };
    int n = 0;
    for (const Call& c : calls) {
        ++n;
        EXPECT_EQ(StepMessage(text, c.fast, c.close), c.result) << "call " << n;
        EXPECT_EQ(Line(0), c.line) << "call " << n;
    }
}

TEST_F(MessageTyping, InstantOrFastTypesUpToTheNextStopInOneCall) {
    for (int speed : {0, 6}) {
        ClearMessage(speed);
        const int fast = speed == 0 ? 0 : 1;
        const char* text = "ab\\wcd\\bef\\egh";
        EXPECT_EQ(StepMessage(text, fast, 0), 2) << "speed " << speed;
        EXPECT_EQ(Line(0), "abcd") << "\\w passed without a pause";
        EXPECT_EQ(StepMessage(text, 1, 0), 1);
        EXPECT_EQ(StepMessage(text, fast, 0), 3);
        EXPECT_EQ(Line(0), "abcdef");
        EXPECT_EQ(StepMessage(text, fast, 0), 3) << "\\e holds the end";
        EXPECT_EQ(StepMessage(text, 0, 1), 0);
    }
}

TEST_F(MessageTyping, PauseCodeHoldsTwiceTheSpeedInCalls) {
    ClearMessage(6);
    const char* text = "a\\wb";
    int calls = 0;
    while (Line(0) != "a") {
        ASSERT_EQ(StepMessage(text, 0, 0), 1);
        ++calls;
    }
    EXPECT_EQ(calls, 6);
    calls = 0;
    while (Line(0) != "ab") {
        ASSERT_EQ(StepMessage(text, 0, 0), 1);
        ++calls;
    }
    EXPECT_EQ(calls, 12 + 6) << "12 calls of pause, then b after another 6";
}

TEST_F(MessageTyping, UnknownCodesGoBackToTheCallerAsUnsignedBytes) {
    ClearMessage(0);
    const char* text =
        "ab\\ocd\\\xFF"
        "e";
    EXPECT_EQ(StepMessage(text, 0, 0), 111);
    EXPECT_EQ(Line(0), "ab");
    EXPECT_EQ(StepMessage(text, 0, 0), 255) << "a byte above 0x7F is never read as a negative code";
    EXPECT_EQ(Line(0), "abcd");
    EXPECT_EQ(StepMessage(text, 0, 0), 3);
    EXPECT_EQ(Line(0), "abcde");
}

TEST_F(MessageTyping, BackslashesLineFeedsClearAndDamagedEndsAreSafe) {
    struct Row {
        const char* text;
        int result;
        const char* line0;
        const char* line1;
    };
    const Row rows[] = {
        {"a\\\\b", 3, "a\\b", ""},    // an escaped backslash types one backslash
        {"a\\\\nb", 3, "a\\nb", ""},  // ... and its second half never starts a code
        {"ab\\", 3, "ab", ""},        // a backslash before the end is dropped
        {"ab\n"
         "cd",
         3, "ab", "cd"},  // a raw line feed breaks the line
        {"ab\\ncd", 3, "ab", "cd"},
        {"ab\\n\\cxy", 3, "xy", ""},              // \c clears every line and starts at the top
        {"ab\x83", 3, "ab\x83", ""},              // a lead byte right before the end is one byte
        {"ab\\\x83", 3, "ab\x83", ""},            // backslash, then that lead byte
        {"\x80\xA0\xFD", 3, "\x80\xA0\xFD", ""},  // bytes that start no character still advance
    };
    for (const Row& r : rows) {
        ClearMessage(0);
        EXPECT_EQ(StepMessage(r.text, 0, 0), r.result) << r.text;
        EXPECT_EQ(Line(0), r.line0) << r.text;
        EXPECT_EQ(Line(1), r.line1) << r.text;
        EXPECT_EQ(StepMessage(r.text, 0, 1), 0) << r.text << ": the end is acknowledged, never -1";
    }
}

TEST_F(MessageTyping, DoubleByteCharactersAreTypedWholeEvenWithATrailBackslash) {
    ClearMessage(1);
    const char* text = "ソ表";  // 83 5C and 95 5C: trail bytes equal to a backslash
    ASSERT_EQ(std::string(text), "\x83\x5C\x95\x5C");
    EXPECT_EQ(StepMessage(text, 0, 0), 1);
    EXPECT_EQ(Line(0), "ソ");
    EXPECT_EQ(StepMessage(text, 0, 0), 1);
    EXPECT_EQ(Line(0), "ソ表");
    EXPECT_EQ(StepMessage(text, 0, 0), 3);
}

TEST_F(MessageTyping, PunctuationHangsOncePastTheSoftLimitAndTheFourthLineScrolls) {
    const std::string full44(44, 'x');
    struct Row {
        std::string text;
        std::string line0, line1;
    };
    const std::vector<Row> rows = {
        {full44 + "。、", full44 + "。", "、"},  // one mark hangs, the second starts a new line
        {full44 + "あ", full44, "あ"},           // any other character starts a new line
        {full44 + " ！", full44 + " ", "！"},    // a half-width space hangs too
        {std::string(43, 'x') + "あ。", std::string(43, 'x') + "あ。", ""},  // 43 + 2 bytes, then 。 hangs
    };
    for (const Row& r : rows) {
        ClearMessage(0);
        EXPECT_EQ(StepMessage(r.text.c_str(), 0, 0), 3) << r.text;
        EXPECT_EQ(Line(0), r.line0) << r.text;
        EXPECT_EQ(Line(1), r.line1) << r.text;
    }

    ClearMessage(0);
    EXPECT_EQ(StepMessage("one\\ntwo\\nthree\\nfour", 0, 0), 3);
    EXPECT_EQ(Line(0), "two");
    EXPECT_EQ(Line(1), "three");
    EXPECT_EQ(Line(2), "four");
    EXPECT_EQ(message_window.line, 2);

    // A long text without breaks wraps and scrolls inside the 53-byte lines.
    ClearMessage(0);
    const std::string long_text(300, 'y');
    EXPECT_EQ(StepMessage(long_text.c_str(), 0, 0), 3);
    for (int k = 0; k < 3; ++k) EXPECT_LE(Line(k).size(), 52u);
}

// A battle types one frame a character faster than the setting (but never instantly) and holds a
// message 45 frames at the fast setting, else 30. A stored byte the settings screen never writes (a
// damaged file's, kept as stored) counts as the nearest speed the screen writes: 0 and 2 as fast, 4 as
// normal, 5 and 255 as slow.
TEST_F(MessageTyping, BattleWaitAndResetFollowTheMessageSpeedSetting) {
    const SettingsRecord saved = settings_block;
    struct Row {
        int setting, wait, speed;
    };
    const Row rows[] = {{1, 45, 1}, {3, 30, 2}, {6, 30, 5}, {0, 45, 1}, {2, 45, 1},
                        {4, 30, 2}, {5, 30, 5}, {7, 30, 5}, {255, 30, 5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setting);
        settings_block.message_speed = static_cast<std::uint8_t>(r.setting);
        EXPECT_EQ(MessageWaitFrames(), r.wait);
        message_window.position = 9;
        ResetMessageWindow();
        EXPECT_EQ(message_window.speed, r.speed);
        EXPECT_EQ(message_window.position, 0);
        // Calls until each character shows.
        for (const char* typed : {"a", "ab"}) {
            const std::string before = Line(0);
            int calls = 0;
            while (Line(0) == before && calls < 300) {
                StepMessage("ab", 0, 0);
                ++calls;
            }
            EXPECT_EQ(calls, r.speed) << typed;
            EXPECT_EQ(Line(0), typed);
        }
        EXPECT_EQ(settings_block.message_speed, r.setting) << "the stored byte is kept";
    }
    settings_block = saved;
}

}  // namespace
