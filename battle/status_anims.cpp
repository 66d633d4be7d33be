// The battle's status animations (see status_anims.h).
#include "battle/status_anims.h"

#include <algorithm>
#include <cmath>

#include <cstring>

#include "app/image_draw.h"
#include "app/sound.h"
#include "app/window.h"
#include "battle/battle_graphics.h"
#include "battle/battle_records.h"
#include "battle/battle_globals.h"
#include "data/text_tables.h"
#include "kit/gfx.h"
#include "kit/text.h"

// Counts frames per side. It is 0 before a use starts, which is what makes the first
// RunAilmentAnim call play the sound effect.
std::int32_t ailment_anim_counter[2];
// The sheet cell shown per side. A value of 0 hides the animation, because DrawAilmentAnim skips
// that side.
std::int32_t ailment_anim_cell[2];
// The seal animation runs and draws only while this lies in kFirstSealItem..kLastSealItem. The
// offset from kFirstSealItem picks the sheet.
std::int32_t seal_item = 0;
std::int32_t seal_anim_counter = 0;
std::int32_t seal_anim_alpha = 0;
// The seal animation is drawn on the doll opposite this side.
std::int32_t item_user_side = 0;
std::int32_t acc_anim_side = 0;
// Starts at 1024, the idle value. DrawAccessoryAnim draws only while acc_anim_alpha is at least 1,
// and StartAccessoryAnim sets the counter to 0 to begin a run.
std::int32_t acc_anim_counter = 1024;
std::int32_t acc_anim_alpha = 0;
double acc_anim_scale = 1.0;
std::int32_t recovery_side = 0;
std::int32_t recovery_kind = 0;
// 1024 is far past 36, so with recovery_alpha at 0 DrawRecoveryAnim draws no stage.
std::int32_t recovery_counter = 1024;
std::int32_t recovery_alpha = 0;
// A banner is drawn while its counter is below 40, so 1024 hides it. Setting the counter to 0,
// directly or through ResetAbilityBanner, starts the banner.
std::int32_t banner_counter[2] = {1024, 1024};
// Limits the banner sound to one play per drawn frame, even when both sides' banners start
// together. DrawAbilityBanner clears it each frame.
std::int32_t banner_se_played = 0;
// One off-screen draw target per side, into which that side's banner is composed before being
// scaled onto the game buffer.
int ability_banner_canvas[2] = {0, 0};

namespace {

constexpr int kSparkles = 5;
constexpr double kPi = 3.14159265358979323846;
// The sparkles' sideways share at the burst, sin(k x 11.25 x pi - pi/2) for k = 0..4.
constexpr double kBurstSideways[kSparkles] = {-1.0, 0.70710678, 0.0, -0.70710678, 1.0};
constexpr int kAilmentRows = 12;
constexpr int kBlendAlpha = 17;
constexpr int kBlendAdd = 18;

// Where a side's doll stands and how large its sprite is.
struct DollPlace {
    float px, py, s;
};
DollPlace PlaceOf(int side) {
    const BattleDoll& doll = battle_sides[side & 1].doll;
    float pos[2];
    GetDollSpritePos(doll, pos);
    return {pos[0], pos[1], GetDollSpriteSize(doll)};
}

// Every additive draw in this file ends here, so later draws do not inherit the additive blending
// or the changed sampling mode.
void RestoreDrawState() {
    KitSetBlendMode(kBlendAlpha, 255);
    KitSetSamplingMode(0);
}

}  // namespace

// Puts every animation back at its idle value. Side fields such as item_user_side, acc_anim_side
// and recovery_side are left as they are.
void ResetStatusAnims() {
    for (int side = 0; side < 2; ++side) {
        ailment_anim_counter[side] = 0;
        ailment_anim_cell[side] = 0;
        banner_counter[side] = 1024;
    }
    seal_item = 0;
    seal_anim_counter = 0;
    seal_anim_alpha = 0;
    acc_anim_counter = 1024;
    acc_anim_alpha = 0;
    acc_anim_scale = 1.0;
    recovery_counter = 1024;
    recovery_alpha = 0;
    banner_se_played = 0;
}

// Runs for 48 frames: calls with counter values 1..47 return 1, and the 48th clears the cell and
// returns 0. The counter is not rewound, so a later call returns 0 at once until the counter is
// zeroed again. Example: ailment 2 at counter 20 shows cell 20 / 8 % 6 + 2 x 6 = 14.
int RunAilmentAnim(int side, std::uint8_t ailment) {
    side &= 1;
    if (ailment_anim_counter[side] == 0) PlaySe((ailment + 44) % 256);
    const std::int32_t counter = ++ailment_anim_counter[side];
    if (counter >= 48) {
        ailment_anim_cell[side] = 0;
        return 0;
    }
    // The sheet has one row of six cells per ailment; a bad ailment id stays on the last row.
    const int row = std::min<int>(ailment, kAilmentRows - 1);
    ailment_anim_cell[side] = (counter / 8) % 6 + row * 6;
    return 1;
}

// Alpha rises by 24 per frame, capped at 255, for the first 90 frames. It then falls by 24 per
// frame, so it takes 11 frames from 255 to below 0. The counter keeps growing, and DrawSealAnim
// uses it, capped at cell 14, to pick the cell.
int RunSealAnim() {
    if (seal_item < kFirstSealItem || seal_item > kLastSealItem) return 0;
    const std::int32_t c = seal_anim_counter++;
    if (c < 90) {
        seal_anim_alpha = std::min(255, seal_anim_alpha + 24);
        return 1;
    }
    seal_anim_alpha -= 24;
    if (seal_anim_alpha > 0) return 1;
    seal_anim_alpha = 0;
    return 0;
}

// All sparkles start at the doll's position, so they ease upward together during the gathering
// phase.
void StartAccessoryAnim(int side) {
    acc_anim_side = side & 1;
    acc_anim_counter = 0;
    acc_anim_alpha = 0;
    for (int k = 0; k < kSparkles; ++k) sparkle_points[k] = {0.0f, 0.0f};
}

// Each frame, gathering moves every sparkle a fifth of the way to 32 sprite-sizes above the doll.
// Once a sparkle is within 1 pixel, it snaps there and the counter jumps to 359, so the next call
// starts the burst. The burst lasts while m runs from -1 to -22; the call with m = -23 hides the
// sparkles and returns 0.
int RunAccessoryAnim() {
    const std::int32_t n = acc_anim_counter;
    if (n == 0) PlaySe(8);
    acc_anim_counter = n + 1;
    const double s = GetDollSpriteSize(battle_sides[acc_anim_side & 1].doll);
    if (acc_anim_counter < 360) {
        // Gathering: the sparkles rise together above the doll.
        acc_anim_alpha = 128;
        acc_anim_scale = 1.0;
        const float goal = static_cast<float>(-32.0 * s);
        for (int k = 0; k < kSparkles; ++k) {
            float& y = sparkle_points[k].y;
            y += (goal - y) / 5.0f;
            if (std::fabs(goal - y) < 1.0f) {
                y = goal;
                acc_anim_counter = 359;
            }
        }
        return 1;
    }
    // Burst: the sparkles fly out to both sides on arcs and fall back to the doll.
    acc_anim_scale = 0.5;
    acc_anim_alpha = 255;
    const int m = 360 - acc_anim_counter;
    // On the first burst frame m = -1, so r = -376 and the angle is about -1.04 pi. There cos is
    // near -1, so y is about -32 sprite-sizes, right where gathering left the sparkles. At m = -22
    // (r = -712, about -1.98 pi), cos is near 1, which brings y back to 0.
    const double r = m * 16 - 360;
    for (int k = 0; k < kSparkles; ++k) {
        sparkle_points[k].x = static_cast<float>(32.0 * s * std::sin(r * kPi / 360.0) * kBurstSideways[k]);
        sparkle_points[k].y = static_cast<float>(16.0 * s * (std::cos(r * kPi / 360.0) - 1.0));
    }
    if (m >= -22) return 1;
    acc_anim_alpha = 0;
    return 0;
}

// For the first 12 frames the flash is shown at full alpha, with the sound on frame 0. The counter
// then pauses while alpha fades by 24 per frame. After the fade, the counter advances once per
// frame until it passes 36 and the call returns 0. The drawing steps in DrawRecoveryAnim follow
// the same three phases.
int RunRecoveryAnim() {
    const std::int32_t n = recovery_counter;
    if (n < 12) {
        recovery_alpha = 255;
        if (n == 0) PlaySe(65);
        recovery_counter = n + 1;
        return 1;
    }
    recovery_alpha -= 24;
    if (recovery_alpha >= 0) return 1;
    recovery_alpha = 0;
    recovery_counter = n + 1;
    return recovery_counter <= 36 ? 1 : 0;
}

// The banner plays for 40 frames. With hold set, it stays parked at 39 afterwards and is still
// drawn, returning 0, until the counter is moved past 39 or reset.
int RunAbilityBanner(int side, int hold) {
    side &= 1;
    const std::int32_t n = banner_counter[side];
    if (n == 0 && banner_se_played == 0) {
        PlaySe(42);
        banner_se_played = 1;
    }
    banner_counter[side] = n + 1;
    if (banner_counter[side] < 40) return 1;
    if (hold) banner_counter[side] = 39;
    return 0;
}

void ResetAbilityBanner(int side) {
    banner_counter[side & 1] = 0;
}

// Both images are drawn 32 scaled pixels forward of the doll, to the right for side 0 and to the
// left for side 1. The base image is mirrored for side 1.
void DrawAilmentAnim() {
    for (int side = 0; side < 2; ++side) {
        if (ailment_anim_cell[side] == 0) continue;
        const BattleDoll& doll = battle_sides[side].doll;
        const DollPlace at = PlaceOf(side);
        const int dir = side == 0 ? 1 : -1;
        const double sx = static_cast<double>(at.s) * doll.scale_x;
        const double sy = static_cast<double>(at.s) * doll.scale_y;
        const int x = static_cast<int>(sx * 32 * dir + at.px);
        const int y = static_cast<int>(at.py - sy * 32);
        KitDrawImageRotated(x, y, sx, 0.0, battle_graphics.images[kImgDiseaseBase], 1, side == 1);
        KitDrawImageRotated(x, y, sx, 0.0, BattleGridCell(kGridDisease, ailment_anim_cell[side]), 1, 0);
    }
}

void DrawSealAnim() {
    if (seal_item < kFirstSealItem || seal_item > kLastSealItem) return;
    const int target = item_user_side == 0 ? 1 : 0;
    const DollPlace at = PlaceOf(target);
    const auto grid = static_cast<BattleGrid>(kGridSeal0 + (seal_item - kFirstSealItem));
    KitSetSamplingMode(1);
    KitSetBlendMode(kBlendAdd, seal_anim_alpha);
    KitDrawImageRotatedF(at.px, at.py, static_cast<double>(at.s) * battle_sides[target].doll.scale_x, 0.0,
                         BattleGridCell(grid, std::min(seal_anim_counter / 6, 14)), 1, 0);
    RestoreDrawState();
}

void DrawAccessoryAnim() {
    if (acc_anim_alpha < 1) return;
    const DollPlace at = PlaceOf(acc_anim_side);
    KitSetSamplingMode(1);
    KitSetBlendMode(kBlendAdd, acc_anim_alpha);
    for (int k = 0; k < kSparkles; ++k) {
        KitDrawImageRotatedF(at.px + sparkle_points[k].x, at.py + sparkle_points[k].y,
                             static_cast<double>(at.s) * 0.25 * acc_anim_scale, 0.0,
                             battle_graphics.images[kImgAccCons], 1, 0);
    }
    RestoreDrawState();
}

// kind is clamped to 0..2 so that it always selects one of three rows: three cells wide in the
// first sheet and six in the second. The second phase draws 24 sprite-sizes higher, with cells
// (counter - 12) / 4, which gives 0..5.
void DrawRecoveryAnim() {
    const DollPlace at = PlaceOf(recovery_side);
    const int kind = std::clamp(recovery_kind, 0, 2);
    const float y0 = 480.0f - (at.s - 1.0f) * 12.0f;
    if (recovery_counter < 12) {
        KitSetBlendMode(kBlendAdd, recovery_alpha);
        KitDrawImageRotatedF(at.px, y0, at.s, 0.0, BattleGridCell(kGridRecovery1, kind * 3 + recovery_counter / 4), 1, 0);
    } else if (recovery_alpha > 0) {
        KitSetBlendMode(kBlendAdd, recovery_alpha);
        KitDrawImageRotatedF(at.px, y0, at.s, 0.0, BattleGridCell(kGridRecovery1, kind * 3 + 2), 1, 0);
    } else if (recovery_counter < 36) {
        KitSetBlendMode(kBlendAdd, 255);
        KitDrawImageRotatedF(at.px, y0 - 24.0f * at.s, at.s, 0.0,
                             BattleGridCell(kGridRecovery2, kind * 6 + (recovery_counter - 12) / 4), 1, 0);
    }
    KitSetBlendMode(kBlendAlpha, 255);
}

// The banner slides in over 8 frames, by a step of at least 32 pixels. Example: text 100 wide
// gives step (200 + 70) / 8 = 33 and a final slide of 264. Side 0 then sits at x = 264 - 412 =
// -148, coming in from the left, and side 1 at x = 960 - 264 = 696, coming in from the right.
int AbilityBannerX(int side, int n, int text_width) {
    const int step = std::max(32, (2 * text_width + 70) / 8);
    const int slid = std::min(n, 8) * step;
    return side == 0 ? slid - 412 : 960 - slid;
}

// Each banner still showing is rebuilt every frame on its side's canvas and then scaled by 2 onto
// the game buffer. Side 0's name is right-aligned to x 192, and side 1's starts at x 21 on the
// mirrored base.
void DrawAbilityBanner() {
    banner_se_played = 0;
    for (int side = 0; side < 2; ++side) {
        const std::int32_t n = banner_counter[side];
        if (n >= 40) continue;
        // The name, at most 31 bytes.
        char name[32];
        std::strncpy(name, GetTableString(battle_sides[side].doll.ability, GetAbilityNames().name), 31);
        // strncpy leaves the buffer unterminated when the name has 31 bytes or more, so the last
        // byte is set here.
        name[31] = 0;
        const int w = KitTextWidth(name, static_cast<int>(std::strlen(name)), font16B);
        KitSetDrawTarget(ability_banner_canvas[side]);
        KitClearTarget();
        if (side == 0) {
            KitDrawImage(0, 0, battle_graphics.images[kImgAbilityBase], 1);
            KitDrawText(192 - w, 1, name, KitPackColor(255, 255, 255), font16B);
        } else {
            KitDrawImageMirrored(0, 0, battle_graphics.images[kImgAbilityBase], 1);
            KitDrawText(21, 1, name, KitPackColor(255, 255, 255), font16B);
        }
        KitSetDrawTarget(game_buffer);
        DrawGraphScaled(AbilityBannerX(side, n, w), ability_banner_canvas[side], 460, 2.0f, 1);
    }
}
