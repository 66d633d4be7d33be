// The pause menu: which icons it offers and where they stand, sliding in and out, leaving for a menu
// scene and coming back, the title question and the save question with a replaceable writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/settings_screen.h"
#include "field/field_scene.h"
#include "field/player.h"
#include "menus/doll_book.h"
#include "menus/doll_menu.h"
#include "menus/item_bag.h"
#include "menus/profile.h"
#include "tests/field/pause_save_fixture.h"

namespace pause_test {
namespace {

// These are key indexes passed to PauseFrame, which returns the sounds started in that frame.
enum : int { kDown = 0, kLeft = 1, kRight = 2, kUp = 3, kMenuKey = 4, kConfirm = 5, kCancel = 6, kPauseKey = 12 };

class PauseMenuTest : public PauseSaveTest {
protected:
    // Opened and slid in: the icons wait for a key.
    void OpenToIcons() {
        OpenPauseMenu();
        // The slide-in needs 11 frames, so 40 leaves room. The ASSERT stops a test that never
        // reaches the icons.
        for (int f = 0; f < 40 && pause_state != kPauseMain; ++f) PauseFrame();
        ASSERT_EQ(pause_state, kPauseMain);
    }
    // The x of every icon drawn, in the order drawn, with the icon it showed.
    static std::vector<std::pair<int, int>> IconsDrawn() {
        // Taking the recorder first drops earlier draws, so only this DrawPauseMenu is read back.
        KitRecorderTake();
        DrawPauseMenu();
        std::vector<std::pair<int, int>> out;
        for (const KitDrawRecord& r : KitRecorderTake())
            for (int i = 0; i < kPauseIcons; ++i)
                if (r.op == KitOp::Rotated && r.handle == pause_images.icons[i])
                    out.push_back({i, static_cast<int>(r.args[0])});
        return out;
    }
};

TEST_F(PauseMenuTest, OfferedIconsCursorAndSpacing) {
    struct Row {
        const char* what;
        bool lead_doll, book_flag;
        int cursor_before, cursor_after;
        std::vector<std::pair<int, int>> icons;  // icon, x: x = (int)((480 + 76) / (n + 1)) * k - 38
    } rows[] = {
        {"no doll, no book: cursor off the doll menu", false, false, 0, 1, {{1, 73}, {2, 184}, {4, 295}, {5, 406}}},
        {"no doll, no book: cursor off the book", false, false, 3, 4, {{1, 73}, {2, 184}, {4, 295}, {5, 406}}},
        {"all six", true, true, 0, 0, {{0, 41}, {1, 120}, {2, 199}, {3, 278}, {4, 357}, {5, 436}}},
        {"all six, cursor kept", true, true, 3, 3, {{0, 41}, {1, 120}, {2, 199}, {3, 278}, {4, 357}, {5, 436}}},
    };
    for (const Row& r : rows) {
        // A lead doll offers icon 0, and event flag 3 offers icon 3, the book.
        if (r.lead_doll) SetParty({12}); else SetParty({});
        SetEventFlag(3, r.book_flag);
        // A cursor on an icon that is not offered moves to the next one that is: 0 becomes 1, and
        // 3 becomes 4.
        pause_cursor = static_cast<std::uint8_t>(r.cursor_before);
        OpenPauseMenu();
        EXPECT_EQ(pause_open, 1) << r.what;
        EXPECT_EQ(pause_state, kPauseSlideIn) << r.what;
        EXPECT_EQ(pause_y, -72) << r.what;
        // For 4 icons, 556 / 5 = 111.2, which truncates to 111, so the icons sit at 73, 184 and so
        // on. For 6 icons, 556 / 7 gives 79, and 79 - 38 = 41.
        EXPECT_EQ(pause_enabled_count, r.icons.size()) << r.what;
        EXPECT_EQ(pause_cursor, r.cursor_after) << r.what;
        EXPECT_EQ(IconsDrawn(), r.icons) << r.what;
    }
}

TEST_F(PauseMenuTest, HelpLinesHaveThePlayersNameAndAMissingLineItsNumber) {
    // "\p" is replaced; the second character of "ソ" is the byte 0x5C and must stay as it is.
    const std::string file = "\\pの人形\r\nソ\\p\r\n\r\n";
    // Lines end in CRLF. The third line is empty, and the file has no fourth, fifth or sixth line.
    WriteGameFile("dat\\vh_dat1\\common\\message\\PauseMessage.txt", mkdata::Bytes(file.begin(), file.end()));
    LoadPauseMessages();
    EXPECT_STREQ(pause_messages[0], "Akiの人形");
    EXPECT_STREQ(pause_messages[1], "ソAki");
    // An empty or missing line becomes NULL followed by its index in three digits.
    EXPECT_STREQ(pause_messages[2], "NULL002");
    EXPECT_STREQ(pause_messages[5], "NULL005");
}

TEST_F(PauseMenuTest, SlidesInSixteenAFrameWhileTheBlackFadesTwentyFourAFrame) {
    screen_fade_alpha = 255;
    OpenPauseMenu();
    std::vector<int> ys, alphas;
    while (pause_state == kPauseSlideIn && ys.size() < 40) {
        PauseFrame();
        ys.push_back(pause_y);
        alphas.push_back(screen_fade_alpha);
    }
    std::vector<int> want_y, want_alpha;
    // y stops at 46 on frame 8, and alpha reaches 0 only on frame 11 (255 - 240 = 15 on frame 10).
    // The slide state lasts until both are done.
    for (int f = 1; f <= 11; ++f) {
        want_y.push_back(std::min(-72 + 16 * f, 46));
        want_alpha.push_back(std::max(255 - 24 * f, 0));
    }
    EXPECT_EQ(ys, want_y);
    EXPECT_EQ(alphas, want_alpha);
    EXPECT_EQ(pause_state, kPauseMain);
}

TEST_F(PauseMenuTest, CancelAndBothPauseKeysSlideTheRowOutAndUnlockThePlayer) {
    for (int key : {kCancel, kMenuKey, kPauseKey}) {
        OpenToIcons();
        player_locked = 1;
        // Each of the three keys plays sound 4 and starts the slide-out.
        EXPECT_EQ(PauseFrame({key}), std::vector<int>{4}) << key;
        EXPECT_EQ(pause_state, kPauseSlideOut) << key;
        int frames = 0;
        while (pause_open && frames < 40) {
            EXPECT_EQ(player_locked, 1) << "still locked while sliding out, key " << key;
            PauseFrame();
            ++frames;
        }
        // 118 pixels at 16 a frame need 7.4 frames, so the slide-out takes 8.
        EXPECT_EQ(frames, 8) << "46 to -72 at 16 a frame, key " << key;
        EXPECT_EQ(pause_y, -72);
        EXPECT_EQ(player_locked, 0);
        EXPECT_EQ(pause_state, kPauseClosed);
    }
}

TEST_F(PauseMenuTest, LeftAndRightSkipIconsNotOffered) {
    SetParty({});
    SetEventFlag(3, false);
    pause_cursor = 0;
    OpenToIcons();
    EXPECT_EQ(pause_cursor, 1);
    // From icon 1, left wraps past the missing icon 0 to icon 5. It plays sound 2, which is the
    // cursor move sound.
    EXPECT_EQ(PauseFrame({kLeft}), std::vector<int>{2});
    EXPECT_EQ(pause_cursor, 5) << "cyclic, over the doll menu";
    PauseFrame({kRight});
    PauseFrame({kRight});
    PauseFrame({kRight});
    EXPECT_EQ(pause_cursor, 4) << "1, 2, then 4 over the book";
}

TEST_F(PauseMenuTest, EachIconOpensItsSceneAfterBlackAndSevenFramesAndTheMenuSlidesInAgain) {
    struct Row {
        int icon;
        int scene;
    } rows[] = {{0, SceneDollMenu}, {1, SceneItemBag}, {2, SceneProfile}, {3, SceneDollBook}, {5, SceneSettings}};
    // Two dolls and book flag 3 make all six icons available. Icon 4 is covered by the save tests.
    SetParty({12, 13});
    SetEventFlag(3, true);
    for (const Row& r : rows) {
        scene_id = SceneField;
        screen_fade_alpha = 0;
        pause_cursor = static_cast<std::uint8_t>(r.icon);
        OpenToIcons();
        // Confirming an icon plays sound 3 and starts leaving the field.
        EXPECT_EQ(PauseFrame({kConfirm}), std::vector<int>{3}) << r.icon;
        EXPECT_EQ(pause_state, kPauseLeaving);
        int black_at = -1, switched_at = -1;
        for (int f = 1; f <= 40 && scene_id == SceneField; ++f) {
            PauseFrame();
            if (black_at < 0 && screen_fade_alpha == 255) black_at = f;
            if (scene_id != SceneField) switched_at = f;
        }
        // The scene changes 7 frames after the screen is fully black, on frame 18.
        EXPECT_EQ(black_at, 11) << r.icon;
        EXPECT_EQ(switched_at, black_at + 7) << r.icon;
        EXPECT_EQ(scene_id, r.scene) << r.icon;
        EXPECT_EQ(pause_state, kPauseSlideIn) << r.icon;
        switch (r.icon) {
            case 0:
                EXPECT_EQ(doll_menu.kind, 0);
                EXPECT_EQ(doll_menu.cancel_allowed, 1);
                EXPECT_EQ(doll_menu.return_scene, SceneField);
                EXPECT_EQ(doll_menu.time_limited, 0);
                // The doll menu gets a copy of all six party slots.
                for (int i = 0; i < 6; ++i) EXPECT_EQ(menu_party[i], GetPartyDoll(i)) << i;
                break;
            case 1:
                EXPECT_EQ(item_bag.return_scene, SceneField);
                EXPECT_EQ(item_bag.mode, 0);
                break;
            case 2: EXPECT_EQ(profile.frame.return_scene, SceneField); break;
            case 3:
                EXPECT_EQ(doll_book.book_mode, 0);
                EXPECT_EQ(doll_book.return_scene, SceneField);
                break;
            default: EXPECT_EQ(settings_screen.return_scene, SceneField); break;
        }
        // The field runs again: the cover lifts and the icons wait again.
        scene_id = SceneField;
        for (int f = 0; f < 11; ++f) PauseFrame();
        EXPECT_EQ(screen_fade_alpha, 0);
        EXPECT_EQ(pause_state, kPauseMain) << r.icon;
        EXPECT_EQ(pause_y, 46);
        EXPECT_EQ(pause_open, 1);
    }
}

TEST_F(PauseMenuTest, AMenuLeftWithThePauseKeyClosesThePauseMenuOnReturn) {
    pause_cursor = 5;
    OpenToIcons();
    PauseFrame({kConfirm});
    while (scene_id == SceneField) PauseFrame();
    // The menu scene has already switched away here. Setting the flag makes the return to the
    // field close the menu instead of showing the icons.
    pause_close_requested = 1;  // what the settings screen does when left with the pause key
    scene_id = SceneField;
    KitRecorderTake();
    DrawPauseMenu();
    EXPECT_TRUE(KitRecorderTake().empty()) << "nothing of the menu is drawn once it is to close";
    player_locked = 1;
    // The close finishes within 12 frames: the 8-frame slide-out, followed by the unlock.
    for (int f = 0; f < 12 && pause_open; ++f) PauseFrame();
    EXPECT_EQ(pause_open, 0);
    EXPECT_EQ(player_locked, 0);
    EXPECT_EQ(pause_y, -72);
}

TEST_F(PauseMenuTest, TheLowerRowsButtonsTypeTheirOwnHelpLines) {
    // Typed out within a few frames; the window then holds that line alone.
    const auto typed = [this](const std::string& line) {
        for (int f = 0; f < 120 && MessageText() != line; ++f) PauseFrame();
        return MessageText();
    };
    const std::string close = "メニューを 閉じます。", end = "タイトル画面に 戻ります。";
    OpenToIcons();
    // The icon's help line is the message at the cursor's index.
    const std::string icon = pause_messages[pause_cursor];
    ASSERT_FALSE(icon.empty());
    EXPECT_EQ(typed(icon), icon);
    PauseFrame({kDown});
    EXPECT_EQ(pause_end_chosen, 0);
    EXPECT_EQ(typed(close), close) << "close is chosen first";
    PauseFrame({kLeft});
    EXPECT_EQ(typed(end), end);
    PauseFrame({kLeft});
    // Left on end does not start the typing again.
    EXPECT_EQ(MessageText(), end) << "choosing end again leaves its line as it stands";
    PauseFrame({kRight});
    EXPECT_EQ(typed(close), close);
    PauseFrame({kUp});
    EXPECT_EQ(typed(icon), icon) << "back on the icons, the icon's line again";
}

TEST_F(PauseMenuTest, EndThenYesFadesToTheTitleAndNoReturnsToTheIcons) {
    OpenToIcons();
    // Down moves to the lower row, which plays sound 2. Left then selects end.
    EXPECT_EQ(PauseFrame({kDown}), std::vector<int>{2});
    EXPECT_EQ(pause_lower_row, 1);
    PauseFrame({kLeft});
    EXPECT_EQ(pause_end_chosen, 1);
    // Confirming end plays sound 4, not the sound 3 that icons play.
    EXPECT_EQ(PauseFrame({kConfirm}), std::vector<int>{4});
    EXPECT_EQ(pause_state, kPauseTitleDialogue);
    // Step 1 is the question, typed and waiting for yes or no.
    for (int f = 0; f < 30 && pause_step == 0; ++f) PauseFrame();
    ASSERT_EQ(pause_step, 1);
    EXPECT_EQ(pause_yes_no, 1) << "the question starts on no";
    EXPECT_NE(MessageText().find("タイトルに戻りますか？"), std::string::npos);

    // No: back to the icons.
    EXPECT_EQ(PauseFrame({kConfirm}), std::vector<int>{4});
    PauseFrame();
    EXPECT_EQ(pause_state, kPauseMain);
    EXPECT_EQ(pause_step, 0);

    // End again, then yes.
    PauseFrame({kConfirm});
    for (int f = 0; f < 30 && pause_step == 0; ++f) PauseFrame();
    // Up moves from no (1) to yes (0).
    PauseFrame({kUp});
    EXPECT_EQ(pause_yes_no, 0);
    EXPECT_EQ(PauseFrame({kConfirm}), std::vector<int>{3});
    int black_at = -1, title_at = -1;
    for (int f = 1; f <= 40 && scene_id == SceneField; ++f) {
        PauseFrame();
        if (black_at < 0 && screen_fade_alpha == 255) black_at = f;
        if (scene_id == SceneTitle) title_at = f;
    }
    // Going to the title follows the same timing as an icon's scene: black on frame 11, then 7
    // frames more.
    EXPECT_EQ(black_at, 11);
    EXPECT_EQ(title_at, black_at + 7);
    EXPECT_EQ(pause_state, kPauseSlideIn);
}

class PauseSave : public PauseMenuTest {
protected:
    void AskToSave() {
        // Cursor 4 is the save icon. Unlike the title question, the save question starts on yes.
        pause_cursor = 4;
        OpenToIcons();
        EXPECT_EQ(PauseFrame({kConfirm}), std::vector<int>{3});
        ASSERT_EQ(pause_state, kPauseSaveDialogue);
        for (int f = 0; f < 30 && pause_step == 0; ++f) PauseFrame();
        ASSERT_EQ(pause_step, 1);
        EXPECT_EQ(pause_yes_no, 0);
        EXPECT_NE(MessageText().find("今の状態を記録しますか？"), std::string::npos);
    }
    // Frames from the confirm of yes until the result sound; the sound.
    std::pair<int, int> SaveUntilResultSound() {
        EXPECT_EQ(PauseFrame({kConfirm}), std::vector<int>{3});
        SettleWriter();
        for (int f = 1; f <= 200; ++f) {
            const std::vector<int> se = PauseFrame();
            if (!se.empty()) return {f, se[0]};
        }
        return {-1, 0};
    }
};

TEST_F(PauseSave, NoOrCancelReturnsWithoutSaving) {
    for (int key : {kDown, kCancel}) {
        AskToSave();
        if (key == kDown) {
            // Down moves from yes to no before the confirm.
            PauseFrame({kDown});
            EXPECT_EQ(PauseFrame({kConfirm}), std::vector<int>{4});
        } else {
            EXPECT_EQ(PauseFrame({kCancel}), std::vector<int>{4});
        }
        PauseFrame();
        EXPECT_EQ(pause_state, kPauseMain) << key;
        EXPECT_EQ(writer_runs, 0) << key;
        EXPECT_EQ(save_thread, 0) << key;
        // The writer never ran and nothing was written, whether the player chose no or cancelled.
        EXPECT_TRUE(SaveFileBytes().empty()) << key;
        // The menu is closed and run down so the next key starts from a closed menu.
        PauseFrame({kCancel});
        while (pause_open) PauseFrame();
    }
}

TEST_F(PauseSave, YesSavesTheLivePositionsWaitsAndShowsTheCompletionFor31Frames) {
    // player_x is zeroed first, so the 7 can only come from the field's live cell.
    player_state.player_x = 0;
    field_player.cell = {7.0f, 9.0f};
    AskToSave();
    const auto [frames, se] = SaveUntilResultSound();
    EXPECT_EQ(se, 7);
    EXPECT_EQ(frames, 23 + 33) << "the saving text's 23 characters, one a frame, then it stays 33 frames";
    EXPECT_EQ(writer_runs, 1);
    EXPECT_EQ(save_thread, 0) << "the writer was waited for";
    EXPECT_EQ(static_cast<int>(player_state.player_x), 7) << "the field's live position went into the save";
    EXPECT_EQ(static_cast<int>(player_state.player_y), 9);
    EXPECT_FALSE(SaveFileBytes().empty());
    int shown = 0;
    while (pause_state == kPauseSaveDialogue && shown < 100) {
        PauseFrame();
        ++shown;
        // Step 3 with a wait left is while the completion text is on screen.
        if (pause_step == 3 && pause_wait > 0) {
            EXPECT_NE(MessageText().find("記録が完了しました！"), std::string::npos);
        }
    }
    EXPECT_EQ(shown, 10 + 32) << "the text's 10 characters, 31 frames of the whole text, then back to the icons";
    EXPECT_EQ(pause_state, kPauseMain);
}

TEST_F(PauseSave, TheSavingTextStaysUntilTheWriterHasEnded) {
    // Holding the writer keeps it running until the test releases it.
    writer_held = true;
    AskToSave();
    PauseFrame({kConfirm});
    // Step 2 lasts as long as the writer runs, with no sound.
    for (int f = 0; f < 60; ++f) EXPECT_TRUE(PauseFrame().empty()) << "no result while the writer runs";
    EXPECT_EQ(pause_step, 2);
    writer_held = false;
    SettleWriter();
    // The result sound comes on the first frame after the writer has been released and settled.
    EXPECT_EQ(PauseFrame(), std::vector<int>{7});
    EXPECT_EQ(pause_step, 3);
}

TEST_F(PauseSave, AFailedWriteSaysSoAndLeavesThePreviousSave) {
    const std::string previous = "an earlier save";
    WriteGameFile("save\\vornhal.sav", mkdata::Bytes(previous.begin(), previous.end()));
    // The replaceable writer is swapped for one that fails.
    save_writer_function = FailingWriter;
    AskToSave();
    const auto [frames, se] = SaveUntilResultSound();
    // Sound 5 marks the failure. The timing is the same as a successful save.
    EXPECT_EQ(se, 5);
    EXPECT_EQ(frames, 23 + 33);
    for (int f = 0; f < 20 && pause_wait == 0; ++f) PauseFrame();  // typed
    EXPECT_NE(MessageText().find("記録できませんでした。"), std::string::npos);
    EXPECT_EQ(MessageText().find("記録が完了しました！"), std::string::npos);
    // The earlier bytes are still in the file.
    EXPECT_EQ(SaveFileBytes(), previous);
}

TEST_F(PauseMenuTest, EnteringTheFieldResetsTheMenu) {
    pause_open = 1;
    pause_state = kPauseMain;
    pause_cursor = 3;
    std::fill(std::begin(pause_enabled), std::end(pause_enabled), 1);
    EnterMap();
    EXPECT_EQ(pause_open, 0);
    EXPECT_EQ(pause_state, kPauseClosed);
    EXPECT_EQ(pause_cursor, 0);
    const std::vector<int> enabled(std::begin(pause_enabled), std::end(pause_enabled));
    // After EnterMap, every icon but 0 is marked offered.
    EXPECT_EQ(enabled, (std::vector<int>{0, 1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace pause_test
