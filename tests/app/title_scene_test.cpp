// The opening movie and the title: skipping and ending the movie, the title's menu, its attract loop
// and start of play, the numbers of its animation, the logo's shine kept inside the letters, and the
// cut the title draws its picture under, off again whichever way it hands over.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "app/settings.h"
#include "app/settings_screen.h"
#include "app/title_scene.h"
#include "data/save_file.h"
#include "kit/file.h"
#include "kit/input.h"
#include "shell_scene_fixture.h"

namespace {

struct FakeWorld {
    int movie_playing = 1;
    std::vector<int> movie_volumes;
    int movie_plays = 0, movie_pauses = 0;
    int bgm_playing = 0;
    struct Request { int id, loop, from_top; };
    std::vector<Request> bgm_requests;
    int games_loaded = 0;
    int continue_result = 0;  // what the continue reports (a ContinueResult)
    int new_games = 0;
};
FakeWorld& World() {
    static FakeWorld w;
    return w;
}

class TitleTest : public scene_test::ShellSceneTest {
protected:
    void SetUp() override { Begin(false); }
    void Begin(bool sample_data, KitRecordMode mode = KitRecordMode::RecordOnly) {
        StartKit(sample_data, mode);
        World() = FakeWorld{};
        title_hooks = kDefaultTitleHooks;
        title_hooks.play_se = scene_test::RecordSound;
        title_hooks.request_bgm = [](int id, int loop, int from_top) { World().bgm_requests.push_back({id, loop, from_top}); };
        title_hooks.is_bgm_playing = [](int) { return World().bgm_playing; };
        title_hooks.load_or_new_game = [] {
            ++World().games_loaded;
            return World().continue_result;
        };
        title_hooks.new_game = [] { ++World().new_games; };
        title_hooks.play_movie = [](int, int, int) { ++World().movie_plays; return 0; };
        title_hooks.pause_movie = [](int, int) { ++World().movie_pauses; return 0; };
        title_hooks.is_movie_playing = [](int) { return World().movie_playing; };
        title_hooks.set_movie_volume = [](int v, int) { World().movie_volumes.push_back(v); return 0; };
        title_screen = TitleScreen{};
        settings_screen = SettingsScreen{};
        opening_movie = 0;
        opening_state = 0;
        opening_cover_alpha = 0;
        settings_block.bgm_volume_percent = 30;  // music level 76.5
    }
    void TearDown() override {
        title_hooks = kDefaultTitleHooks;
        ShellSceneTest::TearDown();
    }
    void OpeningFrame(std::initializer_list<int> keys = {}) {
        Input(keys);
        RunOpeningScene();
        EndFrame();
    }
    int TitleFrame(std::initializer_list<int> keys = {}) {
        Input(keys);
        const int r = RunTitleScene();
        EndFrame();
        return r;
    }
    // From a fresh title to its menu, the title music seen playing on the way.
    void ToMenu() {
        scene_id = SceneTitle;
        World().bgm_playing = 1;
        for (int i = 0; i < 40 && title_screen.state != kTitleMenu; ++i) TitleFrame();
        ASSERT_EQ(title_screen.state, kTitleMenu);
    }
    // Frames until the title leaves the fade-out (at most 40).
    void ThroughFadeOut() {
        for (int i = 0; i < 40 && title_screen.state == kTitleFadeOut; ++i) TitleFrame();
    }
};

TEST_F(TitleTest, SkippingTheOpeningFadesPictureAndSoundOverTwentyTwoFrames) {
    scene_id = SceneOpening;
    OpeningFrame();
    EXPECT_EQ(opening_state, 0) << "the movie is queued first";
    OpeningFrame();
    ASSERT_EQ(opening_state, 1);
    EXPECT_EQ(World().movie_plays, 1);
    ASSERT_EQ(World().movie_volumes, std::vector<int>{76}) << "the settings' music level, truncated";
    for (int i = 0; i < 10; ++i) OpeningFrame();
    EXPECT_EQ(opening_state, 1) << "the movie plays on";
    OpeningFrame({kKeyZ});
    ASSERT_EQ(opening_state, 3);
    int frames = 0;
    while (opening_state == 3 && frames < 40) {
        OpeningFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 22);
    EXPECT_EQ(opening_state, 2);
    const std::vector<int>& v = World().movie_volumes;
    ASSERT_EQ(v.size(), 23u);
    struct Row { std::size_t call; int cover, volume; };
    for (const Row& r : {Row{1, 12, 72}, Row{21, 252, 0}, Row{22, 255, 0}})
        EXPECT_EQ(v[r.call], r.volume) << "cover " << r.cover;
    for (std::size_t i = 1; i < v.size(); ++i)
        EXPECT_EQ(v[i], static_cast<int>(76.5f * (255 - std::min<int>(12 * static_cast<int>(i), 255)) / 255.0f));

    OpeningFrame();
    EXPECT_EQ(scene_id, SceneTitle);
    EXPECT_EQ(World().movie_pauses, 1);
    EXPECT_EQ(title_screen.state, kTitleReset);
    EXPECT_EQ(title_screen.fade_alpha, 255);
    EXPECT_EQ(title_screen.white_fade, 1);
    EXPECT_EQ(opening_movie, 0);
}

TEST_F(TitleTest, AMovieThatFailedToLoadGoesStraightToTheTitle) {
    title_hooks = kDefaultTitleHooks;  // the kit's own movie calls, with a failed handle
    title_hooks.play_se = scene_test::RecordSound;
    opening_movie = -1;
    scene_id = SceneOpening;
    int frames = 0;
    while (scene_id == SceneOpening && frames < 10) {
        OpeningFrame();
        ++frames;
    }
    EXPECT_EQ(scene_id, SceneTitle);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(title_screen.white_fade, 1);
}

TEST_F(TitleTest, TheMusicEndingUntouchedStartsTheAttractLoop) {
    ToMenu();
    ASSERT_FALSE(World().bgm_requests.empty());
    EXPECT_EQ(World().bgm_requests[0].id, 3);
    EXPECT_EQ(World().bgm_requests[0].loop, 0) << "the title music plays once";
    TitleFrame();
    EXPECT_EQ(title_screen.state, kTitleMenu);
    World().bgm_playing = 0;
    TitleFrame();
    EXPECT_EQ(title_screen.state, kTitleFadeOut);
    EXPECT_EQ(title_screen.next_scene, SceneLoadTitle);
    EXPECT_EQ(title_screen.keep_images, 1);
    EXPECT_EQ(World().bgm_requests.back().id, 0);
    ThroughFadeOut();
    TitleFrame();
    EXPECT_EQ(scene_id, SceneLoadTitle);
    EXPECT_NE(title_screen.cloud_canvas, 0) << "the images stay for the loop";
}

TEST_F(TitleTest, MusicThatNeverPlayedDoesNotEndTheMenu) {
    scene_id = SceneTitle;
    World().bgm_playing = 0;  // as with a missing or broken music file
    for (int i = 0; i < 200; ++i) TitleFrame();
    EXPECT_EQ(title_screen.state, kTitleMenu);
}

TEST_F(TitleTest, StartLoadsTheGameAndReturnsEightOnceAfterThirtyBlackFrames) {
    ToMenu();
    scene_test::Sounds().clear();
    EXPECT_EQ(TitleFrame({kKeyZ}), SceneTitle);
    EXPECT_EQ(title_screen.next_scene, SceneField);
    EXPECT_EQ(World().games_loaded, 1);
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{1});
    EXPECT_EQ(World().bgm_requests.back().id, 0);
    EXPECT_EQ(World().bgm_requests.back().loop, 1);
    ThroughFadeOut();
    ASSERT_EQ(title_screen.state, kTitleLeave);
    TitleFrame();
    ASSERT_EQ(title_screen.state, kTitleWait);
    EXPECT_EQ(title_screen.cloud_canvas, 0) << "the title's images are freed";
    int waited = 0;
    int r = SceneTitle;
    while ((r = TitleFrame()) == SceneTitle && waited < 100) ++waited;
    EXPECT_EQ(waited, 30);
    EXPECT_EQ(r, SceneField);
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(title_screen.state, kTitleReset);
}

// A save that cannot be read: the title stays with the notice open and the menu waiting; reading on
// reaches the question, whose "no" (the cursor's start, and cancel) closes it, and only "yes" starts a
// new game, by the start's own road.
TEST_F(TitleTest, AnUnreadableSaveKeepsTheTitleAndOnlyAChosenNewGameLeavesIt) {
    // A key pressed for one frame and let go for two.
    auto tap = [this](int key) {
        TitleFrame({key});
        TitleFrame();
        TitleFrame();
    };
    auto read_on = [&] {
        for (int i = 0; i < 5 && title_screen.notice == kNoticeMessage; ++i) tap(kKeyZ);
    };
    World().continue_result = kContinueUnreadable;
    ToMenu();
    scene_test::Sounds().clear();
    EXPECT_EQ(TitleFrame({kKeyZ}), SceneTitle);
    TitleFrame();
    TitleFrame();
    EXPECT_EQ(World().games_loaded, 1);
    EXPECT_EQ(title_screen.state, kTitleMenu) << "the title stays";
    EXPECT_EQ(title_screen.notice, kNoticeMessage);
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{4});
    read_on();
    ASSERT_EQ(title_screen.notice, kNoticeQuestion);
    EXPECT_EQ(title_screen.notice_cursor, 1) << "no is offered first";
    World().bgm_playing = 0;  // the music ends while the question waits: no attract loop
    tap(kKeyDown);
    EXPECT_EQ(title_screen.state, kTitleMenu);
    World().bgm_playing = 1;
    tap(kKeyZ);
    EXPECT_EQ(title_screen.notice, kNoticeNone) << "no closes the notice";
    EXPECT_EQ(title_screen.state, kTitleMenu);
    EXPECT_EQ(World().new_games, 0);

    tap(kKeyZ);  // start again: the notice again
    ASSERT_EQ(title_screen.notice, kNoticeMessage);
    read_on();
    tap(kKeyX);
    EXPECT_EQ(title_screen.notice, kNoticeNone) << "cancel says no";
    EXPECT_EQ(World().new_games, 0);

    tap(kKeyZ);
    read_on();
    tap(kKeyUp);
    EXPECT_EQ(title_screen.notice_cursor, 0);
    scene_test::Sounds().clear();
    TitleFrame({kKeyZ});
    EXPECT_EQ(World().new_games, 1) << "yes starts a new game";
    EXPECT_EQ(World().games_loaded, 3) << "and loads nothing more";
    EXPECT_EQ(title_screen.next_scene, SceneField);
    EXPECT_EQ(title_screen.state, kTitleFadeOut);
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{1});
}

// The notice's first and third lines name the kind of fault, and the question's last line what becomes
// of the save: kept under another name, kept under the name given where the game's data may be at
// fault (the name the move aside will take), or nothing saved while the key table is unsound.
TEST_F(TitleTest, TheUnreadableSaveNoticeNamesTheKindOfFault) {
    struct Row {
        int fault;
        const char* first;
        const char* cause;
        const char* after;  // the question's lines after its first
    } rows[] = {
        {kSaveFaultOpen, "記録のファイルを開けませんでした。", "ファイルの権限や置き場所を確かめてください。",
         "前の記録は別の名前にして残します。|"},
        {kSaveFaultDamaged, "記録が壊れていて読み込めませんでした。", "途中で切れたか、書き換わっています。",
         "前の記録は別の名前にして残します。|"},
        {kSaveFaultVersion, "別の版の記録のため読み込めませんでした。", "この版のゲームでは読めない記録です。",
         "前の記録は別の名前にして残します。|"},
        {kSaveFaultGameData, "記録を読み込めませんでした。", "ゲームのデータが欠けているか壊れています。",
         "ゲームのデータを直すまで記録はできません。|"},
        {kSaveFaultSaveOrGameData, "記録を読み込めませんでした。", "記録かゲームのデータが壊れたようです。",
         "前の記録は次の名前で残します。|vornhal.sav.unreadable2"},
        {kSaveFaultMap, "記録の場所のマップを表示できません。", "マップのデータがないか、壊れています。",
         "前の記録は次の名前で残します。|vornhal.sav.unreadable2"},
    };
    // A save kept aside before: the next one takes the next free name.
    ASSERT_EQ(KitCreateDirectory("save"), 0);
    ASSERT_EQ(KitWriteFileAtomic("save\\vornhal.sav.unreadable", "x", 1), 0);
    static int fault = 0;
    title_hooks.save_fault = [] { return fault; };
    World().continue_result = kContinueUnreadable;
    auto lines = [] {
        std::string text;
        for (int k = 0; k < kMessageLineCount; ++k) text += std::string(message_window.lines + k * kMessageLineBytes) + "|";
        return text;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        fault = row.fault;
        title_screen = TitleScreen{};
        ToMenu();
        TitleFrame({kKeyZ});
        ASSERT_EQ(title_screen.notice, kNoticeMessage);
        for (int i = 0; i < 200 && title_screen.notice_step != 2; ++i) TitleFrame();
        EXPECT_EQ(lines(), std::string(row.first) + "|記録は消さずに、そのまま残してあります。|" + row.cause + "|");
        for (int i = 0; i < 5 && title_screen.notice == kNoticeMessage; ++i) {
            TitleFrame({kKeyZ});
            TitleFrame();
        }
        EXPECT_EQ(title_screen.notice, kNoticeQuestion) << "the question follows as for every kind";
        EXPECT_EQ(lines(), std::string("新しく始めますか？|") + row.after + "|");
    }
}

// A settings file that was not taken as it stood: the first time the menu is up the message window
// says so and names the kept file; a press closes it once typed, and it never comes again in this run.
TEST_F(TitleTest, ASettingsFileNotTakenIsToldOnceOverTheMenu) {
    settings_notice_pending = 1;
    settings_kept_as = "save\\vornhal.cnf.old2";
    ToMenu();
    TitleFrame();
    ASSERT_EQ(title_screen.notice, kNoticeSettings) << "at the menu's first frame";
    EXPECT_EQ(settings_notice_pending, 1) << "told only when the player closes it";
    for (int i = 0; i < 200 && title_screen.notice_step != 3; ++i) TitleFrame();
    std::string lines;
    for (int k = 0; k < kMessageLineCount; ++k) lines += std::string(message_window.lines + k * kMessageLineBytes) + "|";
    EXPECT_EQ(lines, "設定ファイルをそのままでは使えませんでした。|使えない設定は既定に戻してあります。|"
                     "元の設定はvornhal.cnf.old2として残しました。|");
    TitleFrame();
    EXPECT_EQ(title_screen.notice, kNoticeSettings) << "it waits for a press";
    EXPECT_EQ(settings_notice_pending, 1);
    TitleFrame({kKeyZ});
    EXPECT_EQ(title_screen.notice, kNoticeNone);
    EXPECT_EQ(settings_notice_pending, 0) << "told once";
    TitleFrame();
    TitleFrame({kKeyDown});
    EXPECT_EQ(title_screen.cursor, 1) << "the menu answers again";
    EXPECT_EQ(title_screen.notice, kNoticeNone);

    // A file that could not be moved is said to be left as it was.
    settings_notice_pending = 1;
    settings_kept_as.clear();
    title_screen = TitleScreen{};
    ToMenu();
    TitleFrame();
    ASSERT_EQ(title_screen.notice, kNoticeSettings);
    for (int i = 0; i < 200 && title_screen.notice_step != 3; ++i) TitleFrame();
    EXPECT_STREQ(message_window.lines + 2 * kMessageLineBytes, "元のファイルは書き換えずに残してあります。");
    TitleFrame({kKeyX});
    EXPECT_EQ(title_screen.notice, kNoticeNone) << "cancel closes it too";
    EXPECT_EQ(settings_notice_pending, 0);
}

TEST_F(TitleTest, TheMenuEntries) {
    struct Case {
        const char* what;
        std::vector<int> moves;
        std::uint8_t next;
        int sound;
    };
    const Case cases[] = {
        {"settings", {kKeyDown}, SceneSettings, 3},
        {"quit by going up", {kKeyUp}, SceneQuit, 4},
        {"quit by going down twice", {kKeyDown, kKeyDown}, SceneQuit, 4},
    };
    for (const Case& c : cases) {
        title_screen = TitleScreen{};
        ToMenu();
        for (int key : c.moves) {
            TitleFrame({key});
            TitleFrame();
            TitleFrame();
        }
        scene_test::Sounds().clear();
        TitleFrame({kKeyZ});
        EXPECT_EQ(title_screen.next_scene, c.next) << c.what;
        EXPECT_EQ(scene_test::Sounds(), std::vector<int>{c.sound}) << c.what;
        ThroughFadeOut();
        TitleFrame();
        EXPECT_EQ(scene_id, c.next) << c.what;
    }
    EXPECT_EQ(settings_screen.return_scene, SceneTitle);
    EXPECT_EQ(World().games_loaded, 0);
}

TEST_F(TitleTest, HoldingDownMovesTheCursorAtOnceAndEverySixteenFrames) {
    ToMenu();
    std::vector<int> moved;
    for (int frame = 1; frame <= 40; ++frame) {
        const int before = title_screen.cursor;
        TitleFrame({kKeyDown});
        if (title_screen.cursor != before) {
            moved.push_back(frame);
            EXPECT_LE(title_screen.cursor_wipe, 24) << "the wipe restarts with each move";
        }
    }
    EXPECT_EQ(moved, (std::vector<int>{1, 17, 33}));
    EXPECT_EQ(title_screen.cursor, 0) << "three moves wrap around";
}

TEST(TitleAnimation, ShineSweepAndCloudsWithoutAGap) {
    EXPECT_EQ(TitleShineX(0), -195);
    EXPECT_EQ(TitleShineX(359), 13417);
    for (float offset = 0.0f; offset <= 2960.0f; offset += 3.7f) {
        float x[2];
        TitleCloudPositions(offset, x);
        for (int column = 0; column < 960; column += 1) {
            const float c = static_cast<float>(column);
            const bool covered = (x[0] <= c && c < x[0] + 1480.0f) || (x[1] <= c && c < x[1] + 1480.0f);
            if (!covered) {
                ADD_FAILURE() << "offset " << offset << " leaves column " << column << " without clouds";
                return;
            }
        }
    }
}

class TitleDrawing : public TitleTest {
protected:
    void SetUp() override { Begin(true, KitRecordMode::Off); }
};

// The shine is added into the logo canvas and then masked by the letters, so no light shows outside them.
TEST_F(TitleDrawing, TheShineStaysInsideTheLetters) {
    ResetTitleScreen();
    QueueTitleGraphics();
    RunAssetLoadQueue();
    ASSERT_EQ(CountPendingLoads(), 0);
    ASSERT_GT(title_screen.logo_str, 0);
    title_screen.angle = 10;  // the shine over the first letters and the gap between them
    title_screen.state = kTitleMenu;
    KitSetDrawTarget(game_buffer);
    DrawTitle();
    const int x0 = TitleShineX(10), w = 120, y = 150;
    std::vector<unsigned char> canvas(w * 4), letters(w * 4);
    ASSERT_EQ(KitTestReadPixels(title_screen.logo_canvas, x0, y, w, 1, canvas.data()), 0);
    ASSERT_EQ(KitTestReadPixels(title_screen.logo_str, x0, y, w, 1, letters.data()), 0);
    int outside = 0, brightened = 0;
    for (int i = 0; i < w; ++i) {
        const unsigned char* c = &canvas[i * 4];
        const unsigned char* l = &letters[i * 4];
        if (l[3] == 0) {
            ++outside;
            EXPECT_EQ(c[0] + c[1] + c[2] + c[3], 0) << "column " << x0 + i;
        } else if (c[1] > l[1] + 8) {
            ++brightened;
        }
    }
    EXPECT_GT(outside, 0) << "the row crosses a gap between letters";
    EXPECT_GT(brightened, 0) << "the shine shows on the letters";
}

// Whether a rectangle drawn over the whole game buffer reaches its corner (4, 4), in the title's top
// bar, which the cut the title draws its picture under leaves out.
bool DrawsReachTheTopBar() {
    KitSetDrawTarget(game_buffer);
    KitSetBlendMode(17, 255);
    KitFillImage(game_buffer, 0, 0, 0, 255);
    KitDrawRect(0, 0, kGameWidth, kGameHeight, KitPackColor(255, 255, 255), 1);
    unsigned char px[4] = {0, 0, 0, 0};
    EXPECT_EQ(KitTestReadPixels(game_buffer, 4, 4, 1, 1, px), 0);
    return px[0] == 255;
}

// The title draws its picture under a cut that leaves out the bars; whichever way it hands over, the
// next scene draws over the whole screen again.
TEST_F(TitleDrawing, TheCutIsOffWhenTheTitleHandsOver) {
    // A key pressed for one frame and let go for two.
    auto tap = [this](int key) {
        TitleFrame({key});
        TitleFrame();
        TitleFrame();
    };
    struct Road {
        const char* what;
        int continue_result;
        std::function<void()> leave;  // from the menu
        std::uint8_t next;
    };
    const Road roads[] = {
        {"start, the saved game continued", kContinueLoaded, [&] { tap(kKeyZ); }, SceneField},
        {"start, a new game for want of a save", kContinueNewGame, [&] { tap(kKeyZ); }, SceneField},
        {"a new game chosen over an unreadable save", kContinueUnreadable,
         [&] {
             tap(kKeyZ);
             for (int i = 0; i < 5 && title_screen.notice == kNoticeMessage; ++i) tap(kKeyZ);
             tap(kKeyUp);
             tap(kKeyZ);
         },
         SceneField},
        {"settings", kContinueLoaded,
         [&] {
             tap(kKeyDown);
             tap(kKeyZ);
         },
         SceneSettings},
        {"the attract loop", kContinueLoaded, [] { World().bgm_playing = 0; }, SceneLoadTitle},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        title_screen = TitleScreen{};
        World().continue_result = road.continue_result;
        ToMenu();
        road.leave();
        for (int i = 0; i < 120 && scene_id == SceneTitle; ++i) TitleFrame();
        ASSERT_EQ(scene_id, road.next);
        EXPECT_TRUE(DrawsReachTheTopBar()) << "the cut was left on";
    }
    EXPECT_EQ(World().new_games, 1);
}

}  // namespace
