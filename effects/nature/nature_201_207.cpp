// The nature effects 201-207 (see nature_201_207.h).
#include "effects/nature/nature_201_207.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "effects/light/light_451_457.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// A float copy of kPi for the angle fields, which are floats.
constexpr float kPiF = static_cast<float>(kPi);
// The ground line that 201 and 202 use for the vines, the sparks and the circle.
constexpr float kGround = 490.0f;
constexpr float kFade16 = 255.0f / 16.0f;  // 15.9375
constexpr int kSparkNear = 200;            // 202's sparks: near ones 200-203, far ones 210-213
constexpr int kSparkFar = 210;
constexpr int kStreak = 10;  // 205's streaks: slots 10-25
constexpr int kPetal = 50;   // 205's petals: slots 50-57
constexpr int kSeed = 100;   // 207's seed

// The handles of the five cells of 201's vine image. The vine's cell counter work_c picks one.
int tanburu_plant[5];
// The handles of the four cells of 206's javelin image.
int grassjavelin[4];

// 204's orb k one step further round the target: 3.6 degrees in the user's turning sense, at its radius.
void CircleOrb204(int k, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // 0.02 * pi is 3.6 degrees, so a full turn takes 100 calls. The sign of dir sets which way the
    // orb goes round.
    w.work_a[k] += static_cast<float>(d.dir * 0.02 * kPi);
    const Vec2 step = VectorFromAngle(w.work_a[k], w.work_c[k]);
    const Vec2 t = d.T();
    // The position is rebuilt from the target's current centre each call, so the orbs follow a
    // moving target. A negative radius in work_c puts the orb on the opposite side.
    w.pos[k] = {t.x + step.x, t.y + step.y};
}

// Slot `slot` headed for `to` so that it arrives in 30 moves: distance in work_d (or work_c for the seed,
// `distance`), heading in work_a.
void HeadFor(int slot, Vec2 to, float* distance) {
    SkillGrWork& w = skill_gr_work;
    *distance = std::hypot(to.x - w.pos[slot].x, to.y - w.pos[slot].y);
    w.work_a[slot] = AimFrom(w.pos[slot], to);
    // The speed is the distance divided by 30, so 30 steps of StepSlot cover the distance.
    w.vel[slot] = VectorFromAngle(w.work_a[slot], *distance / 30.0f);
}

}  // namespace

// ---- 201: two vines grow at the target's feet, toss it up and wither ----

int SkillFx201Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        const float st = d.st();
        for (int i = 0; i < 2; ++i) {
            // Vine 0 stands 20 * st to one side of the target and vine 1 20 * st to the other,
            // both on the ground line.
            w.pos[i] = {t.x + (40.0f * static_cast<float>(i) - 20.0f) * st, kGround};
            w.angle[i] = w.scale[i] = w.alpha[i] = w.work_b[i] = w.work_c[i] = 0.0f;
        }
        // The circle starts closed under the target's feet. Phase 1 opens it to 256.
        PlaceClosedCircle({t.x, kGround});
        PlaySe(138);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // the vines rise and lift the target 160 px over 16 calls, then hold it up
        // Phase 1 takes 46 calls: 16 of growth, then 30 that only hold the target up.
        if (w.frame >= 46) {
            PlaySe(68);
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        if (w.frame < 16) {
            d.target->pose = 2;
            // Ten px a call for 16 calls lifts the target 160 px. Over the same 16 calls each
            // vine's scale reaches 4 exactly and its alpha reaches 255.
            d.target->slide_y -= 10.0f;
            for (int i = 0; i < 2; ++i) {
                w.scale[i] = std::min(w.scale[i] + 0.25f, 4.0f);
                w.alpha[i] = std::min(w.alpha[i] + kFade16, 255.0f);
            }
            w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 16.0f, 256.0f);
            w.work_c[kSlotCircle] += 1.0f;
        }
        w.frame += 1;
        return 1;
    case 2:  // the target drops back 40 px a call; the vines show cells 0-4 and vanish
        if (w.frame >= 20) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // Falling 40 px a call from -160, the target is down after four calls and is held at 0.
        d.target->slide_y = std::min(d.target->slide_y + 40.0f, 0.0f);
        for (int i = 0; i < 2; ++i)
            if (StepCellTick(&w.work_b[i], &w.work_c[i], 4, 5, true)) w.alpha[i] = 0.0f;
        w.frame += 1;
        return 1;
    case 3:
        d.user->pose = 0;
        // The slide is forced to 0 in case phase 2 ended with the target still up.
        d.target->slide_y = 0.0f;
        w.work_c[kSlotCircle] += 1.0f;
        // From 256 at 16 a call, the circle closes in 16 calls.
        w.scale[kSlotCircle] -= 16.0f;
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.scale[kSlotCircle] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Vine 0 stands on its image point (63, 66), vine 1 mirrored on (21, 66); both drawn even at opacity 0.
void SkillFx201DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const float pivot_x[2] = {63.0f, 21.0f};
    for (int i = 0; i < 2; ++i) {
        // Blend 17 at each vine's own opacity.
        KitSetBlendMode(17, TruncOpacity(w.alpha[i]));
        // The last argument mirrors vine 1 only.
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, pivot_x[i], 66.0f, w.scale[i], w.angle[i],
                           FxImageHandle(FxImage{0, static_cast<int>(w.work_c[i]), tanburu_plant, 5}), 1, i);
    }
    EndEffectDraw();
}

void SkillFx201Load() { QueueOwnImage(tanburu_plant, "tanburuPlant.png", {5, 5, 1, 84, 66}); }
void SkillFx201Unload() { DeleteOwnImage(tanburu_plant); }

// ---- 202: sparks gather at the target's feet, then mirrored pairs of motes spiral up around it ----

int SkillFx202Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        // Mote A of each pair starts at the far left of the ellipse on side 0 and the far right on
        // side 1. Mote B starts at the other end.
        const float near_a = side == 0 ? kPiF : 0.0f;
        for (int j = 0; j < 16; ++j) {
            w.work_a[j] = near_a;
            w.work_a[100 + j] = kPiF - near_a;
            for (int s : {j, 100 + j}) {
                const double a = w.work_a[s];
                // The ellipse is 32 * st wide and 8 * st tall, centred at x t.x and y 426.
                w.pos[s] = {static_cast<float>(t.x + 32.0f * st * std::cos(a)),
                            static_cast<float>(426.0f + 8.0f * st * std::sin(a))};
            }
            for (int s : {j, 100 + j}) {
                // Both motes' centres are copied from mote A's start. Phase 2 resets the centre's
                // x to the target each call and only moves its y.
                w.aux[s] = w.pos[j];
                // The centre rises st px a call.
                w.vel[s] = {0.0f, -st};
                w.angle[s] = w.work_b[s] = w.alpha[s] = w.work_c[s] = 0.0f;
                w.scale[s] = 3.0f;
                // Pair j joins phase 2 at call 10 * j. Phase 2 ends at call 120, so only pairs
                // 0-11 move.
                w.work_e[s] = static_cast<float>(10 * j);
            }
        }
        for (int k = 0; k < 4; ++k)
            for (int s : {kSparkNear + k, kSparkFar + k}) {
                // Near sparks start 100 plus KitRandom(50) px from the feet, far ones 300 plus
                // KitRandom(100).
                const int reach = s == kSparkNear + k ? 100 : 300;
                const int spread = s == kSparkNear + k ? 50 : 100;
                w.aux[s] = {t.x, kGround};
                w.alpha[s] = 0.0f;
                w.scale[s] = 4.0f;
                // Spark k's timing is offset by 4 * k calls.
                w.work_b[s] = static_cast<float>(4 * k);
                w.work_c[s] = static_cast<float>(reach + KitRandom(spread));
                // The direction is a random angle in degrees. The offset components and the
                // velocity come from it.
                w.work_a[s] = static_cast<float>(KitRandom(180));
                const double a = w.work_a[s] * kPi / 180.0;
                w.work_d[s] = static_cast<float>(w.work_c[s] * std::cos(a));
                w.work_f[s] = static_cast<float>(w.work_c[s] * std::sin(a));
                // The velocity is one sixteenth of the offset. The spark starts the full offset
                // away, so 16 steps bring it exactly onto the feet.
                w.vel[s] = {static_cast<float>(std::cos(a) * w.work_c[s] / 16.0),
                            static_cast<float>(std::sin(a) * w.work_c[s] / 16.0)};
                w.pos[s] = {w.aux[s].x - w.work_d[s], w.aux[s].y - w.work_f[s]};
            }
        PlaceClosedCircle({t.x, kGround});
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {
        // Pre-increment: f runs from 1. The first call only plays the sound and sets the pose.
        const int f = ++w.frame;
        if (f == 1) {
            PlaySe(71);
            d.user->pose = 1;
        } else if (f <= 16) {
            w.work_c[kSlotCircle] += 1.0f;
            // Calls 2-16 grow the circle by 4 * st a call. It reaches its cap of 48 * st after 12
            // of them.
            w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 4.0f * st, 48.0f * st);
        } else if (f <= 60) {  // each spark shows for 16 calls and reaches the feet on its last
            w.work_c[kSlotCircle] += 1.0f;
            // t counts 1-44 over the spark calls.
            const float t = static_cast<float>(f - 16);
            for (int k = 0; k < 4; ++k)
                for (int s : {kSparkNear + k, kSparkFar + k}) {
                    if (t == w.work_b[s]) w.alpha[s] = 255.0f;
                    if (t >= w.work_b[s]) StepSlot(s);
                    if (t >= w.work_b[s] + 16.0f) w.alpha[s] = 0.0f;
                }
        } else {
            // Call 61 hides every spark, whatever its state, and starts phase 2.
            for (int k = 0; k < 4; ++k) w.alpha[kSparkNear + k] = w.alpha[kSparkFar + k] = 0.0f;
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    }
    case 2:
        if (w.frame >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        if (w.frame == 0) PlaySe(74);
        for (int j = 0; j < 16; ++j) {
            // Pairs whose start call has not come yet are skipped entirely: no fade, no move.
            if (w.work_e[j] > static_cast<float>(w.frame)) continue;
            // Pi/20 a call in the user's turning sense, so a mote goes round once in 40 calls.
            const double turn = d.dir * kPi / 20.0;
            for (int s : {j, 100 + j}) {
                w.alpha[s] = std::min(w.alpha[s] + kFade16, 255.0f);
                // Each centre follows the target's current x and keeps rising by its velocity.
                w.aux[s] = {d.T().x, w.aux[s].y + w.vel[s].y};
            }
            StepEllipseOrbit(&w.pos[j], w.aux[j], 32.0f * st, 8.0f * st, &w.work_a[j], &w.work_b[j], turn);
            // Mote B turns the other way; its own flag follows the opposite rule (and no draw reads it).
            const float b = w.work_a[100 + j];
            // This local takes the helper's flag for mote B, so the helper does not write
            // work_b[100 + j].
            float unused = 0.0f;
            StepEllipseOrbit(&w.pos[100 + j], w.aux[100 + j], 32.0f * st, 8.0f * st, &w.work_a[100 + j], &unused, -turn);
            // The flag is decided from mote B's angle before the step. An angle of exactly 0
            // leaves it as it was.
            if (b > 0.0f) w.work_b[100 + j] = 1.0f;
            if (b < 0.0f) w.work_b[100 + j] = 0.0f;
        }
        w.frame += 1;
        return 1;
    case 3:
        // Phase 3 takes 16 calls, enough for every mote to fade from 255 by kFade16 a call. The
        // circle, shrinking by 4 * st a call, is gone after 12.
        if (w.frame >= 16) {
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        FadeToZero(&w.scale[kSlotCircle], 4.0f * st);
        for (int j = 0; j < 16; ++j) {
            FadeToZero(&w.alpha[j], kFade16);
            FadeToZero(&w.alpha[100 + j], kFade16);
        }
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The pairs in front (mote A's flag 0), mote A cell 3 and mote B cell 12, then the sparks the same way.
void SkillFx202DrawFront(int) {
    BeginEffectDraw();
    // Draws the mote pairs.
    DrawSlotPairs(0.0f, FxImage{kSheetTyuudama, 3}, FxImage{kSheetTyuudama, 12});
    const int near = SkillGrSheetCell(kSheetTyuudama, 3);
    const int far = SkillGrSheetCell(kSheetTyuudama, 12);
    for (int k = 0; k < 4; ++k) {
        // Sparks are drawn at blend 18 and are never mirrored. Near sparks use cell 3 and far ones
        // cell 12.
        DrawSlotRotated(kSparkNear + k, near, 18, 0.0f, 0);
        DrawSlotRotated(kSparkFar + k, far, 18, 0.0f, 0);
    }
    EndEffectDraw();
}

// ---- 203: the charged beam (the update is the shared charged shot's) ----

void SkillFx203DrawFront(int side) { FxChargedShotDraw(side, 0, 0); }

// ---- 204: a green tint, four orbs circle the target, close in and fade ----

int SkillFx204Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 t = d.T();
        // The four orbs start on the target with radius 120, a quarter turn apart, mirrored by
        // dir. The first CircleOrb204 call puts them onto the circle.
        for (int k = 0; k < 4; ++k) {
            w.pos[k] = t;
            w.vel[k] = {0.0f, 0.0f};
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            w.work_c[k] = 120.0f;
            w.work_a[k] = static_cast<float>(k * kPi / 2 * d.dir);
        }
        w.alpha[kSlotTint] = w.work_b[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the first call of phase 1 at once
    }
    switch (w.phase) {
    case 1:
        // The tint rises by 3.4 a call for about 30 calls before the orbs start.
        if (w.alpha[kSlotTint] < 102.0f) {
            w.alpha[kSlotTint] += 3.4f;
            return 1;
        }
        // The flag makes the sound play once and snaps the tint to exactly 102. Later calls skip
        // this.
        if (w.work_b[kSlotTint] == 0.0f) {
            PlaySe(148);
            w.alpha[kSlotTint] = 102.0f;
            w.work_b[kSlotTint] = 1.0f;
        }
        d.user->pose = 1;
        for (int k = 0; k < 4; ++k) {
            w.alpha[k] += 8.5f;  // no cap: 263.5 on the last call of the phase
            CircleOrb204(k, d);
        }
        // Frame 30 is the 31st orb call. From there the orbs are pinned at 255 and phase 2 starts
        // at frame 1.
        if (w.frame >= 30) {
            d.target->pose = 2;
            for (int k = 0; k < 4; ++k) w.alpha[k] = 255.0f;
            w.phase = 2;
            w.frame = 1;
        } else {
            w.frame += 1;
        }
        return 1;
    case 2:  // the orbs close in by 1 px a call, to 31
        // Frames 1-89 are 89 calls, taking the radius from 120 to 31.
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int k = 0; k < 4; ++k) {
            w.work_c[k] -= 1.0f;
            CircleOrb204(k, d);
        }
        w.frame += 1;
        return 1;
    case 3:
        // For 30 calls the radius falls by 4/3 a call, from 31 to -9, while each alpha drops by
        // 8.5 from 255 to 0.
        if (w.frame < 30) {  // they fade while they cross the target's centre
            for (int k = 0; k < 4; ++k) {
                w.alpha[k] -= 8.5f;
                w.work_c[k] -= 4.0f / 3.0f;
                CircleOrb204(k, d);
            }
            w.frame += 1;
            return 1;
        }
        // The orbs are zeroed once StepFadeToEnd reports the tint faded by 3.4 steps.
        if (StepFadeToEnd(&w.alpha[kSlotTint], 3.4f, side))
            for (int k = 0; k < 4; ++k) w.alpha[k] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 205: streaks gather at the user's front, a bolt flies and bursts into petals ----

int SkillFx205Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        // The launch point is 32 * su in front of the user, on the target's height. The bolt, its
        // three trail slots and the glow all start there.
        const Vec2 launch{d.U().x + 32.0f * d.su() * d.dir, d.T().y};
        w.pos[0] = w.pos[6] = w.pos[7] = w.pos[8] = launch;
        // The bolt flies flat at 46 px a call, turned a quarter turn in the facing direction.
        w.vel[0] = {46.0f * d.dir, 0.0f};
        w.angle[0] = static_cast<float>(d.dir * kPi / 2);
        w.scale[0] = 4.0f;
        // work_c is the hit flag written by HitOnce. work_d marks that the bolt has been shown.
        w.alpha[0] = w.work_c[0] = w.work_d[0] = 0.0f;
        SetUpRayBurst(launch, kStreak);
        const Vec2 t = d.T();
        for (int p = kPetal; p < kPetal + 8; ++p) {
            w.pos[p] = t;
            w.work_b[p] = w.work_c[p] = w.work_d[p] = 0.0f;
            // Each petal gets a sideways speed of KitRandom(10) - 5 and an upward speed of
            // KitRandom(5) + 5.
            const float vx = static_cast<float>(KitRandom(10) - 5);
            w.vel[p] = {vx, -static_cast<float>(KitRandom(5) + 5)};
            w.scale[p] = 4.0f;
            w.alpha[p] = 0.0f;
        }
        w.pos[kSlotTint] = launch;
        w.scale[kSlotTint] = w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the first step of phase 1 at once
    }
    switch (w.phase) {
    case 1: {
        const int f = ++w.frame;
        if (f == 1) {
            w.alpha[kSlotTint] = 255.0f;
            PlaySe(41);
        }
        // The glow grows from 0 on call 1 to su * 59 / 60 on call 60, the call that hides it.
        w.scale[kSlotTint] = d.su() * static_cast<float>(f - 1) / 60.0f;
        StepRayBurst(f, kStreak);
        if (f >= 60) {
            w.alpha[kSlotTint] = 0.0f;
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    }
    case 2: {
        // Pre-increment: the bolt flies during frames 1-89.
        if (++w.frame >= 90) {  // also 256, the call after the bolt has faded
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        // The trail is shifted oldest first, so slot 6 holds the previous call's bolt position and
        // slot 8 the position from three calls back.
        w.pos[8] = w.pos[7];
        w.pos[7] = w.pos[6];
        w.pos[6] = w.pos[0];
        // The bolt stops moving once HitOnce has set its flag.
        if (w.work_c[0] == 0.0f) StepSlot(0);
        if (w.work_d[0] == 0.0f) {
            w.work_d[0] = 1.0f;
            w.alpha[0] = 255.0f;
            se.Play(89);
        }
        HitOnce(0, &w.work_c[0], d, se);
        if (w.work_c[0] == 1.0f) {  // the bolt fades where it hit in 16 calls
            FadeToZero(&w.alpha[0], 16.0f);
            // Frame 255 makes the next pre-increment 256, which ends phase 2.
            if (w.alpha[0] == 0.0f) w.frame = 255;
        }
        return 1;
    }
    case 3:
        if (w.frame < 60) {
            if (w.frame == 0) {
                for (int p = kPetal; p < kPetal + 8; ++p) w.alpha[p] = 255.0f;
                PlaySe(149);
            }
            for (int p = kPetal; p < kPetal + 8; ++p) {
                StepSlot(p);
                // A gravity of 0.5 a call turns the petals' rise into a fall.
                w.vel[p].y += 0.5f;
                StepCellTick(&w.work_b[p], &w.work_c[p], 4, 3, true);
                // 0.015625 is 1/64, so the petals rock up to pi/8 either way as their x changes.
                w.angle[p] = static_cast<float>(std::sin(w.pos[p].x * 0.015625f) * kPi * 0.125);
            }
            w.frame += 1;
            return 1;
        }
        for (int p = kPetal; p < kPetal + 8; ++p) w.alpha[p] = 0.0f;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The streaks, the glow (at the streaks' blend whatever its alpha, once above 0), the bolt with its
// fading trail, mirrored on side 1, then the petals at the blend left behind.
void SkillFx205DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    const int flip = side == 1 ? 1 : 0;
    BeginEffectDraw();
    DrawRayBurst(kStreak, 16, 12, 1.0f, false);
    if (TruncOpacity(w.alpha[kSlotTint]) > 0)
        KitDrawImageRotatedF(w.pos[kSlotTint].x, w.pos[kSlotTint].y, w.scale[kSlotTint], 0.0,
                             SkillGrSheetCell(kSheetOodama, 12), 1, flip);
    const int a = TruncOpacity(w.alpha[0]);
    if (a > 0) {
        // The bolt cycles through cells 18, 19 and 20, changing every 4 frames.
        const int bolt = SkillGrSheetCell(kSheetHadoudan2, 18 + (w.frame / 4) % 3);
        // The trail fades by integer division: a, a/2, a/4 and a/6.
        const int trail[4][2] = {{0, a}, {6, a / 2}, {7, a / 4}, {8, a / 6}};
        for (const auto& [slot, opacity] : trail) {
            KitSetBlendMode(18, opacity);
            KitDrawImageRotatedF(w.pos[slot].x, w.pos[slot].y, w.scale[0], w.angle[0], bolt, 1, flip);
        }
    }
    for (int p = kPetal; p < kPetal + 8; ++p) {
        // Petals below opacity 1 are skipped. The rest use hanabira cells from 3 by their cell
        // counter.
        if (TruncOpacity(w.alpha[p]) < 1) continue;
        KitDrawImageRotatedF(w.pos[p].x, w.pos[p].y, w.scale[p], w.angle[p],
                             SkillGrSheetCell(kSheetHanabira, 3 + static_cast<int>(w.work_c[p])), 1, 0);
    }
    EndEffectDraw();
}

// ---- 206: grass javelins ----

void FxJavelinDrawFront206(int side) {
    FxJavelinDrawFront(side, {3, FxImage{kSheetYari, 3}, 18, FxImage{0, 0, grassjavelin, 4}, 30, false, false, true});
}
void SkillFx206Load() { QueueOwnImage(grassjavelin, "grassjavelin.png", {4, 4, 1, 66, 49}); }
void SkillFx206Unload() { DeleteOwnImage(grassjavelin); }

// ---- 207: a seed bursts in the target into five pieces that come back to the user ----

int SkillFx207Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        // PlaceFrontCircle places the circle and returns the point the seed leaves from.
        const Vec2 front = PlaceFrontCircle(d);
        const Vec2 t = d.T();
        w.pos[kSeed] = front;
        w.work_b[kSeed] = 30.0f;
        // The seed's distance goes to work_c, and it arrives after the 30 calls of stage one.
        HeadFor(kSeed, t, &w.work_c[kSeed]);
        w.angle[kSeed] = w.alpha[kSeed] = w.work_d[kSeed] = 0.0f;
        w.scale[kSeed] = 4.0f;
        for (int k = 0; k < 5; ++k) {
            w.pos[k] = t;
            w.aux[k] = d.U();
            // The five pieces spread 72 degrees apart at 8 px a call.
            w.work_a[k] = static_cast<float>(k * 2.0 * kPi / 5.0);
            w.angle[k] = w.alpha[k] = 0.0f;
            w.work_b[k] = 15.0f;
            w.work_c[k] = 120.0f;
            w.vel[k] = VectorFromAngle(w.work_a[k], 8.0f);
            w.scale[k] = 4.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int f = w.frame;
        // Phase 2 takes 90 calls.
        if (f >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        if (f < 30) {  // the seed flies into the target's centre
            StepSlot(kSeed);
            if (f == 0) {
                w.alpha[kSeed] = 255.0f;
                PlaySe(89);
            }
        } else if (f < 45) {  // it bursts: five pieces fly 8 px a call outwards
            if (f == 30) {
                for (int k = 0; k < 5; ++k) w.alpha[k] = 255.0f;
                PlaySe(68);
                d.target->pose = 2;
            }
            // The seed fades by 16 a call after the burst.
            FadeToZero(&w.alpha[kSeed], 16.0f);
            for (int k = 0; k < 5; ++k) StepSlot(k);
            // The crackle sound plays on calls 32, 36, 40 and 44.
            if (f % 4 == 0) PlaySe(138);
        } else if (f >= 60) {  // the pieces return to where the user stands now, in 30 calls
            for (int k = 0; k < 5; ++k) {
                // The heading is taken once, at call 60. The 30 steps of calls 60-89 bring the
                // pieces to where the user stood then.
                if (f == 60) HeadFor(k, d.U(), &w.work_d[k]);
                StepSlot(k);
            }
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        // The pieces lose kFade16 of alpha and 0.25 of scale a call. From 4 they reach scale 0
        // after 16 calls.
        for (int k = 0; k < 5; ++k) {
            w.alpha[k] -= kFade16;
            w.scale[k] -= 0.25f;
        }
        // Once StepCircleClose returns true, the pieces' scales are zeroed.
        if (StepCircleClose(side, 3.0f * s, 5))
            for (int k = 0; k < 5; ++k) w.scale[k] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx207DrawFront(int) {
    BeginEffectDraw();
    // Nature uses cell 3 of mgc6 for its upright circle, tyuudama for the pieces and oodama for
    // the seed.
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 3}, false);
    DrawSlotRotated(kSeed, SkillGrSheetCell(kSheetOodama, 3), 18, 0.0f, 0);
    const int piece = SkillGrSheetCell(kSheetTyuudama, 3);
    for (int k = 0; k < 5; ++k) DrawSlotRotated(k, piece, 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- registration ----

namespace {
// 201 and 202 also have back layers. 203's update and 206's update come from the included shared
// headers.
constexpr SkillGrRow kRows[] = {
    {201, SkillFx201Update, SkillFx201DrawBack, SkillFx201DrawFront, SkillFx201Load, SkillFx201Unload},
    {202, SkillFx202Update, SkillFx202DrawBack, SkillFx202DrawFront, nullptr, nullptr},
    {203, SkillFx203Update, nullptr, SkillFx203DrawFront, nullptr, nullptr},
    {204, SkillFx204Update, FxScreenTintDrawBack204, SkillFx204DrawFront, nullptr, nullptr},
    {205, SkillFx205Update, nullptr, SkillFx205DrawFront, nullptr, nullptr},
    {206, FxJavelinUpdate206, nullptr, FxJavelinDrawFront206, SkillFx206Load, SkillFx206Unload},
    {207, SkillFx207Update, nullptr, SkillFx207DrawFront, nullptr, nullptr},
};
}  // namespace

// Hands the registry the table as a span.
std::span<const SkillGrRow> NatureEffects201To207() { return kRows; }
