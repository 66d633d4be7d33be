// The illusion skills 701-708 (see illusion_701_708.h): their updates, own images and layers.
#include "effects/illusion/illusion_701_708.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_509_515.h"
#include "effects/nether/nether_617_624.h"
#include "kit/gfx.h"

namespace {

// The circle cell on the mgc sheets, shared by every circle these skills draw (mgc6 for most, mgc5
// for 708).
constexpr int kIllusionCell = 13;
// The ground line: pillars stand on it, the carousel and lying circle start on it, the flower
// stops at it and the balls of 708 bounce on it.
constexpr float kGround = 490.0f;
// The carousel's slot, clear of the lights in 0-15 and their partners in 100-115.
constexpr int kCarousel = 200;  // 702

// Own-image handles: each Load queues its file into element 0, the draw reads element 0, and
// Unload deletes it.
int hoshi_dai_handle[1] = {0};
int mawarupelrin_handle[1] = {0};
int narakunohana_handle[1] = {0};

// The circle in front of the user (32 x its size towards the target) at height `y`, closed.
void PlaceFrontCircleAt(const EffectDolls& d, float y) { PlaceClosedCircle({FrontOfUser(d).x, y}); }

// The pillars of 704 and 706 in phase 2 (60 calls; the call that finds the count at 60 moves on to
// phase 3): a pillar steps once its start value work_d is below the count. Arriving (state 0) it grows
// by 0.2 to 2, then the target is hit (pose 2, SE 82 once per call); leaving, it stands at its end point
// aux and shrinks by 0.2 to 0.
void StepPillars(int count, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The test comes before any stepping, so phase 2 gets exactly 60 stepping calls (counts 0-59).
    // A pillar placed with start 1 first steps at count 2, since its start must be strictly below
    // the count.
    if (w.frame >= 60) {
        w.frame = 0;
        w.phase = 3;
        return;
    }
    SeOncePerCall se;
    for (int i = 0; i < count; ++i) {
        if (!(w.work_d[i] < static_cast<float>(w.frame))) continue;
        if (w.work_c[i] == 0.0f) {
            w.scale[i] += 0.2f;
            if (w.scale[i] > 2.0f) {
                w.scale[i] = 2.0f;
                // State 1 here only marks full length; the next call takes the else branch, which
                // sets state 2 and moves the pillar onto its end point.
                w.work_c[i] = 1.0f;
                d.target->pose = 2;
                se.Play(82);
            }
        } else {
            // Every nonzero state is treated as leaving, so a spent pillar (state 1 again after
            // shrinking) keeps coming back here; its scale drops to -0.2 and is clamped back to 0
            // each time, so it stays at length 0.
            w.work_c[i] = 2.0f;
            // Moving the anchor to aux together with state 2 is what makes DrawLaserPillars switch
            // pivot ends, so the pillar shrinks towards its end point instead of its start.
            w.pos[i] = w.aux[i];
            w.scale[i] -= 0.2f;
            if (w.scale[i] < 0.0f) {
                w.scale[i] = 0.0f;
                w.work_c[i] = 1.0f;
            }
        }
    }
    w.frame += 1;
}

// A pillar of 704 or 706: thickness 1, arriving, starting after `start`, upright, unscaled, shown.
void PlacePillar(int i, Vec2 at, Vec2 end, float start) {
    SkillGrWork& w = skill_gr_work;
    w.pos[i] = at;
    w.aux[i] = end;
    // Thickness: DrawLaserPillars uses it as the y scale factor, multiplied by scale.
    w.work_b[i] = 1.0f;
    w.work_c[i] = 0.0f;
    w.work_d[i] = start;
    w.angle[i] = static_cast<float>(kPi / 2);
    // Length 0 at first, so a shown pillar is invisible until it starts growing.
    w.scale[i] = 0.0f;
    // Full opacity up front, so the alpha test in the draw always lets placed pillars through.
    w.alpha[i] = 255.0f;
}

}  // namespace

// Draws the standing circle, then slots 0-3 rotated by their angles under blend 18, unmirrored:
// slot 0 with `first`, slots 1-3 with `rest`.
void FxCircleStarsDraw(int, const FxImage& circle, const FxImage& first, const FxImage& rest) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, circle, false);
    for (int i = 0; i < 4; ++i) DrawSlotRotated(i, FxImageHandle(i == 0 ? first : rest), 18, w.angle[i], 0);
    EndEffectDraw();
}

void DrawLaserPillars(int cell, int slots, float x_factor, bool far_end_pivot, bool alpha_test) {
    const SkillGrWork& w = skill_gr_work;
    // One blend for every pillar: their opacity only matters through the optional skip test, never
    // as draw strength.
    KitSetBlendMode(18, 255);
    const int handle = SkillGrSheetCell(kSheetLaser, cell);
    for (int i = 0; i < slots; ++i) {
        if (alpha_test && TruncOpacity(w.alpha[i]) < 1) continue;
        // The pivot end flips while a pillar retracts (state 2). With far_end_pivot false (704) it
        // grows from its near end (0, 5) and retracts from the far end (122, 5); with true (706)
        // the other way round.
        const bool far = far_end_pivot != (w.work_c[i] == 2.0f);
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, far ? 122.0f : 0.0f, 5.0f, x_factor * w.scale[i],
                                 static_cast<double>(w.work_b[i]) * w.scale[i], w.angle[i], handle, 1, 0);
    }
}

// Shared driver for the circle skills: returns 1 for a call it has handled, 0 once the stage is
// over (phase 4), and -1 only in phase 2 before `limit`, when the caller must run its own step.
// Phase 2 ends once the caller's frame count reaches `limit`.
int FrontCircleStage(int side, int limit, int hidden) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 1:
        // The circle opens with steps of 3 x the user's size up to 32 x that size.
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2:
        if (w.frame < limit) return -1;
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), hidden);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 701: a volley of stars from a standing circle ----

int SkillFx701Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const float ty = d.T().y;
        // Stars 0 and 1 share the target's row; star 2 is 16 px below it and star 3 16 px above.
        const float rows[4] = {0.0f, 0.0f, 16.0f, -16.0f};
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = {FrontOfUser(d).x, ty + rows[i]};
            w.vel[i] = {16.0f * d.dir, 0.0f};
            w.angle[i] = w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            // Launch frames 0, 6, 12 and 18. work_c is the hit flag, work_d the shown flag.
            w.work_b[i] = static_cast<float>(6 * i);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        PlaceFrontCircleAt(d, ty);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    // Any frame count of 90 or more ends the volley; see the 255 below.
    const int stage = FrontCircleStage(side, 90, 0);
    if (stage >= 0) return stage;
    // The circle slot's work_c counter ticks once in every playing call.
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    // The stars move first and are hit-tested after, so a star released by a hit leaves on the next call.
    for (int i = 0; i < 4; ++i) {
        if (w.frame < static_cast<int>(w.work_b[i])) continue;
        // A star that has hit stops moving but keeps spinning by pi/18 a call in the facing
        // direction.
        if (w.work_c[i] == 0.0f) StepSlot(i);
        if (w.work_d[i] == 0.0f) {
            w.work_d[i] = 1.0f;
            w.alpha[i] = 255.0f;
            if (i == 0) se.Play(89);  // only the first star sounds
        }
        w.angle[i] = static_cast<float>(w.angle[i] + kPi / 18 * d.dir);
    }
    bool all_hidden = true;
    for (int i = 0; i < 4; ++i) {
        // A hit sets the next star's launch frame to 1, which the frame count has already passed.
        // For example, if star 0 hits on frame 4, star 1 (launch 6) starts moving on frame 5
        // instead.
        if (HitOnce(i, &w.work_c[i], d, se) && i + 1 < 4) w.work_b[i + 1] = 1.0f;
        if (w.work_c[i] != 0.0f) FadeToZero(&w.alpha[i], 16.0f);
        // Stars not yet launched still have alpha 0 and count as hidden.
        all_hidden = all_hidden && w.alpha[i] == 0.0f;
    }
    // 255 is past the limit of 90, so once every star has faded the next call moves the circle on
    // to closing.
    w.frame = all_hidden ? 255 : w.frame + 1;
    return 1;
}

void SkillFx701DrawFront(int side) {
    // The first star uses the own image hoshi_dai; the other three use hosi cell 2.
    FxCircleStarsDraw(side, {kSheetMgc6, kIllusionCell}, {0, 0, hoshi_dai_handle, 1}, {kSheetHosi, 2});
}

void SkillFx701Load() { QueueOwnImage(hoshi_dai_handle, "hoshi_dai.png", {}); }
void SkillFx701Unload() { DeleteOwnImage(hoshi_dai_handle); }

// ---- 702: a carousel of lights rises around the target ----

int SkillFx702Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // The target's size factor from d.st(); every size and speed of the carousel and circle below
    // scales with it.
    const float t = d.st();
    switch (w.phase) {
    case 0: {
        const Vec2 tc = d.T();
        // The ring-pair lights fill slots 0-15 with partners in 100-115, which phase 3 fades
        // together.
        PlaceRisingRingPairs(tc.x, t, d.dir);
        w.pos[kCarousel] = {tc.x, kGround};
        w.angle[kCarousel] = w.alpha[kCarousel] = 0.0f;
        w.scale[kCarousel] = t;
        w.work_b[kCarousel] = tc.y - 32.0f * t;  // where it stops
        // The carousel rises 8 px a call once the circle is open.
        w.vel[kCarousel] = {0.0f, -8.0f};
        PlaceClosedCircle({tc.x, kGround});
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame == 0) {
            PlaySe(99);
            d.user->pose = 1;
        }
        w.frame += 1;
        // The tint reaches 64 after 16 calls; the circle reaches its full 48 x t after 12 calls of
        // 4 x t.
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        w.scale[kSlotCircle] += 4.0f * t;
        w.work_c[kSlotCircle] += 1.0f;
        // For example, with t = 1 and the target's centre at y 400, the carousel stops at 368;
        // starting from 490 at 8 px a call it gets there on its 16th rising call and is clamped to
        // 368.
        if (w.scale[kSlotCircle] >= 48.0f * t) {  // open: the carousel rises
            w.scale[kSlotCircle] = 48.0f * t;
            w.pos[kCarousel].y += w.vel[kCarousel].y;
            w.alpha[kCarousel] = std::min(w.alpha[kCarousel] + 8.5f, 255.0f);
            w.angle[kCarousel] += 0.1f;
            if (w.pos[kCarousel].y <= w.work_b[kCarousel]) {
                w.pos[kCarousel].y = w.work_b[kCarousel];
                PlaySe(68);
                d.target->pose = 2;
                w.frame = 0;
                w.phase = 2;
            }
        }
        return 1;
    case 2: {
        const int f = w.frame;
        // Phase 2 lasts 120 calls.
        if (f >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        w.angle[kCarousel] += 0.1f;
        StepRisingRingPairs(f, d.T().x, t, d.dir);  // lights 12-15 never start
        w.frame = f + 1;
        return 1;
    }
    case 3:
        // Sixteen fading calls (counts 0-15) take the carousel and lights down by 255/16 each. The
        // 17th call zeroes them outright, releases the user's pose and ends the skill.
        if (w.frame++ == 16) {
            w.alpha[kCarousel] = 0.0f;
            for (int k = 0; k < 16; ++k) w.alpha[k] = 0.0f;
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        w.angle[kCarousel] += 0.01f;
        FadeToZero(&w.alpha[kCarousel], 255.0f / 16.0f);
        w.work_c[kSlotCircle] += 1.0f;
        FadeToZero(&w.scale[kSlotCircle], 4.0f * t);
        FadeToZero(&w.alpha[kSlotTint], 4.0f);
        for (int k = 0; k < 16; ++k)
            for (int o : {k, 100 + k}) FadeToZero(&w.alpha[o], 255.0f / 16.0f);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx702DrawBack(int) {
    BeginEffectDraw();
    // A white screen tint under blend 19 at the tint slot's alpha, below the lying circle.
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kSlotTint]);
    DrawCircleStep(CircleShape::kLying, {kSheetMgc6, kIllusionCell}, false);
    // The first argument picks which pairs each layer draws: 1 in this back layer, 0 in the front
    // one.
    DrawSlotPairs(1.0f, {kSheetTyuudama, 13}, {kSheetTyuudama, 2});
    EndEffectDraw();
}

void SkillFx702DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The carousel uses its own image under blend 18, unmirrored, skipped by its opacity test
    // while unseen.
    DrawSlotRotatedFloatTest(kCarousel, mawarupelrin_handle[0], 18, w.angle[kCarousel], 0);
    DrawSlotPairs(0.0f, {kSheetTyuudama, 13}, {kSheetTyuudama, 2});
    EndEffectDraw();
}

void SkillFx702Load() { QueueOwnImage(mawarupelrin_handle, "mawarupelrin.png", {}); }
void SkillFx702Unload() { DeleteOwnImage(mawarupelrin_handle); }

// ---- 703: a wave of light across the whole screen over a pink tint ----

namespace {
// Every segment's wave moves on by pi/30 and its length follows it.
void StepLightWave() {
    SkillGrWork& w = skill_gr_work;
    // Segments 0-60: sixty-one of them, one every 16 px.
    for (int k = 0; k <= 60; ++k) {
        w.work_a[k] = static_cast<float>(w.work_a[k] + kPi / 30);
        // The length factor stays between 1 and 3, and the draw uses it as the x scale.
        w.work_b[k] = static_cast<float>(std::cos(w.work_a[k]) + 2.0);
    }
}
void SetSegmentAlphas(float alpha) {
    for (int k = 0; k <= 60; ++k) skill_gr_work.alpha[k] = alpha;
}
}  // namespace

int SkillFx703Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    constexpr float kTintStep = 64.0f / 30.0f;
    switch (w.phase) {
    case 0:
        for (int k = 0; k <= 60; ++k) {
            // Segments stand 16 px apart along y 540, from x 0 to 960.
            w.pos[k] = {16.0f * static_cast<float>(k), 540.0f};
            w.angle[k] = static_cast<float>(kPi / 2);
            w.scale[k] = 2.0f;
            w.alpha[k] = 0.0f;
            // Each segment is pi/15 behind its left neighbour, in the facing direction, so the
            // crest travels along the row as all phases advance together.
            w.work_a[k] = static_cast<float>(-k * (kPi / 15) * d.dir);
            w.work_b[k] = static_cast<float>(std::cos(w.work_a[k]) + 2.0);
        }
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // Thirty fade-in calls of 8.5 each bring the segments to 255, which is then set exactly.
        // The tint reaches 64 in the same 30 calls at 64/30 a call.
        if (w.frame == 30) {
            SetSegmentAlphas(255.0f);
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        if (w.frame++ == 0) {
            PlaySe(82);
            d.user->pose = 1;
        }
        for (int k = 0; k <= 60; ++k) w.alpha[k] += 8.5f;
        StepLightWave();
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + kTintStep, 64.0f);
        return 1;
    case 2:
        // Ninety calls at full strength.
        if (w.frame == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (w.frame++ == 0) {
            PlaySe(68);
            d.target->pose = 2;  // the wave hits without a test
        }
        StepLightWave();
        return 1;
    case 3:
        // Thirty calls of -8.5 each, then the segments are set to exactly 0.
        if (w.frame == 30) {
            SetSegmentAlphas(0.0f);
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        w.frame += 1;
        for (int k = 0; k <= 60; ++k) w.alpha[k] -= 8.5f;
        StepLightWave();
        FadeToZero(&w.alpha[kSlotTint], kTintStep);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx703DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int handle = SkillGrSheetCell(kSheetLaser, 2);
    for (int k = 0; k <= 60; ++k) {
        // Each segment gets its own blend at its truncated opacity, so they fade in and out
        // individually.
        const int a = TruncOpacity(w.alpha[k]);
        if (a < 1) continue;
        KitSetBlendMode(18, a);
        // Pivot (61, 5) on laser cell 2; the x scale is the wave length factor (1-3), the y scale
        // the segment's scale of 2.
        KitDrawImagePivotScaledF(w.pos[k].x, w.pos[k].y, 61.0f, 5.0f, w.work_b[k], w.scale[k], w.angle[k], handle, 1, 0);
    }
    EndEffectDraw();
}

// ---- 704: pillars strike down from above while the user fades away ----

int SkillFx704Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float tx = d.T().x;
        for (int i = 0; i < 3; ++i) {
            // Pillars at the target's x and 96 px to either side, falling from y -64 to the ground
            // line.
            const float x = tx + 96.0f * d.dir * static_cast<float>(i - 1);
            // Start values 1, 11 and 21, so the pillars strike one after another, 10 counts apart.
            PlacePillar(i, {x, -64.0f}, {x, kGround}, static_cast<float>(10 * i + 1));
        }
        PlaySe(40);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // The user fades by 8.5 a call; phase 2 begins in the call its opacity drops below 0.
        d.user->opacity -= 8.5f;
        if (d.user->opacity < 0.0f) {
            d.user->opacity = 0.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // StepPillars also resets the frame count and moves to phase 3 after its 60 calls.
        StepPillars(3, d);
        return 1;
    case 3:
        // Phase 3 does not count frames: it ends as soon as the user's opacity passes 255.
        d.user->opacity += 8.5f;
        if (d.user->opacity > 255.0f) {
            d.user->opacity = 255.0f;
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

void SkillFx704DrawFront(int) {
    BeginEffectDraw();
    DrawLaserPillars(1, 3, 2.0f, false, true);  // grows down from its top end
    EndEffectDraw();
}

// ---- 705: three coloured blades from a standing circle ----

int SkillFx705Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const float ty = d.T().y;
        // The middle blade is on the target's row, the others 64 px below and above it.
        const float rows[3] = {0.0f, 64.0f, -64.0f};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = {FrontOfUser(d).x, ty + rows[i]};
            // Blades fly 46 px a call in the facing direction, turned a quarter turn to match,
            // launching on frames 0, 10 and 20.
            w.vel[i] = {46.0f * d.dir, 0.0f};
            w.angle[i] = static_cast<float>(d.dir * kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = w.work_d[i] = 0.0f;
            w.work_f[i] = static_cast<float>(2 + i);  // its colour: hikariken cell work_f - 1
        }
        PlaceFrontCircleAt(d, ty);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    const int stage = FrontCircleStage(side, 90, 0);
    if (stage >= 0) return stage;
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    for (int i = 0; i < 3; ++i) {
        // 139 is the SE passed for the blades' launch.
        MoveFromLaunch(i, w.frame, static_cast<int>(w.work_b[i]), 139, se);
        HitOnce(i, &w.work_c[i], d, se);  // the blade flies on, never fading
    }
    // 255 passes the limit of 90, so phase 2 ends on the next call.
    w.frame = AllSlotsHidden(3) ? 255 : w.frame + 1;
    return 1;
}

void SkillFx705DrawFront(int side) {
    // Cell -1 moved on by work_f (2, 3, 4): hikariken cells 1, 2 and 3.
    FxCircleUnderRow(side, {kSheetMgc6, kIllusionCell},
                     {{kSheetHikariken, -1}, 3, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kWorkF});
}

// ---- 706: a falling flower, then five pillars ----

int SkillFx706Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    constexpr int kFlower = 100;
    switch (w.phase) {
    case 0: {
        const Vec2 tc = d.T();
        for (int i = 0; i < 5; ++i) {
            // Five pillars at -96, -48, 0, 48 and 96 px from the target's x (times the facing
            // direction), rising from the ground line towards y 64, with starts 1, 11, ..., 41.
            const float x = tc.x - 96.0f * d.dir + 48.0f * static_cast<float>(i) * d.dir;
            PlacePillar(i, {x, kGround}, {x, 64.0f}, static_cast<float>(10 * i + 1));
        }
        // The flower starts above the screen top, by 24 x the target's size.
        w.pos[kFlower] = {tc.x, -24.0f * d.st()};
        w.vel[kFlower] = {0.0f, 8.0f};
        w.scale[kFlower] = 4.0f;
        w.alpha[kFlower] = w.angle[kFlower] = 0.0f;
        PlaySe(149);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        w.angle[kFlower] += 0.1f;
        if (w.alpha[kFlower] < 255.0f) {
            // Thirty calls of 8.5 bring the flower to 255; only after that does it fall, 8 px a
            // call.
            w.alpha[kFlower] = std::min(w.alpha[kFlower] + 8.5f, 255.0f);  // fades in where it is
        } else {
            StepSlot(kFlower);
        }
        // Reaching the ground hides the flower and lets the pillars start.
        if (w.pos[kFlower].y >= kGround) {
            w.alpha[kFlower] = 0.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        StepPillars(5, d);
        return 1;
    case 3:
        // A single call: the flower stays hidden, the user rests and the skill ends on the next
        // call.
        w.alpha[kFlower] = 0.0f;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx706DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawLaserPillars(1, 5, 1.5f, true, true);  // grows up from the ground line
    // Slot 100 is kFlower in the update; blend 17, mirrored on side 1.
    DrawSlotRotatedFloatTest(100, narakunohana_handle[0], 17, w.angle[100], side);
    EndEffectDraw();
}

void SkillFx706Load() { QueueOwnImage(narakunohana_handle, "narakunohana.png", {}); }
void SkillFx706Unload() { DeleteOwnImage(narakunohana_handle); }

// ---- 707: fireballs on a wavy course ----

int SkillFx707Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        // The fireballs leave from the front of the user at the user's height, aimed at the
        // target's centre, 8 px a call.
        const Vec2 from{FrontOfUser(d).x, d.U().y};
        for (int i = 0; i < 3; ++i) {
            // aux holds the straight course, and pos is that course with the wave added.
            w.aux[i] = w.pos[i] = from;
            w.work_a[i] = AimFrom(from, d.T());
            w.vel[i] = VectorFromAngle(w.work_a[i], 8.0f);
            w.angle[i] = w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            // Launch frames 0, 12 and 24. work_c is the hit flag, work_d and work_f the cell timer
            // and cell.
            w.work_b[i] = static_cast<float>(12 * i);
            w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
        }
        PlaceClosedCircle(from);
        w.frame = 0;
        w.phase = 1;
        return FrontCircleStage(side, 90, 3);  // the start call is phase 1's call 0
    }
    const int stage = FrontCircleStage(side, 90, 3);
    if (stage >= 0) return stage;
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    for (int i = 0; i < 3; ++i) {
        const int launch = static_cast<int>(w.work_b[i]);
        if (w.frame < launch) continue;
        if (w.frame == launch) {
            w.alpha[i] = 255.0f;
            se.Play(75);
        }
        if (w.work_c[i] == 0.0f) {
            w.aux[i].x += w.vel[i].x;
            w.aux[i].y += w.vel[i].y;
            // The wave swings 32 px up and down at 0.125 rad a call, a period of about 50 calls.
            // The facing direction sets which way the first swing goes.
            const double wave = 32.0 * std::sin(static_cast<float>(w.frame - launch) * 0.125f * d.dir);
            w.pos[i] = {w.aux[i].x, static_cast<float>(w.aux[i].y + wave)};
        }
        // The cell loop runs even after a hit.
        StepCellTick(&w.work_d[i], &w.work_f[i], 4, 3, true);
        // A fireball disappears at once on its hit, but phase 2 still runs its full 90 calls.
        if (HitOnce(i, &w.work_c[i], d, se)) w.alpha[i] = 0.0f;
    }
    w.frame += 1;
    return 1;
}

void SkillFx707DrawFront(int side) { FxCircleWispsDraw(side, {kSheetMgc6, kIllusionCell}, {kSheetHinotama, 3}, 3); }

// ---- 708: a small ball bounces in; its hit brings down a big one ----

int SkillFx708Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    constexpr int kBig = 100;
    const Vec2 tc = d.T();
    if (w.phase == 0) {
        const Vec2 from{FrontOfUser(d).x, d.U().y};
        w.pos[0] = from;
        // Half the way to the target in 32 calls. With gravity 1 a call, 32 steps drop the ball by
        // 32 x vy + 496, which is (ground - start y) - 16, so it meets the ground at about that
        // point.
        w.vel[0] = {(tc.x - from.x) / 2.0f / 32.0f, (kGround - from.y) / 32.0f - 16.0f};
        w.angle[0] = static_cast<float>(std::atan2(-from.y, -from.x) + kPi / 2);
        w.scale[0] = 4.0f;
        w.alpha[0] = w.work_b[0] = w.work_c[0] = w.work_d[0] = 0.0f;
        // The big ball waits 128 px above the screen, 12 px behind the target's centre against the
        // facing direction. work_b is its released flag, work_c its hit flag, work_d its bounce
        // flag.
        w.pos[kBig] = {tc.x - 12.0f * d.dir, -128.0f};
        w.vel[kBig] = {0.0f, 0.0f};
        w.scale[kBig] = 4.0f;
        w.alpha[kBig] = w.work_b[kBig] = w.work_c[kBig] = w.work_d[kBig] = 0.0f;
        PlaceClosedCircle(from);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    // Phase saved so the big ball can be hidden in the very call the circle finishes closing
    // (phase 3 to 4).
    const int phase = w.phase;
    // Phase 2 lasts 150 calls, and the circle closes with 1 as its hidden argument.
    const int stage = FrontCircleStage(side, 150, 1);
    if (phase == 3 && w.phase == 4) w.alpha[kBig] = 0.0f;
    if (stage >= 0) return stage;
    w.work_c[kSlotCircle] += 1.0f;
    bool launched_now = false;
    if (w.frame == 0) {
        w.alpha[0] = 255.0f;
        PlaySe(71);
        launched_now = true;
    }
    StepSlot(0);
    // The ball is hit-tested at a point 8 px ahead of it in the facing direction.
    w.aux[0] = {w.pos[0].x + 8.0f * d.dir, w.pos[0].y};
    w.vel[0].y += 1.0f;
    w.work_d[0] += 1.0f;
    if (w.pos[0].y > kGround) {
        w.pos[0].y = kGround;
        if (w.work_c[0] == 0.0f)  // aimed anew from the bounce point
            w.vel[0] = {(tc.x - w.pos[0].x) / 32.0f, (tc.y - kGround) / 32.0f - 16.0f};
    }
    if (w.work_c[0] == 0.0f && IsNearDoll(*d.target, w.aux[0].x, w.aux[0].y, 0.0)) {
        w.alpha[0] = 0.0f;
        w.work_c[0] = 1.0f;
    }
    if (w.work_c[0] != 0.0f) {
        if (w.work_b[kBig] == 0.0f) {
            w.work_b[kBig] = 1.0f;
            w.alpha[kBig] = 255.0f;
            // The release sound is left out if the launch sound (71) was played in the same call.
            if (!launched_now) PlaySe(113);
        }
        w.vel[kBig].y += 1.0f;
        StepSlot(kBig);
        // At scale 4 the reach is 36 px; the big ball is tested at a point that far up and left of
        // its position.
        const float reach = 9.0f * w.scale[kBig];
        if (w.work_c[kBig] == 0.0f && IsNearDoll(*d.target, w.pos[kBig].x - reach, w.pos[kBig].y - reach, 0.0)) {
            w.work_c[kBig] = 1.0f;
            w.vel[kBig].y = -12.0f;
            // This pushes the ball away from the target's centre. For example, 12 px to its left
            // gives vel.x -= 1.2, so the ball drifts a further 1.2 px left every call.
            w.vel[kBig].x -= (tc.x - w.pos[kBig].x) * 0.1f;
            PlaySe(68);
            d.target->pose = 2;
        }
        // Once its bottom reaches the ground line the ball bounces up at -12; the flag prevents a
        // second bounce, so it then falls away.
        if (w.work_d[kBig] == 0.0f && w.pos[kBig].y > kGround - reach) {
            w.work_d[kBig] = 1.0f;  // a single bounce on the ground
            w.vel[kBig].y = -12.0f;
        }
    }
    w.frame += 1;
    return 1;
}

void SkillFx708DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // 708 uses the mgc5 sheet for its circle; both balls are mirrored on side 1.
    DrawCircleStep(CircleShape::kStanding, {kSheetMgc5, kIllusionCell}, false);
    DrawSlotRotated(0, SkillGrSheetCell(kSheetTyuudama, 1), 18, w.angle[0], side);
    DrawSlotRotated(100, SkillGrSheetCell(kSheetOodama, 1), 18, w.angle[100], side);
    EndEffectDraw();
}

namespace {
// Each row gives the skill number, its update, its back and front draws, and its load and unload;
// nullptr means the skill has no such layer or own image.
constexpr SkillGrRow kRows[] = {
    {701, SkillFx701Update, nullptr, SkillFx701DrawFront, SkillFx701Load, SkillFx701Unload},
    {702, SkillFx702Update, SkillFx702DrawBack, SkillFx702DrawFront, SkillFx702Load, SkillFx702Unload},
    {703, SkillFx703Update, FxScreenTintDrawBack703, SkillFx703DrawFront, nullptr, nullptr},
    {704, SkillFx704Update, nullptr, SkillFx704DrawFront, nullptr, nullptr},
    {705, SkillFx705Update, nullptr, SkillFx705DrawFront, nullptr, nullptr},
    {706, SkillFx706Update, nullptr, SkillFx706DrawFront, SkillFx706Load, SkillFx706Unload},
    {707, SkillFx707Update, nullptr, SkillFx707DrawFront, nullptr, nullptr},
    {708, SkillFx708Update, nullptr, SkillFx708DrawFront, nullptr, nullptr},
};
}  // namespace

// Hands out the whole static table as a read-only span.
std::span<const SkillGrRow> IllusionEffects701To708() { return kRows; }
