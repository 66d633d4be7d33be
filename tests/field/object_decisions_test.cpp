// Map object decisions: the random move and its draws, one row per movement type, the home range, a
// walk that goes on or turns first, the lock, queued commands, a doll handler's sight and its walk-up
// with the player's turn, the camera pan, the handler file and music, and the battle start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/field/object_fixture.h"

namespace {

using field_test::ObjectTest;
using field_test::PlacedObject;

// Shared by every Decisions test: `scripted` holds the draws still to hand out, in order, and
// `asked` records the bound of each draw taken, so a test can check how many draws were made and
// with which bounds.
std::vector<int> scripted, asked;
// Stands in for field_random: it logs the bound, then returns the next scripted value clamped to
// 0..n, or 0 once the script is used up. For example, a scripted 300 with n = 255 returns 255, and
// a scripted -2 returns 0.
int ScriptedRandom(int n) {
    asked.push_back(n);
    int v = 0;
    // The comma operator reads the front value and removes it in one statement, so each draw uses
    // up exactly one scripted value.
    if (!scripted.empty()) v = scripted.front(), scripted.erase(scripted.begin());
    return v < 0 ? 0 : (v > n ? n : v);
}

class Decisions : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // The fixture installs the scripted source after the base setup, so any draw a test's own
        // steps make is scripted. TearDown puts KitRandom back so later tests draw normally.
        field_random = ScriptedRandom;
        scripted.clear();
        asked.clear();
    }
    void TearDown() override {
        field_random = KitRandom;
        ObjectTest::TearDown();
    }
    // Clearing `asked` here as well as in SetUp makes each table row see only the draws of its own
    // step.
    void Script(std::vector<int> values) {
        scripted = std::move(values);
        asked.clear();
    }
};

TEST_F(Decisions, TheRandomMoveDrawsFromTheWanderRarity) {
    // Object 100 has wander 0 and object 101 has wander 255, and both run the movement type 5
    // plan. The rows below share this map, so state from one row carries into the next.
    LoadObjectMap(430, 20, 20, {{100, 5, 5, Plan(2, 5, 0)}, {101, 9, 9, Plan(2, 5, 255)}}, 12, 12);
    struct Row {
        int id;
        std::vector<int> values, want_asked;
    } rows[] = {
        {100, {0, 0}, {0, 25}},    // every frame a move; p from 1-26
        {101, {0, 0}, {255, 6}},   // 1 in 256; p from 1-7
        {101, {3}, {255}},         // no move this frame: no direction drawn
    };
    for (const Row& r : rows) {
        Script(r.values);
        Step(r.id);
        // The whole list of bounds is compared, so one draw too many or too few fails the row.
        EXPECT_EQ(asked, r.want_asked) << r.id;
    }
}

TEST_F(Decisions, EachMovementTypeChoosesItsActionAndFacing) {
    // The player stands three cells to the right of the object.
    struct Row {
        int type, start_facing, p;  // p: the direction drawn (5-7 keep the facing)
        int action, facing;
    } rows[] = {
        {0, kDirDown, 2, 0, kDirDown},   {1, kDirDown, 2, 0, kDirDown},   {2, kDirDown, 2, 2, kDirLeft},
        {3, kDirDown, 2, 2, kDirRight},  {4, kDirDown, 2, 2, kDirUp},     {5, kDirDown, 2, 2, kDirLeft},
        {5, kDirDown, 6, 2, kDirDown},   {6, kDirDown, 2, 2, kDirLeft},   {6, kDirDown, 5, 13, kDirDown},
        {7, kDirLeft, 2, 14, kDirLeft},  {8, kDirDown, 2, 2, kDirRight},  {9, kDirDown, 2, 2, kDirRight},
        {9, kDirRight, 2, 13, kDirRight}, {10, kDirRight, 2, 14, kDirRight}, {11, kDirDown, 2, 2, kDirLeft},
        {12, kDirLeft, 2, 13, kDirLeft}, {13, kDirLeft, 2, 14, kDirLeft}, {14, kDirDown, 2, 4, kDirRight},
        {14, kDirRight, 2, 4, kDirUp},   {15, kDirDown, 2, 4, kDirLeft},  {15, kDirLeft, 2, 4, kDirUp},
        {16, kDirDown, 2, 5, kDirDown},  {17, kDirDown, 2, 0, kDirDown},
    };
    // The map is reloaded for each row, so no facing or action is left over from the row before.
    // With the player on (8, 5) and the object on (5, 5), the player is to the right.
    for (const Row& r : rows) {
        LoadObjectMap(431, 20, 20, {{100, 5, 5, Plan(2, r.type, 0)}}, 8, 5);
        StandObject(100, 5, 5, r.start_facing);
        // The first draw is 0, so a move is taken. The direction draw is scripted as p - 1, so
        // that p counts from 1 as the table does: for p = 2 the draw returns 1.
        Script({0, r.p - 1});
        Step(100);
        // The type and the starting facing are both printed, because types 5, 6, 9, 14 and 15 each
        // appear in two rows.
        EXPECT_EQ(field_objects[100].action, r.action) << "type " << r.type << " facing " << r.start_facing;
        EXPECT_EQ(field_objects[100].facing, r.facing) << "type " << r.type << " facing " << r.start_facing;
    }
}

TEST_F(Decisions, WalksKeepToTheHomeRangeAndGoOnStraight) {
    LoadObjectMap(432, 20, 20, {{100, 5, 5, Plan(2, 6, 0)}}, 15, 15);
    // Two cells right of home, facing right: a third cell is too far.
    StandObject(100, 7, 5, kDirRight);
    // Draw 5 is p = 6, one of the values that keep the facing, so the move would go right to
    // column 8. It is refused: the action stays 0 and x stays 7.
    Script({0, 5});
    Step(100);
    EXPECT_EQ(field_objects[100].action, 0);
    EXPECT_EQ(field_objects[100].cell.x, 7.0f);
    // Walking on: a new direction is taken at once, without a turn.
    StandObject(100, 5, 5, kDirDown);
    // The action is set to 13 by hand, and only DecideObjectAction runs, with no update, so the
    // checks see the decision alone.
    field_objects[100].action = 13;
    // Draw 1 is p = 2, which for this movement type turns a standing object from down to left in
    // the table above. Here the facing changes but the action stays 13.
    Script({0, 1});
    // DecideObjectAction works on current_object, so it must be set here the way Step sets it.
    current_object = 100;
    DecideObjectAction();
    EXPECT_EQ(field_objects[100].action, 13);
    EXPECT_EQ(field_objects[100].facing, kDirLeft);
}

TEST_F(Decisions, NothingIsDecidedWhileThePlayerIsLockedOrAnEventRuns) {
    LoadObjectMap(433, 20, 20, {{100, 5, 5, Plan(2, 6, 0)}, {101, 9, 9, Plan(2, 9, 0)}}, 11, 11);
    for (int which = 0; which < 2; ++which) {
        player_locked = which == 0;
        event_running = which == 1;
        Script({0, 1});
        Step(100);
        // An empty `asked` shows that the decision is not even drawn, which is more than a refused
        // move would show.
        EXPECT_TRUE(asked.empty()) << which;
        EXPECT_EQ(field_objects[100].action, 0) << which;
    }
    // Both flags are cleared before the follower check, or it would be blocked for the same reason
    // as the rows above.
    player_locked = 0;
    event_running = 0;
    // Exactly diagonal to the player, a follower has no direction to go.
    Script({0, 0});
    // Object 101 (type 9) is on (9, 9) and the player is on (11, 11). The offsets 2 and 2 are
    // equal, so the object neither moves nor leaves its column.
    Step(101);
    EXPECT_EQ(field_objects[101].action, 0);
    EXPECT_EQ(field_objects[101].cell.x, 9.0f);
}

TEST_F(Decisions, QueuedCommands) {
    // The player on (2, 5) is left of object 100 on (5, 5), which fixes the facing expected after
    // action 21.
    LoadObjectMap(434, 30, 20, {{100, 5, 5, Plan(2, 0)}, {101, 15, 5, Plan(2, 0)}}, 2, 5);
    StandObject(100, 5, 5, kDirUp);
    QueueObjectAction(100, 21, 0, 0);
    // The third argument, 3, becomes the object's balloon when this command is taken.
    QueueObjectAction(100, 5, kDirDown, 3);
    // Each Step takes the next queued command, one per step.
    Step(100);
    EXPECT_EQ(field_objects[100].action, 0) << "action 21 becomes 0";
    EXPECT_EQ(field_objects[100].facing, kDirLeft) << "turned toward the player";
    Step(100);
    EXPECT_EQ(field_objects[100].action, 5);
    EXPECT_EQ(field_objects[100].facing, kDirDown);
    EXPECT_EQ(field_objects[100].balloon, 3);
    EXPECT_EQ(field_objects[100].queue_count, 0) << "the queue is reset once taken";

    // The window ends at column 12 + 2 = x1 (exclusive): a command facing out of it empties the queue.
    const CellWindow w = GetVisibleCells(true);
    // Object 101 stands on the last column inside the window, facing right, so its first queued
    // command leads out of the window.
    StandObject(101, static_cast<float>(w.x1 - 1), 5, kDirRight);
    QueueObjectAction(101, 13, 0, 0);
    QueueObjectAction(101, 13, 0, 0);
    // Both commands are accepted while the object is inside the window. After the step the whole
    // queue is gone, not just the first command, and x has not changed.
    ASSERT_EQ(field_objects[101].queue_count, 2);
    Step(101);
    EXPECT_EQ(field_objects[101].action, 0);
    EXPECT_EQ(field_objects[101].queue_count, 0);
    EXPECT_EQ(field_objects[101].cell.x, w.x1 - 1.0f);
}

// A handler on (5, 2) looking down with the player below it.
TEST_F(Decisions, HandlerSight) {
    struct Row {
        const char* name;
        int range, program, distance;
        bool defeated, wall, object_between, other_pass;
        bool seen;
    } rows[] = {
        {"range 9 sees at 6", 9, 7, 6, false, false, false, false, true},
        {"but not at 7", 9, 7, 7, false, false, false, false, false},
        {"range 4 sees at 4", 4, 7, 4, false, false, false, false, true},
        {"not at 5", 4, 7, 5, false, false, false, false, false},
        {"a wall between", 9, 7, 4, false, true, false, false, false},
        {"an object between", 9, 7, 4, false, false, true, false, false},
        {"defeated", 9, 7, 3, true, false, false, false, false},
        {"program 0", 9, 0, 3, false, false, false, false, false},
        {"range 0", 0, 7, 1, false, false, false, false, false},
        {"another pass code under the player", 9, 7, 3, false, false, false, true, false},
    };
    for (const Row& r : rows) {
        // The player state is cleared for each row, so a defeat bit set in one row does not reach
        // the next.
        std::memset(&player_state, 0, sizeof(player_state));
        // A defeat is marked by setting bit 7 of the first operator_defeated byte.
        if (r.defeated) player_state.operator_defeated[0] = 1 << 7;
        player_locked = 0;
        // The player stands `distance` cells straight below the handler on row 2. In the rows,
        // range 9 reaches 6 but not 7, while range 4 reaches exactly 4.
        const float py = 2.0f + r.distance;
        // The handler uses graphic 3, movement type 1, wander 255, the row's program, solid 1 and
        // the row's sight range.
        std::vector<PlacedObject> objects = {{600, 5, 2, Plan(3, 1, 255, r.program, 1, r.range)}};
        if (r.object_between) objects.push_back({100, 5, 3, Plan(2, 0)});
        LoadObjectMap(435, 20, 20, objects, 5, py, [&](mkdata::FieldMapWriter& m) {
            // Layer 8 value 3 on (5, 3) is the cell between the handler and the player, and it
            // blocks the view.
            if (r.wall) m.Set(8, 5, 3, 3);
            // Layer 8 value 2 under the player gives that cell a pass code other than the map's 0,
            // and this alone hides the player.
            if (r.other_pass) m.Set(8, 5, static_cast<int>(py), 2);
        });
        StandPlayer(5, py, kDirDown);
        // A draw of 255 is nonzero against wander 255, so there is no random move and only sight
        // can change the handler.
        Script({255, 255});
        Step(600);
        EXPECT_EQ(field_objects[600].sight_state != 0, r.seen) << r.name;
        // Being seen shows in two places: a nonzero sight_state and the player being locked.
        EXPECT_EQ(player_locked == 1, r.seen) << r.name;
    }
}

TEST_F(Decisions, TheApproachQueuesBalloonWalksTurnPanFileAndMusic) {
    mkdata::HandlerPlan plan;
    plan.name = "テスト";
    plan.sight_bgm = 3;
    // The handler plans below use program 7, which matches this file's number. The file's
    // sight_bgm 3 is what bgm_requested must show.
    WriteGameFile("dat\\vh_dat3\\script\\dollOperator\\0007.dod", mkdata::DollOperatorFile(plan, mkdata::Bytes{}));
    struct Row {
        const char* name;
        int hx, hy, px, py;
        int player_turn;                      // 0: already facing the handler
        std::vector<int> kinds, speeds;       // the camera commands
    } rows[] = {
        {"6 cells above", 5, 2, 5, 8, kDirUp, {4, 4, 4, 5, 6}, {3, 3, 3, 16, 1}},
        {"4 cells above", 5, 4, 5, 8, kDirUp, {4, 5, 6}, {1, 15, 1}},
        {"6 cells below", 5, 12, 5, 6, 0, {1, 5, 6}, {1, 15, 1}},
        {"6 cells to the side", 2, 6, 8, 6, kDirLeft, {}, {}},
    };
    for (const Row& r : rows) {
        // These globals outlive a row, so each row clears them before its own run.
        loaded_operator = 0;
        ClearCameraScroll();
        bgm_requested = 0;
        player_locked = 0;
        // The handler faces the player: down when above it, up when below it, right when on the
        // same row.
        const int facing = r.hy < r.py ? kDirDown : r.hy > r.py ? kDirUp : kDirRight;
        LoadObjectMap(436, 20, 20, {{600, r.hx, r.hy, Plan(3, facing, 255, 7, 1, 6)}}, r.px, r.py);
        StandPlayer(static_cast<float>(r.px), static_cast<float>(r.py), kDirDown);
        Script({255, 255});
        Step(600);
        const MapObject& h = field_objects[600];
        EXPECT_EQ(h.sight_state, 2) << r.name;
        // The distance is Manhattan. For "6 cells above", |5 - 5| + |2 - 8| = 6, so the queue
        // holds the balloon plus 5 walks.
        const int distance = std::abs(r.hx - r.px) + std::abs(r.hy - r.py);
        ASSERT_EQ(h.queue_count, distance) << "the balloon, then distance - 1 walks: " << r.name;
        EXPECT_EQ(h.queue_action[0], 5) << r.name;
        EXPECT_EQ(h.queue_parameter[0], 13) << r.name;
        for (int i = 1; i < distance; ++i) EXPECT_EQ(h.queue_action[i], 13) << r.name;
        EXPECT_EQ(h.action, 5) << "the balloon starts at once: " << r.name;
        // The player always queues code 3 first. A turn, code 2, follows only when the player is
        // not already facing the handler. In "6 cells below" the player already faces down toward
        // it, so the queue holds just 1.
        ASSERT_EQ(field_player.queue_count, r.player_turn ? 2 : 1) << r.name;
        EXPECT_EQ(field_player.queue_code[0], 3) << r.name;
        if (r.player_turn) {
            EXPECT_EQ(field_player.queue_code[1], 2) << r.name;
            EXPECT_EQ(field_player.queue_facing[1], r.player_turn) << r.name;
        }
        // The camera commands are read back as the two parallel arrays. The side row expects none,
        // and the rows above and below expect different lists.
        std::vector<int> kinds(scroll_kind, scroll_kind + scroll_count), speeds(scroll_speed, scroll_speed + scroll_count);
        EXPECT_EQ(kinds, r.kinds) << r.name;
        EXPECT_EQ(speeds, r.speeds) << r.name;
        EXPECT_EQ(loaded_operator, 7) << r.name;
        EXPECT_EQ(bgm_requested, 3) << r.name;
        EXPECT_EQ(bgm_loop, 1) << r.name;
        EXPECT_EQ(bgm_from_top, 1) << r.name;
    }
}

TEST_F(Decisions, TheHandlerWalksUpAndStartsItsBattle) {
    LoadObjectMap(437, 20, 20, {{600, 5, 2, Plan(3, 1, 255, 7, 1, 6)}}, 5, 8);
    StandPlayer(5, 8, kDirDown);
    // Real draws are used because the frame loop would use up any script, and an empty script
    // returns 0 for every draw.
    field_random = KitRandom;
    int frames = 0;
    // The run stops when the battle event starts. The 600-frame cap ends a failing run instead of
    // hanging it.
    for (; frames < 600 && !event_running; ++frames) {
        // This is one field frame: player step, player, map objects, then the camera scroll.
        UpdatePlayerStep();
        UpdatePlayer();
        UpdateMapObjects();
        RunCameraScroll();
    }
    ASSERT_EQ(event_running, 1) << "the handler battle program started";
    EXPECT_EQ(event_owner, 600);
    EXPECT_EQ(event_page.instructions[0].opcode, 13);
    EXPECT_EQ(event_page.instructions[0].a0, 7) << "the handler's file";
    // The handler started on row 2 and stops on row 7, one cell above the player on row 8.
    EXPECT_EQ(field_objects[600].cell.y, 7.0f) << "it stops next to the player";
    EXPECT_EQ(field_objects[600].facing, kDirDown);
    EXPECT_EQ(field_player.facing, kDirUp) << "the player turned toward it";
    EXPECT_EQ(camera_offset.y, 0.0f) << "the pan came back";
    EXPECT_EQ(player_locked, 1) << "the player waits while the battle program runs";
}

}  // namespace
