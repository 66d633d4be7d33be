// The field scene: the frames a map takes to load, the order of the map's set-up, and map changes with
// their waits, fades, wipes, arrival actions and sounds.
#include <gtest/gtest.h>

#include "app/main_loop_state.h"
#include "app/window.h"
#include "tests/field/field_fixture.h"
#include "tools/mkdata/image_gen.h"

namespace {

using field_test::FieldTest;

// This fixture drives the field scene and the map change frame by frame on small maps written into
// the game folder.
class FieldScene : public FieldTest {
protected:
    // One frame of the main loop as far as the field sees it: the scene, then the asset queue.
    static void Frame() {
        // The scene runs before the load queue, so files queued during one frame finish loading
        // before the next frame's scene runs.
        RunFieldScene();
        RunLoads();
    }
    void EnterSmallMap(int id) {
        // A 10 by 10 map whose layer 10 holds 895 at cell (3, 4), the cell the player is placed on
        // as checked below.
        WriteMap(id, 10, 10, SetOne(), [](mkdata::FieldMapWriter& m) { m.Set(10, 3, 4, 895); });
        // The whole player_state is zeroed so nothing from an earlier test carries over.
        // field_state is set to 0 so the first Frame starts by queueing the map's files.
        std::memset(&player_state, 0, sizeof(player_state));
        player_state.map_id = static_cast<std::uint16_t>(id);
        player_state.object_dir[0] = 1;
        EnterMap();
        field_state = 0;
    }
};

TEST_F(FieldScene, AMapLoadsInTwoWaitsAndRunsOnTheFourthFrame) {
    EnterSmallMap(300);
    draw_this_frame = 1;
    // A count left at index 900 proves that the set-up clears the old map's draw lists.
    object_draw_count[900] = 3;  // left from the map before
    std::vector<int> states;
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
        states.push_back(field_state);
    }
    // The states run 0, 2, 2, 3, 3 over the five frames, so the map update runs only in the last
    // two, which is why anim_clock reaches 2.
    EXPECT_EQ(states, (std::vector<int>{0, 2, 2, 3, 3}))
        << "files queued; parsed and indexed; chip sets queued; set up and updated";
    EXPECT_EQ(anim_clock, 2) << "the update ran in frames 4 and 5";
    EXPECT_EQ(loaded_map_id, 300);
    EXPECT_EQ(object_draw_count[900], 0) << "no list of the old map survives the set-up";
    EXPECT_EQ(field_player.cell.x, 3.0f) << "placed on the start point";
    EXPECT_EQ(field_player.cell.y, 4.0f);
}

TEST_F(FieldScene, LoadingWaitsWhileAnyLoadIsPending) {
    EnterSmallMap(301);
    Frame();
    ASSERT_EQ(field_state, 0);
    int other = 0;
    QueueLoadGraph("dat\\elsewhere.png", &other);  // another scene's load still waiting
    // The scene runs without RunLoads here, so the other scene's load stays pending and holds
    // field_state at 0. Once RunLoads drains it, one scene call moves the state on to 2.
    RunFieldScene();
    EXPECT_EQ(field_state, 0);
    RunLoads();
    RunFieldScene();
    EXPECT_EQ(field_state, 2);
}

TEST_F(FieldScene, MapSetUpPlacesThePlayerBeforeSeedingTheEffectAndRebuildsTheAtlasLast) {
    KitTestEnd();
    // In record-only mode every draw is kept as a record, which lets the test find the atlas draws
    // and see which draw comes last.
    StartKit(KitRecordMode::RecordOnly);
    mkdata::MapHeadPlan head = SetOne();
    head.effect = 5;
    head.bgm = 7;
    WriteMap(302, 10, 10, head, [](mkdata::FieldMapWriter& m) { m.Set(10, 6, 2, 895); });
    WriteGameFile("dat\\vh_dat3\\map\\chip\\001.png", mkdata::Canvas(128, 512, {9, 9, 9, 255}).EncodePng());
    camera_offset = {40.0f, 8.0f};
    effect_angle = 99;
    bgm_requested = 0;
    // The kit and a local KitRng are given the same seed, so replaying the same calls in order
    // shows which draws LoadMap made first.
    KitSeedRandom(77);
    KitRecorderTake();
    LoadMap(302);
    KitRng rng(77);
    // The step count is a random value r, halved when it is over 12, plus 2. For example, r = 20
    // gives 12 and r = 5 gives 7.
    EXPECT_EQ(field_player.steps_to_encounter, [&] {
        int r = rng.Random(24);
        return (r > 12 ? r / 2 : r) + 2;
    }()) << "the player's placement draws the step count first";
    EXPECT_EQ(effect_particles[0].pos.x, static_cast<float>(rng.Random(1024))) << "then the petals are seeded";
    EXPECT_EQ(effect_particles[0].pos.y, static_cast<float>(rng.Random(1024)));
    EXPECT_EQ(field_player.cell.x, 6.0f);
    // Loading the map puts the camera offset and effect angle back to 0, and requests the header's
    // bgm 7 on loop.
    EXPECT_EQ(camera_offset.x, 0.0f);
    EXPECT_EQ(effect_angle, 0);
    EXPECT_EQ(bgm_requested, 7);
    EXPECT_EQ(bgm_loop, 1);
    const std::vector<KitDrawRecord> draws = KitRecorderTake();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().op, KitOp::Target) << "the atlas draw target is given back last";
    // Somewhere among the records, chip set 0's image must be drawn into chip_atlas at y 0.
    bool drew_set_into_atlas = false;
    for (const KitDrawRecord& d : draws)
        drew_set_into_atlas = drew_set_into_atlas || (d.op == KitOp::Image && d.target == chip_atlas &&
                                                      d.handle == chip_set_images[0] && d.args[1] == 0.0);
    EXPECT_TRUE(drew_set_into_atlas);
}

TEST_F(FieldScene, AChangeWaitsForChipAnimationsAtMost31Frames) {
    MoveToMap(5, 1, 0, 0, 0);
    int frames = 0;
    // anim_busy is set again before every call, so the only thing that ends this wait is the
    // 31-frame limit.
    while (transition_state == kTransitionWaitChips && frames < 100) {
        anim_busy = 1;
        RunMapTransition();
        ++frames;
    }
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(transition_frames, 0) << "the fade-out starts again from 0";
    // With no animation busy, a single call moves the change straight to the fade-out.
    MoveToMap(5, 1, 0, 0, 0);
    anim_busy = 0;
    RunMapTransition();
    EXPECT_EQ(transition_state, kTransitionFadeOut) << "no animation: no wait";
}

TEST_F(FieldScene, FadeOutAndFadeInTake17FramesEachAndTheArrivalFollowsTheChange) {
    // In each row, the direction, wipe and sound are passed to MoveToMap. queued_action is the
    // arrival action expected on the player's queue, and door_sound says whether sound 29 should
    // play during the fade-out.
    struct Row {
        int direction, wipe, sound;
        int queued_action;  // -1: none
        bool door_sound;
    } rows[] = {
        {3, 1, 1, 13, true},
        {2, 0, 0, 0, false},
        {5, 1, 0, -1, false},
    };
    for (const Row& r : rows) {
        // The queue is emptied and field_state set to 3 for each row, so every change starts from
        // a running map with nothing queued.
        field_player.queue_count = field_player.queue_next = 0;
        field_state = 3;
        MoveToMap(7, r.direction, 0, r.wipe, r.sound);
        EXPECT_EQ(current_map_id, 7);
        anim_busy = 0;
        RunMapTransition();  // no wait
        int fade_out = 0;
        bool door = false;
        while (transition_state == kTransitionFadeOut) {
            RunMapTransition();
            ++fade_out;
            // Sounds are taken every frame, so a door sound played on any frame of the fade-out is
            // caught.
            for (int id : TakeSounds()) door = door || id == 29;
        }
        EXPECT_EQ(fade_out, 17) << "direction " << r.direction;
        EXPECT_EQ(field_state, 0) << "the new map loads from the next frame";
        EXPECT_EQ(door, r.door_sound);
        RunMapTransition();  // the first update on the new map
        if (r.queued_action < 0) {
            EXPECT_EQ(field_player.queue_count, 0);
        } else {
            ASSERT_EQ(field_player.queue_count, 1);
            EXPECT_EQ(field_player.queue_code[0], r.queued_action);
            EXPECT_EQ(field_player.queue_facing[0], r.direction);
        }
        int fade_in = 0;
        // The fade-in counts transition_frames down to 0 in 17 calls. map_changing stays 1 until
        // the call after that.
        while (transition_frames > 0) {
            RunMapTransition();
            ++fade_in;
        }
        EXPECT_EQ(fade_in, 17);
        EXPECT_EQ(map_changing, 1);
        RunMapTransition();
        EXPECT_EQ(map_changing, 0);
    }
}

TEST_F(FieldScene, TheCoverIsDrawnAtFifteenAFrameAndThroughTheWipeOfTheFacing) {
    KitTestEnd();
    StartKit(KitRecordMode::RecordOnly);
    // The wipe handles are numbered 901 to 904 so that a record's aux shows which facing's wipe
    // was used.
    for (int i = 1; i <= 4; ++i) wipe_images[i] = 900 + i;
    struct Row {
        int wipe, state, facing, frames;
        int opacity;  // expected
        int wipe_image;  // 0 plain fade; -1 nothing drawn
    } rows[] = {
        {0, kTransitionWaitChips, 1, 3, 45, 0},  {0, kTransitionFadeOut, 1, 17, 255, 0},
        {0, kTransitionFadeOut, 1, 18, 255, 0},  {0, kTransitionIdle, 1, 1, 15, 0},
        {1, kTransitionWaitChips, 1, 5, 75, -1}, {1, kTransitionFadeOut, 1, 5, 75, 901},
        {1, kTransitionFadeOut, 2, 5, 75, 902},  {1, kTransitionFadeOut, 4, 5, 75, 904},
        {1, kTransitionIdle, 1, 9, 135, 904},    {1, kTransitionArrive, 3, 9, 135, 902},
        {1, kTransitionIdle, 2, 20, 255, 903},   {1, kTransitionIdle, 0, 2, 30, -1},  // no facing: wipe 0, no image
        {0, kTransitionIdle, 1, 0, 0, -1},
    };
    for (const Row& r : rows) {
        transition_wipe = static_cast<std::uint8_t>(r.wipe);
        transition_state = static_cast<std::uint8_t>(r.state);
        transition_frames = static_cast<std::uint8_t>(r.frames);
        field_player.facing = static_cast<std::uint8_t>(r.facing);
        KitRecorderTake();
        DrawMapTransition();
        const std::vector<KitDrawRecord> draws = KitRecorderTake();
        const KitDrawRecord* cover = nullptr;
        // Only the last record of transition_cover is kept, whether it was drawn as an Image or a
        // Transition.
        for (const KitDrawRecord& d : draws)
            if ((d.op == KitOp::Image || d.op == KitOp::Transition) && d.handle == transition_cover) cover = &d;
        const std::string what = "wipe " + std::to_string(r.wipe) + " state " + std::to_string(r.state) +
                                 " facing " + std::to_string(r.facing) + " frames " + std::to_string(r.frames);
        if (r.wipe_image == -1) {
            EXPECT_EQ(cover, nullptr) << what;
            continue;
        }
        ASSERT_NE(cover, nullptr) << what;
        // A plain fade is an Image with blend mode 17 at the opacity. A wipe is a Transition whose
        // border is 255 minus the opacity, with a range of 64.
        if (r.wipe == 0) {
            EXPECT_EQ(cover->op, KitOp::Image) << what;
            EXPECT_EQ(cover->blend_mode, 17) << what;
            EXPECT_EQ(cover->blend_param, r.opacity) << what;
        } else {
            EXPECT_EQ(cover->op, KitOp::Transition) << what;
            EXPECT_EQ(cover->aux, r.wipe_image == 0 ? wipe_images[0] : r.wipe_image) << what;
            EXPECT_EQ(cover->args[2], 255 - r.opacity) << what << " border";
            EXPECT_EQ(cover->args[3], 64) << what << " border range";
        }
    }
}

TEST_F(FieldScene, AnInactiveFullScreenWindowIsUpdatedButNotDrawn) {
    KitTestEnd();
    StartKit(KitRecordMode::RecordOnly);
    EnterSmallMap(303);
    draw_this_frame = 1;
    // Four frames bring the map to state 3, so each row below is a running update.
    for (int frame = 0; frame < 4; ++frame) Frame();
    ASSERT_EQ(field_state, 3);
    struct Row {
        bool windowed, active, drawn;
    } rows[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const Row& r : rows) {
        ChangeWindowMode(r.windowed ? 1 : 0);
        KitTestSetWindowActive(r.active);
        const int clock = anim_clock;
        KitRecorderTake();
        Frame();
        bool drew_buffer = false;
        // The field counts as drawn if any record in the frame uses field_layer_target.
        for (const KitDrawRecord& d : KitRecorderTake()) drew_buffer = drew_buffer || d.handle == field_layer_target;
        EXPECT_EQ(anim_clock, (clock + 1) % kAnimClockPeriod) << "updated either way";
        EXPECT_EQ(drew_buffer, r.drawn) << "windowed " << r.windowed << " active " << r.active;
    }
}

}  // namespace
