// The battle's intro and result overlays (see intro_result.h).
#include "battle/intro_result.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/geometry.h"
#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/text_draw.h"
#include "battle/battle_end.h"
#include "battle/battle_graphics.h"
#include "battle/battle_hud.h"
#include "battle/battle_records.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "data/doll_records.h"
#include "data/doll_services.h"
#include "data/text_tables.h"
#include "kit/gfx.h"
#include "kit/text.h"

// DrawBattleIntroOverlay reads these: the wipe offset, the frame for the streaks, the flash level
// (0-510, up then down) and whether the handler panel is drawn.
std::int32_t intro_wipe_x = 0;
std::int32_t intro_frame = 0;
std::int32_t intro_flash = 0;
std::int32_t intro_handler = 0;
std::int32_t battle_intro_active = 0;

namespace {

// Blend mode values for KitSetBlendMode; every draw here that changes the mode restores
// kBlendAlpha at 255 afterwards.
constexpr int kBlendAlpha = 17;
constexpr int kBlendAdd = 18;
constexpr int kAfterNicknameChoice = 20;

// The shell's two screen-size work images: one is filled white, the other black.
int WhiteWork() { return common_graphics[kCommonCoverScreenSlot]; }
int BlackWork() { return common_graphics[kCommonScreenWorkSlot]; }

// All text here is drawn black at scale 2, so any width measured at scale 1 must be doubled.
void DrawText2(int x, int y, const char* text, int font) {
    KitDrawTextScaled(x, y, 2.0, 2.0, text, KitPackColor(0, 0, 0), font, 0);
}

void DrawNumber2(int x, int y, int value, int font) {
    char text[32];
    FormatFullWidthNumber(text, sizeof(text), value, 0);
    DrawText2(x, y, text, font);
}

void DrawCentred(int image, double x, double y, double scale) {
    KitDrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), scale, 0.0, image, 1, 0);
}

// A slot counts as empty when its stored species is 0.
bool HasDoll(const PartySlot& slot) { return StoredDollSpecies(slot.party_doll.stored) != 0; }

void DrawStreaks() {
    KitSetBlendMode(kBlendAdd, 128);
    KitSetSamplingMode(1);
    const int streak = battle_graphics.images[kImgEngagedEf3];
    for (int q = 0; q < 2; ++q) {
        // Two passes, r = 0, 20 .. 100 and nine rows give 108 draws. Row j sits at y = 154 +
        // 32.5j. Because j % 2 == q flips between passes, each row gets one forward and one
        // reversed streak set, with r + 4j staggering them.
        for (int r = 0; r <= 100; r += 20) {
            for (int j = 0; j < 9; ++j) {
                const float x = IntroStreakX(intro_frame, r + 4 * j, j % 2 == q);
                KitDrawImageRotatedF(x, static_cast<float>(j * 32.5 + 154), 0.5, 0.0, streak, 1, 0);
            }
        }
    }
    KitSetSamplingMode(0);
    KitSetBlendMode(kBlendAlpha, 255);
}

void DrawPartyGains() {
    DrawGraphScaled(0, battle_graphics.images[kImgResultBack], 0, 2.0f, 0);
    DrawCentred(battle_graphics.images[kImgResultTitle], 481, 43, 2.0);
    for (int k = 0; k < 6; ++k) {
        PartySlot& slot = battle_sides[0].slots[k];
        if (!HasDoll(slot)) continue;
        // Two columns, x 20 and 486, and rows 136 apart from y 72; slot 3 is drawn at (486, 208).
        const int px = (k % 2) * 466 + 20;
        const int py = (k / 2) * 136 + 72;
        // The level is recomputed on each draw before it is shown.
        const int level = UpdatePartyDollLevel(&slot.party_doll);
        DollCore core;
        UnscrambleDollCore(&slot.party_doll.stored, &core);
        DrawGraphScaled(px, battle_graphics.images[kImgResultBase], py, 2.0f, 1);
        DrawCentred(GetDollIcon(core.species), px + 34, py + 76, 2.0);
        char nickname[33];
        // %.31s caps the copy at 31 bytes, so the 33-byte buffer always holds a terminated string.
        std::snprintf(nickname, sizeof(nickname), "%.31s", core.nickname);
        DrawText2(px + 86, py + 16, nickname, GetFont14(0));
        DrawText2(px + 80, py + 52, "Lv.", GetFont14(-1));
        DrawNumber2(px + 124, py + 52, level, GetFont14(-2));
        // Level 100 shows no bar; otherwise the bar is ExpBarWidth out of 198 wide and 6 px tall.
        if (level < 100) {
            const int width = static_cast<int>(ExpBarWidth(core, level, 198));
            KitDrawImageStretched(px + 242, py + 62, px + 242 + width, py + 68, battle_graphics.images[kImgExpBar], 0);
        }
        DrawText2(px + 80, py + 86, "EXP+", GetFont14(0));
        DrawNumber2(px + 142, py + 86, result_exp_gain[k], GetFont14(-4));
        DrawText2(px + 300, py + 86, "PP+", GetFont14(0));
        DrawNumber2(px + 348, py + 86, result_pp_gain[k], GetFont14(-2));
        // The style-change icon takes the corner over the new-skill icon when both apply.
        if (result_style_changed[k]) {
            DrawCentred(battle_graphics.images[kImgResultStyleChange], px + 33, py + 21, 2.0);
        } else if (result_new_skill[k]) {
            DrawCentred(battle_graphics.images[kImgResultNewSkill], px + 33, py + 21, 2.0);
        }
        if (result_new_doll[k]) DrawCentred(battle_graphics.images[kImgResultNewDoll], px + 37, py + 28, 2.0);
        if (result_level_up[k]) DrawCentred(battle_graphics.images[kImgResultLvUp], px + 341, py + 64, 2.0);
    }
}

void DrawNetResult() {
    const int back = battle_graphics.images[kImgNetResultBack];
    int w = 0, h = 0;
    KitGetImageSize(back, &w, &h);
    KitDrawImageStretched(0, 0, static_cast<int>(w * 2 + 0.5), static_cast<int>(h * 2 + 0.5), back, 0);
    const unsigned black = KitPackColor(0, 0, 0);
    char name[33];
    std::snprintf(name, sizeof(name), "%.31s", battle_sides[0].handler_name);
    DrawStringScaledCentered(234, 184, black, 2.0, 2.0, name, GetFont16(0));
    std::snprintf(name, sizeof(name), "%.31s", battle_sides[1].handler_name);
    const int width = KitTextWidth(name, static_cast<int>(std::strlen(name)), GetFont16(0));
    // The text is scaled 2, so centring on x 722 subtracts the full unscaled width.
    DrawText2(static_cast<int>(722 - (width / 2.0) * 2), 184, name, GetFont16(0));
    for (int side = 0; side < 2; ++side) {
        const BattleGrid icons = side == 0 ? kGridHandleDollOwn : kGridHandleDollOpp;
        for (int k = 0; k < 6; ++k) {
            PartySlot& slot = battle_sides[side].slots[k];
            if (!HasDoll(slot)) continue;
            const int cell = PartyIconCell(&slot);
            DrawCentred(BattleGridCell(icons, cell), (side == 0 ? 94 : 586) + 56 * k, 256, 2.0);
        }
    }
    const int c = result_counter;
    if (c > 0) {
        // result_counter fades the result cells in. Alpha rises 12 per count until it caps at 255,
        // and zoom falls from 4 to 2 by count 12. For example, count 6 gives alpha 72 and zoom 3.
        KitSetBlendMode(kBlendAlpha, std::min(255, 12 * c));
        const double zoom = std::max(1.0, 2.0 - c / 12.0) * 2.0;
        int own = 0, opponent = 0;
        NetResultCells(battle_outcome, &own, &opponent);
        DrawCentred(BattleGridCell(kGridNetResultWL, own), 234, 366, zoom);
        DrawCentred(BattleGridCell(kGridNetResultWL, opponent), 722, 366, zoom);
        KitSetBlendMode(kBlendAlpha, 255);
    }
}

void DrawItemAndQuestion() {
    DrawCentred(battle_graphics.images[kImgResultItem], 480, 508, 2.0);
    // "なし" is drawn when there is no item or the count is 0.
    if (result_item != 0 && result_item_count > 0) {
        char name[64];
        std::snprintf(name, sizeof(name), "%.63s", GetTableString(result_item, GetItemTable().name));
        DrawText2(220, 488, name, GetFont19(0));
        DrawText2(600, 488, "ｘ", GetFont19(0));
        char count[32];
        FormatFullWidthNumber(count, sizeof(count), result_item_count, 0);
        const int font = GetFont19(-6);
        const int width = KitTextWidth(count, static_cast<int>(std::strlen(count)), font);
        // The count ends at x 720, since its width is doubled for scale 2.
        DrawText2(720 - width * 2, 488, count, font);
    } else {
        DrawText2(220, 488, "なし", GetFont19(0));
    }
    if (after_battle_state != kAfterNicknameChoice) return;
    const int box = common_graphics[kCommonYesNoBox];
    int w = 0, h = 0;
    KitGetImageSize(box, &w, &h);
    KitDrawImageStretched(760, 422, 760 + w * 2, 422 + h * 2, box, 1);
    DrawText2(808, 434, "はい", GetFont19(-1));
    DrawText2(808, 478, "いいえ", GetFont19(-1));
    // Cursor 0 points at y 452 and 1 at y 496; other values are clamped to these.
    KitDrawImageRotated(800, 452 + 44 * std::clamp(nickname_cursor, 0, 1), 2.0, -kPi / 2, common_graphics[kCommonCursor],
                        1, 0);
}

}  // namespace

float IntroStreakX(std::int32_t frame, int v, bool reversed) {
    // C++ % keeps the dividend's sign, as the streaks need.
    if (reversed) return static_cast<float>((-(frame + v) * 16) % 1920 + 1440);
    // Forward streaks run from -480 to 1439 for non-negative frame + v. For example, 100 gives
    // 1600 % 1920 - 480 = 1120, while the reversed form gives -1600 + 1440 = -160.
    return static_cast<float>(((frame + v) * 16) % 1920 - 480);
}

// Outcome 0 sets own to 1, 1 sets opponent to 1 and 2 sets both to 2; any other value leaves both
// at 0.
void NetResultCells(std::uint8_t outcome, int* own, int* opponent) {
    *own = 0;
    *opponent = 0;
    if (outcome == 0) *own = 1;
    if (outcome == 1) *opponent = 1;
    if (outcome == 2) *own = *opponent = 2;
}

void DrawBattleIntroOverlay() {
    // Both work images are refilled on every call before they are drawn.
    KitFillImage(WhiteWork(), 255, 255, 255, 255);
    KitFillImage(BlackWork(), 0, 0, 0, 255);
    if (intro_handler) {
        KitDrawImageStretched(0, 0, 960, 720, battle_graphics.images[kImgEngagedBack], 0);
        DrawStreaks();
        const int portrait = battle_graphics.portrait;
        int w = 0, h = 0;
        KitGetImageSize(portrait, &w, &h);
        // The portrait follows an eighth of the wipe offset, centred at y 870 - h / 2.
        KitDrawImageRotated(480 + intro_wipe_x / 8 - 128, 870 - h / 2, 1.0, 0.0, portrait, 1, 0);
        KitDrawImageStretched(960, 522, 682, 532, battle_graphics.images[kImgHandleDollBase], 1);
        for (int k = 0; k < 6; ++k) {
            if (HasDoll(battle_sides[1].slots[k]))
                DrawCentred(BattleGridCell(kGridHandleDollOpp, 0), 725 + 42 * k, 510, 2.0);
        }
    }
    const int w = intro_wipe_x;
    KitDrawImageStretched(w, 0, w - 64, 720, battle_graphics.images[kImgEngagedEf], 1);
    KitDrawImageStretched(w - 1088, 0, w - 1024, 720, battle_graphics.images[kImgEngagedEf2], 1);
    KitDrawImageStretched(w - 2048, 0, w - 2112, 720, battle_graphics.images[kImgEngagedEf2], 1);
    KitDrawImage(w, 0, BlackWork(), 0);
    KitDrawImage(w - 2048, 0, WhiteWork(), 0);
    // Above 255 the flash fades back as 510 - intro_flash, floored at 0; for example, 300 gives
    // 210.
    const int flash = intro_flash > 255 ? std::max(0, 510 - intro_flash) : intro_flash;
    KitSetBlendMode(kBlendAlpha, flash);
    KitDrawImage(0, 0, WhiteWork(), 1);
    KitSetBlendMode(kBlendAlpha, 255);
}

void DrawBattleResult() {
    if (result_shown) {
        // Network and replay battles show the net result and other kinds show the party gains;
        // replays show no item panel.
        if (battle_kind != kBattleNetwork && battle_kind != kBattleReplay) DrawPartyGains();
        if (battle_kind == kBattleNetwork || battle_kind == kBattleReplay) DrawNetResult();
        if (battle_kind != kBattleReplay) DrawItemAndQuestion();
    }
    if (result_fade > 0) {
        // The screen fade and the skill effects' tints refill the same work image: make it black again.
        KitFillImage(BlackWork(), 0, 0, 0, 255);
        KitSetBlendMode(kBlendAlpha, result_fade);
        KitDrawImage(0, 0, BlackWork(), 1);
        KitSetBlendMode(kBlendAlpha, 255);
    }
}
