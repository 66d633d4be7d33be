// The wind skills 358-363 (see wind_358_363.h): their updates, the skies' own images and the layers
// drawn over them.
#include "effects/wind/wind_358_363.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/nature/nature_208_214.h"
#include "effects/wind/wind_351_357.h"
#include "kit/gfx.h"
#include "kit/system.h"

// Filled by SkillFx360Load with the air raid's sky, which the backdrop draws for every copy.
int shinsokuairraid_handle[1] = {0};

namespace {

// Three cells of macroburst.png, picked by the burst's cell counter.
int macroburst_cells[3] = {0, 0, 0};
// The downburst's sky, one image drawn for all nine copies.
int macroburst_h_handle[1] = {0};

constexpr float kFade16 = 15.9375f;  // 255 / 16
constexpr float kFade32 = 7.96875f;  // 255 / 32

// The same 7.2-degree turn a call as in wind_351_357.cpp.
float Spun(float angle, float dir) { return static_cast<float>(angle + 0.04 * kPi * dir); }

}  // namespace

// ---- 358: swinging blades ----

int SkillFx358Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int i = 0; i < 3; ++i) {
            // Three blades 16 * st px apart across the target's centre; the outer two swap places
            // when dir is -1.
            w.pos[i] = {t.x, t.y + 16.0f * st * static_cast<float>(i - 1) * d.dir};
            w.angle[i] = static_cast<float>(kPi / 2);
            // The middle blade swings against the outer two.
            const float swing = i == 1 ? 8.0f * d.dir : -8.0f * d.dir;
            w.vel[i] = {swing, swing};
            w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            // Swing limit: work_c reverses once it is past ±16, so with steps of 8 a blade swings
            // between -24 and +24 px.
            w.work_b[i] = 16.0f;
            w.work_c[i] = 0.0f;
        }
        w.scale[kSlotCircle] = 0.0f;
        w.work_c[kSlotCircle] = 0.0f;
        // The circle lies on the ground line y 490 under the target.
        w.pos[kSlotCircle] = {t.x, 490.0f};
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 4.0f * st, 48.0f * st);
        // The sound and the hurt pose come on the call in which the opening step moves to phase 2.
        if (w.phase == 2) {
            PlaySe(81);
            d.target->pose = 2;
        }
        return 1;
    case 2:
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 3; ++i) {
            // 16 steps of 15.9375 reach 255 exactly.
            if (w.alpha[i] < 255.0f) w.alpha[i] += kFade16;
            w.pos[i].x += w.vel[i].x;
            w.work_c[i] += w.vel[i].x;
            if (w.work_c[i] > w.work_b[i] || w.work_c[i] < -w.work_b[i]) w.vel[i].x = -w.vel[i].x;
        }
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame >= 16) {
            d.user->pose = 0;
            w.alpha[kSlotCircle] = 0.0f;
            for (int i = 0; i < 3; ++i) w.alpha[i] = 0.0f;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // Shrinks 4 * st a call, clamped at 0.
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 4.0f * st, 0.0f);
        // Fades whatever wash the target shows; never raises it.
        d.target->flash1_opacity = std::max(d.target->flash1_opacity - 8.0f, 0.0f);
        w.frame += 1;
        // 16 calls take the blades from 255 to 0.
        for (int i = 0; i < 3; ++i) w.alpha[i] -= kFade16;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 359: the downburst ----

int SkillFx359Update(int side) {
    // Slots 0-3 are the gusts, kSlotMainSprite the burst at the screen's centre, and kSlotTint
    // onwards the sky copies.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    constexpr int kCopies = 9;
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 4; ++i) {  // the same on both sides
            w.pos[i] = {480.0f, 0.0f};
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Angles 45, 75, 105 and 135 degrees, all heading down from the top centre of the
            // screen.
            w.work_a[i] = static_cast<float>(kPi / 4 + i * kPi / 6);
            w.vel[i] = VectorFromAngle(w.work_a[i], 32.0f);
            w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
            w.work_b[i] = w.work_c[i] = w.work_d[i] = 0.0f;
        }
        w.pos[kSlotMainSprite] = {480.0f, 278.0f};
        w.scale[kSlotMainSprite] = 4.0f;
        w.alpha[kSlotMainSprite] = 0.0f;
        w.work_b[kSlotMainSprite] = w.work_c[kSlotMainSprite] = 0.0f;
        w.angle[kSlotMainSprite] = 0.0f;
        // Nine copies crossing at 48 px a call at the screen's middle height.
        PlaceSkyCopies(kCopies, d.dir, 48.0f, 278.0f);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // Post-increment: the user's pose is set only on the first call.
        if (w.frame++ == 0) d.user->pose = 1;
        MoveSkyCopies(kCopies);
        w.alpha[kSlotTint] += kFade32;
        // After 32 calls the tint is full and the burst shows.
        if (w.alpha[kSlotTint] >= 255.0f) {
            PlaySe(81);
            w.alpha[kSlotMainSprite] = 255.0f;
            w.alpha[kSlotTint] = 255.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        if (w.frame >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        MoveSkyCopies(kCopies);
        // For the first 60 calls only the burst animates; the gusts wait hidden.
        if (w.frame < 60) {
            StepCellTick(&w.work_b[kSlotMainSprite], &w.work_c[kSlotMainSprite], 4, 3, true);
            w.frame += 1;
            return 1;
        }
        if (w.frame == 60) {
            for (int i = 0; i < 4; ++i) w.alpha[i] = 255.0f;
            PlaySe(92);
        }
        for (int i = 0; i < 4; ++i) {  // the gusts fly on after a hit
            w.pos[i].x += w.vel[i].x;
            w.pos[i].y += w.vel[i].y;
            StepCellTick(&w.work_b[i], &w.work_c[i], 4, 3, true);
            // work_d is the gust's hit flag for HitOnce.
            HitOnce(i, &w.work_d[i], d, se);
        }
        // From frame 60 the burst fades out over 16 calls; the test keeps it from going below 0.
        if (w.alpha[kSlotMainSprite] > 0.0f) w.alpha[kSlotMainSprite] -= kFade16;
        w.frame += 1;
        return 1;
    case 3:
        MoveSkyCopies(kCopies);
        w.alpha[kSlotTint] -= kFade32;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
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

void SkillFx359DrawBack(int side) { FxBackdropCopies(side, {0, 0, macroburst_h_handle, 1}, 9, 17, true); }

void SkillFx359DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const FxImage burst{0, 0, macroburst_cells, 3};
    // The burst's cell counter work_c picks one of the three macroburst handles.
    DrawSlotRotated(kSlotMainSprite, FxImageHandle(burst, static_cast<int>(w.work_c[kSlotMainSprite])), 18,
                    w.angle[kSlotMainSprite], 0);
    for (int i = 0; i < 4; ++i)
        DrawSlotRotated(i, SkillGrSheetCell(kSheetHadoudan1, 6 + static_cast<int>(w.work_c[i])), 18, w.angle[i], 0);
    EndEffectDraw();
}

void SkillFx359Load() {
    // Cuts macroburst.png into the three cell handles.
    QueueOwnImage(macroburst_cells, "macroburst.png", {3, 3, 1, 180, 180});
    QueueOwnImage(macroburst_h_handle, "macroburst_h.png", {0, 0, 0, 0, 0});
}
void SkillFx359Unload() {
    DeleteOwnImage(macroburst_cells);
    DeleteOwnImage(macroburst_h_handle);
}

// ---- 360: the air raid ----

int SkillFx360Update(int side) {
    // Slots 0-4 are the bolts: aux is the ground aim, work_b the launch call, work_c the hit flag,
    // and work_d and work_f the cell counters.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    constexpr int kCopies = 8;
    if (w.phase == 0) {
        const Vec2 u = d.U();
        // Bolts leave from 64 * su px above the user's position.
        const Vec2 from{u.x, u.y - 64.0f * d.su()};
        for (int i = 0; i < 5; ++i) {
            w.pos[i] = from;
            w.aux[i] = {d.T().x + 16.0f * d.st() * d.dir * (static_cast<float>(i) - 1.5f), 490.0f};
            // The heading from the start to the aim; the sprite is turned a quarter turn more.
            w.work_a[i] = static_cast<float>(std::atan2(w.aux[i].y - from.y, w.aux[i].x - from.x));
            w.vel[i] = VectorFromAngle(w.work_a[i], 32.0f);
            w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Launch calls 1, 11, 21, 31 and 41, matched against the pre-incremented count n.
            w.work_b[i] = static_cast<float>(10 * i + 1);
            w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
        }
        w.scale[kSlotCircle] = 0.0f;
        w.work_c[kSlotCircle] = 0.0f;
        w.pos[kSlotCircle] = from;
        PlaceSkyCopies(kCopies, d.dir, 48.0f, 278.0f);
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        MoveSkyCopies(kCopies);
        // The tint fades in over 16 calls while the circle opens.
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + kFade16, 255.0f);
        return 1;
    case 2: {
        const int n = ++w.frame;
        // Frame rises before this test, so the phase ends on the call that brings it to 120.
        if (n >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        MoveSkyCopies(kCopies);
        for (int i = 0; i < 5; ++i) {
            if (n >= static_cast<int>(w.work_b[i])) {
                w.pos[i].x += w.vel[i].x;
                w.pos[i].y += w.vel[i].y;
                // The bolt shows and sounds only on its launch call.
                if (static_cast<float>(n) == w.work_b[i]) {
                    w.alpha[i] = 255.0f;
                    se.Play(79);
                }
                StepCellTick(&w.work_d[i], &w.work_f[i], 4, 3, true);
            }
            if (HitOnce(i, &w.work_c[i], d, se)) w.alpha[i] = 0.0f;  // the bolt vanishes
            if (w.pos[i].y > 474.0f && w.alpha[i] != 0.0f) {  // a miss bursts on the ground
                w.alpha[i] = 0.0f;
                se.Play(68);
            }
        }
        return 1;
    }
    case 3:
        MoveSkyCopies(kCopies);
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - kFade16, 0.0f);
        // The circle closes by 3 px a call whatever the user's size: a large user's sky fades out first.
        if (StepCircleClose(side, 3.0f, 5)) w.alpha[kSlotTint] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx360DrawBack(int side) { FxBackdropCopies(side, {0, 0, shinsokuairraid_handle, 1}, 8, 17, true); }

void SkillFx360DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The lying circle at the bolts' start, drawn at full strength.
    DrawMagicCircle(kSlotCircle, CircleShape::kLying, SkillGrSheetCell(kSheetMgc6, 6), 18, 255);
    for (int i = 0; i < 5; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        // Half as wide as tall, pivot 24, 40, turned along the heading.
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 24.0f, 40.0f, 0.5 * w.scale[i], w.scale[i], w.angle[i],
                                 SkillGrSheetCell(kSheetHadoudan1, 6 + static_cast<int>(w.work_f[i])), 1, 0);
    }
    EndEffectDraw();
}

void SkillFx360Load() { QueueOwnImage(shinsokuairraid_handle, "shinsokuairraid.png", {0, 0, 0, 0, 0}); }
void SkillFx360Unload() { DeleteOwnImage(shinsokuairraid_handle); }

// ---- 361: wind cutters ----

int SkillFx361Update(int side) {
    // Three bolts at 90 degrees times dir, with no per-bolt step, on the target's line and 64 px
    // below and above it.
    return FxWindBoltUpdate(side, {3, static_cast<float>(kPi / 2), 79, nullptr, {0.0f, 64.0f, -64.0f}});
}

// ---- 362: petals over a green tint ----

int SkillFx362Update(int side) { return PetalStreamUpdate(side, true, false); }

void SkillFx362DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < 16; ++i) {
        // Each petal's cell is the sum of its two counters.
        const int cell = static_cast<int>(w.work_e[i] + w.work_f[i]);
        DrawSlotRotated(i, SkillGrSheetCell(kSheetHanabira, cell), 17, w.angle[i], 0);
    }
    EndEffectDraw();
}

// ---- 363: a ring of balls ----

namespace {

// Each ball turns 7.2 degrees about the ring's centre at 120 px.
void TurnRing(float dir) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < 12; ++i) {
        w.work_a[i] = Spun(w.work_a[i], dir);
        const Vec2 v = VectorFromAngle(w.work_a[i], 120.0f);
        // Positions are taken from the centre in aux[kSlotMainSprite], so moving the centre
        // carries the whole ring.
        w.pos[i] = {w.aux[kSlotMainSprite].x + v.x, w.aux[kSlotMainSprite].y + v.y};
    }
}

}  // namespace

int SkillFx363Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        const Vec2 t = d.T();
        const float dx = t.x - u.x, dy = t.y - u.y;
        // The ring's centre starts at the user.
        w.aux[kSlotMainSprite] = u;
        w.work_a[kSlotMainSprite] = static_cast<float>(std::atan2(dy, dx));
        w.work_b[kSlotMainSprite] = std::sqrt(dx * dx + dy * dy);
        // The speed is the distance over 60, so the centre reaches the target on phase 2's 60th
        // call; 300 px gives 5 px a call.
        w.vel[kSlotMainSprite] = VectorFromAngle(w.work_a[kSlotMainSprite], w.work_b[kSlotMainSprite] / 60.0f);
        for (int i = 0; i < 12; ++i) {
            w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            // Twelve balls 30 degrees apart, starting straight up, laid in the order dir gives.
            w.work_a[i] = static_cast<float>(-kPi / 2 + i * (kPi / 6) * d.dir);
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // 33 calls of fade-in, more than the 16 it needs, while the ring turns round the user.
        if (w.frame > 32) {
            PlaySe(89);
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        for (int i = 0; i < 12; ++i) w.alpha[i] = std::min(w.alpha[i] + kFade16, 255.0f);
        TurnRing(d.dir);
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame > 60) {
            PlaySe(68);
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.aux[kSlotMainSprite].x += w.vel[kSlotMainSprite].x;
        w.aux[kSlotMainSprite].y += w.vel[kSlotMainSprite].y;
        TurnRing(d.dir);
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame >= 64) {
            for (int i = 0; i < 12; ++i) w.alpha[i] = 0.0f;
            w.frame = 0;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        // Fades only over the last 15 calls, leaving about 16 for the end of the phase to clear.
        if (w.frame > 48)
            for (int i = 0; i < 12; ++i) w.alpha[i] -= kFade16;
        TurnRing(d.dir);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx363DrawFront(int) {
    BeginEffectDraw();
    KitSetBlendMode(17, 255);
    const int ball = SkillGrSheetCell(kSheetTyuudama, 1);
    // Every ball uses cell 1 of the tyuudama sheet, unturned.
    for (int i = 0; i < 12; ++i) DrawSlotRotated(i, ball, 18, 0.0f, 0);
    EndEffectDraw();
}

namespace {
// One row per skill, with null where a skill has no backdrop or images of its own; 362's backdrop
// is the shared screen tint.
constexpr SkillGrRow kRows[] = {
    {358, SkillFx358Update, SkillFx358DrawBack, SkillFx358DrawFront, nullptr, nullptr},
    {359, SkillFx359Update, SkillFx359DrawBack, SkillFx359DrawFront, SkillFx359Load, SkillFx359Unload},
    {360, SkillFx360Update, SkillFx360DrawBack, SkillFx360DrawFront, SkillFx360Load, SkillFx360Unload},
    {361, SkillFx361Update, nullptr, SkillFx361DrawFront, nullptr, nullptr},
    {362, SkillFx362Update, FxScreenTintDrawBack204, SkillFx362DrawFront, nullptr, nullptr},
    {363, SkillFx363Update, nullptr, SkillFx363DrawFront, nullptr, nullptr},
};
}  // namespace

// The span views a static table, so it stays valid for the program's whole run.
std::span<const SkillGrRow> WindEffects358To363() { return kRows; }
