// The fighting skills 651-658 (see fighting_651_658.h): their updates, own images and layers.
#include "effects/fighting/fighting_651_658.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_501_508.h"
#include "effects/poison/poison_551_558.h"
#include "effects/poison/poison_559_567.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Cell index shared by the mgc6, shot, beam-end and beam sheets below, so each of those lookups
// picks cell 12.
constexpr int kFightingCell = 12;
// Work slot of the ground shot, written by SetUpGroundShot and StepGroundShot and drawn by
// 651-653; 656 reuses the same slot for its meteor.
constexpr int kShot = 100;
// 255/32 is exactly 7.96875 in float, so a backdrop stepped by it goes from 0 to 255, or back, in
// exactly 32 calls.
constexpr float kBackdropFade = 255.0f / 32.0f;

// Each handle is a one-element array filled by QueueOwnImage in a Load function and released by
// DeleteOwnImage in the matching Unload; it holds 0 until then.
int fuuzennotomoshi_handle[1] = {0};
int shinkuuhadanken_1_handle[1] = {0};
int shinkuuhadanken_2_handle[1] = {0};
int meteoimpact_handle[1] = {0};
int bakuretsugenkotsu_handle[1] = {0};

// One step of the circle in front of the user: rotation + 1, radius + 3 su up to 32 su. True once the
// radius has reached its full size (then set to it).
bool OpenCircleStep(float s) {
    SkillGrWork& w = skill_gr_work;
    w.work_c[kSlotCircle] += 1.0f;
    w.scale[kSlotCircle] += 3.0f * s;
    // Starting from 0, the radius passes 32*s on the 11th call (3s * 11 = 33s) and is then
    // clamped, so callers that ignore the result keep it at full size.
    if (w.scale[kSlotCircle] < 32.0f * s) return false;
    w.scale[kSlotCircle] = 32.0f * s;
    return true;
}

// A backdrop (slot 1001) fading in by 255/32 a call: true on the call it reaches 255.
bool FadeInBackdrop() {
    SkillGrWork& w = skill_gr_work;
    // From 0 this returns true on the 32nd call, since 32 * 7.96875 = 255 with no rounding.
    w.alpha[kSlotTint] += kBackdropFade;
    if (w.alpha[kSlotTint] < 255.0f) return false;
    w.alpha[kSlotTint] = 255.0f;
    return true;
}

// The backdrop of slot 1001 at 378 px high on the screen centre, scale 4, hidden.
void PlaceBackdrop(int slot) {
    SkillGrWork& w = skill_gr_work;
    w.pos[slot] = {480.0f, 278.0f};
    w.scale[slot] = 4.0f;
    w.alpha[slot] = 0.0f;
}

// The shock wave of hadoudan_2 cells 18-20 at `slot`, turned, mirrored on side 1.
void DrawShockWave(int side, int slot, float cell) {
    // `cell` is truncated toward zero, so values 0 to 2.x pick cells 18 to 20; the flip flag is 1
    // only for side 1.
    DrawSlotRotated(slot, SkillGrSheetCell(kSheetHadoudan2, 18 + static_cast<int>(cell)), 18,
                    skill_gr_work.angle[slot], side == 1 ? 1 : 0);
}

// The standing circle of slot kSlotCircle from mgc6 cell 12, shared by 651, 652 and 653; 655 draws
// its circle from cell 0 instead.
void DrawFightingCircle() {
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kFightingCell), 18, 255);
}

// Passes tick and cell to StepCellTick with 4, 3 and true; the cell it advances is the one
// DrawShockWave later reads (work_e of the shot in 651/653/657, work_f in 656).
void LoopFlame(float* tick, float* cell) { StepCellTick(tick, cell, 4, 3, true); }

}  // namespace

void SetUpGroundShot(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // x starts 32*s past the user in the facing direction, so for d.dir = -1 the shot starts on
    // the user's left.
    w.pos[kShot] = {d.U().x + 32.0f * d.su() * d.dir, d.T().y};
    w.vel[kShot] = {46.0f * d.dir, 0.0f};
    // A quarter turn whose sign follows d.dir, so the sprite faces the way it travels.
    w.angle[kShot] = static_cast<float>(d.dir * kPi / 2);
    w.scale[kShot] = 4.0f;
    // Clears the hit flag (work_c), the shown flag (work_d) and the flame cell and tick (work_e,
    // work_f), so a slot left over from an earlier skill starts fresh.
    w.alpha[kShot] = w.work_c[kShot] = w.work_d[kShot] = w.work_e[kShot] = w.work_f[kShot] = 0.0f;
}

bool StepGroundShot(const EffectDolls& d, bool flame) {
    SkillGrWork& w = skill_gr_work;
    // One sound object for the whole call, handed to HitOnce so the sounds of this call go through
    // the same object.
    SeOncePerCall se;
    // The circle keeps turning here, so the phase-2 callers need not turn it themselves.
    w.work_c[kSlotCircle] += 1.0f;
    // The shot moves only while work_c is 0, that is until HitOnce records a hit; afterwards it
    // stands where it hit.
    if (w.work_c[kShot] == 0.0f) StepSlot(kShot);
    // work_d marks the first call, so the opacity jump and SE 92 happen once per shot.
    if (w.work_d[kShot] == 0.0f) {
        w.work_d[kShot] = 1.0f;
        w.alpha[kShot] = 255.0f;
        se.Play(92);
    }
    if (flame) LoopFlame(&w.work_f[kShot], &w.work_e[kShot]);
    HitOnce(kShot, &w.work_c[kShot], d, se);
    // A shot that never hits returns false on every call and keeps flying until the caller's
    // 90-call limit ends the phase.
    if (w.work_c[kShot] == 0.0f) return false;
    FadeToZero(&w.alpha[kShot], 16.0f);
    // At 16 a call from 255, the fade reaches 0 about 16 calls after the hit.
    return w.alpha[kShot] == 0.0f;
}

// ---- 651: a sparkle, then a shock wave ----

int SkillFx651Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    // Phases run 0 to 4 in order; only phase 4 returns 0 and every other call, including an
    // unknown phase, returns 1.
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        // The sparkle sits 16*s ahead of and 16*s above the point from d.U().
        w.pos[0] = {u.x + 16.0f * s * d.dir, u.y - 16.0f * s};
        w.scale[0] = 4.0f;
        w.alpha[0] = w.work_b[0] = w.work_c[0] = w.work_e[0] = w.work_d[0] = 0.0f;
        w.work_f[0] = 1.0f;  // the cell step
        SetUpGroundShot(d);
        PlaceClosedCircle(FrontOfUser(d));
        // The tint starts hidden and phase 1 raises it by 2 a call to 64, which takes 32 calls
        // before the sparkle appears.
        w.alpha[kSlotTint] = 0.0f;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.alpha[kSlotTint] < 64.0f) {
            w.alpha[kSlotTint] += 2.0f;
            return 1;
        }
        // work_d[0] makes the sparkle appear, with SE 10, only on the first call after the tint
        // reached 64.
        if (w.work_d[0] == 0.0f) {
            w.work_d[0] = 1.0f;
            w.alpha[0] = 255.0f;
            PlaySe(10);
        }
        w.work_b[0] += 1.0f;  // the sparkle shows cells 0, 1, 2, 1 and comes back to 0
        // Each cell is held for 6 calls; cell 2 turns the step to -1 and sets work_e, so the
        // sequence 0, 1, 2, 1, 0 lasts 24 calls from the sparkle appearing.
        if (w.work_b[0] == 6.0f) {
            w.work_b[0] = 0.0f;
            w.work_c[0] += w.work_f[0];
            if (w.work_c[0] == 2.0f) {
                w.work_f[0] = -1.0f;
                w.work_e[0] = 1.0f;
            }
            // Once back at 0 the step stays -1, so this clamp holds the cell at 0 while the circle
            // opens.
            if (w.work_c[0] < 0.0f) w.work_c[0] = 0.0f;
        }
        // work_e is only set on the way down, so the start at cell 0 does not trigger this; the
        // sparkle hides and the circle opens until OpenCircleStep reports full size.
        if (w.work_c[0] == 0.0f && w.work_e[0] != 0.0f) {
            w.alpha[0] = 0.0f;
            if (OpenCircleStep(s)) {
                w.frame = 0;
                w.phase = 2;
            }
        }
        return 1;
    case 2:
        // The counter is raised before the test, so the phase allows at most 89 shot steps.
        if (++w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // 255 makes the next ++w.frame pass 90, so phase 3 starts on the call after the shot has
        // faded.
        if (StepGroundShot(d, true)) w.frame = 255;
        return 1;
    case 3:
        // Only the first call of phase 3 resets the pose and hides the sparkle.
        if (w.frame++ == 0) {
            d.user->pose = 0;
            w.alpha[0] = 0.0f;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // The circle shrinks by 3*s a call, but the phase ends on the tint alone: from 64 at 2 a
        // call, 32 calls.
        FadeToZero(&w.scale[kSlotCircle], 3.0f * s);
        w.alpha[kSlotTint] -= 2.0f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
            w.frame = 0;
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

void SkillFx651DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawFightingCircle();
    // The shot's cell comes from the flame loop that StepGroundShot runs with flame = true.
    DrawShockWave(side, kShot, w.work_e[kShot]);
    // The sparkle uses kiran cell work_c[0], unrotated and never mirrored.
    if (w.work_c[0] <= 2.0f) DrawSlotRotated(0, SkillGrSheetCell(kSheetKiran, static_cast<int>(w.work_c[0])), 17, 0.0f, 0);
    EndEffectDraw();
}

// ---- 652: an aura, then a flying fist ----

int SkillFx652Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0:
        SetUpGroundShot(d);
        // The aura is centred on d.U() at scale s and starts fully visible.
        w.pos[0] = d.U();
        w.scale[0] = s;
        w.alpha[0] = 255.0f;
        // work_b and work_c are the tick and cell for StepCellTick; work_d counts the calls on
        // which it returned true.
        w.work_b[0] = w.work_c[0] = w.work_d[0] = 0.0f;
        PlaceClosedCircle(FrontOfUser(d));
        PlaySe(88);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {
        const int f = w.frame;
        // Phase 1 lasts exactly 66 calls: frames 0-59 animate the aura, frames 60-65 hide it and
        // open the circle for six steps.
        if (f == 66) {
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        if (f <= 59) {
            // On each call StepCellTick returns true, the count in work_d rises; the aura hides on
            // the second such call.
            if (StepCellTick(&w.work_b[0], &w.work_c[0], 4, 7, true)) {
                w.work_d[0] += 1.0f;
                if (w.work_d[0] == 2.0f) w.alpha[0] = 0.0f;
            }
        } else {
            w.alpha[0] = 0.0f;
            OpenCircleStep(s);
        }
        // The counter is written back from the copy so the test for 66 at the top sees it on the
        // next call.
        w.frame = f + 1;
        return 1;
    }
    case 2:
        if (++w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // The fist has no flame cell, so the flame loop is off.
        if (StepGroundShot(d, false)) w.frame = 255;
        return 1;
    case 3:
        // The fist is hidden on the call StepCircleClose returns true.
        if (StepCircleClose(side, 3.0f * s, 1)) w.alpha[kShot] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx652DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    const int flip = side == 1 ? 1 : 0;
    BeginEffectDraw();
    DrawFightingCircle();
    // The fist is kobusi cell 0 turned to the shot's angle; it and the aura are both mirrored on
    // side 1.
    DrawSlotRotated(kShot, SkillGrSheetCell(kSheetKobusi, 0), 18, w.angle[kShot], flip);
    DrawSlotRotated(0, SkillGrSheetCell(kSheetAura, static_cast<int>(w.work_c[0])), 18, 0.0f, flip);
    EndEffectDraw();
}

// ---- 653: shrinking rings, a dash, then a shock wave ----

int SkillFx653Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = u;
            w.scale[i] = s;
            w.alpha[i] = 0.0f;
            // The three rings start on frames 30, 40 and 50.
            w.work_b[i] = static_cast<float>(10 * i + 30);
        }
        SetUpGroundShot(d);
        w.work_b[kShot] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        // Unlike 651 and 652 the circle is placed 32*s ahead of the user at d.T().y, where the
        // shot starts.
        PlaceClosedCircle({u.x + 32.0f * s * d.dir, d.T().y});
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {
        const int k = w.frame;
        // Frames 0-29 raise the tint by 8.5 a call, reaching 255 on the 30th.
        if (k < 30) {
            w.alpha[kSlotTint] += 8.5f;
            if (w.alpha[kSlotTint] >= 255.0f) {
                w.alpha[kSlotTint] = 255.0f;
                d.user->pose = 1;
            }
        } else if (k < 90) {
            SeOncePerCall se;
            for (int i = 0; i < 3; ++i) {
                // A ring becomes visible, with SE 71, on the frame stored in its work_b.
                if (static_cast<float>(k) == w.work_b[i]) {
                    w.alpha[i] = 255.0f;
                    se.Play(71);
                }
                // Rings not yet started, and rings that have faded out, skip the shrinking.
                if (!(w.alpha[i] > 0.0f)) continue;
                // A ring loses s/30 a call, reaches s/2 after 15 calls and then fades by 12 a
                // call, about 22 calls; the last ring, started at 50, is gone before frame 90.
                w.scale[i] -= s / 30.0f;
                if (w.scale[i] <= s / 2.0f) FadeToZero(&w.alpha[i], 12.0f);
            }
        } else if (k < 120) {
            // Frames 90-119 lower the tint by 8.5 a call; when it hits 0 all three rings are
            // hidden as well.
            w.alpha[kSlotTint] -= 8.5f;
            if (w.alpha[kSlotTint] <= 0.0f) {
                w.alpha[kSlotTint] = 0.0f;
                for (int i = 0; i < 3; ++i) w.alpha[i] = 0.0f;
            }
            // The slide grows by s a call and is capped at 5*s, so it is full after 5 calls.
            d.user->slide_x = std::min(d.user->slide_x + s, 5.0f * s);  // the dash
            // The shot and circle x are recomputed from d.U() on each dash call, keeping both 32*s
            // ahead of the user.
            w.pos[kShot].x = w.pos[kSlotCircle].x = d.U().x + 32.0f * s * d.dir;
        } else {
            // The counter stays at 120 while the circle opens, so the charge sound repeats each call.
            PlaySe(29);
            if (OpenCircleStep(s)) {
                w.frame = 0;
                w.phase = 2;
            }
            return 1;
        }
        w.frame = k + 1;
        return 1;
    }
    case 2:
        // Here the limit is tested before the step, and 255 from a finished shot ends the phase on
        // the next call.
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.frame = StepGroundShot(d, true) ? 255 : w.frame + 1;
        return 1;
    case 3:
        // The slide is reduced by s a call toward 0, and set to exactly 0 once StepCircleClose
        // returns true.
        d.user->slide_x = std::max(d.user->slide_x - s, 0.0f);
        if (StepCircleClose(side, 3.0f * s, 0)) d.user->slide_x = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx653DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawFightingCircle();
    const int ring = SkillGrSheetCell(kSheetEn, 0);
    // All three rings use en cell 0; their shrinking comes from each slot's scale.
    for (int i = 0; i < 3; ++i) DrawSlotRotated(i, ring, 18, 0.0f, 0);
    DrawShockWave(side, kShot, w.work_e[kShot]);
    EndEffectDraw();
}

// ---- 654: two shots over a scrolling backdrop ----

namespace {
// Both the tint and the overlay move by the tint slot's velocity; the overlay has no velocity of
// its own.
void ScrollBackdrop() {
    SkillGrWork& w = skill_gr_work;
    for (int slot : {kSlotTint, kSlotOverlay})
        w.pos[slot] = {w.pos[slot].x + w.vel[kSlotTint].x, w.pos[slot].y + w.vel[kSlotTint].y};
}
}  // namespace

int SkillFx654Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const float x = d.U().x + 32.0f * s * d.dir, ty = d.T().y;
        for (int i = 0; i < 2; ++i) {
            // The two shots start 32 px above and 32 px below the target's y.
            w.pos[i] = {x, ty - 32.0f + 64.0f * static_cast<float>(i)};
            w.vel[i] = {46.0f * d.dir, 0.0f};
            w.angle[i] = static_cast<float>(d.dir * kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = w.work_c[i] = w.work_d[i] = 0.0f;
            // Shot 0 may start on frame 0 and shot 1 on frame 10, unless a hit by shot 0 brings it
            // forward.
            w.work_b[i] = static_cast<float>(10 * i);
        }
        PlaceClosedCircle(FrontOfUser(d));
        PlaceBackdrop(kSlotTint);
        // The overlay starts 1080 px to the side the user faces (1560 for d.dir = 1) and the
        // velocity of -4*d.dir scrolls both layers back the other way.
        w.pos[kSlotOverlay] = {480.0f + 1080.0f * d.dir, 278.0f};
        w.vel[kSlotTint] = {-4.0f * d.dir, 0.0f};
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        // The circle opens during the 32-call fade-in, so it reaches full size after 11 calls and
        // stays clamped.
        OpenCircleStep(s);
        ScrollBackdrop();
        if (FadeInBackdrop()) {
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int k = w.frame;
        // The frame is not reset here; phase 3 does not read it.
        if (k >= 90) {
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        ScrollBackdrop();
        for (int i = 0; i < 2; ++i) {
            // A shot waits until the frame reaches its start value; once shot 0 hits and sets
            // work_b[1] to 1, shot 1 starts on the next call at the latest.
            if (static_cast<float>(k) < w.work_b[i]) continue;
            if (w.work_c[i] == 0.0f) StepSlot(i);
            if (w.work_d[i] == 0.0f) {
                w.work_d[i] = 1.0f;
                w.alpha[i] = 255.0f;
                se.Play(89);
            }
        }
        for (int i = 0; i < 2; ++i) {  // after both have moved: a hit starts the partner on the next call
            if (HitOnce(i, &w.work_c[i], d, se)) w.work_b[i + 1] = 1.0f;
            if (w.work_c[i] != 0.0f) FadeToZero(&w.alpha[i], 16.0f);
        }
        // When AllSlotsHidden(2) is true the frame jumps to 255, so phase 3 begins on the next
        // call.
        w.frame = AllSlotsHidden(2) ? 255 : k + 1;
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        FadeToZero(&w.scale[kSlotCircle], 3.0f * s);
        ScrollBackdrop();
        FadeToZero(&w.alpha[kSlotTint], kBackdropFade);
        // Phase 3 ends only when both the circle has shrunk to 0 and the backdrop has faded, while
        // the backdrop keeps scrolling.
        if (w.scale[kSlotCircle] <= 0.0f && w.alpha[kSlotTint] <= 0.0f) {
            w.phase = 4;
            d.user->pose = 0;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// 519's fog routine with the lantern backdrop.
void SkillFx654DrawBack(int side) { FxBackdropCopies(side, {0, 0, fuuzennotomoshi_handle, 1}, 2, 17, true); }
void SkillFx654DrawFront(int side) { FxCircleCloudsDraw(side, {kSheetMgc6, kFightingCell}, {kSheetShot, kFightingCell}, 2); }
// Queues the lantern image into fuuzennotomoshi_handle, which SkillFx654DrawBack passes to
// FxBackdropCopies.
void SkillFx654Load() { QueueOwnImage(fuuzennotomoshi_handle, "fuuzennotomoshi.png", {0, 0, 0, 0, 0}); }
void SkillFx654Unload() { DeleteOwnImage(fuuzennotomoshi_handle); }

// ---- 655: a charged beam ----

namespace {
// kOrb is the fixed source end of the beam and kHead the end that travels toward the target.
constexpr int kOrb = 100, kHead = 101;
// A second backdrop slot that fades in over the first; when it is full the first is hidden.
constexpr int kSecondBackdrop = 1011;
// The rocks use slots 1020-1022, but only slot 1020 carries the velocity, scale and opacity that
// all three share.
constexpr int kRock0 = 1020;

void MoveRocksAndTurn() {
    SkillGrWork& w = skill_gr_work;
    // All three rocks move by the velocity stored on kRock0.
    for (int r = kRock0; r < kRock0 + 3; ++r) w.pos[r] = {w.pos[r].x + w.vel[kRock0].x, w.pos[r].y + w.vel[kRock0].y};
    w.work_c[kSlotCircle] += 1.0f;
}
}  // namespace

int SkillFx655Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        const float ty = d.T().y;
        // The orb sits 64 px beyond the circle, which is 32*s ahead of the user.
        w.pos[kOrb] = {u.x + (32.0f * s + 64.0f) * d.dir, ty};
        w.scale[kOrb] = w.work_b[kOrb] = w.work_c[kOrb] = 0.0f;
        w.pos[kHead] = w.pos[kOrb];
        // The head moves 64 px a call in the facing direction.
        w.vel[kHead] = {64.0f * d.dir, 0.0f};
        w.alpha[kHead] = w.scale[kHead] = w.work_b[kHead] = 0.0f;
        PlaceClosedCircle({u.x + 32.0f * s * d.dir, ty});
        PlaceBackdrop(kSlotTint);
        PlaceBackdrop(kSecondBackdrop);
        // The rocks start below the screen at y 1020, 1900 and 2780, 880 apart, and rise 16 px a
        // call.
        for (int r = 0; r < 3; ++r) w.pos[kRock0 + r] = {480.0f, 1020.0f + 880.0f * static_cast<float>(r)};
        w.vel[kRock0] = {0.0f, -16.0f};
        w.scale[kRock0] = 4.0f;
        w.alpha[kRock0] = 255.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        MoveRocksAndTurn();
        if (w.frame++ == 0) d.user->pose = 1;
        // Unlike OpenCircleStep this grows by a fixed 24 a call, not scaled by s, and caps at 256
        // after 11 calls.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 24.0f, 256.0f);
        if (FadeInBackdrop()) {
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        // The counter is raised first, so phase 2 runs frames 1-239 and ends on the 240th call at
        // the latest.
        const int n = ++w.frame;
        if (n >= 240) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        MoveRocksAndTurn();
        StepGlowPulse(kOrb);
        if (n < 30) {
            if (n == 1) PlaySe(74);
            // Over frames 1-29 the orb grows by 0.1875 a call, to 29 * 0.1875 = 5.4375.
            w.scale[kOrb] = std::min(w.scale[kOrb] + 0.1875f, 6.0f);
        } else if (n < 130) {
            if (n == 30) PlaySe(73);
            w.alpha[kHead] = 255.0f;
            StepSlot(kHead);
            // work_b of the head marks the hit, so the target's pose is set once even though the
            // head keeps moving through frame 129.
            if (w.work_b[kHead] == 0.0f && IsNearDoll(*d.target, w.pos[kHead].x, w.pos[kHead].y, 0.0)) {
                w.work_b[kHead] = 1.0f;  // the beam hits without a sound
                d.target->pose = 2;
            }
            // The second backdrop rises 8.5 a call from frame 30; on the call it passes 255 it is
            // clamped and the first backdrop is hidden.
            w.alpha[kSecondBackdrop] += 8.5f;
            if (w.alpha[kSecondBackdrop] > 255.0f) {
                w.alpha[kSecondBackdrop] = 255.0f;
                w.alpha[kSlotTint] = 0.0f;
            }
        } else {
            // From frame 130 the orb shrinks by 0.1875 a call; when it drops below 0 the frame
            // jumps to 1024 so the next call starts phase 3.
            w.scale[kOrb] -= 0.1875f;
            if (w.scale[kOrb] < 0.0f) {
                w.scale[kOrb] = 0.0f;
                w.frame = 1024;
            }
        }
        return 1;
    }
    case 3:
        MoveRocksAndTurn();
        // The circle shrinks by 24 a call, but the phase ends on the second backdrop alone, 32
        // calls at 255/32.
        FadeToZero(&w.scale[kSlotCircle], 24.0f);
        w.alpha[kSecondBackdrop] -= kBackdropFade;
        if (w.alpha[kSecondBackdrop] <= 0.0f) {
            for (int slot : {kSlotTint, kSecondBackdrop, kRock0}) w.alpha[slot] = 0.0f;
            // Slots 0-15 are hidden too, along with the tint, the second backdrop and the rock
            // opacity.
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

void SkillFx655DrawBack(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const struct {
        int slot, handle, flip;
    } layers[] = {{kSlotTint, shinkuuhadanken_1_handle[0], 0}, {kSecondBackdrop, shinkuuhadanken_2_handle[0], side == 1 ? 1 : 0}};
    for (const auto& l : layers) {
        const int a = TruncOpacity(w.alpha[l.slot]);
        // A layer whose opacity truncates to 0 is skipped rather than drawn with blend opacity 0.
        if (a <= 0) continue;
        KitSetBlendMode(17, a);
        KitDrawImageRotated(static_cast<int>(w.pos[l.slot].x), static_cast<int>(w.pos[l.slot].y), w.scale[l.slot], 0.0,
                            l.handle, 1, l.flip);
    }
    EndEffectDraw();
}

void SkillFx655DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, 0), 18, 255);
    KitSetBlendMode(18, 255);
    // The orb's work_b times its scale sizes both end caps, and 0.8 of it sets the beam's width.
    const double width = static_cast<double>(w.work_b[kOrb]) * w.scale[kOrb];
    const int end = SkillGrSheetCell(kSheetBeamEnd, kFightingCell);
    KitDrawImageRotatedF(w.pos[kOrb].x, w.pos[kOrb].y, width, 0.0, end, 1, 0);
    if (TruncOpacity(w.alpha[kHead]) > 0) {
        KitDrawImageRotatedF(w.pos[kHead].x, w.pos[kHead].y, width, 0.0, end, 1, 0);
        // The beam body is stretched from the orb to the head: a head 320 px ahead gives a length
        // factor of 20, and facing left makes the factor negative.
        KitDrawImagePivotScaledF(w.pos[kOrb].x, w.pos[kOrb].y, 32.0f, 16.0f, 0.8 * width,
                                 (w.pos[kHead].x - w.pos[kOrb].x) / 16.0f, kPi / 2,
                                 SkillGrSheetCell(kSheetBeam, kFightingCell), 1, 0);
    }
    // All three rocks share kRock0's opacity and scale.
    const int a = TruncOpacity(w.alpha[kRock0]);
    if (a > 0) {
        KitSetBlendMode(17, a);
        const int rock = SkillGrSheetCell(kSheetIwaTemae, 0);
        for (int r = kRock0; r < kRock0 + 3; ++r)
            KitDrawImageRotatedF(w.pos[r].x, w.pos[r].y, w.scale[kRock0], 0.0, rock, 1, 0);
    }
    EndEffectDraw();
}

void SkillFx655Load() {
    QueueOwnImage(shinkuuhadanken_1_handle, "shinkuuhadanken_1.png", {0, 0, 0, 0, 0});
    QueueOwnImage(shinkuuhadanken_2_handle, "shinkuuhadanken_2.png", {0, 0, 0, 0, 0});
}
void SkillFx655Unload() {
    DeleteOwnImage(shinkuuhadanken_1_handle);
    DeleteOwnImage(shinkuuhadanken_2_handle);
}

// ---- 656: a falling meteor ----

namespace {
// Both layers move down by the tint slot's vertical velocity, 4 px a call for 656.
void DropBackdrop() {
    SkillGrWork& w = skill_gr_work;
    w.pos[kSlotTint].y += w.vel[kSlotTint].y;
    w.pos[kSlotOverlay].y += w.vel[kSlotTint].y;
}
}  // namespace

int SkillFx656Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The meteor starts at the target's x, 128 px above the top of the screen.
        w.pos[kShot] = {d.T().x, -128.0f};
        w.vel[kShot] = {0.0f, 32.0f};
        w.angle[kShot] = static_cast<float>(kPi);
        w.scale[kShot] = 8.0f;
        w.alpha[kShot] = w.work_c[kShot] = w.work_d[kShot] = w.work_f[kShot] = 0.0f;
        PlaceBackdrop(kSlotTint);
        // The overlay starts 880 px above the tint backdrop (278 - 880 = -602), so the two stay
        // stacked as they drop together.
        w.pos[kSlotOverlay] = {480.0f, -602.0f};
        w.vel[kSlotTint] = {0.0f, 4.0f};
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        DropBackdrop();
        if (FadeInBackdrop()) {
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        DropBackdrop();
        const int k = w.frame;
        // Phase 2 lasts exactly 60 calls, in which the meteor falls 60 * 32 = 1920 px from -128.
        if (k >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        if (k == 0) {
            w.alpha[kShot] = 255.0f;
            se.Play(91);
        }
        LoopFlame(&w.work_d[kShot], &w.work_f[kShot]);
        // The meteor is moved here by 32 a call and not by StepSlot, so vel[kShot] is not read
        // during the fall.
        w.pos[kShot].y += 32.0f;
        HitOnce(kShot, &w.work_c[kShot], d, se);  // it falls on through the target
        w.frame = k + 1;
        return 1;
    }
    case 3:
        DropBackdrop();
        w.alpha[kSlotTint] -= kBackdropFade;
        // The pose resets and the skill ends after 32 calls of fading.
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

void SkillFx656DrawBack(int side) { FxBackdropCopies(side, {0, 0, meteoimpact_handle, 1}, 2, 17, false); }

void SkillFx656DrawFront(int) {
    BeginEffectDraw();
    // Side 0 is passed, so the meteor is never mirrored; its cell comes from the flame loop in
    // work_f.
    DrawShockWave(0, kShot, skill_gr_work.work_f[kShot]);
    EndEffectDraw();
}

void SkillFx656Load() { QueueOwnImage(meteoimpact_handle, "meteoimpact.png", {0, 0, 0, 0, 0}); }
void SkillFx656Unload() { DeleteOwnImage(meteoimpact_handle); }

// ---- 657: the user leaps away, a giant wave crosses, the user comes back ----

namespace {
constexpr int kBall = 100;
// The slot whose work_b holds the user's opacity from before the skill, so phase 3 can restore it
// exactly.
constexpr int kSavedOpacity = 200;
}  // namespace

int SkillFx657Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // The wave starts at x 0 when d.dir is 1 and at 960 when it is -1, crossing at 46 px a
        // call.
        w.pos[0] = {480.0f - 480.0f * d.dir, d.T().y};
        w.vel[0] = {46.0f * d.dir, 0.0f};
        w.angle[0] = static_cast<float>(d.dir * kPi / 2);
        w.scale[0] = 8.0f;
        w.alpha[0] = w.work_c[0] = w.work_d[0] = w.work_e[0] = w.work_f[0] = 0.0f;
        // Start frame of the wave; phase 2 counts from 1, so it moves from the first call.
        w.work_b[0] = 1.0f;
        // aux keeps the ball's home position for the fall back in phase 3.
        w.pos[kBall] = w.aux[kBall] = d.U();
        w.vel[kBall] = {0.0f, 24.0f};
        w.scale[kBall] = w.alpha[kBall] = 0.0f;
        // The ball's full scale, reached in 30 steps of one thirtieth each.
        w.work_b[kBall] = 2.0f * d.su();
        w.work_c[kBall] = w.work_d[kBall] = 1.0f;  // x and y stretch
        w.work_b[kSavedOpacity] = d.user->opacity;
        PlaceBackdrop(kSlotTint);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {
        const int k = w.frame;
        if (k < 30) {  // the doll fades into the ball
            if (k == 0) {
                w.alpha[kBall] = 255.0f;
                d.user->pose = 1;
                PlaySe(41);
            }
            // Over 30 calls the ball grows to full size while the user's opacity falls by a
            // thirtieth of the saved value a call, floored at 0.
            w.scale[kBall] = std::min(w.scale[kBall] + w.work_b[kBall] / 30.0f, w.work_b[kBall]);
            d.user->opacity = std::max(d.user->opacity - w.work_b[kSavedOpacity] / 30.0f, 0.0f);
            w.frame = k + 1;
            return 1;
        }
        if (w.pos[kBall].y > -34.0f * w.scale[kBall]) {  // it leaps off the top
            w.pos[kBall].y -= 24.0f;
            // Each leap call squeezes x by 0.05 down to 0.5 and stretches y by 0.05 up to 1.5, so
            // both limits are reached after 10 calls.
            w.work_c[kBall] = std::max(w.work_c[kBall] - 0.05f, 0.5f);
            w.work_d[kBall] = std::min(w.work_d[kBall] + 0.05f, 1.5f);
        } else if (FadeInBackdrop()) {
            w.frame = 0;
            w.work_c[kBall] = 0.5f;
            w.work_d[kBall] = 1.5f;
            w.alpha[kBall] = 0.0f;
            w.phase = 2;
        }
        return 1;
    }
    case 2: {
        const int n = ++w.frame;
        if (n < 60) {
            SeOncePerCall se;
            if (static_cast<float>(n) >= w.work_b[0]) {
                StepSlot(0);
                if (w.work_d[0] == 0.0f) {
                    w.work_d[0] = 1.0f;
                    w.alpha[0] = 255.0f;
                    se.Play(91);
                }
            }
            LoopFlame(&w.work_f[0], &w.work_e[0]);
            HitOnce(0, &w.work_c[0], d, se);  // the wave sweeps on
            return 1;
        }
        // From frame 60 the backdrop fades out over 32 calls, then the ball reappears just above
        // the top, ready to fall.
        w.alpha[kSlotTint] -= kBackdropFade;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
            w.frame = 0;
            w.alpha[kBall] = 255.0f;
            w.pos[kBall].y = -34.0f * w.scale[kBall];
            w.phase = 3;
        }
        return 1;
    }
    case 3: {
        const float home = w.aux[kBall].y;
        if (w.pos[kBall].y < home) {  // it falls back
            // The ball falls 48 px a call; within 17 units of scale of home it eases x and y back
            // toward 1.0 by 0.05 a call.
            w.pos[kBall].y += 48.0f;
            if (w.pos[kBall].y > home - 17.0f * w.scale[kBall]) {
                w.work_c[kBall] = std::min(w.work_c[kBall] + 0.05f, 1.0f);
                w.work_d[kBall] = std::max(w.work_d[kBall] - 0.05f, 1.0f);
            }
            return 1;
        }
        // Once at or past home the ball is snapped to it, unstretched, and shrinks while the user
        // fades back in, both over 30 calls.
        w.work_c[kBall] = w.work_d[kBall] = 1.0f;
        w.pos[kBall].y = home;
        w.scale[kBall] -= w.work_b[kBall] / 30.0f;
        d.user->opacity = d.user->opacity + w.work_b[kSavedOpacity] / 30.0f;
        // Both the opacity and the scale must be done before the pose resets and phase 4 starts.
        if (d.user->opacity >= w.work_b[kSavedOpacity] && w.scale[kBall] <= 0.0f) {
            w.scale[kBall] = 0.0f;
            d.user->opacity = w.work_b[kSavedOpacity];  // exactly what it was
            d.user->pose = 0;
            w.phase = 4;
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx657DrawBack(int side) { FxBackdropPictureDraw(side, {0, 0, shinkuuhadanken_2_handle, 1}); }

void SkillFx657DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int a = TruncOpacity(w.alpha[kBall]);
    if (a > 0) {
        KitSetBlendMode(18, a);
        // The ball pivots on 17,17, with its x and y sizes its scale times the two stretch
        // factors, from oodama cell 8.
        KitDrawImagePivotScaledF(w.pos[kBall].x, w.pos[kBall].y, 17.0f, 17.0f, w.scale[kBall] * w.work_c[kBall],
                                 w.scale[kBall] * w.work_d[kBall], 0.0, SkillGrSheetCell(kSheetOodama, 8), 1, 0);
    }
    DrawShockWave(side, 0, w.work_e[0]);
    EndEffectDraw();
}

// ---- 658: a giant fist and explosions ----

namespace {
constexpr int kFist = 100;
// Explosions use slots 0-7.
constexpr int kBlasts = 8;
}  // namespace

int SkillFx658Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        const float st = d.st();
        w.pos[kFist] = {t.x, -128.0f};
        w.vel[kFist] = {0.0f, 32.0f};
        w.angle[kFist] = static_cast<float>(kPi);
        w.alpha[kFist] = w.work_c[kFist] = 0.0f;
        w.scale[kFist] = 4.0f;
        for (int i = 0; i < kBlasts; ++i) {  // all 16 random values are drawn here, x before y
            const float x = static_cast<float>(KitRandom(32) - 16) * st;
            const float y = static_cast<float>(KitRandom(32) - 16) * st;
            w.pos[i] = {t.x + x, t.y + y};
            w.alpha[i] = w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
            w.scale[i] = 4.0f;
            // Explosion i starts 5*i calls after the fist has faded, so the last one starts 35
            // calls later.
            w.work_b[i] = static_cast<float>(5 * i);
        }
        PlaceBackdrop(kSlotTint);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (FadeInBackdrop()) {
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int k = w.frame;
        if (k >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        if (k == 0) {
            w.alpha[kFist] = 255.0f;
            se.Play(89);
        }
        if (w.work_c[kFist] == 0.0f) {
            w.pos[kFist].y += 32.0f;
            // At scale 4 the fist lands once y passes 490 - 174 = 316, which from -128 at 32 a
            // call takes 14 calls.
            if (w.pos[kFist].y > 490.0f - 43.5f * w.scale[kFist]) {  // its lower edge reaches the ground
                w.work_c[kFist] = 1.0f;
                se.Play(109);
                d.target->pose = 2;
            }
        } else {
            // 15.9375 is 255/16, so the fist fades out in exactly 16 calls.
            FadeToZero(&w.alpha[kFist], 15.9375f);
        }
        // The explosion counters in work_c only run once the fist has landed and fully faded.
        if (w.work_c[kFist] != 0.0f && w.alpha[kFist] <= 0.0f) {
            for (int i = 0; i < kBlasts; ++i) {
                if (w.work_b[i] == w.work_c[i]) {
                    w.alpha[i] = 255.0f;
                    se.Play(89);
                }
                // The cell animation does not loop; the explosion hides on the call StepCellTick
                // returns true.
                if (w.alpha[i] > 0.0f && StepCellTick(&w.work_d[i], &w.work_f[i], 4, 6, false)) w.alpha[i] = 0.0f;
                w.work_c[i] += 1.0f;
            }
        }
        w.frame = k + 1;
        return 1;
    }
    case 3:
        w.alpha[kSlotTint] -= kBackdropFade;
        // The tint is not clamped here; the skill ends on the first call it reaches 0 or below.
        if (w.alpha[kSlotTint] <= 0.0f) {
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

void SkillFx658DrawBack(int side) { FxBackdropCopies(side, {0, 0, bakuretsugenkotsu_handle, 1}, 1, 17, true, false); }

void SkillFx658DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The giant fist is kobusi_dai cell 0, turned to its angle and mirrored on side 1.
    DrawSlotRotated(kFist, SkillGrSheetCell(kSheetKobusiDai, 0), 18, w.angle[kFist], side == 1 ? 1 : 0);
    for (int i = 0; i < kBlasts; ++i)
        DrawSlotRotated(i, SkillGrSheetCell(kSheetBakuhatsuS, static_cast<int>(w.work_f[i])), 18, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx658Load() { QueueOwnImage(bakuretsugenkotsu_handle, "bakuretsugenkotsu.png", {0, 0, 0, 0, 0}); }
void SkillFx658Unload() { DeleteOwnImage(bakuretsugenkotsu_handle); }

namespace {
// One row per skill: its number, update, back draw, front draw, load and unload, with nullptr
// where a skill has none; 651 and 653 share the screen-tint back draw.
constexpr SkillGrRow kRows[] = {
    {651, SkillFx651Update, FxScreenTintDrawBack47, SkillFx651DrawFront, nullptr, nullptr},
    {652, SkillFx652Update, nullptr, SkillFx652DrawFront, nullptr, nullptr},
    {653, SkillFx653Update, FxScreenTintDrawBack47, SkillFx653DrawFront, nullptr, nullptr},
    {654, SkillFx654Update, SkillFx654DrawBack, SkillFx654DrawFront, SkillFx654Load, SkillFx654Unload},
    {655, SkillFx655Update, SkillFx655DrawBack, SkillFx655DrawFront, SkillFx655Load, SkillFx655Unload},
    {656, SkillFx656Update, SkillFx656DrawBack, SkillFx656DrawFront, SkillFx656Load, SkillFx656Unload},
    {657, SkillFx657Update, SkillFx657DrawBack, SkillFx657DrawFront, nullptr, nullptr},
    {658, SkillFx658Update, SkillFx658DrawBack, SkillFx658DrawFront, SkillFx658Load, SkillFx658Unload},
};
}  // namespace

// The span views the namespace-scope array, so it stays valid for the program's lifetime.
std::span<const SkillGrRow> FightingEffects651To658() { return kRows; }
