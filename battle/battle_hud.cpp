// The battle's status panels and command menus (see battle_hud.h).
#include "battle/battle_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/text_draw.h"
#include "battle/battle_command.h"
#include "battle/battle_graphics.h"
#include "battle/battle_records.h"
#include "battle/battle_screen.h"
#include "battle/command_phase.h"
#include "data/data_tables.h"
#include "data/doll_records.h"
#include "data/player_state.h"
#include "kit/gfx.h"
#include "kit/text.h"
#include "net/net_time_limit.h"

// Starts at 0; DrawHud shows the timer only while this is set and no battle message is shown.
std::uint8_t turn_timer_shown = 0;

namespace {

// The own panel is drawn at x 0 and the opponent's at x 554; DrawHud picks by side.
constexpr int kHudX[2] = {0, 554};
constexpr int kDiseaseCells = 11;
constexpr int kStyleIconCells = 6;
constexpr int kSkillBaseCells = 17;
constexpr int kMenuSkill = 2;
constexpr int kMenuSurrender = 15;
constexpr int kMenuSurrenderChoice = 16;
// EaseToward divides the remaining gap by this, closing about a thirteenth of it each frame.
constexpr double kBarEase = 12.999999523162842;

// Cells of the common sheets, bounded: ailment bytes and style kinds come from peers and replays too.
int CommonCell(int first, int cells, int cell) { return common_graphics[first + std::clamp(cell, 0, cells - 1)]; }

void DrawText2(int x, int y, const char* text, int font, unsigned colour = 0) {
    KitDrawTextScaled(x, y, 2.0, 2.0, text, colour, font, 0);
}

// Value 100 toward goal 0 becomes about 92.3, then 85.2; once the gap is under 1 it snaps to the
// goal, so the trail always ends.
float EaseToward(float value, float goal) {
    if (std::fabs(goal - value) < 1.0f) return goal;
    return static_cast<float>(value + (goal - value) / kBarEase);
}

// A corner of the menu cursor stretched to twice its size with its top-left at (x, y).
void DrawCorner(int corner, int x, int y) {
    const int image = BattleGridCell(kGridCommandCsr, corner);
    int w = 0, h = 0;
    KitGetImageSize(image, &w, &h);
    // The corner is drawn at twice its image size, rounded to whole pixels, with its top-left at
    // (x, y).
    KitDrawImageStretched(x, y, x + static_cast<int>(w * 2 + 0.5), y + static_cast<int>(h * 2 + 0.5), image, 1);
}

void DrawCell(BattleGrid grid, int cell, int x, int y) {
    KitDrawImageRotated(x, y, 2.0, 0.0, BattleGridCell(grid, cell), 1, 0);
}

void DrawSkillMenu() {
    KitDrawImageStretched(0, 452, 960, 720, battle_graphics.images[kImgSkillBack], 1);
    const BattleDoll& doll = battle_sides[0].doll;
    // Slot i sits in a 2 by 2 layout, columns 460 apart and rows 124 apart: slot 3 is offset (460,
    // 124); empty slots (id 0) are skipped.
    for (int i = 0; i < 4; ++i) {
        if (doll.skills[i] == 0) continue;
        const SkillRecord& skill = GetSkillRecord(doll.skills[i]);  // ids of 1024 and above read record 0
        const int cx = (i % 2) * 460;
        const int cy = (i / 2) * 124;
        // The element byte is capped to the sheet's 17 cells.
        DrawCell(kGridSkillBase, std::min<int>(skill.element, kSkillBaseCells - 1), cx + 250, cy + 524);
        unsigned colour = KitPackColor(0, 0, 0);
        // Category 0 in red and 1 in blue, as with the message colour; any other category stays
        // black.
        if (skill.category == 0) colour = KitPackColor(192, 32, 32);
        if (skill.category == 1) colour = KitPackColor(32, 32, 192);
        char name[33];
        // At most 32 characters are copied into the 33-byte buffer, so it always ends in a
        // terminator.
        std::snprintf(name, sizeof(name), "%.32s", skill.name);
        DrawText2(cx + 60, cy + 490, name, GetFont16(0), colour);
        char number[32];
        // A power of 0 is shown as a dash instead of a number.
        if (skill.power == 0) {
            std::snprintf(number, sizeof(number), "‐");
        } else {
            FormatFullWidthNumber(number, sizeof(number), skill.power, 0);
        }
        DrawText2(cx + 200, cy + 530, number, GetFont14(0));
        FormatFullWidthNumber(number, sizeof(number), doll.sp[i], 0);
        DrawText2(cx + 380, cy + 530, number, GetFont14(0));
    }
    const std::int32_t selected = own_command.skill_slot;
    // The initial skill_slot of -1 clamps to 0, so the cursor starts on the first slot.
    const int slot = std::clamp(selected, 0, 3);
    const int col = (slot % 2) * 460;
    const int row = (slot / 2) * 124;
    DrawCell(kGridCommandCsr, 0, col + 48, row + 480);
    DrawCell(kGridCommandCsr, 1, col + 452, row + 480);
    DrawCell(kGridCommandCsr, 2, col + 48, row + 568);
    DrawCell(kGridCommandCsr, 3, col + 452, row + 568);
}

void DrawSurrenderPrompt(bool with_choices) {
    KitDrawImageStretched(0, 544, 960, 720, battle_graphics.images[kImgCommandBase], 1);
    DrawStringScaledCentered(480, 564, KitPackColor(255, 255, 255), 2.0, 2.0, "勝負を諦めて 降参しますか？", font16B);
    if (!with_choices) return;
    DrawCell(kGridEscCommand, 0, 321, 660);
    DrawCell(kGridEscCommand, 1, 641, 660);
    // Cursor 0 puts the corners around the left choice and 1 moves them 320 pixels right; other
    // values clamp.
    const int c = std::clamp(surrender_cursor, 0, 1) * 320;
    DrawCorner(0, c + 216, 614);
    DrawCorner(1, c + 384, 614);
    DrawCorner(2, c + 216, 666);
    DrawCorner(3, c + 384, 666);
}

void DrawCommandMenu() {
    KitDrawImageStretched(0, 544, 960, 720, battle_graphics.images[kImgCommandBase], 1);
    // Entry k is centred near k * 228 + 133.3: 133 for entry 0, 361 for entry 1.
    for (int k = 0; k < 4; ++k) DrawCell(kGridCommand, k, static_cast<int>(k * 228 + 113.33333333333333 + 20), 632);
    const std::uint32_t entry = own_command.menu_entry;
    // Entries above 3 are clamped to 3; entry 0 gives corners at x 28 and 198.
    const double c = std::min<std::uint32_t>(entry, 3) * 228 + 113.33333333333333 + 20;
    const int left = static_cast<int>(c - 91 - 14);
    const int right = static_cast<int>(c + 91 + 14 - 40);
    DrawCorner(0, left, 586);
    DrawCorner(1, right, 586);
    DrawCorner(2, left, 638);
    DrawCorner(3, right, 638);
}

}  // namespace

void StepHpBars(BattleDoll* doll, int hp, int max_hp) {
    // Integer arithmetic in pixels of 190: hp 50 of 200 gives 47; a max_hp of 0 or less gives 0.
    const float goal = max_hp > 0 ? static_cast<float>(hp * 190 / max_hp) : 0.0f;
    // The drop trail never goes below the goal and the rise trail never above it, so after a hit
    // the red trail shrinks and after a heal the coloured bar grows.
    const float drop = std::max(EaseToward(doll->hp_bar_drop, goal), goal);
    float rise = std::min(EaseToward(doll->hp_bar_rise, goal), goal);
    // A doll with any HP left keeps at least one pixel of bar.
    if (hp > 0 && rise < 1.0f) rise = 1.0f;
    doll->hp_bar_drop = drop;
    doll->hp_bar_now = goal;
    doll->hp_bar_rise = rise;
}

std::uint32_t ExpBarWidth(const DollCore& core, int level, std::uint32_t full_width) {
    std::uint32_t lo = 0, hi = 0;
    if (core.species < 512) {
        const int curve = GrowthCurveOf(core.species);
        lo = static_cast<std::uint32_t>(ExpAt(curve, level));
        hi = static_cast<std::uint32_t>(ExpAt(curve, level + 1));
    }
    // A species of 512 or more leaves both bounds 0, giving 0; otherwise exp 1500 between 1000 and
    // 2000 at 216 pixels gives 500 * 216 / 1000 = 108.
    if (hi == lo) return 0;
    return (core.exp - lo) * full_width / (hi - lo);
}

unsigned TurnTimerText(std::int32_t remaining_ms, char* text, int size) {
    const std::int32_t left = std::max(0, remaining_ms);
    // Negative time shows 0:00; 75000 ms gives "1:15" in white, under 30 s orange, under 10 s red.
    std::snprintf(text, static_cast<std::size_t>(size), "%d:%02d", left / 60000, (left % 60000) / 1000);
    if (left < 10000) return KitPackColor(255, 0, 0);
    if (left < 30000) return KitPackColor(255, 128, 0);
    return KitPackColor(255, 255, 255);
}

void DrawHud(int side) {
    // Any side value reads side 0 or 1.
    side &= 1;
    BattleSide& bs = battle_sides[side];
    BattleDoll& doll = bs.doll;
    if (!doll.in_play || doll.out) return;
    const int x = kHudX[side];
    DrawGraphScaled(x, battle_graphics.images[side == 0 ? kImgStatusBase1 : kImgStatusBase2], 14, 2.0f, 1);
    char name[33];
    std::snprintf(name, sizeof(name), "%.31s", doll.name);
    DrawText2(x + 10, 30, name, GetFont14(-1));
    char level[16];
    std::snprintf(level, sizeof(level), "Lv.%2u", static_cast<unsigned>(doll.display_level));
    DrawText2(x + 310, 30, level, GetFont14(-1));

    PartyDoll* party = GetBattleDollParty(doll);
    PartyDollHasStatus(party, 0);  // an ailment held only in slot 2 moves to slot 1
    DrawGraphScaled(x + 78, CommonCell(kCommonDisease, kDiseaseCells, party->status2), 74, 2.0f, 1);
    DrawGraphScaled(x + 14, CommonCell(kCommonDisease, kDiseaseCells, party->status1), 74, 2.0f, 1);

    const int hp = party->hp;
    const int max_hp = doll.stats[0];
    StepHpBars(&doll, hp, max_hp);

    const int species = doll.display_species < 512 ? doll.display_species : 0;
    const int style_kind = GetDollForm(static_cast<std::uint16_t>(species), doll.display_style).style_kind;
    DrawGraphScaled(x + 22, CommonCell(kCommonStyleIcon, kStyleIconCells, style_kind), 6, 2.0f, 1);
    if (side == 1 && IsInDollBook(species)) KitDrawImage(x, 4, BattleGridCell(kGridHandleDollOwn, 0), 1);

    int colour_bar = battle_graphics.images[kImgHpBarR];
    // Green above half HP, yellow above a quarter, red otherwise: of 200, hp 101 is green, 51 to
    // 100 yellow and 50 red.
    if (max_hp < 2 * hp) {
        colour_bar = battle_graphics.images[kImgHpBarG];
    } else if (max_hp < 4 * hp) {
        colour_bar = battle_graphics.images[kImgHpBarY];
    }
    const float bars[3] = {doll.hp_bar_drop, doll.hp_bar_now, doll.hp_bar_rise};
    const int images[3] = {battle_graphics.images[kImgHpBarR], battle_graphics.images[kImgHpBarB], colour_bar};
    // Drawn in order drop, exact, rise, so each later bar covers the earlier one where they
    // overlap.
    for (int k = 0; k < 3; ++k)
        KitDrawImageStretched(x + 194, 64, x + 194 + static_cast<int>(bars[k]), 74, images[k], 0);

    // Only the own panel shows the HP numbers, EXP bar and timer.
    if (side != 0) return;
    char now[32], max[32], text[80];
    FormatFullWidthNumber(now, sizeof(now), hp, 0);
    FormatFullWidthNumber(max, sizeof(max), max_hp, 0);
    std::snprintf(text, sizeof(text), "%6s/%6s", now, max);
    DrawText2(x + 196, 78, text, GetFont14(-1));

    // Level 100 and above shows no EXP bar.
    if (party->level < 100) {
        DollCore core;
        UnscrambleDollCore(&party->stored, &core);
        const std::uint32_t width = ExpBarWidth(core, party->level, 216);
        KitDrawImageStretched(x + 12, 118, x + 12 + static_cast<int>(width), 124, battle_graphics.images[kImgExpBar], 0);
    }
    if (battle_message_shown == 0 && turn_timer_shown) {
        char timer[32];
        const unsigned colour = TurnTimerText(GetNetTimeLeft(), timer, sizeof(timer));
        DrawStringScaledRight(x + 406, 124, colour, 2.0, 2.0, timer, font11B);
    }
}

void DrawBattleMenus() {
    // The menus follow command_state only: 2, 15 and 16 have their own screens, and every other
    // state shows the command menu.
    switch (command_state) {
    case kMenuSkill: DrawSkillMenu(); break;
    case kMenuSurrender: DrawSurrenderPrompt(false); break;
    case kMenuSurrenderChoice: DrawSurrenderPrompt(true); break;
    default: DrawCommandMenu(); break;
    }
}
