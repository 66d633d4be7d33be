// The battle's status animations (see status_anims.h).
#include "battle/status_anims.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "battle/battle_graphics.h"
#include "battle/battle_records.h"
#include "battle/pending_battle_standins.h"

std::int32_t ailment_anim_counter[2];
std::int32_t ailment_anim_cell[2];
std::int32_t seal_item = 0;
std::int32_t seal_anim_counter = 0;
std::int32_t seal_anim_alpha = 0;
std::int32_t item_user_side = 0;
std::int32_t acc_anim_side = 0;
std::int32_t acc_anim_counter = 1024;
std::int32_t acc_anim_alpha = 0;
double acc_anim_scale = 1.0;
std::int32_t recovery_side = 0;
std::int32_t recovery_kind = 0;
std::int32_t recovery_counter = 1024;
std::int32_t recovery_alpha = 0;
std::int32_t banner_counter[2] = {1024, 1024};
std::int32_t banner_se_played = 0;

namespace {

constexpr int kSparkles = 5;
constexpr double kPi = 3.14159265358979323846;
// The sparkles' sideways share at the burst, sin(k x 11.25 x pi - pi/2) for k = 0..4.
constexpr double kBurstSideways[kSparkles] = {-1.0, 0.70710678, 0.0, -0.70710678, 1.0};
constexpr int kAilmentRows = 12;

}  // namespace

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

void StartAccessoryAnim(int side) {
    acc_anim_side = side & 1;
    acc_anim_counter = 0;
    acc_anim_alpha = 0;
    for (int k = 0; k < kSparkles; ++k) sparkle_points[k] = {0.0f, 0.0f};
}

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
    const double r = m * 16 - 360;
    for (int k = 0; k < kSparkles; ++k) {
        sparkle_points[k].x = static_cast<float>(32.0 * s * std::sin(r * kPi / 360.0) * kBurstSideways[k]);
        sparkle_points[k].y = static_cast<float>(16.0 * s * (std::cos(r * kPi / 360.0) - 1.0));
    }
    if (m >= -22) return 1;
    acc_anim_alpha = 0;
    return 0;
}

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
