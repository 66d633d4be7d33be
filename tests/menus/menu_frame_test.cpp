// The menu scenes' shared frame: load, fade in, main, fade out, free and return, and when it draws.
#include <gtest/gtest.h>

#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "menus/menu_frame.h"
#include "tests/menus/menu_fixture.h"

namespace {

// Counts how often each step of kFakeSteps runs; setting leave makes the main step end the scene.
struct FakeScene {
    int inits = 0, queues = 0, mains = 0, pages = 0, frees = 0;
    bool leave = false;
};
// The step lambdas capture nothing, so the state they touch has to live at namespace scope; SetUp
// resets all three before each test.
FakeScene fake;
MenuFrame fake_frame;
int fake_image = 0;

// The steps in order: init, queue, main, page, free.
const MenuSceneSteps kFakeSteps = {
    [] { ++fake.inits; },
    [] {
        ++fake.queues;
        // With fake_image at 0 this leaves a load pending. Tests that want the load state to
        // finish at once set the handle non-zero first.
        QueueLoadGraph("dat\\vh_dat3\\doll\\menu\\box.png", &fake_image);
    },
    [] {
        ++fake.mains;
        // Leaving does not change scene_id at once: the fade-out test still sees SceneDollMenu
        // until the free state has run.
        if (fake.leave) LeaveMenuScene(fake_frame, SceneField);
    },
    [] { ++fake.pages; },
    [] {
        ++fake.frees;
        // The fade-out test expects fake_image back at 0 once this step has run.
        FreeMenuImage(fake_image);
    },
    true};

class MenuFrameTest : public menu_test::MenuTest {
protected:
    // SetUp starts from SceneDollMenu so that the switch to SceneField is visible. Taking the
    // recorder empties it, so each frame's records hold only that frame's draws.
    void SetUp() override {
        MenuTest::SetUp();
        fake = FakeScene{};
        fake_frame = MenuFrame{};
        fake_image = 0;
        scene_id = SceneDollMenu;
        KitRecorderTake();
    }
    // The fade cover drawn this frame (its opacity), or -1 when none was drawn; and the page count.
    int RunFakeFrame() {
        // When menu_canvas gets more than one image draw, the last one sets cover. EndFrame runs
        // only after the records are read.
        RunMenuFrame(fake_frame, kFakeSteps);
        int cover = -1;
        for (const KitDrawRecord& r : KitRecorderTake())
            if (r.op == KitOp::Image && r.handle == menu_canvas) cover = r.blend_param;
        EndFrame();
        return cover;
    }
};

// The load state, finding nothing pending, hands over to fade-in within the same frame. That frame
// already lays the first cover, 255 − 24 = 231.
TEST_F(MenuFrameTest, LoadedImagesLeaveTheLoadStateInTheFirstFrameAndDrawFade231) {
    fake_image = 77;  // already loaded: nothing is queued
    EXPECT_EQ(RunFakeFrame(), 231);
    EXPECT_EQ(fake_frame.state, kMenuFadeIn);
    EXPECT_EQ(fake.inits, 1);
    EXPECT_EQ(fake.pages, 1);
}

// Each case rebuilds the frame and the scene counters and empties the queue before spoiling it, so
// only its own spoil holds the load state.
TEST_F(MenuFrameTest, UnfinishedLoadsKeepTheLoadStateWithoutDrawing) {
    struct Case {
        const char* name;
        void (*spoil)();
    };
    const Case cases[] = {
        {"a queued load not yet issued", [] { QueueLoadGraph("dat\\vh_dat3\\doll\\menu\\hpBase.png", &fake_image); }},
        {"a queue overflow", [] { load_queue_overflow = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_frame = MenuFrame{};
        fake = FakeScene{};
        fake_image = 0;
        ClearAssetLoadQueue();
        c.spoil();
        RunMenuFrame(fake_frame, kFakeSteps);
        EXPECT_EQ(fake_frame.state, kMenuLoad);
        EXPECT_EQ(fake.pages, 0);
        bool drew = false;
        for (const KitDrawRecord& r : KitRecorderTake()) drew |= r.op == KitOp::Image;
        EXPECT_FALSE(drew);
        // The overflow flag and the queue are put back so that neither the next case nor a later
        // test inherits them.
        load_queue_overflow = 0;
        ClearAssetLoadQueue();
    }
}

// The cover falls by 24 a frame: 231 on the first frame, 255 − 24·10 = 15 on the tenth, and fade 0
// on the eleventh, which lays no cover and reaches kMenuMain. Fade-out then takes 11 frames back
// up to 255.
TEST_F(MenuFrameTest, FadeInTakesElevenDrawnFramesAndFadeOutElevenThenTheSceneReturns) {
    fake_image = 77;
    std::vector<int> covers;
    while (fake_frame.state != kMenuMain && covers.size() < 20) covers.push_back(RunFakeFrame());
    ASSERT_EQ(covers.size(), 11u);
    EXPECT_EQ(covers[0], 231);
    EXPECT_EQ(covers[9], 15);
    EXPECT_EQ(covers[10], -1);  // fade 0 lays no cover
    fake.leave = true;
    RunFakeFrame();  // the main state ends the scene and still draws
    EXPECT_EQ(fake_frame.state, kMenuFadeOut);
    int frames = 0;
    while (fake_frame.state == kMenuFadeOut && frames < 20) {
        RunFakeFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(fake_frame.fade, 255);
    EXPECT_EQ(scene_id, SceneDollMenu);
    EXPECT_EQ(RunFakeFrame(), -1);  // the free state draws nothing
    EXPECT_EQ(fake.frees, 1);
    EXPECT_EQ(fake_image, 0);
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(fake_frame.state, kMenuInit);
}

// Case 0 is full-screen and inactive, case 1 active but with draw_this_frame off, case 2 windowed
// and inactive. Only case 2 may draw.
TEST_F(MenuFrameTest, AnInactiveFullScreenWindowOrASkippedFrameDrawsNothing) {
    fake_image = 77;
    for (int c = 0; c < 3; ++c) {
        const char* names[] = {"inactive full-screen window", "skipped frame", "inactive but windowed"};
        SCOPED_TRACE(names[c]);
        fake_frame = MenuFrame{};
        // Starting in fade-in at 255 makes one frame step the fade to 231, drawn or not.
        fake_frame.state = kMenuFadeIn;
        fake_frame.fade = 255;
        fake.pages = 0;
        ChangeWindowMode(c == 2 ? 1 : 0);
        // Only the skipped-frame case is active, so its blank screen comes from draw_this_frame
        // alone.
        KitTestSetWindowActive(c == 1);
        draw_this_frame = c == 1 ? 0 : 1;
        const int cover = RunFakeFrame();
        EXPECT_EQ(fake_frame.fade, 231);  // the state moves on either way
        if (c == 2) {
            EXPECT_EQ(cover, 231);
            EXPECT_EQ(fake.pages, 1);
        } else {
            EXPECT_EQ(cover, -1);
            EXPECT_EQ(fake.pages, 0);
        }
    }
    // Windowed, active and drawing are put back for the tests that follow.
    ChangeWindowMode(1);
    KitTestSetWindowActive(true);
    draw_this_frame = 1;
}

}  // namespace
