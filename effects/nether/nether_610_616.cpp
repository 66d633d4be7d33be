// The nether skills 610-616 (see nether_610_616.h): their updates, own image and layers.
#include "effects/nether/nether_610_616.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_509_515.h"
#include "effects/poison/poison_559_567.h"
#include "kit/gfx.h"

namespace {

// The cell index shared by the circle, beam and note images of these skills.
constexpr int kNetherCell = 10;
constexpr float kGround = 490.0f;
// 255 / 16 = 15.9375, so a wisp at full alpha fades out in 16 calls, or fades in from 0 in 16
// calls.
constexpr float kWispFade = 255.0f / 16.0f;

// Filled by SkillFx614Load, released by SkillFx614Unload and read only by 614's front layer.
int noroikaeshi_handle[1] = {0};

// A wisp's three-cell flame loop, four calls a cell; it runs only while the wisp shows.
void LoopWisp(int slot, float* tick, float* cell) {
    if (skill_gr_work.alpha[slot] > 0.0f) StepCellTick(tick, cell, 4, 3, true);
}

// Wisps 0 .. count - 1 (or those of one layer) with hinotama cell `base` + trunc(work_f).
FxSpriteRowParams WispRow(int base, int count, FxGate gate = FxGate::kNone) {
    // This row takes its flame cell from work_f, so a skill drawn with it must keep its cell
    // there. 612 keeps its cell in work_d and uses a different layer.
    return {{kSheetHinotama, base}, count, FxTest::kAlpha, gate, false, false, 18, FxCellOffset::kWorkF};
}

// 610 and 613: eight wisps in front of the user, wisp i starting on count 5 i + 1.
void SetUpWaveWisps(const EffectDolls& d, float travel, bool backwards) {
    // All eight wisps start at the same point in front of the user and are aimed at the target.
    SkillGrWork& w = skill_gr_work;
    const Vec2 p = FrontOfUser(d);
    for (int i = 0; i < 8; ++i) {
        w.pos[i] = p;
        w.work_e[i] = travel;
        const float aim = AimFrom(p, d.T());
        const Vec2 u = d.U(), t = d.T();
        // In the forward case a wisp covers the distance to the target in 60 steps. For example, a
        // target 300 px away gives 5 px a call, before the wave's y offset is added.
        const float length = backwards ? -std::hypot(u.x - p.x, u.y - p.y) : std::hypot(t.x - p.x, t.y - p.y) / 60.0f;
        w.vel[i] = VectorFromAngle(aim, length);
        // work_a is the wave phase. sin(-pi/2) is -1, so a wisp's first y offset is -16 times the
        // wave height.
        w.work_a[i] = static_cast<float>(-kPi / 2);
        w.scale[i] = 4.0f;
        w.angle[i] = w.alpha[i] = w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
        // Wisp 0 starts on count 1 and wisp 7 on count 36.
        w.work_b[i] = static_cast<float>(5 * i + 1);
    }
    PlaceClosedCircle(p);
}

// Phase 3 of 610 and 613: the wisps fade as the circle closes.
void CloseWaveWisps(int side, float s) {
    // All eight wisps fade by kWispFade on every call of phase 3.
    for (int i = 0; i < 8; ++i) FadeToZero(&skill_gr_work.alpha[i], kWispFade);
    StepCircleClose(side, 3.0f * s, 8);
}

}  // namespace

// ---- 610: eight waving wisps ----

int SkillFx610Update(int side) {
    // Phase 1 only opens the circle and never sets the phase itself. Phase 2 runs 79 counts, phase
    // 3 closes the circle, and phase 4 returns 0.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0:
        SetUpWaveWisps(d, 60.0f, false);
        w.frame = 0;
        w.phase = 1;
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);  // the set-up call is the opening's first
        return 1;
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        // The count is raised before the test, so the first call reads 1 and starts wisp 0. The
        // 80th call switches to phase 3 and also takes the first closing step in that same call.
        const int n = ++w.frame;
        if (n >= 80) {
            w.frame = 0;
            w.phase = 3;
            CloseWaveWisps(side, s);
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        const float nf = static_cast<float>(n);
        for (int i = 0; i < 8; ++i) {
            if (nf >= w.work_b[i]) {
                StepSlot(i);
                // The wave adds 16 sin(work_a) to y and then moves work_a back by pi / (travel /
                // 4). With 610's travel of 60 that is pi/15 a call, one full wave every 30 calls.
                w.pos[i].y += static_cast<float>(16.0 * std::sin(w.work_a[i]));
                w.work_a[i] = static_cast<float>(w.work_a[i] - kPi / (w.work_e[i] * 0.25f));
                // A wisp turns visible on the same count that it starts to move.
                if (nf == w.work_b[i]) {
                    w.alpha[i] = 255.0f;
                    se.Play(75);
                }
            }
            if (HitOnce(i, &w.work_c[i], d, se)) w.alpha[i] = 0.0f;  // also a wisp not yet moving
            LoopWisp(i, &w.work_d[i], &w.work_f[i]);
        }
        return 1;
    }
    case 3:
        CloseWaveWisps(side, s);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The circle is drawn under the eight wisps, each with hinotama cell 3 plus its work_f.
void SkillFx610DrawFront(int side) { FxCircleUnderRow(side, {kSheetMgc6, kNetherCell}, WispRow(3, 8)); }

// ---- 611: three beams and a claw mark ----

namespace {
constexpr int kMark = 100;
}  // namespace

// The three beams in slots 0-2 are drawn at their own angles with blend 18. The claw mark in slot
// kMark is drawn with blend 17, cell work_d and a last argument of 1 on side 1.
void FxBeamsAndMarkDraw(int side, const FxImage& circle, const FxImage& beam, const FxImage& mark) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, circle, false);
    const int handle = FxImageHandle(beam);
    for (int i = 0; i < 3; ++i) DrawSlotRotated(i, handle, 18, w.angle[i], 0);
    DrawSlotRotated(kMark, FxImageHandle(mark, static_cast<int>(w.work_d[kMark])), 17, w.angle[kMark],
                    side == 1 ? 1 : 0);
    EndEffectDraw();
}

int SkillFx611Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 p = FrontOfUser(d);
        const float a = AimFrom(p, d.T());
        for (int i = 0; i < 3; ++i) {
            // i - 1 stacks the beams at -16 s, 0 and +16 s around the point in front of the user.
            w.pos[i] = {p.x, p.y + 16.0f * s * static_cast<float>(i - 1)};
            // Each beam moves 48 px a call along the aim to the target.
            w.vel[i] = VectorFromAngle(a, 48.0f);
            w.angle[i] = a;
            w.scale[i] = 2.0f;
            w.alpha[i] = w.work_c[i] = 0.0f;
            w.work_b[i] = 1.0f;
        }
        w.pos[kMark] = d.T();
        w.scale[kMark] = d.st();
        w.alpha[kMark] = 0.0f;
        // The mark is turned a quarter turn back from the beam's aim, then by another eighth of a
        // turn set by d.dir.
        w.angle[kMark] = static_cast<float>(a - kPi / 2 - d.dir * kPi / 4);
        w.work_b[kMark] = w.work_c[kMark] = w.work_d[kMark] = 0.0f;
        PlaceClosedCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int n = ++w.frame;
        // The count is raised first, so phase 2 lasts 89 stepping calls and the 90th call switches
        // to phase 3.
        if (n == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i) {
            StepSlot(i);
            // The beams move on the first count too, so they are shown only after their first
            // step.
            if (n == 1) {
                w.alpha[i] = 255.0f;
                se.Play(107);
            }
            // work_c marks a beam that has already hit, so each beam sounds and sets the target's
            // pose at most once.
            if (w.work_c[i] == 0.0f && IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0)) {
                w.work_c[i] = 1.0f;
                se.Play(141);
                w.work_b[kMark] = 1.0f;  // a second beam's hit leaves the mark's cells running on
                w.alpha[kMark] = 255.0f;
                d.target->pose = 2;
            }
        }
        // The mark's two cells step at four calls a cell, once a hit has set work_b. Stepping
        // stops when work_d reaches 2.
        if (w.work_b[kMark] != 0.0f && w.work_d[kMark] < 2.0f)
            StepCellTick(&w.work_c[kMark], &w.work_d[kMark], 4, 2, false);
        return 1;
    }
    case 3:
        // The mark disappears on the call where StepCircleClose returns true.
        if (StepCircleClose(side, 3.0f * s, 3)) w.alpha[kMark] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx611DrawFront(int side) {
    FxBeamsAndMarkDraw(side, {kSheetMgc6, kNetherCell}, {kSheetLaser, kNetherCell}, {kSheetKizuato, 0});
}

// ---- 612: four wisps spread from the target and drawn back to the user ----
// The wisps keep their flame cell in work_d and its counter in work_f, as 515's layer reads them.

int SkillFx612Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = d.T();
            // Side 0 gets -pi/4, pi/4, 3pi/4 and 5pi/4. Side 1 gets -3pi/4 down to -9pi/4. These
            // are the same four diagonals in reverse order.
            w.work_a[i] = static_cast<float>(side == 0 ? -kPi / 4 + i * kPi / 2 : -3 * kPi / 4 - i * kPi / 2);
            w.work_b[i] = w.alpha[i] = w.work_d[i] = w.work_f[i] = 0.0f;
            // aux keeps the user's position from set-up as the point the wisps return to.
            w.aux[i] = d.U();
            w.scale[i] = 4.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {
        if (w.frame == 0) {
            d.user->pose = 1;
            PlaySe(99);
            d.target->pose = 2;
        }
        const Vec2 t = d.T();
        for (int i = 0; i < 4; ++i) {
            StepCellTick(&w.work_f[i], &w.work_d[i], 4, 3, true);
            // For 60 calls the radius and alpha each grow by 4, ending at 240 and 240.
            w.alpha[i] += 4.0f;
            w.work_b[i] += 4.0f;
            const Vec2 out = VectorFromAngle(w.work_a[i], w.work_b[i]);
            w.pos[i] = {t.x + out.x, t.y + out.y};
        }
        // Frames 0 to 58 return here. The 60th call, reading 59, aims the wisps back at the user.
        if (w.frame++ < 59) return 1;
        PlaySe(71);
        for (int i = 0; i < 4; ++i) {
            w.alpha[i] = 255.0f;
            w.work_a[i] = AimFrom(w.pos[i], w.aux[i]);
            const float back = std::hypot(w.aux[i].x - w.pos[i].x, w.aux[i].y - w.pos[i].y);
            // Dividing by 30 brings each wisp to aux in 30 steps, which matches phase 2's 30
            // calls.
            w.vel[i] = VectorFromAngle(w.work_a[i], back / 30.0f);
        }
        w.phase = 2;
        w.frame = 0;
        return 1;
    }
    case 2:
        if (w.frame == 30) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            StepSlot(i);
            LoopWisp(i, &w.work_f[i], &w.work_d[i]);
        }
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame == 30) {
            d.user->pose = 0;
            for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
            w.phase = 4;
            return 1;
        }
        // Fading 8.5 a call for 30 calls removes exactly 255.
        for (int i = 0; i < 4; ++i) FadeToZero(&w.alpha[i], 8.5f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// This layer reads the flame cell from work_d, as 612 keeps it.
void SkillFx612DrawFront(int) { FxCellLoopDraw({kSheetHinotama, 12}, 4, 18); }

// ---- 613: eight wisps circling the user ----

int SkillFx613Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0:
        // Travel 1 and the backwards flag set the first step. Only the first counted call uses
        // vel.
        SetUpWaveWisps(d, 1.0f, true);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int n = ++w.frame;
        if (n == 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        const float nf = static_cast<float>(n);
        const Vec2 u = d.U();
        const float r = 32.0f * d.st();
        for (int i = 0; i < 8; ++i) {
            const float b = w.work_b[i];
            // On its start count a wisp takes one step and one wave offset of 8 sin(work_a), then
            // shows. From the next count it orbits the user.
            if (nf == b) {
                StepSlot(i);
                w.pos[i].y += static_cast<float>(8.0 * std::sin(w.work_a[i]));
                w.alpha[i] = 255.0f;
                se.Play(75);
            }
            // Resetting the phase to pi/2 on the count after the start gives the orbit its
            // starting angle.
            if (nf == b + 1.0f) w.work_a[i] = static_cast<float>(kPi / 2);
            if (nf > b) {
                float layer = 0.0f;  // the circle round the user has no layers
                // Each call moves the orbit by d.dir * pi/20, a full circle every 40 calls, at
                // radius 32 times the target scale.
                StepEllipseOrbit(&w.pos[i], u, r, r, &w.work_a[i], &layer, d.dir * kPi / 20);
            }
            LoopWisp(i, &w.work_d[i], &w.work_f[i]);
        }
        return 1;
    }
    case 3:
        CloseWaveWisps(side, s);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx613DrawFront(int side) { FxSpriteRow(side, WispRow(12, 8)); }

// ---- 614: a cursed image over a darkened screen ----

int SkillFx614Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The cursed image is set at screen centre x and y 240, hidden and unturned until phase 1
        // ends.
        w.pos[0] = {kScreenCenter.x, 240.0f};
        w.scale[0] = 4.0f;
        w.angle[0] = w.alpha[0] = w.work_b[0] = w.work_c[0] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        w.alpha[kSlotTint] += 4.0f;
        // The tint rises 4 a call. After 16 calls it equals 64, and the 17th call reaches 68, so
        // it is clamped to 64 and the image appears.
        if (w.alpha[kSlotTint] > 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            PlaySe(99);
            w.alpha[0] = 255.0f;
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepCellTick(&w.work_b[0], &w.work_c[0], 4, 3, true);
        // The image turns 0.02 pi a call, a full turn every 100 calls, and phase 2 lasts 90 calls.
        w.angle[0] = static_cast<float>(w.angle[0] - 0.02 * kPi * d.dir);
        w.frame += 1;
        return 1;
    case 3:
        // From 64 the tint reaches 0 after 16 calls. By then the image has 15 alpha left, which is
        // forced to 0.
        w.alpha[0] -= 15.0f;
        w.alpha[kSlotTint] -= 4.0f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[0] = w.alpha[kSlotTint] = 0.0f;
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

// The white subtractive tint is drawn in front, so it darkens the dolls too.
void SkillFx614DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);
    // Nothing is drawn while the image's alpha truncates to 0 or below.
    const int a = TruncOpacity(w.alpha[0]);
    if (a > 0) {
        KitSetBlendMode(18, a);
        KitDrawImageRotatedF(w.pos[0].x, w.pos[0].y, w.scale[0], w.angle[0], noroikaeshi_handle[0], 1, 0);
        KitSetBlendMode(18, a);
        // The flame is drawn 32 px above the image, unturned, at hinotama cell 3 plus work_c.
        KitDrawImageRotatedF(w.pos[0].x, w.pos[0].y - 32.0f, w.scale[0], 0.0,
                             SkillGrSheetCell(kSheetHinotama, 3 + static_cast<int>(w.work_c[0])), 1, 0);
    }
    EndEffectDraw();
}

void SkillFx614Load() { QueueOwnImage(noroikaeshi_handle, "noroikaeshi.png", {0, 0, 0, 0, 0}); }
void SkillFx614Unload() { DeleteOwnImage(noroikaeshi_handle); }

// ---- 615: two wisps orbiting the user, a pool under the target ----

namespace {
constexpr int kPool = 100;
}  // namespace

int SkillFx615Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        for (int i = 0; i < 2; ++i) {
            // Wisp 1 starts half a turn from wisp 0, on the side opposite d.dir.
            w.work_a[i] = i == 0 ? 0.0f : static_cast<float>(-d.dir * kPi);
            // The y radius is a quarter of the x radius, 8 s against 32 s, the same ellipse that
            // phase 2 orbits.
            w.pos[i] = {static_cast<float>(u.x + 32.0f * s * std::cos(static_cast<double>(w.work_a[i]))),
                        static_cast<float>(u.y + 0.25f * 32.0f * s * std::sin(static_cast<double>(w.work_a[i])))};
            w.scale[i] = 4.0f;
            w.angle[i] = w.alpha[i] = w.work_b[i] = w.work_d[i] = w.work_f[i] = 0.0f;
        }
        // The pool sits on the ground under the target and starts at scale 0. work_b keeps the
        // target's scale as the pool's full size.
        w.pos[kPool] = {d.T().x, kGround};
        w.scale[kPool] = 0.0f;
        w.alpha[kPool] = 255.0f;
        w.work_b[kPool] = d.st();
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // 16 calls at kWispFade bring the wisps from 0 to 255.
        if (w.frame == 16) {
            PlaySe(156);
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        d.user->pose = 1;
        for (int i = 0; i < 2; ++i) {
            w.alpha[i] = std::min(w.alpha[i] + kWispFade, 255.0f);
            LoopWisp(i, &w.work_d[i], &w.work_f[i]);
        }
        w.frame += 1;
        return 1;
    case 2: {
        const int f = w.frame;
        if (f == 150) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        if (f < 90) {
            const Vec2 u = d.U();
            for (int i = 0; i < 2; ++i) {
                // work_b is the layer StepEllipseOrbit sets. The back layer draws wisps whose
                // work_b is 1 and the front layer those whose work_b is 0, so a wisp passes behind
                // the user for part of each turn.
                StepEllipseOrbit(&w.pos[i], u, 32.0f * s, 8.0f * s, &w.work_a[i], &w.work_b[i], d.dir * kPi / 20);
                LoopWisp(i, &w.work_d[i], &w.work_f[i]);
            }
        } else {
            if (f == 120) {
                PlaySe(68);
                d.target->pose = 2;
            }
            for (int i = 0; i < 2; ++i) {
                FadeToZero(&w.alpha[i], kWispFade);
                LoopWisp(i, &w.work_d[i], &w.work_f[i]);
            }
            // From count 90 the pool grows by a thirtieth of its full size a call, reaching full
            // size on count 119.
            w.scale[kPool] = std::min(w.scale[kPool] + w.work_b[kPool] / 30.0f, w.work_b[kPool]);
        }
        w.frame = f + 1;
        return 1;
    }
    case 3:
        // The pool shrinks at the same rate, taking 30 calls, and phase 4 follows once its scale
        // is 0 or below.
        w.scale[kPool] -= w.work_b[kPool] / 30.0f;
        if (w.scale[kPool] <= 0.0f) {
            w.alpha[kPool] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx615DrawBack(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The pool is drawn four times wider than it is tall.
    const float r = 32.0f * w.scale[kPool];
    DrawStretchedPool(kPool, SkillGrSheetCell(kSheetMaru, 11), r, r / 4.0f);
    DrawSpriteRow(side, WispRow(3, 2, FxGate::kWorkBIs1));
    EndEffectDraw();
}

void SkillFx615DrawFront(int side) { FxSpriteRow(side, WispRow(3, 2, FxGate::kWorkBIs0)); }

// ---- 616: three notes that release fireballs ----

namespace {
constexpr int kFireball0 = 10;
}  // namespace

int SkillFx616Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 p = FrontOfUser(d);
        const Vec2 t = d.T();
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = p;
            // The three notes fly to the screen's centre x, at 128 px above, level with and 128 px
            // below the target.
            w.aux[i] = {kScreenCenter.x, t.y - 128.0f + 128.0f * static_cast<float>(i)};
            w.work_b[i] = std::hypot(w.aux[i].x - p.x, w.aux[i].y - p.y);
            w.work_a[i] = AimFrom(p, w.aux[i]);
            // Dividing by 20 brings each note to its point on counts 0 to 19.
            w.vel[i] = VectorFromAngle(w.work_a[i], w.work_b[i] / 20.0f);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            const int f = kFireball0 + i;
            w.aux[f] = t;
            w.scale[f] = 4.0f;
            w.alpha[f] = w.work_f[f] = w.work_e[f] = 0.0f;
            // Each fireball waits until count 40 before it moves.
            w.work_d[f] = 40.0f;
        }
        PlaceClosedCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int f = w.frame;
        if (f == 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        if (f == 0) PlaySe(71);
        if (f == 20) PlaySe(75);
        for (int i = 0; i < 3; ++i) {
            const int b = kFireball0 + i;
            if (f == 0) w.alpha[i] = 255.0f;
            if (f <= 19) StepSlot(i);
            // On count 20 each fireball starts at its note and is aimed at the target. Moving on
            // counts 40 to 59, it covers the distance in those 20 steps, just before phase 2 ends
            // at 60.
            if (f == 20) {
                w.pos[b] = w.pos[i];
                w.work_a[b] = AimFrom(w.pos[b], w.aux[b]);
                w.work_b[b] = std::hypot(w.aux[b].x - w.pos[b].x, w.aux[b].y - w.pos[b].y);
                w.vel[b] = VectorFromAngle(w.work_a[b], w.work_b[b] / 20.0f);
            }
            if (f >= 20) {
                // 12.75 a count over counts 20 to 39 is 255, so the notes fade out while the
                // fireballs fade in.
                if (w.alpha[i] > 0.0f) w.alpha[i] -= 12.75f;
                if (w.alpha[b] < 255.0f) w.alpha[b] += 12.75f;
            }
            if (static_cast<float>(f) >= w.work_d[b]) StepSlot(b);
            LoopWisp(b, &w.work_f[b], &w.work_e[b]);
        }
        w.frame = f + 1;
        return 1;
    }
    case 3:
        if (w.frame == 16) {
            // After 16 closing calls every note and fireball is hidden and the pose reset.
            for (int i = 0; i < 3; ++i) w.alpha[i] = w.alpha[kFireball0 + i] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        for (int i = 0; i < 3; ++i) {
            const int b = kFireball0 + i;
            StepCellTick(&w.work_f[b], &w.work_e[b], 4, 3, true);
            if (w.alpha[b] > 0.0f) w.alpha[b] -= kWispFade;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // The circle's scale shrinks 3 s a call toward 0.
        FadeToZero(&w.scale[kSlotCircle], 3.0f * s);
        d.user->pose = 0;
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx616DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kNetherCell), 18, 255);
    for (int i = 0; i < 3; ++i) {
        DrawSlotRotated(i, SkillGrNoteHandle(i, kNetherCell + 1), 18, 0.0f, 0);  // note sheet i, cell 10
        const int b = kFireball0 + i;
        DrawSlotRotated(b, SkillGrSheetCell(kSheetHinotama, 3 + static_cast<int>(w.work_e[b])), 18, 0.0f, 0);
    }
    EndEffectDraw();
}

namespace {
// 614 also loads and unloads its own image, and 615 is the only one here with a back layer.
constexpr SkillGrRow kRows[] = {
    {610, SkillFx610Update, nullptr, SkillFx610DrawFront, nullptr, nullptr},
    {611, SkillFx611Update, nullptr, SkillFx611DrawFront, nullptr, nullptr},
    {612, SkillFx612Update, nullptr, SkillFx612DrawFront, nullptr, nullptr},
    {613, SkillFx613Update, nullptr, SkillFx613DrawFront, nullptr, nullptr},
    {614, SkillFx614Update, nullptr, SkillFx614DrawFront, SkillFx614Load, SkillFx614Unload},
    {615, SkillFx615Update, SkillFx615DrawBack, SkillFx615DrawFront, nullptr, nullptr},
    {616, SkillFx616Update, nullptr, SkillFx616DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> NetherEffects610To616() { return kRows; }
