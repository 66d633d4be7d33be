// The effects of basic skills 17-22 and the shared beam pieces (see skill_fx_17_22.h).
#include "effects/basic/skill_fx_17_22.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Ground line for the bomb's bounce in skill 18, and the base height that skill 20 scatters its
// orbs above.
constexpr float kGround = 490.0f;
// Slots 100-103 hold the beam's muzzle and head and the two anger marks. Skill 18 reuses slots
// 100-107 for its explosions, and skill 20 uses work_b[100] as its flight counter.
constexpr int kMuzzle = 100;
constexpr int kHead = 101;
constexpr int kMarkBack = 102;
constexpr int kMarkFront = 103;
// Slot of the concentration lines of skill 17; its work_b is the blink counter.
constexpr int kLines = 1002;

int punpun[1];

// The concentration lines blink: shown at count 0 of every 8, hidden at 4.
void BlinkLines() {
    SkillGrWork& w = skill_gr_work;
    // Alpha changes only at counts 0 and 4 and holds in between, so the lines stay shown for four
    // calls and hidden for four.
    const int c = static_cast<int>(w.work_b[kLines]) % 8;
    if (c == 0) w.alpha[kLines] = 255.0f;
    if (c == 4) w.alpha[kLines] = 0.0f;
    // Skill 17 sets this counter to 0 at setup and again on closing, so each run's first blink
    // call shows the lines.
    w.work_b[kLines] += 1.0f;
}

}  // namespace

// ---- The beam pieces ----

// The muzzle winds down by 0.1875 a call; once it is gone the stage ends on the next call.
void ShrinkMuzzle() {
    SkillGrWork& w = skill_gr_work;
    // From a cap of 6 the scale reaches 0 after 32 calls, and the 33rd call goes below 0, clamps
    // and ends the stage. From skill 21's cap of 3 this takes 17 calls.
    w.scale[kMuzzle] -= 0.1875f;
    if (w.scale[kMuzzle] < 0.0f) {
        w.scale[kMuzzle] = 0.0f;
        // A frame of 1024 makes the next phase-2 call see n of at least 240, which sends skills
        // 17, 19 and 21 to phase 3 without waiting out the 240 calls.
        w.frame = 1024;
    }
}

// Adds 0.1875 a call up to `cap`: a cap of 6 is reached after 32 calls and a cap of 3 after 16.
// Skill 19 grows its muzzle for only 29 calls, so it stops at 5.4375.
void GrowMuzzle(float cap) { skill_gr_work.scale[kMuzzle] = std::min(skill_gr_work.scale[kMuzzle] + 0.1875f, cap); }

void SetUpBeamMuzzle(Vec2 at, float dir) {
    // Muzzle and head start at the same point. The head moves 64 pixels a call in the facing
    // direction once StepBeamHead runs, and until then its zero alpha keeps DrawBeam to the muzzle
    // end alone.
    SkillGrWork& w = skill_gr_work;
    w.pos[kMuzzle] = w.pos[kHead] = at;
    w.scale[kMuzzle] = w.work_b[kMuzzle] = w.work_c[kMuzzle] = 0.0f;
    w.vel[kHead] = {64.0f * dir, 0.0f};
    w.alpha[kHead] = w.scale[kHead] = w.work_b[kHead] = w.work_c[kHead] = 0.0f;
}

void PulseBeamMuzzle(int slot) {
    // work_b is the width factor and work_c its direction (0 falling, 1 rising); it swings by 0.02
    // a call between 0.95 and 1.0. From the 0 set by SetUpBeamMuzzle, the first call falls below
    // 0.95, clamps there and turns upward.
    SkillGrWork& w = skill_gr_work;
    w.work_b[slot] += w.work_c[slot] == 0.0f ? -0.02f : 0.02f;
    if (w.work_b[slot] < 0.95f) {
        w.work_b[slot] = 0.95f;
        w.work_c[slot] = 1.0f;
    } else if (w.work_b[slot] > 1.0f) {
        w.work_b[slot] = 1.0f;
        w.work_c[slot] = 0.0f;
    }
}

void StepBeamStreaks(int n) { StepRayBurst(n); }

void StepBeamHead(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // Alpha is set to 255 on every step, and this is what lets DrawBeam draw the head and the
    // body.
    w.alpha[kHead] = 255.0f;
    w.pos[kHead].x += w.vel[kHead].x;
    w.pos[kHead].y += w.vel[kHead].y;
    // work_b[kHead] latches after the first contact, so the target takes its hit pose once while
    // the head keeps flying on through.
    if (IsNearDoll(*d.target, w.pos[kHead].x, w.pos[kHead].y, 0.0) && w.work_b[kHead] == 0.0f) {
        d.target->pose = 2;
        w.work_b[kHead] = 1.0f;
    }
}

void DrawBeamStreaks() { DrawRayBurst(0, 16, 5, 1.0f, false); }

void DrawBeam(int cell, int blend) {
    const SkillGrWork& w = skill_gr_work;
    // The width is the pulse factor times the muzzle scale, so the beam grows, breathes and
    // shrinks as GrowMuzzle, PulseBeamMuzzle and ShrinkMuzzle change those two values.
    const float width = w.work_b[kMuzzle] * w.scale[kMuzzle];
    const int end = SkillGrSheetCell(kSheetBeamEnd, cell);
    KitSetBlendMode(blend, 255);
    KitDrawImageRotatedF(w.pos[kMuzzle].x, w.pos[kMuzzle].y, width, 0.0, end, 1, 0);
    if (!(w.alpha[kHead] > 0.0f)) return;
    KitDrawImageRotatedF(w.pos[kHead].x, w.pos[kHead].y, width, 0.0, end, 1, 0);
    // The body pivots at the muzzle and is stretched by the horizontal gap to the head divided by
    // 16; for example, a gap of 640 pixels gives 40.
    KitDrawImagePivotScaledF(w.pos[kMuzzle].x, w.pos[kMuzzle].y, 32.0f, 16.0f, 0.8f * width,
                             (w.pos[kHead].x - w.pos[kMuzzle].x) / 16.0f, kPi / 2, SkillGrSheetCell(kSheetBeam, cell), 1,
                             0);
}

void SetUpAngerMarks(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 u = d.U();
    const float su = d.su();
    // Each mark sits 24*su above the user, one 24*su behind and one 24*su in front along dir. Both
    // stay hidden and unscaled until PulseAngerMarks runs.
    w.pos[kMarkBack] = {u.x - 24.0f * su * d.dir, u.y - 24.0f * su};
    w.pos[kMarkFront] = {u.x + 24.0f * su * d.dir, u.y - 24.0f * su};
    w.alpha[kMarkBack] = w.scale[kMarkBack] = w.alpha[kMarkFront] = w.scale[kMarkFront] = 0.0f;
}

void PulseAngerMarks(int n, float su) {
    SkillGrWork& w = skill_gr_work;
    // n is phase 1's call count. The marks show from call 1; call 16 sets the same value again.
    if (n == 1 || n == 16) w.alpha[kMarkBack] = w.alpha[kMarkFront] = 255.0f;
    // The scale restarts every 16 calls, so it grows to 15/16 of su twice (calls 1-15 and 16-31);
    // for example, su 1 at n 8 gives 0.5. From call 32 on it stays at 15/16 su until the marks
    // hide after call 40.
    if (n < 32) w.scale[kMarkBack] = w.scale[kMarkFront] = su * static_cast<float>(n % 16) / 16.0f;
    if (n > 40) w.alpha[kMarkBack] = w.alpha[kMarkFront] = 0.0f;
}

void DrawAngerMarks(int side) {
    // The two marks take opposite values of the last argument, and the values swap when side is 1.
    DrawSlotRotated(kMarkBack, punpun[0], 17, 0.0f, side != 1 ? 1 : 0);
    DrawSlotRotated(kMarkFront, punpun[0], 17, 0.0f, side == 1 ? 1 : 0);
}

// ---- 17 ----

int SkillFx17Update(int side) {
    // Returns 1 while the effect runs and 0 once phase 4 is reached; phase 0 only sets up and then
    // returns.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        // The beam leaves 32*su+64 pixels in front of the user at the target's height, while the
        // magic circle sits 32*su in front at that same height.
        const Vec2 charge{u.x + (32.0f * su + 64.0f) * d.dir, d.T().y};
        SetUpRayBurst(charge);
        SetUpBeamMuzzle(charge, d.dir);
        SetUpAngerMarks(d);
        // The flash tints the user red; its opacity climbs in phase 1 and falls back in phase 3.
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 0, 0));
        d.user->flash1_opacity = 0.0f;
        w.pos[kSlotCircle] = {u.x + 32.0f * su * d.dir, d.T().y};
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        w.alpha[kSlotTint] = 0.0f;
        w.pos[kLines] = {480.0f, 278.0f};
        w.scale[kLines] = 4.0f;
        w.alpha[kLines] = w.work_b[kLines] = 0.0f;
        return 1;
    }
    case 1: {  // the user flares up: two anger marks pop, the screen darkens, the circle opens
        // The frame counts this phase's calls from 1, and the phase lasts 76 calls.
        const int n = w.frame + 1;
        w.frame = n;
        if (n == 1) {
            d.user->pose = 1;
            PlaySe(68);
        }
        PulseAngerMarks(n, su);
        // The tint reaches 64 and the flash reaches 128 after 16 calls. The circle reaches 256
        // after 11 calls (24*11 = 264, capped).
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        d.user->flash1_opacity = std::min(d.user->flash1_opacity + 8.0f, 128.0f);
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 24.0f, 256.0f);
        w.work_c[kSlotCircle] += 1.0f;
        if (n > 75) {
            w.scale[kSlotCircle] = 256.0f;
            d.user->pose = 1;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    }
    case 2: {
        const int n = w.frame + 1;
        w.frame = n;
        if (n >= 240) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        PulseBeamMuzzle();
        // Calls 1-59 gather the streaks, and the muzzle reaches its cap of 6 at call 32.
        if (n < 60) {  // the streaks gather
            if (n == 1) PlaySe(74);
            StepBeamStreaks(n);
            GrowMuzzle(6.0f);
        } else if (n < 160) {  // the beam, with the user thrown back by it
            if (n == 60) PlaySe(73);
            // The user slides back by su a call down to -5*su, which takes 5 calls, and phase 3
            // brings it back. U() is read again after the slide so that the muzzle and circle
            // follow the moved user.
            d.user->slide_x = std::max(d.user->slide_x - su, -5.0f * su);
            const Vec2 at = d.U();
            w.pos[kMuzzle].x = at.x + (32.0f * su + 64.0f) * d.dir;
            w.pos[kSlotCircle].x = at.x + 32.0f * su * d.dir;
            StepBeamHead(d);
            BlinkLines();
        } else {
            // From call 160 the muzzle shrinks from 6 and empties on call 192. The next call, with
            // frame at 1024, leaves for phase 3.
            BlinkLines();
            ShrinkMuzzle();
        }
        return 1;
    }
    case 3:  // 16 calls of closing
        // Over these 16 calls the circle drops from 256 to 0 after 11 calls, while the flash (from
        // 128) and the tint (from 64) reach 0 exactly on the 16th. The slide recovers su per call,
        // and all values are then set to their resting states anyway.
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 24.0f, 0.0f);
        d.user->slide_x = std::min(d.user->slide_x + su, 0.0f);
        d.user->flash1_opacity = std::max(d.user->flash1_opacity - 8.0f, 0.0f);
        w.alpha[kSlotTint] -= 4.0f;
        BlinkLines();
        w.frame += 1;
        if (w.frame < 16) return 1;
        w.frame = 0;
        w.scale[kSlotCircle] = 0.0f;
        d.user->pose = 0;
        w.alpha[kSlotTint] = 0.0f;
        w.work_b[kLines] = 0.0f;
        d.user->flash1_opacity = 0.0f;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    // Any other phase value reports the effect as still running and changes nothing.
    default:
        return 1;
    }
}

void SkillFx17DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The draw order sets the layering: tint first, then circle, marks, streaks and beam, with the
    // concentration lines on top.
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 0}, false);
    DrawAngerMarks(side);
    DrawBeamStreaks();
    DrawBeam(12);
    // The lines are drawn only during the shown half of their blink.
    if (w.alpha[kLines] > 0.0f)
        DrawSlotRotated(kLines, SkillGrSheetCell(kSheetSyuutyuusen1, 0), 17, 0.0f, side == 1 ? 1 : 0);
    EndEffectDraw();
}

// The anger-mark image exists only between Load and Unload, and DrawAngerMarks reads it on every
// front draw of skill 17.
void SkillFx17Load() { QueueOwnImage(punpun, "punpun.png", {0, 0, 0, 0, 0}); }
void SkillFx17Unload() { DeleteOwnImage(punpun); }

// ---- 18 ----

int SkillFx18Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    const Vec2 t = d.T();
    switch (w.phase) {
    case 0:
        // The bomb starts 32*su in front of the user, and aux keeps that starting point.
        w.pos[0] = w.aux[0] = {u.x + 32.0f * d.su() * d.dir, u.y};
        // The velocity covers the gap to the target in 32 calls, with 16 extra upward. With
        // gravity of 1 a call, the drop over 32 calls adds 0+1+...+31 = 496 against the 512 taken
        // off, which leaves the bomb 16 pixels above the target if it has not bounced.
        w.vel[0] = {(t.x - w.pos[0].x) / 32.0f, (t.y - w.pos[0].y) / 32.0f - 16.0f};
        w.angle[0] = static_cast<float>(kPi / 2);
        w.scale[0] = 6.0f;
        w.alpha[0] = 0.0f;
        // work_b is the call on which the bomb launches, work_c latches its hit, and work_d counts
        // its flight calls.
        w.work_b[0] = 1.0f;
        w.work_c[0] = w.work_d[0] = 0.0f;
        for (int k = 0; k < 8; ++k) {
            const int s = 100 + k;
            // Eight explosions scatter around the target, with the spread scaled by st.
            const float x = static_cast<float>(KitRandom(32) - 16) * d.st();
            const float y = static_cast<float>(KitRandom(32) - 16) * d.st();
            w.pos[s] = {t.x + x, t.y + y};
            w.alpha[s] = 0.0f;
            w.scale[s] = 4.0f;
            // Explosion k waits 5*k calls after the hit (0 to 35). work_c counts calls since the
            // hit, work_d counts calls within a cell, and work_f holds the cell.
            w.work_b[s] = static_cast<float>(5 * k);
            w.work_c[s] = w.work_d[s] = w.work_f[s] = 0.0f;
        }
        w.pos[kSlotCircle] = {u.x + 32.0f * d.su() * d.dir, u.y};
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {  // the bomb is lobbed, bounces, and its hit sets off a chain of explosions
        const int n = w.frame + 1;
        // The phase ends after 239 calls, or earlier once the bomb is off screen and no explosion
        // shows.
        if (n > 239) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        w.frame = n;
        bool launched = false;
        // The bomb moves from the launch call on, and it keeps moving after the hit hides it.
        if (static_cast<float>(n) >= w.work_b[0]) {
            if (static_cast<float>(n) == w.work_b[0]) {
                w.alpha[0] = 255.0f;
                PlaySe(102);
                launched = true;
            }
            w.pos[0].x += w.vel[0].x;
            w.pos[0].y += w.vel[0].y;
            w.vel[0].y += 1.0f;
            w.work_d[0] += 1.0f;
        }
        if (w.pos[0].y > kGround) {
            w.pos[0].y = kGround;
            // The bounce reverses and damps the fall; for example, a vy of 20 becomes -16.
            w.vel[0].y = -0.8f * w.vel[0].y;
        }
        // work_c[0] latches the hit, so the hide, the sound and the hit pose happen only once.
        if (IsNearDoll(*d.target, w.pos[0].x, w.pos[0].y, 0.0) && w.work_c[0] == 0.0f) {
            w.alpha[0] = 0.0f;
            w.work_c[0] = 1.0f;
            PlaySe(68);
            d.target->pose = 2;
        }
        bool any_visible = false;
        if (w.work_c[0] == 1.0f) {
            // At most one explosion sound plays per call, and none plays on the launch call.
            bool boomed = launched;  // the explosion sound yields to the launch
            for (int s = 100; s < 108; ++s) {
                if (w.work_b[s] > w.work_c[s]) continue;
                // Slot 100, with a delay of 0, goes off on the hit call itself, because the
                // counters start at 0 and are raised only after this loop.
                if (w.work_b[s] == w.work_c[s]) {
                    w.alpha[s] = 255.0f;
                    if (!boomed) PlaySe(110);
                    boomed = true;
                }
                if (w.alpha[s] > 0.0f) {
                    w.work_d[s] += 1.0f;
                    // The cell advances every 4 calls, and after 6 cells (24 calls) the explosion
                    // hides.
                    if (w.work_d[s] >= 4.0f) {
                        w.work_f[s] += 1.0f;
                        w.work_d[s] = 0.0f;
                    }
                    if (w.work_f[s] >= 6.0f) w.alpha[s] = 0.0f;
                }
            }
            for (int s = 100; s < 108; ++s) w.work_c[s] += 1.0f;
        }
        for (int s = 100; s < 108; ++s) any_visible = any_visible || w.alpha[s] > 0.0f;
        // A frame of 255 pushes the next call's n past 239, so phase 3 follows right away.
        if (IsTrailingPointOffScreen(0, 4) && !any_visible) w.frame = 255;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 1);
        w.alpha[100] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx18DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc5, 0}, false);
    // The bomb is drawn only while it is visible; each explosion is drawn at its current cell.
    if (w.alpha[0] > 0.0f) DrawSlotRotated(0, SkillGrSheetCell(kSheetTyuudama, 0), 18, 0.0f, 0);
    for (int s = 100; s < 108; ++s)
        DrawSlotRotated(s, SkillGrSheetCell(kSheetBakuhatsuS, static_cast<int>(w.work_f[s])), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 19 ----

int SkillFx19Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    const float su = d.su();
    switch (w.phase) {
    case 0:
        // Uses the same beam as skill 17, but without anger marks, lines, tint or slide.
        SetUpRayBurst({u.x + 32.0f * su * d.dir, d.T().y});
        SetUpBeamMuzzle({u.x + (32.0f * su + 64.0f) * d.dir, d.T().y}, d.dir);
        w.pos[kSlotCircle] = {u.x + 32.0f * su * d.dir, d.T().y};
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {  // the streaks converge, then the circle opens
        const int n = w.frame + 1;
        w.frame = n;
        if (n == 1) {
            PlaySe(41);
            d.user->pose = 1;
        }
        StepBeamStreaks(n);
        // The circle opens from call 60; adding 24 a call passes 256 on call 70, which ends the
        // phase.
        if (n >= 60) {
            w.work_c[kSlotCircle] += 1.0f;
            w.scale[kSlotCircle] += 24.0f;
            if (w.scale[kSlotCircle] > 256.0f) {
                w.scale[kSlotCircle] = 256.0f;
                w.phase = 2;
                w.frame = 0;
            }
        }
        return 1;
    }
    case 2: {
        const int n = w.frame + 1;
        w.frame = n;
        if (n >= 240) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        PulseBeamMuzzle();
        // The muzzle grows for 29 calls to 5.4375, and the beam runs from call 30 to 129. From
        // call 130 the shrink takes 30 calls and ends on call 159 through frame 1024.
        if (n < 30) {
            if (n == 1) PlaySe(74);
            GrowMuzzle(6.0f);
        } else if (n < 130) {
            if (n == 30) PlaySe(73);
            StepBeamHead(d);
        } else {
            ShrinkMuzzle();
        }
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] -= 24.0f;
        // From 256 the circle closes in 11 calls. Then slots 0-15 are hidden and the user's pose
        // is reset.
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.scale[kSlotCircle] = 0.0f;
            for (int i = 0; i < 16; ++i) w.alpha[i] = 0.0f;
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

void SkillFx19DrawFront(int) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 0}, false);
    DrawBeamStreaks();
    DrawBeam(5);
    EndEffectDraw();
}

// ---- 20 ----

int SkillFx20Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    const float su = d.su();
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 16; ++k) {
            // Sixteen orbs scatter sideways around the user and above the ground line, each aimed
            // at the target with its own speed.
            const float x = static_cast<float>(KitRandom(512) - 256);
            const float y = static_cast<float>(KitRandom(256));
            w.pos[k] = {u.x + x, kGround - y};
            w.work_a[k] = AimFrom(w.pos[k], d.T());
            w.vel[k] = VectorFromAngle(w.work_a[k], static_cast<float>(KitRandom(6) + 10));
            // The sprite angle is the flight angle turned a quarter.
            w.angle[k] = static_cast<float>(w.work_a[k] + kPi / 2);
            w.scale[k] = 0.0f;
            // work_b is the orb's scale cap, work_c the call on which it starts growing, and
            // work_d its sheet cell plus one, since the draw subtracts 1.
            w.work_b[k] = static_cast<float>(KitRandom(75)) / 10.0f + 1.0f;
            w.work_c[k] = static_cast<float>(KitRandom(20) + 1);
            w.work_d[k] = static_cast<float>(KitRandom(14) + 1);
            w.alpha[k] = 64.0f;
        }
        // work_b[100] counts flight steps and drives the launch sound.
        w.work_b[100] = 0.0f;
        // This overrides orb 0's start call to 1.
        w.work_c[0] = 1.0f;
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 0, 0));
        d.user->flash1_opacity = 0.0f;
        w.pos[kSlotCircle] = u;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        d.user->flash1_opacity = std::min(d.user->flash1_opacity + 8.0f, 128.0f);
        // The circle reaches 48*su after 12 calls and the flash reaches 128 after 16, which is
        // when the phase ends.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 4.0f * su, 48.0f * su);
        w.work_c[kSlotCircle] += 1.0f;
        w.frame += 1;
        if (w.frame >= 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {  // the orbs swell, light up and fly
        const int n = w.frame + 1;
        if (n < 180) {
            w.frame = n;
            if (n == 1) PlaySe(74);
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            for (int k = 0; k < 16; ++k) {
                // On calls 1-39 each orb grows by 0.1 a call, from its start call up to its cap.
                // Calls 40-79 fade the orbs from 64 to 255 in 12 calls, and calls 80-179 fly them.
                if (n < 40) {
                    if (w.work_c[k] <= static_cast<float>(n)) w.scale[k] = std::min(w.scale[k] + 0.1f, w.work_b[k]);
                } else if (n < 80) {
                    w.alpha[k] = std::min(w.alpha[k] + 16.0f, 255.0f);
                } else {
                    // The counter rises once per orb per call, so it equals 1 only for orb 0 on
                    // the first flight call, and sound 89 plays once.
                    w.work_b[100] += 1.0f;
                    if (w.work_b[100] == 1.0f) se.Play(89);
                    w.pos[k].x += w.vel[k].x;
                    w.pos[k].y += w.vel[k].y;
                }
                // Only visible orbs are tested for a hit. A hit orb is hidden but keeps moving.
                if (w.alpha[k] != 0.0f && IsNearDoll(*d.target, w.pos[k].x, w.pos[k].y, 0.0)) {
                    w.alpha[k] = 0.0f;
                    se.Play(68);
                    d.target->pose = 2;
                }
            }
            return 1;
        }
        w.phase = 3;
        w.frame = 0;
        // On call 180, phase 3 runs within the same call with its frame at 0.
        [[fallthrough]];
    }
    case 3:
        if (w.frame == 0) {
            for (int k = 0; k < 4; ++k) w.alpha[k] = 0.0f;
            d.user->pose = 0;
        }
        w.frame += 1;
        d.user->flash1_opacity = std::max(d.user->flash1_opacity - 8.0f, 0.0f);
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] -= 4.0f * su;
        // The circle shrinks from 48*su to 0 in 12 calls, but the flash needs 16 calls to fall
        // from 128, so phase 4 comes on the 16th call.
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.scale[kSlotCircle] = 0.0f;
            if (d.user->flash1_opacity == 0.0f) w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx20DrawBack(int) {
    BeginEffectDraw();
    // The circle is drawn behind the dolls, and the orbs in front of them.
    DrawCircleStep(CircleShape::kFacing, FxImage{kSheetMgc8, 0}, false);
    EndEffectDraw();
}

void SkillFx20DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int k = 0; k < 16; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetOodama, static_cast<int>(w.work_d[k]) - 1), 18, w.angle[k], 0);
    EndEffectDraw();
}

// ---- 21 ----

int SkillFx21Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 4; ++k) {
            w.work_b[k] = 0.0f;
            // With dir 1 the angles are -pi/2, -pi/4, pi/4 and pi/2, that is up, up-forward,
            // down-forward and down, skipping straight ahead. A dir of -1 mirrors them.
            w.work_a[k] = static_cast<float>(-kPi / 2 + k * kPi / 4 * d.dir + (k >= 2 ? kPi / 4 * d.dir : 0.0));
            w.pos[k] = u;
            w.scale[k] = 4.0f;
            w.work_f[k] = 0.0f;
        }
        w.work_c[0] = 0.0f;
        // Two rows of 12 projectiles, in slots 10-21 and 50-61, fly 32 pixels a call in the facing
        // direction.
        for (int base : {10, 50})
            for (int s = base; s < base + 12; ++s) {
                w.alpha[s] = 0.0f;
                w.scale[s] = 4.0f;
                w.angle[s] = static_cast<float>(d.dir * kPi / 2);
                w.pos[s] = {0.0f, 0.0f};
                w.vel[s] = {32.0f * d.dir, 0.0f};
            }
        // Here the muzzle sits at the user's height rather than the target's.
        SetUpBeamMuzzle({u.x + (32.0f * d.su() + 64.0f) * d.dir, u.y}, d.dir);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the satellites move out
        if (w.frame == 0) {
            d.user->pose = 1;
            for (int k = 0; k < 4; ++k) w.alpha[k] = 255.0f;
        }
        for (int k = 0; k < 4; ++k) {
            // The radius grows by 4 a call to 128, which takes 32 calls, within a 60-call phase.
            // Positions are recomputed from u on each call.
            w.work_b[k] = std::min(w.work_b[k] + 4.0f, 128.0f);
            w.vel[k] = {w.work_b[k] * std::cos(w.work_a[k]), w.work_b[k] * std::sin(w.work_a[k])};
            w.pos[k] = {u.x + w.vel[k].x, u.y + w.vel[k].y};
        }
        w.frame += 1;
        if (w.frame > 59) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int n = w.frame + 1;
        w.frame = n;
        if (n >= 240) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        PulseBeamMuzzle();
        if (n < 30) {
            if (n == 1) PlaySe(74);
            // The muzzle reaches its cap of 3 after 16 calls.
            GrowMuzzle(3.0f);
        } else if (n < 120) {  // the beam, and a volley from the satellites every 10 calls
            if (n == 30) PlaySe(73);
            StepBeamHead(d);
            // Volleys on calls 30, 40, ..., 80 use the indices two at a time, so six volleys fill
            // all 12 slots of each row, and later multiples of 10 fire nothing.
            if (n % 10 == 0 && w.work_c[0] < 12.0f) {
                PlaySe(71);
                const int i = static_cast<int>(w.work_c[0]);
                // Row 10 takes its start points from satellites 0 and 3, and row 50 from
                // satellites 1 and 2.
                const int from[4][2] = {{10 + i, 0}, {11 + i, 3}, {50 + i, 1}, {51 + i, 2}};
                for (const auto& f : from) {
                    w.pos[f[0]] = w.pos[f[1]];
                    w.alpha[f[0]] = 255.0f;
                }
                w.work_c[0] += 2.0f;
            }
            for (int base : {10, 50})
                for (int s = base; s < base + 12; ++s)
                    if (w.alpha[s] > 0.0f) {
                        w.pos[s].x += w.vel[s].x;
                        w.pos[s].y += w.vel[s].y;
                    }
        } else {
            // From call 120 the shrink from 3 ends on call 136.
            ShrinkMuzzle();
        }
        return 1;
    }
    case 3: {
        const int n = w.frame + 1;
        w.frame = n;
        if (n < 30) {
            // The satellites fade by 8 a call for 29 calls. Call 30 hides the projectiles and ends
            // the effect.
            for (int k = 0; k < 4; ++k) w.alpha[k] -= 8.0f;
            return 1;
        }
        for (int base : {10, 50})
            for (int s = base; s < base + 12; ++s) w.alpha[s] = 0.0f;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx21DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int k = 0; k < 4; ++k) {
        // The two middle satellites use cell 2 and the outer two use cell 1.
        const int cell = k == 1 || k == 2 ? 2 : 1;
        DrawSlotRotated(k, SkillGrSheetCell(kSheetTyuudama, cell), 18, 0.0f, side == 1 ? 1 : 0);
    }
    for (int i = 0; i < 12; ++i) {
        DrawSlotRotated(10 + i, SkillGrSheetCell(kSheetKunai, 1), 18, w.angle[10 + i], 0);
        DrawSlotRotated(50 + i, SkillGrSheetCell(kSheetUroko, 2), 18, w.angle[50 + i], 0);
    }
    // The beam is drawn last, on top of everything else.
    DrawBeam(12);
    EndEffectDraw();
}

// ---- 22 ----

int SkillFx22Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 4; ++k) {
            w.work_b[k] = 0.0f;
            // The four angles are pi/2 apart. With side not 1 and dir 1 they are -pi/4, pi/4,
            // 3pi/4 and 5pi/4, the four diagonals.
            w.work_a[k] = static_cast<float>((side == 1 ? -3.0 * kPi / 4 : -kPi / 4) + k * kPi / 2 * d.dir);
            w.pos[k] = u;
            // aux keeps the target point from setup, and the orbs are later aimed at that point.
            w.aux[k] = d.T();
            // Orb k starts flying on phase-2 frame 10*k.
            w.work_c[k] = static_cast<float>(10 * k);
            w.scale[k] = 4.0f;
            w.alpha[k] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the orbs move out to the corners
        if (w.frame == 0) {
            PlaySe(71);
            d.user->pose = 1;
        }
        for (int k = 0; k < 4; ++k) {
            // Over the 64 calls of this phase, alpha rises by 3 a call to 192 and the radius by 4
            // a call to 256.
            w.alpha[k] = std::min(w.alpha[k] + 3.0f, 255.0f);
            w.work_b[k] = std::min(w.work_b[k] + 4.0f, 256.0f);
            w.vel[k] = VectorFromAngle(w.work_a[k], w.work_b[k]);
            w.pos[k] = {u.x + w.vel[k].x, u.y + w.vel[k].y};
        }
        w.frame += 1;
        if (w.frame > 63) {
            for (int k = 0; k < 4; ++k) {
                // After the 64th call, each orb is re-aimed from its corner to aux at 32 pixels a
                // call.
                w.work_a[k] = AimFrom(w.pos[k], w.aux[k]);
                w.vel[k] = {32.0f * std::cos(w.work_a[k]), 32.0f * std::sin(w.work_a[k])};
            }
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {  // one after another they fly at the target
        // The frame is tested before it is raised, so it counts from 0.
        if (w.frame > 239) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        SeOncePerCall se;
        bool any_visible = false;
        for (int k = 0; k < 4; ++k) {
            if (w.work_c[k] <= static_cast<float>(w.frame) && w.alpha[k] > 0.0f) {
                w.pos[k].x += w.vel[k].x;
                w.pos[k].y += w.vel[k].y;
                if (IsNearDoll(*d.target, w.pos[k].x, w.pos[k].y, 0.0)) {
                    se.Play(68);
                    w.alpha[k] = 0.0f;
                    d.target->pose = 2;
                }
            }
            // The phase ends early once no orb has an opacity of at least 1. Orbs that miss stay
            // visible and keep flying until frame 239.
            any_visible = any_visible || TruncOpacity(w.alpha[k]) >= 1;
        }
        if (!any_visible) {
            w.phase = 3;
            w.frame = 0;
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        // The first call hides the orbs, and the second resets the pose and ends the effect.
        if (w.frame == 0) {
            for (int k = 0; k < 4; ++k) w.alpha[k] = 0.0f;
        } else {
            d.user->pose = 0;
            w.phase = 4;
        }
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx22DrawFront(int) {
    BeginEffectDraw();
    for (int k = 0; k < 4; ++k) DrawSlotRotated(k, SkillGrSheetCell(kSheetOodama, 0), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- registration ----

namespace {
// Each row holds the effect number, update, back draw, front draw, load and unload, with nullptr
// where there is no hook. Only skill 17 loads an image, and only skill 20 draws behind the dolls.
constexpr SkillGrRow kRows[] = {
    {17, SkillFx17Update, nullptr, SkillFx17DrawFront, SkillFx17Load, SkillFx17Unload},
    {18, SkillFx18Update, nullptr, SkillFx18DrawFront, nullptr, nullptr},
    {19, SkillFx19Update, nullptr, SkillFx19DrawFront, nullptr, nullptr},
    {20, SkillFx20Update, SkillFx20DrawBack, SkillFx20DrawFront, nullptr, nullptr},
    {21, SkillFx21Update, nullptr, SkillFx21DrawFront, nullptr, nullptr},
    {22, SkillFx22Update, nullptr, SkillFx22DrawFront, nullptr, nullptr},
};
}  // namespace

// Returns a span over the static table, which stays valid for the life of the program.
std::span<const SkillGrRow> BasicEffects17To22() { return kRows; }
