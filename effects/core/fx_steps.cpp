// The small shared steps of the skill effects (see fx_steps.h).
#include "effects/core/fx_steps.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_placing.h"
#include "battle/battle_screen.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"

void StepCircleOpen(int side, int calls, float step, float cap) {
    SkillGrWork& w = skill_gr_work;
    // The pose changes only on the first call, detected by frame still being 0 before its
    // increment.
    if (w.frame++ == 0) EffectDolls(side).user->pose = 1;
    // With step 3 and cap 32 (su 1), the scale reaches 30 after 10 calls and is held at 32 from
    // the 11th; the 16th call moves to phase 2.
    w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + step, cap);
    w.work_c[kSlotCircle] += 1.0f;
    if (w.frame >= calls) {
        w.phase = 2;
        w.frame = 0;
    }
}

// Returns true only on the call that empties the circle: from 32 at 3 a call, that is the 11th
// call. The pose is reset on every call.
bool StepCircleClose(int side, float step, int hidden_slots) {
    SkillGrWork& w = skill_gr_work;
    w.work_c[kSlotCircle] += 1.0f;
    w.scale[kSlotCircle] -= step;
    EffectDolls(side).user->pose = 0;
    if (w.scale[kSlotCircle] > 0.0f) return false;
    w.scale[kSlotCircle] = 0.0f;
    // The first hidden_slots slots are hidden as the circle closes.
    for (int i = 0; i < hidden_slots; ++i) w.alpha[i] = 0.0f;
    w.phase = 4;
    return true;
}

int StepFrontCircleStages(int side) {
    const EffectDolls d(side);
    // Phases 0 and 2 belong to the caller; here they only return 1.
    switch (skill_gr_work.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The cell advances every `ticks` calls, and the function returns true once the cell reaches
// `cells`. With ticks 4 and cells 3 that happens on call 12. wrap then sets the cell back to 0;
// without wrap the cell stays past the end, and each later cell step also returns true.
bool StepCellTick(float* tick, float* cell, int ticks, int cells, bool wrap) {
    *tick += 1.0f;
    if (*tick < static_cast<float>(ticks)) return false;
    *tick = 0.0f;
    *cell += 1.0f;
    if (*cell < static_cast<float>(cells)) return false;
    if (wrap) *cell = 0.0f;
    return true;
}

void MoveFromLaunch(int slot, int frame, int launch, int launch_se, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    // Movement starts on the launch frame itself, but the show and the SE happen only on that
    // exact frame.
    if (frame < launch) return;
    w.pos[slot].x += w.vel[slot].x;
    w.pos[slot].y += w.vel[slot].y;
    if (frame != launch) return;
    w.alpha[slot] = 255.0f;
    se.Play(launch_se);
}

void StepSlot(int slot) {
    SkillGrWork& w = skill_gr_work;
    w.pos[slot].x += w.vel[slot].x;
    w.pos[slot].y += w.vel[slot].y;
}

bool HitOnce(int slot, float* flag, const EffectDolls& dolls, SeOncePerCall& se) {
    const SkillGrWork& w = skill_gr_work;
    // The flag makes the hit count only once; later contacts return false.
    if (!IsNearDoll(*dolls.target, w.pos[slot].x, w.pos[slot].y, 0.0) || *flag != 0.0f) return false;
    *flag = 1.0f;
    se.Play(68);
    dolls.target->pose = 2;
    return true;
}

void StepTimedVolley(int count, int launch_se, const EffectDolls& dolls, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < count; ++i) {
        const int launch = static_cast<int>(w.work_b[i]);
        if (w.frame < launch) continue;  // not launched: neither moves nor hits
        if (w.frame == launch) {
            w.alpha[i] = 255.0f;
            // work_f[0] lets the launch SE play once per volley, even when several slots launch
            // together.
            if (w.work_f[0] == 0.0f) {
                PlaySe(launch_se);
                w.work_f[0] = 1.0f;
            }
        }
        StepSlot(i);
        // work_c[0] is one flag shared by all slots, so only the volley's first hit counts.
        HitOnce(i, &w.work_c[0], dolls, se);
    }
}

int StepStoppingShots(int count, int launch_se, bool release_next, const EffectDolls& dolls, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    int hits = 0;
    bool all_hidden = true;
    for (int i = 0; i < count; ++i) {
        if (w.frame >= static_cast<int>(w.work_b[i])) {
            // A shot that has hit stays where it struck.
            if (w.work_c[i] == 0.0f) StepSlot(i);
            // work_d marks a shot as shown, so its SE plays only once.
            if (w.work_d[i] == 0.0f) {
                w.work_d[i] = 1.0f;
                w.alpha[i] = 255.0f;
                se.Play(launch_se);
            }
        }
        if (HitOnce(i, &w.work_c[i], dolls, se)) {
            ++hits;
            if (release_next && i + 1 < count) w.work_b[i + 1] = 1.0f;  // a waiting shot goes in this very call
        }
        // A hit shot fades by 16 a call and is gone on the 16th call from 255.
        if (w.work_c[i] != 0.0f) w.alpha[i] = std::max(w.alpha[i] - 16.0f, 0.0f);
        all_hidden = all_hidden && w.alpha[i] == 0.0f;
    }
    // Unlaunched shots also have alpha 0. Setting frame to 255 lets a caller's frame limit, such
    // as 90, end the shots on the next call.
    w.frame = all_hidden ? 255 : w.frame + 1;
    return hits;
}

// `rows` are vertical offsets from the target's height; the shots fly level at 46 px a call in the
// facing direction.
int StoppingShotsFromFrontUpdate(int side, const float (&rows)[3], int launch_se, bool release_next) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const float x = d.U().x + 32.0f * su * d.dir;
        const float ty = d.T().y;
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = {x, ty + rows[i]};
            w.vel[i] = {46.0f * d.dir, 0.0f};
            w.angle[i] = static_cast<float>(d.dir * kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Launch frames are 0, 10 and 20.
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        PlaceClosedCircle({x, ty});
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 2: {
        if (w.frame >= 90) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        StepStoppingShots(3, launch_se, release_next, d, se);
        return 1;
    }
    case 3:
        // No slots are hidden here, because the shots fade themselves after hitting.
        StepCircleClose(side, 3.0f * su, 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Returns true on the call that empties the strength; that call also resets the pose and ends the
// effect with phase 4.
bool StepFadeToEnd(float* strength, float step, int side) {
    *strength -= step;
    if (*strength > 0.0f) return false;
    *strength = 0.0f;
    EffectDolls(side).user->pose = 0;
    skill_gr_work.phase = 4;
    return true;
}

bool SpendOnHit(int slot, const EffectDolls& dolls, double extra, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    // alpha 0 means the slot is not shown or is already spent; `extra` is passed to IsNearDoll
    // along with the position.
    if (!IsNearDoll(*dolls.target, w.pos[slot].x, w.pos[slot].y, extra) || w.alpha[slot] == 0.0f) return false;
    w.alpha[slot] = 0.0f;
    se.Play(68);
    dolls.target->pose = 2;
    return true;
}

// m runs 0, 0, 1, 1 as counter climbs, so the offset is −a/2 for two calls and then +a/2: with a =
// 2 that gives −1, −1, +1, +1. Returns true when the amplitude went below 0 on this call, which
// keeps happening once it is 0.
bool StepScreenShake(float* amplitude, int counter) {
    *amplitude -= 0.2f;
    const bool floored = *amplitude < 0.0f;
    if (floored) *amplitude = 0.0f;
    const float a = *amplitude;
    const int m = (counter / 2) % 2;
    shake_offset.y = a * static_cast<float>(m) - a / 2.0f;
    return floored;
}

void StepEllipseOrbit(Vec2* point, Vec2 centre, float rx, float ry, float* angle, float* layer, double step) {
    const double a = *angle;
    // The point uses the angle from before this call's step.
    point->x = static_cast<float>(centre.x + rx * std::cos(a));
    point->y = static_cast<float>(centre.y + ry * std::sin(a));
    // An angle of exactly 0 leaves the layer unchanged.
    if (*angle > 0.0f) *layer = 0.0f;
    if (*angle < 0.0f) *layer = 1.0f;
    *angle = static_cast<float>(*angle - step);
    // The angle is kept within -π to π after each step.
    if (*angle > kPi) *angle = static_cast<float>(*angle - 2.0 * kPi);
    if (*angle < -kPi) *angle = static_cast<float>(*angle + 2.0 * kPi);
}

bool IsTrailingPointOffScreen(int slot, int steps) {
    const SkillGrWork& w = skill_gr_work;
    const float k = static_cast<float>(steps);
    // For example, pos (700, 100), vel (10, 0) and steps 5 give the trail point (650, 100).
    const Vec2 trail{w.pos[slot].x - k * w.vel[slot].x, w.pos[slot].y - k * w.vel[slot].y};
    return !PointInRect(Rect{0, 0, kScreenSize.w, kScreenSize.h}, trail);
}

bool StepFlash() {
    SkillGrWork& w = skill_gr_work;
    // Calls 1-12 hold full alpha, with SE 88 on the first. Calls 13-22 drop alpha by 24 a call
    // down to 15. Call 23 clamps alpha to 0 and sets the counter to 13. Each later call adds 1, so
    // the counter reaches 37 and true is returned on call 47.
    if (w.work_b[0] < 12.0f) {
        w.alpha[0] = 255.0f;
        if (w.work_b[0] == 0.0f) PlaySe(88);
        w.work_b[0] += 1.0f;
        return false;
    }
    w.alpha[0] -= 24.0f;
    if (w.alpha[0] < 0.0f) {
        w.alpha[0] = 0.0f;
        w.work_b[0] += 1.0f;
    }
    return w.work_b[0] > 36.0f;
}

void DrawFlash(int base) {
    const SkillGrWork& w = skill_gr_work;
    if (w.work_b[0] < 12.0f) {
        // Counts 0-3 give base, 4-7 give base + 1 and 8-11 give base + 2.
        const int cell = base + static_cast<int>(0.25f * w.work_b[0]);
        DrawSlotAtOpacity(0, SkillGrSheetCell(kSheetBale, cell), 18, TruncOpacity(w.alpha[0]), 0.0f, 0);
    } else {
        // After the hold, the last cell fades under the float test.
        DrawSlotRotatedFloatTest(0, SkillGrSheetCell(kSheetBale, base + 2), 18, 0.0f, 0);
    }
}
