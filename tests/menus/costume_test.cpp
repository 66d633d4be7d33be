// The costume scene: the list of a species' sheets, the cursor's start, the refusals, the question's
// yes and no, leaving with and without a change, a change that touches nothing but the costume, and the
// preview's cells by pose and frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/doll_records.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "menus/costume.h"
#include "menus/menu_services.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

// SetUp saves the sprite load flags, which Dress overwrites, and TearDown restores them. It also
// clears DollSprites and resets the scene state, so no test sees an earlier test's sheets or
// cursor.
class CostumeTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        std::memcpy(saved_flags_, DollSpriteLoadFlags, sizeof(saved_flags_));
        std::memset(DollSprites, 0, sizeof(DollSprites));
        costume = CostumeState{};
        costume_images = CostumeImages{};
    }
    void TearDown() override {
        std::memcpy(DollSpriteLoadFlags, saved_flags_, sizeof(saved_flags_));
        MenuTest::TearDown();
    }
    // Species 5 in slot 1 wearing `worn`, with these sheets flagged.
    void Dress(std::vector<int> sheets, int worn) {
        // All four flags of species 5 are cleared first, so sheets flagged by an earlier case do
        // not linger. The worn costume is written by reading the core, changing one byte and
        // storing it back.
        std::memset(DollSpriteLoadFlags[5], 0, 4);
        for (int s : sheets) DollSpriteLoadFlags[5][s] = 1;
        SetParty({{.species = 3}, {.species = 5}});
        DollCore core;
        GetPartyDollCore(1, &core);
        core.costume = static_cast<std::uint8_t>(worn);
        SetPartyDoll(1, &core);
        doll_menu_choice = 1;
    }
    // Runs up to 40 frames until the menu reaches its main state. The opening sounds are then
    // discarded, so later checks see only the sounds caused by presses.
    void OpenScene() {
        OpenCostume(SceneField);
        scene_id = SceneCostume;
        for (int i = 0; i < 40 && costume.frame.state != kMenuMain; ++i) Frame();
        ASSERT_EQ(costume.frame.state, kMenuMain);
        TakeSounds();
    }
    // Caps the run at 60 frames so a scene that never leaves cannot hang the test. The caller then
    // checks scene_id.
    int RunUntilCostumeLeft() {
        int n = 0;
        while (scene_id == SceneCostume && n < 60) {
            Frame();
            ++n;
        }
        return n;
    }
    static int Worn() {
        DollCore core;
        GetPartyDollCore(1, &core);
        return core.costume;
    }

    std::uint8_t saved_flags_[512][4];
};

// The list is in sheet order whatever the flag order, so flags {3, 1} list as {1, 3}. The cursor
// is the worn sheet's index in that list, or 0 when the worn sheet is not listed.
TEST_F(CostumeTest, ListHoldsTheFlaggedSheetsAndTheCursorStartsOnTheWornOne) {
    struct Case {
        const char* name;
        std::vector<int> sheets;
        int worn;
        std::vector<int> list;
        int cursor;
    };
    const Case cases[] = {
        {"only the first sheet", {0}, 0, {0}, 0},
        {"sheets 0 and 2, wearing 2", {0, 2}, 2, {0, 2}, 1},
        {"sheets 1 and 3, wearing 3", {3, 1}, 3, {1, 3}, 1},
        {"wearing a sheet that is not listed", {0, 1}, 3, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dress(c.sheets, c.worn);
        OpenScene();
        ASSERT_EQ(costume.costume_count, static_cast<int>(c.list.size()));
        for (std::size_t i = 0; i < c.list.size(); ++i) EXPECT_EQ(costume.costume_list[i], c.list[i]);
        EXPECT_EQ(costume.costume_cursor, c.cursor);
        EXPECT_EQ(int{costume.costume_species}, 5);
    }
}

// Confirming the worn sheet plays sound 5 and stays in the list. With doll_menu_choice 255 the
// scene finds species 0 and lists nothing, and confirming is refused the same way.
TEST_F(CostumeTest, ConfirmingTheWornCostumeOrAnEmptyListIsRefused) {
    Dress({0}, 0);
    OpenScene();
    Press(kConfirm);
    EXPECT_EQ(TakeSounds(), std::vector<int>{5});
    EXPECT_EQ(costume.costume_mode, kCostumeList);

    doll_menu_choice = 255;
    OpenScene();
    EXPECT_EQ(costume.costume_count, 0);
    EXPECT_EQ(int{costume.costume_species}, 0);
    Press(kConfirm);
    EXPECT_EQ(TakeSounds(), std::vector<int>{5});
    EXPECT_EQ(costume.costume_mode, kCostumeList);
}

TEST_F(CostumeTest, NoReturnsToTheListUnchangedAndCancelThenLeavesCancelled) {
    Dress({0, 2}, 2);
    OpenScene();
    Press(kUp);  // to sheet 0
    Press(kConfirm);
    EXPECT_EQ(costume.costume_mode, kCostumeQuestion);
    EXPECT_EQ(costume.answer_no, 0);
    Press(kDown);  // "no"
    Press(kConfirm);
    EXPECT_EQ(costume.costume_mode, kCostumeList);
    EXPECT_EQ(Worn(), 2);
    // Each cursor move plays 2 and each confirm plays 3, so Up, Confirm, Down, Confirm give {2, 3,
    // 2, 3}. The question opens with answer_no 0, and one Down selects "no".
    EXPECT_EQ(TakeSounds(), (std::vector<int>{2, 3, 2, 3}));
    Press(kCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{4});
    RunUntilCostumeLeft();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(costume.cancelled, 1);
    EXPECT_EQ(Worn(), 2);
}

TEST_F(CostumeTest, YesWritesTheListedSheetAndLeavesNotCancelled) {
    Dress({0, 2}, 0);
    OpenScene();
    // With list {0, 2} and the cursor on sheet 0, one Down reaches sheet 2. The first Confirm
    // opens the question and the second accepts its initial answer.
    Press(kDown);  // to sheet 2
    Press(kConfirm);
    Press(kConfirm);  // "yes"
    RunUntilCostumeLeft();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(costume.cancelled, 0);
    EXPECT_EQ(Worn(), 2);
}

// The costume only picks the sheet that draws the doll: a worn-out or fainted doll stays as it was.
TEST_F(CostumeTest, ANewCostumeLeavesHpSpAilmentsAndTheRestOfTheDollAlone) {
    struct Case {
        const char* name;
        std::int16_t hp;
        std::uint8_t status1, status2, status_counter;
        std::uint8_t sp[4];
    } cases[] = {
        {"worn out", 1, 3, 0, 2, {0, 0, 1, 0}},
        {"fainted", 0, 0, 0, 0, {0, 0, 0, 0}},
        {"two ailments", 5, 9, 4, 1, {2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Dress({0, 2}, 0);
        PartyDoll& doll = *GetPartyDoll(1);
        doll.hp = c.hp;
        doll.status1 = c.status1;
        doll.status2 = c.status2;
        doll.status_counter = c.status_counter;
        std::memcpy(doll.sp, c.sp, sizeof(doll.sp));
        // doll refers into party storage, which the scene rewrites, so the snapshot must be a copy
        // taken before the scene opens.
        const PartyDoll before = doll;
        DollCore core_before;
        UnscrambleDollCore(&before.stored, &core_before);

        OpenScene();
        Press(kDown);
        Press(kConfirm);
        Press(kConfirm);  // "yes"
        RunUntilCostumeLeft();

        const PartyDoll& after = *GetPartyDoll(1);
        EXPECT_EQ(Worn(), 2) << c.name;
        EXPECT_EQ(int{after.hp}, c.hp) << c.name;
        EXPECT_EQ(after.status1, c.status1) << c.name;
        EXPECT_EQ(after.status2, c.status2) << c.name;
        EXPECT_EQ(after.status_counter, c.status_counter) << c.name;
        EXPECT_EQ(std::memcmp(after.sp, c.sp, sizeof(c.sp)), 0) << c.name;
        EXPECT_EQ(after.level, before.level) << c.name;
        DollCore core_after;
        UnscrambleDollCore(&after.stored, &core_after);
        // The expected core is the old core with only the costume set to 2, so any other byte that
        // differs fails the memcmp.
        core_before.costume = 2;
        EXPECT_EQ(std::memcmp(&core_after, &core_before, sizeof(DollCore)), 0) << c.name << ": only the costume byte changes";
    }
}

TEST_F(CostumeTest, ReturnButtonLeavesCancelledAndCancelInTheQuestionGoesBack) {
    Dress({0, 1}, 0);
    OpenScene();
    // From cursor 0, Up leaves the list for the return button with answer_no 1. Up again wraps to
    // the last entry, cursor 1.
    Press(kUp);
    EXPECT_EQ(costume.costume_mode, kCostumeReturn);
    EXPECT_EQ(costume.answer_no, 1);
    Press(kCancel);
    EXPECT_EQ(costume.costume_mode, kCostumeReturn) << "cancel does nothing on the return button";
    Press(kUp);
    EXPECT_EQ(costume.costume_mode, kCostumeList);
    EXPECT_EQ(costume.costume_cursor, 1);
    // Confirm on sheet 1 opens the question, and Cancel there returns to the list without a
    // change.
    Press(kConfirm);
    Press(kCancel);
    EXPECT_EQ(costume.costume_mode, kCostumeList);
    Press(kDown);
    EXPECT_EQ(costume.costume_mode, kCostumeReturn);
    TakeSounds();
    Press(kConfirm);
    // Confirming the return button plays 3 and leaves cancelled with the worn sheet untouched.
    EXPECT_EQ(TakeSounds(), std::vector<int>{3});
    RunUntilCostumeLeft();
    EXPECT_EQ(costume.cancelled, 1);
    EXPECT_EQ(Worn(), 0);
}

TEST_F(CostumeTest, PreviewCellByPoseAndFrame) {
    struct Case {
        int pose, n, cell;
    };
    // Each pose's cycle wraps back to frame 0: pose 0 after 56 frames, and poses 1 and 2 after
    // 192. Pose 0 shows cells 0, 1, 2 and then 1 again. Pose 1 holds cell 3 from frame 8 up to at
    // least frame 127 (frame 16 shows 4), and pose 2 holds cell 7 from frame 8 up to at least
    // frame 127.
    const Case cases[] = {
        {0, 0, 0},   {0, 13, 0},  {0, 14, 1},  {0, 27, 1},  {0, 28, 2},  {0, 42, 1},  {0, 55, 1},  {0, 56, 0},
        {1, 0, 5},   {1, 7, 5},   {1, 8, 3},   {1, 15, 3},  {1, 16, 4},  {1, 127, 3}, {1, 128, 5}, {1, 135, 5},
        {1, 136, 0}, {1, 150, 1}, {1, 191, 1}, {1, 192, 5},
        {2, 0, 6},   {2, 7, 6},   {2, 8, 7},   {2, 127, 7}, {2, 128, 0}, {2, 142, 1}, {2, 191, 0}, {2, 192, 6},
    };
    for (const Case& c : cases) {
        costume.pose = costume.pose_shown = c.pose;
        // With n 0 this sets −1, which the step counts up to frame 0.
        costume.pose_frames = c.n - 1;  // the step counts this frame first
        EXPECT_EQ(StepCostumePreview(), c.cell) << "pose " << c.pose << " n " << c.n;
        if (c.n == 56 || c.n == 192) {
            EXPECT_EQ(costume.pose_frames, 0) << "wrapped";
        }
    }
}

TEST_F(CostumeTest, ChangingThePoseRestartsItsAnimation) {
    Dress({0, 1}, 0);
    OpenScene();
    costume.pose_frames = 40;
    // The pose change leaves pose_frames at 2 or less, which allows for the frames run during the
    // press. Key A steps back, and from pose 0 it wraps round to pose 2.
    Press(kKeyD);  // action 9: pose 1
    EXPECT_EQ(costume.pose, 1);
    EXPECT_LE(costume.pose_frames, 2);
    Press(kKeyA);  // action 8: back to pose 0
    Press(kKeyA);  // and on to pose 2
    EXPECT_EQ(costume.pose, 2);
    costume.pose_frames = 100;
    costume.pose = 1;
    // Setting pose 1 directly with pose_frames at 100 makes the step restart at frame 0. It
    // returns 5, pose 1's first cell, instead of continuing the count.
    EXPECT_EQ(StepCostumePreview(), 5);
    EXPECT_EQ(costume.pose_frames, 0);
}

TEST_F(CostumeTest, PreviewDrawsTheListedSheetAndTintsTheWornRow) {
    Dress({0, 2}, 2);
    OpenScene();
    Press(kUp);  // the cursor on sheet 0
    // Emptying the recorder first leaves exactly one frame's draws to inspect.
    KitRecorderTake();
    Frame();
    const std::vector<KitDrawRecord> draws = KitRecorderTake();
    bool sheet0 = false, sheet2 = false, worn_tinted = false, other_plain = false;
    for (const KitDrawRecord& r : draws) {
        for (int cell = 0; cell < 16; ++cell) {
            // A zero handle is excluded, so a cell lookup that yields 0 cannot match a record that
            // has no handle.
            if (r.handle != 0 && r.handle == GetDollSpriteCell(5, 0, cell)) sheet0 = true;
            if (r.handle != 0 && r.handle == GetDollSpriteCell(5, 2, cell)) sheet2 = true;
        }
        // The worn sheet's name must be drawn with its first tint channel at 128, and another
        // sheet's name with 255.
        if (r.op == KitOp::Text && r.text == CostumeNames[2]) worn_tinted = r.tint[0] == 128;
        if (r.op == KitOp::Text && r.text == CostumeNames[0]) other_plain = r.tint[0] == 255;
    }
    EXPECT_TRUE(sheet0);
    EXPECT_FALSE(sheet2);
    EXPECT_TRUE(worn_tinted);
    EXPECT_TRUE(other_plain);
}

}  // namespace
