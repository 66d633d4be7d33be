// The earth effects 263-274 (see earth_263_274.h).
#include "effects/earth/earth_263_274.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/earth/earth_251_262.h"
#include "effects/nature/nature_215_224.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The ground line. A falling rock bounces once when its hit point passes kGround - reach, and
// 274's circle is set on this line.
constexpr float kGround = 490.0f;
constexpr float kPiF = static_cast<float>(kPi);
// The alpha step that takes a slot from 0 to 255, or back, in 16 calls: 16 x 15.9375 = 255.
constexpr float kFade16 = 255.0f / 16.0f;
constexpr float kDegree = kPiF / 180.0f;
// The number of spike bars in 263's wave. They sit in slots 0-60 at x 0, 16, ..., 960.
constexpr int kBars = 61;
// Spiral A uses slots 0-15, so the two spirals share no slot as long as kSpiralB is at least 16.
constexpr int kSpiralB = 100;  // 274's second spiral: slots 100-115

// A one-element image handle array: 268 fills it on load, draws its backdrop from it and deletes
// it on unload.
int kousa[1];

// Clamps at 0, so repeated fades never drive an alpha or scale below zero; for example, 10 -
// 15.9375 gives 0.
float FadeDown(float alpha, float step) { return std::max(alpha - step, 0.0f); }

// Zeroes the circle slot's scale and work_c, so the opening stage grows the circle from nothing at
// `at`.
void SetUpCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
    w.pos[kSlotCircle] = at;
}

// ---- falling rocks (265, 270, 272) ----

struct FallingRocks {
    // The rock slots used are 0 to count-1. Their start frames are staggered by 4.
    int count;
    bool cells;           // work_f = a random ishi cell 0-5
    bool off_target;      // a rock that hits the target bounces up and away from it
    bool pushed_by_ground;  // the ground bounce also throws the rock away from the target
};

// Phase 0 sets up the rocks, phase 1 waits in StepStartActing, phase 2 runs 150 calls of falling,
// phase 3 resets the user's pose, and phase 4 returns 0 to end the effect; every other call
// returns 1.
int FallingRocksUpdate(int side, const FallingRocks& rocks) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int k = 0; k < rocks.count; ++k) {
            // Each rock starts above the screen at y -128, at a random offset about the target's x
            // scaled by st().
            w.pos[k] = {t.x + d.st() * static_cast<float>(KitRandom(30) - 15), -128.0f};
            w.vel[k] = {0.0f, 0.0f};
            w.alpha[k] = w.angle[k] = 0.0f;
            w.scale[k] = 4.0f;
            // Rock k starts on frame 4k. For example, rock 11 of 265 starts on frame 44, well
            // inside phase 2's 150 calls.
            w.work_b[k] = 4.0f * static_cast<float>(k);
            w.work_c[k] = w.work_d[k] = 0.0f;
            if (rocks.cells) w.work_f[k] = static_cast<float>(KitRandom(5));
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // StepStartActing decides when phase 2 begins; its return value is passed straight
        // through.
        return StepStartActing(d);
    case 2: {
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        const float tx = d.T().x;
        for (int k = 0; k < rocks.count; ++k) {
            // A rock whose start frame has not come is skipped, so it stays unmoved and at alpha
            // 0.
            if (w.work_b[k] > f) continue;
            // Exact equality holds because work_b holds whole numbers 4k and f is the integer
            // frame, so a rock is shown only on its own start frame.
            if (w.work_b[k] == f) {
                w.alpha[k] = 255.0f;
                se.Play(113);
            }
            // Gravity is added before StepSlot moves the rock, so n calls after its start a rock
            // falls n px per call.
            w.vel[k].y += 1.0f;
            StepSlot(k);
            // The rock's hit point lies 9 x scale up and left of its position.
            const float reach = 9.0f * w.scale[k];
            // work_c limits each rock to one hit on the target. IsNearDoll tests the offset hit
            // point, not the slot position.
            if (w.work_c[k] == 0.0f && IsNearDoll(*d.target, w.pos[k].x - reach, w.pos[k].y - reach, 0.0)) {
                w.work_c[k] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
                if (rocks.off_target) {
                    // The rock is thrown up at -12 and pushed away from the target by a tenth of
                    // its x distance. For example, with the rock at x 300 and the target at x 320,
                    // vel.x drops by 2.
                    w.vel[k].y = -12.0f;
                    w.vel[k].x -= 0.1f * (tx - w.pos[k].x);
                }
            }
            // work_d allows one ground bounce only; after it, the rock falls on through the
            // ground.
            if (w.pos[k].y > kGround - reach && w.work_d[k] == 0.0f) {
                w.work_d[k] = 1.0f;
                w.vel[k].y = -12.0f;
                if (rocks.pushed_by_ground) w.vel[k].x -= 0.1f * (tx - w.pos[k].x);
            }
        }
        // Phase 2 always lasts 150 calls, whether or not rocks are still moving.
        if (++w.frame >= 150) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    }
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

// 264, 271: a pebble n aimed from beside the user at the target, turned off the aim by `off` degrees.
void AimFanned(int n, Vec2 from, Vec2 at, float off_degrees) {
    SkillGrWork& w = skill_gr_work;
    w.pos[n] = from;
    // Only the velocity uses the fanned heading kept in work_f, at 24 px a call. The drawn angle
    // comes from the straight aim plus a quarter turn, so every pebble of a fan points the same
    // way.
    const float a = static_cast<float>(std::atan2(at.y - from.y, at.x - from.x));
    w.work_f[n] = a + off_degrees * kDegree;
    w.vel[n] = {static_cast<float>(24.0f * std::cos(w.work_f[n])), static_cast<float>(24.0f * std::sin(w.work_f[n]))};
    w.angle[n] = a + kPiF / 2.0f;
    w.scale[n] = 4.0f;
    // With alpha 0 and work_c 0, the pebble stays hidden and unhit until StepThrownRocks launches
    // it.
    w.alpha[n] = 0.0f;
    w.work_c[n] = 0.0f;
}

// 266: the stones placed on their ring about the target, turned on by 0.02 pi.
void TurnRing(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 t = d.T();
    for (int k = 0; k < 4; ++k) {
        // Each call turns a stone by 0.02 pi in dir's sense, a full turn in 100 calls. It is then
        // placed at radius work_c about the target's current position, so the ring follows the
        // target.
        w.work_a[k] += 0.02f * kPiF * d.dir;
        const Vec2 r = VectorFromAngle(w.work_a[k], w.work_c[k]);
        w.pos[k] = {t.x + r.x, t.y + r.y};
    }
}

void AdvanceWave() {
    SkillGrWork& w = skill_gr_work;
    for (int k = 0; k < kBars; ++k) {
        // Each bar's phase moves by pi/30, a full wave in 60 calls. work_b = cos + 2 stays within
        // 1 to 3, and 263's draw passes it beside scale.
        w.work_a[k] += kPiF / 30.0f;
        w.work_b[k] = static_cast<float>(std::cos(w.work_a[k]) + 2.0);
    }
}

// 274: one pebble of a spiral about the centre line at x ux, rising by vel[k].y.
void StepSpiral(int m, int k, float ux, float s, float step, float* layer) {
    SkillGrWork& w = skill_gr_work;
    // Fades the pebble in over 16 calls.
    w.alpha[m] = std::min(w.alpha[m] + kFade16, 255.0f);
    // The ellipse centre follows the user's current x and rises by pebble k's vel.y (-s a call),
    // so the two pebbles of a pair climb together.
    w.aux[m] = {ux, w.aux[m].y + w.vel[k].y};
    StepEllipseOrbit(&w.pos[m], w.aux[m], 32.0f * s, 8.0f * s, &w.work_a[m], layer, step);
}

}  // namespace

// ---- 263: a wave of spikes rolls across the field ----

int SkillFx263Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Adjacent bars are pi/15 apart in phase, so one wavelength spans 30 bars; dir sets which way
    // the wave rolls.
    if (w.phase == 0) {
        for (int k = 0; k < kBars; ++k) {
            w.pos[k] = {16.0f * static_cast<float>(k), 540.0f};
            w.alpha[k] = 0.0f;
            w.angle[k] = kPiF / 2.0f;
            w.scale[k] = 2.0f;
            w.work_a[k] = -static_cast<float>(k) * d.dir * kPiF / 15.0f;
            w.work_b[k] = static_cast<float>(std::cos(w.work_a[k]) + 2.0);
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    // Returning before AdvanceWave stops the finished wave; phases 1-3 each advance it once per
    // call.
    if (w.phase == 4) return 0;
    AdvanceWave();
    switch (w.phase) {
    case 1:
        // Thirty calls of +8.5 reach exactly 255. The call that finds frame 30 pins the alpha
        // there and starts phase 2.
        if (w.frame >= 30) {
            for (int k = 0; k < kBars; ++k) w.alpha[k] = 255.0f;
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        if (w.frame == 0) {
            PlaySe(82);
            d.user->pose = 1;
        }
        for (int k = 0; k < kBars; ++k) w.alpha[k] += 8.5f;
        w.frame += 1;
        return 1;
    case 2:
        // The bars are held at full alpha for 90 calls. The target's pose and the hit sound come
        // only on the first of these calls.
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (w.frame == 0) {
            PlaySe(68);
            d.target->pose = 2;
        }
        w.frame += 1;
        return 1;
    case 3:
        // This mirrors phase 1 with -8.5 a call; after that the alpha is pinned to 0 and the
        // user's pose is reset.
        if (w.frame >= 30) {
            for (int k = 0; k < kBars; ++k) w.alpha[k] = 0.0f;
            w.frame = 0;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        for (int k = 0; k < kBars; ++k) w.alpha[k] -= 8.5f;
        w.frame += 1;
        return 1;
    default:
        return 1;
    }
}

void SkillFx263DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int handle = SkillGrSheetCell(kSheetLaser, 1);
    for (int k = 0; k < kBars; ++k) {
        const int opacity = TruncOpacity(w.alpha[k]);
        // Bars whose truncated alpha is 0 or below are not drawn at all.
        if (opacity <= 0) continue;
        KitSetBlendMode(18, opacity);
        KitDrawImagePivotScaledF(w.pos[k].x, w.pos[k].y, 61.0f, 5.0f, w.work_b[k], w.scale[k], w.angle[k], handle, 1, 0);
    }
    EndEffectDraw();
}

// ---- 264: seven pairs of coloured grains in a fan ----

int SkillFx264Update(int side) {
    SkillGrWork& w = skill_gr_work;
    // The grains' colours stand in work_d, so their launch is remembered in work_e.
    if (w.phase != 0) return ThrownRockVolleyStages(side, 14, 71, 60, false, w.work_e);
    // The throw point is 32 su in front of the user, at the user's height.
    const EffectDolls d(side);
    const Vec2 from{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
    const Vec2 t = d.T();
    const float colours[7] = {2, 13, 8, 7, 4, 3, 12};
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 2; ++j) {
            const int n = 2 * i + j;
            // Pair i is turned 4i - 14 degrees off the aim, mirrored by dir: pair 0 at -14, pair 3
            // at -2 and pair 6 at +10.
            AimFanned(n, from, t, d.dir * static_cast<float>(4 * i - 14));
            // The second grain of each pair is launched 8 frames after the first.
            w.work_b[n] = 8.0f * static_cast<float>(j);
            // The colour is a cell number plus one: the draw subtracts 1, so colour 2 draws
            // kometubu cell 1.
            w.work_d[n] = colours[i];
            w.work_e[n] = 0.0f;
        }
    SetUpCircle(from);
    w.frame = 0;
    w.phase = 1;
    return 1;
}

void SkillFx264DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 4}, false);
    for (int n = 0; n < 14; ++n)
        DrawSlotRotated(n, SkillGrSheetCell(kSheetKometubu, TruncOpacity(w.work_d[n]) - 1), 18, w.angle[n], 0);
    EndEffectDraw();
}

// ---- 265, 270, 272: rocks fall on the target ----

int SkillFx265Update(int side) { return FallingRocksUpdate(side, {12, true, true, false}); }
int SkillFx270Update(int side) { return FallingRocksUpdate(side, {6, true, false, true}); }
int SkillFx272Update(int side) { return FallingRocksUpdate(side, {6, false, false, true}); }

// ---- 266: a shrinking ring of stones about the target ----

int SkillFx266Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        for (int k = 0; k < 4; ++k) {
            w.pos[k] = d.T();
            w.vel[k] = {0.0f, 0.0f};
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            // The radius starts at 120. Phase 2 takes 90 off it and phase 3 takes 30 more, so the
            // ring closes to 0 on the target.
            w.work_c[k] = 120.0f;
            // The four stones start a quarter turn apart.
            w.work_a[k] = static_cast<float>(k) * kPiF / 2.0f * d.dir;
        }
        w.frame = 0;
        w.phase = 1;  // and the first ring call at once
    }
    switch (w.phase) {
    case 1:
        // The post-increment makes this test true only on the first ring call.
        if (w.frame++ == 0) {
            d.user->pose = 1;
            PlaySe(89);
        }
        // Thirty calls of +8 reach only 240, so the alpha is pinned to 255 when frame reaches 30.
        for (int k = 0; k < 4; ++k) w.alpha[k] += 8.0f;
        TurnRing(d);
        if (w.frame == 30) {
            d.target->pose = 2;
            for (int k = 0; k < 4; ++k) w.alpha[k] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame < 90) {
            for (int k = 0; k < 4; ++k) w.work_c[k] -= 1.0f;
            TurnRing(d);
            w.frame += 1;
        } else {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        if (w.frame < 30) {
            for (int k = 0; k < 4; ++k) {
                // Thirty calls of -8 from 255 leave 15, so the last call pins the alpha to 0.
                w.alpha[k] -= 8.0f;
                w.work_c[k] -= 1.0f;
            }
            TurnRing(d);
            w.frame += 1;
        } else {
            d.user->pose = 0;
            for (int k = 0; k < 4; ++k) w.alpha[k] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 267: traps drop at the target's feet; the circle seals them ----

// The circle's fade ends at 0, on its 30th call.
int SkillFx267Update(int side) { return FallingShapesUpdate(side, 0.0f, 2.0f, true); }

// ---- 268: the sandstorm ----

int SkillFx268Update(int side) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase != 0) return ScrollingBackdropUpdate(side, 146);
    const float dir = EffectDolls(side).dir;
    // Three backdrop copies are placed 1080 px apart, trailing behind the scroll direction: for
    // dir 1 at x 480, -600 and -1680. They move by 8 x dir a call.
    for (int k = 0; k < 3; ++k) w.pos[kSlotTint + k] = {480.0f - 1080.0f * dir * static_cast<float>(k), 278.0f};
    w.vel[kSlotTint] = {8.0f * dir, 0.0f};
    w.scale[kSlotTint] = 4.0f;
    w.alpha[kSlotTint] = 0.0f;
    w.frame = 0;
    w.phase = 1;
    return 1;
}

void SkillFx268DrawBack(int side) { FxBackdropCopies(side, FxImage{0, 0, kousa, 1}, 3, 17, true); }
// The back draw reads kousa, so it relies on this load having run first.
void SkillFx268Load() { QueueOwnImage(kousa, "kousa.png", {0, 0, 0, 0, 0}); }
void SkillFx268Unload() { DeleteOwnImage(kousa); }

// ---- 271: two volleys of four pebbles ----

int SkillFx271Update(int side) {
    SkillGrWork& w = skill_gr_work;
    // After set-up, 8 pebbles are thrown with launch sound 92 for 60 calls.
    if (w.phase != 0) return ThrownRockVolleyStages(side, 8, 92, 60, false);
    const EffectDolls d(side);
    const Vec2 u = d.U();
    const float x = u.x + 32.0f * d.su() * d.dir;
    const Vec2 t = d.T();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) {
            const int n = 4 * i + j;
            // Each volley's four pebbles are stacked 20 px apart, from 30 above the user's y, and
            // fanned at -9, -3, 3 and 9 degrees.
            AimFanned(n, {x, u.y - 30.0f + 20.0f * static_cast<float>(j)}, t, d.dir * static_cast<float>(6 * j - 9));
            // This overrides AimFanned's angle, so every pebble is drawn a quarter turn times dir,
            // whatever its heading.
            w.angle[n] = kPiF / 2.0f * d.dir;
            // The second volley is launched 10 frames after the first.
            w.work_b[n] = 10.0f * static_cast<float>(i);
            // work_d is cleared because it is StepThrownRocks's default launched flag.
            w.work_d[n] = 0.0f;
        }
    SetUpCircle({x, u.y});
    w.frame = 0;
    w.phase = 1;
    return 1;
}

// ---- 274: twin spirals rise around the user ----

int SkillFx274Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const float ux = d.U().x;
        for (int k = 0; k < 16; ++k) {
            // The two spirals start at opposite ends of their ellipses, swapped by side.
            w.work_a[k] = side == 0 ? kPiF : 0.0f;
            w.work_a[kSpiralB + k] = side == 0 ? 0.0f : kPiF;
            for (int m : {k, kSpiralB + k}) {
                w.pos[m] = {static_cast<float>(ux + 32.0f * s * std::cos(w.work_a[m])),
                            static_cast<float>(426.0f + 8.0f * s * std::sin(w.work_a[m]))};
                w.aux[m] = w.pos[k];
                w.vel[m] = {0.0f, -s};
                w.angle[m] = 0.0f;
                w.scale[m] = 3.0f;
                w.alpha[m] = w.work_b[m] = w.work_c[m] = 0.0f;
                // Pebble k of both spirals starts 10k frames into phase 2.
                w.work_e[m] = 10.0f * static_cast<float>(k);
            }
        }
        SetUpCircle({ux, kGround});
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 4.0f * s, 48.0f * s);
        // StepCircleOpen moves the phase on by itself, so this check plays the sound only on the
        // call it reaches 2.
        if (w.phase == 2) PlaySe(112);
        return 1;
    case 2: {
        if (w.frame >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        const float f = static_cast<float>(w.frame);
        const float ux = d.U().x;
        // Spiral A turns by pi/20 a call, a full loop in 40 calls; spiral B turns the opposite
        // way.
        const float step = d.dir * kPiF / 20.0f;
        for (int k = 0; k < 16; ++k) {
            if (w.work_e[k] > f) continue;
            StepSpiral(k, k, ux, s, step, &w.work_b[k]);
            float unused_layer = 0.0f;  // B sits at A's depth: only A keeps the pair's layer
            StepSpiral(kSpiralB + k, k, ux, s, -step, &unused_layer);
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        // Sixteen calls of kFade16 bring every pebble from 255 to 0 while the circle shrinks by 4s
        // a call; after that, the closing zeroes and the user's pose reset follow.
        if (w.frame >= 16) {
            w.frame = 0;
            w.alpha[kSlotCircle] = 0.0f;
            d.user->pose = 0;
            for (int k = 0; k < 16; ++k) w.alpha[k] = 0.0f;
            w.phase = 4;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] = FadeDown(w.scale[kSlotCircle], 4.0f * s);
        for (int k = 0; k < 16; ++k) {
            w.alpha[k] = FadeDown(w.alpha[k], kFade16);
            w.alpha[kSpiralB + k] = FadeDown(w.alpha[kSpiralB + k], kFade16);
        }
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- registration ----

namespace {
// Each row pairs an effect number with its update, back draw, front draw, load and unload
// functions; nullptr marks a stage the effect lacks.
constexpr SkillGrRow kRows[] = {
    {263, SkillFx263Update, nullptr, SkillFx263DrawFront, nullptr, nullptr},
    {264, SkillFx264Update, nullptr, SkillFx264DrawFront, nullptr, nullptr},
    {265, SkillFx265Update, nullptr, SkillFx265DrawFront, nullptr, nullptr},
    {266, SkillFx266Update, nullptr, SkillFx266DrawFront, nullptr, nullptr},
    {267, SkillFx267Update, SkillFx267DrawBack, FxSpriteListDrawFront267, nullptr, nullptr},
    {268, SkillFx268Update, SkillFx268DrawBack, nullptr, SkillFx268Load, SkillFx268Unload},
    {269, SkillFx269Update, nullptr, SkillFx269DrawFront, nullptr, nullptr},
    {270, SkillFx270Update, nullptr, SkillFx270DrawFront, nullptr, nullptr},
    {271, SkillFx271Update, nullptr, SkillFx271DrawFront, nullptr, nullptr},
    {272, SkillFx272Update, nullptr, FxSpriteListDrawFront272, nullptr, nullptr},
    {273, FxCardVolleyUpdate233, nullptr, FxSpriteListDrawFront273, nullptr, nullptr},
    {274, SkillFx274Update, SkillFx274DrawBack, SkillFx274DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> EarthEffects263To274() { return kRows; }
