// The effects of basic skills 1 and 11-16 (see skill_fx_1_16.h).
#include "effects/basic/skill_fx_1_16.h"

#include <algorithm>
#include <cmath>

#include "app/geometry.h"
#include "app/sound.h"
#include "battle/battle_screen.h"
#include "effects/basic/skill_fx_17_22.h"
#include "effects/basic/skill_fx_51_55.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Ground line in screen y: the eruption's crack and circle sit on it, burning stones bounce off it
// once, skill 14's balls bounce above it, and skill 16's falling ball stops once it reaches it.
constexpr float kGround = 490.0f;

// Straight-line length between two points, used to turn a distance into a per-call speed.
float Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The effects' own images.
int charge_orange[16];
// The sight images for skill 12: cell 0 is drawn for the sweeping sight and the cell in work_c[1]
// (set to 1) for the lock mark.
int syoujun[3];
// The startled mark for skill 14, loaded and freed by SkillFx14Load and SkillFx14Unload.
int surprise[1];
// The speed lines for skill 16, blinked by MoveRockAndBlink.
int syuutyuusen2[1];

// ---- 1: eruption ----

constexpr int kCrack = 100;

// Lays out the eruption in shared work slots: columns 0-3, their stones 4-19, the crack at 100,
// the circle and tint slots. It sets phase 1 so the caller's switch runs the circle's first call
// at once.
void SetUpEruption(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 t = d.T();
    for (int k = 0; k < 4; ++k) {
        const double a = kPi / 8 + k * kPi / 4;
        // Columns sit on an ellipse 128 wide and 64 tall around the target's x on the ground. For
        // k = 0 the angle is pi/8, giving about (t.x + 118, 514). Every angle lies between 0 and
        // pi, so all four columns sit at or below kGround.
        w.pos[k] = {static_cast<float>(t.x + 128.0 * std::cos(a)), static_cast<float>(kGround + 64.0 * std::sin(a))};
        w.vel[k] = {};
        w.scale[k] = 4.0f;
        w.alpha[k] = w.work_b[k] = w.work_c[k] = w.work_d[k] = 0.0f;
        // Column k owns stones 4k+4 to 4k+7, so column 0 has 4-7 and column 3 has 16-19. This is
        // the same 4-19 span that stage 2 of StepEruption loops over.
        for (int j = 4 * k + 4; j <= 4 * k + 7; ++j) {
            w.pos[j] = w.aux[j] = w.pos[k];
            w.vel[j].y = static_cast<float>(-34 - KitRandom(8));
            w.vel[j].x = static_cast<float>(KitRandom(40) - 20) / 5.0f;
            w.alpha[j] = 0.0f;
            w.scale[j] = 4.0f;
            // A random start count, so the stones do not all show the same burn cell in the same
            // call.
            w.work_b[j] = static_cast<float>(KitRandom(6));
            w.work_c[j] = w.work_d[j] = w.angle[j] = 0.0f;
        }
    }
    w.pos[kCrack] = {t.x, kGround};
    w.alpha[kCrack] = 0.0f;
    w.scale[kCrack] = 4.0f;
    w.work_b[kCrack] = w.work_c[kCrack] = 0.0f;
    // The tint slot's work_b is borrowed as the eruption's stage number: StepEruption reads it as
    // 0 (crack), 1 (columns) and 2 (falling stones).
    w.work_b[kSlotTint] = 0.0f;
    // The circle slot's work_b is passed by pointer to StepScreenShake on every phase-2 call.
    w.work_b[kSlotCircle] = 32.0f;
    w.pos[kSlotCircle] = {t.x, kGround};
    w.scale[kSlotCircle] = 0.0f;
    w.work_c[kSlotCircle] = 0.0f;
    w.frame = 0;
    w.phase = 1;
}

// A burning stone's flight: it burns through cells 0-2 and turns along its path (+pi/2 up the image).
void MoveStone(int j) {
    SkillGrWork& w = skill_gr_work;
    w.alpha[j] = 255.0f;
    w.work_b[j] += 1.0f;
    // Cell = (count / 2) mod 3, so each cell shows for two calls. For example, count 5 gives cell
    // 2 and count 6 wraps to cell 0.
    w.work_c[j] = static_cast<float>(static_cast<int>(w.work_b[j] / 2.0f) % 3);
    // The old position is kept in aux so the angle below follows the step just taken.
    w.aux[j] = w.pos[j];
    w.pos[j].x += w.vel[j].x;
    w.pos[j].y += w.vel[j].y;
    // Gravity: one pixel per call added to the downward speed after each move.
    w.vel[j].y += 1.0f;
    w.angle[j] = static_cast<float>(AimFrom(w.aux[j], w.pos[j]) + kPi / 2);
}

void StepEruption(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // A reference, so setting stage here advances the eruption directly in the tint slot's work_b.
    float& stage = w.work_b[kSlotTint];
    if (stage == 0.0f) {  // the crack opens
        w.alpha[kCrack] = 255.0f;
        w.work_b[kCrack] += 1.0f;
        // Cell = floor(calls / 16). It reaches 3 on call 48, is clamped back to the last cell 2,
        // and the columns take over. The crack stays drawn at cell 2 from then on.
        w.work_c[kCrack] = std::floor(w.work_b[kCrack] / 16.0f);
        if (w.work_c[kCrack] >= 3.0f) {
            w.work_c[kCrack] = 2.0f;
            stage = 1.0f;
        }
    } else if (stage == 1.0f) {  // the columns erupt and throw their stones
        // The target holds pose 2 on every call of the eruption.
        d.target->pose = 2;
        for (int k = 0; k < 4; ++k) {
            w.alpha[k] = 255.0f;
            w.work_b[k] += 1.0f;
            // Cell = floor(count / 4), so a column reaches 7 on its 28th call, is held at cell 6
            // and hidden. Every finished column then adds one to work_d[0] each call. All four
            // start together, so the counter rises by four a call and passes 64 on the 44th call
            // of stage 1.
            w.work_c[k] = std::floor(w.work_b[k] / 4.0f);
            if (w.work_c[k] >= 7.0f) {
                w.work_c[k] = 6.0f;
                w.alpha[k] = 0.0f;
                w.work_d[0] += 1.0f;
                if (w.work_d[0] > 64.0f) {
                    w.work_d[0] = 0.0f;
                    stage = 2.0f;
                }
            }
            // Stones keep flying while the columns play, even after a column is hidden.
            for (int j = 4 * k + 4; j <= 4 * k + 7; ++j) MoveStone(j);
        }
    } else if (stage == 2.0f) {  // the stones fall and bounce once on the ground
        for (int j = 4; j < 20; ++j) {
            MoveStone(j);
            // work_d marks the one bounce. A stone that has bounced once falls on past the ground
            // without being stopped again.
            if (w.work_d[j] == 0.0f && w.pos[j].y > kGround) {
                w.pos[j].y = kGround;
                w.work_d[j] = 1.0f;
                w.vel[j].y = -16.0f;
                w.angle[j] = static_cast<float>(AimFrom(w.aux[j], w.pos[j]) - kPi / 2);
            }
        }
    }
}

// ---- 11 and 13: the charged shot ----

// The shot's flight stage: true in the call that ends it (90 calls, or the call after a spent shot faded).
bool StepChargedShotStage(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // Frame is advanced before the test, so the shot steps on calls 1 to 89 and the 90th call only
    // reports the end.
    const int n = w.frame + 1;
    w.frame = n;
    if (n >= 90) return true;
    w.work_c[kSlotCircle] += 1.0f;
    // The circle slot's work_c keeps counting through the flight.
    StepShotWithTrail(d, n, 89);
    return false;
}

void DrawChargedShot(int side, int sheet, int first_cell) {
    // Frames 0-3 show first_cell, 4-7 show first_cell+1, 8-11 show first_cell+2, and frame 12
    // starts over.
    const int c = (skill_gr_work.frame / 4) % 3;
    DrawShotWithTrail(side, SkillGrSheetCell(sheet, first_cell + c));
}

// ---- 12: the sight's sweeps ----

void AimSight(Vec2 to) {
    // Points the sight (slot 0) at `to` for a 16-call leg. The speed is the distance over 16, so a
    // 64 px leg moves 4 px a call. Skill 12's sweep count is also taken from the 16 stored in
    // work_c.
    SkillGrWork& w = skill_gr_work;
    w.aux[0] = to;
    w.work_b[0] = Distance(w.pos[0], to);
    w.work_c[0] = 16.0f;
    w.work_a[0] = AimFrom(w.pos[0], to);
    w.vel[0] = VectorFromAngle(w.work_a[0], w.work_b[0] / 16.0f);
}

// The same slot numbers the beam pieces use: muzzle 100 and beam head 101.
constexpr int kMuzzle = 100;
constexpr int kBeamHead = 101;

// ---- 13: the charm ring ----

constexpr int kCharm = 1000;
// The eight charms use slots 1000-1007 and the ball uses the next slot, so one loop from kCharm to
// kChargeBall clears all nine.
constexpr int kChargeBall = 1008;

// ---- 16 ----

constexpr int kBall = 100;
// Skill 16's rock and speed lines use slots beyond the 32 sparks (0-31) and the ball (100).
constexpr int kRock = 1000;
constexpr int kLines = 1001;

// Moves the rock one velocity step. The lines blink on an 8-call cycle: shown when the count mod 8
// is 0, hidden at 4, so they are on for counts 0-3 and off for 4-7.
void MoveRockAndBlink() {
    SkillGrWork& w = skill_gr_work;
    w.pos[kRock].x += w.vel[kRock].x;
    w.pos[kRock].y += w.vel[kRock].y;
    const int c = static_cast<int>(w.work_b[kLines]) % 8;
    if (c == 0) w.alpha[kLines] = 255.0f;
    if (c == 4) w.alpha[kLines] = 0.0f;
    w.work_b[kLines] += 1.0f;
}

}  // namespace

// ---- 1 ----

int EruptionUpdate(int side, int first_se) {
    // Returns 1 while the effect runs and 0 once phase 4 is reached; any unlisted phase also
    // returns 1.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) SetUpEruption(d);  // and the opening circle's first call at once
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 16.0f, 256.0f);
        return 1;
    case 2: {
        // Phase 2 runs the eruption on calls 1 to 179. Call 180 moves to phase 3 and falls
        // through, so closing starts in that same call.
        const int n = w.frame + 1;
        w.frame = n;
        if (n < 180) {
            w.work_c[kSlotCircle] += 1.0f;
            if (n == 1) PlaySe(first_se);
            StepScreenShake(&w.work_b[kSlotCircle], n);
            StepEruption(d);
            return 1;
        }
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        // Clears the shake offset and the target's slide and tilt on every closing call, so
        // nothing is left displaced after the shake.
        shake_offset = {0.0f, 0.0f};
        d.target->slide_x = d.target->slide_y = d.target->angle = 0.0f;
        StepCircleClose(side, 16.0f, 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The crack is drawn before BeginEffectDraw, pivoted at (47, 15) on its cell from work_c, and only
// while its alpha is above zero.
void EruptionDrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    if (w.alpha[kCrack] > 0.0f) {  // the crack keeps its hard pixels
        KitSetBlendMode(17, TruncOpacity(w.alpha[kCrack]));
        KitSetSamplingMode(0);
        KitDrawImagePivotF(w.pos[kCrack].x, w.pos[kCrack].y, 47.0f, 15.0f, w.scale[kCrack], 0.0,
                           SkillGrSheetCell(kSheetJiware, static_cast<int>(w.work_c[kCrack])), 1, 0);
    }
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc6, 1}, false);
    EndEffectDraw();
}

// Skill 1 is the eruption with sound 71 on its first eruption call.
int SkillFx1Update(int side) { return EruptionUpdate(side, 71); }
void SkillFx1DrawBack(int side) { EruptionDrawBack(side); }

// Each column's four stones are drawn before the column itself. The stones are still drawn after a
// column is hidden, because the skip only comes after them.
void SkillFx1DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int k = 0; k < 4; ++k) {
        for (int j = 4 * k + 4; j <= 4 * k + 7; ++j) {
            const int opacity = TruncOpacity(w.alpha[j]);
            if (opacity < 1) continue;
            KitSetBlendMode(18, opacity);
            KitDrawImagePivotF(w.pos[j].x, w.pos[j].y, 16.0f, 32.0f, w.scale[j], w.angle[j],
                               SkillGrSheetCell(kSheetHinotama, static_cast<int>(w.work_c[j])), 1, 0);
        }
        const int opacity = TruncOpacity(w.alpha[k]);
        if (opacity < 1) continue;
        KitSetBlendMode(18, opacity);
        // The vertical scale is twice the horizontal, so scale 4 draws the column 4 wide and 8
        // tall about pivot (15, 86).
        KitDrawImagePivotScaledF(w.pos[k].x, w.pos[k].y, 15.0f, 86.0f, w.scale[k], 2.0 * w.scale[k], 0.0,
                                 SkillGrSheetCell(kSheetFunka, static_cast<int>(w.work_c[k])), 1, 0);
    }
    EndEffectDraw();
}

// ---- 11 ----

int SkillFx11Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        SetUpLevelShotWithTrail(d);
        // Both slots sit on the user: the circle slot plays the charge_orange cells and the tint
        // slot holds the growing ball.
        w.pos[kSlotCircle] = w.pos[kSlotTint] = d.U();
        w.scale[kSlotCircle] = d.su();
        w.work_c[kSlotCircle] = w.alpha[kSlotCircle] = 0.0f;
        w.scale[kSlotTint] = w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {  // the charge gathers at the user
        const int f = w.frame;
        if (f == 0) {
            w.alpha[kSlotCircle] = w.alpha[kSlotTint] = 255.0f;
            PlaySe(41);
        }
        // Cell = (f / 4) mod 16, so the 64-call charge plays the 16 cells exactly once, four calls
        // each.
        w.work_c[kSlotCircle] = static_cast<float>((f / 4) % 16);
        // The ball grows linearly, from 0 at f = 0 to su * 63/64 on the last charge call.
        w.scale[kSlotTint] = d.su() * static_cast<float>(f) / 64.0f;
        w.frame = f + 1;
        // After the 64th call the charge hides, the user takes pose 1 and the shot's flight begins
        // from frame 0.
        if (w.frame >= 64) {
            d.user->pose = 1;
            w.alpha[kSlotCircle] = w.alpha[kSlotTint] = 0.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    }
    case 2:
        if (StepChargedShotStage(d)) w.phase = 3;
        return 1;
    case 3:
        // One extra call resets the user's pose before phase 4 reports the end.
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx11DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    // Images are mirrored on side 1.
    const int flip = side == 1 ? 1 : 0;
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    if (w.alpha[kSlotCircle] > 0.0f)
        KitDrawImageRotatedF(w.pos[kSlotCircle].x, w.pos[kSlotCircle].y, w.scale[kSlotCircle], 0.0,
                             FxImageHandle(FxImage{0, static_cast<int>(w.work_c[kSlotCircle]), charge_orange, 16}), 1,
                             flip);
    if (w.alpha[kSlotTint] > 0.0f)
        KitDrawImageRotatedF(w.pos[kSlotTint].x, w.pos[kSlotTint].y, w.scale[kSlotTint], 0.0,
                             SkillGrSheetCell(kSheetOodama, 12), 1, flip);
    KitSetSamplingMode(0);  // the shot keeps its hard pixels
    // The shot cycles through cells 18-20 of its sheet.
    DrawChargedShot(side, kSheetHadoudan2, 18);
    EndEffectDraw();
}

// The 16 charge_orange cells are queued when the skill loads and deleted again on unload; both are
// listed in this skill's row of kRows.
void SkillFx11Load() { QueueOwnImage(charge_orange, "charge_orange.png", {16, 8, 2, 96, 96}); }
void SkillFx11Unload() { DeleteOwnImage(charge_orange); }

// ---- 12 ----

int SkillFx12Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 t = d.T();
    // Corner offset of the sight's sweep, scaled by the target's size.
    const float dt = 16.0f * d.st();
    switch (w.phase) {
    case 0: {
        // The sight starts at the upper corner behind the target (relative to dir) and its first
        // leg crosses to the upper corner in front.
        w.pos[0] = {t.x - dt * d.dir, t.y - dt};
        AimSight({t.x + dt * d.dir, t.y - dt});
        w.scale[0] = 4.0f;
        w.alpha[0] = 255.0f;
        w.pos[1] = t;
        w.scale[1] = 64.0f;
        w.alpha[1] = w.work_b[1] = 0.0f;
        w.work_c[1] = 1.0f;
        w.pos[2] = t;
        w.scale[2] = 0.5f;
        w.alpha[2] = 0.0f;
        // The muzzle sits 32 * su + 64 px ahead of the user, at the target's height.
        const Vec2 muzzle{d.U().x + (32.0f * d.su() + 64.0f) * d.dir, t.y};
        w.pos[kMuzzle] = w.pos[kBeamHead] = muzzle;
        w.scale[kMuzzle] = w.work_b[kMuzzle] = w.work_c[kMuzzle] = 0.0f;
        w.aux[kBeamHead] = t;
        w.work_d[kBeamHead] = Distance(muzzle, t);
        // work_f holds the beam's 30 flight calls. The head's speed is the muzzle-to-target
        // distance over 30.
        w.work_f[kBeamHead] = 30.0f;
        w.work_a[kBeamHead] = AimFrom(muzzle, t);
        w.vel[kBeamHead] = VectorFromAngle(w.work_a[kBeamHead], w.work_d[kBeamHead] / 30.0f);
        w.alpha[kBeamHead] = w.scale[kBeamHead] = w.work_b[kBeamHead] = w.work_c[kBeamHead] = 0.0f;
        // The target's flash starts black at zero opacity; the hit later raises the opacity to
        // 255.
        d.target->flash1_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
        d.target->flash1_opacity = 0.0f;
        w.pos[kSlotCircle] = {d.U().x + 32.0f * d.su() * d.dir, t.y};
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {  // the sight sweeps over the target four times and locks on
        const int f = w.frame;
        if (f == 0) d.user->pose = 1;
        // AimSight stores 16 in work_c[0], so sweeps = 64. Frames 0-64 move the sight over its
        // four 16-call legs: upper cross, back-lower corner, front-lower corner, then centre.
        const int sweeps = 4 * static_cast<int>(w.work_c[0]);
        if (f <= sweeps) {
            w.pos[0].x += w.vel[0].x;
            w.pos[0].y += w.vel[0].y;
            if (f == 16) AimSight({t.x - dt * d.dir, t.y + dt});
            if (f == 32) AimSight({t.x + dt * d.dir, t.y + dt});
            if (f == 48) AimSight(t);
            if (f == 64) {
                // Snaps the sight and lock mark exactly onto the target at the end of the last
                // leg.
                w.pos[0] = w.pos[1] = t;
                PlaySe(3);
            }
        } else {
            // Lock-on: the mark fades in by 32 a call and is full after 8 calls, which also hides
            // the sight. It shrinks from 64 by 4 a call down to 4, while the circle grows by 3 *
            // su a call up to 32 * su.
            w.alpha[1] += 32.0f;
            if (w.alpha[1] >= 255.0f) {
                w.alpha[1] = 255.0f;
                w.alpha[0] = 0.0f;
            }
            w.scale[1] = std::max(w.scale[1] - 4.0f, 4.0f);
            w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 3.0f * d.su(), 32.0f * d.su());
            w.work_c[kSlotCircle] += 1.0f;
        }
        // The lock-on runs for frames 65 to 81. The values are then set to their end states, in
        // case the steps have not yet reached them.
        if (f > sweeps + 16) {
            w.phase = 2;
            w.frame = 0;
            w.alpha[0] = 0.0f;
            w.alpha[1] = 255.0f;
            w.scale[1] = 4.0f;
        } else {
            w.frame = f + 1;
        }
        return 1;
    }
    case 2:
        // The beam head's work_b is the hit flag: 0 during the charge and flight, 1 once the hit
        // has come.
        if (w.work_b[kBeamHead] == 0.0f) {  // the charge and the beam; the hit comes on a fixed frame
            const int n = w.frame + 1;
            w.frame = n;
            // After call 239 the flag is set even if no hit came, which ends this part.
            if (n > 239) w.work_b[kBeamHead] = 1.0f;
            PulseBeamMuzzle();
            if (n < 30) {
                if (n == 1) PlaySe(74);
                // The muzzle grows 0.1875 a call and is capped at 3, which it reaches on call 16.
                w.scale[kMuzzle] = std::min(w.scale[kMuzzle] + 0.1875f, 3.0f);
            } else if (n < 120) {
                if (n == 30) PlaySe(73);
                w.alpha[kBeamHead] = 255.0f;
                w.pos[kBeamHead].x += w.vel[kBeamHead].x;
                w.pos[kBeamHead].y += w.vel[kBeamHead].y;
                // With work_f = 30, the hit comes on call 60. Frame is reset to 0 there so it can
                // count the glow.
                if (static_cast<float>(n) >= w.work_f[kBeamHead] + 30.0f) {
                    w.alpha[1] = w.alpha[kMuzzle] = w.alpha[kBeamHead] = 0.0f;
                    w.scale[kSlotCircle] = 0.0f;
                    w.work_b[kBeamHead] = 1.0f;
                    PlaySe(68);
                    d.target->flash1_opacity = 255.0f;
                    d.target->pose = 2;
                    w.frame = 0;
                }
            }
            return 1;
        }
        // After the hit, 60 calls raise the glow (slot 2) and the tint by 15.9375 a call, reaching
        // 255 in 16 calls.
        if (w.frame > 59) {  // the glow and the white flash have risen
            w.phase = 3;
            w.frame = 1;
            return 1;
        }
        w.alpha[2] = std::min(w.alpha[2] + 15.9375f, 255.0f);
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 15.9375f, 255.0f);
        w.frame += 1;
        return 1;
    case 3:
        // The flash, tint and glow fade by about 16 a call. The phase ends only once both the tint
        // and the flash reach 0, which takes 16 calls from 255.
        d.target->flash1_opacity = std::max(d.target->flash1_opacity - 16.0f, 0.0f);
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 15.9375f, 0.0f);
        w.alpha[2] = std::max(w.alpha[2] - 16.0f, 0.0f);
        d.user->pose = 0;
        if (w.alpha[kSlotTint] == 0.0f && d.target->flash1_opacity == 0.0f) {
            w.alpha[2] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx12DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    if (w.alpha[0] > 0.0f) DrawSlotAtOpacity(0, FxImageHandle(FxImage{0, 0, syoujun, 3}), 17, 255, 0.0f, 0);
    if (w.alpha[1] > 0.0f)
        DrawSlotRotated(1, FxImageHandle(FxImage{0, static_cast<int>(w.work_c[1]), syoujun, 3}), 17, 0.0f, 0);
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 5}, false);
    if (w.alpha[kBeamHead] > 0.0f) {
        KitSetBlendMode(18, 255);
        // Width = muzzle pulse (work_b) * muzzle scale / 4. For example, scale 3 at pulse 1.0
        // gives 0.75.
        const float width = w.work_b[kMuzzle] * w.scale[kMuzzle] / 4.0f;
        const int end = SkillGrSheetCell(kSheetBeamEnd, 5);
        KitDrawImageRotatedF(w.pos[kMuzzle].x, w.pos[kMuzzle].y, width, 0.0, end, 1, 0);
        KitDrawImageRotatedF(w.pos[kBeamHead].x, w.pos[kBeamHead].y, width, 0.0, end, 1, 0);
        // The beam body is rotated by pi/2 and stretched by the horizontal gap over 16; a 320 px
        // gap gives 20. Only the x distance between the muzzle and the head is used.
        KitDrawImagePivotScaledF(w.pos[kMuzzle].x, w.pos[kMuzzle].y, 32.0f, 16.0f, width,
                                 (w.pos[kBeamHead].x - w.pos[kMuzzle].x) / 16.0f, kPi / 2,
                                 SkillGrSheetCell(kSheetBeam, 5), 1, 0);
    }
    // Slot 2's glow is raised after the hit and faded in phase 3.
    if (w.alpha[2] > 0.0f) DrawSlotRotated(2, SkillGrSheetCell(kSheetMaru, 0), 17, 0.0f, 0);
    EndEffectDraw();
}

// The three sight cells are queued on load and deleted on unload.
void SkillFx12Load() { QueueOwnImage(syoujun, "syoujun.png", {3, 3, 1, 37, 37}); }
void SkillFx12Unload() { DeleteOwnImage(syoujun); }

// ---- 13 ----

int SkillFx13Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    if (w.phase == 0) {
        // Shares the charged-shot setup with skill 11 and puts the eight charms on a ring around
        // the user.
        SetUpLevelShotWithTrail(d);
        SetUpOrbRing(d, kCharm);
        w.scale[kChargeBall] = w.alpha[kChargeBall] = 0.0f;
        w.pos[kChargeBall] = u;
        w.frame = 0;
        w.phase = 1;  // and the ring's first call at once
    }
    switch (w.phase) {
    case 1: {
        const int n = w.frame + 1;
        w.frame = n;
        if (n < 64) {  // the charms light up one by one
            StepOrbRingFadeIn(kCharm, n, 23);
        } else if (n < 128) {  // the ring closes in on the growing ball
            if (n == 64) PlaySe(41);
            w.alpha[kChargeBall] = 255.0f;
            // The ball grows linearly with n while the ring closes.
            w.scale[kChargeBall] = d.su() * static_cast<float>(n - 65) / 64.0f;
            for (int k = 0; k < 8; ++k) {
                const int s = kCharm + k;
                // Ring radius = (32 - (n - 64) / 2) charm scales, using integer halving. At n = 64
                // the radius is 32 scales, and by n = 127 it has shrunk to 1 scale.
                w.work_c[s] = static_cast<float>(32 - (n - 64) / 2) * w.scale[s];
                PlaceOrbOnRing(s, u);
            }
        } else {
            for (int s = kCharm; s <= kChargeBall; ++s) w.alpha[s] = 0.0f;
            d.user->pose = 1;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    }
    case 2:
        // When the shot ends, this goes straight to phase 4, resetting the user's pose on the way.
        if (StepChargedShotStage(d)) {
            w.phase = 4;
            d.user->pose = 0;
        }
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

void SkillFx13DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    const int flip = side == 1 ? 1 : 0;
    BeginEffectDraw();
    for (int s = kCharm; s < kCharm + 8; ++s)
        DrawSlotRotated(s, SkillGrSheetCell(kSheetFuda, static_cast<int>(w.work_b[s]) - 1), 17, w.angle[s], flip);
    KitSetSamplingMode(0);
    KitSetBlendMode(18, 255);
    if (w.alpha[kChargeBall] > 0.0f)
        KitDrawImageRotatedF(w.pos[kChargeBall].x, w.pos[kChargeBall].y, w.scale[kChargeBall], 0.0,
                             SkillGrSheetCell(kSheetOodama, 0), 1, flip);
    // The shot cycles through cells 0-2 of its sheet.
    DrawChargedShot(side, kSheetHadoudan3, 0);
    EndEffectDraw();
}

// ---- 14 ----

int SkillFx14Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 t = d.T();
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 6; ++i) {
            // Six balls start above the screen at y -128, spread at random around the target's x,
            // with the spread scaled by st.
            w.pos[i] = {t.x + static_cast<float>(KitRandom(30) - 15) * d.st(), -128.0f};
            w.vel[i] = {};
            w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            // Each ball gets a random release frame of at least 1 and waits until phase 2 reaches
            // it.
            w.work_b[i] = static_cast<float>(KitRandom(16) + 1);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        // The startled mark sits up and behind the target, relative to dir.
        w.pos[kSlotMainSprite] = {t.x - 24.0f * d.st() * d.dir, t.y - 24.0f * d.st()};
        w.alpha[kSlotMainSprite] = w.scale[kSlotMainSprite] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {  // the target is startled
        const int n = w.frame + 1;
        w.frame = n;
        if (n == 1) {
            w.alpha[kSlotMainSprite] = 255.0f;
            d.user->pose = 1;
            PlaySe(71);
        }
        // The mark grows to st over its first 8 calls; phase 1 lasts 32 calls.
        if (n < 8) w.scale[kSlotMainSprite] = d.st() * static_cast<float>(n) / 8.0f;
        if (n >= 32) {
            w.frame = 0;
            w.alpha[kSlotMainSprite] = 0.0f;
            w.phase = 2;
        }
        return 1;
    }
    case 2: {  // the balls fall, strike and bounce
        // The balls get 120 calls to fall and bounce before the effect winds down.
        if (w.frame >= 120) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 6; ++i) {
            if (w.work_b[i] > f) continue;
            // A ball appears, with sound 113, only on the exact call its release frame is reached.
            if (w.work_b[i] == f) {
                w.alpha[i] = 255.0f;
                se.Play(113);
            }
            w.vel[i].y += 1.0f;
            w.pos[i].x += w.vel[i].x;
            w.pos[i].y += w.vel[i].y;
            // The hit and ground tests use 9 scales as the reach, which is 36 px at scale 4.
            const float reach = 9.0f * w.scale[i];
            // Each ball can strike the target once, flagged by work_c. It bounces up at 12 px a
            // call and its sideways speed loses 10% of the x gap to the target. For example, a
            // ball 20 px left of the target's x gains -2, moving it away.
            if (IsNearDoll(*d.target, w.pos[i].x - reach, w.pos[i].y - reach, 0.0) && w.work_c[i] == 0.0f) {
                w.vel[i].y = -12.0f;
                w.vel[i].x -= (t.x - w.pos[i].x) * 0.1f;
                w.work_c[i] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
            }
            // Each ball bounces off the ground once, flagged by work_d.
            if (w.pos[i].y > kGround - reach && w.work_d[i] == 0.0f) {
                w.vel[i].y = -12.0f;
                w.work_d[i] = 1.0f;
            }
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        w.phase = 4;
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx14DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    if (w.alpha[kSlotMainSprite] > 0.0f)
        DrawSlotRotated(kSlotMainSprite, surprise[0], 17, 0.0f, side != 1 ? 1 : 0);
    for (int i = 0; i < 6; ++i) DrawSlotRotated(i, SkillGrSheetCell(kSheetTyuudama, 1), 18, w.angle[i], side == 1 ? 1 : 0);
    EndEffectDraw();
}

void SkillFx14Load() { QueueOwnImage(surprise, "surprise.png", {0, 0, 0, 0, 0}); }
void SkillFx14Unload() { DeleteOwnImage(surprise); }

// ---- 15 ----

int SkillFx15Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 t = d.T();
    // The orbs turn 0.02 * pi a call in the user's direction, so a full turn takes 100 calls.
    const float turn = static_cast<float>(0.02 * kPi * d.dir);
    // Runs one step of the spiral: optional fade by 8, radius shrink by 1, turn, then placement
    // around the target.
    auto circle = [&](bool fade) {
        for (int k = 0; k < 4; ++k) {
            if (fade) w.alpha[k] -= 8.0f;
            w.work_c[k] -= 1.0f;
            w.work_a[k] += turn;
            const Vec2 v = VectorFromAngle(w.work_a[k], w.work_c[k]);
            w.pos[k] = {t.x + v.x, t.y + v.y};
        }
    };
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 4; ++k) {
            w.pos[k] = t;
            w.vel[k] = {};
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            // Radius 120, with the four orbs a quarter turn apart.
            w.work_c[k] = 120.0f;
            w.work_a[k] = static_cast<float>(k * kPi / 2 * d.dir);
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the orbs appear circling the target
        if (w.frame == 0) {
            PlaySe(71);
            d.user->pose = 1;
        }
        for (int k = 0; k < 4; ++k) {
            // Over 30 calls the orbs fade in by 8 a call to 240; they are then set to 255.
            w.alpha[k] += 8.0f;
            w.work_a[k] += turn;
            w.pos[k] = {t.x + w.work_c[k] * std::cos(w.work_a[k]), t.y + w.work_c[k] * std::sin(w.work_a[k])};
        }
        w.frame += 1;
        if (w.frame > 29) {
            d.target->pose = 2;
            for (int k = 0; k < 4; ++k) w.alpha[k] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:  // they spiral in
        // 90 calls shrink the radius from 120 to 30. The last 30 calls take it to 0 while fading
        // to 15, after which the orbs are hidden.
        if (w.frame < 90) {
            circle(false);
            w.frame += 1;
            return 1;
        }
        PlaySe(68);
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        if (w.frame < 30) {
            circle(true);
            w.frame += 1;
            return 1;
        }
        d.user->pose = 0;
        for (int k = 0; k < 4; ++k) w.alpha[k] = 0.0f;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx15DrawFront(int side) {
    BeginEffectDraw();
    for (int k = 0; k < 4; ++k) DrawSlotRotated(k, SkillGrSheetCell(kSheetOodama, 0), 18, 0.0f, side == 1 ? 1 : 0);
    EndEffectDraw();
}

// ---- 16 ----

int SkillFx16Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The ball starts at a fixed screen point, not at either doll.
        w.pos[kBall] = {480.0f, 180.0f};
        w.vel[kBall] = {};
        w.alpha[kBall] = w.scale[kBall] = 0.0f;
        for (int k = 0; k < 32; ++k) {
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            // Each of the 32 sparks starts 480 px from the ball, at a random multiple of 0.1 * pi.
            w.work_b[k] = w.work_c[k] = 480.0f;
            // work_d holds a random start call; work_f holds 30 calls of life.
            w.work_d[k] = static_cast<float>(KitRandom(60));
            w.work_f[k] = 30.0f;
            w.work_a[k] = static_cast<float>(KitRandom(20) * 0.1 * kPi);
            const Vec2 v = VectorFromAngle(w.work_a[k], w.work_c[k]);
            w.pos[k] = {w.pos[kBall].x + v.x, w.pos[kBall].y + v.y};
        }
        // The rock starts below the screen and rises 16 px a call whenever MoveRockAndBlink runs.
        w.pos[kRock] = {480.0f, 1020.0f};
        w.vel[kRock] = {0.0f, -16.0f};
        w.scale[kRock] = 4.0f;
        w.alpha[kRock] = 255.0f;
        w.pos[kLines] = {480.0f, 278.0f};
        w.scale[kLines] = 4.0f;
        w.alpha[kLines] = w.work_b[kLines] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {  // sparks gather into the growing ball, which then drops
        const int n = w.frame + 1;
        w.frame = n;
        if (n == 1) {
            d.user->pose = 1;
            PlaySe(41);
            w.alpha[kBall] = 255.0f;
        }
        // Through call 60, a spark lights up when n equals its start call, and the ball grows 0.25
        // a call, reaching 15.
        if (n < 61) {
            for (int k = 0; k < 32; ++k)
                if (w.work_d[k] == static_cast<float>(n)) w.alpha[k] = 255.0f;
            w.scale[kBall] += 0.25f;
        }
        for (int k = 0; k < 32; ++k) {
            if (w.alpha[k] < 255.0f) continue;
            // The radius falls from 480 to 0 over the 30 calls after the spark's start. A spark
            // started on call 10 sits at 240 px on call 25.
            const float radius = w.work_b[k] - (w.work_b[k] / 30.0f) * (static_cast<float>(n) - w.work_d[k]);
            const Vec2 v = VectorFromAngle(w.work_a[k], radius);
            w.pos[k] = {w.pos[kBall].x + v.x, w.pos[kBall].y + v.y};
            w.work_f[k] -= 1.0f;
            if (w.work_f[k] <= 0.0f) w.alpha[k] = 0.0f;
        }
        // From call 90 the ball falls under gravity of 1 a call and all sparks hide. From y 180 it
        // passes kGround on call 114.
        if (n > 89) {
            w.vel[kBall].y += 1.0f;
            w.pos[kBall].x += w.vel[kBall].x;
            w.pos[kBall].y += w.vel[kBall].y;
            for (int k = 0; k < 32; ++k) w.alpha[k] = 0.0f;
        }
        if (w.pos[kBall].y >= kGround) {
            PlaySe(111);
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    }
    case 2:  // the ball swells on the ground, the rock rises
        // For 180 calls the ball swells by 0.5 a call. The rock and lines only start on calls
        // after frame 120.
        if (w.frame < 180) {
            w.scale[kBall] += 0.5f;
            if (w.frame > 120) MoveRockAndBlink();
            w.frame += 1;
            return 1;
        }
        PlaySe(68);
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        if (w.frame < 120) {
            // Over 120 calls the ball fades by 2 a call to 15, then the ball, rock and lines are
            // hidden together.
            w.alpha[kBall] -= 2.0f;
            MoveRockAndBlink();
            d.target->pose = 2;
            w.frame += 1;
            return 1;
        }
        d.user->pose = 0;
        w.alpha[kBall] = w.alpha[kRock] = w.alpha[kLines] = 0.0f;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx16DrawFront(int) {
    BeginEffectDraw();
    // The sparks and ball are drawn under blend 18; the rock and lines are drawn under blend 17,
    // over them.
    for (int k = 0; k < 32; ++k) DrawSlotRotated(k, SkillGrSheetCell(kSheetTyuudama, 12), 18, 0.0f, 0);
    DrawSlotRotated(kBall, SkillGrSheetCell(kSheetOodama, 12), 18, 0.0f, 0);
    DrawSlotRotated(kRock, SkillGrSheetCell(kSheetIwaTemae, 0), 17, 0.0f, 0);
    DrawSlotRotated(kLines, syuutyuusen2[0], 17, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx16Load() { QueueOwnImage(syuutyuusen2, "syuutyuusen2.png", {0, 0, 0, 0, 0}); }
void SkillFx16Unload() { DeleteOwnImage(syuutyuusen2); }

// ---- registration ----

namespace {
// Each row pairs a skill number with its update, back draw, front draw, load and unload functions;
// nullptr marks a stage the skill does not have. Skill 12's back draw is the screen tint.
constexpr SkillGrRow kRows[] = {
    {1, SkillFx1Update, SkillFx1DrawBack, SkillFx1DrawFront, nullptr, nullptr},
    {11, SkillFx11Update, nullptr, SkillFx11DrawFront, SkillFx11Load, SkillFx11Unload},
    {12, SkillFx12Update, FxScreenTintDrawBack12, SkillFx12DrawFront, SkillFx12Load, SkillFx12Unload},
    {13, SkillFx13Update, nullptr, SkillFx13DrawFront, nullptr, nullptr},
    {14, SkillFx14Update, nullptr, SkillFx14DrawFront, SkillFx14Load, SkillFx14Unload},
    {15, SkillFx15Update, nullptr, SkillFx15DrawFront, nullptr, nullptr},
    {16, SkillFx16Update, nullptr, SkillFx16DrawFront, SkillFx16Load, SkillFx16Unload},
};
}  // namespace

// Hands the effect registry this file's rows.
std::span<const SkillGrRow> BasicEffects1To16() { return kRows; }
