// The player on the field: each action driven frame by frame (length, distance, when the cell changes,
// sounds, chip cells), the placement on a map, the action queue and the level of bridges.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/field/field_fixture.h"

namespace {

using field_test::FieldTest;

class Player : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        WriteMap(400, 20, 20, SetOne(), [](mkdata::FieldMapWriter& m) {
            m.Set(10, 3, 4, 895);
            m.Set(8, 2, 2, 13);
            m.Set(8, 2, 3, 14);
            m.Set(9, 2, 2, 13);
            m.Set(9, 2, 3, 14);
        });
        LoadMap(400);
        // Without the lock the step logic would check each entered cell; the tests drive only
        // UpdatePlayer, so each action runs by its own frame counter.
        player_locked = 1;  // no step checks: only the actions
    }
    // Puts the player at rest on a cell's centre, 16 pixels a cell plus 8: cell 5 gives pixel 88.
    // It clears the foot, both frame counters, the draw offset and the hidden flag so that no
    // earlier action leaks into the next row.
    static void Stand(float x, float y, int facing, int mode) {
        field_player.cell = {x, y};
        field_player.pixel = {x * 16 + 8, y * 16 + 8};
        field_player.facing = static_cast<std::uint8_t>(facing);
        field_player.mode = static_cast<std::uint8_t>(mode);
        field_player.foot = 0;
        field_player.anim_frames = field_player.action_frames = 0;
        field_player.draw_offset = {0.0f, 0.0f};
        field_player.hidden = 0;
    }
};

// Each row gives an action code and a mode, then checks the frames until action_frames falls back
// to 0, the pixels moved, the frames on which the cell steps on, one sound and the chip cell after
// the first frame.
TEST_F(Player, ActionsByLengthDistanceCellChangeSoundAndChipCell) {
    struct Row {
        const char* name;
        int code, mode;
        int length;
        float pixels;           // moved along the facing (right)
        std::vector<int> cell_changes;  // frames after which the cell moved one on
        int sound, sound_frame;  // 0: none
        int first_chip;          // chip cell after the first frame
    } rows[] = {
        {"walk", 13, kModeWalk, 16, 16.0f, {0}, 0, 0, 3 * 3 - 3 + 2},
        {"walk on the boat", 13, kModeBoat, 8, 16.0f, {0}, 0, 0, 3 * 3 + 21},
        {"run", 14, kModeWalk, 8, 16.0f, {0}, 0, 0, 3 * 3 + 9 + 2},
        {"run in fast mode", 14, kModeFast, 5, 16.0f, {0}, 0, 0, 3 * 3 + 33 + 2},
        {"slide", 15, kModeWalk, 5, 16.0f, {0}, 0, 0, 3 * 3 - 3 + 1},
        {"ledge jump", 17, kModeWalk, 16, 32.0f, {0, 8}, 28, 0, 3 * 3 + 9 + 1},
        {"board", 18, kModeWalk, 24, 16.0f, {0}, 0, 0, 3 * 3 - 3},
        {"leave the boat", 19, kModeBoat, 16, 16.0f, {0}, 0, 0, 3 * 3 - 3},
        {"bounce", 20, kModeWalk, 24, 0.0f, {}, 27, 8, 3 * 3 - 3 + 1},
        {"warp", 23, kModeWalk, 64, 0.0f, {}, 0, 0, 3 * 3 - 3},
    };
    // Every row starts on (5, 5) facing 3, which the rows' pixel distances show is rightward along
    // x.
    for (const Row& r : rows) {
        Stand(5, 5, 3, r.mode);
        field_player.action = static_cast<std::uint8_t>(r.code);
        // Drains sounds left from earlier rows so that only this action's sounds are seen.
        TakeSounds();
        std::vector<int> changes;
        int length = 0, sound_frame = -1, hidden_toggle = -1;
        float last_x = field_player.cell.x;
        // A do-while so the first frame always runs, since action_frames is 0 before it; length
        // counts that last frame too, and the cap of 200 ends an action that never finishes.
        do {
            const std::uint8_t hidden = field_player.hidden;
            UpdatePlayer();
            if (length == 0) {
                EXPECT_EQ(field_player.chip_cell, r.first_chip) << r.name;
            }
            // Records the frame index, not the new x: the walk's {0} means the cell moves on in
            // the first frame, and the ledge jump's {0, 8} means two cells, 8 frames apart.
            if (field_player.cell.x != last_x) changes.push_back(length), last_x = field_player.cell.x;
            // Keeps the frame of the last matching sound, so a sound played twice gives its later
            // frame.
            for (int id : TakeSounds())
                if (id == r.sound) sound_frame = length;
            if (field_player.hidden != hidden) hidden_toggle = length;
            ++length;
        } while (field_player.action_frames != 0 && length < 200);
        EXPECT_EQ(length, r.length) << r.name;
        // Distance from the starting centre, 5 * 16 + 8 = 88: a walk ends at 104, the ledge jump
        // at 120.
        EXPECT_NEAR(field_player.pixel.x - (5 * 16 + 8), r.pixels, 1e-3) << r.name;
        // Exact equality on purpose: a pixel left short of the centre by float sums would fail
        // here.
        EXPECT_EQ(field_player.pixel.x, field_player.cell.x * 16 + 8) << r.name << ": ends on a cell centre";
        EXPECT_EQ(changes, r.cell_changes) << r.name;
        if (r.sound != 0) {
            EXPECT_EQ(sound_frame, r.sound_frame) << r.name;
        }
        EXPECT_EQ(field_player.draw_offset.y, 0.0f) << r.name << ": lands";
        if (r.code == 23) {
            EXPECT_EQ(hidden_toggle, 31) << "hidden toggles as the counter reaches 32";
        }
    }
}

// Five frames of 3.2 pixels add up to a little less than 16 in floats: the move still ends exactly on
// the new cell's centre, however many moves follow one another and whichever way they go.
TEST_F(Player, FastRunsAndSlidesLandExactlyOnTheCellCentre) {
    // Both rows move 16 pixels in 5 frames, 3.2 a frame, where float rounding cannot reach the
    // centre by sums alone.
    struct Row {
        const char* name;
        int code, mode;
    } rows[] = {{"run in fast mode", 14, kModeFast}, {"slide", 15, kModeWalk}};
    for (const Row& r : rows) {
        // Facings 1 to 4 cover all four directions, so each sign of step on each axis is tried.
        for (int facing = 1; facing <= 4; ++facing) {
            Stand(10, 10, facing, r.mode);
            for (int move = 1; move <= 4; ++move) {
                field_player.action = static_cast<std::uint8_t>(r.code);
                int frames = 0;
                do {
                    UpdatePlayer();
                } while (field_player.action_frames != 0 && ++frames < 50);
                const float cx = field_player.cell.x * 16 + 8, cy = field_player.cell.y * 16 + 8;
                EXPECT_EQ(field_player.pixel.x, cx) << r.name << " facing " << facing << " move " << move;
                EXPECT_EQ(field_player.pixel.y, cy) << r.name << " facing " << facing << " move " << move;
            }
            // Four moves along one facing must leave the player exactly four cells away, so no
            // move was lost or doubled.
            EXPECT_EQ(std::abs(field_player.cell.x - 10) + std::abs(field_player.cell.y - 10), 4.0f)
                << r.name << " facing " << facing;
        }
    }
}

// Facing 1 is downward, as the bridge test shows, and action 1 is replayed for 64 frames: knocks
// come only at frames 0 and 32, and the cell never moves.
TEST_F(Player, BumpTogglesTheFootAndKnocksEvery32Frames) {
    Stand(5, 5, 1, kModeWalk);
    field_player.action = 1;
    std::vector<int> knocks;
    for (int frame = 0; frame < 64; ++frame) {
        UpdatePlayer();
        EXPECT_EQ(field_player.action_frames, 0) << "a bump takes no time";
        for (int id : TakeSounds())
            if (id == 27) knocks.push_back(frame);
    }
    EXPECT_EQ(knocks, (std::vector<int>{0, 32}));
    EXPECT_EQ(field_player.cell.y, 5.0f);
}

// want_x and want_y name both the expected cell and the cell whose two pass-code layers get
// pass_code, so the code lies under wherever the player ends.
TEST_F(Player, PlacementOnAMap) {
    struct Row {
        const char* name;
        float saved_x, saved_y;
        int arrival;
        int pass_code;  // under the player's final cell
        int mode_before, no_fast;
        float want_x, want_y;
        int want_level, want_mode, want_boat;
    } rows[] = {
        {"saved cell (0, 0): the start point", 0, 0, 0, 0, kModeWalk, 0, 3, 4, 1, kModeWalk, 0},
        {"a saved cell is kept", 7, 8, 0, 0, kModeWalk, 0, 7, 8, 0, kModeWalk, 0},
        {"an arrival object wins", 7, 8, 300, 0, kModeWalk, 0, 9, 9, 0, kModeWalk, 0},
        {"water puts the player on the boat", 7, 8, 0, 8, kModeWalk, 0, 7, 8, 0, kModeBoat, 1},
        {"a current too", 7, 8, 0, 10, kModeFast, 0, 7, 8, 0, kModeBoat, 1},
        {"code 11 forces walking", 7, 8, 0, 11, kModeFast, 0, 7, 8, 0, kModeWalk, 0},
        {"code 12 forces walking", 7, 8, 0, 12, kModeBoat, 0, 7, 8, 0, kModeWalk, 0},
        {"land leaves the boat", 7, 8, 0, 0, kModeBoat, 0, 7, 8, 0, kModeWalk, 0},
        {"a map without fast mode", 7, 8, 0, 0, kModeFast, 1, 7, 8, 0, kModeWalk, 0},
        {"fast mode stays elsewhere", 7, 8, 0, 0, kModeFast, 0, 7, 8, 0, kModeFast, 0},
    };
    // Each row writes and loads its own map number, starting at 410.
    int map = 410;
    for (const Row& r : rows) {
        mkdata::MapHeadPlan head = SetOne();
        head.no_fast_mode = static_cast<std::uint8_t>(r.no_fast);
        WriteMap(map, 12, 12, head, [&](mkdata::FieldMapWriter& m) {
            m.Set(11, 3, 4, 895);  // the start point on level 1
            m.Set(10, 9, 9, 300);
            m.Set(8, static_cast<int>(r.want_x), static_cast<int>(r.want_y), static_cast<std::uint16_t>(r.pass_code));
            m.Set(9, static_cast<int>(r.want_x), static_cast<int>(r.want_y), static_cast<std::uint16_t>(r.pass_code));
        });
        field_player.cell = {r.saved_x, r.saved_y};
        field_player.level = 0;
        field_player.arrival_object = static_cast<std::int16_t>(r.arrival);
        field_player.mode = static_cast<std::uint8_t>(r.mode_before);
        // boat_shown starts true only for rows that were on the boat, so the boat's leaving shows
        // in want_boat.
        field_player.boat_shown = r.mode_before == kModeBoat;
        LoadMap(map++);
        EXPECT_EQ(field_player.cell.x, r.want_x) << r.name;
        EXPECT_EQ(field_player.cell.y, r.want_y) << r.name;
        EXPECT_EQ(field_player.level, r.want_level) << r.name;
        EXPECT_EQ(field_player.mode, r.want_mode) << r.name;
        EXPECT_EQ(field_player.boat_shown, r.want_boat) << r.name;
        EXPECT_EQ(field_player.pixel.x, r.want_x * 16 + 8) << r.name;
        // The player's mark must lie on the final level and cell, not only the position fields.
        EXPECT_EQ(GetPlayerMark(field_player.level, r.want_x, r.want_y), 1) << r.name;
    }
}

// Starting on (2, 1) and walking down twice enters the cells SetUp marked: (2, 2) has code 13 and
// puts level 0, (2, 3) has code 14 and puts level 1.
TEST_F(Player, StoppingOnBridgeEndsSetsTheLevel) {
    Stand(2, 1, 1, kModeWalk);
    field_player.level = 1;
    field_player.action = 13;
    do UpdatePlayer();
    while (field_player.action_frames != 0);
    EXPECT_EQ(field_player.cell.y, 2.0f);
    EXPECT_EQ(field_player.level, 0) << "code 13";
    field_player.action = 13;
    do UpdatePlayer();
    while (field_player.action_frames != 0);
    EXPECT_EQ(field_player.level, 1) << "code 14";
}

// Action 4 is queued 16 times: the first 15 calls return the slot taken, 0 to 14, and the 16th
// returns 15 and is dropped.
TEST_F(Player, QueueHoldsFifteenAndKeepsThePlayerBusyToTheLast) {
    Stand(5, 5, 1, kModeWalk);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(QueuePlayerAction(4, 0, 0), i < 15 ? i : 15);
    EXPECT_EQ(field_player.queue_count, 15) << "the 16th is dropped";
    EXPECT_TRUE(IsPlayerBusy());
    // Unlocked so that UpdatePlayerStep takes actions from the queue; each frame runs the step
    // logic and then the player, as the field does.
    player_locked = 0;
    int frames = 0;
    while (IsPlayerBusy() && frames < 1000) {
        UpdatePlayerStep();
        UpdatePlayer();
        ++frames;
    }
    // 15 waits of 8 frames give 120 frames; one more or less would mean the last wait is cut short
    // or IsPlayerBusy lags behind it.
    EXPECT_EQ(frames, 15 * 8) << "busy until the last queued wait of 8 frames ends";
}

TEST_F(Player, PlacingAndQueries) {
    Stand(5, 5, 3, kModeWalk);
    // A zero x leaves the whole placement undone, even with a real y.
    PlacePlayer(0, 0.0f, 7.0f);
    EXPECT_EQ(field_player.cell.x, 5.0f) << "x = 0 does nothing";
    PlacePlayer(1, 6.0f, 7.0f);
    EXPECT_EQ(field_player.cell.y, 7.0f);
    EXPECT_EQ(field_player.level, 1);
    // Level 2 is refused but the cell is still taken: the faced cell below, (7, 8), is one right
    // of (6, 8).
    PlacePlayer(2, 6.0f, 8.0f);
    EXPECT_EQ(field_player.level, 1) << "no third level";
    const Vec2 faced = GetFacedCell();
    EXPECT_EQ(faced.x, 7.0f);
    EXPECT_EQ(faced.y, 8.0f);
    // From (6, 2) the player on (6, 8) lies below, which gives facing 1; from (9, 8) he lies to
    // the left, which gives 2.
    EXPECT_EQ(FacingToPlayer(6.0f, 2.0f), 1) << "the player is below";
    EXPECT_EQ(FacingToPlayer(9.0f, 8.0f), 2);
    // Index 48 is past the 48 cells of a sheet, so -1 comes back.
    EXPECT_EQ(GetPlayerChipCell(0, 48), -1);
    EXPECT_EQ(GetPlayerChipCell(5, 3), player_chips[0][3]) << "a gender above 1 reads the girl's sheet";
}

TEST_F(Player, WalkCellOfTheNameInputStepsThroughStandLeftStandRight) {
    // Sheet 1 gets 700 + index in each cell, so subtracting 700 reads back which cell
    // GetPlayerWalkCell chose.
    for (int i = 0; i < 48; ++i) player_chips[1][i] = 700 + i;
    std::vector<int> runs;  // the cell of each run of equal cells over two whole cycles
    int length = 0, last = -1;
    std::vector<int> lengths;
    // 272 calls make 17 runs of 16; a run is pushed only when a different cell follows, so the
    // last, unfinished run is never checked.
    for (int call = 0; call < 256 + 16; ++call) {
        const int cell = GetPlayerWalkCell(1) - 700;
        if (cell != last && last != -1) runs.push_back(last), lengths.push_back(length), length = 0;
        last = cell;
        ++length;
    }
    // Drop the first run (its start is wherever the counter stood) and check the cycle after it.
    ASSERT_GE(runs.size(), 9u);
    // Runs 0 and the last pushed one are skipped: the first may be cut short, and the last is
    // needed only as runs[i + 1].
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        const bool stand = runs[i] == 0;
        EXPECT_TRUE(stand || runs[i] == 1 || runs[i] == 2);
        EXPECT_EQ(lengths[i], 16) << "each phase lasts 16 calls";
        if (!stand) {
            EXPECT_EQ(runs[i + 1], 0) << "a step is followed by standing";
        }
        // From i = 2 on, runs[i - 1] is a full run, so the steps on both sides of a stand can be
        // compared.
        if (stand && i >= 2) {
            EXPECT_NE(runs[i + 1], runs[i - 1]) << "left and right steps take turns";
        }
    }
}

}  // namespace
