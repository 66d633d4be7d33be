// Roads of the sample village by keys through the real main loop: the bridge over the river keeps a
// walker on its deck (a step off the side is refused) and lets him down at either end; the way east to
// the road leaves the player on the road whichever way he walked in, never back through the road's
// return exit beside the arrival point; and every way into the village, the road, the cave and the hill
// path makes the place a visited one, whichever way the player steps off the arrival point.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "field/field_services.h"
#include "field/player.h"
#include "field/town_tables.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::FieldGameRun;

class VillageRoads : public FieldGameRun {
protected:
    static bool Idle() {
        return scene_id == SceneField && field_state == 3 && !event_running && !player_locked && !map_changing &&
               field_player.action_frames == 0 && !IsPlayerBusy();
    }
    static bool At(float x, float y) { return field_player.cell.x == x && field_player.cell.y == y; }
    bool WalkTo(int key, float x, float y) {
        for (int f = 0; f < 400 && !(At(x, y) && Idle()); ++f) Frame({key});
        Frame();
        return At(x, y) && Idle();
    }
    // `key` held for a while: the cells the player stood on after each frame.
    bool Stays(int key, float x, float y) {
        bool stayed = true;
        for (int f = 0; f < 40; ++f) {
            Frame({key});
            stayed = stayed && At(x, y);
        }
        for (int f = 0; f < 10; ++f) Frame();
        return stayed && At(x, y);
    }
};

TEST_F(VillageRoads, TheBridgeKeepsTheWalkerOnItsDeckAndLetsHimDownAtItsEnds) {
    ContinueSavedAt(1, 11, 9, [] { player_state.object_dir[0] = 1; });
    ASSERT_TRUE(RunUntil(Idle, 200));
    ASSERT_TRUE(WalkTo(kKeyDown, 11, 10));
    ASSERT_TRUE(WalkTo(kKeyRight, 14, 10)) << "onto the middle of the deck";
    EXPECT_EQ(field_player.level, 1) << "up on the bridge";
    EXPECT_TRUE(Stays(kKeyUp, 14, 10)) << "no step off the deck upstream";
    EXPECT_TRUE(Stays(kKeyDown, 14, 10)) << "nor downstream";
    ASSERT_TRUE(WalkTo(kKeyRight, 17, 10)) << "off the east end";
    EXPECT_EQ(field_player.level, 0);
    ASSERT_TRUE(WalkTo(kKeyUp, 17, 8)) << "on the ground again";
    EXPECT_EQ(field_player.level, 0);
    // Back over it to the west.
    ASSERT_TRUE(WalkTo(kKeyDown, 17, 10));
    ASSERT_TRUE(WalkTo(kKeyLeft, 11, 10)) << "off the west end";
    EXPECT_EQ(field_player.level, 0);
}

// The east exit (26, 10); the road's arrival point (1, 13) with its return exit at (1, 11); the arrival
// walks one cell on in the direction the player faced.
struct WayEast {
    const char* how;
    int x, y, key;
    float arrive_x, arrive_y;
};

class WayEastToTheRoad : public VillageRoads, public ::testing::WithParamInterface<WayEast> {};

TEST_P(WayEastToTheRoad, LeavesThePlayerOnTheRoad) {
    const WayEast& c = GetParam();
    ContinueSavedAt(1, c.x, c.y, [] {});
    ASSERT_TRUE(RunUntil(Idle, 200));
    for (int f = 0; f < 200 && loaded_map_id == 1; ++f) Frame({c.key});
    ASSERT_EQ(loaded_map_id, 2);
    ASSERT_TRUE(RunUntil(Idle, 300));
    for (int f = 0; f < 90; ++f) Frame();
    EXPECT_EQ(loaded_map_id, 2) << "still on the road";
    EXPECT_TRUE(At(c.arrive_x, c.arrive_y)) << field_player.cell.x << ", " << field_player.cell.y;
    EXPECT_TRUE(IsMapTownBitSet(2)) << "the way in made the road a visited place";
}

INSTANTIATE_TEST_SUITE_P(VillageRoads, WayEastToTheRoad,
                         ::testing::Values(WayEast{"facing right", 25, 10, kKeyRight, 2, 13},
                                           WayEast{"facing up", 26, 11, kKeyUp, 1, 12},
                                           WayEast{"facing down", 26, 9, kKeyDown, 1, 14}),
                         [](const ::testing::TestParamInfo<WayEast>& info) {
                             return std::string(info.param.how + 7);  // "right", "up", "down"
                         });

// A way in that leaves the player on its arrival point with no walk-on: saved on `from` at (x, y),
// `key` held into the next map, onto (arrive_x, arrive_y). Each step off it (a key, the cell it leads to,
// the key back) makes that map a visited place; it is made unvisited again before each.
struct StepOff {
    int key;
    float x, y;
    int back;
};
class WaysIn : public VillageRoads {
protected:
    void StepsOffMarkTheMap(int from, int x, int y, int key, float arrive_x, float arrive_y,
                            std::initializer_list<StepOff> steps) {
        ContinueSavedAt(from, x, y, [] {});
        ASSERT_TRUE(RunUntil(Idle, 200));
        for (int f = 0; f < 200 && loaded_map_id == from; ++f) Frame({key});
        ASSERT_NE(loaded_map_id, from);
        const int into = loaded_map_id;
        ASSERT_TRUE(RunUntil(Idle, 300));
        ASSERT_TRUE(At(arrive_x, arrive_y)) << field_player.cell.x << ", " << field_player.cell.y;
        // A repel runs: the cave's dolls come out on any cell, and a battle would end the walk early.
        field_player.repel_steps = 100;
        for (const StepOff& s : steps) {
            SetMapTownBit(into, false);
            ASSERT_TRUE(WalkTo(s.key, s.x, s.y));
            EXPECT_TRUE(IsMapTownBitSet(into)) << "map " << into << ", a step onto (" << s.x << ", " << s.y << ")";
            ASSERT_TRUE(WalkTo(s.back, arrive_x, arrive_y));
        }
    }
};

TEST_F(WaysIn, EveryStepOffTheRoadsArrivalInTheVillageMarksTheVillage) {
    StepsOffMarkTheMap(2, 2, 11, kKeyLeft, 25, 10,
                       {{kKeyLeft, 24, 10, kKeyRight}, {kKeyUp, 25, 9, kKeyDown}, {kKeyDown, 25, 11, kKeyUp}});
}

TEST_F(WaysIn, EveryStepOffTheCavesArrivalOnTheRoadMarksTheRoad) {
    StepsOffMarkTheMap(9, 2, 1, kKeyLeft, 16, 2,
                       {{kKeyLeft, 15, 2, kKeyRight}, {kKeyRight, 17, 2, kKeyLeft}, {kKeyDown, 16, 3, kKeyUp}});
}

// Left and up lead away from the shrine and the return point: they mark the cave as well.
TEST_F(WaysIn, EveryStepOffTheRoadsArrivalInTheCaveMarksTheCave) {
    StepsOffMarkTheMap(2, 16, 2, kKeyUp, 3, 4,
                       {{kKeyLeft, 2, 4, kKeyRight},
                        {kKeyUp, 3, 3, kKeyDown},
                        {kKeyRight, 4, 4, kKeyLeft},
                        {kKeyDown, 3, 5, kKeyUp}});
}

TEST_F(WaysIn, EveryStepOffTheHousesArrivalOnTheHillPathMarksThePath) {
    StepsOffMarkTheMap(23, 17, 3, kKeyRight, 4, 7,
                       {{kKeyLeft, 3, 7, kKeyRight},
                        {kKeyUp, 4, 6, kKeyDown},
                        {kKeyRight, 5, 7, kKeyLeft},
                        {kKeyDown, 4, 8, kKeyUp}});
}

}  // namespace
