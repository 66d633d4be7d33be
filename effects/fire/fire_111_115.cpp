// The fire effects 111-115 (see fire_111_115.h).
#include "effects/fire/fire_111_115.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The two walls take eight consecutive slots, 100-107. kRing names slot 100 as well, but only 115
// uses it.
constexpr int kWallA = 100;  // slots 100-103 sweep right, 104-107 left
constexpr int kWallB = 104;
constexpr int kRing = 100;   // 115's ring centre

// Nine-cell image handles, filled by 111's Load and drawn by the wall pieces.
int inferno[9];

// A wall piece's three-cell loop: the front piece cells 0-2, the middle ones 3-5, the back one 6-8.
float WallFirstCell(int k) { return k == 0 ? 0.0f : k == 3 ? 6.0f : 3.0f; }

void MoveWalls() {
    SkillGrWork& w = skill_gr_work;
    // (s - kWallA) % 4 gives both walls the same piece index: slots 100 and 104 are piece 0, and
    // 103 and 107 are piece 3.
    for (int s = kWallA; s < kWallB + 4; ++s) {
        StepSlot(s);
        // The flame loop cycles the piece's three cells, starting from the piece's first cell.
        StepFlameLoop(&w.work_b[s], &w.work_c[s], WallFirstCell((s - kWallA) % 4));
    }
}

// A wall piece of the layer given (1 behind the dolls, 0 in front).
void DrawWallPiece(int s, float layer, int flip) {
    const SkillGrWork& w = skill_gr_work;
    // work_d holds the layer. 111 puts wall A in front (0) and wall B behind (1) until the strike
    // moves B to the front.
    if (w.work_d[s] != layer) return;
    DrawSlotRotated(s, FxImageHandle(FxImage{0, static_cast<int>(w.work_c[s]), inferno, 9}), 18, 0.0f, flip);
}

// 114's fireballs (layer flag in scale) drawn at scale 4 in the layer given.
void DrawCirclingFireballs(float layer) {
    const SkillGrWork& w = skill_gr_work;
    for (int k = 0; k < 8; ++k) {
        const int opacity = TruncOpacity(w.alpha[k]);
        // Skips balls whose truncated opacity is 0 and balls on the other layer. Because scale
        // holds the layer flag, the sprite is drawn at a fixed scale of 4.
        if (opacity < 1 || w.scale[k] != layer) continue;
        KitSetBlendMode(18, opacity);
        KitDrawImageRotatedF(w.pos[k].x, w.pos[k].y, 4.0f, 0.0f,
                             SkillGrSheetCell(kSheetHinotama, static_cast<int>(w.work_f[k])), 1, 0);
    }
}

}  // namespace

// ---- 111 ----

int SkillFx111Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 4; ++k) {
            const int a = kWallA + k, b = kWallB + k;
            // Pieces are 384 (8 × 48) apart, the first starting 192 off the edge. At 32 per call,
            // 90 calls move a piece 2880, so even the last one (piece 3, starting at -1344) ends
            // at 1536, past the 960-wide field.
            w.pos[a] = {-192.0f - 384.0f * k, 426.0f};
            w.vel[a] = {32.0f, 0.0f};
            w.pos[b] = {960.0f + 192.0f + 384.0f * k, 270.0f};
            w.vel[b] = {-32.0f, 0.0f};
            for (int s : {a, b}) {
                w.scale[s] = 8.0f;
                w.work_b[s] = 0.0f;
                w.work_c[s] = WallFirstCell(k);
                w.alpha[s] = 255.0f;
            }
            w.work_d[a] = 0.0f;
            w.work_d[b] = 1.0f;
        }
        w.frame = 0;
        d.user->pose = 1;
        w.alpha[kSlotTint] = 0.0f;
        w.phase = 1;
        return 1;
    case 1:  // wall A sweeps right in front of the dolls, wall B left behind them, under a red glow
        if (w.frame > 89) {  // both walls come round again at the dolls' height, and strike
            for (int k = 0; k < 4; ++k) {
                // Same spacing, now both walls at y 330 and both in front. Wall B's layer flag
                // goes to 0, so the back draw no longer shows it.
                w.pos[kWallA + k] = {-(8.0f * 48.0f / 2.0f) - 8.0f * 48.0f * k, 330.0f};
                w.pos[kWallB + k] = {960.0f + 8.0f * 48.0f / 2.0f + 8.0f * 48.0f * k, 330.0f};
                w.work_d[kWallB + k] = 0.0f;
            }
            PlaySe(68);
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        // Sound 80 plays on the first call of both phase 1 and phase 2.
        if (w.frame == 0) PlaySe(80);
        // The red glow rises only in phase 1, and phase 3 lowers it.
        RaiseBackTint();
        MoveWalls();
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (w.frame == 0) PlaySe(80);
        MoveWalls();
        w.frame += 1;
        return 1;
    case 3:
        // The end waits on LowerBackTint. Only when it reports true are the pieces hidden and the
        // user's pose reset.
        if (LowerBackTint()) {
            for (int s = kWallA; s < kWallB + 4; ++s) w.alpha[s] = 0.0f;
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

void SkillFx111DrawBack(int) {
    BeginEffectDraw();
    // Draws the red tint at the tint slot's alpha, then those of wall B's pieces still on layer 1.
    DrawScreenTint(255, 0, 0, 18, skill_gr_work.alpha[kSlotTint]);
    for (int s = kWallB; s < kWallB + 4; ++s) DrawWallPiece(s, 1.0f, 0);
    EndEffectDraw();
}

void SkillFx111DrawFront(int) {
    BeginEffectDraw();
    for (int k = 0; k < 4; ++k) {
        // Wall A is drawn mirrored and wall B is not, each only while on layer 0.
        DrawWallPiece(kWallA + k, 0.0f, 1);
        DrawWallPiece(kWallB + k, 0.0f, 0);
    }
    EndEffectDraw();
}

void SkillFx111Load() { QueueOwnImage(inferno, "inferno.png", {9, 1, 9, 48, 48}); }
void SkillFx111Unload() { DeleteOwnImage(inferno); }

// ---- 112 ----

int SkillFx112Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // Spears start 64 units (scaled by su) above the user and aim at the ground line y 490
        // around the target. They are spread by 8k - 12, giving -12, -4, 4, 12 and 20, times st
        // and dir.
        const Vec2 start{d.U().x, d.U().y - 64.0f * d.su()};
        for (int k = 0; k < 5; ++k) {
            w.pos[k] = start;
            w.aux[k] = {d.T().x + static_cast<float>(8 * k - 12) * d.st() * d.dir, 490.0f};
            const float a = std::atan2(w.aux[k].y - start.y, w.aux[k].x - start.x);
            w.work_a[k] = a;
            w.vel[k] = {32.0f * std::cos(a), 32.0f * std::sin(a)};
            w.angle[k] = static_cast<float>(a + kPi / 2);
            w.scale[k] = 4.0f;
            w.alpha[k] = 0.0f;
            // Launch frames are 1, 11, 21, 31 and 41, one spear every 10 calls.
            w.work_b[k] = static_cast<float>(10 * k + 1);
            w.work_c[k] = 0.0f;
            // The eruption for spear k lives in slot 100 + k.
            SetUpEruption(100 + k);
        }
        w.pos[kSlotCircle] = start;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {  // the spears fall one by one and erupt where they land
        const int n = ++w.frame;
        if (n > 119) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        for (int k = 0; k < 5; ++k) {
            const int launch = static_cast<int>(w.work_b[k]);
            MoveFromLaunch(k, n, launch, 139, se);
            HitOnce(k, &w.work_c[k], d, se);
            // A spear below y 474 that still shows is spent: it is hidden, sound 68 plays, and its
            // eruption starts at its x. The alpha test keeps this to once per spear.
            if (w.pos[k].y > 474.0f && w.alpha[k] > 0.0f) {
                w.alpha[k] = 0.0f;
                se.Play(68);
                StartEruption(100 + k, w.pos[k].x);
            }
            StepEruption(100 + k, se);
        }
        // When the last spear's eruption slot (104) has work_d at 7 or more, frame jumps to 255,
        // so the next call passes 119 and the phase ends.
        if (w.work_d[104] >= 7.0f) w.frame = 255;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 2);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx112DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // Lying circle under the spears. Each spear is followed by its own eruption.
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc6, 1}, false);
    for (int k = 0; k < 5; ++k) {
        DrawSlotRotated(k, SkillGrSheetCell(kSheetYari, 1), 18, w.angle[k], 0);
        DrawEruption(100 + k);
    }
    EndEffectDraw();
}

// ---- 113 ----

int SkillFx113Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        SetUpFallingRays(d, 1);
        for (int k = 0; k < 8; ++k) SetUpEruption(100 + k);
        // Counts the calls in which an eruption step reports true. Eight of them end phase 2
        // early.
        w.work_f[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Phase 1 is a single call that sets the user's pose.
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2: {  // rays fall into the ground; where each is spent an eruption rises
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int k = 0; k < 8; ++k) {
            // Ray k starts at frame work_d[k], and sound 82 plays on that frame.
            if (w.work_d[k] > f) continue;
            if (w.work_d[k] == f) se.Play(82);
            const RayStep step = StepRayBy(k, 0.4f, 4.0f);
            // A ray at full length puts the target into pose 2, and a spent ray starts its
            // eruption at its x.
            if (step == RayStep::kFull) d.target->pose = 2;
            if (step == RayStep::kSpent) StartEruption(100 + k, w.pos[k].x);
            if (StepEruption(100 + k, se)) w.work_f[0] += 1.0f;
        }
        // Frame jumps to 255 here, and with the increment below the next call is past 90.
        if (w.work_f[0] >= 8.0f) w.frame = 255;
        w.frame += 1;
        return 1;
    }
    case 3:
        // 17 calls pass before the user rests.
        if (++w.frame > 16) {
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

void SkillFx113DrawFront(int) {
    BeginEffectDraw();
    DrawRayBurst(0, 8, 1, 1.2f, true);
    for (int k = 0; k < 8; ++k) DrawEruption(100 + k);
    EndEffectDraw();
}

// ---- 114 ----

int SkillFx114Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // The start is 32 units (scaled by su) ahead of the user. vel is dist / 60 per call, so 60
        // straight steps cover the distance exactly; for example, dist 600 gives 10 per call.
        const Vec2 start{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        const Vec2 t = d.T();
        const float dx = t.x - start.x, dy = t.y - start.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        const float a = std::atan2(dy, dx);
        for (int k = 0; k < 8; ++k) {
            w.pos[k] = start;
            w.work_e[k] = 60.0f;
            w.vel[k] = {dist / 60.0f * std::cos(a), dist / 60.0f * std::sin(a)};
            // The weave angle starts at -π/2.
            w.work_a[k] = static_cast<float>(-kPi / 2);
            w.angle[k] = w.scale[k] = w.alpha[k] = 0.0f;
            // Launch frames are 1, 6, ..., 36, one fireball every 5 calls.
            w.work_b[k] = static_cast<float>(5 * k + 1);
            w.work_c[k] = w.work_d[k] = w.work_f[k] = 0.0f;
        }
        PlaceFrontCircle(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {  // the fireballs weave over to the target and circle it
        const int n = ++w.frame;
        if (n < 180) {
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            bool struck = false;
            for (int k = 0; k < 8; ++k) {
                const int launch = static_cast<int>(w.work_b[k]);
                if (n < launch) continue;
                if (n < launch + 60) {
                    StepSlot(k);
                    // A vertical weave of 16 sin(work_a) is added to the straight step. work_a
                    // falls by π/30 per call, a full turn over the 60 calls. The offsets of a full
                    // turn sum to zero, so the ball still reaches the target.
                    w.pos[k].y += static_cast<float>(16.0 * std::sin(w.work_a[k]));
                    w.work_a[k] = static_cast<float>(w.work_a[k] - kPi / 30);
                    if (n == launch) {
                        w.alpha[k] = 255.0f;
                        se.Play(75);
                    }
                } else {
                    // On arrival, the orbit angle starts at π/2 and the ball circles the target on
                    // an ellipse 32 by 8 (scaled by st), turning π/20 per call in the facing
                    // direction. The orbit step is given scale, which the draws read as the layer
                    // flag.
                    if (n == launch + 60) w.work_a[k] = static_cast<float>(kPi / 2);
                    StepEllipseOrbit(&w.pos[k], d.T(), 32.0f * d.st(), 8.0f * d.st(), &w.work_a[k], &w.scale[k],
                                     kPi / 20 * d.dir);
                }
                // HitOnce is evaluated before ||, so every ball is checked even after one has
                // struck.
                struck = HitOnce(k, &w.work_c[k], d, se) || struck;
                if (w.alpha[k] > 0.0f) StepCellTick(&w.work_d[k], &w.work_f[k], 4, 3, true);
            }
            // At call 120, sound 80 plays only if no ball hit on that call.
            if (n == 120 && !struck) se.Play(80);
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        // Falls through so that the fade starts on the same call.
        [[fallthrough]];
    }
    case 3:
        // At -15.9375 per call, 16 calls take a ball from 255 to 0.
        for (int k = 0; k < 8; ++k) w.alpha[k] = std::max(w.alpha[k] - 15.9375f, 0.0f);
        StepCircleClose(side, 3.0f * d.su(), 8);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx114DrawBack(int) {
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    DrawCirclingFireballs(1.0f);
    EndEffectDraw();
}

void SkillFx114DrawFront(int) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 1}, false);
    DrawCirclingFireballs(0.0f);
    EndEffectDraw();
}

// ---- 115 ----

int SkillFx115Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 u = d.U(), t = d.T();
        w.aux[kRing] = u;
        // The ring centre starts at the user. The angle and distance to the target give a speed of
        // distance / 60 per call.
        w.work_a[kRing] = std::atan2(t.y - u.y, t.x - u.x);
        w.work_b[kRing] = std::sqrt((t.x - u.x) * (t.x - u.x) + (t.y - u.y) * (t.y - u.y));
        const float speed = w.work_b[kRing] / 60.0f;
        w.vel[kRing] = {speed * std::cos(w.work_a[kRing]), speed * std::sin(w.work_a[kRing])};
        for (int k = 0; k < 12; ++k) {
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            // Twelve flames sit 30° (π/6) apart, 120 from the centre, starting straight up and
            // going round in the facing direction.
            w.work_a[k] = static_cast<float>(-kPi / 2 + d.dir * k * kPi / 6);
            w.pos[k] = {u.x + 120.0f * std::cos(w.work_a[k]), u.y + 120.0f * std::sin(w.work_a[k])};
            w.work_d[k] = w.work_f[k] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    // Phases 1-3 all turn the ring and tick the cells before their own step.
    if (w.phase >= 4) return 0;
    for (int k = 0; k < 12; ++k) {  // the ring turns on every call
        TurnRingFlame(k, w.aux[kRing], 120.0f, d.dir);
        StepCellTick(&w.work_d[k], &w.work_f[k], 4, 3, true);
    }
    switch (w.phase) {
    case 1:  // the ring lights up around the user
        if (w.frame <= 32) {
            // +15.9375 per call reaches 255 after 16 calls, and the phase lasts 33 calls (frames
            // 0-32).
            for (int k = 0; k < 12; ++k) w.alpha[k] = std::min(w.alpha[k] + 15.9375f, 255.0f);
            w.frame += 1;
            return 1;
        }
        PlaySe(75);
        w.frame = 0;
        d.user->pose = 1;
        w.phase = 2;
        return 1;
    case 2:  // and travels to the target
        // During frames 0-60, the centre moves by vel on each call.
        if (w.frame <= 60) {
            w.aux[kRing].x += w.vel[kRing].x;
            w.aux[kRing].y += w.vel[kRing].y;
            w.frame += 1;
            return 1;
        }
        PlaySe(80);
        w.frame = 0;
        d.target->pose = 2;
        w.phase = 3;
        return 1;
    default:  // 3: it burns around the target and dies down
        if (w.frame <= 64) {
            // Frames 49-64 fade the flames: 16 steps of 15.9375 take 255 to 0, and the loop after
            // this stage clears whatever remains.
            if (w.frame >= 49)
                for (int k = 0; k < 12; ++k) w.alpha[k] -= 15.9375f;
            w.frame += 1;
            return 1;
        }
        for (int k = 0; k < 12; ++k) w.alpha[k] = 0.0f;
        w.frame = 0;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    }
}

void SkillFx115DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    KitSetBlendMode(17, 255);
    for (int k = 0; k < 12; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetHinotama, static_cast<int>(w.work_f[k])), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- registration ----

namespace {
// Same row layout as the other tables. 112-115 have no load or unload, because their draws use
// only shared sheet cells and shared draws.
constexpr SkillGrRow kRows[] = {
    {111, SkillFx111Update, SkillFx111DrawBack, SkillFx111DrawFront, SkillFx111Load, SkillFx111Unload},
    {112, SkillFx112Update, nullptr, SkillFx112DrawFront, nullptr, nullptr},
    {113, SkillFx113Update, nullptr, SkillFx113DrawFront, nullptr, nullptr},
    {114, SkillFx114Update, SkillFx114DrawBack, SkillFx114DrawFront, nullptr, nullptr},
    {115, SkillFx115Update, nullptr, SkillFx115DrawFront, nullptr, nullptr},
};
}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const SkillGrRow> FireEffects111To115() { return kRows; }
