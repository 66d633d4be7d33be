// The window: its upper size limit, the double-press detector, the size steps and the 4:3 fit, the
// letterboxed presentation, and the key-P screenshots: their file naming and one picture for every press.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/scenes.h"
#include "app/screenshot_writer.h"
#include "app/window.h"
#include "spine_fixture.h"

namespace {

using spine_test::SpineTest;

TEST(WindowLimit, LargestQuarterMultipleInsideTheDesktop) {
    struct Row {
        int desk_w, desk_h, w, h;
    } rows[] = {
        {1920, 1080, 1200, 900},
        {1280, 1024, 1200, 900},  // 1200 < 1250 and 900 < 994
        {1366, 768, 960, 720},    // the height stops it: 900 is not below 738
        {800, 600, 720, 540},
        {270, 210, 0, 0},         // 240 is not below 240
        {30, 30, 0, 0},
        {1000, 20, 0, 0},         // no height at all
    };
    for (const Row& r : rows) {
        const WindowSize limit = ComputeWindowUpperLimit(r.desk_w, r.desk_h);
        EXPECT_EQ(limit.w, r.w) << r.desk_w << "x" << r.desk_h;
        EXPECT_EQ(limit.h, r.h) << r.desk_w << "x" << r.desk_h;
    }
}

TEST(WindowSteps, UpAndDownCandidates) {
    const WindowSize limit{1200, 900};
    struct Row {
        bool up;
        WindowSize client, expected;
        const char* why;
    } rows[] = {
        {true, {240, 180}, {320, 240}, "next ratio 1/3"},
        {true, {320, 240}, {480, 360}, "1/2"},
        {true, {700, 700}, {960, 720}, "wider and taller than the client"},
        {true, {960, 720}, {240, 180}, "4/3 is above the limit: wraps"},
        {true, {1200, 900}, {240, 180}, "the limit is reached only by the fit"},
        {false, {1440, 1080}, {960, 720}, "1/1 comes first"},
        {false, {960, 720}, {720, 540}, "4/3 and 1/1 are not smaller: 3/4"},
        {false, {330, 250}, {320, 240}, "1/3"},
        {false, {240, 180}, {1440, 1080}, "nothing smaller: wraps to 3/2"},
        {false, {300, 180}, {1440, 1080}, "must be lower too"},
    };
    for (const Row& r : rows) {
        const WindowSize got = r.up ? StepWindowUp(r.client, limit) : StepWindowDown(r.client);
        EXPECT_EQ(got.w, r.expected.w) << r.why;
        EXPECT_EQ(got.h, r.expected.h) << r.why;
    }
    EXPECT_EQ(StepWindowUp({960, 720}, {1440, 1080}).w, 1280) << "4/3 fits a larger limit";
}

// Runs the detector over a pattern: 'D' button down, 'u' up; returns the frames that made a step.
std::vector<int> StepsOf(const std::string& pattern) {
    MousePressState state;
    std::vector<int> steps;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (StepDoublePress(&state, pattern[i] == 'D')) steps.push_back(static_cast<int>(i));
    return steps;
}

TEST(WindowDoublePress, SecondPressWithinTwentyTwoUpFrames) {
    const std::string up22(22, 'u'), up23(23, 'u');
    EXPECT_EQ(StepsOf("D" + up22 + "D"), std::vector<int>{23});
    EXPECT_TRUE(StepsOf("D" + up23 + "D").empty()) << "the window closed: a new first press";
    EXPECT_EQ(StepsOf("D" + up23 + "D" + "uu" + "D"), std::vector<int>{27}) << "the late press opened a new window";
    EXPECT_EQ(StepsOf("DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD" + up22 + "D"), std::vector<int>{52})
        << "frames with the button held do not count";
    EXPECT_EQ(StepsOf("DuD" "uD" "uD"), (std::vector<int>{2, 6})) << "the third press opens a new window";
}

class Window : public SpineTest {
protected:
    void StartWithSettings(float w, float h) {
        settings_block.window_width = w;
        settings_block.window_height = h;
        SetupWindow(1);
        ASSERT_EQ(KitStartup(), 0);
        ASSERT_EQ(CreateGameBuffer(), 0);
    }
    static WindowSize Client() {
        WindowSize s;
        KitWindowClientSize(&s.w, &s.h);
        return s;
    }
    // One frame of window scaling with the mouse buttons of `mouse` held.
    void FrameWithMouse(int mouse) {
        KitFrameInput in = app_test::NoInput();
        in.mouse = mouse;
        KitTestQueueInput(in);
        KitPumpMessages();
        UpdateWindowScale();
    }
};

TEST_F(Window, FirstFrameFitsAStoredSizeToFourByThree) {
    StartWithSettings(1000.0f, 500.0f);
    EXPECT_EQ(Client().w, 1000) << "applied as stored before the first frame";
    UpdateWindowScale();
    EXPECT_EQ(Client().w, 666);
    EXPECT_EQ(Client().h, 500);
    EXPECT_NEAR(settings_block.window_width, 666.67f, 0.01f);
    EXPECT_EQ(settings_block.window_height, 500.0f);
    EXPECT_EQ(window_fit_pending, 0);
}

TEST_F(Window, DoubleRightPressAtTheSmallestSizeWrapsAndTheFitClampsToTheLimit) {
    StartWithSettings(240.0f, 180.0f);
    UpdateWindowScale();
    FrameWithMouse(2);
    FrameWithMouse(0);
    FrameWithMouse(2);
    EXPECT_EQ(Client().w, 1200) << "1440 x 1080 is above the 1200 x 900 limit of a 1920 x 1080 desktop";
    EXPECT_EQ(Client().h, 900);
    EXPECT_EQ(settings_block.window_width, 1200.0f);
}

TEST_F(Window, DoubleLeftPressStepsUpAndTheLockTurnsItOff) {
    StartWithSettings(960.0f, 720.0f);
    UpdateWindowScale();
    FrameWithMouse(1);
    FrameWithMouse(0);
    FrameWithMouse(1);
    EXPECT_EQ(Client().w, 240) << "wraps past the limit";
    window_lock = 1;
    FrameWithMouse(0);
    FrameWithMouse(1);
    FrameWithMouse(0);
    FrameWithMouse(1);
    EXPECT_EQ(Client().w, 240) << "locked: no steps";
}

class TinyDesktop : public Window {
protected:
    void Customize(KitTestOptions& options) override { options.desktop_w = options.desktop_h = 200; }
};

TEST_F(TinyDesktop, WindowWithoutRoomForALimitKeepsTheSmallestSize) {
    StartWithSettings(960.0f, 720.0f);
    EXPECT_EQ(window_limit_width, 0.0f);
    UpdateWindowScale();
    EXPECT_EQ(Client().w, 240) << "not a 0 x 0 window";
    EXPECT_EQ(Client().h, 180);
}

TEST_F(Window, DraggedOutOfShapeSnapsBackButFullScreenIsLeftAlone) {
    StartWithSettings(960.0f, 720.0f);
    UpdateWindowScale();
    KitSetWindowClientSize(900, 500);
    UpdateWindowScale();
    EXPECT_EQ(Client().w, 666);
    EXPECT_EQ(Client().h, 500);
    ChangeWindowMode(0);
    settings_block.window_width = 123.0f;  // any fit or step would store its size here
    FrameWithMouse(1);
    FrameWithMouse(0);
    FrameWithMouse(1);
    EXPECT_EQ(settings_block.window_width, 123.0f) << "no fit and no steps in full screen";
}

TEST_F(Window, PresentLetterboxesTheBufferIntoTheWindow) {
    StartWithSettings(1000.0f, 500.0f);
    KitRecorderTake();
    PresentFrame();
    const std::vector<KitDrawRecord> stretched = RecordsOf(KitRecorderTake(), KitOp::Stretched);
    ASSERT_EQ(stretched.size(), 1u);
    const KitDrawRecord& r = stretched[0];
    EXPECT_EQ(r.handle, game_buffer);
    EXPECT_EQ(r.target, kKitWindowTarget);
    EXPECT_EQ(r.sampling, 1);
    const double expected[4] = {166, 0, 833, 500};  // (1000 -/+ 666.67) / 2, truncated
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.args[i], expected[i]) << "corner value " << i;
    EXPECT_EQ(r.tint[0], 255);

    draw_this_frame = 0;
    PresentFrame();
    EXPECT_TRUE(KitRecorderTake().empty()) << "a skipped frame presents nothing";
    draw_this_frame = 1;
    ChangeWindowMode(0);
    KitTestSetWindowActive(false);
    PresentFrame();
    EXPECT_TRUE(KitRecorderTake().empty()) << "an inactive full-screen window presents nothing";
}

// ---- Screenshots ----

class Screenshot : public SpineTest {
protected:
    void Customize(KitTestOptions& options) override { options.record = KitRecordMode::Off; }
    void SetUp() override {
        SpineTest::SetUp();
        ASSERT_EQ(KitStartup(), 0);
        ASSERT_EQ(CreateGameBuffer(), 0);
        KitCreateDirectory("save");
        KitCreateDirectory("save\\screenshots");
    }
    static std::string Name(int n) {
        char name[64];
        std::snprintf(name, sizeof(name), "save\\screenshots\\vornhal_ss%03d.png", n);
        return name;
    }
    std::string DiskPath(int n) {
        char name[64];
        std::snprintf(name, sizeof(name), "/save/screenshots/vornhal_ss%03d.png", n);
        return folder_.path() + name;
    }
    // A one-byte file in screenshot n's place.
    void Place(int n) { WriteFile(Name(n).c_str(), {'x'}); }
    // The game buffer as the frame reads it back, handed to the writer's work: the number it used.
    static int Shot() {
        KitSetDrawTarget(game_buffer);
        KitPixels picture;
        if (KitReadTargetPixels(0, 0, kGameWidth, kGameHeight, &picture) != 0) return -2;
        return WriteScreenshot(picture);
    }
};

TEST_F(Screenshot, LowestFreeNumberOpaqueAndNothingOverwritten) {
    Place(0);
    Place(2);
    // A name that exists but cannot be read (a link to nowhere) is taken too.
    ASSERT_EQ(symlink("/nonexistent/vornhal", DiskPath(1).c_str()), 0);
    Place(4);
    KitFillImage(game_buffer, 10, 20, 30, 0);  // cleared as the main loop does: the PNG must still be opaque
    EXPECT_EQ(Shot(), 3);
    EXPECT_EQ(app_test::ReadGameFile(Name(0).c_str()).size(), 1u);
    EXPECT_EQ(app_test::ReadGameFile(Name(2).c_str()).size(), 1u);
    char target[64] = {};
    EXPECT_GT(readlink(DiskPath(1).c_str(), target, sizeof(target) - 1), 0) << "the link is still a link";

    const int shot = KitLoadImage(Name(3).c_str());
    ASSERT_GT(shot, 0);
    int w = 0, h = 0;
    KitGetImageSize(shot, &w, &h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 720);
    unsigned char px[4] = {};
    ASSERT_EQ(KitTestReadPixels(shot, 100, 100, 1, 1, px), 0);
    EXPECT_EQ(px[0], 10);
    EXPECT_EQ(px[1], 20);
    EXPECT_EQ(px[2], 30);
    EXPECT_EQ(px[3], 255);

    EXPECT_EQ(Shot(), 5) << "4 exists";
    ASSERT_EQ(std::remove(DiskPath(0).c_str()), 0);
    EXPECT_EQ(Shot(), 0) << "a deleted number is used again";
}

TEST_F(Screenshot, AllFiveHundredTwelveTakenWritesNothing) {
    for (int n = 0; n < kScreenshotSlots; ++n) Place(n);
    EXPECT_EQ(Shot(), -1);
    for (int n = 0; n < kScreenshotSlots; ++n)
        ASSERT_EQ(app_test::ReadGameFile(Name(n).c_str()).size(), 1u) << n;
    EXPECT_FALSE(app_test::GameFileExists("save\\screenshots\\vornhal_ss512.png"));
}

// Presses of P as the window delivers them: key events put on the kit's queue at their times, each
// pumped at the start of the first frame after it, and the real main loop running the frames, slow ones
// included. Under load frames run long, so the next press lands in the very next frame, or two land in
// one frame.
class ScreenshotPresses : public Screenshot {
protected:
    void SetUp() override {
        Screenshot::SetUp();
        CreateMenuScreens();
        scene_id = SceneIdle;
    }
    struct KeyEvent {
        int at_ms;
        KitTestKeyEvent event;
    };
    // n presses of P, `every_ms` apart from the next millisecond on: down, held `hold_ms` (0: a tap
    // inside one millisecond) with the desktop's auto-repeat from 500 ms on, then up.
    static std::vector<KeyEvent> Presses(int n, int every_ms, int hold_ms) {
        std::vector<KeyEvent> events;
        const int start = KitMilliseconds() + 1;
        for (int k = 0; k < n; ++k) {
            const int down = start + k * every_ms;
            events.push_back({down, KitTestKeyEvent::Down});
            for (int r = 500; r < hold_ms; r += 33) events.push_back({down + r, KitTestKeyEvent::Repeat});
            events.push_back({down + hold_ms, KitTestKeyEvent::Up});
        }
        return events;
    }
    int Pictures() const {
        int n = 0;
        if (!std::filesystem::is_directory(folder_.path() + "/save/screenshots")) return 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path() + "/save/screenshots")) {
            (void)entry;
            ++n;
        }
        return n;
    }
    // Frames on time until the frame rate's window starts again: the schedule is no longer behind after
    // slow frames, so each case starts from the same pacing.
    void Settle() {
        for (int frame = 0; frame < 61; ++frame) {
            ASSERT_EQ(KitPumpMessages(), 0);
            ASSERT_EQ(RunFrame(), 0);
        }
    }
    // Runs main-loop frames, each spending `work_ms` before its wait, until every event was delivered,
    // every press was taken and two frames more ran. The writer is waited for after each frame, so the
    // folder shows what each frame took: one picture on a drawn frame with presses waiting, none on a
    // skipped one.
    void Play(const std::vector<KeyEvent>& events, int work_ms, const char* why) {
        std::size_t next = 0;
        for (int after = 0; after < 3;) {
            while (next < events.size() && events[next].at_ms <= KitMilliseconds())
                KitTestPushKey(kKeyP, events[next++].event);
            if (next == events.size() && screenshot_pending == 0) ++after;
            ASSERT_EQ(KitPumpMessages(), 0) << why;
            const int drawn = draw_this_frame, before = Pictures();
            KitSleep(work_ms);
            ASSERT_EQ(RunFrame(), 0) << why;
            WaitScreenshotWriter();
            if (!drawn) {
                ASSERT_EQ(Pictures(), before) << why << ": a skipped frame took a picture";
            } else {
                ASSERT_LE(Pictures(), before + 1) << why << ": a frame took more than one picture";
            }
        }
    }
};

TEST_F(ScreenshotPresses, EveryPressIsOnePictureAlsoWhenFramesRunLong) {
    struct Row {
        int presses, every_ms, hold_ms, work_ms;
        const char* why;
    } rows[] = {
        {20, 150, 0, 160, "taps 150 ms apart, frames of 160 ms: a tap in nearly every frame"},
        {20, 150, 60, 100, "held 60 ms, frames of 100 ms: let go and pressed again inside one frame"},
        {20, 300, 100, 250, "300 ms apart, frames of 250 ms"},
        {20, 40, 20, 0, "held 20 ms, 40 ms apart, frames on time: pressed in the frame after the release"},
        {12, 17, 0, 0, "a tap in every frame on time"},
        {6, 5, 0, 0, "several taps inside one frame"},
        {12, 45, 0, 20, "frames of 20 ms: every other frame skipped, presses on skipped ones"},
        {3, 1500, 1000, 30, "held one second with auto-repeat: one picture a press"},
    };
    for (const Row& row : rows) {
        Settle();
        std::filesystem::remove_all(folder_.path() + "/save/screenshots");
        KitCreateDirectory("save\\screenshots");
        Play(Presses(row.presses, row.every_ms, row.hold_ms), row.work_ms, row.why);
        EXPECT_EQ(Pictures(), row.presses) << row.why;
        EXPECT_TRUE(app_test::GameFileExists(Name(row.presses - 1).c_str())) << row.why;
    }
}

TEST_F(ScreenshotPresses, PressesWhileATextFieldOwnsTheKeyboardAreDropped) {
    input_disabled = 1;
    Play(Presses(3, 40, 0), 0, "muted");
    input_disabled = 0;
    Play({}, 0, "unmuted");
    EXPECT_EQ(Pictures(), 0) << "nor are they kept for later";
    Play(Presses(1, 40, 0), 0, "one press");
    EXPECT_EQ(Pictures(), 1);
}

// A screenshot folder that cannot be made (a file has its name): the first failed picture is logged,
// the next ones are not, and the frames go on.
TEST_F(ScreenshotPresses, AFolderThatCannotBeWrittenIsLoggedOnceAndPlayGoesOn) {
    std::filesystem::remove_all(folder_.path() + "/save/screenshots");
    WriteFile("save\\screenshots", {'x'});
    std::filesystem::remove(folder_.path() + "/Log.txt");
    KitSetLogFile(1);
    Play(Presses(3, 40, 0), 0, "three presses");
    const std::uint32_t frames = frame_count;
    Play({}, 0, "after them");
    KitSetLogFile(0);
    EXPECT_GT(frame_count, frames) << "play goes on";
    EXPECT_EQ(screenshot_pending, 0) << "every press was taken";
    const std::vector<unsigned char> log = app_test::ReadGameFile("Log.txt");
    const std::string text(log.begin(), log.end());
    const std::string line = "スクリーンショットを";
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << text;
    EXPECT_NE(text.find("save\\screenshots\\vornhal_ss000.png"), std::string::npos) << text;
    EXPECT_EQ(app_test::ReadGameFile("save\\screenshots").size(), 1u) << "the file in the way is left alone";

    // Once a picture is written again, the next failure is told again.
    KitSetLogFile(1);
    std::filesystem::remove(folder_.path() + "/save/screenshots");
    Play(Presses(1, 40, 0), 0, "the folder can be made again");
    EXPECT_EQ(Pictures(), 1);
    std::filesystem::remove_all(folder_.path() + "/save/screenshots");
    WriteFile("save\\screenshots", {'x'});
    Play(Presses(2, 40, 0), 0, "in the way again");
    KitSetLogFile(0);
    const std::vector<unsigned char> later = app_test::ReadGameFile("Log.txt");
    const std::string more(later.begin() + static_cast<std::ptrdiff_t>(log.size()), later.end());
    EXPECT_EQ(more.find(line), more.rfind(line)) << more;
    EXPECT_NE(more.find(line), std::string::npos) << more;
}

// A writer held at a gate: each picture it is handed waits there until the test opens the gate.
std::mutex writer_gate_mutex;
std::condition_variable writer_gate_changed;
bool writer_gate_open = true;

int GatedWriteScreenshot(const KitPixels& picture) {
    {
        std::unique_lock<std::mutex> lock(writer_gate_mutex);
        writer_gate_changed.wait(lock, [] { return writer_gate_open; });
    }
    return WriteScreenshot(picture);
}

// Presses of P while the writer is held, frames stepped on the virtual clock: what waits for the writer
// and what waits as presses, whatever the machine's speed.
class ScreenshotHeldWriter : public ScreenshotPresses {
protected:
    void SetUp() override {
        SetGate(false);
        ScreenshotPresses::SetUp();
        screenshot_write_function = GatedWriteScreenshot;
    }
    void TearDown() override {
        SetGate(true);  // the pictures still queued are written before the kit ends
        ScreenshotPresses::TearDown();
    }
    static void SetGate(bool open) {
        {
            std::lock_guard<std::mutex> lock(writer_gate_mutex);
            writer_gate_open = open;
        }
        writer_gate_changed.notify_all();
    }
    // n presses of P, all delivered by the next frame's pump.
    static void Press(int n) {
        for (int k = 0; k < n; ++k) {
            KitTestPushKey(kKeyP, KitTestKeyEvent::Down);
            KitTestPushKey(kKeyP, KitTestKeyEvent::Up);
        }
    }
    // One frame of the real main loop; never more than eight pictures wait for the writer.
    static void Frame(const char* why) {
        ASSERT_EQ(KitPumpMessages(), 0) << why;
        ASSERT_EQ(RunFrame(), 0) << why;
        ASSERT_LE(ScreenshotsWaiting(), 8) << why << ": more than eight pictures wait for the writer";
    }
    // Eight presses, taken by the frames after them: the held writer's queue is full.
    static void FillWriterQueue() {
        Press(8);
        for (int frame = 0; frame < 20 && ScreenshotsWaiting() < 8; ++frame)
            ASSERT_NO_FATAL_FAILURE(Frame("eight presses"));
        ASSERT_EQ(screenshot_pending, 0) << "the eight presses were taken";
        ASSERT_EQ(ScreenshotsWaiting(), 8);
    }
};

TEST_F(ScreenshotHeldWriter, PressesWhileEightPicturesWaitAreKeptUntilTheWriterMakesRoom) {
    ASSERT_NO_FATAL_FAILURE(FillWriterQueue());
    Press(4);
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_NO_FATAL_FAILURE(Frame("four presses while the queue is full"));
        ASSERT_EQ(screenshot_pending, 4) << "frame " << frame
                                         << ": a press of P was used up while eight pictures waited for the "
                                            "writer, and its picture is lost";
    }
    EXPECT_EQ(Pictures(), 0) << "the writer is held";
    SetGate(true);
    WaitScreenshotWriter();
    EXPECT_EQ(Pictures(), 8);
    for (int frame = 0; frame < 20 && screenshot_pending > 0; ++frame)
        ASSERT_NO_FATAL_FAILURE(Frame("the writer made room"));
    WaitScreenshotWriter();
    EXPECT_EQ(Pictures(), 12) << "every press is one picture";
    EXPECT_TRUE(app_test::GameFileExists(Name(11).c_str()));
}

// More presses than the 512 names vornhal_ss000 .. 511 could never be saved: the pending presses stop
// there, however many come while the writer is behind.
TEST_F(ScreenshotHeldWriter, PendingPressesStopAtTheFiveHundredTwelveNames) {
    ASSERT_NO_FATAL_FAILURE(FillWriterQueue());
    Press(600);
    ASSERT_NO_FATAL_FAILURE(Frame("600 presses"));
    EXPECT_EQ(screenshot_pending, 512) << "the presses of P pending stop at the 512 names there are";
    Press(100);
    ASSERT_NO_FATAL_FAILURE(Frame("100 more"));
    EXPECT_EQ(screenshot_pending, 512) << "the presses of P pending stop at the 512 names there are";
    EXPECT_EQ(ScreenshotsWaiting(), 8);
}

// Quick presses on a screen that moves every frame: the loading screen's particles. Twenty taps within
// two frames give twenty pictures, each of a different frame, and the frames are not held up for the
// writing: they run on while the writer works.
class ScreenshotBurst : public ScreenshotPresses {
protected:
    void SetUp() override {
        ScreenshotPresses::SetUp();
        mkdata::DataSet set;
        mkdata::AddBootFiles(set);
        WriteDataSet(set);
        scene_id = SceneLoadTitle;
    }
    std::vector<std::string> PictureBytes() const {
        std::vector<std::string> pictures;
        for (int n = 0; n < kScreenshotSlots; ++n) {
            const std::vector<unsigned char> bytes = app_test::ReadGameFile(Name(n).c_str());
            if (bytes.empty()) break;
            pictures.emplace_back(bytes.begin(), bytes.end());
        }
        return pictures;
    }
};

TEST_F(ScreenshotBurst, TwentyPressesWithinTwoFramesAreTwentyDifferentFrames) {
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_EQ(KitPumpMessages(), 0);
        ASSERT_EQ(RunFrame(), 0);
    }
    // Twenty taps a millisecond apart from the next millisecond on: the frames of 16 or 17 ms deliver
    // them in two pumps.
    const std::vector<KeyEvent> events = Presses(20, 1, 0);
    std::size_t next = 0;
    int frames = 0;
    while (next < events.size() || screenshot_pending > 0) {
        while (next < events.size() && events[next].at_ms <= KitMilliseconds())
            KitTestPushKey(kKeyP, events[next++].event);
        // Frames on the virtual clock take no real time; while the writer's queue is full the loop
        // waits as long as real frames would have taken.
        while (ScreenshotsWaiting() >= kScreenshotQueueLimit) usleep(1000);
        ASSERT_EQ(KitPumpMessages(), 0);
        ASSERT_EQ(RunFrame(), 0);
        ASSERT_EQ(scene_id, SceneLoadTitle) << "still on the loading screen";
        ASSERT_LT(++frames, 200) << "the presses were all taken";
    }
    EXPECT_GE(frames, 20) << "one picture a frame";
    WaitScreenshotWriter();
    const std::vector<std::string> pictures = PictureBytes();
    ASSERT_EQ(pictures.size(), 20u);
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << "pictures " << a << " and " << b << " are of one frame";
}

// The exit sequence waits for the pictures already taken: with the kit's own shut-down wait at 0 ms a
// writer still running at the end would be let go, so only the game's own wait can keep them whole.
class ScreenshotExit : public ScreenshotBurst {
protected:
    void Customize(KitTestOptions& options) override {
        ScreenshotBurst::Customize(options);
        options.shutdown_wait_ms = 0;
    }
};

TEST_F(ScreenshotExit, ExitWritesEveryPictureAlreadyTaken) {
    const std::vector<KeyEvent> events = Presses(kScreenshotQueueLimit, 1, 0);
    std::size_t next = 0;
    while (next < events.size() || screenshot_pending > 0) {
        while (next < events.size() && events[next].at_ms <= KitMilliseconds())
            KitTestPushKey(kKeyP, events[next++].event);
        ASSERT_EQ(KitPumpMessages(), 0);
        ASSERT_EQ(RunFrame(), 0);
    }
    ExitSequence();
    const std::string folder = folder_.path() + "/save/screenshots/";
    for (int n = 0; n < kScreenshotQueueLimit; ++n) {
        const std::string path = DiskPath(n);
        ASSERT_TRUE(std::filesystem::exists(path)) << "picture " << n << " was lost at the exit";
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 20u) << n;
        EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << n;
        EXPECT_EQ(bytes.compare(bytes.size() - 12, 12, std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)), 0)
            << "picture " << n << " is cut short";
    }
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        others += entry.path().extension() != ".png";
    EXPECT_EQ(others, 0) << "no temporary file is left";
}

}  // namespace
