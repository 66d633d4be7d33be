// The dolls on the battle screen: the pose animation as a table of frames, what a doll draws in each of
// its states, the mosaic and stripes, the element entry bursts, and the flash that keeps the sprite's
// outline (read back in pixels).
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/window.h"
#include "battle/doll_sprites.h"
#include "battle/entry_anims.h"
#include "data/doll_records.h"
#include "data/doll_services.h"
#include "screen_draw_fixture.h"

namespace {

// Each test here starts from default pose states and no running entry animations, and tears the
// entry animations down again, so counters left by one test never shift the frames another test
// reads.
class DollSpriteDraws : public ScreenDraws {
  protected:
    void SetUp() override {
        ScreenDraws::SetUp();
        for (DollPoseState& p : doll_pose) p = DollPoseState{};
        ResetEntryAnims();
    }
    void TearDown() override {
        ResetEntryAnims();
        ScreenDraws::TearDown();
    }
    // Puts the doll in `pose` with its counter at 0, then runs n + 1 pose updates (the last sees n).
    static void PoseFrames(int pose, int n) {
        DollOf0().pose = static_cast<std::uint8_t>(pose);
        doll_pose[0] = DollPoseState{};
        doll_pose[0].last_pose = static_cast<std::uint8_t>(pose);
        // k runs from 0 to n, so there are n + 1 updates; a row with n = 0 has already had one
        // update applied.
        for (int k = 0; k <= n; ++k) UpdateDollPose();
    }
    // The tests pair this doll, and DollOf(kPlayer), with doll_pose[0].
    static BattleDoll& DollOf0() { return battle_sides[0].doll; }
    // The party doll's core is held scrambled, so the minute is edited on an unscrambled copy and
    // scrambled back into place. The idle test uses the minute to set its cycle length.
    void SetMetMinute(int side, int minute) {
        PartyDoll* party = GetBattleDollParty(DollOf(side));
        DollCore core;
        UnscrambleDollCore(&party->stored, &core);
        core.met_minute = static_cast<std::uint8_t>(minute);
        ScrambleDollCore(&party->stored, &core);
    }
    // The image draws on the game buffer, the probe left out.
    static std::vector<KitDrawRecord> ScreenDrawsOf(const std::vector<KitDrawRecord>& records) {
        std::vector<KitDrawRecord> out;
        // Records aimed at doll_canvas are dropped here, so mosaic and flash compositing passes do
        // not appear among the screen draws.
        for (const KitDrawRecord& r : Draws(records))
            if (r.target == game_buffer) out.push_back(r);
        return out;
    }
};

// The rows fit a pose cell that swings between 6 and 7 every 8 frames in the hit poses. For
// example, pose 2 gives 6 at n 0 and 7 at n 8, and n 24 falls in the fourth block of 8, so it
// gives 7. In pose 2 the hit cell starts again at 1 on the 25th frame.
TEST_F(DollSpriteDraws, PoseCellsAndHitOverlaysByFrame) {
    const struct {
        int pose, n, cell, hit_a, hit_b;
    } rows[] = {
        // Attack: cell 5 for 8 frames, then 4 and 3 in turn.
        {1, 0, 5, 0, 0}, {1, 7, 5, 0, 0}, {1, 8, 4, 0, 0}, {1, 15, 4, 0, 0}, {1, 16, 3, 0, 0},
        // Hit with the first barrier cells: 1-6 four frames each, round again.
        {2, 0, 6, 1, 0}, {2, 3, 6, 1, 0}, {2, 4, 6, 2, 0}, {2, 8, 7, 3, 0}, {2, 23, 6, 6, 0}, {2, 24, 7, 1, 0},
        {3, 0, 6, 0, 0}, {3, 9, 7, 0, 0},
        // Hit with the second barrier cells: 1-5 in the first 20 frames only.
        {4, 0, 6, 0, 1}, {4, 19, 6, 0, 5}, {4, 20, 6, 0, 0}, {4, 60, 7, 0, 0},
    };
    // Each row starts again from a zero counter through PoseFrames, so no row depends on the one
    // before it.
    for (const auto& row : rows) {
        PoseFrames(row.pose, row.n);
        EXPECT_EQ(doll_pose[0].pose_cell, row.cell) << "pose " << row.pose << " n " << row.n;
        EXPECT_EQ(doll_pose[0].hit_cell_a, row.hit_a) << "pose " << row.pose << " n " << row.n;
        EXPECT_EQ(doll_pose[0].hit_cell_b, row.hit_b) << "pose " << row.pose << " n " << row.n;
    }
}

TEST_F(DollSpriteDraws, IdleTempoSlowsAsHpHalvesBelowOneHalf) {
    SetMetMinute(kPlayer, 11);  // 11 mod 6 = 5: a cycle of 12 frames
    // The rows read this value as the full mark. For example, 30 of 100 is below a half, 20 below
    // a quarter and 10 below an eighth, which doubles the frames per cell each time: 12, 24, 48,
    // then 96. 1 HP stays at 96.
    DollOf(kPlayer).stats[0] = 100;
    const struct {
        int hp, n, cell;
    } rows[] = {
        {100, 11, 0}, {100, 12, 1}, {100, 24, 2}, {100, 36, 1}, {100, 48, 0},
        {30, 23, 0},  {30, 24, 1},  {30, 48, 2},  {30, 72, 1},  {30, 96, 0},  // f = 2: 24 frames a cell
        {20, 47, 0},  {20, 48, 1},                                            // f = 4
        {10, 95, 0},  {10, 96, 1},                                            // f = 8
        {1, 96, 1},   {1, 192, 2},                                            // never slower than 8
    };
    for (const auto& row : rows) {
        // The HP is set before PoseFrames restarts the counter, so the tempo is taken fresh for
        // each row.
        PartyOf(kPlayer).hp = static_cast<std::int16_t>(row.hp);
        PoseFrames(0, row.n);
        EXPECT_EQ(doll_pose[0].pose_cell, row.cell) << "HP " << row.hp << " n " << row.n;
    }
}

TEST_F(DollSpriteDraws, AnAttackThatEndsHoldsCellFiveForEightIdleFrames) {
    // Twelve frames into the attack the pose is on cell 4, yet the idle frames that follow show
    // cell 5.
    PoseFrames(1, 12);
    DollOf(kPlayer).pose = 0;
    for (int n = 0; n < 8; ++n) {
        UpdateDollPose();
        EXPECT_EQ(doll_pose[0].pose_cell, 5) << n;
    }
    // The ninth idle update is the first one after the hold has run out.
    UpdateDollPose();
    EXPECT_EQ(doll_pose[0].attack_hold, 0);
    EXPECT_NE(doll_pose[0].pose_cell, 5);
}

TEST_F(DollSpriteDraws, SealCircleGrowsAndShrinksByAFifth) {
    DollOf(kPlayer).seal_counter = 1;
    for (int k = 1; k <= 25; ++k) {
        UpdateDollPose();
        if (k <= 10) {
            EXPECT_NEAR(doll_pose[0].seal_circle_scale, 0.05 * k, 1e-9) << k;
        }
    }
    EXPECT_NEAR(doll_pose[0].seal_circle_scale, 1.0, 1e-9);
    DollOf(kPlayer).seal_counter = 0;
    for (int k = 0; k < 5; ++k) UpdateDollPose();
    EXPECT_NEAR(doll_pose[0].seal_circle_scale, 0.75, 1e-9);
}

TEST_F(DollSpriteDraws, WhatADollDrawsInEachState) {
    BattleDoll& doll = DollOf(kPlayer);
    doll.style = 1;
    doll.display_style = 1;
    doll.element1 = 12;  // poison: a back layer and a front layer while it enters
    entry_growth_counter[0] = 10;  // phase 1: back cell 0, front cells 2 and 4
    doll.pose = 2;
    UpdateDollPose();  // hit cell a = 1
    // A nonzero scale is what puts the seal image among the expected draws.
    doll_pose[0].seal_circle_scale = 0.5;
    doll.barrier_option = 1;
    doll.ring_size = 1.0f;
    doll.ring_opacity = 200.0f;
    const int shadow = battle_graphics.images[kImgShadow];
    const int ring = battle_graphics.images[kImgBarrierOp];
    const int seal = battle_graphics.images[kImgSealMgc];
    const int hit = BattleGridCell(kGridBarrierA, 1);
    const int back = BattleGridCell(kGridEntryDoku, 0);
    const int front = BattleGridCell(kGridEntryDoku, 4);
    // Hiding the sprite keeps the shadow, the back entry layer, the hit overlay and the seal. It
    // drops the doll image, the front entry layer and the barrier ring.
    const struct {
        const char* name;
        bool hide;
        std::vector<int> present, absent;
    } rows[] = {
        {"shown", false, {shadow, back, doll_image, front, ring, hit, seal}, {}},
        {"hidden sprite", true, {shadow, back, hit, seal}, {doll_image, front, ring}},
    };
    for (const auto& row : rows) {
        doll.hide_sprite = row.hide;
        DrawDoll(kPlayer);
        const auto records = TakeWithProbe();
        const auto drawn = ScreenDrawsOf(records);
        std::vector<int> handles;
        for (const KitDrawRecord& r : drawn) handles.push_back(r.handle);
        for (int h : row.present) EXPECT_NE(std::find(handles.begin(), handles.end(), h), handles.end()) << row.name << " " << h;
        for (int h : row.absent) EXPECT_EQ(std::find(handles.begin(), handles.end(), h), handles.end()) << row.name << " " << h;
        // Checked after each pass, so a draw state changed by the shown pass cannot carry into the
        // hidden one.
        ExpectStateRestored(records, row.name);
    }

    // A shard is all there is of a doll on its way in; element 16 reads the sheet's last cell.
    doll.hide_sprite = 0;
    // Element 16 maps to cell 15 of the shard sheet, one below the element number, and the third
    // argument of the draw is 2.0.
    doll.element1 = 16;
    shard_shown[0] = 1;
    DrawDoll(kPlayer);
    auto records = TakeWithProbe();
    auto drawn = ScreenDrawsOf(records);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].handle, BattleGridCell(kGridKakera, 15));
    EXPECT_EQ(drawn[0].args[2], 2.0);
    ExpectStateRestored(records, "shard");

    // Not in play, or out: nothing at all.
    shard_shown[0] = 0;
    for (int out : {0, 1}) {
        doll.in_play = static_cast<std::uint8_t>(out);  // not in play, or in play but out
        doll.out = static_cast<std::uint8_t>(out);
        DrawDoll(kPlayer);
        records = TakeWithProbe();
        EXPECT_EQ(records.size(), 1u) << "only the probe, out " << out;
    }
}

// k = level × 7 / 255 + 1 in integers. For 36, 252 / 255 is 0, so k is 1; for 37, 259 / 255 is 1,
// so k is 2; 255 gives 8. Levels outside 0 to 255 are written back clamped.
TEST_F(DollSpriteDraws, MosaicIsClampedAndPixelatesByUpToEight) {
    const struct {
        int level, stored, k;
    } rows[] = {{300, 255, 8}, {255, 255, 8}, {36, 36, 1}, {37, 37, 2}, {-5, 0, 0}, {0, 0, 0}};
    for (const auto& row : rows) {
        DollOf(kPlayer).mosaic = row.level;
        DrawDoll(kPlayer);
        const auto records = TakeWithProbe();
        // DrawDoll leaves the clamped level in the doll itself, which is why the stored value is
        // read after the draw.
        const std::int32_t stored = DollOf(kPlayer).mosaic;
        EXPECT_EQ(stored, row.stored) << row.level;
        const auto down = DrawsOf(records, doll_image);
        const auto up = DrawsOf(records, doll_canvas);
        // A level of 0 skips the canvas pass entirely.
        if (row.k == 0) {
            EXPECT_TRUE(up.empty()) << row.level;
            continue;
        }
        // k = level x 7 / 255 + 1: the image down by 1/k into the canvas, the canvas up by k.
        ASSERT_FALSE(down.empty());
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(down[0].target, doll_canvas);
        // Integer division: k = 8 gives 16 and k = 2 gives 64.
        EXPECT_EQ(down[0].args[2], 128 / row.k) << row.level;
        EXPECT_EQ(up[0].target, doll_image);
        EXPECT_EQ(up[0].args[2], 128 * row.k) << row.level;
    }
}

// Eight stripes 16 pixels apart span the 128-pixel canvas. Rising stripes step up from the first
// (127 then 111, 83 then 67). Falling stripes step down and wrap: 126 + 16 = 142, and 142 mod 128
// is 14.
TEST_F(DollSpriteDraws, StatStripesScrollWithTheRemainderOfTheirCounter) {
    BattleDoll& doll = DollOf(kPlayer);
    doll.stripe_opacity = 255.0f;
    const struct {
        int mode, counter;
        int first_y, second_y;
    } rows[] = {
        {1, 0, 127, 111},   // -1 rem 128 = -1: the rising stripes start just inside the bottom
        {1, -300, 83, 67},  // -301 rem 128 = -45
        {2, 125, 126, 14},  // falling: (126 + i) mod 128
    };
    for (const auto& row : rows) {
        doll.stripe_mode = row.mode;
        (row.mode == 1 ? stripe_rise_counter : stripe_fall_counter) = row.counter;
        DrawDoll(kPlayer);
        // The stripe image is the status-rank grid cell one below the mode.
        const auto stripes = DrawsOf(TakeWithProbe(), BattleGridCell(kGridStatusRank, row.mode - 1));
        ASSERT_EQ(stripes.size(), 8u);
        EXPECT_EQ(stripes[0].args[1], row.first_y) << row.counter;
        EXPECT_EQ(stripes[1].args[1], row.second_y) << row.counter;
        EXPECT_EQ(stripes[0].target, doll_canvas);
    }
}

// Element 1 holds full opacity through counter 17. From counter 18 it takes 423 − 14 × counter, so
// counter 18 gives 171, and it draws nothing from 36 on. Element 12 adds a second layer once its
// counter reaches 9. Elements 3 and 16 draw nothing at the counters tried.
TEST_F(DollSpriteDraws, EntryBurstCellsByElementAndFrame) {
    const struct {
        int element, counter, count;
        EntryBurstDraw first, second;
    } rows[] = {
        {1, 5, 1, {0, 18, 255, false}, {}},          {1, 17, 1, {2, 18, 255, false}, {}},
        {1, 18, 1, {2, 18, 423 - 14 * 18, false}, {}}, {1, 35, 1, {2, 18, 423 - 14 * 35, false}, {}},
        {1, 36, 0, {}, {}},                           {2, 29, 1, {4, 18, 255, false}, {}},
        {2, 30, 0, {}, {}},                           {10, 1, 1, {0, 17, 255, false}, {}},
        {4, 18, 1, {2, 18, 255, true}, {}},           {4, 33, 1, {3, 18, 64, true}, {}},
        {5, 24, 1, {3, 17, 255, false}, {}},          {5, 33, 1, {3, 17, 64, false}, {}},
        {6, 33, 1, {3, 18, 64, false}, {}},           {7, 3, 1, {0, 17, 64, false}, {}},
        {7, 12, 1, {1, 17, 255, false}, {}},          {7, 18, 1, {2, 17, 255, false}, {}},
        {11, 30, 1, {0, 18, 64, false}, {}},          {8, 33, 1, {3, 18, 255, false}, {}},
        {13, 6, 1, {1, 18, 255, false}, {}},          {13, 12, 1, {0, 18, 255, false}, {}},
        {12, 3, 1, {1, 17, 32, false}, {}},           {12, 9, 2, {2, 17, 128, false}, {4, 17, 255, false}},
        {12, 35, 2, {2, 17, 32, false}, {7, 17, 64, false}},
        {12, 36, 0, {}, {}},                          {16, 10, 0, {}, {}},
        {3, 0, 0, {}, {}},                            {3, 60, 0, {}, {}},
    };
    for (const auto& row : rows) {
        // Zeroed so that the slots the call leaves unfilled do not hold stray values; only the
        // first count entries are compared.
        EntryBurstDraw out[2] = {};
        const int count = EntryBurstDraws(row.element, row.counter, out);
        ASSERT_EQ(count, row.count) << "element " << row.element << " counter " << row.counter;
        const EntryBurstDraw* want[2] = {&row.first, &row.second};
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(out[k].cell, want[k]->cell) << "element " << row.element << " counter " << row.counter;
            EXPECT_EQ(out[k].blend, want[k]->blend) << "element " << row.element << " counter " << row.counter;
            EXPECT_EQ(out[k].opacity, want[k]->opacity) << "element " << row.element << " counter " << row.counter;
            EXPECT_EQ(out[k].bilinear, want[k]->bilinear) << "element " << row.element << " counter " << row.counter;
        }
    }
}

// The flash is composed on the canvas and takes its outline from the sprite: read back in pixels.
class DollPixels : public StartedBattle {
  protected:
    // Recording is off so that real pixels are drawn. The canvas and doll image are 128 × 128
    // render targets that DrawDoll composes into.
    void SetUp() override {
        StartKit(KitRecordMode::Off);
        doll_canvas = KitCreateRenderImage(128, 128, 1);
        doll_image = KitCreateRenderImage(128, 128, 1);
        for (DollPoseState& p : doll_pose) p = DollPoseState{};
    }
    void TearDown() override {
        // The handles and the sprite table are globals, so they are cleared so that no later test
        // draws with images this fixture created.
        doll_canvas = doll_image = 0;
        std::memset(DollSprites, 0, sizeof(DollSprites));
        BattleRule::TearDown();
    }
};

TEST_F(DollPixels, FlashKeepsTheSpritesOutline) {
    BattleDoll& doll = DollOf(kPlayer);
    // The sprite: opaque blue on its left half, nothing on its right half.
    const int sprite = KitCreateRenderImage(128, 128, 1);
    KitSetDrawTarget(sprite);
    KitClearTarget();
    KitDrawRect(0, 0, 64, 128, KitPackColor(0, 0, 255), 1);
    KitSetDrawTarget(game_buffer);
    // The slot DrawDoll looks up for this doll, so it draws the half-blue sprite.
    DollSprites[doll.display_species][doll.costume][0] = sprite;
    doll.flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 255, 255));
    doll.flash1_opacity = 255.0f;
    DrawDoll(kPlayer);
    unsigned char inside[4] = {}, outside[4] = {};
    // A return of 0 means the pixel was read. The point at (10, 10) lies in the opaque half and
    // (100, 10) lies in the empty half.
    ASSERT_EQ(KitTestReadPixels(doll_image, 10, 10, 1, 1, inside), 0);
    ASSERT_EQ(KitTestReadPixels(doll_image, 100, 10, 1, 1, outside), 0);
    const unsigned char white[4] = {255, 255, 255, 255}, clear[4] = {0, 0, 0, 0};
    // A white flash at full opacity turns the opaque half fully white and leaves the empty half
    // fully transparent, so the flash follows the sprite's alpha rather than the whole square.
    EXPECT_TRUE(std::equal(inside, inside + 4, white)) << int(inside[0]) << " " << int(inside[2]) << " " << int(inside[3]);
    EXPECT_TRUE(std::equal(outside, outside + 4, clear)) << int(outside[0]) << " " << int(outside[3]);
}

}  // namespace
