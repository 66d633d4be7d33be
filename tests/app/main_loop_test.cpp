// The main loop's frame pacing and skip decision over the virtual clock, the order of a frame's steps in
// the leaving scenes, the data-version check of start-up, and the save-writer thread control.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/main_loop.h"
#include "kit/kit.h"
#include "spine_fixture.h"

namespace {

using spine_test::SpineTest;

class MainLoop : public SpineTest {};

// One frame's work (virtual ms spent before the wait) and what the wait decides.
struct FrameRow {
    int work_ms;
    int draw_next;    // draw_this_frame after WaitFrame
    int start_ms;     // frame_start_ms after WaitFrame
    const char* why;
};

void RunRows(const std::vector<FrameRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        KitSleep(rows[i].work_ms);
        WaitFrame();
        EXPECT_EQ(draw_this_frame, rows[i].draw_next) << "frame " << i << ": " << rows[i].why;
        EXPECT_EQ(frame_start_ms, rows[i].start_ms) << "frame " << i << ": " << rows[i].why;
    }
}

TEST_F(MainLoop, LateFramesSkipOneDrawAndNeverShiftTheSchedule) {
    RunRows({
        {0, 1, 0, "first frame at clock 0: on time"},
        {0, 1, 16, "sleeps to floor(1000/60)"},
        {30, 0, 46, "ended 13 ms late after a drawn frame: the next is skipped"},
        {0, 1, 50, "a skipped frame is followed by a drawn one; target floor(3000/60), not 46 + 16"},
        {30, 0, 80, "late again after a drawn frame"},
        {30, 1, 110, "late after a skipped frame: drawn anyway"},
        {0, 0, 110, "still behind the fixed point floor(6000/60) after a drawn frame"},
        {0, 1, 116, "caught up: sleeps to floor(7000/60)"},
        {0, 1, 133, "floor(8000/60)"},
    });
}

TEST_F(MainLoop, HalfDrawingAlternatesStrictly) {
    half_drawing = 1;
    for (int i = 0; i < 12; ++i) {
        WaitFrame();
        EXPECT_EQ(draw_this_frame, i % 2 == 0 ? 0 : 1) << "frame " << i;
    }
    // Late frames change nothing: the alternation stays strict.
    for (int i = 0; i < 6; ++i) {
        KitSleep(40);
        WaitFrame();
        EXPECT_EQ(draw_this_frame, i % 2 == 0 ? 0 : 1) << "late frame " << i;
    }
}

TEST_F(MainLoop, FirstWaitSkipsTheSecondFrameWhenTheClockIsPastZero) {
    // The window's start is 0 before the first frame, so a clock above 0 reads as a late frame.
    KitSleep(5);
    WaitFrame();
    EXPECT_EQ(draw_this_frame, 0);
    EXPECT_EQ(fps_window_start_ms, 5);
    WaitFrame();
    EXPECT_EQ(draw_this_frame, 1);
    EXPECT_EQ(frame_start_ms, 5 + 16);
}

TEST_F(MainLoop, MeasuredRateStaysZeroUntilTheSixtiethFrameAndRebasesTheWindow) {
    for (int i = 0; i < 60; ++i) {
        WaitFrame();
        EXPECT_EQ(measured_fps, 0.0) << "frame " << i;
    }
    EXPECT_EQ(fps_window_frame, 60);
    WaitFrame();
    EXPECT_DOUBLE_EQ(measured_fps, 60.0);
    EXPECT_EQ(fps_window_frame, 1);
    EXPECT_EQ(fps_window_start_ms, 1000);
    // A slow second window: 60 frames that each end 20 ms after their start take 1200 ms.
    for (int i = 0; i < 60; ++i) {
        KitSleep(20);
        WaitFrame();
    }
    EXPECT_DOUBLE_EQ(measured_fps, 60000.0 / 1200.0);
    EXPECT_EQ(fps_window_start_ms, 2200);
}

TEST_F(MainLoop, LoaderBudgetIsResetByTheWait) {
    load_budget_spent = 1;
    KitSleep(3);
    WaitFrame();
    EXPECT_EQ(load_budget_spent, 0);
    EXPECT_EQ(frame_start_ms, KitMilliseconds());
}

TEST(ClockDiff, WrapsWithTheThirtyOneBitClock) {
    struct Row {
        int later, earlier, diff;
    } rows[] = {
        {100, 40, 60},
        {40, 100, -60},
        {5, 0x7FFFFFFB, 10},      // across the wrap
        {0x7FFFFFFB, 5, -10},
        {0x3FFFFFFF, 0, 0x3FFFFFFF},
    };
    for (const Row& r : rows) EXPECT_EQ(ClockDiff(r.later, r.earlier), r.diff) << r.later << " - " << r.earlier;
}

TEST_F(MainLoop, SceneExitLeavesRightAfterTheDispatcher) {
    StartKitWithScreens();
    int slot = 0;
    QueueLoadGraph("dat\\missing.png", &slot);
    scene_id = SceneExit;
    player_state.play_frames = 7;
    KitRecorderTake();
    EXPECT_EQ(RunFrame(), 1);
    EXPECT_EQ(load_queue_count, 1) << "the asset loader must not run";
    EXPECT_TRUE(RecordsOf(KitRecorderTake(), KitOp::Present).empty()) << "nothing is presented";
    EXPECT_EQ(frame_count, 0u);
    EXPECT_EQ(std::uint64_t{player_state.play_frames}, 7u) << "no play time in scene 25";
}

TEST_F(MainLoop, SceneExitStillWritesTheSettings) {
    StartKitWithScreens();
    KitCreateDirectory("save");
    scene_id = SceneExit;
    settings_block.bgm_volume_percent = 77;
    while (KitPumpMessages() == 0)
        if (RunFrame() != 0) break;
    ExitSequence();
    const std::vector<unsigned char> bytes = app_test::ReadGameFile(kSettingsPath);
    ASSERT_EQ(bytes.size(), sizeof(SettingsRecord));
    EXPECT_EQ(0, std::memcmp(bytes.data(), &settings_block, sizeof(SettingsRecord)));
}

TEST_F(MainLoop, SceneQuitPresentsTheFrameWithoutCountingIt) {
    StartKitWithScreens();
    int slot = 0;
    QueueLoadGraph("dat\\missing.png", &slot);
    scene_id = SceneQuit;
    KitRecorderTake();
    EXPECT_EQ(RunFrame(), 1);
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(load_queue_count, 0) << "the asset loader ran";
    EXPECT_EQ(RecordsOf(KitRecorderTake(), KitOp::Present).size(), 1u);
    EXPECT_EQ(frame_count, 0u);
    EXPECT_EQ(std::uint64_t{player_state.play_frames}, 1u) << "scene 24 still counts play time";
}

TEST_F(MainLoop, OrdinaryFrameCountsAndPaces) {
    StartKitWithScreens();
    scene_id = SceneIdle;
    settings_block.half_drawing = 1;
    EXPECT_EQ(RunFrame(), 0);
    EXPECT_EQ(frame_count, 1u);
    EXPECT_EQ(half_drawing, 1) << "copied from the settings after presenting";
    EXPECT_EQ(fps_window_frame, 1) << "the frame ended with its wait";
    EXPECT_EQ(draw_this_frame, 0) << "half drawing skips the next frame";
    KitRecorderTake();
    EXPECT_EQ(RunFrame(), 0);
    EXPECT_TRUE(RecordsOf(KitRecorderTake(), KitOp::Present).empty()) << "a skipped frame shows nothing new";
}

// ---- Data version ----

class StartUpVersion : public SpineTest {
protected:
    // What each of the other two archives' loose folders must hold for the game data to count as whole.
    void WriteOtherArchiveFiles() {
        WriteFile("dat\\vh_dat1\\common\\EFile.bin", std::vector<unsigned char>(65536, 7));
        WriteFile("dat\\vh_dat2\\sound\\bgm\\BgmData.csv", {'1', '\r', '\n'});
    }
    // Runs StartUp: it starts without a box, or ends with -1 after the one data error box.
    static void ExpectStartUp(bool starts) {
        const int result = StartUp();
        const std::vector<KitTestMessageBox> boxes = KitTestMessageBoxes();
        if (starts) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(boxes.empty());
            return;
        }
        EXPECT_EQ(result, -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "エラー");
        EXPECT_EQ(boxes[0].text, "ゲームデータが不正です。\n再インストール・パッチの再適用をお試しください。");
    }
};

TEST_F(StartUpVersion, OnlyFourBytesHolding2134Start) {
    struct Row {
        const char* name;
        std::vector<unsigned char> bytes;  // empty name row: no file
        bool present;
        bool starts;
    } rows[] = {
        {"missing", {}, false, false},
        {"8 bytes", {0x56, 0x08, 0, 0, 0x56, 0x08, 0, 0}, true, false},
        {"2133", {0x55, 0x08, 0, 0}, true, false},
        {"2134", {0x56, 0x08, 0, 0}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KitTestEnd();
        spine_test::ResetSpineGlobals();
        app_test::TempFolder folder;
        KitTestOptions options = options_;
        options.game_folder = folder.path().c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        if (row.present) WriteFile("dat\\vh_dat3\\ver.bin", row.bytes);
        WriteOtherArchiveFiles();
        ExpectStartUp(row.starts);
        if (row.starts) {
            EXPECT_EQ(scene_id, SceneBoot);
        }
        KitTestEnd();
    }
}

TEST_F(StartUpVersion, EveryArchiveMustOpenAndALeftoverSaveTempIsRemoved) {
    struct Row {
        const char* name;
        std::function<void()> spoil;
        bool starts;
    } rows[] = {
        {"whole", [] {}, true},
        {"no vh_dat1",
         [this] { std::filesystem::remove_all(folder_.path() + "/dat/vh_dat1"); }, false},
        {"no vh_dat2",
         [this] { std::filesystem::remove_all(folder_.path() + "/dat/vh_dat2"); }, false},
        {"a damaged vh_dat2.arc",
         [this] {
             std::filesystem::remove_all(folder_.path() + "/dat/vh_dat2");
             WriteFile("dat\\vh_dat2.arc", std::vector<unsigned char>(300, 0x5A));
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KitTestEnd();
        spine_test::ResetSpineGlobals();
        std::filesystem::remove_all(folder_.path() + "/dat");
        std::filesystem::remove_all(folder_.path() + "/save");
        ASSERT_EQ(KitTestBegin(options_), 0);
        WriteFile("dat\\vh_dat3\\ver.bin", {0x56, 0x08, 0, 0});
        WriteOtherArchiveFiles();
        WriteFile("save\\vornhal.sav.tmp", {1, 2, 3});
        row.spoil();
        ExpectStartUp(row.starts);
        if (row.starts) {
            EXPECT_FALSE(app_test::GameFileExists("save\\vornhal.sav.tmp"));
        }
        KitTestEnd();
    }
}

// Run in a fresh process of its own, where fontconfig is first started with a configuration that has
// no fonts at all, as on a machine without a Japanese font.
TEST_F(StartUpVersion, WithoutAJapaneseFontAPlainEnglishBoxSaysSo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string config = folder_.path() + "/no-fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            WriteFile("dat\\vh_dat3\\ver.bin", {0x56, 0x08, 0, 0});
            WriteOtherArchiveFiles();
            const int result = StartUp();
            const std::vector<KitTestMessageBox> boxes = KitTestMessageBoxes();
            const bool told = boxes.size() == 1 && boxes[0].caption == "Error" &&
                              boxes[0].text.find("No Japanese font was found") == 0;
            std::exit(result == -1 && told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StartUpVersion, ProgramEndsWithMinusOneAndTheKitShutDown) {
    WriteFile("dat\\vh_dat3\\ver.bin", {0x55, 0x08, 0, 0});
    EXPECT_EQ(WinMain(), -1);
    EXPECT_EQ(KitMainWindow(), 0);
}

// The first child of `parent` listed by the kernel, or 0.
pid_t FirstChildOf(pid_t parent) {
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    long pid = 0;
    return in >> pid && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// The game's first child process (its message box), once it is there; 0 when none came within `limit_ms`
// real milliseconds or the game ended first.
pid_t WaitForChildOf(pid_t game, int limit_ms) {
    for (int waited = 0; waited < limit_ms; waited += 10) {
        if (const pid_t child = FirstChildOf(game)) return child;
        if (waitpid(game, nullptr, WNOHANG) != 0) return 0;
        usleep(10000);
    }
    return 0;
}

// Waits up to `limit_ms` real milliseconds for the game to end: true with its status in *status; false
// when it went on, and it is then killed and reaped.
bool GameEnded(pid_t game, int limit_ms, int* status) {
    for (int waited = 0; waited < limit_ms; waited += 10) {
        if (waitpid(game, status, WNOHANG) == game) return true;
        usleep(10000);
    }
    kill(game, SIGKILL);
    waitpid(game, status, 0);
    return false;
}

// Asked to end while the data error box is up, by a service manager (SIGTERM), a terminal's Ctrl+C
// (SIGINT) or logging out (SIGHUP), the game closes the box and exits with a non-zero status. The game
// runs in a process of its own, its headless box in another that stays up until it is closed.
TEST_F(StartUpVersion, AnEndingSignalClosesTheErrorBoxAndEndsTheGame) {
    WriteFile("dat\\vh_dat3\\ver.bin", {0x55, 0x08, 0, 0});
    KitTestEnd();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            KitTestOptions options = options_;
            options.box_stays_up = true;
            if (KitTestBegin(options) != 0) _exit(100);
            _exit(WinMain() & 0xFF);
        }
        const pid_t box = WaitForChildOf(game, 120000);
        EXPECT_GT(box, 0) << "the box came up";
        ASSERT_EQ(kill(game, sig), 0);
        int status = 0;
        if (!GameEnded(game, 30000, &status)) {
            if (box > 0) kill(-box, SIGKILL);
            ADD_FAILURE() << "the game went on with the box up";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status)) << "it ends by its own exit, not killed";
        EXPECT_NE(WEXITSTATUS(status), 0);
        if (box > 0) {
            EXPECT_EQ(kill(box, 0), -1) << "the box is closed and gone";
            kill(-box, SIGKILL);
        }
    }
}

// A process's state letter and process group from /proc, or false when it is gone.
bool ProcessState(pid_t pid, char* state, pid_t* group) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    const std::size_t close = line.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return false;
    std::istringstream rest(line.substr(close + 1));
    long parent = 0, pgrp = 0;
    rest >> *state >> parent >> pgrp;
    *group = static_cast<pid_t>(pgrp);
    return static_cast<bool>(rest);
}

// A process that is still running (a zombie waiting for its parent no longer is).
bool Running(pid_t pid) {
    char state = 0;
    pid_t group = 0;
    return pid > 0 && ProcessState(pid, &state, &group) && state != 'Z' && state != 'X';
}

// The running processes of process group `group`.
std::vector<pid_t> RunningInGroup(pid_t group) {
    std::vector<pid_t> found;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* e = readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
            char state = 0;
            pid_t g = 0;
            if (pid > 0 && ProcessState(pid, &state, &g) && g == group && state != 'Z' && state != 'X')
                found.push_back(pid);
        }
        closedir(proc);
    }
    return found;
}

// However the game dies while its error box is up, by SIGKILL or by SIGQUIT (as a crash does, without
// its exit sequence), nothing of it stays on screen: the box and the helper process that shows it end
// within a few seconds. The headless box is shaped like the real one: its process waits for a helper.
TEST_F(StartUpVersion, NothingOfTheGameOutlivesItWhenItDiesWithTheErrorBoxUp) {
    WriteFile("dat\\vh_dat3\\ver.bin", {0x55, 0x08, 0, 0});
    KitTestEnd();
    for (int sig : {SIGKILL, SIGQUIT}) {
        SCOPED_TRACE(sig);
        const pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            const rlimit no_core = {0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            // As a desktop session starts the game, whatever ran this test: a script's background job
            // passes SIGQUIT on ignored.
            signal(SIGQUIT, SIG_DFL);
            KitTestOptions options = options_;
            options.box_stays_up = true;
            if (KitTestBegin(options) != 0) _exit(100);
            _exit(WinMain() & 0xFF);
        }
        const pid_t box = WaitForChildOf(game, 120000);
        pid_t helper = 0;
        for (int waited = 0; box > 0 && helper == 0 && waited < 10000; waited += 10) {
            helper = FirstChildOf(box);
            if (helper == 0) usleep(10000);
        }
        EXPECT_GT(box, 0) << "the box came up";
        EXPECT_GT(helper, 0) << "with the helper that shows it";
        ASSERT_EQ(kill(game, sig), 0);
        int status = 0;
        EXPECT_TRUE(GameEnded(game, 30000, &status)) << "the game went on after the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "the game died by the signal";
        bool gone = false;
        for (int waited = 0; !gone && waited < 5000; waited += 10) {
            gone = !Running(box) && !Running(helper) && (box <= 0 || RunningInGroup(box).empty());
            if (!gone) usleep(10000);
        }
        EXPECT_TRUE(gone) << "box " << box << (Running(box) ? " still running" : " gone") << ", helper " << helper
                          << (Running(helper) ? " still running" : " gone");
        if (box > 0) kill(-box, SIGKILL);
        if (helper > 0) kill(helper, SIGKILL);
    }
}

// The game of the hangup test runs in a fresh copy of this executable, started on this test alone with
// the game folder in this variable: a fork of a process that earlier tests drew in would carry their GL
// state into the game.
constexpr char kHangupGameFolder[] = "VORNHAL_TEST_HANGUP_GAME";
constexpr int kHangupPresses = 8;  // as many as may wait for the writer

std::string hangup_game_folder;  // the game's folder, in the game's process

bool HangupGameFileExists(const char* name) {
    return std::filesystem::exists(hangup_game_folder + "/" + name);
}

// The writer of the hangup test's game, behind at the hangup whatever the machine's speed. It holds the
// first picture until the game has taken every press, so that all of them wait for it, and tells the
// test so with the file "ready"; it goes on only once the test has sent SIGHUP (the file "hungup"), and
// then takes a quarter of a second before each picture. An exit sequence that waits for the writer
// writes the settings after the last picture; one that went on without it writes them while pictures
// still wait, and the writer then stays where it is until the game ends under it.
int BehindHangupWriter(const KitPixels& picture) {
    static std::atomic<bool> held_once{false};
    if (!held_once.exchange(true)) {
        while (ScreenshotsWaiting() < kHangupPresses) usleep(1000);
        std::ofstream(hangup_game_folder + "/ready").close();
        while (!HangupGameFileExists("hungup")) usleep(1000);
    }
    for (int ms = 0; ms < 250 || HangupGameFileExists("save/vornhal.cnf"); ++ms) usleep(1000);
    return WriteScreenshot(picture);
}

// Logging out of the desktop sends SIGHUP: during play it ends the game through its exit sequence, as
// SIGTERM and SIGINT do, so the settings file is written as at a normal exit, and every screenshot
// already handed to the writer is written whole.
TEST_F(StartUpVersion, AHangupDuringPlayEndsTheGameThroughItsExitSequence) {
    if (const char* game_folder = std::getenv(kHangupGameFolder)) {
        KitTestEnd();
        std::filesystem::remove_all(folder_.path());
        hangup_game_folder = game_folder;
        KitTestOptions options = options_;
        options.game_folder = game_folder;
        options.record = KitRecordMode::Off;  // the screenshots below are real pictures
        // The kit lets a worker go at once at its shut-down: only the game's own wait keeps the pictures.
        options.shutdown_wait_ms = 0;
        if (KitTestBegin(options) != 0) _exit(100);
        screenshot_write_function = BehindHangupWriter;
        // Thirty frames in, P is pressed eight times; the held writer tells the test once all are taken.
        for (int frame = 0; frame < 30; ++frame) KitTestQueueInput(KitFrameInput{});
        KitFrameInput screenshot;
        screenshot.keys[kKeyP] = 1;
        for (int press = 0; press < kHangupPresses; ++press) {
            KitTestQueueInput(screenshot);
            KitTestQueueInput(KitFrameInput{});
        }
        const int result = WinMain();
        _exit(result == 0 && frame_count > 30 ? 0 : 101);  // 0: played, then the exit sequence
    }
    WriteFile("dat\\vh_dat3\\ver.bin", {0x56, 0x08, 0, 0});
    WriteOtherArchiveFiles();
    KitTestEnd();
    const std::string filter =
        std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
        "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        signal(SIGHUP, SIG_DFL);  // as a desktop session starts the game, whatever ran this test
        setenv(kHangupGameFolder, folder_.path().c_str(), 1);
        execl("/proc/self/exe", "main_loop_hangup_game", filter.c_str(), static_cast<char*>(nullptr));
        _exit(102);
    }
    const std::string ready = folder_.path() + "/ready";
    bool in_play = false;
    int early = 0;
    pid_t ended_early = 0;
    for (int waited = 0; !in_play && ended_early == 0 && waited < 120000; waited += 10) {
        ended_early = waitpid(game, &early, WNOHANG);
        in_play = std::filesystem::exists(ready);
        if (!in_play && ended_early == 0) usleep(10000);
    }
    if (!in_play && ended_early == 0) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
    }
    ASSERT_TRUE(in_play) << "the game played and took all eight presses; "
                         << (ended_early == 0 ? std::string("it went on without")
                             : WIFSIGNALED(early) ? "it died by signal " + std::to_string(WTERMSIG(early))
                                                  : "it exited with " + std::to_string(WEXITSTATUS(early)));
    ASSERT_EQ(ended_early, 0) << "the game ended before the hangup";
    // Start-up wrote the settings file; it is removed, so that only the exit sequence can write it again.
    const std::string settings = folder_.path() + "/save/vornhal.cnf";
    EXPECT_TRUE(std::filesystem::remove(settings)) << "start-up wrote the settings";
    ASSERT_EQ(kill(game, SIGHUP), 0);
    std::ofstream(folder_.path() + "/hungup").close();
    int status = 0;
    ASSERT_TRUE(GameEnded(game, 30000, &status)) << "the game went on after SIGHUP";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << ", not by its own exit";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "frames were played and the game returned 0";
    EXPECT_EQ(std::filesystem::exists(settings) ? std::filesystem::file_size(settings) : 0u, sizeof(SettingsRecord))
        << "the exit sequence wrote the settings";
    int files = 0;
    std::error_code none;  // no folder: no picture was written
    const std::string shots = folder_.path() + "/save/screenshots";
    for (const auto& entry : std::filesystem::directory_iterator(shots, none)) {
        ++files;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(bytes.size() > 12 && bytes.compare(bytes.size() - 8, 4, "IEND") == 0)
            << entry.path() << " is a whole PNG file";
    }
    EXPECT_EQ(files, kHangupPresses) << "the exit sequence did not wait for the screenshot writer: "
                                     << kHangupPresses - files << " of the pictures taken were lost";
}

// ---- Save writer thread ----

std::atomic<int> writer_runs{0};
std::atomic<bool> writer_saw_settings{false};
int release_at_ms = 0;

// A writer that ends only once the main thread's waiting moved the virtual clock on, and notes whether
// the settings file already existed when it ended.
int GatedWriter(void*) {
    writer_runs += 1;
    while (KitMilliseconds() < release_at_ms) std::this_thread::yield();
    writer_saw_settings = app_test::GameFileExists(kSettingsPath);
    return 0;
}

class SaveThread : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        writer_runs = 0;
        writer_saw_settings = false;
        release_at_ms = KitMilliseconds() + 5;
        save_writer_function = GatedWriter;
    }
};

TEST_F(SaveThread, SecondStartWhileAHandleIsHeldDoesNothing) {
    StartSaveThread();
    const int first = save_thread;
    ASSERT_GT(first, 0);
    EXPECT_TRUE(IsSaveThreadRunning()) << "the writer waits for the clock";
    StartSaveThread();
    EXPECT_EQ(save_thread, first);
    WaitSaveThread();
    EXPECT_EQ(save_thread, 0);
    EXPECT_FALSE(IsSaveThreadRunning());
    EXPECT_EQ(writer_runs, 1);
    // Once waited for, the next save starts a new writer.
    StartSaveThread();
    WaitSaveThread();
    EXPECT_EQ(writer_runs, 2);
}

TEST_F(SaveThread, ExitWaitsForTheWriterBeforeWritingTheSettings) {
    StartKitWithScreens();
    KitCreateDirectory("save");
    StartSaveThread();
    ExitSequence();
    EXPECT_EQ(save_thread, 0);
    EXPECT_EQ(writer_runs, 1);
    EXPECT_FALSE(writer_saw_settings) << "the settings were written while the save was still running";
    EXPECT_TRUE(app_test::GameFileExists(kSettingsPath));
}

}  // namespace
