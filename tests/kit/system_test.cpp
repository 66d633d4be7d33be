// Kit start-up and shut-down headless, the virtual clock, message boxes, threads and local time.
#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/kit.h"
#include "kit/test.h"
#include "tests/data/archive_test_fixture.h"

namespace {

// A graphics capability of 0 before KitStartup and 1 after it shows that start-up is what creates
// the context. Once a quit is requested, every later KitPumpMessages returns -1. A second
// KitShutdown still returns 0, so shut-down may be called twice in a row.
TEST(KitSystem, StartsHeadlessWithAGlContextAndShutsDownTwice) {
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    EXPECT_EQ(KitGraphicsCapability(), 0) << "no capability before start-up";
    ASSERT_EQ(KitStartup(), 0);
    EXPECT_EQ(KitGraphicsCapability(), 1);
    EXPECT_NE(KitMainWindow(), 0);
    EXPECT_EQ(KitPumpMessages(), 0);
    EXPECT_EQ(KitPresent(), 0);
    // The quit request changes nothing by itself; the next pump reports it by returning -1 instead
    // of 0.
    KitTestRequestQuit();
    EXPECT_EQ(KitPumpMessages(), -1);
    EXPECT_EQ(KitPumpMessages(), -1) << "a closed window stays closed";
    EXPECT_EQ(KitShutdown(), 0);
    EXPECT_EQ(KitShutdown(), 0);
    KitTestEnd();
}

// The clock is 0 right after KitTestBegin. Only KitSleep and KitTestStepFrame move it. Sleeps of
// zero or a negative length leave it at 5 ms, and KitMicroseconds reads the same clock, so 5 ms
// gives 5000.
TEST(KitSystem, VirtualClockMovesOnlyBySleepsAndFrameSteps) {
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    EXPECT_EQ(KitMilliseconds(), 0);
    KitSleep(5);
    EXPECT_EQ(KitMilliseconds(), 5);
    KitSleep(0);
    KitSleep(-3);
    EXPECT_EQ(KitMilliseconds(), 5);
    EXPECT_EQ(KitMicroseconds(), 5000);
    // Frame boundaries floor(n * 1000 / 60): 16, 33, 50, ... 60 frames take one second.
    KitTestStepFrame();
    EXPECT_EQ(KitMilliseconds(), 16);
    KitTestStepFrame();
    EXPECT_EQ(KitMilliseconds(), 33);
    // The loop starts at 2 because two frames were already stepped. Frame 2 ended at floor(2000 /
    // 60) = 33, and frame 60 ends at floor(60000 / 60) = 1000 exactly.
    for (int i = 2; i < 60; ++i) KitTestStepFrame();
    EXPECT_EQ(KitMilliseconds(), 1000);
    KitTestEnd();
}

// A headless message box returns 0 at once and is kept as a caption and text pair. KitTestEnd
// empties that list, which the last check reads after it.
TEST(KitSystem, HeadlessMessageBoxesAreKeptForTests) {
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    // The second argument is the text and the third the caption, as the checks below show.
    EXPECT_EQ(KitMessageBox(KitMainWindow(), "データが不正です", "エラー"), 0);
    auto boxes = KitTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "エラー");
    EXPECT_EQ(boxes[0].text, "データが不正です");
    KitTestEnd();
    EXPECT_TRUE(KitTestMessageBoxes().empty());
}

// Worker polls this flag, so the thread cannot end before the test has seen it running.
std::atomic<bool> release_worker{false};
int Worker(void* arg) {
    while (!release_worker.load()) KitSleep(1);
    // With arg 41 this returns 42, the value KitThreadJoin must hand back.
    return *static_cast<int*>(arg) + 1;
}

// A handle goes through three states: running gives 1, ended but not joined gives 0, and joined
// gives -1. A second join and a start with no function both return -1.
TEST(KitSystem, ThreadRunsUntilItsFunctionReturnsAndJoinGivesItsResult) {
    int arg = 41;
    release_worker = false;
    int h = KitThreadStart(Worker, &arg);
    ASSERT_GT(h, 0);
    EXPECT_EQ(KitThreadRunning(h), 1);
    release_worker = true;
    while (KitThreadRunning(h) == 1) KitSleep(1);
    EXPECT_EQ(KitThreadRunning(h), 0);
    EXPECT_EQ(KitThreadJoin(h), 42);
    EXPECT_EQ(KitThreadRunning(h), -1) << "a joined thread's handle is gone";
    EXPECT_EQ(KitThreadJoin(h), -1);
    EXPECT_EQ(KitThreadStart(nullptr, nullptr), -1);
}

// KitTestSetLocalTime fixes what KitLocalTime reports. The checks read the first, second and sixth
// values back as year, month and second.
TEST(KitSystem, LocalTimeCanBeFixedByTests) {
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    KitTestSetLocalTime({2026, 12, 12, 18, 40, 5, 6});
    KitDateTime t{};
    ASSERT_EQ(KitLocalTime(&t), 0);
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.second, 5);
    // A null output pointer is refused with -1.
    EXPECT_EQ(KitLocalTime(nullptr), -1);
    KitTestEnd();
}

// With KitSetLogFile(1), entries go to Log.txt in the game folder. Each entry ends in exactly one
// newline, so "second\n" is not doubled. After KitSetLogFile(0), logging still returns 0, but
// nothing more reaches the file.
TEST(KitSystem, LogFileHoldsOneLineForEveryEntryWhetherItEndsInANewlineOrNot) {
    archive_test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    KitTestOptions options;
    options.game_folder = dir.path().c_str();
    ASSERT_EQ(KitTestBegin(options), 0);
    KitSetLogFile(1);
    EXPECT_EQ(KitLogFormat("first %d", 1), 0);
    EXPECT_EQ(KitLogFormat("second\n"), 0);
    EXPECT_EQ(KitLogFormat("third"), 0);
    KitSetLogFile(0);
    EXPECT_EQ(KitLogFormat("not in the file"), 0);
    KitTestEnd();
    std::ifstream in(dir.path() + "/Log.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "first 1\nsecond\nthird\n");
}

// A save writer that takes its time: it sleeps on its own thread, then marks that it wrote.
std::atomic<bool> slow_writer_done{false};
// The writer sleeps with usleep, not KitSleep, so its 300 ms pass in real time and never go
// through the kit's clock.
int SlowWriter(void*) {
    usleep(300 * 1000);
    slow_writer_done = true;
    return 0;
}

// KitShutdown must join a thread that is still running. The flag is already set when it returns,
// and the thread's handle reads -1 afterwards.
TEST(KitSystem, ShutDownWaitsForAWriterStillRunningAndLeavesNoThreadBehind) {
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    slow_writer_done = false;
    const int h = KitThreadStart(SlowWriter, nullptr);
    ASSERT_GT(h, 0);
    ASSERT_EQ(KitThreadRunning(h), 1);
    EXPECT_EQ(KitShutdown(), 0);
    EXPECT_TRUE(slow_writer_done.load()) << "the writer ran to its end before shut-down returned";
    EXPECT_EQ(KitThreadRunning(h), -1) << "its handle is gone";
    KitTestEnd();
}

// The exit a refused map takes: shut-down, then std::exit with the writer started just before. The
// process ends with its own code, the save written, instead of aborting on a thread left unjoined.
TEST(KitSystem, AnExitRightAfterShutDownWithAWriterRunningEndsCleanly) {
    // The threadsafe style runs the death test in a fresh run of the test binary instead of
    // forking a process that already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child, 0 means the writer finished before std::exit, 1 means it had not, and 2 marks
    // a failed set-up.
    EXPECT_EXIT(
        {
            KitTestOptions options;
            if (KitTestBegin(options) != 0) std::exit(2);
            slow_writer_done = false;
            if (KitThreadStart(SlowWriter, nullptr) <= 0) std::exit(2);
            KitShutdown();
            std::exit(slow_writer_done.load() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// An exit that skips shut-down (std::exit from anywhere) after a save writer started: whether the writer
// has ended unjoined or still runs, the process ends with its own code and the writer's work done,
// instead of aborting on a thread left joinable in the thread table.
TEST(KitSystem, AnExitWithoutShutDownEndsCleanlyWhetherTheWriterHasEndedOrNot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first child waits until the writer has set its flag, leaving it ended but never joined.
    // The second exits while the writer still sleeps. Both must end with code 3, the code passed
    // to std::exit.
    for (const bool ended : {true, false}) {
        EXPECT_EXIT(
            {
                KitTestOptions options;
                if (KitTestBegin(options) != 0) std::exit(2);
                slow_writer_done = false;
                if (KitThreadStart(SlowWriter, nullptr) <= 0) std::exit(2);
                while (ended && !slow_writer_done.load()) usleep(1000);
                std::exit(3);
            },
            ::testing::ExitedWithCode(3), "")
            << (ended ? "the writer had ended" : "the writer still ran");
    }
}

// Real monotonic time in milliseconds measures the shut-down wait, which the kit's virtual clock
// would not show.
long long MonotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// release_stuck holds StuckWriter until after KitShutdown returns, so the thread outlives
// shut-down. stuck_done then proves it had not ended.
std::atomic<bool> release_stuck{false};
std::atomic<bool> stuck_done{false};
int StuckWriter(void*) {
    while (!release_stuck.load()) usleep(1000);
    stuck_done = true;
    return 0;
}

// With shutdown_wait_ms at 50, shut-down still returns 0. It does so only after at least 50 ms of
// real time, leaves the thread running with its handle freed, and logs "did not end within 50 ms".
TEST(KitSystem, ShutDownGivesUpOnAWriterThatDoesNotEndInTimeAndSaysSo) {
    archive_test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    KitTestOptions options;
    options.game_folder = dir.path().c_str();
    options.shutdown_wait_ms = 50;
    ASSERT_EQ(KitTestBegin(options), 0);
    KitSetLogFile(1);
    release_stuck = false;
    stuck_done = false;
    const int h = KitThreadStart(StuckWriter, nullptr);
    ASSERT_GT(h, 0);
    const long long start = MonotonicMs();
    EXPECT_EQ(KitShutdown(), 0);
    EXPECT_GE(MonotonicMs() - start, 50) << "it waited its bound first";
    EXPECT_FALSE(stuck_done.load());
    EXPECT_EQ(KitThreadRunning(h), -1) << "the thread was let go, its handle freed";
    KitSetLogFile(0);
    // The thread is released and awaited before KitTestEnd, so the let-go thread has ended before
    // the test goes on and before later tests start.
    release_stuck = true;
    while (!stuck_done.load()) usleep(1000);
    KitTestEnd();
    std::ifstream in(dir.path() + "/Log.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("did not end within 50 ms"), std::string::npos) << text.str();
}

}  // namespace
