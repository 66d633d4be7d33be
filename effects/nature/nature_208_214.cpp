// The nature effects 208-214 (see nature_208_214.h).
#include "effects/nature/nature_208_214.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/light/light_451_457.h"
#include "effects/nature/nature_215_224.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Sixteen equal steps of this size take an alpha from 255 to 0, so 209's closing fade lasts 16
// calls.
constexpr float kFade16 = 255.0f / 16.0f;  // 15.9375
// Ghost k follows flower k: it copies the flower's position on each step of flight, so it is drawn
// on top of the flower.
constexpr int kGhost = 100;                // 210's ghosts: slots 100-105
constexpr int kBeams = 7;                  // 212's beams 0-6, their far ends 7-13
constexpr int kStormSecond = 1002;         // 209's second storm copy, 880 px below the first

// Image handles, queued in each effect's Load and released in its Unload. 212 also draws from
// hanadan.
int sakurafubuki[1];
int hanadan[4];

// 209's two storm copies rise together.
void RaiseStorm(float dy) {
    SkillGrWork& w = skill_gr_work;
    // Only y changes, so both copies stay at x 480 and keep their 880 px gap.
    w.pos[kSlotTint].y += dy;
    w.pos[kStormSecond].y += dy;
}

}  // namespace

// ---- 209: a storm of cherry petals rises over the field while petals circle its centre ----

int SkillFx209Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Each call advances one step. The call returns 1 while running and 0 from phase 4 on; any
    // other phase value returns 1 and does nothing.
    switch (w.phase) {
    case 0:
        // Resets petal slots 0-15 to the start of the ellipse for this side. Their delays are 10
        // calls apart.
        SetUpCirclingPetals(side);
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.pos[kStormSecond] = {480.0f, 1158.0f};
        // Only phase 1 reads this velocity, through RaiseStorm. Phases 2 and 3 pass -4 directly.
        w.vel[kSlotTint] = {0.0f, -4.0f};
        w.scale[kSlotTint] = 4.0f;
        // The storm starts invisible and gains 255/32 per call, so it is fully opaque on the 32nd
        // call of phase 1.
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // Frame is only counted here so that the user's pose is set on the first call of the
        // phase.
        if (++w.frame == 1) d.user->pose = 1;
        RaiseStorm(w.vel[kSlotTint].y);
        w.alpha[kSlotTint] += 255.0f / 32.0f;
        if (w.alpha[kSlotTint] >= 255.0f) {
            w.alpha[kSlotTint] = 255.0f;
            PlaySe(149);
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // Phase 2 runs 90 steps, frames 0-89. The 91st call only moves to phase 3 and does not
        // step the petals.
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        RaiseStorm(-4.0f);
        StepCirclingPetals(w.frame, d.dir);  // petals 0-8 start on frames 0-80; 9-15 never
        w.frame += 1;
        return 1;
    case 3:
        // For 16 calls the storm keeps rising while it and the 16 petals lose 255/16 each call.
        // The 17th call sets all of them to exactly 0 and ends the effect.
        if (w.frame < 16) {
            RaiseStorm(-4.0f);
            FadeToZero(&w.alpha[kSlotTint], kFade16);
            for (int i = 0; i < 16; ++i) FadeToZero(&w.alpha[i], kFade16);
            w.frame += 1;
            return 1;
        }
        for (int i = 0; i < 16; ++i) w.alpha[i] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Both storm copies at the storm's one opacity, then the petals behind the dolls (flag 1).
void SkillFx209DrawBack(int side) {
    FxBackdropCopies(side, FxImage{0, 0, sakurafubuki, 1}, 2, 17, false);
    BeginEffectDraw();
    DrawSpriteRow(side, {{kSheetHanabira, 3}, 16, FxTest::kAlpha, FxGate::kWorkBIs1, false, false, 17,
                         FxCellOffset::kWorkF});
    EndEffectDraw();
}

void SkillFx209Load() { QueueOwnImage(sakurafubuki, "sakurafubuki.png", {0, 0, 0, 0, 0}); }
void SkillFx209Unload() { DeleteOwnImage(sakurafubuki); }

// ---- 210: six flowers bloom round the user and shoot at the target one after another ----

int SkillFx210Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // Each flower sits 256 px from d.U(). Flower 0 is at angle -π/2, and the others follow π/3
        // apart, turning the way d.dir gives.
        const Vec2 u = d.U();
        for (int k = 0; k < 6; ++k) {
            w.work_b[k] = 256.0f;
            w.work_a[k] = static_cast<float>(-kPi / 2 + k * kPi / 3 * d.dir);
            // The aim point is taken once, now, so a flower flies at where d.T() was in phase 0,
            // not where it is at launch.
            w.aux[k] = d.T();
            // This is the launch delay in phase 2 frames: flowers 0-5 start moving on frames 0,
            // 10, 20, 30, 40 and 50.
            w.work_c[k] = static_cast<float>(10 * k);
            // This velocity is only used to place the flower. It is replaced by the aimed one at
            // launch.
            w.vel[k] = VectorFromAngle(w.work_a[k], 256.0f);
            w.pos[k] = {u.x + w.vel[k].x, u.y + w.vel[k].y};
            w.pos[kGhost + k] = w.pos[k];
            w.scale[k] = w.scale[kGhost + k] = 4.0f;
            w.alpha[k] = w.alpha[kGhost + k] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {
        const int f = w.frame;
        if (f == 0) {
            PlaySe(149);
            d.user->pose = 1;
        }
        for (int k = 0; k < 6; ++k) {
            // Flowers fade in on calls 1-31 and ghosts on calls 32-63, each gaining 7 per call.
            // Flowers reach 217 and ghosts 224 before launch sets both to 255. Frame 0 adds
            // nothing.
            float& faded_in = f < 32 ? w.alpha[k] : w.alpha[kGhost + k];
            if (f >= 1) faded_in = std::min(faded_in + 7.0f, 255.0f);
        }
        // Phase 1 lasts 64 calls. The 64th call also launches the flowers.
        if (++w.frame < 64) return 1;
        for (int k = 0; k < 6; ++k) {  // launch: each flower aims at the target's centre of phase 0
            w.alpha[k] = w.alpha[kGhost + k] = 255.0f;
            w.work_a[k] = AimFrom(w.pos[k], w.aux[k]);
            // Every flower moves 32 px a call along its own aim line.
            w.vel[k] = {32.0f * std::cos(w.work_a[k]), 32.0f * std::sin(w.work_a[k])};
        }
        w.frame = 0;
        w.phase = 2;
        return 1;
    }
    case 2: {
        // A hard cap of 240 calls ends the flight even if some flowers never touch the target.
        if (w.frame >= 240) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        bool any_shown = false;
        for (int k = 0; k < 6; ++k) {
            // A flower moves only once its delay has passed and while it is visible. Hitting sets
            // its alpha to 0, which stops it for good.
            if (w.work_c[k] <= static_cast<float>(w.frame) && w.alpha[k] > 0.0f) {
                StepSlot(k);
                if (IsNearDoll(*d.target, w.pos[k].x, w.pos[k].y, 0.0)) {
                    // The hit sound goes through one SeOncePerCall shared by all six flowers in
                    // this call.
                    se.Play(68);
                    w.alpha[k] = w.alpha[kGhost + k] = 0.0f;
                    d.target->pose = 2;
                }
                // After a hit the ghost stays where the flower vanished, at alpha 0.
                w.pos[kGhost + k] = w.pos[k];
            }
            // Flowers not yet launched still have alpha 255, so this stays true until all six have
            // hit.
            any_shown = any_shown || w.alpha[k] > 0.0f;
        }
        if (!any_shown) {  // the last flower has hit: phase 3 at frame 1, one call long
            w.frame = 0;
            w.phase = 3;
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        // After the 240-call cap, phase 3 starts at frame 0. That call clears flowers 0-4 and
        // their ghosts, and the next call resets the pose and ends. Reached from the last hit, it
        // starts at frame 1 and ends at once.
        if (w.frame == 0) {
            for (int k = 0; k < 5; ++k) w.alpha[k] = w.alpha[kGhost + k] = 0.0f;
        } else {
            d.user->pose = 0;
            w.phase = 4;
        }
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Each flower is drawn with hanadan's image and its ghost with tyuudama cell 3, both at blend 18,
// with the ghost after the flower.
void SkillFx210DrawFront(int) {
    BeginEffectDraw();
    const int flower = FxImageHandle(FxImage{0, 0, hanadan, 4});
    const int ghost = SkillGrSheetCell(kSheetTyuudama, 3);
    for (int k = 0; k < 6; ++k) {
        DrawSlotRotated(k, flower, 18, 0.0f, 0);
        DrawSlotRotated(kGhost + k, ghost, 18, 0.0f, 0);
    }
    EndEffectDraw();
}

void SkillFx210Load() { QueueOwnImage(hanadan, "hanadan.png", {4, 2, 2, 58, 58}); }
void SkillFx210Unload() { DeleteOwnImage(hanadan); }

// ---- 211: a green tint and a stream of petals from behind the user through the target ----

int PetalStreamUpdate(int side, bool sheet_rows, bool user_acts) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float st = d.st();
        const float x = d.U().x - 160.0f * d.dir;
        const float ty = d.T().y;
        for (int i = 0; i < 16; ++i) {
            w.pos[i] = {x, ty + 4.0f * st * static_cast<float>(KitRandom(20) - 10)};
            w.scale[i] = 4.0f;
            // This is a random multiple of π/18 for the petal's turn.
            w.angle[i] = static_cast<float>(KitRandom(18) * kPi / 18);
            w.vel[i] = {32.0f * d.dir, 0.0f};
            // Petal i starts on frame 4i of phase 2, so petal 15 starts on frame 60 and then has
            // 59 calls to fly.
            w.work_b[i] = static_cast<float>(4 * i);
            w.work_c[i] = w.work_d[i] = w.work_f[i] = w.alpha[i] = 0.0f;
            if (sheet_rows) {
                const int row = 3 * KitRandom(1);
                w.work_e[i] = static_cast<float>(row == 3 ? 6 : row);  // sheet row 0 or 2
            }
        }
        // The tint starts at 0. Phase 1 adds 6.375 per call, and 16 × 6.375 = 102, which is the
        // cap.
        w.alpha[kSlotTint] = 0.0f;
        PlaySe(149);
        if (user_acts) d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame >= 16) {
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 6.375f, 102.0f);
        w.frame += 1;
        return 1;
    case 2: {
        if (w.frame >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 16; ++i) {
            if (w.work_b[i] > f) continue;
            // On its start frame the petal becomes fully opaque. Both values are whole numbers, so
            // the float equality is exact.
            if (w.work_b[i] == f) w.alpha[i] = 255.0f;
            StepSlot(i);
            StepCellTick(&w.work_d[i], &w.work_f[i], 4, 3, true);
            HitOnce(i, &w.work_c[i], d, se);  // the petals fly on through the target
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        // Once the tint's fade-out reports it has ended, the petals are hidden as well.
        if (StepFadeToEnd(&w.alpha[kSlotTint], 6.375f, side))
            for (int i = 0; i < 16; ++i) w.alpha[i] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

int SkillFx211Update(int side) { return PetalStreamUpdate(side, false, true); }

// ---- 212: a flower circle at the user's front and seven coloured beams sweeping the field ----

namespace {

// One step of 212's closing: the circle by 3 s, the glow by s/32; true once the circle has closed.
void Step212Closing(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const float s = d.su();
    // The frame was zeroed on entry to phase 3, so the first closing call resets the user's pose.
    if (++w.frame == 1) d.user->pose = 0;
    w.work_c[kSlotCircle] += 1.0f;
    // The circle enters closing at 32 s, so at 3 s a call it reaches 0 or below on the 11th call
    // (32/3 ≈ 10.7).
    w.scale[kSlotCircle] -= 3.0f * s;
    FadeToZero(&w.scale[kSlotTint], s / 32.0f);
    if (w.scale[kSlotCircle] <= 0.0f) {
        w.scale[kSlotCircle] = 0.0f;
        w.phase = 4;
    }
}

}  // namespace

int SkillFx212Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    if (w.phase == 0) {
        const Vec2 front = PlaceFrontCircle(d);
        const float theta = AimFrom(front, d.T());
        // Colours are stored as cell + 1, and the draw subtracts 1 again.
        constexpr float kColours[kBeams] = {2, 13, 8, 7, 4, 3, 12};  // laser cell + 1
        for (int b = 0; b < kBeams; ++b) {
            w.pos[b] = front;
            // Seven beams fan out π/16 apart, from θ - 3π/32 (beam 0) to θ + 9π/32 (beam 6).
            w.work_a[b] = static_cast<float>(theta - 3 * kPi / 32 + b * kPi / 16);
            // Each far end starts 960 px from the front circle along the beam's own angle. Its
            // angle is then recomputed from the points.
            const Vec2 reach = VectorFromAngle(w.work_a[b], 960.0f);
            w.pos[kBeams + b] = {front.x + reach.x, front.y + reach.y};
            w.angle[b] = AimFrom(w.pos[b], w.pos[kBeams + b]);
            // Beam width starts at 0 and only grows in phase 2.
            w.scale[b] = 0.0f;
            w.work_b[b] = kColours[b];
        }
        w.scale[kSlotTint] = 0.0f;
        w.pos[kSlotTint] = front;
        w.alpha[kSlotTint] = 255.0f;
        w.frame = 0;
        w.phase = 1;  // and the first step of phase 1 at once
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        // The glow grows by s/32 per call and is capped at s/2, so it is full after 16 calls.
        w.scale[kSlotTint] = std::min(w.scale[kSlotTint] + s / 32.0f, s / 2.0f);
        // StepCircleOpen moves the phase to 2 when it ends. The circle is then set to exactly 32
        // s, which closing starts from.
        if (w.phase == 2) w.scale[kSlotCircle] = 32.0f * s;
        return 1;
    case 2: {
        // Frames count 1-89 here. On the 90th call the first closing step runs in the same call.
        const int f = ++w.frame;
        if (f >= 90) {
            w.frame = 0;
            w.phase = 3;
            Step212Closing(d);
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        for (int b = 0; b < kBeams; ++b) {  // the far ends swing 256 px, 3 degrees of phase a call
            w.pos[kBeams + b].y =
                static_cast<float>(w.pos[b].y + 256.0 * std::sin(2 * kPi * b / 7 + kPi * 3 * f / 180));
            w.angle[b] = AimFrom(w.pos[b], w.pos[kBeams + b]);
        }
        if (f == 1) PlaySe(82);
        if (f == 10) d.target->pose = 2;
        for (int b = 0; b < kBeams; ++b) {
            // Width grows by 4 per call to 20, which takes 5 calls. From frame 80 it shrinks by 2,
            // reaching 0 by frame 89 (20/2 = 10 calls).
            if (f < 60) w.scale[b] = std::min(w.scale[b] + 4.0f, 20.0f);
            if (f >= 80) FadeToZero(&w.scale[b], 2.0f);
        }
        return 1;
    }
    case 3:
        Step212Closing(d);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The circle in 210's flower, the glow, then each beam as a band of its laser cell from its start to its
// far end, half width scale, at the blend the glow left.
void SkillFx212DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{0, 0, hanadan, 4}, false);
    DrawSlotRotated(kSlotTint, SkillGrSheetCell(kSheetTyuudama, 12), 18, 0.0f, 0);
    for (int b = 0; b < kBeams; ++b) {
        const Vec2 s = w.pos[b];
        const Vec2 e = w.pos[kBeams + b];
        const Vec2 minus = VectorFromAngleD(w.scale[b], w.angle[b] - kPi / 2);
        const Vec2 plus = VectorFromAngleD(w.scale[b], w.angle[b] + kPi / 2);
        // The quad's corners go start-minus, end-minus, end-plus, start-plus, so the band is 2 ×
        // scale wide along the whole beam.
        KitDrawImageQuadF(s.x + minus.x, s.y + minus.y, e.x + minus.x, e.y + minus.y, e.x + plus.x, e.y + plus.y,
                          s.x + plus.x, s.y + plus.y,
                          SkillGrSheetCell(kSheetLaser, static_cast<int>(w.work_b[b]) - 1), 1);
    }
    EndEffectDraw();
}

// ---- 213: a white flash and three orbs shot one after another ----

int SkillFx213Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 front = PlaceFrontCircle(d);
        // The three orbs start at the target's height, 64 px below it and 64 px above it, all at
        // the front circle's x.
        const float rows[3] = {0.0f, 64.0f, -64.0f};
        for (int k = 0; k < 3; ++k) {
            w.pos[k] = {front.x, d.T().y + rows[k]};
            // They fly level at 46 px a call in d.dir. Their delays are 0, 10 and 20 in work_b.
            w.vel[k] = {46.0f * d.dir, 0.0f};
            w.angle[k] = static_cast<float>(d.dir * kPi / 2);
            w.scale[k] = 4.0f;
            w.alpha[k] = w.work_c[k] = w.work_d[k] = 0.0f;
            w.work_b[k] = static_cast<float>(10 * k);
        }
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        // The tint gains 4 per call to 64, which takes 16 calls, while the circle opens.
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        return 1;
    case 2: {
        if (w.frame >= 90) {
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        StepStoppingShots(3, 92, true, d, se);
        return 1;
    }
    case 3:
        FadeToZero(&w.alpha[kSlotTint], 4.0f);
        // The tint is forced to exactly 0 when the circle has closed.
        if (StepCircleClose(side, 3.0f * s, 0)) w.alpha[kSlotTint] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 214: flowers grown round the target fly to the user (453's animation) ----

int SkillFx214Update(int side) { return SkillFx453Update(side); }
void SkillFx214DrawBack(int) { FxTurningCircleSpriteDraw(3); }
void SkillFx214DrawFront(int) { FxGatheredOrbsDraw(3); }

// ---- registration ----

namespace {
// Each row gives an effect id, then its update, back draw, front draw, load and unload. nullptr
// marks a part the effect lacks.
constexpr SkillGrRow kRows[] = {
    {208, SkillFx208Update, nullptr, SkillFx208DrawFront, nullptr, nullptr},
    {209, SkillFx209Update, SkillFx209DrawBack, SkillFx209DrawFront, SkillFx209Load, SkillFx209Unload},
    {210, SkillFx210Update, nullptr, SkillFx210DrawFront, SkillFx210Load, SkillFx210Unload},
    {211, SkillFx211Update, FxScreenTintDrawBack204, SkillFx211DrawFront, nullptr, nullptr},
    {212, SkillFx212Update, nullptr, SkillFx212DrawFront, nullptr, nullptr},
    {213, SkillFx213Update, FxScreenTintDrawBack12, SkillFx213DrawFront, nullptr, nullptr},
    {214, SkillFx214Update, SkillFx214DrawBack, SkillFx214DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> NatureEffects208To214() { return kRows; }
