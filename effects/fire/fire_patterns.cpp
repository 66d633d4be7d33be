// The shared fire patterns (see fire_patterns.h).
#include "effects/fire/fire_patterns.h"

#include <algorithm>
#include <cmath>

#include "app/geometry.h"
#include "effects/core/skill_gr_sheets.h"
#include "app/sound.h"
#include "kit/system.h"

#include "effects/core/effect_draw.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "kit/gfx.h"

// Opacity is truncated, so an alpha below 1 counts as hidden. A count of 0 returns false.
bool AnySlotVisible(int count) {
    for (int k = 0; k < count; ++k)
        if (TruncOpacity(skill_gr_work.alpha[k]) >= 1) return true;
    return false;
}

void SetUpShotsFromAbove(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The shots start 64 * su above the user and are aimed at the target.
    const Vec2 start{d.U().x, d.U().y - 64.0f * d.su()};
    const float a = AimFrom(start, d.T());
    for (int k = 0; k < 3; ++k) {
        w.pos[k] = start;
        w.work_a[k] = a;
        w.vel[k] = VectorFromAngle(a, 16.0f);
        // The sprite is turned a quarter turn back from the travel angle.
        w.angle[k] = static_cast<float>(a - kPi / 2);
        w.scale[k] = 3.0f;
        w.alpha[k] = 0.0f;
        // The launch frames are 1, 10 and 19.
        w.work_b[k] = static_cast<float>(1 + 9 * k);
    }
    PlaceClosedCircle(start);
}

// Shot 0 uses trail slots 6-8.
void ShiftShotTrail() { ShiftTrail(0, 6); }

void ShiftTrail(int shot, int trail) {
    SkillGrWork& w = skill_gr_work;
    // Copying the oldest entry first means no position is overwritten before it has been passed
    // on.
    w.pos[trail + 2] = w.pos[trail + 1];
    w.pos[trail + 1] = w.pos[trail];
    w.pos[trail] = w.pos[shot];
}

void SetUpLevelShotWithTrail(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    w.pos[0] = {d.U().x + 32.0f * d.su() * d.dir, d.T().y};
    w.pos[6] = w.pos[7] = w.pos[8] = w.pos[0];
    w.vel[0] = {46.0f * d.dir, 0.0f};
    w.angle[0] = static_cast<float>(d.dir * kPi / 2);
    w.scale[0] = 3.0f;
    w.alpha[0] = w.work_c[0] = w.work_d[0] = 0.0f;
    // A launch frame of 1 lets a caller counting from 1 light the shot on its first call.
    w.work_b[0] = 1.0f;
}

void StepShotWithTrail(const EffectDolls& d, int n, int launch_se) {
    SkillGrWork& w = skill_gr_work;
    SeOncePerCall se;
    ShiftShotTrail();
    if (static_cast<float>(n) >= w.work_b[0]) {
        if (w.work_c[0] == 0.0f) {
            w.pos[0].x += w.vel[0].x;
            w.pos[0].y += w.vel[0].y;
        }
        if (w.work_d[0] == 0.0f) {
            w.work_d[0] = 1.0f;
            w.alpha[0] = 255.0f;
            se.Play(launch_se);
        }
    }
    // The work_c test makes the strike happen once. Setting work_b[1] releases slot 1, and the
    // target takes pose 2 with sound 68.
    if (IsNearDoll(*d.target, w.pos[0].x, w.pos[0].y, 0.0) && w.work_c[0] == 0.0f) {
        w.work_c[0] = 1.0f;
        w.work_b[1] = 1.0f;
        se.Play(68);
        d.target->pose = 2;
    }
    // Only a struck shot fades, 16 a call. At 0, frame 255 ends the caller's loop.
    if (w.work_c[0] != 1.0f) return;
    w.alpha[0] -= 16.0f;
    if (w.alpha[0] < 0.0f) w.alpha[0] = 0.0f;
    if (w.alpha[0] == 0.0f) w.frame = 255;
}

void DrawShotWithTrail(int side, int handle) { DrawTrailedShot(0, 6, side, handle); }

void DrawTrailedShot(int shot, int trail, int side, int handle) {
    const SkillGrWork& w = skill_gr_work;
    const int opacity = TruncOpacity(w.alpha[shot]);
    if (opacity < 1) return;
    // Side 1 draws the image flipped.
    const int flip = side == 1 ? 1 : 0;
    KitSetBlendMode(18, opacity);
    KitDrawImageRotatedF(w.pos[shot].x, w.pos[shot].y, w.scale[shot], w.angle[shot], handle, 1, flip);
    // The trail copies fade with age. At opacity 255 they draw at 127, 63 and 42.
    const int divisor[3] = {2, 4, 6};
    for (int k = 0; k < 3; ++k) {
        KitSetBlendMode(18, opacity / divisor[k]);
        KitDrawImageRotatedF(w.pos[trail + k].x, w.pos[trail + k].y, w.scale[shot], w.angle[shot], handle, 1, flip);
    }
}

void SetUpRayBurst(Vec2 aim, int first) {
    SkillGrWork& w = skill_gr_work;
    for (int i = first; i < first + 16; ++i) {
        w.aux[i] = aim;
        const double a = KitRandom(360) * kPi / 180.0;
        // Each ray starts 244 from the aim point at a random whole-degree angle, pointing outward.
        w.pos[i] = {static_cast<float>(aim.x + 244.0 * std::cos(a)), static_cast<float>(aim.y + 244.0 * std::sin(a))};
        // A width factor from 10/42 up. For example, a draw of 32 gives exactly 1.
        w.work_b[i] = static_cast<float>(KitRandom(32) + 10) / 42.0f;
        w.work_c[i] = 0.0f;
        // The start frames are 1, 3, ..., 31 for the sixteen rays.
        w.work_d[i] = static_cast<float>(2 * (i - first) + 1);
        w.angle[i] = w.work_a[i] = std::atan2(w.pos[i].y - aim.y, w.pos[i].x - aim.x);
        w.scale[i] = 0.0f;
    }
}

void SetUpFallingRays(const EffectDolls& d, int first) {
    SkillGrWork& w = skill_gr_work;
    const float tx = d.T().x;
    for (int k = 0; k < 8; ++k) {
        // The rays fall in a band around the target's x, from y -32 toward the landing point (x,
        // 490) held in aux.
        const float x = tx + static_cast<float>(6 * KitRandom(48) - 144);
        w.pos[k] = {x, -32.0f};
        w.aux[k] = {x, 490.0f};
        w.work_b[k] = static_cast<float>(KitRandom(32) + 10) / 42.0f;
        w.work_c[k] = 0.0f;
        // One ray every four calls, offset by first.
        w.work_d[k] = static_cast<float>(4 * k + first);
        w.angle[k] = static_cast<float>(-kPi / 2);
        w.scale[k] = 0.0f;
        w.alpha[k] = 255.0f;
    }
}

void StepRayBurst(int n, int first) {
    // A ray moves only once its start frame is below n.
    for (int i = first; i < first + 16; ++i)
        if (skill_gr_work.work_d[i] < static_cast<float>(n)) StepRay(i);
}

// True only on the call the ray first reaches full length.
bool StepRay(int i) { return StepRayBy(i, 0.2f, 2.0f) == RayStep::kFull; }

// work_c is the ray's state. At 0 it grows by step until past full, then clamps and reports kFull.
// Any later call moves it to aux, marks it 2 and shrinks it; once below 0 it clamps and returns to
// 1, so later calls report kSpent again. With step 0.2 and full 2, growing takes about ten calls.
RayStep StepRayBy(int i, float step, float full) {
    SkillGrWork& w = skill_gr_work;
    if (w.work_c[i] == 0.0f) {
        w.scale[i] += step;
        if (w.scale[i] <= full) return RayStep::kGrowing;
        w.scale[i] = full;
        w.work_c[i] = 1.0f;
        return RayStep::kFull;
    }
    w.pos[i] = w.aux[i];
    w.work_c[i] = 2.0f;
    w.scale[i] -= step;
    if (w.scale[i] >= 0.0f) return RayStep::kRetracting;
    w.scale[i] = 0.0f;
    w.work_c[i] = 1.0f;
    return RayStep::kSpent;
}

void DrawRayBurst(int first, int count, int laser_cell, float x_factor, bool alpha_test) {
    const SkillGrWork& w = skill_gr_work;
    const int handle = SkillGrSheetCell(kSheetLaser, laser_cell);
    KitSetBlendMode(18, 255);
    for (int i = first; i < first + count; ++i) {
        if (alpha_test && TruncOpacity(w.alpha[i]) < 1) continue;
        // While retracting (work_c 2), the ray pivots at x 0 instead of 122, so it shrinks from
        // its other end.
        const float pivot_x = w.work_c[i] == 2.0f ? 0.0f : 122.0f;
        // Length follows scale * x_factor and width follows work_b * scale, so a ray at scale 0
        // draws nothing.
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, pivot_x, 5.0f, w.scale[i] * x_factor, w.work_b[i] * w.scale[i],
                                 w.angle[i], handle, 1, 0);
    }
}

void SetUpEruption(int slot) {
    SkillGrWork& w = skill_gr_work;
    // The x is set later by StartEruption. 340 is the ground row for eruptions.
    w.pos[slot] = {0.0f, 340.0f};
    w.scale[slot] = 4.0f;
    w.alpha[slot] = w.work_b[slot] = w.work_c[slot] = w.work_d[slot] = 0.0f;
}

void StartEruption(int slot, float x) {
    SkillGrWork& w = skill_gr_work;
    // Only the first start takes effect, so repeated calls do not move a running eruption.
    if (w.work_b[slot] != 0.0f) return;
    w.work_b[slot] = 1.0f;
    w.pos[slot].x = x;
}

bool StepEruption(int slot, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    // The step after a start only lights the eruption and plays sound 75. Cells begin advancing on
    // the following call.
    if (w.work_b[slot] == 1.0f) {
        w.work_b[slot] = 2.0f;
        w.alpha[slot] = 255.0f;
        se.Play(75);
        return false;
    }
    // Nothing runs before a start or after cell 7.
    if (w.work_b[slot] != 2.0f || w.work_d[slot] >= 7.0f) return false;
    // True only on the call the cells run out. The eruption is hidden then, so callers can strike
    // on it.
    if (!StepCellTick(&w.work_c[slot], &w.work_d[slot], 4, 7, false)) return false;
    w.alpha[slot] = 0.0f;
    return true;
}

void DrawEruption(int slot) {
    DrawSlotRotated(slot, SkillGrSheetCell(kSheetFunka, static_cast<int>(skill_gr_work.work_d[slot])), 18, 0.0f, 0);
}

void RaiseBackTint() {
    float& a = skill_gr_work.alpha[kSlotTint];
    // 6.375 a call reaches the cap of 102 in sixteen calls.
    a = std::min(a + 6.375f, 102.0f);
}

// True once the tint reaches 0. From 102 that takes sixteen calls.
bool LowerBackTint() {
    float& a = skill_gr_work.alpha[kSlotTint];
    a -= 6.375f;
    if (a > 0.0f) return false;
    a = 0.0f;
    return true;
}

void StepFlameLoop(float* timer, float* cell, float first) {
    *timer += 1.0f;
    // Every fourth call advances the cell through first, first + 1 and first + 2, then wraps.
    if (*timer < 4.0f) return;
    *timer = 0.0f;
    *cell += 1.0f;
    if (*cell >= first + 3.0f) *cell = first;
}

void TurnRingFlame(int s, Vec2 centre, float radius, float dir) {
    SkillGrWork& w = skill_gr_work;
    // 0.02 * pi a call makes a full turn in 100 calls. The sign of dir sets the direction.
    w.work_a[s] = static_cast<float>(w.work_a[s] + 0.02 * kPi * dir);
    // vel holds the offset from the centre, not a velocity, here.
    w.vel[s] = {radius * std::cos(w.work_a[s]), radius * std::sin(w.work_a[s])};
    w.pos[s] = {centre.x + w.vel[s].x, centre.y + w.vel[s].y};
}

void PlaceCirclingFlame(int k, float angle, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 t = d.T();
    w.work_a[k] = angle;
    // The ellipse is 32 * st wide and 8 * st tall, four times wider than high.
    w.pos[k] = {static_cast<float>(t.x + 32.0f * d.st() * std::cos(static_cast<double>(angle))),
                static_cast<float>(t.y + 8.0f * d.st() * std::sin(static_cast<double>(angle)))};
    w.scale[k] = 4.0f;
    w.angle[k] = w.alpha[k] = 0.0f;
    w.work_b[k] = w.work_d[k] = w.work_f[k] = 0.0f;
}

void OrbitCirclingFlame(int k, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    StepEllipseOrbit(&w.pos[k], d.T(), 32.0f * d.st(), 8.0f * d.st(), &w.work_a[k], &w.work_b[k], kPi / 20 * d.dir);
}

void StepCirclingFlameCell(int k) {
    SkillGrWork& w = skill_gr_work;
    // Cells advance only while the flame is visible.
    if (w.alpha[k] > 0.0f) StepCellTick(&w.work_d[k], &w.work_f[k], 4, 3, true);
}

int CirclingFlamesUpdate(int side, int count, void (*set_up)(const EffectDolls&), int strike_se, bool cells) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        set_up(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the flames light up around the target
        // Frames 0-15 are sixteen calls, and 16 * 15.9375 is exactly 255.
        if (w.frame <= 15) {
            d.user->pose = 1;
            for (int k = 0; k < count; ++k) {
                w.alpha[k] = std::min(w.alpha[k] + 15.9375f, 255.0f);
                if (cells) StepCirclingFlameCell(k);
            }
            w.frame += 1;
            return 1;
        }
        // One strike sound and target pose for the whole ring, not one per flame.
        PlaySe(strike_se);
        d.target->pose = 2;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:  // and circle it
        // Pre-incrementing gives 89 orbit calls before the fade.
        if (++w.frame < 90) {
            for (int k = 0; k < count; ++k) {
                OrbitCirclingFlame(k, d);
                if (cells) StepCirclingFlameCell(k);
            }
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:  // then die down
        if (w.frame <= 15) {
            for (int k = 0; k < count; ++k) {
                w.alpha[k] = std::max(w.alpha[k] - 15.9375f, 0.0f);
                if (cells) StepCirclingFlameCell(k);
            }
            w.frame += 1;
            return 1;
        }
        // Sets 0 explicitly so no flame is left faintly visible.
        for (int k = 0; k < count; ++k) w.alpha[k] = 0.0f;
        d.user->pose = 0;
        w.frame = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SetUpSwellingOrbsAroundTarget(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 t = d.T();
    for (int k = 0; k < 16; ++k) {
        // The orbs use slots 100-115, clear of the low slots the other patterns use.
        const int s = 100 + k;
        const float x = static_cast<float>(KitRandom(32) - 16) * d.st();
        const float y = static_cast<float>(KitRandom(32) - 16) * d.st();
        w.pos[s] = {t.x + x, t.y + y};
        w.alpha[s] = w.scale[s] = 0.0f;
        // The start frames are 0, 5, ..., 75. work_c is the divisor of 8 that sets swell and fade
        // speed.
        w.work_b[s] = static_cast<float>(5 * k);
        w.work_c[s] = 8.0f;
        w.work_d[s] = 0.0f;
    }
}

void StepSwellingOrbsAroundTarget(const EffectDolls& d) {
    SeOncePerCall se;
    // A limit of 8, start sound 110, and fading in.
    for (int s = 100; s < 116; ++s) StepSwellingOrb(s, skill_gr_work.frame, 8.0f, 110, true, d, se);
}

void DrawSwellingOrbsAroundTarget() {
    for (int s = 100; s < 116; ++s) DrawSlotRotated(s, SkillGrSheetCell(kSheetOodama, 1), 18, 0.0f, 0);
}

// Growth is 1 / divisor a call. With divisor 8, alpha rises by 31.875 a call while scale is at
// most 1. The scale is exactly 8 after 64 steps, so only the 65th passes the limit. The orb then
// fades out over eight calls and strikes once, guarded by work_d. An orb starting at frame 75
// strikes at frame 139 and is gone by 146.
void StepSwellingOrb(int s, int frame, float limit, int start_se, bool fade_in, const EffectDolls& d,
                     SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    const float divisor = w.work_c[s];
    const float f = static_cast<float>(frame);
    if (f >= w.work_b[s]) {
        w.scale[s] += 1.0f / divisor;
        if (f == w.work_b[s]) se.Play(start_se);
    }
    if (fade_in && w.scale[s] <= 1.0f) w.alpha[s] = std::min(w.alpha[s] + 255.0f / divisor, 255.0f);
    if (w.scale[s] > limit) {
        w.alpha[s] = std::max(w.alpha[s] - 255.0f / divisor, 0.0f);
        if (w.work_d[s] == 0.0f) {
            w.work_d[s] = 1.0f;
            se.Play(68);
            d.target->pose = 2;
        }
    }
}
