// The fire effects 121-128 (see fire_121_128.h).
#include "effects/fire/fire_121_128.h"

#include <algorithm>
#include <cmath>

#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_101_105.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Holds what QueueOwnImage writes for suzaku.png. The guardian front draw reads it and
// DeleteOwnImage releases it, so Load must come before the draws.
int suzaku[2];

// The two orbs of 128 at opposite ends of the ellipse.
void Place128(const EffectDolls& d) {
    // The same placement as 120's: angles 0 and -dir * pi.
    PlaceCirclingFlame(0, 0.0f, d);
    PlaceCirclingFlame(1, static_cast<float>(-d.dir * kPi), d);
}

void DrawOrbs128(int side, FxGate layer) {
    // Two slots of kSheetTyuudama cell 1, limited by the layer gate to front or back orbs.
    DrawSpriteRow(side, {{kSheetTyuudama, 1}, 2, FxTest::kAlpha, layer, false, false, 18, FxCellOffset::kNone});
}

}  // namespace

// ---- 121 ----

int SkillFx121Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int k = 0; k < 8; ++k) {
            // Each flame is scattered around the target's x at ground height 458. For example, a
            // KitRandom draw of 16 gives 6 * 16 - 96 = 0, straight under the target.
            w.pos[k] = {t.x + static_cast<float>(6 * KitRandom(32) - 96), 458.0f};
            w.work_b[k] = w.work_c[k] = 0.0f;
            // The start frames are 1, 5, ..., 29, one flame every four calls.
            w.work_d[k] = static_cast<float>(4 * k + 1);
            // Each flame rises at its own random speed of KitRandom(4) + 4 a call.
            w.vel[k] = {0.0f, -static_cast<float>(KitRandom(4) + 4)};
            w.angle[k] = static_cast<float>(kPi / 2);
            w.scale[k] = 4.0f;
            w.alpha[k] = 255.0f;
        }
        SetUpFireRow(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Phase 1 only poses the user and moves on at once with frame reset.
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2: {  // the row burns up while flames rise one by one, striking as they leave
        if (w.frame >= 80) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // 15.9375 is 255 / 16, so a full-opacity row changes fully in sixteen calls.
        StepFireRow(15.9375f);
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int k = 0; k < 8; ++k) {
            // A flame starts on the call after frame passes its work_d. Flame 0 (work_d 1) first
            // moves at frame 2.
            if (w.work_d[k] >= f) continue;
            StepSlot(k);
            StepFlameLoop(&w.work_b[k], &w.work_c[k], 0.0f);
            // The scale is exactly 4 only on a flame's first active call, since it is decreased
            // after this test. So each flame strikes and plays sound 75 once.
            if (w.scale[k] == 4.0f) {
                d.target->pose = 2;
                se.Play(75);
            }
            // Shrinking by 0.1 from 4 takes about forty calls. The flame is then hidden rather
            // than drawn at a negative scale.
            if (w.scale[k] > 0.0f) {
                w.scale[k] -= 0.1f;
            } else {
                w.alpha[k] = 0.0f;
            }
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        FadeFireRowOut(d);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx121DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int k = 0; k < 8; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetHinotama, static_cast<int>(w.work_c[k])), 18, 0.0f, 0);
    DrawFireRow(side);
    EndEffectDraw();
}

// ---- 122 ----

void FxGuardianBeastDrawFront122(int) { FxGuardianBeastDrawFront(suzaku); }
// Load and Unload are paired in 122's registry row.
void SkillFx122Load() { QueueOwnImage(suzaku, "suzaku.png", {2, 2, 1, 118, 102}); }
void SkillFx122Unload() { DeleteOwnImage(suzaku); }

// ---- 123 ----

int SkillFx123Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // Sets up three shots with launch frames 1, 10 and 19.
        SetUpShotsFromAbove(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {  // three fireballs thrown down at the target from the circle above the user
        // Frame is pre-incremented, so the first call sees n = 1, shot 0's launch frame.
        const int n = ++w.frame;
        if (n < 90) {
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            for (int k = 0; k < 3; ++k) {
                const int launch = static_cast<int>(w.work_b[k]);
                MoveFromLaunch(k, n, launch, 75, se);
                // The cell is floor((n - launch) / 2) mod 3. For example, five calls after launch
                // gives floor(2.5) = 2, so cell 2.
                if (n >= launch) w.work_d[k] = static_cast<float>(static_cast<int>((n - launch) * 0.5) % 3);
                SpendOnHit(k, d, 0.0, se);
            }
            // Frame 255 makes the next n 256, which fails the n < 90 test and closes the circle.
            if (!AnySlotVisible(3)) w.frame = 255;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        // Falling through starts the close on the same call that ends the volley.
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

void SkillFx123DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc6, 1}, false);
    for (int k = 0; k < 3; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetHinotama, static_cast<int>(w.work_d[k])), 18, w.angle[k], 0);
    EndEffectDraw();
}

// ---- 124 ----

int SkillFx124Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int k = 0; k < 2; ++k) {
            // The eruptions sit 8 * st behind and ahead of the target, at y 340.
            w.pos[k] = {t.x + static_cast<float>(16 * k - 8) * d.st() * d.dir, 340.0f};
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            w.work_b[k] = static_cast<float>(10 * k);
            w.work_c[k] = w.work_d[k] = w.work_f[k] = 0.0f;
        }
        // No circle is used, so phase 1 is skipped.
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    }
    case 2: {  // two eruptions under the target, the second ten calls after the first
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int k = 0; k < 2; ++k) {
            // The eruptions start at frames 0 and 10. Only the exact start frame shows one and
            // plays sound 75.
            if (w.work_b[k] > f) continue;
            if (w.work_b[k] == f) {
                se.Play(75);
                w.alpha[k] = 255.0f;
            }
            StepCellTick(&w.work_c[k], &w.work_d[k], 4, 7, false);
            // Cell 7 marks a finished eruption. work_f makes its strike and hiding happen once.
            if (w.work_d[k] >= 7.0f && w.work_f[k] == 0.0f) {
                d.target->pose = 2;
                w.work_f[k] = 1.0f;
                w.alpha[k] = 0.0f;
            }
        }
        // Once both are done, frame becomes 256 after the increment, and the next call passes the
        // 90 test.
        if (w.work_d[0] >= 7.0f && w.work_d[1] >= 7.0f) w.frame = 255;
        w.frame += 1;
        return 1;
    }
    case 3:
        d.user->pose = 0;
        w.alpha[0] = w.alpha[1] = 0.0f;
        w.frame = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx124DrawFront(int) {
    BeginEffectDraw();
    for (int k = 0; k < 2; ++k) DrawEruption(k);
    EndEffectDraw();
}

// ---- 125 ----

int SkillFx125Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int k = 0; k < 3; ++k) {
            // Three flames at -16, 0 and +16 times st * dir from the target, at ground height 458.
            w.pos[k] = {t.x + static_cast<float>(16 * k - 16) * d.st() * d.dir, 458.0f};
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            w.work_b[k] = static_cast<float>(10 * k);
            w.work_c[k] = w.work_d[k] = w.work_f[k] = 0.0f;
        }
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    }
    case 2: {  // each flame fades in, burns one loop and strikes as it vanishes; a hidden loop follows
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int k = 0; k < 3; ++k) {
            if (w.work_b[k] > f) continue;
            if (w.work_b[k] == f) se.Play(46);
            // Fading in at 42.5 a call reaches 255 in six calls.
            if (w.work_f[k] == 0.0f) w.alpha[k] = std::min(w.alpha[k] + 42.5f, 255.0f);
            // work_f is the flame's stage. At 0 it burns visibly; when its first loop ends it is
            // hidden and strikes; at 1 it runs a hidden loop; at 2 it stops looping.
            const bool looping = w.work_f[k] <= 1.0f;  // stages 0 and 1 loop cells 0-2
            // The && looping test keeps a flame at stage 2, whatever StepCellTick returns once
            // looping is off.
            if (StepCellTick(&w.work_c[k], &w.work_d[k], 4, 3, looping) && looping) {
                if (w.work_f[k] == 0.0f) {
                    w.alpha[k] = 0.0f;
                    d.target->pose = 2;
                }
                w.work_f[k] += 1.0f;
            }
        }
        if (w.work_f[0] == 2.0f && w.work_f[1] == 2.0f) w.frame = 255;
        w.frame += 1;
        return 1;
    }
    case 3:
        d.user->pose = 0;
        w.alpha[0] = w.alpha[1] = 0.0f;
        w.frame = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx125DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int k = 0; k < 3; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetHinotama, static_cast<int>(w.work_d[k])), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 126 ----

int SkillFx126Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The sixteen orbs live in slots 100-115 (see SetUpSwellingOrbsAroundTarget).
        SetUpSwellingOrbsAroundTarget(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:  // the orbs swell on the target one after another
        // 180 calls give the last orb, which starts at frame 75, time to swell past its limit and
        // fade.
        if (w.frame < 180) {
            StepSwellingOrbsAroundTarget(d);
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:  // by now every orb has faded
        for (int i = 0; i < 16; ++i) w.alpha[i] = 0.0f;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx126DrawFront(int) {
    BeginEffectDraw();
    DrawSwellingOrbsAroundTarget();
    EndEffectDraw();
}

// ---- 128 ----

int SkillFx128Update(int side) { return CirclingFlamesUpdate(side, 2, Place128, 46, false); }

void SkillFx128DrawBack(int side) {
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    // Only orbs whose work_b the gate accepts for the back layer are drawn behind the target.
    DrawOrbs128(side, FxGate::kWorkBIs1);
    EndEffectDraw();
}

void SkillFx128DrawFront(int side) {
    BeginEffectDraw();
    DrawOrbs128(side, FxGate::kWorkBIs0);
    EndEffectDraw();
}

// ---- registration ----

namespace {
// Row 122 takes the guardian beast and screen tint routines, and is the only row with load and
// unload. Row 127 reuses the card volley and sprite list routines.
constexpr SkillGrRow kRows[] = {
    {121, SkillFx121Update, nullptr, SkillFx121DrawFront, nullptr, nullptr},
    {122, FxGuardianBeastUpdate122, FxScreenTintDrawBack47, FxGuardianBeastDrawFront122, SkillFx122Load,
     SkillFx122Unload},
    {123, SkillFx123Update, nullptr, SkillFx123DrawFront, nullptr, nullptr},
    {124, SkillFx124Update, nullptr, SkillFx124DrawFront, nullptr, nullptr},
    {125, SkillFx125Update, nullptr, SkillFx125DrawFront, nullptr, nullptr},
    {126, SkillFx126Update, nullptr, SkillFx126DrawFront, nullptr, nullptr},
    {127, FxCardVolleyUpdate127, nullptr, FxSpriteListDrawFront127, nullptr, nullptr},
    {128, SkillFx128Update, SkillFx128DrawBack, SkillFx128DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> FireEffects121To128() { return kRows; }
