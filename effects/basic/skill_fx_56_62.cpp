// The support effects of skills 56-62 (see skill_fx_56_62.h).
#include "effects/basic/skill_fx_56_62.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/basic/skill_fx_51_55.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"

namespace {

constexpr float kGround = 490.0f;

// The diamonds fly in three parallel rows and leave every 3 calls, cycling through the rows.
void SetUpDiamondStream(int side, float scale) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    const Vec2 start{d.U().x + 32.0f * su * d.dir, d.U().y};
    const float h = AimFrom(start, d.T());
    // Nine diamonds on one heading, three to a row, moving 12 a call.
    for (int i = 0; i < 9; ++i) {
        const int row = i / 3;
        w.work_a[i] = h;
        w.vel[i] = VectorFromAngle(h, 12.0f);
        // Drawn a quarter turn ahead of the heading.
        w.angle[i] = static_cast<float>(kPi / 2 + h);
        // Row 0 sits 8 sizes above the user's centre line, row 1 on it and row 2 below it.
        w.pos[i] = {start.x, start.y - 8.0f * su + 8.0f * row * su};
        w.scale[i] = scale;
        w.alpha[i] = 0.0f;
        // The values run 1 to 27, each used once. Diamond i = 5 (row 1, i % 3 = 2) gets 9 × 2 + 3
        // + 1 = 22. Diamonds 0, 3 and 6 get 1, 4 and 7, so consecutive values step through rows 0,
        // 1 and 2.
        w.work_b[i] = static_cast<float>(9 * (i % 3) + 3 * row + 1);
    }
}

void PlaceCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.pos[kSlotCircle] = at;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
    w.frame = 0;
    // Setting phase 1 lets a caller still in phase 0 run the circle's first step in the same call.
    w.phase = 1;
}

// Phase 1 of 57 and 59: the circle opens over 16 calls and ends at its full radius.
void OpenCircleToFull(int side, float su) {
    StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
    // The moment StepCircleOpen moves the circle to phase 2, its radius is set to exactly 32
    // sizes.
    if (skill_gr_work.phase == 2) skill_gr_work.scale[kSlotCircle] = 32.0f * su;
}

// The closing steps of 57 and 59: the first hides `hidden` slots and ends the user's pose.
void CloseCircleHiding(int side, float su, int hidden) {
    SkillGrWork& w = skill_gr_work;
    // Only the first closing call hides the slots and resets the user's pose.
    if (w.frame++ == 0) {
        for (int i = 0; i < hidden; ++i) w.alpha[i] = 0.0f;
        EffectDolls(side).user->pose = 0;
    }
    w.work_c[kSlotCircle] += 1.0f;
    // At 3 sizes a call, 32 sizes reach 0 or less on the 11th call.
    w.scale[kSlotCircle] -= 3.0f * su;
    if (w.scale[kSlotCircle] <= 0.0f) {
        w.scale[kSlotCircle] = 0.0f;
        w.phase = 4;
    }
}

void RingsBack(int cell) {
    BeginEffectDraw();
    // The circle is drawn at full opacity. DrawRingTrail without its alpha test sets blend 18 at
    // 255 again itself.
    KitSetBlendMode(18, 255);
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc5, 0}, false);
    DrawRingTrail(cell, 13.0f, false);
    EndEffectDraw();
}

void RingsFront(int cell) {
    BeginEffectDraw();
    DrawRingTrail(cell, 1.0f, false);
    EndEffectDraw();
}

}  // namespace

// ---- 56 ----

int SkillFx56Update(int side) { return FxCardVolley(side, 2.0f, SetUpDiamondStream); }

// ---- 57 ----

int SkillFx57Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 from{d.U().x + 32.0f * su * d.dir, d.U().y};
        const float h = AimFrom(from, d.T());
        for (int i = 0; i < 8; ++i) {
            w.pos[i] = from;
            // Eight spokes π/8 apart, symmetric about the aim. i = 0 gets h - 7π/16 and i = 7 gets
            // h + 7π/16.
            w.work_a[i] = static_cast<float>(h - 7 * kPi / 16 + i * kPi / 8);
            w.vel[i] = VectorFromAngle(w.work_a[i], 3.0f * su);
            w.angle[i] = static_cast<float>(kPi / 2 + w.work_a[i]);
            // Half the user's size, hidden until phase 2's first call.
            w.scale[i] = su / 2.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = 1.0f;
            w.work_c[i] = 9.0f;
            w.work_d[i] = 25.0f;
        }
        PlaceCircle(from);  // and the circle's first call at once
    }
    switch (w.phase) {
    case 1:
        OpenCircleToFull(side, su);
        return 1;
    case 2: {  // the fan spreads, turns on the target, waits and dashes
        const int f = ++w.frame;
        // Frames 1-89 play. On 90 the close starts in the same call.
        if (f < 90) {
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            const Vec2 t = d.T();
            for (int i = 0; i < 8; ++i) {
                // Pieces move on frames 1-9 and from 25 on, and hold still for frames 10-24.
                if (f <= 9 || f >= 25) {
                    w.pos[i].x += w.vel[i].x;
                    w.pos[i].y += w.vel[i].y;
                }
                // All eight pieces show at once, while the latch plays sound 71 a single time.
                if (f == 1) {
                    w.alpha[i] = 255.0f;
                    se.Play(71);
                }
                // On frame 9 each piece is re-aimed at the target's current centre at 16 a call;
                // this speed does not scale with size.
                if (f == 9) {
                    w.work_a[i] = AimFrom(w.pos[i], t);
                    w.vel[i] = VectorFromAngle(w.work_a[i], 16.0f);
                }
                // The drawn angle snaps to the new heading only when the dash starts.
                if (f == 25) {
                    w.angle[i] = static_cast<float>(kPi / 2 + w.work_a[i]);
                    se.Play(71);
                }
                // Only a visible piece can hit, so each piece hits at most once. It is then
                // hidden, and the hit sound is latched once per call.
                if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0) && w.alpha[i] != 0.0f) {
                    w.alpha[i] = 0.0f;
                    se.Play(68);
                    d.target->pose = 2;
                }
            }
            return 1;
        }
        w.phase = 3;
        w.frame = 0;
        [[fallthrough]];
    }
    case 3:
        CloseCircleHiding(side, su, 8);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx57DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 0}, false);
    // Hidden pieces are skipped by DrawSlotRotated. The image is never flipped.
    for (int i = 0; i < 8; ++i) DrawSlotRotated(i, SkillGrSheetCell(kSheetHisigata, 0), 18, w.angle[i], 0);
    EndEffectDraw();
}

// ---- 59 ----

int SkillFx59Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 from{d.U().x + 32.0f * su * d.dir, d.U().y};
        const float h = AimFrom(from, d.T());
        for (int k = 0; k < 4; ++k) {
            w.pos[k] = from;
            // Four beams π/16 apart, symmetric about the aim: h ± π/32 and h ± 3π/32.
            w.work_a[k] = static_cast<float>(h - 3 * kPi / 32 + k * kPi / 16);
            // Each beam's far end lies 960 along its direction, kept in slot 4 + k.
            const Vec2 reach = VectorFromAngle(w.work_a[k], 960.0f);
            w.pos[4 + k] = {from.x + reach.x, from.y + reach.y};
            w.angle[k] = w.work_a[k];
            w.scale[k] = 0.0f;
            w.vel[k] = VectorFromAngle(w.work_a[k], 3.0f * su);
        }
        PlaceCircle(from);  // and the circle's first call at once
    }
    switch (w.phase) {
    case 1:
        OpenCircleToFull(side, su);
        return 1;
    case 2: {  // the beams sweep up and down a quarter period apart
        const int f = ++w.frame;
        if (f < 90) {
            for (int k = 0; k < 4; ++k) {
                // The phase in degrees is 90k + 3f, so each beam is a quarter period (30 calls)
                // ahead of the one before. A full period takes 120 calls.
                const double a = (90.0 * k + 3.0 * f) * kPi / 180.0;
                // Only the far end's y swings, by up to 256 about the origin's y. Its x stays
                // where it was set up.
                w.pos[4 + k].y = static_cast<float>(w.pos[k].y + 256.0 * std::sin(a));
                // The beam's angle is taken afresh from origin to end on every call.
                w.angle[k] = AimFrom(w.pos[k], w.pos[4 + k]);
                w.work_a[k] = AimFrom(w.pos[k], d.T());
            }
            w.work_c[kSlotCircle] += 1.0f;
            if (f == 1) PlaySe(82);
            if (f == 10) d.target->pose = 2;  // the hit is timed
            for (int k = 0; k < 4; ++k) {
                // The half width grows 4 a call to 20 (5 calls) up to frame 59. It holds from 60
                // to 79, then narrows 2 a call and is 0 on frame 89.
                if (f < 60) w.scale[k] = std::min(w.scale[k] + 4.0f, 20.0f);
                if (f >= 80) w.scale[k] = std::max(w.scale[k] - 2.0f, 0.0f);
            }
            return 1;
        }
        w.phase = 3;
        w.frame = 0;
        [[fallthrough]];
    }
    case 3:
        CloseCircleHiding(side, su, 4);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx59DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 0}, false);
    const int laser = SkillGrSheetCell(kSheetLaser, 0);
    for (int k = 0; k < 4; ++k) {
        // r is the beam's half width.
        const double r = w.scale[k];
        // The offsets are perpendicular to the beam (angle ∓ π/2). The quad is therefore a band 2r
        // wide from origin o to end e.
        const float ax = static_cast<float>(r * std::cos(w.angle[k] - kPi / 2));
        const float ay = static_cast<float>(r * std::sin(w.angle[k] - kPi / 2));
        const float bx = static_cast<float>(r * std::cos(w.angle[k] + kPi / 2));
        const float by = static_cast<float>(r * std::sin(w.angle[k] + kPi / 2));
        const Vec2 o = w.pos[k];
        const Vec2 e = w.pos[4 + k];
        KitDrawImageQuadF(o.x + ax, o.y + ay, e.x + ax, e.y + ay, e.x + bx, e.y + by, o.x + bx, o.y + by, laser, 1);
    }
    EndEffectDraw();
}

// ---- 60 ----

int SkillFx60Update(int side) { return OrbRingUpdate(side, 68, 23, true); }

void SkillFx60DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int k = 0; k < 8; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetFuda, static_cast<int>(w.work_b[k]) - 1), 17, w.angle[k],
                        side == 1 ? 1 : 0);
    EndEffectDraw();
}

// ---- 61, 62 ----

int SkillFx61Update(int side) { return RingTrailUpdate(side, false, 64, false); }
// 61 draws kabe cells 1 (back) and 0 (front), and 62 draws cells 3 and 2.
void SkillFx61DrawBack(int) { RingsBack(1); }
void SkillFx61DrawFront(int) { RingsFront(0); }
void SkillFx62DrawBack(int) { RingsBack(3); }
void SkillFx62DrawFront(int) { RingsFront(2); }

// ---- registration ----

namespace {
// 58 reuses 56's front draw, and 60 uses FxScreenTintDrawBack47 as its back draw.
constexpr SkillGrRow kRows[] = {
    {56, SkillFx56Update, nullptr, FxSpriteListDrawFront56, nullptr, nullptr},
    {57, SkillFx57Update, nullptr, SkillFx57DrawFront, nullptr, nullptr},
    {58, FxCardVolleyUpdate58, nullptr, FxSpriteListDrawFront56, nullptr, nullptr},
    {59, SkillFx59Update, nullptr, SkillFx59DrawFront, nullptr, nullptr},
    {60, SkillFx60Update, FxScreenTintDrawBack47, SkillFx60DrawFront, nullptr, nullptr},
    {61, SkillFx61Update, SkillFx61DrawBack, SkillFx61DrawFront, nullptr, nullptr},
    {62, SkillFx61Update, SkillFx62DrawBack, SkillFx62DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> BasicEffects56To62() { return kRows; }
