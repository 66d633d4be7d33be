// The fire effects 106-110 (see fire_106_110.h).
#include "effects/fire/fire_106_110.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/basic/skill_fx_1_16.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"

namespace {

// 107 uses slots 0-23 as eight groups of three bullets: slot s = 3g + r, so group 7, lane 2 is
// slot 23, the last one.
constexpr int kBullets = 24;
// Slot of the blast picture's second copy. 109 places it 880 below the first copy (y 1158 against
// 278), and ScrollBlast moves both by the same step.
constexpr int kBlastSecond = 1002;

// Handles filled by QueueOwnImage and released by DeleteOwnImage. Each array's size matches the
// cell count given to FxImage where it is drawn (4, 3 and 1).
int firejavelin[4];
int hienbuyuu[3];
int explosion[1];

FxJavelinParams Javelin106() {
    return {1, FxImage{kSheetYari, 1}, 18, FxImage{0, 0, firejavelin, 4}, 46, false, false, true};
}

// The blast picture's two copies scroll up together.
void ScrollBlast() {
    SkillGrWork& w = skill_gr_work;
    // Runs on every call of 109's phases 1-3, so both copies rise 4 per call for as long as the
    // picture shows.
    w.pos[kSlotTint].y -= 4.0f;
    w.pos[kBlastSecond].y -= 4.0f;
}

}  // namespace

// ---- 106 ----

void FxJavelinDrawFront106(int side) { FxJavelinDrawFront(side, Javelin106()); }
// Load fills firejavelin before the javelin draw reads it, and Unload frees the same handles.
void SkillFx106Load() { QueueOwnImage(firejavelin, "firejavelin.png", {4, 4, 1, 33, 44}); }
void SkillFx106Unload() { DeleteOwnImage(firejavelin); }

// ---- 107 ----

int SkillFx107Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        const Vec2 t = d.T();
        // Each group of three starts at one point, 32 units (scaled by su) in front of the user,
        // and aims at the target. Both ends shift by -64, 0 or +64, so dx and dy are the same for
        // all three lanes and the lanes stay parallel.
        const float offsets[3] = {-64.0f, 0.0f, 64.0f};
        for (int g = 0; g < 8; ++g)
            for (int r = 0; r < 3; ++r) {
                const int s = 3 * g + r;
                w.pos[s] = {u.x + 32.0f * d.su() * d.dir, u.y + offsets[r]};
                w.aux[s] = {t.x, t.y + offsets[r]};
                const float a = std::atan2(w.aux[s].y - w.pos[s].y, w.aux[s].x - w.pos[s].x);
                w.work_a[s] = a;
                // Speed is 16 per call along the aim. The sprite angle adds a quarter turn to it.
                w.vel[s] = {16.0f * std::cos(a), 16.0f * std::sin(a)};
                w.angle[s] = static_cast<float>(a + kPi / 2);
                w.scale[s] = 4.0f;
                w.alpha[s] = 0.0f;
                // Launch frame 1 + (9g) % 24 spaces the groups three calls apart in shuffled
                // order: groups 0-7 leave at 1, 10, 19, 4, 13, 22, 7 and 16.
                w.work_b[s] = static_cast<float>(1 + (9 * g) % 24);
            }
        // The circle sits at the launch point, with its scale and counter starting at zero.
        w.pos[kSlotCircle] = {u.x + 32.0f * d.su() * d.dir, u.y};
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2: {  // a group of three leaves every 3 calls
        // The pre-increment makes the first call f = 1, which is group 0's launch frame.
        const int f = ++w.frame;
        if (f >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // Counter that the circle draw reads. It grows by one on each call of this phase.
        w.work_c[kSlotCircle] += 1.0f;
        // One sound gate is shared by all 24 bullets in this call.
        SeOncePerCall se;
        bool any = false;
        for (int s = 0; s < kBullets; ++s) {
            MoveFromLaunch(s, f, static_cast<int>(w.work_b[s]), 71, se);
            SpendOnHit(s, d, 0.0, se);
            any = any || TruncOpacity(w.alpha[s]) >= 1;
        }
        // If no bullet still shows after this call, frame jumps to 255, so the next call passes 90
        // and moves to phase 3 early.
        if (!any) w.frame = 255;
        return 1;
    }
    default:
        // Every phase except 0 and 2 is run by the shared front circle stages.
        return StepFrontCircleStages(side);
    }
}

void SkillFx107DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The circle is drawn first so the bullets land over it.
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 1}, false);
    for (int s = 0; s < kBullets; ++s) DrawSlotRotated(s, SkillGrSheetCell(kSheetTyuudama, 8), 18, w.angle[s], 0);
    EndEffectDraw();
}

// ---- 108 ----

int SkillFx108Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {  // the same field on either side
        // Fixed screen coordinates: the outer birds enter from the left at y 426 and 170, and the
        // middle one from the right at y 298.
        const Vec2 birds[3] = {{-160.0f, 426.0f}, {960.0f + 160.0f, 298.0f}, {-160.0f, 170.0f}};
        for (int k = 0; k < 3; ++k) {
            w.pos[k] = birds[k];
            // At 20 per call over phase 1's 120 calls, each bird travels 2400 units. Even bird 1,
            // starting at 1120, ends at -1280.
            w.vel[k] = {k == 1 ? -20.0f : 20.0f, 0.0f};
            // work_d marks the right-to-left bird, and the draw mirrors it.
            w.work_d[k] = k == 1 ? 1.0f : 0.0f;
            w.scale[k] = 4.0f;
            w.alpha[k] = 255.0f;
            w.work_b[k] = w.work_c[k] = 0.0f;
        }
        // 33 orbs sit in slots 10-42, in 11 columns of 3 rows. Column i lies at x = 60 + 80i (60
        // to 860), and the middle row is mirrored (960 - x) so that it lights from the right,
        // following bird 1.
        for (int i = 0; i < 11; ++i) {
            const float x = 60.0f + 80.0f * i;
            w.pos[10 + 3 * i] = {x, 426.0f};
            w.pos[11 + 3 * i] = {960.0f - x, 298.0f};
            w.pos[12 + 3 * i] = {x, 170.0f};
            for (int s = 10 + 3 * i; s < 13 + 3 * i; ++s) {
                w.scale[s] = 2.0f;
                w.alpha[s] = 0.0f;
                // Column i lights at frame 5i: 0, 5, ..., 50.
                w.work_b[s] = static_cast<float>(5 * i);
                w.work_c[s] = 4.0f;
                w.work_d[s] = 0.0f;
            }
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // the birds fly across and light the orbs
        if (w.frame > 119) {
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        for (int k = 0; k < 3; ++k) {
            w.pos[k].x += w.vel[k].x;
            w.pos[k].y += w.vel[k].y;
            // For the birds, work_b and work_c are the cell tick and the cell the draw reads. For
            // the orbs, work_b holds the light-up frame instead, so the two slot ranges must not
            // be stepped alike.
            StepCellTick(&w.work_b[k], &w.work_c[k], 4, 3, true);
        }
        {
            SeOncePerCall se;
            const float f = static_cast<float>(w.frame);
            for (int s = 10; s < 43; ++s) {
                // Orbs whose column frame has not come yet stay dark.
                if (w.work_b[s] > f) continue;
                // At +8 per call, an orb reaches the 255 cap on the 32nd call after it lights.
                w.alpha[s] = std::min(w.alpha[s] + 8.0f, 255.0f);
                // The sound plays only on the exact light-up frame. With three orbs per column,
                // the gate keeps it to one per call.
                if (w.work_b[s] == f) se.Play(71);
            }
        }
        w.frame += 1;
        return 1;
    case 2:  // the orbs swell and burst
        if (w.frame > 119) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        {
            SeOncePerCall se;
            for (int s = 10; s < 43; ++s) StepSwellingOrb(s, w.frame, 16.0f, 110, false, d, se);
        }
        w.frame += 1;
        return 1;
    case 3:
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx108DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // Each bird draws cell work_c of the three-cell hienbuyuu image, mirrored when work_d is 1.
    for (int k = 0; k < 3; ++k)
        DrawSlotRotated(k, FxImageHandle(FxImage{0, static_cast<int>(w.work_c[k]), hienbuyuu, 3}), 18, 0.0f,
                        static_cast<int>(w.work_d[k]) == 1 ? 1 : 0);
    for (int s = 10; s < 43; ++s) DrawSlotRotated(s, SkillGrSheetCell(kSheetTyuudama, 1), 18, w.angle[s], 0);
    EndEffectDraw();
}

void SkillFx108Load() { QueueOwnImage(hienbuyuu, "hienbuyuu.png", {3, 1, 3, 80, 64}); }
void SkillFx108Unload() { DeleteOwnImage(hienbuyuu); }

// ---- 109 ----

int SkillFx109Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        SetUpRayBurst({480.0f, 360.0f});
        for (int i = 0; i < 8; ++i) {
            // Pair i sits 80i to either side of the centre, with opposite vertical offsets 40
            // sin(i·π/6). For i = 0 both sit on the centre, i = 3 gives +40 and -40, and i = 6
            // gives 0 again.
            const float wave = static_cast<float>(40.0 * std::sin(i * kPi / 6));
            w.pos[100 + i] = {480.0f + 80.0f * i, 360.0f + wave};
            w.pos[108 + i] = {480.0f - 80.0f * i, 360.0f - wave};
            for (int s : {100 + i, 108 + i}) {
                w.scale[s] = 6.0f;
                w.work_b[s] = w.work_c[s] = 0.0f;
                // Pair i goes off at frame 10i of phase 2, so the last pair (i = 7) fires at frame
                // 70.
                w.work_d[s] = static_cast<float>(10 * i);
                w.alpha[s] = 0.0f;
            }
        }
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.pos[kBlastSecond] = {480.0f, 1158.0f};
        w.vel[kSlotTint] = {0.0f, -4.0f};
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {  // rays converge on the centre as the blast picture rises into view
        const int n = ++w.frame;
        if (n == 1) {
            PlaySe(41);
            d.user->pose = 1;
        }
        StepRayBurst(n);
        ScrollBlast();
        // 7.96875 × 32 = 255, so the picture is fully shown after 32 of the 60 calls.
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 7.96875f, 255.0f);
        if (n >= 60) {
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    }
    case 2:  // the explosions go off from the centre outwards
        // The phase runs frames 0-90, which is 91 calls.
        if (w.frame > 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        ScrollBlast();
        {
            SeOncePerCall se;
            const float f = static_cast<float>(w.frame);
            for (int s = 100; s < 116; ++s) {
                // Pairs whose frame has not come yet are skipped entirely.
                if (w.work_d[s] > f) continue;
                if (w.work_d[s] == f) {
                    w.alpha[s] = 255.0f;
                    se.Play(111);
                }
                // Once fired, the cell ticker runs without looping. When it reports the end, the
                // explosion is hidden, and a hidden one is not stepped again.
                if (w.alpha[s] > 0.0f && StepCellTick(&w.work_b[s], &w.work_c[s], 4, 6, false)) w.alpha[s] = 0.0f;
            }
        }
        w.frame += 1;
        return 1;
    case 3:
        ScrollBlast();
        // Same step as the fade-in: 32 calls take it from 255 to 0, while the picture keeps
        // scrolling.
        w.alpha[kSlotTint] -= 7.96875f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx109DrawBack(int side) { FxBackdropCopies(side, FxImage{0, 0, explosion, 1}, 2, 17, false); }

void SkillFx109DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawRayBurst(0, 16, 1, 1.0f, false);
    for (int s = 100; s < 116; ++s)
        DrawSlotRotated(s, SkillGrSheetCell(kSheetBakuhatsuS, static_cast<int>(w.work_c[s])), 18, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx109Load() { QueueOwnImage(explosion, "explosion.png", {0, 0, 0, 0, 0}); }
void SkillFx109Unload() { DeleteOwnImage(explosion); }

// ---- 110 ----

int SkillFx110Update(int side) { return EruptionUpdate(side, 80); }
void SkillFx110DrawBack(int side) { EruptionDrawBack(side); }

// ---- registration ----

namespace {
// Each row gives the effect number, then update, back draw, front draw, load and unload, with
// nullptr where an effect lacks a stage. 110 takes skill 1's front draw, and 107 loads nothing of
// its own.
constexpr SkillGrRow kRows[] = {
    {106, FxJavelinUpdate106, nullptr, FxJavelinDrawFront106, SkillFx106Load, SkillFx106Unload},
    {107, SkillFx107Update, nullptr, SkillFx107DrawFront, nullptr, nullptr},
    {108, SkillFx108Update, nullptr, SkillFx108DrawFront, SkillFx108Load, SkillFx108Unload},
    {109, SkillFx109Update, SkillFx109DrawBack, SkillFx109DrawFront, SkillFx109Load, SkillFx109Unload},
    {110, SkillFx110Update, SkillFx110DrawBack, SkillFx1DrawFront, nullptr, nullptr},
};
}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const SkillGrRow> FireEffects106To110() { return kRows; }
