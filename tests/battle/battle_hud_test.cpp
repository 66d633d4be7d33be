// The battle panels and command menus: the HP bars' easing and colours, the EXP bar from the experience
// table, the network timer's text and colour, and where each menu puts its cells and cursor corners.
#include <cmath>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "battle/battle_command.h"
#include "battle/battle_hud.h"
#include "battle/battle_screen.h"
#include "battle/command_phase.h"
#include "data/data_tables.h"
#include "data/doll_records.h"
#include "kit/text.h"
#include "net/net_time_limit.h"
#include "screen_draw_fixture.h"

namespace {

// Fixture over ScreenDraws that adds two bold font handles and zeroes the battle globals the HUD
// and menus read, so every test starts with no message, a hidden timer and command state 0.
class BattleHud : public ScreenDraws {
  protected:
    // Base setup runs first so fonts can be created. The recorder is taken last, so draws made
    // during setup are already taken before the test's first TakeWithProbe.
    void SetUp() override {
        ScreenDraws::SetUp();
        CreateFonts();
        // The handles go into globals that TearDown zeroes again. Tests only see them through the
        // recorded draws.
        font11B = CreateFontToHandle("ＭＳ ゴシック", 11, 2, 1, -1, 1, 0, -1);
        font16B = CreateFontToHandle("ＭＳ ゴシック", 16, 2, 1, -1, 2, 0, -1);
        // These three globals outlive a test, so each test starts from known values. The
        // turn-timer test relies on the message flag starting at 0.
        battle_message_shown = 0;
        turn_timer_shown = 0;
        command_state = 0;
        KitRecorderTake();
    }
    // turn_timer_shown and the font handles are globals, so they are reset before the base
    // teardown; otherwise a later test could draw the timer or reuse stale handles.
    void TearDown() override {
        turn_timer_shown = 0;
        font11B = font16B = 0;
        ScreenDraws::TearDown();
    }
    // The HP bars drawn by a panel: the stretched draws at y 64, in order.
    static std::vector<KitDrawRecord> Bars(const std::vector<KitDrawRecord>& records) {
        // Records keep their drawing order, so callers can index the result: in the colour-bar
        // test, index 0 is the drop trail, 1 the exact bar and 2 the colour bar.
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : Draws(records))
            if (r.op == KitOp::Stretched && r.args[1] == 64) out.push_back(r);
        return out;
    }
};

// Worked rows: HP 100 of 200 gives T = 19000 / 200 = 95. In the damage row, now jumps to 95, the
// drop trail eases from 190 to about 182.69, and the rise trail snaps down to 95. In the healing
// row, T is 190, the drop trail jumps to 190, and the rise trail eases from 95 to about 102.31. In
// the snap row, 95.5 and 94.2 are each within 1 of T = 95, so both snap to it.
TEST_F(BattleHud, HpBarsJumpAndTheirTrailsEase) {
    // T = trunc(HP x 190 / max); a trail moves by (T - value) / 12.999999523162842 unless within 1.
    const struct {
        const char* name;
        float drop, now, rise;
        int hp, max;
        float want_drop, want_now, want_rise;
    } rows[] = {
        {"HP 1 of 200: T is 0, the colour bar keeps a pixel", 0, 0, 0, 1, 200, 0, 0, 1},
        {"HP 0: nothing left to show", 0, 0, 0, 0, 200, 0, 0, 0},
        {"damage: the red trail eases down", 190, 190, 190, 100, 200, 190.0f - 95.0f / 12.999999523162842f, 95, 95},
        {"healing: the rise trail eases up", 95, 95, 95, 200, 200, 190, 190, 95.0f + 95.0f / 12.999999523162842f},
        {"within a pixel the trail snaps", 95.5f, 95, 94.2f, 100, 200, 95, 95, 95},
    };
    // Every row reuses the same player doll and first overwrites all three trails, so no row
    // depends on the one before it.
    for (const auto& row : rows) {
        BattleDoll& doll = DollOf(kPlayer);
        doll.hp_bar_drop = row.drop;
        doll.hp_bar_now = row.now;
        doll.hp_bar_rise = row.rise;
        StepHpBars(&doll, row.hp, row.max);
        EXPECT_NEAR(doll.hp_bar_drop, row.want_drop, 1e-3) << row.name;
        // hp_bar_now is set straight to T and compared exactly. The trails come from a float
        // division and get a tolerance.
        EXPECT_EQ(doll.hp_bar_now, row.want_now) << row.name;
        EXPECT_NEAR(doll.hp_bar_rise, row.want_rise, 1e-3) << row.name;
    }
}

// With max 200, HP 101 is green (200 < 202), 100 is yellow (200 < 200 fails, 200 < 400 holds), 51
// is yellow (200 < 204), and 50 is red (200 < 200 and 200 < 200 are handled by the last branch, so
// it is red).
TEST_F(BattleHud, ColourBarFollowsTheHpShare) {
    const int green = battle_graphics.images[kImgHpBarG];
    const int yellow = battle_graphics.images[kImgHpBarY];
    const int red = battle_graphics.images[kImgHpBarR];
    // Green while max < 2 HP, yellow while max < 4 HP, else red.
    const struct {
        int hp;
        int bar;
    } rows[] = {{200, green}, {101, green}, {100, yellow}, {51, yellow}, {50, red}, {1, red}};
    for (const auto& row : rows) {
        // stats[0] serves as the maximum HP and is rewritten each row. HP lives in the party
        // record as a 16-bit value.
        DollOf(kOpponent).stats[0] = 200;
        PartyOf(kOpponent).hp = static_cast<std::int16_t>(row.hp);
        DrawHud(kOpponent);
        const auto bars = Bars(TakeWithProbe());
        ASSERT_EQ(bars.size(), 3u) << row.hp;
        // Three stretched bars are drawn at y 64, back to front: the red drop trail, the blue
        // exact bar, then the share-coloured bar.
        EXPECT_EQ(bars[0].handle, red) << "the drop trail is red";
        EXPECT_EQ(bars[1].handle, battle_graphics.images[kImgHpBarB]) << "the exact bar is blue";
        EXPECT_EQ(bars[2].handle, row.bar) << row.hp;
        // The exact bar's right edge is left + trunc(HP x 190 / 200). For example, HP 101 adds 95,
        // giving 843.
        EXPECT_EQ(bars[1].args[0], 554 + 194) << "side 1's panel starts at 554";
        EXPECT_EQ(bars[1].args[2], 554 + 194 + row.hp * 190 / 200) << row.hp;
    }
}

// For each level, the EXP bar spans from the table's value at that level to the value at the next
// level, scaled to the given width in unsigned integers. Two widths, 216 and 198, are checked.
TEST_F(BattleHud, ExpBarSpansTheLevelAndIsGoneAtLevelOneHundred) {
    PartyDoll& party = PartyOf(kPlayer);
    DollCore core;
    UnscrambleDollCore(&party.stored, &core);
    const int curve = GetSpeciesRecord(core.species)->growth_curve;
    for (int level : {10, 57}) {
        const std::uint32_t lo = static_cast<std::uint32_t>(GetExpTable()[curve][level]);
        const std::uint32_t hi = static_cast<std::uint32_t>(GetExpTable()[curve][level + 1]);
        // One third of the way into the level. At exp = hi - 1 the width stays below the full 216,
        // because the division truncates.
        core.exp = lo + (hi - lo) / 3;
        EXPECT_EQ(ExpBarWidth(core, level, 216), (hi - lo) / 3 * 216 / (hi - lo)) << level;
        EXPECT_EQ(ExpBarWidth(core, level, 198), (hi - lo) / 3 * 198 / (hi - lo)) << level;
        core.exp = hi - 1;
        EXPECT_EQ(ExpBarWidth(core, level, 216), (hi - 1 - lo) * 216 / (hi - lo)) << level;
    }
    const int exp_bar = battle_graphics.images[kImgExpBar];
    // Level 99 draws the EXP bar once. Level 100 draws none.
    party.level = 99;
    DrawHud(kPlayer);
    EXPECT_EQ(DrawsOf(TakeWithProbe(), exp_bar).size(), 1u);
    party.level = 100;
    DrawHud(kPlayer);
    EXPECT_TRUE(DrawsOf(TakeWithProbe(), exp_bar).empty());
}

// The function writes the text into the buffer and returns the colour. Seconds are truncated (9999
// ms shows "0:09"). Below 10000 ms the colour is red, below 30000 ms orange, otherwise white.
// 75500 ms is 75 s, shown as "1:15". Zero and negative times show "0:00" in red.
TEST_F(BattleHud, TurnTimerReadsMinutesAndSecondsInItsColour) {
    const unsigned red = KitPackColor(255, 0, 0), orange = KitPackColor(255, 128, 0),
                   white = KitPackColor(255, 255, 255);
    const struct {
        int ms;
        const char* text;
        unsigned colour;
    } rows[] = {
        {9500, "0:09", red}, {9999, "0:09", red}, {10000, "0:10", orange}, {25000, "0:25", orange},
        {29999, "0:29", orange}, {30000, "0:30", white}, {75500, "1:15", white}, {0, "0:00", red},
        {-4000, "0:00", red},
    };
    for (const auto& row : rows) {
        char text[32];
        EXPECT_EQ(TurnTimerText(row.ms, text, sizeof(text)), row.colour) << row.ms;
        EXPECT_STREQ(text, row.text) << row.ms;
    }
    // On the panel: shown while no message is, hidden under a message.
    turn_timer_shown = 1;
    StartNetTimeLimit(60000);
    DrawHud(kPlayer);
    EXPECT_TRUE(Has(Texts(TakeWithProbe()), "1:00"));
    battle_message_shown = 1;
    DrawHud(kPlayer);
    EXPECT_FALSE(Has(Texts(TakeWithProbe()), "1:00"));
}

// Cell k's x is trunc(k x 228 + 133.33): k 1 gives 361 = 133 + 228. The cursor's centre c is the
// same value. Entry 0 gives trunc(28.33) = 28 and trunc(198.33) = 198. Entry 1 gives 256 and 426.
TEST_F(BattleHud, CommandMenuCellsAndCursorCorners) {
    // Cells at trunc(k x 228 + 133.33); corners at trunc(c - 105) and trunc(c + 65), y 586 and 638.
    const int lefts[4] = {28, 256, 484, 712};
    const int rights[4] = {198, 426, 654, 882};
    // own_command is a global that SetUp does not reset, so menu_entry is put back to 0 after the
    // loop.
    for (std::uint32_t m = 0; m < 4; ++m) {
        own_command.menu_entry = m;
        DrawBattleMenus();
        const auto records = TakeWithProbe();
        for (int k = 0; k < 4; ++k) {
            const auto cell = DrawsOf(records, BattleGridCell(kGridCommand, k));
            ASSERT_EQ(cell.size(), 1u);
            EXPECT_EQ(cell[0].args[0], 133 + 228 * k);
            EXPECT_EQ(cell[0].args[1], 632);
        }
        // Corners run top-left, top-right, bottom-left, bottom-right, at y 586 for the top pair
        // and 638 for the bottom pair.
        const int xs[4] = {lefts[m], rights[m], lefts[m], rights[m]};
        const int ys[4] = {586, 586, 638, 638};
        for (int corner = 0; corner < 4; ++corner) {
            const auto draw = DrawsOf(records, BattleGridCell(kGridCommandCsr, corner));
            ASSERT_EQ(draw.size(), 1u);
            EXPECT_EQ(draw[0].op, KitOp::Stretched);
            EXPECT_EQ(draw[0].args[0], xs[corner]) << "entry " << m << " corner " << corner;
            EXPECT_EQ(draw[0].args[1], ys[corner]) << "entry " << m << " corner " << corner;
            // args[2] is the right edge of the stretched draw, 16 pixels right of its left edge.
            EXPECT_EQ(draw[0].args[2], xs[corner] + 16) << "twice the 8-pixel corner";
        }
    }
    own_command.menu_entry = 0;
}

// The global skill table is edited in place. Slot 0 holds skill 7, whose element 16 gives cell 16
// at (250, 524). Slot 1 holds id 2000, which reads skill 0's record, so element 5 gives cell 5 at
// (710, 524). Slot 3 holds skill 8, whose element 200 gives cell 16 at (710, 648).
TEST_F(BattleHud, SkillMenuCellsTextsAndCursor) {
    SkillRecord* skills = GetSkillTable();
    skills[0].element = 5;
    skills[7].element = 16;
    skills[7].power = 0;
    skills[8].element = 200;  // bad data: the last cell
    skills[8].power = 75;
    BattleDoll& doll = DollOf(kPlayer);
    const std::uint16_t ids[4] = {7, 2000, 0, 8};  // 2000 reads the record of skill 0
    for (int i = 0; i < 4; ++i) doll.skills[i] = ids[i];
    // In state 2 the menu draws skill cells. The state is reset at the end, since SetUp only
    // zeroes it for the next test.
    command_state = 2;
    const struct {
        int slot, cell, x, y;
    } drawn[] = {{0, 16, 250, 524}, {1, 5, 710, 524}, {3, 16, 710, 648}};
    for (int s = 0; s < 4; ++s) {
        own_command.skill_slot = s;
        DrawBattleMenus();
        const auto records = TakeWithProbe();
        // Cells and texts are checked once, on the first pass; the later passes only check where
        // the cursor goes.
        if (s == 0) {
            for (const auto& d : drawn) {
                bool found = false;
                for (const KitDrawRecord& r : DrawsOf(records, BattleGridCell(kGridSkillBase, d.cell)))
                    found |= r.args[0] == d.x && r.args[1] == d.y;
                EXPECT_TRUE(found) << "slot " << d.slot;
            }
            const auto texts = Texts(records);
            // A power of 0 is shown as a dash. Power 75 is shown in full-width digits.
            EXPECT_TRUE(Has(texts, "‐")) << "power 0";
            EXPECT_TRUE(Has(texts, "７５"));
        }
        // Slot s sits in column s % 2 and row s / 2. Slot 3 gives column offset 460 and row offset
        // 124, so its corners are at x 508 and 912, and at y 604 and 692.
        const int col = (s % 2) * 460, row = (s / 2) * 124;
        const int xs[4] = {col + 48, col + 452, col + 48, col + 452};
        const int ys[4] = {row + 480, row + 480, row + 568, row + 568};
        for (int corner = 0; corner < 4; ++corner) {
            const auto draw = DrawsOf(records, BattleGridCell(kGridCommandCsr, corner));
            ASSERT_EQ(draw.size(), 1u);
            EXPECT_EQ(draw[0].args[0], xs[corner]) << "slot " << s << " corner " << corner;
            EXPECT_EQ(draw[0].args[1], ys[corner]) << "slot " << s << " corner " << corner;
        }
    }
    // Both globals go back to 0 so later tests see the default menu.
    own_command.skill_slot = 0;
    command_state = 0;
}

// State 15 shows only the question. State 16 also draws the choice under surrender_cursor and the
// four cursor corners, at x 536 and 704 and at y 614 and 666.
TEST_F(BattleHud, SurrenderPromptShowsItsChoicesOnlyInState16) {
    command_state = 15;
    DrawBattleMenus();
    auto records = TakeWithProbe();
    EXPECT_TRUE(Has(Texts(records), "勝負を諦めて 降参しますか？"));
    // In state 15 no choice cell is drawn.
    EXPECT_TRUE(DrawsOf(records, BattleGridCell(kGridEscCommand, 0)).empty());
    command_state = 16;
    surrender_cursor = 1;
    DrawBattleMenus();
    records = TakeWithProbe();
    EXPECT_EQ(DrawsOf(records, BattleGridCell(kGridEscCommand, 1)).size(), 1u);
    const int xs[4] = {536, 704, 536, 704};
    const int ys[4] = {614, 614, 666, 666};
    for (int corner = 0; corner < 4; ++corner) {
        const auto draw = DrawsOf(records, BattleGridCell(kGridCommandCsr, corner));
        ASSERT_EQ(draw.size(), 1u);
        EXPECT_EQ(draw[0].args[0], xs[corner]) << corner;
        EXPECT_EQ(draw[0].args[1], ys[corner]) << corner;
    }
    surrender_cursor = 0;
    command_state = 0;
}

// Drawing the panel writes the compacted ailments back into the party record: the byte in status2
// moves into the empty status1. The label drawn for it is capped at the last of the 11 labels,
// common_graphics[39 + 10].
TEST_F(BattleHud, AilmentLabelsAreCompactedAndBoundedByTheSheet) {
    PartyOf(kOpponent).status1 = 0;
    PartyOf(kOpponent).status2 = 200;  // a peer's byte past the 11 labels
    DrawHud(kOpponent);
    const auto records = TakeWithProbe();
    EXPECT_EQ(PartyOf(kOpponent).status1, 200) << "the stored byte is kept";
    EXPECT_EQ(PartyOf(kOpponent).status2, 0);
    // The labels start at common_graphics[39]. 200 is past index 10, so the last label is used,
    // drawn at the panel's x plus 14.
    const auto last = DrawsOf(records, common_graphics[39 + 10]);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].args[0], 554 + 14) << "the label of slot 1";
    EXPECT_EQ(DrawsOf(records, common_graphics[39]).size(), 1u) << "slot 2 is empty: label 0 at X + 78";
}

}  // namespace
