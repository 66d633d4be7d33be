// The water effects 173-180 (see water_173_180.h).
#include "effects/water/water_173_180.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"

namespace {

constexpr int kPool = 100;       // 173's pool; its inner layer's strength is alpha[101]
// Slot 101 only carries the inner layer's strength, drawn in the pool's box.
constexpr int kPoolInner = 101;
constexpr int kSplashes = 8;     // 180: splashes 0-6 on the first row of nukarumi, the last on the second
// Splash 7 stands under the target, plays at half speed, drives the wash and uses the second row
// of cells.
constexpr int kLastSplash = kSplashes - 1;

// Image handles for 174's tortoise, 177's bubbles and 180's splashes, each filled and released by
// that effect's Load and Unload.
int genbu[2];
int syabondama[3];
int nukarumi[10];

// 180: the cell a splash shows after `ticks` calls; the last one, under the target, plays at half speed.
float SplashCell(int i, float ticks) {
    const int per_cell = i == kLastSplash ? 8 : 4;
    // ticks / per_cell % 5 cycles cells 0-4: 13 ticks give cell 3 on a normal splash and cell 1 on
    // the last; they come back to 0 at 20 and 40 ticks.
    return static_cast<float>(static_cast<int>(ticks) / per_cell % 5);
}

}  // namespace

// ---- 173: a dark pool under the target, cracking ----

int SkillFx173Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        w.pos[kPool] = {d.T().x, 490.0f};
        w.scale[kPool] = 0.0f;
        w.alpha[kPool] = 255.0f;
        w.work_b[kPool] = d.st();
        w.work_c[kPool] = w.work_d[kPool] = w.work_f[kPool] = 0.0f;  // tick, crack cell, crack strength
        w.alpha[kPoolInner] = 0.0f;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the pool spreads; the crack appears once it is full size
        // Growing st/30 per call, the pool reaches the target's scale in 30 calls.
        w.scale[kPool] += d.st() / 30.0f;
        if (w.scale[kPool] >= d.st()) {
            PlaySe(98);
            w.scale[kPool] = d.st();
            // The crack gets full strength now; it was drawn at 0 while the pool spread.
            w.work_f[kPool] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame >= 90) {
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // The crack moves one cell every 10 calls and stops at cell 2.
        if (w.work_d[kPool] < 2.0f) StepCellTick(&w.work_c[kPool], &w.work_d[kPool], 10, 2, false);
        // 128/90 per call takes the inner layer to about 128 over the phase's 90 calls; the test
        // stops further rises once it gets there.
        if (w.alpha[kPoolInner] < 128.0f) w.alpha[kPoolInner] += 128.0f / 90.0f;  // it darkens
        w.frame += 1;
        return 1;
    case 3:
        // The pool shrinks by the step it grew by; crack and both layers clear together at 0.
        w.scale[kPool] -= d.st() / 30.0f;
        if (w.scale[kPool] <= 0.0f) {
            w.work_f[kPool] = w.alpha[kPool] = w.alpha[kPoolInner] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx173DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int opacity = TruncOpacity(w.alpha[kPool]);
    if (opacity > 0) {
        // The box is 2h by h/2 with h = 32 * scale: at scale 1, 64 by 16 px about the pool's
        // centre.
        const float h = 32.0f * w.scale[kPool];
        const float x = w.pos[kPool].x, y = w.pos[kPool].y;
        const int x1 = static_cast<int>(x - h), y1 = static_cast<int>(y - h / 4.0f);
        const int x2 = static_cast<int>(x + h), y2 = static_cast<int>(y + h / 4.0f);
        KitSetBlendMode(17, opacity);
        KitDrawImageStretched(x1, y1, x2, y2, SkillGrSheetCell(kSheetMaru, 9), 1);
        // The inner cell fills the same box at its own strength, rising to 128 in phase 2.
        KitSetBlendMode(17, TruncOpacity(w.alpha[kPoolInner]));
        KitDrawImageStretched(x1, y1, x2, y2, SkillGrSheetCell(kSheetMaru, 11), 1);
        // The crack is subtractive: at strength 0 (while the pool spreads) it takes nothing away.
        KitSetBlendMode(19, TruncOpacity(w.work_f[kPool]));
        // The crack is drawn at half the pool's scale, with the cell work_d has reached.
        KitDrawImagePivotF(x, y, 47.0f, 15.0f, 0.5 * w.scale[kPool], 0.0,
                           SkillGrSheetCell(kSheetJiware, static_cast<int>(w.work_d[kPool])), 1, 0);
    }
    EndEffectDraw();
}

// ---- 174: the black tortoise ----

void FxGuardianBeastDrawFront174(int) { FxGuardianBeastDrawFront(genbu); }
void SkillFx174Load() { QueueOwnImage(genbu, "genbu.png", {2, 2, 1, 118, 102}); }
void SkillFx174Unload() { DeleteOwnImage(genbu); }

// ---- 175: shots thrown down from a circle above the user's head ----

int SkillFx175Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Falling through, the circle starts opening on the setup call itself.
        SetUpShotsFromAbove(d);
        w.frame = 0;
        w.phase = 1;
        [[fallthrough]];
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {
        // frame rises before the test, so the work runs while n is below 90; the call that reaches
        // 90 falls into phase 3 and starts closing at once.
        const int n = ++w.frame;
        if (n < 90) {
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            for (int i = 0; i < 3; ++i) MoveFromLaunch(i, n, static_cast<int>(w.work_b[i]), 71, se);
            for (int i = 0; i < 3; ++i) SpendOnHit(i, d, 0.0, se);
            // With every shot hidden, frame jumps to 255, so the next n is 256 and the phase ends.
            if (AllSlotsHidden(3)) w.frame = 255;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx175DrawFront(int side) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc6, 2}, false);
    DrawSpriteRow(side, {FxImage{kSheetTyuudama, 2}, 3, FxTest::kAlpha, FxGate::kNone, true, false, 18,
                         FxCellOffset::kNone});
    EndEffectDraw();
}

// ---- 176: three shots from a standing circle, stopping where they hit ----

int SkillFx176Update(int side) {
    // The three shots take the rows 0, 64 and -64.
    static constexpr float kRows[3] = {0.0f, 64.0f, -64.0f};
    return StoppingShotsFromFrontUpdate(side, kRows, 78, false);
}

// ---- 177: two soap bubbles drift at the target and burst ----

int SkillFx177Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 start = PlaceFrontCircle(d);
        // Both bubbles aim at the target and drift 8 px per call along that angle.
        const float a = AimFrom(start, d.T());
        for (int i = 0; i < 2; ++i) {
            w.aux[i] = w.pos[i] = start;
            w.work_a[i] = a;
            w.vel[i] = VectorFromAngle(a, 8.0f);
            w.angle[i] = 0.0f;
            // The first is twice the second's scale; they start at frames 0 and 8.
            w.scale[i] = i == 0 ? 4.0f : 2.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(8 * i);
            w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;  // burst flag, tick, cell
        }
        w.frame = 0;
        w.phase = 1;
        [[fallthrough]];
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        for (int i = 0; i < 2; ++i) {
            const int start = static_cast<int>(w.work_b[i]);
            if (start > w.frame) continue;
            if (start == w.frame) {
                w.alpha[i] = 255.0f;
                se.Play(71);
            }
            if (w.work_c[i] == 0.0f) {  // drifting, bobbing 32 px up and down
                w.aux[i].x += w.vel[i].x;
                w.aux[i].y += w.vel[i].y;
                // The bob is 32 px times the sine of the calls since launch over 8, one swing in
                // about 50 calls (16 pi); the tilt swings up to pi/8 either way as x changes.
                const double bob = 32.0 * std::sin(d.dir * (static_cast<float>(w.frame) - w.work_b[i]) / 8.0);
                w.pos[i] = {w.aux[i].x, static_cast<float>(w.aux[i].y + bob)};
                w.angle[i] = static_cast<float>(kPi / 8 * std::sin(-w.pos[i].x / 64.0));
            } else if (StepCellTick(&w.work_d[i], &w.work_f[i], 6, 3, false)) {
                w.alpha[i] = 0.0f;  // burst: cells 0-2 for 6 calls each, then gone
            }
        }
        // Hits are tested after all moves; the burst flag makes each bubble burst once.
        for (int i = 0; i < 2; ++i) {
            if (w.work_c[i] != 0.0f || !IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0)) continue;
            w.work_c[i] = 1.0f;
            se.Play(100);
            d.target->pose = 2;
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 2);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx177DrawFront(int side) {
    FxCircleUnderRow(side, {kSheetMgc6, 2},
                     {FxImage{0, 0, syabondama, 3}, 2, FxTest::kAlpha, FxGate::kNone, true, false, 18,
                      FxCellOffset::kWorkF});
}

void SkillFx177Load() { QueueOwnImage(syabondama, "syabondama.png", {3, 3, 1, 20, 20}); }
void SkillFx177Unload() { DeleteOwnImage(syabondama); }

// ---- 180: mud splashes run from the user to the target and wash it brown ----

int SkillFx180Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U(), t = d.T();
    switch (w.phase) {
    case 0:
        for (int i = 0; i < kSplashes; ++i) {
            // Splash i stands (i + 1)/8 of the way from user to target on the ground line, so
            // splash 7 is under the target.
            w.pos[i] = {u.x + static_cast<float>(i + 1) * (t.x - u.x) / 8.0f, 490.0f};
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Start frames 1, 5, ... 29 send them out four calls apart.
            w.work_b[i] = static_cast<float>(4 * i + 1);
            w.work_c[i] = w.work_d[i] = 0.0f;  // cell, tick
        }
        d.target->flash1_colour = static_cast<std::int32_t>(KitPackColor(153, 105, 69));
        PlaceFrontCircle(d);  // never drawn: its radius only times the opening and the closing
        w.frame = 0;
        w.phase = 1;
        [[fallthrough]];
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {
        // frame rises first, so the sound plays once, when f is 1.
        const int f = ++w.frame;
        if (f < 180) {
            if (f == 1) PlaySe(47);
            for (int i = 0; i < kSplashes; ++i) {
                const int s = static_cast<int>(w.work_b[i]);
                // For 15 calls after its start a splash rises 24 per call, reaching the 255 cap on
                // the 11th; before its start it is left untouched.
                if (s < f && f < s + 16) {  // rising
                    w.alpha[i] = std::min(w.alpha[i] + 24.0f, 255.0f);
                    w.work_d[i] += 1.0f;
                    w.work_c[i] = SplashCell(i, w.work_d[i]);
                    continue;
                }
                if (f < s + 16) continue;
                // Only a splash at exactly 255 plays on; once past 16 ticks and back to cell 0
                // (tick 20, or 40 for the last) it drops to 254, starting the fade below on the
                // same call.
                if (w.alpha[i] == 255.0f) {  // playing its cells at full strength
                    w.work_d[i] += 1.0f;
                    w.work_c[i] = SplashCell(i, w.work_d[i]);
                    if (i == kLastSplash) {
                        d.target->pose = 2;
                        d.target->flash1_opacity = std::min(d.target->flash1_opacity + 8.0f, 128.0f);
                    }
                    if (w.work_d[i] > 16.0f && w.work_c[i] == 0.0f) w.alpha[i] = 254.0f;
                }
                if (w.alpha[i] >= 255.0f) continue;
                // At 16 per call, 254 is gone in 16 calls.
                w.alpha[i] -= 16.0f;
                if (w.alpha[i] >= 0.0f) continue;
                w.alpha[i] = 0.0f;
                if (i != kLastSplash) continue;
                // Every call with the last splash hidden takes 8 from the wash; from 128 the 17th
                // such call takes it below 0, and frame = 180 ends the phase on the next call.
                d.target->flash1_opacity -= 8.0f;  // the wash fades once the last splash is gone
                if (d.target->flash1_opacity < 0.0f) {
                    d.target->flash1_opacity = 0.0f;
                    w.frame = 180;
                }
            }
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        // The wash ends off however phase 2 ended.
        d.target->flash1_opacity = 0.0f;
        StepCircleClose(side, 3.0f * d.su(), kSplashes);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx180DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < kSplashes; ++i) {
        if (!(w.alpha[i] > 0.0f)) continue;
        // The last splash uses cells 5-9, the second row; the others 0-4.
        const int cell = (i == kLastSplash ? 5 : 0) + static_cast<int>(w.work_c[i]);
        KitSetBlendMode(17, TruncOpacity(w.alpha[i]));
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, 16.0f, 43.0f, w.scale[i], 0.0,
                           FxImageHandle(FxImage{0, cell, nukarumi, 10}), 1, side == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

void SkillFx180Load() { QueueOwnImage(nukarumi, "nukarumi.png", {10, 5, 2, 32, 48}); }
void SkillFx180Unload() { DeleteOwnImage(nukarumi); }

// ---- registration ----

namespace {
// Rows 174 and 179 point at shared update and draw functions; nullptr marks a stage an effect does
// not have.
constexpr SkillGrRow kRows[] = {
    {173, SkillFx173Update, SkillFx173DrawBack, SkillFx173DrawFront, nullptr, nullptr},
    {174, FxGuardianBeastUpdate122, FxScreenTintDrawBack47, FxGuardianBeastDrawFront174, SkillFx174Load,
     SkillFx174Unload},
    {175, SkillFx175Update, nullptr, SkillFx175DrawFront, nullptr, nullptr},
    {176, SkillFx176Update, nullptr, SkillFx176DrawFront, nullptr, nullptr},
    {177, SkillFx177Update, nullptr, SkillFx177DrawFront, SkillFx177Load, SkillFx177Unload},
    {178, SkillFx178Update, nullptr, SkillFx178DrawFront, nullptr, nullptr},
    {179, FxCardVolleyUpdate127, nullptr, FxSpriteListDrawFront179, nullptr, nullptr},
    {180, SkillFx180Update, nullptr, SkillFx180DrawFront, SkillFx180Load, SkillFx180Unload},
};
}  // namespace

std::span<const SkillGrRow> WaterEffects173To180() { return kRows; }
