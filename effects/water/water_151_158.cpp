// The water effects 151-158 (see water_151_158.h).
#include "effects/water/water_151_158.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Slot indices into the shared skill_gr_work arrays: 1000 holds 151's great wave and 500 holds the
// ice block of 154 (and of 162).
constexpr int kGreatWave = 1000;
// 153's spreading ring shares slot 100 with kCentre, which 158 uses; each skill writes the slot
// afresh in its phase 0.
constexpr int kRing = 100;
constexpr int kBlock = 500;
constexpr int kCentre = 100;

// Image handles are filled by QueueOwnImage in a skill's Load and released by DeleteOwnImage in
// its Unload. aquajavelin has four entries, the same count passed with it in 155's FxImage.
int nami[1];
int koutyoubugwave[1];
int takiotoshi[1];
int aquajavelin[4];

// The blue glow behind the dolls at the strength alpha[1001].
void DrawBlueTint() { DrawScreenTint(0, 0, 255, 18, skill_gr_work.alpha[kSlotTint]); }

// The opening circle of 157 and 158: 16 calls, 3 x su a call up to 32 x su.
void OpenFrontCircle(int side, const EffectDolls& d) { StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su()); }

}  // namespace

// Draws slots 0 to 11 with the wave image, unturned. 151 calls it from its back layer, so the
// flood stays behind its great wave.
void DrawFloodWaves() {
    for (int k = 0; k < 12; ++k) DrawSlotRotated(k, nami[0], 17, 0.0f, 0);
}

// ---- the scrolling backdrop of 152, also 160's ----

void ScrollBackdropCopies(int copies) {
    // Only the tint slot carries the scroll speed, so every copy moves by that one y velocity. In
    // 152 the twelve copies sit 880 apart and all drop 24 each call, keeping their spacing.
    SkillGrWork& w = skill_gr_work;
    for (int s = kSlotTint; s < kSlotTint + copies; ++s) w.pos[s].y += w.vel[kSlotTint].y;
}

// Raises the tint slot's alpha by 7.96875 a call, so from 0 it hits 255 on exactly the 32nd call
// (32 x 7.96875 = 255). It then clamps, puts the user in pose 1 and starts phase 2 with a fresh
// frame count.
void PourBackdropIn(int copies, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    ScrollBackdropCopies(copies);
    w.alpha[kSlotTint] += 7.96875f;
    if (w.alpha[kSlotTint] < 255.0f) return;
    w.alpha[kSlotTint] = 255.0f;
    d.user->pose = 1;
    w.frame = 0;
    w.phase = 2;
}

// Mirrors PourBackdropIn: from 255 the alpha reaches 0 after 32 calls, the user returns to pose 0
// and phase 4 ends the effect. The frame count is left as it stood.
void DrainBackdrop(int copies, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    ScrollBackdropCopies(copies);
    w.alpha[kSlotTint] -= 7.96875f;
    if (w.alpha[kSlotTint] > 0.0f) return;
    w.alpha[kSlotTint] = 0.0f;
    d.user->pose = 0;
    w.phase = 4;
}

// ---- the ice block of 154, also 162's ----

bool StepIceBlock(const EffectDolls& d) {
    // Grows the block to its full size st in 16 calls and counts calls in work_b. Past 16 calls
    // the crack step is (count - 16) / 4 in whole steps, so counts 20, 24 and 28 give steps 1, 2
    // and 3.
    SkillGrWork& w = skill_gr_work;
    w.scale[kBlock] = std::min(w.scale[kBlock] + d.st() / 16.0f, d.st());
    w.work_b[kBlock] += 1.0f;
    if (w.work_b[kBlock] > 16.0f) w.work_c[kBlock] = static_cast<float>(static_cast<int>(w.work_b[kBlock] - 16.0f) / 4);
    // For the first 64 calls only size and cracks change. After that the alpha drops 8 a call and,
    // from 255, falls below zero on the 32nd such call (255 - 256 = -1); it then clamps to 0 and
    // the call returns true.
    if (w.work_b[kBlock] <= 64.0f) return false;
    w.alpha[kBlock] -= 8.0f;
    if (w.alpha[kBlock] >= 0.0f) return false;
    w.alpha[kBlock] = 0.0f;
    return true;
}

void DrawIceBlock() {
    const SkillGrWork& w = skill_gr_work;
    // Below opacity 1 nothing is drawn. Otherwise cell 0 is the whole block, and a crack cell is
    // laid over it only while the crack step is 1 to 3.
    if (TruncOpacity(w.alpha[kBlock]) < 1) return;
    DrawSlotRotated(kBlock, SkillGrSheetCell(kSheetTouketu, 0), 18, 0.0f, 0);
    const float crack = w.work_c[kBlock];
    if (crack != 0.0f && crack < 4.0f)
        DrawSlotRotated(kBlock, SkillGrSheetCell(kSheetTouketu, static_cast<int>(crack)), 18, 0.0f, 0);
}

// ---- 151 ----

int SkillFx151Update(int side) {
    // Every update here follows the same protocol: each call runs one step of the current phase,
    // returns 1 while running and 0 once phase 4 is reached. Phase 0 sets up the slots and moves
    // to phase 1 on its first call.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 10; ++k) {
            // Ten waves start 256 apart in a row that begins 1280 behind centre on the user's
            // side. For dir 1 they sit at x = -800, -544, ... 1504, each with a velocity of 8
            // toward dir and 8 upward.
            w.pos[k] = {480.0f - 1280.0f * d.dir + 256.0f * k * d.dir, 1100.0f};
            w.vel[k] = {8.0f * d.dir, -8.0f};
            w.scale[k] = 4.0f;
            w.alpha[k] = 204.0f;
        }
        w.pos[kGreatWave] = {480.0f, 1020.0f};
        w.vel[kGreatWave] = {0.0f, -8.0f};
        w.scale[kGreatWave] = 4.0f;
        w.alpha[kGreatWave] = 255.0f;
        w.alpha[kSlotTint] = 0.0f;
        PlaySe(144);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the flood sweeps up the screen, then fades under a rising blue glow
        // Phase 1 lasts 106 calls: 90 move the waves, then 16 fade them, since 16 x 12.75 = 204
        // brings them exactly to 0 while the tint rises.
        if (w.frame >= 106) {
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        if (w.frame < 90) {
            for (int k = 0; k < 10; ++k) StepSlot(k);
        } else {
            for (int k = 0; k < 10; ++k) w.alpha[k] = std::max(w.alpha[k] - 12.75f, 0.0f);
            RaiseBackTint();
        }
        w.frame += 1;
        return 1;
    case 2:  // the great wave rises over everything
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // The first call of phase 2 plays the wave sound and puts the target in its hit pose; the
        // great wave then steps for 90 calls.
        if (w.frame == 0) {
            PlaySe(145);
            d.target->pose = 2;
        }
        StepSlot(kGreatWave);
        w.frame += 1;
        return 1;
    case 3:
        // From 255 the great wave is gone after 16 calls. The phase still waits until the tint,
        // falling 6.375 a call, is also at or below zero; both are then clamped to 0 together.
        w.alpha[kGreatWave] -= 15.9375f;
        w.alpha[kSlotTint] -= 6.375f;
        if (w.alpha[kGreatWave] <= 0.0f && w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[kGreatWave] = w.alpha[kSlotTint] = 0.0f;
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The tint is drawn before the waves so the flood sits over the blue glow; the great wave goes on
// the front layer.
void SkillFx151DrawBack(int) {
    BeginEffectDraw();
    DrawBlueTint();
    DrawFloodWaves();
    EndEffectDraw();
}

void SkillFx151DrawFront(int) {
    BeginEffectDraw();
    DrawSlotRotated(kGreatWave, koutyoubugwave[0], 17, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx151Load() {
    QueueOwnImage(nami, "nami.png", {0, 0, 0, 0, 0});
    QueueOwnImage(koutyoubugwave, "koutyoubugwave.png", {0, 0, 0, 0, 0});
}

void SkillFx151Unload() {
    DeleteOwnImage(nami);
    DeleteOwnImage(koutyoubugwave);
}

// ---- 152 ----

int SkillFx152Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int i = 0; i < 6; ++i) {
            // Six drops start above the screen at y -128, scattered about the target's x by
            // (KitRandom(30) - 15) x st. work_b is each drop's start frame (0, 4, ... 20); work_c
            // and work_d mark its target and ground bounces.
            w.pos[i] = {t.x + static_cast<float>(KitRandom(30) - 15) * d.st(), -128.0f};
            w.vel[i] = {0.0f, 0.0f};
            w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.work_b[i] = static_cast<float>(4 * i);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        // Twelve backdrop copies are stacked upward from y 278, 880 apart. Scale, alpha and the
        // scroll speed of 24 are set on the tint slot alone.
        for (int k = 0; k < 12; ++k) w.pos[kSlotTint + k] = {480.0f, 278.0f - 880.0f * k};
        w.vel[kSlotTint].y = 24.0f;
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // the waterfall pours in
        PourBackdropIn(12, d);
        return 1;
    case 2: {  // drops fall, bounce off the target and once off the ground
        if (w.frame >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        ScrollBackdropCopies(12);
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 6; ++i) {
            // The float frame is compared with whole-number start frames, so equality holds only
            // on a drop's first call, when it becomes visible and plays its sound.
            if (f < w.work_b[i]) continue;
            if (f == w.work_b[i]) {
                w.alpha[i] = 255.0f;
                se.Play(113);
            }
            // Gravity adds 1 to the fall speed each call before the drop steps.
            w.vel[i].y += 1.0f;
            StepSlot(i);
            // reach is 36 at scale 4, and the target test uses the point reach up and left of the
            // drop. work_c lets a drop bounce off the target once, kicking it up at -12 and
            // pushing it away: a drop 10 left of the target loses 1 from its x speed.
            const float reach = 9.0f * w.scale[i];
            if (IsNearDoll(*d.target, w.pos[i].x - reach, w.pos[i].y - reach, 0.0) && w.work_c[i] == 0.0f) {
                w.vel[i].y = -12.0f;
                w.vel[i].x -= (d.T().x - w.pos[i].x) * 0.1f;
                w.work_c[i] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
            }
            // At scale 4 the ground bounce fires once y passes 454, again only once per drop
            // because of work_d; after both bounces the drop just falls.
            if (w.pos[i].y > 490.0f - reach && w.work_d[i] == 0.0f) {
                w.vel[i].y = -12.0f;
                w.work_d[i] = 1.0f;
            }
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        DrainBackdrop(12, d);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Draws twelve copies of the waterfall image from the slots that ScrollBackdropCopies moves.
void SkillFx152DrawBack(int side) { FxBackdropCopies(side, FxImage{0, 0, takiotoshi, 1}, 12, 17, false); }
void SkillFx152Load() { QueueOwnImage(takiotoshi, "takiotoshi.png", {0, 0, 0, 0, 0}); }
void SkillFx152Unload() { DeleteOwnImage(takiotoshi); }

// ---- 153 ----

int SkillFx153Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        const float st = d.st();
        for (int i = 0; i < 8; ++i) {
            // Eight bubbles stand in a row at ground height 490, from 32 x st left of the target
            // to 24 x st right of it, 8 x st apart. work_c is each bubble's delay, a multiple of
            // 8, and its rise speed is a negative multiple of st / 3.
            w.pos[i] = {t.x - 32.0f * st + 8.0f * st * i, 490.0f};
            w.scale[i] = 1.0f + 0.25f * static_cast<float>(KitRandom(8));
            w.work_c[i] = static_cast<float>(8 * KitRandom(4));
            w.vel[i] = {0.0f, st * static_cast<float>(-1 - KitRandom(4)) / 3.0f};
            w.alpha[i] = w.work_b[i] = w.work_d[i] = 0.0f;
        }
        w.pos[kRing] = {t.x, 490.0f};
        // The ring starts at size 0, fully opaque, and grows st / 30 a call in phase 1. It reaches
        // st after about 30 calls, then clamps, plays its sound and hits the target.
        w.scale[kRing] = 0.0f;
        w.alpha[kRing] = 255.0f;
        w.work_b[kRing] = st;
        d.user->pose = 1;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // a ring of water spreads under the target
        w.scale[kRing] += d.st() / 30.0f;
        RaiseBackTint();
        if (w.scale[kRing] >= d.st()) {
            w.scale[kRing] = d.st();
            PlaySe(45);
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:  // bubbles rise from it, each after its own delay
        // The frame is counted before the test, so the bubbles get 119 calls; the user returns to
        // pose 0 as the phase ends.
        if (++w.frame >= 120) {
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 8; ++i) {
            // work_b counts this phase's calls before being raised, so a bubble with delay d first
            // moves on call d + 2. work_d counts its own moving calls: it fades in 32 a call (full
            // after 8) while work_d is at most 64, and out 16 a call after.
            if (w.work_c[i] < w.work_b[i]) {
                StepSlot(i);
                w.alpha[i] = w.work_d[i] <= 64.0f ? std::min(w.alpha[i] + 32.0f, 255.0f) : std::max(w.alpha[i] - 16.0f, 0.0f);
                w.work_d[i] += 1.0f;
            }
            w.work_b[i] += 1.0f;
        }
        return 1;
    case 3:
        // The ring shrinks as fast as it grew while the tint fades 6.375 a call, clamped at 0. The
        // phase ends on the ring's size alone.
        w.scale[kRing] -= d.st() / 30.0f;
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 6.375f, 0.0f);
        if (w.scale[kRing] <= 0.0f) {
            w.alpha[kRing] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx153DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawBlueTint();
    // The ring is drawn as a flat ellipse 2h wide and h / 2 tall about its position, with h = 32 x
    // scale: at scale 2 it spans 128 by 32.
    const int opacity = TruncOpacity(w.alpha[kRing]);
    if (opacity >= 1) {
        const float x = w.pos[kRing].x, y = w.pos[kRing].y, h = 32.0f * w.scale[kRing];
        KitSetBlendMode(17, opacity);
        KitDrawImageStretched(static_cast<int>(x - h), static_cast<int>(y - h / 4.0f), static_cast<int>(x + h),
                              static_cast<int>(y + h / 4.0f), SkillGrSheetCell(kSheetMaru, 6), 1);
    }
    EndEffectDraw();
}

// ---- 154 ----

int SkillFx154Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The block sits on the target at size and alpha 0, with its counters at 0, which
        // StepIceBlock's call count and crack steps start from.
        w.pos[kBlock] = d.T();
        w.scale[kBlock] = w.alpha[kBlock] = 0.0f;
        w.work_b[kBlock] = w.work_c[kBlock] = w.work_d[kBlock] = w.work_f[kBlock] = 0.0f;
        d.user->pose = 1;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // a white glow comes up
        // The glow rises 4 a call and stops at 64 after 16 calls.
        w.alpha[kSlotTint] += 4.0f;
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:  // the ice block grows over the target, cracks and dims
        if (w.frame >= 90) {
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // On the first call of this phase the block becomes fully opaque, plays its sound and hits
        // the target.
        if (w.frame == 0) {
            w.alpha[kBlock] = 255.0f;
            PlaySe(104);
            d.target->pose = 2;
        }
        // The phase runs 90 calls, so the block's count ends at 90. The 26 calls past 64 take 208
        // off its alpha, leaving 47.
        StepIceBlock(d);
        w.frame += 1;
        return 1;
    case 3:  // only the glow fades; the block keeps its strength
        w.alpha[kSlotTint] -= 4.0f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx154DrawFront(int) {
    BeginEffectDraw();
    DrawIceBlock();
    EndEffectDraw();
}

// ---- 155 ----

void FxJavelinDrawFront155(int side) {
    // Runs the shared javelin front layer with 155's images and settings; the row pairs it with
    // FxJavelinUpdate155.
    FxJavelinDrawFront(side, {2, FxImage{kSheetYari, 2}, 18, FxImage{0, 0, aquajavelin, 4}, 45, false, false, true});
}
void SkillFx155Load() { QueueOwnImage(aquajavelin, "aquajavelin.png", {4, 4, 1, 24, 29}); }
void SkillFx155Unload() { DeleteOwnImage(aquajavelin); }

// ---- 156 ----

int SkillFx156Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int i = 0; i < 3; ++i) {
            // Three geysers stand 16 x st apart about the target's x at y 340, ordered along dir.
            // work_b gives their start frames 0, 10 and 20, and work_f marks each one's hit.
            w.pos[i] = {t.x + 16.0f * d.st() * d.dir * static_cast<float>(i - 1), 340.0f};
            w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
        }
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.pos[kSlotCircle] = {t.x, 490.0f};
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // a circle opens on the ground under the target
        // Phase 1 only calls StepCircleOpen, so that call is what moves the effect on to phase 2.
        StepCircleOpen(side, 16, 4.0f * d.st(), 48.0f * d.st());
        return 1;
    case 2: {  // three geysers burst from it, ten calls apart
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 3; ++i) {
            if (f < w.work_b[i]) continue;
            if (f == w.work_b[i]) {
                se.Play(98);
                w.alpha[i] = 255.0f;
            }
            // Each started geyser steps its cell in work_d. On first reaching cell 7 it hides
            // itself and hits the target, once per geyser because of work_f.
            StepCellTick(&w.work_c[i], &w.work_d[i], 4, 7, false);
            if (w.work_d[i] >= 7.0f && w.work_f[i] == 0.0f) {
                d.target->pose = 2;
                w.work_f[i] = 1.0f;
                w.alpha[i] = 0.0f;
            }
        }
        // Once all three have reached cell 7 the frame jumps to 255, so the next call leaves the
        // phase without waiting for frame 90.
        if (w.work_d[0] >= 7.0f && w.work_d[1] >= 7.0f && w.work_d[2] >= 7.0f) {
            w.frame = 255;
        } else {
            w.frame += 1;
        }
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        // The circle shrinks 4 x st a call; at 0 the geysers are hidden and the user returns to
        // pose 0.
        w.scale[kSlotCircle] -= 4.0f * d.st();
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.scale[kSlotCircle] = 0.0f;
            d.user->pose = 0;
            w.alpha[0] = w.alpha[1] = w.alpha[2] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx156DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < 3; ++i)
        DrawSlotRotated(i, SkillGrSheetCell(kSheetFunka3, static_cast<int>(w.work_d[i])), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 157 ----

int SkillFx157Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The blade starts 32 x su ahead of the user at the target's height, flies 46 a call
        // toward dir and is turned a quarter turn toward dir.
        w.pos[0] = {d.U().x + 32.0f * d.su() * d.dir, d.T().y};
        w.vel[0] = {46.0f * d.dir, 0.0f};
        w.angle[0] = static_cast<float>(d.dir * kPi / 2);
        w.scale[0] = 4.0f;
        w.alpha[0] = w.work_b[0] = w.work_c[0] = w.work_d[0] = 0.0f;
        PlaceFrontCircle(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        OpenFrontCircle(side, d);
        return 1;
    case 2: {  // the blade flies level at the target
        // After 60 calls the phase moves on without resetting the frame. Phase 3 only calls
        // StepCircleClose, so that call is what moves it on.
        if (w.frame >= 60) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // work_b[0] is the blade's start frame, 0 here. work_d[0] makes the first moving call show
        // the blade and play its sound just once.
        if (w.frame >= static_cast<int>(w.work_b[0])) {
            StepSlot(0);
            if (w.work_d[0] == 0.0f) {
                w.work_d[0] = 1.0f;
                w.alpha[0] = 255.0f;
                PlaySe(107);
            }
        }
        SeOncePerCall se;
        HitOnce(0, &w.work_c[0], d, se);
        w.frame += 1;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 1);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx157DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The standing circle is drawn first so the blade passes over it; the blade turns about the
    // point 25, 25 of its cell.
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 2}, false);
    const int opacity = TruncOpacity(w.alpha[0]);
    if (opacity >= 1) {
        KitSetBlendMode(18, opacity);
        KitDrawImagePivotScaledF(w.pos[0].x, w.pos[0].y, 25.0f, 25.0f, w.scale[0], w.scale[0], w.angle[0],
                                 SkillGrSheetCell(kSheetCutter, 2), 1, 0);
    }
    EndEffectDraw();
}

// ---- 158 ----

int SkillFx158Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U(), t = d.T();
        // The centre starts 32 x su ahead of the user. Its heading work_a is the user-to-target
        // bearing, but its speed is its own distance to the target divided by 60, so it covers
        // that distance in 60 calls of phase 2.
        w.aux[kCentre] = {u.x + 32.0f * d.su() * d.dir, u.y};
        w.work_a[kCentre] = std::atan2(t.y - u.y, t.x - u.x);
        const float dx = t.x - w.aux[kCentre].x, dy = t.y - w.aux[kCentre].y;
        w.work_b[kCentre] = std::sqrt(dx * dx + dy * dy);
        const float speed = w.work_b[kCentre] / 60.0f;
        w.vel[kCentre] = {speed * std::cos(w.work_a[kCentre]), speed * std::sin(w.work_a[kCentre])};
        w.alpha[kCentre] = 255.0f;
        w.work_c[kCentre] = 0.0f;
        for (int i = 0; i < 3; ++i) {
            w.alpha[i] = 0.0f;
            w.scale[i] = 2.0f;
            w.vel[i] = {48.0f, 0.0f};
            w.pos[i] = {w.aux[kCentre].x + 48.0f, w.aux[kCentre].y};
            // The three blades sit a third of a turn apart on a radius of 48, offset by -pi/2,
            // with their order following dir. Their own angles start at 0, -pi/3 and -2pi/3.
            w.work_a[i] = static_cast<float>(d.dir * 2 * kPi * i / 3 - kPi / 2);
            w.angle[i] = static_cast<float>(-kPi * i / 3);
        }
        PlaceFrontCircle(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        OpenFrontCircle(side, d);
        // OpenFrontCircle sets phase 2 on the call that finishes the circle, so this shows the
        // blades and plays their sound only once.
        if (w.phase == 2) {
            w.alpha[0] = w.alpha[1] = w.alpha[2] = 255.0f;
            PlaySe(107);
        }
        return 1;
    case 2: {  // the blades spin about a centre that flies at the target
        // The test is > 60, so the centre flies 61 calls unless a hit ends the phase sooner.
        if (w.frame > 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.aux[kCentre].x += w.vel[kCentre].x;
        w.aux[kCentre].y += w.vel[kCentre].y;
        for (int i = 0; i < 3; ++i) {
            // Each call the blades orbit pi/50 toward dir, a full circle in 100 calls, and spin
            // pi/5 about themselves, a full turn in 10 calls. Their positions are rebuilt from the
            // centre every call.
            w.work_a[i] = static_cast<float>(w.work_a[i] + d.dir * kPi / 50);
            w.vel[i] = {48.0f * std::cos(w.work_a[i]), 48.0f * std::sin(w.work_a[i])};
            w.pos[i] = {w.aux[kCentre].x + w.vel[i].x, w.aux[kCentre].y + w.vel[i].y};
            w.angle[i] = static_cast<float>(w.angle[i] + kPi / 5);
        }
        // The centre's hit test fires once, guarded by work_c. From then the centre and blades
        // fade 16 a call and reach 0 after 16 calls (255 - 256 clamps to 0), when frame 255 ends
        // the phase on the next call.
        if (IsNearDoll(*d.target, w.aux[kCentre].x, w.aux[kCentre].y, 0.0) && w.work_c[kCentre] == 0.0f) {
            w.work_c[kCentre] = 1.0f;
            PlaySe(68);
            d.target->pose = 2;
        }
        if (w.work_c[kCentre] == 1.0f) {
            for (int s : {kCentre, 0, 1, 2}) w.alpha[s] = std::max(w.alpha[s] - 16.0f, 0.0f);
            if (w.alpha[kCentre] == 0.0f) w.frame = 255;
        }
        w.frame += 1;
        return 1;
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

void SkillFx158DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 2}, false);
    for (int i = 0; i < 3; ++i) DrawSlotRotated(i, SkillGrSheetCell(kSheetCutter, 2), 18, w.angle[i], 0);
    EndEffectDraw();
}

// ---- registration ----

namespace {
// Each row gives a skill's number, its update, back and front layers, and its load and unload;
// nullptr marks a part the skill does not have.
constexpr SkillGrRow kRows[] = {
    {151, SkillFx151Update, SkillFx151DrawBack, SkillFx151DrawFront, SkillFx151Load, SkillFx151Unload},
    {152, SkillFx152Update, SkillFx152DrawBack, SkillFx152DrawFront, SkillFx152Load, SkillFx152Unload},
    {153, SkillFx153Update, SkillFx153DrawBack, SkillFx153DrawFront, nullptr, nullptr},
    {154, SkillFx154Update, FxScreenTintDrawBack12, SkillFx154DrawFront, nullptr, nullptr},
    {155, FxJavelinUpdate155, nullptr, FxJavelinDrawFront155, SkillFx155Load, SkillFx155Unload},
    {156, SkillFx156Update, SkillFx156DrawBack, SkillFx156DrawFront, nullptr, nullptr},
    {157, SkillFx157Update, nullptr, SkillFx157DrawFront, nullptr, nullptr},
    {158, SkillFx158Update, nullptr, SkillFx158DrawFront, nullptr, nullptr},
};
}  // namespace

// The table has static storage, so the returned span stays valid for the whole run of the program.
std::span<const SkillGrRow> WaterEffects151To158() { return kRows; }
