// The scene dispatcher and the boot sequence: what each leaving scene counts, the boot chain falling
// through in one frame, the loading screen's timing, drawing and walker choice, the common images'
// queue, and the reset when the title starts a game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/name_input.h"
#include "app/settings_screen.h"
#include "app/talk_window.h"
#include "app/title_scene.h"
#include "field/field_services.h"
#include "menus/doll_book.h"
#include "menus/item_bag.h"
#include "menus/menu_scenes.h"
#include "spine_fixture.h"

namespace {

using spine_test::SpineTest;

// Every test starts with the kit and its screens up, as SpineTest sets them, so the dispatcher
// runs from a fresh boot state.
class Scenes : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        StartKitWithScreens();
    }
    // Every boot load already issued (and failed): nothing is queued again.
    static void NothingLeftToLoad() {
        // A slot at -1 counts as a request already made and failed, so it is never queued again; a
        // slot left at 0 counts as still to load, as LoadCommonStaysWhileLoadsArePending shows
        // with common_graphics[0].
        for (int& h : common_graphics) h = -1;
        for (int& h : DollIcons) h = -1;
        opening_movie = -1;
        talk_name_boxes[0] = talk_name_boxes[1] = -1;
        FieldImagesDone();
        TitleScreen& t = title_screen;
        // The title screen's handles are cleared the same way, so loading the title has nothing to
        // queue and its scene can finish without waiting.
        for (int* h : {&t.logo_str, &t.logo_base, &t.logo_flare, &t.logo_ef, &t.sky, &t.cloud, &t.ground,
                       &t.ani[0], &t.ani[1], &t.ani[2], &t.menu[0], &t.menu[1], &t.menu[2], &t.cursor_image,
                       &t.cursor_blend})
            *h = -1;
    }
    // The field's boot images, as if loaded (the field's own tests check their queueing).
    static void FieldImagesDone() {
        // Kept apart from NothingLeftToLoad so CommonImagesAreQueuedInOrderWithTheirGrids can mark
        // only the field's images done, leaving just the common images in the queue.
        for (int* h : {&map_name_base, &petal_image, &snow_image, &sphere_image, &fog_image, &red_fog_image,
                       &cloud_image, &warp_image})
            *h = -1;
        for (int& h : step_effect_cells) h = -1;
        for (int& h : balloon_cells) h = -1;
        for (int& h : soul_cells) h = -1;
        for (int& h : wipe_images) h = -1;
        for (auto& sheet : player_chips)
            for (int& h : sheet) h = -1;
        for (int& h : boat_chips) h = -1;
        for (int& h : vehicle_chips) h = -1;
        for (int& h : object_chips) h = -1;
        for (int* h : {&pause_images.text_box, &pause_images.close, &pause_images.end, &pause_images.yes_no_box})
            *h = -1;
        for (int& h : pause_images.icons) h = -1;
    }
};

// Idle and quit each count one play frame and return 0, and only quit raises quit_requested; exit
// returns -1 and counts no frame; no row changes scene_id.
TEST_F(Scenes, WhatEachLeavingOrEmptySceneCounts) {
    struct Row {
        std::uint8_t scene;
        int result;
        std::uint64_t play_frames;
        std::uint8_t quit;
    } rows[] = {
        {SceneIdle, 0, 1, 0},
        {SceneQuit, 0, 1, 1},
        {SceneExit, -1, 0, 0},
    };
    for (const Row& r : rows) {
        scene_id = r.scene;
        // Both counters are cleared for every row, so each row's expected values are its own and
        // not a running total.
        player_state.play_frames = 0;
        quit_requested = 0;
        EXPECT_EQ(DispatchScene(), r.result) << "scene " << int(r.scene);
        EXPECT_EQ(std::uint64_t{player_state.play_frames}, r.play_frames) << "scene " << int(r.scene);
        EXPECT_EQ(quit_requested, r.quit) << "scene " << int(r.scene);
        EXPECT_EQ(scene_id, r.scene);
    }
}

// The cursors set here are non-zero on purpose: after one dispatch they must all read 0, which
// shows boot's initialisation ran within the same frame that fell through to SceneLoadTitle.
TEST_F(Scenes, BootChainFallsThroughInOneFrameWhenNothingIsPending) {
    NothingLeftToLoad();
    box_slot_cursor = 5;
    item_bag.tab_cursor[6] = 3;
    item_bag.tab_top[2] = 4;
    item_bag.frame.state = 3;
    scene_id = SceneBoot;
    EXPECT_EQ(DispatchScene(), 0);
    EXPECT_EQ(scene_id, SceneLoadTitle) << "0, 1 and 2 in one frame; 3 keeps the loading screen";
    EXPECT_EQ(loading_screen.counter, 1) << "scene 1 drew nothing: only scene 3 showed the screen";
    EXPECT_EQ(box_slot_cursor, 0);
    EXPECT_EQ(item_bag.tab_cursor[6], 0);
    EXPECT_EQ(item_bag.tab_top[2], 0);
    EXPECT_EQ(item_bag.frame.state, 0);
}

// The scene waits as long as any slot is 0. The loader turns a missing file into -1, which counts
// as done, so the next dispatch moves on to SceneLoadTitle.
TEST_F(Scenes, LoadCommonStaysWhileLoadsArePending) {
    NothingLeftToLoad();
    common_graphics[0] = 0;  // menuBack not loaded yet
    scene_id = SceneLoadCommon;
    DispatchScene();
    EXPECT_EQ(scene_id, SceneLoadCommon);
    EXPECT_EQ(loading_screen.counter, 1) << "the loading screen shows while waiting";
    RunAssetLoadQueue();  // the image is missing: its slot becomes -1
    DispatchScene();
    EXPECT_EQ(scene_id, SceneLoadTitle);
}

// Frames from boot until the opening or the settings screen, with nothing to load.
void RunLoadingTiming(bool settings_loaded, std::uint8_t expected_next) {
    // Sets whether a settings file was found, which decides the scene that follows the loading
    // screen.
    settings_file_loaded = settings_loaded ? 1 : 0;
    scene_id = SceneBoot;
    // Traced frame by frame: frames 1 to 16 fade in with alpha 256 - 16 * frame (240 on frame 1, 0
    // on frame 16); frames 182 to 196 fade out in SceneLoadDone with 16 * (frame - 181) (16 up to
    // 240); frame 197 hands over.
    for (int frame = 1; frame <= 197; ++frame) {
        DispatchScene();
        std::uint8_t scene = SceneLoadTitle;
        int alpha = 0;
        if (frame <= 16) alpha = 256 - 16 * frame;                      // fading in
        if (frame >= 182) scene = SceneLoadDone, alpha = 16 * (frame - 181);  // fading out
        if (frame == 197) scene = expected_next;
        ASSERT_EQ(scene_id, scene) << "frame " << frame;
        // The cover is not compared on frame 197; after the loop it must read 255, not the 256
        // that the fade-out formula would give.
        if (frame < 197) {
            ASSERT_EQ(loading_screen.cover_alpha, alpha) << "frame " << frame;
        }
    }
    EXPECT_EQ(loading_screen.cover_alpha, 255) << "left black for the next scene";
    EXPECT_EQ(loading_screen.image, 0) << "the loading screen was freed";
    // Both must be 0, so the opening starts from its first state with no cover of its own.
    EXPECT_EQ(opening_state, 0);
    EXPECT_EQ(opening_cover_alpha, 0);
}

TEST_F(Scenes, LoadingScreenShowsAtLeast181FramesThenFadesToTheOpening) {
    NothingLeftToLoad();
    RunLoadingTiming(true, SceneOpening);
}

// With no settings file, the loading screen hands over to the settings screen. Forcing
// kSettingsLeave and dispatching once shows where that screen returns.
TEST_F(Scenes, FirstRunGoesThroughTheSettingsScreenToTheOpening) {
    NothingLeftToLoad();
    RunLoadingTiming(false, SceneSettings);
    EXPECT_EQ(settings_screen.return_scene, SceneOpening);
    settings_screen.state = kSettingsLeave;  // the player chose to leave
    DispatchScene();
    EXPECT_EQ(scene_id, SceneOpening) << "the settings screen was opened with the opening as its return";
}

// The talk name boxes are set to 0 so they are queued too. Each row lists cells, across, down and
// the cell's width and height, and names without a leading "dat\\" live under
// dat\\vh_dat1\\common\\graphic\\. The order is checked as well: slot 69 comes before slot 39, and
// slot 5 comes after it.
TEST_F(Scenes, CommonImagesAreQueuedInOrderWithTheirGrids) {
    talk_name_boxes[0] = talk_name_boxes[1] = 0;
    FieldImagesDone();
    QueueCommonGraphics();
    struct Row {
        const char* file;
        int* slot;
        int cells, across, down, w, h;  // cells 0: a single image
    } rows[] = {
        {"dat\\vh_dat1\\talkImage\\box\\nameBox1.png", &talk_name_boxes[0], 0, 0, 0, 0, 0},  // the field's
        {"dat\\vh_dat1\\talkImage\\box\\nameBox2.png", &talk_name_boxes[1], 0, 0, 0, 0, 0},  // effect images
        {"dat\\vh_dat3\\doll\\img\\dollIcon.png", &DollIcons[0], 512, 16, 32, 40, 40},
        {"menuBack.png", &common_graphics[0], 0, 0, 0, 0, 0},
        {"textBox.png", &common_graphics[1], 0, 0, 0, 0, 0},
        {"yesNoBox.png", &common_graphics[2], 0, 0, 0, 0, 0},
        {"shopBox.png", &common_graphics[3], 0, 0, 0, 0, 0},
        {"cursor.png", &common_graphics[4], 0, 0, 0, 0, 0},
        {"cursorW.png", &common_graphics[69], 0, 0, 0, 0, 0},
        {"disease.png", &common_graphics[39], 11, 2, 6, 64, 15},
        {"elements.png", &common_graphics[5], 17, 4, 5, 32, 18},
        {"elmBack.png", &common_graphics[22], 17, 4, 5, 180, 60},
        {"styleIcon.png", &common_graphics[50], 6, 1, 6, 43, 10},
        {"styleIconH.png", &common_graphics[62], 6, 1, 6, 8, 10},
        {"styleIconL.png", &common_graphics[56], 6, 1, 6, 65, 17},
        {"itemIcon.png", &common_graphics[68], 0, 0, 0, 0, 0},
    };
    // Sixteen requests: two name boxes, the doll icon grid, and thirteen common images.
    ASSERT_EQ(load_queue_count, static_cast<int>(std::size(rows)));
    for (int i = 0; i < load_queue_count; ++i) {
        const Row& r = rows[i];
        const std::string file = r.file;
        // Worked example: "menuBack.png" is expected as
        // "dat\\vh_dat1\\common\\graphic\\menuBack.png", while
        // "dat\\vh_dat3\\doll\\img\\dollIcon.png" is compared as it stands.
        const std::string expected = file.rfind("dat\\", 0) == 0 ? file : "dat\\vh_dat1\\common\\graphic\\" + file;
        EXPECT_EQ(load_queue_names[i], expected) << "request " << i;
        EXPECT_EQ(load_queue[i].target, r.slot) << r.file;
        // A row with cells set must be a grid request, and the rest must be single images; the
        // five grid values are compared only for grid requests.
        EXPECT_EQ(load_queue[i].kind, r.cells ? LoadKindImageGrid : LoadKindImage) << r.file;
        if (r.cells) {
            const int grid[5] = {r.cells, r.across, r.down, r.w, r.h};
            for (int k = 0; k < 5; ++k) EXPECT_EQ(load_queue[i].grid[k], grid[k]) << r.file << " grid value " << k;
        }
    }
    // The first call's requests are still waiting in the queue, so none of their slots may be
    // queued a second time.
    QueueCommonGraphics();
    EXPECT_EQ(load_queue_count, static_cast<int>(std::size(rows))) << "waiting requests are not queued twice";
}

// On the last black frame after "start", a single dispatch must leave the title, clear the field
// and doll book state, and run boot's initialisation again. battle_bgm is set to 0 first so its
// return to 81 shows the handler record was reset.
TEST_F(Scenes, TitleStartingAGameResetsThePlayStateAndEntersTheField) {
    title_screen.state = kTitleWait;  // the last of the black frames after "start"
    title_screen.wait_counter = 30;
    field_state = 3;
    doll_book.book_cursor = 4;
    doll_book.book_top = 2;
    loaded_operator = 7;
    box_slot_cursor = 9;
    doll_operator.battle_bgm = 0;
    scene_id = SceneTitle;
    DispatchScene();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(field_state, 0);
    EXPECT_EQ(doll_book.book_cursor, 0);
    EXPECT_EQ(doll_book.book_top, 0);
    EXPECT_EQ(loaded_operator, 0);
    EXPECT_EQ(box_slot_cursor, 0) << "boot's initialisation ran again";
    EXPECT_EQ(doll_operator.battle_bgm, 81) << "the handler record is back at its defaults";
}

TEST_F(Scenes, SharedCanvasesHaveTheirSizesAndTheirCommonSlots) {
    // The other subsystems find the canvases at slots 87 (menu_screen, 480 x 360), 88 (screen_work_image)
    // and 89 (cover_screen).
    const struct {
        int image, slot, w, h;
    } canvases[] = {{menu_canvas, 89, 960, 720}, {menu_half_canvas, 87, 480, 360}, {screen_work, 88, 960, 720}};
    // With 90 slots, 89 is the last valid index, so the canvases occupy the top three slots.
    ASSERT_EQ(kCommonGraphicsCount, 90);
    for (const auto& c : canvases) {
        int w = 0, h = 0;
        // A return of 0 means the handle exists; the width and height are then compared with the
        // table.
        ASSERT_EQ(KitGetImageSize(c.image, &w, &h), 0);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(common_graphics[c.slot], c.image) << "slot " << c.slot;
    }
    // Creating the canvases at kit start leaves the dispatcher at SceneBoot.
    EXPECT_EQ(scene_id, SceneBoot);
}

// ---- Loading screen ----

TEST(LoadingWalker, SearchesTheTriangularStepsAndFallsBackToTheLastId) {
    // One flag byte for each id, indexed directly, so ids 401 to 523 fall well inside the 1000
    // bytes. From a start s, the ids tried are 401 + (s + 0, 1, 3, 6, 10, ...) mod 123. 499500 is
    // 0 + 1 + ... + 999, and 499500 mod 123 is 120, which gives 521 for start 0 and (122 + 120)
    // mod 123 = 119, giving 520, for start 122.
    std::vector<std::uint8_t> flags(1000, 0);
    struct Row {
        int flagged;  // 0: none
        int start;
        int expected;
        const char* why;
    } rows[] = {
        {411, 0, 411, "tries 401, 402, 404, 407, 411"},
        {401, 0, 401, "the start itself"},
        {403, 1, 403, "402, then 403"},
        {403, 0, 521, "403 is never tried from start 0: the last id tried, 401 + (0 + 499500) mod 123"},
        {0, 0, 521, "nothing flagged"},
        {0, 122, 520, "nothing flagged, last start"},
    };
    for (const Row& r : rows) {
        std::fill(flags.begin(), flags.end(), 0);
        // At most one id is flagged in each row, so the first flagged id tried is the expected
        // one.
        if (r.flagged) flags[static_cast<std::size_t>(r.flagged)] = 1;
        EXPECT_EQ(PickLoadingWalker(r.start, flags.data()), r.expected) << r.why;
    }
    // Flags outside 401-523 are never read as the walker.
    std::fill(flags.begin(), flags.end(), 0);
    // The two bytes just outside the 123 ids are flagged; a walker chosen from them would fall
    // outside 401 to 523.
    flags[400] = flags[524] = 1;
    for (int start = 0; start < 123; ++start) {
        const int id = PickLoadingWalker(start, flags.data());
        EXPECT_GE(id, 401);
        EXPECT_LE(id, 523);
    }
}

// Runs against the boot data set's real flag file. For every start, the chosen id must be flagged
// there and must have its sheet, for example id 411 needs dat\\vh_dat3\\map\\obj\\411.png.
TEST(LoadingWalker, SampleObjectSheetsServeEveryStart) {
    mkdata::DataSet set;
    mkdata::AddBootFiles(set);
    const mkdata::Bytes& flags = set.Files().at("dat\\vh_dat3\\map\\obj\\ObjGLoadFlag.bin");
    ASSERT_EQ(flags.size(), 1000u);
    for (int start = 0; start < 123; ++start) {
        const int id = PickLoadingWalker(start, flags.data());
        EXPECT_EQ(flags[static_cast<std::size_t>(id)], 1) << "start " << start;
        char path[64];
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\map\\obj\\%03d.png", id);
        EXPECT_EQ(set.Files().count(path), 1u) << path;
    }
}

// Writes the boot files so the screen's images can load, copies their walker flags into
// obj_image_flags, and draws to game_buffer. The final KitRecorderTake drops the setup's records
// so each test sees only its own draws.
class LoadingScreenDraw : public Scenes {
protected:
    void SetUp() override {
        Scenes::SetUp();
        mkdata::DataSet set;
        mkdata::AddBootFiles(set);
        WriteDataSet(set);
        const mkdata::Bytes& flags = set.Files().at("dat\\vh_dat3\\map\\obj\\ObjGLoadFlag.bin");
        std::memcpy(obj_image_flags, flags.data(), sizeof(obj_image_flags));
        KitSetDrawTarget(game_buffer);
        KitRecorderTake();
    }
};

TEST_F(LoadingScreenDraw, DrawsEachPartWhereTheScreenPlacesIt) {
    // This is the screen's first frame, so its counter is 0 when the particles' angles are checked
    // below.
    DrawLoadingScreen(1);
    const LoadingScreen& ls = loading_screen;
    ASSERT_GT(ls.image, 0);
    ASSERT_GT(ls.walker[0], 0) << "a flagged walker sheet was loaded";
    for (int h : {ls.now_loading1, ls.now_loading2, ls.mask, ls.text, ls.message}) EXPECT_GT(h, 0);

    std::vector<KitDrawRecord> particles, on_buffer;
    // The records fall into two groups: rotated particles drawn into the window image, and
    // everything drawn on game_buffer apart from target switches and fills.
    for (const KitDrawRecord& r : KitRecorderTake()) {
        if (r.op == KitOp::Rotated && r.target == ls.image) particles.push_back(r);
        if (r.target == game_buffer && r.op != KitOp::Target && r.op != KitOp::Fill) on_buffer.push_back(r);
    }
    ASSERT_EQ(particles.size(), 16u);
    // The particles alternate the two "now loading" images, starting with the first. Their scale
    // is 0.5 + (i % 5) / 10, so particle 7 is drawn at 0.7.
    for (int i = 0; i < 16; ++i) {
        const KitDrawRecord& p = particles[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.handle, i % 2 == 0 ? ls.now_loading1 : ls.now_loading2);
        EXPECT_EQ(p.blend_mode, 18);
        EXPECT_EQ(p.blend_param, 128);
        EXPECT_EQ(p.sampling, 1);
        EXPECT_EQ(p.args[0], ls.particle_x[i]);
        EXPECT_EQ(p.args[1], (ls.particle_x[i] + ls.particle_angle[i]) % 360) << "counter 0 on the first frame";
        EXPECT_DOUBLE_EQ(p.args[2], 0.5 + (i % 5) / 10.0);
    }
    // Five draws on the buffer, in this order: the window, the text, the walker, the message at
    // twice its size centred on 480, 360, and last the screen_work cover.
    ASSERT_EQ(on_buffer.size(), 5u);
    EXPECT_EQ(on_buffer[0].handle, ls.image);
    EXPECT_EQ(on_buffer[0].args[0], 630);
    EXPECT_EQ(on_buffer[0].args[1], 520);
    EXPECT_FALSE(on_buffer[0].trans) << "the window is copied opaque";
    EXPECT_EQ(on_buffer[1].handle, ls.text);
    EXPECT_EQ(on_buffer[1].args[0], 605);
    EXPECT_EQ(on_buffer[2].op, KitOp::Stretched);
    EXPECT_EQ(on_buffer[2].handle, ls.walker[ls.walker_row * 3]) << "step 0 of the walking row";
    // Left, top, right and bottom: a 128 by 128 square with its corner at 564, 624.
    const double walker[4] = {564, 624, 564 + 128, 624 + 128};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(on_buffer[2].args[k], walker[k]);
    EXPECT_EQ(on_buffer[3].handle, ls.message);
    EXPECT_EQ(on_buffer[3].args[0], 480);
    EXPECT_EQ(on_buffer[3].args[1], 360);
    EXPECT_EQ(on_buffer[3].args[2], 2.0);
    EXPECT_EQ(on_buffer[4].handle, screen_work) << "the black cover last";
    EXPECT_EQ(KitGetDrawTarget(), game_buffer);
}

TEST_F(LoadingScreenDraw, WalkerStepsEverySixteenFramesAndSkippedFramesDrawNothing) {
    // Each block of 16 frames shows one step of the row: 0, 1, 0, 2, and then back to 0, so the
    // walker's handle is walker[walker_row * 3 + step].
    const int steps[] = {0, 1, 0, 2, 0};
    for (int s = 0; s < 5; ++s) {
        for (int f = 0; f < 16; ++f) {
            KitRecorderTake();
            DrawLoadingScreen(1);
            for (const KitDrawRecord& r : KitRecorderTake()) {
                if (r.op != KitOp::Stretched) continue;
                ASSERT_EQ(r.handle, loading_screen.walker[loading_screen.walker_row * 3 + steps[s]])
                    << "frame " << s * 16 + f;
            }
        }
    }
    // With drawing off for the frame, nothing is recorded, but the counter still advances, so the
    // walker's timing does not slip behind skipped frames.
    draw_this_frame = 0;
    const int counter = loading_screen.counter;
    DrawLoadingScreen(1);
    EXPECT_TRUE(KitRecorderTake().empty());
    EXPECT_EQ(loading_screen.counter, counter + 1) << "the screen's time runs on skipped frames";
}

TEST_F(LoadingScreenDraw, FreedScreenIsMadeAgainButKeepsItsCover) {
    // After 20 frames the fade-in has long ended; the cover is then compared once the screen is
    // freed.
    for (int i = 0; i < 20; ++i) DrawLoadingScreen(0);
    const int image = loading_screen.image, walker = loading_screen.walker[0];
    FreeLoadingScreen();
    EXPECT_EQ(loading_screen.image, 0);
    EXPECT_EQ(loading_screen.walker[0], 0);
    int w = 0, h = 0;
    EXPECT_EQ(KitGetImageSize(image, &w, &h), -1) << "the window image was deleted";
    // walker + 5 is checked as one of the sheet's other cell handles; it must be gone too.
    EXPECT_EQ(KitGetImageSize(walker + 5, &w, &h), -1) << "the walker's other cells went with its sheet";
    EXPECT_EQ(loading_screen.cover_alpha, 255);
    DrawLoadingScreen(1);
    EXPECT_GT(loading_screen.image, 0);
    EXPECT_EQ(loading_screen.counter, 1) << "a new screen counts from 0";
    // A new screen fades in from the cover it kept: 255 - 16 = 239, not the 240 that a first boot
    // frame shows.
    EXPECT_EQ(loading_screen.cover_alpha, 255 - 16) << "fades in from black";
}

}  // namespace
