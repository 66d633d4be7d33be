// The steel effects 301-306 (see steel_301_306.h).
#include "effects/steel/steel_301_306.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/nature/nature_215_224.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Screen y of the ground: the rain balls of 304 rest a little above it by their scale, and the
// giant ball stops on it.
constexpr float kGround = 490.0f;
constexpr float kPiF = static_cast<float>(kPi);
// Thirty of these steps add up to a width of 4, so 302 widens its beams over about 30 of its 60
// hold frames and narrows them again over its 30 fade frames.
constexpr float kWidthStep = 0.13333334f;  // 2/15 in single precision
// The giant ball of 304 lives in slot 100, clear of the sixteen rain balls in slots 0-15.
constexpr int kGiantBall = 100;
constexpr int kChain = 50;  // 306's lightning: slots 50-56

// Image handles that each skill's Load fills through QueueOwnImage and its Unload releases; the
// draws read element 0 (the mirror for 302, the ripple for 305, the curtain for 306).
int reflectionmirror[1];
int hamon[1];
int anmaku[1];

// 303: the balls spin and circle the target on by one step at their radius.
void TurnIronBalls(const EffectDolls& d) {
    // Per ball, angle is the sprite's own spin (0.05π a call) and work_a its bearing about the
    // target (0.04π a call), both turning with d.dir; work_c is the radius. The position is
    // rebuilt from the target every call, so the ring follows the target if it moves.
    SkillGrWork& w = skill_gr_work;
    const Vec2 t = d.T();
    for (int i = 0; i < 4; ++i) {
        w.angle[i] += 0.05f * kPiF * d.dir;
        w.work_a[i] += 0.04f * kPiF * d.dir;
        const Vec2 r = VectorFromAngle(w.work_a[i], w.work_c[i]);
        w.pos[i] = {t.x + r.x, t.y + r.y};
    }
}

// 304: one call of a small ball of the iron rain from its start frame on; true when it first touches the
// target in this call.
bool StepIronRainBall(int i, int n, const EffectDolls& d, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    w.angle[i] += 1.0f;
    // Balls are only stepped from their start frame in work_b, and they show from that same frame.
    if (n == static_cast<int>(w.work_b[i])) w.alpha[i] = 255.0f;
    w.vel[i].y += 1.0f;
    StepSlot(i);
    // Example: a ball of scale 3 rests at 490 - 57 = 433.
    const float rest = kGround - 19.0f * w.scale[i];  // where the ball lies on the ground
    // work_c is the bounce state. 0 is before the first landing, which reverses and halves the
    // fall and picks a random sideways speed. 1 is every later landing, which also halves the
    // sideways speed. 2 is set by the giant ball and matches neither test, so flung balls fall on
    // through the ground.
    if (w.pos[i].y > rest && w.work_c[i] == 0.0f) {
        w.pos[i].y = rest;
        w.vel[i].y = -0.5f * w.vel[i].y;
        w.vel[i].x = static_cast<float>(KitRandom(7) - 4);
        w.work_c[i] = 1.0f;
    }
    if (w.pos[i].y > rest && w.work_c[i] == 1.0f) {
        w.pos[i].y = rest;
        w.vel[i].y = -0.5f * w.vel[i].y;
        w.vel[i].x *= 0.5f;
    }
    // work_d marks a ball that has already hit, so each ball hits the target once; the shared
    // SeOncePerCall keeps several hits in one call to one sound.
    if (w.work_d[i] != 0.0f || !IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0)) return false;
    w.work_d[i] = 1.0f;
    se.Play(68);
    d.target->pose = 2;
    return true;
}

// 304: the giant ball from frame 65: it falls, crushes the target and flings the rain away, then its
// dent shows and both fade.
void StepGiantBall(int n, bool small_touch, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const int g = kGiantBall;
    // The caller first steps the giant ball at frame 65, so it appears on that frame.
    if (n == 65) w.alpha[g] = 255.0f;
    // work_c[g] is 0 while falling; the landing sets it to 1, so the crush runs a single time.
    if (w.work_c[g] == 0.0f) {
        w.vel[g].y += 1.0f;
        StepSlot(g);
        if (w.pos[g].y > kGround) {
            w.work_c[g] = 1.0f;
            w.vel[g] = {0.0f, 0.0f};
            w.pos[g].y = kGround;
            // The landing sound is left out when a rain ball already played its hit sound in this
            // call.
            if (!small_touch) PlaySe(109);
            d.target->pose = 2;
            // Every rain ball is thrown up at 16 with a random sideways speed; all have started by
            // frame 65, since their start frames come from KitRandom(16) + 1.
            for (int i = 0; i < 16; ++i) {
                w.work_c[i] = 2.0f;  // no more bounces
                w.vel[i] = {static_cast<float>(KitRandom(31) - 16), -16.0f};
            }
        }
    }
    if (w.work_c[g] != 1.0f) return;
    // work_d counts frames since landing. work_e picks the dent cell: 0 for frames 1-3, and 1 from
    // frame 4 on (4 / 4 = 1, capped by min).
    w.work_d[g] += 1.0f;
    w.work_e[g] = static_cast<float>(std::min(1, static_cast<int>(w.work_d[g]) / 4));
    // The dent holds full opacity for 32 frames. After that the dent and the ball fade by 8 a
    // frame, and the ball drops below zero 32 frames later.
    if (w.work_d[g] <= 32.0f) {
        w.work_f[g] = 255.0f;
        return;
    }
    w.work_f[g] = std::max(w.work_f[g] - 8.0f, 0.0f);
    w.alpha[g] -= 8.0f;
    if (w.alpha[g] < 0.0f) {
        w.alpha[g] = 0.0f;
        // A frame of 1024 fails the n < 240 test on the next call, so phase 2 ends as soon as the
        // ball has faded.
        w.frame = 1024;
    }
}

}  // namespace

// ---- 301: a shock wave under a white wash ----

int SkillFx301Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Setup runs in the same call as the first wash step. The wave starts at the user's x, 34 × su
    // above the ground, moving 24 a frame along dir.
    if (w.phase == 0) {
        const float su = d.su();
        w.pos[0] = {d.U().x, kGround - 34.0f * su};
        w.vel[0] = {24.0f * d.dir, 0.0f};
        w.angle[0] = 0.0f;
        w.scale[0] = su;
        w.alpha[0] = 0.0f;
        // work_b is the wave's start frame. work_c flips between 0 and 1 every frame, choosing
        // cell 4 or 5 of the shock-wave sheet.
        w.work_b[0] = 1.0f;
        w.work_c[0] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the first wash call at once
    }
    switch (w.phase) {
    case 1:
        // At 5 a call the wash reaches 160 after 32 calls; only then does the user take pose 1 and
        // the wave frames begin.
        w.alpha[kSlotTint] += 5.0f;
        if (w.alpha[kSlotTint] >= 160.0f) {
            w.alpha[kSlotTint] = 160.0f;
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int n = ++w.frame;
        // Frames 1-59 move the wave. At 60 the switch falls through, so the wash starts fading in
        // the same call.
        if (n < 60) {
            const int from = static_cast<int>(w.work_b[0]);
            if (n >= from) {
                StepSlot(0);
                w.work_c[0] = static_cast<float>((static_cast<int>(w.work_c[0]) + 1) % 2);
                if (n == from) {
                    w.alpha[0] = 255.0f;
                    PlaySe(89);
                }
            }
            if (n == 45) {  // wherever the wave has got to
                PlaySe(68);
                d.target->pose = 2;
            }
            return 1;
        }
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        // The fade from 160 takes 32 calls. Slots 0-8 are all zeroed so no sprite stays drawn.
        w.alpha[kSlotTint] -= 5.0f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
            for (int i = 0; i <= 8; ++i) w.alpha[i] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        // Only phase 4 returns 0; every other phase, and any unknown one, returns 1.
        return 0;
    default:
        return 1;
    }
}

void SkillFx301DrawBack(int) {
    // The wash keeps the sampling the battle screen set and puts back only the blend.
    const float wash = skill_gr_work.alpha[kSlotTint];
    if (wash > 0.0f) DrawScreenTint(255, 255, 255, 17, wash);
    KitSetBlendMode(17, 255);
}

void SkillFx301DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawSlotRotated(0, SkillGrSheetCell(kSheetShockWave2, 4 + TruncOpacity(w.work_c[0])), 18, w.angle[0],
                    side == 1 ? 1 : 0);
    EndEffectDraw();
}

// ---- 302: four mirrors cast beams at the target ----

int SkillFx302Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // Example for dir 1: the mirrors sit 150 from the user at -90°, -135°, -225° and -270°.
        // The extra quarter for i >= 2 skips -180°.
        const Vec2 u = d.U();
        const Vec2 t = d.T();
        for (int i = 0; i < 4; ++i) {
            w.aux[i] = u;
            const float quarter = kPiF / 4.0f;
            w.work_a[i] = -d.dir * kPiF / 2.0f - static_cast<float>(i) * quarter - (i >= 2 ? quarter : 0.0f);
            w.vel[i] = VectorFromAngle(w.work_a[i], 150.0f);
            w.pos[i] = {u.x + w.vel[i].x, u.y + w.vel[i].y};
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Each mirror turns toward the target from its own place, and its beam is drawn along
            // the same angle.
            w.angle[i] = static_cast<float>(std::atan2(t.y - w.pos[i].y, t.x - w.pos[i].x));
            // Beams start at full opacity but zero width (work_d), so they only show once phase 2
            // widens them; work_c is their length scale.
            w.work_b[i] = 255.0f;
            w.work_c[i] = 10.0f;
            w.work_d[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Thirty frames of 8.5 take the mirrors from 0 to 255; the exact value is then set by
        // hand.
        if (w.frame < 30) {
            if (w.frame == 0) {
                PlaySe(108);
                d.user->pose = 1;
            }
            w.frame += 1;
            for (int i = 0; i < 4; ++i) w.alpha[i] += 8.5f;
            return 1;
        }
        for (int i = 0; i < 4; ++i) w.alpha[i] = 255.0f;
        PlaySe(82);
        d.target->pose = 2;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            // The width grows by 2/15 a frame and is held at 4.
            if (w.work_d[i] < 4.0f) w.work_d[i] += kWidthStep;
            if (w.work_d[i] > 4.0f) w.work_d[i] = 4.0f;
        }
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame < 30) {
            for (int i = 0; i < 4; ++i) {
                w.alpha[i] -= 8.5f;
                // Width falls by the same step as it grew, so after 30 frames it is back near 0 as
                // the mirrors vanish.
                w.work_d[i] -= kWidthStep;
            }
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx302DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < 4; ++i) {
        const int mirror = TruncOpacity(w.alpha[i]);
        if (mirror > 0) {
            KitSetBlendMode(17, mirror);
            // The mirror is squeezed to half its height scale across, about its pivot (9, 10.5).
            KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 9.0f, 10.5f, w.scale[i] * 0.5, w.scale[i], w.angle[i],
                                     reflectionmirror[0], 1, 0);
        }
        const int beam = TruncOpacity(w.work_b[i]);
        if (beam > 0) {
            KitSetBlendMode(18, beam);
            // A pivot x of 0 puts the beam's end on the mirror, so it stretches from there toward
            // the target.
            KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 0.0f, 5.0f, w.work_c[i], w.work_d[i], w.angle[i],
                                     SkillGrSheetCell(kSheetLaser, 2), 1, 0);
        }
    }
    EndEffectDraw();
}

void SkillFx302Load() { QueueOwnImage(reflectionmirror, "reflectionmirror.png", {0, 0, 0, 0, 0}); }
void SkillFx302Unload() { DeleteOwnImage(reflectionmirror); }

// ---- 303: iron balls circle the target and spiral into it ----

int SkillFx303Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Four balls start a quarter turn apart on a 150 radius about the target, in the order of the
    // user's direction. Setup runs in the same call as the first circling step.
    if (w.phase == 0) {
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = d.T();
            w.vel[i] = {0.0f, 0.0f};
            w.alpha[i] = w.angle[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.work_c[i] = 150.0f;
            w.work_a[i] = d.dir * static_cast<float>(i) * kPiF / 2.0f;
        }
        w.frame = 0;
        w.phase = 1;  // and the first circling call at once
    }
    switch (w.phase) {
    case 1:
        // The post-increment makes this true only on the first call. Thirty calls of 8 reach 240,
        // and the alpha is then set to 255 at frame 30.
        if (w.frame++ == 0) {
            PlaySe(89);
            d.user->pose = 1;
        }
        for (int i = 0; i < 4; ++i) w.alpha[i] += 8.0f;
        TurnIronBalls(d);
        if (w.frame == 30) {
            d.target->pose = 2;
            for (int i = 0; i < 4; ++i) w.alpha[i] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // The radius shrinks by 2 for 60 frames (150 to 30), then by 1 over the 30 fade frames to
        // 0, so the balls reach the target as they vanish.
        for (int i = 0; i < 4; ++i) w.work_c[i] -= 2.0f;
        TurnIronBalls(d);
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame >= 30) {
            d.user->pose = 0;
            for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
            w.phase = 4;
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            w.alpha[i] -= 8.0f;
            w.work_c[i] -= 1.0f;
        }
        TurnIronBalls(d);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 304: the iron rain and the giant iron ball ----

int SkillFx304Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 t = d.T();
        const float st = d.st();
        for (int i = 0; i < 16; ++i) {  // eight columns of two, the same on either side
            // Slots pair into eight columns by i / 2, 8 × st apart. Example: ball 5 is in column
            // 2, at t.x - 32st + 16st + 4. No dir term appears, so the layout is the same on
            // either side.
            w.pos[i] = {t.x - 32.0f * st + 8.0f * st * static_cast<float>(i / 2) + 4.0f, -128.0f};
            w.vel[i] = {0.0f, 0.0f};
            w.alpha[i] = 0.0f;
            w.scale[i] = static_cast<float>(KitRandom(3) + 1);
            w.work_b[i] = static_cast<float>(KitRandom(16) + 1);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        const int g = kGiantBall;
        w.pos[g] = {t.x, -128.0f};
        w.vel[g] = {0.0f, 0.0f};
        w.alpha[g] = 0.0f;
        w.scale[g] = 4.0f;
        w.work_b[g] = 65.0f;
        w.work_c[g] = w.work_d[g] = w.work_e[g] = w.work_f[g] = 0.0f;
        // The user's red flash rises 8 a call to 128 in phase 1 and falls 8 a call in phase 3.
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 0, 0));
        d.user->flash1_opacity = 0.0f;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.pos[kSlotCircle] = d.U();
        w.frame = 0;
        w.phase = 1;  // and the first opening call at once
    }
    switch (w.phase) {
    case 1:
        d.user->flash1_opacity = std::min(d.user->flash1_opacity + 8.0f, 128.0f);  // the user flushes red
        StepCircleOpen(side, 16, 4.0f * su, 48.0f * su);
        return 1;
    case 2: {
        const int n = ++w.frame;
        if (n < 240) {
            w.work_c[kSlotCircle] += 1.0f;
            if (n == 1) PlaySe(108);
            SeOncePerCall se;
            bool small_touch = false;
            for (int i = 0; i < 16; ++i)
                if (static_cast<float>(n) >= w.work_b[i]) small_touch = StepIronRainBall(i, n, d, se) || small_touch;
            if (n >= 65) StepGiantBall(n, small_touch, d);
            return 1;
        }
        // This is reached at frame 240, or on the call after the giant ball's fade sets 1024. It
        // falls through, so closing starts in the same call.
        w.frame = 0;
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        if (w.frame++ == 0) d.user->pose = 0;
        d.user->flash1_opacity = std::max(d.user->flash1_opacity - 8.0f, 0.0f);
        w.work_c[kSlotCircle] += 1.0f;
        // The circle shrinks 4 × su a call. The skill only ends once both the circle and the red
        // flash are gone.
        w.scale[kSlotCircle] -= 4.0f * su;
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.scale[kSlotCircle] = 0.0f;
            if (d.user->flash1_opacity <= 0.0f) w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx304DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    const int g = kGiantBall;
    BeginEffectDraw();
    const int ball = TruncOpacity(w.alpha[g]);
    if (ball > 0) {
        KitSetBlendMode(17, ball);
        KitDrawImagePivotScaledF(w.pos[g].x, w.pos[g].y, 36.0f, 64.0f, w.scale[g], w.scale[g], 0.0,
                                 SkillGrSheetCell(kSheetIronBallDai, 0), 1, 0);
    }
    // The dent is drawn where the giant ball landed, with work_e choosing its cell.
    const int dent = TruncOpacity(w.work_f[g]);
    if (dent > 0) {
        KitSetBlendMode(17, dent);
        KitDrawImagePivotScaledF(w.pos[g].x, w.pos[g].y, 48.0f, 48.0f, w.scale[g], w.scale[g], 0.0,
                                 SkillGrSheetCell(kSheetHekomi, TruncOpacity(w.work_e[g])), 1, 0);
    }
    // The rain is drawn after the giant ball and its dent, so it lies over them.
    for (int i = 0; i < 16; ++i) DrawSlotRotated(i, SkillGrSheetCell(kSheetOodama, 5), 17, w.angle[i], 0);
    EndEffectDraw();
}

// ---- 305: crossing beams with ripples ----

int SkillFx305Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = d.T();
            w.scale[i] = 4.0f;
            w.work_c[i] = 0.0f;
            // work_d is the width change per frame: +0.2 while growing, negated once the width
            // reaches 2.
            w.work_d[i] = 0.2f;
            w.alpha[i] = 255.0f;
            // The three beams start at frames 0, 20 and 40. Two slant π/8 either side of level,
            // and the third is level.
            w.work_b[i] = 20.0f * static_cast<float>(i);
            w.work_f[i] = 0.0f;
        }
        w.angle[0] = d.dir * kPiF / 8.0f;
        w.angle[1] = -d.dir * kPiF / 8.0f;
        w.angle[2] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        return StepStartActing(d);
    case 2: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 3; ++i) {
            if (f < w.work_b[i]) continue;
            // Frames and start frames are whole numbers held as floats, so this equality marks the
            // start frame exactly.
            if (f == w.work_b[i]) {
                se.Play(141);
                w.work_f[i] = 255.0f;
            }
            // The beam keeps lengthening by 0.2 a frame for as long as it runs.
            w.scale[i] += 0.2f;
            w.work_c[i] += w.work_d[i];
            // The width reaches 2 after about ten frames and shrinks by the same amount per frame.
            // Once below 0, the beam and its ripple are hidden, so the beam starting at 40 is done
            // near frame 60.
            if (w.work_c[i] >= 2.0f) {  // full width: the beam narrows again
                d.target->pose = 2;
                w.work_d[i] = -w.work_d[i];
            }
            if (w.work_c[i] < 0.0f) w.alpha[i] = w.work_f[i] = 0.0f;
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        // Phase 3 lasts one call.
        w.phase = 4;
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx305DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < 3; ++i) {
        const int beam = TruncOpacity(w.alpha[i]);
        if (beam > 0) {
            KitSetBlendMode(18, beam);
            // The pivot (61, 5) centres the beam on the target. Length comes from scale and width
            // from work_c.
            KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 61.0f, 5.0f, w.scale[i], w.work_c[i], w.angle[i],
                                     SkillGrSheetCell(kSheetLaser, 2), 1, 0);
        }
        const int ripple = TruncOpacity(w.work_f[i]);
        if (ripple > 0) {
            KitSetBlendMode(18, ripple);
            KitDrawImageRotatedF(w.pos[i].x, w.pos[i].y, w.scale[i] * 0.5, 0.0, hamon[0], 1, 0);
        }
    }
    EndEffectDraw();
}

void SkillFx305Load() { QueueOwnImage(hamon, "hamon.png", {0, 0, 0, 0, 0}); }
void SkillFx305Unload() { DeleteOwnImage(hamon); }

// ---- 306: a dark curtain and a chain of lightning ----

int SkillFx306Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float ty = d.T().y;
        // Both curtain halves start at x 480 at the target's height; phase 3 moves them apart
        // directly, 48 a call.
        w.pos[0] = w.pos[1] = {480.0f, ty};
        w.vel[0] = {0.0f, -48.0f};
        w.vel[1] = {0.0f, 48.0f};
        w.alpha[0] = w.alpha[1] = 0.0f;
        w.scale[0] = w.scale[1] = 1.0f;
        for (int k = 0; k < 7; ++k) {  // the head at the user's edge of the screen, the rest behind it
            const int s = kChain + k;
            // Example for dir 1: the head is at x 0 and segment k at -192k, so the tail is at
            // -1152. For dir -1 the chain mirrors from 960.
            w.pos[s] = {480.0f - 480.0f * d.dir - 192.0f * static_cast<float>(k) * d.dir, ty};
            w.vel[s] = {128.0f * d.dir, 0.0f};
            w.angle[s] = d.dir * kPiF / 2.0f;
            w.alpha[s] = 255.0f;
            w.scale[s] = 4.0f;
        }
        w.work_c[0] = w.work_d[0] = 0.0f;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Both halves fade in by 8.5 to 255 over 30 calls. Then 32 more calls pass before phase 2.
        for (int k = 0; k < 2; ++k) w.alpha[k] = std::min(w.alpha[k] + 8.5f, 255.0f);
        if (w.alpha[0] < 255.0f || w.alpha[1] < 255.0f) return 1;
        if (w.frame <= 30) {
            w.frame += 1;
        } else {
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        bool on_screen = false;
        for (int s = kChain; s < kChain + 7; ++s) {
            // work_d[0] plays the lightning sound on the first phase 2 call only; work_c[0] lets
            // the chain hit the target once.
            if (w.work_d[0] == 0.0f) {
                w.work_d[0] = 1.0f;
                PlaySe(152);
            }
            w.pos[s].x += w.vel[s].x;
            if (IsNearDoll(*d.target, w.pos[s].x, w.pos[s].y, 0.0) && w.work_c[0] == 0.0f) {
                w.work_c[0] = 1.0f;
                se.Play(141);
                d.target->pose = 2;
            }
        }
        // A segment counts as on screen for x 0-960. Once none is, frame becomes 180, so the next
        // call ends phase 2. With dir 1 the tail passes 960 after 17 frames ((1152 + 960) / 128 =
        // 16.5).
        for (int s = kChain; s < kChain + 7; ++s) on_screen = on_screen || (w.pos[s].x >= 0.0f && w.pos[s].x <= 960.0f);
        if (!on_screen) w.frame = 180;
        w.frame += 1;
        return 1;
    }
    case 3:
        w.pos[0].y -= 48.0f;
        w.pos[1].y += 48.0f;
        // The skill ends once the upper half reaches y 0 and the lower half reaches 720.
        if (w.pos[0].y <= 0.0f && w.pos[1].y >= 720.0f) {
            w.alpha[0] = w.alpha[1] = 0.0f;
            for (int s = kChain; s < kChain + 7; ++s) w.alpha[s] = 0.0f;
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

void SkillFx306DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    KitSetSamplingMode(0);  // the curtain is drawn sharp
    const float pivot_y[2] = {720.0f, 0.0f};
    for (int k = 0; k < 2; ++k) {
        const int opacity = TruncOpacity(w.alpha[k]);
        if (opacity <= 0) continue;
        KitSetBlendMode(17, opacity);
        KitDrawImagePivotF(w.pos[k].x, w.pos[k].y, 480.0f, pivot_y[k], w.scale[k], 0.0, anmaku[0], 0, 0);  // opaque
    }
    for (int k = 0; k < 7; ++k) {
        const int s = kChain + k;
        const int opacity = TruncOpacity(w.alpha[s]);
        if (opacity <= 0) continue;
        KitSetBlendMode(17, opacity);
        // Cell 0 is the head, cell 2 the tail, and cell 1 the five links between.
        const int cell = k == 0 ? 0 : (k == 6 ? 2 : 1);
        KitDrawImagePivotF(w.pos[s].x, w.pos[s].y, 13.0f, 0.0f, w.scale[s], w.angle[s],
                           SkillGrSheetCell(kSheetKaminari, cell), 1, 0);
    }
    EndEffectDraw();
}

void SkillFx306Load() { QueueOwnImage(anmaku, "anmaku.png", {0, 0, 0, 0, 0}); }
void SkillFx306Unload() { DeleteOwnImage(anmaku); }

// ---- registration ----

namespace {
// Each row gives a skill number with its update, back draw, front draw, load and unload, null
// where the skill has none.
constexpr SkillGrRow kRows[] = {
    {301, SkillFx301Update, SkillFx301DrawBack, SkillFx301DrawFront, nullptr, nullptr},
    {302, SkillFx302Update, nullptr, SkillFx302DrawFront, SkillFx302Load, SkillFx302Unload},
    {303, SkillFx303Update, nullptr, SkillFx303DrawFront, nullptr, nullptr},
    {304, SkillFx304Update, SkillFx304DrawBack, SkillFx304DrawFront, nullptr, nullptr},
    {305, SkillFx305Update, nullptr, SkillFx305DrawFront, SkillFx305Load, SkillFx305Unload},
    {306, SkillFx306Update, nullptr, SkillFx306DrawFront, SkillFx306Load, SkillFx306Unload},
};
}  // namespace

std::span<const SkillGrRow> SteelEffects301To306() { return kRows; }
