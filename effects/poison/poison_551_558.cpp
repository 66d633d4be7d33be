// The poison skills 551-558 (see poison_551_558.h): their updates, own images and layers.
#include "effects/poison/poison_551_558.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_516_525.h"
#include "effects/thunder/thunder_410_422.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The cell that the poison skills take from the shared circle, orb, beam and arrow sheets through
// SkillGrSheetCell.
constexpr int kPoisonCell = 11;
// The ground line's y. It places the puddle, splash, columns and bubbles, and it clamps 552's
// bouncing ball.
constexpr float kGround = 490.0f;

// 552's load fills this handle and its unload frees it. 552's ball and 554's spinning centre both
// draw it.
int dokudama_handle[1] = {0};
// Four cells for 553's arrows, filled by its load and passed to the javelin code through
// PoisonArrows.
int dokuya_cells[4] = {};

}  // namespace

// ---- The falling drop that 551 and 561 share ----

DropStage StepFallingDrop(float t) {
    SkillGrWork& w = skill_gr_work;
    // The drop first grows by t/16 per call up to t, which takes 16 calls. For example, t = 2 adds
    // 0.125 per call. A hidden drop skips the growth.
    if (t > w.scale[kDrop] && w.alpha[kDrop] > 0.0f) {
        w.scale[kDrop] = std::min(w.scale[kDrop] + t / 16.0f, t);
        return DropStage::kGrowing;
    }
    // The drop lands 14 * t px above the ground, for example at 462 when t = 2. Each fall step
    // adds 1 to vy and clamps y at the floor, so the next call reports kLanded.
    const float floor = kGround - 14.0f * t;
    if (floor > w.pos[kDrop].y) {
        StepSlot(kDrop);
        w.vel[kDrop].y += 1.0f;
        w.pos[kDrop].y = std::min(w.pos[kDrop].y, floor);
        return DropStage::kFalling;
    }
    return DropStage::kLanded;
}

bool StepDropSplash(const EffectDolls& d, bool wash_target) {
    SkillGrWork& w = skill_gr_work;
    // The splash runs while its cell is below 8. work_b counts the calls and the cell is count/4,
    // so it returns true on 32 calls and false from the 33rd.
    if (!(w.work_c[kSplash] < 8.0f)) return false;
    const float t = d.st();
    // During the splash the drop is hidden and the puddle grows by t/16 per call up to t. With
    // wash_target, the target's flash rises by 8 per call up to 128.
    w.scale[kDrop] = w.alpha[kDrop] = 0.0f;
    w.scale[kPuddle] = std::min(w.scale[kPuddle] + t / 16.0f, t);
    if (wash_target) d.target->flash1_opacity = std::min(d.target->flash1_opacity + 8.0f, 128.0f);
    w.scale[kSplash] = t;
    // Sound 96 plays only on the splash's first call, while the call count is still 0.
    if (w.work_b[kSplash] == 0.0f) PlaySe(96);
    w.work_b[kSplash] += 1.0f;
    w.work_c[kSplash] = w.work_b[kSplash] / 4.0f;
    return true;
}

bool StepDropFadeOut(const EffectDolls& d, int n) {
    SkillGrWork& w = skill_gr_work;
    if (n == 1) d.user->pose = 0;
    // slide_x moves back toward 0 by su() per call and never passes it.
    d.user->slide_x = std::min(d.user->slide_x + d.su(), 0.0f);
    w.work_c[kSlotCircle] += 1.0f;
    d.target->flash1_opacity = std::max(d.target->flash1_opacity - 8.0f, 0.0f);  // a packed field: no pointer
    FadeToZero(&w.scale[kPuddle], d.st() / 16.0f);
    // The fade-out is finished only when both the puddle and the target's flash are at 0. Callers
    // use this result to end the skill.
    return w.scale[kPuddle] == 0.0f && d.target->flash1_opacity == 0.0f;
}

void DrawDropAndSplash(const FxImage& sheet) {
    const SkillGrWork& w = skill_gr_work;
    KitSetSamplingMode(0);
    KitSetBlendMode(17, 255);
    // The drop uses cell 0 with pivot (33, 18). Drawing is skipped while it is unscaled or fully
    // transparent.
    if (w.scale[kDrop] > 0.0f && TruncOpacity(w.alpha[kDrop]) > 0)
        KitDrawImagePivotF(w.pos[kDrop].x, w.pos[kDrop].y, 33.0f, 18.0f, w.scale[kDrop], 0.0,
                           FxImageHandle(sheet, 0), 1, 0);
    // The splash uses cell 1 + trunc(work_c), so cells 1 to 8 show in turn. For example, work_c =
    // 2.75 gives cell 3. It vanishes once the cell count reaches 8.
    if (w.scale[kSplash] > 0.0f && TruncOpacity(w.alpha[kSplash]) > 0 && w.work_c[kSplash] < 8.0f)
        KitDrawImagePivotF(w.pos[kSplash].x, w.pos[kSplash].y, 32.0f, 39.0f, w.scale[kSplash], 0.0,
                           FxImageHandle(sheet, 1 + static_cast<int>(w.work_c[kSplash])), 1, 0);
}

void FxCirclePuddleDraw(CircleShape shape, const FxImage& circle, const FxImage& puddle) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The circle is drawn before the puddle so that the puddle sits on top in the same pass.
    DrawMagicCircle(kSlotCircle, shape, FxImageHandle(circle), 18, 255);
    KitSetBlendMode(17, 255);
    if (w.scale[kPuddle] > 0.0f && TruncOpacity(w.alpha[kPuddle]) > 0)
        KitDrawImagePivotF(w.pos[kPuddle].x, w.pos[kPuddle].y, 32.0f, 39.0f, w.scale[kPuddle], 0.0,
                           FxImageHandle(puddle), 1, 0);
    EndEffectDraw();
}

void StepRisingBubbles(int first, int count) {
    SkillGrWork& w = skill_gr_work;
    for (int k = first; k < first + count; ++k) {
        // work_b counts calls and work_c is the start delay. A bubble with delay 16 first moves on
        // call 18, and one with delay 0 moves on call 2.
        if (w.work_c[k] < w.work_b[k]) {
            StepSlot(k);
            // For its first 33 steps a bubble fades in by 32 per call, full after 8. After that it
            // fades out by 16.
            if (w.work_d[k] <= 32.0f) {
                w.alpha[k] = std::min(w.alpha[k] + 32.0f, 255.0f);
            } else {
                FadeToZero(&w.alpha[k], 16.0f);
            }
            w.work_d[k] += 1.0f;
        }
        w.work_b[k] += 1.0f;
    }
}

void PlaceRisingBubbles(int first, int count, float x, float t) {
    SkillGrWork& w = skill_gr_work;
    for (int i = first; i < first + count; ++i) {
        // The bubbles are spaced 8t apart, starting 32t left of x on the ground line.
        w.pos[i] = {x - 32.0f * t + 8.0f * t * static_cast<float>(i - first), kGround};
        w.scale[i] = static_cast<float>(KitRandom(8)) / 4.0f + 1.0f;
        w.alpha[i] = w.work_b[i] = w.work_d[i] = 0.0f;
        w.work_c[i] = static_cast<float>(8 * KitRandom(4));
        // Each bubble rises at a random multiple of t/6 and waits a random multiple of 8 calls.
        w.vel[i] = {0.0f, -static_cast<float>(1 + KitRandom(4)) * t / 6.0f};
    }
}

void StepGlowPulse(int slot) {
    SkillGrWork& w = skill_gr_work;
    // work_b swings between 0.95 and 1.0 in steps of 0.02, and work_c is the direction. From 1.0
    // it goes 0.98, 0.96, then clamps to 0.95 and turns, a six-call cycle. 551's glow is drawn at
    // scale * work_b.
    if (w.work_c[slot] == 0.0f) {
        w.work_b[slot] -= 0.02f;
        if (w.work_b[slot] < 0.95f) {
            w.work_b[slot] = 0.95f;
            w.work_c[slot] = 1.0f;
        }
    } else {
        w.work_b[slot] += 0.02f;
        if (w.work_b[slot] > 1.0f) {
            w.work_b[slot] = 1.0f;
            w.work_c[slot] = 0.0f;
        }
    }
}

void StepGroundCircleOpen(int side, float t, int se) {
    StepCircleOpen(side, 16, 4.0f * t, 48.0f * t);
    // The sound and the target's pose fire only on the call in which StepCircleOpen has just moved
    // the update to phase 2.
    if (skill_gr_work.phase != 2) return;
    PlaySe(se);
    EffectDolls(side).target->pose = 2;
}

// ---- 551: a drop that gathers, falls, splashes and raises a wave of columns ----

namespace {

// Each slot index belongs to only one skill. Slot 100, for example, is the glow here, the ball in
// 552, the orb in 555 and the mark in 556.
constexpr int kMote0 = 64;   // motes 64-79; 64 has no angle of its own and is left out whole
constexpr int kMotes = 16;
// The columns take slots 3 to 32. Column 18 is the centre of the wave.
constexpr int kColumn0 = 3, kColumns = 30;
constexpr int kGlow = 100;

// One call of the drop's phase 2 at count n (1-239).
void StepPoisonDrop(const EffectDolls& d, int n) {
    SkillGrWork& w = skill_gr_work;
    const float t = d.st();
    w.work_c[kSlotCircle] += 1.0f;
    if (n == 1) PlaySe(93);
    StepGlowPulse(kGlow);
    const float nf = static_cast<float>(n);
    if (n < 65) {
        for (int k = 1; k < kMotes; ++k) {
            const int m = kMote0 + k;
            // A mote waits until n passes its random start. After 32 steps it snaps onto aux, the
            // centre, because 64t at 2t per step takes 32 steps.
            if (!(w.work_b[m] < nf)) continue;
            if (nf > w.work_b[m] + 32.0f) {
                w.pos[m] = w.aux[m];
            } else {
                StepSlot(m);
            }
            w.alpha[m] = std::min(w.alpha[m] + 16.0f, 255.0f);
        }
        // The glow grows 0.1875 per call and reaches 6 after 32 calls, well before the drop begins
        // at n = 65.
        w.scale[kGlow] = std::min(w.scale[kGlow] + 0.1875f, 6.0f);
        return;
    }
    switch (StepFallingDrop(t)) {
    case DropStage::kGrowing:
        // While the drop grows over 16 calls, the glow shrinks 0.375 per call, so 6 falls to 0 in
        // the same 16 calls. The motes are hidden.
        FadeToZero(&w.scale[kGlow], 0.375f);
        for (int k = 1; k < kMotes; ++k) w.alpha[kMote0 + k] = 0.0f;
        return;
    case DropStage::kFalling:
        FadeToZero(&w.scale[kGlow], 0.375f);
        return;
    case DropStage::kLanded:
        break;
    }
    // Until the splash has finished its eight cells, no column moves.
    if (StepDropSplash(d)) return;
    // The splash leaves its cell at 8. Setting it to 9 makes the wave's sound 98 play only once.
    if (w.work_c[kSplash] == 8.0f) {  // the wave of columns
        PlaySe(98);
        w.work_c[kSplash] = 9.0f;
    }
    FadeToZero(&w.scale[kPuddle], t / 64.0f);
    for (int i = kColumn0; i < kColumn0 + kColumns; ++i) {
        // Column i waits 2*|i - 18| calls after the splash, so 18 rises first and the ends (3
        // waits 30, 32 waits 28) rise last. It grows over 32 calls, sets the target's pose, then
        // shrinks.
        if (w.work_c[i] < w.work_b[i]) {
            if (w.work_d[i] == 0.0f) {
                w.scale[i] += 1.0f / 32.0f;
                if (w.scale[i] > 1.0f) {
                    w.scale[i] = 1.0f;
                    w.work_d[i] = 1.0f;
                    d.target->pose = 2;
                }
            } else {
                FadeToZero(&w.scale[i], 1.0f / 32.0f);
            }
        }
        w.work_b[i] += 1.0f;
    }
}

// One call of the drop's closing phase (its first call at n = 1): the circle closes with the rest.
void StepPoisonDropClose(const EffectDolls& d, int n) {
    SkillGrWork& w = skill_gr_work;
    const bool faded = StepDropFadeOut(d, n);
    // The circle shrinks by 4 * su() per call. The skill ends only when this and the drop fade-out
    // are both done.
    FadeToZero(&w.scale[kSlotCircle], 4.0f * d.su());
    if (faded && w.scale[kSlotCircle] == 0.0f) w.phase = 4;
}

}  // namespace

int SkillFx551Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 tc = d.T();
        const float t = d.st();
        const Vec2 c{tc.x, tc.y - 32.0f * t};
        for (int k = 0; k < kMotes; ++k) {
            const int m = kMote0 + k;
            w.work_b[m] = static_cast<float>(KitRandom(32) + 1);  // drawn for every mote, as the game does
            if (k == 0) continue;  // its angle would divide by zero: no position, never shown
            // This angle works out to 2π/k, so motes 1, 2, 3 and so on sit at 2π, π, 2π/3 and so
            // on around the centre c. c is 32t above the target.
            const double a = kPi * 360.0 / (180.0 * k);
            w.aux[m] = c;
            w.pos[m] = {static_cast<float>(c.x + 64.0f * t * std::cos(a)), static_cast<float>(c.y + 64.0f * t * std::sin(a))};
            const float b = AimFrom(w.pos[m], c);
            // Each mote aims at the centre at 2t per step, so it covers its 64t radius in the 32
            // steps that StepPoisonDrop allows.
            w.vel[m] = {2.0f * t * std::cos(b), 2.0f * t * std::sin(b)};
            w.alpha[m] = 0.0f;
            w.scale[m] = 4.0f;
        }
        w.pos[kGlow] = c;
        w.scale[kGlow] = w.work_b[kGlow] = w.work_c[kGlow] = 0.0f;
        w.pos[kDrop] = c;
        w.scale[kDrop] = 0.0f;
        w.alpha[kDrop] = 255.0f;
        // The drop waits at the centre unscaled but fully opaque, so StepFallingDrop will grow it
        // before it falls.
        w.vel[kDrop] = {0.0f, 1.0f};
        for (int i : {kPuddle, kSplash}) {
            w.pos[i] = {tc.x, kGround};
            w.scale[i] = 0.0f;
            w.alpha[i] = 255.0f;
        }
        w.work_b[kSplash] = w.work_c[kSplash] = 0.0f;
        for (int i = kColumn0; i < kColumn0 + kColumns; ++i) {
            // Columns are 17 px apart. Column 18 sits at tc.x - 247.46667 + 255, about 7.5 px
            // right of the target.
            w.pos[i] = {tc.x - 247.46667f + 17.0f * static_cast<float>(i - 3), kGround};
            w.scale[i] = w.work_b[i] = w.work_d[i] = 0.0f;
            // The delays are the column's distance from 18, doubled: 0 at the centre, 30 at column
            // 3 and 28 at column 32.
            w.work_c[i] = static_cast<float>(2 * std::abs(i - 18));
        }
        d.target->flash1_colour = KitPackColor(161, 100, 171);
        d.target->flash1_opacity = 0.0f;
        // The circle opens under the user, while the drop gathers over the target.
        PlaceClosedCircle(d.U());
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 4.0f * d.su(), 48.0f * d.su());
        return 1;
    case 2: {
        const int n = ++w.frame;
        // Phase 2 runs the drop for n = 1 to 239. The 240th call hands over to the closing.
        if (n < 240) {
            StepPoisonDrop(d, n);
            return 1;
        }
        w.frame = 1;  // phase 3's first call runs here
        w.phase = 3;
        StepPoisonDropClose(d, 1);
        return 1;
    }
    case 3:
        StepPoisonDropClose(d, ++w.frame);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx551DrawBack(int) {
    FxCirclePuddleDraw(CircleShape::kFacing, {kSheetMgc5, kPoisonCell}, {kSheetDoku, 9});
}

void SkillFx551DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int mote = SkillGrSheetCell(kSheetTyuudama, kPoisonCell);
    // Mote 64 is never drawn, which matches its having no position.
    for (int k = 1; k < kMotes; ++k)
        DrawSlotAtOpacity(kMote0 + k, mote, 18, TruncOpacity(w.alpha[kMote0 + k]), 0.0f, 0);
    DrawDropAndSplash({kSheetDoku, 0});
    // DrawDropAndSplash left the sampling mode at 0, so it is set back to 1 for the glow and
    // columns.
    KitSetSamplingMode(1);
    KitSetBlendMode(18, 255);
    const int orb = SkillGrSheetCell(kSheetOodama, kPoisonCell);
    if (w.scale[kGlow] > 0.0f)
        KitDrawImageRotatedF(w.pos[kGlow].x, w.pos[kGlow].y, w.scale[kGlow] * w.work_b[kGlow], 0.0, orb, 1, 0);
    const int beam = SkillGrSheetCell(kSheetLaser, kPoisonCell);
    for (int i = kColumn0; i < kColumn0 + kColumns; ++i) {
        if (!(w.scale[i] > 0.0f)) continue;
        KitSetBlendMode(18, 255);
        // The beam is pivoted at its base and turned -π/2, so it stands upright. Its length is 3 *
        // scale and its width stays 3.
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 0.0f, 5.0f, 3.0f * w.scale[i], 3.0, -kPi / 2, beam, 1, 0);
        // The orb on top of each column is as opaque as the column is tall. For example, scale 0.5
        // gives 127.
        KitSetBlendMode(18, TruncOpacity(255.0f * w.scale[i]));
        KitDrawImageRotatedF(w.pos[i].x, w.pos[i].y - 16.0f, 4.0, 0.0, orb, 1, 0);
    }
    EndEffectDraw();
}

// ---- 552: a ball thrown in an arc that bursts into bubbles ----

namespace {
constexpr int kBall = 100;
constexpr int kBubbles = 16;

// One call of the ball's flight and, once it has hit, of the bubbles (count n from 1).
void StepPoisonBall(const EffectDolls& d, int n) {
    SkillGrWork& w = skill_gr_work;
    SeOncePerCall se;
    w.work_c[kSlotCircle] += 1.0f;
    if (n == 1) {
        w.alpha[kBall] = 255.0f;
        PlaySe(102);
    }
    StepSlot(kBall);
    w.vel[kBall].y += 1.0f;
    if (w.pos[kBall].y > kGround) {
        w.pos[kBall].y = kGround;
        // At the ground the ball keeps 80% of its fall speed as a bounce. For example, vy 10
        // becomes -8.
        w.vel[kBall].y = -0.8f * w.vel[kBall].y;
    }
    if (w.work_c[kBall] == 0.0f) {
        // Until HitOnce reports the hit, the ball only flies. On the hit it vanishes and work_f
        // starts counting the bubbles' time from 1.
        if (!HitOnce(kBall, &w.work_c[kBall], d, se)) return;
        w.alpha[kBall] = 0.0f;
        w.work_f[kBall] = 1.0f;
    }
    const float since = w.work_f[kBall];
    for (int k = 0; k < kBubbles; ++k) {
        // Bubble k starts when the count reaches 5k, grows 1/8 per call and plays sound 110 on its
        // exact start.
        if (w.work_b[k] <= since) {
            w.scale[k] += 1.0f / 8.0f;
            if (since == w.work_b[k]) se.Play(110);
        }
        if (w.scale[k] <= 1.0f) w.alpha[k] = std::min(w.alpha[k] + 255.0f / 8.0f, 255.0f);
        // After 64 calls of growth a bubble passes scale 8, fades out, and on the first such call
        // plays sound 68 and sets the target's pose.
        if (w.scale[k] > 8.0f) {
            FadeToZero(&w.alpha[k], 255.0f / 8.0f);
            if (w.work_d[k] == 0.0f) {
                w.work_d[k] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
            }
        }
    }
    w.work_f[kBall] += 1.0f;
}
}  // namespace

int SkillFx552Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        const float st = d.st();
        const Vec2 p = FrontOfUser(d);
        w.pos[kBall] = p;
        // vx covers the gap in 32 steps. vy is the gap over 32 less 16, which lifts the ball into
        // an arc that gravity of 1 per step bends down.
        w.vel[kBall] = {(t.x - p.x) / 32.0f, (t.y - p.y) / 32.0f - 16.0f};
        w.scale[kBall] = 4.0f;
        w.alpha[kBall] = 0.0f;
        w.work_b[kBall] = 1.0f;
        w.work_c[kBall] = w.work_f[kBall] = 0.0f;
        for (int k = 0; k < kBubbles; ++k) {
            // The bubbles are scattered up to 16 * st() px around the target. Their start counts
            // are 5k, from 0 to 75.
            const float x = st * static_cast<float>(KitRandom(32) - 16);
            const float y = st * static_cast<float>(KitRandom(32) - 16);
            w.pos[k] = {t.x + x, t.y + y};
            w.alpha[k] = w.scale[k] = w.work_d[k] = 0.0f;
            w.work_b[k] = static_cast<float>(5 * k);
            w.work_c[k] = 8.0f;
        }
        PlaceClosedCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {
        const int n = ++w.frame;
        if (n == 180) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepPoisonBall(d, n);
        return 1;
    }
    case 3:
        // The ball is hidden when StepCircleClose reports true.
        if (StepCircleClose(side, 3.0f * d.su(), kBubbles)) w.alpha[kBall] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx552DrawFront(int) {
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc5, kPoisonCell), 18, 255);
    DrawSlotRotated(kBall, dokudama_handle[0], 17, 0.0f, 0);
    const int bubble = SkillGrSheetCell(kSheetOodama, kPoisonCell);
    for (int k = 0; k < kBubbles; ++k) DrawSlotRotated(k, bubble, 18, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx552Load() { QueueOwnImage(dokudama_handle, "dokudama.png", {0, 0, 0, 0, 0}); }
void SkillFx552Unload() { DeleteOwnImage(dokudama_handle); }

// ---- 553: three poison arrows ----

namespace {
// The update and the front layer both build their parameters here, so the two always agree.
FxJavelinParams PoisonArrows() {
    return {kPoisonCell, {kSheetYadan, kPoisonCell}, 18, {0, 0, dokuya_cells, 4}, 45, false, false, true};
}
}  // namespace

int SkillFx553Update(int side) { return FxJavelinUpdate(side, PoisonArrows()); }
void FxJavelinDrawFront553(int side) { FxJavelinDrawFront(side, PoisonArrows()); }
void SkillFx553Load() { QueueOwnImage(dokuya_cells, "dokuya.png", {4, 4, 1, 24, 29}); }
void SkillFx553Unload() { DeleteOwnImage(dokuya_cells); }

// ---- 554: poison shots from a spinning ball over a magenta screen ----

namespace {
constexpr int kShots = 32;
constexpr float kSpin = static_cast<float>(0.1 * kPi);
}  // namespace

int SkillFx554Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 p = FrontOfUser(d);
        const float t = d.st();
        for (int k = 0; k < kShots; ++k) {
            w.pos[k] = p;
            // Each shot aims at the target plus a random spread of up to about 2.5 * st() degrees,
            // converted to radians.
            w.work_a[k] = static_cast<float>(AimFrom(p, d.T()) + t * static_cast<float>(KitRandom(20) - 10) * 0.25 * kPi / 180.0);
            w.vel[k] = VectorFromAngle(w.work_a[k], 46.0f);
            w.angle[k] = static_cast<float>(d.dir * kPi / 2);
            w.scale[k] = static_cast<float>(KitRandom(10) + 1);
            w.alpha[k] = 0.0f;
            w.work_b[k] = static_cast<float>(5 * k);
            w.work_c[k] = 0.0f;
            // The front layer draws cell work_d - 1, so each shot shows cell 11 or cell 3.
            w.work_d[k] = KitRandom(1) == 0 ? 12.0f : 4.0f;
        }
        w.pos[kSlotCircle] = p;
        w.scale[kSlotCircle] = w.angle[kSlotCircle] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Over 16 calls the centre grows 0.25 per call to 4, and the tint rises 6.375 per call to
        // 102.
        if (w.frame++ == 0) d.user->pose = 1;
        w.angle[kSlotCircle] += kSpin;
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 0.25f, 4.0f);
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 6.375f, 102.0f);
        if (w.frame == 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        if (f >= 180) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.angle[kSlotCircle] += kSpin;
        for (int k = 0; k < kShots; ++k) {
            // Shots launch 5 frames apart, so the last one leaves at frame 155, before the 180
            // limit.
            const int launch = 5 * k;
            if (f >= launch) {
                if (f == launch) {
                    w.alpha[k] = 255.0f;
                    se.Play(71);
                }
                if (w.work_c[k] == 0.0f) StepSlot(k);
            }
            HitOnce(k, &w.work_c[k], d, se);
            // HitOnce sets work_c to 1. From then the shot stops moving and fades by 16 per call.
            if (w.work_c[k] == 1.0f) FadeToZero(&w.alpha[k], 16.0f);
        }
        w.frame = AllSlotsHidden(kShots) ? 255 : f + 1;
        return 1;
    }
    case 3:
        w.angle[kSlotCircle] += kSpin;
        // The tint falls as fast as it rose, so it reaches 0 on the 16th call, when the centre's
        // scale does. Everything is zeroed there.
        w.alpha[kSlotTint] -= 6.375f;
        w.scale[kSlotCircle] -= 0.25f;
        d.user->pose = 0;
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.alpha[kSlotTint] = w.scale[kSlotCircle] = 0.0f;
            for (int k = 0; k < kShots; ++k) w.alpha[k] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx554DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The spinning centre reuses 552's ball image at full opacity, turned by the angle that every
    // phase adds kSpin to.
    DrawSlotAtOpacity(kSlotCircle, dokudama_handle[0], 17, 255, w.angle[kSlotCircle], 0);
    for (int k = 0; k < kShots; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetTyuudama, static_cast<int>(w.work_d[k]) - 1), 18, w.angle[k], 0);
    EndEffectDraw();
}

// ---- 555: an orb above the target raining drops ----

namespace {
constexpr int kOrb = 100;
constexpr int kDrops = 16;
}  // namespace

int SkillFx555Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        // The orb sits 64 * st() px above the target. Every drop starts there, aimed at the target
        // with a random spread of up to 40°.
        const Vec2 p{t.x, t.y - 64.0f * d.st()};
        w.pos[kOrb] = p;
        w.scale[kOrb] = 0.0f;
        w.alpha[kOrb] = 255.0f;
        for (int k = 0; k < kDrops; ++k) {
            w.pos[k] = p;
            w.work_a[k] = static_cast<float>(AimFrom(p, t) + (KitRandom(20) - 10) * 4 * kPi / 180.0);
            w.vel[k] = VectorFromAngle(w.work_a[k], static_cast<float>(KitRandom(18) + 6));
            w.angle[k] = static_cast<float>(d.dir * kPi / 2);
            w.scale[k] = static_cast<float>(KitRandom(4) + 1);
            w.alpha[k] = w.work_b[k] = w.work_c[k] = w.work_d[k] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame++ == 0) {
            PlaySe(93);
            d.user->pose = 1;
        }
        // The orb grows 0.25 per call for 32 calls to 8. It is then hidden, and the drops fall
        // from phase 2.
        w.scale[kOrb] += 0.25f;
        if (w.frame == 32) {
            w.alpha[kOrb] = 0.0f;
            w.scale[kOrb] = 8.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        if (f >= 180) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        for (int k = 0; k < kDrops; ++k) {
            // All drops appear together on frame 0 with a single sound 71.
            if (f == 0) {
                w.alpha[k] = 255.0f;
                se.Play(71);
            }
            // HitOnce doesn't stop a drop. Only reaching the ground sets work_d, which stops it
            // and starts its fade.
            if (w.work_d[k] == 0.0f) StepSlot(k);
            HitOnce(k, &w.work_c[k], d, se);
            if (w.pos[k].y >= kGround) w.work_d[k] = 1.0f;
            if (w.work_d[k] == 1.0f) FadeToZero(&w.alpha[k], 16.0f);
        }
        w.frame = AllSlotsHidden(kDrops) ? 255 : f + 1;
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

void SkillFx555DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawSlotRotated(kOrb, SkillGrSheetCell(kSheetOodama, kPoisonCell), 18, 0.0f, 0);
    const int drop = SkillGrSheetCell(kSheetTyuudama, kPoisonCell);
    for (int k = 0; k < kDrops; ++k) DrawSlotRotated(k, drop, 18, w.angle[k], 0);
    EndEffectDraw();
}

// ---- 556: twelve crossing slashes and a claw mark ----

namespace {
constexpr int kSlashes = 12;
constexpr int kMark = 100;

void FadeSlashes(float step) {
    for (int i = 0; i < kSlashes; ++i) skill_gr_work.alpha[i] += step;
}
}  // namespace

int SkillFx556Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int j = 0; j < 6; ++j)
            for (int m = 0; m < 2; ++m) {
                const int i = 2 * j + m;
                // Pair j sits 32j px along dir, with its top slash 80 px and its bottom one 64 px
                // behind the target. The top starts 360 px above and falls at 64, and the bottom
                // starts 360 px below and rises at 64.
                w.pos[i] = {t.x - static_cast<float>(80 - 16 * m) * d.dir + static_cast<float>(32 * j) * d.dir,
                            t.y - 360.0f + static_cast<float>(720 * m)};
                w.vel[i] = {0.0f, m == 0 ? 64.0f : -64.0f};
                w.scale[i] = 2.0f;
                w.angle[i] = static_cast<float>(kPi / 2);
                w.alpha[i] = 0.0f;
            }
        w.pos[kMark] = t;
        w.scale[kMark] = d.st();
        w.angle[kMark] = w.alpha[kMark] = 0.0f;
        w.work_b[kMark] = w.work_c[kMark] = w.work_d[kMark] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // 30 calls of 8.5 bring the slashes to 255. They are then set exactly to 255 for the
        // crossing.
        if (w.frame == 30) {
            for (int i = 0; i < kSlashes; ++i) w.alpha[i] = 255.0f;
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        if (w.frame == 0) {
            PlaySe(150);
            d.user->pose = 1;
        }
        FadeSlashes(8.5f);
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame == 15) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < kSlashes; ++i) StepSlot(i);
        // The hit sound and the target's pose come on the ninth crossing call.
        if (w.frame == 8) {
            PlaySe(141);
            d.target->pose = 2;
        }
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame == 30) {
            for (int i = 0; i < kSlashes; ++i) w.alpha[i] = 0.0f;
            w.alpha[kMark] = 0.0f;
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        // The mark appears on frame 0, then steps four calls per cell through cells 0 to 2 without
        // looping. It stops once work_d reaches 2.
        if (w.frame == 0) {
            w.work_b[kMark] = 1.0f;
            w.alpha[kMark] = 255.0f;
        } else if (w.work_d[kMark] < 2.0f) {
            StepCellTick(&w.work_c[kMark], &w.work_d[kMark], 4, 2, false);
        }
        // The slashes fade 8.5 per call over the 30 calls to 0.
        FadeSlashes(-8.5f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx556DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int slash = SkillGrSheetCell(kSheetLaser, kPoisonCell);
    for (int i = 0; i < kSlashes; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 61.0f, 5.0f, w.scale[i], w.scale[i], w.angle[i], slash, 1, 0);
    }
    // The mark cell follows work_d. Side 1 mirrors it.
    DrawSlotRotated(kMark, SkillGrSheetCell(kSheetKizuato, static_cast<int>(w.work_d[kMark])), 17, 0.0f,
                    side == 1 ? 1 : 0);
    EndEffectDraw();
}

// ---- 557: bubbles rising from a circle under the target ----

namespace {
constexpr int kRisingBubbles = 8;
}  // namespace

int SkillFx557Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float t = d.st();
    switch (w.phase) {
    case 0: {
        const float x = d.T().x;
        for (int k = 0; k < kRisingBubbles; ++k) {
            // The bubbles are spaced 8t apart from 32t left of the target at a fixed scale 4. Each
            // has a random delay of a multiple of 8 calls and a random upward speed.
            w.pos[k] = {x - 32.0f * t + 8.0f * t * static_cast<float>(k), kGround};
            w.scale[k] = 4.0f;
            w.alpha[k] = w.work_b[k] = w.work_d[k] = 0.0f;
            w.work_c[k] = static_cast<float>(8 * KitRandom(4));
            w.vel[k] = {0.0f, -static_cast<float>(1 + KitRandom(4)) * t / 6.0f};
        }
        PlaceClosedCircle({x, kGround});
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // When the opening completes, sound 45 plays and the target takes pose 2.
        StepGroundCircleOpen(side, t, 45);
        return 1;
    case 2: {
        const int n = ++w.frame;
        // 89 calls of bubbles run. The user's pose is reset as the circle starts closing.
        if (n == 90) {
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        StepRisingBubbles(0, kRisingBubbles);
        return 1;
    }
    case 3:
        StepCircleClose(side, 4.0f * t, 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx557DrawFront(int side) { FxClosingRingsDraw(side, kRisingBubbles, {kSheetTyuudama, kPoisonCell}); }

// ---- 558: smoke puffs circling up around the target over a darkened screen ----

namespace {
constexpr int kPuffs = 8;
}  // namespace

int SkillFx558Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float t = d.st();
    switch (w.phase) {
    case 0: {
        // The orbit starts at π for side 0 and at 0 for side 1, on an ellipse of 32t by 8t around
        // a centre at y 426.
        const float a = side == 0 ? static_cast<float>(kPi) : 0.0f;
        const float x = d.T().x;
        for (int k = 0; k < kPuffs; ++k) {
            w.work_a[k] = a;
            w.pos[k] = {static_cast<float>(x + 32.0f * t * std::cos(static_cast<double>(a))),
                        static_cast<float>(426.0f + 8.0f * t * std::sin(static_cast<double>(a)))};
            w.aux[k] = w.pos[k];
            w.vel[k] = {0.0f, -t / 2.0f};
            w.angle[k] = w.work_b[k] = w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            // The puffs join the orbit 10 frames apart, so the last one joins at frame 70.
            w.work_e[k] = static_cast<float>(10 * k);
        }
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        // The tint rises 4 per call to 64 over 16 calls. Then sound 39 plays and the target takes
        // pose 2.
        w.alpha[kSlotTint] += 4.0f;
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            PlaySe(39);
            d.target->pose = 2;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        if (f == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int k = 0; k < kPuffs; ++k) {
            if (static_cast<float>(f) < w.work_e[k]) continue;
            w.alpha[k] = std::min(w.alpha[k] + 15.9375f, 255.0f);
            // The centre follows the target's x and rises by vel.y per call, so the puffs spiral
            // upward.
            w.aux[k] = {d.T().x, w.aux[k].y + w.vel[k].y};
            // StepEllipseOrbit turns each puff by dir * π/20, so one lap takes 40 calls. It also
            // writes work_b, which the two layers use to split the puffs.
            StepEllipseOrbit(&w.pos[k], w.aux[k], 32.0f * t, 8.0f * t, &w.work_a[k], &w.work_b[k], d.dir * kPi / 20);
        }
        w.frame = f + 1;
        return 1;
    }
    case 3:
        // Over 16 calls the tint fades by 4 and the puffs by 15.9375, so both reach 0 together.
        if (w.frame == 16) {
            d.user->pose = 0;
            w.alpha[kSlotTint] = 0.0f;
            for (int k = 0; k < kPuffs; ++k) w.alpha[k] = 0.0f;
            w.phase = 4;
            return 1;
        }
        FadeToZero(&w.alpha[kSlotTint], 4.0f);
        for (int k = 0; k < kPuffs; ++k) FadeToZero(&w.alpha[k], 15.9375f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx558DrawBack(int side) {
    BeginEffectDraw();
    // The tint goes first. Puffs with work_b 1 are then drawn over it from cell 1, and the front
    // layer draws the others from cell 0.
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kSlotTint]);
    DrawSpriteRow(side, {{kSheetKemuridan, 1}, kPuffs, FxTest::kAlpha, FxGate::kWorkBIs1, false, false, 18,
                         FxCellOffset::kNone});
    EndEffectDraw();
}

void SkillFx558DrawFront(int side) {
    FxSpriteRow(side, {{kSheetKemuridan, 0}, kPuffs, FxTest::kAlpha, FxGate::kWorkBIs0, false, false, 18,
                       FxCellOffset::kNone});
}

namespace {
// Each row gives the skill number, update, back layer, front layer, load and unload. 554 takes its
// tint layer from the shared screen-tint code, and 557 borrows 516's back layer.
constexpr SkillGrRow kRows[] = {
    {551, SkillFx551Update, SkillFx551DrawBack, SkillFx551DrawFront, nullptr, nullptr},
    {552, SkillFx552Update, nullptr, SkillFx552DrawFront, SkillFx552Load, SkillFx552Unload},
    {553, SkillFx553Update, nullptr, FxJavelinDrawFront553, SkillFx553Load, SkillFx553Unload},
    {554, SkillFx554Update, FxScreenTintDrawBack554, SkillFx554DrawFront, nullptr, nullptr},
    {555, SkillFx555Update, nullptr, SkillFx555DrawFront, nullptr, nullptr},
    {556, SkillFx556Update, nullptr, SkillFx556DrawFront, nullptr, nullptr},
    {557, SkillFx557Update, SkillFx516DrawBack, SkillFx557DrawFront, nullptr, nullptr},
    {558, SkillFx558Update, SkillFx558DrawBack, SkillFx558DrawFront, nullptr, nullptr},
};
}  // namespace

// The registry reads these rows through this span, and the span points at the static table.
std::span<const SkillGrRow> PoisonEffects551To558() { return kRows; }
