// The fire effects 116-120 (see fire_116_120.h).
#include "effects/fire/fire_116_120.h"

#include <algorithm>
#include <cmath>

#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Circle image for 116-118: cell 1 of the kSheetMgc6 sheet, drawn under the projectiles.
constexpr FxImage kCircleCell{kSheetMgc6, 1};

// A projectile that has struck fades by 16 a call, not below 0.
void FadeIfStruck(int k) {
    SkillGrWork& w = skill_gr_work;
    // A nonzero work_c marks a projectile as struck, because HitOnce is given work_c as its flag.
    // From 255 the alpha reaches 0 on the sixteenth struck call: fifteen steps leave 15, and the
    // next clamps -1 to 0.
    if (w.work_c[k] != 0.0f) w.alpha[k] = std::max(w.alpha[k] - 16.0f, 0.0f);
}

// A projectile's first contact also sends the next one (k + 1) off at once.
void StrikeAndSendNext(int k, int count, const EffectDolls& d, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    // The k + 1 < count test keeps the last projectile from writing into a slot past the volley.
    // Setting work_b[k + 1] to 1 lowers that projectile's launch frame below the current frame, so
    // its launch test passes at once instead of waiting for its staggered 10 * (k + 1).
    if (HitOnce(k, &w.work_c[k], d, se) && k + 1 < count) w.work_b[k + 1] = 1.0f;
}

void Place119(const EffectDolls& d) {
    // Eight flames a quarter turn apart, starting at pi/2, with d.dir setting the direction. For
    // example, with dir 1 and k 2 the angle is pi/2 - pi/2 = 0.
    for (int k = 0; k < 8; ++k) PlaceCirclingFlame(k, static_cast<float>(kPi / 2 - d.dir * k * kPi / 4), d);
}

void Place120(const EffectDolls& d) {
    // The two flames start half a turn apart, at 0 and at -dir * pi.
    PlaceCirclingFlame(0, 0.0f, d);
    PlaceCirclingFlame(1, static_cast<float>(-d.dir * kPi), d);
}

FxSpriteRowParams CirclingFlameRow(int slots, FxGate layer) {
    // The layer gate picks front or back flames. The offset kind names work_f, which
    // StepCirclingFlameCell advances as each flame's cell.
    return {{kSheetHinotama, 0}, slots, FxTest::kAlpha, layer, false, false, 18, FxCellOffset::kWorkF};
}

}  // namespace

// ---- 116 ----

int SkillFx116Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // Every orb starts 32 * su ahead of the user on the side it faces, at the user's height.
        const Vec2 start{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        const Vec2 t = d.T();
        for (int k = 0; k < 5; ++k) {
            // A random aim offset of (KitRandom(20) - 10) quarter-degrees, scaled by st. For
            // example, a draw of 14 with st 1 gives 4 * 0.25 = 1 degree.
            const double spread = (KitRandom(20) - 10) * d.st() * 0.25 * kPi / 180.0;
            w.pos[k] = start;
            w.work_a[k] = static_cast<float>(std::atan2(t.y - start.y, t.x - start.x) + spread);
            // The speed is fixed at 24 a call along the jittered aim.
            w.vel[k] = {24.0f * std::cos(w.work_a[k]), 24.0f * std::sin(w.work_a[k])};
            w.angle[k] = static_cast<float>(d.dir * kPi / 2);
            w.scale[k] = 4.0f;
            w.alpha[k] = 0.0f;
            // The launch frames are 0, 10, 20, 30 and 40. work_c at 0 means not yet struck.
            w.work_b[k] = static_cast<float>(10 * k);
            w.work_c[k] = 0.0f;
        }
        PlaceFrontCircle(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {  // the orbs fly one after another; each strike sends the next
        // A cap of 90 calls. The early end below jumps straight here by setting frame to 255.
        if (w.frame >= 90) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // One SeOncePerCall for the whole loop, also passed into the hit steps.
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int k = 0; k < 5; ++k) {
            if (f < w.work_b[k]) continue;
            // Only the exact launch frame lights the orb and plays sound 92.
            if (f == w.work_b[k]) {
                w.alpha[k] = 255.0f;
                se.Play(92);
            }
            // Once struck, an orb stops where it hit and only fades.
            if (w.work_c[k] == 0.0f) StepSlot(k);
            StrikeAndSendNext(k, 5, d, se);
            FadeIfStruck(k);
        }
        w.frame += 1;
        // When every orb has faded, frame 255 passes the 90 test on the next call and the circle
        // closes early.
        if (!AnySlotVisible(5)) w.frame = 255;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 32);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx116DrawFront(int side) {
    FxCircleUnderRow(side, kCircleCell,
                     {{kSheetOodama, 1}, 5, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone});
}

// ---- 117 ----

int SkillFx117Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        // The three waves fly at the target's height and 64 above and below it.
        const float heights[3] = {t.y, t.y + 64.0f, t.y - 64.0f};
        for (int k = 0; k < 3; ++k) {
            w.pos[k] = {d.U().x + 32.0f * d.su() * d.dir, heights[k]};
            // The waves travel horizontally at 46 a call in the facing direction.
            w.vel[k] = {46.0f * d.dir, 0.0f};
            w.angle[k] = static_cast<float>(d.dir * kPi / 2);
            w.scale[k] = 4.0f;
            w.alpha[k] = 0.0f;
            w.work_b[k] = static_cast<float>(10 * k);
            // work_d marks a wave as lit. work_f and work_e are its cell timer and cell.
            w.work_c[k] = w.work_d[k] = w.work_f[k] = w.work_e[k] = 0.0f;
            // Each wave owns trail slots 6 + 6k to 8 + 6k (6-8, 12-14, 18-20). They are seeded
            // with the start so the first trail draws do not use stale positions.
            for (int t6 = 0; t6 < 3; ++t6) w.pos[6 + 6 * k + t6] = w.pos[k];
        }
        PlaceFrontCircle(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    // This switch has no case for phase 1. Phases 1, 3, 4 and any other value go to
    // StepFrontCircleStages.
    case 2: {  // three waves, each leaving a trail of its last three places
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int k = 0; k < 3; ++k) {
            // The trail shifts before the wave moves, so its newest entry is where the wave stood
            // after the previous call.
            ShiftTrail(k, 6 + 6 * k);
            if (f >= w.work_b[k]) {
                if (w.work_c[k] == 0.0f) StepSlot(k);
                // Lighting keys on work_d rather than an exact frame match. So a wave whose launch
                // frame StrikeAndSendNext lowered to 1 still lights and sounds once.
                if (w.work_d[k] == 0.0f) {
                    w.work_d[k] = 1.0f;
                    w.alpha[k] = 255.0f;
                    se.Play(92);
                }
                StepCellTick(&w.work_f[k], &w.work_e[k], 4, 3, true);
            }
            StrikeAndSendNext(k, 3, d, se);
            FadeIfStruck(k);
        }
        w.frame += 1;
        if (!AnySlotVisible(3)) w.frame = 255;
        return 1;
    }
    default:
        return StepFrontCircleStages(side);
    }
}

void SkillFx117DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, kCircleCell, false);
    for (int k = 0; k < 3; ++k)
        DrawTrailedShot(k, 6 + 6 * k, side, SkillGrSheetCell(kSheetHadoudan2, 3 + static_cast<int>(w.work_e[k])));
    EndEffectDraw();
}

// ---- 118 ----

int SkillFx118Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 start{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        for (int k = 0; k < 7; ++k) {
            w.pos[k] = start;
            // The targets form a column at x 480 with y 490, 436, ..., 166, that is 490 - 54k for
            // k 0-6.
            w.aux[k] = {480.0f, 490.0f - 54.0f * k};
            const float dx = w.aux[k].x - start.x, dy = w.aux[k].y - start.y;
            w.work_b[k] = std::sqrt(dx * dx + dy * dy);
            w.work_a[k] = std::atan2(dy, dx);
            // The speed is the distance divided by 20, so frames 0 to 19 take exactly twenty steps
            // to cover it.
            const float speed = w.work_b[k] / 20.0f;
            w.vel[k] = {speed * std::cos(w.work_a[k]), speed * std::sin(w.work_a[k])};
            w.angle[k] = static_cast<float>(d.dir * kPi / 2);
            w.scale[k] = 4.0f;
            w.alpha[k] = w.work_c[k] = 0.0f;
        }
        PlaceFrontCircle(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {  // the orbs line up in a column at the centre, then sweep forward together
        if (w.frame >= 60) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        for (int k = 0; k < 7; ++k) {
            if (w.frame == 0) {
                w.alpha[k] = 255.0f;
                se.Play(92);
            }
            if (w.frame <= 19) {
                StepSlot(k);
            } else {
                // After gathering, the whole column slides 16 a call in the facing direction for
                // the remaining 40 calls.
                w.pos[k].x += 16.0f * d.dir;
            }
            // Each orb's work_c flag lets HitOnce report its strike once, however long the orb
            // overlaps the target.
            HitOnce(k, &w.work_c[k], d, se);
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 7);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx118DrawFront(int side) {
    FxCircleUnderRow(side, kCircleCell,
                     {{kSheetTyuudama, 1}, 7, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kNone});
}

// ---- 119, 120 ----

int SkillFx119Update(int side) { return CirclingFlamesUpdate(side, 8, Place119, 80, true); }
int SkillFx120Update(int side) { return CirclingFlamesUpdate(side, 2, Place120, 46, true); }

namespace {
// The flames behind the target, over slots 0-7 whatever the number of flames.
void CirclingFlamesDrawBack(int side) {
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    // The gate reads work_b, which OrbitCirclingFlame hands to StepEllipseOrbit, so this back row
    // and the front rows split the flames by that value.
    DrawSpriteRow(side, CirclingFlameRow(8, FxGate::kWorkBIs1));
    EndEffectDraw();
}
}  // namespace

void SkillFx119DrawBack(int side) { CirclingFlamesDrawBack(side); }
void SkillFx120DrawBack(int side) { CirclingFlamesDrawBack(side); }

void SkillFx119DrawFront(int side) { FxSpriteRow(side, CirclingFlameRow(8, FxGate::kWorkBIs0)); }
void SkillFx120DrawFront(int side) { FxSpriteRow(side, CirclingFlameRow(2, FxGate::kWorkBIs0)); }

// ---- registration ----

namespace {
// The columns are id, update, back draw, front draw, load and unload. Null means that stage is
// absent.
constexpr SkillGrRow kRows[] = {
    {116, SkillFx116Update, nullptr, SkillFx116DrawFront, nullptr, nullptr},
    {117, SkillFx117Update, nullptr, SkillFx117DrawFront, nullptr, nullptr},
    {118, SkillFx118Update, nullptr, SkillFx118DrawFront, nullptr, nullptr},
    {119, SkillFx119Update, SkillFx119DrawBack, SkillFx119DrawFront, nullptr, nullptr},
    {120, SkillFx120Update, SkillFx120DrawBack, SkillFx120DrawFront, nullptr, nullptr},
};
}  // namespace

// The span views a static array, so it stays valid for the program's life.
std::span<const SkillGrRow> FireEffects116To120() { return kRows; }
