// The asset load queue frame by frame over the kit's virtual clock (newest first, the 16 ms budget,
// overflow and its recovery, failed loads), and the exact-size reader.
#include "app/asset_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main_loop_state.h"
#include "app_test_support.h"
#include "tools/mkdata/image_gen.h"

namespace {

class AssetQueue : public ::testing::Test {
  protected:
    void StartKit(int load_cost_ms = 0) {
        KitTestOptions options;
        options.game_folder = folder_.path().c_str();
        options.load_cost_ms = load_cost_ms;
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
        ClearAssetLoadQueue();
        NewFrame();
    }
    void SetUp() override { StartKit(); }
    void TearDown() override {
        ClearAssetLoadQueue();
        KitTestEnd();
    }
    // What the main loop does between two frames: reset the loader's budget and wait for the next frame.
    void NewFrame() {
        loads_this_frame = 0;
        load_step_allowed = 1;
        KitTestStepFrame();
        frame_start_ms = KitMilliseconds();
        load_budget_spent = 0;
    }
    app_test::TempFolder folder_;
};

TEST_F(AssetQueue, FirstLoadOfAFrameIsAlwaysIssuedAndTheBudgetEndsAt16Ms) {
    int slots[3] = {};
    for (int& s : slots) EXPECT_FALSE(QueueLoadGraph("missing.png", &s));
    EXPECT_EQ(CountPendingLoads(), 3);

    // 16 ms of the frame already gone: only the first request is issued, and the newest goes first.
    frame_start_ms = KitMilliseconds() - 16;
    RunAssetLoadQueue();
    EXPECT_EQ(loads_this_frame, 1);
    EXPECT_EQ(slots[2], -1) << "newest first";
    EXPECT_EQ(slots[1], 0);
    EXPECT_EQ(load_budget_spent, 1);
    EXPECT_EQ(load_step_allowed, 0);
    // A second call in the same frame issues nothing, even with time to spare.
    frame_start_ms = KitMilliseconds();
    RunAssetLoadQueue();
    EXPECT_EQ(slots[1], 0);
    EXPECT_EQ(CountPendingLoads(), 2);

    // 15 ms gone still issues.
    NewFrame();
    frame_start_ms = KitMilliseconds() - 15;
    RunAssetLoadQueue();
    EXPECT_EQ(slots[1], -1);
    EXPECT_EQ(slots[0], -1);
    EXPECT_EQ(CountPendingLoads(), 0);
    EXPECT_EQ(load_step_allowed, 1) << "an emptied queue does not close the frame";
}

TEST_F(AssetQueue, FullQueueRefusesCountsAndRecoversWhenRoomIsFound) {
    std::vector<int> slots(kLoadQueueCapacity + 1, 0);
    for (int i = 0; i < kLoadQueueCapacity; ++i) ASSERT_FALSE(QueueLoadGraph("missing.png", &slots[i]));
    EXPECT_TRUE(QueueLoadGraph("missing.png", &slots[kLoadQueueCapacity]));
    EXPECT_TRUE(QueueLoadSound("missing.ogg", &slots[kLoadQueueCapacity], 3));
    EXPECT_EQ(load_queue_overflow, 2);
    EXPECT_EQ(CountPendingLoads(), kLoadQueueCapacity + 2);

    frame_start_ms = KitMilliseconds() - 100;
    RunAssetLoadQueue();  // one load frees one place
    EXPECT_EQ(CountPendingLoads(), kLoadQueueCapacity - 1 + 2) << "refused requests keep the scene waiting";
    int loaded = 5;
    EXPECT_FALSE(QueueLoadGraph("missing.png", &loaded)) << "a non-zero slot finds room but is not queued";
    EXPECT_EQ(load_queue_overflow, 0);
    EXPECT_EQ(CountPendingLoads(), kLoadQueueCapacity - 1);
}

TEST_F(AssetQueue, FilledSlotsAreNeverLoadedAgainAndCopiesAreNotStacked) {
    int slot = 0;
    EXPECT_FALSE(QueueLoadGraph("missing.png", &slot));
    EXPECT_FALSE(QueueLoadGraph("missing.png", &slot));  // a scene re-queueing its list every frame
    EXPECT_EQ(load_queue_count, 1) << "an identical waiting request is not stored twice";
    EXPECT_FALSE(QueueLoadGraph("other.png", &slot));
    EXPECT_EQ(load_queue_count, 2) << "another file for the same slot is a new request";
    EXPECT_FALSE(QueueLoadGraph("missing.png", nullptr));
    EXPECT_EQ(load_queue_count, 2) << "a request without a slot is dropped";

    RunAssetLoadQueue();
    EXPECT_EQ(slot, -1) << "a failed load leaves the failure handle";
    EXPECT_EQ(load_queue_count, 0);
    EXPECT_EQ(loads_this_frame, 2) << "the older request was popped and dropped";

    // The failure is not retried: the slot is not 0 any more.
    NewFrame();
    EXPECT_FALSE(QueueLoadGraph("missing.png", &slot));
    EXPECT_EQ(load_queue_count, 0);
}

TEST_F(AssetQueue, FailedSheetMarksEveryCell) {
    int cells[6] = {};
    EXPECT_FALSE(QueueLoadDivGraph(cells, "missing_sheet.png", 6, 3, 2, 32, 32));
    RunAssetLoadQueue();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cells[i], -1) << "cell " << i << " must not be queued again";
}

TEST_F(AssetQueue, RealFilesLoadThroughEveryKindAndTheNewestRequestWins) {
    const mkdata::Bytes pic = mkdata::Canvas(4, 4, {0, 128, 255, 255}).EncodePng();
    app_test::WriteGameFile("pic.png", pic.data(), pic.size());
    const mkdata::Bytes sheet = mkdata::Canvas(64, 32, {255, 255, 0, 255}).EncodePng();
    app_test::WriteGameFile("sheet.png", sheet.data(), sheet.size());
    const unsigned char map_bytes[5] = {9, 8, 7, 6, 5};
    app_test::WriteGameFile("map.bin", map_bytes, sizeof(map_bytes));

    int newer_wins = 0, older_loses = 0, wipe = 0, map = 0;
    int cells[8] = {};
    QueueLoadGraph("missing.png", &newer_wins);
    QueueLoadGraph("pic.png", &newer_wins);
    QueueLoadGraph("pic.png", &older_loses);
    QueueLoadGraph("missing.png", &older_loses);
    QueueLoadGraphAlt("pic.png", &wipe);
    QueueLoadDivGraph(cells, "sheet.png", 8, 4, 2, 16, 16);
    QueueLoadFile("map.bin", &map);
    RunAssetLoadQueue();
    EXPECT_EQ(CountPendingLoads(), 0);
    EXPECT_GT(newer_wins, 0);
    EXPECT_EQ(older_loses, -1);
    EXPECT_GT(wipe, 0);
    int w = 0, h = 0;
    EXPECT_EQ(KitGetImageSize(wipe, &w, &h), 0);
    EXPECT_EQ(w, 4);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cells[i], cells[0] + i) << "cells are consecutive handles";
    EXPECT_GT(cells[0], 0);
    ASSERT_GT(map, 0);
    ASSERT_EQ(KitWholeFileSize(map), 5);
    EXPECT_EQ(std::memcmp(KitWholeFileData(map), map_bytes, 5), 0);
}

TEST_F(AssetQueue, LoadsThatCostTimeSpreadOverFramesWhileTheSceneRequeuesEveryFrame) {
    StartKit(5);  // every load costs 5 virtual ms
    const mkdata::Bytes pic = mkdata::Canvas(4, 4, {0, 128, 255, 255}).EncodePng();
    app_test::WriteGameFile("pic.png", pic.data(), pic.size());
    int slots[10] = {};
    const int per_frame[] = {4, 4, 2};  // issued at 0, 5, 10 and 15 ms of the frame; not at 20
    const int pending_after[] = {6, 2, 0};
    for (int frame = 0; frame < 3; ++frame) {
        // The scene's loading state queues its whole list every frame.
        for (int& s : slots) QueueLoadGraph("pic.png", &s);
        EXPECT_EQ(CountPendingLoads(), 10 - 4 * frame) << "frame " << frame << ": no copies pile up";
        RunAssetLoadQueue();
        EXPECT_EQ(loads_this_frame, per_frame[frame]) << "frame " << frame;
        EXPECT_EQ(CountPendingLoads(), pending_after[frame]) << "frame " << frame;
        NewFrame();
    }
    for (int i = 0; i < 10; ++i) EXPECT_GT(slots[i], 0) << "slot " << i;
    // Newest first: the last four slots were loaded in the first frame, so they got the first handles.
    EXPECT_LT(slots[9], slots[8]);
    EXPECT_LT(slots[6], slots[5]);
    EXPECT_LT(slots[6], slots[0]);
}

TEST_F(AssetQueue, ReadBinaryFileLeavesTheBufferAloneOnAnyMismatch) {
    const unsigned char version[4] = {0x56, 0x08, 0x00, 0x00};
    KitCreateDirectory("dat");
    app_test::WriteGameFile("dat\\ver.bin", version, 4);
    const unsigned char longer[5] = {1, 2, 3, 4, 5};
    app_test::WriteGameFile("dat\\long.bin", longer, 5);

    int value = 0;
    EXPECT_EQ(ReadBinaryFile(4, "dat\\ver.bin", &value), 0);
    EXPECT_EQ(value, 2134);

    struct Row {
        int size;
        const char* path;
    };
    const Row bad[] = {
        {4, "dat\\long.bin"}, {6, "dat\\long.bin"}, {4, "dat\\missing.bin"}, {-1, "dat\\missing.bin"}};
    for (const Row& r : bad) {
        unsigned char buf[8];
        std::memset(buf, 0xEE, sizeof(buf));
        EXPECT_EQ(ReadBinaryFile(r.size, r.path, buf), -1) << r.path << " as " << r.size;
        for (unsigned char b : buf) EXPECT_EQ(b, 0xEE) << r.path << " as " << r.size;
    }
}

}  // namespace
