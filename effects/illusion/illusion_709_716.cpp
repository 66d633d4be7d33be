// The illusion skills 709-716 (see illusion_709_716.h): their updates, own image and layers.
#include "effects/illusion/illusion_709_716.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/illusion/illusion_701_708.h"
#include "effects/nether/nether_617_624.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The cell index used below with the heart, circle, orb and oodama2 sheets for these skills.
constexpr int kIllusionCell = 13;
// The screen y at which 714's sinking orbit centre stops; its distance from the centre's start
// also sets how far each sink step goes.
constexpr float kGround = 490.0f;
constexpr int kCentre = 100;  // 709's ring centre, 714's orbit centre, 716's backdrop burst

// 713's mirror image handle: SkillFx713Load fills it, SkillFx713Unload frees it, and 713's front
// layer draws it only while the mirror alpha truncates above 0.
int mizukagami_handle[1] = {0};

// The circle opening of 711 and 715 (one call): the user acts on call 0, the radius grows 3 su up to
// 32 su and the circle turns a degree.
void StepOpening(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The post-increment makes the pose change only on the first call after frame was reset to 0.
    if (w.frame++ == 0) d.user->pose = 1;
    // From 0 at 3 su a call the radius is full on the 11th call (3 × 11 = 33, clamped to 32).
    w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 3.0f * d.su(), 32.0f * d.su());
    w.work_c[kSlotCircle] += 1.0f;
}

// One call of the winding up of 714 and 716 (phase 3): on its first call the target's overlay is
// cleared and the user stands idle; the circle closes 12 a call and the tint fades 4 a call, and once
// both are 0 the effect is over.
void StepWindingUp(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    if (w.frame++ == 0) {
        // The overlay that 714 and 716 use on the target goes back to black at 0 opacity, so it
        // does not stay on the target after the effect.
        d.target->flash1_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
        d.target->flash1_opacity = 0.0f;
        d.user->pose = 0;
    }
    w.work_c[kSlotCircle] += 1.0f;
    FadeToZero(&w.scale[kSlotCircle], 12.0f);
    FadeToZero(&w.alpha[kSlotTint], 4.0f);
    // Phase 4 needs both values at 0 on the same call; from a full 128 the circle alone takes 11
    // calls (12 × 11 = 132).
    if (w.scale[kSlotCircle] == 0.0f && w.alpha[kSlotTint] == 0.0f) w.phase = 4;
}

// Phase 3 entered from phase 2: its first call runs at once.
void EnterWindingUp(const EffectDolls& d) {
    // Resetting frame makes StepWindingUp treat this as its first call, so it clears the overlay
    // and the pose.
    skill_gr_work.phase = 3;
    skill_gr_work.frame = 0;
    StepWindingUp(d);
}

// The opening of 714 and 716 (16 calls, the start call being the first): the circle slot grows 12 a
// call up to 128 and turns.
void StepWideOpening(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    if (w.frame == 0) d.user->pose = 1;
    // From 0 the slot reaches 128 on the 11th call (12 × 11 = 132, clamped); the remaining calls
    // only turn it.
    w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 12.0f, 128.0f);
    w.work_c[kSlotCircle] += 1.0f;
    // The 16th call, counting the one made from phase 0, hands over to phase 2 with the count back
    // at 0.
    if (++w.frame == 16) {
        w.frame = 0;
        w.phase = 2;
    }
}

// The stages of 714 and 716 around their own phase 2: the opening, the count of phase 2 (a call that
// counts 280 or more runs the winding up at once), the winding up and the end (0). -1 when the caller
// runs phase 2 with the count in frame.
int WideCircleStage(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    switch (w.phase) {
    case 1:
        StepWideOpening(d);
        return 1;
    case 2:
        // The count is bumped before the test, so phase 2 sees counts 1 to 279; a skill that sets
        // frame to 1024 ends phase 2 on its next call, as 1025 ≥ 280.
        if (++w.frame < 280) return -1;
        EnterWindingUp(d);
        return 1;
    case 3:
        StepWindingUp(d);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

}  // namespace

// ---- 709: a ring of hearts carried from the user to the target ----

namespace {
// Moves each of the 8 hearts around the shared centre in aux[kCentre]: its orbit angle work_a
// steps 0.02π (3.6°) a call in the facing direction, it sits 120 out on that angle, and it is
// turned by its orbit angle plus work_b.
void StepHeartRing(float dir) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < 8; ++i) {
        w.work_a[i] = static_cast<float>(w.work_a[i] + dir * 0.02 * kPi);
        w.vel[i] = VectorFromAngle(w.work_a[i], 120.0f);
        w.angle[i] = w.work_a[i] + w.work_b[i];
        w.pos[i] = {w.aux[kCentre].x + w.vel[i].x, w.aux[kCentre].y + w.vel[i].y};
    }
}
}  // namespace

int SkillFx709Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U(), t = d.T();
        w.aux[kCentre] = u;
        // The ring centre starts at the user, and vel[kCentre] is one sixtieth of the
        // user-to-target vector, so phase 2 carries the ring across by a sixtieth of the distance
        // a call.
        w.work_a[kCentre] = AimFrom(u, t);
        w.work_b[kCentre] = std::sqrt((t.x - u.x) * (t.x - u.x) + (t.y - u.y) * (t.y - u.y));
        w.vel[kCentre] = VectorFromAngle(w.work_a[kCentre], w.work_b[kCentre] / 60.0f);
        for (int i = 0; i < 8; ++i) {
            w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            // Hearts start π/4 apart from −π/2 and are laid out in the facing direction; for
            // example, heart 2 with dir 1 starts at 0.
            w.work_a[i] = static_cast<float>(d.dir * i * kPi / 4 - kPi / 2);
            // Every heart gets an extra half turn when dir is positive, and none otherwise.
            w.work_b[i] = static_cast<float>(d.dir > 0.0f ? kPi : 0.0);
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Phase 1 runs on counts 0 to 32, which is 33 calls; alpha rises 255/16 a call, so it is
        // full after 16 of them, and the ring spins throughout.
        if (w.frame == 33) {
            PlaySe(89);
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        w.frame += 1;
        for (int i = 0; i < 8; ++i) w.alpha[i] = std::min(w.alpha[i] + 255.0f / 16.0f, 255.0f);
        StepHeartRing(d.dir);
        return 1;
    case 2:
        // The centre moves on every phase-2 call until the count reaches 61; then the target takes
        // its hit pose.
        if (w.frame == 61) {
            PlaySe(68);
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.frame += 1;
        w.aux[kCentre].x += w.vel[kCentre].x;
        w.aux[kCentre].y += w.vel[kCentre].y;
        StepHeartRing(d.dir);
        return 1;
    case 3:
        if (w.frame == 64) {
            for (int i = 0; i < 8; ++i) w.alpha[i] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        // Fading starts once the count passes 33, at 255/32 a call; whatever is left at count 64
        // is cleared along with the user's pose.
        if (w.frame++ >= 33)
            for (int i = 0; i < 8; ++i) w.alpha[i] -= 255.0f / 32.0f;
        StepHeartRing(d.dir);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The 8 heart slots share one heart cell at blend 18.
void SkillFx709DrawFront(int) { FxSpriteList(8, {kSheetHeart, kIllusionCell}, 18); }

// ---- 710: four kunai converge on the target ----

int SkillFx710Update(int side) { return FxBladeStrikeUpdate(side, 71); }

// ---- 711: four projectiles from a magic circle ----

int SkillFx711Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // The circle stands in front of the user but at the target's height, and the shots move
        // only along x, so they fly level.
        const Vec2 p{FrontOfUser(d).x, d.T().y};
        // Slots 0 and 1 share the middle row; slot 2 sits 16 below it and slot 3 sits 16 above it.
        const float rows[4] = {0.0f, 0.0f, 16.0f, -16.0f};
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = {p.x, p.y + rows[i]};
            w.vel[i] = {16.0f * d.dir, 0.0f};
            w.angle[i] = w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.work_b[i] = static_cast<float>(6 * i);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        PlaceClosedCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    default: {
        // FrontCircleStage runs the opening, the closing and the end; phase 2 lasts until its
        // count reaches 90, and the closing hides no slots.
        const int stage = FrontCircleStage(side, 90, 0);
        if (stage >= 0) return stage;
        // The circle keeps turning a degree a call throughout phase 2.
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        StepStoppingShots(4, 71, true, d, se);
        return 1;
    }
    }
}

void SkillFx711DrawFront(int side) {
    // 711 draws 701's layer: the circle, an oodama cell for slot 0 and tyuudama cells for slots 1
    // to 3.
    FxCircleStarsDraw(side, {kSheetMgc6, kIllusionCell}, {kSheetOodama, 2}, {kSheetTyuudama, 2});
}

// ---- 712: streaks converge on the target, then orbs swell over a darkened screen ----

int SkillFx712Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 tc = d.T();
        const float t = d.st();
        for (int i = 0; i < 16; ++i) {
            w.aux[i] = tc;
            // Each streak starts at a random whole-degree angle, 244 out from the target centre.
            const double a = KitRandom(360) * kPi / 180;
            w.pos[i] = {static_cast<float>(tc.x + 244.0 * std::cos(a)), static_cast<float>(tc.y + 244.0 * std::sin(a))};
            // work_b becomes the streak's thickness, since DrawLaserPillars uses work_b × scale as
            // its y scale.
            w.work_b[i] = static_cast<float>(KitRandom(32) + 10) / 42.0f;
            w.work_c[i] = 0.0f;
            // A streak acts only once the count exceeds work_d: slot 0 starts on count 2 and slot
            // 15 on count 32.
            w.work_d[i] = static_cast<float>(2 * i + 1);
            // The angle points from the target out to the streak's start, and aux keeps the target
            // for the shrink.
            w.work_a[i] = w.angle[i] = AimFrom(w.aux[i], w.pos[i]);
            w.scale[i] = 0.0f;
        }
        for (int j = 0; j < 16; ++j) {
            const int o = 100 + j;
            // Orbs are scattered in whole steps of st around the target, about 16 st either way.
            const float x = static_cast<float>(KitRandom(32) - 16) * t;
            const float y = static_cast<float>(KitRandom(32) - 16) * t;
            w.pos[o] = {tc.x + x, tc.y + y};
            w.alpha[o] = w.scale[o] = 0.0f;
            // Orb j starts on phase-2 count 5j, which runs from 0 to 75.
            w.work_b[o] = static_cast<float>(5 * j);
            w.work_c[o] = 8.0f;
            w.work_d[o] = 0.0f;
        }
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {
        const int n = ++w.frame;
        if (n == 1) PlaySe(41);
        for (int i = 0; i < 16; ++i) {
            if (!(w.work_d[i] < static_cast<float>(n))) continue;
            // State 0 grows 0.2 a call up to 2, which takes 10 calls, and then moves to state 1.
            if (w.work_c[i] == 0.0f) {
                w.scale[i] += 0.2f;
                if (w.scale[i] > 2.0f) {
                    w.scale[i] = 2.0f;
                    w.work_c[i] = 1.0f;
                }
            } else {  // it shrinks into the target
                // With work_c at 2, DrawLaserPillars pivots the streak on its other end; with pos
                // snapped to the target, the streak withdraws into the target as it shrinks.
                w.work_c[i] = 2.0f;
                w.pos[i] = w.aux[i];
                w.scale[i] -= 0.2f;
                // Once the streak is empty it drops to state 1, so the next call takes this branch
                // again and clamps it back to 0.
                if (w.scale[i] < 0.0f) {
                    w.scale[i] = 0.0f;
                    w.work_c[i] = 1.0f;
                }
            }
        }
        // The darkening tint reaches 64 after 16 calls and holds there.
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        // Phase 1 ends on count 60; the last streak has grown and shrunk by count 52.
        if (n == 60) {
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    }
    case 2: {
        const int c = w.frame;
        if (c >= 180) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        for (int o = 100; o < 116; ++o) {
            const float start = w.work_b[o];
            if (static_cast<float>(c) == start) se.Play(110);
            if (static_cast<float>(c) < start) continue;
            // Scale grows 1/8 a call, and alpha rises 255/8 a call only while scale is at most 1,
            // which covers the first 8 calls.
            w.scale[o] += 1.0f / 8.0f;
            if (w.scale[o] <= 1.0f) w.alpha[o] = std::min(w.alpha[o] + 255.0f / 8.0f, 255.0f);
            // Past scale 8, that is on the 65th call after its start, the orb fades and triggers
            // the hit once; orb 0 does this on count 64 and orb 15 on count 139, both within phase
            // 2's 180.
            if (w.scale[o] > 8.0f) {
                FadeToZero(&w.alpha[o], 255.0f / 8.0f);
                if (w.work_d[o] == 0.0f) {
                    w.work_d[o] = 1.0f;
                    se.Play(68);
                    d.target->pose = 2;
                }
            }
        }
        w.frame = c + 1;
        return 1;
    }
    case 3:
        // The first closing call hides all the orbs at once; after that the tint fades 4 a call.
        if (w.frame++ == 0)
            for (int o = 100; o < 116; ++o) w.alpha[o] = 0.0f;
        StepFadeToEnd(&w.alpha[kSlotTint], 4.0f, side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx712DrawFront(int) {
    BeginEffectDraw();
    DrawLaserPillars(13, 16, 1.0f, false, false);  // streaks, drawn whatever their alpha
    const int orb = SkillGrSheetCell(kSheetOodama2, kIllusionCell);
    for (int o = 100; o < 116; ++o) DrawSlotRotated(o, orb, 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 713: a water mirror on a magic circle fires four sweeping beams ----

namespace {
// Phase 3's call: the mirror fades 8.5 a call, then the circle closes 3 su a call.
void StepMirrorClosing(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The pose returns to idle on the first closing call.
    if (w.frame++ == 0) d.user->pose = 0;
    // The mirror needs 30 calls at 8.5 a call to fade from 255; only then does the circle close,
    // taking 11 more calls from 32 su.
    w.alpha[kSlotCircle] -= 8.5f;
    if (w.alpha[kSlotCircle] > 0.0f) return;
    w.alpha[kSlotCircle] = 0.0f;
    w.scale[kSlotCircle] -= 3.0f * d.su();
    if (w.scale[kSlotCircle] > 0.0f) return;
    w.scale[kSlotCircle] = 0.0f;
    w.phase = 4;
}
}  // namespace

int SkillFx713Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 p = FrontOfUser(d);
        const float aim = AimFrom(p, d.T());
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = p;
            // The four beams fan around the aim at −3π/32, −π/32, π/32 and 3π/32, each π/16 from
            // the next.
            const float a = static_cast<float>(aim - 3 * kPi / 32 + i * kPi / 16);
            // Far ends lie 960 out along each beam; phase 2 then changes only their y.
            const Vec2 far = VectorFromAngle(a, 960.0f);
            w.pos[4 + i] = {p.x + far.x, p.y + far.y};
            w.angle[i] = AimFrom(w.pos[i], w.pos[4 + i]);
            w.scale[i] = 0.0f;
        }
        PlaceClosedCircle(p);
        w.alpha[kSlotCircle] = 0.0f;
        w.work_c[kSlotCircle] = 45.0f;  // the mirror stays square to the screen
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {
        const int n = ++w.frame;
        if (n == 1) d.user->pose = 1;
        // The circle is full by count 11; from count 16 it is pinned full while the mirror fades
        // in at 8.5 a call, reaching 255 after 30 calls.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 3.0f * s, 32.0f * s);
        if (n >= 16) {
            if (n == 16) PlaySe(108);
            w.scale[kSlotCircle] = 32.0f * s;
            w.alpha[kSlotCircle] += 8.5f;
            if (w.alpha[kSlotCircle] >= 255.0f) {
                w.alpha[kSlotCircle] = 255.0f;
                w.frame = 0;
                w.phase = 2;
            }
        }
        return 1;
    }
    case 2: {
        const int n = ++w.frame;
        // Phase 2 covers counts 1 to 89; count 90 enters phase 3 and runs its first call at once.
        if (n >= 90) {
            w.frame = 0;
            w.phase = 3;
            StepMirrorClosing(d);
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            // Each far end swings 256 either way of its origin's y at 3n degrees, with the beams
            // 90° apart; for example, at n = 30 beam 0 is at +256 and beam 2 at −256.
            w.pos[4 + i].y = static_cast<float>(w.pos[i].y + 256.0 * std::sin((90 * i + 3 * n) * kPi / 180));
            w.angle[i] = AimFrom(w.pos[i], w.pos[4 + i]);
        }
        if (n == 1) PlaySe(82);
        if (n == 10) d.target->pose = 2;
        for (int i = 0; i < 4; ++i) {
            // The half-width grows 4 a call to 20 in 5 calls and holds through count 79; from
            // count 80 it narrows 2 a call and is gone at 89.
            if (n <= 59) w.scale[i] = std::min(w.scale[i] + 4.0f, 20.0f);
            if (n >= 80) FadeToZero(&w.scale[i], 2.0f);
        }
        return 1;
    }
    case 3:
        StepMirrorClosing(d);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx713DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, {kSheetMgc5, kIllusionCell}, false);
    const int mirror = TruncOpacity(w.alpha[kSlotCircle]);
    // The mirror is drawn over the same standing circle slot at blend 17, using the mirror's own
    // opacity.
    if (mirror > 0) DrawMagicCircle(kSlotCircle, CircleShape::kStanding, mizukagami_handle[0], 17, mirror);
    KitSetBlendMode(18, 255);
    const int beam = SkillGrSheetCell(kSheetLaser, 2);
    for (int i = 0; i < 4; ++i) {
        const float half = w.scale[i];
        const double a = w.angle[i];
        // These offsets lie along the perpendicular to the beam at distance w.scale, so the quad
        // runs from p to q and is 2 × scale wide.
        const float mx = static_cast<float>(half * std::cos(a - kPi / 2)), my = static_cast<float>(half * std::sin(a - kPi / 2));
        const float nx = static_cast<float>(half * std::cos(a + kPi / 2)), ny = static_cast<float>(half * std::sin(a + kPi / 2));
        const Vec2 p = w.pos[i], q = w.pos[4 + i];
        KitDrawImageQuadF(p.x + mx, p.y + my, q.x + mx, q.y + my, q.x + nx, q.y + ny, p.x + nx, p.y + ny, beam, 1);
    }
    EndEffectDraw();
}

void SkillFx713Load() { QueueOwnImage(mizukagami_handle, "mizukagami.png", {}); }
void SkillFx713Unload() { DeleteOwnImage(mizukagami_handle); }

// ---- 714: orbs spiral down onto the ground line and raise light pillars ----

int SkillFx714Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 tc = d.T();
        // The orbit centre starts 48 st above the target, and aux keeps that start for the sink
        // step.
        w.pos[kCentre] = w.aux[kCentre] = {tc.x, tc.y - 48.0f * d.st()};
        w.work_a[kCentre] = w.work_b[kCentre] = 0.0f;
        for (int i = 0; i < 8; ++i) {
            // work_b holds the cell number plus one; the draw subtracts the 1.
            w.work_b[i] = static_cast<float>(KitRandom(14) + 1);
            // The start angle is random in steps of π/16, and vel.y is the orb's own angular step
            // per call, in steps of π/256.
            w.work_a[i] = static_cast<float>(KitRandom(31) * kPi / 16);
            // vel.x is the orbit radius, 16 × (random + 8), and it shrinks 4 a call once the orb
            // has begun.
            w.vel[i].x = static_cast<float>(16 * (KitRandom(7) + 8));
            w.vel[i].y = static_cast<float>(KitRandom(7) * kPi / 256);
            w.scale[i] = 0.0f;
            w.alpha[i] = 255.0f;
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        d.target->flash1_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
        d.target->flash1_opacity = 0.0f;
        w.pos[kSlotCircle] = {480.0f, 360.0f};  // only times the phases; never drawn
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        // The start call also serves as the opening's first call.
        StepWideOpening(d);
        return 1;
    }
    const int stage = WideCircleStage(d);
    if (stage >= 0) return stage;
    const int n = w.frame;
    w.work_c[kSlotCircle] += 1.0f;
    // The shared orbit angle adds π/128 a call on top of each orb's own angle.
    w.work_a[kCentre] = static_cast<float>(w.work_a[kCentre] + kPi / 128);
    if (n == 1) PlaySe(94);
    SeOncePerCall se;
    // Each sink step lowers the centre by 1/384 of the starting height above kGround.
    const float sink = (kGround - w.aux[kCentre].y) / 384.0f;
    for (int i = 0; i < 8; ++i) {
        w.work_a[i] += w.vel[i].y;
        const float v = w.work_a[i] + w.work_a[kCentre];
        // Each orb tilts up to π/4 either side of −π/2 as it goes round.
        w.angle[i] = static_cast<float>(kPi / 4 * std::sin(v) - kPi / 2);
        const float r = w.vel[i].x;
        // The orbit is flattened to a quarter of its height: radius r along x and r/4 along y.
        w.pos[i] = {static_cast<float>(w.pos[kCentre].x + r * std::cos(v)),
                    static_cast<float>(w.pos[kCentre].y + r * std::sin(v) / 4)};
        switch (static_cast<int>(w.work_c[i])) {
        case 0:
            // State 0 swells 0.2 a call up to 4, which takes 20 calls, and falls through, so it
            // also shrinks the radius and sinks the centre.
            w.scale[i] += 0.2f;
            if (w.scale[i] > 4.0f) {
                w.scale[i] = 4.0f;
                w.work_c[i] = 1.0f;
            }
            [[fallthrough]];
        case 1:
            FadeToZero(&w.vel[i].x, 4.0f);
            // The centre is shared, so each orb in state 0 or 1 moves it one step; with all 8 orbs
            // there, it moves 8 steps a call.
            w.pos[kCentre].y += sink;
            if (w.pos[kCentre].y > kGround) {
                w.pos[kCentre].y = kGround;
                w.work_c[i] = 2.0f;
            }
            break;
        case 2:
            FadeToZero(&w.vel[i].x, 4.0f);
            // work_d is the pillar's length; the sound plays on the step it starts, and it grows
            // 0.2 a call to 4 in 20 calls before the target is hit.
            if (w.work_d[i] == 0.0f) se.Play(95);
            w.work_d[i] += 0.2f;
            if (w.work_d[i] > 4.0f) {
                w.work_d[i] = 4.0f;
                d.target->pose = 2;
                w.work_c[i] = 3.0f;
            }
            break;
        case 3: {
            // work_b[kCentre] counts state-3 steps from all orbs together; the step that finds it
            // past 384 sends its orb to state 4.
            const float before = w.work_b[kCentre];
            w.work_b[kCentre] += 1.0f;
            if (before > 384.0f) w.work_c[i] = 4.0f;
            break;
        }
        case 4:
            FadeToZero(&w.vel[i].x, 4.0f);
            // The orb fades 4 a call, so from 255 it takes 64 calls.
            w.alpha[i] -= 4.0f;
            if (w.alpha[i] < 0.0f) {
                w.alpha[i] = 0.0f;
                w.frame = 1024;  // the next call ends phase 2
            }
            FadeToZero(&w.work_d[i], 0.1f);
            break;
        default:
            break;
        }
    }
    return 1;
}

void SkillFx714DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < 8; ++i) {
        if (!(w.alpha[i] > 0.0f && w.scale[i] > 0.0f)) continue;
        // The laser and tyuudama cells are both chosen by work_b minus 1.
        const int cell = static_cast<int>(w.work_b[i]) - 1;
        KitSetBlendMode(18, 255);
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 5.0f, 5.0f, 8.0, w.work_d[i], w.angle[i],
                                 SkillGrSheetCell(kSheetLaser, cell), 1, 0);
        DrawSlotAtOpacity(i, SkillGrSheetCell(kSheetTyuudama, cell), 18, TruncOpacity(w.alpha[i]), 0.0f, 0);
    }
    EndEffectDraw();
}

// ---- 715: thirty-two projectiles over a pink screen ----

int SkillFx715Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 p = FrontOfUser(d);
        const float aim = AimFrom(p, d.T());
        for (int i = 0; i < 32; ++i) {
            w.pos[i] = p;
            // Each heading strays randomly from the aim in quarter-degree steps scaled by st;
            // shots fly 46 a call.
            const float heading = static_cast<float>(aim + (KitRandom(20) - 10) * 0.25 * (kPi / 180) * d.st());
            w.vel[i] = VectorFromAngle(heading, 46.0f);
            w.angle[i] = static_cast<float>(d.dir * kPi / 2);
            w.scale[i] = static_cast<float>(KitRandom(10) + 1);
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(5 * i);
            w.work_d[i] = KitRandom(1) == 1 ? 3.0f : 2.0f;  // tyuudama cell work_d - 1
            w.work_f[i] = w.work_d[i] - 2.0f;                // the same cell for the shared layer
            w.work_c[i] = 0.0f;
        }
        PlaceClosedCircle(p);
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepOpening(d);
        // The tint rises 2 a call, so phase 1 lasts 32 calls, well after the circle is full on
        // call 11.
        w.alpha[kSlotTint] += 2.0f;
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        if (w.frame >= 180) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        const float n = static_cast<float>(w.frame);
        for (int i = 0; i < 32; ++i) {
            if (n >= w.work_b[i]) {
                // Only a projectile whose start comes on this very count shows; one released late by a
                // hit flies on unseen.
                if (n == w.work_b[i]) {
                    w.alpha[i] = 255.0f;
                    se.Play(71);
                }
                // A shot moves only until it has hit, which sets work_c.
                if (w.work_c[i] == 0.0f) StepSlot(i);
            }
            if (HitOnce(i, &w.work_c[i], d, se) && i + 1 < 32) w.work_b[i + 1] = 1.0f;
            // A shot that has hit fades 16 a call.
            if (w.work_c[i] != 0.0f) FadeToZero(&w.alpha[i], 16.0f);
        }
        // When all 32 shots are hidden the count jumps to 255, so the next call (255 ≥ 180) enters
        // phase 3.
        w.frame = AllSlotsHidden(32) ? 255 : w.frame + 1;
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        FadeToZero(&w.scale[kSlotCircle], 3.0f * d.su());
        // While the tint fades 4 a call, the circle closes 3 su a call; once StepFadeToEnd returns
        // true, the circle and the shots are cleared.
        if (StepFadeToEnd(&w.alpha[kSlotTint], 4.0f, side)) {
            w.scale[kSlotCircle] = 0.0f;
            for (int i = 0; i < 32; ++i) w.alpha[i] = 0.0f;
        }
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx715DrawFront(int side) {
    FxCircleWispsDraw(side, {kSheetMgc6, kIllusionCell}, {kSheetTyuudama, 1}, 32);
}

// ---- 716: five dark orbs around the target burst into rays ----

namespace {
// Ray j of orb k takes slots 5 to 44, after the orbs in 0 to 4; for example, RayOf(4, 7) = 44.
constexpr int RayOf(int k, int j) { return 5 + 8 * k + j; }
}  // namespace

int SkillFx716Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 tc = d.T();
        const float t = d.st();
        for (int k = 0; k < 5; ++k) {
            // The five orbs sit 2π/5 apart around the target, 32 st out, with the first at −π/2.
            const double a = k * 2 * kPi / 5 - kPi / 2;
            w.pos[k] = {static_cast<float>(tc.x + 32.0f * t * std::cos(a)), static_cast<float>(tc.y + 32.0f * t * std::sin(a))};
            w.scale[k] = 4.0f;
            w.alpha[k] = 0.0f;
            // The orbs' start counts are 33, 37, 41, 45 and 49.
            w.work_b[k] = static_cast<float>(4 * k + 33);
            w.work_c[k] = 0.0f;
            for (int j = 0; j < 8; ++j) {
                const int r = RayOf(k, j);
                w.pos[r] = w.pos[k];
                // Each orb has eight rays π/4 apart, and each ray has a velocity of 8 along its
                // angle.
                w.work_a[r] = w.angle[r] = static_cast<float>(j * kPi / 4);
                w.vel[r] = VectorFromAngle(w.work_a[r], 8.0f);
                w.scale[r] = w.alpha[r] = 0.0f;
            }
        }
        // The backdrop burst starts at full opacity with scale 0, and it grows 1 a call until all
        // the orbs are finished.
        w.pos[kCentre] = {480.0f, 360.0f};
        w.scale[kCentre] = 0.0f;
        w.alpha[kCentre] = 255.0f;
        d.target->flash1_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
        d.target->flash1_opacity = 0.0f;
        PlaceClosedCircle({480.0f, 360.0f});
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        StepWideOpening(d);
        return 1;
    }
    const int stage = WideCircleStage(d);
    if (stage >= 0) return stage;
    const int n = w.frame;
    w.work_c[kSlotCircle] += 1.0f;
    if (n == 1) PlaySe(93);
    SeOncePerCall se;
    bool finished = true;
    for (int k = 0; k < 5; ++k) {
        // An orb counts only once n passes its start, so orb 0 reaches 64 on n = 97 and orb 4 on n
        // = 113.
        if (static_cast<float>(n) > w.work_b[k]) w.work_c[k] += 1.0f;
        const float count = w.work_c[k];
        if (count >= 64.0f) {
            // Only the first burst call finds alpha at 255; after that it drops 32 a call, so the
            // hit and the sound come once per orb.
            if (w.alpha[k] == 255.0f) {
                d.target->pose = 2;
                se.Play(82);
            }
            FadeToZero(&w.alpha[k], 32.0f);
            for (int j = 0; j < 8; ++j) {
                const int r = RayOf(k, j);
                StepSlot(r);
                w.scale[r] = std::min(w.scale[r] + 0.2f, 2.0f);
                // The rays stay fully lit while their orb fades over 8 calls, then fade 8 a call
                // over 32 more.
                if (w.alpha[k] > 0.0f) {
                    w.alpha[r] = 255.0f;
                } else {
                    FadeToZero(&w.alpha[r], 8.0f);
                }
            }
        } else if (count >= 5.0f) {
            w.alpha[k] = std::min(w.alpha[k] + 16.0f, 255.0f);
        }
        // The effect counts as finished only when every orb has burst and faded out.
        finished = finished && count >= 64.0f && w.alpha[k] == 0.0f;
    }
    const float overlay = d.target->flash1_opacity;  // the record is packed: copied, then stored
    if (finished) {
        // The backdrop then fades 4 a call, taking 64 calls, and the overlay falls 4 a call
        // alongside it.
        w.alpha[kCentre] -= 4.0f;
        d.target->flash1_opacity = std::max(overlay - 4.0f, 0.0f);
        if (w.alpha[kCentre] < 0.0f) {
            w.alpha[kCentre] = 0.0f;
            w.frame = 1024;  // the next call ends phase 2
        }
    } else {
        w.scale[kCentre] += 1.0f;
        // Until then the overlay grows 8 a call, capped at 255.
        d.target->flash1_opacity = std::min(overlay + 8.0f, 255.0f);
    }
    return 1;
}

void SkillFx716DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, {kSheetMgc6, kIllusionCell}, false);
    // The backdrop burst is drawn behind the figures with beam-end cell 10 at blend 18, at the
    // centre slot's opacity.
    DrawSlotAtOpacity(kCentre, SkillGrSheetCell(kSheetBeamEnd, 10), 18, TruncOpacity(w.alpha[kCentre]), 0.0f, 0);
    EndEffectDraw();
}

void SkillFx716DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int orb = SkillGrSheetCell(kSheetOodama, 5), ray = SkillGrSheetCell(kSheetLaser, 5);
    for (int k = 0; k < 5; ++k) {
        if (w.alpha[k] > 0.0f) {
            KitSetBlendMode(19, TruncOpacity(w.alpha[k]));
            const int flip = (static_cast<int>(w.work_c[k]) / 8) % 2;  // it flickers every 8 counts
            if (w.scale[k] > 0.0f) KitDrawImageRotatedF(w.pos[k].x, w.pos[k].y, w.scale[k], 0.0, orb, 1, flip);
        }
        for (int j = 0; j < 8; ++j) {
            const int r = RayOf(k, j);
            const int a = TruncOpacity(w.alpha[r]);
            if (a < 1) continue;
            KitSetBlendMode(19, a);
            // Each ray pivots on its root at cell point (0, 5), so it grows outward from the orb.
            KitDrawImagePivotF(w.pos[r].x, w.pos[r].y, 0.0f, 5.0f, w.scale[r], w.angle[r], ray, 1, 0);
        }
    }
    EndEffectDraw();
}

namespace {
// Columns: skill, update, back layer, front layer, load, unload. 711 loads through 701's load
// because its front layer is 701's star layer, while 712 and 715 use shared tint back layers.
constexpr SkillGrRow kRows[] = {
    {709, SkillFx709Update, nullptr, SkillFx709DrawFront, nullptr, nullptr},
    {710, SkillFx710Update, nullptr, FxSpriteListDrawFront710, nullptr, nullptr},
    {711, SkillFx711Update, nullptr, SkillFx711DrawFront, SkillFx701Load, nullptr},
    {712, SkillFx712Update, FxScreenTintDrawBack47, SkillFx712DrawFront, nullptr, nullptr},
    {713, SkillFx713Update, nullptr, SkillFx713DrawFront, SkillFx713Load, SkillFx713Unload},
    {714, SkillFx714Update, nullptr, SkillFx714DrawFront, nullptr, nullptr},
    {715, SkillFx715Update, FxScreenTintDrawBack703, SkillFx715DrawFront, nullptr, nullptr},
    {716, SkillFx716Update, SkillFx716DrawBack, SkillFx716DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> IllusionEffects709To716() { return kRows; }
