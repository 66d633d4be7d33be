// The name input: which names pass the check, the scene's steps with a scripted text field (errors,
// confirmation, going back, leaving), and a single Enter through the kit's real field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/name_input.h"
#include "app/talk_window.h"
#include "kit/input.h"
#include "kit/text.h"
#include "shell_scene_fixture.h"

namespace {

// The cases show the rules: a name must be non-empty, hold no percent byte or backslash, not start
// with a half- or full-width space, hold no control byte or cut double-byte end, and count at most
// 10 characters, with each double-byte pair counting as one; null is refused.
TEST(NameCheck, ValidNames) {
    // ten_wide is 20 bytes but only 10 characters; one more makes 11.
    std::string ten_wide;
    for (int i = 0; i < 10; ++i) ten_wide += "人";
    struct Case {
        std::string name;
        bool valid;
        const char* what;
    };
    const Case cases[] = {
        {"", false, "empty"},
        {"%a", false, "percent first"},
        {"a%", false, "percent later"},
        {"\\x", false, "backslash"},
        {" ab", false, "leading space"},
        {"\x81\x40" "ab", false, "leading full-width space"},
        {"abcdefghijk", false, "11 characters"},
        {ten_wide + "人", false, "11 double-byte characters"},
        {"ab\x83", false, "a cut double-byte character at the end"},
        {"a\nb", false, "a control byte"},
        {"a", true, "one character"},
        {"abcdefghij", true, "10 characters"},
        {ten_wide, true, "10 double-byte characters (20 bytes)"},
        {"\x83\x5C", true, "ソ: its trail byte 0x5C is no backslash"},
        {"\x83\x5C" "l", true, "ソl"},
        {"a b", true, "an inner space"},
        {"\x81\x93", true, "a full-width percent sign is a character like any other"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidName(c.name.c_str()), c.valid) << c.what;
    EXPECT_FALSE(IsValidName(nullptr));
}

// A text field the test controls.
struct FakeField {
    int handle = 7;
    int state = 0;
    std::string text;
    int activations = 0;
    int deletions = 0;
    // active keeps the last handle passed to activate_field, so a closed scene leaves -1 here,
    // while activations counts only positive handles.
    int active = 0;
};
// The hooks are lambdas without captures, so they reach the test's state through these
// function-local statics, which SetUp resets.
FakeField& Field() {
    static FakeField f;
    return f;
}
std::vector<std::string>& PlayerNames() {
    static std::vector<std::string> names;
    return names;
}

// SetUp replaces every field hook of the default table with a fake; TearDown restores the defaults
// and input_disabled because both are globals shared with later tests.
class NameInputFlow : public scene_test::ShellSceneTest {
protected:
    void SetUp() override {
        StartKit(false);
        Field() = FakeField{};
        PlayerNames().clear();
        name_input = NameInputScene{};
        name_input_hooks = kDefaultNameInputHooks;
        name_input_hooks.create_field = [](int, int, int, int) { return Field().handle; };
        name_input_hooks.set_field_text = [](int, const char* t) {
            Field().text = t;
            return 0;
        };
        name_input_hooks.activate_field = [](int h) {
            Field().active = h;
            if (h > 0) {
                ++Field().activations;
                Field().state = 0;
            }
            return 0;
        };
        name_input_hooks.field_state = [](int) { return Field().state; };
        name_input_hooks.get_field_text = [](int, char* buf, int size) {
            std::snprintf(buf, static_cast<std::size_t>(size), "%s", Field().text.c_str());
            return 0;
        };
        name_input_hooks.delete_field = [](int) {
            ++Field().deletions;
            return 0;
        };
        name_input_hooks.play_se = scene_test::RecordSound;
        name_input_hooks.set_player_name = [](const char* n) { PlayerNames().push_back(n); };
        // The scene reads this confirmation text, and the \t in it is replaced by the name, as the
        // confirm string "「リン」でいい？" shows.
        WriteFile("dat\\vh_dat1\\common\\message\\TextInputCheckMessage.txt", "「\\t」でいい？\r\n");
    }
    void TearDown() override {
        name_input_hooks = kDefaultNameInputHooks;
        input_disabled = 0;
        ShellSceneTest::TearDown();
    }
    void Frame(std::initializer_list<int> keys = {}) {
        Input(keys);
        RunNameInputScene();
        EndFrame();
    }
    void Open(std::uint8_t mode, const char* initial = nullptr) {
        OpenNameInput(initial, mode, SceneField);
        scene_id = SceneNameInput;
        // Runs up to 40 frames until the field is being edited, stopping early if the scene has
        // already left.
        for (int i = 0; i < 40 && name_input.state != kNameEditing && scene_id == SceneNameInput; ++i) Frame();
    }
    void Finish(const std::string& text) {
        Field().text = text;
        // State 1 makes the next frame read the field as finished and take its text.
        Field().state = 1;
        Frame();
    }
};

TEST_F(NameInputFlow, AnInvalidNameShowsTheErrorForExactly120Frames) {
    Open(kNamePlayer);
    ASSERT_EQ(name_input.state, kNameEditing);
    EXPECT_EQ(input_disabled, 1);
    Finish("%bad");
    EXPECT_EQ(name_input.state, kNameEditing);
    EXPECT_EQ(name_input.error_shown, 1);
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{4});
    // One activation when the scene opens and one when the rejected text is handed back.
    EXPECT_EQ(Field().activations, 2) << "the field is given back for editing";
    EXPECT_STREQ(name_input_text, "") << "a rejected text never becomes the name";
    EXPECT_STRNE(message_arg, "%bad");
    // 119 more frames still show the error; the 120th clears it.
    for (int i = 0; i < 119; ++i) Frame();
    EXPECT_EQ(name_input.error_shown, 1);
    Frame();
    EXPECT_EQ(name_input.error_shown, 0) << "back to the prompt";
}

TEST_F(NameInputFlow, AValidNameIsConfirmedThenEnterLeavesAndNamesThePlayer) {
    Open(kNamePlayer, "ミナ");
    EXPECT_EQ(Field().text, "ミナ") << "the field starts with the initial text";
    Finish("リン");
    EXPECT_EQ(name_input.state, kNameConfirming);
    EXPECT_EQ(input_disabled, 0);
    // Sound 3 marks an accepted name, sound 4 a rejection or a step back.
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{3});
    EXPECT_STREQ(name_input.confirm, "「リン」でいい？");
    EXPECT_STREQ(name_input_text, "リン");
    Frame({kKeyEnter});
    EXPECT_EQ(name_input.state, kNameFadeOut);
    EXPECT_EQ(PlayerNames(), std::vector<std::string>{"リン"});
    // The fade-out ends within 20 frames by handing control to SceneField, the scene given to
    // OpenNameInput.
    for (int i = 0; i < 20 && scene_id == SceneNameInput; ++i) Frame();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(Field().deletions, 1);
    EXPECT_EQ(Field().active, -1) << "no field is left active";
    EXPECT_EQ(input_disabled, 0);
    EXPECT_STREQ(name_input_text, "リン");
}

TEST_F(NameInputFlow, BackspaceReturnsToEditingWithTheTextKept) {
    Open(kNamePlayer);
    Finish("リン");
    ASSERT_EQ(name_input.state, kNameConfirming);
    scene_test::Sounds().clear();
    Frame({kKeyBackspace});
    EXPECT_EQ(name_input.state, kNameEditing);
    EXPECT_EQ(input_disabled, 1);
    EXPECT_EQ(Field().text, "リン");
    EXPECT_EQ(Field().state, 0) << "editing again";
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{4});
}

TEST_F(NameInputFlow, OnlyThePlayersOwnNameIsSet) {
    for (std::uint8_t mode : {kNameDoll, kNameBox}) {
        // The fake field is reset for each mode so counts from the first pass do not carry over.
        Field() = FakeField{};
        Open(mode);
        Finish("ポチ");
        Frame({kKeyEnter});
        EXPECT_EQ(name_input.state, kNameFadeOut) << int(mode);
        EXPECT_STREQ(name_input_text, "ポチ") << int(mode);
        EXPECT_STREQ(message_arg, "ポチ") << int(mode) << ": the events read the nickname there";
        for (int i = 0; i < 20 && scene_id == SceneNameInput; ++i) Frame();
    }
    EXPECT_TRUE(PlayerNames().empty());
}

TEST_F(NameInputFlow, WithoutATextFieldTheSceneLeavesAtOnceWithNoName) {
    // A handle of -1 stands for a field that could not be made; the scene then clears the stale
    // name and leaves on its first frame.
    Field().handle = -1;
    std::strcpy(name_input_text, "old");
    OpenNameInput("x", kNamePlayer, SceneField);
    scene_id = SceneNameInput;
    Frame();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_STREQ(name_input_text, "");
    EXPECT_EQ(input_disabled, 0);
}

TEST_F(NameInputFlow, TheFieldsTextIsCheckedBeforeItIsCopied) {
    Open(kNameDoll);
    // 32 letters are far over 10 characters, so the check fails and nothing reaches
    // name_input_text.
    Finish(std::string(32, 'A'));  // the field's whole 32 bytes
    EXPECT_EQ(name_input.state, kNameEditing);
    EXPECT_STREQ(name_input_text, "");
}

// The kit's own text field: the Enter that finishes it does not also confirm the name.
class NameInputRealField : public scene_test::ShellSceneTest {
protected:
    // Only the sound hook is replaced; the field hooks keep the defaults so the kit's real text
    // field is driven.
    void SetUp() override {
        StartKit(false);
        name_input = NameInputScene{};
        name_input_hooks = kDefaultNameInputHooks;
        name_input_hooks.play_se = scene_test::RecordSound;
    }
    void Frame(std::initializer_list<int> keys = {}) {
        Input(keys);
        RunNameInputScene();
        EndFrame();
    }
};

TEST_F(NameInputRealField, ASingleEnterStopsAtTheConfirmation) {
    OpenNameInput(nullptr, kNamePlayer, SceneField);
    scene_id = SceneNameInput;
    for (int i = 0; i < 40 && name_input.state != kNameEditing; ++i) Frame();
    ASSERT_EQ(name_input.state, kNameEditing);
    KitTestTypeText("Rin");
    // A frame between typing and Enter lets the field take the text first.
    Frame();
    KitTestPressKey(kKeyEnter);
    Frame({kKeyEnter});  // the key is seen by the field and by the game's keys in the same frame
    EXPECT_EQ(name_input.state, kNameConfirming);
    EXPECT_STREQ(name_input_text, "Rin");
    // Enter stays held for two frames and is then released for two, so only a new press after a
    // release can confirm.
    Frame({kKeyEnter});
    Frame({kKeyEnter});
    Frame();
    Frame();
    EXPECT_EQ(name_input.state, kNameConfirming) << "the held Enter does not confirm";
    Frame({kKeyEnter});
    EXPECT_EQ(name_input.state, kNameFadeOut) << "a fresh press does";
}

}  // namespace
