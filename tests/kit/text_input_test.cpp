// Text-entry fields and the clipboard, driven by injected SDL text, composition and key events:
// the Shift-JIS result, the byte limit, the filters, editing keys, Enter and Esc, paste and the IME.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/test.h"

namespace {

// Typed and clipboard text is UTF-8; the test's ordinary literals are Shift-JIS.
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class KitTextFields : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(KitTestBegin(KitTestOptions{}), 0);
        ASSERT_EQ(KitStartup(), 0);
    }
    void TearDown() override { KitTestEnd(); }

    static void Pump() { ASSERT_EQ(KitPumpMessages(), 0); }
    static void Type(const char* utf8) {
        KitTestTypeText(utf8);
        Pump();
    }
    static void Press(int code) {
        KitTestPressKey(code);
        Pump();
    }
    static std::string Text(int h) {
        char buf[256];
        EXPECT_EQ(KitGetTextInputText(h, buf), 0);
        return buf;
    }
    static int ActiveField(int max_bytes, int cancel = 0, int single = 0, int digits = 0) {
        int h = KitCreateTextInput(max_bytes, cancel, single, digits);
        EXPECT_GT(h, 0);
        EXPECT_EQ(KitActivateTextInput(h), 0);
        return h;
    }
};

TEST_F(KitTextFields, TypedTextFinishesWithEnterAsShiftJis) {
    int h = ActiveField(20);
    EXPECT_EQ(KitTextInputState(h), 0);
    Type(U8(u8"ドール"));
    Type(U8(u8"の名前ab"));
    EXPECT_EQ(KitTextInputState(h), 0);
    Press(kKeyEnter);
    EXPECT_EQ(KitTextInputState(h), 1);
    EXPECT_EQ(Text(h), "ドールの名前ab");
    Type("zz");
    EXPECT_EQ(Text(h), "ドールの名前ab") << "a finished field is no longer active";

    // A long text arrives in several SDL events and still comes out whole.
    int g = ActiveField(200);
    Type(U8(u8"あいうえおかきくけこさしすせそたちつてと"));
    EXPECT_EQ(Text(g), "あいうえおかきくけこさしすせそたちつてと");
}

TEST_F(KitTextFields, TheByteLimitNeverSplitsACharacter) {
    struct Row {
        int max_bytes;
        const char8_t* typed;
        const char* kept;
    };
    const Row rows[] = {
        {5, u8"あいう", "あい"},  // 4 bytes: the fifth byte would be half of the next character
        {4, u8"abcあ", "abc"},
        {5, u8"abcあ", "abcあ"},
        {1, u8"あa", ""},  // insertion stops at the first character that does not fit
    };
    for (const Row& row : rows) {
        int h = ActiveField(row.max_bytes);
        Type(U8(row.typed));
        EXPECT_EQ(Text(h), row.kept) << "row " << (&row - rows);
        KitDeleteTextInput(h);
    }
    // After a refused double-byte character a single-byte one still fills the last byte.
    int h = ActiveField(4);
    Type(U8(u8"abcあ"));
    Type("d");
    EXPECT_EQ(Text(h), "abcd");

    // Text set by the game is cut to the limit, and reading cuts to the buffer, both on boundaries.
    EXPECT_EQ(KitSetTextInputText(h, "あいう"), 0);
    EXPECT_EQ(Text(h), "あい");
    char small[4];
    EXPECT_EQ(KitGetTextInputText(h, small), 0);
    EXPECT_STREQ(small, "あ");
}

TEST_F(KitTextFields, FiltersDropRefusedCharacters) {
    struct Row {
        int single, digits;
        const char8_t* typed;
        const char* kept;
    };
    const Row rows[] = {
        {0, 0, u8"a😀b한c", "abc"},      // CP932 cannot hold them
        {0, 0, u8"a\tb\x7f", "ab"},       // controls
        {0, 0, u8"①ｱ〜", "①ｱ〜"},         // NEC specials, half-width katakana, the wave dash
        {0, 1, u8"12a３4", "124"},        // digits only: full-width digits are refused too
        {1, 0, u8"aあｱ1", "aｱ1"},        // single-byte only keeps half-width katakana
    };
    for (const Row& row : rows) {
        int h = ActiveField(30, 0, row.single, row.digits);
        Type(U8(row.typed));
        EXPECT_EQ(Text(h), row.kept) << "row " << (&row - rows);
        KitDeleteTextInput(h);
    }
}

TEST_F(KitTextFields, EditingKeysMoveByWholeCharacters) {
    int h = ActiveField(30);
    Type(U8(u8"aあb"));
    Press(kKeyLeft);
    Press(kKeyBackspace);  // removes both bytes of the double-byte character
    EXPECT_EQ(Text(h), "ab");
    Press(kKeyHome);
    Press(kKeyDelete);
    EXPECT_EQ(Text(h), "b");
    Press(kKeyEnd);
    Type(U8(u8"ソ表"));  // trail bytes 0x5C
    Press(kKeyLeft);
    Press(kKeyLeft);
    Press(kKeyRight);
    Type("x");
    EXPECT_EQ(Text(h), "bソx表");
    Press(kKeyEnd);
    Press(kKeyBackspace);
    Press(kKeyBackspace);
    EXPECT_EQ(Text(h), "bソ");
    Press(kKeyHome);
    Press(kKeyBackspace);
    Press(kKeyLeft);
    EXPECT_EQ(Text(h), "bソ") << "nothing before the caret";
    Press(kKeyEnd);
    Press(kKeyDelete);
    Press(kKeyRight);
    EXPECT_EQ(Text(h), "bソ") << "nothing after the caret";
}

TEST_F(KitTextFields, EnterFinishesAndEscCancelsOnlyWhenAllowed) {
    struct Row {
        int cancel_allowed, key, state;
    };
    const Row rows[] = {
        {0, kKeyEnter, 1}, {0, kKeyPadEnter, 1}, {1, kKeyEnter, 1}, {1, kKeyEscape, 2}, {0, kKeyEscape, 0},
    };
    for (const Row& row : rows) {
        int h = ActiveField(10, row.cancel_allowed);
        Type("ab");
        Press(row.key);
        EXPECT_EQ(KitTextInputState(h), row.state) << "row " << (&row - rows);
        Type("c");
        EXPECT_EQ(Text(h), row.state == 0 ? "abc" : "ab") << "only an editing field takes text";
        KitDeleteTextInput(h);
    }
    // Activating again edits the kept text from its end.
    int h = ActiveField(10, 1);
    Type("ab");
    Press(kKeyEscape);
    ASSERT_EQ(KitTextInputState(h), 2);
    EXPECT_EQ(KitActivateTextInput(h), 0);
    EXPECT_EQ(KitTextInputState(h), 0);
    Type("c");
    EXPECT_EQ(Text(h), "abc");
    EXPECT_EQ(KitActivateTextInput(-1), 0);
    Type("d");
    EXPECT_EQ(Text(h), "abc") << "-1 deactivates every field";
}

TEST_F(KitTextFields, PasteTakesTheClipboardsFirstLineThroughTheFilters) {
    KitTestSetClipboard(U8(u8"12３4x5\r\n678"));
    int digits = ActiveField(10, 0, 0, 1);
    Press(kKeyV);
    EXPECT_EQ(Text(digits), "") << "V without Ctrl does not paste";
    Press(kKeyV | kKitTestCtrl);
    EXPECT_EQ(Text(digits), "1245");

    KitTestSetClipboard(U8(u8"あいうえ"));
    int limited = ActiveField(5);
    Press(kKeyV | kKitTestCtrl);
    EXPECT_EQ(Text(limited), "あい");
}

TEST_F(KitTextFields, TheImeCompositionOwnsTheKeysUntilItCommits) {
    int h = ActiveField(40);
    Type("ab");
    KitTestCompose(U8(u8"かな"), 2);
    Pump();
    Press(kKeyEnter);
    Press(kKeyBackspace);
    EXPECT_EQ(KitTextInputState(h), 0) << "Enter confirms the composition, not the field";
    EXPECT_EQ(Text(h), "ab") << "the composition is not part of the text";
    Type(U8(u8"仮名"));
    EXPECT_EQ(Text(h), "ab仮名");
    Press(kKeyBackspace);
    EXPECT_EQ(Text(h), "ab仮") << "keys edit again once the composition is committed";
    // A composition longer than one SDL event's 32 bytes arrives whole, and "" ends it.
    KitTestCompose(U8(u8"ながいながいへんかんちゅうのもじれつ"), 0);
    Pump();
    Press(kKeyEnter);
    EXPECT_EQ(KitTextInputState(h), 0);
    KitTestCompose("", 0);
    Pump();
    Press(kKeyEnter);
    EXPECT_EQ(KitTextInputState(h), 1);
}

TEST_F(KitTextFields, ClipboardRoundTripInShiftJis) {
    char buf[16] = "junk";
    EXPECT_EQ(KitClipboardText(nullptr), -1) << "no text yet";
    EXPECT_EQ(KitClipboardText(buf), -1);
    EXPECT_STREQ(buf, "");

    KitTestSetClipboard(U8(u8"あいう①"));
    EXPECT_EQ(KitClipboardText(nullptr), 9);
    EXPECT_EQ(KitClipboardText(buf), 9);
    EXPECT_STREQ(buf, "あいう①");
    char small[4];
    EXPECT_EQ(KitClipboardText(small), 9) << "the size of the whole text";
    EXPECT_STREQ(small, "あ") << "cut on a character boundary";

    KitTestSetClipboard(U8(u8"a😀b"));
    EXPECT_EQ(KitClipboardText(buf), 3);
    EXPECT_STREQ(buf, "ab") << "characters CP932 cannot hold are dropped";
}

TEST_F(KitTextFields, BadHandlesAndArgumentsFail) {
    EXPECT_EQ(KitCreateTextInput(0, 0, 0, 0), -1);
    int h = KitCreateTextInput(8, 0, 0, 0);
    ASSERT_GT(h, 0);
    EXPECT_EQ(KitSetTextInputText(h, nullptr), -1);
    EXPECT_EQ(KitReleaseHandle(h), 0);
    EXPECT_EQ(KitTextInputState(h), -1);
    EXPECT_EQ(KitActivateTextInput(h), -1);
    EXPECT_EQ(KitDeleteTextInput(h), -1);
    char buf[8] = "junk";
    EXPECT_EQ(KitGetTextInputText(h, buf), -1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(KitDrawTextInput(h, 0, 0), -1);
    EXPECT_EQ(KitSetTextInputFont(12345), -1);
    EXPECT_EQ(KitSetTextInputBlink(10), 0);
}

}  // namespace
