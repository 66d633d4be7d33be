// The nature effects 225-234 (see nature_225_234.h).
#include "effects/nature/nature_225_234.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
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
#include "effects/nature/nature_215_224.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Float copy of kPi, so the angle sums below stay in float.
constexpr float kPiF = static_cast<float>(kPi);
constexpr int kScaleSlot = 100;  // 229's scales: slots 100-102
// Two waves of four shots.
constexpr int kShots231 = 8;
constexpr int kPetals232 = 16;

// Image handles filled by SkillFx227Load and freed by SkillFx227Unload; FxGuardianBeastDrawFront
// reads them.
int seiryuu[2];

// The point in front of the user where the circles of 229-231 open.
Vec2 FrontOfUser(const EffectDolls& d) { return {d.U().x + 32.0f * d.su() * d.dir, d.U().y}; }

// Each effect's circle count (work_c of kSlotCircle) restarts at 0 here and goes up by one on each
// phase-2 call of 229-232.
void SetUpCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
    w.pos[kSlotCircle] = at;
}

// A point touches the target within 32 x its size of its centre.
bool Touches(const EffectDolls& d, Vec2 p) { return IsNearDoll(*d.target, p.x, p.y, 0.0); }

// Slot `slot` set heading for `to` so that it arrives in `calls` moves; the distance in *distance.
void AimAt(int slot, Vec2 to, float calls, float* heading, float* distance) {
    // calls must not be 0. Example: a target 300 px away with calls 30 gives 10 px a move along
    // the heading. When `to` equals the slot's point, atan2 gives 0 and the velocity is zero.
    SkillGrWork& w = skill_gr_work;
    const float dx = to.x - w.pos[slot].x;
    const float dy = to.y - w.pos[slot].y;
    *distance = std::sqrt(dx * dx + dy * dy);
    *heading = static_cast<float>(std::atan2(dy, dx));
    w.vel[slot] = VectorFromAngle(*heading, *distance / calls);
}

// 229's second half of phase 2: the orbs burst out of the target, wait, then fly back into the user.
void StepReturningOrbs(int f, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The orbs, placed on the target in phase 0, show from frame 50 and step outward by 8 px a
    // call until frame 64, which puts them about 120 px out. The scales fade over the same calls,
    // clamped at 0.
    if (f < 65) {
        if (f == 50) {
            for (int k = 0; k < 3; ++k) w.alpha[k] = 255.0f;
            PlaySe(138);
            d.target->pose = 2;
        }
        for (int k = 0; k < 3; ++k) {
            w.alpha[kScaleSlot + k] = std::max(w.alpha[kScaleSlot + k] - 16.0f, 0.0f);
            StepSlot(k);
        }
        return;
    }
    // Frames 65-79 only wait.
    if (f < 80) return;
    for (int k = 0; k < 3; ++k) {
        // The heading and distance are taken once, from the orbs' positions at frame 80, with the
        // user as the goal. Frames 80-109 give exactly 30 steps, so the orbs reach the user as
        // phase 2 ends at 110.
        if (f == 80) AimAt(k, d.U(), 30.0f, &w.work_a[k], &w.work_d[k]);
        StepSlot(k);
    }
}

// 232's petal k gathering at its hover point: a third of the way a call on each axis, snapping within 1 px.
void GatherPetal(int k) {
    SkillGrWork& w = skill_gr_work;
    // Each step covers the remaining gap divided by about three. A 30 px gap shrinks to 20, then
    // about 13.3, and so on, until it falls under 1 px and snaps.
    constexpr float kThird = 3.0000001192092896f;
    float* coords[2][2] = {{&w.pos[k].x, &w.aux[k].x}, {&w.pos[k].y, &w.aux[k].y}};
    for (auto& c : coords) {
        const float gap = *c[1] - *c[0];
        *c[0] = std::fabs(gap) < 1.0f ? *c[1] : *c[0] + gap / kThird;
    }
    // The exact comparison can hold because the snap copies aux into pos. work_c 1 then sends the
    // petal to HoverOrDart on later calls.
    if (w.pos[k].x == w.aux[k].x && w.pos[k].y == w.aux[k].y) w.work_c[k] = 1.0f;
}

// 232's petal k after gathering: it sinks swaying for 44 calls, then darts along its course.
void HoverOrDart(int k) {
    SkillGrWork& w = skill_gr_work;
    // work_d counts the calls since gathering. aux keeps the previous point so the dart's facing
    // can come from the last move.
    w.work_d[k] += 1.0f;
    w.aux[k] = w.pos[k];
    if (w.work_d[k] < 45.0f) {
        // The sway goes from about +1 down to about -1 over the 44 calls. The petal drifts
        // sideways and back while tilted about pi/2, that is, facing down.
        const float sway = static_cast<float>(std::cos(w.work_d[k] * kPiF / 45.0f));
        w.pos[k].y += 1.0f;
        w.pos[k].x += 2.0f * sway;
        w.angle[k] = kPiF / 2.0f + sway;
        return;
    }
    StepSlot(k);
    // Once the petal darts, it faces its direction of travel. Its velocity is the 12 px a call set
    // in phase 0.
    w.angle[k] = static_cast<float>(std::atan2(w.pos[k].y - w.aux[k].y, w.pos[k].x - w.aux[k].x) + kPiF / 2.0f);
}

}  // namespace

// ---- 225, 226, 234: a grid of orbs drifts down over the target ----

int SkillFx225Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    if (w.phase == 0) {
        const Vec2 t = d.T();
        // A 4 x 4 grid. Columns are 16 st apart starting 32 st left of the target, and every orb
        // starts 32 st above it.
        for (int k = 0; k < 16; ++k) {
            const float col = static_cast<float>(k % 4);
            const float row = static_cast<float>(k / 4);
            w.pos[k] = {t.x - 32.0f * st + 8.0f + 16.0f * st * col, t.y - 32.0f * st};
            w.alpha[k] = 0.0f;
            w.scale[k] = st / 4.0f;
            // Start frame per row: 1, 9, 17, 25.
            w.work_b[k] = 8.0f * row + 1.0f;
            w.work_c[k] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;  // and the first waiting call at once
    }
    switch (w.phase) {
    case 1:
        // The user acts on the first of 16 calls, and the last call moves on to phase 2 with frame
        // 0.
        return StepWaitActing(d, 16);
    case 2: {
        // Pre-incrementing makes the first phase-2 frame 1, which is row 0's start.
        const int f = ++w.frame;
        // Frame 90 ends the effect on the next call through case 4. The default case keeps any
        // other phase running.
        if (f >= 90) {
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        if (f == 1) PlaySe(106);
        const float ff = static_cast<float>(f);
        const float ty = d.T().y;
        for (int k = 0; k < 16; ++k) {
            if (w.work_b[k] > ff) continue;
            w.work_c[k] += 1.0f;
            // Both values are whole numbers, so the exact match happens on the orb's own start
            // frame.
            if (w.work_b[k] == ff) w.alpha[k] = 255.0f;
            w.pos[k].y += st;
            // The orb's own call count drives the sway, so every orb starts its swing at cos 0.
            // One full swing takes 22.5 calls.
            w.pos[k].x += static_cast<float>(st * std::cos(w.work_c[k] * kPiF / 11.25f));
            // Below the target's centre line, an orb reaches 0 within 16 calls.
            if (w.pos[k].y > ty) w.alpha[k] = std::max(w.alpha[k] - 16.0f, 0.0f);
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 227: the blue guardian beast ----

void FxGuardianBeastDrawFront227(int) { FxGuardianBeastDrawFront(seiryuu); }
// Queues the beast's image into seiryuu.
void SkillFx227Load() { QueueOwnImage(seiryuu, "seiryuu.png", {2, 2, 1, 118, 102}); }
void SkillFx227Unload() { DeleteOwnImage(seiryuu); }

// ---- 229: scales fly in, orbs burst out and fly back ----

int SkillFx229Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 from = FrontOfUser(d);
        const Vec2 t = d.T();
        for (int k = 0; k < 3; ++k) {
            // Slots 100-102 are the scales; slots 0-2 are the orbs.
            const int i = kScaleSlot + k;
            w.pos[i] = from;
            w.work_b[i] = 30.0f;
            // The scales travel from in front of the user to the target in 30 moves; their
            // distance goes into work_c.
            AimAt(i, t, 30.0f, &w.work_a[i], &w.work_c[i]);
            w.angle[i] = w.work_a[i] + kPiF / 2.0f;
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Start delays are 0, 5 and 10, so the last scale lands at frame 40, before the orbs
            // appear at 50.
            w.work_d[i] = 5.0f * static_cast<float>(k);
            w.pos[k] = t;
            // The orbs point 120 degrees apart and are hidden until frame 50.
            w.work_a[k] = 2.0f * kPiF / 3.0f * static_cast<float>(k);
            w.angle[k] = 0.0f;
            w.work_b[k] = 15.0f;
            w.vel[k] = VectorFromAngle(w.work_a[k], 8.0f);
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
        }
        SetUpCircle(from);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        // Phase 2 runs frames 0-109.
        if (w.frame >= 110) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        const int f = w.frame;
        if (f < 50) {
            SeOncePerCall se;
            for (int k = 0; k < 3; ++k) {
                const int i = kScaleSlot + k;
                const int start = static_cast<int>(w.work_d[i]);
                if (f == start) {
                    w.alpha[i] = 255.0f;
                    se.Play(71);
                }
                // Each scale steps for exactly 30 calls, the count AimAt used, so it stops on the
                // target. On the next frame the hit sound plays and the target's pose changes.
                if (f >= start && f < start + 30) StepSlot(i);
                if (f == start + 30) {
                    se.Play(68);
                    d.target->pose = 2;
                }
            }
        } else {
            StepReturningOrbs(f, d);
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        for (int k = 0; k < 3; ++k) {
            // 255/16 and 0.25 take the orbs from full alpha and scale 4 to zero in 16 calls.
            w.alpha[k] -= 255.0f / 16.0f;
            w.scale[k] -= 0.25f;
        }
        // When StepCircleClose returns true, the orb scales are forced to 0.
        if (StepCircleClose(side, 3.0f * s, 3))
            for (int k = 0; k < 3; ++k) w.scale[k] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx229DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 3}, false);
    for (int k = 0; k < 3; ++k) {
        // Each scale is drawn turned to its flight heading (set in phase 0); the orbs are drawn
        // unturned.
        DrawSlotRotated(kScaleSlot + k, SkillGrSheetCell(kSheetUroko, 3), 18, w.angle[kScaleSlot + k], 0);
        DrawSlotRotated(k, SkillGrSheetCell(kSheetTyuudama, 3), 18, 0.0f, 0);
    }
    EndEffectDraw();
}

// ---- 230: orbs lobbed at the target bounce on the ground ----

int SkillFx230Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    if (w.phase == 0) {
        const Vec2 from = FrontOfUser(d);
        const Vec2 t = d.T();
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = w.aux[i] = from;
            // If each step adds the velocity and gravity adds 1 a call, then after 32 calls the
            // horizontal gap is covered. The vertical change is dy - 512 + 496, which lands the
            // orb 16 px above the target's level.
            w.vel[i] = {(t.x - from.x) / 32.0f, (t.y - from.y) / 32.0f - 16.0f};
            w.scale[i] = 3.0f;
            w.alpha[i] = 0.0f;
            // Start frames are 1, 17 and 33.
            w.work_b[i] = 16.0f * static_cast<float>(i) + 1.0f;
            w.work_c[i] = 0.0f;
        }
        SetUpCircle(from);
        w.frame = 0;
        w.phase = 1;  // and the first opening call at once
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int f = ++w.frame;
        if (f < 180) {
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            bool on_screen = false;
            for (int i = 0; i < 3; ++i) {
                if (w.work_b[i] <= static_cast<float>(f)) {
                    // The whole-number start frame is compared with f, so the sound and alpha are
                    // set only on that call.
                    if (TruncOpacity(w.work_b[i]) == f) {
                        w.alpha[i] = 255.0f;
                        se.Play(102);
                    }
                    StepSlot(i);
                    w.vel[i].y += 1.0f;
                }
                // The ground is y = 490. An orb hitting it at 10 px a call downward leaves at 8 px
                // a call upward.
                if (w.pos[i].y > 490.0f) {
                    w.pos[i].y = 490.0f;
                    w.vel[i].y = -0.8f * w.vel[i].y;
                }
                // work_c records the hit, so each orb strikes only once.
                if (w.work_c[i] == 0.0f && Touches(d, w.pos[i])) {
                    w.alpha[i] = 0.0f;  // it flies on unseen
                    w.work_c[i] = 1.0f;
                    se.Play(68);
                    d.target->pose = 2;
                }
                if (!IsTrailingPointOffScreen(i, 4)) on_screen = true;
            }
            // Once all three trailing points are off screen, frame 180 makes the next call's f
            // 181, which sends it to phase 3.
            if (!on_screen) w.frame = 180;
            return 1;
        }
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        StepCircleClose(side, 3.0f * s, 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 231: two waves of shots in a fan ----

int SkillFx231Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 from = FrontOfUser(d);
        const Vec2 t = d.T();
        for (int k = 0; k < kShots231; ++k) {
            const int wave = k / 4, row = k % 4;
            // Rows are offset by -30, -10, 10 and 30 px from the circle's point.
            w.pos[k] = {from.x, from.y - 30.0f + 20.0f * static_cast<float>(row)};
            w.work_d[k] = static_cast<float>(std::atan2(t.y - w.pos[k].y, t.x - w.pos[k].x));
            // Each shot aims at the target from its own start point, turned by dir x (-9, -3, +3,
            // +9) degrees for rows 0-3. It then flies at 24 px a call.
            w.work_f[k] = w.work_d[k] + d.dir * (static_cast<float>(row) * kPiF / 30.0f - kPiF / 20.0f);
            w.vel[k] = {static_cast<float>(24.0f * std::cos(w.work_f[k])), static_cast<float>(24.0f * std::sin(w.work_f[k]))};
            w.scale[k] = 4.0f;
            w.alpha[k] = 0.0f;
            // The second wave starts 10 frames after the first.
            w.work_b[k] = 10.0f * static_cast<float>(wave);
            w.work_c[k] = 0.0f;
        }
        SetUpCircle(from);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int f = w.frame;
        if (f >= 60) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        bool any = false;
        for (int k = 0; k < kShots231; ++k) {
            const int start = TruncOpacity(w.work_b[k]);
            if (f >= start) {
                if (f == start) {
                    w.alpha[k] = 255.0f;
                    se.Play(71);
                }
                // A shot that has hit stops stepping and only fades there.
                if (w.work_c[k] == 0.0f) StepSlot(k);
            }
            if (w.work_c[k] == 0.0f && Touches(d, w.pos[k])) {
                w.work_c[k] = 1.0f;  // it stops where it hit
                se.Play(68);
                d.target->pose = 2;
            }
            if (w.work_c[k] == 1.0f) w.alpha[k] = std::max(w.alpha[k] - 16.0f, 0.0f);
            any = any || w.alpha[k] != 0.0f;
        }
        w.frame += 1;
        // When no shot is visible, frame 255 passes the 60-frame limit on the next call, sending
        // the effect to phase 3.
        if (!any) w.frame = 255;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * s, kShots231);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 232: petals gather by the user, hover and dart at the target ----

int SkillFx232Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    if (w.phase == 0) {
        const Vec2 u = d.U();
        const Vec2 t = d.T();
        const double aim = std::atan2(t.y - u.y, t.x - u.x);
        for (int k = 0; k < kPetals232; ++k) {
            // For k = 0-3 the signs are +, -, -, +, repeating every four petals. This spreads the
            // hover points and courses to both sides.
            const float g = (k % 4 == 0 || k % 4 == 3) ? 1.0f : -1.0f;
            w.pos[k] = u;
            // Hover points lie up to 32 su to either side of the user and above it.
            const float hover_x = s * g * static_cast<float>(KitRandom(32));
            const float hover_y = s * static_cast<float>(KitRandom(32));
            w.aux[k] = {u.x + hover_x, u.y - hover_y};
            // Each petal's course turns from the line to the target by k x 2.8125 degrees, with
            // side g. Petal 15 turns by about 42 degrees.
            w.work_a[k] = static_cast<float>(aim + k * g * (45.0 / 16.0) * kPi / 180.0);
            w.vel[k] = VectorFromAngle(w.work_a[k], 12.0f);
            // The petal first faces the direction of its hover point.
            w.angle[k] = static_cast<float>(std::atan2(w.aux[k].y - u.y, w.aux[k].x - u.x) + kPi / 2);
            w.scale[k] = 2.0f;
            w.alpha[k] = 0.0f;
            // Start frames are 1, 3, 5, up to 31.
            w.work_b[k] = 2.0f * static_cast<float>(k) + 1.0f;
            w.work_c[k] = w.work_d[k] = 0.0f;
        }
        SetUpCircle(u);
        w.frame = 0;
        w.phase = 1;  // and the first opening call at once
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 4.0f * s, 48.0f * s);
        return 1;
    case 2: {
        const int f = ++w.frame;
        if (f < 180) {
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            for (int k = 0; k < kPetals232; ++k) {
                const int start = TruncOpacity(w.work_b[k]);
                if (f >= start) {
                    if (f == start) {
                        w.alpha[k] = 255.0f;
                        se.Play(71);
                    }
                    if (w.work_c[k] == 0.0f) {
                        GatherPetal(k);
                    } else {
                        HoverOrDart(k);
                    }
                }
                // A petal can only hit once it is visible. Setting alpha to 0 on the hit stops
                // further hits.
                if (w.alpha[k] != 0.0f && Touches(d, w.pos[k])) {
                    w.alpha[k] = 0.0f;
                    se.Play(68);
                    d.target->pose = 2;
                }
            }
            return 1;
        }
        // f reaching 180 enters phase 3 on the same call.
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        StepCircleClose(side, 4.0f * s, kPetals232);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- registration ----

namespace {
// Each row holds the effect number, then its update, back draw, front draw, load and unload, with
// nullptr where an effect has none. 225, 226 and 234 share one update and differ only in their
// front draws; 228 reuses 222's update.
constexpr SkillGrRow kRows[] = {
    {225, SkillFx225Update, nullptr, SkillFx225DrawFront, nullptr, nullptr},
    {226, SkillFx225Update, nullptr, SkillFx226DrawFront, nullptr, nullptr},
    {227, FxGuardianBeastUpdate227, FxScreenTintDrawBack47, FxGuardianBeastDrawFront227, SkillFx227Load,
     SkillFx227Unload},
    {228, SkillFx222Update, SkillFx228DrawBack, SkillFx228DrawFront, nullptr, nullptr},
    {229, SkillFx229Update, nullptr, SkillFx229DrawFront, nullptr, nullptr},
    {230, SkillFx230Update, nullptr, SkillFx230DrawFront, nullptr, nullptr},
    {231, SkillFx231Update, nullptr, SkillFx231DrawFront, nullptr, nullptr},
    {232, SkillFx232Update, SkillFx232DrawBack, FxSpriteListDrawFront232, nullptr, nullptr},
    {233, FxCardVolleyUpdate233, nullptr, FxSpriteListDrawFront233, nullptr, nullptr},
    {234, SkillFx225Update, nullptr, SkillFx234DrawFront, nullptr, nullptr},
};
}  // namespace

// The span covers the whole static table, so it stays valid for the program's life.
std::span<const SkillGrRow> NatureEffects225To234() { return kRows; }
