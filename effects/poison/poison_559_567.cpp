// The poison skills 559-567 (see poison_559_567.h): their updates, own images and layers.
#include "effects/poison/poison_559_567.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_516_525.h"
#include "effects/light/light_468_475.h"
#include "effects/poison/poison_551_558.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Cell index 11, used for the circle, orb, bubble and shot cells of several sheets below.
constexpr int kPoisonCell = 11;
// Ground line in screen y: circles, the pool and puddles are placed on it, and thrown blobs bounce
// off it.
constexpr float kGround = 490.0f;

// Four handles for 567's image, filled by SkillFx567Load and indexed by work_b[0] in
// SkillFx567DrawFront; they stay zero until loaded.
int kansen_cells[4] = {};

}  // namespace

// Draws the circle, then the first `slots` slots of `image` under blend 18 with no cell offset,
// all through one FxCircleUnderRow call.
void FxCircleCloudsDraw(int side, const FxImage& circle, const FxImage& image, int slots) {
    FxCircleUnderRow(side, circle, {image, slots, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone});
}

// ---- 559: orb pairs spiralling up from a circle under the target ----

namespace {
// Orbs 0..11 each have a partner in slots 100..111, so the set-up and step loops below touch 24
// slots.
constexpr int kPairs = 12;
constexpr int kPartner = 100;  // partner of orb k: slot 100 + k

// Orb `slot` on its orbit of centre aux about (x, 426) at angle a.
void PlaceOrbiter(int slot, float x, float a, float t) {
    // The orb starts on an ellipse 32 t wide and 8 t tall about (x, 426). With a = pi and t = 1 it
    // sits at (x - 32, 426). Because aux copies that point, aux.y is 426 only when sin(a) is 0,
    // which holds for the angles 559 passes.
    SkillGrWork& w = skill_gr_work;
    w.work_a[slot] = a;
    w.pos[slot] = {static_cast<float>(x + 32.0f * t * std::cos(static_cast<double>(a))),
                   static_cast<float>(426.0f + 8.0f * t * std::sin(static_cast<double>(a)))};
    w.aux[slot] = w.pos[slot];
    // Upward speed t px a call, applied to the orbit centre in StepOrbiter rather than to the orb
    // itself.
    w.vel[slot] = {0.0f, -t};
    w.angle[slot] = w.work_b[slot] = w.alpha[slot] = 0.0f;
    w.scale[slot] = 3.0f;
}

// One call of an orbiter: brighter, its centre under the target and risen by its speed, moved on.
void StepOrbiter(int slot, float x, float t, double step) {
    SkillGrWork& w = skill_gr_work;
    // 15.9375 is 255/16, so an orb is fully opaque after 16 calls.
    w.alpha[slot] = std::min(w.alpha[slot] + 15.9375f, 255.0f);
    // The centre's x follows the target's current x each call, while its y keeps rising by vel.y.
    w.aux[slot] = {x, w.aux[slot].y + w.vel[slot].y};
    // Moves the orb on around the 32 t by 8 t ellipse about the new centre by `step`, with work_a
    // and work_b as the orbit's state.
    StepEllipseOrbit(&w.pos[slot], w.aux[slot], 32.0f * t, 8.0f * t, &w.work_a[slot], &w.work_b[slot], step);
}
}  // namespace

int SkillFx559Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float t = d.st();
    switch (w.phase) {
    case 0: {
        // Side 0 starts orbs at pi and partners at 0, side 1 the reverse, so every pair begins on
        // opposite ends of the ellipse.
        const float a = side == 0 ? static_cast<float>(kPi) : 0.0f;
        const float x = d.T().x;
        for (int k = 0; k < kPairs; ++k) {
            PlaceOrbiter(k, x, a, t);
            PlaceOrbiter(kPartner + k, x, static_cast<float>(kPi - a), t);
            // Pair k starts moving on call 10 k of phase 2, so the last pair starts on call 110,
            // before the 120-call end.
            w.work_e[k] = static_cast<float>(10 * k);
        }
        PlaceClosedCircle({x, kGround});
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // The opening requests SE 89 and sets the target's pose 2 on its last call.
        StepGroundCircleOpen(side, t, 89);
        return 1;
    case 2: {
        const int f = w.frame;
        // Phase 2 lasts 120 calls, then the 16-call fade of phase 3 follows.
        if (f == 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // The circle's work_c counter keeps running while the orbs climb and through the fade.
        w.work_c[kSlotCircle] += 1.0f;
        const float x = d.T().x;
        // A step of pi/20 makes a full turn in 40 calls; d.dir flips the turning direction by
        // side.
        const double step = d.dir * kPi / 20;
        for (int k = 0; k < kPairs; ++k) {
            // Pairs whose start call has not come stay where they were placed and stay
            // transparent.
            if (static_cast<float>(f) < w.work_e[k]) continue;
            StepOrbiter(k, x, t, step);
            StepOrbiter(kPartner + k, x, t, -step);  // the other way round: the mirror image
        }
        w.frame = f + 1;
        return 1;
    }
    case 3:
        // The fade lasts 16 calls. Orb alpha falls 15.9375 a call, and the circle shrinks 4 t a
        // call, reaching zero from 48 t after 12 calls.
        if (w.frame == 16) {
            d.user->pose = 0;
            // Sets every orb's alpha to zero at the end, whatever the fade left.
            for (int k = 0; k < kPairs; ++k) w.alpha[k] = w.alpha[kPartner + k] = 0.0f;
            w.phase = 4;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        FadeToZero(&w.scale[kSlotCircle], 4.0f * t);
        for (int k = 0; k < kPairs; ++k) {
            FadeToZero(&w.alpha[k], 15.9375f);
            FadeToZero(&w.alpha[kPartner + k], 15.9375f);
        }
        w.frame += 1;
        return 1;
    case 4:
        // Returning 0 reports the effect finished; an unknown phase returns 1 and keeps the effect
        // running.
        return 0;
    default:
        return 1;
    }
}

void SkillFx559DrawBack(int) {
    // The circle and the orb pairs' back layer, with the circle under the target.
    FxCircleUnderPairs({kSheetMgc5, kPoisonCell}, {kSheetTyuudama, kPoisonCell}, {kSheetTyuudama, 2});
}

void SkillFx559DrawFront(int) {
    BeginEffectDraw();
    // Draws the pairs' front layer inside the begin/end bracket.
    DrawSlotPairs(0.0f, {kSheetTyuudama, kPoisonCell}, {kSheetTyuudama, 2});
    EndEffectDraw();
}

// ---- 560: a pool that swells and flattens under the target ----

namespace {
// The pool uses slot 100, clear of the low slots the other skills use.
constexpr int kPool = 100;
}  // namespace

int SkillFx560Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float t = d.st();
    switch (w.phase) {
    case 0:
        w.pos[kPool] = {d.T().x, kGround};
        // The draw multiplies these factors by 32 px across and 8 px down, so the pool starts as
        // nothing.
        w.scale[kPool] = w.work_c[kPool] = 0.0f;  // half width and half height factors
        w.alpha[kPool] = 255.0f;
        w.work_b[kPool] = t;
        // SE 89 and the user's pose 1 start together and are held until the end of phase 2.
        PlaySe(89);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // Both factors grow t/30 a call, so the pool reaches full size in about 30 calls. Once it
        // does, both are clamped to exactly t.
        w.scale[kPool] += t / 30.0f;
        w.work_c[kPool] += t / 30.0f;
        if (!(w.scale[kPool] < t)) {
            w.scale[kPool] = w.work_c[kPool] = t;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // The pool holds for 90 calls, then the user returns to pose 0.
        if (w.frame == 90) {
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.frame += 1;
        return 1;
    case 3:
        w.scale[kPool] += t / 30.0f;  // it keeps widening while it flattens
        w.work_c[kPool] -= t / 30.0f;
        // Flattening takes about 30 calls. With t = 1 the width factor ends near 2, a half width
        // of 64 px, when the height factor reaches 0 and the pool is hidden.
        if (w.work_c[kPool] <= 0.0f) {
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

void DrawStretchedPool(int slot, int handle, float half_w, float half_h) {
    const SkillGrWork& w = skill_gr_work;
    // Nothing is drawn when the truncated opacity is zero or less.
    const int a = TruncOpacity(w.alpha[slot]);
    if (a <= 0) return;
    KitSetBlendMode(17, a);
    const Vec2 p = w.pos[slot];
    // Stretches the image over a box centred on the slot, 2 half_w wide and 2 half_h tall.
    KitDrawImageStretched(static_cast<int>(p.x - half_w), static_cast<int>(p.y - half_h), static_cast<int>(p.x + half_w),
                          static_cast<int>(p.y + half_h), handle, 1);
}

void SkillFx560DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // Cell 8 of the maru sheet is drawn as the pool.
    DrawStretchedPool(kPool, SkillGrSheetCell(kSheetMaru, 8), 32.0f * w.scale[kPool], 8.0f * w.work_c[kPool]);
    EndEffectDraw();
}

// ---- 561: a drop that splashes into a puddle with rising bubbles ----

namespace {
// The bubbles take slots 3..10, after the drop, puddle and splash in slots 0..2.
constexpr int kBubble0 = 3, kBubbles = 8;
}  // namespace

int SkillFx561Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float t = d.st();
    switch (w.phase) {
    case 0: {
        const Vec2 tc = d.T();
        // The drop gathers 32 t above the target's centre.
        const Vec2 c{tc.x, tc.y - 32.0f * t};
        w.pos[kDrop] = c;
        w.scale[kDrop] = 0.0f;
        w.alpha[kDrop] = 255.0f;
        // The fall speed starts at 1, so StepFallingDrop moves the drop 1, 2, 3... px a call.
        w.vel[kDrop] = {0.0f, 1.0f};
        for (int i : {kPuddle, kSplash}) {
            w.pos[i] = {tc.x, kGround};
            w.scale[i] = 0.0f;
            w.alpha[i] = 255.0f;
        }
        // Zeroes the splash counter and the splash cell value that StepDropSplash advances.
        w.work_b[kSplash] = w.work_c[kSplash] = 0.0f;
        PlaceRisingBubbles(kBubble0, kBubbles, tc.x, t);
        d.target->flash1_colour = KitPackColor(161, 100, 171);
        // The flash colour is set now at zero opacity, so it shows only once the splash raises it.
        d.target->flash1_opacity = 0.0f;
        // The circle opens where the drop gathers, not on the ground.
        PlaceClosedCircle(c);
        w.frame = 0;
        w.phase = 1;
        StepCircleOpen(side, 16, 3.0f * t, 32.0f * t);  // the set-up call is the opening's first
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * t, 32.0f * t);
        return 1;
    case 2: {
        // Phase 2 lasts up to 180 calls, counted from 1.
        const int n = ++w.frame;
        if (n == 180) {
            w.frame = 1;  // phase 3's first call runs here
            w.phase = 3;
            // Running the first fade call at once keeps the fade from losing a call to the phase
            // change.
            if (StepDropFadeOut(d, 1)) w.phase = 4;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // Until the drop lands, only the drop moves; the splash, the circle's shrinking and the
        // bubbles wait.
        if (StepFallingDrop(t) != DropStage::kLanded) return 1;
        // When the splash's cell value reaches 8, SE 45 plays. Setting the value to 9 keeps it
        // from playing again.
        if (w.work_c[kSplash] == 8.0f) {  // the bubbles, after the splash
            PlaySe(45);
            w.work_c[kSplash] = 9.0f;
        }
        // Once the drop has landed, the circle shrinks by t a call.
        FadeToZero(&w.scale[kSlotCircle], t);
        // The bubbles rise only after StepDropSplash reports the splash over.
        if (!StepDropSplash(d)) StepRisingBubbles(kBubble0, kBubbles);
        return 1;
    }
    case 3:
        // The fade's call count continues from 2 here, since call 1 ran when the phase changed.
        if (StepDropFadeOut(d, ++w.frame)) w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The lying circle, then the puddle from cell 9 of the doku sheet.
void SkillFx561DrawBack(int) { FxCirclePuddleDraw(CircleShape::kLying, {kSheetMgc5, kPoisonCell}, {kSheetDoku, 9}); }

// The drop and the splash are drawn at blend 17, 255 under nearest sampling, set here rather than taken
// from the doll drawing; the bubbles follow under their own blend.
void SkillFx561DrawFront(int) {
    DrawDropAndSplash({kSheetDoku, 0});
    const int bubble = SkillGrSheetCell(kSheetTyuudama, kPoisonCell);
    // Bubbles 3..10 are drawn unrotated under blend 18.
    for (int i = kBubble0; i < kBubble0 + kBubbles; ++i) DrawSlotRotated(i, bubble, 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 562: three clouds on a wavy course ----

int SkillFx562Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // The user's scale spaces the three clouds.
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 p = FrontOfUser(d);
        // Aim from the point in front of the user to the target; all three clouds share it.
        const float a = AimFrom(p, d.T());
        for (int k = 0; k < 3; ++k) {
            w.work_a[k] = a;
            w.vel[k] = VectorFromAngle(a, 8.0f);
            // With s = 1 the clouds start at y - 16, y and y + 16.
            w.pos[k] = {p.x, p.y + 16.0f * s * static_cast<float>(k - 1)};
            w.aux[k] = w.pos[k];  // the course the cloud waves about
            w.angle[k] = w.alpha[k] = w.work_c[k] = 0.0f;
            w.scale[k] = 4.0f;
            // Clouds launch on calls 1, 10 and 19 of phase 2.
            w.work_b[k] = static_cast<float>(9 * k + 1);
        }
        PlaceClosedCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2: {
        const int n = ++w.frame;
        if (n == 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // The three clouds' launch and hit sounds all go through this call's se object.
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        const float nf = static_cast<float>(n);
        for (int k = 0; k < 3; ++k) {
            if (nf >= w.work_b[k]) {
                // aux carries the straight course at 8 px a call; the wave is added to y only.
                w.aux[k] = {w.aux[k].x + w.vel[k].x, w.aux[k].y + w.vel[k].y};
                // The wave has a 32 px amplitude and a period of 2 pi / 0.125, about 50 calls. It
                // is 0 on the launch call, so each cloud sets off on its course.
                const double wave = 32.0 * std::sin((nf - w.work_b[k]) * 0.125 * d.dir);
                w.pos[k] = {w.aux[k].x, static_cast<float>(w.aux[k].y + wave)};
                if (nf == w.work_b[k]) {
                    w.alpha[k] = 255.0f;
                    se.Play(39);
                }
            }
            // The tilt swings within plus or minus pi/8 with the cloud's screen x, one swing about
            // every 402 px.
            w.angle[k] = static_cast<float>(kPi / 8 * std::sin(-w.pos[k].x / 64.0));
            HitOnce(k, &w.work_c[k], d, se);  // it flies on, still visible
        }
        return 1;
    }
    default:  // the circle opening and closing in front of the user
        return StepFrontCircleStages(side);
    }
}

void SkillFx562DrawFront(int side) {
    // Mgc6 circle cell 11 under three clouds from cell 1 of the kemuridan sheet.
    FxCircleCloudsDraw(side, {kSheetMgc6, kPoisonCell}, {kSheetKemuridan, 1}, 3);
}

// ---- 563: three blobs thrown in arcs that burst on the target ----

void SetUpArcThrows(const EffectDolls& d, Vec2 from, float scale) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 t = d.T();
    for (int k = 0; k < 3; ++k) {
        // aux keeps the launch point; each blob moves from `from` itself.
        w.pos[k] = w.aux[k] = from;
        // With gravity 1 a throw would be 16 px above the target's centre after 32 steps.
        w.vel[k] = {(t.x - from.x) / 32.0f, (t.y - from.y) / 32.0f - 16.0f};
        w.scale[k] = scale;
        w.angle[k] = w.alpha[k] = w.work_c[k] = w.work_d[k] = w.work_f[k] = 0.0f;
        // Blobs launch on calls 0, 16 and 32. Each crosses the horizontal gap in 32 steps at (t.x
        // - from.x)/32 px a step.
        w.work_b[k] = static_cast<float>(16 * k);
    }
    PlaceClosedCircle(from);
}

void StepArcThrows(const EffectDolls& d, double spin, int hit_se, void (*spent)(int slot)) {
    SkillGrWork& w = skill_gr_work;
    const int f = w.frame;
    // The throws end after 180 calls, or sooner through the 255 set below once all three slots are
    // hidden.
    if (f >= 180) {
        w.frame = 0;
        w.phase = 3;
        return;
    }
    SeOncePerCall se;
    w.work_c[kSlotCircle] += 1.0f;
    const float ff = static_cast<float>(f);
    for (int k = 0; k < 3; ++k) {
        if (ff >= w.work_b[k]) {
            if (ff == w.work_b[k]) {
                w.alpha[k] = 255.0f;
                se.Play(102);
            }
            if (w.work_c[k] == 0.0f) {
                StepSlot(k);
                // Gravity is added after the move, which is what the 16 px estimate in
                // SetUpArcThrows assumes.
                w.vel[k].y += 1.0f;
                if (spin != 0.0) w.angle[k] = static_cast<float>(w.angle[k] + spin);
            } else {
                // A struck blob stops moving and is handed to `spent`.
                spent(k);
            }
        }
        // A blob below the ground is put back on it and bounces at 0.8 of its speed: a fall speed
        // of 10 becomes -8.
        if (w.pos[k].y > kGround) {
            w.pos[k].y = kGround;
            w.vel[k].y = -0.8f * w.vel[k].y;
        }
        // work_c marks a struck blob, so each blob hits at most once, plays `hit_se` and puts the
        // target in pose 2.
        if (w.work_c[k] == 0.0f && IsNearDoll(*d.target, w.pos[k].x, w.pos[k].y, 0.0)) {
            w.work_c[k] = 1.0f;
            se.Play(hit_se);
            d.target->pose = 2;
        }
    }
    w.frame = AllSlotsHidden(3) ? 255 : f + 1;
}

namespace {
// A blob that struck bursts: four cells of four calls each, then it is hidden.
void BurstBlob(int k) {
    SkillGrWork& w = skill_gr_work;
    // The work_f < 4 guard stops ticking once the last cell is reached, so the blob is hidden once
    // and stays on that cell.
    if (w.work_f[k] < 4.0f && StepCellTick(&w.work_d[k], &w.work_f[k], 4, 4, false)) w.alpha[k] = 0.0f;
}
}  // namespace

int SkillFx563Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Blobs of scale 6 are thrown from in front of the user.
        SetUpArcThrows(d, FrontOfUser(d), 6.0f);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 2:
        // No spin, hit SE 12, and struck blobs burst.
        StepArcThrows(d, 0.0, 12, BurstBlob);
        return 1;
    default:  // the circle opening and closing in front of the user
        return StepFrontCircleStages(side);
    }
}

void SkillFx563DrawFront(int side) {
    FxCircleUnderRow(side, {kSheetMgc5, kPoisonCell},
                     {{kSheetEkitaiShot, 4}, 3, FxTest::kAlpha, FxGate::kNone, false, true, 17, FxCellOffset::kWorkF});
}

// ---- 564 and 565: fans of shots and of puffs from a circle ----

namespace {

// Volleys w of three in slots 3 w + j, fanned over -pi/20, 0, +pi/20 about the aim at the target, at
// `speed` px a call, the volley w starting on call 10 w.
void SetUpFans(const EffectDolls& d, int volleys, float speed) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 p = FrontOfUser(d);
    const float h = AimFrom(p, d.T());
    for (int v = 0; v < volleys; ++v)
        for (int j = 0; j < 3; ++j) {
            const int i = 3 * v + j;
            w.pos[i] = p;
            // work_d keeps the volley's centre aim; work_f is each shot's own heading.
            w.work_d[i] = h;
            // d.dir mirrors the order of the fan by side.
            w.work_f[i] = static_cast<float>(h + d.dir * (j - 1) * kPi / 20);
            w.vel[i] = {speed * std::cos(w.work_f[i]), speed * std::sin(w.work_f[i])};
            // The sprite is turned a quarter turn from the centre aim, the same for all three
            // shots of a volley.
            w.angle[i] = static_cast<float>(h + kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = w.work_c[i] = 0.0f;
            w.work_b[i] = static_cast<float>(10 * v);
        }
    PlaceClosedCircle(p);
}

}  // namespace

int SkillFx564Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0:
        // Three volleys, nine shots at 46 px a call, launched on calls 0, 10 and 20.
        SetUpFans(d, 3, 46.0f);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int f = w.frame;
        // The volley stage ends after 60 calls, or on the call after all nine slots are hidden.
        if (f >= 60) {
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 9; ++i) {
            const float launch = w.work_b[i];
            if (static_cast<float>(f) >= launch) {
                if (static_cast<float>(f) == launch) {
                    w.alpha[i] = 255.0f;
                    se.Play(71);
                }
                // A struck shot stops moving.
                if (w.work_c[i] == 0.0f) StepSlot(i);
            }
            HitOnce(i, &w.work_c[i], d, se);  // a shot that hits stops and fades
            // At 16 a call a struck shot fades from 255 in about 16 calls.
            if (w.work_c[i] != 0.0f) FadeToZero(&w.alpha[i], 16.0f);
        }
        w.frame = AllSlotsHidden(9) ? 255 : f + 1;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * s, 9);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// 472's star volley layer with the poison circle and shots.
void SkillFx564DrawFront(int side) { FxStarVolleyDraw(side, kPoisonCell, {kSheetTyuudama, kPoisonCell}, 9); }

int SkillFx565Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0:
        // Two volleys, six puffs at 8 px a call, launched on calls 0 and 10.
        SetUpFans(d, 2, 8.0f);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int f = w.frame;
        // The puff stage lasts exactly 120 calls, with no early end.
        if (f == 120) {
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 6; ++i) {
            // Moves puff i from its launch call in work_b, sounding SE 39.
            MoveFromLaunch(i, f, static_cast<int>(w.work_b[i]), 39, se);
            HitOnce(i, &w.work_c[i], d, se);  // the puff flies on at full strength
        }
        w.frame = f + 1;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * s, 6);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx565DrawFront(int side) {
    // Puffs from cell 0 of the kemuridan sheet in six slots under blend 18.
    FxCircleUnderRow(side, {kSheetMgc6, kPoisonCell},
                     {{kSheetKemuridan, 0}, 6, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone});
}

// ---- 567: a cursed image on the target ----

// 518's mist with the cursed image, added instead of taken away; the circle only times the end.
void SkillFx567DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // work_b[0] picks the cell by truncation; values outside 0..3 draw handle 0.
    const int cell = static_cast<int>(w.work_b[0]);
    DrawSlotRotated(0, cell >= 0 && cell < 4 ? kansen_cells[cell] : 0, 18, 0.0f, 0);
    EndEffectDraw();
}

// Queues kansen.png to be loaded into the four handles the draw indexes.
void SkillFx567Load() { QueueOwnImage(kansen_cells, "kansen.png", {4, 4, 1, 80, 80}); }
// Releases those handles.
void SkillFx567Unload() { DeleteOwnImage(kansen_cells); }

namespace {
// Each row holds the skill number, update, back layer, front layer, load and unload; nullptr means
// none. Rows 560, 566 and 567 reuse handlers from other skills.
constexpr SkillGrRow kRows[] = {
    {559, SkillFx559Update, SkillFx559DrawBack, SkillFx559DrawFront, nullptr, nullptr},
    {560, SkillFx560Update, SkillFx560DrawBack, SkillFx173DrawFront, nullptr, nullptr},
    {561, SkillFx561Update, SkillFx561DrawBack, SkillFx561DrawFront, nullptr, nullptr},
    {562, SkillFx562Update, nullptr, SkillFx562DrawFront, nullptr, nullptr},
    {563, SkillFx563Update, nullptr, SkillFx563DrawFront, nullptr, nullptr},
    {564, SkillFx564Update, nullptr, SkillFx564DrawFront, nullptr, nullptr},
    {565, SkillFx565Update, nullptr, SkillFx565DrawFront, nullptr, nullptr},
    {566, FxCardVolleyUpdate524, nullptr, FxSpriteListDrawFront566, nullptr, nullptr},
    {567, SkillFx518Update, nullptr, SkillFx567DrawFront, SkillFx567Load, SkillFx567Unload},
};
}  // namespace

// A view of the static table, valid for the program's life.
std::span<const SkillGrRow> PoisonEffects559To567() { return kRows; }
