// The ending: scene changes against the music's position (fades, the early start, all times 0), the
// credits' opacity and entries, the letterbox bars, the scrolling layers' positions, the skip rules,
// the driver's music requests and the bad-input cases of endingState.csv, the images and BGM 4.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/sound.h"
#include "data/player_state.h"
#include "menus/ending.h"
#include "menus/story_flags.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

// The music position and playing state the ending reads during these tests, through FakePosition
// and FakePlaying; the cases use 1 for playing, 2 for requested but not yet started, and 0 for
// over.
int fake_position = 0;
int fake_playing = 1;
int FakePosition() { return fake_position; }
int FakePlaying() { return fake_playing; }

class EndingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Tests overwrite ending_times freely, so the table is saved here and copied back in
        // TearDown before the next test loads or reads it.
        std::memcpy(saved_times_, ending_times, sizeof(saved_times_));
        // Points the ending's music queries at the fake position and playing state; TearDown puts
        // back kEndingMusicFromSound.
        ending_music = {FakePosition, FakePlaying};
        fake_position = 0;
        fake_playing = 1;
        ending = EndingState{};
        ending_images = EndingImages{};
        // Each test starts as a first viewing; cases that need the skip-on-confirm rule set the
        // flag themselves.
        SetEndingSeen(false);
    }
    void TearDown() override {
        // The ending's own globals are restored before the base fixture tears down, so nothing
        // later sees test times or fake music.
        std::memcpy(ending_times, saved_times_, sizeof(saved_times_));
        ending_music = kEndingMusicFromSound;
        MenuTest::TearDown();
    }
    // The play state at scene c, its picture shown since the last frame.
    static void AtScene(int c) {
        // last_picture is set equal to picture so the next update does not take the scene as a new
        // picture and restart picture_frames.
        ending.ending_state = kEndingPlay;
        ending.scene_index = c;
        ending.picture = EndingScenes[c].picture;
        ending.last_picture = ending.picture;
    }
    // One update with these keys held.
    void Update(std::initializer_list<int> keys = {}) {
        Input(keys);
        UpdateEnding();
        EndFrame();
    }
    // The key is held for one update and released for two more; the leave checks run only after
    // all three.
    void PressInUpdate(int key) {
        Update({key});
        Update();
        Update();
    }
    // Frames of the driver (scene 23), as the dispatcher would run them.
    void Frames(int n) {
        // The loop stops once scene_id leaves SceneEnding, so asking for more frames than the
        // ending needs never drives another scene.
        for (int i = 0; i < n && scene_id == SceneEnding; ++i) {
            Input();
            EndingScene();
            EndFrame();
        }
    }

    std::int32_t saved_times_[kEndingSceneCount];
};

TEST_F(EndingTest, SceneAdvanceAgainstTheMusicPosition) {
    struct Case {
        const char* name;
        int scene, scene_fade, time, position;
        int scene_after, fade_after;
    };
    const Case cases[] = {
        // Scene 1 (picture 0) fades: its early start of 15000 samples applies.
        {"before the time less 15000 the cover falls", 1, 100, 50000, 34999, 1, 88},
        {"the cover never falls below 0", 1, 5, 50000, 0, 1, 0},
        {"at the early start the cover rises", 1, 0, 50000, 35000, 1, 12},
        {"the cover reaching 255 moves to the next scene", 1, 243, 50000, 50000, 2, 255},
        {"a cover of 250 is clamped to 255 and moves on", 1, 250, 50000, 50000, 2, 255},
        // Scene 8 (picture 1) does not fade; picture 1's row fades, so the early start applies.
        {"a scene that does not fade moves on at once", 8, 0, 50000, 50000, 9, 0},
        {"picture 1's early start: 10000 short already moves on", 8, 0, 50000, 40000, 9, 0},
        {"15001 short does not", 8, 0, 50000, 34999, 8, 0},
        // Scene 13 (picture 11) fades, picture 11's row does not: no early start.
        {"picture 11 has no early start", 13, 0, 50000, 40000, 13, 0},
        {"the last scene stays the last", 13, 250, 50000, 50000, 13, 255},
    };
    // Each case resets the play state and writes the scene's own time, because ending_times is
    // indexed by scene. For example, scene 1 with a time of 50000 and a position of 34999 is still
    // short of the early start of 35000, so the cover of 100 falls by 12 to 88.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtScene(c.scene);
        ending.scene_fade = c.scene_fade;
        ending_times[c.scene] = c.time;
        fake_position = c.position;
        Update();
        EXPECT_EQ(ending.scene_index, c.scene_after);
        EXPECT_EQ(ending.scene_fade, c.fade_after);
        // The picture always follows the scene index through EndingScenes, including when the
        // scene stays the same.
        EXPECT_EQ(ending.picture, EndingScenes[c.scene_after].picture);
    }
}

TEST_F(EndingTest, WithAllTimesZeroTheScenesRunThroughToTheLast) {
    // With every time 0, any position meets each scene's time, so the scenes keep moving on; 400
    // updates leave room for every fading scene to climb to 255 in steps of 12.
    std::fill(ending_times, ending_times + kEndingSceneCount, 0);
    AtScene(0);
    std::vector<int> pictures;
    for (int i = 0; i < 400; ++i) {
        Update();
        // Only picture changes are recorded, so consecutive updates on the same picture collapse
        // into one entry.
        if (pictures.empty() || pictures.back() != ending.picture) pictures.push_back(ending.picture);
    }
    EXPECT_EQ(ending.scene_index, 13);
    EXPECT_EQ(ending.scene_fade, 255);
    EXPECT_EQ(pictures.back(), 11);
    EXPECT_EQ(pictures.front(), 12);
}

TEST_F(EndingTest, CreditOpacityOverAnEntrysFrames) {
    // Opacity rises 16 a frame from 0, holds at 255 from frame 16 to 200, then falls 16 a frame to
    // 0. For example, 201 gives 255 - 16 = 239, and 215 gives 255 - 16 * 15 = 15.
    const int cases[][2] = {{0, 0},     {1, 16},    {15, 240}, {16, 255}, {100, 255}, {200, 255},
                            {201, 239}, {215, 15},  {216, 0},  {265, 0}};
    for (const auto& c : cases) EXPECT_EQ(CreditOpacity(c[0]), c[1]) << "t " << c[0];
}

TEST_F(EndingTest, CreditsCountInPictures1To8AndRestartAfterABreak) {
    // A time of 2^30 is never reached by a position of 0, so scenes 2 and 11 hold for as long as
    // the test needs.
    ending_times[2] = ending_times[11] = 1 << 30;
    AtScene(2);  // picture 1
    // Each entry lasts 266 frames, so 266 * 2 + 20 updates lands 20 frames into entry 2, whose
    // role text must be drawn at CreditOpacity(20).
    for (int i = 0; i < 266 * 2 + 20; ++i) Update();
    EXPECT_EQ(ending.credit_frames, 266 * 2 + 20);
    // This drains the records the updates made, so the loop below sees only DrawEnding's draws.
    KitRecorderTake();
    DrawEnding();
    bool role_shown = false;
    for (const KitDrawRecord& r : KitRecorderTake())
        if (r.op == KitOp::Text && r.text == ending_credits[2].role) role_shown = r.blend_param == CreditOpacity(20);
    EXPECT_TRUE(role_shown) << "entry 2 at t 20";
    // Picture 9 lies outside pictures 1 to 8, so the credit count resets to 0; going back to
    // picture 1 counts again from 1.
    AtScene(11);  // picture 9
    Update();
    EXPECT_EQ(ending.credit_frames, 0);
    AtScene(2);
    Update();
    EXPECT_EQ(ending.credit_frames, 1);
}

TEST_F(EndingTest, BarsGrowBeforePicture9AndShrinkFromIt) {
    ending_times[2] = ending_times[11] = 1 << 30;
    AtScene(2);
    // From 40 the bars grow by 1 an update, reach 49 after nine updates, and stop at 50.
    ending.bar_height = 40;
    for (int i = 0; i < 9; ++i) Update();
    EXPECT_EQ(ending.bar_height, 49);
    Update();
    Update();
    EXPECT_EQ(ending.bar_height, 50);
    AtScene(11);
    // A last picture of 1 differs from picture 9, so the update treats this as a new picture: it
    // zeroes picture_frames and starts shrinking the bars by 1 an update, down to a floor of 0.
    ending.last_picture = 1;
    ending.picture_frames = 77;
    Update();
    EXPECT_EQ(ending.picture_frames, 0) << "a new picture restarts its count";
    EXPECT_EQ(ending.bar_height, 49);
    for (int i = 0; i < 60; ++i) Update();
    EXPECT_EQ(ending.bar_height, 0);
    EXPECT_EQ(ending.picture_frames, 60);
}

TEST_F(EndingTest, LayerPositionsWrapAtTheirSwitchPoints) {
    struct Case {
        int frames;
        double speed;
        int first, second;
    };
    // s = trunc(frames x speed) mod 2400; copies at s - 1200 and at s below the switch point, else s - 2400.
    const Case cases[] = {
        {0, 0.5, -1200, 0},       {2400, 0.5, 0, 1200},      {2402, 0.5, 1, -1199},   {4799, 0.5, 1199, -1},
        {600, 2, 0, 1200},        {601, 2, 2, -1198},        {1800, 2, 0, 1200},  {300, 4, 0, 1200},
        {301, 4, 4, -1196},       {1000, 4, 400, -800},
        {1200, 1, 0, 1200},       {1201, 1, 1, -1199},       {200, 6, 0, 1200},
    };
    for (const Case& c : cases) {
        const LayerX x = EndingLayerX(c.frames, c.speed);
        EXPECT_EQ(x.first, c.first) << "frames " << c.frames << " speed " << c.speed;
        EXPECT_EQ(x.second, c.second) << "frames " << c.frames << " speed " << c.speed;
    }
    // back100: period 1920, switch point 961, speed 1/8.
    const Case wide[] = {{7680, 0.125, 0, 960}, {7688, 0.125, 1, -959}, {0, 0.125, -960, 0}};
    for (const Case& c : wide) {
        const LayerX x = EndingWideLayerX(c.frames, c.speed);
        EXPECT_EQ(x.first, c.first) << "frames " << c.frames;
        EXPECT_EQ(x.second, c.second) << "frames " << c.frames;
    }
}

TEST_F(EndingTest, FirstViewingEndsOnlyAfterTheMusic) {
    struct Case {
        const char* name;
        bool seen;
        int playing;
        int key;
        bool leaves;
    };
    const Case cases[] = {
        {"first viewing, music playing: confirm", false, 1, kConfirm, false},
        {"first viewing, music playing: cancel", false, 1, kCancel, false},
        {"first viewing, music requested, not started: confirm", false, 2, kConfirm, false},
        {"first viewing, music over: confirm", false, 0, kConfirm, true},
        {"first viewing, music over: cancel", false, 0, kCancel, true},
        {"first viewing, music over: action 12", false, 0, kClose, true},
        {"first viewing, music over: another key", false, 0, kPick, false},
        {"seen, music playing: confirm", true, 1, kConfirm, true},
        {"seen, music playing: cancel", true, 1, kCancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scene 2 is held in place so that only the key and the music state decide whether the
        // ending leaves.
        ending_times[2] = 1 << 30;
        AtScene(2);
        SetEndingSeen(c.seen);
        fake_playing = c.playing;
        // Leaving means a fade to black that ends in kEndingFree, and it marks the ending as seen
        // even on a first viewing.
        PressInUpdate(c.key);
        if (c.leaves) {
            EXPECT_EQ(ending.ending_state, kEndingFade);
            EXPECT_EQ(ending.after_fade, kEndingFree);
            EXPECT_EQ(ending.fade_to_black, 1);
            EXPECT_TRUE(IsEndingSeen());
        } else {
            EXPECT_EQ(ending.ending_state, kEndingPlay);
            EXPECT_EQ(IsEndingSeen(), c.seen);
        }
    }
}

TEST_F(EndingTest, DriverStartsTheMusicOnceFadesBy6AndLeavesInSilence) {
    // Scene 0 is held so that the driver's fade-in and the key press alone move the state.
    ending_times[0] = 1 << 30;
    OpenEnding(SceneField);
    scene_id = SceneEnding;
    for (int i = 0; i < 20 && ending.ending_state != kEndingFade; ++i) Frames(1);
    ASSERT_EQ(ending.ending_state, kEndingFade);
    EXPECT_EQ(bgm_requested, kEndingMusic);
    EXPECT_EQ(bgm_loop, 0) << "played once";
    Frames(1);
    // The fade-in drops 6 a frame: 249 here, then 249 - 41 * 6 = 3, and the next frame clamps it
    // to 0 and switches to play.
    EXPECT_EQ(ending.fade, 255 - 6);
    Frames(41);
    EXPECT_EQ(ending.fade, 3);
    Frames(1);
    EXPECT_EQ(ending.fade, 0);
    EXPECT_EQ(ending.ending_state, kEndingPlay);
    // Once the ending is marked seen, confirm leaves even while the music is still playing.
    SetEndingSeen(true);
    Input({kConfirm});
    EndingScene();
    EndFrame();
    // Fading to black at 6 a frame from 0 reaches 255 within these 43 frames; one more frame
    // returns to SceneField, clears the music request and turns looping back on.
    Frames(43);
    EXPECT_EQ(ending.ending_state, kEndingFree);
    Frames(1);
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(bgm_requested, 0);
    EXPECT_EQ(bgm_loop, 1);
}

// The sample ending's tune plays on past the credits. They run through pictures 1 to 8 (scenes 2 to 10),
// so from the end of scene 1 to the end of scene 10 the music lasts at least the 46 entries' frames, and
// scene 10 ends before the tune does.
TEST_F(EndingTest, TheSampleTuneLastsAsLongAsTheCredits) {
    LoadEndingState();
    const std::string path =
        std::string("dat\\vh_dat2\\sound\\bgm\\") + GetBgmTable().entries[kEndingMusic].file_name + ".ogg";
    const int h = KitLoadSound(path.c_str());
    ASSERT_GT(h, 0) << path;
    // The tune's samples a second as the ending reads its position: a second of the device's mixing.
    ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
    // The buffer holds one second of stereo float samples at 44100 Hz, 2 * 44100 values.
    std::vector<float> mix(2 * 44100);
    ASSERT_EQ(KitTestMixAudio(44100, mix.data()), 44100);
    // The position after one second of mixing gives the tune's samples per second, in the same
    // units as the times in endingState.csv.
    const double per_second = KitGetSoundPosition(h);
    KitStopSound(h);
    ASSERT_GT(per_second, 0.0);
    // With 46 entries of 266 frames at 60 frames a second, the credits last about 204 seconds.
    const double credits_s = kCreditCount * 266 / 60.0;
    EXPECT_GE((ending_times[10] - ending_times[1]) / per_second, credits_s);
    EXPECT_LE(ending_times[10], KitGetSoundTotalSamples(h)) << "the last walk ends before the music";
}

// Files of the ending from loose files only.
class EndingFileTest : public scene_test::ShellSceneTest {
protected:
    void SetUp() override {
        StartKit(false);
        std::memcpy(saved_times_, ending_times, sizeof(saved_times_));
        ending = EndingState{};
        ending_images = EndingImages{};
        ending_music = kEndingMusicFromSound;
    }
    void TearDown() override {
        std::memcpy(ending_times, saved_times_, sizeof(saved_times_));
        ShellSceneTest::TearDown();
    }
    std::int32_t saved_times_[kEndingSceneCount];
};

TEST_F(EndingFileTest, EndingStateReadsUpTo14NumbersAndKeeps0FromABadLine) {
    struct Case {
        const char* name;
        const char* file;
        std::vector<int> times;
    };
    const Case cases[] = {
        {"missing", nullptr, {}},
        {"short", "100\r\n200\r\n", {100, 200}},
        {"a line that is not a number", "100\r\nabc\r\n300\r\n", {100}},
        {"more than 14", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null file stands for a missing endingState.csv, so the file is removed rather than
        // written.
        if (c.file) WriteFile("dat\\vh_dat1\\ending\\endingState.csv", c.file);
        else std::filesystem::remove(Folder() + "/dat/vh_dat1/ending/endingState.csv");
        // The times are zeroed first, so any slot the loader leaves alone reads 0.
        std::fill(ending_times, ending_times + kEndingSceneCount, 0);
        LoadEndingState();
        std::vector<int> expected = c.times;
        // Slots past what was read stay 0: a bad line stops the reading, so the 300 after it is
        // lost, and a 15th number is dropped.
        expected.resize(kEndingSceneCount, 0);
        EXPECT_EQ(std::vector<int>(ending_times, ending_times + kEndingSceneCount), expected);
    }
}

TEST_F(EndingFileTest, NoImagesAndNoMusicStillLetTheEndingEnd) {
    std::fill(ending_times, ending_times + kEndingSceneCount, 0);
    player_state.reserved278847[0] = 0;
    // With no handle for the ending tune, kEndingMusicFromSound reports a position of 0, and the
    // ending must still run to the field.
    bgm_handles[kEndingMusic] = -1;
    EXPECT_EQ(kEndingMusicFromSound.position(), 0);
    OpenEnding(SceneField);
    scene_id = SceneEnding;
    int frames = 0;
    for (; frames < 600 && scene_id == SceneEnding; ++frames) {
        // After frame 100, confirm is held only on every third frame, so it is released between
        // frames and can register as a new press.
        Input(frames > 100 && frames % 3 == 0 ? std::initializer_list<int>{menu_test::kConfirm} : std::initializer_list<int>{});
        EndingScene();
        UpdateSound();
        EndFrame();
    }
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_TRUE(IsEndingSeen());
    // The music handle and requests are reset so later tests start with no music state left over.
    bgm_handles[kEndingMusic] = 0;
    bgm_requested = bgm_current = 0;
}

}  // namespace
