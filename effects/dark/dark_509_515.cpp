// The dark skills 509-515 (see dark_509_515.h): their updates, own images and layers.
#include "effects/dark/dark_509_515.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_501_508.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The same sheet cell as in the 501-508 skills.
constexpr int kDarkCell = 9;
// The ground line for 510: it is where the circle sits, where the light column ends and where the
// pool is drawn.
constexpr float kGround = 490.0f;
// Used as an index into the slot arrays for the column's position, scale and alpha.
constexpr int kColumn = 200;  // 510: the light column

int ankokuenbu_handle[1] = {0};
// Of the spotlight cells, 510 draws cell 0 as the column and cell 3 as the pool. The 513 token
// cells are drawn one per token.
int spotlight_2_cells[4] = {};
int laplacenome_cells[3] = {};
int sharktrade_cells[4] = {};
int blackhole_handle[1] = {0};

// The stages of 512 and 513 around their own phase 2: the circle opens over 16 calls (3 su up to 32 su)
// and closes by 3 su a call; phase 4 returns 0. -1 in phase 2.
int CircleStage(int side) {
    const EffectDolls d(side);
    switch (skill_gr_work.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2:
        return -1;
    case 3:
        // Unlike the 501-508 version, phase 3 is always the shared close.
        StepCircleClose(side, 3.0f * d.su(), 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Marks and wisps in slots 0-3 beside a doll: 96 px ahead for even slots and behind for odd ones, from
// `top` down by `spacing`, hidden, starting 10 calls apart, at cell 0.
void PlaceFourAround(Vec2 centre, float dir, float top, float spacing) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < 4; ++i) {
        // Example with top -72 and spacing 48: the rows are at -72, -24, 24 and 72 px, alternating
        // ahead and behind.
        w.pos[i] = {centre.x + (i % 2 == 0 ? 96.0f : -96.0f) * dir, centre.y + top + spacing * i};
        w.scale[i] = 4.0f;
        w.alpha[i] = 0.0f;
        w.work_b[i] = static_cast<float>(10 * i);
        w.work_c[i] = w.work_d[i] = 0.0f;
    }
    // The helper also moves to phase 1, so callers only return 1 after it.
    w.frame = 0;
    w.phase = 1;
}

}  // namespace

void PlaceRisingRingPairs(float tx, float t, float dir) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < 16; ++i) {
        for (int o : {i, 100 + i}) {
            const bool a_orb = o == i;
            w.aux[o] = {tx, 426.0f};
            // Orb A and orb B start on opposite ends of the ellipse around (tx, 426). When facing
            // right, A starts at π (left side) and B at 0.
            w.work_a[o] = static_cast<float>((a_orb == (dir > 0.0f)) ? kPi : 0.0);
            w.pos[o] = {static_cast<float>(w.aux[o].x + 32.0f * t * std::cos(w.work_a[o])),
                        static_cast<float>(w.aux[o].y + 8.0f * t * std::sin(w.work_a[o]))};
            // The ring centre rises t px each call.
            w.vel[o] = {0.0f, -t};
            w.scale[o] = 3.0f;
            w.angle[o] = w.alpha[o] = w.work_b[o] = 0.0f;
            // Pairs start 10 calls apart, pair i at count 10 i.
            w.work_e[o] = static_cast<float>(10 * i);
        }
    }
}

void StepRisingRingPairs(int f, float tx, float t, float dir) {
    SkillGrWork& w = skill_gr_work;
    // Each call turns the orbs π/20 (a full turn in 40 calls), A and B in opposite directions,
    // with the sign taken from the facing.
    const double turn = dir * kPi / 20;
    for (int i = 0; i < 16; ++i) {
        if (w.work_e[i] > static_cast<float>(f)) continue;  // pairs 12-15 never start
        for (int o : {i, 100 + i}) {
            w.alpha[o] = std::min(w.alpha[o] + 255.0f / 16.0f, 255.0f);
            // x is taken afresh from `tx` each call, so the rings follow the target sideways while
            // they rise.
            w.aux[o] = {tx, w.aux[o].y + w.vel[o].y};  // the ring rises
            // `work_b[o]` is handed to the orbit step, and it is the value DrawOrbPairs compares
            // with the layer.
            StepEllipseOrbit(&w.pos[o], w.aux[o], 32.0f * t, 8.0f * t, &w.work_a[o], &w.work_b[o],
                             o == i ? turn : -turn);
        }
    }
}

void FxCellLoopDraw(const FxImage& image, int count, int blend) {
    BeginEffectDraw();
    for (int i = 0; i < count; ++i)
        DrawSlotRotated(i, FxImageHandle(image, static_cast<int>(skill_gr_work.work_d[i])), blend, 0.0f, 0);
    EndEffectDraw();
}

// ---- 509: a volley of dark lances from behind the user ----

int SkillFx509Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U(), t = d.T();
        // Eighteen lances start at 4 g + 24 m + 1, for example i = 0 at 1, i = 3 at 5, i = 1 at 25
        // and i = 17 at 69: three waves of six, 4 calls apart.
        for (int i = 0; i < 18; ++i) {
            const int g = i / 3, m = i % 3;
            // Each lance starts 32 su behind the user at a random height and is aimed once at the
            // target at 48 px a call.
            w.pos[i] = {u.x - 32.0f * su * d.dir, u.y - 24.0f * su + static_cast<float>(KitRandom(48)) * su};
            w.work_a[i] = AimFrom(w.pos[i], t);
            w.vel[i] = {48.0f * std::cos(w.work_a[i]), 48.0f * std::sin(w.work_a[i])};
            w.angle[i] = w.work_a[i];
            w.scale[i] = 2.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(4 * g + 24 * m + 1);
            w.work_c[i] = 0.0f;
        }
        w.pos[kSlotCircle] = {u.x - 32.0f * su * d.dir, u.y};
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 255.0f / 16.0f, 255.0f);
        // The circle grows 6 su a call and hits its 64 su cap on the 11th call. The tint needs all
        // 16 calls.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 6.0f * su, 64.0f * su);
        w.work_c[kSlotCircle] += 1.0f;
        if (++w.frame == 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        // The count is taken after the increment, so it starts at 1 and matches the first start
        // count.
        const int n = ++w.frame;
        if (n >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        bool in_view = false;
        const Rect enlarged{-130, -130, 1090, 850};  // the screen and 130 px around it
        for (int i = 0; i < 18; ++i) {
            const int start = static_cast<int>(w.work_b[i]);
            MoveFromLaunch(i, n, start, 107, se);
            // Only lances that have started count toward `in_view`.
            if (n >= start && PointInRect(enlarged, w.pos[i])) in_view = true;
            HitOnce(i, &w.work_c[i], d, se);  // the lance flies on
        }
        // Setting the counter to 300 ends phase 2 on the next call, through the 120 test.
        if (!in_view) w.frame = 300;
        return 1;
    }
    case 3:
        // Phase 3 makes 16 fading calls, then one call that hides the lances and moves to phase 4.
        if (w.frame++ == 16) {
            for (int i = 0; i < 18; ++i) w.alpha[i] = 0.0f;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 255.0f / 16.0f, 0.0f);
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 6.0f * su, 0.0f);
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx509DrawBack(int side) {
    FxBackdropPictureDraw(side, {0, 0, ankokuenbu_handle, 1});
    // The circle is drawn after the backdrop so it lies over the picture.
    FxCircleAlone(CircleShape::kStanding, {kSheetMgc6, 1}, false);
}

void SkillFx509DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int lance = SkillGrSheetCell(kSheetLaser, 2);
    for (int i = 0; i < 18; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        // The lance is stretched 1.5 times along its length, turned by its angle around the pivot
        // (61, 5).
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 61.0f, 5.0f, w.scale[i] * 1.5f, w.scale[i], w.angle[i], lance, 1, 0);
    }
    EndEffectDraw();
}

void SkillFx509Load() { QueueOwnImage(ankokuenbu_handle, "ankokuenbu.png", {}); }
void SkillFx509Unload() { DeleteOwnImage(ankokuenbu_handle); }

// ---- 510: a spotlight on the target; orbs spiral up around it; the screen darkens ----

int SkillFx510Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Sizes here follow the target's scale `t`, not the user's.
    const float t = d.st();
    switch (w.phase) {
    case 0: {
        const Vec2 tc = d.T();
        PlaceRisingRingPairs(tc.x, t, d.dir);
        // The column top is 256 t above the target. Its scale grows t/30 a call in phase 2 and
        // reaches t after 30 calls.
        w.pos[kColumn] = {tc.x, tc.y - 256.0f * t};
        w.scale[kColumn] = 0.0f;
        w.alpha[kColumn] = 255.0f;
        w.pos[kSlotCircle] = {tc.x, kGround};
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        // The lying circle reaches 48 t after 12 of the 16 calls. The tint reaches 64 on the 16th.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 4.0f * t, 48.0f * t);
        w.work_c[kSlotCircle] += 1.0f;
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        if (++w.frame == 16) {
            PlaySe(89);
            d.target->pose = 2;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        if (f >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kColumn] = std::min(w.scale[kColumn] + t / 30.0f, t);
        // Only 120 counts run, so pair starts stop at 110.
        StepRisingRingPairs(f, d.T().x, t, d.dir);
        w.frame = f + 1;
        return 1;
    }
    case 3:
        // Sixteen fading calls are enough: the column loses t/16 a call, the circle 4 t, the tint
        // 4 and the orbs 255/16, and the next call ends the phase.
        if (w.frame++ == 16) {
            d.user->pose = 0;
            // Only slots 0-15 are cleared here. Slots 100-115 have faded to 0 in the 16 calls.
            for (int i = 0; i < 16; ++i) w.alpha[i] = 0.0f;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        w.scale[kColumn] = std::max(w.scale[kColumn] - t / 16.0f, 0.0f);
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 4.0f * t, 0.0f);
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 4.0f, 0.0f);
        for (int i = 0; i < 16; ++i)
            for (int o : {i, 100 + i}) w.alpha[o] = std::max(w.alpha[o] - 255.0f / 16.0f, 0.0f);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {
// The pool of light on the ground under the column, in the blend state the caller has set.
void DrawLightPool() {
    const SkillGrWork& w = skill_gr_work;
    // The pool uses spotlight cell 3, pivoted at (28, 0) on the ground at the column's x and
    // scale.
    KitDrawImagePivotF(w.pos[kColumn].x, kGround, 28.0f, 0.0f, w.scale[kColumn], 0.0, spotlight_2_cells[3], 1, 0);
}
// The pairs whose orb A stands in `layer` (1 behind the dolls, 0 in front): A, then B.
void DrawOrbPairs(float layer) {
    const int orb = SkillGrSheetCell(kSheetTyuudama, 1);
    for (int i = 0; i < 16; ++i) {
        // Both orbs of a pair are drawn in the layer where orb A stands.
        if (skill_gr_work.work_b[i] != layer) continue;
        DrawSlotRotated(i, orb, 18, 0.0f, 0);
        DrawSlotRotated(100 + i, orb, 18, 0.0f, 0);
    }
}
}  // namespace

void SkillFx510DrawBack(int) {
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kLying, SkillGrSheetCell(kSheetMgc5, 11), 18, 255);
    // The pool is drawn only once the column has grown.
    if (skill_gr_work.scale[kColumn] > 0.0f) DrawLightPool();
    DrawOrbPairs(1.0f);
    EndEffectDraw();
}

void SkillFx510DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    if (w.scale[kColumn] > 0.0f) {
        const float x = w.pos[kColumn].x, y0 = w.pos[kColumn].y, half = 28.0f * w.scale[kColumn];
        // The column is a quad from its top down to the ground, 28 × its scale wide on each side.
        KitDrawImageQuadF(x - half, y0, x + half, y0, x + half, kGround, x - half, kGround, spotlight_2_cells[0], 1);
        DrawLightPool();
    }
    DrawOrbPairs(0.0f);
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);  // last: it darkens the dolls too
    EndEffectDraw();
}

void SkillFx510Load() { QueueOwnImage(spotlight_2_cells, "spotlight_2.png", {4, 2, 2, 56, 24}); }
void SkillFx510Unload() { DeleteOwnImage(spotlight_2_cells); }

// ---- 511: four marks open around the target ----

int SkillFx511Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        PlaceFourAround(d.T(), d.dir, -72.0f, 48.0f);
        return 1;
    case 1:
        // Marks fade in 8.5 a call, which takes 30 calls. Mark 3 starts at count 30 and is full
        // exactly when the 60 calls end.
        if (w.frame >= 60) {
            PlaySe(32);
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        for (int i = 0; i < 4; ++i)
            if (w.work_b[i] <= static_cast<float>(w.frame) && w.alpha[i] < 255.0f)
                w.alpha[i] = std::min(w.alpha[i] + 8.5f, 255.0f);
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame >= 30) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 4; ++i)
            if (w.work_d[i] < 2.0f) StepCellTick(&w.work_c[i], &w.work_d[i], 4, 3, false);  // opens, then holds 2
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame >= 30) {
            // Fading 8.5 a call for 30 calls clears 255.
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        for (int i = 0; i < 4; ++i) w.alpha[i] = std::max(w.alpha[i] - 8.5f, 0.0f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Each of the four marks draws its `work_d` cell of the three-cell image at blend 17.
void SkillFx511DrawFront(int) { FxCellLoopDraw({0, 0, laplacenome_cells, 3}, 4, 17); }
void SkillFx511Load() { QueueOwnImage(laplacenome_cells, "laplacenome.png", {3, 1, 3, 40, 18}); }
void SkillFx511Unload() { DeleteOwnImage(laplacenome_cells); }

// ---- 512: a dark arrow loops, then splits into three ----

int SkillFx512Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        // This shares 507's loop set-up, and the row uses 507's Load and Unload for the arrow
        // image.
        SetUpDarkArrowLoop(d);
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = d.U();
            // The three arrows wait hidden at the user. `work_b` is each arrow's hit flag.
            w.alpha[i] = w.angle[i] = w.work_b[i] = 0.0f;
            w.scale[i] = 4.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    const int stage = CircleStage(side);
    if (stage >= 0) return stage;
    const int f = w.frame;
    // The same 86-count timeline as 507.
    if (f >= 86) {
        w.frame = 0;
        w.phase = 3;
        return 1;
    }
    w.work_c[kSlotCircle] += 1.0f;
    if (f <= 29) {
        StepDarkArrowLoop(f);
    } else if (f <= 45) {
        w.alpha[100] = std::max(w.alpha[100] - 255.0f / 16.0f, 0.0f);
        for (int i = 0; i < 3; ++i) {
            if (f == 30) {  // three arrows take the loop's place, aimed above, on and below the centre
                const Vec2 t = d.T();
                w.pos[i] = w.pos[100];
                // The arrows aim at the target's centre shifted by -16, 0 and +16 times the
                // target's scale.
                w.aux[i] = {t.x, t.y + 16.0f * d.st() * static_cast<float>(i - 1)};
                w.work_a[i] = AimFrom(w.pos[i], w.aux[i]);
                w.vel[i] = VectorFromAngle(w.work_a[i], 24.0f);
                w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
            }
            w.alpha[i] = std::min(w.alpha[i] + 255.0f / 16.0f, 255.0f);
        }
    } else {
        if (f == 46) PlaySe(89);
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            StepSlot(i);
            HitOnce(i, &w.work_b[i], d, se);  // the arrows fly on through the target
        }
    }
    w.frame = f + 1;
    return 1;
}

void SkillFx512DrawFront(int side) { FxDarkArrowsDraw(side, 3); }

// ---- 513: four tokens fly to the target and back ----

namespace {
// Token i sets off from `from` for `to` on a 60-step arc.
void AimToken(int i, Vec2 from, Vec2 to) {
    SkillGrWork& w = skill_gr_work;
    w.pos[i] = from;
    w.aux[i] = to;
    // `work_f` keeps the distance. The speed is that distance over 60, so each leg takes 60 steps
    // on the wave arc, whose wave starts at -π/2.
    w.work_f[i] = std::hypot(to.x - from.x, to.y - from.y);
    w.vel[i] = VectorFromAngle(AimFrom(from, to), w.work_f[i] / 60.0f);
    w.work_a[i] = static_cast<float>(-kPi / 2);
}
}  // namespace

int SkillFx513Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 p{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        for (int i = 0; i < 4; ++i) {
            AimToken(i, p, d.T());
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Token i starts at 10 i, strikes at 10 i + 60 and hides at 10 i + 120. Token 3 hides
            // at 150, before the phase ends at 160.
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = static_cast<float>(10 * i + 60);
            w.work_d[i] = static_cast<float>(10 * i + 120);
        }
        w.pos[kSlotCircle] = p;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    const int stage = CircleStage(side);
    if (stage >= 0) return stage;
    const int f = w.frame;
    if (f >= 160) {
        w.frame = 0;
        w.phase = 3;
        return 1;
    }
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    const float ff = static_cast<float>(f);
    for (int i = 0; i < 4; ++i) {
        if (w.work_b[i] > ff) continue;
        if (ff == w.work_b[i]) {
            w.alpha[i] = 255.0f;
            se.Play(71);
        }
        StepWaveArc(&w.pos[i], w.vel[i], &w.work_a[i]);
        if (ff == w.work_c[i]) {  // the strike: no hit test, on the arrival frame
            // The return leg starts from the target and is aimed back at the user, again over 60
            // steps.
            AimToken(i, d.T(), d.U());
            se.Play(68);
            d.target->pose = 2;
        }
        if (ff == w.work_d[i]) w.alpha[i] = 0.0f;  // back at the user
    }
    w.frame = f + 1;
    return 1;
}

void SkillFx513DrawFront(int) {
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kDarkCell), 19, 255);
    // Each token draws its own cell of the image at blend 17.
    for (int i = 0; i < 4; ++i) DrawSlotRotated(i, sharktrade_cells[i], 17, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx513Load() { QueueOwnImage(sharktrade_cells, "sharktrade.png", {4, 4, 1, 15, 20}); }
void SkillFx513Unload() { DeleteOwnImage(sharktrade_cells); }

// ---- 514: a black hole backdrop ----

int SkillFx514Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The first call of phase 1 plays SE 94 and sets the pose.
        if (w.frame++ == 0) {
            PlaySe(94);
            d.user->pose = 1;
        }
        // 255/32 a call reaches 255 on the 32nd call.
        w.alpha[kSlotTint] += 255.0f / 32.0f;
        if (w.alpha[kSlotTint] >= 255.0f) {
            w.alpha[kSlotTint] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // The post-increment test gives 61 calls.
        if (w.frame++ == 60) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        // 4.25 a call fades 255 over 60 calls.
        StepFadeToEnd(&w.alpha[kSlotTint], 4.25f, side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx514DrawBack(int side) { FxBackdropPictureDraw(side, {0, 0, blackhole_handle, 1}); }
void SkillFx514Load() { QueueOwnImage(blackhole_handle, "blackhole.png", {}); }
void SkillFx514Unload() { DeleteOwnImage(blackhole_handle); }

// ---- 515: four flickering wisps around the user ----

int SkillFx515Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Rows at -96, -32, 32 and 96 px around the user.
        PlaceFourAround(d.U(), d.dir, -96.0f, 64.0f);
        return 1;
    case 1: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 4; ++i) {
            if (w.work_b[i] > static_cast<float>(w.frame)) continue;
            // Each wisp plays SE 75 on its start count.
            if (w.work_b[i] == static_cast<float>(w.frame)) se.Play(75);
            if (w.alpha[i] < 255.0f) w.alpha[i] = std::min(w.alpha[i] + 8.5f, 255.0f);
            StepCellTick(&w.work_c[i], &w.work_d[i], 4, 3, true);
        }
        w.frame += 1;
        return 1;
    }
    // Phases 2 and 3 share 30 calls each, with the cells ticking throughout. Only phase 3 fades,
    // 8.5 a call, which reaches 0 in 30 calls. After phase 3 the pose is reset and the phase
    // becomes 4.
    case 2:
    case 3:
        if (w.frame >= 30) {
            w.frame = 0;
            if (w.phase == 3) d.user->pose = 0;
            w.phase += 1;
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            if (w.phase == 3) w.alpha[i] = std::max(w.alpha[i] - 8.5f, 0.0f);
            StepCellTick(&w.work_c[i], &w.work_d[i], 4, 3, true);
        }
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx515DrawFront(int) { FxCellLoopDraw({kSheetHinotama, 3}, 4, 18); }

namespace {
// 512 reuses 507's image handlers, and 514 has no front layer.
constexpr SkillGrRow kRows[] = {
    {509, SkillFx509Update, SkillFx509DrawBack, SkillFx509DrawFront, SkillFx509Load, SkillFx509Unload},
    {510, SkillFx510Update, SkillFx510DrawBack, SkillFx510DrawFront, SkillFx510Load, SkillFx510Unload},
    {511, SkillFx511Update, nullptr, SkillFx511DrawFront, SkillFx511Load, SkillFx511Unload},
    {512, SkillFx512Update, nullptr, SkillFx512DrawFront, SkillFx507Load, SkillFx507Unload},
    {513, SkillFx513Update, nullptr, SkillFx513DrawFront, SkillFx513Load, SkillFx513Unload},
    {514, SkillFx514Update, SkillFx514DrawBack, nullptr, SkillFx514Load, SkillFx514Unload},
    {515, SkillFx515Update, nullptr, SkillFx515DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> DarkEffects509To515() { return kRows; }
