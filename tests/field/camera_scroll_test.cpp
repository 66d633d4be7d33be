// The camera scroll queue: moves of a cell at each speed, the speed rounding, the pause, the return to
// the player and the centring on an object (ending on target), the capacity and the busy count.
#include <gtest/gtest.h>

#include "tests/field/object_fixture.h"

namespace {

using field_test::ObjectTest;

class CameraScroll : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        camera_offset = {0.0f, 0.0f};
    }
    // Frames run while `running` holds after a frame (at most 1000).
    static int RunWhile(bool (*running)()) {
        int frames = 0;
        do {
            RunCameraScroll();
            ++frames;
        } while (running() && frames < 1000);
        return frames;
    }
    // Frames until the command taken ends (scroll_active back to 0).
    static int CommandFrames() { return RunWhile([] { return scroll_active != 0; }); }
    // Frames until the queue is done (scroll_busy back to 0).
    static int RunToEnd() { return RunWhile([] { return scroll_busy != 0; }); }
};

TEST_F(CameraScroll, ThreeCellsDownAtSpeedFourTakeTwelveFrames) {
    for (int i = 0; i < 3; ++i) QueueCameraScroll(1, 4, 0, 0);
    EXPECT_EQ(scroll_busy, 3);
    for (int f = 1; f <= 12; ++f) {
        RunCameraScroll();
        EXPECT_EQ(camera_offset.y, 4.0f * f) << f;
        EXPECT_NE(scroll_busy, 0) << "queued plus active, frame " << f;
    }
    RunCameraScroll();
    EXPECT_EQ(camera_offset.y, 48.0f);
    EXPECT_EQ(scroll_count, 0);
    EXPECT_EQ(scroll_busy, 0);
    EXPECT_EQ(camera_offset.x, 0.0f);
}

TEST_F(CameraScroll, BackToThePlayerAfterThreeCellsRight) {
    for (int i = 0; i < 3; ++i) QueueCameraScroll(3, 8, 0, 0);
    QueueCameraScroll(6, 8, 0, 0);
    for (int f = 0; f < 6; ++f) RunCameraScroll();
    EXPECT_EQ(camera_offset.x, 48.0f);
    for (int f = 1; f <= 6; ++f) {
        RunCameraScroll();
        EXPECT_EQ(camera_offset.x, 48.0f - 8 * f) << f;
    }
    EXPECT_LE(RunToEnd(), 2) << "nothing left but the end of the command";
    EXPECT_EQ(camera_offset.x, 0.0f);
}

TEST_F(CameraScroll, SpeedsRoundUpToPowersOfTwoExceptForThePause) {
    struct Row {
        int kind, speed, frames;  // frames the command lasts
        float moved;
    } rows[] = {{2, 0, 16, -16}, {2, 1, 16, -16}, {2, 2, 8, -16}, {2, 3, 4, -16}, {2, 4, 4, -16},
                {2, 5, 2, -16},  {2, 8, 2, -16},  {2, 9, 1, -16}, {2, 200, 1, -16}, {5, 0, 1, 0},
                {5, 3, 3, 0},    {5, 5, 5, 0},    {5, 9, 9, 0}};
    for (const Row& r : rows) {
        ClearCameraScroll();
        camera_offset = {0.0f, 0.0f};
        QueueCameraScroll(static_cast<std::uint8_t>(r.kind), static_cast<std::uint8_t>(r.speed), 0, 0);
        EXPECT_EQ(CommandFrames(), r.frames) << r.kind << " " << r.speed;
        EXPECT_EQ(camera_offset.x, r.moved) << r.kind << " " << r.speed;
    }
}

TEST_F(CameraScroll, TheSixteenthCommandIsDropped) {
    for (int i = 0; i < 16; ++i) QueueCameraScroll(4, 16, 0, 0);
    EXPECT_EQ(scroll_count, 15);
    EXPECT_EQ(scroll_busy, 15);
    RunToEnd();
    EXPECT_EQ(camera_offset.y, -15 * 16.0f);
}

TEST_F(CameraScroll, CentringOnAnObjectEndsOnItsPositionAxisByAxis) {
    LoadObjectMap(440, 30, 30, {{100, 9, 7, Plan(2, 0)}}, 5, 5);
    field_objects[100].pixel = {9 * 16 + 8.0f + 5, 7 * 16 + 8.0f};  // 69 right, 32 down of the player
    QueueCameraScroll(7, 16, 100, 0);  // vertical first
    RunCameraScroll();
    EXPECT_EQ(camera_offset.x, 0.0f);
    EXPECT_EQ(camera_offset.y, 16.0f);
    EXPECT_EQ(CommandFrames(), 7) << "one more vertical step, five horizontal (the last one short), then the end";
    EXPECT_EQ(camera_offset.x, 69.0f) << "the last step stops on the target";
    EXPECT_EQ(camera_offset.y, 32.0f);
    // Back to the player, horizontal first, from an offset that is not a multiple of the step.
    QueueCameraScroll(6, 16, 0, 1);
    RunCameraScroll();
    EXPECT_EQ(camera_offset.x, 53.0f);
    EXPECT_EQ(camera_offset.y, 32.0f);
    RunToEnd();
    EXPECT_EQ(camera_offset.x, 0.0f);
    EXPECT_EQ(camera_offset.y, 0.0f);
}

TEST_F(CameraScroll, AnUnknownKindEndsAtOnce) {
    QueueCameraScroll(9, 4, 0, 0);
    EXPECT_EQ(CommandFrames(), 1);
    EXPECT_EQ(camera_offset.x, 0.0f);
    EXPECT_EQ(camera_offset.y, 0.0f);
}

}  // namespace
