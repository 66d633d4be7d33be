// Every music and effect id the game asks for is in the sample data set: a row of BgmData.csv or
// SeData.csv that names a file, and the file loads. The ids are the game's own requests (scenes,
// battles, the field, the network and the skill effects), typed here by what asks for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/asset_queue.h"
#include "tests/app/app_test_support.h"
#include "app/main_loop_state.h"
#include "app/sound.h"
#include "field/event_battles.h"
#include "kit/system.h"
#include "kit/test.h"
#include "menus/ending.h"
#include "net/net_scene.h"

namespace {

// An inclusive range of ids and what asks for them, so {8, 9, ...} checks ids 8 and 9; ranges may
// overlap, as 80-94 and 92-94 do, and an id is then checked once per row that holds it.
struct Requested {
    int first, last;
    const char* by;
};

// Music, by what requests it.
const Requested kMusic[] = {
    {3, 3, "the title"},
    {4, 4, "the ending"},
    {6, 6, "a doll given by an event"},
    {8, 9, "an item and a key item given by an event"},
    {10, 10, "a rest at the inn"},
    {75, 75, "a doll handler spotting the player (handler default)"},
    {80, 80, "a wild battle in most places"},
    {81, 81, "a handler battle (handler default)"},
    {92, 94, "a wild battle by location"},
    {80, 94, "the network battle music choices"},
    {95, 95, "the network team selection"},
    {100, 100, "a won wild battle"},
    {101, 101, "a won handler battle (handler default)"},
};

// Effects, by what requests them.
const Requested kEffects[] = {
    {1, 1, "both network teams in"},
    {2, 5, "cursor, confirm, cancel, refused"},
    {6, 8, "pause menu open, saved, item used"},
    {9, 9, "message page advance"},
    {10, 10, "handshake done, the won item"},
    {10, 21, "the balloons 1-12 (9 + balloon)"},
    {27, 34, "bump, hop, door, grass, chip steps, ripple, fast mode"},
    {41, 43, "flash, ability banner, escape"},
    {45, 55, "the ailments 1-11 (44 + ailment)"},
    {56, 63, "send out, recall, stat stages, hits, faint"},
    {65, 65, "recovery"},
    {83, 87, "the five notes"},
    {117, 133, "a styled doll's entry (117 + element 0-16)"},
    // The skill effects.
    {12, 12, "skill effects"},   {14, 15, "skill effects"},   {23, 23, "skill effects"},
    {35, 35, "skill effects"},   {39, 40, "skill effects"},   {62, 62, "skill effects"},
    {68, 68, "skill effects"},   {71, 76, "skill effects"},   {78, 82, "skill effects"},
    {88, 96, "skill effects"},   {98, 113, "skill effects"},  {138, 150, "skill effects"},
    {152, 160, "skill effects"},
};

class SampleSounds : public ::testing::Test {
protected:
    // Reads the built data set from the build folder without writing to it. Every handle is set to
    // 0 before the tables are read, so the load step has to load each sound in this test rather
    // than keep a handle left by an earlier test.
    void SetUp() override {
        KitTestOptions options;
        options.game_folder = VORNHAL_TEST_BUILD_DIR;  // read only: the built data set
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
        ClearAssetLoadQueue();
        for (int& h : bgm_handles) h = 0;
        for (int& h : se_handles) h = 0;
        LoadBgmTable();
        LoadSeTable();
    }
    // The queue is cleared before the kit ends, so no queued load is left pending once the kit is
    // gone.
    void TearDown() override {
        ClearAssetLoadQueue();
        KitTestEnd();
    }

    // Runs frames until the load queue is empty, with a limit of 200 frames; the assert fails if
    // sounds are still queued at that limit.
    void LoadEverySound() { ASSERT_TRUE(app_test::LoadEverySound(200)) << "sounds still queued after 200 frames"; }

    // The range check comes first because its ASSERT returns from this helper before the table is
    // indexed. Id 0 is refused as well, since row 0 is NULL in the tables. A loaded sound has a
    // handle above 0; a failed load leaves -1.
    static void ExpectMusic(int id, const std::string& by) {
        ASSERT_TRUE(id > 0 && id < kBgmCount) << "BGM " << id << " (" << by << ") is outside the table";
        EXPECT_NE(GetBgmTable().entries[id].file_name, "NULL") << "BGM " << id << " (" << by << ") has no file";
        EXPECT_GT(bgm_handles[id], 0) << "BGM " << id << " (" << by << ") did not load";
    }
    // The same three checks for an effect: inside the table, a row that names a file, and a handle
    // that loaded.
    static void ExpectEffect(int id, const std::string& by) {
        ASSERT_TRUE(id > 0 && id < kSeCount) << "SE " << id << " (" << by << ") is outside the table";
        EXPECT_NE(se_names[id], "NULL") << "SE " << id << " (" << by << ") has no file";
        EXPECT_GT(se_handles[id], 0) << "SE " << id << " (" << by << ") did not load";
    }
};

// The ids are checked twice: first by the ranges written out above, then through the constants and
// functions the game code itself uses, so a changed constant that points at an empty row fails
// here.
TEST_F(SampleSounds, EveryRequestedMusicAndEffectIsInTheSampleSetAndLoads) {
    LoadEverySound();
    for (const Requested& r : kMusic)
        for (int id = r.first; id <= r.last; ++id) ExpectMusic(id, r.by);
    for (const Requested& r : kEffects)
        for (int id = r.first; id <= r.last; ++id) ExpectEffect(id, r.by);

    // The ids as the code names them.
    ExpectMusic(kTitleBgm, "kTitleBgm");
    ExpectMusic(kEndingMusic, "kEndingMusic");
    ExpectMusic(kDefaultHandlerBattleBgm, "kDefaultHandlerBattleBgm");
    for (int k = 0; k < kNetBgmCount; ++k) ExpectMusic(NetBgmIds[k], "NetBgmIds[" + std::to_string(k) + "]");
    // Each of the 64 locations is checked, so every location's battle music id must name a file
    // that loads.
    for (int location = 0; location < 64; ++location)
        ExpectMusic(LocationBattleBgm(location), "LocationBattleBgm(" + std::to_string(location) + ")");
}

}  // namespace
