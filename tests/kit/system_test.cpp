// Kit start-up and shut-down headless, the virtual clock, message boxes, threads and local time.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/kit.h"
#include "kit/test.h"
#include "tests/data/archive_test_fixture.h"

namespace {

TEST(KitSystem, StartsHeadlessWithAGlContextAndShutsDownTwice) {
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    EXPECT_EQ(KitGraphicsCapability(), 0) << "no capability before start-up";
    ASSERT_EQ(KitStartup(), 0);
    EXPECT_EQ(KitGraphicsCapability(), 1);
    EXPECT_NE(KitMainWindow(), 0);
    EXPECT_EQ(KitPumpMessages(), 0);
    EXPECT_EQ(KitPresent(), 0);
    KitTestRequestQuit();
    EXPECT_EQ(KitPumpMessages(), -1);
    EXPECT_EQ(KitPumpMessages(), -1) << "a closed window stays closed";
    EXPECT_EQ(KitShutdown(), 0);
    EXPECT_EQ(KitShutdown(), 0);
    KitTestEnd();
}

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
    for (int i = 2; i < 60; ++i) KitTestStepFrame();
    EXPECT_EQ(KitMilliseconds(), 1000);
    KitTestEnd();
}

TEST(KitSystem, HeadlessMessageBoxesAreKeptForTests) {
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    EXPECT_EQ(KitMessageBox(KitMainWindow(), "データが不正です", "エラー"), 0);
    auto boxes = KitTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "エラー");
    EXPECT_EQ(boxes[0].text, "データが不正です");
    KitTestEnd();
    EXPECT_TRUE(KitTestMessageBoxes().empty());
}

std::atomic<bool> release_worker{false};
int Worker(void* arg) {
    while (!release_worker.load()) KitSleep(1);
    return *static_cast<int*>(arg) + 1;
}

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

TEST(KitSystem, LocalTimeCanBeFixedByTests) {
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    KitTestSetLocalTime({2026, 12, 12, 18, 40, 5, 6});
    KitDateTime t{};
    ASSERT_EQ(KitLocalTime(&t), 0);
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.second, 5);
    EXPECT_EQ(KitLocalTime(nullptr), -1);
    KitTestEnd();
}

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

}  // namespace
